// CPS2 program ROM files for tests.  The board's 68000 reads data from one
// image D (region CPU 1) and fetches opcodes from another image P, which the
// game init makes by XOR-ing region USER 1 into D.  The builder turns P and D
// (68000 images: big-endian words) into the CPU 1 files (D) and the USER 1
// files (P XOR D), 512 KB each, in the word-swapped form that
// ROM_LOAD16_WORD_SWAP loads; file k goes at offset k x 512 KB.
//
//   auto files = vorn_test::cps2_program_files(program, data);
//   files.cpu1[0], files.user1[0], ...
#pragma once

#include <cstdint>
#include <vector>

namespace vorn_test {

constexpr uint32_t CPS2_PROGRAM_FILE_BYTES = 0x80000;

struct Cps2ProgramFiles {
  std::vector<std::vector<uint8_t>> cpu1;   // D
  std::vector<std::vector<uint8_t>> user1;  // P XOR D
};

// Both images are padded with zeros to a whole number of files (at least
// one), the longer one deciding.
Cps2ProgramFiles cps2_program_files(const std::vector<uint8_t>& program, const std::vector<uint8_t>& data);

// A program and a data image from one assembled 68000 image, different in
// every word.  The 68000 reads its reset vectors (bytes 0-7) from the opcode
// image and every other exception vector as data: D keeps the assembled
// words of the data ranges (by default the vectors from byte 8 to 0x400),
// P every other word; the other image has each of those words XOR-ed with a
// value that is never 0.  The result is {P, D}.
struct Cps2Range {
  uint32_t start, end;  // bytes, end exclusive
};
struct Cps2Images {
  std::vector<uint8_t> program, data;
};
Cps2Images cps2_split_images(const std::vector<uint8_t>& assembled,
                             const std::vector<Cps2Range>& data_ranges = {{8, 0x400}});

}  // namespace vorn_test
