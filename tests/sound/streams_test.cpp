/*
 * Checks how many samples a stream renders, when it renders them and where it puts them. In most
 * tests the fake YM2151 row creates the stream, and chip_render notes each requested length and
 * numbers the samples through chip_rendered, so a counting signal shows any lost or repeated
 * sample in the host's output. A test starts the sound, moves time with frames or advance, and may
 * call sndstream_catch_up to render part of a frame early; the next frame update renders the rest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound_fixture.h"

using namespace soundtest;

namespace {

class StreamTest : public SoundFixture {
 protected:
  // The chip runs at the output rate and full level, so its numbers reach the host unchanged.
  // Wrapping at 30000 keeps them within int16_t.
  void start_counter() {
    chip_signal = [](int, int64_t i) { return static_cast<int16_t>(i % 30000); };
    entry(0, SOUND_YM2151, &chip);
    ASSERT_EQ(sndintrf_start(), 0);
  }

  // The captured output counts on from 0 without a gap or a repeat.
  void expect_counting() {
    // Position is compared with value, so a test must not clear the host's samples after the
    // start.
    const auto& out = host.samples();
    ASSERT_FALSE(out.empty());
    for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], static_cast<int16_t>(i % 30000)) << i;
  }
};

// The extra sample is rendered once, in the first frame: 736 + 4 x 735 = 3676 rendered for 3675
// put out.
TEST_F(StreamTest, OutputRateStreamRunsOneSampleAheadOfTheOutput) {
  start_counter();
  frames(5);
  EXPECT_EQ(chip_render_lengths, (std::vector<int>{736, 735, 735, 735, 735}));
  EXPECT_EQ(host.frame_samples(), (std::vector<int>{735, 735, 735, 735, 735}));
  expect_counting();
}

TEST_F(StreamTest, CatchUpRendersTheFrameSoFarAndNeverASampleTwice) {
  start_counter();
  frames(1);
  chip_render_lengths.clear();
  sndstream_catch_up(0, 0);  // right after the frame update: nothing
  EXPECT_TRUE(chip_render_lengths.empty());
  advance(0.5 / 60);
  sndstream_catch_up(0, 0);
  sndstream_catch_up(0, 0);  // same moment: nothing more
  ASSERT_EQ(chip_render_lengths.size(), 1u);
  EXPECT_EQ(chip_render_lengths[0], 367);  // half of 735 samples, one carried from the last frame
  advance(0.25 / 60);
  sndstream_catch_up(0, 1000000);  // less than a second of samples: not worth it
  EXPECT_EQ(chip_render_lengths.size(), 1u);
  advance(0.25 / 60);
  sndintrf_update();
  ASSERT_EQ(chip_render_lengths.size(), 2u);
  // The update adds only what the catch-up left: 735 - 367 = 368.
  EXPECT_EQ(chip_render_lengths[0] + chip_render_lengths[1], 735);
  frames(2);
  expect_counting();
}

// Ten samples last about 227 us, which is below an interval of 300 and above one of 100.
TEST_F(StreamTest, CatchUpHonoursTheMinimumInterval) {
  start_counter();
  frames(1);
  chip_render_lengths.clear();
  advance(10.0 / 44100);  // about ten samples, 22 us each
  sndstream_catch_up(0, 300);
  EXPECT_TRUE(chip_render_lengths.empty());
  sndstream_catch_up(0, 100);
  ASSERT_EQ(chip_render_lengths.size(), 1u);
  EXPECT_NEAR(chip_render_lengths[0], 10, 1);
}

// A three-channel stream: every call gets all three pointers, advanced alike.
std::vector<std::vector<int16_t*>> multi_calls;
std::vector<int> multi_lengths;

// Fills each channel with its own constant, 1000, 2000 or 3000, so that the mixed output tells
// which channels went to which side.
void multi_render(int param, int16_t** buffers, int length) {
  EXPECT_EQ(param, 7);
  multi_calls.push_back({buffers[0], buffers[1], buffers[2]});
  multi_lengths.push_back(length);
  for (int ch = 0; ch < 3; ch++)
    for (int i = 0; i < length; i++) buffers[ch][i] = static_cast<int16_t>(1000 * (ch + 1));
}

TEST_F(StreamTest, MultiChannelStreamAdvancesAllItsChannelsTogether) {
  multi_calls.clear();
  multi_lengths.clear();
  desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  table[SOUND_YM2151].start = [](const SoundEntry*) {
    const char* names[3] = {"one", "two", "three"};
    const MixingLevel levels[3] = {mixer_level(100, MIXER_PAN_LEFT), mixer_level(100, MIXER_PAN_RIGHT),
                                   mixer_level(100, MIXER_PAN_LEFT)};
    sndmix_alloc_channel(mixer_level(50));  // the stream starts at channel 1
    // The call returns the stream's first channel. Any number but 1 becomes a failed start, which
    // the ASSERT_EQ below catches.
    return sndstream_create_multi(3, names, levels, Machine->sample_rate, 7, multi_render) == 1 ? 0 : 1;
  };
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_STREQ(sndmix_channel_name(3), "three (Lt)");
  frames(1);
  advance(0.5 / 60);
  sndstream_catch_up(1, 0);
  sndstream_catch_up(2, 0);  // not a stream's first channel: nothing
  advance(0.5 / 60);
  sndintrf_update();
  // The calls are the first frame, the catch-up and the rest of the second frame. The last must
  // begin as many samples into each buffer as the catch-up wrote.
  ASSERT_EQ(multi_calls.size(), 3u);
  const int first = multi_lengths[1];
  for (int ch = 0; ch < 3; ch++) {
    EXPECT_EQ(multi_calls[1][ch], multi_calls[0][ch]) << "each frame starts at its buffer's start";
    EXPECT_EQ(multi_calls[2][ch] - multi_calls[1][ch], first);
  }
  EXPECT_EQ(multi_lengths[1] + multi_lengths[2], 735);
  const auto left = host.channel(0), right = host.channel(1);
  // Channels one and three are panned left, 1000 + 3000; channel two alone is on the right.
  EXPECT_EQ(left.back(), 4000);
  EXPECT_EQ(right.back(), 2000);
}

// A sample rate of 0 turns the sound off. The start still succeeds, and neither updates nor
// catch-ups may call the chip.
TEST_F(StreamTest, SoundOffRendersNothing) {
  Machine->sample_rate = 0;
  start_counter();
  frames(1);
  advance(0.5 / 60);
  sndstream_catch_up(0, 0);
  frames(2);
  EXPECT_TRUE(chip_render_lengths.empty());
  EXPECT_TRUE(host.samples().empty());
}

// RC low-pass: a step from 0 to 10000 rises as 1 - exp(-t / RC).
TEST_F(StreamTest, RcLowPassFollowsTheCapacitorCharge) {
  chip_signal = [](int, int64_t) { return int16_t{10000}; };
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  sndstream_set_rc(0, 10000, 10000, 10000, 10000);  // 6667 ohms, 10 nF
  frames(1);
  const auto& out = host.samples();
  ASSERT_EQ(out.size(), 735u);
  // The first resistor in parallel with the other two in series, times the capacitor in
  // picofarads: about 66.7 us, or 2.94 samples.
  const double rc = 10000.0 * 20000 / 30000 * 10000e-12;
  for (int n : {0, 1, 5, 20}) {
    // The first output already holds one sample period of charge, hence n + 1: out[0] is near
    // 2883. The tolerance widens with n, as rounding can add up from sample to sample.
    const double expected = 10000 * (1 - std::exp(-(n + 1) / (rc * 44100)));
    EXPECT_NEAR(out[n], expected, 3 + n) << n;
  }
  EXPECT_NEAR(out[734], 10000, 2);
}

// The fake start creates one stream for each count, and 17 are more than the mixer takes.
// EXPECT_EXIT runs the start in a child process, so the exit does not end the test program.
TEST_F(StreamTest, CreateOnAFullMixerEndsTheProgram) {
  chip.count = 17;
  entry(0, SOUND_YM2151, &chip);
  EXPECT_EXIT(sndintrf_start(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
