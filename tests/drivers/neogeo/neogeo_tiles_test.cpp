// The S and C ROM encoders of the test ground against the decoders: the fix
// and sprite layouts through gfxset_decode, and the sprite tiles decoded in
// place by the video.
#include "support/neogeo_tiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "region.h"
#include "support/neogeo_video_rig.h"
#include "video/gfx.h"

namespace {

using namespace vorn_test;

template <typename Tile>
std::vector<Tile> random_tiles(int count, unsigned seed) {
  // A fixed seed gives the same tiles on each run, so a failing tile number can be reproduced; the
  // mask keeps pens in 0-15, the range of four bit planes.
  std::mt19937 random(seed);
  std::vector<Tile> tiles(count);
  for (Tile& t : tiles)
    for (uint8_t& p : t) p = static_cast<uint8_t>(random() & 15);
  return tiles;
}

// Builds the expected pen mask: bit p is set once pen p occurs, so pens 0, 3, 3 give 0b1001. Pens
// must stay below 32 for the shift to be valid.
uint32_t usage_of(const uint8_t* pens, size_t n) {
  uint32_t u = 0;
  for (size_t i = 0; i < n; i++) u |= 1u << pens[i];
  return u;
}

// Decodes with the given layout cut to the tiles given, on an unrotated screen.
template <typename Tile>
void expect_layout_round_trip(const std::vector<Tile>& tiles, const std::vector<uint8_t>& rom, GfxSetLayout layout) {
  // The decode runs with Machine pointing at a zeroed runtime. The old pointer goes back before
  // the first ASSERT, since a failing ASSERT returns at once and would leave Machine pointing at a
  // dead local.
  MachineRuntime runtime{};
  MachineRuntime* saved = Machine;
  Machine = &runtime;
  // The layout is passed by value, so the shared layout tables keep their own totals.
  layout.total = static_cast<uint32_t>(tiles.size());
  GfxSet* set = gfxset_decode(rom.data(), &layout, rom.size());
  Machine = saved;
  ASSERT_NE(set, nullptr);
  const size_t pixels = size_t(set->width) * size_t(set->height);
  // Equal sizes keep the index i inside the source tile in the loop below.
  ASSERT_EQ(pixels, tiles[0].size());
  for (size_t n = 0; n < tiles.size(); n++) {
    for (size_t i = 0; i < pixels; i++) {
      const int x = int(i % set->width), y = int(i / set->width);
      ASSERT_EQ(set->pixels[n * set->element_modulo + y * set->line_modulo + x], tiles[n][i])
          << "tile " << n << " pixel (" << x << ", " << y << ")";
    }
    EXPECT_EQ(set->pen_usage[n], usage_of(tiles[n].data(), pixels)) << "tile " << n;
  }
  gfxset_free(set);
}

TEST(NeoTiles, SRomRoundTripsThroughTheFixLayout) {
  const auto tiles = random_tiles<NeoFixTile>(40, 1);
  const std::vector<uint8_t> rom = neo_encode_s_rom(tiles);
  ASSERT_EQ(rom.size(), tiles.size() * 32);
  expect_layout_round_trip(tiles, rom, neo_fix_layout);
}

TEST(NeoTiles, CRomsRoundTripThroughTheSpriteLayout) {
  const auto tiles = random_tiles<NeoSpriteTile>(20, 2);
  const NeoCRomPair pair = neo_encode_c_rom(tiles);
  // A 16x16 tile has 256 pixels; two planes take 512 bits, or 64 bytes in each file.
  ASSERT_EQ(pair.c1.size(), tiles.size() * 64);
  ASSERT_EQ(pair.c2.size(), tiles.size() * 64);
  expect_layout_round_trip(tiles, neo_sprite_region(pair), neo_sprite_layout);
}

// C1 of a pair holds bit planes 0 and 1, C2 planes 2 and 3.
TEST(NeoTiles, TheFilesOfAPairCarryTwoPlanesEach) {
  // Pens 1-3 use only bits 0 and 1, pens 4, 8 and 12 only bits 2 and 3. No pixel is 0, so the used
  // half of each tile cannot be blank.
  const NeoSpriteTile low = neo_sprite_tile([](int x, int y) { return uint8_t(1 + (x + y) % 3); });
  const NeoSpriteTile high = neo_sprite_tile([](int x, int y) { return uint8_t(4 * (1 + (x + y) % 3)); });
  const NeoCRomPair pair = neo_encode_c_rom({low, high});
  auto zero = [](const std::vector<uint8_t>& v, size_t from, size_t to) {
    for (size_t i = from; i < to; i++)
      if (v[i] != 0) return false;
    return true;
  };
  EXPECT_TRUE(zero(pair.c2, 0, 64));
  EXPECT_FALSE(zero(pair.c1, 0, 64));
  EXPECT_TRUE(zero(pair.c1, 64, 128));
  EXPECT_FALSE(zero(pair.c2, 64, 128));
}

// The in-place decode: two words a line, the leftmost pixel in bits 28-31.
TEST(NeoTiles, CRomsRoundTripThroughTheInPlaceDecode) {
  const auto tiles = random_tiles<NeoSpriteTile>(24, 3);
  NeoVideoRig rig({}, neo_sprite_region(neo_encode_c_rom(tiles)));
  ASSERT_TRUE(rig.ok());
  const uint8_t* region = mem_region_base(REGION_GFX2);
  for (uint32_t n = 0; n < tiles.size(); n++) {
    // The decode overwrites the tile's own 128 bytes, so it runs once per tile, before the words
    // are read.
    neo_decode_sprite_tile(n);
    uint32_t words[32];
    std::memcpy(words, region + n * 128, sizeof words);
    // For example x = 9, y = 2 reads word 5 shifted down by 24, the second nibble from the top.
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        ASSERT_EQ((words[2 * y + x / 8] >> (28 - 4 * (x % 8))) & 15, tiles[n][y * 16 + x])
            << "tile " << n << " pixel (" << x << ", " << y << ")";
    EXPECT_EQ(Machine->gfx[NEO_SPRITE_GFX]->pen_usage[n], usage_of(tiles[n].data(), 256)) << "tile " << n;
  }
}

}  // namespace
