// Input codes and sequences: the code space of keys and joystick inputs, the
// code table built from the host's lists, the tests whether a code or a
// sequence is down, sequence recording and naming, the saved form of codes
// and the edge-detected user-interface keys.
#pragma once

#include <cstddef>
#include <cstdint>

using ControlCode = uint32_t;

// Standard keyboard codes 0-104.
enum : ControlCode {
  KEYCODE_A = 0, KEYCODE_B, KEYCODE_C, KEYCODE_D, KEYCODE_E, KEYCODE_F, KEYCODE_G, KEYCODE_H, KEYCODE_I,
  KEYCODE_J, KEYCODE_K, KEYCODE_L, KEYCODE_M, KEYCODE_N, KEYCODE_O, KEYCODE_P, KEYCODE_Q, KEYCODE_R,
  KEYCODE_S, KEYCODE_T, KEYCODE_U, KEYCODE_V, KEYCODE_W, KEYCODE_X, KEYCODE_Y, KEYCODE_Z,
  KEYCODE_0, KEYCODE_1, KEYCODE_2, KEYCODE_3, KEYCODE_4, KEYCODE_5, KEYCODE_6, KEYCODE_7, KEYCODE_8,
  KEYCODE_9,
  KEYCODE_0_PAD, KEYCODE_1_PAD, KEYCODE_2_PAD, KEYCODE_3_PAD, KEYCODE_4_PAD, KEYCODE_5_PAD, KEYCODE_6_PAD,
  KEYCODE_7_PAD, KEYCODE_8_PAD, KEYCODE_9_PAD,
  KEYCODE_F1, KEYCODE_F2, KEYCODE_F3, KEYCODE_F4, KEYCODE_F5, KEYCODE_F6, KEYCODE_F7, KEYCODE_F8,
  KEYCODE_F9, KEYCODE_F10, KEYCODE_F11, KEYCODE_F12,
  KEYCODE_ESC, KEYCODE_TILDE, KEYCODE_MINUS, KEYCODE_EQUALS, KEYCODE_BACKSPACE, KEYCODE_TAB,
  KEYCODE_OPENBRACE, KEYCODE_CLOSEBRACE, KEYCODE_ENTER, KEYCODE_COLON, KEYCODE_QUOTE, KEYCODE_BACKSLASH,
  KEYCODE_BACKSLASH2, KEYCODE_COMMA, KEYCODE_STOP, KEYCODE_SLASH, KEYCODE_SPACE, KEYCODE_INSERT,
  KEYCODE_DEL, KEYCODE_HOME, KEYCODE_END, KEYCODE_PGUP, KEYCODE_PGDN, KEYCODE_LEFT, KEYCODE_RIGHT,
  KEYCODE_UP, KEYCODE_DOWN, KEYCODE_SLASH_PAD, KEYCODE_ASTERISK, KEYCODE_MINUS_PAD, KEYCODE_PLUS_PAD,
  KEYCODE_DEL_PAD, KEYCODE_ENTER_PAD, KEYCODE_PRTSCR, KEYCODE_PAUSE, KEYCODE_LSHIFT, KEYCODE_RSHIFT,
  KEYCODE_LCONTROL, KEYCODE_RCONTROL, KEYCODE_LALT, KEYCODE_RALT, KEYCODE_SCRLOCK, KEYCODE_NUMLOCK,
  KEYCODE_CAPSLOCK,
  KEYCODE_LAST = 104,
};

// Standard joystick codes 105-144: 105 + 10 x joystick + k, k = 0 left,
// 1 right, 2 up, 3 down, 4-9 buttons 1-6.
constexpr ControlCode JOYCODE_BASE = 105;
constexpr ControlCode joycode(int joystick, int k) {
  return JOYCODE_BASE + 10 * static_cast<ControlCode>(joystick) + static_cast<ControlCode>(k);
}
constexpr int JOYCODE_LEFT = 0, JOYCODE_RIGHT = 1, JOYCODE_UP = 2, JOYCODE_DOWN = 3, JOYCODE_BUTTON1 = 4;
constexpr ControlCode JOYCODE_LAST = 144;
constexpr ControlCode CODE_STANDARD_COUNT = 145;  // host codes start here

// Markers.
constexpr ControlCode CODE_NONE = 0x8000;
constexpr ControlCode CODE_NO_STANDARD = 0x8001;
constexpr ControlCode CODE_DEFAULT = 0x8002;
constexpr ControlCode CODE_PREVIOUS = 0x8003;
constexpr ControlCode CODE_NOT = 0x8004;
constexpr ControlCode CODE_OR = 0x8005;

// Kinds of code table entries.
constexpr uint32_t CODE_KIND_KEY = 1;
constexpr uint32_t CODE_KIND_JOY = 2;

// One entry of the host's keyboard or joystick list; a list ends with an
// entry without a name.
struct OsCodeInfo {
  const char* name;
  int32_t host_code;
  int32_t standard_code;  // a ControlCode 0-144 or CODE_NO_STANDARD
};

struct CodeTableEntry {
  uint32_t pressed_memory;
  uint32_t host_code;
  uint32_t kind;
};

constexpr int SEQ_MAX = 16;

struct ControlSequence {
  ControlCode code[SEQ_MAX];
};

// Code table.
int code_init();
void code_table_free();
uint32_t code_table_count();
const CodeTableEntry* code_table_entry(ControlCode code);  // null for a non-table code

// Tests of one code.
int code_down(ControlCode code);
int code_down_once(ControlCode code);
int code_down_repeat(ControlCode code, int speed);
ControlCode code_poll_any();
int code_hexdigit_poll();

// Names and host codes.
const char* code_name(ControlCode code);
const char* code_name_any(ControlCode code);
ControlCode code_find_host(uint32_t host_code, uint32_t kind);
void code_table_add_host_codes();
ControlCode code_from_host_key(uint32_t host_code);
ControlCode code_from_host_joy(uint32_t host_code);
ControlCode code_from_saved(uint32_t saved);
uint32_t code_to_saved(ControlCode code);

// Sequences.
void codeseq_clear(ControlSequence* seq);
void codeseq_set1(ControlSequence* seq, ControlCode a);
void codeseq_set2(ControlSequence* seq, ControlCode a, ControlCode b);
void codeseq_set3(ControlSequence* seq, ControlCode a, ControlCode b, ControlCode c);
void codeseq_copy(ControlSequence* dst, const ControlSequence* src);
int codeseq_compare(const ControlSequence* a, const ControlSequence* b);
int codeseq_down(const ControlSequence* seq);
void codeseq_text(const ControlSequence* seq, char* buffer, size_t size);
void codeseq_record_begin();
int codeseq_record_poll(ControlSequence* seq, int first);

// User-interface keys by input type (0-84).
int ui_key_down_once(int type);
int ui_key_down_repeat(int type, int speed);
// The same auto-repeat on a memory of the caller's own, for a second reader
// that must see the presses the UI pages take in the same frame.
struct UiKeyRepeat {
  uint8_t memory = 0;
  int counter = 0;
  int limit = 0;
};
int ui_key_down_repeat_own(int type, int speed, UiKeyRepeat* own);

// The clock of the recording timeout, 91 units a second (null: the steady
// clock).  Test hook.
void codeseq_record_set_clock(uint32_t (*clock)());
