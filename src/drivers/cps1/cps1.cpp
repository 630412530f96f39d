// The CPS1 board: memory maps, I/O handlers, interrupts and machines.
#include "drivers/cps1/cps1.h"

#include "common.h"
#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/cps1/cps_screen.h"
#include "drivers/cps1/cps_video.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "sound/sndintrf.h"
#include "sound/soundlatch.h"
#include "state.h"
#include "ui/ui_message.h"

// Second command byte from the 68000 to the Z80, written at 0x800188 and read at 0xf00a; kept
// within 0 to 0xff.
int cps1_sound_latch2 = 0;
// Input port values at the last reset of each dial; reads return the movement since then.
int dial_reference[2] = {0, 0};
// The QSound Z80's own RAM, filled in through the out-pointers of qsound_writemem. Null on boards
// without it, which the shared RAM handlers test for.
uint8_t* qsound_sharedram1 = nullptr;
uint8_t* qsound_sharedram2 = nullptr;

namespace {

// Out-pointers of the 68000 write map, bound to the video's word pointers by
// the game init.
uint8_t* regs_base = nullptr;
uint32_t regs_size = 0;
uint8_t* gfxram_base = nullptr;
uint32_t gfxram_size = 0;

// A set bit in mem_mask marks a bit that is not written: 0xff00 is a low-byte write, 0x00ff a
// high-byte write and 0 a whole word.
constexpr bool low_byte_written(uint16_t mem_mask) { return (mem_mask & 0x00ff) == 0; }
constexpr bool high_byte_written(uint16_t mem_mask) { return (mem_mask & 0xff00) == 0; }

// Repeats the port in both halves, so a byte read at the even or the odd address gets the same
// value: 0x5a becomes 0x5a5a.
uint16_t both_bytes(int port) {
  const uint16_t v = inport_read(port) & 0xff;
  return uint16_t(v | v << 8);
}

// Hands out the signed movement a byte at a time, low byte at the even word and bits 8-15 at the
// odd one. With reference 0x10 and the port at 0x05 the difference is -11, read as 0xf5 and then
// 0xff.
template <int N>
uint16_t dial_r(uint32_t offset, uint16_t) {
  const int diff = int(inport_read(5 + N)) - dial_reference[N];
  return uint16_t((diff >> (8 * (offset & 1))) & 0xff);
}

template <int N>
void dial_reset_w(uint32_t, uint16_t, uint16_t) {
  // Any write counts, whatever its data: the present position becomes the new zero.
  dial_reference[N] = inport_read(5 + N);
}

// The template takes the address of the pointer, not its value, so each access uses the RAM of the
// current run. One RAM byte sits in the low half of each word, and the high half reads as 0xff.
template <uint8_t** Ram>
uint16_t sharedram_r(uint32_t offset, uint16_t) {
  if (*Ram == nullptr || offset >= QSOUND_SHAREDRAM_BYTES) return 0xffff;
  return uint16_t((*Ram)[offset] | 0xff00);
}

template <uint8_t** Ram>
void sharedram_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  // The RAM hangs on the low half of the bus, so a write to the high byte alone has nothing to
  // store.
  if (!low_byte_written(mem_mask)) return;
  if (*Ram == nullptr || offset >= QSOUND_SHAREDRAM_BYTES) {
    errorlog_printf("shared RAM write %04x without the QSound board\n", offset);
    return;
  }
  (*Ram)[offset] = uint8_t(data & 0xff);
}

// After a bank change: a Z80 running inside bank 1 goes on from the new bank.
void refresh_op_base() {
  // Opcodes are fetched through a base of their own, so changing bank_base alone would leave the
  // Z80 running from the old window. The region is forgotten first so that it is looked up afresh.
  // With no active CPU there is no program counter to take.
  if (fetch_region_handler == HANDLER_BANK1 && active_cpu >= 0) {
    fetch_region_handler = 0xff;
    activecpu_set_op_base(activecpu_get_pc_byte());
  }
}

// Points bank 1 at a 16 KB window of region CPU 2 when it lies whole inside;
// else at 0x10000 if that fits; else the bank stays.  Returns whether the
// asked window was taken.
bool select_bank(uint32_t offset) {
  uint8_t* base = mem_region_base(REGION_CPU2);
  const uint32_t size = mem_region_size(REGION_CPU2);
  constexpr uint32_t kBank = 0x4000;
  bool taken = true;
  // Testing offset > size first keeps the unsigned subtraction from wrapping. In a 0x18000-byte
  // region, 0x14000 leaves exactly 0x4000 and is taken; 0x18000 leaves 0 and falls back to
  // 0x10000.
  if (base == nullptr || offset > size || size - offset < kBank) {
    taken = false;
    offset = 0x10000;
  }
  // Checks the fallback too: a missing region, or one shorter than 0x14000 bytes, keeps the
  // present bank.
  if (base == nullptr || offset > size || size - offset < kBank) {
    errorlog_printf("sound bank %05x lies outside the sound CPU's region; bank kept\n", offset);
    return false;
  }
  // Must precede refresh_op_base, which finds the new opcode base through this pointer.
  bank_base[HANDLER_BANK1] = base + offset;
  refresh_op_base();
  return taken;
}

// The sound bank as an offset into region CPU 2, for save states: a load
// points the window back at it (the window's ROM itself is not in a state).
uint32_t sound_bank_offset = 0x8000;

// A host address means nothing in a later run, so the window is turned into an offset just before
// saving. A window outside the region is stored as 0x8000.
void sound_bank_presave() {
  const uint8_t* base = mem_region_base(REGION_CPU2);
  const uint8_t* window = bank_base[HANDLER_BANK1];
  const uint32_t size = mem_region_size(REGION_CPU2);
  sound_bank_offset = base != nullptr && window >= base && window < base + size ? uint32_t(window - base) : 0x8000;
}

void sound_bank_loaded() {
  uint8_t* base = mem_region_base(REGION_CPU2);
  const uint32_t size = mem_region_size(REGION_CPU2);
  // The offset comes from the state file and may not suit the region now loaded, so it passes the
  // same whole-window test as in select_bank before a pointer is made from it.
  if (base == nullptr || sound_bank_offset > size || size - sound_bank_offset < 0x4000) {
    errorlog_printf("sound bank %05x of the state lies outside the sound CPU's region; bank kept\n",
                    unsigned(sound_bank_offset));
    return;
  }
  bank_base[HANDLER_BANK1] = base + sound_bank_offset;
}

}  // namespace

void cps_sound_bank_register_state() {
  state_save_add_u32("cps1", 0, "sound_bank", &sound_bank_offset, 1);
  // The two hooks are always added together, so finding the postload one shows that both are
  // there; a further game start must not add them twice.
  if (!state_save_postload_registered(sound_bank_loaded)) {
    state_save_presave_add(sound_bank_presave);
    state_save_postload_add(sound_bank_loaded);
  }
}

// The map gives this handler four words, 0x800018 to 0x80001f, one for each of input ports 0 to 3.
uint16_t cps1_input_r(uint32_t offset, uint16_t) { return both_bytes(int(offset & 3)); }
uint16_t cps1_input5_r(uint32_t, uint16_t) { return both_bytes(5); }
uint16_t cps1_input6_r(uint32_t, uint16_t) { return both_bytes(6); }
uint16_t cps1_dial0_r(uint32_t offset, uint16_t mem_mask) { return dial_r<0>(offset, mem_mask); }
uint16_t cps1_dial1_r(uint32_t offset, uint16_t mem_mask) { return dial_r<1>(offset, mem_mask); }
void cps1_dial0_reset_w(uint32_t offset, uint16_t data, uint16_t mem_mask) { dial_reset_w<0>(offset, data, mem_mask); }
void cps1_dial1_reset_w(uint32_t offset, uint16_t data, uint16_t mem_mask) { dial_reset_w<1>(offset, data, mem_mask); }

// Each half acts only if it was written, so a byte write to the lamps leaves the coin hardware
// alone. The lock bits are active low, hence the inversion: data 0x0400 releases lock 0 and closes
// lock 1.
void cps1_coinctrl_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if (high_byte_written(mem_mask)) {
    coin_meter_write(0, data & 0x100);
    coin_meter_write(1, data & 0x200);
    coin_lock_write(0, ~data & 0x400);
    coin_lock_write(1, ~data & 0x800);
  }
  if (low_byte_written(mem_mask)) {
    led_state_set(0, data & 2);
    led_state_set(1, data & 4);
    led_state_set(2, data & 8);
  }
}

// The third and fourth coin slots, with the same active-low locks but all in the low byte.
void cps1_coinctrl2_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if (!low_byte_written(mem_mask)) return;
  coin_meter_write(2, data & 1);
  coin_lock_write(2, ~data & 2);
  coin_meter_write(3, data & 4);
  coin_lock_write(3, ~data & 8);
}

void cps1_sound_command_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if (low_byte_written(mem_mask)) sound_cmd_latch1_w(0, uint8_t(data & 0xff));
}

void cps1_sound_latch2_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if (low_byte_written(mem_mask)) cps1_sound_latch2 = data & 0xff;
}

// Lets the 68000 read the sound ROM one byte per word, with the high half 0xff. Past the end of
// the region it reads 0; without the region it also puts the program counter and offset on screen.
uint16_t cps1_qsound_rom_r(uint32_t offset, uint16_t) {
  const uint8_t* rom = mem_region_base(REGION_USER1);
  if (rom != nullptr) return offset < mem_region_size(REGION_USER1) ? uint16_t(rom[offset] | 0xff00) : 0;
  ui_post_message("%06x: read sound ROM byte %04x", unsigned(activecpu_get_pc_byte()), unsigned(offset));
  return 0;
}

uint16_t qsound_sharedram1_r(uint32_t offset, uint16_t mem_mask) { return sharedram_r<&qsound_sharedram1>(offset, mem_mask); }
void qsound_sharedram1_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  sharedram_w<&qsound_sharedram1>(offset, data, mem_mask);
}
uint16_t qsound_sharedram2_r(uint32_t offset, uint16_t mem_mask) { return sharedram_r<&qsound_sharedram2>(offset, mem_mask); }
void qsound_sharedram2_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  sharedram_w<&qsound_sharedram2>(offset, data, mem_mask);
}

uint8_t cps1_sound_latch2_r(uint32_t) { return uint8_t(cps1_sound_latch2 & 0xff); }

void cps1_snd_bankswitch_w(uint32_t, uint8_t data) {
  // The bank number is masked with the region: a 0x18000-byte region has two.
  const uint32_t size = mem_region_size(REGION_CPU2);
  // For a 0x18000-byte region the mask is 0x7fff: bank 1 gives 0x14000, and bank 2 wraps to
  // 0x10000. The size test prevents an unsigned wrap to a huge mask when the region is small or
  // missing.
  const uint32_t mask = size > 0x10001 ? size - 0x10001 : 0;
  const uint32_t offset = 0x10000 + ((uint32_t(data) << 14) & mask);
  if (!select_bank(offset)) errorlog_printf("sound bank %05x lies outside the sound CPU's region\n", offset);
  if (data & 0xfe) errorlog_printf("%04x: write %02x to f004\n", unsigned(activecpu_get_pc_byte()), data);
}

void qsound_banksw_w(uint32_t, uint8_t data) {
  // Sixteen windows, from 0x10000 to 0x4c000 for 0x0f. One beyond the region is logged here, after
  // select_bank has tried the first window instead.
  if (!select_bank(0x10000 + (data & 0x0f) * 0x4000u))
    errorlog_printf("WARNING: Q sound bank overflow (%02x)\n", data);
}

int cps1_vblank_irq() { return 2; }
int cps1_qsound_vblank_irq() { return 2; }
void cps1_ym2151_irq(int state) { cpu_set_irq_line(1, 0, state ? 1 : 0); }

// Runs once the memory maps are set up, since it copies the register and graphics RAM pointers
// that cps1_writemem's out-pointers supply.
void cps1_driver_init() {
  cps1_sound_latch2 = 0;
  // A command the 68000 left for the Z80, read or not, goes into a state.
  sound_cmd_latch_register_state(1);
  state_save_add_int("cps1", 0, "sound_latch2", &cps1_sound_latch2);
  cps_sound_bank_register_state();
  dial_reference[0] = dial_reference[1] = 0;
  // The OKI board's Z80 map fills no shared-RAM pointers; forget those of an
  // earlier QSound run.
  const MachineDesc* drv = Machine->drv;
  // The board is recognised by the identity of its write map, so a QSound machine given another
  // map would lose its shared RAM here.
  if (drv == nullptr || drv->cpus[1].memory_write != qsound_writemem) qsound_sharedram1 = qsound_sharedram2 = nullptr;
  cps_regs = reinterpret_cast<uint16_t*>(regs_base);
  cps_regs_size = regs_size;
  cps_gfxram = reinterpret_cast<uint16_t*>(gfxram_base);
  cps_gfxram_size = gfxram_size;
  cps_gfx_to_packed();
}

void cps1_qsound_nvram(FakeFileHandle* file, int write) {
  if (write) {
    eeprom_write_file(file);
    return;
  }
  // The EEPROM is configured before its contents are loaded. With no file yet, it keeps the state
  // that the setup gives it.
  eeprom_setup(&cps1_qsound_eeprom_config);
  if (file != nullptr) eeprom_read_file(file);
}

// Works as cps1_qsound_nvram does, but with this game's own EEPROM configuration.
void cps1_pang3_nvram(FakeFileHandle* file, int write) {
  if (write) {
    eeprom_write_file(file);
    return;
  }
  eeprom_setup(&cps1_pang3_eeprom_config);
  if (file != nullptr) eeprom_read_file(file);
}

// ---- maps

const MapEntry cps1_readmem[] = {
    map_start(MAP_MEM_READ16),
    {0x000000, 0x1fffff, HANDLER_ROM},
    {0x800000, 0x800001, inport_read16_4},
    {0x800010, 0x800011, inport_read16_4},
    {0x800018, 0x80001f, cps1_input_r},
    {0x800020, 0x800021, HANDLER_NOP},
    {0x800052, 0x800055, cps1_dial0_r},
    {0x80005a, 0x80005d, cps1_dial1_r},
    {0x800176, 0x800177, cps1_input5_r},
    {0x8001fc, 0x8001fd, cps1_input5_r},
    {0x800100, 0x8001ff, cpsb_register_r},
    {0x900000, 0x92ffff, HANDLER_RAM},
    {0xf00000, 0xf0ffff, cps1_qsound_rom_r},
    {0xf18000, 0xf19fff, qsound_sharedram1_r},
    {0xf1c000, 0xf1c001, cps1_input5_r},
    {0xf1c002, 0xf1c003, cps1_input6_r},
    {0xf1c006, 0xf1c007, cps1_eeprom_port_r},
    {0xf1e000, 0xf1ffff, qsound_sharedram2_r},
    {0xff0000, 0xffffff, HANDLER_RAM},
    MAP_END,
};

// The two sound latches at 0x800180 and 0x800188 lie inside the register range 0x800100-0x8001ff
// and are listed ahead of it; keep that order, or the wide entry would cover them. The
// out-pointers in the register and graphics RAM entries are what cps1_driver_init later reads.
const MemoryWriteEntry cps1_writemem[] = {
    write_map_start(MAP_MEM_WRITE16),
    {0x000000, 0x1fffff, HANDLER_ROM},
    {0x800030, 0x800031, cps1_coinctrl_w},
    {0x800040, 0x800041, cps1_dial0_reset_w},
    {0x800048, 0x800049, cps1_dial1_reset_w},
    {0x800180, 0x800181, cps1_sound_command_w},
    {0x800188, 0x800189, cps1_sound_latch2_w},
    {0x800100, 0x8001ff, cpsb_register_w, &regs_base, &regs_size},
    {0x900000, 0x92ffff, cps_gfxram_w, &gfxram_base, &gfxram_size},
    {0xf18000, 0xf19fff, qsound_sharedram1_w},
    {0xf1c004, 0xf1c005, cps1_coinctrl2_w},
    {0xf1c006, 0xf1c007, cps1_eeprom_port_w},
    {0xf1e000, 0xf1ffff, qsound_sharedram2_w},
    {0xff0000, 0xffffff, HANDLER_RAM},
    WRITE_MAP_END,
};

// 0x8000-0xbfff is the window moved by cps1_snd_bankswitch_w. 0xf008 and 0xf00a return the two
// bytes the 68000 wrote at 0x800180 and 0x800188.
const MapEntry cps1_sound_readmem[] = {
    map_start(MAP_MEM_READ8),
    {0x0000, 0x7fff, HANDLER_ROM},
    {0x8000, 0xbfff, HANDLER_BANK1},
    {0xd000, 0xd7ff, HANDLER_RAM},
    {0xf001, 0xf001, YM2151_chip0_status_r},
    {0xf002, 0xf002, OKIM6295_status_r},
    {0xf008, 0xf008, sound_cmd_latch1_r},
    {0xf00a, 0xf00a, cps1_sound_latch2_r},
    MAP_END,
};

const MemoryWriteEntry cps1_sound_writemem[] = {
    write_map_start(MAP_MEM_WRITE8),
    {0x0000, 0xbfff, HANDLER_ROM},
    {0xd000, 0xd7ff, HANDLER_RAM},
    {0xf000, 0xf000, YM2151_chip0_address_w},
    {0xf001, 0xf001, YM2151_chip0_value_w},
    {0xf002, 0xf002, OKIM6295_chip0_data_w},
    {0xf004, 0xf004, cps1_snd_bankswitch_w},
    WRITE_MAP_END,
};

const MapEntry qsound_readmem[] = {
    map_start(MAP_MEM_READ8),
    {0x0000, 0x7fff, HANDLER_ROM},
    {0x8000, 0xbfff, HANDLER_BANK1},
    {0xc000, 0xcfff, HANDLER_RAM},
    {0xd007, 0xd007, QSound_status_r},
    {0xf000, 0xffff, HANDLER_RAM},
    MAP_END,
};

// Both RAM blocks report their address to the shared RAM pointers. Each has 0x1000 bytes, which
// the 68000 sees one per word and so spread over 0x2000 addresses, for example 0xf18000-0xf19fff
// for 0xc000-0xcfff.
const MemoryWriteEntry qsound_writemem[] = {
    write_map_start(MAP_MEM_WRITE8),
    {0x0000, 0xbfff, HANDLER_ROM},
    {0xc000, 0xcfff, HANDLER_RAM, &qsound_sharedram1},
    {0xd000, 0xd000, QSound_data_high_w},
    {0xd001, 0xd001, QSound_data_low_w},
    {0xd002, 0xd002, QSound_register_w},
    {0xd003, 0xd003, qsound_banksw_w},
    {0xf000, 0xffff, HANDLER_RAM, &qsound_sharedram2},
    WRITE_MAP_END,
};

// ---- chips

const YM2151Config cps1_ym2151_config = {
    1, 3579580, {int32_t(mixer_level_pair(mixer_level(35, MIXER_PAN_LEFT), mixer_level(35, MIXER_PAN_RIGHT)))},
    {cps1_ym2151_irq}, {nullptr}};
// Differs from cps1_okim6295_config in its second value alone, which is why
// machine_driver_forgottn names its own sound entry.
const OKIM6295Config cps1_okim6295_config_forgottn = {1, {6061}, {REGION_SOUND1}, {30}};
const OKIM6295Config cps1_okim6295_config = {1, {7576}, {REGION_SOUND1}, {30}};
const QSoundConfig cps1_qsound_config = {4000000, REGION_SOUND1, {100, 100}};
const EEPROMConfig cps1_qsound_eeprom_config = {7, 8, "0110", "0101", "0111", nullptr, nullptr, 0};
const EEPROMConfig cps1_pang3_eeprom_config = {6, 16, "0110", "0101", "0111", nullptr, nullptr, 0};

// ---- machines

void cps_video_update_hook(HostBitmap* bitmap, int) { cps_video_update(bitmap); }

namespace {

// The machines vary only the clock and the vblank generator, which is called once per frame; there
// are no port maps and no timed interrupt.
constexpr CpuConfig main_cpu(int clock, int (*vblank)()) {
  return {CPU_68000, clock, cps1_readmem, cps1_writemem, nullptr, nullptr, vblank, 1, nullptr, 0, nullptr};
}
// Has no periodic interrupt of its own: zero calls per frame. The Z80 is interrupted by the YM2151
// through cps1_ym2151_irq.
constexpr CpuConfig oki_sound_cpu() {
  return {CPU_Z80 | CPU_FLAG_AUDIO, 4000000, cps1_sound_readmem, cps1_sound_writemem, nullptr, nullptr,
          ignore_interrupt, 0, nullptr, 0, nullptr};
}
// Paced by a timed interrupt instead of a sound chip: 250 per second at 6 MHz is one every 24000
// cycles. As 250 is below 50000 it is taken as a rate, not a period.
constexpr CpuConfig qsound_cpu() {
  return {CPU_Z80, 6000000, qsound_readmem, qsound_writemem, nullptr, nullptr, nullptr, 0, interrupt, 250, nullptr};
}

// The parts in which the machines differ; cps1_machine supplies everything else. A null nvram
// means that nothing is kept between runs.
struct Board {
  CpuConfig cpu0, cpu1;
  uint32_t sound_attributes;
  SoundEntry sound0, sound1;
  void (*nvram)(FakeFileHandle*, int);
};

// The values are positional and must follow the field order of MachineDesc. The visible area,
// 64-447 by 16-239, shows 384 x 224 pixels of the 512 x 256 screen. Sound entries not given here
// are zero, which is SOUND_NONE and ends the list.
constexpr MachineDesc cps1_machine(const Board& b) {
  return {
      {b.cpu0, b.cpu1},
      60.0f,
      0,
      1,
      nullptr,
      512,
      256,
      {64, 447, 16, 239},
      cps_gfx_decode_list,
      4096,
      0,
      nullptr,
      VIDEO_NEEDS_6BITS_PER_GUN,
      cps_video_eof,
      cps1_video_start,
      cps_video_stop,
      cps_video_update_hook,
      b.sound_attributes,
      {b.sound0, b.sound1},
      b.nvram,
  };
}

constexpr SoundEntry kYm2151 = {SOUND_YM2151, &cps1_ym2151_config};
constexpr SoundEntry kOki = {SOUND_OKI6295, &cps1_okim6295_config};

}  // namespace

// The SOUND_NONE entry makes this a machine with a single sound chip, and the only one here marked
// as stereo.
const MachineDesc machine_driver_qsound = cps1_machine(
    {main_cpu(10000000, cps1_qsound_vblank_irq), qsound_cpu(), SOUND_SUPPORTS_STEREO,
     {SOUND_QSOUND, &cps1_qsound_config}, {SOUND_NONE, nullptr}, cps1_qsound_nvram});
const MachineDesc machine_driver_forgottn =
    cps1_machine({main_cpu(10000000, cps1_vblank_irq), oki_sound_cpu(), 0, kYm2151,
                  {SOUND_OKI6295, &cps1_okim6295_config_forgottn}, nullptr});
const MachineDesc machine_driver_cps1 =
    cps1_machine({main_cpu(10000000, cps1_vblank_irq), oki_sound_cpu(), 0, kYm2151, kOki, nullptr});
// The same board as machine_driver_cps1 with the 68000 at 12 MHz instead of 10.
const MachineDesc machine_driver_sf2 =
    cps1_machine({main_cpu(12000000, cps1_vblank_irq), oki_sound_cpu(), 0, kYm2151, kOki, nullptr});
// Holds the same values as machine_driver_sf2 but is a separate object, so a change to one does
// not reach the other.
const MachineDesc machine_driver_sf2accp2 =
    cps1_machine({main_cpu(12000000, cps1_vblank_irq), oki_sound_cpu(), 0, kYm2151, kOki, nullptr});
// machine_driver_cps1 plus an EEPROM, loaded and saved by cps1_pang3_nvram.
const MachineDesc machine_driver_pang3 =
    cps1_machine({main_cpu(10000000, cps1_vblank_irq), oki_sound_cpu(), 0, kYm2151, kOki, cps1_pang3_nvram});
