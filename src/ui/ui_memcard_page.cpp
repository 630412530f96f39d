// Memory-card page: a five-item menu, or the message of the last action
// until "UI Select" clears it.
#include "ui/ui_memcard_page.h"

#include <cstdio>

#include "drivers/neogeo/neogeo_memcard.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "ui/ui_draw.h"
#include "ui/ui_setup_menu.h"
#include "ui/uitext.h"

int ui_memcard_number;
int ui_memcard_result;

namespace {

// Must match the number of Item values before the null in the menu's list, since the selection
// wraps modulo this count.
constexpr int kItems = 5;
constexpr int kCards = 1000;

enum Item { ITEM_LOAD, ITEM_EJECT, ITEM_CREATE, ITEM_MANAGER, ITEM_RETURN };
// NONE has to stay 0: ui_memcard_result starts zeroed, and that value selects the menu instead of
// a message.
enum Result { NONE, LOAD_FAILED, LOAD_OK, EJECTED, CREATED, CREATE_FAILED };

constexpr UiStringId STR_RETURN_TO_MAIN_MENU = 4;
constexpr UiStringId STR_LOAD = 67;
constexpr UiStringId STR_EJECT = 68;
constexpr UiStringId STR_CREATE = 69;
constexpr UiStringId STR_MANAGER = 70;
constexpr UiStringId STR_LOAD_FAILED = 71;
constexpr UiStringId STR_LOAD_OK = 72;
constexpr UiStringId STR_EJECTED = 73;
constexpr UiStringId STR_CREATED = 74;
constexpr UiStringId STR_CREATE_FAILED = 75;
constexpr UiStringId STR_ALREADY_EXISTS = 76;
constexpr UiStringId STR_INTERNAL_ERROR = 77;

void show_result(HostBitmap* bitmap) {
  char text[256];
  switch (ui_memcard_result) {
    case LOAD_FAILED: std::snprintf(text, sizeof text, "\n%s\n\n", ui_string_lookup(STR_LOAD_FAILED)); break;
    case LOAD_OK: std::snprintf(text, sizeof text, "\n%s\n\n", ui_string_lookup(STR_LOAD_OK)); break;
    case EJECTED: std::snprintf(text, sizeof text, "\n%s\n\n", ui_string_lookup(STR_EJECTED)); break;
    case CREATED: std::snprintf(text, sizeof text, "\n%s\n\n", ui_string_lookup(STR_CREATED)); break;
    // Only the zero return of neo_memcard_create is kept, so the "already exists" line goes with
    // every failed creation.
    case CREATE_FAILED:
      std::snprintf(text, sizeof text, "\n%s\n%s\n\n", ui_string_lookup(STR_CREATE_FAILED),
                    ui_string_lookup(STR_ALREADY_EXISTS));
      break;
    default: std::snprintf(text, sizeof text, "\n%s\n\n", ui_string_lookup(STR_INTERNAL_ERROR)); break;
  }
  ui_popup_text(bitmap, text);
}

// The action of an item; the page's next result (-1 closes the menu, 0 goes
// back, 1 stays).
int select_item(int item) {
  switch (item) {
    case ITEM_LOAD:
      // The eject comes before the load, so it is done even when the load then fails. The inserted
      // flag and the card number are written only after a successful load.
      neo_memcard_eject();
      if (neo_memcard_load(ui_memcard_number)) {
        neo_memcard.inserted = 1;
        neo_memcard.card_number = ui_memcard_number;
        ui_memcard_result = LOAD_OK;
      } else {
        ui_memcard_result = LOAD_FAILED;
      }
      return 1;
    case ITEM_EJECT:
      neo_memcard_eject();
      ui_memcard_result = EJECTED;
      return 1;
    case ITEM_CREATE:
      ui_memcard_result = neo_memcard_create(ui_memcard_number) ? CREATED : CREATE_FAILED;
      return 1;
    case ITEM_MANAGER:
      // Leaves ui_memcard_result alone, so no message is pending; the request flag is set before
      // the menu is reset and closed.
      neo_memcard.manager_request = 1;
      ui_setup_reset();
      return -1;
    default: return 0;
  }
}

}  // namespace

int ui_memcard_page(HostBitmap* bitmap, int state) {
  // The state is the selected item plus one, because 0 means back and -1 close. State 3 selects
  // item 2, ITEM_CREATE; anything out of range falls back to the first item.
  int selected = state - 1;
  if (selected < 0 || selected >= kItems) selected = 0;

  // While a message is up, only "UI Select" is read. The unchanged selection is returned, so the
  // menu reappears on the same item.
  if (ui_memcard_result != NONE) {
    show_result(bitmap);
    if (ui_key_down_once(IPT_UI_SELECT)) {
      ui_memcard_result = NONE;
      screen_mark_full_redraw();
    }
    return selected + 1;
  }

  char load[64];
  std::snprintf(load, sizeof load, "%s %03d", ui_string_lookup(STR_LOAD), ui_memcard_number);
  const char* items[kItems + 1] = {load, ui_string_lookup(STR_EJECT), ui_string_lookup(STR_CREATE),
                                   ui_string_lookup(STR_MANAGER), ui_string_lookup(STR_RETURN_TO_MAIN_MENU), nullptr};
  ui_menu_render(bitmap, items, nullptr, nullptr, selected, 0);

  if (ui_key_down_repeat(IPT_UI_RIGHT, 8)) ui_memcard_number = (ui_memcard_number + 1) % kCards;
  // Adding kCards - 1 steps back without a negative remainder: card 0 gives 999 % 1000 = 999.
  if (ui_key_down_repeat(IPT_UI_LEFT, 8)) ui_memcard_number = (ui_memcard_number + kCards - 1) % kCards;
  if (ui_key_down_repeat(IPT_UI_DOWN, 8)) selected = (selected + 1) % kItems;
  if (ui_key_down_repeat(IPT_UI_UP, 8)) selected = (selected + kItems - 1) % kItems;

  int next = selected + 1;
  if (ui_key_down_once(IPT_UI_SELECT)) {
    const int r = select_item(selected);
    // A result of 1 only means "stay" and must not become the next state, or the selection would
    // jump to the first item.
    if (r <= 0) next = r;
  }
  // The next > 0 tests keep an earlier decision to leave: after Manager has returned -1, neither
  // key is read.
  if (next > 0 && ui_key_down_once(IPT_UI_CANCEL)) next = 0;
  if (next > 0 && ui_key_down_once(IPT_UI_CONFIGURE)) next = -1;
  if (next <= 0) screen_mark_full_redraw();
  return next;
}
