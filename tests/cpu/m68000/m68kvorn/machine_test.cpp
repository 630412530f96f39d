// machine_program.s, assembled for the 68020 and linked at 0, runs as the
// program ROM of a headless machine built from a synthetic game record: the
// ROM loader, the memory system, the scheduler with its vblank interrupt and
// the CPU interface drive this core as the main CPU; the results are read
// from work RAM when the run saves its NVRAM.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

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
std::vector<uint8_t> ram_at_end;  // work RAM in bus byte order

void save_work_ram(FakeFileHandle*, int write) {
  if (!write || work_ram == nullptr) return;
  ram_at_end.assign(work_ram_size, 0);
  for (uint32_t a = 0; a < work_ram_size; ++a) ram_at_end[a] = work_ram[a ^ 3];  // host-order longs
}

const MapEntry kRead[] = {map_start(MAP_MEM_READ32),
                          {0x000000, 0x00ffff, HANDLER_ROM},
                          {0xff0000, 0xffffff, HANDLER_RAM},
                          MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE32),
                                   {0x000000, 0x00ffff, HANDLER_ROM},
                                   {0xff0000, 0xffffff, HANDLER_RAM, &work_ram, &work_ram_size},
                                   WRITE_MAP_END};

uint32_t be32(const std::vector<uint8_t>& m, uint32_t a) {
  return uint32_t(m[a]) << 24 | uint32_t(m[a + 1]) << 16 | uint32_t(m[a + 2]) << 8 | m[a + 3];
}

}  // namespace

TEST(m68020Machine, ProgramRunsAsTheMainCpuThroughTheSchedulerAndMemorySystem) {
  if (!m68ktools::have("m68k-linux-gnu-as")) GTEST_SKIP() << "m68k-linux-gnu-as is not installed";
  romtest::Workspace ws;
  std::ifstream f(std::string(VORN_TEST_SRCDIR) + "/cpu/m68000/m68kvorn/machine_program.s");
  const std::string source((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> image;
  std::string log;
  ASSERT_TRUE(m68ktools::assemble(ws.dir.path(), "prog", source, image, log, "-m68020")) << log;
  ASSERT_LE(image.size(), 0x10000u);
  image.resize(0x10000);  // the whole ROM region
  ws.dir.write("ROMS/m68020p/prog.bin", image);

  const RomModule roms[] = {ROM_REGION(0x10000, REGION_CPU1),
                            ROM_LOAD("prog.bin", 0, image.size(), romtest::crc_of(image)), ROM_LIST_END()};
  vorn_test::SyntheticGame game("m68020p", "68020 Program");
  game.machine.cpus[0] = CpuConfig{CPU_68020, 16000000, kRead, kWrite, nullptr, nullptr, m68_irq2, 1,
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

  EXPECT_EQ(be32(m, 0x00), 0x0b00ea4eu);  // 0x12345678 * 0x9ABCDEF0, high long
  EXPECT_EQ(be32(m, 0x04), 0x242d2080u);  // low long
  EXPECT_EQ(be32(m, 0x08), 0xb00ea4d7u);  // that / 0x10000001
  EXPECT_EQ(be32(m, 0x0c), 0x041e7ba9u);  // remainder
  EXPECT_EQ(be32(m, 0x10), uint32_t(-77777000));
  EXPECT_EQ(be32(m, 0x14), uint32_t(5982846));  // -77777000 / -13
  EXPECT_EQ(be32(m, 0x18), uint32_t(-2));       // remainder
  EXPECT_EQ(be32(m, 0x1c), 0xadbu);             // BFEXTU {8:12} of 0xDEADBEEF
  EXPECT_EQ(be32(m, 0x20), 0xffffffdeu);        // BFEXTS {0:8}
  EXPECT_EQ(be32(m, 0x24), 0x15000000u);        // BFINS 0x15 at {3:5} in memory
  EXPECT_EQ(be32(m, 0x28), 4u);                 // BFFFO {4:20}
  EXPECT_EQ(be32(m, 0x2c), 0xffffff80u);        // EXTB.L
  EXPECT_EQ(be32(m, 0x30), 9u);                 // CAS stored the update
  EXPECT_EQ(be32(m, 0x34), 0x22222222u);        // scaled index
  EXPECT_EQ(m[0x38], 0x00);                     // CHK2 in bounds: C clear
  EXPECT_EQ(be32(m, 0x3c), 0xcafeu);            // a local of the LINK.L frame
  EXPECT_EQ(be32(m, 0x40), 10u);                // rounds of the loop
  EXPECT_EQ(be32(m, 0x104), 0x600dc0deu);       // three vblanks were counted
  const int vblanks = m[0x100] << 8 | m[0x101];
  EXPECT_GE(vblanks, 9);                        // one interrupt per frame
  EXPECT_LE(vblanks, 10);
}
