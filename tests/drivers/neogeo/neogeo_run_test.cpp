// Headless runs of small Neo-Geo sets built around the stand-in system,
// sound and fix ROMs, with a cartridge program of the test tree on the
// 68000: the system ROM's reset path, the vblank interrupt, the sound-command
// handshake with the Z80's NMI handler, the Z80's windows and YM2610 timer,
// the memory-card manager reset, and the raster row drawing in bands.
#include <allegro.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "cpu/m68000/m68k_tools.h"
#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_calendar.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "drivers/neogeo/neogeo_memcard.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "osdepend.h"
#include "romload.h"
#include "support/headless_host.h"
#include "support/input_fake.h"
#include "support/key_script.h"
#include "support/neogeo_test_roms.h"
#include "support/neogeo_video_rig.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"
#include "ui/ui_message.h"

namespace {

using namespace vorn_test;

// Cartridge work RAM (neogeo_cart.s, neogeo_cart_raster.s).
constexpr uint32_t RAM_FRAMES = 0x10fe20;
constexpr uint32_t RAM_MARKER_ANSWER = 0x10fe22;
constexpr uint32_t RAM_TIMER_ANSWER = 0x10fe24;
constexpr uint32_t RAM_ANSWERS_ANSWER = 0x10fe26;
constexpr uint32_t RAM_SENT = 0x10fe28;
constexpr uint32_t RAM_CART_CALENDAR = 0x10fe2a;
constexpr uint32_t RAM_WAITING = 0x10fe30;
constexpr uint32_t RAM_SEEN = 0x10fe00;  // the part of work RAM kept each frame
constexpr uint32_t RAM_SEEN_SIZE = 0x60;

// 23:59:59 on Friday 31 December of year 99.
std::tm g_now;
bool fake_time(std::tm* out) {
  *out = g_now;
  return true;
}
std::tm new_years_eve() {
  std::tm t{};
  t.tm_year = 99;
  t.tm_mon = 11;
  t.tm_mday = 31;
  t.tm_hour = 23;
  t.tm_min = 59;
  t.tm_sec = 59;
  t.tm_wday = 5;
  return t;
}

// What one frame left behind, taken at its end.
struct FrameSeen {
  std::array<uint8_t, RAM_SEEN_SIZE> ram{};  // 68000 byte order
  int32_t alt_bios = 0;
  uint8_t sound_reply = 0;
  uint32_t pc = 0;
  int32_t raster_mode = 0;
  std::string message;
  std::vector<uint32_t> column;  // x = 160, screen lines 16 to 239
  std::vector<uint32_t> cell;    // fix cell (10, 10): x and y 80 to 87
  std::array<uint32_t, 16> pens{};  // of colour code 1
  uint32_t backdrop_pen = 0;
  uint32_t beside = 0;  // pixel (90, 82), in fix cell (11, 10)

  uint16_t word(uint32_t address) const {
    const uint32_t i = address - RAM_SEEN;
    return static_cast<uint16_t>(ram[i] << 8 | ram[i + 1]);
  }
  uint32_t lword(uint32_t address) const { return uint32_t(word(address)) << 16 | word(address + 2); }
  std::array<uint8_t, 6> bytes6(uint32_t address) const {
    std::array<uint8_t, 6> b;
    std::memcpy(b.data(), &ram[address - RAM_SEEN], 6);
    return b;
  }
};

std::vector<uint8_t> assemble_cart(const std::string& name, std::string& error) {
  const m68ktools::Program p = m68ktools::assemble_source("drivers/neogeo/" + name);
  error = p.error;
  if (p.image.empty()) return {};
  std::vector<uint8_t> image = p.image;
  image.resize((image.size() + 0xff) & ~size_t(0xff), 0xff);
  return neo_swap_words(image);
}

// A set of one program file, the stand-in system, sound and fix ROMs and
// empty sprite and sample regions, on one of the machine rows, with the
// eight input ports at fixed values.
class NeoRun {
 public:
  NeoRun(const MachineDesc* machine, const std::vector<uint8_t>& program, bool standard_bios, uint16_t port5)
      : game_("neotest", "Neo-Geo test cartridge") {
    const std::vector<uint8_t>& bios = neo_test_bios(standard_bios);
    const std::vector<uint8_t>& sound = neo_test_sound_bios();
    const std::vector<uint8_t>& fix = neo_test_board_fix();
    ws_.dir.write("ROMS/neotest/p1.bin", program);
    ws_.dir.write("ROMS/neotest/bios.bin", bios);
    ws_.dir.write("ROMS/neotest/sm1.bin", sound);
    ws_.dir.write("ROMS/neotest/sfix.bin", fix);
    for (const char* d : {"NVRAM", "CFG", "MEMCARD"}) ws_.dir.mkdir(d);
    roms_ = {
        ROM_REGION(0x100000, REGION_CPU1),
        ROM_LOAD16_WORD_SWAP("p1.bin", 0, program.size(), romtest::crc_of(program)),
        ROM_REGION(0x40000, REGION_GFX1),
        ROM_LOAD("sfix.bin", 0x20000, fix.size(), romtest::crc_of(fix)),
        ROM_REGION(0x20000, REGION_USER1, REGIONFLAG_16BIT | REGIONFLAG_BIGENDIAN),
        ROM_LOAD16_WORD_SWAP("bios.bin", 0, bios.size(), romtest::crc_of(bios)),
        ROM_REGION(0x40000, REGION_CPU2),
        ROM_LOAD("sm1.bin", 0, sound.size(), romtest::crc_of(sound)),
        ROM_REGION(0x10000, REGION_SOUND1, REGIONFLAG_SOUNDONLY),
        ROM_REGION(0x1000, REGION_GFX2),
        ROM_LIST_END(),
    };
    // Port 4 at 0: its bits 6 and 7 reach the 68000 as the calendar's bits.
    for (int n = 0; n < 8; ++n) {
      const uint16_t value = n == 5 ? port5 : n == 4 ? 0x00 : 0xff;
      ports_.push_back({0, 0, PORT_START, nullptr});
      ports_.push_back({0xff, value, IPT_UNKNOWN, IP_NAME_DEFAULT});
    }
    ports_.push_back({0, 0, IPT_END, nullptr});
    game_.machine = *machine;
    game_.game.source_file = "src/drivers/neogeo";
    game_.game.rom = roms_.data();
    game_.game.input_ports = ports_.data();
    game_.game.driver_init = neo_driver_init;
    g_now = new_years_eve();
    neo_calendar_local_time = fake_time;
  }
  ~NeoRun() { neo_calendar_local_time = neo_calendar_system_time; }

  // Runs the set on the host, calling at_frame(n) after frame n is shown
  // (n from 0), and keeps what each frame left: game_session_run's result.
  int run(HeadlessHost& host, const std::function<void(int)>& at_frame = nullptr) {
    GameListScope list{&game_.game};
    frames_.clear();
    host.on_frame([&] {
      FrameSeen f;
      if (neo_work_ram != nullptr)
        for (uint32_t i = 0; i < RAM_SEEN_SIZE; ++i) f.ram[i] = neo_work_ram[(RAM_SEEN - 0x100000 + i) ^ 1];
      f.alt_bios = neo_alt_bios;
      f.sound_reply = neo_sound_reply;
      f.pc = cpunum_get_pc_byte(0);
      f.raster_mode = neo_raster_mode;
      f.message = ui_message_text;
      if (const HostBitmap* b = host.last_bitmap(); b != nullptr) {
        for (int y = 16; y <= 239; ++y) f.column.push_back(bitmap_pixel(b, 160, y));
        for (int y = 80; y < 88; ++y)
          for (int x = 80; x < 88; ++x) f.cell.push_back(bitmap_pixel(b, x, y));
        f.beside = bitmap_pixel(b, 90, 82);
      }
      if (Machine->pens != nullptr) {
        for (int p = 0; p < 16; ++p) f.pens[p] = Machine->pens[16 + p];
        f.backdrop_pen = Machine->pens[4095];
      }
      frames_.push_back(f);
      if (at_frame) at_frame(static_cast<int>(frames_.size()) - 1);
    });
    run_options = RunOptions{};
    run_options.samplerate = 22050;
    testing::internal::CaptureStdout();
    const int result = game_session_run(0);
    output_ = testing::internal::GetCapturedStdout();
    run_options = RunOptions{};
    host.on_frame(nullptr);
    return result;
  }

  const std::vector<FrameSeen>& frames() const { return frames_; }
  const std::string& output() const { return output_; }

 private:
  romtest::Workspace ws_;
  SyntheticGame game_;
  std::vector<RomModule> roms_;
  std::vector<InputPortDef> ports_;
  std::vector<FrameSeen> frames_;
  std::string output_;
};

class NeoRunTest : public testing::Test {
 protected:
  void SetUp() override {
    if (neo_test_bios().empty() || neo_test_sound_bios().empty()) GTEST_SKIP() << neo_test_rom_error();
    std::string error;
    cart_ = assemble_cart("neogeo_cart", error);
    if (cart_.empty()) GTEST_SKIP() << error;
    neo_raster_mode = 1;
    neo_memcard = NeoMemcardState{};
  }
  void TearDown() override { neo_raster_mode = 1; }

  std::vector<uint8_t> cart_;
};

TEST_F(NeoRunTest, ResetPathStoresTerritoryAndCalendar) {
  const struct {
    uint16_t port5;
    bool standard_bios;
    uint16_t territory;  // the word the 68000 reads at 0xc00400
  } cases[] = {
      {0, true, 0x0000}, {1, true, 0x0001}, {2, false, 0x0002}, {3, true, 0x0003},
      {4, true, 0x8000}, {5, false, 0x8001}, {6, true, 0x8002}, {0xff, true, 0x8003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "port 5 = " << c.port5);
    HeadlessHost host;
    host.quit_after_frames(2);
    NeoRun run(&neo_machine_standard, cart_, c.standard_bios, c.port5);
    ASSERT_EQ(run.run(host), 0) << run.output();
    ASSERT_EQ(run.frames().size(), 2u);
    const FrameSeen& f = run.frames().back();
    EXPECT_EQ(f.lword(NEO_TEST_RAM_RESET), NEO_TEST_MARK_RESET);
    EXPECT_EQ(f.word(NEO_TEST_RAM_TERRITORY), c.territory);
    EXPECT_EQ(f.alt_bios, c.standard_bios ? 0 : 1);
    // Seconds, minutes, hours, day, weekday | month << 4, year.
    EXPECT_EQ(f.bytes6(NEO_TEST_RAM_CALENDAR), (std::array<uint8_t, 6>{0x59, 0x59, 0x23, 0x31, 0xc5, 0x99}));
  }
}

TEST_F(NeoRunTest, VblankSoundHandshakeZ80WindowAndTimer) {
  HeadlessHost host;
  constexpr int kFrames = 70;
  host.quit_after_frames(kFrames);
  NeoRun run(&neo_machine_standard, cart_, true, 0);
  ASSERT_EQ(run.run(host), 0) << run.output();
  const std::vector<FrameSeen>& f = run.frames();
  ASSERT_EQ(f.size(), size_t(kFrames));

  // IRQ1 once a frame: an unacknowledged level would be taken again at once.
  for (int n = 1; n < kFrames; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(f[n].word(RAM_FRAMES), f[n - 1].word(RAM_FRAMES) + 1);
  }
  EXPECT_GE(f.back().word(RAM_FRAMES), kFrames - 2);

  // The first command reads the marker that the Z80 found in its window.
  EXPECT_EQ(f.back().word(RAM_MARKER_ANSWER) >> 8, 0x80 | NEO_TEST_SOUND_MARKER);
  // Every command polled to its own answer: the NMI handler counts them.
  const FrameSeen& last = f.back();
  ASSERT_GT(last.word(RAM_SENT), 2 * (kFrames - 3));
  EXPECT_EQ(last.word(RAM_ANSWERS_ANSWER) >> 8, 0x80 | ((last.word(RAM_SENT) + 1) & 0x7f));
  EXPECT_EQ(last.sound_reply, last.word(RAM_ANSWERS_ANSWER) >> 8);
  // Read right after command 2, before the Z80 took it: the answer to
  // command 1, bit 15 cleared while the command is pending.
  EXPECT_EQ(last.word(RAM_WAITING) >> 8, (last.word(RAM_TIMER_ANSWER) >> 8) & 0x7f);

  // Timer A runs at 16.67 ms: one Z80 interrupt a frame.
  const int t10 = (f[10].word(RAM_TIMER_ANSWER) >> 8) & 0x7f;
  const int t60 = (f[60].word(RAM_TIMER_ANSWER) >> 8) & 0x7f;
  EXPECT_GE(t10, 5);
  EXPECT_NEAR(t60 - t10, 50, 2);

  // The calendar ticks at vblank: 60 frames on, new year's day of year 00,
  // a Saturday.
  EXPECT_EQ(f[5].bytes6(RAM_CART_CALENDAR), (std::array<uint8_t, 6>{0x59, 0x59, 0x23, 0x31, 0xc5, 0x99}));
  EXPECT_EQ(last.bytes6(RAM_CART_CALENDAR), (std::array<uint8_t, 6>{0x00, 0x00, 0x00, 0x01, 0x16, 0x00}));
}

TEST_F(NeoRunTest, ResetsClearWorkRamAndTheManagerRequestEntersTheCardManager) {
  HeadlessHost host;
  host.quit_after_frames(0);
  NeoRun run(&neo_machine_standard, cart_, true, 0);
  uint8_t reply_before = 0;
  const int result = run.run(host, [&](int n) {
    if (n == 9 || n == 19) {
      reply_before = neo_sound_reply;
      if (n == 19) neo_memcard.manager_request = 1;
      machine_request_reset();
    }
    if (n == 29) osd_quit_requested = 1;
  });
  ASSERT_EQ(result, 0) << run.output();
  const std::vector<FrameSeen>& f = run.frames();
  ASSERT_EQ(f.size(), 30u);
  // A plain reset: work RAM cleared, the reset path runs again.
  EXPECT_GE(f[9].word(RAM_FRAMES), 8);
  EXPECT_LE(f[11].word(RAM_FRAMES), 2);
  EXPECT_EQ(f[11].lword(NEO_TEST_RAM_RESET), NEO_TEST_MARK_RESET);
  EXPECT_EQ(f[11].lword(NEO_TEST_RAM_CARD), 0u);
  // With the manager request the 68000 starts in the card manager, with
  // interrupts masked as after any reset; the last reply stays.
  for (int n = 21; n < 30; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(f[n].lword(NEO_TEST_RAM_CARD), NEO_TEST_MARK_CARD);
    EXPECT_EQ(f[n].lword(NEO_TEST_RAM_RESET), 0u);
    EXPECT_EQ(f[n].word(RAM_FRAMES), 0);
    EXPECT_GE(f[n].pc, NEO_BIOS_CARD_MANAGER);
    EXPECT_LT(f[n].pc, NEO_BIOS_CARD_MANAGER + 0x10);
    EXPECT_EQ(f[n].sound_reply, reply_before);
  }
  EXPECT_EQ(neo_memcard.manager_request, 0);
}

TEST_F(NeoRunTest, BoardFixTileShowsItsPens) {
  HeadlessHost host;
  host.quit_after_frames(3);
  NeoRun run(&neo_machine_standard, cart_, true, 0);
  ASSERT_EQ(run.run(host), 0) << run.output();
  const FrameSeen& f = run.frames().back();
  const NeoFixTile tile = neo_test_board_fix_tile(0x123);
  ASSERT_EQ(f.cell.size(), 64u);
  for (int i = 0; i < 64; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(tile[i], 0);
    EXPECT_EQ(f.cell[i], f.pens[tile[i]]);
  }
  EXPECT_NE(f.pens[1], f.pens[2]);
  // Tile 0 is blank: the cell beside shows the backdrop.
  EXPECT_EQ(f.beside, f.backdrop_pen);
  EXPECT_NE(f.backdrop_pen, f.pens[1]);
}

// Raster row: the IRQ2 handler changes the backdrop at raster lines 100 and
// 200 (screen lines 78 and 178, the position reloaded after each IRQ2).  F1
// through the input layer cycles the raster mode; in mode 0 the whole screen
// is drawn at vblank in the last colour.
TEST_F(NeoRunTest, RasterBandsSplitAtTheIrq2LinesAndF1CyclesTheMode) {
  ASSERT_EQ(int(KEYCODE_F1), 46);
  std::string error;
  const std::vector<uint8_t> cart = assemble_cart("neogeo_cart_raster", error);
  ASSERT_FALSE(cart.empty()) << error;
  HeadlessHost host;
  FakeInputLibrary lib;
  // Frame n's keys are held while frame n runs; F1 on frames 6, 10 and 14.
  std::vector<std::vector<int>> keys(20);
  for (int n : {6, 10, 14}) keys[n] = {KEY_F1};
  KeyScript script(lib, host, keys);
  NeoRun run(&neo_machine_raster, cart, true, 0);
  ASSERT_EQ(run.run(host, [&](int) { script.advance(); }), 0) << run.output();
  const std::vector<FrameSeen>& f = run.frames();
  ASSERT_GE(f.size(), 18u);

  const struct {
    int frame;
    int mode;
    const char* message;
  } modes[] = {{5, 1, ""}, {6, 2, "raster effects enabled"}, {10, 0, "raster effects disabled"},
               {14, 1, "raster effects enabled"}, {17, 1, nullptr}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.frame);
    EXPECT_EQ(f[m.frame].raster_mode, m.mode);
    if (m.message != nullptr) {
      EXPECT_EQ(f[m.frame].message, m.message);
    }
  }

  // Mode 1: three bands, split after screen lines 78 and 178.
  const std::vector<uint32_t>& on = f[5].column;
  ASSERT_EQ(on.size(), 224u);
  const uint32_t red = on[0], blue = on[79 - 16], green = on[179 - 16];
  EXPECT_NE(red, blue);
  EXPECT_NE(blue, green);
  EXPECT_NE(red, green);
  for (int y = 16; y <= 239; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(on[y - 16], y <= 78 ? red : y <= 178 ? blue : green);
  }
  // Mode 0: one band, the last colour.
  for (uint32_t p : f[12].column) ASSERT_EQ(p, green);
  // Back in mode 1.
  EXPECT_EQ(f[17].column, on);
}

}  // namespace
