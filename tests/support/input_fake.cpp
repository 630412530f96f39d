/*
 * Imitates the library's keyboard, joystick and mouse calls with free functions that read and
 * write one heap-allocated State. Making a fake puts a new State in front of the one in use and
 * installs its function table and the host input operations as overrides; destroying it puts the
 * earlier ones back. Tests script devices through the class, and the host's input layer sees the
 * result through the table. The table functions use the current State without a check, so they may
 * run only while a fake lives.
 */
#include "support/input_fake.h"

#include <allegro.h>

#include <cstring>
#include <deque>

#include "msdos/host.h"
#include "msdos/input.h"
#include "osdepend.h"

namespace vorn_test {

namespace {

struct State {
  // The table hands out this array itself, so a key set by a test is seen at the next read without
  // any call.
  volatile char keys[KEY_MAX] = {};
  unsigned pause_presses = 0;
  std::deque<int> chars;
  JOYSTICK_INFO joy[MAX_JOYSTICKS] = {};
  int num_joysticks = 0;
  // Copied to num_joysticks by install_joystick or load_joystick_data, so a joystick added later
  // stays unseen until one of them runs again.
  int joy_count_defined = 0;  // joysticks that appear once installed
  bool calibration_present = false;
  int calibration_type = 0;
  bool fail_joystick = false;
  int installed_type = 0;
  bool fail_mouse = false;
  volatile int mouse_b = 0;
  int mickey_x = 0, mickey_y = 0;
  FakeInputCalls calls;
  // Answering the start-up screens from the host's input poll (real host).
  bool answer = false;
  bool answering = false;
  // 0 while no answer key is held.
  int answer_key = 0;
  InputLibrary library{};
  // What was in use before this fake (fakes nest).
  State* outer = nullptr;
  const InputLibrary* previous_library = nullptr;
  const HostInputOps* previous_ops = nullptr;
};
State* state;

int install_keyboard() {
  state->calls.keyboard_installs++;
  state->answering = state->answer;  // each run's host start
  return 0;
}

// Runs as the run loop's enter hook. It releases the O or K still held, so that the key does not
// reach the run loop as input; without a fake, or once answering is over, it changes nothing.
void end_answer() {
  if (state == nullptr || !state->answering) return;
  state->answering = false;
  if (state->answer_key != 0) state->keys[state->answer_key] = 0;
  state->answer_key = 0;
}
void remove_keyboard() { state->calls.keyboard_removes++; }
// Read by the host's input poll once a frame: while answering, the next
// frame types O or K in turn.
unsigned pause_presses() {
  if (state->answering) {
    // The previous key goes up before the next goes down, so one answer key is held at a time: O
    // on the first poll, K on the second, O on the third.
    if (state->answer_key != 0) state->keys[state->answer_key] = 0;
    state->answer_key = state->answer_key == KEY_O ? KEY_K : KEY_O;
    state->keys[state->answer_key] = 1;
  }
  return state->pause_presses;
}
int keypressed() { return state->chars.empty() ? 0 : 1; }
int ureadkey() {
  if (state->chars.empty()) return 0;
  const int c = state->chars.front();
  state->chars.pop_front();
  return c;
}
void clear_keybuf() {
  state->calls.buffer_clears++;
  state->chars.clear();
}
int install_joystick(int type) {
  state->calls.joystick_installs.push_back(type);
  // A failing install is still recorded in the calls, but the type and the joystick count keep
  // their earlier values.
  if (state->fail_joystick) return -1;
  state->installed_type = type;
  state->num_joysticks = state->joy_count_defined;
  return 0;
}
void remove_joystick() {
  state->calls.joystick_removes++;
  state->installed_type = 0;
  state->num_joysticks = 0;
}
int poll_joystick() {
  state->calls.joystick_polls++;
  return 0;
}
int load_joystick_data() {
  // Without calibration data nothing changes. With it, this works like an install of the stored
  // type, though joystick_installs gets no entry.
  if (!state->calibration_present) return -1;
  state->installed_type = state->calibration_type;
  state->num_joysticks = state->joy_count_defined;
  return 0;
}
int save_joystick_data() {
  state->calls.joystick_saves++;
  return 0;
}
int joystick_type() { return state->installed_type; }
const char* joystick_name() { return "Fake"; }
const char* joystick_desc() { return "Scripted joystick"; }
const char* calibrate_joystick_name(int) { return "Centre the joystick"; }
int calibrate_joystick(int n) {
  state->calls.calibrations.push_back(n);
  // One step completes a calibration, so a caller that loops while the flag is set ends after one
  // call.
  state->joy[n].flags &= ~JOYFLAG_CALIBRATE;
  return 0;
}
int install_mouse() {
  state->calls.mouse_installs++;
  // A successful install returns the number of mouse buttons, here 3; -1 means failure.
  return state->fail_mouse ? -1 : 3;
}
void get_mouse_mickeys(int* x, int* y) {
  *x = state->mickey_x;
  *y = state->mickey_y;
  // Movement is handed out once: two moves of 3 read as 6, and the next read gives 0.
  state->mickey_x = state->mickey_y = 0;
}

// The entries are positional and must keep the order of InputLibrary's members. Several are
// addresses inside the current State, so the table is valid only as long as that State.
InputLibrary fake_library() {
  return InputLibrary{install_keyboard,
                      remove_keyboard,
                      state->keys,
                      pause_presses,
                      keypressed,
                      ureadkey,
                      clear_keybuf,
                      install_joystick,
                      remove_joystick,
                      poll_joystick,
                      load_joystick_data,
                      save_joystick_data,
                      joystick_type,
                      joystick_name,
                      joystick_desc,
                      calibrate_joystick_name,
                      calibrate_joystick,
                      state->joy,
                      &state->num_joysticks,
                      install_mouse,
                      &state->mouse_b,
                      get_mouse_mickeys};
}

const char* const axis_names[] = {"X", "Y", "Z"};
// add_joystick indexes this table with every button number below MAX_JOYSTICK_BUTTONS, so it needs
// at least that many names.
const char* const button_names[] = {"B1",  "B2",  "B3",  "B4",  "B5",  "B6",  "B7",  "B8",  "B9",  "B10", "B11",
                                    "B12", "B13", "B14", "B15", "B16", "B17", "B18", "B19", "B20", "B21", "B22",
                                    "B23", "B24", "B25", "B26", "B27", "B28", "B29", "B30", "B31", "B32"};
const char* const stick_names[] = {"Stick", "Stick 2", "Stick 3", "Stick 4", "Stick 5"};

}  // namespace

FakeInputLibrary::FakeInputLibrary() {
  State* outer = state;
  // The new State must be current before fake_library runs, since the table takes the addresses of
  // its arrays and counters.
  state = new State;
  state->outer = outer;
  state->library = fake_library();
  state->previous_library = input_library_override(&state->library);
  state->previous_ops = host_input_override(&host_input_ops);
}

FakeInputLibrary::~FakeInputLibrary() {
  if (state->answer) osd_run_loop_enter_hook = nullptr;
  // The overrides are undone before the State is deleted, because the installed table lies inside
  // it and points into it.
  host_input_override(state->previous_ops);
  input_library_override(state->previous_library);
  State* outer = state->outer;
  delete state;
  state = outer;
}

void FakeInputLibrary::key(int library_key, bool down) {
  if (library_key >= 0 && library_key < KEY_MAX) state->keys[library_key] = down ? 1 : 0;
}

void FakeInputLibrary::answer_startup_screens(bool answer) {
  // Takes effect at the next install_keyboard, which copies it to answering; the hook then ends
  // the answering when the run loop begins.
  state->answer = answer;
  osd_run_loop_enter_hook = answer ? end_answer : nullptr;
}

bool fake_input_set_key(int library_key, bool down) {
  if (state == nullptr) return false;
  if (library_key >= 0 && library_key < KEY_MAX) state->keys[library_key] = down ? 1 : 0;
  // The result tells only whether a fake is alive; a key number out of range is ignored and still
  // gives true.
  return true;
}

void FakeInputLibrary::release_all() {
  for (int k = 0; k < KEY_MAX; k++) state->keys[k] = 0;
}

void FakeInputLibrary::press_pause() { state->pause_presses++; }
void FakeInputLibrary::type_char(int c) { state->chars.push_back(c); }

void FakeInputLibrary::add_joystick(int sticks, int axes, int buttons) {
  if (state->joy_count_defined >= MAX_JOYSTICKS) return;
  JOYSTICK_INFO& j = state->joy[state->joy_count_defined++];
  // The slot is cleared first, so flags and positions start at zero. add_joystick(1, 2, 4) gives
  // one stick named Stick with axes X and Y, and buttons B1 to B4.
  j = JOYSTICK_INFO{};
  j.num_sticks = sticks;
  j.num_buttons = buttons;
  for (int s = 0; s < sticks && s < MAX_JOYSTICK_STICKS; s++) {
    j.stick[s].num_axis = axes;
    j.stick[s].name = stick_names[s];
    for (int a = 0; a < axes && a < MAX_JOYSTICK_AXIS; a++) j.stick[s].axis[a].name = axis_names[a];
  }
  for (int b = 0; b < buttons && b < MAX_JOYSTICK_BUTTONS; b++) j.button[b].name = button_names[b];
}

void FakeInputLibrary::axis(int joystick, int stick, int axis, int pos, bool negative, bool positive) {
  // The three indices are used unchecked and must lie within the library's arrays.
  JOYSTICK_AXIS_INFO& a = state->joy[joystick].stick[stick].axis[axis];
  a.pos = pos;
  a.d1 = negative ? 1 : 0;
  a.d2 = positive ? 1 : 0;
}

void FakeInputLibrary::button(int joystick, int button, bool down) {
  state->joy[joystick].button[button].b = down ? 1 : 0;
}

void FakeInputLibrary::set_joystick_flags(int joystick, int flags) { state->joy[joystick].flags = flags; }

void FakeInputLibrary::calibration_data(bool present, int type) {
  state->calibration_present = present;
  state->calibration_type = type;
}

void FakeInputLibrary::fail_joystick_install(bool fail) { state->fail_joystick = fail; }
void FakeInputLibrary::fail_mouse(bool fail) { state->fail_mouse = fail; }
void FakeInputLibrary::mouse_buttons(int bits) { state->mouse_b = bits; }

void FakeInputLibrary::mouse_move(int dx, int dy) {
  // Moves add up until get_mouse_mickeys reads and clears them.
  state->mickey_x += dx;
  state->mickey_y += dy;
}

const FakeInputCalls& FakeInputLibrary::calls() const { return state->calls; }

}  // namespace vorn_test
