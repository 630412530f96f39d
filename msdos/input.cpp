/*
 * Reads the keyboard, the joysticks and one mouse through a replaceable table of Allegro calls and
 * offers them as the input operations of host.h. input_init comes first: it installs the devices
 * and builds the joystick list. Key codes are the host's own numbers, translated here to Allegro
 * indices, while joystick codes are unpacked into bit fields. input_poll refreshes the filtered
 * key state that key_code_pressed can answer from, and polls the joystick data that
 * joy_code_pressed and analog_joy_read use. Calibration runs as begin, then next and step in turn,
 * then end.
 */
#include "msdos/input.h"

#include <allegro.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "driver.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "platform/x_display.h"

// ---- the real library

namespace {

// Written from the keyboard callback and read elsewhere, hence atomic; relaxed order is enough
// because no other data is passed along with the number.
std::atomic<unsigned> pause_press_count;

// The X11 keyboard reports PAUSE as a press and a release; each press counts.
void pause_hook(int scancode) {
  // Allegro sets the high bit of the scancode on a release, so a release does not equal KEY_PAUSE
  // and is not counted.
  if (scancode == KEY_PAUSE) pause_press_count.fetch_add(1, std::memory_order_relaxed);
}

int lib_install_keyboard() {
  const int r = install_keyboard();
  // The hook is set only after a successful install, which Allegro reports as 0.
  if (r == 0) keyboard_lowlevel_callback = pause_hook;
  return r;
}
void lib_remove_keyboard() {
  // Cleared first, so that no callback reaches pause_hook while the keyboard is being removed.
  keyboard_lowlevel_callback = nullptr;
  x_guarded_call([](void*) { remove_keyboard(); }, nullptr);
}
unsigned lib_pause_presses() { return pause_press_count.load(std::memory_order_relaxed); }
int lib_keypressed() { return keypressed(); }
int lib_ureadkey() { return ureadkey(nullptr); }
void lib_clear_keybuf() { clear_keybuf(); }
int lib_install_joystick(int type) { return install_joystick(type); }
void lib_remove_joystick() { remove_joystick(); }
int lib_poll_joystick() { return poll_joystick(); }
int lib_load_joystick_data() { return load_joystick_data(nullptr); }
int lib_save_joystick_data() { return save_joystick_data(nullptr); }
int lib_joystick_type() { return joystick_driver != nullptr ? joystick_driver->id : 0; }
const char* lib_joystick_name() { return joystick_driver != nullptr ? joystick_driver->name : ""; }
const char* lib_joystick_desc() { return joystick_driver != nullptr ? joystick_driver->desc : ""; }
const char* lib_calibrate_joystick_name(int n) { return calibrate_joystick_name(n); }
int lib_calibrate_joystick(int n) { return calibrate_joystick(n); }
int lib_install_mouse() { return install_mouse(); }
void lib_get_mouse_mickeys(int* x, int* y) {
  *x = *y = 0;
  int xy[2] = {0, 0};
  // The lambda captures nothing, so both results travel through the void pointer as xy[0] and
  // xy[1]. They are copied out only when the guarded call returns non-zero; otherwise the outputs
  // keep the 0 set above.
  if (x_guarded_call([](void* v) { get_mouse_mickeys(&static_cast<int*>(v)[0], &static_cast<int*>(v)[1]); }, xy)) {
    *x = xy[0];
    *y = xy[1];
  }
}

}  // namespace

// Filled by position, so the order must follow the fields of InputLibrary. key, joy,
// &num_joysticks and &mouse_b point at Allegro's live variables, so reading through them gives the
// current value without a call.
const InputLibrary allegro_input_library = {
    lib_install_keyboard, lib_remove_keyboard, key, lib_pause_presses, lib_keypressed, lib_ureadkey,
    lib_clear_keybuf, lib_install_joystick, lib_remove_joystick, lib_poll_joystick, lib_load_joystick_data,
    lib_save_joystick_data, lib_joystick_type, lib_joystick_name, lib_joystick_desc,
    lib_calibrate_joystick_name, lib_calibrate_joystick, joy, &num_joysticks, lib_install_mouse, &mouse_b,
    lib_get_mouse_mickeys,
};

namespace {

const InputLibrary* lib = &allegro_input_library;

// ---- key numbers

// Host key code -> the installed library's key, by name.
constexpr std::array<int, HOST_KEY_COUNT> build_key_translation() {
  // Codes start as -1, for no library key, and code 0 keeps that value. Letters fill 1-26, digits
  // 27-36, keypad digits 37-46 and function keys 47-58.
  std::array<int, HOST_KEY_COUNT> t{};
  for (int& v : t) v = -1;
  for (int i = 0; i < 26; i++) t[1 + i] = KEY_A + i;
  for (int i = 0; i < 10; i++) t[27 + i] = KEY_0 + i;
  for (int i = 0; i < 10; i++) t[37 + i] = KEY_0_PAD + i;
  for (int i = 0; i < 12; i++) t[47 + i] = KEY_F1 + i;
  const int tail[] = {KEY_ESC,       KEY_TILDE,      KEY_MINUS,     KEY_EQUALS,    KEY_BACKSPACE, KEY_TAB,
                      KEY_OPENBRACE, KEY_CLOSEBRACE, KEY_ENTER,     KEY_COLON,     KEY_QUOTE,     KEY_BACKSLASH,
                      KEY_BACKSLASH2, KEY_COMMA,     KEY_STOP,      KEY_SLASH,     KEY_SPACE,     KEY_INSERT,
                      KEY_DEL,       KEY_HOME,       KEY_END,       KEY_PGUP,      KEY_PGDN,      KEY_LEFT,
                      KEY_RIGHT,     KEY_UP,         KEY_DOWN,      KEY_SLASH_PAD, KEY_ASTERISK,  KEY_MINUS_PAD,
                      KEY_PLUS_PAD,  KEY_DEL_PAD,    KEY_ENTER_PAD, KEY_PRTSCR,    KEY_PAUSE,     KEY_ABNT_C1,
                      KEY_YEN,       KEY_KANA,       KEY_CONVERT,   KEY_NOCONVERT, KEY_AT,        KEY_CIRCUMFLEX,
                      KEY_COLON2,    KEY_KANJI,      KEY_LSHIFT,    KEY_RSHIFT,    KEY_LCONTROL,  KEY_RCONTROL,
                      KEY_ALT,       KEY_ALTGR,      KEY_LWIN,      KEY_RWIN,      KEY_MENU,      KEY_SCRLOCK,
                      KEY_NUMLOCK,   KEY_CAPSLOCK};
  // The 56 tail keys take codes 59 to 114 in the order listed, so moving one renumbers others.
  // KEY_PAUSE, at tail index 34, becomes 59 + 34 = 93. An index beyond the array would stop the
  // build, as the table is computed at compile time.
  int n = 59;
  for (int k : tail) t[n++] = k;
  return t;
}
constexpr std::array<int, HOST_KEY_COUNT> key_translation = build_key_translation();
static_assert(key_translation[HOST_KEY_PAUSE] == KEY_PAUSE, "host key numbering");
static_assert(key_translation[103] == KEY_LSHIFT && key_translation[114] == KEY_CAPSLOCK, "host key numbering");

// ---- the lists

constexpr const char* key_names[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0 PAD", "1 PAD", "2 PAD", "3 PAD",
    "4 PAD", "5 PAD", "6 PAD", "7 PAD", "8 PAD", "9 PAD", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12", "ESC", "~", "-", "=", "BKSPACE", "TAB", "[", "]", "ENTER", ";", ":", "\\", "<", ",",
    ".", "/", "SPACE", "INS", "DEL", "HOME", "END", "PGUP", "PGDN", "LEFT", "RIGHT", "UP", "DOWN", "/ PAD",
    "* PAD", "- PAD", "+ PAD", ". PAD", "ENTER PAD", "PRTSCR", "PAUSE",
    // host codes 103 on
    "LSHIFT", "RSHIFT", "LCTRL", "RCTRL", "ALT", "ALTGR", "LWIN", "RWIN", "MENU", "SCRLOCK", "NUMLOCK",
    "CAPSLOCK"};
constexpr int kKeyListSize = sizeof key_names / sizeof key_names[0];
static_assert(kKeyListSize == 105, "keyboard list size");

constexpr std::array<OsCodeInfo, kKeyListSize + 1> build_key_list() {
  std::array<OsCodeInfo, kKeyListSize + 1> list{};
  for (int i = 0; i < kKeyListSize; i++) {
    // Names 0-92 map to codes 1-93 and the last twelve jump to 103-114: i = 93, LSHIFT, gives 103.
    // Codes 94-102 translate to library keys but have no list entry.
    const int host = i < 93 ? i + 1 : 103 + (i - 93);
    int32_t standard;
    // Standard codes follow the host order in three runs, which relies on the KEYCODE_ values
    // having the same order. LWIN, RWIN and MENU (109-111) have none; NUMLOCK, 113, becomes
    // KEYCODE_SCRLOCK + 1.
    if (host <= 93)
      standard = host - 1;
    else if (host <= 108)
      standard = static_cast<int32_t>(KEYCODE_LSHIFT) + (host - 103);
    else if (host <= 111)
      standard = static_cast<int32_t>(CODE_NO_STANDARD);
    else
      standard = static_cast<int32_t>(KEYCODE_SCRLOCK) + (host - 112);
    list[i] = OsCodeInfo{key_names[i], host, standard};
  }
  // The null name marks the end for readers that get only a pointer to the list.
  list[kKeyListSize] = OsCodeInfo{nullptr, 0, 0};
  return list;
}
constexpr std::array<OsCodeInfo, kKeyListSize + 1> key_list = build_key_list();

constexpr int mouse_codes[6] = {HOST_MOUSE1_B1, HOST_MOUSE1_B2, HOST_MOUSE1_B3,
                                HOST_MOUSE2_B1, HOST_MOUSE2_B2, HOST_MOUSE2_B3};

// Capped at MAX_JOYSTICKS, so that indices below the result stay inside the library's joy array; a
// null count pointer means no joysticks.
int joystick_count() {
  const int n = lib->num_joysticks != nullptr ? *lib->num_joysticks : 0;
  return n < MAX_JOYSTICKS ? n : MAX_JOYSTICKS;
}

// The entries' names point into joy_names, so a list fetched earlier changes when input_init
// builds it again.
OsCodeInfo joy_list[HOST_JOY_LIST_SIZE];
char joy_names[HOST_JOY_LIST_SIZE][HOST_JOY_NAME_SIZE];

// The standard code of a joystick host code (joysticks 1-4: stick 1 axes 1
// and 2, buttons 1-6).
int32_t joy_standard_code(int code) {
  // A code holds the joystick number in bits 0-2, the stick in 3-7, the axis or button in 8-13 and
  // the direction in 14-15. Numbers count from 1; stick 0 marks a button.
  const int k = code & 7;
  const int stick = (code >> 3) & 31;
  const int index = (code >> 8) & 63;
  const int dir = (code >> 14) & 3;
  if (k < 1 || k > 4) return static_cast<int32_t>(CODE_NO_STANDARD);
  // A joystick's standard codes form one run, four directions and then the buttons. Axis 2 with
  // direction 2 gives base + 2 + 1 = base + 3; button 1 gives base + 3 + 1 = base + 4.
  const int32_t base = static_cast<int32_t>(joycode(k - 1, 0));
  if (stick == 1 && (index == 1 || index == 2) && (dir == 1 || dir == 2))
    return base + (index == 1 ? 0 : 2) + (dir == 1 ? 0 : 1);
  if (stick == 0 && dir == 0 && index >= 1 && index <= 6) return base + 3 + index;
  return static_cast<int32_t>(CODE_NO_STANDARD);
}

const char* text_or_empty(const char* s) { return s != nullptr ? s : ""; }

void build_joy_list() {
  int n = 0;
  // Stores the entry first and returns its name buffer, which the caller then fills; snprintf cuts
  // names that do not fit.
  auto add = [&n](int code, int32_t standard) -> char* {
    joy_list[n] = OsCodeInfo{joy_names[n], code, standard};
    return joy_names[n++];
  };
  for (int i = 0; i < 6; i++)
    std::snprintf(add(mouse_codes[i], static_cast<int32_t>(CODE_NO_STANDARD)), HOST_JOY_NAME_SIZE, "MOUSE%d B%d",
                  i / 3 + 1, i % 3 + 1);

  // The last slot is kept for the null entry that ends the list, so surplus axes and buttons are
  // dropped instead of written past the end.
  const int last = HOST_JOY_LIST_SIZE - 1;
  const int joysticks = joystick_count();
  // The joystick number has only three bits in a code, hence the limit of 7.
  for (int k = 1; k <= joysticks && k <= 7; k++) {
    const JOYSTICK_INFO& j = lib->joy[k - 1];
    for (int s = 1; s <= j.num_sticks && s <= MAX_JOYSTICK_STICKS; s++) {
      const JOYSTICK_STICK_INFO& stick = j.stick[s - 1];
      for (int a = 1; a <= stick.num_axis && a <= MAX_JOYSTICK_AXIS; a++) {
        for (int dir = 1; dir <= 2 && n < last; dir++) {
          const int code = host_joy_axis_code(k, s, a, dir);
          std::snprintf(add(code, joy_standard_code(code)), HOST_JOY_NAME_SIZE, "J%d %s %s %c", k,
                        text_or_empty(stick.name), text_or_empty(stick.axis[a - 1].name), dir == 1 ? '-' : '+');
        }
      }
    }
    for (int b = 1; b <= j.num_buttons && b <= MAX_JOYSTICK_BUTTONS && n < last; b++) {
      const int code = host_joy_button_code(k, b);
      std::snprintf(add(code, joy_standard_code(code)), HOST_JOY_NAME_SIZE, "J%d %s", k,
                    text_or_empty(j.button[b - 1].name));
    }
  }
  joy_list[n] = OsCodeInfo{nullptr, 0, 0};
}

// ---- keyboard state

int steady[HOST_KEY_COUNT];
// The readings of the last input_poll, against which the next one looks for changes.
int previous_live[HOST_KEY_COUNT];
// The PAUSE state already reported; when steady differs from it in truth value, there is a new
// press.
int pause_reported;
// How many more queries still answer 1 for the current PAUSE press.
int pause_countdown;

void read_live(int (&live)[HOST_KEY_COUNT]) {
  for (int h = 0; h < HOST_KEY_COUNT; h++) {
    const int k = key_translation[h];
    live[h] = k >= 0 && lib->key[k] ? 1 : 0;
  }
  // PAUSE is kept as the parity of its press count, so its entry flips at each press and replaces
  // what the loop read.
  live[HOST_KEY_PAUSE] = static_cast<int>(lib->pause_presses() & 1);
}

// ---- mouse state

bool first_mouse;
bool second_mouse;
bool mouse_phase;
int carry_x, carry_y;

int calib_joystick;

// ---- the operations

int input_init() {
  lib->install_keyboard();
  std::memset(steady, 0, sizeof steady);
  std::memset(previous_live, 0, sizeof previous_live);
  pause_reported = static_cast<int>(lib->pause_presses() & 1);
  pause_countdown = 0;

  int type = host_settings.joystick;
  if (type != 0) {
    bool install = false;
    // Allegro installs the saved driver along with its calibration data, so a separate install is
    // needed only when loading fails or the loaded type differs from the setting.
    if (lib->load_joystick_data() != 0) {
      errorlog_printf("No calibration data found\n");
      install = true;
    } else if (lib->joystick_type() != type) {
      errorlog_printf("Calibration data is from different joystick\n");
      lib->remove_joystick();
      install = true;
    }
    if (install && lib->install_joystick(type) != 0) {
      std::printf("Joystick not found.\n");
      type = 0;
    }
    // After a failed install the setting becomes 0, which also switches off polling, analog reads
    // and the need for calibration.
    host_settings.joystick = type;
  }
  if (type == 0)
    errorlog_printf("Joystick not found\n");
  else
    errorlog_printf("Installed %s %s\n", text_or_empty(lib->joystick_name()), text_or_empty(lib->joystick_desc()));

  // Must follow the joystick install, which supplies the counts and names. It runs without a
  // joystick too, since the mouse buttons are listed in any case.
  build_joy_list();

  first_mouse = false;
  second_mouse = false;  // no driver serves a second mouse here
  mouse_phase = false;
  carry_x = carry_y = 0;
  if (host_settings.mouse) {
    first_mouse = lib->install_mouse() != -1;
    if (!first_mouse && !second_mouse) host_settings.mouse = 0;
  }
  return 0;
}

void input_close() { lib->remove_keyboard(); }

const OsCodeInfo* key_list_get() { return key_list.data(); }
const OsCodeInfo* joy_list_get() { return joy_list; }

int key_code_pressed(int code) {
  if (code < 0 || code >= HOST_KEY_COUNT) return 0;
  // Without a screen bitmap each query reads the keys itself and so does not depend on input_poll;
  // the reading overwrites the filtered state.
  if (Machine->scrbitmap == nullptr) read_live(steady);
  if (code == HOST_KEY_PAUSE) {
    // A press flips the parity just once, so it is stretched: the query that notices it returns 1
    // and so do the next ten, 11 in all. The stretch is counted in queries, not in time. The last
    // of them takes over the parity as it then stands.
    if (pause_countdown > 0) {
      if (--pause_countdown == 0) pause_reported = steady[HOST_KEY_PAUSE];
      return 1;
    }
    // Compared as truth values, because steady can hold -1 as well as 1.
    if ((steady[HOST_KEY_PAUSE] != 0) != (pause_reported != 0)) {
      pause_countdown = 10;
      return 1;
    }
    return 0;
  }
  // With steadykey the filtered state answers, where -1 also means down; otherwise the library's
  // live state does.
  if (host_settings.steadykey) return steady[code];
  const int k = key_translation[code];
  return k >= 0 && lib->key[k] ? 1 : 0;
}

int joy_code_pressed(int code) {
  if (code < 0) return 0;
  // Mouse codes are compared whole, before the code is split into joystick fields.
  for (int i = 0; i < 6; i++) {
    if (code != mouse_codes[i]) continue;
    if (i >= 3) return 0;  // the second mouse has no buttons down: there is none
    // Bit 0 of the button mask is button 1, so i serves directly as the shift.
    return lib->mouse_b != nullptr ? (*lib->mouse_b >> i) & 1 : 0;
  }
  const int k = code & 7;
  const int stick = (code >> 3) & 31;
  const int index = (code >> 8) & 63;
  const int dir = (code >> 14) & 3;
  if (k == 0 || k > joystick_count()) return 0;
  const JOYSTICK_INFO& j = lib->joy[k - 1];
  if (stick != 0) {
    // The code comes from the caller, so its numbers are checked against both the joystick's own
    // counts and the array sizes.
    if (stick > j.num_sticks || stick > MAX_JOYSTICK_STICKS) return 0;
    const JOYSTICK_STICK_INFO& s = j.stick[stick - 1];
    if (index < 1 || index > s.num_axis || index > MAX_JOYSTICK_AXIS) return 0;
    if (dir == 1) return s.axis[index - 1].d1;
    if (dir == 2) return s.axis[index - 1].d2;
    return 0;
  }
  if (index >= 1 && index <= j.num_buttons && index <= MAX_JOYSTICK_BUTTONS) return j.button[index - 1].b;
  return 0;
}

int key_read_char(int flush) {
  if (flush) lib->clear_keybuf();
  // Allegro's ureadkey waits for a key, so keypressed is asked first; 0 stands for no key.
  return lib->keypressed() ? lib->ureadkey() : 0;
}

void trackball_read(int player, int* dx, int* dy) {
  *dx = *dy = 0;
  // Returns before the phase flips, so queries for other players do not disturb the split between
  // two reads.
  if (player != 0 || !host_settings.mouse || !first_mouse) return;
  // Motion is handed out over two reads: the first fetches it and gives half, the second gives the
  // rest without asking the library. A motion of 7 gives 3 and then 4, and -7 gives -3 and then
  // -4, so rounding loses nothing.
  if (!mouse_phase) {
    int mx = 0, my = 0;
    lib->get_mouse_mickeys(&mx, &my);
    carry_x = mx;
    carry_y = my;
    *dx = carry_x / 2;
    *dy = carry_y / 2;
    carry_x -= *dx;
    carry_y -= *dy;
  } else {
    *dx = carry_x;
    *dy = carry_y;
    carry_x = carry_y = 0;
  }
  mouse_phase = !mouse_phase;
}

void analog_joy_read(int player, int* x, int* y) {
  *x = *y = 0;
  // player counts from 0, unlike the joystick number in a code. Only the first two axes of the
  // first stick are used, and absent ones read 0.
  if (host_settings.joystick == 0 || player < 0 || player >= joystick_count()) return;
  const JOYSTICK_INFO& j = lib->joy[player];
  if (j.num_sticks < 1) return;
  const JOYSTICK_STICK_INFO& s = j.stick[0];
  if (s.num_axis >= 1) *x = s.axis[0].pos;
  if (s.num_axis >= 2) *y = s.axis[1].pos;
}

void input_poll() {
  int live[HOST_KEY_COUNT];
  read_live(live);
  bool changed = false;
  for (int h = 0; h < HOST_KEY_COUNT; h++) {
    if (live[h] == previous_live[h]) continue;
    changed = true;
    // A key that went down and up again before steady took it over gets -1, so a short tap still
    // shows until the next unchanged poll.
    if (!live[h] && !steady[h]) steady[h] = -1;
  }
  // steady takes over the keys only when a whole poll equals the one before, so one changing key
  // delays them all. A key pressed alone shows as down from its second poll, and after release it
  // stays down until the poll after.
  if (!changed) std::memcpy(steady, live, sizeof steady);
  std::memcpy(previous_live, live, sizeof previous_live);
  if (host_settings.joystick != 0) lib->poll_joystick();
}

// ---- hot-rod control panels

ControlCode key_by_name(const char* name) {
  // The null check skips the end entry of key_list; a name that is not found gives CODE_NONE.
  for (const OsCodeInfo& k : key_list)
    if (k.name != nullptr && std::strcmp(k.name, name) == 0) return static_cast<ControlCode>(k.standard_code);
  return CODE_NONE;
}

struct PanelKey {
  const char* input;
  const char* key;  // null: no code
};

// The input names must match the defaults table exactly. Inputs not named here keep their
// sequence, apart from the arrow change in hotrod_defaults.
constexpr PanelKey hotrod_keys[] = {
    {"UI Select", "LCTRL"},     {"1 Player Start", "1"},    {"2 Players Start", "2"},
    {"Coin 1", "3"},            {"Coin 2", "4"},            {"P1 Right/Up", "R"},
    {"P1 Right/Down", "F"},     {"P1 Right/Left", "D"},     {"P1 Right/Right", "G"},
    {"P1 Left/Up", "8 PAD"},    {"P1 Left/Down", "2 PAD"},  {"P1 Left/Left", "4 PAD"},
    {"P1 Left/Right", "6 PAD"}, {"P1 Button 1", "LCTRL"},   {"P1 Button 2", "ALT"},
    {"P1 Button 3", "SPACE"},   {"P1 Button 4", "LSHIFT"},  {"P1 Button 5", "Z"},
    {"P1 Button 6", "X"},       {"P2 Button 1", "A"},       {"P2 Button 2", "S"},
    {"P2 Button 3", "Q"},       {"P2 Button 4", "W"},       {"P2 Button 5", "E"},
    {"P2 Button 6", "["},
};

// Laid over hotrod_keys, so a row here wins: P1 Button 5 is first set to Z and then cleared.
constexpr PanelKey hotrodse_neogeo_keys[] = {
    {"P1 Button 1", "C"},     {"P1 Button 2", "LSHIFT"}, {"P1 Button 3", "Z"},       {"P1 Button 4", "X"},
    {"P1 Button 5", nullptr}, {"P1 Button 6", nullptr},  {"P1 Button 7", nullptr},   {"P1 Button 8", nullptr},
    {"P2 Button 1", "]"},     {"P2 Button 2", "W"},      {"P2 Button 3", "E"},       {"P2 Button 4", "["},
    {"P2 Button 5", nullptr}, {"P2 Button 6", nullptr},  {"P2 Button 7", nullptr},   {"P2 Button 8", nullptr},
};

template <size_t N>
void apply_panel(DefaultInputEntry* entry, const PanelKey (&panel)[N]) {
  if (entry->name == nullptr) return;
  for (const PanelKey& p : panel) {
    if (std::strcmp(entry->name, p.input) != 0) continue;
    if (p.key == nullptr)
      codeseq_clear(&entry->seq);
    else
      codeseq_set1(&entry->seq, key_by_name(p.key));
  }
}

bool is_neogeo_game() {
  const GameRecord* game = Machine->gamedrv;
  if (game == nullptr || game->parent == nullptr) return false;
  // Looks two levels up, so a game directly under the BIOS record and a clone of such a game both
  // count.
  if (game->parent == &neogeo_bios_record) return true;
  return game->parent->parent == &neogeo_bios_record;
}

void hotrod_defaults(DefaultInputEntry* entries) {
  if (host_settings.hotrod == 0 || entries == nullptr) return;
  const bool neogeo_se = host_settings.hotrod == 2 && is_neogeo_game();
  // Stops at the IPT_END row or after DEFAULT_INPUT_ROWS, whichever comes first, and changes the
  // caller's table in place.
  for (int i = 0; i < DEFAULT_INPUT_ROWS && entries[i].type != IPT_END; i++) {
    DefaultInputEntry* e = &entries[i];
    for (ControlCode& c : e->seq.code) {
      // Arrow keys move to the keypad in every row, not only for the panel's inputs, matching the
      // keypad keys that hotrod_keys gives the left stick.
      if (c == KEYCODE_UP) c = KEYCODE_8_PAD;
      else if (c == KEYCODE_DOWN) c = KEYCODE_2_PAD;
      else if (c == KEYCODE_LEFT) c = KEYCODE_4_PAD;
      else if (c == KEYCODE_RIGHT) c = KEYCODE_6_PAD;
    }
    apply_panel(e, hotrod_keys);
    if (neogeo_se) apply_panel(e, hotrodse_neogeo_keys);
  }
}

// ---- calibration

int calib_needed() { return host_settings.joystick != 0; }

int calib_begin() {
  // The driver is removed and installed afresh, and the walk restarts at the first joystick; the
  // result is the library's, 0 on success.
  lib->remove_joystick();
  calib_joystick = 0;
  return lib->install_joystick(host_settings.joystick);
}

const char* calib_next() {
  // The index stays on a joystick while Allegro keeps its JOYFLAG_CALIBRATE set, so one joystick
  // can take several steps; null means none is left to calibrate.
  for (; calib_joystick < joystick_count(); calib_joystick++)
    if (lib->joy[calib_joystick].flags & JOYFLAG_CALIBRATE) return lib->calibrate_joystick_name(calib_joystick);
  return nullptr;
}

void calib_step() {
  // Works on the joystick where calib_next stopped; the bound makes a call after the last one do
  // nothing.
  if (calib_joystick < joystick_count()) lib->calibrate_joystick(calib_joystick);
}

// Saves to Allegro's current config file, from which input_init loads the calibration again.
void calib_end() { lib->save_joystick_data(); }

}  // namespace

// Filled by position in the field order of HostInputOps. Several entries share a signature, so
// swapping two of them would still compile.
extern const HostInputOps host_input_ops = {
    input_init,      input_close,      key_list_get,   joy_list_get, key_code_pressed, joy_code_pressed,
    key_read_char,   trackball_read,   analog_joy_read, input_poll,  hotrod_defaults,  calib_needed,
    calib_begin,     calib_next,       calib_step,     calib_end,
};

// Only redirects later calls: installed devices and the key and mouse state stay as they are until
// input_init runs again. The table is not copied, so it must outlive its use.
const InputLibrary* input_library_override(const InputLibrary* library) {
  const InputLibrary* previous = lib;
  lib = library != nullptr ? library : &allegro_input_library;
  return previous;
}

int host_key_library_index(int host_code) {
  if (host_code < 0 || host_code >= HOST_KEY_COUNT) return -1;
  // Code 0 is in range but also gives -1, as no library key belongs to it.
  return key_translation[host_code];
}
