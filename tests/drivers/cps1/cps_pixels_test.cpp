// The CPS1 screen update drawn for real: tile layers and front ends into a
// 16-bit screen from a small packed gfx ROM, checked pixel by pixel where a
// sprite meets a scroll 1 tile with a priority pen.
#include <gtest/gtest.h>

#include <vector>

#include "common.h"
#include "driver.h"
#include "drivers/cps1/cps_config.h"
#include "drivers/cps1/cps_screen.h"
#include "drivers/cps1/cps_video.h"
#include "machine.h"
#include "msdos/bitmap.h"
#include "region.h"
#include "state.h"
#include "support/cps_planar.h"
#include "support/headless_host.h"
#include "support/palette_host.h"
#include "video/gfx.h"
#include "video/palette.h"
#include "video/pixel.h"
#include "video/tilelayer.h"

namespace {

class CpsPixels : public testing::Test {
 protected:
  virtual bool cps2() const { return false; }
  void SetUp() override {
    saved_ = *Machine;
    desc_.total_colors = 4096;
    desc_.screen_width = 512;
    desc_.screen_height = 256;
    desc_.visible_area = {64, 447, 16, 239};
    game_.parent = &empty_game_record;
    game_.name = cps2() ? "sfa" : "ffight";
    Machine->drv = &desc_;
    Machine->gamedrv = &game_;
    Machine->color_depth = 16;
    Machine->orientation = 0;
    Machine->visible_area = desc_.visible_area;
    ASSERT_EQ(palette_open(), 0);
    ASSERT_EQ(palette_build_pens(), 0);
    Machine->scrbitmap = osd_alloc_bitmap(512, 256, 16);
    select_pixel_access();
    ASSERT_EQ(tilelayers_open(), 0);

    // Set 0 element 1: pen 1 in its left half, pen 2 in its right half.
    // Set 1 element 2: pen 3 everywhere.
    std::vector<uint8_t> packed(0x10000, 0xff);
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) vorn_test::cps_packed_put(packed, 0, 1, x, y, x < 4 ? 1 : 2);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        vorn_test::cps_packed_put(packed, 1, 2, x, y, 3);
        vorn_test::cps_packed_put(packed, 1, 3, x, y, 4);
      }
    const std::vector<uint8_t> rom = vorn_test::cps_planar_encode(packed);
    ASSERT_EQ(mem_region_alloc(REGION_GFX1, uint32_t(rom.size()), 0), 0);
    std::copy(rom.begin(), rom.end(), mem_region_base(REGION_GFX1));
    cps_gfx_to_packed();
    for (int i = 0; i < 3; i++) {
      GfxSetLayout l = *cps_gfx_decode_list[i].layout;
      l.total = uint32_t(rom.size() * 8 / l.element_increment);
      Machine->gfx[i] = gfxset_decode(mem_region_base(REGION_GFX1), &l, rom.size());
      ASSERT_NE(Machine->gfx[i], nullptr);
      Machine->gfx[i]->colortable = Machine->remapped_colortable;
      Machine->gfx[i]->total_color_codes = 256;
    }

    cps_regs = regs_.data();
    cps_regs_size = uint32_t(regs_.size() * 2);
    cps_gfxram = gfxram_.data();
    cps_gfxram_size = uint32_t(gfxram_.size() * 2);
    cps_objram1 = objram1_.data();
    cps_objram2 = objram2_.data();
    cps2_output_regs = output_.data();
    ASSERT_EQ(cps2() ? cps2_video_start() : cps1_video_start(), 0);

    // Scroll 1 (tile map at 0): one tile at column 10, row 4; the rest blank.
    // Scroll 2 and 3 (maps at 0x4000 and 0x8000) show element 100, all pen 15.
    for (int t = 0; t < 4096; t++) {
      gfxram_[size_t(t) * 2] = 0x20;
      gfxram_[0x2000 + size_t(t) * 2] = 100;
      gfxram_[0x4000 + size_t(t) * 2] = 100;
    }
    const int t = cps_scroll1_map(10, 4, 64, 64);
    gfxram_[size_t(t) * 2] = 1;
    gfxram_[size_t(t) * 2 + 1] = 0;
    // Palette at 0xc000: every colour of its own.
    for (int i = 0; i < 4096; i++) gfxram_[0xc000 / 2 + size_t(i)] = uint16_t(0xf000 | (i & 0xfff));
    // Sprite list at 0x20000: one 16 x 16 sprite over the tile, then the end.
    uint16_t* e = &gfxram_[0x20000 / 2];
    e[0] = 76, e[1] = 28, e[2] = 2, e[3] = 1;
    e[7] = 0xff00;
    if (cps2()) {
      // Sprite 0 of priority 0 as on CPS1, sprite 1 of priority 7 (colour 2,
      // pen 4) at x 84-99, y 36-51; the layers' priorities: scroll 1 3.
      uint16_t* o = objram1_.data();
      o[0] = 76, o[1] = 28, o[2] = 2, o[3] = 1;
      o[4] = 84 | (7 << 13), o[5] = 36, o[6] = 3, o[7] = 2;
      o[9] = 0x8000;
      output_[4] = 0x40;  // no x offset
      output_[2] = 0x0030;
    } else {
      regs_[0x66 / 2] = 0x0002;  // group 0: pen 1 is a priority pen
    }
    cps_video_eof();
  }
  void TearDown() override {
    cps_video_stop();
    for (int i = 0; i < 3; i++) gfxset_free(Machine->gfx[i]);
    mem_region_free(REGION_GFX1);
    tilelayers_close();
    osd_release_bitmap(Machine->scrbitmap);
    palette_close();
    state_save_registry_clear();
    cps_regs = cps_gfxram = cps_objram1 = cps_objram2 = cps2_output_regs = nullptr;
    cps1_game_config = nullptr;
    cps_version = 0;
    *Machine = saved_;
  }
  uint32_t at(int x, int y) const { return static_cast<const uint16_t*>(Machine->scrbitmap->line[y])[x]; }
  uint32_t pen(int colour) const { return Machine->pens[colour]; }
  void draw(int s0, int s1, int s2, int s3) {
    regs_[size_t(cps1_game_config->layer_control / 2)] =
        uint16_t((s0 << 6) | (s1 << 8) | (s2 << 10) | (s3 << 12) | 0x0e);
    cps_video_update(Machine->scrbitmap);
  }

  vorn_test::HeadlessHost host_;
  vorn_test::PaletteHostFake palette_host_;
  MachineDesc desc_{};
  GameRecord game_{};
  MachineRuntime saved_{};
  std::vector<uint16_t> regs_ = std::vector<uint16_t>(CPS_REGS_WORDS);
  std::vector<uint16_t> gfxram_ = std::vector<uint16_t>(0x30000 / 2);
  std::vector<uint16_t> objram1_ = std::vector<uint16_t>(CPS_OBJRAM_BYTES / 2);
  std::vector<uint16_t> objram2_ = std::vector<uint16_t>(CPS_OBJRAM_BYTES / 2);
  std::vector<uint16_t> output_ = std::vector<uint16_t>(6);
};

// Tile pixels: x 80-83 pen 1 (priority), 84-87 pen 2, y 32-39; scroll 1
// colours from code 32.  The sprite: x 76-91, y 28-43, pen 3 of colour 1.
constexpr int TILE_PRI = 32 * 16 + 1, TILE_PLAIN = 32 * 16 + 2, SPRITE = 16 + 3, BACK = 4095;

TEST_F(CpsPixels, SpriteBehindTheLayerBelowOnlyOnItsPriorityPens) {
  draw(1, 0, 2, 3);
  const struct {
    int x, y, colour;
  } want[] = {
      {80, 32, TILE_PRI}, {83, 39, TILE_PRI},   {84, 32, SPRITE}, {87, 39, SPRITE}, {76, 28, SPRITE},
      {91, 43, SPRITE},   {79, 35, SPRITE},     {88, 35, SPRITE}, {92, 35, BACK},   {75, 35, BACK},
      {80, 44, BACK},     {200, 100, BACK},
  };
  for (const auto& w : want) EXPECT_EQ(at(w.x, w.y), pen(w.colour)) << w.x << "," << w.y;
}

TEST_F(CpsPixels, SpriteAtTheBackUnderEveryOpaqueLayerPixel) {
  draw(0, 1, 2, 3);
  const struct {
    int x, y, colour;
  } want[] = {
      {80, 32, TILE_PRI}, {83, 39, TILE_PRI}, {84, 32, TILE_PLAIN}, {87, 39, TILE_PLAIN},
      {76, 28, SPRITE},   {79, 35, SPRITE},   {88, 35, SPRITE},     {92, 35, BACK},
  };
  for (const auto& w : want) EXPECT_EQ(at(w.x, w.y), pen(w.colour)) << w.x << "," << w.y;
}

class CpsPixels2 : public CpsPixels {
 protected:
  bool cps2() const override { return true; }
};

constexpr int SPRITE_HIGH = 32 + 4;

// Slots (1, 0, 2, 3) draw scroll 1 in slot 0 once the sprites leave theirs:
// priority 0 stays under every layer pixel, priority 7 above, and of two
// sprites the later entry, drawn first, stays in front.
TEST_F(CpsPixels2, SpritePrioritiesAgainstTheLayers) {
  draw(1, 0, 2, 3);
  const struct {
    int x, y, colour;
  } want[] = {
      {80, 32, TILE_PRI},    {84, 32, TILE_PLAIN},  {83, 35, TILE_PRI},     {76, 28, SPRITE},   {79, 35, SPRITE},
      {84, 36, SPRITE_HIGH}, {87, 39, SPRITE_HIGH}, {89, 40, SPRITE_HIGH},  {90, 33, SPRITE},   {99, 51, SPRITE_HIGH},
      {100, 40, BACK},       {80, 44, BACK},
  };
  for (const auto& w : want) EXPECT_EQ(at(w.x, w.y), pen(w.colour)) << w.x << "," << w.y;
}

}  // namespace
