// Stand-in for the common services until they land: bitmaps in the screen's
// orientation and the visible area.
#include <utility>

#include "machine.h"
#include "osdepend.h"
#include "placeholders/stages.h"

HostBitmap* bitmap_create_depth(int width, int height, int depth) {
  if (Machine->orientation & ORIENT_SWAPXY) std::swap(width, height);
  return osd_alloc_bitmap(width, height, depth);
}

void bitmap_destroy(HostBitmap* bitmap) { osd_release_bitmap(bitmap); }

void visible_area_define(int min_x, int max_x, int min_y, int max_y) {
  Machine->visible_area = ClipRect{min_x, max_x, min_y, max_y};
  Machine->absolute_visible_area = Machine->visible_area;
  osd_set_display_area(min_x, max_x, min_y, max_y);
}
