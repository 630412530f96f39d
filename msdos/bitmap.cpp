/*
 * Creates and frees host bitmaps as three allocations: the descriptor, one zeroed pixel block and
 * a table of row pointers. The table is handed out advanced by the margin, so release has to step
 * back before freeing it.
 */
#include "bitmap.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "osdepend.h"

int osd_bitmap_fail_countdown = 0;

HostBitmap* osd_alloc_bitmap(int width, int height, int depth) {
  // A countdown of 1 fails this very call; at 0 the check is off.
  if (osd_bitmap_fail_countdown > 0 && --osd_bitmap_fail_countdown == 0) return nullptr;
  const int bytes = bitmap_pixel_bytes(depth);
  if (bytes == 0) {
    errorlog_printf("osd_alloc_bitmap() unknown depth %d\n", depth);
    return nullptr;
  }
  // Refuse sizes whose block would not fit in memory arithmetic.
  constexpr int kMaxSide = 1 << 15;
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return nullptr;

  const size_t pitch = static_cast<size_t>(bitmap_row_pixels(width));
  const size_t rows = static_cast<size_t>(height) + 2 * BITMAP_MARGIN;

  HostBitmap* bitmap = new (std::nothrow) HostBitmap{};
  if (bitmap == nullptr) return nullptr;
  uint8_t* pixels = static_cast<uint8_t*>(std::calloc(rows * pitch, bytes));
  void** table = static_cast<void**>(std::malloc(rows * sizeof(void*)));
  if (pixels == nullptr || table == nullptr) {
    std::free(pixels);
    std::free(table);
    delete bitmap;
    return nullptr;
  }
  // For width 320 the pitch is 352 pixels, so line[0], which is table[16], points at pixel 16 *
  // 352 + 16 = 5648.
  for (size_t r = 0; r < rows; r++) table[r] = pixels + (r * pitch + BITMAP_MARGIN) * bytes;

  bitmap->width = width;
  bitmap->height = height;
  bitmap->depth = depth;
  bitmap->pixels = pixels;
  bitmap->line = table + BITMAP_MARGIN;
  return bitmap;
}

void osd_release_bitmap(HostBitmap* bitmap) {
  if (bitmap == nullptr) return;
  std::free(bitmap->line - BITMAP_MARGIN);
  std::free(bitmap->pixels);
  delete bitmap;
}
