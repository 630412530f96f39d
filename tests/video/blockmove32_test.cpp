// The cases the 32-bit members and core are known by: single pixels,
// skips and flips, nibble order, the identity table, messages, word skips,
// masks, priority bytes and the blend's top byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "msdos/bitmap.h"
#include "support/headless_host.h"
#include "ui/ui_message.h"
#include "video/alpha.h"
#include "video/blockmove_members.h"
#include "video/drawcore.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "blockmove_fixture.h"
#include "video_fixture.h"

using namespace vorn_test;

namespace {

// pens[p] = 0x01000100 + p: above 0xFFFF, with a top byte.
std::vector<uint32_t> wide_pens() {
  // No entry is zero, so a drawn pixel differs from an untouched one. The values also lie far
  // above the fixture's 4000 palette entries, where the shadow lookup returns its input.
  std::vector<uint32_t> v(256);
  for (int i = 0; i < 256; i++) v[size_t(i)] = 0x01000100u + uint32_t(i);
  return v;
}

// Owns one host bitmap for the length of a case. Pass it by reference: a copy would release the
// same bitmap a second time.
struct Bitmap32 {
  HostBitmap* b;
  Bitmap32(int w, int h, int depth = 32) : b(osd_alloc_bitmap(w, h, depth)) {}
  ~Bitmap32() { osd_release_bitmap(b); }
  uint32_t& at(int x, int y) const { return static_cast<uint32_t*>(b->line[y])[x]; }
  // Reads the line as bytes, so it is meant for bitmaps made with depth 8, while at() is meant for
  // depth 32.
  uint8_t& pri(int x, int y) const { return static_cast<uint8_t*>(b->line[y])[x]; }
  int modulo() const {
    return int(static_cast<uint32_t*>(b->line[1]) - static_cast<uint32_t*>(b->line[0]));
  }
};

// A graphics set of one element over bytes it owns. The set points into the vector, so the vector
// must not be resized and the object must stay where it was built.
struct Element {
  std::vector<uint8_t> bytes;
  GfxSet set{};
  Element(int w, int h, std::vector<uint8_t> b, uint32_t* colours, uint32_t flags = 0, int modulo = 0)
      : bytes(std::move(b)) {
    set.width = w;
    set.height = h;
    set.total_elements = 1;
    set.color_granularity = 256;
    set.total_color_codes = 1;
    set.colortable = colours;
    set.pixels = bytes.data();
    // Without an explicit modulo, lines are packed tight. Two pens share a byte in packed sets and
    // an odd width rounds up, so 5 pixels take 3 bytes.
    set.line_modulo = modulo != 0 ? modulo : (flags & GFXSET_PACKED) ? (w + 1) / 2 : w;
    set.element_modulo = set.line_modulo * h;
    set.flags = flags;
  }
};

struct EdgeCase {
  const char* name;
  void (*check)();
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// Mode numbers passed as they are to the core; 9 is left out of the list.
const int modes_drawn[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};

const EdgeCase cases[] = {
    {"OnePixelRectangleInEveryModeAndWalk",
     [] {
       BlockMoveTables t;
       std::vector<uint32_t> pens = wide_pens();
       // Every game colour is 9 while the pen argument is 0, so the colour-keyed mode finds no
       // match and draws.
       std::vector<uint16_t> game(256, 9);
       // The fixture leaves every action at zero, so the pen-action modes need this to draw pen 7.
       for (uint8_t& a : pen_action_table) a = PEN_ACTION_DRAW;
       for (int mode : modes_drawn)
         for (uint32_t flags : {0u, uint32_t(GFXSET_COLS)}) {
           VideoMachineScope m(0, 32);
           m.desc.color_table_len = 256;
           m.desc.total_colors = 256;
           m.runtime.remapped_colortable = pens.data();
           m.runtime.game_colortable = game.data();
           Element e(4, 4, std::vector<uint8_t>(16, 7), pens.data(), flags);
           Bitmap32 b(8, 8);
           // The order is min x, max x, min y, max y. The element at (1, 3) covers x 1-4 and y
           // 3-6, so only the pixel (2, 5) is left, from element column 1 and row 2.
           const ClipRect clip{2, 2, 5, 5};
           // Raw modes add the pen to the colour argument, giving 0x100007. The others take colour
           // code 0 and read the value from the pens.
           drawgfx_core32(b.b, &e.set, 0, pen_mode_raw(mode) ? 0x100000 : 0, 0, 0, 1, 3, &clip, mode, 0, nullptr, 0);
           for (int y = 0; y < 8; y++)
             for (int x = 0; x < 8; x++) EXPECT_EQ(b.at(x, y) != 0, x == 2 && y == 5) << mode << " " << flags;
         }
     }},
    {"LeftSkipAndFlip",
     [] {
       std::vector<uint32_t> pens = wide_pens();
       std::vector<uint8_t> cols(16);
       for (int i = 0; i < 16; i++) cols[size_t(i)] = uint8_t(i);
       VideoMachineScope m(0, 32);
       Element e(16, 1, cols, pens.data());
       Bitmap32 b(32, 2);
       // At x = -3 the first three pens are cut off, so pens 3 to 15 land on x 0 to 12. With the
       // flip in the next call the visible run starts at pen 15 - 3 = 12 and falls to 0.
       drawgfx_core32(b.b, &e.set, 0, 0, 0, 0, -3, 0, nullptr, PENMODE_OPAQUE_RAW, 0, nullptr, 0);
       drawgfx_core32(b.b, &e.set, 0, 0, 1, 0, -3, 1, nullptr, PENMODE_OPAQUE_RAW, 0, nullptr, 0);
       EXPECT_EQ(b.at(0, 0), 3u);
       EXPECT_EQ(b.at(12, 0), 15u);
       EXPECT_EQ(b.at(13, 0), 0u);
       EXPECT_EQ(b.at(0, 1), 12u);
       EXPECT_EQ(b.at(12, 1), 0u);
     }},
    {"PackedOddStartAndRowOfFive",
     [] {
       std::vector<uint32_t> pens = wide_pens();
       VideoMachineScope m(0, 32);
       // Pens 1..8 packed, low nibble first.
       Element e(8, 1, {0x21, 0x43, 0x65, 0x87}, pens.data(), GFXSET_PACKED);
       Bitmap32 b(16, 1);
       const ClipRect clip{0, 4, 0, 0};
       // Starting at x = -1 skips pen 1, the low nibble of the first byte, so the row begins on a
       // high nibble. The clip keeps five pixels, pens 2 to 6, and the key 0 matches none of them.
       drawgfx_core32(b.b, &e.set, 0, 0x20000, 0, 0, -1, 0, &clip, PENMODE_KEYPEN_RAW, 0, nullptr, 0);
       for (int x = 0; x < 5; x++) EXPECT_EQ(b.at(x, 0), 0x20000u + uint32_t(x + 2)) << x;
       EXPECT_EQ(b.at(5, 0), 0u);
     }},
    {"IdentityTableTurnsTheKeyedModeRaw",
     [] {
       std::vector<uint32_t> remapped(256);
       for (int i = 0; i < 256; i++) remapped[size_t(i)] = 0xabc000u + uint32_t(i) * 7;
       VideoMachineScope m(0, 32);
       // A table length of zero is what makes the pens an identity table here.
       m.desc.color_table_len = 0;
       m.desc.total_colors = 256;
       m.runtime.remapped_colortable = remapped.data();
       // The colours begin 32 entries into the remapped table. Pen 1 must therefore come out as
       // the index 33 and not as the entry stored there, which is what the raw draw with colour 32
       // gives.
       Element e(4, 1, {0, 1, 2, 3}, remapped.data() + 32);
       Bitmap32 a(8, 1), b(8, 1);
       drawgfx_core32(a.b, &e.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, nullptr, 0);
       drawgfx_core32(b.b, &e.set, 0, 32, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN_RAW, 0, nullptr, 0);
       for (int x = 0; x < 8; x++) EXPECT_EQ(a.at(x, 0), b.at(x, 0)) << x;
       EXPECT_EQ(a.at(1, 0), 33u);
     }},
    {"UnsupportedModeMessagesAndNothingOutsideTheClip",
     [] {
       std::vector<uint32_t> pens = wide_pens();
       HeadlessHost host;
       VideoMachineScope m(0, 32, VIDEO_SUPPORTS_DIRTY);
       Element e(4, 1, {1, 1, 1, 1}, pens.data());
       Bitmap32 b(8, 1), pri(8, 1, 8);
       // Emptied first, so the text read afterwards can only come from the calls that follow.
       ui_message_text[0] = 0;
       // Having a priority bitmap or not selects which of the two messages appears.
       drawgfx_core32(b.b, &e.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_COMBINE, 0, pri.b, 0);
       EXPECT_STREQ(ui_message_text, "pdrawgfx pen mode not supported");
       drawgfx_core32(b.b, &e.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_COMBINE, 0, nullptr, 0);
       EXPECT_STREQ(ui_message_text, "drawgfx pen mode not supported");
       EXPECT_EQ(host.dirty_rects(), 2);  // marked before the mode is checked
       EXPECT_EQ(b.at(0, 0), 0u);
       ui_message_text[0] = 0;
       const ClipRect away{6, 7, 0, 0};
       // The element covers x 0-3 and the clip x 6-7, so nothing is left to draw. Neither the
       // message nor a third dirty mark may appear, even though the mode is unsupported.
       drawgfx_core32(b.b, &e.set, 0, 0, 0, 0, 0, 0, &away, PENMODE_COMBINE, 0, nullptr, 0);
       EXPECT_STREQ(ui_message_text, "");
       EXPECT_EQ(host.dirty_rects(), 2);
     }},
    {"MaskZeroStoresThroughTheShadowMapAndRewritesTouchedBytes",
     [] {
       BlockMoveTables t;
       std::vector<uint32_t> pens(256);
       // The largest value is 255 * 11 = 2805, below the fixture's 4000 entries, so the shadow map
       // applies to each of these colours.
       for (int i = 0; i < 256; i++) pens[size_t(i)] = uint32_t(i) * 11;
       VideoMachineScope m(0, 32);
       m.desc.color_table_len = 256;
       Element e(4, 1, {1, 0, 2, 3}, pens.data());
       Bitmap32 b(4, 1), pri(4, 1, 8);
       // A drawn pixel's byte becomes (byte & 0x7f) | 0x1f: 0x85 gives 0x1f and 0xe2 gives 0x7f.
       // Bit 7 is set in the first and last byte, so those two pixels are stored through the
       // shadow map.
       const uint8_t bytes[4] = {0x85, 0x60, 0x01, 0xe2};
       for (int x = 0; x < 4; x++) pri.pri(x, 0) = bytes[x];
       drawgfx_core32(b.b, &e.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, pri.b, 0);
       EXPECT_EQ(b.at(0, 0), reference_shadow(11));
       EXPECT_EQ(b.at(1, 0), 0u);
       EXPECT_EQ(b.at(2, 0), 22u);
       EXPECT_EQ(b.at(3, 0), reference_shadow(33));
       EXPECT_EQ(pri.pri(0, 0), 0x1f);
       EXPECT_EQ(pri.pri(1, 0), 0x60);  // transparent: untouched
       EXPECT_EQ(pri.pri(2, 0), 0x1f);
       EXPECT_EQ(pri.pri(3, 0), 0x7f);
     }},
    {"SevenPixelsOnePastAlignmentAndWholeWordSkips",
     [] {
       const std::vector<uint32_t> pens = wide_pens();
       // The forced alignment makes src + 1 start exactly one byte past a word boundary: three
       // single pixels come first, then the aligned word at 4-7.
       alignas(4) uint8_t src[12] = {0, 5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0};
       src[7] = 9;  // the word at 4-7 has one drawn byte
       uint32_t dest[7] = {};
       // The key 5 hides everything but the 9 in the last byte. A skip that looked at less than
       // the whole word would lose it.
       blockmove32_keypen_row(src + 1, 7, 1, 8, 0, 0, 0, 0, dest, 7, 1, 8, pens.data(), 5);
       for (int i = 0; i < 7; i++) EXPECT_EQ(dest[i], i == 6 ? pens[9] : 0u) << i;
       // A key wider than a byte never matches a pen.
       blockmove32_keypen_row(src + 1, 7, 1, 8, 0, 0, 0, 0, dest, 7, 1, 8, pens.data(), 0x105);
       EXPECT_EQ(dest[0], pens[5]);
     }},
    {"PenMaskTakesThePenModuloThirtyTwo",
     [] {
       const std::vector<uint32_t> pens = wide_pens();
       const uint8_t src[3] = {32, 31, 1};
       uint32_t dest[3] = {7, 7, 7};
       // Bits 0 and 31 are set. Pen 32 counts as 0 and pen 31 as itself, so both are transparent
       // and only pen 1 is stored.
       blockmove32_keymask_row(src, 3, 1, 3, 0, 0, 0, 0, dest, 3, 1, 3, pens.data(), 0x80000001u);
       EXPECT_EQ(dest[0], 7u);
       EXPECT_EQ(dest[1], 7u);
       EXPECT_EQ(dest[2], pens[1]);
     }},
    {"AlphaPenEqualToTheKeyIsSkipped",
     [] {
       BlockMoveTables t;
       const std::vector<uint32_t> pens = wide_pens();
       const uint8_t src[2] = {4, 6};
       uint32_t dest[2] = {0x010203, 0x010203};
       // The last two arguments are the key and the alpha pen. Pen 4 is both, and the key wins;
       // pen 6 is neither, so it is stored plainly.
       blockmove32_alphapen_row(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), 4, 4);
       EXPECT_EQ(dest[0], 0x010203u);
       EXPECT_EQ(dest[1], pens[6]);
       // Now 6 is the alpha pen. Its destination already holds pens[6] from the call above, so the
       // colour is blended with itself; the two calls must keep this order.
       blockmove32_alphapen_row(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), 0, 6);
       EXPECT_EQ(dest[1], reference_blend(pens[6], pens[6], 32));
     }},
    {"PriorityBytesWithTheShadowMarkAndAClosedBit",
     [] {
       BlockMoveTables t;
       std::vector<uint32_t> pens(256);
       for (int i = 0; i < 256; i++) pens[size_t(i)] = uint32_t(i) * 11;  // inside the map
       const uint8_t src[2] = {1, 2};
       uint32_t dest[2] = {0, 0};
       uint8_t pri[2] = {0x85, 0x03};
       // The low five bits of a priority byte choose the mask bit. 0x85 gives 5, which is open,
       // and its bit 7 sends the colour through the shadow map. 0x03 gives 3, which is closed: the
       // pixel stays, but its byte is still rewritten.
       blockmove32_opaque_row_pri(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), pri, 1u << 3);
       EXPECT_EQ(dest[0], reference_shadow(pens[1]));
       EXPECT_EQ(dest[1], 0u);
       EXPECT_EQ(pri[0], 0x1f);
       EXPECT_EQ(pri[1], 0x1f);
     }},
    {"ColumnMemberWithBothFlipsStartsBottomRight",
     [] {
       const std::vector<uint32_t> pens = wide_pens();
       // Two source lines (destination columns) of three pens.
       const uint8_t src[6] = {1, 2, 3, 4, 5, 6};
       uint32_t dest[3][2] = {};
       blockmove32_opaque_raw_col(src, 2, 3, 3, 0, 0, 1, 1, &dest[0][0], 2, 3, 2, 0x1000);
       EXPECT_EQ(dest[2][1], 0x1001u);
       EXPECT_EQ(dest[0][1], 0x1003u);
       EXPECT_EQ(dest[2][0], 0x1004u);
       EXPECT_EQ(dest[0][0], 0x1006u);
     }},
    {"ShadowMarkFlagClearsBitSeven",
     [] {
       BlockMoveTables t;
       const std::vector<uint32_t> pens = wide_pens();
       pen_action_table[2] = PEN_ACTION_SHADOW;
       const uint8_t src[1] = {2};
       uint32_t dest[1] = {40};
       uint8_t pri[1] = {0x83};
       // Set after the fixture is built, because its constructor clears the flag; its destructor
       // clears it again for the next case.
       shadow_mark_flag = 1;
       blockmove32_penaction_row_pri(src, 1, 1, 1, 0, 0, 0, 0, dest, 1, 1, 1, pens.data(), pri, 0, 0);
       EXPECT_EQ(pri[0], 0x03);
       // The byte came in with bit 7 set, so the value is shadowed twice: 40 becomes 1773 and then
       // 400.
       EXPECT_EQ(dest[0], reference_shadow(reference_shadow(40)));
       EXPECT_EQ(priority_or_value, 0x1f);
     }},
    {"SystemRowsLeaveTheBlendWithoutItsTopByte",
     [] {
       // No table scope is used here, so the row pointers are saved by hand before the build and
       // put back at the end.
       const uint8_t* saved_s = alpha_source_row;
       const uint8_t* saved_d = alpha_dest_row;
       alpha_tables_build();
       const std::vector<uint32_t> pens = wide_pens();
       const uint8_t src[1] = {0x34};
       uint32_t dest[1] = {0xff00ff00};
       blockmove32_alpha_row(src, 1, 1, 1, 0, 0, 0, 0, dest, 1, 1, 1, pens.data(), 0);
       // pens[0x34] is 0x01000134. Its three low channels come through whole, the destination's
       // 0xff in the middle channel adds nothing, and the top bytes of both are dropped.
       EXPECT_EQ(dest[0], 0x000134u);
       alpha_source_row = saved_s;
       alpha_dest_row = saved_d;
     }},
};

class Block32Case : public ::testing::TestWithParam<EdgeCase> {};
TEST_P(Block32Case, Holds) { GetParam().check(); }
// The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(BlockMove32, Block32Case, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
