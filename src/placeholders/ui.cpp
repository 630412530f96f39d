// Stand-in for the user interface's screens and setup-menu pages until they
// land: nothing shown, every page straight back to the menu.
#include "placeholders/stages.h"

int ui_disclaimer_screen(HostBitmap*) { return 0; }
int ui_warnings_screen(HostBitmap*) { return 0; }

int ui_dip_switch_page(HostBitmap*, int) { return 0; }
int ui_general_input_page(HostBitmap*, int) { return 0; }
int ui_game_input_page(HostBitmap*, int) { return 0; }
int ui_analog_page(HostBitmap*, int) { return 0; }
int ui_calibration_page(HostBitmap*, int) { return 0; }
int ui_bookkeeping_page(HostBitmap*, int) { return 0; }
int ui_game_info_page(HostBitmap*, int) { return 0; }
int ui_history_page(HostBitmap*, int) { return 0; }
