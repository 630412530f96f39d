// The ground of a whole-run test: one synthetic game ("synth") on the fake
// CPU row, the headless host with the fake keyboard made after it (so its
// keys reach the input layer), a temporary directory for the run's files,
// and the directory settings put back afterwards.
//
//   class MyRunTest : public testing::Test, protected vorn_test::GameRunGround {};
#pragma once

#include <gtest/gtest.h>

#include "machine.h"
#include "msdos/config.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/input_fake.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "support/trace.h"

namespace vorn_test {

class GameRunGround {
 protected:
  GameRunGround() = default;
  ~GameRunGround() { directory_settings = saved_dirs_; }
  GameRunGround(const GameRunGround&) = delete;
  GameRunGround& operator=(const GameRunGround&) = delete;

 private:
  DirectorySettings saved_dirs_ = directory_settings;

 protected:
  TempDir dir;
  FakeCpu fake{CPU_Z80};
  HeadlessHost host;
  FakeInputLibrary lib;  // after the host: its keys reach the input layer
  SyntheticGame game{"synth", "Synthetic Game"};
  GameListScope list{&game.game};

  // A fresh run: options and trace cleared, the NVRAM and cfg files in the
  // directory ("NVRAM", "CFG"), the game with its traced NVRAM handler.
  void fresh_run_with_files() {
    trace().clear();
    run_options = RunOptions{};
    directory_settings.nvram_dir = dir.path() + "/NVRAM";
    directory_settings.cfg_dir = dir.path() + "/CFG";
    game.with_nvram();
  }
  // Runs the game with its standard output captured; the session's result.
  int run_quietly() {
    testing::internal::CaptureStdout();
    const int result = game_session_run(0);
    testing::internal::GetCapturedStdout();
    return result;
  }
};

}  // namespace vorn_test
