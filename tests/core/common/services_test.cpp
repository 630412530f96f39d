// Coin counters and lockouts, the cocktail flip, the visible area and
// bitmaps in the screen's orientation.
#include <gtest/gtest.h>

#include "common.h"
#include "machine.h"
#include "osdepend.h"

namespace {

bool same(const ClipRect& a, const ClipRect& b) {
  return a.min_x == b.min_x && a.max_x == b.max_x && a.min_y == b.min_y && a.max_y == b.max_y;
}

// Used in failure messages, because same() only tells that two areas differ and not how.
std::string text(const ClipRect& r) {
  return std::to_string(r.min_x) + ".." + std::to_string(r.max_x) + " x " + std::to_string(r.min_y) +
         ".." + std::to_string(r.max_y);
}

// Tests work on the global Machine, which is saved whole and put back afterwards. Machine->drv
// points at desc_, so a test that edits desc_ changes the running machine at once.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    desc_ = MachineDesc{};
    desc_.screen_width = 320;
    desc_.screen_height = 256;
    // The margins are uneven in x (0 left, 16 right) and even in y (16 each), so a flip in x moves
    // this area and a flip in y does not.
    desc_.visible_area = ClipRect{0, 303, 16, 239};
    Machine->drv = &desc_;
    Machine->orientation = 0;
    Machine->scrbitmap = nullptr;
    Machine->color_depth = 16;
    flip_x_state = flip_y_state = 0;
    for (int i = 0; i < COIN_COUNTERS; i++)
      coin_count[i] = coin_last[i] = coin_lockout[i] = 0;
  }
  void TearDown() override {
    // Has to come before *Machine is restored, which would overwrite the only pointer to the
    // test's bitmap.
    if (Machine->scrbitmap)
      osd_release_bitmap(Machine->scrbitmap);
    *Machine = saved_;
    flip_x_state = flip_y_state = 0;
  }
  MachineRuntime saved_;
  MachineDesc desc_;
};

TEST_F(ServicesTest, CoinCounterCountsRisingEdges) {
  // Only the steps from 0 to nonzero count: the first 1 and the last 1. The repeated 1 and the 0
  // add nothing.
  for (int v : {1, 1, 0, 1})
    coin_meter_write(2, v);
  EXPECT_EQ(coin_count[2], 2u);
  EXPECT_EQ(coin_last[2], 1u);
  coin_meter_write(0, 5);
  // 5 and 7 are both nonzero, so there is one rising edge, but coin_last keeps the raw value last
  // written.
  coin_meter_write(0, 7);
  EXPECT_EQ(coin_count[0], 1u);
  EXPECT_EQ(coin_last[0], 7u);
  // Slots above 3 (and below 0) are ignored.
  coin_meter_write(4, 1);
  coin_meter_write(-1, 1);
  coin_lock_write(4, 1);
  // Slots 1 and 3 are still 0, so the writes to slots 4 and -1 did not land in a neighbouring one.
  EXPECT_EQ(coin_count[1] + coin_count[3], 0u);
}

TEST_F(ServicesTest, CoinLockouts) {
  coin_lock_write(1, 1);
  EXPECT_EQ(coin_lockout[1], 1u);
  EXPECT_EQ(coin_lockout[0], 0u);
  coin_lock_all(1);
  for (int i = 0; i < COIN_COUNTERS; i++)
    EXPECT_EQ(coin_lockout[i], 1u);
  coin_lock_all(0);
  for (int i = 0; i < COIN_COUNTERS; i++)
    EXPECT_EQ(coin_lockout[i], 0u);
}

TEST_F(ServicesTest, FlipMirrorsTheDefaultVisibleArea) {
  full_refresh_pending = 0;
  cocktail_flip_x(1);
  EXPECT_EQ(flip_x_state, -1);
  EXPECT_EQ(full_refresh_pending, 1);
  // Mirrored in a width of 320: 319 - 303 = 16 and 319 - 0 = 319.
  EXPECT_TRUE(same(Machine->visible_area, ClipRect{16, 319, 16, 239})) << text(Machine->visible_area);
  // The same value again changes nothing.
  full_refresh_pending = 0;
  // A marker area that no flip would produce. If it survives the next call, nothing was
  // recomputed.
  Machine->visible_area = ClipRect{1, 2, 3, 4};
  // Any nonzero value means flipped, so 5 equals the state already set by 1.
  cocktail_flip_x(5);
  EXPECT_EQ(full_refresh_pending, 0);
  EXPECT_TRUE(same(Machine->visible_area, ClipRect{1, 2, 3, 4}));
  // The marker area is gone and the original is back, so a flip starts from the area in desc_ and
  // not from the current one.
  cocktail_flip_x(0);
  EXPECT_EQ(flip_x_state, 0);
  EXPECT_TRUE(same(Machine->visible_area, ClipRect{0, 303, 16, 239})) << text(Machine->visible_area);

  cocktail_flip_set(1);
  EXPECT_EQ(flip_x_state, -1);
  EXPECT_EQ(flip_y_state, -1);
  EXPECT_TRUE(same(Machine->visible_area, ClipRect{16, 319, 16, 239})) << text(Machine->visible_area);
  cocktail_flip_y(0);
  EXPECT_TRUE(same(Machine->visible_area, ClipRect{16, 319, 16, 239}));
  // Now x is even (8 on both sides) and y is not, so the flip in y shows: 255 - 223 = 32 and 255 -
  // 0 = 255.
  desc_.visible_area = ClipRect{8, 311, 0, 223};
  cocktail_flip_y(1);
  EXPECT_TRUE(same(Machine->visible_area, ClipRect{8, 311, 32, 255})) << text(Machine->visible_area);
}

struct AreaCase {
  int orientation;
  ClipRect game;
  ClipRect screen;  // on a bitmap of the machine's size in the screen's orientation
};

class VisibleArea : public ServicesTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(VisibleArea, FollowsTheOrientation) {
  const AreaCase& c = GetParam();
  Machine->orientation = c.orientation;
  // The bitmap has the screen's orientation, so width and height trade places when the axes are
  // swapped.
  int w = 320, h = 256;
  if (c.orientation & ORIENT_SWAPXY)
    std::swap(w, h);
  Machine->scrbitmap = osd_alloc_bitmap(w, h, 16);
  visible_area_define(c.game.min_x, c.game.max_x, c.game.min_y, c.game.max_y);
  // The game's own view of the area is kept as given; only the absolute area is turned and
  // mirrored.
  EXPECT_TRUE(same(Machine->visible_area, c.game));
  EXPECT_TRUE(same(Machine->absolute_visible_area, c.screen)) << text(Machine->absolute_visible_area);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, VisibleArea,
    ::testing::Values(AreaCase{0, {8, 311, 16, 239}, {8, 311, 16, 239}},
                      AreaCase{ORIENT_FLIPX, {8, 300, 16, 239}, {19, 311, 16, 239}},
                      AreaCase{ORIENT_FLIPY, {8, 311, 16, 239}, {8, 311, 16, 239}},
                      AreaCase{ORIENT_FLIPY, {8, 311, 0, 223}, {8, 311, 32, 255}},
                      AreaCase{ORIENT_SWAPXY, {8, 311, 16, 239}, {16, 239, 8, 311}},
                      // Vertical and mirrored in y (a game's flags 0x6): swap, then flip.
                      AreaCase{ORIENT_SWAPXY | ORIENT_FLIPY, {8, 300, 16, 239}, {16, 239, 19, 311}},
                      AreaCase{ORIENT_SWAPXY | ORIENT_FLIPX, {8, 311, 0, 223}, {32, 255, 8, 311}}));

TEST_F(ServicesTest, VectorGamesShowTheWholeBitmap) {
  desc_.video_attributes = VIDEO_TYPE_VECTOR;
  // Larger than the 320 x 256 of the description, which proves that the absolute area is taken
  // from the bitmap.
  Machine->scrbitmap = osd_alloc_bitmap(640, 480, 16);
  visible_area_define(10, 20, 30, 40);
  EXPECT_TRUE(same(Machine->visible_area, ClipRect{10, 20, 30, 40}));
  EXPECT_TRUE(same(Machine->absolute_visible_area, ClipRect{0, 639, 0, 479}));
}

TEST_F(ServicesTest, BitmapsFollowTheScreenOrientation) {
  Machine->orientation = ORIENT_SWAPXY;
  HostBitmap* b = bitmap_create_depth(224, 384, 16);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->width, 384);
  EXPECT_EQ(b->height, 224);
  EXPECT_EQ(b->depth, 16);
  bitmap_destroy(b);

  Machine->orientation = ORIENT_FLIPX;
  // The depth of 32 differs from Machine->color_depth, still 16, so the new bitmap's depth must
  // come from the screen bitmap. A flip alone leaves the size as asked.
  Machine->scrbitmap = osd_alloc_bitmap(8, 8, 32);
  b = bitmap_create_screen_depth(224, 384);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->width, 224);
  EXPECT_EQ(b->height, 384);
  EXPECT_EQ(b->depth, 32);
  bitmap_destroy(b);
  bitmap_destroy(nullptr);
}

TEST_F(ServicesTest, DisclaimerNamesTheProduct) {
  testing::internal::CaptureStdout();
  disclaimer_print();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("VORN"), std::string::npos);
  // Without this, a shorter output would make size() - 4 wrap around and substr throw.
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out.substr(out.size() - 4), ".\n\n\n");
  int lines = 0;
  for (char c : out)
    lines += c == '\n';
  // Counts line ends, including those of the blank lines at the end.
  EXPECT_EQ(lines, 10);
}

}  // namespace
