// Drawing front ends: one element of a gfx set into a bitmap, in game
// coordinates, checked, reduced and turned into the bitmap's orientation
// before the core of the bitmap's depth draws it.
#pragma once

#include <cstdint>

#include "driver.h"

struct GfxSet;
struct HostBitmap;

void drawgfx(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x, int y,
             const ClipRect* clip, int pen_mode, uint32_t pen_arg);
// Through priority_plane with pri_mask | 0x80000000: pixels already covered
// by a sprite stay in front.
void pdrawgfx(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
              int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, uint32_t pri_mask);
// Through priority_plane with pri_mask as given.
void pdrawgfx_rawmask(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y,
                      int x, int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, uint32_t pri_mask);

// The steps the three share, with the priority bitmap and mask the core
// gets (NULL and 0 for none); the zoomed drawers use it at scale 1.
void drawgfx_element(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y,
                     int x, int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                     uint32_t pri_mask);

// A small cross in the UI font's pen 1 around game (x, y), arms only where
// they lie inside clip (NULL: the whole bitmap).
void crosshair_draw(HostBitmap* dest, int x, int y, const ClipRect* clip);

// Test seam.  Which front end a call came through.
enum class DrawgfxEntry { drawgfx, pdrawgfx, pdrawgfx_rawmask };
struct DrawgfxCall {
  DrawgfxEntry entry;
  HostBitmap* dest;
  const GfxSet* gfx;
  uint32_t code;
  uint32_t color;
  int flip_x;
  int flip_y;
  int x;
  int y;
  bool has_clip;
  ClipRect clip;  // valid when has_clip
  int pen_mode;
  uint32_t pen_arg;
  uint32_t pri_mask;  // 0 for drawgfx
};
// When set, the front ends hand every call to it first, as the caller made
// it; a true result means the call is taken and nothing is drawn.
using DrawgfxHook = bool (*)(const DrawgfxCall& call);
extern DrawgfxHook drawgfx_hook;
// The frame counter the alpha fallback reads (cpu_frame_count).
extern int (*drawgfx_frame_count)();
