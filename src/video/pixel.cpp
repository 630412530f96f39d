/*
 * Reads, writes and fills pixels given in game coordinates by turning them into physical ones
 * first and clipping afterwards. Each operation is a template over pixel type, orientation code
 * and, where it draws, dirty marking, so those choices cost nothing per pixel. The instances are
 * gathered in one constant table, and select_pixel_access copies the matching entries into the
 * four global pointers. These start out null, so it must run before they are called, and again
 * when depth, orientation or the dirty attribute changes.
 */
#include "video/pixel.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "machine.h"
#include "osdepend.h"

PixelPutFn pixel_put;
PixelGetFn pixel_get;
BoxFillFn box_fill;
RectMarkFn rect_mark_dirty;

namespace {

// P must match the bitmap's real pixel size, and y must already be known to lie inside the bitmap.
template <typename P>
P* row(HostBitmap* bitmap, int y) {
  return static_cast<P*>(bitmap->line[y]);
}

bool inside(const HostBitmap* bitmap, OrientPoint p) {
  return p.x >= 0 && p.x < bitmap->width && p.y >= 0 && p.y < bitmap->height;
}

// Game coordinates this far out lie outside every bitmap; clamping them keeps
// the transforms free of overflow.
constexpr long long COORD_LIMIT = 1 << 24;
// Takes a long long so that a sum such as x + width - 1 arrives here unwrapped and is cut down
// before it becomes an int.
int clamp_coord(long long v) { return static_cast<int>(std::clamp(v, -COORD_LIMIT, COORD_LIMIT)); }

template <typename P, int O, bool Dirty>
void plot(HostBitmap* bitmap, int x, int y, uint32_t pen) {
  const OrientPoint p = orient_point(O, clamp_coord(x), clamp_coord(y), bitmap->width, bitmap->height);
  if (inside(bitmap, p)) row<P>(bitmap, p.y)[p.x] = static_cast<P>(pen);
  if constexpr (Dirty) osd_dirty_rect(p.x, p.y, p.x, p.y);
}

// The 0 returned for a point outside cannot be told apart from a stored pen 0.
template <typename P, int O>
uint32_t read(HostBitmap* bitmap, int x, int y) {
  const OrientPoint p = orient_point(O, clamp_coord(x), clamp_coord(y), bitmap->width, bitmap->height);
  return inside(bitmap, p) ? row<P>(bitmap, p.y)[p.x] : 0;
}

// The transformed box is a physical rectangle: fill the part of it that lies
// inside the bitmap.
template <typename P, int O, bool Dirty>
void box(HostBitmap* bitmap, int x, int y, int width, int height, uint32_t pen) {
  if (width <= 0 || height <= 0) return;
  // Both corners are inclusive, hence the - 1: x 10 with width 5 covers 10 to 14. An empty box has
  // returned by now, as its corners would be reversed.
  const ClipRect r = orient_rect(O, clamp_coord(x), clamp_coord(y), clamp_coord(static_cast<long long>(x) + width - 1),
                                 clamp_coord(static_cast<long long>(y) + height - 1), bitmap->width, bitmap->height);
  if constexpr (Dirty) osd_dirty_rect(r.min_x, r.min_y, r.max_x, r.max_y);
  const int x1 = std::max(r.min_x, 0), x2 = std::min(r.max_x, bitmap->width - 1);
  const int y1 = std::max(r.min_y, 0), y2 = std::min(r.max_y, bitmap->height - 1);
  // A box wholly outside ends here; otherwise the unsigned count below would wrap and the row
  // lookup would use a bad index.
  if (x1 > x2 || y1 > y2) return;
  // The first row pixel by pixel doubling through memcpy, the others copies of it.
  const size_t n = static_cast<size_t>(x2 - x1 + 1);
  P* first = row<P>(bitmap, y1) + x1;
  first[0] = static_cast<P>(pen);
  // Each pass copies what is already filled, never more, so source and target do not overlap. For
  // 10 pixels the copies are 1, 2, 4 and then the remaining 2.
  for (size_t done = 1; done < n;) {
    const size_t part = std::min(done, n - done);
    std::memcpy(first + done, first, part * sizeof(P));
    done += part;
  }
  for (int py = y1 + 1; py <= y2; py++) std::memmove(row<P>(bitmap, py) + x1, first, n * sizeof(P));
}

// Marks a game rectangle of the screen bitmap.  Only the mirrors need its size.
template <int O>
void mark(int x1, int y1, int x2, int y2) {
  int width = 0, height = 0;
  if constexpr ((O & (ORIENT_FLIPX | ORIENT_FLIPY)) != 0) {
    const HostBitmap* screen = Machine != nullptr ? Machine->scrbitmap : nullptr;
    // A mirror cannot be computed without the screen size, so nothing is marked while there is no
    // screen bitmap.
    if (screen == nullptr) return;
    width = screen->width;
    height = screen->height;
  }
  const ClipRect r = orient_rect(O, clamp_coord(x1), clamp_coord(y1), clamp_coord(x2), clamp_coord(y2), width, height);
  osd_dirty_rect(r.min_x, r.min_y, r.max_x, r.max_y);
}

// The index sequence expands in order, which makes the position in the row equal to the
// orientation code. The other row builders rely on the same rule.
template <typename P, bool Dirty, size_t... O>
constexpr PixelFnRow<PixelPutFn> plot_row(std::index_sequence<O...>) {
  return {&plot<P, O, Dirty>...};
}
template <typename P, size_t... O>
constexpr PixelFnRow<PixelGetFn> read_row(std::index_sequence<O...>) {
  return {&read<P, O>...};
}
template <typename P, bool Dirty, size_t... O>
constexpr PixelFnRow<BoxFillFn> box_row(std::index_sequence<O...>) {
  return {&box<P, O, Dirty>...};
}
template <size_t... O>
constexpr PixelFnRow<RectMarkFn> mark_row(std::index_sequence<O...>) {
  return {&mark<O>...};
}

constexpr auto codes = std::make_index_sequence<ORIENT_CODES>{};

}  // namespace

// The order of the rows is fixed by the indexing in select_pixel_access: by depth, and within a
// depth plain before dirty-marking.
constinit const PixelFnTable pixel_fn_table = {
    {{plot_row<uint8_t, false>(codes), plot_row<uint8_t, true>(codes), plot_row<uint16_t, false>(codes),
      plot_row<uint16_t, true>(codes), plot_row<uint32_t, false>(codes), plot_row<uint32_t, true>(codes)}},
    {{read_row<uint8_t>(codes), read_row<uint16_t>(codes), read_row<uint32_t>(codes)}},
    {{box_row<uint8_t, false>(codes), box_row<uint8_t, true>(codes), box_row<uint16_t, false>(codes),
      box_row<uint16_t, true>(codes), box_row<uint32_t, false>(codes), box_row<uint32_t, true>(codes)}},
    mark_row(codes),
};

void select_pixel_access() {
  const int o = Machine->orientation & ORIENT_MASK;
  const int dirty = (Machine->drv->video_attributes & VIDEO_SUPPORTS_DIRTY) != 0 ? 1 : 0;
  const int depth = Machine->color_depth;
  // Depths other than 8, 15 and 16 fall through to the 32-bit functions.
  const int kind = depth == 8 ? 0 : (depth == 15 || depth == 16) ? 1 : 2;
  rect_mark_dirty = pixel_fn_table.mark[o];
  pixel_get = pixel_fn_table.read[kind][o];
  // A 16-bit screen with dirty marking has kind 1 and dirty 1, giving row 3, the uint16_t marking
  // version.
  pixel_put = pixel_fn_table.plot[2 * kind + dirty][o];
  box_fill = pixel_fn_table.box[2 * kind + dirty][o];
  for (int mode : {PENMODE_OPAQUE_RAW, PENMODE_KEYPEN_RAW, PENMODE_KEYMASK_RAW, PENMODE_PENACTION_RAW, PENMODE_OR_RAW})
    pen_mode_is_raw[mode] = 1;
}
