// M68000 core: the live record, reset, the dispatch loop, exception and
// interrupt processing, and the register, info and state entry points.
#include <cstdio>
#include <cstring>

#include "cpu/m68000/asmintf_core.h"
#include "memory.h"
#include "osdepend.h"


// Runs 68000 code by indexing m68000_jump_table with the opcode word and calling the handler found
// there, which returns the next PC. Registers live in ctx, but while run_loop is active the
// condition codes are kept in run and the current stack pointer in ctx.A[7]; the record gets both
// back when the loop ends. m68000_reset has to come before the first m68000_execute, because it
// installs the memory slots, reads the start vectors and builds the table. Interrupt levels wait
// in ctx.INT_LEVEL and enter through irq_check, which like the trap handlers uses exception to
// stack a frame and load the vector.
int m68000_cycles_left;  // shared by both 68000-family rows
M68kMemoryAccess m68000_active_memory;
M68kHandler m68000_jump_table[65536];

// The STOPPED word of the save state and the word behind the entries that
// only the second 68000-family core fills.
int m68000_stopped;
uint32_t m68000_state_dummy;

// Indexed by the low five SR bits (X N Z V C), giving the host-form flags plus X at 0x100. Index
// 27 is binary 11011, so X, N, V and C give 0x100 + 0x80 + 0x800 + 1 = 0x981.
const uint32_t m68000_ccr_table[32] = {
    0x0,   0x1,   0x800, 0x801, 0x40,  0x41,  0x840, 0x841, 0x80,  0x81,  0x880,
    0x881, 0xc0,  0xc1,  0x8c0, 0x8c1, 0x100, 0x101, 0x900, 0x901, 0x140, 0x141,
    0x940, 0x941, 0x180, 0x181, 0x980, 0x981, 0x1c0, 0x1c1, 0x9c0, 0x9c1};

// Cycles charged by exception, indexed by vector number; vectors from 48 up share entry 24.
const uint8_t m68000_exception_cycles[48] = {
    0,  0,  0,  0,  38, 42, 44, 38, 38, 0,  38, 38, 0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  46, 46, 46, 46, 46, 46, 46, 46,
    38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38};

const uint8_t m68000_reg_layout[] = {1,  3,  0xff, 6,  4,  0xff, 14, 22, 0xff, 15, 23,
                                     0xff, 16, 24, 0xff, 17, 25, 0xff, 18, 26, 0xff, 19,
                                     27, 0xff, 20, 28, 0xff, 21, 29, 0};
const uint8_t m68000_win_layout[20] = {48, 0, 32, 13, 0, 0, 47, 13, 0, 14,
                                       47, 8, 48, 14, 32, 8, 0, 23, 80, 1};

const M68kMemoryAccess m68000_default_memory = {
    0,
    mem16_a24be_read_byte,
    mem16_a24be_read_word,
    m68000_read_long,
    mem16_a24be_write_byte,
    mem16_a24be_write_word,
    m68000_write_long,
    m68000_rebase_pc,
    mem16_a24be_read_byte,
    mem16_a24be_read_word,
    m68000_read_long,
    mem16_a24be_read_word,
    m68000_read_long,
};

namespace m68k {

M68000Context ctx;
RunState run;

namespace {

// The SR of a record that is not running, from its host-form flags.
uint32_t record_sr(const M68000Context& c) {
  const uint32_t f = c.ccr_flags;
  return (c.sr_high & 0xff) << 8 | (c.x_flag & 1) << 4 | ((f >> 7) & 1) << 3 | ((f >> 6) & 1) << 2 |
         ((f >> 11) & 1) << 1 | (f & 1);
}

// During a run ctx.ccr_flags can be stale, so a memory handler asking for SR must be answered from
// the working flags.
uint32_t live_sr() {
  if (run.in_run) return sr_word();
  return record_sr(ctx);
}

// A level must exceed the mask, except 7, which passes any mask: with mask 5, level 5 waits and
// level 6 is taken. Masking with 7 keeps the stopped bit 0x80 out of the comparison.
bool irq_acceptable() {
  const uint32_t level = ctx.INT_LEVEL & 7;
  return level != 0 && (level == 7 || level > (ctx.sr_high & 7));
}

// The dispatch loop: runs until the counter drops below zero.
void run_loop() {
  if (ctx.halted) return;
  run.in_run = 1;
  run.ctl = CTL_NONE;
  uint32_t pc = ctx.PC;
  flags_from_record();
  // The memory system may have moved its opcode base since the last run, so the window is read
  // again before the first fetch.
  load_fetch_base();
  if (ctx.INT_LEVEL & 7) pc = irq_check(pc);
  // Taking the interrupt charges cycles and can halt the core, so either may leave nothing to run.
  // A counter of exactly zero still runs one instruction.
  if (m68000_cycles_left >= 0 && run.ctl == CTL_NONE) {
    for (;;) {
      const uint32_t op = fetch16(pc);
      pc = m68000_jump_table[op](op, pc);
      // Both conditions are joined with a bitwise or, so the usual path costs a single branch per
      // instruction.
      if (M68K_UNLIKELY((m68000_cycles_left < 0) | (run.ctl != CTL_NONE))) {
        const int ctl = run.ctl;
        run.ctl = CTL_NONE;
        // CTL_NO_TEST lets one more instruction run even when the counter is already negative; any
        // other way in here ends the run.
        if (ctl == CTL_NO_TEST) continue;
        break;
      }
    }
  }
  ctx.PC = pc;
  flags_to_record();
  // Only A7 is kept current during a run. Its copy in ISP or USP is refreshed here, because the
  // register and info calls read the stack pointers from those fields.
  if (supervisor()) ctx.ISP = ctx.A[7];
  else ctx.USP = ctx.A[7];
  run.in_run = 0;
}

// Asserts a level and takes it at once if it is acceptable; the cycles of an
// interrupt taken this way are not charged.
void raise_level(uint32_t level) {
  ctx.INT_LEVEL = level;
  if (run.in_run) return;  // from an acknowledge callback: the level waits
  const int saved = m68000_cycles_left;
  // A negative counter makes run_loop do its interrupt check and skip the opcode loop. Restoring
  // the saved value afterwards discards the cycles that exception charged.
  m68000_cycles_left = -1;
  run_loop();
  m68000_cycles_left = saved;
}

char info_buffers[32][48];
int info_next;

// Hands out 32 buffers in turn, so a returned string stays intact until 32 further calls have been
// made. The buffer starts empty, which is what an unknown info code returns.
char* next_info_buffer() {
  char* b = info_buffers[info_next];
  info_next = (info_next + 1) & 31;
  b[0] = 0;
  return b;
}

}  // namespace

uint32_t host_flags() {
  return (run.c & 1) | uint32_t(run.z == 0) << 6 | (run.n >> 31) << 7 | (run.v >> 31) << 11;
}

void flags_to_record() {
  ctx.ccr_flags = host_flags();
  ctx.x_flag = run.x & 1;
}

// Z is stored inverted, so a set flag becomes z = 0. N and V go to bit 31, where the condition
// tests look for them.
void flags_from_record() {
  const uint32_t f = ctx.ccr_flags;
  run.c = f & 1;
  run.z = (f & 0x40) ? 0 : 1;
  run.n = (f & 0x80) ? 0x80000000u : 0;
  run.v = (f & 0x800) ? 0x80000000u : 0;
  run.x = ctx.x_flag & 1;
}

// The memory system's fetch window bounds the PCs read straight from the
// opcode base (a word at pc needs pc and pc + 1 inside it).
void load_fetch_base() {
  run.base = op_fetch_base;
  if (run.base != nullptr && fetch_window_size >= 2) {
    run.win_lo = fetch_window_start;
    // One less than the size, so that the second byte of a word also fits: with size 0x1000 the
    // last accepted offset is 0xFFE, and 0xFFF goes to fetch_outside.
    run.win_len = fetch_window_size - 1;
  } else {
    run.win_lo = 0;
    // A zero length makes the range test in fetch16 fail for every PC, so the null or too small
    // base is never read.
    run.win_len = 0;
  }
}

// Outside the window the memory system's checked reader gives what RAM or a
// bank holds there, or 0; it calls no handler and reads no host memory
// beyond a buffer.
uint32_t fetch_outside(uint32_t pc) { return uint32_t(mem16_a24be_fetch_word(pc)) & 0xffff; }

// A long whose words are not both inside the window: word by word.
uint32_t fetch32_outside(uint32_t pc) { return fetch16(pc) << 16 | fetch16(pc + 2); }

void rebase(uint32_t pc) {
  ctx.PC = pc;
  if (m68000_active_memory.rebase_pc == m68000_rebase_pc) {
    // m68000_rebase_pc in line: most jumps stay in the area the base points into.
    if (mem_read_table != nullptr && mem_read_table[(pc & 0xffffff) >> 11] != fetch_region_handler)
      mem16_a24be_set_op_base(pc);
  } else {
    m68000_active_memory.rebase_pc(pc);
  }
  // Needed on both paths, since run holds copies of the base and window that would otherwise still
  // describe the old area.
  load_fetch_base();
}

// Stacks a six-byte frame, SR below PC, and returns the address read from the vector table. With a
// supervisor stack at 0x1000, SR goes to 0xFFA and PC to 0xFFC.
uint32_t exception(uint32_t vector, uint32_t stacked_pc) {
  vector &= 0xff;
  charge(m68000_exception_cycles[vector < 48 ? vector : 24]);
  // Taken before the switch to supervisor mode, so the stacked SR still shows the mode that was
  // interrupted.
  const uint32_t sr = sr_word();
  if (!supervisor()) {
    ctx.sr_high |= 0x20;
    ctx.USP = ctx.A[7];
    ctx.A[7] = ctx.ISP;
  }
  ctx.A[7] -= 6;
  wr<2>(ctx.A[7], sr, stacked_pc);
  wr<4>(ctx.A[7] + 2, stacked_pc, stacked_pc);
  const uint32_t target = rd<4>(ctx.VBR + 4 * vector, stacked_pc);
  if (M68K_UNLIKELY(target & 1)) {
    // An odd vector turns into an address error with a second frame. If vector 3 is odd too, the
    // core halts, so the recursion goes one level deep at most.
    if (vector != 3) return exception(3, target - 2);
    errorlog_printf("68000 halted: address error vector %08X is odd\n", target);
    ctx.halted = 1;
    run.ctl = CTL_LEAVE;
    return target & 0xffffff;
  }
  ctx.jump_target = target;
  const uint32_t pc = target & 0xffffff;
  rebase(pc);
  return pc;
}

uint32_t irq_check(uint32_t pc) {
  if (!irq_acceptable()) return pc;
  const uint32_t level = ctx.INT_LEVEL & 7;
  // Cleared before the callback, so a level that the callback raises stays pending. The mask 0x78
  // also drops the stopped bit 0x80, which lets execution resume.
  ctx.INT_LEVEL &= 0x78;
  // Flags and PC go to the record first, so an acknowledge callback that reads the registers sees
  // the current state.
  flags_to_record();
  ctx.PC = pc;
  const int ack = ctx.irq_ack != nullptr ? ctx.irq_ack(int(level)) : M68K_ACK_AUTOVECTOR;
  // A negative answer selects the autovector, for example level 4 gives vector 28; otherwise the
  // low eight bits are the vector number.
  const uint32_t vector = ack < 0 ? 24 + level : uint32_t(ack) & 0xff;
  pc = exception(vector, pc);
  // The mask is raised only after exception has stacked the old SR, so that returning from the
  // handler restores the previous mask.
  ctx.sr_high = (ctx.sr_high & ~7u) | level;
  return pc;
}

void set_sr(uint32_t v) {
  // The current mode must be tested before sr_high is overwritten. Only the step from supervisor
  // to user swaps stacks here; exception does the opposite one.
  if (!(v & 0x2000) && supervisor()) {
    ctx.ISP = ctx.A[7];
    ctx.A[7] = ctx.USP;
  }
  ctx.sr_high = (v >> 8) & 0xff;
  set_ccr_bits(v & 0x1f);
}

uint32_t privilege_violation(uint32_t opcode_pc, int own_cycles, bool check) {
  charge(own_cycles);
  const uint32_t pc = exception(8, opcode_pc);
  return check ? irq_check(pc) : pc;
}

// Maps a condition number known only at run time to the compile-time tests.
bool cond_rt(uint32_t cc) {
  switch (cc & 15) {
    case 0: return cond<0>();
    case 1: return cond<1>();
    case 2: return cond<2>();
    case 3: return cond<3>();
    case 4: return cond<4>();
    case 5: return cond<5>();
    case 6: return cond<6>();
    case 7: return cond<7>();
    case 8: return cond<8>();
    case 9: return cond<9>();
    case 10: return cond<10>();
    case 11: return cond<11>();
    case 12: return cond<12>();
    case 13: return cond<13>();
    case 14: return cond<14>();
    default: return cond<15>();
  }
}

// The stacked PC is the address of the opcode itself, not of the next word. leave_if_spent ends
// the run at a counter of exactly zero, where the loop's own test would go on.
uint32_t op_illegal(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  return leave_if_spent(exception(4, pc));
}
uint32_t op_line_a(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  return leave_if_spent(exception(10, pc));
}
uint32_t op_line_f(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  return leave_if_spent(exception(11, pc));
}

}  // namespace m68k

using m68k::ctx;
using m68k::run;

const M68kHandler m68000_illegal_handler = m68k::op_illegal;
const M68kHandler m68000_line_a_handler = m68k::op_line_a;
const M68kHandler m68000_line_f_handler = m68k::op_line_f;

// High word first, as two word accesses. The mask removes sign bits that the int result of the
// slot could carry into the upper half.
uint32_t m68000_read_long(uint32_t address) {
  const uint32_t hi = uint32_t(m68000_active_memory.read_word(address)) & 0xffff;
  return hi << 16 | (uint32_t(m68000_active_memory.read_word(address + 2)) & 0xffff);
}

void m68000_write_long(uint32_t address, uint32_t data) {
  m68000_active_memory.write_word(address, int(data >> 16));
  m68000_active_memory.write_word(address + 2, int(data & 0xffff));
}

void m68000_rebase_pc(uint32_t pc) {
  if (mem_read_table == nullptr) return;
  if (mem_read_table[(pc & 0xffffff) >> 11] != fetch_region_handler) mem16_a24be_set_op_base(pc);
}

void m68000_shutdown() {}

void m68000_reset(void* param) {
  // A foreign byte reader means another memory table is active, so the defaults are put back. If
  // it already matches, the table stays, and with a null param so do PC-relative readers given to
  // an earlier reset.
  if (m68000_active_memory.read_byte != mem16_a24be_read_byte) m68000_active_memory = m68000_default_memory;
  if (param != nullptr) {
    const auto* p = static_cast<const M68kPcrelReaders*>(param);
    m68000_active_memory.read_pcrel_byte = p->read_pcrel_byte;
    m68000_active_memory.read_pcrel_word = p->read_pcrel_word;
    m68000_active_memory.read_pcrel_long = p->read_pcrel_long;
    m68000_active_memory.spare_read_word = p->spare_read_word;
    m68000_active_memory.spare_read_long = p->spare_read_long;
  }
  // Clears the callbacks and the halted flag as well, so the interrupt acknowledge and reset hooks
  // have to be installed after a reset.
  std::memset(&ctx, 0, sizeof ctx);
  // Supervisor mode with interrupt mask 7.
  ctx.sr_high = 0x27;
  // Must precede the vector reads below, which go through fetch16 and its window.
  m68k::load_fetch_base();
  const uint32_t x = m68000_active_memory.opcode_xor;
  const auto word = [x](uint32_t a) { return m68k::fetch16(a ^ x); };
  ctx.A[7] = word(0) << 16 | word(2);
  ctx.ISP = ctx.A[7];
  ctx.PC = (word(4) << 16 | word(6)) & 0xffffff;
  m68000_build_jump_table();
  // The memset emptied this copy, and m68000_set_context would install whatever it holds.
  ctx.memory_access = m68000_active_memory;
}

int m68000_execute(int cycles) {
  // A halted core, or a stopped one with no level pending, reports the whole slice as used, so
  // time still passes for the caller.
  if (ctx.halted || ctx.INT_LEVEL == 0x80) return cycles;
  m68000_cycles_left = cycles;
  m68k::run_loop();
  // The last instruction may overshoot: a slice of 100 that ends with the counter at -6 returns
  // 106.
  return cycles - m68000_cycles_left;
}

// A null destination only asks for the size of the record.
unsigned m68000_get_context(void* dst) {
  if (dst != nullptr) {
    ctx.memory_access = m68000_active_memory;
    std::memcpy(dst, &ctx, sizeof ctx);
  }
  return sizeof ctx;
}

void m68000_set_context(void* src) {
  if (src == nullptr) return;
  std::memcpy(&ctx, src, sizeof ctx);
  // The memory slots travel with the record. The fetch window does not, and is reloaded when the
  // next run starts.
  m68000_active_memory = ctx.memory_access;
}

unsigned m68000_get_reg(int regnum) {
  switch (regnum) {
    case CPU_REG_PC:
    case M68K_REG_PC: return ctx.PC;
    case M68K_REG_SP:
    case M68K_REG_ISP: return ctx.ISP;
    case M68K_REG_USP: return ctx.USP;
    case M68K_REG_SR: return m68k::live_sr();
    case M68K_REG_VBR: return ctx.VBR;
    case M68K_REG_SFC: return ctx.SFC;
    case M68K_REG_DFC: return ctx.DFC;
    case M68K_REG_PPC: return ctx.PPC;
    default: break;
  }
  if (regnum >= M68K_REG_D0 && regnum < M68K_REG_A0) return ctx.D[regnum - M68K_REG_D0];
  if (regnum >= M68K_REG_A0 && regnum <= M68K_REG_A7) return ctx.A[regnum - M68K_REG_A0];
  if (regnum <= M68K_REG_STACK_0) {
    // Numbers below M68K_REG_STACK_0 name longs further up the supervisor stack: two below it
    // reads ISP + 8. The 64-bit sum cannot wrap, and a long that would pass the end of the 24-bit
    // space reads as 0.
    const uint64_t a = uint64_t(ctx.ISP) + 4 * uint64_t(M68K_REG_STACK_0 - int64_t(regnum));
    if (a <= 0xfffffc) return m68000_active_memory.read_long(uint32_t(a));
  }
  return 0;
}

void m68000_set_reg(int regnum, unsigned value) {
  switch (regnum) {
    case CPU_REG_PC:
    case M68K_REG_PC: ctx.PC = value; return;
    case M68K_REG_SP:
    case M68K_REG_ISP: ctx.ISP = value; return;
    case M68K_REG_USP: ctx.USP = value; return;
    case M68K_REG_SR: ctx.SR = uint16_t(value); return;
    case M68K_REG_VBR: ctx.VBR = value; return;
    case M68K_REG_SFC: ctx.SFC = value; return;
    case M68K_REG_DFC: ctx.DFC = value; return;
    default: break;
  }
  if (regnum >= M68K_REG_D0 && regnum < M68K_REG_A0) {
    ctx.D[regnum - M68K_REG_D0] = value;
  } else if (regnum >= M68K_REG_A0 && regnum <= M68K_REG_A7) {
    ctx.A[regnum - M68K_REG_A0] = value;
  } else if (regnum <= M68K_REG_STACK_0) {
    const uint64_t a = uint64_t(ctx.ISP) + 4 * uint64_t(M68K_REG_STACK_0 - int64_t(regnum));
    if (a <= 0xfffffc) m68000_active_memory.write_long(uint32_t(a), value);
  }
}

void m68000_set_irq_line(int line, int state) {
  if (line == CPU_NMI_LINE) line = 7;
  if (state != 0) m68k::raise_level(uint32_t(line) & 7);
  else ctx.INT_LEVEL = 0;
}

void m68000_set_irq_ack_callback(IrqAckCallback callback) { ctx.irq_ack = callback; }

void m68000_assert_irq_level(int level) { m68k::raise_level(uint32_t(level) & 7); }

void m68000_clear_irq_level() { ctx.INT_LEVEL = 0; }

void m68000_set_reset_callback(M68kResetHook hook) { ctx.reset_hook = hook; }

const char* m68000_get_info(void* context, int code) {
  const M68000Context& c = context != nullptr ? *static_cast<const M68000Context*>(context) : ctx;
  // A record passed in is not running, so its own flags are valid; the live core may be in the
  // middle of a run.
  const uint32_t sr = context != nullptr ? m68k::record_sr(c) : m68k::live_sr();
  char* b = m68k::next_info_buffer();
  const size_t n = sizeof m68k::info_buffers[0];
  switch (code) {
    case M68K_REG_PC: std::snprintf(b, n, "PC:%06X", c.PC); break;
    case M68K_REG_ISP: std::snprintf(b, n, "ISP:%08X", c.ISP); break;
    case M68K_REG_USP: std::snprintf(b, n, "USP:%08X", c.USP); break;
    case M68K_REG_SR: std::snprintf(b, n, "SR:%08X", sr); break;
    case M68K_REG_VBR: std::snprintf(b, n, "VBR:%08X", c.VBR); break;
    case M68K_REG_SFC: std::snprintf(b, n, "SFC:%08X", c.SFC); break;
    case M68K_REG_DFC: std::snprintf(b, n, "DFC:%08X", c.DFC); break;
    case CPU_INFO_FLAGS: {
      static const char letters[] = "T?S??III???XNZVC";
      // Walks from bit 15 down to bit 0, with a dot for each clear bit: SR 0x2700 gives
      // "..S..III........".
      for (int i = 0; i < 16; ++i) b[i] = (sr >> (15 - i)) & 1 ? letters[i] : '.';
      b[16] = 0;
      break;
    }
    case CPU_INFO_NAME: return "68000";
    case CPU_INFO_CORE_FAMILY: return "Motorola 68K";
    case CPU_INFO_CORE_VERSION: return "0.16";
    case CPU_INFO_CORE_FILE: return "src/cpu/m68000/asmintf.cpp";
    case CPU_INFO_CORE_CREDITS: return "68000 core with table-built handlers, by the VORN team";
    case CPU_INFO_REG_LAYOUT: return reinterpret_cast<const char*>(m68000_reg_layout);
    case CPU_INFO_WIN_LAYOUT: return reinterpret_cast<const char*>(m68000_win_layout);
    default:
      if (code >= M68K_REG_D0 && code < M68K_REG_A0) {
        std::snprintf(b, n, "D%d:%08X", code - M68K_REG_D0, c.D[code - M68K_REG_D0]);
      } else if (code >= M68K_REG_A0 && code <= M68K_REG_A7) {
        std::snprintf(b, n, "A%d:%08X", code - M68K_REG_A0, c.A[code - M68K_REG_A0]);
      }
      break;
  }
  return b;
}

// Prints the opcode word in hex rather than a mnemonic. The buffer needs six bytes, for the dollar
// sign, four digits and the terminator.
unsigned m68000_dasm(char* buffer, unsigned pc) {
  m68000_active_memory.rebase_pc(pc);
  // load_fetch_base overwrites the window in run, so the state is saved and put back for a run
  // that may be in progress.
  const m68k::RunState saved = run;
  m68k::load_fetch_base();
  const uint32_t word = m68k::fetch16(pc);
  run = saved;
  std::snprintf(buffer, 6, "$%04X", word);
  return 2;
}

// Packs SR from the record's flags, so it has to be called between runs, after flags_to_record has
// stored them.
void m68000_state_presave() {
  m68000_stopped = (ctx.INT_LEVEL >> 7) & 1;
  ctx.SR = uint16_t(m68k::record_sr(ctx));
}

// Undoes the packing through the flag table. SR 0x2715 has index 0x15 (X, Z, C) and entry 0x141,
// which splits into ccr_flags 0x41 and x_flag 1; the mask 0xEFF removes the X bit.
void m68000_state_postload() {
  ctx.sr_high = (ctx.SR >> 8) & 0xff;
  const uint32_t e = m68000_ccr_table[ctx.SR & 0x1f];
  ctx.ccr_flags = e & 0xeff;
  ctx.x_flag = (e >> 8) & 1;
}
