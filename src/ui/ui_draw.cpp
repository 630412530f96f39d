// UI font, display area, orientation nesting and drawing primitives.
#include "ui/ui_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "machine.h"
#include "osdepend.h"
#include "ui/uitext.h"
#include "video/drawgfx.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "video/pixel.h"

namespace {

// One-plane layouts of 256 characters, 64 bits each; every pixel of the
// 6 x 8 cell is repeated 'sx' times across and 'sy' times down.
constexpr GfxSetLayout font_layout(int sx, int sy) {
  GfxSetLayout l{};
  l.width = static_cast<uint16_t>(6 * sx);
  l.height = static_cast<uint16_t>(8 * sy);
  l.total = 256;
  l.planes = 1;
  // Repeating a pixel means repeating its bit offset: sx = 2 gives 0, 0, 1, 1 up to 5, 5.
  for (int i = 0; i < 6 * sx; i++) l.x_offset[i] = static_cast<uint32_t>(i / sx);
  // A source row takes 8 bits, of which the cell uses 6, so sy = 2 gives 0, 0, 8, 8 and so on.
  for (int i = 0; i < 8 * sy; i++) l.y_offset[i] = static_cast<uint32_t>(8 * (i / sy));
  l.element_increment = 64;
  return l;
}

// The number of ui_orientation_enter calls not yet left; saved_orientation has a meaning only
// while this is above 0.
int nesting;
int saved_orientation;

// Glyph texts of the menu.
constexpr UiStringId STR_LEFT_ARROW = 32;
constexpr UiStringId STR_RIGHT_ARROW = 33;
constexpr UiStringId STR_UP_ARROW = 34;
constexpr UiStringId STR_DOWN_ARROW = 35;
constexpr UiStringId STR_SELECTED_LEFT = 36;
constexpr UiStringId STR_SELECTED_RIGHT = 37;

constexpr int POPUP_BYTES = 2048;
constexpr int POPUP_LINES = 255;

int font_w() { return Machine->uifontwidth; }
int font_h() { return Machine->uifontheight; }
int at_least_1(int v) { return v < 1 ? 1 : v; }
// No font cell before the font is made: nothing can be laid out.
bool no_font_cell() { return Machine->uifontwidth < 1 || Machine->uifontheight < 1; }
int text_len(const char* s) { return static_cast<int>(std::strlen(s)); }

// The pens of colour 0: 0 black (inside), 1 white (frame).
uint32_t ui_pen(int pen) {
  const GfxSet* font = Machine->uifont;
  // Before the font exists the pens come straight from ui_colortable, the same table
  // ui_font_create gives to the font.
  return font != nullptr && font->colortable != nullptr ? font->colortable[pen] : ui_colortable[pen];
}

// The font's pens for colour code 'color' when an opaque glyph on this
// bitmap can be stored row by row here with the pixels drawgfx would give:
// no drawing hook, an upright 15/16-bit screen without dirty marking, a
// font of one byte a pixel along rows, pens outside the remapped colours.
// NULL: draw through drawgfx.
const uint32_t* direct_glyph_pens(const HostBitmap* bitmap, int color) {
  const GfxSet* font = Machine->uifont;
  const MachineDesc* drv = Machine->drv;
  if (drawgfx_hook != nullptr || font == nullptr || drv == nullptr || font->colortable == nullptr) return nullptr;
  if (bitmap->depth != 15 && bitmap->depth != 16) return nullptr;
  if ((Machine->orientation & ORIENT_MASK) != 0 || (drv->video_attributes & VIDEO_SUPPORTS_DIRTY) != 0) return nullptr;
  if ((font->flags & (GFXSET_PACKED | GFXSET_COLS)) != 0 || font->total_elements == 0 || font->total_color_codes == 0)
    return nullptr;
  const uint32_t code = static_cast<uint32_t>(color);
  // Colour codes wrap at the font's count: with 2 codes, colour 3 uses the pens of colour 1.
  const uint32_t* pens =
      font->colortable +
      static_cast<size_t>(code < font->total_color_codes ? code : code % font->total_color_codes) *
          font->color_granularity;
  const uint32_t* remapped = Machine->remapped_colortable;
  if (remapped != nullptr && pens >= remapped && pens < remapped + drv->total_colors) return nullptr;
  return pens;
}

// The font's glyphs already through one colour's pens, element after
// element and row after row, made again when the font or its pens change.
// Only a font that owns its pixels, each below its colour granularity and
// MAX_PEN + 1, is copied.
struct GlyphCopy {
  static constexpr int MAX_PEN = 15;
  const GfxSet* font = nullptr;
  uint32_t font_changes = 0;
  const uint8_t* pixels = nullptr;
  const uint32_t* pens = nullptr;
  // MAX_PEN + 1 here marks a font that cannot be copied, so the pixel scan is not repeated for
  // each glyph.
  int highest = -1;  // the font's highest pixel value
  uint32_t pen_values[MAX_PEN + 1] = {};
  std::vector<uint16_t> glyphs;

  // The copy for pens, or NULL.
  const uint16_t* for_pens(const GfxSet* f, const uint32_t* p) {
    // A new font can sit at the address of an old one, so the change counter and the pixel pointer
    // are compared as well.
    if (font != f || font_changes != gfxset_changes || pixels != f->pixels) {
      font = f;
      font_changes = gfxset_changes;
      pixels = f->pixels;
      // Forces the copy to be made again below, even when the pens are the same as before.
      this->pens = nullptr;
      highest = (f->flags & GFXSET_IN_PLACE) != 0 || f->line_modulo != f->width ? MAX_PEN + 1 : highest_pixel(f);
      // Pixels past a colour's own pens: left to drawgfx.
      if (static_cast<uint32_t>(highest) >= f->color_granularity) highest = MAX_PEN + 1;
    }
    if (highest > MAX_PEN) return nullptr;
    // The same pointer is not enough, because the colour table can be rewritten in place; the
    // values the font can use are compared too.
    bool same = this->pens == p;
    for (int v = 0; same && v <= highest; v++) same = pen_values[v] == p[v];
    if (!same) {
      this->pens = p;
      std::copy(p, p + highest + 1, pen_values);
      // The copy is packed: element e starts at e * cell and its rows are width apart, whatever
      // the font's element_modulo is. store_glyph relies on this when it indexes the copy.
      const size_t cell = static_cast<size_t>(f->width) * f->height;
      glyphs.resize(cell * f->total_elements);
      for (uint32_t e = 0; e < f->total_elements; e++) {
        const uint8_t* src = f->pixels + static_cast<size_t>(e) * f->element_modulo;
        for (size_t i = 0; i < cell; i++) glyphs[e * cell + i] = static_cast<uint16_t>(p[src[i]]);
      }
    }
    return glyphs.data();
  }
  static int highest_pixel(const GfxSet* f) {
    int h = 0;
    const size_t cell = static_cast<size_t>(f->width) * f->height;
    for (uint32_t e = 0; e < f->total_elements; e++) {
      const uint8_t* src = f->pixels + static_cast<size_t>(e) * f->element_modulo;
      h = std::max<int>(h, *std::max_element(src, src + cell));
    }
    return h;
  }
};
GlyphCopy glyph_copies[2];  // the two colours of the menu

// Rows of n pixels from a glyph copy; the font's own widths are unrolled.
template <int N>
void copy_rows(void* const* rows, const uint16_t* src, int modulo, int count, int x, int n) {
  // A non-zero N makes the memcpy size a compile-time constant; N = 0 keeps the width passed at
  // run time, as for clipped glyphs.
  if constexpr (N > 0) n = N;
  for (int r = 0; r < count; r++, src += modulo)
    std::memcpy(static_cast<uint16_t*>(rows[r]) + x, src, static_cast<size_t>(n) * sizeof(uint16_t));
}
// Rows of n pixels through the pens.
void store_rows(void* const* rows, const uint8_t* src, int modulo, int count, int x, int n, const uint32_t* pens) {
  for (int r = 0; r < count; r++, src += modulo) {
    uint16_t* d = static_cast<uint16_t*>(rows[r]) + x;
    for (int i = 0; i < n; i++) d[i] = static_cast<uint16_t>(pens[src[i]]);
  }
}

// One opaque glyph at physical (x, y) through direct_glyph_pens' pens,
// clipped to the bitmap.
void store_glyph(HostBitmap* bitmap, const uint32_t* pens, int color, unsigned char c, int x, int y) {
  const GfxSet* font = Machine->uifont;
  // The ends are inclusive and computed in long long, so that x + width cannot overflow. A glyph 6
  // wide at x = -2 gives sx = 0, ex = 3, so n = 4 and 2 source pixels are skipped.
  const long long sx = std::max(x, 0), ex = std::min<long long>(static_cast<long long>(x) + font->width - 1,
                                                                 bitmap->width - 1);
  const long long sy = std::max(y, 0), ey = std::min<long long>(static_cast<long long>(y) + font->height - 1,
                                                                 bitmap->height - 1);
  if (sx > ex || sy > ey) return;
  const int n = static_cast<int>(ex - sx + 1);
  const uint32_t code = c < font->total_elements ? c : c % font->total_elements;
  void* const* rows = bitmap->line + sy;
  const int count = static_cast<int>(ey - sy + 1);
  const int px = static_cast<int>(sx);
  const ptrdiff_t skip = static_cast<ptrdiff_t>(sy - y) * font->width + (sx - x);
  // Each menu colour has a copy of its own, so going from one to the other within a frame does not
  // rebuild the glyphs.
  if (const uint16_t* copy = glyph_copies[color & 1].for_pens(font, pens)) {
    const uint16_t* src = copy + static_cast<size_t>(code) * font->width * font->height + skip;
    if (n == 6) copy_rows<6>(rows, src, font->width, count, px, n);
    else if (n == 12) copy_rows<12>(rows, src, font->width, count, px, n);
    else copy_rows<0>(rows, src, font->width, count, px, n);
    return;
  }
  // Without a copy the font's own pixels are read, so the steps are its element_modulo and
  // line_modulo, not the packed width.
  const uint8_t* src = font->pixels + static_cast<size_t>(code) * font->element_modulo +
                       static_cast<ptrdiff_t>(sy - y) * font->line_modulo + (sx - x);
  store_rows(rows, src, font->line_modulo, count, px, n, pens);
}

// Takes x and y relative to the UI area and adds its origin. Both paths draw opaque, so the
// glyph's background covers what was there.
void draw_char(HostBitmap* bitmap, unsigned char c, int color, int x, int y) {
  if (const uint32_t* pens = direct_glyph_pens(bitmap, color)) {
    store_glyph(bitmap, pens, color, c, x + Machine->uixmin, y + Machine->uiymin);
    return;
  }
  drawgfx(bitmap, Machine->uifont, c, static_cast<uint32_t>(color), 0, 0, x + Machine->uixmin, y + Machine->uiymin,
          nullptr, PENMODE_OPAQUE, 0);
}

// Keeps a box inside the UI area: the corner at 0 or more, the size at most
// what is left of the area from there.
void clamp_box(int* x, int* y, int* width, int* height) {
  // The corner must be settled first, as the size is measured from it. In an area 320 wide, x =
  // -10 with width 400 becomes x = 0 with width 320.
  if (*x < 0) *x = 0;
  if (*y < 0) *y = 0;
  *width = std::min({*width, Machine->uiwidth, Machine->uiwidth - *x});
  *height = std::min({*height, Machine->uiheight, Machine->uiheight - *y});
}

void fill(HostBitmap* bitmap, int x, int y, int width, int height, int pen) {
  box_fill(bitmap, x + Machine->uixmin, y + Machine->uiymin, width, height, ui_pen(pen));
}

// The next line of a text wrapped at n characters: its start and length.
// False at the end of the text.
struct WrappedLine {
  const char* start;
  int length;
};
// Measuring and drawing both step through the text with this, so they break lines alike. n must be
// at least 1, which the callers ensure; each successful call then moves *pos forward. The line
// points into the text and has no terminator.
bool next_wrapped_line(const char** pos, const char* end, int n, WrappedLine* line) {
  const char* p = *pos;
  if (p >= end || *p == '\0') return false;
  line->start = p;
  int len = 0;
  while (p < end && *p != '\0') {
    if (len >= n) {
      // One blank or line end after a full line goes with it; otherwise the next line would start
      // with the blank or come out empty.
      if (*p == ' ' || *p == '\n') p++;
      break;
    }
    if (*p == '\n') {
      p++;
      break;
    }
    if (*p != ' ') {
      p++;
      len++;
      continue;
    }
    // With n = 10, "hello world" has len 5 at the blank and word 6; 11 is too long, so the line is
    // "hello" and the blank is dropped.
    int word = 1;  // the blank and the word after it
    while (p + word < end && p[word] != '\0' && p[word] != ' ' && p[word] != '\n') word++;
    if (len + word <= n) {
      p += word;
      len += word;
    } else if (len == 0) {
      // The line starts with a blank and the word does not fit even alone, so it is cut at n
      // characters. word is greater than n here, so this stays within the text.
      p += n;
      len = n;
    } else {
      p++;
      break;
    }
  }
  *pos = p;
  line->length = len;
  return true;
}

// Entries of a text list that the menu reuses from frame to frame.
std::vector<UiTextLine>& menu_lines() {
  static std::vector<UiTextLine> lines;
  return lines;
}

}  // namespace

const GfxSetLayout ui_font_small = font_layout(1, 1);
const GfxSetLayout ui_font_wide = font_layout(2, 1);
const GfxSetLayout ui_font_tall = font_layout(1, 2);
const GfxSetLayout ui_font_large = font_layout(2, 2);
// Two pens for each of the font's two colours; entries 0 and 1 belong to colour 0.
uint32_t ui_colortable[4];

// Needs the display area set beforehand, because its size decides between the small and the large
// layout. On failure the result is null and the cell size in Machine is left as it was.
GfxSet* ui_font_create() {
  ui_orientation_enter();
  const GfxSetLayout* layout;
  if ((Machine->drv->video_attributes & VIDEO_PIXEL_ASPECT_MASK) == VIDEO_PIXEL_ASPECT_1_2)
    layout = (Machine->gamedrv->flags & ORIENT_SWAPXY) ? &ui_font_tall : &ui_font_wide;
  else if (Machine->uiwidth > 419 && Machine->uiheight > 419)
    layout = &ui_font_large;
  else
    layout = &ui_font_small;
  GfxSet* font = gfxset_decode(ui_font_data, layout, sizeof ui_font_data);
  if (font != nullptr) {
    std::fill(std::begin(ui_colortable), std::end(ui_colortable), 0u);
    // The font refers to the shared table, so colours written there later take effect without
    // decoding again.
    font->colortable = ui_colortable;
    font->total_color_codes = 2;
    Machine->uifontwidth = layout->width;
    Machine->uifontheight = layout->height;
  }
  ui_orientation_leave();
  return font;
}

// Calls nest, so a drawing function can use others that enter too; only the outermost switches the
// orientation. Each call needs a matching ui_orientation_leave on every way out.
void ui_orientation_enter() {
  if (nesting == 0) {
    saved_orientation = Machine->orientation;
    Machine->orientation = Machine->ui_orientation;
    // The pixel access depends on the orientation, so it is selected again after each change.
    select_pixel_access();
  }
  nesting++;
}

void ui_orientation_leave() {
  nesting--;
  if (nesting == 0) {
    Machine->orientation = saved_orientation;
    select_pixel_access();
  }
}

// Drops the count without restoring an orientation; the next enter saves whatever Machine holds
// then.
void ui_orientation_reset() { nesting = 0; }

// Takes inclusive bounds and turns them into the UI's origin and size. Mirroring comes before the
// axis swap, since w and h are measured along the axes as they are before it.
void ui_set_display_area(int min_x, int min_y, int max_x, int max_y) {
  const int ui = Machine->ui_orientation;
  if (Machine->drv == nullptr) {
    // A display opened with no game (the host's own checks): nothing to turn.
  } else if (Machine->drv->video_attributes & VIDEO_TYPE_VECTOR) {
    if (ui & ORIENT_SWAPXY) {
      std::swap(min_x, min_y);
      std::swap(max_x, max_y);
    }
  } else {
    int w = Machine->drv->screen_width;
    int h = Machine->drv->screen_height;
    if (Machine->orientation & ORIENT_SWAPXY) std::swap(w, h);
    if (ui & ORIENT_FLIPX) {
      // The old minimum is kept because it gives the new maximum: with w = 320, 8 to 303 becomes
      // 16 to 311.
      const int t = min_x;
      min_x = w - max_x - 1;
      max_x = w - t - 1;
    }
    if (ui & ORIENT_FLIPY) {
      const int t = min_y;
      min_y = h - max_y - 1;
      max_y = h - t - 1;
    }
    if (ui & ORIENT_SWAPXY) {
      std::swap(min_x, min_y);
      std::swap(max_x, max_y);
    }
  }
  Machine->uixmin = min_x;
  Machine->uiymin = min_y;
  Machine->uiwidth = max_x - min_x + 1;
  Machine->uiheight = max_y - min_y + 1;
}

// The list ends at an entry with null text. Positions are relative to the UI area, and the whole
// area is reported dirty, however little text there is.
void ui_draw_text_lines(HostBitmap* bitmap, const UiTextLine* lines) {
  ui_orientation_enter();
  osd_dirty_rect(Machine->uixmin, Machine->uiymin, Machine->uixmin + Machine->uiwidth - 1,
                 Machine->uiymin + Machine->uiheight - 1);
  const int fw = font_w();
  const int fh = font_h();
  for (const UiTextLine* line = lines; line->text != nullptr; line++) {
    int x = line->x;
    int y = line->y;
    for (const char* c = line->text; *c != '\0'; c++) {
      if (*c == '\n') {
        x = line->x;
        y += fh + 1;
        continue;
      }
      // At a blank the next word is measured: with width 60, cell 6 and x = 30, a word of 4 ends
      // exactly at 60 and stays, one of 5 wraps and the blank is not drawn. A blank at the line's
      // start does not wrap, which would only leave an empty line.
      if (*c == ' ' && x != line->x) {
        int word = 0;
        while (c[1 + word] != '\0' && c[1 + word] != ' ' && c[1 + word] != '\n') word++;
        if (x + fw + word * fw > Machine->uiwidth) {
          x = line->x;
          y += fh + 1;
          continue;
        }
      }
      draw_char(bitmap, static_cast<unsigned char>(*c), line->color, x, y);
      x += fw;
    }
  }
  ui_orientation_leave();
}

// Draws in colour 0 on a single row: there is no wrapping, and a line end is drawn as a character
// like the others.
void ui_print_at(HostBitmap* bitmap, const char* text, int x, int y) {
  ui_orientation_enter();
  for (const char* c = text; *c != '\0'; c++) {
    draw_char(bitmap, static_cast<unsigned char>(*c), 0, x, y);
    x += font_w();
  }
  ui_orientation_leave();
}

void ui_draw_box(HostBitmap* bitmap, int x, int y, int width, int height) {
  ui_orientation_enter();
  clamp_box(&x, &y, &width, &height);
  fill(bitmap, x, y, width, 1, 1);
  fill(bitmap, x, y + height - 1, width, 1, 1);
  fill(bitmap, x, y, 1, height, 1);
  fill(bitmap, x + width - 1, y, 1, height, 1);
  // The inside starts one pixel in and is two pixels smaller each way, so it leaves the frame
  // intact.
  fill(bitmap, x + 1, y + 1, width - 2, height - 2, 0);
  ui_orientation_leave();
}

void ui_draw_slider_bar(HostBitmap* bitmap, int x, int y, int width, int height, int percentage, int mark) {
  ui_orientation_enter();
  clamp_box(&x, &y, &width, &height);
  // For height 16, t is 2: the mark's ticks take rows 0-1 and 14-15, the thin lines rows 2 and 13,
  // and the bar rows 2 to 13.
  const int t = height / 8;
  const int m = x + (width - 1) * mark / 100;
  fill(bitmap, m, y, 1, t, 1);
  fill(bitmap, x, y + t, width, 1, 1);
  // The bar is at least one pixel wide: at width 101, 0 percent gives 1 pixel, 50 gives 51 and 100
  // gives all 101.
  fill(bitmap, x, y + t, (width - 1) * percentage / 100 + 1, height - 2 * t, 1);
  fill(bitmap, x, y + height - t - 1, width, 1, 1);
  fill(bitmap, m, y + height - t, 1, t, 1);
  ui_orientation_leave();
}

void ui_measure_wrapped_text(int* width, int* height, const char* text, const char* end, int chars_per_line) {
  const int n = at_least_1(chars_per_line);
  int lines = 0;
  int longest = 0;
  WrappedLine line;
  for (const char* p = text; next_wrapped_line(&p, end, n, &line);) {
    lines++;
    longest = std::max(longest, line.length);
  }
  // An empty text still gets a box one line high.
  lines = at_least_1(lines);
  *width = (longest + 1) * font_w();
  *height = 2 * font_h() + (lines - 1) * (3 * font_h() / 2);
}

// x and y are the first character's corner, not the box's. The caller adds the half-cell margin
// and must pass the same chars_per_line as for measuring, or the text will not match its box.
void ui_draw_wrapped_text(HostBitmap* bitmap, const char* text, const char* end, int chars_per_line, int x, int y,
                          int color) {
  ui_orientation_enter();
  const int n = at_least_1(chars_per_line);
  WrappedLine line;
  for (const char* p = text; next_wrapped_line(&p, end, n, &line);) {
    for (int i = 0; i < line.length; i++)
      draw_char(bitmap, static_cast<unsigned char>(line.start[i]), color, x + i * font_w(), y);
    y += 3 * font_h() / 2;
  }
  ui_orientation_leave();
}

// Sizes the box from the entries, picks the rows that fit, collects all texts in one list and
// draws them at once over the box. A selected subitem too long for its row is then shown in full
// in a second box. items ends with a null pointer; subitems and flags may be null.
void ui_menu_render(HostBitmap* bitmap, const char* const* items, const char* const* subitems, const char* flags,
                    int selected, int arrows) {
  if (no_font_cell()) return;
  ui_orientation_enter();
  const int fw = font_w();
  const int fh = font_h();
  const int max_chars = Machine->uiwidth / fw;

  int count = 0;
  int width = 0;
  for (; items[count] != nullptr; count++) {
    const char* sub = subitems != nullptr ? subitems[count] : nullptr;
    // The 5 or 3 extra cells are for margins, the gap and the selection marks. An entry wider than
    // the screen does not count towards the width.
    const int len = text_len(items[count]) + (sub != nullptr ? text_len(sub) + 5 : 3);
    if (len <= max_chars) width = std::max(width, len);
  }
  width = at_least_1(width);

  // A row takes one and a half cells, and one row is held back for the margins: height 240 with a
  // cell of 8 gives 240 / 12 - 1 = 19.
  int visible = at_least_1(Machine->uiheight / (3 * fh / 2) - 1);
  int first = 0;
  if (count < visible) {
    visible = count;
  } else {
    // Keeps the selection near the middle without running past either end: of 30 entries with 19
    // visible, selecting 25 gives 25 - 9 = 16, limited to 11.
    first = std::clamp(selected - visible / 2, 0, count - visible);
  }

  const int left = (Machine->uiwidth - width * fw) / 2;
  const int box_height = (3 * visible + 1) * fh / 2;
  const int top = (Machine->uiheight - box_height) / 2;
  ui_draw_box(bitmap, left, top, width * fw, box_height);

  std::vector<UiTextLine>& list = menu_lines();
  list.clear();
  list.reserve(static_cast<size_t>(visible) + 5);
  auto centred = [&](const char* text, int y) {
    list.push_back({text, 0, (Machine->uiwidth - text_len(text) * fw) / 2, y});
  };
  bool selected_cut = false;
  for (int i = 0; i < visible; i++) {
    const int k = first + i;
    const int y = top + (3 * i + 1) * fh / 2;
    const char* sub = subitems != nullptr ? subitems[k] : nullptr;
    // When entries lie beyond the top or bottom, the edge row shows an arrow in place of its own
    // entry.
    if (i == 0 && k > 0) {
      centred(ui_string_lookup(STR_UP_ARROW), y);
    } else if (i == visible - 1 && k < count - 1) {
      centred(ui_string_lookup(STR_DOWN_ARROW), y);
    } else if (sub != nullptr) {
      list.push_back({items[k], 0, left + 3 * fw / 2, y});
      // The same 5 cells as in the width count, so an entry that took part in it is not cut. At
      // width 20 an 8-character item leaves 7 for the subitem.
      const bool cut = text_len(sub) > width - text_len(items[k]) - 5;
      const char* shown = cut ? "..." : sub;
      const int shown_len = text_len(shown);
      // Right-aligned to end one and a half cells before the box's edge, which leaves room for the
      // right arrow or mark.
      list.push_back({shown, flags != nullptr && flags[k] != 0 ? 1 : 0,
                      left + (width - shown_len - 1) * fw - fw / 2, y});
      if (k == selected) selected_cut = cut;
    } else {
      centred(items[k], y);
    }
  }

  const int row = selected - first;
  // A selection outside the list gets no mark, and the subitems are then not read with it.
  const bool on_screen = selected >= 0 && selected < count && row >= 0 && row < visible;
  if (on_screen) {
    const int y = top + (3 * row + 1) * fh / 2;
    const char* sub = subitems != nullptr ? subitems[selected] : nullptr;
    if (sub != nullptr && arrows != 0) {
      // The left arrow stands before the text as shown, so a cut subitem counts as the 3
      // characters of "...".
      const int shown_len = selected_cut ? 3 : text_len(sub);
      // Bit 0 of arrows asks for the left arrow and bit 1 for the right one.
      if (arrows & 1)
        list.push_back({ui_string_lookup(STR_LEFT_ARROW), 0, left + (width - shown_len - 2) * fw - fw / 2 - 1, y});
      if (arrows & 2) list.push_back({ui_string_lookup(STR_RIGHT_ARROW), 0, left + (width - 1) * fw - fw / 2, y});
    } else {
      list.push_back({ui_string_lookup(STR_SELECTED_RIGHT), 0, left + (width - 1) * fw - fw / 2, y});
    }
    list.push_back({ui_string_lookup(STR_SELECTED_LEFT), 0, left + fw / 2, y});
  }
  // ui_draw_text_lines stops at this entry. Nothing may be added to the list after its data is
  // passed on.
  list.push_back({nullptr, 0, 0, 0});
  ui_draw_text_lines(bitmap, list.data());

  if (on_screen && selected_cut) {
    const char* sub = subitems[selected];
    const char* end = sub + std::strlen(sub);
    // Two characters fewer than fit, as the measured width adds one cell for margins.
    const int n = max_chars - 2;
    int w = 0;
    int h = 0;
    ui_measure_wrapped_text(&w, &h, sub, end, n);
    const int x = Machine->uiwidth - w;
    int y = top + (row + 1) * 3 * fh / 2;
    // Without room below the selected row, the box goes above it.
    if (y + h > Machine->uiheight) y = top + row * 3 * fh / 2 - h;
    ui_draw_box(bitmap, x, y, w, h);
    ui_draw_wrapped_text(bitmap, sub, end, n, x + fw / 2, y + fh / 2, 0);
  }
  ui_orientation_leave();
}

void ui_popup_text(HostBitmap* bitmap, const char* text) {
  if (no_font_cell()) return;
  ui_orientation_enter();
  const int fw = font_w();
  const int fh = font_h();
  // One character is left for the margin, so the box of longest + 1 cells still fits the area.
  const int line_chars = at_least_1(Machine->uiwidth / fw - 1);
  // The box height formula below solved for lines: height 240 with a cell of 8 gives 472 / 24 = 19
  // lines, a box of 232.
  const int max_lines = std::clamp((2 * Machine->uiheight - fh) / (3 * fh), 1, POPUP_LINES);

  // The wrapped copy: each line ends in a terminator of its own, so the
  // bytes used are those of the text with a line end after each line.
  static char wrapped[POPUP_BYTES];
  static UiTextLine list[POPUP_LINES + 1];
  int used = 0;
  int lines = 0;
  int longest = 0;
  int starts[POPUP_LINES];
  int lengths[POPUP_LINES];
  const char* src = text;
  bool full = false;
  while (lines < max_lines && *src != '\0' && !full) {
    const int start = used;
    int len = 0;
    while (*src != '\0') {
      // Keeps room for one character and the line's terminator; a text that needs more is cut off
      // here.
      if (used + 2 > POPUP_BYTES) {
        full = true;
        break;
      }
      const char c = *src++;
      if (c == '\n') break;
      wrapped[used++] = c;
      len++;
      if (len == line_chars) {
        // A line end right after a full line belongs to it; left in place it would add an empty
        // line.
        if (*src == '\n') {
          src++;
          break;
        }
        int blank = len - 1;
        while (blank >= 0 && wrapped[start + blank] != ' ') blank--;
        if (blank >= 0 && *src != '\0') {
          // With 10 characters a line, "hello world" stops after "hello worl": the blank is at 5,
          // src goes back 4 to the "w", and the terminator replaces the blank. With no blank the
          // word is cut where the line is full.
          src -= len - blank - 1;  // the rest of the word goes to the next line
          used = start + blank;
          len = blank;
        }
        break;
      }
    }
    // The buffer may have no byte left for a terminator here, so the empty line is given up.
    if (len == 0 && full) break;
    wrapped[used++] = '\0';
    starts[lines] = start;
    lengths[lines] = len;
    longest = std::max(longest, len);
    lines++;
  }

  const int box_width = (longest + 1) * fw;
  const int box_x = std::max(0, (Machine->uiwidth - box_width) / 2);
  const int box_height = (3 * lines + 1) * fh / 2;
  const int box_y = (Machine->uiheight - box_height) / 2;
  ui_draw_box(bitmap, box_x, box_y, box_width, box_height);

  for (int i = 0; i < lines; i++) {
    const char* line = wrapped + starts[i];
    const int y = box_y + (3 * i + 1) * fh / 2;
    // A leading tab asks for a centred line; it is neither drawn nor counted in the width.
    if (line[0] == '\t')
      list[i] = {line + 1, 0, (Machine->uiwidth - (lengths[i] - 1) * fw) / 2, y};
    else
      list[i] = {line, 0, box_x + fw / 2, y};
  }
  list[lines] = {nullptr, 0, 0, 0};
  ui_draw_text_lines(bitmap, list);
  ui_orientation_leave();
}

void ui_message_box(HostBitmap* bitmap, const char* text) {
  if (no_font_cell()) return;
  const int n = text_len(text);
  const int fw = font_w();
  const int fh = font_h();
  // Text wider than the area goes to the popup, which wraps it.
  if (n * fw > Machine->uiwidth) {
    ui_popup_text(bitmap, text);
    return;
  }
  ui_orientation_enter();
  const int box_width = (n + 2) * fw;
  // The box is a cell wider than the text on each side and ends one cell above the bottom. If
  // those margins do not fit, ui_draw_box trims them to the area.
  ui_draw_box(bitmap, (Machine->uiwidth - box_width) / 2, Machine->uiheight - 3 * fh, box_width, 2 * fh);
  const UiTextLine list[] = {{text, 0, (Machine->uiwidth - n * fw) / 2, Machine->uiheight - 5 * fh / 2},
                             {nullptr, 0, 0, 0}};
  ui_draw_text_lines(bitmap, list);
  ui_orientation_leave();
}
