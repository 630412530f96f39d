// Tile layers: scrolling planes of equal tiles whose codes and colours live
// in the game's video RAM.  A layer keeps a rendered copy of the whole plane
// (16-bit pixmap and 8-bit category map) in screen orientation, renders only
// the tiles marked dirty, and is copied into the screen with its scroll
// values, transparency, one category at a time, and a priority value.
#pragma once

#include <cstdint>
#include <vector>

#include "driver.h"

struct HostBitmap;

// The video RAM offset of the tile at (column, row), game orientation.
using TileMemoryMapFn = int (*)(int column, int row, int columns, int rows);
int tilelayer_map_by_rows(int column, int row, int columns, int rows);
int tilelayer_map_by_cols(int column, int row, int columns, int rows);

// Fills tile_desc for the tile at a video RAM offset.
using TileDescFn = void (*)(int offset);

constexpr uint32_t TILE_FLIPX = 0x1;
constexpr uint32_t TILE_FLIPY = 0x2;
constexpr uint32_t TILE_TRANSPOSED = 0x4;    // pen data stored transposed (square tiles)
constexpr uint32_t TILE_FORCE_OPAQUE = 0x8;  // TILELAYER_TRANSPARENT: no pixel is transparent
constexpr uint32_t TILE_PACKED = 0x10;       // two pixels a byte, low nibble first
constexpr uint32_t tile_split_group(uint32_t group) { return (group & 3) << 5; }

struct TileDesc {
  const uint8_t* pen_data;
  const uint32_t* palette;  // pens of the tile's colour code, in the remapped colour table
  uint32_t flags;
  int32_t row_skip;  // bytes after each row beyond the tile width
  uint32_t tile_code;
  uint32_t pen_usage;
  uint32_t category;         // 0 to 15
  const uint8_t* mask_data;  // TILELAYER_BITMASK: a bit a pixel, set = opaque
};
// Zeroed at the start of every draw or update call, not per tile.
extern TileDesc tile_desc;

// Renderers are chosen by testing 0x4, 0x10, 0x2, then equality with 0x1 and 0x8.
enum TileLayerType : int {
  TILELAYER_OPAQUE = 0,
  TILELAYER_TRANSPARENT = 0x1,
  TILELAYER_SPLIT = 0x2,
  TILELAYER_BITMASK = 0x4,
  TILELAYER_TRANSPARENT_COLOR = 0x8,
  TILELAYER_SPLIT_PENBIT = 0x10,
};

// Category map bits beside the category (bits 0-3).
constexpr uint8_t CATEGORY_FRONT = 0x10;
constexpr uint8_t CATEGORY_BACK = 0x20;
// Dirty byte of a tile that must be rendered again.
constexpr uint8_t TILE_DIRTY = 0x80;

// Draw flags.
constexpr int TILEDRAW_CATEGORY = 0x0f;
constexpr int TILEDRAW_OPAQUE = 0x10;
constexpr int TILEDRAW_BACK = 0x20;
constexpr int TILEDRAW_ALPHA = 0x80;

struct TileLayer;
using TileRenderFn = uint8_t (*)(TileLayer* layer, int x, int y, int code);
using TilePlaceFn = void (*)(TileLayer* layer, int x, int y, int mask, int value);

struct TileLayer {
  TileMemoryMapFn map_fn;
  std::vector<int32_t> memory_to_logical;  // -1 where no tile lies
  std::vector<int32_t> logical_to_memory;
  int tile_flip[4];  // by a tile's flip bits: the flip bits to render with
  TileDescFn desc_fn;
  uint32_t memory_size;
  int tile_count;
  int tile_pixels;
  int given_rows, given_columns;  // as created, game orientation
  int rows, columns;              // screen orientation
  int tile_width, tile_height;    // screen orientation
  int width, height;              // pixels, screen orientation
  int dx, dx_flipped, dy, dy_flipped;
  int current_dx, current_dy;
  int enabled;
  int attributes;  // bit 0 flip x, bit 1 flip y (game orientation)
  int type;
  int transparent_pen;
  uint32_t front_mask[4];
  uint32_t back_mask[4];
  std::vector<uint16_t> offsets[8];  // by code: bit 0 flip x, bit 1 flip y, bit 2 transposed
  TileRenderFn render;
  TilePlaceFn place;
  int scroll_rows, scroll_cols;  // screen orientation
  std::vector<int32_t> row_scroll;  // one slot per pixel row
  std::vector<int32_t> col_scroll;  // one slot per pixel column
  int orientation;  // the screen's with the layer's flips
  int clip_x0, clip_x1, clip_y0, clip_y1;  // screen coordinates, exclusive ends
  ClipRect clip_rect;                      // as set, game coordinates
  uint16_t code_value, code_shift;
  std::vector<uint8_t> code_table;
  HostBitmap* pixmap;
  int pixmap_pitch;  // pixels
  HostBitmap* category_map;
  int category_pitch;
  std::vector<uint8_t> dirty;  // per tile, screen order
  TileLayer* next;
};

extern TileLayer* tilelayer_list;  // newest first
extern int tilelayer_screen_width;
extern int tilelayer_screen_height;

// System.
int tilelayers_open();  // 0, or -1 without a priority plane
void tilelayers_close();
void tilelayers_postload();
void tilelayer_set_flip(TileLayer* layer, int attributes);  // null: every layer

// Drivers.
TileLayer* tilelayer_create(TileDescFn desc, TileMemoryMapFn map, int type, int tile_width, int tile_height,
                            int columns, int rows);
void tilelayer_dispose(TileLayer* layer);
void tilelayer_build_maps(TileLayer* layer);
void tilelayer_set_enable(TileLayer* layer, int enable);
void tilelayer_set_transparent_pen(TileLayer* layer, int value);
void tilelayer_set_split_masks(TileLayer* layer, int group, uint32_t front, uint32_t back);
void tilelayer_mark_tile_dirty(TileLayer* layer, int offset);
void tilelayer_mark_all_dirty(TileLayer* layer);  // null: every layer
void tilelayer_set_scroll_rows(TileLayer* layer, int count);
void tilelayer_set_scroll_cols(TileLayer* layer, int count);
void tilelayer_set_scroll_x(TileLayer* layer, int row, int value);
void tilelayer_set_scroll_y(TileLayer* layer, int column, int value);
void tilelayer_set_scroll_dx(TileLayer* layer, int dx, int dx_flipped);
void tilelayer_set_scroll_dy(TileLayer* layer, int dy, int dy_flipped);
void tilelayer_set_clip(TileLayer* layer, const ClipRect* clip);
int tilelayer_set_code_table(TileLayer* layer, int value, int shift);
HostBitmap* tilelayer_get_category_map(TileLayer* layer);

// Drawing.
void tilelayer_pick_renderers(TileLayer* layer);
void tilelayer_render_tile(TileLayer* layer, int tile, int column, int row);
void tilelayer_draw(HostBitmap* dest, TileLayer* layer, int flags, int priority);
HostBitmap* tilelayer_update_pixmap(TileLayer* layer);
void tilelayer_place16(TileLayer* layer, int x, int y, int mask, int value);
void tilelayer_place32(TileLayer* layer, int x, int y, int mask, int value);
// Rotate-zoom walk over the destination rectangle [x0, x1] x [y0, y1]
// (inclusive), source position and increments in 16.16.
void tilelayer_roz16(HostBitmap* dest, TileLayer* layer, uint32_t sx, uint32_t sy, uint32_t xx, uint32_t xy,
                     uint32_t yx, uint32_t yy, bool wrap, int x0, int x1, int y0, int y1, int mask, int value);
void tilelayer_roz32(HostBitmap* dest, TileLayer* layer, uint32_t sx, uint32_t sy, uint32_t xx, uint32_t xy,
                     uint32_t yx, uint32_t yy, bool wrap, int x0, int x1, int y0, int y1, int mask, int value);
void tilelayer_draw_roz(HostBitmap* dest, TileLayer* layer, int32_t start_x, int32_t start_y, int32_t inc_xx,
                        int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, int flags, int priority);
