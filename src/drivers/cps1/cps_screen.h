// The CPS screen update's steps that stand on their own.
#pragma once

#include <cstdint>

// Converts the palette words that changed since the last frame (4096 from
// the snapshot's palette base) into colours.
void cps_palette_update();

struct HostBitmap;

// Draws star layer A, then B, where enabled, from the records of region
// GFX 2 (8 bytes a star: byte 4 layer A, byte 0 layer B), the colours
// cycling with the frame count.
void cps_draw_stars(HostBitmap* bitmap);
void cps_draw_stars_at_frame(HostBitmap* bitmap, int frame);

// The screen update of the CPS machines: palette, scrolls, background,
// stars, then the layers and sprites in the layer-control order.
void cps_video_update(HostBitmap* bitmap);
void cps1_draw_sprites(HostBitmap* bitmap);
// masks: for sprite priorities 0 to 7, the priority-plane values that hide them.
void cps2_draw_sprites(HostBitmap* bitmap, const uint32_t masks[8]);

// Entries of the sprite lists the last update found.
extern int cps1_sprite_count;
extern int cps2_sprite_count;
