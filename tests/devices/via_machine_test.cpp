// via_program.asm, assembled with z80asm, on a headless machine: a Z80 at
// 1 MHz (the first CPU, so the VIA's clock), VIA 0 in its memory map, the
// VIA's interrupt on the Z80's line 0.  T1 runs free at 1000 cycles a period.
#include <gtest/gtest.h>

#include <vector>

#include "cpuexec.h"
#include "devices/via6522.h"
#include "machine.h"
#include "memory.h"
#include "support/z80asm.h"
#include "timer.h"

namespace {

std::vector<double> pb7_changes;  // emulated times of PB7's changes
int pb7 = -1;

void via_irq(int state) { cpu_set_irq_line(0, 0, state ? IRQ_STATE_ASSERT : IRQ_STATE_CLEAR); }
void port_b_out(uint32_t, uint8_t data) {
  const int level = (data >> 7) & 1;
  if (level != pb7) pb7_changes.push_back(timer_now());
  pb7 = level;
}

const ViaConfig kVia = {nullptr, nullptr, nullptr, nullptr,  nullptr, nullptr, nullptr, port_b_out,
                        nullptr, nullptr, via_irq, nullptr,  nullptr, nullptr, nullptr};

uint8_t* ram;
uint32_t ram_size;
int count_at_end = -1;
// At the end of the run (its NVRAM save) the interrupt count is taken.
void take_count(FakeFileHandle*, int write) {
  if (write && ram != nullptr && ram_size >= 2) count_at_end = ram[0] | ram[1] << 8;
}

void chips_init() { via_configure(0, &kVia); }
void machine_reset() { via_reset_all(); }

const MapEntry kRead[] = {map_start(MAP_MEM_READ8),
                          {0x0000, 0x6fff, HANDLER_ROM},
                          {0x7000, 0x700f, MapHandlerWord(ReadHandler8(via0_read))},
                          {0x8000, 0xffff, HANDLER_RAM},
                          MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE8),
                                   {0x0000, 0x6fff, HANDLER_ROM},
                                   {0x7000, 0x700f, MapHandlerWord(WriteHandler8(via0_write))},
                                   {0x8000, 0xffff, HANDLER_RAM, &ram, &ram_size},
                                   WRITE_MAP_END};

}  // namespace

TEST(devices_ViaMachine, FreeRunningT1InterruptsEveryMillisecond) {
  if (!vorn_test::have_z80asm()) GTEST_SKIP() << "z80asm is not installed";
  vorn_test::Z80ProgramGame prog("viaprog", "VIA program");
  std::string log;
  ASSERT_TRUE(prog.assemble("devices/via_program.asm", log)) << log;
  MachineDesc& machine = prog.game.machine;
  machine.cpus[0] = CpuConfig{CPU_Z80, 1000000, kRead, kWrite, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr};
  machine.on_reset = machine_reset;
  prog.game.game.driver_init = chips_init;
  machine.on_nvram = take_count;
  count_at_end = -1;
  pb7_changes.clear();
  pb7 = -1;

  std::string out;
  ASSERT_EQ(prog.run(30, out), 0) << out;
  // 30 frames of 1/60 s at 1 ms a period.
  EXPECT_GE(count_at_end, 499);
  EXPECT_LE(count_at_end, 501);
  // PB7: low at the DDRB write, high at the ACR write, low again at the T1C-H
  // write, then a change at every expiry.
  ASSERT_GE(pb7_changes.size(), 400u);
  for (size_t i = 3; i < pb7_changes.size(); i++)
    EXPECT_NEAR(pb7_changes[i] - pb7_changes[i - 1], 0.001, 1e-9) << "change " << i;
}
