/*
 * Emulates the YM2610's FM section and timers, and passes register accesses on to the AY-3-8910,
 * ADPCM-A and Delta-T units. ym2610_init must come first; until then the entry points find no chip
 * and do nothing, or render silence. FM register writes are turned at once into table pointers,
 * shifts and masks, while phase steps are only marked stale and recomputed at the start of the
 * next update. Writes that affect the sound first bring the stream up to now, so one update call
 * works with constant parameters. The raw bytes are also kept in regs, from which postload
 * rebuilds the derived values after a state load. The working state u is shared by the chips,
 * which therefore render one after another.
 */
#include "sound/ym2610.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <utility>

#include "osdepend.h"
#include "sound/ay8910.h"
#include "sound/fm_tables.h"
#include "sound/ym2610intf.h"
#include "state.h"

YM2610Chip* ym2610_chip = nullptr;
int ym2610_chip_count = 0;
int32_t lfo_wave[512];

namespace {

// 1024 whole units of the 16.16 envelope count, enough to bring an attack to its end within one
// sample.
constexpr int32_t INSTANT_ATTACK = 0x4000000;
// Attenuation, in whole envelope units, from which an operator counts as silent. Times 8 it gives
// 6656, the largest level offset added to a log-sine value.
constexpr int ENV_QUIET = 0x340;
constexpr uint32_t TL_MAX = 127 << 3;
constexpr int32_t OP_MAX = 8168;  // largest operator output

// Key code low bits by the F-number's top four bits.
constexpr uint8_t key_table[16] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3, 3};
// Sustain levels: 3 dB steps, 15 is 93 dB.
constexpr uint32_t sustain_table[16] = {
    0x000000, 0x200000, 0x400000, 0x600000, 0x800000, 0xa00000, 0xc00000, 0xe00000,
    0x1000000, 0x1200000, 0x1400000, 0x1600000, 0x1800000, 0x1a00000, 0x1c00000, 0x3e00000};
// Vibrato depth in cents by PMS.
constexpr double pms_depth[8] = {0, 3.4, 6.7, 10, 14, 20, 40, 80};
// Used as a multiplier as well as a mask: slot_levels adds (mask x LFO) >> 16, and the LFO peaks
// at 0x10000, so the four settings add at most 0, 15, 63 or 127 units of attenuation.
constexpr uint32_t ams_mask[4] = {0, 0x0f, 0x3f, 0x7f};
// LFO phase steps per sample of an 8 MHz chip (f x 2^32 x 144 / 8000000).
constexpr double lfo_steps[8] = {307691.45708544,   429840.32698367996, 465402.65619456,    492460.95015936,
                                 531888.74993664,   744489.6310886401,  3718582.6848768,    5581739.497881601};

// Working state of the update (one chip renders at a time).
struct UpdateState {
  // The chip that rendered last. Setting it to null makes the next update look at the LFO again
  // and clear lfo_am and lfo_pm if the LFO is stopped.
  YM2610Chip* cached = nullptr;
  int32_t s2 = 0, s3 = 0, s4 = 0;  // modulation inputs of operators 2, 3, 4
  int32_t out[FM_CHANNELS] = {};
  int32_t adpcma_out[4] = {};  // 0 off, 1 right, 2 left, 3 both
  // The Delta-T unit's pan pointer points into this array; update uses only its distance from the
  // start, as a two-bit left/right choice.
  int32_t deltat_out[4] = {};
  int32_t lfo_am = 0, lfo_pm = 0;
};
UpdateState u;

YM2610Chip* chip_at(int n) {
  return ym2610_chip != nullptr && n >= 0 && n < ym2610_chip_count ? &ym2610_chip[n] : nullptr;
}

// ---- interrupt and status --------------------------------------------------

void status_set(FmState& st, uint8_t flag) {
  st.status |= flag;
  if (!st.irq && (st.status & st.irq_mask)) {
    st.irq = 1;
    if (st.irq_handler != nullptr) st.irq_handler(st.index, 1);
  }
}

// The counterpart of status_set: the line drops only when no unmasked flag is left.
void status_reset(FmState& st, uint8_t flag) {
  st.status &= static_cast<uint8_t>(~flag);
  if (st.irq && !(st.status & st.irq_mask)) {
    st.irq = 0;
    if (st.irq_handler != nullptr) st.irq_handler(st.index, 0);
  }
}

void set_irq_mask(FmState& st, uint8_t mask) {
  st.irq_mask = mask;
  // Flag 0 changes no status bit but weighs the pending flags against the new mask: the first call
  // raises the line if one became visible, the second drops it if none is.
  status_set(st, 0);
  status_reset(st, 0);
}

// A count of 0 stops timer c. Otherwise it runs for count x timer_base seconds, where one count is
// 144 clocks, or 18 microseconds at 8 MHz.
void ask_timer(FmState& st, int c, int count) {
  if (st.timer_handler != nullptr) st.timer_handler(st.index, c, count, st.timer_base);
}

// Bits 4 and 5 clear the flags of timers A and B; bits 0 and 1 let them run. A count of 0 means
// stopped, which cannot be mistaken for a period: timer A's shortest is 1 and timer B's is 16.
void write_mode(FmState& st, int v) {
  st.mode = static_cast<uint32_t>(v);
  if (v & 0x20) status_reset(st, 2);
  if (v & 0x10) status_reset(st, 1);
  if (v & 2) {
    // Writing the run bit again while the timer is running must not restart its period.
    if (st.tb_count == 0) {
      st.tb_count = (256 - st.tb) * 16;
      ask_timer(st, 1, st.tb_count);
    }
  } else if (st.tb_count != 0) {
    st.tb_count = 0;
    ask_timer(st, 1, 0);
  }
  if (v & 1) {
    if (st.ta_count == 0) {
      st.ta_count = 1024 - st.ta;
      ask_timer(st, 0, st.ta_count);
    }
  } else if (st.ta_count != 0) {
    st.ta_count = 0;
    ask_timer(st, 0, 0);
  }
}

// ---- key on / off ----------------------------------------------------------

void key_on(FmSlot& s) {
  if (s.key) return;
  s.key = 1;
  s.phase = 0;
  s.eg_state = FM_EG_ATT;
}

void key_off(FmSlot& s) {
  if (!s.key) return;
  s.key = 0;
  // Relies on the numeric order of the states, with the phases of a held note above REL. A slot
  // that is already off stays off instead of being put back into release.
  if (s.eg_state > FM_EG_REL) s.eg_state = FM_EG_REL;
}

// ---- FM registers ----------------------------------------------------------

int32_t attack_step(const FmSlot& s) { return s.ar + s.ksr < 94 ? s.ar_table[s.ksr] : INSTANT_ATTACK; }

// Rate 0 points at the zeros at the start of the table, so the envelope stands still whatever key
// scaling is added to the index.
const int32_t* rate_table(FmState& st, int rate) { return st.eg_rate_table + (rate ? 32 + 2 * rate : 0); }

// Points the channel's operators at the shared modulation inputs or at the channel's output. In
// algorithm 5 operator 1 feeds the other three, which one pointer cannot express, hence the null.
void set_connections(FmChannel& ch, int c) {
  int32_t* const out = &u.out[c];
  int32_t* const s2 = &u.s2;
  int32_t* const s3 = &u.s3;
  int32_t* const s4 = &u.s4;
  // Targets of operators 1, 2, 3 by algorithm (operator 4 always feeds OUT).
  int32_t* const targets[8][3] = {
      {s2, s3, s4}, {s3, s3, s4}, {s4, s3, s4}, {s2, s4, s4},
      {s2, out, s4}, {nullptr, out, out}, {s2, out, out}, {out, out, out},
  };
  ch.connect1 = targets[ch.algo][0];
  ch.connect2 = targets[ch.algo][1];
  ch.connect3 = targets[ch.algo][2];
  ch.connect4 = out;
}

// Decodes an FM register: bits 0-1 pick the channel, bits 2-3 the slot entry and 0x100 the second
// group of three channels. Each group has no fourth channel, so those numbers are dropped. Slot
// entries run in the order operator 1, 3, 2, 4. Also used by postload to replay the stored
// registers.
void write_fm(YM2610Chip& chip, int r, int v) {
  FmState& st = chip.st;
  int c = r & 3;
  if (c == 3) return;
  if (r & 0x100) c += 3;
  FmChannel& ch = chip.channel[c];
  FmSlot& s = ch.slot[(r >> 2) & 3];
  switch (r & 0xf0) {
    case 0x30:
      // Kept doubled so that a multiple of 0 can stand for one half; refresh_slot shifts the
      // product right by one.
      s.mul = (v & 15) ? (v & 15) * 2 : 1;
      s.dt = st.dt_table[(v >> 4) & 7];
      // A mark in slot 0 stands for the whole channel: refresh_channel looks only there and then
      // recomputes all four slots.
      ch.slot[0].phase_step = FM_RECOMPUTE;
      break;
    case 0x40:
      s.tl = (v & 0x7f) << 3;
      // While mode bit 7 is set, channel index 2 keeps its old level in use; ym2610_timer_over
      // takes over the new one when timer A runs out.
      if (!(c == 2 && (st.mode & 0x80))) s.tl_latch = static_cast<uint32_t>(s.tl);
      break;
    case 0x50:
      s.ks_shift = static_cast<uint8_t>(3 - (v >> 6));
      s.ar = static_cast<uint8_t>((v & 31) ? 32 + 2 * (v & 31) : 0);
      s.ar_table = st.eg_rate_table + s.ar;
      // Looked up here with the current ksr because refresh_slot leaves the envelope steps alone
      // when ksr has not changed. The decay and release registers below do the same for the same
      // reason.
      s.eg_step_ar = attack_step(s);
      ch.slot[0].phase_step = FM_RECOMPUTE;
      break;
    case 0x60:
      s.d1r_table = rate_table(st, v & 31);
      s.eg_step_d1r = s.d1r_table[s.ksr];
      s.am_on = (v & 0x80) ? 0xffffffff : 0;
      // Depends on two registers, this one and the channel's AM depth at 0xb4; each recomputes it
      // when it changes.
      s.am_mask = s.am_on & ch.ams;
      break;
    case 0x70:
      s.d2r_table = rate_table(st, v & 31);
      s.eg_step_d2r = s.d2r_table[s.ksr];
      break;
    case 0x80:
      s.sl = sustain_table[v >> 4];
      s.rr_table = st.eg_rate_table + 34 + 4 * (v & 15);
      s.eg_step_rr = s.rr_table[s.ksr];
      break;
    case 0x90:
      if (v & 8) errorlog_printf("OPN %d,%d,%d :SSG-TYPE envelope selected (not supported )\n", st.index, c, (r >> 2) & 3);
      s.ssg = static_cast<uint8_t>(v & 15);
      break;
    case 0xa0:
      switch ((r >> 2) & 3) {
        case 0: {
          // The low byte completes the frequency with the block and top three bits latched from
          // 0xa4, so the high byte must be written first. With 0x24 latched, v = 0x0e gives fn = 4
          // x 256 + 14 = 1038 in block 4. Then key_table[8] = 2, the key code is 4 x 4 + 2 = 18,
          // and the table entry is shifted right by 3.
          const int fn = (st.fn_h & 7) * 256 + v;
          const int blk = st.fn_h >> 3;
          ch.kcode = static_cast<uint8_t>(blk * 4 | key_table[fn >> 7]);
          ch.fc = chip.fn_table[fn] >> (7 - blk);
          ch.slot[0].phase_step = FM_RECOMPUTE;
          break;
        }
        case 1:
          st.fn_h = static_cast<uint8_t>(v & 0x3f);
          break;
        case 2:
          // Separate frequencies for three operators of channel index 2, with a latch of their
          // own. Here c selects the operator's entry, not a channel, and only the first register
          // bank has them.
          if (r < 0x100) {
            const int fn = (chip.ch3_freq.fn_h & 7) * 256 + v;
            const int blk = chip.ch3_freq.fn_h >> 3;
            chip.ch3_freq.kcode[c] = static_cast<uint8_t>(blk * 4 | key_table[fn >> 7]);
            chip.ch3_freq.fc[c] = chip.fn_table[fn] >> (7 - blk);
            chip.channel[2].slot[0].phase_step = FM_RECOMPUTE;
          }
          break;
        case 3:
          if (r < 0x100) chip.ch3_freq.fn_h = static_cast<uint8_t>(v & 0x3f);
          break;
      }
      break;
    case 0xb0:
      switch ((r >> 2) & 3) {
        case 0: {
          const int f = (v >> 3) & 7;
          ch.algo = static_cast<uint8_t>(v & 7);
          // Used by channel_run to shift the sum of operator 1's last two outputs. Settings 1-7
          // become shifts of 7-13; with 0 the unshifted sum is too small to move the sine index by
          // more than one step.
          ch.fb_shift = static_cast<uint8_t>(f ? f + 6 : 0);
          set_connections(ch, c);
          break;
        }
        case 1:
          if (chip.type & 0x04) {
            // Truncated to a whole number: depth 80 gives 102.4, stored as 102. With the LFO at
            // its peak this becomes a vibrato of 51/1024 of the phase step.
            ch.pms = static_cast<int32_t>(pms_depth[v & 7] * 0.00125 * 1024);
            ch.ams = ams_mask[(v >> 4) & 3];
            // The AM depth belongs to the channel, so the masks of all four slots have to follow
            // it.
            for (FmSlot& sl : ch.slot) sl.am_mask = sl.am_on & ch.ams;
            chip.pan[2 * c] = (v & 0x80) ? 0xffffffff : 0;
            chip.pan[2 * c + 1] = (v & 0x40) ? 0xffffffff : 0;
          }
          break;
      }
      break;
  }
}

void write_mode_reg(YM2610Chip& chip, int r, int v) {
  FmState& st = chip.st;
  switch (r) {
    case 0x22:
      if (chip.type & 0x04) {
        chip.lfo_step = (v & 8) ? chip.lfo_freq[v & 7] : 0;
        // Without this, switching the LFO off would leave its last AM and PM values in force.
        u.cached = nullptr;
      }
      break;
    case 0x24:
      // Timer A's ten bits are split: the upper eight here, the lower two in 0x25. A new value
      // waits until the timer is next loaded, by write_mode or when it runs out.
      st.ta = (st.ta & 3) | (v << 2);
      break;
    case 0x25:
      st.ta = (st.ta & 0x3fc) | (v & 3);
      break;
    case 0x26:
      st.tb = static_cast<uint8_t>(v);
      break;
    case 0x27:
      write_mode(st, v);
      break;
    case 0x28: {
      // Bits 0-1 give the channel within its group and bit 2 the second group. A value of 0xf5
      // selects channel 4 and keys all four operators on; a clear operator bit keys that operator
      // off.
      int c = v & 3;
      if (c == 3) break;
      if ((v & 4) && (chip.type & 0x08)) c += 3;
      FmChannel& ch = chip.channel[c];
      constexpr int entry_of_bit[4] = {0, 2, 1, 3};  // bits 4-7: operators 1-4
      for (int b = 0; b < 4; b++) {
        FmSlot& s = ch.slot[entry_of_bit[b]];
        if (v & (0x10 << b))
          key_on(s);
        else
          key_off(s);
      }
      break;
    }
    default:
      break;
  }
}

// ---- tables ----------------------------------------------------------------

void build_op_table();

// The order matters: build_op_table copies tl_table, which fm_build_tables has to fill first.
void build_shared_tables() {
  fm_build_tables();
  build_op_table();
  // A triangle that climbs from 0 to 0x10000 at entry 256 and falls back to 0x100 at entry 511.
  for (int i = 0; i < 512; i++) lfo_wave[i] = (i < 256 ? i : 512 - i) << 8;
}

// Truncated toward zero and held within T's range (extreme clock to rate ratios).
template <typename T>
T saturate(double v) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  return v <= lo ? std::numeric_limits<T>::min() : v >= hi ? std::numeric_limits<T>::max() : static_cast<T>(v);
}

// Scales the chip's rates to the output rate. freqbase is the number of chip samples (clock / 144)
// per output sample, so each step here is the change for one output sample.
void build_chip_tables(YM2610Chip& chip) {
  FmState& st = chip.st;
  const double fb = st.freqbase;
  for (int d = 0; d < 4; d++)
    for (int k = 0; k < 32; k++) {
      const auto v = saturate<int32_t>(fm_detune_table[d][k] * fb * 64);
      st.dt_table[d][k] = v;
      // Rows 4-7 are the negative detunes; write_fm indexes rows by the register's three detune
      // bits.
      st.dt_table[d + 4][k] = -v;
    }
  for (int i = 0; i < 34; i++) st.eg_rate_table[i] = 0;
  for (int i = 2; i < 64; i++) {
    // Four rates to an octave, at 1, 1.25, 1.5 and 1.75 times a power of two, except that the top
    // four are equal. With freqbase 1, rate 2 gives 1.5 x 65536 / 12288 = 8, and rate 6 gives
    // twice that, 16.
    const double m = i < 60 ? 1.0 + (i & 3) / 4.0 : 1.0;
    // A step beyond the whole range acts as the whole range in one sample.
    st.eg_rate_table[32 + i] = std::min(saturate<int32_t>(fb * m * std::pow(2.0, i >> 2) / 12288 * 65536), INSTANT_ATTACK);
  }
  // Key scaling adds up to 31 to a base of at most 94, so lookups reach entry 125 and need the
  // last rate repeated.
  for (int i = 96; i < 128; i++) st.eg_rate_table[i] = st.eg_rate_table[95];
  // Steps for block 7; lower blocks shift them right. With an 8 MHz clock and freqbase 1, fn 1038
  // gives 4251648, or 531456 in block 4. That is 8.11 sine entries per sample at 55556 Hz, close
  // to 440 Hz.
  for (int i = 0; i < 2048; i++) chip.fn_table[i] = saturate<uint32_t>(i * 64 * fb * 64);
  for (int i = 0; i < 8; i++) chip.lfo_freq[i] = saturate<uint32_t>(lfo_steps[i] * fb);
}

// Tables pointed at before any register write reaches a slot.
void point_slots(YM2610Chip& chip) {
  for (FmChannel& ch : chip.channel) {
    for (FmSlot& s : ch.slot) {
      if (s.dt == nullptr) s.dt = chip.st.dt_table[0];
      if (s.ar_table == nullptr) s.ar_table = chip.st.eg_rate_table;
      if (s.d1r_table == nullptr) s.d1r_table = chip.st.eg_rate_table;
      if (s.d2r_table == nullptr) s.d2r_table = chip.st.eg_rate_table;
      if (s.rr_table == nullptr) s.rr_table = chip.st.eg_rate_table + 34;
    }
  }
}

// ---- save state ------------------------------------------------------------

void postload();

// Registers what cannot be worked out from regs, such as phases, envelopes, latches and running
// timers. The steps, table pointers, masks and key flags are left out because postload restores
// them.
void register_state(YM2610Chip& chip, int n) {
  static constexpr const char* name = "YM2610";
  FmState& st = chip.st;
  state_save_add_u8(name, n, "regs", chip.regs, 512);
  state_save_add_double(name, n, "BusyExpire", &st.busy_expire, 1);
  state_save_add_u8(name, n, "address", &st.address, 1);
  state_save_add_u8(name, n, "IRQ", &st.irq, 1);
  state_save_add_u8(name, n, "IRQ MASK", &st.irq_mask, 1);
  state_save_add_u8(name, n, "status", &st.status, 1);
  state_save_add_u32(name, n, "mode", &st.mode, 1);
  state_save_add_u8(name, n, "prescaler", &st.prescaler, 1);
  state_save_add_u8(name, n, "freq latch", &st.fn_h, 1);
  state_save_add_int(name, n, "TIMER A", &st.ta);
  state_save_add_int(name, n, "TIMER Acnt", &st.ta_count);
  state_save_add_u8(name, n, "TIMER B", &st.tb, 1);
  state_save_add_int(name, n, "TIMER Bcnt", &st.tb_count);
  state_save_add_u32(name, n, "lfo_count", &chip.lfo_count, 1);
  // The state names slots by operator number, while the array holds them in the order 1, 3, 2, 4.
  constexpr int slot_number[4] = {1, 3, 2, 4};
  for (int c = 0; c < FM_CHANNELS; c++) {
    FmChannel& ch = chip.channel[c];
    char module[64];
    std::snprintf(module, sizeof module, "%s.CH%d", name, c);
    state_save_add_s32(module, n, "feedback", ch.op1_out, 2);
    state_save_add_u32(module, n, "phasestep", &ch.fc, 1);
    for (int e = 0; e < 4; e++) {
      FmSlot& s = ch.slot[e];
      std::snprintf(module, sizeof module, "%s.CH%d.SLOT%d", name, c, slot_number[e]);
      state_save_add_u32(module, n, "phasecount", &s.phase, 1);
      state_save_add_u8(module, n, "state", &s.eg_state, 1);
      state_save_add_s32(module, n, "volume", &s.eg_count, 1);
      state_save_add_u32(module, n, "totallevel", &s.tl_latch, 1);
    }
  }
  state_save_add_u32(name, n, "slot3fc", chip.ch3_freq.fc, 3);
  state_save_add_u8(name, n, "slot3fh", &chip.ch3_freq.fn_h, 1);
  state_save_add_u8(name, n, "slot3kc", chip.ch3_freq.kcode, 3);
  state_save_add_int(name, n, "address1", &chip.address1);
  state_save_add_u8(name, n, "arrivedFlag", &chip.arrived_flags, 1);
  adpcma_save_state(chip, name, n);
  deltat_save_state(name, n, chip.deltat);
}

// The timer values and counts a running chip holds: a 10-bit timer A, each
// count 0 (stopped) up to its longest period.
const char* check_loaded_timers() {
  for (int n = 0; n < ym2610_chip_count; n++) {
    const FmState& st = ym2610_chip[n].st;
    if (st.ta < 0 || st.ta > 0x3ff || st.ta_count < 0 || st.ta_count > 1024 || st.tb_count < 0 || st.tb_count > 256 * 16)
      return "YM2610 timer counts";
  }
  return nullptr;
}

// Loaded values brought into the ranges a running chip keeps.
void clamp_loaded(YM2610Chip& chip) {
  FmState& st = chip.st;
  for (FmChannel& ch : chip.channel) {
    for (int32_t& o : ch.op1_out) o = std::clamp(o, -OP_MAX, OP_MAX);
    for (FmSlot& s : ch.slot) {
      if (s.eg_state > FM_EG_ATT) s.eg_state = FM_EG_OFF;
      s.eg_count = std::clamp(s.eg_count, 0, FM_EG_SILENT);
      s.tl_latch = std::min(s.tl_latch, TL_MAX);
    }
  }
  for (uint8_t& k : chip.ch3_freq.kcode) k &= 31;
  chip.address1 &= 0xff;
  st.ta &= 0x3ff;
  st.ta_count = std::clamp(st.ta_count, 0, 1024);
  st.tb_count = std::clamp(st.tb_count, 0, 256 * 16);
}

// Runs the stored registers through write_fm to rebuild pointers, masks and steps. The
// three-operator frequencies at 0xa8-0xae are not replayed, since their results are saved
// directly.
void replay_fm(YM2610Chip& chip) {
  for (int bank = 0; bank < 2; bank++) {
    const int b = bank << 8;
    for (int r = 0x30; r < 0x9e; r++)
      if ((r & 3) != 3) write_fm(chip, b | r, chip.regs[b | r]);
    for (int c = 0; c < 3; c++) {
      // High byte before low byte, as write_fm computes the frequency only on the low one.
      write_fm(chip, b | (0xa4 + c), chip.regs[b | (0xa4 + c)]);
      write_fm(chip, b | (0xa0 + c), chip.regs[b | (0xa0 + c)]);
    }
    for (int r = 0xb0; r < 0xb7; r++)
      if ((r & 3) != 3) write_fm(chip, b | r, chip.regs[b | r]);
  }
}

// Brings the chips back to a working state after a load. Clamping comes first because the later
// steps use the values; whatever the register replay overwrites is set aside before it and put
// back after it.
void postload() {
  for (int n = 0; n < ym2610_chip_count; n++) {
    YM2610Chip& chip = ym2610_chip[n];
    FmState& st = chip.st;
    clamp_loaded(chip);
    ay8910_load_registers(chip.ssg_slot, chip.regs);
    if (st.address < 0x10) ay8910_write(chip.ssg_slot, 0, st.address);
    uint32_t latches[FM_CHANNELS][4];
    // Replaying the 0x40 registers sets these latches, but the level in use may differ from the
    // register while mode bit 7 is set.
    for (int c = 0; c < FM_CHANNELS; c++)
      for (int e = 0; e < 4; e++) latches[c][e] = chip.channel[c].slot[e].tl_latch;
    write_mode_reg(chip, 0x22, chip.regs[0x22]);
    const uint8_t fn_latch = st.fn_h, fn_latch3 = chip.ch3_freq.fn_h;
    replay_fm(chip);
    st.fn_h = fn_latch;  // the replayed writes leave the latches as they were
    chip.ch3_freq.fn_h = fn_latch3;
    for (int c = 0; c < FM_CHANNELS; c++)
      for (int e = 0; e < 4; e++) {
        FmSlot& s = chip.channel[c].slot[e];
        s.tl_latch = latches[c][e];
        // The key flag is not saved; a slot in attack, decay or sustain must have its key down.
        // Without it a later key-off would be ignored.
        s.key = s.eg_state >= FM_EG_SUS ? 1 : 0;
      }
    adpcma_postload(chip, &chip.regs[0x100]);
    // A set bit in register 0x1c masks that unit's end flag, hence the inversion.
    const uint8_t flags = static_cast<uint8_t>(~chip.regs[0x1c]);
    for (int c = 0; c < ADPCMA_CHANNELS; c++) chip.adpcma[c].flag_mask = static_cast<uint8_t>(flags & (1 << c));
    chip.deltat.deltat_flag_mask = flags & 0x80;
    deltat_postload(chip.deltat, &chip.regs[0x10]);
    // Restarts each timer with its saved count; a count of 0 stops it.
    ask_timer(st, 0, st.ta_count);
    ask_timer(st, 1, st.tb_count);
  }
  u.cached = nullptr;
}

}  // namespace

// ---- entry points ------------------------------------------------------------

int ym2610_init(int num, int clock, int rate, const uint8_t* const adpcma_base[], const uint32_t adpcma_size[],
                const uint8_t* const deltat_base[], const uint32_t deltat_size[], Ym2610TimerHandler timer_handler,
                Ym2610IrqHandler irq_handler) {
  // A second start without ym2610_shutdown is refused, leaving the existing chips untouched.
  if (ym2610_chip != nullptr) return -1;
  if (num < 1 || num > YM2610_MAX_CHIPS) return -1;
  ym2610_chip = new (std::nothrow) YM2610Chip[static_cast<size_t>(num)];
  if (ym2610_chip == nullptr) return -1;
  ym2610_chip_count = num;
  u = UpdateState{};
  build_shared_tables();
  for (int n = 0; n < num; n++) {
    YM2610Chip& chip = ym2610_chip[n];
    chip.st.index = static_cast<uint8_t>(n);
    // The bits tested here are 0x04, which enables the LFO, pan and modulation depth registers,
    // and 0x08, which lets key-on reach the second group of channels. Both are set in 0x2d.
    chip.type = 0x2d;
    chip.channels = chip.channel;
    chip.st.clock = clock;
    chip.st.rate = rate;
    // With model 1, ym2610_timer_over asks for the next period itself.
    chip.timer_model = 1;
    chip.st.timer_handler = timer_handler;
    chip.st.irq_handler = irq_handler;
    chip.ssg_slot = ay8910_slot_base + n;
    chip.adpcma_rom = adpcma_base != nullptr ? adpcma_base[n] : nullptr;
    chip.adpcma_rom_size = chip.adpcma_rom != nullptr && adpcma_size != nullptr ? adpcma_size[n] : 0;
    chip.deltat.memory = deltat_base != nullptr ? deltat_base[n] : nullptr;
    chip.deltat.memory_size = chip.deltat.memory != nullptr && deltat_size != nullptr ? deltat_size[n] : 0;
    chip.deltat.deltat_arrived = &chip.arrived_flags;
    for (int c = 0; c < FM_CHANNELS; c++) set_connections(chip.channel[c], c);
    ym2610_reset_chip(n);
  }
  for (int n = 0; n < num; n++) register_state(ym2610_chip[n], n);
  state_save_postload_add(postload);
  state_save_check_add(check_loaded_timers);
  return 0;
}

void ym2610_shutdown() {
  delete[] ym2610_chip;
  ym2610_chip = nullptr;
  ym2610_chip_count = 0;
  // A later allocation could land at the same address and be taken for the chip that rendered
  // last.
  u.cached = nullptr;
}

// Order matters: the rate factors feed the chip tables, the slots need pointers into those tables,
// and only then are registers written. Those go through ym2610_write, so that regs holds the same
// values for a later postload.
void ym2610_reset_chip(int n) {
  YM2610Chip* p = chip_at(n);
  if (p == nullptr) return;
  YM2610Chip& chip = *p;
  FmState& st = chip.st;
  st.freqbase = st.rate != 0 ? st.clock / static_cast<double>(st.rate) / 144.0 : 0.0;
  chip.freqbase = st.freqbase;
  st.timer_base = st.clock != 0 ? 1.0 / (st.clock / 144.0) : 0.0;
  ay8910_set_clock(chip.ssg_slot, st.clock / 4);
  build_chip_tables(chip);
  point_slots(chip);
  ay8910_reset_chip(chip.ssg_slot);
  set_irq_mask(st, 3);
  st.busy_expire = 0;
  // Clears both timer flags and, with the run bits at 0, stops any timer still running.
  write_mode(st, 0x30);
  st.mode = 0;
  st.status = 0;
  // The status byte was cleared directly; this lets the interrupt line follow.
  status_reset(st, 0);
  st.ta = st.ta_count = 0;
  st.tb = 0;
  st.tb_count = 0;
  for (FmChannel& ch : chip.channel) {
    ch.fc = 0;
    for (FmSlot& s : ch.slot) {
      s.ssg = 0;
      s.eg_state = FM_EG_OFF;
      s.eg_count = FM_EG_SILENT;
    }
  }
  // Both outputs on, with no LFO depth, for the channels of both groups.
  for (int r = 0xb6; r >= 0xb4; r--) {
    ym2610_write(n, 0, r);
    ym2610_write(n, 1, 0xc0);
    ym2610_write(n, 2, r);
    ym2610_write(n, 3, 0xc0);
  }
  // Counting down writes 0xa4-0xa6 before 0xa0-0xa2, the order the frequency latch needs.
  for (int r = 0xb2; r >= 0x30; r--) {
    ym2610_write(n, 0, r);
    ym2610_write(n, 1, 0);
    ym2610_write(n, 2, r);
    ym2610_write(n, 3, 0);
  }
  adpcma_reset(chip);
  chip.deltat.freqbase = st.freqbase;
  chip.deltat.output_pointer = u.deltat_out;
  chip.deltat.portshift = 8;
  chip.deltat.output_range = 0x800000;
  deltat_reset(chip.deltat, 3);
}

// Ports 0 and 1 are address and data of the first register bank, 2 and 3 those of the second, each
// with its own address latch. Returns the interrupt line's state, or 0 for a chip that does not
// exist.
int ym2610_write(int n, int port, int value) {
  YM2610Chip* p = chip_at(n);
  if (p == nullptr) return 0;
  YM2610Chip& chip = *p;
  FmState& st = chip.st;
  value &= 0xff;
  switch (port & 3) {
    case 0:
      st.address = static_cast<uint8_t>(value);
      if (value < 0x10) ay8910_write(chip.ssg_slot, 0, value);
      break;
    case 1: {
      const int addr = st.address;
      chip.regs[addr] = static_cast<uint8_t>(value);
      switch (addr & 0xf0) {
        case 0x00:
          ay8910_write(chip.ssg_slot, 1, value);
          break;
        case 0x10:
          ym2610_stream_catch_up(n);
          if (addr == 0x1c) {
            const int flags = ~value;
            for (int c = 0; c < ADPCMA_CHANNELS; c++) chip.adpcma[c].flag_mask = static_cast<uint8_t>(flags & (1 << c));
            chip.deltat.deltat_flag_mask = static_cast<uint8_t>(flags & 0x80);
            // A set bit both masks a flag and clears it, while bits 6 and 7 are cleared by any
            // write here. Writing 0x01 gives a mask of 0x3e, which drops the first ADPCM-A flag
            // and keeps the other five.
            chip.arrived_flags &= static_cast<uint8_t>(flags & 0x3f);
          } else {
            deltat_write(chip.deltat, addr - 0x10, value);
          }
          break;
        case 0x20:
          ym2610_stream_catch_up(n);
          write_mode_reg(chip, addr, value);
          break;
        default:
          ym2610_stream_catch_up(n);
          write_fm(chip, addr, value);
          break;
      }
      break;
    }
    case 2:
      chip.address1 = value;
      break;
    case 3: {
      ym2610_stream_catch_up(n);
      const int addr = chip.address1 & 0xff;
      chip.regs[0x100 | addr] = static_cast<uint8_t>(value);
      if (addr < 0x30)
        adpcma_write(chip, addr, value);
      else
        write_fm(chip, addr | 0x100, value);
      break;
    }
  }
  return st.irq;
}

uint8_t ym2610_read(int n, int port) {
  YM2610Chip* p = chip_at(n);
  if (p == nullptr) return 0;
  YM2610Chip& chip = *p;
  switch (port & 3) {
    case 0:
      // Only the two timer flags and bit 7 are passed through.
      return chip.st.status & 0x83;
    case 1:
      if (chip.st.address < 0x10) return static_cast<uint8_t>(ay8910_read(chip.ssg_slot));
      return chip.st.address == 0xff ? 1 : 0;
    case 2:
      return chip.arrived_flags;
    default:
      return 0;
  }
}

// Called when timer c runs out. Mode bits 2 and 3 decide whether the flag is set, but the period
// is reloaded either way, with the timer value as it is now.
int ym2610_timer_over(int n, int c) {
  YM2610Chip* p = chip_at(n);
  if (p == nullptr) return 0;
  YM2610Chip& chip = *p;
  FmState& st = chip.st;
  if (c == 0) {
    // Timer A may key channel index 2 on below, so earlier samples are rendered first. Timer B
    // changes no sound and needs no catch-up.
    ym2610_stream_catch_up(n);
    if (st.mode & 0x04) status_set(st, 1);
    st.ta_count = 1024 - st.ta;
    if (chip.timer_model == 1) ask_timer(st, 0, st.ta_count);
    if (st.mode & 0x80) {
      // Takes over the levels held back by write_fm and keys all four operators; those already
      // down carry on without a restart.
      for (FmSlot& s : chip.channel[2].slot) {
        s.tl_latch = static_cast<uint32_t>(s.tl);
        key_on(s);
      }
    }
  } else {
    if (st.mode & 0x08) status_set(st, 2);
    st.tb_count = (256 - st.tb) * 16;
    if (chip.timer_model == 1) ask_timer(st, 1, st.tb_count);
  }
  return st.irq;
}

// ---- sample generation -----------------------------------------------------

namespace {

// Adds the detune to the frequency and applies the doubled multiple. A negative detune works
// through unsigned wraparound. The envelope steps are looked up again only when the scaled key
// code changes: key code 18 with a shift of 1 gives ksr 9.
void refresh_slot(FmSlot& s, uint32_t fc, uint8_t kc) {
  s.phase_step = ((fc + static_cast<uint32_t>(s.dt[kc])) * static_cast<uint32_t>(s.mul)) >> 1;
  const auto ksr = static_cast<uint8_t>(kc >> s.ks_shift);
  if (ksr == s.ksr) return;
  s.ksr = ksr;
  s.eg_step_ar = attack_step(s);
  s.eg_step_d1r = s.d1r_table[ksr];
  s.eg_step_d2r = s.d2r_table[ksr];
  s.eg_step_rr = s.rr_table[ksr];
}

void refresh_channel(const YM2610Chip& chip, FmChannel& ch, int c) {
  if (ch.slot[0].phase_step != FM_RECOMPUTE) return;
  // With either of mode bits 6 and 7 set, three operators take their own frequencies: entry 1
  // serves operator 1, entry 2 operator 2 and entry 0 operator 3. Operator 4 keeps the channel's.
  if (c == 2 && (chip.st.mode & 0xc0)) {
    const FmCh3Freq& f = chip.ch3_freq;
    refresh_slot(ch.slot[0], f.fc[1], f.kcode[1]);
    refresh_slot(ch.slot[2], f.fc[2], f.kcode[2]);
    refresh_slot(ch.slot[1], f.fc[0], f.kcode[0]);
  } else {
    refresh_slot(ch.slot[0], ch.fc, ch.kcode);
    refresh_slot(ch.slot[2], ch.fc, ch.kcode);
    refresh_slot(ch.slot[1], ch.fc, ch.kcode);
  }
  refresh_slot(ch.slot[3], ch.fc, ch.kcode);
}

// Slices render in runs of up to RUN samples: the LFO first, then each
// channel on its own (its four envelopes over the run, then its operators by
// algorithm), then the ADPCM units, then the mix.
constexpr int RUN = 128;

// tl_table followed by zeros, so that an operator's table index (log-sine
// plus level x 8, the level held at ENV_QUIET) needs no bounds test.  The
// log-sine's entries stay below 4352.
constexpr int OP_TABLE_SIZE = TL_TABLE_SIZE + 4352;
int32_t op_table[OP_TABLE_SIZE];

void build_op_table() {
  std::copy(tl_table, tl_table + TL_TABLE_SIZE, op_table);
  std::fill(op_table + TL_TABLE_SIZE, op_table + OP_TABLE_SIZE, 0);
}

// The LFO's values over a run.
struct LfoRun {
  int32_t am[RUN];
  int32_t pm[RUN];
};

// A slot's level x 8 after each sample's envelope step, held at
// ENV_QUIET x 8 where the operator is silent.  A slot that cannot sound in
// the run (off, sustaining or releasing at a level already silent: the
// attenuation only grows there) only moves its envelope on, leaves level8
// unwritten and returns false.
template <bool Am>
inline bool slot_levels(FmSlot& s, const int32_t* am, int len, uint32_t* level8) {
  constexpr uint32_t quiet8 = ENV_QUIET * 8;
  // AM is left out of the test because it only adds attenuation and so cannot make a silent slot
  // audible.
  if (s.eg_state != FM_EG_ATT && s.eg_state != FM_EG_DEC &&
      static_cast<uint32_t>(s.eg_count >> 16) + s.tl_latch >= ENV_QUIET) {
    if (s.eg_state != FM_EG_OFF) {
      const int32_t step = s.eg_state == FM_EG_SUS ? s.eg_step_d2r : s.eg_step_rr;
      // In 64 bits, as a step of up to 0x4000000 times 128 samples does not fit in 32.
      const int64_t eg = int64_t{s.eg_count} + int64_t{step} * len;
      if (eg > FM_EG_SILENT) {
        s.eg_count = FM_EG_SILENT;
        s.eg_state = FM_EG_OFF;
      } else {
        s.eg_count = static_cast<int32_t>(eg);
      }
    }
    return false;
  }
  auto put = [&](int i) __attribute__((always_inline)) {
    uint32_t env = static_cast<uint32_t>(s.eg_count >> 16) + s.tl_latch;
    if (Am) env += (s.am_mask * static_cast<uint32_t>(am[i])) >> 16;
    level8[i] = env < ENV_QUIET ? env * 8 : quiet8;
  };
  int i = 0;
  // Each case runs until the slice or its phase ends. A phase that ends stores that sample's
  // level, and the loop then continues with the next state from the following sample.
  while (i < len) {
    switch (s.eg_state) {
      case FM_EG_ATT:
        for (; i < len; i++) {
          const int32_t old = s.eg_count;
          int32_t now = old - s.eg_step_ar;
          // Counts the whole units the linear step crossed. From 256 units with a step of 1.5, now
          // is 254.5 and k is 2. x starts at 256.5, drops by 16 + 1 to 239.5, then by 14 + 1 to
          // 224.5.
          int32_t k = (old >> 16) - (now >> 16);
          if (k > 0) {
            // Exponential approach: each whole unit crossed takes a sixteenth more.
            int32_t x = (old & ~0xffff) | (now & 0xffff);
            for (; k > 0 && x >= 0x10000; k--) x -= ((x >> 4) & ~0xffff) + 0x10000;
            now = x;
          }
          s.eg_count = now;
          // Below one unit the attack is over; an overshoot is held at 0, the loudest level.
          if (now < 0x10000) {
            s.eg_count = std::max(now, 0);
            s.eg_state = FM_EG_DEC;
            put(i++);
            break;
          }
          put(i);
        }
        break;
      case FM_EG_DEC:
        for (; i < len; i++) {
          s.eg_count += s.eg_step_d1r;
          if (static_cast<uint32_t>(s.eg_count) >= s.sl) {
            // An overshoot is pulled back, so sustain starts exactly at its level.
            s.eg_count = static_cast<int32_t>(s.sl);
            s.eg_state = FM_EG_SUS;
            put(i++);
            break;
          }
          put(i);
        }
        break;
      case FM_EG_SUS:
      case FM_EG_REL: {
        const int32_t step = s.eg_state == FM_EG_SUS ? s.eg_step_d2r : s.eg_step_rr;
        for (; i < len; i++) {
          s.eg_count += step;
          if (s.eg_count > FM_EG_SILENT) {
            s.eg_count = FM_EG_SILENT;
            s.eg_state = FM_EG_OFF;
            put(i++);
            break;
          }
          put(i);
        }
        break;
      }
      // Reached mostly when a slot went off partway through the run; the rest of the levels are
      // then constant, apart from AM.
      default:
        if (!Am) {
          const uint32_t env = static_cast<uint32_t>(s.eg_count >> 16) + s.tl_latch;
          std::fill(level8 + i, level8 + len, env < ENV_QUIET ? env * 8 : quiet8);
          i = len;
        } else {
          for (; i < len; i++) put(i);
        }
        break;
    }
  }
  return true;
}

// One operator: phase p, modulation m, level x 8.
inline int32_t op_out(uint32_t p, int32_t m, uint32_t level8) {
  // Drops the phase's fraction before adding the modulation, then takes ten bits as the sine
  // index. Adding the level to a log-sine value multiplies amplitudes, and op_table turns the sum
  // back into a linear output.
  return op_table[static_cast<uint32_t>(sin_table[(((p & 0xffff0000u) + static_cast<uint32_t>(m)) >> 16) & 1023]) + level8];
}

// A phase step with the LFO's vibrato v.
inline uint32_t vibrato_step(uint32_t step, int32_t v) {
  // The product is taken in 64 bits. With v = 51, a step of 531456 grows by 26469 to 557925.
  return v == 0 ? step : step + static_cast<uint32_t>(static_cast<int64_t>(v) * step / 1024);
}

// One channel over a run, algorithm Alg, with vibrato when Pm; its output,
// halved and masked by its pan, is added to left and right.
template <int Alg, bool Pm>
void channel_run(FmChannel& ch, const uint32_t (&level8)[4][RUN], const int32_t* vib, int len, uint32_t lmask,
                 uint32_t rmask, int32_t* left, int32_t* right) {
  // Entries: 0 operator 1, 2 operator 2, 1 operator 3, 3 operator 4.
  uint32_t p1 = ch.slot[0].phase, p3 = ch.slot[1].phase, p2 = ch.slot[2].phase, p4 = ch.slot[3].phase;
  const uint32_t d1 = ch.slot[0].phase_step, d3 = ch.slot[1].phase_step, d2 = ch.slot[2].phase_step,
                 d4 = ch.slot[3].phase_step;
  const uint32_t* e1 = level8[0];
  const uint32_t* e3 = level8[1];
  const uint32_t* e2 = level8[2];
  const uint32_t* e4 = level8[3];
  const int fb = ch.fb_shift;
  int32_t a = ch.op1_out[0], b = ch.op1_out[1];
  // The vibrato moves in steps many samples apart: the phase steps follow it.
  int32_t v_now = 0;
  uint32_t i1 = d1, i2 = d2, i3 = d3, i4 = d4;
  for (int i = 0; i < len; i++) {
    // Feedback is the sum of the last two outputs, shifted by the channel's setting.
    const int32_t o1 = op_out(p1, (a + b) << fb, e1[i]);
    int32_t out;
    if (Alg == 0) {
      // An output times 0x8000 is half a sine entry per unit. Even two outputs of 8168 added first
      // give 16336 x 32768, which fits in 32 bits.
      out = op_out(p4, op_out(p3, op_out(p2, b * 0x8000, e2[i]) * 0x8000, e3[i]) * 0x8000, e4[i]);
    } else if (Alg == 1) {
      out = op_out(p4, op_out(p3, (b + op_out(p2, 0, e2[i])) * 0x8000, e3[i]) * 0x8000, e4[i]);
    } else if (Alg == 2) {
      out = op_out(p4, (b + op_out(p3, op_out(p2, 0, e2[i]) * 0x8000, e3[i])) * 0x8000, e4[i]);
    } else if (Alg == 3) {
      out = op_out(p4, (op_out(p2, b * 0x8000, e2[i]) + op_out(p3, 0, e3[i])) * 0x8000, e4[i]);
    } else if (Alg == 4) {
      out = op_out(p2, b * 0x8000, e2[i]) + op_out(p4, op_out(p3, 0, e3[i]) * 0x8000, e4[i]);
    } else if (Alg == 5) {
      out = op_out(p2, b * 0x8000, e2[i]) + op_out(p3, b * 0x8000, e3[i]) + op_out(p4, b * 0x8000, e4[i]);
    } else if (Alg == 6) {
      out = op_out(p2, b * 0x8000, e2[i]) + op_out(p3, 0, e3[i]) + op_out(p4, 0, e4[i]);
    } else {
      out = b + op_out(p2, 0, e2[i]) + op_out(p3, 0, e3[i]) + op_out(p4, 0, e4[i]);
    }
    a = b;
    b = o1;
    const uint32_t o = static_cast<uint32_t>(out >> 1);
    left[i] += static_cast<int32_t>(o & lmask);
    right[i] += static_cast<int32_t>(o & rmask);
    if (Pm) {
      if (vib[i] != v_now) {
        v_now = vib[i];
        i1 = vibrato_step(d1, v_now);
        i2 = vibrato_step(d2, v_now);
        i3 = vibrato_step(d3, v_now);
        i4 = vibrato_step(d4, v_now);
      }
      p1 += i1;
      p2 += i2;
      p3 += i3;
      p4 += i4;
    } else {
      p1 += d1;
      p2 += d2;
      p3 += d3;
      p4 += d4;
    }
  }
  ch.op1_out[0] = a;
  ch.op1_out[1] = b;
  ch.slot[0].phase = p1;
  ch.slot[1].phase = p3;
  ch.slot[2].phase = p2;
  ch.slot[3].phase = p4;
}

using ChannelRun = void (*)(FmChannel&, const uint32_t (&)[4][RUN], const int32_t*, int, uint32_t, uint32_t, int32_t*,
                            int32_t*);

// Builds the table of renderers, indexed by algorithm x 2 plus 1 for vibrato: entry 7 is algorithm
// 3 with vibrato.
template <size_t... A>
constexpr std::array<ChannelRun, 16> channel_runs(std::index_sequence<A...>) {
  return {channel_run<A / 2, A % 2 != 0>...};
}
constexpr std::array<ChannelRun, 16> channel_run_of = channel_runs(std::make_index_sequence<16>{});

// Channel c over a run: envelopes, then operators; a channel whose
// operators are all silent through the run, with no output of operator 1
// still on its way, only moves its phases.
void render_channel(YM2610Chip& chip, int c, const LfoRun& lfo, bool lfo_on, int len, int32_t* left, int32_t* right) {
  FmChannel& ch = chip.channel[c];
  uint32_t level8[4][RUN];
  bool sounding = false, silent[4];
  for (int e : {0, 2, 1, 3}) {
    FmSlot& s = ch.slot[e];
    const bool am = s.am_mask != 0 && (lfo_on || u.lfo_am != 0);
    silent[e] = !(am ? slot_levels<true>(s, lfo.am, len, level8[e]) : slot_levels<false>(s, lfo.am, len, level8[e]));
    sounding |= !silent[e];
  }
  int32_t vib[RUN];
  bool pm = false;
  if (ch.pms != 0 && (lfo_on || u.lfo_pm != 0)) {
    int32_t any = 0;
    for (int i = 0; i < len; i++) {
      // Division truncates toward zero, so a shallow depth can leave the whole run without
      // vibrato; the cheaper renderer is then chosen.
      vib[i] = (lfo.pm[i] * ch.pms) / 65536;
      any |= vib[i];
    }
    pm = any != 0;
  }
  // Operator 1's two stored outputs must be 0 as well, since channel_run would still feed them to
  // the output or to the other operators.
  if (!sounding && ch.op1_out[0] == 0 && ch.op1_out[1] == 0) {
    for (FmSlot& s : ch.slot) {
      if (!pm) {
        s.phase += s.phase_step * static_cast<uint32_t>(len);
      } else {
        int32_t v_now = 0;
        uint32_t inc = s.phase_step;
        for (int i = 0; i < len; i++) {
          if (vib[i] != v_now) {
            v_now = vib[i];
            inc = vibrato_step(s.phase_step, v_now);
          }
          s.phase += inc;
        }
      }
    }
    return;
  }
  // slot_levels wrote nothing for silent slots, yet the channel renders because of another slot or
  // a stored output, so their levels are filled in here.
  for (int e = 0; e < 4; e++)
    if (silent[e]) std::fill(level8[e], level8[e] + len, uint32_t{ENV_QUIET * 8});
  channel_run_of[ch.algo * 2 + (pm ? 1 : 0)](ch, level8, vib, len, chip.pan[2 * c], chip.pan[2 * c + 1], left, right);
}

int16_t clip16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// Renders length samples for the listed channels. A missing chip yields silence instead, so the
// buffers never keep old data.
template <int Count>
void update(const int (&computed)[Count], int n, int16_t** buffers, int length) {
  YM2610Chip* p = chip_at(n);
  if (p == nullptr) {
    for (int i = 0; i < 2; i++)
      if (buffers != nullptr && buffers[i] != nullptr) std::fill(buffers[i], buffers[i] + std::max(length, 0), 0);
    return;
  }
  YM2610Chip& chip = *p;
  if (u.cached != &chip) {
    u.cached = &chip;
    if (chip.lfo_step == 0) u.lfo_am = u.lfo_pm = 0;
  }
  // The four-channel form never renders channels 0 and 3, so a key held there is reported in the
  // log.
  if (Count == 4) {
    for (int c : {0, 3})
      if (chip.channel[c].slot[3].key)
        errorlog_printf("YM2610-%d.CH%d is playing,Check whether the type of the chip is YM2610B\n", n, c);
  }
  // Once per call is enough, because FM register writes bring the stream up to now before they
  // change anything.
  for (int c : computed) refresh_channel(chip, chip.channel[c], c);
  const uint32_t lfo_step = chip.lfo_step;
  const bool lfo_on = lfo_step != 0;
  int16_t* out_left = buffers[0];
  int16_t* out_right = buffers[1];
  LfoRun lfo;
  for (int done = 0; done < length;) {
    const int len = std::min(RUN, length - done);
    if (lfo_on) {
      uint32_t lfo_count = chip.lfo_count;
      for (int i = 0; i < len; i++) {
        lfo_count += lfo_step;
        // The counter wraps at 32 bits and its top nine bits index the 512 entries. AM runs from 0
        // to 0x10000, PM is the same wave centred on 0.
        lfo.am[i] = lfo_wave[lfo_count >> 23];
        lfo.pm[i] = lfo.am[i] - 0x8000;
      }
      chip.lfo_count = lfo_count;
      // The last values are kept, for a run that starts with the LFO stopped.
      u.lfo_am = lfo.am[len - 1];
      u.lfo_pm = lfo.pm[len - 1];
    } else {
      std::fill(lfo.am, lfo.am + len, u.lfo_am);
      std::fill(lfo.pm, lfo.pm + len, u.lfo_pm);
    }
    int32_t left[RUN] = {}, right[RUN] = {};
    for (int c : computed) render_channel(chip, c, lfo, lfo_on, len, left, right);
    // Delta-T: one accumulator of four takes its output (0 off, 1 right, 2 left, 3 both).
    if (chip.deltat.portstate != 0) {
      int32_t d[RUN];
      deltat_calc_run(chip.deltat, d, len);
      // The pointer's distance from the start of the output array, 0 to 3, is read as bits: 2 for
      // left, 1 for right.
      const auto pan = chip.deltat.pan != nullptr ? chip.deltat.pan - chip.deltat.output_pointer : 0;
      for (int i = 0; i < len; i++) {
        const int32_t v = d[i] >> 9;
        if (pan & 2) left[i] += v;
        if (pan & 1) right[i] += v;
      }
    }
    // Adds to the sums already in left and right, so clipping to 16 bits comes after it.
    adpcma_calc_run(chip, left, right, len);
    for (int i = 0; i < len; i++) {
      out_left[done + i] = clip16(left[i]);
      out_right[done + i] = clip16(right[i]);
    }
    done += len;
  }
}
constexpr int ym2610_channels[4] = {1, 2, 4, 5};
constexpr int ym2610b_channels[6] = {0, 1, 2, 3, 4, 5};

}  // namespace

void ym2610_update_one(int n, int16_t** buffers, int length) { update(ym2610_channels, n, buffers, length); }
void ym2610b_update_one(int n, int16_t** buffers, int length) { update(ym2610b_channels, n, buffers, length); }
