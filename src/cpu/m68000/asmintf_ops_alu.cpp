// Integer arithmetic and logic: ADD, SUB, CMP, AND, OR, EOR in their
// register, memory, address-register, immediate and quick forms, ADDX, SUBX,
// CMPM, NEGX, CLR, NEG, NOT, TST, TAS, MULU, MULS, DIVU and DIVS.
#include "cpu/m68000/asmintf_ops.h"

namespace m68k {
namespace {

// These are internal selectors, not opcode fields. imm_op_of_row and the op_of_line functions
// translate table rows into them and return -1 for a row that has no operation.
enum AluOp : int { OP_OR, OP_AND, OP_SUB, OP_ADD, OP_CMP, OP_EOR };

// One operation at size S on zero-extended operands; sets the flags and
// returns the result.  The operands are moved to the top of a word, so the
// host's carry and sign are the 68000's at every size.
template <int OP, int S> inline uint32_t alu(uint32_t d, uint32_t s) {
  // A byte is worked on in bits 24 to 31. For 0x7f + 0x01, dt is 0x7f000000 and st is 0x01000000,
  // so r is 0x80000000: no carry, bit 31 of run.v set, and 0x80 returned. Only bit 31 of run.v
  // counts; the XOR terms leave other bits in it.
  const uint32_t dt = d << SH<S>, st = s << SH<S>;
  uint32_t r;
  if constexpr (OP == OP_ADD) {
    r = dt + st;
    // An unsigned sum is smaller than its operand exactly when it wrapped: 0xff + 0x01 as bytes
    // gives r = 0, below 0xff000000, so C is 1.
    run.c = r < dt;
    run.v = (dt ^ r) & (st ^ r);
    run.x = run.c;
  } else if constexpr (OP == OP_SUB || OP == OP_CMP) {
    r = dt - st;
    run.c = dt < st;
    // A subtraction overflows when the operands differ in sign and the result's sign differs from
    // the destination's, as in 0x80 - 0x01 = 0x7f for bytes.
    run.v = (dt ^ st) & (dt ^ r);
    // CMP must leave X as it was, so that a compare inside a multi-precision loop does not disturb
    // the next ADDX or SUBX.
    if constexpr (OP == OP_SUB) run.x = run.c;
  } else {
    if constexpr (OP == OP_AND) r = dt & st;
    else if constexpr (OP == OP_OR) r = dt | st;
    else r = dt ^ st;
    // The logic operations clear V and C but do not touch X.
    run.v = 0;
    run.c = 0;
  }
  set_nz(r);
  return r >> SH<S>;
}

// ADDX, SUBX and NEGX: X enters as carry or borrow; Z is only ever cleared.
template <int S, bool SUB> inline uint32_t alux(uint32_t d, uint32_t s) {
  const uint32_t dt = d << SH<S>, st = s << SH<S>;
  // X is worth one unit of the operand's lowest bit, which sits at bit 24 for a byte and bit 16
  // for a word.
  const uint64_t xin = uint64_t(run.x & 1) << SH<S>;
  // The third term makes the comparison used in alu unreliable: 0xff + 0xff + 1 gives 0xff again,
  // which is not below dt. In 64 bits the carry lands in bit 32, and a borrow wraps and fills the
  // upper half with ones, so the same bit serves both.
  const uint64_t t = SUB ? uint64_t(dt) - st - xin : uint64_t(dt) + st + xin;
  const uint32_t r = uint32_t(t);
  run.c = uint32_t(t >> 32) & 1;
  run.x = run.c;
  run.v = SUB ? (dt ^ st) & (dt ^ r) : (dt ^ r) & (st ^ r);
  run.n = r;
  // A nonzero run.z means Z is clear. Leaving it alone on a zero result lets a chain of ADDX or
  // SUBX report Z for the whole number, provided the program set Z before the first step.
  if (r != 0) run.z = r;
  return r >> SH<S>;
}

// Immediate forms: ORI ANDI SUBI ADDI EORI CMPI #,<ea>.
constexpr int imm_op_of_row(int row) {
  // Rows 4 and 7 hold no ALU operation, so their table slots stay null.
  switch (row) {
    case 0: return OP_OR;
    case 1: return OP_AND;
    case 2: return OP_SUB;
    case 3: return OP_ADD;
    case 5: return OP_EOR;
    case 6: return OP_CMP;
    default: return -1;
  }
}

template <int OP, int S, int M> uint32_t op_imm(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  // The immediate words come before the destination's extension words in the instruction, so this
  // read has to precede ea_addr.
  const uint32_t s = read_ea<IMM, S>(0, pc);
  const uint32_t r = op & 7;
  if constexpr (M == DN) {
    const uint32_t v = alu<OP, S>(ctx.D[r] & MASK<S>, s);
    if constexpr (OP != OP_CMP) set_dn<S>(r, v);
    if constexpr (S != 4) charge(8);
    else charge(OP == OP_AND || OP == OP_CMP ? 14 : 16);
  } else {
    const uint32_t a = ea_addr<M, S>(r, pc);
    const uint32_t d = rd<S>(a, pc);
    const uint32_t v = alu<OP, S>(d, s);
    // CMPI computes flags only: it skips the write-back and is charged less than the forms that
    // store a result.
    if constexpr (OP != OP_CMP) {
      wr<S>(a, v, pc);
      charge((S == 4 ? 20 : 12) + ea_time(M, S));
    } else {
      charge((S == 4 ? 12 : 8) + ea_time(M, S));
    }
  }
  return pc;
}

// Turns a table index into a handler. The index is (row * 3 + size index) * E + mode, so row 5
// with size index 1 gives EORI.W. The constexpr test also keeps op_imm from being instantiated for
// an operation of -1 or a mode the instruction lacks; those slots hold nullptr.
struct ImmF {
  template <std::size_t I> static constexpr H get() {
    constexpr int OP = imm_op_of_row(int(I / (3 * E)));
    constexpr int S = size_of_index(int(I / E % 3)), M = int(I % E);
    if constexpr (OP >= 0 && in(EA_DALT, M) && size_ok(M, S)) return &op_imm<OP, S, M>;
    else return nullptr;
  }
};

// <ea>,Dn forms of lines 8 (OR), 9 (SUB), B (CMP), C (AND) and D (ADD).
constexpr int ea_dn_op_of_line(int l) {
  // The argument is the opcode's top four bits minus 8, so line D arrives as 5. Values 2, 6 and 7
  // have no operation here.
  switch (l) {
    case 0: return OP_OR;
    case 1: return OP_SUB;
    case 3: return OP_CMP;
    case 4: return OP_AND;
    case 5: return OP_ADD;
    default: return -1;
  }
}

template <int OP, int S, int M> uint32_t op_alu_ea_dn(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t s = read_ea<M, S>(op & 7, pc);
  const uint32_t r = (op >> 9) & 7;
  const uint32_t v = alu<OP, S>(ctx.D[r] & MASK<S>, s);
  if constexpr (OP != OP_CMP) set_dn<S>(r, v);
  if constexpr (S != 4) charge(4 + ea_time(M, S));
  else if constexpr (M == DN || M == AN) charge(8);
  else charge(6 + ea_time(M, S));
  return pc;
}

struct AluEaDnF {
  template <std::size_t I> static constexpr H get() {
    constexpr int OP = ea_dn_op_of_line(int(I / (3 * E)));
    constexpr int S = size_of_index(int(I / E % 3)), M = int(I % E);
    // OR and AND take data modes; ADD, SUB and CMP any mode (An not as a byte,
    // except for CMP.B, which this core also accepts).
    constexpr bool ok = (OP == OP_OR || OP == OP_AND) ? in(EA_DATA, M)
                        : (M == AN && S == 1)         ? OP == OP_CMP
                                                      : in(EA_ALL, M);
    if constexpr (OP >= 0 && ok && size_ok(M, S)) return &op_alu_ea_dn<OP, S, M>;
    else return nullptr;
  }
};

// Dn,<ea> forms: OR, SUB, EOR, AND, ADD to memory; EOR also to Dn.
constexpr int dn_ea_op_of_line(int l) {
  // Row 3 is line B, which means EOR in this direction and CMP in the other.
  switch (l) {
    case 0: return OP_OR;
    case 1: return OP_SUB;
    case 3: return OP_EOR;
    case 4: return OP_AND;
    case 5: return OP_ADD;
    default: return -1;
  }
}

template <int OP, int S, int M> uint32_t op_alu_dn_ea(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t s = ctx.D[(op >> 9) & 7] & MASK<S>;
  const uint32_t r = op & 7;
  if constexpr (M == DN) {
    set_dn<S>(r, alu<OP, S>(ctx.D[r] & MASK<S>, s));
    charge(S == 4 ? 12 : 8);
  } else {
    const uint32_t a = ea_addr<M, S>(r, pc);
    const uint32_t d = rd<S>(a, pc);
    // The alu call is an argument, so the flags are already set when wr starts.
    wr<S>(a, alu<OP, S>(d, s), pc);
    charge((S == 4 ? 12 : 8) + ea_time(M, S));
  }
  return pc;
}

struct AluDnEaF {
  template <std::size_t I> static constexpr H get() {
    constexpr int OP = dn_ea_op_of_line(int(I / (3 * E)));
    constexpr int S = size_of_index(int(I / E % 3)), M = int(I % E);
    // A Dn destination is left out for OR, SUB, AND and ADD because the 68000 uses those encodings
    // for other instructions such as ADDX, SUBX and ABCD.
    constexpr bool ok = OP == OP_EOR ? in(EA_DALT, M) : in(EA_MALT, M);
    if constexpr (OP >= 0 && ok && size_ok(M, S)) return &op_alu_dn_ea<OP, S, M>;
    else return nullptr;
  }
};

// ADDA, SUBA, CMPA: the whole An with a sign-extended word or a long.
constexpr int adda_op_of_line(int l) { return l == 1 ? OP_SUB : l == 3 ? OP_CMP : l == 5 ? OP_ADD : -1; }

// ADDA and SUBA change no flags. CMPA runs alu at long size whatever S is, because the extended
// source is compared with all 32 bits of An.
template <int OP, int S, int M> uint32_t op_adda(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  uint32_t s = read_ea<M, S>(op & 7, pc);
  if constexpr (S == 2) s = uint32_t(int32_t(int16_t(s)));
  // An is used only after the source has been read, so a source mode that steps the same register
  // is seen: ADDA.L (A0)+,A0 adds to the already incremented A0.
  uint32_t& an = ctx.A[(op >> 9) & 7];
  if constexpr (OP == OP_ADD) an += s;
  else if constexpr (OP == OP_SUB) an -= s;
  else alu<OP_CMP, 4>(an, s);
  if constexpr (S == 2) charge(4 + ea_time(M, S));
  else if constexpr (M == DN || M == AN) charge(8);
  else charge(6 + ea_time(M, S));
  return pc;
}

struct AddaF {
  template <std::size_t I> static constexpr H get() {
    constexpr int OP = adda_op_of_line(int(I / (2 * E)));
    // There is no byte form, so size index 0 in this table means word and 1 means long; hence the
    // + 1.
    constexpr int S = size_of_index(int(I / E % 2) + 1), M = int(I % E);
    if constexpr (OP >= 0 && in(EA_ALL, M) && size_ok(M, S)) return &op_adda<OP, S, M>;
    else return nullptr;
  }
};

// ADDQ and SUBQ: 1 to 8 from opcode bits 9-11; to An on all 32 bits, no flags.
template <int OP, int S, int M> uint32_t op_addq(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t f = (op >> 9) & 7;
  // The three-bit field cannot hold 8, so 0 stands for it.
  const uint32_t q = f != 0 ? f : 8;
  const uint32_t r = op & 7;
  if constexpr (M == DN) {
    set_dn<S>(r, alu<OP, S>(ctx.D[r] & MASK<S>, q));
    charge(S == 4 ? 8 : 4);
  } else if constexpr (M == AN) {
    if constexpr (OP == OP_ADD) ctx.A[r] += q;
    else ctx.A[r] -= q;
    charge(8);
  } else {
    const uint32_t a = ea_addr<M, S>(r, pc);
    const uint32_t d = rd<S>(a, pc);
    wr<S>(a, alu<OP, S>(d, q), pc);
    charge((S == 4 ? 12 : 8) + ea_time(M, S));
  }
  return pc;
}

struct AddqF {
  template <std::size_t I> static constexpr H get() {
    constexpr int OP = I / (3 * E) == 0 ? OP_ADD : OP_SUB;
    constexpr int S = size_of_index(int(I / E % 3)), M = int(I % E);
    if constexpr (in(EA_ALT, M) && size_ok(M, S)) return &op_addq<OP, S, M>;
    else return nullptr;
  }
};

// ADDX, SUBX: Dy,Dx or -(Ay),-(Ax), the source first.
inline uint32_t predec_step(uint32_t reg, int sz) { return sz == 1 && reg == 7 ? 2 : uint32_t(sz); }

// The register form works on Dy and Dx; the memory form walks both address registers downwards,
// which is how multi-precision numbers are added from their low end.
template <bool SUB, int S, bool MEM> uint32_t op_addx(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  const uint32_t y = op & 7, x = (op >> 9) & 7;
  if constexpr (!MEM) {
    set_dn<S>(x, alux<S, SUB>(ctx.D[x] & MASK<S>, ctx.D[y] & MASK<S>));
    charge(S == 4 ? 8 : 4);
  } else {
    const uint32_t as = ctx.A[y] - predec_step(y, S);
    ctx.A[y] = as;
    const uint32_t s = rd<S>(as, pc);
    // Ax is read after Ay was stored, so one register in both roles steps twice. With A0 = 0x1008,
    // ADDX.L -(A0),-(A0) reads its source at 0x1004 and its destination at 0x1000.
    const uint32_t ad = ctx.A[x] - predec_step(x, S);
    ctx.A[x] = ad;
    const uint32_t d = rd<S>(ad, pc);
    wr<S>(ad, alux<S, SUB>(d, s), pc);
    charge(S == 4 ? 30 : 18);
  }
  return pc;
}

// The index is operation * 6 + size index * 2 + memory bit. Index 9 gives SUBX, word, memory.
// Every slot has a handler.
struct AddxF {
  template <std::size_t I> static constexpr H get() {
    return &op_addx<I / 6 == 1, size_of_index(int(I / 2 % 3)), I % 2 == 1>;
  }
};

template <int S> uint32_t op_cmpm(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  const uint32_t y = op & 7, x = (op >> 9) & 7;
  const uint32_t as = ctx.A[y];
  // A byte step on A7 is 2, which keeps the stack pointer even. The new Ay is stored before Ax is
  // read, so with both fields naming A0 = 0x2000, a word compare reads 0x2000 and 0x2002 and
  // leaves 0x2004.
  ctx.A[y] = as + predec_step(y, S);
  const uint32_t s = rd<S>(as, pc);
  const uint32_t ad = ctx.A[x];
  ctx.A[x] = ad + predec_step(x, S);
  const uint32_t d = rd<S>(ad, pc);
  alu<OP_CMP, S>(d, s);
  charge(S == 4 ? 20 : 12);
  return pc;
}

// NEGX, CLR, NEG, NOT.  CLR writes without reading.
enum UnaryOp : int { U_NEGX, U_CLR, U_NEG, U_NOT };

// NEGX and NEG are subtractions from zero, so they get their flags from alux and alu. NEG.B of
// 0x80 returns 0x80 with V and C set. The UnaryOp values double as rows in UnaryF, so their order
// is part of the table layout.
template <int OP, int S> inline uint32_t unary(uint32_t d) {
  if constexpr (OP == U_NEGX) {
    return alux<S, true>(0, d);
  } else if constexpr (OP == U_NEG) {
    return alu<OP_SUB, S>(0, d);
  } else if constexpr (OP == U_NOT) {
    // The complement sets the bits above the operand size, and they must go before the value is
    // shifted and returned.
    const uint32_t r = ~d & MASK<S>;
    flags_logic(r << SH<S>);
    return r;
  } else {
    flags_logic(0);
    return 0;
  }
}

template <int OP, int S, int M> uint32_t op_unary(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t r = op & 7;
  if constexpr (M == DN) {
    set_dn<S>(r, unary<OP, S>(ctx.D[r] & MASK<S>));
    charge(S == 4 ? 6 : 4);
  } else {
    const uint32_t a = ea_addr<M, S>(r, pc);
    const uint32_t d = OP == U_CLR ? 0 : rd<S>(a, pc);
    wr<S>(a, unary<OP, S>(d), pc);
    charge((S == 4 ? 6 : 4) + ea_time(M, S));
  }
  return pc;
}

struct UnaryF {
  template <std::size_t I> static constexpr H get() {
    constexpr int OP = int(I / (3 * E)), S = size_of_index(int(I / E % 3)), M = int(I % E);
    if constexpr (in(EA_DALT, M) && size_ok(M, S)) return &op_unary<OP, S, M>;
    else return nullptr;
  }
};

template <int S, int M> uint32_t op_tst(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  // The shift brings the operand's sign to bit 31, where the flag code expects it at every size.
  flags_logic(read_ea<M, S>(op & 7, pc) << SH<S>);
  charge(4 + ea_time(M, S));
  return pc;
}

struct TstF {
  template <std::size_t I> static constexpr H get() {
    constexpr int S = size_of_index(int(I / E)), M = int(I % E);
    // TST.W and TST.L also take An.
    if constexpr ((in(EA_DALT, M) || (M == AN && S != 1)) && size_ok(M, S)) return &op_tst<S, M>;
    else return nullptr;
  }
};

template <int M> uint32_t op_tas(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t r = op & 7;
  if constexpr (M == DN) {
    const uint32_t v = ctx.D[r] & 0xff;
    // The flags describe the byte before bit 7 is set: a byte of 0x00 tests as zero and becomes
    // 0x80.
    flags_logic(v << 24);
    ctx.D[r] |= 0x80;
    charge(4);
  } else {
    const uint32_t a = ea_addr<M, 1>(r, pc);
    const uint32_t v = rd<1>(a, pc);
    flags_logic(v << 24);
    wr<1>(a, v | 0x80, pc);
    charge(14 + ea_time(M, 1));
  }
  return pc;
}

struct TasF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DALT, int(I))) return &op_tas<int(I)>;
    else return nullptr;
  }
};

// MULU, MULS, DIVU, DIVS.  Division charges its count before the operand
// is read and tests the divisor and the quotient's range in 64 bits.
enum MulDivOp : int { MULU, MULS, DIVU, DIVS };

// The factors are 16 bits wide and the product fills Dn: the largest unsigned one, 0xffff * 0xffff
// = 0xfffe0001, still fits. MulDivOp values are the table rows in MulDivF.
template <int OP, int M> uint32_t op_muldiv(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t r = (op >> 9) & 7;
  if constexpr (OP == MULU || OP == MULS) {
    const uint32_t s = read_ea<M, 2>(op & 7, pc);
    const uint32_t v = OP == MULU ? (ctx.D[r] & 0xffff) * s
                                  : uint32_t(int32_t(int16_t(ctx.D[r])) * int32_t(int16_t(s)));
    ctx.D[r] = v;
    flags_logic(v);
    charge(70 + ea_time(M, 2));
    return pc;
  } else {
    constexpr int ep = M == IX ? 12 : M == IMM ? 4 : ea_time(M, 2);
    constexpr int count = (OP == DIVU ? 133 : 150) + ep;
    charge(count);
    const uint32_t s = read_ea<M, 2>(op & 7, pc);
    // Clearing C ahead of the zero test covers all three outcomes: zero divisor, overflow and
    // normal result.
    run.c = 0;
    if (s == 0) {
      // Gives back part of the count charged above. Either way 38 + ep remains: 133 - 95 for DIVU
      // and 150 - 112 for DIVS.
      charge(-(OP == DIVU ? 95 : 112));
      return leave_if_spent(exception(5, pc));
    }
    int64_t q, rem;
    if constexpr (OP == DIVU) {
      q = int64_t(ctx.D[r]) / int64_t(s);
      rem = int64_t(ctx.D[r]) % int64_t(s);
    } else {
      // In 32 bits, 0x80000000 / -1 would be undefined in C++. Here it yields 2147483648, which
      // the range test below sends to the overflow path.
      const int64_t dvd = int32_t(ctx.D[r]), dvs = int16_t(s);
      q = dvd / dvs;
      rem = dvd % dvs;
    }
    const bool overflow = OP == DIVU ? q > 0xffff : (q < -32768 || q > 32767);
    if (overflow) {
      // On overflow Dn keeps the dividend, and N and Z keep their earlier values.
      run.v = 0x80000000u;
    } else {
      const uint32_t q16 = uint32_t(q) & 0xffff;
      // The remainder goes in the high word and the quotient in the low word: DIVU of 100007 by 10
      // stores 0x00072710. For DIVS the remainder takes the dividend's sign, so -7 / 2 gives -3
      // and -1.
      ctx.D[r] = (uint32_t(rem) & 0xffff) << 16 | q16;
      set_nz(q16 << 16);
      run.v = 0;
    }
    return leave_if_spent(pc);
  }
}

struct MulDivF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DATA, int(I % E)) && size_ok(int(I % E), 2)) return &op_muldiv<int(I / E), int(I % E)>;
    else return nullptr;
  }
};

}  // namespace

// The dimensions must match the divisors in each factory's get(). Eight rows are kept even where
// some have no operation, so a three-bit row number always falls inside the table; a caller must
// allow for null entries.
const std::array<H, 8 * 3 * E> imm_handlers = make_handlers<ImmF, 8 * 3 * E>();
const std::array<H, 8 * 3 * E> alu_ea_dn_handlers = make_handlers<AluEaDnF, 8 * 3 * E>();
const std::array<H, 8 * 3 * E> alu_dn_ea_handlers = make_handlers<AluDnEaF, 8 * 3 * E>();
const std::array<H, 8 * 2 * E> adda_handlers = make_handlers<AddaF, 8 * 2 * E>();
const std::array<H, 2 * 3 * E> addq_handlers = make_handlers<AddqF, 2 * 3 * E>();
const std::array<H, 2 * 3 * 2> addx_handlers = make_handlers<AddxF, 2 * 3 * 2>();
// Indexed by size alone, in the order byte, word, long.
const std::array<H, 3> cmpm_handlers = {&op_cmpm<1>, &op_cmpm<2>, &op_cmpm<4>};
const std::array<H, 4 * 3 * E> unary_handlers = make_handlers<UnaryF, 4 * 3 * E>();
const std::array<H, 3 * E> tst_handlers = make_handlers<TstF, 3 * E>();
const std::array<H, E> tas_handlers = make_handlers<TasF, E>();
const std::array<H, 4 * E> muldiv_handlers = make_handlers<MulDivF, 4 * E>();

}  // namespace m68k
