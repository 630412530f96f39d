// The CPS1 table forms through the real loader, on small synthetic files: the
// byte-pair program, the group-reversed program words, the four-file gfx
// interleave, and the star data copied before the game init packs the gfx.
#include <gtest/gtest.h>

#include <vector>

#include "driver.h"
#include "drivers/cps1/cps1.h"
#include "drivers/cps1/cps1_build.h"
#include "machine.h"
#include "msdos/config.h"
#include "region.h"
#include "romload.h"
#include "support/romsets.h"

using namespace romtest;

namespace {

class Cps1RomForms : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = *Machine;
    Machine->gamedrv = &game_;
    Machine->drv = &machine_driver_cps1;
    Machine->sample_rate = 44100;
    run_options.skip_warnings = 1;
    rom_key_wait_ready = nullptr;
    mem_region_free_all();
  }
  void TearDown() override {
    mem_region_free_all();
    *Machine = saved_;
    run_options.skip_warnings = 0;
  }
  cps1_build::RomFile file(const char* name, const Bytes& data) {
    ws_.dir.write(std::string("ROMS/cps1form/") + name, data);
    return {name, crc_of(data)};
  }
  int load(const RomModule* table) {
    game_.rom = table;
    OutputCapture cap;
    return readroms();
  }

  Workspace ws_;
  GameRecord game_{"src/drivers/cps1", &empty_game_record, "cps1form", "CPS1 forms", "1990", "Test",
                   &machine_driver_cps1, nullptr, nullptr, nullptr, 0};

 private:
  MachineRuntime saved_{};
};

TEST_F(Cps1RomForms, ProgramBytePairsAndReversedWords) {
  using namespace cps1_build;
  const Bytes even = pattern(0x100, 1), odd = pattern(0x100, 2), words_file = pattern(0x200, 3);
  const auto table = cpu1() + byte_pair(0x1000, 0x100, file("even.bin", even), file("odd.bin", odd)) +
                     words(0x2000, 0x200, file("words.bin", words_file)) + rom_end();
  ASSERT_EQ(load(table.data()), 0);
  const Bytes cpu = region_bytes(REGION_CPU1);
  ASSERT_EQ(cpu.size(), 0x200000u);
  // The region holds the 68000's words in host (little-endian) order: the
  // byte at 68000 address a is at a ^ 1.
  auto at = [&cpu](size_t a) { return cpu[a ^ 1]; };
  for (size_t k = 0; k < even.size(); k++) {
    ASSERT_EQ(at(0x1000 + 2 * k), even[k]) << k;
    ASSERT_EQ(at(0x1000 + 2 * k + 1), odd[k]) << k;
  }
  // Each file word holds its bytes the other way round.
  for (size_t k = 0; k < words_file.size(); k += 2) {
    ASSERT_EQ(at(0x2000 + k), words_file[k + 1]) << k;
    ASSERT_EQ(at(0x2000 + k + 1), words_file[k]) << k;
  }
}

TEST_F(Cps1RomForms, GfxBankInterleaveAndStarCopyBeforeTheInitPacksIt) {
  using namespace cps1_build;
  std::vector<Bytes> gfx;
  for (uint32_t i = 0; i < 4; i++) gfx.push_back(pattern(0x4000, 10 + i));
  const auto table = cpu1() + gfx1(0x10000) +
                     gfx_bank(0, 0x4000, file("g0.bin", gfx[0]), file("g1.bin", gfx[1]), file("g2.bin", gfx[2]),
                              file("g3.bin", gfx[3])) +
                     stars() + rom_end();
  ASSERT_EQ(load(table.data()), 0);
  const Bytes loaded = region_bytes(REGION_GFX1);
  ASSERT_EQ(loaded.size(), 0x10000u);
  for (size_t unit = 0; unit < 0x2000; unit++)
    for (size_t f = 0; f < 4; f++)
      for (size_t b = 0; b < 2; b++) ASSERT_EQ(loaded[8 * unit + 2 * f + b], gfx[f][2 * unit + b]) << unit;
  const Bytes star = region_bytes(REGION_GFX2);
  ASSERT_EQ(star, Bytes(loaded.begin(), loaded.begin() + 0x8000));

  cps1_driver_init();
  EXPECT_NE(region_bytes(REGION_GFX1), loaded) << "the init packs GFX 1";
  EXPECT_EQ(region_bytes(REGION_GFX2), star) << "the star data keeps the planar bytes";
}

}  // namespace
