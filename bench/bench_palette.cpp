// A frame that changes every colour of a 4096-colour palette with shadows,
// through the host's pens: one iteration sets all 4096 colours.
#include <benchmark/benchmark.h>

#include "driver.h"
#include "machine.h"
#include "state.h"
#include "video/palette.h"

namespace {

void BM_SetEveryColourWithShadows(benchmark::State& state) {
  MachineDesc desc{};
  desc.total_colors = 4096;
  desc.video_attributes = VIDEO_HAS_SHADOWS;
  const MachineRuntime saved = *Machine;
  Machine->drv = &desc;
  Machine->color_depth = 16;
  if (palette_open() != 0 || palette_build_pens() != 0) {
    state.SkipWithError("palette did not open");
    return;
  }
  uint32_t frame = 0;
  for (auto _ : state) {
    frame++;
    for (int i = 0; i < 4096; i++) {
      const uint32_t v = uint32_t(i) * 2654435761u + frame * 40503u;
      palette_set_color(i, uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }
    benchmark::DoNotOptimize(palette_actual_colors[0]);
  }
  state.SetItemsProcessed(state.iterations() * 4096);
  palette_close();
  state_save_registry_clear();
  *Machine = saved;
}
BENCHMARK(BM_SetEveryColourWithShadows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
