// Framework of the second 68000-family core: the record and its kinds, the
// status register and register access, the opcode-table builder and the
// execution loop, exceptions, interrupts and reset.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cpu/m68000/m68kvorn.h"
#include "cpu/m68000/m68kvorn_ops.h"

// Runs an emulated CPU around one live record, m68020_context, that every function here reads or
// changes directly. m68020_core_init builds a handler and a cycle count for each of the 65536
// opcodes; m68020_set_kind then points the record at the cycle columns of its kind, and both must
// precede the execution loop. The loop fetches a word, calls its handler and charges cycles.
// Exceptions and interrupts switch to a supervisor stack, push a frame and jump through the vector
// table. A7 always sits in regs[15], so each mode change banks it first.
M68020Context m68020_context;
M68kMemoryAccess m68020_memory;

uint16_t m68020_save_sr;
int m68020_save_stopped;
int m68020_save_halted;

M68020Handler m68020_handler_table[65536];
uint8_t m68020_cycle_tables[3][65536];
int m68020_tables_built;
int m68020_slice_cycles;

const M68020OpcodeRow* m68020_opcode_rows;
const char* const* m68020_row_mnemonics;
size_t m68020_opcode_row_count;

namespace {

// ---- kinds -----------------------------------------------------------------

struct KindSetup {
  uint32_t kind_bit, addr_mask, sr_valid_mask;
  // Column of the cycle tables: 0 for the 68000, 1 for the 68010, 2 shared by the 68EC020 and
  // 68020.
  int cycle_class;
  int32_t tuning[9];
};

// Indexed by kind number minus one. The last two rows differ only in kind bit and address mask: 24
// address bits against 32. The first two SR masks leave out 0x4000 and 0x1000, so T0 and M stay
// zero on those kinds.
constexpr KindSetup kKinds[4] = {
    {M68020_BIT_68000, 0x00ffffff, 0xa71f, 0, {-2, 2, -2, 2, 2, 2, 3, 1, 132}},
    {M68020_BIT_68010, 0x00ffffff, 0xa71f, 1, {-4, 0, 0, 6, 0, 2, 3, 1, 130}},
    {M68020_BIT_68EC020, 0x00ffffff, 0xf71f, 2, {-2, 0, 0, 4, 0, 2, 2, 0, 518}},
    {M68020_BIT_68020, 0xffffffff, 0xf71f, 2, {-2, 0, 0, 4, 0, 2, 2, 0, 518}},
};

// ---- exception cycles ------------------------------------------------------

struct VectorRange {
  int first, last;
  uint8_t cycles[3];
};
// Ranges are inclusive and together cover vectors 0 to 255 with no gap or overlap. A vector left
// out would cost zero cycles.
constexpr VectorRange kExceptionCycles[] = {
    {0, 1, {4, 4, 4}},       {2, 3, {50, 126, 50}},  {4, 4, {34, 38, 20}},   {5, 5, {38, 44, 38}},
    {6, 6, {40, 44, 40}},    {7, 7, {34, 34, 20}},   {8, 8, {34, 38, 34}},   {9, 9, {34, 38, 25}},
    {10, 11, {4, 4, 20}},    {12, 14, {4, 4, 4}},    {15, 15, {44, 44, 30}}, {16, 23, {4, 4, 4}},
    {24, 31, {44, 46, 30}},  {32, 47, {34, 38, 20}}, {48, 255, {4, 4, 4}},
};

struct ExceptionTables {
  uint8_t t[3][256];
};
// Expands the ranges at compile time, so the tables exist before run-time initialisation and can
// be pointed at from anywhere.
constexpr ExceptionTables make_exception_tables() {
  ExceptionTables e{};
  for (const VectorRange& r : kExceptionCycles)
    for (int v = r.first; v <= r.last; ++v)
      for (int k = 0; k < 3; ++k) e.t[k][v] = r.cycles[k];
  return e;
}
constexpr ExceptionTables kExceptionTables = make_exception_tables();

// ---- default hooks ---------------------------------------------------------

int default_irq_ack(int) {
  // Drops the request as it is acknowledged. Otherwise the same level would be taken again as soon
  // as the mask fell below it.
  m68020_context.irq_level = 0;
  return M68K_ACK_AUTOVECTOR;
}
uint32_t default_value_hook(uint32_t v) { return v; }
void default_plain_hook() {}

}  // namespace

const uint8_t (&m68020_exception_cycle_tables)[3][256] = kExceptionTables.t;
const uint8_t (&m68020_exception_cycles)[3][256] = kExceptionTables.t;

// ---- status register and registers ----------------------------------------

uint32_t m68020_sr_of(const M68020Context& c) {
  // The flags keep the bit positions that arithmetic leaves them in, so each is shifted into its
  // SR place. Supervisor 4 << 11 gives 0x2000 and master 2 << 11 gives 0x1000; in supervisor mode
  // with mask 0x700 and all flags clear the result is 0x2700.
  return c.trace1 | c.trace0 | (c.supervisor << 11) | (c.master << 11) | c.irq_mask | ((c.flag_x & 0x100) >> 4) |
         ((c.flag_n & 0x80) >> 4) | (c.flag_notz == 0 ? 4u : 0u) | ((c.flag_v & 0x80) >> 6) |
         ((c.flag_c & 0x100) >> 8);
}

namespace {
// T1, T0, the mask and the condition codes of an SR value already masked.
void load_sr_bits(uint32_t v) {
  // S and M are left to the caller, because changing them also concerns which stack pointer A7
  // holds.
  M68020Context& c = m68020_context;
  c.trace1 = v & 0x8000;
  c.trace0 = v & 0x4000;
  c.irq_mask = v & 0x700;
  m68020_set_ccr(v);
}
}  // namespace

void m68020_load_sr(uint32_t value) {
  M68020Context& c = m68020_context;
  const uint32_t v = value & c.sr_valid_mask;
  load_sr_bits(v);
  // A7 must go to its bank slot while supervisor and master still describe the old mode. Only then
  // may they change and the new mode's pointer be fetched. When the mode stays the same, the slot
  // written is the slot read back.
  c.stack_bank[m68020_bank_index(c.supervisor, c.master)] = c.regs[15];
  c.supervisor = (v >> 11) & 4;
  c.master = (v >> 11) & 2;
  c.regs[15] = c.stack_bank[m68020_bank_index(c.supervisor, c.master)];
}

void m68020_set_sr(uint32_t value) {
  m68020_load_sr(value);
  // Checked after the new mask is in place: lowering it from 0x700 to 0x300 lets a waiting level 4
  // in at once. The PC may therefore have moved to an interrupt routine when this returns.
  m68020_check_interrupts();
}

bool m68020_condition_true(int cc) {
  // Turns a run-time condition number into the compile-time one the template needs; bits above the
  // low four are ignored.
  switch (cc & 15) {
    case 0: return m68020_condition_is<0>();
    case 1: return m68020_condition_is<1>();
    case 2: return m68020_condition_is<2>();
    case 3: return m68020_condition_is<3>();
    case 4: return m68020_condition_is<4>();
    case 5: return m68020_condition_is<5>();
    case 6: return m68020_condition_is<6>();
    case 7: return m68020_condition_is<7>();
    case 8: return m68020_condition_is<8>();
    case 9: return m68020_condition_is<9>();
    case 10: return m68020_condition_is<10>();
    case 11: return m68020_condition_is<11>();
    case 12: return m68020_condition_is<12>();
    case 13: return m68020_condition_is<13>();
    case 14: return m68020_condition_is<14>();
    default: return m68020_condition_is<15>();
  }
}

uint32_t m68020_get_register(const M68020Context* context, int reg) {
  // A null context means the live record.
  const M68020Context& c = context != nullptr ? *context : m68020_context;
  if (reg >= M68020_R_D0 && reg <= M68020_R_A7) return c.regs[reg];
  switch (reg) {
    case M68020_R_PC: return c.pc;
    case M68020_R_SR: return m68020_sr_of(c);
    case M68020_R_SP: return c.regs[15];
    // The bank slot of the active stack is stale, so the stack pointer in use is read from A7 and
    // the other two from their slots. In supervisor mode with M clear, for instance, the ISP comes
    // from regs[15].
    case M68020_R_USP: return c.supervisor ? c.stack_bank[0] : c.regs[15];
    case M68020_R_ISP: return (!c.supervisor || c.master) ? c.stack_bank[4] : c.regs[15];
    case M68020_R_MSP: return (c.supervisor && c.master) ? c.regs[15] : c.stack_bank[6];
    case M68020_R_SFC: return c.sfc;
    case M68020_R_DFC: return c.dfc;
    case M68020_R_VBR: return c.vbr;
    case M68020_R_CACR: return c.cacr;
    case M68020_R_CAAR: return c.caar;
    case M68020_R_PREF_ADDR: return c.prefetch_addr;
    case M68020_R_PREF_DATA: return c.prefetch_data;
    case M68020_R_PPC: return c.prev_pc;
    case M68020_R_IR: return c.opcode;
    case M68020_R_KIND:
      switch (c.kind_bit) {
        case M68020_BIT_68000: return 1;
        case M68020_BIT_68010: return 2;
        case M68020_BIT_68EC020: return 3;
        case M68020_BIT_68020: return 4;
        default: return 0;
      }
    default: return 0;
  }
}

uint32_t m68020_set_register(int reg, uint32_t value) {
  // Writes go to the live record only. A PC write takes the jump path and an SR write may start an
  // interrupt. The prefetch registers are not writable and fall through to the default. The return
  // is the value as passed in, even where fewer bits are stored.
  M68020Context& c = m68020_context;
  if (reg >= M68020_R_D0 && reg <= M68020_R_A7) {
    c.regs[reg] = value;
    return value;
  }
  switch (reg) {
    case M68020_R_PC: m68020_jump(value); break;
    case M68020_R_SR: m68020_set_sr(value); break;
    case M68020_R_SP: c.regs[15] = value; break;
    // The same choice as in m68020_get_register, used as an assignment target, so a write reaches
    // the copy that a read would return.
    case M68020_R_USP: (c.supervisor ? c.stack_bank[0] : c.regs[15]) = value; break;
    case M68020_R_ISP: ((!c.supervisor || c.master) ? c.stack_bank[4] : c.regs[15]) = value; break;
    case M68020_R_MSP: ((!c.supervisor || !c.master) ? c.stack_bank[6] : c.regs[15]) = value; break;
    case M68020_R_SFC: c.sfc = value & 7; break;
    case M68020_R_DFC: c.dfc = value & 7; break;
    case M68020_R_VBR: c.vbr = value; break;
    case M68020_R_CACR: c.cacr = value; break;
    case M68020_R_CAAR: c.caar = value; break;
    case M68020_R_PPC: c.prev_pc = value; break;
    case M68020_R_IR: c.opcode = value & 0xffff; break;
    case M68020_R_KIND: m68020_set_kind(int(value)); break;
    default: break;
  }
  return value;
}

int m68020_set_kind(int kind) {
  // An unknown kind leaves the record untouched.
  if (kind < 1 || kind > 4) return kind;
  const KindSetup& k = kKinds[kind - 1];
  M68020Context& c = m68020_context;
  c.kind_bit = k.kind_bit;
  c.addr_mask = k.addr_mask;
  c.sr_valid_mask = k.sr_valid_mask;
  // These point into static arrays, so the kind may be set before the opcode tables are filled.
  c.kind_cycles = m68020_cycle_tables[k.cycle_class];
  c.kind_exception_cycles = kExceptionTables.t[k.cycle_class];
  std::memcpy(c.tuning, k.tuning, sizeof c.tuning);
  return kind;
}

unsigned m68020_context_size() { return sizeof(M68020Context); }

unsigned m68020_copy_context_out(void* dst) {
  // A null destination only asks for the size. The record holds hook and table pointers, so the
  // bytes are meaningful only within the running process.
  if (dst != nullptr) std::memcpy(dst, &m68020_context, sizeof m68020_context);
  return sizeof m68020_context;
}

void m68020_copy_context_in(const void* src) {
  // Replaces the hooks and cycle-table pointers along with the registers.
  if (src != nullptr) std::memcpy(&m68020_context, src, sizeof m68020_context);
}

void m68020_pre_save() {
  const M68020Context& c = m68020_context;
  // The SR is spread over several fields, and the two halt bits share one word; the save words
  // hold them in packed, separate form.
  m68020_save_sr = uint16_t(m68020_get_sr());
  m68020_save_stopped = int(c.halt_bits & 1);
  m68020_save_halted = int((c.halt_bits >> 1) & 1);
}

void m68020_post_load() {
  M68020Context& c = m68020_context;
  const uint32_t v = m68020_save_sr & c.sr_valid_mask;
  // Unlike m68020_load_sr, this does not exchange A7 with the bank: the loaded A7 is taken as
  // already belonging to the mode in the saved SR.
  load_sr_bits(v);
  c.supervisor = (v >> 11) & 4;
  c.master = (v >> 11) & 2;
  c.halt_bits = m68020_save_stopped ? 1 : m68020_save_halted ? 2 : 0;
  // The PC may now lie in another memory region than before the load, so the fetch base is set
  // again.
  m68020_memory.rebase_pc(c.pc & c.addr_mask);
}

// ---- opcode tables ----------------------------------------------------------

namespace {

// Rows of the framework itself.
constexpr M68020RowDef kFrameworkRows[] = {
    m68020_row("linea", "1010 xxxx xxxx xxxx", m68020_line_a_handler, {4, 4, 4}),
    m68020_row("linef", "1111 xxxx xxxx xxxx", m68020_line_f_handler, {4, 4, 4}),
};

// Group order of the build: rows of other masks first, the more general
// before the more particular, then the fixed groups.
int group_of(uint32_t mask) {
  // A higher group is entered later and overwrites earlier rows. An exact opcode, mask 0xffff,
  // therefore wins over each wider pattern that covers it.
  switch (mask) {
    case 0xff00: return 1;
    case 0xf1f8: return 2;
    case 0xfff0: return 3;
    case 0xf1ff: return 4;
    case 0xfff8: return 5;
    case 0xffff: return 6;
    default: return 0;
  }
}

[[noreturn]] void table_fault(const char* what, uint32_t mask, uint32_t match) {
  std::printf("68020 opcode table: %s (mask %04X, match %04X)\n", what, mask, match);
  std::fflush(stdout);
  std::exit(1);
}

// These own the storage behind the exported row pointers, so a rebuild makes pointers kept from an
// earlier build invalid.
std::vector<M68020OpcodeRow> built_rows;
std::vector<const char*> built_mnemonics;
uint16_t row_of_opcode[65536];  // row index + 1, 0 for none

}  // namespace

void m68020_build_opcode_tables_from(const M68020RowSpan* spans, size_t span_count) {
  std::vector<M68020RowDef> defs;
  for (size_t s = 0; s < span_count; ++s) defs.insert(defs.end(), spans[s].rows, spans[s].rows + spans[s].count);
  // Among the other masks, fewer fixed bits go first: 0xf000 with four is entered before 0xffc0
  // with ten, so the narrower row keeps its opcodes. The sort is stable, so ties keep the order in
  // which the spans were given.
  std::stable_sort(defs.begin(), defs.end(), [](const M68020RowDef& a, const M68020RowDef& b) {
    const int ga = group_of(a.row.mask), gb = group_of(b.row.mask);
    if (ga != gb) return ga < gb;
    if (ga == 0) return std::popcount(a.row.mask) < std::popcount(b.row.mask);
    return false;
  });
  for (const M68020RowDef& d : defs) {
    if (d.row.handler == nullptr) table_fault("row without a handler", d.row.mask, d.row.match);
    // The fill loop ORs the free bits onto match, so match may not use them, and a wider mask
    // could lead past the 65536 entries.
    if ((d.row.match & ~d.row.mask) != 0 || d.row.mask > 0xffff) table_fault("match outside its mask", d.row.mask, d.row.match);
  }
  {
    // Mask and match packed into one key, so sorting puts equal rows side by side. Rows that
    // overlap with different masks are allowed; the order of entry settles those.
    std::vector<uint64_t> keys;
    keys.reserve(defs.size());
    for (const M68020RowDef& d : defs) keys.push_back(uint64_t(d.row.mask) << 32 | d.row.match);
    std::sort(keys.begin(), keys.end());
    const auto dup = std::adjacent_find(keys.begin(), keys.end());
    if (dup != keys.end()) table_fault("row given twice", uint32_t(*dup >> 32), uint32_t(*dup));
  }
  // Keeps row index + 1 within the 16 bits of row_of_opcode.
  if (defs.size() >= 0xffff) table_fault("too many rows", 0, 0);

  // Opcodes that no row claims raise an illegal instruction with a base of zero cycles, so only
  // the exception's own cycles are charged.
  for (M68020Handler& h : m68020_handler_table) h = m68020_illegal_handler;
  std::memset(m68020_cycle_tables, 0, sizeof m68020_cycle_tables);
  std::memset(row_of_opcode, 0, sizeof row_of_opcode);
  built_rows.clear();
  built_mnemonics.clear();
  for (size_t i = 0; i < defs.size(); ++i) {
    const M68020OpcodeRow& r = defs[i].row;
    built_rows.push_back(r);
    built_mnemonics.push_back(defs[i].mnemonic);
    const uint32_t free_bits = ~r.mask & 0xffff;
    const bool shift_by_immediate = r.mask == 0xf1f8;
    uint32_t s = 0;
    do {
      const uint32_t op = r.match | s;
      m68020_handler_table[op] = r.handler;
      for (int k = 0; k < 3; ++k) m68020_cycle_tables[k][op] = r.cycles[k];
      // Shifts with the count in the opcode (bit 5 clear) have a cost known now: two cycles per
      // step in the first two classes, with a count field of 0 meaning 8. Opcode 0xe248 adds 2 and
      // 0xe048 adds 16. The third class keeps its flat figure.
      if (shift_by_immediate && (op & 0xf020) == 0xe000) {
        const uint32_t count = ((op >> 9) & 7) == 0 ? 8 : (op >> 9) & 7;
        m68020_cycle_tables[0][op] = uint8_t(r.cycles[0] + 2 * count);
        m68020_cycle_tables[1][op] = uint8_t(r.cycles[1] + 2 * count);
      }
      row_of_opcode[op] = uint16_t(i + 1);
      // Steps to the next combination of the free bits. With free bits 0x5, s runs 0, 1, 4, 5 and
      // returns to 0, which ends the loop. A mask of 0xffff has no free bits and is entered once.
      s = (s - free_bits) & free_bits;
    } while (s != 0);
  }
  built_rows.push_back(M68020OpcodeRow{});
  built_mnemonics.push_back(nullptr);
  // Taken after the last push_back, since growth can move the storage. The count leaves out the
  // closing row.
  m68020_opcode_rows = built_rows.data();
  m68020_row_mnemonics = built_mnemonics.data();
  m68020_opcode_row_count = defs.size();
}

void m68020_build_opcode_tables() {
  const M68020RowSpan spans[] = {
      {kFrameworkRows, std::size(kFrameworkRows)}, m68020_rows_ac, m68020_rows_dm, m68020_rows_nz,
      m68020_rows_move, m68020_rows_arith, m68020_rows_logic, m68020_rows_muldiv, m68020_rows_checks};
  m68020_build_opcode_tables_from(spans, std::size(spans));
}

const char* m68020_opcode_mnemonic(uint32_t opcode) {
  const uint16_t i = row_of_opcode[opcode & 0xffff];
  return i == 0 ? "" : built_mnemonics[i - 1];
}

void m68020_core_init() {
  // The tables are built once per run, but each call puts the hooks back to their defaults.
  if (m68020_tables_built == 0) {
    m68020_build_opcode_tables();
    m68020_tables_built = 1;
  }
  m68020_set_int_ack_hook(nullptr);
  m68020_set_bkpt_ack_hook(nullptr);
  m68020_set_reset_hook(nullptr);
  m68020_set_pc_change_hook(nullptr);
  m68020_set_fc_hook(nullptr);
  m68020_set_insn_hook(nullptr);
}

// ---- execution loop ---------------------------------------------------------

int m68020_core_execute(int cycles) {
  M68020Context& c = m68020_context;
  // A stopped or halted CPU uses up the whole slice, and pending interrupt cycles are dropped with
  // it.
  if (c.halt_bits != 0) {
    m68000_cycles_left = 0;
    c.irq_cycles = 0;
    return cycles;
  }
  m68020_slice_cycles = cycles;
  // Interrupts taken between slices are paid for first. If they exceed the slice, one instruction
  // still runs, because the loop tests at its end.
  m68000_cycles_left = cycles - c.irq_cycles;
  c.irq_cycles = 0;
  do {
    // Recorded before the fetch moves pc on; exceptions stack this address as that of the faulting
    // instruction.
    c.prev_pc = c.pc;
    c.opcode = m68020_fetch_16();
    m68020_handler_table[c.opcode]();
    // The base is charged after the handler, so a handler that raises an exception in place of it
    // has to add it back beforehand.
    m68000_cycles_left -= c.kind_cycles[c.opcode];
  } while (m68000_cycles_left > 0);
  c.prev_pc = c.pc;
  // Covers interrupts taken during the slice, for example after an SR write. The return can exceed
  // the request: 100 cycles ending at -6 left returns 106.
  m68000_cycles_left -= c.irq_cycles;
  c.irq_cycles = 0;
  return m68020_slice_cycles - m68000_cycles_left;
}

int m68020_slice_used() { return m68020_slice_cycles - m68000_cycles_left; }
int m68020_slice_left() { return m68000_cycles_left; }
void m68020_slice_adjust(int n) {
  // Both move together, so the cycles used so far stay the same.
  m68020_slice_cycles += n;
  m68000_cycles_left += n;
}
void m68020_slice_end() {
  // Shortens the slice to what has been used: with 30 of 100 left it becomes 70, and
  // m68020_slice_used still answers 70.
  m68020_slice_cycles -= m68000_cycles_left;
  m68000_cycles_left = 0;
}
// An interrupt does not clear this bit; m68020_pulse_reset does. The loop looks at halt_bits only
// on entry.
void m68020_halt() { m68020_context.halt_bits |= 2; }

// ---- exceptions ---------------------------------------------------------------

namespace {

// Supervisor mode on the ISP, or the MSP when M is set; returns the SR as it
// stood before.
uint32_t enter_supervisor() {
  M68020Context& c = m68020_context;
  // Read before the trace bits and S change, since this is the value the frame must hold.
  const uint32_t sr = m68020_get_sr();
  c.trace1 = c.trace0 = 0;
  c.stack_bank[m68020_bank_index(c.supervisor, c.master)] = c.regs[15];
  c.supervisor = 4;
  // Slot 4 or 6, chosen by M, which an exception leaves as it was.
  c.regs[15] = c.stack_bank[4 | (c.master & 2)];
  return sr;
}

void push_frame(uint32_t vector, uint32_t pc, uint32_t sr) {
  // The stack grows down, so the SR ends up lowest, then the PC. Kinds after the 68000 add a word
  // above them with format 0 and the vector offset, such as 0x0020 for vector 8.
  if (m68020_context.kind_bit != M68020_BIT_68000) m68020_push_16(vector * 4);
  m68020_push_32(pc);
  m68020_push_16(sr);
}

// Exceptions whose cycles replace the opcode's base.
void raise_in_place_of_base(uint32_t vector) {
  M68020Context& c = m68020_context;
  m68020_raise_exception(vector, c.prev_pc, M68020Frame::normal);
  // Cancels the base that the loop is about to subtract. A line A opcode on the 68000 has base 4
  // and exception cost 4: nothing changes here, and the loop then takes 4 in all.
  m68000_cycles_left += c.kind_cycles[c.opcode] - c.kind_exception_cycles[vector];
}

}  // namespace

void m68020_raise_exception(uint32_t vector, uint32_t stacked_pc, M68020Frame frame) {
  M68020Context& c = m68020_context;
  const uint32_t sr = enter_supervisor();
  if (frame == M68020Frame::trap && (c.kind_bit & (M68020_BIT_68EC020 | M68020_BIT_68020))) {
    // The longer frame also carries the address of the trapping instruction. Its format word for
    // vector 5 is 0x2014.
    m68020_push_32(c.prev_pc);
    m68020_push_16(0x2000 | vector * 4);
    m68020_push_32(stacked_pc);
    m68020_push_16(sr);
  } else {
    push_frame(vector, stacked_pc, sr);
  }
  // The vector table starts at VBR with four bytes per vector: vector 4 with VBR 0 is read from
  // 0x10.
  c.pc = c.vbr + vector * 4;
  m68020_jump(m68020_read_32(c.pc));
}

void m68020_raise_illegal() { raise_in_place_of_base(4); }
void m68020_raise_privilege_violation() { raise_in_place_of_base(8); }
void m68020_raise_line_a() { raise_in_place_of_base(10); }
void m68020_raise_line_f() { raise_in_place_of_base(11); }
void m68020_raise_format_error() { raise_in_place_of_base(14); }

void m68020_raise_trap(uint32_t vector) {
  M68020Context& c = m68020_context;
  // Stacks the following instruction's address, so a return resumes after the trap. The exception
  // cycles come on top of the opcode's base, unlike those raised in its place.
  m68020_raise_exception(vector, c.pc, M68020Frame::trap);
  m68000_cycles_left -= c.kind_exception_cycles[vector];
}

void m68020_illegal_handler() { m68020_raise_illegal(); }
void m68020_line_a_handler() { m68020_raise_line_a(); }
void m68020_line_f_handler() { m68020_raise_line_f(); }

// ---- interrupts ----------------------------------------------------------------

void m68020_take_interrupt(uint32_t level) {
  M68020Context& c = m68020_context;
  // An interrupt wakes a CPU waiting in STOP, but one that is halted ignores it.
  c.halt_bits &= ~1u;
  if (c.halt_bits != 0) return;
  const int ack = c.irq_ack_hook(int(level));
  uint32_t vector;
  // The special answers are tested before the range check. Autovectors start at 24, so level 4
  // uses vector 28. An answer that fits no case abandons the interrupt before the stack or mask is
  // touched.
  if (ack == M68K_ACK_AUTOVECTOR) vector = 24 + level;
  else if (ack == M68K_ACK_SPURIOUS) vector = 24;
  else if (uint32_t(ack) > 255) return;
  else vector = uint32_t(ack);
  const uint32_t sr = enter_supervisor();
  // Raised to the level being served, so the same level cannot interrupt its own routine.
  c.irq_mask = level << 8;
  uint32_t target = m68020_read_32(c.vbr + vector * 4);
  // An empty vector falls back to vector 15, at offset 60.
  if (target == 0) target = m68020_read_32(c.vbr + 60);
  push_frame(vector, c.pc, sr);
  // With M set, the first frame went to the master stack. That pointer is banked, M is cleared,
  // and a second frame of format 1 goes on the interrupt stack, where the routine runs. Its SR
  // copy has S forced on; for vector 28 the format word is 0x1070.
  if (c.kind_bit == M68020_BIT_68020 && c.master) {
    c.stack_bank[6] = c.regs[15];
    c.master = 0;
    c.regs[15] = c.stack_bank[4];
    m68020_push_16(0x1000 | vector * 4);
    m68020_push_32(c.pc);
    m68020_push_16(sr | 0x2000);
  }
  m68020_jump(target);
  // Collected rather than charged at once, because an interrupt can arrive between slices;
  // m68020_core_execute settles it.
  c.irq_cycles += c.kind_exception_cycles[vector];
}

void m68020_set_irq_level(int level) {
  M68020Context& c = m68020_context;
  const uint32_t old = c.irq_level;
  c.irq_level = uint32_t(level & 7) << 8;
  // Level 7 is taken on its rising edge whatever the mask. Held there with mask 0x700 it is not
  // taken again, since the comparison below needs a strictly higher level.
  if (old != 0x700 && c.irq_level == 0x700) m68020_take_interrupt(7);
  else if (c.irq_level > c.irq_mask) m68020_take_interrupt(c.irq_level >> 8);
}

void m68020_check_interrupts() {
  const M68020Context& c = m68020_context;
  if (c.irq_level > c.irq_mask) m68020_take_interrupt(c.irq_level >> 8);
}

void m68020_pulse_reset() {
  M68020Context& c = m68020_context;
  // Done before supervisor and master change, so the outgoing stack pointer lands in its own slot.
  c.stack_bank[m68020_bank_index(c.supervisor, c.master)] = c.regs[15];
  c.halt_bits = 0;
  c.trace0 = c.trace1 = 0;
  c.irq_mask = 0x700;
  c.vbr = 0;
  c.regs[15] = c.stack_bank[4];
  m68000_cycles_left = 0;
  c.supervisor = 4;
  c.master = 0;
  // An address that does not match the long at 0, so the first fetch reloads the prefetch instead
  // of using old data.
  c.prefetch_addr = 0x1000;
  c.pc = 0;
  m68020_memory.rebase_pc(0);
  // The first two longs of memory are the initial stack pointer and the start address; the fetch
  // advances pc from one to the other.
  c.regs[15] = m68020_fetch_32();
  m68020_jump(m68020_fetch_32());
}

// ---- hooks ------------------------------------------------------------------------

namespace {
// Stores a hook, or its default when none is given; returns what it stored.
template <class Hook> Hook install_hook(Hook M68020Context::*field, Hook hook, Hook fallback) {
  // A stored hook is never null, so it can be called without a test.
  return m68020_context.*field = hook != nullptr ? hook : fallback;
}
}  // namespace

M68020AckHook m68020_set_int_ack_hook(M68020AckHook hook) {
  return install_hook(&M68020Context::irq_ack_hook, hook, default_irq_ack);
}
M68020ValueHook m68020_set_bkpt_ack_hook(M68020ValueHook hook) {
  return install_hook(&M68020Context::bkpt_ack_hook, hook, default_value_hook);
}
M68020PlainHook m68020_set_reset_hook(M68020PlainHook hook) {
  return install_hook(&M68020Context::reset_hook, hook, default_plain_hook);
}
M68020ValueHook m68020_set_pc_change_hook(M68020ValueHook hook) {
  return install_hook(&M68020Context::pc_change_hook, hook, default_value_hook);
}
M68020ValueHook m68020_set_fc_hook(M68020ValueHook hook) {
  return install_hook(&M68020Context::fc_hook, hook, default_value_hook);
}
M68020PlainHook m68020_set_insn_hook(M68020PlainHook hook) {
  return install_hook(&M68020Context::insn_hook, hook, default_plain_hook);
}

// ---- indexed addresses ----------------------------------------------------------

uint32_t m68020_ea_full_format(uint32_t base, uint32_t ext, uint32_t index) {
  // The low six bits of the extension word select the extra cycles.
  m68000_cycles_left -= m68020_full_ea_cycles[ext & 0x3f];
  const uint32_t b = (ext & 0x80) ? 0 : base;
  // The scale field multiplies the index by 1, 2, 4 or 8. With base 0x1000, extension 0x0520,
  // index 3 and word displacement 0x10, the result is 0x1000 + 0x10 + 12 = 0x101c.
  const uint32_t x = (ext & 0x40) ? 0 : index << ((ext >> 9) & 3);
  uint32_t bd = 0;
  // Displacements are read from the instruction stream, so the base one must be fetched before the
  // outer one.
  if (ext & 0x20) bd = (ext & 0x10) ? m68020_fetch_32() : m68020_sext16(m68020_fetch_16());
  if ((ext & 7) == 0) return b + bd + x;
  uint32_t od = 0;
  if (ext & 2) od = (ext & 1) ? m68020_fetch_32() : m68020_sext16(m68020_fetch_16());
  // Here the index is added after the pointer is read from memory; in the last case it helps to
  // find the pointer.
  if (ext & 4) return m68020_read_32(b + bd) + x + od;
  return m68020_read_32(b + bd + x) + od;
}

uint32_t m68020_ea_indexed_full(uint32_t base) { return m68020_ea_indexed(base); }
