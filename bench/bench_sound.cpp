// Cost of mixing one frame of a CPS1 OKI board: the YM2151's two channels
// one to one at the output rate, and four OKIM6295 voices at 7576 Hz through
// the resampling low-pass into 44.1 kHz, mono, 60 frames per second.  The
// chips' callbacks only copy a prepared tone, so the figure is the streams'
// and the mixer's own work.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/mixer.h"
#include "sound/streams.h"
#include "timer.h"

namespace {

std::vector<int16_t> tone;

void render(int param, int16_t* buffer, int length) {
  for (int i = 0; i < length; i++) buffer[i] = tone[(i + 37 * param) % tone.size()];
}

void render_pair(int param, int16_t** buffers, int length) {
  render(param, buffers[0], length);
  render(param + 1, buffers[1], length);
}

int no_library() { return 0; }
int no_device() { return 0; }
void no_close() {}
int stream_start(int) { return 735; }
int stream_update(const int16_t* samples) {
  benchmark::DoNotOptimize(samples[0]);
  return 735;
}
void stream_stop() {}
const HostAudioOps bench_audio = {no_library, no_device, no_close, stream_start, stream_update, stream_stop};

void BM_MixCps1OkiFrame(benchmark::State& state) {
  for (int i = 0; i < 4096; i++) tone.push_back(static_cast<int16_t>(8000 * std::sin(i * 0.05) + 3000 * std::sin(i * 0.31)));
  MachineDesc desc{};
  desc.fps = 60.0f;
  GameRecord game{};
  game.name = "bench";
  game.machine = &desc;
  Machine->drv = &desc;
  Machine->gamedrv = &game;
  Machine->sample_rate = 44100;
  run_options.resamplefilter = 1;
  host_ops_override(nullptr, &bench_audio, nullptr);
  timer_system_init();
  sndmix_start();
  sndstream_start_all();
  const char* names[2] = {"YM2151 #0 Ch1", "YM2151 #0 Ch2"};
  const MixingLevel ym_levels[2] = {mixer_level(35, MIXER_PAN_LEFT), mixer_level(35, MIXER_PAN_RIGHT)};
  sndstream_create_multi(2, names, ym_levels, 44100, 0, render_pair);
  for (int voice = 0; voice < 4; voice++) sndstream_create("OKIM6295", mixer_level(30), 7576, 2 + voice, render);

  for (auto _ : state) {
    sndstream_frame_update();
    sndmix_frame_update();
  }
  sndstream_stop_all();
  sndmix_stop();
  host_ops_override(nullptr, nullptr, nullptr);
  state.SetLabel("one frame");
}
BENCHMARK(BM_MixCps1OkiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
