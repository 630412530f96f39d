// The frame update's tables that the display and the blitters share: the pen
// tables, the dirty-cell grid, the MMX switch, the blitter in use, and the
// colour settings and frame counts that the display resets and reports.
#pragma once

#include <cstddef>
#include <cstdint>

struct HostBitmap;

// ---- pen tables (from the palette set-up to osd_display_close)
// pen_lookup always has at least 65536 entries (zero beyond the pens), so that
// every 16-bit bitmap value indexes a valid entry.
extern uint32_t* pen_lookup;  // screen pixel value in both halves
extern int32_t* dirty_pens;   // 1 = upload the pen again
extern uint8_t* pen_shadow;   // r, g, b per pen
extern int pen_count;
extern int palette_dirty;
// Allocates the three tables for count pens (pen_lookup only when asked);
// false when memory runs out (nothing is then allocated).
bool pen_tables_alloc(int count, bool with_lookup);
void pen_tables_free();
// Marks every pen (and the palette) dirty; nothing when there are no tables.
void pen_tables_mark_all_dirty();
// Marks one pen (and the palette) dirty.
void pen_mark_dirty(int pen);
// Every dirty pen lies in [dirty_pen_low, dirty_pen_high); the upload empties it.
extern int dirty_pen_low, dirty_pen_high;

// Where pen_lookup holds nothing but a plain conversion of 15-bit pixels
// (red bits 10-14, green 5-9, blue 0-4; values from 32768 on black) to one of
// these screen formats, each component moved to its field of five bits, or
// of six with its top bit repeated below, the blitters compute the colours
// instead of looking them up.
struct DirectPenFormat {
  int shift[3];  // screen bit of red, green, blue
  bool wide[3];  // six-bit field
};
constexpr int DIRECT_PEN_FORMATS = 4;
constexpr DirectPenFormat direct_pen_formats[DIRECT_PEN_FORMATS] = {
    {{10, 5, 0}, {false, false, false}},  // 15-bit, red on top
    {{0, 5, 10}, {false, false, false}},  // 15-bit, blue on top
    {{11, 5, 0}, {false, true, false}},   // 16-bit, red on top
    {{0, 5, 11}, {false, true, false}},   // 16-bit, blue on top
};
// The format in use (an index of direct_pen_formats), or -1: set by the
// palette upload, back to -1 at any change to the pen tables.
extern int pen_direct;
// The format that pen_lookup holds, or -1 for none.
int pen_direct_format();

// ---- colour settings
extern float display_gamma;
extern int display_brightness;  // percent
extern float display_dim;       // 1.0, or 0.65 while paused
extern int gamma_table_dirty;

// ---- dirty cells: one byte per 16 x 16 cell of the shown window
constexpr int DIRTY_GRID_COLUMNS = 256;
constexpr int DIRTY_GRID_ROWS = 100;
constexpr int DIRTY_GRID_MARKED = 10000;  // bytes that marking and clearing cover
extern uint8_t dirty_grid[DIRTY_GRID_COLUMNS * DIRTY_GRID_ROWS];
void dirty_grid_mark_all();
void dirty_grid_clear();
// osd_dirty_rect: marks the cells of an inclusive bitmap rectangle.
void display_dirty_rect(int x1, int y1, int x2, int y2);

// ---- the blitter
using Blitter = void (*)(HostBitmap* bitmap);
extern int use_mmx;
extern Blitter update_screen;
// Picks use_mmx and update_screen for the screen in use (16- or 32-bit
// table) from the placement's scale and the options.
void display_choose_blitter(bool screen32);

// ---- frame counts kept by the frame update, reported at close
extern int frames_displayed;        // shown since the last reset
extern uint64_t start_time_20th;    // cycle count of the 20th shown frame
extern uint64_t end_time_last;      // cycle count of the last shown frame
extern int leds_refresh_pending;    // write the LEDs on the next frame
