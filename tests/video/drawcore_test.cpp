// The cases the block moves and drawing cores are known by: wrapping sums,
// nibble order, walk positions, shadows, priority, alpha, the identity
// table, messages and the scanline routines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "msdos/bitmap.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "ui/ui_message.h"
#include "video/blockmove_members.h"
#include "video/drawcore.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "blockmove_fixture.h"
#include "video_fixture.h"

using namespace vorn_test;

namespace {

// pens[p] = 0x100 + p: table values that differ from the pens.
std::vector<uint32_t> offset_pens() {
  std::vector<uint32_t> v(256);
  // The low byte of each entry equals its pen, so an 8-bit destination receives pen 1 as 0x01,
  // while a 16-bit one shows 0x101 and tells a table store from a raw one.
  for (int i = 0; i < 256; i++) v[i] = 0x100u + uint32_t(i);
  return v;
}

// A bitmap freed with the scope.
struct Bitmap {
  // Owned by this struct and released in the destructor. Pass the struct by reference, since a
  // copy would release the same bitmap a second time.
  HostBitmap* b;
  Bitmap(int w, int h, int depth) : b(osd_alloc_bitmap(w, h, depth)) {}
  ~Bitmap() { osd_release_bitmap(b); }
  // Handles 8 and 16 bits per pixel: any depth other than 8 is read as 16-bit units. A 32-bit
  // bitmap therefore has to be read through its line pointers, as the 32-bit case does.
  uint32_t at(int x, int y) const {
    return b->depth == 8 ? static_cast<uint8_t*>(b->line[y])[x] : static_cast<uint16_t*>(b->line[y])[x];
  }
  void set(int x, int y, uint32_t v) {
    if (b->depth == 8) static_cast<uint8_t*>(b->line[y])[x] = uint8_t(v);
    else static_cast<uint16_t*>(b->line[y])[x] = uint16_t(v);
  }
};

// An unpacked, row-wise element of w x h pens.
struct Tile {
  // Backing store for set.pixels, which points into this vector's buffer. The vector must not be
  // resized or reassigned while the set is in use.
  std::vector<uint8_t> pens;
  GfxSet set{};
  // Builds a set with one element, so code 0 is the valid one. One pen takes one byte: a line is w
  // bytes and the element w * h, and p must hold that many pens. The colour table is borrowed and
  // must outlive the tile.
  Tile(int w, int h, std::vector<uint8_t> p, uint32_t* colortable = nullptr, uint32_t granularity = 256)
      : pens(std::move(p)) {
    set.width = w;
    set.height = h;
    set.total_elements = 1;
    set.color_granularity = granularity;
    set.colortable = colortable;
    set.pixels = pens.data();
    set.line_modulo = w;
    set.element_modulo = w * h;
  }
};

// The check is a plain function pointer, so the lambdas in the table can't capture anything. Each
// builds its own fixtures and leaves them at the end of its scope.
struct EdgeCase {
  const char* name;
  void (*check)();
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// The name doubles as the test name, so it must be unique in this table and hold no spaces or
// punctuation.
const EdgeCase cases[] = {
    {"OpaqueUnderAClosedMaskRewritesOnlyThePriorityBytes",
     [] {
       BlockMoveTables t;
       const uint8_t src[4] = {1, 2, 3, 4};
       const std::vector<uint32_t> pens = offset_pens();
       uint8_t dest[4] = {7, 7, 7, 7}, pri[4] = {0x85, 0x60, 0x01, 0xe2};
       // A mask of all ones closes every priority, as the low five bits of the byte pick the mask
       // bit. The pixel is then kept, but its priority byte is still rewritten.
       block_move8_opaque_b8_rows_pri(src, 2, 2, 2, 0, 0, 0, 0, dest, 2, 2, 2, pens.data(), pri, 0xffffffffu);
       EXPECT_EQ(std::vector<uint8_t>(dest, dest + 4), std::vector<uint8_t>(4, 7));
       // The new byte is (old & 0x7f) | 0x1f: bit 7 goes, bits 5 and 6 stay. So 0x85 becomes 0x1f,
       // and 0xe2 becomes 0x62 | 0x1f = 0x7f.
       EXPECT_EQ(std::vector<uint8_t>(pri, pri + 4), (std::vector<uint8_t>{0x1f, 0x7f, 0x1f, 0x7f}));
     }},
    {"KeypenSkipsAWordOfTransparentPensAndSinglePixels",
     [] {
       BlockMoveTables t;
       // The alignment fixes how the run splits: starting at byte 1, the first word boundary is
       // three pixels in. Pen 1 at byte 8 opens the second word and is pixel 7 of the run.
       alignas(4) const uint8_t src[12] = {5, 5, 5, 5, 5, 5, 5, 5, 1, 5, 5, 5};
       const std::vector<uint32_t> pens = offset_pens();
       uint8_t dest[11], pri[11];
       std::memset(dest, 0x33, sizeof dest);
       std::memset(pri, 0x05, sizeof pri);
       // From byte 1: three head pixels, two words (the first all transparent), no tail.
       block_move8_keypen_b8_rows_pri(src + 1, 11, 1, 11, 0, 0, 0, 0, dest, 11, 1, 11, pens.data(), pri, 0u, 5);
       for (int i = 0; i < 11; i++) {
         EXPECT_EQ(dest[i], i == 7 ? 0x01 : 0x33) << i;  // low byte of 0x101
         EXPECT_EQ(pri[i], i == 7 ? 0x1f : 0x05) << i;
       }
     }},
    {"AKeyAbove255NeverSkipsAWord",
     [] {
       BlockMoveTables t;
       // The word equal to the key copied into four bytes holds no key pen.
       const uint32_t key = 0x105u * 0x01010101u;
       alignas(4) uint8_t src[4];
       // The product wraps to 0x06060605, so the bytes are 5 and three 6s in the machine's byte
       // order. A word compare against the key alone would match and drop four pixels that all
       // have to be drawn.
       std::memcpy(src, &key, 4);
       const std::vector<uint32_t> pens = offset_pens();
       uint8_t dest[4] = {}, pri[4] = {};
       block_move8_keypen_b8_rows_pri(src, 4, 1, 4, 0, 0, 0, 0, dest, 4, 1, 4, pens.data(), pri, 0u, 0x105);
       for (int i = 0; i < 4; i++) EXPECT_EQ(dest[i], uint8_t(0x100 + src[i])) << i;
     }},
    {"PackedRunFromAnOddPixelTakesTheHighNibbleFirst",
     [] {
       BlockMoveTables t;
       // Exactly four bytes, so that a read past the run's last byte shows.
       std::unique_ptr<uint8_t[]> line(new uint8_t[4]{0x10, 0x32, 0x54, 0x76});
       uint8_t dest[4] = {};
       // Pixels are stored low nibble first, so pixel 3 is the high nibble of byte 1 and gives 3.
       // The run goes on with 4 and 5 from byte 2 and ends on the low nibble of byte 3.
       block_move8_opaque_raw_p4_rows(line.get(), 8, 1, 4, 3, 0, 0, 0, dest, 4, 1, 4, 0);
       EXPECT_EQ(std::vector<uint8_t>(dest, dest + 4), (std::vector<uint8_t>{3, 4, 5, 6}));
     }},
    {"ColumnWalkReadsLinesAlongColumns",
     [] {
       BlockMoveTables t;
       // Four lines (columns) of five pixels: pixel k of line l is l * 16 + k.
       uint8_t src[20];
       for (int l = 0; l < 4; l++)
         for (int k = 0; k < 5; k++) src[l * 5 + k] = uint8_t(l * 16 + k);
       // The same value serves as both flip flags, so the walk is tested unflipped and turned
       // around in both directions.
       for (int flips : {0, 1}) {
         uint8_t dest[4] = {};
         // Key 255 occurs nowhere in the source, whose largest value is 3 * 16 + 4 = 52, so each
         // pixel is drawn and a wrong position can't hide as a transparent one.
         block_move8_keypen_raw_b8_cols(src, 4, 5, 5, 1, 2, flips, flips, dest, 2, 2, 2, 0, 255);
         for (int j = 0; j < 2; j++)
           for (int i = 0; i < 2; i++) {
             // The skips count from the drawn edge, so with flips they count back from the far
             // end. The first pixel is 1 * 16 + 2 = 18 unflipped and (4 - 1 - 1) * 16 + (5 - 1 -
             // 2) = 34 flipped.
             const int want = flips ? (4 - 1 - 1 - i) * 16 + (5 - 1 - 2 - j) : (1 + i) * 16 + 2 + j;
             EXPECT_EQ(dest[j * 2 + i], want) << "flips " << flips << " at " << i << "," << j;
           }
       }
     }},
    {"RawSumWrapsAt256AndShadowsUnwrapped",
     [] {
       BlockMoveTables t;
       const uint8_t src[2] = {10, 10};
       uint8_t dest[2] = {}, pri[2] = {0x00, 0x80};
       // Both pixels sum to 250 + 10 = 260. The first is stored as 260 - 256 = 4. The second has
       // bit 7 set in its priority byte, so the shadow map is indexed with 260 itself and the
       // result is cut to a byte afterwards.
       block_move8_opaque_raw_b8_rows_pri(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, 250, pri, 0u);
       EXPECT_EQ(dest[0], 4);
       EXPECT_EQ(dest[1], uint8_t(t.shadow[260]));
     }},
    {"KeymaskTestsPenBitsAndPriorityLowBits",
     [] {
       BlockMoveTables t;
       const uint8_t src[3] = {33, 34, 34};
       const std::vector<uint32_t> pens = offset_pens();
       uint8_t dest[3] = {}, pri[3] = {0, 0, 0x3f};
       // The two masks are separate: bit 31 of the first closes priorities whose low five bits are
       // 0x1f, and bit 1 of the second makes pens transparent whose low five bits are 1. Pen 34
       // tests bit 2 and is drawn.
       block_move8_keymask_b8_rows_pri(src, 3, 1, 3, 0, 0, 0, 0, dest, 3, 1, 3, pens.data(), pri, 1u << 31, 1u << 1);
       EXPECT_EQ(dest[0], 0);     // pen 33 is bit 1
       EXPECT_EQ(dest[1], 0x22);  // low byte of 0x122
       EXPECT_EQ(dest[2], 0);     // 0x3f tests mask bit 31
       // This byte reads 0x3f whether it is left alone or rewritten, because 0x3f | 0x1f is again
       // 0x3f.
       EXPECT_EQ(pri[2], 0x3f);
     }},
    {"PenActionsAllZeroDrawNothingAndTheKeyPenIsSkipped",
     [] {
       BlockMoveTables t;
       const uint8_t src[2] = {3, 4};
       const std::vector<uint32_t> pens = offset_pens();
       uint8_t dest[2] = {9, 9}, pri[2] = {0x81, 0x02};
       // Pen 3 is not the key, so what stops it here is its action of zero. Such a pen leaves the
       // priority byte alone too, and the mark in 0x81 survives.
       block_move8_penaction_b8_rows_pri(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), pri, 0u, 4);
       EXPECT_EQ(dest[0], 9);
       EXPECT_EQ(pri[0], 0x81);
       // Pen 4 now has a drawing action but is also the key passed to the call. The key test wins,
       // so neither its pixel nor its priority byte changes.
       pen_action_table[4] = PEN_ACTION_DRAW;
       block_move8_penaction_b8_rows_pri(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), pri, 0u, 4);
       EXPECT_EQ(dest[1], 9);
       EXPECT_EQ(pri[1], 0x02);
     }},
    {"ShadowOverAShadowMarkAppliesTheMapTwice",
     [] {
       BlockMoveTables t;
       pen_action_table[3] = PEN_ACTION_SHADOW;
       const uint8_t src[2] = {3, 3};
       const std::vector<uint32_t> pens = offset_pens();
       uint8_t dest[2] = {20, 20}, pri[2] = {0x83, 0x03};
       // Bit 7 of a priority byte marks a pixel already shadowed. The first pixel starts marked
       // and goes through the map twice, the second starts unmarked and goes through once. Both
       // end marked, with the low bits 3 kept.
       block_move8_penaction_b8_rows_pri(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), pri, 0u, 0);
       EXPECT_EQ(dest[0], uint8_t(t.shadow[t.shadow[20]]));
       EXPECT_EQ(dest[1], uint8_t(t.shadow[20]));
       EXPECT_EQ(pri[0], 0x83);
       EXPECT_EQ(pri[1], 0x83);
       // The draw leaves this global at the value that drawn pixels put into their priority bytes.
       EXPECT_EQ(priority_or_value, 0x1f);
       shadow_mark_flag = 1;
       // Both bytes are 0x83 from the draw before, which this call relies on: with the flag set, a
       // marked byte drops to 0x03.
       block_move8_penaction_b8_rows_pri(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), pri, 0u, 0);
       EXPECT_EQ(pri[0], 0x03);  // the flag clears the mark instead
     }},
    {"OrRawUnderAShadowMarkLooksUpTheWholeSum",
     [] {
       BlockMoveTables t;
       const uint8_t src[1] = {3};
       uint8_t dest[1] = {0x0c}, pri[1] = {0x80};
       // The order is add, then OR, then shadow: 0x100 + 3 = 0x103, and 0x103 | 0x0c = 0x10f. That
       // whole value indexes the map even though the destination holds 8 bits.
       block_move8_or_raw_b8_rows_pri(src, 1, 1, 1, 0, 0, 0, 0, dest, 1, 1, 1, 0x100, pri, 0u, 0);
       EXPECT_EQ(dest[0], uint8_t(t.shadow[0x10f]));
       uint16_t dest16[1] = {0x0c};
       // The 8-bit draw has rewritten the byte, so the mark has to be set again or the 16-bit draw
       // would store 0x10f unshadowed.
       pri[0] = 0x80;
       block_move16_or_raw_b8_rows_pri(src, 1, 1, 1, 0, 0, 0, 0, dest16, 1, 1, 1, 0x100, pri, 0u, 0);
       EXPECT_EQ(dest16[0], t.shadow[0x10f]);
     }},
    {"RawSumWrapsAt65536",
     [] {
       BlockMoveTables t;
       const uint8_t src[1] = {0x20};
       uint16_t dest[1] = {};
       // 0xfff0 + 0x20 = 0x10010, of which a 16-bit pixel keeps 0x0010.
       block_move16_opaque_raw_b8_cols(src, 1, 1, 1, 0, 0, 0, 0, dest, 1, 1, 1, 0xfff0);
       EXPECT_EQ(dest[0], 0x0010);
     }},
    {"AlphaWithTheBuiltRowsStoresTheDrawnLow15Bits",
     [] {
       BlockMoveTables t;
       alpha_tables_build();
       // Bit 15 is set on purpose: the blend covers three 5-bit channels, so 0x9234 comes out as
       // 0x1234.
       std::vector<uint32_t> pens(256, 0x9234);
       const uint8_t src[2] = {1, 2};
       // Two very different backgrounds must give the same result, which shows that the rows as
       // built give the destination no weight.
       uint16_t dest[2] = {0x7fff, 0x0421};
       block_move16_alpha_b8_rows(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), 0);
       EXPECT_EQ(dest[0], 0x1234);
       EXPECT_EQ(dest[1], 0x1234);
     }},
    {"AlphaRowsMovedToHalfAverageTheChannels",
     [] {
       BlockMoveTables t;
       alpha_tables_build();
       // Set after the build, because the built rows give the drawn pixel full weight. With row
       // 128 on both sides each channel is halved and added: (20 + 10) / 2 = 15, (10 + 30) / 2 =
       // 20 and (30 + 2) / 2 = 16.
       alpha_source_row = alpha_table[128];
       alpha_dest_row = alpha_table[128];
       std::vector<uint32_t> pens(256, (20u << 10) | (10u << 5) | 30u);
       const uint8_t src[2] = {5, 3};
       uint16_t dest[2] = {(10u << 10) | (30u << 5) | 2u, 0x7fff};
       uint8_t pri[2] = {};
       // The last two arguments are the transparent pen 0 and the blended pen 5.
       block_move16_alphapen_b8_rows_pri(src, 2, 1, 2, 0, 0, 0, 0, dest, 2, 1, 2, pens.data(), pri, 0u, 0, 5);
       EXPECT_EQ(dest[0], (15u << 10) | (20u << 5) | 16u);  // pen 5 blended
       EXPECT_EQ(dest[1], pens[3]);                          // any other pen stored
     }},
    {"AlphaPenEqualToTheKeyIsTransparent",
     [] {
       BlockMoveTables t;
       const std::vector<uint32_t> pens = offset_pens();
       alignas(4) const uint8_t src[4] = {5, 5, 5, 5};
       uint16_t dest[4] = {1, 2, 3, 4};
       uint8_t pri[4] = {0x80, 0x81, 0x82, 0x83};
       // Pen 5 is given both as the key and as the blended pen, and the key has to win. Four equal
       // pens on a word boundary also take the path that skips a whole word. The marked priority
       // bytes must stay as they are.
       block_move16_alphapen_b8_rows_pri(src, 4, 1, 4, 0, 0, 0, 0, dest, 4, 1, 4, pens.data(), pri, 0u, 5, 5);
       block_move16_alpha_b8_rows_pri(src, 4, 1, 4, 0, 0, 0, 0, dest, 4, 1, 4, pens.data(), pri, 0u, 5);
       EXPECT_EQ(std::vector<uint16_t>(dest, dest + 4), (std::vector<uint16_t>{1, 2, 3, 4}));
       EXPECT_EQ(std::vector<uint8_t>(pri, pri + 4), (std::vector<uint8_t>{0x80, 0x81, 0x82, 0x83}));
     }},
    {"WithoutAShadowMapValuesStayUnshadowed",
     [] {
       BlockMoveTables t;
       shadow_pen_map = nullptr;
       pen_action_table[3] = PEN_ACTION_SHADOW;
       const uint8_t src[2] = {10, 3};
       uint8_t dest[2] = {0, 20}, pri[2] = {0x80, 0x80};
       // The priority byte 0x80 asks for a shadow, but with no map the plain sum 260 is stored,
       // wrapped to 4.
       block_move8_opaque_raw_b8_rows_pri(src, 1, 1, 1, 0, 0, 0, 0, dest, 1, 1, 1, 250, pri, 0u);
       EXPECT_EQ(dest[0], 4);
       // A shadow pen changes the destination through the map, so with no map the 20 already there
       // stays.
       block_move8_penaction_raw_b8_rows_pri(src + 1, 1, 1, 1, 0, 0, 0, 0, dest + 1, 1, 1, 1, 0, pri + 1, 0u, 0);
       EXPECT_EQ(dest[1], 20);
       shadow_pen_map = t.shadow.data();
       // The map is back, but a value at or above the entry count isn't looked up. 20 lies past
       // the 16 entries and is kept.
       palette_entries = 16;  // the map does not hold 20
       block_move8_penaction_raw_b8_rows_pri(src + 1, 1, 1, 1, 0, 0, 0, 0, dest + 1, 1, 1, 1, 0, pri + 1, 0u, 0);
       EXPECT_EQ(dest[1], 20);
     }},
    {"ClipFromTwoOfAnElementAtMinusFive",
     [] {
       BlockMoveTables t;
       VideoMachineScope m(0, 8, VIDEO_SUPPORTS_DIRTY);
       HeadlessHost host;
       std::vector<uint8_t> p(16);
       for (int i = 0; i < 16; i++) p[i] = uint8_t(i + 1);
       Tile tile(16, 1, p);
       Bitmap b(32, 4, 8);
       const ClipRect clip{2, 31, 0, 3};
       // Clipping on the left moves the source along with it: x = 2 is 7 pixels into an element
       // placed at -5. Pens are column + 1, so columns 7 to 15 show as 8 to 16 at x = 2 to 10.
       drawgfx_core8(b.b, &tile.set, 0, 0, 0, 0, -5, 1, &clip, PENMODE_OPAQUE_RAW, 0, nullptr, 0);
       EXPECT_EQ(b.at(1, 1), 0u);
       EXPECT_EQ(b.at(2, 1), 8u);  // element column 7
       EXPECT_EQ(b.at(10, 1), 16u);
       EXPECT_EQ(b.at(11, 1), 0u);
       // Dirty rectangles hold inclusive corners, left, top, right, bottom, and cover the clipped
       // area rather than the whole element.
       EXPECT_EQ(host.dirty_rect_list(), (std::vector<DirtyRect>{{2, 1, 10, 1}}));
     }},
    {"ElementRightOfTheClipDrawsAndMarksNothing",
     [] {
       BlockMoveTables t;
       VideoMachineScope m(0, 8, VIDEO_SUPPORTS_DIRTY);
       HeadlessHost host;
       Tile tile(4, 4, std::vector<uint8_t>(16, 1));
       Bitmap b(32, 8, 8);
       // Clip edges are inclusive, so 9 is the last column that may be drawn and an element at 10
       // starts just outside.
       const ClipRect clip{0, 9, 0, 7};
       drawgfx_core8(b.b, &tile.set, 0, 0, 0, 0, 10, 0, &clip, PENMODE_OPAQUE_RAW, 0, nullptr, 0);
       for (int x = 0; x < 32; x++) EXPECT_EQ(b.at(x, 0), 0u);
       EXPECT_TRUE(host.dirty_rect_list().empty());
     }},
    {"IdentityTableTurnsKeypenIntoRawFromBase48",
     [] {
       BlockMoveTables t;
       std::vector<uint32_t> table(256);
       for (int i = 0; i < 256; i++) table[i] = 0xa0u + uint32_t(i % 7);  // not what a raw draw stores
       for (uint32_t attributes : {0u, VIDEO_RGB_DIRECT}) {
         VideoMachineScope m(0, 8, attributes);
         m.desc.total_colors = 256;
         m.runtime.remapped_colortable = table.data();
         // The tile uses the very table that the machine holds as its remapped one, and the
         // identity shortcut depends on that. Colour 3 with granularity 16 gives base 48, so pen 1
         // is entry 49 and pen 15 is entry 63.
         Tile tile(4, 1, {0, 1, 2, 15}, table.data(), 16);
         Bitmap b(8, 1, 8);
         drawgfx_core8(b.b, &tile.set, 0, 3, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0, nullptr, 0);
         const bool turned = attributes == 0;
         EXPECT_EQ(b.at(0, 0), 0u);
         // The raw store writes the index itself, 49, while the table store writes table[49] =
         // 0xa0. With direct RGB colours the index is no colour, so the table must be used.
         EXPECT_EQ(b.at(1, 0), turned ? 49u : table[49]);
         EXPECT_EQ(b.at(3, 0), turned ? 63u : table[63]);
       }
     }},
    {"UnsupportedModesPostTheirMessageAfterTheDirtyMark",
     [] {
       BlockMoveTables t;
       VideoMachineScope m(0, 16, VIDEO_SUPPORTS_DIRTY);
       HeadlessHost host;
       Tile tile(2, 2, std::vector<uint8_t>(4, 1));
       Bitmap b(8, 8, 16), pri(8, 8, 8);
       // One named mode that the core doesn't draw, one number above and one below zero, so that
       // the check covers both ends of the range.
       for (int mode : {int(PENMODE_COMBINE), 13, -1}) {
         ui_message_text[0] = 0;
         drawgfx_core16(b.b, &tile.set, 0, 0, 0, 0, 1, 1, nullptr, mode, 0, pri.b, 0);
         EXPECT_STREQ(ui_message_text, "pdrawgfx pen mode not supported") << mode;
         drawgfx_core16(b.b, &tile.set, 0, 0, 0, 0, 1, 1, nullptr, mode, 0, nullptr, 0);
         EXPECT_STREQ(ui_message_text, "drawgfx pen mode not supported") << mode;
       }
       EXPECT_EQ(b.at(1, 1), 0u);
       // Three modes with two calls each. The area is marked before the mode is looked at, so a
       // refused draw still leaves its rectangle.
       EXPECT_EQ(host.dirty_rect_list().size(), 6u);
       EXPECT_EQ(host.dirty_rect_list()[0], (DirtyRect{1, 1, 2, 2}));
     }},
    {"AlphaModesOnEightBitsDrawNothingSilently",
     [] {
       BlockMoveTables t;
       VideoMachineScope m(0, 8);
       Tile tile(2, 2, std::vector<uint8_t>(4, 1), nullptr);
       Bitmap b(4, 4, 8);
       ui_message_text[0] = 0;
       drawgfx_core8(b.b, &tile.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_ALPHA, 0, nullptr, 0);
       drawgfx_core8(b.b, &tile.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_ALPHAPEN, 0, nullptr, 0);
       EXPECT_EQ(b.at(0, 0), 0u);
       // Unlike an unknown mode, an alpha mode at this depth is accepted and ignored, so no
       // message may appear.
       EXPECT_STREQ(ui_message_text, "");
     }},
    {"KeycolorWithoutAGameColourTableDrawsNothing",
     [] {
       BlockMoveTables t;
       LogCapture log;
       std::vector<uint32_t> table = offset_pens();
       VideoMachineScope m(0, 8);
       m.desc.total_colors = 256;
       m.runtime.remapped_colortable = table.data();
       Tile tile(2, 1, {1, 2}, table.data(), 16);
       Bitmap b(4, 1, 8);
       // The machine has a remapped table here but was given no game colour table. This mode needs
       // the latter to resolve its colour argument, so it logs a line and leaves the bitmap alone.
       drawgfx_core8(b.b, &tile.set, 0, 0, 0, 0, 0, 0, nullptr, PENMODE_KEYCOLOR, 0, nullptr, 0);
       EXPECT_EQ(b.at(0, 0), 0u);
       EXPECT_TRUE(log.contains("keycolor")) << log.text();
     }},
    {"OverlappingPriorityDrawsKeepTheFirstInFront",
     [] {
       BlockMoveTables t;
       VideoMachineScope m(0, 8);
       std::vector<uint8_t> p(16, 1);
       p[5] = p[10] = 0;  // transparent holes
       Tile tile(4, 4, p);
       Bitmap b(8, 8, 8), pri(8, 8, 8);
       // A drawn pixel sets the low five priority bits to 0x1f, and mask bit 31 closes just that
       // value. Whatever is drawn first therefore shields its pixels from later draws with the
       // same mask.
       drawgfx_core8(b.b, &tile.set, 0, 10, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN_RAW, 0, pri.b, 0x80000000u);
       drawgfx_core8(b.b, &tile.set, 0, 20, 0, 0, 2, 2, nullptr, PENMODE_KEYPEN_RAW, 0, pri.b, 0x80000000u);
       for (int y = 0; y < 4; y++)
         for (int x = 0; x < 4; x++)
           if (p[y * 4 + x] != 0) {
             EXPECT_EQ(b.at(x, y), 11u) << x << "," << y;
           }
       // Pen 0 left no priority behind, so the second element shows through: 20 + pen 1 = 21. At
       // 5,5 the first element never reached.
       EXPECT_EQ(b.at(2, 2), 21u);  // the first element's hole
       EXPECT_EQ(b.at(5, 5), 21u);
     }},
    {"PriorityBitmapNarrowerThanTheDestinationClipsAndKeepsItsPitch",
     [] {
       BlockMoveTables t;
       VideoMachineScope m(0, 16);
       Tile tile(16, 3, std::vector<uint8_t>(48, 1));
       Bitmap b(40, 4, 16), pri(8, 4, 8);
       // The element would cover x = 4 to 19, but the priority bitmap ends at x = 7 and limits the
       // draw as a clip would.
       drawgfx_core16(b.b, &tile.set, 0, 100, 0, 0, 4, 0, nullptr, PENMODE_OPAQUE_RAW, 0, pri.b, 0);
       EXPECT_EQ(b.at(7, 2), 101u);
       EXPECT_EQ(b.at(8, 2), 0u);
       for (int y = 0; y < 3; y++)
         for (int x = 4; x < 8; x++) EXPECT_EQ(static_cast<uint8_t*>(pri.b->line[y])[x], 0x1f) << x << "," << y;
       // Stepping the priority rows by the destination's pitch would land on wrong bytes. Three
       // rows were drawn, so row 3 must be untouched.
       EXPECT_EQ(static_cast<uint8_t*>(pri.b->line[3])[4], 0);
     }},
    {"ScanlineOnASwappedMirroredScreenWalksDownAColumn",
     [] {
       VideoMachineScope m(ORIENT_SWAPXY | ORIENT_FLIPX, 8);
       Bitmap b(224, 64, 8);
       const uint8_t run[3] = {1, 2, 3};
       const uint32_t pens[4] = {0, 0x11, 0x22, 0x33};
       // The swap turns 10,20 into 20,10 and the mirror turns x into 224 - 1 - 20 = 203. Steps
       // along the run then become steps down that column.
       draw_scanline8(b.b, 10, 20, 3, run, pens, 2);
       EXPECT_EQ(b.at(203, 10), 0x11u);
       EXPECT_EQ(b.at(203, 11), 0u);  // the transparent pen
       EXPECT_EQ(b.at(203, 12), 0x33u);
       uint8_t back[3];
       extract_scanline8(b.b, 10, 20, 3, back);
       EXPECT_EQ(back[2], 0x33);
     }},
    {"ExtractFromSixteenBitsKeepsTheLowByte",
     [] {
       VideoMachineScope m(0, 16);
       Bitmap b(8, 2, 16);
       b.set(3, 1, 0x1234);
       uint8_t low[2];
       uint16_t whole[2];
       extract_scanline8(b.b, 3, 1, 2, low);
       extract_scanline16(b.b, 3, 1, 2, whole);
       EXPECT_EQ(low[0], 0x34);
       EXPECT_EQ(whole[0], 0x1234);
       EXPECT_EQ(whole[1], 0);
     }},
    {"ScanlineRunsAreClippedToTheBitmap",
     [] {
       VideoMachineScope m(0, 16);
       Bitmap b(4, 2, 16);
       const uint16_t run[6] = {1, 2, 3, 4, 5, 6};
       // Without a pen table the run values are stored as they are, and transparent pen -1 matches
       // none of them. The run starts at x = -1, so run[0] falls off the left edge and run[5] off
       // the right.
       draw_scanline16(b.b, -1, 0, 6, run, nullptr, -1);
       EXPECT_EQ(b.at(0, 0), 2u);
       EXPECT_EQ(b.at(3, 0), 5u);
       uint16_t back[6];
       extract_scanline16(b.b, -1, 0, 6, back);
       // The buffer starts uninitialised, so the zeros at both ends come from the extraction:
       // positions outside the bitmap are filled, not skipped.
       EXPECT_EQ(back[0], 0);
       EXPECT_EQ(back[4], 5);
       EXPECT_EQ(back[5], 0);
     }},
    {"PriorityScanlineStoresItsPriorityWhereItDraws",
     [] {
       VideoMachineScope m(ORIENT_FLIPX, 8);
       Bitmap b(8, 2, 8), plane(8, 2, 8);
       // Put back after the draw, as the plane here is freed with the scope and the global would
       // be left dangling.
       HostBitmap* saved = priority_plane;
       priority_plane = plane.b;
       const uint8_t run[2] = {7, 0};
       // Given in the screen's own orientation: no transform.
       pdraw_scanline8(b.b, 1, 1, 2, run, nullptr, 0, ORIENT_FLIPX, 9);
       priority_plane = saved;
       // Had the mirror been applied, the pixel would be at 8 - 1 - 1 = 6. The transparent pen
       // beside it must leave its priority at 0.
       EXPECT_EQ(b.at(1, 1), 7u);
       EXPECT_EQ(static_cast<uint8_t*>(plane.b->line[1])[1], 9);
       EXPECT_EQ(static_cast<uint8_t*>(plane.b->line[1])[2], 0);
     }},
    {"ThirtyTwoBitCoreStoresTheWholePen",
     [] {
       VideoMachineScope m(0, 32);
       Tile tile(2, 2, std::vector<uint8_t>(4, 1));
       Bitmap b(4, 4, 32);
       // The base is wider than 16 bits, so 0x12345 + 1 = 0x12346 shows that the sum isn't cut on
       // its way to the bitmap.
       drawgfx_core32(b.b, &tile.set, 0, 0x12345, 0, 0, 1, 1, nullptr, PENMODE_OPAQUE_RAW, 0, nullptr, 0);
       EXPECT_EQ(static_cast<uint32_t*>(b.b->line[1])[1], 0x12346u);
       EXPECT_EQ(static_cast<uint32_t*>(b.b->line[2])[2], 0x12346u);
       EXPECT_EQ(static_cast<uint32_t*>(b.b->line[0])[0], 0u);
     }},
};

class DrawEdgeCase : public testing::TestWithParam<EdgeCase> {};

TEST_P(DrawEdgeCase, Holds) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(BlockMove, DrawEdgeCase, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

}  // namespace
