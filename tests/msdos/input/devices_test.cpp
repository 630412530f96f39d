/*
 * Runs the input layer against a scripted library and checks what its osd_ functions report for
 * keys, mice, joysticks, calibration and the default controls. A test sets host_settings and adds
 * its joysticks first and starts the layer after that, because the device lists and installed
 * drivers come from that state; then it moves keys, buttons or axes on the fake and queries. The
 * settings, the Machine fields and the default control table are globals, so the fixtures put them
 * back after each test.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "msdos/input.h"
#include "osdepend.h"
#include "support/input_fake.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"

using namespace vorn_test;

namespace {

// A nonzero joystick type, meaning that a driver is chosen; 0 means none. The installation test
// expects this same number to reach the library's install call.
constexpr int kJoyType = 0x4a4f5931;

// The fake library is a member, so it is in place before SetUp and still there when TearDown
// closes the input layer. The derived hot-rod fixture relies on the same order.
class InputDevicesTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = host_settings;
    host_settings.steadykey = 0;
    host_settings.mouse = 1;
    host_settings.joystick = 0;
    host_settings.hotrod = 0;
    Machine->scrbitmap = nullptr;
  }
  void TearDown() override {
    // Closing comes first, so that it still sees the settings the test ran with. The two Machine
    // pointers are cleared because tests aim them at the fixture itself or at games on their own
    // stack, which do not outlive the test.
    osd_input_close();
    host_settings = saved_;
    Machine->scrbitmap = nullptr;
    Machine->gamedrv = nullptr;
  }
  void init() { osd_input_init(); }

  // Copies the entries up to the one with a null name, which ends the list and is not part of the
  // result.
  std::vector<OsCodeInfo> joy_entries() {
    std::vector<OsCodeInfo> v;
    for (const OsCodeInfo* j = osd_joy_list(); j->name != nullptr; j++) v.push_back(*j);
    return v;
  }

  FakeInputLibrary lib_;
  HostSettings saved_;
};

TEST_F(InputDevicesTest, KeyboardList) {
  init();
  std::vector<OsCodeInfo> keys;
  for (const OsCodeInfo* k = osd_key_list(); k->name != nullptr; k++) keys.push_back(*k);
  ASSERT_EQ(keys.size(), 105u);
  // Host codes are a fixed numbering of the input layer's own, separate from the library's key
  // indexes, so they are written here as plain numbers. Keys without a standard counterpart, such
  // as LWIN, carry CODE_NO_STANDARD.
  struct Want {
    const char* name;
    int host;
    uint32_t standard;
  } want[] = {{"A", 1, KEYCODE_A},          {"9", 36, KEYCODE_9},          {"0 PAD", 37, KEYCODE_0_PAD},
              {"F12", 58, KEYCODE_F12},     {"~", 60, KEYCODE_TILDE},      {";", 68, KEYCODE_COLON},
              {":", 69, KEYCODE_QUOTE},     {"\\", 70, KEYCODE_BACKSLASH}, {"<", 71, KEYCODE_BACKSLASH2},
              {"ENTER PAD", 91, KEYCODE_ENTER_PAD}, {"PAUSE", 93, KEYCODE_PAUSE}, {"LSHIFT", 103, KEYCODE_LSHIFT},
              {"ALTGR", 108, KEYCODE_RALT}, {"LWIN", 109, CODE_NO_STANDARD}, {"MENU", 111, CODE_NO_STANDARD},
              {"SCRLOCK", 112, KEYCODE_SCRLOCK}, {"CAPSLOCK", 114, KEYCODE_CAPSLOCK}};
  for (const Want& w : want) {
    bool found = false;
    for (const OsCodeInfo& k : keys) {
      if (std::strcmp(k.name, w.name) != 0) continue;
      found = true;
      EXPECT_EQ(k.host_code, w.host) << w.name;
      EXPECT_EQ(static_cast<uint32_t>(k.standard_code), w.standard) << w.name;
    }
    EXPECT_TRUE(found) << w.name;
  }
  // A set drops duplicates, so equal sizes prove that no two keys share a name.
  std::set<std::string> names;
  for (const OsCodeInfo& k : keys) names.insert(k.name);
  EXPECT_EQ(names.size(), keys.size());
  const OsCodeInfo* end = osd_key_list() + 105;
  EXPECT_EQ(end->host_code, 0);
  EXPECT_EQ(end->standard_code, 0);
}

// A host code is translated to the library's key index before the key array is read, and a code
// outside the table gives -1. Code 114 is the last valid one, so 115 must read as up even while
// keys are held.
TEST_F(InputDevicesTest, HostKeysReadTheInstalledLibrarysKeysByName) {
  init();
  EXPECT_EQ(host_key_library_index(1), KEY_A);
  EXPECT_EQ(host_key_library_index(103), KEY_LSHIFT);
  EXPECT_EQ(host_key_library_index(107), KEY_ALT);
  EXPECT_EQ(host_key_library_index(114), KEY_CAPSLOCK);
  EXPECT_EQ(host_key_library_index(115), -1);
  EXPECT_EQ(host_key_library_index(-1), -1);
  lib_.key(KEY_LSHIFT, true);
  EXPECT_NE(osd_key_code_pressed(103), 0);
  EXPECT_EQ(osd_key_code_pressed(115), 0) << "the installed library's own number for LSHIFT is not a host code";
  lib_.key(KEY_CAPSLOCK, true);
  EXPECT_NE(osd_key_code_pressed(114), 0);
  // With every library key down, an out-of-range code that slipped through to the key array would
  // most likely read as pressed. Reading 0 shows that the range is checked first.
  for (int k = 0; k < KEY_MAX; k++) lib_.key(k, true);
  EXPECT_EQ(osd_key_code_pressed(-1), 0);
  EXPECT_EQ(osd_key_code_pressed(115), 0);
  EXPECT_EQ(osd_key_code_pressed(1 << 20), 0);
}

// With steadykey, queries read a snapshot that polls update. The poll that first sees A and B down
// does not report them yet, the poll that sees them released reports both as down, and the next
// poll, finding no change, clears them. A press too short for a stable poll is thus still seen
// once.
TEST_F(InputDevicesTest, SteadyKeyHoldsAShortPressUntilAStablePoll) {
  host_settings.steadykey = 1;
  init();
  HostBitmap* fake_screen = reinterpret_cast<HostBitmap*>(this);  // only compared against null
  Machine->scrbitmap = fake_screen;
  osd_input_poll();
  // A press and release between two polls while another key changes too.
  lib_.key(KEY_A, true);
  lib_.key(KEY_B, true);
  osd_input_poll();
  EXPECT_EQ(osd_key_code_pressed(1), 0) << "not yet in the snapshot";
  lib_.key(KEY_A, false);
  lib_.key(KEY_B, false);
  osd_input_poll();
  EXPECT_NE(osd_key_code_pressed(1), 0);
  EXPECT_NE(osd_key_code_pressed(2), 0);
  osd_input_poll();  // nothing changed: the snapshot is the live state
  EXPECT_EQ(osd_key_code_pressed(1), 0);
  EXPECT_EQ(osd_key_code_pressed(2), 0);

  // Without steadykey the live key counts.
  host_settings.steadykey = 0;
  // No init or poll comes between the setting and the query, so steadykey has to be looked at on
  // each query.
  lib_.key(KEY_A, true);
  EXPECT_NE(osd_key_code_pressed(1), 0);

  // Without a screen yet every query reads the live keys into the snapshot.
  host_settings.steadykey = 1;
  Machine->scrbitmap = nullptr;
  lib_.key(KEY_C, true);
  EXPECT_NE(osd_key_code_pressed(3), 0);
}

// One press gives a pulse counted in queries, not in time: 11 of the 13 reads are down and the
// last two are up. The second round shows that the count starts afresh with a new press.
TEST_F(InputDevicesTest, PausePressReadsDownForElevenQueries) {
  init();
  for (int press = 0; press < 2; press++) {
    lib_.press_pause();
    std::vector<int> reads;
    for (int i = 0; i < 13; i++) reads.push_back(osd_key_code_pressed(HOST_KEY_PAUSE) != 0);
    EXPECT_EQ(reads, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0})) << press;
  }
}

// The six mouse buttons come first, even with one mouse or none, then the stick directions, then
// the buttons. In 0x8209 the low three bits are joystick 1, the 8 is stick 1, 0x0200 is the Y axis
// and 0x8000 is the plus direction, where 0x4000 is minus. Button 3 has no stick or direction and
// is 0x0301.
TEST_F(InputDevicesTest, JoystickList) {
  lib_.add_joystick(1, 2, 4);
  host_settings.joystick = kJoyType;
  init();
  const std::vector<OsCodeInfo> list = joy_entries();
  ASSERT_EQ(list.size(), 14u);
  const char* names[] = {"MOUSE1 B1", "MOUSE1 B2", "MOUSE1 B3", "MOUSE2 B1", "MOUSE2 B2", "MOUSE2 B3",
                         "J1 Stick X -", "J1 Stick X +", "J1 Stick Y -", "J1 Stick Y +",
                         "J1 B1", "J1 B2", "J1 B3", "J1 B4"};
  const int codes[] = {0x4101, 0x4201, 0x4301, 0x4401, 0x4501, 0x4601, 0x4109, 0x8109,
                       0x4209, 0x8209, 0x0101, 0x0201, 0x0301, 0x0401};
  // Mouse buttons have no standard code; the joystick's entries take consecutive numbers in list
  // order.
  const uint32_t standard[] = {CODE_NO_STANDARD, CODE_NO_STANDARD, CODE_NO_STANDARD, CODE_NO_STANDARD,
                               CODE_NO_STANDARD, CODE_NO_STANDARD, 105, 106, 107, 108, 109, 110, 111, 112};
  for (size_t i = 0; i < list.size(); i++) {
    EXPECT_STREQ(list[i].name, names[i]);
    EXPECT_EQ(list[i].host_code, codes[i]) << names[i];
    EXPECT_EQ(static_cast<uint32_t>(list[i].standard_code), standard[i]) << names[i];
  }
}

// Each joystick asks for 5 * 3 * 2 directions and 32 buttons, 62 entries, so eight of them and the
// six mouse buttons would need 502. The list has to stop at 255 and still end with a null name, or
// joy_entries() would run on past it.
TEST_F(InputDevicesTest, JoystickListStaysInsideItsRoom) {
  for (int j = 0; j < 8; j++) lib_.add_joystick(5, 3, 32);
  host_settings.joystick = kJoyType;
  init();
  const std::vector<OsCodeInfo> list = joy_entries();
  EXPECT_EQ(list.size(), 255u);
  for (const OsCodeInfo& e : list) EXPECT_LT(std::strlen(e.name), 41u);
  // Joystick 5 on has no standard codes; joystick 8 cannot be coded.
  for (const OsCodeInfo& e : list) {
    // The low three bits hold the joystick number, so 7 is the highest that fits: 8 & 7 is 0.
    if ((e.host_code & 7) >= 5) {
      EXPECT_EQ(static_cast<uint32_t>(e.standard_code), CODE_NO_STANDARD) << e.name;
    }
  }
}

TEST_F(InputDevicesTest, JoystickAndMouseCodes) {
  lib_.add_joystick(2, 2, 4);
  lib_.add_joystick(1, 2, 2);
  host_settings.joystick = kJoyType;
  init();
  // Bit 0 is button 1 and bit 2 is button 3, so 0x5 holds both and leaves button 2 up.
  lib_.mouse_buttons(0x5);
  EXPECT_EQ(osd_joy_code_pressed(HOST_MOUSE1_B1), 1);
  EXPECT_EQ(osd_joy_code_pressed(HOST_MOUSE1_B2), 0);
  EXPECT_EQ(osd_joy_code_pressed(HOST_MOUSE1_B3), 1);
  EXPECT_EQ(osd_joy_code_pressed(HOST_MOUSE2_B1), 0) << "there is no second mouse";

  // The fake counts joysticks, sticks, axes and buttons from 0, the host codes from 1: (1, 0, 1)
  // here is (2, 1, 2) below. Direction 1 is minus and 2 is plus; 0 and 3 are no direction and read
  // as up.
  lib_.axis(1, 0, 1, 100, false, true);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_axis_code(2, 1, 2, 2)), 1);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_axis_code(2, 1, 2, 1)), 0);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_axis_code(2, 1, 2, 0)), 0);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_axis_code(2, 1, 2, 3)), 0);
  lib_.axis(0, 1, 0, -100, true, false);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_axis_code(1, 2, 1, 1)), 1);
  lib_.button(1, 1, true);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_button_code(2, 2)), 1);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_button_code(2, 3)), 0) << "joystick 2 has two buttons";
  EXPECT_EQ(osd_joy_code_pressed(host_joy_axis_code(2, 2, 1, 1)), 0) << "joystick 2 has one stick";
  EXPECT_EQ(osd_joy_code_pressed(host_joy_axis_code(2, 1, 3, 1)), 0) << "its stick has two axes";
  // All buttons are held on both joysticks, so a code for joystick 3 or 0 that landed on a
  // neighbour's data would read as pressed.
  for (int j = 0; j < 2; j++)
    for (int b = 0; b < 4; b++) lib_.button(j, b, true);
  EXPECT_EQ(osd_joy_code_pressed(host_joy_button_code(3, 1)), 0) << "joystick 3 is not there";
  EXPECT_EQ(osd_joy_code_pressed(host_joy_button_code(0, 1)), 0);
  EXPECT_EQ(osd_joy_code_pressed(-1), 0);
}

// A nonzero argument empties the typing buffer before reading, so the waiting 'y' is lost. The
// single clear counted at the end shows that neither init nor a read with 0 empties it.
TEST_F(InputDevicesTest, TypedCharacters) {
  init();
  EXPECT_EQ(osd_key_read_char(0), 0);
  lib_.type_char('x');
  lib_.type_char('y');
  EXPECT_EQ(osd_key_read_char(0), 'x');
  EXPECT_EQ(osd_key_read_char(1), 0) << "flushed first";
  EXPECT_EQ(lib_.calls().buffer_clears, 1);
}

// The first read of a pair fetches the movement and returns half, rounded toward zero; the second
// returns the rest, so nothing is lost. 5 gives 2 and 3, -7 gives -3 and -4, and 1 gives 0 and 1.
TEST_F(InputDevicesTest, MouseMovementIsSpreadOverTwoFrames) {
  init();
  struct Move {
    int mx, my, first_x, first_y, second_x, second_y;
  } moves[] = {{5, -5, 2, -2, 3, -3}, {0, 1, 0, 0, 0, 1}, {-7, 8, -3, 4, -4, 4}};
  for (const Move& m : moves) {
    lib_.mouse_move(m.mx, m.my);
    int x, y;
    osd_trackball_read(0, &x, &y);
    EXPECT_EQ(x, m.first_x);
    EXPECT_EQ(y, m.first_y);
    lib_.mouse_move(100, 100);  // read on the next frame pair
    osd_trackball_read(0, &x, &y);
    EXPECT_EQ(x, m.second_x);
    EXPECT_EQ(y, m.second_y);
    // These two reads use up the 100s, so that the next case starts on a fresh pair with only its
    // own movement.
    int dx, dy;
    osd_trackball_read(0, &dx, &dy);
    osd_trackball_read(0, &dx, &dy);
  }
  // Only player 0 has a mouse. Starting from 1 shows that the call writes zeros and does not just
  // leave the variables alone.
  int x = 1, y = 1;
  lib_.mouse_move(4, 4);
  osd_trackball_read(1, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(InputDevicesTest, MissingMouseSwitchesTheOptionOff) {
  lib_.fail_mouse(true);
  init();
  EXPECT_EQ(host_settings.mouse, 0);
  lib_.mouse_move(10, 10);
  int x = 1, y = 1;
  osd_trackball_read(0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  osd_input_close();
  host_settings.mouse = 0;
  lib_.fail_mouse(false);
  init();
  // The count covers both inits: the failed attempt above is the one install, and the second init
  // adds none.
  EXPECT_EQ(lib_.calls().mouse_installs, 1) << "with the option off no mouse is installed";
}

// Players are counted from 0 here. A missing axis, a player without a joystick and a negative
// player all read 0, and so does everything while no joystick type is chosen.
TEST_F(InputDevicesTest, AnalogJoystickPositions) {
  lib_.add_joystick(1, 2, 2);
  lib_.add_joystick(1, 1, 2);
  int x = 1, y = 1;
  init();  // no joystick type chosen
  osd_analog_joy_read(0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  osd_input_close();
  host_settings.joystick = kJoyType;
  init();
  lib_.axis(0, 0, 0, -40, true, false);
  lib_.axis(0, 0, 1, 77, false, true);
  lib_.axis(1, 0, 0, 12, false, false);
  osd_analog_joy_read(0, &x, &y);
  EXPECT_EQ(x, -40);
  EXPECT_EQ(y, 77);
  osd_analog_joy_read(1, &x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 0) << "one axis only";
  osd_analog_joy_read(2, &x, &y);
  EXPECT_EQ(x, 0);
  osd_analog_joy_read(-1, &x, &y);
  EXPECT_EQ(x, 0);
}

TEST_F(InputDevicesTest, JoystickInstallation) {
  // The installs field lists the type passed to each install call in order. Matching calibration
  // data leaves it empty, since no separate install is needed; data of another type means one
  // removal and then an install. A failed install sets the chosen type to 0.
  struct Case {
    const char* what;
    bool data;
    int data_type;
    bool install_fails;
    std::vector<int> installs;
    int removes;
    int type_after;
    std::vector<std::string> log;
    std::string out;
  } cases[] = {
      {"no calibration data", false, 0, false, {kJoyType}, 0, kJoyType,
       {"No calibration data found\n", "Installed Fake Scripted joystick\n"}, ""},
      {"data of another joystick", true, 0x1234, false, {kJoyType}, 1, kJoyType,
       {"Calibration data is from different joystick\n", "Installed Fake Scripted joystick\n"}, ""},
      {"matching data", true, kJoyType, false, {}, 0, kJoyType, {"Installed Fake Scripted joystick\n"}, ""},
      {"install fails", false, 0, true, {kJoyType}, 0, 0, {"No calibration data found\n", "Joystick not found\n"},
       "Joystick not found.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeInputLibrary lib;  // the fixture's comes back afterwards
    lib.add_joystick(1, 2, 2);
    lib.calibration_data(c.data, c.data_type);
    lib.fail_joystick_install(c.install_fails);
    host_settings.joystick = kJoyType;
    LogCapture log;
    testing::internal::CaptureStdout();
    osd_input_init();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(lib.calls().joystick_installs, c.installs);
    EXPECT_EQ(lib.calls().joystick_removes, c.removes);
    EXPECT_EQ(host_settings.joystick, c.type_after);
    size_t at = 0;
    // Each search starts where the last line was found, so the lines must appear in this order,
    // though others may stand between them.
    for (const std::string& line : c.log) {
      const size_t found = log.text().find(line, at);
      EXPECT_NE(found, std::string::npos) << line;
      if (found != std::string::npos) at = found;
    }
    osd_input_poll();
    // After a failed install the type is 0, and the poll must then leave the joystick alone.
    EXPECT_EQ(lib.calls().joystick_polls, c.type_after != 0 ? 1 : 0);
    osd_input_close();
    EXPECT_EQ(lib.calls().keyboard_removes, 1);
  }
  host_settings.joystick = 0;
  LogCapture log;
  init();
  EXPECT_TRUE(log.contains("Joystick not found\n"));
  EXPECT_EQ(lib_.calls().joystick_installs.size(), 0u);
}

// The calibration loop: osd_calib_next() gives the instruction for a joystick still flagged,
// osd_calib_step() calibrates it, and a null instruction ends the loop before osd_calib_end()
// saves. Only joysticks 1 and 2 are flagged, so 0 is never calibrated.
TEST_F(InputDevicesTest, Calibration) {
  lib_.add_joystick(1, 2, 2);
  lib_.add_joystick(1, 2, 2);
  lib_.add_joystick(1, 2, 2);
  init();
  EXPECT_EQ(osd_calib_needed(), 0);
  osd_input_close();
  host_settings.joystick = kJoyType;
  init();
  EXPECT_NE(osd_calib_needed(), 0);
  EXPECT_EQ(osd_calib_begin(), 0);
  EXPECT_EQ(lib_.calls().joystick_removes, 1);
  lib_.set_joystick_flags(1, JOYFLAG_CALIBRATE);
  lib_.set_joystick_flags(2, JOYFLAG_CALIBRATE);
  EXPECT_STREQ(osd_calib_next(), "Centre the joystick");
  osd_calib_step();
  EXPECT_STREQ(osd_calib_next(), "Centre the joystick");
  osd_calib_step();
  EXPECT_EQ(osd_calib_next(), nullptr);
  osd_calib_end();
  EXPECT_EQ(lib_.calls().calibrations, (std::vector<int>{1, 2}));
  EXPECT_EQ(lib_.calls().joystick_saves, 1);
}

// The hot-rod panels rewrite the default table in place.
class InputHotrodTest : public InputDevicesTest {
 protected:
  void TearDown() override {
    default_input_table = default_input_table_builtin();
    InputDevicesTest::TearDown();
  }
  // Finds a row by its name. The reference points into the table, so use it before the table is
  // replaced. An unknown name fails the test and returns the last row, only to have something
  // valid to return.
  const ControlSequence& row(const char* name) {
    for (const DefaultInputEntry& e : default_input_table)
      if (e.name != nullptr && std::strcmp(e.name, name) == 0) return e.seq;
    ADD_FAILURE() << name;
    return default_input_table.back().seq;
  }
  static ControlSequence seq(std::initializer_list<ControlCode> codes) { return make_seq(codes); }
};

TEST_F(InputHotrodTest, OffLeavesTheTable) {
  init();
  osd_hotrod_defaults(default_input_table.data());
  for (int r = 0; r < DEFAULT_INPUT_ROWS; r++)
    EXPECT_TRUE(same(default_input_table[r].seq, default_input_table_builtin()[r].seq)) << r;
}

// Direction rows get the keypad key or the joystick, and the paddle follows P1 Left. The two-stick
// row P1 Left/Up gets the key alone.
TEST_F(InputHotrodTest, HotrodPanel) {
  SyntheticGame game("synth");
  Machine->gamedrv = &game.game;
  host_settings.hotrod = 1;
  init();
  osd_hotrod_defaults(default_input_table.data());
  EXPECT_TRUE(same(row("UI Up"), seq({KEYCODE_8_PAD, CODE_OR, joycode(0, JOYCODE_UP)})));
  EXPECT_TRUE(same(row("P1 Left"), seq({KEYCODE_4_PAD, CODE_OR, joycode(0, JOYCODE_LEFT)})));
  EXPECT_TRUE(same(row("Paddle"), seq({KEYCODE_4_PAD, CODE_OR, joycode(0, JOYCODE_LEFT)})));
  EXPECT_TRUE(same(row("UI Select"), seq({KEYCODE_LCONTROL})));
  EXPECT_TRUE(same(row("Coin 2"), seq({KEYCODE_4})));
  EXPECT_TRUE(same(row("P1 Left/Up"), seq({KEYCODE_8_PAD})));
  EXPECT_TRUE(same(row("P1 Button 2"), seq({KEYCODE_LALT})));
  EXPECT_TRUE(same(row("P2 Button 6"), seq({KEYCODE_OPENBRACE})));
  EXPECT_TRUE(same(row("P1 Button 7"), seq({KEYCODE_C})));
}

// The Neo Geo layout is chosen by ancestry: the BIOS record may be the game's parent or its
// parent's parent. It moves button 1 to C and empties buttons 5 and 8, while a plain game on the
// same panel keeps LCONTROL and Z.
TEST_F(InputHotrodTest, HotrodSeOnNeoGeoGames) {
  SyntheticGame neo("synthneo", "Neo", &neogeo_bios_record);
  SyntheticGame clone("synthneo2", "Neo clone", &neo.game);
  SyntheticGame plain("synth");
  host_settings.hotrod = 2;
  init();
  for (const GameRecord* g : {&neo.game, &clone.game}) {
    // The defaults are written over the table in place, so each game needs the built-in rows back
    // or it would be checked against the previous game's result.
    default_input_table = default_input_table_builtin();
    Machine->gamedrv = g;
    osd_hotrod_defaults(default_input_table.data());
    EXPECT_TRUE(same(row("P1 Button 1"), seq({KEYCODE_C})));
    EXPECT_TRUE(same(row("P1 Button 5"), seq({})));
    EXPECT_TRUE(same(row("P1 Button 8"), seq({})));
    EXPECT_TRUE(same(row("P2 Button 1"), seq({KEYCODE_CLOSEBRACE})));
    EXPECT_TRUE(same(row("P2 Button 4"), seq({KEYCODE_OPENBRACE})));
    EXPECT_TRUE(same(row("UI Select"), seq({KEYCODE_LCONTROL})));
  }
  default_input_table = default_input_table_builtin();
  Machine->gamedrv = &plain.game;
  osd_hotrod_defaults(default_input_table.data());
  EXPECT_TRUE(same(row("P1 Button 1"), seq({KEYCODE_LCONTROL})));
  EXPECT_TRUE(same(row("P1 Button 5"), seq({KEYCODE_Z})));
}

}  // namespace
