// The fatal-signal handling, each case in a child process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "machine.h"
#include "msdos/main.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"

using namespace vorn_test;

namespace {

// Runs a synthetic game in this process with the signal handlers installed;
// frame_end runs after every frame, nvram saves are reported on stderr.
[[noreturn]] void run_game(void (*frame_end)(), void (*driver_init)() = nullptr) {
  // gtest's death tests match only stderr, so stdout is sent there too. Patterns anchored with ^
  // then also show that nothing else was printed.
  dup2(2, 1);
  TempDir dir;
  FakeCpu fake(CPU_Z80);
  HeadlessHost host;
  // The tests raise their signals by frame 2, so this limit only ends a run that ignored its
  // signal.
  host.quit_after_frames(5);
  SyntheticGame game("synth");
  game.machine.on_frame_end = frame_end;
  game.machine.on_nvram = [](FakeFileHandle*, int write) {
    if (write) std::fprintf(stderr, "nvram saved\n");
  };
  if (driver_init != nullptr) game.game.driver_init = driver_init;
  GameListScope list{&game.game};
  install_fatal_signal_handlers();
  const int result = game_session_run(0);
  std::fprintf(stderr, "run ended %d\n", result);
  // Death by a signal does not flush stdio, so buffered output would be lost from the match.
  std::fflush(stdout);
  // A signal held back during the run ends the process here. Otherwise the child exits with 0 and
  // KilledBySignal fails.
  osd_raise_pending_signal();
  std::fprintf(stderr, "process went on\n");
  std::exit(0);
}

// Counts only in the child processes, so it starts at 0 for each EXPECT_EXIT.
int frame;

// The CPU state must come before the save, and "run ended 0" must be the last line.
TEST(FatalSignalDeathTest, InterruptEndsTheRunNormallyThenTheProcess) {
  EXPECT_EXIT(run_game([] {
                if (++frame == 2) std::raise(SIGINT);
              }),
              testing::KilledBySignal(SIGINT), "CPU #0 \\[Fake\\].*nvram saved.*run ended 0\n$");
}

// Unlike SIGINT, SIGTERM prints no CPU state: the save is the first output.
TEST(FatalSignalDeathTest, TerminationEndsTheRunNormallyThenTheProcess) {
  EXPECT_EXIT(run_game([] {
                if (++frame == 2) std::raise(SIGTERM);
              }),
              testing::KilledBySignal(SIGTERM), "^nvram saved\nrun ended 0\n$");
}

TEST(FatalSignalDeathTest, HangUpEndsTheRunNormallyThenTheProcess) {
  EXPECT_EXIT(run_game([] {
                if (++frame == 2) std::raise(SIGHUP);
              }),
              testing::KilledBySignal(SIGHUP), "^nvram saved\nrun ended 0\n$");
}

// Both signals arrive within one frame end, so the run loop gets no turn to act on the first.
TEST(FatalSignalDeathTest, SecondInterruptEndsTheProcessAtOnce) {
  EXPECT_EXIT(run_game([] {
                if (++frame == 2) {
                  std::raise(SIGINT);
                  std::raise(SIGINT);
                }
              }),
              testing::KilledBySignal(SIGINT), "^CPU #0 \\[Fake\\][^$]*$");
}

// Raised from driver_init, before any frame. The empty pattern rules out a save and a normal
// return.
TEST(FatalSignalDeathTest, InterruptBeforeTheRunLoopEndsTheProcessAtOnce) {
  EXPECT_EXIT(run_game(nullptr, [] { std::raise(SIGTERM); }), testing::KilledBySignal(SIGTERM), "^$");
}

// The wait is entered and not left, so the signal arrives while the run loop cannot answer it.
TEST(FatalSignalDeathTest, InterruptDuringABlockingWaitEndsTheProcessAtOnce) {
  EXPECT_EXIT(run_game([] {
                osd_blocking_wait_enter();
                std::raise(SIGTERM);
              }),
              testing::KilledBySignal(SIGTERM), "^$");
}

// These signals end the child without a save, since its state may be damaged.
TEST(FatalSignalDeathTest, CrashesTakeTheirDefaultAction) {
  EXPECT_EXIT(run_game([] { std::raise(SIGSEGV); }), testing::KilledBySignal(SIGSEGV), "^$");
  EXPECT_EXIT(run_game([] { std::raise(SIGFPE); }), testing::KilledBySignal(SIGFPE), "^$");
  EXPECT_EXIT(run_game([] { std::raise(SIGQUIT); }), testing::KilledBySignal(SIGQUIT), "^$");
}

}  // namespace
