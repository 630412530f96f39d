// The scanline routines over 32-bit values: every orientation code and
// depth reads back in game coordinates, with and without pens and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video/drawcore.h"
#include "frontend_fixture.h"

using namespace vorn_test;

namespace {

class Scanline : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Scanline, RunsReadBackInGameCoordinates) {
  const auto [code, depth] = GetParam();
  const uint32_t width_mask = depth == 8 ? 0xff : depth == 32 ? 0xffffffffu : 0xffff;
  std::vector<uint32_t> run(10), table(256);
  for (int i = 0; i < 10; i++) run[size_t(i)] = 0x12345600u + uint32_t(i % 4) * 0x11;
  for (int i = 0; i < 256; i++) table[size_t(i)] = 0xab0000u + uint32_t(i) * 3;
  for (const uint32_t* pens : {static_cast<const uint32_t*>(nullptr), static_cast<const uint32_t*>(table.data())})
    for (int key : {-1, 0x22}) {
      DrawGlobals g;
      GameScreen s(code, depth, 20, 12);
      // Indices into the table are the low byte.
      std::vector<uint32_t> values = run;
      if (pens != nullptr)
        for (uint32_t& v : values) v &= 0xff;
      if (key != -1 && pens == nullptr) key = int(0x12345622u);
      scanline_draw(s.bitmap(), 13, 4, 10, values.data(), pens, key);  // runs past the right edge
      for (int i = 0; i < 10; i++) {
        const int x = 13 + i;
        if (x >= 20) continue;
        const bool skipped = key != -1 && values[size_t(i)] == uint32_t(key);
        const uint32_t want = skipped ? 0 : (pens != nullptr ? pens[values[size_t(i)]] : values[size_t(i)]) & width_mask;
        EXPECT_EQ(pixel_get(s.bitmap(), x, 4), want) << "pixel " << i;
      }
      std::vector<uint32_t> back(10, 0xdead);
      scanline_extract(s.bitmap(), 13, 4, 10, back.data());
      for (int i = 0; i < 7; i++) EXPECT_EQ(back[size_t(i)], pixel_get(s.bitmap(), 13 + i, 4)) << i;
      for (int i = 7; i < 10; i++) EXPECT_EQ(back[size_t(i)], 0u) << i;
    }
}

TEST_P(Scanline, PriorityFormStoresItsValueInTheCallersOrientation) {
  const auto [code, depth] = GetParam();
  DrawGlobals g;
  GameScreen s(code, depth, 20, 12);
  OwnedBitmap plane(s.bitmap()->width, s.bitmap()->height, 8);
  for (int y = 0; y < plane.b->height; y++)
    for (int x = 0; x < plane.b->width; x++) raw_set(plane.b, x, y, 0xf0);
  priority_plane = plane.b;
  const std::vector<uint32_t> run = {1, 2, 3, 4};
  // The caller speaks the screen's own orientation: physical left to right.
  scanline_draw_pri(s.bitmap(), 2, 3, 4, run.data(), nullptr, -1, code, 0x05);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(raw_get(s.bitmap(), 2 + i, 3), run[size_t(i)]) << i;
    EXPECT_EQ(raw_get(plane.b, 2 + i, 3), 0x05u) << i;  // stored, not ORed
  }
  EXPECT_EQ(raw_get(plane.b, 6, 3), 0xf0u);
  // Given in code 0 it is turned as a game run.
  scanline_draw_pri(s.bitmap(), 1, 1, 4, run.data(), nullptr, 3, 0, 0x07);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(s.game_pixels(s.bitmap())[size_t(1) * 20 + 1 + i], i == 2 ? 0u : run[size_t(i)]) << i;
}

INSTANTIATE_TEST_SUITE_P(Codes, Scanline, ::testing::Combine(::testing::Range(0, ORIENT_CODES),
                                                             ::testing::Values(8, 16, 32)));

}  // namespace
