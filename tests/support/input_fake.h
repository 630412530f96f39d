// A scripted stand-in for the game-programming library's keyboard, joysticks
// and mouse.  While it lives, the host input layer (msdos/input) reads it and
// the core's input calls reach that layer, also under a HeadlessHost.
//
//   vorn_test::FakeInputLibrary lib;
//   lib.add_joystick(1, 2, 4);        // before osd_input_init
//   osd_input_init();
//   lib.key(KEY_LEFT, true);          // the library's key numbers
//   code_down(KEYCODE_LEFT);          // 1
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "input.h"

struct HostInputOps;
struct InputLibrary;

namespace vorn_test {

// A sequence of the given codes, CODE_NONE behind them.
inline ControlSequence make_seq(std::initializer_list<ControlCode> codes) {
  ControlSequence s;
  codeseq_clear(&s);
  int i = 0;
  for (ControlCode c : codes)
    if (i < SEQ_MAX) s.code[i++] = c;
  return s;
}
inline bool same(const ControlSequence& a, const ControlSequence& b) { return codeseq_compare(&a, &b) == 0; }

struct FakeInputCalls {
  int keyboard_installs = 0;
  int keyboard_removes = 0;
  std::vector<int> joystick_installs;  // the types asked for
  int joystick_removes = 0;
  int joystick_polls = 0;
  int joystick_saves = 0;
  std::vector<int> calibrations;  // joystick numbers stepped
  int mouse_installs = 0;
  int buffer_clears = 0;
};

class FakeInputLibrary {
 public:
  FakeInputLibrary();
  ~FakeInputLibrary();
  FakeInputLibrary(const FakeInputLibrary&) = delete;
  FakeInputLibrary& operator=(const FakeInputLibrary&) = delete;

  // Keyboard, by the library's key numbers.
  void key(int library_key, bool down);
  void release_all();
  void press_pause();  // one press of PAUSE (a press and its release)
  void type_char(int c);

  // Joysticks: appended in order; every stick gets `axes` axes.
  void add_joystick(int sticks, int axes, int buttons);
  void axis(int joystick, int stick, int axis, int pos, bool negative, bool positive);
  void button(int joystick, int button, bool down);
  void set_joystick_flags(int joystick, int flags);
  // Calibration data in the configuration file: none, or for a driver type.
  void calibration_data(bool present, int type);
  void fail_joystick_install(bool fail);

  // Mouse.
  void fail_mouse(bool fail);
  void mouse_buttons(int bits);
  void mouse_move(int dx, int dy);  // mickeys handed out at the next read

  const FakeInputCalls& calls() const;

  // For runs on the real host: from each host start until the run loop
  // begins, every input poll (one a host frame) types O or K in turn, so
  // the start-up screens end.  Off by default (the headless host answers
  // them itself).
  void answer_startup_screens(bool answer);
};
// Fakes nest: the one made last is in use until it goes away; the calls
// above always act on that one.

// A key of the fake in use set by a helper that holds no reference to it
// (the headless host's answer); false when no fake is alive.
bool fake_input_set_key(int library_key, bool down);

}  // namespace vorn_test
