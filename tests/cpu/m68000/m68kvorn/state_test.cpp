// The record of the second 68000-family core: SR by kind, the stack pointers
// behind S and M, register access by number, the sixteen conditions, kind
// selection, context copies and the save-state conversion.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

using State = Flat;

// 0xa71f covers T1, S, the interrupt mask and the five condition codes. The two later kinds add T0
// and M, giving 0xf71f. Both ways of reading SR must show the same masked word.
TEST_F(State, SrKeepsOnlyTheBitsOfTheKind) {
  const uint32_t want[] = {0xa71f, 0xa71f, 0xf71f, 0xf71f};
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    m68020_set_sr(0xffff);
    EXPECT_EQ(m68020_get_sr(), want[k.kind - 1]);
    EXPECT_EQ(m68020_get_register(nullptr, M68020_R_SR), want[k.kind - 1]);
  }
}

// The flag words hold results; only bit 7 of N and V, bit 8 of X and C and
// the whole not-zero word count.
TEST_F(State, SrReadsTheFlagWordsAtTheirBits) {
  // In the second row notz is 0x80000000, whose low bytes are zero, so a test of only a byte or
  // word would wrongly report Z. The last row gives N, Z and V from bit 7 of n and v and a zero
  // notz: 8 + 4 + 2 = 0x0e.
  struct Case {
    uint32_t x, n, notz, v, c, ccr;
  } cases[] = {
      {0x100, 0x100, 0x000, 0x000, 0x100, 0x15},           // byte sum 0x100: X, Z, C
      {0xfeff, 0xff7f, 0x80000000, 0xff7f, 0xfeff, 0x00},  // junk beside clear bits
      {0x1ff, 0x80, 1, 0x80, 0x100, 0x1b},
      {0, 0x7f80, 0, 0xff80, 0, 0x0e},
  };
  for (const Case& k : cases) {
    c().flag_x = k.x;
    c().flag_n = k.n;
    c().flag_notz = k.notz;
    c().flag_v = k.v;
    c().flag_c = k.c;
    EXPECT_EQ(m68020_get_sr() & 0xff, k.ccr) << std::hex << k.x << " " << k.n << " " << k.notz;
  }
  m68020_set_ccr(0xff);  // bits above 4 are ignored, nothing else changes
  EXPECT_EQ(m68020_get_sr(), 0x271fu);
}

// Initial pointers: A7 (live) 0xA7, USP slot 0x10, ISP slot 0x40, MSP slot 0x60.
TEST_F(State, EveryChangeOfSAndMBanksA7) {
  // The old A7 is stored in the slot of the old mode before the new mode's slot is loaded. For
  // 0x2000 -> 0x3000, 0xa7 goes to slot 4 and A7 becomes 0x60 from slot 6. M without S still means
  // the user stack, so 0x1000 uses slot 0. Even an unchanged mode refreshes its slot.
  struct Case {
    uint32_t from, to;
    uint32_t a7, usp, isp, msp;  // after; USP, ISP and MSP read by number
    int slot;                    // stack_bank word that received the old A7
  } cases[] = {
      {0x0000, 0x0000, 0xa7, 0xa7, 0x40, 0x60, 0}, {0x0000, 0x2000, 0x40, 0xa7, 0x40, 0x60, 0},
      {0x0000, 0x3000, 0x60, 0xa7, 0x40, 0x60, 0}, {0x1000, 0x3000, 0x60, 0xa7, 0x40, 0x60, 0},
      {0x2000, 0x0000, 0x10, 0x10, 0xa7, 0x60, 4}, {0x2000, 0x2000, 0xa7, 0x10, 0xa7, 0x60, 4},
      {0x2000, 0x3000, 0x60, 0x10, 0xa7, 0x60, 4}, {0x2000, 0x1000, 0x10, 0x10, 0xa7, 0x60, 4},
      {0x3000, 0x0000, 0x10, 0x10, 0x40, 0xa7, 6}, {0x3000, 0x2000, 0x40, 0x10, 0x40, 0xa7, 6},
      {0x3000, 0x3000, 0xa7, 0x10, 0x40, 0xa7, 6}, {0x1000, 0x0000, 0xa7, 0xa7, 0x40, 0x60, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << k.from << " -> " << k.to);
    // SR bit 13 becomes 4 and bit 12 becomes 2, the values the record keeps for S and M. The
    // fields are written directly because m68020_set_sr would already exchange stacks during the
    // setup.
    c().supervisor = (k.from >> 11) & 4;
    c().master = (k.from >> 11) & 2;
    c().irq_mask = 0x700;
    c().regs[15] = 0xa7;
    c().stack_bank[0] = 0x10;
    c().stack_bank[4] = 0x40;
    c().stack_bank[6] = 0x60;
    m68020_set_sr(k.to | 0x700);
    EXPECT_EQ(c().regs[15], k.a7);
    EXPECT_EQ(m68020_get_register(nullptr, M68020_R_SP), k.a7);
    EXPECT_EQ(c().stack_bank[k.slot], 0xa7u);
    EXPECT_EQ(m68020_get_register(nullptr, M68020_R_USP), k.usp);
    EXPECT_EQ(m68020_get_register(nullptr, M68020_R_ISP), k.isp);
    EXPECT_EQ(m68020_get_register(nullptr, M68020_R_MSP), k.msp);
  }
}

// A pointer addressed by number is the live A7 when its mode is active and a bank slot otherwise.
// Reads and writes must both make that choice.
TEST_F(State, StackPointersWrittenByNumberInEachMode) {
  const uint32_t modes[] = {0x0700, 0x2700, 0x3700};
  const int regs[] = {M68020_R_USP, M68020_R_ISP, M68020_R_MSP};
  for (uint32_t sr : modes) {
    for (int r : regs) {
      SCOPED_TRACE(testing::Message() << std::hex << "SR " << sr << " reg " << std::dec << r);
      m68020_set_sr(sr);
      c().regs[15] = 0xa7;
      // Each pointer gets a value of its own, so a write that lands in the wrong place shows up in
      // one of the others.
      for (int o : regs) m68020_set_register(o, 0x100u * uint32_t(o));
      m68020_set_register(r, 0x5555);
      EXPECT_EQ(m68020_get_register(nullptr, r), 0x5555u);
      for (int o : regs) {
        if (o != r) {
          EXPECT_EQ(m68020_get_register(nullptr, o), 0x100u * uint32_t(o));
        }
      }
      // User state uses USP, S alone ISP, and S with M MSP. A7 must change with the write only
      // when r names that pointer.
      const int active = sr == 0x0700 ? M68020_R_USP : sr == 0x2700 ? M68020_R_ISP : M68020_R_MSP;
      EXPECT_EQ(c().regs[15], r == active ? 0x5555u : 0x100u * uint32_t(active));
    }
  }
}

TEST_F(State, RegistersByInternalNumber) {
  for (int r = 0; r < 16; ++r) m68020_set_register(r, 0x1000u + uint32_t(r));
  for (int r = 0; r < 16; ++r) EXPECT_EQ(m68020_get_register(nullptr, r), 0x1000u + uint32_t(r));
  // The call returns the value it was handed, while the record keeps three bits: 0xff is stored as
  // 7, and 0x1d below as 5.
  EXPECT_EQ(m68020_set_register(M68020_R_SFC, 0xff), 0xffu);
  EXPECT_EQ(c().sfc, 7u);
  m68020_set_register(M68020_R_DFC, 0x1d);
  EXPECT_EQ(c().dfc, 5u);
  m68020_set_register(M68020_R_IR, 0x12345);
  EXPECT_EQ(c().opcode, 0x2345u);
  // Writes to the two prefetch registers are accepted but must leave the record alone, so the old
  // values are kept for comparison.
  const uint32_t pa = c().prefetch_addr, pd = c().prefetch_data;
  m68020_set_register(M68020_R_PREF_ADDR, 0x44);
  m68020_set_register(M68020_R_PREF_DATA, 0x55);
  EXPECT_EQ(c().prefetch_addr, pa);
  EXPECT_EQ(c().prefetch_data, pd);
  // Writing PC has to move the fetch base too, exactly once, and an odd address is stored
  // unchanged.
  const int rebases = ram().rebases;
  m68020_set_register(M68020_R_PC, 0x2001);
  EXPECT_EQ(c().pc, 0x2001u);
  EXPECT_EQ(ram().rebases, rebases + 1);
  // An unknown register number reads as zero.
  EXPECT_EQ(m68020_get_register(nullptr, 99), 0u);
}

// The manual's table, in the manual's terms (N xor V for the signed tests),
// with junk in the flag bits that do not count.
TEST_F(State, SixteenConditionsAgainstTheTruthTable) {
  using Test = bool (*)();
  // The condition is a template argument, so each one is a separate function; the table lets the
  // loop below pick it by number.
  const Test inlined[16] = {
      m68020_condition_is<0>,  m68020_condition_is<1>,  m68020_condition_is<2>,  m68020_condition_is<3>,
      m68020_condition_is<4>,  m68020_condition_is<5>,  m68020_condition_is<6>,  m68020_condition_is<7>,
      m68020_condition_is<8>,  m68020_condition_is<9>,  m68020_condition_is<10>, m68020_condition_is<11>,
      m68020_condition_is<12>, m68020_condition_is<13>, m68020_condition_is<14>, m68020_condition_is<15>};
  // All 32 codes are tried, although X takes part in no condition and must not affect the results.
  for (uint32_t ccr = 0; ccr < 32; ++ccr) {
    const bool C = ccr & 1, V = ccr & 2, Z = ccr & 4, N = ccr & 8;
    const bool want[16] = {true,  false, !C && !Z, C || Z, !C, C,      !Z,           Z,
                           !V,    V,     !N,       N,      N == V, N != V, N == V && !Z, Z || N != V};
    m68020_set_ccr(ccr);
    // The masks leave out the bit that counts, bit 8 for X and C and bit 7 for N and V, so the
    // flags set just above keep their meaning.
    c().flag_x |= 0xfeff0000;
    c().flag_n |= 0xffffff7f;
    c().flag_v |= 0x7f7f7f7f;
    c().flag_c |= 0xfffffeff;
    // The whole word counts for Z, so junk is possible only when Z is clear. Any bit set here with
    // Z wanted would change the condition.
    if (!Z) c().flag_notz = 0x80000000;
    for (int cc = 0; cc < 16; ++cc) {
      EXPECT_EQ(m68020_condition_true(cc), want[cc]) << "ccr " << ccr << " cc " << cc;
      EXPECT_EQ(inlined[cc](), want[cc]) << "ccr " << ccr << " cc " << cc;
    }
  }
}

// Kinds 3 and 4 share cycle class, SR mask and the tuning words checked here; they differ in the
// kind bit and in the address mask, 24 bits against 32. The kind bit is 1 << (kind - 1).
TEST_F(State, KindSelectionSetsItsWordsAndNothingElse) {
  struct Case {
    int kind;
    uint32_t kind_bit, addr_mask, sr_mask;
    int cycle_class;
    int32_t tune0, tune3, tune8;
  } cases[] = {
      {1, 1, 0x00ffffff, 0xa71f, 0, -2, 2, 132},
      {2, 2, 0x00ffffff, 0xa71f, 1, -4, 6, 130},
      {3, 4, 0x00ffffff, 0xf71f, 2, -2, 4, 518},
      {4, 8, 0xffffffff, 0xf71f, 2, -2, 4, 518},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    // Marks in a register, the PC and the prefetch address show that switching kind does not reset
    // the processor.
    c().regs[3] = 0x33;
    c().pc = 0x1234;
    c().prefetch_addr = 0x1230;
    EXPECT_EQ(m68020_set_kind(k.kind), k.kind);
    EXPECT_EQ(c().kind_bit, k.kind_bit);
    EXPECT_EQ(c().addr_mask, k.addr_mask);
    EXPECT_EQ(c().sr_valid_mask, k.sr_mask);
    EXPECT_EQ(c().kind_cycles, m68020_cycle_tables[k.cycle_class]);
    EXPECT_EQ(c().kind_exception_cycles, m68020_exception_cycle_tables[k.cycle_class]);
    EXPECT_EQ(c().tuning[0], k.tune0);
    EXPECT_EQ(c().tuning[3], k.tune3);
    EXPECT_EQ(c().tuning[8], k.tune8);
    EXPECT_EQ(c().regs[3], 0x33u);
    EXPECT_EQ(c().pc, 0x1234u);
    EXPECT_EQ(c().prefetch_addr, 0x1230u);
    EXPECT_EQ(m68020_get_register(nullptr, M68020_R_KIND), uint32_t(k.kind));
  }
  // Kind 7 (and 0) change nothing; the number read stays the old kind's.
  const M68020Context before = c();
  // Both calls return the number they were given even when they refuse it, so the return value
  // does not tell whether the kind changed. The last kind set in the loop was 4, which is what is
  // read back below.
  EXPECT_EQ(m68020_set_register(M68020_R_KIND, 7), 7u);
  EXPECT_EQ(m68020_set_kind(0), 0);
  EXPECT_EQ(std::memcmp(&before, &c(), sizeof before), 0);
  EXPECT_EQ(m68020_get_register(nullptr, M68020_R_KIND), 4u);
}

TEST_F(State, ContextCopiesAreWhole) {
  // A null destination copies nothing but still returns the size, so a caller can ask how much
  // room to reserve.
  EXPECT_EQ(m68020_get_context(nullptr), sizeof(M68020Context));
  EXPECT_EQ(m68020_context_size(), sizeof(M68020Context));
  M68020Context saved;
  std::memset(&saved, 0xee, sizeof saved);
  const M68020Context guard = saved;
  EXPECT_EQ(m68020_copy_context_out(nullptr), sizeof saved);
  EXPECT_EQ(std::memcmp(&saved, &guard, sizeof saved), 0);
  c().regs[0] = 0x1234;
  m68020_get_context(&saved);
  c().regs[0] = 0;
  // Cleared after the save, so a non-null hook later can only have come from the saved record.
  c().irq_ack_hook = nullptr;
  m68020_set_context(&saved);
  EXPECT_EQ(c().regs[0], 0x1234u);
  EXPECT_NE(c().irq_ack_hook, nullptr);  // the hooks travel with the record
  m68020_copy_context_in(nullptr);       // nothing given: nothing changes
  EXPECT_EQ(c().regs[0], 0x1234u);
}

TEST_F(State, PreSaveAndPostLoad) {
  // Bit 0 is stopped and bit 1 is halted. Saving splits them into two words holding 0 or 1, so
  // halted is stored as 1, not 2.
  c().halt_bits = 3;
  m68020_set_sr(0x2715);
  m68020_pre_save();
  EXPECT_EQ(m68020_save_sr, 0x2715);
  EXPECT_EQ(m68020_save_stopped, 1);
  EXPECT_EQ(m68020_save_halted, 1);

  // Any nonzero word counts as set, and stopped wins over halted: 1 and 1 load as 1, not 3. A
  // record saved with both bits therefore does not come back with both.
  struct Case {
    int stopped, halted;
    uint32_t halt_bits;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 1}, {5, 9, 1}};
  for (const Case& k : cases) {
    m68020_save_stopped = k.stopped;
    m68020_save_halted = k.halted;
    m68020_post_load();
    EXPECT_EQ(c().halt_bits, k.halt_bits) << k.stopped << " " << k.halted;
  }

  // The SR word comes back without a stack exchange; the fetch base follows PC.
  c().regs[15] = 0x7777;
  // The user slot differs from the live A7, so an exchange on load would be visible in either of
  // them.
  c().stack_bank[0] = 0x1111;
  c().pc = 0x2468;
  const int rebases = ram().rebases;
  m68020_save_sr = 0xffff;
  m68020_post_load();
  EXPECT_EQ(m68020_get_sr(), 0xf71fu);
  EXPECT_EQ(c().regs[15], 0x7777u);
  EXPECT_EQ(ram().rebases, rebases + 1);
  // This load goes from S and M set to user state. Through m68020_set_sr that would put 0x1111 in
  // A7; here both the live pointer and the slot must stay as they are.
  m68020_save_sr = 0x0004;
  m68020_post_load();
  EXPECT_EQ(m68020_get_sr(), 0x0004u);
  EXPECT_EQ(c().regs[15], 0x7777u);
  EXPECT_EQ(c().stack_bank[0], 0x1111u);
}

}  // namespace
}  // namespace m68020test
