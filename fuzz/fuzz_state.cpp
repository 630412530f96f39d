// Save-state files of any bytes: the header check against a registry of
// items of every type, then the scatter into them.  Inputs of even length get
// the registry's signature, so that the data behind the header is reached.
#include <cstdint>
#include <cstring>

#include "fileio.h"
#include "fuzz_support.h"
#include "state.h"

namespace {

uint8_t bytes8[37];
int8_t signed8[3];
uint16_t words[11];
int16_t signed16[2];
uint32_t longs[5];
int32_t signed32[2];
int plain_int;
double reals[3];
uint8_t banked[16];

void* bank(int) { return banked; }
void after_load() {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  state_save_registry_clear();
  state_save_tag_set(0);
  state_save_add_u8("cpu", 0, "ram", bytes8, 37);
  state_save_add_s8("cpu", 1, "flags", signed8, 3);
  state_save_add_u16("video", 0, "regs", words, 11);
  state_save_add_s16("video", 3, "scroll", signed16, 2);
  state_save_add_u32("timer", 0, "count", longs, 5);
  state_save_add_s32("timer", 24, "delta", signed32, 2);
  state_save_add_int("sound", 0, "latch", &plain_int);
  state_save_add_double("timer", 1, "time", reals, 3);
  state_save_add_resolved("memory", 0, "bank", SS_UINT8, bank, 0, 16);
  state_save_postload_add(after_load);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeFileHandle file;
  fuzz::load_bytes(file, data, size);
  if (size >= STATE_FILE_HEADER_SIZE && size % 2 == 0) {
    const uint32_t s = state_save_signature();
    for (int i = 0; i < 4; i++) file.data[20 + i] = static_cast<uint8_t>(s >> (8 * i));
  }
  if (state_save_load_check(&file) == 0) state_save_scatter();
  state_save_buffer_free();
  return 0;
}
