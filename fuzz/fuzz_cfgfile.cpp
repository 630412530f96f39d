// default.cfg and the game's cfg of any bytes (every version the reader
// accepts), loaded into a machine's input ports and saved again; the first
// byte picks the file, the rest is its contents.
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "cfgfile.h"
#include "fuzz_support.h"

namespace {
fuzz::InputMachine* machine;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!freopen("/dev/null", "w", stdout)) return 0;
  fuzz::enter_private_directory("cfgfile");
  machine = new fuzz::InputMachine;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::error_code ec;
  std::filesystem::remove_all("CFG", ec);
  fuzz::write_file((data[0] & 1) ? "CFG/default.cfg" : "CFG/fuzzgame.cfg", data + 1, size - 1);
  machine->build_ports();
  game_cfg_load();
  game_cfg_save();
  return 0;
}
