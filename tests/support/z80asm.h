// Z80 programs of the test tree, assembled with z80asm, run as the program
// ROM of a headless game (64 KB region of CPU 1, the file at offset 0).  The
// memory maps put ROM at 0x0000-0x7fff and RAM at 0x8000-0xffff; RAM is kept
// when the run saves its NVRAM.
//
//   vorn_test::Z80ProgramGame g("prog", "Program");
//   ASSERT_TRUE(g.assemble("cpu/z80/machine_program.asm", log)) << log;
//   g.game.machine.cpus[0] = CpuConfig{CPU_Z80, 4000000, Z80ProgramGame::read_map,
//                                      Z80ProgramGame::write_map, ...};
//   g.run(12, out);
//   g.ram_at_end();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "memory.h"
#include "romload.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"

namespace vorn_test {

bool have_z80asm();
// Assembles source (a path) into dir/prog.bin and reads it into image; false
// with the assembler's messages in log.
bool z80asm_assemble(const std::string& source, const std::string& dir, std::vector<uint8_t>& image,
                     std::string& log);

class Z80ProgramGame {
 public:
  Z80ProgramGame(const char* name, const char* description);
  // Assembles tests/<source> and puts it into the game's ROM set; false with
  // the assembler's messages in log.
  bool assemble(const std::string& source, std::string& log);
  // Runs the game alone on the list for this many frames on a headless host:
  // game_session_run's result, with what it printed in out.
  int run(int frames, std::string& out);

  // RAM (0x8000 bytes from 0x8000) as the run left it; empty before.
  const std::vector<uint8_t>& ram_at_end() const;

  static const MapEntry read_map[];
  static const MemoryWriteEntry write_map[];

  SyntheticGame game;  // its CPUs are the test's to set up

 private:
  romtest::Workspace ws_;
  std::string name_;
  std::vector<uint8_t> image_;
  RomModule roms_[3] = {};
};

}  // namespace vorn_test
