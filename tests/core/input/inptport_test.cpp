/*
 * Checks digital input ports from definition to game read. inport_array_build() turns a definition
 * list into port entries with their code sequences, and CODE_DEFAULT in an entry sends the lookup
 * on to the default input table. Each update then starts from the default bits, applies the held
 * keys with the rules for joysticks, impulses, toggles and coin locks, and leaves one word per
 * port for inport_read(). The build tests look at the entries and sequences, the update tests at
 * the words frame by frame.
 */
#include <string>
#include <vector>

#include "common.h"
#include "input_fixture.h"
#include "support/log_capture.h"

using namespace vorn_test;

namespace {

using InptportBuildTest = InputTest;

// An entry without def_codes() takes the table default; with it, the codes given are joined by
// "or" and a CODE_NONE on either side is left out. CODE_DEFAULT as the first code wins over the
// second, and two CODE_NONE give an input that no key triggers. def_codes() changes an entry and
// makes none of its own, so the array is shorter than the list.
TEST_F(InptportBuildTest, EntriesTakeTheirCodesOrTheDefault) {
  ports({def_start(),
         def_bit(0x01, 0x01, IPT_BUTTON1),
         def_bit(0x02, 0x02, IPT_BUTTON2), def_codes(KEYCODE_Q, joycode(1, JOYCODE_UP)),
         def_bit(0x04, 0x04, IPT_BUTTON3), def_codes(KEYCODE_W, CODE_NONE),
         def_bit(0x08, 0x08, IPT_BUTTON4), def_codes(CODE_NONE, KEYCODE_E),
         def_bit(0x10, 0x10, IPT_BUTTON5), def_codes(CODE_DEFAULT, KEYCODE_E),
         def_bit(0x20, 0x20, IPT_BUTTON6), def_codes(CODE_NONE, CODE_NONE),
         def_dipname(0xc0, 0x40, "Lives"), def_dipsetting(0x40, "3"), def_dipsetting(0x80, "5"),
         def_start(),
         def_bit(0xff, 0x80, IPT_DIAL), def_analog_ext(0, 0, 50, 10), def_codes(KEYCODE_A, CODE_NONE),
         def_codes(KEYCODE_B, CODE_NONE),
         def_bit(0xff00, 0x0000, IPT_PADDLE), def_analog_ext(0x10, 0xf0, 100, 4),
         def_end()});
  // The array has 16 entries: index 7 is the "Lives" switch and index 14 the paddle's extension.
  const InputPort* p = Machine->input_ports;
  struct Want {
    uint32_t type;
    ControlSequence seq;
  } want[] = {
      {PORT_START, make_seq({CODE_NONE})},
      {IPT_BUTTON1, make_seq({CODE_DEFAULT})},
      {IPT_BUTTON2, make_seq({KEYCODE_Q, CODE_OR, joycode(1, JOYCODE_UP)})},
      {IPT_BUTTON3, make_seq({KEYCODE_W})},
      {IPT_BUTTON4, make_seq({KEYCODE_E})},
      {IPT_BUTTON5, make_seq({CODE_DEFAULT})},
      {IPT_BUTTON6, make_seq({})},
      {IPT_DIPSWITCH_NAME, make_seq({})},
      {IPT_DIPSWITCH_SETTING, make_seq({})},
      {IPT_DIPSWITCH_SETTING, make_seq({})},
      {PORT_START, make_seq({})},
      {IPT_DIAL, make_seq({KEYCODE_A})},
      {ipt_extension(50, 10), make_seq({KEYCODE_B})},
      {IPT_PADDLE, make_seq({CODE_DEFAULT})},
      {ipt_extension(100, 4), make_seq({CODE_DEFAULT})},
      {IPT_END, make_seq({})},
  };
  for (size_t i = 0; i < std::size(want); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p[i].type, want[i].type);
    EXPECT_TRUE(same(p[i].seq, want[i].seq));
  }
  EXPECT_EQ(p[7].mask, 0xc0);
  EXPECT_EQ(p[7].default_value, 0x40);
  EXPECT_STREQ(p[7].name, "Lives");
  EXPECT_EQ(p[14].mask, 0x10);  // the extension's minimum and maximum
  EXPECT_EQ(p[14].default_value, 0xf0);
}

// The port state has room for 20 ports and 1024 entries, so each limit is tried on both sides. A
// list that breaks a rule gives a null array and one logged error.
TEST_F(InptportBuildTest, ListsBeyondThePortStateAreRefused) {
  LogCapture log;
  std::vector<InputPortDef> many_ports;
  for (int i = 0; i < 21; i++) many_ports.push_back(def_start());
  many_ports.push_back(def_end());
  EXPECT_EQ(inport_array_build(many_ports.data()), nullptr);

  std::vector<InputPortDef> twenty = many_ports;
  // Dropping one of the 21 port starts leaves the 20 that are still allowed.
  twenty.erase(twenty.begin());
  InputPort* ok = inport_array_build(twenty.data());
  EXPECT_NE(ok, nullptr);
  inport_array_free(ok);

  for (int entries : {1024, 1025}) {
    std::vector<InputPortDef> defs{def_start()};
    for (int i = 0; i < entries; i++) defs.push_back(def_bit(1, 1, IPT_UNKNOWN));
    defs.push_back(def_end());
    InputPort* built = inport_array_build(defs.data());
    EXPECT_EQ(built != nullptr, entries == 1024) << entries;
    // For 1025 entries this passes null, which inport_array_free() has to accept.
    inport_array_free(built);
  }

  // An analog port must be followed by its extension, which holds its limits and speed.
  const InputPortDef lone_analog[] = {def_start(), def_bit(0xff, 0, IPT_DIAL), def_end()};
  EXPECT_EQ(inport_array_build(lone_analog), nullptr);

  // A list that never ends is not read past the walk's bound.
  std::vector<InputPortDef> endless(4000, def_codes(KEYCODE_A, KEYCODE_B));
  endless[0] = def_start();
  endless.back() = def_end();
  EXPECT_EQ(inport_array_build(endless.data()), nullptr);
  // One error each for 21 ports, 1025 entries, the lone dial and the endless list; the accepted
  // lists log nothing.
  EXPECT_EQ(log.count("Error in InputPort definition"), 4);
}

// The effective sequence is the one an entry really acts on. CODE_PREVIOUS borrows that of the
// entry before, so entry 2 gets player 2's keys although its own type is player 1's button. Unused
// entries have an empty sequence, and cheat entries have one until the cheat option is on.
TEST_F(InptportBuildTest, EffectiveSequences) {
  ports({def_start(),
         def_bit(0x01, 0x01, IPT_BUTTON1 | IPF_PLAYER2),
         def_bit(0x02, 0x02, IPT_BUTTON1), def_codes(CODE_PREVIOUS, CODE_NONE),
         def_bit(0x04, 0x04, IPT_BUTTON2 | IPF_UNUSED),
         def_bit(0x08, 0x08, IPT_BUTTON3 | IPF_CHEAT),
         def_bit(0x10, 0x10, IPT_BUTTON4 | IPF_4WAY | IPF_IMPULSE),
         def_bit(0x20, 0x20, IPT_OTHER, "Other"),
         def_bit(0xff, 0x80, IPT_PEDAL | IPF_PLAYER3), def_analog_ext(0, 0xff, 100, 8),
         def_end()});
  const InputPort* p = Machine->input_ports;
  EXPECT_TRUE(same(*inport_effective_seq(&p[1]), make_seq({KEYCODE_A, CODE_OR, joycode(1, JOYCODE_BUTTON1)})));
  EXPECT_TRUE(same(*inport_effective_seq(&p[2]), *inport_effective_seq(&p[1])));
  EXPECT_TRUE(same(*inport_effective_seq(&p[3]), make_seq({})));
  EXPECT_TRUE(same(*inport_effective_seq(&p[4]), make_seq({})));
  run_options.cheat = 1;
  EXPECT_TRUE(same(*inport_effective_seq(&p[4]), make_seq({KEYCODE_SPACE, CODE_OR, joycode(0, JOYCODE_BUTTON1 + 2)})));
  // Flags do not take part in the search.
  EXPECT_TRUE(same(*inport_effective_seq(&p[5]), make_seq({KEYCODE_LSHIFT, CODE_OR, joycode(0, JOYCODE_BUTTON1 + 3)})));
  EXPECT_TRUE(same(*inport_effective_seq(&p[6]), make_seq({})));
  EXPECT_TRUE(same(*inport_effective_seq(&p[7]), make_seq({KEYCODE_RCONTROL, CODE_OR, joycode(2, JOYCODE_BUTTON1)})));
  // Entry 8 is the pedal's extension: its Y stands for auto release being on, and it has a display
  // name of its own.
  EXPECT_TRUE(same(*inport_effective_seq(&p[8]), make_seq({KEYCODE_Y})));

  EXPECT_STREQ(inport_display_name(&p[1]), "P2 Button 1");
  EXPECT_STREQ(inport_display_name(&p[6]), "Other");
  EXPECT_STREQ(inport_display_name(&p[7]), "Pedal 3");
  EXPECT_STREQ(inport_display_name(&p[8]), "P3 Auto Release <Y/N>");
  const InputPort nameless = {1, 1, IPT_SERVICE, IP_NAME_DEFAULT, make_seq({CODE_DEFAULT})};
  // An entry with the default name whose type has no row in the table has no display name, so
  // callers must be ready for null.
  EXPECT_EQ(inport_display_name(&nameless), nullptr);
}

TEST_F(InptportBuildTest, DefaultTable) {
  const auto& t = default_input_table;
  EXPECT_EQ(t[0].type, static_cast<uint32_t>(IPT_UI_CONFIGURE));
  EXPECT_EQ(t[DEFAULT_INPUT_ROWS - 1].type, static_cast<uint32_t>(IPT_END));
  EXPECT_EQ(t[DEFAULT_INPUT_ROWS - 1].name, nullptr);
  EXPECT_TRUE(same(*input_type_default_seq(IPT_UI_SHOW_FPS),
                   make_seq({KEYCODE_F11, CODE_NOT, KEYCODE_LCONTROL, CODE_NOT, KEYCODE_LSHIFT})));
  // The player is part of the row's type. inport_effective_seq() drops flags such as IPF_4WAY
  // before it searches, but this direct lookup does not.
  EXPECT_TRUE(same(*input_type_default_seq(IPT_JOYSTICK_LEFT | IPF_PLAYER2),
                   make_seq({KEYCODE_D, CODE_OR, joycode(1, JOYCODE_LEFT)})));
  EXPECT_TRUE(same(*input_type_default_seq(IPT_BUTTON1 | IPF_4WAY), make_seq({})));  // exact types only
  // Analog pairs: decrease row, then the increase row (type + 54), same name.
  int paddle_v3 = -1;
  for (int r = 0; r < DEFAULT_INPUT_ROWS; r++)
    if (t[r].type == (IPT_PADDLE_V | IPF_PLAYER3)) paddle_v3 = r;
  // The rows below are read relative to this index, so a missing row has to stop the test here.
  ASSERT_GE(paddle_v3, 0);
  EXPECT_STREQ(t[paddle_v3].name, "Paddle V 3");
  EXPECT_EQ(t[paddle_v3 + 1].type, (IPT_PADDLE_V + IPT_EXTENSION) | IPF_PLAYER3);
  EXPECT_STREQ(t[paddle_v3 + 1].name, "Paddle V 3");
  EXPECT_TRUE(same(t[paddle_v3].seq, make_seq({KEYCODE_I, CODE_OR, joycode(2, JOYCODE_UP)})));
  EXPECT_TRUE(same(t[paddle_v3 + 1].seq, make_seq({KEYCODE_K, CODE_OR, joycode(2, JOYCODE_DOWN)})));
  // The last rows are fixed: the player 4 AD stick, then "UNKNOWN", then the end row without a
  // name.
  EXPECT_STREQ(t[DEFAULT_INPUT_ROWS - 2].name, "UNKNOWN");
  EXPECT_STREQ(t[DEFAULT_INPUT_ROWS - 3].name, "AD Stick Y 4");
  EXPECT_TRUE(same(t[DEFAULT_INPUT_ROWS - 3].seq, make_seq({joycode(3, JOYCODE_DOWN)})));
}

class InptportUpdateTest : public InputTest {
 protected:
  uint16_t port(int n) { return inport_read(n); }
};

// A held key gives its bits the opposite of their default. Port 0 rests at 0x01 + 0x04 = 0x05; the
// button clears bit 0 for 0x04, and START1, which rests at 0, adds 0x02 for 0x06. The DIP port
// stays at 0x02 + 0x10 = 0x12 whatever is held.
TEST_F(InptportUpdateTest, KeysFlipBitsAwayFromTheirDefaults) {
  ports({def_start(),
         def_bit(0x01, 0x01, IPT_BUTTON1),
         def_bit(0x02, 0x00, IPT_START1),
         def_bit(0x04, 0x04, IPT_COIN1),
         def_start(),
         def_dipname(0x03, 0x02, "Difficulty"), def_dipsetting(0x00, "Easy"), def_dipsetting(0x02, "Hard"),
         def_dipname(0x30, 0x10, "Lives"), def_dipsetting(0x10, "3"), def_dipsetting(0x20, "4"),
         def_end()});
  struct Frame {
    std::vector<int> keys;
    uint16_t port0;
  } script[] = {{{}, 0x05}, {{KEY_LCONTROL}, 0x04}, {{KEY_LCONTROL, KEY_1}, 0x06}, {{KEY_5}, 0x01}, {{}, 0x05}};
  for (const Frame& f : script) {
    lib_.release_all();
    for (int k : f.keys) hold(k);
    frame();
    EXPECT_EQ(port(0), f.port0);
    EXPECT_EQ(port(1), 0x12) << "DIP settings; uncovered bits read 0";
    EXPECT_EQ(port(2), 0);
  }
  // Port numbers outside 0 to 19 read 0 instead of reaching past the port state.
  EXPECT_EQ(port(-1), 0);
  EXPECT_EQ(port(MAX_INPUT_PORTS), 0);
}

TEST_F(InptportUpdateTest, OppositeDirectionsCancelAndFourWayKeepsTheFirst) {
  ports({def_start(),
         def_bit(0x01, 0x01, IPT_JOYSTICK_UP), def_bit(0x02, 0x02, IPT_JOYSTICK_DOWN),
         def_bit(0x04, 0x04, IPT_JOYSTICK_LEFT), def_bit(0x08, 0x08, IPT_JOYSTICK_RIGHT),
         def_start(),
         def_bit(0x01, 0x01, IPT_JOYSTICK_UP | IPF_4WAY | IPF_PLAYER2),
         def_bit(0x02, 0x02, IPT_JOYSTICK_DOWN | IPF_4WAY | IPF_PLAYER2),
         def_bit(0x04, 0x04, IPT_JOYSTICK_LEFT | IPF_4WAY | IPF_PLAYER2),
         def_bit(0x08, 0x08, IPT_JOYSTICK_RIGHT | IPF_4WAY | IPF_PLAYER2),
         def_end()});
  hold(KEY_LEFT);
  hold(KEY_RIGHT);
  frame();
  // Left and right held together cancel, so both bits stay at rest; with right released, left
  // clears 0x04 and gives 0x0b.
  EXPECT_EQ(port(0), 0x0f);
  release(KEY_RIGHT);
  frame();
  EXPECT_EQ(port(0), 0x0b);

  // Player 2: R up, G right.
  lib_.release_all();
  hold(KEY_R);
  frame();
  EXPECT_EQ(port(1), 0x0e);
  hold(KEY_G);
  frame();
  EXPECT_EQ(port(1), 0x0e) << "right is ignored while up is held";
  // A further frame with the same keys shows that the first direction keeps its right for as long
  // as it is held, not just in the update where the second one arrives.
  frame();
  EXPECT_EQ(port(1), 0x0e);
  release(KEY_R);
  frame();
  // With up gone, the waiting right takes over without a new press and clears 0x08.
  EXPECT_EQ(port(1), 0x07);
  // Both down in the same update: the lower direction number, up, counts as
  // the later press and gives way.
  lib_.release_all();
  // An update with nothing held forgets the earlier order, so that both directions below are new
  // in the same update.
  frame();
  hold(KEY_R);
  hold(KEY_G);
  frame();
  EXPECT_EQ(port(1), 0x07);
}

TEST_F(InptportUpdateTest, ImpulseLastsItsLengthAndNeedsARelease) {
  LogCapture log;
  // The impulse length sits in the type from bit 8 up: 3 << 8 makes the coin active for three
  // updates.
  ports({def_start(), def_bit(0x01, 0x01, IPT_COIN1 | IPF_IMPULSE | (3 << 8)),
         def_bit(0x02, 0x02, IPT_COIN2 | IPF_IMPULSE), def_end()});
  hold(KEY_5);
  std::vector<int> active;
  for (int f = 0; f < 10; f++) {
    frame();
    active.push_back((port(0) & 1) == 0);
  }
  // The key is held for all ten frames, yet the bit is active in the first three only.
  EXPECT_EQ(active, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));

  // Tapped again during the countdown: no restart.
  lib_.release_all();
  frame();
  hold(KEY_5);
  frame();
  release(KEY_5);
  frame();
  hold(KEY_5);
  frame();
  // Press, release and new press are updates 1, 2 and 3 of the same impulse. The next frame is
  // already at rest, so the second press neither extended nor restarted it.
  EXPECT_EQ(port(0) & 1, 0);
  frame();
  EXPECT_EQ(port(0) & 1, 1);
  // After the countdown the key must be seen up in an update before a press can start a new
  // impulse.
  release(KEY_5);
  frame();
  hold(KEY_5);
  frame();
  EXPECT_EQ(port(0) & 1, 0) << "seen up, so it starts again";

  // The missing length is reported when the key is pressed, not when the ports are built, and the
  // bit stays at rest.
  EXPECT_EQ(log.count("error in input port definition: IPF_IMPULSE with length = 0\n"), 0);
  hold(KEY_6);
  frame();
  EXPECT_EQ(port(0) & 2, 2);
  EXPECT_EQ(log.count("error in input port definition: IPF_IMPULSE with length = 0\n"), 1);
}

// A press flips the switch once, and holding the key on does not flip it back. The new setting is
// stored in the entry's default_value in Machine->input_ports, so it outlasts the release.
TEST_F(InptportUpdateTest, ToggleDipSwitchOnAKeyFlipsItsSetting) {
  ports({def_start(),
         def_bit(0x80, 0x80, IPT_DIPSWITCH_NAME | IPF_TOGGLE, "Service Mode"), def_codes(KEYCODE_F2, CODE_NONE),
         def_dipsetting(0x80, "Off"), def_dipsetting(0x00, "On"),
         def_end()});
  frame();
  EXPECT_EQ(port(0), 0x80);
  hold(KEY_F2);
  frame();
  EXPECT_EQ(port(0), 0x00);
  EXPECT_EQ(Machine->input_ports[1].default_value, 0x00) << "the setting is kept for the cfg";
  frame();
  EXPECT_EQ(port(0), 0x00);
  release(KEY_F2);
  frame();
  EXPECT_EQ(port(0), 0x00);
  hold(KEY_F2);
  frame();
  EXPECT_EQ(port(0), 0x80);
  EXPECT_EQ(Machine->input_ports_default[1].default_value, 0x80);
}

TEST_F(InptportUpdateTest, LockedCoinSlotIgnoresItsKey) {
  ports({def_start(), def_bit(0x01, 0x01, IPT_COIN1), def_bit(0x02, 0x02, IPT_COIN2 | IPF_IMPULSE | (2 << 8)),
         def_end()});
  coin_lock_write(0, 1);
  coin_lock_write(1, 1);
  hold(KEY_5);
  hold(KEY_6);
  frame();
  frame();
  EXPECT_EQ(port(0), 0x03);
  // Unlocking starts the impulse of the second coin although its key went down long before, so a
  // press during the lock is neither used up nor lost.
  coin_lock_write(0, 0);
  coin_lock_write(1, 0);
  frame();
  EXPECT_EQ(port(0), 0x00) << "keys still held act in the next update";
  frame();
  EXPECT_EQ(port(0), 0x00);
  frame();
  // The two updates of the second coin's impulse are over and its bit is back at 1; the first coin
  // has no impulse and stays active while held.
  EXPECT_EQ(port(0), 0x02);
}

TEST_F(InptportUpdateTest, VblankBitReadsOppositeDuringVblank) {
  LogCapture log;
  ports({def_start(), def_bit(0x40, 0x00, IPT_VBLANK), def_bit(0x01, 0x01, IPT_BUTTON1), def_end()});
  game_.machine.vblank_duration = 500;
  // The two halves of a frame are called separately here, so that the port can be read between
  // them, while vblank lasts. The bit rests at 0 and reads 0x40 until inport_vblank_end().
  inport_update_frame();
  EXPECT_EQ(port(0), 0x41);
  inport_vblank_end();
  EXPECT_EQ(port(0), 0x01);
  EXPECT_EQ(log.count("Warning: you are using IPT_VBLANK"), 0);
  game_.machine.vblank_duration = 0;
  frame();
  // The warning comes with every update of such a port, hence two for two frames.
  frame();
  EXPECT_EQ(log.count("Warning: you are using IPT_VBLANK with vblank_duration = 0. You need to increase "
                      "vblank_duration for IPT_VBLANK to work.\n"),
            2);
}

TEST_F(InptportUpdateTest, UnusedAndCheatEntriesKeepTheirDefaults) {
  ports({def_start(), def_bit(0x01, 0x01, IPT_BUTTON1 | IPF_UNUSED), def_bit(0x02, 0x00, IPT_BUTTON2 | IPF_CHEAT),
         def_end()});
  hold(KEY_LCONTROL);
  hold(KEY_ALT);
  frame();
  EXPECT_EQ(port(0), 0x01);
  run_options.cheat = 1;
  frame();
  // BUTTON2 rests at 0, so the held ALT now adds 0x02. The unused BUTTON1 still ignores its key.
  EXPECT_EQ(port(0), 0x03);
}

TEST_F(InptportUpdateTest, ArraysThatDoNotOpenWithAPortAreLogged) {
  LogCapture log;
  // Without a port start there is no port to put the bit in, so the update logs the error and the
  // ports read 0.
  ports({def_bit(0x01, 0x01, IPT_BUTTON1), def_end()});
  frame();
  EXPECT_EQ(port(0), 0);
  EXPECT_TRUE(log.contains("Error in InputPort definition: expecting PORT_START\n"));
  inport_array_free(Machine->input_ports);
  inport_array_free(Machine->input_ports_default);
  // The update must cope with a null array, so the pointers are cleared after the free; the old
  // ones would lead into released memory.
  Machine->input_ports = Machine->input_ports_default = nullptr;
  frame();  // a game without ports
  EXPECT_EQ(port(0), 0);
}

}  // namespace
