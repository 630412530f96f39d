// The core's entry points: reset, execute and its budget, registers and
// their numbers, info texts, the save-state entries, and interrupts with
// their levels, mask, acknowledge, STOP and the double address error.
#include "cpu/m68000/asmintf_core.h"
#include "cpu/m68000/m68k_fixture.h"
#include "state.h"
#include "support/log_capture.h"

using namespace m68ktest;

class m68000Core : public Core {
 protected:
  // The callback is set in the core and not in the fixture, so one left installed would still
  // answer interrupts in the next test.
  void TearDown() override { m68000_set_irq_ack_callback(nullptr); }
  // Reads the return address from the frame an exception has just pushed, above the SR word at A7.
  // It holds only while A7 has not moved since.
  uint32_t stacked_pc() { return peek32(a(7) + 2); }
  uint32_t stacked_sr() { return peek16(a(7)); }
};

// SR 0x2700 means supervisor mode with the interrupt mask at 7. In that mode A7 is the interrupt
// stack pointer, hence the same value in both.
TEST_F(m68000Core, ResetLoadsTheVectors) {
  const M68000Context c = regs();
  EXPECT_EQ(sr(), 0x2700u);
  EXPECT_EQ(c.A[7], 0x8000u);
  EXPECT_EQ(c.ISP, 0x8000u);
  EXPECT_EQ(c.PC, at("reset_pc"));  // the vector's top byte 0x12 masked off
  EXPECT_EQ(c.INT_LEVEL, 0u);
  EXPECT_EQ(c.VBR, 0u);
  EXPECT_EQ(c.m68010_mode, 0u);
  EXPECT_EQ(c.irq_ack, nullptr);
}

TEST_F(m68000Core, BudgetAndOvershoot) {
  go("nop_plain");
  // An instruction starts as long as the remaining budget is not negative, so a budget of 0 still
  // runs one.
  EXPECT_EQ(m68000_execute(0), 4);  // one instruction, counted as run
  go("nop_loop");
  // After the NOP 6 cycles remain, so the branch starts and overshoots: 10 - 14 leaves -4, and the
  // return value counts all 14.
  EXPECT_EQ(m68000_execute(10), 14);  // NOP (4) then BRA.S (10)
  EXPECT_EQ(pc(), at("nop_loop"));
  EXPECT_EQ(m68000_cycles_left, -4);
}

TEST_F(m68000Core, LongAccessesAreTwoWordsHighFirst) {
  log_accesses();
  m68000_write_long(0x7000, 0x11223344);
  ASSERT_EQ(accesses().size(), 2u);
  EXPECT_EQ(accesses()[0].address, 0x7000u);
  EXPECT_EQ(accesses()[0].data, 0x1122u);
  EXPECT_EQ(accesses()[1].address, 0x7002u);
  EXPECT_EQ(accesses()[1].data, 0x3344u);
  EXPECT_EQ(m68000_read_long(0x7000), 0x11223344u);
}

// Numbers from 14 are D0 to D7 and from 22 A0 to A7. -4 and -5 are no registers but the first and
// second long words on the interrupt stack, read from memory and written back to it.
TEST_F(m68000Core, RegisterNumbers) {
  edit([](M68000Context& c) {
    c.ISP = 0x7000;
    c.USP = 0x6000;
    c.D[3] = 33;
    c.A[5] = 55;
    c.PPC = 0x1234;
  });
  poke32(0x7000, 0xaaaa5555);
  poke32(0x7004, 0x12345678);
  EXPECT_EQ(m68000_get_reg(-4), 0xaaaa5555u);
  EXPECT_EQ(m68000_get_reg(-5), 0x12345678u);
  EXPECT_EQ(m68000_get_reg(3), 0x7000u);
  EXPECT_EQ(m68000_get_reg(-3), 0x7000u);
  EXPECT_EQ(m68000_get_reg(4), 0x6000u);
  EXPECT_EQ(m68000_get_reg(14 + 3), 33u);
  EXPECT_EQ(m68000_get_reg(22 + 5), 55u);
  EXPECT_EQ(m68000_get_reg(-1), 0x1234u);
  EXPECT_EQ(m68000_get_reg(CPU_REG_PC), m68000_get_reg(1));
  // A number with no register behind it reads as 0.
  for (const int n : {0, 2, 5, 10, 13, 30}) EXPECT_EQ(m68000_get_reg(n), 0u) << n;
  m68000_set_reg(-5, 0x01020304);
  EXPECT_EQ(peek32(0x7004), 0x01020304u);
  edit([](M68000Context& c) { c.ISP = 0xfffffe; });
  EXPECT_EQ(m68000_get_reg(-4), 0u);  // beyond 0xfffffc
  m68000_set_reg(-1, 7);
  EXPECT_EQ(regs().PPC, 0x1234u);  // PPC is read-only
  // The record's SR word is separate from the live status register, so sr() still gives 0x2700
  // after this write.
  m68000_set_reg(6, 0x2015);       // only the packed SR word
  EXPECT_EQ(regs().SR, 0x2015u);
  EXPECT_EQ(sr(), 0x2700u);
}

TEST_F(m68000Core, InfoTexts) {
  set_sr(0x2705);
  // One character per SR bit, from bit 15 down: 0x2705 has bit 13 (S), bits 10 to 8 (I), bit 2 (Z)
  // and bit 0 (C).
  EXPECT_STREQ(m68000_get_info(nullptr, CPU_INFO_FLAGS), "..S..III.....Z.C");
  EXPECT_STREQ(m68000_get_info(nullptr, CPU_INFO_NAME), "68000");
  EXPECT_STREQ(m68000_get_info(nullptr, CPU_INFO_CORE_FAMILY), "Motorola 68K");
  EXPECT_STREQ(m68000_get_info(nullptr, CPU_INFO_CORE_VERSION), "0.16");
  EXPECT_STREQ(m68000_get_info(nullptr, CPU_INFO_CORE_FILE), "src/cpu/m68000/asmintf.cpp");
  set_d(7, 0xdeadbeef);
  EXPECT_STREQ(m68000_get_info(nullptr, 21), "D7:DEADBEEF");
  EXPECT_STREQ(m68000_get_info(nullptr, 6), "SR:00002705");
  EXPECT_STREQ(m68000_get_info(nullptr, 2), "");
  // With a context argument the text comes from that record and not from the running CPU.
  M68000Context other = regs();
  other.PC = 0xabcdef;
  EXPECT_STREQ(m68000_get_info(&other, 1), "PC:ABCDEF");
  // 32 texts stay valid at once.
  const char* first = m68000_get_info(nullptr, 21);
  // These 31 calls and the one before make 32 texts, so the first must not be overwritten yet.
  for (int i = 0; i < 31; ++i) m68000_get_info(nullptr, 22);
  EXPECT_STREQ(first, "D7:DEADBEEF");
  const uint8_t* layout = reinterpret_cast<const uint8_t*>(m68000_get_info(nullptr, CPU_INFO_REG_LAYOUT));
  EXPECT_EQ(layout[0], 1);
  EXPECT_EQ(layout[3], 6);
  char buf[16];
  go("nop_plain");
  // The text is the raw opcode word, and the return value is the instruction length in bytes.
  EXPECT_EQ(m68000_dasm(buf, at("nop_plain")), 2u);
  EXPECT_STREQ(buf, "$4E71");
}

TEST_F(m68000Core, SaveStateEntriesFollowTheLiveRegisters) {
  // The registry is shared, so it is emptied here and again at the end. The items reference below
  // must not be used after that last clear.
  state_save_registry_clear();
  const int saved_active = active_cpu;
  // Init registers its entries under the active CPU's number, so it must be 0 for them to appear
  // in instances[0]. The old number is put back at once.
  active_cpu = 0;
  m68000_init();
  active_cpu = saved_active;
  const StateSaveModule& mod = state_save_registry().modules.at("m68000");
  const auto& items = mod.instances[0];
  for (const char* name : {"D", "A", "PPC", "PC", "USP", "ISP", "MSP", "VBR", "SFC", "DFC", "CACR", "CAAR", "SR",
                           "INT_LEVEL", "INT_CYCLES", "STOPPED", "HALTED", "PREF_ADDR", "PREF_DATA"})
    EXPECT_EQ(items.count(name), 1u) << name;
  EXPECT_EQ(items.at("D").count, 8);
  EXPECT_EQ(items.at("SR").type, SS_UINT16);
  EXPECT_EQ(items.at("STOPPED").type, SS_INT);
  // These two names share one storage address, so a value loaded for either lands in the same
  // place.
  EXPECT_EQ(items.at("MSP").data, items.at("HALTED").data);

  // STOP with nothing pending, X and C set: save, disturb, load.
  set_ccr(X | C);
  go("stop_2700");
  step();
  ASSERT_EQ(regs().INT_LEVEL, 0x80u);
  // Presave packs the live state into the registered words, so they must not be read before this
  // call.
  m68000_state_presave();
  EXPECT_EQ(*static_cast<int*>(items.at("STOPPED").data), 1);
  const uint16_t saved_sr = *static_cast<uint16_t*>(items.at("SR").data);
  EXPECT_EQ(saved_sr, 0x2700u);  // STOP loaded #0x2700
  // Disturbs the live state, then writes the entries directly as a load would. Postload has to
  // unpack them: 0x2711 is 0x2700 with X (0x10) and C (0x01).
  set_sr(0x2000);
  edit([](M68000Context& c) { c.INT_LEVEL = 0; });
  *static_cast<uint16_t*>(items.at("SR").data) = 0x2711;
  *static_cast<uint32_t*>(items.at("INT_LEVEL").data) = 0x80;
  m68000_state_postload();
  EXPECT_EQ(sr(), 0x2711u);
  // A stopped CPU uses up its whole budget without running anything, which shows that the 0x80
  // mark came back.
  EXPECT_EQ(m68000_execute(500), 500);  // still stopped
  state_save_registry_clear();
}

TEST_F(m68000Core, InterruptTakenWhenTheMaskDrops) {
  set_a(7, 0x8000);
  // Mask 3 holds back level 2, which stays pending until the instruction lowers the mask to 1.
  // Autovectors are 24 plus the level, so level 2 uses 26, and entry raises the mask to 2.
  set_sr(0x2300);
  m68000_set_irq_line(2, 1);
  EXPECT_EQ(regs().INT_LEVEL, 2u);  // masked: pending
  EXPECT_EQ(a(7), 0x8000u);
  go("move_to_sr_2100");
  EXPECT_EQ(step(), 12 + 46);
  EXPECT_EQ(pc(), vector_target(26));
  EXPECT_EQ(stacked_pc(), at("move_to_sr_2100") + 4);
  EXPECT_EQ(sr() & 0x0700, 0x0200u);
  EXPECT_EQ(regs().INT_LEVEL, 0u);  // taken once
}

TEST_F(m68000Core, PendingLevelIsReplacedAndCleared) {
  set_sr(0x2700);
  m68000_set_irq_line(4, 1);
  m68000_set_irq_line(2, 1);
  EXPECT_EQ(regs().INT_LEVEL, 2u);
  m68000_set_irq_line(4, 1);
  m68000_set_irq_line(5, 0);
  EXPECT_EQ(regs().INT_LEVEL, 0u);
}

TEST_F(m68000Core, AssertingAboveTheMaskTakesItAtOnce) {
  set_a(7, 0x8000);
  set_sr(0x2000);
  go("nop_plain");
  m68000_cycles_left = 1234;
  // Outside a run the interrupt is taken inside this call, with no execute needed. It pushes 6
  // bytes, SR and PC, and leaves the cycle counter as it was.
  m68000_set_irq_line(3, 1);
  EXPECT_EQ(a(7), 0x8000u - 6);
  EXPECT_EQ(m68000_cycles_left, 1234);
  EXPECT_EQ(pc(), vector_target(27));
  EXPECT_EQ(stacked_pc(), at("nop_plain"));
  EXPECT_EQ(sr() & 0x0700, 0x0300u);
}

TEST_F(m68000Core, NonMaskableLineIsLevelSeven) {
  set_a(7, 0x8000);
  set_sr(0x2700);
  m68000_set_irq_line(CPU_NMI_LINE, 1);
  // Level 7 gets past a mask of 7. Its autovector is 24 + 7 = 31, stored at 4 * 31 = 0x7c.
  EXPECT_EQ(pc(), peek32(0x7c));
  EXPECT_EQ(pc(), vector_target(31));
}

namespace {
int ack_level = 0;
int ack_result = 0;
// Records the level and returns the result chosen by the test, from which the core picks the
// vector.
int ack(int level) {
  ack_level = level;
  m68000_set_irq_line(level, 0);  // a line held until acknowledged
  return ack_result;
}
}  // namespace

TEST_F(m68000Core, AcknowledgeChoosesTheVector) {
  m68000_set_irq_ack_callback(ack);
  const struct {
    int result;
    uint32_t vector;
  } cases[] = {{0x11e, 30}, {-1, 24 + 5}, {-2, 24 + 5}, {0x40, 0x40}};
  for (const auto& c : cases) {
    // Each pass pushes a frame and raises the mask to 5, so without this reset the next level 5
    // would stay pending.
    set_a(7, 0x8000);
    set_sr(0x2000);
    ack_result = c.result;
    m68000_set_irq_line(5, 1);
    EXPECT_EQ(ack_level, 5);
    EXPECT_EQ(pc(), vector_target(c.vector)) << c.result;
    EXPECT_EQ(regs().INT_LEVEL, 0u);
  }
}

namespace {
// A device whose word write asserts interrupt level 7 while the CPU runs.
void (*plain_write_word)(uint32_t, int);
// Stores the word first, then raises the line if the address is 0x7000. Writes to other addresses
// just pass through.
void irq_device_write(uint32_t address, int data) {
  plain_write_word(address, data);
  if (address == 0x7000) m68000_set_irq_line(7, 1);
}
}  // namespace

class m68000Irq : public m68000Core {
 protected:
  void SetUp() override {
    m68000Core::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to check for
    // itself before touching the memory record.
    if (IsSkipped()) return;
    // The old handler must be saved before it is replaced, since the new one calls it.
    plain_write_word = m68000_active_memory.write_word;
    m68000_active_memory.write_word = irq_device_write;
    set_a(0, 0x7000);
    set_a(7, 0x8000);
    set_sr(0x2700);
  }
};

// Asserted inside a run, the level waits for the next check: ORI to SR.
TEST_F(m68000Irq, OrToSrTakesALevelRaisedDuringTheRun) {
  go("device_write_ori");
  EXPECT_EQ(m68000_execute(0), 8);  // MOVE.W D0,(A0); the level waits
  EXPECT_EQ(regs().INT_LEVEL, 7u);
  EXPECT_EQ(step(), 46);  // the next run takes it on entry
  EXPECT_EQ(pc(), vector_target(31));
  go("device_write_ori");
  // The MOVE uses exactly 8, leaving 0, so the ORI still starts. The stacked address lies past the
  // 2-byte MOVE and the 4-byte ORI.
  EXPECT_EQ(m68000_execute(8), 8 + 20 + 46);  // MOVE, then ORI runs the check
  EXPECT_EQ(stacked_pc(), at("device_write_ori") + 6);
  EXPECT_EQ(pc(), vector_target(31));
}

// A vector number supplied by the callback, far above the autovectors, costs the same 46 cycles on
// entry.
TEST_F(m68000Irq, HighVectorsAreChargedAsAnInterrupt) {
  m68000_set_irq_ack_callback(ack);
  ack_result = 0x80;
  go("device_write_ori");
  EXPECT_EQ(m68000_execute(8), 8 + 20 + 46);
  EXPECT_EQ(pc(), vector_target(0x80));
}

TEST_F(m68000Core, StopWaitsForAnInterrupt) {
  set_a(7, 0x8000);
  go("stop_2000");
  EXPECT_EQ(m68000_execute(1000), 1000 + 4);  // the rest of the budget dropped
  // Bit 0x80 marks the stopped state and the low bits hold a pending level, here none.
  EXPECT_EQ(regs().INT_LEVEL, 0x80u);
  const uint32_t after = at("stop_2000") + 4;
  EXPECT_EQ(pc(), after);
  EXPECT_EQ(m68000_execute(700), 700);
  EXPECT_EQ(pc(), after);
  // STOP loaded SR with mask 0, so level 1 is taken at once and clears the stopped mark. The
  // return address is the instruction after STOP.
  m68000_set_irq_line(1, 1);
  EXPECT_EQ(pc(), vector_target(25));
  EXPECT_EQ(stacked_pc(), after);
  EXPECT_EQ(regs().INT_LEVEL, 0u);
}

// The pending 3 and the stopped mark 0x80 make 0x83. With a level pending the next run leaves the
// stopped state and goes on to the NOP, although mask 7 still blocks the interrupt itself.
TEST_F(m68000Core, StopWithAMaskedLevelGoesOnNextRun) {
  set_sr(0x2700);
  m68000_set_irq_line(3, 1);
  go("stop_2700");
  m68000_execute(100);
  EXPECT_EQ(regs().INT_LEVEL, 0x83u);
  EXPECT_EQ(m68000_execute(0), 4);  // the NOP after STOP runs
  EXPECT_EQ(pc(), at("stop_2700") + 6);
}

TEST_F(m68000Core, OddAddressErrorVectorHalts) {
  vorn_test::LogCapture log;
  set_a(7, 0x8000);
  // Vector 3 is the address error. The odd jump raises one, and the odd handler address raises a
  // second while the first is being taken, which halts the CPU.
  poke32(4 * 3, 0x3001);
  set_a(0, 0x1235);
  go("jmp_odd");
  m68000_execute(100);
  EXPECT_EQ(regs().halted, 1u);
  EXPECT_NE(log.text().find("68000 halted"), std::string::npos);
  const uint32_t halted_pc = pc();
  // A halted CPU still reports the full budget as used, while PC stays where it was.
  EXPECT_EQ(m68000_execute(500), 500);
  EXPECT_EQ(pc(), halted_pc);
  m68000_set_irq_line(7, 1);  // no interrupt reaches a halted CPU
  EXPECT_EQ(pc(), halted_pc);
  m68k_reset_on(ram());
  EXPECT_EQ(regs().halted, 0u);
}

TEST_F(m68000Core, ContextSwitchCarriesTheMemoryRecord) {
  M68000Context saved;
  // A null pointer asks for the size alone, and the next call copies the state.
  EXPECT_EQ(m68000_get_context(nullptr), sizeof(M68000Context));
  m68000_get_context(&saved);
  // The record is replaced between get and set, so the handler can only come back through the
  // saved context.
  m68000_active_memory = m68000_default_memory;
  m68000_set_context(&saved);
  EXPECT_EQ(m68000_active_memory.read_byte, saved.memory_access.read_byte);
  // Guards the check above: if both records had the same handler, it would pass without any
  // restore.
  EXPECT_NE(m68000_active_memory.read_byte, m68000_default_memory.read_byte);
}
