/*
 * Keeps the pen tables and the grid of dirty cells, which record what has to be sent to the screen
 * again. Pen changes set a flag per pen and widen one range around them, while picture changes
 * mark 16 x 16 cells of the shown window. Every change to the pen tables also resets pen_direct,
 * since a format found earlier may no longer hold.
 */
#include "msdos/video/tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "osdepend.h"
#include "msdos/video/display.h"

uint32_t* pen_lookup;
int32_t* dirty_pens;
int dirty_pen_low, dirty_pen_high;
int pen_direct = -1;
uint8_t* pen_shadow;
int pen_count;
int palette_dirty;

float display_gamma = 1.0f;
int display_brightness = 100;
float display_dim = 1.0f;
int gamma_table_dirty = 1;

uint8_t dirty_grid[DIRTY_GRID_COLUMNS * DIRTY_GRID_ROWS];

int frames_displayed;
uint64_t start_time_20th;
uint64_t end_time_last;
int leds_refresh_pending;

namespace {
constexpr size_t kLookupEntries = 65536;
}  // namespace

bool pen_tables_alloc(int count, bool with_lookup) {
  pen_tables_free();
  if (count <= 0) return false;
  const size_t n = static_cast<size_t>(count);
  dirty_pens = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
  pen_shadow = static_cast<uint8_t*>(std::calloc(n, 3));
  if (with_lookup) pen_lookup = static_cast<uint32_t*>(std::calloc(std::max(n, kLookupEntries), sizeof(uint32_t)));
  // If one allocation fails, all are released, so callers never meet a partial set.
  if (dirty_pens == nullptr || pen_shadow == nullptr || (with_lookup && pen_lookup == nullptr)) {
    pen_tables_free();
    return false;
  }
  pen_count = count;
  pen_direct = -1;
  return true;
}

void pen_tables_free() {
  std::free(pen_lookup);
  std::free(dirty_pens);
  std::free(pen_shadow);
  pen_lookup = nullptr;
  dirty_pens = nullptr;
  pen_shadow = nullptr;
  pen_count = 0;
  dirty_pen_low = dirty_pen_high = 0;
  pen_direct = -1;
}

void pen_tables_mark_all_dirty() {
  if (dirty_pens == nullptr) return;
  for (int i = 0; i < pen_count; i++) dirty_pens[i] = 1;
  dirty_pen_low = 0;
  dirty_pen_high = pen_count;
  palette_dirty = 1;
  pen_direct = -1;
}

void pen_mark_dirty(int pen) {
  if (dirty_pens == nullptr || pen < 0 || pen >= pen_count) return;
  dirty_pens[pen] = 1;
  // An empty range must be replaced, not widened, or its old bounds would stay in it. From 0, 0,
  // pen 40 gives [40, 41), and pen 12 then gives [12, 41).
  if (dirty_pen_low >= dirty_pen_high) {
    dirty_pen_low = pen;
    dirty_pen_high = pen + 1;
  } else {
    dirty_pen_low = std::min(dirty_pen_low, pen);
    dirty_pen_high = std::max(dirty_pen_high, pen + 1);
  }
  palette_dirty = 1;
  pen_direct = -1;
}

int pen_direct_format() {
  if (pen_lookup == nullptr || pen_count != 32768) return -1;
  // A format counts only if all 65536 entries agree; the first mismatch moves on to the next one.
  // In a six-bit field green 16 becomes 32 | 1 = 33, and full red in the third format gives 0xF800
  // in both halves.
  for (int i = 0; i < DIRECT_PEN_FORMATS; i++) {
    const DirectPenFormat& f = direct_pen_formats[i];
    uint32_t v = 0;
    for (; v < kLookupEntries; v++) {
      uint32_t c = 0;
      for (int k = 0; v < 32768 && k < 3; k++) {
        const uint32_t c5 = v >> (10 - 5 * k) & 31;
        c |= (f.wide[k] ? (c5 << 1 | c5 >> 4) : c5) << f.shift[k];
      }
      if (pen_lookup[v] != (c | c << 16)) break;
    }
    if (v == kLookupEntries) return i;
  }
  return -1;
}

void dirty_grid_mark_all() { std::memset(dirty_grid, 1, DIRTY_GRID_MARKED); }
void dirty_grid_clear() { std::memset(dirty_grid, 0, DIRTY_GRID_MARKED); }

void osd_mark_dirty_cell(int x, int y) {
  // The shift rounds down, so x = -5 gives cell -1 and is rejected; a division would give cell 0.
  const int cx = x >> 4, cy = y >> 4;
  if (cx >= 0 && cx < DIRTY_GRID_COLUMNS && cy >= 0 && cy < DIRTY_GRID_ROWS) dirty_grid[cy * DIRTY_GRID_COLUMNS + cx] = 1;
}

void display_dirty_rect(int x1, int y1, int x2, int y2) {
  if (!host_settings.dirty) return;
  // The rectangle comes in bitmap coordinates, but the grid starts at the first shown column and
  // line.
  x1 -= skipcolumns;
  x2 -= skipcolumns;
  y1 -= skiplines;
  y2 -= skiplines;
  if (y1 >= gfx_display_lines || y2 < 0 || x1 > gfx_display_columns || x2 < 0) return;
  y2 = std::min(y2, gfx_display_lines - 1);
  x2 = std::min(x2, gfx_display_columns - 1);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  // The loops may reach one cell past the rectangle; the grid's own edge
  // stops them.
  for (int y = y1; y <= y2 + 15; y += 16) {
    const int cy = y / 16;
    if (cy >= DIRTY_GRID_ROWS) break;
    // The extra 15 catches a last cell that the steps of 16 would jump over: columns 10 to 20
    // visit x = 10 and 26 and so mark cells 0 and 1.
    for (int x = x1; x <= x2 + 15; x += 16) {
      const int cx = x / 16;
      if (cx >= DIRTY_GRID_COLUMNS) break;
      dirty_grid[cy * DIRTY_GRID_COLUMNS + cx] = 1;
    }
  }
}
