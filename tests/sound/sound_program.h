// A sound chip driven by a Z80 program on a headless machine: the program's
// RAM (0x8000-0x8fff in the tests' maps) kept when the run saves its NVRAM,
// the chip's interrupt on the Z80's line 0, and the run itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "machine.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"

namespace soundprog {

inline uint8_t* ram;
inline uint32_t ram_size;
inline std::vector<uint8_t> ram_at_end;

inline void save_ram(FakeFileHandle*, int write) {
  if (write && ram != nullptr) ram_at_end.assign(ram, ram + ram_size);
}

inline void ym_irq(int state) { cpu_set_irq_line(0, 0, state ? IRQ_STATE_ASSERT : IRQ_STATE_CLEAR); }

// Runs the game alone for this many frames at 44.1 kHz, the host paced by the
// machine's rate: game_session_run's result, with what it printed in out.
inline int run(vorn_test::SyntheticGame& game, vorn_test::HeadlessHost& host, int frames, std::string& out) {
  game.machine.on_nvram = save_ram;
  vorn_test::GameListScope list{&game.game};
  host.use_machine_rate();
  host.quit_after_frames(frames);
  run_options = RunOptions{};
  run_options.samplerate = 44100;
  ram_at_end.clear();
  testing::internal::CaptureStdout();
  const int result = game_session_run(0);
  out = testing::internal::GetCapturedStdout();
  run_options = RunOptions{};
  return result;
}

}  // namespace soundprog
