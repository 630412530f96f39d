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

INSTANTIATE_TEST_SUITE_P(Kinds, sched_State,
                         ::testing::Values(TimedWaitCase{"Spin", spin_half_frame},
                                           TimedWaitCase{"Yield", yield_half_frame}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
