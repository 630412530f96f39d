// The setup menu that "Config Menu" opens over the running game, and the
// page protocol of what lies behind its items.
//
// Menu state (kept by the UI frame update): 0 closed; -1 open at the
// remembered item; any other v has v - 1 = item + (page state << 12).  A
// page is called as page(bitmap, page state >= 1) and returns 0 to go back
// to the menu, -1 to close the menu, or its next page state to stay.
#pragma once

struct GameRecord;
struct HostBitmap;

using UiPageFn = int (*)(HostBitmap* bitmap, int state);

// Item actions.
enum UiSetupAction : int {
  SETUP_DIP_SWITCHES = 0,
  SETUP_GENERAL_INPUT = 1,
  SETUP_GAME_INPUT = 2,
  SETUP_ANALOG = 3,
  SETUP_CALIBRATE = 4,
  SETUP_BOOKKEEPING = 5,
  SETUP_GAME_INFO = 6,
  SETUP_HISTORY = 7,
  SETUP_CHEAT = 8,
  SETUP_RESET = 9,
  SETUP_MEMCARD = 10,
  SETUP_RETURN = 11,
};

constexpr int SETUP_MENU_MAX = 20;
constexpr int SETUP_PAGE_SHIFT = 12;
constexpr int SETUP_ITEM_MASK = 0xfff;

// Builds the item list for the running game.
void ui_setup_menu_build();
// One frame of the menu or of the page behind it; state is never 0.
int ui_setup_menu_run(HostBitmap* bitmap, int state);

// True for a Neo-Geo game: its parent, or its parent's parent, is the BIOS.
bool ui_neogeo_game(const GameRecord* game);

// The list as built: NULL-terminated texts and their actions.
const char* const* ui_setup_menu_items();
const int* ui_setup_menu_actions();
int ui_setup_menu_count();
// The state the next opening starts from (program start: 0).
extern int ui_setup_menu_remembered;

// Test seams: when set, called instead of the page of an action; what
// "Reset Game" and the memory card's manager item call
// (machine_request_reset).
extern int (*ui_setup_page_hook)(int action, HostBitmap* bitmap, int state);
extern void (*ui_setup_reset)();
