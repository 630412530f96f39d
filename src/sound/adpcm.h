// The 4-bit ADPCM voice engine: the OKI MSM6295 (four voices per chip played
// from a sample ROM through its sample table, commanded byte by byte) and a
// generic player whose channels a driver starts directly on ADPCM data.  Both
// share eight voices, one stream each at the output rate, resampled from the
// chip's own sample frequency by linear interpolation.
#pragma once

#include <cstdint>

#include "driver.h"
#include "sound/mixer.h"

constexpr int ADPCM_MAX_VOICES = 8;
constexpr int OKIM6295_MAX_CHIPS = 2;
constexpr int OKIM6295_VOICES = 4;

struct OKIM6295Config {
  int32_t num;           // chips, 1 or 2
  int32_t frequency[2];  // Hz, per chip
  int32_t region[2];     // sample ROM region, per chip
  int32_t level[2];      // MixingLevel of each voice channel, per chip
};

struct ADPCMConfig {
  int32_t num;  // channels, at most 8 (low byte)
  int32_t frequency;
  int32_t region;
  int32_t level[ADPCM_MAX_VOICES];
};

// The sound-interface rows' start slots.
int adpcm_start(const SoundEntry* entry);
int okim6295_start(const SoundEntry* entry);

// Generic player.
void ADPCM_trigger(int channel, int offset, int count);
void ADPCM_setvol(int channel, int volume);
void ADPCM_stop(int channel);
int ADPCM_playing(int channel);

// OKIM6295.
void OKIM6295_data_w(int chip, int data);
int okim6295_status(int chip);  // the byte form's answer
void okim6295_set_bank_offset(int chip, int offset);

template <int N>
void okim6295_data_w(uint32_t offset, uint8_t data);
template <int N>
void okim6295_data_lsb_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
template <int N>
void okim6295_data_msb_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
template <int N>
uint8_t okim6295_status_r(uint32_t offset);
template <int N>
uint16_t okim6295_status_16_r(uint32_t offset, uint16_t mem_mask);
template <int N>
uint16_t okim6295_status_msb_16_r(uint32_t offset, uint16_t mem_mask);

constexpr auto OKIM6295_chip0_data_w = okim6295_data_w<0>;
constexpr auto OKIM6295_chip1_data_w = okim6295_data_w<1>;
constexpr auto OKIM6295_chip0_data_lsb_16_w = okim6295_data_lsb_16_w<0>;
constexpr auto OKIM6295_chip1_data_lsb_16_w = okim6295_data_lsb_16_w<1>;
constexpr auto OKIM6295_chip0_data_msb_16_w = okim6295_data_msb_16_w<0>;
constexpr auto OKIM6295_chip1_data_msb_16_w = okim6295_data_msb_16_w<1>;
constexpr auto OKIM6295_status_r = okim6295_status_r<0>;
constexpr auto OKIM6295_chip0_status_r = okim6295_status_r<0>;
constexpr auto OKIM6295_chip1_status_r = okim6295_status_r<1>;
constexpr auto OKIM6295_chip0_status_16_r = okim6295_status_16_r<0>;
constexpr auto OKIM6295_chip1_status_16_r = okim6295_status_16_r<1>;
constexpr auto OKIM6295_chip0_status_msb_16_r = okim6295_status_msb_16_r<0>;
constexpr auto OKIM6295_chip1_status_msb_16_r = okim6295_status_msb_16_r<1>;

// The decoder: voice v's stream callback.
void adpcm_decode(int voice, int16_t* buffer, int length);

// The decoder's tables.
int adpcm_diff(int step, int nibble);  // step 0-48, nibble 0-15
int adpcm_step_adjust(int nibble);     // by nibble & 7
int adpcm_volume(int index);           // 0-15

// Read-only view of a voice, for tests and the debugger.
struct AdpcmVoice {
  int32_t stream;
  uint8_t playing;
  const uint8_t* region;
  uint32_t region_size;
  uint32_t base_offset;  // first byte of the sample, from the region's base
  int32_t sample;        // next nibble, two per byte, high first
  int32_t count;         // nibbles of the sample
  int32_t signal;        // -2048..2047
  int32_t step;          // 0..48
  int32_t volume;        // 0..256
  int16_t last_sample, curr_sample;
  int32_t source_step;  // decoded samples per output sample, 1/16384 units
  int32_t source_pos;   // 0..0x3fff
};
const AdpcmVoice* adpcm_voice(int v);  // null outside 0-7
