// Z80 CTC: up to two chips of four counter/timer channels.  A channel counts
// the prescaled system clock (timer mode, on a periodic timer) or edges on its
// trigger input (counter mode); at zero count it requests an interrupt on the
// Z80 daisy chain, pulses its zero-count output and reloads.
#pragma once

#include <cstdint>

#include "memory.h"

struct TimerRecord;

constexpr int CTC_MAX_CHIPS = 2;
constexpr int CTC_CHANNELS = 4;

// Control word bits (a write with bit 0 set); bit 8 is internal.
constexpr int CTC_CONTROL = 0x01;
constexpr int CTC_RESET = 0x02;
constexpr int CTC_CONSTANT_FOLLOWS = 0x04;
constexpr int CTC_TRIGGER_START = 0x08;
constexpr int CTC_RISING_EDGE = 0x10;
constexpr int CTC_PRESCALE_256 = 0x20;
constexpr int CTC_COUNTER_MODE = 0x40;
constexpr int CTC_INTERRUPT = 0x80;
constexpr int CTC_WAITING = 0x100;

struct CtcConfig {
  int32_t count;  // chips, at most 2
  int32_t clock[CTC_MAX_CHIPS];
  int32_t timer_off_mask[CTC_MAX_CHIPS];  // bit n: channel n never runs a timer
  void (*interrupt[CTC_MAX_CHIPS])(int state);  // the chip's combined daisy state
  WriteHandler8 zero_count0[CTC_MAX_CHIPS];  // may be null
  WriteHandler8 zero_count1[CTC_MAX_CHIPS];
  WriteHandler8 zero_count2[CTC_MAX_CHIPS];
};

struct CtcChannel {
  int32_t mode;           // last control word, bit 8 waiting for a trigger
  int32_t time_constant;  // 1 to 256
  int32_t counter;
  int32_t trigger_level;  // 0 or 1
  TimerRecord* timer;     // null = none
  int32_t daisy_state;    // bit 0 requests, bit 1 under service
};

struct CtcChip {
  int32_t vector;
  int32_t clock;
  double period16;   // 16 / clock
  double period256;  // 256 / clock
  void (*interrupt)(int state);
  WriteHandler8 zero_count[CTC_CHANNELS];  // the fourth is always null
  int32_t timer_off_mask;
  CtcChannel channel[CTC_CHANNELS];
};

extern CtcChip ctc_chips[CTC_MAX_CHIPS];

void ctc_init(const CtcConfig* config);
void ctc_reset(int chip);
void ctc_write(int chip, int offset, int data);
int ctc_read(int chip, int offset);
void ctc_trigger_write(int chip, int channel, int offset, int data);
// Seconds between zero counts in timer mode; 0 in reset or counter mode.
double ctc_period(int chip, int channel);
void ctc_timer_fired(int param);  // param = chip x 4 + channel
// The chip's daisy-chain entry: reset ctc_reset, ack, reti, param the chip.
int ctc_daisy_ack(int chip);
void ctc_daisy_reti(int chip);

// Handlers of the two chips for memory maps, port maps and input lines.
template <int Chip>
void ctc_reset_handler() {
  ctc_reset(Chip);
}
template <int Chip>
void ctc_write_handler(uint32_t offset, uint8_t data) {
  ctc_write(Chip, static_cast<int>(offset), data);
}
template <int Chip>
uint8_t ctc_read_handler(uint32_t offset) {
  return static_cast<uint8_t>(ctc_read(Chip, static_cast<int>(offset)) & 0xff);
}
template <int Chip, int Channel>
void ctc_trigger_handler(uint32_t offset, uint8_t data) {
  ctc_trigger_write(Chip, Channel, static_cast<int>(offset), data);
}

inline constexpr void (*ctc0_reset)() = ctc_reset_handler<0>;
inline constexpr void (*ctc1_reset)() = ctc_reset_handler<1>;
inline constexpr WriteHandler8 ctc0_write = ctc_write_handler<0>;
inline constexpr WriteHandler8 ctc1_write = ctc_write_handler<1>;
inline constexpr ReadHandler8 ctc0_read = ctc_read_handler<0>;
inline constexpr ReadHandler8 ctc1_read = ctc_read_handler<1>;
inline constexpr WriteHandler8 ctc0_trigger0_write = ctc_trigger_handler<0, 0>;
inline constexpr WriteHandler8 ctc0_trigger1_write = ctc_trigger_handler<0, 1>;
inline constexpr WriteHandler8 ctc0_trigger2_write = ctc_trigger_handler<0, 2>;
inline constexpr WriteHandler8 ctc0_trigger3_write = ctc_trigger_handler<0, 3>;
inline constexpr WriteHandler8 ctc1_trigger0_write = ctc_trigger_handler<1, 0>;
inline constexpr WriteHandler8 ctc1_trigger1_write = ctc_trigger_handler<1, 1>;
inline constexpr WriteHandler8 ctc1_trigger2_write = ctc_trigger_handler<1, 2>;
inline constexpr WriteHandler8 ctc1_trigger3_write = ctc_trigger_handler<1, 3>;
