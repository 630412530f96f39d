// Handlers of the second 68000-family core for the instructions D to M.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

// Executes the program-flow, stack-frame, register-exchange and status or control register
// instructions, and builds at compile time the rows that describe them. A handler is a struct
// template whose static run works on the global m68020_context, reading register numbers from the
// opcode held there and taking extension words in instruction order. The template arguments come
// from the form tables, which pair two integers with cycle counts for the 68000, 68010 and 68020.
// The place functions turn the same two integers into opcode patterns, so a table, its handler and
// its place function must agree on their meaning. kRows joins the results.
inline uint32_t opcode_reg() { return m68020_context.opcode & 7; }
inline uint32_t opcode_reg_high() { return (m68020_context.opcode >> 9) & 7; }

// ---- DBcc ---------------------------------------------------------------------
// DBT only skips the displacement; DBF always counts and charges no tuning
// word; the branch adds to PC without re-pointing the opcode base.

template <int CC, int> struct Dbcc {
  // On entry the PC stands at the displacement word, so a path that does not branch must step over
  // it by 2.
  static void run() {
    M68020Context& c = m68020_context;
    if constexpr (CC == 0) {
      c.pc += 2;
      return;
    } else {
      if constexpr (CC != 1) {
        if (m68020_condition_is<CC>()) {
          c.pc += 2;
          return;
        }
      }
      uint32_t& d = c.regs[opcode_reg()];
      const uint32_t count = d & 0xffff;
      // Only the low word counts; the upper half of the register is kept. The test below uses the
      // value before the decrement, so a count of 0 is stored back as 0xffff and ends the loop,
      // and a starting count of 2 gives three passes.
      d = (d & 0xffff0000) | ((count - 1) & 0xffff);
      if (count == 0) {
        c.pc += 2;
        if constexpr (CC != 1) m68020_charge(c.tuning[M68020_TUNE_DBCC_EXPIRED]);
        return;
      }
      // The displacement is relative to the address of its own word, so the PC is saved before the
      // fetch moves it.
      const uint32_t base = c.pc;
      c.pc = base + m68020_sext16(m68020_fetch_16());
      if constexpr (CC != 1) m68020_charge(c.tuning[M68020_TUNE_DBCC_TAKEN]);
    }
  }
};

// The index is the condition number. Condition 1 has its full count in the row, while conditions 2
// to 15 start from a smaller one and add a tuning charge at run time when the counter is reached.
constexpr auto kDbccForms = [] {
  std::array<M68020Form, 16> f{};
  for (int cc = 0; cc < 16; ++cc) f[size_t(cc)] = {cc, 0, cc == 1 ? M68020Cycles{14, 14, 6} : M68020Cycles{12, 12, 6}};
  return f;
}();

// ---- JMP, JSR, LEA --------------------------------------------------------------

template <int M, int> struct Jmp {
  static void run() {
    M68020Context& c = m68020_context;
    m68020_jump(m68020_ea_address<M, 4>(opcode_reg()));
    // Nothing inside such a loop can change its outcome, so the remaining cycles are dropped
    // instead of being emulated one jump at a time.
    if (c.pc == c.prev_pc) m68000_cycles_left = 0;  // a jump to itself ends the slice
  }
};
template <int M, int> struct Jsr {
  static void run() {
    // The target is worked out before the push for two reasons: reading the extension words moves
    // the PC to the return address, and a mode based on A7 must see the stack pointer as it was
    // before the push.
    const uint32_t target = m68020_ea_address<M, 4>(opcode_reg());
    m68020_push_32(m68020_context.pc);
    m68020_jump(target);
  }
};
template <int M, int> struct Lea {
  // Address registers follow the eight data registers in regs, hence the 8. The full 32-bit
  // address is stored and no flag changes.
  static void run() { m68020_context.regs[8 + opcode_reg_high()] = m68020_ea_address<M, 4>(opcode_reg()); }
};

constexpr M68020Form kJmpForms[] = {{AI, 0, {8, 8, 4}},    {DI, 0, {10, 10, 5}}, {IX, 0, {12, 12, 7}},
                                    {AW, 0, {10, 10, 4}},  {AL, 0, {12, 12, 4}}, {PCDI, 0, {10, 10, 5}},
                                    {PCIX, 0, {14, 14, 7}}};
constexpr M68020Form kJsrForms[] = {{AI, 0, {16, 16, 4}},  {DI, 0, {18, 18, 5}}, {IX, 0, {22, 22, 7}},
                                    {AW, 0, {18, 18, 4}},  {AL, 0, {20, 20, 4}}, {PCDI, 0, {18, 18, 5}},
                                    {PCIX, 0, {22, 22, 7}}};
constexpr M68020Form kLeaForms[] = {{AI, 0, {4, 4, 6}},   {DI, 0, {8, 8, 7}}, {IX, 0, {12, 12, 9}},
                                    {AW, 0, {8, 8, 6}},   {AL, 0, {12, 12, 6}}, {PCDI, 0, {8, 8, 7}},
                                    {PCIX, 0, {12, 12, 9}}};

// ---- LINK -----------------------------------------------------------------------
// LINK A7 pushes the decremented A7 itself.

template <int Size, int A7> struct Link {
  // With A7 at 0x1000, LINK A6,#-8 stores the old A6 at 0xffc, sets A6 to 0xffc and leaves A7 at
  // 0xff4.
  static void run() {
    if constexpr (Size == 4) {
      if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    }
    M68020Context& c = m68020_context;
    uint32_t& sp = c.regs[15];
    if constexpr (A7) {
      sp -= 4;
      m68020_write_32(sp, sp);
    } else {
      uint32_t& an = c.regs[8 + opcode_reg()];
      m68020_push_32(an);
      // The frame pointer must take the stack pointer after the push and before the displacement
      // is added, so that it points at the saved register.
      an = sp;
    }
    sp += Size == 4 ? m68020_fetch_32() : m68020_sext16(m68020_fetch_16());
  }
};
// The first number is the displacement size in bytes, the second marks the A7 form. The long form
// has zero counts for the 68000 and 68010, where the handler returns early.
constexpr M68020Form kLinkForms[] = {{2, 0, {16, 16, 5}}, {2, 1, {16, 16, 5}}, {4, 0, {0, 0, 6}}, {4, 1, {0, 0, 6}}};
// Opcode 0x4e57 fits both word patterns, since rrr leaves the register bits open; the row with a7
// set is the one meant for it.
constexpr M68020Pattern place_link(M68020Pattern, int size, int a7) {
  if (size == 2) return a7 ? m68020_pattern("0100 1110 0101 0111") : m68020_pattern("0100 1110 0101 0rrr");
  return a7 ? m68020_pattern("0100 1000 0000 1111") : m68020_pattern("0100 1000 0000 1rrr");
}

// ---- EXG, EXT -------------------------------------------------------------------

template <int First, int Second> struct Exg {  // register bases: 0 data, 8 address
  // All 32 bits change places and the flags stay as they were. Opcode 0xc189, of the mixed form,
  // swaps regs[0] with regs[9], that is D0 with A1.
  static void run() {
    uint32_t* r = m68020_context.regs;
    std::swap(r[First + opcode_reg_high()], r[Second + opcode_reg()]);
  }
};
constexpr M68020Form kExgForms[] = {{0, 0, {6, 6, 2}}, {8, 8, {6, 6, 2}}, {0, 8, {6, 6, 2}}};
// The mixed form has the data register in bits 11-9 and the address register in bits 2-0, which is
// why its bases are 0 and 8 and no row has 8 and 0.
constexpr M68020Pattern place_exg(M68020Pattern, int first, int second) {
  if (first == 8) return m68020_pattern("1100 xxx1 0100 1yyy");
  return second == 0 ? m68020_pattern("1100 xxx1 0100 0yyy") : m68020_pattern("1100 xxx1 1000 1yyy");
}

template <int Long, int> struct Ext {
  static void run() {
    M68020Context& c = m68020_context;
    uint32_t& d = c.regs[opcode_reg()];
    // N is kept in bit 7 of flag_n, so the sign bit of the result is shifted down to there: by 24
    // for a long, by 8 for a word. Z is set when flag_notz is zero.
    if constexpr (Long) {
      d = m68020_sext16(d);
      c.flag_n = d >> 24;
      c.flag_notz = d;
    } else {
      // The word form keeps the upper half: 0x12345680 becomes 0x1234ff80. For the same reason
      // flag_notz must be masked to the low word.
      d = (d & 0xffff0000) | (m68020_sext8(d) & 0xffff);
      c.flag_n = d >> 8;
      c.flag_notz = d & 0xffff;
    }
    c.flag_v = 0;
    c.flag_c = 0;
  }
};
constexpr M68020Form kExtForms[] = {{0, 0, {4, 4, 4}}, {1, 0, {4, 4, 4}}};
constexpr M68020Pattern place_ext(M68020Pattern, int is_long, int) {
  return is_long ? m68020_pattern("0100 1000 1100 0rrr") : m68020_pattern("0100 1000 1000 0rrr");
}

// ---- MOVE from and to CCR and SR ---------------------------------------------------

enum StatusMove : int { FROM_CCR, TO_CCR, FROM_SR, TO_SR };

// The kind and privilege tests come before the operand is touched, so a refused instruction has
// not stepped an address register or accessed memory.
template <int Op, int M> struct StatusRegisterMove {
  static void run() {
    M68020Context& c = m68020_context;
    if constexpr (Op == FROM_CCR) {
      if (m68020_kind_lacks<M68020_010_UP>()) return;
    } else if constexpr (Op == FROM_SR) {
      // Reading SR is open to user code on the 68000 and privileged on the later kinds; the kind
      // is tested first so that a 68000 never reaches the privilege check.
      if (c.kind_bit != M68020_BIT_68000 && m68020_privilege_violation()) return;
    } else if constexpr (Op == TO_SR) {
      if (m68020_privilege_violation()) return;
    }
    if constexpr (Op == FROM_CCR || Op == FROM_SR) {
      uint32_t addr = 0;
      // A data register has no address, so addr stays 0 for it.
      if constexpr (M != DN) addr = m68020_ea_address<M, 2>(opcode_reg());
      // The five condition flags X, N, Z, V and C are the low five bits of SR; the system byte is
      // left out of a CCR read.
      const uint32_t v = Op == FROM_CCR ? m68020_get_sr() & 0x1f : m68020_get_sr();
      m68020_write_ea<M, 2>(opcode_reg(), addr, v);
    } else {
      // Moves to CCR also read a whole word, of which the upper byte is then dropped.
      const uint32_t v = m68020_read_ea<M, 2>(opcode_reg());
      if constexpr (Op == TO_CCR) m68020_set_ccr(v & 0xff);
      else m68020_set_sr(v);
    }
  }
};

// Cycles by form, as the four families list them (0 where a family lacks it).
struct StatusForm {
  int mode;
  M68020Cycles from_ccr, to_ccr, from_sr, to_sr;
};
// The order matters: the first eight modes can be written to, the last three can only be sources.
// status_forms relies on this split.
constexpr StatusForm kStatusForms[] = {
    {DN, {0, 4, 4}, {12, 12, 4}, {6, 4, 8}, {12, 12, 8}},
    {AI, {0, 12, 8}, {16, 16, 8}, {12, 12, 12}, {16, 16, 12}},
    {PI, {0, 12, 8}, {16, 16, 8}, {12, 12, 12}, {16, 16, 12}},
    {PD, {0, 14, 9}, {18, 18, 9}, {14, 14, 13}, {18, 18, 13}},
    {DI, {0, 16, 9}, {20, 20, 9}, {16, 16, 13}, {20, 20, 13}},
    {IX, {0, 18, 11}, {22, 22, 11}, {18, 18, 15}, {22, 22, 15}},
    {AW, {0, 16, 8}, {20, 20, 8}, {16, 16, 12}, {20, 20, 12}},
    {AL, {0, 20, 8}, {24, 24, 8}, {20, 20, 12}, {24, 24, 12}},
    {PCDI, {}, {20, 20, 9}, {}, {20, 20, 13}},
    {PCIX, {}, {22, 22, 11}, {}, {22, 22, 15}},
    {IMM, {}, {16, 16, 6}, {}, {16, 16, 10}},
};
template <int Op> constexpr auto status_forms() {
  // Moves from CCR or SR write their operand, so they take the first eight entries and leave out
  // the PC-relative and immediate ones.
  constexpr size_t n = Op == FROM_CCR || Op == FROM_SR ? 8 : std::size(kStatusForms);
  std::array<M68020Form, n> f{};
  for (size_t i = 0; i < n; ++i) {
    const StatusForm& s = kStatusForms[i];
    f[i] = {Op, s.mode, Op == FROM_CCR ? s.from_ccr : Op == TO_CCR ? s.to_ccr : Op == FROM_SR ? s.from_sr : s.to_sr};
  }
  return f;
}
constexpr auto kFromCcr = status_forms<FROM_CCR>();
constexpr auto kToCcr = status_forms<TO_CCR>();
constexpr auto kFromSr = status_forms<FROM_SR>();
constexpr auto kToSr = status_forms<TO_SR>();
// Bits 10-9 tell the four apart; the effective-address bits are then fixed to the mode, giving one
// row per mode.
constexpr M68020Pattern place_status(M68020Pattern, int op, int mode) {
  const M68020Pattern p = op == FROM_CCR ? m68020_pattern("0100 0010 11ee eeee")
                          : op == TO_CCR ? m68020_pattern("0100 0100 11ee eeee")
                          : op == FROM_SR ? m68020_pattern("0100 0000 11ee eeee")
                                          : m68020_pattern("0100 0110 11ee eeee");
  return m68020_with_mode(p, mode);
}

// ---- MOVE USP, MOVEC ------------------------------------------------------------

template <int ToUsp, int> struct MoveUsp {
  static void run() {
    if (m68020_privilege_violation()) return;
    M68020Context& c = m68020_context;
    uint32_t& an = c.regs[8 + opcode_reg()];
    // Past the privilege check the processor is in supervisor state, so A7 is a supervisor stack
    // pointer and the user one is found in its bank slot.
    if constexpr (ToUsp) c.stack_bank[0] = an;
    else an = c.stack_bank[0];
  }
};
constexpr M68020Form kMoveUspForms[] = {{1, 0, {4, 6, 2}}, {0, 0, {4, 6, 2}}};
constexpr M68020Pattern place_move_usp(M68020Pattern, int to_usp, int) {
  return to_usp ? m68020_pattern("0100 1110 0110 0rrr") : m68020_pattern("0100 1110 0110 1rrr");
}

// The control register of a MOVEC number on the running kind, or null.
uint32_t* control_register(uint32_t number) {
  M68020Context& c = m68020_context;
  const bool full = c.kind_bit & M68020_BIT_68020;
  switch (number) {
    case 0x000: return &c.sfc;
    case 0x001: return &c.dfc;
    case 0x800: return &c.stack_bank[0];
    case 0x801: return &c.vbr;
    case 0x002: return full ? &c.cacr : nullptr;
    case 0x802: return full ? &c.caar : nullptr;
    // The stack pointer in use lives in A7 and its bank slot is out of date, so the master flag
    // decides which of the two numbers is answered from regs[15].
    case 0x803: return full ? (c.master ? &c.regs[15] : &c.stack_bank[6]) : nullptr;
    case 0x804: return full ? (c.master ? &c.stack_bank[4] : &c.regs[15]) : nullptr;
    default: return nullptr;
  }
}

template <int Write, int> struct Movec {
  static void run() {
    if (m68020_kind_lacks<M68020_010_UP>()) return;
    if (m68020_privilege_violation()) return;
    M68020Context& c = m68020_context;
    const uint32_t ext = m68020_fetch_16();
    const uint32_t number = ext & 0xfff;
    uint32_t* reg = control_register(number);
    if (reg == nullptr) {
      m68020_raise_illegal();
      return;
    }
    // Bits 15-12 index all sixteen registers, data then address: 0x8801 names A0 and control
    // register 0x801, the vector base.
    uint32_t& rn = c.regs[ext >> 12];
    // Registers 0 and 1 are the function codes, which have three bits, so 0xf is stored as 7.
    if constexpr (Write) *reg = number <= 1 ? rn & 7 : rn;
    else rn = *reg;
  }
};
constexpr M68020Form kMovecForms[] = {{0, 0, {0, 12, 6}}, {1, 0, {0, 10, 12}}};
constexpr M68020Pattern place_movec(M68020Pattern, int write, int) {
  return write ? m68020_pattern("0100 1110 0111 1011") : m68020_pattern("0100 1110 0111 1010");
}

// ---- MOVEQ ----------------------------------------------------------------------

// MOVEQ #d8,Dn: the sign-extended byte; X is kept.
void moveq() {
  M68020Context& c = m68020_context;
  // The operand is the low byte of the opcode itself, so nothing is fetched: 0x70ff puts
  // 0xffffffff in D0 and sets N.
  const uint32_t v = m68020_sext8(c.opcode);
  c.regs[opcode_reg_high()] = v;
  c.flag_n = v >> 24;
  c.flag_notz = v;
  c.flag_v = 0;
  c.flag_c = 0;
}

constexpr std::array kMoveq{
    m68020_row("moveq", "0111 rrr0 dddd dddd", moveq, {4, 4, 2}),
};

// The first four families pass a pattern with open fields that the shared place functions fill in.
// Those with kNoPattern use place functions that ignore their first argument and return a pattern
// of their own.
constexpr auto kRows = m68020_join(
    m68020_family<Dbcc, kDbccForms, m68020_place_condition>("dbcc", m68020_pattern("0101 cccc 1100 1rrr")),
    m68020_family<Jmp, kJmpForms, m68020_place_mode>("jmp", m68020_pattern("0100 1110 11ee eeee")),
    m68020_family<Jsr, kJsrForms, m68020_place_mode>("jsr", m68020_pattern("0100 1110 10ee eeee")),
    m68020_family<Lea, kLeaForms, m68020_place_mode>("lea", m68020_pattern("0100 aaa1 11ee eeee")),
    m68020_family<Link, kLinkForms, place_link>("link", kNoPattern),
    m68020_family<Exg, kExgForms, place_exg>("exg", kNoPattern),
    m68020_family<Ext, kExtForms, place_ext>("ext", kNoPattern),
    m68020_family<StatusRegisterMove, kFromCcr, place_status>("move from ccr", kNoPattern),
    m68020_family<StatusRegisterMove, kToCcr, place_status>("move to ccr", kNoPattern),
    m68020_family<StatusRegisterMove, kFromSr, place_status>("move from sr", kNoPattern),
    m68020_family<StatusRegisterMove, kToSr, place_status>("move to sr", kNoPattern),
    m68020_family<MoveUsp, kMoveUspForms, place_move_usp>("move usp", kNoPattern),
    m68020_family<Movec, kMovecForms, place_movec>("movec", kNoPattern), kMoveq);

}  // namespace

const M68020RowSpan m68020_rows_dm = m68020_span(kRows);
