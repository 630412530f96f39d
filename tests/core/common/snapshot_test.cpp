// Snapshots: the next free name in the snapshot directory, and a PNG of the
// visible area in the screen's orientation that other readers decode to the
// bitmap's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "common.h"
#include "machine.h"
#include "osdepend.h"
#include "png.h"
#include "support/palette_host.h"
#include "support/png_tools.h"
#include "video/palette.h"

using namespace pngtest;

namespace {

// Each test calls screen() to get a bitmap with known pixels, saves it, and reads the PNG back
// with pens_of(), which turns colours into pens again. Orientation and video attributes must be
// set before screen(), which uses them for the bitmap and its visible area.
class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    saved_snap_dir_ = directory_settings.snap_dir;
    directory_settings.snap_dir = dir_.path();
    desc_ = MachineDesc{};
    desc_.screen_width = 40;
    desc_.screen_height = 24;
    desc_.visible_area = ClipRect{4, 35, 2, 21};
    desc_.total_colors = 4096;
    desc_.fps = 60.0f;
    game_ = GameRecord{};
    // Longer than eight letters, so the cut in the file names shows: the first snapshot uses
    // "longgame", later ones "long" and four digits.
    game_.name = "longgamename";
    game_.description = "Long Game";
    game_.manufacturer = "Maker";
    game_.machine = &desc_;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    Machine->orientation = 0;
    Machine->color_depth = 16;
    snapshot_number = 0;
  }
  void TearDown() override {
    if (Machine->scrbitmap)
      osd_release_bitmap(Machine->scrbitmap);
    palette_.reset();
    *Machine = saved_;
    directory_settings.snap_dir = saved_snap_dir_;
  }

  // A screen bitmap in the screen's orientation whose pixels tell their place,
  // on a palette whose colours name their pens.
  HostBitmap* screen() {
    // Created on first use rather than in SetUp, and dropped in TearDown while Machine still has
    // the test's values.
    if (!palette_) {
      palette_ = std::make_unique<vorn_test::NumberedPalette>();
      EXPECT_TRUE(palette_->ok());
    }
    int w = desc_.screen_width, h = desc_.screen_height;
    if (Machine->orientation & ORIENT_SWAPXY)
      std::swap(w, h);
    HostBitmap* b = osd_alloc_bitmap(w, h, 16);
    // 64 is more than any width used here, so each pixel has its own value: x = 39, y = 23 gives
    // 1511. Turned, the largest is 39 * 64 + 23 = 2519, still below the 4096 pens.
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        static_cast<uint16_t*>(b->line[y])[x] = uint16_t(y * 64 + x);
    // Set before visible_area_define, which needs the bitmap's size for the absolute area.
    // TearDown releases the bitmap through this pointer.
    Machine->scrbitmap = b;
    visible_area_define(desc_.visible_area.min_x, desc_.visible_area.max_x, desc_.visible_area.min_y,
                        desc_.visible_area.max_y);
    return b;
  }

  // Pixels of a written snapshot as pens, through our reader (the colours
  // of the palette name the pen).
  std::vector<uint32_t> pens_of(const std::string& path, uint32_t* w, uint32_t* h) {
    auto bytes = read_file(path);
    PngMemoryStream in(bytes.data(), bytes.size());
    PngImage p;
    EXPECT_EQ(png_image_load(in, &p), 1);
    *w = p.width;
    *h = p.height;
    // Built once and kept for later tests in the same process, so each test's palette has to give
    // the same colours.
    static std::vector<std::pair<uint32_t, uint32_t>> by_color;  // rgb, pen
    if (by_color.empty()) {
      for (uint32_t pen = 0; pen < 4096; pen++) {
        uint8_t r, g, b;
        palette_read_color(int(pen), &r, &g, &b);
        by_color.push_back({uint32_t(r << 16 | g << 8 | b), pen});
      }
      std::sort(by_color.begin(), by_color.end());
    }
    std::vector<uint32_t> pens;
    for (size_t i = 0; i < size_t(p.width) * p.height; i++) {
      const uint8_t* c = &p.image[i * 3];
      const uint32_t rgb = uint32_t(c[0] << 16 | c[1] << 8 | c[2]);
      // Pen 0 makes this the smallest pair for the colour, so the search stops at its first entry
      // in the sorted table.
      auto it = std::lower_bound(by_color.begin(), by_color.end(), std::make_pair(rgb, 0u));
      // A colour that is not in the palette adds no pen. The result is then shorter than w * h,
      // which is why tests compare the size before they index it.
      if (it != by_color.end() && it->first == rgb)
        pens.push_back(it->second);
    }
    return pens;
  }

  TempDir dir_;
  MachineRuntime saved_;
  std::string saved_snap_dir_;
  MachineDesc desc_;
  GameRecord game_;
  std::unique_ptr<vorn_test::NumberedPalette> palette_;
};

TEST_F(SnapshotTest, NamesTakeTheNextFreeNumber) {
  HostBitmap* b = screen();
  // Occupies a number in the middle. The three saves take the plain name, 0000 and 0002, and leave
  // this one byte as it is.
  write_file(dir_.file("long0001.png"), {1});
  for (int i = 0; i < 3; i++)
    snapshot_save_next(b);
  EXPECT_TRUE(std::filesystem::exists(dir_.file("longgame.png")));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("long0000.png")));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("long0002.png")));
  EXPECT_EQ(read_file(dir_.file("long0001.png")), std::vector<uint8_t>{1});
  // The number after the last one used, so the next search need not start at 0.
  EXPECT_EQ(snapshot_number, 3);
  if (have_tool("/usr/bin/pngcheck"))
    for (const char* n : {"longgame.png", "long0000.png", "long0002.png"}) {
      auto r = run_command("/usr/bin/pngcheck -q '" + dir_.file(n) + "'", true);
      EXPECT_EQ(r.status, 0) << n << ": " << r.output;
    }
}

TEST_F(SnapshotTest, ShowsTheVisibleArea) {
  HostBitmap* b = screen();
  snapshot_save_next(b);
  const std::string path = dir_.file("longgame.png");
  uint32_t w, h;
  auto pens = pens_of(path, &w, &h);
  // Both ends are inclusive: 35 - 4 + 1 = 32 and 21 - 2 + 1 = 20.
  ASSERT_EQ(w, 32u);
  ASSERT_EQ(h, 20u);
  ASSERT_EQ(pens.size(), size_t(w * h));
  // Pixel 0,0 of the picture is x = 4, y = 2 of the bitmap, so its pen is 2 * 64 + 4 = 132.
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x++)
      ASSERT_EQ(pens[y * w + x], (2 + y) * 64 + (4 + x)) << x << "," << y;
  // A second decoder checks the colours, so an error shared by our PNG writer and reader can't
  // hide.
  if (have_tool("/usr/bin/convert")) {
    auto r = run_command("/usr/bin/convert '" + path + "' -depth 8 rgb:-");
    ASSERT_EQ(r.output.size(), size_t(w * h * 3));
    for (uint32_t i = 0; i < w * h; i++) {
      uint8_t rr, gg, bb;
      palette_read_color(int(pens[i]), &rr, &gg, &bb);
      // char may be signed, so without the cast bytes from 0x80 up would compare as negative
      // numbers.
      ASSERT_EQ(uint8_t(r.output[i * 3]), rr);
      ASSERT_EQ(uint8_t(r.output[i * 3 + 1]), gg);
      ASSERT_EQ(uint8_t(r.output[i * 3 + 2]), bb);
    }
  }
}

TEST_F(SnapshotTest, WidePixelsAreDoubledAndVerticalScreensTurned) {
  desc_.video_attributes = VIDEO_PIXEL_ASPECT_2_1;  // columns doubled
  Machine->orientation = ORIENT_SWAPXY;
  HostBitmap* b = screen();  // 24 wide, 40 high
  snapshot_save_next(b);
  uint32_t w, h;
  auto pens = pens_of(dir_.file("longgame.png"), &w, &h);
  // Game area 32 x 20, doubled in x to 64 x 20, turned: 20 wide, 64 high,
  // with the doubling now on the rows.
  ASSERT_EQ(w, 20u);
  ASSERT_EQ(h, 64u);
  ASSERT_EQ(pens.size(), size_t(w * h));
  const ClipRect& a = Machine->absolute_visible_area;
  EXPECT_EQ(a.min_x, 2);
  EXPECT_EQ(a.min_y, 4);
  // Two picture rows share one bitmap row: y = 2 and y = 3 both read row 4 + 1 = 5, while columns
  // map one to one.
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x++)
      ASSERT_EQ(pens[y * w + x], (4 + y / 2) * 64 + (2 + x)) << x << "," << y;
}

TEST_F(SnapshotTest, VisibleAreaBeyondTheBitmapIsNotRead) {
  HostBitmap* b = screen();
  // Reaches past all four edges of the 40 x 24 bitmap. The picture keeps the full size asked for:
  // 100 + 50 + 1 = 151 wide and 60 + 9 + 1 = 70 high.
  Machine->visible_area = ClipRect{-50, 100, -9, 60};
  Machine->absolute_visible_area = Machine->visible_area;
  snapshot_save_next(b);
  uint32_t w, h;
  auto pens = pens_of(dir_.file("longgame.png"), &w, &h);
  EXPECT_EQ(w, 151u);
  EXPECT_EQ(h, 70u);
  // Inside the bitmap the pixels are the bitmap's; outside they are pen 0.
  EXPECT_EQ(pens[9 * w + 50], 0u * 64 + 0u);
  // The bitmap starts at column 50, row 9 of the picture, so this is its last pixel, x = 39, y =
  // 23.
  EXPECT_EQ(pens[(9 + 23) * w + 50 + 39], 23u * 64 + 39u);
  EXPECT_EQ(pens[0], 0u);
}

TEST_F(SnapshotTest, UnwritableDirectoryWritesNothing) {
  HostBitmap* b = screen();
  // A directory below a plain file cannot be made.
  write_file(dir_.file("plain"), {0});
  directory_settings.snap_dir = dir_.file("plain/dir");
  snapshot_save_next(b);
  // The plain file in the way must keep its one byte, and no snapshot may turn up in the parent
  // directory instead.
  EXPECT_EQ(read_file(dir_.file("plain")), std::vector<uint8_t>{0});
  EXPECT_FALSE(std::filesystem::exists(dir_.file("longgame.png")));
}

}  // namespace
