// The YM2610 and YM2610B on the sound interface: one stereo stream per chip,
// the sample regions, the core's timers on the emulation clock, the driver's
// interrupt callback and the port handlers of a sound CPU.
#pragma once

#include <cstdint>

#include "driver.h"
#include "sound/ay8910.h"
#include "sound/ym2610.h"

struct TimerRecord;

// Driver data; the SSG part comes first (the AY-8910 start reads it).
struct YM2610Config {
  AY8910Config ssg;  // num, clock, SSG level and interrupt callback per chip
  int32_t deltat_region[YM2610_MAX_CHIPS];
  int32_t adpcma_region[YM2610_MAX_CHIPS];
  int32_t fm_level[YM2610_MAX_CHIPS];  // left MixingLevel low, right high
};

extern YM2610Config ym2610_config;
extern int ym2610_stream[YM2610_MAX_CHIPS];
extern TimerRecord* ym2610_timer[YM2610_MAX_CHIPS][2];

// The sound-interface rows' slots.
int ym2610_start(const SoundEntry* entry);
int ym2610b_start(const SoundEntry* entry);
void ym2610_stop();
void ym2610_reset();

// Brings chip n's stream up to now unless less than 100 us are due.
void ym2610_stream_catch_up(int n);
// The core's callbacks.
void ym2610_irq_callback(int n, int state);
void ym2610_timer_set(int n, int c, int count, double step_time);
void ym2610_timer_expired(int param);

// Port handlers of chip N: ports 0 (status A / address A), 1 (data), 2
// (status B / address B), 3 (data B).  Chips the start did not make do
// nothing and read 0.
template <int N, int Port>
struct Ym2610Port {
  static bool present() { return N < ym2610_chip_count; }
  static uint8_t read(uint32_t) { return present() ? static_cast<uint8_t>(ym2610_read(N, Port) & 0xff) : 0; }
  static uint16_t read_lsb(uint32_t offset, uint16_t) { return read(offset); }
  static void write(uint32_t, uint8_t data) {
    if (present()) ym2610_write(N, Port, data);
  }
  static void write_lsb(uint32_t offset, uint16_t data, uint16_t mask) {
    if ((mask & 0xff) == 0) write(offset, static_cast<uint8_t>(data & 0xff));
  }
};

#define VORN_YM2610_HANDLERS(N)                                                                       \
  inline constexpr ReadHandler8 YM2610_chip##N##_status_a_r = Ym2610Port<N, 0>::read;                 \
  inline constexpr ReadHandler16 YM2610_chip##N##_status_a_lsb_r = Ym2610Port<N, 0>::read_lsb;        \
  inline constexpr ReadHandler8 YM2610_chip##N##_status_b_r = Ym2610Port<N, 2>::read;                 \
  inline constexpr ReadHandler16 YM2610_chip##N##_status_b_lsb_r = Ym2610Port<N, 2>::read_lsb;        \
  inline constexpr ReadHandler8 YM2610_chip##N##_data_r = Ym2610Port<N, 1>::read;                     \
  inline constexpr ReadHandler16 YM2610_chip##N##_data_lsb_r = Ym2610Port<N, 1>::read_lsb;            \
  inline constexpr WriteHandler8 YM2610_chip##N##_address_a_w = Ym2610Port<N, 0>::write;              \
  inline constexpr WriteHandler16 YM2610_chip##N##_address_a_lsb_w = Ym2610Port<N, 0>::write_lsb;     \
  inline constexpr WriteHandler8 YM2610_chip##N##_address_b_w = Ym2610Port<N, 2>::write;              \
  inline constexpr WriteHandler16 YM2610_chip##N##_address_b_lsb_w = Ym2610Port<N, 2>::write_lsb;     \
  inline constexpr WriteHandler8 YM2610_chip##N##_data_a_w = Ym2610Port<N, 1>::write;                 \
  inline constexpr WriteHandler16 YM2610_chip##N##_data_a_lsb_w = Ym2610Port<N, 1>::write_lsb;        \
  inline constexpr WriteHandler8 YM2610_chip##N##_data_b_w = Ym2610Port<N, 3>::write;                 \
  inline constexpr WriteHandler16 YM2610_chip##N##_data_b_lsb_w = Ym2610Port<N, 3>::write_lsb;
VORN_YM2610_HANDLERS(0)
VORN_YM2610_HANDLERS(1)
#undef VORN_YM2610_HANDLERS
