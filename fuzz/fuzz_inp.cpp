// Input recordings of any bytes: the 32-byte header that may name the game,
// then the playback words of every port update and analog port read.
#include <cstdint>

#include "fileio.h"
#include "fuzz_support.h"
#include "main.h"

namespace {
fuzz::InputMachine* machine;
const GameRecord* games[3];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  machine = new fuzz::InputMachine;
  static vorn_test::SyntheticGame other("fuzzother", "Other Fuzz Game");
  games[0] = &machine->game.game;
  games[1] = &other.game;
  driver_set_game_list(games);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeFileHandle file;
  fuzz::load_bytes(file, data, size);
  const int game = game_from_playback_file(&file);
  if (game < -1 || game > 1) __builtin_trap();
  machine->build_ports();
  input_playback_file = &file;
  // A bounded number of frames: the file may be long.
  for (int frame = 0; frame < 64 && osd_file_tell(&file) < osd_file_size(&file); frame++) {
    inport_update_frame();
    for (int port = 0; port < 2; port++) inport_read(port);
  }
  input_playback_file = nullptr;
  return 0;
}
