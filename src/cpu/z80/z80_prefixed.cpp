// The handler tables of the Z80 core: CB, ED, DD, FD and DD/FD CB, the main
// table as handlers (the execution loop runs its own inline copy), and the
// walk over runs of DD/FD prefixes.
#include <array>
#include <cstddef>
#include <utility>

#include "cpu/z80/z80_core.h"

namespace z80core {

namespace {

// ---- CB: rotates and shifts, BIT, RES, SET on a register or (HL) ---------

template <int OP>
void cb_op(Run& s) {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7;
  uint32_t a = 0;
  unsigned v;
  if constexpr (z == 6) {
    a = z80.HL.d;
    v = rd(s, a);
  } else {
    v = get_r<z, 0>();
  }
  unsigned r;
  if constexpr (x == 0) {
    unsigned c;
    r = rot<y>(v, c);
    set_F(z80_flags_szp[r] | c);
  } else if constexpr (x == 1) {
    set_F((F() & FC) | FH | z80_flags_sz_bit[v & (1u << y)]);
    return;
  } else if constexpr (x == 2) {
    r = v & ~(1u << y);
  } else {
    r = v | (1u << y);
  }
  if constexpr (z == 6) wr(s, a, r);
  else set_r<z, 0>(r);
}

// ---- DD/FD CB: the same on (IX+d)/(IY+d), address in z80_ea ----------------

template <int OP>
void xycb_op(Run& s) {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7;
  uint32_t a = z80_ea;
  unsigned v = rd(s, a);
  if constexpr (x == 1) {
    // Bits 5 and 3 come from the high byte of the address.
    set_F((F() & FC) | FH | (z80_flags_sz_bit[v & (1u << y)] & ~(F5 | F3)) |
          ((a >> 8) & (F5 | F3)));
    return;
  }
  unsigned r;
  if constexpr (x == 0) {
    unsigned c;
    r = rot<y>(v, c);
    set_F(z80_flags_szp[r] | c);
  } else if constexpr (x == 2) {
    r = v & ~(1u << y);
  } else {
    r = v | (1u << y);
  }
  if constexpr (z != 6) set_r<z, 0>(r);
  wr(s, a, r);
}

// ---- ED ---------------------------------------------------------------------

template <bool Down>
Z80_INLINE void block_io_flags(unsigned v) {
  unsigned b = z80.BC.d >> 8, c = z80.BC.d & 0xff;
  unsigned f = z80_flags_sz[b] | ((v >> 6) & FN);
  unsigned k = (c + (Down ? 0xff : 1)) & 0xff;
  if (k + v > 0xff) f |= FH | FC;
  const auto& t = Down ? z80_block_io_dec_parity : z80_block_io_inc_parity;
  unsigned pv = (t[c & 3][v & 3] ^ z80_block_io_b_parity[b] ^ (c >> 2) ^ (v >> 2)) & 1;
  set_F(f | pv << 2);
}

// LDI LDD CPI CPD INI IND OUTI OUTD and their repeating forms.
template <int OP>
Z80_INLINE void block_op(Run& s) {
  constexpr int y = (OP >> 3) & 7, z = OP & 7;
  constexpr bool down = (y & 1) != 0, repeat = y >= 6;
  constexpr uint32_t step = down ? 0xffff : 1;
  bool again;
  if constexpr (z == 0) {  // LDI
    unsigned n = rd(s, z80.HL.d);
    wr(s, z80.DE.d, n);
    unsigned t = A() + n;
    unsigned f = (F() & (FS | FZ | FC)) | (t & F3) | ((t << 4) & F5);
    z80.HL.d = (z80.HL.d + step) & 0xffff;
    z80.DE.d = (z80.DE.d + step) & 0xffff;
    z80.BC.d = (z80.BC.d - 1) & 0xffff;
    again = z80.BC.d != 0;
    set_F(f | (again ? FP : 0));
  } else if constexpr (z == 1) {  // CPI
    unsigned a = A(), n = rd(s, z80.HL.d), r = (a - n) & 0xff;
    z80.HL.d = (z80.HL.d + step) & 0xffff;
    z80.BC.d = (z80.BC.d - 1) & 0xffff;
    unsigned h = (a ^ n ^ r) & FH;
    unsigned f = (F() & FC) | (z80_flags_sz[r] & (FS | FZ)) | h | FN;
    unsigned r2 = (r - (h >> 4)) & 0xff;
    f |= (r2 & F3) | ((r2 << 4) & F5);
    if (z80.BC.d) f |= FP;
    set_F(f);
    again = z80.BC.d != 0 && !(f & FZ);
  } else if constexpr (z == 2) {  // INI
    unsigned v = port_in(s, z80.BC.d);
    z80.BC.d = (z80.BC.d - 0x100) & 0xffff;
    wr(s, z80.HL.d, v);
    z80.HL.d = (z80.HL.d + step) & 0xffff;
    block_io_flags<down>(v);
    again = (z80.BC.d >> 8) != 0;
  } else {  // OUTI
    unsigned v = rd(s, z80.HL.d);
    z80.BC.d = (z80.BC.d - 0x100) & 0xffff;
    port_out(s, z80.BC.d, v);
    z80.HL.d = (z80.HL.d + step) & 0xffff;
    block_io_flags<down>(v);
    again = (z80.BC.d >> 8) != 0;
  }
  if constexpr (repeat) {
    if (again) {
      s.pc = (s.pc - 2) & 0xffff;
      s.icount -= cyc(Z80_CYCLES_EXTRA, OP);
    }
  }
}

template <int OP>
void ed_op(Run& s) {
  constexpr int x = OP >> 6, y = (OP >> 3) & 7, z = OP & 7, p = y >> 1, q = y & 1;
  if constexpr (x == 1 && !(z == 7 && y >= 6)) {
    if constexpr (z == 0) {  // IN r,(C)
      unsigned v = port_in(s, z80.BC.d);
      if constexpr (y != 6) set_r<y, 0>(v);
      set_F((F() & FC) | z80_flags_szp[v]);
    } else if constexpr (z == 1) {  // OUT (C),r
      if constexpr (y == 6) port_out(s, z80.BC.d, 0);
      else port_out(s, z80.BC.d, get_r<y, 0>());
    } else if constexpr (z == 2) {  // SBC HL,rr / ADC HL,rr
      unsigned hl = z80.HL.d, v = rp<p, 0>().d, c = F() & FC, r, f;
      if constexpr (q == 0) {
        r = hl - v - c;
        f = FN | ((((hl ^ v) & (hl ^ r)) >> 13) & FP);
      } else {
        r = hl + v + c;
        f = (((hl ^ r) & (v ^ r)) >> 13) & FP;
      }
      f |= ((r >> 8) & (FS | F5 | F3)) | (((hl ^ v ^ r) >> 8) & FH) | ((r >> 16) & FC) |
           ((r & 0xffff) ? 0 : FZ);
      z80.HL.d = r & 0xffff;
      set_F(f);
    } else if constexpr (z == 3) {  // LD (nn),rr / LD rr,(nn)
      uint32_t a = arg16(s);
      z80_ea = a;
      if constexpr (q == 0) wr16(s, a, rp<p, 0>().d);
      else rp<p, 0>().d = rd16(s, a);
    } else if constexpr (z == 4) {  // NEG
      unsigned a = A();
      set_A(0);
      alu<2>(a);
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
      z80.I = static_cast<uint8_t>(A());
    } else if constexpr (y == 1) {  // LD R,A
      s.r = A();
      z80.R2 = static_cast<uint8_t>(A() & 0x80);
    } else if constexpr (y == 2 || y == 3) {  // LD A,I / LD A,R
      unsigned v = y == 2 ? z80.I : ((s.r & 0x7f) | (z80.R2 & 0x80));
      set_AF(v, (F() & FC) | z80_flags_sz[v] | (z80.IFF2 ? FP : 0));
    } else {  // RRD / RLD
      uint32_t a = z80.HL.d;
      unsigned m = rd(s, a), acc = A();
      if constexpr (y == 4) {
        wr(s, a, ((m >> 4) | (acc << 4)) & 0xff);
        acc = (acc & 0xf0) | (m & 0x0f);
      } else {
        wr(s, a, ((m << 4) | (acc & 0x0f)) & 0xff);
        acc = (acc & 0xf0) | (m >> 4);
      }
      set_AF(acc, (F() & FC) | z80_flags_szp[acc]);
    }
  } else if constexpr (x == 2 && z <= 3 && y >= 4) {
    block_op<OP>(s);
  } else {
    errorlog_printf("Z80 #%d ill. opcode $ed $%02x\n", active_cpu, fetch_op((s.pc - 1) & 0xffff));
  }
}

// ---- DD / FD ----------------------------------------------------------------

template <int OP>
void main_run(Run& s) {
  main_op<OP, 0>(s);
}

template <int OP, int X>
void index_op(Run& s) {
  if constexpr (OP == 0xcb) {
    s.r++;
    int d = static_cast<int8_t>(fetch_arg(s.pc));
    unsigned op = fetch_arg((s.pc + 1) & 0xffff);
    s.pc = (s.pc + 2) & 0xffff;
    z80_ea = (HLX<X>().d + static_cast<uint32_t>(d)) & 0xffff;
    s.icount -= cyc(Z80_CYCLES_INDEXED_CB, op);
    xycb_ops[op](s);
  } else if constexpr (has_index_form(OP)) {
    s.r++;
    main_op<OP, X>(s);
  } else {
    log_ill_index(fetch_op((s.pc - 1) & 0xffff), fetch_op(s.pc));
    main_ops[OP](s);
  }
}

// ---- table builders ---------------------------------------------------------

using RunTable = std::array<RunOp, 256>;

template <typename>
struct Build;

template <std::size_t... I>
struct Build<std::index_sequence<I...>> {
  static constexpr RunTable main{&main_run<I>...};
  static constexpr RunTable cb{&cb_op<I>...};
  static constexpr RunTable ed{&ed_op<I>...};
  static constexpr RunTable dd{&index_op<I, 1>...};
  static constexpr RunTable fd{&index_op<I, 2>...};
  static constexpr RunTable xycb{&xycb_op<I>...};
};

using Tables = Build<std::make_index_sequence<256>>;

// Handlers for callers outside the loop: the live context in, the live context out.
template <const RunTable& T, std::size_t I>
void handler() {
  Run s;
  sync_in(s);
  T[I](s);
  sync_out(s);
}

template <const RunTable& T, std::size_t... I>
constexpr std::array<Z80Handler, 256> wrap(std::index_sequence<I...>) {
  return {&handler<T, I>...};
}

}  // namespace

constinit const RunTable main_ops = Tables::main;
constinit const RunTable cb_ops = Tables::cb;
constinit const RunTable ed_ops = Tables::ed;
constinit const RunTable dd_ops = Tables::dd;
constinit const RunTable fd_ops = Tables::fd;
constinit const RunTable xycb_ops = Tables::xycb;

void log_ill_index(unsigned op, unsigned next) {
  errorlog_printf("Z80 #%d ill. opcode $%02x $%02x\n", active_cpu, op, next);
}

void index_prefix(Run& s, int x) {
  for (;;) {
    s.r++;
    unsigned op = fetch_op(s.pc);
    s.pc = (s.pc + 1) & 0xffff;
    s.icount -= cyc(Z80_CYCLES_INDEXED, op);
    if (op != 0xdd && op != 0xfd) {
      (x == 1 ? dd_ops : fd_ops)[op](s);
      return;
    }
    // A prefix after a prefix: the last one decides.  When the budget is
    // spent, the step ends on this prefix byte; the loop fetches it again
    // as an opcode and counts its R step there.
    log_ill_index(op, fetch_op(s.pc));
    if (s.icount <= 0) {
      s.pc = (s.pc - 1) & 0xffff;
      s.r--;
      return;
    }
    x = op == 0xdd ? 1 : 2;
  }
}

}  // namespace z80core

using namespace z80core;

constinit const std::array<std::array<Z80Handler, 256>, 6> z80_handler_tables = {
    wrap<Tables::main>(std::make_index_sequence<256>()),
    wrap<Tables::cb>(std::make_index_sequence<256>()),
    wrap<Tables::dd>(std::make_index_sequence<256>()),
    wrap<Tables::ed>(std::make_index_sequence<256>()),
    wrap<Tables::fd>(std::make_index_sequence<256>()),
    wrap<Tables::xycb>(std::make_index_sequence<256>()),
};
