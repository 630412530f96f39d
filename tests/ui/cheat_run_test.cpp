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
    game.machine.screen_width = 384;  // room for the menus
    game.machine.screen_height = 224;
    game.machine.visible_area = ClipRect{0, 383, 0, 223};
    host.place_ui_area(true);
  }
  void TearDown() override {
    host_settings = saved_settings_;
    run_options = RunOptions{};
    search_energy_mode = 0;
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

// Each entry: a key pressed for one frame, then a frame with nothing held;
// 0 is a frame with nothing held.
std::vector<std::vector<int>> taps(std::initializer_list<int> keys) {
  std::vector<std::vector<int>> frames;
  for (int k : keys) {
    if (k == 0) {
      frames.push_back({});
      continue;
    }
    frames.push_back({k});
    frames.push_back({});
  }
  return frames;
}

TEST_F(CheatRunTest, ASearchFindsTheCounterAndItsCheatHoldsIt) {
  search_energy_mode = 0;
  search_speed = 1;
  const std::vector<std::vector<int>> keys = taps({
      0, 0, 0,
      KEY_TAB, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER,       // the setup menu's "Cheat"
      KEY_DOWN, KEY_DOWN, KEY_ENTER,                    // "Start a New Cheat Search"
      KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER,          // Energy
      0, 0, 0, 0, 0,
      KEY_ESC, KEY_DOWN, KEY_ENTER,                     // "Continue Search"
      KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ENTER,  // Energy "L"
      0, 0,
      KEY_ESC, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER,       // "Enable/Disable a Cheat"
      KEY_RIGHT,                                        // on
      0, 0, 0, 0, 0, 0,
  });
  const int frames = int(keys.size());
  int search_started = -1, list_shown = -1, switched_on = -1;
  int start_value = -1;
  std::vector<std::string> drawn(size_t(frames) + 1);
  DrawRecorder rec(true);
  run(keys, [&](int frame) {
    for (auto& [y, text] : rec.text_rows(Machine->uifontwidth)) drawn[size_t(frame)] += text + "\n";
    rec.clear();
    if (search_started < 0 && search_restore_state == 1) {
      search_started = frame;
      start_value = search_tables[SEARCH_START][0].buffer[kCounter - 0x8000];
    }
    if (list_shown < 0 && cheat_count == 1 && drawn[size_t(frame)].find("Return to Prior Menu") != std::string::npos &&
        drawn[size_t(frame)].find("8100 (0)") != std::string::npos)
      list_shown = frame;
    if (switched_on < 0 && cheat_count == 1 && (cheat_table[0].flags & CHEAT_ACTIVE)) switched_on = frame;
  });
  ASSERT_GE(search_started, 0);
  EXPECT_EQ(messages[search_started], "All values saved");
  bool found = false;
  for (auto& [frame, text] : messages) found = found || text == "One match found - added to list";
  EXPECT_TRUE(found);

  ASSERT_GE(list_shown, 0) << "the enable list never showed the cheat";
  char name[32];
  snprintf(name, sizeof name, "8100 (0) = %.2X", start_value);
  EXPECT_NE(drawn[size_t(list_shown)].find(std::string(name) + "|"), std::string::npos) << drawn[size_t(list_shown)];
  EXPECT_NE(drawn[size_t(list_shown)].find("Off"), std::string::npos);
  ASSERT_GT(switched_on, list_shown);
  EXPECT_NE(drawn[size_t(switched_on) + 1].find("On"), std::string::npos) << drawn[size_t(switched_on) + 1];
  EXPECT_LT(counter[size_t(search_started) + 3], start_value) << "the game counts down before";
  // Switched on by the menu after this frame's cheat update: held from the next.
  for (size_t f = size_t(switched_on) + 1; f < counter.size(); ++f) EXPECT_EQ(counter[f], start_value) << "frame " << f;
}

}  // namespace
