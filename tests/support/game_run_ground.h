// The ground of a whole-run test: one synthetic game ("synth") on the fake
// CPU row, the headless host with the fake keyboard made after it (so its
// keys reach the input layer), a temporary directory for the run's files,
// and the directory settings put back afterwards.
//
//   class MyRunTest : public testing::Test, protected vorn_test::GameRunGround {};
#pragma once

#include "msdos/config.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/input_fake.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"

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
};

}  // namespace vorn_test
