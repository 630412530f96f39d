// The 16-channel mixer: stream channels fed once per frame and sample
// channels playing from memory, each resampled to the output rate, scaled by
// level, volume and gain, routed by pan into 32-bit accumulators, and handed
// to the host audio stream once per frame as signed 16-bit samples.
#pragma once

#include <cstdint>

struct FakeFileHandle;
struct FirFilter;
struct FirHistory;

// MixingLevel: bits 0-7 the default level 0-100 (a byte above 100 becomes
// level * 25 / 255), bits 8-9 the pan, bits 10-11 the gain (a left shift of
// the volume factor).  A chip config that gives one word per stereo pair packs
// two 16-bit levels, the left channel's in the low half.
using MixingLevel = uint32_t;

constexpr int MIXER_MAX_CHANNELS = 16;
constexpr int MIXER_NAME_LENGTH = 40;  // with the NUL
constexpr int MIXER_PAN_CENTER = 0;
constexpr int MIXER_PAN_LEFT = 1;
constexpr int MIXER_PAN_RIGHT = 2;

constexpr MixingLevel mixer_level(int level, int pan = MIXER_PAN_CENTER, int gain = 0) {
  return static_cast<MixingLevel>((level & 0xff) | ((pan & 3) << 8) | ((gain & 3) << 10));
}
// Two 16-bit levels in one word: left (first channel) low, right high.
constexpr MixingLevel mixer_level_pair(MixingLevel left, MixingLevel right) {
  return (left & 0xffff) | ((right & 0xffff) << 16);
}

struct MixerChannel {
  char name[MIXER_NAME_LENGTH];
  int32_t left_volume, right_volume;  // 0-100 as a rule; not clamped
  int32_t gain;                       // 0-3
  int32_t pan;                        // MIXER_PAN_*
  int32_t mixing_level;               // 0-100; 255 = not allocated
  int32_t default_level;              // 255 = not allocated
  int32_t cfg_level, cfg_default_level;
  int32_t samples_this_frame;         // may pass the frame: the excess is the next frame's
  int32_t frac;                       // 16.16 position of the unfiltered stepping
  int32_t pivot;                      // phase of the filtered resampler
  int32_t step;                       // from_freq * 65536 / to_freq
  uint32_t from_freq, to_freq, lowpass_used;
  FirFilter* filter;
  FirHistory* left_state;
  FirHistory* right_state;
  int32_t filter_flush;
  int32_t lowpass_freq;
  int32_t is_stream;
  int32_t is_playing, is_looping, is_16bit;
  const uint8_t* data_start;
  const uint8_t* data_end;
  const uint8_t* data_current;
};

// Set-up and frame.
int sndmix_start();
void sndmix_stop();
void sndmix_frame_update();

// Channels.  Calls naming a channel that is not in use are ignored.
int sndmix_alloc_channels(int count, const MixingLevel* levels);
int sndmix_alloc_channel(MixingLevel level);
void sndmix_set_channel_name(int channel, const char* name);
// Source samples at `rate` that cover the rest of this frame on the channel,
// plus one; 0 to 16384.
int sndmix_samples_needed(int channel, uint32_t rate);
void sndmix_play_stream_buffer(int channel, const int16_t* data, int length, int frequency);

// Sample channels.  Lengths are in bytes; the data must stay valid while it plays.
void sndmix_play_sample(int channel, const int8_t* data, int length, int frequency, int loop);
void sndmix_play_sample_16(int channel, const int16_t* data, int length, int frequency, int loop);
void sndmix_stop_sample(int channel);
int sndmix_is_sample_playing(int channel);
void sndmix_set_sample_frequency(int channel, int frequency);
void sndmix_set_volume(int channel, int volume);
void sndmix_set_stereo_volume(int channel, int left, int right);
void sndmix_set_lowpass_frequency(int channel, int frequency);
void sndmix_sound_enable(int enable);
int sndmix_samples_this_frame();

// Levels and names.
const char* sndmix_channel_name(int channel);  // null when empty
void sndmix_set_level(int channel, int level);
int sndmix_level(int channel);
int sndmix_default_level(int channel);
void sndmix_read_levels(FakeFileHandle* file);
void sndmix_write_levels(FakeFileHandle* file);

// Read-only view of a channel (tests and the user interface); null when out of range.
const MixerChannel* sndmix_channel(int channel);
// Channels allocated since the mixer started.
int sndmix_channels_in_use();
