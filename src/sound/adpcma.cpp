/*
 * Plays the ADPCM-A channels of a YM2610. Register writes go through adpcma_write, which keeps the
 * raw bytes and derives addresses, volume and pan from them, while a key-on restarts a channel's
 * decoder. The two calc functions advance the channels whose flag is set, by one output sample or
 * by a run, through the shared step_channel. A channel that reaches its end clears its flag and
 * sets its own bit in arrived_flags; adpcma_reset assigns that bit and so has to run first. After
 * a state load, adpcma_postload replays registers to rebuild what was not saved.
 */
#include "sound/adpcma.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "osdepend.h"
#include "state.h"

namespace {

// Counter increment per output sample: a third of a nibble per sample at
// freqbase 1, that is clock / 432.
uint32_t channel_step(const AdpcmAChip& chip) {
  // The result is 16.16 fixed point: freqbase 1 gives 21845, so a nibble is due about every third
  // sample.
  const double f = static_cast<float>(chip.freqbase);
  return static_cast<uint32_t>(f * 65536.0 / 3.0);
}

// Eight attenuation steps halve the output: the low three bits pick a multiplier from 15 down to
// 8, the rest a shift. A total of 10 gives 13 and 2, so an accumulator of 100 becomes 325, cut to
// 324 by scaled. From 63 on the channel is mute.
void set_volume(const AdpcmAChip& chip, AdpcmAChannel& ch) {
  const int att = chip.adpcma_tl + ch.il;
  if (att >= 63) {
    ch.vol_mul = 0;
    ch.vol_shift = 0;
  } else {
    ch.vol_mul = static_cast<int8_t>(15 - (att & 7));
    ch.vol_shift = static_cast<uint8_t>((att >> 3) + 1);
  }
}

int32_t scaled(const AdpcmAChannel& ch) { return ((ch.vol_mul * ch.a_acc) >> ch.vol_shift) & ~3; }

// Overflow wraps around as in a 12-bit register instead of saturating: 2047 + 1 becomes -2048.
int32_t wrap12(int32_t v) { return (v & 0x800) ? (v | ~0xfff) : (v & 0xfff); }

// Bytes at or past the region's length read as 0.
uint8_t rom_byte(const AdpcmAChip& chip, uint32_t addr) {
  return addr < chip.adpcma_rom_size ? chip.adpcma_rom[addr] : 0;
}

void key_on(AdpcmAChip& chip, AdpcmAChannel& ch) {
  ch.step = channel_step(chip);
  // Addresses count nibbles from here on. The start is always even, so the first decode fetches a
  // byte and no stale now_data is used.
  ch.now_addr = ch.start << 1;
  ch.now_step = 0;
  ch.a_acc = 0;
  ch.a_step = 0;
  ch.a_out = 0;
  ch.flag = 1;
  if (chip.adpcma_rom == nullptr) {
    errorlog_printf("YM2610: ADPCM-A rom not mapped\n");
    ch.flag = 0;
    return;
  }
  // An end past the ROM is only logged and the channel still plays, with zeros for the bytes
  // beyond; a start past it cancels the key-on.
  if (ch.end >= chip.adpcma_rom_size) errorlog_printf("YM2610: ADPCM-A end out of range: $%08x\n", ch.end);
  if (ch.start >= chip.adpcma_rom_size) {
    errorlog_printf("YM2610: ADPCM-A start out of range: $%08x\n", ch.start);
    ch.flag = 0;
  }
}

}  // namespace

void adpcma_reset(AdpcmAChip& chip) {
  for (int c = 0; c < ADPCMA_CHANNELS; c++) {
    AdpcmAChannel& ch = chip.adpcma[c];
    ch.now_addr = ch.now_step = ch.step = ch.start = ch.end = 0;
    ch.vol_mul = 0;
    ch.a_acc = ch.a_step = ch.a_out = 0;
    ch.pan = 3;
    ch.flag_mask = static_cast<uint8_t>(1 << c);
    ch.flag = 0;
  }
  chip.adpcma_tl = 63;
  chip.arrived_flags = 0;
}

void adpcma_write(AdpcmAChip& chip, int r, int value) {
  if (r < 0 || r >= ADPCMA_REGISTERS) return;
  value &= 0xff;
  // Stored before decoding, because start and end addresses are each put together from two
  // registers.
  chip.adpcma_regs[r] = value;
  const int c = r & 7;
  switch (r & 0x38) {
    case 0x00:
      if (r == 0x00) {
        for (int i = 0; i < ADPCMA_CHANNELS; i++) {
          if (!(value & (1 << i))) continue;
          // Bit 7 chooses between stop and start for the channels in the low bits: 0x05 keys on
          // channels 0 and 2, 0x85 stops them.
          if (value & 0x80)
            chip.adpcma[i].flag = 0;  // dump: stopped without an end flag
          else
            key_on(chip, chip.adpcma[i]);
        }
      } else if (r == 0x01) {
        chip.adpcma_tl = static_cast<uint8_t>(63 - (value & 63));
        for (AdpcmAChannel& ch : chip.adpcma) {
          set_volume(chip, ch);
          // a_out otherwise changes only when a nibble is decoded, so it is rescaled here for the
          // new volume to be heard at once.
          ch.a_out = scaled(ch);
        }
      }
      break;
    case 0x08:
      if (c < ADPCMA_CHANNELS) {
        AdpcmAChannel& ch = chip.adpcma[c];
        ch.il = static_cast<uint8_t>(31 - (value & 31));
        set_volume(chip, ch);
        ch.pan = static_cast<uint8_t>((value >> 6) & 3);
        ch.a_out = scaled(ch);
      }
      break;
    case 0x10:
    case 0x18:
      // Registers hold address bits 8-23: 0x12 and 0x34 give start 0x123400. It is read at the
      // next key-on, whereas a new end also affects a channel already playing.
      if (c < ADPCMA_CHANNELS)
        chip.adpcma[c].start =
            static_cast<uint32_t>((chip.adpcma_regs[0x18 + c] << 8) | chip.adpcma_regs[0x10 + c]) << 8;
      break;
    case 0x20:
    case 0x28:
      if (c < ADPCMA_CHANNELS)
        chip.adpcma[c].end =
            (static_cast<uint32_t>((chip.adpcma_regs[0x28 + c] << 8) | chip.adpcma_regs[0x20 + c]) << 8) | 0xff;
      break;
  }
}

namespace {

// One sample of a playing channel: false when it reaches its end on this
// sample (it then gives nothing), else its output is in a_out.
inline __attribute__((always_inline)) bool step_channel(AdpcmAChip& chip, AdpcmAChannel& ch) {
  ch.now_step += ch.step;
  if (ch.now_step >= 0x10000) {
    uint32_t n = ch.now_step >> 16;
    ch.now_step &= 0xffff;
    const uint32_t end_nibble = (ch.end << 1) & 0x1fffff;
    for (; n > 0; n--) {
      // Tested before decoding, so the nibble at the end address is not played: start 0 and end
      // 0xff give 510 nibbles. Only the low 21 bits are compared, and only for equality, so a
      // channel starting past its end runs on until those bits match.
      if ((ch.now_addr & 0x1fffff) == end_nibble) {
        ch.flag = 0;
        chip.arrived_flags |= ch.flag_mask;
        return false;
      }
      int nibble;
      if (ch.now_addr & 1) {
        nibble = ch.now_data & 0x0f;
      } else {
        ch.now_data = rom_byte(chip, ch.now_addr >> 1);
        nibble = ch.now_data >> 4;
      }
      ch.now_addr++;
      // a_step is the start of a 16-entry table row and the nibble selects within it.
      ch.a_acc = wrap12(ch.a_acc + adpcma_decode_table[ch.a_step + nibble]);
      ch.a_step += adpcma_step_adjust[nibble & 7];
      if (ch.a_step < 0) ch.a_step = 0;
      if (ch.a_step > ADPCMA_STEP_MAX) ch.a_step = ADPCMA_STEP_MAX;
    }
    ch.a_out = scaled(ch);
  }
  return true;
}

}  // namespace

void adpcma_calc(AdpcmAChip& chip, int32_t out[4]) {
  for (AdpcmAChannel& ch : chip.adpcma) {
    if (!ch.flag || !step_channel(chip, ch)) continue;
    // The accumulator may already hold the Delta-T unit's output: add without overflow.
    const int64_t sum = static_cast<int64_t>(out[ch.pan & 3]) + ch.a_out;
    out[ch.pan & 3] = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  }
}

void adpcma_calc_run(AdpcmAChip& chip, int32_t* left, int32_t* right, int length) {
  for (AdpcmAChannel& channel : chip.adpcma) {
    if (!channel.flag) continue;
    AdpcmAChannel ch = channel;  // a copy the compiler keeps in registers through the run
    // Pan, volume and addresses are fixed for the whole run, so a register write has to fall
    // between runs.
    const int32_t lmask = (ch.pan & 2) ? -1 : 0, rmask = (ch.pan & 1) ? -1 : 0;
    for (int i = 0; i < length; i++) {
      if (!step_channel(chip, ch)) break;
      left[i] += ch.a_out & lmask;
      right[i] += ch.a_out & rmask;
    }
    // Also stores a flag cleared by reaching the end; arrived_flags was set on the chip itself and
    // is not part of the copy.
    channel = ch;
  }
}

void adpcma_save_state(AdpcmAChip& chip, const char* chip_name, int instance) {
  for (int c = 0; c < ADPCMA_CHANNELS; c++) {
    AdpcmAChannel& ch = chip.adpcma[c];
    char module[64];
    std::snprintf(module, sizeof module, "%s.CH%d", chip_name, c);
    state_save_add_u8(module, instance, "flag", &ch.flag, 1);
    state_save_add_u8(module, instance, "data", &ch.now_data, 1);
    state_save_add_u32(module, instance, "addr", &ch.now_addr, 1);
    // This is the fractional counter; the increment ch.step is recomputed after a load.
    state_save_add_u32(module, instance, "step", &ch.now_step, 1);
    state_save_add_s32(module, instance, "a_acc", &ch.a_acc, 1);
    state_save_add_s32(module, instance, "a_step", &ch.a_step, 1);
    state_save_add_s32(module, instance, "a_out", &ch.a_out, 1);
  }
}

void adpcma_postload(AdpcmAChip& chip, const uint8_t bank_b[ADPCMA_REGISTERS]) {
  for (AdpcmAChannel& ch : chip.adpcma) {
    if (ch.a_step < 0) ch.a_step = 0;
    if (ch.a_step > ADPCMA_STEP_MAX) ch.a_step = ADPCMA_STEP_MAX;
    // Back to the start of a row, so that adding a nibble cannot run into the next one.
    ch.a_step &= ~15;
    ch.a_acc = wrap12(ch.a_acc);
    ch.now_step &= 0xffff;
    ch.step = channel_step(chip);
  }
  // Register 0x00 is left out, since replaying it would restart or stop channels. Volumes come
  // after the accumulators are repaired because those writes recompute a_out from them.
  for (int c = 0; c < ADPCMA_CHANNELS; c++)
    for (int r : {0x10, 0x18, 0x20, 0x28}) adpcma_write(chip, r + c, bank_b[r + c]);
  adpcma_write(chip, 0x01, bank_b[0x01]);
  for (int c = 0; c < ADPCMA_CHANNELS; c++) adpcma_write(chip, 0x08 + c, bank_b[0x08 + c]);
}
