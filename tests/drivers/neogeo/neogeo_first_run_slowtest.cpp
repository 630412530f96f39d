// The README's first run on the synthetic nam1975 set: the program itself,
// in a fresh folder without a cfg file, in a real window of an Xvfb server
// of the test's own; the screen read back with ImageMagick shows the
// backdrop, the fix layer's and the sprites' colours.  Skipped when the
// tools are missing or no X server starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "drivers/neogeo/neogeo_video.h"
#include "support/synthetic_sets.h"
#include "support/temp_dir.h"
#include "support/window_tools.h"
#include "support/xvfb.h"
#include "tools/synthset/neogeo_scene.h"

namespace {

namespace scene = neoscene;

using vorn_test::run_on_display;
using vorn_test::wait_exit;

// Near: within what a 16-bit screen keeps of a colour.
bool near(const uint8_t* p, uint16_t word) {
  const NeoRgb c = neo_palette_rgb(word);
  return std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8;
}

TEST(NeoFirstRun, TheSyntheticSetShowsItsPictureInAWindow) {
  if (const std::string why = vorn_test::window_tools_missing(); !why.empty()) GTEST_SKIP() << why;
  const std::string sets = vorn_test::synthetic_set_dir();
  if (access((sets + "/nam1975").c_str(), R_OK) != 0) GTEST_SKIP() << "no synthetic nam1975 set in " << sets;
  vorn_test::Xvfb server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started";
  const std::string& display = server.display();
  vorn_test::TempDir dir;

  // Standard input is not a terminal: the ROM report's key wait goes on at once.
  const pid_t pid = vorn_test::start_on_display(display, dir.path(), VORN_BINARY,
                                                {"nam1975", "-rompath", sets, "-soundcard", "1", "-noscanlines"});
  ASSERT_GE(pid, 0);
  if (!run_on_display(display, "xdotool search --sync --onlyvisible --name vorn windowfocus --sync")) {
    wait_exit(pid, 0);
    GTEST_SKIP() << "the program opened no window on " << display;
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the scene is up after a few frames
  const std::string png = dir.path() + "/shot.png", raw = dir.path() + "/shot.rgb";
  ASSERT_TRUE(run_on_display(display, "import -window root " + png));
  ASSERT_TRUE(run_on_display(display, "convert " + png + " -depth 8 rgb:" + raw));
  vorn_test::press_key(display, "Escape");
  EXPECT_EQ(wait_exit(pid, 10), 0) << "the run ends normally";

  std::ifstream in(raw, std::ios::binary);
  const std::vector<uint8_t> rgb((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(rgb.size(), 640u * 480 * 3);
  int backdrop = 0, fix = 0, sprites = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    const uint8_t* p = &rgb[i];
    backdrop += near(p, scene::kBackdrop);
    for (int pen = 1; pen < 16; pen++)
      if (near(p, scene::colour_word(scene::kFixColour, pen))) {
        fix++;
        break;
      }
    bool sprite = false;
    for (int code = 2; code <= 5 && !sprite; code++)
      for (int pen = 1; pen < 16 && !sprite; pen++) sprite = near(p, scene::colour_word(code, pen));
    sprites += sprite;
  }
  // The game's 304 x 224 pixels at whatever scale the window took: mostly
  // the backdrop, the fix band of 160 x 40 pixels, the five sprites.
  EXPECT_GE(backdrop, 304 * 224 / 2);
  EXPECT_GT(fix, 160 * 40 / 2);
  EXPECT_GT(sprites, 300);
}

}  // namespace
