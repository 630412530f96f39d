// Feeds arbitrary bytes to the Neo-Geo's NVRAM load (as the game's NVRAM
// file) and to the memory-card load (as MEMCARD.000 in a private directory,
// named by its full path so that the corpus paths keep working).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drivers/neogeo/neogeo_memcard.h"
#include "fuzz_support.h"
#include "msdos/config.h"

namespace {

alignas(2) std::array<uint8_t, NEO_SRAM_SIZE> sram;
std::string card_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static std::string dir = "/tmp/vorn-fuzz-neogeo-backup-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
  card_dir = dir + "/MEMCARD";
  directory_settings.memcard_dir = card_dir;
  neo_sram = sram.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sram.fill(0);
  neo_memcard = NeoMemcardState{};
  neo_memcard_init();
  fuzz::write_file(card_dir + "/MEMCARD.000", data, size);
  FakeFileHandle file;
  fuzz::load_bytes(file, data, size);
  neo_nvram(&file, 0);
  neo_memcard.inserted = 1;
  for (uint32_t offset = 0; offset < NEO_MEMCARD_SIZE; offset += 257) neo_memcard_16_r(offset, 0);
  return 0;
}
