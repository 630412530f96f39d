// The CPS palette conversion: both families' brightness formulas, and words
// unchanged since the last conversion left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "cps_video_fixture.h"
#include "drivers/cps1/cps_screen.h"
#include "state.h"
#include "common.h"
#include "msdos/bitmap.h"
#include "region.h"
#include "support/headless_host.h"
#include "video/pixel.h"
#include "support/palette_host.h"
#include "video/palette.h"

namespace {

class CpsPalette : public cpstest::CpsVideoTest {
 protected:
  void SetUp() override {
    CpsVideoTest::SetUp();
    saved_drv_ = Machine->drv;
    saved_depth_ = Machine->color_depth;
    desc_.total_colors = 4096;
    Machine->drv = &desc_;
    Machine->color_depth = 16;
    ASSERT_EQ(palette_open(), 0);
    ASSERT_EQ(palette_build_pens(), 0);
  }
  void TearDown() override {
    palette_close();
    state_save_registry_clear();
    Machine->drv = saved_drv_;
    Machine->color_depth = saved_depth_;
    CpsVideoTest::TearDown();
  }
  // Palette word i at the snapshot's palette base.
  uint16_t& word(int i) { return gfxram[cps_snapshot.palette_base / 2 + size_t(i)]; }
  void colour(int i, uint8_t rgb[3]) { palette_read_color(i, &rgb[0], &rgb[1], &rgb[2]); }

  vorn_test::PaletteHostFake host_;
  MachineDesc desc_{};
  const MachineDesc* saved_drv_ = nullptr;
  int saved_depth_ = 0;
};

TEST_F(CpsPalette, BrightnessScalesTheComponents) {
  const struct {
    int family;
    uint16_t w;
    uint8_t r, g, b;
  } cases[] = {
      {1, 0x0f00, 0, 0, 0},       // brightness 0 is black on CPS1
      {1, 0xff00, 255, 0, 0},
      {1, 0xf123, 17, 34, 51},
      {1, 0x1fff, 45, 45, 45},    // 15 x 3
      {2, 0x0f00, 131, 0, 0},     // 15 x 17 x 16 / 31
      {2, 0xf0f0, 0, 255, 0},
      {2, 0x7008, 0, 0, 100},     // 8 x 17 x 23 / 31
  };
  for (const auto& c : cases) {
    start("ffight", c.family);
    word(7) = c.w;
    cps_palette_update();
    uint8_t rgb[3];
    colour(7, rgb);
    EXPECT_EQ(rgb[0], c.r) << std::hex << c.w;
    EXPECT_EQ(rgb[1], c.g) << std::hex << c.w;
    EXPECT_EQ(rgb[2], c.b) << std::hex << c.w;
    EXPECT_EQ(cps_palette_shadow[7], c.w);
  }
}

TEST_F(CpsPalette, UnchangedWordsAreNotConvertedAgain) {
  start("ffight");
  word(0) = 0xffff;
  word(4095) = 0xf00f;
  cps_palette_update();
  uint8_t rgb[3];
  colour(4095, rgb);
  EXPECT_EQ(rgb[2], 255);
  // Colours set behind the update's back stay while their words stay.
  palette_set_color(0, 1, 2, 3);
  palette_set_color(4095, 1, 2, 3);
  palette_set_color(100, 4, 5, 6);  // word 0, shadow 0
  cps_palette_update();
  for (int i : {0, 4095}) {
    colour(i, rgb);
    EXPECT_EQ(rgb[0], 1) << i;
  }
  colour(100, rgb);
  EXPECT_EQ(rgb[0], 4);
  word(0) = 0xf100;
  cps_palette_update();
  colour(0, rgb);
  EXPECT_EQ(rgb[0], 17);
}

// A state holds the host colours but not the words last converted: after a
// load the next update converts every word, changed or not, once.
TEST_F(CpsPalette, AfterALoadEveryWordIsConvertedOnce) {
  start("ffight");
  word(3) = 0xf123;
  cps_palette_update();
  palette_set_color(3, 9, 9, 9);
  palette_set_color(200, 9, 9, 9);  // word 0
  for (const StateSaveFunc& f : state_save_registry().postload) f.func();
  cps_palette_update();
  uint8_t rgb[3];
  colour(3, rgb);
  EXPECT_EQ(rgb[0], 17);
  EXPECT_EQ(rgb[2], 51);
  colour(200, rgb);
  EXPECT_EQ(rgb[0], 0);
  palette_set_color(3, 9, 9, 9);
  cps_palette_update();
  colour(3, rgb);
  EXPECT_EQ(rgb[0], 9);
}

TEST_F(CpsPalette, PaletteBasePastTheGfxRamReadsZero) {
  start("ffight");
  std::fill(gfxram.begin(), gfxram.end(), 0xffff);
  palette_set_color(5, 9, 9, 9);
  cps_regs[CPS_REG_PALETTE_BASE] = 0x93f8;  // 0x3f800: 8 KB past the 0x30000 bytes
  cps_register_snapshot();
  cps_palette_update();  // every word reads 0, equal to the shadow
  uint8_t rgb[3];
  colour(5, rgb);
  EXPECT_EQ(rgb[0], 9);
  cps_regs[CPS_REG_PALETTE_BASE] = 0x92f8;  // 0x2f800: 2 KB inside, 6 KB past
  cps_register_snapshot();
  cps_palette_update();
  colour(0, rgb);
  EXPECT_EQ(rgb[0], 255);
  colour(1023, rgb);
  EXPECT_EQ(rgb[0], 255);
  colour(1024, rgb);
  EXPECT_EQ(rgb[0], 0);
}

// Stars drawn into a 16-bit bitmap: where each star lands and with which pen.
class CpsStars : public CpsPalette {
 protected:
  void SetUp() override {
    CpsPalette::SetUp();
    saved_visible_ = Machine->visible_area;
    saved_bitmap_ = Machine->scrbitmap;
    Machine->visible_area = {0, 383, 0, 223};
    bitmap_ = osd_alloc_bitmap(512, 256, 16);
    Machine->scrbitmap = bitmap_;
    select_pixel_access();
    ASSERT_EQ(mem_region_alloc(REGION_GFX2, 4096 * 8, 0), 0);
    stars_ = mem_region_base(REGION_GFX2);
    std::memset(stars_, 0x0f, 4096 * 8);
    start("forgottn");  // star enables 0x30
    flip_x_state = 0;
  }
  void TearDown() override {
    flip_x_state = 0;
    mem_region_free(REGION_GFX2);
    Machine->scrbitmap = saved_bitmap_;
    Machine->visible_area = saved_visible_;
    osd_release_bitmap(bitmap_);
    CpsPalette::TearDown();
  }
  void enable(uint16_t ctl) {
    cps_regs[0x66 / 2] = ctl;
    cps_register_snapshot();
  }
  // The pixels that are not 0, as (x, y, value).
  std::vector<std::array<int, 3>> lit() const {
    std::vector<std::array<int, 3>> out;
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 512; x++) {
        const uint16_t v = static_cast<const uint16_t*>(bitmap_->line[y])[x];
        if (v != 0) out.push_back({x, y, v});
      }
    return out;
  }
  int pen(int index) const { return int(Machine->pens[index]); }

  vorn_test::HeadlessHost host_;
  HostBitmap* bitmap_ = nullptr;
  uint8_t* stars_ = nullptr;
  ClipRect saved_visible_{};
  HostBitmap* saved_bitmap_ = nullptr;
};

TEST_F(CpsStars, AStarLandsByItsRecordAndCyclesItsColour) {
  stars_[300 * 8 + 0] = 0x25;  // layer B
  enable(0x30);
  const struct {
    int frame, step;
  } frames[] = {{0, 0}, {15, 0}, {16, 1}, {255, 15}, {256, 0}};
  for (const auto& f : frames) {
    for (int y = 0; y < 256; y++) std::memset(bitmap_->line[y], 0, 512 * 2);
    cps_draw_stars_at_frame(bitmap_, f.frame);
    const auto got = lit();
    ASSERT_EQ(got.size(), 1u) << f.frame;
    EXPECT_EQ(got[0][0], 37);
    EXPECT_EQ(got[0][1], 44);
    EXPECT_EQ(got[0][2], pen(0x800 + 16 + f.step)) << f.frame;
  }
}

TEST_F(CpsStars, ScrollFlipEnablesAndTheVisibleEdge) {
  stars_[300 * 8 + 4] = 0x25;   // layer A at (37, 44)
  stars_[0 * 8 + 0] = 0xe3;     // layer B star 0: x 3, group 7
  stars_[4095 * 8 + 4] = 0x1f;  // layer A: x 15 x 32 + 31 = 511, y 255: off the visible area
  const struct {
    const char* what;
    uint16_t ctl;
    int scroll[4];  // words 12 to 15: B x, y, A x, y
    bool flipped;
    std::vector<std::array<int, 2>> places;  // (x, y) in drawing order A then B
    std::vector<int> pens;
  } cases[] = {
      {"both", 0x30, {0, 0, 0, 0}, false, {{3, 0}, {37, 44}}, {0x800 + 0x70, 0xa00 + 16}},
      {"A scrolled", 0x30, {0, 0, 5, 50}, false, {{3, 0}, {32, 250}}, {0x800 + 0x70, 0xa00 + 16}},
      {"B wraps x", 0x30, {4, 1, 0, 0}, false, {{37, 44}}, {0xa00 + 16}},  // B at (0x1ff, 0xff): off
      // Flipped, the last star of A comes from (511, 255) to the corner.
      {"flipped", 0x30, {0, 0, 0, 0}, true, {{0x1ff - 37, 0xff - 44}, {0x1ff - 3, 0xff}, {0, 0}}, {}},
      {"none enabled", 0x00, {0, 0, 0, 0}, false, {}, {}},
  };
  for (const auto& c : cases) {
    for (int y = 0; y < 256; y++) std::memset(bitmap_->line[y], 0, 512 * 2);
    for (int i = 0; i < 4; i++) cps_regs[12 + i] = uint16_t(c.scroll[i]);
    flip_x_state = c.flipped ? -1 : 0;
    enable(c.ctl);
    cps_draw_stars_at_frame(bitmap_, 0);
    std::vector<std::array<int, 2>> got;
    for (const auto& p : lit()) got.push_back({p[0], p[1]});
    std::vector<std::array<int, 2>> want;
    for (const auto& p : c.places)
      if (p[0] <= 383 && p[1] <= 223) want.push_back(p);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.what;
    if (!c.pens.empty() && got.size() == c.pens.size()) {
      std::vector<int> got_pens, want_pens;
      for (const auto& p : lit()) got_pens.push_back(p[2]);
      for (int p : c.pens) want_pens.push_back(pen(p));
      std::sort(got_pens.begin(), got_pens.end());
      std::sort(want_pens.begin(), want_pens.end());
      EXPECT_EQ(got_pens, want_pens) << c.what;
    }
  }
}

TEST_F(CpsStars, AShortRegionEndsTheWalk) {
  mem_region_free(REGION_GFX2);
  ASSERT_EQ(mem_region_alloc(REGION_GFX2, 301 * 8 + 3, 0), 0);  // record 300 whole, 301 cut
  stars_ = mem_region_base(REGION_GFX2);
  std::memset(stars_, 0x0f, 301 * 8 + 3);
  stars_[300 * 8] = 0x25;
  stars_[301 * 8] = 0x01;
  enable(0x30);
  cps_draw_stars(bitmap_);
  const auto got = lit();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0][0], 37);
  // Without GFX 2 nothing is drawn.
  mem_region_free(REGION_GFX2);
  for (int y = 0; y < 256; y++) std::memset(bitmap_->line[y], 0, 512 * 2);
  cps_draw_stars(bitmap_);
  EXPECT_TRUE(lit().empty());
}

}  // namespace
