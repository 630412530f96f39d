// One YM2610 core with its SSG started as the interface starts it, recording
// the core's timer requests and interrupt changes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "sound/ay8910.h"
#include "sound/sndintrf.h"
#include "sound/ym2610.h"
#include "sound_fixture.h"
#include "state.h"
#include "support/state_items.h"

namespace ym2610test {

// One request from the core: timer c of chip n (0 is A, 1 is B) is to run for count steps of step
// seconds; count 0 stops it.
struct TimerCall {
  int n, c, count;
  double step;
  // step is compared exactly, so an expected value has to come out to the same bits, as 144.0 /
  // 8000000 does.
  bool operator==(const TimerCall& o) const { return n == o.n && c == o.c && count == o.count && step == o.step; }
};
inline std::vector<TimerCall> timer_calls;
inline std::vector<int> irq_calls;  // states, chip 0

inline void on_timer(int n, int c, int count, double step) { timer_calls.push_back({n, c, count, step}); }
inline void on_irq(int, int state) { irq_calls.push_back(state); }

class Ym2610Core : public soundtest::SoundFixture {
 protected:
  AY8910Config ssg{};
  SoundEntry ssg_entry{};
  std::vector<uint8_t> adpcma_rom = std::vector<uint8_t>(0x10000);
  std::vector<uint8_t> deltat_rom = std::vector<uint8_t>(0x10000);
  int clock_ = 8000000;

  ~Ym2610Core() override { stop(); }

  void start(int clock = 8000000, int rate = 44100) {
    clock_ = clock;
    Machine->sample_rate = rate;
    state_save_registry_clear();
    ASSERT_EQ(sndintrf_start(), 0);
    ssg.num = 1;
    ssg.clock = clock;
    ssg.level[0] = mixer_level(100);
    ssg_entry = SoundEntry{SOUND_YM2610, &ssg};
    ASSERT_EQ(ay8910_start(&ssg_entry), 0);
    const uint8_t* ab[1] = {adpcma_rom.data()};
    const uint32_t as[1] = {static_cast<uint32_t>(adpcma_rom.size())};
    const uint8_t* db[1] = {deltat_rom.data()};
    const uint32_t ds[1] = {static_cast<uint32_t>(deltat_rom.size())};
    ASSERT_EQ(ym2610_init(1, clock, rate, ab, as, db, ds, on_timer, on_irq), 0);
    // Emptied last, so the records hold what the test causes and not what the setup did.
    timer_calls.clear();
    irq_calls.clear();
    log.clear();
  }
  // Undoes start in reverse order. The destructor calls it again after tests that stop by
  // themselves, so a second run has to work.
  void stop() {
    ym2610_shutdown();
    ay8910_stop_ym();
    sndintrf_stop();
    state_save_registry_clear();
  }
  // Register r of bank A (below 0x100) or bank B.
  static void w(int r, int v) {
    // Bit 8 picks the port pair and is dropped from the address: 0x1a5 is latched as 0xa5 through
    // port 2 and its value goes to port 3.
    if (r & 0x100) {
      ym2610_write(0, 2, r & 0xff);
      ym2610_write(0, 3, v);
    } else {
      ym2610_write(0, 0, r);
      ym2610_write(0, 1, v);
    }
  }
  static YM2610Chip& chip() { return ym2610_chip[0]; }
  static void run_postload() {
    for (const StateSaveFunc& f : state_save_registry().postload) f.func();
  }
  // The chip's items taken, the core started afresh and the items loaded.
  void reload() {
    // Taken first because stop clears the registry. As start empties timer_calls, requests found
    // there after a reload come from the load.
    const vorn_test::StateItems items = vorn_test::state_items_take("YM2610", 0);
    stop();
    start(clock_, Machine->sample_rate);
    ASSERT_TRUE(vorn_test::state_items_put(items, 0));
    run_postload();
  }
};

}  // namespace ym2610test
