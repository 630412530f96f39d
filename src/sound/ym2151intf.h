// The YM2151 on the sound interface: one stereo stream per chip at the output
// rate, the driver's interrupt and port-write callbacks, and the memory
// handlers through which the sound CPU reaches the chip.
#pragma once

#include <cstdint>

#include "driver.h"
#include "sound/mixer.h"

struct YM2151Config {
  int32_t num;    // 1 or 2
  int32_t clock;  // Hz
  int32_t level[2];  // per chip two 16-bit MixingLevels: first channel low, second high
  void (*irq_handler[2])(int state);             // may be null
  void (*port_write[2])(int offset, int data);  // (0, CT bits) on register 0x1b; may be null
};

// The sound-interface row's slots.
int ym2151_start(const SoundEntry* entry);
void ym2151_stop();
void ym2151_reset();

// Memory handlers of chip N (0 or 1): status read, register-number and data
// writes; the word forms act on the low byte.
template <int N>
uint8_t ym2151_status_r(uint32_t offset);
template <int N>
uint16_t ym2151_status_16_r(uint32_t offset, uint16_t mem_mask);
template <int N>
void ym2151_address_w(uint32_t offset, uint8_t data);
template <int N>
void ym2151_address_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
template <int N>
void ym2151_value_w(uint32_t offset, uint8_t data);
template <int N>
void ym2151_value_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

// The forms by name.
constexpr auto YM2151_chip0_status_r = ym2151_status_r<0>;
constexpr auto YM2151_chip0_status_16_r = ym2151_status_16_r<0>;
constexpr auto YM2151_chip0_address_w = ym2151_address_w<0>;
constexpr auto YM2151_chip0_address_16_w = ym2151_address_16_w<0>;
constexpr auto YM2151_chip0_value_w = ym2151_value_w<0>;
constexpr auto YM2151_chip0_value_16_w = ym2151_value_16_w<0>;
constexpr auto YM2151_chip1_status_r = ym2151_status_r<1>;
constexpr auto YM2151_chip1_status_16_r = ym2151_status_16_r<1>;
constexpr auto YM2151_chip1_address_w = ym2151_address_w<1>;
constexpr auto YM2151_chip1_address_16_w = ym2151_address_16_w<1>;
constexpr auto YM2151_chip1_value_w = ym2151_value_w<1>;
constexpr auto YM2151_chip1_value_16_w = ym2151_value_16_w<1>;

// Brings chip n's stream up to now.
void ym2151_stream_catch_up(int chip);
