// Program control of the second 68000-family core by kind: branches, DBcc,
// JMP, JSR, LEA, PEA, LINK and UNLK, the returns, EXG and EXT, Scc.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

constexpr uint32_t Z = 4, C = 1, V = 2, N = 8;

struct StepCase {
  const char* name;
  int kind;
  // The list only refers to the array behind its braces, which for a run_cases argument lives
  // until that call ends. Cases kept in a vector variable would outlive their words.
  std::initializer_list<uint16_t> words;  // at kStart
  uint32_t ccr;
  int cycles;
  uint32_t pc;  // after
};

class Flow : public Flat {
 protected:
  // One instruction per case, from a fresh boot of its kind.
  void run_cases(const std::vector<StepCase>& cases) {
    for (const StepCase& k : cases) {
      SCOPED_TRACE(k.name);
      boot(k.kind);
      code(k.words);
      m68020_set_ccr(k.ccr);
      EXPECT_EQ(step(), k.cycles);
      EXPECT_EQ(c().pc, k.pc);
    }
  }
};

// A displacement counts from the opcode's address plus 2, whatever its size: 0x6704 goes to kStart
// + 2 + 4, and 0xfffe after 0x6600 goes back to kStart. A low byte of 0xff announces a 32-bit
// displacement on the 68020 kind only; the rows for the other three kinds expect vector 4.
TEST_F(Flow, BranchCyclesAndOutcomes) {
  constexpr int K0 = M68020_KIND_68000, K1 = M68020_KIND_68010, K3 = M68020_KIND_68EC020, K4 = M68020_KIND_68020;
  run_cases({
      {"BEQ.B taken", K0, {0x6704}, Z, 8, kStart + 6},
      {"BEQ.B not taken", K0, {0x6704}, 0, 6, kStart + 2},
      {"BEQ.B not taken 68010", K1, {0x6704}, 0, 4, kStart + 2},
      {"BEQ.B not taken 68020", K4, {0x6704}, 0, 4, kStart + 2},
      {"BNE.W not taken", K0, {0x6600, 0x0010}, Z, 12, kStart + 4},
      {"BNE.W not taken 68010", K1, {0x6600, 0x0010}, Z, 10, kStart + 4},
      {"BNE.W taken", K0, {0x6600, 0x0010}, 0, 10, kStart + 0x12},
      {"BNE.W backwards", K4, {0x6600, 0xfffe}, 0, 6, kStart},
      {"BHI.B", K0, {0x6202}, 0, 8, kStart + 4},
      {"BHI.B carry", K0, {0x6202}, C, 6, kStart + 2},
      {"BGE.B N and V", K0, {0x6c02}, N | V, 8, kStart + 4},
      {"BLT.B N only", K0, {0x6d02}, N, 8, kStart + 4},
      {"BRA.B", K4, {0x6010}, 0, 10, kStart + 0x12},
      {"0x60FF on the 68000", K0, {0x60ff, 0x0000, 0x0010}, 0, 34, vector_target(4)},
      {"0x60FF on the 68010", K1, {0x60ff, 0x0000, 0x0010}, 0, 38, vector_target(4)},
      {"0x60FF on the 68EC020", K3, {0x60ff, 0x0000, 0x0010}, 0, 20, vector_target(4)},
      {"BRA.L on the 68020", K4, {0x60ff, 0x0001, 0x0000}, 0, 10, kStart + 0x10002},
      {"BEQ.L not taken", K4, {0x67ff, 0x0001, 0x0000}, 0, 6, kStart + 6},
      {"BEQ.L taken", K4, {0x67ff, 0xffff, 0xfff0}, Z, 6, kStart + 2 - 0x10},
      {"BNE.L on the 68EC020", K3, {0x66ff, 0x0000, 0x0010}, 0, 20, vector_target(4)},
  });
}

// The target still counts from kStart + 2 while the return address lies after the last
// displacement word: the long form pushes kStart + 6 and goes to kStart + 2 + 0x20.
TEST_F(Flow, BsrPushesTheAddressAfterItsDisplacement) {
  struct Case {
    int kind;
    std::initializer_list<uint16_t> words;
    uint32_t pushed, pc;
    int cycles;
  } cases[] = {{M68020_KIND_68000, {0x6110}, kStart + 2, kStart + 0x12, 18},
               {M68020_KIND_68000, {0x6100, 0x0010}, kStart + 4, kStart + 0x12, 18},
               {M68020_KIND_68020, {0x61ff, 0x0000, 0x0020}, kStart + 6, kStart + 0x22, 7}};
  for (const Case& k : cases) {
    boot(k.kind);
    code(k.words);
    EXPECT_EQ(step(), k.cycles);
    EXPECT_EQ(c().pc, k.pc);
    EXPECT_EQ(c().regs[15], kStackTop - 4);
    EXPECT_EQ(ram().peek32(kStackTop - 4), k.pushed);
  }
}

TEST_F(Flow, OnlyTheLongBranchRebases) {
  code({0x6000, 0x0010});
  // The count is read after code() so that only the step itself can change it.
  int before = ram().rebases;
  step();
  EXPECT_EQ(ram().rebases, before);
  code({0x60ff, 0x0000, 0x0010});
  before = ram().rebases;
  step();
  EXPECT_EQ(ram().rebases, before + 1);
}

// 100 cycles of slice plus the 10 of the jump make 110: the core drops the remaining cycles rather
// than loop through them. JSR has to keep running, as each pass pushes an address: at 18 cycles a
// pass, two use 36 of the 40, so a third starts and ends at 54 with A7 lower by 12.
TEST_F(Flow, BranchToItselfEndsTheSlice) {
  boot(M68020_KIND_68000);
  code({0x60fe});  // the rest of the slice counts as used
  EXPECT_EQ(m68020_core_execute(100), 110);
  EXPECT_EQ(c().pc, kStart);
  code({0x4efa, 0xfffe});  // JMP (d16,PC) to its own opcode
  EXPECT_EQ(m68020_core_execute(100), 110);
  EXPECT_EQ(c().pc, kStart);
  code({0x4eba, 0xfffe});  // JSR to itself does not end the slice
  EXPECT_EQ(m68020_core_execute(40), 54);
  EXPECT_EQ(c().regs[15], kStackTop - 12);
  EXPECT_EQ(ram().peek32(kStackTop - 4), kStart + 4);
}

// A true condition leaves D0 alone and falls through. Otherwise the low word alone counts down,
// and the loop ends when it passes from 0 to 0xffff: 0x00010000 becomes 0x0001ffff, with no borrow
// from the upper half. NE is false with Z set, so the DBNE rows count; EQ is true, so DBEQ does
// not.
TEST_F(Flow, Dbcc) {
  struct Case {
    const char* name;
    int kind;
    uint16_t op;
    uint32_t ccr, d0;
    int cycles;
    uint32_t d0_after, pc;
  } cases[] = {
      {"DBNE expired", M68020_KIND_68000, 0x56c8, Z, 0xabcd0000, 14, 0xabcdffff, kStart + 4},
      {"DBNE taken", M68020_KIND_68000, 0x56c8, Z, 5, 10, 4, kStart + 2 - 4},
      {"DBNE taken 68010", M68020_KIND_68010, 0x56c8, Z, 5, 12, 4, kStart + 2 - 4},
      {"DBNE taken 68020", M68020_KIND_68020, 0x56c8, Z, 5, 6, 4, kStart + 2 - 4},
      {"DBNE expired 68010", M68020_KIND_68010, 0x56c8, Z, 0, 18, 0xffff, kStart + 4},
      {"DBNE expired 68020", M68020_KIND_68020, 0x56c8, Z, 0, 10, 0xffff, kStart + 4},
      {"DBEQ condition true", M68020_KIND_68000, 0x57c8, Z, 5, 12, 5, kStart + 4},
      {"DBF expired", M68020_KIND_68000, 0x51c8, 0, 0x10000, 14, 0x1ffff, kStart + 4},
      {"DBF taken", M68020_KIND_68000, 0x51c8, 0, 3, 14, 2, kStart + 2 - 4},
      {"DBT", M68020_KIND_68000, 0x50c8, 0, 3, 12, 3, kStart + 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    code({k.op, 0xfffc});
    m68020_set_ccr(k.ccr);
    c().regs[0] = k.d0;
    EXPECT_EQ(step(), k.cycles);
    EXPECT_EQ(c().regs[0], k.d0_after);
    EXPECT_EQ(c().pc, k.pc);
  }
}

// The index row adds 0x3000, 4 * 2 and 2 to get 0x300a. The PC rows count from the extension word
// at kStart + 2, and the short absolute address is sign-extended.
TEST_F(Flow, ControlAddresses) {
  c().regs[8 + 2] = 0x3000;
  c().regs[1] = 0x00000004;
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> words;
    uint32_t a1;  // LEA result
  } cases[] = {
      {"LEA (A2),A1", {0x43d2}, 0x3000},
      {"LEA (d16,A2),A1", {0x43ea, 0xfff0}, 0x2ff0},
      {"LEA (d8,A2,D1.W*2),A1", {0x43f2, 0x1202}, 0x300a},
      {"LEA (xxx).W,A1", {0x43f8, 0x8000}, 0xffff8000},
      {"LEA (xxx).L,A1", {0x43f9, 0x1234, 0x5678}, 0x12345678},
      {"LEA (d16,PC),A1", {0x43fa, 0x0100}, kStart + 2 + 0x100},
      {"LEA (d8,PC,D1.W),A1", {0x43fb, 0x1010}, kStart + 2 + 0x14},
  };
  for (int kind : {M68020_KIND_68000, M68020_KIND_68020}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " kind " << kind);
      // Changing the kind without a boot keeps the A2 and D1 set above.
      m68020_set_kind(kind);
      code(k.words);
      m68020_set_ccr(0x1f);
      step();
      // The row is found by the *2 in its name, so that text must stay if the row is renamed. The
      // 68000 adds 0x3000, 4 and 2.
      if (std::string(k.name).find("*2") != std::string::npos && kind == M68020_KIND_68000) {
        EXPECT_EQ(c().regs[9], 0x3006u);  // no scale on the 68000
      } else {
        EXPECT_EQ(c().regs[9], k.a1);
      }
      EXPECT_EQ(c().pc, kStart + 2 * uint32_t(k.words.size()));
      EXPECT_EQ(m68020_get_sr() & 0x1f, 0x1fu);
    }
  }
  // JSR (d16,A7) takes its target from A7 before the push.
  c().regs[15] = 0x8000;
  // An address taken after the push would be 0x80fc.
  code({0x4eaf, 0x0100});
  step();
  EXPECT_EQ(c().pc, 0x8100u);
  EXPECT_EQ(ram().peek32(0x7ffc), kStart + 4);
  // PEA (A7) pushes A7 as it was; PEA (d16,PC) its extension word's address
  // plus the displacement.
  c().regs[15] = 0x1000;
  code(0x2000, {0x4857});
  step();
  EXPECT_EQ(c().regs[15], 0x0ffcu);
  EXPECT_EQ(ram().peek32(0x0ffc), 0x1000u);
  // The extension word lies at 0x2002, and the push lands below the one before, as A7 was not set
  // again.
  code(0x2000, {0x487a, 0x0010});
  step();
  EXPECT_EQ(ram().peek32(0x0ff8), 0x2012u);
}

// D0 is 3, so the scale of 4 gives 0x4000 + 12 + 2 = 0x400e; the 68EC020 kind is expected to take
// the index unscaled, 0x4000 + 3 + 2.
TEST_F(Flow, PeaIndexScaleByKind) {
  for (int kind : {M68020_KIND_68EC020, M68020_KIND_68020}) {
    boot(kind);
    c().regs[8] = 0x4000;
    c().regs[0] = 3;
    code({0x4870, 0x0402});  // PEA (2,A0,D0.W*4)
    step();
    EXPECT_EQ(ram().peek32(c().regs[15]), kind == M68020_KIND_68020 ? 0x400eu : 0x4005u);
  }
}

TEST_F(Flow, LinkAndUnlk) {
  const uint32_t x = 0x6000;
  c().regs[15] = x;
  c().regs[14] = 0xa6a6a6a6;
  code({0x4e56, 0x0000});  // LINK A6,#0
  EXPECT_EQ(step(), 5);
  EXPECT_EQ(ram().peek32(x - 4), 0xa6a6a6a6u);
  EXPECT_EQ(c().regs[14], x - 4);
  EXPECT_EQ(c().regs[15], x - 4);
  c().regs[15] = x;
  code({0x4e57, 0xfff8});  // LINK A7,#-8: the decremented A7 is pushed
  step();
  EXPECT_EQ(ram().peek32(x - 4), x - 4);
  EXPECT_EQ(c().regs[15], x - 12);
  c().regs[15] = x;
  code({0x480e, 0xffff, 0xff00});  // LINK.L A6,#-256
  EXPECT_EQ(step(), 6);
  EXPECT_EQ(c().regs[15], x - 4 - 256);
  boot(M68020_KIND_68EC020);
  c().regs[15] = x;
  code({0x480e, 0xffff, 0xff00});
  EXPECT_EQ(step(), 20);
  EXPECT_EQ(c().pc, vector_target(4));
  EXPECT_EQ(c().regs[14], 0u);

  boot(M68020_KIND_68000);
  ram().poke32(0x2000, 0x3000);
  c().regs[14] = 0x2000;
  code({0x4e5e});  // UNLK A6
  EXPECT_EQ(step(), 12);
  EXPECT_EQ(c().regs[15], 0x2004u);
  EXPECT_EQ(c().regs[14], 0x3000u);
  // Here the popped long goes to A7 itself and must win over the step past it, so 0x3000 stands
  // and not 0x2004.
  c().regs[15] = 0x2000;
  code({0x4e5f});  // UNLK A7
  step();
  EXPECT_EQ(c().regs[15], 0x3000u);
}

// At S lies the return address for RTS and RTD. RTR starts 6 bytes lower, at a status word
// followed by its own copy of the address, and so ends at S. RTD with -4 adds 4 for the pop and
// takes 4 away, ending at S too.
TEST_F(Flow, Returns) {
  constexpr uint32_t S = 0x3000;
  struct Case {
    const char* name;
    int kind;
    uint16_t op, ext;
    uint32_t a7_before;
    int cycles;
    uint32_t pc, a7, ccr;
  } cases[] = {
      {"RTS", M68020_KIND_68000, 0x4e75, 0, S, 16, 0x2468, S + 4, 0},
      {"RTR", M68020_KIND_68000, 0x4e77, 0, S - 6, 20, 0x2468, S, 0x1f},
      {"RTD #-4 on the 68010", M68020_KIND_68010, 0x4e74, 0xfffc, S, 16, 0x2468, S, 0},
      {"RTD on the 68000", M68020_KIND_68000, 0x4e74, 0xfffc, S, 34, vector_target(4), 0, 0},
      {"RTM D3 on the 68020", M68020_KIND_68020, 0x06c3, 0, S, 19, kStart + 2, S, 0},
      {"RTM D3 on the 68010", M68020_KIND_68010, 0x06c3, 0, S, 38, vector_target(4), 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    m68020_set_sr(0x0000);  // user state: none of these is privileged
    ram().poke32(S, 0x2468);
    ram().poke16(S - 6, 0xff1f);
    ram().poke32(S - 4, 0x2468);
    // A7 is set after the change to user state, because that change brings in the user stack
    // pointer.
    c().regs[15] = k.a7_before;
    code({k.op, k.ext});
    EXPECT_EQ(step(), k.cycles);
    EXPECT_EQ(c().pc, k.pc);
    // Zero marks a row that traps, where A7 is the supervisor stack's.
    if (k.a7 != 0) {
      EXPECT_EQ(c().regs[15], k.a7);
    }
    EXPECT_EQ(m68020_get_sr() & 0x1f, k.ccr);
  }
  EXPECT_EQ(c().supervisor, 4u);  // the last case took vector 4
  boot(M68020_KIND_68000);
  m68020_set_sr(0x0000);
  // The upper byte 0xff would set S, the trace bits and the mask if RTR loaded the whole word.
  ram().poke16(S - 6, 0xff1f);
  c().regs[15] = S - 6;
  code({0x4e77});
  step();
  EXPECT_EQ(m68020_get_sr(), 0x001fu);  // RTR in user state: S and the mask untouched
}

TEST_F(Flow, ExgAndExt) {
  c().regs[3] = 0x33;
  c().regs[8 + 5] = 0xa5;
  code({0xc78d});  // EXG D3,A5
  m68020_set_ccr(0x15);
  step();
  EXPECT_EQ(c().regs[3], 0xa5u);
  EXPECT_EQ(c().regs[13], 0x33u);
  EXPECT_EQ(m68020_get_sr() & 0x1f, 0x15u);
  c().regs[1] = 0x11;
  c().regs[2] = 0x22;
  code({0xc342});  // EXG D1,D2
  step();
  EXPECT_EQ(c().regs[1], 0x22u);
  c().regs[8 + 1] = 0x11;
  c().regs[8 + 2] = 0x22;
  code({0xc34a});  // EXG A1,A2
  step();
  EXPECT_EQ(c().regs[9], 0x22u);
  EXPECT_EQ(c().regs[10], 0x11u);

  struct Case {
    uint16_t op;
    uint32_t d, want, ccr;
  } cases[] = {{0x4880, 0x12345680, 0x1234ff80, 0x18}, {0x4880, 0x1234ff00, 0x12340000, 0x14},
               {0x48c0, 0x12348000, 0xffff8000, 0x18}, {0x48c0, 0xffff7fff, 0x00007fff, 0x10}};
  // The starting 0x13 holds X, V and C: EXT must keep X, clear V and C, and set N and Z from the
  // result. EXT.W leaves the upper word as it was, so 0x12345680 becomes 0x1234ff80.
  for (const auto& k : cases) {
    code({k.op});
    c().regs[0] = k.d;
    m68020_set_ccr(0x13);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(c().regs[0], k.want);
    EXPECT_EQ(m68020_get_sr() & 0x1f, k.ccr) << std::hex << k.op << " " << k.d;
  }
}

// Scc against the truth table, the 68000's extra cycles of a true register
// form, and one byte write without a read in memory.
TEST_F(Flow, SccOverTheConditions) {
  boot(M68020_KIND_68000);
  for (uint32_t ccr = 0; ccr < 16; ++ccr) {
    for (int cc = 0; cc < 16; ++cc) {
      m68020_set_ccr(ccr);
      const bool t = m68020_condition_true(cc);
      code({uint16_t(0x50c0 | cc << 8 | 3)});
      c().regs[3] = 0x12345678;
      const int cycles = step();
      EXPECT_EQ(c().regs[3], t ? 0x123456ffu : 0x12345600u) << ccr << " " << cc;
      // A true condition costs 6 and a false one 4; condition 0 is true and 1 is false whatever
      // the flags.
      EXPECT_EQ(cycles, cc == 0 ? 6 : (t && cc > 1) ? 6 : 4) << ccr << " " << cc;
    }
  }
  m68020_set_kind(M68020_KIND_68020);
  code({0x57c0});
  m68020_set_ccr(Z);
  EXPECT_EQ(step(), 4);

  c().regs[15] = 0x5000;
  c().regs[13] = 0x5100;
  log_accesses();
  code({0x50df, 0x51e7, 0x50dd});  // ST (A7)+, SF -(A7), ST (A5)+
  step();
  step();
  step();
  // The two A7 forms step by 2 and cancel out, so both write at 0x5000; A5 steps by 1.
  const std::vector<FlatRam32::Access> want = {{'w', 1, 0x5000, 0xff}, {'w', 1, 0x5000, 0x00}, {'w', 1, 0x5100, 0xff}};
  EXPECT_EQ(ram().log, want);
  EXPECT_EQ(c().regs[15], 0x5000u);
  EXPECT_EQ(c().regs[13], 0x5101u);
}

}  // namespace
}  // namespace m68020test
