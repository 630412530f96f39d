// Feeds arbitrary bytes to the cheat engine as the cheat file of the game
// "synth" on a machine of a Z80 (16 address bits) and a 68000 (24): the file
// is read, every cheat is appended to a second file, and that is read back.
// The files live in a private directory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpuintrf.h"
#include "fuzz_support.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/cheat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("cheatfile");
  fuzz::two_cpu_machine(false, 59.94f);
  Machine->uifontheight = 8;
  directory_settings.cheat_dir = ".";
  host_settings.cheatfile_option = "cheat.dat";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen("cheat.dat", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::remove("out.dat");
  cheat_engine_start();
  std::snprintf(cheat_save_target, sizeof cheat_save_target, "out.dat");
  for (int i = 0; i < cheat_count; ++i) cheat_save(i);
  cheatfile_read(0, "out.dat");
  cheat_engine_stop();
  return 0;
}
