// A checksum of rendered samples (FNV-1a over their bytes, low byte first),
// to hold output against a recorded figure, and a count of the samples that
// sound, so that a recording of silence is not mistaken for one of a tone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace soundtest {

struct SampleChecksum {
  uint64_t h = 1469598103934665603ull;
  size_t samples = 0, sounding = 0;

  void add(int16_t v) {
    samples++;
    sounding += v != 0;
    for (int b = 0; b < 2; b++) {
      h ^= (static_cast<uint16_t>(v) >> (8 * b)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  void add(const std::vector<int16_t>& v) {
    for (int16_t s : v) add(s);
  }
  static std::string hex(uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
  }
  std::string hex() const { return hex(h); }

  // The checksum is the recorded one, and a quarter of the samples or more sound.
  void expect(uint64_t recorded, const char* name) const {
    EXPECT_EQ(hex(), hex(recorded)) << name;
    EXPECT_GT(sounding, samples / 4) << name << " is mostly silent";
  }
};

}  // namespace soundtest
