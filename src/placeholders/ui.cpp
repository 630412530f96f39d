// Stand-in for the user interface until it lands: no
// screens, nothing drawn, the game never ended by the UI.
#include "placeholders/stages.h"
#include "video/gfx.h"

int ui_disclaimer_screen(HostBitmap*) { return 0; }
int ui_warnings_screen(HostBitmap*) { return 0; }
void ui_state_init() {}
int ui_frame_update(HostBitmap*) { return 0; }

GfxSet* ui_font_create() {
  // One blank 8x8 character, decoded like any other set.
  static const uint8_t font_data[8] = {};
  static const GfxSetLayout font_layout = {
      8, 8, 1, 1, {0}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 8, 16, 24, 32, 40, 48, 56}, 64,
  };
  return gfxset_decode(font_data, &font_layout, sizeof font_data);
}

void ui_orientation_enter() {}
void ui_orientation_leave() {}
void ui_set_display_area(int, int, int, int) {}
void ui_print_at(HostBitmap*, const char*, int, int) {}
void ui_menu_render(HostBitmap*, const char* const*, const char* const*, const char*, int, int) {}
