/*
 * Turns the results of an end-to-end run into values a test can compare: words read through CPU
 * memory, bytes per ROM file, loader complaints, pixel differences and slices of sound. Only the
 * snapshot check makes assertions itself; the other functions return plain data and leave the
 * judgement to the caller.
 */
#include "support/synthetic_checks.h"

#include <cstdio>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "cpuintrf.h"

namespace vorn_test {

uint16_t m68k_word(uint32_t address) {
  return uint16_t(cpunum_read_byte(0, address) << 8 | cpunum_read_byte(0, address + 1));
}
uint16_t z80_word(uint16_t address) {
  return uint16_t(cpunum_read_byte(1, address) | cpunum_read_byte(1, address + 1u) << 8);
}

std::map<std::string, uint64_t> rom_table_files(const RomModule* rom) {
  std::map<std::string, uint64_t> files;
  std::string last;
  // The table must end in ROMENTRY_END, the loop's only stop.
  for (const RomModule* e = rom; e->kind != ROMENTRY_END; e++) {
    if (e->kind == ROMENTRY_FILE) {
      last = e->name;
      // Adds instead of assigning, so a file named by several entries gets the sum of their
      // lengths.
      files[last] += rom_entry_length(e);
    } else if (e->kind == ROMENTRY_CONTINUE) {
      // A continue entry has no file of its own here and counts towards the last one named: 0x1000
      // bytes plus a continue of 0x1000 give 0x2000.
      files[last] += rom_entry_length(e);
    }
  }
  return files;
}

LoaderReport loader_report(const std::string& out) {
  // The progress text of the loader comes before the first line.
  static const std::regex wrong("(\\S+) +WRONG CRC \\(expected: [0-9a-f]{8} found: [0-9a-f]{8}\\)$");
  LoaderReport r;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // The search takes the word right before the message as the file name, so progress text in
    // front of it does no harm.
    if (std::regex_search(line, m, wrong)) r.wrong_crc[m[1]]++;
    if (line.find("NOT FOUND") != std::string::npos || line.find("WRONG LENGTH") != std::string::npos)
      r.bad_lines.push_back(line);
  }
  return r;
}

std::string picture_differences(const RgbImage& png, int min_x, int min_y,
                                const std::function<uint32_t(int, int)>& expected) {
  std::string diffs;
  int count = 0;
  for (int y = 0; y < png.height; y++)
    for (int x = 0; x < png.width; x++) {
      const uint32_t want = expected(min_x + x, min_y + y), got = png.pixel(x, y);
      // The count rises for every differing pixel, though only eight are listed: ten differences
      // give eight lines and then "10 pixels differ".
      if (got != want && count++ < 8) {
        char line[80];
        std::snprintf(line, sizeof line, "%d,%d: %06x want %06x\n", x, y, got, want);
        diffs += line;
      }
    }
  if (count > 8) diffs += std::to_string(count) + " pixels differ\n";
  return diffs;
}

int frame_of_marker(const std::vector<uint16_t>& markers, uint16_t marker) {
  for (size_t i = 0; i < markers.size(); i++)
    if (markers[i] == marker) return int(i) + 1;
  return 0;
}

SoundAround sound_around(const std::vector<int16_t>& samples, const std::vector<int>& frame_samples, int frame,
                         int rate) {
  SoundAround s;
  // With 735 samples in each frame and frame 3, before is 1470, and skipping frames 3 and 4 puts
  // start at 2940.
  for (int f = 0; f < frame - 1 && f < int(frame_samples.size()); f++) s.before += size_t(frame_samples[size_t(f)]);
  size_t start = s.before;
  for (int f = frame - 1; f < frame + 1 && f < int(frame_samples.size()); f++)
    start += size_t(frame_samples[size_t(f)]);
  if (samples.size() >= start + size_t(rate))
    s.after.assign(samples.begin() + std::ptrdiff_t(start), samples.begin() + std::ptrdiff_t(start + size_t(rate)));
  return s;
}

void expect_snapshot(const RgbImage& png, int width, int height, int min_x, int min_y,
                     const std::function<uint32_t(int, int)>& expected) {
  // ASSERT macros return from this function only, so a caller's test goes on after a failure. The
  // sizes are settled before pixels are compared.
  ASSERT_TRUE(png.error.empty()) << png.error;
  ASSERT_EQ(png.width, width);
  ASSERT_EQ(png.height, height);
  EXPECT_EQ(picture_differences(png, min_x, min_y, expected), "");
}

}  // namespace vorn_test
