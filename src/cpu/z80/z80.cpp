// Z80 core: the live context, the execution loop and the CPU_Z80 row's
// operations.
#include "cpu/z80/z80.h"

#include <cstdio>
#include <cstring>

#include "cpu/z80/z80_core.h"
#include "state.h"

using namespace z80core;

// Runs Z80 programs on a single live context and supplies the operations through which the
// emulator resets, runs, inspects and saves that CPU. z80_reset builds the context and its daisy
// chain; z80_execute then loads it into a local Run, dispatches opcodes until the cycle budget is
// spent, and writes it back. Code outside the loop works on the live context, so a Run has to be
// synced out before such code can see its values. Opcode fetching depends on a base that must suit
// the PC, hence the rebase after a reset or a context switch. z80_cpu_interface binds all of this
// into one row.
Z80Context z80;
// Budget left in the current slice. It may go below zero, because an instruction that has started
// is finished.
int z80_cycles_left;
uint32_t z80_ea;
int32_t z80_after_ei;

// Indexed by the Z80_CYCLES_ constants; z80_set_cycle_tbl can swap single entries.
const uint8_t* z80_cycle_tables[6] = {
    z80_default_cycles[0].data(), z80_default_cycles[1].data(), z80_default_cycles[2].data(),
    z80_default_cycles[3].data(), z80_default_cycles[4].data(), z80_default_cycles[5].data(),
};

namespace {

// Used in rotation, so a string returned by z80_get_info stays intact until 32 further calls have
// been made.
char info_buffers[32][48];
int info_index;

// The op-base rule on the live context, outside the loop.
void rebase_live() {
  // The table is looked up once per 16 bytes: PC 0x1234 uses entry 0x123. A missing table, or an
  // entry equal to fetch_region_handler, leaves the base as it is.
  if (mem_read_table &&
      mem_read_table[(z80.PC.d & mem_address_mask) >> 4] != fetch_region_handler)
    mem8_a16_set_op_base(z80.PC.d);
}

// A state file may hold chain values that this machine's chain does not
// have: keep them inside the installed devices.
void clamp_chain() {
  // irq_max has to be cut first, as the next two tests rely on it. With 2 devices installed, a
  // loaded irq_max of 4 and request_irq of 3 become 2 and -1, where -1 means none.
  if (z80.irq_max > z80.daisy_installed) z80.irq_max = z80.daisy_installed;
  if (z80.request_irq < -1 || z80.request_irq >= z80.irq_max) z80.request_irq = -1;
  if (z80.service_irq < -1 || z80.service_irq >= z80.irq_max) z80.service_irq = -1;
}

}  // namespace

namespace z80core {

// Runs the instruction after EI within the same call, so that no interrupt is accepted between the
// two. It loads its own Run from the live context, so a caller holding a Run must sync it out
// first and reload it afterwards.
void op_ei() {
  // Interrupts were enabled already, so there is nothing to delay.
  if (z80.IFF1) {
    z80.IFF2 = 1;
    return;
  }
  z80.IFF1 = z80.IFF2 = 1;
  Run s;
  sync_in(s);
  z80.prev_pc = static_cast<int32_t>(s.pc);
  // Counts the fetch of the next opcode; the loop adds one for each further EI it passes.
  s.r++;
  // A run of EIs is swallowed here, and the delay applies to the first other opcode after it.
  while (fetch_op(s, s.pc) == 0xfb) {
    s.icount -= cyc(Z80_CYCLES_MAIN, 0xfb);
    z80.prev_pc = static_cast<int32_t>(s.pc);
    s.pc = (s.pc + 1) & 0xffff;
    s.r++;
  }
  unsigned op = fetch_op(s, s.pc);
  s.pc = (s.pc + 1) & 0xffff;
  s.icount -= cyc(Z80_CYCLES_MAIN, op);
  // An interrupt is waiting on the line or from the daisy chain. z80_after_ei is 1 just while the
  // one delayed instruction runs.
  if (z80.irq_state || z80.request_irq >= 0) {
    z80_after_ei = 1;
    main_ops[op](s);
    z80_after_ei = 0;
    // z80_accept_interrupt takes no Run, so the registers must be back in the live context before
    // it is called.
    sync_out(s);
    z80_accept_interrupt();
  } else {
    main_ops[op](s);
    sync_out(s);
  }
}

}  // namespace z80core

// ---- execution loop ---------------------------------------------------------

// The 256 unprefixed opcodes as literal tokens, for labels and tables.
#define Z80_HEX16(X, h)                                                                    \
  X(0x##h##0) X(0x##h##1) X(0x##h##2) X(0x##h##3) X(0x##h##4) X(0x##h##5) X(0x##h##6)      \
  X(0x##h##7) X(0x##h##8) X(0x##h##9) X(0x##h##a) X(0x##h##b) X(0x##h##c) X(0x##h##d)      \
  X(0x##h##e) X(0x##h##f)
// The values are spelled out as tokens because they are pasted into label names such as op_0x3e,
// which a computed number could not form.
#define Z80_HEX256(X)                                                                       \
  Z80_HEX16(X, 0) Z80_HEX16(X, 1) Z80_HEX16(X, 2) Z80_HEX16(X, 3) Z80_HEX16(X, 4)          \
  Z80_HEX16(X, 5) Z80_HEX16(X, 6) Z80_HEX16(X, 7) Z80_HEX16(X, 8) Z80_HEX16(X, 9)          \
  Z80_HEX16(X, a) Z80_HEX16(X, b) Z80_HEX16(X, c) Z80_HEX16(X, d) Z80_HEX16(X, e)          \
  Z80_HEX16(X, f)

namespace {

// What the loop does after an unprefixed opcode: 0 go on, else a prefix
// (0x100 | CB opcode, 0x200 | ED opcode, 0x300 DD, 0x400 FD).
template <int OP>
Z80_INLINE int main_step(Run& s) {
  if constexpr (OP == 0xcb) {
    // The second opcode travels in the low byte: CB 47 returns 0x147.
    return 0x100 | prefix_fetch(s, Z80_CYCLES_CB);
  } else if constexpr (OP == 0xed) {
    return 0x200 | prefix_fetch(s, Z80_CYCLES_ED);
  } else if constexpr (OP == 0xdd) {
    // Nothing is fetched here; index_walk reads the byte after the prefix, which may be another
    // prefix.
    return 0x300;
  } else if constexpr (OP == 0xfd) {
    return 0x400;
  } else {
    main_op<OP, 0>(s);
    return 0;
  }
}

// After a DD/FD prefix: 0 go on, 1 fall through to the unprefixed opcode,
// 0x100 | op for DD CB d op.
template <int OP, int X>
Z80_INLINE int index_step(Run& s) {
  if constexpr (OP == 0xcb) {
    return 0x100 | xycb_fetch<X>(s);
  } else if constexpr (has_index_form(OP)) {
    s.r++;
    main_op<OP, X>(s);
    return 0;
  } else {
    log_ill_index(fetch_op(s, (s.pc - 1) & 0xffff), fetch_op(s, s.pc));
    // The opcode has already been fetched, so the caller only has to jump to its plain handler.
    return 1;
  }
}

}  // namespace

// The dispatch is threaded: every unprefixed opcode ends with its own test
// of the budget and fetch of the next one, so the host predicts each
// indirect jump from its own site.  The prefixed tables are switches inside
// the same function, so the run's state stays in host registers.
__attribute__((optimize("no-gcse", "no-tree-slp-vectorize"))) int z80_execute(int cycles) {
#define Z80_L_OP(n) &&op_##n,
  // Label addresses, a GNU extension; the order of Z80_HEX256 makes each index equal its opcode.
  static const void* const dispatch[256] = {Z80_HEX256(Z80_L_OP)};
#undef Z80_L_OP

  // Interrupt cycles still owed from before this call come out of the new slice.
  z80_cycles_left = cycles - z80.interrupt_cycles;
  z80.interrupt_cycles = 0;
  Run s;
  sync_in(s);
  unsigned op;
  int x;

// prev_pc is taken before the PC moves on, so it names the instruction's first byte. The cost is
// charged before the opcode runs.
#define Z80_NEXT                              \
  z80.prev_pc = static_cast<int32_t>(s.pc);   \
  s.r++;                                      \
  op = fetch_op(s, s.pc);                     \
  s.pc = (s.pc + 1) & 0xffff;                 \
  s.icount -= s.cmain[op];                    \
  goto* dispatch[op];
// The budget is tested between instructions only, so the last one may overrun it.
#define Z80_CONTINUE              \
  if (s.icount <= 0) goto done;   \
  Z80_NEXT
// The range of k picks the table: 0x247 gives op 0x47 in ed_table. For 0x300 and 0x400, x becomes
// 1 for IX or 2 for IY, and index_walk fetches op anew.
#define Z80_OP(n)                      \
  op_##n : {                           \
    int k = main_step<(n)>(s);         \
    if (k == 0) {                      \
      Z80_CONTINUE                     \
    }                                  \
    op = k & 0xff;                     \
    if (k < 0x200) goto cb_table;      \
    if (k < 0x300) goto ed_table;      \
    x = k == 0x300 ? 1 : 2;            \
    goto index_walk;                   \
  }
#define Z80_CASE_CB(n) \
  case (n):            \
    cb_op<(n)>(s);     \
    break;
#define Z80_CASE_ED(n) \
  case (n):            \
    ed_op<(n)>(s);     \
    break;
#define Z80_CASE_XY(n) \
  case (n):            \
    xycb_op<(n)>(s);   \
    break;
// Result 0 leaves the switch for the budget test below it; any result other than 0 or 1 carries
// the last opcode byte of a DD CB or FD CB sequence.
#define Z80_CASE_INDEXED(n, X)            \
  case (n): {                             \
    int k = index_step<(n), X>(s);        \
    if (k == 0) break;                    \
    if (k == 1) goto fall_through;        \
    op = k & 0xff;                        \
    goto xy_table;                        \
  }
#define Z80_CASE_DD(n) Z80_CASE_INDEXED(n, 1)
#define Z80_CASE_FD(n) Z80_CASE_INDEXED(n, 2)

  // Entered without a budget test, so each call runs at least one instruction even if the budget
  // is already used up.
  Z80_NEXT
  Z80_HEX256(Z80_OP)

cb_table:
  switch (op) { Z80_HEX256(Z80_CASE_CB) }
  Z80_CONTINUE

ed_table:
  switch (op) { Z80_HEX256(Z80_CASE_ED) }
  Z80_CONTINUE

// A run of DD/FD prefixes: the last one decides.  When the budget is spent
// inside the run, the step ends on the next prefix byte, which the loop
// fetches again as an opcode (its R step is counted there).
index_walk:
  s.r++;
  op = fetch_op(s, s.pc);
  s.pc = (s.pc + 1) & 0xffff;
  s.icount -= cyc(Z80_CYCLES_INDEXED, op);
  if (op == 0xdd || op == 0xfd) {
    log_ill_index(op, fetch_op(s, s.pc));
    // Without this test, memory filled with prefix bytes would hold the loop forever, since the PC
    // wraps at 16 bits.
    if (s.icount <= 0) {
      s.pc = (s.pc - 1) & 0xffff;
      s.r--;
      goto done;
    }
    x = op == 0xdd ? 1 : 2;
    goto index_walk;
  }
  if (x == 2) goto fd_table;
  switch (op) { Z80_HEX256(Z80_CASE_DD) }
  Z80_CONTINUE

fd_table:
  switch (op) { Z80_HEX256(Z80_CASE_FD) }
  Z80_CONTINUE

xy_table:
  switch (op) { Z80_HEX256(Z80_CASE_XY) }
  Z80_CONTINUE

// An opcode without index form runs as if the prefix were not there.
fall_through:
  // index_walk has fetched and charged this opcode, so the jump goes straight to its label and
  // bypasses Z80_NEXT, which would take another byte.
  goto* dispatch[op];

done:
  sync_out(s);
  // Adds the cost of interrupts accepted during the run. With 100 cycles asked for, 3 overrun and
  // 11 for an interrupt, the budget ends at -14 and 114 is returned.
  z80_cycles_left -= z80.interrupt_cycles;
  z80.interrupt_cycles = 0;
  return cycles - z80_cycles_left;
#undef Z80_CASE_FD
#undef Z80_CASE_DD
#undef Z80_CASE_INDEXED
#undef Z80_CASE_XY
#undef Z80_CASE_ED
#undef Z80_CASE_CB
#undef Z80_OP
#undef Z80_CONTINUE
#undef Z80_NEXT
}

#undef Z80_HEX256
#undef Z80_HEX16

// ---- the CPU_Z80 row ----------------------------------------------------------

namespace {

// Runs after a state load, when irq_max and the chain indices may have come from a different
// setup.
void postload() { clamp_chain(); }

}  // namespace

void z80_init() {
  const char* m = "z80";
  // Entries are filed under the CPU that is active now, so the right one must be selected before
  // this call.
  const int cpu = active_cpu;
  Z80Pair* pairs[] = {&z80.AF, &z80.BC, &z80.DE, &z80.HL, &z80.IX, &z80.IY,
                      &z80.PC, &z80.SP, &z80.AF2, &z80.BC2, &z80.DE2, &z80.HL2};
  const char* pair_names[] = {"AF", "BC", "DE", "HL", "IX", "IY", "PC", "SP", "AF2", "BC2", "DE2", "HL2"};
  // Both arrays must keep the same order, as the name and the pair are matched by position. The
  // registered addresses lie in the live context, so saving and loading act on whatever context is
  // in place.
  for (int i = 0; i < 12; i++) state_save_add_u16(m, cpu, pair_names[i], &pairs[i]->w[0], 1);
  state_save_add_u8(m, cpu, "R", &z80.R, 1);
  state_save_add_u8(m, cpu, "R2", &z80.R2, 1);
  state_save_add_u8(m, cpu, "IFF1", &z80.IFF1, 1);
  state_save_add_u8(m, cpu, "IFF2", &z80.IFF2, 1);
  state_save_add_u8(m, cpu, "HALT", &z80.HALT, 1);
  state_save_add_u8(m, cpu, "IM", &z80.IM, 1);
  state_save_add_u8(m, cpu, "I", &z80.I, 1);
  state_save_add_u8(m, cpu, "irq_max", &z80.irq_max, 1);
  state_save_add_s8(m, cpu, "request_irq", &z80.request_irq, 1);
  state_save_add_s8(m, cpu, "service_irq", &z80.service_irq, 1);
  state_save_add_u8(m, cpu, "int_state", z80.int_state, 4);
  state_save_add_u8(m, cpu, "nmi_state", &z80.nmi_state, 1);
  state_save_add_u8(m, cpu, "irq_state", &z80.irq_state, 1);
  // Keeps a loaded chain state inside the devices this machine installed.
  state_save_postload_add(postload);
}

void z80_reset(void* param) {
  z80 = Z80Context{};
  z80.IX.d = z80.IY.d = 0xffff;
  // Bit 6 of F is the zero flag, so the CPU starts with Z set.
  z80.AF.d = 0x40;
  z80.request_irq = z80.service_irq = -1;
  if (param) {
    // The list ends at an entry whose param is -1, and no more than four devices are taken. A null
    // param leaves the chain empty.
    for (auto* e = static_cast<const Z80DaisyEntry*>(param); z80.irq_max < 4 && e->param != -1;
         e++) {
      z80.daisy[z80.irq_max] = *e;
      if (e->reset) e->reset(e->param);
      z80.irq_max++;
    }
  }
  // Remembered apart from irq_max, which a state load can overwrite.
  z80.daisy_installed = z80.irq_max;
  rebase_live();
}

void z80_shutdown() {}

void z80_consume_cycles(int cycles) {
  if (cycles > 0) {
    // Rounds up to whole steps of 4 cycles, each counting one refresh: 10 cycles become 3 steps,
    // so R rises by 3 and the budget falls by 12.
    int n = (cycles + 3) / 4;
    z80.R = static_cast<uint8_t>(z80.R + n);
    z80_cycles_left -= 4 * n;
  }
}

unsigned z80_get_context(void* dst) {
  // A null dst only asks for the size.
  if (dst) std::memcpy(dst, &z80, sizeof z80);
  return sizeof z80;
}

void z80_set_context(void* src) {
  if (src) std::memcpy(&z80, src, sizeof z80);
  // The new context brings its own PC, so the fetch base is checked again.
  rebase_live();
}

const void* z80_get_cycle_table(int which) {
  // The cast turns a negative index into a huge number, so one comparison rejects both ends.
  if (static_cast<unsigned>(which) <= Z80_CYCLES_INDEXED_CB) return z80_cycle_tables[which];
  return nullptr;
}

void z80_set_cycle_tbl(int which, void* table) {
  // The pointer is kept and the table is not copied, so it has to outlive its use here.
  if (static_cast<unsigned>(which) <= Z80_CYCLES_EXTRA)
    z80_cycle_tables[which] = static_cast<const uint8_t*>(table);
}

namespace {

// PC and SP are left out and handled by the callers; a null result sends them on to their own
// switch.
Z80Pair* pair_by_number(int n) {
  switch (n) {
    case 3: return &z80.AF;
    case 4: return &z80.BC;
    case 5: return &z80.DE;
    case 6: return &z80.HL;
    case 7: return &z80.IX;
    case 8: return &z80.IY;
    case 9: return &z80.AF2;
    case 10: return &z80.BC2;
    case 11: return &z80.DE2;
    case 12: return &z80.HL2;
    default: return nullptr;
  }
}

// R counts in all 8 bits, but bit 7 shows what was last loaded, kept in R2: R 0x85 with R2 0 reads
// as 0x05.
unsigned visible_r(const Z80Context& c) { return (c.R & 0x7fu) | (c.R2 & 0x80u); }

// Address of stack word k, or -1 past the top of memory.
int64_t stack_word_address(int regnum) {
  // Register -4 is the word at SP, -5 the one above it. With SP at 0xfff0, -11 gives 0xfffe, the
  // last address with room for both bytes, and -12 gives -1. The 64-bit sums keep extreme register
  // numbers from overflowing.
  int64_t k = -4 - static_cast<int64_t>(regnum);
  int64_t a = static_cast<int64_t>(z80.SP.d) + 2 * k;
  return a <= 0xfffe ? a : -1;
}

}  // namespace

unsigned z80_get_reg(int regnum) {
  if (Z80Pair* p = pair_by_number(regnum)) return p->d;
  switch (regnum) {
    case -3: return z80.SP.d;
    case -2: return z80.PC.d;
    case -1: return static_cast<uint32_t>(z80.prev_pc) & 0xffff;
    case 1: return z80.PC.d;
    case 2: return z80.SP.d;
    case 13: return visible_r(z80);
    case 14: return z80.I;
    case 15: return z80.IM;
    case 16: return z80.IFF1;
    case 17: return z80.IFF2;
    case 18: return z80.HALT;
    case 19: return z80.nmi_state;
    case 20: return z80.irq_state;
    case 21:
    case 22:
    case 23:
    case 24: return z80.int_state[regnum - 21];
    default: break;
  }
  if (regnum <= -4) {
    int64_t a = stack_word_address(regnum);
    if (a < 0) return 0;
    // Stack words are little-endian, low byte first.
    unsigned lo = static_cast<unsigned>(mem8_a16_read_byte(static_cast<uint32_t>(a))) & 0xff;
    unsigned hi = static_cast<unsigned>(mem8_a16_read_byte(static_cast<uint32_t>(a + 1))) & 0xff;
    return lo | hi << 8;
  }
  return 0;
}

void z80_set_reg(int regnum, unsigned value) {
  if (Z80Pair* p = pair_by_number(regnum)) {
    p->d = value & 0xffff;
    return;
  }
  switch (regnum) {
    case -3:
    case 2: z80.SP.d = value & 0xffff; return;
    case -2:
      // Number -2 also rebases opcode fetching, while number 1 merely stores the PC.
      z80.PC.d = value & 0xffff;
      rebase_live();
      return;
    case 1: z80.PC.d = value & 0xffff; return;
    case 13:
      z80.R = static_cast<uint8_t>(value);
      // Bit 7 is kept apart so that later refresh counts cannot change it; writing 0xc3 reads back
      // as 0xc3.
      z80.R2 = static_cast<uint8_t>(value & 0x80);
      return;
    case 14: z80.I = static_cast<uint8_t>(value); return;
    case 15: z80.IM = static_cast<uint8_t>(value); return;
    case 16: z80.IFF1 = static_cast<uint8_t>(value); return;
    case 17: z80.IFF2 = static_cast<uint8_t>(value); return;
    case 18: z80.HALT = static_cast<uint8_t>(value); return;
    // Goes through z80_set_irq_line rather than storing the state, so the change is handled like
    // one from a device.
    case 19: z80_set_irq_line(CPU_NMI_LINE, static_cast<int>(value)); return;
    case 20: z80_set_irq_line(0, static_cast<int>(value)); return;
    case 21:
    case 22:
    case 23:
    case 24: z80.int_state[regnum - 21] = static_cast<uint8_t>(value); return;
    default: break;
  }
  if (regnum <= -4) {
    int64_t a = stack_word_address(regnum);
    if (a < 0) return;
    mem8_a16_write_byte(static_cast<uint32_t>(a), static_cast<int>(value & 0xff));
    mem8_a16_write_byte(static_cast<uint32_t>(a + 1), static_cast<int>((value >> 8) & 0xff));
  }
}

// Held in the context, so z80_reset clears it and z80_set_context replaces it; set it again after
// a reset.
void z80_set_irq_ack_callback(IrqAckCallback callback) { z80.irq_ack = callback; }

const char* z80_get_info(void* context, int code) {
  // The numbers are codes of the switch below. The 0xff marks are written as characters because
  // the plain number would not fit a signed char in a braced list.
  static const char reg_layout[] = {1,  2,  3,  4,  5,  6,  '\xff', 7,  8,  9,  10, 11, 12, '\xff',
                                    13, 14, 15, 16, 17, '\xff', 19, 20, 21, 22, 23, 24, 0};
  static const char win_layout[20] = {27, 0, 53, 4, 0, 0, 26, 22, 27, 5,
                                      53, 8, 27, 14, 53, 8, 0, 23, 80, 1};
  // A null context means the live one.
  const Z80Context& c = context ? *static_cast<const Z80Context*>(context) : z80;
  info_index = (info_index + 1) % 32;
  char* buf = info_buffers[info_index];
  buf[0] = 0;
  constexpr size_t n = sizeof info_buffers[0];
  switch (code) {
    case 1: std::snprintf(buf, n, "PC:%04X", c.PC.d); break;
    case 2: std::snprintf(buf, n, "SP:%04X", c.SP.d); break;
    case 3: std::snprintf(buf, n, "AF:%04X", c.AF.d); break;
    case 4: std::snprintf(buf, n, "BC:%04X", c.BC.d); break;
    case 5: std::snprintf(buf, n, "DE:%04X", c.DE.d); break;
    case 6: std::snprintf(buf, n, "HL:%04X", c.HL.d); break;
    case 7: std::snprintf(buf, n, "IX:%04X", c.IX.d); break;
    case 8: std::snprintf(buf, n, "IY:%04X", c.IY.d); break;
    case 9: std::snprintf(buf, n, "AF'%04X", c.AF2.d); break;
    case 10: std::snprintf(buf, n, "BC'%04X", c.BC2.d); break;
    case 11: std::snprintf(buf, n, "DE'%04X", c.DE2.d); break;
    case 12: std::snprintf(buf, n, "HL'%04X", c.HL2.d); break;
    case 13: std::snprintf(buf, n, "R:%02X", visible_r(c)); break;
    case 14: std::snprintf(buf, n, "I:%02X", c.I); break;
    case 15: std::snprintf(buf, n, "IM:%X", c.IM); break;
    case 16: std::snprintf(buf, n, "IFF1:%X", c.IFF1); break;
    case 17: std::snprintf(buf, n, "IFF2:%X", c.IFF2); break;
    case 18: std::snprintf(buf, n, "HALT:%X", c.HALT); break;
    case 19: std::snprintf(buf, n, "NMI:%X", c.nmi_state); break;
    case 20: std::snprintf(buf, n, "IRQ:%X", c.irq_state); break;
    case 21:
    case 22:
    case 23:
    case 24:
      // Code 21 is device 0. With two devices in the chain, codes 23 and 24 return an empty
      // string.
      if (z80.irq_max > code - 21)
        std::snprintf(buf, n, "DC%d:%X", code - 21, c.int_state[code - 21]);
      break;
    case CPU_INFO_FLAGS: {
      static const char letters[] = "SZ5H3PNC";
      unsigned f = c.AF.d & 0xff;
      // Letters run from bit 7 down to bit 0, so F 0x41 prints as ".Z.....C".
      for (int i = 0; i < 8; i++) buf[i] = (f & (0x80u >> i)) ? letters[i] : '.';
      buf[8] = 0;
      break;
    }
    case CPU_INFO_NAME: return "Z80";
    case CPU_INFO_CORE_FAMILY: return "Zilog Z80";
    case CPU_INFO_CORE_VERSION: return "3.3";
    case CPU_INFO_CORE_FILE: return "src/cpu/z80/z80.cpp";
    case CPU_INFO_CORE_CREDITS: return "Z80 core for VORN: Zilog Z80, documented and undocumented";
    case CPU_INFO_REG_LAYOUT: return reg_layout;
    case CPU_INFO_WIN_LAYOUT: return win_layout;
    default: break;
  }
  return buf;
}

unsigned z80_dasm(char* buffer, unsigned pc) {
  // Prints the raw opcode byte, such as $3E, instead of a mnemonic; the buffer needs 4 characters
  // including the terminator.
  std::snprintf(buffer, 4, "$%02X", static_cast<unsigned>(Mem8A16::fetch_op_byte(pc)) & 0xff);
  return 1;
}

// A const object at namespace scope is local to its source file by default, so extern is needed
// for others to link to it. The values are matched by position and must follow the member order of
// CpuInterface.
extern const CpuInterface z80_cpu_interface = {
    CPU_Z80, z80_init, z80_reset, z80_shutdown, z80_execute, z80_consume_cycles, z80_get_context,
    z80_set_context, z80_get_cycle_table, z80_set_cycle_tbl, z80_get_reg, z80_set_reg,
    z80_set_irq_line, z80_set_irq_ack_callback, z80_get_info, z80_dasm,
    1,                       // irq_line_count
    Z80_DEFAULT_IRQ_VECTOR,  // RST 38h when taken in IM 0
    &z80_cycles_left,        // icount
    1.0,                     // overclock
    Z80_DEFAULT_IRQ_LINE,    // the generic interrupt delivers the stored vector byte
    8,                       // databus_width
    mem8_a16_read_byte, mem8_a16_write_byte,
    0,  // pc_byte_base
    mem8_a16_set_op_base,
    0,   // address_shift
    16,  // address_bits
    0,   // little-endian
    1,   // align_unit
    4,   // max_inst_len
};
