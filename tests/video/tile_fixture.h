// A running machine for tile layer tests: screen bitmap and priority plane
// in the screen's orientation, an open palette, and synthetic tiles whose
// pens, colours, flips, split groups and categories follow from their
// video RAM offset.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "support/palette_host.h"
#include "support/tile_reference.h"
#include "video/alpha.h"
#include "video/drawing.h"
#include "video/palette.h"
#include "video/tilelayer.h"

namespace tiletest {

// How the synthetic tiles are stored and described.
struct TileStyle {
  bool packed = false;
  bool transposed = false;  // square tiles only
  int row_skip = 0;         // even with packed data
  bool flips = true;        // tiles carry flip bits
  bool uniform_some = true; // every fifth tile is one pen
  bool force_opaque_some = false;
};

// One shared set: make_tiles fills it and tile_desc_of hands out pointers into data and masks.
// Making a new set reassigns both vectors, so pen and mask pointers taken from an earlier set must
// not be used afterwards.
struct Tiles {
  int game_w = 8, game_h = 8;  // tile size, game orientation
  // The game size with its sides exchanged on an ORIENT_SWAPXY screen: an 8 x 16 tile is stored 16
  // wide and 8 high.
  int stored_w = 8, stored_h = 8;
  int stride = 0;  // bytes per tile
  TileStyle style;
  std::vector<uint8_t> data;
  // One bit for each stored pixel, highest bit first, running on from row to row without padding.
  // Each tile starts on a new byte.
  std::vector<uint8_t> masks;
  int count = 0;
};
// Global because the layer's description callback receives nothing but an offset.
inline Tiles tiles;

// The result depends on the arguments alone, so the layer and the reference get the same tile when
// each asks for it separately. Unsigned products wrap, which is well defined.
inline uint32_t tile_hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca77u;
  h ^= h >> 15;
  h *= 0xc2b2ae3du;
  return h ^ (h >> 13);
}

// The pen of tile `offset` at game pixel (x, y) of the unflipped tile.
inline int tile_pen_at(int offset, int x, int y) {
  // Tile 35, for example, is a multiple of 5 and is filled with pen 35 % 16 = 3. Such tiles
  // exercise the case where a whole tile is transparent or solid.
  if (tiles.style.uniform_some && offset % 5 == 0) return offset % 16;
  return int(tile_hash(uint32_t(offset), uint32_t(x * 64 + y)) % 16);
}

// Call it after start, since the stored layout depends on Machine->orientation. Screen flips play
// no part in the layout; the swap alone changes it.
inline void make_tiles(int game_w, int game_h, int count, TileStyle style) {
  const bool swap = (Machine->orientation & ORIENT_SWAPXY) != 0;
  tiles.game_w = game_w;
  tiles.game_h = game_h;
  tiles.stored_w = swap ? game_h : game_w;
  tiles.stored_h = swap ? game_w : game_h;
  tiles.style = style;
  tiles.count = count;
  // Bytes from one stored row to the next. row_skip counts pixels, so packed data halves it
  // together with the width: 16 pixels and a skip of 4 take 10 bytes.
  const int row = style.packed ? (tiles.stored_w + style.row_skip) / 2 : tiles.stored_w + style.row_skip;
  tiles.stride = row * tiles.stored_h;
  // Zero is needed because packed pens are ORed in below, two to a byte. Skipped bytes keep the
  // value 0.
  tiles.data.assign(size_t(tiles.stride) * count, 0);
  const int bits = tiles.stored_w * tiles.stored_h;
  tiles.masks.assign(size_t((bits + 7) / 8) * count, 0);
  for (int t = 0; t < count; t++) {
    uint8_t* out = &tiles.data[size_t(t) * tiles.stride];
    for (int b = 0; b < tiles.stored_h; b++)
      for (int a = 0; a < tiles.stored_w; a++) {
        // Two exchanges are undone in turn to reach game coordinates, which tile_pen_at expects:
        // first the tile's own transposition, then the screen's swap. With the swap alone, stored
        // column 10 of row 3 is game pixel (3, 10).
        const int px = style.transposed ? b : a, py = style.transposed ? a : b;
        const int gx = swap ? py : px, gy = swap ? px : py;
        const int pen = tile_pen_at(t, gx, gy);
        // The even pixel takes the low nibble and the odd one the high nibble, so pens 3 and 5
        // side by side make 0x53.
        if (style.packed)
          out[b * row + a / 2] |= uint8_t(pen << (a % 2 * 4));
        else
          out[b * row + a] = uint8_t(pen);
      }
    uint8_t* mask = &tiles.masks[size_t(t) * ((bits + 7) / 8)];
    for (int k = 0; k < bits; k++)
      if (tile_hash(uint32_t(t), uint32_t(k) + 999) & 1) mask[k / 8] |= uint8_t(0x80 >> (k % 8));
  }
}

// The callback given to both the layer and the reference. It takes separate properties from
// different bits of one hash and leaves the answer in the global tile_desc. make_tiles must have
// run, because the offset is taken modulo its tile count.
inline void tile_desc_of(int offset) {
  const uint32_t h = tile_hash(uint32_t(offset), 12345);
  tile_desc.pen_data = &tiles.data[size_t(offset % tiles.count) * tiles.stride];
  tile_desc.palette = Machine->remapped_colortable + 16 * (h % 16);
  uint32_t flags = tile_split_group(h >> 4);
  if (tiles.style.flips) flags |= (h >> 8) & 3;
  if (tiles.style.packed) flags |= TILE_PACKED;
  if (tiles.style.transposed) flags |= TILE_TRANSPOSED;
  if (tiles.style.force_opaque_some && (h >> 12) % 3 == 0) flags |= TILE_FORCE_OPAQUE;
  tile_desc.flags = flags;
  tile_desc.row_skip = tiles.style.row_skip;
  // Categories are 0 to 2, so drawing those three covers the whole layer.
  tile_desc.category = (h >> 16) % 3;
  const int bits = tiles.stored_w * tiles.stored_h;
  tile_desc.mask_data = &tiles.masks[size_t(offset % tiles.count) * ((bits + 7) / 8)];
}

struct Screen {
  int width = 384, height = 224;  // game orientation
  int depth = 16;
  int orientation = 0;
  bool colour_table = false;  // a game colour table: pixmaps hold pens
};

// Each test calls start for the screen it wants, then makes its tiles and layers. TearDown undoes
// it through stop, which puts the saved Machine back.
class TileLayerTest : public ::testing::Test {
 protected:
  void TearDown() override { stop(); }

  void start(const Screen& s) {
    // Lets a test change screens by calling start again. Its layers and bitmaps must then be
    // created anew.
    stop();
    saved_ = *Machine;
    saved_valid_ = true;
    // Cleared so that a direct colour flag from an earlier start does not stay set for a 16-bit
    // screen.
    desc_ = MachineDesc{};
    desc_.total_colors = 256;
    desc_.color_table_len = s.colour_table ? 256 : 0;
    desc_.screen_width = s.width;
    desc_.screen_height = s.height;
    desc_.visible_area = ClipRect{0, s.width - 1, 0, s.height - 1};
    if (s.depth != 16) desc_.video_attributes = VIDEO_RGB_DIRECT;
    Machine->drv = &desc_;
    Machine->orientation = s.orientation;
    Machine->color_depth = s.depth;
    Machine->visible_area = desc_.visible_area;
    Machine->pens = nullptr;
    Machine->game_colortable = nullptr;
    Machine->remapped_colortable = nullptr;
    state_save_registry_clear();
    ASSERT_EQ(palette_open(), 0);
    ASSERT_EQ(palette_build_pens(), 0);
    // Green alone differs for all 256 entries, so a wrong index also shows on direct colour
    // screens. The other two products wrap at 256.
    for (int i = 0; i < 256; i++)
      palette_set_color(i, uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13));
    const bool swap = (s.orientation & ORIENT_SWAPXY) != 0;
    physical_w_ = swap ? s.height : s.width;
    physical_h_ = swap ? s.width : s.height;
    Machine->scrbitmap = osd_alloc_bitmap(physical_w_, physical_h_, s.depth);
    if (s.depth == 15 || s.depth == 32) alpha_tables_build();  // as the machine start does
    ASSERT_EQ(tilelayers_open(), 0);
  }

  void stop() {
    // Without a saved state the copy at the end would overwrite Machine with an empty one.
    if (!saved_valid_) return;
    tilelayers_close();
    for (HostBitmap* b : bitmaps_) osd_release_bitmap(b);
    bitmaps_.clear();
    // Must come before Machine is restored, which replaces this pointer.
    osd_release_bitmap(Machine->scrbitmap);
    palette_close();
    state_save_registry_clear();
    *Machine = saved_;
    saved_valid_ = false;
  }

  // Has the screen's physical size and belongs to the fixture: stop releases it, so a test must
  // not.
  HostBitmap* bitmap(int depth) {
    HostBitmap* b = osd_alloc_bitmap(physical_w_, physical_h_, depth);
    bitmaps_.push_back(b);
    return b;
  }
  static void fill(HostBitmap* b, uint32_t v) {
    for (int y = 0; y < b->height; y++)
      for (int x = 0; x < b->width; x++) set(b, x, y, v);
  }
  // Coordinates are physical, not game ones. Depth 15 is stored in 16-bit pixels like depth 16.
  static uint32_t get(const HostBitmap* b, int x, int y) {
    switch (b->depth) {
      case 8: return static_cast<const uint8_t*>(b->line[y])[x];
      case 15:
      case 16: return static_cast<const uint16_t*>(b->line[y])[x];
      default: return static_cast<const uint32_t*>(b->line[y])[x];
    }
  }
  static void set(HostBitmap* b, int x, int y, uint32_t v) {
    switch (b->depth) {
      case 8: static_cast<uint8_t*>(b->line[y])[x] = uint8_t(v); break;
      case 15:
      case 16: static_cast<uint16_t*>(b->line[y])[x] = uint16_t(v); break;
      default: static_cast<uint32_t*>(b->line[y])[x] = v; break;
    }
  }
  // The first pixel where two bitmaps differ, as text; empty when equal.
  static std::string difference(const HostBitmap* got, const HostBitmap* want) {
    for (int y = 0; y < want->height; y++)
      for (int x = 0; x < want->width; x++)
        if (get(got, x, y) != get(want, x, y))
          return "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(get(got, x, y)) +
                 " instead of " + std::to_string(get(want, x, y));
    return "";
  }

  vorn_test::PaletteHostFake host_;
  MachineRuntime saved_{};
  bool saved_valid_ = false;
  MachineDesc desc_{};
  int physical_w_ = 0, physical_h_ = 0;
  std::vector<HostBitmap*> bitmaps_;
};

}  // namespace tiletest
