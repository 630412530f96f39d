// A whole run ended from inside the UI's modal loops: the quit flag raised
// during the pause and during the position prompt ends the game normally,
// with its NVRAM and cfg files written.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "machine.h"
#include "osdepend.h"
#include "support/fake_cpu.h"
#include "support/game_run_ground.h"
#include "support/headless_host.h"
#include "support/input_fake.h"
#include "support/key_script.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "support/trace.h"

namespace {

using namespace vorn_test;

class FrameRunTest : public testing::Test, protected vorn_test::GameRunGround {
 protected:
  void SetUp() override { fresh_run_with_files(); }
  void TearDown() override { run_options = RunOptions{}; }
  int run() { return run_quietly(); }

};

TEST_F(FrameRunTest, QuitDuringThePauseOrThePromptEndsTheRunNormally) {
  const struct {
    const char* what;
    std::vector<std::vector<int>> keys;
    int host_frames;  // the quit flag rises at the end of the fourth
    int emulated;     // frames the CPUs ran
  } cases[] = {
      {"no keys", {{}, {}, {}, {}}, 4, 4},
      {"pause", {{}, {KEY_P}, {}, {}}, 4, 2},
      {"position prompt", {{}, {KEY_F7, KEY_LSHIFT}, {}, {}}, 5, 2},  // then the frame of the prompt ends
  };
  int slices_per_run = -1;  // CPU slices of a run beyond one a frame
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    trace().clear();
    std::remove((dir.path() + "/CFG/synth.cfg").c_str());
    const int frames_before = host.frames();
    const int executes_before = fake.count(FakeCpuEvent::EXECUTE);
    KeyScript script(lib, host, c.keys);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(script.done());
    // Two emulated frames, the rest shown by the loop with the game standing.
    EXPECT_EQ(host.frames() - frames_before, c.host_frames);
    const int slices = fake.count(FakeCpuEvent::EXECUTE) - executes_before;
    if (slices_per_run < 0) slices_per_run = slices - c.emulated;
    EXPECT_EQ(slices, c.emulated + slices_per_run) << "the run ended inside the loop";
    const auto& t = trace();
    EXPECT_NE(std::find(t.begin(), t.end(), "game nvram save"), t.end());
    EXPECT_TRUE(dir.exists("CFG/synth.cfg"));
    osd_quit_requested = 0;
  }
}

}  // namespace
