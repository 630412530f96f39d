// ym2151_irq_program.asm, assembled with z80asm, runs on the Z80 of a
// headless machine whose YM2151 interrupts it: timer A's interrupts arrive
// through the chip's IRQ handler at RST 38h.  The count is read from RAM when
// the run saves its NVRAM.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "romload.h"
#include "sound/sndintrf.h"
#include "sound/ym2151intf.h"
#include "state.h"
#include "support/headless_host.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"
#include "support/z80asm.h"
#include "sound_program.h"

namespace {

using soundprog::ram;
using soundprog::ram_at_end;
using soundprog::ram_size;
using soundprog::ym_irq;

// Reads of 0xf001 return the chip's status, while writes to the same address go to its data
// register through kWrite.
const MapEntry kRead[] = {map_start(MAP_MEM_READ8),
                          {0x0000, 0x7fff, HANDLER_ROM},
                          {0x8000, 0x8fff, HANDLER_RAM},
                          {0xf001, 0xf001, MapHandlerWord(ReadHandler8(YM2151_chip0_status_r))},
                          MAP_END};
// The RAM entry also names ram and ram_size, which tie the 0x1000 bytes at 0x8000 to the support
// code. A register write takes two steps: its number to 0xf000, then its value to 0xf001.
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE8),
                                   {0x0000, 0x7fff, HANDLER_ROM},
                                   {0x8000, 0x8fff, HANDLER_RAM, &ram, &ram_size},
                                   {0xf000, 0xf000, MapHandlerWord(WriteHandler8(YM2151_chip0_address_w))},
                                   {0xf001, 0xf001, MapHandlerWord(WriteHandler8(YM2151_chip0_value_w))},
                                   WRITE_MAP_END};

const YM2151Config kChip = {
    1, 3579580,
    {static_cast<int32_t>(mixer_level_pair(mixer_level(35, MIXER_PAN_LEFT), mixer_level(35, MIXER_PAN_RIGHT)))},
    {ym_irq}, {nullptr}};


TEST(Ym2151Program, TimerAInterruptsTheSoundCpuAtItsRate) {
  if (!vorn_test::have_z80asm()) GTEST_SKIP() << "z80asm is not installed";
  romtest::Workspace ws;
  std::vector<uint8_t> image;
  std::string log;
  ASSERT_TRUE(vorn_test::z80asm_assemble(std::string(VORN_TEST_SRCDIR) + "/sound/ym2151_irq_program.asm", ws.dir.path(), image, log)) << log;
  // Directory and file name must match the game name and the ROM_LOAD entry below.
  ws.dir.write("ROMS/ymprog/prog.bin", image);

  // The CRC is taken from the freshly assembled image, so editing the assembly source needs no new
  // checksum here.
  const RomModule roms[] = {ROM_REGION(0x10000, REGION_CPU1),
                            ROM_LOAD("prog.bin", 0, image.size(), romtest::crc_of(image)), ROM_LIST_END()};
  vorn_test::SyntheticGame game("ymprog", "YM2151 Program");
  // The null and zero fields give the CPU no periodic interrupt of its own, so the count rests on
  // the chip's.
  game.machine.cpus[0] = CpuConfig{CPU_Z80, 3579580, kRead, kWrite, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr};
  game.machine.sound_entries[0] = SoundEntry{SOUND_YM2151, &kChip};
  game.game.rom = roms;
  vorn_test::HeadlessHost host;
  std::string out;
  const int result = soundprog::run(game, host, 12, out);
  ASSERT_EQ(result, 0) << out;
  // Also guards the index below: an empty copy of RAM stops the test here.
  ASSERT_EQ(ram_at_end.size(), 0x1000u);
  // 12 frames of 1/60 s with a period of 256 x 64 / 3579580 s (4.577 ms).
  EXPECT_GE(ram_at_end[0], 42);
  // 0.2 s / 4.577 ms is 43.7, so 43 whole periods fit; the bounds allow one either way.
  EXPECT_LE(ram_at_end[0], 44);
  // Checks only that samples reached the host, not what they contain.
  EXPECT_GT(host.samples().size(), 0u);
}

}  // namespace
