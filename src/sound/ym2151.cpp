/*
 * Emulates the YM2151 FM chip: register writes become ready-made phase steps and envelope rates,
 * and rendering turns those into 16-bit stereo samples. Writes go through ym2151_core_write to one
 * of three decoders, which recompute only what the written register affects. Rendering works in
 * runs of up to 256 samples: LFO and noise first, then each channel whole, then clipping. Timers
 * run beside this, raising status flags, the interrupt callback and CSM key-on requests. All
 * functions share the chips array, so ym2151_core_init must come first, and calls with a bad chip
 * number do nothing.
 */
#include "sound/ym2151.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "osdepend.h"
#include "sound/fm_tables.h"
#include "state.h"
#include "timer.h"

// The notes of one octave start at the chip's own values; between them the
// steps follow 1299 x 2^(i / 768), which the chip's table approaches from
// below.  The last three entries are the chip's.
const std::array<uint16_t, 768> phase_step_table = [] {
  // There are 64 steps to a semitone and 12 semitones to the octave, so note n sits at index 64 *
  // n. Index 64, for example, is 1299 x 2^(1/12) = 1376.2, stored as 1376.
  std::array<uint16_t, 768> t{};
  for (int i = 0; i < 768; i++) t[i] = static_cast<uint16_t>(1299.0 * std::pow(2.0, i / 768.0));
  static const uint16_t notes[12] = {1299, 1376, 1458, 1545, 1637, 1734, 1837, 1946, 2062, 2185, 2315, 2452};
  for (int n = 0; n < 12; n++) t[64 * n] = notes[n];
  t[1] = 1300, t[2] = 1301, t[3] = 1302;
  t[765] = 2589, t[766] = 2590, t[767] = 2593;
  return t;
}();

namespace {

// Volume is attenuation with 16 fraction bits: 0 is loudest, and this value is 1023 with its
// fraction full.
constexpr int32_t VOLUME_SILENT = 0x3ffffff;
// One more than VOLUME_SILENT, so a single subtraction takes even a silent operator below zero and
// envelope_step ends the attack in one sample.
constexpr uint32_t INSTANT_ATTACK = 0x4000000;
// From this attenuation on op_output returns 0 without a table lookup, and quiet_channel uses the
// same mark to skip whole channels.
constexpr int ENV_QUIET = 832;

// Offsets into the pitch table in 1/64 semitones: 384 is 6 semitones, 500 about 7.8 and 608 is
// 9.5.
const uint32_t dt2_offsets[4] = {0, 384, 500, 608};

// Operator targets of M1, C1 and M2 per algorithm (C2 always feeds the output).
constexpr YmTarget connections[8][3] = {
    {TO_C1, TO_M2, TO_C2}, {TO_M2, TO_M2, TO_C2}, {TO_C2, TO_M2, TO_C2}, {TO_C1, TO_C2, TO_C2},
    {TO_C1, TO_OUT, TO_C2}, {TO_C1_M2_C2, TO_OUT, TO_OUT}, {TO_C1, TO_OUT, TO_OUT}, {TO_OUT, TO_OUT, TO_OUT},
};

// Sustain levels in the format of volume, so they compare directly with it. They rise by 32 per
// entry up to 448, but the last one jumps to 992.
uint32_t d1l_levels[16];

// Null outside init and shutdown; chip_of relies on this together with chip_count.
YmChip* chips = nullptr;
int chip_count = 0;

void build_global_tables() {
  fm_build_tables();
  for (int i = 0; i < 15; i++) d1l_levels[i] = static_cast<uint32_t>(32 * i * 65536);
  d1l_levels[15] = 992u * 65536u;
}

// Builds everything that depends on the clock and the output rate. k is the number of chip samples
// (64 clocks each) per output sample, so one chip sounds the same at any output rate.
void build_chip_tables(YmChip& c) {
  const double k = (c.clock / 64.0) / c.rate;
  uint32_t* pitch = c.pitch_table;
  for (int i = 0; i < 768; i++) {
    // Clearing the low 6 bits leaves 10 fraction bits in the step. Lower octaves are shifted and
    // then cleared again, so they lose precision: with k = 1 the first entry is 83136, the octave
    // below 41536 rather than 41568.
    const uint32_t b3 = static_cast<uint32_t>(static_cast<int>(phase_step_table[i] * k * 64)) & ~63u;
    pitch[3 * 768 + i] = b3;
    pitch[1 * 768 + i] = (b3 >> 2) & ~63u;
    pitch[2 * 768 + i] = (b3 >> 1) & ~63u;
    for (int b = 4; b <= 8; b++) pitch[b * 768 + i] = b3 << (b - 3);
  }
  // The outer octaves are padding: an index pushed out by vibrato or DT2 reads the lowest or
  // highest pitch instead of leaving the table. The highest key index 6975 plus 608 for DT2 and
  // 508 for vibrato is 8091, below the 8448 entries.
  for (int i = 0; i < 768; i++) pitch[i] = pitch[768];
  for (int i = 9 * 768; i < 11 * 768; i++) pitch[i] = pitch[9 * 768 - 1];

  for (int d = 0; d < 4; d++)
    for (int j = 0; j < 32; j++) {
      // Rows 4 to 7 mirror rows 0 to 3 with the sign turned. The row comes from dt1_i, which is
      // already multiplied by 32: a register value of 0x50 gives 160, row 5, the negative of row
      // 1.
      const int32_t v = static_cast<int32_t>(fm_detune_table[d][j] * k * 64);
      c.detune_steps[d * 32 + j] = v;
      c.detune_steps[(d + 4) * 32 + j] = -v;
    }

  // A rate of 0 plus the largest key rate, 31, still falls within these zeros, so the envelope
  // stands still whatever the note.
  for (int i = 0; i < 34; i++) c.rate_steps[i] = 0;
  for (int r = 2; r < 64; r++) {
    double v = static_cast<double>(c.clock) / c.rate;
    // Four rates make a doubling, with steps of a quarter between them; the top four rates all use
    // the plain power of two.
    if (r < 60) v *= 1.0 + (r & 3) / 4.0;
    c.rate_steps[32 + r] = static_cast<uint32_t>(static_cast<int64_t>(std::pow(2.0, r >> 2) * v / 786432 * 65536));
  }
  // Rate 94 plus key rate 31 reaches index 125, so the entries past the fastest rate repeat it and
  // no lookup needs a bound check.
  for (int i = 96; i < 128; i++) c.rate_steps[i] = c.rate_steps[95];

  // Timer A counts 1024 - i periods of 64 clocks, timer B 256 - i periods of 1024 clocks.
  for (int i = 0; i < 1024; i++) c.tim_a_tab[i] = (1024.0 - i) * 64 / c.clock;
  for (int i = 0; i < 256; i++) c.tim_b_tab[i] = (256.0 - i) * 1024 / c.clock;

  for (int i = 0; i < 32; i++) {
    // Setting 31 runs at the speed of 30. With k = 1 that gives 1024 << 6 = 65536, one shift of
    // the noise register per sample; setting 0 gives 4096, one shift in 16 samples.
    const int x = i == 31 ? 30 : i;
    const int base = static_cast<int>(65536.0 / ((32 - x) * 32));
    c.noise_steps[i] = static_cast<uint32_t>(static_cast<int64_t>((base << 6) * k));
  }
  // The LFO timer counts in 1/1024 of a chip sample, the unit of lfo_ovr.
  c.lfo_tmra = static_cast<uint32_t>(static_cast<int>(k * 1024));
}

// Gives null for a number out of range and before init or after shutdown; the callers test for
// that.
YmChip* chip_of(int n) { return chips != nullptr && n >= 0 && n < chip_count ? &chips[n] : nullptr; }

// DT2 moves the table index and so scales with pitch, while DT1 adds a fixed step. mul is stored
// doubled so that the setting 0 can mean one half, and the final shift takes the doubling out.
void recompute_freq(const YmChip& c, YmOperator& op) {
  op.freq = static_cast<uint32_t>((static_cast<int64_t>(op.dt1) + c.pitch_table[op.kc_i + op.dt2]) * op.mul) >> 1;
}

// Higher notes get faster envelopes. With kc at most 127 and ks from 2 to 5 the result is at most
// 31, which the size of rate_steps counts on.
uint32_t key_rate(const YmOperator& op) { return op.kc >> op.ks; }
void recompute_ar(const YmChip& c, YmOperator& op) {
  const uint32_t i = op.ar + key_rate(op);
  // Index 94 and up attacks at once: an attack setting of 31 becomes 2 * 31 + 32 = 94 and so is
  // instant on every note.
  op.dltaAR = i < 94 ? c.rate_steps[i] : INSTANT_ATTACK;
}
void recompute_d1(const YmChip& c, YmOperator& op) { op.dltaD1 = c.rate_steps[key_rate(op) + op.d1r]; }
void recompute_d2(const YmChip& c, YmOperator& op) { op.dltaD2 = c.rate_steps[key_rate(op) + op.d2r]; }
void recompute_rr(const YmChip& c, YmOperator& op) { op.dltaRR = c.rate_steps[key_rate(op) + op.rr]; }

// Settings 1 to 31 become 34 to 94, past the zeroed part of rate_steps; 0 stays in it and means no
// movement.
uint32_t rate_from(int v) { return v != 0 ? 2 * static_cast<uint32_t>(v) + 32 : 0; }

// Operators are stored in blocks of eight in the order M1, M2, C1, C2, whereas the table lists M1,
// C1, M2; hence offset 16 before 8.
void set_connection(YmChip& c, int ch, int algorithm) {
  c.oper[ch].output_target = connections[algorithm][0];       // M1
  c.oper[ch + 16].output_target = connections[algorithm][1];  // C1
  c.oper[ch + 8].output_target = connections[algorithm][2];   // M2
  c.oper[ch + 24].output_target = TO_OUT;                     // C2
}

void call_irq(const YmChip& c, int state) {
  if (c.irq_handler != nullptr) c.irq_handler(state);
}

void start_timer(YmChip& c, int chip, bool b);

template <bool TimerB>
void timer_expired(int chip) {
  YmChip* c = chip_of(chip);
  if (c == nullptr) return;
  TimerRecord*& t = TimerB ? c->tim_b : c->tim_a;
  if (TimerB) {
    // The period is read afresh here, so a timer value written while the timer runs takes effect
    // at the next expiry. The restart also keeps the one-shot timer going.
    timer_restart(t, c->tim_b_tab[c->TimBind]);
    c->TimBold = c->TimBind;
  } else {
    timer_restart(t, c->tim_a_tab[c->TimAind]);
    c->TimAold = c->TimAind;
  }
  const uint32_t enable = TimerB ? 0x08 : 0x04, flag = TimerB ? 2 : 1;
  if (c->irq_ena & enable) {
    const uint32_t old = c->status;
    c->status |= flag;
    // The handler hears only the change from no flag to some flag; a second timer expiring before
    // the first flag is cleared makes no further call.
    if (old == 0) call_irq(*c, 1);
  }
  // With bit 7 set, timer A asks for a CSM key-on. The request counts 2, 1, 0 over the next two
  // rendered samples: key on, then release.
  if (!TimerB && (c->irq_ena & 0x80)) c->csm_req = 2;
}

// The timer's pointer must be null on entry, since it is overwritten without freeing what it held.
void start_timer(YmChip& c, int chip, bool b) {
  if (b) {
    c.tim_b = timer_add_oneshot(c.tim_b_tab[c.TimBind], chip, timer_expired<true>);
    c.TimBold = c.TimBind;
  } else {
    c.tim_a = timer_add_oneshot(c.tim_a_tab[c.TimAind], chip, timer_expired<false>);
    c.TimAold = c.TimAind;
  }
}

// Takes the pointer by reference because null is how timers_follow_control sees that a timer is
// stopped.
void stop_timer(TimerRecord*& t) {
  if (t != nullptr) timer_free(t);
  t = nullptr;
}

void clear_flag(YmChip& c, uint32_t flag) {
  const uint32_t old = c.status;
  c.status &= ~flag;
  // The line drops only when the cleared flag was the sole one set. With status 3, clearing 2
  // leaves 1 and makes no call; clearing 1 after that does.
  if (old == flag) call_irq(c, 0);
}

// Timers B and A run while irq_ena bits 1 and 0 are set; a running one goes on.
void timers_follow_control(YmChip& c, int chip) {
  if (c.irq_ena & 0x02) {
    if (c.tim_b == nullptr) start_timer(c, chip, true);
  } else {
    stop_timer(c.tim_b);
  }
  if (c.irq_ena & 0x01) {
    if (c.tim_a == nullptr) start_timer(c, chip, false);
  } else {
    stop_timer(c.tim_a);
  }
}

void write_timer_control(YmChip& c, int chip, int v) {
  // Stored whole and first: timers_follow_control reads the run bits from it, and timer_expired
  // the flag enables and the CSM bit.
  c.irq_ena = static_cast<uint32_t>(v);
  if (v & 0x20) clear_flag(c, 2);
  if (v & 0x10) clear_flag(c, 1);
  timers_follow_control(c, chip);
}

void key_on_off(YmChip& c, int v) {
  const int ch = v & 7;
  // Bit 3 M1, bit 4 C1, bit 5 M2, bit 6 C2.
  const int slots[4] = {ch, ch + 16, ch + 8, ch + 24};
  for (int i = 0; i < 4; i++) {
    YmOperator& op = c.oper[slots[i]];
    if (v & (0x08 << i)) {
      // Key-on for a held key changes nothing; only a fresh one restarts the phase. The volume is
      // kept, so the attack starts from wherever the last note had faded to.
      if (!op.key) {
        op.key = 1;
        op.phase = 0;
        op.state = EG_ATT;
      }
    } else if (op.key) {
      op.key = 0;
      // The comparison relies on the order of the states: attack, decay and sustain lie above
      // release, and an operator already off stays off.
      if (op.state > EG_REL) op.state = EG_REL;
    }
  }
}

void write_low_register(YmChip& c, int chip, int r, int v) {
  switch (r) {
    case 0x01:
      c.test = static_cast<uint8_t>(v);
      if (v & 2) c.lfo_phas = 0;
      break;
    case 0x08: key_on_off(c, v); break;
    case 0x0f:
      c.noise = static_cast<uint32_t>(v);
      c.noise_f = c.noise_steps[v & 0x1f];
      break;
    // Timer A's ten bits come in two writes, the upper eight here and the lower two in the next
    // register; each keeps the other's part.
    case 0x10: c.TimAind = (c.TimAind & 3) | (static_cast<uint32_t>(v) << 2); break;
    case 0x11: c.TimAind = (c.TimAind & 0x3fc) | (v & 3); break;
    case 0x12: c.TimBind = static_cast<uint32_t>(v); break;
    case 0x14: write_timer_control(c, chip, v); break;
    case 0x18:
      c.lfo_tmr = 0;
      // Each step of the upper four bits doubles the LFO speed: the timer overflows after 2^(18 -
      // n) chip samples, from 262144 down to 8.
      c.lfo_ovr = 1024u << (18 - (v >> 4));
      // The lower bits fine-tune the phase step in sixteenths. With 8 the value is 24, and
      // lfo_step moves the phase by 1 and 2 in turn, 1.5 on average.
      c.lfo_ctra = static_cast<uint32_t>((v & 0x0f) | 0x10);
      break;
    case 0x19:
      if (v & 0x80)
        c.pmd = static_cast<int8_t>(v & 0x7f);
      else
        c.amd = static_cast<uint8_t>(v & 0x7f);
      break;
    case 0x1b:
      c.ct = static_cast<uint8_t>(v >> 6);
      c.lfo_wsel = static_cast<uint8_t>(v & 3);
      if (c.port_write != nullptr) c.port_write(0, c.ct);
      break;
    default: errorlog_printf("YM2151 Write %02x to undocumented register #%02x\n", v, r); break;
  }
}

void write_channel_register(YmChip& c, int r, int v) {
  const int ch = r & 7;
  YmOperator* ops[4] = {&c.oper[ch], &c.oper[ch + 8], &c.oper[ch + 16], &c.oper[ch + 24]};
  switch (r & 0x38) {
    case 0x20: {
      const int fb = (v >> 3) & 7;
      // The shift is 7 to 13 for feedback settings 1 to 7, each one doubling the modulation.
      c.oper[ch].fb_sh = fb != 0 ? static_cast<uint32_t>(fb + 6) : 0;
      // Stored as full masks so that the renderer can AND the channel's output with them instead
      // of branching.
      c.pan[2 * ch] = (v & 0x40) ? ~0u : 0;
      c.pan[2 * ch + 1] = (v & 0x80) ? ~0u : 0;
      c.connect[ch] = static_cast<uint32_t>(v & 7);
      set_connection(c, ch, v & 7);
      break;
    }
    case 0x28: {
      const uint32_t kc = static_cast<uint32_t>(v & 0x7f);
      // The four operators of a channel share key code and fraction, so checking the first is
      // enough.
      if (kc == ops[0]->kc) break;
      for (YmOperator* op : ops) {
        op->kc = kc;
        // Key codes skip every fourth value, 16 codes for 12 notes, and the subtraction closes the
        // gaps. For 0x4a it gives 74 - 18 = 56 semitones, so index 56 * 64 + 768 = 4352, plus the
        // fraction kept from before. The 768 skips the padding octave.
        op->kc_i = (kc - (kc >> 2)) * 64 + 768 + (op->kc_i & 63);
        op->dt1 = c.detune_steps[(kc >> 2) + op->dt1_i];
        recompute_freq(c, *op);
        // The envelope rates depend on the key code through key_rate, so a new note has to refresh
        // them too; the key fraction below changes the frequency alone.
        recompute_ar(c, *op);
        recompute_d1(c, *op);
        recompute_d2(c, *op);
        recompute_rr(c, *op);
      }
      break;
    }
    case 0x30: {
      const uint32_t kf = static_cast<uint32_t>(v >> 2);
      if (kf == (ops[0]->kc_i & 63)) break;
      for (YmOperator* op : ops) {
        op->kc_i = (op->kc_i & ~63u) | kf;
        recompute_freq(c, *op);
      }
      break;
    }
    case 0x38:
      // Both sensitivities are kept in M1 only, where the renderer reads them for the whole
      // channel.
      c.oper[ch].pms = static_cast<uint32_t>((v >> 4) & 7);
      c.oper[ch].ams = static_cast<uint32_t>(v & 3);
      break;
  }
}

void write_operator_register(YmChip& c, int r, int v) {
  YmOperator& op = c.oper[r & 0x1f];
  switch (r & 0xe0) {
    case 0x40: {
      const uint32_t dt1_i = static_cast<uint32_t>(v & 0x70) * 2;
      const uint32_t mul = (v & 0x0f) != 0 ? 2 * static_cast<uint32_t>(v & 0x0f) : 1;
      const bool changed = dt1_i != op.dt1_i || mul != op.mul;
      if (dt1_i != op.dt1_i) {
        op.dt1_i = dt1_i;
        op.dt1 = c.detune_steps[(op.kc >> 2) + op.dt1_i];
      }
      op.mul = mul;
      if (changed) recompute_freq(c, op);
      break;
    }
    // Shifted to the scale of volume's integer part, 0 to 1016, so the two can simply be added.
    case 0x60: op.tl = static_cast<uint32_t>(v & 0x7f) << 3; break;
    case 0x80: {
      const uint32_t ks = 5 - static_cast<uint32_t>(v >> 6);
      const uint32_t ar = rate_from(v & 0x1f);
      if (ks == op.ks && ar == op.ar) break;
      const bool ks_changed = ks != op.ks;
      op.ks = ks;
      op.ar = ar;
      recompute_ar(c, op);
      // Key scaling enters all four rates, the attack setting just its own.
      if (ks_changed) {
        recompute_d1(c, op);
        recompute_d2(c, op);
        recompute_rr(c, op);
      }
      break;
    }
    case 0xa0:
      op.AMmask = (v & 0x80) ? ~0u : 0;
      op.d1r = rate_from(v & 0x1f);
      recompute_d1(c, op);
      break;
    case 0xc0: {
      const uint32_t dt2 = dt2_offsets[v >> 6];
      if (dt2 != op.dt2) {
        op.dt2 = dt2;
        recompute_freq(c, op);
      }
      op.d2r = rate_from(v & 0x1f);
      recompute_d2(c, op);
      break;
    }
    case 0xe0:
      op.d1l = d1l_levels[v >> 4];
      // Release settings run from 34 to 94 and so never reach the zeroed rates: a release always
      // uses a moving entry.
      op.rr = 4 * static_cast<uint32_t>(v & 0x0f) + 34;
      recompute_rr(c, op);
      break;
  }
}

// ---- state saving

void register_state(int chip) {
  // The addresses registered below point into the chips array, so it must stay in place while they
  // are in use.
  YmChip& c = chips[chip];
  for (int s = 0; s < 32; s++) {
    char module[32];
    std::snprintf(module, sizeof module, "YM2151.op%02i", s);
    YmOperator& op = c.oper[s];
    struct Item {
      const char* name;
      uint32_t* u;
      int32_t* i;
    };
    const Item items[] = {
        {"phase", &op.phase, nullptr}, {"freq", &op.freq, nullptr},   {"dt1", nullptr, &op.dt1},
        {"mul", &op.mul, nullptr},     {"dt1_i", &op.dt1_i, nullptr}, {"dt2", &op.dt2, nullptr},
        {"fb_sh", &op.fb_sh, nullptr}, {"fb_c", nullptr, &op.fb_c},   {"fb_p", nullptr, &op.fb_p},
        {"kc", &op.kc, nullptr},       {"kc_i", &op.kc_i, nullptr},   {"pms", &op.pms, nullptr},
        {"ams", &op.ams, nullptr},     {"AMmask", &op.AMmask, nullptr}, {"state", &op.state, nullptr},
        {"dltaAR", &op.dltaAR, nullptr}, {"tl", &op.tl, nullptr},     {"volume", nullptr, &op.volume},
        {"dltaD1", &op.dltaD1, nullptr}, {"d1l", &op.d1l, nullptr},   {"dltaD2", &op.dltaD2, nullptr},
        {"dltaRR", &op.dltaRR, nullptr}, {"key", &op.key, nullptr},   {"ks", &op.ks, nullptr},
        {"ar", &op.ar, nullptr},       {"d1r", &op.d1r, nullptr},     {"d2r", &op.d2r, nullptr},
        {"rr", &op.rr, nullptr},       {"rsrvd0", &op.rsrvd0, nullptr}, {"rsrvd1", &op.rsrvd1, nullptr},
        {"rsvrd2", &op.rsvrd2, nullptr},
    };
    for (const Item& it : items) {
      if (it.u != nullptr)
        state_save_add_u32(module, chip, it.name, it.u, 1);
      else
        state_save_add_s32(module, chip, it.name, it.i, 1);
    }
  }
  const char* reg = "YM2151.registers";
  state_save_add_u32(reg, chip, "pan", c.pan, 16);
  state_save_add_u32(reg, chip, "lfo_phas", &c.lfo_phas, 1);
  state_save_add_u32(reg, chip, "lfo_tmr", &c.lfo_tmr, 1);
  state_save_add_u32(reg, chip, "lfo_tmra", &c.lfo_tmra, 1);
  state_save_add_u32(reg, chip, "lfo_ovr", &c.lfo_ovr, 1);
  state_save_add_u32(reg, chip, "lfo_ctr", &c.lfo_ctr, 1);
  state_save_add_u32(reg, chip, "lfo_ctra", &c.lfo_ctra, 1);
  state_save_add_u8(reg, chip, "lfo_wsel", &c.lfo_wsel, 1);
  state_save_add_u8(reg, chip, "amd", &c.amd, 1);
  state_save_add_s8(reg, chip, "pmd", &c.pmd, 1);
  state_save_add_u32(reg, chip, "lfa", &c.lfa, 1);
  state_save_add_s32(reg, chip, "lfp", &c.lfp, 1);
  state_save_add_u8(reg, chip, "test", &c.test, 1);
  state_save_add_u8(reg, chip, "ct", &c.ct, 1);
  state_save_add_u32(reg, chip, "noise", &c.noise, 1);
  state_save_add_u32(reg, chip, "noiseRNG", &c.noiseRNG, 1);
  state_save_add_u32(reg, chip, "noise_p", &c.noise_p, 1);
  state_save_add_u32(reg, chip, "noise_f", &c.noise_f, 1);
  state_save_add_u32(reg, chip, "csm_req", &c.csm_req, 1);
  state_save_add_u32(reg, chip, "irq_ena", &c.irq_ena, 1);
  state_save_add_u32(reg, chip, "status", &c.status, 1);
  state_save_add_u32(reg, chip, "TimAind", &c.TimAind, 1);
  state_save_add_u32(reg, chip, "TimBind", &c.TimBind, 1);
  state_save_add_u32(reg, chip, "TimAold", &c.TimAold, 1);
  state_save_add_u32(reg, chip, "TimBold", &c.TimBold, 1);
  state_save_add_u32(reg, chip, "connect", c.connect, 8);
  state_save_add_u32(reg, chip, "lfo_random", c.lfo_random.r, 31);
  state_save_add_s32(reg, chip, "lfo_random_front", &c.lfo_random.front, 1);
  // The timers themselves are pointers, so their times are saved through these arrays, which
  // before_state_save fills.
  state_save_add_double(reg, chip, "tim_a", c.tim_a_saved, TIMER_SAVED_VALUES);
  state_save_add_double(reg, chip, "tim_b", c.tim_b_saved, TIMER_SAVED_VALUES);
}

void before_state_save() {
  for (int n = 0; n < chip_count; n++) {
    YmChip& c = chips[n];
    timer_save_times(c.tim_a, c.tim_a_saved);
    timer_save_times(c.tim_b, c.tim_b_saved);
  }
}


const char* check_loaded_timers() {
  for (int n = 0; n < chip_count; n++)
    if (!timer_saved_valid(chips[n].tim_a_saved) || !timer_saved_valid(chips[n].tim_b_saved)) return "YM2151 timers";
  return nullptr;
}

// Loaded values that index tables are brought into range; connections are
// rebuilt and the timers follow irq_ena.
void after_state_load() {
  for (int n = 0; n < chip_count; n++) {
    YmChip& c = chips[n];
    for (YmOperator& op : c.oper) {
      op.kc &= 0x7f;
      // The largest index key code 127 with a full fraction can give: 127 - 31 = 96 semitones,
      // plus the padding octave and 63.
      op.kc_i = std::min<uint32_t>(op.kc_i, 96 * 64 + 768 + 63);
      op.dt1_i &= 0xe0;
      op.dt2 = std::min<uint32_t>(op.dt2, 608);
      // Keeps kc >> ks at 31 or less; together with the limit of 94 on the rates, every index
      // stays below 128.
      op.ks = std::clamp<uint32_t>(op.ks, 2, 5);
      op.ar = std::min<uint32_t>(op.ar, 94);
      op.d1r = std::min<uint32_t>(op.d1r, 94);
      op.d2r = std::min<uint32_t>(op.d2r, 94);
      op.rr = std::min<uint32_t>(op.rr, 94);
      op.pms &= 7;
      op.ams &= 3;
      if (op.state > EG_ATT) op.state = EG_OFF;
    }
    c.lfo_wsel &= 3;
    c.TimAind &= 0x3ff;
    c.TimBind &= 0xff;
    for (int ch = 0; ch < 8; ch++) {
      c.connect[ch] &= 7;
      set_connection(c, ch, static_cast<int>(c.connect[ch]));
    }
    // Has to come before the times are loaded, so that they go to timers started or stopped to
    // match the loaded irq_ena and replace the fresh periods.
    timers_follow_control(c, n);
    timer_load_times(c.tim_a, c.tim_a_saved);
    timer_load_times(c.tim_b, c.tim_b_saved);
    c.lfo_random.front = std::clamp(c.lfo_random.front, 0, 30);
    // The rear index is not saved because it always trails the front by 3, modulo 31: front 1
    // gives 29.
    c.lfo_random.rear = (c.lfo_random.front + 28) % 31;
  }
}

// ---- rendering

inline int32_t op_output(uint32_t phase, int32_t d, uint32_t env) {
  if (env >= ENV_QUIET) return 0;
  // The sine table holds logarithms, so adding the envelope attenuates. The phase fraction is
  // dropped before the modulation d is added, and the index wraps at 1024 entries.
  const uint32_t i = static_cast<uint32_t>(sin_table[(((phase & 0xffff0000u) + static_cast<uint32_t>(d)) >> 16) & 1023]) + 8 * env;
  return i < TL_TABLE_SIZE ? tl_table[i] : 0;
}

inline __attribute__((always_inline)) void envelope_step(YmOperator& op) {
  switch (op.state) {
    case EG_ATT: {
      const int32_t old = op.volume;
      op.volume = static_cast<int32_t>(static_cast<uint32_t>(old) - op.dltaAR);
      // Counts how many whole units the linear subtraction crossed. If the volume went negative
      // the unsigned shift makes the second term huge, steps is negative, and the attack ends
      // below.
      const int32_t steps = (old >> 16) - static_cast<int32_t>(static_cast<uint32_t>(op.volume) >> 16);
      if (steps > 0) {
        // The whole units are given back, leaving only the new fraction, and then taken again
        // along a curve: each step removes a sixteenth of the level plus one. From 1023 that goes
        // to 959, then 899, fast at first and slower towards full volume.
        op.volume = static_cast<int32_t>(static_cast<uint32_t>(op.volume) + static_cast<uint32_t>(steps) * 0x10000u);
        for (int s = 0; s < steps; s++) {
          op.volume -= (((op.volume >> 16) >> 4) + 1) * 0x10000;
          if (op.volume < 0x10000) break;
        }
      }
      if (op.volume < 0x10000) {
        if (op.volume < 0) op.volume = 0;
        op.state = EG_DEC;
      }
      break;
    }
    case EG_DEC:
      op.volume = static_cast<int32_t>(static_cast<uint32_t>(op.volume) + op.dltaD1);
      if (static_cast<uint32_t>(op.volume) >= op.d1l) {
        op.volume = static_cast<int32_t>(op.d1l);
        op.state = EG_SUS;
      }
      break;
    case EG_SUS:
    case EG_REL:
      op.volume = static_cast<int32_t>(static_cast<uint32_t>(op.volume) + (op.state == EG_SUS ? op.dltaD2 : op.dltaRR));
      if (op.volume > VOLUME_SILENT) {
        op.volume = VOLUME_SILENT;
        op.state = EG_OFF;
      }
      break;
    default: break;
  }
}

void lfo_step(YmChip& c) {
  if ((c.test & 2) == 0) {
    c.lfo_tmr += c.lfo_tmra;
    // The excess is kept in the timer, so the LFO's average speed stays exact when the period is
    // no whole number of samples.
    if (c.lfo_tmr >= c.lfo_ovr) {
      c.lfo_tmr -= c.lfo_ovr;
      c.lfo_phas = (c.lfo_phas + ((c.lfo_ctra + c.lfo_ctr) >> 4)) & 0xff;
      c.lfo_ctr = (c.lfo_ctra + c.lfo_ctr) & 0x0f;
    }
  } else {
    c.lfo_phas = 0;
  }
  const int p = static_cast<int>(c.lfo_phas);
  int a, q;
  switch (c.lfo_wsel) {
    case 0:
      // a drives tremolo and runs from 0 to 255; q drives vibrato and swings around zero. The
      // triangle starts q at 0, peaks near a quarter and is back at 0 for p = 128, then goes
      // negative.
      a = 255 - p;
      q = p < 128 ? p : p - 255;
      break;
    case 1:
      a = p < 128 ? 255 : 0;
      q = p < 128 ? 128 : -128;
      break;
    case 2:
      a = p < 128 ? 255 - 2 * p : 2 * p - 256;
      q = p < 64 ? 2 * p : p < 128 ? 255 - 2 * p : p < 192 ? 256 - 2 * p : 2 * p - 511;
      break;
    default:
      // The random wave draws a new value for every output sample, whatever the LFO speed.
      a = static_cast<int>(ym_random_next(c.lfo_random) & 0xff);
      q = a - 128;
      break;
  }
  c.lfa = static_cast<uint32_t>(c.amd * a / 128);
  c.lfp = c.pmd * q / 128;
}

void noise_step(YmChip& c) {
  c.noise_p += c.noise_f;
  // The integer part of the counter is the number of shifts due now, possibly none; the fraction
  // is carried over. The feedback is inverted, so the all-zero register that reset leaves gets
  // going by itself.
  uint32_t n = c.noise_p >> 16;
  c.noise_p &= 0xffff;
  while (n-- > 0) c.noiseRNG = (c.noiseRNG >> 1) | (((((c.noiseRNG >> 3) ^ c.noiseRNG) & 1) ^ 1) << 16);
}

// The channels of a sample depend on one another only through the LFO and
// the noise, which do not depend on them: a run of samples takes the LFO and
// noise values first, then each channel through the whole run with its
// algorithm fixed and its operators held locally.
constexpr int RUN = 256;

struct LfoRun {
  uint32_t am[RUN];     // lfa as the channels read it
  int32_t pm[RUN];      // lfp as the phase step reads it
  uint32_t noise[RUN];  // noiseRNG as channel 7 reads it
};

inline void route(YmTarget target, int32_t v, int32_t& in_c1, int32_t& in_m2, int32_t& in_c2, int32_t& out) {
  switch (target) {
    case TO_C1: in_c1 += v; break;
    case TO_M2: in_m2 += v; break;
    case TO_C2: in_c2 += v; break;
    case TO_OUT: out += v; break;
    // Assigns where the others add: only M1 of algorithm 5 has this target, and it is routed
    // first, while the inputs are still 0.
    case TO_C1_M2_C2: in_c1 = in_m2 = in_c2 = v; break;
  }
}

inline uint32_t vibrato_step(const uint32_t* pitch, int32_t k, const YmOperator& op) {
  return static_cast<uint32_t>((int64_t{op.dt1} + pitch[k + static_cast<int32_t>(op.dt2)]) * op.mul) >> 1;
}

// The vibrato offset of the key code for PMS pms and the LFO's PM value.
inline int32_t vibrato_offset(uint32_t pms, int32_t lfp) {
  if (pms == 0) return 0;
  // Depths 1 to 5 shift right by 5 to 1, depths 6 and 7 multiply by 2 and 4. The unit is 1/64
  // semitone: an lfp of 127 at depth 7 gives 508, almost 8 semitones.
  return pms < 6 ? lfp >> (6 - pms) : lfp * (1 << (pms - 5));
}

// The phase steps of a channel's M1, M2, C1 and C2 at vibrato offset m.
struct PhaseSteps {
  uint32_t m1, m2, c1, c2;
};
inline void vibrato_steps(const YmChip& c, int ch, int32_t m, PhaseSteps& step) {
  const YmOperator &m1 = c.oper[ch], &m2 = c.oper[ch + 8], &c1 = c.oper[ch + 16], &c2 = c.oper[ch + 24];
  if (m == 0) {
    step = {m1.freq, m2.freq, c1.freq, c2.freq};
  } else {
    // M1's index serves all four because they share the key; DT2 is added per operator. The lower
    // bound guards the table's start.
    const int32_t k = std::max(static_cast<int32_t>(m1.kc_i) + m, 0);
    const uint32_t* pitch = c.pitch_table;
    step = {vibrato_step(pitch, k, m1), vibrato_step(pitch, k, m2), vibrato_step(pitch, k, c1),
            vibrato_step(pitch, k, c2)};
  }
}

// CSM comes between the output and the phase step: a request keys the
// unkeyed operators from phase 0 (which the step then moves on), and the
// sample after releases them.  Acted on at the end of a run of one sample.
void csm_after_run(YmChip& c, int ch, const PhaseSteps& step, uint32_t csm) {
  const std::pair<YmOperator*, uint32_t> ops[4] = {
      {&c.oper[ch], step.m1}, {&c.oper[ch + 8], step.m2}, {&c.oper[ch + 16], step.c1}, {&c.oper[ch + 24], step.c2}};
  for (const auto& [o, phase_step] : ops) {
    YmOperator& op = *o;
    // Operators held by a normal key-on are left alone, in the request as in the release.
    if (op.key) continue;
    if (csm == 2) {
      op.phase = phase_step;
      op.state = EG_ATT;
    } else if (csm == 1 && op.state > EG_REL) {
      op.state = EG_REL;
    }
  }
}

// A channel whose operators are all off, attenuated past the quiet mark even
// with the most tremolo, gives 0 through the run (the noise of channel 7
// lasts a little longer); only its phases move.
bool quiet_channel(const YmChip& c, int ch) {
  for (int o = 0; o < 4; o++) {
    const YmOperator& op = c.oper[ch + 8 * o];
    // Tremolo only adds attenuation, so a level past the mark now stays past it while the operator
    // is off. A negative volume becomes a huge unsigned value, which the upper bound sends to the
    // full renderer.
    const uint32_t level = static_cast<uint32_t>(op.volume >> 16) + op.tl;
    if (!(op.state == EG_OFF || op.state > EG_ATT) || level < ENV_QUIET || level >= 0x80000000u) return false;
  }
  return true;
}

__attribute__((noinline)) void quiet_channel_run(YmChip& c, int ch, const LfoRun& lfo, int n, uint32_t csm) {
  const uint32_t pms = c.oper[ch].pms;
  int32_t step_m = 0;
  PhaseSteps step;
  vibrato_steps(c, ch, 0, step);
  uint32_t phase[4] = {c.oper[ch].phase, c.oper[ch + 8].phase, c.oper[ch + 16].phase, c.oper[ch + 24].phase};
  for (int i = 0; i < n; i++) {
    const int32_t m = vibrato_offset(pms, lfo.pm[i]);
    if (m != step_m) vibrato_steps(c, ch, step_m = m, step);
    phase[0] += step.m1, phase[1] += step.m2, phase[2] += step.c1, phase[3] += step.c2;
  }
  for (int o = 0; o < 4; o++) c.oper[ch + 8 * o].phase = phase[o];
  YmOperator& m1 = c.oper[ch];
  if (n > 0) {  // M1 gives 0 from the first sample on
    // Feedback uses the last two outputs of M1. After one silent sample the older of them is still
    // the last audible one; after two both are 0.
    m1.fb_p = n > 1 ? 0 : m1.fb_c;
    m1.fb_c = 0;
  }
  csm_after_run(c, ch, step, csm);
}

// One envelope phase through a run from sample i on: d per sample until
// `ended` says the phase is over, where the volume becomes `last` and the
// state `next`.
template <typename Ended>
inline void envelope_phase(YmOperator& op, int& i, int n, uint32_t* level, uint32_t d, Ended ended, uint32_t last,
                           uint32_t next) {
  uint32_t v = static_cast<uint32_t>(op.volume);
  while (i < n) {
    v += d;
    const bool over = ended(v);
    if (over) {
      v = last;
      op.state = next;
    }
    level[i++] = static_cast<uint32_t>(static_cast<int32_t>(v) >> 16) + op.tl;
    // Leaves with i already past the sample that ended the phase, so the next sample takes its
    // step in the new state and none gets two steps.
    if (over) break;
  }
  op.volume = static_cast<int32_t>(v);
}

// An operator's envelope through a run: its attenuation plus TL at each
// sample.  Decay, sustain, release and off each run on until the phase ends;
// the attack goes sample by sample.
inline __attribute__((always_inline)) void envelope_run(YmOperator& op, int n, uint32_t* level) {
  auto at = [&op](int32_t volume) { return static_cast<uint32_t>(volume >> 16) + op.tl; };
  const uint32_t silent = VOLUME_SILENT;
  for (int i = 0; i < n;) {
    switch (op.state) {
      case EG_ATT:
        envelope_step(op);
        level[i++] = at(op.volume);
        break;
      case EG_DEC:
        envelope_phase(op, i, n, level, op.dltaD1, [end = op.d1l](uint32_t v) { return v >= end; }, op.d1l, EG_SUS);
        break;
      case EG_SUS:
      case EG_REL:
        envelope_phase(op, i, n, level, op.state == EG_SUS ? op.dltaD2 : op.dltaRR,
                       [](uint32_t v) { return static_cast<int32_t>(v) > VOLUME_SILENT; }, silent, EG_OFF);
        break;
      default: {  // off: the level stays
        const uint32_t l = at(op.volume);
        while (i < n) level[i++] = l;
        break;
      }
    }
  }
}

// csm: the chip's CSM request, acted on at the end of a run of one sample.
template <int Alg, bool Noise>
void render_channel_run(YmChip& c, int ch, const LfoRun& lfo, int n, uint32_t csm, int32_t* left, int32_t* right) {
  // Noise channels skip this shortcut since noise is still audible beyond the quiet mark, up to
  // attenuation 0x3fe.
  if (!Noise && quiet_channel(c, ch)) return quiet_channel_run(c, ch, lfo, n, csm);
  constexpr YmTarget to_m1 = connections[Alg][0], to_c1 = connections[Alg][1], to_m2 = connections[Alg][2];
  YmOperator& m1 = c.oper[ch];
  YmOperator& m2 = c.oper[ch + 8];
  YmOperator& c1 = c.oper[ch + 16];
  YmOperator& c2 = c.oper[ch + 24];
  uint32_t level[4][RUN];
  // The envelopes can be worked out ahead because they depend on neither phase nor output. CSM
  // could change their state in mid-run, which is why such runs are one sample long.
  envelope_run(m1, n, level[0]);
  envelope_run(m2, n, level[1]);
  envelope_run(c1, n, level[2]);
  envelope_run(c2, n, level[3]);

  const uint32_t ams = m1.ams, pms = m1.pms, fb_sh = m1.fb_sh;
  const uint32_t am_m1 = m1.AMmask, am_m2 = m2.AMmask, am_c1 = c1.AMmask, am_c2 = c2.AMmask;
  const int32_t left_mask = static_cast<int32_t>(c.pan[2 * ch]), right_mask = static_cast<int32_t>(c.pan[2 * ch + 1]);
  uint32_t phase_m1 = m1.phase, phase_m2 = m2.phase, phase_c1 = c1.phase, phase_c2 = c2.phase;
  int32_t fb_c = m1.fb_c, fb_p = m1.fb_p;
  int32_t step_m = 0;
  PhaseSteps step;
  vibrato_steps(c, ch, 0, step);
  for (int i = 0; i < n; i++) {
    // Sensitivities 1 to 3 scale the LFO by 1, 2 and 4; the operators' AMmask then decides who
    // gets it.
    const uint32_t am = ams != 0 ? lfo.am[i] << (ams - 1) : 0;

    int32_t in_c1 = 0, in_m2 = 0, in_c2 = 0, out = 0;
    const int32_t old_c = fb_c, old_p = fb_p;
    fb_p = old_c;
    // M1 passes on its output of the sample before, while its new output, modulated by the sum of
    // the last two, waits for the next sample.
    route(to_m1, old_c, in_c1, in_m2, in_c2, out);
    fb_c = op_output(phase_m1, static_cast<int32_t>(static_cast<uint32_t>(old_c + old_p) << fb_sh),
                     (am & am_m1) + level[0][i]);
    // C1, M2, C2 is a required order: C1 may feed M2 and both may feed C2, so each input must be
    // complete before it is used. The factor 0x8000 makes an input of 2 shift the sine by one
    // entry.
    route(to_c1, op_output(phase_c1, in_c1 * 0x8000, (am & am_c1) + level[2][i]), in_c1, in_m2, in_c2, out);
    route(to_m2, op_output(phase_m2, in_m2 * 0x8000, (am & am_m2) + level[1][i]), in_c1, in_m2, in_c2, out);
    const uint32_t env_c2 = (am & am_c2) + level[3][i];
    if (Noise) {
      // Noise replaces C2's sine and follows its envelope linearly: attenuation 0 gives 2046,
      // 0x3fe gives 2. Bit 16 of the noise register sets the sign.
      int32_t v = env_c2 < 0x3ff ? static_cast<int32_t>((env_c2 ^ 0x3ff) * 2) : 0;
      if ((lfo.noise[i] & 0x10000) == 0) v = -v;
      out += v;
    } else {
      out += op_output(phase_c2, in_c2 * 0x8000, env_c2);
    }
    left[i] += out & left_mask;
    right[i] += out & right_mask;

    // The phase steps hold while the vibrato offset does: nothing that
    // they are made of changes within a run.
    const int32_t m = vibrato_offset(pms, lfo.pm[i]);
    // Steps are recomputed only when the offset changes; the phase moves after the output, so a
    // note's first sample uses phase 0.
    if (m != step_m) vibrato_steps(c, ch, step_m = m, step);
    phase_m1 += step.m1;
    phase_m2 += step.m2;
    phase_c1 += step.c1;
    phase_c2 += step.c2;
  }
  m1.phase = phase_m1, m2.phase = phase_m2, c1.phase = phase_c1, c2.phase = phase_c2;
  m1.fb_c = fb_c, m1.fb_p = fb_p;

  // Must follow the write-back of the phases, which would otherwise overwrite those CSM restarts.
  csm_after_run(c, ch, step, csm);
}

using ChannelRun = void (*)(YmChip&, int, const LfoRun&, int, uint32_t, int32_t*, int32_t*);

template <bool Noise, int... Alg>
constexpr std::array<ChannelRun, 8> channel_runs(std::integer_sequence<int, Alg...>) {
  // One renderer is compiled per algorithm, with and without noise, so the routing is settled at
  // compile time and the inner loop has no switch left.
  return {render_channel_run<Alg, Noise>...};
}
constexpr std::array<ChannelRun, 8> tone_runs = channel_runs<false>(std::make_integer_sequence<int, 8>{});
constexpr std::array<ChannelRun, 8> noise_runs = channel_runs<true>(std::make_integer_sequence<int, 8>{});

void render_run(YmChip& c, int n, int16_t* left_out, int16_t* right_out) {
  // Within a sample, tremolo and noise are read before the LFO and noise step and vibrato after
  // it, because the phase moves after the output. n must not exceed RUN.
  LfoRun lfo;
  for (int i = 0; i < n; i++) {
    lfo.am[i] = c.lfa;
    lfo.noise[i] = c.noiseRNG;
    lfo_step(c);
    noise_step(c);
    lfo.pm[i] = c.lfp;
  }
  int32_t left[RUN], right[RUN];
  std::fill_n(left, n, 0);
  std::fill_n(right, n, 0);
  // The operators' output targets are rebuilt from connect whenever it changes.
  for (int ch = 0; ch < 8; ch++) {
    const bool noise = ch == 7 && (c.noise & 0x80) != 0;
    (noise ? noise_runs : tone_runs)[c.connect[ch] & 7](c, ch, lfo, n, c.csm_req, left, right);
  }
  // Counted down only after all eight channels have seen the same request.
  if (c.csm_req == 1 || c.csm_req == 2) c.csm_req--;
  for (int i = 0; i < n; i++) {
    // The eight channels are summed in 32 bits and clipped once here, so loud passages saturate
    // instead of wrapping.
    left_out[i] = static_cast<int16_t>(std::clamp(left[i], -32768, 32767));
    right_out[i] = static_cast<int16_t>(std::clamp(right[i], -32768, 32767));
  }
}

}  // namespace

void ym_random_seed(YmRandom& g, uint32_t seed) {
  // Seed 0 is replaced because the multiplicative sequence below would stay at 0 for ever.
  int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
  g.r[0] = static_cast<uint32_t>(word);
  for (int i = 1; i < 31; i++) {
    // Computes 16807 * word modulo 2^31 - 1 without leaving 32 bits, by splitting word at 127773,
    // the quotient of modulus and factor; 2836 is the remainder.
    const int32_t hi = word / 127773, lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    g.r[i] = static_cast<uint32_t>(word);
  }
  g.front = 3;
  g.rear = 0;
  // The first 310 values, ten rounds of the 31 words, are thrown away to mix the seed through the
  // state.
  for (int i = 0; i < 310; i++) ym_random_next(g);
}

uint32_t ym_random_next(YmRandom& g) {
  // Each word becomes the sum of itself and the one three places behind, modulo 2^32; the lowest
  // bit is dropped from the result.
  const uint32_t v = g.r[g.front] += g.r[g.rear];
  g.front = g.front == 30 ? 0 : g.front + 1;
  g.rear = g.rear == 30 ? 0 : g.rear + 1;
  return v >> 1;
}

int ym2151_core_init(int num, int clock, int rate) {
  // Returns -1 when already running and leaves that state untouched; a bad count or failed
  // allocation returns 1.
  if (chips != nullptr) return -1;
  if (num < 1 || num > YM2151_MAX_CHIPS) return 1;
  chips = new (std::nothrow) YmChip[num]();
  if (chips == nullptr) return 1;
  chip_count = num;
  build_global_tables();
  for (int n = 0; n < num; n++) {
    YmChip& c = chips[n];
    register_state(n);
    c.clock = clock;
    c.rate = rate != 0 ? rate : 44100;
    c.irq_handler = nullptr;
    c.port_write = nullptr;
    // Has to precede the reset, whose register writes look up these tables. The handlers are null
    // by then, so the reset calls nobody.
    build_chip_tables(c);
    c.lfo_ctr = 0;
    ym_random_seed(c.lfo_random, 1);
    ym2151_core_reset(n);
  }
  state_save_presave_add(before_state_save);
  state_save_postload_add(after_state_load);
  state_save_check_add(check_loaded_timers);
  return 0;
}

void ym2151_core_shutdown() {
  for (int n = 0; n < chip_count; n++) {
    // Timers go before the array, since their callbacks look up the chip in it.
    stop_timer(chips[n].tim_a);
    stop_timer(chips[n].tim_b);
  }
  delete[] chips;
  chips = nullptr;
  chip_count = 0;
}

void ym2151_core_reset(int chip) {
  YmChip* c = chip_of(chip);
  if (c == nullptr) return;
  for (YmOperator& op : c->oper) {
    op = YmOperator{};
    op.volume = VOLUME_SILENT;
  }
  c->lfo_phas = 0;
  c->lfo_wsel = 0;
  c->pmd = 0;
  c->amd = 0;
  c->lfa = 0;
  c->lfp = 0;
  c->test = 0;
  c->irq_ena = 0;
  stop_timer(c->tim_a);
  stop_timer(c->tim_b);
  c->TimAind = c->TimBind = c->TimAold = c->TimBold = 0;
  c->noise = c->noiseRNG = c->noise_p = 0;
  c->noise_f = c->noise_steps[0];
  c->csm_req = 0;
  c->status = 0;
  ym2151_core_write(chip, 0x1b, 0);
  ym2151_core_write(chip, 0x18, 0);
  // Writing 0 to every channel and operator register lets the decoders set the derived values,
  // such as rates and connections, along with the raw ones. The handlers and the random
  // generator's state survive a reset.
  for (int r = 0x20; r < 0x100; r++) ym2151_core_write(chip, r, 0);
}

void ym2151_core_write(int chip, int reg, int value) {
  YmChip* c = chip_of(chip);
  if (c == nullptr) return;
  reg &= 0xff;
  value &= 0xff;
  if (reg < 0x20)
    write_low_register(*c, chip, reg, value);
  else if (reg < 0x40)
    write_channel_register(*c, reg, value);
  else
    write_operator_register(*c, reg, value);
}

int ym2151_core_status(int chip) {
  const YmChip* c = chip_of(chip);
  return c != nullptr ? static_cast<int>(c->status) : 0;
}

void ym2151_core_set_irq(int chip, void (*handler)(int state)) {
  if (YmChip* c = chip_of(chip)) c->irq_handler = handler;
}

void ym2151_core_set_port_write(int chip, void (*handler)(int offset, int data)) {
  if (YmChip* c = chip_of(chip)) c->port_write = handler;
}

void ym2151_core_render(int chip, int16_t** buffers, int count) {
  YmChip* c = chip_of(chip);
  if (c == nullptr) return;
  for (int done = 0; done < count;) {
    // A pending CSM request forces runs of one sample, two at most; then full runs resume. Without
    // one, 600 samples go as 256, 256 and 88.
    const bool csm = c->csm_req == 1 || c->csm_req == 2;  // acted on sample by sample
    const int n = csm ? 1 : std::min(count - done, RUN);
    render_run(*c, n, buffers[0] + done, buffers[1] + done);
    done += n;
  }
}

// The pointer leads into the chips array and is dead after shutdown.
YmChip* ym2151_core_chip(int chip) { return chip_of(chip); }
const int32_t* ym2151_exp_table() { return tl_table; }
const int32_t* ym2151_logsin_table() { return sin_table; }
