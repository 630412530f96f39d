/*
 * Greedy ADPCM encoding: encode() holds a decoder state, tries all 16 nibbles from it, keeps the
 * one whose value() lands nearest the sample and advances the state with it. AdpcmA and DeltaT
 * supply each format's state and step; next() returns a fresh state, so trials leave the current
 * one untouched.
 */
#include "support/adpcm_encode.h"

#include <algorithm>
#include <cstdlib>

#include "sound/adpcma.h"
#include "sound/deltat.h"

namespace vorn_test {

namespace {

// Sign-extends from bit 11, so 0x7ff + 1 wraps to -2048 where a clamp would hold 2047.
int32_t wrap12(int32_t v) { return (v & 0x800) ? (v | ~0xfff) : (v & 0xfff); }

// Decoder state and one step of it for a nibble, per format.
struct AdpcmA {
  int32_t acc = 0, step = 0;
  AdpcmA next(int nibble) const {
    AdpcmA s;
    s.acc = wrap12(acc + adpcma_decode_table[step + nibble]);
    s.step = std::clamp(step + adpcma_step_adjust[nibble & 7], 0, ADPCMA_STEP_MAX);
    return s;
  }
  int32_t value() const { return acc; }
};

struct DeltaT {
  int32_t x = 0, d = DELTAT_D_MIN;
  DeltaT next(int nibble) const {
    DeltaT s;
    s.x = std::clamp(x + deltat_sample_change[nibble] * d / 8, DELTAT_X_MIN, DELTAT_X_MAX);
    s.d = std::clamp(d * deltat_step_change[nibble] / 64, DELTAT_D_MIN, DELTAT_D_MAX);
    return s;
  }
  int32_t value() const { return x; }
};

template <typename Decoder>
std::vector<uint8_t> encode(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out((samples.size() + 1) / 2, 0);
  Decoder dec;
  for (size_t i = 0; i < samples.size(); i++) {
    int best = 0;
    int64_t best_err = -1;
    for (int n = 0; n < 16; n++) {
      const int64_t err = std::llabs(int64_t{dec.next(n).value()} - samples[i]);
      // Strictly less, so the lowest nibble wins a tie; the initial -1 makes nibble 0 the first
      // candidate.
      if (best_err < 0 || err < best_err) {
        best = n;
        best_err = err;
      }
    }
    dec = dec.next(best);
    out[i / 2] |= static_cast<uint8_t>((i & 1) ? best : best << 4);
  }
  return out;
}

}  // namespace

std::vector<uint8_t> adpcma_encode(const std::vector<int16_t>& samples) { return encode<AdpcmA>(samples); }
std::vector<uint8_t> deltat_encode(const std::vector<int16_t>& samples) { return encode<DeltaT>(samples); }

}  // namespace vorn_test
