// The high-score keeper: "hiscore.dat" blocks read on a machine of two CPUs,
// and whole runs of a synthetic game that sets up its table after a few
// frames, with the ".hi" file in a temporary hi directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "state.h"
#include "support/fake_cpu.h"
#include "support/file_size_limit.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "ui/hiscore.h"

using namespace vorn_test;

namespace {

// CPU 0 a Z80 (16 address bits), CPU 1 a 68000 (24), both on the fake core.
class HiscoreDatabase : public testing::Test {
 protected:
  void SetUp() override {
    // The table row has to be replaced before CPU 1 is set up, so that it gets the fake core.
    saved_68000_ = cpuintrf_replace_row(CPU_68000, FakeCpu::row(CPU_68000));
    ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
    ASSERT_EQ(cpunum_setup(1, CPU_68000), 0);
  }
  void TearDown() override {
    // Runs SetUp backwards: the high scores are closed while the CPUs still exist, and the real
    // 68000 row comes back only after CPU 1 has been shut down.
    hiscore_close();
    cpunum_shutdown(1);
    cpunum_shutdown(0);
    cpu_count = 0;
    state_save_registry_clear();
    cpuintrf_replace_row(CPU_68000, saved_68000_);
  }

  std::vector<HiscoreRange> ranges_of(const std::string& database, const char* game) {
    // There is no close between two calls, so an opening has to replace whatever ranges the one
    // before it left.
    dir.write("hiscore.dat", database);
    hiscore_open(game);
    return hiscore_ranges();
  }

  TempDir dir;
  FakeCpu fake{CPU_Z80};
  CpuInterface saved_68000_;
};

using Ranges = std::vector<HiscoreRange>;

TEST_F(HiscoreDatabase, Blocks) {
  // The tail looks like a range. A reader that broke the line up before its end could take that
  // tail as a line of its own and add a range at 0x40.
  const std::string long_comment = "; " + std::string(45, '-') + "0:40:2:7:8 xy";  // 60 characters
  const struct Case {
    const char* name;
    std::string database;
    const char* game;
    // A range reads CPU, address, length, then the values expected in its first and last byte, the
    // numbers in hex.
    Ranges ranges;
  } cases[] = {
      {"a name that begins another name", "synthj:\n0:100:2:11:22\n\nsynth:\n0:200:4:33:44\n", "synth",
       {{0, 0x200, 4, 0x33, 0x44}}},
      {"the longer name has its own block", "synthj:\n0:100:2:11:22\n\nsynth:\n0:200:4:33:44\n", "synthj",
       {{0, 0x100, 2, 0x11, 0x22}}},
      {"only the longer name", "synthj:\n0:100:2:11:22\n", "synth", {}},
      {"a second name line is passed over", "synth:\nsynthj:\n0:10:2:aa:bb\n", "synth", {{0, 0x10, 2, 0xaa, 0xbb}}},
      {"names compare with case", "SYNTH:\n0:10:2:aa:bb\n", "synth", {}},
      {"lower-case hex", "synth:\n1:ff80a0:1c:5a:0f\n", "synth", {{1, 0xff80a0, 0x1c, 0x5a, 0x0f}}},
      {"upper-case hex", "synth:\n1:FF80A0:1C:5A:0F\n", "synth", {{1, 0xff80a0, 0x1c, 0x5a, 0x0f}}},
      {"any character separates", "synth:\n1:ff8000 10-01/02\n", "synth", {{1, 0xff8000, 0x10, 1, 2}}},
      {"fields missing at the end count 0", "synth:\n1:ff8000:10\n0:20:3:ab", "synth",
       {{1, 0xff8000, 0x10, 0, 0}, {0, 0x20, 3, 0xab, 0}}},
      {"a line before the first range is skipped, the next after a range ends",
       "synth:\n; table at the top\n0:10:2:1:2\n0:20:2:3:4\n\n0:30:2:5:6\n", "synth",
       {{0, 0x10, 2, 1, 2}, {0, 0x20, 2, 3, 4}}},
      {"CR LF reads as LF", "synth:\r\nsynthj:\r\n0:10:2:1:2\r\n0:20:2:3:4\r\n\r\n0:30:2:5:6\r\n", "synth",
       {{0, 0x10, 2, 1, 2}, {0, 0x20, 2, 3, 4}}},
      {"a 60-character line is one line", "synth:\n" + long_comment + "\n0:10:2:1:2\n", "synth",
       {{0, 0x10, 2, 1, 2}}},
      {"the last byte at the end of the address space", "synth:\n0:fffe:2:1:2\n1:ffffff:1:3:3\n", "synth",
       {{0, 0xfffe, 2, 1, 2}, {1, 0xffffff, 1, 3, 3}}},
      {"no block for the game", "other:\n0:10:2:1:2\n", "synth", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ranges_of(c.database, c.game), c.ranges);
  }
}

TEST_F(HiscoreDatabase, BadRangesDropTheBlock) {
  const struct Case {
    const char* line;
    const char* reason;
  } cases[] = {
      {"2:100:2:1:2", "no such CPU"},
      {"0:100:0:1:2", "length 0"},
      {"0:ffff:2:1:2", "ends beyond the CPU's address space"},
      {"1:fffff0:20:1:2", "ends beyond the CPU's address space"},
      {"0:1:ffffffffff:1:2", "ends beyond the CPU's address space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LogCapture log;
    // The bad line stands between two good ones, so the empty result shows that the good ranges
    // are dropped too. It is the third line of the database, as the log text says. An end exactly
    // on the last address is allowed (fffe with length 2), while ffff with length 2 reaches
    // 0x10000. The length ffffffffff must not be cut to 32 bits: 1 + ffffffff would wrap to 0 and
    // seem to fit.
    EXPECT_EQ(ranges_of(std::string("synth:\n0:10:2:1:2\n") + c.line + "\n0:20:2:1:2\n", "synth"), Ranges{});
    EXPECT_EQ(log.count(std::string("hiscore.dat line 3 \"") + c.line + "\" for synth: " + c.reason +
                        "; no high scores for this game\n"),
              1)
        << log.text();
  }
}

TEST_F(HiscoreDatabase, MissingDatabaseGivesNoRanges) {
  // This first opening makes sure there is a range to lose; without it the empty result below
  // would prove little.
  EXPECT_EQ(ranges_of("synth:\n0:10:2:1:2\n", "synth").size(), 1u);
  std::filesystem::remove(dir.path() + "/hiscore.dat");
  hiscore_open("synth");
  EXPECT_TRUE(hiscore_ranges().empty());
}

// ---- whole runs

const MapEntry ram_read[] = {map_start(MAP_MEM_READ8), {0x0000, 0xffff, HANDLER_RAM}, MAP_END};
// The whole 64K is RAM, so any address a test picks keeps what is written to it.
const MemoryWriteEntry ram_write[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0xffff, HANDLER_RAM},
                                      WRITE_MAP_END};

// What the game keeps in RAM: its table, written at the end of frame 3 of
// every reset period, and what the test wants done at a given frame.
struct GameScript {
  std::vector<std::pair<uint32_t, std::string>> table;
  std::function<void(int frame)> at_frame;
  std::string seen;  // the table's bytes at the end of the last frame
};
// The frame-end hook is a plain function, so it reaches the running test's script through this
// pointer, which SetUp sets and TearDown clears.
GameScript* script;

// The order counts: the table is written first, then the test's own step runs, and the bytes are
// read back last, so that a change made by at_frame shows up in seen. The bytes come in the order
// of the table, whatever order hiscore.dat lists the ranges in.
void game_frame_end() {
  const int frame = cpu_frame_count();
  if (frame == 3)
    for (const auto& [address, bytes] : script->table)
      for (size_t i = 0; i < bytes.size(); ++i) cpunum_write_byte(0, address + uint32_t(i), uint8_t(bytes[i]));
  if (script->at_frame) script->at_frame(frame);
  script->seen.clear();
  for (const auto& [address, bytes] : script->table)
    for (size_t i = 0; i < bytes.size(); ++i) script->seen += char(cpunum_read_byte(0, address + uint32_t(i)));
}

class HiscoreRun : public testing::Test {
 protected:
  void SetUp() override {
    run_options = RunOptions{};
    saved_hi_dir_ = directory_settings.hi_dir;
    // A directory of its own under the temporary one. It does not exist until a save or write_hi
    // makes it.
    directory_settings.hi_dir = dir.path() + "/hi";
    game.machine.cpus[0].memory_read = ram_read;
    game.machine.cpus[0].memory_write = ram_write;
    game.machine.on_frame_end = game_frame_end;
    script = &game_script;
    game_script.table = {{0x100, "\x11\x22\x33\x44"}, {0x200, "\x55\x66"}};
    // Frames count from 0, so the table written at the end of frame 3 leaves two more frames in
    // which the saved scores can be restored over it.
    host.quit_after_frames(6);
  }
  void TearDown() override {
    run_options = RunOptions{};
    directory_settings.hi_dir = saved_hi_dir_;
    script = nullptr;
  }

  void run() {
    // Keeps what the session prints out of the test output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(game_session_run(0), 0);
    testing::internal::GetCapturedStdout();
  }
  std::string hi_path() const { return dir.path() + "/hi/synth.hi"; }
  bool hi_exists() const { return std::filesystem::exists(hi_path()); }
  std::string hi_file() const { return dir.read("hi/synth.hi"); }
  void write_hi(const std::string& bytes) const {
    std::filesystem::create_directories(dir.path() + "/hi");
    dir.write("hi/synth.hi", bytes);
  }

  TempDir dir;
  FakeCpu fake{CPU_Z80};
  HeadlessHost host;
  SyntheticGame game{"synth", "Synthetic Game"};
  // Takes the address of the game, so it has to be declared after it.
  GameListScope list{&game.game};
  GameScript game_script;
  std::string saved_hi_dir_;
  // The last two fields match the first and last byte of the game's table, 11 and 44, then 55 and
  // 66, which is how the keeper can tell that the table has been set up.
  const std::string block = "synth:\n0:100:4:11:44\n0:200:2:55:66\n";
};

TEST_F(HiscoreRun, NoBlockNoFile) {
  dir.write("hiscore.dat", "other:\n0:100:4:11:44\n");
  run();
  EXPECT_FALSE(hi_exists());
  EXPECT_EQ(game_script.seen, "\x11\x22\x33\x44\x55\x66");
}

TEST_F(HiscoreRun, RangesRestoredAndSavedInListOrder) {
  dir.write("hiscore.dat", block);
  run();
  EXPECT_EQ(hi_file(), "\x11\x22\x33\x44\x55\x66") << "the game's own table, first range first";

  write_hi("abcdef");
  run();
  EXPECT_EQ(game_script.seen, "abcdef") << "restored over the game's table";
  EXPECT_EQ(hi_file(), "abcdef");

  dir.write("hiscore.dat", "synth:\n0:200:2:55:66\n0:100:4:11:44\n");
  // With the ranges listed the other way round, the file's first two bytes go to 0x200 and the
  // other four to 0x100. Read back in table order that is "CDEF" and then "AB", while the file
  // itself stays in list order.
  write_hi("ABCDEF");
  run();
  EXPECT_EQ(game_script.seen, "CDEFAB");
  EXPECT_EQ(hi_file(), "ABCDEF");
}

TEST_F(HiscoreRun, ShortFileLeavesTheRestAsTheGameWroteIt) {
  dir.write("hiscore.dat", block);
  write_hi("xyz");
  run();
  // Three bytes fill the first three places of the first range. Its fourth byte and the whole
  // second range keep the game's values, and the save then writes all six.
  EXPECT_EQ(game_script.seen, "xyz\x44\x55\x66");
  EXPECT_EQ(hi_file(), "xyz\x44\x55\x66");
}

TEST_F(HiscoreRun, RunEndedBeforeTheTableLeavesTheOldFile) {
  dir.write("hiscore.dat", block);
  write_hi("abcdef");
  host.quit_after_frames(3);  // the table would appear at the end of frame 3
  // Checks that the run really ends before frame 3. Were the table written, the test would no
  // longer show that a run without one saves nothing.
  game_script.at_frame = [](int frame) { EXPECT_LT(frame, 3); };
  game_script.table = {{0x100, "\x11\x22\x33\x44"}, {0x200, "\x55\x66"}};
  run();
  EXPECT_EQ(hi_file(), "abcdef");
}

TEST_F(HiscoreRun, UserResetSavesAndStartsASecondPeriod) {
  dir.write("hiscore.dat", block);
  write_hi("abcdef");
  // Enough frames for both periods: the first is reset at its frame 5, and the second still has to
  // get past its own frame 3, where the game writes its table again.
  host.quit_after_frames(12);
  int period = 0;
  game_script.at_frame = [&](int frame) {
    if (frame == 0) ++period;
    // Address 0x201 is the last byte of the second range and so the last of the file. The write
    // comes a frame after the table appears, and it lasts only if the restore is done by then.
    if (period == 1 && frame == 4) cpunum_write_byte(0, 0x201, 'Z');  // a new score
    if (period == 1 && frame == 5) machine_request_reset();
  };
  run();
  EXPECT_EQ(period, 2);
  EXPECT_EQ(game_script.seen, "abcdeZ") << "the second period restored what the first one saved";
  EXPECT_EQ(hi_file(), "abcdeZ");
}

TEST_F(HiscoreRun, RecordingReadsAndWritesNoFile) {
  dir.write("hiscore.dat", block);
  write_hi("abcdef");
  run_options.record_file = osd_fopen("synth", nullptr, HOSTFILE_INPUTLOG, 1);
  ASSERT_NE(run_options.record_file, nullptr);
  game_script.at_frame = [](int frame) {
    // Changes the table during the run, so that a save made by mistake would differ from the old
    // file.
    if (frame == 4) cpunum_write_byte(0, 0x101, 'Q');
  };
  run();
  osd_file_close(run_options.record_file);
  // The Q is not a hex digit, so it ends the \x11 escape before it.
  EXPECT_EQ(game_script.seen, std::string("\x11Q\x33\x44\x55\x66")) << "nothing restored";
  EXPECT_EQ(hi_file(), "abcdef");
}

TEST_F(HiscoreRun, FailedSaveLeavesTheOldFileWhole) {
  const std::string big(4096, 'b');
  // All numbers are hex: 0x1000 bytes are 4096, the size of the big string, and 62 is the letter b
  // at both of its ends.
  dir.write("hiscore.dat", "synth:\n0:1000:1000:62:62\n");
  game_script.table = {{0x1000, big}};
  const std::string old(4096, 'o');
  write_hi(old);
  game_script.at_frame = [](int frame) {
    // Makes the scores differ from the restored ones, so that a save which got through would show
    // in the file.
    if (frame == 4) cpunum_write_byte(0, 0x1800, 'n');
  };
  // A file-size limit makes the save fail as a full disk would.
  LogCapture log;
  {
    // The limit lies below the 4096 bytes of the save, so the write breaks off part way. The inner
    // scope lifts it again before the files and the log are checked.
    FileSizeLimit limit(1000);
    run();
  }
  EXPECT_EQ(game_script.seen.substr(0, 4), "oooo") << "restored";
  // Compared inside EXPECT_TRUE, so that a failure does not print two strings of 4096 characters.
  EXPECT_TRUE(hi_file() == old) << "the old file is kept";
  EXPECT_TRUE(log.contains("synth.hi: high scores not saved\n"));
  // The one entry left is synth.hi itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/hi"), {}), 1) << "no temporary left";
}

}  // namespace
