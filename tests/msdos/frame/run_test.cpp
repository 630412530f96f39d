// A whole game run on the machine's own display (in memory), frame update and
// sound output, with the host clock faked: the synthetic machine keeps its
// frame rate under each way of pacing.
#include <gtest/gtest.h>

#include <vector>

#include "machine.h"
#include "osdepend.h"
#include "platform/screen.h"
#include "support/audio_devices.h"
#include "support/fake_clock.h"
#include "support/fake_cpu.h"
#include "support/input_fake.h"
#include "support/synthetic_games.h"
#include "video/display.h"

namespace {

using vorn_test::FakeClock;

std::vector<uint64_t> frame_ends;
int frames_wanted;
FakeClock* run_clock;
int samples_next;
std::vector<int16_t> samples;

// The machine's end of frame stands in for the mixer: it hands over the next
// frame's samples.
void frame_end() {
  frame_ends.push_back(run_clock->now());
  if (samples_next > 0) {
    samples.assign(static_cast<size_t>(samples_next), 0);
    samples_next = osd_stream_update(samples.data());
  }
  if (static_cast<int>(frame_ends.size()) >= frames_wanted) osd_quit_requested = 1;
}

int video_start() {
  samples_next = osd_stream_start(0);
  return 0;
}

void retrace_at_120hz() {
  const uint64_t period = run_clock->per_second() / 120;
  run_clock->advance(period - run_clock->now() % period);
}

class GameRunPacing : public testing::Test {
 protected:
  void SetUp() override {
    run_clock = &clock;
    frame_ends.clear();
    samples_next = 0;
    osd_quit_requested = 0;
    saved_settings_ = host_settings;
    host_settings = HostSettings{};
    host_settings.gamma = 1.0f;
    host_settings.vesamode = GFX_ID_VESA3;
    run_options = RunOptions{};
    game_.machine.fps = 57.5f;  // paced at 57, the whole number
    game_.machine.on_frame_end = frame_end;
    game_.machine.on_video_start = video_start;
    screen_use_memory();
    keys.answer_startup_screens(true);
  }
  void TearDown() override {
    screen_set_retrace_hook(nullptr);
    host_settings = saved_settings_;
    run_options = RunOptions{};
    throttle = 1;
  }
  // Frames a second over the last 100 of 130 frames.
  double run() {
    frames_wanted = 130;
    EXPECT_EQ(game_session_run(0), 0);
    EXPECT_EQ(frame_ends.size(), 130u);
    return 100.0 * clock.per_second() / static_cast<double>(frame_ends[129] - frame_ends[29]);
  }

  FakeClock clock{1000000, 1};
  vorn_test::FakeCpu fake{CPU_Z80};
  vorn_test::FakeInputLibrary keys;
  vorn_test::SyntheticGame game_{"synth"};
  vorn_test::GameListScope list_{&game_.game};
  vorn_test::RecordingAudioDevice rec{"Recorder"};
  vorn_test::AudioDeviceList audio_{audio_none_device(), &rec};

 private:
  HostSettings saved_settings_;
};

TEST_F(GameRunPacing, ByTheClockWithSoundOff) {
  EXPECT_NEAR(run(), 57.0, 0.2);
  EXPECT_EQ(video_fps, 57);
}

TEST_F(GameRunPacing, ByTheRetrace) {
  host_settings.vsync = 1;
  screen_set_retrace_hook(retrace_at_120hz);
  // 120 Hz halved once is 60: within 8 percent of 57, so -vsync is taken,
  // and the frames come every second retrace.
  EXPECT_NEAR(run(), 60.0, 0.2);
}

TEST_F(GameRunPacing, ByTheAudioClock) {
  host_settings.soundcard = 1;
  run_options.samplerate = 22050;
  const double rate = run();
  EXPECT_GT(rec.writes.size(), 100u) << "the stream played";
  // The card plays 22050 samples a second, 383 or 384 of them a frame.
  EXPECT_NEAR(rate, 57.5, 0.3);
}

TEST_F(GameRunPacing, FlatOutWithoutThrottle) {
  throttle = 0;
  EXPECT_GT(run(), 1000.0);
}

}  // namespace
