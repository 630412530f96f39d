// Game runs as separate processes over cfg files the user must not lose: a
// file the program cannot open stays as it is, a damaged one is kept beside
// as <name>.bad before a new one is written; each says so on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/frontend_process.h"
#include "support/temp_dir.h"

namespace {

class cfgfile_BadFile : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(dir_.path() + "/CFG"); }

  ProcessResult run(const std::string& prelude = "true") {
    std::vector<std::string> args = {"-c", prelude + "; exec \"$0\" \"$@\"", VORN_SYNTHETIC_BINARY,
                                     "synth", "-soundcard", "0"};
    ProcessResult r = run_process("/bin/sh", args, dir_.path(), 30);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return r;
  }
  std::string path(const std::string& name) { return dir_.path() + "/CFG/" + name; }

  vorn_test::TempDir dir_;
};

TEST_F(cfgfile_BadFile, DamagedFilesAreKeptAsideAndReplaced) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* magic;
  } cases[] = {
      {"synth.cfg", "not a cfg file at all", "VORNCFG\x08"},
      {"synth.cfg", std::string("VORNCFG\x08\x00\x00", 10), "VORNCFG\x08"},  // ends inside the count
      {"default.cfg", std::string("VORNDEF\x09", 8), "VORNDEF\x07"},        // unknown version
      {"default.cfg", std::string("VORNDEF\x07\x00\x00\x01", 11), "VORNDEF\x07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::filesystem::remove(path(c.name) + ".bad");
    dir_.write("CFG/" + std::string(c.name), c.bytes);
    ProcessResult r = run();
    EXPECT_NE(r.err.find("CFG/" + std::string(c.name) + ": damaged, kept as CFG/" + c.name + ".bad"), std::string::npos)
        << r.err;
    EXPECT_EQ(dir_.read("CFG/" + std::string(c.name) + ".bad"), c.bytes);
    EXPECT_EQ(dir_.read("CFG/" + std::string(c.name)).substr(0, 8), c.magic);
  }
}

// One byte of the head changed, in the count of entries or in an entry as
// the game built it: the file belongs to other input definitions.
TEST_F(cfgfile_BadFile, FileForOtherInputDefinitionsIsKeptAside) {
  const std::string one_switch = "export VORN_SYNTHETIC_DIP=1";
  run(one_switch);
  const std::string good = dir_.read("CFG/synth.cfg");
  ASSERT_GT(good.size(), 20u);
  struct Case {
    const char* name;
    size_t at;
  } cases[] = {
      {"count of entries", 11},
      {"mask of the first entry", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    bytes[c.at] = char(bytes[c.at] ^ 1);
    dir_.write("CFG/synth.cfg", bytes);
    ProcessResult r = run(one_switch);
    EXPECT_EQ(r.err,
              "CFG/synth.cfg: written for other input definitions, kept as CFG/synth.cfg.bad; a new one is "
              "written at the end of the run\n");
    EXPECT_EQ(dir_.read("CFG/synth.cfg.bad"), bytes);
    EXPECT_EQ(dir_.read("CFG/synth.cfg"), good) << "written anew from the game's definitions";
  }
}

TEST_F(cfgfile_BadFile, GoodFilesSayNothing) {
  run();
  ProcessResult r = run();
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(dir_.exists("CFG/synth.cfg.bad"));
  EXPECT_FALSE(dir_.exists("CFG/default.cfg.bad"));
}

TEST_F(cfgfile_BadFile, FileThatCannotBeOpenedIsNotReplaced) {
  run();
  const std::string before = dir_.read("CFG/synth.cfg");
  ASSERT_EQ(chmod(path("synth.cfg").c_str(), 0), 0);
  chmod(dir_.path().c_str(), 0777);
  chmod((dir_.path() + "/CFG").c_str(), 0777);
  chmod(path("default.cfg").c_str(), 0666);
  chmod((dir_.path() + "/vorn.cfg").c_str(), 0666);
  // root opens every file: the program then runs as another user
  ProcessResult r = run(geteuid() == 0 ? "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\""
                                       : "true");
  EXPECT_NE(r.err.find("CFG/synth.cfg: Permission denied; it is not replaced"), std::string::npos) << r.err;
  chmod(path("synth.cfg").c_str(), 0644);
  EXPECT_EQ(dir_.read("CFG/synth.cfg"), before);
  struct stat st;
  ASSERT_EQ(stat(path("synth.cfg").c_str(), &st), 0);
}

TEST_F(cfgfile_BadFile, FifoIsNotReplaced) {
  ASSERT_EQ(mkfifo(path("synth.cfg").c_str(), 0644), 0);
  ProcessResult r = run();
  EXPECT_NE(r.err.find("CFG/synth.cfg: not a regular file; it is not replaced"), std::string::npos) << r.err;
  struct stat st;
  ASSERT_EQ(stat(path("synth.cfg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace

namespace {

// A working directory the user cannot write to: nothing is saved, and each
// file that is not says so once.
TEST(cfgfile_ReadOnlyDirectory, EveryFileNotSavedIsNamed) {
  if (geteuid() != 0 && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no way to run as another user";
  vorn_test::TempDir dir;
  chmod(dir.path().c_str(), 0755);
  const std::string prelude =
      geteuid() == 0 ? "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\"" : "chmod 555 .";
  ProcessResult r = run_process(
      "/bin/sh", {"-c", prelude + "; exec \"$0\" \"$@\"", VORN_SYNTHETIC_BINARY, "synth", "-soundcard", "0", "-log"},
      dir.path(), 30);
  chmod(dir.path().c_str(), 0755);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err,
            "error.log: Permission denied; nothing is logged\n"
            "default.cfg not saved: CFG: Permission denied\n"
            "synth.cfg not saved: CFG: Permission denied\n"
            "vorn.cfg: cannot be saved (Permission denied)\n");
  EXPECT_FALSE(dir.exists("vorn.cfg"));
}

}  // namespace
