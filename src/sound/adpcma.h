// The YM2610's six ADPCM-A channels: 4-bit ADPCM samples from the sample
// region at clock / 432, with per-channel level and pan, a total level and
// end-of-sample flags.  Bank-B registers 0x00-0x2f land here; the sample
// generation runs every channel once per output sample.
#pragma once

#include <array>
#include <cstdint>

constexpr int ADPCMA_CHANNELS = 6;
constexpr int ADPCMA_REGISTERS = 0x30;

struct AdpcmAChannel {
  uint8_t flag = 0;       // 1 while the channel plays
  uint8_t flag_mask = 0;  // bit set in arrived_flags at the end of the sample
  uint8_t now_data = 0;   // byte being played, high nibble first
  uint32_t now_addr = 0;  // nibble address (byte address x 2)
  uint32_t now_step = 0;  // 16.16 step counter; the fraction remains between samples
  uint32_t step = 0;      // counter increment per output sample
  uint32_t start = 0;     // first byte address
  uint32_t end = 0;       // last byte address
  uint8_t il = 0;         // channel attenuation, 31 - (register & 31)
  int32_t a_acc = 0;      // decoder value, 12-bit signed
  int32_t a_step = 0;     // decoder step index x 16, 0 to 768
  int32_t a_out = 0;      // scaled output added every sample
  int8_t vol_mul = 0;
  uint8_t vol_shift = 0;
  uint8_t pan = 3;  // output accumulator: 0 off, 1 right, 2 left, 3 both
};

// The chip fields the ADPCM-A channels work on; the YM2610 chip record holds one.
struct AdpcmAChip {
  const uint8_t* adpcma_rom = nullptr;  // sample region, null when absent
  uint32_t adpcma_rom_size = 0;
  double freqbase = 0;     // clock / rate / 144
  uint8_t adpcma_tl = 63;  // total attenuation, 63 - register value
  AdpcmAChannel adpcma[ADPCMA_CHANNELS];
  int adpcma_regs[ADPCMA_REGISTERS] = {};
  uint8_t arrived_flags = 0;  // status B: bits 0-5 ADPCM-A ends, bit 7 Delta-T end
};

// Decoder: step size times (2 x magnitude + 1) / 8, signed, for each of the
// 49 step indexes; indexed by step index x 16 + nibble.
constexpr int ADPCMA_STEP_COUNT = 49;
constexpr std::array<int32_t, 49> adpcma_step_sizes = {
    16,  17,  19,  21,  23,  25,  28,  31,  34,  37,  41,  45,  50,  55,  60,  66,   73,
    80,  88,  97,  107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307,  337,
    371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
// Step index change by the nibble's magnitude, times 16.
constexpr std::array<int32_t, 8> adpcma_step_adjust = {-16, -16, -16, -16, 32, 80, 112, 144};
constexpr int ADPCMA_STEP_MAX = (ADPCMA_STEP_COUNT - 1) * 16;  // 768

constexpr std::array<int32_t, ADPCMA_STEP_COUNT * 16> adpcma_decode_table = [] {
  std::array<int32_t, ADPCMA_STEP_COUNT * 16> t{};
  for (int s = 0; s < ADPCMA_STEP_COUNT; s++)
    for (int k = 0; k < 16; k++) {
      const int32_t d = adpcma_step_sizes[s] * ((k & 7) * 2 + 1) / 8;
      t[s * 16 + k] = (k & 8) ? -d : d;
    }
  return t;
}();

// Every channel stopped and cleared, panned to both sides, its flag mask its
// own bit; total level 63 (silent); no end flags.
void adpcma_reset(AdpcmAChip& chip);

// Bank-B register r (0x00-0x2f) := value.
void adpcma_write(AdpcmAChip& chip, int r, int value);

// One output sample of all six channels, added to out[pan] (out[0] takes
// what is panned off).
void adpcma_calc(AdpcmAChip& chip, int32_t out[4]);
// `length` output samples of all six channels, each added to left and
// right as its pan selects; the sums of six channels cannot overflow.
void adpcma_calc_run(AdpcmAChip& chip, int32_t* left, int32_t* right, int length);

// Save-state items of the six channels, under "<chip_name>.CH<n>".
void adpcma_save_state(AdpcmAChip& chip, const char* chip_name, int instance);

// After a state load: brings the loaded decoder values into range, then
// replays the total level, channel level and address registers from the
// bank-B register values and sets every channel's step, so that a channel
// that was playing goes on where it was.
void adpcma_postload(AdpcmAChip& chip, const uint8_t bank_b[ADPCMA_REGISTERS]);
