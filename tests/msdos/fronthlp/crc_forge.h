// Builds file contents with a chosen CRC-32: the given bytes followed by four
// bytes that steer the CRC register to the target.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

inline std::vector<uint8_t> crc_forged(std::vector<uint8_t> prefix, uint32_t target) {
  uint32_t table[256];
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = i;
    for (int k = 0; k < 8; k++) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  uint32_t start = static_cast<uint32_t>(crc32(0, prefix.data(), static_cast<uInt>(prefix.size()))) ^
                   0xffffffffu;
  // Walk four zero bytes back from the wanted register; the top byte of a
  // table entry names the entry uniquely.
  uint32_t reg = target ^ 0xffffffffu;
  for (int k = 0; k < 4; k++) {
    uint32_t j = 0;
    while ((table[j] >> 24) != (reg >> 24)) j++;
    reg = ((reg ^ table[j]) << 8) | j;
  }
  uint32_t patch = reg ^ start;
  for (int k = 0; k < 4; k++) prefix.push_back(static_cast<uint8_t>(patch >> (8 * k)));
  return prefix;
}

// length bytes (at least 4) of a simple pattern, forged to the CRC.
inline std::vector<uint8_t> crc_forged_file(uint32_t length, uint32_t target, uint8_t seed = 1) {
  std::vector<uint8_t> data(length - 4);
  for (uint32_t i = 0; i < data.size(); i++) data[i] = static_cast<uint8_t>(seed + i * 7);
  return crc_forged(std::move(data), target);
}
