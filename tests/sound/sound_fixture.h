// The sound system on a machine without CPUs: a headless host that keeps the
// samples, a copy of the sound table in which tests put fake chip rows, and
// emulated time moved forward by firing timers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine.h"
#include "osdepend.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound/streams.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "timer.h"

namespace soundtest {

// Config of a fake chip: word 0 the count, word 1 the clock (as the real
// configs), then what the fake start does.
struct FakeChipConfig {
  int32_t count;
  int32_t clock;
  int32_t rate;       // stream rate; 0 = the output rate
  MixingLevel level;  // one stream per chip at this level
  int32_t fail;       // the start fails after creating its streams
};

// What the fake rows saw, by entry order of the calls.
struct FakeChipLog {
  std::vector<std::string> calls;
  std::vector<int> streams;  // channels created by the starts
};
inline FakeChipLog chip_log;

// Generator of the fake chip's samples: (param, index of the sample since
// the start) -> sample.
inline std::function<int16_t(int, int64_t)> chip_signal = [](int, int64_t) { return int16_t{0}; };
inline int64_t chip_rendered[8];
inline std::vector<int> chip_render_lengths;

inline void chip_render(int param, int16_t* buffer, int length) {
  chip_render_lengths.push_back(length);
  for (int i = 0; i < length; i++) buffer[i] = chip_signal(param, chip_rendered[param]++);
}

template <int Row>
int fake_start(const SoundEntry* entry) {
  chip_log.calls.push_back("start " + std::to_string(Row));
  const auto* cfg = static_cast<const FakeChipConfig*>(entry->config);
  for (int i = 0; i < cfg->count; i++) {
    const int rate = cfg->rate != 0 ? cfg->rate : Machine->sample_rate;
    const int ch = sndstream_create(nullptr, cfg->level, rate, static_cast<int>(chip_log.streams.size()), chip_render);
    chip_log.streams.push_back(ch);
  }
  return cfg->fail;
}
template <int Row>
void fake_stop() { chip_log.calls.push_back("stop " + std::to_string(Row)); }
template <int Row>
void fake_update() { chip_log.calls.push_back("update " + std::to_string(Row)); }
template <int Row>
void fake_reset() { chip_log.calls.push_back("reset " + std::to_string(Row)); }

template <int Row>
SoundInterface fake_row(const char* name) {
  return SoundInterface{Row, name, sndintrf[Row].chip_count, sndintrf[Row].chip_clock, fake_start<Row>,
                        fake_stop<Row>, fake_update<Row>, fake_reset<Row>};
}

// Fires the next due group of timers (the machine has no CPU to run).
inline void fire_next_timers() {
  int cpu, cycles;
  timer_pick_next(&cpu, &cycles);
}

// Moves emulated time forward (fires the timers due on the way).
inline void advance_time(double seconds) {
  static int fired;
  fired = 0;
  timer_add_oneshot(seconds, 0, [](int) { fired = 1; });
  while (!fired) fire_next_timers();
}

class SoundFixture : public ::testing::Test {
 protected:
  vorn_test::HeadlessHost host;
  vorn_test::LogCapture log;
  MachineDesc desc{};
  GameRecord game{};
  SoundInterface table[SOUND_TYPE_COUNT];
  FakeChipConfig chip{1, 1000000, 0, mixer_level(100), 0};

  SoundFixture() {
    saved_machine_ = *Machine;
    saved_resample_ = run_options.resamplefilter;
    run_options.resamplefilter = 1;
    for (int i = 0; i < SOUND_TYPE_COUNT; i++) table[i] = sndintrf[i];
    table[SOUND_YM2151] = fake_row<SOUND_YM2151>("YM2151");
    table[SOUND_OKI6295] = fake_row<SOUND_OKI6295>("OKI6295");
    previous_table_ = sndintrf_use_table(table);
    chip_log = FakeChipLog{};
    chip_signal = [](int, int64_t) { return int16_t{0}; };
    for (int64_t& n : chip_rendered) n = 0;
    chip_render_lengths.clear();
    desc.fps = 60.0f;
    game.name = "sndtest";
    game.machine = &desc;
    Machine->gamedrv = &game;
    Machine->drv = &desc;
    Machine->sample_rate = 44100;
    host.use_machine_rate();
    timer_system_init();
    forget_stored_levels();
  }

  // Reads a mixer block that matches no channel, so no stored level of an
  // earlier test applies.
 public:
  static void forget_stored_levels() {
    vorn_test::TempDir dir;
    dir.write("none.bin", std::string(32, '\xff'));
    FakeFileHandle* f = osd_fopen(nullptr, "none.bin", HOSTFILE_CHEAT, 0);
    ASSERT_NE(f, nullptr);
    sndmix_read_levels(f);
    osd_file_close(f);
  }

 protected:

  ~SoundFixture() override {
    sndintrf_stop();
    sndintrf_use_table(previous_table_);
    run_options.resamplefilter = saved_resample_;
    *Machine = saved_machine_;
  }

  void entry(int n, SoundType type, const void* config) { desc.sound_entries[n] = SoundEntry{type, config}; }

  // Runs frame updates, each one frame period of emulated time after the last.
  void frames(int n) {
    for (int i = 0; i < n; i++) {
      advance(1.0 / desc.fps);
      sndintrf_update();
    }
  }

  static void advance(double seconds) { advance_time(seconds); }

 private:
  MachineRuntime saved_machine_;
  int32_t saved_resample_;
  const SoundInterface* previous_table_;
};

// A sine of the given amplitude, frequency and rate at sample index i.
inline int16_t sine(double amplitude, double freq, int rate, int64_t i) {
  return static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * freq * static_cast<double>(i) / rate)));
}

}  // namespace soundtest
