// Drawing cores: one element of a gfx set into a bitmap of known depth, in
// physical coordinates, through the block move that fits its pen mode,
// source form, walk and priority; and the scanline routines.
#pragma once

#include <cstdint>

#include "driver.h"

struct GfxSet;
struct HostBitmap;

// code and color are in range (color is the first pen for raw pen modes);
// clip may be NULL; pri_bitmap is an 8-bit bitmap or NULL for no priority.
void drawgfx_core8(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                   int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                   uint32_t pri_mask);
// 15- and 16-bit bitmaps.
void drawgfx_core16(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                    int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                    uint32_t pri_mask);
// 32-bit bitmaps: the whole pen is stored; alpha blends per 8-bit channel.
void drawgfx_core32(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                    int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                    uint32_t pri_mask);

// A run of length pens at game (x, y) along game x, on any depth: pens maps
// them (NULL: stored as they are), transparent_pen is skipped (-1: none).
// Pixels outside the bitmap are dropped.  The p forms take coordinates in
// the given orientation and also store priority into priority_plane;
// extract reads the run back (0 outside the bitmap).
void draw_scanline8(HostBitmap* dest, int x, int y, int length, const uint8_t* src, const uint32_t* pens,
                    int transparent_pen);
void pdraw_scanline8(HostBitmap* dest, int x, int y, int length, const uint8_t* src, const uint32_t* pens,
                     int transparent_pen, int orientation, int priority);
void extract_scanline8(HostBitmap* dest, int x, int y, int length, uint8_t* buffer);
void draw_scanline16(HostBitmap* dest, int x, int y, int length, const uint16_t* src, const uint32_t* pens,
                     int transparent_pen);
void pdraw_scanline16(HostBitmap* dest, int x, int y, int length, const uint16_t* src, const uint32_t* pens,
                      int transparent_pen, int orientation, int priority);
void extract_scanline16(HostBitmap* dest, int x, int y, int length, uint16_t* buffer);
// The same over 32-bit values for every depth (the low 8 or 16 bits are
// stored at 8 and 15/16 bits); extract widens what it reads.
void scanline_draw(HostBitmap* bitmap, int x, int y, int length, const uint32_t* pixels, const uint32_t* pens,
                   int transparent_pen);
void scanline_draw_pri(HostBitmap* bitmap, int x, int y, int length, const uint32_t* pixels, const uint32_t* pens,
                       int transparent_pen, int orientation, int priority);
void scanline_extract(HostBitmap* bitmap, int x, int y, int length, uint32_t* out);
