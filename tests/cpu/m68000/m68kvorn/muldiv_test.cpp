// Multiply and divide of the second 68000-family core: the word forms by
// value, the long forms by value and over random tables checked against the
// host's 64- and 128-bit arithmetic in an assembled loop, overflow, the zero
// divide and the kinds without the long forms.
#include <gtest/gtest.h>

#include <random>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

using MulDiv = Flat;

constexpr uint32_t kN = 8, kZ = 4, kV = 2, kC = 1, kX = 0x10;

// D0 is operand and destination in one. want_ccr leaves out X, which the check adds because no
// form may change it. A word division leaves the remainder in the upper half and the quotient in
// the lower, so 100 / 7 gives 0x0002000e.
struct WordCase {
  const char* name;
  uint16_t opcode;  // source D1, destination D0
  uint32_t d0, d1, want_d0, want_ccr;
};

TEST_F(MulDiv, WordForms) {
  const WordCase cases[] = {
      {"MULS -1 * -1", 0xc1c1, 0xffff, 0xffff, 1, 0},
      {"MULU 0xFFFF * 0xFFFF", 0xc0c1, 0xffff, 0xffff, 0xfffe0001, kN},
      {"MULS 0x8000 * 0x8000", 0xc1c1, 0x8000, 0x8000, 0x40000000, 0},
      {"MULS 0x8000 * 1", 0xc1c1, 0xabcd8000, 1, 0xffff8000, kN},
      {"MULU by zero", 0xc0c1, 0x1234, 0, 0, kZ},
      {"DIVU overflow", 0x80c1, 0x00010000, 1, 0x00010000, kV | kC},
      {"DIVS -7 / 2", 0x81c1, 0xfffffff9, 2, 0xfffffffd, kN},
      {"DIVS 0x80000000 / -1 overflows", 0x81c1, 0x80000000, 0xffff, 0x80000000, kV | kC},
      {"DIVS 0x80000000 / 1 overflows", 0x81c1, 0x80000000, 1, 0x80000000, kV | kC},
      {"DIVU 100 / 7", 0x80c1, 100, 7, 0x0002000e, 0},
      {"DIVS -32768 fits", 0x81c1, 0xffff0000, 2, 0x00008000, kN},
      {"DIVS 32768 overflows", 0x81c1, 0x00010000, 2, 0x00010000, kV | kC},
  };
  for (const WordCase& t : cases) {
    SCOPED_TRACE(t.name);
    code({t.opcode});
    c().regs[0] = t.d0;
    c().regs[1] = t.d1;
    // With C set beforehand, a result that fits has to clear it, while the overflow rows expect V
    // and C together.
    m68020_set_ccr(kX | kC);  // C survives an overflow; X every form
    step();
    EXPECT_EQ(c().regs[0], t.want_d0);
    EXPECT_EQ(m68020_get_sr() & 0x1f, kX | t.want_ccr);
  }
}

// The cost may not depend on the operands: 0 * 0 and 0xffff * 0xffff share one count, and DIVU is
// timed with a quotient too large for 16 bits. The cycles columns are indexed by kind - 1.
TEST_F(MulDiv, WordCyclesAreFixed) {
  const struct {
    uint16_t opcode;
    uint32_t d0, d1;
    int cycles[4];
  } cases[] = {
      {0xc0c1, 0, 0, {54, 30, 27, 27}},         {0xc0c1, 0xffff, 0xffff, {54, 30, 27, 27}},
      {0xc1c1, 0x5555, 0x5555, {54, 32, 27, 27}}, {0x80c1, 0xffffffff, 1, {140, 108, 44, 44}},
      {0x81c1, 1, 3, {158, 122, 56, 56}},
  };
  for (const KindCase& k : kAllKinds) {
    boot(k.kind);
    for (const auto& t : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " " << std::hex << t.opcode);
      code({t.opcode});
      c().regs[0] = t.d0;
      c().regs[1] = t.d1;
      EXPECT_EQ(step(), t.cycles[k.kind - 1]);
    }
  }
}

// The expected time is the division's own cost plus that of the exception: on the first kind
// DIVU.W (A0)+ takes 144 + 38 = 182 cycles.
TEST_F(MulDiv, ZeroDivideKeepsEveryFlag) {
  const struct {
    const char* name;
    std::initializer_list<uint16_t> words;
    int base[4];
  } cases[] = {
      {"DIVU.W (A0)+", {0x80d8}, {144, 112, 48, 48}},
      {"DIVS.W #0", {0x81fc, 0x0000}, {162, 126, 58, 58}},
      {"DIVU.L (A0)+", {0x4c58, 0x1002}, {0, 0, 0, 88}},
  };
  const int vector5[] = {38, 44, 38, 38};
  for (const KindCase& k : kAllKinds)
    for (const auto& t : cases) {
      // A base of 0 marks a form the kind does not have.
      if (t.base[k.kind - 1] == 0) continue;
      SCOPED_TRACE(testing::Message() << k.name << " " << t.name);
      boot(k.kind);
      code(t.words);
      // D0 is the destination of the word forms and D1 the quotient register of DIVU.L with
      // extension 0x1002; a zero divide must leave both as they were.
      c().regs[0] = 0x12345678;
      c().regs[1] = 0x9abcdef0;
      c().regs[2] = 0x0badf00d;
      c().regs[8] = 0x6000;
      // A long of zero serves the word and the long operand read alike.
      ram().poke32(0x6000, 0);
      m68020_set_ccr(0x1f);
      const int cycles = step();
      EXPECT_EQ(cycles, t.base[k.kind - 1] + vector5[k.kind - 1]);
      EXPECT_EQ(c().pc, vector_target(5));
      EXPECT_EQ(c().regs[0], 0x12345678u);
      EXPECT_EQ(c().regs[1], 0x9abcdef0u);
      // The frame holds the status word at sp and the return address at sp + 2. The flags are
      // checked there and in the live register, since entering the exception must not alter them
      // either.
      const uint32_t sp = c().regs[15];
      EXPECT_EQ(ram().peek16(sp) & 0x1f, 0x1fu);
      EXPECT_EQ(m68020_get_sr() & 0x1f, 0x1fu);
      // After the whole instruction, the (A0)+ step made.
      EXPECT_EQ(ram().peek32(sp + 2), kStart + 2 * uint32_t(t.words.size()));
      // DIVS.W #0 reads its divisor from the instruction stream, so A0 says nothing there. The
      // one-word DIVU.W steps A0 by 2, the two-word DIVU.L by 4.
      if (t.words.begin()[0] != 0x81fc) {
        EXPECT_EQ(c().regs[8], t.words.size() == 1 ? 0x6002u : 0x6004u);
      }
      if (k.kind >= M68020_KIND_68EC020) {
        // The top nibble is the format and the low bits the vector offset, 5 * 4 = 0x14.
        EXPECT_EQ(ram().peek16(sp + 6), 0x2014u);  // format 2, vector 5
        EXPECT_EQ(ram().peek32(sp + 8), kStart);   // the division's own address
      }
    }
}

// In ext, bit 11 selects signed and bit 10 the 64-bit form. D2 holds the low long or the quotient,
// D3 the high long or the remainder, and a 64-bit dividend is D3:D2.
struct LongCase {
  const char* name;
  uint16_t opcode, ext;  // source D1
  uint32_t d1, d2, d3, want_d2, want_d3, want_ccr;
};

// A 7 in D3 that survives shows that the form wrote no second register. Where both fields name D2,
// the low long or the quotient must win: 10 / 3 leaves 3, not the remainder 1.
TEST_F(MulDiv, LongForms) {
  // ext: Dl or Dq in bits 14-12 (D2), Dh or Dr in bits 2-0 (D3).
  const LongCase cases[] = {
      {"MULU.L 0x10000 * 0x10000", 0x4c01, 0x2003, 0x10000, 0x10000, 7, 0, 7, kZ | kV},
      {"MULS.L 0x10000 * 0x8000", 0x4c01, 0x2803, 0x10000, 0x8000, 7, 0x80000000, 7, kN | kV},
      {"MULS.L -1 * 1", 0x4c01, 0x2803, 0xffffffff, 1, 7, 0xffffffff, 7, kN},
      {"MULS.L 64 0x80000000^2", 0x4c01, 0x2c03, 0x80000000, 0x80000000, 7, 0, 0x40000000, 0},
      {"MULS.L 64 0x80000000 * 1", 0x4c01, 0x2c03, 0x80000000, 1, 7, 0x80000000, 0xffffffff, kN},
      {"MULU.L 64 -1 * -1", 0x4c01, 0x2403, 0xffffffff, 0xffffffff, 7, 1, 0xfffffffe, kN},
      {"MULU.L 64 Dh = Dl", 0x4c01, 0x2402, 0xffffffff, 0xffffffff, 7, 1, 7, kN},
      {"DIVS.L 32 0x80000000 / -1 overflows", 0x4c41, 0x2803, 0xffffffff, 0x80000000, 7, 0x80000000, 7, kV | kC},
      {"DIVS.L 32 Dr = Dq", 0x4c41, 0x2802, 5, 0xfffffff1, 0, 0xfffffffd, 0, kN},
      {"DIVU.L 32 with remainder", 0x4c41, 0x2003, 7, 100, 0, 14, 2, 0},
      {"DIVU.L 64 h = d overflows", 0x4c41, 0x2403, 5, 0, 5, 0, 5, kV | kC},
      {"DIVS.L 64 0:0x80000000 / -1", 0x4c41, 0x2c03, 0xffffffff, 0x80000000, 0, 0x80000000, 0, kN},
      {"DIVS.L 64 -2^31 / 1 fits", 0x4c41, 0x2c03, 1, 0x80000000, 0xffffffff, 0x80000000, 0, kN},
      {"DIVS.L 64 2^31 / 1 overflows", 0x4c41, 0x2c03, 1, 0x80000000, 0, 0x80000000, 0, kV | kC},
      {"DIVU.L 64 1:0 / 2", 0x4c41, 0x2403, 2, 0, 1, 0x80000000, 0, kN},
      {"DIVS.L 64 -7 / 2", 0x4c41, 0x2c03, 2, 0xfffffff9, 0xffffffff, 0xfffffffd, 0xffffffff, kN},
      {"DIVU.L 32 Dr = Dq", 0x4c41, 0x2002, 3, 10, 0, 3, 0, 0},
      {"DIVU.L 64 Dr = Dq overflows", 0x4c41, 0x2402, 3, 10, 0, 10, 0, kV | kC},
  };
  for (const LongCase& t : cases) {
    SCOPED_TRACE(t.name);
    code({t.opcode, t.ext});
    c().regs[1] = t.d1;
    c().regs[2] = t.d2;
    c().regs[3] = t.d3;
    m68020_set_ccr(kX | kC);
    step();
    EXPECT_EQ(c().regs[2], t.want_d2);
    EXPECT_EQ(c().regs[3], t.want_d3);
    EXPECT_EQ(m68020_get_sr() & 0x1f, kX | t.want_ccr);
    EXPECT_EQ(c().pc, kStart + 4);
  }
}

TEST_F(MulDiv, LongFormsNeedThe68020) {
  // Cycles of the illegal instruction exception, indexed by kind - 1.
  const int illegal[] = {34, 38, 20};
  for (int kind : {M68020_KIND_68000, M68020_KIND_68010, M68020_KIND_68EC020})
    for (uint16_t op : {uint16_t(0x4c18), uint16_t(0x4c58)}) {  // MULS.L (A0)+ and DIVS.L (A0)+
      SCOPED_TRACE(testing::Message() << kind << " " << std::hex << op);
      boot(kind);
      code({op, 0x2c03});
      c().regs[8] = 0x6000;
      c().regs[2] = 0x1234;
      EXPECT_EQ(step(), illegal[kind - 1]);
      EXPECT_EQ(c().pc, vector_target(4));
      // An untouched A0 shows that the opcode is refused before its (A0)+ operand is evaluated.
      EXPECT_EQ(c().regs[8], 0x6000u);
      EXPECT_EQ(c().regs[2], 0x1234u);
      EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);  // no word consumed
    }
}

// ---- random tables through the assembled loop ------------------------------------

class LongLoop : public Assembled {
 protected:
  const char* source() const override { return "longmuldiv"; }
};

constexpr uint32_t kInputs = 0x20000, kOutputs = 0x60000;
// Eight operations store a 2-byte ccr each and 14 longs between them: 16 + 56 = 72.
constexpr uint32_t kEntryOut = 72;  // bytes of results per entry

// V is added by the callers. X and C are never expected, so the loop has to store them clear.
uint32_t nz(uint32_t n_bit, bool zero) { return (n_bit ? kN : 0) | (zero ? kZ : 0); }

// What each operation of the loop leaves, in the loop's order.
std::vector<uint32_t> expected(uint32_t a, uint32_t b, uint32_t h) {
  std::vector<uint32_t> w;  // ccr, longs ...
  const uint64_t pu = uint64_t(a) * b;
  // Sign extension to 64 bits first keeps the product exact; its magnitude is at most 2^62.
  const uint64_t ps = uint64_t(int64_t(int32_t(a)) * int32_t(b));
  for (uint64_t p : {pu, ps}) w.insert(w.end(), {nz(uint32_t(p >> 63), p == 0), uint32_t(p >> 32), uint32_t(p)});
  // The 32-bit forms take N and Z from the low long alone: 0x10000 * 0x10000 gives 0 with Z and V.
  w.insert(w.end(), {nz(uint32_t(pu >> 31) & 1, uint32_t(pu) == 0) | ((pu >> 32) ? kV : 0), uint32_t(pu)});
  // A signed product fits when its low long, sign-extended, gives it back. 0x10000 * 0x8000 does
  // not: 0x80000000 would read as negative.
  const bool fits = int64_t(ps) == int64_t(int32_t(uint32_t(ps)));
  w.insert(w.end(), {nz(uint32_t(ps >> 31) & 1, uint32_t(ps) == 0) | (fits ? 0 : kV), uint32_t(ps)});
  // Results are listed remainder first, then quotient. On overflow only V is set and both
  // registers keep their old contents.
  auto quotient = [&w](bool ok, uint32_t q, uint32_t r, uint32_t old_r, uint32_t old_q) {
    if (!ok) w.insert(w.end(), {kV, old_r, old_q});
    else w.insert(w.end(), {nz(q >> 31, q == 0), r, q});
  };
  const unsigned __int128 du = (unsigned __int128)(uint64_t(h) << 32 | a);
  const unsigned __int128 qu = du / b;
  quotient(qu >> 32 == 0, uint32_t(qu), uint32_t(du % b), h, a);
  // 128 bits also hold -2^63 / -1, which would overflow the host's 64-bit division.
  const __int128 ds = int64_t(uint64_t(h) << 32 | a);
  const __int128 qs = ds / int32_t(b);
  quotient(qs >= INT32_MIN && qs <= INT32_MAX, uint32_t(qs), uint32_t(ds - qs * int32_t(b)), h, a);
  quotient(true, a / b, a % b, 0, a);
  // Widening makes 0x80000000 / -1 a plain 2^31 on the host. That is the only quotient out of
  // range, so the upper bound is the only test needed; the remainder register is then expected to
  // hold 0.
  const int64_t q32 = int64_t(int32_t(a)) / int32_t(b);
  quotient(q32 <= INT32_MAX, uint32_t(q32), uint32_t(int64_t(int32_t(a)) - q32 * int32_t(b)), 0, a);
  return w;
}

TEST_F(LongLoop, RandomTablesMatchHostArithmetic) {
  if (!program().error.empty()) GTEST_SKIP() << program().error;
  // The fixed seed gives the same table on every run, so a failing entry can be reproduced.
  std::mt19937 rng(20261227);
  const uint32_t specials[] = {0, 1, 2, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffffffe, 0x10000};
  std::vector<std::array<uint32_t, 3>> inputs;
  for (int i = 0; i < 400; ++i) {
    uint32_t a = rng(), b = rng(), h = rng();
    if (i % 4 == 1) a = specials[rng() % 8];
    if (i % 4 == 2) b = specials[rng() % 8];
    if (i % 3 == 0) b >>= rng() % 32;
    // expected() divides by b, and so does the next line, so zeros from the specials or the shift
    // must be replaced before that.
    if (b == 0) b = 3;
    // h is the upper half of the 64-bit dividend. h % b is below b, which makes the unsigned
    // quotient fit; 0 or 0xffffffff gives a small positive or negative dividend. Odd entries keep
    // a random h and often overflow.
    if (i % 2 == 0) h = i % 8 == 0 ? (int32_t(h) < 0 ? 0xffffffff : 0) : h % b;  // mostly in range
    inputs.push_back({a, b, h});
  }
  // Quotients at the ends of the signed range, and the pairs apart.
  for (const auto& e : std::vector<std::array<uint32_t, 3>>{{0x80000000, 1, 0xffffffff},
                                                            {0x80000000, 0xffffffff, 0},
                                                            {0x7fffffff, 1, 0},
                                                            {0x80000000, 1, 0},
                                                            {0, 2, 0x7fffffff},
                                                            {0x80000000, 0xffffffff, 0xffffffff}})
    inputs.push_back(e);
  ram().load(kStart, program().image);
  c().pc = at("start");
  c().prefetch_addr = 1;
  // Each entry is 12 bytes, in the order a, b, h.
  for (size_t i = 0; i < inputs.size(); ++i)
    for (size_t j = 0; j < 3; ++j) ram().poke32(kInputs + uint32_t(12 * i + 4 * j), inputs[i][j]);
  c().regs[8] = kInputs;
  c().regs[9] = kOutputs;
  // The loop counter starts at the number of entries less one, 405 for the 406 here.
  c().regs[6] = uint32_t(inputs.size() - 1);
  // The pc is compared only between slices, so the program has to stay at finish once it gets
  // there. The slice limit ends a runaway loop, which the assertion below then reports.
  for (int slice = 0; slice < 1000 && c().pc != at("finish"); ++slice) m68020_core_execute(100000);
  ASSERT_EQ(c().pc, at("finish"));

  // The order must match both the loop and expected(), and the sum of 14 longs must agree with
  // kEntryOut.
  const int longs_per_op[] = {2, 2, 1, 1, 2, 2, 2, 2};
  const char* const ops[] = {"MULU.L 64", "MULS.L 64", "MULU.L 32", "MULS.L 32",
                             "DIVU.L 64", "DIVS.L 64", "DIVUL.L",   "DIVSL.L"};
  int failures = 0;
  // The limit is tested between entries, so all eight operations of a failing entry are still
  // reported.
  for (size_t i = 0; i < inputs.size() && failures < 10; ++i) {
    const auto [a, b, h] = inputs[i];
    const std::vector<uint32_t> want = expected(a, b, h);
    // Two cursors move together: at_out counts bytes in emulated memory, k elements of want. A
    // 64-bit multiply or a division advances them by 10 and 3, a 32-bit multiply by 6 and 2.
    uint32_t at_out = kOutputs + uint32_t(i) * kEntryOut;
    size_t k = 0;
    for (int op = 0; op < 8; ++op) {
      std::vector<uint32_t> got = {ram().peek16(at_out)};
      at_out += 2;
      for (int l = 0; l < longs_per_op[op]; ++l, at_out += 4) got.push_back(ram().peek32(at_out));
      const std::vector<uint32_t> w(want.begin() + long(k), want.begin() + long(k + got.size()));
      k += got.size();
      if (got != w) ++failures;
      EXPECT_EQ(got, w) << ops[op] << " of " << std::hex << h << ":" << a << " and " << b;
    }
  }
}

}  // namespace
}  // namespace m68020test
