// The timer pool on its own: a machine without CPUs, so timer_pick_next only
// fires due timers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "driver.h"
#include "machine.h"
#include "state.h"
#include "support/log_capture.h"
#include "timer.h"

namespace {

struct Fired {
  int param;
  double time;
};
std::vector<Fired> fired;
TimerRecord* self = nullptr;

void record_cb(int param) { fired.push_back({param, timer_now()}); }
void restart_self_cb(int param) {
  record_cb(param);
  if (fired.size() < 3) timer_restart(self, 0.5);
}
void free_self_cb(int param) {
  record_cb(param);
  timer_free(self);
}
// Frees itself and takes a new timer at once: the new one is not touched by
// the firing that is still going on.
void free_and_add_cb(int param) {
  record_cb(param);
  timer_free(self);
  self = timer_add_oneshot(0.25, param + 1, record_cb);
}

class sched_TimerPool : public ::testing::Test {
 protected:
  MachineDesc desc{};
  GameRecord game{};
  vorn_test::LogCapture log;

  sched_TimerPool() {
    fired.clear();
    self = nullptr;
    desc.fps = 60.0f;
    game.name = "timers";
    game.machine = &desc;
    Machine->gamedrv = &game;
    Machine->drv = &desc;
    EXPECT_EQ(cpu_system_init(), 0);
    EXPECT_EQ(cpu_count, 0);
  }
  ~sched_TimerPool() override {
    cpu_exit_all();
    state_save_registry_clear();
  }

  // Fires timers until n have fired (or the list holds nothing due).
  void fire_until(size_t n) {
    int cpu, cycles;
    for (int guard = 0; fired.size() < n && guard < 10000; ++guard) EXPECT_EQ(timer_pick_next(&cpu, &cycles), 0);
  }
};

TEST_F(sched_TimerPool, TimersDueTogetherFireInTheOrderSet) {
  timer_add_oneshot(0.5, 1, record_cb);
  timer_add_oneshot(0.5, 2, record_cb);
  timer_add_oneshot(0.5 - 5e-10, 3, record_cb);  // within 1e-9: after the others
  timer_add_oneshot(0.5 - 2e-9, 4, record_cb);   // clearly earlier: first
  timer_add_oneshot(0.25, 5, record_cb);
  fire_until(5);
  ASSERT_EQ(fired.size(), 5u);
  std::vector<int> order;
  for (const Fired& f : fired) order.push_back(f.param);
  EXPECT_EQ(order, (std::vector<int>{5, 4, 1, 2, 3}));
  EXPECT_DOUBLE_EQ(fired[0].time, 0.25);
  EXPECT_NEAR(fired[1].time, 0.5 - 2e-9, 1e-15);
  EXPECT_EQ(timer_active_count(), 0);  // one-shots went back to the pool
}

TEST_F(sched_TimerPool, PeriodicFiresEveryPeriodFromNow) {
  TimerRecord* t = timer_add_periodic(0.125, 7, record_cb);
  ASSERT_NE(t, nullptr);
  fire_until(5);
  ASSERT_EQ(fired.size(), 5u);
  for (size_t i = 0; i < fired.size(); ++i) EXPECT_DOUBLE_EQ(fired[i].time, 0.125 * (i + 1));
  EXPECT_DOUBLE_EQ(timer_start_time(t), 0.625);
  EXPECT_DOUBLE_EQ(timer_expire_time(t), 0.75);
  EXPECT_DOUBLE_EQ(timer_elapsed(t), 0.0);
  EXPECT_DOUBLE_EQ(timer_remaining(t), 0.125);
  timer_free(t);
  EXPECT_EQ(timer_active_count(), 0);
}

TEST_F(sched_TimerPool, CallbackMayRestartOrFreeItsOwnTimer) {
  self = timer_add_oneshot(0.5, 1, restart_self_cb);
  fire_until(3);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_DOUBLE_EQ(fired[1].time, 1.0);
  EXPECT_DOUBLE_EQ(fired[2].time, 1.5);
  EXPECT_EQ(timer_active_count(), 0);  // not restarted the third time: back in the pool

  fired.clear();
  self = timer_add_periodic(0.25, 2, free_self_cb);
  fire_until(1);
  int cpu, cycles;
  for (int i = 0; i < 5; ++i) timer_pick_next(&cpu, &cycles);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(timer_active_count(), 0);

  fired.clear();
  self = timer_add_oneshot(0.25, 10, free_and_add_cb);
  fire_until(2);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1].param, 11);
  EXPECT_EQ(timer_active_count(), 0);
}

TEST_F(sched_TimerPool, DisabledTimerDoesNotFireUntilEnabled) {
  TimerRecord* early = timer_add_oneshot(0.25, 1, record_cb);
  timer_add_oneshot(0.5, 2, record_cb);
  EXPECT_EQ(timer_set_enabled(early, 0), 1);
  fire_until(1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].param, 2);
  EXPECT_EQ(timer_set_enabled(early, 1), 0);
  timer_restart(early, 0.125);
  fire_until(2);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1].param, 1);
  EXPECT_DOUBLE_EQ(fired[1].time, 0.625);
}

TEST_F(sched_TimerPool, ExhaustedPoolGivesNullAndLogsOnce) {
  int got = 0;
  for (int i = 0; i < TIMER_POOL_SIZE + 10; ++i)
    if (timer_add_oneshot(1.0, i, record_cb)) ++got;
  EXPECT_EQ(got, TIMER_POOL_SIZE);
  EXPECT_EQ(log.count("timer pool exhausted"), 1);
  // Everything that posts through a timer just gives up.
  EXPECT_EQ(timer_add_periodic(1.0, 0, record_cb), nullptr);
}

TEST_F(sched_TimerPool, FreedOrNullTimersAreIgnored) {
  TimerRecord* t = timer_add_oneshot(0.25, 1, record_cb);
  timer_free(t);
  timer_free(t);           // already back in the pool
  timer_restart(t, 0.5);   // must not put a pool record on the active list
  timer_free(nullptr);
  timer_restart(nullptr, 1.0);
  EXPECT_EQ(timer_set_enabled(nullptr, 1), 0);
  EXPECT_EQ(timer_elapsed(nullptr), 0.0);
  EXPECT_EQ(timer_active_count(), 0);
  // The pool is intact: every record can still be had once.
  int got = 0;
  while (timer_add_oneshot(1.0, 0, nullptr)) ++got;
  EXPECT_EQ(got, TIMER_POOL_SIZE);
}

TEST_F(sched_TimerPool, NegativeDurationsFireNowNotInThePast) {
  timer_add_oneshot(0.25, 1, record_cb);
  fire_until(1);
  timer_add_oneshot(-1.0, 2, record_cb);
  timer_add_periodic(-1.0, 3, record_cb);  // no period: fires once
  fire_until(3);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_DOUBLE_EQ(fired[1].time, 0.25);
  EXPECT_DOUBLE_EQ(fired[2].time, 0.25);
  EXPECT_EQ(timer_active_count(), 0);
}

}  // namespace

// ---- timers in save states

namespace {

void due_hook_cb() { fired.push_back({-1, timer_now()}); }

}  // namespace

// A saved timer comes back at its times, and timers of one moment fire in
// their saved order whatever order their owners load them in.
TEST_F(sched_TimerPool, LoadedTimersKeepTheirTimesAndTheirSavedOrder) {
  TimerRecord* t[3];
  for (int i = 0; i < 3; i++) t[i] = timer_add_oneshot(0.5, i + 1, record_cb);
  double saved[3][TIMER_SAVED_VALUES];
  for (int i = 0; i < 3; i++) timer_save_times(t[i], saved[i]);
  EXPECT_EQ(saved[0][2], 0.0);
  EXPECT_EQ(saved[2][2], 2.0);
  // Elsewhere: the timers moved; the time state's post-load starts a load.
  timer_register_state();
  for (int i = 0; i < 3; i++) timer_restart(t[i], 0.1 * (i + 1));
  for (const StateSaveFunc& f : state_save_registry().postload) f.func();
  for (int i = 2; i >= 0; i--) timer_load_times(t[i], saved[i]);
  EXPECT_DOUBLE_EQ(timer_expire_time(t[1]), 0.5);
  fire_until(3);
  std::vector<int> order;
  for (const Fired& f : fired) order.push_back(f.param);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Values from a file that no timer could hold leave the timer as it was.
TEST_F(sched_TimerPool, LoadedTimesThatCannotBeAreIgnored) {
  TimerRecord* t = timer_add_oneshot(0.25, 1, record_cb);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double bad[][TIMER_SAVED_VALUES] = {
      {0.0, nan, 0.0}, {nan, 0.5, 0.0}, {0.5, 0.25, 0.0}, {0.0, 0.5, -1.0}, {0.0, 0.5, 1e9}, {0.0, inf, 0.0}};
  for (const auto& b : bad) {
    timer_load_times(t, b);
    EXPECT_DOUBLE_EQ(timer_expire_time(t), 0.25);
  }
  const double fine[TIMER_SAVED_VALUES] = {0.0, 0.5, 0.0};
  timer_load_times(nullptr, fine);
  double none[TIMER_SAVED_VALUES];
  timer_save_times(nullptr, none);
  EXPECT_EQ(none[2], -1.0);
}

// Timers that never expire line up after the others in the order they were
// (re)started, before any timer due later still; the list order is what a
// state file saves as each timer's place.
TEST_F(sched_TimerPool, NeverExpiringTimersLineUpInTheOrderRestarted) {
  TimerRecord* soon = timer_add_oneshot(0.5, 1, record_cb);
  TimerRecord* a = timer_add_oneshot(TIME_NEVER, 2, nullptr);
  TimerRecord* b = timer_add_oneshot(TIME_NEVER, 3, nullptr);
  auto places = [&](std::vector<TimerRecord*> timers) {
    std::vector<double> out;
    for (TimerRecord* t : timers) {
      double saved[TIMER_SAVED_VALUES];
      timer_save_times(t, saved);
      out.push_back(saved[2]);
    }
    return out;
  };
  EXPECT_EQ(places({soon, a, b}), (std::vector<double>{0, 1, 2}));
  timer_restart(a, TIME_NEVER);
  EXPECT_EQ(places({soon, a, b}), (std::vector<double>{0, 2, 1}));
  timer_restart(a, TIME_NEVER);  // the last one stays last
  EXPECT_EQ(places({soon, a, b}), (std::vector<double>{0, 2, 1}));
  TimerRecord* later = timer_add_oneshot(2 * TIME_NEVER, 4, nullptr);
  timer_restart(b, TIME_NEVER);
  timer_set_enabled(soon, 0);  // sorts as never: before the later one too
  EXPECT_EQ(places({a, b, soon, later}), (std::vector<double>{0, 1, 2, 3}));
  timer_restart(later, 0.25);
  timer_restart(a, TIME_NEVER);
  EXPECT_EQ(places({later, b, soon, a}), (std::vector<double>{0, 1, 2, 3}));
  timer_free(later);
  timer_set_enabled(soon, 1);
  timer_restart(b, TIME_NEVER);
  EXPECT_EQ(places({soon, a, b}), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(timer_active_count(), 3);
  fire_until(1);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].param, 1);
}

// The due hook runs once the timers of a moment fired, not between two of them.
TEST_F(sched_TimerPool, DueHookRunsAfterEveryTimerOfTheMoment) {
  timer_set_due_hook(due_hook_cb);
  timer_add_oneshot(0.5, 1, record_cb);
  timer_add_oneshot(0.5, 2, record_cb);
  timer_add_oneshot(0.5 + 5e-10, 3, record_cb);  // the same moment
  timer_add_oneshot(0.75, 4, record_cb);
  fire_until(6);
  std::vector<int> order;
  for (const Fired& f : fired) order.push_back(f.param);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, -1, 4, -1}));
  timer_set_due_hook(nullptr);
}
