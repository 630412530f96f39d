// Handlers of the second 68000-family core: AND, OR, EOR with their
// immediate, CCR and SR forms, the single-bit instructions, and every shift
// and rotate.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

// Carries out bitwise logic, single-bit tests and changes, and shifts, and builds at compile time
// the rows that tie opcodes to these handlers. Operation, size and form are packed into one
// integer code, which a form table passes to both the handler template and the place function, so
// the two must unpack it alike. Handlers read an operand, compute, write back and store the flags
// in m68020_context. Flags are kept unpacked: N and V in bit 7 of their fields, C and X in bit 8,
// and Z is set when flag_notz is zero. The shift masks built for the arithmetic shifts are also
// exported.
inline uint32_t opcode_reg() { return m68020_context.opcode & 7; }
inline uint32_t opcode_reg_high() { return (m68020_context.opcode >> 9) & 7; }

// N and Z of a result at size S; V and C cleared.
template <int S> inline void set_logic_flags(uint32_t r) {
  M68020Context& c = m68020_context;
  // The sign bit of the size is brought down to bit 7, and the bits above it are left as they
  // fall: word 0x8000 gives 0x80. X is not touched, as logic instructions keep it.
  c.flag_n = S == 1 ? r : S == 2 ? r >> 8 : r >> 24;
  c.flag_notz = r & m68020_size_mask<S>;
  c.flag_v = 0;
  c.flag_c = 0;
}

// ---- AND, OR, EOR --------------------------------------------------------------

enum LogicOp : int { AND_OP, OR_OP, EOR_OP };
enum LogicForm : int { EA_TO_DN, DN_TO_EA, IMM_TO_EA };

template <int Op> constexpr uint32_t apply_logic(uint32_t a, uint32_t b) {
  if constexpr (Op == AND_OP) return a & b;
  else if constexpr (Op == OR_OP) return a | b;
  else return a ^ b;
}

// Code: the operation in bits 1-0, the size in bits 6-4, the form in bits
// 9-8; M the mode of the effective address.
constexpr int logic_code(int op, int size, int form) { return op | size << 4 | form << 8; }

template <int Code, int M> struct Logic {
  // This unpacking mirrors logic_code and is repeated in place_logic; a change to the layout has
  // to be made in all three.
  static constexpr int Op = Code & 3, S = (Code >> 4) & 7, Form = Code >> 8;
  static void run() {
    M68020Context& c = m68020_context;
    // Here the effective address is the source and Dn the destination; in the other two forms the
    // effective address is both read and written.
    if constexpr (Form == EA_TO_DN) {
      const uint32_t src = m68020_read_ea<M, S>(opcode_reg());
      const uint32_t n = opcode_reg_high();
      const uint32_t r = apply_logic<Op>(c.regs[n], src) & m68020_size_mask<S>;
      m68020_write_ea<DN, S>(n, 0, r);
      set_logic_flags<S>(r);
    } else {
      uint32_t src;
      // The immediate stands before the extension words of the destination in the instruction
      // stream, so it has to be fetched first. The other order would take it for part of an
      // address.
      if constexpr (Form == IMM_TO_EA) src = m68020_read_ea<IMM, S>(0);
      else src = c.regs[opcode_reg_high()];
      uint32_t addr = 0;
      // The read hands back the address it used in addr, and the write below reuses it. Working
      // the mode out twice would step a postincrement or predecrement register twice.
      const uint32_t v = m68020_read_ea<M, S>(opcode_reg(), addr);
      const uint32_t r = apply_logic<Op>(v, src) & m68020_size_mask<S>;
      set_logic_flags<S>(r);
      m68020_write_ea<M, S>(opcode_reg(), addr, r);
    }
  }
};

// The CCR and SR forms: the CCR ones are not privileged and take no pending
// interrupt; the SR ones test S before the immediate is fetched.
template <int Op, int ToSr> struct LogicStatus {
  static void run() {
    if constexpr (ToSr) {
      if (m68020_privilege_violation()) return;
      const uint32_t imm = m68020_fetch_16();
      // A new SR can clear the supervisor bit, so this store comes last.
      m68020_set_sr(apply_logic<Op>(m68020_get_sr(), imm) & 0xffff);
    } else {
      const uint32_t imm = m68020_fetch_16();
      // Both the old value and the result are cut to the five flags, so an OR with 0xffff gives
      // 0x1f.
      m68020_set_ccr(apply_logic<Op>(m68020_get_sr() & 0x1f, imm) & 0x1f);
    }
  }
};

// Cycles of one mode in the three sizes (a zero 68000 count: no row).
struct SizedCycles {
  int mode;
  M68020Cycles b, w, l;
};
constexpr M68020Cycles kNone{0, 0, 0};

// PI7 and PD7 are the byte accesses through A7, which step by 2 to keep the stack pointer even.
// Words and longs step by an even amount anyway, so they have no entry there. Address registers
// are not in the list because these instructions cannot use them as operands.
constexpr SizedCycles kLogicSources[] = {
    {DN, {4, 4, 2}, {4, 4, 2}, {6, 6, 2}},         {AI, {8, 8, 6}, {8, 8, 6}, {14, 14, 6}},
    {PI, {8, 8, 6}, {8, 8, 6}, {14, 14, 6}},       {PI7, {8, 8, 6}, kNone, kNone},
    {PD, {10, 10, 7}, {10, 10, 7}, {16, 16, 7}},   {PD7, {10, 10, 7}, kNone, kNone},
    {DI, {12, 12, 7}, {12, 12, 7}, {18, 18, 7}},   {IX, {14, 14, 9}, {14, 14, 9}, {20, 20, 9}},
    {AW, {12, 12, 6}, {12, 12, 6}, {18, 18, 6}},   {AL, {16, 16, 6}, {16, 16, 6}, {22, 22, 6}},
    {PCDI, {12, 12, 7}, {12, 12, 7}, {18, 18, 7}}, {PCIX, {14, 14, 9}, {14, 14, 9}, {20, 20, 9}},
    {IMM, {10, 8, 4}, {10, 8, 4}, {16, 14, 6}},
};
// Memory destinations of AND, OR and EOR from Dn.
constexpr SizedCycles kLogicDestinations[] = {
    {AI, {12, 12, 8}, {12, 12, 8}, {20, 20, 8}},     {PI, {12, 12, 8}, {12, 12, 8}, {20, 20, 8}},
    {PI7, {12, 12, 8}, kNone, kNone},                {PD, {14, 14, 9}, {14, 14, 9}, {22, 22, 9}},
    {PD7, {14, 14, 9}, kNone, kNone},                {DI, {16, 16, 9}, {16, 16, 9}, {24, 24, 9}},
    {IX, {18, 18, 11}, {18, 18, 11}, {26, 26, 11}},  {AW, {16, 16, 8}, {16, 16, 8}, {24, 24, 8}},
    {AL, {20, 20, 8}, {20, 20, 8}, {28, 28, 8}},
};
// Only EOR writes to a data register in the form from Dn. The matching encodings of AND and OR
// belong to other instructions, such as ABCD and SBCD, so those two have no such table.
constexpr SizedCycles kEorRegister[] = {{DN, {4, 4, 2}, {4, 4, 2}, {8, 6, 2}}};
// Destinations of the immediate forms; the long Dn row differs by operation.
constexpr SizedCycles kImmediateDestinations[] = {
    {AI, {16, 16, 8}, {16, 16, 8}, {28, 28, 8}},     {PI, {16, 16, 8}, {16, 16, 8}, {28, 28, 8}},
    {PI7, {16, 16, 8}, kNone, kNone},                {PD, {18, 18, 9}, {18, 18, 9}, {30, 30, 9}},
    {PD7, {18, 18, 9}, kNone, kNone},                {DI, {20, 20, 9}, {20, 20, 9}, {32, 32, 9}},
    {IX, {22, 22, 11}, {22, 22, 11}, {34, 34, 11}},  {AW, {20, 20, 8}, {20, 20, 8}, {32, 32, 8}},
    {AL, {24, 24, 8}, {24, 24, 8}, {36, 36, 8}},
};
constexpr SizedCycles kAndiRegister[] = {{DN, {8, 8, 2}, {8, 8, 2}, {14, 14, 2}}};
constexpr SizedCycles kOriEoriRegister[] = {{DN, {8, 8, 2}, {8, 8, 2}, {16, 14, 2}}};

// The forms of one operation and form over a list of modes, sizes that have
// no row left out.
template <size_t N> constexpr size_t count_sized(const SizedCycles (&modes)[N]) {
  size_t n = 0;
  for (const SizedCycles& m : modes) n += (m.b.c68020 != 0) + (m.w.c68020 != 0) + (m.l.c68020 != 0);
  return n;
}
// The table is a template argument by reference so that its size can set the array length at
// compile time.
template <int Op, int Form, const auto& Modes> constexpr auto logic_forms() {
  std::array<M68020Form, count_sized(Modes)> f{};
  size_t i = 0;
  for (const SizedCycles& m : Modes) {
    if (m.b.c68020 != 0) f[i++] = {logic_code(Op, 1, Form), m.mode, m.b};
    if (m.w.c68020 != 0) f[i++] = {logic_code(Op, 2, Form), m.mode, m.w};
    if (m.l.c68020 != 0) f[i++] = {logic_code(Op, 4, Form), m.mode, m.l};
  }
  return f;
}

// A word AND from Dn to memory gives 0xc000 | 0x100 | 0x40 = 0xc140 under mask 0xf1c0, which
// leaves the Dn field in bits 11-9 open. The immediate forms have no Dn, so their mask 0xffc0
// fixes those bits too.
constexpr M68020Pattern place_logic(M68020Pattern, int code, int mode) {
  const int op = code & 3, size = (code >> 4) & 7, form = code >> 8;
  const uint32_t size_bits = uint32_t(size == 1 ? 0 : size == 2 ? 1 : 2) << 6;
  M68020Pattern p{};
  if (form == IMM_TO_EA) {
    p = {0xffc0, uint32_t(op == AND_OP ? 0x0200 : op == OR_OP ? 0x0000 : 0x0a00)};
  } else {
    const uint32_t line = op == AND_OP ? 0xc000 : op == OR_OP ? 0x8000 : 0xb000;
    const uint32_t dir = form == DN_TO_EA ? 0x100 : 0;
    p = {0xf1c0, line | dir};
  }
  p.match |= size_bits;
  // The low six bits are still open here and are narrowed to the one mode of this row.
  return m68020_with_mode(p, mode);
}

constexpr auto kAndSrc = logic_forms<AND_OP, EA_TO_DN, kLogicSources>();
constexpr auto kAndDst = logic_forms<AND_OP, DN_TO_EA, kLogicDestinations>();
constexpr auto kAndiReg = logic_forms<AND_OP, IMM_TO_EA, kAndiRegister>();
constexpr auto kAndiMem = logic_forms<AND_OP, IMM_TO_EA, kImmediateDestinations>();
constexpr auto kOrSrc = logic_forms<OR_OP, EA_TO_DN, kLogicSources>();
constexpr auto kOrDst = logic_forms<OR_OP, DN_TO_EA, kLogicDestinations>();
constexpr auto kOriReg = logic_forms<OR_OP, IMM_TO_EA, kOriEoriRegister>();
constexpr auto kOriMem = logic_forms<OR_OP, IMM_TO_EA, kImmediateDestinations>();
constexpr auto kEorReg = logic_forms<EOR_OP, DN_TO_EA, kEorRegister>();
constexpr auto kEorDst = logic_forms<EOR_OP, DN_TO_EA, kLogicDestinations>();
constexpr auto kEoriReg = logic_forms<EOR_OP, IMM_TO_EA, kOriEoriRegister>();
constexpr auto kEoriMem = logic_forms<EOR_OP, IMM_TO_EA, kImmediateDestinations>();

// These opcodes are the byte and word immediate forms with an immediate as destination, such as
// 0x023c for ANDI. kImmediateDestinations has no IMM entry, so the two sets of rows do not
// overlap.
constexpr std::array kStatusRows{
    m68020_row("andi to ccr", "0000 0010 0011 1100", &LogicStatus<AND_OP, 0>::run, {20, 16, 12}),
    m68020_row("andi to sr", "0000 0010 0111 1100", &LogicStatus<AND_OP, 1>::run, {20, 16, 12}),
    m68020_row("ori to ccr", "0000 0000 0011 1100", &LogicStatus<OR_OP, 0>::run, {20, 16, 12}),
    m68020_row("ori to sr", "0000 0000 0111 1100", &LogicStatus<OR_OP, 1>::run, {20, 16, 12}),
    m68020_row("eori to ccr", "0000 1010 0011 1100", &LogicStatus<EOR_OP, 0>::run, {20, 16, 12}),
    m68020_row("eori to sr", "0000 1010 0111 1100", &LogicStatus<EOR_OP, 1>::run, {20, 16, 12}),
};

// ---- BTST, BCHG, BCLR, BSET ---------------------------------------------------------

enum BitOp : int { BTST, BCHG, BCLR, BSET };

// Code: the operation in bits 1-0, bit 2 set for the static forms.
template <int Code, int M> struct BitInstruction {
  static constexpr int Op = Code & 3;
  static constexpr bool Static = Code & 4;
  static void run() {
    M68020Context& c = m68020_context;
    // In the static forms the bit number is the first extension word and must be fetched before
    // any word belonging to the address.
    const uint32_t number = Static ? m68020_fetch_16() : c.regs[opcode_reg_high()];
    if constexpr (M == DN) {
      uint32_t& d = c.regs[opcode_reg()];
      // Data registers are handled as 32 bits wide and the number wraps at 32, so 33 means bit 1.
      const uint32_t mask = 1u << (number & 31);
      // d refers to the register itself, so the test has to come before the change.
      c.flag_notz = d & mask;
      if constexpr (Op == BCHG) d ^= mask;
      else if constexpr (Op == BCLR) d &= ~mask;
      else if constexpr (Op == BSET) d |= mask;
    } else if constexpr (M == IMM) {
      // This is BTST of an immediate byte, which sits in the low half of its extension word. It
      // appears in kDynamicBits alone, so the bit number here comes from a register.
      c.flag_notz = m68020_fetch_16() & 0xff & (1u << (number & 7));
    } else {
      // Memory operands are single bytes and the number wraps at 8: bit 9 means bit 1 of the
      // addressed byte.
      const uint32_t mask = 1u << (number & 7);
      uint32_t addr = 0;
      const uint32_t v = m68020_read_ea<M, 1>(opcode_reg(), addr);
      c.flag_notz = v & mask;
      if constexpr (Op == BCHG) m68020_write_ea<M, 1>(opcode_reg(), addr, v ^ mask);
      else if constexpr (Op == BCLR) m68020_write_ea<M, 1>(opcode_reg(), addr, v & ~mask);
      else if constexpr (Op == BSET) m68020_write_ea<M, 1>(opcode_reg(), addr, v | mask);
    }
  }
};

// Cycles of one destination for BTST, BCHG, BCLR and BSET (BTST alone has
// the PC-relative and immediate ones).
struct BitCycles {
  int mode;
  // The index is the BitOp value, so the columns must keep the order of that enum.
  M68020Cycles op[4];
};
constexpr BitCycles kDynamicBits[] = {
    {DN, {{6, 6, 4}, {8, 8, 4}, {10, 10, 4}, {8, 8, 4}}},
    {AI, {{8, 8, 8}, {12, 12, 8}, {12, 14, 8}, {12, 12, 8}}},
    {PI, {{8, 8, 8}, {12, 12, 8}, {12, 14, 8}, {12, 12, 8}}},
    {PI7, {{8, 8, 8}, {12, 12, 8}, {12, 14, 8}, {12, 12, 8}}},
    {PD, {{10, 10, 9}, {14, 14, 9}, {14, 16, 9}, {14, 14, 9}}},
    {PD7, {{10, 10, 9}, {14, 14, 9}, {14, 16, 9}, {14, 14, 9}}},
    {DI, {{12, 12, 9}, {16, 16, 9}, {16, 18, 9}, {16, 16, 9}}},
    {IX, {{14, 14, 11}, {18, 18, 11}, {18, 20, 11}, {18, 18, 11}}},
    {AW, {{12, 12, 8}, {16, 16, 8}, {16, 18, 8}, {16, 16, 8}}},
    {AL, {{16, 16, 8}, {20, 20, 8}, {20, 22, 8}, {20, 20, 8}}},
    {PCDI, {{12, 12, 9}, kNone, kNone, kNone}},
    {PCIX, {{14, 14, 11}, kNone, kNone, kNone}},
    {IMM, {{8, 8, 6}, kNone, kNone, kNone}},
};
constexpr BitCycles kStaticBits[] = {
    {DN, {{10, 10, 4}, {12, 12, 4}, {14, 14, 4}, {12, 12, 4}}},
    {AI, {{12, 12, 8}, {16, 16, 8}, {16, 16, 8}, {16, 16, 8}}},
    {PI, {{12, 12, 8}, {16, 16, 8}, {16, 16, 8}, {16, 16, 8}}},
    {PI7, {{12, 12, 8}, {16, 16, 8}, {16, 16, 8}, {16, 16, 8}}},
    {PD, {{14, 14, 9}, {18, 18, 9}, {18, 18, 9}, {18, 18, 9}}},
    {PD7, {{14, 14, 9}, {18, 18, 9}, {18, 18, 9}, {18, 18, 9}}},
    {DI, {{16, 16, 9}, {20, 20, 9}, {20, 20, 9}, {20, 20, 9}}},
    {IX, {{18, 18, 11}, {22, 22, 11}, {22, 22, 11}, {22, 22, 11}}},
    {AW, {{16, 16, 8}, {20, 20, 8}, {20, 20, 8}, {20, 20, 8}}},
    {AL, {{20, 20, 8}, {24, 24, 8}, {24, 24, 8}, {24, 24, 8}}},
    {PCDI, {{16, 16, 9}, kNone, kNone, kNone}},
    {PCIX, {{18, 18, 11}, kNone, kNone, kNone}},
};
// The array length is counted with the same test that fills it. From kDynamicBits this gives 13
// forms for BTST and 10 for each of the others, whose last three entries are kNone.
template <const auto& Table, int Code> constexpr auto bit_forms() {
  constexpr size_t n = [] {
    size_t k = 0;
    for (const BitCycles& m : Table) k += m.op[Code & 3].c68020 != 0;
    return k;
  }();
  std::array<M68020Form, n> f{};
  size_t i = 0;
  for (const BitCycles& m : Table)
    if (m.op[Code & 3].c68020 != 0) f[i++] = {Code, m.mode, m.op[Code & 3]};
  return f;
}
template <int Code> constexpr auto kBitForms = [] {
  if constexpr (Code & 4) return bit_forms<kStaticBits, Code>();
  else return bit_forms<kDynamicBits, Code>();
}();
// The operation goes to bits 7-6, where other instructions have a size: static BSET is 0x0800 | 3
// << 6 = 0x08c0. The dynamic mask leaves bits 11-9 open for the register that holds the bit
// number.
constexpr M68020Pattern place_bit(M68020Pattern, int code, int mode) {
  const M68020Pattern p = (code & 4) ? M68020Pattern{0xffc0, 0x0800} : M68020Pattern{0xf1c0, 0x0100};
  return m68020_with_mode({p.mask, p.match | uint32_t(code & 3) << 6}, mode);
}

// ---- shifts and rotates -----------------------------------------------------------------

// Kind of shift in bits 2-1 (as in opcode bits 4-3), left in bit 0.
enum ShiftKind : int { AS = 0, LS = 1, ROX = 2, RO = 3 };
// Rotate left through X, for example, is 2 << 1 | 1 = 5. The result is also the index into
// kShiftRegisterCycles.
constexpr int shift_code(int kind, int left) { return kind << 1 | left; }

// Entry n: the n most significant bits of the size set (all of them from
// the size's width up).
struct ShiftMasks {
  uint8_t m8[65];
  uint16_t m16[65];
  uint32_t m32[65];
};
constexpr ShiftMasks make_shift_masks() {
  ShiftMasks m{};
  for (int n = 0; n <= 64; ++n) {
    // The ones start just above the byte and move down into it as n grows: for n = 3, 0xff00 >> 3
    // is 0x1fe0, whose low byte is 0xe0. Stopping at the width keeps the mask full for larger n
    // instead of shifting the ones out again.
    m.m8[n] = uint8_t(0xff00u >> (n < 8 ? n : 8));
    m.m16[n] = uint16_t(0xffff0000u >> (n < 16 ? n : 16));
    // The long table needs a 64-bit start value, because shifting a 32-bit one by 32 is undefined.
    m.m32[n] = uint32_t(0xffffffff00000000ull >> (n < 32 ? n : 32));
  }
  return m;
}
constexpr ShiftMasks kShiftMasks = make_shift_masks();

// n must not exceed 64, the last entry of the tables.
template <int S> constexpr uint32_t shift_mask(uint32_t n) {
  if constexpr (S == 1) return kShiftMasks.m8[n];
  else if constexpr (S == 2) return kShiftMasks.m16[n];
  else return kShiftMasks.m32[n];
}

// r has no bits above the operand size, which set_shift_flags relies on for Z.
struct ShiftResult {
  uint32_t r;
  uint32_t c;      // 0 or 1
  uint32_t v;      // 0 or 1
  bool sets_x;     // X takes C
};

// A shift or rotate of the S-byte operand v by count (0 to 64) with X.
template <int Code, int S> inline ShiftResult shift(uint32_t v, uint32_t count, uint32_t x) {
  constexpr int Kind = Code >> 1;
  constexpr bool Left = Code & 1;
  constexpr uint32_t W = S * 8;
  constexpr uint32_t mask = m68020_size_mask<S>;
  const uint64_t v64 = v;
  if constexpr (Kind == ROX) {
    // X takes part as one more bit, so the rotation repeats after W + 1 steps: a byte rotated by 9
    // is unchanged. In that case C still takes the value of X, and X stays.
    const uint32_t k = count % (W + 1);
    if (k == 0) return {v, x, 0, false};
    const uint64_t ring_mask = (uint64_t(1) << (W + 1)) - 1;
    // X sits above the operand to form a ring of W + 1 bits. Byte 0x80 with X clear, rotated left
    // by 1, gives 0x100: the result is 0 and the new X and C are 1.
    const uint64_t ring = uint64_t(x) << W | v64;
    const uint64_t out = Left ? (ring << k | ring >> (W + 1 - k)) & ring_mask
                              : (ring >> k | ring << (W + 1 - k)) & ring_mask;
    const uint32_t c = uint32_t(out >> W) & 1;
    return {uint32_t(out) & mask, c, 0, true};
  } else {
    // A zero count clears C and keeps X. The rotates through X are dealt with above because there
    // C becomes X instead.
    if (count == 0) return {v, 0, 0, false};
    if constexpr (Kind == RO) {
      const uint32_t k = count % W;
      uint32_t r = v;
      if (k != 0) r = uint32_t((Left ? v64 << k | v64 >> (W - k) : v64 >> k | v64 << (W - k)) & mask);
      // C is the bit that last went round, now found at the end where it came in. It is set even
      // when k is 0: byte 0x81 rotated left by 8 stays 0x81 with C set. X is not involved.
      return {r, Left ? r & 1 : (r >> (W - 1)) & 1, 0, false};
    } else if constexpr (Kind == AS && !Left) {
      const uint32_t sign = (v >> (W - 1)) & 1;
      // From the full width on, each result bit and the last bit shifted out are copies of the
      // sign.
      if (count >= W) return {sign ? mask : 0, sign, 0, true};
      // The mask fills the vacated top bits with the sign: byte 0x90 shifted right by 2 is 0x24 |
      // 0xc0 = 0xe4, with C clear.
      const uint32_t r = uint32_t(v64 >> count) | (sign ? shift_mask<S>(count) : 0);
      return {r, uint32_t(v64 >> (count - 1)) & 1, 0, true};
    } else if constexpr (Kind == AS) {
      // At exactly the width the last bit out is bit 0; beyond it only zeros follow. A value other
      // than zero must have changed sign on its way out, hence V.
      if (count >= W) return {0, count == W ? v & 1 : 0, v != 0, true};
      // V is set if the sign changes at any step, not just between start and end. This holds
      // unless the top count + 1 bits are all equal: byte 0x40 shifted by 1 has the top bits 01
      // and sets V, while 0xc0 has 11 and does not. count is below W here, so count + 1 stays
      // within the operand.
      const uint32_t top = v & shift_mask<S>(count + 1);
      const uint32_t r = uint32_t(v64 << count) & mask;
      return {r, uint32_t(v64 >> (W - count)) & 1, top != 0 && top != shift_mask<S>(count + 1), true};
    } else {
      // A count equal to the width goes on to the general case, which gives a zero result but
      // still takes C from the last bit shifted out.
      if (count > W) return {0, 0, 0, true};
      if constexpr (Left) return {uint32_t(v64 << count) & mask, uint32_t(v64 >> (W - count)) & 1, 0, true};
      else return {uint32_t(v64 >> count), uint32_t(v64 >> (count - 1)) & 1, 0, true};
    }
  }
}

template <int S> inline void set_shift_flags(const ShiftResult& s) {
  M68020Context& c = m68020_context;
  // C is moved to bit 8, the place from which the handlers read X, so it can be copied to X as it
  // is.
  c.flag_c = s.c << 8;
  if (s.sets_x) c.flag_x = c.flag_c;
  c.flag_n = S == 1 ? s.r : S == 2 ? s.r >> 8 : s.r >> 24;
  c.flag_notz = s.r;
  // V is tested in bit 7, like N.
  c.flag_v = s.v << 7;
}

// Code: the shift's code in bits 2-0, bit 3 set for a count in Dx.
template <int Code, int S> struct ShiftRegister {
  static void run() {
    M68020Context& c = m68020_context;
    uint32_t count;
    if constexpr (Code & 8) {
      // The count is taken modulo 64, not modulo the operand width, so shift must cope with counts
      // larger than the operand.
      count = c.regs[opcode_reg_high()] & 63;
      // The time grows with the count: a count of 5 with a tuning value of 1 charges 10. The
      // charge is made here because the count is not known when the rows are built.
      if (count != 0) m68020_charge(int32_t(count << c.tuning[M68020_TUNE_SHIFT_COUNT_SHIFT]));
    } else {
      count = opcode_reg_high();
      // Three bits cannot hold 8, so the field value 0 stands for it. An immediate count is
      // therefore never zero.
      if (count == 0) count = 8;
    }
    const uint32_t n = opcode_reg();
    // The mask keeps the rest of the register out of the result, as shift expects a clean operand
    // of its size.
    const ShiftResult s = shift<Code & 7, S>(c.regs[n] & m68020_size_mask<S>, count, (c.flag_x >> 8) & 1);
    m68020_write_ea<DN, S>(n, 0, s.r);
    set_shift_flags<S>(s);
  }
};

// Memory shifts work on a word and move it by one bit, so the opcode has no count or size field.
// The address from the read is reused for the write.
template <int Code, int M> struct ShiftMemory {
  static void run() {
    M68020Context& c = m68020_context;
    uint32_t addr = 0;
    const uint32_t v = m68020_read_ea<M, 2>(opcode_reg(), addr);
    const ShiftResult s = shift<Code, 2>(v, 1, (c.flag_x >> 8) & 1);
    m68020_write_ea<M, 2>(opcode_reg(), addr, s.r);
    set_shift_flags<2>(s);
  }
};

// Register forms: per kind the 68000/68010/68020 cycles of the byte and word
// rows and of the long rows, by count source.
struct ShiftRegisterCycles {
  int code;
  M68020Cycles imm_bw, imm_l, reg_bw, reg_l;
};
// The table is indexed by the shift code, so its rows must stay in the order of shift_code, from 0
// for AS right to 7 for RO left.
constexpr ShiftRegisterCycles kShiftRegisterCycles[] = {
    {shift_code(AS, 0), {6, 6, 6}, {8, 8, 6}, {6, 6, 6}, {8, 8, 6}},
    {shift_code(AS, 1), {6, 6, 8}, {8, 8, 8}, {6, 6, 8}, {8, 8, 8}},
    {shift_code(LS, 0), {6, 6, 4}, {8, 8, 4}, {6, 6, 6}, {8, 8, 6}},
    {shift_code(LS, 1), {6, 6, 4}, {8, 8, 4}, {6, 6, 6}, {8, 8, 6}},
    {shift_code(ROX, 0), {6, 6, 12}, {8, 8, 12}, {6, 6, 12}, {8, 8, 12}},
    {shift_code(ROX, 1), {6, 6, 12}, {8, 8, 12}, {6, 6, 12}, {8, 8, 12}},
    {shift_code(RO, 0), {6, 6, 8}, {8, 8, 8}, {6, 6, 8}, {8, 8, 8}},
    {shift_code(RO, 1), {6, 6, 8}, {8, 8, 8}, {6, 6, 8}, {8, 8, 8}},
};
// Two count sources times three sizes make six forms; bytes and words share their cycles.
template <int Code> constexpr auto kShiftRegisterForms = [] {
  std::array<M68020Form, 6> f{};
  const ShiftRegisterCycles& k = kShiftRegisterCycles[Code];
  size_t i = 0;
  for (int reg = 0; reg < 2; ++reg)
    for (int size : {1, 2, 4})
      f[i++] = {Code | reg << 3, size, size == 4 ? (reg ? k.reg_l : k.imm_l) : (reg ? k.reg_bw : k.imm_bw)};
  return f;
}();
// A word LS left with its count in Dx has code 11, which gives 0xe000 | 0x100 | 0x40 | 0x20 | 0x08
// = 0xe168. The mask leaves open bits 11-9, the count or its register, and bits 2-0, the operand
// register.
constexpr M68020Pattern place_shift_register(M68020Pattern, int code, int size) {
  const uint32_t size_bits = uint32_t(size == 1 ? 0 : size == 2 ? 1 : 2) << 6;
  const uint32_t kind = uint32_t(code >> 1) & 3, left = uint32_t(code) & 1, reg = uint32_t(code >> 3) & 1;
  return {0xf1f8, 0xe000 | left << 8 | size_bits | reg << 5 | kind << 3};
}

// Memory forms: the rows' cycles of AS right, LS and ROX; AS left costs one
// more on the 68020 kinds, RO two more.
constexpr M68020Form kShiftMemoryModes[] = {{0, AI, {12, 12, 9}},  {0, PI, {12, 12, 9}},  {0, PD, {14, 14, 10}},
                                            {0, DI, {16, 16, 10}}, {0, IX, {18, 18, 12}}, {0, AW, {16, 16, 9}},
                                            {0, AL, {20, 20, 9}}};
// The zero in the mode table is a placeholder that the code replaces here, and m.b holds the mode.
template <int Code> constexpr auto kShiftMemoryForms = [] {
  std::array<M68020Form, std::size(kShiftMemoryModes)> f{};
  size_t i = 0;
  for (const M68020Form& m : kShiftMemoryModes) {
    M68020Cycles cy = m.cycles;
    if (Code == shift_code(AS, 1)) cy.c68020 += 1;
    if ((Code >> 1) == RO) cy.c68020 += 2;
    f[i++] = {Code, m.b, cy};
  }
  return f;
}();
// Bits 7-6 are both set, a value the register rows never use for a size, which keeps the two
// groups apart. The kind moves to bits 10-9: ROX left is 0xe5c0 before the mode is added.
constexpr M68020Pattern place_shift_memory(M68020Pattern, int code, int mode) {
  const uint32_t kind = uint32_t(code >> 1) & 3, left = uint32_t(code) & 1;
  return m68020_with_mode({0xffc0, 0xe0c0 | kind << 9 | left << 8}, mode);
}

// The register and memory rows of one shift or rotate.
template <int Code> constexpr auto shift_rows(const char* mnemonic) {
  return m68020_join(m68020_family<ShiftRegister, kShiftRegisterForms<Code>, place_shift_register>(mnemonic, kNoPattern),
                     m68020_family<ShiftMemory, kShiftMemoryForms<Code>, place_shift_memory>(mnemonic, kNoPattern));
}

// The bit instructions appear twice, first with the number in a register and then, with 4 added to
// the code, with an immediate number.
constexpr auto kRows = m68020_join(
    m68020_family<Logic, kAndSrc, place_logic>("and", kNoPattern),
    m68020_family<Logic, kAndDst, place_logic>("and", kNoPattern),
    m68020_family<Logic, kAndiReg, place_logic>("andi", kNoPattern),
    m68020_family<Logic, kAndiMem, place_logic>("andi", kNoPattern),
    m68020_family<Logic, kOrSrc, place_logic>("or", kNoPattern),
    m68020_family<Logic, kOrDst, place_logic>("or", kNoPattern),
    m68020_family<Logic, kOriReg, place_logic>("ori", kNoPattern),
    m68020_family<Logic, kOriMem, place_logic>("ori", kNoPattern),
    m68020_family<Logic, kEorReg, place_logic>("eor", kNoPattern),
    m68020_family<Logic, kEorDst, place_logic>("eor", kNoPattern),
    m68020_family<Logic, kEoriReg, place_logic>("eori", kNoPattern),
    m68020_family<Logic, kEoriMem, place_logic>("eori", kNoPattern),
    kStatusRows,
    m68020_family<BitInstruction, kBitForms<BTST>, place_bit>("btst", kNoPattern),
    m68020_family<BitInstruction, kBitForms<BCHG>, place_bit>("bchg", kNoPattern),
    m68020_family<BitInstruction, kBitForms<BCLR>, place_bit>("bclr", kNoPattern),
    m68020_family<BitInstruction, kBitForms<BSET>, place_bit>("bset", kNoPattern),
    m68020_family<BitInstruction, kBitForms<4 | BTST>, place_bit>("btst", kNoPattern),
    m68020_family<BitInstruction, kBitForms<4 | BCHG>, place_bit>("bchg", kNoPattern),
    m68020_family<BitInstruction, kBitForms<4 | BCLR>, place_bit>("bclr", kNoPattern),
    m68020_family<BitInstruction, kBitForms<4 | BSET>, place_bit>("bset", kNoPattern),
    shift_rows<shift_code(AS, 0)>("asr"), shift_rows<shift_code(AS, 1)>("asl"),
    shift_rows<shift_code(LS, 0)>("lsr"), shift_rows<shift_code(LS, 1)>("lsl"),
    shift_rows<shift_code(ROX, 0)>("roxr"), shift_rows<shift_code(ROX, 1)>("roxl"),
    shift_rows<shift_code(RO, 0)>("ror"), shift_rows<shift_code(RO, 1)>("rol"));

}  // namespace

// These are references to the arrays inside kShiftMasks, so nothing is copied and other code sees
// the same tables. Valid indexes are 0 to 64.
const uint8_t (&m68020_shift_mask_8)[65] = kShiftMasks.m8;
const uint16_t (&m68020_shift_mask_16)[65] = kShiftMasks.m16;
const uint32_t (&m68020_shift_mask_32)[65] = kShiftMasks.m32;

const M68020RowSpan m68020_rows_logic = m68020_span(kRows);
