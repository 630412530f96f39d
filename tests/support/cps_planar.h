// CPS gfx ROM contents for tests: tiles are painted as packed pixels in the
// geometry of the three CPS gfx sets, then turned into the planar form the
// ROM holds (the inverse of cps_gfx_to_packed: 4 bytes for 8 pixels, byte p
// plane p, pixel 0 in bit 7).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn_test {

// Planar ROM bytes for packed pixels (low nibble first); a tail shorter
// than 4 bytes is copied unchanged.
std::vector<uint8_t> cps_planar_encode(const std::vector<uint8_t>& packed);

// Byte and nibble of pixel (x, y) of an element of CPS gfx set 0 (8 x 8,
// right half of a 16 x 8 block), 1 (16 x 16) or 2 (32 x 32) in packed data.
struct PackedAt {
  size_t byte;
  int shift;  // 0 low nibble, 4 high nibble
};
PackedAt cps_packed_at(int set, uint32_t element, int x, int y);

// Sets that pixel's pen in packed data large enough to hold it.
void cps_packed_put(std::vector<uint8_t>& packed, int set, uint32_t element, int x, int y, int pen);

// The shuffle the CPS2 ROM board applies to 8-byte units, the inverse of
// cps2_unshuffle: the exchange of the middle quarters first, then each half
// shuffled.  n a power of two.
void cps2_shuffle(uint64_t* units, size_t n);
// Every whole 2 MB block of a ROM image shuffled in place.
void cps2_shuffle_blocks(std::vector<uint8_t>& rom);

}  // namespace vorn_test
