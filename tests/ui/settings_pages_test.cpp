// The settings pages, one frame at a time with the keys of each frame: DIP
// switches, input recording on the general and the game page, the analog
// controls, the joystick calibration on the fake library, the bookkeeping
// text and the list limits.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common.h"
#include "inptport.h"
#include "input.h"
#include "ui/ui_page_fixture.h"
#include "ui/ui_settings.h"
#include "ui/uitext.h"

namespace {

using namespace vorn_test;

// Looks expected text up by its id, so the checks follow the string table and not a fixed wording.
std::string s(int id) { return ui_string_lookup(id); }

// Builds a setting with extra flags in its type word, for settings that are hidden or need cheats.
// The mask is 0 because the mask belongs to the switch entry above it.
InputPortDef def_setting(uint16_t value, const char* name, uint32_t flags) {
  return {0, value, IPT_DIPSWITCH_SETTING | flags, name};
}
// The same for the switch itself, which carries the mask and the value it starts with.
InputPortDef def_switch(uint16_t mask, uint16_t value, const char* name, uint32_t flags) {
  return {mask, value, IPT_DIPSWITCH_NAME | flags, name};
}

class SettingsPageTest : public UiPageTest {
 protected:
  InputPort* entry(const char* name) {
    // Takes the first entry of that name, so it suits names that occur once. Null and
    // IP_NAME_DEFAULT are ruled out before strcmp because they are not names to compare.
    for (InputPort* p = Machine->input_ports; p->type != IPT_END; p++)
      if (p->name != nullptr && p->name != IP_NAME_DEFAULT && std::strcmp(p->name, name) == 0) return p;
    // A missing name fails the test but still returns a valid entry, so the caller can go on
    // without a null pointer.
    ADD_FAILURE() << "no entry " << name;
    return Machine->input_ports;
  }
  // Tells whether the arrow was drawn in the last frame, so run a frame before asking.
  bool left_arrow() const { return shows(s(32)); }
  bool right_arrow() const { return shows(s(33)); }
};

// ---- DIP switches

class DipPageTest : public SettingsPageTest {
 protected:
  // Lives has two settings of value 0x01, one for cheats and one hidden, between the plain values
  // 0x02 and 0x00. The last two switches are there to be left out of the list, one by its unused
  // flag and the other while cheats are off.
  void SetUp() override {
    SettingsPageTest::SetUp();
    ports({def_start(),
           def_dipname(0x03, 0x03, "Lives"),
           def_dipsetting(0x03, "1"),
           def_dipsetting(0x02, "2"),
           def_setting(0x01, "3", IPF_CHEAT),
           def_setting(0x01, "3 hidden", IPF_UNUSED),
           def_dipsetting(0x00, "4"),
           def_dipname(0x04, 0x08, "Mode"),  // matches none of its settings
           def_dipsetting(0x00, "Off"),
           def_dipsetting(0x04, "On"),
           def_switch(0x10, 0x10, "Hidden Switch", IPF_UNUSED),
           def_dipsetting(0x10, "Off"),
           def_switch(0x20, 0x20, "Cheat Switch", IPF_CHEAT),
           def_dipsetting(0x20, "Off"),
           def_end()});
  }
};

TEST_F(DipPageTest, RightAndLeftWalkTheShownSettings) {
  InputPort* lives = entry("Lives");
  // The page state is the selected line counted from 1. A frame returns the state for the next
  // one, so it is passed along through the test.
  int st = frame(ui_dip_switch_page, 1);
  EXPECT_TRUE(shows("Lives"));
  EXPECT_FALSE(shows("Hidden Switch"));
  EXPECT_FALSE(shows("Cheat Switch"));
  EXPECT_FALSE(left_arrow()) << "no left arrow on the first setting";
  EXPECT_TRUE(right_arrow());

  // The walk follows table order, not numeric order: 0x03, 0x02, then 0x00, and back the same way.
  // The ends do not wrap.
  const struct Step {
    int key;
    uint16_t value;
    bool left, right;  // arrows in the next frame
  } steps[] = {
      {KEY_RIGHT, 0x02, true, true},
      {KEY_RIGHT, 0x00, true, false},  // the cheat-only and the hidden setting passed over
      {KEY_RIGHT, 0x00, true, false},  // Right on the last does nothing
      {KEY_LEFT, 0x02, true, true},
      {KEY_LEFT, 0x03, false, true},
      {KEY_LEFT, 0x03, false, true},  // Left on the first does nothing
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "to " << step.value);
    st = frame(ui_dip_switch_page, st, step.key);
    EXPECT_EQ(lives->default_value, step.value);
    // The key frame changes the value, and a second frame without a key is needed to see the
    // arrows that belong to it.
    frame(ui_dip_switch_page, st);
    EXPECT_EQ(left_arrow(), step.left);
    EXPECT_EQ(right_arrow(), step.right);
  }
}

TEST_F(DipPageTest, InvalidValueShowsInvalidAndRightSetsTheFirst) {
  InputPort* mode = entry("Mode");
  int st = frame(ui_dip_switch_page, 1, KEY_DOWN);
  EXPECT_EQ(st, 2);
  frame(ui_dip_switch_page, st);
  EXPECT_TRUE(shows(s(11)));
  // With no current setting there is no first or last position, so both arrows are shown.
  EXPECT_TRUE(left_arrow());
  EXPECT_TRUE(right_arrow());
  st = frame(ui_dip_switch_page, st, KEY_RIGHT);
  // 0x00 is the value of "Off", the first setting listed under Mode.
  EXPECT_EQ(mode->default_value, 0x00);
  frame(ui_dip_switch_page, st);
  EXPECT_FALSE(shows(s(11)));
  EXPECT_TRUE(shows("Off"));

  // Puts the unmatched value back so that Left can be tried from the same start as Right.
  mode->default_value = 0x08;
  frame(ui_dip_switch_page, st, KEY_LEFT);
  EXPECT_EQ(mode->default_value, 0x00) << "Left from no setting takes the first too";
}

TEST_F(DipPageTest, ListAndLeaving) {
  EXPECT_EQ(frame(ui_dip_switch_page, 1, KEY_UP), 3) << "two switches and the return item";
  EXPECT_EQ(frame(ui_dip_switch_page, 3, KEY_ENTER), 0) << "Select on the return item goes back";
  EXPECT_EQ(frame(ui_dip_switch_page, 1, KEY_ENTER), 1) << "Select on a switch stays";
  EXPECT_EQ(frame(ui_dip_switch_page, 2, KEY_ESC), 0);
  EXPECT_EQ(frame(ui_dip_switch_page, 2, KEY_TAB), -1);

  run_options.cheat = 1;
  EXPECT_EQ(frame(ui_dip_switch_page, 1, KEY_UP), 4) << "the cheat switch shows with cheats on";
  InputPort* lives = entry("Lives");
  lives->default_value = 0x02;
  // From 0x02 one step right now lands on 0x01. With cheats off the same step gives 0x00.
  frame(ui_dip_switch_page, 1, KEY_RIGHT);
  EXPECT_EQ(lives->default_value, 0x01) << "the cheat setting is a setting now";
}

// A page with nothing to list returns 0 in its first frame and draws nothing, so no empty menu
// flashes up.
TEST_F(SettingsPageTest, NoSwitchesNoAnalogInputsReturnAtOnce) {
  ports({def_start(), def_bit(0x01, 0x01, IPT_BUTTON1), def_end()});
  EXPECT_EQ(frame(ui_dip_switch_page, 1), 0);
  EXPECT_EQ(frame(ui_analog_page, 1), 0);
  EXPECT_TRUE(rec_->calls().empty());
}

// ---- inputs

uint32_t record_now;
// The recording code takes its clock as a plain function, so the time sits in a global that tests
// push forward by hand.
uint32_t record_clock() { return record_now; }

// Adds a hand-driven recording clock and a game with two buttons, so that key recording can be run
// to its timeout without waiting.
class InputPageTest : public SettingsPageTest {
 protected:
  void SetUp() override {
    SettingsPageTest::SetUp();
    codeseq_record_set_clock(record_clock);
    ports({def_start(), def_bit(0x01, 0x01, IPT_BUTTON1), def_bit(0x02, 0x02, IPT_BUTTON2), def_end()});
  }
  void TearDown() override {
    // Takes the test clock out again before the base class cleans up.
    codeseq_record_set_clock(nullptr);
    SettingsPageTest::TearDown();
  }
  // Select, one key, then the recording's timeout: the page state after.
  template <typename Page>
  int record(Page page, int st, int key) {
    st = frame(page, st, KEY_ENTER);
    // The recording flag is a bit in the state less one, next to the line number, so one is taken
    // off before the test.
    EXPECT_NE((st - 1) & UI_RECORDING, 0);
    st = frame(page, st);  // keys held at the start are not taken
    st = frame(page, st, key);
    // Jumps past the timeout. The frame after it sees that no more keys follow and stores the
    // sequence.
    record_now += 1000;
    return frame(page, st);
  }
  // Color 1 is how these tests tell an inverted row from a normal one. One such glyph is enough.
  bool inverted_drawn() const {
    for (const DrawgfxCall& d : rec_->draws())
      if (d.color == 1) return true;
    return false;
  }
};

TEST_F(InputPageTest, CancelWhileRecording) {
  // General page: the first row ("Config Menu") is left with no keys.
  int st = frame(ui_general_input_page, 1, KEY_ENTER);
  EXPECT_EQ(st, UI_RECORDING + 1);
  frame(ui_general_input_page, st);
  // While a row is recording, the two arrows mark it.
  EXPECT_TRUE(left_arrow());
  EXPECT_TRUE(right_arrow());
  st = frame(ui_general_input_page, st, KEY_ESC);
  EXPECT_EQ(st, 1) << "recording over, the page stays";
  EXPECT_TRUE(same(default_input_table[0].seq, make_seq({CODE_NONE})));
  frame(ui_general_input_page, st);
  EXPECT_TRUE(shows("None"));

  // Game page: an input with keys of its own goes back to its default.
  InputPort* button = Machine->input_ports;
  while (button->type != IPT_BUTTON1) button++;
  // Gives the button keys of its own first, since the cancel below must have something to undo.
  st = record(ui_game_input_page, 1, KEY_Z);
  EXPECT_TRUE(same(button->seq, make_seq({KEYCODE_Z})));
  frame(ui_game_input_page, st);
  EXPECT_TRUE(inverted_drawn()) << "keys of its own";
  st = frame(ui_game_input_page, st, KEY_ENTER);
  st = frame(ui_game_input_page, st, KEY_ESC);
  // The two pages differ here: a cancel leaves CODE_NONE on the general page but CODE_DEFAULT on
  // the game page, where the input follows the general setting again.
  EXPECT_TRUE(same(button->seq, make_seq({CODE_DEFAULT})));
  frame(ui_game_input_page, st);
  EXPECT_FALSE(inverted_drawn());
}

TEST_F(InputPageTest, SecondRecordingAddsAnAlternative) {
  InputPort* button = Machine->input_ports;
  while (button->type != IPT_BUTTON1) button++;
  // The row stays selected between the two recordings, which is what makes the second one join the
  // first with CODE_OR.
  int st = record(ui_game_input_page, 1, KEY_Z);
  st = record(ui_game_input_page, st, KEY_X);
  EXPECT_TRUE(same(button->seq, make_seq({KEYCODE_Z, CODE_OR, KEYCODE_X})));
  // Moving away and back replaces again.
  st = frame(ui_game_input_page, st, KEY_DOWN);
  // Down and Up end on the same row, but the move breaks the chain, so the next recording stores C
  // alone in place of both old keys.
  st = frame(ui_game_input_page, st, KEY_UP);
  record(ui_game_input_page, st, KEY_C);
  EXPECT_TRUE(same(button->seq, make_seq({KEYCODE_C})));

  // An empty recording (nothing pressed) is a cancel on the general page.
  record_now += 1000;
  int g = frame(ui_general_input_page, 1, KEY_ENTER);
  // No key is pressed and the clock stands still in these frames, so the recording flag must stay
  // set.
  for (int i = 0; i < 3; i++) g = frame(ui_general_input_page, g);
  EXPECT_NE((g - 1) & UI_RECORDING, 0) << "without a key the recording waits";
}

TEST_F(InputPageTest, GeneralListLeavesOutUnknownAndCheatRows) {
  int total = frame(ui_general_input_page, 1, KEY_UP);  // wraps to the return item
  int rows = 0;
  // Counts the rows straight from the table, so the expected length follows it. The mask 0xff
  // takes the input type without its flag bits.
  for (const DefaultInputEntry& r : default_input_table) {
    if (r.type == IPT_END) break;
    if (r.name != nullptr && (r.type & 0xff) != IPT_UNKNOWN) rows++;
  }
  EXPECT_EQ(total, rows + 1);
  EXPECT_EQ(frame(ui_general_input_page, total, KEY_ENTER), 0);
}

// ---- analog controls

TEST_F(SettingsPageTest, AnalogSpeedSensitivityAndReverse) {
  // The dial starts with sensitivity 50 and speed 10, packed into the entry right after it.
  ports({def_start(), def_bit(0xff, 0x80, IPT_DIAL), def_analog_ext(0, 0xff, 50, 10), def_end()});
  InputPort* dial = Machine->input_ports;
  while ((dial->type & 0xff) != IPT_DIAL) dial++;
  const InputPort* ext = dial + 1;
  // Both values share the type word of the extension entry: the speed in bits 16 to 23, the
  // sensitivity in bits 8 to 15.
  auto speed = [&] { return static_cast<int>((ext->type >> 16) & 0xff); };
  auto sensitivity = [&] { return static_cast<int>((ext->type >> 8) & 0xff); };

  frame(ui_analog_page, 1);
  EXPECT_TRUE(shows("10"));
  EXPECT_TRUE(left_arrow());
  EXPECT_TRUE(right_arrow());
  // Twenty steps from 10 would pass zero, so this shows that the speed stops at 1.
  for (int i = 0; i < 20; i++) frame(ui_analog_page, 1, KEY_LEFT);
  EXPECT_EQ(speed(), 1);
  // From 1 it takes 254 steps to reach 255. The rest must not wrap the 8-bit field or spill into
  // the bits above.
  for (int i = 0; i < 300; i++) frame(ui_analog_page, 1, KEY_RIGHT);
  EXPECT_EQ(speed(), 255);

  // An analog input has three lines: speed in state 1, reverse in state 2 and sensitivity in state
  // 3. Reverse is a flag on the dial itself, not on the extension entry.
  EXPECT_EQ(dial->type & IPF_REVERSE, 0u);
  frame(ui_analog_page, 2, KEY_LEFT);
  EXPECT_NE(dial->type & IPF_REVERSE, 0u);
  frame(ui_analog_page, 2);
  EXPECT_TRUE(shows(s(7)));
  frame(ui_analog_page, 2, KEY_LEFT);
  EXPECT_EQ(dial->type & IPF_REVERSE, 0u);
  frame(ui_analog_page, 2, KEY_RIGHT);
  EXPECT_NE(dial->type & IPF_REVERSE, 0u) << "either arrow flips it";

  frame(ui_analog_page, 3);
  EXPECT_TRUE(shows(" 50%"));
  // Sixty steps down from 50 stop at 1 as well. The speed is left at 255 so that a careless write
  // to the shared word would show.
  for (int i = 0; i < 60; i++) frame(ui_analog_page, 3, KEY_LEFT);
  EXPECT_EQ(sensitivity(), 1);
  EXPECT_EQ(speed(), 255) << "the other field kept";
  EXPECT_EQ(frame(ui_analog_page, 1, KEY_UP), 4) << "three lines and the return item";
}

// ---- calibration and bookkeeping

TEST_F(SettingsPageTest, CalibrationStepsThenStores) {
  // The flag on the fake library is what gives the page a step to ask for.
  lib_.set_joystick_flags(0, JOYFLAG_CALIBRATE);
  int st = frame(ui_calibration_page, 1);
  EXPECT_TRUE(shows("Centre the joystick"));
  EXPECT_NE((st - 1) & UI_RECORDING, 0) << "waiting for the user";
  // A frame without a key must change nothing: the page waits and no calibration call is made.
  st = frame(ui_calibration_page, st);
  EXPECT_NE((st - 1) & UI_RECORDING, 0);
  EXPECT_TRUE(lib_.calls().calibrations.empty());
  st = frame(ui_calibration_page, st, KEY_ENTER);
  // Select carries out the step for joystick 0, but saving waits until the page finds that no step
  // is left.
  EXPECT_EQ(lib_.calls().calibrations, std::vector<int>{0});
  EXPECT_EQ(lib_.calls().joystick_saves, 0);
  st = frame(ui_calibration_page, st);
  EXPECT_EQ(st, 0) << "no further step: back to the menu";
  EXPECT_EQ(lib_.calls().joystick_saves, 1);

  // Raises the flag again so that there is a step to cancel.
  lib_.set_joystick_flags(0, JOYFLAG_CALIBRATE);
  st = frame(ui_calibration_page, 1);
  EXPECT_EQ(frame(ui_calibration_page, st, KEY_ESC), 0);
  EXPECT_EQ(lib_.calls().joystick_saves, 1) << "a cancel stores nothing";
}

TEST_F(SettingsPageTest, BookkeepingText) {
  // Index 1 is slot B and index 3 is slot D. This covers a count with a lockout, a lockout without
  // a count, and slots with neither.
  coin_count[1] = 5;
  coin_lockout[1] = 1;
  coin_lockout[3] = 1;
  const std::string coins = s(65) + " A: " + s(9) + "\n" + s(65) + " B: 5 " + s(66) + "\n" + s(65) + " C: " + s(9) +
                            "\n" + s(65) + " D: " + s(9) + " " + s(66) + "\n";
  const std::string back = "\n\t" + s(36) + " " + s(4) + " " + s(37);
  EXPECT_EQ(std::string(ui_bookkeeping_text()), coins + back);
  // The ticket line appears only when the count is not zero, and then comes before the coins.
  ticket_dispenser_count = 12;
  EXPECT_EQ(std::string(ui_bookkeeping_text()), s(64) + ": 12\n\n" + coins + back);
  EXPECT_EQ(frame(ui_bookkeeping_page, 1), 1);
  EXPECT_TRUE(shows(s(66)));
  EXPECT_EQ(frame(ui_bookkeeping_page, 1, KEY_ENTER), 0);
  EXPECT_EQ(frame(ui_bookkeeping_page, 1, KEY_TAB), -1);
  // These counters are globals that outlive the fixture, so they go back to zero for the tests
  // that follow.
  coin_count[1] = 0;
  coin_lockout[1] = coin_lockout[3] = 0;
  ticket_dispenser_count = 0;
}

// ---- limits

TEST_F(SettingsPageTest, ListsStopAtTheirLimits) {
  std::vector<InputPortDef> defs;
  // lines_each is the number of menu lines one entry takes. An analog input takes three, so its
  // page is three times as long as its limit.
  const struct Case {
    const char* what;
    int (*page)(HostBitmap*, int);
    int limit;
    int lines_each;
  } cases[] = {
      {"DIP switches", ui_dip_switch_page, UI_MAX_DIP_SWITCHES, 1},
      {"game inputs", ui_game_input_page, UI_MAX_INPUTS, 1},
      {"analog inputs", ui_analog_page, UI_MAX_ANALOG_INPUTS, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous table is freed and both pointers are cleared before ports() installs the next
    // one.
    inport_array_free(Machine->input_ports);
    inport_array_free(Machine->input_ports_default);
    Machine->input_ports = Machine->input_ports_default = nullptr;
    defs.clear();
    for (int i = 0; i <= c.limit; i++) {  // one past the limit
      // A new port begins after every 20 entries, to spread the long list over several ports.
      if (i % 20 == 0) defs.push_back(def_start());
      const uint16_t bit = static_cast<uint16_t>(1u << (i % 16));
      // The page under test decides what one entry is: a switch with a setting, a button, or an
      // analog input with its extension.
      if (c.page == ui_dip_switch_page) {
        defs.push_back(def_dipname(bit, bit, "Switch"));
        defs.push_back(def_dipsetting(bit, "On"));
      } else if (c.page == ui_game_input_page) {
        defs.push_back(def_bit(bit, bit, IPT_BUTTON1));
      } else {
        defs.push_back(def_bit(0xff, 0x80, IPT_PADDLE));
        defs.push_back(def_analog_ext(0, 0xff, 50, 10));
      }
    }
    defs.push_back(def_end());
    ports(defs);
    // The state after wrapping up to the return item gives the length: limit times lines plus one.
    // The extra entry would make it longer.
    EXPECT_EQ(frame(c.page, 1, KEY_UP), c.limit * c.lines_each + 1) << "the limit and the return item";
  }
}

}  // namespace
