// Neo-Geo machine.
#include "drivers/neogeo/neogeo_machine.h"

#include <cstring>
#include <memory>
#include <new>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_calendar.h"
#include "drivers/neogeo/neogeo_memcard.h"
#include "drivers/neogeo/neogeo_video.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "sound/sndintrf.h"
#include "sound/soundlatch.h"
#include "sound/ym2610intf.h"
#include "state.h"
#include "timer.h"
#include "ui/ui_message.h"

// Runs the Neo-Geo board around its two CPUs: memory and port handlers, bank windows, interrupts,
// save state and the machine rows that tie them together. On each 68000 interrupt line a callback
// works out the raster line and sets pending flags, and neo_update_interrupts turns those flags
// into one interrupt level. A sound command goes from the 68000 through a latch and an NMI to the
// Z80, whose reply comes back in the status word. neo_driver_init allocates the work RAM and
// points the banks, so it has to come before neo_machine_reset, which clears that RAM and patches
// the BIOS.
uint32_t neo_irq2_pos = 0;
// Raster line the next IRQ2 is due on, compared for equality in neo_raster_irq; NEO_IRQ2_NEVER
// means none is scheduled.
int32_t irq2start = NEO_IRQ2_NEVER;
int32_t current_rasterline = 0;
// Raster line less 22 (4 for zedblade), so it is negative on the first lines of a frame.
int32_t current_scanline = 0;
int32_t neo_vblank_pending = 0;
int32_t neo_irq2_pending = 0;
// Holds for the one line on which IRQ2 fired and makes neo_control_16_r report bit 15 there.
int32_t neo_irq2_line_flag = 0;
// Set by a read of the control register and used up by neo_raster_irq in mode 1, which draws in
// answer to it.
int32_t neo_control_read_flag = 0;
// 1 from the 68000's sound command until the Z80 reads port 0x00; meanwhile bit 15 of the status
// word reads 0.
int32_t neo_sound_pending = 0;
uint8_t neo_sound_reply = 0;
int32_t neo_controller_select = 0;
// 1 when the BIOS word at 0x11b00 is not 0x4eba; neo_controller_select has an effect on the first
// controller only then.
int32_t neo_alt_bios = 0;

// Calls to these functions go through neo_hooks, so replacing an entry there redirects the machine
// code; this constant keeps the set to go back to. The order has to follow the fields of
// NeoMachineHooks.
const NeoMachineHooks neo_default_hooks = {cpu_set_irq_line, cpu_generate_interrupt, cpu_spin_for_time,
                                             inport_read,      cpu_getiloops,          code_down_once};
NeoMachineHooks neo_hooks = neo_default_hooks;

namespace {

constexpr uint32_t kMegabyte = 0x100000;
constexpr int kF1 = 46;  // input code of the F1 key

// Bank 4 when the window's upper part lies past the end of the program ROM
// (a 1.5 MB program): what the ROM holds, then 0xff.
std::unique_ptr<uint8_t[]> g_window_tail;
// Where the window at 0x200000 starts in the program ROM (saved; a load
// points the window there again).
uint32_t g_program_start = 0;

// Reads a word in the host's byte order; memcpy lets the offset have any alignment. A missing
// region, or one too short for the word, gives 0.
uint16_t region_word(int region, uint32_t byte_offset) {
  uint16_t w = 0;
  if (mem_region_base(region) != nullptr && byte_offset + 2 <= mem_region_size(region))
    std::memcpy(&w, mem_region_base(region) + byte_offset, 2);
  return w;
}

void set_region_word(int region, uint32_t byte_offset, uint16_t w) {
  if (mem_region_base(region) != nullptr && byte_offset + 2 <= mem_region_size(region))
    std::memcpy(mem_region_base(region) + byte_offset, &w, 2);
}

// Points the window at 0x200000 at the program ROM from start on.
void set_program_window(uint32_t start) {
  // Only this offset goes into a saved state, never the pointer, so it has to be recorded for
  // every switch, including those that end up in the tail buffer.
  g_program_start = start;
  uint8_t* rom = mem_region_base(REGION_CPU1);
  const uint32_t size = mem_region_size(REGION_CPU1);
  // The ROM can back the window directly only if a full megabyte follows start. With a size of
  // 0x180000 and start 0x100000 the sum is 0x200000, so the 0x80000 bytes left are copied and the
  // upper half reads 0xff.
  if (start + kMegabyte <= size) {
    neo_set_bank(NEO_BANK_PROGRAM, rom + start);
    return;
  }
  // The buffer is allocated on first need and refilled on later switches. If the allocation fails,
  // the bank keeps its earlier base.
  if (!g_window_tail) g_window_tail.reset(new (std::nothrow) uint8_t[kMegabyte]);
  if (!g_window_tail) {
    errorlog_printf("out of memory for the program window\n");
    return;
  }
  // The whole buffer is filled first, so nothing from an earlier bank shows through. The start <
  // size test also keeps the unsigned subtraction from wrapping.
  std::memset(g_window_tail.get(), 0xff, kMegabyte);
  if (start < size) std::memcpy(g_window_tail.get(), rom + start, size - start);
  neo_set_bank(NEO_BANK_PROGRAM, g_window_tail.get());
}

// Turns the IRQ2 position, counted in pixels, into a number of lines, rounding down after the
// given amount is added. The caller decides which line the result is counted from. The sum is
// 32-bit unsigned: 0xffffffff with a rounding of 3 wraps to 2.
uint32_t irq2_line_after(uint32_t rounding) { return (neo_irq2_pos + rounding) / NEO_PIXELS_PER_LINE; }

// Asked on every interrupt line: the answer is kept for the game record.
bool is_zedblade() {
  static const GameRecord* asked = nullptr;
  static const char* asked_name = nullptr;
  static bool answer = false;
  const GameRecord* game = Machine != nullptr ? Machine->gamedrv : nullptr;
  const char* name = game != nullptr ? game->name : nullptr;
  // The string compare runs only when the record or its name pointer has changed. No machine or no
  // name answers false.
  if (game != asked || name != asked_name) {
    asked = game;
    asked_name = name;
    answer = name != nullptr && std::strcmp(name, "zedblade") == 0;
  }
  return answer;
}

uint16_t port8(int n) { return neo_hooks.read_port(n) & 0xff; }

// The memory-card manager request: the reset runs before the CPUs' reset, so
// a zero-delay timer moves the 68000 to the BIOS's card manager once it has
// loaded its reset vectors (the stack stays the vector's) and before its
// first instruction.
void neo_take_manager_request() {
  if (neo_memcard.manager_request != 1) return;
  // The request is cleared before the timer is made, so one request acts on one reset only, even
  // if no timer can be had.
  neo_memcard.manager_request = 0;
  if (timer_add_oneshot(0.0, 0, neo_enter_card_manager) == nullptr)
    errorlog_printf("no timer for the memory-card manager\n");
}

}  // namespace

void neo_animation_step(int routine) {
  // Bit 3 of the control byte freezes the animation: neither the counter nor the frame moves.
  if (neo_irq2_control & 0x08) return;
  int32_t& counter = neo_anim_counter[routine];
  // The frame advances once every neo_anim_speed + 1 calls. With a speed of 2 the counter goes 1,
  // 2, 3, then 3 > 2 resets it and it leaves as 1 again, three calls later. Each routine has its
  // own counter, but they share neo_anim_frame.
  if (counter > neo_anim_speed) {
    counter = 0;
    neo_anim_frame += 1;
  }
  counter += 1;
}

void neo_enter_card_manager(int) { cpunum_set_reg(0, CPU_REG_PC, NEO_BIOS_CARD_MANAGER); }

void neo_set_bank(int n, uint8_t* base) {
  bank_base[n] = base;
  // If the running CPU is fetching opcodes from this very bank, its fetch base still points at the
  // old memory. Setting the handler to 0xff makes it differ from the bank's number, so the base is
  // worked out anew at the current PC. With no CPU active there is no PC to do this for.
  if (fetch_region_handler == n && active_cpu >= 0) {
    fetch_region_handler = 0xff;
    activecpu_set_op_base(activecpu_get_pc_byte());
  }
}

void neo_update_interrupts() {
  // IRQ2 goes before vblank, and one level is asserted at a time. With both pending the level is
  // 2; once IRQ2 is acknowledged the next call asserts 1. Any code that changes a pending flag has
  // to call this afterwards for the CPU to see it.
  const int level = neo_irq2_pending ? 2 : neo_vblank_pending ? 1 : 0;
  if (level > 0)
    neo_hooks.set_irq_line(0, level, IRQ_STATE_ASSERT);
  else
    neo_hooks.set_irq_line(0, 7, IRQ_STATE_CLEAR);
}

uint16_t neo_controller1_16_r(uint32_t, uint16_t) {
  // The high byte is the first player's port, or port 7 when the other BIOS has selected it; the
  // low byte is the DIP switches.
  const int controller = (neo_alt_bios && neo_controller_select) ? 7 : 0;
  return static_cast<uint16_t>((port8(controller) << 8) + port8(3));
}

uint16_t neo_system_16_r(uint32_t, uint16_t) { return neo_hooks.read_port(6); }

uint16_t neo_status_16_r(uint32_t, uint16_t) {
  // Calendar pulse and data are mixed into bits 6 and 7 by exclusive or, on top of what port 4
  // holds there.
  uint32_t v = neo_hooks.read_port(4) ^ (neo_calendar_pulse() << 6) ^ (neo_calendar_data_bit() << 7);
  if (Machine != nullptr && Machine->sample_rate != 0) {
    // The Z80's reply fills the high byte, with its top bit masked while a command waits: a reply
    // of 0xc3 reads as 0x43 until the Z80 takes the command.
    v |= uint32_t(neo_sound_reply) << 8;
    if (neo_sound_pending) v &= 0x7fff;
  } else {
    // With sound off the high byte is the constant 0x01 and neo_sound_reply is not consulted.
    v |= 0x0100;
  }
  return static_cast<uint16_t>(v);
}

uint16_t neo_controller2_16_r(uint32_t, uint16_t) { return static_cast<uint16_t>(port8(1) << 8); }

uint16_t neo_controller3_16_r(uint32_t, uint16_t) {
  uint16_t v = static_cast<uint16_t>(port8(2) << 8);
  // An inserted card pulls bits 12 to 14 low; these are bits 4 to 6 of port 2, which no start or
  // select button uses.
  if (neo_memcard.inserted) v &= 0x8fff;
  return v;
}

uint16_t neo_control_16_r(uint32_t, uint16_t) {
  neo_control_read_flag = 1;
  const int vblank = neo_irq2_line_flag || current_scanline < 16 || current_scanline > 239;
  // The low eight bits of the scanline sit in bits 7 to 14 and the animation frame in bits 0 to 2.
  // Scanline 100 with frame 3 reads 0x3203; scanline 240 with frame 0 reads 0xf800.
  const uint16_t value =
      static_cast<uint16_t>(((current_scanline * 128) & 0x7f80) | (vblank << 15) | (neo_anim_frame & 7));
  errorlog_printf("PC %06x: neo_control_16_r (%04x)\n", activecpu_get_pc_byte(), value);
  return value;
}

void neo_control_16_w(uint32_t, uint16_t data, uint16_t) {
  errorlog_printf("%06x: neo_control_16_w %04x\n", activecpu_get_pc_byte(), data);
  neo_anim_speed = static_cast<uint8_t>(data >> 8);
  // Bits used here: 0x08 stops the animation, 0x10 enables IRQ2, 0x20 schedules it on a position
  // write, 0x40 at the end of a frame, and 0x80 again after each IRQ2.
  neo_irq2_control = static_cast<uint8_t>(data & 0xff);
}

void neo_irq2pos_16_w(uint32_t offset, uint16_t data, uint16_t) {
  errorlog_printf("%06x: neo_irq2pos_16_w offset %d %04x\n", activecpu_get_pc_byte(), static_cast<int>(offset), data);
  // The 32-bit position arrives as two words, high half at offset 0; each write leaves the other
  // half alone.
  if (offset == 0)
    neo_irq2_pos = (neo_irq2_pos & 0x0000ffff) | (uint32_t(data) << 16);
  else
    neo_irq2_pos = (neo_irq2_pos & 0xffff0000) | data;
  // The new line counts from the current raster line, not from the top of the frame. Both halves
  // trigger this, so after a pair of writes the result of the second one stands.
  if (neo_irq2_control & 0x20) {
    irq2start = static_cast<int32_t>(irq2_line_after(59) + static_cast<uint32_t>(current_rasterline));
    errorlog_printf("irq2start = %d, current_rasterline = %d, current_scanline = %d\n", irq2start,
                    current_rasterline, current_scanline);
  }
}

void neo_irq_ack_16_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if (mem_mask & 0xff) return;  // the high byte alone
  // One write can acknowledge both interrupts, and a clear bit leaves its flag pending. The update
  // then drops the level or moves on to the one still waiting.
  if (data & 4) neo_vblank_pending = 0;
  if (data & 2) neo_irq2_pending = 0;
  neo_update_interrupts();
}

void neo_bankswitch_16_w(uint32_t, uint16_t data, uint16_t) {
  const uint32_t size = mem_region_size(REGION_CPU1);
  if (size <= kMegabyte) {
    errorlog_printf("warning: bankswitch to %02x but no banks available\n", data);
    return;
  }
  // The first megabyte is fixed at 0x000000, so bank b starts at b + 1 megabytes: bank 2 is
  // 0x300000. In a 2 MB program that lies past the end and the window goes to 0x100000, which
  // exists because smaller programs have already returned.
  const uint32_t b = data & 7;
  uint32_t start = (b + 1) * kMegabyte;
  if (start >= size) {
    errorlog_printf("PC %06x: warning: bankswitch to empty bank %02x\n", activecpu_get_pc_byte(), b);
    start = kMegabyte;
  }
  set_program_window(start);
}

void neo_sound_command_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  // Set mask bits mark the byte that is not written, so a word write, whose mask is clear, is
  // dropped along with a write to the low byte.
  if ((mem_mask & 0xff) == 0) return;  // only a byte write to 0x320000
  // The latch and the pending flag are set before the NMI, so the Z80's handler finds the new
  // command. The spin then holds the 68000 back briefly to give the Z80 time to take it.
  sound_cmd_latch1_w(0, static_cast<uint8_t>(data >> 8));
  neo_sound_pending = 1;
  neo_hooks.generate_interrupt(1, CPU_NMI_LINE);
  neo_hooks.spin_for_time(0.00005);
}

void neo_select_controller_16_w(uint32_t, uint16_t data, uint16_t) { neo_controller_select = data & 1; }

namespace {

// The four sound-ROM windows: port low byte, bank, bank-number mask, window size.
struct Z80Window {
  uint8_t port;
  int bank;
  uint32_t mask;
  uint32_t size;
  // Counted in units of the window's size: 0xf000 / 0x800 is bank 30, which shows ROM offset
  // 0xf000 at address 0xf000.
  uint32_t bank_at_start;  // the ROM at the window's own address
};
// In each row (mask + 1) x size is 0x40000, so every window can reach the same 256 KB of sound
// ROM, in finer or coarser steps.
constexpr Z80Window kWindows[] = {
    {0x08, NEO_BANK_Z80_F000, 0x7f, 0x800, 0xf000 / 0x800},
    {0x09, NEO_BANK_Z80_E000, 0x3f, 0x1000, 0xe000 / 0x1000},
    {0x0a, NEO_BANK_Z80_C000, 0x1f, 0x2000, 0xc000 / 0x2000},
    {0x0b, NEO_BANK_Z80_8000, 0x0f, 0x4000, 0x8000 / 0x4000},
};
constexpr int kZ80Windows = sizeof(kWindows) / sizeof(kWindows[0]);
// The bank each window shows (saved; a load points the window there again).
uint32_t g_z80_bank[kZ80Windows] = {kWindows[0].bank_at_start, kWindows[1].bank_at_start,
                                    kWindows[2].bank_at_start, kWindows[3].bank_at_start};

void set_z80_window(int i, uint32_t bank) {
  const Z80Window& w = kWindows[i];
  // The number is masked before it is stored, so the saved value stays in range. A bank that ends
  // past the region leaves the window's pointer where it was.
  bank &= w.mask;
  g_z80_bank[i] = bank;
  uint8_t* z80 = mem_region_base(REGION_CPU2);
  if (z80 != nullptr && (bank + 1) * w.size <= mem_region_size(REGION_CPU2)) neo_set_bank(w.bank, z80 + bank * w.size);
}

}  // namespace

uint8_t neo_sound_port_r(uint32_t port) {
  const uint32_t low = port & 0xff;
  switch (low) {
    case 0x00:
      // Reading the command is also its acknowledgement: the 68000 sees bit 15 of the status word
      // follow the reply again.
      neo_sound_pending = 0;
      return sound_cmd_latch1_r(0);
    case 0x04:
      return YM2610_chip0_status_a_r(0);
    case 0x05:
      return YM2610_chip0_data_r(0);
    case 0x06:
      return YM2610_chip0_status_b_r(0);
    default:
      break;
  }
  for (int i = 0; i < kZ80Windows; i++) {
    if (kWindows[i].port != low) continue;
    // The Z80 puts the bank number in the high byte of the port address, so the read itself does
    // the switch. Port 0x050b selects bank 5 of the window at 0x8000, which is ROM offset 0x14000.
    set_z80_window(i, port >> 8);
    return 0;
  }
  errorlog_printf("CPU #1 PC %04x: read unmapped port %02x\n", activecpu_get_pc_byte(), low);
  return 0;
}

void neo_sound_port_w(uint32_t port, uint8_t data) {
  const uint32_t low = port & 0xff;
  switch (low) {
    case 0x04: YM2610_chip0_address_a_w(0, data); break;
    case 0x05: YM2610_chip0_data_a_w(0, data); break;
    case 0x06: YM2610_chip0_address_b_w(0, data); break;
    case 0x07: YM2610_chip0_data_b_w(0, data); break;
    // These two ports are accepted silently, so they do not fill the log.
    case 0x08:
    case 0x18:
      break;
    case 0x0c:
      // The reply stays until the next write, and the 68000 can read it any number of times.
      neo_sound_reply = data;
      break;
    default:
      errorlog_printf("CPU #1 PC %04x: write %02x to unmapped port %02x\n", activecpu_get_pc_byte(), data, low);
      break;
  }
}

// The line follows the chip's state: it stays asserted on the Z80 until the chip calls again with
// 0.
void neo_ym2610_irq(int state) { neo_hooks.set_irq_line(1, 0, state ? IRQ_STATE_ASSERT : IRQ_STATE_CLEAR); }

namespace {

// One chip at 8 MHz, SSG level 15 centred with gain 2, FM at 100 left and right.
YM2610Config neo_ym2610_row() {
  YM2610Config c{};
  c.ssg.num = 1;
  c.ssg.clock = 8000000;
  c.ssg.level[0] = 0x80f;
  c.ssg.irq_handler[0] = neo_ym2610_irq;
  c.deltat_region[0] = REGION_SOUND2;  // the init picks 0x92 when the set has no 0x93
  c.adpcma_region[0] = REGION_SOUND1;
  c.fm_level[0] = 0x164 | (0x264 << 16);
  return c;
}

}  // namespace

// The machine rows are constant but point at this object, which lets neo_driver_init change the
// Delta T region for the loaded set.
YM2610Config neo_ym2610_config = neo_ym2610_row();

int neo_vblank_irq() {
  // The count of interrupts left falls through the frame, so the difference rises and reaches
  // NEO_LINES_PER_FRAME when none is left.
  current_rasterline = NEO_LINES_PER_FRAME - neo_hooks.getiloops();
  current_scanline = current_rasterline - 22;
  if (current_rasterline == NEO_LINES_PER_FRAME) {
    // current_scanline was taken before this wrap, so it still names the line after the picture
    // instead of turning negative.
    current_rasterline = 0;
    neo_calendar_tick();
    neo_animation_step(NEO_ANIM_VBLANK);
    if (neo_irq2_control & 0x10) ui_post_message("IRQ2 enabled, need raster driver");
    neo_vblank_pending = 1;
  }
  // Runs on every line, so an interrupt not yet acknowledged is asserted again. The level is
  // already set here, hence the return value that asks the core for no other.
  neo_update_interrupts();
  return ignore_interrupt();
}

int neo_raster_irq(int mode) {
  const int line = NEO_LINES_PER_FRAME - neo_hooks.getiloops();
  current_rasterline = line;
  current_scanline = line - (is_zedblade() ? 4 : 22);
  neo_irq2_line_flag = 0;
  bool draw = false;
  // Mode 1 draws on the line after the game has read the control register, taking that read as the
  // sign that it is timing a raster effect.
  if (mode == 1 && neo_raster_mode != 0 && neo_control_read_flag != 0) {
    draw = true;
    neo_control_read_flag = 0;
  }
  // With the enable bit off the scheduled line passes by and nothing is rescheduled. In mode 0
  // this is the point where the picture is drawn up to the split.
  if ((neo_irq2_control & 0x10) && line == irq2start) {
    if (mode == 0 && neo_raster_mode != 0) draw = true;
    // Repeats the interrupt at a fixed distance, counted from the line that has just fired.
    if (neo_irq2_control & 0x80) irq2start = static_cast<int32_t>(irq2_line_after(3) + static_cast<uint32_t>(line));
    neo_irq2_pending = 1;
    neo_irq2_line_flag = 1;
  }
  if (line == NEO_LINES_PER_FRAME) {
    current_rasterline = 0;
    if (neo_hooks.code_down_once(kF1)) {
      // Cycles through 0, 1 and 2; both non-zero values count as enabled.
      neo_raster_mode = (neo_raster_mode + 1) % 3;
      ui_post_message("raster effects %sabled", neo_raster_mode != 0 ? "en" : "dis");
    }
    // The end of the frame replaces any schedule left over, including one just made above. Without
    // bit 0x40, IRQ2 stays off until a position write with bit 0x20 set.
    irq2start = (neo_irq2_control & 0x40) ? static_cast<int32_t>(irq2_line_after(3)) : NEO_IRQ2_NEVER;
    neo_calendar_tick();
    neo_animation_step(NEO_ANIM_RASTER);
    // Asks for drawing even with raster effects off, so each frame gets at least this one pass.
    draw = true;
    neo_vblank_pending = 1;
  }
  // A skipped frame loses only the drawing; flags and schedules above have already moved on.
  // Drawing uses the video state as it stands before the 68000's handler for this line changes it.
  if (draw && !osd_frame_skipped() && Machine != nullptr)
    neo_video_update_lines(Machine->scrbitmap, current_scanline);
  neo_update_interrupts();
  return ignore_interrupt();
}

// The interrupt callback in a machine row takes no argument, so each mode has its own entry.
int neo_raster_irq_mode0() { return neo_raster_irq(0); }
int neo_raster_irq_mode1() { return neo_raster_irq(1); }

namespace {

// Points the 68000 window and the Z80 windows at the loaded banks; a start
// past the program ROM falls back to the window the start chose.
void neo_banks_loaded() {
  const uint32_t size = mem_region_size(REGION_CPU1);
  const uint32_t start = g_program_start;
  // A saved offset counts only if it is a whole number of megabytes, inside the ROM and no more
  // than 8 MB, the highest start neo_bankswitch_16_w can produce.
  if (start % kMegabyte != 0 || start >= size || start > 8 * kMegabyte)
    set_program_window(size > kMegabyte ? kMegabyte : 0);
  else
    set_program_window(start);
  // Passing the loaded numbers through set_z80_window masks them again and rebuilds the pointers.
  for (int i = 0; i < kZ80Windows; i++) set_z80_window(i, g_z80_bank[i]);
}

// The interrupt and sound handshake state: a load brings back the raster
// line the next IRQ2 comes at and what is pending between the CPUs.
void neo_register_state() {
  constexpr const char* kModule = "neogeo";
  state_save_add_u32(kModule, 0, "neo_irq2_pos", &neo_irq2_pos, 1);
  state_save_add_s32(kModule, 0, "irq2start", &irq2start, 1);
  state_save_add_s32(kModule, 0, "current_rasterline", &current_rasterline, 1);
  state_save_add_s32(kModule, 0, "current_scanline", &current_scanline, 1);
  state_save_add_s32(kModule, 0, "neo_vblank_pending", &neo_vblank_pending, 1);
  state_save_add_s32(kModule, 0, "neo_irq2_pending", &neo_irq2_pending, 1);
  state_save_add_s32(kModule, 0, "neo_irq2_line_flag", &neo_irq2_line_flag, 1);
  state_save_add_s32(kModule, 0, "neo_control_read_flag", &neo_control_read_flag, 1);
  state_save_add_s32(kModule, 0, "neo_sound_pending", &neo_sound_pending, 1);
  state_save_add_u8(kModule, 0, "neo_sound_reply", &neo_sound_reply, 1);
  state_save_add_s32(kModule, 0, "neo_controller_select", &neo_controller_select, 1);
  state_save_add_u32(kModule, 0, "neo_program_bank", &g_program_start, 1);
  state_save_add_u32(kModule, 0, "neo_z80_bank", g_z80_bank, kZ80Windows);
  // The driver init can run more than once in a session; the test keeps the callback from being
  // added twice.
  if (!state_save_postload_registered(neo_banks_loaded)) state_save_postload_add(neo_banks_loaded);
  sound_cmd_latch_register_state(1);  // the 68000's command to the Z80
}

}  // namespace

void neo_driver_init() {
  neo_register_state();
  // Sets without a second sample region take their Delta T samples from the ADPCM-A one.
  const int deltat = mem_region_base(REGION_SOUND2) != nullptr ? REGION_SOUND2 : REGION_SOUND1;
  neo_ym2610_config.deltat_region[0] = deltat;
  errorlog_printf("using memory region %d for Delta T samples\n", deltat);

  // Frees the block of an earlier init; on the first one the pointer is null and delete does
  // nothing. The bank has to be pointed at the new block below, or it would keep the freed
  // address.
  delete[] neo_work_ram;
  neo_work_ram = new (std::nothrow) uint8_t[NEO_WORK_RAM_SIZE];
  if (neo_work_ram == nullptr) errorlog_printf("out of memory for the work RAM\n");
  neo_set_bank(NEO_BANK_WORK_RAM, neo_work_ram);
  neo_set_bank(NEO_BANK_BIOS, mem_region_base(REGION_USER1));
  // A program of 1 MB or less shows its own start again at 0x200000; a larger one shows its second
  // megabyte.
  set_program_window(mem_region_size(REGION_CPU1) > kMegabyte ? kMegabyte : 0);

  uint8_t* z80 = mem_region_base(REGION_CPU2);
  if (z80 != nullptr) {
    neo_set_bank(NEO_BANK_Z80_8000, z80 + 0x8000);
    neo_set_bank(NEO_BANK_Z80_C000, z80 + 0xc000);
    neo_set_bank(NEO_BANK_Z80_E000, z80 + 0xe000);
    neo_set_bank(NEO_BANK_Z80_F000, z80 + 0xf000);
  }
  // Brings the saved bank numbers into line with the pointers just set, for example 0x8000 /
  // 0x4000 = 2 for the largest window.
  for (int i = 0; i < kZ80Windows; i++) g_z80_bank[i] = kWindows[i].bank_at_start;
  neo_memcard_init();
  // A missing or short BIOS region reads as 0 here and so counts as the other BIOS.
  neo_alt_bios = region_word(REGION_USER1, 0x11b00) == 0x4eba ? 0 : 1;
}

void neo_machine_reset() {
  if (neo_work_ram != nullptr) std::memset(neo_work_ram, 0, NEO_WORK_RAM_SIZE);
  const uint16_t p = neo_hooks.read_port(5);
  // The settings are written into the BIOS image itself, so a change takes effect at the next
  // reset. Europe (2) with Arcade (4) gives 0x8002; Japan with Home gives 0.
  set_region_word(REGION_USER1, 0x400, static_cast<uint16_t>((p & 4) ? ((p & 3) | 0x8000) : (p & 3)));
  neo_take_manager_request();
  neo_calendar_seed();
  // The host colours follow the palette RAM from the first draw on, as they
  // do after a load.
  neo_palette_dirty = 1;
}

// ---- maps

const MapEntry neo_readmem[] = {
    map_start(MAP_MEM_READ16),
    {0x000000, 0x0fffff, HANDLER_ROM},
    {0x100000, 0x10ffff, HANDLER_BANK1},
    {0x200000, 0x2fffff, HANDLER_BANK4},
    {0x300000, 0x300001, neo_controller1_16_r},
    {0x300080, 0x300081, neo_system_16_r},
    {0x320000, 0x320001, neo_status_16_r},
    {0x340000, 0x340001, neo_controller2_16_r},
    {0x380000, 0x380001, neo_controller3_16_r},
    {0x3c0000, 0x3c0001, neo_vidram_data_16_r},
    {0x3c0002, 0x3c0003, neo_vidram_data_16_r},
    {0x3c0004, 0x3c0005, neo_vidram_modulo_16_r},
    {0x3c0006, 0x3c0007, neo_control_16_r},
    {0x3c000a, 0x3c000b, neo_vidram_data_16_r},
    {0x400000, 0x401fff, neo_paletteram_16_r},
    {0x6a0000, 0x6a1fff, HANDLER_RAM},
    {0x800000, 0x800fff, neo_memcard_16_r},
    {0xc00000, 0xc1ffff, HANDLER_BANK3},
    {0xd00000, 0xd0ffff, neo_sram_16_r},
    MAP_END};

// The bank switch takes the last 16 bytes of the program window. The range at 0x3c0008 spans two
// words, which is how neo_irq2pos_16_w gets offset 0 for the high half and 1 for the low.
const MemoryWriteEntry neo_writemem[] = {
    write_map_start(MAP_MEM_WRITE16),
    {0x000000, 0x0fffff, HANDLER_ROM},
    {0x100000, 0x10ffff, HANDLER_BANK1},
    {0x2ffff0, 0x2fffff, neo_bankswitch_16_w},
    {0x300000, 0x300001, watchdog_kick16_w},
    {0x320000, 0x320001, neo_sound_command_w},
    {0x380000, 0x380001, neo_select_controller_16_w},
    {0x380030, 0x380031, HANDLER_NOP},
    {0x380040, 0x380041, HANDLER_NOP},
    {0x380050, 0x380051, neo_calendar_16_w},
    {0x380060, 0x380063, HANDLER_NOP},
    {0x3800e0, 0x3800e3, HANDLER_NOP},
    {0x3a0000, 0x3a0001, HANDLER_NOP},
    {0x3a0002, 0x3a0003, HANDLER_NOP},
    {0x3a000a, 0x3a000b, neo_board_fix_16_w},
    {0x3a000c, 0x3a000d, neo_sram_lock_16_w},
    {0x3a000e, 0x3a000f, neo_palette_bank1_16_w},
    {0x3a0010, 0x3a0011, HANDLER_NOP},
    {0x3a0012, 0x3a0013, HANDLER_NOP},
    {0x3a001a, 0x3a001b, neo_game_fix_16_w},
    {0x3a001c, 0x3a001d, neo_sram_unlock_16_w},
    {0x3a001e, 0x3a001f, neo_palette_bank0_16_w},
    {0x3c0000, 0x3c0001, neo_vidram_offset_16_w},
    {0x3c0002, 0x3c0003, neo_vidram_data_16_w},
    {0x3c0004, 0x3c0005, neo_vidram_modulo_16_w},
    {0x3c0006, 0x3c0007, neo_control_16_w},
    {0x3c0008, 0x3c000b, neo_irq2pos_16_w},
    {0x3c000c, 0x3c000d, neo_irq_ack_16_w},
    {0x400000, 0x401fff, neo_paletteram_16_w},
    {0x6a0000, 0x6a1fff, HANDLER_RAM},
    {0x800000, 0x800fff, neo_memcard_16_w},
    {0xd00000, 0xd0ffff, neo_sram_16_w, &neo_sram},
    WRITE_MAP_END};

// Banks 5 to 8 are the windows set_z80_window moves; RAM begins at 0xf800, which limits the last
// window to 0x800 bytes.
const MapEntry neo_sound_readmem[] = {
    map_start(MAP_MEM_READ8),
    {0x0000, 0x7fff, HANDLER_ROM},
    {0x8000, 0xbfff, HANDLER_BANK5},
    {0xc000, 0xdfff, HANDLER_BANK6},
    {0xe000, 0xefff, HANDLER_BANK7},
    {0xf000, 0xf7ff, HANDLER_BANK8},
    {0xf800, 0xffff, HANDLER_RAM},
    MAP_END};

// Writes below 0xf800 go to the ROM handler, so the Z80 cannot alter the banked program.
const MemoryWriteEntry neo_sound_writemem[] = {
    write_map_start(MAP_MEM_WRITE8),
    {0x0000, 0xf7ff, HANDLER_ROM},
    {0xf800, 0xffff, HANDLER_RAM},
    WRITE_MAP_END};

// The full 16-bit range goes to one handler because the high byte carries a bank number on reads;
// the Z80's row needs CPU_FLAG_PORT16 for that byte to arrive.
const MapEntry neo_sound_readport[] = {map_start(MAP_PORT_READ8), {0x0000, 0xffff, neo_sound_port_r}, MAP_END};
const MapEntry neo_sound_writeport[] = {map_start(MAP_PORT_WRITE8), {0x0000, 0xffff, neo_sound_port_w}, MAP_END};

// ---- machine rows

namespace {

// Builds a row from the parts that differ: line callback, video flags and screen update. The
// callback has to be asked NEO_LINES_PER_FRAME times a frame, since it derives the line from that
// count. The visible area, 8 to 311 by 16 to 239, is 304 x 224 and has to agree with the vblank
// test in neo_control_16_r.
constexpr MachineDesc neo_machine_row(int (*irq)(), VideoAttributes video,
                                      void (*update)(HostBitmap*, int)) {
  return MachineDesc{
      {{CPU_68000, 12000000, neo_readmem, neo_writemem, nullptr, nullptr, irq, NEO_LINES_PER_FRAME, nullptr, 0,
        nullptr},
       {CPU_Z80 | CPU_FLAG_AUDIO | CPU_FLAG_PORT16, 6000000, neo_sound_readmem, neo_sound_writemem,
        neo_sound_readport, neo_sound_writeport, ignore_interrupt, 0, nullptr, 0, nullptr}},
      60.0f,
      0,
      1,
      neo_machine_reset,
      320,
      256,
      {8, 311, 16, 239},
      neo_gfx_decode_list,
      4096,
      0,
      nullptr,
      video,
      nullptr,
      neo_video_start,
      neo_video_stop,
      update,
      SOUND_SUPPORTS_STEREO,
      {{SOUND_YM2610, &neo_ym2610_config}},
      neo_nvram};
}

}  // namespace

// Draws whole frames through neo_video_update and never raises IRQ2; it only posts a message if
// the game enables it.
const MachineDesc neo_machine_standard = neo_machine_row(neo_vblank_irq, 0, neo_video_update);
// The line callback draws the picture in pieces, so the regular screen update is the one that does
// nothing.
const MachineDesc neo_machine_raster = neo_machine_row(neo_raster_irq_mode0, VIDEO_RGB_DIRECT, neo_video_update_none);
// For games that poll the control register: drawing follows their reads instead of IRQ2, which is
// still raised on schedule.
const MachineDesc neo_machine_raster_polled =
    neo_machine_row(neo_raster_irq_mode1, VIDEO_RGB_DIRECT, neo_video_update_none);
