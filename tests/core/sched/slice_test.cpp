// sched_Slices: timers set while a CPU runs cut its slice; suspended CPUs skip the
// time they wait, held ones run it afterwards; the round robin.
#include <string>
#include <vector>

#include "sched_fixture.h"

namespace {

using namespace sched_test;

constexpr double kCycle0 = 1.0 / kClock0;

struct Fire {
  double time;
  size_t events;  // core events recorded before it fired
};
std::vector<Fire> fires;

void fire_cb(int) { fires.push_back({timer_now(), current_fake->events().size()}); }

int consume_calls = 0;
void fake_consume(int cycles) {
  ++consume_calls;
  *vorn_test::FakeCpu::row(CPU_Z80).icount -= cycles;
}

class sched_Slices : public SchedFixture, public ::testing::WithParamInterface<bool> {
 protected:
  sched_Slices() {
    fires.clear();
    consume_calls = 0;
  }
  // A core that takes cycles off its counter itself, as the Z80 does.
  void use_consume_cycles() {
    CpuInterface row = vorn_test::FakeCpu::row(CPU_Z80);
    row.consume_cycles = fake_consume;
    cpuintrf_replace_row(CPU_Z80, row);
  }
};

TEST_P(sched_Slices, TimerDueInsideTheSliceLeavesTheCyclesUpToIt) {
  if (GetParam()) use_consume_cycles();
  int left_after = -1;
  fake.script(0).push_back({1000, [&] {
                              timer_add_oneshot(100 * kCycle0, 0, fire_cb);
                              left_after = cycles_left_to_run();
                            }});
  start();
  run_frames(1);
  EXPECT_EQ(left_after, 101);  // (expire - now) x rate + 1
  EXPECT_EQ(consume_calls, GetParam() ? 1 : 0);
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_NEAR(fires[0].time, 1100 * kCycle0, kTol);

  // CPU 0 stopped after 1000 cycles; CPU 1 caught up with the timer, then
  // CPU 0 ran its last 100 cycles; then the timer fired.
  auto e0 = executes(0);
  auto e1 = executes(1);
  ASSERT_GE(e0.size(), 3u);
  ASSERT_GE(e1.size(), 1u);
  EXPECT_EQ(e0[0].a, 16384);
  EXPECT_EQ(e1[0].a, 550);
  EXPECT_EQ(e0[1].a, 100);
  EXPECT_EQ(executes(0, fires[0].events).size(), e0.size() - 2);
}

TEST_P(sched_Slices, ZeroDelayTimerEndsTheSliceAtOnce) {
  if (GetParam()) use_consume_cycles();
  int left_after = -1;
  fake.script(0).push_back({1000, [&] {
                              timer_add_oneshot(0.0, 0, fire_cb);
                              left_after = cycles_left_to_run();
                            }});
  start();
  run_frames(1);
  EXPECT_EQ(left_after, 0);
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_NEAR(fires[0].time, 1000 * kCycle0, kTol);
  auto e0 = executes(0);
  auto e1 = executes(1);
  // CPU 1 runs up to the moment first; CPU 0 runs on only after the timer.
  EXPECT_EQ(e1[0].a, 500);
  EXPECT_EQ(executes(1, fires[0].events).size(), e1.size() - 1);
  EXPECT_EQ(executes(0, fires[0].events).size(), e0.size() - 1);
  EXPECT_EQ(e0[1].a, 16384 - 1000);
}

INSTANTIATE_TEST_SUITE_P(Counter, sched_Slices, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ConsumeCycles" : "PlainCounter"; });

class sched_Slice : public SchedFixture {};

TEST_F(sched_Slice, CpuLessThanACycleBehindEndsTheSearch) {
  // 1000 Hz: 15.625 cycles per frame, so CPU 0 is left 0.625 cycles behind
  // the frame's timers.  CPU 1 stops early, 100 cycles into the frame.
  desc.cpus[0].clock = 1000;
  fake.script(1).push_back({100, nullptr});
  start();
  run_frames(1);
  ASSERT_EQ(frame_times.size(), 1u);
  // The timers fired although CPU 1 was behind, at exactly their time: the
  // CPU that ended the search was not left running.
  EXPECT_EQ(frame_times[0], kFrame);
  auto e0 = executes(0);
  auto e1 = executes(1);
  ASSERT_EQ(e0.size(), 2u);
  ASSERT_EQ(e1.size(), 1u);
  EXPECT_EQ(e0[0].a, 15);
  EXPECT_EQ(e1[0].b, 100);
  EXPECT_EQ(executes(1, frame_event_marks[0]).size(), 0u);
  // The search restarts at CPU 0 for the next frame.
  EXPECT_EQ(e0[1].a, 16);
}

TEST_F(sched_Slice, CpuBehindAfterTheTimersRunsItsMissedCycles) {
  desc.cpus[0].clock = 1000;
  fake.script(1).push_back({100, nullptr});
  start();
  run_frames(2);
  auto e1 = executes(1, frame_event_marks[0]);
  ASSERT_GE(e1.size(), 1u);
  EXPECT_EQ(e1[0].a, 2 * 8192 - 100);
}

// ---- waiting for triggers

struct WaitCase {
  const char* name;
  int slices;
  void (*wait)();      // run by CPU 1 after 100 cycles
  bool trigger_77;     // a timer fires trigger 77 at 1/256 s
  int next_budget;     // CPU 1's next slice
};

void spin_77() { cpu_spinuntil_trigger(77); }
void yield_77() { cpu_yielduntil_trigger(77); }
void spin_time() { cpu_spin_for_time(1.0 / 512); }
void yield_time() { cpu_yield_for_time(1.0 / 512); }

class sched_Waiting : public SchedFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(sched_Waiting, SpinSkipsTheWaitYieldRunsIt) {
  const WaitCase c = GetParam();
  desc.slices_per_frame = c.slices;
  fake.script(1).push_back({100, c.wait});
  start();
  if (c.trigger_77) cpu_trigger_after(1.0 / 256, 77);
  run_frames(1);
  auto e1 = executes(1);
  ASSERT_GE(e1.size(), 2u);
  EXPECT_EQ(e1[1].a, c.next_budget);
  // The wait took the rest of the first slice's counter away.
  EXPECT_EQ(e1[0].b, e1[0].a);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, sched_Waiting,
    ::testing::Values(
        // Woken at 1/256 s: a spinning CPU runs on from there ...
        WaitCase{"SpinUntilTrigger", 1, spin_77, true, 8192 - 2048},
        // ... a held one from where it stopped.
        WaitCase{"YieldUntilTrigger", 1, yield_77, true, 8192 - 100},
        WaitCase{"SpinForTime", 1, spin_time, false, 8192 - 100 - 1024},
        WaitCase{"YieldForTime", 1, yield_time, false, 8192 - 100},
        // Until the end of the slice (a quarter frame, 2048 cycles).
        WaitCase{"SpinSlice", 4, cpu_spin_slice, false, 2048},
        WaitCase{"YieldSlice", 4, cpu_yield_slice, false, 2 * 2048 - 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The timed waits number their triggers 0 .. 255 and wrap: after 256 short
// waits, the 257th waits on the first id again, so firing that id wakes it.
struct TimedWaitCase {
  const char* name;
  void (*wait)(double duration);
  int first_id;
};

class sched_TimedWaitIds : public SchedFixture, public ::testing::WithParamInterface<TimedWaitCase> {};

TEST_P(sched_TimedWaitIds, CounterWrapsAfter255) {
  static void (*wait)(double);
  wait = GetParam().wait;
  for (int i = 0; i < 256; ++i) fake.script(1).push_back({1, [] { wait(0.0); }});
  fake.script(1).push_back({1, [] { wait(1.0); }});
  start();
  size_t woken_mark = 0;
  at_time(kFrame / 2, [&] {
    woken_mark = fake.events().size();
    timer_fire_trigger(GetParam().first_id);
  });
  run_frames(1);
  ASSERT_GT(woken_mark, 0u);
  ASSERT_TRUE(fake.script(1).empty());
  // Woken half-way through the frame, CPU 1 runs again before the frame ends.
  EXPECT_GT(executes(1, woken_mark).size(), executes(1, frame_event_marks[0]).size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, sched_TimedWaitIds,
                         ::testing::Values(TimedWaitCase{"Spin", cpu_spin_for_time, TRIGGER_SPIN_TIME},
                                           TimedWaitCase{"Yield", cpu_yield_for_time, TRIGGER_YIELD_TIME}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(sched_Slice, SpinUntilIntWakesOnALineChange) {
  fake.script(1).push_back({100, cpu_spinuntil_int});
  fake.script(0).push_back({4096, [] { cpu_set_irq_line(1, 0, IRQ_STATE_HOLD); }});
  start();
  run_frames(1);
  auto e1 = executes(1);
  ASSERT_GE(e1.size(), 2u);
  EXPECT_EQ(e1[0].a, 2048);  // up to the moment CPU 0 raised the line
  EXPECT_EQ(e1[1].a, 8192 - 2048);
  auto acks = events_of(FakeCpuEvent::ACK, 1);
  ASSERT_EQ(acks.size(), 1u);
}

TEST_F(sched_Slice, TriggerWithoutWaitersOnlyEndsTheSlice) {
  int left = -1;
  fake.script(0).push_back({1000, [&] {
                              cpu_trigger_int(1);
                              left = cycles_left_to_run();
                            }});
  start();
  run_frames(1);
  EXPECT_EQ(left, 0);
  auto e0 = executes(0);
  ASSERT_GE(e0.size(), 2u);
  EXPECT_EQ(e0[1].a, 16384 - 1000);
}

TEST_F(sched_Slice, SuspendAndHoldQueries) {
  start();
  // Before the first reset every CPU is suspended by reset, not held.
  EXPECT_EQ(timer_cpu_is_suspended(0, SUSPEND_BY_RESET), 1);
  EXPECT_EQ(timer_cpu_is_held(0, SUSPEND_BY_RESET), 0);
  EXPECT_EQ(cpu_is_active(0), 0);
  timer_cpu_suspend(0, 0, SUSPEND_BY_RESET);
  EXPECT_EQ(cpu_is_active(0), 1);
  timer_cpu_hold(0, 1, SUSPEND_BY_TRIGGER);
  EXPECT_EQ(timer_cpu_is_held(0, SUSPEND_BY_TRIGGER), 1);
  EXPECT_EQ(timer_cpu_is_suspended(0, SUSPEND_BY_TRIGGER), 0);
  EXPECT_EQ(cpu_is_active(0), 1);  // waiting for a trigger is not inactive
  timer_cpu_hold(0, 0, SUSPEND_BY_TRIGGER);
  EXPECT_EQ(timer_cpu_is_held(0, SUSPEND_BY_TRIGGER), 0);
  // Bad CPU numbers are ignored.
  timer_cpu_suspend(7, 1, SUSPEND_BY_HALT);
  EXPECT_EQ(timer_cpu_is_suspended(7, SUSPEND_BY_HALT), 0);
  EXPECT_EQ(timer_cpu_is_suspended(-1, SUSPEND_ANY), 0);
}

}  // namespace
