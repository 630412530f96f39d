// Input ports: the drivers' definition lists, the run-time port entries built
// from them, the default input table, the per-frame port update, the analog
// ports, the input log (record and playback) and the port read handlers.
#pragma once

#include <array>
#include <cstdint>

#include "input.h"

// Type codes (bits 0-7 of a type word).
enum : uint32_t {
  IPT_OTHER = 0,
  IPT_END = 1,
  PORT_START = 2,
  IPT_JOYSTICK_UP = 3, IPT_JOYSTICK_DOWN, IPT_JOYSTICK_LEFT, IPT_JOYSTICK_RIGHT,
  IPT_JOYSTICKRIGHT_UP = 7, IPT_JOYSTICKRIGHT_DOWN, IPT_JOYSTICKRIGHT_LEFT, IPT_JOYSTICKRIGHT_RIGHT,
  IPT_JOYSTICKLEFT_UP = 11, IPT_JOYSTICKLEFT_DOWN, IPT_JOYSTICKLEFT_LEFT, IPT_JOYSTICKLEFT_RIGHT,
  IPT_BUTTON1 = 15, IPT_BUTTON2, IPT_BUTTON3, IPT_BUTTON4, IPT_BUTTON5, IPT_BUTTON6, IPT_BUTTON7,
  IPT_BUTTON8, IPT_BUTTON9, IPT_BUTTON10,
  IPT_PADDLE = 26, IPT_PADDLE_V, IPT_DIAL, IPT_DIAL_V, IPT_TRACKBALL_X, IPT_TRACKBALL_Y, IPT_AD_STICK_X,
  IPT_AD_STICK_Y, IPT_PEDAL,
  IPT_START1 = 36, IPT_START2, IPT_START3, IPT_START4,
  IPT_COIN1 = 40, IPT_COIN2, IPT_COIN3, IPT_COIN4,
  IPT_SERVICE1 = 44, IPT_SERVICE2, IPT_SERVICE3, IPT_SERVICE4,
  IPT_SERVICE = 48,
  IPT_TILT = 49,
  IPT_DIPSWITCH_NAME = 50,
  IPT_DIPSWITCH_SETTING = 51,
  IPT_VBLANK = 52,
  IPT_UNKNOWN = 53,
  IPT_EXTENSION = 54,
  // User-interface types.
  IPT_UI_CONFIGURE = 55, IPT_UI_ON_SCREEN_DISPLAY, IPT_UI_PAUSE, IPT_UI_RESET_MACHINE, IPT_UI_SHOW_GFX,
  IPT_UI_FRAMESKIP_DEC, IPT_UI_FRAMESKIP_INC, IPT_UI_THROTTLE, IPT_UI_SHOW_FPS, IPT_UI_SNAPSHOT,
  IPT_UI_TOGGLE_CHEAT, IPT_UI_UP, IPT_UI_DOWN, IPT_UI_LEFT, IPT_UI_RIGHT, IPT_UI_SELECT, IPT_UI_CANCEL,
  IPT_UI_PAN_UP, IPT_UI_PAN_DOWN, IPT_UI_PAN_LEFT, IPT_UI_PAN_RIGHT, IPT_UI_SHOW_PROFILER,
  IPT_UI_TOGGLE_DEBUG = 78, IPT_UI_SAVE_STATE, IPT_UI_LOAD_STATE, IPT_UI_ADD_CHEAT, IPT_UI_DELETE_CHEAT,
  IPT_UI_SAVE_CHEAT, IPT_UI_WATCH_VALUE,
};

// Type word: bits 8-15 parameter, 16-17 player, flags.
constexpr uint32_t IPT_TYPE_MASK = 0xff;
constexpr uint32_t IPF_PARAM_MASK = 0xff00;
constexpr int IPF_PARAM_SHIFT = 8;
constexpr uint32_t IPF_PLAYER_MASK = 0x30000;
constexpr uint32_t IPF_PLAYER1 = 0;
constexpr uint32_t IPF_PLAYER2 = 0x10000;
constexpr uint32_t IPF_PLAYER3 = 0x20000;
constexpr uint32_t IPF_PLAYER4 = 0x30000;
constexpr uint32_t IPF_4WAY = 0x80000;
constexpr uint32_t IPF_IMPULSE = 0x100000;
constexpr uint32_t IPF_TOGGLE = 0x200000;
constexpr uint32_t IPF_REVERSE = 0x400000;
constexpr uint32_t IPF_CENTER = 0x800000;
constexpr uint32_t IPF_RESETCPU = 0x2000000;
constexpr uint32_t IPF_CHEAT = 0x40000000;
constexpr uint32_t IPF_UNUSED = 0x80000000;

// Analog extension: sensitivity in bits 8-15, key delta in bits 16-23.
constexpr uint32_t ipt_extension(int sensitivity, int delta) {
  return IPT_EXTENSION | (static_cast<uint32_t>(sensitivity & 0xff) << 8) |
         (static_cast<uint32_t>(delta & 0xff) << 16);
}
constexpr uint32_t IPT_CODE_EXTENSION = IPT_EXTENSION;  // whole type word of a code extension

// A definition entry whose name is this marker takes its type's default name.
inline constexpr char ip_default_name_marker[] = "";
inline constexpr const char* IP_NAME_DEFAULT = ip_default_name_marker;

// A driver's definition entry.  Lists open with PORT_START and end with
// IPT_END; an analog entry is followed by its extension; an entry whose whole
// type word is IPT_CODE_EXTENSION gives the codes of the entry before it
// (mask = first code, default value = second code).
struct InputPortDef {
  uint16_t mask;
  uint16_t default_value;
  uint32_t type;
  const char* name;
};

// The run-time entry.
struct InputPort {
  uint16_t mask;
  uint16_t default_value;  // DIP switches and toggles: the current setting
  uint32_t type;
  const char* name;
  ControlSequence seq;
};

// One row of the default input table.
struct DefaultInputEntry {
  uint32_t type;  // type code and player bits
  const char* name;
  ControlSequence seq;
};

constexpr int DEFAULT_INPUT_ROWS = 176;
// Writable: default.cfg and the host may change the sequences.
extern std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS> default_input_table;
// The table as built into the program.
const std::array<DefaultInputEntry, DEFAULT_INPUT_ROWS>& default_input_table_builtin();

constexpr int MAX_INPUT_PORTS = 20;
constexpr int MAX_INPUT_ENTRIES = 1024;  // entries of all ports, PORT_START excepted

// Arrays.
InputPort* inport_array_build(const InputPortDef* definitions);
void inport_array_free(InputPort* ports);

const ControlSequence* inport_effective_seq(const InputPort* entry);
const char* inport_display_name(const InputPort* entry);
const ControlSequence* input_type_default_seq(uint32_t type);

// The port update at the start of vblank, and the work at its end.
void inport_update_frame();
void inport_vblank_end();

// Port values and read handlers.
uint16_t inport_read(int port);

template <int N>
uint8_t inport_read8_n(uint32_t) {
  return static_cast<uint8_t>(inport_read(N) & 0xff);
}
template <int N>
uint16_t inport_read16_n(uint32_t, uint16_t) {
  return inport_read(N);
}

#define VORN_INPORT_HANDLERS(n)                                          \
  inline constexpr uint8_t (*inport_read8_##n)(uint32_t) = inport_read8_n<n>; \
  inline constexpr uint16_t (*inport_read16_##n)(uint32_t, uint16_t) = inport_read16_n<n>;
VORN_INPORT_HANDLERS(0)
VORN_INPORT_HANDLERS(1)
VORN_INPORT_HANDLERS(2)
VORN_INPORT_HANDLERS(3)
VORN_INPORT_HANDLERS(4)
VORN_INPORT_HANDLERS(5)
VORN_INPORT_HANDLERS(6)
VORN_INPORT_HANDLERS(7)
VORN_INPORT_HANDLERS(8)
VORN_INPORT_HANDLERS(9)
VORN_INPORT_HANDLERS(10)
VORN_INPORT_HANDLERS(11)
VORN_INPORT_HANDLERS(12)
VORN_INPORT_HANDLERS(13)
VORN_INPORT_HANDLERS(14)
VORN_INPORT_HANDLERS(15)
VORN_INPORT_HANDLERS(16)
VORN_INPORT_HANDLERS(17)
VORN_INPORT_HANDLERS(18)
VORN_INPORT_HANDLERS(19)
#undef VORN_INPORT_HANDLERS

// Analog ports.
void analog_start_flags_set();  // the game cfg load, before its port update
void update_analog_port(int port);
void analog_port_interpolate(int port);

// Test views of the port state.
uint16_t inport_value(int port);
int analog_current_value(int port);
int analog_previous_value(int port);

// Clears the per-entry state, the press table and the update count, as at
// program start.  Test hook.
void inport_state_reset();
