// The README's first run: the program itself, in a fresh folder without a
// cfg file, on the synthetic forgottn set of the build, in a real window of
// an Xvfb server of the test's own; the screen read back with ImageMagick
// shows the scene's colours and its sprite.  Skipped when the tools are
// missing or no X server starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/first_run.h"
#include "tools/synthset/cps1_scene.h"

namespace {

namespace scene = cps1scene;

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
  const vorn_test::FirstRunScreen screen = vorn_test::first_run_screen("forgottn");
  if (!screen.skip.empty()) GTEST_SKIP() << screen.skip;
  ASSERT_EQ(screen.error, "");
  EXPECT_EQ(screen.exit_code, 0) << "the run ends normally";
  const std::vector<uint8_t>& rgb = screen.rgb;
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
