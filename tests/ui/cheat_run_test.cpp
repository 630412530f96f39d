// The cheat engine in whole runs of a synthetic game whose frame callback
// counts a RAM byte down: cheats reach the game's memory through the UI
// frame update, and the cheat menu is driven with scripted keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "romload.h"
#include "support/draw_recorder.h"
#include "support/fake_cpu.h"
#include "support/game_run_ground.h"
#include "support/headless_host.h"
#include "support/input_fake.h"
#include "support/key_script.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "ui/cheat.h"
#include "ui/ui_message.h"

namespace {

using namespace vorn_test;

constexpr uint32_t kCounter = 0x8100;  // the byte the game counts down
constexpr int kCounterStart = 0xC0;

const MapEntry kRead[] = {map_start(MAP_MEM_READ8), {0x0000, 0x7fff, HANDLER_ROM}, {0x8000, 0x87ff, HANDLER_RAM},
                          MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0x7fff, HANDLER_ROM},
                                   {0x8000, 0x87ff, HANDLER_RAM}, WRITE_MAP_END};
const RomModule kRoms[] = {ROM_REGION(0x10000, REGION_CPU1), ROM_LIST_END()};

void count_down() {
  const int value = cpu_frame_count() <= 1 ? kCounterStart : cpunum_read_byte(0, kCounter) - 1;
  cpunum_write_byte(0, kCounter, value & 0xff);
}

class CheatRunTest : public testing::Test, protected vorn_test::GameRunGround {
 protected:
  void SetUp() override {
    run_options = RunOptions{};
    run_options.cheat = 1;
    saved_settings_ = host_settings;
    directory_settings.cheat_dir = dir.path();
    directory_settings.cfg_dir = dir.path();
    host_settings.cheatfile_option = "cheat.dat";
    game.machine.cpus[0].memory_read = kRead;
    game.machine.cpus[0].memory_write = kWrite;
    game.machine.on_frame_end = count_down;
    game.game.rom = kRoms;
  }
  void TearDown() override {
    host_settings = saved_settings_;
    run_options = RunOptions{};
  }

  // Runs the game on a key script; each frame shown, after the UI update,
  // records the counter and the message and calls the hook with the frame.
  void run(std::vector<std::vector<int>> keys, const std::function<void(int)>& hook = nullptr) {
    KeyScript script(lib, host, std::move(keys));
    host.on_frame([&] {
      const int frame = script.frames();
      counter.push_back(cpunum_read_byte(0, kCounter));
      if (ui_message_countdown > 0) messages[frame] = ui_message_text;
      if (hook) hook(frame);
      script.advance();
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(game_session_run(0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(script.done());
  }

  HostSettings saved_settings_;
  std::vector<int> counter;               // the counter after each frame
  std::map<int, std::string> messages;    // the message shown, by frame
};

TEST_F(CheatRunTest, AnActiveCheatHoldsTheGamesByte) {
  dir.write("cheat.dat", "synth:0:8100:42:000:Hold the counter\n");
  run(std::vector<std::vector<int>>(8), [](int frame) {
    if (frame == 3) cheat_activate(0, 1);
  });
  ASSERT_EQ(counter.size(), 8u);
  EXPECT_EQ(counter[3], counter[2] - 1) << "the game counts down while the cheat is off";
  for (size_t f = 4; f < counter.size(); ++f) EXPECT_EQ(counter[f], 0x42) << "frame " << f;
}

}  // namespace
