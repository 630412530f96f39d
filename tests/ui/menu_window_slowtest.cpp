// The setup menu in a real window: the synthetic program on the real host
// under an Xvfb server of the test's own, keys sent with xdotool (XTEST) to
// the focused window, the screen read back with ImageMagick.  Skipped when
// the tools are missing or no X server starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/xvfb.h"

namespace {

bool executable(const char* path) { return access(path, X_OK) == 0; }

// Runs a command on the display; its output goes to a redirection the
// command names, else nowhere.
bool run(const std::string& display, const std::string& command) {
  const bool redirected = command.find('>') != std::string::npos;
  const std::string quiet = redirected ? " 2>/dev/null" : " >/dev/null 2>&1";
  return std::system(("DISPLAY=" + display + " " + command + quiet).c_str()) == 0;
}

// A key pressed long enough for a frame-polled game to see it.
void press(const std::string& display, const char* key) {
  run(display, std::string("xdotool keydown ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run(display, std::string("xdotool keyup ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// Waits for the child; -1 when it is still running after the timeout.
int wait_exit(pid_t pid, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

struct Screen {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool white(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
};

TEST(MenuWindow, TabOpensTheMenuWhereTheLayoutPutsIt) {
  if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/xdotool") || !executable("/usr/bin/import") ||
      !executable("/usr/bin/convert"))
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed (scripts/deps.sh installs them)";
  vorn_test::Xvfb server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started";
  const std::string& display = server.display();
  vorn_test::TempDir dir;

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("VORN_SYNTHETIC_REAL_HOST", "1", 1);
    setenv("VORN_SYNTHETIC_SCREEN", "320x224", 1);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    freopen("/dev/null", "w", stdout);
    execl(VORN_SYNTHETIC_BINARY, VORN_SYNTHETIC_BINARY, "synth", "-soundcard", "0", "-noscanlines",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (!run(display, "xdotool search --sync --onlyvisible --name vorn_synthetic windowfocus --sync")) {
    wait_exit(pid, 0);
    GTEST_SKIP() << "the program opened no window on " << display;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string geometry = dir.path() + "/geometry";
  run(display, "xdotool search --onlyvisible --name vorn_synthetic getwindowgeometry --shell > " + geometry);
  int window_w = 0;
  int window_h = 0;
  {
    std::ifstream g(geometry);
    for (std::string line; std::getline(g, line);) {
      if (line.rfind("WIDTH=", 0) == 0) window_w = std::atoi(line.c_str() + 6);
      if (line.rfind("HEIGHT=", 0) == 0) window_h = std::atoi(line.c_str() + 7);
    }
  }
  press(display, "Tab");
  const std::string png = dir.path() + "/shot.png";
  const std::string raw = dir.path() + "/shot.rgb";
  ASSERT_TRUE(run(display, "import -window root " + png));
  ASSERT_TRUE(run(display, "convert " + png + " -depth 8 rgb:" + raw));
  press(display, "Escape");  // closes the menu
  press(display, "Escape");  // ends the game
  EXPECT_EQ(wait_exit(pid, 10), 0) << "the run ends normally";

  Screen s;
  s.width = 640;
  s.height = 480;
  std::ifstream in(raw, std::ios::binary);
  s.rgb.assign(std::istreambuf_iterator<char>(in), {});
  ASSERT_EQ(s.rgb.size(), 640u * 480 * 3);

  // The white frame's extent: the synthetic game draws no white.
  int x0 = s.width, y0 = s.height, x1 = -1, y1 = -1;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++)
      if (s.white(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  ASSERT_GE(x1, 0) << "nothing white on the screen";
  // Eight items, 20 characters ("Input (this game)" + 3) of 6 pixels: a box
  // of 120 x 100 game pixels at (100, 62) of the 320 x 224 screen.
  const int w = x1 - x0 + 1;
  const int h = y1 - y0 + 1;
  ASSERT_EQ(w % 120, 0) << w;
  const int scale = w / 120;
  EXPECT_EQ(h, 100 * scale);
  const int origin_x = x0 - 100 * scale;
  const int origin_y = y0 - 62 * scale;
  // The window sits at the root's corner; the game screen is centred in it.
  EXPECT_EQ(origin_x, (window_w - 320 * scale) / 2) << "window " << window_w << " x " << window_h;
  EXPECT_EQ(origin_y, (window_h - 224 * scale) / 2);
  // The first line: text between 4 and 12 game pixels below the box top,
  // from the marker at x 103 to the end of "Input (general)" at x 205.
  int lit = 0;
  for (int y = y0 + 4 * scale; y < y0 + 12 * scale; y++)
    for (int x = x0 + 3 * scale; x < x0 + 105 * scale; x++) lit += s.white(x, y) ? 1 : 0;
  EXPECT_GT(lit, 50 * scale * scale) << "the first item's text";
  int outside = 0;
  for (int y = y0 + scale; y < y0 + 4 * scale; y++)  // below the frame line, above the text
    for (int x = x0 + scale; x <= x1 - scale; x++) outside += s.white(x, y) ? 1 : 0;
  EXPECT_EQ(outside, 0) << "nothing between the frame and the first line";
}

}  // namespace
