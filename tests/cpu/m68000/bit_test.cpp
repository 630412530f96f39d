// Bit operations, decimal arithmetic, and every shift and rotate by counts 0
// to 63 against a model that moves one bit at a time.
#include "cpu/m68000/m68k_fixture.h"

using namespace m68ktest;

class m68000Bit : public Core {};

// A bit number is taken modulo 32 for a data register and modulo 8 for a memory byte. Z reports
// the tested bit as it was before any change.
TEST_F(m68000Bit, BitNumbersAndCycles) {
  set_d(0, 0x2);
  go("btst_imm_33");  // bit 33 of a register is bit 1
  EXPECT_EQ(step(), 10);
  EXPECT_EQ(ccr() & Z, 0u);
  set_a(0, 0x7000);
  poke8(0x7000, 0xfd);
  go("btst_imm_mem");  // bit 9 of a byte is bit 1
  EXPECT_EQ(step(), 8 + 4);
  EXPECT_EQ(ccr() & Z, Z);
  poke8(0x7000, 0x00);
  // 15 modulo 8 is 7, so the byte becomes 0x80.
  set_d(1, 15);
  go("bset_dn_mem");
  log_accesses();
  EXPECT_EQ(step(), 8 + 4);
  EXPECT_EQ(peek8(0x7000), 0x80);
  ASSERT_EQ(accesses().size(), 2u);
  EXPECT_EQ(accesses()[0].size, 1);
  EXPECT_EQ(accesses()[1].size, 1);
  // The two ends of the register: bit 0 leaves 0xfffffffe and bit 31 leaves 0x7fffffff.
  for (const uint32_t n : {0u, 31u}) {
    set_d(0, 0xffffffff);
    set_d(1, n);
    go("bclr_dn_dn");
    EXPECT_EQ(step(), 10);
    EXPECT_EQ(d(0), ~(1u << n));
  }
  set_d(1, 4);
  go("btst_dn_imm");  // bit 4 of #0x12
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(ccr() & Z, 0u);
}

// The decimal adjustment, for valid digits and for digits above 9.
TEST_F(m68000Bit, DecimalArithmetic) {
  // d0 is the destination operand, d1 the source where there is one, x the incoming extend bit,
  // and carry the expected decimal carry or borrow.
  struct Case {
    const char* label;
    uint32_t d0, d1, x;
    uint32_t want, carry;
  };
  // Subtraction corrects the binary difference. 0xEE - 0x19 is 0xD5, which less 0x60 gives 0x75
  // with a borrow. 0x3F - 0x13 - 1 is 0x2B, which less 6 gives 0x25 without one.
  const Case cases[] = {
      {"abcd_reg", 0x45, 0x38, 0, 0x83, 0},
      {"abcd_reg", 0x99, 0x01, 0, 0x00, 1},
      {"abcd_reg", 0x19, 0x29, 1, 0x49, 0},
      {"abcd_reg", 0x0f, 0x01, 0, 0x16, 0},  // digit above 9: 0x10 + 6
      {"abcd_reg", 0xfa, 0x00, 0, 0x60, 1},  // 0xFA: both digits adjusted
      {"sbcd_reg", 0x10, 0x01, 0, 0x09, 0},
      {"sbcd_reg", 0x00, 0x01, 0, 0x99, 1},
      {"sbcd_reg", 0x25, 0x25, 1, 0x99, 1},
      {"sbcd_reg", 0xee, 0x19, 0, 0x75, 1},  // 0xD5 is above 0x99
      {"sbcd_reg", 0x3f, 0x13, 1, 0x25, 0},  // low digit 0xB is above 9
      {"nbcd_reg", 0x01, 0, 0, 0x99, 1},
      {"nbcd_reg", 0x00, 0, 0, 0x00, 0},
      {"nbcd_reg", 0x00, 0, 1, 0x99, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.d0) + "," + std::to_string(c.d1));
    // The pattern in the upper 24 bits shows that the operation changes just the low byte.
    set_d(0, 0xabcdef00 | c.d0);
    set_d(1, c.d1);
    // Z starts set because a zero result keeps it and does not set it. V starts set so that a
    // change to it would be seen.
    set_ccr((c.x ? X : 0) | Z | V);
    go(c.label);
    EXPECT_EQ(step(), 6);
    EXPECT_EQ(d(0), 0xabcdef00 | c.want);
    const uint32_t flags = ccr();
    EXPECT_EQ((flags & C) != 0, c.carry != 0);
    EXPECT_EQ((flags & X) != 0, c.carry != 0);
    EXPECT_EQ((flags & N) != 0, c.carry != 0);  // N follows the decimal carry
    EXPECT_EQ((flags & Z) != 0, c.want == 0);   // Z kept only for a zero result
    EXPECT_EQ(flags & V, V);                    // V unchanged
  }
}

TEST_F(m68000Bit, DecimalMemoryForm) {
  // Both pointers start one above their byte because the instruction decrements them before the
  // access. The sum goes back through A0.
  set_a(0, 0x7001);
  set_a(1, 0x7101);
  poke8(0x7000, 0x45);
  poke8(0x7100, 0x38);
  go("abcd_mem");
  EXPECT_EQ(step(), 18);
  EXPECT_EQ(peek8(0x7000), 0x83);
  EXPECT_EQ(a(0), 0x7000u);
  EXPECT_EQ(a(1), 0x7100u);
}

TEST_F(m68000Bit, ShiftEdgeCasesAndCycles) {
  set_d(0, 0x40);
  go("asl_b_1");
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(d(0), 0x80u);
  EXPECT_EQ(ccr() & V, V);
  // The eighth shift moves out the old bit 0, a 1, so X and C are set. V is set because the top
  // bit drops from 1 to 0 at that last shift.
  set_d(0, 0xff);
  go("asl_b_8");
  EXPECT_EQ(step(), 6 + 16);
  EXPECT_EQ(d(0), 0u);
  EXPECT_EQ(ccr(), X | Z | V | C);
  set_d(0, 1);
  go("asl_l_1");
  EXPECT_EQ(step(), 8);
  go("asl_w_1");
  EXPECT_EQ(step(), 8);
  set_d(0, 0x8000);
  // A zero count clears C but keeps X, and N still comes from the unshifted operand.
  set_d(1, 0);
  set_ccr(X | C);
  go("lsl_w_reg");
  EXPECT_EQ(step(), 6);
  EXPECT_EQ(d(0), 0x8000u);
  EXPECT_EQ(ccr(), X | N);
  set_d(0, 0x8000);
  // The count of 40 is not cut down to the 16-bit width: it costs 2 * 40 cycles. Copies of the
  // sign fill the word, so the last bit moved out is a 1.
  set_d(1, 40);
  go("asr_w_reg");
  EXPECT_EQ(step(), 6 + 80);
  EXPECT_EQ(d(0), 0xffffu);
  EXPECT_EQ(ccr() & (X | C), X | C);
  set_a(0, 0x7000);
  // The memory form moves a word by one bit, and 0x4000 to 0x8000 changes the sign.
  poke16(0x7000, 0x4000);
  go("asl_mem");
  EXPECT_EQ(step(), 8 + 4);
  EXPECT_EQ(peek16(0x7000), 0x8000u);
  EXPECT_EQ(ccr() & V, V);
}

namespace {

// One bit at a time, as the manual describes each shift and rotate.
struct ShiftModel {
  // value must already be cut to the operand width and x must be 0 or 1. c is the last bit moved
  // out, and v, once set, stays set for the rest of the run.
  uint32_t value, x, c = 0, v = 0;
  void run(const std::string& kind, int width, int count) {
    const uint32_t top = 1u << (width - 1);
    // Width 32 needs its own case because shifting a 32-bit 1 by 32 is undefined in C++.
    const uint32_t mask = width == 32 ? 0xffffffffu : (1u << width) - 1;
    // The sign is taken before the loop, so every step compares with the original top bit. A bit
    // that changes and later changes back still sets v.
    const uint32_t sign = value & top;
    for (int i = 0; i < count; ++i) {
      if (kind == "asl" || kind == "lsl") {
        c = (value & top) != 0;
        value = (value << 1) & mask;
        if (kind == "asl" && (value & top) != sign) v = 1;  // the top bit changed
      } else if (kind == "asr" || kind == "lsr") {
        c = value & 1;
        // asr puts the old top bit back after the shift, while lsr lets a zero in.
        value = (value >> 1) | (kind == "asr" ? (value & top) : 0);
      } else if (kind == "rol") {
        c = (value & top) != 0;
        value = ((value << 1) | c) & mask;
      } else if (kind == "ror") {
        c = value & 1;
        value = (value >> 1) | (c ? top : 0);
      } else if (kind == "roxl") {
        // The rotate runs through width + 1 bits: the old x enters at the bottom before x takes
        // the bit that left at the top. Setting x first would feed that bit straight back in.
        c = (value & top) != 0;
        value = ((value << 1) | x) & mask;
        x = c;
      } else {  // roxr
        c = value & 1;
        value = (value >> 1) | (x ? top : 0);
        x = c;
      }
      // x already equals c after roxl and roxr, so this line matters for the plain shifts. rol and
      // ror leave x alone.
      if (kind != "rol" && kind != "ror") x = c;
    }
    // With no bit moved, the rotates through X report X in C and the other kinds clear it.
    if (count == 0) c = (kind == "roxl" || kind == "roxr") ? x : 0;
  }
};

}  // namespace

// Every kind and size with register counts 0, 1, 7, 8, 15, 16, 17, 31, 32,
// 33 and 63 over a few operands and both X values.
TEST_F(m68000Bit, ShiftsMatchABitByBitModel) {
  const char* kinds[] = {"asr", "asl", "lsr", "lsl", "roxr", "roxl", "ror", "rol"};
  const char sizes[] = {'b', 'w', 'l'};
  const uint32_t operands[] = {0x00000000, 0x00000001, 0x80000000, 0x12345678, 0xfedcba98, 0x40000000, 0xffffffff,
                               0x00008001, 0x000000c0};
  const int counts[] = {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 63};
  // Label names are built from kind and size, as in "asr_b_r", so each of the 24 pairs needs a
  // matching label in the test program.
  for (const char* kind : kinds) {
    for (int s = 0; s < 3; ++s) {
      const int width = 8 << s;
      const uint32_t mask = width == 32 ? 0xffffffffu : (1u << width) - 1;
      const std::string label = std::string(kind) + "_" + sizes[s] + "_r";
      for (const uint32_t operand : operands) {
        for (const int count : counts) {
          for (const uint32_t xin : {0u, 1u}) {
            SCOPED_TRACE(label + " count " + std::to_string(count) + " operand " + std::to_string(operand) +
                         " x " + std::to_string(xin));
            ShiftModel m{operand & mask, xin};
            m.run(kind, width, count);
            set_d(0, operand);
            // The upper bits are filled to show that they do not count. For 63 bit 6 is set too,
            // giving 0x7f in the low byte, of which the low six bits are again 63.
            set_d(1, 0xffffff00u | uint32_t(count) | (count == 63 ? 0x40u : 0));  // count modulo 64
            set_ccr(xin ? X : 0);
            go(label);
            // A word shifted by 7 takes 6 + 14 = 20 cycles and a long shifted by 33 takes 8 + 66 =
            // 74.
            EXPECT_EQ(step(), (width == 32 ? 8 : 6) + 2 * count);
            // Byte and word forms must leave the register bits above the operand as they were.
            EXPECT_EQ(d(0), (operand & ~mask) | m.value);
            const uint32_t f = ccr();
            EXPECT_EQ((f & C) != 0, m.c != 0);
            const bool sets_x = std::string(kind) != "rol" && std::string(kind) != "ror";
            // X keeps its incoming value for rol and ror, and for every kind when the count is
            // zero.
            EXPECT_EQ((f & X) != 0, (sets_x && count != 0) ? m.x != 0 : xin != 0);
            EXPECT_EQ((f & V) != 0, std::string(kind) == "asl" && m.v != 0);
            EXPECT_EQ((f & Z) != 0, m.value == 0);
            EXPECT_EQ((f & N) != 0, (m.value >> (width - 1)) != 0);
          }
        }
      }
    }
  }
}

TEST_F(m68000Bit, ShiftCountsAroundTheWidth) {
  set_d(0, 0x80000001);
  set_d(1, 32);
  go("lsr_l_reg");
  step();
  EXPECT_EQ(d(0), 0u);
  EXPECT_EQ(ccr() & (X | C), X | C);  // bit 31 of the old value
  // One shift past the width moves out a zero that was shifted in, so X and C end clear.
  set_d(0, 0x80000001);
  set_d(1, 33);
  go("lsr_l_reg");
  step();
  EXPECT_EQ(ccr() & (X | C), 0u);
  // 33 steps are one full turn through 32 bits plus X, so both the register and X return to their
  // start.
  set_d(0, 0x12345678);
  set_d(1, 33);
  set_ccr(X);
  go("roxl_l_reg");
  step();
  EXPECT_EQ(d(0), 0x12345678u);
  EXPECT_EQ(ccr() & (X | C), X | C);
  // Eight steps bring the byte back to 0x80. The last one moves the 1 from bit 0 to bit 7 and
  // copies it into C.
  set_d(0, 0x80);
  set_d(1, 8);
  go("ror_b_reg");
  step();
  EXPECT_EQ(d(0), 0x80u);
  EXPECT_EQ(ccr() & C, C);
}
