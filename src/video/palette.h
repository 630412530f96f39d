// The palette: the game's colours, their shadow and highlight copies, the
// pens the drawers write (palette indices on 8- and 16-bit screens, pixel
// values on 15- and 32-bit screens) and the colour tables of Machine.
#pragma once

#include <cstdint>

enum PaletteMode : int {
  PALETTE_PALETTIZED = 0,
  PALETTE_DIRECT_15 = 1,
  PALETTE_DIRECT_32 = 2,
};

constexpr int PALETTE_MAX_ENTRIES = 65536;

// Base colours, then the shadow copies (when shadows are on), then the
// highlight copies (when highlights are on).
extern int palette_entries;
extern PaletteMode palette_mode;
extern uint8_t* palette_colors;         // r, g, b per entry, as the game set them
extern uint8_t* palette_actual_colors;  // r, g, b per entry, after brightness
extern double* palette_brightness;      // one per base colour
extern double palette_shadow_factor;
extern double palette_highlight_factor;
extern int palette_built;
// The host's pixel values of pure red, green and blue (direct modes).
extern uint32_t direct_rgb_components[3];
// Pen to shadow pen; palettised mode only, else null.
extern uint16_t* shadow_pen_map;

// 0, or 1 when the palette cannot be opened (everything is freed again).
int palette_open();
// 0, or 1 when the host palette cannot be set up.
int palette_build_pens();
void palette_close();

void palette_set_color(int n, uint8_t r, uint8_t g, uint8_t b);
// The colour of entry n as the game set it; 0, 0, 0 outside the palette.
void palette_read_color(int n, uint8_t* r, uint8_t* g, uint8_t* b);
// Brightness factor of base colour n; ignored outside the base colours.
void palette_set_brightness(int n, double brightness);
void palette_set_shadow_factor(double factor);
void palette_set_highlight_factor(double factor);

// A palette init function for three 4-bit colour PROMs (red, green, blue
// blocks of total_colors bytes each).
void palette_init_rgb4_proms(uint8_t* palette, uint16_t* colortable, const uint8_t* color_prom);

// After a state load: the host palette, or every direct pen, again.
void palette_reload_host();
void palette_rebuild_direct15();
void palette_rebuild_direct32();

// Test hook: allocation n (counted from 1) of the next palette_open fails;
// 0 = none.
void palette_fail_allocation(int n);
