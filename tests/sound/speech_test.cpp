// Speech by samples on a headless machine: a test-local sound row starts it
// on a mixer channel; the "votrax" set is 8-bit 8000 Hz WAV files written by
// Python's wave module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "msdos/fileio.h"
#include "sound/speech.h"
#include "sound_fixture.h"
#include "support/temp_dir.h"
#include "support/tone.h"

using namespace soundtest;

namespace {

class SpeechTest : public SoundFixture {
 protected:
  // Builds the sample set and points samplepath at it before any test calls start(). fileio_reset
  // follows each change of the path, here and in TearDown. The samples are unsigned bytes centred
  // on 128, so 168 in A1 stands for a level of 40.
  void SetUp() override {
    saved_samplepath_ = directory_settings.samplepath;
    saved_samples_ = run_options.samples;
    std::filesystem::create_directories(dir_.path() + "/votrax");
    // DT: a 1000 Hz tone of one second; A1: a constant 40 for 800 samples.
    const std::string script =
        "import math, sys, wave\n"
        "def put(name, values):\n"
        "    f = wave.open(sys.argv[1] + '/' + name, 'wb')\n"
        "    f.setnchannels(1); f.setsampwidth(1); f.setframerate(8000)\n"
        "    f.writeframes(bytes(values)); f.close()\n"
        "put('DT', [128 + round(100 * math.sin(2 * math.pi * 1000 * i / 8000)) for i in range(8000)])\n"
        "put('A1', [128 + 40] * 800)\n";
    dir_.write("make_set.py", script);
    const std::string command = "/usr/bin/python3 " + dir_.path() + "/make_set.py " + dir_.path() + "/votrax";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    directory_settings.samplepath = dir_.path();
    fileio_reset();
    run_options.samples = 1;
  }
  // Stops the sound here because dir_ is already gone when SoundFixture's destructor makes its own
  // stop call.
  void TearDown() override {
    sndintrf_stop();
    directory_settings.samplepath = saved_samplepath_;
    run_options.samples = saved_samples_;
    fileio_reset();
  }

  // Borrows the YM2151 row of the fixture's table copy to run speech on one mixer channel. The
  // row's update and reset remain the fakes, which only log. After sndintrf_stop it can be called
  // again, for instance with other run options.
  void start() {
    table[SOUND_YM2151].start = [](const SoundEntry*) {
      speech_start(sndmix_alloc_channel(mixer_level(100)));
      return 0;
    };
    table[SOUND_YM2151].stop = [] { speech_stop(); };
    entry(0, SOUND_YM2151, &chip);
    ASSERT_EQ(sndintrf_start(), 0);
  }

  // Also true when nothing was captured, so callers run a frame first.
  bool silent() const {
    const auto& out = host.samples();
    return std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; });
  }

  vorn_test::TempDir dir_;
  std::string saved_samplepath_;
  int32_t saved_samples_ = 0;
};

// The low six bits of a code pick the phoneme and the top two the intonation: 0xc4 is DT at
// intonation 3. Each step adds 3.2 percent, so 3 steps give 1096 Hz. The 30 frames last half a
// second, within the tone even at its fastest.
TEST_F(SpeechTest, IntonationRaisesThePitch) {
  start();
  const struct Case {
    int code;
    double freq;
  } cases[] = {{0x04, 1000}, {0x44, 1032}, {0xc4, 1096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    speech_write(c.code);
    host.clear_samples();
    frames(30);
    const vorn_test::TonePeak peak = vorn_test::tone_peak(host.channel(0), 44100);
    EXPECT_NEAR(peak.freq, c.freq, c.freq * 0.002);
  }
}

TEST_F(SpeechTest, IntonationRaisesTheVolume) {
  // With the filter off, a constant sample comes out as a constant that can be compared exactly.
  run_options.resamplefilter = 0;
  start();
  // Each division drops its remainder. For intonation 3, 3 x 800 / 255 = 9, then 239 x 256 / 100 =
  // 611, and 40 x 611 = 24440.
  const int levels[4] = {23520, 23840, 24160, 24440};  // 40 x (230 + n x 800 / 255) x 256 / 100
  for (int intonation = 0; intonation < 4; ++intonation) {
    SCOPED_TRACE(intonation);
    // The shift binds before the or, so intonation 3 gives 0xc5.
    speech_write(5 | intonation << 6);  // A1
    host.clear_samples();
    frames(1);
    const auto& out = host.samples();
    ASSERT_GT(out.size(), 700u);
    for (size_t i = 1; i < 700; ++i) ASSERT_EQ(out[i], levels[intonation]) << i;
  }
}

TEST_F(SpeechTest, BusyWhileThePhonemeSounds) {
  start();
  EXPECT_EQ(speech_busy(), 0);
  speech_write(5);  // 800 samples at 8000 Hz: 100 ms
  EXPECT_EQ(speech_busy(), 1);
  for (int frame = 1; frame <= 5; ++frame) {
    frames(1);
    EXPECT_EQ(speech_busy(), 1) << frame;
  }
  // The sixth frame ends right at 100 ms, where either answer could be due, so the check waits for
  // the seventh.
  frames(2);  // 116 ms
  EXPECT_EQ(speech_busy(), 0);
}

// Both codes have 0x3f, STOP, in their low six bits and differ only in intonation, 0 and 3. Busy
// must drop before another frame runs.
TEST_F(SpeechTest, StopCodesSilenceAtOnce) {
  run_options.resamplefilter = 0;  // no filter tail after the stop
  start();
  for (int code : {0x3f, 0xff}) {
    SCOPED_TRACE(code);
    speech_write(0x04);
    frames(1);
    ASSERT_EQ(speech_busy(), 1);
    log.clear();
    speech_write(code);
    EXPECT_EQ(speech_busy(), 0);
    EXPECT_EQ(log.text(), std::string("Speech : STOP at intonation ") + (code == 0xff ? "3" : "0") + "\n");
    host.clear_samples();
    frames(1);
    EXPECT_TRUE(silent());
  }
}

// A phoneme is logged even when it cannot be heard. The second half uses DT, which does have a
// file, so its silence comes from the samples option alone.
TEST_F(SpeechTest, MissingFileOrSamplesOffPlayNothingButLog) {
  start();
  speech_write(0x40);  // EH3: no file in the set
  EXPECT_EQ(speech_busy(), 0);
  EXPECT_TRUE(log.contains("Speech : EH3 at intonation 1\n"));
  frames(1);
  EXPECT_TRUE(silent());

  sndintrf_stop();
  run_options.samples = 0;
  host.clear_samples();
  start();
  log.clear();
  speech_write(0x44);
  EXPECT_EQ(speech_busy(), 0);
  EXPECT_EQ(log.text(), "Speech : DT at intonation 1\n");
  frames(1);
  EXPECT_TRUE(silent());
}

// The names are indexed by the low six bits of a code; the null after them lets a loop find the
// end.
TEST(SpeechNames, SixtyFourPhonemesEndedByNull) {
  EXPECT_STREQ(speech_phoneme_names[0], "EH3");
  EXPECT_STREQ(speech_phoneme_names[4], "DT");
  EXPECT_STREQ(speech_phoneme_names[32], "A");
  EXPECT_STREQ(speech_phoneme_names[63], "STOP");
  EXPECT_EQ(speech_phoneme_names[64], nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_NE(speech_phoneme_names[i], nullptr) << i;
}

}  // namespace
