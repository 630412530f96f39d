// The whole run: a synthetic game with two fake CPUs through
// game_session_run on the headless host, twice in one process.
#include <gtest/gtest.h>

#include <vector>

#include "cpuexec.h"
#include "machine.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "timer.h"

namespace {

using vorn_test::FakeCpuEvent;

std::vector<double> vblank_calls;
std::vector<double> timed_calls;

int vblank_gen() {
  vblank_calls.push_back(timer_now());
  return 0x10;  // an IRQ code: held on line 0 of the Z80-typed fake
}

int timed_gen() {
  timed_calls.push_back(timer_now());
  return IRQ_RESULT_NONE;
}

TEST(sched_Run, TwoCpuGameRunsItsFramesTwice) {
  vorn_test::TempDir dir;  // the run writes the game's cfg file
  vorn_test::FakeCpu fake(CPU_Z80);
  vorn_test::SyntheticGame game("twocpu", "Two CPU Game");
  game.cpu(0, CPU_Z80, 1 << 20).cpu(1, CPU_Z80, 1 << 19);
  game.machine.fps = 64.0f;
  game.machine.slices_per_frame = 2;
  game.machine.cpus[0].vblank_interrupt = vblank_gen;
  game.machine.cpus[0].vblank_interrupts_per_frame = 2;
  game.machine.cpus[1].timed_interrupt = timed_gen;
  game.machine.cpus[1].timed_interrupts_per_second = 256;
  vorn_test::GameListScope list({&game.game});
  vorn_test::HeadlessHost host;
  host.quit_after_frames(8);

  for (int run = 0; run < 2; ++run) {
    vblank_calls.clear();
    timed_calls.clear();
    fake.clear_events();
    const int frames_before = host.frames();
    ASSERT_EQ(game_session_run(0), 0) << "run " << run;
    EXPECT_EQ(host.frames() - frames_before, 8) << "run " << run;
    // Each run starts from emulated time 0 with a fresh timer pool.
    ASSERT_EQ(vblank_calls.size(), 16u) << "run " << run;
    for (size_t k = 0; k < vblank_calls.size(); ++k) EXPECT_NEAR(vblank_calls[k], (k + 1) / 128.0, 1e-9);
    ASSERT_EQ(timed_calls.size(), 32u) << "run " << run;
    for (size_t k = 0; k < timed_calls.size(); ++k) EXPECT_NEAR(timed_calls[k], (k + 1) / 256.0, 1e-9);
    // Every vblank interrupt was taken by CPU 0 with its vector.
    int acks = 0;
    for (const FakeCpuEvent& e : fake.events())
      if (e.kind == FakeCpuEvent::ACK && e.cpu == 0) {
        EXPECT_EQ(e.b, 0x10);
        ++acks;
      }
    EXPECT_GE(acks, 15);
    EXPECT_EQ(fake.count(FakeCpuEvent::SHUTDOWN), 2);
    EXPECT_EQ(cpu_count, 0);
  }
}

}  // namespace
