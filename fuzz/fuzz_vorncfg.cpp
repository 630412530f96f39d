// vorn.cfg of any bytes through the real option readers: the text must come
// back byte for byte when nothing is added, and a file written back must
// read back to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <allegro.h>

#include "config.h"
#include "config_file.h"
#include "driver.h"
#include "fileio.h"
#include "fuzz_support.h"

namespace {

MachineDesc machine{};
GameRecord game = {"src/drivers/fuzz.c", &empty_game_record, "fgame", "Fuzz Game", "1990", "Fuzzer",
                   &machine, nullptr, nullptr, nullptr, 0};
const GameRecord* games[] = {&game, nullptr};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("vorncfg");
  install_allegro(SYSTEM_NONE, &errno, atexit);
  driver_set_game_list(games);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::write_file("vorn.cfg", data, size);
  config_file_use("vorn.cfg");
  if (config_file_text().serialize() != bytes) std::abort();

  char* argv[] = {const_cast<char*>("vorn"), const_cast<char*>("fgame"), nullptr};
  options_read_inp_dir(2, argv);
  options_parse(2, argv, 0, "");
  if (run_options.language_file) osd_file_close(run_options.language_file);
  run_options.language_file = nullptr;

  const std::string written = config_file_text().serialize();
  ConfigText again;
  again.parse(written);
  if (again.serialize() != written) std::abort();
  config_file_forget();
  return 0;
}
