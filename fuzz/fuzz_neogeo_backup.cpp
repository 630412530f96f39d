// Feeds arbitrary bytes to the Neo-Geo's NVRAM load (as the game's NVRAM
// file) and to the memory-card load (as MEMCARD.000 in a private directory).
#include <array>
#include <cstdint>
#include <filesystem>

#include "drivers/neogeo/neogeo_memcard.h"
#include "fuzz_support.h"
#include "msdos/config.h"

namespace {

alignas(2) std::array<uint8_t, NEO_SRAM_SIZE> sram;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("neogeo-backup");
  directory_settings.memcard_dir = "MEMCARD";
  std::filesystem::create_directories("MEMCARD");
  neo_sram = sram.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sram.fill(0);
  neo_memcard = NeoMemcardState{};
  neo_memcard_init();
  fuzz::write_file("MEMCARD/MEMCARD.000", data, size);
  FakeFileHandle file;
  fuzz::load_bytes(file, data, size);
  neo_nvram(&file, 0);
  neo_memcard.inserted = 1;
  for (uint32_t offset = 0; offset < NEO_MEMCARD_SIZE; offset += 257) neo_memcard_16_r(offset, 0);
  return 0;
}
