// ROM files of a set directory, of any bytes and length, through the loader:
// one of a few tables (plain, byte and word interleave on the 68000's region,
// continue and reload, nibble lanes, 64-bit words with an optional file)
// takes them, expecting their CRC-32, its complement, none or another, so
// that every verdict of the report is reached; the files may be cut to what
// the input holds, padded to their entry, or stretched past it, far past it
// as sparse files.  The first byte picks the table, the second the CRC and
// the length; the rest is the file (a.bin, and b.bin where a table has two).
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "cpuintrf.h"
#include "fuzz_support.h"
#include "machine.h"
#include "msdos/config.h"
#include "region.h"
#include "romload.h"

namespace {

fuzz::InputMachine* machine;

std::vector<RomModule> table_for(int which, uint32_t crc) {
  switch (which) {
    case 0: return {ROM_REGION(0x400, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x400, crc)};
    case 1:
      return {ROM_REGION(0x400, REGION_CPU2), ROM_LOAD16_BYTE("a.bin", 0, 0x200, crc),
              ROM_LOAD16_BYTE("b.bin", 1, 0x200, crc)};
    case 2: return {ROM_REGION(0x400, REGION_CPU2), ROM_LOAD16_WORD_SWAP("a.bin", 0, 0x400, crc)};
    case 3:
      return {ROM_REGION(0x800, REGION_GFX1), ROM_LOAD("a.bin", 0, 0x100, crc), ROM_CONTINUE(0x200, 0x100),
              ROM_RELOAD(0x400, 0x100), ROM_CONTINUE(0x600, 0x100)};
    case 4:
      return {ROM_REGION(0x400, REGION_GFX1, REGIONFLAG_INVERT),
              ROMX_LOAD("a.bin", 0, 0x400, crc, ROM_NIBBLE | ROM_BITSHIFT(4)),
              ROMX_LOAD("b.bin", 0, 0x400, crc, ROM_NIBBLE)};
    default:
      return {ROM_REGION(0x800, REGION_GFX2), ROM_LOAD64_WORD("a.bin", 0, 0x200, crc),
              ROM_LOAD64_WORD("b.bin", 2, 0x200, crc), ROM_LOAD_OPTIONAL("c.bin", 0x600, 0x100, crc)};
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!freopen("/dev/null", "w", stdout)) return 0;
  fuzz::enter_private_directory("romdir");
  machine = new fuzz::InputMachine;
  machine->game.cpu(1, CPU_68000, 12000000);
  run_options.skip_warnings = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int which = data[0] % 6;
  const int crc_mode = data[1] & 3;
  const int length_mode = (data[1] >> 2) & 3;
  const uint64_t stretch = uint64_t(data[1] >> 4) * 0x1000 + 1;
  const uint8_t* file = data + 2;
  const size_t file_size = size - 2;

  std::error_code ec;
  std::filesystem::remove_all("ROMS", ec);
  fileio_reset();
  for (const char* name : {"ROMS/game/a.bin", "ROMS/game/b.bin"}) fuzz::write_file(name, file, file_size);

  const uint32_t file_crc = static_cast<uint32_t>(crc32(0, file, static_cast<uInt>(file_size)));
  const uint32_t crcs[4] = {file_crc, ~file_crc, 0, 0x1badc0de};
  std::vector<RomModule> table = table_for(which, crcs[crc_mode]);
  table.push_back(ROM_LIST_END());
  const uint64_t expected = romlist_file_length(&table[1]);
  const uint64_t lengths[4] = {file_size, expected, expected + stretch, (uint64_t(1) << 33) + stretch};
  if (length_mode != 0)
    for (const char* name : {"ROMS/game/a.bin", "ROMS/game/b.bin"})
      std::filesystem::resize_file(name, lengths[length_mode], ec);

  machine->game.game.name = "game";
  machine->game.game.rom = table.data();
  Machine->gamedrv = &machine->game.game;
  Machine->drv = &machine->game.machine;
  Machine->sample_rate = 44100;
  startup_message_shown = 0;
  readroms();
  mem_region_free_all();
  machine->game.game.rom = nullptr;
  return 0;
}
