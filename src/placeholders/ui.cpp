// Stand-in for the user interface and the cheat engine until they land: no
// screens, nothing drawn, the game never ended by the UI.
#include "placeholders/stages.h"

int cheat_used_flag;

int ui_disclaimer_screen(HostBitmap*) { return 0; }
int ui_warnings_screen(HostBitmap*) { return 0; }

void cheat_engine_start() { cheat_used_flag = 0; }
void cheat_engine_stop() {}

int ui_dip_switch_page(HostBitmap*, int) { return 0; }
int ui_general_input_page(HostBitmap*, int) { return 0; }
int ui_game_input_page(HostBitmap*, int) { return 0; }
int ui_analog_page(HostBitmap*, int) { return 0; }
int ui_calibration_page(HostBitmap*, int) { return 0; }
int ui_bookkeeping_page(HostBitmap*, int) { return 0; }
int ui_game_info_page(HostBitmap*, int) { return 0; }
int ui_history_page(HostBitmap*, int) { return 0; }
int ui_memcard_page(HostBitmap*, int) { return 0; }
int cheat_top_menu(HostBitmap*, int) { return 0; }

void cheat_frame_update(HostBitmap*) {}
void cheat_draw_watches(HostBitmap*) {}
void profiler_enable() {}
void profiler_disable() {}
void profiler_draw_report(HostBitmap*) {}
void ui_gfx_viewer(HostBitmap*) {}
