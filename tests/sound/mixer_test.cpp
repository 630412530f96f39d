/*
 * Drives the mixer through a fake chip and compares what reaches the host with values worked out
 * by hand. A test first fills in the options, rates and start function, calls sndintrf_start() to
 * create the channels, lets time pass with frames() or advance(), and then reads host.samples() or
 * one side through host.channel(). Stream tests take their input from chip_signal, sample tests
 * play buffers on a bare channel, and the level tests pass blocks of bytes through a file in a
 * temporary directory. At 44100 Hz and 60 frames a second one frame is 735 samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sound/filter.h"
#include "state.h"
#include "sound_fixture.h"
#include "support/temp_dir.h"
#include "support/tone.h"

using namespace soundtest;

namespace {

class MixerTest : public SoundFixture {
 protected:
  // One fake chip at `level` playing the constant v at the output rate.
  void start_constant(MixingLevel level, int16_t v, bool stereo) {
    desc.sound_attributes = stereo ? SOUND_SUPPORTS_STEREO : 0;
    chip.level = level;
    // v is captured by value because the signal is still called after this function has returned.
    chip_signal = [v](int, int64_t) { return v; };
    entry(0, SOUND_YM2151, &chip);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sndintrf_start(), 0);
  }
};

// What each side must show for a constant input of 1000.
struct LevelCase {
  MixingLevel level;
  int left, right;
};

class MixerLevels : public MixerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MixerLevels, ConstantThroughLevelPanAndGain) {
  const LevelCase& c = GetParam();
  start_constant(c.level, 1000, true);
  frames(3);
  const auto left = host.channel(0), right = host.channel(1);
  ASSERT_EQ(left.size(), 3u * 735);
  EXPECT_TRUE(std::all_of(left.begin(), left.end(), [&](int16_t s) { return s == c.left; })) << left[0];
  EXPECT_TRUE(std::all_of(right.begin(), right.end(), [&](int16_t s) { return s == c.right; })) << right[0];
}

// The low byte is the level, the next two bits the pan and the two above them the gain as a power
// of two: 0x464 doubles 1000 to 2000, and 0xc64, with gain 3, multiplies it by 8. Results are
// truncated: 1000 * 89 / 256 is 347.66 and comes out as 347. Level 25 gives factor 64, hence 250.
INSTANTIATE_TEST_SUITE_P(Words, MixerLevels,
                         ::testing::Values(LevelCase{0x064, 1000, 1000}, LevelCase{0x164, 1000, 0},
                                           LevelCase{0x264, 0, 1000},
                                           LevelCase{0x023, 347, 347},   // factor 35 * 256 / 100 = 89
                                           LevelCase{0x0ff, 250, 250},   // byte 255 is level 25
                                           LevelCase{0x464, 2000, 2000}, LevelCase{0xc64, 8000, 8000}));

TEST_F(MixerTest, MonoMixesEveryPanIntoItsOneOutput) {
  // Three channels panned centre, left and right, each at level 100.
  desc.sound_attributes = 0;
  chip_signal = [](int, int64_t) { return int16_t{1000}; };
  // This start function creates its streams itself, since the fake chip has a single level and pan
  // for all its channels.
  table[SOUND_YM2151].start = [](const SoundEntry*) {
    for (int pan : {MIXER_PAN_CENTER, MIXER_PAN_LEFT, MIXER_PAN_RIGHT})
      sndstream_create(nullptr, mixer_level(100, pan), Machine->sample_rate, 0, chip_render);
    return 0;
  };
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  frames(2);
  EXPECT_FALSE(host.stream_stereo());
  const auto& out = host.samples();
  ASSERT_EQ(out.size(), 2u * 735);
  // 3 * 1000: a channel panned to one side counts in full, where in stereo each side would get
  // only 2000.
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 3000; })) << out[0];
}

TEST_F(MixerTest, OutputIsClippedNotWrapped) {
  for (int16_t v : {int16_t{20000}, int16_t{-20000}}) {
    SCOPED_TRACE(v);
    host.clear_samples();
    // Two channels of 20000 sum to 40000, which would wrap to -25536 in 16 bits instead of
    // stopping at 32767.
    chip.count = 2;
    start_constant(mixer_level(100), v, false);
    frames(1);
    const auto& out = host.samples();
    // all_of is true for an empty range, so the check below would pass on no output at all.
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [&](int16_t s) { return s == (v > 0 ? 32767 : -32768); }));
    // Stopped inside the loop so that the second value starts a new set of channels rather than
    // adding to the first.
    sndintrf_stop();
  }
}

TEST_F(MixerTest, SoundEnableOffMutesWhileTimeRuns) {
  start_constant(mixer_level(100), 1000, false);
  frames(1);
  sndmix_sound_enable(0);
  frames(1);
  sndmix_sound_enable(1);
  frames(1);
  const auto& out = host.samples();
  // The muted frame still delivers its full 735 samples; only their values change.
  ASSERT_EQ(out.size(), 3u * 735);
  // The stream runs one sample ahead: each frame starts with the last one's extra sample.
  EXPECT_EQ(out[735], 1000);
  EXPECT_TRUE(std::all_of(out.begin() + 736, out.begin() + 2 * 735, [](int16_t s) { return s == 0; }));
  // The carried sample works the same way on return: number 1470 was mixed while sound was off, so
  // the signal comes back at 1471.
  EXPECT_EQ(out[2 * 735], 0);
  EXPECT_EQ(out[2 * 735 + 1], 1000);
}

// A stream at the output rate leaves one sample of the next frame in the
// accumulators at each frame's end and no resampler or filter state: the
// channel is the same at every frame's end, and a save state keeps only the
// accumulators and their base.
TEST_F(MixerTest, StreamAtTheOutputRateCarriesOnlyItsNextSampleBetweenFrames) {
  // The registry is shared by the whole program; clearing it before the start leaves only this
  // machine's items to be counted below.
  state_save_registry_clear();
  chip.count = 2;
  start_constant(mixer_level(100), 1000, true);
  for (int frame = 1; frame <= 4; frame++) {
    frames(1);
    for (int ch = 0; ch < 2; ch++) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << ", channel " << ch);
      const MixerChannel* c = sndmix_channel(ch);
      EXPECT_EQ(c->samples_this_frame, 1);
      EXPECT_EQ(c->frac, 0);
      EXPECT_EQ(c->pivot, 0);
      EXPECT_EQ(c->filter, nullptr);
    }
  }
  const auto& mixer = state_save_registry().modules.at("mixer").instances;
  EXPECT_EQ(mixer[0].size(), 3u);  // the accumulators and their base
  EXPECT_TRUE(mixer[1].empty());
  state_save_registry_clear();
}

// Stream at 44100 Hz into a 22050 Hz output: a 15 kHz tone folds to 7050 Hz
// unless the resampling low-pass removes it first; 1 kHz passes.
struct ResampleCase {
  int filter;
  double tone;
  double alias;  // where the tone shows in the output
  // Bounds on the output level relative to the level of the tone that went in.
  double min_db, max_db;
};

class MixerResample : public MixerTest, public ::testing::WithParamInterface<ResampleCase> {};

TEST_P(MixerResample, ToneLevelAtTheOutputRate) {
  const ResampleCase& c = GetParam();
  constexpr double amplitude = 16000;
  // An amplitude of 16000 lies about 6.2 dB below full scale. Subtracting this from the measured
  // level leaves the gain of the mixer alone.
  const double reference_db = 20 * std::log10(amplitude / 32767);
  run_options.resamplefilter = c.filter;
  Machine->sample_rate = 22050;
  chip.rate = 44100;
  chip_signal = [&c](int, int64_t i) { return sine(amplitude, c.tone, 44100, i); };
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  // 40 frames at 22050 Hz are about 14700 samples, which leaves plenty to measure after the first
  // 1000 are dropped.
  frames(40);
  auto out = host.channel(0);
  out.erase(out.begin(), out.begin() + 1000);  // settle
  const auto db = vorn_test::tone_levels_db(out, 22050, {c.alias});
  ASSERT_EQ(db.size(), 1u);
  const double relative = db[0] - reference_db;
  EXPECT_GE(relative, c.min_db);
  EXPECT_LE(relative, c.max_db);
}

// Unfiltered, the 15 kHz tone must show at 22050 - 15000 = 7050 Hz with nearly its full level;
// filtered, it must be at least 30 dB down, and -200 merely stands for no lower limit. The 1 kHz
// rows make sure the filter does not reach that reduction by weakening everything.
INSTANTIATE_TEST_SUITE_P(Tones, MixerResample,
                         ::testing::Values(ResampleCase{0, 15000, 7050, -1.0, 0.5},
                                           ResampleCase{1, 15000, 7050, -200, -30},
                                           ResampleCase{1, 1000, 1000, -0.5, 0.5},
                                           ResampleCase{0, 1000, 1000, -0.5, 0.5}));

// Unfiltered 16.16 stepping at twice the output rate keeps every other sample.
TEST_F(MixerTest, DoubleRateWithoutFilterDropsEveryOtherSample) {
  run_options.resamplefilter = 0;
  Machine->sample_rate = 22050;
  chip.rate = 44100;
  // A ramp makes each output sample name the stream sample it came from; the remainder keeps it
  // within 16 bits.
  chip_signal = [](int, int64_t i) { return static_cast<int16_t>(i % 30000); };
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  frames(4);
  const auto& out = host.samples();
  ASSERT_GT(out.size(), 1000u);
  for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], static_cast<int16_t>((2 * i) % 30000)) << i;
}

// With the filter on, the same stream is first low-passed at a quarter of its rate.
TEST_F(MixerTest, DoubleRateWithFilterUsesAQuarterRateLowPass) {
  Machine->sample_rate = 22050;
  chip.rate = 44100;
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  frames(1);
  const MixerChannel* c = sndmix_channel(0);
  ASSERT_NE(c->filter, nullptr);
  // Half the output rate is 11025 Hz, a quarter of the stream's 44100. A 31-tap design at ratio
  // 0.25 has 16410 as its centre coefficient, so this value identifies the cutoff.
  EXPECT_EQ(c->filter->length, 31);
  EXPECT_EQ(c->filter->coefficient[0], 16410);
}

TEST_F(MixerTest, EqualRatesMixWithoutFilterUnlessALowPassIsAsked) {
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  frames(1);
  EXPECT_EQ(sndmix_channel(0)->filter, nullptr);
  // The cutoff is given to a channel that is already running, and the check waits until a frame
  // has been mixed with it.
  sndmix_set_lowpass_frequency(0, 5000);
  frames(1);
  ASSERT_NE(sndmix_channel(0)->filter, nullptr);
  EXPECT_EQ(sndmix_channel(0)->lowpass_used, 5000u);
}

// ---- sample channels

class SampleChannels : public MixerTest {
 protected:
  // Every test here begins with a running machine whose channel 0 has level 100 and no stream, so
  // it is silent until a sample is played.
  void SetUp() override {
    table[SOUND_YM2151].start = [](const SoundEntry*) {
      sndmix_alloc_channel(mixer_level(100));
      return 0;
    };
    entry(0, SOUND_YM2151, &chip);
    ASSERT_EQ(sndintrf_start(), 0);
  }
};

// 735 is not a multiple of 10, so the second frame has to begin at data[5]. Comparing with i % 10
// across both frames therefore also checks that the position carries over.
TEST_F(SampleChannels, ShortLoopingSampleRepeatsSeamlesslyWithinTheFrame) {
  static const int8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  sndmix_play_sample(0, data, 10, 44100, 1);
  frames(2);
  const auto& out = host.samples();
  ASSERT_EQ(out.size(), 2u * 735);
  // 8-bit samples contribute sample * factor (256 at unity).
  for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], 256 * data[i % 10]) << i;
  EXPECT_TRUE(sndmix_is_sample_playing(0));
}

TEST_F(SampleChannels, OneShotSampleEndsAndStops) {
  // Only the first element is 500 and the other 99 are 0, and 100 samples end well inside one
  // frame.
  static const int16_t data[100] = {500};
  sndmix_play_sample_16(0, data, sizeof data, 44100, 0);
  EXPECT_TRUE(sndmix_is_sample_playing(0));
  frames(1);
  EXPECT_FALSE(sndmix_is_sample_playing(0));
  EXPECT_EQ(host.samples()[0], 500);
  EXPECT_EQ(host.samples()[1], 0);
}

// Both calls ask for looping, where a length of zero would leave nothing to repeat.
TEST_F(SampleChannels, EmptySamplesAreNotPlayed) {
  static const int16_t one[1] = {1000};
  sndmix_play_sample_16(0, one, 1, 44100, 1);  // one byte of 16-bit data: empty
  EXPECT_FALSE(sndmix_is_sample_playing(0));
  static const int8_t none[1] = {0};
  sndmix_play_sample(0, none, 0, 44100, 1);
  EXPECT_FALSE(sndmix_is_sample_playing(0));
  frames(1);
  const auto& out = host.samples();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(SampleChannels, StopInTheMiddleOfTheFrameCutsAtThatPoint) {
  static int8_t data[2000];
  std::memset(data, 10, sizeof data);
  // Finishes one frame and drops its output, so the sample starts on a frame boundary and all
  // samples counted below belong to one frame.
  frames(1);
  host.clear_samples();
  sndmix_play_sample(0, data, sizeof data, 44100, 1);
  advance(0.5 / 60);
  sndmix_stop_sample(0);
  EXPECT_FALSE(sndmix_is_sample_playing(0));
  frames(1);  // the rest of the frame
  const auto& out = host.samples();
  ASSERT_EQ(out.size(), 735u);
  // 10 * 256 = 2560. Half of 735 is 367.5, hence the tolerance of one sample.
  const int played = static_cast<int>(std::count(out.begin(), out.end(), 2560));
  EXPECT_NEAR(played, 367, 1);
  // Everything that is not 2560 must be 0, so the cut leaves no partial or trailing values.
  EXPECT_EQ(std::count(out.begin(), out.end(), 0), 735 - played);
}

TEST_F(SampleChannels, VolumeScalesAndSampleFrequencyChangesTheStep) {
  static const int8_t data[4] = {10, 20, 30, 40};
  // Changed after the machine has started but before the sample is played; the exact values below
  // count on unfiltered stepping.
  run_options.resamplefilter = 0;
  sndmix_set_volume(0, 50);
  sndmix_play_sample(0, data, 4, 44100, 1);
  frames(1);
  // Volume 50 halves the unity factor of 256 to 128.
  EXPECT_EQ(host.samples()[1], 20 * 128);
  host.clear_samples();
  sndmix_set_sample_frequency(0, 88200);  // every other sample
  frames(1);
  const auto& out = host.samples();
  ASSERT_GE(out.size(), 4u);
  // Where the first frame left off decides whether the pair is 10 and 30 or 20 and 40, in either
  // order. The absolute difference is 20 steps in all these cases.
  EXPECT_EQ(std::abs(out[1] - out[0]), 20 * 128);
}

TEST_F(SampleChannels, SoundOffIgnoresSamples) {
  // SetUp() has already started the machine at a normal rate, so it is stopped and started again
  // with sound off.
  sndintrf_stop();
  Machine->sample_rate = 0;
  ASSERT_EQ(sndintrf_start(), 0);
  static const int8_t data[4] = {10, 20, 30, 40};
  sndmix_play_sample(0, data, 4, 44100, 1);
  EXPECT_FALSE(sndmix_is_sample_playing(0));
  frames(2);
  EXPECT_TRUE(host.samples().empty());
}

TEST_F(SampleChannels, CallsOnChannelsNotInUseAreIgnored) {
  static const int8_t data[4] = {10, 20, 30, 40};
  // -1 and 16 lie outside the sixteen channels, while 1 and 15 are valid numbers that nobody has
  // allocated.
  for (int ch : {-1, 1, 15, 16}) {
    sndmix_play_sample(ch, data, 4, 44100, 1);
    sndmix_set_level(ch, 50);
    EXPECT_FALSE(sndmix_is_sample_playing(ch));
    EXPECT_EQ(sndmix_channel_name(ch), nullptr);
    EXPECT_EQ(sndmix_samples_needed(ch, 44100), 0);
  }
  // Channel 0 is the one in use and must not have been touched by a call for another number.
  EXPECT_EQ(sndmix_level(0), 100);
}

// ---- names

TEST_F(MixerTest, ChannelNamesCarryThePanAndAreCut) {
  table[SOUND_YM2151].start = [](const SoundEntry*) {
    sndmix_alloc_channel(mixer_level(100));
    sndmix_alloc_channel(mixer_level(100, MIXER_PAN_LEFT));
    const int ch = sndmix_alloc_channel(mixer_level(100, MIXER_PAN_RIGHT));
    sndmix_set_channel_name(ch, "A name of well over thirty-nine characters in all");
    sndmix_alloc_channel(mixer_level(100));
    sndmix_set_channel_name(3, "");
    return 0;
  };
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_STREQ(sndmix_channel_name(0), "<channel #0>");
  EXPECT_STREQ(sndmix_channel_name(1), "<channel #1> (Lt)");
  // The suffix is kept and the name gives way: 34 characters plus the five of " (Rt)" make the 39
  // allowed.
  EXPECT_STREQ(sndmix_channel_name(2), "A name of well over thirty-nine ch (Rt)");
  EXPECT_EQ(std::strlen(sndmix_channel_name(2)), 39u);
  EXPECT_EQ(sndmix_channel_name(3), nullptr);
}

// Ten channels fit, and seven more make 17, one over the limit of sixteen. The statement runs in a
// child process, so neither its exit nor its half-built mixer affects other tests.
TEST(MixerDeath, TooManyChannelsEndsTheProgram) {
  EXPECT_EXIT(
      {
        vorn_test::HeadlessHost host;
        sndmix_start();
        const MixingLevel levels[17] = {};
        sndmix_alloc_channels(10, levels);
        sndmix_alloc_channels(7, levels);
      },
      ::testing::ExitedWithCode(1), "");
}

// ---- levels in the cfg file

class MixerCfg : public MixerTest {
 protected:
  vorn_test::TempDir dir;

  // Tests call this before start_channels(), because the stored values are matched against the
  // defaults as channels are created.
  void read_block(const std::string& bytes) {
    dir.write("levels.bin", bytes);
    FakeFileHandle* f = osd_fopen(nullptr, "levels.bin", HOSTFILE_CHEAT, 0);
    ASSERT_NE(f, nullptr);
    sndmix_read_levels(f);
    osd_file_close(f);
  }

  // Starts a machine of channels with these default levels.
  void start_channels(std::vector<int> defaults) {
    // Static, so that the lambda below can read it without a capture.
    static std::vector<int> wanted;
    wanted = std::move(defaults);
    table[SOUND_YM2151].start = [](const SoundEntry*) {
      for (int d : wanted) sndmix_alloc_channel(mixer_level(d));
      return 0;
    };
    entry(0, SOUND_YM2151, &chip);
    ASSERT_EQ(sndintrf_start(), 0);
  }

  // Builds the 32-byte layout: sixteen defaults, then sixteen levels, with 255 in every place not
  // given.
  static std::string block(std::vector<int> defaults, std::vector<int> levels) {
    std::string b;
    defaults.resize(16, 255);
    levels.resize(16, 255);
    for (int v : defaults) b += static_cast<char>(v);
    for (int v : levels) b += static_cast<char>(v);
    return b;
  }

  std::vector<int> levels(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; i++) out.push_back(sndmix_level(i));
    return out;
  }
};

TEST_F(MixerCfg, StoredLevelsApplyWhileTheDefaultsMatch) {
  read_block(block({50, 60, 70}, {10, 20, 30}));
  start_channels({50, 60, 70});
  EXPECT_EQ(levels(3), (std::vector<int>{10, 20, 30}));
}

// Channels 0 and 1 match and could take 10 and 20, but 71 against the stored 70 at channel 2 must
// undo those as well and leave channel 3 at its default.
TEST_F(MixerCfg, AMismatchAtTheThirdChannelRestoresAllDefaults) {
  read_block(block({50, 60, 70}, {10, 20, 30}));
  start_channels({50, 60, 71, 80});
  EXPECT_EQ(levels(4), (std::vector<int>{50, 60, 71, 80}));
}

// 0x65 is 101 and 0xfe is 254; both come down to 100, while 0xff leaves channel 2 at 70.
TEST_F(MixerCfg, LevelBytesAreClampedAnd255KeepsTheDefault) {
  read_block(block({50, 60, 70}, {0x65, 0xfe, 0xff}));
  start_channels({50, 60, 70});
  EXPECT_EQ(levels(3), (std::vector<int>{100, 100, 70}));
}

TEST_F(MixerCfg, AShortBlockReadsTheMissingBytesAs255) {
  // The two bytes are 50 and 60, the same as the defaults of the channels started next.
  read_block(std::string("\x32\x3c", 2));
  start_channels({50, 60});
  // Levels missing (255): both channels keep their defaults; no mismatch.
  EXPECT_EQ(levels(2), (std::vector<int>{50, 60}));
}

TEST_F(MixerCfg, WithoutABlockZeroedValuesMismatchAtTheFirstNonZeroDefault) {
  read_block(block(std::vector<int>(16, 0), std::vector<int>(16, 0)));
  // Default 0 agrees with the stored 0 at channel 0; the first disagreement is 40 against 0 at
  // channel 1.
  start_channels({0, 40, 50});
  EXPECT_EQ(levels(3), (std::vector<int>{0, 40, 50}));
}

TEST_F(MixerCfg, WrittenBlockHoldsDefaultsThenLevels) {
  // A block of nothing but 255 stands for no stored levels, so the channels start at their own
  // defaults.
  read_block(block({}, {}));
  start_channels({50, 60});
  sndmix_set_level(1, 33);
  {
    FakeFileHandle* f = osd_fopen(nullptr, "out.bin", HOSTFILE_CHEAT, 1);
    ASSERT_NE(f, nullptr);
    sndmix_write_levels(f);
    osd_file_close(f);
  }
  // The change to 33 shows only in the second half; the stored default of channel 1 stays 60,
  // which is what the next start compares.
  EXPECT_EQ(dir.read("out.bin"), block({50, 60}, {50, 33}));
}

}  // namespace
