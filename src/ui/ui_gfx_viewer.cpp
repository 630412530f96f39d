// Graphics viewer: one loop that redraws the page after a key changed it.
#include "ui/ui_gfx_viewer.h"

#include <algorithm>
#include <cstdio>

#include "driver.h"
#include "drivers/neogeo/neogeo_video.h"
#include "input.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/ui_draw.h"
#include "ui/ui_setup_menu.h"
#include "video/copybitmap.h"
#include "video/drawgfx.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "video/pixel.h"

// Pages through the machine's colours and graphics in a loop that draws only when something
// changed. ui_gfx_viewer owns one Viewer, which turn_keys alters and draw_page turns into a
// picture; the answer of turn_keys decides whether the next turn draws again. Negative modes are
// the two colour pages, modes from 0 up index Machine->gfx. Drawing also writes to the Viewer: it
// pulls the first element back into range and records the last one drawn, which the title then
// prints.
GfxViewerTileDrawer ui_gfx_viewer_tile_drawer = neo_draw_sprite_tile;

namespace {

// The values sit just below set 0, so that one step right leads from the palette over the table to
// the first set.
constexpr int MODE_PALETTE = -2;
constexpr int MODE_CLUT = -1;
constexpr int PALETTE_PAGE = 256;

struct Viewer {
  int mode = MODE_PALETTE;
  int colour = 0;
  // First element of the page; last is set by the drawing functions, and turn_keys does not count
  // it as a change.
  uint32_t first = 0;
  int page = 0;  // palette page
  uint32_t last = 0;
  bool neogeo = false;
};

struct Layout {
  int per_row = 1;
  int rows = 1;
  uint32_t page = 1;
};

struct Area {
  int x, y, width, height;
  bool operator==(const Area&) const = default;
};

Area ui_area() { return {Machine->uixmin, Machine->uiymin, Machine->uiwidth, Machine->uiheight}; }

// A mode outside the array gives NULL just as an empty entry does, so turn_keys can try the next
// set without a bounds check.
const GfxSet* mode_set(int mode) { return mode >= 0 && mode < MAX_GFX_ELEMENTS ? Machine->gfx[mode] : nullptr; }

bool neo_sprites(const Viewer& v) { return v.neogeo && v.mode == NEO_SPRITE_GFX; }

// Elements of the shown set; the Neo-Geo's sprite set holds its tiles.
uint32_t element_count(const Viewer& v) {
  const GfxSet* gfx = mode_set(v.mode);
  if (gfx == nullptr) return 0;
  return neo_sprites(v) ? neo_sprite_tile_count : gfx->total_elements;
}

// An element larger than the area still makes a page of one.
Layout layout_of(const GfxSet* gfx) {
  Layout l;
  if (gfx == nullptr || gfx->width < 1 || gfx->height < 1) return l;
  l.per_row = std::max(1, Machine->uiwidth / gfx->width);
  // One text line is kept free for the title. With an area of 320 x 224, a font 8 high and 16 x 16
  // elements this gives 20 per row, (224 - 8) / 16 = 13 rows and a page of 260.
  l.rows = std::max(1, (Machine->uiheight - Machine->uifontheight) / gfx->height);
  l.page = static_cast<uint32_t>(l.per_row) * static_cast<uint32_t>(l.rows);
  return l;
}

int palette_entries(int mode) {
  return mode == MODE_PALETTE ? Machine->drv->total_colors : Machine->drv->color_table_len;
}
const uint32_t* palette_values(int mode) { return mode == MODE_PALETTE ? Machine->pens : Machine->remapped_colortable; }

uint32_t black_pen() {
  const GfxSet* font = Machine->uifont;
  return font != nullptr && font->colortable != nullptr ? font->colortable[0] : ui_colortable[0];
}

// Draws with an explicit clip rectangle and without entering the UI orientation, unlike
// draw_elements. The columns are 16 pixels apart whatever the width of the set.
void draw_neo_tiles(HostBitmap* bitmap, Viewer& v, const Layout& l) {
  const GfxSet* gfx = mode_set(v.mode);
  const ClipRect clip{Machine->uixmin, Machine->uixmin + Machine->uiwidth - 1, Machine->uiymin,
                      Machine->uiymin + Machine->uiheight - 1};
  const uint32_t count = element_count(v);
  for (uint32_t k = 0; k < l.page && v.first + k < count; k++) {
    const int x = Machine->uixmin + static_cast<int>(k % l.per_row) * 16;
    const int y = Machine->uiymin + Machine->uifontheight + static_cast<int>(k / l.per_row) * gfx->height + 1;
    ui_gfx_viewer_tile_drawer(bitmap, gfx, v.first + k, v.colour, 0, 0, x, y, 16, 16, clip);
    v.last = v.first + k;
  }
}

void draw_elements(HostBitmap* bitmap, Viewer& v, const Layout& l) {
  const GfxSet* gfx = mode_set(v.mode);
  const int game = Machine->orientation;
  ui_orientation_enter();
  const int ui = Machine->orientation;
  // The exclusive or leaves the flips in which the UI orientation differs from the game's, and
  // these are passed on to drawgfx. When the UI orientation swaps the axes, a flip in x becomes
  // one in y and the other way round.
  const int diff = ui ^ game;
  int flip_x = diff & ORIENT_FLIPX ? 1 : 0;
  int flip_y = diff & ORIENT_FLIPY ? 1 : 0;
  if (ui & ORIENT_SWAPXY) std::swap(flip_x, flip_y);
  // A set without a colour table has nothing to look its pixels up in, so they are drawn raw.
  const int pen_mode = gfx->colortable == nullptr ? PENMODE_OPAQUE_RAW : PENMODE_OPAQUE;
  const uint32_t count = element_count(v);
  for (uint32_t k = 0; k < l.page && v.first + k < count; k++) {
    const int x = Machine->uixmin + static_cast<int>(k % l.per_row) * gfx->width;
    const int y = Machine->uiymin + Machine->uifontheight + static_cast<int>(k / l.per_row) * gfx->height;
    drawgfx(bitmap, gfx, v.first + k, static_cast<uint32_t>(v.colour), flip_x, flip_y, x, y, nullptr, pen_mode, 0);
    v.last = v.first + k;
  }
  ui_orientation_leave();
}

void draw_palette(HostBitmap* bitmap, const Viewer& v) {
  const int fw = Machine->uifontwidth;
  const int fh = Machine->uifontheight;
  const int entries = palette_entries(v.mode);
  const uint32_t* values = palette_values(v.mode);
  char text[16];
  if (entries <= 0 || values == nullptr) {
    ui_print_at(bitmap, "N/A", 3 * fw, 2 * fh);
    return;
  }
  // The last page may be short: of 600 entries, page 2 shows 600 - 512 = 88. The page number is
  // kept on a change between palette and table, so for a shorter list count can be 0 or less, and
  // the loops below then draw nothing.
  const int count = std::min(PALETTE_PAGE, entries - v.page * PALETTE_PAGE);
  const int cell_w = 4 * fw / 3;
  for (int c = 0; c < 16; c++) {
    std::snprintf(text, sizeof text, "%X", c);
    ui_print_at(bitmap, text, 3 * fw + c * cell_w, 2 * fh);
  }
  for (int r = 0; 16 * r < count; r++) {
    // The label is the entry's index without its last hex digit, which the column heading gives:
    // page 1, row 2, column 5 is entry 125 hex, or 256 + 32 + 5 = 293.
    std::snprintf(text, sizeof text, "%3X", v.page * 16 + r);
    ui_print_at(bitmap, text, 0, (r + 3) * fh);
  }
  ui_orientation_enter();
  for (int k = 0; k < count; k++)
    box_fill(bitmap, Machine->uixmin + 3 * fw + (k % 16) * cell_w, Machine->uiymin + (k / 16 + 3) * fh, cell_w, fh,
             values[v.page * PALETTE_PAGE + k]);
  ui_orientation_leave();
}

void draw_page(HostBitmap* bitmap, Viewer& v) {
  const GfxSet* gfx = mode_set(v.mode);
  const Layout l = layout_of(gfx);
  if (gfx != nullptr) {
    const uint32_t count = element_count(v);
    // The position carries over from set to set, so it may lie past the end of a smaller one. It
    // then falls back to the last full page: 1000 elements at 260 a page start at 740, and a set
    // smaller than a page starts at 0.
    if (v.first >= count) v.first = count > l.page ? count - l.page : 0;
  }
  bitmap_fill_pen(bitmap, black_pen(), nullptr);
  screen_mark_full_redraw();
  char title[64];
  if (v.mode < 0) {
    draw_palette(bitmap, v);
    std::snprintf(title, sizeof title, "%s", v.mode == MODE_PALETTE ? "PALETTE" : "CLUT");
  } else {
    if (gfx != nullptr) {
      if (neo_sprites(v))
        draw_neo_tiles(bitmap, v, l);
      else
        draw_elements(bitmap, v, l);
    }
    std::snprintf(title, sizeof title, "GFXSET %d COLOR %2X CODE %X-%X", v.mode, v.colour, v.first, v.last);
  }
  ui_print_at(bitmap, title, 0, 0);
}

bool held(ControlCode a, ControlCode b) { return code_down(a) || code_down(b); }

// One turn's keys; true when they changed what is shown.
bool turn_keys(HostBitmap* bitmap, Viewer& v, bool* leave) {
  const Viewer before = v;
  const Layout l = layout_of(mode_set(v.mode));
  // A page by default, one row with Control, one element with Shift; Shift is tested last and wins
  // when both are held.
  uint32_t step = l.page;
  if (held(KEYCODE_LCONTROL, KEYCODE_RCONTROL)) step = static_cast<uint32_t>(l.per_row);
  if (held(KEYCODE_LSHIFT, KEYCODE_RSHIFT)) step = 1;
  const bool no_clut = Machine->drv->color_table_len == 0;

  if (ui_key_down_repeat(IPT_UI_RIGHT, 8)) {
    // Without a lookup table its page is left out, and the palette leads straight to set 0.
    const int next = v.mode == MODE_PALETTE ? (no_clut ? 0 : MODE_CLUT) : v.mode + 1;
    // The colour pages need no set behind them; a missing set stops the step, so the viewer stays
    // where it is.
    if (next < 0 || mode_set(next) != nullptr) v.mode = next;
  }
  if (ui_key_down_repeat(IPT_UI_LEFT, 8)) {
    if (v.mode == MODE_CLUT) v.mode = MODE_PALETTE;
    else if (v.mode == 0) v.mode = no_clut ? MODE_PALETTE : MODE_CLUT;
    else if (v.mode > 0) v.mode--;
  }
  if (code_down_repeat(KEYCODE_PGDN, 4)) {
    if (v.mode >= 0) {
      // Moves on only when the new first element exists, so the final page may be partly filled
      // but is not empty.
      if (v.first + step < element_count(v)) v.first += step;
    } else if ((v.page + 1) * PALETTE_PAGE < palette_entries(v.mode)) {
      v.page++;
    }
  }
  if (code_down_repeat(KEYCODE_PGUP, 4)) {
    // The values are unsigned, so the comparison must come before the subtraction, which would
    // otherwise wrap round below 0.
    if (v.mode >= 0) v.first = v.first > step ? v.first - step : 0;
    else if (v.page > 0) v.page--;
  }
  if (v.mode >= 0) {
    const GfxSet* gfx = mode_set(v.mode);
    const int colours = gfx != nullptr ? static_cast<int>(gfx->total_color_codes) : 0;
    if (ui_key_down_repeat(IPT_UI_UP, 6) && v.colour < colours - 1) v.colour++;
    if (ui_key_down_repeat(IPT_UI_DOWN, 6) && v.colour > 0) v.colour--;
  }
  if (ui_key_down_once(IPT_UI_SNAPSHOT)) osd_snapshot(bitmap);
  if (ui_key_down_once(IPT_UI_SHOW_GFX) || ui_key_down_once(IPT_UI_CANCEL)) *leave = true;
  return v.mode != before.mode || v.colour != before.colour || v.first != before.first || v.page != before.page;
}

}  // namespace

void ui_gfx_viewer(HostBitmap* bitmap) {
  Viewer v;
  v.neogeo = ui_neogeo_game(Machine->gamedrv);
  bool redraw = true;
  Area shown{};
  bool leave = false;
  while (!leave && !osd_quit_requested) {
    // The host's pan keys move the UI area: the page follows.
    if (redraw || !(ui_area() == shown)) {
      shown = ui_area();
      draw_page(bitmap, v);
    }
    host_frame_present();
    redraw = turn_keys(bitmap, v, &leave);
  }
  // The viewer has overwritten the game's picture, which must be drawn again as a whole.
  screen_mark_full_redraw();
}
