// The cheat menu of the setup menu and its pages: switching cheats, chosen
// values, comments, the cheat editor, help and options.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cpuintrf.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/cheat.h"
#include "ui/ui_draw.h"
#include "ui/uitext.h"

// Runs the cheat menu as pages that are called once per frame. A page takes a state, usually the
// selected row plus one, draws itself, polls the keys and returns the state for the next frame; 0
// goes back one level and -1 closes a nested page together with the list that opened it.
// File-level variables remember which page is open and where it stands, so the parents can route
// the next frame to it. The list pages refill the shared cheat_page_items and cheat_page_values
// before cheat_page_render. Choices end in calls such as cheat_activate or in direct edits of
// cheat_table.
const char* const cheat_preset_names[CHEAT_PRESET_COUNT + 1] = {
    "Infinite Lives", "Infinite Lives PL1", "Infinite Lives PL2", "Infinite Time", "Infinite Time PL1",
    "Infinite Time PL2", "Invincibility", "Invincibility PL1", "Invincibility PL2", "Infinite Energy",
    "Infinite Energy PL1", "Infinite Energy PL2", "Select next level", "Select current level", "Infinite Ammo",
    "Infinite Ammo PL1", "Infinite Ammo PL2", "Infinite Bombs", "Infinite Bombs PL1", "Infinite Bombs PL2",
    "Infinite Smart Bombs", "Infinite Smart Bombs PL1", "Infinite Smart Bombs PL2", "Select Score PL1",
    "Select Score PL2", "Drain all Energy Now! PL1", "Drain all Energy Now! PL2", "Watch me for good answer",
    "Infinite", "Always have", "Get", "Lose", "Finish this", "---> <ENTER> To Edit <---", ""};

namespace {

// Key names from code 58 (ESC) on.
constexpr const char* kKeyNames[] = {
    "ESC",   "~",     "-",     "=",      "BACKSPACE", "TAB",      "[",        "]",    "ENTER", ":",      "'",
    "\\",    "\\",    ",",     ".",      "/",         "SPACE",    "INS",      "DEL",  "HOME",  "END",    "PGUP",
    "PGDN",  "LEFT",  "RIGHT", "UP",     "DOWN",      "[/]",      "[*]",      "[-]",  "[+]",   "[DEL]",  "[ENT]",
    "PTSCR", "PAUSE", "LSHIFT", "RSHIFT", "LCONTROL", "RCONTROL", "LALT",     "RALT", "SCRLLK", "NUMLK", "CAPSLK",
    "LWIN",  "RWIN",  "MENU"};
constexpr int kFirstNamedKey = 58;
// Ties the table to the code range: 58 plus 47 names is 105, the bound used in cheat_key_name.
// Adding or dropping a name breaks the build instead of shifting the lookup.
static_assert(kFirstNamedKey + int(sizeof kKeyNames / sizeof kKeyNames[0]) == 105);

constexpr size_t kListTextMax = 79;   // characters of an enable-list text shown
constexpr size_t kValueTextMax = 29;  // characters of an editor value shown
constexpr size_t kTypedTextMax = 1900;  // name and description together

// Shortens a copy for display; the cheat's own text keeps its full length.
std::string cut(std::string text, size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

bool alt_held() { return code_down(KEYCODE_LALT) || code_down(KEYCODE_RALT); }

// The second modulo handles steps below zero, as % keeps the sign in C++: wrap(0, -1, 10) goes
// from -1 to 9.
int wrap(int value, int step, int count) { return ((value + step) % count + count) % count; }

// Requests a full redraw on the way out, then hands the result on so that callers can return it
// directly.
int leave(int result) {
  screen_mark_full_redraw();
  return result;
}


// The row after the last cheat is the return line. It counts as no label, which gives both
// skipping loops a row to stop on.
bool is_label(int i) { return i < cheat_count && (cheat_table[i].flags & CHEAT_LABEL); }
bool chosen_value(const Cheat& c) { return c.flags & (CHEAT_CHOSEN | CHEAT_CHOSEN_BCD); }

int forward_past_labels(int i, int last) {
  while (i < last && is_label(i)) ++i;
  return i;
}
int backward_past_labels(int i, int last) {
  // Going up from row 0 continues at the last row, so labels at the top of the list lead to the
  // return line. The try count bounds the loop to one round.
  for (int tries = 0; tries <= last && is_label(i); ++tries) i = i == 0 ? last : i - 1;
  return i;
}

// Checks one hex digit at a time: 0x19 passes, 0x1A fails, and 0 passes without entering the loop.
bool valid_bcd(int value) {
  for (; value; value >>= 4)
    if ((value & 15) > 9) return false;
  return true;
}

void popup(HostBitmap* bitmap, const std::string& text, int middle_id) {
  const std::string whole = text + "\t" + ui_string_lookup(36) + " " + ui_string_lookup(middle_id) + " " +
                            ui_string_lookup(37);
  ui_popup_text(bitmap, whole.c_str());
}

// Replaces a text that the field owns. The copy is made before the old text is freed, so a failed
// allocation leaves the field unchanged. The field must hold null or malloc memory, never a
// literal.
void set_text(char** field, const std::string& text) {
  if (char* copy = strdup(text.c_str())) {
    free(*field);
    *field = copy;
  }
}

// Page states kept between frames.
int top_page;
int enable_sub_page;  // 0 list, 1 comment, 2 value
int enable_sub_state;
int edit_sub_state;  // 0 list, else the editor's state
int options_sub_page;
int options_sub_state;
int editing;  // a field of the cheat editor is being typed
// -1 means that no value has been loaded yet; the value page then starts from the subcheat's data.
int chosen = -1;
// Shared by all cheats, so stepping through the preset names goes on from the last one used.
int preset_index;

}  // namespace

// Turns a key code into a name by ranges: 0 is A, 35 is 9, 36 is [0], 46 is F1 and 57 is F12.
// Codes outside 0 to 104, such as -1 for no key, give text 12. Built names share one static
// buffer, so a result has to be used or copied before the next call.
const char* cheat_key_name(int code) {
  static char text[8];
  if (code >= 0 && code < 26) {
    snprintf(text, sizeof text, "%c", 'A' + code);
  } else if (code >= 26 && code < 36) {
    snprintf(text, sizeof text, "%d", code - 26);
  } else if (code >= 36 && code < 46) {
    snprintf(text, sizeof text, "[%d]", code - 36);
  } else if (code >= 46 && code < kFirstNamedKey) {
    snprintf(text, sizeof text, "F%d", code - 45);
  } else if (code >= kFirstNamedKey && code < 105) {
    return kKeyNames[code - kFirstNamedKey];
  } else {
    return ui_string_lookup(12);
  }
  return text;
}

int cheat_top_menu(HostBitmap* bitmap, int state) {
  static constexpr int kItemIds[] = {78, 79, 80, 81, 82, 83, 84, 85, 86, 4};
  constexpr int kItems = 10;
  // cheat_frame_update clears this at its end, so it is set on every frame the menu runs, also
  // while a page is open. Otherwise keys pressed in the menu could toggle cheats.
  cheat_keys_suppressed = 1;
  int selected = state - 1;
  if (selected < 0 || selected >= kItems) selected = 0;

  if (top_page > 0) {
    int r = 0;
    // Rows 5 and 9 have no page: row 5 acts at once and row 9 leaves the menu, so neither sets
    // top_page.
    switch (selected) {
      case 0: r = cheat_enable_page(bitmap, top_page); break;
      case 1: r = cheat_edit_list_page(bitmap, top_page); break;
      case 2: r = search_start_page(bitmap, top_page); break;
      case 3: r = search_continue_page(bitmap, top_page); break;
      case 4: r = search_results_page(bitmap, top_page); break;
      case 6: r = watch_list_page(bitmap, top_page); break;
      case 7: r = cheat_help_page(bitmap, top_page); break;
      case 8: r = cheat_options_page(bitmap, top_page); break;
      default: break;
    }
    // Both 0 and -1 from a page lead back to this menu's list. The selection is kept, because it
    // also decides which page the next frame goes to.
    top_page = r == -1 ? 0 : r;
    return selected + 1;
  }

  cheat_page_items.clear();
  cheat_page_values.clear();
  for (int id : kItemIds) cheat_page_items.push_back(ui_string_lookup(id));
  // The list is drawn before the keys are read, so a move shows up on the next frame.
  cheat_page_render(bitmap, selected, false);

  if (cheat_key_repeat(IPT_UI_DOWN, 8)) selected = wrap(selected, 1, kItems);
  if (cheat_key_repeat(IPT_UI_UP, 8)) selected = wrap(selected, -1, kItems);
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (selected == kItems - 1) return leave(0);
    if (selected == 5) {
      search_restore();
    } else {
      top_page = 1;
      screen_mark_full_redraw();
    }
  }
  const int left = cheat_page_leave_keys();
  // A result of 0 or less leaves the menu with that value; a positive one means that no leave key
  // was pressed.
  return left <= 0 ? left : selected + 1;
}

int cheat_enable_page(HostBitmap* bitmap, int state) {
  const int last = cheat_count;  // "Return to Prior Menu"
  int selected = state - 1;
  if (selected < 0) selected = 0;
  // The number of cheats can have changed since the last frame, for example through the editor or
  // a reload, so the old row is clamped first.
  if (selected > last) selected = last;
  // Labels cannot be selected. If nothing but labels follow, the selection ends on the return
  // line.
  selected = forward_past_labels(selected, last);

  if (enable_sub_page > 0) {
    const int r = enable_sub_page == 1 ? cheat_comment_page(bitmap, enable_sub_state, selected)
                                       : cheat_value_page(bitmap, enable_sub_state, selected);
    // -1 closes this list as well as the page over it, while 0 closes only the page and shows the
    // list again.
    if (r == -1) {
      enable_sub_page = 0;
      return -1;
    }
    enable_sub_state = r;
    if (r == 0) enable_sub_page = 0;
    return selected + 1;
  }

  cheat_page_items.clear();
  cheat_page_values.clear();
  for (int i = 0; i < cheat_count; ++i) {
    const Cheat& c = cheat_table[i];
    const std::string name = c.name ? c.name : "";
    // A leading plus marks a cheat with a comment, which Shift with the select key opens. It
    // counts towards the shown length.
    cheat_page_items.push_back(cut(c.comment && c.comment[0] ? "+" + name : name, kListTextMax));
    // Each item needs its value at the same index, so labels and the return line get an empty one.
    if (c.flags & CHEAT_LABEL)
      cheat_page_values.push_back("");
    else if (c.flags & CHEAT_ONE_SHOT)
      cheat_page_values.push_back(ui_string_lookup(99));
    else
      cheat_page_values.push_back(ui_string_lookup(c.flags & CHEAT_ACTIVE ? 7 : 8));
  }
  cheat_page_items.push_back(ui_string_lookup(5));
  cheat_page_values.push_back("");
  cheat_page_render(bitmap, selected, true);

  if (cheat_key_repeat(IPT_UI_DOWN, 8)) selected = forward_past_labels(selected == last ? 0 : selected + 1, last);
  if (cheat_key_repeat(IPT_UI_UP, 8)) selected = backward_past_labels(selected == 0 ? last : selected - 1, last);
  if (cheat_key_repeat(IPT_UI_PAN_UP, 8)) {
    // Moves by one row less than a page, so one row stays in view: with 20 rows, 30 goes to 11.
    // Past the top, the first row that is no label is taken.
    selected = selected + 1 - cheat_page_size();
    selected = selected < 0 ? forward_past_labels(0, last) : backward_past_labels(selected, last);
  }
  if (cheat_key_repeat(IPT_UI_PAN_DOWN, 8)) {
    selected = selected + cheat_page_size() - 1;
    selected = selected > last ? last : forward_past_labels(selected, last);
  }

  // Worked out after the movement keys, so the actions below apply to the row just reached.
  const bool on_cheat = selected < cheat_count;
  for (int type : {IPT_UI_LEFT, IPT_UI_RIGHT}) {
    if (!cheat_key_repeat(type, 8) || !on_cheat) continue;
    const Cheat& c = cheat_table[selected];
    if (c.flags & (CHEAT_LABEL | CHEAT_ONE_SHOT)) continue;
    // Only switching on needs the value page; an active cheat with a chosen value is switched off
    // directly.
    if (!(c.flags & CHEAT_ACTIVE) && chosen_value(c)) {
      enable_sub_page = 2;
      enable_sub_state = 1;
      screen_mark_full_redraw();
    } else {
      cheat_activate(selected, !(c.flags & CHEAT_ACTIVE));
      // Lifts a suspension made with the toggle key, since a cheat marked active does nothing
      // while cheats_enabled is 0.
      cheats_enabled = 1;
    }
  }
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (!on_cheat) return leave(0);
    const Cheat& c = cheat_table[selected];
    // The select key never switches a cheat off. Shift shows the comment first, a chosen value is
    // asked for even when the cheat is already on, and the rest are activated.
    if (cheat_shift_held() && c.comment && c.comment[0]) {
      enable_sub_page = 1;
      enable_sub_state = 1;
      screen_mark_full_redraw();
    } else if (chosen_value(c)) {
      enable_sub_page = 2;
      enable_sub_state = 1;
      screen_mark_full_redraw();
    } else {
      cheat_activate(selected, 1);
      cheats_enabled = 1;
    }
  }
  if (on_cheat && ui_key_down_once(IPT_UI_SAVE_CHEAT)) cheat_save(selected);
  if (on_cheat && ui_key_down_once(IPT_UI_WATCH_VALUE)) cheat_watch_subcheats(selected);
  const int left = cheat_page_leave_keys();
  return left <= 0 ? left : selected + 1;
}

int cheat_comment_page(HostBitmap* bitmap, int state, int cheat) {
  // The cheat is checked again on each frame, so the page closes by itself when the cheat or its
  // comment is no longer there.
  if (cheat < 0 || cheat >= cheat_count || !cheat_table[cheat].comment || !cheat_table[cheat].comment[0])
    return leave(0);
  const Cheat& c = cheat_table[cheat];
  std::string text = std::string("\t") + ui_string_lookup(93) + "\n\t" + (c.name ? c.name : "") + "\n\n" +
                     c.comment + "\n\n";
  popup(bitmap, text, 5);
  if (ui_key_down_once(IPT_UI_SELECT)) return leave(0);
  const int left = cheat_page_leave_keys();
  return left <= 0 ? left : state;
}

int cheat_value_page(HostBitmap* bitmap, int state, int cheat) {
  if (cheat < 0 || cheat >= cheat_count) return leave(0);
  Cheat& c = cheat_table[cheat];
  // The choice covers the first subcheat only; its minimum and maximum give the range.
  Subcheat& s = c.subcheats[0];
  const bool bcd = c.flags & CHEAT_CHOSEN_BCD;
  if (chosen == -1) chosen = s.data;

  // The frame's step comes before the choice and the drawing, so a value
  // outside the cheat's range is never shown or taken.
  int step = 0;
  if (cheat_key_repeat(IPT_UI_LEFT, 5)) step = -1;
  if (cheat_key_repeat(IPT_UI_RIGHT, 5)) step = 1;
  // The first turn applies the key's step, or none, and brings the value into range, passing from
  // one end to the other. For BCD, further turns go on in the same direction until the digits are
  // valid: right from 0x09 passes 0x0A to 0x0F and stops at 0x10. The limit of 1000 ends the
  // search when the range holds no valid value.
  for (int turn = 0; turn < 1000; ++turn) {
    chosen += step;
    if (chosen < s.minimum) chosen = s.maximum;
    if (chosen > s.maximum) chosen = s.minimum;
    step = step < 0 ? -1 : 1;
    if (!bcd || valid_bcd(chosen)) break;
  }
  if (ui_key_down_once(IPT_UI_SELECT)) {
    // The data is stored before the activation. If the cheat is already on, cheat_activate returns
    // at once and the subcheat's next write uses the new value.
    s.data = uint8_t(chosen);
    cheat_activate(cheat, 1);
    cheats_enabled = 1;
    chosen = -1;
    return leave(0);
  }

  // The plus one affects the display only, not the stored value. In BCD the sum moves on to the
  // next valid number, so 0x09 is shown as 10 and not as 0A.
  int shown = chosen + ((c.flags & CHEAT_SHOWN_PLUS_ONE) ? 1 : 0);
  if (bcd)
    while (!valid_bcd(shown)) ++shown;
  char text[128];
  if (bcd)
    snprintf(text, sizeof text, "\t%s\n\t%.2X\n", ui_string_lookup(129), unsigned(shown));
  else
    snprintf(text, sizeof text, "\t%s\n\t%.2X (%d)\n", ui_string_lookup(129), unsigned(shown), shown);
  popup(bitmap, text, 10);
  const int left = cheat_page_leave_keys();
  return left <= 0 ? left : state;
}

// Unlike the enable list, this one lets labels be selected, so that they can be edited too.
int cheat_edit_list_page(HostBitmap* bitmap, int state) {
  const int last = cheat_count;
  int selected = state - 1;
  if (selected < 0) selected = 0;
  if (selected > last) selected = last;

  if (edit_sub_state > 0) {
    const int r = cheat_edit_page(bitmap, edit_sub_state, selected);
    if (r == -1) {
      edit_sub_state = 0;
      return -1;
    }
    // A 0 from the editor clears this and brings the list back on the next frame.
    edit_sub_state = r;
    return selected + 1;
  }

  cheat_page_items.clear();
  cheat_page_values.clear();
  for (int i = 0; i < cheat_count; ++i) {
    const char* name = cheat_table[i].name;
    cheat_page_items.push_back(name && name[0] ? name : ui_string_lookup(12));
  }
  cheat_page_items.push_back(ui_string_lookup(5));
  cheat_page_render(bitmap, selected, false);

  const bool on_cheat = selected < cheat_count;
  if (cheat_key_repeat(IPT_UI_ADD_CHEAT, 8)) cheat_insert_new(selected);
  if (cheat_key_repeat(IPT_UI_DELETE_CHEAT, 4) && on_cheat) cheat_delete(selected);
  if (on_cheat && ui_key_down_once(IPT_UI_SAVE_CHEAT)) cheat_save(selected);
  if (on_cheat && ui_key_down_once(IPT_UI_WATCH_VALUE)) cheat_watch_subcheats(selected);
  // Adding or deleting changes the count, so it is read again before the selection moves; after
  // deleting the last cheat the selection lands on the return line.
  const int now_last = cheat_count;
  if (selected > now_last) selected = now_last;
  if (cheat_key_repeat(IPT_UI_DOWN, 8)) selected = selected >= now_last ? 0 : selected + 1;
  if (cheat_key_repeat(IPT_UI_UP, 8)) selected = selected == 0 ? now_last : selected - 1;
  selected = cheat_pan(selected, now_last);
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (selected >= cheat_count) return leave(0);
    edit_sub_state = 1;
    // Starts the editor in moving mode, whatever state an earlier visit left behind.
    editing = 0;
    screen_mark_full_redraw();
  }
  const int left = cheat_page_leave_keys();
  return left <= 0 ? left : selected + 1;
}

namespace {

// Clears the typing flag before leaving, because it outlives the page and would mark a row as
// being typed on the next visit.
int end_edit(int result) {
  editing = 0;
  osd_key_read_char(1);
  return leave(result);
}

// Appends a typed character to a name or description, or takes one away.
void type_into(char** field, int other_length) {
  const int ch = osd_key_read_char(0);
  std::string text = *field ? *field : "";
  // 8 is the ASCII backspace. Otherwise only printable ASCII except the colon is taken, and only
  // while both texts together stay below the limit: a name of 1000 and a comment of 900 characters
  // leave no room.
  if (ch == 8) {
    if (text.empty()) return;
    text.pop_back();
  } else if (ch >= 0x20 && ch <= 0x7e && ch != ':' && text.size() + size_t(other_length) < kTypedTextMax) {
    text += char(ch);
  } else {
    return;
  }
  set_text(field, text);
}

}  // namespace

int cheat_edit_page(HostBitmap* bitmap, int state, int cheat) {
  if (cheat < 0 || cheat >= cheat_count) return end_edit(0);
  Cheat& c = cheat_table[cheat];
  // Rows 0 to 2 are name, comment and key, then each subcheat has four rows for CPU, address,
  // value and type, and the return line ends the list. Two subcheats give 12 rows; row 8 is (8 -
  // 3) / 4 = 1 and (8 - 3) % 4 = 1, the address of the second.
  const int items = 3 + (c.last_subcheat + 1) * 4 + 1;
  const int last = items - 1;
  int selected = state - 1;
  if (selected < 0 || selected > last) selected = 0;

  cheat_page_items.clear();
  cheat_page_values.clear();
  auto add = [](int id, const std::string& value) {
    cheat_page_items.push_back(ui_string_lookup(id));
    cheat_page_values.push_back(cut(value, kValueTextMax));
  };
  add(94, c.name && c.name[0] ? c.name : ui_string_lookup(12));
  add(95, c.comment && c.comment[0] ? c.comment : ui_string_lookup(12));
  add(96, cheat_key_name(c.activation_key));
  char text[32];
  for (int k = 0; k <= c.last_subcheat; ++k) {
    const Subcheat& s = c.subcheats[k];
    add(13, std::to_string(s.cpu));
    snprintf(text, sizeof text, "%.*X", cheat_address_digits(s.cpu), s.address);
    add(14, text);
    // When the player picks the value, the row shows and edits the maximum of the range instead of
    // the data.
    const bool max = s.flags & SUBCHEAT_CHOSEN_VALUE;
    const int value = max ? s.maximum : s.data;
    snprintf(text, sizeof text, "%.2X (%d)", unsigned(value), value);
    add(max ? 98 : 15, text);
    add(97, std::to_string(s.type));
  }
  cheat_page_items.push_back(ui_string_lookup(5));
  cheat_page_values.push_back("");
  // Holds one flag per row, in step with the items, and marks the row being typed in.
  std::vector<char> flags(size_t(items), 0);
  if (editing) flags[size_t(selected)] = 1;
  cheat_page_render(bitmap, selected, true, flags.data());

  const int sub = selected >= 3 && selected < last ? (selected - 3) / 4 : -1;
  if (!editing) {
    // Outside the subcheat rows the last subcheat is used as the place.
    if (cheat_key_repeat(IPT_UI_ADD_CHEAT, 8)) subcheat_insert_new(cheat, sub >= 0 ? sub : c.last_subcheat);
    // The last remaining subcheat cannot be deleted; other code, such as the value page, reads
    // subcheats[0] without checking.
    if (cheat_key_repeat(IPT_UI_DELETE_CHEAT, 8) && c.last_subcheat > 0) {
      subcheat_delete(cheat, sub >= 0 ? sub : c.last_subcheat);
      const int now_last = 3 + (c.last_subcheat + 1) * 4;
      if (selected > now_last) selected = now_last;
    }
  }
  if (ui_key_down_once(IPT_UI_WATCH_VALUE)) cheat_watch_subcheats(cheat);
  if (ui_key_down_once(IPT_UI_SAVE_CHEAT)) cheat_save(cheat);
  // Counted again, because a subcheat may just have been added or removed and the return line has
  // moved with it.
  const int count = 3 + (c.last_subcheat + 1) * 4 + 1;
  if (cheat_key_repeat(IPT_UI_DOWN, 8)) {
    selected = wrap(selected, 1, count);
    editing = 0;
  }
  if (cheat_key_repeat(IPT_UI_UP, 8)) {
    selected = wrap(selected, -1, count);
    editing = 0;
  }

  // The row is resolved again after the changes above, so the edits below reach the subcheat now
  // under the selection.
  const int now_sub = selected >= 3 && selected < count - 1 ? (selected - 3) / 4 : -1;
  const int now_field = now_sub >= 0 ? (selected - 3) % 4 : -1;
  const int by = alt_held() ? 16 : 1;
  for (int step : {-1, 1}) {
    if (!cheat_key_repeat(step < 0 ? IPT_UI_LEFT : IPT_UI_RIGHT, 5)) continue;
    if (selected == 0) {
      // The count leaves out the empty string at the end of the table, so stepping never gives an
      // empty name.
      preset_index = wrap(preset_index, step, CHEAT_PRESET_COUNT);
      set_text(&c.name, cheat_preset_names[preset_index]);
      continue;
    }
    if (now_sub < 0) continue;
    Subcheat& s = c.subcheats[now_sub];
    // A CPU number out of range gives a mask of 0, which forces the address to 0.
    const auto mask = [&] { return s.cpu >= 0 && s.cpu < cpu_count ? cpunum_address_mask(s.cpu) : 0u; };
    switch (now_field) {
      case 0:
        s.cpu = cheat_cpu_step(s.cpu, step);
        // The new CPU may have a smaller address space: with a mask of 0xFFFF, 0x12345 becomes
        // 0x2345.
        s.address &= mask();
        break;
      case 1:
        // Unsigned arithmetic and the mask make the address wrap: one below 0 is 0xFFFF under a
        // 16-bit mask. Alt steps by 256.
        s.address = (s.address + unsigned(step * (alt_held() ? 256 : 1))) & mask();
        editing = 0;
        break;
      case 2:
        if (s.flags & SUBCHEAT_CHOSEN_VALUE)
          s.maximum = uint8_t(s.maximum + step * by);
        else
          s.data = uint8_t(s.data + step * by);
        editing = 0;
        break;
      default: {
        int type = s.type;
        // Walks the numbers 0 to 999 in the chosen direction to the next listed type. A thousand
        // tries make one full round, so the loop ends even if no type is listed.
        for (int tries = 0; tries < 1000; ++tries) {
          type = wrap(type, step, 1000);
          if (cheat_type_listed(type)) break;
        }
        cheat_set_type(&s, type, cheat);
        editing = 0;
        break;
      }
    }
  }

  // Kept in a variable because it is needed again below: the press that starts or ends typing must
  // not also be read as input.
  const bool select = ui_key_down_once(IPT_UI_SELECT);
  if (select) {
    if (selected == count - 1) return end_edit(0);
    // Name, comment, key and address can be typed; CPU, value and type change only with left and
    // right.
    if (selected <= 2 || now_field == 1) {
      osd_key_read_char(1);
      editing = !editing;
    }
  }
  const bool cancel = ui_key_down_once(IPT_UI_CANCEL);
  if (editing && selected == 2) {
    // On the key row, cancel removes the activation key and stays on the page; elsewhere it goes
    // back to the list.
    if (cancel) {
      c.activation_key = -1;
      editing = 0;
    } else if (!select) {
      const ControlCode code = code_poll_any();
      // Enter is not accepted as an activation key. Polling goes on until editing ends, so a later
      // key replaces an earlier one.
      if (code != CODE_NONE && code != KEYCODE_ENTER) c.activation_key = int(code);
    }
  } else if (cancel) {
    return end_edit(0);
  }
  // The -1 closes the cheat list too, so this goes back to the top cheat menu in one step.
  if (ui_key_down_once(IPT_UI_CONFIGURE)) return end_edit(-1);
  if (editing && !select) {
    const int name_length = int(strlen(c.name ? c.name : ""));
    const int comment_length = int(strlen(c.comment ? c.comment : ""));
    if (selected == 0) {
      // Each text is passed the length of the other, as both share one limit.
      type_into(&c.name, comment_length);
    } else if (selected == 1) {
      type_into(&c.comment, name_length);
    } else if (now_field == 1) {
      Subcheat& s = c.subcheats[now_sub];
      const int digit = code_hexdigit_poll();
      const uint32_t mask = s.cpu >= 0 && s.cpu < cpu_count ? cpunum_address_mask(s.cpu) : 0;
      // Digits enter from the right and the mask drops the oldest: with 0xFFFF, typing 5 after
      // 0x1234 gives 0x2345.
      if (digit >= 0) s.address = ((s.address << 4) | unsigned(digit)) & mask;
    }
  }
  return selected + 1;
}

int cheat_help_page(HostBitmap* bitmap, int state) {
  popup(bitmap, std::string(ui_string_lookup(101)) + "\n\n", 5);
  if (ui_key_down_once(IPT_UI_SELECT)) return leave(0);
  const int left = cheat_page_leave_keys();
  // The page has no rows, so its state is just handed back to keep it open.
  return left <= 0 ? left : state;
}

int cheat_options_page(HostBitmap* bitmap, int state) {
  constexpr int kItems = 4;
  int selected = state - 1;
  if (selected < 0 || selected >= kItems) selected = 0;
  if (options_sub_page > 0) {
    const int r = search_area_page(bitmap, options_sub_state);
    // Here -1 counts as 0, so leaving the search area page in either way comes back to the
    // options.
    options_sub_state = r == -1 ? 0 : r;
    if (options_sub_state == 0) options_sub_page = 0;
    return selected + 1;
  }

  cheat_page_items = {ui_string_lookup(123), ui_string_lookup(117), ui_string_lookup(87), ui_string_lookup(5)};
  // The five speeds 0 to 4 use the consecutive texts 118 to 122.
  cheat_page_values = {"", ui_string_lookup(118 + search_speed % 5), "", ""};
  cheat_page_render(bitmap, selected, true);

  if (cheat_key_repeat(IPT_UI_DOWN, 8)) selected = wrap(selected, 1, kItems);
  if (cheat_key_repeat(IPT_UI_UP, 8)) selected = wrap(selected, -1, kItems);
  for (int step : {-1, 1}) {
    if (!cheat_key_repeat(step < 0 ? IPT_UI_LEFT : IPT_UI_RIGHT, 8) || selected != 1) continue;
    search_speed = wrap(search_speed, step, 5);
    // The search areas depend on the speed, so they are set up again for the current search CPU
    // right after a change.
    search_areas_by_speed(search_cpu);
  }
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (selected == 0) {
      options_sub_page = 1;
      options_sub_state = 1;
      screen_mark_full_redraw();
    } else if (selected == 2) {
      cheatfile_read_all();
      // Watches refer to a cheat by index, and after the reload the same index may be another
      // cheat. Without -1, switching that one off would clear a watch it does not own;
      // cheat_activate rejects negative indexes, so -1 matches none.
      for (CheatWatch& w : cheat_watches) w.owner = -1;  // their cheats are gone
    } else if (selected == 3) {
      return leave(0);
    }
  }
  const int left = cheat_page_leave_keys();
  return left <= 0 ? left : selected + 1;
}
