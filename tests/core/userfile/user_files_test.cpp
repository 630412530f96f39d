// The player's own files around a whole run of a synthetic game: the NVRAM
// file (through the Neo-Geo's handler, which also keeps memory card 0), the
// memory card, the high-score file and the game's cfg.  A file that is there
// but cannot be read is left as it is and named; a save that fails says why,
// and says that the old file is kept only when there is one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/neogeo/neogeo_memcard.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "support/fake_cpu.h"
#include "support/file_size_limit.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"

using namespace vorn_test;

namespace {

const MapEntry ram_read[] = {map_start(MAP_MEM_READ8), {0x0000, 0xffff, HANDLER_RAM}, MAP_END};
const MemoryWriteEntry ram_write[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0xffff, HANDLER_RAM},
                                      WRITE_MAP_END};

// The high-score table: 0x600 bytes at 0x1000, first and last byte 0x5a.
constexpr uint32_t kTableAt = 0x1000;
constexpr uint32_t kTableLength = 0x600;
const char kHiscoreDat[] = "synth:\n0:1000:600:5a:5a\n";

alignas(2) std::array<uint8_t, NEO_SRAM_SIZE> sram;

// At the end of frame 3 the game sets its table up; every frame it changes
// its backup RAM and the card, so that each save has something new.
void game_frame_end() {
  const int frame = cpu_frame_count();
  if (frame == 3)
    for (uint32_t i = 0; i < kTableLength; ++i) cpunum_write_byte(0, kTableAt + i, 0x5a);
  sram[0] = static_cast<uint8_t>(frame + 1);
  neo_memcard.data[0] = static_cast<uint8_t>(frame + 1);
}

enum class Bad { fifo, directory, read_error };

struct BadKind {
  Bad kind;
  const char* name;
  const char* reason;
};
const BadKind kBadKinds[] = {
    {Bad::fifo, "FIFO", "not a regular file"},
    {Bad::directory, "directory", "Is a directory"},
    // A read of an unmapped address of the process's memory fails with EIO.
    {Bad::read_error, "read error", "Input/output error"},
};

void make_bad(const std::string& path, Bad kind) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  switch (kind) {
    case Bad::fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
    case Bad::directory: ASSERT_TRUE(std::filesystem::create_directory(path)); break;
    case Bad::read_error: ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0); break;
  }
}

bool still_bad(const std::string& path, Bad kind) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  switch (kind) {
    case Bad::fifo: return S_ISFIFO(st.st_mode);
    case Bad::directory: return S_ISDIR(st.st_mode);
    case Bad::read_error: return S_ISLNK(st.st_mode);
  }
  return false;
}

bool regular_file(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct UserFile {
  const char* path;   // below the working directory
  const char* shown;  // as the save messages name it
};
const UserFile kNvram{"NVRAM/synth.nv", "synth.nv"};
const UserFile kCard{"MEMCARD/MEMCARD.000", "MEMCARD.000"};
const UserFile kHiscore{"HI/synth.hi", "synth.hi"};
const UserFile kCfg{"CFG/synth.cfg", "synth.cfg"};

struct RunResult {
  int result = -1;
  std::string err;
  std::string log;
};

class UserFiles : public testing::Test {
 protected:
  void SetUp() override {
    run_options = RunOptions{};
    saved_dirs_ = directory_settings;
    directory_settings = DirectorySettings{};
    game_.machine.cpus[0].memory_read = ram_read;
    game_.machine.cpus[0].memory_write = ram_write;
    game_.machine.on_frame_end = game_frame_end;
    game_.machine.on_nvram = neo_nvram;
    neo_sram = sram.data();
    host_.quit_after_frames(6);
  }
  void TearDown() override {
    neo_sram = nullptr;
    directory_settings = saved_dirs_;
    run_options = RunOptions{};
  }

  // One run in the current directory, which holds the high-score database.
  RunResult run() {
    sram.fill(0);
    neo_memcard_init();
    std::ofstream("hiscore.dat") << kHiscoreDat;
    RunResult r;
    LogCapture log;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    r.result = game_session_run(0);
    r.err = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    r.log = log.text();
    return r;
  }

  FakeCpu fake_{CPU_Z80};
  HeadlessHost host_;
  SyntheticGame game_{"synth", "Synthetic Game"};
  GameListScope list_{&game_.game};
  DirectorySettings saved_dirs_;
};

TEST_F(UserFiles, GoodRunWritesEveryFileAndSaysNothing) {
  TempDir dir;
  RunResult r = run();
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.err, "");
  for (const UserFile& f : {kNvram, kCard, kHiscore, kCfg}) EXPECT_TRUE(regular_file(f.path)) << f.path;
  EXPECT_EQ(dir.read(kHiscore.path), std::string(kTableLength, '\x5a'));
  EXPECT_EQ(dir.read(kCard.path).size(), NEO_MEMCARD_SIZE);
}

// Each file in turn is a FIFO, a directory or a file whose read fails: it
// stays what it was, the run says so on standard error and in the log, and
// the other files are saved as usual.
TEST_F(UserFiles, FileThatCannotBeReadIsNamedAndNotReplaced) {
  for (const UserFile& f : {kNvram, kCard, kHiscore, kCfg}) {
    for (const BadKind& b : kBadKinds) {
      SCOPED_TRACE(std::string(f.path) + " as " + b.name);
      TempDir dir;
      make_bad(f.path, b.kind);
      RunResult r = run();
      EXPECT_EQ(r.result, 0);
      const std::string said = std::string(f.path) + ": " + b.reason + "; it is not replaced\n";
      EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
      EXPECT_NE(r.log.find(said), std::string::npos) << r.log;
      EXPECT_EQ(r.err.find("not saved"), std::string::npos) << r.err;
      EXPECT_TRUE(still_bad(f.path, b.kind));
      for (const UserFile& other : {kNvram, kCard, kHiscore, kCfg}) {
        if (other.path != f.path) {
          EXPECT_TRUE(regular_file(other.path)) << other.path;
        }
      }
    }
  }
}

// Saves that fail: the file would pass the size limit (as on a full disk),
// with and without an old file, or the file's directory is a file.
TEST_F(UserFiles, FailedSaveSaysWhyAndKeepsTheOldFile) {
  struct Case {
    const char* name;
    bool old_file;
    bool directory_is_a_file;
  } cases[] = {
      {"over the size limit, old file there", true, false},
      {"over the size limit, no old file", false, false},
      {"directory is a file", false, true},
  };
  for (const UserFile& f : {kNvram, kCard, kHiscore}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.path) + ": " + c.name);
      TempDir dir;
      const std::string folder = std::filesystem::path(f.path).parent_path().string();
      const std::string old(f.path == kCard.path ? NEO_MEMCARD_SIZE : f.path == kNvram.path ? NEO_NVRAM_FILE_SIZE
                                                                                            : kTableLength,
                            'o');
      if (c.old_file) {
        std::filesystem::create_directories(folder);
        dir.write(f.path, old);
      }
      if (c.directory_is_a_file) dir.write(folder, "a file where the folder belongs");
      RunResult r;
      if (c.directory_is_a_file) {
        r = run();
      } else {
        FileSizeLimit limit(1000);  // below every one of the three files
        r = run();
      }
      EXPECT_EQ(r.result, 0);
      const std::string said =
          std::string(f.shown) + " not saved: " +
          (c.directory_is_a_file ? folder + ": Not a directory\n"
                                 : std::string(f.path) + ": File too large" +
                                       (c.old_file ? "; the old file is kept\n" : "\n"));
      EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
      EXPECT_NE(r.log.find(said), std::string::npos) << r.log;
      if (c.old_file) {
        EXPECT_TRUE(dir.read(f.path) == old) << "the old file is as it was";
      } else {
        EXPECT_FALSE(std::filesystem::exists(f.path));
      }
      if (!c.directory_is_a_file) {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), c.old_file ? 1 : 0)
            << "no temporary file left";
      }
    }
  }
}

// Creating a card whose file is there keeps that file, whether it can be
// read or not; one that cannot be opened is named.
TEST_F(UserFiles, CardCreatedOverAnUnreadableFileIsRefused) {
  for (const BadKind& b : kBadKinds) {
    SCOPED_TRACE(b.name);
    TempDir dir;
    make_bad("MEMCARD/MEMCARD.007", b.kind);
    testing::internal::CaptureStderr();
    EXPECT_EQ(neo_memcard_create(7), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // The file whose read would fail opens: it is there, and nothing is read.
    const std::string said = std::string("MEMCARD/MEMCARD.007: ") + b.reason + "; it is not replaced\n";
    EXPECT_EQ(err, b.kind == Bad::read_error ? "" : said);
    EXPECT_TRUE(still_bad("MEMCARD/MEMCARD.007", b.kind));
  }
}

}  // namespace
