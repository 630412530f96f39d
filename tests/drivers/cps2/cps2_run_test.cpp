// Headless runs of a test record on the CPS2 machine description: the
// program ROM files come from the image builder, the opcode image from the
// game init, and a 68000 program reports what it fetched and read; the
// EEPROM keeps a word across two runs and a saved state carries the picture.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config.h"
#include "cpu/m68000/m68k_tools.h"
#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/cps1/cps_video.h"
#include "drivers/cps2/cps2.h"
#include "machine.h"
#include "osdepend.h"
#include "romload.h"
#include "support/cps2_image.h"
#include "support/headless_host.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"
#include "support/z80asm.h"

namespace {

constexpr const char* kName = "cps2run";
constexpr uint32_t kResults = 0xff8000;
constexpr uint32_t kImage = 0x400000;
constexpr uint16_t kNewWord = 0xc35a;  // the word the program writes to EEPROM address 5

struct Programs {
  m68ktools::Program m68k;
  vorn_test::Cps2Images images;
  vorn_test::Cps2ProgramFiles files;
  std::vector<uint8_t> z80;
  std::string error;
};

const Programs& programs() {
  static const Programs p = [] {
    Programs p;
    p.m68k = m68ktools::assemble_source("drivers/cps2/opcode_program");
    if (p.m68k.image.size() != kImage) {
      p.error = "68000 program: " + p.m68k.error;
      return p;
    }
    p.images = vorn_test::cps2_split_images(p.m68k.image);
    p.files = vorn_test::cps2_program_files(p.images.program, p.images.data);
    vorn_test::TempDir dir;
    std::string log;
    if (!vorn_test::have_z80asm() ||
        !vorn_test::z80asm_assemble(std::string(VORN_TEST_SRCDIR) + "/drivers/cps2/count_program.asm", dir.path(),
                                    p.z80, log))
      p.error = "Z80 program: " + log;
    return p;
  }();
  return p;
}

uint16_t word_of(const std::vector<uint8_t>& image, uint32_t at) { return uint16_t(image[at] << 8 | image[at + 1]); }
uint32_t long_of(const std::vector<uint8_t>& image, uint32_t at) {
  return uint32_t(word_of(image, at)) << 16 | word_of(image, at + 2);
}

// What a frame showed and what the machine held after it.  The Z80 count
// the 68000 copied is kept apart: a state does not carry the phase of the
// Z80's timed interrupt, which a loaded run may see one count off.
struct Snapshot {
  std::vector<uint16_t> pixels;
  std::vector<uint16_t> bank0, bank1;
  int bank = -1, latched = -1;
  std::vector<uint8_t> results;  // 0xff8000-0xff8027
  int z80_seen = 0;              // 0xff8028
  bool operator==(const Snapshot& o) const {
    return pixels == o.pixels && bank0 == o.bank0 && bank1 == o.bank1 && bank == o.bank && latched == o.latched &&
           results == o.results;
  }
};

std::vector<uint8_t> read_68k(uint32_t at, uint32_t n) {
  std::vector<uint8_t> out(n);
  for (uint32_t i = 0; i < n; i++) out[i] = uint8_t(cpunum_read_byte(0, at + i));
  return out;
}

// A run of the record on the CPS2 description in one workspace (its NVRAM
// and state files stay between runs).
class Cps2Run {
 public:
  Cps2Run() {
    const Programs& p = programs();
    for (size_t i = 0; i < p.files.cpu1.size(); i++) {
      names_.push_back("d" + std::to_string(i) + ".bin");
      names_.push_back("x" + std::to_string(i) + ".bin");
      ws_.dir.write(std::string("ROMS/") + kName + "/" + names_[2 * i], p.files.cpu1[i]);
      ws_.dir.write(std::string("ROMS/") + kName + "/" + names_[2 * i + 1], p.files.user1[i]);
    }
    ws_.dir.write(std::string("ROMS/") + kName + "/z80.bin", p.z80);
    gfx_ = romtest::pattern(0x200000, 44);
    ws_.dir.write(std::string("ROMS/") + kName + "/gfx.bin", gfx_);
    ws_.dir.mkdir("NVRAM");
    ws_.dir.mkdir("STA");

    roms_.push_back(ROM_REGION(kImage, REGION_CPU1));
    for (size_t i = 0; i < p.files.cpu1.size(); i++)
      roms_.push_back(ROM_LOAD16_WORD_SWAP(names_[2 * i].c_str(), uint32_t(i * vorn_test::CPS2_PROGRAM_FILE_BYTES),
                                           vorn_test::CPS2_PROGRAM_FILE_BYTES, romtest::crc_of(p.files.cpu1[i])));
    roms_.push_back(ROM_REGION(kImage, REGION_USER1, 0x5));
    for (size_t i = 0; i < p.files.user1.size(); i++)
      roms_.push_back(ROM_LOAD16_WORD_SWAP(names_[2 * i + 1].c_str(),
                                           uint32_t(i * vorn_test::CPS2_PROGRAM_FILE_BYTES),
                                           vorn_test::CPS2_PROGRAM_FILE_BYTES, romtest::crc_of(p.files.user1[i])));
    roms_.push_back(ROM_REGION(0x200000, REGION_GFX1));
    roms_.push_back(ROM_LOAD("gfx.bin", 0, gfx_.size(), romtest::crc_of(gfx_)));
    roms_.push_back(ROM_REGION(0x50000, REGION_CPU2));
    roms_.push_back(ROM_LOAD("z80.bin", 0, p.z80.size(), romtest::crc_of(p.z80)));
    roms_.push_back(ROM_REGION(0x400000, REGION_SOUND1));
    roms_.push_back(ROM_LIST_END());

    game_.source_file = "src/drivers/cps2/cps2.cpp";
    game_.parent = &empty_game_record;
    game_.name = kName;
    game_.description = "CPS2 opcode image";
    game_.year = "1993";
    game_.manufacturer = "Test";
    game_.machine = &machine_driver_cps2;
    game_.driver_init = cps2_driver_init;
    game_.rom = roms_.data();
  }

  // Runs `frames` frames; the hook sees each frame's number (from 1) with
  // the machine still running.
  void run(int frames, const std::function<void(int)>& hook) {
    vorn_test::GameListScope list({&game_});
    const DirectorySettings saved_dirs = directory_settings;
    directory_settings.nvram_dir = "NVRAM";
    directory_settings.sta_dir = "STA";
    vorn_test::HeadlessHost host;
    host.use_machine_rate();
    host.quit_after_frames(frames);
    int frame = 0;
    host.on_frame([&] {
      ++frame;
      Snapshot s;
      s.pixels = host.last_pixels16();
      s.bank0.assign(cps_objram1, cps_objram1 + CPS_OBJRAM_BYTES / 2);
      s.bank1.assign(cps_objram2, cps_objram2 + CPS_OBJRAM_BYTES / 2);
      s.bank = cps2_objram_bank;
      s.latched = cps2_objram_bank_latched;
      s.results = read_68k(kResults, 0x28);
      s.z80_seen = cpunum_read_byte(0, kResults + 0x28) << 8 | cpunum_read_byte(0, kResults + 0x29);
      shown.push_back(std::move(s));
      z80_count.push_back(cpunum_read_byte(1, 0xc000) | cpunum_read_byte(1, 0xc001) << 8);
      if (hook) hook(frame);
    });
    shown.clear();
    z80_count.clear();
    run_options = RunOptions{};
    run_options.samplerate = 22050;
    testing::internal::CaptureStdout();
    result = game_session_run(0);
    output = testing::internal::GetCapturedStdout();
    run_options = RunOptions{};
    directory_settings = saved_dirs;
  }

  std::string path(const std::string& rel) const { return ws_.dir / rel; }

  int result = -1;
  std::string output;
  std::vector<Snapshot> shown;
  std::vector<int> z80_count;

 private:
  romtest::Workspace ws_;
  std::vector<std::string> names_;
  romtest::Bytes gfx_;
  std::vector<RomModule> roms_;
  GameRecord game_{};
};

// The builder: whole 512 KB files, D as loaded, P XOR D beside it, the
// shorter image padded with zeros.
TEST(Cps2ImageBuilder, FilesOfBothImages) {
  const struct {
    size_t program, data, files;
  } cases[] = {{0, 0, 1}, {3, 0x80000, 1}, {0x80001, 10, 2}, {0x100000, 0x100000, 2}};
  for (const auto& c : cases) {
    const romtest::Bytes p = romtest::pattern(c.program, 1), d = romtest::pattern(c.data, 2);
    const vorn_test::Cps2ProgramFiles f = vorn_test::cps2_program_files(p, d);
    ASSERT_EQ(f.cpu1.size(), c.files) << c.program << " " << c.data;
    ASSERT_EQ(f.user1.size(), c.files);
    for (size_t k = 0; k < c.files; k++) {
      ASSERT_EQ(f.cpu1[k].size(), vorn_test::CPS2_PROGRAM_FILE_BYTES);
      ASSERT_EQ(f.user1[k].size(), vorn_test::CPS2_PROGRAM_FILE_BYTES);
      for (size_t i = 0; i < vorn_test::CPS2_PROGRAM_FILE_BYTES; i += 0x1001) {
        const size_t at = k * vorn_test::CPS2_PROGRAM_FILE_BYTES + i;
        const uint8_t pb = at < p.size() ? p[at] : 0, db = at < d.size() ? d[at] : 0;
        // Byte i of a file is byte i ^ 1 of its image.
        const size_t j = i ^ 1;
        EXPECT_EQ(f.cpu1[k][j], db) << at;
        EXPECT_EQ(f.user1[k][j], pb ^ db) << at;
      }
    }
  }
}

class Cps2RunTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!programs().error.empty()) GTEST_SKIP() << programs().error;
  }
};

// The word and long readers, the two kinds of data read and the byte reads
// at an even and an odd address, against the two images.
TEST_F(Cps2RunTest, OpcodesAndPcRelativeOperandsComeFromTheProgramImage) {
  const Programs& p = programs();
  const std::vector<uint8_t>& P = p.images.program;
  const std::vector<uint8_t>& D = p.images.data;
  const uint32_t tbl = p.m68k.symbols.at("tbl"), last = p.m68k.symbols.at("last");
  ASSERT_GE(tbl, vorn_test::CPS2_PROGRAM_FILE_BYTES) << "the table lies in the second file";
  ASSERT_EQ(last, kImage - 2);
  ASSERT_EQ(p.files.cpu1.size(), kImage / vorn_test::CPS2_PROGRAM_FILE_BYTES);
  // The images differ in every word the program reads or runs.
  for (uint32_t a = 0; a < kImage; a += 2) ASSERT_NE(word_of(P, a), word_of(D, a)) << std::hex << a;

  std::vector<uint8_t> r;
  Cps2Run run;
  run.run(3, [&](int frame) {
    if (frame == 3) r = read_68k(kResults, 0x20);
  });
  ASSERT_EQ(run.result, 0) << run.output;
  ASSERT_EQ(r.size(), 0x20u);
  struct Case {
    const char* what;
    uint32_t at, bytes, expected;
  } const cases[] = {
      {"code only P holds ran", 0x00, 4, 0x600dc0de},
      {"absolute read", 0x04, 2, word_of(D, tbl)},
      {"read through lea tbl(pc),a0", 0x06, 2, word_of(D, tbl)},
      {"move.w tbl(pc)", 0x08, 2, word_of(P, tbl)},
      {"move.l tbl(pc,d1.w)", 0x0a, 4, long_of(P, tbl + 4)},
      {"move.b at an even address", 0x0e, 1, uint32_t(P[tbl])},
      {"move.b at an odd address", 0x0f, 1, uint32_t(P[tbl + 1])},
      {"move.l at the last word: then the map (0x400000)", 0x14, 4, uint32_t(word_of(P, last)) << 16 | 0x1357},
      {"move.w at the last word", 0x18, 2, word_of(P, last)},
  };
  for (const Case& c : cases) {
    uint32_t got = 0;
    for (uint32_t i = 0; i < c.bytes; i++) got = got << 8 | r[c.at + i];
    EXPECT_EQ(got, c.expected) << c.what << std::hex << " got 0x" << got << " expected 0x" << c.expected;
  }
  EXPECT_EQ(word_of(P, tbl), 0x1234) << "P holds the assembled table";
  EXPECT_NE(word_of(D, tbl), 0x1234);
}

TEST_F(Cps2RunTest, LevelTwoOnceAFrameAndTheZ80s250AnEmulatedSecond) {
  constexpr int kFrames = 120;
  Cps2Run run;
  run.run(kFrames, nullptr);
  ASSERT_EQ(run.result, 0) << run.output;
  ASSERT_EQ(run.shown.size(), size_t(kFrames));
  auto level = [&](int frame, uint32_t at) {
    const std::vector<uint8_t>& r = run.shown[size_t(frame)].results;
    return uint32_t(r[at] << 24 | r[at + 1] << 16 | r[at + 2] << 8 | r[at + 3]);
  };
  for (int f = 1; f < kFrames; f++) {
    EXPECT_EQ(level(f, 0x20) - level(f - 1, 0x20), 1u) << "frame " << f;
    EXPECT_EQ(level(f, 0x24), 0u) << "no level-4 interrupt, frame " << f;
  }
  const double seconds = kFrames / double(machine_driver_cps2.fps);
  EXPECT_NEAR(run.z80_count.back(), 250 * seconds, 1.5) << "over " << seconds << " s";
  // At each level-2 interrupt the 68000 read the count through 0x618000:
  // at most what the Z80 had at the end of that frame, at least its count
  // a frame before.
  for (int f = 1; f < kFrames; f++) {
    const int seen = run.shown[size_t(f)].z80_seen;
    EXPECT_LE(seen, run.z80_count[size_t(f)]) << "frame " << f;
    EXPECT_GE(seen, run.z80_count[size_t(f - 1)]) << "frame " << f;
  }
  EXPECT_GT(run.z80_count.back(), 0);
}

// The program reads EEPROM word 5 bit by bit, then clocks in a new one.
TEST_F(Cps2RunTest, EepromWordKeptInTheNvFileAndReadBackByTheNextRun) {
  Cps2Run run;
  auto eeprom_results = [&] {
    const std::vector<uint8_t>& r = run.shown.back().results;
    return std::pair<int, int>{r[0x10] << 8 | r[0x11], r[0x12] << 8 | r[0x13]};
  };
  run.run(2, nullptr);
  ASSERT_EQ(run.result, 0) << run.output;
  EXPECT_EQ(eeprom_results(), std::make_pair(0xffff, 0x5a5a)) << "no file: an erased EEPROM";
  const romtest::Bytes nv = romtest::read_file(run.path(std::string("NVRAM/") + kName + ".nv"));
  ASSERT_EQ(nv.size(), 128u);
  for (size_t i = 0; i < nv.size(); i++) {
    const int expected = i == 10 ? kNewWord >> 8 : i == 11 ? kNewWord & 0xff : 0xff;
    EXPECT_EQ(nv[i], expected) << i;
  }
  run.run(2, nullptr);
  ASSERT_EQ(run.result, 0) << run.output;
  EXPECT_EQ(eeprom_results(), std::make_pair(int(kNewWord), 0x5a5a));
}

// Sprites in both object-RAM banks, bank 1 current, moving every frame: a
// fresh machine that loads the state saved at frame 3 shows and holds what
// the saved run did from then on.
TEST_F(Cps2RunTest, StateLoadedIntoAFreshMachineGoesOnAsTheSavedRun) {
  Cps2Run run;
  run.run(8, [](int frame) {
    if (frame == 3) machine_request_state(STATE_REQUEST_SAVE, '1');
  });
  ASSERT_EQ(run.result, 0) << run.output;
  const std::vector<Snapshot> saved_run = run.shown;
  ASSERT_EQ(saved_run.size(), 8u);
  ASSERT_TRUE(romtest::file_exists(run.path(std::string("STA/") + kName + "-1.sta")));
  const Snapshot& s = saved_run[3];
  EXPECT_EQ(s.bank, 1);
  EXPECT_EQ(s.latched, 1);
  EXPECT_EQ(s.bank1[0], 100 + 4) << "bank 1 holds the sprite written at 0x700000";
  EXPECT_EQ(s.bank0[0], 200) << "bank 0 the one written at 0x708000";
  EXPECT_NE(saved_run[3].pixels, saved_run[4].pixels) << "the picture moves";
  EXPECT_NE(saved_run[3].bank0, saved_run[4].bank0);

  run.run(6, [](int frame) {
    if (frame == 1) machine_request_state(STATE_REQUEST_LOAD, '1');
  });
  ASSERT_EQ(run.result, 0) << run.output;
  ASSERT_EQ(run.shown.size(), 6u);
  for (size_t i = 1; i < run.shown.size(); i++)
    EXPECT_TRUE(run.shown[i] == saved_run[i + 2]) << "frame " << i + 1 << " of the loaded run";
}

}  // namespace
