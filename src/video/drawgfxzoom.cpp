/*
 * Draws scaled elements by walking the destination pixels and stepping through the source in 16.16
 * fixed point. The three public functions choose the priority plane and mask, then zoom_front
 * screens the pen mode, turns position, flips, scales and clip to physical axes and bounds the
 * clip. It hands the result as a ZoomArgs to the zoom_core of the bitmap's depth. An unscaled call
 * leaves early for drawgfx_element, before any of that conversion.
 */
#include "video/drawgfxzoom.h"

#include <algorithm>
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "ui/ui_message.h"
#include "video/alpha.h"
#include "video/blockmove.h"
#include "video/drawgfx.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "video/palette.h"

namespace {

using block_move_detail::shadowed;

// Store width and blend of a destination depth.
template <class P>
struct ZoomDepth;
// No blending at 8 bits: zoom_core returns for alpha modes when blends is false, and blend is
// there only so that the template compiles.
template <>
struct ZoomDepth<uint8_t> {
  static constexpr bool blends = false;
  static uint32_t blend(uint32_t, uint32_t d) { return d; }
};
template <>
struct ZoomDepth<uint16_t> {
  static constexpr bool blends = true;
  // The mask keeps bit 15 of a blended pixel clear.
  static uint32_t blend(uint32_t v, uint32_t d) { return BlockMoveDepth16::blend(v, d) & 0x7fff; }
};
template <>
struct ZoomDepth<uint32_t> {
  static constexpr bool blends = true;
  // Three 8-bit channels at bits 0, 8 and 16.
  static uint32_t blend(uint32_t v, uint32_t d) {
    // Each channel sum is cut to 8 bits so that it can't carry into the next channel; bits 24 to
    // 31 of the result are 0.
    uint32_t r = 0;
    for (int shift = 0; shift < 24; shift += 8)
      r |= ((alpha_source_row[(v >> shift) & 0xff] + alpha_dest_row[(d >> shift) & 0xff]) & 0xffu) << shift;
    return r;
  }
};

// One draw after zoom_front has finished with it: positions, flips and scales are on physical
// axes, and pri is NULL when there is no priority.
struct ZoomArgs {
  const GfxSet* gfx;
  uint32_t code;
  uint32_t color;
  int flip_x, flip_y, x, y;
  ClipRect clip;  // physical, inside the destination
  int pen_mode;
  uint32_t pen_arg;
  int32_t scale_x, scale_y;
  HostBitmap* pri;
  uint32_t pri_mask;
};

// Relies on zoom_front for a supported pen mode and a clip inside both bitmaps, as pixels are
// stored without further bounds checks.
template <class Pixel>
void zoom_core(HostBitmap* dest, const ZoomArgs& a) {
  using D = ZoomDepth<Pixel>;
  const GfxSet* gfx = a.gfx;
  // The colour table is required for raw modes too, because pens is computed from it whatever the
  // mode.
  if (gfx == nullptr || gfx->colortable == nullptr) return;
  if (gfx->total_elements == 0 || gfx->total_color_codes == 0) return;
  // The fetch below steps by line_modulo per row, which doesn't suit column order.
  if (gfx->flags & GFXSET_COLS) {
    errorlog_printf("drawgfxzoom: column-ordered sets are not drawn scaled\n");
    return;
  }
  if (!D::blends && (a.pen_mode == PENMODE_ALPHAPEN || a.pen_mode == PENMODE_ALPHA)) return;
  const int w = gfx->width, h = gfx->height;
  const uint32_t* pens = gfx->colortable + size_t(a.color % gfx->total_color_codes) * gfx->color_granularity;
  const uint32_t raw_base = a.color;
  const uint8_t* element = gfx->pixels + size_t(a.code % gfx->total_elements) * size_t(gfx->element_modulo);
  const bool packed = (gfx->flags & GFXSET_PACKED) != 0;

  // The drawn size is rounded to the nearest pixel: 16 pens at 0x8000 give 8, while at 0x0400 they
  // give 0 and nothing is drawn.
  const long long sw = (static_cast<long long>(a.scale_x) * w + 0x8000) >> 16;
  const long long sh = (static_cast<long long>(a.scale_y) * h + 0x8000) >> 16;
  if (sw <= 0 || sh <= 0) return;
  // The step comes from the rounded size, not from the scale, so the last sample stays inside the
  // element. For 16 pens over 24 pixels it is 0xaaaa, and pixel 23 reads column 15.
  long long dx = (static_cast<long long>(w) << 16) / sw, dy = (static_cast<long long>(h) << 16) / sh;
  long long x = a.x, y = a.y;
  long long x_end = x + sw, y_end = y + sh;
  long long x0 = 0, y0 = 0;
  // A flip starts at the last sample and steps back, so it visits the same source columns as the
  // unflipped draw.
  if (a.flip_x) {
    x0 = (sw - 1) * dx;
    dx = -dx;
  }
  if (a.flip_y) {
    y0 = (sh - 1) * dy;
    dy = -dy;
  }
  // Pixels cut off on the left still use up source steps. As dx carries the sign of the flip, one
  // formula serves both directions.
  if (x < a.clip.min_x) {
    x0 += (a.clip.min_x - x) * dx;
    x = a.clip.min_x;
  }
  if (y < a.clip.min_y) {
    y0 += (a.clip.min_y - y) * dy;
    y = a.clip.min_y;
  }
  x_end = std::min<long long>(x_end, a.clip.max_x + 1LL);
  y_end = std::min<long long>(y_end, a.clip.max_y + 1LL);
  if (x_end <= x || y_end <= y) return;

  const int mode = a.pen_mode;
  uint32_t key = a.pen_arg, alpha_pen = 0x100;
  // For example 0x0f00 makes pen 0 transparent and blends pen 15.
  if (mode == PENMODE_ALPHAPEN) {
    key = a.pen_arg & 0xff;
    alpha_pen = (a.pen_arg >> 8) & 0xffffff;
  }
  for (long long py = y; py < y_end; py++, y0 += dy) {
    const uint8_t* line = element + size_t(y0 >> 16) * size_t(gfx->line_modulo);
    Pixel* d = static_cast<Pixel*>(dest->line[py]);
    uint8_t* q = a.pri != nullptr ? static_cast<uint8_t*>(a.pri->line[py]) : nullptr;
    long long sx = x0;
    for (long long px = x; px < x_end; px++, sx += dx) {
      const size_t c = size_t(sx >> 16);
      // Packed sets hold two pens per byte, the even column in the low half: 0x5a is pen 10, then
      // pen 5.
      const uint32_t pen = packed ? (line[c / 2] >> ((c & 1) * 4)) & 0x0f : line[c];
      Pixel& dp = d[px];
      uint32_t value = 0;
      int action = PEN_ACTION_DRAW;
      switch (mode) {
        case PENMODE_KEYPEN:
        case PENMODE_ALPHA:
          if (pen == key) continue;
          value = pens[pen];
          if (mode == PENMODE_ALPHA) value = D::blend(value, dp);
          break;
        case PENMODE_KEYPEN_RAW:
          if (pen == key) continue;
          value = raw_base + pen;
          break;
        case PENMODE_KEYMASK:
          if ((key >> (pen & 31)) & 1) continue;
          value = pens[pen];
          break;
        case PENMODE_KEYCOLOR:
          // Compares the mapped colour, not the pen number, so every pen that maps to the key
          // colour is skipped.
          if (pens[pen] == key) continue;
          value = pens[pen];
          break;
        case PENMODE_PENACTION:
        case PENMODE_PENACTION_RAW:
          if (pen == key) continue;
          // The table decides per pen whether to store a colour or darken what is there; pens with
          // other actions leave both pixel and priority alone.
          action = pen_action_table[pen & 0xff];
          if (action != PEN_ACTION_DRAW && action != PEN_ACTION_SHADOW) continue;
          value = mode == PENMODE_PENACTION ? pens[pen] : raw_base + pen;
          break;
        case PENMODE_OR_RAW:
          if (pen == key) continue;
          value = dp | (raw_base + pen);
          break;
        default:  // PENMODE_ALPHAPEN
          if (pen == key) continue;
          value = pens[pen];
          if (pen == alpha_pen) value = D::blend(value, dp);
          break;
      }
      const bool shadow = action == PEN_ACTION_SHADOW;
      if (q == nullptr) {
        dp = static_cast<Pixel>(shadow ? shadowed(dp) : value);
        continue;
      }
      uint8_t& p = q[px];
      // The low five bits of the priority value pick a bit of pri_mask, and a set bit hides the
      // pixel.
      const bool open = ((a.pri_mask >> (p & 31)) & 1) == 0;
      if (mode == PENMODE_PENACTION || mode == PENMODE_PENACTION_RAW) {
        // A shadow darkens only an open pixel but always leaves mark 0x80, so that a pen drawn
        // there later in a pen action mode comes out shadowed.
        if (shadow) {
          if (open) dp = static_cast<Pixel>(shadowed(dp));
          p |= 0x80;
        } else {
          if (open) dp = static_cast<Pixel>((p & 0x80) ? shadowed(value) : value);
          // Drops the shadow mark and sets the low five bits to 31: 0x82 becomes 0x1f.
          p = static_cast<uint8_t>((p & 0x7f) | 0x1f);
        }
      } else {
        if (open) dp = static_cast<Pixel>(value);
        // The pixel is claimed even when it was hidden, so a later draw whose mask has bit 31
        // can't show through there.
        p = 0x1f;
      }
    }
  }
}

void zoom_front(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, int32_t scale_x, int32_t scale_y,
                HostBitmap* pri, uint32_t pri_mask) {
  if (scale_x == 0 || scale_y == 0) return;
  // Tested before anything is converted, since drawgfx_element does its own orientation and mode
  // handling and must get the game coordinates.
  if (scale_x == 0x10000 && scale_y == 0x10000) {
    drawgfx_element(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, pri, pri_mask);
    return;
  }
  switch (pen_mode) {
    case PENMODE_KEYPEN:
    case PENMODE_KEYPEN_RAW:
    case PENMODE_KEYMASK:
    case PENMODE_KEYCOLOR:
    case PENMODE_PENACTION:
    case PENMODE_PENACTION_RAW:
    case PENMODE_OR_RAW:
    case PENMODE_ALPHAPEN:
    case PENMODE_ALPHA: break;
    default: ui_post_message("drawgfxzoom unsupported trans %02x", unsigned(pen_mode)); return;
  }
  // Unlike the unscaled path this doesn't alternate by frame: the alpha pen is drawn solid every
  // time.
  if (alpha_enabled == 0 && (pen_mode == PENMODE_ALPHAPEN || pen_mode == PENMODE_ALPHA)) {
    pen_mode = PENMODE_KEYPEN;
    pen_arg &= 0xff;
  }
  // The key arrives as a palette index and becomes the stored pen value that zoom_core compares
  // with; an index outside the palette draws nothing.
  if (pen_mode == PENMODE_KEYCOLOR) {
    if (Machine->pens == nullptr || pen_arg >= static_cast<uint32_t>(palette_entries)) return;
    pen_arg = Machine->pens[pen_arg];
  }
  const int code_o = Machine->orientation & ORIENT_MASK;
  const int w = gfx != nullptr ? gfx->width : 0, h = gfx != nullptr ? gfx->height : 0;
  // For a NULL clip this is only a placeholder that goes through the turns below and is then
  // replaced by the whole bitmap.
  ClipRect c = clip != nullptr ? *clip : ClipRect{0, 0, 0, 0};
  if (code_o & ORIENT_SWAPXY) {
    std::swap(x, y);
    std::swap(flip_x, flip_y);
    std::swap(scale_x, scale_y);
    c = {c.min_y, c.max_y, c.min_x, c.max_x};
  }
  // The set is stored exchanged already: w and h are physical.
  if (code_o & ORIENT_FLIPX) {
    // Mirrors with the scaled width: 16 pens at 0x20000 are 32 pixels, so at width 320 an x of 10
    // becomes 278.
    x = int(dest->width - ((static_cast<long long>(scale_x) * w + 0x7fff) >> 16) - x);
    c = {dest->width - 1 - c.max_x, dest->width - 1 - c.min_x, c.min_y, c.max_y};
    flip_x = !flip_x;
  }
  if (code_o & ORIENT_FLIPY) {
    y = int(dest->height - ((static_cast<long long>(scale_y) * h + 0x7fff) >> 16) - y);
    c = {c.min_x, c.max_x, dest->height - 1 - c.max_y, dest->height - 1 - c.min_y};
    flip_y = !flip_y;
  }
  int width = dest->width, height = dest->height;
  // Both bitmaps are indexed with the same coordinates, so the smaller one sets the limits.
  if (pri != nullptr) {
    width = std::min(width, pri->width);
    height = std::min(height, pri->height);
  }
  if (clip == nullptr) c = {0, width - 1, 0, height - 1};
  c = {std::max(c.min_x, 0), std::min(c.max_x, width - 1), std::max(c.min_y, 0), std::min(c.max_y, height - 1)};
  if (c.min_x > c.max_x || c.min_y > c.max_y) return;
  const ZoomArgs a{gfx, code, color, flip_x, flip_y, x, y, c, pen_mode, pen_arg, scale_x, scale_y, pri, pri_mask};
  switch (dest->depth) {
    case 8: zoom_core<uint8_t>(dest, a); break;
    case 15:
    case 16: zoom_core<uint16_t>(dest, a); break;
    default: zoom_core<uint32_t>(dest, a); break;
  }
}

}  // namespace

void drawgfxzoom(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                 int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, int32_t scale_x, int32_t scale_y) {
  zoom_front(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, scale_x, scale_y, nullptr, 0);
}

void pdrawgfxzoom(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                  int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, int32_t scale_x, int32_t scale_y,
                  uint32_t pri_mask) {
  HostBitmap* plane = priority_plane;
  // Drawn pixels leave priority 31, so the added bit 31 keeps later sprites from overwriting
  // earlier ones.
  zoom_front(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, scale_x, scale_y, plane,
             plane != nullptr ? pri_mask | 0x80000000u : 0);
}

void pdrawgfxzoom_rawmask(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y,
                          int x, int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, int32_t scale_x,
                          int32_t scale_y, uint32_t pri_mask) {
  HostBitmap* plane = priority_plane;
  // Here the caller's own bit 31 decides whether earlier sprites stay in front; a mask of 0 hides
  // nothing, yet still marks the plane.
  zoom_front(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, scale_x, scale_y, plane,
             plane != nullptr ? pri_mask : 0);
}
