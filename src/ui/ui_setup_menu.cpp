// The setup menu: its items for the running game and one frame of the menu
// or of the page behind the chosen item.
#include "ui/ui_setup_menu.h"

#include "cpuexec.h"
#include "driver.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "input.h"
#include "ui/ui_draw.h"
#include "ui/ui_memcard_page.h"
#include "ui/ui_info.h"
#include "ui/ui_settings.h"
#include "ui/uitext.h"
#include "ui/cheat.h"

int ui_setup_menu_remembered;
int (*ui_setup_page_hook)(int action, HostBitmap* bitmap, int state);
void (*ui_setup_reset)() = machine_request_reset;

namespace {

// One slot more than the action list, so the null that ends the texts still fits when all 20
// entries are in use.
const char* items[SETUP_MENU_MAX + 1];
int actions[SETUP_MENU_MAX];
int count;

constexpr uint32_t ANALOG_FIRST = IPT_PADDLE;
constexpr uint32_t ANALOG_LAST = IPT_PEDAL;

// Looks through the port list up to its IPT_END entry. The kind of port is in the low byte of the
// type and flags lie above it, hence the mask before the range test. A port flagged IPF_CHEAT
// counts only while cheats are enabled.
bool has_analog_input() {
  if (Machine->input_ports == nullptr) return false;
  for (const InputPort* p = Machine->input_ports; p->type != IPT_END; p++) {
    const uint32_t type = p->type & 0xff;
    if (type < ANALOG_FIRST || type > ANALOG_LAST) continue;
    if (run_options.cheat != 0 || (p->type & IPF_CHEAT) == 0) return true;
  }
  return false;
}

// Entries past the limit are dropped without notice. The null is written again after each entry,
// so the text list is properly ended after any number of calls.
void add(UiStringId text, int action) {
  if (count >= SETUP_MENU_MAX) return;
  items[count] = ui_string_lookup(text);
  actions[count] = action;
  count++;
  items[count] = nullptr;
}

int run_page(int action, HostBitmap* bitmap, int state) {
  if (ui_setup_page_hook != nullptr) return ui_setup_page_hook(action, bitmap, state);
  switch (action) {
    case SETUP_DIP_SWITCHES: return ui_dip_switch_page(bitmap, state);
    case SETUP_GENERAL_INPUT: return ui_general_input_page(bitmap, state);
    case SETUP_GAME_INPUT: return ui_game_input_page(bitmap, state);
    case SETUP_ANALOG: return ui_analog_page(bitmap, state);
    case SETUP_CALIBRATE: return ui_calibration_page(bitmap, state);
    case SETUP_BOOKKEEPING: return ui_bookkeeping_page(bitmap, state);
    case SETUP_GAME_INFO: return ui_game_info_page(bitmap, state);
    case SETUP_HISTORY: return ui_history_page(bitmap, state);
    case SETUP_CHEAT: return cheat_top_menu(bitmap, state);
    case SETUP_MEMCARD: return ui_memcard_page(bitmap, state);
    default: return -1;  // no page behind it
  }
}

}  // namespace

// Compares record addresses. The second step up takes in a clone, whose parent is a game that
// itself has the BIOS as parent; a null game or one without a parent gives false.
bool ui_neogeo_game(const GameRecord* game) {
  const GameRecord* parent = game != nullptr ? game->parent : nullptr;
  if (parent == nullptr) return false;
  if (parent == &neogeo_bios_record) return true;
  return parent->parent == &neogeo_bios_record;
}

const char* const* ui_setup_menu_items() { return items; }
const int* ui_setup_menu_actions() { return actions; }
int ui_setup_menu_count() { return count; }

// The order of the calls is the order on screen. Optional items shift the ones after them, so a
// position means nothing by itself and is turned into an action through the parallel list.
void ui_setup_menu_build() {
  count = 0;
  items[0] = nullptr;
  add(49, SETUP_GENERAL_INPUT);
  add(54, SETUP_GAME_INPUT);
  add(50, SETUP_DIP_SWITCHES);
  if (has_analog_input()) add(51, SETUP_ANALOG);
  if (osd_calib_needed()) add(52, SETUP_CALIBRATE);
  add(53, SETUP_BOOKKEEPING);
  add(55, SETUP_GAME_INFO);
  add(56, SETUP_HISTORY);
  if (run_options.cheat != 0) add(59, SETUP_CHEAT);
  if (ui_neogeo_game(Machine->gamedrv)) add(60, SETUP_MEMCARD);
  add(57, SETUP_RESET);
  add(58, SETUP_RETURN);
}

int ui_setup_menu_run(HostBitmap* bitmap, int state) {
  // Removes the bias of one that keeps 0 free for "closed". State 0x1003, for example, becomes
  // 0x1002: item 2 with its page in state 1.
  int s = state == -1 ? ui_setup_menu_remembered : state - 1;
  // A remembered item beyond this game's list opens the menu at the top.
  if (s < 0 || (s & SETUP_ITEM_MASK) >= count) s = 0;

  // Page state 0 means that the menu itself is showing.
  if (s < (1 << SETUP_PAGE_SHIFT)) {
    ui_menu_render(bitmap, items, nullptr, nullptr, s, 0);
    if (ui_key_down_repeat(IPT_UI_DOWN, 8)) s = (s + 1) % count;
    // Adding count before taking the remainder keeps the value from going negative: with 12 items,
    // going up from 0 gives 11.
    if (ui_key_down_repeat(IPT_UI_UP, 8)) s = (s + count - 1) % count;
    if (ui_key_down_once(IPT_UI_SELECT)) {
      if (actions[s] == SETUP_RESET) {
        ui_setup_reset();
      } else if (actions[s] == SETUP_RETURN) {
        ui_setup_menu_remembered = 0;
        s = -1;
      } else {
        // Sets page state 1, so the page draws its first frame on the next call. Item 2 becomes
        // 0x1002 and is returned as 0x1003.
        s += 1 << SETUP_PAGE_SHIFT;
        screen_mark_full_redraw();
      }
    }
    // Only while still on a menu item: -1 is never remembered.
    if (s >= 0 && s < (1 << SETUP_PAGE_SHIFT) &&
        (ui_key_down_once(IPT_UI_CANCEL) || ui_key_down_once(IPT_UI_CONFIGURE))) {
      ui_setup_menu_remembered = s;
      s = -1;
    }
    if (s == -1) screen_mark_full_redraw();
    return s + 1;
  }

  const int item = s & SETUP_ITEM_MASK;
  const int page_state = s >> SETUP_PAGE_SHIFT;
  const int r = run_page(actions[item], bitmap, page_state);
  if (r == -1) {
    // Here the remembered value still holds the page state, so the next opening goes straight back
    // to this page instead of the item list.
    ui_setup_menu_remembered = s;
    return 0;
  }
  // A page result of 0 leaves only the item, which shows the menu again with the same item
  // selected.
  return ((r << SETUP_PAGE_SHIFT) | item) + 1;
}
