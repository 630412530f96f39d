// The vector display: list handling, plotting and blending, anti-aliased
// beams, change marking, the transform under every orientation and the
// secant and gamma tables against their formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "bitmap.h"
#include "config.h"
#include "machine.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "video/drawing.h"
#include "video/tables.h"
#include "video/vector.h"
#include "video/video_fixture.h"

using vorn_test::VideoMachineScope;

namespace {

// The bitmaps come from osd_alloc_bitmap, so the owning pointer must hand them to
// osd_release_bitmap instead of delete.
struct BitmapFree {
  void operator()(HostBitmap* b) const { osd_release_bitmap(b); }
};
using BitmapPtr = std::unique_ptr<HostBitmap, BitmapFree>;

constexpr int32_t px(int v) { return v << 16; }  // whole pixel in 16.16 vector coordinates

// A 64 x 64 screen whose visible span of 64 maps vector coordinates 1:1.
class VectorDisplay : public ::testing::Test {
 public:
  VectorDisplay() : machine_(0, 32) {
    saved_ = run_options;
    run_options.antialias = 0;
    run_options.beam = 0x10000;
    run_options.flicker = 0;
    run_options.translucency = 0;
    vector_intensity_set(1.0f);
    configure(0, 32, 64, 64);
  }
  // The display is stopped here while Machine still points at machine_, which is destroyed after
  // this body. Intensity and flicker are set through calls outside run_options, so they go back to
  // fixed values, not to saved ones.
  ~VectorDisplay() override {
    vector_vh_stop();
    run_options = saved_;
    vector_intensity_set(1.5f);
    vector_flicker_set(0);
  }

  // Machine orientation and depth, bitmap of w x h physical pixels; the
  // visible spans give a 1:1 transform.
  void configure(int orientation, int depth, int w, int h, bool crossed = false) {
    // Runs on every call, including the first from the constructor and after a case that stopped
    // the display itself, so a stop with nothing running has to be harmless.
    vector_vh_stop();
    machine_.runtime.orientation = orientation;
    machine_.runtime.color_depth = depth;
    // The visible area is given in vector axes, the bitmap in physical ones. With crossed axes a
    // 64 x 32 bitmap needs a span of 32 x 64 to keep the scale at 1:1.
    const int span_x = crossed ? h : w, span_y = crossed ? w : h;
    machine_.runtime.visible_area = ClipRect{0, span_x, 0, span_y};
    bitmap_.reset(osd_alloc_bitmap(w, h, depth));
    // A failed ASSERT leaves only this function: the shift and beam are then not set, and the
    // caller carries on.
    ASSERT_EQ(vector_vh_start(), 0);
    vector_set_shift(16);
    // The beam position carries over from one list to the next, so it is zeroed to give each
    // configuration the same start.
    vector_beam_x = vector_beam_y = 0;
  }

  uint32_t at(int x, int y) const {
    return bitmap_->depth == 32 ? static_cast<uint32_t*>(bitmap_->line[y])[x]
                                : static_cast<uint16_t*>(bitmap_->line[y])[x];
  }
  // Counts pixels, not plots: a pixel hit twice counts once, and one drawn in black does not
  // count.
  int lit() const {
    int n = 0;
    for (int y = 0; y < bitmap_->height; y++)
      for (int x = 0; x < bitmap_->width; x++) n += at(x, y) != 0;
    return n;
  }
  // Cells are 16 x 16 pixels, numbered (y >> 4) * 256 + (x >> 4): pixel (2, 40) lies in cell 2 *
  // 256 = 512.
  std::set<int> marked_cells() const {
    std::set<int> s;
    for (int i = 0; i < DIRTY_GRID_COLUMNS * DIRTY_GRID_ROWS; i++)
      if (dirty_grid[i]) s.insert(i);
    return s;
  }
  // Clearing comes first because it turns the last picture into the previous list, which the
  // update needs to erase old pixels and find unchanged vectors.
  void frame(const std::function<void()>& add) {
    vector_clear_list();
    add();
    vector_vh_update(bitmap_.get(), 0);
  }
  // Takes two list entries: a move at intensity 0, then the drawn point. Without the move the line
  // would start wherever the beam last stopped.
  void line(int x1, int y1, int x2, int y2, int32_t colour = 0xFFFFFF, int intensity = 255) {
    vector_add_point(px(x1), px(y1), 0, 0);
    vector_add_point(px(x2), px(y2), colour, intensity);
  }

  VideoMachineScope machine_;
  vorn_test::HeadlessHost host_;
  RunOptions saved_;
  BitmapPtr bitmap_;
};

// Each channel is multiplied and shifted down without rounding, so a factor of 255 still darkens:
// 255 * 255 >> 8 = 254, and a second pass gives 253.
uint32_t scaled(uint32_t c, int f) {
  return (((c >> 16 & 255) * f) >> 8) << 16 | (((c >> 8 & 255) * f) >> 8) << 8 | (((c & 255) * f) >> 8);
}

// Each case starts from a fresh configure, but cases that change anti-aliasing, flip or flicker
// put them back themselves, or the cases after them would inherit the setting.
TEST_F(VectorDisplay, Cases) {
  struct Case {
    const char* what;
    std::function<void(VectorDisplay&)> run;
  };
  const Case cases[] = {
      {"intensity 0 moves without drawing",
       [](VectorDisplay& t) {
         t.frame([] {
           vector_add_point(px(10), px(10), 0xFFFFFF, 0);
           vector_add_point(px(12), px(10), 0xFFFFFF, 255);
         });
         // Had the move drawn, the diagonal from the beam's start at (0, 0) to (10, 10) would be
         // lit too.
         EXPECT_EQ(t.lit(), 3);
         for (int x = 10; x <= 12; x++) EXPECT_EQ(t.at(x, 10), 0xFEFEFEu);
       }},
      {"two clears in a frame",
       [](VectorDisplay& t) {
         t.frame([&] { t.line(1, 1, 5, 1); });
         vector_clear_list();
         vector_add_point(px(9), px(9), 0xFF, 255);
         // No update came between the two clears, so the point at (9, 9) was never drawn. The
         // second clear drops it and keeps the two points of the drawn line as the previous list.
         vector_clear_list();
         EXPECT_EQ(vector_count, 0);
         EXPECT_EQ(vector_count_previous, 2);
         EXPECT_EQ(vector_list_previous[1].x, px(5));
       }},
      {"the 5000th add overflows",
       [](VectorDisplay&) {
         vector_clear_list();
         vorn_test::LogCapture log;
         for (int i = 0; i < 4999; i++) vector_add_point(0, 0, 0, 0);
         EXPECT_EQ(vector_count, 4999);
         EXPECT_EQ(log.count("*** Warning! Vector list overflow!\n"), 0);
         // The list takes 4999 points. One more is dropped with a warning and leaves the count as
         // it was.
         vector_add_point(0, 0, 0, 0);
         EXPECT_EQ(vector_count, 4999);
         EXPECT_EQ(log.count("*** Warning! Vector list overflow!\n"), 1);
       }},
      {"plain line of 4 pixels",
       [](VectorDisplay& t) {
         t.frame([&] { t.line(0, 0, 3, 1); });
         EXPECT_EQ(t.lit(), 4);
         EXPECT_NE(t.at(0, 0), 0u);
         EXPECT_NE(t.at(3, 1), 0u);
       }},
      {"anti-aliased beam of 1.0",
       [](VectorDisplay& t) {
         vector_antialias = 1;
         dirty_grid_clear();
         t.frame([&] { t.line(2, 40, 6, 40, 0xFFFFFF); });
         // Two scalings by 255 take each channel from 255 to 254 to 253.
         const uint32_t want = scaled(scaled(0xFFFFFF, 255), 255);
         for (int x = 2; x <= 6; x++) {
           EXPECT_EQ(t.at(x, 40), want) << x;
           EXPECT_EQ(t.at(x, 41), 0u) << x;
         }
         EXPECT_EQ(t.lit(), 5);
         // Five columns by two rows: row 41 gets no light from a beam centred on row 40, yet its
         // pixels enter the list, x in the high 16 bits and y in the low.
         EXPECT_EQ(vector_pixel_count, 10);  // the rows below are recorded
         bool below_recorded = false;
         for (int i = 0; i < vector_pixel_count; i++) below_recorded |= vector_pixel_list[i] == (2 << 16 | 41);
         EXPECT_TRUE(below_recorded);
         EXPECT_EQ(t.marked_cells(), (std::set<int>{2 * 256}));
         vector_antialias = 0;
       }},
      {"white twice saturates",
       [](VectorDisplay& t) {
         for (int depth : {32, 15}) {
           t.configure(0, depth, 64, 64);
           t.frame([&] {
             // A line of no length plots one pixel, and the point added after it plots the same
             // one again. The sum must stop at full white and not wrap.
             t.line(4, 4, 4, 4);
             vector_add_point(px(4), px(4), 0xFFFFFF, 255);
           });
           EXPECT_EQ(t.at(4, 4), depth == 32 ? 0xFFFFFFu : 0x7FFFu);
         }
       }},
      {"a repeated picture marks only its first point",
       [](VectorDisplay& t) {
         // The first line runs from where the last one ended.
         auto picture = [] {
           vector_add_point(px(40), px(40), 0xFF0000, 255);
           vector_add_point(px(40), px(60), 0x00FF00, 255);
           vector_add_point(px(10), px(20), 0x0000FF, 255);
         };
         t.frame(picture);
         // The first frame starts its line at (0, 0), the second at (10, 20), where the picture
         // ends. Only from the second frame on is the picture the same, so the third is the one
         // checked.
         t.frame(picture);
         dirty_grid_clear();
         t.frame(picture);
         std::set<int> first;
         // first_pixel to end_pixel, the end excluded, is the vector's own stretch of
         // vector_pixel_list.
         for (int i = vector_list[0].first_pixel; i < vector_list[0].end_pixel; i++) {
           const int x = vector_pixel_list[i] >> 16, y = vector_pixel_list[i] & 0xFFFF;
           first.insert((y >> 4) * 256 + (x >> 4));
         }
         EXPECT_FALSE(first.empty());
         EXPECT_EQ(t.marked_cells(), first);
         EXPECT_EQ(vector_list[0].status, VECTOR_CHANGED);
         EXPECT_EQ(vector_list[1].status, VECTOR_UNCHANGED);
         EXPECT_EQ(vector_list[2].status, VECTOR_UNCHANGED);
       }},
      {"flicker 100 gives code 255",
       [](VectorDisplay&) {
         vector_flicker_set(100.0f);
         EXPECT_EQ(vector_flicker_code, 255);
         EXPECT_FLOAT_EQ(vector_flicker_get(), 100.0f);
         vector_clear_list();
         for (int i = 0; i < 50; i++) vector_add_point(0, 0, 0, 100);
         bool changed = false;
         // Some points may keep their intensity under flicker, so one change among the 50 is
         // enough.
         for (int i = 0; i < 50; i++) changed |= vector_list[i].intensity != 100;
         EXPECT_TRUE(changed);
         vector_flicker_set(0.0f);
         EXPECT_EQ(vector_flicker_code, 0);
         vector_clear_list();
         vector_add_point(0, 0, 0, 100);
         EXPECT_EQ(vector_list[0].intensity, 100);
       }},
      {"flip x with crossed axes mirrors across the height",
       [](VectorDisplay& t) {
         t.configure(ORIENT_SWAPXY, 32, 64, 32, true);
         vector_set_flip_x(1);
         t.frame([&] {
           vector_add_clip(px(4), px(6), px(8), px(10));
           t.line(5, 7, 20, 7);
         });
         // x' = (32 - 1) - x, then exchanged: vector (5, 7) is physical (7, 26);
         // the window keeps vector x 5 to 8 of the line.
         for (int y = 23; y <= 26; y++) EXPECT_NE(t.at(7, y), 0u) << y;
         // The window's upper edge is inclusive: vector x 8 lands on row 31 - 8 = 23, while x 9 on
         // row 22 stays dark.
         EXPECT_EQ(t.lit(), 4);
         vector_set_flip_x(0);
       }},
      {"depth 16 refused",
       [](VectorDisplay& t) {
         vector_vh_stop();
         t.machine_.runtime.color_depth = 16;
         vorn_test::LogCapture log;
         EXPECT_EQ(vector_vh_start(), 1);
         EXPECT_EQ(log.text(), "Vector games have to use direct RGB modes!\n");
         EXPECT_EQ(vector_list, nullptr);
       }},
      {"a bad clip is logged and replaced by the whole bitmap",
       [](VectorDisplay& t) {
         vorn_test::LogCapture log;
         t.frame([&] {
           // Left and right edges are equal, so the window is empty. The line lies well outside it
           // and can show only if the whole bitmap took its place.
           vector_add_clip(px(10), px(10), px(10), px(20));
           t.line(60, 60, 63, 63);
         });
         EXPECT_TRUE(log.contains("Error in clipping parameters.\n"));
         EXPECT_EQ(t.lit(), 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    configure(0, 32, 64, 64);
    c.run(*this);
  }
}

TEST_F(VectorDisplay, SecantAndGammaTables) {
  for (int i = 0; i < VECTOR_SECANT_ENTRIES; i++) {
    // Entry i is the secant for slope i / 2048, scaled by 2^28: entry 0 is exactly 268435456.
    const double want = std::round(268435456.0 * std::sqrt(1.0 + (i / 2048.0) * (i / 2048.0)));
    ASSERT_NEAR(vector_secant_table[i], want, 1.0) << i;
    ASSERT_EQ(vector_secant_table[i], int32_t(want)) << i;
  }
  for (int i = 0; i < 256; i++) {
    // Expects the gamma of 1.2 to be in force already, as the fixture does not set it. Values are
    // cut off, not rounded.
    const int h = std::min(255, int(255.0 * std::pow(i / 255.0, 1.0 / 1.2)));
    ASSERT_EQ(vector_gamma_table[i], h) << i;
    ASSERT_EQ(vector_gamma_table_reversed[255 - i], h) << i;
  }
  vector_gamma_set(2.0f);
  EXPECT_FLOAT_EQ(vector_gamma_get(), 2.0f);
  // 255 * sqrt(64 / 255) is about 127.75, so the entry must be 127.
  EXPECT_EQ(vector_gamma_table[64], int(255.0 * std::sqrt(64 / 255.0)));
  // Gamma outlives the fixture, so it is put back for the tests that follow.
  vector_gamma_set(1.2f);
}

TEST_F(VectorDisplay, PlainLinesUnderEveryOrientation) {
  // The fixed seed gives the same lines on every run, so a failure can be repeated.
  std::mt19937 rng(59);
  for (int depth : {15, 32})
    for (int code = 0; code < ORIENT_CODES; code++) {
      SCOPED_TRACE("depth " + std::to_string(depth) + " orientation " + std::to_string(code));
      configure(code, depth, 64, 64);
      for (int n = 0; n < 40; n++) {
        const int x1 = int(rng() % 64), y1 = int(rng() % 64), x2 = int(rng() % 64), y2 = int(rng() % 64);
        dirty_grid_clear();
        frame([&] { line(x1, y1, x2, y2); });
        const OrientPoint a = orient_point(code, x1, y1, 64, 64), b = orient_point(code, x2, y2, 64, 64);
        const int dx = b.x - a.x, dy = b.y - a.y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // One pixel for each step of the longer axis plus the starting one. A line of no length
        // lights exactly one.
        ASSERT_EQ(lit(), steps + 1) << x1 << "," << y1 << " " << x2 << "," << y2;
        ASSERT_NE(at(a.x, a.y), 0u);
        ASSERT_NE(at(b.x, b.y), 0u);
        std::set<int> cells;
        const bool x_major = std::abs(dx) >= std::abs(dy);
        for (int y = 0; y < 64; y++)
          for (int x = 0; x < 64; x++) {
            if (at(x, y) == 0) continue;
            cells.insert((y >> 4) * 256 + (x >> 4));
            // With both ends on one pixel, dx and dy are 0 and the division below has no meaning.
            if (steps == 0) continue;
            // Within half a pixel of the ideal line along the minor axis.
            const double t = x_major ? double(x - a.x) / dx : double(y - a.y) / dy;
            ASSERT_GE(t, 0.0);
            ASSERT_LE(t, 1.0);
            const double minor = x_major ? a.y + t * dy : a.x + t * dx;
            // Exactly half is allowed, since a step midway between two pixels may round either
            // way.
            ASSERT_LE(std::abs((x_major ? y : x) - minor), 0.5) << x << "," << y;
          }
        ASSERT_EQ(marked_cells(), cells);
        // The next update erases exactly those pixels and marks their cells.
        dirty_grid_clear();
        // This also leaves the screen dark, so the next line's cells are not mixed with those of
        // an erased one.
        frame([] {});
        ASSERT_EQ(lit(), 0);
        ASSERT_EQ(marked_cells(), cells);
      }
    }
}

TEST_F(VectorDisplay, StartFailuresFreeEverything) {
  for (int n = 1; n <= 4; n++) {
    // From the second round on this follows a failed start, so stopping must cope with lists that
    // are already null.
    vector_vh_stop();
    host_.fail_video_memory_alloc(n);
    EXPECT_EQ(vector_vh_start(), 1) << n;
    EXPECT_EQ(vector_list, nullptr);
    EXPECT_EQ(vector_list_previous, nullptr);
    EXPECT_EQ(vector_pixel_list, nullptr);
    EXPECT_EQ(vector_secant_table, nullptr);
  }
  host_.fail_video_memory_alloc(0);
}

}  // namespace
