// The CPS palette conversion: both families' brightness formulas, and words
// unchanged since the last conversion left alone.
#include <gtest/gtest.h>

#include "cps_video_fixture.h"
#include "drivers/cps1/cps_screen.h"
#include "state.h"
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

}  // namespace
