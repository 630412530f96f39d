/*
 * Builds CPS2 program ROM contents in two independent steps. cps2_split_images() derives differing
 * opcode and data images from one assembled image; cps2_program_files() pads such a pair, XORs
 * them and cuts the results into byte-swapped files.
 */
#include "support/cps2_image.h"

#include <algorithm>

namespace vorn_test {

namespace {

// The mask of word i: odd multiplier, so never 0 below 64 K words; above, 1.
uint16_t word_mask(size_t i) {
  // Word 0 gets 0x9e37 and word 1 gets 0x3c6e; at i = 65535 the product's low 16 bits are 0, hence
  // the fallback.
  const uint16_t m = uint16_t((i + 1) * 0x9e37u);
  return m != 0 ? m : 1;
}

std::vector<std::vector<uint8_t>> split_swapped(const std::vector<uint8_t>& image) {
  std::vector<std::vector<uint8_t>> files;
  // The image size must be a multiple of the file size, or the last slice would run past the end.
  for (size_t at = 0; at < image.size(); at += CPS2_PROGRAM_FILE_BYTES) {
    std::vector<uint8_t> f(image.begin() + long(at), image.begin() + long(at + CPS2_PROGRAM_FILE_BYTES));
    for (size_t i = 0; i + 1 < f.size(); i += 2) std::swap(f[i], f[i + 1]);
    files.push_back(std::move(f));
  }
  return files;
}

}  // namespace

Cps2ProgramFiles cps2_program_files(const std::vector<uint8_t>& program, const std::vector<uint8_t>& data) {
  const size_t longest = std::max<size_t>({program.size(), data.size(), 1});
  // Rounds up: 0x80001 bytes become 0x100000, and two empty images still give one file each.
  const size_t size = (longest + CPS2_PROGRAM_FILE_BYTES - 1) / CPS2_PROGRAM_FILE_BYTES * CPS2_PROGRAM_FILE_BYTES;
  std::vector<uint8_t> d(size, 0), x(size, 0);
  std::copy(data.begin(), data.end(), d.begin());
  std::copy(program.begin(), program.end(), x.begin());
  for (size_t i = 0; i < size; i++) x[i] ^= d[i];
  return {split_swapped(d), split_swapped(x)};
}

Cps2Images cps2_split_images(const std::vector<uint8_t>& assembled, const std::vector<Cps2Range>& data_ranges) {
  Cps2Images out{assembled, assembled};
  if (out.program.size() % 2) {
    out.program.push_back(0);
    out.data.push_back(0);
  }
  for (size_t w = 0; w < out.program.size() / 2; w++) {
    const uint16_t m = word_mask(w);
    // A word's first byte decides its membership, so a range starting at 9 leaves out the word at
    // 8.
    const bool data = std::any_of(data_ranges.begin(), data_ranges.end(),
                                  [&](const Cps2Range& r) { return w * 2 >= r.start && w * 2 < r.end; });
    // The image that does not own the word takes the mask.
    std::vector<uint8_t>& changed = data ? out.program : out.data;
    changed[2 * w] ^= uint8_t(m >> 8);
    changed[2 * w + 1] ^= uint8_t(m);
  }
  return out;
}

}  // namespace vorn_test
