// Host pixel bitmaps: every drawer and blitter works on this layout.
//
// Rows are padded to a multiple of 8 pixels and carry a 16-pixel margin on
// each side; 16 margin rows lie above and below.  line[y] is the first visible
// pixel of row y and is valid for y from -16 to height + 15.
#pragma once

#include <cstddef>

struct HostBitmap {
  int width;
  int height;
  int depth;     // 8, 15, 16 or 32 bits per pixel (15 and 16 store 2 bytes)
  void* pixels;  // owned block, zero-filled at creation
  void** line;   // row pointers; the table starts 16 entries before line
};

constexpr int BITMAP_MARGIN = 16;

// Row pitch in pixels of a bitmap of the given width.
constexpr int bitmap_row_pixels(int width) { return ((width + 7) & ~7) + 2 * BITMAP_MARGIN; }
// Bytes per pixel of a depth (0 for an unknown one).
constexpr int bitmap_pixel_bytes(int depth) {
  return depth == 8 ? 1 : (depth == 15 || depth == 16) ? 2 : depth == 32 ? 4 : 0;
}

HostBitmap* osd_alloc_bitmap(int width, int height, int depth);
// Test ground: when set to n > 0, the n-th allocation from now fails.
extern int osd_bitmap_fail_countdown;
void osd_release_bitmap(HostBitmap* bitmap);
