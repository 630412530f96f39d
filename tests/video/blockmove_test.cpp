// Every named block move and every cell of the drawing cores against the
// naive drawer of blockmove_fixture.h, over random elements and rectangles.
#include "video/blockmove.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "msdos/bitmap.h"
#include "support/headless_host.h"
#include "video/blockmove_members.h"
#include "video/drawcore.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "blockmove_fixture.h"
#include "video_fixture.h"

using namespace vorn_test;

namespace {

// A member's arguments besides the scene.
struct Call {
  // The source modulo counts bytes, while the destination modulo counts pixels and also steps the
  // priority row. dest is untyped here and is cast to the depth's pixel type at the call.
  const uint8_t* src;
  int src_modulo;
  const BlockMoveScene* scene;
  void* dest;
  int dest_modulo;
  uint8_t* pri;
};

// Calls a member with the argument list of its rule: the thirteen shared
// ones, then priority row and mask, then the rule's own.
template <int Depth, BlockMoveRule R, bool Pri, class Fn>
void invoke(Fn fn, const Call& c) {
  using Pixel = std::conditional_t<Depth == 8, uint8_t, std::conditional_t<Depth == 16, uint16_t, uint32_t>>;
  const BlockMoveScene& s = *c.scene;
  constexpr BlockMoveRule base = block_move_rule_base(R);
  // Raw rules take an integer base that the pen is added to, the others a pointer to the pens. The
  // branch is settled at compile time, so the lambda can return either type.
  const auto colour = [&] {
    if constexpr (block_move_rule_raw(R)) return s.colour_base;
    else return s.colour_pens.data();
  }();
  const auto head = std::make_tuple(c.src, s.src_width, s.src_height, c.src_modulo, s.left_skip, s.top_skip, s.flip_x,
                                    s.flip_y, static_cast<Pixel*>(c.dest), s.dest_width, s.dest_height, c.dest_modulo,
                                    colour);
  // A member without priority gets an empty tuple, which adds no arguments to the call.
  const auto pri = [&] {
    if constexpr (Pri) return std::make_tuple(c.pri, s.pri_mask);
    else return std::tuple<>();
  }();
  // The last branch serves keypen, or, alpha and penaction, which all take one int. Keymask keeps
  // its unsigned type so that bit 31 passes unchanged.
  const auto own = [&] {
    if constexpr (base == BlockMoveRule::opaque) return std::tuple<>();
    else if constexpr (base == BlockMoveRule::keycolor) return std::make_tuple(s.game_colours.data(), int(s.pen_arg));
    else if constexpr (base == BlockMoveRule::keymask) return std::make_tuple(s.pen_arg);
    else if constexpr (base == BlockMoveRule::alphapen) return std::make_tuple(int(s.pen_arg), s.alpha_pen);
    else return std::make_tuple(int(s.pen_arg));
  }();
  // Joins the three parts into one argument list. A member whose signature does not fit its listed
  // rule fails to compile here.
  std::apply(fn, std::tuple_cat(head, pri, own));
}

// One entry of the member lists. The caller hides the differing signatures and pixel types behind
// one function type, so members of every depth fit in the same vector.
struct Member {
  std::string name;
  int depth;
  BlockMoveRule rule;
  SourceForm form;
  DestWalk walk;
  bool pri;
  void (*call)(const Call&);
};
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

// The printed name and the called function are built from the same tokens, so a test's name cannot
// drift from the function it runs.
#define TEST_MEMBER(depth, name, rule, form, walk, suffix, pri)                                                   \
  Member{"block_move" #depth "_" #name #form "_" #walk #suffix,                                                  \
         depth,                                                                                                  \
         BlockMoveRule::rule,                                                                                    \
         SourceForm::form,                                                                                       \
         DestWalk::walk,                                                                                         \
         pri,                                                                                                    \
         [](const Call& c) {                                                                                     \
           invoke<depth, BlockMoveRule::rule, pri>(block_move##depth##_##name##form##_##walk##suffix, c);         \
         }},

const std::vector<Member> members8 = {BLOCK_MOVE8_MEMBERS(TEST_MEMBER)};
const std::vector<Member> members16 = {BLOCK_MOVE16_MEMBERS(TEST_MEMBER)};

// The form and the walk are each given twice, once as spelled in the function name and once as the
// enumerator, because the 32-bit names spell them differently: packed against p4, col against
// cols.
#define TEST_MEMBER32(name, rule, form_name, form, walk_name, walk, suffix, pri)                               \
  Member{"blockmove32_" #name #form_name "_" #walk_name #suffix,                                              \
         32,                                                                                                  \
         BlockMoveRule::rule,                                                                                 \
         SourceForm::form,                                                                                    \
         DestWalk::walk,                                                                                      \
         pri,                                                                                                 \
         [](const Call& c) {                                                                                  \
           invoke<32, BlockMoveRule::rule, pri>(blockmove32_##name##form_name##_##walk_name##suffix, c);       \
         }},

const std::vector<Member> members32 = {BLOCK_MOVE32_MEMBERS(TEST_MEMBER32)};

// As above, with the depth as an argument, since the stand-alone list holds more than one.
#define TEST_STANDALONE(depth, name, rule, form_name, form, walk_name, walk, suffix, pri)                    \
  Member{"blockmove" #depth "_" #name #form_name "_" #walk_name #suffix,                                    \
         depth,                                                                                             \
         BlockMoveRule::rule,                                                                               \
         SourceForm::form,                                                                                  \
         DestWalk::walk,                                                                                    \
         pri,                                                                                               \
         [](const Call& c) {                                                                                \
           invoke<depth, BlockMoveRule::rule, pri>(blockmove##depth##_##name##form_name##_##walk_name##suffix, c); \
         }},

const std::vector<Member> standalone = {BLOCK_MOVE_STANDALONE(TEST_STANDALONE)};

// The family test, the wide-row tests and the parameterised suite all read this joined list, so an
// entry added to one of the member macros is covered by each test whose filter it passes.
std::vector<Member> all_members() {
  std::vector<Member> all = members8;
  all.insert(all.end(), members16.begin(), members16.end());
  all.insert(all.end(), members32.begin(), members32.end());
  all.insert(all.end(), standalone.begin(), standalone.end());
  return all;
}

TEST(BlockMoveFamily, HasTheNamedMembersOfBothDepths) {
  // The counts are fixed by hand: a member added to or dropped from a list has to be matched here.
  EXPECT_EQ(members8.size(), 48u);
  EXPECT_EQ(members16.size(), 66u);
  std::set<std::string> names;
  for (const Member& m : all_members()) names.insert(m.name);
  EXPECT_EQ(members32.size(), 66u);
  EXPECT_EQ(standalone.size(), 68u);
  // 48 + 66 + 66 + 68 = 248, so the set reaches this size only if no name occurs twice across the
  // four lists.
  EXPECT_EQ(names.size(), 248u);
  for (const char* n : {"blockmove8_keycolor_raw_col_pri", "blockmove8_opaque_col", "blockmove16_opaque_raw_row",
                        "blockmove32_keycolor_raw_packed_col", "blockmove32_penaction_row"})
    EXPECT_EQ(names.count(n), 1u) << n;
  EXPECT_EQ(names.count("blockmove16_opaque_col"), 0u);
  for (const char* n : {"blockmove32_opaque_raw_packed_col_pri", "blockmove32_keycolor_raw_packed_row_pri",
                        "blockmove32_or_row", "blockmove32_opaque_col", "blockmove32_alpha_raw_col"})
    EXPECT_EQ(names.count(n), 1u) << n;
  // The core draws it; it is a stand-alone form, not a family member.
  for (const Member& m : members32) EXPECT_NE(m.name, "blockmove32_opaque_row");
  for (const char* n : {"block_move8_keypen_raw_p4_cols_pri", "block_move8_or_b8_rows", "block_move16_opaque_b8_cols",
                        "block_move16_alphapen_raw_b8_rows_pri", "block_move16_keycolor_p4_cols_pri"})
    EXPECT_EQ(names.count(n), 1u) << n;
  EXPECT_EQ(names.count("block_move16_opaque_b8_rows"), 0u);  // the 16-bit core draws it
}

// Both ends are included.
int uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// A random scene for a rule, form and walk: sizes 1-9 and 16, any rectangle
// inside the element, flips, runs of transparent pens, pens and colour
// values reaching past the shadow map, priority masks with bit 31.
const std::vector<int> small_sizes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 16};

// Builds a scene that is valid by construction, with every choice drawn from the one generator.
// Adding, removing or reordering a draw changes all the scenes that follow from the same seed.
BlockMoveScene random_scene(std::mt19937& rng, int depth, BlockMoveRule rule, SourceForm form, DestWalk walk,
                            bool pri, const std::vector<int>& sizes = small_sizes) {
  const int last = int(sizes.size()) - 1;
  BlockMoveScene s;
  s.depth = depth;
  s.rule = rule;
  s.form = form;
  s.walk = walk;
  s.pri = pri;
  s.src_width = sizes[size_t(uniform(rng, 0, last))];
  s.src_height = sizes[size_t(uniform(rng, 0, last))];
  // The skip leaves at least one pixel and the size is drawn from what remains: a width of 9 with
  // skip 4 allows 1 to 5. The rectangle is therefore never empty and never leaves the element.
  s.left_skip = uniform(rng, 0, s.src_width - 1);
  s.top_skip = uniform(rng, 0, s.src_height - 1);
  s.dest_width = uniform(rng, 1, s.src_width - s.left_skip);
  s.dest_height = uniform(rng, 1, s.src_height - s.top_skip);
  s.flip_x = uniform(rng, 0, 1);
  s.flip_y = uniform(rng, 0, 1);
  // A packed pen is a nibble, so larger values could not be stored in the element.
  const int max_pen = form == SourceForm::p4 ? 15 : 255;
  const BlockMoveRule base = block_move_rule_base(rule);
  s.pen_arg = uint32_t(uniform(rng, 0, max_pen));
  // For this rule the argument is a set of 32 pen bits, not a pen, so the whole word is random.
  if (base == BlockMoveRule::keymask) s.pen_arg = uint32_t(rng());
  // The game colours below are drawn from the same 0 to 7, so about one pen in eight is
  // transparent.
  if (base == BlockMoveRule::keycolor) s.pen_arg = uint32_t(uniform(rng, 0, 7));
  // A key no pen can equal: the whole-word skip must not fire on its low byte.
  const bool keyed = base == BlockMoveRule::keypen || base == BlockMoveRule::or_ || base == BlockMoveRule::alpha;
  // Used in about one scene in ten of the rules that compare the pen with a single key.
  const bool wide_key = keyed && uniform(rng, 0, 9) == 0;
  s.alpha_pen = uniform(rng, 0, max_pen);
  for (int y = 0; y < s.src_height; y++) {
    // About a quarter of the lines hold only the key's low bits, which gives long runs for
    // whole-word skips. Elsewhere three pixels in ten get that value and one in ten the alpha pen.
    const bool clear_line = uniform(rng, 0, 3) == 0;
    for (int x = 0; x < s.src_width; x++) {
      const int roll = uniform(rng, 0, 9);
      const int p = clear_line || roll < 3 ? int(s.pen_arg & unsigned(max_pen))
                    : roll < 4             ? s.alpha_pen
                                           : uniform(rng, 0, max_pen);
      s.pens.push_back(uint8_t(p));
    }
  }
  // Must come after the pens are filled: they then hold the old low byte, say 5, while the key is
  // 0x105, so all those pixels have to be drawn.
  if (wide_key) s.pen_arg |= 0x100;
  // A quarter of the colours use all 32 bits. The rest lie between 0 and 8000, on both sides of
  // the fixture's 4000 palette entries.
  for (int i = 0; i < 256; i++)
    s.colour_pens.push_back(uniform(rng, 0, 3) == 0 ? uint32_t(rng()) : uint32_t(uniform(rng, 0, 8000)));
  // The 8-bit base reaches past 255 and the 16-bit one up to 0xffff, so adding a pen can overflow
  // the pixel. The 32-bit limit keeps the sum within an int: 0x7fffff00 + 255 = 0x7fffffff.
  s.colour_base = depth == 8    ? uniform(rng, 0, 300)
                  : depth == 16 ? uniform(rng, 0, 0xffff)
                                : uniform(rng, 0, 0x7fffff00);
  // One mask in four is empty and one holds only bit 31, the number that drawn pixels leave in
  // their priority byte; the other half are random.
  const int mask_kind = uniform(rng, 0, 3);
  s.pri_mask = mask_kind == 0 ? 0 : mask_kind == 1 ? 0x80000000u : uint32_t(rng());
  for (int i = 0; i < 256; i++) s.game_colours.push_back(uint16_t(uniform(rng, 0, 7)));
  return s;
}

// Pen actions, the shadow mark's sense, and alpha rows: the fixture's,
// 128/128, or random, so that carries between channels show.
void randomise_tables(std::mt19937& rng, BlockMoveTables& t) {
  // The reference draws on 1, shadows on 2 and leaves the pixel alone on 0 and 3, so all three
  // outcomes occur.
  for (uint8_t& a : pen_action_table) a = uint8_t(uniform(rng, 0, 3));
  shadow_mark_flag = uniform(rng, 0, 3) == 0;
  const int rows = uniform(rng, 0, 2);
  for (int i = 0; i < 256; i++) {
    // The fixture's formula is written again because an earlier round may have overwritten the
    // rows. The halved rows add up to at most 127 + 127 = 254 per channel, while random rows can
    // pass 255 and carry into the next one.
    t.source_row[i] = rows == 0 ? uint8_t(i * 3 + 1) : rows == 1 ? uint8_t(i * 128 >> 8) : uint8_t(rng());
    t.dest_row[i] = rows == 0 ? uint8_t(i * 5 + 2) : rows == 1 ? uint8_t(i * 128 >> 8) : uint8_t(rng());
  }
}

// Destination and priority bytes with a guard frame around the rectangle.
struct Frame {
  // Three pixels on every side. They are filled and compared like the rest, so a write just
  // outside the rectangle is caught.
  static constexpr int guard = 3;
  int modulo, rows;
  std::vector<uint32_t> dest;
  std::vector<uint8_t> pri;
  // marked_row >= 0: only that row of the rectangle has shadow-marked
  // priority bytes (one in four); -2: none has.
  Frame(std::mt19937& rng, const BlockMoveScene& s, int marked_row = -1) {
    // Up to two extra pixels a row keep the pitch from being a fixed function of the width.
    modulo = s.dest_width + 2 * guard + uniform(rng, 0, 2);
    rows = s.dest_height + 2 * guard;
    // Values are cut to the depth first, so copying them into narrower pixels and widening them
    // back loses nothing.
    const uint32_t mask = s.depth == 8 ? 0xff : s.depth == 16 ? 0xffff : 0xffffffffu;
    for (int i = 0; i < modulo * rows; i++) {
      dest.push_back(uint32_t(rng()) & mask);
      const int roll = uniform(rng, 0, 3);
      // A quarter of the bytes have the shadow mark set and a quarter are 0x1f, the value a drawn
      // pixel leaves; the rest are random.
      uint8_t b = roll == 0 ? uint8_t(rng()) | 0x80 : roll == 1 ? 0x1f : uint8_t(rng());
      // With -2 the row that keeps its marks is 3 - 2 = 1, which lies in the guard above the
      // rectangle, so no byte inside is marked. With -1 nothing is cleared.
      if (marked_row != -1 && i / modulo != guard + marked_row) b &= 0x7f;
      pri.push_back(b);
    }
  }
  // Index of the rectangle's top-left corner. It serves dest and pri alike, since both have the
  // same pitch.
  size_t origin() const { return size_t(guard) * modulo + guard; }
};

// Brings the member's pixels to the reference's 32-bit form, so that one comparison serves all
// depths.
template <class Pixel>
std::vector<uint32_t> widen(const std::vector<Pixel>& v) {
  return std::vector<uint32_t>(v.begin(), v.end());
}

// The element's bytes in a block of their own that ends where they end,
// `align` bytes after a word boundary.
struct Element {
  // The allocation ends with the element's last byte, so a read past it leaves the block, where a
  // memory checker can see it. The source pointer may be off a word boundary.
  std::unique_ptr<uint8_t[]> block;
  const uint8_t* data;
  int modulo;
  Element(std::mt19937& rng, const BlockMoveScene& s, int align) {
    const bool cols = s.walk == DestWalk::cols;
    const int per_line = cols ? s.src_height : s.src_width;
    // A packed line of 5 pens takes 3 bytes. Up to three more follow, filled with 0xee by
    // element_bytes, so a member that steps by the width instead of the modulo goes astray.
    modulo = (s.form == SourceForm::p4 ? (per_line + 1) / 2 : per_line) + uniform(rng, 0, 3);
    const std::vector<uint8_t> bytes = element_bytes(s, modulo);
    block.reset(new uint8_t[align + bytes.size()]);
    std::memcpy(block.get() + align, bytes.data(), bytes.size());
    data = block.get() + align;
  }
};

// Runs one member and the reference on equal copies of the same frame, then compares the whole
// frame, guards included. Both start from the same skips, flips and sizes, so the scene must
// describe a rectangle inside the element.
template <class Pixel>
void check_member(std::mt19937& rng, const Member& m, const BlockMoveScene& s, int align, int marked_row = -1) {
  const Element e(rng, s, align);
  Frame want(rng, s, marked_row);
  // Taken before the reference draws into the frame; the member works on these copies only.
  std::vector<Pixel> dest(want.dest.begin(), want.dest.end());
  std::vector<uint8_t> pri = want.pri;
  m.call({e.data, e.modulo, &s, dest.data() + want.origin(), want.modulo, pri.data() + want.origin()});
  reference_block_move(s, want.dest, want.pri, want.origin(), want.modulo);
  ASSERT_EQ(widen(dest), want.dest) << s.src_width << "x" << s.src_height << " skip " << s.left_skip << ","
                                    << s.top_skip << " size " << s.dest_width << "x" << s.dest_height << " flips "
                                    << s.flip_x << s.flip_y << " align " << align;
  ASSERT_EQ(pri, want.pri);
  // The shared value must be the same after the call as the fixture set it.
  ASSERT_EQ(priority_or_value, 0x1f);
}

template <class Pixel>
void run_member(std::mt19937& rng, const Member& m, int align, const std::vector<int>& sizes = small_sizes) {
  check_member<Pixel>(rng, m, random_scene(rng, m.depth, m.rule, m.form, m.walk, m.pri, sizes), align);
}

class NamedMember : public testing::TestWithParam<Member> {};

TEST_P(NamedMember, EqualsTheNaiveDrawer) {
  BlockMoveTables tables;
  // Seeding from the name gives each member its own sequence, which does not depend on what other
  // tests drew. The hash is the library's, so sequences may differ between platforms.
  std::mt19937 rng(std::hash<std::string>{}(GetParam().name) & 0xffffffffu);
  for (int round = 0; round < 300; round++) {
    randomise_tables(rng, tables);
    // The round also picks the source offset, so each of the four alignments gets 75 rounds.
    if (GetParam().depth == 8) run_member<uint8_t>(rng, GetParam(), round % 4);
    else if (GetParam().depth == 16) run_member<uint16_t>(rng, GetParam(), round % 4);
    else run_member<uint32_t>(rng, GetParam(), round % 4);
    // The fatal assertion only leaves check_member. Without this test the loop would go on and
    // report every later round as well.
    if (HasFatalFailure()) return;
  }
}

// Long runs for the members that draw rows eight pixels a step: widths past
// one and several 64-pixel chunks, and the 16-pixel packed runs of sprites.
TEST(BlockMoveWideRows, KeyedPriorityRowsEqualTheNaiveDrawer) {
  // The sizes lie on both sides of multiples of 8, 16, 32 and 64, and 130 is two whole 64-pixel
  // chunks with two pixels over.
  const std::vector<int> sizes = {15, 16, 17, 23, 24, 31, 32, 63, 64, 65, 100, 130};
  BlockMoveTables tables;
  std::mt19937 rng(71);
  int checked = 0;
  for (const Member& m : all_members()) {
    // Leaves the 16- and 32-bit keypen members, raw or not, that walk rows with priority.
    if (!m.pri || m.walk != DestWalk::rows || m.depth == 8 ||
        block_move_rule_base(m.rule) != BlockMoveRule::keypen)
      continue;
    checked++;
    for (int round = 0; round < 150; round++) {
      randomise_tables(rng, tables);
      if (m.depth == 16) run_member<uint16_t>(rng, m, round % 4, sizes);
      else run_member<uint32_t>(rng, m, round % 4, sizes);
      if (HasFatalFailure()) return;
    }
  }
  // Fails if the filter above matched nothing, which would otherwise pass without testing a single
  // member.
  EXPECT_GT(checked, 0);
}

// Whole 16-pixel packed elements as sprites are drawn, element by element:
// every flip, clipped at each side, masks of none, one, two and many
// numbers (and of clear-bit numbers), the key pen at 15 and 0, priority
// bytes without the shadow mark and with it in one row.
TEST(BlockMoveWideRows, SixteenPixelPackedElementsEqualTheNaiveDrawer) {
  // The rectangle, the mask and the key replace the random scene's own. marked_row goes to Frame,
  // where -2 means no marks inside the rectangle.
  struct Case {
    const char* what;
    int left_skip, top_skip, dest_width, dest_height;
    uint32_t pri_mask;
    uint32_t key;
    int marked_row;
  };
  // Each set mask bit closes one priority number: 0x80000002 closes 1 and 31. Closing 31 protects
  // pixels drawn before, since drawing leaves 0x1f in their bytes. Every row keeps skip + size
  // within 16, as the clipped ones show: 5 + 11 and 6 + 10.
  const Case cases[] = {
      {"whole, two numbers", 0, 0, 16, 16, 0x80000002u, 15, -2},
      {"whole, no mask", 0, 0, 16, 16, 0, 15, -2},
      {"whole, one number", 0, 0, 16, 16, 0x80000000u, 0, -2},
      {"whole, many numbers", 0, 0, 16, 16, 0x800000feu, 15, -2},
      {"whole, clear-bit numbers", 0, 0, 16, 16, 0xfffbfffeu, 15, -2},
      {"whole, every number", 0, 0, 16, 16, 0xffffffffu, 15, -2},
      {"shadow mark in row 5", 0, 0, 16, 16, 0x80000002u, 15, 5},
      {"clipped at the top", 0, 6, 16, 10, 0x80000002u, 15, -2},
      {"clipped at the bottom", 0, 0, 16, 3, 0x80000006u, 15, -2},
      {"one row", 0, 9, 16, 1, 0x80000002u, 15, -2},
      {"clipped on the left", 5, 0, 11, 16, 0x80000002u, 15, -2},
      {"clipped on the right", 0, 0, 7, 16, 0x80000002u, 15, -2},
      {"clipped on the left, even", 4, 2, 12, 12, 0x800000f0u, 15, -2},
  };
  BlockMoveTables tables;
  std::mt19937 rng(1671);
  int checked = 0;
  for (const Member& m : all_members()) {
    if (!m.pri || m.walk != DestWalk::rows || m.form != SourceForm::p4 || m.depth == 8 ||
        block_move_rule_base(m.rule) != BlockMoveRule::keypen)
      continue;
    checked++;
    for (const Case& c : cases)
      for (int flips = 0; flips < 4; flips++)
        for (int round = 0; round < 4; round++) {
          SCOPED_TRACE(m.name + ": " + c.what + ", flips " + std::to_string(flips));
          randomise_tables(rng, tables);
          // A size list of just 16 fixes both dimensions; the random rectangle and flips are then
          // overwritten.
          BlockMoveScene s = random_scene(rng, m.depth, m.rule, m.form, m.walk, m.pri, {16});
          s.left_skip = c.left_skip;
          s.top_skip = c.top_skip;
          s.dest_width = c.dest_width;
          s.dest_height = c.dest_height;
          // Bit 0 of the counter is the horizontal flip and bit 1 the vertical, so 0 to 3 covers
          // every pair.
          s.flip_x = flips & 1;
          s.flip_y = flips >> 1;
          s.pri_mask = c.pri_mask;
          // The old key's pixels take the new key; one row is all key.
          for (uint8_t& p : s.pens)
            if (p == s.pen_arg) p = uint8_t(c.key);
          // Row 7 gives a line with nothing to draw. It lies inside most of the cases' rectangles,
          // but outside the three-row and one-row ones when there is no vertical flip.
          for (int x = 0; x < 16; x++) s.pens[size_t(7 * 16 + x)] = uint8_t(c.key);
          // Only now, since the loop above compares with the old key. If the scene drew a key
          // wider than a byte, no pen matched it there and row 7 is the only certain run of key
          // pixels.
          s.pen_arg = c.key;
          // The round, 0 to 3, serves as the source offset too.
          if (m.depth == 16) check_member<uint16_t>(rng, m, s, round, c.marked_row);
          else check_member<uint32_t>(rng, m, s, round, c.marked_row);
          if (HasFatalFailure()) return;
        }
  }
  EXPECT_GT(checked, 0);
}

// Member names are unique, as the family test checks, so they can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(BlockMove, NamedMember, testing::ValuesIn(all_members()),
                         [](const testing::TestParamInfo<Member>& info) { return info.param.name; });

// ---- the drawing cores: every cell, reached through clipping

struct ModeRule {
  int mode;
  BlockMoveRule rule;
};
// Ties each core mode to the rule the reference applies for it. An entry added here gets cells at
// each depth unless core_cells leaves it out.
const ModeRule mode_rules[] = {
    {PENMODE_OPAQUE, BlockMoveRule::opaque},       {PENMODE_OPAQUE_RAW, BlockMoveRule::opaque_raw},
    {PENMODE_KEYPEN, BlockMoveRule::keypen},       {PENMODE_KEYPEN_RAW, BlockMoveRule::keypen_raw},
    {PENMODE_KEYMASK, BlockMoveRule::keymask},     {PENMODE_KEYMASK_RAW, BlockMoveRule::keymask_raw},
    {PENMODE_KEYCOLOR, BlockMoveRule::keycolor},   {PENMODE_PENACTION, BlockMoveRule::penaction},
    {PENMODE_PENACTION_RAW, BlockMoveRule::penaction_raw}, {PENMODE_OR_RAW, BlockMoveRule::or_raw},
    {PENMODE_ALPHAPEN, BlockMoveRule::alphapen},   {PENMODE_ALPHA, BlockMoveRule::alpha},
};

struct CoreCell {
  int depth;
  ModeRule mode;
  bool packed, cols, pri;
};
void PrintTo(const CoreCell& c, std::ostream* os) {
  *os << "depth " << c.depth << " mode " << c.mode.mode << (c.packed ? " p4" : " b8") << (c.cols ? " cols" : " rows")
      << (c.pri ? " pri" : "");
}
// Twelve modes with eight layouts each give 96 cells at 16 and at 32 bits; at 8 bits the two alpha
// modes are left out, which leaves 80.
std::vector<CoreCell> core_cells() {
  std::vector<CoreCell> cells;
  for (int depth : {8, 16, 32})
    for (const ModeRule& m : mode_rules) {
      if (depth == 8 && (m.mode == PENMODE_ALPHAPEN || m.mode == PENMODE_ALPHA)) continue;
      // The bits of i are packed, columns and priority: 5 is a packed element walked by rows with
      // a priority bitmap.
      for (int i = 0; i < 8; i++) cells.push_back({depth, m, (i & 4) != 0, (i & 2) != 0, (i & 1) != 0});
    }
  return cells;
}

// A bitmap's whole block of pixels (margins included) as plain values.
template <class T = uint32_t>
std::vector<T> block_of(const HostBitmap* b) {
  // The margin counts on both sides of the height, and the row pitch comes from the bitmap helper,
  // not from the width, so every allocated pixel is compared.
  const size_t n = size_t(b->height + 2 * BITMAP_MARGIN) * bitmap_row_pixels(b->width);
  std::vector<T> v(n);
  for (size_t i = 0; i < n; i++) {
    switch (bitmap_pixel_bytes(b->depth)) {
      case 1: v[i] = static_cast<const uint8_t*>(b->pixels)[i]; break;
      case 2: v[i] = static_cast<const uint16_t*>(b->pixels)[i]; break;
      default: v[i] = T(static_cast<const uint32_t*>(b->pixels)[i]); break;
    }
  }
  return v;
}
// Margins are filled with noise as well, so that a stray write there changes a value that is
// compared.
void fill_block(HostBitmap* b, std::mt19937& rng) {
  const size_t n = size_t(b->height + 2 * BITMAP_MARGIN) * bitmap_row_pixels(b->width) * bitmap_pixel_bytes(b->depth);
  for (size_t i = 0; i < n; i++) static_cast<uint8_t*>(b->pixels)[i] = uint8_t(rng());
}
// Turns bitmap coordinates into an index of block_of's result, where (0, 0) lies one margin down
// and one margin in.
size_t block_index(const HostBitmap* b, int x, int y) {
  return size_t(y + BITMAP_MARGIN) * bitmap_row_pixels(b->width) + BITMAP_MARGIN + x;
}

// A machine whose colour tables are the scene's: no identity table, so no
// pen mode is turned into another.
struct CoreMachine {
  VideoMachineScope machine;
  HeadlessHost host;
  // Stores pointers into the scene's vectors, so the scene must outlive this object and its
  // colours must not be resized meanwhile.
  CoreMachine(int depth, BlockMoveScene& s) : machine(0, depth, VIDEO_SUPPORTS_DIRTY) {
    machine.desc.color_table_len = 256;
    machine.desc.total_colors = 256;
    machine.runtime.remapped_colortable = s.colour_pens.data();
    machine.runtime.game_colortable = s.game_colours.data();
  }
};

// The set borrows the element's bytes and the scene's pens, so both must outlive it. The casts
// only remove const because the set's fields are plain pointers.
GfxSet set_of(const Element& e, const BlockMoveScene& s) {
  GfxSet set{};
  set.width = s.src_width;
  set.height = s.src_height;
  set.total_elements = 1;
  set.color_granularity = 256;
  set.colortable = const_cast<uint32_t*>(s.colour_pens.data());
  set.pixels = const_cast<uint8_t*>(e.data);
  set.line_modulo = e.modulo;
  set.flags = (s.form == SourceForm::p4 ? GFXSET_PACKED : 0) | (s.walk == DestWalk::cols ? GFXSET_COLS : 0);
  return set;
}

// Picks the core by the destination's depth and draws element 0. A null clip means the whole
// bitmap and a null priority bitmap the form without priority.
void draw_core(HostBitmap* dest, const GfxSet* set, uint32_t color, int fx, int fy, int x, int y, const ClipRect* clip,
               int mode, uint32_t pen_arg, HostBitmap* pri, uint32_t mask) {
  if (dest->depth == 8) drawgfx_core8(dest, set, 0, color, fx, fy, x, y, clip, mode, pen_arg, pri, mask);
  else if (dest->depth == 16) drawgfx_core16(dest, set, 0, color, fx, fy, x, y, clip, mode, pen_arg, pri, mask);
  else drawgfx_core32(dest, set, 0, color, fx, fy, x, y, clip, mode, pen_arg, pri, mask);
}

class CoreCellTest : public testing::TestWithParam<CoreCell> {};

TEST_P(CoreCellTest, ClipsMarksAndEqualsTheNaiveDrawer) {
  const CoreCell& cell = GetParam();
  BlockMoveTables tables;
  // The seed is made from the cell's own fields, so one failing cell can be run alone with the
  // same draws.
  std::mt19937 rng(uint32_t(cell.depth * 1000 + cell.mode.mode * 16 + cell.packed * 4 + cell.cols * 2 + cell.pri));
  constexpr int W = 20, H = 14;
  for (int round = 0; round < 150; round++) {
    randomise_tables(rng, tables);
    const SourceForm form = cell.packed ? SourceForm::p4 : SourceForm::b8;
    const DestWalk walk = cell.cols ? DestWalk::cols : DestWalk::rows;
    // Only the element, the flips and the tables of this scene are kept; its skips and sizes are
    // replaced below by what clipping leaves.
    BlockMoveScene s = random_scene(rng, cell.depth, cell.mode.rule, form, walk, cell.pri);
    CoreMachine m(cell.depth, s);
    const Element e(rng, s, round % 4);
    const GfxSet set = set_of(e, s);
    HostBitmap* dest = osd_alloc_bitmap(W, H, cell.depth);
    HostBitmap* pri = osd_alloc_bitmap(W, H, 8);
    fill_block(dest, rng);
    fill_block(pri, rng);
    // The range runs from just off the left or top edge to just off the right or bottom one, so
    // some draws miss the bitmap altogether.
    const int x = uniform(rng, -s.src_width, W), y = uniform(rng, -s.src_height, H);
    // The four edges are drawn independently. A clip can reach outside the bitmap, or have its
    // minimum above its maximum and so be empty.
    ClipRect clip{uniform(rng, -2, W + 1), uniform(rng, -2, W + 1), uniform(rng, -2, H + 1), uniform(rng, -2, H + 1)};
    const bool clipped = uniform(rng, 0, 1) == 1;
    // Both snapshots are taken after the fill and before the core draws.
    std::vector<uint32_t> want = block_of(dest);
    std::vector<uint8_t> want_pri = block_of<uint8_t>(pri);

    // The rectangle: the element inside the bitmap and the clip.
    int sx = std::max(x, 0), ex = std::min(x + s.src_width - 1, W - 1);
    int sy = std::max(y, 0), ey = std::min(y + s.src_height - 1, H - 1);
    if (clipped) {
      sx = std::max(sx, clip.min_x);
      ex = std::min(ex, clip.max_x);
      sy = std::max(sy, clip.min_y);
      ey = std::min(ey, clip.max_y);
    }
    std::vector<DirtyRect> want_marks;
    // With an empty rectangle the wanted pixels stay as they were and no dirty mark is expected.
    if (sx <= ex && sy <= ey) {
      s.left_skip = sx - x;
      s.top_skip = sy - y;
      s.dest_width = ex - sx + 1;
      s.dest_height = ey - sy + 1;
      reference_block_move(s, want, want_pri, block_index(dest, sx, sy), bitmap_row_pixels(W));
      want_marks.push_back({sx, sy, ex, ey});
    }
    const bool raw = block_move_rule_raw(s.rule);
    // The alphapen mode takes both pens in one argument, the key in the low byte and the alpha pen
    // above it: key 4 and alpha pen 6 make 0x604. The key fits, because this rule never gets a
    // wide one.
    const uint32_t pen_arg = cell.mode.mode == PENMODE_ALPHAPEN ? s.pen_arg | uint32_t(s.alpha_pen) << 8 : s.pen_arg;
    // The core gets the position and the clip, not the rectangle, so it has to reach the same
    // skips by itself. Raw modes take the base as the colour, the others colour code 0.
    draw_core(dest, &set, raw ? uint32_t(s.colour_base) : 0, s.flip_x, s.flip_y, x, y, clipped ? &clip : nullptr,
              cell.mode.mode, pen_arg, cell.pri ? pri : nullptr, s.pri_mask);
    EXPECT_EQ(block_of(dest), want) << "round " << round;
    if (cell.pri) {
      EXPECT_EQ(block_of<uint8_t>(pri), want_pri) << "round " << round;
    }
    // Exactly one mark with the clipped inclusive edges is expected, or none when nothing is
    // visible. The host is new in each round, so no earlier marks are in its list.
    EXPECT_EQ(m.host.dirty_rect_list(), want_marks) << "round " << round;
    // The checks above do not return on failure, so both bitmaps are released before the loop can
    // end.
    osd_release_bitmap(dest);
    osd_release_bitmap(pri);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(DrawCore, CoreCellTest, testing::ValuesIn(core_cells()),
                         [](const testing::TestParamInfo<CoreCell>& info) {
                           const CoreCell& c = info.param;
                           // The name is built from every field of the cell and so is unique; the
                           // printed form has spaces, which a test name may not contain.
                           return "Depth" + std::to_string(c.depth) + "Mode" + std::to_string(c.mode.mode) +
                                  (c.packed ? "P4" : "B8") + (c.cols ? "Cols" : "Rows") + (c.pri ? "Pri" : "");
                         });

}  // namespace
