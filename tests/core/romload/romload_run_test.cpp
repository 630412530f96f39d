// The loader inside a game run: the regions are there when the game's init
// runs, and a missing ROM stops the start with the report as its only message.
#include <gtest/gtest.h>

#include "machine.h"
#include "osdepend.h"
#include "romload.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"

using namespace romtest;

namespace {

// A global, because driver_init is a plain function pointer and cannot carry the fixture with it.
Bytes seen_at_init;
void copy_program_region() {
  const uint8_t* base = mem_region_base(REGION_CPU1);
  // The bytes are copied because the region is freed again before the run returns. An empty result
  // means that there was no region, or that init was not reached.
  seen_at_init = base ? Bytes(base, base + mem_region_size(REGION_CPU1)) : Bytes{};
}

class RomLoadRunTest : public testing::Test {
 protected:
  void SetUp() override {
    run_options = RunOptions{};
    // Ends the session after one frame; without it a start that succeeds would keep running.
    host.quit_after_frames(1);
    game.game.driver_init = copy_program_region;
    game.game.rom = table;
    seen_at_init.clear();
  }
  void TearDown() override { run_options = RunOptions{}; }
  int run() {
    testing::internal::CaptureStdout();
    const int result = game_session_run(0);
    out = testing::internal::GetCapturedStdout();
    return result;
  }

  Workspace ws;
  Bytes program = pattern(0x100, 3);
  // The initialiser computes the CRC from program, so program has to stay declared above it.
  const RomModule table[3] = {ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("prog.bin", 0, 0x100, crc_of(program)),
                              ROM_LIST_END()};
  vorn_test::FakeCpu fake{CPU_Z80};
  vorn_test::HeadlessHost host;
  vorn_test::SyntheticGame game{"synth", "Synthetic Game"};
  vorn_test::GameListScope list{&game.game};
  std::string out;
};

TEST_F(RomLoadRunTest, RegionsAreLoadedBeforeTheGameInit) {
  // The program is on disk before the run starts, and its bytes and CRC match the table, so
  // nothing is reported.
  ws.dir.write("ROMS/synth/prog.bin", program);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(seen_at_init, program);
  EXPECT_EQ(mem_region_base(REGION_CPU1), nullptr) << "freed at shutdown";
}

TEST_F(RomLoadRunTest, MissingRomStopsTheStartWithTheReportAlone) {
  vorn_test::LogCapture log;
  EXPECT_EQ(run(), 1);
  EXPECT_NE(out.find("prog.bin     NOT FOUND\nERROR: required files are missing, the game cannot be run.\n"),
            std::string::npos);
  EXPECT_EQ(out.find("Unable to"), std::string::npos) << out;
  EXPECT_TRUE(log.contains("readroms failed\n"));
  // SetUp cleared this, so an empty value shows that the failed load kept the init from running.
  EXPECT_TRUE(seen_at_init.empty());
}

}  // namespace
