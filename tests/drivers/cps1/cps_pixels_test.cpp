// The CPS screen update drawn for real: tile layers and front ends into a
// 16-bit screen from a small packed gfx ROM, checked at chosen pixels and
// over whole frames.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "support/tile_reference.h"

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
#include "video/drawing.h"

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
    std::vector<uint8_t>& packed = packed_;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) vorn_test::cps_packed_put(packed, 0, 1, x, y, x < 4 ? 1 : 2);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        vorn_test::cps_packed_put(packed, 1, 2, x, y, 3);
        vorn_test::cps_packed_put(packed, 1, 3, x, y, 4);
      }
    // Set 1 elements 0x10-0x2f: a pattern of their own with pen 15 holes.
    for (uint32_t e = 0x10; e < 0x30; e++)
      for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) vorn_test::cps_packed_put(packed, 1, e, x, y, int(x * 3 + y + e) % 16);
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
  std::vector<uint8_t> packed_ = std::vector<uint8_t>(0x10000, 0xff);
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

// Whole frames: the screen the update draws equals, pixel for pixel, one
// put together here from each layer alone (the reference compositor), a
// slow sprite renderer reading the painted tiles, and the layering rules.
class CpsFrame : public CpsPixels {
 protected:
  struct Plane {
    explicit Plane(int depth) : bitmap(osd_alloc_bitmap(512, 256, depth)) {
      for (int y = 0; y < 256; y++) std::memset(bitmap->line[y], 0, size_t(512 * depth / 8));
    }
    ~Plane() { osd_release_bitmap(bitmap); }
    int at(int x, int y) const {
      return bitmap->depth == 8 ? static_cast<const uint8_t*>(bitmap->line[y])[x]
                                : static_cast<const uint16_t*>(bitmap->line[y])[x];
    }
    HostBitmap* bitmap;
  };
  // The front-most sprite pixel: colour index and sprite priority.
  struct SpritePixel {
    int colour = -1, priority = 0;
  };
  struct Sprite {
    int x, y, code, attr, priority;
  };

  void SetUp() override {
    CpsPixels::SetUp();
    regs_[0] = 0x200;                                // sprites at 0x20000
    regs_[1] = 0x00, regs_[2] = 0x40, regs_[3] = 0x80;  // tile maps
    regs_[4] = 0x280;                                // row scroll at 0x28000
    regs_[5] = 0xc0;                                 // palette at 0xc000
    const int scroll[6] = {5, 3, 21, 9, 40, 70};
    for (int i = 0; i < 6; i++) regs_[size_t(6 + i)] = uint16_t(scroll[i]);
    // Brightness 0 to 15 across the colours.
    for (int i = 0; i < 4096; i++) gfxram_[0xc000 / 2 + size_t(i)] = uint16_t(((i * 7) & 0xf) << 12 | (i & 0xfff));
    put(1, cps_scroll2_map(7, 4, 64, 64), 2, 0x0002);     // pen 3, colour 2
    put(1, cps_scroll2_map(9, 2, 64, 64), 0x14, 0x0005);  // the pattern
    put(2, cps_scroll3_map(5, 4, 64, 64), 5, 0x0001);     // part of the pattern
    // A 2 x 2 block flipped in x, colour 3, over the scroll 2 and 3 tiles.
    uint16_t* e = &gfxram_[0x20000 / 2 + 4];
    e[0] = 100, e[1] = 60, e[2] = 0x10, e[3] = 0x1123;
    e[7] = 0xff00;
  }
  void put(int layer, int t, uint16_t code, uint16_t attr) {
    gfxram_[size_t(layer) * 0x2000 + size_t(t) * 2] = code;
    gfxram_[size_t(layer) * 0x2000 + size_t(t) * 2 + 1] = attr;
  }
  vorn_test::ReferenceLayer reference(int n) const {
    constexpr TileDescFn descs[3] = {cps_scroll1_tile_info, cps_scroll2_tile_info, cps_scroll3_tile_info};
    constexpr TileMemoryMapFn maps[3] = {cps_scroll1_map, cps_scroll2_map, cps_scroll3_map};
    vorn_test::ReferenceLayer l;
    l.desc = descs[n], l.map = maps[n], l.type = TILELAYER_SPLIT;
    l.tile_width = l.tile_height = 8 << n, l.columns = l.rows = 64;
    for (int g = 0; g < 4; g++) l.front_mask[g] = 0xffff, l.back_mask[g] = 0x8000;
    l.front_mask[0] = cps2() ? 0xffff : 0xfffd;  // CPS1 group 0: pen 1 in front
    l.scroll_x = {regs_[size_t(6 + 2 * n)]}, l.scroll_y = {regs_[size_t(7 + 2 * n)]};
    if (n == 1 && (regs_[0x11] & 1)) {
      l.scroll_x.assign(1024, 0);
      for (int i = 0; i < 256; i++)
        l.scroll_x[size_t((i + regs_[7 + 2]) & 0x3ff)] =
            gfxram_[0x28000 / 2 + size_t((regs_[0x10] + i) & 0x3ff)] + regs_[6 + 2];
    }
    return l;
  }
  int sprite_pen(int element, int x, int y) const {
    const vorn_test::PackedAt a = vorn_test::cps_packed_at(1, uint32_t(element), x, y);
    return (packed_[a.byte] >> a.shift) & 0xf;
  }
  // Sprites in drawing order; the first opaque pixel drawn stays in front.
  std::vector<SpritePixel> render_sprites(const std::vector<Sprite>& list, bool wrap_columns, int position_mask) {
    std::vector<SpritePixel> out(512 * 256);
    for (const Sprite& s : list) {
      const bool fx = s.attr & 0x20, fy = s.attr & 0x40;
      const int w = (s.attr & 0xff00) ? ((s.attr >> 8) & 0xf) + 1 : 1;
      const int h = (s.attr & 0xff00) ? (s.attr >> 12) + 1 : 1;
      for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++) {
          int element = s.code + (fx ? w - 1 - i : i) + 16 * (fy ? h - 1 - j : j);
          if (wrap_columns && !fx && !fy) element = (s.code & ~0xf) + ((s.code + i) & 0xf) + 16 * j;
          for (int py = 0; py < 16; py++)
            for (int px = 0; px < 16; px++) {
              const int sx = ((s.x + 16 * i) & position_mask) + px, sy = ((s.y + 16 * j) & position_mask) + py;
              const ClipRect& v = Machine->visible_area;
              if (sx < v.min_x || sx > v.max_x || sy < v.min_y || sy > v.max_y) continue;
              const int pen = sprite_pen(element, fx ? 15 - px : px, fy ? 15 - py : py);
              SpritePixel& o = out[size_t(sy) * 512 + size_t(sx)];
              if (pen == 15 || o.colour >= 0) continue;
              o.colour = (s.attr & 0x1f) * 16 + pen, o.priority = s.priority;
            }
        }
    }
    return out;
  }
  // Each layer alone: its colours, where it is opaque, and (CPS1) where its
  // front half lies.
  struct Layer {
    Plane colours{16}, opaque{8}, front{8};
  };
  void draw_layers(Layer (&layers)[3]) {
    for (int n = 0; n < 3; n++) {
      const vorn_test::ReferenceLayer l = reference(n);
      vorn_test::reference_draw(l, layers[n].colours.bitmap, layers[n].opaque.bitmap, TILEDRAW_BACK, 1);
      vorn_test::reference_draw(l, nullptr, layers[n].front.bitmap, 0x40, 1);
    }
  }
  void expect_screen(const std::vector<int>& want) {
    int wrong = 0;
    const ClipRect& v = Machine->visible_area;
    for (int y = v.min_y; y <= v.max_y; y++)
      for (int x = v.min_x; x <= v.max_x; x++)
        if (at(x, y) != pen(want[size_t(y) * 512 + size_t(x)]) && wrong++ < 8)
          ADD_FAILURE() << "at " << x << "," << y << ": " << at(x, y) << " not "
                        << pen(want[size_t(y) * 512 + size_t(x)]);
    EXPECT_EQ(wrong, 0);
    // Each colour shown carries its palette word's brightness and guns.
    std::map<int, vorn_test::PenChange> host;
    for (const vorn_test::PenChange& c : palette_host_.pens()) host[c.pen] = c;
    std::set<int> shown(want.begin(), want.end());
    for (int colour : shown) {
      const uint16_t word = gfxram_[0xc000 / 2 + size_t(colour)];
      const int b = word >> 12;
      auto gun = [&](int c) { return cps2() ? c * 17 * (b + 16) / 31 : (b == 0 ? 0 : c * (b + 2)); };
      // A colour never changed keeps the black of the start.
      const auto it = host.find(int(pen(colour)));
      const vorn_test::PenChange got = it != host.end() ? it->second : vorn_test::PenChange{int(pen(colour)), 0, 0, 0};
      EXPECT_EQ(got, (vorn_test::PenChange{int(pen(colour)), uint8_t(gun((word >> 8) & 0xf)),
                                                   uint8_t(gun((word >> 4) & 0xf)), uint8_t(gun(word & 0xf))}))
          << colour;
    }
  }
  // CPS1: the layers of the slots back to front, the sprites in slot 0 over
  // the layers before them except on the front half of the one just below.
  void expect_cps1_frame(const int slot[4]) {
    cps_video_eof();
    draw(slot[0], slot[1], slot[2], slot[3]);
    Layer layers[3];
    draw_layers(layers);
    std::vector<Sprite> list;
    for (int n = 0; n < 256; n++) {
      const uint16_t* e = &gfxram_[0x20000 / 2 + size_t(n) * 4];
      if (e[3] == 0xff00) break;
      list.push_back({e[0], e[1], e[2], e[3], 0});
    }
    const std::vector<SpritePixel> sprites = render_sprites(list, false, 0x1ff);
    std::vector<int> want(512 * 256, BACK);
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 512; x++) {
        int& w = want[size_t(y) * 512 + size_t(x)];
        for (int k = 0; k < 4; k++) {
          if (slot[k] != 0) {
            const Layer& l = layers[slot[k] - 1];
            if (l.opaque.at(x, y)) w = l.colours.at(x, y);
            continue;
          }
          const SpritePixel& s = sprites[size_t(y) * 512 + size_t(x)];
          if (s.colour < 0) continue;
          if (k > 0 && slot[k - 1] != 0 && layers[slot[k - 1] - 1].front.at(x, y)) continue;
          w = s.colour;
        }
      }
    expect_screen(want);
  }
};

TEST_F(CpsFrame, Cps1SpriteBetweenScroll1AndScroll2) {
  const int slot[4] = {1, 0, 2, 3};
  expect_cps1_frame(slot);
}

TEST_F(CpsFrame, Cps1SpritesAtTheBack) {
  const int slot[4] = {0, 1, 2, 3};
  expect_cps1_frame(slot);
}

TEST_F(CpsFrame, Cps1SpritesInFront) {
  const int slot[4] = {3, 2, 1, 0};
  expect_cps1_frame(slot);
}

TEST_F(CpsFrame, Cps1RowScrollOnScroll2) {
  for (int c = 0; c < 40; c++)
    for (int r = 0; r < 24; r++) put(1, cps_scroll2_map(c, r, 64, 64), uint16_t(0x10 + ((c + r) & 0xf)), 0x0004);
  for (int i = 0; i < 1024; i++) gfxram_[0x28000 / 2 + size_t(i)] = uint16_t((i * 7) & 0x3f);
  regs_[0x10] = 0x3f0;  // the table wraps
  regs_[0x11] = 1;
  const int slot[4] = {3, 1, 0, 2};
  expect_cps1_frame(slot);
}

class CpsFrame2 : public CpsFrame {
 protected:
  bool cps2() const override { return true; }
  void SetUp() override {
    CpsFrame::SetUp();
    // Entry 2: a 2 x 2 block of priority 4 whose columns wrap at 0x1f.
    uint16_t* o = objram1_.data();
    o[8] = 100 | (4 << 13), o[9] = 60, o[10] = 0x1f, o[11] = 0x1103;
    o[13] = 0x8000;
    output_[2] = 0x2430;  // scroll 1 3, scroll 2 4 (the block's own), scroll 3 2
    output_[4] = 0x3c;    // sprites 4 pixels right
  }
  // CPS2: the three layers in slot order without the sprites' slot, the
  // sprites over them except where a layer of priority at least theirs
  // is opaque.
  void expect_cps2_frame(const int slot[4]) {
    cps_video_eof();
    draw(slot[0], slot[1], slot[2], slot[3]);
    Layer layers[3];
    draw_layers(layers);
    std::vector<Sprite> list;
    for (int n = 0; n < 1024; n++) {
      const uint16_t* e = &objram1_[size_t(n) * 4];
      if ((e[1] & 0x8000) || e[3] >= 0xff00) break;
      list.insert(list.begin(), {(e[0] & 0x3ff) + 0x40 - output_[4], e[1] & 0x3ff, e[2], e[3], e[0] >> 13});
    }
    const std::vector<SpritePixel> sprites = render_sprites(list, true, 0x3ff);
    std::vector<int> drawn;
    for (int k = 0; k < 4; k++)
      if (slot[k] != 0) drawn.push_back(slot[k]);
    std::vector<int> want(512 * 256, BACK);
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 512; x++) {
        int& w = want[size_t(y) * 512 + size_t(x)];
        bool hidden = false;
        const SpritePixel& s = sprites[size_t(y) * 512 + size_t(x)];
        for (int n : drawn) {
          const Layer& l = layers[n - 1];
          if (!l.opaque.at(x, y)) continue;
          w = l.colours.at(x, y);
          if (s.priority <= ((output_[2] >> (4 * n)) & 0xf)) hidden = true;
        }
        if (s.colour >= 0 && !hidden) w = s.colour;
      }
    expect_screen(want);
  }
};

TEST_F(CpsFrame2, SpritesOfThreePrioritiesAmongTheLayers) {
  const int orders[][4] = {{1, 0, 2, 3}, {2, 3, 0, 1}, {0, 3, 1, 2}};
  for (const auto& slot : orders) {
    SCOPED_TRACE(testing::Message() << slot[0] << slot[1] << slot[2] << slot[3]);
    expect_cps2_frame(slot);
  }
}

}  // namespace
