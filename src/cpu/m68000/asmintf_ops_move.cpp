// Data movement: MOVE, MOVEA, MOVEQ, MOVEM, MOVEP, LEA, PEA, EXG, SWAP, EXT,
// LINK and UNLK.
#include "cpu/m68000/asmintf_ops.h"

namespace m68k {
namespace {

// Implements the data-movement opcodes as handlers that take the opcode and the address of its
// opcode word and return the address where execution continues. Size and addressing modes are
// template arguments, so the index functors further down turn a flat table index into one
// instantiation, or null where the combination is illegal, and make_handlers collects them into
// the tables. The handlers share ctx: they record PPC first, move pc past the instruction, change
// registers and memory, and charge the cycles.
template <int S, int SM, int DM> uint32_t op_move(uint32_t op, uint32_t pc) {
  set_ppc<SM, DM>(pc);
  pc += 2;
  // The source must be read before the destination address is formed: its extension words come
  // first in the instruction, and its register update must be visible to the destination. MOVE.W
  // (A0)+,(A0)+ with A0 = 0x1000 reads 0x1000, writes 0x1002 and leaves 0x1004.
  const uint32_t v = read_ea<SM, S>(op & 7, pc);
  const uint32_t dreg = (op >> 9) & 7;
  if constexpr (DM == DN) {
    set_dn<S>(dreg, v);
  } else {
    const uint32_t a = ea_addr<DM, S>(dreg, pc);
    wr<S>(a, v, pc);
  }
  // The shift brings the operand's top bit to bit 31, so one 32-bit helper judges sign and zero
  // for every size.
  flags_logic(v << SH<S>);
  charge(4 + ea_time(SM, S) + ea_time(DM, S));
  return pc;
}

template <int S, int SM> uint32_t op_movea(uint32_t op, uint32_t pc) {
  set_ppc<SM>(pc);
  pc += 2;
  uint32_t v = read_ea<SM, S>(op & 7, pc);
  if constexpr (S == 2) v = uint32_t(int32_t(int16_t(v)));
  ctx.A[(op >> 9) & 7] = v;
  charge(4 + ea_time(SM, S));
  return pc;
}

// Index layout is size * E * E + source * E + destination, and sel_move must compose it in the
// same order.
struct MoveF {
  template <std::size_t I> static constexpr H get() {
    constexpr int S = size_of_index(int(I / (E * E))), SM = int(I / E % E), DM = int(I % E);
    if constexpr (S <= 4 && in(EA_ALL, SM) && in(EA_DALT, DM) && size_ok(SM, S) && size_ok(DM, S))
      return &op_move<S, SM, DM>;
    else
      return nullptr;
  }
};
// There is no byte form, so size index 0 means word and 1 means long; sel_movea subtracts one to
// match.
struct MoveaF {
  template <std::size_t I> static constexpr H get() {
    constexpr int S = size_of_index(int(I / E) + 1), SM = int(I % E);
    if constexpr (in(EA_ALL, SM) && size_ok(SM, S)) return &op_movea<S, SM>;
    else return nullptr;
  }
};

// MOVEM: registers to memory (control modes ascending, -(An) descending) and
// memory to registers.  Each register's share of the cycles is charged right
// after its access, the mode's base at the end.
constexpr int movem_base(int m) {
  switch (m) {
    case AI: return 16;
    case PD: return 8;
    case PI: return 0;
    case DI: case AW: case PCDI: return 24;
    case IX: case AL: return 28;
    case PCIX: return 26;
    default: return 0;
  }
}

template <int S, int M> uint32_t op_movem_to_mem(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  // The register mask comes before the mode's own extension words, so it has to be fetched before
  // ea_addr runs.
  const uint32_t mask = fetch16(pc);
  pc += 2;
  const uint32_t r = op & 7;
  constexpr int k = S == 2 ? 4 : 8;
  if constexpr (M == PD) {
    // In this mode the mask is reversed: bit 0 is A7 and bit 15 is D0. Mask 0x8001 stores A7 first
    // and D0 below it, so an ascending load finds the registers in the usual order.
    uint32_t a = ctx.A[r];
    for (int i = 0; i < 16; ++i) {
      if (!(mask & (1u << i))) continue;
      const int reg = 15 - i;
      a -= S;
      wr<S>(a, reg < 8 ? ctx.D[reg] : ctx.A[reg - 8], pc);
      charge(k);
    }
    // The address register changes only after the loop, so if it is in the list its original value
    // is what gets stored.
    ctx.A[r] = a;
  } else {
    uint32_t a = ea_addr<M, S>(r, pc);
    for (int i = 0; i < 16; ++i) {
      if (!(mask & (1u << i))) continue;
      wr<S>(a, i < 8 ? ctx.D[i] : ctx.A[i - 8], pc);
      charge(k);
      a += S;
    }
  }
  charge(movem_base(M));
  return pc;
}

template <int S, int M> uint32_t op_movem_to_regs(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  const uint32_t mask = fetch16(pc);
  pc += 2;
  const uint32_t r = op & 7;
  constexpr int k = S == 2 ? 4 : 8;
  uint32_t a;
  if constexpr (M == PI) a = ctx.A[r];
  else a = ea_addr<M, S>(r, pc);
  for (int i = 0; i < 16; ++i) {
    if (!(mask & (1u << i))) continue;
    uint32_t v = is_pcrel(M) ? rd_pcrel<S>(a, pc) : rd<S>(a, pc);
    // Word loads fill the full 32 bits with the sign, for data registers as well as address
    // registers.
    if constexpr (S == 2) v = uint32_t(int32_t(int16_t(v)));
    if (i < 8) ctx.D[i] = v;
    else ctx.A[i - 8] = v;
    charge(k);
    a += S;
  }
  if constexpr (M == PI) {
    // Written after the loop, so the final address wins over a value just loaded into the same
    // register.
    ctx.A[r] = a;
    return leave_if_spent(pc);
  } else {
    charge(movem_base(M));
    return pc;
  }
}

// Index layout is direction * 2 * E + size * E + mode, with direction 0 storing to memory. Stores
// exclude the PC-relative modes and add predecrement; loads add postincrement.
struct MovemF {
  template <std::size_t I> static constexpr H get() {
    constexpr bool to_mem = I / (2 * E) == 0;
    constexpr int S = size_of_index(int(I / E % 2) + 1), M = int(I % E);
    constexpr uint32_t ok_mem = (EA_CTRL & ~(bit(PCDI) | bit(PCIX))) | bit(PD);
    constexpr uint32_t ok_regs = EA_CTRL | bit(PI);
    if constexpr (to_mem && in(ok_mem, M)) return &op_movem_to_mem<S, M>;
    else if constexpr (!to_mem && in(ok_regs, M)) return &op_movem_to_regs<S, M>;
    else return nullptr;
  }
};

// MOVEP: alternate bytes at (d16,Ay), most significant first.
template <int MODE> uint32_t op_movep(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  uint32_t a = ctx.A[op & 7] + uint32_t(int32_t(int16_t(fetch16(pc + 2))));
  pc += 4;
  const uint32_t x = (op >> 9) & 7;
  // MODE is the opcode's bits 7-6: the low bit selects long, the high bit selects register to
  // memory. Storing 0x11223344 at 0x1000 puts 11, 22, 33 and 44 at 0x1000, 0x1002, 0x1004 and
  // 0x1006.
  constexpr bool is_long = MODE & 1;
  constexpr int bytes = is_long ? 4 : 2;
  if constexpr (MODE < 2) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i, a += 2) v = v << 8 | rd<1>(a, pc);
    if constexpr (is_long) ctx.D[x] = v;
    else set_dn<2>(x, v);
  } else {
    const uint32_t v = ctx.D[x];
    for (int i = bytes - 1; i >= 0; --i, a += 2) wr<1>(a, v >> (8 * i), pc);
  }
  charge(is_long ? 36 : 28);
  return pc;
}

constexpr int lea_cycles(int m, bool pea) {
  int c = 0;
  switch (m) {
    case AI: c = 12; break;
    case DI: case AW: case PCDI: c = 20; break;
    case IX: c = 26; break;
    case AL: c = 24; break;
    case PCIX: c = 22; break;
    default: break;
  }
  return pea ? c + 8 : c;
}

template <int M> uint32_t op_lea(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  ctx.A[(op >> 9) & 7] = ea_addr<M, 4>(op & 7, pc);
  charge(lea_cycles(M, false));
  return pc;
}

template <int M> uint32_t op_pea(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  // The address is formed before A7 moves, so PEA (A7) with A7 = 0x2000 stores 0x2000 at 0x1FFC.
  const uint32_t a = ea_addr<M, 4>(op & 7, pc);
  ctx.A[7] -= 4;
  wr<4>(ctx.A[7], a, pc);
  charge(lea_cycles(M, true));
  return pc;
}

struct LeaF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_CTRL, int(I))) return &op_lea<int(I)>;
    else return nullptr;
  }
};
struct PeaF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_CTRL, int(I))) return &op_pea<int(I)>;
    else return nullptr;
  }
};

}  // namespace

const std::array<H, 3 * E * E> move_handlers = make_handlers<MoveF, 3 * E * E>();
const std::array<H, 2 * E> movea_handlers = make_handlers<MoveaF, 2 * E>();
const std::array<H, 2 * 2 * E> movem_handlers = make_handlers<MovemF, 2 * 2 * E>();
const std::array<H, 4> movep_handlers = {&op_movep<0>, &op_movep<1>, &op_movep<2>, &op_movep<3>};
const std::array<H, E> lea_handlers = make_handlers<LeaF, E>();
const std::array<H, E> pea_handlers = make_handlers<PeaF, E>();

uint32_t op_moveq(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  // The low opcode byte is the signed operand: 0x70FF loads D0 with 0xFFFFFFFF.
  const uint32_t v = uint32_t(int32_t(int8_t(op)));
  ctx.D[(op >> 9) & 7] = v;
  flags_logic(v);
  charge(4);
  return pc + 2;
}

// EXG: Dx,Dy, Ax,Ay or Dx,Ay (x from bits 9-11, y from bits 0-2).
template <bool XA, bool YA> uint32_t op_exg(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  // References let one body serve all three forms; if both name the same register, it keeps its
  // value.
  uint32_t& x = XA ? ctx.A[(op >> 9) & 7] : ctx.D[(op >> 9) & 7];
  uint32_t& y = YA ? ctx.A[op & 7] : ctx.D[op & 7];
  const uint32_t t = x;
  x = y;
  y = t;
  charge(6);
  return pc + 2;
}

uint32_t op_exg_dd(uint32_t op, uint32_t pc) { return op_exg<false, false>(op, pc); }
uint32_t op_exg_aa(uint32_t op, uint32_t pc) { return op_exg<true, true>(op, pc); }
uint32_t op_exg_da(uint32_t op, uint32_t pc) { return op_exg<false, true>(op, pc); }

uint32_t op_swap(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  const uint32_t r = op & 7;
  const uint32_t v = ctx.D[r] >> 16 | ctx.D[r] << 16;
  ctx.D[r] = v;
  flags_logic(v);
  charge(4);
  return pc + 2;
}

uint32_t op_ext_w(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  const uint32_t r = op & 7;
  // The mask keeps the extended sign within 16 bits: byte 0x80 gives 0xFF80, and shifting that by
  // 16 for the flags makes it negative.
  const uint32_t v = uint32_t(int32_t(int8_t(ctx.D[r]))) & 0xffff;
  set_dn<2>(r, v);
  flags_logic(v << 16);
  charge(4);
  return pc + 2;
}

uint32_t op_ext_l(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  const uint32_t r = op & 7;
  const uint32_t v = uint32_t(int32_t(int16_t(ctx.D[r])));
  ctx.D[r] = v;
  flags_logic(v);
  charge(4);
  return pc + 2;
}

uint32_t op_link(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  const uint32_t disp = uint32_t(int32_t(int16_t(fetch16(pc + 2))));
  pc += 4;
  const uint32_t r = op & 7;
  // A7 drops before A[r] is read, so LINK A7 stores the already lowered pointer. With A7 = 0x2000
  // and displacement -8, the frame register becomes 0x1FFC and A7 ends at 0x1FF4.
  ctx.A[7] -= 4;
  wr<4>(ctx.A[7], ctx.A[r], pc);
  ctx.A[r] = ctx.A[7];
  ctx.A[7] += disp;
  charge(16);
  return pc;
}

uint32_t op_unlk(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  const uint32_t r = op & 7;
  // The frame address is kept because the load overwrites the register, while A7 still has to be
  // set just above the popped long.
  const uint32_t old = ctx.A[r];
  ctx.A[r] = rd<4>(old, pc);
  ctx.A[7] = old + 4;
  charge(12);
  return pc;
}

}  // namespace m68k
