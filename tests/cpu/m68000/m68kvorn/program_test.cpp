// framework.s, assembled for the 68020 and run on every kind: the cycles of
// MOVEQ and NOP, and the frames, stacked PCs and cycles of ILLEGAL, line
// 1010 and line 1111.
#include <gtest/gtest.h>

#include "cpu/m68000/m68k_tools.h"
#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

class Program : public Flat {
 protected:
  static const m68ktools::Program& program() {
    static const m68ktools::Program p = m68ktools::assemble_source("cpu/m68000/m68kvorn/framework", "-m68020", kStart);
    return p;
  }
  uint32_t at(const char* label) {
    const auto it = program().symbols.find(label);
    EXPECT_NE(it, program().symbols.end()) << label;
    return it == program().symbols.end() ? 0 : it->second;
  }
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
