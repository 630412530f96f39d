#include "support/neogeo_test_roms.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace vorn_test {

namespace {

std::vector<uint8_t> read_rom(const char* name) {
  std::ifstream f(std::string(VORN_NEOGEO_ROM_DIR) + "/" + name, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // A file that is missing or of another size gives an empty vector, which callers test for.
  if (bytes.size() != NEO_TEST_ROM_SIZE) bytes.clear();
  return bytes;
}

}  // namespace

std::vector<uint8_t> neo_swap_words(std::vector<uint8_t> image) {
  // An odd last byte stays in place.
  for (size_t i = 0; i + 1 < image.size(); i += 2) std::swap(image[i], image[i + 1]);
  return image;
}

const std::vector<uint8_t>& neo_test_bios(bool standard) {
  static const std::vector<uint8_t> images[2] = {neo_swap_words(read_rom("bios_other.bin")),
                                                 neo_swap_words(read_rom("bios_standard.bin"))};
  return images[standard ? 1 : 0];
}

const std::vector<uint8_t>& neo_test_sound_bios() {
  static const std::vector<uint8_t> image = read_rom("sound.bin");
  return image;
}

std::string neo_test_rom_error() {
  return std::string("Neo-Geo stand-in ROMs missing or not 128 KB in ") + VORN_NEOGEO_ROM_DIR +
         " (the build needs m68k-linux-gnu binutils and z80asm)";
}

NeoFixTile neo_test_board_fix_tile(int n) {
  // Pens of tiles above 0 run from 1 to 15, so none is transparent: tile 1 has pen 2 at (0, 0).
  return neo_fix_tile([n](int x, int y) { return n == 0 ? 0 : static_cast<uint8_t>((x + y + n) % 15 + 1); });
}

const std::vector<uint8_t>& neo_test_board_fix() {
  static const std::vector<uint8_t> image = [] {
    std::vector<NeoFixTile> tiles;
    for (int n = 0; n < static_cast<int>(NEO_TEST_ROM_SIZE / 32); ++n) tiles.push_back(neo_test_board_fix_tile(n));
    return neo_encode_s_rom(tiles);
  }();
  return image;
}

}  // namespace vorn_test
