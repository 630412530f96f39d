// The watch list and the watch editor, pages of the cheat menu.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpuintrf.h"
#include "input.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/cheat.h"
#include "ui/uitext.h"
#include "ui/ui_draw.h"

namespace {

// One key's repeat is tracked here for all the cheat pages: its type, or -1 when none is held, the
// current repeat speed, and the calls left until it gets faster.
int repeat_type = -1;
int repeat_speed;
int repeat_countdown;

int wrap_step(int value, int step, int count) { return ((value + step) % count + count) % count; }

// The editor's typing: 0 none, 1 address, 2 label.
int typing;
// Keeps the texts alive for the reference that watch_list_items returns; the next call overwrites
// them.
std::vector<std::string> list_texts;

void end_page() {
  typing = 0;
  osd_key_read_char(1);
  screen_mark_full_redraw();
}

// Recounts from the slots, because clearing one watch does not tell whether others remain.
void update_in_use() {
  watches_in_use = 0;
  for (const CheatWatch& w : cheat_watches)
    if (w.bytes) watches_in_use = 1;
}

}  // namespace

bool cheat_shift_held() { return code_down(KEYCODE_LSHIFT) || code_down(KEYCODE_RSHIFT); }

int cheat_page_size() {
  // A row takes one and a half font heights: a height of 8 gives 12, so a screen 240 high holds 20
  // rows.
  const int line = Machine->uifontheight * 3 / 2;
  return line > 0 ? Machine->uiheight / line : 1;
}

int cheat_pan(int selected, int last) {
  if (cheat_key_repeat(IPT_UI_PAN_UP, 8)) {
    // Moves by one row less than a page, so one row of the old page stays in view: with 20 rows,
    // from 30 to 11.
    selected = selected + 1 - cheat_page_size();
    if (selected < 0) selected = 0;
  }
  if (cheat_key_repeat(IPT_UI_PAN_DOWN, 8)) {
    selected = selected + cheat_page_size() - 1;
    if (selected > last) selected = last;
  }
  return selected;
}

// Returns 0 to go back a page, -1 to close the menu and 1 to stay. Callers pass results of 0 or
// below straight on, which is why page states start at 1.
int cheat_page_leave_keys() {
  if (ui_key_down_once(IPT_UI_CANCEL)) {
    screen_mark_full_redraw();
    return 0;
  }
  if (ui_key_down_once(IPT_UI_CONFIGURE)) {
    screen_mark_full_redraw();
    return -1;
  }
  return 1;
}

// Must be called on each frame the key matters, since the calls themselves do the timing. A new
// key starts at base speed; while it stays down, the speed value halves each time the countdown
// runs out, to no less than 1.
int cheat_key_repeat(int type, int base) {
  if (codeseq_down(input_type_default_seq(uint32_t(type)))) {
    if (type == repeat_type) {
      if (--repeat_countdown < 1) {
        // The countdown is set from the speed before halving. With base 8 the value goes to 4
        // after 80 more calls, to 2 after another 80, then to 1 after 40.
        repeat_countdown = repeat_speed * 10;
        repeat_speed = repeat_speed / 2 < 1 ? 1 : repeat_speed / 2;
      }
    } else {
      repeat_type = type;
      repeat_speed = base;
      repeat_countdown = base * 10;
    }
  } else if (type == repeat_type) {
    repeat_type = -1;
  }
  return ui_key_down_repeat(type, repeat_speed);
}

const std::vector<std::string>& watch_list_items() {
  list_texts.clear();
  char text[64];
  for (int i = 0; i < WATCH_MAX; ++i) {
    const CheatWatch& w = cheat_watches[i];
    int n = snprintf(text, sizeof text, "%s %d: ", ui_string_lookup(88), i);
    if (w.bytes == 0)
      snprintf(text + n, sizeof text - size_t(n), "%s", ui_string_lookup(89));
    else
      snprintf(text + n, sizeof text - size_t(n), "%.*X", cheat_address_digits(w.cpu), unsigned(w.address));
    list_texts.push_back(text);
  }
  list_texts.push_back(ui_string_lookup(5));
  return list_texts;
}

int watch_list_page(HostBitmap* bitmap, int state) {
  // Above 0 while the editor is open, holding the editor's own state. The list's selected row then
  // says which watch is edited.
  static int edit_state;
  int selected = state - 1;
  const int last = WATCH_MAX;  // "Return to Prior Menu"
  if (selected < 0) selected = 0;
  if (selected > last) selected = last;
  if (edit_state > 0) {
    const int r = watch_edit_page(bitmap, edit_state, selected);
    if (r == -1) {
      edit_state = 0;
      return -1;
    }
    // When the editor returns 0, the list takes over again on the next frame with the same row
    // selected.
    edit_state = r;
    return selected + 1;
  }

  const std::vector<std::string>& texts = watch_list_items();
  std::vector<const char*> items;
  for (const std::string& t : texts) items.push_back(t.c_str());
  items.push_back(nullptr);
  ui_menu_render(bitmap, items.data(), nullptr, nullptr, selected, 0);

  if (ui_key_down_once(IPT_UI_DELETE_CHEAT)) {
    // With shift held every watch is removed, even from the last row. Only bytes is cleared;
    // position and label stay in the slot.
    if (cheat_shift_held()) {
      for (CheatWatch& w : cheat_watches) w.bytes = 0;
    } else if (selected < WATCH_MAX) {
      cheat_watches[selected].bytes = 0;
    }
    update_in_use();
    screen_mark_full_redraw();
  }
  if (ui_key_down_once(IPT_UI_ADD_CHEAT) && selected < WATCH_MAX && cheat_count < CHEAT_MAX) watch_to_cheat(selected);
  if (ui_key_down_once(IPT_UI_SAVE_CHEAT) && selected < WATCH_MAX) watch_save(selected);
  if (cheat_key_repeat(IPT_UI_DOWN, 8)) selected = selected == last ? 0 : selected + 1;
  if (cheat_key_repeat(IPT_UI_UP, 8)) selected = selected == 0 ? last : selected - 1;
  selected = cheat_pan(selected, last);
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (selected == last) {
      screen_mark_full_redraw();
      return 0;
    }
    edit_state = 1;
    // Typing left on from an earlier edit would otherwise send the first keys into a field.
    typing = 0;
    screen_mark_full_redraw();
  }
  const int left = cheat_page_leave_keys();
  return left <= 0 ? left : selected + 1;
}

int watch_edit_page(HostBitmap* bitmap, int state, int watch) {
  constexpr int kItems = 9;
  if (watch < 0 || watch >= WATCH_MAX) {
    end_page();
    return 0;
  }
  CheatWatch& w = cheat_watches[watch];
  int selected = state - 1;
  if (selected < 0 || selected >= kItems) selected = 0;

  static const int display_names[] = {109, 110, 111};
  static const int label_names[] = {12, 14, 21};
  static const int item_names[] = {13, 14, 102, 103, 104, 105, 106, 107, 5};
  std::string values[kItems - 1];
  char text[32];
  snprintf(text, sizeof text, "%d", w.cpu);
  values[0] = text;
  snprintf(text, sizeof text, "%.*X", cheat_address_digits(w.cpu), unsigned(w.address));
  values[1] = text;
  values[2] = std::to_string(w.bytes);
  // The remainder keeps the index inside the three names whatever type the watch holds.
  values[3] = ui_string_lookup(display_names[w.display_type % 3]);
  values[4] = ui_string_lookup(label_names[w.label_type % 3]);
  values[5] = w.label[0] ? std::string(w.label) : std::string(ui_string_lookup(12));
  values[6] = std::to_string(w.x);
  values[7] = std::to_string(w.y);
  const char* items[kItems + 1];
  const char* subitems[kItems];
  char flags[kItems] = {};
  for (int i = 0; i < kItems; ++i) {
    items[i] = ui_string_lookup(item_names[i]);
    subitems[i] = i < kItems - 1 ? values[i].c_str() : nullptr;
  }
  items[kItems] = nullptr;
  if (typing == 1) flags[1] = 1;
  if (typing == 2) flags[5] = 1;
  ui_menu_render(bitmap, items, subitems, flags, selected, 0);

  if (cheat_key_repeat(IPT_UI_DOWN, 8)) {
    // Moving to another row ends typing, so keys cannot go into a field that is no longer
    // selected.
    selected = wrap_step(selected, 1, kItems);
    typing = 0;
  }
  if (cheat_key_repeat(IPT_UI_UP, 8)) {
    selected = wrap_step(selected, -1, kItems);
    typing = 0;
  }
  // Taken before the keys, so it belongs to the CPU the watch had when the frame began. A CPU that
  // does not exist gives 0, which forces the address to 0.
  const uint32_t mask = w.cpu < cpu_count ? cpunum_address_mask(w.cpu) : 0;
  bool redraw = false;
  for (int step : {-1, 1}) {
    if (!cheat_key_repeat(step < 0 ? IPT_UI_LEFT : IPT_UI_RIGHT, 5)) continue;
    switch (selected) {
      case 0:
        w.cpu = uint16_t(cheat_cpu_step(w.cpu, step));
        // The mask is fetched again because the new CPU may have a smaller address range than the
        // old one.
        w.address = int(unsigned(w.address) & (w.cpu < cpu_count ? cpunum_address_mask(w.cpu) : 0));
        break;
      case 1:
        // Masking makes the address wrap: with a mask of FFFF hex, 0 stepped back gives FFFF.
        w.address = int((unsigned(w.address) + unsigned(step)) & mask);
        typing = 0;
        break;
      case 2:
        // Runs from 0 to 16 bytes and wraps; 0 frees the slot.
        w.bytes = uint8_t(wrap_step(w.bytes, step, 17));
        redraw = true;
        break;
      case 3: w.display_type = uint8_t(wrap_step(w.display_type, step, 3)); redraw = true; break;
      case 4: w.label_type = uint8_t(wrap_step(w.label_type, step, 3)); redraw = true; break;
      case 5: typing = 0; break;
      case 6:
        w.x = uint16_t(wrap_step(w.x, step, Machine->uiwidth > 0 ? Machine->uiwidth : 1));
        redraw = true;
        break;
      case 7:
        w.y = uint16_t(wrap_step(w.y, step, Machine->uiheight > 0 ? Machine->uiheight : 1));
        redraw = true;
        break;
      default: break;
    }
  }
  if (ui_key_down_once(IPT_UI_SELECT)) {
    if (selected == kItems - 1) {
      end_page();
      update_in_use();
      return 0;
    }
    if (selected == 1 || selected == 5) {
      osd_key_read_char(1);
      const int field = selected == 1 ? 1 : 2;
      // Select on the field already being typed in turns typing off again.
      typing = typing == field ? 0 : field;
    }
  }
  if (ui_key_down_once(IPT_UI_SAVE_CHEAT)) watch_save(watch);
  if (ui_key_down_once(IPT_UI_ADD_CHEAT)) watch_to_cheat(watch);
  if (ui_key_down_once(IPT_UI_DELETE_CHEAT)) {
    w.bytes = 0;
    redraw = true;
  }
  if (ui_key_down_once(IPT_UI_CANCEL)) {
    end_page();
    update_in_use();
    return 0;
  }
  if (ui_key_down_once(IPT_UI_CONFIGURE)) {
    end_page();
    update_in_use();
    return -1;
  }
  if (typing == 1) {
    const int digit = code_hexdigit_poll();
    // Each digit enters from the right and the mask drops the oldest: with FFFF hex, typing 5
    // after 1234 gives 2345.
    if (digit >= 0) w.address = int(((unsigned(w.address) << 4) | unsigned(digit)) & mask);
  } else if (typing == 2) {
    const size_t length = strlen(w.label);
    const int c = osd_key_read_char(0);
    // 8 is backspace. Other input is taken only if it is printable ASCII and the length is below
    // WATCH_LABEL_MAX, so the terminator goes no further than that index.
    if (c == 8 && length > 0) {
      w.label[length - 1] = '\0';
      redraw = true;
    } else if (c >= 0x20 && c <= 0x7e && length < WATCH_LABEL_MAX) {
      w.label[length] = char(c);
      w.label[length + 1] = '\0';
      redraw = true;
    }
  }
  // The byte count may have become 0 or left 0 on this frame, and drawing depends on the result.
  update_in_use();
  if (redraw) screen_mark_full_redraw();
  return selected + 1;
}
