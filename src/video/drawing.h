// What every drawer shares: pen modes, the raw-mode table, the priority
// plane and the screen orientation code (ClipRect and the ORIENT_* bits are
// in driver.h).
#pragma once

#include <cstdint>

#include "driver.h"

struct HostBitmap;

// How the pens of an element become destination pixels.  Table modes look
// each pen up in the colour code's pens; raw modes write color + pen.
enum PenMode : int32_t {
  PENMODE_OPAQUE = 0,
  PENMODE_OPAQUE_RAW = 1,
  PENMODE_KEYPEN = 2,         // pen_arg: the transparent pen
  PENMODE_KEYPEN_RAW = 3,
  PENMODE_KEYMASK = 4,        // pen_arg: mask of transparent pens, bit (pen & 31)
  PENMODE_KEYMASK_RAW = 5,
  PENMODE_KEYCOLOR = 6,       // pen_arg: the game colour table value that is transparent
  PENMODE_PENACTION = 7,      // pen_arg: the transparent pen; pen_action_table does the rest
  PENMODE_PENACTION_RAW = 8,
  PENMODE_COMBINE = 9,        // bitmap copies only
  PENMODE_OR_RAW = 10,        // pen_arg: the transparent pen
  PENMODE_ALPHAPEN = 11,      // pen_arg: skipped pen in bits 0-7, blended pen in bits 8-15
  PENMODE_ALPHA = 12,         // pen_arg: the transparent pen
};
constexpr int PENMODE_COUNT = 13;  // 13 and above are unsupported

// 1 for the modes that need no colour table (1, 3, 5, 8, 10); filled by
// select_pixel_access.
extern uint8_t pen_mode_is_raw[16];
// The table read for any value: a mode outside 0-15 is not raw.
inline bool pen_mode_raw(int mode) { return mode >= 0 && mode < 16 && pen_mode_is_raw[mode] != 0; }

// One priority byte per screen pixel: bits 0-4 a priority number that a
// drawing call's mask tests, bit 7 the shadow mark.  NULL until the tile
// layers open; they allocate and free it.
extern HostBitmap* priority_plane;
extern int priority_plane_pitch;  // bytes from one row to the next

// Orientation code 0-7: bit 0 ORIENT_FLIPX, bit 1 ORIENT_FLIPY, bit 2
// ORIENT_SWAPXY.  Game coordinates become physical ones by exchanging x and
// y first, then mirroring within the physical width and height.
constexpr int ORIENT_CODES = 8;

struct OrientPoint {
  int x;
  int y;
};

constexpr OrientPoint orient_point(int code, int x, int y, int width, int height) {
  if (code & ORIENT_SWAPXY) {
    const int t = x;
    x = y;
    y = t;
  }
  if (code & ORIENT_FLIPX) x = width - 1 - x;
  if (code & ORIENT_FLIPY) y = height - 1 - y;
  return {x, y};
}

// An inclusive game rectangle in physical coordinates.  Mirrored axes swap
// their corners, so an ordered rectangle stays ordered.
constexpr ClipRect orient_rect(int code, int x1, int y1, int x2, int y2, int width, int height) {
  OrientPoint a = orient_point(code, x1, y1, width, height);
  OrientPoint b = orient_point(code, x2, y2, width, height);
  if (code & ORIENT_FLIPX) {
    const int t = a.x;
    a.x = b.x;
    b.x = t;
  }
  if (code & ORIENT_FLIPY) {
    const int t = a.y;
    a.y = b.y;
    b.y = t;
  }
  return {a.x, b.x, a.y, b.y};
}
