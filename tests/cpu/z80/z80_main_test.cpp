// Unprefixed instructions: the busy-loop shortcuts, HALT, EI, and the
// flag and bus details the single-instruction vectors leave open.
#include <gtest/gtest.h>

#include <cstring>

#include "cpu/z80/z80.h"
#include "z80_harness.h"

using namespace z80test;

namespace {

class z80Main : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(machine_ready());
    bus_reset();
    cpu_reset();
    z80.SP.d = 0xf000;
  }
  void TearDown() override { z80_after_ei = 0; }

  // Runs the main-table handler of op at pc (the opcode already fetched and
  // charged, as the loop leaves it) with `left` cycles in the counter.
  void run_handler(unsigned op, uint32_t pc, int left) {
    z80.PC.d = (pc + 1) & 0xffff;
    z80_cycles_left = left;
    z80_handler_tables[Z80_TABLE_MAIN][op]();
  }
};

TEST_F(z80Main, JrToItselfBurnsWholePasses) {
  poke(0x1000, {0x18, 0xfe});  // JR -2
  run_handler(0x18, 0x1000, 100);
  EXPECT_EQ(z80.R, 8);
  EXPECT_EQ(z80_cycles_left, 4);
  // Through the loop: the JR once more, and the slice ends at -8.
  cpu_reset();
  cpu_set_pc(0x1000);
  EXPECT_EQ(z80_execute(112), 120);
  EXPECT_EQ(z80_cycles_left, -8);
  EXPECT_EQ(z80.R, 10);
  EXPECT_EQ(z80.PC.d, 0x1000u);
}

TEST_F(z80Main, JpToItselfBurnsWholePasses) {
  poke(0x2000, {0xc3, 0x00, 0x20});
  run_handler(0xc3, 0x2000, 25);
  EXPECT_EQ(z80.R, 2);
  EXPECT_EQ(z80_cycles_left, 5);
}

TEST_F(z80Main, JumpBackToANopOrLdSp) {
  struct Case {
    std::initializer_list<uint8_t> code;
    uint32_t jump_at;
    unsigned op;
    int first;  // cost of the instruction jumped back to
  };
  const Case cases[] = {
      {{0x00, 0x18, 0xfd}, 0x3001, 0x18, 4},              // NOP; JR -3
      {{0xfb, 0xc3, 0x00, 0x30}, 0x3001, 0xc3, 4},        // EI counted as a NOP
      {{0x31, 0x00, 0x80, 0x18, 0xfb}, 0x3003, 0x18, 10}  // LD SP,nn; JR -5
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    poke(0x3000, c.code);
    const int own = z80_default_cycles[Z80_CYCLES_MAIN][c.op];
    run_handler(c.op, c.jump_at, 200);
    const int q = (200 - c.first) / (own + c.first);
    EXPECT_EQ(z80.R, (2 * q) & 0xff) << c.op;
    EXPECT_EQ(z80_cycles_left, 200 - q * (own + c.first)) << c.op;
    EXPECT_EQ(z80.PC.d, 0x3000u);
  }
}

TEST_F(z80Main, NoShortcutWhileEiRunsItsInstruction) {
  poke(0x1000, {0x18, 0xfe});
  poke(0x2000, {0xc3, 0x00, 0x20});
  z80_after_ei = 1;
  run_handler(0x18, 0x1000, 100);
  EXPECT_EQ(z80_cycles_left, 100);
  run_handler(0xc3, 0x2000, 100);
  EXPECT_EQ(z80_cycles_left, 100);
  EXPECT_EQ(z80.R, 0);
}

TEST_F(z80Main, ShortcutWithAZeroDivisorIsSkipped) {
  uint8_t main[256];
  std::memcpy(main, z80_default_cycles[Z80_CYCLES_MAIN].data(), 256);
  main[0x18] = 0;
  z80_set_cycle_tbl(Z80_CYCLES_MAIN, main);
  poke(0x1000, {0x18, 0xfe});
  run_handler(0x18, 0x1000, 100);
  EXPECT_EQ(z80_cycles_left, 100);
  main[0x00] = 0;
  poke(0x2000, {0x00, 0x18, 0xfd});  // NOP (0) + JR (0): no pass length
  run_handler(0x18, 0x2001, 100);
  EXPECT_EQ(z80_cycles_left, 100);
  cpu_reset();
}

TEST_F(z80Main, CountedDelayLoops) {
  // DEC BC; LD A,B; OR C; JR NZ back: K = 4 + 4 + 7 + 5 = 20.
  poke(0x4000, {0x0b, 0x78, 0xb1, 0x20, 0xfb});
  z80.BC.d = 0x1000;
  run_handler(0x0b, 0x4000, 1000);
  EXPECT_EQ(z80.BC.d, 0x0fceu);
  EXPECT_EQ(z80.R, 196);
  EXPECT_EQ(z80_cycles_left, 20);

  // The mirror pattern LD A,C; OR B is charged as LD A,B; OR C.
  poke(0x4000, {0x0b, 0x79, 0xb0, 0x20, 0xfb});
  z80.BC.d = 0x1000;
  z80.R = 0;
  run_handler(0x0b, 0x4000, 1000);
  EXPECT_EQ(z80.BC.d, 0x0fceu);

  // JP NZ back to the DEC: K = 4 + 4 + 10 + 0 = 18.
  poke(0x4000, {0x1b, 0x7a, 0xb3, 0xc2, 0x00, 0x40});
  z80.DE.d = 0x0100;
  run_handler(0x1b, 0x4000, 100);
  EXPECT_EQ(z80.DE.d, 0x00ffu - 5);  // (100 - 1) / 18 = 5 passes
  EXPECT_EQ(z80_cycles_left, 10);

  // DEC HL with LD A,L; OR H and JR NZ.
  poke(0x4000, {0x2b, 0x7d, 0xb4, 0x20, 0xfb});
  z80.HL.d = 3;
  run_handler(0x2b, 0x4000, 1000);
  EXPECT_EQ(z80.HL.d, 0u);  // two passes left, both charged
  EXPECT_EQ(z80_cycles_left, 960);
}

TEST_F(z80Main, CountedDelayLoopLimits) {
  poke(0x4000, {0x0b, 0x78, 0xb1, 0x20, 0xfb});
  z80.BC.d = 2;  // leaves 1: no shortcut
  run_handler(0x0b, 0x4000, 1000);
  EXPECT_EQ(z80.BC.d, 1u);
  EXPECT_EQ(z80_cycles_left, 1000);
  z80.BC.d = 3;  // leaves 2: the shortcut runs
  run_handler(0x0b, 0x4000, 1000);
  EXPECT_EQ(z80.BC.d, 0u);
  // Not with the budget at or below one pass.
  z80.BC.d = 0x100;
  run_handler(0x0b, 0x4000, 20);
  EXPECT_EQ(z80.BC.d, 0xffu);
  // Not near the top of memory, where the pattern would wrap.
  poke(0xfffb, {0x0b, 0x78, 0xb1, 0x20, 0xfb});
  z80.BC.d = 0x100;
  run_handler(0x0b, 0xfffb, 1000);
  EXPECT_EQ(z80.BC.d, 0xffu);
  // A different loop body.
  poke(0x4000, {0x0b, 0x78, 0xb2, 0x20, 0xfb});
  z80.BC.d = 0x100;
  run_handler(0x0b, 0x4000, 1000);
  EXPECT_EQ(z80.BC.d, 0xffu);
}

TEST_F(z80Main, DecSpHasNoShortcut) {
  poke(0x4000, {0x3b, 0x78, 0xb1, 0x20, 0xfb});
  z80.SP.d = 0x100;
  run_handler(0x3b, 0x4000, 1000);
  EXPECT_EQ(z80.SP.d, 0xffu);
  EXPECT_EQ(z80_cycles_left, 1000);
}

TEST_F(z80Main, HaltStaysAndBurnsTheSlice) {
  poke(0x1000, {0x76});
  cpu_set_pc(0x1000);
  EXPECT_EQ(z80_execute(103), 104);  // 4 + 99 rounded up to 100
  EXPECT_EQ(z80.PC.d, 0x1000u);
  EXPECT_EQ(z80.HALT, 1);
  EXPECT_EQ(z80.R, 1 + 25);
  // Every later slice fetches the HALT again.
  EXPECT_EQ(z80_execute(50), 52);
  EXPECT_EQ(z80.PC.d, 0x1000u);
}

TEST_F(z80Main, EiRunsTheNextInstruction) {
  poke(0x1000, {0xfb, 0xfb, 0xfb, 0x00, 0x04});  // EI EI EI NOP INC B
  cpu_set_pc(0x1000);
  EXPECT_EQ(z80_execute(1), 16);
  EXPECT_EQ(z80.PC.d, 0x1004u);
  EXPECT_EQ(z80.R, 4);
  EXPECT_EQ(z80.IFF1, 1);
  EXPECT_EQ(z80.IFF2, 1);
  EXPECT_EQ(z80.prev_pc, 0x1002);  // the last EI the look-ahead consumed
  // With IFF1 already set only IFF2 is set; the next instruction runs on
  // its own.
  z80.IFF2 = 0;
  poke(0x2000, {0xfb, 0x04});
  cpu_set_pc(0x2000);
  EXPECT_EQ(z80_execute(1), 4);
  EXPECT_EQ(z80.PC.d, 0x2001u);
  EXPECT_EQ(z80.IFF2, 1);
}

TEST_F(z80Main, FlagEdgeCases) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;
    uint32_t af, bc, de, hl;
    uint32_t want_af, want_hl;
  };
  const Case cases[] = {
      // CP (HL): bits 5 and 3 from the operand.
      {"CP (HL)", {0xbe}, 0x0000, 0, 0, 0x8000, 0x00bb, 0x8000},
      {"DAA 9A", {0x27}, 0x9a00, 0, 0, 0, 0x0055, 0},
      {"DAA 0A", {0x27}, 0x0a00, 0, 0, 0, 0x1010, 0},
      {"ADD HL,DE", {0x19}, 0x00c5, 0, 0x0001, 0x0fff, 0x00d4, 0x1000},
      {"SCF", {0x37}, 0x28c2, 0, 0, 0, 0x28e9, 0},
      {"CCF", {0x3f}, 0x0001, 0, 0, 0, 0x0010, 0},
      {"CPL", {0x2f}, 0x5500, 0, 0, 0, 0xaa3a, 0},
      {"RLCA", {0x07}, 0x80c4, 0, 0, 0, 0x01c5, 0},
      {"INC A", {0x3c}, 0x7f01, 0, 0, 0, 0x8095, 0},
      {"DEC A", {0x3d}, 0x8000, 0, 0, 0, 0x7f3e, 0},
      {"SBC A,B", {0x98}, 0x0001, 0x0100, 0, 0, 0xfebb, 0},
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    poke(0x8000, {0x28});
    poke(0x1000, c.code);
    z80.AF.d = c.af;
    z80.BC.d = c.bc;
    z80.DE.d = c.de;
    z80.HL.d = c.hl;
    cpu_set_pc(0x1000);
    z80_execute(1);
    EXPECT_EQ(z80.AF.d, c.want_af) << c.what;
    EXPECT_EQ(z80.HL.d, c.want_hl) << c.what;
  }
}

TEST_F(z80Main, PortsCarryTheAccumulatorInTheHighByte) {
  poke(0x1000, {0xdb, 0x34, 0xd3, 0x56});  // IN A,(0x34); OUT (0x56),A
  bus.port_read = [](uint32_t) { return 0x99u; };
  z80.AF.d = 0x1200;
  cpu_set_pc(0x1000);
  z80_execute(1);
  z80_execute(1);
  ASSERT_EQ(bus.log.size(), 2u);
  EXPECT_EQ(bus.log[0], (Access{'i', 0x1234, 0x99}));
  EXPECT_EQ(bus.log[1], (Access{'o', 0x9956, 0x99}));
}

TEST_F(z80Main, BusAccessOrder) {
  struct Case {
    const char* what;
    std::initializer_list<uint8_t> code;
    std::vector<Access> want;
  };
  // Data at 0x8000-0x80ff goes through logging handlers; SP = HL = 0x8010.
  const Case cases[] = {
      {"EX (SP),HL",
       {0xe3},
       {{'r', 0x8010, 0x11}, {'r', 0x8011, 0x22}, {'w', 0x8010, 0x10}, {'w', 0x8011, 0x80}}},
      {"INC (HL)", {0x34}, {{'r', 0x8010, 0x11}, {'w', 0x8010, 0x12}}},
      {"PUSH HL", {0xe5}, {{'w', 0x800e, 0x10}, {'w', 0x800f, 0x80}}},
      {"POP BC", {0xc1}, {{'r', 0x8010, 0x11}, {'r', 0x8011, 0x22}}},
      {"LD (nn),HL", {0x22, 0x20, 0x80}, {{'w', 0x8020, 0x10}, {'w', 0x8021, 0x80}}},
      {"LD (HL),n", {0x36, 0x77}, {{'w', 0x8010, 0x77}}},
      {"CALL", {0xcd, 0x00, 0x20}, {{'w', 0x800e, 0x03}, {'w', 0x800f, 0x10}}},
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    poke(0x8010, {0x11, 0x22});
    poke(0x1000, c.code);
    z80.SP.d = z80.HL.d = 0x8010;
    bus_log_range(0x8000, 0x80ff);
    cpu_set_pc(0x1000);
    z80_execute(1);
    bus_unlog_range(0x8000, 0x80ff);
    EXPECT_EQ(bus.log, c.want) << c.what;
  }
}

TEST_F(z80Main, ConditionalCostsWithTheBuiltInTables) {
  struct Case {
    std::initializer_list<uint8_t> code;
    uint32_t f;
    int cycles;
  };
  const Case cases[] = {
      {{0x20, 0x00}, 0x00, 12}, {{0x20, 0x00}, 0x40, 7},        // JR NZ
      {{0x10, 0x00}, 0x00, 13},                                  // DJNZ, B = 2
      {{0xc4, 0x00, 0x20}, 0x00, 17}, {{0xc4, 0x00, 0x20}, 0x40, 10},  // CALL NZ
      {{0xc0}, 0x00, 11}, {{0xc0}, 0x40, 5},                     // RET NZ
      {{0xc2, 0x00, 0x20}, 0x00, 10}, {{0xc2, 0x00, 0x20}, 0x40, 10},  // JP NZ
      {{0xff}, 0x00, 11},                                        // RST 38h
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    poke(0x1000, c.code);
    z80.AF.d = c.f;
    z80.BC.d = 0x0200;
    z80.SP.d = 0x8000;
    cpu_set_pc(0x1000);
    EXPECT_EQ(z80_execute(1), c.cycles) << int(*c.code.begin()) << " f=" << c.f;
  }
}

}  // namespace
