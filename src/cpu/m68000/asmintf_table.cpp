// The opcode pattern list of the M68000 core and the table builder: every
// form is one pattern (the encoding as the manual writes it, with the modes
// its operand accepts); the builder turns the list into runs of equal
// handlers once and fills the 65536-entry table from the runs at each reset.
#include <set>
#include <vector>

#include "cpu/m68000/asmintf_ops.h"

namespace m68k {
namespace {

// Pattern characters: '0' and '1' fixed bits; 's' the size in bits 7-6 (11 is
// no size); 'S' the MOVE size in bits 13-12 (00 is none); 'e' the operand
// mode in bits 5-0; 'E' the MOVE destination in bits 11-6 (register first);
// any other letter a free field.
struct Pattern {
  // Exactly sixteen characters, the leftmost standing for bit 15; compile reads that many without
  // checking the length.
  const char* bits;
  // What m68000_form_name returns; several patterns may share a name.
  const char* name;
  uint32_t src_ok;  // modes allowed in an 'e' field
  uint32_t dst_ok;  // modes allowed in an 'E' field
  // Called after claims has accepted the opcode, so the selectors do not check modes or sizes
  // again. A null result sends the builder on to the next pattern.
  H (*select)(uint32_t op);
};

// 0 is byte, 1 word, 2 long. Value 3 is refused by claims for patterns with an 's' field, while
// sel_bit and sel_movep use all four values as an operation number.
constexpr int sz_index(uint32_t op) { return int(op >> 6) & 3; }
// Translates MOVE's own size code into the common order of byte, word, long. Code 00 would land in
// the default branch, but claims refuses it beforehand.
constexpr int move_sz_index(uint32_t op) {  // 01 byte, 11 word, 10 long
  switch ((op >> 12) & 3) {
    case 1: return 0;
    case 3: return 1;
    default: return 2;
  }
}
constexpr int line(uint32_t op) { return int(op >> 12) & 7; }

// Wraps a single handler in the selector signature, for forms whose handler does not depend on the
// opcode's fields.
template <H F> H fixed(uint32_t) { return F; }
// For tables indexed by operand mode alone. SZ is the operand size in bytes, which ea_src needs
// because byte accesses through A7 have modes of their own.
template <const std::array<H, E>& T, int SZ> H by_ea(uint32_t op) { return T[std::size_t(ea_src(op, SZ))]; }

// Bits 11-9 number the operation: ORI 0, ANDI 1, SUBI 2, ADDI 3, EORI 5, CMPI 6. The size index
// becomes a byte count through 1 << s, giving 1, 2 or 4.
H sel_imm(uint32_t op) {
  const int s = sz_index(op);
  return imm_handlers[ix3(int(op >> 9) & 7, s, ea_src(op, 1 << s), 3, E)];
}
// Bits 7-6 pick BTST, BCHG, BCLR or BSET here, not a size; the register and immediate forms number
// them alike, so one selector serves both tables.
template <const std::array<H, 4 * E>& T> H sel_bit(uint32_t op) {
  return T[ix2(sz_index(op), ea_src(op, 1), E)];
}
H sel_movep(uint32_t op) { return movep_handlers[std::size_t(sz_index(op))]; }
H sel_move(uint32_t op) {
  const int s = move_sz_index(op), sz = 1 << s;
  // The destination field has its register in bits 11-9 and its mode in bits 8-6, the reverse of
  // the source, hence the two separate shifts. 0x2200 is MOVE.L D0,D1: size index 2, source mode
  // 0, destination mode 0 with register 1.
  return move_handlers[ix3(s, ea_src(op, sz), ea_index(op >> 6, op >> 9, sz), E, E)];
}
H sel_movea(uint32_t op) {
  // The table has no byte row, so word becomes 0 and long 1, and 2 << s turns that back into 2 or
  // 4 bytes.
  const int s = move_sz_index(op) - 1;
  return movea_handlers[ix2(s, ea_src(op, 2 << s), E)];
}
// Bits 10-9 number the operation: NEGX 0, CLR 1, NEG 2, NOT 3.
H sel_unary(uint32_t op) {
  const int s = sz_index(op);
  return unary_handlers[ix3(int(op >> 9) & 3, s, ea_src(op, 1 << s), 3, E)];
}
// Bit 10 is the direction, 0 for storing to memory, and bit 6 is the size, 0 for word. MovemF
// decodes the index in this same order.
H sel_movem(uint32_t op) {
  return movem_handlers[ix3(int(op >> 10) & 1, int(op >> 6) & 1, ea_src(op, 2), 2, E)];
}
H sel_tst(uint32_t op) {
  const int s = sz_index(op);
  return tst_handlers[ix2(s, ea_src(op, 1 << s), E)];
}
// Bit 8 separates ADDQ (0) from SUBQ (1), so both patterns share this selector.
H sel_addq(uint32_t op) {
  const int s = sz_index(op);
  return addq_handlers[ix3(int(op >> 8) & 1, s, ea_src(op, 1 << s), 3, E)];
}
H sel_dbcc(uint32_t op) { return dbcc_handlers[(op >> 8) & 15]; }
// The second index is 1 when the displacement byte is zero, the encoding with a displacement word
// after the opcode. 0x6700 picks that handler for condition 7, and 0x6702 the short one.
H sel_bcc(uint32_t op) { return bcc_handlers[ix2(int(op >> 8) & 15, (op & 0xff) == 0, 2)]; }
H sel_alu_ea_dn(uint32_t op) {
  const int s = sz_index(op);
  return alu_ea_dn_handlers[ix3(line(op), s, ea_src(op, 1 << s), 3, E)];
}
H sel_alu_dn_ea(uint32_t op) {
  const int s = sz_index(op);
  return alu_dn_ea_handlers[ix3(line(op), s, ea_src(op, 1 << s), 3, E)];
}
// Bit 8 is the size, 0 for word and 1 for long; SUBA, CMPA and ADDA are told apart by their line.
H sel_adda(uint32_t op) {
  const int s = int(op >> 8) & 1;
  return adda_handlers[ix3(line(op), s, ea_src(op, 2 << s), 2, E)];
}
H sel_addx(uint32_t op) { return addx_handlers[ix3(line(op) == 1, sz_index(op), int(op >> 3) & 1, 3, 2)]; }
H sel_cmpm(uint32_t op) { return cmpm_handlers[std::size_t(sz_index(op))]; }
H sel_muldiv(uint32_t op) {
  return muldiv_handlers[ix2((line(op) == 0 ? 2 : 0) + (int(op >> 8) & 1), ea_src(op, 2), E)];
}
H sel_bcd(uint32_t op) { return bcd_handlers[ix2(line(op) == 0, int(op >> 3) & 1, 2)]; }
H sel_shift_reg(uint32_t op) {
  // Two bits of shift type and one of direction give ASR 0, ASL 1, LSR 2, LSL 3, ROXR 4, ROXL 5,
  // ROR 6, ROL 7. sel_shift_mem uses the same numbering but finds the type in bits 10-9.
  const int kind = (int(op >> 3) & 3) * 2 + (int(op >> 8) & 1);
  return shift_reg_handlers[ix3(kind, sz_index(op), int(op >> 5) & 1, 3, 2)];
}
H sel_shift_mem(uint32_t op) {
  const int kind = (int(op >> 9) & 3) * 2 + (int(op >> 8) & 1);
  return shift_mem_handlers[ix2(kind, ea_src(op, 2), E)];
}

constexpr uint32_t EA_TST_WL = EA_DALT | bit(AN);
// These two sets repeat the ones MovemF accepts. A mode allowed here but not there would select a
// null handler and end up with a later pattern or as illegal.
constexpr uint32_t EA_MOVEM_TO_MEM = (EA_CTRL & ~(bit(PCDI) | bit(PCIX))) | bit(PD);
constexpr uint32_t EA_MOVEM_TO_REGS = EA_CTRL | bit(PI);

// One entry per form.  The undocumented encodings this core executes are
// marked; the 68010 forms check the 68010 switch themselves.
const Pattern patterns[] = {
    // Line 0: immediate forms, bit operations, MOVEP.
    {"0000000000111100", "ori", 0, 0, fixed<op_ori_ccr>},
    {"0000000001111100", "ori", 0, 0, fixed<op_ori_sr>},
    {"0000001000111100", "andi", 0, 0, fixed<op_andi_ccr>},
    {"0000001001111100", "andi", 0, 0, fixed<op_andi_sr>},
    {"0000101000111100", "eori", 0, 0, fixed<op_eori_ccr>},
    {"0000101001111100", "eori", 0, 0, fixed<op_eori_sr>},
    {"00000000sseeeeee", "ori", EA_DALT, 0, sel_imm},
    {"00000010sseeeeee", "andi", EA_DALT, 0, sel_imm},
    {"00000100sseeeeee", "subi", EA_DALT, 0, sel_imm},
    {"00000110sseeeeee", "addi", EA_DALT, 0, sel_imm},
    {"00001010sseeeeee", "eori", EA_DALT, 0, sel_imm},
    {"00001100sseeeeee", "cmpi", EA_DALT, 0, sel_imm},
    {"0000rrr100eeeeee", "btst", EA_DATA, 0, sel_bit<bit_dyn_handlers>},
    {"0000rrr101eeeeee", "bchg", EA_DALT, 0, sel_bit<bit_dyn_handlers>},
    {"0000rrr110eeeeee", "bclr", EA_DALT, 0, sel_bit<bit_dyn_handlers>},
    {"0000rrr111eeeeee", "bset", EA_DALT, 0, sel_bit<bit_dyn_handlers>},
    {"0000100000eeeeee", "btst", EA_DATA & ~bit(IMM), 0, sel_bit<bit_imm_handlers>},
    {"0000100001eeeeee", "bchg", EA_DALT, 0, sel_bit<bit_imm_handlers>},
    {"0000100010eeeeee", "bclr", EA_DALT, 0, sel_bit<bit_imm_handlers>},
    {"0000100011eeeeee", "bset", EA_DALT, 0, sel_bit<bit_imm_handlers>},
    {"0000rrr1oo001yyy", "movep", 0, 0, sel_movep},
    // Lines 1 to 3: MOVE (MOVE.B from An undocumented) and MOVEA.
    {"00SSEEEEEEeeeeee", "move", EA_ALL, EA_DALT, sel_move},
    {"0011rrr001eeeeee", "movea", EA_ALL, 0, sel_movea},
    {"0010rrr001eeeeee", "movea", EA_ALL, 0, sel_movea},
    // Line 4.
    {"01000000sseeeeee", "negx", EA_DALT, 0, sel_unary},
    {"01000010sseeeeee", "clr", EA_DALT, 0, sel_unary},
    {"01000100sseeeeee", "neg", EA_DALT, 0, sel_unary},
    {"01000110sseeeeee", "not", EA_DALT, 0, sel_unary},
    {"0100000011eeeeee", "move", EA_DALT, 0, by_ea<move_from_sr_handlers, 2>},
    {"0100001011eeeeee", "move", EA_DALT, 0, by_ea<move_from_ccr_handlers, 2>},  // 68010
    {"0100010011eeeeee", "move", EA_DATA, 0, by_ea<move_to_ccr_handlers, 2>},
    {"0100011011eeeeee", "move", EA_DATA, 0, by_ea<move_to_sr_handlers, 2>},
    {"0100rrr110eeeeee", "chk", EA_DATA, 0, by_ea<chk_handlers, 2>},
    {"0100rrr111eeeeee", "lea", EA_CTRL, 0, by_ea<lea_handlers, 4>},
    {"0100100000eeeeee", "nbcd", EA_DALT, 0, by_ea<nbcd_handlers, 1>},
    {"0100100001000rrr", "swap", 0, 0, fixed<op_swap>},
    {"0100100001eeeeee", "pea", EA_CTRL, 0, by_ea<pea_handlers, 4>},
    {"0100100010000rrr", "ext", 0, 0, fixed<op_ext_w>},
    {"0100100011000rrr", "ext", 0, 0, fixed<op_ext_l>},
    {"0100100111000rrr", "ext", 0, 0, fixed<op_ext_l>},  // undocumented EXT.L
    {"0100100010eeeeee", "movem", EA_MOVEM_TO_MEM, 0, sel_movem},
    {"0100100011eeeeee", "movem", EA_MOVEM_TO_MEM, 0, sel_movem},
    {"0100110010eeeeee", "movem", EA_MOVEM_TO_REGS, 0, sel_movem},
    {"0100110011eeeeee", "movem", EA_MOVEM_TO_REGS, 0, sel_movem},
    {"0100101000eeeeee", "tst", EA_DALT, 0, sel_tst},
    {"0100101001eeeeee", "tst", EA_TST_WL, 0, sel_tst},  // An undocumented
    {"0100101010eeeeee", "tst", EA_TST_WL, 0, sel_tst},  // An undocumented
    {"0100101011eeeeee", "tas", EA_DALT, 0, by_ea<tas_handlers, 1>},
    {"010011100100vvvv", "trap", 0, 0, fixed<op_trap>},
    {"0100111001010rrr", "link", 0, 0, fixed<op_link>},
    {"0100111001011rrr", "unlk", 0, 0, fixed<op_unlk>},
    {"0100111001100rrr", "move", 0, 0, fixed<op_move_to_usp>},
    {"0100111001101rrr", "move", 0, 0, fixed<op_move_from_usp>},
    {"0100111001110000", "reset", 0, 0, fixed<op_reset>},
    {"0100111001110001", "nop", 0, 0, fixed<op_nop>},
    {"0100111001110010", "stop", 0, 0, fixed<op_stop>},
    {"0100111001110011", "rte", 0, 0, fixed<op_rte>},
    {"0100111001110100", "rtd", 0, 0, fixed<op_rtd>},  // 68010
    {"0100111001110101", "rts", 0, 0, fixed<op_rts>},
    {"0100111001110110", "trapv", 0, 0, fixed<op_trapv>},
    {"0100111001110111", "rtr", 0, 0, fixed<op_rtr>},
    {"010011100111101d", "movec", 0, 0, fixed<op_movec>},  // 68010
    {"0100111010eeeeee", "jsr", EA_CTRL, 0, by_ea<jsr_handlers, 4>},
    {"0100111011eeeeee", "jmp", EA_CTRL, 0, by_ea<jmp_handlers, 4>},
    // Line 5: ADDQ, SUBQ (byte to An undocumented), Scc, DBcc.
    {"0101qqq0sseeeeee", "addq", EA_ALT, 0, sel_addq},
    {"0101qqq1sseeeeee", "subq", EA_ALT, 0, sel_addq},
    {"0101cccc11001rrr", "db", 0, 0, sel_dbcc},
    {"0101cccc11eeeeee", "s", EA_DALT, 0, by_ea<scc_handlers, 1>},
    // Line 6: Bcc, BRA, BSR.  Line 7: MOVEQ (bit 8 not examined).
    {"0110ccccdddddddd", "b", 0, 0, sel_bcc},
    {"0111rrrxdddddddd", "moveq", 0, 0, fixed<op_moveq>},
    // Line 8: OR, DIVU, DIVS, SBCD.
    {"1000rrr0sseeeeee", "or", EA_DATA, 0, sel_alu_ea_dn},
    {"1000rrr1sseeeeee", "or", EA_MALT, 0, sel_alu_dn_ea},
    {"1000rrr011eeeeee", "divu", EA_DATA, 0, sel_muldiv},
    {"1000rrr111eeeeee", "divs", EA_DATA, 0, sel_muldiv},
    {"1000xxx10000myyy", "sbcd", 0, 0, sel_bcd},
    // Line 9: SUB, SUBA, SUBX.
    {"1001rrr000eeeeee", "sub", EA_DATA, 0, sel_alu_ea_dn},
    {"1001rrr001eeeeee", "sub", EA_ALL, 0, sel_alu_ea_dn},
    {"1001rrr010eeeeee", "sub", EA_ALL, 0, sel_alu_ea_dn},
    {"1001rrr1sseeeeee", "sub", EA_MALT, 0, sel_alu_dn_ea},
    {"1001rrr011eeeeee", "suba", EA_ALL, 0, sel_adda},
    {"1001rrr111eeeeee", "suba", EA_ALL, 0, sel_adda},
    {"1001xxx1ss00myyy", "subx", 0, 0, sel_addx},
    // Line B: CMP (CMP.B from An undocumented), CMPA, EOR, CMPM.
    {"1011rrr0sseeeeee", "cmp", EA_ALL, 0, sel_alu_ea_dn},
    {"1011rrr011eeeeee", "cmpa", EA_ALL, 0, sel_adda},
    {"1011rrr111eeeeee", "cmpa", EA_ALL, 0, sel_adda},
    {"1011rrr1sseeeeee", "eor", EA_DALT, 0, sel_alu_dn_ea},
    {"1011xxx1ss001yyy", "cmpm", 0, 0, sel_cmpm},
    // Line C: AND, MULU, MULS, ABCD, EXG.
    {"1100rrr0sseeeeee", "and", EA_DATA, 0, sel_alu_ea_dn},
    {"1100rrr1sseeeeee", "and", EA_MALT, 0, sel_alu_dn_ea},
    {"1100rrr011eeeeee", "mulu", EA_DATA, 0, sel_muldiv},
    {"1100rrr111eeeeee", "muls", EA_DATA, 0, sel_muldiv},
    {"1100xxx10000myyy", "abcd", 0, 0, sel_bcd},
    {"1100xxx101000yyy", "exg", 0, 0, fixed<op_exg_dd>},
    {"1100xxx101001yyy", "exg", 0, 0, fixed<op_exg_aa>},
    {"1100xxx110001yyy", "exg", 0, 0, fixed<op_exg_da>},
    // Line D: ADD, ADDA, ADDX.
    {"1101rrr000eeeeee", "add", EA_DATA, 0, sel_alu_ea_dn},
    {"1101rrr001eeeeee", "add", EA_ALL, 0, sel_alu_ea_dn},
    {"1101rrr010eeeeee", "add", EA_ALL, 0, sel_alu_ea_dn},
    {"1101rrr1sseeeeee", "add", EA_MALT, 0, sel_alu_dn_ea},
    {"1101rrr011eeeeee", "adda", EA_ALL, 0, sel_adda},
    {"1101rrr111eeeeee", "adda", EA_ALL, 0, sel_adda},
    {"1101xxx1ss00myyy", "addx", 0, 0, sel_addx},
    // Line E: shifts and rotates of a register, then of a memory word.
    {"1110ccc0ssi00rrr", "asr", 0, 0, sel_shift_reg},
    {"1110ccc1ssi00rrr", "asl", 0, 0, sel_shift_reg},
    {"1110ccc0ssi01rrr", "lsr", 0, 0, sel_shift_reg},
    {"1110ccc1ssi01rrr", "lsl", 0, 0, sel_shift_reg},
    {"1110ccc0ssi10rrr", "roxr", 0, 0, sel_shift_reg},
    {"1110ccc1ssi10rrr", "roxl", 0, 0, sel_shift_reg},
    {"1110ccc0ssi11rrr", "ror", 0, 0, sel_shift_reg},
    {"1110ccc1ssi11rrr", "rol", 0, 0, sel_shift_reg},
    {"1110000011eeeeee", "asr", EA_MALT, 0, sel_shift_mem},
    {"1110000111eeeeee", "asl", EA_MALT, 0, sel_shift_mem},
    {"1110001011eeeeee", "lsr", EA_MALT, 0, sel_shift_mem},
    {"1110001111eeeeee", "lsl", EA_MALT, 0, sel_shift_mem},
    {"1110010011eeeeee", "roxr", EA_MALT, 0, sel_shift_mem},
    {"1110010111eeeeee", "roxl", EA_MALT, 0, sel_shift_mem},
    {"1110011011eeeeee", "ror", EA_MALT, 0, sel_shift_mem},
    {"1110011111eeeeee", "rol", EA_MALT, 0, sel_shift_mem},
    // Lines 1010 and 1111.
    {"1010xxxxxxxxxxxx", "line-a", 0, 0, fixed<op_line_a>},
    {"1111xxxxxxxxxxxx", "line-f", 0, 0, fixed<op_line_f>},
};

struct Compiled {
  // An opcode fits the fixed bits when (op & mask) == match. The SWAP pattern 0100100001000rrr
  // compiles to mask 0xFFF8 and match 0x4840.
  uint16_t mask = 0, match = 0;
  bool size = false, move_size = false, src = false, dst = false;  // fields present
};

Compiled compile(const Pattern& p) {
  Compiled c;
  for (int i = 0; i < 16; ++i) {
    const char ch = p.bits[i];
    const uint16_t b = uint16_t(1u << (15 - i));
    if (ch == '0' || ch == '1') {
      c.mask |= b;
      if (ch == '1') c.match |= b;
    }
    // Field letters leave mask clear, so their bits match anything here; these notes tell claims
    // which further checks to make.
    c.size |= ch == 's';
    c.move_size |= ch == 'S';
    c.src |= ch == 'e';
    c.dst |= ch == 'E';
  }
  return c;
}

// Whether a pattern claims an opcode.  The legality of a mode does not
// depend on the operand size (the A7 byte modes count as their general mode).
bool claims(const Pattern& p, const Compiled& c, uint32_t op) {
  if ((op & c.mask) != c.match) return false;
  // Size 11 usually belongs to another instruction. 0x40C0 fits the fixed bits of NEGX but is
  // refused here, so the search goes on to MOVE from SR.
  if (c.size && ((op >> 6) & 3) == 3) return false;
  if (c.move_size && ((op >> 12) & 3) == 0) return false;
  if (c.src) {
    const int m = ea_src(op, 2);
    // A negative index means the field encodes no mode; it is tested first because in expects a
    // valid mode number.
    if (m < 0 || !in(p.src_ok, m)) return false;
  }
  if (c.dst) {
    const int m = ea_index(op >> 6, op >> 9, 2);
    if (m < 0 || !in(p.dst_ok, m)) return false;
  }
  return true;
}

// Consecutive opcodes with the same handler, stored as one entry.
struct Run {
  H handler;
  uint32_t count;
};

struct Derived {
  std::vector<Run> runs;
  // Number of distinct handlers, op_illegal included if some opcode ends there.
  int handlers = 0;
  bool done = false;
};

// Builds the run list on the first call and returns the stored one afterwards. Each opcode takes
// the handler of the first pattern, in list order, that both claims it and selects a non-null
// handler.
Derived& derived() {
  static Derived d;
  if (d.done) return d;
  std::vector<Compiled> compiled;
  for (const Pattern& p : patterns) compiled.push_back(compile(p));
  std::set<H> seen;
  for (uint32_t op = 0; op < 65536; ++op) {
    H h = nullptr;
    for (std::size_t i = 0; i < compiled.size() && h == nullptr; ++i) {
      if (claims(patterns[i], compiled[i], op)) h = patterns[i].select(op);
    }
    // Unclaimed opcodes get a real handler, so the finished table has no null slot.
    if (h == nullptr) h = op_illegal;
    // Opcodes are visited in ascending order, so extending the last run is enough, and the counts
    // add up to 65536.
    if (!d.runs.empty() && d.runs.back().handler == h) ++d.runs.back().count;
    else d.runs.push_back({h, 1});
    // A handler can return in many separate runs, so distinct ones are counted through a set and
    // not by the number of runs.
    seen.insert(h);
  }
  d.handlers = int(seen.size());
  d.done = true;
  return d;
}

}  // namespace
}  // namespace m68k

void m68000_build_jump_table() {
  // This index carries on across the runs; since they cover 65536 opcodes in order, each slot is
  // written once.
  std::size_t op = 0;
  for (const m68k::Run& r : m68k::derived().runs) {
    for (uint32_t i = 0; i < r.count; ++i) m68000_jump_table[op++] = r.handler;
  }
}

const char* m68000_form_name(uint32_t opcode) {
  // Compiled on the first call and kept. Position i must mean the same pattern here and in
  // patterns, which holds because the list is copied in order.
  static const std::vector<m68k::Compiled> compiled = [] {
    std::vector<m68k::Compiled> v;
    for (const m68k::Pattern& p : m68k::patterns) v.push_back(m68k::compile(p));
    return v;
  }();
  opcode &= 0xffff;
  for (std::size_t i = 0; i < compiled.size(); ++i) {
    // Names follow the first claim alone and do not ask select for a handler; an opcode nothing
    // claims gives the empty string.
    if (m68k::claims(m68k::patterns[i], compiled[i], opcode)) return m68k::patterns[i].name;
  }
  return "";
}

// Builds the run list if no table has been made yet, as does the handler count below.
int m68000_jump_run_count() { return int(m68k::derived().runs.size()); }

int m68000_handler_count() { return m68k::derived().handlers; }
