// Inside of the Z80 core: the working state of a run, the bus helpers and
// the instruction semantics, written once as templates over the opcode and
// the index register (0 = HL, 1 = IX, 2 = IY).  Included by the core's own
// sources only.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "cpu/z80/z80.h"
#include "memory.h"

#define Z80_INLINE inline __attribute__((always_inline))

static_assert(std::endian::native == std::endian::little, "Z80Pair assumes a little-endian host");

void errorlog_printf(const char* format, ...);

namespace z80core {

// PC, the cycle counter and R live in host registers while the loop runs.
// They are written to the live context before any call that may look at it
// (memory and port handlers, the op-base setter, daisy devices) and read
// back after it, since such a call may cut the slice or step R.
struct Run {
  uint32_t pc;
  int icount;
  uint32_t r;
};

Z80_INLINE void sync_out(const Run& s) {
  z80.PC.d = s.pc;
  z80_cycles_left = s.icount;
  z80.R = static_cast<uint8_t>(s.r);
}

Z80_INLINE void sync_in(Run& s) {
  s.pc = z80.PC.d;
  s.icount = z80_cycles_left;
  s.r = z80.R;
}

using RunOp = void (*)(Run&);

// Run-level handler tables (the public void() tables wrap these).
extern const std::array<RunOp, 256> main_ops;
extern const std::array<RunOp, 256> cb_ops;
extern const std::array<RunOp, 256> ed_ops;
extern const std::array<RunOp, 256> dd_ops;
extern const std::array<RunOp, 256> fd_ops;
extern const std::array<RunOp, 256> xycb_ops;

// Walks a run of DD/FD prefixes and runs the indexed instruction; x is the
// index register of the prefix already fetched (1 IX, 2 IY).
void index_prefix(Run& s, int x);
// EI and its look-ahead, on the live context.
void op_ei();

// ---- cycle tables, fetches, bus ------------------------------------------

Z80_INLINE int cyc(int table, unsigned op) { return z80_cycle_tables[table][op]; }

Z80_INLINE unsigned fetch_op(uint32_t a) { return op_fetch_base[a & mem_address_mask]; }
Z80_INLINE unsigned fetch_arg(uint32_t a) { return arg_fetch_base[a & mem_address_mask]; }

Z80_INLINE unsigned arg8(Run& s) {
  unsigned v = fetch_arg(s.pc);
  s.pc = (s.pc + 1) & 0xffff;
  return v;
}

Z80_INLINE unsigned arg16(Run& s) {
  unsigned lo = fetch_arg(s.pc);
  unsigned hi = fetch_arg((s.pc + 1) & 0xffff);
  s.pc = (s.pc + 2) & 0xffff;
  return lo | hi << 8;
}

Z80_INLINE unsigned rd(Run& s, uint32_t a) {
  sync_out(s);
  unsigned v = static_cast<unsigned>(mem8_a16_read_byte(a)) & 0xff;
  sync_in(s);
  return v;
}

Z80_INLINE void wr(Run& s, uint32_t a, unsigned v) {
  sync_out(s);
  mem8_a16_write_byte(a, static_cast<int>(v));
  sync_in(s);
}

Z80_INLINE unsigned rd16(Run& s, uint32_t a) {
  unsigned lo = rd(s, a);
  return lo | rd(s, (a + 1) & 0xffff) << 8;
}

Z80_INLINE void wr16(Run& s, uint32_t a, unsigned v) {
  wr(s, a, v & 0xff);
  wr(s, (a + 1) & 0xffff, (v >> 8) & 0xff);
}

Z80_INLINE unsigned port_in(Run& s, uint32_t port) {
  sync_out(s);
  unsigned v = static_cast<unsigned>(port8_a16_read_byte(port)) & 0xff;
  sync_in(s);
  return v;
}

Z80_INLINE void port_out(Run& s, uint32_t port, unsigned v) {
  sync_out(s);
  port8_a16_write_byte(port, static_cast<int>(v));
  sync_in(s);
}

Z80_INLINE void push(Run& s, unsigned v) {
  uint32_t sp = (z80.SP.d - 2) & 0xffff;
  z80.SP.d = sp;
  wr(s, sp, v & 0xff);
  wr(s, (sp + 1) & 0xffff, (v >> 8) & 0xff);
}

Z80_INLINE unsigned pop(Run& s) {
  uint32_t sp = z80.SP.d;
  unsigned lo = rd(s, sp);
  unsigned hi = rd(s, (sp + 1) & 0xffff);
  z80.SP.d = (sp + 2) & 0xffff;
  return lo | hi << 8;
}

// Op-base rule: after a non-sequential change of PC, re-point the fetch
// bases when PC entered another memory area.
Z80_INLINE void rebase(Run& s) {
  if (mem_read_table[(s.pc & mem_address_mask) >> 4] != fetch_region_handler) {
    sync_out(s);
    mem8_a16_set_op_base(s.pc);
    sync_in(s);
  }
}

// Burns cycles in steps of 4, one R step each.
Z80_INLINE void consume(Run& s, int cycles) {
  if (cycles > 0) {
    int n = (cycles + 3) / 4;
    s.r += static_cast<unsigned>(n);
    s.icount -= 4 * n;
  }
}

void log_ill_index(unsigned op, unsigned next);

// ---- registers -----------------------------------------------------------

constexpr unsigned FS = 0x80, FZ = 0x40, F5 = 0x20, FH = 0x10, F3 = 0x08, FP = 0x04, FN = 0x02,
                   FC = 0x01;

Z80_INLINE unsigned A() { return z80.AF.d >> 8; }
Z80_INLINE unsigned F() { return z80.AF.d & 0xff; }
Z80_INLINE void set_A(unsigned v) { z80.AF.d = (z80.AF.d & 0xff) | v << 8; }
Z80_INLINE void set_F(unsigned f) { z80.AF.d = (z80.AF.d & 0xff00) | f; }
Z80_INLINE void set_AF(unsigned a, unsigned f) { z80.AF.d = a << 8 | f; }

template <int X>
Z80_INLINE Z80Pair& HLX() {
  if constexpr (X == 0) return z80.HL;
  else if constexpr (X == 1) return z80.IX;
  else return z80.IY;
}

// rp: BC DE HL SP; rp2: BC DE HL AF (HL replaced by the index register).
template <int P, int X>
Z80_INLINE Z80Pair& rp() {
  if constexpr (P == 0) return z80.BC;
  else if constexpr (P == 1) return z80.DE;
  else if constexpr (P == 2) return HLX<X>();
  else return z80.SP;
}

template <int P, int X>
Z80_INLINE Z80Pair& rp2() {
  if constexpr (P == 3) return z80.AF;
  else return rp<P, X>();
}

// 8-bit registers by code: B C D E H L - A (H and L replaced by the index halves).
template <int R, int X>
Z80_INLINE Z80Pair& pair_of() {
  static_assert(R != 6);
  if constexpr (R == 0 || R == 1) return z80.BC;
  else if constexpr (R == 2 || R == 3) return z80.DE;
  else if constexpr (R == 4 || R == 5) return HLX<X>();
  else return z80.AF;
}

template <int R, int X>
Z80_INLINE unsigned get_r() {
  if constexpr (R == 7 || (R & 1) == 0) return pair_of<R, X>().d >> 8;
  else return pair_of<R, X>().d & 0xff;
}

template <int R, int X>
Z80_INLINE void set_r(unsigned v) {
  Z80Pair& p = pair_of<R, X>();
  if constexpr (R == 7 || (R & 1) == 0) p.d = (p.d & 0xff) | v << 8;
  else p.d = (p.d & 0xff00) | v;
}

template <int CC>
Z80_INLINE bool cond() {
  unsigned f = F();
  constexpr unsigned mask[4] = {FZ, FC, FP, FS};
  bool set = (f & mask[CC >> 1]) != 0;
  return (CC & 1) ? set : !set;
}

// ---- arithmetic ----------------------------------------------------------

// ADD ADC SUB SBC AND XOR OR CP
template <int OP>
Z80_INLINE void alu(unsigned v) {
  unsigned a = A();
  if constexpr (OP == 0 || OP == 1) {
    unsigned c = OP == 1 ? (F() & FC) : 0;
    unsigned r = a + v + c;
    unsigned f = z80_flags_sz[r & 0xff] | ((a ^ v ^ r) & FH) | (((a ^ r) & (v ^ r) & 0x80) >> 5) |
                 (r >> 8);
    set_AF(r & 0xff, f);
  } else if constexpr (OP == 2 || OP == 3 || OP == 7) {
    unsigned c = OP == 3 ? (F() & FC) : 0;
    unsigned r = a - v - c;
    unsigned f = ((a ^ v ^ r) & FH) | (((a ^ v) & (a ^ r) & 0x80) >> 5) | FN | ((r >> 8) & 1);
    if constexpr (OP == 7) {
      set_F(f | (z80_flags_sz[r & 0xff] & ~(F5 | F3)) | (v & (F5 | F3)));
    } else {
      set_AF(r & 0xff, f | z80_flags_sz[r & 0xff]);
    }
  } else if constexpr (OP == 4) {
    unsigned r = a & v;
    set_AF(r, z80_flags_szp[r] | FH);
  } else if constexpr (OP == 5) {
    unsigned r = a ^ v;
    set_AF(r, z80_flags_szp[r]);
  } else {
    unsigned r = a | v;
    set_AF(r, z80_flags_szp[r]);
  }
}

Z80_INLINE unsigned inc8(unsigned v) {
  unsigned r = (v + 1) & 0xff;
  set_F((F() & FC) | z80_flags_inc[r]);
  return r;
}

Z80_INLINE unsigned dec8(unsigned v) {
  unsigned r = (v - 1) & 0xff;
  set_F((F() & FC) | z80_flags_dec[r]);
  return r;
}

Z80_INLINE void add16(Z80Pair& dst, unsigned v) {
  unsigned a = dst.d, r = a + v;
  unsigned f = (F() & (FS | FZ | FP)) | ((r >> 8) & (F5 | F3)) | (((a ^ v ^ r) >> 8) & FH) |
               ((r >> 16) & FC);
  dst.d = r & 0xffff;
  set_F(f);
}

// Rotates and shifts of the CB group: RLC RRC RL RR SLA SRA SLL SRL.
// Returns the result; the new carry goes to *carry.
template <int Y>
Z80_INLINE unsigned rot(unsigned v, unsigned& carry) {
  if constexpr (Y == 0) {
    carry = v >> 7;
    return ((v << 1) | (v >> 7)) & 0xff;
  } else if constexpr (Y == 1) {
    carry = v & 1;
    return (v >> 1) | (v & 1) << 7;
  } else if constexpr (Y == 2) {
    carry = v >> 7;
    return ((v << 1) | (F() & FC)) & 0xff;
  } else if constexpr (Y == 3) {
    carry = v & 1;
    return (v >> 1) | (F() & FC) << 7;
  } else if constexpr (Y == 4) {
    carry = v >> 7;
    return (v << 1) & 0xff;
  } else if constexpr (Y == 5) {
    carry = v & 1;
    return (v >> 1) | (v & 0x80);
  } else if constexpr (Y == 6) {
    carry = v >> 7;
    return ((v << 1) | 1) & 0xff;
  } else {
    carry = v & 1;
    return v >> 1;
  }
}

// ---- control flow --------------------------------------------------------

// Shortcuts of a JR or JP at address a whose own cost is t: a jump to itself,
// or back to a NOP/EI or an LD SP,nn just before it.  A zero divisor skips.
Z80_INLINE void jump_shortcut(Run& s, uint32_t a, int t) {
  if (z80_after_ei) return;
  if (s.pc == a) {
    if (s.icount > 0 && t > 0) {
      int q = s.icount / t;
      s.r += static_cast<unsigned>(q);
      s.icount -= q * t;
    }
    return;
  }
  int first;
  if (s.pc == ((a - 1) & 0xffff)) {
    unsigned b = fetch_op(s.pc);
    if (b != 0x00 && b != 0xfb) return;
    first = cyc(Z80_CYCLES_MAIN, 0x00);
  } else if (s.pc == ((a - 3) & 0xffff)) {
    if (fetch_op(s.pc) != 0x31) return;
    first = cyc(Z80_CYCLES_MAIN, 0x31);
  } else {
    return;
  }
  int left = s.icount - first, pass = t + first;
  if (left > 0 && pass > 0) {
    int q = left / pass;
    s.r += 2 * static_cast<unsigned>(q);
    s.icount -= q * pass;
  }
}

// DEC BC/DE/HL followed by LD A,hi; OR lo (or the mirror) and a JR NZ or
// JP NZ back to the DEC: charge whole passes at once.  rr is already
// decremented; PC is just past the DEC.
template <int P>
Z80_INLINE void dec_shortcut(Run& s) {
  Z80Pair& rr = rp<P, 0>();
  if (rr.d < 2 || s.pc > 0xfffb) return;
  constexpr unsigned ld_hi = 0x78 + 2 * P, ld_lo = 0x79 + 2 * P;
  constexpr unsigned or_lo = 0xb1 + 2 * P, or_hi = 0xb0 + 2 * P;
  unsigned b0 = fetch_op(s.pc), b1 = fetch_op(s.pc + 1);
  if (!((b0 == ld_hi && b1 == or_lo) || (b0 == ld_lo && b1 == or_hi))) return;
  unsigned b2 = fetch_op(s.pc + 2);
  int k = cyc(Z80_CYCLES_MAIN, ld_hi) + cyc(Z80_CYCLES_MAIN, or_lo);
  if (b2 == 0x20 && fetch_op(s.pc + 3) == 0xfb) {
    k += cyc(Z80_CYCLES_MAIN, 0x20) + cyc(Z80_CYCLES_EXTRA, 0x20);
  } else if (b2 == 0xc2 &&
             (fetch_arg(s.pc + 3) | fetch_arg(s.pc + 4) << 8) == ((s.pc - 1) & 0xffff)) {
    k += cyc(Z80_CYCLES_MAIN, 0xc2) + cyc(Z80_CYCLES_EXTRA, 0xc2);
  } else {
    return;
  }
  if (s.icount <= k) return;
  if (k == 0) {
    rr.d = 0;
    return;
  }
  unsigned n = static_cast<unsigned>((s.icount - 1) / k);
  if (n > rr.d) n = rr.d;
  rr.d -= n;
  s.r += 4 * n;
  s.icount -= static_cast<int>(n) * k;
}

// ---- unprefixed and indexed instructions -----------------------------------

// Opcodes that have a DD/FD form of their own (the rest fall through).
constexpr bool has_index_form(unsigned op) {
  unsigned x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
  auto hl8 = [](unsigned r) { return r == 4 || r == 5 || r == 6; };
  switch (x) {
    case 0:
      if (z == 1) return q == 1 || p == 2;  // ADD HL,rr and LD HL,nn
      if (z == 2 || z == 3) return p == 2;  // LD (nn),HL / LD HL,(nn), INC/DEC HL
      if (z >= 4 && z <= 6) return hl8(y);
      return false;
    case 1:
      return op != 0x76 && (hl8(y) || hl8(z));
    case 2:
      return hl8(z);
    default:
      return op == 0xcb || op == 0xe1 || op == 0xe3 || op == 0xe5 || op == 0xe9 || op == 0xf9;
  }
}

constexpr int count_index_forms() {
  int n = 0;
  for (unsigned op = 0; op < 256; op++) n += has_index_form(op);
  return n;
}
static_assert(count_index_forms() == 86);

// (HL), or (IX+d)/(IY+d) with the displacement read from the operand base.
template <int X>
Z80_INLINE uint32_t ea_m(Run& s) {
  if constexpr (X == 0) {
    return z80.HL.d;
  } else {
    int d = static_cast<int8_t>(arg8(s));
    uint32_t ea = (HLX<X>().d + static_cast<uint32_t>(d)) & 0xffff;
    z80_ea = ea;
    return ea;
  }
}

// CB and ED: one more opcode byte, its table's cycles, then the handler.
Z80_INLINE void prefix_table(Run& s, int table, const std::array<RunOp, 256>& ops) {
  s.r++;
  unsigned op = fetch_op(s.pc);
  s.pc = (s.pc + 1) & 0xffff;
  s.icount -= cyc(table, op);
  Run t = s;
  ops[op](t);
  s = t;
}

template <int OP, int X>
Z80_INLINE void main_op(Run& s) {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7, p = y >> 1, q = y & 1;
  static_assert(X == 0 || has_index_form(OP));
  if constexpr (x == 0) {
    if constexpr (z == 0) {
      if constexpr (y == 0) {
        // NOP
      } else if constexpr (y == 1) {
        uint32_t t = z80.AF.d;
        z80.AF.d = z80.AF2.d;
        z80.AF2.d = t;
      } else if constexpr (y == 2) {  // DJNZ
        unsigned b = ((z80.BC.d >> 8) - 1) & 0xff;
        z80.BC.d = (z80.BC.d & 0xff) | b << 8;
        if (b) {
          int e = static_cast<int8_t>(arg8(s));
          s.pc = (s.pc + static_cast<uint32_t>(e)) & 0xffff;
          rebase(s);
          s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
        } else {
          s.pc = (s.pc + 1) & 0xffff;
        }
      } else if constexpr (y == 3) {  // JR e
        uint32_t a = (s.pc - 1) & 0xffff;
        int e = static_cast<int8_t>(arg8(s));
        s.pc = (s.pc + static_cast<uint32_t>(e)) & 0xffff;
        rebase(s);
        jump_shortcut(s, a, cyc(Z80_CYCLES_MAIN, OP));
      } else {  // JR cc,e
        if (cond<y - 4>()) {
          int e = static_cast<int8_t>(arg8(s));
          s.pc = (s.pc + static_cast<uint32_t>(e)) & 0xffff;
          rebase(s);
          s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
        } else {
          s.pc = (s.pc + 1) & 0xffff;
        }
      }
    } else if constexpr (z == 1) {
      if constexpr (q == 0) rp<p, X>().d = arg16(s);
      else add16(HLX<X>(), rp<p, X>().d);
    } else if constexpr (z == 2) {
      if constexpr (p == 0 || p == 1) {
        uint32_t a = p == 0 ? z80.BC.d : z80.DE.d;
        if constexpr (q == 0) wr(s, a, A());
        else set_A(rd(s, a));
      } else {
        uint32_t a = arg16(s);
        z80_ea = a;
        if constexpr (p == 2) {
          if constexpr (q == 0) wr16(s, a, HLX<X>().d);
          else HLX<X>().d = rd16(s, a);
        } else {
          if constexpr (q == 0) wr(s, a, A());
          else set_A(rd(s, a));
        }
      }
    } else if constexpr (z == 3) {
      Z80Pair& r = rp<p, X>();
      if constexpr (q == 0) {
        r.d = (r.d + 1) & 0xffff;
      } else {
        r.d = (r.d - 1) & 0xffff;
        if constexpr (X == 0 && p < 3) dec_shortcut<p>(s);
      }
    } else if constexpr (z == 4 || z == 5) {
      if constexpr (y == 6) {
        uint32_t a = ea_m<X>(s);
        unsigned v = rd(s, a);
        wr(s, a, z == 4 ? inc8(v) : dec8(v));
      } else {
        set_r<y, X>(z == 4 ? inc8(get_r<y, X>()) : dec8(get_r<y, X>()));
      }
    } else if constexpr (z == 6) {
      if constexpr (y == 6) {
        uint32_t a = ea_m<X>(s);
        wr(s, a, arg8(s));
      } else {
        set_r<y, X>(arg8(s));
      }
    } else {
      unsigned a = A(), f = F();
      if constexpr (y == 0) {  // RLCA
        a = ((a << 1) | (a >> 7)) & 0xff;
        set_AF(a, (f & (FS | FZ | FP)) | (a & (F5 | F3 | FC)));
      } else if constexpr (y == 1) {  // RRCA
        unsigned c = a & 1;
        a = (a >> 1) | c << 7;
        set_AF(a, (f & (FS | FZ | FP)) | (a & (F5 | F3)) | c);
      } else if constexpr (y == 2) {  // RLA
        unsigned c = a >> 7;
        a = ((a << 1) | (f & FC)) & 0xff;
        set_AF(a, (f & (FS | FZ | FP)) | (a & (F5 | F3)) | c);
      } else if constexpr (y == 3) {  // RRA
        unsigned c = a & 1;
        a = (a >> 1) | (f & FC) << 7;
        set_AF(a, (f & (FS | FZ | FP)) | (a & (F5 | F3)) | c);
      } else if constexpr (y == 4) {  // DAA
        z80.AF.d = z80_daa_table[a | (f & FC) << 8 | (f & FH) << 5 | (f & FN) << 9];
      } else if constexpr (y == 5) {  // CPL
        a ^= 0xff;
        set_AF(a, (f & (FS | FZ | FP | FC)) | FH | FN | (a & (F5 | F3)));
      } else if constexpr (y == 6) {  // SCF
        set_F((f & (FS | FZ | FP)) | FC | (a & (F5 | F3)));
      } else {  // CCF
        set_F(((f & (FS | FZ | FP | FC)) | (f & FC) << 4 | (a & (F5 | F3))) ^ FC);
      }
    }
  } else if constexpr (x == 1) {
    if constexpr (OP == 0x76) {  // HALT
      s.pc = (s.pc - 1) & 0xffff;
      z80.HALT = 1;
      if (!z80_after_ei) consume(s, s.icount);
    } else if constexpr (y == 6) {
      uint32_t a = ea_m<X>(s);
      wr(s, a, get_r<z, 0>());
    } else if constexpr (z == 6) {
      uint32_t a = ea_m<X>(s);
      set_r<y, 0>(rd(s, a));
    } else {
      set_r<y, X>(get_r<z, X>());
    }
  } else if constexpr (x == 2) {
    if constexpr (z == 6) {
      uint32_t a = ea_m<X>(s);
      alu<y>(rd(s, a));
    } else {
      alu<y>(get_r<z, X>());
    }
  } else {
    if constexpr (z == 0) {  // RET cc
      if (cond<y>()) {
        s.pc = pop(s);
        rebase(s);
        s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
      }
    } else if constexpr (z == 1) {
      if constexpr (q == 0) {
        rp2<p, X>().d = pop(s);
      } else if constexpr (p == 0) {  // RET
        s.pc = pop(s);
        rebase(s);
      } else if constexpr (p == 1) {  // EXX
        uint32_t t = z80.BC.d;
        z80.BC.d = z80.BC2.d;
        z80.BC2.d = t;
        t = z80.DE.d;
        z80.DE.d = z80.DE2.d;
        z80.DE2.d = t;
        t = z80.HL.d;
        z80.HL.d = z80.HL2.d;
        z80.HL2.d = t;
      } else if constexpr (p == 2) {  // JP (HL)
        s.pc = HLX<X>().d;
        rebase(s);
      } else {  // LD SP,HL
        z80.SP.d = HLX<X>().d;
      }
    } else if constexpr (z == 2) {  // JP cc,nn
      if (cond<y>()) {
        s.pc = arg16(s);
        rebase(s);
      } else {
        s.pc = (s.pc + 2) & 0xffff;
      }
    } else if constexpr (z == 3) {
      if constexpr (y == 0) {  // JP nn
        uint32_t a = (s.pc - 1) & 0xffff;
        s.pc = arg16(s);
        rebase(s);
        jump_shortcut(s, a, cyc(Z80_CYCLES_MAIN, OP));
      } else if constexpr (y == 1) {
        prefix_table(s, Z80_CYCLES_CB, cb_ops);
      } else if constexpr (y == 2) {  // OUT (n),A
        unsigned n = arg8(s), a = A();
        port_out(s, n | a << 8, a);
      } else if constexpr (y == 3) {  // IN A,(n)
        unsigned n = arg8(s);
        set_A(port_in(s, n | A() << 8));
      } else if constexpr (y == 4) {  // EX (SP),HL
        uint32_t sp = z80.SP.d;
        unsigned lo = rd(s, sp);
        unsigned hi = rd(s, (sp + 1) & 0xffff);
        Z80Pair& r = HLX<X>();
        wr(s, sp, r.d & 0xff);
        wr(s, (sp + 1) & 0xffff, r.d >> 8);
        r.d = lo | hi << 8;
      } else if constexpr (y == 5) {  // EX DE,HL
        uint32_t t = z80.DE.d;
        z80.DE.d = z80.HL.d;
        z80.HL.d = t;
      } else if constexpr (y == 6) {  // DI
        z80.IFF1 = z80.IFF2 = 0;
      } else {  // EI
        sync_out(s);
        op_ei();
        sync_in(s);
      }
    } else if constexpr (z == 4) {  // CALL cc,nn
      if (cond<y>()) {
        uint32_t a = arg16(s);
        z80_ea = a;
        push(s, s.pc);
        s.pc = a;
        rebase(s);
        s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
      } else {
        s.pc = (s.pc + 2) & 0xffff;
      }
    } else if constexpr (z == 5) {
      if constexpr (q == 0) {
        push(s, rp2<p, X>().d);
      } else if constexpr (p == 0) {  // CALL nn
        uint32_t a = arg16(s);
        z80_ea = a;
        push(s, s.pc);
        s.pc = a;
        rebase(s);
      } else if constexpr (p == 2) {
        prefix_table(s, Z80_CYCLES_ED, ed_ops);
      } else {
        Run t = s;
        index_prefix(t, p == 1 ? 1 : 2);
        s = t;
      }
    } else if constexpr (z == 6) {
      alu<y>(arg8(s));
    } else {  // RST
      push(s, s.pc);
      s.pc = y * 8;
      rebase(s);
    }
  }
}

}  // namespace z80core
