// Neo-Geo graphics ROMs made from pens, and the picture they should give.
//
// S ROM (fix layer): 32 bytes per 8 x 8 tile.  Byte y holds pixels 4 and 5
// of line y, byte 8 + y pixels 6 and 7, byte 16 + y pixels 0 and 1, byte
// 24 + y pixels 2 and 3; the left pixel of each pair in the low nibble.
//
// C ROMs (sprites): 16 x 16 tiles in the two files of a pair, 64 bytes of a
// tile in each.  As loaded into region 0x8a the files interleave byte by
// byte, c1 on the even bytes: a tile's 128 bytes hold the right half
// (pixels 8-15) of lines 0-15 in four bytes a line, then the left half.
// Pixel i of a half is bit i of each of the line's bytes b0-b3, its pen
// (b3 << 3) | (b1 << 2) | (b2 << 1) | b0, so c1 carries pen bits 0 and 1
// and c2 pen bits 2 and 3.
//
//   auto c = vorn_test::neo_encode_c_rom({tile_a, tile_b});
//   std::vector<uint8_t> region = vorn_test::neo_sprite_region(c);
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vorn_test {

using NeoFixTile = std::array<uint8_t, 64>;      // pens, line after line
using NeoSpriteTile = std::array<uint8_t, 256>;  // pens, line after line

std::vector<uint8_t> neo_encode_s_rom(const std::vector<NeoFixTile>& tiles);

struct NeoCRomPair {
  std::vector<uint8_t> c1;  // even bytes of the sprite region
  std::vector<uint8_t> c2;  // odd bytes
};
NeoCRomPair neo_encode_c_rom(const std::vector<NeoSpriteTile>& tiles);
// The pair as loaded into region 0x8a.
std::vector<uint8_t> neo_sprite_region(const NeoCRomPair& pair);

// A tile from a function of (x, y) giving the pen.
NeoSpriteTile neo_sprite_tile(const std::function<uint8_t(int x, int y)>& pen);
NeoFixTile neo_fix_tile(const std::function<uint8_t(int x, int y)>& pen);

// A picture of the rectangle (x0, y0) to (x0 + width - 1, y0 + height - 1)
// that tiles are placed into, each over the ones before.  Pen 0 is
// transparent; pen p of a tile shows colours[p].  Lines outside the
// picture's y clip are left alone, columns are never clipped but to the
// picture.
class NeoPicture {
 public:
  NeoPicture(int x0, int y0, int width, int height, uint32_t background);

  void set_clip(int min_y, int max_y);

  // A sprite tile at (x, y).  columns: the drawing-order positions 0-15 that
  // are shown, left to right; rows: the source lines shown, top to bottom.
  // A flip mirrors the position or line n to 15 - n.
  void place_sprite(const NeoSpriteTile& tile, const std::array<uint32_t, 16>& colours, int x, int y, bool flipx,
                    bool flipy, const std::vector<int>& columns, const std::vector<int>& rows);
  void place_sprite(const NeoSpriteTile& tile, const std::array<uint32_t, 16>& colours, int x, int y, bool flipx,
                    bool flipy);
  void place_fix(const NeoFixTile& tile, const std::array<uint32_t, 16>& colours, int x, int y);

  uint32_t at(int x, int y) const;
  int x0() const { return x0_; }
  int y0() const { return y0_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void put(int x, int y, uint32_t value);
  int x0_, y0_, width_, height_;
  int clip_min_y_, clip_max_y_;
  std::vector<uint32_t> pixels_;
};

// The 16 positions or lines of a full tile.
std::vector<int> neo_all16();

// The horizontal shrink table: row z (0-15) marks with '1' the positions, in
// drawing order, that a tile of that shrink shows.
extern const char* const neo_shrink_rows[16];
// The positions a row of '0' and '1' marks.
std::vector<int> neo_marked(const char* row);

}  // namespace vorn_test
