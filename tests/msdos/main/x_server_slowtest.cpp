// The program on an X server of its own (support/xvfb.h) that goes away or
// refuses the window, and signals at random moments of the start-up; every
// run has a timeout.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "support/frontend_process.h"
#include "support/synthetic_sets.h"
#include "support/temp_dir.h"
#include "support/window_tools.h"
#include "support/xvfb.h"

namespace {

using namespace vorn_test;

class XServerTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = window_tools_missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    sets_ = synthetic_set_dir();
    if (!std::filesystem::exists(sets_ + "/nam1975")) GTEST_SKIP() << "no synthetic nam1975 set in " << sets_;
    server_.emplace();
    if (server_->display().empty()) GTEST_SKIP() << "no X server could be started";
    display_ = server_->display();
  }

  pid_t start(const std::string& game) {
    return start_on_display(display_, dir_.path(), VORN_BINARY, {game, "-rompath", sets_, "-soundcard", "0"});
  }

  TempDir dir_;
  std::string sets_, display_;
  std::optional<Xvfb> server_;
};

TEST_F(XServerTest, ServerGoingAwayEndsTheGameAndSavesIt) {
  const pid_t pid = start("nam1975");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(run_on_display(display_, "xdotool search --sync --onlyvisible --name vorn windowfocus --sync"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A first run: the notice (O, then K), then the information (any key).
  press_key(display_, "o");
  press_key(display_, "k");
  press_key(display_, "space");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  server_.reset();
  EXPECT_EQ(wait_exit(pid, 30), 1);
  for (const char* file : {"CFG/nam1975.cfg", "CFG/default.cfg", "NVRAM/nam1975.nv", "MEMCARD/MEMCARD.000"})
    EXPECT_TRUE(dir_.exists(file)) << file;
}

TEST_F(XServerTest, ServerGoingAwayBeforeTheGameRunsEndsTheProgram) {
  const pid_t pid = start("nam1975");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(run_on_display(display_, "xdotool search --sync --onlyvisible --name vorn windowfocus --sync"));
  server_.reset();  // the notice waits for its keys
  EXPECT_EQ(wait_exit(pid, 30), 1);
  EXPECT_FALSE(dir_.exists("NVRAM/nam1975.nv"));
}

// A TERM or INT at any moment of the start-up (X input set-up, ROM loading,
// the window opening, the notice) ends the program at once.
TEST_F(XServerTest, SignalsDuringStartUpNeverHang) {
  std::mt19937 random(70);
  std::uniform_int_distribution<int> delay_ms(0, 900);
  for (int attempt = 0; attempt < 60; attempt++) {
    const int sig = attempt % 2 ? SIGINT : SIGTERM;
    const int delay = delay_ms(random);
    SCOPED_TRACE(testing::Message() << "attempt " << attempt << ", signal " << sig << " after " << delay << " ms");
    const pid_t pid = start("nam1975");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    kill(pid, sig);
    const int code = wait_exit(pid, 15);
    ASSERT_NE(code, -1) << "still running 15 s after the signal";
  }
}

TEST_F(XServerTest, WindowTooLargeIsToldInWholeWithoutVesaAdvice) {
  const ProcessResult r = run_process(
      "/bin/sh",
      {"-c", "DISPLAY=" + display_ + "; export DISPLAY; exec \"$0\" \"$@\"", VORN_BINARY, "forgottn", "-rompath",
       sets_, "-soundcard", "0", "-resolution", "4096x4096"},
      dir_.path(), 60);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("\nThe game's window of 4096x4096 pixels at 16 bits could not be opened: Not enough video "
                       "memory.\nTry a smaller size with -WIDTHxHEIGHT (as -640x480), or -resolution auto.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("VESA"), std::string::npos) << r.out;
}

}  // namespace
