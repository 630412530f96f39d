// Cost of one frame (44.1 kHz, 60 frames per second: 735 samples) of the
// sample-playing chips: sixteen looping QSound voices, and four OKIM6295
// voices decoding ADPCM at 7576 Hz into the output rate.  Only the chips'
// own rendering is timed; the mixer's share is bench_sound's figure.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "sound/adpcm.h"
#include "sound/qsound.h"
#include "sound/sndintrf.h"
#include "state.h"
#include "timer.h"

namespace {

// Starts one sound chip on a minimal machine with a silent host, sets its voices playing, and
// times the rendering of one frame after another straight into local buffers. Bench owns the
// set-up and teardown and must outlive the loop, as Machine points into it. The QSound voices loop
// by themselves, while the OKI voices are started again whenever they run out.
constexpr int FRAME = 735;

int no_library() { return 0; }
int no_device() { return 0; }
void no_close() {}
// Both stream calls report one frame of 735 samples, and no sound device is opened.
int stream_start(int) { return FRAME; }
int stream_update(const int16_t* samples) {
  benchmark::DoNotOptimize(samples[0]);
  return FRAME;
}
void stream_stop() {}
const HostAudioOps bench_audio = {no_library, no_device, no_close, stream_start, stream_update, stream_stop};

// A machine with one sound entry and a 256 KB sample ROM of noise-like bytes.
struct Bench {
  MachineDesc desc{};
  GameRecord game{};
  explicit Bench(SoundType type, const void* config) {
    desc.fps = 60.0f;
    desc.sound_entries[0] = SoundEntry{type, config};
    game.name = "bench";
    game.machine = &desc;
    Machine->drv = &desc;
    Machine->gamedrv = &game;
    Machine->sample_rate = 44100;
    host_ops_override(nullptr, &bench_audio, nullptr);
    timer_system_init();
    state_save_registry_clear();
    // The sample ROM is allocated and filled before sndintrf_start, so the chip starts with its
    // data in place.
    mem_region_alloc(REGION_SOUND1, 0x40000, 0);
    uint8_t* rom = mem_region_base(REGION_SOUND1);
    uint32_t x = 12345;
    for (uint32_t i = 0; i < 0x40000; i++) {
      x = x * 1103515245 + 12345;
      // A fixed seed gives the same bytes in every run. Bits 16 to 23 are taken because the low
      // bits of such a generator repeat quickly.
      rom[i] = static_cast<uint8_t>(x >> 16);
    }
    sndintrf_start();
  }
  ~Bench() {
    // The chip is stopped before the ROM it reads is freed.
    sndintrf_stop();
    mem_region_free(REGION_SOUND1);
    state_save_registry_clear();
    host_ops_override(nullptr, nullptr, nullptr);
  }
};

// The register number goes last, after both halves of the value: 0x4000 is sent as 0x40, then
// 0x00.
void qsound_w(int r, int value) {
  QSound_data_high_w(0, static_cast<uint8_t>(value >> 8));
  QSound_data_low_w(0, static_cast<uint8_t>(value));
  QSound_register_w(0, static_cast<uint8_t>(r));
}

void BM_QSound16VoicesFrame(benchmark::State& state) {
  const QSoundConfig cfg = {4000000, REGION_SOUND1, {100, 100}};
  Bench bench(SOUND_QSOUND, &cfg);
  for (int v = 0; v < QSOUND_VOICES; v++) {
    // A voice's bank sits in the register block of the voice before it, wrapping round: voice 0
    // uses register 120 and voice 1 register 0.
    qsound_w(8 * ((v + 15) & 15), v & 3);  // bank
    qsound_w(8 * v + 1, 0x100 * v);
    qsound_w(8 * v + 2, 0x800 + 0x100 * v);
    qsound_w(8 * v + 4, 0x4000);
    qsound_w(8 * v + 5, 0xf000);
    qsound_w(0x80 + v, 0x10 + 2 * v);
    qsound_w(8 * v + 6, 0x2000);
  }
  std::vector<int16_t> left(FRAME), right(FRAME);
  int16_t* buffers[2] = {left.data(), right.data()};
  for (auto _ : state) {
    qsound_update(0, buffers, FRAME);
    benchmark::DoNotOptimize(left[FRAME - 1]);
  }
  state.SetLabel("one frame");
}
BENCHMARK(BM_QSound16VoicesFrame)->Unit(benchmark::kMicrosecond);

void BM_Oki4VoicesFrame(benchmark::State& state) {
  // One chip only, matching the single region that Bench allocates.
  const OKIM6295Config cfg = {1, {7576, 7576}, {REGION_SOUND1, REGION_SOUND2}, {mixer_level(30), mixer_level(30)}};
  Bench bench(SOUND_OKI6295, &cfg);
  uint8_t* rom = mem_region_base(REGION_SOUND1);
  // Each table entry takes 8 bytes, with start and end as 3 bytes each, high byte first. For n = 1
  // the range 0x10400 to 0x1f400 is stored at offset 16 as 01 04 00 01 f4 00. The last sample ends
  // at 0x3f400, inside the 256 KB.
  for (int n = 0; n < 4; n++) {  // samples 1-4: long stretches of the ROM
    const uint32_t start = 0x400 + 0x10000 * n, end = start + 0xf000;
    const uint8_t e[6] = {uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start),
                          uint8_t(end >> 16),   uint8_t(end >> 8),   uint8_t(end)};
    for (int i = 0; i < 6; i++) rom[8 * (n + 1) + i] = e[i];
  }
  std::vector<int16_t> out(FRAME);
  for (auto _ : state) {
    for (int v = 0; v < 4; v++) {
      // Two writes start a voice, first the sample number with bit 7 set, then the voice bit: v =
      // 2 sends 0x83 and 0x40. A sample lasts about 16 seconds, so restarts are rare among the
      // timed frames.
      if (!adpcm_voice(v)->playing) {
        OKIM6295_data_w(0, 0x81 + v);
        OKIM6295_data_w(0, 0x10 << v);
      }
      // The voices share one buffer in turn, as their output is not mixed here.
      adpcm_decode(v, out.data(), FRAME);
    }
    benchmark::DoNotOptimize(out[FRAME - 1]);
  }
  state.SetLabel("one frame");
}
BENCHMARK(BM_Oki4VoicesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
