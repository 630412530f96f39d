// Rendering cost of the YM2610 through its interface's two stream callbacks:
// four FM channels keyed with the LFO on, three SSG tones with noise, six
// ADPCM-A channels and the Delta-T unit playing (re-keyed as they end), at
// 44100 samples per second, 745 stereo samples per iteration.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "machine.h"
#include "region.h"
#include "sound/ay8910.h"
#include "sound/sndintrf.h"
#include "sound/ym2610.h"
#include "sound/ym2610intf.h"
#include "state.h"
#include "timer.h"

namespace {

constexpr int kSamples = 745;

void w(int r, int v) {
  const int bank = r & 0x100 ? 2 : 0;
  ym2610_write(0, bank, r & 0xff);
  ym2610_write(0, bank + 1, v);
}

void BM_Ym2610Frame(benchmark::State& state) {
  MachineDesc desc{};
  GameRecord game{};
  desc.fps = 60.0f;
  desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  game.name = "bench";
  game.machine = &desc;
  Machine->gamedrv = &game;
  Machine->drv = &desc;
  Machine->sample_rate = 44100;
  timer_system_init();
  state_save_registry_clear();
  YM2610Config cfg{};
  cfg.ssg.num = 1;
  cfg.ssg.clock = 8000000;
  cfg.ssg.level[0] = 0x80f;
  cfg.adpcma_region[0] = REGION_SOUND1;
  cfg.deltat_region[0] = REGION_SOUND2;
  cfg.fm_level[0] = 0x164 | (0x264 << 16);
  std::mt19937 rng(1);
  for (int region : {REGION_SOUND1, REGION_SOUND2}) {
    mem_region_alloc(region, 0x100000, 0);
    for (uint32_t i = 0; i < 0x100000; i++) mem_region_base(region)[i] = static_cast<uint8_t>(rng());
  }
  desc.sound_entries[0] = SoundEntry{SOUND_YM2610, &cfg};
  if (sndintrf_start() != 0) {
    state.SkipWithError("start failed");
    return;
  }
  // FM: channel indexes 1, 2, 4, 5, all operators at different levels, LFO on.
  for (int c : {1, 2, 4, 5}) {
    const int bank = c >= 3 ? 0x100 : 0, k = c % 3;
    for (int off : {0x0, 0x4, 0x8, 0xc}) {
      w(bank + 0x30 + k + off, 0x11 + off / 4);
      w(bank + 0x40 + k + off, 0x10 + off);
      w(bank + 0x50 + k + off, 0x1f);
      w(bank + 0x60 + k + off, 0x85);
      w(bank + 0x70 + k + off, 0x02);
      w(bank + 0x80 + k + off, 0x27);
    }
    w(bank + 0xb0 + k, 0x30 | c);
    w(bank + 0xb4 + k, 0xf6);
    w(bank + 0xa4 + k, 0x22 + c);
    w(bank + 0xa0 + k, 0x40 + 16 * c);
    w(0x28, 0xf0 | (c >= 3 ? 4 + k : k));
  }
  w(0x22, 0x0d);
  // SSG: three tones, noise on all.
  for (int r = 0; r < 6; r += 2) w(r, 0x80 + 40 * r);
  w(0x06, 0x10);
  w(0x07, 0x00);
  for (int r = 8; r < 11; r++) w(r, 0x0c);
  // ADPCM-A: six samples of 16 pages each; Delta-T repeating.
  w(0x101, 0x3f);
  for (int c = 0; c < 6; c++) {
    w(0x108 + c, 0xdf);
    w(0x110 + c, 16 * c);
    w(0x118 + c, 0);
    w(0x120 + c, 16 * c + 15);
    w(0x128 + c, 0);
  }
  w(0x100, 0x3f);
  w(0x14, 0xff);
  w(0x15, 0x0f);
  w(0x19, 0x00);
  w(0x1a, 0x30);
  w(0x1b, 0xc0);
  w(0x11, 0xc0);
  w(0x10, 0x90);
  std::vector<int16_t> fm[2], ssg[3];
  for (auto& b : fm) b.resize(kSamples);
  for (auto& b : ssg) b.resize(kSamples);
  int16_t* fm_buffers[2] = {fm[0].data(), fm[1].data()};
  int16_t* ssg_buffers[3] = {ssg[0].data(), ssg[1].data(), ssg[2].data()};
  const int slot = ym2610_chip[0].ssg_slot;
  for (auto _ : state) {
    ay8910_update(slot, ssg_buffers, kSamples);
    ym2610_update_one(0, fm_buffers, kSamples);
    const uint8_t ended = ym2610_read(0, 2);
    if (ended != 0) {
      w(0x1c, ended);
      w(0x1c, 0x00);
      w(0x100, ended);
    }
    benchmark::DoNotOptimize(fm[0].data());
    benchmark::DoNotOptimize(ssg[0].data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
  sndintrf_stop();
  mem_region_free(REGION_SOUND1);
  mem_region_free(REGION_SOUND2);
  state_save_registry_clear();
}
BENCHMARK(BM_Ym2610Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
