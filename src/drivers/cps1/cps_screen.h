// The CPS screen update's steps that stand on their own.
#pragma once

// Converts the palette words that changed since the last frame (4096 from
// the snapshot's palette base) into colours.
void cps_palette_update();

struct HostBitmap;

// Draws star layer A, then B, where enabled, from the records of region
// GFX 2 (8 bytes a star: byte 4 layer A, byte 0 layer B), the colours
// cycling with the frame count.
void cps_draw_stars(HostBitmap* bitmap);
void cps_draw_stars_at_frame(HostBitmap* bitmap, int frame);
