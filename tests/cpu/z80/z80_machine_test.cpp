// machine_program.asm, assembled with z80asm, runs as the program ROM of a
// headless machine built from a synthetic game record: the ROM loader, the
// memory system, the scheduler with its vblank and timed interrupts and the
// CPU interface drive the real core.  The results are read from RAM when the
// run saves its NVRAM.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cpuexec.h"
#include "machine.h"
#include "memory.h"
#include "romload.h"
#include "support/headless_host.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"
#include "support/z80asm.h"
#include "z80_harness.h"

namespace {

uint8_t* ram;
uint32_t ram_size;
std::vector<uint8_t> ram_at_end;
std::vector<std::pair<uint32_t, uint8_t>> port_writes;

void save_ram(FakeFileHandle*, int write) {
  if (write && ram != nullptr) ram_at_end.assign(ram, ram + ram_size);
}
void port_w(uint32_t offset, uint8_t data) { port_writes.emplace_back(0x10 + offset, data); }

const MapEntry kRead[] = {map_start(MAP_MEM_READ8),
                          {0x0000, 0x7fff, HANDLER_ROM},
                          {0x8000, 0xffff, HANDLER_RAM},
                          MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE8),
                                   {0x0000, 0x7fff, HANDLER_ROM},
                                   {0x8000, 0xffff, HANDLER_RAM, &ram, &ram_size},
                                   WRITE_MAP_END};
const MapEntry kPortWrite[] = {map_start(MAP_PORT_WRITE8),
                               {0x10, 0x10, MapHandlerWord(WriteHandler8(port_w))},
                               {0x11, 0x11, MapHandlerWord(WriteHandler8(interrupt_vector_w))},
                               MAP_END};


}  // namespace

TEST(z80Machine, AssembledProgramTakesItsInterruptsThroughTheScheduler) {
  if (!vorn_test::have_z80asm()) GTEST_SKIP() << "z80asm is not installed";
  z80test::machine_release();  // the game run sets up its own machine
  romtest::Workspace ws;
  std::vector<uint8_t> image;
  std::string log;
  ASSERT_TRUE(vorn_test::z80asm_assemble(std::string(VORN_TEST_SRCDIR) + "/cpu/z80/machine_program.asm", ws.dir.path(), image, log)) << log;
  ws.dir.write("ROMS/z80prog/prog.bin", image);

  const RomModule roms[] = {ROM_REGION(0x10000, REGION_CPU1),
                            ROM_LOAD("prog.bin", 0, image.size(), romtest::crc_of(image)), ROM_LIST_END()};
  vorn_test::SyntheticGame game("z80prog", "Z80 Program");
  // 4 MHz; four vblank interrupts per frame; 90 NMIs per second.
  game.machine.cpus[0] = CpuConfig{CPU_Z80, 4000000, kRead, kWrite, nullptr, kPortWrite, interrupt, 4,
                                   nmi_interrupt, 90, nullptr};
  game.machine.on_nvram = save_ram;
  game.game.rom = roms;
  vorn_test::GameListScope list{&game.game};
  vorn_test::HeadlessHost host;
  host.quit_after_frames(12);
  ram_at_end.clear();
  port_writes.clear();
  testing::internal::CaptureStdout();
  const int result = game_session_run(0);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(result, 0) << out;
  ASSERT_EQ(ram_at_end.size(), 0x8000u);
  const auto& m = ram_at_end;

  EXPECT_EQ(m[0x03], 4);  // every phase reached
  EXPECT_EQ(m[0x00], 16);  // eight RST 38h in IM 0, eight in IM 1
  EXPECT_EQ(m[0x02], 8);   // eight through the IM 2 table
  // 12 frames of 1/60 s at 90 NMIs per second.
  EXPECT_GE(m[0x01], 16);
  EXPECT_LE(m[0x01], 18);
  ASSERT_EQ(port_writes.size(), 1u);
  EXPECT_EQ(port_writes[0], (std::pair<uint32_t, uint8_t>{0x10, 0x55}));
}
