// Encoders for the YM2610's two ADPCM formats: each picks, sample by sample,
// the nibble whose decoded value comes closest to the input, running the
// chip's own decoder, so that the chip plays the input back.
#pragma once

#include <cstdint>
#include <vector>

namespace vorn_test {

// ADPCM-A: input in the decoder's 12-bit range (-2048..2047), two nibbles a
// byte, high nibble first; an odd count ends on a nibble 0.
std::vector<uint8_t> adpcma_encode(const std::vector<int16_t>& samples);
// Delta-T: 16-bit input, two nibbles a byte, high nibble first.
std::vector<uint8_t> deltat_encode(const std::vector<int16_t>& samples);

}  // namespace vorn_test
