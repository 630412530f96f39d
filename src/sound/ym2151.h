// The YM2151 FM core: 8 channels of 4 operators, LFO, noise and two timers,
// rendered at the rate the core was started with.  All chips live in one
// array; every call takes the chip number.
#pragma once

#include <array>
#include <cstdint>

struct TimerRecord;

constexpr int YM2151_MAX_CHIPS = 2;

// Envelope phases.
enum YmEnvelopeState : uint32_t { EG_OFF = 0, EG_REL = 1, EG_SUS = 2, EG_DEC = 3, EG_ATT = 4 };

// Where an operator's output goes while rendering.
enum YmTarget : uint32_t { TO_C1 = 0, TO_M2 = 1, TO_C2 = 2, TO_OUT = 3, TO_C1_M2_C2 = 4 };

// The LFO's noise wave draws from this additive generator (x[n] = x[n-3] +
// x[n-31], 31 words, output bits 1-31), seeded through 16807 multiplication
// and 310 discarded draws: seed 1 gives the sequence of the C library's
// rand() on this platform.  Each chip has its own, kept in its state.
struct YmRandom {
  uint32_t r[31];
  int32_t front, rear;  // front = rear + 3, both mod 31
};
void ym_random_seed(YmRandom& g, uint32_t seed);
uint32_t ym_random_next(YmRandom& g);  // 0 .. 2^31 - 1

// One operator (slot s: channel s % 8, operator s / 8: M1, M2, C1, C2).
struct YmOperator {
  uint32_t phase;  // bits 16-25 index the sine
  uint32_t freq;   // phase step without LFO
  int32_t dt1;
  uint32_t mul;    // 2 x MUL, 1 for MUL 0
  uint32_t dt1_i;  // DT1 x 32
  uint32_t dt2;    // offset in pitch_table
  uint32_t output_target;  // YmTarget; rebuilt from the algorithm
  uint32_t fb_sh;
  int32_t fb_c, fb_p;
  uint32_t kc, kc_i;
  uint32_t pms, ams;
  uint32_t AMmask;
  uint32_t state;
  uint32_t dltaAR;
  uint32_t tl;      // TL x 8
  int32_t volume;   // 16.16 attenuation, 0x3ffffff silent
  uint32_t dltaD1, d1l, dltaD2, dltaRR;
  uint32_t key;
  uint32_t ks;
  uint32_t ar, d1r, d2r, rr;
  uint32_t rsrvd0, rsrvd1, rsvrd2;
};

struct YmChip {
  YmOperator oper[32];
  uint32_t pan[16];  // per channel: left mask, right mask
  uint32_t lfo_phas, lfo_tmr, lfo_tmra, lfo_ovr, lfo_ctr, lfo_ctra;
  uint8_t lfo_wsel, amd;
  int8_t pmd;
  uint32_t lfa;
  int32_t lfp;
  uint8_t test, ct;
  uint32_t noise, noiseRNG, noise_p, noise_f;
  uint32_t csm_req, irq_ena, status;
  uint32_t connect[8];
  TimerRecord* tim_a;
  TimerRecord* tim_b;
  double tim_a_saved[3], tim_b_saved[3];  // the timers as a state keeps them (timer_save_times)
  YmRandom lfo_random;
  double tim_a_tab[1024];
  double tim_b_tab[256];
  uint32_t TimAind, TimBind, TimAold, TimBold;
  uint32_t pitch_table[11 * 768];
  int32_t detune_steps[8 * 32];
  uint32_t rate_steps[128];
  uint32_t noise_steps[32];
  void (*irq_handler)(int state);
  void (*port_write)(int offset, int data);
  int clock;
  int rate;
};

// The chip's own increments of one octave, 12 notes x 64 key fractions.
extern const std::array<uint16_t, 768> phase_step_table;

// -1 when already started, 1 when the chips cannot be allocated, else 0.
// A rate of 0 means 44100.
int ym2151_core_init(int num, int clock, int rate);
void ym2151_core_shutdown();
void ym2151_core_reset(int chip);
void ym2151_core_write(int chip, int reg, int value);
int ym2151_core_status(int chip);
void ym2151_core_set_irq(int chip, void (*handler)(int state));
void ym2151_core_set_port_write(int chip, void (*handler)(int offset, int data));
// Stream callback: buffers[0] left, buffers[1] right.
void ym2151_core_render(int chip, int16_t** buffers, int count);

// The chip's state (tests); null when not started or out of range.
YmChip* ym2151_core_chip(int chip);
// Shared tables (tests).
const int32_t* ym2151_exp_table();     // 6656 entries
const int32_t* ym2151_logsin_table();  // 1024 entries
