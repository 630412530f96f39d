// One profiler section opened and ended, with the profiler on.
#include <benchmark/benchmark.h>

#include "ui/profiler.h"

namespace {

void BM_ProfilerSection(benchmark::State& state) {
  profiler_reset();
  profiler_enable();
  for (auto _ : state) {
    profiler_section(PROFILER_USER1);
    profiler_section(PROFILER_END);
  }
  profiler_disable();
}
BENCHMARK(BM_ProfilerSection);

// Nested one deep: the outer section is charged when the inner one opens.
void BM_ProfilerNestedSection(benchmark::State& state) {
  profiler_reset();
  profiler_enable();
  profiler_section(PROFILER_VIDEO);
  for (auto _ : state) {
    profiler_section(PROFILER_DRAWGFX);
    profiler_section(PROFILER_END);
  }
  profiler_section(PROFILER_END);
  profiler_disable();
}
BENCHMARK(BM_ProfilerNestedSection);

}  // namespace

BENCHMARK_MAIN();
