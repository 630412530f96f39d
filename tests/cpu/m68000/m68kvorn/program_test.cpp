// framework.s, assembled for the 68020 and run on every kind: the cycles of
// MOVEQ and NOP, and the frames, stacked PCs and cycles of ILLEGAL, line
// 1010 and line 1111.
#include <gtest/gtest.h>

#include "cpu/m68000/m68k_tools.h"
#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

class Program : public Assembled {
 protected:
  const char* source() const override { return "framework"; }
};

TEST_F(Program, FrameworkInstructionsOnEveryKind) {
  if (!program().error.empty()) GTEST_SKIP() << program().error;
  struct Want {
    int moveq, nop, illegal, line_a, line_f;
    int frame_bytes;
  } want[] = {{4, 4, 34, 4, 4, 6}, {4, 4, 38, 4, 4, 8}, {2, 2, 20, 20, 20, 8}, {2, 2, 20, 20, 20, 8}};
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    const Want& w = want[k.kind - 1];
    boot(k.kind);
    ram().load(kStart, program().image);
    ASSERT_EQ(c().pc, at("start"));
    EXPECT_EQ(step(), w.moveq);
    EXPECT_EQ(step(), w.nop);
    EXPECT_EQ(step(), w.moveq);
    EXPECT_EQ(step(), w.moveq);
    EXPECT_EQ(c().regs[0], 5u);
    EXPECT_EQ(c().regs[1], 0xfffffffeu);
    EXPECT_EQ(m68020_get_sr() & 0x1f, 0x04u);  // Z from MOVEQ #0

    struct Raise {
      const char* label;
      int cycles;
      uint32_t vector;
    } raises[] = {{"illegal_at", w.illegal, 4}, {"linea_at", w.line_a, 10}, {"linef_at", w.line_f, 11}};
    for (const Raise& r : raises) {
      SCOPED_TRACE(r.label);
      c().pc = at(r.label);
      const uint32_t sp = c().regs[15];
      EXPECT_EQ(step(), r.cycles);
      EXPECT_EQ(c().pc, vector_target(r.vector));
      EXPECT_EQ(sp - c().regs[15], uint32_t(w.frame_bytes));
      EXPECT_EQ(ram().peek32(c().regs[15] + 2), at(r.label));  // the opcode's own address
      if (w.frame_bytes == 8) {
        EXPECT_EQ(ram().peek16(c().regs[15] + 6), r.vector * 4);
      }
    }
  }
}

}  // namespace
}  // namespace m68020test

namespace m68020test {
namespace {

class ControlProgram : public Assembled {
 protected:
  const char* source() const override { return "control"; }
  // Runs slices until the PC is at a label or the core stops; false after
  // too many slices.
  bool run_until(uint32_t pc) {
    for (int i = 0; i < 100; ++i) {
      if (c().pc == pc || c().halt_bits != 0) return true;
      m68020_core_execute(8);
    }
    return false;
  }
};

TEST_F(ControlProgram, BranchesCallsTrapsPrivilegeStopAndRteOnEveryKind) {
  if (!program().error.empty()) GTEST_SKIP() << program().error;
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    ram().load(kStart, program().image);
    ram().poke32(4 * 32, at("trap0"));
    ram().poke32(4 * 33, at("trap1"));
    ram().poke32(4 * 34, at("trap2"));
    ram().poke32(4 * 27, at("irq3"));
    c().stack_bank[0] = 0x6000;  // USP
    ASSERT_TRUE(run_until(at("done")));
    ASSERT_EQ(c().halt_bits, 1u) << "the STOP";
    EXPECT_EQ(c().pc, at("after_stop"));
    EXPECT_EQ(m68020_get_sr() & 0xff00, 0x2000u);
    m68020_set_irq_level(3);
    EXPECT_EQ(c().halt_bits, 0u);
    ASSERT_TRUE(run_until(at("done")));
    EXPECT_EQ(c().regs[8], 5u);       // five passes of the DBF loop
    EXPECT_EQ(c().regs[0] & 0xffff, 0xffffu);
    EXPECT_EQ(c().regs[9], 0x20u);    // two calls
    EXPECT_EQ(c().regs[10], 0x100u);  // TRAP #0
    EXPECT_EQ(c().regs[11], 1u);      // TRAP #1 from user state, back with RTE
    EXPECT_EQ(c().regs[12], 1u);      // the interrupt that ended the STOP
    EXPECT_EQ(m68020_get_sr() & 0xff00, 0x2000u);
    EXPECT_EQ(c().stack_bank[0], 0x6000u);  // user state pushed nothing on the USP
    // The frame of TRAP #2 stays on the supervisor stack (its handler jumps).
    const uint32_t frame = k.kind == M68020_KIND_68000 ? 6 : 8;
    EXPECT_EQ(c().regs[15], kStackTop - frame);
  }
}

}  // namespace
}  // namespace m68020test
