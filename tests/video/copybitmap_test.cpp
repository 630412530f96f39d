// Fills, copies, scrolled copies and rotate-zoom copies: per-pixel
// references written from the copy rules, and the cases they are known by.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/headless_host.h"
#include "support/log_capture.h"
#include "video/alpha.h"
#include "video/copybitmap.h"
#include "frontend_fixture.h"

using namespace vorn_test;

namespace {

// A source whose pixel at game (x, y) is (x * 7 + y * 13) % 64, drawn in
// game coordinates onto a bitmap of the screen's code.
// At 32 bits every value carries `high` above 0xFFFF.
HostBitmap* numbered_source(GameScreen& s, int w, int h, uint32_t modulo = 64, uint32_t high = 0) {
  HostBitmap* b = s.make_bitmap(w, h);
  // The modulo is taken before high is added, so the low part stays below modulo. With 64 it fits
  // an 8-bit pixel, and since 7 and 13 are odd, a row or column repeats a value only after 64
  // pixels, so a copy that is off by one shows up.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) s.game_set(b, x, y, high + uint32_t(x * 7 + y * 13) % modulo);
  return b;
}
// The expected value for numbered_source without its high part. Both must keep the same formula,
// or each reference below goes wrong together with it.
uint32_t numbered(int x, int y, uint32_t modulo = 64) { return uint32_t(x * 7 + y * 13) % modulo; }
// Only a 32-bit pixel has room for these bits. They reveal a copy or key comparison that works on
// the low 16 bits alone.
uint32_t high_bits(int depth) { return depth == 32 ? 0x12340000u : 0; }

// Lies outside the 0 to 63 range of the default numbered source and fits in 8 bits, so at every
// depth a pixel left alone can be told from a copied one.
constexpr uint32_t BACKGROUND = 0xee;

// Walks the raw width and height, so the whole bitmap is covered even when the orientation swaps
// the axes.
void fill_background(GameScreen& s) {
  for (int y = 0; y < s.screen.b->height; y++)
    for (int x = 0; x < s.screen.b->width; x++) raw_set(s.screen.b, x, y, BACKGROUND);
}

// The % operator keeps the sign of its left operand, so one more addition is needed for negative
// scrolls: -70 in 64 gives -6, then 58. The long long type leaves room for the extreme int32_t
// values.
long long wrap_mod(long long v, long long n) { return ((v % n) + n) % n; }

}  // namespace

// ---- scrolled copies against a wrap-around reference

struct ScrollScene {
  const char* name;
  // One scroll value per equal band: rows moves horizontal bands sideways, cols moves vertical
  // bands up or down. An empty list leaves that direction unscrolled, and a single value moves the
  // whole picture.
  std::vector<int32_t> rows, cols;
};

// The parameters are the orientation code and the pixel depth.
class ScrolledCopy : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ScrolledCopy, EqualsTheWrapAroundReference) {
  const auto [code, depth] = GetParam();
  const int w = 64, h = 48, wd = 40, hd = 32;
  // The list lengths divide the source size evenly: 8 columns make bands 8 pixels wide in 64, 6
  // rows make bands 8 high in 48. No scene has more than one value in both lists, since that
  // combination draws nothing and has its own case below.
  const ScrollScene scenes[] = {
      {"none", {}, {}},
      {"columns", {}, {-16, -16, 3, 3, 3, 100, -48, 7}},
      {"rows", {5, -70, 5, 5, 0x7fffffff, -0x7fffffff - 1}, {}},
      {"both one", {-9}, {21}},
      {"one row, columns", {13}, {0, 0, 0, 5, 5, 0, 0, -3}},
      {"one column, rows", {-2, 2, 2, 40}, {-30}},
  };
  for (const ScrollScene& sc : scenes) {
    for (bool keyed : {false, true}) {
      DrawGlobals g;
      GameScreen s(code, depth, wd, hd);
      const uint32_t high = high_bits(depth);
      HostBitmap* src = numbered_source(s, w, h, 64, high);
      fill_background(s);
      // The order is min_x, max_x, min_y, max_y and both ends are included, so this leaves x 1 to
      // 37 and y 2 to 31 writable.
      const ClipRect clip{1, wd - 3, 2, hd - 1};
      // The key is high itself, which is the pixel whose low part is 0. At 32 bits it has to match
      // the full value 0x12340000.
      copybitmap_scrolled(s.bitmap(), src, int(sc.rows.size()), sc.rows.data(), int(sc.cols.size()),
                          sc.cols.data(), &clip, keyed ? PENMODE_KEYPEN : PENMODE_OPAQUE, high);
      const auto got = s.game_pixels(s.bitmap());
      for (int y = 0; y < hd; y++)
        for (int x = 0; x < wd; x++) {
          long long sx = x, sy = y;
          // With at most one column value, that value moves the picture vertically first, and the
          // row band is then picked by the source row, not the destination row. In the last scene
          // y = 0 with column -30 gives source row 30; bands are 12 high, so band 2 applies and x
          // moves by 2.
          if (!sc.rows.empty() && sc.cols.size() <= 1) {
            const long long sy0 = sc.cols.empty() ? y : wrap_mod(y - wrap_mod(sc.cols[0], h), h);
            const int band = h / int(sc.rows.size());
            sx = wrap_mod(x - wrap_mod(sc.rows[size_t(sy0 / band)], w), w);
            sy = sy0;
          } else if (!sc.cols.empty()) {
            // The same with the axes exchanged: the single row value is undone first and the
            // column band follows from the source x. In the scene with row 13, x = 37 becomes 24,
            // which is band 3 with scroll 5, so y = 2 reads source row 45.
            const long long sx0 = sc.rows.empty() ? x : wrap_mod(x - wrap_mod(sc.rows[0], w), w);
            const int band = w / int(sc.cols.size());
            sy = wrap_mod(y - wrap_mod(sc.cols[size_t(sx0 / band)], h), h);
            sx = sx0;
          }
          uint32_t want = numbered(int(sx), int(sy));
          // Must treat the clip borders as inclusive, as the copy does.
          const bool inside = x >= clip.min_x && x <= clip.max_x && y >= clip.min_y && y <= clip.max_y;
          // The key is tested on the low part, before high is added; background pixels were filled
          // without high and must not get it.
          if (!inside || (keyed && want == 0)) want = BACKGROUND;
          else want += high;
          // A fatal assertion ends the test at the first wrong pixel instead of reporting
          // thousands of them.
          ASSERT_EQ(got[size_t(y) * wd + x], want) << sc.name << " keyed " << keyed << " at " << x << "," << y;
        }
    }
  }
}

// Range leaves out its end, so the codes run from 0 to ORIENT_CODES - 1, each at all three depths.
INSTANTIATE_TEST_SUITE_P(Codes, ScrolledCopy, ::testing::Combine(::testing::Range(0, ORIENT_CODES),
                                                                 ::testing::Values(8, 16, 32)));

// ---- rotate-zoom copies against a 16.16 reference

struct RozScene {
  const char* name;
  // All in 16.16 fixed point, so 0x10000 is one source pixel. The start is the source position of
  // destination (0, 0); inc_xx and inc_xy are added to source x and y per destination column,
  // inc_yx and inc_yy per destination row.
  int32_t start_x, start_y, inc_xx, inc_xy, inc_yx, inc_yy;
  int wrap;
  // When false the copy gets a null clip and may write the whole destination.
  bool clipped;
};

class RozCopy : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(RozCopy, EqualsThePerPixelReference) {
  const auto [code, depth] = GetParam();
  // The source sizes must stay powers of two, because the wrapped reference masks with ws - 1 and
  // hs - 1.
  const int ws = 32, hs = 16, wd = 40, hd = 30;
  // The rotated scenes use 0xddb3 (about 0.866) and 0x8000 (0.5), the cosine and sine of 30
  // degrees. Negative starts and a start past the source check that pixels outside it are left
  // alone, or wrapped when wrap is set.
  const RozScene scenes[] = {
      {"plain", 0, 0, 0x10000, 0, 0, 0x10000, 0, false},
      {"shifted left", -0x50000, 0x20000, 0x10000, 0, 0, 0x10000, 0, false},
      {"beyond the right edge", 40 << 16, 0, 0x10000, 0, 0, 0x10000, 0, false},
      {"scaled", 0x8000, -0x30000, 0xc000, 0, 0, 0x14000, 0, true},
      {"rotated", 0x100000, -0x40000, 0xddb3, 0x8000, -0x8000, 0xddb3, 0, true},
      {"rotated wrapped", -0x123456, 0x654321, 0xddb3, -0x8000, 0x8000, 0xddb3, 1, true},
      {"mirrored scaled wrapped", 0x7fff0000, 0, -0x18000, 0, 0, 0x9000, 1, false},
  };
  for (const RozScene& sc : scenes) {
    DrawGlobals g;
    GameScreen s(code, depth, wd, hd);
    const uint32_t high = high_bits(depth);
    HostBitmap* src = numbered_source(s, ws, hs, 64, high);
    HostBitmap* plane = s.make_bitmap(wd, hd, 8);
    // The copy finds the priority plane through this global, not through a parameter, so it has to
    // be set before the call.
    priority_plane = plane;
    fill_background(s);
    for (int y = 0; y < hd; y++)
      for (int x = 0; x < wd; x++) s.game_set(plane, x, y, 0x41);
    // Partly outside the destination: the inside keeps its positions.
    const ClipRect clip{-6, 33, 3, 45};
    // The key is the full pixel value high + 5. The last argument, 0x12, is OR-ed into the
    // priority plane wherever a pixel is drawn: 0x41 | 0x12 = 0x53.
    copyrozbitmap(s.bitmap(), src, sc.start_x, sc.start_y, sc.inc_xx, sc.inc_xy, sc.inc_yx, sc.inc_yy, sc.wrap,
                  sc.clipped ? &clip : nullptr, PENMODE_KEYPEN, high + 5, 0x12);
    const auto got = s.game_pixels(s.bitmap());
    const auto pri = s.game_pixels(plane);
    for (int y = 0; y < hd; y++)
      for (int x = 0; x < wd; x++) {
        uint32_t want = BACKGROUND;
        // The clip reaches beyond the 40 by 30 destination, so in effect x 0 to 33 and y 3 to 29
        // remain.
        const bool inside = !sc.clipped || (x >= clip.min_x && x <= clip.max_x && y >= clip.min_y && y <= clip.max_y);
        // Unsigned arithmetic wraps in a defined way. A position left of or above the source
        // becomes a huge number, so one comparison with the size rejects both sides: -5 pixels is
        // 0xfffb0000, far above 32 << 16.
        const uint32_t px = uint32_t(sc.start_x) + uint32_t(x) * uint32_t(sc.inc_xx) + uint32_t(y) * uint32_t(sc.inc_yx);
        const uint32_t py = uint32_t(sc.start_y) + uint32_t(x) * uint32_t(sc.inc_xy) + uint32_t(y) * uint32_t(sc.inc_yy);
        if (inside) {
          // Masking also wraps negative positions correctly: 0xfffb & 31 is 27, the same as -5 +
          // 32.
          if (sc.wrap) want = numbered(int((px >> 16) & (ws - 1)), int((py >> 16) & (hs - 1)));
          else if (px < uint32_t(ws << 16) && py < uint32_t(hs << 16)) want = numbered(int(px >> 16), int(py >> 16));
          // Source values end at 63, so after this line BACKGROUND can stand for every pixel that
          // was not drawn, whether clipped, outside the source or keyed out.
          if (want == 5) want = BACKGROUND;
          else if (want != BACKGROUND) want += high;
        }
        ASSERT_EQ(got[size_t(y) * wd + x], want) << sc.name << " at " << x << "," << y;
        // Priority may change only where a pixel was really drawn; keyed and clipped pixels keep
        // 0x41.
        ASSERT_EQ(pri[size_t(y) * wd + x], want == BACKGROUND ? 0x41u : 0x53u) << sc.name << " at " << x << "," << y;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, RozCopy, ::testing::Combine(::testing::Range(0, ORIENT_CODES),
                                                            ::testing::Values(8, 16, 32)));

// ---- the cases the copies are known by

namespace {

struct EdgeCase {
  // Also becomes part of the test name, so it must be unique and made of letters and digits,
  // without spaces.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; each builds its
  // own screen.
  void (*check)();
};
// Found by GoogleTest when it prints a parameter; without it a failure would show the bytes of the
// struct.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

const EdgeCase cases[] = {
    {"FillStaysInsideTheBitmapAndFollowsTheMirror",
     [] {
       DrawGlobals g;
       GameScreen s(ORIENT_FLIPX, 8, 320, 4);
       const ClipRect c{0, 9, -5, 1};
       // Game columns 0 to 9 land on raw columns 310 to 319 of the mirrored screen, the negative
       // min_y is cut to row 0, and the pen is cut to its low byte, 0x34.
       bitmap_fill_pen(s.bitmap(), 0x1234, &c);
       for (int y = 0; y < 4; y++)
         for (int x = 0; x < 320; x++)
           EXPECT_EQ(raw_get(s.bitmap(), x, y), (x >= 310 && y <= 1) ? 0x34u : 0u) << x << "," << y;
       const ClipRect outside{400, 500, 0, 3};
       bitmap_fill_pen(s.bitmap(), 1, &outside);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0u);
     }},
    {"SixteenBitFillsWithEqualOrDifferentBytes",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 21, 5);
       // Both widths are odd, 17 and 3 pixels. The rectangles do not overlap, so the order of the
       // fills does not matter.
       const ClipRect a{3, 19, 1, 4}, b{0, 2, 0, 4};
       bitmap_fill_pen(s.bitmap(), 0x0101, &a);
       bitmap_fill_pen(s.bitmap(), 0x10102, &b);  // cut to 0x0102
       for (int y = 0; y < 5; y++)
         for (int x = 0; x < 21; x++) {
           // Row 0 between columns 3 and 19 stays empty because the first rectangle starts at y =
           // 1.
           const uint32_t want = x <= 2 ? 0x0102u : (x <= 19 && y >= 1) ? 0x0101u : 0u;
           EXPECT_EQ(raw_get(s.bitmap(), x, y), want) << x << "," << y;
         }
     }},
    {"FillMarksTheDirtyRectangleOnlyWhenTheGameSupportsIt",
     [] {
       DrawGlobals g;
       HeadlessHost host;
       {
         GameScreen s(ORIENT_SWAPXY, 16, 30, 20, VIDEO_SUPPORTS_DIRTY);
         const ClipRect c{2, 5, 7, 8};
         // Done after the screen is built, so that only the fill below is counted.
         host.clear_dirty_rects();
         bitmap_fill_pen(s.bitmap(), 1, &c);
         ASSERT_EQ(host.dirty_rects(), 1);
         const DirtyRect r = host.dirty_rect_list()[0];
         // A dirty rectangle is in raw coordinates and ordered left, top, right, bottom. With the
         // axes swapped, game x 2 to 5 becomes the vertical range and game y 7 to 8 the horizontal
         // one.
         EXPECT_EQ(r, (DirtyRect{7, 2, 8, 5}));
         // min_x is greater than max_x, so the rectangle holds no pixel and must not add an entry.
         const ClipRect empty{5, 4, 0, 0};
         bitmap_fill_pen(s.bitmap(), 1, &empty);
         EXPECT_EQ(host.dirty_rects(), 1);
       }
       // Made without VIDEO_SUPPORTS_DIRTY, so even a fill of the whole bitmap leaves the count at
       // 1.
       GameScreen plain(0, 16, 30, 20);
       bitmap_fill_pen(plain.bitmap(), 1, nullptr);
       EXPECT_EQ(host.dirty_rects(), 1);
     }},
    {"CopyPenModes",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 8, 1);
       HostBitmap* src = s.make_bitmap(4, 1);
       // 0x1ff is the last index of the 512 pens. Having both 5 and s.pens[5] shows whether a key
       // is compared as a pixel value or first turned into a pen.
       const uint32_t px[4] = {0x1ff, 5, s.pens[5], 2};
       for (int x = 0; x < 4; x++) raw_set(src, x, 0, px[x]);
       // Refills the destination before each copy, so results do not depend on the order of the
       // modes. It returns the four pixels the source covers.
       auto run = [&](int mode, uint32_t arg, uint32_t dest) {
         for (int x = 0; x < 8; x++) raw_set(s.bitmap(), x, 0, dest);
         copybitmap(s.bitmap(), src, 0, 0, 0, 0, nullptr, mode, arg);
         std::vector<uint32_t> out;
         for (int x = 0; x < 4; x++) out.push_back(raw_get(s.bitmap(), x, 0));
         return out;
       };
       // Mode 0 copies unchanged.
       EXPECT_EQ(run(PENMODE_OPAQUE, 0, 9), (std::vector<uint32_t>{0x1ff, 5, s.pens[5], 2}));
       // Mode 2: the key is a pixel value; mode 6: a colour.
       EXPECT_EQ(run(PENMODE_KEYPEN, 5, 9), (std::vector<uint32_t>{0x1ff, 9, s.pens[5], 2}));
       // Colour 5 is looked up first, so the pixel equal to s.pens[5] is left out while the raw 5
       // is copied.
       EXPECT_EQ(run(PENMODE_KEYCOLOR, 5, 9), (std::vector<uint32_t>{0x1ff, 5, 9, 2}));
       // Mode 9 looks dest | source << 1 up in the pens; 0x1ff << 1 | 1 is
       // past the 512 pens and leaves the pixel.
       EXPECT_EQ(run(PENMODE_COMBINE, 1, 1), (std::vector<uint32_t>{1, s.pens[11], s.pens[1 | (s.pens[5] << 1)], s.pens[5]}));
       // The argument is the shift, and the result is stored without a pen lookup: 5 << 4 | 1 =
       // 0x51 and 2 << 4 | 1 = 0x21. The other values are cut to 16 bits.
       EXPECT_EQ(run(PENMODE_OR_RAW, 4, 1), (std::vector<uint32_t>{uint32_t((0x1ff << 4 | 1) & 0xffff), 0x51,
                                                                   uint32_t((s.pens[5] << 4 | 1) & 0xffff), 0x21}));
       // Mode 0 straight into the core: pens by value, past the table skipped.
       for (int x = 0; x < 8; x++) raw_set(s.bitmap(), x, 0, 7);
       raw_set(src, 0, 0, 600);
       // copybitmap stored raw values for this same mode, as the first run showed; called
       // directly, the core looks each one up, so pixel 5 arrives as s.pens[5].
       copybitmap_core16(s.bitmap(), src, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 7u);
       EXPECT_EQ(raw_get(s.bitmap(), 1, 0), s.pens[5]);
       for (int mode : {int(PENMODE_KEYMASK), int(PENMODE_ALPHA), 13}) {
         // Cleared on each pass, so that a message left by the previous mode cannot satisfy the
         // check.
         ui_message_text[0] = 0;
         run(mode, 0, 9);
         EXPECT_STREQ(ui_message_text, "copybitmap pen mode not supported") << mode;
         EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 9u);
       }
     }},
    {"EightBitKeyedCopyPassesOverGroupsOfFour",
     [] {
       DrawGlobals g;
       GameScreen s(0, 8, 23, 2);
       HostBitmap* src = s.make_bitmap(23, 2);
       // Row 0 alternates four key pixels with four drawn ones, so whole groups can be skipped;
       // the width of 23 leaves a tail of three.
       for (int x = 0; x < 23; x++) raw_set(src, x, 0, (x / 4) % 2 == 0 ? 3 : uint32_t(x));
       // In row 1 every third pixel is the key, so groups mix keyed and drawn pixels and each
       // pixel has to be decided by itself.
       for (int x = 0; x < 23; x++) raw_set(src, x, 1, x % 3 == 0 ? 3 : 0x80 + uint32_t(x));
       for (int fx = 0; fx < 2; fx++) {
         for (int y = 0; y < 2; y++)
           for (int x = 0; x < 23; x++) raw_set(s.bitmap(), x, y, 0x44);
         copybitmap(s.bitmap(), src, fx, 0, 0, 0, nullptr, PENMODE_KEYPEN, 3);
         for (int y = 0; y < 2; y++)
           for (int x = 0; x < 23; x++) {
             // Flipped, destination column x shows source column 22 - x, which also shifts the
             // groups of four against the source.
             const uint32_t v = raw_get(src, fx ? 22 - x : x, y);
             EXPECT_EQ(raw_get(s.bitmap(), x, y), v == 3 ? 0x44u : v) << fx << " " << x << "," << y;
           }
       }
       // A key wider than the pixel never matches.
       copybitmap(s.bitmap(), src, 0, 0, 0, 0, nullptr, PENMODE_KEYPEN, 0x103);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 3u);
     }},
    {"CopyOnAMirroredScreenMovesButDoesNotMirror",
     [] {
       DrawGlobals g;
       GameScreen s(ORIENT_FLIPX, 16, 320, 1);
       OwnedBitmap src(100, 1, 16);
       for (int x = 0; x < 100; x++) raw_set(src.b, x, 0, 1000 + uint32_t(x));
       // The source is laid out in raw order. The 100 pixels at game x 0 move to raw 220 to 319,
       // but keep their left-to-right order: 1000 at 220 and 1099 at 319.
       copybitmap(s.bitmap(), src.b, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 220, 0), 1000u);
       EXPECT_EQ(raw_get(s.bitmap(), 319, 0), 1099u);
       EXPECT_EQ(raw_get(s.bitmap(), 219, 0), 0u);
       // Only an explicit flip reverses the pixels; the position stays the same.
       copybitmap(s.bitmap(), src.b, 1, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 220, 0), 1099u);
     }},
    {"CopyBetweenDepthsIsRefused",
     [] {
       DrawGlobals g;
       LogCapture log;
       GameScreen s(0, 16, 8, 8);
       OwnedBitmap src(8, 8, 8);
       raw_set(src.b, 0, 0, 5);
       copybitmap(s.bitmap(), src.b, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
       copyrozbitmap(s.bitmap(), src.b, 0, 0, 0x10000, 0, 0, 0x10000, 0, nullptr, PENMODE_OPAQUE, 0, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0u);
       // One log line from each of the two refused calls, and the destination stays untouched.
       EXPECT_EQ(log.count("differs from destination depth"), 2);
     }},
    {"ScrolledColumnValueMinusSixteenCopiesTwice",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 8, 256);
       // The largest value is 7 * 7 + 255 * 13 = 3364, below 4096, so within a column every source
       // row has its own value.
       HostBitmap* src = numbered_source(s, 8, 256, 4096);
       const int32_t col = -16;
       copybitmap_scrolled(s.bitmap(), src, 0, nullptr, 1, &col, nullptr, PENMODE_OPAQUE, 0);
       // A scroll of -16 in 256 rows equals 240. One copy shows source rows 16 to 255 from the
       // top, the second puts rows 0 to 15 at 240 to 255.
       EXPECT_EQ(raw_get(s.bitmap(), 2, 240), numbered(2, 0, 4096));
       EXPECT_EQ(raw_get(s.bitmap(), 2, 0), numbered(2, 16, 4096));
       EXPECT_EQ(raw_get(s.bitmap(), 2, 239), numbered(2, 255, 4096));
     }},
    {"ScrolledCopyMergesEqualColumnsIntoBands",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 64, 32);
       HostBitmap* src = numbered_source(s, 64, 32);
       HostBitmap* wrong_depth = s.make_bitmap(64, 32, 8);  // each band copy leaves one log line
       (void)wrong_depth;
       LogCapture log;
       const int32_t cols[8] = {0, 0, 0, 5, 5, 0, 0, 0};
       copybitmap_scrolled(s.bitmap(), wrong_depth, 0, nullptr, 8, cols, nullptr, PENMODE_OPAQUE, 0);
       // The runs are columns 0 to 2, 3 to 4 and 5 to 7. The first and last have the same scroll
       // but are not adjacent, so they stay separate bands.
       EXPECT_EQ(log.count("differs from destination depth"), 6);  // three bands, two copies each
       copybitmap_scrolled(s.bitmap(), src, 0, nullptr, 8, cols, nullptr, PENMODE_OPAQUE, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 23, 10), numbered(23, 10));
       // Each column value covers 8 pixels, so x 24 to 39 belongs to the band scrolled by 5: row
       // 10 reads row 5, and row 3 wraps to row 30.
       EXPECT_EQ(raw_get(s.bitmap(), 24, 10), numbered(24, 5));
       EXPECT_EQ(raw_get(s.bitmap(), 39, 3), numbered(39, 30));
       EXPECT_EQ(raw_get(s.bitmap(), 40, 3), numbered(40, 3));
     }},
    {"ScrolledCopyWithRowsAndColumnsDrawsNothing",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 16, 16);
       HostBitmap* src = numbered_source(s, 16, 16);
       const int32_t two[2] = {0, 0};
       raw_set(src, 1, 1, 77);
       // All scrolls are zero, so an ordinary copy would put the 77 at (1, 1); the zero there
       // proves that nothing was drawn.
       copybitmap_scrolled(s.bitmap(), src, 2, two, 2, two, nullptr, PENMODE_OPAQUE, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 1, 1), 0u);
     }},
    {"RozModes",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 4, 1);
       HostBitmap* src = s.make_bitmap(4, 1);
       const uint32_t px[4] = {0, s.pens[6], 7, 0xffff};
       for (int x = 0; x < 4; x++) raw_set(src, x, 0, px[x]);
       auto run = [&](int mode, uint32_t arg) {
         for (int x = 0; x < 4; x++) raw_set(s.bitmap(), x, 0, 9);
         copyrozbitmap(s.bitmap(), src, 0, 0, 0x10000, 0, 0, 0x10000, 0, nullptr, mode, arg, 0);
         std::vector<uint32_t> out;
         for (int x = 0; x < 4; x++) out.push_back(raw_get(s.bitmap(), x, 0));
         return out;
       };
       EXPECT_EQ(run(PENMODE_OPAQUE, 0), (std::vector<uint32_t>{0, s.pens[6], 7, 0xffff}));
       // The colour is turned into s.pens[6] before the comparison, whereas the next check
       // compares the pixel value itself.
       EXPECT_EQ(run(PENMODE_KEYCOLOR, 6), (std::vector<uint32_t>{0, 9, 7, 0xffff}));
       EXPECT_EQ(run(PENMODE_KEYPEN, 7), (std::vector<uint32_t>{0, s.pens[6], 9, 0xffff}));
       // The rotate-zoom copy does not take this mode, though the plain 32-bit copy does: it
       // reports a message and leaves the destination.
       run(PENMODE_KEYPEN_RAW, 0);
       EXPECT_STREQ(ui_message_text, "copyrozbitmap unsupported trans 03");
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 9u);
     }},
    {"RozWrapRepeatsEveryTwoHundredFiftySixPixels",
     [] {
       DrawGlobals g;
       GameScreen s(0, 8, 600, 520);
       // The modulo must not divide 256 * 7. With 64, pixels 256 apart would have equal values and
       // a missing wrap would go unnoticed; with 251 they differ by 35.
       HostBitmap* src = numbered_source(s, 256, 256, 251);
       copyrozbitmap(s.bitmap(), src, 0, 0, 0x10000, 0, 0, 0x10000, 1, nullptr, PENMODE_OPAQUE, 0, 0);
       for (int y : {0, 77, 255})
         for (int x : {0, 13, 255})
           for (int k : {0, 1, 2}) {
             // Skips repeats that fall off the screen in either direction, since both checks below
             // use the same k.
             if (x + 256 * k >= 600 || y + 256 * k >= 520) continue;
             EXPECT_EQ(raw_get(s.bitmap(), x + 256 * k, y), numbered(x, y, 251));
             EXPECT_EQ(raw_get(s.bitmap(), x, y + 256 * k), numbered(x, y, 251));
           }
     }},
    {"RozWithoutAPriorityPlaneStillDraws",
     [] {
       DrawGlobals g;
       GameScreen s(0, 16, 4, 4);
       HostBitmap* src = numbered_source(s, 4, 4);
       copyrozbitmap(s.bitmap(), src, 0, 0, 0x10000, 0, 0, 0x10000, 0, nullptr, PENMODE_OPAQUE, 0, 0x40);
       EXPECT_EQ(raw_get(s.bitmap(), 3, 3), numbered(3, 3));
     }},
    {"ThirtyTwoBitCopyModes",
     [] {
       DrawGlobals g;
       GameScreen s(0, 32, 8, 1);
       HostBitmap* src = s.make_bitmap(3, 1);
       // The first two pixels share their low 16 bits, so a key comparison or pen lookup that
       // drops the upper half fails.
       const uint32_t px[3] = {0x10005, 5, 0xabcdef01};
       for (int x = 0; x < 3; x++) raw_set(src, x, 0, px[x]);
       auto run = [&](int mode, uint32_t arg, uint32_t dest, int flip_x = 0) {
         for (int x = 0; x < 8; x++) raw_set(s.bitmap(), x, 0, dest);
         copybitmap_core32(s.bitmap(), src, flip_x, 0, 0, 0, nullptr, mode, arg);
         std::vector<uint32_t> out;
         for (int x = 0; x < 3; x++) out.push_back(raw_get(s.bitmap(), x, 0));
         return out;
       };
       EXPECT_EQ(run(PENMODE_OPAQUE_RAW, 0, 9, 1), (std::vector<uint32_t>{0xabcdef01, 5, 0x10005}));
       EXPECT_EQ(run(PENMODE_KEYPEN_RAW, 0x10005, 9), (std::vector<uint32_t>{9, 5, 0xabcdef01}));
       EXPECT_EQ(run(PENMODE_KEYPEN_RAW, 5, 9), (std::vector<uint32_t>{0x10005, 9, 0xabcdef01}));
       // A shift of 40 acts as 40 mod 32 = 8, so 5 becomes 0x501, and bits pushed past the top are
       // lost.
       EXPECT_EQ(run(PENMODE_OR_RAW, 40, 1), (std::vector<uint32_t>{0x1000501, 0x501, 0xcdef0101}));
       // Pens by 32-bit value: past the table the pixel is left.
       EXPECT_EQ(run(PENMODE_OPAQUE, 0, 9), (std::vector<uint32_t>{9, s.pens[5], 9}));
       // Here 33 acts as a shift by 1: 5 << 1 | 1 = 11 is a valid pen, while the other two results
       // lie past the table and leave the pixel at 1.
       EXPECT_EQ(run(PENMODE_COMBINE, 33, 1), (std::vector<uint32_t>{1, s.pens[11], 1}));
       ui_message_text[0] = 0;
       EXPECT_EQ(run(PENMODE_KEYMASK, 0, 9), (std::vector<uint32_t>{9, 9, 9}));
       EXPECT_STREQ(ui_message_text, "copybitmap pen mode not supported");
     }},
    {"ThirtyTwoBitRozWalks",
     [] {
       DrawGlobals g;
       GameScreen s(0, 32, 300, 2);
       HostBitmap* src = numbered_source(s, 256, 256, 251, 0x12340000);
       auto fill = [&] {
         for (int y = 0; y < 2; y++)
           for (int x = 0; x < 300; x++) raw_set(s.bitmap(), x, y, 7);
       };
       fill();
       // No source pixel equals the key 0xffffffff, so each pixel inside the source is drawn. The
       // walk starts five pixels left of it, so columns 0 to 4 keep 7 and column 5 shows source
       // column 0.
       copyrozbitmap_core32(s.bitmap(), src, -5 << 16, 0, 0x10000, 0, 0, 0x10000, 0, nullptr, 2, 0xffffffffu, 0);
       for (int x = 0; x < 5; x++) EXPECT_EQ(raw_get(s.bitmap(), x, 1), 7u) << x;
       EXPECT_EQ(raw_get(s.bitmap(), 5, 1), 0x12340000u + numbered(0, 1, 251));
       fill();
       // Starts exactly one pixel past the last source column, so without wrapping the whole row
       // stays untouched.
       copyrozbitmap_core32(s.bitmap(), src, 256 << 16, 0, 0x10000, 0, 0, 0x10000, 0, nullptr, 2, 0xffffffffu, 0);
       for (int x = 0; x < 300; x++) EXPECT_EQ(raw_get(s.bitmap(), x, 0), 7u) << x;
       // With wrapping, a start past the edge does draw: 300 - 256 = 44.
       copyrozbitmap_core32(s.bitmap(), src, 300 << 16, 0, 0x10000, 0, 0, 0x10000, 1, nullptr, 2, 0xffffffffu, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 0, 0), 0x12340000u + numbered(44, 0, 251));
       fill();
       // Lies wholly to the right of the 300-pixel screen, so even a wrapped copy has nothing to
       // draw.
       const ClipRect away{400, 500, 0, 1};
       copyrozbitmap_core32(s.bitmap(), src, 0, 0, 0x10000, 0, 0, 0x10000, 1, &away, 2, 0xffffffffu, 0);
       EXPECT_EQ(raw_get(s.bitmap(), 299, 0), 7u);
     }},
    {"AlphaTableRows",
     [] {
       alpha_tables_build();
       // The first index is a weight out of 256, with 256 itself included: 200 * 128 / 256 = 100.
       EXPECT_EQ(alpha_table[128][200], 100);
       EXPECT_EQ(alpha_table[256][200], 200);
       // After the build the source row points at full weight and the destination row at weight 0.
       EXPECT_EQ(alpha_source_row, alpha_table[256]);
       EXPECT_EQ(alpha_dest_row, alpha_table[0]);
     }},
    {"PixelPutPairPlotsBoth",
     [] {
       DrawGlobals g;
       GameScreen s(ORIENT_FLIPY, 16, 8, 8);
       HostBitmap* other = s.make_bitmap(8, 8);
       pixel_put_pair(s.bitmap(), other, 2, 1, 0x4321);
       // The vertical flip puts game row 1 at raw row 6 of 8, in both bitmaps.
       EXPECT_EQ(raw_get(s.bitmap(), 2, 6), 0x4321u);
       EXPECT_EQ(raw_get(other, 2, 6), 0x4321u);
     }},
};

class CopyCase : public ::testing::TestWithParam<EdgeCase> {};
TEST_P(CopyCase, Holds) { GetParam().check(); }
// The name generator gives each case its own name, so a single one can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Copies, CopyCase, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
