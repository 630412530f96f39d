// The CPS gfx ROM: planar to packed pixels, the CPS2 unshuffle, and the
// decode list over a packed region.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "drivers/cps1/cps_video.h"
#include "region.h"
#include "support/cps_planar.h"
#include "support/log_capture.h"
#include "video/gfx.h"

namespace {

class CpsGfxRegion : public testing::Test {
 protected:
  void TearDown() override { mem_region_free(REGION_GFX1); }
  // Loads the bytes as the whole of GFX 1. The region must not be allocated already, so a test
  // that calls this more than once frees it in between. The allocation is checked with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  uint8_t* region(const std::vector<uint8_t>& bytes) {
    EXPECT_EQ(mem_region_alloc(REGION_GFX1, uint32_t(bytes.size()), 0), 0);
    uint8_t* p = mem_region_base(REGION_GFX1);
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    return p;
  }
  std::vector<uint8_t> contents() const {
    const uint8_t* p = mem_region_base(REGION_GFX1);
    return {p, p + mem_region_size(REGION_GFX1)};
  }
};

// Each group of 4 planar bytes has one byte per plane, with bit 7 as the leftmost pixel. Packed, a
// byte holds two pixels, the even one in the low nibble. In the fourth case 0x40 in planes 0 and 1
// gives pixel 1 the pen 1 + 2 = 3, so the first byte is 0x30.
TEST_F(CpsGfxRegion, PlanarGroupsBecomePackedPixels) {
  const struct {
    std::vector<uint8_t> planar, packed;
  } cases[] = {
      {{0x80, 0x00, 0x00, 0x00}, {0x01, 0x00, 0x00, 0x00}},  // pixel 0, pen 1
      {{0x01, 0x01, 0x01, 0x01}, {0x00, 0x00, 0x00, 0xf0}},  // pixel 7, pen 15
      {{0x00, 0x00, 0x00, 0x80}, {0x08, 0x00, 0x00, 0x00}},  // plane 3 is the top bit
      {{0x40, 0x40, 0x00, 0x00}, {0x30, 0x00, 0x00, 0x00}},  // pixel 1 in the high nibble
      {{0xff, 0x00, 0xff, 0x00}, {0x55, 0x55, 0x55, 0x55}},
      // A tail shorter than 4 bytes stays as it is.
      {{0x80, 0x00, 0x00, 0x00, 0x12, 0x34}, {0x01, 0x00, 0x00, 0x00, 0x12, 0x34}},
  };
  for (const auto& c : cases) {
    region(c.planar);
    cps_gfx_to_packed();
    EXPECT_EQ(contents(), c.packed);
    mem_region_free(REGION_GFX1);
  }
}

TEST_F(CpsGfxRegion, PlanarEncoderIsTheInverseOfTheConversion) {
  std::mt19937 rng(7);
  // 4099 is 1024 whole groups and 3 bytes over, so the round trip also covers the tail that is not
  // converted.
  std::vector<uint8_t> packed(4099);
  for (uint8_t& b : packed) b = uint8_t(rng());
  region(vorn_test::cps_planar_encode(packed));
  cps_gfx_to_packed();
  EXPECT_EQ(contents(), packed);
}

// Gives every 8-byte unit a different value, so that its source can be told after a move: unit 3
// is 0x3333333333333336.
std::vector<uint64_t> units(int n) {
  std::vector<uint64_t> u(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) u[size_t(i)] = 0x1111111111111111ull * uint64_t(i % 16) + uint64_t(i);
  return u;
}

// order[i] is the index the unit at i came from. With 8 units the even ones fill the first half
// and the odd ones the second; 2 units stay in place.
TEST(CpsUnshuffle, SmallVectors) {
  const struct {
    int n;
    std::vector<int> order;
  } cases[] = {
      {2, {0, 1}},
      {4, {0, 2, 1, 3}},
      {8, {0, 2, 4, 6, 1, 3, 5, 7}},
  };
  for (const auto& c : cases) {
    std::vector<uint64_t> u = units(c.n);
    const std::vector<uint64_t> original = u;
    cps2_unshuffle(reinterpret_cast<uint8_t*>(u.data()), c.n);
    for (int i = 0; i < c.n; i++) EXPECT_EQ(u[size_t(i)], original[size_t(c.order[size_t(i)])]) << c.n << " " << i;
  }
}

TEST(CpsUnshuffleDeathTest, LengthNotAMultipleOfFourEndsTheProgram) {
  std::vector<uint64_t> u = units(6);
  // The call runs in a child process, so its exit does not end the test program. The length counts
  // 8-byte units, not bytes.
  EXPECT_EXIT(cps2_unshuffle(reinterpret_cast<uint8_t*>(u.data()), 6), testing::ExitedWithCode(1), "");
}

TEST(CpsUnshuffle, UndoesTheBoardShuffleBlockByBlock) {
  constexpr size_t block_units = 0x200000 / 8;
  std::vector<uint64_t> data(2 * block_units);
  std::mt19937_64 rng(11);
  for (uint64_t& v : data) v = rng();
  const std::vector<uint64_t> original = data;
  for (size_t b = 0; b < 2; b++) vorn_test::cps2_shuffle(data.data() + b * block_units, block_units);
  // Without this check a shuffle that moved nothing would let the round trip pass.
  ASSERT_NE(data, original);
  for (size_t b = 0; b < 2; b++) cps2_unshuffle(reinterpret_cast<uint8_t*>(data.data() + b * block_units), block_units);
  EXPECT_EQ(data, original);
}

TEST_F(CpsGfxRegion, GfxUnshuffleTakesWholeBlocksAndLeavesTheTail) {
  // One and a half blocks: only the first 0x200000 bytes are shuffled below, and the last 0x100000
  // are left in plain planar order.
  constexpr size_t block = 0x200000, size = 0x300000;
  std::vector<uint8_t> packed(size);
  std::mt19937 rng(3);
  for (uint8_t& b : packed) b = uint8_t(rng());
  std::vector<uint8_t> rom = vorn_test::cps_planar_encode(packed);
  vorn_test::cps2_shuffle(reinterpret_cast<uint64_t*>(rom.data()), block / 8);
  region(rom);
  vorn_test::LogCapture log;
  cps2_gfx_unshuffle();
  // The first block is unshuffled and packed; the tail is only packed.
  EXPECT_EQ(contents(), packed);
  EXPECT_TRUE(log.contains("not a whole block")) << log.text();
}

// Resolves the whole-region element count as the video system does.
GfxSetLayout resolved(const GfxSetLayout& l, size_t bytes) {
  // Works on a copy, so the shared layout keeps its own total. The increment is in bits, hence the
  // 8: 0x4000 bytes at 512 bits an element give 256 elements.
  GfxSetLayout r = l;
  r.total = uint32_t(bytes * 8 / l.element_increment);
  return r;
}

TEST_F(CpsGfxRegion, DecodeListSetsOverAPackedRegion) {
  constexpr size_t size = 0x4000;
  std::vector<uint8_t> packed(size, 0);
  // Set 0 element 5 is the right half of its 16 x 8 block; the left half
  // belongs to no 8 x 8 tile.
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) vorn_test::cps_packed_put(packed, 0, 5, x, y, (x + y) % 13 + 1);
  // Pen 14 goes into the left half only, as the formula above gives pens 1 to 13. If it turns up
  // in the tile's pen usage, the decode has read the wrong half.
  for (int y = 0; y < 8; y++) packed[5 * 64 + size_t(y) * 8] = 0xee;
  vorn_test::cps_packed_put(packed, 1, 3, 15, 15, 9);
  vorn_test::cps_packed_put(packed, 2, 2, 31, 0, 6);
  region(vorn_test::cps_planar_encode(packed));
  cps_gfx_to_packed();

  // Bytes per element are 64, 128 and 512, the left half included for the 8 x 8 set, which gives
  // 256, 128 and 32 elements.
  const uint32_t counts[3] = {size / 64, size / 128, size / 512};
  const int sizes[3] = {8, 16, 32};
  GfxSet* sets[3] = {};
  for (int i = 0; i < 3; i++) {
    const GfxDecodeEntry& e = cps_gfx_decode_list[i];
    EXPECT_EQ(e.memory_region, REGION_GFX1);
    EXPECT_EQ(e.total_color_codes, 256);
    const GfxSetLayout l = resolved(*e.layout, size);
    sets[i] = gfxset_decode(mem_region_base(REGION_GFX1) + e.region_offset, &l, size);
    ASSERT_NE(sets[i], nullptr);
    EXPECT_EQ(sets[i]->total_elements, counts[i]) << i;
    EXPECT_EQ(sets[i]->width, sizes[i]);
    EXPECT_TRUE(sets[i]->flags & GFXSET_PACKED);
  }
  EXPECT_EQ(cps_gfx_decode_list[3].memory_region, -1);

  const GfxSet* s0 = sets[0];
  // The tile is 4 bytes wide within an 8-byte row, so rows are stepped by line_modulo and not by
  // the width.
  const uint8_t* tile = s0->pixels + 5 * s0->element_modulo;
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      EXPECT_EQ((tile[y * s0->line_modulo + x / 2] >> (x % 2 * 4)) & 0xf, (x + y) % 13 + 1) << x << "," << y;
  EXPECT_EQ(s0->pen_usage[5] & (1u << 0xe), 0u);  // the left half is not part of the tile
  EXPECT_NE(sets[1]->pen_usage[3] & (1u << 9), 0u);
  // Pixel (15, 15) of element 3 is at byte 384 + 120 + 7 = 511; x is odd, so its pen is in the
  // high nibble.
  EXPECT_EQ((sets[1]->pixels[3 * 128 + 15 * 8 + 7] >> 4), 9);
  EXPECT_EQ((sets[2]->pixels[2 * 512 + 15] >> 4), 6);
  for (GfxSet* s : sets) gfxset_free(s);
}

}  // namespace
