// Synthetic game records and machine descriptions for tests.
//
//   vorn_test::FakeCpu fake(CPU_Z80);
//   vorn_test::SyntheticGame game("synth", "Synthetic Game");
//   vorn_test::GameListScope list({&game.game});
//   vorn_test::HeadlessHost host;
//   host.quit_after_frames(2);
//   game_session_run(0);
//
// The default machine has one CPU_Z80 at 1 MHz, 60 frames per second, a
// 64 x 32 screen fully visible, no gfx, no sound; its callbacks write their
// calls to the trace ("game driver_init", "game video_start", "game frame_end",
// "game video_stop", "game nvram load", "game nvram save") and its video
// update fills the screen bitmap with the frame number.
#pragma once

#include <initializer_list>
#include <vector>

#include "driver.h"

namespace vorn_test {

struct SyntheticGame {
  MachineDesc machine;
  GameRecord game;

  explicit SyntheticGame(const char* name, const char* description = "Synthetic Game",
                         const GameRecord* parent = &empty_game_record);
  SyntheticGame(const SyntheticGame&) = delete;
  SyntheticGame& operator=(const SyntheticGame&) = delete;

  // Sets CPU n (the others stay as they are).
  SyntheticGame& cpu(int n, uint32_t type, int clock);
  // Adds an NVRAM handler that traces its calls.
  SyntheticGame& with_nvram();
};

// Frames drawn by the default video update since the last reset.
int synthetic_frames_drawn();

// Installs a game list for its lifetime.
class GameListScope {
 public:
  GameListScope(std::initializer_list<const GameRecord*> games);
  ~GameListScope();
  GameListScope(const GameListScope&) = delete;
  GameListScope& operator=(const GameListScope&) = delete;

 private:
  std::vector<const GameRecord*> list_;
  const GameRecord** previous_;
};

// A small fixed list for program-level tests: parents, clones, a Neo-Geo
// game, a game that does not work.  Every machine runs one CPU_Z80.
const GameRecord** synthetic_standard_list();

}  // namespace vorn_test
