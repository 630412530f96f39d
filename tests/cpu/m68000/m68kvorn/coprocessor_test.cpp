// BKPT and the coprocessor words of the second 68000-family core by kind,
// from coprocessor.s assembled for the 68020: BKPT is an illegal
// instruction everywhere; coprocessor words do nothing on the 68020 and are
// line 1111 exceptions elsewhere; the save and restore forms are line 1111
// on every kind.
#include <gtest/gtest.h>

#include "cpu/m68000/m68k_tools.h"
#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

class Coprocessor : public Assembled {
 protected:
  const char* source() const override { return "coprocessor"; }
};

TEST_F(Coprocessor, WordsByKind) {
  if (!program().error.empty()) GTEST_SKIP() << program().error;
  // Per kind: cycles of vector 4 and vector 11 (the row's base given back).
  const int illegal[] = {34, 38, 20, 20}, line_f[] = {4, 4, 20, 20};
  const char* const cp_words[] = {"cpgen_at", "cpbcc_at", "cpscc_at", "cpdbcc_at", "cptrapcc_at"};
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    const int i = k.kind - 1;
    const bool has_cp = k.kind == M68020_KIND_68020;
    boot(k.kind);
    ram().load(kStart, program().image);

    // BKPT #0: vector 4 with the opcode's address stacked.
    c().pc = at("bkpt_at");
    uint32_t sp = c().regs[15];
    EXPECT_EQ(step(), illegal[i]);
    EXPECT_EQ(c().pc, vector_target(4));
    EXPECT_EQ(ram().peek32(c().regs[15] + 2), at("bkpt_at"));
    EXPECT_EQ(sp - c().regs[15], k.kind == M68020_KIND_68000 ? 6u : 8u);

    for (const char* w : cp_words) {
      SCOPED_TRACE(w);
      c().pc = at(w);
      sp = c().regs[15];
      if (has_cp) {
        EXPECT_EQ(step(), 4);
        EXPECT_EQ(c().pc, at(w) + 2);
        EXPECT_EQ(c().regs[15], sp);
      } else {
        EXPECT_EQ(step(), line_f[i]);
        EXPECT_EQ(c().pc, vector_target(11));
        EXPECT_EQ(ram().peek32(c().regs[15] + 2), at(w));
      }
    }
    for (const char* w : {"save_at", "restore_at"}) {
      SCOPED_TRACE(w);
      c().pc = at(w);
      EXPECT_EQ(step(), line_f[i]);
      EXPECT_EQ(c().pc, vector_target(11));
      EXPECT_EQ(ram().peek32(c().regs[15] + 2), at(w));
      if (k.kind != M68020_KIND_68000) {
        EXPECT_EQ(ram().peek16(c().regs[15] + 6), 11u * 4);
      }
    }
    // On the 68020 the word after a coprocessor word runs as an opcode.
    if (has_cp) {
      c().pc = at("cpgen_at");
      EXPECT_EQ(m68020_core_execute(6), 6);  // the word, then the NOP
      EXPECT_EQ(c().pc, at("cpbcc_at"));
    }
  }
}

}  // namespace
}  // namespace m68020test
