// Rendering cost of the YM2151 core: eight channels with all four operators
// keyed, the LFO running with AM and PM, at 44100 samples per second, one
// 60 Hz frame (735 stereo samples) per iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "sound/ym2151.h"
#include "state.h"
#include "timer.h"

namespace {

// The voice above, every channel keyed with the LFO running.
void start_voices() {
  timer_system_init();
  state_save_registry_clear();
  ym2151_core_init(1, 3579580, 44100);
  auto w = [](int r, int v) { ym2151_core_write(0, r, v); };
  for (int slot = 0; slot < 32; slot++) {
    w(0x40 + slot, 0x01 + (slot & 3));
    w(0x60 + slot, 8 + slot);
    w(0x80 + slot, 0x1c);
    w(0xa0 + slot, 0x80 | 0x04);
    w(0xc0 + slot, 0x02);
    w(0xe0 + slot, 0x24);
  }
  for (int ch = 0; ch < 8; ch++) {
    w(0x20 + ch, 0xc0 | (ch & 7) | 0x20);
    w(0x28 + ch, 0x30 + 4 * ch);
    w(0x38 + ch, 0x52);
    w(0x08, 0x78 | ch);
  }
  w(0x18, 0xc0);
  w(0x19, 0x20);
  w(0x19, 0x80 | 0x30);
  w(0x1b, 0x02);
}

void stop_voices() {
  ym2151_core_shutdown();
  state_save_registry_clear();
}

void BM_Ym2151Frame(benchmark::State& state) {
  start_voices();
  std::vector<int16_t> left(735), right(735);
  int16_t* buffers[2] = {left.data(), right.data()};
  for (auto _ : state) {
    ym2151_core_render(0, buffers, 735);
    benchmark::DoNotOptimize(left.data());
  }
  state.SetItemsProcessed(state.iterations() * 735);
  stop_voices();
}
BENCHMARK(BM_Ym2151Frame)->Unit(benchmark::kMicrosecond);

// The same frame in the slices that register writes cut it into (each write
// first brings the stream up to the current time): 15 samples, about 340 us.
void BM_Ym2151FrameInSlices(benchmark::State& state) {
  start_voices();
  std::vector<int16_t> left(735), right(735);
  for (auto _ : state) {
    for (int done = 0; done < 735; done += 15) {
      int16_t* buffers[2] = {left.data() + done, right.data() + done};
      ym2151_core_render(0, buffers, 15);
    }
    benchmark::DoNotOptimize(left.data());
  }
  state.SetItemsProcessed(state.iterations() * 735);
  stop_voices();
}
BENCHMARK(BM_Ym2151FrameInSlices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
