// The settings pages behind the setup menu.
#include "ui/ui_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common.h"
#include "input.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/ui_draw.h"
#include "ui/ui_info.h"
#include "ui/ui_textbuf.h"
#include "ui/uitext.h"

namespace {

constexpr UiStringId STR_RETURN_TO_MAIN = 4;
constexpr UiStringId STR_ON = 7;
constexpr UiStringId STR_OFF = 8;
constexpr UiStringId STR_NA = 9;
constexpr UiStringId STR_INVALID = 11;
constexpr UiStringId STR_KEY_SPEED = 61;
constexpr UiStringId STR_REVERSE = 62;
constexpr UiStringId STR_SENSITIVITY = 63;
constexpr UiStringId STR_TICKETS = 64;
constexpr UiStringId STR_COIN = 65;
constexpr UiStringId STR_LOCKED = 66;

// Bits that are combined into the arrow argument of ui_menu_render.
constexpr int kLeftArrow = 1;
constexpr int kRightArrow = 2;

const char* str(UiStringId id) { return ui_string_lookup(id); }

uint32_t type_code(uint32_t type) { return type & IPT_TYPE_MASK; }
// Entries meant only for cheating show while the "cheat" option is on.
bool visible(uint32_t type) { return run_options.cheat != 0 || (type & IPF_CHEAT) == 0; }

// The item list of a page: texts, sub-items and inversion flags, the return
// item last and a null after it.
template <int N>
struct ItemList {
  // Two slots beyond N: one for the return item and one for the closing null.
  const char* items[N + 2];
  const char* subs[N + 2];
  char flags[N + 2];
  int count = 0;

  void clear() { count = 0; }
  // The caller has to test this before add, which does no bounds check of its own.
  bool full() const { return count >= N; }
  // Stores the pointers, not the characters, so the texts must stay valid until the menu is drawn.
  // That is why the pages format into static arrays.
  void add(const char* item, const char* sub, bool inverted = false) {
    items[count] = item;
    subs[count] = sub;
    flags[count] = inverted ? 1 : 0;
    count++;
  }
  // Closes the list with the return item; the number of lines.
  int finish() {
    // The count is not raised, so it remains the number of real entries. With 3 entries the return
    // item goes to index 3, the null to index 4, and 4 is returned; the return item is therefore
    // at total - 1.
    items[count] = str(STR_RETURN_TO_MAIN);
    subs[count] = nullptr;
    flags[count] = 0;
    items[count + 1] = nullptr;
    return count + 1;
  }
};

// "UI Down" / "UI Up" with wrap-around; true when the selection moved.
bool list_move(int* selected, int total) {
  bool moved = false;
  if (ui_key_down_repeat(IPT_UI_DOWN, 8)) {
    *selected = (*selected + 1) % total;
    moved = true;
  }
  if (ui_key_down_repeat(IPT_UI_UP, 8)) {
    *selected = (*selected + total - 1) % total;
    moved = true;
  }
  return moved;
}

// Leaving a list: "UI Select" on the return item or "UI Cancel" back (0),
// "Config Menu" closes (-1); else the next state.
int list_result(int selected, int total, bool select_pressed) {
  // Both keys are read before either is acted on, and going back wins over closing when both are
  // down.
  const bool cancel = ui_key_down_once(IPT_UI_CANCEL) != 0;
  const bool close = ui_key_down_once(IPT_UI_CONFIGURE) != 0;
  if ((select_pressed && selected == total - 1) || cancel) {
    screen_mark_full_redraw();
    return 0;
  }
  if (close) {
    screen_mark_full_redraw();
    return -1;
  }
  return selected + 1;
}

// The pages rebuild their lists on every call, so an index kept from the last frame may no longer
// exist; it then falls back to the first line.
int clamp_selection(int selected, int total) { return selected < 0 || selected >= total ? 0 : selected; }

// ---- DIP switches

bool shown_setting(const InputPort* p) {
  return type_code(p->type) == IPT_DIPSWITCH_SETTING && visible(p->type) && (p->type & IPF_UNUSED) == 0;
}

// The setting whose value is the switch's, or null.
InputPort* matching_setting(InputPort* sw) {
  // Relies on the table order: a switch entry is followed directly by its settings, and the first
  // entry of another type ends the scan. Hidden settings are compared too, so the current value
  // can be named even if it cannot be chosen.
  for (InputPort* p = sw + 1; type_code(p->type) == IPT_DIPSWITCH_SETTING; p++)
    if (p->default_value == sw->default_value) return p;
  return nullptr;
}

// The shown setting after (step 1) or before (step -1) the given one among
// the switch's settings, passing over hidden ones; null when none.
InputPort* shown_neighbour(InputPort* from, int step) {
  // Walking backwards ends at the switch's own entry, which is not a setting, so the search does
  // not run into the previous switch.
  for (InputPort* p = from + step; type_code(p->type) == IPT_DIPSWITCH_SETTING; p += step)
    if (shown_setting(p)) return p;
  return nullptr;
}

// Starting from the switch entry itself makes the first step land on its first setting.
InputPort* first_shown_setting(InputPort* sw) { return shown_neighbour(sw, 1); }

ItemList<UI_MAX_DIP_SWITCHES> dip_list;
// Same index as the lines of dip_list; maps a selected line back to its port entry.
InputPort* dip_switches[UI_MAX_DIP_SWITCHES];

// ---- inputs

struct InputItem {
  // Points at the live sequence in the port or default table, so a recording changes it in place.
  ControlSequence* seq;
};

ItemList<UI_MAX_INPUTS> input_list;
InputItem input_items[UI_MAX_INPUTS];
char input_texts[UI_MAX_INPUTS][UI_SEQ_TEXT_SIZE];
// The sequence each text was made from: a text is made again only when its
// line shows another sequence (naming the codes is the costly part).
ControlSequence text_sources[UI_MAX_INPUTS];
// Needed besides text_sources, whose zeroed start value says nothing about whether a text was ever
// made.
bool text_made[UI_MAX_INPUTS];
int replace_recording = 1;  // 0: the next recording adds an alternative

const char* sequence_text(int line, const ControlSequence* seq) {
  if (!text_made[line] || std::memcmp(&text_sources[line], seq, sizeof *seq) != 0) {
    codeseq_text(seq, input_texts[line], sizeof input_texts[line]);
    text_sources[line] = *seq;
    text_made[line] = true;
  }
  return input_texts[line];
}

void list_general_inputs() {
  input_list.clear();
  for (DefaultInputEntry& row : default_input_table) {
    if (row.type == IPT_END) break;
    if (input_list.full()) break;
    if (row.name == nullptr || type_code(row.type) == IPT_UNKNOWN || (row.type & IPF_UNUSED) != 0 ||
        !visible(row.type))
      continue;
    const int i = input_list.count;
    input_items[i] = {&row.seq};
    input_list.add(row.name, sequence_text(i, &row.seq));
  }
}

void list_game_inputs() {
  input_list.clear();
  // The list stays empty here, and input_page then goes straight back.
  if (Machine->input_ports == nullptr) return;
  for (InputPort* p = Machine->input_ports; p->type != IPT_END; p++) {
    if (input_list.full()) break;
    const char* name = inport_display_name(p);
    if (name == nullptr || p->seq.code[0] == CODE_NONE || type_code(p->type) == IPT_UNKNOWN) continue;
    const int i = input_list.count;
    input_items[i] = {&p->seq};
    // The text shows the sequence in effect, while the item points at the port's own one, which a
    // recording overwrites. The line is inverted when the port no longer uses its default.
    input_list.add(name, sequence_text(i, inport_effective_seq(p)), p->seq.code[0] != CODE_DEFAULT);
  }
}

// One frame of an input page over the list just built.  general: a
// cancelled or empty recording leaves no keys (else the type's default).
int input_page(HostBitmap* bitmap, int state, bool general) {
  if (input_list.count == 0) return 0;
  const int total = input_list.finish();
  const bool recording = ((state - 1) & UI_RECORDING) != 0;
  int selected = clamp_selection((state - 1) & ~UI_RECORDING, total);
  // The return item has no entry in input_items, so it must never be recorded into.
  if (recording && selected == total - 1) selected = 0;

  if (recording) {
    // Blanks the old keys only in this frame's list; the cached text is untouched.
    input_list.subs[selected] = "    ";
    ui_menu_render(bitmap, input_list.items, input_list.subs, input_list.flags, selected,
                   kLeftArrow | kRightArrow);
    ControlSequence* seq = input_items[selected].seq;
    const int r = codeseq_record_poll(seq, replace_recording);
    // Still recording: the same state is returned so that the next frame polls again.
    if (r == -1) return (selected | UI_RECORDING) + 1;
    if (r == 1 || seq->code[0] == CODE_NONE) {
      codeseq_set1(seq, general ? CODE_NONE : CODE_DEFAULT);
      replace_recording = 1;
    } else {
      // Selecting the same line again now adds an alternative to the sequence. Moving the
      // selection, leaving the page or a cancelled recording switches back to replacing.
      replace_recording = 0;
    }
    screen_mark_full_redraw();
    return selected + 1;
  }

  ui_menu_render(bitmap, input_list.items, input_list.subs, input_list.flags, selected, 0);
  if (list_move(&selected, total)) replace_recording = 1;
  const bool select = ui_key_down_once(IPT_UI_SELECT) != 0;
  if (select && selected != total - 1) {
    // Has to run before the first poll, which comes on the next frame through the recording
    // branch.
    codeseq_record_begin();
    screen_mark_full_redraw();
    return (selected | UI_RECORDING) + 1;
  }
  const int r = list_result(selected, total, select);
  if (r <= 0) replace_recording = 1;
  return r;
}

// ---- analog controls

constexpr int kAnalogLines = 3;  // speed, reverse, sensitivity
ItemList<UI_MAX_ANALOG_INPUTS * kAnalogLines> analog_list;
InputPort* analog_inputs[UI_MAX_ANALOG_INPUTS];
char analog_texts[UI_MAX_ANALOG_INPUTS * kAnalogLines][UI_ANALOG_TEXT_SIZE];
char analog_values[UI_MAX_ANALOG_INPUTS * kAnalogLines][UI_ANALOG_TEXT_SIZE];

// A range test, so it depends on the analog types being numbered contiguously from IPT_PADDLE to
// IPT_PEDAL.
bool analog_type(uint32_t type) { return type_code(type) >= IPT_PADDLE && type_code(type) <= IPT_PEDAL; }

// Speed and sensitivity are packed in the type word of the entry after the analog input: bits 16
// to 23 and 8 to 15. A word of 0x0A6400 means speed 10 and sensitivity 100.
int speed_of(const InputPort* ext) { return static_cast<int>((ext->type >> 16) & 0xff); }
int sensitivity_of(const InputPort* ext) { return static_cast<int>((ext->type >> 8) & 0xff); }
// Replaces one byte of the word and keeps the others. The value is masked to 8 bits, so callers
// clamp it first; 256 would be stored as 0.
void set_field(InputPort* ext, int shift, int value) {
  ext->type = (ext->type & ~(0xffu << shift)) | (static_cast<uint32_t>(value & 0xff) << shift);
}

// ---- calibration

bool calibrating;
// Kept between frames because osd_calib_next is asked once per step, while the prompt is drawn on
// each frame of waiting.
char calib_prompt[UI_CALIB_TEXT_SIZE];

}  // namespace

void ui_settings_reset() {
  // Forces each line's text to be made again at its next showing, even if its sequence is
  // unchanged.
  for (bool& made : text_made) made = false;
  replace_recording = 1;
}

int ui_dip_switch_page(HostBitmap* bitmap, int state) {
  dip_list.clear();
  if (Machine->input_ports != nullptr) {
    for (InputPort* p = Machine->input_ports; p->type != IPT_END && !dip_list.full(); p++) {
      if (type_code(p->type) != IPT_DIPSWITCH_NAME || inport_display_name(p) == nullptr ||
          (p->type & IPF_UNUSED) != 0 || !visible(p->type))
        continue;
      const InputPort* match = matching_setting(p);
      // Written before add raises the count, so the switch and its line get the same index.
      dip_switches[dip_list.count] = p;
      dip_list.add(inport_display_name(p), match != nullptr ? inport_display_name(match) : str(STR_INVALID));
    }
  }
  if (dip_list.count == 0) return 0;
  const int total = dip_list.finish();
  int selected = clamp_selection(state - 1, total);

  int arrows = 0;
  if (selected < total - 1) {
    InputPort* sw = dip_switches[selected];
    InputPort* match = matching_setting(sw);
    if (match == nullptr) {
      // The current value matches no setting, so both directions are offered; either key then
      // picks the first shown setting.
      arrows = kLeftArrow | kRightArrow;
    } else {
      if (shown_neighbour(match, -1) != nullptr) arrows |= kLeftArrow;
      if (shown_neighbour(match, 1) != nullptr) arrows |= kRightArrow;
    }
  }
  ui_menu_render(bitmap, dip_list.items, dip_list.subs, nullptr, selected, arrows);

  list_move(&selected, total);
  // Tested again because list_move may have changed the line; left and right act on the new one.
  if (selected < total - 1) {
    InputPort* sw = dip_switches[selected];
    for (int step : {1, -1}) {
      if (!ui_key_down_repeat(step > 0 ? IPT_UI_RIGHT : IPT_UI_LEFT, 8)) continue;
      InputPort* match = matching_setting(sw);
      InputPort* to = match == nullptr ? first_shown_setting(sw) : shown_neighbour(match, step);
      // The choice is written into the switch entry itself, limited to the bits of its mask. At
      // either end of the settings there is no neighbour and the value stays, without wrapping
      // round.
      if (to != nullptr) sw->default_value = to->default_value & sw->mask;
      screen_mark_full_redraw();
    }
  }
  return list_result(selected, total, ui_key_down_once(IPT_UI_SELECT) != 0);
}

int ui_general_input_page(HostBitmap* bitmap, int state) {
  // The list must be rebuilt before input_page, which works on the input_list shared with the game
  // input page.
  list_general_inputs();
  return input_page(bitmap, state, true);
}

int ui_game_input_page(HostBitmap* bitmap, int state) {
  list_game_inputs();
  return input_page(bitmap, state, false);
}

int ui_analog_page(HostBitmap* bitmap, int state) {
  analog_list.clear();
  int inputs = 0;
  if (Machine->input_ports != nullptr) {
    for (InputPort* p = Machine->input_ports; p->type != IPT_END && inputs < UI_MAX_ANALOG_INPUTS; p++) {
      if (!analog_type(p->type) || !visible(p->type)) continue;
      // The entry after an analog input holds its speed and sensitivity.
      const InputPort* ext = p + 1;
      const char* name = inport_display_name(p);
      if (name == nullptr) name = "";
      const int line = analog_list.count;
      const UiStringId texts[kAnalogLines] = {STR_KEY_SPEED, STR_REVERSE, STR_SENSITIVITY};
      for (int k = 0; k < kAnalogLines; k++)
        std::snprintf(analog_texts[line + k], UI_ANALOG_TEXT_SIZE, "%s %s", name, str(texts[k]));
      std::snprintf(analog_values[line], UI_ANALOG_TEXT_SIZE, "%d", speed_of(ext));
      std::snprintf(analog_values[line + 1], UI_ANALOG_TEXT_SIZE, "%s",
                    str((p->type & IPF_REVERSE) ? STR_ON : STR_OFF));
      std::snprintf(analog_values[line + 2], UI_ANALOG_TEXT_SIZE, "%3d%%", sensitivity_of(ext));
      for (int k = 0; k < kAnalogLines; k++) analog_list.add(analog_texts[line + k], analog_values[line + k]);
      analog_inputs[inputs++] = p;
    }
  }
  if (analog_list.count == 0) return 0;
  const int total = analog_list.finish();
  int selected = clamp_selection(state - 1, total);
  ui_menu_render(bitmap, analog_list.items, analog_list.subs, nullptr, selected,
                 selected < total - 1 ? kLeftArrow | kRightArrow : 0);

  list_move(&selected, total);
  if (selected < total - 1) {
    InputPort* p = analog_inputs[selected / kAnalogLines];
    InputPort* ext = p + 1;
    const int kind = selected % kAnalogLines;
    for (int step : {-1, 1}) {
      if (!ui_key_down_repeat(step < 0 ? IPT_UI_LEFT : IPT_UI_RIGHT, 8)) continue;
      // The limits keep the value within its byte and away from 0; without them, stepping up from
      // 255 would wrap to 0.
      if (kind == 0) set_field(ext, 16, std::clamp(speed_of(ext) + step, 1, 255));
      // A toggle, so left and right do the same.
      if (kind == 1) p->type ^= IPF_REVERSE;
      if (kind == 2) set_field(ext, 8, std::clamp(sensitivity_of(ext) + step, 1, 255));
    }
  }
  return list_result(selected, total, ui_key_down_once(IPT_UI_SELECT) != 0);
}

int ui_calibration_page(HostBitmap* bitmap, int state) {
  int w = state - 1;
  // Begins the calibration once, on the page's first frame; later frames find the flag set and
  // carry on with the current step.
  if (!calibrating) {
    osd_calib_begin();
    calibrating = true;
    calib_prompt[0] = '\0';
  }
  // The recording bit here means that a prompt is up and waits for a key. Without it, the next
  // prompt is fetched.
  if (w & UI_RECORDING) {
    if (ui_key_down_once(IPT_UI_CANCEL)) {
      calibrating = false;
      w = -1;
    } else if (ui_key_down_once(IPT_UI_SELECT)) {
      osd_calib_step();
      // Drops the waiting bit, so the next frame fetches the following prompt; this frame still
      // draws the old one.
      w &= 0xff;
    }
    ui_popup_text(bitmap, calib_prompt);
  } else {
    const char* t = osd_calib_next();
    screen_mark_full_redraw();
    // No further prompt means the steps are done: the calibration is ended and the page goes back.
    if (t == nullptr) {
      calibrating = false;
      osd_calib_end();
      w = -1;
    } else {
      std::snprintf(calib_prompt, sizeof calib_prompt, "%s", t);
      ui_popup_text(bitmap, calib_prompt);
      w |= UI_RECORDING;
    }
  }
  // Internally -1 is back and -2 is close; adding one on return turns them into 0 and -1. Read
  // last, this key overrides a cancel in the same frame.
  if (ui_key_down_once(IPT_UI_CONFIGURE)) w = -2;
  if (w == -1 || w == -2) screen_mark_full_redraw();
  return w + 1;
}

const char* ui_bookkeeping_text() {
  // Static because the pointer is returned; each call overwrites the previous text.
  static char text[UI_BOOKKEEPING_SIZE];
  UiTextBuffer t(text, sizeof text);
  if (ticket_dispenser_count != 0) t.add("%s: %u\n\n", str(STR_TICKETS), ticket_dispenser_count);
  for (int n = 0; n < COIN_COUNTERS; n++) {
    // Counters are lettered from A, so n = 2 is shown as C. A count of zero prints the "not
    // available" string instead of a number.
    t.add("%s %c: ", str(STR_COIN), 'A' + n);
    if (coin_count[n] == 0)
      t.text(str(STR_NA));
    else
      t.add("%u", coin_count[n]);
    if (coin_lockout[n] != 0) t.add(" %s", str(STR_LOCKED));
    t.text("\n");
  }
  ui_append_return_line(t);
  return text;
}

int ui_bookkeeping_page(HostBitmap* bitmap, int state) {
  // The text is rebuilt on every frame, so counts that change while the page is open show at once.
  ui_popup_text(bitmap, ui_bookkeeping_text());
  return ui_text_page_keys(state);
}
