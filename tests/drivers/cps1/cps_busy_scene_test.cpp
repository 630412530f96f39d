// The busy scenes of the synthetic CPS sets (tools/synthset/cps_busy_scene.h)
// run whole on forgottn (CPS1) and ssf2 (CPS2): all three layers on and
// filling the screen, every scroll and the row-scroll window moving each
// frame, row scroll on scroll 2 with rows at different offsets, a block of
// every tile map and 64 palette words rewritten each frame, and 256 sprites,
// blocks among them, most of them on the screen.  The picture shows pixels
// of every layer and of the sprites, and no background.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "drivers/cps1/cps_video.h"
#include "machine.h"
#include "msdos/bitmap.h"
#include "support/synthetic_sets.h"
#include "tools/synthset/cps_busy_scene.h"

namespace {

namespace busy = cpsbusy;

// What one frame left behind.
struct Frame {
  std::array<uint16_t, 0x12> regs{};  // words 0 to 0x11
  uint16_t layer_control = 0;
  std::vector<uint16_t> sprites;      // the list the frame showed
  std::vector<uint16_t> palette, maps;
  std::array<int, 5> layer_pixels{};  // sprites, scroll 1, 2, 3, background
  std::set<int> row_scroll_x;         // distinct row offsets of the visible rows
};

struct Case {
  const char* game;
  const busy::Board* board;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.game; }

class CpsBusyScene : public testing::TestWithParam<Case> {};

constexpr int kFrame = 80;  // well after the set-up and the sound commands

TEST_P(CpsBusyScene, ShowsItsLayersSpritesAndRowScroll) {
  const Case& c = GetParam();
  const busy::Board& b = *c.board;
  vorn_test::SyntheticSetRun run(c.game, 44100, vorn_test::synthetic_busy_set_dir());
  if (!run.available()) GTEST_SKIP() << run.why();
  ASSERT_TRUE(run.make_cfg());
  std::vector<Frame> frames;
  int shown = 0;
  run.host.on_frame([&] {
    if (++shown < kFrame) return;
    Frame f;
    for (size_t i = 0; i < f.regs.size(); i++) f.regs[i] = cps_regs[i];
    f.layer_control = cps_regs[busy::kLayerControlOffset / 2];
    if (b.cps2) {
      const uint16_t* bank = cps2_objram_bank_latched ? cps_objram2 : cps_objram1;
      f.sprites.assign(bank, bank + 4 * 1024);
    } else {
      f.sprites.assign(cps_sprite_buffer, cps_sprite_buffer + 4 * 256);
    }
    const uint16_t* palette = cps_gfxram + (b.palette - 0x900000) / 2;
    f.palette.assign(palette, palette + 64);
    f.maps.assign(cps_gfxram, cps_gfxram + 3 * 0x2000);
    std::map<uint32_t, int> colour_of;
    for (int i = 4095; i >= 0; i--) colour_of[Machine->pens[i]] = i;
    const HostBitmap* bitmap = run.host.last_bitmap();
    const ClipRect& v = Machine->visible_area;
    for (int y = v.min_y; y <= v.max_y; y++)
      for (int x = v.min_x; x <= v.max_x; x++) {
        const int colour = colour_of[static_cast<const uint16_t*>(bitmap->line[y])[x]];
        f.layer_pixels[colour == 4095 ? 4 : std::min(colour / 512, 3)]++;
      }
    if (f.regs[0x11] & 1)
      for (int i = 0; i < 256; i++) {
        const uint16_t* table = cps_gfxram + (0x9100 << 8 & 0x3f800) / 2;
        f.row_scroll_x.insert(table[(f.regs[0x10] + i) & 0x3ff]);
      }
    frames.push_back(f);
  });
  ASSERT_EQ(run.run(kFrame + 1), 0) << run.out();
  ASSERT_EQ(frames.size(), 2u);
  const Frame& f = frames[0];
  const Frame& next = frames[1];

  EXPECT_EQ(f.layer_control, busy::kLayerControl);
  EXPECT_EQ(f.regs[0x11], busy::kVideoControl) << "row scroll on scroll 2";
  EXPECT_GT(f.row_scroll_x.size(), 20u) << "the visible rows of scroll 2 take many offsets";
  for (int reg = 6; reg <= 11; reg++) EXPECT_NE(f.regs[reg], next.regs[reg]) << "scroll word " << reg;
  EXPECT_NE(f.regs[0x10], next.regs[0x10]) << "the row-scroll window moves";
  for (int layer = 0; layer < 3; layer++) {
    const auto begin = f.maps.begin() + layer * 0x2000, next_begin = next.maps.begin() + layer * 0x2000;
    int changed = 0;
    for (int i = 0; i < 0x2000; i++) changed += begin[i] != next_begin[i];
    EXPECT_GT(changed, 32) << "scroll " << layer + 1 << " map rewritten in part";
    EXPECT_LT(changed, 256) << "scroll " << layer + 1 << " map rewritten in part";
  }
  int palette_changed = 0;
  for (int i = 0; i < 64; i++) palette_changed += f.palette[size_t(i)] != next.palette[size_t(i)];
  EXPECT_EQ(palette_changed, 64);

  // The sprite list: 256 entries, then its end; blocks among them; most on
  // the screen (x 64-447, y 16-239).
  int listed = 0, blocks = 0, on_screen = 0;
  for (int i = 0; i < (b.cps2 ? 1024 : 256); i++) {
    const uint16_t* e = &f.sprites[size_t(i) * 4];
    if (b.cps2 ? (e[1] & 0x8000) || e[3] >= 0xff00 : e[3] == 0xff00) break;
    listed++;
    if (e[3] & 0xff00) blocks++;
    const int x = e[0] & 0x3ff, y = e[1] & 0x3ff;
    const int w = 16 * (((e[3] >> 8) & 15) + 1), h = 16 * ((e[3] >> 12) + 1);
    if (x + w > 64 && x < 448 && y + h > 16 && y < 240) on_screen++;
  }
  EXPECT_EQ(listed, busy::kSprites);
  EXPECT_EQ(blocks, busy::kSprites / 8);
  EXPECT_EQ(on_screen, busy::kSprites);
  const busy::Sprite s = busy::sprite(b, 9, 0);
  EXPECT_EQ(f.sprites[9 * 4 + 2], s.code);

  // Every layer and the sprites show; scroll 3 leaves no background.
  const int area = (Machine->visible_area.max_x - Machine->visible_area.min_x + 1) *
                   (Machine->visible_area.max_y - Machine->visible_area.min_y + 1);
  for (int layer = 0; layer < 4; layer++) EXPECT_GT(f.layer_pixels[size_t(layer)], area / 50) << "layer " << layer;
  EXPECT_EQ(f.layer_pixels[4], 0) << "background pixels";
}

INSTANTIATE_TEST_SUITE_P(Sets, CpsBusyScene,
                         testing::Values(Case{"forgottn", &busy::kForgottn}, Case{"ssf2", &busy::kSsf2}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.game); });

}  // namespace
