// The synthetic ssf2 set (tools/synthset) run whole, headless, unthrottled,
// at scale 1: the real loader and record, the 68000 on its opcode image,
// the Z80, QSound with the mixer, the CPS screen update and the host's frame
// update with its blit (synthetic_run_bench.h): the light scene and the busy
// one.  Items are frames; the counters give the time of a frame, the frame
// rate, times real time and the split by part.
#include <benchmark/benchmark.h>

#include "synthetic_run_bench.h"

namespace {

void BM_Cps2Ssf2Run(benchmark::State& state) { synthrun::run_synthetic_set(state, {"ssf2", int(state.range(0))}); }
BENCHMARK(BM_Cps2Ssf2Run)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The busy scene: split 1 with the split by part, 0 the bare machine.
void BM_Cps2Ssf2Busy(benchmark::State& state) {
  synthrun::run_synthetic_set(state, synthrun::busy_run("ssf2", state.range(0) != 0));
}
BENCHMARK(BM_Cps2Ssf2Busy)->ArgName("split")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The split's cost, bare and split runs in turn (synthrun::split_cost).
void BM_Cps2Ssf2SplitCost(benchmark::State& state) { synthrun::split_cost(state, synthrun::busy_run("ssf2", true)); }
BENCHMARK(BM_Cps2Ssf2SplitCost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
