// The CPU_Z80 row, registers, context, cycle tables and the execution loop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cpu/z80/z80.h"
#include "z80_harness.h"

using namespace z80test;

// Drives the Z80 core through its public functions and checks the global z80 context, the cycle
// counter and the fetch state. The fixture resets the bus and then the CPU before each test, so a
// test may leave both changed. A typical test pokes code into RAM, sets the PC and calls
// z80_execute. A budget of 1 runs a single instruction, since even the shortest takes 4 cycles,
// and the tests use this to step.
extern const CpuInterface z80_cpu_interface;

namespace {

class z80Core : public ::testing::Test {
 protected:
  void SetUp() override {
    // If this fails, gtest does not run the test body, so no test works on a machine that is not
    // set up.
    ASSERT_TRUE(machine_ready());
    bus_reset();
    cpu_reset();
  }
};

TEST_F(z80Core, RowHoldsTheCoreAndItsConstants) {
  const CpuInterface& r = cpuintrf[CPU_Z80];
  EXPECT_EQ(r.type_id, CPU_Z80);
  EXPECT_EQ(r.init, z80_init);
  EXPECT_EQ(r.reset, z80_reset);
  EXPECT_EQ(r.execute, z80_execute);
  EXPECT_EQ(r.consume_cycles, z80_consume_cycles);
  EXPECT_EQ(r.get_context, z80_get_context);
  EXPECT_EQ(r.set_context, z80_set_context);
  EXPECT_EQ(r.get_cycle_table, z80_get_cycle_table);
  EXPECT_EQ(r.set_cycle_tbl, z80_set_cycle_tbl);
  EXPECT_EQ(r.get_reg, z80_get_reg);
  EXPECT_EQ(r.set_reg, z80_set_reg);
  EXPECT_EQ(r.set_irq_line, z80_set_irq_line);
  EXPECT_EQ(r.set_irq_ack_callback, z80_set_irq_ack_callback);
  EXPECT_EQ(r.get_info, z80_get_info);
  EXPECT_EQ(r.dasm, z80_dasm);
  EXPECT_EQ(r.irq_line_count, 1);
  EXPECT_EQ(r.default_irq_vector, 0xff);
  // Compares addresses, not values: the row must point at the core's own counter.
  EXPECT_EQ(r.icount, &z80_cycles_left);
  EXPECT_EQ(r.overclock, 1.0);
  EXPECT_EQ(r.default_irq_line, -1000);
  EXPECT_EQ(r.databus_width, 8);
  EXPECT_EQ(r.read_byte, mem8_a16_read_byte);
  EXPECT_EQ(r.write_byte, mem8_a16_write_byte);
  EXPECT_EQ(r.pc_byte_base, 0);
  EXPECT_EQ(r.set_op_base, mem8_a16_set_op_base);
  EXPECT_EQ(r.address_shift, 0);
  EXPECT_EQ(r.address_bits, 16);
  EXPECT_EQ(r.endianess, 0);
  EXPECT_EQ(r.align_unit, 1);
  EXPECT_EQ(r.max_inst_len, 4);
}

TEST_F(z80Core, InitRegistersTheStateEntriesInstanceByCpu) {
  // (name, type, count) in registration order; the machine set up CPU 0.
  struct Item {
    const char* name;
    int type;
    int count;
  };
  const Item items[] = {{"AF", SS_UINT16, 1},     {"BC", SS_UINT16, 1},       {"DE", SS_UINT16, 1},
                        {"HL", SS_UINT16, 1},     {"IX", SS_UINT16, 1},       {"IY", SS_UINT16, 1},
                        {"PC", SS_UINT16, 1},     {"SP", SS_UINT16, 1},       {"AF2", SS_UINT16, 1},
                        {"BC2", SS_UINT16, 1},    {"DE2", SS_UINT16, 1},      {"HL2", SS_UINT16, 1},
                        {"R", SS_UINT8, 1},       {"R2", SS_UINT8, 1},        {"IFF1", SS_UINT8, 1},
                        {"IFF2", SS_UINT8, 1},    {"HALT", SS_UINT8, 1},      {"IM", SS_UINT8, 1},
                        {"I", SS_UINT8, 1},       {"irq_max", SS_UINT8, 1},   {"request_irq", SS_INT8, 1},
                        {"service_irq", SS_INT8, 1}, {"int_state", SS_UINT8, 4}, {"nmi_state", SS_UINT8, 1},
                        {"irq_state", SS_UINT8, 1}};
  auto& modules = state_save_registry().modules;
  ASSERT_TRUE(modules.count("z80"));
  auto& entries = modules["z80"].instances[0];
  // The equal size together with the lookups by name below rules out both missing and extra
  // entries.
  EXPECT_EQ(entries.size(), std::size(items));
  for (const Item& it : items) {
    ASSERT_TRUE(entries.count(it.name)) << it.name;
    EXPECT_EQ(entries[it.name].type, it.type) << it.name;
    EXPECT_EQ(entries[it.name].count, it.count) << it.name;
    EXPECT_EQ(entries[it.name].tag, 1) << it.name;
  }
  // The 16-bit entries are the low halves of the register fields.
  z80.HL.d = 0x1234;
  EXPECT_EQ(*static_cast<uint16_t*>(entries["HL"].data), 0x1234);
}

TEST_F(z80Core, ResetDefaults) {
  // Dirty values go in first, so the checks show that reset overwrites them.
  z80.AF.d = 0x1234;
  z80.IFF1 = 1;
  z80.irq_ack = [](int) { return 0; };
  z80_reset(nullptr);
  // Only the Z flag, bit 6 of F, is set after a reset; A is 0.
  EXPECT_EQ(z80.AF.d, 0x0040u);
  EXPECT_EQ(z80.IX.d, 0xffffu);
  EXPECT_EQ(z80.IY.d, 0xffffu);
  EXPECT_EQ(z80.PC.d, 0u);
  EXPECT_EQ(z80.SP.d, 0u);
  EXPECT_EQ(z80.IFF1, 0);
  EXPECT_EQ(z80.IM, 0);
  EXPECT_EQ(z80.request_irq, -1);
  EXPECT_EQ(z80.service_irq, -1);
  EXPECT_EQ(z80.irq_max, 0);
  EXPECT_EQ(z80.irq_ack, nullptr);
}

// Has room for more than the six devices offered, so a reset that ignored the limit of four would
// fail the count below and not write past the array.
int resets_seen[8];
int resets_count;
void count_reset(int param) { resets_seen[resets_count++] = param; }

TEST_F(z80Core, ResetKeepsAtMostFourDaisyDevices) {
  Z80DaisyEntry six[7];
  for (int i = 0; i < 6; i++) six[i] = {count_reset, nullptr, nullptr, 10 + i};
  // A param of -1 ends the list. Of the devices 10 to 15 before it, only 10 to 13 may be kept and
  // reset.
  six[6] = {nullptr, nullptr, nullptr, -1};
  resets_count = 0;
  z80_reset(six);
  EXPECT_EQ(z80.irq_max, 4);
  ASSERT_EQ(resets_count, 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(resets_seen[i], 10 + i);
  EXPECT_EQ(z80.daisy[3].param, 13);

  // The end mark comes first here, so neither its own reset function nor the entry behind it may
  // be called.
  Z80DaisyEntry none[2] = {{count_reset, nullptr, nullptr, -1}, {count_reset, nullptr, nullptr, 5}};
  resets_count = 0;
  z80_reset(none);
  EXPECT_EQ(z80.irq_max, 0);
  EXPECT_EQ(resets_count, 0);
}

TEST_F(z80Core, ExecuteRunsAtLeastOneInstruction) {
  poke(0x1000, {0x01, 0x34, 0x12});  // LD BC,0x1234: 10 cycles
  cpu_set_pc(0x1000);
  // Even a budget of 0 runs one instruction, and the return value is the cycles really used.
  EXPECT_EQ(z80_execute(0), 10);
  EXPECT_EQ(z80.BC.d, 0x1234u);
  EXPECT_EQ(z80.PC.d, 0x1003u);

  // Cycles owed for an interrupt taken between slices are charged first.
  cpu_set_pc(0x1000);
  z80.interrupt_cycles = 13;
  // 13 owed cycles plus 10 for the LD make 23. The debt alone exceeds the budget of 5, yet one
  // instruction still runs.
  EXPECT_EQ(z80_execute(5), 23);
  EXPECT_EQ(z80.interrupt_cycles, 0);
}

TEST_F(z80Core, AnInstructionCrossingTheBudgetCompletes) {
  poke(0x1000, {0x00, 0x00, 0xcd, 0x00, 0x20});  // NOP NOP CALL 0x2000
  z80.SP.d = 0x8000;
  cpu_set_pc(0x1000);
  EXPECT_EQ(z80_execute(10), 25);  // 4 + 4 + 17
  // After two NOPs 2 of the 10 cycles are left, so the CALL starts and takes the counter to 2 - 17
  // = -15. The result is 10 + 15 = 25.
  EXPECT_EQ(z80_cycles_left, -15);
  EXPECT_EQ(z80.PC.d, 0x2000u);
  EXPECT_EQ(z80.prev_pc, 0x1002);
}

TEST_F(z80Core, RCountsAllEightBitsButShowsBitSevenOfTheProgram) {
  cpu_set_pc(0x1000);  // NOPs
  // RAM is zero after the bus reset, so this runs 127 NOPs of 4 cycles, each adding one to R.
  z80_execute(0x7f * 4);
  EXPECT_EQ(z80.R, 0x7f);
  EXPECT_EQ(z80_get_reg(13), 0x7fu);
  z80_execute(1);
  EXPECT_EQ(z80.R, 0x80);
  // Bit 7 of the visible value comes from R2, which is still 0, so the internal 0x80 shows as
  // 0x00. Writing 0x85 stores that bit in R2.
  EXPECT_EQ(z80_get_reg(13), 0x00u);
  z80_set_reg(13, 0x85);
  EXPECT_EQ(z80.R2, 0x80);
  EXPECT_EQ(z80_get_reg(13), 0x85u);
}

TEST_F(z80Core, OperandsWrapAroundTheTopOfMemory) {
  poke(0xfffe, {0x21, 0x34});  // LD HL,nn with the high byte at 0x0000
  poke(0x0000, {0x12});
  cpu_set_pc(0xfffe);
  z80_execute(1);
  EXPECT_EQ(z80.HL.d, 0x1234u);
  // The PC wraps as well: 0xfffe + 3 is 0x10001, kept as 0x0001.
  EXPECT_EQ(z80.PC.d, 0x0001u);
}

TEST_F(z80Core, RegisterNumbers) {
  struct Case {
    int n;
    unsigned value;
    Z80Pair* field;
  };
  const Case pairs[] = {{3, 0x1111, &z80.AF},  {4, 0x2222, &z80.BC},  {5, 0x3333, &z80.DE},
                        {6, 0x4444, &z80.HL},  {7, 0x5555, &z80.IX},  {8, 0x6666, &z80.IY},
                        {9, 0x7777, &z80.AF2}, {10, 0x8888, &z80.BC2}, {11, 0x9999, &z80.DE2},
                        {12, 0xaaaa, &z80.HL2}, {2, 0xbbbb, &z80.SP}, {-3, 0xcccc, &z80.SP},
                        {1, 0xdddd, &z80.PC}};
  for (const Case& c : pairs) {
    // The extra bit 16 must be dropped, since the field has to equal the plain 16-bit value. SP is
    // reached by two numbers, 2 and -3.
    z80_set_reg(c.n, c.value | 0x10000);
    EXPECT_EQ(c.field->d, c.value) << c.n;
    EXPECT_EQ(z80_get_reg(c.n), c.value) << c.n;
  }
  const struct {
    int n;
    uint8_t* field;
  } bytes[] = {{14, &z80.I}, {15, &z80.IM}, {16, &z80.IFF1}, {17, &z80.IFF2}, {18, &z80.HALT},
               {21, &z80.int_state[0]}, {24, &z80.int_state[3]}};
  for (auto& b : bytes) {
    // Only the low byte of 0x1a5 may be stored.
    z80_set_reg(b.n, 0x1a5);
    EXPECT_EQ(*b.field, 0xa5) << b.n;
    EXPECT_EQ(z80_get_reg(b.n), 0xa5u) << b.n;
  }
  // The stored -1 reads back as 0xffff. Register -1 can be read but not written, and unknown
  // numbers read as 0.
  z80.prev_pc = -1;
  EXPECT_EQ(z80_get_reg(-1), 0xffffu);
  EXPECT_EQ(z80_get_reg(0), 0u);
  EXPECT_EQ(z80_get_reg(25), 0u);
  z80_set_reg(25, 1);  // ignored
  z80_set_reg(-1, 1);
  EXPECT_EQ(z80.prev_pc, -1);
}

TEST_F(z80Core, StackWordsThroughTheAccessors) {
  poke(0xfffe, {0x34, 0x12});
  poke(0x8002, {0x78, 0x56});
  z80.SP.d = 0xfffe;
  // Numbers from -4 down address words on the stack: -4 - k is the word at SP + 2k.
  EXPECT_EQ(z80_get_reg(-4), 0x1234u);
  z80.SP.d = 0xffff;
  // The second byte of a word at 0xffff would lie beyond the top of memory, so the read gives 0
  // and does not wrap.
  EXPECT_EQ(z80_get_reg(-4), 0u);
  z80.SP.d = 0x8000;
  EXPECT_EQ(z80_get_reg(-5), 0x5678u);  // k = 1: SP + 2
  z80_set_reg(-6, 0xbeef);              // k = 2: SP + 4
  EXPECT_EQ(bus.ram[0x8004], 0xef);
  EXPECT_EQ(bus.ram[0x8005], 0xbe);
  z80.SP.d = 0xfffc;
  z80_set_reg(-5, 0x1111);  // 0xfffe: allowed
  EXPECT_EQ(bus.ram[0xffff], 0x11);
  z80_set_reg(-6, 0x2222);  // 0x10000: beyond the top, nothing written
  // Address 0 stays clear, which shows that the refused write did not wrap round to the bottom.
  EXPECT_EQ(bus.ram[0x0000], 0x00);
  EXPECT_EQ(z80_get_reg(-6), 0u);
}

TEST_F(z80Core, ContextCopies) {
  // With a null target the call copies nothing and only reports the size.
  EXPECT_EQ(z80_get_context(nullptr), sizeof(Z80Context));
  z80.BC.d = 0x4242;
  Z80Context saved;
  EXPECT_EQ(z80_get_context(&saved), sizeof(Z80Context));
  z80.BC.d = 0;
  z80_set_context(&saved);
  EXPECT_EQ(z80.BC.d, 0x4242u);
  // Null only applies the op-base rule.
  z80.PC.d = 0x0005;
  // The PC of 5 lies in the low bank, so the fetch region changes to it while the registers keep
  // their values.
  z80_set_context(nullptr);
  EXPECT_EQ(fetch_region_handler, HANDLER_BANK1);
  EXPECT_EQ(z80.BC.d, 0x4242u);
}

TEST_F(z80Core, CycleTablesAreReplaceable) {
  for (int i = 0; i < 5; i++) EXPECT_EQ(z80_get_cycle_table(i), z80_default_cycles[i].data());
  EXPECT_EQ(z80_get_cycle_table(5), nullptr);
  EXPECT_EQ(z80_get_cycle_table(-1), nullptr);
  uint8_t extra[256] = {};
  extra[0x20] = 50;
  z80_set_cycle_tbl(5, extra);
  // The getter returns null for table 5 although the setter accepts it, so the test looks at the
  // core's pointer directly.
  EXPECT_EQ(z80_cycle_tables[5], extra);
  EXPECT_EQ(z80_get_cycle_table(5), nullptr);
  z80_set_cycle_tbl(6, nullptr);  // ignored
  z80_set_cycle_tbl(-1, nullptr);
  poke(0x1000, {0x20, 0x10});  // JR NZ with Z clear: taken
  z80.AF.d = 0;
  cpu_set_pc(0x1000);
  // The taken jump costs the base 7 plus the 50 planted for opcode 0x20. It lands on 0x1012, where
  // the zeroed RAM holds the NOP that the later step charges at 9.
  EXPECT_EQ(z80_execute(1), 7 + 50);
  uint8_t main[256];
  std::memcpy(main, z80_default_cycles[0].data(), 256);
  main[0x00] = 9;
  z80_set_cycle_tbl(0, main);
  EXPECT_EQ(z80_execute(1), 9);
  // The core still points at the local arrays extra and main; the defaults must be back before
  // those go out of scope.
  cpu_reset();
}

TEST_F(z80Core, ConsumeCyclesStepsRInFours) {
  z80_cycles_left = 10;
  z80.R = 0xfe;
  // 9 cycles round up to 12, so the counter goes from 10 to -2, and R goes from 0xfe by three
  // steps to 0x01, wrapping at 8 bits. Zero and negative amounts change nothing.
  z80_consume_cycles(9);  // three steps of 4
  EXPECT_EQ(z80_cycles_left, -2);
  EXPECT_EQ(z80.R, 0x01);
  z80_consume_cycles(0);
  z80_consume_cycles(-5);
  EXPECT_EQ(z80_cycles_left, -2);
}

TEST_F(z80Core, InfoTexts) {
  z80.AF.d = 0x12ff;
  EXPECT_STREQ(z80_get_info(nullptr, CPU_INFO_FLAGS), "SZ5H3PNC");
  z80.AF.d = 0x1241;
  // 0x41 has bits 6 and 0 set, so only Z and C show; clear flags print as dots.
  EXPECT_STREQ(z80_get_info(nullptr, CPU_INFO_FLAGS), ".Z.....C");
  z80.PC.d = 0xbeef;
  EXPECT_STREQ(z80_get_info(nullptr, 1), "PC:BEEF");
  z80.AF2.d = 0x0102;
  EXPECT_STREQ(z80_get_info(nullptr, 9), "AF'0102");
  z80.R = 0x85;
  z80.R2 = 0;
  // Bit 7 is taken from R2 here too, so an R of 0x85 prints as 05.
  EXPECT_STREQ(z80_get_info(nullptr, 13), "R:05");
  z80.IM = 2;
  EXPECT_STREQ(z80_get_info(nullptr, 15), "IM:2");
  Z80Context other{};
  other.HL.d = 0x00a0;
  // The text comes from the context passed in, not from the running one.
  EXPECT_STREQ(z80_get_info(&other, 6), "HL:00A0");
  EXPECT_STREQ(z80_get_info(nullptr, CPU_INFO_NAME), "Z80");
  EXPECT_STREQ(z80_get_info(nullptr, CPU_INFO_CORE_FAMILY), "Zilog Z80");
  EXPECT_STREQ(z80_get_info(nullptr, CPU_INFO_CORE_VERSION), "3.3");
  EXPECT_STREQ(z80_get_info(nullptr, CPU_INFO_CORE_FILE), "src/cpu/z80/z80.cpp");
  EXPECT_STRNE(z80_get_info(nullptr, CPU_INFO_CORE_CREDITS), "");
  EXPECT_STREQ(z80_get_info(nullptr, 0), "");
  EXPECT_STREQ(z80_get_info(nullptr, 0x99), "");
  const unsigned char layout[] = {1, 2, 3, 4, 5, 6, 0xff, 7, 8, 9, 10, 11, 12, 0xff,
                                  13, 14, 15, 16, 17, 0xff, 19, 20, 21, 22, 23, 24, 0};
  EXPECT_EQ(std::memcmp(z80_get_info(nullptr, CPU_INFO_REG_LAYOUT), layout, sizeof layout), 0);
  const unsigned char win[] = {27, 0, 53, 4, 0, 0, 26, 22, 27, 5, 53, 8, 27, 14, 53, 8, 0, 23, 80, 1};
  // Compared as bytes because the table has zeros inside it; a string comparison would stop at the
  // second byte.
  EXPECT_EQ(std::memcmp(z80_get_info(nullptr, CPU_INFO_WIN_LAYOUT), win, sizeof win), 0);
}

TEST_F(z80Core, InfoOfDaisyDevicesOnlyForInstalledOnes) {
  Z80DaisyEntry one[2] = {{nullptr, nullptr, nullptr, 0}, {nullptr, nullptr, nullptr, -1}};
  z80_reset(one);
  z80.int_state[0] = 3;
  // Device texts start at number 21. With one device installed, 22 has nothing to show and gives
  // an empty string.
  EXPECT_STREQ(z80_get_info(nullptr, 21), "DC0:3");
  EXPECT_STREQ(z80_get_info(nullptr, 22), "");
}

TEST_F(z80Core, InfoBuffersRotate) {
  z80.PC.d = 0x1111;
  // Both pointers are kept and compared only after the second call; a single shared buffer would
  // show PC:2222 for both.
  const char* a = z80_get_info(nullptr, 1);
  z80.PC.d = 0x2222;
  const char* b = z80_get_info(nullptr, 1);
  EXPECT_STREQ(a, "PC:1111");
  EXPECT_STREQ(b, "PC:2222");
}

TEST_F(z80Core, DasmShowsTheOpcodeByte) {
  poke(0x1234, {0xc3});
  char text[16];
  // The length is 1 even for a JP, which takes three bytes: the text shows just the byte at the
  // address.
  EXPECT_EQ(z80_dasm(text, 0x1234), 1u);
  EXPECT_STREQ(text, "$C3");
}

TEST_F(z80Core, JumpsIntoAnotherAreaRepointTheFetchBases) {
  // 0x0000-0x000f is a bank of its own: a jump there calls the op-base
  // setter, a jump back re-points at RAM; straight-line code does not.
  poke(0x1000, {0xc3, 0x08, 0x00});  // JP 0x0008
  poke(0x0008, {0xc3, 0x00, 0x20});  // JP 0x2000
  cpu_set_pc(0x1000);
  EXPECT_EQ(fetch_region_handler, HANDLER_RAM);
  z80_execute(1);
  EXPECT_EQ(fetch_region_handler, HANDLER_BANK1);
  EXPECT_EQ(fetch_window_start, 0u);
  EXPECT_EQ(fetch_window_size, 0x10u);
  z80_execute(1);
  EXPECT_EQ(z80.PC.d, 0x2000u);
  EXPECT_EQ(fetch_region_handler, HANDLER_RAM);
}

TEST_F(z80Core, FetchesOutsideTheWindowGoThroughTheCheckedReader) {
  // From the bank at 0x0000-0x000f the code runs on past 0x000f: the bytes
  // there are outside the bank's window and come through the read table.
  poke(0x000e, {0x00, 0x3e, 0x5a});  // NOP; LD A,0x5a (operand at 0x0010)
  // The NOP at 0x000e and the LD opcode at 0x000f are the last two bytes inside the window; the
  // operand at 0x0010 is the first byte outside it. Setting the PC is enough to select the window.
  cpu_set_pc(0x000e);
  EXPECT_EQ(fetch_window_size, 0x10u);
  z80_execute(1);
  z80_execute(1);
  EXPECT_EQ(z80.AF.d >> 8, 0x5au);
  EXPECT_EQ(z80.PC.d, 0x0011u);
}

}  // namespace
