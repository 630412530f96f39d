// The Delta-T ADPCM unit (the YM2610's ADPCM-B channel): one 4-bit ADPCM
// stream of variable rate from a sample region, with level, pan, repeat and
// an end flag.  Self-contained: the owning chip gives it its region, its
// output accumulators and its status byte.
#pragma once

#include <array>
#include <cstdint>

constexpr int DELTAT_REGISTERS = 16;
constexpr int32_t DELTAT_X_MIN = -32768, DELTAT_X_MAX = 32767;  // decoded sample
constexpr int32_t DELTAT_D_MIN = 127, DELTAT_D_MAX = 24576;     // step size

// Sample change (times the step size / 8) and step size change (in 64ths)
// by nibble.
constexpr std::array<int32_t, 16> deltat_sample_change = {1,  3,  5,  7,  9,   11,  13,  15,
                                                          -1, -3, -5, -7, -9, -11, -13, -15};
constexpr std::array<int32_t, 16> deltat_step_change = {57, 57, 57, 57, 77, 102, 128, 153,
                                                        57, 57, 57, 57, 77, 102, 128, 153};

struct DeltaTUnit {
  const uint8_t* memory = nullptr;  // sample region, null when absent
  uint32_t memory_size = 0;
  double freqbase = 0;                // chip clock / rate / 144
  int32_t* output_pointer = nullptr;  // four accumulators: 0 off, 1 right, 2 left, 3 both
  int32_t output_range = 0x800000;
  uint8_t reg[DELTAT_REGISTERS] = {};
  uint8_t portstate = 0;  // 0 stopped, else start bit 0x80 with repeat bit 0x10
  int32_t portshift = 8;  // addresses count in 256-byte units
  uint8_t now_data = 0;
  uint32_t now_addr = 0;  // nibble address
  uint32_t now_step = 0;  // 16.16 fraction
  uint32_t step = 0;      // now_step increment per output sample
  uint32_t start = 0, end = 0;  // first and last byte address
  uint32_t delta = 0;           // 16-bit rate register
  int32_t volume = 0;           // level, 0-255
  int32_t* pan = nullptr;       // one of the four accumulators
  int32_t adpcmx = 0;           // decoded sample
  int32_t adpcmd = DELTAT_D_MIN;  // step size
  int32_t adpcml = 0;             // current output, scaled by volume
  int32_t volume_w_step = 0;      // volume x step / 65536
  int32_t next_leveling = 0;      // interpolation target
  int32_t resample_step = 0;      // change of adpcml per output sample
  uint8_t deltat_flag_mask = 0;   // set in *deltat_arrived at the end of the sample
  uint8_t* deltat_arrived = nullptr;
};

// Register r (0-15) := value; higher registers are ignored.
void deltat_write(DeltaTUnit& unit, int r, int value);

// Stopped and cleared, output to accumulator pan (0-3).
void deltat_reset(DeltaTUnit& unit, int pan);

// After a state load: replays registers 1-15 from saved_regs without
// rescaling, restores register 0 without acting on it, refetches the byte
// being played and brings the loaded values into range.
void deltat_postload(DeltaTUnit& unit, const uint8_t saved_regs[DELTAT_REGISTERS]);

// Save-state items "DeltaT.*" under the owning chip's module and instance.
void deltat_save_state(const char* module, int instance, DeltaTUnit& unit);

// One output sample, added to *pan while the unit plays.
void deltat_calc(DeltaTUnit& unit);
// `length` output samples into out (0 where the unit does not play), for
// the owner to add to the accumulator that pan points to.
void deltat_calc_run(DeltaTUnit& unit, int32_t* out, int length);
