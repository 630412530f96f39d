// The synthetic ssf2 set (tools/synthset) run whole, headless, unthrottled,
// at scale 1: the real loader and record, the 68000 on its opcode image,
// the Z80, QSound with the mixer, the CPS screen update and the host's frame
// update with its blit (synthetic_run_bench.h).  Items are frames; the
// counters give the time of a frame (us) and its share: each CPU's execute
// calls, the screen update, the host frame update and blit, and the rest
// (the QSound stream, the mixer and filter, the scheduler).
#include <benchmark/benchmark.h>

#include "synthetic_run_bench.h"

namespace {

void BM_Cps2Ssf2Run(benchmark::State& state) { synthrun::run_synthetic_set(state, "ssf2", int(state.range(0))); }
BENCHMARK(BM_Cps2Ssf2Run)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
