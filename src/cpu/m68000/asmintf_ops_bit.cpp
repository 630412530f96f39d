// Bit operations (BTST, BCHG, BCLR, BSET), decimal arithmetic (ABCD, SBCD,
// NBCD) and shifts and rotates in register and memory forms.
#include "cpu/m68000/asmintf_ops.h"

namespace m68k {
namespace {

// The values serve as table rows in BitF and as indices into reg_cycles, so their order matters to
// both.
enum BitOp : int { B_TST, B_CHG, B_CLR, B_SET };

template <int OP> inline uint32_t bit_apply(uint32_t v, uint32_t mask) {
  // Z reports the bit before it is changed. run.z holds the bit itself, and nonzero means Z is
  // clear.
  run.z = v & mask;
  if constexpr (OP == B_CHG) return v ^ mask;
  else if constexpr (OP == B_CLR) return v & ~mask;
  else if constexpr (OP == B_SET) return v | mask;
  else return v;
}

// A data register is tested modulo 32, a memory byte modulo 8.
template <int OP, int M, bool IMMBIT> uint32_t op_bit(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  uint32_t n;
  if constexpr (IMMBIT) {
    // The bit number's extension word precedes those of the address, so it is fetched first. Its
    // surplus upper bits are dropped by the masks below.
    n = fetch16(pc);
    pc += 2;
  } else {
    n = ctx.D[(op >> 9) & 7];
  }
  const uint32_t r = op & 7;
  if constexpr (M == DN) {
    // Bit number 35 selects bit 3 here. BTST also passes through this store, but bit_apply returns
    // its value unchanged.
    ctx.D[r] = bit_apply<OP>(ctx.D[r], 1u << (n & 31));
    constexpr int reg_cycles[4] = {6, 8, 10, 8};
    charge(reg_cycles[OP] + (IMMBIT ? 4 : 0));
  } else if constexpr (M == IMM) {
    // BitF admits an immediate operand only for BTST with the number in a register, and there is
    // nothing to write back.
    bit_apply<B_TST>(read_ea<IMM, 1>(r, pc), 1u << (n & 7));
    charge(4);
  } else {
    const uint32_t a = ea_addr<M, 1>(r, pc);
    // PC-relative operands can occur only for BTST, since the other three require a data-alterable
    // mode.
    const uint32_t v = is_pcrel(M) ? rd_pcrel<1>(a, pc) : rd<1>(a, pc);
    const uint32_t w = bit_apply<OP>(v, 1u << (n & 7));
    if constexpr (OP != B_TST) wr<1>(a, w, pc);
    charge((OP == B_TST ? 4 : 8) + (IMMBIT ? 4 : 0) + ea_time(M, 1));
  }
  return pc;
}

template <bool IMMBIT> struct BitF {
  template <std::size_t I> static constexpr H get() {
    constexpr int OP = int(I / E), M = int(I % E);
    // BTST reads any data mode (the static form not an immediate); the
    // others need a data-alterable one.
    constexpr uint32_t ok = OP != B_TST ? EA_DALT : IMMBIT ? EA_DATA & ~bit(IMM) : EA_DATA;
    if constexpr (in(ok, M)) return &op_bit<OP, M, IMMBIT>;
    else return nullptr;
  }
};

// Decimal arithmetic on bytes.  The adjustment below also defines the result
// for digits above 9.
inline uint32_t bcd_add(uint32_t d, uint32_t s) {
  const uint32_t x = run.x & 1;
  const uint32_t sum = d + s + x;
  const uint32_t s8 = sum & 0xff;
  const bool c = sum > 0xff;
  // The half carry must be found from the digits: 0x09 + 0x08 = 0x11 has a valid-looking low
  // digit, yet needs the 6 to become 0x17.
  const bool h = (d & 0xf) + (s & 0xf) + x > 0xf;
  uint32_t r = s8;
  if ((s8 & 0xf) > 9 || h) r += 6;
  bool carry = false;
  // This tests the sum before the 6 was added. 0x45 + 0x55 = 0x9a must count as over 99: it
  // becomes 0xa0, then 0x100, and leaves 0x00 with carry.
  if (s8 > 0x99 || c) {
    r += 0x60;
    carry = true;
  }
  r &= 0xff;
  run.c = run.x = carry;
  // As in ADDX, a zero result leaves Z alone, so a chain of bytes reports Z for the whole number.
  if (r != 0) run.z = r;
  run.n = carry ? 0x80000000u : 0;
  return r;
}

inline uint32_t bcd_sub(uint32_t d, uint32_t s) {
  const uint32_t x = run.x & 1;
  // Trace of 0x42 - 0x17: d8 is 0x2b, the low digit borrowed, so 6 comes off and 0x25 remains
  // without borrow. 0x00 - 0x01 gives 0xff, then 0xf9, then 0x99 with borrow.
  const uint32_t d8 = (d - s - x) & 0xff;
  const bool b = d < s + x;
  const bool h = (d & 0xf) < (s & 0xf) + x;
  uint32_t r = d8;
  bool borrow = false;
  if ((d8 & 0xf) > 9 || h) {
    // With valid digits a half borrow leaves at least 6 in the low digit, so r < 6 occurs only for
    // digits above 9: 0x10 - 0x0b gives 0x05, and taking 6 away wraps to 0xff with borrow.
    borrow = b || r < 6;
    r -= 6;
  }
  if (d8 > 0x99 || b) {
    r -= 0x60;
    borrow = true;
  }
  r &= 0xff;
  run.c = run.x = borrow;
  if (r != 0) run.z = r;
  run.n = borrow ? 0x80000000u : 0;
  return r;
}

inline uint32_t predec_step(uint32_t reg) { return reg == 7 ? 2 : 1; }

template <bool SUB, bool MEM> uint32_t op_bcd(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  const uint32_t y = op & 7, x = (op >> 9) & 7;
  if constexpr (!MEM) {
    const uint32_t d = ctx.D[x] & 0xff, s = ctx.D[y] & 0xff;
    set_dn<1>(x, SUB ? bcd_sub(d, s) : bcd_add(d, s));
    charge(6);
  } else {
    const uint32_t as = ctx.A[y] - predec_step(y);
    ctx.A[y] = as;
    const uint32_t s = rd<1>(as, pc);
    // Read after Ay was stored, so a register used for both operands steps twice and the
    // destination lies below the source.
    const uint32_t ad = ctx.A[x] - predec_step(x);
    ctx.A[x] = ad;
    const uint32_t d = rd<1>(ad, pc);
    // Only the selected helper is evaluated, which matters because both read X and replace the
    // flags.
    wr<1>(ad, SUB ? bcd_sub(d, s) : bcd_add(d, s), pc);
    charge(18);
  }
  return pc;
}

template <int M> uint32_t op_nbcd(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t r = op & 7;
  if constexpr (M == DN) {
    // NBCD is zero minus the operand minus X: 0x01 with X clear gives 0x99 and a borrow, while
    // 0x00 with X clear stays 0x00 without one.
    set_dn<1>(r, bcd_sub(0, ctx.D[r] & 0xff));
    charge(6);
  } else {
    const uint32_t a = ea_addr<M, 1>(r, pc);
    const uint32_t v = rd<1>(a, pc);
    wr<1>(a, bcd_sub(0, v), pc);
    charge(8 + ea_time(M, 1));
  }
  return pc;
}

struct NbcdF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DALT, int(I))) return &op_nbcd<int(I)>;
    else return nullptr;
  }
};

// One shift or rotate of an S-byte value by n (0 to 63); sets the flags.
template <int K, int S> inline uint32_t shift(uint32_t v, uint32_t n) {
  constexpr uint32_t W = 8 * S;
  constexpr uint64_t M = MASK<S>;
  // A zero count still sets N and Z but leaves X alone. C is cleared, except that the rotates
  // through X copy X into it.
  if (n == 0) {
    set_nz(v << SH<S>);
    run.v = 0;
    run.c = (K == ROXL || K == ROXR) ? run.x & 1 : 0;
    return v;
  }
  const uint64_t val = v;
  uint64_t res;
  if constexpr (K == ASL || K == LSL) {
    res = n < W ? (val << n) & M : 0;
    // The last bit shifted out is bit W - n. Beyond W only zeros leave, and the guard also keeps
    // the shift count from going negative.
    run.c = n <= W ? uint32_t(val >> (W - n)) & 1 : 0;
    run.x = run.c;
    if constexpr (K == ASL) {
      if (n >= W) {
        // Once every bit has passed through the sign position and zeros follow, any nonzero value
        // has changed sign at some point.
        run.v = v != 0 ? 0x80000000u : 0;
      } else {
        // V is set if the sign changes at any step, which is when the top n + 1 bits are not all
        // equal. For a byte and n = 2 the mask is 0xe0: 0x40 sets V, 0xe0 does not.
        const uint64_t top = (((uint64_t(1) << (n + 1)) - 1) << (W - 1 - n)) & M;
        run.v = (val & top) != 0 && (val & top) != top ? 0x80000000u : 0;
      }
    } else {
      run.v = 0;
    }
  } else if constexpr (K == ASR || K == LSR) {
    const uint32_t sign = K == ASR ? uint32_t(val >> (W - 1)) & 1 : 0;
    if (n < W) {
      res = val >> n;
      // Fills the vacated top bits with the sign: byte 0x90 by 2 is 0x24, or'ed with 0xc0 to give
      // 0xe4.
      if (sign) res |= (M << (W - n)) & M;
    } else {
      res = sign ? M : 0;
    }
    run.c = n <= W ? uint32_t(val >> (n - 1)) & 1 : sign;
    run.x = run.c;
    run.v = 0;
  } else if constexpr (K == ROL || K == ROR) {
    const uint32_t r = n & (W - 1);
    if (r == 0) res = val;
    else if constexpr (K == ROL) res = ((val << r) | (val >> (W - r))) & M;
    else res = ((val >> r) | (val << (W - r))) & M;
    // The last bit moved wraps round to the far end, so C is read from the result. This also holds
    // for a full turn, where the value is unchanged. X is not touched.
    run.c = K == ROL ? uint32_t(res) & 1 : uint32_t(res >> (W - 1)) & 1;
    run.v = 0;
  } else {
    // Value and X form a ring of W + 1 bits, so nine steps bring a byte back to where it began.
    const uint32_t r = n % (W + 1);
    if (r == 0) {
      res = val;
      run.c = run.x & 1;
    } else {
      const uint64_t fm = (uint64_t(1) << (W + 1)) - 1;
      // X sits just above the value. ROXL.B of 0x80 by 1 with X set: f is 0x180, g is 0x101, so
      // the result is 0x01 with C and X set.
      const uint64_t f = uint64_t(run.x & 1) << W | val;
      const uint64_t g = K == ROXL ? ((f << r) | (f >> (W + 1 - r))) & fm : ((f >> r) | (f << (W + 1 - r))) & fm;
      res = g & M;
      run.c = uint32_t(g >> W) & 1;
      run.x = run.c;
    }
    run.v = 0;
  }
  set_nz(uint32_t(res) << SH<S>);
  return uint32_t(res);
}

template <int K, int S, bool REGCOUNT> uint32_t op_shift_reg(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  const uint32_t f = (op >> 9) & 7, r = op & 7;
  const uint32_t n = REGCOUNT ? ctx.D[f] & 63 : (f != 0 ? f : 8);
  set_dn<S>(r, shift<K, S>(ctx.D[r] & MASK<S>, n));
  // For byte and word the general formula also gives 8 here; the exception only lowers the long
  // form from 10.
  if (K == ASL && !REGCOUNT && n == 1) charge(8);
  else charge((S == 4 ? 8 : 6) + 2 * int(n));
  return pc + 2;
}

// The index is kind * 6 + size index * 2 + count source, with odd entries taking the count from a
// register.
struct ShiftRegF {
  template <std::size_t I> static constexpr H get() {
    return &op_shift_reg<int(I / 6), size_of_index(int(I / 2 % 3)), I % 2 == 1>;
  }
};

template <int K, int M> uint32_t op_shift_mem(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  const uint32_t a = ea_addr<M, 2>(op & 7, pc);
  const uint32_t v = rd<2>(a, pc);
  // The memory forms shift a word by exactly one place.
  wr<2>(a, shift<K, 2>(v, 1), pc);
  charge(8 + ea_time(M, 2));
  return pc;
}

struct ShiftMemF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_MALT, int(I % E)) && size_ok(int(I % E), 2)) return &op_shift_mem<int(I / E), int(I % E)>;
    else return nullptr;
  }
};

}  // namespace

const std::array<H, 4 * E> bit_dyn_handlers = make_handlers<BitF<false>, 4 * E>();
const std::array<H, 4 * E> bit_imm_handlers = make_handlers<BitF<true>, 4 * E>();
const std::array<H, 2 * 2> bcd_handlers = {&op_bcd<false, false>, &op_bcd<false, true>, &op_bcd<true, false>,
                                           &op_bcd<true, true>};
const std::array<H, E> nbcd_handlers = make_handlers<NbcdF, E>();
const std::array<H, 8 * 3 * 2> shift_reg_handlers = make_handlers<ShiftRegF, 8 * 3 * 2>();
const std::array<H, 8 * E> shift_mem_handlers = make_handlers<ShiftMemF, 8 * E>();

}  // namespace m68k
