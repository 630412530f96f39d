// CB, ED, DD/FD and DD/FD CB instructions: flags the vectors leave to this
// core, counts of R, PC and cycles, log lines, and the bus accesses of the
// memory forms.
#include <gtest/gtest.h>

#include "cpu/z80/z80.h"
#include "z80_harness.h"

using namespace z80test;

namespace {

// Each test starts from cleared RAM, empty logs and a freshly reset core with the stack at 0xf000.
// SetUp runs once per test, so a test that walks a table of cases repeats bus_reset and cpu_reset
// itself; registers set by one row would otherwise reach the next.
class z80Prefixed : public ::testing::Test {
 protected:
  void SetUp() override {
    // This comes first because bus_reset writes through bus.ram, which is null when the machine
    // could not be built.
    ASSERT_TRUE(machine_ready());
    bus_reset();
    cpu_reset();
    z80.SP.d = 0xf000;
  }
  // Runs the code at 0x1000 for one step (or for a budget); returns the cycles.
  int step(std::initializer_list<uint8_t> code, int budget = 1) {
    poke(0x1000, code);
    cpu_set_pc(0x1000);
    // With a budget of 1 the core still finishes the instruction it starts and returns its full
    // cost, such as 21 for a repeating LDIR step. A run of prefixes is the exception: it ends once
    // the budget is spent, so those tests pass a larger one.
    return z80_execute(budget);
  }
};

TEST_F(z80Prefixed, CbFlags) {
  struct Case {
    const char* what;
    uint8_t op;
    uint32_t af, bc, hl;
    uint8_t mem;  // byte at HL
    uint32_t want_af, want_bc;
    uint8_t want_mem;
  };
  // SLL shifts a 1 into bit 0: 0x80 gives 0x01 with carry. BIT takes bits 5 and 3 from the masked
  // operand: 0x29 has both set, yet BIT 0 leaves 0x01 and F is 0x10, H alone. BIT 3,(HL) at 0x2800
  // gives 0x18, not 0x38, so the high address byte plays no part here, unlike in the indexed
  // forms.
  const Case cases[] = {
      {"RLC B", 0x00, 0x0000, 0x8000, 0x8000, 0, 0x0001, 0x0100, 0},
      {"RL A", 0x17, 0x8000, 0, 0x8000, 0, 0x0045, 0, 0},
      {"RR A", 0x1f, 0x0101, 0, 0x8000, 0, 0x8081, 0, 0},
      {"SRA A", 0x2f, 0x8100, 0, 0x8000, 0, 0xc085, 0, 0},
      {"SRL A", 0x3f, 0x01ff, 0, 0x8000, 0, 0x0045, 0, 0},
      {"SLL A 80", 0x37, 0x8000, 0, 0x8000, 0, 0x0101, 0, 0},
      {"SLL A ff", 0x37, 0xff00, 0, 0x8000, 0, 0xffad, 0, 0},
      {"SLL A 00", 0x37, 0x0000, 0, 0x8000, 0, 0x0100, 0, 0},
      {"BIT 7,A", 0x7f, 0x8001, 0, 0x8000, 0, 0x8091, 0, 0},
      {"BIT 0,A", 0x47, 0xfe00, 0, 0x8000, 0, 0xfe54, 0, 0},
      {"BIT 0,A masked 5 and 3", 0x47, 0x2900, 0, 0x8000, 0, 0x2910, 0, 0},
      {"BIT 5,H", 0x6c, 0x00ff, 0, 0x2000, 0, 0x0031, 0, 0},
      {"BIT 3,(HL)", 0x5e, 0x0000, 0, 0x2800, 0x08, 0x0018, 0, 0x08},
      {"RES 7,(HL)", 0xbe, 0x00ff, 0, 0x8000, 0xff, 0x00ff, 0, 0x7f},
      {"SET 0,(HL)", 0xc6, 0x0000, 0, 0x8000, 0x01, 0x0000, 0, 0x01},
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    z80.AF.d = c.af;
    z80.BC.d = c.bc;
    z80.HL.d = c.hl;
    // This must follow bus_reset, which clears RAM. Register rows store 0 here, and the later
    // check shows that they leave memory alone.
    bus.ram[c.hl] = c.mem;
    const int cycles = step({0xcb, c.op});
    EXPECT_EQ(z80.AF.d, c.want_af) << c.what;
    EXPECT_EQ(z80.BC.d, c.want_bc) << c.what;
    EXPECT_EQ(bus.ram[c.hl], c.want_mem) << c.what;
    EXPECT_EQ(cycles, z80_default_cycles[Z80_CYCLES_CB][c.op]) << c.what;
    // The prefix and the opcode after it each add one to R.
    EXPECT_EQ(z80.R, 2) << c.what;
    EXPECT_EQ(z80.PC.d, 0x1002u) << c.what;
  }
}

TEST_F(z80Prefixed, CbMemoryFormsReadOnceAndWriteOnce) {
  struct Case {
    uint8_t op;
    std::vector<Access> want;
  };
  const Case cases[] = {
      {0xc6, {{'r', 0x8000, 0x01}, {'w', 0x8000, 0x01}}},  // SET 0 of a set bit
      {0x06, {{'r', 0x8000, 0x01}, {'w', 0x8000, 0x02}}},  // RLC
      {0x46, {{'r', 0x8000, 0x01}}},                       // BIT: read only
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    bus.ram[0x8000] = 0x01;
    z80.HL.d = 0x8000;
    bus_log_range(0x8000, 0x80ff);
    step({0xcb, c.op});
    // bus_reset installs no memory handlers, so the range has to be put back here; left in place,
    // it would log the data accesses of later tests too.
    bus_unlog_range(0x8000, 0x80ff);
    EXPECT_EQ(bus.log, c.want) << int(c.op);
  }
}

TEST_F(z80Prefixed, EdArithmeticAndLoads) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;
    uint32_t af, hl;
    uint32_t want_af, want_hl;
  };
  // NEG subtracts from zero: 0x80 stays 0x80 and overflows, giving S, P/V, N and C, which is 0x87.
  // SBC HL,HL depends only on the incoming carry: 0 without it, 0xffff with it. ADC of 0x8000 to
  // itself wraps to 0 with Z, P/V and C, which is 0x45.
  const Case cases[] = {
      {"NEG 80", {0xed, 0x44}, 0x8000, 0, 0x8087, 0},
      {"NEG 00", {0xed, 0x44}, 0x0000, 0, 0x0042, 0},
      {"NEG mirror", {0xed, 0x7c}, 0x0100, 0, 0xffbb, 0},
      {"SBC HL,HL", {0xed, 0x62}, 0x0000, 0x1234, 0x0042, 0},
      {"SBC HL,HL carry", {0xed, 0x62}, 0x0001, 0x1234, 0x00bb, 0xffff},
      {"ADC HL,HL", {0xed, 0x6a}, 0x0000, 0x8000, 0x0045, 0},
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    z80.AF.d = c.af;
    z80.HL.d = c.hl;
    step(c.code);
    EXPECT_EQ(z80.AF.d, c.want_af) << c.what;
    EXPECT_EQ(z80.HL.d, c.want_hl) << c.what;
  }
}

TEST_F(z80Prefixed, LdRKeepsBitSevenOfTheProgram) {
  z80.AF.d = 0x8000;
  step({0xed, 0x4f});  // LD R,A
  // The load comes after the two fetches of LD R,A were counted, so R holds exactly the value of
  // A.
  EXPECT_EQ(z80.R, 0x80);
  EXPECT_EQ(z80.R2, 0x80);
  // The code continues at 0x1002, where the step left PC, so PC is not set again and R keeps
  // counting from 0x80.
  poke(0x1002, {0x00, 0x00, 0x00, 0xed, 0x5f});  // NOP x3; LD A,R
  z80_execute(1);
  z80_execute(1);
  z80_execute(1);
  z80_execute(1);
  EXPECT_EQ(z80.AF.d >> 8, 0x85u);  // 0x80 + 3 NOPs + 2 for LD A,R
}

TEST_F(z80Prefixed, LdAICopiesIff2) {
  z80.I = 0x00;
  z80.AF.d = 0x0001;
  z80.IFF2 = 1;
  step({0xed, 0x57});
  // Z for the zero in I, P/V from IFF2 and the old carry make 0x45. With IFF2 clear and F starting
  // at 0xff the result is 0x41: of the old flags only carry survives.
  EXPECT_EQ(z80.AF.d, 0x0045u);
  z80.IFF2 = 0;
  z80.AF.d = 0x00ff;
  step({0xed, 0x57});
  EXPECT_EQ(z80.AF.d, 0x0041u);
}

TEST_F(z80Prefixed, BlockRepeatsRunAsSeparateSteps) {
  // LDIR of 3 bytes: two repeats of 21 cycles, the last step 16.
  poke(0x8000, {1, 2, 3});
  z80.HL.d = 0x8000;
  z80.DE.d = 0x9000;
  z80.BC.d = 3;
  // A repeating step costs 16 + 5 cycles and puts PC back on the ED byte, so an interrupt can be
  // taken between two bytes. P/V stays set while BC is not zero.
  EXPECT_EQ(step({0xed, 0xb0}), 21);
  EXPECT_EQ(z80.PC.d, 0x1000u);
  EXPECT_NE(z80.AF.d & 0x04, 0u);
  EXPECT_EQ(z80_execute(1), 21);
  EXPECT_EQ(z80_execute(1), 16);
  EXPECT_EQ(z80.PC.d, 0x1002u);
  EXPECT_EQ(z80.AF.d & 0x04, 0u);
  EXPECT_EQ(bus.ram[0x9002], 3);
  EXPECT_EQ(z80.R, 6);
}

TEST_F(z80Prefixed, LdirWithBcZeroMovesTheWholeSpace) {
  for (uint32_t a = 0; a < 0x10000; a++) bus.ram[a] = static_cast<uint8_t>(a * 7);
  // The code is written after the fill, which would overwrite it. As source and destination are
  // the same, the copy passes over these two bytes without changing them.
  poke(0x1000, {0xed, 0xb0});
  z80.HL.d = 0x1000;  // copies onto itself: memory stays as it is
  z80.DE.d = 0x1000;
  z80.BC.d = 0;
  cpu_set_pc(0x1000);
  int steps = 0;
  do {
    z80_execute(1);
    steps++;
  } while (z80.PC.d == 0x1000 && steps < 70000);
  // BC is decremented before it is tested, so 0 becomes 0xffff and the loop runs 65536 times,
  // which also brings HL round to its start. The limit of 70000 only ends the test if the repeat
  // never stops.
  EXPECT_EQ(steps, 65536);
  EXPECT_EQ(z80.BC.d, 0u);
  EXPECT_EQ(z80.HL.d, 0x1000u);
}

TEST_F(z80Prefixed, BlockIoWithBZeroRuns256Times) {
  for (uint8_t op : {0xb2, 0xb3}) {
    bus_reset();
    cpu_reset();
    // The script is set after bus_reset, which removes it. The bytes INIR stores go to
    // 0x8000-0x80ff, clear of the code at 0x1000.
    bus.port_read = [](uint32_t) { return 0x5au; };
    z80.BC.d = 0x0010;
    z80.HL.d = 0x8000;
    poke(0x1000, {0xed, op});
    cpu_set_pc(0x1000);
    int steps = 0;
    do {
      z80_execute(1);
      steps++;
    } while (z80.PC.d == 0x1000 && steps < 300);
    // B goes from 0 to 0xff before the test for zero, hence 256 steps with one port access each.
    EXPECT_EQ(steps, 256) << int(op);
    EXPECT_EQ(bus.log.size(), 256u) << int(op);
  }
}

TEST_F(z80Prefixed, CpirStopsOnAMatchOrWhenBcRunsOut) {
  poke(0x8000, {0x11, 0x22, 0x33, 0x44});
  z80.AF.d = 0x2200;
  z80.HL.d = 0x8000;
  z80.BC.d = 4;
  step({0xed, 0xb1});
  z80_execute(1);  // found at the second byte
  EXPECT_EQ(z80.PC.d, 0x1002u);
  EXPECT_EQ(z80.BC.d, 2u);
  // Z reports the match and P/V that BC, now 2, has not run out. In the second search 0x99 is not
  // found and BC reaches 0, so both flags are clear although PC also moves on.
  EXPECT_EQ(z80.AF.d & 0x44, 0x44u);  // Z and P/V
  z80.AF.d = 0x9900;
  z80.HL.d = 0x8000;
  z80.BC.d = 2;
  step({0xed, 0xb1});
  z80_execute(1);
  EXPECT_EQ(z80.PC.d, 0x1002u);
  EXPECT_EQ(z80.AF.d & 0x44, 0x00u);
}

TEST_F(z80Prefixed, BlockIoPortsAndFlags) {
  bus.port_read = [](uint32_t) { return 0x01u; };
  z80.BC.d = 0x12ff;
  z80.HL.d = 0x8000;
  // H and C come from the carry out of k plus the byte moved, where k is C + 1 for INI and C - 1
  // for IND, in 8 bits. Here 0 + 0x01 stays below 0x100; for IND below, 0xff + 0x01 reaches it.
  step({0xed, 0xa2});  // INI with C = 0xff: k = 0, no H or C
  ASSERT_EQ(bus.log.size(), 1u);
  EXPECT_EQ(bus.log[0].address, 0x12ffu);  // B before its decrement
  EXPECT_EQ(z80.AF.d & 0x11, 0u);
  EXPECT_EQ(bus.ram[0x8000], 0x01);
  EXPECT_EQ(z80.BC.d, 0x11ffu);
  bus.log.clear();
  z80.BC.d = 0x1200;
  step({0xed, 0xaa});  // IND with C = 0: k = 0xff, H and C for any byte
  EXPECT_EQ(z80.AF.d & 0x11, 0x11u);
  bus.log.clear();
  bus.ram[0x8000] = 0x77;
  z80.HL.d = 0x8000;
  z80.BC.d = 0x1234;
  step({0xed, 0xa3});  // OUTI: B after its decrement
  ASSERT_EQ(bus.log.size(), 1u);
  EXPECT_EQ(bus.log[0], (Access{'o', 0x1134, 0x77}));
}

TEST_F(z80Prefixed, UndefinedEdOpcodesLogAndCostEight) {
  z80.AF.d = 0x1234;
  EXPECT_EQ(step({0xed, 0x00}), 8);
  EXPECT_EQ(z80.PC.d, 0x1002u);
  EXPECT_EQ(z80.R, 2);
  EXPECT_EQ(z80.AF.d, 0x1234u);
  ASSERT_EQ(bus.errorlog.size(), 1u);
  // The message gives the two opcode bytes, and the opcode otherwise acts as a no-op of two bytes.
  EXPECT_EQ(bus.errorlog[0], "Z80 #0 ill. opcode $ed $00\n");
}

TEST_F(z80Prefixed, IndexedAddressesWrap) {
  struct Case {
    uint32_t ix;
    uint8_t d;
    uint32_t ea;
  };
  // The displacement is signed and the sum is cut to 16 bits: 0x0010 - 16 is 0x0000, 0xfff0 + 127
  // wraps to 0x006f, and 0x8000 - 128 is 0x7f80.
  const Case cases[] = {{0x0010, 0xf0, 0x0000}, {0xfff0, 0x7f, 0x006f}, {0x8000, 0x80, 0x7f80}};
  for (const Case& c : cases) {
    z80.IX.d = c.ix;
    step({0xdd, 0x36, c.d, 0xa5});  // LD (IX+d),n
    EXPECT_EQ(bus.ram[c.ea], 0xa5) << c.ix;
    EXPECT_EQ(z80_ea, c.ea);
    EXPECT_EQ(z80.PC.d, 0x1004u);
  }
}

TEST_F(z80Prefixed, IndexFormsUseTheRealHAndLBesideMemory) {
  z80.IX.d = 0x8000;
  z80.HL.d = 0x1111;
  bus.ram[0x8005] = 0x42;
  // With a memory operand the prefix changes only the address, so the register is the real H.
  // Without one, as in the last step, H stands for the high byte of IX.
  step({0xdd, 0x66, 0x05});  // LD H,(IX+5)
  EXPECT_EQ(z80.HL.d, 0x4211u);
  EXPECT_EQ(z80.IX.d, 0x8000u);
  step({0xdd, 0x74, 0x06});  // LD (IX+6),H
  EXPECT_EQ(bus.ram[0x8006], 0x42);
  step({0xdd, 0x26, 0x99});  // LD IXH,n
  EXPECT_EQ(z80.IX.d, 0x9900u);
  EXPECT_EQ(z80.HL.d, 0x4211u);
}

TEST_F(z80Prefixed, IndexArithmetic) {
  z80.IX.d = 0x8000;
  z80.AF.d = 0x00c4;
  step({0xdd, 0x29});  // ADD IX,IX
  EXPECT_EQ(z80.IX.d, 0u);
  // ADD leaves S, Z and P/V alone, so 0xc4 only gains the carry out of 0x8000 + 0x8000. DEC IX
  // touches no flag.
  EXPECT_EQ(z80.AF.d, 0x00c5u);
  z80.AF.d = 0x00ff;
  EXPECT_EQ(step({0xdd, 0x2b}), 10);  // DEC IX
  EXPECT_EQ(z80.IX.d, 0xffffu);
  EXPECT_EQ(z80.AF.d, 0x00ffu);
}

TEST_F(z80Prefixed, DecIxRunsEveryPass) {
  // DEC IX; LD A,B... is no counted loop: each pass runs.
  poke(0x1000, {0xdd, 0x2b, 0x78, 0xb1, 0x20, 0xfa});
  z80.IX.d = 0x1000;
  // B OR C is never zero, so JR NZ is always taken and only the budget ends the loop. A pass costs
  // 10 + 4 + 4 + 12 = 30.
  z80.BC.d = 0x0001;
  cpu_set_pc(0x1000);
  z80_execute(1000);
  EXPECT_EQ(z80.IX.d, 0x1000u - 34);  // 33 passes of 30 cycles, then the DEC IX of the next
}

TEST_F(z80Prefixed, IndexStepCounts) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;
    int cycles, r;
    uint32_t pc;
  };
  // A run of prefixes is one step only while the budget lasts: the DD DD
  // case gets exactly its cost.
  const Case cases[] = {
      {"LD IXH,IXH", {0xdd, 0x64}, 9, 3, 0x1002},
      {"LD IX,nn", {0xdd, 0x21, 0x34, 0x12}, 14, 3, 0x1004},
      {"LD B,(IX+d)", {0xdd, 0x46, 0x01}, 19, 3, 0x1003},
      {"BIT 0,(IX+d)", {0xdd, 0xcb, 0x01, 0x46}, 20, 3, 0x1004},
      {"RLC (IY+d)", {0xfd, 0xcb, 0x01, 0x06}, 23, 3, 0x1004},
      {"DD 00", {0xdd, 0x00}, 4, 2, 0x1002},
      {"DD 3E n", {0xdd, 0x3e, 0x55}, 4, 2, 0x1003},
      {"DD DD 21", {0xdd, 0xdd, 0x21, 0x34, 0x12}, 18, 4, 0x1005},
      {"DD JP nn", {0xdd, 0xc3, 0x00, 0x20}, 4, 2, 0x2000},
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    // The exact cost as budget brings the counter to zero at the end of the instruction, so
    // nothing after it runs.
    EXPECT_EQ(step(c.code, c.cycles), c.cycles) << c.what;
    EXPECT_EQ(z80.R, c.r) << c.what;
    EXPECT_EQ(z80.PC.d, c.pc) << c.what;
  }
}

TEST_F(z80Prefixed, PrefixesWithoutMeaningLogAndFallThrough) {
  z80.DE.d = 0x1111;
  z80.HL.d = 0x2222;
  z80.IX.d = 0x3333;
  step({0xdd, 0xeb});  // EX DE,HL, not IX
  EXPECT_EQ(z80.DE.d, 0x2222u);
  EXPECT_EQ(z80.HL.d, 0x1111u);
  EXPECT_EQ(z80.IX.d, 0x3333u);
  ASSERT_EQ(bus.errorlog.size(), 1u);
  // The line shows the opcode after the prefix and then the next byte in memory, here 0x00 from
  // cleared RAM.
  EXPECT_EQ(bus.errorlog[0], "Z80 #0 ill. opcode $eb $00\n");

  bus.errorlog.clear();
  step({0xdd, 0x3e, 0x55});  // LD A,n
  EXPECT_EQ(z80.AF.d >> 8, 0x55u);
  EXPECT_EQ(bus.errorlog, std::vector<std::string>{"Z80 #0 ill. opcode $3e $55\n"});

  bus.errorlog.clear();
  step({0xdd, 0x76});  // HALT, PC on the 0x76
  EXPECT_EQ(z80.PC.d, 0x1001u);
  EXPECT_EQ(z80.HALT, 1);
  EXPECT_EQ(bus.errorlog.size(), 1u);
}

TEST_F(z80Prefixed, TheLastPrefixDecides) {
  step({0xdd, 0xfd, 0x21, 0x34, 0x12}, 18);
  EXPECT_EQ(z80.IY.d, 0x1234u);
  // IX still has its value from the reset, as the DD was dropped when the FD followed. The budget
  // of 18 covers the dropped prefix (4) and the load (14) in one step.
  EXPECT_EQ(z80.IX.d, 0xffffu);
  EXPECT_EQ(bus.errorlog, std::vector<std::string>{"Z80 #0 ill. opcode $fd $21\n"});
  step({0xfd, 0xdd, 0x21, 0x78, 0x56}, 18);
  EXPECT_EQ(z80.IX.d, 0x5678u);
}

TEST_F(z80Prefixed, APrefixRunEndsTheStepWhenTheBudgetIsSpent) {
  // A long run of prefixes: each step takes as many as the budget allows
  // and stops on the next prefix byte; R and the cycles add up as one run.
  poke(0x1000, {0xdd, 0xdd, 0xdd, 0xdd, 0xfd, 0x21, 0x34, 0x12});
  cpu_set_pc(0x1000);
  int total = z80_execute(1);
  EXPECT_EQ(total, 4);
  EXPECT_EQ(z80.PC.d, 0x1001u);
  while (z80.PC.d < 0x1008) total += z80_execute(1);
  // Four dropped prefixes at 4 cycles and the final LD IY,nn at 14 make 30, however the run is
  // split into steps. Each dropped prefix also logs one line.
  EXPECT_EQ(total, 4 * 4 + 14);
  EXPECT_EQ(z80.IY.d, 0x1234u);
  EXPECT_EQ(z80.R, 4 + 3);
  EXPECT_EQ(bus.errorlog.size(), 4u);
}

TEST_F(z80Prefixed, MemoryFullOfPrefixesDoesNotHang) {
  std::memset(bus.ram, 0xdd, 0x10000);
  cpu_set_pc(0x1000);
  // No opcode ever follows, so only the budget can end the run: 250 prefixes at 4 cycles use it up
  // exactly.
  EXPECT_EQ(z80_execute(1000), 1000);
}

TEST_F(z80Prefixed, DdEdRunsTheEdInstruction) {
  poke(0x8000, {1, 2});
  z80.HL.d = 0x8000;
  z80.DE.d = 0x9000;
  z80.BC.d = 2;
  EXPECT_EQ(step({0xdd, 0xed, 0xb0}), 4 + 16 + 5);  // LDIR repeats from the ED byte
  EXPECT_EQ(z80.PC.d, 0x1001u);
  EXPECT_EQ(bus.errorlog, std::vector<std::string>{"Z80 #0 ill. opcode $ed $b0\n"});
  // The repeat starts at the ED byte, past the DD, so this step neither pays for the prefix nor
  // logs it again.
  EXPECT_EQ(z80_execute(1), 16);
  EXPECT_EQ(bus.errorlog.size(), 1u);
  EXPECT_EQ(bus.ram[0x9001], 2);
  bus.errorlog.clear();
  step({0xfd, 0xed, 0x00});  // undefined after the prefix: both lines
  EXPECT_EQ(bus.errorlog, (std::vector<std::string>{"Z80 #0 ill. opcode $ed $00\n",
                                                    "Z80 #0 ill. opcode $ed $00\n"}));
}

TEST_F(z80Prefixed, JpIxRepointsTheFetchBases) {
  z80.IX.d = 0x0004;
  step({0xdd, 0xe9});
  EXPECT_EQ(z80.PC.d, 0x0004u);
  // The target lies in the bank at 0x0000-0x000f while the code ran from plain RAM, so a jump that
  // only changed PC would leave the old fetch region in place.
  EXPECT_EQ(fetch_region_handler, HANDLER_BANK1);
}

TEST_F(z80Prefixed, IndexStackForms) {
  z80.IX.d = 0xabcd;
  z80.SP.d = 0x0001;
  step({0xdd, 0xe5});  // PUSH IX
  // The pushed word straddles the top of memory: the low byte goes to 0xffff and the high byte
  // wraps to 0x0000.
  EXPECT_EQ(z80.SP.d, 0xffffu);
  EXPECT_EQ(bus.ram[0xffff], 0xcd);
  EXPECT_EQ(bus.ram[0x0000], 0xab);

  z80.SP.d = 0x8010;
  poke(0x8010, {0x11, 0x22});
  bus_log_range(0x8000, 0x80ff);
  step({0xdd, 0xe3});  // EX (SP),IX
  bus_unlog_range(0x8000, 0x80ff);
  EXPECT_EQ(bus.log, (std::vector<Access>{{'r', 0x8010, 0x11}, {'r', 0x8011, 0x22},
                                           {'w', 0x8010, 0xcd}, {'w', 0x8011, 0xab}}));
  EXPECT_EQ(z80.IX.d, 0x2211u);
}

TEST_F(z80Prefixed, IndexedBitInstructions) {
  struct Case {
    const char* what;
    uint8_t op;
    uint32_t ea;
    uint8_t mem;
    uint32_t af;
    uint8_t want_mem;
    uint32_t want_af, want_bc, want_hl;
  };
  // Shifts, RES and SET also copy the result into the register named by the low three opcode bits,
  // and H and L there are the real ones. BIT copies nothing and takes bits 5 and 3 from the high
  // address byte: at 0x2800 a set bit 0 gives 0x38, while BIT 3 at 0x0010 gives 0x10 although the
  // tested bit is bit 3.
  const Case cases[] = {
      {"RLC copy to B", 0x00, 0x8010, 0x80, 0x0000, 0x01, 0x0001, 0x0100, 0x0000},
      {"RLC copy to H", 0x04, 0x8010, 0x81, 0x0000, 0x03, 0x0005, 0x0000, 0x0300},
      {"SLL copy to L", 0x35, 0x8010, 0x40, 0x0000, 0x81, 0x0084, 0x0000, 0x0081},
      {"BIT 0 column 0", 0x40, 0x2800, 0x00, 0x0001, 0x00, 0x007d, 0x0000, 0x0000},
      {"BIT 0", 0x46, 0x2800, 0x01, 0x0000, 0x01, 0x0038, 0x0000, 0x0000},
      {"BIT 3 bits from the address", 0x5e, 0x0010, 0x08, 0x0000, 0x08, 0x0010, 0x0000, 0x0000},
      {"BIT 7 column 4", 0x7c, 0x0000, 0x80, 0x0000, 0x80, 0x0090, 0x0000, 0x0000},
      {"RES 0 copy to H", 0x84, 0x8010, 0xff, 0x0000, 0xfe, 0x0000, 0x0000, 0xfe00},
      {"SET 7 copy to A", 0xff, 0x8010, 0x01, 0x0000, 0x81, 0x8100, 0x0000, 0x0000},
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    z80.AF.d = c.af;
    z80.BC.d = 0;
    z80.HL.d = 0;
    // IX is one below the address because the displacement is 1; for address 0 it becomes 0xffff
    // and the sum wraps.
    z80.IX.d = (c.ea - 1) & 0xffff;
    bus.ram[c.ea] = c.mem;
    step({0xdd, 0xcb, 0x01, c.op});
    EXPECT_EQ(bus.ram[c.ea], c.want_mem) << c.what;
    EXPECT_EQ(z80.AF.d, c.want_af) << c.what;
    EXPECT_EQ(z80.BC.d, c.want_bc) << c.what;
    EXPECT_EQ(z80.HL.d, c.want_hl) << c.what;
    EXPECT_EQ(z80.IX.d, (c.ea - 1) & 0xffff) << c.what;
    EXPECT_EQ(z80_ea, c.ea) << c.what;
  }
}

TEST_F(z80Prefixed, IndexedBitMemoryAccesses) {
  for (uint8_t op : {0xc6, 0x46, 0x16}) {
    bus_reset();
    cpu_reset();
    bus.ram[0x8010] = 0x01;
    z80.IY.d = 0x8000;
    bus_log_range(0x8000, 0x80ff);
    step({0xfd, 0xcb, 0x10, op});
    bus_unlog_range(0x8000, 0x80ff);
    ASSERT_FALSE(bus.log.empty());
    EXPECT_EQ(bus.log[0], (Access{'r', 0x8010, 0x01})) << int(op);
    // BIT only reads. SET 0 writes back even though the bit was already set, as a memory-mapped
    // device would notice.
    EXPECT_EQ(bus.log.size(), op == 0x46 ? 1u : 2u) << int(op);
    if (op != 0x46) {
      EXPECT_EQ(bus.log[1].kind, 'w');
    }
  }
}

}  // namespace
