// Emulated 68000 cycles per host second on a fixed instruction mix
// (mix68k.bin) running from flat RAM behind the core's memory slots.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "cpu/m68000/m68k_harness.h"

namespace {

void BM_Mix68k(benchmark::State& state) {
  std::ifstream f(std::string(VORN_BENCHDATA_DIR) + "/mix68k.bin", std::ios::binary);
  const std::vector<uint8_t> program((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (program.empty()) {
    state.SkipWithError("mix68k.bin not found");
    return;
  }
  static FlatRam68k ram(1u << 20);
  ram.load(0, program.data(), program.size());
  m68k_reset_on(ram, true);
  constexpr int kSlice = 1000000;
  int64_t cycles = 0;
  for (auto _ : state) cycles += m68000_execute(kSlice);
  // The mix counts its rounds in D7 and never leaves its code.
  const M68000Context c = m68k_context();
  if (c.D[7] == 0 || c.PC < 0x400 || c.PC >= program.size()) state.SkipWithError("the program went astray");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
  state.counters["emulated_cycles"] = double(cycles);
}

}  // namespace

// 1,000 slices of a million cycles: a run of 10^9 emulated cycles, rated per
// wall-clock second.
BENCHMARK(BM_Mix68k)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
