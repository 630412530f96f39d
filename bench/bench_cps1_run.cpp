// The synthetic forgottn set (tools/synthset) run whole: the real loader,
// scheduler, 68000 and Z80, YM2151 and OKIM6295 with the mixer, the CPS
// screen update and the host's frame update with its blit into the memory
// screen at scale 1, unthrottled, no audio device (synthetic_run_bench.h).
// The light scene's run lasts to the end of its motion, through its stars,
// noise, OKI voices and level and tone changes; the busy scene's run (split
// 1 with the split by part, 0 the bare machine) is the frame that counts.
// The YM2151 entry renders the tone's frame of samples with the core alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "sound/ym2151.h"
#include "state.h"
#include "synthetic_run_bench.h"
#include "tools/synthset/cps1_scene.h"

namespace {

void BM_Cps1ForgottnRun(benchmark::State& state) { synthrun::run_synthetic_set(state, {"forgottn", int(state.range(0))}); }
BENCHMARK(BM_Cps1ForgottnRun)
    ->Arg(cps1scene::kMotionFrame + cps1scene::kMotionFrames - synthrun::kWarmFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_Cps1ForgottnBusy(benchmark::State& state) {
  synthrun::run_synthetic_set(state, synthrun::busy_run("forgottn", state.range(0) != 0));
}
BENCHMARK(BM_Cps1ForgottnBusy)->ArgName("split")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The split's cost, bare and split runs in turn (synthrun::split_cost).
void BM_Cps1ForgottnSplitCost(benchmark::State& state) { synthrun::split_cost(state, synthrun::busy_run("forgottn", true)); }
BENCHMARK(BM_Cps1ForgottnSplitCost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The YM2151 core alone on the scene's tone: one frame of samples (735 at
// 44100 Hz) per item.
void BM_Ym2151ToneFrame(benchmark::State& state) {
  // The benchmark calls this more than once: each start registers the
  // chip's state afresh, as a new machine start does.
  state_save_registry_clear();
  ym2151_core_init(1, 3579580, 44100);
  ym2151_core_reset(0);
  for (const auto& [reg, value] : cps1scene::tone_writes()) ym2151_core_write(0, reg, value);
  std::vector<int16_t> left(735), right(735);
  int16_t* buffers[2] = {left.data(), right.data()};
  for (auto _ : state) {
    ym2151_core_render(0, buffers, 735);
    benchmark::DoNotOptimize(left.data());
  }
  ym2151_core_shutdown();
  state_save_registry_clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Ym2151ToneFrame);

}  // namespace

BENCHMARK_MAIN();
