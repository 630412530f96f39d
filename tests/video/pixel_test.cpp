// Single pixels, boxes and dirty rectangles in game coordinates, on every
// orientation code and depth.
#include "video/pixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "msdos/bitmap.h"
#include "support/headless_host.h"
#include "video_fixture.h"

using namespace vorn_test;

namespace {

// Reads memory at physical coordinates without going through pixel_get, so a mistake shared by
// pixel_put and pixel_get cannot hide.
uint32_t stored(const HostBitmap* b, int x, int y) {
  const void* row = b->line[y];
  switch (bitmap_pixel_bytes(b->depth)) {
    case 1: return static_cast<const uint8_t*>(row)[x];
    case 2: return static_cast<const uint16_t*>(row)[x];
    default: return static_cast<const uint32_t*>(row)[x];
  }
}

// The mask covers whole stored bytes, not the nominal depth, so depth 15 is not cut to 15 bits.
// Four bytes are handled apart because shifting a 32-bit value by 32 is undefined.
uint32_t depth_mask(int depth) {
  const int bytes = bitmap_pixel_bytes(depth);
  return bytes == 4 ? 0xffffffffu : (1u << (8 * bytes)) - 1;
}

// Where game (0, 0) lands on a 13 x 7 bitmap, and the physical steps of one
// game pixel right and one down.
struct Mapping {
  int code;
  int origin_x, origin_y;
  int right_x, right_y;
  int down_x, down_y;
};
// The sides differ, so exchanged axes show up as wrong positions.
constexpr int W = 13, H = 7;
// Looked up by orientation code, so entry n must describe code n.
const Mapping mappings[] = {
    {0, 0, 0, 1, 0, 0, 1},        {1, W - 1, 0, -1, 0, 0, 1},  {2, 0, H - 1, 1, 0, 0, -1},
    {3, W - 1, H - 1, -1, 0, 0, -1}, {4, 0, 0, 0, 1, 1, 0},    {5, W - 1, 0, 0, 1, -1, 0},
    {6, 0, H - 1, 0, -1, 1, 0},   {7, W - 1, H - 1, 0, -1, -1, 0},
};

struct Physical {
  int x, y;
};
// Under code 5, game (3, 2) starts from (12, 0), goes three down and two left, and lands on (10,
// 3).
Physical place(const Mapping& m, int x, int y) {
  return {m.origin_x + m.right_x * x + m.down_x * y, m.origin_y + m.right_y * x + m.down_y * y};
}

// The four members chosen for a machine, with a bitmap of its depth that is
// also its screen bitmap.
class PixelScope {
 public:
  // Members are built in declaration order, so the machine's orientation and depth are in place
  // before the bitmap is allocated. The screen bitmap is set because rect_mark_dirty takes no
  // bitmap argument.
  PixelScope(int code, int depth, bool dirty, int width, int height)
      : machine(code, depth, dirty ? VIDEO_SUPPORTS_DIRTY : 0), bitmap(osd_alloc_bitmap(width, height, depth)) {
    machine.runtime.scrbitmap = bitmap;
    select_pixel_access();
  }
  // Runs before the members are destroyed, so the bitmap is released while the machine and host
  // still exist.
  ~PixelScope() { osd_release_bitmap(bitmap); }
  // A copy would release the same bitmap twice.
  PixelScope(const PixelScope&) = delete;
  PixelScope& operator=(const PixelScope&) = delete;

  VideoMachineScope machine;
  HostBitmap* bitmap;
  HeadlessHost host;
};

struct Combination {
  int code, depth;
  bool dirty;
};
void PrintTo(const Combination& c, std::ostream* os) {
  *os << "code " << c.code << ", depth " << c.depth << (c.dirty ? ", dirty" : "");
}
// Eight codes, four depths and two dirty modes make 64 combinations.
std::vector<Combination> combinations() {
  std::vector<Combination> all;
  for (int code = 0; code < 8; code++)
    for (int depth : {8, 15, 16, 32})
      for (bool dirty : {false, true}) all.push_back({code, depth, dirty});
  return all;
}

class PixelAccess : public testing::TestWithParam<Combination> {
 protected:
  const Mapping& mapping() const { return mappings[GetParam().code]; }
  bool swap() const { return (GetParam().code & ORIENT_SWAPXY) != 0; }
  // With the axes swapped the game sees 7 x 13, while the bitmap stays 13 x 7.
  int game_width() const { return swap() ? H : W; }
  int game_height() const { return swap() ? W : H; }
  PixelScope scope{GetParam().code, GetParam().depth, GetParam().dirty, W, H};
};

TEST_P(PixelAccess, PutsEachPixelWhereTheOrientationSaysAndReadsItBack) {
  const uint32_t mask = depth_mask(GetParam().depth);
  // The low byte runs from 1 to 91, so pens stay distinct and nonzero even at depth 8. The top bit
  // must survive at depth 32 and drop out at the smaller ones.
  auto pen = [](int i) { return 0x80000000u | uint32_t(i + 1) * 0x010101u; };
  std::vector<DirtyRect> want_marks;
  for (int y = 0, i = 0; y < game_height(); y++) {
    for (int x = 0; x < game_width(); x++, i++) {
      pixel_put(scope.bitmap, x, y, pen(i));
      const Physical p = place(mapping(), x, y);
      // One single-pixel mark per write, in the order written. The list is compared after the
      // reads too, so pixel_get must add none.
      if (GetParam().dirty) want_marks.push_back({p.x, p.y, p.x, p.y});
    }
  }
  // Reading starts only after the last write, so two game pixels landing on one place would be
  // noticed.
  for (int y = 0, i = 0; y < game_height(); y++) {
    for (int x = 0; x < game_width(); x++, i++) {
      const Physical p = place(mapping(), x, y);
      EXPECT_EQ(stored(scope.bitmap, p.x, p.y), pen(i) & mask) << x << "," << y;
      EXPECT_EQ(pixel_get(scope.bitmap, x, y), pen(i) & mask) << x << "," << y;
    }
  }
  EXPECT_EQ(scope.host.dirty_rect_list(), want_marks);
}

TEST_P(PixelAccess, FillsTheTransformedBoxAndMarksItOnce) {
  // Columns 1 to 3 and rows 2 to 3, which fit the game screen in both shapes. The pen is nonzero
  // at any depth, so the scan below can find it against a zero background.
  box_fill(scope.bitmap, 1, 2, 3, 2, 0xffffffffu);
  std::vector<std::pair<int, int>> want, got;
  for (int y = 2; y < 4; y++)
    for (int x = 1; x < 4; x++) want.push_back({place(mapping(), x, y).x, place(mapping(), x, y).y});
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      if (stored(scope.bitmap, x, y) != 0) got.push_back({x, y});
  // Flips and swaps change the order in which the pixels are met, so both lists are sorted first.
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);

  const Physical a = place(mapping(), 1, 2), b = place(mapping(), 3, 3);
  // Opposite corners can change sides, hence the minimum and maximum. Under code 1, (1, 2) and (3,
  // 3) land on (11, 2) and (9, 3), giving {9, 2, 11, 3}.
  const DirtyRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  EXPECT_EQ(scope.host.dirty_rect_list(), GetParam().dirty ? std::vector<DirtyRect>{box} : std::vector<DirtyRect>{});

  // The rectangle mark is there in both modes, on the screen bitmap.
  scope.host.clear_dirty_rects();
  // Takes two inclusive corners, where box_fill takes a width and height; both calls describe the
  // same box.
  rect_mark_dirty(1, 2, 3, 3);
  EXPECT_EQ(scope.host.dirty_rect_list(), std::vector<DirtyRect>{box});
}

INSTANTIATE_TEST_SUITE_P(Codes, PixelAccess, testing::ValuesIn(combinations()),
                         [](const testing::TestParamInfo<Combination>& info) {
                           return "Code" + std::to_string(info.param.code) + "Depth" +
                                  std::to_string(info.param.depth) + (info.param.dirty ? "Dirty" : "Plain");
                         });

TEST(PixelAccessCases, SwapPutsGameTenThreeOnRowTen) {
  // The sides are chosen so that physical (3, 10) lies inside; 10 and 3 exchange places.
  PixelScope s(ORIENT_SWAPXY, 16, false, 32, 16);
  pixel_put(s.bitmap, 10, 3, 0x1234);
  EXPECT_EQ(stored(s.bitmap, 3, 10), 0x1234u);
}

TEST(PixelAccessCases, BothFlipsPutTheOriginInTheLastCorner) {
  PixelScope s(ORIENT_FLIPX | ORIENT_FLIPY, 8, true, 384, 224);
  pixel_put(s.bitmap, 0, 0, 9);
  EXPECT_EQ(stored(s.bitmap, 383, 223), 9u);
  EXPECT_EQ(s.host.dirty_rect_list(), (std::vector<DirtyRect>{{383, 223, 383, 223}}));
}

TEST(PixelAccessCases, EmptyBoxesWriteAndMarkNothing) {
  PixelScope s(0, 16, true, 16, 16);
  for (int w : {0, -1, 4})
    for (int h : {0, -3, 4})
      if (w <= 0 || h <= 0) box_fill(s.bitmap, 2, 2, w, h, 5);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) ASSERT_EQ(stored(s.bitmap, x, y), 0u);
  EXPECT_TRUE(s.host.dirty_rect_list().empty());
}

TEST(PixelAccessCases, RectangleMarksOnCodesZeroAndFive) {
  PixelScope plain(0, 16, false, 384, 224);
  rect_mark_dirty(5, 6, 70, 80);
  EXPECT_EQ(plain.host.dirty_rect_list(), (std::vector<DirtyRect>{{5, 6, 70, 80}}));

  PixelScope rotated(ORIENT_SWAPXY | ORIENT_FLIPX, 16, false, 224, 384);
  rect_mark_dirty(5, 6, 70, 80);
  const int w = 224;
  // Physical x is 223 - y and physical y is the game x, so the mark is {143, 5, 217, 70}. The
  // vertical ends trade places, which is why 80 gives the left edge.
  EXPECT_EQ(rotated.host.dirty_rect_list(), (std::vector<DirtyRect>{{w - 80 - 1, 5, w - 6 - 1, 70}}));
}

// The row margins hold a value the members must neither read nor write.
void fill_margins(HostBitmap* b, uint8_t value) {
  const int bytes = bitmap_pixel_bytes(b->depth);
  // Rows -1 and height are guard rows above and below the picture and can be addressed through
  // line.
  for (int y = -1; y <= b->height; y++) {
    uint8_t* row = static_cast<uint8_t*>(b->line[y]);
    // The fill starts in the left margin and runs over the full row; the visible pixels are zeroed
    // afterwards, so the order matters. Guard rows keep the value throughout.
    std::memset(row - BITMAP_MARGIN * bytes, value, size_t(bitmap_row_pixels(b->width)) * bytes);
    if (y >= 0 && y < b->height) std::memset(row, 0, size_t(b->width) * bytes);
  }
}
bool margins_hold(const HostBitmap* b, uint8_t value) {
  const int bytes = bitmap_pixel_bytes(b->depth);
  for (int y = -1; y <= b->height; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(b->line[y]);
    // Checks one pixel's bytes on each side: x = -1 pairs with the first byte past the right edge,
    // -2 with the second.
    for (int x = -bytes; x < 0; x++)
      if (row[x] != value || row[b->width * bytes - x - 1] != value) return false;
    if ((y < 0 || y == b->height) && row[0] != value) return false;
  }
  return true;
}

TEST(PixelAccessCases, PixelsOutsideTheBitmapAreDroppedAndReadAsZero) {
  for (int code : {0, ORIENT_FLIPX | ORIENT_FLIPY, ORIENT_SWAPXY}) {
    PixelScope s(code, 16, true, 8, 8);
    fill_margins(s.bitmap, 0x77);
    // One step past each edge and one far away. The margin holds 0x77, so a read that strayed into
    // it would return something other than 0.
    for (auto [x, y] : {std::pair{-1, 0}, {8, 0}, {0, -1}, {0, 8}, {-1000000000, 3}}) {
      pixel_put(s.bitmap, x, y, 0xffff);
      EXPECT_EQ(pixel_get(s.bitmap, x, y), 0u) << code << ": " << x << "," << y;
    }
    box_fill(s.bitmap, -2, -2, 4, 4, 0xffff);
    // 6 + 0x7fffffff does not fit in an int, so clipping must not depend on that sum. What remains
    // is columns and rows 6 to 7, as the box before leaves 0 to 1.
    box_fill(s.bitmap, 6, 6, 0x7fffffff, 0x7fffffff, 0xffff);
    EXPECT_TRUE(margins_hold(s.bitmap, 0x77)) << code;
    int drawn = 0;
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++) drawn += stored(s.bitmap, x, y) != 0;
    EXPECT_EQ(drawn, 8) << code;  // two 2 x 2 corners
  }
}

// Wide boxes of every depth hold the pen in every pixel of their rows and
// nothing beside them, whatever their width.
TEST(PixelAccessCases, WideBoxesHoldThePenInEveryPixel) {
  for (int depth : {8, 16, 32}) {
    // Short, odd and long runs, on both sides of 8; the widest ends at column 102 of 110.
    for (int width : {1, 2, 3, 7, 8, 9, 31, 64, 100}) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << ", width " << width);
      PixelScope s(0, depth, false, 110, 6);
      fill_margins(s.bitmap, 0x55);
      // The pen's bytes all differ, so a fill that repeats one byte, or starts at the wrong one,
      // is seen at depths 16 and 32.
      const uint32_t pen = 0x89abcdefu & depth_mask(depth);
      box_fill(s.bitmap, 3, 1, width, 4, pen);
      EXPECT_TRUE(margins_hold(s.bitmap, 0x55));
      for (int y = 0; y < 6; y++)
        for (int x = 0; x < 110; x++) {
          const bool inside = y >= 1 && y < 5 && x >= 3 && x < 3 + width;
          ASSERT_EQ(stored(s.bitmap, x, y), inside ? pen : 0u) << x << "," << y;
        }
    }
  }
}

TEST(PenModes, RawModesAreTheOnesWithoutAColourTable) {
  // The table is cleared first, so the ones found below must come from setting up the scope.
  std::memset(pen_mode_is_raw, 0, sizeof pen_mode_is_raw);
  PixelScope s(0, 8, false, 8, 8);
  const uint8_t want[16] = {0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(pen_mode_is_raw, want, sizeof want), 0);
  EXPECT_EQ(pen_mode_is_raw[PENMODE_KEYPEN_RAW], 1);
  EXPECT_EQ(pen_mode_is_raw[PENMODE_KEYCOLOR], 0);
  EXPECT_TRUE(pen_mode_raw(PENMODE_OR_RAW));
  // Modes 20 and -1 lie outside the sixteen entries compared above; the negative one must be
  // turned away before it is used as an index.
  EXPECT_FALSE(pen_mode_raw(20));
  EXPECT_FALSE(pen_mode_raw(-1));
}

}  // namespace
