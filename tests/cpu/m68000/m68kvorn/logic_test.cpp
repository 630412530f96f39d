// AND, OR, EOR and their immediate, CCR and SR forms, and the single-bit
// instructions of the second 68000-family core.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

using Logic = Flat;
using Bits = Flat;

// The two values differ from each other and from kStackTop (0x8000), so the value found in A7
// tells which bank slot it was loaded from.
constexpr uint32_t kUsp = 0x3000, kMsp = 0x9000;

// A byte or word operation leaves the rest of D0 alone: for AND.B, 0x78 & 0x0f = 0x08, so
// 0x12345678 becomes 0x12345608. The expected flags always hold X (0x10), plus 8 for N or 4 for Z,
// both judged at the operand's size.
TEST_F(Logic, FlagsAndSizes) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> words;
    uint32_t d0, d1, want_d0, want_ccr;
  } cases[] = {
      {"AND.B D1,D0", {0xc001}, 0x12345678, 0x0f, 0x12345608, 0x10},
      {"AND.W D1,D0 zero", {0xc041}, 0xffff00ff, 0xff00, 0xffff0000, 0x14},
      {"AND.L D1,D0 negative", {0xc081}, 0x80000001, 0xf0000000, 0x80000000, 0x18},
      {"OR.B D1,D0", {0x8001}, 0x11111100, 0x80, 0x11111180, 0x18},
      {"OR.W D1,D0 zero", {0x8041}, 0x12340000, 0, 0x12340000, 0x14},
      {"OR.L D1,D0", {0x8081}, 1, 2, 3, 0x10},
      {"EOR.B D1,D0", {0xb300}, 0x12ff, 0xff, 0x1200, 0x14},
      {"EOR.W D1,D0", {0xb340}, 0x0000ffff, 0x7fff, 0x00008000, 0x18},
      {"EOR.L D1,D0", {0xb380}, 5, 5, 0, 0x14},
      {"ANDI.B #0x0F,D0", {0x0200, 0x000f}, 0xaaaaaaf0, 0, 0xaaaaaa00, 0x14},
      {"ORI.W #0x8000,D0", {0x0040, 0x8000}, 0x00010001, 0, 0x00018001, 0x18},
      {"EORI.L #-1,D0", {0x0a80, 0xffff, 0xffff}, 0xffffffff, 0, 0, 0x14},
      {"AND.W #imm,D0", {0xc07c, 0x00f0}, 0x123456ff, 0, 0x123400f0, 0x10},
      {"OR.L #imm,D0", {0x80bc, 0x8000, 0x0000}, 1, 0, 0x80000001, 0x18},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    code(t.words);
    c().regs[0] = t.d0;
    c().regs[1] = t.d1;
    m68020_set_ccr(0x13);  // X, V and C: V and C are cleared, X stays
    step();
    EXPECT_EQ(c().regs[0], t.want_d0);
    EXPECT_EQ(m68020_get_sr() & 0x1f, t.want_ccr);
    // Two bytes per word: an immediate that is not taken, or taken at the wrong size, shows here.
    // EORI.L has three words and must end at kStart + 6.
    EXPECT_EQ(c().pc, kStart + 2 * uint32_t(t.words.size()));
  }
}

// Byte operands step an address register by 1 but A7 by 2, which keeps the stack pointer even.
// From 0x7000, -(A0) works at 0x6fff and -(A7) at 0x6ffe.
TEST_F(Logic, MemoryFormsStepOnce) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> words;
    int reg;            // address register
    uint32_t start, operand_at, after;
    uint8_t before, want;
  } cases[] = {
      {"AND.B D1,-(A7)", {0xc327}, 7, 0x7000, 0x6ffe, 0x6ffe, 0x3c, 0x0c},
      {"AND.B D1,-(A0)", {0xc320}, 0, 0x7000, 0x6fff, 0x6fff, 0x3c, 0x0c},
      {"ANDI.B #0x0F,(A7)+", {0x021f, 0x000f}, 7, 0x7000, 0x7000, 0x7002, 0x3c, 0x0c},
      {"EORI.B #0xFF,(A0)+", {0x0a18, 0x00ff}, 0, 0x7000, 0x7000, 0x7001, 0x3c, 0xc3},
      {"OR.B D1,(A7)+", {0x831f}, 7, 0x7000, 0x7000, 0x7002, 0x30, 0x3f},
      {"EOR.B D1,-(A7)", {0xb327}, 7, 0x7000, 0x6ffe, 0x6ffe, 0xff, 0xf0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    code(t.words);
    c().regs[1] = 0x0f;
    c().regs[8 + t.reg] = t.start;
    ram().poke8(t.operand_at, t.before);
    // Logging starts after the setup, so the log holds just the data accesses of this instruction.
    log_accesses();
    step();
    EXPECT_EQ(c().regs[8 + t.reg], t.after);
    EXPECT_EQ(ram().peek8(t.operand_at), t.want);
    using A = FlatRam32::Access;
    // One read and then one write, both at the same address. Working out the operand address a
    // second time for the write would step the register twice and move the write.
    const std::vector<A> want = {{'r', 1, t.operand_at, 0}, {'w', 1, t.operand_at, t.want}};
    EXPECT_EQ(ram().log, want);
  }
}

TEST_F(Logic, AddressRegisterSourceIsIllegal) {
  code({0xc048});  // AND.W A0,D0
  step();
  EXPECT_EQ(c().pc, vector_target(4));
}

// Only five bits of the immediate count, so 0xff and 0x1f give the same result. From 0x0a (N and
// V), EORI gives 0x0a ^ 0x1f = 0x15.
TEST_F(Logic, ConditionCodeForms) {
  struct Case {
    uint16_t opcode;
    uint16_t imm;
    uint32_t want;
  } cases[] = {
      {0x023c, 0x00, 0x00}, {0x023c, 0xff, 0x0a}, {0x023c, 0x1f, 0x0a}, {0x003c, 0x00, 0x0a}, {0x003c, 0xff, 0x1f},
      {0x003c, 0x1f, 0x1f}, {0x0a3c, 0x00, 0x0a}, {0x0a3c, 0xff, 0x15}, {0x0a3c, 0x1f, 0x15},
  };
  // Indexed by kind - 1, so the entries must stay in the order of the kind numbers.
  const int cycles[] = {20, 16, 12, 12};
  for (const KindCase& k : kAllKinds) {
    boot(k.kind);
    for (const Case& t : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " " << std::hex << t.opcode << " #" << t.imm);
      code({t.opcode, t.imm});
      // The upper byte 0x27 must survive: the CCR forms may change the low byte alone, and the
      // check below compares the whole SR.
      m68020_set_sr(0x270a);
      EXPECT_EQ(step(), cycles[k.kind - 1]);
      EXPECT_EQ(m68020_get_sr(), 0x2700 | t.want);
      EXPECT_EQ(c().pc, kStart + 4);
    }
    // Not privileged.
    code({0x003c, 0x0001});
    m68020_set_sr(0x0000);
    step();
    EXPECT_EQ(m68020_get_sr(), 0x0001u);
  }
}

TEST_F(Logic, StatusRegisterFormsSwitchStacks) {
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    // Relies on the kind numbers rising from the 68000 to the 68020.
    const bool has_msp = k.kind >= M68020_KIND_68EC020;
    // Clearing S: A7 goes to the ISP slot and comes from the USP.
    for (uint16_t op : {uint16_t(0x027c), uint16_t(0x0a7c)}) {
      boot(k.kind);
      m68020_set_sr(0x2700);
      // Slot 0 is written while the core is in supervisor state, when A7 holds the ISP and the USP
      // lives in its slot.
      c().stack_bank[0] = kUsp;
      const uint32_t isp = c().regs[15];
      // ANDI with 0xdfff clears bit 13 and EORI with 0x2000 flips it, so both turn 0x2700 into
      // 0x0700.
      code({op, uint16_t(op == 0x027c ? 0xdfff : 0x2000)});
      step();
      EXPECT_EQ(m68020_get_sr(), 0x0700u);
      EXPECT_EQ(c().regs[15], kUsp);
      EXPECT_EQ(c().stack_bank[4], isp);
      EXPECT_EQ(c().pc, kStart + 4);
    }
    // ORI #0x1000,SR: the MSP on the 68020 kinds, no M bit on the others.
    boot(k.kind);
    m68020_set_sr(0x2700);
    // Slot 6 holds the MSP. Setting M must load A7 from here, while a kind without M has to ignore
    // the value.
    c().stack_bank[6] = kMsp;
    const uint32_t isp = c().regs[15];
    code({0x007c, 0x1000});
    step();
    EXPECT_EQ(m68020_get_sr(), has_msp ? 0x3700u : 0x2700u);
    EXPECT_EQ(c().regs[15], has_msp ? kMsp : isp);
  }
}

// Both immediates turn SR 0x2700 into 0x2100, lowering the mask from 7 to 1. Level 3 is then above
// the mask and must be taken within the same step, through vector 24 + 3 = 27.
TEST_F(Logic, LoweringTheMaskTakesAPendingInterrupt) {
  for (uint16_t op : {uint16_t(0x027c), uint16_t(0x0a7c)}) {
    SCOPED_TRACE(op);
    boot(M68020_KIND_68020);
    m68020_set_sr(0x2700);
    // Raised while the mask is 7, so the request can only wait.
    m68020_set_irq_level(3);
    EXPECT_EQ(c().pc, kStart);  // masked
    code({op, uint16_t(op == 0x027c ? 0xf9ff : 0x0600)});
    step();
    EXPECT_EQ(c().pc, vector_target(27));
    EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart + 4);  // after the immediate
    EXPECT_EQ(ram().peek16(c().regs[15]) & 0x0700, 0x0100);  // the SR as loaded
  }
}

TEST_F(Logic, StatusRegisterFormsInUserState) {
  const int want[] = {34, 38, 34, 34};
  for (const KindCase& k : kAllKinds)
    for (uint16_t op : {uint16_t(0x027c), uint16_t(0x007c), uint16_t(0x0a7c)}) {
      SCOPED_TRACE(testing::Message() << k.name << " " << std::hex << op);
      boot(k.kind);
      m68020_set_sr(0x0013);
      // Entering user state loaded A7 from the USP slot, which this test has not set, so A7 gets a
      // known value here.
      c().regs[15] = kUsp;
      code({op, 0x2700});
      EXPECT_EQ(step(), want[k.kind - 1]);
      EXPECT_EQ(c().pc, vector_target(8));
      // The exception has switched to the supervisor stack, so A7 now points at the frame: SR
      // first, then the PC.
      const uint32_t sp = c().regs[15];
      EXPECT_EQ(ram().peek16(sp), 0x0013u);  // SR before the instruction
      // The opcode's own address, as every privilege violation of this core
      // stacks it: the immediate has not been taken.
      EXPECT_EQ(ram().peek32(sp + 2), kStart);
      if (k.kind != M68020_KIND_68000) {
        // The later kinds add a format word: format 0 and the vector offset, 8 * 4 = 0x20.
        EXPECT_EQ(ram().peek16(sp + 6), 0x0020u);
      }
    }
}

// Bit numbers wrap at 32 on a data register and at 8 in memory: 33 means bit 1 of D0, 9 means bit
// 1 of the byte, and -1 means bit 31 or bit 7. In BCHG D0,D0 the number is read before the change,
// so 3 flips bit 3 and gives 0x0b.
TEST_F(Bits, BitNumbersAndDestinations) {
  struct Case {
    const char* name;
    std::initializer_list<uint16_t> words;
    uint32_t d0, d1, want_d0;
    uint8_t byte, want_byte;
    bool z;
  } cases[] = {
      {"BSET D1,D0 by 33", {0x03c0}, 0, 33, 2, 0, 0, true},
      {"BSET D1,(A0) by 9", {0x03d0}, 0, 9, 0, 0x00, 0x02, true},
      {"BCHG D1,D0 by -1", {0x0340}, 0x80000000, 0xffffffff, 0, 0, 0, false},
      {"BCLR D1,(A0) by -1", {0x0390}, 0, 0xffffffff, 0, 0x81, 0x01, false},
      {"BCHG D0,D0", {0x0140}, 3, 0, 0x0b, 0, 0, true},
      {"BTST #31,D0", {0x0800, 31}, 0x80000000, 0, 0x80000000, 0, 0, false},
      {"BTST #8,(A0)", {0x0810, 8}, 0, 0, 0, 0x01, 0x01, false},
      {"BCLR #17,D0", {0x0880, 17}, 0x00030000, 0, 0x00010000, 0, 0, false},
      {"BTST D0,#imm by 7", {0x013c, 0x0180}, 7, 0, 7, 0, 0, false},
      {"BTST D0,#imm by 8", {0x013c, 0x0180}, 8, 0, 8, 0, 0, true},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    code(t.words);
    c().regs[0] = t.d0;
    c().regs[1] = t.d1;
    c().regs[8] = 0x6000;
    ram().poke8(0x6000, t.byte);
    // Z starts as the opposite of the expected value, so an instruction that leaves it alone
    // fails.
    m68020_set_ccr(t.z ? 0x1b : 0x1f);  // every other flag set and kept
    step();
    EXPECT_EQ(c().regs[0], t.want_d0);
    EXPECT_EQ(ram().peek8(0x6000), t.want_byte);
    EXPECT_EQ(m68020_get_sr() & 0x1f, t.z ? 0x1fu : 0x1bu);
    EXPECT_EQ(c().pc, kStart + 2 * uint32_t(t.words.size()));
  }
  // The bit number costs nothing: BCLR #17 and #1 on Dn alike.
  code({0x0880, 17});
  const int high = step();
  code({0x0880, 1});
  EXPECT_EQ(step(), high);
}

TEST_F(Bits, PcRelativeBases) {
  // Dynamic: the displacement word at opcode + 2 is the base.
  code({0x013a, 0x0020});
  // The two candidate bytes hold opposite values of bit 7, so a wrong base reads the clear bit and
  // fails.
  ram().poke8(kStart + 0x22, 0x80);
  ram().poke8(kStart + 0x24, 0x00);
  c().regs[0] = 7;
  step();
  // flag_notz is nonzero while Z is clear, which means the tested bit was found set.
  EXPECT_NE(c().flag_notz, 0u);
  // Static: the bit-number word comes first, so the base is opcode + 4.
  code({0x083a, 0x0007, 0x0020});
  ram().poke8(kStart + 0x22, 0x00);
  ram().poke8(kStart + 0x24, 0x80);
  step();
  EXPECT_NE(c().flag_notz, 0u);
  EXPECT_EQ(c().pc, kStart + 6);
}

TEST_F(Bits, A7StepsByTwo) {
  struct Case {
    std::initializer_list<uint16_t> words;
    int reg;
    uint32_t after;
  } cases[] = {{{0x08df, 0}, 7, 0x7002}, {{0x03a7}, 7, 0x6ffe}, {{0x08d8, 0}, 0, 0x7001}, {{0x03a0}, 0, 0x6fff}};
  for (const Case& t : cases) {
    code(t.words);
    c().regs[8 + t.reg] = 0x7000;
    step();
    EXPECT_EQ(c().regs[8 + t.reg], t.after);
  }
}

TEST_F(Bits, FormsWithoutARowAreIllegal) {
  for (uint16_t op : {uint16_t(0x087a), uint16_t(0x083c), uint16_t(0x0808), uint16_t(0x017a)}) {
    SCOPED_TRACE(op);
    code({op, 0x0001, 0x0002});
    step();
    EXPECT_EQ(c().pc, vector_target(4));
    // The stacked PC is the opcode's own address, so the extension words must not have been
    // consumed.
    EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);
  }
}

}  // namespace
}  // namespace m68020test
