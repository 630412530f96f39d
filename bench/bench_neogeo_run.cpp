// The synthetic nam1975 set (tools/synthset) run whole, headless,
// unthrottled, at scale 1: the real loader and record, the 68000 through the
// system ROM stand-in, the Z80, the YM2610 with the mixer, the Neo-Geo
// screen update and the host's frame update with its blit
// (synthetic_run_bench.h).  Items are frames; the counters give the time of
// a frame (us) and its share: each CPU's execute calls, the screen update,
// the host frame update and blit, and the rest (the YM2610 stream, the mixer
// and filter, the scheduler).
#include <benchmark/benchmark.h>

#include "synthetic_run_bench.h"

namespace {

void BM_NeoNam1975Run(benchmark::State& state) { synthrun::run_synthetic_set(state, "nam1975", int(state.range(0))); }
BENCHMARK(BM_NeoNam1975Run)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
