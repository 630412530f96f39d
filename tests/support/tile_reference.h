// A reference compositor for tile layers: every screen pixel and priority
// byte worked out straight from the tile data in game terms (scroll values
// and bands as the driver gives them, the layer's flips, the category rule
// of its type), then turned into the screen's orientation.
//
//   vorn_test::ReferenceLayer ref;
//   ref.desc = desc, ref.map = tilelayer_map_by_rows, ref.type = TILELAYER_SPLIT;
//   ref.tile_width = ref.tile_height = 8, ref.columns = ref.rows = 64;
//   ref.scroll_x = {16};
//   vorn_test::reference_draw(ref, want_screen, want_priority, flags, 1);
#pragma once

#include <cstdint>
#include <vector>

#include "video/tilelayer.h"

struct HostBitmap;

namespace vorn_test {

struct ReferenceLayer {
  TileDescFn desc = nullptr;
  TileMemoryMapFn map = nullptr;
  int type = TILELAYER_OPAQUE;
  int tile_width = 8, tile_height = 8, columns = 1, rows = 1;  // game orientation
  int transparent_pen = -1;
  uint32_t front_mask[4] = {};
  uint32_t back_mask[4] = {};
  int attributes = 0;  // the layer's flips: bit 0 x, bit 1 y
  // Game scroll: scroll_x has one value per band of rows, scroll_y one per
  // band of columns (one value each: single scroll); dx and dy the current
  // displacements.  Bands listed in skip_cols are not drawn.
  std::vector<int> scroll_x = {0};
  std::vector<int> scroll_y = {0};
  std::vector<int> skip_cols;
  int dx = 0, dy = 0;
};

// The colour of a tile's pen at a game pixel of the tile, and whether the
// pixel is opaque in the front and the back half, as the reference sees it.
struct ReferencePixel {
  uint32_t value;    // the 16-bit pixmap value before the screen's depth
  uint8_t category;  // with CATEGORY_FRONT and CATEGORY_BACK
};

// The pixel of the layer at game layer position (x, y), before scrolling.
ReferencePixel reference_layer_pixel(const ReferenceLayer& layer, int x, int y);

// Draws the layer as tilelayer_draw would into dest (may be null) and ORs
// priority into priority_plane (may be null).  The clip is the machine's
// visible area; the screen size is the size of dest, or else of the plane.
void reference_draw(const ReferenceLayer& layer, HostBitmap* dest, HostBitmap* priority_plane, int flags,
                    int priority);

}  // namespace vorn_test
