// The setup menu in a real window: the synthetic program on the real host
// under an Xvfb server of the test's own, keys sent with xdotool (XTEST) to
// the focused window, the screen read back with ImageMagick.  Skipped when
// the tools are missing or no X server starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/window_tools.h"
#include "support/xvfb.h"

namespace {

using vorn_test::press_key;
using vorn_test::Screen;
using vorn_test::run_on_display;
using vorn_test::wait_exit;

TEST(MenuWindow, TabOpensTheMenuWhereTheLayoutPutsIt) {
  if (const std::string why = vorn_test::window_tools_missing(); !why.empty()) GTEST_SKIP() << why;
  vorn_test::Xvfb server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started";
  const std::string& display = server.display();
  vorn_test::TempDir dir;

  const pid_t pid = vorn_test::start_on_display(
      display, dir.path(), VORN_SYNTHETIC_BINARY, {"synth", "-soundcard", "0", "-noscanlines"},
      {{"VORN_SYNTHETIC_REAL_HOST", "1"}, {"VORN_SYNTHETIC_SCREEN", "320x224"}});
  ASSERT_GE(pid, 0);
  if (!run_on_display(display, "xdotool search --sync --onlyvisible --name vorn_synthetic windowfocus --sync")) {
    wait_exit(pid, 0);
    GTEST_SKIP() << "the program opened no window on " << display;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string geometry = dir.path() + "/geometry";
  run_on_display(display, "xdotool search --onlyvisible --name vorn_synthetic getwindowgeometry --shell > " + geometry);
  int window_w = 0;
  int window_h = 0;
  {
    std::ifstream g(geometry);
    for (std::string line; std::getline(g, line);) {
      if (line.rfind("WIDTH=", 0) == 0) window_w = std::atoi(line.c_str() + 6);
      if (line.rfind("HEIGHT=", 0) == 0) window_h = std::atoi(line.c_str() + 7);
    }
  }
  // The start-up screens of a first run: the notice (O, then K), then the
  // information (any key).
  press_key(display, "o");
  press_key(display, "k");
  press_key(display, "space");
  press_key(display, "Tab");
  const std::string png = dir.path() + "/shot.png";
  const std::string raw = dir.path() + "/shot.rgb";
  ASSERT_TRUE(run_on_display(display, "import -window root " + png));
  ASSERT_TRUE(run_on_display(display, "convert " + png + " -depth 8 rgb:" + raw));
  press_key(display, "Escape");  // closes the menu
  press_key(display, "Escape");  // ends the game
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
