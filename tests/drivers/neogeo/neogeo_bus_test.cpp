// The Neo-Geo maps through the real memory system: the 68000 reaches the
// driver's handlers at their bus addresses, and a Z80 running inside a sound
// window fetches from the new bank as soon as a port moves it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/memory/memory_fixture.h"
#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "drivers/neogeo/neogeo_memcard.h"
#include "memory.h"
#include "region.h"
#include "support/fake_cpu.h"
#include "timer.h"

namespace {

using memtest::TestMachine;
using vorn_test::FakeCpu;

uint16_t g_port[8];
uint16_t fake_port(int n) { return n >= 0 && n < 8 ? g_port[n] : 0; }
TimerRecord* no_irq(int, int, int) { return nullptr; }
void no_interrupt(int, int) {}
void no_spin(double) {}
int no_iloops() { return 0; }
int no_key(ControlCode) { return 0; }

class NeoBus : public ::testing::Test {
 protected:
  void SetUp() override {
    neo_hooks = {no_irq, no_interrupt, no_spin, fake_port, no_iloops, no_key};
    memtest::TestCpu m68k = memtest::with_maps(memtest::m68000_cpu(0x200000), neo_readmem, neo_writemem);
    memtest::TestCpu z80 = memtest::with_maps(memtest::z80_cpu(CPU_Z80 | CPU_FLAG_AUDIO | CPU_FLAG_PORT16, 0x40000),
                                              neo_sound_readmem, neo_sound_writemem, neo_sound_readport,
                                              neo_sound_writeport);
    machine_ = std::make_unique<TestMachine>(std::vector<memtest::TestCpu>{m68k, z80});
    ASSERT_EQ(mem_region_alloc(REGION_USER1, 0x20000, REGIONFLAG_16BIT), 0);
    std::memset(mem_region_base(REGION_USER1), 0, 0x20000);
    ASSERT_EQ(mem_region_alloc(REGION_SOUND1, 0x100, REGIONFLAG_SOUNDONLY), 0);
    neo_sram = nullptr;
    ASSERT_EQ(machine_->init(), 1);
    neo_driver_init();
    neo_memcard = NeoMemcardState{};
  }
  void TearDown() override {
    machine_.reset();
    delete[] neo_work_ram;
    neo_work_ram = nullptr;
    neo_sram = nullptr;
    neo_hooks = neo_default_hooks;
  }
  std::unique_ptr<TestMachine> machine_;
};

TEST_F(NeoBus, M68000ReachesHandlersAndBanks) {
  machine_->activate(0);
  ASSERT_NE(neo_sram, nullptr);  // the write entry's out-pointer
  g_port[2] = 0xf3;
  EXPECT_EQ(mem16_a24be_read_word(0x380000), 0xf300);
  neo_memcard.inserted = 1;
  EXPECT_EQ(mem16_a24be_read_word(0x380000), 0x8300);  // bits 12-14 with a card
  // Work RAM, backup RAM and card at their addresses.
  mem16_a24be_write_word(0x100010, 0x1234);
  EXPECT_EQ(mem16_a24be_read_word(0x100010), 0x1234);
  EXPECT_EQ(neo_work_ram[0x10 ^ 1], 0x12);  // host-order words
  mem16_a24be_write_byte(0xd00001, 0xcd);
  EXPECT_EQ(mem16_a24be_read_word(0xd00000), 0x00cd);
  mem16_a24be_write_byte(0x800003, 0x5a);
  EXPECT_EQ(neo_memcard.data[1], 0x5a);
  EXPECT_EQ(mem16_a24be_read_word(0x800002), 0xff5a);
  // The program window shows the second MB; a bank write keeps it there on 2 MB.
  const uint8_t* rom = machine_->region(0);
  EXPECT_EQ(mem16_a24be_read_byte(0x200001), rom[0x100000]);
  mem16_a24be_write_word(0x2ffffe, 0);
  EXPECT_EQ(mem16_a24be_read_byte(0x200001), rom[0x100000]);
  // The territory word the BIOS reads.
  g_port[5] = 5;
  neo_machine_reset();
  EXPECT_EQ(mem16_a24be_read_word(0xc00400), 0x8001);
}

TEST_F(NeoBus, Z80FetchesFromAMovedWindowAtOnce) {
  machine_->activate(1);
  const uint8_t* rom = machine_->region(1);
  FakeCpu::live().pc = 0x8000;
  mem8_a16_set_op_base(0x8000);
  EXPECT_EQ(op_fetch_base[0x8000], rom[0x8000]);
  EXPECT_EQ(mem8_a16_read_byte(0x8001), rom[0x8001]);
  EXPECT_EQ(port8_a16_read_byte(0x1f0b), 0);
  EXPECT_EQ(op_fetch_base[0x8000], rom[0x3c000]);
  EXPECT_EQ(op_fetch_base[0xbfff], rom[0x3ffff]);
  EXPECT_EQ(mem8_a16_read_byte(0x8001), rom[0x3c001]);
  // A window the CPU does not run in moves without touching the opcode base.
  EXPECT_EQ(port8_a16_read_byte(0x020a), 0);
  EXPECT_EQ(op_fetch_base[0x8000], rom[0x3c000]);
  EXPECT_EQ(mem8_a16_read_byte(0xc000), rom[0x4000]);
}

TEST_F(NeoBus, ManagerRequestMovesThe68000ToTheCardManager) {
  timer_system_init();
  const int timers = timer_active_count();
  neo_machine_reset();  // no request: no timer
  EXPECT_EQ(timer_active_count(), timers);
  neo_memcard.manager_request = 1;
  neo_machine_reset();
  EXPECT_EQ(neo_memcard.manager_request, 0);
  EXPECT_EQ(timer_active_count(), timers + 1);
  cpunum_set_reg(0, CPU_REG_PC, 0x000400);  // the reset vector's start
  neo_enter_card_manager(0);
  EXPECT_EQ(cpunum_get_pc_byte(0), NEO_BIOS_CARD_MANAGER);
  timer_system_init();
}

}  // namespace
