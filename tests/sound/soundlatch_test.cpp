/*
 * Runs one set of checks over sound latches 1 to 4 in their byte, masked word and clear forms.
 * forms<N> gathers the functions of a latch as pointers in a LatchForms, which the suite passes to
 * each test as its parameter. A written value arrives only when a timer fires, so the tests write,
 * call fire_next_timers and then read.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/soundlatch.h"
#include "sound_fixture.h"
#include "support/log_capture.h"
#include "timer.h"

using namespace soundtest;

namespace {

struct LatchForms {
  int number;
  uint8_t (*read)(uint32_t);
  uint16_t (*read_word)(uint32_t, uint16_t);
  void (*write)(uint32_t, uint8_t);
  void (*write_word)(uint32_t, uint16_t, uint16_t);
  void (*clear)();
  const char* warning;  // with previous 0x22, new 0x33
};

template <int N>
LatchForms forms(const char* warning) {
  return {N, sound_cmd_latch_r<N>, sound_cmd_latch_word_r<N>, sound_cmd_latch_w<N>, sound_cmd_latch_word_w<N>,
          sound_cmd_latch_clear<N>, warning};
}

class SoundLatch : public ::testing::TestWithParam<LatchForms> {
 protected:
  vorn_test::LogCapture log;

  SoundLatch() {
    timer_system_init();
    // A known start: 0x11 delivered and read.
    GetParam().write(0, 0x11);
    fire_next_timers();
    // Marks 0x11 as read; otherwise the first different value a test delivers would log a warning.
    GetParam().read(0);
    // The previous test may have left a value unread, as SameValueTwiceUnreadLogsNothing does with
    // 0x22, and replacing it above logs a warning.
    log.clear();
  }
};

TEST_P(SoundLatch, WriteLandsAtTheEndOfTheSlice) {
  const LatchForms& l = GetParam();
  l.write(0, 0x5a);
  EXPECT_EQ(l.read(0), 0x11);
  fire_next_timers();
  EXPECT_EQ(l.read(0), 0x5a);
  EXPECT_EQ(l.read_word(0, 0), 0x5a);
}

// An unread value is not enough for the warning: the new one must also differ.
TEST_P(SoundLatch, SameValueTwiceUnreadLogsNothing) {
  const LatchForms& l = GetParam();
  l.write(0, 0x22);
  fire_next_timers();
  l.write(0, 0x22);
  fire_next_timers();
  EXPECT_EQ(log.text(), "");
}

// The warning names 0x22 as the value it replaces: it arrived first.
TEST_P(SoundLatch, TwoValuesInOneSliceBothArriveInOrderWithOneWarning) {
  const LatchForms& l = GetParam();
  l.write(0, 0x22);
  l.write(0, 0x33);
  fire_next_timers();
  // 0x22 replaces 0x11, which was read, and logs nothing; 0x33 then replaces the unread 0x22.
  EXPECT_EQ(log.text(), l.warning);
  EXPECT_EQ(l.read(0), 0x33);
}

TEST_P(SoundLatch, ReadBetweenDeliveriesSuppressesTheWarning) {
  const LatchForms& l = GetParam();
  l.write(0, 0x33);
  fire_next_timers();
  EXPECT_EQ(l.read(0), 0x33);
  l.write(0, 0x44);
  fire_next_timers();
  EXPECT_EQ(log.text(), "");
}

// Bits set in the mask are kept: 0x1234 & 0xff00 joined with 0xabcd & 0x00ff gives 0x12cd.
TEST_P(SoundLatch, MaskedWordWriteKeepsTheMaskedBitsOfTheLastWord) {
  const LatchForms& l = GetParam();
  l.write_word(0, 0x1234, 0x0000);
  fire_next_timers();
  EXPECT_EQ(l.read_word(0, 0), 0x1234);
  l.write_word(0, 0xabcd, 0xff00);  // low byte only
  fire_next_timers();
  EXPECT_EQ(l.read_word(0, 0), 0x12cd);
  EXPECT_EQ(l.read(0), 0xcd);
}

// No timer is fired here, since a clear does not wait for one as a write does.
TEST_P(SoundLatch, ClearSetsTheClearedValueAtOnce) {
  const LatchForms& l = GetParam();
  sound_cmd_latch_set_clear_value(0x99);
  l.clear();
  EXPECT_EQ(l.read(0), 0x99);
  // The clear value is set without naming a latch and outlives the test, so it goes back to 0.
  sound_cmd_latch_set_clear_value(0);
  l.clear();
  EXPECT_EQ(l.read(0), 0x00);
}

INSTANTIATE_TEST_SUITE_P(
    Latches, SoundLatch,
    ::testing::Values(
        forms<1>("Warning: sound latch written before being read. Previous: 22, new: 33\n"),
        forms<2>("Warning: sound latch 2 written before being read. Previous: 22, new: 33\n"),
        forms<3>("Warning: sound latch 3 written before being read. Previous: 22, new: 33\n"),
        forms<4>("Warning: sound latch 4 written before being read. Previous: 22, new: 33\n")),
    [](const ::testing::TestParamInfo<LatchForms>& info) { return "latch" + std::to_string(info.param.number); });

TEST(SoundLatchOne, MachineFormsAreLatchOne) {
  timer_system_init();
  sound_cmd_latch1_w(0, 0x7e);
  fire_next_timers();
  EXPECT_EQ(sound_cmd_latch1_r(0), 0x7e);
  // Still 0x7e after the read above: reading does not empty the latch.
  EXPECT_EQ(sound_cmd_latch_r<1>(0), 0x7e);
}

}  // namespace
