/*
 * Creates tile layers and keeps their geometry, scrolling, clipping and dirty marks in screen
 * orientation while callers speak in game terms. tilelayers_open comes first: it empties the
 * shared list and records the screen size that mirrored scrolling and clipping use.
 * tilelayer_create then swaps sizes if the screen does, allocates the buffers, builds the lookup
 * maps and links the layer in. Later calls translate game rows, columns and offsets through the
 * layer's orientation, which combines the machine's with the layer's own flip. Changes that affect
 * the tiles' appearance only mark them dirty here.
 */
#include "video/tilelayer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "video/drawing.h"

TileLayer* tilelayer_list;
int tilelayer_screen_width;
int tilelayer_screen_height;
TileDesc tile_desc;

// In a map of 64 columns and 32 rows, column 3 of row 2 is at 3 + 2 * 64 = 131 here and at 2 + 3 *
// 32 = 98 in the column-wise version.
int tilelayer_map_by_rows(int column, int row, int columns, int) { return column + row * columns; }
int tilelayer_map_by_cols(int column, int row, int, int rows) { return row + column * rows; }

namespace {

// Also the distance between pixel rows in the offset tables, whatever the real tile width. The
// largest offset, 31 + 32 * 31 = 1023, fits their uint16_t entries.
constexpr int kMaxTileSize = 32;

// The pitch is counted in pixels, not bytes, and comes from the first two line pointers, so both
// must exist.
int bitmap_pitch(const HostBitmap* b, int bytes) {
  return int((static_cast<const uint8_t*>(b->line[1]) - static_cast<const uint8_t*>(b->line[0])) / bytes);
}

// A game flip of the layer as a flip of the screen's axes.
int physical_flips(int attributes) {
  const int fx = attributes & 1, fy = (attributes >> 1) & 1;
  return (Machine->orientation & ORIENT_SWAPXY) ? (fx << 1 | fy) : (fx | fy << 1);
}

void mark_dirty(TileLayer* layer) { std::fill(layer->dirty.begin(), layer->dirty.end(), TILE_DIRTY); }

// For each flip and swap code, lists which source pixel belongs at each target pixel. The swap
// comes before the mirrors: in an 8 x 8 tile, code 5 takes (0, 2) to (2, 0), then to (5, 0), which
// is offset 5.
void build_offset_tables(TileLayer* layer) {
  const int w = layer->tile_width, h = layer->tile_height;
  for (int code = 0; code < 8; code++) {
    std::vector<uint16_t>& table = layer->offsets[code];
    table.resize(size_t(w) * h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        int u = x, v = y;
        if (code & 4) std::swap(u, v);
        if (code & 1) u = w - 1 - u;
        if (code & 2) v = h - 1 - v;
        table[size_t(y) * w + x] = uint16_t(u + kMaxTileSize * v);
      }
  }
}

// Adds a change of dx and dy (game units) to the stored scroll values.
void apply_displacement(TileLayer* layer, int change_x, int change_y) {
  if (layer->orientation & ORIENT_SWAPXY) std::swap(change_x, change_y);
  if (layer->orientation & ORIENT_FLIPX) change_x = -change_x;
  if (layer->orientation & ORIENT_FLIPY) change_y = -change_y;
  for (int i = 0; i < layer->scroll_rows; i++) layer->row_scroll[i] = int32_t(uint32_t(layer->row_scroll[i]) + change_x);
  for (int i = 0; i < layer->scroll_cols; i++) layer->col_scroll[i] = int32_t(uint32_t(layer->col_scroll[i]) + change_y);
}

// Only the difference from the displacement already contained in the scroll values is added, so
// the game's own scroll survives and a repeated call changes nothing.
void choose_displacement(TileLayer* layer) {
  const int old_dx = layer->current_dx, old_dy = layer->current_dy;
  layer->current_dx = (layer->attributes & 1) ? layer->dx_flipped : layer->dx;
  layer->current_dy = (layer->attributes & 2) ? layer->dy_flipped : layer->dy;
  apply_displacement(layer, layer->current_dx - old_dx, layer->current_dy - old_dy);
}

// v stored against a mirrored axis: (screen size - layer size) - v.
int32_t mirrored(int screen, int layer, int32_t v) { return int32_t(uint32_t(screen - layer) - uint32_t(v)); }

}  // namespace

// Returns -1 if the priority plane cannot be allocated. The list is simply emptied, so layers of
// an earlier session must have gone through tilelayers_close.
int tilelayers_open() {
  tilelayer_list = nullptr;
  const HostBitmap* screen = Machine->scrbitmap;
  tilelayer_screen_width = screen != nullptr ? screen->width : 0;
  tilelayer_screen_height = screen != nullptr ? screen->height : 0;
  // Loading a state replaces the data the tiles were drawn from, so the callback marks every layer
  // dirty.
  state_save_postload_add(tilelayers_postload);
  priority_plane = osd_alloc_bitmap(tilelayer_screen_width, tilelayer_screen_height, 8);
  if (priority_plane == nullptr) return -1;
  priority_plane_pitch = bitmap_pitch(priority_plane, 1);
  return 0;
}

// Disposing of a layer unlinks it from the head of the list, which is what ends this loop.
void tilelayers_close() {
  while (tilelayer_list != nullptr) tilelayer_dispose(tilelayer_list);
  osd_release_bitmap(priority_plane);
  priority_plane = nullptr;
}

void tilelayers_postload() { tilelayer_mark_all_dirty(nullptr); }

// Sizes are given in game terms. Returns null for sizes out of range or when memory runs out, with
// everything allocated so far released.
TileLayer* tilelayer_create(TileDescFn desc, TileMemoryMapFn map, int type, int tile_width, int tile_height,
                            int columns, int rows) {
  if (Machine->orientation & ORIENT_SWAPXY) {
    std::swap(tile_width, tile_height);
    std::swap(columns, rows);
  }
  if (tile_width <= 0 || tile_height <= 0 || tile_width > kMaxTileSize || tile_height > kMaxTileSize ||
      columns <= 0 || rows <= 0)
    return nullptr;
  TileLayer* layer = new (std::nothrow) TileLayer{};
  if (layer == nullptr) return nullptr;
  // Undoes the swap, because the map function must see the game's own layout. A 64 x 32 map on a
  // swapped screen has columns 32 and rows 64, but given_columns 64 and given_rows 32.
  layer->given_rows = (Machine->orientation & ORIENT_SWAPXY) ? columns : rows;
  layer->given_columns = (Machine->orientation & ORIENT_SWAPXY) ? rows : columns;
  layer->tile_width = tile_width;
  layer->tile_height = tile_height;
  layer->columns = columns;
  layer->rows = rows;
  layer->tile_count = columns * rows;
  layer->tile_pixels = tile_width * tile_height;
  layer->width = tile_width * columns;
  layer->height = tile_height * rows;
  layer->desc_fn = desc;
  layer->map_fn = map;
  layer->orientation = Machine->orientation;
  layer->enabled = 1;
  layer->type = type;
  layer->scroll_rows = layer->scroll_cols = 1;
  layer->transparent_pen = -1;
  try {
    // One entry per pixel line and per pixel column, the most that the scroll counts are clamped
    // to, so changing a count never needs a reallocation.
    layer->row_scroll.assign(size_t(layer->height), 0);
    layer->col_scroll.assign(size_t(layer->width), 0);
    layer->dirty.assign(size_t(layer->tile_count), TILE_DIRTY);
    // The map function may leave gaps or exceed the tile count, so the table is sized by trying
    // every cell. A plain 64 x 32 map gives largest 2047 and size 2048.
    uint32_t largest = 0;
    for (int row = 0; row < layer->given_rows; row++)
      for (int column = 0; column < layer->given_columns; column++)
        largest = std::max(largest, uint32_t(map(column, row, layer->given_columns, layer->given_rows)));
    layer->memory_size = largest + 1;
    layer->memory_to_logical.assign(layer->memory_size, -1);
    layer->logical_to_memory.assign(size_t(layer->tile_count), 0);
    build_offset_tables(layer);
  } catch (const std::bad_alloc&) {
    // The layer is not linked yet; tilelayer_dispose then finds nothing to unlink and just frees
    // it.
    tilelayer_dispose(layer);
    return nullptr;
  }
  layer->pixmap = osd_alloc_bitmap(layer->width, layer->height, 16);
  layer->category_map = osd_alloc_bitmap(layer->width, layer->height, 8);
  if (layer->pixmap == nullptr || layer->category_map == nullptr) {
    tilelayer_dispose(layer);
    return nullptr;
  }
  layer->pixmap_pitch = bitmap_pitch(layer->pixmap, 2);
  layer->category_pitch = bitmap_pitch(layer->category_map, 1);
  tilelayer_pick_renderers(layer);
  tilelayer_build_maps(layer);
  tilelayer_set_clip(layer, &Machine->visible_area);
  // Linked last, so the list holds only fully built layers. The newest is at the head.
  layer->next = tilelayer_list;
  tilelayer_list = layer;
  return layer;
}

// Walking by the address of each link removes the head and later layers in the same way. Null is
// ignored.
void tilelayer_dispose(TileLayer* layer) {
  if (layer == nullptr) return;
  for (TileLayer** p = &tilelayer_list; *p != nullptr; p = &(*p)->next)
    if (*p == layer) {
      *p = layer->next;
      break;
    }
  osd_release_bitmap(layer->pixmap);
  osd_release_bitmap(layer->category_map);
  delete layer;
}

// Rebuilds everything that depends on orientation: the tables between memory offsets and screen
// cells, and the flip of each tile. Must run again whenever orientation or attributes change.
void tilelayer_build_maps(TileLayer* layer) {
  // Offsets that no cell uses stay at -1. If two cells share an offset, the later one is kept in
  // this table.
  std::fill(layer->memory_to_logical.begin(), layer->memory_to_logical.end(), -1);
  const int gc = layer->given_columns, gr = layer->given_rows;
  const int o = layer->orientation;
  for (int i = 0; i < layer->tile_count; i++) {
    const int column = i % gc, row = i / gc;
    const uint32_t offset = uint32_t(layer->map_fn(column, row, gc, gr));
    int x = column, y = row;
    // The swap goes first because the flips and layer->columns refer to screen axes. With 64
    // columns and a FLIPX, column 3 lands on 60.
    if (o & ORIENT_SWAPXY) std::swap(x, y);
    if (o & ORIENT_FLIPX) x = layer->columns - 1 - x;
    if (o & ORIENT_FLIPY) y = layer->rows - 1 - y;
    const int logical = x + y * layer->columns;
    layer->memory_to_logical[offset] = logical;
    layer->logical_to_memory[size_t(logical)] = int32_t(offset);
  }
  const int screen = Machine->orientation;
  // i holds a tile's own flip bits in game axes. Layer and screen flips are added in those axes,
  // so a swapped screen's FLIPX toggles the y bit, and the bits trade places at the end. With i 0,
  // no attributes and a swapped FLIPX screen, e becomes 2 and then 1, a mirror along screen x.
  for (int i = 0; i < 4; i++) {
    int e = i ^ (layer->attributes & 3);
    if (screen & ORIENT_SWAPXY) {
      if (screen & ORIENT_FLIPX) e ^= 2;
      if (screen & ORIENT_FLIPY) e ^= 1;
    } else {
      if (screen & ORIENT_FLIPX) e ^= 1;
      if (screen & ORIENT_FLIPY) e ^= 2;
    }
    if (o & ORIENT_SWAPXY) e = (e & 1) << 1 | (e >> 1 & 1);
    layer->tile_flip[i] = e;
  }
}

// A null layer means every layer. Stored scroll values are converted in place, so the game need
// not set them again after a flip.
void tilelayer_set_flip(TileLayer* layer, int attributes) {
  if (layer == nullptr) {
    for (TileLayer* l = tilelayer_list; l != nullptr; l = l->next) tilelayer_set_flip(l, attributes);
    return;
  }
  if (layer->attributes == attributes) return;
  const int old = layer->orientation;
  layer->attributes = attributes;
  // Starts from the machine's orientation, not the layer's old one, so flips do not pile up over
  // repeated calls.
  layer->orientation = Machine->orientation ^ physical_flips(attributes);
  tilelayer_build_maps(layer);
  const int changed = old ^ layer->orientation;
  int32_t* rows = layer->row_scroll.data();
  int32_t* cols = layer->col_scroll.data();
  // Mirroring screen x reverses the order of the scrolled columns, while each row keeps its place
  // and has its value mirrored. FLIPY does the same with the roles exchanged.
  if (changed & ORIENT_FLIPX) {
    std::reverse(cols, cols + layer->scroll_cols);
    for (int i = 0; i < layer->scroll_rows; i++) rows[i] = mirrored(tilelayer_screen_width, layer->width, rows[i]);
  }
  if (changed & ORIENT_FLIPY) {
    std::reverse(rows, rows + layer->scroll_rows);
    for (int i = 0; i < layer->scroll_cols; i++) cols[i] = mirrored(tilelayer_screen_height, layer->height, cols[i]);
  }
  // Comes after the mirroring because the displacement is added with the signs of the new
  // orientation.
  if (changed & (ORIENT_FLIPX | ORIENT_FLIPY)) choose_displacement(layer);
  mark_dirty(layer);
}

void tilelayer_set_enable(TileLayer* layer, int enable) { layer->enabled = enable ? 1 : 0; }

void tilelayer_set_transparent_pen(TileLayer* layer, int value) { layer->transparent_pen = value; }

void tilelayer_set_split_masks(TileLayer* layer, int group, uint32_t front, uint32_t back) {
  if (group < 0 || group > 3) {
    errorlog_printf("tilelayer_set_split_masks: group %d out of range\n", group);
    return;
  }
  // Repeating the current masks must not cost a redraw of the whole layer.
  if (layer->front_mask[group] == front && layer->back_mask[group] == back) return;
  layer->front_mask[group] = front;
  layer->back_mask[group] = back;
  mark_dirty(layer);
}

// Takes the offset as the map function returns it. Offsets beyond the map, or in a gap of it, are
// ignored.
void tilelayer_mark_tile_dirty(TileLayer* layer, int offset) {
  if (offset < 0 || uint32_t(offset) >= layer->memory_size) return;
  const int32_t logical = layer->memory_to_logical[size_t(offset)];
  if (logical >= 0) layer->dirty[size_t(logical)] = TILE_DIRTY;
}

void tilelayer_mark_all_dirty(TileLayer* layer) {
  if (layer == nullptr) {
    for (TileLayer* l = tilelayer_list; l != nullptr; l = l->next) mark_dirty(l);
    return;
  }
  mark_dirty(layer);
}

// Game rows are screen columns when the screen swaps x and y.
void tilelayer_set_scroll_rows(TileLayer* layer, int count) {
  if (layer->orientation & ORIENT_SWAPXY)
    layer->scroll_cols = std::clamp(count, 0, layer->width);
  else
    layer->scroll_rows = std::clamp(count, 0, layer->height);
}

void tilelayer_set_scroll_cols(TileLayer* layer, int count) {
  if (layer->orientation & ORIENT_SWAPXY)
    layer->scroll_rows = std::clamp(count, 0, layer->height);
  else
    layer->scroll_cols = std::clamp(count, 0, layer->width);
}

namespace {

// Stores a game scroll value: x along the given game row, or y along the
// given game column.
void store_scroll(TileLayer* layer, bool game_x, int index, int value, const char* who) {
  const int o = layer->orientation;
  const bool swap = (o & ORIENT_SWAPXY) != 0;
  // The stored value scrolls screen x when game x does without a swap.
  const bool screen_x = game_x != swap;
  const int count = screen_x ? layer->scroll_rows : layer->scroll_cols;
  if (index < 0 || index >= count) {
    errorlog_printf("%s: %d out of range (%d)\n", who, index, count);
    return;
  }
  // The stored value is displacement minus scroll. With displacement 4 and scroll 10 it is -6;
  // mirrored for screen 320 and layer 512 it becomes -192 + 6 = -186.
  int32_t v = int32_t(uint32_t(game_x ? layer->current_dx : layer->current_dy) - uint32_t(value));
  if (screen_x) {
    // Of 4 rows, game row 0 is stored as row 3 when the screen's y axis is mirrored.
    if (o & ORIENT_FLIPY) index = count - 1 - index;
    if (o & ORIENT_FLIPX) v = mirrored(tilelayer_screen_width, layer->width, v);
    layer->row_scroll[size_t(index)] = v;
  } else {
    if (o & ORIENT_FLIPX) index = count - 1 - index;
    if (o & ORIENT_FLIPY) v = mirrored(tilelayer_screen_height, layer->height, v);
    layer->col_scroll[size_t(index)] = v;
  }
}

}  // namespace

void tilelayer_set_scroll_x(TileLayer* layer, int row, int value) {
  store_scroll(layer, true, row, value, "tilelayer_set_scroll_x");
}

void tilelayer_set_scroll_y(TileLayer* layer, int column, int value) {
  store_scroll(layer, false, column, value, "tilelayer_set_scroll_y");
}

// Takes effect at once on values already stored; the flipped one is used while bit 0 of the
// attributes is set.
void tilelayer_set_scroll_dx(TileLayer* layer, int dx, int dx_flipped) {
  layer->dx = dx;
  layer->dx_flipped = dx_flipped;
  choose_displacement(layer);
}

void tilelayer_set_scroll_dy(TileLayer* layer, int dy, int dy_flipped) {
  layer->dy = dy;
  layer->dy_flipped = dy_flipped;
  choose_displacement(layer);
}

// clip_rect keeps the rectangle as given, while the four edges are turned into the layer's
// unflipped axes using its orientation at this call. Null selects the visible area and the full
// layer size.
void tilelayer_set_clip(TileLayer* layer, const ClipRect* clip) {
  if (clip == nullptr) {
    layer->clip_rect = Machine->visible_area;
    layer->clip_x0 = 0;
    layer->clip_x1 = layer->width;
    layer->clip_y0 = 0;
    layer->clip_y1 = layer->height;
    return;
  }
  layer->clip_rect = *clip;
  // The upper edges become exclusive here, which the mirrors below depend on: on a screen 320
  // wide, 0 to 99 becomes 0 and 100, then 220 and 320.
  int x0 = clip->min_x, x1 = clip->max_x + 1, y0 = clip->min_y, y1 = clip->max_y + 1;
  const int o = layer->orientation;
  if (o & ORIENT_SWAPXY) {
    std::swap(x0, y0);
    std::swap(x1, y1);
  }
  if (o & ORIENT_FLIPX) {
    const int a = tilelayer_screen_width - x1, b = tilelayer_screen_width - x0;
    x0 = a, x1 = b;
  }
  if (o & ORIENT_FLIPY) {
    const int a = tilelayer_screen_height - y1, b = tilelayer_screen_height - y0;
    y0 = a, y1 = b;
  }
  layer->clip_x0 = x0;
  layer->clip_x1 = x1;
  layer->clip_y0 = y0;
  layer->clip_y1 = y1;
}

// Makes one zeroed entry per group of 1 << shift colours: 2048 colours with shift 4 give 128.
// Returns 0 with the table empty if memory runs out.
int tilelayer_set_code_table(TileLayer* layer, int value, int shift) {
  // Emptied first so that the resize zeroes every entry instead of keeping old ones.
  layer->code_table.clear();
  const int total = Machine->drv != nullptr ? Machine->drv->total_colors : 0;
  try {
    layer->code_table.resize(size_t(std::max(total, 0) >> std::clamp(shift, 0, 31)));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  layer->code_value = uint16_t(value);
  layer->code_shift = uint16_t(shift);
  return value;
}

// The layer keeps ownership; the bitmap is released with it.
HostBitmap* tilelayer_get_category_map(TileLayer* layer) { return layer->category_map; }
