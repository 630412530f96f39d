// The README's first run on the synthetic nam1975 set (support/first_run.h):
// the window shows the backdrop, the fix layer's and the sprites' colours.
// Skipped when the tools are missing or no X server starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "drivers/neogeo/neogeo_video.h"
#include "support/first_run.h"
#include "tools/synthset/neogeo_scene.h"

namespace {

namespace scene = neoscene;

// Near: within what a 16-bit screen keeps of a colour.
bool near(const uint8_t* p, uint16_t word) {
  const NeoRgb c = neo_palette_rgb(word);
  return std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8;
}

TEST(NeoFirstRun, TheSyntheticSetShowsItsPictureInAWindow) {
  const vorn_test::FirstRunScreen screen = vorn_test::first_run_screen("nam1975");
  if (!screen.skip.empty()) GTEST_SKIP() << screen.skip;
  ASSERT_EQ(screen.error, "");
  EXPECT_EQ(screen.exit_code, 0) << "the run ends normally";
  const std::vector<uint8_t>& rgb = screen.rgb;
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
