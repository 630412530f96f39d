// Checks shared by the end-to-end runs on the synthetic sets: memory words
// of the running CPUs, the files a ROM table loads, the loader's report,
// snapshot pictures against a computed one, and the sound of a run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "romload.h"
#include "support/libpng_read.h"

namespace vorn_test {

// A big-endian word of CPU 0 (the 68000), a little-endian one of CPU 1 (the Z80).
uint16_t m68k_word(uint32_t address);
uint16_t z80_word(uint16_t address);

// File entries of a ROM table with the bytes each loads (continues included).
std::map<std::string, uint64_t> rom_table_files(const RomModule* rom);

// The loader's report in a run's output: how often each file was called
// "WRONG CRC", and every line that says "NOT FOUND" or "WRONG LENGTH".
struct LoaderReport {
  std::map<std::string, int> wrong_crc;
  std::vector<std::string> bad_lines;
};
LoaderReport loader_report(const std::string& out);

// Pixels of a snapshot of the visible area (its top left at screen position
// (min_x, min_y)) that differ from expected(x, y) (screen positions), as
// "x,y: got want" lines, at most a few, then their count.
std::string picture_differences(const RgbImage& png, int min_x, int min_y,
                                const std::function<uint32_t(int, int)>& expected);

// A snapshot decoded without error, of this size, equal to expected(x, y)
// (screen positions, the visible area's top left at (min_x, min_y)).
void expect_snapshot(const RgbImage& png, int width, int height, int min_x, int min_y,
                     const std::function<uint32_t(int, int)>& expected);

// The first frame (1-based) after which the per-frame marker words held
// this value, 0 when never.
int frame_of_marker(const std::vector<uint16_t>& markers, uint16_t marker);

// Samples of the frames before `frame` (1-based) and the one second from
// two frames after it on, of a run whose frames had these sample counts.
struct SoundAround {
  size_t before = 0;              // samples before the frame
  std::vector<int16_t> after;     // empty when the run was too short
};
SoundAround sound_around(const std::vector<int16_t>& samples, const std::vector<int>& frame_samples, int frame,
                         int rate);

}  // namespace vorn_test
