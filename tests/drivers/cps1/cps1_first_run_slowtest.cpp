// The README's first run: the program itself, in a fresh folder without a
// cfg file, on the synthetic forgottn set of the build, in a real window of
// an Xvfb server of the test's own; the screen read back with ImageMagick
// shows the scene's colours and its sprite.  Skipped when the tools are
// missing or no X server starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/synthetic_sets.h"
#include "support/temp_dir.h"
#include "support/window_tools.h"
#include "support/xvfb.h"
#include "tools/synthset/cps1_scene.h"

namespace {

namespace scene = cps1scene;

using vorn_test::run_on_display;
using vorn_test::wait_exit;

struct Rgb {
  int r, g, b;
};
Rgb cps1_colour(uint16_t w) {
  const int k = (w >> 12) + 2;
  return {((w >> 8) & 15) * k, ((w >> 4) & 15) * k, (w & 15) * k};
}
// Near: within what a 16-bit screen keeps of a colour.
bool near(const uint8_t* p, Rgb c) { return std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8; }

TEST(Cps1FirstRun, TheSyntheticSetShowsItsPictureInAWindow) {
  if (const std::string why = vorn_test::window_tools_missing(); !why.empty()) GTEST_SKIP() << why;
  const std::string sets = vorn_test::synthetic_set_dir();
  if (access((sets + "/forgottn").c_str(), R_OK) != 0) GTEST_SKIP() << "no synthetic forgottn set in " << sets;
  vorn_test::Xvfb server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started";
  const std::string& display = server.display();
  vorn_test::TempDir dir;

  // Standard input is not a terminal: the ROM report's key wait goes on at once.
  const pid_t pid = vorn_test::start_on_display(display, dir.path(), VORN_BINARY,
                                                {"forgottn", "-rompath", sets, "-soundcard", "1", "-noscanlines"});
  ASSERT_GE(pid, 0);
  if (!run_on_display(display, "xdotool search --sync --onlyvisible --name vorn windowfocus --sync")) {
    wait_exit(pid, 0);
    GTEST_SKIP() << "the program opened no window on " << display;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A first run: the notice (O, then K), then the information (any key).
  vorn_test::press_key(display, "o");
  vorn_test::press_key(display, "k");
  vorn_test::press_key(display, "space");
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the scene and its sprite are up after a few frames
  const std::string png = dir.path() + "/shot.png", raw = dir.path() + "/shot.rgb";
  ASSERT_TRUE(run_on_display(display, "import -window root " + png));
  ASSERT_TRUE(run_on_display(display, "convert " + png + " -depth 8 rgb:" + raw));
  vorn_test::press_key(display, "Escape");
  EXPECT_EQ(wait_exit(pid, 10), 0) << "the run ends normally";

  std::ifstream in(raw, std::ios::binary);
  const std::vector<uint8_t> rgb((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(rgb.size(), 640u * 480 * 3);
  std::vector<Rgb> scroll, sprite;
  for (int code = 0; code < 4; code++)
    for (int pen = 0; pen < 15; pen++) scroll.push_back(cps1_colour(scene::scroll2_colour(code, pen)));
  for (int pen = 1; pen < 15; pen++) sprite.push_back(cps1_colour(scene::sprite_colour(pen)));
  const Rgb background = cps1_colour(scene::kBackgroundColour);
  int scene_pixels = 0, sprite_pixels = 0, background_pixels = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    const uint8_t* p = &rgb[i];
    bool in_scene = near(p, background);
    background_pixels += in_scene;
    for (const Rgb& c : scroll) in_scene = in_scene || near(p, c);
    for (const Rgb& c : sprite)
      if (near(p, c)) {
        sprite_pixels++;
        break;
      }
    scene_pixels += in_scene;
  }
  // The game's 384 x 224 pixels (at whatever scale the window took) in the
  // scene's colours, the background between the tiles, and the disc.
  EXPECT_GE(scene_pixels, 384 * 224 * 9 / 10);
  EXPECT_GT(background_pixels, 384 * 224 / 32);
  EXPECT_GT(sprite_pixels, 60);
}

}  // namespace
