// High-score files of any bytes through the keeper: the game's block of a
// fixed "hiscore.dat" (picked by the first byte: one short range, a range
// over several copy pieces, ranges on both CPUs of a Z80 and a 68000 with
// RAM) is armed, the game's table appears, the keeper restores HI/synth.hi
// from the rest of the input and saves it again when the period closes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"

namespace {

const char* const kBlocks[] = {
    "synth:\n0:100:4:11:44\n",
    "synth:\n0:2000:305:a5:5a\n",
    "synth:\n0:100:10:01:02\n1:ff8000:40:03:04\n0:fff0:10:05:06\n1:fffff0:10:07:08\n",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("hiscore_file");
  fuzz::two_cpu_machine(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* f = std::fopen("hiscore.dat", "wb");
  if (!f) std::abort();
  std::fputs(kBlocks[data[0] % 3], f);
  std::fclose(f);
  fuzz::write_file("HI/synth.hi", data + 1, size - 1);
  fuzz::hiscore_period("synth");
  return 0;
}
