// The QSound chip: sixteen voices playing signed 8-bit samples from a sample
// ROM, each with bank, position, end, loop, pitch, volume and pan, summed into
// one stereo stream at the output rate.  The sound CPU latches a 16-bit word
// byte by byte and writes it to a register.
#pragma once

#include <cstdint>

#include "driver.h"
#include "sound/mixer.h"

struct QSoundConfig {
  int32_t clock;     // Hz (4000000 on the CPS boards)
  int32_t region;    // sample ROM
  int32_t level[2];  // left, right; only the level byte is used
};

struct QSoundVoice {
  int32_t bank;         // byte offset, (value & 0x7f) << 16
  int32_t address;      // within the bank
  int32_t step;         // 16.16 per output sample
  int32_t extra3;
  int32_t loop_length;  // 0 = no loop
  int32_t end_address;
  int32_t volume;
  int32_t pan_value;
  int32_t extra9;
  int32_t playing;
  int32_t left_factor, right_factor;  // 0-256
  int32_t sample;                     // last byte fetched, sign-extended
  int32_t fraction;                   // 16 bits below the address
};

constexpr int QSOUND_VOICES = 16;
constexpr int QSOUND_PAN_STEPS = 33;

int qsound_start(const SoundEntry* entry);
void qsound_stop();

void QSound_data_high_w(uint32_t offset, uint8_t data);
void QSound_data_low_w(uint32_t offset, uint8_t data);
void QSound_register_w(uint32_t offset, uint8_t data);
uint8_t QSound_status_r(uint32_t offset);

void qsound_set_register(int r, int value);
void qsound_update(int param, int16_t** buffers, int length);

// The chip's state, for tests and the debugger.
extern QSoundVoice qsound_voices[QSOUND_VOICES];
extern int32_t qsound_data_word;
extern int32_t pan_factor_table[QSOUND_PAN_STEPS];
extern float frequency_ratio;
