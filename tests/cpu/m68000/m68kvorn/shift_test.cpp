// Shifts and rotates of the second 68000-family core against a reference
// that moves one bit at a time: every kind of shift, each size, register
// counts around the size and modulo 64, immediate counts, the memory forms
// and their cycles.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"
#include "cpu/m68000/m68kvorn_ops.h"

namespace m68020test {
namespace {

using Shifts = Flat;

// Bits 4-3 of the register forms; the memory forms carry it in bits 10-9.
enum Type : uint32_t { AS = 0, LS = 1, ROX = 2, RO = 3 };
// Indexed as [left][type], so the columns must stay in the order of the Type values.
const char* const kTypeNames[2][4] = {{"ASR", "LSR", "ROXR", "ROR"}, {"ASL", "LSL", "ROXL", "ROL"}};

// Each field holds exactly 0 or 1. The defaulted comparison relies on that, so reference and
// flags_of both reduce their bits before filling it.
struct Flags {
  uint32_t x, n, z, v, c;
  bool operator==(const Flags&) const = default;
};
struct Shifted {
  uint32_t value;
  Flags flags;
};

// The manual's definition, one bit per step; bits: 8, 16 or 32.
Shifted reference(Type type, bool left, int bits, uint32_t v, int count, uint32_t x) {
  // Shifting 1u by 32 is undefined, so the long size needs its own mask.
  const uint32_t mask = bits == 32 ? 0xffffffffu : (1u << bits) - 1;
  const uint32_t msb = 1u << (bits - 1);
  v &= mask;
  uint32_t c = 0, overflow = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t top = (v & msb) ? 1 : 0, bottom = v & 1;
    if (left) {
      c = top;
      const uint32_t in = type == RO ? top : type == ROX ? x : 0;
      v = ((v << 1) | in) & mask;
      // V is sticky: it records a sign change at any step, not a difference between first and last
      // sign. The byte 0x40 shifted left by 2 goes 0x80, then 0x00, and keeps V = 1 although both
      // ends are positive.
      if (type == AS && ((v & msb) ? 1u : 0u) != top) overflow = 1;
    } else {
      c = bottom;
      // ASR feeds the old sign bit back in, LSR a zero, ROR the bit that just left, and ROXR the X
      // of the previous step.
      const uint32_t in = type == RO ? bottom : type == ROX ? x : type == AS ? top : 0;
      v = (v >> 1) | (in ? msb : 0);
    }
    // ROX reads this X on its next step, which makes it a rotate through bits + 1 places. Plain
    // rotates leave X as it was given.
    if (type != RO) x = c;
  }
  // With a count of zero the loop never runs, so V is 0 and X is unchanged. C is cleared except
  // for ROX, which copies X into it.
  if (count == 0) c = type == ROX ? x : 0;
  return {v, {x, (v & msb) ? 1u : 0u, v == 0 ? 1u : 0u, overflow, c}};
}

// Takes the bits in the field order of Flags: X is bit 4, then N, Z, V, and C at bit 0.
Flags flags_of(uint32_t sr) { return {(sr >> 4) & 1, (sr >> 3) & 1, (sr >> 2) & 1, (sr >> 1) & 1, sr & 1}; }

constexpr uint32_t size_field(int bits) { return bits == 8 ? 0 : bits == 16 ? 1 : 2; }

// Base cycles of the register rows by class (0 the 68000, 2 the 68020).
int register_base(Type type, bool left, int bits, bool count_in_register, int cycle_class) {
  // The caller adds the part that depends on the count. On class 0 only the size matters; on the
  // other class only the operation, the direction of AS, and for LS where the count comes from.
  if (cycle_class == 0) return bits == 32 ? 8 : 6;
  switch (type) {
    case AS: return left ? 8 : 6;
    case LS: return count_in_register ? 6 : 4;
    case ROX: return 12;
    default: return 8;
  }
}

TEST_F(Shifts, RegisterCountsAgainstTheReference) {
  const int counts[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65};
  const uint32_t values[] = {0x8000c001u, 0x40000081u, 0xffffffffu, 0x00000000u, 0x5a5a5a5au};
  for (const KindCase& k : {kAllKinds[0], kAllKinds[3]}) {
    boot(k.kind);
    const int cycle_class = k.kind == M68020_KIND_68000 ? 0 : 2;
    const int per_count = cycle_class == 0 ? 2 : 1;
    for (uint32_t type : {AS, LS, ROX, RO})
      for (bool left : {false, true})
        for (int bits : {8, 16, 32})
          for (int count : counts)
            for (uint32_t value : values)
              for (uint32_t x : {0u, 1u}) {
                // Bit 5 takes the count from a register, 1 << 9 names D1, and the low three bits
                // leave D0 as the operand. ROXL.W gives 0xe020 | 0x200 | 0x100 | 0x40 | 0x10 =
                // 0xe370.
                const uint16_t op = uint16_t(0xe020 | 1 << 9 | uint32_t(left) << 8 | size_field(bits) << 6 | type << 3);
                SCOPED_TRACE(testing::Message() << k.name << " " << kTypeNames[left][type] << "." << bits << " by "
                                                << count << " of " << std::hex << value << " X " << x);
                code({op});
                c().regs[0] = value;
                c().regs[1] = uint32_t(count) | 0x12345600u;  // only bits 5-0 count
                // N, Z, V and C all start set, so a zero count has to clear V and C actively
                // rather than leave them alone.
                m68020_set_ccr(x << 4 | 0x0f);
                const int cycles = step();
                // The reduced count drives both the result and the cycles. A count of 65 acts as
                // 1, and 64 costs the base alone; ASR.L by 63 on the 68000 costs 8 + 2 * 63 = 134.
                const int n = count & 63;
                const Shifted want = reference(Type(type), left, bits, value, n, x);
                // Byte and word forms must leave the upper part of the register alone: for a byte,
                // keep is 0xffffff00. The long case avoids a shift by 32.
                const uint32_t keep = bits == 32 ? 0 : ~((1u << bits) - 1);
                EXPECT_EQ(c().regs[0], (value & keep) | want.value);
                EXPECT_EQ(flags_of(m68020_get_sr()), want.flags);
                EXPECT_EQ(cycles, register_base(Type(type), left, bits, true, cycle_class) + per_count * n);
              }
  }
}

TEST_F(Shifts, ImmediateCountsAndTheBuildersAdjustment) {
  for (const KindCase& k : {kAllKinds[0], kAllKinds[1], kAllKinds[3]}) {
    boot(k.kind);
    // Every kind here other than the 68020 uses the class 0 formula, so the 68010 is expected to
    // cost the same as the 68000.
    const int cycle_class = k.kind == M68020_KIND_68020 ? 2 : 0;
    for (uint32_t type : {AS, LS, ROX, RO})
      for (bool left : {false, true})
        for (int bits : {8, 16, 32})
          for (int count = 1; count <= 8; ++count) {
            // The count field has three bits, and 8 is encoded as 0: ASR.B #8,D0 is 0xe000 and
            // ASR.B #1,D0 is 0xe200.
            const uint16_t op =
                uint16_t(0xe000 | uint32_t(count & 7) << 9 | uint32_t(left) << 8 | size_field(bits) << 6 | type << 3);
            SCOPED_TRACE(testing::Message() << k.name << " " << kTypeNames[left][type] << "." << bits << " #" << count);
            code({op});
            c().regs[0] = 0xc3a50f81u;
            // X is set to match the last argument of reference below, so the ROX forms shift in a
            // one first.
            m68020_set_ccr(0x10);
            const int cycles = step();
            const Shifted want = reference(Type(type), left, bits, 0xc3a50f81u, count, 1);
            const uint32_t keep = bits == 32 ? 0 : ~((1u << bits) - 1);
            EXPECT_EQ(c().regs[0], (0xc3a50f81u & keep) | want.value);
            EXPECT_EQ(flags_of(m68020_get_sr()), want.flags);
            // On the 68020 an immediate shift costs the same for any count; on class 0 each place
            // adds 2.
            EXPECT_EQ(cycles, register_base(Type(type), left, bits, false, cycle_class) +
                                  (cycle_class == 0 ? 2 * count : 0));
          }
  }
  // ASR.B #8,D0 and ASR.B #1,D0.
  const struct {
    // Written out as plain totals, independent of register_base: 6 + 2 * 8 = 22 and 6 + 2 * 1 = 8
    // on the 68000, a flat 6 on the 68020.
    int kind;
    int by8, by1;
  } asr[] = {{M68020_KIND_68000, 22, 8}, {M68020_KIND_68020, 6, 6}};
  for (const auto& a : asr) {
    boot(a.kind);
    code({0xe000});
    EXPECT_EQ(step(), a.by8);
    code({0xe200});
    EXPECT_EQ(step(), a.by1);
  }
}

// 0x01 reaches the sign bit on the seventh step and leaves on the eighth, so V and C are both set.
// 0xff stays negative for seven steps and turns to zero on the last, which also sets V.
TEST_F(Shifts, AslOverflowByEight) {
  const struct {
    uint32_t byte;
    uint32_t v, c;
  } cases[] = {{0x01, 1, 1}, {0xff, 1, 1}, {0x00, 0, 0}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.byte);
    code({0xe100});  // ASL.B #8,D0
    c().regs[0] = 0xabcdef00u | t.byte;
    step();
    EXPECT_EQ(c().regs[0], 0xabcdef00u);
    // Multiplying by 0x11 puts the carry in both X and C. Z is always expected because the byte
    // ends as 0; for 0x01 the sum is 0x11 | 4 | 2 = 0x17.
    EXPECT_EQ(m68020_get_sr() & 0x1f, t.c * 0x11 | 4 | t.v * 2);
  }
}

TEST_F(Shifts, MemoryFormsShiftOneWord) {
  const uint16_t words[] = {0x8001, 0x4000, 0xc000, 0x0000};
  for (const KindCase& k : {kAllKinds[0], kAllKinds[3]}) {
    boot(k.kind);
    for (uint32_t type : {AS, LS, ROX, RO})
      for (bool left : {false, true})
        for (uint16_t w : words) {
          SCOPED_TRACE(testing::Message() << k.name << " " << kTypeNames[left][type] << ".W (A0) of " << w);
          // Size bits 11 select the memory form, and 0x10 in the low six bits is (A0). The type
          // sits at bit 9 here, so ROL.W (A0) is 0xe7d0.
          code({uint16_t(0xe0d0 | type << 9 | uint32_t(left) << 8)});
          c().regs[8] = 0x6001;  // odd: passed to the memory slots as it is
          ram().poke16(0x6001, w);
          m68020_set_ccr(0x10);
          const int cycles = step();
          const Shifted want = reference(Type(type), left, 16, w, 1, 1);
          EXPECT_EQ(ram().peek16(0x6001), want.value);
          EXPECT_EQ(flags_of(m68020_get_sr()), want.flags);
          const int base020 = type == RO ? 11 : (type == AS && left) ? 10 : 9;
          EXPECT_EQ(cycles, k.kind == M68020_KIND_68000 ? 12 : base020);
        }
  }
  // (A7)+ and -(A7) step by 2; (d16,A0) reads its displacement.
  code({0xe6df, 0xe6e7, 0xe3e8, 0x0010});
  // The three instructions run in turn: ROR.W (A7)+, ROR.W -(A7), then LSL.W (16,A0), which turns
  // 0x4001 at 0x6010 into 0x8002. They take four words, hence the final PC of kStart + 8.
  c().regs[15] = 0x7000;
  c().regs[8] = 0x6000;
  ram().poke16(0x6010, 0x4001);
  step();
  EXPECT_EQ(c().regs[15], 0x7002u);
  step();
  EXPECT_EQ(c().regs[15], 0x7000u);
  step();
  EXPECT_EQ(ram().peek16(0x6010), 0x8002u);
  EXPECT_EQ(c().pc, kStart + 8);
}

// One register is both count and operand, so the count has to be taken from the old value. In the
// second case 4 shifted by 4 gives 0x40.
TEST_F(Shifts, CountRegisterIsReadBeforeTheWrite) {
  code({0xe1a8});  // LSL.L D0,D0
  c().regs[0] = 0x21;  // 33: the result is 0
  step();
  EXPECT_EQ(c().regs[0], 0u);
  code({0xe3a9});  // LSL.L D1,D1 with 4
  c().regs[1] = 4;
  step();
  EXPECT_EQ(c().regs[1], 0x40u);
}

// Entry n has the top n bits of the operand set, and counts beyond the size stay at the full mask:
// entry 3 for words is 0xe000 and entry 17 is 0xffff. The byte and long tables must be indexable
// up to 64.
TEST_F(Shifts, MaskTables) {
  EXPECT_EQ(m68020_shift_mask_8[0], 0x00);
  EXPECT_EQ(m68020_shift_mask_8[1], 0x80);
  EXPECT_EQ(m68020_shift_mask_8[7], 0xfe);
  EXPECT_EQ(m68020_shift_mask_8[8], 0xff);
  EXPECT_EQ(m68020_shift_mask_8[64], 0xff);
  EXPECT_EQ(m68020_shift_mask_16[3], 0xe000);
  EXPECT_EQ(m68020_shift_mask_16[17], 0xffff);
  EXPECT_EQ(m68020_shift_mask_32[0], 0u);
  EXPECT_EQ(m68020_shift_mask_32[31], 0xfffffffeu);
  EXPECT_EQ(m68020_shift_mask_32[33], 0xffffffffu);
  EXPECT_EQ(m68020_shift_mask_32[64], 0xffffffffu);
}

}  // namespace
}  // namespace m68020test
