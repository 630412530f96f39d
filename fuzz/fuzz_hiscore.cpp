// Feeds arbitrary bytes to the high-score keeper as "hiscore.dat": for two
// games, the block is read, armed and polled on a machine of a Z80 and a
// 68000 with RAM, the game's table is made to appear, and the period is
// closed.  High-score files are refused as while recording, so no file is
// read or written.  The database is read from the current directory, a
// private one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"

namespace {

int refuse_files;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("hiscore");
  fuzz::two_cpu_machine(true);
  input_record_file = reinterpret_cast<FakeFileHandle*>(&refuse_files);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen("hiscore.dat", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (const char* name : {"synth", "synthj"}) fuzz::hiscore_period(name);
  return 0;
}
