// Feeds arbitrary bytes to the high-score keeper as "hiscore.dat": for two
// games, the block is read, armed and polled on a machine of a Z80 and a
// 68000 with RAM, the game's table is made to appear, and the period is
// closed.  High-score files are refused as while recording, so no file is
// read or written.  The database is read from the current directory, a
// private one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "cpuintrf.h"
#include "fuzz_support.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "ui/hiscore.h"

namespace {

const MapEntry z80_read[] = {map_start(MAP_MEM_READ8), {0x0000, 0xffff, HANDLER_RAM}, MAP_END};
const MemoryWriteEntry z80_write[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0xffff, HANDLER_RAM},
                                      WRITE_MAP_END};
const MapEntry m68k_read[] = {map_start(MAP_MEM_READ16), {0xff0000, 0xffffff, HANDLER_RAM}, MAP_END};
const MemoryWriteEntry m68k_write[] = {write_map_start(MAP_MEM_WRITE16), {0xff0000, 0xffffff, HANDLER_RAM},
                                       WRITE_MAP_END};

MachineDesc machine;
GameRecord game;
int refuse_files;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enter_private_directory("hiscore");
  machine.cpus[0].cpu_type = CPU_Z80;
  machine.cpus[0].clock = 4000000;
  machine.cpus[0].memory_read = z80_read;
  machine.cpus[0].memory_write = z80_write;
  machine.cpus[1].cpu_type = CPU_68000;
  machine.cpus[1].clock = 12000000;
  machine.cpus[1].memory_read = m68k_read;
  machine.cpus[1].memory_write = m68k_write;
  machine.fps = 60.0f;
  game.source_file = "fuzz";
  game.parent = &empty_game_record;
  game.name = "synth";
  game.machine = &machine;
  Machine->gamedrv = &game;
  Machine->drv = &machine;
  if (cpunum_setup(0, CPU_Z80) != 0 || cpunum_setup(1, CPU_68000) != 0 || memory_init() != 1) std::abort();
  input_record_file = reinterpret_cast<FakeFileHandle*>(&refuse_files);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen("hiscore.dat", "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (const char* name : {"synth", "synthj"}) {
    hiscore_open(name);
    hiscore_arm();
    hiscore_poll();
    for (const HiscoreRange& r : hiscore_ranges()) {
      cpunum_write_byte(r.cpu, r.address, static_cast<int>(r.first));
      cpunum_write_byte(r.cpu, r.address + r.length - 1, static_cast<int>(r.last));
    }
    hiscore_poll();
    hiscore_close();
  }
  return 0;
}
