// The host audio stream over the null output (through the recorder): counts
// per frame, the ring buffer's contents and uploads, the flush wait and its
// pacing, stereo, volume.
#include <cmath>

#include "sound_fixture.h"

namespace {

using vorn_test::SoundTest;

// 44100 / 60 is exactly 735, so no frame has a fraction to carry. The ring holds 2225 samples of
// two bytes, which is three frames of 735 plus 20.
TEST_F(SoundTest, CountsAt44100HzAnd60FramesAreWhole) {
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(osd_stream_start(0), 735);
  ASSERT_EQ(rec.buffers.size(), 1u);
  const auto& b = rec.buffers[0];
  EXPECT_EQ(b.length, 2u * 2225);
  EXPECT_EQ(b.loop_start, 0u);
  EXPECT_EQ(b.loop_end, 2u * 2225);
  EXPECT_EQ(b.format, 0x11);
  EXPECT_EQ(b.frequency, 44100);
  for (int f = 0; f < 5; f++) EXPECT_EQ(mix_frame(735, 1, [](int) { return 0; }), 735);
}

// 22050 / 59.633 is about 369.76 samples, so the count has to alternate between 369 and 370.
// Always rounding the same way would let the sound drift away from the frames.
TEST_F(SoundTest, CountsCarryTheFractionOfASample) {
  runtime.sample_rate = 22050;
  desc.fps = 59.633f;
  ASSERT_EQ(init(), 0);
  // Taken from the float in desc, since 59.633f is not exactly 59.633 and the difference would add
  // up over 600 frames.
  const double per_frame = 22050 / static_cast<double>(desc.fps);
  int count = osd_stream_start(0);
  EXPECT_EQ(rec.buffers.at(0).length, 2u * 1129);
  long total = 0;
  bool saw[2] = {false, false};
  for (int f = 1; f <= 600; f++) {
    ASSERT_TRUE(count == 369 || count == 370) << count;
    saw[count - 369] = true;
    total += count;
    // The sum may be off by the carried fraction, but never by a whole sample.
    EXPECT_LT(std::fabs(total - f * per_frame), 1.0) << "frame " << f;
    count = mix_frame(count, 1, [](int) { return 0; });
  }
  EXPECT_TRUE(saw[0] && saw[1]);
}

// Seven frames hand over 5145 samples, so the ring of 2225 wraps twice and old contents must have
// been overwritten.
TEST_F(SoundTest, RingBufferHoldsExactlyTheMixersSamples) {
  throttle = 0;  // no waiting: only the contents count here
  ASSERT_EQ(init(), 0);
  const int length = 2225;
  std::vector<int16_t> stream;  // everything the mixer handed over
  int count = osd_stream_start(0);
  for (int f = 0; f < 7; f++) {
    const size_t first = stream.size();
    // Each frame's values start 1000 above the previous frame's and span only 735, so no value
    // occurs twice and a stale or misplaced sample shows up.
    for (int i = 0; i < count; i++) stream.push_back(static_cast<int16_t>(f * 1000 + i - 3000));
    const size_t writes_before = rec.writes.size();
    count = mix_frame(count, 1, [&](int i) { return stream[first + i]; });
    EXPECT_EQ(last_frame_result, 1);
    // Every write of this frame covers only its own region, as a whole.
    uint32_t bytes = 0;
    // Summed because a region that crosses the ring's end arrives as two writes.
    for (size_t w = writes_before; w < rec.writes.size(); w++) bytes += rec.writes[w].count;
    EXPECT_EQ(bytes, 2u * 735) << "frame " << f;
  }
  const std::vector<int16_t> card = rec.samples16(0);
  // The last `length` samples handed over are on the card, in ring order.
  for (size_t k = stream.size() - length; k < stream.size(); k++)
    ASSERT_EQ(card[k % length], stream[k]) << "sample " << k;
}

// After three frames the write position is 3 * 735 = 2205, leaving 20 samples before the end. The
// fourth frame puts 20 there and 715 at the start; the fifth runs from 715 to 1450 in one piece.
TEST_F(SoundTest, WrappingRegionIsUploadedInTwoParts) {
  throttle = 0;
  ASSERT_EQ(init(), 0);
  int count = osd_stream_start(0);
  for (int f = 0; f < 3; f++) count = mix_frame(count, 1, [](int) { return 1; });
  rec.writes.clear();
  mix_frame(count, 1, [](int) { return 2; });  // starts at 2205 of 2225
  ASSERT_EQ(rec.writes.size(), 2u);
  EXPECT_EQ(rec.writes[0].offset, 2u * 2205);
  EXPECT_EQ(rec.writes[0].count, 2u * 20);
  EXPECT_EQ(rec.writes[1].offset, 0u);
  EXPECT_EQ(rec.writes[1].count, 2u * 715);
  rec.writes.clear();
  mix_frame(count, 1, [](int) { return 3; });
  ASSERT_EQ(rec.writes.size(), 1u);
  EXPECT_EQ(rec.writes[0].offset, 2u * 715);
}

// Writing where the device is playing would be heard, so with throttle on the flush waits for the
// position to leave the region. The test follows the regions itself and checks the position after
// each flush.
TEST_F(SoundTest, ThrottledFlushWaitsUntilThePlayPositionLeavesTheRegion) {
  ASSERT_EQ(init(), 0);
  int count = osd_stream_start(0);
  int start = 0;
  for (int f = 0; f < 12; f++) {
    count = mix_frame(count, 1, [](int) { return 0; });
    // The region written ([start, start + 735) in the ring) no longer holds
    // the play position.
    AudioVoiceRec* voice = nullptr;
    // The map's keys are pointers to const, while the position call takes a non-const one.
    for (auto& [v, s] : rec.voices)
      if (s.playing) voice = const_cast<AudioVoiceRec*>(v);
    ASSERT_NE(voice, nullptr);
    int32_t p = 0;
    audio_get_voice_position(voice, &p);
    const int end = (start + 735) % 2225;
    // A region that wraps, such as 2205 to 715, holds the positions from 2205 up and those below
    // 715.
    const bool inside = start < end ? (p >= start && p < end) : (p >= start || p < end);
    EXPECT_FALSE(inside) << "frame " << f << " position " << p;
    start = end;
  }
}

// The null output plays by the clock, so waiting on it paces the frames.
TEST_F(SoundTest, AudioPositionHoldsTheFrameRate) {
  ASSERT_EQ(init(), 0);
  int count = osd_stream_start(0);
  // Ten frames let the stream reach its steady pace before the timing starts.
  for (int f = 0; f < 10; f++) count = mix_frame(count, 1, [](int) { return 0; });
  const uint64_t t0 = clock.now();
  const int frames = 300;
  for (int f = 0; f < frames; f++) {
    // The flush wait has to fill the rest of the 16.7 ms frame, about 14.7 ms, rather than add a
    // full frame to the work.
    clock.advance(2000);  // the emulation of a frame takes 2 ms
    count = mix_frame(count, 1, [](int) { return 0; });
  }
  const double seconds = (clock.now() - t0) / 1e6;
  EXPECT_NEAR(frames / seconds, 60.0, 0.6);
}

TEST_F(SoundTest, WithoutThrottleTheFlushDoesNotWait) {
  ASSERT_EQ(init(), 0);
  // Position 10 lies in the first region, 0 to 735, so a flush that waited would keep reading the
  // clock.
  rec.position = [](const AudioVoiceRec&, int32_t) { return 10; };  // always inside the next region
  throttle = 0;
  int count = osd_stream_start(0);
  const uint64_t reads = clock.reads();
  count = mix_frame(count, 1, [](int) { return 0; });
  // The fake clock moves mainly by being read, so a waiting loop shows as many reads.
  EXPECT_LT(clock.reads() - reads, 5u);
  EXPECT_EQ(rec.writes.back().count, 2u * 735);
}

// A device that stops must not hang the game: the wait gives up after about two frames, 33 ms, and
// the samples are written anyway.
TEST_F(SoundTest, StalledDeviceIsWaitedForAboutTwoFramesAndLoggedOnce) {
  ASSERT_EQ(init(), 0);
  rec.position = [](const AudioVoiceRec&, int32_t) { return 0; };  // never moves
  int count = osd_stream_start(0);
  for (int f = 0; f < 6; f++) {
    const uint64_t t0 = clock.now();
    count = mix_frame(count, 1, [](int) { return 0; });
    const double waited = (clock.now() - t0) / 1e6;
    // Frame 0 covers 0 to 735 and frame 3 wraps from 2205 to 715, so both contain position 0. The
    // regions of the other frames do not, and these frames need no wait.
    if (f % 3 == 0) {  // regions starting at 0 hold the position
      EXPECT_GT(waited, 1.9 / 60);
      EXPECT_LT(waited, 2.2 / 60);
    }
  }
  // Frames 0 and 3 both run into the stall, but only the first is logged.
  EXPECT_EQ(log.count("audio device stalled"), 1);
  // One write comes before the first frame, six from the frames, and one more because frame 3
  // wraps.
  EXPECT_EQ(rec.writes.size(), 1u + 6u + 1u) << "every frame is still written";
}

// At 30 Hz and 60 frames a second the counts alternate between 0 and 1. An empty region has equal
// start and end, which a wrap test would take for the whole ring, so it must be treated apart from
// the others.
TEST_F(SoundTest, FrameWithoutSamplesWritesAndWaitsForNothing) {
  runtime.sample_rate = 30;  // half a sample a frame
  ASSERT_EQ(init(), 0);
  int count = osd_stream_start(0);
  EXPECT_EQ(count, 0);
  rec.position = [](const AudioVoiceRec&, int32_t) { return 0; };
  rec.writes.clear();
  const uint64_t reads = clock.reads();
  count = mix_frame(count, 1, [](int) { return 0; });
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(rec.writes.empty());
  EXPECT_LT(clock.reads() - reads, 5u);
}

// The mixer's left and right samples alternate in one buffer, but each side plays from its own
// buffer and voice. Each voice has volume 32, half of the single mono voice's 64.
TEST_F(SoundTest, StereoPlaysTwoPannedVoicesFromInterleavedSamples) {
  desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  throttle = 0;
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(rec.opens.size(), 1u);
  EXPECT_EQ(rec.opens[0].format, 0x4101);
  int count = osd_stream_start(1);
  ASSERT_EQ(count, 735);
  ASSERT_EQ(rec.buffers.size(), 2u);
  // -1 means not found, so a missing side fails the check below.
  int left = -1, right = -1;
  for (const auto& [v, s] : rec.voices) {
    EXPECT_EQ(s.volume, 32);
    EXPECT_TRUE(s.playing);
    if (s.panning == 0) left = s.buffer;
    if (s.panning == 255) right = s.buffer;
  }
  ASSERT_TRUE(left >= 0 && right >= 0 && left != right);
  // Samples 6 and 7 are 3 and -3: left counts up and right counts down, so swapped or shifted
  // sides are noticed.
  mix_frame(count, 2, [](int i) { return i % 2 ? -(i / 2) : i / 2; });
  const auto l = rec.samples16(left), r = rec.samples16(right);
  for (int i = 0; i < 735; i++) {
    ASSERT_EQ(l[i], i);
    ASSERT_EQ(r[i], -i);
  }
}

// The machine supports stereo here, so it is the option alone that brings the output down to one
// voice.
TEST_F(SoundTest, MonoVoiceIsCentredAtFullVolume) {
  desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  host_settings.stereo = 0;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(rec.opens.at(0).format, 0x4001);
  ASSERT_EQ(osd_stream_start(0), 735);
  ASSERT_EQ(rec.voices.size(), 1u);
  const auto& s = rec.voices.begin()->second;
  EXPECT_EQ(s.volume, 64);
  EXPECT_EQ(s.panning, 128);
  EXPECT_EQ(s.frequency, 44100u);
}

// Stopping also drops the pending frame; a later flush would otherwise write to a destroyed
// buffer.
TEST_F(SoundTest, StopFreesVoicesAndBuffers) {
  ASSERT_EQ(init(), 0);
  osd_stream_start(0);
  mix_frame(735, 1, [](int) { return 0; });
  osd_stream_stop();
  EXPECT_TRUE(rec.voices.empty());
  EXPECT_TRUE(rec.buffers.at(0).destroyed);
  EXPECT_EQ(osd_audio_frame(), 0) << "nothing pending after the stop";
  osd_sound_close();
  EXPECT_EQ(rec.closes, 1);
}

// Device 0 sets the sample rate to 0, and the stream calls then return 0 without touching the
// recorder. Callers need no check of their own.
TEST_F(SoundTest, NoSoundMakesEveryStreamCallANoOp) {
  host_settings.soundcard = 0;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(runtime.sample_rate, 0);
  EXPECT_TRUE(rec.opens.empty());
  EXPECT_EQ(osd_stream_start(1), 0);
  int16_t samples[4] = {};
  EXPECT_EQ(osd_stream_update(samples), 0);
  EXPECT_EQ(osd_audio_frame(), 0);
  osd_stream_stop();
  osd_sound_close();
  EXPECT_EQ(rec.closes, 0);
}

// The volume is kept within -32 to 0 dB and becomes 256 * 10^(dB / 20): -6 gives 128.3, stored as
// 128, and -32 gives 6.4, stored as 6. A setting of 5 is held at 0 and one of -40 at -32.
TEST_F(SoundTest, VolumeIsClampedAndSetInDecibels) {
  ASSERT_EQ(init(), 0);
  ASSERT_EQ(rec.master_values.size(), 1u);
  EXPECT_EQ(rec.master_values[0], 256);
  struct Case {
    int set, stored, value;
  };
  const Case cases[] = {{5, 0, 256}, {0, 0, 256}, {-1, -1, 228}, {-6, -6, 128}, {-32, -32, 6}, {-40, -32, 6}};
  for (const Case& c : cases) {
    osd_volume_set(c.set);
    EXPECT_EQ(osd_volume_get(), c.stored) << c.set;
    EXPECT_EQ(rec.master_values.back(), c.value) << c.set;
  }
  // Disabling the sound sets the master to 0 but keeps the chosen -6, so enabling it brings back
  // 128.
  osd_volume_set(-6);
  osd_sound_enable(0);
  EXPECT_EQ(rec.master_values.back(), 0);
  osd_sound_enable(1);
  EXPECT_EQ(rec.master_values.back(), 128);
  EXPECT_EQ(osd_volume_get(), -6);
}

TEST_F(SoundTest, VolumeOptionIsSetAtOpen) {
  host_settings.volume = -12;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(osd_volume_get(), -12);
  // A single value shows that the option is applied directly, with no moment at full volume first.
  // -12 dB gives 64.
  ASSERT_EQ(rec.master_values.size(), 1u);
  EXPECT_EQ(rec.master_values[0], 64);
}

}  // namespace
