// Neo-Geo machine handlers with fake ports and recording interrupt, NMI and
// spin calls: the sound handshake, the inputs, the interrupt levels, the
// program and sound-ROM banks, the raster registers, init and reset.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_calendar.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "drivers/neogeo/neogeo_memcard.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "support/log_capture.h"
#include "ui/ui_message.h"

namespace {

using vorn_test::LogCapture;

// Calls the machine handlers directly, with no emulated CPU running, and compares globals, bank
// pointers, log text and recorded calls with expected values. The fixture puts the shared globals
// into a known state and points neo_hooks at fakes, which append to g_calls or answer from test
// variables. Tests that look at banks or regions first build them with minimal_set and then call
// neo_driver_init, which maps the windows. Frame timing comes from run_lines, which sets the
// countdown in g_iloops before each call of an interrupt routine.
struct Call {
  std::string what;
  int a, b, c;
  bool operator==(const Call&) const = default;
};
// Calls in the order they were made, so back() is the latest one. SetUp empties it; a test that
// needs a fresh start clears it itself.
std::vector<Call> g_calls;
std::array<uint16_t, 8> g_ports;

// Delivers nothing and has no timer to return. The handler's request is only written down, so a
// test can check the level and state at once.
TimerRecord* record_irq(int cpu, int line, int state) {
  g_calls.push_back({"irq", cpu, line, state});
  return nullptr;
}
void record_interrupt(int cpu, int code) { g_calls.push_back({"interrupt", cpu, code, 0}); }
// Seconds become whole microseconds. The added 0.5 rounds before the cast truncates, so 0.00005 s
// gives 50 even if the product falls just below it.
void record_spin(double d) { g_calls.push_back({"spin", static_cast<int>(d * 1e6 + 0.5), 0, 0}); }
uint16_t fake_port(int n) { return n >= 0 && n < 8 ? g_ports[n] : 0; }
// Interrupt calls left in the frame: 0 marks the last one, which the routines treat as vblank.
int g_iloops = 0;
int fake_iloops() { return g_iloops; }
bool g_f1 = false;
// Answers for code 46 alone, and only while g_f1 is set. It does not clear the flag, so the key
// stays down until the test releases it.
int fake_key(ControlCode code) { return code == 46 && g_f1 ? 1 : 0; }

constexpr uint32_t MB = 0x100000;
// Set bits in a mask are the bits the write leaves alone. MASK_EVEN keeps the low byte and so
// writes the high one, at the even address; MASK_ODD is the reverse.
constexpr uint16_t MASK_WORD = 0x0000;
constexpr uint16_t MASK_EVEN = 0x00ff;
constexpr uint16_t MASK_ODD = 0xff00;

// The clock value that fake_time hands out, so that calendar results do not depend on the day the
// test runs.
std::tm g_now;
bool fake_time(std::tm* out) {
  *out = g_now;
  return true;
}

// Saves and replaces the global machine state around each test. The handlers work on globals, so
// whatever a test changes must be reset in SetUp or TearDown, or it leaks into the next test.
class NeoMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_machine_ = Machine;
    runtime_ = MachineRuntime{};
    runtime_.sample_rate = 44100;
    Machine = &runtime_;
    // The initializer is positional: the order must match the members of neo_hooks.
    neo_hooks = {record_irq, record_interrupt, record_spin, fake_port, fake_iloops, fake_key};
    g_f1 = false;
    neo_raster_mode = 1;
    neo_anim_speed = 4;
    neo_anim_counter[0] = neo_anim_counter[1] = 0;
    neo_anim_frame = 0;
    ui_message_text[0] = 0;
    g_calls.clear();
    g_ports.fill(0);
    neo_sound_pending = 0;
    neo_sound_reply = 0;
    neo_vblank_pending = 0;
    neo_irq2_pending = 0;
    neo_irq2_control = 0;
    neo_irq2_pos = 0;
    irq2start = NEO_IRQ2_NEVER;
    current_rasterline = 0;
    current_scanline = 0;
    neo_irq2_line_flag = 0;
    neo_alt_bios = 0;
    neo_controller_select = 0;
    neo_memcard = NeoMemcardState{};
    neo_calendar = NeoCalendarState{};
    neo_calendar_local_time = fake_time;
    // With the windows cleared, a pointer that is not null later in a test was set by the code
    // under test.
    for (auto& b : bank_base) b = nullptr;
  }
  void TearDown() override {
    // ResetStoresTerritoryAndKeepsHandshake leaves the lock set and SetUp does not touch it, so it
    // is released here.
    neo_sram_locked = 0;
    mem_region_free_all();
    delete[] neo_work_ram;
    // Tests that never call neo_driver_init also reach the delete above. The null keeps them from
    // freeing the same block twice.
    neo_work_ram = nullptr;
    neo_hooks = neo_default_hooks;
    neo_calendar_local_time = neo_calendar_system_time;
    Machine = saved_machine_;
  }
  // A region filled with its byte offset / 0x10000 (a marker per 64 KB).
  static uint8_t* region(int n, uint32_t size, uint32_t flags = REGIONFLAG_16BIT) {
    EXPECT_EQ(mem_region_alloc(n, size, flags), 0);
    uint8_t* base = mem_region_base(n);
    // The marker is the offset's bits 16 to 23: offset 0x100000 holds 0x10 and offset 0x17ffff
    // holds 0x17. Reading one byte of a window thus tells which 64 KB of the ROM it shows.
    for (uint32_t i = 0; i < size; ++i) base[i] = static_cast<uint8_t>(i >> 16);
    return base;
  }
  // Words are stored in the host's byte order, the same way the reading overload below takes them
  // out.
  static void bios_word(uint32_t offset, uint16_t w) { std::memcpy(mem_region_base(REGION_USER1) + offset, &w, 2); }
  static uint16_t bios_word(uint32_t offset) {
    uint16_t w;
    std::memcpy(&w, mem_region_base(REGION_USER1) + offset, 2);
    return w;
  }
  // Allocates the regions these tests need for neo_driver_init. Tests that call it repeatedly free
  // all regions first. The fill overwrites REGION_USER1, so a BIOS word has to be written after
  // this call and before the init that reads it.
  void minimal_set(uint32_t program_size, bool deltat) {
    region(REGION_CPU1, program_size);
    region(REGION_CPU2, 0x40000, 0);
    region(REGION_USER1, 0x20000);
    region(REGION_SOUND1, 0x1000, REGIONFLAG_SOUNDONLY);
    if (deltat) region(REGION_SOUND2, 0x1000, REGIONFLAG_SOUNDONLY);
  }

  // One interrupt call per raster line: line 1 to 262, vblank on the last.
  static void run_lines(int (*routine)(), int from, int to) {
    for (int line = from; line <= to; ++line) {
      g_iloops = 262 - line;
      routine();
    }
  }
  static void run_frames(int (*routine)(), int frames) {
    for (int f = 0; f < frames; ++f) run_lines(routine, 1, 262);
  }

  MachineRuntime runtime_{};
  MachineRuntime* saved_machine_ = nullptr;
};

TEST_F(NeoMachine, SoundCommandHandshake) {
  // A word write sends nothing.
  neo_sound_command_w(0, 0x1200, MASK_WORD);
  // The low byte alone sends nothing either; only the high byte, written below, carries the
  // command.
  neo_sound_command_w(0, 0x1200, MASK_ODD);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(neo_sound_pending, 0);
  // A byte write to 0x320000: NMI for the Z80, the 68000 waits 50 us.
  neo_sound_command_w(0, 0x1200, MASK_EVEN);
  EXPECT_EQ(neo_sound_pending, 1);
  EXPECT_EQ(g_calls, (std::vector<Call>{{"interrupt", 1, CPU_NMI_LINE, 0}, {"spin", 50, 0, 0}}));
  // The reply reads with bit 15 clear while the command is pending.
  neo_sound_port_w(0x0c, 0xc3);
  EXPECT_EQ(neo_status_16_r(0, 0) & 0xff00, 0x4300);
  // Reading port 0 is how the Z80 takes the command. That ends the pending state, and the same
  // reply 0xc3 then shows its own bit 15 again.
  neo_sound_port_r(0x00);
  EXPECT_EQ(neo_sound_pending, 0);
  EXPECT_EQ(neo_status_16_r(0, 0) & 0xff00, 0xc300);
  // Sound off: bit 8 set whatever the Z80 wrote.
  runtime_.sample_rate = 0;
  EXPECT_EQ(neo_status_16_r(0, 0) & 0xff00, 0x0100);
}

struct InputCase {
  const char* name;
  int alt_bios, select, card;
  uint16_t (*read)(uint32_t, uint16_t);
  uint16_t expect;
};

TEST_F(NeoMachine, InputWords) {
  // Each port has its own value, so the expected word tells which ports were read: 0x1144 is port
  // 0 in the high byte over port 3 in the low byte, and 0x8844 has port 7 in place of port 0.
  g_ports = {0x11, 0x22, 0xf3, 0x44, 0x05, 0x06, 0x77, 0x88};
  const InputCase cases[] = {
      {"controller 1 and DIP switches", 0, 0, 0, neo_controller1_16_r, 0x1144},
      {"standard BIOS ignores the select bit", 0, 1, 0, neo_controller1_16_r, 0x1144},
      {"other BIOS, select 0", 1, 0, 0, neo_controller1_16_r, 0x1144},
      {"other BIOS, select 1: port 7", 1, 1, 0, neo_controller1_16_r, 0x8844},
      {"controller 2", 0, 0, 0, neo_controller2_16_r, 0x2200},
      {"starts and selects", 0, 0, 0, neo_controller3_16_r, 0xf300},
      {"a card clears bits 12-14", 0, 0, 1, neo_controller3_16_r, 0x8300},
      {"test switch", 0, 0, 0, neo_system_16_r, 0x0077},
      {"coins and calendar bits", 0, 0, 0, neo_status_16_r, 0x0005},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    neo_alt_bios = c.alt_bios;
    // Bit 4 is set in each write. The row with select 0 on the other BIOS still expects port 0, so
    // only bit 0 may count as the select.
    neo_select_controller_16_w(0, static_cast<uint16_t>(c.select | 0x10), 0);
    neo_memcard.inserted = c.card;
    EXPECT_EQ(c.read(0, 0), c.expect);
  }
  // The calendar's pulse and data bits flip bits 6 and 7 of the coin port.
  neo_calendar.pulse = 1;
  neo_calendar.data_out = 1;
  EXPECT_EQ(neo_status_16_r(0, 0) & 0xff, 0xc5);
}

TEST_F(NeoMachine, InterruptLevelsAndAcknowledge) {
  // With both sources pending the higher level, 2, is the one asserted.
  neo_vblank_pending = 1;
  neo_irq2_pending = 1;
  neo_update_interrupts();
  EXPECT_EQ(g_calls.back(), (Call{"irq", 0, 2, IRQ_STATE_ASSERT}));
  neo_irq_ack_16_w(0, 0x0006, MASK_EVEN);  // the high byte alone: nothing
  EXPECT_EQ(neo_vblank_pending, 1);
  // Bit 1 acknowledges IRQ2 and bit 2 the vblank. The value 2 drops IRQ2 alone, so the vblank that
  // is still pending brings the level down to 1.
  neo_irq_ack_16_w(0, 0x0002, MASK_ODD);
  EXPECT_EQ(neo_irq2_pending, 0);
  EXPECT_EQ(g_calls.back(), (Call{"irq", 0, 1, IRQ_STATE_ASSERT}));
  neo_irq2_pending = 1;
  neo_irq_ack_16_w(0, 0x0006, MASK_WORD);
  EXPECT_EQ(neo_vblank_pending, 0);
  EXPECT_EQ(neo_irq2_pending, 0);
  EXPECT_EQ(g_calls.back(), (Call{"irq", 0, 7, IRQ_STATE_CLEAR}));
  neo_ym2610_irq(5);
  EXPECT_EQ(g_calls.back(), (Call{"irq", 1, 0, IRQ_STATE_ASSERT}));
  neo_ym2610_irq(0);
  EXPECT_EQ(g_calls.back(), (Call{"irq", 1, 0, IRQ_STATE_CLEAR}));
}

// One bank write and the window it must leave. A null logged means that the write must log nothing
// at all.
struct BankCase {
  const char* name;
  uint32_t program_size;
  uint16_t bank;
  uint32_t expect_offset;  // window start in the program ROM
  const char* logged;
};

// The window starts at (bank & 7) + 1 MB: bank 7 gives 8 MB, and bank 9 is 9 & 7 = 1, so 2 MB. On
// a 2 MB program bank 1 would start at the very end of the ROM, so the window stays where init put
// it, at 1 MB.
TEST_F(NeoMachine, ProgramWindowBankSwitch) {
  const BankCase cases[] = {
      {"1 MB: no banks", MB, 1, 0, "warning: bankswitch to 01 but no banks available\n"},
      {"2 MB: bank 0", 2 * MB, 0, MB, nullptr},
      {"2 MB: bank 1 is empty", 2 * MB, 1, MB, "warning: bankswitch to empty bank 01\n"},
      {"9 MB: bank 7", 9 * MB, 7, 8 * MB, nullptr},
      {"9 MB: bank 9 is bank 1", 9 * MB, 9, 2 * MB, nullptr},
  };
  for (const BankCase& c : cases) {
    SCOPED_TRACE(c.name);
    mem_region_free_all();
    minimal_set(c.program_size, false);
    neo_driver_init();
    // Capturing starts after neo_driver_init, which logs a line of its own and would break the
    // check for an empty log.
    LogCapture log;
    neo_bankswitch_16_w(0, c.bank, 0);
    ASSERT_NE(bank_base[NEO_BANK_PROGRAM], nullptr);
    EXPECT_EQ(bank_base[NEO_BANK_PROGRAM], mem_region_base(REGION_CPU1) + c.expect_offset);
    if (c.logged != nullptr)
      EXPECT_TRUE(log.contains(c.logged)) << log.text();
    else
      EXPECT_EQ(log.text(), "");
  }
}

TEST_F(NeoMachine, WindowPastAShortProgramReadsFF) {
  // The program ends halfway through the window. The test compares bytes instead of the window's
  // address, because the ROM region has no bytes for the second half.
  minimal_set(MB + MB / 2, false);
  neo_driver_init();
  const uint8_t* window = bank_base[NEO_BANK_PROGRAM];
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window[0], 0x10);               // offset 1 MB of the ROM
  EXPECT_EQ(window[MB / 2 - 1], 0x17);      // its last byte
  EXPECT_EQ(window[MB / 2], 0xff);          // past the end
  EXPECT_EQ(window[MB - 1], 0xff);
  // Bank 1 would start at 2 MB, past the end: logged, the window stays.
  for (uint16_t bank : {1, 0}) {
    LogCapture log;
    neo_bankswitch_16_w(0, bank, 0);
    EXPECT_EQ(log.contains("warning: bankswitch to empty bank 01\n"), bank == 1) << log.text();
    // The pointer is fetched again after each switch, so the checks also hold if the switch moves
    // the window.
    window = bank_base[NEO_BANK_PROGRAM];
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window[0], 0x10);
    EXPECT_EQ(window[MB / 2 - 1], 0x17);
    EXPECT_EQ(window[MB / 2], 0xff);
  }
}

// The low byte of the port picks the window and the high byte the bank, so a single read selects
// both.
struct WindowCase {
  uint32_t port;
  int bank;
  uint32_t expect_offset;
};

// The offset is the bank times the window size, with the bank masked to stay inside the 256 KB
// ROM. The sizes are 16 KB at 8000, 8 KB at C000, 4 KB at E000 and 2 KB at F000: port 0xff08 gives
// 0x7f * 0x800 = 0x3f800, and port 0x020a gives 2 * 0x2000 = 0x4000.
TEST_F(NeoMachine, SoundRomWindowsFromPorts) {
  minimal_set(MB, false);
  neo_driver_init();
  uint8_t* z80 = mem_region_base(REGION_CPU2);
  // After init the windows show the ROM straight through, each at the offset equal to its own Z80
  // address.
  EXPECT_EQ(bank_base[NEO_BANK_Z80_8000], z80 + 0x8000);
  EXPECT_EQ(bank_base[NEO_BANK_Z80_F000], z80 + 0xf000);
  const WindowCase cases[] = {
      {0x1f0b, NEO_BANK_Z80_8000, 0x3c000},  // bank number masked to 0x0f
      {0x020a, NEO_BANK_Z80_C000, 0x4000},
      {0xff0a, NEO_BANK_Z80_C000, 0x3e000},
      {0x0509, NEO_BANK_Z80_E000, 0x5000},
      {0xff08, NEO_BANK_Z80_F000, 0x3f800},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.port);
    // The read is made for its side effect, the bank switch; the value returned is 0.
    EXPECT_EQ(neo_sound_port_r(c.port), 0);
    EXPECT_EQ(bank_base[c.bank], z80 + c.expect_offset);
  }
}

TEST_F(NeoMachine, UnmappedZ80PortsAreLogged) {
  LogCapture log;
  // Only the low byte of the port number is decoded and logged, so 0x1203 is reported as 03.
  EXPECT_EQ(neo_sound_port_r(0x1203), 0);
  EXPECT_TRUE(log.contains("read unmapped port 03\n")) << log.text();
  neo_sound_port_w(0x0102, 0x99);
  EXPECT_TRUE(log.contains("write 99 to unmapped port 02\n")) << log.text();
  log.clear();
  // Writes to ports 08 and 18 are accepted without a log line.
  neo_sound_port_w(0x0008, 1);
  neo_sound_port_w(0x0018, 1);
  EXPECT_EQ(log.text(), "");
}

TEST_F(NeoMachine, ControlRegister) {
  LogCapture log;
  // The high byte sets the animation speed, 0x07, and the low byte the IRQ2 control bits, 0x90.
  neo_control_16_w(0, 0x0790, 0);
  EXPECT_EQ(neo_anim_speed, 7);
  EXPECT_EQ(neo_irq2_control, 0x90);
  EXPECT_TRUE(log.contains("neo_control_16_w 0790\n")) << log.text();
  // The word read holds the scanline from bit 7 up and the low three bits of the frame, so frame 9
  // reads as 1. Bit 15 is set for scanlines below 16 or from 240 on, or by the line flag. Scanline
  // 239 gives 239 << 7 | 1 = 0x7781; scanline 100 with the flag gives 0x8000 | 100 << 7 = 0xb200.
  struct {
    int scanline, line_flag, frame;
    uint16_t expect;
  } cases[] = {
      {15, 0, 3, 0x8783},  {16, 0, 3, 0x0803}, {239, 0, 9, 0x7781},
      {240, 0, 0, 0xf800}, {100, 1, 0, 0xb200},
  };
  for (const auto& c : cases) {
    current_scanline = c.scanline;
    neo_irq2_line_flag = c.line_flag;
    neo_anim_frame = c.frame;
    // Cleared for each case, so that each read has to set the flag again.
    neo_control_read_flag = 0;
    EXPECT_EQ(neo_control_16_r(0, 0), c.expect) << c.scanline;
    EXPECT_EQ(neo_control_read_flag, 1);
  }
  char line[64];
  std::snprintf(line, sizeof line, "neo_control_16_r (%04x)\n", 0xb200);
  EXPECT_TRUE(log.contains(line)) << log.text();
}

// A line is 384 position units, and this reload adds 59 before dividing. 3781 + 59 = 3840 is
// exactly 10 lines, so irq2start is 30 + 10 = 40; one unit less gives 9 lines and 39.
TEST_F(NeoMachine, Irq2PositionReload) {
  neo_irq2_control = 0x20;  // reload relative to the current line
  current_rasterline = 30;
  current_scanline = 8;
  LogCapture log;
  neo_irq2pos_16_w(0, 0x0000, 0);
  neo_irq2pos_16_w(1, 384 * 10 - 59, 0);  // rounds up to exactly 10 lines
  EXPECT_EQ(neo_irq2_pos, 384u * 10 - 59);
  EXPECT_EQ(irq2start, 40);
  EXPECT_TRUE(log.contains("neo_irq2pos_16_w offset 1 0ec5\n")) << log.text();
  EXPECT_TRUE(log.contains("irq2start = 40, current_rasterline = 30, current_scanline = 8\n")) << log.text();
  neo_irq2pos_16_w(1, 384 * 10 - 60, 0);
  EXPECT_EQ(irq2start, 39);
  // Replaces the high word and must leave the low word from the write before as it was.
  neo_irq2pos_16_w(0, 0x0001, 0);  // high word
  EXPECT_EQ(neo_irq2_pos, 0x10000u + 384 * 10 - 60);
  // Without bit 5 the position only is stored.
  neo_irq2_control = 0;
  irq2start = 5;
  neo_irq2pos_16_w(1, 0, 0);
  EXPECT_EQ(irq2start, 5);
}

TEST_F(NeoMachine, InitPicksDeltaTRegionAndBios) {
  // The word 0x4eba at 0x11b00 marks the standard BIOS; any other value tried here, the
  // byte-swapped one included, sets neo_alt_bios. The region logged is 147 if minimal_set made
  // REGION_SOUND2 and 146 if not.
  struct {
    bool deltat;
    uint16_t word_11b00;
    int region;
    int alt;
  } cases[] = {{true, 0x4eba, 147, 0}, {false, 0x4eba, 146, 0}, {false, 0xba4e, 146, 1}, {true, 0x0000, 147, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    mem_region_free_all();
    minimal_set(MB, c.deltat);
    bios_word(0x11b00, c.word_11b00);
    LogCapture log;
    neo_driver_init();
    char line[64];
    std::snprintf(line, sizeof line, "using memory region %d for Delta T samples\n", c.region);
    EXPECT_TRUE(log.contains(line)) << log.text();
    EXPECT_EQ(neo_alt_bios, c.alt);
    EXPECT_EQ(bank_base[NEO_BANK_WORK_RAM], neo_work_ram);
    EXPECT_EQ(bank_base[NEO_BANK_BIOS], mem_region_base(REGION_USER1));
    EXPECT_EQ(bank_base[NEO_BANK_PROGRAM], mem_region_base(REGION_CPU1));  // 1 MB repeats
    EXPECT_EQ(neo_memcard.card_number, 0);
    EXPECT_EQ(neo_memcard.inserted, 0);
  }
}

TEST_F(NeoMachine, ResetStoresTerritoryAndKeepsHandshake) {
  minimal_set(MB, false);
  neo_driver_init();
  struct {
    // Bits 0 and 1 of port 5 are stored as they are and bit 2 moves to bit 15; higher bits are
    // dropped. So 6 becomes 0x8002 and 0xff becomes 0x8003.
    uint16_t port5, expect;
  } cases[] = {{0, 0x0000}, {1, 0x0001}, {2, 0x0002}, {4, 0x8000}, {5, 0x8001}, {6, 0x8002}, {0xff, 0x8003}};
  g_now = std::tm{};
  // A zeroed tm has day 0, which is no day of a month.
  g_now.tm_mday = 1;
  for (const auto& c : cases) {
    g_ports[5] = c.port5;
    // Reset must clear work RAM, so a nonzero byte is planted. The state set below differs from
    // what SetUp leaves, so a reset that wrongly restored a default would show.
    neo_work_ram[0x1234] = 0x55;
    neo_sound_pending = 1;
    neo_vblank_pending = 1;
    neo_sound_reply = 0x42;
    neo_memcard.manager_request = 1;
    // Interrupt, raster and animation state, and the backup RAM lock.
    neo_irq2_pending = 1;
    neo_irq2_control = 0xd0;
    neo_irq2_pos = 0x12345;
    irq2start = 77;
    neo_raster_mode = 2;
    neo_anim_frame = 5;
    neo_anim_counter[0] = 3;
    neo_sram_locked = 1;
    neo_machine_reset();
    EXPECT_EQ(bios_word(0x400), c.expect) << c.port5;
    EXPECT_EQ(neo_work_ram[0x1234], 0);
    EXPECT_EQ(neo_sound_pending, 1);
    EXPECT_EQ(neo_vblank_pending, 1);
    EXPECT_EQ(neo_sound_reply, 0x42);
    EXPECT_EQ(neo_irq2_pending, 1);
    EXPECT_EQ(neo_irq2_control, 0xd0);
    EXPECT_EQ(neo_irq2_pos, 0x12345u);
    EXPECT_EQ(irq2start, 77);
    EXPECT_EQ(neo_raster_mode, 2);
    EXPECT_EQ(neo_anim_frame, 5);
    EXPECT_EQ(neo_anim_counter[0], 3);
    EXPECT_EQ(neo_sram_locked, 1);
    EXPECT_EQ(neo_memcard.manager_request, 0);
    EXPECT_EQ(neo_calendar.day, 0x01);
  }
}

TEST_F(NeoMachine, VblankRoutineRaisesIrq1OnTheLastCall) {
  run_lines(neo_vblank_irq, 1, 261);
  EXPECT_EQ(neo_vblank_pending, 0);
  EXPECT_EQ(current_rasterline, 261);
  EXPECT_EQ(current_scanline, 239);
  EXPECT_EQ(neo_calendar.pulse, 0);
  run_lines(neo_vblank_irq, 262, 262);
  EXPECT_EQ(current_rasterline, 0);
  EXPECT_EQ(current_scanline, 240);
  EXPECT_EQ(neo_vblank_pending, 1);
  EXPECT_EQ(neo_calendar.pulse, 1);
  EXPECT_EQ(g_calls.back(), (Call{"irq", 0, 1, IRQ_STATE_ASSERT}));
  EXPECT_STREQ(ui_message_text, "");
  // IRQ2 enabled on this row: a message each frame and never an IRQ2.
  neo_irq2_control = 0x10 | 0x40;
  neo_irq2_pos = 0;
  run_frames(neo_vblank_irq, 2);
  EXPECT_STREQ(ui_message_text, "IRQ2 enabled, need raster driver");
  EXPECT_EQ(neo_irq2_pending, 0);
  // g_calls was not cleared in this test, so this covers the calls from its first line on.
  for (const Call& c : g_calls) EXPECT_NE(c, (Call{"irq", 0, 2, IRQ_STATE_ASSERT}));
}

// The first step comes one vblank after a full period, the later ones speed + 1 apart. With speed
// 4 the steps fall on vblanks 6 and 11, so 5 frames give 0 and 11 give 2. Control bit 3 stops the
// animation in both routines.
TEST_F(NeoMachine, AnimationStepsEverySpeedPlusOneVblanks) {
  struct {
    int routine_is_raster;
    uint8_t speed;
    uint8_t control;
    int frames;
    int expect_frame;
  } cases[] = {
      {0, 0, 0x00, 2, 1},  {0, 0, 0x00, 3, 2},  {0, 4, 0x00, 5, 0},  {0, 4, 0x00, 6, 1},
      {0, 4, 0x00, 11, 2}, {0, 4, 0x08, 11, 0}, {1, 2, 0x00, 4, 1},  {1, 2, 0x08, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << int(c.speed) << " frames " << c.frames);
    neo_anim_counter[0] = neo_anim_counter[1] = 0;
    neo_anim_frame = 0;
    neo_anim_speed = c.speed;
    neo_irq2_control = c.control;
    for (int f = 0; f < c.frames; ++f) {
      // A countdown of 0 makes each call a vblank, so one call stands for a whole frame.
      g_iloops = 0;
      c.routine_is_raster ? neo_raster_irq_mode0() : neo_vblank_irq();
    }
    EXPECT_EQ(neo_anim_frame, c.expect_frame);
  }
}

// SetUp starts in mode 1, and each vblank with the key down moves on: 1, 2, 0 and back to 1. Modes
// 1 and 2 show the same text, so the mode itself is checked too.
TEST_F(NeoMachine, F1CyclesTheRasterMode) {
  const struct {
    int mode;
    const char* text;
  } expect[] = {{2, "raster effects enabled"}, {0, "raster effects disabled"}, {1, "raster effects enabled"}};
  for (const auto& e : expect) {
    g_f1 = true;
    g_iloops = 0;
    neo_raster_irq_mode0();
    EXPECT_EQ(neo_raster_mode, e.mode);
    EXPECT_STREQ(ui_message_text, e.text);
  }
  // Only the vblank call reads the key.
  g_iloops = 100;
  neo_raster_irq_mode0();
  EXPECT_EQ(neo_raster_mode, 1);
}

TEST_F(NeoMachine, RasterIrq2LineAndReloads) {
  // Bit 6: the vblank sets irq2start from the position, rounding by 3.
  neo_irq2_control = 0x10 | 0x40 | 0x80;
  neo_irq2_pos = 384 * 50 - 3;
  run_lines(neo_raster_irq_mode0, 262, 262);
  EXPECT_EQ(irq2start, 50);
  neo_irq2_pos = 384 * 20 - 4;  // bit 7 reloads after the IRQ2: 19 lines on
  run_lines(neo_raster_irq_mode0, 1, 49);
  EXPECT_EQ(neo_irq2_pending, 0);
  g_calls.clear();
  run_lines(neo_raster_irq_mode0, 50, 50);
  EXPECT_EQ(neo_irq2_pending, 1);
  EXPECT_EQ(neo_irq2_line_flag, 1);
  EXPECT_EQ(irq2start, 50 + 19);
  EXPECT_EQ(g_calls.back(), (Call{"irq", 0, 2, IRQ_STATE_ASSERT}));
  // The control register shows vblank during that call only.
  EXPECT_EQ(neo_control_16_r(0, 0) >> 15, 1);
  run_lines(neo_raster_irq_mode0, 51, 51);
  EXPECT_EQ(neo_irq2_line_flag, 0);
  EXPECT_EQ(neo_control_16_r(0, 0) >> 15, 0);
  // Without bit 6 the vblank sets irq2start to never.
  neo_irq2_control = 0x10;
  run_lines(neo_raster_irq_mode0, 262, 262);
  EXPECT_EQ(irq2start, NEO_IRQ2_NEVER);
}

TEST_F(NeoMachine, RasterScanlineOfZedblade) {
  const GameRecord zedblade{"src/drivers/neogeo", &empty_game_record, "zedblade", "", "", "", nullptr, nullptr,
                            nullptr, nullptr, 0};
  const GameRecord other{"src/drivers/neogeo", &empty_game_record, "mslug", "", "", "", nullptr, nullptr,
                         nullptr, nullptr, 0};
  // The routine goes by the name in the game record. For zedblade the scanline trails the raster
  // line by 4, 100 - 4 = 96; for the other set by the usual 22, 100 - 22 = 78.
  runtime_.gamedrv = &zedblade;
  run_lines(neo_raster_irq_mode0, 100, 100);
  EXPECT_EQ(current_scanline, 96);
  runtime_.gamedrv = &other;
  run_lines(neo_raster_irq_mode0, 100, 100);
  EXPECT_EQ(current_scanline, 78);
}

TEST_F(NeoMachine, MachineRowsShareAllButInterruptAndVideo) {
  const MachineDesc* rows[] = {&neo_machine_standard, &neo_machine_raster, &neo_machine_raster_polled};
  for (const MachineDesc* m : rows) {
    EXPECT_EQ(m->cpus[0].clock, 12000000);
    // 262 interrupt calls a frame is the count run_frames makes, and the routines' countdown to
    // the vblank call depends on it.
    EXPECT_EQ(m->cpus[0].vblank_interrupts_per_frame, 262);
    EXPECT_EQ(m->cpus[1].cpu_type, uint32_t(CPU_Z80) | CPU_FLAG_AUDIO | CPU_FLAG_PORT16);
    EXPECT_EQ(m->on_reset, neo_machine_reset);
    EXPECT_EQ(m->on_nvram, neo_nvram);
    EXPECT_EQ(m->sound_entries[0].config, &neo_ym2610_config);
  }
  // The interrupt routine is what tells the three rows apart, so each is checked by itself.
  EXPECT_EQ(neo_machine_standard.cpus[0].vblank_interrupt, neo_vblank_irq);
  EXPECT_EQ(neo_machine_raster.cpus[0].vblank_interrupt, neo_raster_irq_mode0);
  EXPECT_EQ(neo_machine_raster_polled.cpus[0].vblank_interrupt, neo_raster_irq_mode1);
  EXPECT_EQ(neo_machine_standard.video_attributes, 0u);
  EXPECT_EQ(neo_machine_raster.video_attributes, VIDEO_RGB_DIRECT);
  EXPECT_EQ(neo_ym2610_config.ssg.irq_handler[0], neo_ym2610_irq);
}

}  // namespace
