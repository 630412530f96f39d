/*
 * Checks how an analog port turns keys, mouse and joystick into a value, and what a game then
 * reads from it. Each test builds one port, holds keys or moves a device, steps frames and
 * compares the internal value; inport_read() shows the scaled and masked form. A read made after
 * frame() gives the value at the start of the last step, so several tests add one more frame
 * before they read. Tests that build a second setup free the port arrays and reset the input state
 * first.
 */
#include <vector>

#include "input_fixture.h"
#include "support/log_capture.h"

using namespace vorn_test;

namespace {

// The analog extension that follows each port entry gives minimum, maximum, sensitivity in percent
// and the key step per frame, in that order.
class AnalogPortTest : public InputTest {
 protected:
  // Builds the ports and gives the analog ports their start values, as the
  // game cfg load does.
  void start(const std::vector<InputPortDef>& defs) {
    // The start flags take effect in the update that follows them. Without them the value would
    // stay at 0 instead of the port's default, and the first step would start from the wrong
    // place.
    ports(defs);
    analog_start_flags_set();
    inport_update_frame();
  }
  // The values of port 0 after each of n frames.
  std::vector<int> run(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; i++) {
      frame();
      values.push_back(analog_current_value(0));
    }
    return values;
  }
};

TEST_F(AnalogPortTest, DialFollowsKeysAndMouse) {
  for (bool reverse : {false, true}) {
    SCOPED_TRACE(reverse);
    inport_state_reset();
    osd_input_close();
    osd_input_init();  // the mouse reads start over
    const uint32_t flags = reverse ? IPF_REVERSE : 0;
    start({def_start(), def_bit(0xff, 0x80, IPT_DIAL | flags), def_analog_ext(0, 0, 100, 20), def_end()});
    EXPECT_EQ(analog_current_value(0), 0x80);
    const int sign = reverse ? -1 : 1;
    hold(KEY_LEFT);
    // The key step is 20, so the value goes 128, 108, 88, or 128, 148, 168 when reversed.
    EXPECT_EQ(run(2), (std::vector<int>{0x80 - sign * 20, 0x80 - sign * 40}));
    release(KEY_LEFT);
    lib_.mouse_move(10, 3);  // the host hands each mouse read out over two frames
    // The 10 mouse units arrive as 5 + 5: forward goes 88, 93, 98 and then stays at 98.
    EXPECT_EQ(run(3), (std::vector<int>{0x80 - sign * 35, 0x80 - sign * 30, 0x80 - sign * 30}));
    // A dial has no limits.
    hold(KEY_RIGHT);
    // 12 x 20 = 240 takes the forward dial from 98 to 338, beyond its 0xff mask, and the reversed
    // one from 158 down to -82.
    std::vector<int> v = run(12);
    EXPECT_EQ(v.back(), 0x80 - sign * 30 + sign * 240);
    release(KEY_RIGHT);
    inport_array_free(Machine->input_ports);
    inport_array_free(Machine->input_ports_default);
    Machine->input_ports = Machine->input_ports_default = nullptr;
  }
}

TEST_F(AnalogPortTest, PaddleStopsAtItsLimitsAndCentres) {
  start({def_start(), def_bit(0xff, 0x80, IPT_PADDLE | IPF_CENTER), def_analog_ext(0x20, 0xe0, 100, 16), def_end()});
  hold(KEY_RIGHT);
  std::vector<int> v = run(8);
  // 0x80 + 6 x 16 = 0xe0, so the last two frames press against the maximum.
  EXPECT_EQ(v, (std::vector<int>{0x90, 0xa0, 0xb0, 0xc0, 0xd0, 0xe0, 0xe0, 0xe0}));
  release(KEY_RIGHT);
  EXPECT_EQ(run(3), (std::vector<int>{0xdf, 0xde, 0xdd})) << "creeps back by one per frame";
  frame();
  EXPECT_EQ(analog_current_value(0), 0xdc);
  EXPECT_EQ(inport_read(0), 0xdd) << "outside an emulated frame a read sees the step's start";
  hold(KEY_LEFT);
  // From 0xdc to 0x20 is 188, which takes twelve steps of 16 with the last one cut short; the
  // other eight frames must not go below the limit.
  v = run(20);
  EXPECT_EQ(v.back(), 0x20);
}

TEST_F(AnalogPortTest, RangeThroughZeroWraps) {
  // The minimum lies above the maximum, so it is lowered by 0x100 for the 8-bit mask: 0xe0 becomes
  // -32. The mask turns -32 back into 0xe0 on a read.
  start({def_start(), def_bit(0xff, 0x00, IPT_PADDLE), def_analog_ext(0xe0, 0x20, 100, 16), def_end()});
  hold(KEY_LEFT);
  EXPECT_EQ(run(3), (std::vector<int>{-16, -32, -32}));
  EXPECT_EQ(inport_read(0), 0xe0);
  release(KEY_LEFT);
  hold(KEY_RIGHT);
  EXPECT_EQ(run(5).back(), 0x20);

  // With a 16-bit mask the minimum is lowered by 0x10000.
  inport_array_free(Machine->input_ports);
  inport_array_free(Machine->input_ports_default);
  inport_state_reset();
  release(KEY_RIGHT);
  start({def_start(), def_bit(0xffff, 0x0000, IPT_PADDLE), def_analog_ext(0xff00, 0x0100, 100, 255), def_end()});
  hold(KEY_LEFT);
  EXPECT_EQ(run(2), (std::vector<int>{-255, -256}));
  // Makes -256 the start of the step. A read straight after run(2) would still see -255, which is
  // 0xff01.
  frame();
  EXPECT_EQ(inport_read(0), 0xff00);
}

TEST_F(AnalogPortTest, PedalRisesWhileHeldAndReleasesBySetting) {
  start({def_start(), def_bit(0xff, 0x00, IPT_PEDAL), def_analog_ext(0x00, 0x40, 100, 16), def_end()});
  hold(KEY_LCONTROL);
  EXPECT_EQ(run(6), (std::vector<int>{16, 32, 48, 64, 64, 64}));
  release(KEY_LCONTROL);
  EXPECT_EQ(run(5), (std::vector<int>{48, 32, 16, 0, 0})) << "auto release (Y) falls to the minimum";

  hold(KEY_LCONTROL);
  run(2);
  release(KEY_LCONTROL);
  // Entry 2 is the pedal's extension, after the port start and the pedal itself; its sequence
  // holds the auto release setting.
  codeseq_set1(&Machine->input_ports[2].seq, KEYCODE_N);  // the setting changed: no auto release
  EXPECT_EQ(run(3), (std::vector<int>{32, 32, 32}));
}

TEST_F(AnalogPortTest, AbsoluteStickFollowsTheJoystickOnce) {
  start({def_start(), def_bit(0xff, 0x80, IPT_AD_STICK_X), def_analog_ext(0x00, 0xff, 100, 8), def_end()});
  lib_.axis(0, 0, 0, 64, false, true);
  // Half way to the right: (0.5 x (0xff - 0x80) + 0x80), truncated.
  EXPECT_EQ(run(1), (std::vector<int>{191}));
  lib_.axis(0, 0, 0, -128, true, false);
  EXPECT_EQ(run(1), (std::vector<int>{0}));
  // If the centred stick were applied on every frame, it would overwrite the key steps tested
  // below.
  lib_.axis(0, 0, 0, 0, false, false);
  EXPECT_EQ(run(1), (std::vector<int>{0x80})) << "a centred stick puts the value back once";
  hold(KEY_RIGHT);
  EXPECT_EQ(run(2), (std::vector<int>{0x88, 0x90})) << "then the keys move it";

  // Sensitivity 50 bends the curve: (0.5^2 x 127 + 128) x 100 / 50.
  inport_array_free(Machine->input_ports);
  inport_array_free(Machine->input_ports_default);
  inport_state_reset();
  release(KEY_RIGHT);
  start({def_start(), def_bit(0xff, 0x80, IPT_AD_STICK_X), def_analog_ext(0x00, 0xff, 50, 8), def_end()});
  lib_.axis(0, 0, 0, 64, false, true);
  EXPECT_EQ(run(1), (std::vector<int>{319}));
  frame();
  // A read takes the sensitivity back out: 319 x 50 / 100 = 159.5, rounded to 160.
  EXPECT_EQ(inport_read(0), 160);
}

TEST_F(AnalogPortTest, ScaledUnitsRoundHalvesAwayFromZero) {
  start({def_start(), def_bit(0xff, 0x00, IPT_DIAL), def_analog_ext(0, 0, 50, 1), def_end()});
  hold(KEY_RIGHT);
  EXPECT_EQ(run(1), (std::vector<int>{1}));
  release(KEY_RIGHT);
  frame();
  EXPECT_EQ(inport_read(0), 1) << "1 x 50 / 100 = 0.5 rounds up";
  hold(KEY_LEFT);
  // Two steps from 1 pass through 0 to -1; the frame after the release lets the read see -1.
  run(2);
  release(KEY_LEFT);
  frame();
  EXPECT_EQ(analog_current_value(0), -1);
  EXPECT_EQ(inport_read(0), 0xff) << "-0.5 rounds to -1";
}

TEST_F(AnalogPortTest, SensitivityZeroCountsAsOne) {
  start({def_start(), def_bit(0xff, 0x02, IPT_PADDLE), def_analog_ext(0x00, 0xff, 0, 1), def_end()});
  // The default is divided by the sensitivity: 2 x 100 / 1 = 200. The read scales 201 back to
  // 2.01, hence 2.
  EXPECT_EQ(analog_current_value(0), 200);
  hold(KEY_RIGHT);
  EXPECT_EQ(run(1), (std::vector<int>{201}));
  frame();
  EXPECT_EQ(inport_read(0), 2);
}

TEST_F(AnalogPortTest, CheatAnalogStaysWithCheatsOff) {
  start({def_start(), def_bit(0xff, 0x80, IPT_DIAL | IPF_CHEAT), def_analog_ext(0, 0, 100, 20), def_end()});
  // The key stays held while the option changes, so the step to 0x80 - 20 = 0x6c shows that the
  // option is looked at during updates, not when the ports are built.
  hold(KEY_LEFT);
  EXPECT_EQ(run(2), (std::vector<int>{0x80, 0x80}));
  run_options.cheat = 1;
  EXPECT_EQ(run(1), (std::vector<int>{0x6c}));
}

TEST_F(AnalogPortTest, StartValueOnlyAfterTheStartFlags) {
  ports({def_start(), def_bit(0xff, 0x40, IPT_PADDLE), def_analog_ext(0x00, 0xff, 100, 1), def_end()});
  inport_update_frame();
  EXPECT_EQ(analog_current_value(0), 0) << "no start flag: the value stays";
  analog_start_flags_set();
  inport_update_frame();
  EXPECT_EQ(analog_current_value(0), 0x40);
  EXPECT_EQ(analog_previous_value(0), 0x40);
}

}  // namespace
