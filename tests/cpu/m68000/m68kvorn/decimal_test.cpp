// The decimal instructions of the second 68000-family core: ABCD, SBCD and
// NBCD by value and by operand form, and PACK and UNPK with their access
// order, A7 steps and kinds.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

using Decimal = Flat;
using A = FlatRam32::Access;

// Condition code bits as they lie in the low five bits of SR, which is what the mask 0x1f picks
// out.
constexpr uint32_t kX = 0x10, kN = 8, kZ = 4, kV = 2, kC = 1;

// Z is only ever cleared here: 0x99 + 0x01 gives 0x00 and leaves Z as it was, so a multi-byte sum
// can test the whole number for zero. Rows that start with V set expect it back. Invalid digits
// count too: 0x0F + 0x00 has a low digit of 15, which the correction by 6 turns into 0x15. NBCD
// amounts to 0x9a minus the byte minus X, so 0x00 without X and 0xFF with X both meet 0x9a, where
// the byte stays and X and C end clear.
TEST_F(Decimal, RegisterValues) {
  struct Case {
    const char* name;
    uint16_t opcode;  // D1 the source, D0 the destination
    uint32_t d0, d1, ccr_before, want_byte, want_ccr;
  } cases[] = {
      {"ABCD 0x45 + 0x38", 0xc101, 0x45, 0x38, 0, 0x83, kN},
      {"ABCD 0x99 + 0x01", 0xc101, 0x99, 0x01, kZ, 0x00, kX | kC | kZ},
      {"ABCD 0x99 + 0x01, Z clear stays", 0xc101, 0x99, 0x01, 0, 0x00, kX | kC},
      {"ABCD 0x99 + 0x99 + X", 0xc101, 0x99, 0x99, kX, 0x99, kX | kC | kN},
      {"ABCD 0x50 + 0x50", 0xc101, 0x50, 0x50, 0, 0x00, kX | kC},
      {"ABCD 0x0F + 0x00", 0xc101, 0x0f, 0x00, 0, 0x15, 0},
      {"ABCD 0xFF + 0xFF + X", 0xc101, 0xff, 0xff, kX, 0x65, kX | kC},
      {"ABCD keeps V", 0xc101, 0x01, 0x01, kV | kZ, 0x02, kV},
      {"SBCD 0x42 - 0x17", 0x8101, 0x42, 0x17, kZ | kV, 0x25, kV},
      {"SBCD 0x00 - 0x01", 0x8101, 0x00, 0x01, 0, 0x99, kX | kC | kN},
      {"SBCD 0x00 - 0x00 - X", 0x8101, 0x00, 0x00, kX, 0x99, kX | kC | kN},
      {"SBCD to zero keeps Z", 0x8101, 0x17, 0x17, kZ, 0x00, kZ},
      {"NBCD 0x00", 0x4800, 0x00, 0, kZ | kV | kC, 0x00, kN | kZ | kV},
      {"NBCD 0xFF with X", 0x4800, 0xff, 0, kX, 0xff, kN},
      {"NBCD 0x01", 0x4800, 0x01, 0, kZ, 0x99, kX | kC | kN},
      {"NBCD 0x00 with X", 0x4800, 0x00, 0, kX, 0x99, kX | kC | kN},
      {"NBCD 0x10", 0x4800, 0x10, 0, 0, 0x90, kX | kC | kN},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    code({t.opcode});
    // The upper 24 bits hold a pattern because these are byte operations: the check after the step
    // needs them back unchanged.
    c().regs[0] = 0xabcdef00 | t.d0;
    c().regs[1] = 0x12345600 | t.d1;
    m68020_set_ccr(t.ccr_before);
    step();
    EXPECT_EQ(c().regs[0], 0xabcdef00 | t.want_byte);
    EXPECT_EQ(m68020_get_sr() & 0x1f, t.want_ccr);
  }
}

// Both registers start at 0x7000, and the source is decremented and read first. With -(A7),-(A7)
// that gives 0x6ffe and then 0x6ffc, as a byte step of A7 is 2; with -(A3),-(A3) it gives 0x6fff
// and then 0x6ffe.
TEST_F(Decimal, MemoryOperands) {
  struct Case {
    const char* name;
    uint16_t opcode;
    int src, dst;             // address registers (the same for one)
    uint32_t src_at, dst_at;  // operand addresses from 0x7000
    uint32_t src_after, dst_after;
  } cases[] = {
      {"ABCD -(A7),-(A7)", 0xcf0f, 7, 7, 0x6ffe, 0x6ffc, 0x6ffc, 0x6ffc},
      {"ABCD -(A0),-(A1)", 0xc308, 0, 1, 0x6fff, 0x6fff, 0x6fff, 0x6fff},
      {"SBCD -(A3),-(A3)", 0x870b, 3, 3, 0x6fff, 0x6ffe, 0x6ffe, 0x6ffe},
      {"SBCD -(A7),-(A2)", 0x850f, 7, 2, 0x6ffe, 0x6fff, 0x6ffe, 0x6fff},
      {"ABCD -(A1),-(A7)", 0xcf09, 1, 7, 0x6fff, 0x6ffe, 0x6fff, 0x6ffe},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    code({t.opcode});
    c().regs[8 + t.src] = 0x7000;
    c().regs[8 + t.dst] = 0x7000;
    const uint32_t s = t.src_at, d = t.dst_at;  // one address: the same byte twice
    ram().poke8(s, 0x12);
    // With one shared address a second poke would replace the source byte, so both operands stay
    // 0x12.
    if (d != s) ram().poke8(d, 0x45);
    m68020_set_ccr(0);
    log_accesses();
    step();
    EXPECT_EQ(c().regs[8 + t.src], t.src_after);
    EXPECT_EQ(c().regs[8 + t.dst], t.dst_after);
    const bool add = (t.opcode & 0xf000) == 0xc000;
    // 0x45 and 0x12 give 0x57 or 0x33; the same byte used twice gives 0x12 + 0x12 = 0x24 or zero.
    const uint32_t want = add ? (d == s ? 0x24 : 0x57) : (d == s ? 0x00 : 0x33);
    // A read is expected with 0 in its last field whatever the byte was; only a write carries its
    // value.
    const std::vector<A> log = {{'r', 1, s, 0}, {'r', 1, d, 0}, {'w', 1, d, want}};
    EXPECT_EQ(ram().log, log);
  }
}

TEST_F(Decimal, NbcdMemoryForms) {
  // Of zero: one read and no write.
  code({0x4810});
  c().regs[8] = 0x6000;
  ram().poke8(0x6000, 0);
  log_accesses();
  step();
  EXPECT_EQ(ram().log, (std::vector<A>{{'r', 1, 0x6000, 0}}));
  // Of 0x01: the read, then 0x99 written back.
  code({0x4810});
  ram().poke8(0x6000, 0x01);
  // With X set the result would be 0x98 and not 0x99.
  m68020_set_ccr(0);
  log_accesses();
  step();
  EXPECT_EQ(ram().log, (std::vector<A>{{'r', 1, 0x6000, 0}, {'w', 1, 0x6000, 0x99}}));
  // (A7)+ steps by 2, (A1)+ by 1.
  code({0x481f});
  c().regs[15] = 0x7000;
  step();
  EXPECT_EQ(c().regs[15], 0x7002u);
  code({0x4819});
  c().regs[9] = 0x7000;
  step();
  EXPECT_EQ(c().regs[9], 0x7001u);
}

TEST_F(Decimal, PackAndUnpackRegisters) {
  // 0x3132 + 0xcfd0 is 0x10102, cut to 0x0102; the low digit of each byte makes 0x12, and only the
  // low byte of D1 changes.
  code({0x8340, 0xcfd0});  // PACK D0,D1,#0xCFD0
  c().regs[0] = 0x3132;
  c().regs[1] = 0xaabbccdd;
  m68020_set_ccr(0x15);
  step();
  EXPECT_EQ(c().regs[1], 0xaabbcc12u);
  EXPECT_EQ(m68020_get_sr() & 0x1f, 0x15u);
  // The digits spread to 0x0102 and 0x3030 is added, giving 0x3132 in the low word of D1.
  code({0x8380, 0x3030});  // UNPK D0,D1,#0x3030
  c().regs[0] = 0x12;
  step();
  EXPECT_EQ(c().regs[1], 0xaabb3132u);
  EXPECT_EQ(m68020_get_sr() & 0x1f, 0x15u);
  EXPECT_EQ(c().pc, kStart + 4);
}

TEST_F(Decimal, PackAndUnpackMemoryOrder) {
  // PACK -(A0),-(A1),#0: the higher byte first.
  code({0x8348, 0x0000});
  c().regs[8] = 0x6002;
  c().regs[9] = 0x7000;
  ram().poke8(0x6000, 0x01);
  ram().poke8(0x6001, 0x02);
  log_accesses();
  step();
  EXPECT_EQ(ram().log, (std::vector<A>{{'r', 1, 0x6001, 0}, {'r', 1, 0x6000, 0}, {'w', 1, 0x6fff, 0x12}}));
  EXPECT_EQ(c().regs[8], 0x6000u);
  EXPECT_EQ(c().regs[9], 0x6fffu);
  // UNPK -(A0),-(A1),#0: the low digit at the higher address first.
  code({0x8388, 0x0000});
  c().regs[8] = 0x6001;
  c().regs[9] = 0x7000;
  ram().poke8(0x6000, 0x12);
  log_accesses();
  step();
  EXPECT_EQ(ram().log, (std::vector<A>{{'r', 1, 0x6000, 0}, {'w', 1, 0x6fff, 0x02}, {'w', 1, 0x6ffe, 0x01}}));
  // UNPK -(A0),-(A7),#0x3030 and PACK -(A7),-(A7),#0 step A7 by 2 a byte.
  code({0x8f88, 0x3030, 0x8f4f, 0x0000});
  // A0 at 0x6001 leads back to the 0x12 at 0x6000. A7 falls by two steps for UNPK and three for
  // PACK, from 0x7000 to 0x6ffc to 0x6ff6; the second instruction runs on from the first.
  c().regs[8] = 0x6001;
  c().regs[15] = 0x7000;
  log_accesses();
  step();
  EXPECT_EQ(ram().log, (std::vector<A>{{'r', 1, 0x6000, 0}, {'w', 1, 0x6ffe, 0x32}, {'w', 1, 0x6ffc, 0x31}}));
  EXPECT_EQ(c().regs[15], 0x6ffcu);
  log_accesses();
  step();
  EXPECT_EQ(ram().log, (std::vector<A>{{'r', 1, 0x6ffa, 0}, {'r', 1, 0x6ff8, 0}, {'w', 1, 0x6ff6, 0}}));
  EXPECT_EQ(c().regs[15], 0x6ff6u);
}

TEST_F(Decimal, PackAndUnpackNeedThe68020) {
  // Cycles of the illegal instruction exception, indexed by kind - 1.
  const int illegal[] = {34, 38, 20};
  for (int kind : {M68020_KIND_68000, M68020_KIND_68010, M68020_KIND_68EC020})
    for (uint16_t op : {uint16_t(0x8340), uint16_t(0x8388)}) {
      SCOPED_TRACE(testing::Message() << kind << " " << std::hex << op);
      boot(kind);
      code({op, 0x3030});
      c().regs[8] = 0x6001;
      c().regs[1] = 0x1234;
      EXPECT_EQ(step(), illegal[kind - 1]);
      EXPECT_EQ(c().pc, vector_target(4));
      // The trap comes before any operand work: A0 has not been decremented and D1 keeps its
      // value.
      EXPECT_EQ(c().regs[8], 0x6001u);
      EXPECT_EQ(c().regs[1], 0x1234u);
      // The long above the stacked SR is the address of the instruction itself, not of the word
      // after it.
      EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);
    }
}

}  // namespace
}  // namespace m68020test
