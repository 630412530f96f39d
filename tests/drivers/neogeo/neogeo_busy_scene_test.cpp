// The busy scenes of the synthetic Neo-Geo sets
// (tools/synthset/neogeo_busy_scene.h) run whole on nam1975 (standard board)
// and eightman (raster board): a full fix layer over 381 chained sprites,
// 32-tile and shrunk ones among them, more than half of them on the screen, the chains
// moving every frame, one sprite's tiles, a fix column and 32 palette words
// rewritten every frame.  The picture shows the fix layer and the sprites;
// on the raster board the fix layer has one colour set above the split and
// the other below it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "msdos/bitmap.h"
#include "support/synthetic_checks.h"
#include "support/synthetic_sets.h"
#include "tools/synthset/neogeo_busy_scene.h"

namespace {

namespace busy = neobusy;

struct Frame {
  std::vector<uint16_t> vram, palette;
  int fix_bank = -1;
  std::vector<std::vector<uint32_t>> pixels;  // visible rows
};

// The sprites the screen update draws: height above 0 and x within the
// visible columns, x following the chain rules of the sprite list.
struct SpriteCount {
  int heads = 0, chained = 0, tall = 0, shrunk = 0, on_screen = 0;
};
SpriteCount count_sprites(const std::vector<uint16_t>& vram) {
  SpriteCount n;
  int sx = 0, step = 16, height = 0;
  for (int s = 1; s < 384; s++) {
    const uint16_t shrink = vram[0x8000 + size_t(s)], y = vram[0x8200 + size_t(s)], x = vram[0x8400 + size_t(s)];
    if (y & 0x40) {
      sx += step;
      if (sx >= 0x1f0) sx -= 0x200;
      n.chained++;
    } else {
      sx = x >> 7;
      if (sx >= 0x1f0) sx -= 0x200;
      height = y & 0x3f;
      if (height > 0) n.heads++;
      if (height == 32) n.tall += 1;
    }
    if (height == 0) continue;
    step = ((shrink >> 8) & 15) + 1;
    if ((shrink & 0xff) != 0xff || step < 16) n.shrunk++;
    if (sx + step > 8 && sx <= 311) n.on_screen++;
  }
  return n;
}

struct Case {
  const char* game;
  bool raster;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.game; }

class NeoBusyScene : public testing::TestWithParam<Case> {};

constexpr int kFrame = 80;

TEST_P(NeoBusyScene, ShowsItsFixLayerSpritesAndSplit) {
  const Case& c = GetParam();
  vorn_test::SyntheticSetRun run(c.game, 44100, vorn_test::synthetic_busy_set_dir());
  if (!run.available()) GTEST_SKIP() << run.why();
  ASSERT_TRUE(run.make_cfg());
  std::vector<Frame> frames;
  std::vector<int> frame_numbers;
  ClipRect area{};
  int shown = 0;
  run.host.on_frame([&] {
    if (++shown < kFrame) return;
    Frame f;
    f.vram.assign(neo_vram, neo_vram + NEO_VRAM_WORDS);
    f.fix_bank = neo_fix_bank;
    f.palette.assign(neo_palette_ram[neo_palette_bank], neo_palette_ram[neo_palette_bank] + 64);
    // Colours as they stand (raster board) or colour numbers (palette).
    std::map<uint32_t, uint32_t> colour_of;
    if (!c.raster)
      for (int i = 4095; i >= 0; i--) colour_of[Machine->pens[i]] = uint32_t(i);
    const HostBitmap* bitmap = run.host.last_bitmap();
    const ClipRect& v = Machine->visible_area;
    for (int y = v.min_y; y <= v.max_y; y++) {
      std::vector<uint32_t> row;
      for (int x = v.min_x; x <= v.max_x; x++) {
        const uint32_t value = bitmap->depth == 32 ? static_cast<const uint32_t*>(bitmap->line[y])[x]
                                                   : static_cast<const uint16_t*>(bitmap->line[y])[x];
        row.push_back(c.raster ? value : colour_of[value]);
      }
      f.pixels.push_back(row);
    }
    area = v;
    frames.push_back(f);
    frame_numbers.push_back(vorn_test::m68k_word(neoscene::kFrames));
  });
  ASSERT_EQ(run.run(kFrame + 1), 0) << run.out();
  ASSERT_EQ(frames.size(), 2u);
  const Frame& f = frames[0];
  const Frame& next = frames[1];

  // A full fix map of the game's tiles.
  int blank = 0;
  for (int i = 0; i < busy::kFixColumns * busy::kFixRows; i++) blank += (f.vram[0x7000 + size_t(i)] & 0xfff) == 0;
  EXPECT_EQ(blank, 0);
  EXPECT_EQ(f.fix_bank, 0) << "the game's fix tiles";

  // 381 sprites in chains: 32-tile and shrunk ones; most of them drawn.
  const SpriteCount n = count_sprites(f.vram);
  EXPECT_EQ(n.heads + n.chained, busy::kSprites);
  EXPECT_EQ(n.heads, busy::kChains + 1);
  EXPECT_EQ(n.tall, 6);
  int shrunk = 0;
  for (const busy::Chain& chain : busy::chains()) shrunk += chain.shrink != 0x0fff ? chain.count : 0;
  EXPECT_EQ(n.shrunk, shrunk);
  EXPECT_GT(n.on_screen, busy::kSprites / 2);
  int moved = 0;
  for (int s = 1; s <= busy::kSprites; s++) moved += f.vram[0x8400 + size_t(s)] != next.vram[0x8400 + size_t(s)];
  EXPECT_EQ(moved, busy::kChains + 1) << "every chain's head moves";
  int recoloured = 0;
  for (int i = 32; i < 64; i++) recoloured += f.palette[size_t(i)] != next.palette[size_t(i)];
  EXPECT_EQ(recoloured, 32);

  // The fix pixels by pen, above and below the split (screen line 109 on the
  // raster board), leaving out the columns rewritten around these frames.
  std::map<int, std::set<uint32_t>> above, below;
  int fix_pixels = 0, sprite_pixels = 0, other = 0;
  const ClipRect& v = area;
  const int frame = frame_numbers[0];
  for (int y = v.min_y; y <= v.max_y; y++)
    for (int x = v.min_x; x <= v.max_x; x++) {
      const uint32_t value = f.pixels[size_t(y - v.min_y)][size_t(x - v.min_x)];
      const int col = x / 8, row = y / 8;
      const uint16_t word = f.vram[0x7000 + size_t(32 * col + row)];
      const int pen = busy::fix_pen(word & 0xfff, x % 8, y % 8);
      if (!c.raster) {
        const int colour = int(value);
        if (pen != 0) {
          fix_pixels++;
          EXPECT_EQ(colour, 16 + pen) << "fix pixel " << x << ", " << y;
        } else if (colour >= 32 && colour < 18 * 16) {
          sprite_pixels++;
        } else {
          other++;
        }
        continue;
      }
      if (pen == 0 || ((col - frame + 1) % 32 + 32) % 32 <= 2) continue;
      if (y < 100) above[pen].insert(value);
      if (y > 120) below[pen].insert(value);
    }
  if (!c.raster) {
    const int area = (v.max_x - v.min_x + 1) * (v.max_y - v.min_y + 1);
    EXPECT_GT(fix_pixels, area / 5);
    EXPECT_GT(sprite_pixels, area / 3);
    return;
  }
  ASSERT_EQ(above.size(), 15u);
  for (const auto& [pen, values] : above) {
    ASSERT_EQ(values.size(), 1u) << "pen " << pen << " above the split";
    ASSERT_EQ(below[pen].size(), 1u) << "pen " << pen << " below the split";
    EXPECT_NE(*values.begin(), *below[pen].begin()) << "pen " << pen;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, NeoBusyScene, testing::Values(Case{"nam1975", false}, Case{"eightman", true}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.game); });

}  // namespace
