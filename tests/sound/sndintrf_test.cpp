/*
 * Exercises starting, updating, resetting and stopping the sound chips of a machine, the getters
 * on its sound entries, and the buffer position. The first group calls sndintrf functions directly
 * on SoundFixture's machine without CPUs, where fake YM2151 and OKI6295 rows log their calls and
 * time moves only by advance or frames. The second group runs a synthetic game through
 * game_session_run and judges the host's samples and the captured standard output. chip_log,
 * chip_signal and chip_rendered are globals: SoundFixture resets them for each test, while a
 * SoundMachineTest that depends on them does so itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common.h"
#include "sound_fixture.h"
#include "support/fake_cpu.h"
#include "support/synthetic_games.h"
#include "support/tone.h"

using namespace soundtest;

namespace {

using Calls = std::vector<std::string>;

class SoundInterfaceTest : public SoundFixture {};

// The swap puts the row with ID 3 in slot 2. The start lists rows 0 and 1, then fails at the
// mismatch before it logs row 2 or starts the host's stream.
TEST_F(SoundInterfaceTest, TableOutOfOrderFailsTheStartWithItsMessages) {
  std::swap(table[2], table[3]);
  EXPECT_EQ(sndintrf_start(), 1);
  EXPECT_TRUE(log.contains("Sound #2 wrong ID 3: check enum SOUND_... in src/sndintrf!\n"));
  EXPECT_TRUE(log.contains("ID  0: \nID  1: AY-8910\n"));
  EXPECT_FALSE(log.contains("ID  2:"));
  EXPECT_EQ(host.stream_starts(), 0);
}

TEST_F(SoundInterfaceTest, MachineWithoutSoundStillOpensTheStreamAndIsSilent) {
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_TRUE(host.stream_open());
  frames(2);
  const auto& out = host.samples();
  // 44100 / 60 = 735 samples a frame, so two frames give 1470.
  EXPECT_EQ(out.size(), 2u * 735);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
  sndintrf_stop();
  EXPECT_FALSE(host.stream_open());
}

// Even entries log as row 2 and odd ones as row 6. Comparing the whole list also fixes that the
// start makes no reset call of its own and that the stops run in entry order, not in reverse.
TEST_F(SoundInterfaceTest, EveryEntryUpToTheFirstEmptyOneTakesPart) {
  for (int n = 0; n < MAX_SOUND; n++) entry(n, n % 2 ? SOUND_OKI6295 : SOUND_YM2151, &chip);
  ASSERT_EQ(sndintrf_start(), 0);
  sndintrf_update();
  sndintrf_reset();
  sndintrf_stop();
  Calls want;
  for (const char* op : {"start", "update", "reset", "stop"})
    for (int n = 0; n < MAX_SOUND; n++) want.push_back(std::string(op) + (n % 2 ? " 6" : " 2"));
  EXPECT_EQ(chip_log.calls, want);

  // Entries 2 and up are still filled from above, yet entry 0 alone is started and stopped: an
  // empty entry ends the list instead of being stepped over.
  chip_log = FakeChipLog{};
  entry(1, SOUND_NONE, nullptr);
  ASSERT_EQ(sndintrf_start(), 0);
  sndintrf_stop();
  EXPECT_EQ(chip_log.calls, (Calls{"start 2", "stop 2"}));
}

// Entry 0 started and is stopped again; entry 1, whose start failed, gets no stop call, and entry
// 2 is never reached.
TEST_F(SoundInterfaceTest, FailedSecondEntryUndoesEverythingStarted) {
  static FakeChipConfig failing{2, 1000, 0, mixer_level(100), 1};
  entry(0, SOUND_YM2151, &chip);
  entry(1, SOUND_OKI6295, &failing);
  entry(2, SOUND_YM2151, &chip);
  EXPECT_EQ(sndintrf_start(), 1);
  EXPECT_EQ(chip_log.calls, (Calls{"start 2", "start 6", "stop 2"}));
  // One stream from entry 0 and two from entry 1, because fake_start creates its streams before it
  // returns the failure.
  EXPECT_EQ(chip_log.streams.size(), 3u);  // freed again (ASan checks)
  EXPECT_FALSE(host.stream_open());
  EXPECT_EQ(timer_active_count(), 0);
  sndintrf_stop();  // not started: nothing
  sndintrf_update();
  EXPECT_EQ(chip_log.calls.size(), 3u);
}

// The config holds a count of 1 and a clock of 1000000, so the zeros show that the getters take
// nothing from it when the type has no row.
TEST_F(SoundInterfaceTest, UnknownTypeFailsTheStartAndIsSkippedElsewhere) {
  entry(0, 9, &chip);
  EXPECT_EQ(sndintrf_start(), 1);
  EXPECT_TRUE(log.contains("Sound #0: unknown sound type 9\n"));
  const SoundEntry e{9, &chip};
  EXPECT_STREQ(sndintrf_type_name(&e), "");
  EXPECT_EQ(sndintrf_chip_count(&e), 0);
  EXPECT_EQ(sndintrf_chip_clock(&e), 0);
}

// The row decides which config word is the count and which the clock. With {3, 4000000}, QSound
// takes its clock from word 0 and reports no count, while ADPCM has a count but no clock. The fake
// rows keep the real getters, so they belong in this list too.
TEST_F(SoundInterfaceTest, GettersReadTheConfigWordsOfTheirRow) {
  const int32_t words[2] = {3, 4000000};
  struct Case {
    SoundType type;
    const char* name;
    int count, clock;
  };
  for (const Case& c : {Case{SOUND_AY8910, "AY-8910", 3, 4000000}, Case{SOUND_YM2151, "YM2151", 3, 4000000},
                        Case{SOUND_YM2610, "YM2610", 3, 4000000}, Case{SOUND_YM2610B, "YM2610B", 3, 4000000},
                        Case{SOUND_ADPCM, "ADPCM", 3, 0}, Case{SOUND_OKI6295, "OKI6295", 3, 4000000},
                        Case{SOUND_QSOUND, "QSound", 0, 3}, Case{SOUND_NONE, "", 0, 0}}) {
    SCOPED_TRACE(c.name);
    const SoundEntry e{c.type, words};
    EXPECT_STREQ(sndintrf_type_name(&e), c.name);
    EXPECT_EQ(sndintrf_chip_count(&e), c.count);
    EXPECT_EQ(sndintrf_chip_clock(&e), c.clock);
  }
}

// The update marks the start of a frame, so the half second before it does not count. Half a frame
// later 735 gives 367 (367.5 cut down) and -100 gives about -50. At one and a half frames the
// result is held at the full length, with either sign.
TEST_F(SoundInterfaceTest, BufferPositionFollowsTheFrameAndStopsAtItsEnd) {
  ASSERT_EQ(sndintrf_start(), 0);
  advance(0.5);
  sndintrf_update();
  EXPECT_EQ(sndintrf_buffer_pos(735), 0);
  advance(0.5 / 60);
  EXPECT_EQ(sndintrf_buffer_pos(735), 367);
  EXPECT_NEAR(sndintrf_buffer_pos(-100), -50, 1);
  advance(1.0 / 60);
  EXPECT_EQ(sndintrf_buffer_pos(735), 735);
  EXPECT_EQ(sndintrf_buffer_pos(-100), -100);
}

TEST_F(SoundInterfaceTest, TheLoadedSampleSetIsFreedAtStop) {
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_EQ(Machine->samples, nullptr);
  // The stop takes over this allocation, so the test must not delete it.
  Machine->samples = new GameSampleSet;
  sndintrf_stop();
  EXPECT_EQ(Machine->samples, nullptr);
}

// ---- through the whole machine

class SoundMachineTest : public ::testing::Test {
 protected:
  // The table must be in use before run(), because game_session_run starts the sound itself.
  void SetUp() override {
    previous_ = sndintrf_use_table(table_);
    run_options = RunOptions{};
    run_options.samplerate = 44100;
    run_options.resamplefilter = 1;
    host.use_machine_rate();
    host.quit_after_frames(30);
    SoundFixture::forget_stored_levels();
  }
  // table_ is a member of the test, so the earlier table goes back before this one is destroyed.
  void TearDown() override {
    sndintrf_use_table(previous_);
    run_options = RunOptions{};
  }

  // Returns the session's result, 0 for a good run and 1 when the sound could not start, and
  // leaves the printed text in out.
  int run() {
    testing::internal::CaptureStdout();
    const int result = game_session_run(0);
    out = testing::internal::GetCapturedStdout();
    return result;
  }

  // The position of a row must equal its ID, or the start fails; hence the fakes sit in slots 2
  // and 6.
  SoundInterface table_[SOUND_TYPE_COUNT] = {sndintrf[0], sndintrf[1], fake_row<2>("YM2151"), sndintrf[3],
                                             sndintrf[4], sndintrf[5], fake_row<6>("OKI6295"), sndintrf[7]};
  const SoundInterface* previous_ = nullptr;
  vorn_test::FakeCpu fake{CPU_Z80};
  vorn_test::HeadlessHost host;
  vorn_test::SyntheticGame game{"sndsynth", "Synthetic Sound"};
  // Declared after game, whose record it points to, so that it is destroyed first.
  vorn_test::GameListScope list{&game.game};
  std::string out;
};

// A 1000 Hz sine made at 8000 Hz is resampled to 44100 Hz. Its peak should lie at 20 x log10(12000
// / 32767), about -8.7 dB, and the images at 8000 - 1000 and 8000 + 1000 Hz at least 30 dB below
// it.
TEST_F(SoundMachineTest, SineChipIsHeardThroughTheScheduler) {
  static FakeChipConfig sine_chip{1, 1000000, 8000, mixer_level(100), 0};
  // fake_start numbers its streams by the size of this log, and that number indexes chip_rendered.
  // Streams left from an earlier test would shift it.
  chip_log = FakeChipLog{};
  for (int64_t& n : chip_rendered) n = 0;
  chip_signal = [](int, int64_t i) { return sine(12000, 1000, 8000, i); };
  game.machine.sound_entries[0] = SoundEntry{SOUND_OKI6295, &sine_chip};
  // The sound CPU writes a register (catching the stream up) in every slice.
  for (int i = 0; i < 200; i++) fake.script(0).push_back({2000, [] { sndstream_catch_up(0, 0); }});
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(host.frames(), 30);
  auto left = host.channel(0);
  ASSERT_GT(left.size(), 20000u);
  // Leaves out the first 45 ms, so that the onset does not disturb the measurement.
  left.erase(left.begin(), left.begin() + 2000);
  const vorn_test::TonePeak p = vorn_test::tone_peak(left, 44100);
  EXPECT_NEAR(p.freq, 1000, 2);
  EXPECT_NEAR(p.db, 20 * std::log10(12000.0 / 32767), 0.5);
  const auto spur = vorn_test::tone_levels_db(left, 44100, {7000, 9000});
  ASSERT_EQ(spur.size(), 2u);
  EXPECT_LT(spur[0], p.db - 30);  // the images of the 8 kHz rate
  EXPECT_LT(spur[1], p.db - 30);
}

// Both entries would fail, but the first failure ends the start, so one message is printed.
TEST_F(SoundMachineTest, FailedSoundStartIsReportedOnce) {
  static FakeChipConfig failing{1, 1000, 0, mixer_level(100), 1};
  game.machine.sound_entries[0] = SoundEntry{SOUND_YM2151, &failing};
  game.machine.sound_entries[1] = SoundEntry{SOUND_OKI6295, &failing};
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(out, "Unable to start audio emulation\n");
  EXPECT_FALSE(host.stream_open());
}

// What the machine's video start took is given back when the sound cannot start.
TEST_F(SoundMachineTest, FailedSoundStartStopsTheMachinesVideo) {
  static FakeChipConfig failing{1, 1000, 0, mixer_level(100), 1};
  static int video_running;
  video_running = 0;
  game.machine.sound_entries[0] = SoundEntry{SOUND_OKI6295, &failing};
  // The comma expression counts the call and still returns 0, a successful video start, so that
  // the run gets as far as the sound.
  game.machine.on_video_start = [] { return ++video_running, 0; };
  game.machine.on_video_stop = [] { --video_running; };
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(video_running, 0);
}

}  // namespace
