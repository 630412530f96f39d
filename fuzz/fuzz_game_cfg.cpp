// A real game's cfg file of any bytes: the first byte picks forgottn (CPS1),
// ssf2 (CPS2) or nam1975 (Neo-Geo) from the game list, whose input ports are
// built from the game's own definitions; the rest is CFG/<game>.cfg, loaded
// into the ports, the coin counters and the mixer levels, and saved again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cfgfile.h"
#include "fuzz_support.h"

namespace {

const char* const kGames[] = {"forgottn", "ssf2", "nam1975"};
const GameRecord* records[3];
vorn_test::HeadlessHost* host;

void build_ports(const GameRecord* game) {
  Machine->gamedrv = game;
  Machine->drv = game->machine;
  inport_state_reset();
  if (Machine->input_ports) inport_array_free(Machine->input_ports);
  if (Machine->input_ports_default) inport_array_free(Machine->input_ports_default);
  Machine->input_ports = inport_array_build(game->input_ports);
  Machine->input_ports_default = inport_array_build(game->input_ports);
  if (!Machine->input_ports || !Machine->input_ports_default) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!freopen("/dev/null", "w", stdout)) return 0;
  fuzz::enter_private_directory("game_cfg");
  host = new vorn_test::HeadlessHost;
  if (code_init() != 0) std::abort();
  for (int g = 0; g < 3; g++) {
    for (int i = 0; game_list[i] != nullptr; i++)
      if (std::strcmp(game_list[i]->name, kGames[g]) == 0) records[g] = game_list[i];
    if (records[g] == nullptr || records[g]->input_ports == nullptr) std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int g = data[0] % 3;
  std::error_code ec;
  std::filesystem::remove_all("CFG", ec);
  fuzz::write_file(std::string("CFG/") + kGames[g] + ".cfg", data + 1, size - 1);
  build_ports(records[g]);
  game_cfg_load();
  game_cfg_save();
  return 0;
}
