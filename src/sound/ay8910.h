// The AY-8910 PSG: three square-wave tone channels, a noise generator, an
// envelope generator with 16 shapes and two 8-bit I/O ports.  Sound type
// SOUND_AY8910, and the SSG of every YM2610.  Chips live in five slots; each
// is a 3-channel stream of one mono output per channel.
#pragma once

#include <cstdint>

#include "driver.h"
#include "memory.h"

constexpr int MAX_AY8910 = 5;

using Ay8910PortRead = int (*)(int offset);
using Ay8910PortWrite = void (*)(int offset, int data);

// Driver data; also the first part of the YM2610's config.
struct AY8910Config {
  int32_t num;
  int32_t clock;
  int32_t level[MAX_AY8910];  // MixingLevel per chip, its low 16 bits for all three channels
  Ay8910PortRead port_a_read[MAX_AY8910];
  Ay8910PortRead port_b_read[MAX_AY8910];
  Ay8910PortWrite port_a_write[MAX_AY8910];
  Ay8910PortWrite port_b_write[MAX_AY8910];
  void (*irq_handler[MAX_AY8910])(int state);  // the YM2610's
};

struct AY8910Chip {
  int channel = 0;  // first mixer channel of the stream
  int sample_rate = 0;
  Ay8910PortRead port_a_read = nullptr;
  Ay8910PortRead port_b_read = nullptr;
  Ay8910PortWrite port_a_write = nullptr;
  Ay8910PortWrite port_b_write = nullptr;
  int register_latch = 0;
  uint8_t regs[16] = {};
  int last_enable = -1;  // the enable register as the ports last saw it; -1 never
  // Time in step units, 0x8000 to an output sample; periods are half-periods
  // and never below one unit.
  int64_t update_step = 1;  // step units per tone-period unit
  int64_t period_a = 1, period_b = 1, period_c = 1, period_n = 1, period_e = 1;
  int64_t count_a = 1, count_b = 1, count_c = 1, count_n = 1, count_e = 1;
  int vol_a = 0, vol_b = 0, vol_c = 0, vol_e = 0;
  uint8_t envelope_a = 0, envelope_b = 0, envelope_c = 0;
  uint8_t output_a = 0, output_b = 0, output_c = 0, output_n = 0;
  int8_t count_env = 0;  // envelope position 31 ... 0
  uint8_t hold = 0, alternate = 0, attack = 0, holding = 0;
  int rng = 1;  // 17-bit noise shift register
  int32_t vol_table[32] = {};
};

extern AY8910Chip ay8910_chips[MAX_AY8910];
extern int ay8910_slots_in_use;
extern int ay8910_slot_base;  // first slot of the latest start

// Start of the SOUND_AY8910 row and of the YM2610's SSG: 0, or 1 on failure.
int ay8910_start(const SoundEntry* entry);
// The YM2610B's SSG start: fails when the chips do not fit the free slots.
int ay8910_start_ym(const SoundEntry* entry);
// Give back the slots taken by the SOUND_AY8910 starts, or by the YM2610s'.
void ay8910_stop();
void ay8910_stop_ym();
void ay8910_reset();
void ay8910_reset_chip(int slot);
void ay8910_set_clock(int slot, int clock);
// Mixer volume of channel 0-2 of the chip, or of all three with -1.
void ay8910_set_volume(int slot, int channel, int volume);

// Port bit 0 clear: address; set: data.
void ay8910_write(int slot, int port, int data);
void ay8910_write_reg_checked(int slot, int r, int data);
void ay8910_write_reg(int slot, int r, int data);
// Brings back a slot's loaded counters and outputs (after its registers were
// written again by a load).
void ay8910_state_loaded(int slot);
// After a load: writes the 16 registers of a slot that a chip holding them
// saved, without a stream catch-up or a move of the address latch, and keeps
// the loaded envelope and noise state that the writes would restart.
void ay8910_load_registers(int slot, const uint8_t regs[16]);
int ay8910_read(int slot);
uint8_t ay8910_read_reg(int slot, int r);

// Stream callback: one buffer per channel.
void ay8910_update(int slot, int16_t** buffers, int length);

// Memory and port handlers of chip N, in 8-bit and 16-bit forms.
template <int N>
struct Ay8910Handlers {
  static uint8_t read_r(uint32_t) { return static_cast<uint8_t>(ay8910_read(N)); }
  static uint16_t read_lsb_r(uint32_t, uint16_t) { return static_cast<uint16_t>(ay8910_read(N)); }
  static uint16_t read_msb_r(uint32_t, uint16_t) { return static_cast<uint16_t>(ay8910_read(N) << 8); }
  static void control_w(uint32_t, uint8_t data) { ay8910_write(N, 0, data); }
  static void control_lsb_w(uint32_t, uint16_t data, uint16_t mask) {
    if ((mask & 0xff) == 0) ay8910_write(N, 0, data & 0xff);
  }
  static void control_msb_w(uint32_t, uint16_t data, uint16_t mask) {
    if (mask < 0x100) ay8910_write(N, 0, (data >> 8) & 0xff);
  }
  static void write_w(uint32_t, uint8_t data) { ay8910_write(N, 1, data); }
  static void write_lsb_w(uint32_t, uint16_t data, uint16_t mask) {
    if ((mask & 0xff) == 0) ay8910_write(N, 1, data & 0xff);
  }
  static void write_msb_w(uint32_t, uint16_t data, uint16_t mask) {
    if (mask < 0x100) ay8910_write(N, 1, (data >> 8) & 0xff);
  }
};

#define AY8910_CHIP_HANDLERS(N)                                                                    \
  inline constexpr ReadHandler8 ay8910_chip##N##_read_r = Ay8910Handlers<N>::read_r;               \
  inline constexpr ReadHandler16 ay8910_chip##N##_read_lsb_r = Ay8910Handlers<N>::read_lsb_r;      \
  inline constexpr ReadHandler16 ay8910_chip##N##_read_msb_r = Ay8910Handlers<N>::read_msb_r;      \
  inline constexpr WriteHandler8 ay8910_chip##N##_control_w = Ay8910Handlers<N>::control_w;        \
  inline constexpr WriteHandler16 ay8910_chip##N##_control_lsb_w = Ay8910Handlers<N>::control_lsb_w; \
  inline constexpr WriteHandler16 ay8910_chip##N##_control_msb_w = Ay8910Handlers<N>::control_msb_w; \
  inline constexpr WriteHandler8 ay8910_chip##N##_write_w = Ay8910Handlers<N>::write_w;            \
  inline constexpr WriteHandler16 ay8910_chip##N##_write_lsb_w = Ay8910Handlers<N>::write_lsb_w;   \
  inline constexpr WriteHandler16 ay8910_chip##N##_write_msb_w = Ay8910Handlers<N>::write_msb_w;
AY8910_CHIP_HANDLERS(0)
AY8910_CHIP_HANDLERS(1)
AY8910_CHIP_HANDLERS(2)
AY8910_CHIP_HANDLERS(3)
AY8910_CHIP_HANDLERS(4)
#undef AY8910_CHIP_HANDLERS
