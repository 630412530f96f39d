// Whole-bitmap drawing: fills, copies with flips and a transparent pixel,
// scrolled copies with wrap-around, rotate-zoom copies, and a pixel plotted
// into two bitmaps.  Front ends take game coordinates; the cores take
// physical ones.  Source and destination have the same depth.
#pragma once

#include <cstdint>

#include "driver.h"

struct HostBitmap;

// A game clip rectangle in the physical orientation `code` of a bitmap of
// physical size width x height: pairs exchanged first, then mirrored.
ClipRect clip_to_physical(const ClipRect& clip, int code, int width, int height);

// Fills dest, or the part inside clip (game coordinates), with pen.
void bitmap_fill_pen(HostBitmap* dest, uint32_t pen, const ClipRect* clip);

// Copy pen modes: 0 pens[source], 1 source, 3 source unless it equals
// pen_arg, 9 pens[dest | source << pen_arg], 10 dest | source << pen_arg.
// copybitmap also takes 2 (pen_arg a pixel value) and 6 (pen_arg a colour).
void copybitmap(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y, const ClipRect* clip,
                int pen_mode, uint32_t pen_arg);
// The orientation step and the core of dest's depth.
void copybitmap_dispatch(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                         const ClipRect* clip, int pen_mode, uint32_t pen_arg);
void copybitmap_core8(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                      const ClipRect* clip, int pen_mode, uint32_t pen_arg);
void copybitmap_core16(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                       const ClipRect* clip, int pen_mode, uint32_t pen_arg);
void copybitmap_core32(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                       const ClipRect* clip, int pen_mode, uint32_t pen_arg);

// Copies source with row_count horizontal scroll values (one per band of
// rows) or col_count vertical ones (one per band of columns), wrapping.
void copybitmap_scrolled(HostBitmap* dest, HostBitmap* source, int row_count, const int32_t* row_scroll,
                         int col_count, const int32_t* col_scroll, const ClipRect* clip, int pen_mode,
                         uint32_t pen_arg);
void copybitmap_scrolled_core(HostBitmap* dest, HostBitmap* source, int row_count, const int32_t* row_scroll,
                              int col_count, const int32_t* col_scroll, const ClipRect* clip, int pen_mode,
                              uint32_t pen_arg);

// 16.16 positions: (start_x, start_y) is the source position of destination
// pixel (0, 0); one pixel right adds (inc_xx, inc_xy), one row down
// (inc_yx, inc_yy).  wrap repeats the source (power-of-two sizes);
// priority, when not 0, is ORed into priority_plane under written pixels.
// Pen modes 0, 2 and 6.
void copyrozbitmap(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                   int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip, int pen_mode,
                   uint32_t pen_arg, int priority);
// pen_arg is the transparent source value.
void copyrozbitmap_core8(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                         int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip,
                         int pen_mode, uint32_t pen_arg, int priority);
void copyrozbitmap_core16(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                          int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip,
                          int pen_mode, uint32_t pen_arg, int priority);
void copyrozbitmap_core32(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                          int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip,
                          int pen_mode, uint32_t pen_arg, int priority);

// pixel_put into first, then into second.
void pixel_put_pair(HostBitmap* first, HostBitmap* second, int x, int y, uint32_t pen);
