// Integer arithmetic and logic: flag groups, X propagation, the undocumented
// address-register forms, multiplication and division with their limits.
#include "cpu/m68000/m68k_fixture.h"

using namespace m68ktest;

// Expected flag values with no mask compare the whole condition-code byte, so a flag missing from
// the sum must read as clear.
class m68000Alu : public Core {};

// 0x7f becomes 0x80, which is +127 plus 1 read as -128. That sets N and V, but nothing is carried
// out of bit 7, so X and C must stay clear.
TEST_F(m68000Alu, AddByteOverflow) {
  set_d(0, 0x7f);
  go("add_b_imm");
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(d(0), 0x80u);
  EXPECT_EQ(ccr(), N | V);
}

// 0 - 0 - 1 wraps to 0xff and borrows. Z is set beforehand so that the test sees the nonzero
// result clear it.
TEST_F(m68000Alu, SubxWithBorrowIn) {
  set_d(0, 0);
  set_d(1, 0);
  set_ccr(X | Z);
  go("subx_b");
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(d(0), 0xffu);
  EXPECT_EQ(ccr(), X | N | C);
}

// 0xffffffff + 1 gives zero with a carry out. A zero result must leave Z as it was, so the loop
// runs once with Z clear and once with it set.
TEST_F(m68000Alu, AddxKeepsZOnlyIfSet) {
  for (const uint32_t z_before : {0u, Z}) {
    set_d(0, 0xffffffff);
    set_d(1, 1);
    set_ccr(z_before);
    go("addx_l");
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(d(0), 0u);
    EXPECT_EQ(ccr(), X | C | z_before);
  }
}

// A 64-bit add, subtract and negate done in 32-bit halves: X carries from
// the low half to the high half, and Z stays set only when both are zero.
TEST_F(m68000Alu, ExtendedPrecisionChains) {
  struct Case {
    const char* label;
    uint64_t a, b;  // D1:D0 and D3:D2
    uint64_t want;
  };
  // In the first row the low halves give 0 with X set, and the high halves then give 1 + 0 + 1 =
  // 2. In the third row the high half ends at zero after a nonzero low half, so Z must stay clear.
  const Case cases[] = {
      {"addx_chain", 0x00000001ffffffffull, 0x0000000000000001ull, 0x0000000200000000ull},
      {"addx_chain", 0xffffffffffffffffull, 0x0000000000000001ull, 0},
      {"subx_chain", 0x0000000100000000ull, 0x0000000000000001ull, 0x00000000ffffffffull},
      {"subx_chain", 0x0000000500000007ull, 0x0000000500000007ull, 0},
      {"negx_chain", 0x0000000000000001ull, 0, 0xffffffffffffffffull},
      {"negx_chain", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    set_d(0, uint32_t(c.a));
    set_d(1, uint32_t(c.a >> 32));
    set_d(2, uint32_t(c.b));
    set_d(3, uint32_t(c.b >> 32));
    // A leftover X would be counted into the low half, and a clear Z could not become set again,
    // because these instructions can only clear it.
    set_ccr(Z);  // Z set and X clear before a chain
    go(c.label);
    // The first step handles the low half and the second the high half, which consumes the X left
    // by the first.
    step();
    step();
    const uint64_t got = uint64_t(d(1)) << 32 | d(0);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ((ccr() & Z) != 0, c.want == 0);
    const bool is_add = std::string(c.label) == "addx_chain";
    // Works out the carry from the 64-bit operands: an addition wrapped if the sum is below a, a
    // subtraction borrows if a < b, and a negation borrows for any nonzero a.
    const bool borrow = is_add ? (c.a + c.b < c.a) : (std::string(c.label) == "subx_chain" ? c.a < c.b : c.a != 0);
    EXPECT_EQ((ccr() & X) != 0, borrow);
    EXPECT_EQ((ccr() & C) != 0, borrow);
  }
}

TEST_F(m68000Alu, NegxAndNeg) {
  // 0 - 0xff - 1 is -0x100, so the byte is zero and a borrow remains.
  set_d(0, 0xff);
  set_ccr(X);
  go("negx_b");
  step();
  EXPECT_EQ(d(0) & 0xff, 0x00u);
  EXPECT_EQ(ccr() & (X | C), X | C);
  // 0 - 0x7f - 1 is -128, which still fits a signed byte, so V stays clear.
  set_d(0, 0x7f);
  set_ccr(X);
  go("negx_b");
  step();
  EXPECT_EQ(d(0) & 0xff, 0x80u);
  EXPECT_EQ(ccr() & V, 0u);
  // 0x8000 is its own negative in 16 bits: the result is unchanged and V reports the overflow.
  set_d(0, 0x8000);
  go("neg_w");
  step();
  EXPECT_EQ(d(0), 0x8000u);
  EXPECT_EQ(ccr(), X | N | V | C);
}

TEST_F(m68000Alu, AddressRegisterForms) {
  // The word operand is sign-extended before the 32-bit compare, otherwise it could not equal
  // 0xffffffff.
  set_a(0, 0xffffffff);
  go("cmpa_w");
  step();
  EXPECT_TRUE(ccr() & Z);
  // The word form still adds to all 32 bits: 0xffff + 8 carries into bit 16. All five flags are
  // set first to show that none is touched.
  set_a(0, 0x0000ffff);
  set_ccr(X | N | Z | V | C);
  go("addq_w_an");
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(a(0), 0x00010007u);
  EXPECT_EQ(ccr(), X | N | Z | V | C);
  set_a(0, 0x000000ff);
  set_ccr(0);
  go("addq_b_an");  // undocumented: all 32 bits, no flags
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(a(0), 0x100u);
  EXPECT_EQ(ccr(), 0u);
  set_a(0, 0x80000000);
  go("tst_l_an");  // undocumented TST.L An
  step();
  EXPECT_EQ(ccr(), N);
  // Just the low byte of A0 takes part, so 0x05 matches although the upper bytes differ.
  set_a(0, 0x12345605);
  set_d(0, 0x05);
  go("cmp_b_an");  // undocumented CMP.B An,Dn
  step();
  EXPECT_EQ(ccr(), Z);
}

// Both adds accumulate in A0, so the last check covers the two of them: 5 + 0x10000.
TEST_F(m68000Alu, AddaCycles) {
  set_a(0, 0);
  set_d(1, 5);
  go("adda_l_dn");
  EXPECT_EQ(step(), 8);
  go("adda_l_imm");
  EXPECT_EQ(step(), 6);
  EXPECT_EQ(a(0), 0x10005u);
}

TEST_F(m68000Alu, ClrWritesWithoutReadingAndTasReadsThenWrites) {
  set_a(0, 0x7000);
  poke16(0x7000, 0x1234);
  go("clr_w_mem");
  log_accesses();
  step();
  // ASSERT stops the test here if the log is empty, since the next lines index into it.
  ASSERT_EQ(accesses().size(), 1u);
  EXPECT_EQ(accesses()[0].kind, 'w');
  EXPECT_EQ(accesses()[0].size, 2);
  EXPECT_EQ(peek16(0x7000), 0u);
  poke8(0x7000, 0x00);
  go("tas_mem");
  // Starts a fresh log, or the earlier CLR write would be counted with the two accesses of TAS.
  log_accesses();
  EXPECT_EQ(step(), 14 + 4);
  ASSERT_EQ(accesses().size(), 2u);
  EXPECT_EQ(accesses()[0].kind, 'r');
  EXPECT_EQ(accesses()[1].kind, 'w');
  EXPECT_EQ(accesses()[1].size, 1);
  EXPECT_EQ(peek8(0x7000), 0x80);
  // The flags describe the byte as read, 0x00, and not the 0x80 written back.
  EXPECT_EQ(ccr(), Z);
}

// The exception frame holds the SR word at A7 and the return address at A7 + 2. That address is
// the instruction after the 4-byte divide, and the dividend must survive.
TEST_F(m68000Alu, DivideByZeroTakesVectorFive) {
  set_a(7, 0x8000);
  set_d(0, 0x12345678);
  set_ccr(C);
  go("divu_zero");
  const uint32_t next = at("divu_zero") + 4;
  EXPECT_EQ(step(), 38 + 4 + 42);
  EXPECT_EQ(pc(), vector_target(5));
  EXPECT_EQ(d(0), 0x12345678u);
  EXPECT_EQ(peek32(a(7) + 2), next);
  EXPECT_EQ(peek16(a(7)) & C, 0u);  // C is cleared before the exception
}

TEST_F(m68000Alu, DivisionOverflowAndResults) {
  struct Case {
    const char* label;
    uint32_t d0, d1;
    uint32_t want;  // D0 afterwards
    bool overflow;
    int cycles;
  };
  // A result packs the remainder in the high word and the quotient in the low word: 100000 / 7 is
  // 14285 remainder 5, so D0 becomes 0x000537cd. In the last row 0xffffffff / 0xffff is 0x10001,
  // too large for 16 bits.
  const Case cases[] = {
      {"divu_overflow", 0x00020001, 0, 0x00020001, true, 133 + 4},
      {"divs_overflow", 0x80000000, 0, 0x80000000, true, 150 + 4},
      {"divs_neg", uint32_t(-7), 0, 0xfffffffd, false, 150 + 4},  // -3 remainder -1
      {"divu_ok", 100000, 7, (100000u % 7) << 16 | (100000u / 7), false, 133},
      {"divu_ok", 0xffffffff, 0xffff, 0xffff0000u | 0xffff, true, 133},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    set_d(0, c.d0);
    set_d(1, c.d1);
    // C is set so that its clearing shows in every row, and N and Z so that the overflow rows can
    // show them kept.
    set_ccr(N | Z | C);
    go(c.label);
    EXPECT_EQ(step(), c.cycles);
    EXPECT_EQ(d(0), c.overflow ? c.d0 : c.want);
    EXPECT_EQ((ccr() & V) != 0, c.overflow);
    EXPECT_EQ(ccr() & C, 0u);
    if (c.overflow) {
      EXPECT_EQ(ccr() & (N | Z), N | Z);  // N and Z unchanged
    }
  }
}

TEST_F(m68000Alu, Multiply) {
  // The high word 0xabcd is no part of the operand and is overwritten by the 32-bit product, 1 *
  // -1 = -1.
  set_d(0, 0xabcd0001);
  go("muls_neg");
  EXPECT_EQ(step(), 70);
  EXPECT_EQ(d(0), 0xffffffffu);
  EXPECT_EQ(ccr(), N);
  set_d(0, 0x0000ffff);
  set_d(1, 0x0000ffff);
  go("mulu_max");
  EXPECT_EQ(step(), 70);
  EXPECT_EQ(d(0), 0xfffe0001u);
}

TEST_F(m68000Alu, LogicCycles) {
  set_d(0, 0xff00ff00);
  set_d(1, 0x0ff00ff0);
  go("eor_dn_dn");
  EXPECT_EQ(step(), 12);
  EXPECT_EQ(d(0), 0xf0f0f0f0u);
  go("andi_l_dn");
  EXPECT_EQ(step(), 14);
  EXPECT_EQ(d(0), 0x00000000u);
  EXPECT_EQ(ccr(), Z);
  set_a(0, 0x7000);
  poke32(0x7000, 1);
  go("cmpi_l_mem");
  EXPECT_EQ(step(), 12 + 8);  // CMPI.L #,(An): 12 + E
  EXPECT_EQ(ccr(), Z);
}

// A byte step on A7 is two, which keeps the stack pointer even. Both operands use A7, so the reads
// fall at 0x8000 and 0x8002 and the register ends four higher.
TEST_F(m68000Alu, CmpmThroughA7StepsByTwo) {
  set_a(7, 0x8000);
  poke8(0x8000, 5);
  poke8(0x8002, 5);
  go("cmpm_b_a7");
  EXPECT_EQ(step(), 12);
  EXPECT_EQ(a(7), 0x8004u);
  EXPECT_EQ(ccr() & Z, Z);
}
