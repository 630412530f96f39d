// The front ends at 16 bits: pdrawgfx of 16x16 keypen sprites through the
// priority plane (items are sprites), a 384x224 copybitmap and a
// copybitmap_scrolled with 224 row values (items are frames).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "machine.h"
#include "msdos/bitmap.h"
#include "video/copybitmap.h"
#include "video/drawgfx.h"
#include "video/drawing.h"
#include "video/gfx.h"
#include "video/palette.h"

namespace {

// Times the drawing calls at two levels. The first three benchmarks go through the general entry
// points with a full scene: sprites, a priority plane and a patterned source bitmap. The later
// ones call the 16-bit and 32-bit copy and rotate-zoom cores directly, with a smaller scene made
// for the depth asked for. Both scenes put their own runtime behind the global Machine and give
// the old one back when destroyed, so scenes must end in the reverse order of their making.
constexpr int kElements = 256;

struct Scene {
  MachineDesc desc{};
  MachineRuntime runtime{};
  MachineRuntime* saved = Machine;
  // Saved by its initialiser, before the constructor's body installs this scene's own plane.
  HostBitmap* saved_plane = priority_plane;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> colours;
  std::vector<uint32_t> usage;
  GfxSet set{};
  HostBitmap* screen = osd_alloc_bitmap(384, 224, 16);
  HostBitmap* plane = osd_alloc_bitmap(384, 224, 8);
  HostBitmap* source = osd_alloc_bitmap(384, 224, 16);

  Scene() : colours(16 * 256) {
    desc.color_table_len = 256;
    runtime.drv = &desc;
    runtime.color_depth = 16;
    Machine = &runtime;
    priority_plane = plane;
    for (size_t i = 0; i < colours.size(); i++) colours[i] = uint32_t(i * 37) & 0xffff;
    // Sprite shapes: pens 1-15 inside an ellipse, pen 0 around it.
    uint32_t seed = 7;
    pixels.resize(size_t(kElements) * 256);
    for (int e = 0; e < kElements; e++) {
      const int rx = 4 + e % 5, ry = 4 + e / 5 % 5;
      uint32_t used = 0;
      for (int i = 0; i < 256; i++) {
        seed = seed * 1103515245u + 12345u;
        const int dx = i % 16 - 8, dy = i / 16 - 8;
        const bool inside = dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
        const uint8_t pen = inside ? uint8_t(1 + (seed >> 20) % 15) : 0;
        pixels[size_t(e) * 256 + i] = pen;
        // One bit is set for each pen the element uses: pens 0, 3 and 5 would give 0x29. Bit 0 is
        // set in every element here, as the top left corner lies outside even the largest ellipse.
        used |= 1u << pen;
      }
      usage.push_back(used);
    }
    set.width = set.height = 16;
    set.total_elements = kElements;
    set.color_granularity = 16;
    set.total_color_codes = 256;
    set.colortable = colours.data();
    // The address is taken only after the loop, because push_back may move the vector while it
    // grows.
    set.pen_usage = usage.data();
    set.pixels = pixels.data();
    set.line_modulo = 16;
    set.element_modulo = 256;
    // Values run from 0 at the top left to 2710 at the bottom right, and 0 occurs only once.
    for (int y = 0; y < 224; y++)
      for (int x = 0; x < 384; x++) static_cast<uint16_t*>(source->line[y])[x] = uint16_t(x * 3 + y * 7);
  }
  ~Scene() {
    osd_release_bitmap(screen);
    osd_release_bitmap(plane);
    osd_release_bitmap(source);
    priority_plane = saved_plane;
    Machine = saved;
  }
};

void BM_PdrawgfxSprites(benchmark::State& state) {
  Scene s;
  // The full width, but rows 16 to 223 only.
  const ClipRect clip{0, 383, 16, 239 - 16};
  uint32_t n = 0;
  for (auto _ : state) {
    // A grid of 25 columns and 15 rows, starting at -8, -8 and repeating after 375 sprites.
    // Columns at -8 and 376 are cut in half by the sides, and rows at 8 and 216 by the clip. The
    // row at -8 lies wholly above the clip, so 25 sprites in each round draw nothing, yet they
    // count as items.
    const int x = int(n * 16 % 400) - 8, y = int(n / 25 * 16 % 240) - 8;
    pdrawgfx(s.screen, &s.set, n, n % 200, n & 1, n & 2, x, y, &clip, PENMODE_KEYPEN, 0, 0x2);
    n++;
  }
  benchmark::DoNotOptimize(s.screen->line[0]);
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PdrawgfxSprites);

void BM_Copybitmap(benchmark::State& state) {
  Scene s;
  for (auto _ : state) copybitmap(s.screen, s.source, 0, 0, 0, 0, nullptr, PENMODE_OPAQUE, 0);
  benchmark::DoNotOptimize(s.screen->line[0]);
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Copybitmap);

void BM_CopybitmapScrolledRows(benchmark::State& state) {
  Scene s;
  std::vector<int32_t> rows(224);
  // Row 76 gets 380 and row 77 wraps round to 1.
  for (int i = 0; i < 224; i++) rows[size_t(i)] = (i * 5) % 384;  // a different value per row
  for (auto _ : state)
    copybitmap_scrolled(s.screen, s.source, 224, rows.data(), 0, nullptr, nullptr, PENMODE_KEYPEN, 0);
  benchmark::DoNotOptimize(s.screen->line[0]);
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CopybitmapScrolledRows);

// The copy cores at 16 and 32 bits, items are pixels: a 384x224 copy in
// modes 1 and 3, and rotate-zoom copies rotated and unrotated-zoomed.
struct CoreScene {
  MachineDesc desc{};
  MachineRuntime runtime{};
  MachineRuntime* saved = Machine;
  HostBitmap* screen;
  HostBitmap* source;
  // The source is larger than the screen, so that shifted and zoomed copies can still fill it.
  explicit CoreScene(int depth) : screen(osd_alloc_bitmap(384, 224, depth)), source(osd_alloc_bitmap(512, 256, depth)) {
    runtime.drv = &desc;
    runtime.color_depth = depth;
    Machine = &runtime;
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 512; x++) {
        const uint32_t v = uint32_t(x * 3 + y * 7) % 61;
        if (depth == 32) static_cast<uint32_t*>(source->line[y])[x] = v;
        else static_cast<uint16_t*>(source->line[y])[x] = uint16_t(v);
      }
  }
  ~CoreScene() {
    osd_release_bitmap(screen);
    osd_release_bitmap(source);
    Machine = saved;
  }
};

void copy_core(benchmark::State& state, int depth, int mode) {
  CoreScene s(depth);
  const auto core = depth == 32 ? copybitmap_core32 : copybitmap_core16;
  // Shifted by 20 and 10, the 512x256 source still leaves 492x246 pixels, enough to cover the
  // screen.
  for (auto _ : state) core(s.screen, s.source, 0, 0, -20, -10, nullptr, mode, 0);
  benchmark::DoNotOptimize(s.screen->line[0]);
  state.SetItemsProcessed(int64_t(state.iterations()) * 384 * 224);
}
void roz_core(benchmark::State& state, int depth, bool rotated) {
  CoreScene s(depth);
  const auto core = depth == 32 ? copyrozbitmap_core32 : copyrozbitmap_core16;
  for (auto _ : state) {
    // Steps are 16.16 fixed point: 0xddb3 is about 0.866 and 0x8000 is 0.5, the cosine and sine of
    // 30 degrees. The walk leaves the source, as 223 rows down the first column is at 16 - 111.5 =
    // -95.5. The zoomed call steps 1.25 across and 0.75 down from 0.5, 0.25 and stays inside,
    // ending near 479 and 167.
    if (rotated) core(s.screen, s.source, 0x100000, 0, 0xddb3, 0x8000, -0x8000, 0xddb3, 1, nullptr, 2, 0, 0);
    else core(s.screen, s.source, 0x8000, 0x4000, 0x14000, 0, 0, 0xc000, 0, nullptr, 2, 0, 0);
  }
  benchmark::DoNotOptimize(s.screen->line[0]);
  state.SetItemsProcessed(int64_t(state.iterations()) * 384 * 224);
}

// Each wrapper fixes one depth with one mode or transform, so every combination is reported under
// its own name.
void BM_CopyCoreMode1_16(benchmark::State& state) { copy_core(state, 16, PENMODE_OPAQUE_RAW); }
void BM_CopyCoreMode1_32(benchmark::State& state) { copy_core(state, 32, PENMODE_OPAQUE_RAW); }
void BM_CopyCoreMode3_16(benchmark::State& state) { copy_core(state, 16, PENMODE_KEYPEN_RAW); }
void BM_CopyCoreMode3_32(benchmark::State& state) { copy_core(state, 32, PENMODE_KEYPEN_RAW); }
void BM_RozRotated_16(benchmark::State& state) { roz_core(state, 16, true); }
void BM_RozRotated_32(benchmark::State& state) { roz_core(state, 32, true); }
void BM_RozZoomed_16(benchmark::State& state) { roz_core(state, 16, false); }
void BM_RozZoomed_32(benchmark::State& state) { roz_core(state, 32, false); }
BENCHMARK(BM_CopyCoreMode1_16);
BENCHMARK(BM_CopyCoreMode1_32);
BENCHMARK(BM_CopyCoreMode3_16);
BENCHMARK(BM_CopyCoreMode3_32);
BENCHMARK(BM_RozRotated_16);
BENCHMARK(BM_RozRotated_32);
BENCHMARK(BM_RozZoomed_16);
BENCHMARK(BM_RozZoomed_32);

}  // namespace

BENCHMARK_MAIN();
