// The YM2610 / YM2610B core: four (six) FM channels of the OPN family, the
// SSG (an AY-8910 slot), six ADPCM-A channels and the Delta-T unit, with
// timers A and B and their status flags.  All chips live in one array; every
// entry point takes the chip number and ignores numbers past the count.
#pragma once

#include <cstdint>

#include "sound/adpcma.h"
#include "sound/deltat.h"

constexpr int YM2610_MAX_CHIPS = 2;
constexpr int FM_CHANNELS = 6;

// Envelope phases.
enum FmEnvelopeState : uint8_t { FM_EG_OFF = 0, FM_EG_REL = 1, FM_EG_SUS = 2, FM_EG_DEC = 3, FM_EG_ATT = 4 };

constexpr uint32_t FM_RECOMPUTE = 0xffffffff;  // phase_step of slot 0: to be recomputed
constexpr int32_t FM_EG_SILENT = 0x3ffffff;

// Timer handler: chip, timer (0 A, 1 B), count in timer steps (0 stop),
// seconds per step.
using Ym2610TimerHandler = void (*)(int n, int c, int count, double step_time);
using Ym2610IrqHandler = void (*)(int n, int state);

struct FmSlot {
  const int32_t* dt = nullptr;  // row of dt_table
  int32_t tl = 0;               // total level x 8
  uint8_t ks_shift = 3;
  uint8_t ar = 0;  // 0 or 32 + 2 x rate
  const int32_t* ar_table = nullptr;
  const int32_t* d1r_table = nullptr;
  const int32_t* d2r_table = nullptr;
  const int32_t* rr_table = nullptr;
  uint8_t ssg = 0;  // SSG-EG, stored only
  uint8_t ksr = 0;
  int32_t mul = 1;  // 2 x multiple, 1 for multiple 0
  uint32_t phase = 0;
  uint32_t phase_step = 0;
  uint8_t eg_state = FM_EG_OFF;
  int32_t eg_count = FM_EG_SILENT;  // attenuation, 10.16
  uint32_t sl = 0;
  int32_t eg_step_ar = 0, eg_step_d1r = 0, eg_step_d2r = 0, eg_step_rr = 0;
  uint32_t tl_latch = 0;  // the level the envelope uses
  uint32_t key = 0;
  uint32_t am_on = 0;
  uint32_t am_mask = 0;
};

// Slots in register order: operators 1, 3, 2, 4.
struct FmChannel {
  FmSlot slot[4];
  uint8_t algo = 0;
  uint8_t fb_shift = 0;  // 0 no feedback, else feedback + 6
  int32_t op1_out[2] = {};
  int32_t* connect1 = nullptr;  // null: algorithm 5 (operator 1 feeds all three)
  int32_t* connect2 = nullptr;
  int32_t* connect3 = nullptr;
  int32_t* connect4 = nullptr;
  int32_t pms = 0;
  uint32_t ams = 0;
  uint32_t fc = 0;
  uint8_t kcode = 0;
};

struct FmState {
  uint8_t index = 0;
  int clock = 0;
  int rate = 0;
  double freqbase = 0;    // clock / rate / 144
  double timer_base = 0;  // seconds per timer step
  double busy_expire = 0;
  uint8_t address = 0;
  uint8_t irq = 0;
  uint8_t irq_mask = 0;
  uint8_t status = 0;
  uint32_t mode = 0;  // register 0x27
  uint8_t prescaler = 0;
  uint8_t fn_h = 0;
  int ta = 0;
  int ta_count = 0;
  uint8_t tb = 0;
  int tb_count = 0;
  int32_t dt_table[8][32] = {};
  int32_t eg_rate_table[128] = {};
  Ym2610TimerHandler timer_handler = nullptr;
  Ym2610IrqHandler irq_handler = nullptr;
};

struct FmCh3Freq {
  uint32_t fc[3] = {};
  uint8_t fn_h = 0;
  uint8_t kcode[3] = {};
};

// The ADPCM-A part (rom, total level, channels, register values, status B)
// is the base.
struct YM2610Chip : AdpcmAChip {
  uint8_t regs[512] = {};  // bank A at 0x000, bank B at 0x100
  uint8_t type = 0x2d;
  FmState st;
  uint8_t timer_model = 1;
  FmCh3Freq ch3_freq;
  FmChannel* channels = nullptr;
  uint32_t pan[2 * FM_CHANNELS] = {};  // left, right mask per channel
  uint32_t fn_table[2048] = {};
  uint32_t lfo_count = 0;
  uint32_t lfo_step = 0;
  uint32_t lfo_freq[8] = {};
  FmChannel channel[FM_CHANNELS];
  int address1 = 0;
  DeltaTUnit deltat;
  int ssg_slot = 0;  // the AY-8910 slot of this chip's SSG
};

extern YM2610Chip* ym2610_chip;
extern int ym2610_chip_count;

// 0, or -1 when already started.  The SSG slots are those of the latest
// AY-8910 start for the YM2610s (ay8910_slot_base onwards).
int ym2610_init(int num, int clock, int rate, const uint8_t* const adpcma_base[], const uint32_t adpcma_size[],
                const uint8_t* const deltat_base[], const uint32_t deltat_size[], Ym2610TimerHandler timer_handler,
                Ym2610IrqHandler irq_handler);
void ym2610_shutdown();
void ym2610_reset_chip(int n);
// Returns the chip's interrupt line.
int ym2610_write(int n, int port, int value);
uint8_t ym2610_read(int n, int port);
int ym2610_timer_over(int n, int c);

// Stream callbacks: buffers[0] left, buffers[1] right.  The YM2610 computes
// channel indexes 1, 2, 4, 5; the YM2610B all six.
void ym2610_update_one(int n, int16_t** buffers, int length);
void ym2610b_update_one(int n, int16_t** buffers, int length);

// The LFO's triangle, 0 to 0x10000 and back.
extern int32_t lfo_wave[512];
