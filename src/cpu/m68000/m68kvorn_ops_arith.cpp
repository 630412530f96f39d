// Handlers of the second 68000-family core for the integer arithmetic:
// ADD, ADDA, ADDI, ADDQ, ADDX, SUB, SUBA, SUBI, SUBQ, SUBX, CMP, CMPA, CMPI,
// CMPM, and the one-operand CLR, NEG, NEGX, NOT, TST, TAS and SWAP.
#include "cpu/m68000/m68kvorn_ops_data.h"

using namespace m68020data;

namespace {

// A list of addressing modes.
struct ModeList {
  // The longest lists built here have 13 entries (every byte source, or TST.B), so 16 leaves room.
  // A list past the bound would fail to compile, as cat runs in constant expressions.
  int m[16];
  int n;
};
constexpr ModeList cat(ModeList a, ModeList b) {
  for (int i = 0; i < b.n; ++i) a.m[a.n++] = b.m[i];
  return a;
}
constexpr ModeList kDataReg{{DN}, 1};
constexpr ModeList kAddrReg{{AN}, 1};
constexpr ModeList kPcModes{{PCDI, PCIX}, 2};
constexpr ModeList kImm{{IMM}, 1};
// Memory-alterable modes; the byte list adds the A7 rows that step by 2.
constexpr ModeList kAlterableWord{{AI, PI, PD, DI, IX, AW, AL}, 7};
constexpr ModeList kAlterableByte{{AI, PI, PI7, PD, PD7, DI, IX, AW, AL}, 9};
constexpr ModeList alterable(int size) { return size == 1 ? kAlterableByte : kAlterableWord; }
// Every source; an address register only as a word or long.
constexpr ModeList sources(int size) {
  return cat(cat(cat(kDataReg, size == 1 ? ModeList{{}, 0} : kAddrReg), alterable(size)), cat(kPcModes, kImm));
}

// The three sizes, or the word and long ones.
constexpr int kSizes[] = {1, 2, 4};

constexpr M68020Cycles by_size(int size, M68020Cycles byte_word, M68020Cycles lng) {
  return size == 4 ? lng : byte_word;
}
constexpr M68020Cycles add(M68020Cycles a, M68020Cycles b) {
  return {uint8_t(a.c68000 + b.c68000), uint8_t(a.c68010 + b.c68010), uint8_t(a.c68020 + b.c68020)};
}

// ---- two-operand family ---------------------------------------------------------

enum AluOp : int { OP_ADD, OP_SUB, OP_CMP };
// X_REG and X_MEM take the X flag into the sum; CMPM shares the two-step memory code of X_MEM but
// drops the result.
enum AluForm : int { TO_D, TO_EA, IMM_EA, QUICK, TO_A, X_REG, X_MEM, CMPM };
// Packs three values into the one int a form can carry: SUBA.L is 1 << 8 | 4 << 4 | 4 = 0x144. Alu
// and place_alu unpack it with the same shifts, so the three must change together.
constexpr int alu_key(int op, int form, int size) { return op << 8 | form << 4 | size; }

// One handler per key and mode. M is an addressing mode except in the X_REG, X_MEM and CMPM forms,
// where it is 0 or a pair of A7 bits. Which combinations exist is decided by alu_modes, not here.
template <int Key, int M> struct Alu {
  static constexpr int Op = Key >> 8, Form = (Key >> 4) & 15, S = Key & 7;
  // A compare counts as a subtraction too; Compare then suppresses the store.
  static constexpr bool Sub = Op != OP_ADD, Compare = Op == OP_CMP;
  static constexpr uint32_t kMask = m68020_size_mask<S>;

  // d op s with the family's flags; the compares keep X.
  static uint32_t apply(uint32_t s, uint32_t d) { return add_sub<S, Sub, false, Compare>(s, d); }

  static void run() {
    M68020Context& c = m68020_context;
    if constexpr (Form == TO_D) {
      const uint32_t s = m68020_read_ea<M, S>(opcode_reg());
      uint32_t& d = c.regs[opcode_reg_high()];
      // Operands go in cut to the operand size, and set_low puts back just that many bits, so a
      // byte or word ADD leaves the upper part of Dn alone.
      const uint32_t r = apply(s, d & kMask);
      if constexpr (!Compare) set_low<S>(d, r);
    } else if constexpr (Form == TO_A) {
      uint32_t s = m68020_read_ea<M, S>(opcode_reg());
      // A word source is widened before use, as the address register takes part in full: 0x8000
      // adds 0xffff8000. CMPA.W likewise compares as a long.
      if constexpr (S == 2) s = m68020_sext16(s);
      // The register is used after the source has been read, so when the source mode steps this
      // same register, the stepped value is the one that takes part.
      uint32_t& a = c.regs[8 + opcode_reg_high()];
      if constexpr (Compare) add_sub<4, true, false, true>(s, a);
      else a = Sub ? a - s : a + s;
    } else if constexpr (Form == TO_EA || Form == IMM_EA || Form == QUICK) {
      // Among the immediate forms just CMPI lists PC-relative modes. The gate comes before any
      // fetch, so a kind without the form takes the exception with the extension words unread.
      if constexpr (Form == IMM_EA && m68020_is_pcrel_mode(M)) {
        if (m68020_kind_lacks<M68020_020_ONLY>()) return;
      }
      uint32_t s;
      // The source is settled before the destination address, because an immediate stands in front
      // of the destination's own extension words. A byte immediate still occupies a whole word, of
      // which the low half counts. In QUICK a field of 0 means 8: (0 - 1) & 7 is 7, plus 1.
      if constexpr (Form == TO_EA) s = c.regs[opcode_reg_high()] & kMask;
      else if constexpr (Form == QUICK) s = ((opcode_reg_high() - 1) & 7) + 1;
      else if constexpr (S == 4) s = m68020_fetch_32();
      else s = m68020_fetch_16() & kMask;
      if constexpr (M == AN) {  // ADDQ, SUBQ: the whole register, no flags
        uint32_t& a = c.regs[8 + opcode_reg()];
        a = Sub ? a - s : a + s;
      } else if constexpr (M == DN) {
        uint32_t& d = c.regs[opcode_reg()];
        const uint32_t r = apply(s, d & kMask);
        if constexpr (!Compare) set_low<S>(d, r);
      } else {
        uint32_t addr = 0;
        // The read hands back the address it used, and the write below reuses it. Working the mode
        // out again would step (An)+ or -(An) twice and fetch the extension words twice.
        const uint32_t d = m68020_read_ea<M, S>(opcode_reg(), addr);
        const uint32_t r = apply(s, d);
        if constexpr (!Compare) write_mem<S>(addr, r);
      }
    } else if constexpr (Form == X_REG) {
      uint32_t& d = c.regs[opcode_reg_high()];
      // Same operand order as elsewhere: the source is the register in bits 2-0, the destination
      // the one in bits 11-9.
      set_low<S>(d, add_sub<S, Sub, true, false>(c.regs[opcode_reg()] & kMask, d & kMask));
    } else {
      // -(Ay),-(Ax) or (Ay)+,(Ax)+; M bit 0: Ay is A7, bit 1: Ax is A7 (a
      // byte through A7 steps 2).
      constexpr uint32_t step_y = S == 1 && (M & 1) ? 2 : S, step_x = S == 1 && (M & 2) ? 2 : S;
      uint32_t& ay = c.regs[8 + opcode_reg()];
      uint32_t ya, xa;
      // A predecrement yields the new register value as the address, a postincrement the old one,
      // hence the step is taken off again after the addition.
      if constexpr (Form == X_MEM) ya = ay -= step_y;
      else ya = (ay += step_y) - step_y;
      const uint32_t s = read_mem<S>(ya);
      // Ax is stepped after Ay has been stepped and read, which matters when both are the same
      // register: CMPM.B (A0)+,(A0)+ with A0 = 0x1000 compares the bytes at 0x1000 and 0x1001 and
      // leaves 0x1002.
      uint32_t& ax = c.regs[8 + opcode_reg_high()];
      if constexpr (Form == X_MEM) xa = ax -= step_x;
      else xa = (ax += step_x) - step_x;
      const uint32_t d = read_mem<S>(xa);
      if constexpr (Form == X_MEM) write_mem<S>(xa, add_sub<S, Sub, true, false>(s, d));
      else add_sub<S, true, false, true>(s, d);
    }
  }
};

// Decides which rows exist; an empty list means the operation has no such form at that size. The
// cycle counts, the array sizes and the handlers instantiated all follow from these lists.
constexpr ModeList alu_modes(int op, int form, int size) {
  switch (form) {
    case TO_D: return sources(size);
    // Address registers have no byte operations, so the byte list is empty here, and QUICK leaves
    // An out for bytes.
    case TO_A: return size == 1 ? ModeList{{}, 0} : sources(size);
    case TO_EA: return op == OP_CMP ? ModeList{{}, 0} : alterable(size);
    case IMM_EA: return cat(cat(kDataReg, alterable(size)), op == OP_CMP ? kPcModes : ModeList{{}, 0});
    case QUICK:
      return op == OP_CMP ? ModeList{{}, 0} : cat(cat(kDataReg, size == 1 ? ModeList{{}, 0} : kAddrReg), alterable(size));
    // The single 0 is a placeholder that produces one row; the registers stay free bits of the
    // pattern.
    case X_REG: return op == OP_CMP ? ModeList{{}, 0} : ModeList{{0}, 1};
    case X_MEM:
      if (op == OP_CMP) return {{}, 0};
      // Bytes need four rows, one for each combination of Ay and Ax being A7, since the handler
      // fixes the steps at compile time.
      return size == 1 ? ModeList{{0, 1, 2, 3}, 4} : ModeList{{0}, 1};
    default:  // CMPM
      if (op != OP_CMP) return {{}, 0};
      return size == 1 ? ModeList{{0, 1, 2, 3}, 4} : ModeList{{0}, 1};
  }
}

// The member-table counts of each form.
constexpr M68020Cycles alu_cycles(int op, int form, int size, int mode) {
  // Worked out for every form but used just by TO_EA and by QUICK on memory.
  const M68020Cycles memory_dest = plus_source(by_size(size, {8, 8, 2}, {12, 12, 2}), size, mode);
  switch (form) {
    case TO_D: {
      M68020Cycles c = plus_source(by_size(size, {4, 4, 0}, {6, 6, 0}), size, mode);
      // An immediate source costs the 68000 2 cycles more than base plus source time; compares are
      // exempt.
      if (op != OP_CMP && mode == IMM) c.c68000 += 2;
      return c;
    }
    case TO_A: {
      if (op == OP_CMP) return plus_source({6, 6, 2}, size, mode);
      M68020Cycles c = plus_source(by_size(size, {8, 8, 0}, {6, 6, 0}), size, mode);
      if (mode == IMM) c.c68000 += 2;
      return c;
    }
    case TO_EA: return memory_dest;
    case IMM_EA:
      if (op == OP_CMP) {
        if (mode == DN) return by_size(size, {8, 8, 2}, {14, 12, 2});
        // Zero for the 68000 and 68010 classes, where the handler raises the illegal-instruction
        // exception instead.
        if (m68020_is_pcrel_mode(mode)) return {0, 0, uint8_t(source_time(C20, size, mode))};
        return plus_source(by_size(size, {8, 8, 0}, {12, 12, 0}), size, mode);
      }
      if (mode == DN) return by_size(size, {8, 8, 2}, {16, 14, 2});
      return plus_source(by_size(size, {12, 12, 2}, {20, 20, 2}), size, mode);
    case QUICK:
      if (mode == DN) return by_size(size, {4, 4, 2}, {8, 8, 2});
      // On the 68000 a word SUBQ to An costs 8 where ADDQ costs 4; the other two classes charge
      // both alike.
      if (mode == AN) return by_size(size, op == OP_SUB ? M68020Cycles{8, 4, 2} : M68020Cycles{4, 4, 2}, {8, 8, 2});
      return memory_dest;
    case X_REG: return by_size(size, {4, 4, 2}, {8, 6, 2});
    case X_MEM: return by_size(size, {18, 18, 12}, {30, 30, 12});
    default: return by_size(size, {12, 12, 9}, {20, 20, 9});
  }
}

// The array needs its length as a constant before it is filled, so the lists are walked once to
// count and again in alu_forms. ADD to Dn gives 13 + 12 + 12 = 37 rows.
constexpr size_t alu_count(int op, int form) {
  size_t n = 0;
  for (int size : kSizes) n += size_t(alu_modes(op, form, size).n);
  return n;
}

template <int Op, int Form> constexpr auto alu_forms() {
  std::array<M68020Form, alu_count(Op, Form)> f{};
  size_t i = 0;
  for (int size : kSizes) {
    const ModeList l = alu_modes(Op, Form, size);
    for (int k = 0; k < l.n; ++k) f[i++] = {alu_key(Op, Form, size), l.m[k], alu_cycles(Op, Form, size, l.m[k])};
  }
  return f;
}

// The incoming pattern is ignored. Bits 11-9 stay free where they hold a register or the quick
// value, hence mask 0xf1c0; in the immediate forms they name the operation and are fixed, hence
// 0xffc0.
constexpr M68020Pattern place_alu(M68020Pattern, int key, int b) {
  const int op = key >> 8, form = (key >> 4) & 15, size = key & 7;
  const uint32_t line = op == OP_ADD ? 0xd000 : op == OP_SUB ? 0x9000 : 0xb000;
  const uint32_t sz = size_field(size) << 6;
  switch (form) {
    case TO_D: return with_ea(line | sz, 0xf1c0, b);
    case TO_EA: return with_ea(line | 0x100 | sz, 0xf1c0, b);
    // ADDA, SUBA and CMPA use size field 3, which the byte, word and long forms leave unused, and
    // bit 8 tells long from word.
    case TO_A: return with_ea(line | (size == 4 ? 0x1c0 : 0xc0), 0xf1c0, b);
    case IMM_EA: return with_ea((op == OP_ADD ? 0x0600u : op == OP_SUB ? 0x0400u : 0x0c00u) | sz, 0xffc0, b);
    case QUICK: return with_ea(0x5000 | (op == OP_SUB ? 0x100u : 0u) | sz, 0xf1c0, b);
    // Shares bit 8 with TO_EA but fixes bits 5-3 at 0, the data register mode, which TO_EA never
    // lists, so the two do not collide.
    case X_REG: return {0xf1f8, line | 0x100 | sz};
    default: {
      // For b = 3, ADDX.B -(A7),-(A7), fixed is 0xe07, giving mask 0xffff and match 0xdf0f. The b
      // = 0 row leaves both register fields free and so matches A7 as well; the narrower rows must
      // win over it or A7 would step by 1.
      const uint32_t fixed = ((b & 1) ? 7u : 0u) | ((b & 2) ? 0xe00u : 0u);
      return {0xf1f8 | fixed, line | 0x108 | sz | fixed};
    }
  }
}

// A variable rather than a call, because m68020_family takes the forms as a reference template
// argument, which needs an object with static storage.
template <int Op, int Form> inline constexpr auto kAluForms = alu_forms<Op, Form>();
template <int Op, int Form> constexpr auto alu_rows(const char* mnemonic) {
  return m68020_family<Alu, kAluForms<Op, Form>, place_alu>(mnemonic, kNoPattern);
}

// ---- one-operand family ---------------------------------------------------------

// The values are bits 11-9 of the opcodes (TAS apart).
enum UnaryOp : int { OP_NEGX = 0, OP_CLR = 1, OP_NEG = 2, OP_NOT = 3, OP_TST = 5, OP_TAS = 6 };

// The key is the operation above a 4-bit size, so TST.W is 0x52. Unlike Alu, M is an addressing
// mode in each instance.
template <int Key, int M> struct Unary {
  static constexpr int Op = Key >> 4, S = Key & 7;
  static void run() {
    M68020Context& c = m68020_context;
    if constexpr (Op == OP_TST) {
      // These operands of TST exist on the 68020 alone; the test precedes the read so that nothing
      // is fetched on other kinds.
      if constexpr (M == AN || M == IMM || m68020_is_pcrel_mode(M)) {
        if (m68020_kind_lacks<M68020_020_ONLY>()) return;
      }
      set_logic_flags<S>(m68020_read_ea<M, S>(opcode_reg()));
    } else if constexpr (Op == OP_CLR) {  // written, never read
      if constexpr (M == DN) set_low<S>(c.regs[opcode_reg()], 0);
      else write_mem<S>(m68020_ea_address<M, S>(opcode_reg()), 0);
      // The result is zero whatever the operand was, so the flags need no read.
      set_logic_flags<S>(0);
    } else if constexpr (Op == OP_TAS) {  // a read, then always a write
      if constexpr (M == DN) {
        uint32_t& d = c.regs[opcode_reg()];
        // Flags come from the old value, before bit 7 is set: a byte of 0x00 gives Z and becomes
        // 0x80. In Dn the other 24 bits stay.
        set_logic_flags<1>(d & 0xff);
        d |= 0x80;
      } else {
        // The address is formed once for both accesses, so a stepping mode moves its register
        // once.
        const uint32_t a = m68020_ea_address<M, 1>(opcode_reg());
        const uint32_t v = m68020_read_8(a);
        set_logic_flags<1>(v);
        m68020_write_8(a, v | 0x80);
      }
    } else {
      uint32_t addr = 0;
      const uint32_t d = m68020_read_ea<M, S>(opcode_reg(), addr);
      uint32_t r;
      // Negation is 0 - d, with the operand as subtrahend, so add_sub sets the flags for NEG and
      // NEGX. NOT bypasses it and sets its own after the store.
      if constexpr (Op == OP_NEG) r = add_sub<S, true, false, false>(d, 0);
      else if constexpr (Op == OP_NEGX) r = add_sub<S, true, true, false>(d, 0);
      else r = ~d & m68020_size_mask<S>;
      if constexpr (M == DN) set_low<S>(c.regs[opcode_reg()], r);
      else write_mem<S>(addr, r);
      if constexpr (Op == OP_NOT) set_logic_flags<S>(r);
    }
  }
};

constexpr ModeList unary_modes(int op, int size) {
  if (op == OP_TAS) return size == 1 ? cat(kDataReg, kAlterableByte) : ModeList{{}, 0};
  ModeList l = cat(kDataReg, alterable(size));
  // TST reads without writing, so it can also take sources that are not alterable; An is again
  // left out for bytes.
  if (op == OP_TST) l = cat(cat(size == 1 ? ModeList{{}, 0} : kAddrReg, l), cat(kPcModes, kImm));
  return l;
}

// CLR's 68010 counts for memory by mode, byte or word and long.
constexpr uint8_t kClr010Word[14] = {0, 0, 8, 8, 10, 12, 14, 12, 14, 0, 0, 0, 8, 10};
constexpr uint8_t kClr010Long[14] = {0, 0, 12, 12, 14, 16, 20, 16, 20, 0, 0, 0, 12, 14};

constexpr M68020Cycles unary_cycles(int op, int size, int mode) {
  switch (op) {
    case OP_TST:
      if (mode == AN) return {0, 0, 2};
      if (mode == IMM) return {0, 0, 6};
      if (m68020_is_pcrel_mode(mode)) return {0, 0, uint8_t(source_time(C20, size, mode))};
      return mode == DN ? M68020Cycles{4, 4, 2} : plus_source({4, 4, 0}, size, mode);
    case OP_TAS: return mode == DN ? M68020Cycles{4, 4, 4} : plus_source({14, 14, 10}, 1, mode);
    default: {
      if (mode == DN) return by_size(size, {4, 4, 2}, {6, 6, 2});
      M68020Cycles c = plus_source(by_size(size, {8, 8, 2}, {12, 12, 2}), size, mode);
      // The 68010 count of CLR does not follow base plus source time, so the table value replaces
      // the sum. Dn has returned above and never reaches the table.
      if (op == OP_CLR) c.c68010 = size == 4 ? kClr010Long[mode] : kClr010Word[mode];
      return c;
    }
  }
}

// The length n sums the same lists the loop walks, so both must cover the same sizes; TAS has
// entries for bytes alone and yields 10 rows.
template <int Op> constexpr auto unary_forms() {
  constexpr size_t n = size_t(unary_modes(Op, 1).n + unary_modes(Op, 2).n + unary_modes(Op, 4).n);
  std::array<M68020Form, n> f{};
  size_t i = 0;
  for (int size : kSizes) {
    const ModeList l = unary_modes(Op, size);
    for (int k = 0; k < l.n; ++k) f[i++] = {Op << 4 | size, l.m[k], unary_cycles(Op, size, l.m[k])};
  }
  return f;
}
template <int Op> inline constexpr auto kUnaryForms = unary_forms<Op>();

constexpr M68020Pattern place_unary(M68020Pattern, int key, int mode) {
  const int op = key >> 4;
  // TAS occupies size field 3 of the TST group (0x4a00 | 0xc0), so its enum value 6 is just a key
  // and must not reach the formula below. NOT.W by that formula is 0x4000 | 3 << 9 | 1 << 6 =
  // 0x4640.
  if (op == OP_TAS) return with_ea(0x4ac0, 0xffc0, mode);
  return with_ea(0x4000 | uint32_t(op) << 9 | size_field(key & 7) << 6, 0xffc0, mode);
}
template <int Op> constexpr auto unary_rows(const char* mnemonic) {
  return m68020_family<Unary, kUnaryForms<Op>, place_unary>(mnemonic, kNoPattern);
}

// SWAP Dn: the halves exchanged, flags from the long.
void swap() {
  uint32_t& d = m68020_context.regs[opcode_reg()];
  // 0x12345678 becomes 0x56781234, so N then reflects what was bit 15.
  d = d << 16 | d >> 16;
  set_logic_flags<4>(d);
}
constexpr std::array kSwap{m68020_row("swap", "0100 1000 0100 0rrr", swap, {4, 4, 4})};

// CMP is joined without TO_EA, QUICK, X_REG and X_MEM, whose lists are empty for it.
constexpr auto kRows = m68020_join(
    alu_rows<OP_ADD, TO_D>("add"), alu_rows<OP_ADD, TO_EA>("add"), alu_rows<OP_ADD, TO_A>("adda"),
    alu_rows<OP_ADD, IMM_EA>("addi"), alu_rows<OP_ADD, QUICK>("addq"), alu_rows<OP_ADD, X_REG>("addx"),
    alu_rows<OP_ADD, X_MEM>("addx"), alu_rows<OP_SUB, TO_D>("sub"), alu_rows<OP_SUB, TO_EA>("sub"),
    alu_rows<OP_SUB, TO_A>("suba"), alu_rows<OP_SUB, IMM_EA>("subi"), alu_rows<OP_SUB, QUICK>("subq"),
    alu_rows<OP_SUB, X_REG>("subx"), alu_rows<OP_SUB, X_MEM>("subx"), alu_rows<OP_CMP, TO_D>("cmp"),
    alu_rows<OP_CMP, TO_A>("cmpa"), alu_rows<OP_CMP, IMM_EA>("cmpi"), alu_rows<OP_CMP, CMPM>("cmpm"),
    unary_rows<OP_CLR>("clr"), unary_rows<OP_NEG>("neg"), unary_rows<OP_NEGX>("negx"), unary_rows<OP_NOT>("not"),
    unary_rows<OP_TST>("tst"), unary_rows<OP_TAS>("tas"), kSwap);

}  // namespace

// The span holds a pointer into kRows, not a copy, so kRows has to stay at namespace scope. The
// extern declaration in the header gives this const external linkage.
const M68020RowSpan m68020_rows_arith = m68020_span(kRows);
