// Handlers of the second 68000-family core: MULS, MULU, DIVS and DIVU in
// word and long forms, and the decimal instructions ABCD, SBCD, NBCD, PACK
// and UNPK.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

inline uint32_t opcode_reg() { return m68020_context.opcode & 7; }
// Bits 11-9 name the second register of an opcode: Dn of the word multiplies and divides, and the
// destination of the decimal instructions.
inline uint32_t opcode_reg_high() { return (m68020_context.opcode >> 9) & 7; }

// N and Z of a long result; V and C cleared.
inline void set_long_flags(uint32_t r) {
  M68020Context& c = m68020_context;
  // Flags are kept in unreduced form: N is bit 7 of flag_n, Z is set while flag_notz is zero, V is
  // bit 7 of flag_v and C is bit 8 of flag_c. Shifting by 24 brings bit 31 of the result to bit 7.
  // X is left alone.
  c.flag_n = r >> 24;
  c.flag_notz = r;
  c.flag_v = 0;
  c.flag_c = 0;
}

// ---- MULS, MULU ----------------------------------------------------------------------

template <int Signed, int M> struct MulWord {
  static void run() {
    M68020Context& c = m68020_context;
    const uint32_t src = m68020_read_ea<M, 2>(opcode_reg());
    uint32_t& d = c.regs[opcode_reg_high()];
    // Both factors are narrowed to 16 bits first, so the product fits 32 bits: -32768 squared is
    // 0x40000000. That is why V can be cleared without a test.
    if constexpr (Signed) d = uint32_t(int32_t(int16_t(src)) * int32_t(int16_t(d & 0xffff)));
    else d = src * (d & 0xffff);
    set_long_flags(d);
  }
};

// MULS.L and MULU.L share a row; the extension word tells them apart.
template <int M, int> struct MulLong {
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    M68020Context& c = m68020_context;
    // The extension word precedes those of the operand address, so it must be fetched before the
    // operand is read.
    const uint32_t ext = m68020_fetch_16();
    const uint32_t src = m68020_read_ea<M, 4>(opcode_reg());
    uint32_t& dl = c.regs[(ext >> 12) & 7];
    const bool is_signed = ext & 0x800;
    // Widening before the multiplication keeps all 64 bits. The largest signed case, 0x80000000
    // squared, is 2^62 and still fits int64_t.
    const uint64_t p = is_signed ? uint64_t(int64_t(int32_t(src)) * int64_t(int32_t(dl))) : uint64_t(src) * dl;
    const uint32_t lo = uint32_t(p), hi = uint32_t(p >> 32);
    c.flag_c = 0;
    // Bit 10 asks for the 64-bit product. The low half is written last, so it is what remains when
    // both fields name the same register.
    if (ext & 0x400) {
      c.regs[ext & 7] = hi;
      dl = lo;
      c.flag_n = hi >> 24;
      c.flag_notz = hi | lo;
      c.flag_v = 0;
    } else {
      dl = lo;
      const uint32_t sign_extension = (is_signed && (lo & 0x80000000)) ? 0xffffffff : 0;
      c.flag_n = lo >> 24;
      c.flag_notz = lo;
      // The 32-bit form sets V when the high half is more than an extension of the low one.
      // Unsigned 0x10000 * 0x10000 gives lo 0 and hi 1, so V is set and Z too; signed -1 * 1 has
      // 0xffffffff in both halves and leaves V clear. The register is written in either case.
      c.flag_v = hi != sign_extension ? 0x80 : 0;
    }
  }
};

// ---- DIVS, DIVU -------------------------------------------------------------------------
// A zero divisor takes vector 5 after the operand is read, keeping every
// flag; an overflow sets V alone.

inline void divide_by_zero() { m68020_raise_trap(5); }
inline void division_overflow() { m68020_context.flag_v = 0x80; }

template <int Signed, int M> struct DivWord {
  static void run() {
    M68020Context& c = m68020_context;
    const uint32_t src = m68020_read_ea<M, 2>(opcode_reg());
    if (src == 0) {
      divide_by_zero();
      return;
    }
    uint32_t& d = c.regs[opcode_reg_high()];
    int64_t q, r;
    if constexpr (Signed) {
      // 64-bit operands keep 0x80000000 / -1 defined in C++: the quotient is 2147483648, which the
      // range test below then reports as overflow.
      const int64_t dividend = int32_t(d), divisor = int16_t(src);
      q = dividend / divisor;
      r = dividend % divisor;
      if (q < -32768 || q > 32767) return division_overflow();
    } else {
      q = d / src;
      r = d % src;
      if (q > 0xffff) return division_overflow();
    }
    // The remainder goes to the upper word and the quotient to the lower. Signed -7 / 2 gives
    // quotient -3 and remainder -1, the remainder having the sign of the dividend, so Dn becomes
    // 0xfffffffd.
    d = uint32_t(r) << 16 | (uint32_t(q) & 0xffff);
    // The quotient is a word, so its bit 15 is brought to bit 7 for N.
    c.flag_n = uint32_t(q) >> 8;
    c.flag_notz = uint32_t(q) & 0xffff;
    c.flag_v = 0;
    c.flag_c = 0;
  }
};

// The unsigned division of the 64-bit h:l by d, h below d, in single-bit
// steps: the quotient fits 32 bits.
inline void divide_64_by_32(uint32_t h, uint32_t l, uint32_t d, uint32_t& quotient, uint32_t& remainder) {
  uint32_t r = h, q = 0;
  for (int i = 31; i >= 0; --i) {
    // The bit shifted out of r is a 33rd bit of the partial remainder. When it is set the divisor
    // certainly fits, even if the low 32 bits look smaller, and the wrapping subtraction still
    // gives the right rest. With h = 1, l = 0 and d = 2 the first step yields a 1 and the other 31
    // shift it up to 0x80000000.
    const uint32_t carry = r >> 31;
    r = r << 1 | ((l >> i) & 1);
    q <<= 1;
    if (r >= d || carry) {
      r -= d;
      q |= 1;
    }
  }
  quotient = q;
  remainder = r;
}

template <int M, int> struct DivLong {
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    M68020Context& c = m68020_context;
    const uint32_t ext = m68020_fetch_16();
    const uint32_t d = m68020_read_ea<M, 4>(opcode_reg());
    if (d == 0) {
      divide_by_zero();
      return;
    }
    uint32_t& dq = c.regs[(ext >> 12) & 7];
    uint32_t& dr = c.regs[ext & 7];
    const bool is_signed = ext & 0x800;
    uint32_t q, r;
    // Bit 10 clear means a 32-bit dividend in Dq; set, it is the 64-bit value Dr:Dq.
    if (!(ext & 0x400)) {
      if (is_signed) {
        const int64_t a = int32_t(dq), b = int32_t(d);
        const int64_t sq = a / b;
        if (sq > 0x7fffffff) return division_overflow();  // 0x80000000 by -1
        q = uint32_t(sq);
        r = uint32_t(a % b);
      } else {
        q = dq / d;
        r = dq % d;
      }
    } else {
      uint32_t h = dr, l = dq, divisor = d;
      const bool negative_dividend = is_signed && (h & 0x80000000);
      const bool negative_divisor = is_signed && (d & 0x80000000);
      if (negative_dividend) {
        // This negates the 64-bit pair: the high half takes the carry of the +1 only when the low
        // half is zero. For -7, 0xffffffff:0xfffffff9 becomes 0:7.
        h = l != 0 ? ~h : uint32_t(0) - h;
        l = uint32_t(0) - l;
      }
      if (negative_divisor) divisor = uint32_t(0) - divisor;
      // A high half not below the divisor means a quotient of more than 32 bits. The test also
      // secures what divide_64_by_32 requires. Dividend and divisor are local copies here, so an
      // overflow leaves both registers as they were.
      if (h >= divisor) return division_overflow();
      divide_64_by_32(h, l, divisor, q, r);
      if (is_signed) {
        const bool negative_quotient = negative_dividend != negative_divisor;
        // The magnitude may reach 0x80000000 only for a negative quotient, as -2^31 exists in 32
        // bits and +2^31 does not.
        if (q > (negative_quotient ? 0x80000000u : 0x7fffffffu)) return division_overflow();
        if (negative_quotient) q = uint32_t(0) - q;
        if (negative_dividend) r = uint32_t(0) - r;
      }
    }
    // The order matters when both fields name one register: the quotient, written last, is what
    // stays. This is how the form that returns no remainder works.
    dr = r;
    dq = q;
    set_long_flags(q);
  }
};

// Source modes of the word and long forms with their cycles.
struct SourceCycles {
  int mode;
  M68020Cycles mulu, muls, divu, divs, mul_long, div_long;
};
// The long columns have 0 for the first two kinds, which MulLong and DivLong turn away.
constexpr SourceCycles kSourceCycles[] = {
    {DN, {54, 30, 27}, {54, 32, 27}, {140, 108, 44}, {158, 122, 56}, {0, 0, 43}, {0, 0, 84}},
    {AI, {58, 34, 31}, {58, 36, 31}, {144, 112, 48}, {162, 126, 60}, {0, 0, 47}, {0, 0, 88}},
    {PI, {58, 34, 31}, {58, 36, 31}, {144, 112, 48}, {162, 126, 60}, {0, 0, 47}, {0, 0, 88}},
    {PD, {60, 36, 32}, {60, 38, 32}, {146, 114, 49}, {164, 128, 61}, {0, 0, 48}, {0, 0, 89}},
    {DI, {62, 38, 32}, {62, 40, 32}, {148, 116, 49}, {166, 130, 61}, {0, 0, 48}, {0, 0, 89}},
    {IX, {64, 40, 34}, {64, 42, 34}, {150, 118, 51}, {168, 132, 63}, {0, 0, 50}, {0, 0, 91}},
    {AW, {62, 38, 31}, {62, 40, 31}, {148, 116, 48}, {166, 130, 60}, {0, 0, 47}, {0, 0, 88}},
    {AL, {66, 42, 31}, {66, 44, 31}, {152, 120, 48}, {170, 134, 60}, {0, 0, 47}, {0, 0, 88}},
    {PCDI, {62, 38, 32}, {62, 40, 32}, {148, 116, 49}, {166, 130, 61}, {0, 0, 48}, {0, 0, 89}},
    {PCIX, {64, 40, 34}, {64, 42, 34}, {150, 118, 51}, {168, 132, 63}, {0, 0, 50}, {0, 0, 91}},
    {IMM, {58, 34, 29}, {58, 36, 29}, {144, 112, 46}, {162, 126, 58}, {0, 0, 47}, {0, 0, 88}},
};

// The order must match the cy array in source_forms. Bit 0 of a word column doubles as the Signed
// argument, so unsigned columns have to stay even, and the long columns must come last for the >=
// MUL_L test.
enum SourceColumn : int { MULU_W, MULS_W, DIVU_W, DIVS_W, MUL_L, DIV_L };
template <int Column> constexpr auto source_forms() {
  std::array<M68020Form, std::size(kSourceCycles)> f{};
  for (size_t i = 0; i < f.size(); ++i) {
    const SourceCycles& s = kSourceCycles[i];
    const M68020Cycles cy[] = {s.mulu, s.muls, s.divu, s.divs, s.mul_long, s.div_long};
    // Word templates take (signed, mode), long ones (mode, 0).
    if constexpr (Column >= MUL_L) f[i] = {s.mode, 0, cy[Column]};
    else f[i] = {Column & 1, s.mode, cy[Column]};
  }
  return f;
}
constexpr auto kMuluForms = source_forms<MULU_W>();
constexpr auto kMulsForms = source_forms<MULS_W>();
constexpr auto kDivuForms = source_forms<DIVU_W>();
constexpr auto kDivsForms = source_forms<DIVS_W>();
constexpr auto kMulLongForms = source_forms<MUL_L>();
constexpr auto kDivLongForms = source_forms<DIV_L>();

constexpr M68020Pattern place_word_mul(M68020Pattern, int is_signed, int mode) {
  // Bit 8 selects the signed form, so MULU matches 0xc0c0 and MULS 0xc1c0; the mask leaves bits
  // 11-9 open for Dn.
  return m68020_with_mode({0xf1c0, 0xc0c0 | uint32_t(is_signed) << 8}, mode);
}
constexpr M68020Pattern place_word_div(M68020Pattern, int is_signed, int mode) {
  return m68020_with_mode({0xf1c0, 0x80c0 | uint32_t(is_signed) << 8}, mode);
}
// The mask covers bits 11-9 here, since the registers are named in the extension word. Bit 6
// separates multiply (0x4c00) from divide (0x4c40).
constexpr M68020Pattern place_long_mul(M68020Pattern, int mode, int) { return m68020_with_mode({0xffc0, 0x4c00}, mode); }
constexpr M68020Pattern place_long_div(M68020Pattern, int mode, int) { return m68020_with_mode({0xffc0, 0x4c40}, mode); }

// ---- ABCD, SBCD, NBCD ---------------------------------------------------------------
// V is left as it was; Z is only ever cleared.

// The decimal sum d + s + x: the result byte and the decimal carry; n takes
// the unreduced sum, whose bit 7 is the result's.
inline uint32_t decimal_add(uint32_t d, uint32_t s, uint32_t x, uint32_t& n, bool& carry) {
  // The low digit is corrected first, so one threshold decides the decimal carry: 0x99 is the
  // largest sum without one. For 0x58 + 0x67, low is 15 and becomes 0x15, the sum is 0xc5, and
  // taking off 0xa0 leaves 0x25 with carry.
  uint32_t low = (s & 0x0f) + (d & 0x0f) + x;
  if (low >= 10) low += 6;
  uint32_t sum = low + (s & 0xf0) + (d & 0xf0);
  carry = sum >= 0x9a;
  if (carry) sum -= 0xa0;
  n = sum;
  return sum & 0xff;
}

// The decimal difference d - s - x.
inline uint32_t decimal_sub(uint32_t d, uint32_t s, uint32_t x, bool& carry) {
  // A borrow wraps the unsigned value to a huge number, so the same >= tests catch it. For 0x42 -
  // 0x17, low wraps and loses 6 more, and the result is 0x25. For 0x12 - 0x34 the total stays
  // wrapped, so 0xa0 is added, giving 0x78 with a borrow.
  uint32_t low = (d & 0x0f) - (s & 0x0f) - x;
  if (low >= 10) low -= 6;
  uint32_t res = low + (d & 0xf0) - (s & 0xf0);
  carry = res >= 0x9a;
  if (carry) res += 0xa0;
  return res & 0xff;
}

enum DecimalOp : int { ABCD, SBCD };
// Form: 0 the data registers; else memory, bit 1 the source A7, bit 2 the
// destination A7.
enum DecimalForm : int { DECIMAL_REG = 0, DECIMAL_MEM = 1, SRC_A7 = 2, DST_A7 = 4 };

template <int Op, int Form> struct DecimalBinary {
  static void run() {
    M68020Context& c = m68020_context;
    const uint32_t x = (c.flag_x >> 8) & 1;
    uint32_t s, d, addr = 0;
    if constexpr (Form == DECIMAL_REG) {
      s = c.regs[opcode_reg()] & 0xff;
      d = c.regs[opcode_reg_high()] & 0xff;
    } else {
      uint32_t& ay = c.regs[8 + ((Form & SRC_A7) ? 7 : opcode_reg())];
      // A7 steps by 2 even for a byte, to stay even. The source step and read come before the
      // destination's, so with one register for both the source is at A - 1 and the destination at
      // A - 2.
      ay -= (Form & SRC_A7) ? 2 : 1;
      s = m68020_read_8(ay);
      uint32_t& ax = c.regs[8 + ((Form & DST_A7) ? 7 : opcode_reg_high())];
      ax -= (Form & DST_A7) ? 2 : 1;
      addr = ax;
      d = m68020_read_8(addr);
    }
    bool carry;
    uint32_t n, r;
    if constexpr (Op == ABCD) {
      r = decimal_add(d, s, x, n, carry);
    } else {
      r = decimal_sub(d, s, x, carry);
      n = r;
    }
    c.flag_x = c.flag_c = carry ? 0x100 : 0;
    c.flag_n = n;
    // ORing lets a chain of byte operations leave Z set only if the program set it beforehand and
    // each byte came out zero.
    c.flag_notz |= r;
    if constexpr (Form == DECIMAL_REG) m68020_write_ea<DN, 1>(opcode_reg_high(), 0, r);
    else m68020_write_8(addr, r);
  }
};

// NBCD: 0 - s - X; a zero result (s 0 with X clear, or 0xFF with X set) is
// not written back.
template <int M, int> struct Nbcd {
  static void run() {
    M68020Context& c = m68020_context;
    uint32_t addr = 0;
    // The address is returned along with the operand so that the write below goes to the same
    // place without working it out again.
    const uint32_t s = m68020_read_ea<M, 1>(opcode_reg(), addr);
    // Starting from 0x9a rather than 0 builds in the decimal correction. An operand of 0x25 with X
    // clear gives 0x75; 0x20 gives 0x7a, whose low digit of 10 is carried below to make 0x80.
    const uint32_t t = 0x9a - s - ((c.flag_x >> 8) & 1);
    if ((t & 0xff) == 0x9a) {
      c.flag_x = c.flag_c = 0;
      // N follows the intermediate 0x9a, so it reads as set here; Z and V keep their values.
      c.flag_n = 0x9a;
      return;
    }
    const uint32_t r = ((t & 0x0f) == 0x0a ? (t & 0xf0) + 0x10 : t) & 0xff;
    m68020_write_ea<M, 1>(opcode_reg(), addr, r);
    c.flag_notz |= r;
    c.flag_x = c.flag_c = 0x100;
    c.flag_n = r;
  }
};

constexpr M68020Form kNbcdForms[] = {{DN, 0, {6, 6, 6}},    {AI, 0, {12, 12, 10}}, {PI, 0, {12, 12, 10}},
                                     {PI7, 0, {12, 12, 10}}, {PD, 0, {14, 14, 11}}, {PD7, 0, {14, 14, 11}},
                                     {DI, 0, {16, 16, 11}},  {IX, 0, {18, 18, 13}}, {AW, 0, {16, 16, 10}},
                                     {AL, 0, {20, 20, 10}}};

// ---- PACK, UNPK -----------------------------------------------------------------------

enum PackOp : int { PACK, UNPK };

template <int Op, int Form> struct PackUnpack {
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    M68020Context& c = m68020_context;
    if constexpr (Form == DECIMAL_REG) {
      const uint32_t adj = m68020_fetch_16();
      const uint32_t y = c.regs[opcode_reg()];
      if constexpr (Op == PACK) {
        // The digits are taken from bits 11-8 and 3-0 after the adjustment is added. A source of
        // 0x3432 with adjustment 0 packs to 0x42. UNPK goes the other way: 0x42 spreads to 0x0402,
        // and adding 0x3030 gives 0x3432. Neither touches the flags.
        const uint32_t v = y + adj;
        m68020_write_ea<DN, 1>(opcode_reg_high(), 0, ((v >> 4) & 0xf0) | (v & 0x0f));
      } else {
        m68020_write_ea<DN, 2>(opcode_reg_high(), 0, (((y & 0xf0) << 4) | (y & 0x0f)) + adj);
      }
    } else {
      uint32_t& ay = c.regs[8 + ((Form & SRC_A7) ? 7 : opcode_reg())];
      uint32_t& ax = c.regs[8 + ((Form & DST_A7) ? 7 : opcode_reg_high())];
      constexpr uint32_t sy = (Form & SRC_A7) ? 2 : 1, sx = (Form & DST_A7) ? 2 : 1;
      if constexpr (Op == PACK) {
        // Predecrement reaches the higher address first, which holds the low-order byte. The
        // adjustment word is fetched after the source reads and before the destination register is
        // stepped.
        ay -= sy;
        const uint32_t low = m68020_read_8(ay);
        ay -= sy;
        const uint32_t high = m68020_read_8(ay);
        const uint32_t v = (high << 8 | low) + m68020_fetch_16();
        ax -= sx;
        m68020_write_8(ax, ((v >> 4) & 0xf0) | (v & 0x0f));
      } else {
        ay -= sy;
        const uint32_t b = m68020_read_8(ay);
        const uint32_t v = (((b & 0xf0) << 4) | (b & 0x0f)) + m68020_fetch_16();
        // The low byte is stored first, at the higher address, so the word lies in memory most
        // significant byte first.
        ax -= sx;
        m68020_write_8(ax, v & 0xff);
        ax -= sx;
        m68020_write_8(ax, (v >> 8) & 0xff);
      }
    }
  }
};

// The five operand forms of ABCD, SBCD, PACK and UNPK, with their register
// fields fixed where A7 is.
constexpr int kDecimalForms[] = {DECIMAL_REG, DECIMAL_MEM, DECIMAL_MEM | SRC_A7, DECIMAL_MEM | DST_A7,
                                 DECIMAL_MEM | SRC_A7 | DST_A7};
constexpr auto decimal_forms(int op, M68020Cycles reg, M68020Cycles mem) {
  std::array<M68020Form, 5> f{};
  for (size_t i = 0; i < f.size(); ++i) f[i] = {op, kDecimalForms[i], kDecimalForms[i] == DECIMAL_REG ? reg : mem};
  return f;
}
constexpr auto kAbcdForms = decimal_forms(ABCD, {6, 6, 4}, {18, 18, 16});
constexpr auto kSbcdForms = decimal_forms(SBCD, {6, 6, 4}, {18, 18, 16});
constexpr auto kPackForms = decimal_forms(PACK, {0, 0, 6}, {0, 0, 13});
constexpr auto kUnpkForms = decimal_forms(UNPK, {0, 0, 8}, {0, 0, 13});

// Base: the register form's match under mask 0xf1f8.
template <uint32_t Base> constexpr M68020Pattern place_decimal(M68020Pattern, int, int form) {
  M68020Pattern p{0xf1f8, Base | ((form & DECIMAL_MEM) ? 8u : 0u)};
  // The general memory pattern matches these opcodes too; fixing a register field at 7 makes the
  // mask narrower. ABCD with A7 as source has mask 0xf1ff and match 0xc10f, with A7 as destination
  // 0xfff8 and 0xcf08.
  if (form & SRC_A7) p = {p.mask | 7, p.match | 7};
  if (form & DST_A7) p = {p.mask | 0x0e00, p.match | 0x0e00};
  return p;
}

// NBCD alone passes a base pattern, for m68020_place_mode to use; the other families carry their
// base bits in their place functions or in the argument of place_decimal.
constexpr auto kRows = m68020_join(
    m68020_family<MulWord, kMuluForms, place_word_mul>("mulu", kNoPattern),
    m68020_family<MulWord, kMulsForms, place_word_mul>("muls", kNoPattern),
    m68020_family<MulLong, kMulLongForms, place_long_mul>("mul.l", kNoPattern),
    m68020_family<DivWord, kDivuForms, place_word_div>("divu", kNoPattern),
    m68020_family<DivWord, kDivsForms, place_word_div>("divs", kNoPattern),
    m68020_family<DivLong, kDivLongForms, place_long_div>("div.l", kNoPattern),
    m68020_family<DecimalBinary, kAbcdForms, place_decimal<0xc100>>("abcd", kNoPattern),
    m68020_family<DecimalBinary, kSbcdForms, place_decimal<0x8100>>("sbcd", kNoPattern),
    m68020_family<PackUnpack, kPackForms, place_decimal<0x8140>>("pack", kNoPattern),
    m68020_family<PackUnpack, kUnpkForms, place_decimal<0x8180>>("unpk", kNoPattern),
    m68020_family<Nbcd, kNbcdForms, m68020_place_mode>("nbcd", m68020_pattern("0100 1000 00ee eeee")));

}  // namespace

const M68020RowSpan m68020_rows_muldiv = m68020_span(kRows);
