// Zoomed drawing: an element scaled by 16.16 factors (0x10000 is 1).  At
// scale 1 in both axes the unscaled front ends draw it.
#pragma once

#include <cstdint>

#include "driver.h"

struct GfxSet;
struct HostBitmap;

void drawgfxzoom(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                 int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, int32_t scale_x, int32_t scale_y);
// Through priority_plane with pri_mask | 0x80000000.
void pdrawgfxzoom(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                  int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, int32_t scale_x, int32_t scale_y,
                  uint32_t pri_mask);
// Through priority_plane with pri_mask as given.
void pdrawgfxzoom_rawmask(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y,
                          int x, int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, int32_t scale_x,
                          int32_t scale_y, uint32_t pri_mask);
