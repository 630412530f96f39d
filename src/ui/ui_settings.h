// The settings pages of the setup menu: DIP switches, the general and this
// game's inputs, the analog controls, the joystick calibration and the
// bookkeeping counters.  Each is one frame of its page: state in, 0 back to
// the menu, -1 close the menu, else its next state (selection + 1).
#pragma once

struct HostBitmap;

// At most this many entries are listed; further ones are not shown.
constexpr int UI_MAX_DIP_SWITCHES = 39;
constexpr int UI_MAX_INPUTS = 398;
constexpr int UI_MAX_ANALOG_INPUTS = 13;
constexpr int UI_SEQ_TEXT_SIZE = 96;    // a sequence's text, terminator included
constexpr int UI_ANALOG_TEXT_SIZE = 40; // an analog line or its value
constexpr int UI_CALIB_TEXT_SIZE = 2112;
constexpr int UI_BOOKKEEPING_SIZE = 2048;

// The selection while a sequence is being recorded.
constexpr int UI_RECORDING = 0x1000;

int ui_dip_switch_page(HostBitmap* bitmap, int state);
int ui_general_input_page(HostBitmap* bitmap, int state);
int ui_game_input_page(HostBitmap* bitmap, int state);
int ui_analog_page(HostBitmap* bitmap, int state);
int ui_calibration_page(HostBitmap* bitmap, int state);
int ui_bookkeeping_page(HostBitmap* bitmap, int state);

// At each game start: the pages' kept texts are made afresh (the code table
// and its names belong to the run).
void ui_settings_reset();

// The bookkeeping page's text for the current counters.
const char* ui_bookkeeping_text();
