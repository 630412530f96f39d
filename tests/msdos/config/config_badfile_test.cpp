// vorn.cfg as a user may leave it: bytes of any kind, lines of their own, a
// FIFO, a file that cannot be read, and a disk that fills up while it is
// saved.  The program runs as a separate process with a time limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frontend_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) n++;
  return n;
}

class config_BadFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> game_args(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"zeta", "-soundcard", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  ProcessResult run(const std::vector<std::string>& args) {
    ProcessResult r = run_process(VORN_FETEST_BINARY, args, dir_.path(), 20);
    EXPECT_FALSE(r.timed_out);
    return r;
  }
  // Runs the program under a shell prelude (limits, another user).
  ProcessResult run_under(const std::string& prelude, const std::vector<std::string>& args) {
    std::vector<std::string> sh = {"-c", prelude + "; exec \"$0\" \"$@\"", VORN_FETEST_BINARY};
    sh.insert(sh.end(), args.begin(), args.end());
    ProcessResult r = run_process("/bin/sh", sh, dir_.path(), 20);
    EXPECT_FALSE(r.timed_out);
    return r;
  }
  std::string cfg() { return dir_.read("vorn.cfg"); }

  vorn_test::TempDir dir_;
};

std::string random_bytes(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  return s;
}

TEST_F(config_BadFileTest, AnyBytesAreReadInBoundedTimeAndReportedOnce) {
  const std::string cases[] = {std::string("\xfd\x88\x88\x88\x88\x88", 6), random_bytes(1 << 20)};
  for (const std::string& bytes : cases) {
    dir_.write("vorn.cfg", bytes);
    ProcessResult r = run({"-list"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(count_of(r.err, "vorn.cfg: "), 1u) << r.err;
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    EXPECT_EQ(cfg(), bytes);  // a list adds no key
  }
}

TEST_F(config_BadFileTest, ReadableKeysBesideBrokenBytesAreUsedAndTheBytesKept) {
  const std::string junk = std::string("\xfd\x88\x88\x88\x88\x88\n", 7);
  dir_.write("vorn.cfg", junk + "[config]\ncheatfile = mine.dat\n");
  ProcessResult r = run(game_args({"-log"}));
  EXPECT_NE(dir_.read("error.log").find("cheatfile = mine.dat - cheatdir = .\n"), std::string::npos);
  EXPECT_EQ(cfg().compare(0, junk.size(), junk), 0);
  EXPECT_NE(cfg().find("\n[config]\ncheatfile = mine.dat\nscanlines = yes\n"), std::string::npos);
}

TEST_F(config_BadFileTest, WriteBackKeepsEveryUserLine) {
  const std::string mine =
      "; another comment\r\njust a line without equals\r\n[config]\r\ncheatfile = mine.dat\r\n"
      "# tail note\r\n";
  dir_.write("vorn.cfg", mine);
  run(game_args());
  const std::string after = cfg();
  // Without the lines the program added, the file is the user's, byte for byte.
  std::string kept;
  std::istringstream in(after);
  for (std::string line; std::getline(in, line);) {
    if (line != "\r" && mine.find(line + "\n") != std::string::npos) kept += line + "\n";
  }
  EXPECT_EQ(kept, mine);
  EXPECT_NE(after.find("\r\nscanlines = yes\r\n"), std::string::npos);
  EXPECT_EQ(after.find("= another"), std::string::npos);
  EXPECT_EQ(count_of(after, "\n"), count_of(after, "\r\n"));
}

TEST_F(config_BadFileTest, FifoIsNeitherReadNorWritten) {
  ASSERT_EQ(mkfifo((dir_.path() + "/vorn.cfg").c_str(), 0644), 0);
  ProcessResult r = run(game_args());
  EXPECT_NE(r.err.find("vorn.cfg: not a regular file"), std::string::npos) << r.err;
  struct stat st;
  ASSERT_EQ(stat((dir_.path() + "/vorn.cfg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(config_BadFileTest, FailedSaveKeepsTheOldFileAndSaysSo) {
  // A size limit below the new file stands in for a full disk.
  std::string mine = "[config]\nscanlines = no\n";
  while (mine.size() < 3914) mine += "; a note the user keeps in the file\n";
  dir_.write("vorn.cfg", mine);
  ProcessResult r = run_under("trap '' XFSZ; ulimit -f 4", game_args());
  EXPECT_NE(r.err.find("vorn.cfg: cannot be saved ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the old file is kept"), std::string::npos) << r.err;
  EXPECT_EQ(cfg(), mine);
  for (const auto& e : fs::directory_iterator(dir_.path()))
    EXPECT_EQ(e.path().filename().string().find("vorn.cfg."), std::string::npos) << e.path();
}

TEST_F(config_BadFileTest, FileThatCannotBeReadIsNotReplaced) {
  dir_.write("vorn.cfg", "[config]\nscanlines = no\n");
  ASSERT_EQ(chmod((dir_.path() + "/vorn.cfg").c_str(), 0), 0);
  chmod(dir_.path().c_str(), 0777);
  // root reads every file: the program then runs as another user
  const std::string prelude = geteuid() == 0 ? "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\"" : "true";
  ProcessResult r = run_under(prelude, game_args());
  EXPECT_NE(r.err.find("vorn.cfg: Permission denied"), std::string::npos) << r.err;
  chmod((dir_.path() + "/vorn.cfg").c_str(), 0644);
  EXPECT_EQ(cfg(), "[config]\nscanlines = no\n");
}

}  // namespace
