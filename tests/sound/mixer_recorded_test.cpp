// The mixer's output against checksums recorded before its resampling paths
// were reworked for speed: streams up- and downsampled through the low-pass
// and by 16.16 stepping, every pan in stereo and mono, levels and gains, and
// sample channels that loop, end (flushing the filter) and are stopped in
// the middle of a frame.  Any change to a single output sample changes the
// checksum.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sample_checksum.h"
#include "sound_fixture.h"

using namespace soundtest;

namespace {

// A signal with steps, a tone and a little noise, different per stream.
int16_t signal(int param, int64_t i) {
  // The product is formed in 64 bits and cut to its low 32, so the noise depends on nothing but
  // param and i. A given index yields the same noise however the mixer splits its requests into
  // blocks.
  uint32_t x = static_cast<uint32_t>(i * 2654435761u + static_cast<uint32_t>(param) * 40503u);
  x ^= x >> 13;
  // The low eleven bits give 0 to 2047, shifted here to -1024 to 1023.
  const int noise = static_cast<int>(x & 0x7ff) - 1024;
  // The sign flips every 23 + 7 * param samples: 23 for stream 0, 30 for stream 1, 37 for stream
  // 2.
  const int square = ((i / (23 + 7 * param)) & 1) ? 9000 : -9000;
  // With a tone of amplitude 12000 the largest sum is 9000 + 1023 + 12000 = 22023, so the cast to
  // 16 bits loses nothing. The tone is laid out for 7576 Hz whatever rate the stream has; at 44100
  // Hz the 440 Hz one sounds at about 2561 Hz.
  return static_cast<int16_t>(square + noise + sine(12000, 440.0 + 97 * param, 7576, i));
}

// The two rates choose the path: a stream rate below the output rate is upsampled, one above it is
// downsampled, and equal rates need a low-pass setting to be filtered.
struct StreamCase {
  const char* name;
  int output_rate;
  int stream_rate;
  int filter;        // resamplefilter option
  bool stereo;
  MixingLevel level;  // level, pan and gain
  int lowpass;        // 0 = none
  uint64_t expected;
};

class MixerRecorded : public SoundFixture, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(MixerRecorded, StreamOutputMatchesTheRecordedChecksum) {
  const StreamCase& c = GetParam();
  run_options.resamplefilter = c.filter;
  Machine->sample_rate = c.output_rate;
  host.use_machine_rate();
  desc.sound_attributes = c.stereo ? SOUND_SUPPORTS_STEREO : 0;
  // Three streams, because the calls below single out channels 1 and 2 and leave channel 0 with
  // its plain settings.
  chip.count = 3;
  chip.rate = c.stream_rate;
  chip.level = c.level;
  chip_signal = signal;
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  // Set on channel 1 alone, so one checksum covers a low-passed channel mixed with two that have
  // no such setting.
  if (c.lowpass != 0) sndmix_set_lowpass_frequency(1, c.lowpass);
  sndmix_set_stereo_volume(2, 70, 130);
  frames(5);
  advance(0.3 / 60);  // a catch-up in the middle of the frame
  sndstream_catch_up(0, 0);
  frames(6);
  SampleChecksum sum;
  sum.add(host.samples());
  sum.expect(c.expected, c.name);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Streams, MixerRecorded,
    ::testing::Values(StreamCase{"oki_up_mono", 44100, 7576, 1, false, mixer_level(30), 0, 0x618c4b14bebdd1dcull},
                      StreamCase{"oki_up_centre", 44100, 7576, 1, true, mixer_level(30), 0, 0xb509e1f88550ac14ull},
                      StreamCase{"oki_up_left_gain", 44100, 7576, 1, true, mixer_level(60, MIXER_PAN_LEFT, 2), 0, 0x1577843638ee4f3full},
                      StreamCase{"up_right_lowpass", 44100, 11025, 1, true, mixer_level(90, MIXER_PAN_RIGHT), 1500, 0xe669c957e8f64952ull},
                      StreamCase{"up_odd_rates", 48000, 31250, 1, true, mixer_level(45), 0, 0xa8baf1eed9482c1eull},
                      StreamCase{"up_unfiltered", 44100, 7576, 0, true, mixer_level(50), 0, 0x7afa5c9999740968ull},
                      StreamCase{"down_filtered", 22050, 55555, 1, true, mixer_level(40), 0, 0x5d8657a331f5ea55ull},
                      StreamCase{"down_unfiltered", 22050, 44100, 0, false, mixer_level(40, MIXER_PAN_LEFT, 1), 0, 0xeb8a9d3c0be32f0aull},
                      StreamCase{"equal_lowpass", 44100, 44100, 1, true, mixer_level(35), 6000, 0x2c3c9c39a17088d7ull},
                      StreamCase{"equal_direct", 44100, 44100, 1, true, mixer_level(100, MIXER_PAN_CENTER, 3), 0, 0x960de3e47c0dc912ull}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

struct SampleCase {
  const char* name;
  int frequency;
  bool is_16bit;
  bool loop;
  int filter;
  uint64_t expected;
};

class SampleRecorded : public SoundFixture, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleRecorded, SampleOutputMatchesTheRecordedChecksum) {
  const SampleCase& c = GetParam();
  run_options.resamplefilter = c.filter;
  desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  // Allocates a bare mixer channel with no stream behind it; the samples below play on it as
  // channel 0.
  table[SOUND_YM2151].start = [](const SoundEntry*) {
    sndmix_alloc_channel(mixer_level(80));
    return 0;
  };
  entry(0, SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  static int16_t data16[3000];
  static int8_t data8[3000];
  // The 8-bit data is the top byte of the signal: a peak of 22023 becomes 86, which fits int8_t.
  for (int i = 0; i < 3000; i++) {
    data16[i] = signal(1, i);
    data8[i] = static_cast<int8_t>(signal(2, i) >> 8);
  }
  // The length is in samples, but the 16-bit call takes bytes: 3000 samples are passed as 6000.
  auto play = [&c](int length) {
    if (c.is_16bit)
      sndmix_play_sample_16(0, data16, 2 * length, c.frequency, c.loop);
    else
      sndmix_play_sample(0, data8, length, c.frequency, c.loop);
  };
  // At 50000 Hz these 3000 samples last 60 ms, or 3.6 frames, so s8_down_once runs out before the
  // stop below. At 11025 Hz they last 272 ms, so s16_up_once is cut while still playing.
  play(3000);
  frames(3);
  advance(0.4 / 60);
  // Integer arithmetic: 11025 becomes 16537.
  sndmix_set_sample_frequency(0, c.frequency * 3 / 2);
  frames(2);
  advance(0.7 / 60);
  sndmix_stop_sample(0);  // the filter's rest goes out
  frames(1);
  play(97);  // shorter than a frame
  frames(3);
  SampleChecksum sum;
  sum.add(host.samples());
  sum.expect(c.expected, c.name);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRecorded,
                         ::testing::Values(SampleCase{"s16_up_loop", 8000, true, true, 1, 0xd2e00c3352e971efull},
                                           SampleCase{"s16_up_once", 11025, true, false, 1, 0x27c45bf0e063a303ull},
                                           SampleCase{"s16_down_loop", 60000, true, true, 1, 0x5ba7c6e65db8a6cfull},
                                           SampleCase{"s8_up_loop", 7576, false, true, 1, 0xa6fcf19091131057ull},
                                           SampleCase{"s8_down_once", 50000, false, false, 1, 0xc104dfe4671c874full},
                                           SampleCase{"s8_unfiltered", 16000, false, true, 0, 0x9d0f0a1aadd459d3ull}),
                         [](const testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

}  // namespace
