// The real library's keyboard on an X server: an Xvfb display of our own, a
// window of the library, keys sent with xdotool (XTEST).  Skipped when Xvfb
// or xdotool is missing or the server does not start.
#include <allegro.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "input.h"
#include "machine.h"
#include "msdos/input.h"
#include "osdepend.h"
#include "support/xvfb.h"

namespace {

using vorn_test::Xvfb;

constexpr const char* kWindowTitle = "vorn input test";

bool executable(const char* path) { return access(path, X_OK) == 0; }

bool xdotool(const std::string& args) { return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0; }

// Waits up to two seconds for a condition.
template <typename Fn>
bool eventually(Fn fn) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    if (fn()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return fn();
}

// The child: opens a window, starts the input layer and checks what the keys
// sent to it do.  Returns a bit per failed check; 64 when no window opened.
int child_checks() {
  if (install_allegro(SYSTEM_AUTODETECT, &errno, nullptr) != 0) return 64;
  set_color_depth(desktop_color_depth() != 0 ? desktop_color_depth() : 32);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 320, 240, 0, 0) != 0) return 64;
  set_window_title(kWindowTitle);
  host_settings.joystick = 0;
  host_settings.mouse = 0;
  host_settings.steadykey = 0;
  Machine->scrbitmap = nullptr;
  osd_input_init();
  if (code_init() != 0) return 64;
  if (!xdotool(std::string("search --sync --name '") + kWindowTitle + "' windowfocus --sync")) return 64;

  int failed = 0;
  if (!xdotool("keydown a")) failed |= 1;
  if (!eventually([] { return key[KEY_A] != 0; })) failed |= 2;
  if (osd_key_code_pressed(1) == 0 || code_down(KEYCODE_A) == 0) failed |= 4;
  xdotool("keyup a");
  if (!eventually([] { return key[KEY_A] == 0 && code_down(KEYCODE_A) == 0; })) failed |= 8;

  // Left shift: the host code of the DOS numbering reads the installed
  // library's key.
  xdotool("keydown Shift_L");
  if (!eventually([] { return osd_key_code_pressed(103) != 0 && code_down(KEYCODE_LSHIFT) != 0; })) failed |= 16;
  xdotool("keyup Shift_L");

  // One press of PAUSE is one flip, seen as a pulse.
  xdotool("key Pause");
  if (!eventually([] { return osd_key_code_pressed(HOST_KEY_PAUSE) != 0; })) failed |= 32;
  osd_input_close();
  return failed;
}

TEST(InputX11Test, KeysSentToTheWindowReachTheKeyArrayAndTheCodes) {
  if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/deps.sh installs them)";
  Xvfb server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started";

  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("DISPLAY", server.display().c_str(), 1);
    _exit(child_checks());
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  pid_t done = 0;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the window child did not finish";
  }
  ASSERT_TRUE(WIFEXITED(status)) << "the window child ended by signal " << WTERMSIG(status);
  const int failed = WEXITSTATUS(status);
  if (failed == 64) GTEST_SKIP() << "the library could not open a window on " << server.display();
  EXPECT_EQ(failed & 1, 0) << "xdotool keydown failed";
  EXPECT_EQ(failed & 2, 0) << "the press did not reach key[]";
  EXPECT_EQ(failed & 4, 0) << "the press did not reach the host code and the code layer";
  EXPECT_EQ(failed & 8, 0) << "the release was not seen";
  EXPECT_EQ(failed & 16, 0) << "left shift did not reach host code 103";
  EXPECT_EQ(failed & 32, 0) << "PAUSE did not flip";
}

}  // namespace
