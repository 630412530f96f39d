// Stand-in for the user interface's screens and frame update until they land:
// nothing shown, the game never ended by the UI.
#include "placeholders/stages.h"

int ui_disclaimer_screen(HostBitmap*) { return 0; }
int ui_warnings_screen(HostBitmap*) { return 0; }
void ui_state_init() {}
int ui_frame_update(HostBitmap*) { return 0; }
