// A vector machine run through the core: the fake CPU's vblank gives the go,
// the DVG turns a triangle in vector RAM into lines, the display draws them
// into the screen bitmap and, with a backdrop, artwork_apply adds them onto
// it in art_screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bitmap.h"
#include "config.h"
#include "machine.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/png_tools.h"
#include "support/synthetic_games.h"
#include "video/artwork.h"
#include "video/avgdvg.h"
#include "video/vector.h"

namespace {

using namespace vorn_test;

constexpr int kSide = 64;  // screen, vector bitmap and visible span: vector coordinates map 1:1

uint8_t ram[0x4000];

int vblank_go() {
  vector_generator_go_w(0, 0);
  return IRQ_RESULT_NONE;
}

// labs (10, 10); vct9 to (40, 10), (20, 40), (10, 10); halt.  y grows
// upward on the board: the y field is ymax - 10, and moves down are negative.
const uint16_t kTriangle[] = {0xA000 | (kSide - 10), 10,     0x9000, 0xF000 | 30, 0x9000 | 0x400 | 30,
                              0xF000 | 0x400 | 20,   0x9000 | 30, 0xF000 | 0x400 | 10, 0xB000};

using Pixel = std::pair<int, int>;

// One pixel per step of the longer axis, the other coordinate rounded from
// the ideal line (the ends chosen so that no step falls half-way).
std::set<Pixel> line_pixels(int x1, int y1, int x2, int y2) {
  std::set<Pixel> out;
  const int dx = x2 - x1, dy = y2 - y1, n = std::max(std::abs(dx), std::abs(dy));
  for (int k = 0; k <= n; k++) {
    const double t = n == 0 ? 0.0 : double(k) / n;
    out.insert({int(std::lround(x1 + t * dx)), int(std::lround(y1 + t * dy))});
  }
  return out;
}

class VectorRun : public testing::Test {
 protected:
  void SetUp() override {
    run_options = RunOptions{};
    run_options.vector_width = run_options.vector_height = kSide;
    run_options.beam = 0x10000;
    saved_dir_ = directory_settings.artwork_dir;
    directory_settings.artwork_dir = dir_.path();
    MachineDesc& m = game_.machine;
    m.screen_width = m.screen_height = kSide;
    m.visible_area = ClipRect{0, kSide, 0, kSide};
    m.video_attributes = VIDEO_TYPE_VECTOR | VIDEO_RGB_DIRECT;
    m.total_colors = 256;
    m.on_palette_init = vector_palette_init_1;
    m.on_video_start = vector_generator_start_1;
    m.on_video_update = vector_vh_update;
    m.on_video_stop = vector_generator_stop;
    m.cpus[0].vblank_interrupt = vblank_go;
    m.cpus[0].vblank_interrupts_per_frame = 1;
    for (size_t i = 0; i < std::size(kTriangle); i++) {
      ram[2 * i] = uint8_t(kTriangle[i]);
      ram[2 * i + 1] = uint8_t(kTriangle[i] >> 8);
    }
    vectorram = ram;
    vectorram_size = sizeof ram;
    host_.quit_after_frames(5);
    host_.on_frame([this] {
      HostBitmap* b = host_.last_bitmap();
      shown_.assign(size_t(b->width) * b->height, 0);
      width_ = b->width;
      for (int y = 0; y < b->height; y++)
        for (int x = 0; x < b->width; x++)
          shown_[size_t(y) * b->width + x] = static_cast<uint16_t*>(b->line[y])[x];
    });
  }
  void TearDown() override {
    directory_settings.artwork_dir = saved_dir_;
    run_options = RunOptions{};
    vectorram = nullptr;
    vectorram_size = 0;
  }
  int run() {
    testing::internal::CaptureStdout();
    const int result = game_session_run(0);
    testing::internal::GetCapturedStdout();
    return result;
  }
  uint16_t shown(int x, int y) const { return shown_[size_t(y) * width_ + x]; }

  pngtest::TempDir dir_;
  FakeCpu fake_{CPU_Z80};
  HeadlessHost host_;
  SyntheticGame game_{"vecrun", "Vector Run"};
  GameListScope list_{&game_.game};
  std::string saved_dir_;
  std::vector<uint16_t> shown_;
  int width_ = 0;
};

std::set<Pixel> triangle() {
  std::set<Pixel> want;
  for (const auto& l : {line_pixels(10, 10, 40, 10), line_pixels(40, 10, 20, 40), line_pixels(20, 40, 10, 10)})
    want.insert(l.begin(), l.end());
  return want;
}

TEST_F(VectorRun, TheLastFrameHoldsTheTriangle) {
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(host_.frames(), 5);
  ASSERT_EQ(shown_.size(), size_t(kSide * kSide));
  const std::set<Pixel> want = triangle();
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++)
      ASSERT_EQ(shown(x, y), want.count({x, y}) ? 0x7FFF : 0) << x << "," << y;
  EXPECT_EQ(vector_list, nullptr);  // stopped
  EXPECT_GT(vector_updates, 0);
}

TEST_F(VectorRun, BackdropUnderTheLines) {
  if (!pngtest::have_pypng()) GTEST_SKIP() << "needs pypng";
  const auto r = pngtest::run_command("cd " + dir_.path() + " && /usr/bin/python3 " + std::string(VORN_TEST_SRCDIR) +
                                      "/video/artwork_png.py make bzone.png rgb " + std::to_string(kSide) + " " +
                                      std::to_string(kSide) + " && /usr/bin/python3 " + VORN_TEST_SRCDIR +
                                      "/video/artwork_png.py dump bzone.png");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  std::string word;
  int w, h;
  in >> word >> w >> h >> word;
  std::vector<uint16_t> backdrop;
  int cr, cg, cb, ca;
  while (in >> cr >> cg >> cb >> ca) backdrop.push_back(uint16_t((cr & 0xF8) << 7 | (cg & 0xF8) << 2 | cb >> 3));
  ASSERT_EQ(backdrop.size(), size_t(kSide * kSide));

  run_options.artwork = 1;
  game_.machine.on_palette_init = vector_palette_init_3;  // colour 1 is blue
  ASSERT_EQ(run(), 0);
  const std::set<Pixel> want = triangle();
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++) {
      const uint16_t b = backdrop[size_t(y) * kSide + x];
      ASSERT_EQ(shown(x, y), want.count({x, y}) ? uint16_t((b & 0x7FE0) | 31) : b) << x << "," << y;
    }
  EXPECT_EQ(backdrop_art, nullptr);  // closed at machine stop
  EXPECT_EQ(art_screen, nullptr);
}

}  // namespace
