// machine_program.asm, assembled with z80asm, runs as the program ROM of a
// headless machine built from a synthetic game record: the ROM loader, the
// memory system, the scheduler with its vblank and timed interrupts and the
// CPU interface drive the real core.  The results are read from RAM when the
// run saves its NVRAM.
#include <gtest/gtest.h>

#include <string>

#include "cpuexec.h"
#include "machine.h"
#include "memory.h"
#include "romload.h"
#include "support/z80asm.h"
#include "z80_harness.h"

namespace {

std::vector<std::pair<uint32_t, uint8_t>> port_writes;

void port_w(uint32_t offset, uint8_t data) { port_writes.emplace_back(0x10 + offset, data); }

const MapEntry kPortWrite[] = {map_start(MAP_PORT_WRITE8),
                               {0x10, 0x10, MapHandlerWord(WriteHandler8(port_w))},
                               {0x11, 0x11, MapHandlerWord(WriteHandler8(interrupt_vector_w))},
                               MAP_END};

}  // namespace

TEST(z80Machine, AssembledProgramTakesItsInterruptsThroughTheScheduler) {
  if (!vorn_test::have_z80asm()) GTEST_SKIP() << "z80asm is not installed";
  z80test::machine_release();  // the game run sets up its own machine
  vorn_test::Z80ProgramGame prog("z80prog", "Z80 Program");
  std::string log;
  ASSERT_TRUE(prog.assemble("cpu/z80/machine_program.asm", log)) << log;
  // 4 MHz; four vblank interrupts per frame; 90 NMIs per second.
  prog.game.machine.cpus[0] = CpuConfig{CPU_Z80, 4000000, vorn_test::Z80ProgramGame::read_map,
                                        vorn_test::Z80ProgramGame::write_map, nullptr, kPortWrite, interrupt, 4,
                                        nmi_interrupt, 90, nullptr};
  port_writes.clear();
  std::string out;
  ASSERT_EQ(prog.run(12, out), 0) << out;
  const auto& m = prog.ram_at_end();
  ASSERT_EQ(m.size(), 0x8000u);

  EXPECT_EQ(m[0x03], 4);  // every phase reached
  EXPECT_EQ(m[0x00], 16);  // eight RST 38h in IM 0, eight in IM 1
  EXPECT_EQ(m[0x02], 8);   // eight through the IM 2 table
  // 12 frames of 1/60 s at 90 NMIs per second.
  EXPECT_GE(m[0x01], 16);
  EXPECT_LE(m[0x01], 18);
  ASSERT_EQ(port_writes.size(), 1u);
  EXPECT_EQ(port_writes[0], (std::pair<uint32_t, uint8_t>{0x10, 0x55}));
}
