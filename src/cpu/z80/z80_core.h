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
#include "osdepend.h"

#define Z80_INLINE inline __attribute__((always_inline))

static_assert(std::endian::native == std::endian::little, "Z80Pair assumes a little-endian host");


namespace z80core {

// The working state of a run: PC, the cycle counter, R and the main
// registers live in host registers while the loop runs.  They are written
// to the live context before any call that may look at it (memory and port
// handlers, the op-base setter, daisy devices, the handler tables) and read
// back after it, since such a call may cut the slice, step R or change the
// registers.  The memory state of the active CPU is read back as well: it
// changes only inside such calls.
struct Run {
  uint32_t pc;
  int icount;
  uint32_t r;
  uint32_t af, bc, de, hl, ix, iy, sp;
  uint32_t mask;         // mem_address_mask
  uint32_t wstart;       // fetch_window_start
  uint32_t wsize;        // fetch_window_size
  const uint8_t* ob;     // op_fetch_base
  const uint8_t* ab;     // arg_fetch_base
  const uint8_t* rtab;   // mem_read_table
  const uint8_t* wtab;   // mem_write_table
  uint8_t* ram;          // bank_base[HANDLER_RAM]
  const uint8_t* cmain;  // z80_cycle_tables[Z80_CYCLES_MAIN]
};

Z80_INLINE void sync_out(const Run& s) {
  z80.PC.d = s.pc;
  z80_cycles_left = s.icount;
  z80.R = static_cast<uint8_t>(s.r);
  z80.AF.d = s.af;
  z80.BC.d = s.bc;
  z80.DE.d = s.de;
  z80.HL.d = s.hl;
  z80.IX.d = s.ix;
  z80.IY.d = s.iy;
  z80.SP.d = s.sp;
}

Z80_INLINE void sync_in(Run& s) {
  s.pc = z80.PC.d;
  s.icount = z80_cycles_left;
  s.r = z80.R;
  s.af = z80.AF.d;
  s.bc = z80.BC.d;
  s.de = z80.DE.d;
  s.hl = z80.HL.d;
  s.ix = z80.IX.d;
  s.iy = z80.IY.d;
  s.sp = z80.SP.d;
  s.mask = mem_address_mask;
  s.wstart = fetch_window_start;
  s.wsize = fetch_window_size;
  s.ob = op_fetch_base;
  s.ab = arg_fetch_base;
  s.rtab = mem_read_table;
  s.wtab = mem_write_table;
  s.ram = bank_base[HANDLER_RAM];
  s.cmain = z80_cycle_tables[Z80_CYCLES_MAIN];
}

using RunOp = void (*)(Run&);
using RunTable = std::array<RunOp, 256>;

// Handler tables on a run's state (the public void() tables wrap these).
extern const RunTable main_ops;
extern const RunTable cb_ops;
extern const RunTable ed_ops;
extern const RunTable dd_ops;
extern const RunTable fd_ops;
extern const RunTable xycb_ops;

// Walks a run of DD/FD prefixes and runs the indexed instruction; x is the
// index register of the prefix already fetched (1 IX, 2 IY).
void index_prefix(Run& s, int x);
// EI and its look-ahead, on the live context.
void op_ei();
// The log line of a DD/FD prefix before an opcode without index form.
void log_ill_index(unsigned op, unsigned next);
void log_ill_ed(unsigned op);

// ---- cycle tables, fetches, bus ------------------------------------------

Z80_INLINE int cyc(int table, unsigned op) { return z80_cycle_tables[table][op]; }

// Opcode and operand bytes: straight from the bases inside the fetch window,
// through the memory system's checked reader outside it.
Z80_INLINE unsigned fetch_op(const Run& s, uint32_t a) {
  a &= s.mask;
  if (__builtin_expect(a - s.wstart < s.wsize, 1)) return s.ob[a];
  return static_cast<unsigned>(Mem8A16::fetch_checked(a, 1)) & 0xff;
}

Z80_INLINE unsigned fetch_arg(const Run& s, uint32_t a) {
  a &= s.mask;
  if (__builtin_expect(a - s.wstart < s.wsize, 1)) return s.ab[a];
  return static_cast<unsigned>(Mem8A16::fetch_checked(a, 1)) & 0xff;
}

Z80_INLINE unsigned arg8(Run& s) {
  unsigned v = fetch_arg(s, s.pc);
  s.pc = (s.pc + 1) & 0xffff;
  return v;
}

Z80_INLINE unsigned arg16(Run& s) {
  unsigned lo = fetch_arg(s, s.pc);
  unsigned hi = fetch_arg(s, (s.pc + 1) & 0xffff);
  s.pc = (s.pc + 2) & 0xffff;
  return lo | hi << 8;
}

// Data accesses.  An address in plain RAM (handler 25 in the first-level
// table) is served here as the accessor would serve it; anything else goes
// through the accessor, with the live context up to date.
constexpr uint8_t kHandlerRam = HANDLER_RAM;

Z80_INLINE unsigned rd(Run& s, uint32_t a) {
  a &= s.mask;
  if (__builtin_expect(s.rtab[a >> 4] == kHandlerRam, 1)) return s.ram[a];
  sync_out(s);
  unsigned v = static_cast<unsigned>(mem8_a16_read_byte(a)) & 0xff;
  sync_in(s);
  return v;
}

Z80_INLINE void wr(Run& s, uint32_t a, unsigned v) {
  a &= s.mask;
  if (__builtin_expect(s.wtab[a >> 4] == kHandlerRam, 1)) {
    s.ram[a] = static_cast<uint8_t>(v);
    return;
  }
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
  uint32_t sp = (s.sp - 2) & 0xffff;
  s.sp = sp;
  wr(s, sp, v & 0xff);
  wr(s, (sp + 1) & 0xffff, (v >> 8) & 0xff);
}

Z80_INLINE unsigned pop(Run& s) {
  uint32_t sp = s.sp;
  unsigned lo = rd(s, sp);
  unsigned hi = rd(s, (sp + 1) & 0xffff);
  s.sp = (sp + 2) & 0xffff;
  return lo | hi << 8;
}

// Op-base rule: after a non-sequential change of PC, re-point the fetch
// bases when PC entered another memory area.
Z80_INLINE void rebase(Run& s) {
  if (s.rtab[(s.pc & s.mask) >> 4] != fetch_region_handler) {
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

// ---- registers -----------------------------------------------------------

constexpr unsigned FS = 0x80, FZ = 0x40, F5 = 0x20, FH = 0x10, F3 = 0x08, FP = 0x04, FN = 0x02,
                   FC = 0x01;

Z80_INLINE unsigned A(const Run& s) { return s.af >> 8; }
Z80_INLINE unsigned F(const Run& s) { return s.af & 0xff; }
Z80_INLINE void set_A(Run& s, unsigned v) { s.af = (s.af & 0xff) | v << 8; }
Z80_INLINE void set_F(Run& s, unsigned f) { s.af = (s.af & 0xff00) | f; }
Z80_INLINE void set_AF(Run& s, unsigned a, unsigned f) { s.af = a << 8 | f; }

template <int X>
Z80_INLINE uint32_t& HLX(Run& s) {
  if constexpr (X == 0) return s.hl;
  else if constexpr (X == 1) return s.ix;
  else return s.iy;
}

// rp: BC DE HL SP; rp2: BC DE HL AF (HL replaced by the index register).
template <int P, int X>
Z80_INLINE uint32_t& rp(Run& s) {
  if constexpr (P == 0) return s.bc;
  else if constexpr (P == 1) return s.de;
  else if constexpr (P == 2) return HLX<X>(s);
  else return s.sp;
}

template <int P, int X>
Z80_INLINE uint32_t& rp2(Run& s) {
  if constexpr (P == 3) return s.af;
  else return rp<P, X>(s);
}

// 8-bit registers by code: B C D E H L - A (H and L replaced by the index halves).
template <int R, int X>
Z80_INLINE uint32_t& pair_of(Run& s) {
  static_assert(R != 6);
  if constexpr (R == 0 || R == 1) return s.bc;
  else if constexpr (R == 2 || R == 3) return s.de;
  else if constexpr (R == 4 || R == 5) return HLX<X>(s);
  else return s.af;
}

template <int R, int X>
Z80_INLINE unsigned get_r(Run& s) {
  if constexpr (R == 7 || (R & 1) == 0) return pair_of<R, X>(s) >> 8;
  else return pair_of<R, X>(s) & 0xff;
}

template <int R, int X>
Z80_INLINE void set_r(Run& s, unsigned v) {
  uint32_t& p = pair_of<R, X>(s);
  if constexpr (R == 7 || (R & 1) == 0) p = (p & 0xff) | v << 8;
  else p = (p & 0xff00) | v;
}

template <int CC>
Z80_INLINE bool cond(const Run& s) {
  constexpr unsigned mask[4] = {FZ, FC, FP, FS};
  bool set = (s.af & mask[CC >> 1]) != 0;
  return (CC & 1) ? set : !set;
}

// ---- arithmetic ----------------------------------------------------------

// ADD ADC SUB SBC AND XOR OR CP
template <int OP>
Z80_INLINE void alu(Run& s, unsigned v) {
  unsigned a = A(s);
  if constexpr (OP == 0 || OP == 1) {
    unsigned c = OP == 1 ? (s.af & FC) : 0;
    unsigned r = a + v + c;
    unsigned f = z80_flags_sz[r & 0xff] | ((a ^ v ^ r) & FH) | (((a ^ r) & (v ^ r) & 0x80) >> 5) |
                 (r >> 8);
    set_AF(s, r & 0xff, f);
  } else if constexpr (OP == 2 || OP == 3 || OP == 7) {
    unsigned c = OP == 3 ? (s.af & FC) : 0;
    unsigned r = a - v - c;
    unsigned f = ((a ^ v ^ r) & FH) | (((a ^ v) & (a ^ r) & 0x80) >> 5) | FN | ((r >> 8) & 1);
    if constexpr (OP == 7) {
      set_F(s, f | (z80_flags_sz[r & 0xff] & ~(F5 | F3)) | (v & (F5 | F3)));
    } else {
      set_AF(s, r & 0xff, f | z80_flags_sz[r & 0xff]);
    }
  } else if constexpr (OP == 4) {
    unsigned r = a & v;
    set_AF(s, r, z80_flags_szp[r] | FH);
  } else if constexpr (OP == 5) {
    unsigned r = a ^ v;
    set_AF(s, r, z80_flags_szp[r]);
  } else {
    unsigned r = a | v;
    set_AF(s, r, z80_flags_szp[r]);
  }
}

Z80_INLINE unsigned inc8(Run& s, unsigned v) {
  unsigned r = (v + 1) & 0xff;
  set_F(s, (s.af & FC) | z80_flags_inc[r]);
  return r;
}

Z80_INLINE unsigned dec8(Run& s, unsigned v) {
  unsigned r = (v - 1) & 0xff;
  set_F(s, (s.af & FC) | z80_flags_dec[r]);
  return r;
}

Z80_INLINE void add16(Run& s, uint32_t& dst, unsigned v) {
  unsigned a = dst, r = a + v;
  unsigned f = (s.af & (FS | FZ | FP)) | ((r >> 8) & (F5 | F3)) | (((a ^ v ^ r) >> 8) & FH) |
               ((r >> 16) & FC);
  dst = r & 0xffff;
  set_F(s, f);
}

// Rotates and shifts of the CB group: RLC RRC RL RR SLA SRA SLL SRL.
// Returns the result; the new carry goes to carry.
template <int Y>
Z80_INLINE unsigned rot(const Run& s, unsigned v, unsigned& carry) {
  if constexpr (Y == 0) {
    carry = v >> 7;
    return ((v << 1) | (v >> 7)) & 0xff;
  } else if constexpr (Y == 1) {
    carry = v & 1;
    return (v >> 1) | (v & 1) << 7;
  } else if constexpr (Y == 2) {
    carry = v >> 7;
    return ((v << 1) | (s.af & FC)) & 0xff;
  } else if constexpr (Y == 3) {
    carry = v & 1;
    return (v >> 1) | (s.af & FC) << 7;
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
    unsigned b = fetch_op(s, s.pc);
    if (b != 0x00 && b != 0xfb) return;
    first = cyc(Z80_CYCLES_MAIN, 0x00);
  } else if (s.pc == ((a - 3) & 0xffff)) {
    if (fetch_op(s, s.pc) != 0x31) return;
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
  uint32_t& rr = rp<P, 0>(s);
  if (rr < 2 || s.pc > 0xfffb) return;
  constexpr unsigned ld_hi = 0x78 + 2 * P, ld_lo = 0x79 + 2 * P;
  constexpr unsigned or_lo = 0xb1 + 2 * P, or_hi = 0xb0 + 2 * P;
  unsigned b0 = fetch_op(s, s.pc), b1 = fetch_op(s, s.pc + 1);
  if (!((b0 == ld_hi && b1 == or_lo) || (b0 == ld_lo && b1 == or_hi))) return;
  unsigned b2 = fetch_op(s, s.pc + 2);
  int k = cyc(Z80_CYCLES_MAIN, ld_hi) + cyc(Z80_CYCLES_MAIN, or_lo);
  if (b2 == 0x20 && fetch_op(s, s.pc + 3) == 0xfb) {
    k += cyc(Z80_CYCLES_MAIN, 0x20) + cyc(Z80_CYCLES_EXTRA, 0x20);
  } else if (b2 == 0xc2 &&
             (fetch_arg(s, s.pc + 3) | fetch_arg(s, s.pc + 4) << 8) == ((s.pc - 1) & 0xffff)) {
    k += cyc(Z80_CYCLES_MAIN, 0xc2) + cyc(Z80_CYCLES_EXTRA, 0xc2);
  } else {
    return;
  }
  if (s.icount <= k) return;
  if (k == 0) {
    rr = 0;
    return;
  }
  unsigned n = static_cast<unsigned>((s.icount - 1) / k);
  if (n > rr) n = rr;
  rr -= n;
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
    return s.hl;
  } else {
    int d = static_cast<int8_t>(arg8(s));
    uint32_t ea = (HLX<X>(s) + static_cast<uint32_t>(d)) & 0xffff;
    z80_ea = ea;
    return ea;
  }
}

// CB and ED: one more opcode byte, its table's cycles, then the handler.
// Returns that byte.
Z80_INLINE unsigned prefix_fetch(Run& s, int table) {
  s.r++;
  unsigned op = fetch_op(s, s.pc);
  s.pc = (s.pc + 1) & 0xffff;
  s.icount -= cyc(table, op);
  return op;
}

// Calls a table handler on a copy, so that the caller's state stays in
// host registers.
Z80_INLINE void call_run_op(Run& s, RunOp f) {
  Run t = s;
  f(t);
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
        uint32_t t = s.af;
        s.af = z80.AF2.d;
        z80.AF2.d = t;
      } else if constexpr (y == 2) {  // DJNZ
        unsigned b = ((s.bc >> 8) - 1) & 0xff;
        s.bc = (s.bc & 0xff) | b << 8;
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
        jump_shortcut(s, a, s.cmain[OP]);
      } else {  // JR cc,e
        if (cond<y - 4>(s)) {
          int e = static_cast<int8_t>(arg8(s));
          s.pc = (s.pc + static_cast<uint32_t>(e)) & 0xffff;
          rebase(s);
          s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
        } else {
          s.pc = (s.pc + 1) & 0xffff;
        }
      }
    } else if constexpr (z == 1) {
      if constexpr (q == 0) rp<p, X>(s) = arg16(s);
      else add16(s, HLX<X>(s), rp<p, X>(s));
    } else if constexpr (z == 2) {
      if constexpr (p == 0 || p == 1) {
        uint32_t a = p == 0 ? s.bc : s.de;
        if constexpr (q == 0) wr(s, a, A(s));
        else set_A(s, rd(s, a));
      } else {
        uint32_t a = arg16(s);
        z80_ea = a;
        if constexpr (p == 2) {
          if constexpr (q == 0) wr16(s, a, HLX<X>(s));
          else HLX<X>(s) = rd16(s, a);
        } else {
          if constexpr (q == 0) wr(s, a, A(s));
          else set_A(s, rd(s, a));
        }
      }
    } else if constexpr (z == 3) {
      uint32_t& r = rp<p, X>(s);
      if constexpr (q == 0) {
        r = (r + 1) & 0xffff;
      } else {
        r = (r - 1) & 0xffff;
        if constexpr (X == 0 && p < 3) dec_shortcut<p>(s);
      }
    } else if constexpr (z == 4 || z == 5) {
      if constexpr (y == 6) {
        uint32_t a = ea_m<X>(s);
        unsigned v = rd(s, a);
        wr(s, a, z == 4 ? inc8(s, v) : dec8(s, v));
      } else {
        set_r<y, X>(s, z == 4 ? inc8(s, get_r<y, X>(s)) : dec8(s, get_r<y, X>(s)));
      }
    } else if constexpr (z == 6) {
      if constexpr (y == 6) {
        uint32_t a = ea_m<X>(s);
        wr(s, a, arg8(s));
      } else {
        set_r<y, X>(s, arg8(s));
      }
    } else {
      unsigned a = A(s), f = F(s);
      if constexpr (y == 0) {  // RLCA
        a = ((a << 1) | (a >> 7)) & 0xff;
        set_AF(s, a, (f & (FS | FZ | FP)) | (a & (F5 | F3 | FC)));
      } else if constexpr (y == 1) {  // RRCA
        unsigned c = a & 1;
        a = (a >> 1) | c << 7;
        set_AF(s, a, (f & (FS | FZ | FP)) | (a & (F5 | F3)) | c);
      } else if constexpr (y == 2) {  // RLA
        unsigned c = a >> 7;
        a = ((a << 1) | (f & FC)) & 0xff;
        set_AF(s, a, (f & (FS | FZ | FP)) | (a & (F5 | F3)) | c);
      } else if constexpr (y == 3) {  // RRA
        unsigned c = a & 1;
        a = (a >> 1) | (f & FC) << 7;
        set_AF(s, a, (f & (FS | FZ | FP)) | (a & (F5 | F3)) | c);
      } else if constexpr (y == 4) {  // DAA
        s.af = z80_daa_table[a | (f & FC) << 8 | (f & FH) << 5 | (f & FN) << 9];
      } else if constexpr (y == 5) {  // CPL
        a ^= 0xff;
        set_AF(s, a, (f & (FS | FZ | FP | FC)) | FH | FN | (a & (F5 | F3)));
      } else if constexpr (y == 6) {  // SCF
        set_F(s, (f & (FS | FZ | FP)) | FC | (a & (F5 | F3)));
      } else {  // CCF
        set_F(s, ((f & (FS | FZ | FP | FC)) | (f & FC) << 4 | (a & (F5 | F3))) ^ FC);
      }
    }
  } else if constexpr (x == 1) {
    if constexpr (OP == 0x76) {  // HALT
      s.pc = (s.pc - 1) & 0xffff;
      z80.HALT = 1;
      if (!z80_after_ei) consume(s, s.icount);
    } else if constexpr (y == 6) {
      uint32_t a = ea_m<X>(s);
      wr(s, a, get_r<z, 0>(s));
    } else if constexpr (z == 6) {
      uint32_t a = ea_m<X>(s);
      set_r<y, 0>(s, rd(s, a));
    } else {
      set_r<y, X>(s, get_r<z, X>(s));
    }
  } else if constexpr (x == 2) {
    if constexpr (z == 6) {
      uint32_t a = ea_m<X>(s);
      alu<y>(s, rd(s, a));
    } else {
      alu<y>(s, get_r<z, X>(s));
    }
  } else {
    if constexpr (z == 0) {  // RET cc
      if (cond<y>(s)) {
        s.pc = pop(s);
        rebase(s);
        s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
      }
    } else if constexpr (z == 1) {
      if constexpr (q == 0) {
        rp2<p, X>(s) = pop(s);
      } else if constexpr (p == 0) {  // RET
        s.pc = pop(s);
        rebase(s);
      } else if constexpr (p == 1) {  // EXX
        uint32_t t = s.bc;
        s.bc = z80.BC2.d;
        z80.BC2.d = t;
        t = s.de;
        s.de = z80.DE2.d;
        z80.DE2.d = t;
        t = s.hl;
        s.hl = z80.HL2.d;
        z80.HL2.d = t;
      } else if constexpr (p == 2) {  // JP (HL)
        s.pc = HLX<X>(s);
        rebase(s);
      } else {  // LD SP,HL
        s.sp = HLX<X>(s);
      }
    } else if constexpr (z == 2) {  // JP cc,nn
      if (cond<y>(s)) {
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
        jump_shortcut(s, a, s.cmain[OP]);
      } else if constexpr (y == 1) {
        call_run_op(s, cb_ops[prefix_fetch(s, Z80_CYCLES_CB)]);
      } else if constexpr (y == 2) {  // OUT (n),A
        unsigned n = arg8(s), a = A(s);
        port_out(s, n | a << 8, a);
      } else if constexpr (y == 3) {  // IN A,(n)
        unsigned n = arg8(s);
        set_A(s, port_in(s, n | A(s) << 8));
      } else if constexpr (y == 4) {  // EX (SP),HL
        uint32_t sp = s.sp;
        unsigned lo = rd(s, sp);
        unsigned hi = rd(s, (sp + 1) & 0xffff);
        wr(s, sp, HLX<X>(s) & 0xff);
        wr(s, (sp + 1) & 0xffff, HLX<X>(s) >> 8);
        HLX<X>(s) = lo | hi << 8;
      } else if constexpr (y == 5) {  // EX DE,HL
        uint32_t t = s.de;
        s.de = s.hl;
        s.hl = t;
      } else if constexpr (y == 6) {  // DI
        z80.IFF1 = z80.IFF2 = 0;
      } else {  // EI
        sync_out(s);
        op_ei();
        sync_in(s);
      }
    } else if constexpr (z == 4) {  // CALL cc,nn
      if (cond<y>(s)) {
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
        push(s, rp2<p, X>(s));
      } else if constexpr (p == 0) {  // CALL nn
        uint32_t a = arg16(s);
        z80_ea = a;
        push(s, s.pc);
        s.pc = a;
        rebase(s);
      } else if constexpr (p == 2) {
        call_run_op(s, ed_ops[prefix_fetch(s, Z80_CYCLES_ED)]);
      } else {
        Run t = s;
        index_prefix(t, p == 1 ? 1 : 2);
        s = t;
      }
    } else if constexpr (z == 6) {
      alu<y>(s, arg8(s));
    } else {  // RST
      push(s, s.pc);
      s.pc = y * 8;
      rebase(s);
    }
  }
}

// ---- CB: rotates and shifts, BIT, RES, SET on a register or (HL) ---------

template <int OP>
Z80_INLINE void cb_op(Run& s) {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7;
  uint32_t a = 0;
  unsigned v;
  if constexpr (z == 6) {
    a = s.hl;
    v = rd(s, a);
  } else {
    v = get_r<z, 0>(s);
  }
  unsigned r;
  if constexpr (x == 0) {
    unsigned c;
    r = rot<y>(s, v, c);
    set_F(s, z80_flags_szp[r] | c);
  } else if constexpr (x == 1) {
    set_F(s, (s.af & FC) | FH | z80_flags_sz_bit[v & (1u << y)]);
    return;
  } else if constexpr (x == 2) {
    r = v & ~(1u << y);
  } else {
    r = v | (1u << y);
  }
  if constexpr (z == 6) wr(s, a, r);
  else set_r<z, 0>(s, r);
}

// ---- DD/FD CB: the same on (IX+d)/(IY+d), address in z80_ea ----------------

template <int OP>
Z80_INLINE void xycb_op(Run& s) {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7;
  uint32_t a = z80_ea;
  unsigned v = rd(s, a);
  if constexpr (x == 1) {
    // Bits 5 and 3 come from the high byte of the address.
    set_F(s, (s.af & FC) | FH | (z80_flags_sz_bit[v & (1u << y)] & ~(F5 | F3)) |
                 ((a >> 8) & (F5 | F3)));
    return;
  }
  unsigned r;
  if constexpr (x == 0) {
    unsigned c;
    r = rot<y>(s, v, c);
    set_F(s, z80_flags_szp[r] | c);
  } else if constexpr (x == 2) {
    r = v & ~(1u << y);
  } else {
    r = v | (1u << y);
  }
  if constexpr (z != 6) set_r<z, 0>(s, r);
  wr(s, a, r);
}

// DD CB d op / FD CB d op: forms the address and returns op.
template <int X>
Z80_INLINE unsigned xycb_fetch(Run& s) {
  s.r++;
  int d = static_cast<int8_t>(fetch_arg(s, s.pc));
  unsigned op = fetch_arg(s, (s.pc + 1) & 0xffff);
  s.pc = (s.pc + 2) & 0xffff;
  z80_ea = (HLX<X>(s) + static_cast<uint32_t>(d)) & 0xffff;
  s.icount -= cyc(Z80_CYCLES_INDEXED_CB, op);
  return op;
}

// ---- ED ---------------------------------------------------------------------

template <bool Down>
Z80_INLINE void block_io_flags(Run& s, unsigned v) {
  unsigned b = s.bc >> 8, c = s.bc & 0xff;
  unsigned f = z80_flags_sz[b] | ((v >> 6) & FN);
  unsigned k = (c + (Down ? 0xff : 1)) & 0xff;
  if (k + v > 0xff) f |= FH | FC;
  const auto& t = Down ? z80_block_io_dec_parity : z80_block_io_inc_parity;
  unsigned pv = (t[c & 3][v & 3] ^ z80_block_io_b_parity[b] ^ (c >> 2) ^ (v >> 2)) & 1;
  set_F(s, f | pv << 2);
}

// LDI LDD CPI CPD INI IND OUTI OUTD and their repeating forms.
template <int OP>
Z80_INLINE void block_op(Run& s) {
  constexpr int y = (OP >> 3) & 7, z = OP & 7;
  constexpr bool down = (y & 1) != 0, repeat = y >= 6;
  constexpr uint32_t step = down ? 0xffff : 1;
  bool again;
  if constexpr (z == 0) {  // LDI
    unsigned n = rd(s, s.hl);
    wr(s, s.de, n);
    unsigned t = A(s) + n;
    unsigned f = (s.af & (FS | FZ | FC)) | (t & F3) | ((t << 4) & F5);
    s.hl = (s.hl + step) & 0xffff;
    s.de = (s.de + step) & 0xffff;
    s.bc = (s.bc - 1) & 0xffff;
    again = s.bc != 0;
    set_F(s, f | (again ? FP : 0));
  } else if constexpr (z == 1) {  // CPI
    unsigned a = A(s), n = rd(s, s.hl), r = (a - n) & 0xff;
    s.hl = (s.hl + step) & 0xffff;
    s.bc = (s.bc - 1) & 0xffff;
    unsigned h = (a ^ n ^ r) & FH;
    unsigned f = (s.af & FC) | (z80_flags_sz[r] & (FS | FZ)) | h | FN;
    unsigned r2 = (r - (h >> 4)) & 0xff;
    f |= (r2 & F3) | ((r2 << 4) & F5);
    if (s.bc) f |= FP;
    set_F(s, f);
    again = s.bc != 0 && !(f & FZ);
  } else if constexpr (z == 2) {  // INI
    unsigned v = port_in(s, s.bc);
    s.bc = (s.bc - 0x100) & 0xffff;
    wr(s, s.hl, v);
    s.hl = (s.hl + step) & 0xffff;
    block_io_flags<down>(s, v);
    again = (s.bc >> 8) != 0;
  } else {  // OUTI
    unsigned v = rd(s, s.hl);
    s.bc = (s.bc - 0x100) & 0xffff;
    port_out(s, s.bc, v);
    s.hl = (s.hl + step) & 0xffff;
    block_io_flags<down>(s, v);
    again = (s.bc >> 8) != 0;
  }
  if constexpr (repeat) {
    if (again) {
      s.pc = (s.pc - 2) & 0xffff;
      s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
    }
  }
}

template <int OP>
Z80_INLINE void ed_op(Run& s) {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7, p = y >> 1, q = y & 1;
  if constexpr (x == 1 && !(z == 7 && y >= 6)) {
    if constexpr (z == 0) {  // IN r,(C)
      unsigned v = port_in(s, s.bc);
      if constexpr (y != 6) set_r<y, 0>(s, v);
      set_F(s, (s.af & FC) | z80_flags_szp[v]);
    } else if constexpr (z == 1) {  // OUT (C),r
      if constexpr (y == 6) port_out(s, s.bc, 0);
      else port_out(s, s.bc, get_r<y, 0>(s));
    } else if constexpr (z == 2) {  // SBC HL,rr / ADC HL,rr
      unsigned hl = s.hl, v = rp<p, 0>(s), c = s.af & FC, r, f;
      if constexpr (q == 0) {
        r = hl - v - c;
        f = FN | ((((hl ^ v) & (hl ^ r)) >> 13) & FP);
      } else {
        r = hl + v + c;
        f = (((hl ^ r) & (v ^ r)) >> 13) & FP;
      }
      f |= ((r >> 8) & (FS | F5 | F3)) | (((hl ^ v ^ r) >> 8) & FH) | ((r >> 16) & FC) |
           ((r & 0xffff) ? 0 : FZ);
      s.hl = r & 0xffff;
      set_F(s, f);
    } else if constexpr (z == 3) {  // LD (nn),rr / LD rr,(nn)
      uint32_t a = arg16(s);
      z80_ea = a;
      if constexpr (q == 0) wr16(s, a, rp<p, 0>(s));
      else rp<p, 0>(s) = rd16(s, a);
    } else if constexpr (z == 4) {  // NEG
      unsigned a = A(s);
      set_A(s, 0);
      alu<2>(s, a);
    } else if constexpr (z == 5) {
      if constexpr (q == 1) {  // RETI
        int k = z80.service_irq;
        s.pc = pop(s);
        rebase(s);
        if (k >= 0 && k < z80.irq_max) {
          const Z80DaisyEntry& e = z80.daisy[k];
          if (e.reti) {
            sync_out(s);
            e.reti(e.param);
            sync_in(s);
          }
        }
      } else {  // RETN
        s.pc = pop(s);
        rebase(s);
        if (!z80.IFF1 && z80.IFF2) {
          z80.IFF1 = 1;
          if (z80.irq_state || z80.request_irq >= 0) {
            sync_out(s);
            z80_accept_interrupt();
            sync_in(s);
          }
        } else {
          z80.IFF1 = z80.IFF2;
        }
      }
    } else if constexpr (z == 6) {  // IM
      z80.IM = (y & 3) == 2 ? 1 : (y & 3) == 3 ? 2 : 0;
    } else if constexpr (y == 0) {  // LD I,A
      z80.I = static_cast<uint8_t>(A(s));
    } else if constexpr (y == 1) {  // LD R,A
      s.r = A(s);
      z80.R2 = static_cast<uint8_t>(A(s) & 0x80);
    } else if constexpr (y == 2 || y == 3) {  // LD A,I / LD A,R
      unsigned v = y == 2 ? z80.I : ((s.r & 0x7f) | (z80.R2 & 0x80));
      set_AF(s, v, (s.af & FC) | z80_flags_sz[v] | (z80.IFF2 ? FP : 0));
    } else {  // RRD / RLD
      uint32_t a = s.hl;
      unsigned m = rd(s, a), acc = A(s);
      if constexpr (y == 4) {
        wr(s, a, ((m >> 4) | (acc << 4)) & 0xff);
        acc = (acc & 0xf0) | (m & 0x0f);
      } else {
        wr(s, a, ((m << 4) | (acc & 0x0f)) & 0xff);
        acc = (acc & 0xf0) | (m >> 4);
      }
      set_AF(s, acc, (s.af & FC) | z80_flags_szp[acc]);
    }
  } else if constexpr (x == 2 && z <= 3 && y >= 4) {
    block_op<OP>(s);
  } else {
    log_ill_ed(fetch_op(s, (s.pc - 1) & 0xffff));
  }
}

}  // namespace z80core
