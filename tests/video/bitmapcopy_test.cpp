// The stand-alone copy forms against a per-pixel loop over widths on both
// sides of the 8-pixel step, and the stand-alone forms' own cases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "video/bitmapcopy.h"
#include "video/blockmove_members.h"
#include "blockmove_fixture.h"

using namespace vorn_test;

namespace {

// Runs all eight forms at one pixel type over widths 1 to 17. Each case computes the wanted buffer
// pixel by pixel, then calls the form and compares whole buffers, so a write past the width or
// into the gap between rows fails too.
template <class P>
void check_forms(int depth) {
  std::mt19937 rng{uint32_t(depth)};
  const uint32_t mask = depth == 8 ? 0xff : depth == 16 ? 0xffff : 0xffffffffu;
  // Indexes stay below 256: remap sources are at most 0xff, and blend ORs a destination of at most
  // 0xff with 3 << 5 = 0x60.
  std::vector<uint32_t> table(1 << 16);
  for (uint32_t& t : table) t = uint32_t(rng());
  struct Form {
    const char* name;
    int op;  // 0 plain, 1 remap, 2 or, 3 blend
    bool flip;
  };
  const Form forms[] = {{"plain", 0, false}, {"plain_flipx", 0, true}, {"remap", 1, false}, {"remap_flipx", 1, true},
                        {"or", 2, false},    {"or_flipx", 2, true},    {"blend", 3, false}, {"blend_flipx", 3, true}};
  for (const Form& f : forms)
    for (int width = 1; width <= 17; width++) {
      // Both steps exceed the widest row and differ from each other, so mixing them up or stepping
      // by the width shows from the second row on.
      const int height = 3, sstep = 20, dstep = 19, shift = 37;  // shift 37 is 5
      std::vector<P> src(size_t(sstep) * height), dest(size_t(dstep) * height + 2);
      // Remap and blend index a 16-bit table: sources stay small there.
      const uint32_t src_mask = f.op == 1 ? 0xff : f.op == 3 ? 0x3 : mask;
      const uint32_t dest_mask = f.op == 3 ? 0xff : mask;
      for (P& v : src) v = P(rng() & src_mask);
      for (P& v : dest) v = P(rng() & dest_mask);
      std::vector<P> want = dest;
      for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
          // A flipped form mirrors within the width, not within the step: at width 10, x = 0 reads
          // column 9.
          const uint32_t s = src[size_t(y) * sstep + (f.flip ? width - 1 - x : x)];
          P& d = want[size_t(y) * dstep + x];
          const uint32_t v = f.op == 0 ? s : f.op == 1 ? table[s] : f.op == 2 ? d | (s << 5) : table[d | (s << 5)];
          d = P(v);
        }
      // Flipped forms take a pointer to the row's last pixel and walk down from it, while the
      // source step stays positive.
      const P* s0 = src.data() + (f.flip ? width - 1 : 0);
      switch (f.op * 2 + f.flip) {
// The calls are passed in parentheses because the commas in their template arguments would
// otherwise split the macro's arguments.
#define CASE(n, call) \
  case n: call; break;
        CASE(0, (bitmap_copy_detail::plain<P, false>(s0, width, height, sstep, dest.data(), dstep)))
        CASE(1, (bitmap_copy_detail::plain<P, true>(s0, width, height, sstep, dest.data(), dstep)))
        CASE(2, (bitmap_copy_detail::remap<P, false>(s0, width, height, sstep, dest.data(), dstep, table.data())))
        CASE(3, (bitmap_copy_detail::remap<P, true>(s0, width, height, sstep, dest.data(), dstep, table.data())))
        CASE(4, (bitmap_copy_detail::or_<P, false>(s0, width, height, sstep, dest.data(), dstep, shift)))
        CASE(5, (bitmap_copy_detail::or_<P, true>(s0, width, height, sstep, dest.data(), dstep, shift)))
        CASE(6, (bitmap_copy_detail::blend<P, false>(s0, width, height, sstep, dest.data(), dstep, table.data(), shift)))
        CASE(7, (bitmap_copy_detail::blend<P, true>(s0, width, height, sstep, dest.data(), dstep, table.data(), shift)))
#undef CASE
      }
      // A fatal assertion leaves this function at the first mismatch, so the message names the
      // narrowest failing width of that form.
      ASSERT_EQ(dest, want) << "bitmapcopy" << depth << "_" << f.name << " width " << width;
    }
}

TEST(BitmapCopyForms, EqualThePerPixelLoop) {
  check_forms<uint8_t>(8);
  check_forms<uint16_t>(16);
  check_forms<uint32_t>(32);
}

TEST(BitmapCopyForms, NamedFormsAreTheSameLoops) {
  // The names are the template's instances.
  EXPECT_EQ(bitmapcopy8_remap_flipx, (&bitmap_copy_detail::remap<uint8_t, true>));
  EXPECT_EQ(bitmapcopy32_or, (&bitmap_copy_detail::or_<uint32_t, false>));
  EXPECT_EQ(bitmapcopy16_blend, (&bitmap_copy_detail::blend<uint16_t, false>));
}

// The check is a plain function pointer, so each lambda in the table must stay without captures.
struct EdgeCase {
  const char* name;
  void (*check)();
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

const EdgeCase cases[] = {
    {"EightBitKeycolorStoresTheLowByteOfTheEntry",
     [] {
       std::vector<uint32_t> pens(256, 0);
       pens[3] = 0x00012345;
       const std::vector<uint16_t> game(256, 1);
       const uint8_t src[1] = {3};
       uint8_t dest[1] = {0};
       blockmove8_keycolor_row(src, 1, 1, 1, 0, 0, 0, 0, dest, 1, 1, 1, pens.data(), game.data(), 0);
       EXPECT_EQ(dest[0], 0x45);
     }},
    {"SixteenBitShadowActionUsesTheCurrentValue",
     [] {
       // The scope clears the pen actions when it is built, so the action of pen 4 has to be set
       // after it. It puts the old table back at the end.
       BlockMoveTables t;
       pen_action_table[4] = PEN_ACTION_SHADOW;
       // Drawing the pen would leave 77, which tells a draw from a shadow. The current value 1234
       // lies below the scope's 4000 entries, so it is looked up.
       const std::vector<uint32_t> pens(256, 77);
       const uint8_t src[1] = {4};
       uint16_t dest[1] = {1234};
       blockmove16_penaction_row(src, 1, 1, 1, 0, 0, 0, 0, dest, 1, 1, 1, pens.data(), 0);
       EXPECT_EQ(dest[0], t.shadow[1234]);
     }},
    {"ThirtyTwoBitOrShiftsByTheArgumentModuloThirtyTwo",
     [] {
       const uint32_t src[2] = {0x80000001u, 2};
       uint32_t dest[2] = {0x10, 0};
       // Shift 33 counts as 1: 0x80000001 loses its top bit and becomes 2, and 2 | 0x10 is 0x12.
       bitmapcopy32_or(src, 2, 1, 2, dest, 2, 33);
       EXPECT_EQ(dest[0], 0x12u);
       EXPECT_EQ(dest[1], 4u);
     }},
    {"EightBitRemapFlipxOverTenPixels",
     [] {
       std::vector<uint32_t> table(256);
       for (int i = 0; i < 256; i++) table[size_t(i)] = uint32_t(i) + 100;
       uint8_t src[10], dest[10] = {};
       for (int i = 0; i < 10; i++) src[i] = uint8_t(i);
       // Ten pixels are one step of eight and two left over. The first destination pixel reads
       // source 9 and gets 109, the last reads source 0 and gets 100.
       bitmapcopy8_remap_flipx(src + 9, 10, 1, 10, dest, 10, table.data());
       for (int i = 0; i < 10; i++) EXPECT_EQ(dest[i], 109 - i) << i;
     }},
};

class StandaloneCase : public ::testing::TestWithParam<EdgeCase> {};
TEST_P(StandaloneCase, Holds) { GetParam().check(); }
INSTANTIATE_TEST_SUITE_P(Standalone, StandaloneCase, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
