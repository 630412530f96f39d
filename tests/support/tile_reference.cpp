/*
 * Computes a tile layer one pixel at a time, as a plain result to compare a renderer with. For
 * each pixel of the game picture it undoes the layer's flips, applies scroll, finds the tile and
 * its pen, and derives the category bits that decide whether the pixel is drawn. Only then is the
 * position turned into screen orientation and clipped. Tile callbacks answer through the global
 * tile_desc, which each lookup overwrites.
 */
#include "support/tile_reference.h"

#include <algorithm>

#include "machine.h"
#include "osdepend.h"
#include "video/drawing.h"

namespace vorn_test {

namespace {

// The % operator keeps the sign of v, so n is added once more: -3 modulo 512 gives 509.
int64_t modulo(int64_t v, int64_t n) { return ((v % n) + n) % n; }

// The pen of a tile at game pixel (x, y) of the tile as shown (after its
// own flips), read from pen data stored as the screen holds it.
int tile_pen(const TileDesc& d, const ReferenceLayer& l, int x, int y, int* source_index) {
  // Flips are undone in game terms, before any axis swap: in a tile 8 wide, x 0 reads column 7.
  if (d.flags & TILE_FLIPX) x = l.tile_width - 1 - x;
  if (d.flags & TILE_FLIPY) y = l.tile_height - 1 - y;
  const bool swap = (Machine->orientation & ORIENT_SWAPXY) != 0;
  int sx = swap ? y : x, sy = swap ? x : y;
  // Under a swapped orientation a stored row runs along the tile's game height.
  const int stored_width = swap ? l.tile_height : l.tile_width;
  if (d.flags & TILE_TRANSPOSED) std::swap(sx, sy);
  *source_index = sy * stored_width + sx;
  if (d.flags & TILE_PACKED) {
    // Two pens share a byte, the low half first: sx 5 is the high half of byte 2 in its row.
    const int row = (stored_width + d.row_skip) / 2;
    const uint8_t b = d.pen_data[sy * row + sx / 2];
    return sx % 2 ? b >> 4 : b & 0xf;
  }
  return d.pen_data[sy * (stored_width + d.row_skip) + sx];
}

}  // namespace

ReferencePixel reference_layer_pixel(const ReferenceLayer& l, int x, int y) {
  const int column = x / l.tile_width, row = y / l.tile_height;
  // Cleared first, so fields the callback leaves alone don't carry over from the previous tile.
  tile_desc = TileDesc{};
  l.desc(l.map(column, row, l.columns, l.rows));
  const TileDesc d = tile_desc;
  int k = 0;
  const int pen = tile_pen(d, l, x % l.tile_width, y % l.tile_height, &k);
  const bool pens = Machine->game_colortable != nullptr;
  // Without a game colour table the value is the pen's index in the remapped table: a palette
  // starting 32 entries in and pen 5 give 37.
  const uint32_t entry = pens ? d.palette[pen] : uint32_t(d.palette - Machine->remapped_colortable) + uint32_t(pen);
  uint8_t cat = uint8_t(d.category);
  const int group = int(d.flags >> 5) & 3;
  const int t = l.type;
  if (t & TILELAYER_BITMASK) {
    // The mask holds one bit per stored pixel, highest bit first: k 10 is bit 0x20 of byte 1.
    if (d.mask_data[k / 8] & (0x80 >> (k % 8))) cat |= CATEGORY_FRONT;
  } else if (t & TILELAYER_SPLIT_PENBIT) {
    const uint32_t bits = uint32_t(l.transparent_pen);
    // All the chosen bits must be set for the front half. With bits 8, pen 9 is front and pen 7 is
    // back, never both.
    cat |= (uint32_t(pen) & bits) == bits ? CATEGORY_FRONT : CATEGORY_BACK;
  } else if (t & TILELAYER_SPLIT) {
    // A set mask bit makes the pen transparent in that half, so a pen can be in both halves or in
    // neither.
    if (!(l.front_mask[group] & (1u << (pen & 31)))) cat |= CATEGORY_FRONT;
    if (!(l.back_mask[group] & (1u << (pen & 31)))) cat |= CATEGORY_BACK;
  } else if (t == TILELAYER_TRANSPARENT) {
    if ((d.flags & TILE_FORCE_OPAQUE) || pen != l.transparent_pen) cat |= CATEGORY_FRONT;
  } else if (t == TILELAYER_TRANSPARENT_COLOR) {
    if (entry != uint32_t(l.transparent_pen)) cat |= CATEGORY_FRONT;
  }
  return {entry & 0xffff, cat};
}

void reference_draw(const ReferenceLayer& l, HostBitmap* dest, HostBitmap* plane, int flags, int priority) {
  const HostBitmap* size = dest != nullptr ? dest : plane;
  if (size == nullptr) return;
  const int o = Machine->orientation;
  const bool swap = (o & ORIENT_SWAPXY) != 0;
  const int game_w = swap ? size->height : size->width, game_h = swap ? size->width : size->height;
  const int64_t lw = int64_t(l.tile_width) * l.columns, lh = int64_t(l.tile_height) * l.rows;
  const int nr = int(l.scroll_x.size()), nc = int(l.scroll_y.size());
  // Row bands and column bands can't be combined; such a layer draws nothing.
  if (nr > 1 && nc > 1) return;
  // The low four bits of flags must equal the tile's category. Unless drawing is opaque, the pixel
  // must also belong to the requested half.
  int mask = 0x0f, value = flags & 0x0f;
  if (l.type != TILELAYER_OPAQUE && !(flags & TILEDRAW_OPAQUE)) {
    const int half = (flags & TILEDRAW_BACK) ? CATEGORY_BACK : CATEGORY_FRONT;
    mask |= half;
    value |= half;
  }
  const ClipRect v = Machine->visible_area;
  const ClipRect clip = orient_rect(o, v.min_x, v.min_y, v.max_x, v.max_y, size->width, size->height);
  const uint32_t* colours = Machine->remapped_colortable;
  for (int y = 0; y < game_h; y++)
    for (int x = 0; x < game_w; x++) {
      // The layer's flips mirror the game picture.
      const int gx = (l.attributes & 1) ? game_w - 1 - x : x;
      const int gy = (l.attributes & 2) ? game_h - 1 - y : y;
      int64_t lx = 0, ly = 0;
      if (nr > 1) {
        ly = modulo(int64_t(gy) + l.scroll_y[0] - l.dy, lh);
        lx = modulo(int64_t(gx) + l.scroll_x[size_t(ly / (lh / nr))] - l.dx, lw);
      } else {
        lx = modulo(int64_t(gx) + l.scroll_x[0] - l.dx, lw);
        const int band = int(lx / (lw / nc));
        if (std::find(l.skip_cols.begin(), l.skip_cols.end(), band) != l.skip_cols.end()) continue;
        ly = modulo(int64_t(gy) + l.scroll_y[size_t(band)] - l.dy, lh);
      }
      const ReferencePixel p = reference_layer_pixel(l, int(lx), int(ly));
      if ((p.category & mask) != value) continue;
      const OrientPoint at = orient_point(o, x, y, size->width, size->height);
      if (at.x < clip.min_x || at.x > clip.max_x || at.y < clip.min_y || at.y > clip.max_y) continue;
      if (dest != nullptr) {
        // A 16-bit screen keeps the raw value; the other depths store the looked-up colour.
        if (dest->depth == 16)
          static_cast<uint16_t*>(dest->line[at.y])[at.x] = uint16_t(p.value);
        else if (dest->depth == 15)
          static_cast<uint16_t*>(dest->line[at.y])[at.x] = uint16_t(colours[p.value]);
        else
          static_cast<uint32_t*>(dest->line[at.y])[at.x] = colours[p.value];
      }
      // ORed in, so bits from layers drawn earlier remain. This happens without a dest too.
      if (plane != nullptr) static_cast<uint8_t*>(plane->line[at.y])[at.x] |= uint8_t(priority);
    }
}

}  // namespace vorn_test
