// 16x16 elements drawn into a 384x224 16-bit bitmap through drawgfx_core16
// (and a 32-bit one through drawgfx_core32, the *32 twins), as sprites are: keypen with and without priority, unpacked and packed
// sources, and opaque tiles.  Items are pixels.  A second set of elements
// holds noise (a third of the pens transparent) for the worst case.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "machine.h"
#include "msdos/bitmap.h"
#include "video/drawcore.h"
#include "video/drawing.h"
#include "video/gfx.h"

namespace {

// Draws 16x16 elements one after another through the 16-bit or 32-bit core and counts pixels. A
// scene object generates 256 elements and their pens, puts its own runtime behind the global
// Machine, and restores the old one when it goes. One shared routine runs the timed loop, and the
// small functions after it only choose mode, storage, priority, noise and depth.
constexpr int kElements = 256;

// The set points into the pens and pixels vectors, so neither may be resized after the constructor
// and a scene must not be copied.
struct Scene {
  MachineDesc desc{};
  MachineRuntime runtime{};
  // Member initialisers run before the constructor's body, so this catches the old pointer before
  // Machine is changed.
  MachineRuntime* saved = Machine;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> pens;
  GfxSet set{};
  HostBitmap* screen;
  HostBitmap* priority = osd_alloc_bitmap(384, 224, 8);

  Scene(bool packed, bool noise, int depth) : pens(16 * 256), screen(osd_alloc_bitmap(384, 224, depth)) {
    desc.color_table_len = 256;
    runtime.drv = &desc;
    runtime.color_depth = depth;
    Machine = &runtime;
    for (size_t i = 0; i < pens.size(); i++) pens[i] = uint32_t(i * 37) & 0xffff;
    // Shapes as sprites have them: pens 1-15 inside an ellipse of its own
    // size per element, the transparent pen 0 around it.
    uint32_t seed = 7;
    const int bytes = packed ? 128 : 256;
    pixels.resize(size_t(kElements) * bytes);
    for (int e = 0; e < kElements; e++) {
      // Both radii run from 4 to 8, giving 25 shapes in turn; element 7 has rx = 6 and ry = 5.
      const int rx = 4 + e % 5, ry = 4 + e / 5 % 5;
      for (int i = 0; i < 256; i++) {
        // The seed advances for every pixel, drawn or not, so packed and unpacked scenes hold the
        // same picture.
        seed = seed * 1103515245u + 12345u;
        const int dx = i % 16 - 8, dy = i / 16 - 8;
        // The ellipse equation multiplied by rx² ry² to stay in integers. With both radii 4, dx =
        // -4 on the middle line gives 256 <= 256 and is inside; dx = -5 gives 400 and is not.
        const bool inside = dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
        const bool drawn = noise ? (seed >> 16) % 3 != 0 : inside;
        const uint8_t pen = drawn ? uint8_t(1 + (seed >> 20) % 15) : 0;
        uint8_t* b = pixels.data() + size_t(e) * bytes;
        // The even pixel takes the low half of the byte, so pens 5 and 10 make 0xa5. The |= relies
        // on resize having filled the vector with zeros.
        if (packed) b[i / 2] |= (i & 1) ? uint8_t(pen << 4) : pen;
        else b[i] = pen;
      }
    }
    set.width = set.height = 16;
    set.total_elements = kElements;
    set.color_granularity = 16;
    set.colortable = pens.data();
    set.pixels = pixels.data();
    set.line_modulo = packed ? 8 : 16;
    set.element_modulo = bytes;
    set.flags = packed ? GFXSET_PACKED : 0;
  }
  ~Scene() {
    osd_release_bitmap(screen);
    osd_release_bitmap(priority);
    Machine = saved;
  }
};

void draw(benchmark::State& state, int mode, bool packed, bool with_priority, bool noise = false, int depth = 16) {
  Scene s(packed, noise, depth);
  const auto core = depth == 32 ? drawgfx_core32 : drawgfx_core16;
  uint32_t n = 0;
  for (auto _ : state) {
    // Positions walk a grid of 23 columns and 13 rows, repeating after 299 draws: n = 30 lands at
    // 112, 16. The furthest element ends at 367, 207, so nothing crosses the bitmap's edge.
    const int x = int(n * 16 % 368), y = int(n / 23 * 16 % 208);
    core(s.screen, &s.set, n % kElements, n % 200, n & 1, n & 2, x, y, nullptr, mode, 0,
                   with_priority ? s.priority : nullptr, 0);
    n++;
  }
  benchmark::DoNotOptimize(s.screen->line[0]);
  // An element counts as 16 x 16 pixels, transparent ones included.
  state.SetItemsProcessed(int64_t(state.iterations()) * 256);
}

void BM_KeypenPriB8(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, true); }
void BM_KeypenPriP4(benchmark::State& state) { draw(state, PENMODE_KEYPEN, true, true); }
void BM_KeypenB8(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, false); }
void BM_KeypenP4(benchmark::State& state) { draw(state, PENMODE_KEYPEN, true, false); }
void BM_OpaqueB8(benchmark::State& state) { draw(state, PENMODE_OPAQUE, false, false); }
void BM_KeypenPriB8Noise(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, true, true); }
void BM_KeypenB8Noise(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, false, true); }
BENCHMARK(BM_KeypenPriB8);
BENCHMARK(BM_KeypenPriP4);
BENCHMARK(BM_KeypenB8);
BENCHMARK(BM_KeypenP4);
BENCHMARK(BM_OpaqueB8);
BENCHMARK(BM_KeypenPriB8Noise);
BENCHMARK(BM_KeypenB8Noise);

// Depth is the last parameter, so the noise flag before it has to be written out here.
void BM_KeypenPriB8_32(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, true, false, 32); }
void BM_KeypenPriP4_32(benchmark::State& state) { draw(state, PENMODE_KEYPEN, true, true, false, 32); }
void BM_KeypenB8_32(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, false, false, 32); }
void BM_KeypenP4_32(benchmark::State& state) { draw(state, PENMODE_KEYPEN, true, false, false, 32); }
void BM_OpaqueB8_32(benchmark::State& state) { draw(state, PENMODE_OPAQUE, false, false, false, 32); }
void BM_KeypenPriB8Noise_32(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, true, true, 32); }
void BM_KeypenB8Noise_32(benchmark::State& state) { draw(state, PENMODE_KEYPEN, false, false, true, 32); }
BENCHMARK(BM_KeypenPriB8_32);
BENCHMARK(BM_KeypenPriP4_32);
BENCHMARK(BM_KeypenB8_32);
BENCHMARK(BM_KeypenP4_32);
BENCHMARK(BM_OpaqueB8_32);
BENCHMARK(BM_KeypenPriB8Noise_32);
BENCHMARK(BM_KeypenB8Noise_32);

}  // namespace

BENCHMARK_MAIN();
