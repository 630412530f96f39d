/*
 * Draws single graphics elements and reads or writes runs of pixels in bitmaps of each depth. An
 * element is clipped, described in one argument block and passed to a block mover, picked from a
 * compile-time table by pen mode, source form, walk and priority. These drawing cores use position
 * and clip as given, with no orientation step. The scanline functions instead map each pixel
 * through orient_point and drop those that fall outside the bitmap. Machine supplies the
 * orientation and colour tables, and the scanline writers with a priority also store into
 * priority_plane.
 */
#include "video/drawcore.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "ui/ui_message.h"
#include "video/blockmove.h"
#include "video/drawing.h"
#include "video/gfx.h"

namespace {

template <class Pixel>
using BlockMoveFn = void (*)(const BlockMoveArgs<Pixel>&);

// Rule numbers must stay below this, since it fixes the table at 16 * 8 = 128 cells per depth.
constexpr int RULES = 16;

// Every cell of the family, by rule, form, walk and priority: the named
// members and the combinations the cores draw themselves are the same
// template.  The 8-bit family has no alpha rules.
template <class D, size_t I>
constexpr BlockMoveFn<typename D::Pixel> family_cell() {
  // The index packs four choices, which drawgfx_core must pack in the same order: cell 29 is rule
  // 3, form 1, walk 0, with priority.
  constexpr auto rule = static_cast<BlockMoveRule>(I / 8);
  constexpr auto form = static_cast<SourceForm>((I / 4) % 2);
  constexpr auto walk = static_cast<DestWalk>((I / 2) % 2);
  constexpr bool pri = I % 2 != 0;
  constexpr BlockMoveRule base = block_move_rule_base(rule);
  // if constexpr keeps block_move from being instantiated with rules this depth lacks. The null
  // cells are not called, because drawgfx_core returns early for both alpha modes.
  if constexpr (!D::blends && (base == BlockMoveRule::alpha || base == BlockMoveRule::alphapen)) return nullptr;
  else return &block_move<D, rule, form, walk, pri>;
}
template <class D, size_t... I>
constexpr std::array<BlockMoveFn<typename D::Pixel>, sizeof...(I)> family_table(std::index_sequence<I...>) {
  return {family_cell<D, I>()...};
}
template <class D>
constexpr auto family = family_table<D>(std::make_index_sequence<RULES * 8>{});

// The rule of each supported pen mode; -1: none (9 is for bitmap copies).
constexpr int mode_rules[PENMODE_COUNT] = {
    int(BlockMoveRule::opaque),    int(BlockMoveRule::opaque_raw),    int(BlockMoveRule::keypen),
    int(BlockMoveRule::keypen_raw), int(BlockMoveRule::keymask),      int(BlockMoveRule::keymask_raw),
    int(BlockMoveRule::keycolor),  int(BlockMoveRule::penaction),     int(BlockMoveRule::penaction_raw),
    -1,                            int(BlockMoveRule::or_raw),        int(BlockMoveRule::alphapen),
    int(BlockMoveRule::alpha),
};

// Table modes whose raw twin gives the same pixels on an identity colour table.
int raw_twin(int mode) {
  // A mode without a twin comes back unchanged, and drawgfx_core uses that as its test for whether
  // a twin exists.
  switch (mode) {
    case PENMODE_OPAQUE: return PENMODE_OPAQUE_RAW;
    case PENMODE_KEYPEN: return PENMODE_KEYPEN_RAW;
    case PENMODE_KEYMASK: return PENMODE_KEYMASK_RAW;
    case PENMODE_PENACTION: return PENMODE_PENACTION_RAW;
    default: return mode;
  }
}

int row_pitch(const HostBitmap* b) {
  // Distance in bytes from one row to the next. It reads line[1], so the bitmap needs two row
  // pointers, and one pitch has to hold for all rows because the block movers step by it.
  return static_cast<int>(static_cast<const uint8_t*>(b->line[1]) - static_cast<const uint8_t*>(b->line[0]));
}

// code and color are used unreduced, so the caller must keep them within the graphics set and its
// colour table.
template <class D>
void drawgfx_core(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                  int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                  uint32_t pri_mask) {
  using Pixel = typename D::Pixel;
  const MachineDesc* drv = Machine->drv;
  int width = dest->width, height = dest->height;
  // Drawing and priority use the same positions, so the area must fit the smaller of the two
  // bitmaps.
  if (pri_bitmap != nullptr) {
    width = std::min(width, pri_bitmap->width);
    height = std::min(height, pri_bitmap->height);
  }
  // 64-bit sums keep a position near the int limits from overflowing; the bounds are inclusive.
  long long sx = std::max(x, 0), ex = std::min<long long>(static_cast<long long>(x) + gfx->width - 1, width - 1);
  long long sy = std::max(y, 0), ey = std::min<long long>(static_cast<long long>(y) + gfx->height - 1, height - 1);
  if (clip != nullptr) {
    sx = std::max<long long>(sx, clip->min_x);
    ex = std::min<long long>(ex, clip->max_x);
    sy = std::max<long long>(sy, clip->min_y);
    ey = std::min<long long>(ey, clip->max_y);
  }
  if (sx > ex || sy > ey) return;
  if (drv->video_attributes & VIDEO_SUPPORTS_DIRTY) osd_dirty_rect(int(sx), int(sy), int(ex), int(ey));

  // The range test must come first, as it protects the lookup in mode_rules.
  if (pen_mode < 0 || pen_mode >= PENMODE_COUNT || mode_rules[pen_mode] < 0) {
    ui_post_message(pri_bitmap != nullptr ? "pdrawgfx pen mode not supported" : "drawgfx pen mode not supported");
    return;
  }
  // Depths without blending draw nothing in the alpha modes; their table cells are null.
  if (!D::blends && (pen_mode == PENMODE_ALPHAPEN || pen_mode == PENMODE_ALPHA)) return;

  BlockMoveArgs<Pixel> a{};
  a.src = gfx->pixels + static_cast<size_t>(code) * gfx->element_modulo;
  a.src_width = gfx->width;
  a.src_height = gfx->height;
  a.src_modulo = gfx->line_modulo;
  // Counts what is cut off on the destination's left and top: x = -3 skips 3 columns. The flips
  // are passed along for the block mover to apply.
  a.left_skip = int(sx - x);
  a.top_skip = int(sy - y);
  a.flip_x = flip_x;
  a.flip_y = flip_y;
  a.dest = static_cast<Pixel*>(dest->line[sy]) + sx;
  a.dest_width = int(ex - sx + 1);
  a.dest_height = int(ey - sy + 1);
  // Counted in pixels, because the block mover advances a Pixel pointer: a pitch of 1280 bytes is
  // 320 with 32-bit pixels. The priority pitch below stays in bytes, one per pixel.
  a.dest_modulo = row_pitch(dest) / int(sizeof(Pixel));
  a.pen_arg = pen_arg;
  if (pri_bitmap != nullptr) {
    a.pri_row = static_cast<uint8_t*>(pri_bitmap->line[sy]) + sx;
    a.pri_modulo = row_pitch(pri_bitmap);
    a.pri_mask = pri_mask;
  }
  if (pen_mode == PENMODE_ALPHAPEN) {
    // This mode packs two pens into pen_arg: 0x0502 gives the value 2 for pen_arg and 5 for
    // alpha_pen.
    a.pen_arg = pen_arg & 0xff;
    a.alpha_pen = int((pen_arg >> 8) & 0xff);
  }

  if (block_move_rule_raw(static_cast<BlockMoveRule>(mode_rules[pen_mode]))) {
    // For raw rules the colour code itself is the base, with no table and no granularity.
    a.colour_base = int(color);
  } else {
    a.colour_pens = gfx->colortable + static_cast<size_t>(color) * gfx->color_granularity;
    // An offset into the remapped table means something only when the set's pens lie inside it, so
    // that is tested before any subtraction is used.
    const uint32_t* remapped = Machine->remapped_colortable;
    const bool inside =
        remapped != nullptr && a.colour_pens >= remapped && a.colour_pens < remapped + drv->total_colors;
    if (drv->color_table_len == 0 && !(drv->video_attributes & VIDEO_RGB_DIRECT) && inside &&
        raw_twin(pen_mode) != pen_mode) {
      // Without a colour table or direct RGB the lookup can be replaced by adding a base: if the
      // set's pens start the table, color 3 with granularity 16 gives base 48. pen_mode must
      // change before the rule is looked up below.
      pen_mode = raw_twin(pen_mode);
      a.colour_base = int(a.colour_pens - remapped);
    }
    if (pen_mode == PENMODE_KEYCOLOR) {
      // The game colour table at the index of the colour code's pens.
      const ptrdiff_t index = inside ? a.colour_pens - remapped : -1;
      // Every pen of the colour code needs an entry in the game table, so the whole group of
      // color_granularity entries must fit, not just its first one. Otherwise nothing is drawn.
      if (drv->color_table_len == 0 || Machine->game_colortable == nullptr || index < 0 ||
          index + ptrdiff_t(gfx->color_granularity) > drv->color_table_len) {
        errorlog_printf("drawgfx: keycolor pen mode without a game colour table\n");
        return;
      }
      a.game_colours = Machine->game_colortable + index;
    }
  }

  const int rule = mode_rules[pen_mode];
  const int form = (gfx->flags & GFXSET_PACKED) ? 1 : 0;
  const int walk = (gfx->flags & GFXSET_COLS) ? 1 : 0;
  const int pri = pri_bitmap != nullptr ? 1 : 0;
  // Packs the cell number the way family_cell unpacks it: rule 3, packed, not by columns, with
  // priority gives ((3 * 2 + 1) * 2 + 0) * 2 + 1 = 29.
  family<D>[((rule * 2 + form) * 2 + walk) * 2 + pri](a);
}

// ---- scanlines

template <class Pixel>
Pixel* pixel_at(HostBitmap* b, OrientPoint p) {
  return static_cast<Pixel*>(b->line[p.y]) + p.x;
}
bool inside(const HostBitmap* b, OrientPoint p) { return p.x >= 0 && p.x < b->width && p.y >= 0 && p.y < b->height; }

// Calls f(position, i) for every pixel of the run that lies inside dest.
template <class F>
void walk_run(const HostBitmap* dest, int code, int x, int y, int length, F f) {
  // Each pixel is mapped and tested by itself, because the orientation may turn the run vertical
  // or reverse it. i still counts skipped pixels, which keeps the caller's buffer aligned. A
  // length of 0 or less does nothing.
  for (int i = 0; i < length; i++) {
    const OrientPoint p = orient_point(code, x + i, y, dest->width, dest->height);
    if (inside(dest, p)) f(p, i);
  }
}

template <class Pixel, class Src>
void scanline_put(HostBitmap* dest, int code, int x, int y, int length, const Src* src, const uint32_t* pens,
                  int transparent_pen, const int* priority) {
  HostBitmap* plane = priority != nullptr ? priority_plane : nullptr;
  walk_run(dest, code, x, y, length, [&](OrientPoint p, int i) {
    const uint32_t pen = src[i];
    // Transparency is decided on the source value, before the pens lookup, and also leaves the
    // priority alone. -1 needs its own test, since as an unsigned number it would match a 32-bit
    // source value of 0xffffffff.
    if (transparent_pen != -1 && pen == static_cast<uint32_t>(transparent_pen)) return;
    *pixel_at<Pixel>(dest, p) = static_cast<Pixel>(pens != nullptr ? pens[pen] : pen);
    // The priority replaces the old value instead of being ORed in. The plane is tested
    // separately, as its size may differ from that of dest.
    if (plane != nullptr && inside(plane, p)) *pixel_at<uint8_t>(plane, p) = static_cast<uint8_t>(*priority);
  });
}

template <class Src>
void scanline_store(HostBitmap* dest, int code, int x, int y, int length, const Src* src, const uint32_t* pens,
                    int transparent_pen, const int* priority) {
  switch (bitmap_pixel_bytes(dest->depth)) {
    case 1: scanline_put<uint8_t>(dest, code, x, y, length, src, pens, transparent_pen, priority); break;
    case 2: scanline_put<uint16_t>(dest, code, x, y, length, src, pens, transparent_pen, priority); break;
    default: scanline_put<uint32_t>(dest, code, x, y, length, src, pens, transparent_pen, priority); break;
  }
}

template <class Out>
void scanline_read(HostBitmap* dest, int x, int y, int length, Out* buffer) {
  // Positions outside the bitmap are not visited below, so they read as 0. The max keeps a
  // negative length from giving fill a reversed range.
  std::fill(buffer, buffer + std::max(length, 0), Out(0));
  const int bytes = bitmap_pixel_bytes(dest->depth);
  walk_run(dest, Machine->orientation, x, y, length, [&](OrientPoint p, int i) {
    const uint32_t v = bytes == 1   ? *pixel_at<uint8_t>(dest, p)
                       : bytes == 2 ? *pixel_at<uint16_t>(dest, p)
                                    : *pixel_at<uint32_t>(dest, p);
    // Values wider than the buffer type lose their high bits: 0x1234 read into 8 bits gives 0x34.
    buffer[i] = static_cast<Out>(v);
  });
}

}  // namespace

void drawgfx_core8(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                   int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                   uint32_t pri_mask) {
  drawgfx_core<BlockMoveDepth8>(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, pri_bitmap,
                                pri_mask);
}

void drawgfx_core16(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                    int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                    uint32_t pri_mask) {
  drawgfx_core<BlockMoveDepth16>(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, pri_bitmap,
                                 pri_mask);
}

void drawgfx_core32(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                    int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                    uint32_t pri_mask) {
  drawgfx_core<BlockMoveDepth32>(dest, gfx, code, color, flip_x, flip_y, x, y, clip, pen_mode, pen_arg, pri_bitmap,
                                 pri_mask);
}

void draw_scanline8(HostBitmap* dest, int x, int y, int length, const uint8_t* src, const uint32_t* pens,
                    int transparent_pen) {
  // The null priority keeps priority_plane untouched. A pointer is used so that a priority of 0
  // can still be stored by the pdraw variants.
  scanline_store(dest, Machine->orientation, x, y, length, src, pens, transparent_pen, nullptr);
}
void pdraw_scanline8(HostBitmap* dest, int x, int y, int length, const uint8_t* src, const uint32_t* pens,
                     int transparent_pen, int orientation, int priority) {
  // Orientation bits set in both values cancel out, so a run given in the machine's own
  // orientation is drawn with code 0.
  scanline_store(dest, (orientation ^ Machine->orientation) & ORIENT_MASK, x, y, length, src, pens, transparent_pen,
                 &priority);
}
void extract_scanline8(HostBitmap* dest, int x, int y, int length, uint8_t* buffer) {
  scanline_read(dest, x, y, length, buffer);
}
void draw_scanline16(HostBitmap* dest, int x, int y, int length, const uint16_t* src, const uint32_t* pens,
                     int transparent_pen) {
  scanline_store(dest, Machine->orientation, x, y, length, src, pens, transparent_pen, nullptr);
}
void pdraw_scanline16(HostBitmap* dest, int x, int y, int length, const uint16_t* src, const uint32_t* pens,
                      int transparent_pen, int orientation, int priority) {
  scanline_store(dest, (orientation ^ Machine->orientation) & ORIENT_MASK, x, y, length, src, pens, transparent_pen,
                 &priority);
}
void extract_scanline16(HostBitmap* dest, int x, int y, int length, uint16_t* buffer) {
  scanline_read(dest, x, y, length, buffer);
}

void scanline_draw(HostBitmap* bitmap, int x, int y, int length, const uint32_t* pixels, const uint32_t* pens,
                   int transparent_pen) {
  scanline_store(bitmap, Machine->orientation, x, y, length, pixels, pens, transparent_pen, nullptr);
}
void scanline_draw_pri(HostBitmap* bitmap, int x, int y, int length, const uint32_t* pixels, const uint32_t* pens,
                       int transparent_pen, int orientation, int priority) {
  scanline_store(bitmap, (orientation ^ Machine->orientation) & ORIENT_MASK, x, y, length, pixels, pens,
                 transparent_pen, &priority);
}
// Values come back as stored in the bitmap, with no reverse lookup through a pen table.
void scanline_extract(HostBitmap* bitmap, int x, int y, int length, uint32_t* out) {
  scanline_read(bitmap, x, y, length, out);
}
