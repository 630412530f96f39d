// The PC's input devices: keyboard, joysticks and mouse through the
// game-programming library.  The core reaches them through host_input_ops
// (msdos/host.h); this header adds the library seam that tests replace.
#pragma once

#include <cstdint>

struct JOYSTICK_INFO;

// Host key codes: the key numbers of the DOS library, 0-114; they are kept in
// cfg files.  The installed library numbers its keys differently from 94 on,
// so the state of a host code is read through a translation by key name.
constexpr int HOST_KEY_COUNT = 115;
constexpr int HOST_KEY_PAUSE = 93;

// Fixed host codes of the mouse buttons (first mouse, then second mouse).
constexpr int HOST_MOUSE1_B1 = 0x4101, HOST_MOUSE1_B2 = 0x4201, HOST_MOUSE1_B3 = 0x4301;
constexpr int HOST_MOUSE2_B1 = 0x4401, HOST_MOUSE2_B2 = 0x4501, HOST_MOUSE2_B3 = 0x4601;

// Packed joystick host code: joystick 1-7, stick 1-31 (0 = a button), axis
// or button 1-63, direction 1 towards negative, 2 towards positive.
constexpr int host_joy_axis_code(int joystick, int stick, int axis, int direction) {
  return joystick | stick << 3 | axis << 8 | direction << 14;
}
constexpr int host_joy_button_code(int joystick, int button) { return joystick | button << 8; }

constexpr int HOST_JOY_LIST_SIZE = 256;  // entries, the end entry included
constexpr int HOST_JOY_NAME_SIZE = 41;

// The library's input calls and state.
struct InputLibrary {
  int (*install_keyboard)();
  void (*remove_keyboard)();
  const volatile char* key;  // the live key array, by library key number
  unsigned (*pause_presses)();  // presses of PAUSE seen so far
  int (*keypressed)();
  int (*ureadkey)();
  void (*clear_keybuf)();
  int (*install_joystick)(int type);
  void (*remove_joystick)();
  int (*poll_joystick)();
  int (*load_joystick_data)();  // from the configuration file; 0 success
  int (*save_joystick_data)();
  int (*joystick_type)();       // id of the installed driver, 0 none
  const char* (*joystick_name)();
  const char* (*joystick_desc)();
  const char* (*calibrate_joystick_name)(int n);
  int (*calibrate_joystick)(int n);
  const JOYSTICK_INFO* joy;
  const int* num_joysticks;
  int (*install_mouse)();  // -1 when there is none
  const volatile int* mouse_b;
  void (*get_mouse_mickeys)(int* x, int* y);
};

extern const InputLibrary allegro_input_library;

// Replaces the library (null: the real one); returns the one in use before.
const InputLibrary* input_library_override(const InputLibrary* library);

// The library key number that a host key code reads, -1 for none.
int host_key_library_index(int host_code);
