// The UI font, the UI display area, the orientation nesting that turns the
// drawing upright for the user, and the drawing primitives of the user
// interface.  Coordinates are UI-area pixels: (0, 0) is the top-left corner
// of the shown part of the screen bitmap as the user sees it.
#pragma once

#include <cstdint>

struct GfxSet;
struct GfxSetLayout;
struct HostBitmap;

// The built-in font: 256 characters of 8 rows, one byte a row, the leftmost
// pixel in the top bit, the two low bits 0.  Made by the build from
// src/ui/ui_font.txt.
extern const uint8_t ui_font_data[2048];

// The four layouts of the font: 6 x 8, 12 x 8, 6 x 16 and 12 x 16.
extern const GfxSetLayout ui_font_small;
extern const GfxSetLayout ui_font_wide;
extern const GfxSetLayout ui_font_tall;
extern const GfxSetLayout ui_font_large;

// The font's 4 pens, 2 colours: colour 0 white on black, colour 1 inverted.
// Zeroed by ui_font_create, filled by the host's palette set-up.
extern uint32_t ui_colortable[4];

// Decodes the font in the layout the screen calls for and sets the UI font
// cell in Machine; NULL when decoding fails.
GfxSet* ui_font_create();

// Nesting: the outermost enter turns Machine's drawing orientation into the
// UI orientation, the matching leave restores it.
void ui_orientation_enter();
void ui_orientation_leave();
// Back to no nesting, at the start of a game.
void ui_orientation_reset();

// The shown rectangle of the screen bitmap (inclusive, game coordinates).
void ui_set_display_area(int min_x, int min_y, int max_x, int max_y);

struct UiTextLine {
  const char* text;  // NULL ends a list; '\n' starts a new line
  int color;         // 0 or 1
  int x;
  int y;
};

void ui_draw_text_lines(HostBitmap* bitmap, const UiTextLine* lines);
// One line in colour 0: no wrapping, no dirty marking.
void ui_print_at(HostBitmap* bitmap, const char* text, int x, int y);
void ui_draw_box(HostBitmap* bitmap, int x, int y, int width, int height);
void ui_draw_slider_bar(HostBitmap* bitmap, int x, int y, int width, int height, int percentage, int mark);

// Word wrapping at chars_per_line characters.
void ui_measure_wrapped_text(int* width, int* height, const char* text, const char* end, int chars_per_line);
void ui_draw_wrapped_text(HostBitmap* bitmap, const char* text, const char* end, int chars_per_line, int x, int y,
                          int color);

// items: NULL-terminated; subitems: NULL or one entry per item (entries may
// be NULL); flags: NULL or one byte per item, non-zero drawing the sub-item
// inverted; arrows: bit 0 a left, bit 1 a right arrow beside the selected
// sub-item.
void ui_menu_render(HostBitmap* bitmap, const char* const* items, const char* const* subitems, const char* flags,
                    int selected, int arrows);
// A word-wrapped text centred in a box; lines beginning with a tab are
// centred on their own.
void ui_popup_text(HostBitmap* bitmap, const char* text);
// One line in a box near the bottom; a text too wide goes to ui_popup_text.
void ui_message_box(HostBitmap* bitmap, const char* text);
