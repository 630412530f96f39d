// Shared ground of the fuzz targets: a private working directory removed at
// exit, files written into it, and a machine with a few input ports on the
// headless host, for the readers that need a running game.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cpuintrf.h"
#include "driver.h"
#include "fileio.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "memory.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"
#include "ui/hiscore.h"

namespace fuzz {

// Makes a fresh directory in $TMPDIR (else /tmp) the current one; it goes
// with everything in it when the process ends.
inline void enter_private_directory(const char* name) {
  static std::string dir;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/vorn-fuzz-" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  dir = pattern;
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir, ec);
  });
}

// A file handle on the input's bytes, as the file layer gives a loaded file.
inline void load_bytes(FakeFileHandle& file, const uint8_t* data, size_t size) {
  file.kind = FH_LOADED;
  file.data.assign(data, data + size);
}

inline void write_file(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                          ? std::filesystem::path(".")
                                          : std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// The game "synth" on a machine of a Z80 (16 address bits) and a 68000 (24),
// for the whole process; with RAM, the Z80's whole map and the 68000's
// 0xff0000-0xffffff are RAM of the memory system.
inline void two_cpu_machine(bool with_ram, float fps = 60.0f) {
  static const MapEntry z80_read[] = {map_start(MAP_MEM_READ8), {0x0000, 0xffff, HANDLER_RAM}, MAP_END};
  static const MemoryWriteEntry z80_write[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0xffff, HANDLER_RAM},
                                               WRITE_MAP_END};
  static const MapEntry m68k_read[] = {map_start(MAP_MEM_READ16), {0xff0000, 0xffffff, HANDLER_RAM}, MAP_END};
  static const MemoryWriteEntry m68k_write[] = {write_map_start(MAP_MEM_WRITE16),
                                                {0xff0000, 0xffffff, HANDLER_RAM}, WRITE_MAP_END};
  static MachineDesc machine;
  static GameRecord game;
  machine.cpus[0].cpu_type = CPU_Z80;
  machine.cpus[0].clock = 4000000;
  machine.cpus[1].cpu_type = CPU_68000;
  machine.cpus[1].clock = 12000000;
  if (with_ram) {
    machine.cpus[0].memory_read = z80_read;
    machine.cpus[0].memory_write = z80_write;
    machine.cpus[1].memory_read = m68k_read;
    machine.cpus[1].memory_write = m68k_write;
  }
  machine.fps = fps;
  game.source_file = "fuzz";
  game.parent = &empty_game_record;
  game.name = "synth";
  game.machine = &machine;
  Machine->gamedrv = &game;
  Machine->drv = &machine;
  if (cpunum_setup(0, CPU_Z80) != 0 || cpunum_setup(1, CPU_68000) != 0) std::abort();
  if (with_ram && memory_init() != 1) std::abort();
}

// One period of the high-score keeper: the game's block is read and armed,
// polled before and after the game's table appears, and the period closed
// (which saves the table when the keeper restored it).
inline void hiscore_period(const char* game) {
  hiscore_open(game);
  hiscore_arm();
  hiscore_poll();
  for (const HiscoreRange& r : hiscore_ranges()) {
    cpunum_write_byte(r.cpu, r.address, static_cast<int>(r.first));
    cpunum_write_byte(r.cpu, r.address + r.length - 1, static_cast<int>(r.last));
  }
  hiscore_poll();
  hiscore_close();
}

// The players' inputs of a small game: two ports with buttons, a coin, a DIP
// switch, a toggle and a dial with its extension.
inline const InputPortDef kInputs[] = {
    {0, 0, PORT_START, nullptr},
    {0x01, 0x01, IPT_BUTTON1, IP_NAME_DEFAULT},
    {0x02, 0x02, IPT_COIN1, IP_NAME_DEFAULT},
    {0x0c, 0x04, IPT_DIPSWITCH_NAME, "Lives"},
    {0, 0x04, IPT_DIPSWITCH_SETTING, "3"},
    {0, 0x08, IPT_DIPSWITCH_SETTING, "5"},
    {0x10, 0x10, IPT_DIPSWITCH_NAME | IPF_TOGGLE, "Service Mode"},
    {uint16_t(KEYCODE_F2), uint16_t(CODE_NONE), IPT_CODE_EXTENSION, nullptr},
    {0, 0, PORT_START, nullptr},
    {0xff, 0x80, IPT_DIAL | IPF_PLAYER2, IP_NAME_DEFAULT},
    {0x00, 0xff, ipt_extension(50, 10), nullptr},
    {0, 0, IPT_END, nullptr},
};

// Machine set up as far as its input ports, for the whole process.
struct InputMachine {
  vorn_test::HeadlessHost host;
  vorn_test::SyntheticGame game{"fuzzgame", "Fuzz Game"};

  InputMachine() {
    game.game.input_ports = kInputs;
    Machine->drv = &game.machine;
    Machine->gamedrv = &game.game;
    if (code_init() != 0) std::abort();
    build_ports();
  }
  void build_ports() {
    inport_state_reset();
    if (Machine->input_ports) inport_array_free(Machine->input_ports);
    if (Machine->input_ports_default) inport_array_free(Machine->input_ports_default);
    Machine->input_ports = inport_array_build(kInputs);
    Machine->input_ports_default = inport_array_build(kInputs);
    if (!Machine->input_ports || !Machine->input_ports_default) std::abort();
  }
};

}  // namespace fuzz
