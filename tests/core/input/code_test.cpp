/*
 * Checks the code table that maps the program's own key and joystick codes to host inputs. The
 * table starts with the standard codes, and host inputs without a standard code are appended
 * behind them on demand, so their numbers depend on the order in which they were first met. On top
 * of the table the tests check reading a code as held, as newly pressed or as repeating, polling
 * for a press, naming codes and converting them to and from the saved form. Press and repeat reads
 * keep a memory per code, which a call made with the key up clears.
 */
#include <string>

#include "input_fixture.h"
#include "msdos/input.h"

using namespace vorn_test;

namespace {

using InputCodeTest = InputTest;

TEST_F(InputCodeTest, TableStartsWithTheStandardCodes) {
  ASSERT_EQ(code_table_count(), CODE_STANDARD_COUNT);
  EXPECT_EQ(code_table_entry(0)->kind, CODE_KIND_KEY);
  EXPECT_EQ(code_table_entry(KEYCODE_LAST)->kind, CODE_KIND_KEY);
  EXPECT_EQ(code_table_entry(JOYCODE_BASE)->kind, CODE_KIND_JOY);
  EXPECT_EQ(code_table_entry(JOYCODE_LAST)->kind, CODE_KIND_JOY);
  // Host code 0 means that this standard code has no host input behind it.
  EXPECT_EQ(code_table_entry(JOYCODE_LAST)->host_code, 0u);
  EXPECT_EQ(code_table_entry(CODE_STANDARD_COUNT), nullptr);
  // Lookups must still work on an empty table: the key simply reads as up.
  code_table_free();
  EXPECT_EQ(code_table_count(), 0u);
  EXPECT_EQ(code_down(KEYCODE_A), 0);
}

TEST_F(InputCodeTest, StandardKeysReadTheirHostKeys) {
  struct Case {
    int library_key;
    ControlCode code;
  } cases[] = {{KEY_A, KEYCODE_A},         {KEY_9_PAD, KEYCODE_9_PAD},   {KEY_TILDE, KEYCODE_TILDE},
               {KEY_QUOTE, KEYCODE_QUOTE}, {KEY_PAUSE, KEYCODE_PAUSE},   {KEY_LSHIFT, KEYCODE_LSHIFT},
               {KEY_ALTGR, KEYCODE_RALT},  {KEY_CAPSLOCK, KEYCODE_CAPSLOCK}};
  for (const Case& c : cases) {
    if (c.library_key == KEY_PAUSE) continue;  // a toggle, see the host tests
    SCOPED_TRACE(c.code);
    EXPECT_EQ(code_down(c.code), 0);
    hold(c.library_key);
    EXPECT_NE(code_down(c.code), 0);
    release(c.library_key);
    EXPECT_EQ(code_down(c.code), 0);
  }
  // With the whole keyboard held, a nonzero result would show that a gap in the numbering, a
  // marker or an out-of-range code had reached a real key.
  for (int k = 0; k < KEY_MAX; k++) hold(k);
  for (ControlCode c : {102u, 103u, 104u, CODE_NONE, CODE_NOT, CODE_OR, CODE_DEFAULT, 0xffffffffu})
    EXPECT_EQ(code_down(c), 0) << c;
}

TEST_F(InputCodeTest, StandardJoystickCodesReadJoystickOne) {
  lib_.axis(0, 0, 0, -128, true, false);
  EXPECT_NE(code_down(joycode(0, JOYCODE_LEFT)), 0);
  EXPECT_EQ(code_down(joycode(0, JOYCODE_RIGHT)), 0);
  lib_.axis(0, 0, 1, 128, false, true);
  EXPECT_NE(code_down(joycode(0, JOYCODE_DOWN)), 0);
  EXPECT_EQ(code_down(joycode(0, JOYCODE_UP)), 0);
  // The library counts buttons from 0, so button 5 is the sixth one, JOYCODE_BUTTON1 + 5.
  lib_.button(0, 5, true);
  EXPECT_NE(code_down(joycode(0, JOYCODE_BUTTON1 + 5)), 0);
  // One joystick only: joystick 2's codes have no host input.
  EXPECT_EQ(code_down(joycode(1, JOYCODE_LEFT)), 0);
}

TEST_F(InputCodeTest, HostInputsWithoutStandardCodeAreAppendedOnce) {
  code_table_add_host_codes();
  // LWIN, RWIN, MENU; six mouse buttons; stick 2 with two axes both ways; buttons 7 and 8.
  const uint32_t expected = CODE_STANDARD_COUNT + 3 + 6 + 4 + 2;
  EXPECT_EQ(code_table_count(), expected);
  // A second call must find the entries of the first one instead of adding them again.
  code_table_add_host_codes();
  EXPECT_EQ(code_table_count(), expected);

  const ControlCode lwin = code_find_host(109, CODE_KIND_KEY);
  // Keys are appended first, so LWIN gets the first number after the standard codes.
  ASSERT_EQ(lwin, CODE_STANDARD_COUNT);
  EXPECT_STREQ(code_name(lwin), "LWIN");
  EXPECT_EQ(code_down(lwin), 0);
  hold(KEY_LWIN);
  EXPECT_NE(code_down(lwin), 0);

  // host_joy_button_code() counts from 1 and the library from 0, so button 8 here is button 7 in
  // the press below.
  const ControlCode b8 = code_find_host(static_cast<uint32_t>(host_joy_button_code(1, 8)), CODE_KIND_JOY);
  ASSERT_NE(b8, CODE_NONE);
  EXPECT_STREQ(code_name(b8), "J1 B8");
  lib_.button(0, 7, true);
  EXPECT_NE(code_down(b8), 0);

  const ControlCode mouse = code_find_host(HOST_MOUSE1_B2, CODE_KIND_JOY);
  ASSERT_NE(mouse, CODE_NONE);
  // The argument is a bit mask: 2 is bit 1, the second mouse button.
  lib_.mouse_buttons(2);
  EXPECT_NE(code_down(mouse), 0);
}

// code_find_host() only looks up and leaves the table alone, so LWIN is CODE_NONE at first.
// code_from_host_key() appends a missing key and gives the same code when asked again.
TEST_F(InputCodeTest, FindHostGivesStandardCodesOrTableCodes) {
  EXPECT_EQ(code_find_host(1, CODE_KIND_KEY), KEYCODE_A);
  EXPECT_EQ(code_find_host(103, CODE_KIND_KEY), KEYCODE_LSHIFT);
  EXPECT_EQ(code_find_host(109, CODE_KIND_KEY), CODE_NONE);  // LWIN before it is appended
  EXPECT_EQ(code_find_host(static_cast<uint32_t>(host_joy_axis_code(1, 1, 2, 1)), CODE_KIND_JOY),
            joycode(0, JOYCODE_UP));
  // Host code 1 is the A key under the key kind, so it is the unknown kind 3 that makes this
  // lookup fail.
  EXPECT_EQ(code_find_host(1, 3), CODE_NONE);
  EXPECT_EQ(code_from_host_key(1), KEYCODE_A);
  const ControlCode lwin = code_from_host_key(109);
  EXPECT_EQ(lwin, CODE_STANDARD_COUNT);
  EXPECT_EQ(code_from_host_key(109), lwin);
}

TEST_F(InputCodeTest, DownOnceReportsThePressOnly) {
  EXPECT_EQ(code_down_once(KEYCODE_SPACE), 0);
  hold(KEY_SPACE);
  EXPECT_NE(code_down_once(KEYCODE_SPACE), 0);
  EXPECT_EQ(code_down_once(KEYCODE_SPACE), 0);
  release(KEY_SPACE);
  // This call sees the key up and re-arms the code for the next press.
  EXPECT_EQ(code_down_once(KEYCODE_SPACE), 0);
  hold(KEY_SPACE);
  EXPECT_NE(code_down_once(KEYCODE_SPACE), 0);
  EXPECT_EQ(code_down_once(CODE_NOT), 0);
}

// The calls (counted from the press, call 0) on which a held code repeats.
std::vector<int> repeat_calls(InputCodeTest* t, int speed, int calls) {
  std::vector<int> hits;
  t->hold(KEY_DOWN);
  for (int i = 0; i < calls; i++)
    if (code_down_repeat(KEYCODE_DOWN, speed)) hits.push_back(i);
  t->release(KEY_DOWN);
  EXPECT_EQ(code_down_repeat(KEYCODE_DOWN, speed), 0);
  return hits;
}

TEST_F(InputCodeTest, RepeatFollowsTheFrameRate) {
  // At speed 8 the first wait is 25 calls (3 x 8 + 1) and the later ones 9 (8 + 1). At 30 fps the
  // speed counts as 4, which gives 13 (3 x 4 + 1) and then 5 (4 + 1), so the repeat takes about
  // the same real time.
  EXPECT_EQ(repeat_calls(this, 8, 60), (std::vector<int>{0, 25, 34, 43, 52}));
  game_.machine.fps = 30;
  EXPECT_EQ(repeat_calls(this, 8, 30), (std::vector<int>{0, 13, 18, 23, 28}));
}

TEST_F(InputCodeTest, PollAnyGivesTheFirstNewPressInTableOrder) {
  EXPECT_EQ(code_poll_any(), CODE_NONE);
  // Z is held before B, yet B is reported first: table order decides, not the order of pressing.
  // Each press is handed out once.
  hold(KEY_Z);
  hold(KEY_B);
  EXPECT_EQ(code_poll_any(), KEYCODE_B);
  EXPECT_EQ(code_poll_any(), KEYCODE_Z);
  EXPECT_EQ(code_poll_any(), CODE_NONE);
  hold(KEY_MENU);
  // Nothing has appended the host codes in this test, so the poll itself has to bring in MENU.
  const ControlCode menu = code_poll_any();
  EXPECT_GE(menu, CODE_STANDARD_COUNT);
  EXPECT_STREQ(code_name(menu), "MENU");
}

// Digit 0 is a valid result, so "no digit" is -1. The keypad 0 does not count as a digit. The poll
// after each release clears the press memory for the next case.
TEST_F(InputCodeTest, HexDigitPoll) {
  struct Case {
    int library_key;
    int digit;
  } cases[] = {{KEY_A, 10}, {KEY_F, 15}, {KEY_0, 0}, {KEY_9, 9}, {KEY_G, -1}, {KEY_0_PAD, -1}};
  for (const Case& c : cases) {
    hold(c.library_key);
    EXPECT_EQ(code_hexdigit_poll(), c.digit) << c.library_key;
    release(c.library_key);
    EXPECT_EQ(code_hexdigit_poll(), -1);
  }
}

TEST_F(InputCodeTest, Names) {
  EXPECT_STREQ(code_name(KEYCODE_A), "A");
  EXPECT_STREQ(code_name(KEYCODE_LCONTROL), "LCTRL");
  EXPECT_STREQ(code_name(KEYCODE_QUOTE), ":");
  EXPECT_STREQ(code_name(KEYCODE_BACKSLASH2), "<");
  EXPECT_STREQ(code_name(102), "n/a");
  EXPECT_STREQ(code_name(joycode(0, JOYCODE_LEFT)), "J1 Stick X -");
  EXPECT_STREQ(code_name(joycode(0, JOYCODE_BUTTON1 + 2)), "J1 B3");
  // Joystick 4 has no host input here, and a standard joystick code without one has no name.
  EXPECT_STREQ(code_name(joycode(3, JOYCODE_LEFT)), "n/a");
  EXPECT_STREQ(code_name_any(CODE_NONE), "None");
  EXPECT_STREQ(code_name_any(CODE_NOT), "not");
  EXPECT_STREQ(code_name_any(CODE_OR), "or");
  EXPECT_STREQ(code_name_any(CODE_DEFAULT), "n/a");
  EXPECT_STREQ(code_name_any(KEYCODE_ESC), "ESC");
}

// The top hex digit of a saved code tells its form: 1 for a standard code or marker, 2 for a host
// key, 3 for a host joystick input. Other forms load as CODE_NONE. Appended codes are saved by
// host code because their table number can differ from run to run.
TEST_F(InputCodeTest, SavedForm) {
  EXPECT_EQ(code_to_saved(KEYCODE_B), 0x10000001u);
  EXPECT_EQ(code_to_saved(joycode(0, JOYCODE_UP)), 0x10000000u + joycode(0, JOYCODE_UP));
  EXPECT_EQ(code_to_saved(CODE_OR), 0x10008005u);
  EXPECT_EQ(code_from_saved(0x10000000u + CODE_NOT), CODE_NOT);
  EXPECT_EQ(code_from_saved(0x40000005u), CODE_NONE);
  EXPECT_EQ(code_from_saved(0x00000005u), CODE_NONE);
  // A host key that has a standard code comes back as that code, and no table entry is added for
  // it.
  EXPECT_EQ(code_from_saved(0x20000000u + 105), KEYCODE_LCONTROL);  // the host's LCTRL
  EXPECT_EQ(code_from_saved(0x30000000u + static_cast<uint32_t>(host_joy_button_code(1, 1))),
            joycode(0, JOYCODE_BUTTON1));

  const ControlCode rwin = code_from_saved(0x20000000u + 110);
  ASSERT_GE(rwin, CODE_STANDARD_COUNT);
  EXPECT_EQ(code_to_saved(rwin), 0x20000000u + 110);
  const uint32_t stick2 = static_cast<uint32_t>(host_joy_axis_code(1, 2, 1, 2));
  const ControlCode joy = code_from_saved(0x30000000u + stick2);
  ASSERT_GE(joy, CODE_STANDARD_COUNT);
  EXPECT_EQ(code_to_saved(joy), 0x30000000u + stick2);

  // A host key the list does not know still gets a code, with no name and never down.
  const ControlCode unknown = code_from_saved(0x20001234u);
  ASSERT_GE(unknown, CODE_STANDARD_COUNT);
  EXPECT_STREQ(code_name(unknown), "n/a");
  EXPECT_EQ(code_down(unknown), 0);
  EXPECT_EQ(code_from_saved(0x20001234u), unknown);
}

}  // namespace
