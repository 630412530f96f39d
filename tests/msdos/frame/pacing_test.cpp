// Holding the game to its frame rate: the cycle counter with sound off, the
// retrace, the audio clock; and running flat out.
#include "frame_fixture.h"

namespace {

using vorn_test::FrameTest;

double rate_of(const std::vector<uint64_t>& times, size_t first, uint64_t per_second) {
  return static_cast<double>(times.size() - 1 - first) * per_second / static_cast<double>(times.back() - times[first]);
}

TEST_F(FrameTest, WithSoundOffEachFrameWaitsForItsPlaceInTheBlock) {
  frames(6 * 12);
  ASSERT_EQ(watch.blits.size(), 72u);
  // The block's frame 0 is due 12 periods after the previous block's frame 0
  // (the first one at once, the display having just opened).  The blitter
  // notes the time a few clock reads after the wait ended.
  uint64_t ideal = watch.blits[0];
  for (int block = 0; block < 6; block++) {
    if (block > 0) ideal = watch.blits[12 * (block - 1)] + 12 * osd_cycles_per_second / 60;
    for (int c = 0; c < 12; c++) {
      const uint64_t t = watch.blits[12 * block + c];
      const uint64_t due = ideal + c * osd_cycles_per_second / 60;
      EXPECT_GE(t + 10, due) << "block " << block << " frame " << c;
      EXPECT_LT(t, due + 50) << "block " << block << " frame " << c;
    }
  }
  EXPECT_NEAR(rate_of(watch.blits, 0, clock.per_second()), 60.0, 0.1);
  EXPECT_EQ(frame_status().speed, 100);
}

TEST_F(FrameTest, SlowEmulationRunsFlatOutAndMeasuresItsSpeed) {
  frames(4 * 12, 20000);  // 20 ms a frame: 83 percent of 60 frames a second
  for (size_t i = 13; i < watch.blits.size(); i++) {
    const uint64_t gap = watch.blits[i] - watch.blits[i - 1];
    EXPECT_GE(gap, 20000u);
    EXPECT_LT(gap, 20050u) << "no waiting";
  }
  EXPECT_EQ(frame_status().speed, 83);
}

TEST_F(FrameTest, ThrottleOffNeverWaits) {
  throttle = 0;
  frames(24, 100);
  EXPECT_LT(watch.blits.back() - watch.blits.front(), 23u * 200);
}

// A 120 Hz monitor: every second retrace, so 60 frames a second on retraces.
TEST_F(FrameTest, VsyncPutsFramesOnRetracesNoFasterThanTheGame) {
  host_settings.vsync = 1;
  vorn_test::retrace_hz = 120.0;
  const uint64_t retrace = clock.per_second() / 120;
  frames(120, 1000);
  for (size_t i = 1; i < watch.blits.size(); i++) {
    const uint64_t gap = watch.blits[i] - watch.blits[i - 1];
    EXPECT_GE(gap, 2 * retrace - 10) << i;
    EXPECT_LE(gap, 2 * retrace + 10) << i;
  }
  EXPECT_NEAR(rate_of(watch.blits, 0, clock.per_second()), 60.0, 0.2);
}

TEST_F(FrameTest, WaitvsyncWaitsOneRetraceThenTheClock) {
  host_settings.waitvsync = 1;
  vorn_test::retrace_hz = 240.0;
  frames(60);
  EXPECT_EQ(watch.retraces, 60);
  EXPECT_NEAR(rate_of(watch.blits, 0, clock.per_second()), 60.0, 0.2);
}

TEST_F(FrameTest, AudioClockPacesTheFrames) {
  start_sound();
  frames(20);
  const size_t first = watch.blits.size() - 1;
  frames(300, 2000);
  EXPECT_NEAR(rate_of(watch.blits, first, clock.per_second()), 60.0, 0.6);
  // Every frame was flushed once, as a whole.
  uint64_t bytes = 0;
  for (size_t i = 1; i < rec.writes.size(); i++) bytes += rec.writes[i].count;
  EXPECT_EQ(bytes, 2u * static_cast<uint64_t>(counts_handed));
}

TEST_F(FrameTest, LateFrameFlushesWithoutWaiting) {
  start_sound();
  rec.position = [](const AudioVoiceRec&, int32_t) { return 0; };  // a card that stands still
  // Every third frame writes a region that holds position 0 (735 samples a
  // frame in a ring of 2225).
  frames(12);
  clock.advance(100000);  // a pause of six frame periods
  uint64_t before = clock.now();
  frame(0);  // frame 12
  EXPECT_LT(clock.now() - before, period()) << "the flush after a pause does not wait";
  EXPECT_EQ(throttle, 1);
  frames(2);
  before = clock.now();
  frame(0);  // frame 15, on time: it waits (for at most two periods)
  EXPECT_GT(clock.now() - before, period());
}

TEST_F(FrameTest, AverageCountsStartAtTheTwentiethShownFrame) {
  frames(19);
  EXPECT_EQ(frames_displayed, 19);
  frame();
  EXPECT_EQ(start_time_20th, watch.blits[19]);
  frames(10);
  EXPECT_EQ(end_time_last, watch.blits[29]);
  EXPECT_EQ(frames_displayed, 30);
}

TEST_F(FrameTest, AverageCountsRestartWithEachDisplayOpen) {
  frames(30);
  EXPECT_EQ(frames_displayed, 30);
  display_just_opened = 1;  // the next game's display
  frames(19);
  EXPECT_EQ(frames_displayed, 19);
  frame();
  EXPECT_EQ(start_time_20th, watch.blits[49]) << "the 20th frame of this display, not of the process";
}

TEST_F(FrameTest, WithoutAnOpenDisplayNothingWaits) {
  video_fps = 0;
  frames(24, 100);
  EXPECT_LT(watch.blits.back() - watch.blits.front(), 23u * 200);
}

}  // namespace
