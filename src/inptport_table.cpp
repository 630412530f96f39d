// The default input table: each input type's name and default sequence.
#include <initializer_list>

#include "inptport.h"

namespace {

// NOT and OR are operators stored inside a sequence beside the key codes: NOT negates the code
// right after it, OR separates alternatives, and codes that simply follow each other must hold
// together.
constexpr ControlCode NOT = CODE_NOT;
constexpr ControlCode OR = CODE_OR;

// Builds a fixed-size sequence from a short list, at compile time. Each slot after the given codes
// is set to CODE_NONE, so seq({}) gives a sequence of nothing but CODE_NONE: the row exists but
// has no default input.
constexpr ControlSequence seq(std::initializer_list<ControlCode> codes) {
  ControlSequence s{};
  int i = 0;
  // The bound check keeps the write inside the array: codes past SEQ_MAX are dropped without any
  // error, so a longer default would lose its tail.
  for (ControlCode c : codes)
    if (i < SEQ_MAX) s.code[i++] = c;
  // Starts where the copy stopped. The slots are filled explicitly so that the unused tail holds
  // CODE_NONE whatever number that code has.
  for (; i < SEQ_MAX; i++) s.code[i] = CODE_NONE;
  return s;
}

// Joystick j (1-4): direction or button 1-6.
constexpr ControlCode j_left(int j) { return joycode(j - 1, JOYCODE_LEFT); }
constexpr ControlCode j_right(int j) { return joycode(j - 1, JOYCODE_RIGHT); }
constexpr ControlCode j_up(int j) { return joycode(j - 1, JOYCODE_UP); }
constexpr ControlCode j_down(int j) { return joycode(j - 1, JOYCODE_DOWN); }
// Both numbers count from 1 here, while joycode takes a joystick counted from 0. j_button(2, 3)
// becomes joycode(1, JOYCODE_BUTTON1 + 2), which relies on the button codes being consecutive.
constexpr ControlCode j_button(int j, int b) { return joycode(j - 1, JOYCODE_BUTTON1 + b - 1); }

// Player bits to be ORed into a type code. Rows for player 1 carry none, because IPF_PLAYER1 is 0.
constexpr uint32_t P2 = IPF_PLAYER2, P3 = IPF_PLAYER3, P4 = IPF_PLAYER4;

// Has the same three fields as DefaultInputEntry; build_table copies them across one by one.
struct Row {
  uint32_t type;
  const char* name;
  ControlSequence seq;
};

// The rows written out by hand, 110 in all. The array takes its size from the list, but
// DEFAULT_INPUT_ROWS does not, so adding or removing a row here means changing that constant too.
// Rows sharing a main key are told apart by a modifier: F11 with left shift shows the profiler,
// and F11 with neither left shift nor left control shows the FPS. Keys may also recur in unrelated
// rows, as D does for Delete Cheat, P1 Left/Down and P2 Left. Pedals are listed here because their
// second row is an auto release key, not an increase direction.
constexpr Row fixed_rows[] = {
    {IPT_UI_CONFIGURE, "Config Menu", seq({KEYCODE_TAB})},
    {IPT_UI_ON_SCREEN_DISPLAY, "On Screen Display", seq({KEYCODE_TILDE})},
    {IPT_UI_PAUSE, "Pause", seq({KEYCODE_P})},
    {IPT_UI_RESET_MACHINE, "Reset Game", seq({KEYCODE_F3})},
    {IPT_UI_SHOW_GFX, "Show Gfx", seq({KEYCODE_F4})},
    {IPT_UI_FRAMESKIP_DEC, "Frameskip Dec", seq({KEYCODE_F8})},
    {IPT_UI_FRAMESKIP_INC, "Frameskip Inc", seq({KEYCODE_F9})},
    {IPT_UI_THROTTLE, "Throttle", seq({KEYCODE_F10})},
    {IPT_UI_SHOW_FPS, "Show FPS", seq({KEYCODE_F11, NOT, KEYCODE_LCONTROL, NOT, KEYCODE_LSHIFT})},
    {IPT_UI_SHOW_PROFILER, "Show Profiler", seq({KEYCODE_F11, KEYCODE_LSHIFT})},
    {IPT_UI_SNAPSHOT, "Save Snapshot", seq({KEYCODE_F12})},
    {IPT_UI_TOGGLE_CHEAT, "Toggle Cheat", seq({KEYCODE_F6})},
    {IPT_UI_UP, "UI Up", seq({KEYCODE_UP, OR, j_up(1)})},
    {IPT_UI_DOWN, "UI Down", seq({KEYCODE_DOWN, OR, j_down(1)})},
    {IPT_UI_LEFT, "UI Left", seq({KEYCODE_LEFT, OR, j_left(1)})},
    {IPT_UI_RIGHT, "UI Right", seq({KEYCODE_RIGHT, OR, j_right(1)})},
    {IPT_UI_SELECT, "UI Select", seq({KEYCODE_ENTER, OR, j_button(1, 1)})},
    {IPT_UI_CANCEL, "UI Cancel", seq({KEYCODE_ESC})},
    {IPT_UI_PAN_UP, "Pan Up", seq({KEYCODE_PGUP, NOT, KEYCODE_LSHIFT})},
    {IPT_UI_PAN_DOWN, "Pan Down", seq({KEYCODE_PGDN, NOT, KEYCODE_LSHIFT})},
    {IPT_UI_PAN_LEFT, "Pan Left", seq({KEYCODE_PGUP, KEYCODE_LSHIFT})},
    {IPT_UI_PAN_RIGHT, "Pan Right", seq({KEYCODE_PGDN, KEYCODE_LSHIFT})},
    {IPT_UI_TOGGLE_DEBUG, "Toggle Debugger", seq({KEYCODE_F5})},
    {IPT_UI_SAVE_STATE, "Save State", seq({KEYCODE_F7, KEYCODE_LSHIFT})},
    {IPT_UI_LOAD_STATE, "Load State", seq({KEYCODE_F7, NOT, KEYCODE_LSHIFT})},
    {IPT_UI_ADD_CHEAT, "Add Cheat", seq({KEYCODE_A})},
    {IPT_UI_DELETE_CHEAT, "Delete Cheat", seq({KEYCODE_D})},
    {IPT_UI_SAVE_CHEAT, "Save Cheat", seq({KEYCODE_S})},
    {IPT_UI_WATCH_VALUE, "Watch Value", seq({KEYCODE_W})},

    {IPT_START1, "1 Player Start", seq({KEYCODE_1})},
    {IPT_START2, "2 Players Start", seq({KEYCODE_2})},
    {IPT_START3, "3 Players Start", seq({KEYCODE_3})},
    {IPT_START4, "4 Players Start", seq({KEYCODE_4})},
    {IPT_COIN1, "Coin 1", seq({KEYCODE_5})},
    {IPT_COIN2, "Coin 2", seq({KEYCODE_6})},
    {IPT_COIN3, "Coin 3", seq({KEYCODE_7})},
    {IPT_COIN4, "Coin 4", seq({KEYCODE_8})},
    {IPT_SERVICE1, "Service 1", seq({KEYCODE_9})},
    {IPT_SERVICE2, "Service 2", seq({KEYCODE_0})},
    {IPT_SERVICE3, "Service 3", seq({KEYCODE_MINUS})},
    {IPT_SERVICE4, "Service 4", seq({KEYCODE_EQUALS})},
    {IPT_TILT, "Tilt", seq({KEYCODE_T})},

    {IPT_JOYSTICK_UP, "P1 Up", seq({KEYCODE_UP, OR, j_up(1)})},
    {IPT_JOYSTICK_DOWN, "P1 Down", seq({KEYCODE_DOWN, OR, j_down(1)})},
    {IPT_JOYSTICK_LEFT, "P1 Left", seq({KEYCODE_LEFT, OR, j_left(1)})},
    {IPT_JOYSTICK_RIGHT, "P1 Right", seq({KEYCODE_RIGHT, OR, j_right(1)})},
    {IPT_BUTTON1, "P1 Button 1", seq({KEYCODE_LCONTROL, OR, j_button(1, 1)})},
    {IPT_BUTTON2, "P1 Button 2", seq({KEYCODE_LALT, OR, j_button(1, 2)})},
    {IPT_BUTTON3, "P1 Button 3", seq({KEYCODE_SPACE, OR, j_button(1, 3)})},
    {IPT_BUTTON4, "P1 Button 4", seq({KEYCODE_LSHIFT, OR, j_button(1, 4)})},
    {IPT_BUTTON5, "P1 Button 5", seq({KEYCODE_Z, OR, j_button(1, 5)})},
    {IPT_BUTTON6, "P1 Button 6", seq({KEYCODE_X, OR, j_button(1, 6)})},
    {IPT_BUTTON7, "P1 Button 7", seq({KEYCODE_C})},
    {IPT_BUTTON8, "P1 Button 8", seq({KEYCODE_V})},
    {IPT_BUTTON9, "P1 Button 9", seq({KEYCODE_B})},
    {IPT_BUTTON10, "P1 Button 10", seq({KEYCODE_N})},
    {IPT_JOYSTICKRIGHT_UP, "P1 Right/Up", seq({KEYCODE_I, OR, j_button(1, 2)})},
    {IPT_JOYSTICKRIGHT_DOWN, "P1 Right/Down", seq({KEYCODE_K, OR, j_button(1, 3)})},
    {IPT_JOYSTICKRIGHT_LEFT, "P1 Right/Left", seq({KEYCODE_J, OR, j_button(1, 1)})},
    {IPT_JOYSTICKRIGHT_RIGHT, "P1 Right/Right", seq({KEYCODE_L, OR, j_button(1, 4)})},
    {IPT_JOYSTICKLEFT_UP, "P1 Left/Up", seq({KEYCODE_E, OR, j_up(1)})},
    {IPT_JOYSTICKLEFT_DOWN, "P1 Left/Down", seq({KEYCODE_D, OR, j_down(1)})},
    {IPT_JOYSTICKLEFT_LEFT, "P1 Left/Left", seq({KEYCODE_S, OR, j_left(1)})},
    {IPT_JOYSTICKLEFT_RIGHT, "P1 Left/Right", seq({KEYCODE_F, OR, j_right(1)})},

    {IPT_JOYSTICK_UP | P2, "P2 Up", seq({KEYCODE_R, OR, j_up(2)})},
    {IPT_JOYSTICK_DOWN | P2, "P2 Down", seq({KEYCODE_F, OR, j_down(2)})},
    {IPT_JOYSTICK_LEFT | P2, "P2 Left", seq({KEYCODE_D, OR, j_left(2)})},
    {IPT_JOYSTICK_RIGHT | P2, "P2 Right", seq({KEYCODE_G, OR, j_right(2)})},
    {IPT_BUTTON1 | P2, "P2 Button 1", seq({KEYCODE_A, OR, j_button(2, 1)})},
    {IPT_BUTTON2 | P2, "P2 Button 2", seq({KEYCODE_S, OR, j_button(2, 2)})},
    {IPT_BUTTON3 | P2, "P2 Button 3", seq({KEYCODE_Q, OR, j_button(2, 3)})},
    {IPT_BUTTON4 | P2, "P2 Button 4", seq({KEYCODE_W, OR, j_button(2, 4)})},
    {IPT_BUTTON5 | P2, "P2 Button 5", seq({j_button(2, 5)})},
    {IPT_BUTTON6 | P2, "P2 Button 6", seq({j_button(2, 6)})},
    {IPT_BUTTON7 | P2, "P2 Button 7", seq({})},
    {IPT_BUTTON8 | P2, "P2 Button 8", seq({})},
    {IPT_BUTTON9 | P2, "P2 Button 9", seq({})},
    {IPT_BUTTON10 | P2, "P2 Button 10", seq({})},
    {IPT_JOYSTICKRIGHT_UP | P2, "P2 Right/Up", seq({})},
    {IPT_JOYSTICKRIGHT_DOWN | P2, "P2 Right/Down", seq({})},
    {IPT_JOYSTICKRIGHT_LEFT | P2, "P2 Right/Left", seq({})},
    {IPT_JOYSTICKRIGHT_RIGHT | P2, "P2 Right/Right", seq({})},
    {IPT_JOYSTICKLEFT_UP | P2, "P2 Left/Up", seq({})},
    {IPT_JOYSTICKLEFT_DOWN | P2, "P2 Left/Down", seq({})},
    {IPT_JOYSTICKLEFT_LEFT | P2, "P2 Left/Left", seq({})},
    {IPT_JOYSTICKLEFT_RIGHT | P2, "P2 Left/Right", seq({})},

    {IPT_JOYSTICK_UP | P3, "P3 Up", seq({KEYCODE_I, OR, j_up(3)})},
    {IPT_JOYSTICK_DOWN | P3, "P3 Down", seq({KEYCODE_K, OR, j_down(3)})},
    {IPT_JOYSTICK_LEFT | P3, "P3 Left", seq({KEYCODE_J, OR, j_left(3)})},
    {IPT_JOYSTICK_RIGHT | P3, "P3 Right", seq({KEYCODE_L, OR, j_right(3)})},
    {IPT_BUTTON1 | P3, "P3 Button 1", seq({KEYCODE_RCONTROL, OR, j_button(3, 1)})},
    {IPT_BUTTON2 | P3, "P3 Button 2", seq({KEYCODE_RSHIFT, OR, j_button(3, 2)})},
    {IPT_BUTTON3 | P3, "P3 Button 3", seq({KEYCODE_ENTER, OR, j_button(3, 3)})},
    {IPT_BUTTON4 | P3, "P3 Button 4", seq({j_button(3, 4)})},

    {IPT_JOYSTICK_UP | P4, "P4 Up", seq({j_up(4)})},
    {IPT_JOYSTICK_DOWN | P4, "P4 Down", seq({j_down(4)})},
    {IPT_JOYSTICK_LEFT | P4, "P4 Left", seq({j_left(4)})},
    {IPT_JOYSTICK_RIGHT | P4, "P4 Right", seq({j_right(4)})},
    {IPT_BUTTON1 | P4, "P4 Button 1", seq({j_button(4, 1)})},
    {IPT_BUTTON2 | P4, "P4 Button 2", seq({j_button(4, 2)})},
    {IPT_BUTTON3 | P4, "P4 Button 3", seq({j_button(4, 3)})},
    {IPT_BUTTON4 | P4, "P4 Button 4", seq({j_button(4, 4)})},

    {IPT_PEDAL, "Pedal 1", seq({KEYCODE_LCONTROL, OR, j_button(1, 1)})},
    {IPT_PEDAL + IPT_EXTENSION, "P1 Auto Release <Y/N>", seq({KEYCODE_Y})},
    {IPT_PEDAL | P2, "Pedal 2", seq({KEYCODE_A, OR, j_button(2, 1)})},
    {(IPT_PEDAL + IPT_EXTENSION) | P2, "P2 Auto Release <Y/N>", seq({KEYCODE_Y})},
    {IPT_PEDAL | P3, "Pedal 3", seq({KEYCODE_RCONTROL, OR, j_button(3, 1)})},
    {(IPT_PEDAL + IPT_EXTENSION) | P3, "P3 Auto Release <Y/N>", seq({KEYCODE_Y})},
    {IPT_PEDAL | P4, "Pedal 4", seq({j_button(4, 1)})},
    {(IPT_PEDAL + IPT_EXTENSION) | P4, "P4 Auto Release <Y/N>", seq({KEYCODE_Y})},
};

// The analog pairs: per kind and player, the decrease row and the increase row.
struct AnalogKind {
  // Type code without player bits; build_table adds those, and adds IPT_EXTENSION for the increase
  // row.
  uint32_t type;
  // Selects up and down instead of left and right, for both the keyboard keys and the stick
  // directions.
  bool vertical;
  // Indexed by player from 0. The decrease and increase rows of a pair share the same name, so the
  // name alone does not tell them apart.
  const char* names[4];
};
// Each kind yields eight rows, a pair for each of four players, so the eight kinds add 64 rows to
// the table.
constexpr AnalogKind analog_kinds[] = {
    {IPT_PADDLE, false, {"Paddle", "Paddle 2", "Paddle 3", "Paddle 4"}},
    {IPT_PADDLE_V, true, {"Paddle V", "Paddle V 2", "Paddle V 3", "Paddle V 4"}},
    {IPT_DIAL, false, {"Dial", "Dial 2", "Dial 3", "Dial 4"}},
    {IPT_DIAL_V, true, {"Dial V", "Dial V 2", "Dial V 3", "Dial V 4"}},
    {IPT_TRACKBALL_X, false, {"Track X", "Track X 2", "Track X 3", "Track X 4"}},
    {IPT_TRACKBALL_Y, true, {"Track Y", "Track Y 2", "Track Y 3", "Track Y 4"}},
    {IPT_AD_STICK_X, false, {"AD Stick X", "AD Stick X 2", "AD Stick X 3", "AD Stick X 4"}},
    {IPT_AD_STICK_Y, true, {"AD Stick Y", "AD Stick Y 2", "AD Stick Y 3", "AD Stick Y 4"}},
};

// Makes the default sequence for one direction of an analog control. The player counts from 0 and
// must stay below 4, the size of the key tables. For example, vertical, increase and player 1 give
// key F and stick 2 down, hence F OR j_down(2).
constexpr ControlSequence analog_seq(bool vertical, bool increase, int player) {
  // The first column is decrease, the second increase. The keys match the same player's digital
  // joystick rows above, so moving one set means moving the other to keep them alike. The fourth
  // player has no keys.
  constexpr ControlCode horizontal_keys[4][2] = {
      {KEYCODE_LEFT, KEYCODE_RIGHT}, {KEYCODE_D, KEYCODE_G}, {KEYCODE_J, KEYCODE_L}, {CODE_NONE, CODE_NONE}};
  constexpr ControlCode vertical_keys[4][2] = {
      {KEYCODE_UP, KEYCODE_DOWN}, {KEYCODE_R, KEYCODE_F}, {KEYCODE_I, KEYCODE_K}, {CODE_NONE, CODE_NONE}};
  // The stick helpers count joysticks from 1, so player 0 uses joystick 1.
  const int j = player + 1;
  const ControlCode key = (vertical ? vertical_keys : horizontal_keys)[player][increase ? 1 : 0];
  // Decrease is up or left and increase is down or right, the same order as the key table columns.
  const ControlCode stick =
      vertical ? (increase ? j_down(j) : j_up(j)) : (increase ? j_right(j) : j_left(j));
  // Without a key the stick stands alone; otherwise the fourth player's sequence would open with
  // CODE_NONE followed by OR.
  return key == CODE_NONE ? seq({stick}) : seq({key, OR, stick});
}

// Fills the table in a fixed order: the hand-written rows at 0 to 109, the analog pairs at 110 to
// 173, then the two closing rows at 174 and 175. It runs at compile time, where writing past the
// end of the array is an error, so too many rows cannot build.
constexpr std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS> build_table() {
  std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS> t{};
  int n = 0;
  for (const Row& r : fixed_rows) t[n++] = DefaultInputEntry{r.type, r.name, r.seq};
  for (const AnalogKind& k : analog_kinds) {
    for (int p = 0; p < 4; p++) {
      // Moves the player number into the IPF_PLAYER_MASK bits: p = 2 gives 0x20000, which is
      // IPF_PLAYER3.
      const uint32_t player = static_cast<uint32_t>(p) << 16;
      // The decrease row comes directly before its increase row, and both carry the same player
      // bits.
      t[n++] = DefaultInputEntry{k.type | player, k.names[p], analog_seq(k.vertical, false, p)};
      t[n++] = DefaultInputEntry{(k.type + IPT_EXTENSION) | player, k.names[p], analog_seq(k.vertical, true, p)};
    }
  }
  t[n++] = DefaultInputEntry{IPT_UNKNOWN, "UNKNOWN", seq({})};
  // The end marker has a null name, so a loop over the table must test the type before it uses the
  // name.
  t[n++] = DefaultInputEntry{IPT_END, nullptr, seq({})};
  return t;
}

// Keeps the defaults unchanged in constant storage, as the source for the writable copy and for
// the accessor.
constexpr std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS> builtin_table = build_table();
// Catches a table with too few rows: the unfilled tail would keep type 0, IPT_OTHER, and the last
// entry would not be IPT_END.
static_assert(builtin_table[DEFAULT_INPUT_ROWS - 1].type == IPT_END, "default input table size");
static_assert(builtin_table[DEFAULT_INPUT_ROWS - 2].type == IPT_UNKNOWN, "default input table size");

}  // namespace

// constinit makes the copy part of static initialization, so the table is already filled when
// constructors of other global objects run. Later edits to it do not reach builtin_table.
constinit std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS> default_input_table = builtin_table;

// Returns a reference to the constant table, not a copy; it stays valid for the whole run and can
// be used to compare or restore sequences that were changed in default_input_table.
const std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS>& default_input_table_builtin() { return builtin_table; }
