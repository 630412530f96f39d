/*
 * Keeps two lists of beam points, the frame being built and the one last drawn, and draws the
 * newer one as additive lines. The game empties the list with vector_clear_list and refills it
 * with points and clip windows. vector_vh_update then compares both lists to find dirty cells,
 * blanks the recorded pixels and draws again. Drawing refills the pixel list, and each point keeps
 * its index range in it, which the next comparison reads. vector_vh_start has to succeed first,
 * since it picks the plotter and allocates the lists.
 */
#include "video/vector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "video/copybitmap.h"
#include "video/drawing.h"
#include "video/memory_fail.h"

VectorPoint* vector_list;
int32_t vector_count;
VectorPoint* vector_list_previous;
int32_t vector_count_previous;
int32_t* vector_pixel_list;
int32_t vector_pixel_count;
int32_t* vector_secant_table;
uint8_t vector_gamma_table[256];
uint8_t vector_gamma_table_reversed[256];

float vector_gamma = 1.2f;
float vector_flicker = 0.0f;
int32_t vector_flicker_code;
float vector_intensity = 1.5f;
int32_t vector_antialias;
int32_t vector_translucency;
int32_t vector_beam = 0x10000;
int32_t vector_beam_is_one = 1;
int32_t vector_orientation;
int32_t vector_shift;

int64_t vector_scale_x;
int64_t vector_scale_y;
int32_t vector_beam_x;
int32_t vector_beam_y;
int32_t vector_clear_count;
void (*vector_plot)(int x, int y, uint32_t color, int mark_dirty);

namespace {

// Set by vector_vh_update with the sizes below; plot_into writes through it, so drawing belongs
// inside an update.
HostBitmap* vector_bitmap;
int vector_width, vector_height;
int clip_xmin, clip_ymin, clip_xmax, clip_ymax;  // max exclusive
bool crossed;  // vector_orientation and the screen differ in ORIENT_SWAPXY
uint32_t flicker_seed = 1;

// Linear congruential generator with wrapping unsigned arithmetic. The result comes from bits 16
// to 23 because the low bits of such a generator repeat quickly. The fixed seed makes the sequence
// repeatable; its first byte is 198.
int random_byte() {
  flicker_seed = flicker_seed * 1103515245u + 12345u;
  return int(flicker_seed >> 16) & 0xFF;
}

// Returns null so the caller frees and clears a pointer in one statement. Deleting null does
// nothing, which lets vector_vh_stop run after a partly failed start.
template <typename T>
T* free_block(T* p) {
  delete[] p;
  return nullptr;
}

template <typename T>
T* new_block(size_t n) {
  // The trailing parentheses zero the block, and nothrow turns an allocation failure into null
  // instead of an exception.
  return video_memory_fails() ? nullptr : new (std::nothrow) T[n]();
}

// Fills both tables from one curve: an entry in the reversed table is the gamma value of 255 minus
// its index. With gamma 1.2, input 128 gives 143, stored at index 128 in one and 127 in the other.
void gamma_tables_build() {
  for (int i = 0; i < 256; i++) {
    const int h = std::min(255, int(255.0 * std::pow(i / 255.0, 1.0 / double(vector_gamma))));
    vector_gamma_table[i] = uint8_t(h);
    vector_gamma_table_reversed[255 - i] = uint8_t(h);
  }
}

void mark_cell(int x, int y) { osd_mark_dirty_cell(x, y); }

// Marks the cells of the pixels a point plotted, from first_pixel up to but not including
// end_pixel. Callers must not pass a clip entry, whose same two fields hold coordinates.
void mark_pixels(const VectorPoint& p) {
  const int first = std::clamp(p.first_pixel, 0, VECTOR_PIXEL_LIST_SIZE);
  const int end = std::clamp(p.end_pixel, 0, VECTOR_PIXEL_LIST_SIZE);
  for (int i = first; i < end; i++) {
    const uint32_t v = uint32_t(vector_pixel_list[i]);
    mark_cell(int(v >> 16), int(v & 0xFFFF));
  }
}

bool same_clip(const VectorPoint& a, const VectorPoint& b) {
  return a.x == b.x && a.y == b.y && a.first_pixel == b.first_pixel && a.end_pixel == b.end_pixel;
}

// Game transform of a point in vector coordinates to 16.16 bitmap
// coordinates; the arithmetic wraps.
void transform(int32_t x, int32_t y, int32_t* ox, int32_t* oy) {
  // Shifting as unsigned avoids signed overflow. The four extra bits, together with the 44 in
  // vector_vh_update's unit, make the result 16.16 after the 32-bit right shift.
  const int32_t xs = int32_t(uint32_t(x) << 4), ys = int32_t(uint32_t(y) << 4);
  uint32_t tx = uint32_t(int64_t((__int128(xs) * vector_scale_x) >> 32));
  uint32_t ty = uint32_t(int64_t((__int128(ys) * vector_scale_y) >> 32));
  const uint32_t w1 = uint32_t(vector_width - 1) << 16, h1 = uint32_t(vector_height - 1) << 16;
  // The game's flips come before the axis swap, so when crossed is set x still spans the bitmap's
  // height. The machine's flips follow the swap and use the bitmap's own axes.
  if (vector_orientation & ORIENT_FLIPX) tx = (crossed ? h1 : w1) - tx;
  if (vector_orientation & ORIENT_FLIPY) ty = (crossed ? w1 : h1) - ty;
  if (crossed) std::swap(tx, ty);
  if (Machine->orientation & ORIENT_FLIPX) tx = w1 - tx;
  if (Machine->orientation & ORIENT_FLIPY) ty = h1 - ty;
  *ox = int32_t(tx);
  *oy = int32_t(ty);
}

// Scales each channel by f/256, so even f = 255 darkens a little: 255 becomes 254.
uint32_t scale_color(uint32_t c, int f) {
  return (((c >> 16 & 0xFF) * uint32_t(f)) >> 8) << 16 | (((c >> 8 & 0xFF) * uint32_t(f)) >> 8) << 8 |
         (((c & 0xFF) * uint32_t(f)) >> 8);
}

template <typename Pixel>
void plot_into(int x, int y, uint32_t color, int mark_dirty) {
  // The clip window always lies within the bitmap, so this test also keeps the line access in
  // bounds. Clipped pixels are neither recorded nor marked.
  if (x < clip_xmin || x >= clip_xmax || y < clip_ymin || y >= clip_ymax) return;
  Pixel* p = &static_cast<Pixel*>(vector_bitmap->line[y])[x];
  if constexpr (sizeof(Pixel) == 2) {
    const uint32_t v = *p;
    // Five bits per channel: the top five of each colour byte are added to the pixel and capped,
    // so crossing lines brighten without carrying into the next channel. 20 + 20 gives 31.
    const uint32_t b = std::min(31u, (v & 0x1F) + ((color >> 3) & 0x1F));
    const uint32_t g = std::min(31u, ((v >> 5) & 0x1F) + ((color >> 11) & 0x1F));
    const uint32_t r = std::min(31u, ((v >> 10) & 0x1F) + ((color >> 19) & 0x1F));
    *p = Pixel(r << 10 | g << 5 | b);
  } else {
    const uint32_t v = *p;
    const uint32_t b = std::min(255u, (v & 0xFF) + (color & 0xFF));
    const uint32_t g = std::min(255u, ((v >> 8) & 0xFF) + ((color >> 8) & 0xFF));
    const uint32_t r = std::min(255u, ((v >> 16) & 0xFF) + ((color >> 16) & 0xFF));
    *p = Pixel(r << 16 | g << 8 | b);
  }
  if (vector_pixel_count < VECTOR_PIXEL_LIST_SIZE) vector_pixel_list[vector_pixel_count++] = int32_t(x << 16 | y);
  if (mark_dirty) mark_cell(x, y);
}

void add_entry(const VectorPoint& p) {
  // The count stops at VECTOR_LIST_SIZE - 1, so the last slot is a spare: once 4999 entries are
  // held, each further one overwrites slot 4999, which the drawing loop does not reach.
  vector_list[vector_count] = p;
  if (++vector_count > VECTOR_LIST_SIZE - 1) {
    vector_count = VECTOR_LIST_SIZE - 1;
    errorlog_printf("*** Warning! Vector list overflow!\n");
  }
}

// Anti-aliased line stepping along the major axis; Major/Minor pick which
// coordinate is which.
void draw_aa(int32_t a1, int32_t b1, int32_t a2, int32_t b2, uint32_t color, int mark_dirty, bool x_major) {
  // The difference of two 32-bit values may need 33 bits, so it is taken in 64 and capped.
  const int32_t da = std::abs(int64_t(a1) - a2) > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(std::abs(int64_t(a1) - a2));
  const int step = a1 > a2 ? -1 : 1;
  int64_t slope;
  // The slope is the minor change per major pixel in 16.16. For 10 pixels by 5, (5 << 16) * 16 /
  // 160 = 0x8000, or one half. Lengths under 1/16 pixel would divide by zero and take slope 1. The
  // clamp keeps the secant index at 2048 or less, the table's last entry.
  if ((da >> 12) == 0)
    slope = 0x10000;
  else
    slope = std::clamp<int64_t>((int64_t(b2) - b1) * 16 / (da >> 12), -0x10000, 0x10000);
  int32_t a = a1 >> 16;
  const int32_t last = a2 >> 16;
  // Beam width measured along the minor axis: dividing by the cosine of the angle keeps the
  // thickness across the line constant. A beam of 1.0 at 45 degrees covers about 1.41 pixels.
  const int32_t width =
      int32_t((int64_t(vector_beam) * 16 * int64_t(vector_secant_table[std::abs(slope) >> 5])) >> 32);
  uint32_t b = uint32_t(b1);
  // Centres the beam on the line. A beam of exactly one skips this, as vector_draw_to has rounded
  // its end to a whole pixel.
  if (!vector_beam_is_one) b -= uint32_t(width >> 1);
  auto plot = [&](int major, int minor, uint32_t c) {
    if (x_major)
      vector_plot(major, minor, c, mark_dirty);
    else
      vector_plot(minor, major, c, mark_dirty);
  };
  for (;;) {
    // Each step spreads the width over a partial pixel, full pixels and a last partial one. With
    // fraction 0.25 and width 2.0 the coverages are 0.75, 1 and 0.25, where e = 0x14000 is what
    // remains after the first pixel.
    const int32_t bs = int32_t(b);
    const int row = bs >> 16;
    plot(a, row, scale_color(color, vector_gamma_table_reversed[(bs >> 8) & 0xFF]));
    const int32_t e = (bs & 0xFFFF) + width - 0x10000;
    const int full = e >> 16;
    for (int k = 1; k <= full; k++) plot(a, row + k, color);
    plot(a, row + std::max(full, 0) + 1, scale_color(color, vector_gamma_table[(e >> 8) & 0xFF]));
    if (a == last) break;
    a += step;
    b += uint32_t(int32_t(slope));
  }
}

// Bresenham line, both ends included; the error starts at half the longer
// distance.
void draw_plain(int x1, int y1, int x2, int y2, uint32_t color, int mark_dirty) {
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  int a = x_major ? x1 : y1, b = x_major ? y1 : x1;
  const int a2 = x_major ? x2 : y2, b2 = x_major ? y2 : x2;
  const int da = std::abs(a2 - a), db = std::abs(b2 - b), sa = a < a2 ? 1 : -1, sb = b < b2 ? 1 : -1;
  // From (0,0) to (5,2) the error starts at 2 and goes negative at x = 2 and x = 4, so y becomes 1
  // and 2 there.
  int err = da / 2;
  for (;;) {
    if (x_major)
      vector_plot(a, b, color, mark_dirty);
    else
      vector_plot(b, a, color, mark_dirty);
    if (a == a2) break;
    a += sa;
    err -= db;
    if (err < 0) {
      b += sb;
      err += da;
    }
  }
}

}  // namespace

void vector_plot_15(int x, int y, uint32_t color, int mark_dirty) { plot_into<uint16_t>(x, y, color, mark_dirty); }
void vector_plot_32(int x, int y, uint32_t color, int mark_dirty) { plot_into<uint32_t>(x, y, color, mark_dirty); }

int vector_vh_start() {
  vector_antialias = run_options.antialias;
  vector_flicker_set(run_options.flicker);
  vector_translucency = run_options.translucency;
  vector_beam = run_options.beam;
  vector_beam_is_one = vector_beam == 0x10000;
  vector_pixel_count = vector_count = vector_count_previous = vector_clear_count = 0;
  // Tested before anything is allocated, so this failure has nothing to free.
  if (Machine->color_depth == 15) {
    vector_plot = vector_plot_15;
  } else if (Machine->color_depth == 32) {
    vector_plot = vector_plot_32;
  } else {
    errorlog_printf("Vector games have to use direct RGB modes!\n");
    return 1;
  }
  // Each allocation is tried only if the one before succeeded, so checking the last pointer covers
  // all four.
  vector_secant_table = new_block<int32_t>(VECTOR_SECANT_ENTRIES);
  vector_pixel_list = vector_secant_table ? new_block<int32_t>(VECTOR_PIXEL_LIST_SIZE) : nullptr;
  vector_list = vector_pixel_list ? new_block<VectorPoint>(VECTOR_LIST_SIZE) : nullptr;
  vector_list_previous = vector_list ? new_block<VectorPoint>(VECTOR_LIST_SIZE) : nullptr;
  if (vector_list_previous == nullptr) {
    vector_vh_stop();
    return 1;
  }
  // Secants of slopes 0 to 1 in steps of 1/2048, with 28 fraction bits: 268435456 is 1.0.
  for (int i = 0; i < VECTOR_SECANT_ENTRIES; i++)
    vector_secant_table[i] = int32_t(268435456.0 / std::cos(std::atan(i / 2048.0)) + 0.5);
  vector_orientation = 0;
  gamma_tables_build();
  return 0;
}

void vector_vh_stop() {
  vector_secant_table = free_block(vector_secant_table);
  vector_pixel_list = free_block(vector_pixel_list);
  vector_list = free_block(vector_list);
  vector_list_previous = free_block(vector_list_previous);
  vector_count = vector_count_previous = vector_pixel_count = 0;
}

// Only the first clear after an update swaps the lists. Further clears just empty the current one,
// so the previous list stays the one last drawn, whose pixel ranges vector_mark_changes needs.
void vector_clear_list() {
  if (vector_list == nullptr) return;
  if (vector_clear_count == 0) {
    vector_count_previous = vector_count;
    std::swap(vector_list, vector_list_previous);
  }
  vector_count = 0;
  vector_clear_count++;
}

void vector_add_point(int32_t x, int32_t y, int32_t color, int32_t intensity) {
  if (vector_list == nullptr) return;
  // Clamped as a float first, because converting an out-of-range float to int is undefined. With
  // the default 1.5, 100 becomes 150 and 200 becomes 255.
  int i = std::clamp(int(std::clamp(float(intensity) * vector_intensity, -1.0f, 256.0f)), 0, 255);
  // Points of zero intensity are dark moves and must stay dark. At flicker code 255, intensity 200
  // varies between 101 and the 255 cap.
  if (vector_flicker_code != 0 && i > 0) {
    const int r = random_byte();
    i += ((128 - r) * i * vector_flicker_code) >> 16;
    i = std::clamp(i, 0, 255);
  }
  add_entry(VectorPoint{x, y, color, i, 0, 0, VECTOR_CHANGED});
}

void vector_add_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (vector_list == nullptr) return;
  // Clips share the list with points, so a window applies to the points added after it.
  add_entry(VectorPoint{x1, y1, 0, 0, x2, y2, VECTOR_CLIP});
}

void vector_set_flip_x(int flag) {
  vector_orientation = flag ? (vector_orientation | ORIENT_FLIPX) : (vector_orientation & ~ORIENT_FLIPX);
}
void vector_set_flip_y(int flag) {
  vector_orientation = flag ? (vector_orientation | ORIENT_FLIPY) : (vector_orientation & ~ORIENT_FLIPY);
}
void vector_set_swap_xy(int flag) {
  vector_orientation = flag ? (vector_orientation | ORIENT_SWAPXY) : (vector_orientation & ~ORIENT_SWAPXY);
}
// The number of fraction bits in the game's coordinates; above 44 the shift in vector_vh_update
// would be negative.
void vector_set_shift(int shift) { vector_shift = shift; }

void vector_intensity_set(float intensity) { vector_intensity = intensity; }
float vector_intensity_get() { return vector_intensity; }
void vector_flicker_set(float flicker) {
  vector_flicker = flicker;
  vector_flicker_code = int32_t(flicker * 2.55f);  // in float: 100 gives 255
}
float vector_flicker_get() { return vector_flicker; }
void vector_gamma_set(float gamma) {
  vector_gamma = gamma;
  gamma_tables_build();
}
float vector_gamma_get() { return vector_gamma; }

// Compares the lists slot by slot. A line runs from the preceding point to its own, so a point
// becomes VECTOR_UNCHANGED only if its predecessor matched too and the clip windows agree. For
// identical lists A, B, C, A stays changed while B and C become unchanged. For changed points the
// old pixels are marked here and the new ones while drawing.
void vector_mark_changes() {
  if (vector_list == nullptr || vector_list_previous == nullptr) return;
  VectorPoint clip_new{}, clip_old{};
  bool clips_equal = true, previous_identical = false;
  const int common = std::min(vector_count, vector_count_previous);
  for (int i = 0; i < common; i++) {
    VectorPoint& now = vector_list[i];
    const VectorPoint& old = vector_list_previous[i];
    if (now.status == VECTOR_CLIP || old.status == VECTOR_CLIP) {
      if (old.status == VECTOR_CLIP) clip_old = old;
      if (now.status == VECTOR_CLIP) clip_new = now;
      clips_equal = same_clip(clip_old, clip_new);
      if (!clips_equal) previous_identical = false;
      // The old point has no matching line in this slot, so the cells it leaves must be marked.
      if (old.status != VECTOR_CLIP) mark_pixels(old);
    } else if (clips_equal && now.x == old.x && now.y == old.y && now.color == old.color &&
               now.intensity == old.intensity) {
      if (previous_identical) {
        now.status = VECTOR_UNCHANGED;
      } else {
        previous_identical = true;
        mark_pixels(old);
      }
    } else {
      previous_identical = false;
      mark_pixels(old);
    }
  }
  // Old points beyond the new list's end are about to be erased, so their cells are marked as
  // well.
  for (int i = common; i < vector_count_previous; i++)
    if (vector_list_previous[i].status != VECTOR_CLIP) mark_pixels(vector_list_previous[i]);
}

void vector_set_clip(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // An empty or inverted window opens clipping to the whole bitmap.
  if (!(x1 < x2 && y1 < y2)) {
    errorlog_printf("Error in clipping parameters.\n");
    clip_xmin = clip_ymin = 0;
    clip_xmax = vector_width;
    clip_ymax = vector_height;
    return;
  }
  int32_t ax, ay, bx, by;
  transform(x1, y1, &ax, &ay);
  transform(x2, y2, &bx, &by);
  // Flips can exchange the corners, so they are sorted again before being cut to the bitmap.
  clip_xmin = std::max(0, std::min(ax, bx) >> 16);
  clip_ymin = std::max(0, std::min(ay, by) >> 16);
  clip_xmax = std::min(vector_width, std::max(ax, bx) >> 16);
  clip_ymax = std::min(vector_height, std::max(ay, by) >> 16);
}

// Draws from the beam position to the new point. That position is in whole pixels without
// anti-aliasing and in 16.16 with it. It moves even at zero intensity, which is how a dark move
// sets the start of the next line.
void vector_draw_to(int32_t x, int32_t y, int32_t color, int intensity, int mark_dirty) {
  int32_t x2, y2;
  transform(x, y, &x2, &y2);
  if (!vector_antialias) {
    x2 >>= 16;
    y2 >>= 16;
  } else if (vector_beam_is_one) {
    x2 = int32_t((uint32_t(x2) + 0x8000) & 0xFFFF0000u);
    y2 = int32_t((uint32_t(y2) + 0x8000) & 0xFFFF0000u);
  }
  if (intensity != 0) {
    const uint32_t c = scale_color(uint32_t(color), intensity);
    if (!vector_antialias) {
      draw_plain(vector_beam_x, vector_beam_y, x2, y2, c, mark_dirty);
    } else {
      const int64_t dx = std::abs(int64_t(vector_beam_x) - x2), dy = std::abs(int64_t(vector_beam_y) - y2);
      if (dx >= dy)
        draw_aa(vector_beam_x, vector_beam_y, x2, y2, c, mark_dirty, true);
      else
        draw_aa(vector_beam_y, vector_beam_x, y2, x2, c, mark_dirty, false);
    }
  }
  vector_beam_x = x2;
  vector_beam_y = y2;
}

void vector_vh_update(HostBitmap* bitmap, int full_refresh) {
  if (bitmap == nullptr || vector_list == nullptr || vector_plot == nullptr) return;
  if (full_refresh) bitmap_fill_pen(bitmap, 0, nullptr);
  vector_bitmap = bitmap;
  vector_width = bitmap->width;
  vector_height = bitmap->height;
  crossed = ((vector_orientation ^ Machine->orientation) & ORIENT_SWAPXY) != 0;
  const ClipRect& v = Machine->visible_area;
  // With shift 16, a visible span of 512 and a width of 256, the scale is 2^28 / 512 * 256 = 2^27,
  // and transform turns x = 100 << 16 into 50.0.
  const int64_t unit = int64_t(1) << (44 - vector_shift);
  vector_scale_x = unit / std::max(1, v.max_x - v.min_x);
  vector_scale_y = unit / std::max(1, v.max_y - v.min_y);
  vector_scale_x *= crossed ? vector_height : vector_width;
  vector_scale_y *= crossed ? vector_width : vector_height;
  clip_xmin = clip_ymin = 0;
  clip_xmax = vector_width;
  clip_ymax = vector_height;
  vector_clear_count = 0;
  // Has to run before the pixel list is emptied and refilled, because the old points' ranges index
  // into it.
  vector_mark_changes();
  const bool deep = bitmap->depth == 32;
  // Unchanged lines are erased too: plotting adds to what is there, so drawing over them would
  // brighten them each frame.
  for (int i = 0; i < vector_pixel_count; i++) {
    const uint32_t p = uint32_t(vector_pixel_list[i]);
    const int x = int(p >> 16), y = int(p & 0xFFFF);
    // The bitmap may be smaller than when the pixel was recorded.
    if (x >= vector_width || y >= vector_height) continue;
    if (deep)
      static_cast<uint32_t*>(bitmap->line[y])[x] = 0;
    else
      static_cast<uint16_t*>(bitmap->line[y])[x] = 0;
  }
  vector_pixel_count = 0;
  for (int i = 0; i < vector_count; i++) {
    VectorPoint& p = vector_list[i];
    if (p.status == VECTOR_CLIP) {
      vector_set_clip(p.x, p.y, p.first_pixel, p.end_pixel);
    } else {
      p.first_pixel = vector_pixel_count;
      // The status doubles as the mark_dirty flag: 0 for unchanged, 1 for changed.
      vector_draw_to(p.x, p.y, p.color, vector_gamma_table[std::clamp(p.intensity, 0, 255)], p.status);
      p.end_pixel = vector_pixel_count;
    }
  }
}
