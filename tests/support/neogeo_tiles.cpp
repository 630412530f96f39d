/*
 * Encodes tiles of pens into the ROM layouts of the fix and sprite layers, and separately draws
 * the same tiles into a NeoPicture. A test can load the encoded bytes into the emulated machine
 * and compare what it draws with the picture. Both sides start from the same pen arrays, but the
 * picture never reads the encoded bytes, so an encoding mistake shows up as a difference.
 */
#include "support/neogeo_tiles.h"

namespace vorn_test {

std::vector<uint8_t> neo_encode_s_rom(const std::vector<NeoFixTile>& tiles) {
  std::vector<uint8_t> rom(tiles.size() * 32, 0);
  // Byte group of each pixel pair: pixels 0-1 at 16, 2-3 at 24, 4-5 at 0, 6-7 at 8.
  static constexpr int kGroup[4] = {16, 24, 0, 8};
  for (size_t n = 0; n < tiles.size(); n++) {
    for (int y = 0; y < 8; y++) {
      for (int pair = 0; pair < 4; pair++) {
        const uint8_t left = tiles[n][y * 8 + 2 * pair] & 15, right = tiles[n][y * 8 + 2 * pair + 1] & 15;
        rom[n * 32 + kGroup[pair] + y] = static_cast<uint8_t>(left | (right << 4));
      }
    }
  }
  return rom;
}

NeoCRomPair neo_encode_c_rom(const std::vector<NeoSpriteTile>& tiles) {
  NeoCRomPair pair;
  pair.c1.assign(tiles.size() * 64, 0);
  pair.c2.assign(tiles.size() * 64, 0);
  for (size_t n = 0; n < tiles.size(); n++) {
    for (int y = 0; y < 16; y++) {
      for (int x = 0; x < 16; x++) {
        const int pen = tiles[n][y * 16 + x] & 15;
        // Line bytes b0-b3 of this half: b0, b2 in c1 and b1, b3 in c2.
        const size_t line = (x < 8 ? 0x40 : 0) + 4 * y;
        const int bit = x & 7;
        const size_t c = n * 64 + line / 2;
        pair.c1[c] |= static_cast<uint8_t>((pen & 1) << bit);             // b0
        pair.c2[c] |= static_cast<uint8_t>(((pen >> 2) & 1) << bit);      // b1
        pair.c1[c + 1] |= static_cast<uint8_t>(((pen >> 1) & 1) << bit);  // b2
        pair.c2[c + 1] |= static_cast<uint8_t>(((pen >> 3) & 1) << bit);  // b3
      }
    }
  }
  return pair;
}

std::vector<uint8_t> neo_sprite_region(const NeoCRomPair& pair) {
  std::vector<uint8_t> region(pair.c1.size() + pair.c2.size());
  for (size_t i = 0; i < pair.c1.size(); i++) {
    region[2 * i] = pair.c1[i];
    // The loop follows c1; where c2 is shorter, its planes read as 0.
    region[2 * i + 1] = i < pair.c2.size() ? pair.c2[i] : 0;
  }
  return region;
}

NeoSpriteTile neo_sprite_tile(const std::function<uint8_t(int, int)>& pen) {
  NeoSpriteTile t{};
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) t[y * 16 + x] = pen(x, y) & 15;
  return t;
}

NeoFixTile neo_fix_tile(const std::function<uint8_t(int, int)>& pen) {
  NeoFixTile t{};
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) t[y * 8 + x] = pen(x, y) & 15;
  return t;
}

// The clip starts as the picture's full height, with both ends inclusive.
NeoPicture::NeoPicture(int x0, int y0, int width, int height, uint32_t background)
    : x0_(x0), y0_(y0), width_(width), height_(height), clip_min_y_(y0), clip_max_y_(y0 + height - 1),
      pixels_(size_t(width) * size_t(height), background) {}

void NeoPicture::set_clip(int min_y, int max_y) {
  clip_min_y_ = min_y;
  clip_max_y_ = max_y;
}

void NeoPicture::put(int x, int y, uint32_t value) {
  // The clip may reach beyond the picture, so the picture's own bounds are tested as well before
  // the index is formed.
  if (y < clip_min_y_ || y > clip_max_y_) return;
  if (x < x0_ || x >= x0_ + width_ || y < y0_ || y >= y0_ + height_) return;
  pixels_[size_t(y - y0_) * size_t(width_) + size_t(x - x0_)] = value;
}

void NeoPicture::place_sprite(const NeoSpriteTile& tile, const std::array<uint32_t, 16>& colours, int x, int y,
                              bool flipx, bool flipy, const std::vector<int>& columns, const std::vector<int>& rows) {
  // The target moves by list index, not by source position, so skipped entries leave no gap:
  // columns {0, 8} are drawn at x and x + 1. A flip changes only which source pixel is read; with
  // flipx those two come from columns 15 and 7.
  for (size_t k = 0; k < rows.size(); k++) {
    const int line = flipy ? 15 - rows[k] : rows[k];
    for (size_t j = 0; j < columns.size(); j++) {
      const int column = flipx ? 15 - columns[j] : columns[j];
      const int pen = tile[line * 16 + column];
      if (pen != 0) put(x + int(j), y + int(k), colours[pen]);
    }
  }
}

void NeoPicture::place_sprite(const NeoSpriteTile& tile, const std::array<uint32_t, 16>& colours, int x, int y,
                              bool flipx, bool flipy) {
  place_sprite(tile, colours, x, y, flipx, flipy, neo_all16(), neo_all16());
}

void NeoPicture::place_fix(const NeoFixTile& tile, const std::array<uint32_t, 16>& colours, int x, int y) {
  for (int ty = 0; ty < 8; ty++)
    for (int tx = 0; tx < 8; tx++)
      if (tile[ty * 8 + tx] != 0) put(x + tx, y + ty, colours[tile[ty * 8 + tx]]);
}

uint32_t NeoPicture::at(int x, int y) const {
  // Outside the picture the result is 0, not the background.
  if (x < x0_ || x >= x0_ + width_ || y < y0_ || y >= y0_ + height_) return 0;
  return pixels_[size_t(y - y0_) * size_t(width_) + size_t(x - x0_)];
}

std::vector<int> neo_all16() {
  std::vector<int> v(16);
  for (int i = 0; i < 16; i++) v[i] = i;
  return v;
}

// Row z marks z + 1 positions and keeps those of the row before, so a tile gains one column with
// each step.
const char* const neo_shrink_rows[16] = {
    "0000000010000000", "0000100010000000", "0000100010001000", "0010100010001000",
    "0010100010001010", "0010101010001010", "0010101010101010", "1010101010101010",
    "1010101011101010", "1011101011101010", "1011101011101011", "1011101111101011",
    "1011101111101111", "1111101111101111", "1111101111111111", "1111111111111111",
};

// Gives the indices of the '1' characters in rising order, ready as the columns of place_sprite;
// the first shrink row gives {8}.
std::vector<int> neo_marked(const char* row) {
  std::vector<int> v;
  for (int j = 0; row[j] != 0; j++)
    if (row[j] == '1') v.push_back(j);
  return v;
}

}  // namespace vorn_test
