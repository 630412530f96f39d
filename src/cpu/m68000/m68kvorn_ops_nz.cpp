// Handlers of the second 68000-family core for the instructions N to Z.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

// Implements returns, traps, processor control, PEA, UNLK and Scc, and lists them as opcode rows
// for the core's tables. Handlers take no arguments: they read the opcode and registers from
// m68020_context and leave their results there. Where a mode, condition or operation is a template
// argument, one body serves many forms, and the form's two numbers feed both that template and the
// function that places its opcode pattern. The families and the single rows are joined in kRows,
// which m68020_rows_nz exposes.
inline uint32_t opcode_reg() { return m68020_context.opcode & 7; }

// ---- returns and frames -----------------------------------------------------------

enum Return : int { RTS, RTR, RTD, RTM };

template <int Op, int> struct Ret {
  static void run() {
    if constexpr (Op == RTD) {
      if (m68020_kind_lacks<M68020_010_UP>()) return;
    } else if constexpr (Op == RTM) {
      m68020_kind_lacks<M68020_EC020_UP>();  // nothing more on the 68020 kinds
      return;
    }
    // Only the low five bits of the pulled word reach the flags, so RTR leaves the system half of
    // the SR alone.
    if constexpr (Op == RTR) m68020_set_ccr(m68020_pull_16());
    const uint32_t target = m68020_pull_32();
    // The displacement is read at the current PC, so this has to come before the jump. With A7 at
    // 0x1000 and a displacement of 8, the pull leaves 0x1004 and this step 0x100c.
    if constexpr (Op == RTD) m68020_context.regs[15] += m68020_sext16(m68020_fetch_16());
    m68020_jump(target);
  }
};
constexpr M68020Form kRts[] = {{RTS, 0, {16, 16, 10}}};
constexpr M68020Form kRtr[] = {{RTR, 0, {20, 20, 14}}};
constexpr M68020Form kRtd[] = {{RTD, 0, {0, 16, 10}}};
constexpr M68020Form kRtm[] = {{RTM, 0, {0, 0, 19}}};
// The pattern passed in is ignored; the operation alone picks one, which is why the rows hand over
// kNoPattern.
constexpr M68020Pattern place_return(M68020Pattern, int op, int) {
  switch (op) {
    case RTS: return m68020_pattern("0100 1110 0111 0101");
    case RTR: return m68020_pattern("0100 1110 0111 0111");
    case RTD: return m68020_pattern("0100 1110 0111 0100");
    default: return m68020_pattern("0000 0110 1100 drrr");
  }
}

template <int A7, int> struct Unlk {
  static void run() {
    uint32_t* r = m68020_context.regs;
    // For A7 the loaded long is itself the final stack pointer, so no step of 4 is added.
    if constexpr (A7) {
      r[15] = m68020_read_32(r[15]);
    } else {
      uint32_t& an = r[8 + opcode_reg()];
      // With A6 at 0x2000, A7 becomes 0x2004 and A6 takes the long stored at 0x2000.
      const uint32_t frame = an;
      r[15] = frame + 4;
      an = m68020_read_32(frame);
    }
  }
};
constexpr M68020Form kUnlkForms[] = {{0, 0, {12, 12, 6}}, {1, 0, {12, 12, 6}}};
constexpr M68020Pattern place_unlk(M68020Pattern, int a7, int) {
  return a7 ? m68020_pattern("0100 1110 0101 1111") : m68020_pattern("0100 1110 0101 1rrr");
}

template <int M, int> struct Pea {
  // The address is worked out before the push lowers A7, so PEA (A7) stacks the old stack pointer.
  static void run() { m68020_push_32(m68020_ea_address<M, 4>(opcode_reg())); }
};
constexpr M68020Form kPeaForms[] = {{AI, 0, {10, 10, 9}},  {DI, 0, {16, 16, 10}}, {IX, 0, {20, 20, 12}},
                                    {AW, 0, {16, 16, 9}},  {AL, 0, {20, 20, 9}},  {PCDI, 0, {16, 16, 10}},
                                    {PCIX, 0, {20, 20, 12}}};

// RTE: the frame formats each kind accepts; on the 68020 kinds throwaway
// frames are followed (at most kThrowawayLimit for one RTE, then the next is
// a format error where it lies).
constexpr int kThrowawayLimit = 8;

void rte() {
  if (m68020_privilege_violation()) return;
  M68020Context& c = m68020_context;
  uint32_t& sp = c.regs[15];
  uint32_t after = 0;  // bytes above SR and PC to drop
  // A 68000 frame is just SR and PC, with no format word to look at, so nothing more is dropped.
  if (c.kind_bit != M68020_BIT_68000) {
    for (int throwaways = 0;; ++throwaways) {
      // The format word lies above the SR (2 bytes) and PC (4 bytes). It is peeked at, not pulled,
      // so a format error leaves A7 on the refused frame.
      const uint32_t format = m68020_read_16(sp + 6) >> 12;
      if (format == 0) {
        after = 2;
        break;
      }
      const bool has_020_frames = c.kind_bit & (M68020_BIT_68EC020 | M68020_BIT_68020);
      if (format == 2 && has_020_frames) {
        // A format 2 frame is 12 bytes: SR and PC take 6, the format word and an address long the
        // other 6.
        after = 6;
        break;
      }
      if (format == 1 && has_020_frames && throwaways < kThrowawayLimit) {
        const uint32_t sr = m68020_pull_16();
        // The 8-byte frame must be gone before the SR is loaded, since new S and M bits can select
        // another stack pointer. As sp refers to regs[15], the next pass looks at whichever stack
        // is then active.
        sp += 6;
        m68020_load_sr(sr);
        continue;
      }
      m68020_raise_format_error();
      return;
    }
  }
  const uint32_t sr = m68020_pull_16();
  const uint32_t pc = m68020_pull_32();
  sp += after;
  m68020_jump(pc);
  // The SR goes in last, so that the whole frame is dropped from the stack it was on.
  m68020_set_sr(sr);
}

// ---- traps and processor control -------------------------------------------------------

void trap() {
  M68020Context& c = m68020_context;
  // TRAP #3 gives vector 35.
  const uint32_t vector = 32 + (c.opcode & 15);
  m68020_raise_exception(vector, c.pc, M68020Frame::normal);
  m68020_charge(c.kind_exception_cycles[vector]);
}

void trapv() {
  // V is kept in bit 7 of flag_v; m68020_set_ccr moves it there from bit 1.
  if (m68020_context.flag_v & 0x80) m68020_raise_trap(7);
}

// TRAPcc: a taken trap stacks the address after the operand words, so that
// RTE returns to the next instruction.
template <int CC, int Operand> struct Trapcc {
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    // The operand is skipped unread, whether or not the trap is taken; otherwise its words would
    // run as instructions.
    m68020_context.pc += Operand;
    if (m68020_condition_is<CC>()) m68020_raise_trap(7);
  }
};
// Three forms for each condition; the second number is the operand length in bytes. Condition 5
// with a long operand sits at index 17.
constexpr auto kTrapccForms = [] {
  std::array<M68020Form, 48> f{};
  for (int cc = 0; cc < 16; ++cc) {
    f[size_t(3 * cc)] = {cc, 0, {0, 0, 4}};
    f[size_t(3 * cc + 1)] = {cc, 2, {0, 0, 6}};
    f[size_t(3 * cc + 2)] = {cc, 4, {0, 0, 8}};
  }
  return f;
}();
constexpr M68020Pattern place_trapcc(M68020Pattern, int cc, int operand) {
  const M68020Pattern p = operand == 0   ? m68020_pattern("0101 cccc 1111 1100")
                          : operand == 2 ? m68020_pattern("0101 cccc 1111 1010")
                                         : m68020_pattern("0101 cccc 1111 1011");
  return m68020_with_condition(p, cc);
}

void reset() {
  if (m68020_privilege_violation()) return;
  M68020Context& c = m68020_context;
  c.reset_hook();
  // The row itself carries zero cycles, so the cost comes from this tuning entry.
  m68020_charge(c.tuning[M68020_TUNE_RESET]);
}

// STOP #imm: the SR is loaded with the STOP bit set before the pending check,
// so an interrupt already above the new mask ends the stop at once.
void stop() {
  if (m68020_privilege_violation()) return;
  M68020Context& c = m68020_context;
  const uint32_t v = m68020_fetch_16();
  c.halt_bits |= 1;
  m68020_load_sr(v);
  m68020_check_interrupts();
  // Cleared after the pending check, so the current slice ends whatever that check did to the
  // budget.
  m68000_cycles_left = 0;
}

void nop() {}

// ---- Scc ------------------------------------------------------------------------------

template <int CC, int M> struct Scc {
  static void run() {
    M68020Context& c = m68020_context;
    uint32_t addr = 0;
    if constexpr (M != DN) addr = m68020_ea_address<M, 1>(opcode_reg());
    const bool t = m68020_condition_is<CC>();
    // Register steps were already made by m68020_ea_address, so the write only stores a byte at
    // addr.
    m68020_write_ea<M == PI7 || M == PD7 ? AI : M, 1>(opcode_reg(), addr, t ? 0xff : 0);
    // Condition 0 has its extra cycles in the table below and condition 1 is never true, so
    // neither needs a charge at run time.
    if constexpr (M == DN && CC > 1) {
      if (t) m68020_charge(c.tuning[M68020_TUNE_SCC_TRUE]);
    }
  }
};
constexpr auto kSccForms = [] {
  struct ModeCycles {
    int mode;
    M68020Cycles cycles;
  };
  constexpr ModeCycles modes[] = {{DN, {4, 4, 4}},    {AI, {12, 12, 10}}, {PI, {12, 12, 10}}, {PI7, {12, 12, 10}},
                                  {PD, {14, 14, 11}}, {PD7, {14, 14, 11}}, {DI, {16, 16, 11}}, {IX, {18, 18, 13}},
                                  {AW, {16, 16, 10}}, {AL, {20, 20, 10}}};
  // Ten modes for each condition, in the order of modes: condition 2 with DI lands at index 26.
  std::array<M68020Form, 16 * std::size(modes)> f{};
  size_t i = 0;
  for (int cc = 0; cc < 16; ++cc)
    for (const ModeCycles& m : modes)
      f[i++] = {cc, m.mode, cc == 0 && m.mode == DN ? M68020Cycles{6, 4, 4} : m.cycles};
  return f;
}();

constexpr std::array kSingles{
    m68020_row("rte", "0100 1110 0111 0011", rte, {20, 24, 20}),
    m68020_row("trap", "0100 1110 0100 vvvv", trap, {4, 4, 4}),
    m68020_row("trapv", "0100 1110 0111 0110", trapv, {4, 4, 4}),
    m68020_row("reset", "0100 1110 0111 0000", reset, {0, 0, 0}),
    m68020_row("stop", "0100 1110 0111 0010", stop, {4, 4, 8}),
    m68020_row("nop", "0100 1110 0111 0001", nop, {4, 4, 2}),
};

constexpr auto kRows = m68020_join(
    m68020_family<Ret, kRts, place_return>("rts", kNoPattern),
    m68020_family<Ret, kRtr, place_return>("rtr", kNoPattern),
    m68020_family<Ret, kRtd, place_return>("rtd", kNoPattern),
    m68020_family<Ret, kRtm, place_return>("rtm", kNoPattern),
    m68020_family<Unlk, kUnlkForms, place_unlk>("unlk", kNoPattern),
    m68020_family<Pea, kPeaForms, m68020_place_mode>("pea", m68020_pattern("0100 1000 01ee eeee")),
    m68020_family<Trapcc, kTrapccForms, place_trapcc>("trapcc", kNoPattern),
    m68020_family<Scc, kSccForms, m68020_place_condition_mode>("scc", m68020_pattern("0101 cccc 11ee eeee")),
    kSingles);

}  // namespace

const M68020RowSpan m68020_rows_nz = m68020_span(kRows);
