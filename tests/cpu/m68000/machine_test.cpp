// machine_program.s, assembled and linked at 0, runs as the program ROM of a
// headless machine built from a synthetic game record: the ROM loader, the
// memory system, the scheduler with its vblank interrupt and the CPU
// interface drive the real core; the results are read from work RAM when the
// run saves its NVRAM.
#include <gtest/gtest.h>

#include <cstring>

#include "cpu/m68000/m68k_tools.h"
#include "cpuexec.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "romload.h"
#include "support/headless_host.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"

namespace {

uint8_t* work_ram;
uint32_t work_ram_size;
std::vector<uint8_t> ram_at_end;  // work RAM in 68000 byte order

void save_work_ram(FakeFileHandle*, int write) {
  if (!write || work_ram == nullptr) return;
  ram_at_end.assign(work_ram_size, 0);
  for (uint32_t a = 0; a < work_ram_size; ++a) ram_at_end[a] = work_ram[a ^ 1];
}

const MapEntry kRead[] = {map_start(MAP_MEM_READ16),
                          {0x000000, 0x00ffff, HANDLER_ROM},
                          {0xff0000, 0xffffff, HANDLER_RAM},
                          MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE16),
                                   {0x000000, 0x00ffff, HANDLER_ROM},
                                   {0xff0000, 0xffffff, HANDLER_RAM, &work_ram, &work_ram_size},
                                   WRITE_MAP_END};

uint32_t be32(const std::vector<uint8_t>& m, uint32_t a) {
  return uint32_t(m[a]) << 24 | uint32_t(m[a + 1]) << 16 | uint32_t(m[a + 2]) << 8 | m[a + 3];
}

}  // namespace

TEST(m68000Machine, AssembledProgramRunsThroughTheSchedulerAndMemorySystem) {
  if (!m68ktools::have("m68k-linux-gnu-as")) GTEST_SKIP() << "m68k-linux-gnu-as is not installed";
  romtest::Workspace ws;
  std::ifstream f(std::string(VORN_TEST_SRCDIR) + "/cpu/m68000/machine_program.s");
  const std::string source((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> image;
  std::string log;
  ASSERT_TRUE(m68ktools::assemble(ws.dir.path(), "prog", source, image, log)) << log;
  ws.dir.write("ROMS/m68kprog/prog.bin", image);

  const RomModule roms[] = {ROM_REGION(0x10000, REGION_CPU1),
                            ROM_LOAD("prog.bin", 0, image.size(), romtest::crc_of(image)), ROM_LIST_END()};
  vorn_test::SyntheticGame game("m68kprog", "68000 Program");
  game.machine.cpus[0] = CpuConfig{CPU_68000, 10000000, kRead, kWrite, nullptr, nullptr, m68_irq2, 1,
                                   nullptr,   0,        nullptr};
  game.machine.on_nvram = save_work_ram;
  game.game.rom = roms;
  vorn_test::GameListScope list{&game.game};
  vorn_test::HeadlessHost host;
  host.quit_after_frames(10);
  ram_at_end.clear();
  testing::internal::CaptureStdout();
  const int result = game_session_run(0);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(result, 0) << out;
  ASSERT_EQ(ram_at_end.size(), 0x10000u);
  const auto& m = ram_at_end;

  EXPECT_EQ(be32(m, 0x00), 5050u);                 // 1 + 2 + ... + 100
  EXPECT_EQ(be32(m, 0x04), 40320u);                // 8!
  EXPECT_EQ(be32(m, 0x08), 5u << 16 | 14285u);     // 100000 / 7
  EXPECT_EQ(m[0x0c], 0x42);                        // 19 + 23 in BCD
  EXPECT_EQ(m[0x0d], 0x37);                        // 42 - 05
  EXPECT_EQ(m[0x0e], 0x63);                        // 0 - 37
  EXPECT_EQ(m[0x0f], 16);                          // bits of 0xA5A5F00F
  EXPECT_EQ(be32(m, 0x10), 0x34567812u);           // ROL.L #8
  EXPECT_EQ(be32(m, 0x14), 0xf8000000u);           // ASR.L #4
  EXPECT_EQ(be32(m, 0x18), 2u);                    // high half after ADDX
  EXPECT_EQ(be32(m, 0x1c), 0u);
  EXPECT_EQ(m[0x20], 0xff);                        // SLT after 3 - 5
  EXPECT_EQ(m[0x21], 0x00);                        // SGT
  EXPECT_EQ(be32(m, 0x24), 0xcafeu);               // a local of the LINK frame
  EXPECT_EQ(m[0x28], 0x3d);                        // NOT, OR, AND, EOR, NEG of 0x0F
  EXPECT_EQ(m[0x2a] << 8 | m[0x2b], 0x2222);       // jump table entry 2
  EXPECT_EQ(m[0x2c] << 8 | m[0x2d], 0x4444);       // the routine run from work RAM
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[0x30])), "VORN 68000");
  EXPECT_EQ(m[0x108] << 8 | m[0x109], 0x7777);     // TRAP #0 handler
  EXPECT_EQ(be32(m, 0x104), 0x600dc0deu);          // three vblanks were counted
  const int vblanks = m[0x100] << 8 | m[0x101];
  EXPECT_GE(vblanks, 9);                           // one interrupt per frame
  EXPECT_LE(vblanks, 10);
}
