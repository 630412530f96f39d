// Screen blitters: copy the shown window of the game's bitmap to the screen,
// every game pixel as a block of xmultiply x ymultiply screen pixels (the
// last line of each block left out with scan lines), for the whole window or
// for the dirty cells only, on 16-bit (through pen_lookup) and 32-bit
// screens.  One template makes every member; the line loops of the linear
// (MMX) path come from the same code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "msdos/video/tables.h"

constexpr int BLIT_SLOTS = 48;
extern const std::array<Blitter, BLIT_SLOTS> blit_table_16;
extern const std::array<Blitter, BLIT_SLOTS> blit_table_32;

// slot = (xmultiply - 1) x 12 + (ymultiply - 1) x 4 + 2 x scanlines + dirty;
// -1 when the scale has no slot.
int blit_slot(int x, int y, int scanlines, int dirty);

// The blitter before one is picked: leaves the screen alone.
void blit_undefined(HostBitmap* bitmap);

// Screen column of the triple-buffer page the next full-frame blit draws into.
extern int draw_page_x;

// A line loop of the linear path: copies `lines` source lines of `pixels`
// pixels each, every line to its screen lines from one start and pitch.
using LineLoop = void (*)(int pixels, int lines, const uint8_t* source, ptrdiff_t source_pitch, uint8_t* destination,
                          ptrdiff_t destination_pitch);
// The loop for a screen of 2 or 4 bytes a pixel and a stem; null for none.
LineLoop mmx_line_loop(int bytes_per_pixel, int x, int y, bool scanlines);
