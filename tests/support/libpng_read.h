// PNG files decoded by libpng (the system library, not the program's own
// reader): 8-bit RGB samples, row after row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn_test {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  std::string error;         // empty when decoded
  uint32_t pixel(int x, int y) const {
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return uint32_t(rgb[at]) << 16 | uint32_t(rgb[at + 1]) << 8 | rgb[at + 2];
  }
};

RgbImage libpng_read_rgb(const std::string& path);

}  // namespace vorn_test
