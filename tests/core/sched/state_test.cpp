// sched_State: what a save state keeps of the scheduler.  A CPU that waits a
// time (cpu_spin_for_time, cpu_yield_for_time) when a state is saved wakes at
// the same moment after the load, in a machine started afresh.
#include <string>
#include <vector>

#include "sched_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace sched_test;

struct TimedWaitCase {
  const char* name;
  void (*wait)();  // run by CPU 1 after 100 cycles
};

void spin_half_frame() { cpu_spin_for_time(kFrame / 2); }
void yield_half_frame() { cpu_yield_for_time(kFrame / 2); }

class sched_State : public SchedFixture, public ::testing::WithParamInterface<TimedWaitCase> {
 protected:
  // Cycles CPU 1 ran between two event marks.
  int cycles_run(int cpu, size_t from, size_t to) const {
    int n = 0;
    const auto& ev = fake.events();
    for (size_t i = from; i < to && i < ev.size(); ++i)
      if (ev[i].kind == FakeCpuEvent::EXECUTE && ev[i].cpu == cpu) n += ev[i].b;
    return n;
  }
  // A second machine in the same process, as a fresh start would set it up.
  void restart() {
    cpu_exit_all();
    state_save_registry_clear();
    frame_times.clear();
    frame_event_marks.clear();
    posted_actions.clear();
    start();
    cpu_register_time_state();
  }
};

TEST_P(sched_State, TimedWaitPendingAtASaveEndsAtItsTimeAfterTheLoad) {
  vorn_test::TempDir dir;
  fake.script(1).push_back({100, GetParam().wait});
  start();
  cpu_register_time_state();
  // Saved a quarter into the first frame, while CPU 1 waits until half-way.
  size_t saved_at = 0;
  at_time(kFrame / 4, [&] {
    saved_at = fake.events().size();
    machine_request_state(STATE_REQUEST_SAVE, '1');
  });
  run_frames(2);
  ASSERT_GT(saved_at, 0u);
  ASSERT_TRUE(dir.exists("STA/schedtst-1.sta"));
  const int cycles_a = cycles_run(1, saved_at, frame_event_marks[1]);

  restart();
  on_frame = [](int frame) {
    if (frame == 1) machine_request_state(STATE_REQUEST_LOAD, '1');
  };
  run_frames(3);
  ASSERT_EQ(frame_event_marks.size(), 3u);
  // From the load to the end of the saving run's second frame.
  const int cycles_b = cycles_run(1, frame_event_marks[0], frame_event_marks[2]);
  EXPECT_GT(cycles_b, 0) << "CPU 1 never woke after the load";
  EXPECT_EQ(cycles_b, cycles_a);
  EXPECT_NEAR(frame_times[2] - frame_times[1], kFrame, kTol);
}

// What the scheduler answers after a load is what it answered in the saving
// run at the same point: the present time (past its whole seconds), the frame
// count and a CPU's total cycles.
TEST_F(sched_State, LoadedMachineCountsOnFromTheSavedPoint) {
  vorn_test::TempDir dir;
  struct Reading {
    size_t frame;  // frames updated before it
    int total_cycles;
  };
  std::vector<Reading> readings;
  std::vector<int> frame_counts;
  // CPU 1 reads its total cycles every 512 of them, 16 times a frame.
  auto script = [&](int frames) {
    for (int i = 0; i < frames * 16; ++i)
      fake.script(1).push_back({512, [&] { readings.push_back({frame_times.size(), cpu_gettotalcycles()}); }});
  };
  constexpr int kSavedAt = 70;  // past one second of emulated time
  constexpr int kAfter = 3;
  script(kSavedAt + kAfter);
  start();
  cpu_register_time_state();
  on_frame = [&](int frame) {
    frame_counts.push_back(cpu_frame_count());
    if (frame == kSavedAt) machine_request_state(STATE_REQUEST_SAVE, '1');
  };
  run_frames(kSavedAt + kAfter);
  ASSERT_TRUE(dir.exists("STA/schedtst-1.sta"));
  ASSERT_GT(frame_times[kSavedAt - 1], 1.0);
  const std::vector<double> times_a(frame_times.begin() + kSavedAt, frame_times.end());
  const std::vector<int> counts_a(frame_counts.begin() + kSavedAt, frame_counts.end());
  std::vector<int> cycles_a;
  for (const Reading& r : readings)
    if (r.frame >= size_t(kSavedAt)) cycles_a.push_back(r.total_cycles);

  fake.script(1).clear();
  readings.clear();
  frame_counts.clear();
  restart();
  // A save of its own first, so that nothing of the saving run's is left in
  // the scheduler's save buffers of this process.
  script(2 + kAfter);
  on_frame = [&](int frame) {
    frame_counts.push_back(cpu_frame_count());
    if (frame <= 2) machine_request_state(frame == 1 ? STATE_REQUEST_SAVE : STATE_REQUEST_LOAD, char('0' + frame - 1));
  };
  run_frames(2 + kAfter);
  std::vector<int> cycles_b;
  for (const Reading& r : readings)
    if (r.frame >= 2) cycles_b.push_back(r.total_cycles);
  ASSERT_EQ(frame_times.size(), size_t(2 + kAfter));
  for (int i = 0; i < kAfter; ++i) EXPECT_NEAR(frame_times[2 + i], times_a[i], kTol) << "frame " << i + 1;
  EXPECT_EQ(std::vector<int>(frame_counts.begin() + 2, frame_counts.end()), counts_a);
  EXPECT_EQ(cycles_b, cycles_a);
  EXPECT_EQ(cycles_a.size(), size_t(kAfter * 16));
}

INSTANTIATE_TEST_SUITE_P(Kinds, sched_State,
                         ::testing::Values(TimedWaitCase{"Spin", spin_half_frame},
                                           TimedWaitCase{"Yield", yield_half_frame}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
