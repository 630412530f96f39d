// The graphics viewer: the palette, the colour lookup table and every gfx
// set of the machine, page by page, over the frozen game.
#pragma once

#include <cstdint>

struct ClipRect;
struct GfxSet;
struct HostBitmap;

// Runs until the user leaves it ("Show Gfx" or "UI Cancel") or the host
// asks to quit.
void ui_gfx_viewer(HostBitmap* bitmap);

// Test seam: the drawer of the Neo-Geo sprite tiles (neo_draw_sprite_tile).
using GfxViewerTileDrawer = void (*)(HostBitmap* bitmap, const GfxSet* gfx, uint32_t code, int colour, int flipx,
                                     int flipy, int sx, int sy, int zoom_x, int lines, const ClipRect& clip);
extern GfxViewerTileDrawer ui_gfx_viewer_tile_drawer;
