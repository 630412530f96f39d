/*
 * Fills bitmaps and draws one bitmap into another: straight or flipped, scrolled with wrap-around,
 * or rotated and zoomed. A plain copy first has its pen mode translated, then its position and
 * clip turned from game into physical coordinates, and ends in a row loop built for the pixel
 * size. A scrolled copy is split into clipped plain copies that join this path at the orientation
 * step. The rotate-zoom cores instead take game coordinates and handle the orientation themselves.
 * Machine supplies the orientation and the pen table, and rotate-zoom can also mark the shared
 * priority_plane.
 */
#include "video/copybitmap.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "ui/ui_message.h"
#include "video/bitmapcopy.h"
#include "video/drawing.h"
#include "video/palette.h"
#include "video/pixel.h"

ClipRect clip_to_physical(const ClipRect& clip, int code, int width, int height) {
  ClipRect c = clip;
  // width and height are already physical, so the exchange must come before the mirrors, which
  // measure from the physical edges.
  if (code & ORIENT_SWAPXY) c = {clip.min_y, clip.max_y, clip.min_x, clip.max_x};
  // Mirroring reverses a range, so the old maximum gives the new minimum: 10..19 in a width of 320
  // becomes 300..309. Keeping the ends in place would leave an empty range.
  if (code & ORIENT_FLIPX) c = {width - 1 - c.max_x, width - 1 - c.min_x, c.min_y, c.max_y};
  if (code & ORIENT_FLIPY) c = {c.min_x, c.max_x, height - 1 - c.max_y, height - 1 - c.min_y};
  return c;
}

namespace {

int orientation() { return Machine->orientation & ORIENT_MASK; }

template <class Pixel>
Pixel* row(const HostBitmap* b, int y) {
  return static_cast<Pixel*>(b->line[y]);
}

// The running machine's pen for a value, or false past the pen table.
bool pen_lookup(uint32_t index, uint32_t* pen) {
  // *pen stays unwritten on failure, so callers set their fallback value before the call.
  if (Machine->pens == nullptr || index >= static_cast<uint32_t>(palette_entries)) return false;
  *pen = Machine->pens[index];
  return true;
}

// Fills an inclusive rectangle that must lie inside dest and hold at least one pixel;
// bitmap_fill_pen ensures both before calling.
template <class Pixel>
void fill_rows(HostBitmap* dest, uint32_t pen, int sx, int ex, int sy, int ey) {
  const size_t n = size_t(ex - sx + 1);
  const uint8_t low = static_cast<uint8_t>(pen);
  // memset works only when the bytes of a pixel are all alike: any 8-bit pen, or a 16-bit pen such
  // as 0x3c3c. Among 32-bit pens only 0 is recognised.
  const bool bytewise = sizeof(Pixel) == 1 || (sizeof(Pixel) == 2 && ((pen >> 8) & 0xff) == (pen & 0xff)) ||
                        (sizeof(Pixel) == 4 && pen == 0);
  if (bytewise) {
    for (int y = sy; y <= ey; y++) std::memset(row<Pixel>(dest, y) + sx, low, n * sizeof(Pixel));
    return;
  }
  // Any other pen is written pixel by pixel into the top row, which then serves as the pattern for
  // the rows below. Copying starts at sy + 1, so memcpy is not handed the pattern row as its own
  // target.
  Pixel* first = row<Pixel>(dest, sy) + sx;
  std::fill(first, first + n, static_cast<Pixel>(pen));
  for (int y = sy + 1; y <= ey; y++) std::memcpy(row<Pixel>(dest, y) + sx, first, n * sizeof(Pixel));
}

// One row of a copy core.  Mode 3 skips whole groups of four
// transparent pixels; the others are the shared row loops.
template <class Pixel>
void copy_row_by_mode(int pen_mode, bool flip_x, const Pixel* s, Pixel* d, int n, uint32_t pen_arg, uint64_t limit) {
  using namespace bitmap_copy_detail;
  const uint32_t* pens = Machine->pens;
  // Only the low five bits count, so a pen_arg of 33 shifts by 1. The blend and OR modes use this;
  // the others ignore it.
  const int shift = int(pen_arg & 31);
  switch (pen_mode) {
    case PENMODE_OPAQUE_RAW:
      if (flip_x) copy_row<Pixel, CopyOp::plain, true>(s, d, n, nullptr, 0, 0);
      else copy_row<Pixel, CopyOp::plain, false>(s, d, n, nullptr, 0, 0);
      break;
    case PENMODE_OPAQUE:
      if (flip_x) copy_row<Pixel, CopyOp::remap, true>(s, d, n, pens, limit, 0);
      else copy_row<Pixel, CopyOp::remap, false>(s, d, n, pens, limit, 0);
      break;
    case PENMODE_COMBINE:
      if (flip_x) copy_row<Pixel, CopyOp::blend, true>(s, d, n, pens, limit, shift);
      else copy_row<Pixel, CopyOp::blend, false>(s, d, n, pens, limit, shift);
      break;
    case PENMODE_OR_RAW:
      if (flip_x) copy_row<Pixel, CopyOp::or_, true>(s, d, n, nullptr, 0, shift);
      else copy_row<Pixel, CopyOp::or_, false>(s, d, n, nullptr, 0, shift);
      break;
    default: {  // PENMODE_KEYPEN_RAW
      // s already points at the source pixel that belongs to d[0], so a flipped row just walks
      // backwards from there.
      const int step = flip_x ? -1 : 1;
      const Pixel key = static_cast<Pixel>(pen_arg);
      // A key that does not fit the pixel type can match nothing. With 8-bit pixels 0xffffffff
      // narrows to 0xff, and without this test pixels of value 0xff would wrongly be left out.
      const bool can_match = static_cast<uint32_t>(key) == pen_arg;
      int i = 0;
      for (; i + 4 <= n; i += 4) {
        const Pixel a = s[i * step], b = s[(i + 1) * step], c = s[(i + 2) * step], e = s[(i + 3) * step];
        if (can_match && a == key && b == key && c == key && e == key) continue;
        if (!can_match || a != key) d[i] = a;
        if (!can_match || b != key) d[i + 1] = b;
        if (!can_match || c != key) d[i + 2] = c;
        if (!can_match || e != key) d[i + 3] = e;
      }
      // The zero to three pixels left after the groups: with n = 10 the groups start at 0 and 4,
      // and this loop handles 8 and 9.
      for (; i < n; i++) {
        const Pixel a = s[i * step];
        if (!can_match || a != key) d[i] = a;
      }
      break;
    }
  }
}

// Clips the copy to the destination and to a clip in physical coordinates, then hands over one
// visible row at a time. Both bitmaps must use pixels of type Pixel; that is checked in
// copybitmap_dispatch, not here.
template <class Pixel>
void copy_core(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y, const ClipRect* clip,
               int pen_mode, uint32_t pen_arg) {
  // The sums are made in 64 bits so that a position near the int limits cannot overflow. All four
  // bounds are inclusive.
  long long sx = std::max(x, 0), ex = std::min<long long>(static_cast<long long>(x) + source->width - 1, dest->width - 1);
  long long sy = std::max(y, 0),
            ey = std::min<long long>(static_cast<long long>(y) + source->height - 1, dest->height - 1);
  if (clip != nullptr) {
    sx = std::max<long long>(sx, clip->min_x);
    ex = std::min<long long>(ex, clip->max_x);
    sy = std::max<long long>(sy, clip->min_y);
    ey = std::min<long long>(ey, clip->max_y);
  }
  // Scrolled copies rely on this exit, because a band that misses the clip area arrives as a range
  // with its minimum above its maximum.
  if (sx > ex || sy > ey) return;
  // copy_row_by_mode treats every mode it does not list as PENMODE_KEYPEN_RAW, so others have to
  // be stopped here. The test follows the clipping, so a copy that is clipped away entirely posts
  // no message.
  if (pen_mode != PENMODE_OPAQUE && pen_mode != PENMODE_OPAQUE_RAW && pen_mode != PENMODE_KEYPEN_RAW &&
      pen_mode != PENMODE_COMBINE && pen_mode != PENMODE_OR_RAW) {
    ui_post_message("copybitmap pen mode not supported");
    return;
  }
  const int n = int(ex - sx + 1);
  // Source column for the first visible pixel. With a width of 16 and x = -4, four columns are cut
  // off, so the row starts at column 4, or at column 11 when flipped.
  const int col0 = flip_x ? source->width - 1 - int(sx - x) : int(sx - x);
  // Number of pen table entries, for the modes that go through the table. It is 0 without a table,
  // and a negative count is raised to 0 before it could turn into a huge unsigned value.
  const uint64_t limit = Machine->pens != nullptr ? uint64_t(std::max(palette_entries, 0)) : 0;
  for (long long dy = sy; dy <= ey; dy++) {
    const int line = flip_y ? source->height - 1 - int(dy - y) : int(dy - y);
    const Pixel* s = row<Pixel>(source, line) + col0;
    Pixel* d = row<Pixel>(dest, int(dy)) + sx;
    copy_row_by_mode<Pixel>(pen_mode, flip_x != 0, s, d, n, pen_arg, limit);
  }
}

// Copy pen modes 2 and 6 as the copy cores know them.
void translate_copy_mode(int* pen_mode, uint32_t* pen_arg) {
  // PENMODE_OPAQUE becomes the raw copy here, so source values are stored as they are. The table
  // lookup of that mode is reached only by entering at copybitmap_dispatch or below.
  if (*pen_mode == PENMODE_OPAQUE) {
    *pen_mode = PENMODE_OPAQUE_RAW;
  } else if (*pen_mode == PENMODE_KEYPEN) {
    *pen_mode = PENMODE_KEYPEN_RAW;
  } else if (*pen_mode == PENMODE_KEYCOLOR) {
    *pen_mode = PENMODE_KEYPEN_RAW;
    uint32_t pen = 0xffffffffu;  // past the pen table: no pixel is transparent
    pen_lookup(*pen_arg, &pen);
    *pen_arg = pen;
  }
}

bool same_depth(const HostBitmap* dest, const HostBitmap* source, const char* who) {
  // Compares bytes per pixel rather than the depth numbers, since the row loops depend only on the
  // storage size.
  if (bitmap_pixel_bytes(dest->depth) == bitmap_pixel_bytes(source->depth)) return true;
  errorlog_printf("%s: source depth %d differs from destination depth %d\n", who, source->depth, dest->depth);
  return false;
}

// A scroll value wrapped into [0, size] (an exact negative multiple gives size).
int wrap_scroll(int32_t s, int size) {
  // Widened first because negating the smallest 32-bit value would overflow. size must not be 0.
  const long long v = s, n = size;
  // With size 256, 300 gives 44, -10 gives 246 and -256 gives 256. The last is harmless because
  // callers also draw at the result minus size, which is then 0.
  return v >= 0 ? int(v % n) : int(n - ((-v) % n));
}

}  // namespace

void bitmap_fill_pen(HostBitmap* dest, uint32_t pen, const ClipRect* clip) {
  int sx = 0, ex = dest->width - 1, sy = 0, ey = dest->height - 1;
  if (clip != nullptr) {
    // From here on the bounds are physical, as both the dirty rectangle and the row pointers need
    // them.
    const ClipRect c = clip_to_physical(*clip, orientation(), dest->width, dest->height);
    sx = std::max(sx, c.min_x);
    ex = std::min(ex, c.max_x);
    sy = std::max(sy, c.min_y);
    ey = std::min(ey, c.max_y);
  }
  if (sx > ex || sy > ey) return;
  if (Machine->drv->video_attributes & VIDEO_SUPPORTS_DIRTY) osd_dirty_rect(sx, sy, ex, ey);
  switch (bitmap_pixel_bytes(dest->depth)) {
    case 1: fill_rows<uint8_t>(dest, pen, sx, ex, sy, ey); break;
    case 2: fill_rows<uint16_t>(dest, pen, sx, ex, sy, ey); break;
    default: fill_rows<uint32_t>(dest, pen, sx, ex, sy, ey); break;
  }
}

// Callers that skip this step must pass modes the cores know: PENMODE_KEYPEN or PENMODE_KEYCOLOR
// would reach copy_core untranslated and be refused.
void copybitmap(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y, const ClipRect* clip,
                int pen_mode, uint32_t pen_arg) {
  translate_copy_mode(&pen_mode, &pen_arg);
  copybitmap_dispatch(dest, source, flip_x, flip_y, x, y, clip, pen_mode, pen_arg);
}

void copybitmap_dispatch(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                         const ClipRect* clip, int pen_mode, uint32_t pen_arg) {
  if (!same_depth(dest, source, "copybitmap")) return;
  const int code = orientation();
  ClipRect physical{};
  // The clip is converted into a local copy, so the caller's rectangle stays in game coordinates
  // and can be used again.
  if (clip != nullptr) physical = clip_to_physical(*clip, code, dest->width, dest->height);
  // The flips change places together with the axes, because a flip along game x runs along
  // physical y once the axes are exchanged.
  if (code & ORIENT_SWAPXY) {
    std::swap(x, y);
    std::swap(flip_x, flip_y);
  }
  // Only the position is mirrored: a 16-wide source at x = 10 in a 320-wide destination moves to
  // 294. The flip flags are not toggled, as the source is taken to be in physical orientation
  // already.
  if (code & ORIENT_FLIPX) x = dest->width - source->width - x;
  if (code & ORIENT_FLIPY) y = dest->height - source->height - y;
  const ClipRect* c = clip != nullptr ? &physical : nullptr;
  // 15 and 16 bit bitmaps share the 16-bit core, and depths not listed use 32-bit pixels.
  switch (dest->depth) {
    case 8: copybitmap_core8(dest, source, flip_x, flip_y, x, y, c, pen_mode, pen_arg); break;
    case 15:
    case 16: copybitmap_core16(dest, source, flip_x, flip_y, x, y, c, pen_mode, pen_arg); break;
    default: copybitmap_core32(dest, source, flip_x, flip_y, x, y, c, pen_mode, pen_arg); break;
  }
}

void copybitmap_core8(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                      const ClipRect* clip, int pen_mode, uint32_t pen_arg) {
  copy_core<uint8_t>(dest, source, flip_x, flip_y, x, y, clip, pen_mode, pen_arg);
}

void copybitmap_core16(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                       const ClipRect* clip, int pen_mode, uint32_t pen_arg) {
  copy_core<uint16_t>(dest, source, flip_x, flip_y, x, y, clip, pen_mode, pen_arg);
}

void copybitmap_core32(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                       const ClipRect* clip, int pen_mode, uint32_t pen_arg) {
  copy_core<uint32_t>(dest, source, flip_x, flip_y, x, y, clip, pen_mode, pen_arg);
}

void copybitmap_scrolled(HostBitmap* dest, HostBitmap* source, int row_count, const int32_t* row_scroll,
                         int col_count, const int32_t* col_scroll, const ClipRect* clip, int pen_mode,
                         uint32_t pen_arg) {
  // The pen mode is translated once, before the split, since the many partial copies go straight
  // to copybitmap_dispatch.
  translate_copy_mode(&pen_mode, &pen_arg);
  copybitmap_scrolled_core(dest, source, row_count, row_scroll, col_count, col_scroll, clip, pen_mode, pen_arg);
}

void copybitmap_scrolled_core(HostBitmap* dest, HostBitmap* source, int row_count, const int32_t* row_scroll,
                              int col_count, const int32_t* col_scroll, const ClipRect* clip, int pen_mode,
                              uint32_t pen_arg) {
  // Scrolling is worked out in game coordinates, so with exchanged axes the game width of a bitmap
  // is its physical height. copybitmap_dispatch turns each partial copy back.
  const bool swap = (orientation() & ORIENT_SWAPXY) != 0;
  const int w = swap ? source->height : source->width, h = swap ? source->width : source->height;
  const int wd = swap ? dest->height : dest->width, hd = swap ? dest->width : dest->height;
  const ClipRect area = clip != nullptr ? *clip : ClipRect{0, wd - 1, 0, hd - 1};
  auto copy = [&](int px, int py, const ClipRect& c) {
    copybitmap_dispatch(dest, source, 0, 0, px, py, &c, pen_mode, pen_arg);
  };
  // Without scroll values the source is drawn once at the origin, with no wrap-around.
  if (row_count == 0 && col_count == 0) {
    copy(0, 0, area);
    return;
  }
  // wrap_scroll divides by these sizes, so an empty source has to leave first.
  if (w <= 0 || h <= 0) return;
  // Runs of equal wrapped values among count bands of `size` pixels along
  // one axis; f(first band, bands, value).
  auto runs = [](int count, const int32_t* values, int wrap_size, auto f) {
    for (int c = 0; c < count;) {
      // Comparing wrapped values lets bands with scrolls 10 and 266 share one copy when the size
      // is 256. Fewer, wider copies give the same picture.
      const int s = wrap_scroll(values[c], wrap_size);
      int n = 1;
      while (c + n < count && wrap_scroll(values[c + n], wrap_size) == s) n++;
      f(c, n, s);
      c += n;
    }
  };
  // Cuts the area down to one group of bands. The result may be empty, which copy_core accepts.
  auto narrowed_x = [&](long long lo, long long hi) {
    ClipRect c = area;
    c.min_x = int(std::max<long long>(lo, area.min_x));
    c.max_x = int(std::min<long long>(hi, area.max_x));
    return c;
  };
  auto narrowed_y = [&](long long lo, long long hi) {
    ClipRect c = area;
    c.min_y = int(std::max<long long>(lo, area.min_y));
    c.max_y = int(std::min<long long>(hi, area.max_y));
    return c;
  };
  if (row_count == 0 || col_count == 0) {
    if (row_count == 0) {
      const int band = w / col_count;
      runs(col_count, col_scroll, h, [&](int c, int n, int s) {
        // With w = 256 and 32 bands, each is 8 columns wide, so a run of two bands from band 4
        // covers columns 32..47.
        const ClipRect r = narrowed_x(1LL * c * band, 1LL * (c + n) * band - 1);
        copy(0, s, r);
        // The second copy fills the gap above the first: with h = 256 and s = 44 they cover rows
        // 44..299 and -212..43.
        copy(0, s - h, r);
      });
    } else {
      const int band = h / row_count;
      runs(row_count, row_scroll, w, [&](int c, int n, int s) {
        const ClipRect r = narrowed_y(1LL * c * band, 1LL * (c + n) * band - 1);
        copy(s, 0, r);
        copy(s - w, 0, r);
      });
    }
    return;
  }
  if (row_count == 1 && col_count == 1) {
    const int sx = wrap_scroll(row_scroll[0], w), sy = wrap_scroll(col_scroll[0], h);
    // Tiles the whole destination, even one larger than the source. Starting one source size
    // before the scroll gives a first position at or left of 0: with w = 256, sx = 44 and wd = 320
    // copies go to -212, 44 and 300.
    for (long long py = sy - h; py < hd; py += h)
      for (long long px = sx - w; px < wd; px += w) copy(int(px), int(py), area);
    return;
  }
  if (row_count == 1) {
    const int sx = wrap_scroll(row_scroll[0], w);
    const int band = w / col_count;
    runs(col_count, col_scroll, h, [&](int c, int n, int s) {
      // Column scrolls belong to source columns, so their bands move along with the horizontal
      // scroll. With w = 256 and sx = 44, source columns 248..255 land on 292..299, and their
      // wrapped image on 36..43.
      const long long lo = 1LL * c * band + sx, hi = 1LL * (c + n) * band - 1 + sx;
      const ClipRect r = narrowed_x(lo, hi), l = narrowed_x(lo - w, hi - w);
      // Two horizontal images, each with its own clip, times two vertical ones for the
      // wrap-around.
      copy(sx, s, r);
      copy(sx, s - h, r);
      copy(sx - w, s, l);
      copy(sx - w, s - h, l);
    });
    return;
  }
  if (col_count == 1) {
    const int sy = wrap_scroll(col_scroll[0], h);
    const int band = h / row_count;
    runs(row_count, row_scroll, w, [&](int c, int n, int s) {
      // The same scheme with the axes exchanged: row bands follow the vertical scroll, and u clips
      // the image one source height higher.
      const long long lo = 1LL * c * band + sy, hi = 1LL * (c + n) * band - 1 + sy;
      const ClipRect r = narrowed_y(lo, hi), u = narrowed_y(lo - h, hi - h);
      copy(s, sy, r);
      copy(s - w, sy, r);
      copy(s, sy - h, u);
      copy(s - w, sy - h, u);
    });
  }
  // Both counts above 1: nothing is drawn.
}

namespace {

// Steps through the destination in physical order while tracking a 16.16 source position. All
// orientation work is done once on the start position and the four increments, so the pixel loops
// need no orientation test. Unlike copy_core, it expects clip in game coordinates.
template <class Pixel>
void roz_core(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx, int32_t inc_xy,
              int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip, uint32_t pen_arg, int priority) {
  const int code = orientation();
  const bool swap = (code & ORIENT_SWAPXY) != 0;
  const int gw = swap ? dest->height : dest->width, gh = swap ? dest->width : dest->height;
  // The range in game coordinates, inside the destination.
  int sx = 0, ex = gw - 1, sy = 0, ey = gh - 1;
  if (clip != nullptr) {
    sx = std::max(sx, clip->min_x);
    ex = std::min(ex, clip->max_x);
    sy = std::max(sy, clip->min_y);
    ey = std::min(ey, clip->max_y);
  }
  if (sx > ex || sy > ey || source->width <= 0 || source->height <= 0) return;
  // 16.16 arithmetic wraps like the hardware's 32-bit adders.
  uint32_t px = uint32_t(start_x) + uint32_t(inc_xx) * uint32_t(sx) + uint32_t(inc_yx) * uint32_t(sy);
  // The start belongs to game pixel (0, 0), so both coordinates are advanced to the first pixel of
  // the clipped range. Otherwise clipping would shift the picture.
  uint32_t py = uint32_t(start_y) + uint32_t(inc_xy) * uint32_t(sx) + uint32_t(inc_yy) * uint32_t(sy);
  uint32_t ixx = uint32_t(inc_xx), ixy = uint32_t(inc_xy), iyx = uint32_t(inc_yx), iyy = uint32_t(inc_yy);
  // Exchanging axes affects destination and source alike: a step along physical x is a step along
  // game y, and physical source x is game source y, so ixx and iyy trade places, as do ixy and
  // iyx.
  if (swap) {
    std::swap(sx, sy);
    std::swap(ex, ey);
    std::swap(px, py);
    std::swap(ixx, iyy);
    std::swap(ixy, iyx);
  }
  const uint32_t ws = uint32_t(source->width), hs = uint32_t(source->height);
  if (code & ORIENT_FLIPX) {
    // Destination and source are both mirrored, so the walk starts from the old right end. The
    // final -1 keeps the position inside its pixel: for a 256-wide source drawn 1:1 over 256
    // columns, px = 0 becomes 0xffff, still column 0, where 0x10000 would be column 1.
    px = (ws << 16) - px - ixx * uint32_t(ex - sx) - 1;
    py += ixy * uint32_t(ex - sx);
    // ixx is reversed twice and keeps its sign; the cross terms are reversed only once.
    ixy = 0u - ixy;
    iyx = 0u - iyx;
    const int nsx = dest->width - 1 - ex;
    ex = dest->width - 1 - sx;
    sx = nsx;
  }
  if (code & ORIENT_FLIPY) {
    // Uses iyx as the horizontal mirror left it, so the two mirror steps must stay in this order.
    px += iyx * uint32_t(ey - sy);
    py = (hs << 16) - py - iyy * uint32_t(ey - sy) - 1;
    ixy = 0u - ixy;
    iyx = 0u - iyx;
    const int nsy = dest->height - 1 - ey;
    ey = dest->height - 1 - sy;
    sy = nsy;
  }
  HostBitmap* plane = priority != 0 ? priority_plane : nullptr;
  const int qend = plane != nullptr ? plane->width : 0;
  // The plane may be smaller than the destination. Rows beyond it get no pointer, and qend guards
  // the columns.
  auto pri_row = [&](int y) { return plane != nullptr && y < plane->height ? row<uint8_t>(plane, y) : nullptr; };
  // Held in 64 bits so that the shift cannot lose high bits. A slightly negative position is a
  // very large unsigned number, so one comparison catches both sides of the source.
  const uint64_t wlimit = uint64_t(ws) << 16, hlimit = uint64_t(hs) << 16;
  if (!wrap && ixy == 0 && iyx == 0) {
    // Unrotated: rows outside the source are passed over whole, and each
    // row runs from the first column inside the source to its edge.
    int first = sx;
    // With iyx 0 each row starts at the same source x, so the leading columns outside the source
    // are skipped just once.
    uint32_t cx0 = px;
    for (; first <= ex && cx0 >= wlimit; first++) cx0 += ixx;
    for (int y = sy; y <= ey; y++, py += iyy) {
      // The step of py sits in the loop header, so skipped rows still advance the source position.
      if (py >= hlimit) continue;
      const Pixel* s = row<Pixel>(source, int(py >> 16));
      Pixel* d = row<Pixel>(dest, y);
      uint8_t* q = pri_row(y);
      uint32_t cx = cx0;
      for (int x = first; x <= ex && cx < wlimit; x++, cx += ixx) {
        const uint32_t v = s[cx >> 16];
        if (v == pen_arg) continue;
        d[x] = static_cast<Pixel>(v);
        if (q != nullptr && x < qend) q[x] |= static_cast<uint8_t>(priority);
      }
    }
    return;
  }
  for (int y = sy; y <= ey; y++, px += iyx, py += iyy) {
    Pixel* d = row<Pixel>(dest, y);
    uint8_t* q = pri_row(y);
    uint32_t cx = px, cy = py;
    for (int x = sx; x <= ex; x++, cx += ixx, cy += ixy) {
      uint32_t v;
      if (wrap) {
        // The masks stand in for a remainder and need power-of-two sizes. With 256, pixel 257
        // becomes 1, and a position of -1 becomes 255.
        v = row<Pixel>(source, int((cy >> 16) & (hs - 1)))[(cx >> 16) & (ws - 1)];
      } else {
        if (cx >= wlimit || cy >= hlimit) continue;
        v = row<Pixel>(source, int(cy >> 16))[cx >> 16];
      }
      // Compared in 32 bits before narrowing, so a key of 0xffffffff matches no 8-bit or 16-bit
      // pixel.
      if (v == pen_arg) continue;
      d[x] = static_cast<Pixel>(v);
      if (q != nullptr && x < qend) q[x] |= static_cast<uint8_t>(priority);
    }
  }
}

}  // namespace

void copyrozbitmap(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                   int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip, int pen_mode,
                   uint32_t pen_arg, int priority) {
  // All accepted modes are reduced to one transparent source value, so the cores need a single
  // comparison. A colour past the pen table keeps the preset 0xffffffff.
  if (pen_mode == PENMODE_OPAQUE) {
    pen_mode = PENMODE_KEYPEN;
    pen_arg = 0xffffffffu;
  } else if (pen_mode == PENMODE_KEYCOLOR) {
    pen_mode = PENMODE_KEYPEN;
    uint32_t pen = 0xffffffffu;
    pen_lookup(pen_arg, &pen);
    pen_arg = pen;
  }
  if (pen_mode != PENMODE_KEYPEN) {
    ui_post_message("copyrozbitmap unsupported trans %02x", unsigned(pen_mode));
    return;
  }
  if (!same_depth(dest, source, "copyrozbitmap")) return;
  switch (dest->depth) {
    case 8:
      copyrozbitmap_core8(dest, source, start_x, start_y, inc_xx, inc_xy, inc_yx, inc_yy, wrap, clip, pen_mode,
                          pen_arg, priority);
      break;
    case 15:
    case 16:
      copyrozbitmap_core16(dest, source, start_x, start_y, inc_xx, inc_xy, inc_yx, inc_yy, wrap, clip, pen_mode,
                           pen_arg, priority);
      break;
    default:
      copyrozbitmap_core32(dest, source, start_x, start_y, inc_xx, inc_xy, inc_yx, inc_yy, wrap, clip, pen_mode,
                           pen_arg, priority);
      break;
  }
}

// The unnamed parameter is the pen mode. It is ignored, because copyrozbitmap has already reduced
// every mode to pen_arg.
void copyrozbitmap_core8(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                         int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip, int,
                         uint32_t pen_arg, int priority) {
  roz_core<uint8_t>(dest, source, start_x, start_y, inc_xx, inc_xy, inc_yx, inc_yy, wrap, clip, pen_arg, priority);
}

void copyrozbitmap_core16(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                          int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip, int,
                          uint32_t pen_arg, int priority) {
  roz_core<uint16_t>(dest, source, start_x, start_y, inc_xx, inc_xy, inc_yx, inc_yy, wrap, clip, pen_arg, priority);
}

void copyrozbitmap_core32(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                          int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip, int,
                          uint32_t pen_arg, int priority) {
  roz_core<uint32_t>(dest, source, start_x, start_y, inc_xx, inc_xy, inc_yx, inc_yy, wrap, clip, pen_arg, priority);
}

void pixel_put_pair(HostBitmap* first, HostBitmap* second, int x, int y, uint32_t pen) {
  pixel_put(first, x, y, pen);
  pixel_put(second, x, y, pen);
}
