/*
 * Decodes 4-bit delta samples from memory and interpolates them to the output rate. Register
 * writes derive addresses, step and level, and a set top bit in register 0 starts playback. Each
 * output sample then advances a 16.16 counter, decodes one nibble per whole step and slides adpcml
 * towards the newest midpoint. The slope depends on step and volume together, so volume_w_step
 * must be derived again when either changes. At the end address the unit loops, or stops and
 * raises a flag through deltat_arrived.
 */
#include "sound/deltat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "osdepend.h"
#include "state.h"

namespace {

int32_t saturate32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Converting an out-of-range double to an integer is undefined, so the clamp comes before the
// cast.
int32_t saturate32(double v) {
  return static_cast<int32_t>(std::clamp<double>(std::trunc(v), std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

// With an output_range of 0x800000 the factor is 32768 / 32768, so the register value 255 gives a
// level of 255.
int32_t level_of(const DeltaTUnit& u, int value) {
  return saturate32(static_cast<int64_t>(value) * (u.output_range / 256) / 32768);
}

void set_volume_w_step(DeltaTUnit& u) {
  u.volume_w_step = saturate32(static_cast<int64_t>(u.step) * u.volume / 65536);
}

// Bytes at or past the region's length read as 0.
uint8_t memory_byte(const DeltaTUnit& u, uint32_t addr) {
  return u.memory != nullptr && addr < u.memory_size ? u.memory[addr] : 0;
}

void start(DeltaTUnit& u, int value) {
  // Bit 7 marks playing and bit 4 repeat; a portstate of 0 is what stops the unit.
  u.portstate = static_cast<uint8_t>(value & 0x90);
  set_volume_w_step(u);
  u.now_addr = u.start << 1;
  u.now_step = 0;
  u.adpcmx = 0;
  u.adpcml = 0;
  u.next_leveling = 0;
  u.adpcmd = DELTAT_D_MIN;
  if (u.step == 0) u.portstate = 0;
  if (u.memory == nullptr) {
    errorlog_printf("YM Delta-T ADPCM rom not mapped\n");
    u.portstate = 0;
    return;
  }
  if (u.end >= u.memory_size) {
    errorlog_printf("YM Delta-T ADPCM end out of range: $%08x\n", u.end);
    u.end = u.memory_size > 0 ? u.memory_size - 1 : 0;
  }
  if (u.start >= u.memory_size) {
    errorlog_printf("YM Delta-T ADPCM start out of range: $%08x\n", u.start);
    u.portstate = 0;
  }
}

// Bounds that no running unit leaves: the decoder's own clamps, the
// half-way point of two decoded samples, the steepest interpolation the
// chip's fastest rate and full level give, and the output it can reach
// (overshooting by up to two steps at fast rates).
void clamp_loaded(DeltaTUnit& u) {
  u.portstate &= 0x90;
  u.now_step &= 0xffff;
  u.adpcmx = std::clamp(u.adpcmx, DELTAT_X_MIN, DELTAT_X_MAX);
  u.adpcmd = std::clamp(u.adpcmd, DELTAT_D_MIN, DELTAT_D_MAX);
  u.next_leveling = std::clamp(u.next_leveling, DELTAT_X_MIN, DELTAT_X_MAX);
  const int64_t max_volume = level_of(u, 255);
  const int64_t max_step = static_cast<int64_t>(static_cast<uint32_t>(0xffff * u.freqbase));
  const int64_t max_resample = 0xffff * (max_step * max_volume / 65536);
  const int32_t rs = saturate32(max_resample);
  u.resample_step = std::clamp(u.resample_step, -rs, rs);
  const int32_t l = saturate32((0x8000 + 0xffff) * max_volume + 2 * max_resample);
  u.adpcml = std::clamp(u.adpcml, -l, l);
}

}  // namespace

void deltat_write(DeltaTUnit& u, int r, int value) {
  if (r < 0 || r >= DELTAT_REGISTERS) return;
  value &= 0xff;
  u.reg[r] = static_cast<uint8_t>(value);
  switch (r) {
    case 0x0:
      if (value & 0x80)
        start(u, value);
      else if (value & 0x01)
        u.portstate = 0;
      break;
    case 0x1:
      if (u.output_pointer != nullptr) u.pan = u.output_pointer + ((value >> 6) & 3);
      break;
    case 0x2:
    case 0x3:
      u.start = static_cast<uint32_t>((u.reg[3] << 8) | u.reg[2]) << u.portshift;
      break;
    case 0x4:
    case 0x5:
      // The end register names a whole block, so its last byte is taken: with portshift 8, 0x0012
      // gives 0x12ff.
      u.end = (static_cast<uint32_t>((u.reg[5] << 8) | u.reg[4]) << u.portshift) + (1u << u.portshift) - 1;
      break;
    case 0x9:
    case 0xa:
      u.delta = static_cast<uint32_t>((u.reg[10] << 8) | u.reg[9]);
      u.step = static_cast<uint32_t>(u.delta * u.freqbase);
      set_volume_w_step(u);
      break;
    case 0xb: {
      const int32_t level = level_of(u, value);
      // The current output and slope carry the old volume, so they are rescaled for the change to
      // act at once: from 200 to 100 an adpcml of 20000 becomes 10000. An old volume of 0 is
      // skipped, as it cannot be divided by.
      if (u.volume != 0) {
        u.adpcml = saturate32(static_cast<double>(u.adpcml) / u.volume * level);
        u.resample_step = saturate32(static_cast<double>(u.resample_step) / u.volume * level);
      }
      u.volume = level;
      set_volume_w_step(u);
      break;
    }
    default:
      break;
  }
}

void deltat_reset(DeltaTUnit& u, int pan) {
  u.now_addr = u.now_step = u.step = u.start = u.end = 0;
  u.volume = 0;
  u.adpcmx = u.adpcml = 0;
  u.volume_w_step = 0;
  u.next_leveling = 0;
  u.adpcmd = DELTAT_D_MIN;
  u.portstate = 0;
  u.pan = u.output_pointer != nullptr ? u.output_pointer + (pan & 3) : nullptr;
}

void deltat_postload(DeltaTUnit& u, const uint8_t saved_regs[DELTAT_REGISTERS]) {
  u.volume = 0;  // the level write below must not rescale
  for (int r = 1; r < DELTAT_REGISTERS; r++) deltat_write(u, r, saved_regs[r]);
  // Register 0 is stored without acting on it, since its write could restart or stop the sample.
  u.reg[0] = saved_regs[0];
  clamp_loaded(u);
  // The current byte is not saved, but an odd nibble address still needs it for its low nibble.
  u.now_data = memory_byte(u, u.now_addr >> 1);
}

// The item "DeltaT.step" holds the running counter now_step; start, end, step and volume come back
// from the registers in deltat_postload.
void deltat_save_state(const char* module, int instance, DeltaTUnit& u) {
  state_save_add_u8(module, instance, "DeltaT.portstate", &u.portstate, 1);
  state_save_add_u32(module, instance, "DeltaT.address", &u.now_addr, 1);
  state_save_add_u32(module, instance, "DeltaT.step", &u.now_step, 1);
  state_save_add_s32(module, instance, "DeltaT.acc", &u.adpcmx, 1);
  state_save_add_s32(module, instance, "DeltaT.adpcmd", &u.adpcmd, 1);
  state_save_add_s32(module, instance, "DeltaT.adpcml", &u.adpcml, 1);
  state_save_add_s32(module, instance, "DeltaT.next_leveling", &u.next_leveling, 1);
  state_save_add_s32(module, instance, "DeltaT.resample_step", &u.resample_step, 1);
}

namespace {

// One sample of a playing unit: false when it stops on this sample (it then
// gives nothing), else its output is in adpcml.
inline __attribute__((always_inline)) bool step_sample(DeltaTUnit& u) {
  u.now_step += u.step;
  if (u.now_step >= 0x10000) {
    // Whole steps give the nibbles to decode: a step of 0x18000 takes 1 and 2 of them in turn.
    uint32_t n = u.now_step >> 16;
    u.now_step &= 0xffff;
    int32_t last = u.next_leveling;
    for (; n > 0; n--) {
      if (u.now_addr == (u.end << 1)) {
        if (u.portstate & 0x10) {
          // A repeat resets the decoder as start does, but keeps the counter's fraction so that
          // the pitch stays even.
          u.now_addr = u.start << 1;
          u.adpcmx = 0;
          u.adpcmd = DELTAT_D_MIN;
          u.next_leveling = 0;
        } else {
          if (u.deltat_arrived != nullptr) *u.deltat_arrived |= u.deltat_flag_mask;
          u.portstate = 0;
          u.adpcml = 0;
          return false;
        }
      }
      int nibble;
      if (u.now_addr & 1) {
        nibble = u.now_data & 0x0f;
      } else {
        u.now_data = memory_byte(u, u.now_addr >> 1);
        nibble = u.now_data >> 4;
      }
      const int32_t prev = u.adpcmx;
      u.now_addr = (u.now_addr + 1) & 0x1ffffff;
      u.adpcmx = std::clamp(u.adpcmx + deltat_sample_change[nibble] * u.adpcmd / 8, DELTAT_X_MIN, DELTAT_X_MAX);
      u.adpcmd = std::clamp(u.adpcmd * deltat_step_change[nibble] / 64, DELTAT_D_MIN, DELTAT_D_MAX);
      last = u.next_leveling;
      u.next_leveling = prev + (u.adpcmx - prev) / 2;
    }
    // The output slides from the previous midpoint to the new one across one counter period. With
    // step 0x8000, volume 100 and midpoints 0 and 64, volume_w_step is 50 and the slope 3200, so
    // two samples give 3200 and 6400, which is 64 x 100.
    u.resample_step = saturate32(static_cast<int64_t>(u.next_leveling - last) * u.volume_w_step);
    int64_t level = static_cast<int64_t>(last) * u.volume;
    if (u.step != 0) level += static_cast<int64_t>(u.resample_step) * u.now_step / u.step;
    u.adpcml = saturate32(level);
  }
  u.adpcml = saturate32(static_cast<int64_t>(u.adpcml) + u.resample_step);
  return true;
}

}  // namespace

void deltat_calc(DeltaTUnit& u) {
  if (u.portstate == 0 || !step_sample(u)) return;
  if (u.pan != nullptr) *u.pan = saturate32(static_cast<int64_t>(*u.pan) + u.adpcml);
}

// Overwrites out instead of adding to it and leaves pan to the caller. Once the unit stops, the
// rest of the buffer is filled with zeros.
void deltat_calc_run(DeltaTUnit& unit, int32_t* out, int length) {
  DeltaTUnit u = unit;  // a copy the compiler keeps in registers through the run
  int i = 0;
  for (; i < length && u.portstate != 0; i++) out[i] = step_sample(u) ? u.adpcml : 0;
  std::fill(out + i, out + std::max(length, i), 0);
  unit = u;
}
