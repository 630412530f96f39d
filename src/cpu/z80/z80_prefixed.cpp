// The handler tables of the Z80 core: CB, ED, DD, FD and DD/FD CB, the main
// table as handlers (the execution loop runs its own inline copy), and the
// walk over runs of DD/FD prefixes.
#include <array>
#include <cstddef>
#include <utility>

#include "cpu/z80/z80_core.h"

namespace z80core {

namespace {

// ---- DD / FD ----------------------------------------------------------------

template <int OP>
void main_run(Run& s) {
  main_op<OP, 0>(s);
}

template <int OP>
void cb_run(Run& s) {
  cb_op<OP>(s);
}

template <int OP>
void ed_run(Run& s) {
  ed_op<OP>(s);
}

template <int OP>
void xycb_run(Run& s) {
  xycb_op<OP>(s);
}

template <int OP, int X>
void index_op(Run& s) {
  if constexpr (OP == 0xcb) {
    xycb_ops[xycb_fetch<X>(s)](s);
  } else if constexpr (has_index_form(OP)) {
    s.r++;
    main_op<OP, X>(s);
  } else {
    log_ill_index(fetch_op(s, (s.pc - 1) & 0xffff), fetch_op(s, s.pc));
    main_ops[OP](s);
  }
}

// ---- table builders ---------------------------------------------------------

template <typename>
struct Build;

template <std::size_t... I>
struct Build<std::index_sequence<I...>> {
  static constexpr RunTable main{&main_run<I>...};
  static constexpr RunTable cb{&cb_run<I>...};
  static constexpr RunTable ed{&ed_run<I>...};
  static constexpr RunTable dd{&index_op<I, 1>...};
  static constexpr RunTable fd{&index_op<I, 2>...};
  static constexpr RunTable xycb{&xycb_run<I>...};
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

void log_ill_ed(unsigned op) { errorlog_printf("Z80 #%d ill. opcode $ed $%02x\n", active_cpu, op); }

void index_prefix(Run& s, int x) {
  for (;;) {
    s.r++;
    unsigned op = fetch_op(s, s.pc);
    s.pc = (s.pc + 1) & 0xffff;
    s.icount -= cyc(Z80_CYCLES_INDEXED, op);
    if (op != 0xdd && op != 0xfd) {
      (x == 1 ? dd_ops : fd_ops)[op](s);
      return;
    }
    // A prefix after a prefix: the last one decides.  When the budget is
    // spent, the step ends on this prefix byte; the loop fetches it again
    // as an opcode and counts its R step there.
    log_ill_index(op, fetch_op(s, s.pc));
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
