/*
 * Drives the YM2151 interface through its chip 0 and chip 1 handlers and checks the mixer
 * channels, samples, timers and interrupts that result. A test places a SOUND_YM2151 entry, starts
 * the sound system, then writes registers in pairs: an address write latches the number and a
 * value write stores to it. Moving emulated time on lets timers expire and audio reach the host.
 * Interrupt changes collect in a vector shared by the tests, emptied as the fixture is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/ym2151.h"
#include "sound/ym2151intf.h"
#include "sound_fixture.h"
#include "state.h"
#include "support/tone.h"

using namespace soundtest;

namespace {

// At namespace scope because the config row takes a plain function pointer, which cannot carry a
// fixture object.
std::vector<int> irqs;
void on_irq(int state) { irqs.push_back(state); }

// A CPS1-like chip: 1 chip, 3579580 Hz, level 35 on each side.
const YM2151Config cps1_like = {
    1, 3579580, {static_cast<int32_t>(mixer_level_pair(mixer_level(35, MIXER_PAN_LEFT), mixer_level(35, MIXER_PAN_RIGHT)))},
    {on_irq}, {nullptr}};

class YmGlue : public SoundFixture {
 protected:
  YmGlue() {
    table[SOUND_YM2151] = sndintrf[SOUND_YM2151];
    state_save_registry_clear();
    irqs.clear();
  }
  // Also runs after a test that has stopped the sound system itself, so stopping twice has to
  // work.
  ~YmGlue() override {
    sndintrf_stop();
    state_save_registry_clear();
  }

  static void reg(int r, int v) {
    YM2151_chip0_address_w(0, static_cast<uint8_t>(r));
    YM2151_chip0_value_w(0, static_cast<uint8_t>(v));
  }
};

TEST_F(YmGlue, CpsLikeRowMakesTwoPannedChannels) {
  desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  entry(0, SOUND_YM2151, &cps1_like);
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_STREQ(sndmix_channel_name(0), "YM2151 #0 Ch1 (Lt)");
  EXPECT_STREQ(sndmix_channel_name(1), "YM2151 #0 Ch2 (Rt)");
  EXPECT_EQ(sndmix_default_level(0), 35);
  EXPECT_EQ(sndmix_default_level(1), 35);
  EXPECT_EQ(sndintrf_chip_count(&desc.sound_entries[0]), 1);
  EXPECT_EQ(sndintrf_chip_clock(&desc.sound_entries[0]), 3579580);
}

TEST_F(YmGlue, ANoteIsHeardOnTheSideItIsPannedTo) {
  desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  entry(0, SOUND_YM2151, &cps1_like);
  ASSERT_EQ(sndintrf_start(), 0);
  reg(0x20, 0x40 | 7);  // chip's left output only
  reg(0x28, 0x4a);
  // 0x58, 0x98 and 0xf8 each lie 0x18 into their register group, which is channel 0's last
  // operator, oper[24] below; 0x40 in register 8 keys that operator alone.
  reg(0x58, 0x01);
  reg(0x98, 31);
  reg(0xf8, 0x0f);
  reg(0x08, 0x40);
  frames(60);
  const auto left = host.channel(0), right = host.channel(1);
  const vorn_test::TonePeak p = vorn_test::tone_peak(left, 44100);
  // The chip's own phase step: 2^26 is one cycle (10 bits of sine above 16 of fraction).
  const double expected = ym2151_core_chip(0)->oper[24].freq * 44100.0 / (1 << 26);
  EXPECT_NEAR(p.freq, expected, expected * 0.001);
  EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(YmGlue, HandlersBeforeStartAndAfterStopDoNothing) {
  EXPECT_EQ(YM2151_chip0_status_r(0), 0);
  reg(0x14, 0x05);
  entry(0, SOUND_YM2151, &cps1_like);
  ASSERT_EQ(sndintrf_start(), 0);
  // Had the write before the start been kept, timer A would make this count 2.
  EXPECT_EQ(timer_active_count(), 1);  // only the frame timer
  sndintrf_stop();
  reg(0x14, 0x05);
  EXPECT_EQ(timer_active_count(), 0);
  EXPECT_EQ(YM2151_chip1_status_r(0), 0);
}

TEST_F(YmGlue, DataGoesToTheLastLatchedRegisterAndWordFormsNeedTheLowByte) {
  entry(0, SOUND_YM2151, &cps1_like);
  ASSERT_EQ(sndintrf_start(), 0);
  YM2151_chip0_address_w(0, 0x10);
  YM2151_chip0_value_w(0, 0x12);
  YM2151_chip0_value_w(0, 0x34);  // register 0x10 again
  EXPECT_EQ(ym2151_core_chip(0)->TimAind, 0x34u << 2);
  YM2151_chip0_value_16_w(0, 0x56, 0x00ff);  // low byte masked: ignored
  EXPECT_EQ(ym2151_core_chip(0)->TimAind, 0x34u << 2);
  // A set mask bit means the byte is not written: 0xff00 leaves the low byte live, so this latches
  // 0x12.
  YM2151_chip0_address_16_w(0, 0x12, 0xff00);
  YM2151_chip0_value_16_w(0, 0x77, 0xff00);
  EXPECT_EQ(ym2151_core_chip(0)->TimBind, 0x77u);
  // Handlers of a chip the machine does not have do nothing.
  YM2151_chip1_address_w(0, 0x12);
  YM2151_chip1_value_w(0, 0x01);
  EXPECT_EQ(ym2151_core_chip(1), nullptr);
}

TEST_F(YmGlue, WithSoundOffTimerAStillInterruptsAndNothingRenders) {
  Machine->sample_rate = 0;
  entry(0, SOUND_YM2151, &cps1_like);
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_EQ(ym2151_core_chip(0)->rate, 1000);
  // Timer A becomes 0xff << 2 | 3 = 1023, one step short of overflow, so it expires about every 64
  // / 3579580 s = 18 us. The 1 ms below holds some 55 expiries yet records one change, since the
  // line is already up.
  reg(0x10, 0xff);
  reg(0x11, 0x03);
  reg(0x14, 0x05);
  advance(0.001);
  EXPECT_EQ(irqs, (std::vector<int>{1}));
  EXPECT_EQ(YM2151_chip0_status_r(0), 1);
  reg(0x14, 0x15);
  EXPECT_EQ(irqs, (std::vector<int>{1, 0}));
  frames(2);
  EXPECT_TRUE(host.samples().empty());
}

TEST_F(YmGlue, ChipCountOutsideOneToTwoFailsTheStart) {
  for (int num : {0, 3}) {
    YM2151Config bad = cps1_like;
    bad.num = num;
    entry(0, SOUND_YM2151, &bad);
    EXPECT_EQ(sndintrf_start(), 1) << num;
    EXPECT_FALSE(host.stream_open());
    EXPECT_EQ(YM2151_chip0_status_r(0), 0);
  }
}

TEST_F(YmGlue, ResetOfTheSoundSystemResetsTheChip) {
  entry(0, SOUND_YM2151, &cps1_like);
  ASSERT_EQ(sndintrf_start(), 0);
  reg(0x12, 0x40);
  reg(0x14, 0x02);
  sndintrf_reset();
  EXPECT_EQ(ym2151_core_chip(0)->TimBind, 0u);
  EXPECT_EQ(ym2151_core_chip(0)->tim_b, nullptr);
}

}  // namespace
