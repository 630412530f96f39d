// The setup menu in a real window: the synthetic program on the real host
// under an Xvfb server of the test's own, keys sent with xdotool (XTEST) to
// the focused window, the screen read back with ImageMagick.  Skipped when
// the tools are missing or no X server starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"
#include "support/xvfb.h"
#include "support/window_tools.h"

namespace {

using namespace vorn_test;

TEST(MenuWindow, TabOpensTheMenuWhereTheLayoutPutsIt) {
  if (window_tools_missing())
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
  if (!run_on(display, "xdotool search --sync --onlyvisible --name vorn_synthetic windowfocus --sync")) {
    wait_exit(pid, 0);
    GTEST_SKIP() << "the program opened no window on " << display;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int window_w = 0;
  int window_h = 0;
  window_size(display, dir.path(), &window_w, &window_h);
  // The start-up screens of a first run: the notice (O, then K), then the
  // information (any key).
  press(display, "o");
  press(display, "k");
  press(display, "space");
  press(display, "Tab");
  Screen s;
  ASSERT_TRUE(grab_screen(display, dir.path(), &s));
  press(display, "Escape");  // closes the menu
  press(display, "Escape");  // ends the game
  EXPECT_EQ(wait_exit(pid, 10), 0) << "the run ends normally";

  // The white frame's extent: the synthetic game draws no white.
  int x0, y0, x1, y1;
  s.white_extent(&x0, &y0, &x1, &y1);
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
