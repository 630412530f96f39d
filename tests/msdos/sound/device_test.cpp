// Choosing and opening the device: the prompt, the open and its failures,
// the rate measurement.
#include <cstdio>
#include <cstring>
#include <memory>

#include "sound_fixture.h"

namespace {

using vorn_test::AudioDeviceList;
using vorn_test::RecordingAudioDevice;
using vorn_test::SoundTest;

// The recorder is asked for 44100 Hz but reports 44000. The machine must take over the reported
// rate, or the mixer would make samples for a speed the device does not play at.
TEST_F(SoundTest, OpensWithTheMachinesRateAndLogsWhatItGot) {
  rec.reported_rate = 44000;
  ASSERT_EQ(init(), 0);
  EXPECT_EQ(printed, "");
  ASSERT_EQ(rec.opens.size(), 1u);
  EXPECT_EQ(rec.opens[0].device, 1u);
  EXPECT_EQ(rec.opens[0].format, 0x4001);
  EXPECT_EQ(rec.opens[0].frequency, 44100);
  EXPECT_TRUE(log.contains("Using Recorder at 16-bit mono 44000 Hz\n")) << log.text();
  EXPECT_TRUE(log.contains("set sample rate: 44000\n"));
  EXPECT_EQ(runtime.sample_rate, 44000);
}

TEST_F(SoundTest, OpenFailureIsReported) {
  rec.fail_open = true;
  EXPECT_EQ(init(), 1);
  EXPECT_EQ(printed, "audio initialization failed\n");
}

// The fixture's list holds devices 0 and 1 only.
TEST_F(SoundTest, DeviceNumberBeyondTheListFailsToOpen) {
  host_settings.soundcard = 7;
  EXPECT_EQ(init(), 1);
  EXPECT_EQ(printed, "audio initialization failed\n");
}

// The device is already open when the voices are set up, so this failure path has to close it
// again.
TEST_F(SoundTest, VoicesFailureIsReportedAndTheDeviceClosed) {
  rec.fail_voices = true;
  EXPECT_EQ(init(), 1);
  EXPECT_EQ(printed, "voices initialization failed\n");
  EXPECT_EQ(rec.closes, 1);
}

TEST_F(SoundTest, MeasuredRateReplacesTheOpenedOne) {
  host_settings.sampleratedetect = 1;
  // A device running slightly slow: after 44100 nominal samples it has played 44000. The LL keeps
  // the product in 64 bits, as 44000 * p passes the int32_t range beyond p = 48806.
  rec.position = [](const AudioVoiceRec&, int32_t p) { return static_cast<int32_t>(p * 44000LL / 44100); };
  ASSERT_EQ(init(), 0);
  // The measurement plays a silent 8-bit buffer of three seconds.
  ASSERT_GE(rec.buffers.size(), 1u);
  EXPECT_EQ(rec.buffers[0].length, 3u * 44100);
  EXPECT_EQ(rec.buffers[0].format, 0);
  // The measurement must leave nothing behind: its buffer and voice are gone before the stream
  // makes its own.
  EXPECT_TRUE(rec.buffers[0].destroyed);
  EXPECT_TRUE(rec.voices.empty());
  // The fake clock moves 10 microseconds a read, about 0.44 of a sample at this rate, so the
  // result is not exact.
  EXPECT_NEAR(runtime.sample_rate, 44000, 2);
  EXPECT_TRUE(log.contains("actual sample rate: " + std::to_string(runtime.sample_rate) + "\n")) << log.text();
  // The stream's voice plays at the measured rate.
  osd_stream_start(0);
  ASSERT_EQ(rec.voices.size(), 1u);
  EXPECT_EQ(rec.voices.begin()->second.frequency, static_cast<uint32_t>(runtime.sample_rate));
}

// A tenth of a second to settle plus one second of measuring gives 1.1 s on the 1 MHz fake clock.
TEST_F(SoundTest, MeasurementTakesASecondAfterATenthOfASecond) {
  host_settings.sampleratedetect = 1;
  const uint64_t t0 = clock.now();
  ASSERT_EQ(init(), 0);
  const double seconds = (clock.now() - t0) / 1e6;
  EXPECT_GT(seconds, 1.09);
  EXPECT_LT(seconds, 1.12);
  EXPECT_NEAR(runtime.sample_rate, 44100, 2);
}

TEST_F(SoundTest, ImplausibleMeasurementIsIgnored) {
  host_settings.sampleratedetect = 1;
  // Factor 3 measures about 132300 Hz and factor 0 a device that does not move. Both must leave
  // the opened rate in place.
  for (int factor : {3, 0}) {
    rec.position = [factor](const AudioVoiceRec&, int32_t p) { return p * factor; };
    runtime.sample_rate = 44100;
    log.clear();
    ASSERT_EQ(init(), 0);
    EXPECT_EQ(runtime.sample_rate, 44100) << factor;
    EXPECT_TRUE(log.contains("measured sample rate ignored")) << log.text();
    osd_stream_start(0);
    ASSERT_EQ(rec.voices.size(), 1u);
    EXPECT_EQ(rec.voices.begin()->second.frequency, 44100u);
    // TearDown closes only once, so each round ends its own stream and device before the next
    // init.
    osd_stream_stop();
    osd_sound_close();
  }
}

// The prompt, answered from a string.
class DevicePrompt : public SoundTest {
 protected:
  // Runs init with `typed` as the prompt's input and returns the device number that init stored in
  // host_settings.soundcard. The file stays open in input_ afterwards; TearDown detaches it from
  // the sound code before the member is destroyed.
  int choose(const char* typed) {
    input_.reset(fmemopen(const_cast<char*>(typed), std::strlen(typed), "r"));
    // fmemopen may refuse a length of zero, so empty input comes from /dev/null, which is at its
    // end at once.
    if (*typed == '\0') input_.reset(std::fopen("/dev/null", "r"));
    sound_set_prompt_input(input_.get());
    // -1 means no device is chosen yet, which brings up the prompt.
    host_settings.soundcard = -1;
    const int result = init();
    EXPECT_EQ(result, 0);
    return host_settings.soundcard;
  }
  struct Closer {
    void operator()(std::FILE* f) const {
      if (f != nullptr) std::fclose(f);
    }
  };
  std::unique_ptr<std::FILE, Closer> input_;
};

TEST_F(DevicePrompt, ListsTheDevices) {
  choose("1");
  EXPECT_EQ(printed, "\nSelect the audio device:\n   0. No sound\n   1. Recorder\n\n");
}

// x is no digit and 9 is not listed, so both are passed over until the 1.
TEST_F(DevicePrompt, TakesTheFirstListedDigit) {
  EXPECT_EQ(choose("x9\n1"), 1);
  EXPECT_EQ(rec.opens.size(), 1u);
}

TEST_F(DevicePrompt, EndOfInputChoosesNoSound) {
  EXPECT_EQ(choose(""), 0);
  EXPECT_EQ(runtime.sample_rate, 0);
  EXPECT_TRUE(rec.opens.empty());
  // The 7 is not listed and q is no digit; the input then ends, which again means no sound.
  EXPECT_EQ(choose("7q"), 0);
}

// A hidden device keeps its number: the recorder stays 2 and is not moved up to 1. Typing 12
// therefore has its 1 refused and its 2 taken.
TEST_F(DevicePrompt, HidesAwe32DevicesAndRefusesTheirNumbers) {
  RecordingAudioDevice awe("Sound Blaster AWE32");
  AudioDeviceList three({audio_none_device(), &awe, &rec});
  EXPECT_EQ(choose("12"), 2);
  EXPECT_EQ(printed, "\nSelect the audio device:\n   0. No sound\n   2. Recorder\n\n");
  EXPECT_TRUE(awe.opens.empty());
}

TEST_F(DevicePrompt, ReadsANumberWhenThereAreMoreThanNineDevices) {
  std::vector<std::unique_ptr<RecordingAudioDevice>> many;
  std::vector<AudioDevice*> list = {audio_none_device()};
  for (int i = 1; i <= 11; i++) {
    many.push_back(std::make_unique<RecordingAudioDevice>("Card"));
    list.push_back(many.back().get());
  }
  audio_set_device_list(list.data(), static_cast<int>(list.size()));
  // With numbers up to 11, a single digit would be ambiguous, so whole lines are read: "card" is
  // no number, 12 is past the end, 10 is taken.
  EXPECT_EQ(choose("card\n12\n10\n"), 10);
  // Entry 0 of the list is the silent device, so device 10 is many[9].
  EXPECT_EQ(many[9]->opens.size(), 1u);
  EXPECT_NE(printed.find("  10. Card\n"), std::string::npos);
  // The list and its devices are local and die before TearDown, so the device is closed and the
  // list withdrawn here.
  osd_sound_close();
  audio_set_device_list(nullptr, 0);
}

}  // namespace
