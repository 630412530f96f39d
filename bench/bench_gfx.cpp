// Decoding a CPS1-sized gfx set as the machine start does: 4 MB of 4-plane
// 16x16 tiles (32768 elements), on a plain and on a swapped screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "machine.h"
#include "video/gfx.h"

namespace {

GfxSetLayout tiles16() {
  GfxSetLayout l{};
  l.width = 16;
  l.height = 16;
  l.total = 4 * 1024 * 1024 / 128;
  l.planes = 4;
  for (int i = 0; i < 4; i++) l.plane_offset[i] = uint32_t(24 - 8 * i);
  for (int x = 0; x < 16; x++) l.x_offset[x] = uint32_t((x < 8 ? 0 : 32) + x % 8);
  for (int y = 0; y < 16; y++) l.y_offset[y] = uint32_t(y * 64);
  l.element_increment = 1024;
  return l;
}

void BM_DecodeGfx1(benchmark::State& state) {
  std::vector<uint8_t> rom(4 * 1024 * 1024);
  uint32_t seed = 1;
  for (uint8_t& b : rom) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  const GfxSetLayout layout = tiles16();
  MachineRuntime* saved = Machine;
  MachineRuntime runtime{};
  runtime.orientation = static_cast<int>(state.range(0));
  Machine = &runtime;
  for (auto _ : state) {
    GfxSet* set = gfxset_decode(rom.data(), &layout, rom.size());
    benchmark::DoNotOptimize(set->pixels);
    gfxset_free(set);
  }
  Machine = saved;
}
BENCHMARK(BM_DecodeGfx1)->Arg(0)->Arg(ORIENT_SWAPXY)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
