// The synthetic nam1975 set (tools/synthset) run whole, headless,
// unthrottled, at scale 1: the real loader and record, the 68000 through the
// system ROM stand-in, the Z80, the YM2610 with the mixer, the Neo-Geo
// screen update and the host's frame update with its blit
// (synthetic_run_bench.h): the light scene, and the busy scenes of nam1975
// and of eightman (raster board).  Items are frames; the counters give the
// time of a frame, the frame rate, times real time and the split by part.
#include <benchmark/benchmark.h>

#include "synthetic_run_bench.h"

namespace {

// The Neo-Geo board shows 59.1856 frames a second (6 MHz pixel clock, 384
// clocks a line, 264 lines); its machine description runs 60.
constexpr double kNeoGeoBoardHz = 6000000.0 / (384 * 264);

void BM_NeoNam1975Run(benchmark::State& state) {
  synthrun::run_synthetic_set(state, {"nam1975", int(state.range(0))});
}
BENCHMARK(BM_NeoNam1975Run)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The busy scenes of both boards: split 1 with the split by part, 0 the
// bare machine.
void BM_NeoNam1975Busy(benchmark::State& state) {
  synthrun::run_synthetic_set(state, synthrun::busy_run("nam1975", state.range(0) != 0, kNeoGeoBoardHz));
}
BENCHMARK(BM_NeoNam1975Busy)->ArgName("split")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NeoEightmanBusy(benchmark::State& state) {
  synthrun::run_synthetic_set(state, synthrun::busy_run("eightman", state.range(0) != 0, kNeoGeoBoardHz));
}
BENCHMARK(BM_NeoEightmanBusy)->ArgName("split")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The split's cost, bare and split runs in turn (synthrun::split_cost).
void BM_NeoNam1975SplitCost(benchmark::State& state) { synthrun::split_cost(state, synthrun::busy_run("nam1975", true, kNeoGeoBoardHz)); }
BENCHMARK(BM_NeoNam1975SplitCost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
void BM_NeoEightmanSplitCost(benchmark::State& state) { synthrun::split_cost(state, synthrun::busy_run("eightman", true, kNeoGeoBoardHz)); }
BENCHMARK(BM_NeoEightmanSplitCost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
