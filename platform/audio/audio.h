// A small audio library: a list of output devices, one of them open at a
// time, voices that play looping sample buffers, their play positions, a
// master volume and a per-frame update.  Every call returns AUDIO_OK or an
// error number.
//
// Devices: 0 plays nothing, 1 is a null output whose play positions advance
// with the clock the host hands the library, 2 is the sound card through
// Allegro's digital sound.
#pragma once

#include <cstdint>

enum AudioResult {
  AUDIO_OK = 0,
  AUDIO_ERROR_BADDEVICE,     // no such device number
  AUDIO_ERROR_NODEVICE,      // the device could not be opened
  AUDIO_ERROR_NOTOPEN,       // no device is open (or one is open already)
  AUDIO_ERROR_NOVOICES,      // voices not opened, or all in use
  AUDIO_ERROR_INVALHANDLE,   // null or unknown voice or buffer
  AUDIO_ERROR_BADPARAM,      // a length, offset or value out of range
  AUDIO_ERROR_NOMEMORY,
};

// Format bits of a device and of a sample buffer.
constexpr uint16_t AUDIO_FORMAT_16BITS = 0x0001;   // else 8 bits
constexpr uint16_t AUDIO_FORMAT_LOOP = 0x0010;     // buffers: loop between loop start and end
constexpr uint16_t AUDIO_FORMAT_STEREO = 0x0100;   // devices: two output channels
constexpr uint16_t AUDIO_FORMAT_RAW = 0x4000;      // devices: no interpolation of the voices

constexpr int AUDIO_DEVICE_NONE = 0;
constexpr int AUDIO_DEVICE_NULL = 1;
constexpr int AUDIO_DEVICE_ALLEGRO = 2;

constexpr int AUDIO_PRODUCT_NAME_LENGTH = 30;
constexpr int AUDIO_MAX_VOICES = 32;

struct AudioCaps {
  uint16_t product_id;
  char product_name[AUDIO_PRODUCT_NAME_LENGTH];  // NUL-terminated
};

// Open parameters; the rate and format in use are written back.
struct AudioInfo {
  uint32_t device;
  uint16_t format;
  uint16_t frequency;
};

// A sample buffer.  The caller fills length, loop start and end (bytes),
// frequency and format; audio_create_wave allocates data (signed samples,
// zeroed).  After writing into data, audio_write_wave hands the bytes to the
// device.
struct AudioWave {
  void* data;
  void* device_data;  // the library's
  uint32_t length;
  uint32_t loop_start;
  uint32_t loop_end;
  uint16_t frequency;
  uint16_t format;
};

struct AudioVoiceRec;
using AudioVoice = AudioVoiceRec*;

// Library mixer values.
constexpr int AUDIO_MIXER_MASTER_VOLUME = 1;  // 0 to 256

int audio_init();
int audio_device_count();
int audio_device_caps(int device, AudioCaps* caps);
int audio_open(AudioInfo* info);
int audio_close();
int audio_update(int samples);
int audio_set_mixer_value(int selector, int value);

int audio_open_voices(int count);
int audio_close_voices();
int audio_create_voice(AudioVoice* voice);
int audio_destroy_voice(AudioVoice voice);
int audio_prime_voice(AudioVoice voice, AudioWave* wave);
int audio_start_voice(AudioVoice voice);
int audio_stop_voice(AudioVoice voice);
int audio_set_voice_frequency(AudioVoice voice, uint32_t frequency);
int audio_set_voice_volume(AudioVoice voice, int volume);    // 0 to 64
int audio_set_voice_panning(AudioVoice voice, int panning);  // 0 left, 128 centre, 255 right
// Play position in samples from the start of the buffer.
int audio_get_voice_position(AudioVoice voice, int32_t* position);

int audio_create_wave(AudioWave* wave);
int audio_destroy_wave(AudioWave* wave);
// Hands bytes [offset, offset + count) of the buffer to the device.
int audio_write_wave(AudioWave* wave, uint32_t offset, uint32_t count);

// ---- devices

// What the library keeps of one voice; a device reads it and may keep its
// own data in device_data.
struct AudioVoiceRec {
  bool in_use;
  AudioWave* wave;
  uint32_t frequency;
  int volume;
  int panning;
  bool playing;
  void* device_data;
};

// One output device.  The library checks handles and parameters before it
// calls a device.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void caps(AudioCaps* caps) const = 0;
  // Opens the output; writes back the rate and format in use.
  virtual int open(AudioInfo* info) = 0;
  virtual void close() = 0;
  // Whether the device mixes this many voices.
  virtual int open_voices(int /*count*/) { return AUDIO_OK; }
  virtual int wave_create(AudioWave*) { return AUDIO_OK; }
  virtual void wave_destroy(AudioWave*) {}
  virtual void wave_write(AudioWave*, uint32_t /*offset*/, uint32_t /*count*/) {}
  // The voice's buffer was set (voice.wave), or its frequency, volume or
  // panning changed.
  virtual int voice_prime(AudioVoiceRec&) { return AUDIO_OK; }
  virtual void voice_changed(AudioVoiceRec&) {}
  virtual void voice_release(AudioVoiceRec&) {}
  virtual void voice_start(AudioVoiceRec&) {}
  virtual void voice_stop(AudioVoiceRec&) {}
  virtual int32_t voice_position(AudioVoiceRec&) = 0;
  virtual void update(int /*samples*/) {}
  virtual void master_volume(int /*value*/) {}
};

// The built-in devices.
AudioDevice* audio_none_device();
AudioDevice* audio_null_device();

// The clock the null output's voices advance with: a count and its rate per
// second.  The host hands its timing source; until then a monotonic clock in
// nanoseconds.
struct AudioClock {
  uint64_t (*now)();
  uint64_t (*per_second)();
};
void audio_set_clock(const AudioClock& clock);
AudioDevice* audio_allegro_device();

// Test hook: replaces the device list (null: the built-in list).  Only while
// no device is open.
void audio_set_device_list(AudioDevice* const* devices, int count);
