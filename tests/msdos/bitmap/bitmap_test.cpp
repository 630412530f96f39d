/*
 * Checks the memory layout of host bitmaps and the sizes and depths the allocator refuses. Each
 * layout case allocates a bitmap, compares its row pointers with computed addresses, touches both
 * ends of the block and releases it. A refused request gives a null pointer, which the release
 * call accepts.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "osdepend.h"
#include "support/log_capture.h"

namespace {

// pitch is in pixels: the width rounded up to a multiple of 8, plus 16 on either side. 13 becomes
// 16 + 32 = 48.
struct Case {
  int width, height, depth, bytes, pitch;
};

TEST(HostBitmap, LayoutHasMarginsAndPaddedRows) {
  const Case cases[] = {
      {13, 7, 16, 2, 48}, {384, 224, 16, 2, 416}, {320, 240, 15, 2, 352}, {1, 1, 32, 4, 40}, {8, 3, 8, 1, 40},
      {0, 0, 16, 2, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.depth);
    HostBitmap* b = osd_alloc_bitmap(c.width, c.height, c.depth);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, c.width);
    EXPECT_EQ(b->height, c.height);
    EXPECT_EQ(b->depth, c.depth);
    const uint8_t* block = static_cast<const uint8_t*>(b->pixels);
    const size_t row_bytes = static_cast<size_t>(c.pitch) * c.bytes;
    for (int y = -16; y < c.height + 16; y++) {
      const uint8_t* row = static_cast<const uint8_t*>(b->line[y]);
      ASSERT_EQ(row, block + (static_cast<size_t>(y + 16) * c.pitch + 16) * c.bytes) << "row " << y;
    }
    // The last row's right margin ends the block; everything starts zeroed.
    const size_t block_bytes = row_bytes * (c.height + 32);
    for (size_t i = 0; i < block_bytes; i++) ASSERT_EQ(block[i], 0) << i;
    // These are the first and last bytes of the block, reached through the row pointers.
    static_cast<uint8_t*>(b->line[-16])[-16 * c.bytes] = 1;
    static_cast<uint8_t*>(b->line[c.height + 15])[(c.pitch - 16) * c.bytes - 1] = 1;
    EXPECT_EQ(bitmap_row_pixels(c.width), c.pitch);
    osd_release_bitmap(b);
  }
}

TEST(HostBitmap, UnknownDepthIsRefusedWithALogLine) {
  vorn_test::LogCapture log;
  EXPECT_EQ(osd_alloc_bitmap(16, 16, 24), nullptr);
  EXPECT_TRUE(log.contains("osd_alloc_bitmap() unknown depth 24\n"));
  EXPECT_EQ(osd_alloc_bitmap(-1, 16, 16), nullptr);
  EXPECT_EQ(osd_alloc_bitmap(16, 1 << 20, 16), nullptr);
  osd_release_bitmap(nullptr);
}

}  // namespace
