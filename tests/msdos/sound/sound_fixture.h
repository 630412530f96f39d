// The sound tests' starting point: a running machine of 60 frames a second at
// 44100 Hz, the options at their defaults with the recorder (device 1) chosen,
// a host clock at 1 MHz that moves 10 counts at every read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame.h"
#include "machine.h"
#include "osdepend.h"
#include "sound.h"
#include "support/audio_devices.h"
#include "support/fake_clock.h"
#include "support/log_capture.h"

namespace vorn_test {

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_machine_ = Machine;
    desc.fps = 60.0f;
    runtime.drv = &desc;
    runtime.sample_rate = 44100;
    Machine = &runtime;
    host_settings = HostSettings{};
    host_settings.soundcard = 1;
    host_settings.stereo = 1;
    host_settings.volume = 0;
    host_settings.sampleratedetect = 0;
    throttle = 1;
  }
  void TearDown() override {
    osd_stream_stop();
    osd_sound_close();
    sound_set_prompt_input(nullptr);
    throttle = 1;
    Machine = saved_machine_;
  }

  // osd_sound_init, keeping what it printed.
  int init() {
    testing::internal::CaptureStdout();
    const int result = osd_sound_init();
    printed = testing::internal::GetCapturedStdout();
    return result;
  }

  // One frame of the mixer: `count` samples per channel made by value(i),
  // handed over and flushed.  Returns the next count.
  template <typename Fn>
  int mix_frame(int count, int channels, Fn value) {
    frames_.emplace_back();
    std::vector<int16_t>& buf = frames_.back();
    buf.reserve(count * channels + 1);  // a real pointer even for no samples
    for (int i = 0; i < count * channels; i++) buf.push_back(static_cast<int16_t>(value(i)));
    const int next = osd_stream_update(buf.data());
    last_frame_result = osd_audio_frame();
    return next;
  }

  MachineDesc desc{};
  MachineRuntime runtime{};
  RecordingAudioDevice rec{"Recorder"};
  AudioDeviceList list{audio_none_device(), &rec};
  FakeClock clock{1000000, 10};
  LogCapture log;
  std::string printed;
  int last_frame_result = -1;

 private:
  MachineRuntime* saved_machine_ = nullptr;
  std::vector<std::vector<int16_t>> frames_;  // the mixer's buffers stay alive
};

}  // namespace vorn_test
