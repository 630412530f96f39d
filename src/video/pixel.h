// Single pixels and boxes in game coordinates, whatever the screen's
// orientation and depth: four current functions chosen once from a table.
#pragma once

#include <array>
#include <cstdint>

#include "video/drawing.h"

struct HostBitmap;

using PixelPutFn = void (*)(HostBitmap* bitmap, int x, int y, uint32_t pen);
using PixelGetFn = uint32_t (*)(HostBitmap* bitmap, int x, int y);
using BoxFillFn = void (*)(HostBitmap* bitmap, int x, int y, int width, int height, uint32_t pen);
using RectMarkFn = void (*)(int x1, int y1, int x2, int y2);

// Sixteen rows of one member per orientation code.  Rows by depth are
// 8, 15/16 and 32 bits; plot and box rows alternate plain and dirty-marking.
template <typename Fn>
using PixelFnRow = std::array<Fn, ORIENT_CODES>;
struct PixelFnTable {
  std::array<PixelFnRow<PixelPutFn>, 6> plot;  // rows 0-5
  std::array<PixelFnRow<PixelGetFn>, 3> read;  // rows 6-8
  std::array<PixelFnRow<BoxFillFn>, 6> box;    // rows 9-14
  PixelFnRow<RectMarkFn> mark;                 // row 15
};
extern const PixelFnTable pixel_fn_table;

// The current functions.  Pixels outside the bitmap are dropped by
// pixel_put and box_fill and read as 0 by pixel_get.  rect_mark_dirty takes
// an inclusive game rectangle on the screen bitmap.
extern PixelPutFn pixel_put;
extern PixelGetFn pixel_get;
extern BoxFillFn box_fill;
extern RectMarkFn rect_mark_dirty;

// Chooses them from Machine's colour depth, orientation and the dirty bit
// of its video attributes, and fills pen_mode_is_raw.
void select_pixel_access();
