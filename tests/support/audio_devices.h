// Audio devices for tests: a recorder that plays through another device (the
// null output by default) and keeps what reached it: opens, buffers and a copy
// of every byte written to them, the writes themselves, voice settings, the
// master volume.  It can also refuse to open, refuse voices, or report play
// positions of its own.
//
//   vorn_test::RecordingAudioDevice rec;
//   vorn_test::AudioDeviceList list({audio_none_device(), &rec});
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace vorn_test {

class RecordingAudioDevice : public AudioDevice {
 public:
  explicit RecordingAudioDevice(const char* name = "Recorder", AudioDevice* inner = audio_null_device());

  // ---- behaviour
  bool fail_open = false;
  bool fail_voices = false;
  uint16_t reported_rate = 0;  // rate written back at open; 0 = as asked
  // Replaces the inner device's play positions (buffer, position it gives).
  std::function<int32_t(const AudioVoiceRec&, int32_t inner)> position;

  // ---- what reached the device
  struct Buffer {
    uint32_t length, loop_start, loop_end;
    uint16_t frequency, format;
    std::vector<uint8_t> card;  // the bytes as written to the device
    bool destroyed;
  };
  struct Write {
    int buffer;
    uint32_t offset, count;
  };
  struct VoiceSettings {
    int buffer;  // -1 before prime
    uint32_t frequency;
    int volume, panning;
    bool playing;
  };
  std::vector<AudioInfo> opens;  // as asked
  int closes = 0;
  std::vector<Buffer> buffers;
  std::vector<Write> writes;
  std::map<const AudioVoiceRec*, VoiceSettings> voices;
  std::vector<int> master_values;
  int updates = 0;

  // The buffer's samples as the device holds them.
  std::vector<int16_t> samples16(int buffer) const;
  // Index of the buffer a voice plays, -1 when none.
  int buffer_of(const AudioVoiceRec& voice) const;
  void clear();

  // AudioDevice
  void caps(AudioCaps* caps) const override;
  int open(AudioInfo* info) override;
  void close() override;
  int open_voices(int count) override;
  int wave_create(AudioWave* wave) override;
  void wave_destroy(AudioWave* wave) override;
  void wave_write(AudioWave* wave, uint32_t offset, uint32_t count) override;
  int voice_prime(AudioVoiceRec& v) override;
  void voice_changed(AudioVoiceRec& v) override;
  void voice_release(AudioVoiceRec& v) override;
  void voice_start(AudioVoiceRec& v) override;
  void voice_stop(AudioVoiceRec& v) override;
  int32_t voice_position(AudioVoiceRec& v) override;
  void update(int samples) override;
  void master_volume(int value) override;

 private:
  void note(const AudioVoiceRec& v);
  std::string name_;
  AudioDevice* inner_;
};

// Installs a device list for its lifetime (closing the device it leaves open).
class AudioDeviceList {
 public:
  AudioDeviceList(std::initializer_list<AudioDevice*> devices);
  ~AudioDeviceList();
  AudioDeviceList(const AudioDeviceList&) = delete;
  AudioDeviceList& operator=(const AudioDeviceList&) = delete;

 private:
  std::vector<AudioDevice*> devices_;
};

}  // namespace vorn_test
