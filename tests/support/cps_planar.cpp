/*
 * Paints pixels into packed tile data and converts the result to ROM order. cps_packed_put() finds
 * its nibble through cps_packed_at(); planar encoding and then the CPS2 shuffle work on the whole
 * image afterwards.
 */
#include "support/cps_planar.h"

#include <cstring>
#include <utility>

namespace vorn_test {

std::vector<uint8_t> cps_planar_encode(const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> out(packed);
  for (size_t g = 0; g + 4 <= packed.size(); g += 4) {
    uint8_t planes[4] = {};
    for (int j = 0; j < 8; j++) {
      const int pen = (packed[g + size_t(j / 2)] >> (j % 2 * 4)) & 0xf;
      // Pen 5 at pixel 0 sets bit 7 in planes 0 and 2.
      for (int p = 0; p < 4; p++) planes[p] |= uint8_t(((pen >> p) & 1) << (7 - j));
    }
    for (int p = 0; p < 4; p++) out[g + size_t(p)] = planes[p];
  }
  return out;
}

PackedAt cps_packed_at(int set, uint32_t element, int x, int y) {
  // Bytes per element, per line, and the first byte of a line.
  static constexpr size_t element_bytes[3] = {64, 128, 512};
  static constexpr size_t line_bytes[3] = {8, 8, 16};
  static constexpr size_t first[3] = {4, 0, 0};
  // Set 0, element 1, x 3, y 2 gives 64 + 16 + 4 + 1 = byte 85, high nibble.
  const size_t at = element * element_bytes[set] + size_t(y) * line_bytes[set] + first[set] + size_t(x / 2);
  return {at, x % 2 * 4};
}

void cps_packed_put(std::vector<uint8_t>& packed, int set, uint32_t element, int x, int y, int pen) {
  const PackedAt at = cps_packed_at(set, element, x, y);
  packed[at.byte] = uint8_t((packed[at.byte] & ~(0xf << at.shift)) | ((pen & 0xf) << at.shift));
}

void cps2_shuffle(uint64_t* u, size_t n) {
  if (n <= 2) return;
  const size_t half = n / 2;
  // Eight units 0-7 become 0 1 4 5 2 3 6 7 here, and 0 4 1 5 2 6 3 7 once both halves are done.
  for (size_t i = 0; i < half / 2; i++) std::swap(u[half / 2 + i], u[half + i]);
  cps2_shuffle(u, half);
  cps2_shuffle(u + half, half);
}

void cps2_shuffle_blocks(std::vector<uint8_t>& rom) {
  constexpr size_t block = 0x200000;
  // A tail shorter than a block stays as it is.
  for (size_t at = 0; at + block <= rom.size(); at += block) {
    std::vector<uint64_t> units(block / 8);
    std::memcpy(units.data(), rom.data() + at, block);
    cps2_shuffle(units.data(), units.size());
    std::memcpy(rom.data() + at, units.data(), block);
  }
}

}  // namespace vorn_test
