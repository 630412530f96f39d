// The CPU interface table and its accessors.
//
// Rows: the dummy row lives here.  Each real core defines its row as a
// constant-initialised object (function addresses and constants only):
//
//   extern const CpuInterface z80_cpu_interface = { CPU_Z80, ... };     // Z80 core
//   extern const CpuInterface m68000_cpu_interface = { CPU_68000, ... }; // 68000 core
//   extern const CpuInterface m68020_cpu_interface = { CPU_68020, ... }; // 68020 core
//
// and the table copies them at start-up.
#include "cpuintrf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "memory.h"
#include "osdepend.h"
#include "state.h"

// Drives several emulated CPUs through one table of function pointers and constants.
// cpuintrf_check_ids runs first and clears the run-time state, then cpunum_setup copies a table
// row into cpu_runtime and allocates a register context. Cores keep their live registers to
// themselves, so CPUs sharing a core take turns: cpu_push_active and cpu_pop_active go through
// switch_to, which swaps contexts when ownership changes. The cpunum_ calls check the number and
// push the CPU where its registers or memory are needed, the activecpu_ calls act on the CPU
// already active, and the cputype_ calls read the table directly.
extern const CpuInterface z80_cpu_interface;
extern const CpuInterface m68000_cpu_interface;
extern const CpuInterface m68020_cpu_interface;

namespace {

// The dummy CPU: does nothing, and cannot be set up (no register set).
int dummy_icount;

void dummy_init() {}
void dummy_reset(void*) {}
void dummy_shutdown() {}
int dummy_execute(int cycles) { return cycles; }
// A context size of 0 is what makes cpunum_setup refuse this type.
unsigned dummy_get_context(void*) { return 0; }
void dummy_set_context(void*) {}
unsigned dummy_get_reg(int) { return 0; }
void dummy_set_reg(int, unsigned) {}
void dummy_set_irq_line(int, int) {}
void dummy_set_irq_ack_callback(IrqAckCallback) {}
// Unknown codes give an empty string, not null, because callers hand the result straight to strcmp
// and strlen.
const char* dummy_get_info(void*, int code) {
  switch (code) {
    case CPU_INFO_NAME: return "Dummy";
    case CPU_INFO_CORE_FAMILY: return "no CPU";
    case CPU_INFO_CORE_VERSION: return "0.0";
    case CPU_INFO_CORE_FILE: return "src/cpuintrf.cpp";
    case CPU_INFO_CORE_CREDITS: return "The dummy CPU does nothing.";
    default: return "";
  }
}
unsigned dummy_dasm(char* buffer, unsigned) {
  std::strcpy(buffer, "???");
  return 1;
}

// The initialiser is positional, so its order must follow the fields of CpuInterface. The null
// entries are consume_cycles and the two cycle table functions.
constexpr CpuInterface dummy_cpu_interface = {
    CPU_DUMMY, dummy_init, dummy_reset, dummy_shutdown, dummy_execute, nullptr,
    dummy_get_context, dummy_set_context, nullptr, nullptr, dummy_get_reg, dummy_set_reg,
    dummy_set_irq_line, dummy_set_irq_ack_callback, dummy_get_info, dummy_dasm,
    1, 0, &dummy_icount, 1.0, -1, 8,
    mem8_a16_read_byte, mem8_a16_write_byte, 0, mem8_a16_set_op_base,
    0, 16, 0, 1, 1,
};

constexpr int kStackDepth = 4;
// Indexed by family: the CPU whose registers the core currently holds, or -1 for none.
// cpuintrf_check_ids has to fill it, since the static zero would name CPU 0.
int family_context_owner[CPU_COUNT];
// Holds the previously active CPU of each nested push, with -1 for "none was active".
int active_cpu_stack[kStackDepth];
int active_cpu_depth;

// Returns true when the number is unusable, so callers leave early. The limit is cpu_count, not
// MAX_CPU, so a slot that has not been set up is refused too.
bool bad_cpu(int cpu, const char* fn) {
  if (cpu >= 0 && cpu < cpu_count) return false;
  errorlog_printf("%s() called for invalid cpu num!\n", fn);
  return true;
}

bool no_active(const char* fn) {
  if (active_cpu >= 0) return false;
  errorlog_printf("%s() called with no active cpu!\n", fn);
  return true;
}

// Row of a type word, flags removed; null (after the log line) when invalid.
const CpuInterface* type_row(int type, const char* fn) {
  // Only bits 8-15 are dropped: 0x8001 becomes 1, while a negative number or one with higher bits
  // set still fails the range check below.
  type &= ~0xff00;
  if (type >= 0 && type < CPU_COUNT) return &cpuintrf[type];
  errorlog_printf("%s() called with invalid cpu type!\n", fn);
  return nullptr;
}

// Sets the low bits of the mask, so 24 gives 0xffffffff >> 8 = 0x00ffffff. Both ends are handled
// apart because shifting a 32-bit value by 32 is undefined.
uint32_t address_mask_of(int bits) {
  if (bits <= 0) return 0;
  if (bits >= 32) return 0xffffffffu;
  return 0xffffffffu >> (32 - bits);
}

// Turns the core's PC into a byte address. A positive address_shift shifts right and a negative
// one left: with -1, PC 0x100 becomes 0x200 before pc_byte_base is added. get_reg reads the live
// registers, so the CPU must be active.
uint32_t byte_pc_of(const CpuInterface& intf) {
  uint32_t pc = intf.get_reg(CPU_REG_PC);
  if (intf.address_shift >= 0)
    pc >>= intf.address_shift;
  else
    pc <<= -intf.address_shift;
  return intf.pc_byte_base + pc;
}

// Makes cpu active, saving and loading register sets only when the core of
// its family holds another CPU's registers.
void switch_to(int cpu) {
  if (cpu == active_cpu || cpu < 0) return;
  CpuRuntime& r = cpu_runtime[cpu];
  const int owner = family_context_owner[r.family];
  // The outgoing registers must be saved before set_context below overwrites them. If CPUs 0 and 1
  // share a family and 0 owns it, switching to 1 stores into 0's context and then loads 1's. A CPU
  // of another family leaves that owner alone, so returning to 1 afterwards copies nothing.
  if (owner != cpu && owner != -1) {
    CpuRuntime& o = cpu_runtime[owner];
    o.intf.get_context(o.context);
  }
  active_cpu = cpu;
  // The memory context follows the active CPU even when no registers need loading.
  memory_set_context(cpu);
  if (owner != cpu) {
    r.intf.set_context(r.context);
    family_context_owner[r.family] = cpu;
  }
}

// Runs f with cpu pushed as active.
template <class F>
auto with_cpu(int cpu, F f) {
  // The number must already have passed bad_cpu: the push turns a number that is too large into
  // "none", but the row is still indexed with it below.
  cpu_push_active(cpu);
  // A void result cannot be held in a variable, so that case needs its own branch. The other one
  // keeps the result so that the pop can run before the return.
  if constexpr (std::is_void_v<decltype(f(cpu_runtime[cpu].intf))>) {
    f(cpu_runtime[cpu].intf);
    cpu_pop_active();
  } else {
    auto result = f(cpu_runtime[cpu].intf);
    cpu_pop_active();
    return result;
  }
}

// Does not check for an active CPU; callers test no_active first, as active_cpu may be -1.
const char* active_info(int code) { return cpu_runtime[active_cpu].intf.get_info(nullptr, code); }

// Buffer 0 belongs to activecpu_dump_state and buffer 1 to cpunum_dump_state. Each call overwrites
// the previous text of its buffer.
char dump_buffer[2][4096];

}  // namespace

// The position of a row must equal its type_id, which cpuintrf_check_ids verifies. The copies rely
// on the cores' rows being constant-initialised, because the order of dynamic initialisation
// between source files is not fixed.
CpuInterface cpuintrf[CPU_COUNT] = {
    dummy_cpu_interface,
    z80_cpu_interface,
    m68000_cpu_interface,
    m68020_cpu_interface,
};

CpuRuntime cpu_runtime[MAX_CPU];
int cpu_count;
int active_cpu = -1;

// The type indexes the table directly, so it must be 0 to CPU_COUNT - 1. CPUs already set up keep
// their own copy of the old row; only a later cpunum_setup picks up the new one.
CpuInterface cpuintrf_replace_row(int type, const CpuInterface& row) {
  CpuInterface old = cpuintrf[type];
  cpuintrf[type] = row;
  return old;
}

// Ends the program if a row sits at the wrong index, otherwise resets the bookkeeping. The
// run-time rows are overwritten without freeing anything, so contexts must be released with
// cpunum_shutdown beforehand.
int cpuintrf_check_ids() {
  for (int i = 0; i < CPU_COUNT; i++) {
    if (cpuintrf[i].type_id != i) {
      std::printf("CPU #%d [%s] wrong ID %d: check enum CPU_... in src/cpuintrf!\n", i, cputype_name(i),
                  cpuintrf[i].type_id);
      std::fflush(stdout);
      std::exit(1);
    }
    family_context_owner[i] = -1;
  }
  for (CpuRuntime& r : cpu_runtime) r = CpuRuntime{};
  cpu_count = 0;
  for (int& s : active_cpu_stack) s = -1;
  active_cpu_depth = 0;
  return 0;
}

// Returns 0 on success and 1 on failure, in which case cpu_count is unchanged. Set CPUs up in
// ascending order from 0, because success sets cpu_count to cpu + 1. The type must come without
// flag bits.
int cpunum_setup(int cpu, int type) {
  if (cpu < 0 || cpu >= MAX_CPU || type < 0 || type >= CPU_COUNT) return 1;
  CpuRuntime& r = cpu_runtime[cpu];
  r.intf = cpuintrf[type];
  r.type = type;
  const char* file = r.intf.get_info(nullptr, CPU_INFO_CORE_FILE);
  r.family = type;
  // The family is the lowest type whose core file name matches. If types 2 and 3 report the same
  // file, both get family 2 and so share one owner entry.
  for (int j = 0; j < CPU_COUNT; j++) {
    if (std::strcmp(cpuintrf[j].get_info(nullptr, CPU_INFO_CORE_FILE), file) == 0) {
      r.family = j;
      break;
    }
  }
  // With a null destination get_context is used as a size query.
  const unsigned size = r.intf.get_context(nullptr);
  if (size == 0) {
    errorlog_printf("CPU #%d claims to need no context buffer!\n", cpu);
    return 1;
  }
  // Zero-filled and owned by this run-time row until cpunum_shutdown deletes it.
  r.context = new (std::nothrow) uint8_t[size]();
  if (r.context == nullptr) {
    errorlog_printf("CPU #%d failed to allocate context buffer (%d bytes)!\n", cpu, static_cast<int>(size));
    return 1;
  }
  r.context_size = size;

  // init takes no arguments, so active_cpu is set around it to the CPU being built. The state tag
  // is cpu + 1, which keeps it apart from the 0 restored afterwards.
  active_cpu = cpu;
  state_save_tag_set(cpu + 1);
  r.intf.init();
  state_save_tag_set(0);
  // Captures the registers as init left them, before the init of another CPU on the same core can
  // overwrite them. With the owner then set to -1, the first switch loads this copy and saves
  // nothing over another CPU's context.
  r.intf.get_context(r.context);
  family_context_owner[r.family] = -1;
  active_cpu = -1;
  cpu_count = cpu + 1;
  return 0;
}

void cpunum_shutdown(int cpu) {
  if (cpu < 0 || cpu >= MAX_CPU) return;
  CpuRuntime& r = cpu_runtime[cpu];
  // A null context marks a CPU that was not set up or is already shut down, so a repeated call
  // does nothing.
  if (r.context == nullptr) return;
  if (r.intf.shutdown != nullptr) r.intf.shutdown();
  delete[] static_cast<uint8_t*>(r.context);
  r.context = nullptr;
  // Without this, the next switch within the family would try to save registers into the context
  // just deleted.
  if (family_context_owner[r.family] == cpu) family_context_owner[r.family] = -1;
}

// Each push needs a matching cpu_pop_active. Four may be nested; a fifth ends the program.
void cpu_push_active(int cpu) {
  if (active_cpu_depth >= kStackDepth) {
    std::printf("cpu_push_active(): active cpu stack overflow\n");
    std::fflush(stdout);
    std::exit(1);
  }
  active_cpu_stack[active_cpu_depth++] = active_cpu;
  // A number past the last CPU makes no CPU active, yet still takes a stack entry so that the
  // matching pop balances.
  if (cpu >= cpu_count) cpu = -1;
  switch_to(cpu);
  // switch_to returns at once for a negative number, so -1 has to be stored here.
  active_cpu = cpu;
}

void cpu_pop_active() {
  if (active_cpu_depth == 0) {
    errorlog_printf("cpu_pop_active() called with an empty stack!\n");
    return;
  }
  const int cpu = active_cpu_stack[--active_cpu_depth];
  active_cpu_stack[active_cpu_depth] = -1;
  // After the outermost pop this is usually -1. The core then keeps its registers and its owner
  // entry, so pushing the same CPU again needs no reload.
  switch_to(cpu);
  active_cpu = cpu;
}

// ---- a CPU by number, pushed for the call

int cpunum_execute(int cpu, int cycles) {
  if (bad_cpu(cpu, __func__)) return 0;
  return with_cpu(cpu, [&](CpuInterface& intf) {
    // The opcode base is set from the current PC before running, as other CPUs may have run since
    // this one's last slice.
    intf.set_op_base(byte_pc_of(intf));
    return intf.execute(cycles);
  });
}

void cpunum_reset(int cpu, void* param, IrqAckCallback ack) {
  if (bad_cpu(cpu, __func__)) return;
  with_cpu(cpu, [&](CpuInterface& intf) {
    intf.reset(param);
    // Installed after the reset, so it replaces whatever the reset left there. A null ack keeps
    // the core's callback as it is.
    if (ack != nullptr) intf.set_irq_ack_callback(ack);
  });
}

int cpunum_read_byte(int cpu, uint32_t address) {
  if (bad_cpu(cpu, __func__)) return 0;
  // The push has selected this CPU's memory context, so the address is resolved in its own map.
  return with_cpu(cpu, [&](CpuInterface& intf) { return intf.read_byte(address) & 0xff; });
}

void cpunum_write_byte(int cpu, uint32_t address, int data) {
  if (bad_cpu(cpu, __func__)) return;
  with_cpu(cpu, [&](CpuInterface& intf) { intf.write_byte(address, data & 0xff); });
}

const void* cpunum_get_cycle_table(int cpu, int which) {
  if (bad_cpu(cpu, __func__)) return nullptr;
  return with_cpu(cpu, [&](CpuInterface& intf) -> const void* {
    return intf.get_cycle_table != nullptr ? intf.get_cycle_table(which) : nullptr;
  });
}

void cpunum_set_cycle_tbl(int cpu, int which, void* table) {
  if (bad_cpu(cpu, __func__)) return;
  with_cpu(cpu, [&](CpuInterface& intf) {
    if (intf.set_cycle_tbl != nullptr) intf.set_cycle_tbl(which, table);
  });
}

unsigned cpunum_get_reg(int cpu, int regnum) {
  if (bad_cpu(cpu, __func__)) return 0;
  return with_cpu(cpu, [&](CpuInterface& intf) { return intf.get_reg(regnum); });
}

void cpunum_set_reg(int cpu, int regnum, unsigned value) {
  if (bad_cpu(cpu, __func__)) return;
  with_cpu(cpu, [&](CpuInterface& intf) { intf.set_reg(regnum, value); });
}

uint32_t cpunum_get_pc_byte(int cpu) {
  if (bad_cpu(cpu, __func__)) return 0;
  return with_cpu(cpu, [&](CpuInterface& intf) { return byte_pc_of(intf); });
}

void cpunum_set_op_base(int cpu, uint32_t pc) {
  if (bad_cpu(cpu, __func__)) return;
  with_cpu(cpu, [&](CpuInterface& intf) { intf.set_op_base(pc); });
}

unsigned cpunum_dasm(int cpu, char* buffer, unsigned pc) {
  if (bad_cpu(cpu, __func__)) {
    // Gives empty text and a length of 1, so a caller stepping by the result still advances.
    std::strcpy(buffer, "");
    return 1;
  }
  return with_cpu(cpu, [&](CpuInterface& intf) { return intf.dasm(buffer, pc); });
}

const char* cpunum_flags(int cpu) {
  if (bad_cpu(cpu, __func__)) return "";
  return with_cpu(cpu, [&](CpuInterface& intf) { return intf.get_info(nullptr, CPU_INFO_FLAGS); });
}

const char* cpunum_dump_reg(int cpu, int regnum) {
  if (bad_cpu(cpu, __func__)) return "";
  return with_cpu(cpu, [&](CpuInterface& intf) { return intf.get_info(nullptr, regnum); });
}

const char* cpunum_dump_state(int cpu) {
  if (bad_cpu(cpu, __func__)) return "";
  cpu_push_active(cpu);
  // Copied into the second buffer so that a later activecpu_dump_state does not overwrite the
  // returned text.
  std::snprintf(dump_buffer[1], sizeof dump_buffer[1], "%s", activecpu_dump_state());
  cpu_pop_active();
  return dump_buffer[1];
}

// ---- a CPU by number, not pushed

void* cpunum_get_context_ptr(int cpu) {
  if (bad_cpu(cpu, __func__)) return nullptr;
  const CpuRuntime& r = cpu_runtime[cpu];
  // Null also means that the registers are live in the core, which makes the saved copy stale; use
  // the register accessors then. The pointer remains owned by the run-time row.
  return family_context_owner[r.family] == cpu ? nullptr : r.context;
}

// Generates accessors for constants of the row, which need no push. __func__ expands inside the
// generated function, so the log names the real accessor.
#define CPUNUM_FIELD(fn, expr)                     \
  int fn(int cpu) {                                \
    if (bad_cpu(cpu, __func__)) return 0;          \
    const CpuInterface& intf = cpu_runtime[cpu].intf; \
    return expr;                                   \
  }
// Asks the core without switching registers, so it suits only texts that do not depend on them.
// cpunum_flags and cpunum_dump_reg push for that reason.
#define CPUNUM_TEXT(fn, code)                         \
  const char* fn(int cpu) {                           \
    if (bad_cpu(cpu, __func__)) return "";            \
    return cpu_runtime[cpu].intf.get_info(nullptr, code); \
  }

CPUNUM_FIELD(cpunum_default_irq_line, intf.default_irq_line)
CPUNUM_FIELD(cpunum_default_irq_vector, intf.default_irq_vector)
CPUNUM_FIELD(cpunum_address_bits, intf.address_bits)
CPUNUM_FIELD(cpunum_address_shift, intf.address_shift)
CPUNUM_FIELD(cpunum_endianess, intf.endianess)
CPUNUM_FIELD(cpunum_databus_width, intf.databus_width)
CPUNUM_FIELD(cpunum_align_unit, intf.align_unit)
CPUNUM_FIELD(cpunum_max_inst_len, intf.max_inst_len)
CPUNUM_TEXT(cpunum_name, CPU_INFO_NAME)
CPUNUM_TEXT(cpunum_core_family, CPU_INFO_CORE_FAMILY)
CPUNUM_TEXT(cpunum_core_version, CPU_INFO_CORE_VERSION)
CPUNUM_TEXT(cpunum_core_file, CPU_INFO_CORE_FILE)
CPUNUM_TEXT(cpunum_core_credits, CPU_INFO_CORE_CREDITS)
CPUNUM_TEXT(cpunum_reg_layout, CPU_INFO_REG_LAYOUT)
CPUNUM_TEXT(cpunum_win_layout, CPU_INFO_WIN_LAYOUT)

uint32_t cpunum_address_mask(int cpu) {
  if (bad_cpu(cpu, __func__)) return 0;
  return address_mask_of(cpu_runtime[cpu].intf.address_bits);
}

// ---- the active CPU

#define ACTIVECPU_FIELD(fn, expr)                          \
  int fn() {                                               \
    if (no_active(__func__)) return 0;                     \
    const CpuInterface& intf = cpu_runtime[active_cpu].intf; \
    return expr;                                           \
  }
#define ACTIVECPU_TEXT(fn, code)         \
  const char* fn() {                     \
    if (no_active(__func__)) return "";  \
    return active_info(code);            \
  }

void activecpu_adjust_icount(int delta) {
  if (no_active(__func__)) return;
  int* icount = cpu_runtime[active_cpu].intf.icount;
  // Cores may have no cycle counter; the change is then dropped, and activecpu_get_icount reports
  // 0.
  if (icount != nullptr) *icount += delta;
}

int activecpu_get_icount() {
  if (no_active(__func__)) return 0;
  const int* icount = cpu_runtime[active_cpu].intf.icount;
  return icount != nullptr ? *icount : 0;
}

// Sets the opcode base again from the unchanged PC, for use after the memory behind it has been
// switched.
void activecpu_reset_banking() {
  if (no_active(__func__)) return;
  const CpuInterface& intf = cpu_runtime[active_cpu].intf;
  intf.set_op_base(byte_pc_of(intf));
}

void activecpu_set_irq_line(int line, int state) {
  if (no_active(__func__)) return;
  // Only the two plain levels are accepted here. The core receives the state less 100, so
  // CORE_LINE_ASSERT (101) arrives as 1.
  if (state != CORE_LINE_CLEAR && state != CORE_LINE_ASSERT) {
    errorlog_printf("activecpu_set_irq_line called when cpu_set_irq_line should have been used!\n");
    return;
  }
  cpu_runtime[active_cpu].intf.set_irq_line(line, state - CORE_LINE_CLEAR);
}

const void* activecpu_get_cycle_table(int which) {
  if (no_active(__func__)) return nullptr;
  const CpuInterface& intf = cpu_runtime[active_cpu].intf;
  return intf.get_cycle_table != nullptr ? intf.get_cycle_table(which) : nullptr;
}

void activecpu_set_cycle_tbl(int which, void* table) {
  if (no_active(__func__)) return;
  const CpuInterface& intf = cpu_runtime[active_cpu].intf;
  if (intf.set_cycle_tbl != nullptr) intf.set_cycle_tbl(which, table);
}

unsigned activecpu_get_reg(int regnum) {
  if (no_active(__func__)) return 0;
  return cpu_runtime[active_cpu].intf.get_reg(regnum);
}

void activecpu_set_reg(int regnum, unsigned value) {
  if (no_active(__func__)) return;
  cpu_runtime[active_cpu].intf.set_reg(regnum, value);
}

uint32_t activecpu_get_pc_byte() {
  if (no_active(__func__)) return 0;
  return byte_pc_of(cpu_runtime[active_cpu].intf);
}

void activecpu_set_op_base(uint32_t pc) {
  if (no_active(__func__)) return;
  cpu_runtime[active_cpu].intf.set_op_base(pc);
}

unsigned activecpu_dasm(char* buffer, unsigned pc) {
  if (no_active(__func__)) {
    std::strcpy(buffer, "");
    return 1;
  }
  return cpu_runtime[active_cpu].intf.dasm(buffer, pc);
}

const char* activecpu_flags() {
  if (no_active(__func__)) return "";
  return active_info(CPU_INFO_FLAGS);
}

const char* activecpu_dump_reg(int regnum) {
  if (no_active(__func__)) return "";
  return active_info(regnum);
}

const char* activecpu_dump_state() {
  if (no_active(__func__)) return "";
  char* out = dump_buffer[0];
  const size_t cap = sizeof dump_buffer[0];
  size_t len = 0;
  // Appends at len. snprintf returns the length it wanted, so after a cut len is held at cap - 1
  // and later calls can write nothing but the terminator.
  auto put = [&](const char* fmt, auto... args) {
    if (len < cap) {
      int n = std::snprintf(out + len, cap - len, fmt, args...);
      if (n > 0) len += static_cast<size_t>(n);
      if (len >= cap) len = cap - 1;
    }
  };
  put("CPU #%d [%s]\n", active_cpu, activecpu_name());
  const char* layout = activecpu_reg_layout();
  int column = 0;
  // The layout is a zero-ended list of register numbers in which 0xff starts a new line. It is
  // read as unsigned because a signed char would never compare equal to 0xff.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(layout); *p != 0; p++) {
    if (*p == 0xff) {
      put("%s", "\n");
      column = 0;
      continue;
    }
    const char* text = active_info(*p);
    const int tlen = static_cast<int>(std::strlen(text));
    if (tlen == 0) continue;
    // Counts the trailing space: at column 70 a text of 8 reaches 79 and stays, while one of 9
    // would reach 80 and wraps.
    if (column + tlen + 1 > 79) {
      put("%s", "\n");
      column = 0;
    }
    put("%s ", text);
    column += tlen + 1;
  }
  const CpuInterface& intf = cpu_runtime[active_cpu].intf;
  // One hex digit per four address bits, rounded up: 16 bits give 4 digits and 24 give 6.
  put("\n%0*X: ", (intf.address_bits + 3) / 4, intf.get_reg(CPU_REG_PC));
  char dasm[256] = "";
  // The disassembler gets the PC in the core's own units, not the byte address from byte_pc_of.
  intf.dasm(dasm, intf.get_reg(CPU_REG_PC));
  put("%s\n\n", dasm);
  return out;
}

ACTIVECPU_FIELD(activecpu_default_irq_line, intf.default_irq_line)
ACTIVECPU_FIELD(activecpu_default_irq_vector, intf.default_irq_vector)
ACTIVECPU_FIELD(activecpu_address_bits, intf.address_bits)
ACTIVECPU_FIELD(activecpu_address_shift, intf.address_shift)
ACTIVECPU_FIELD(activecpu_endianess, intf.endianess)
ACTIVECPU_FIELD(activecpu_databus_width, intf.databus_width)
ACTIVECPU_FIELD(activecpu_align_unit, intf.align_unit)
ACTIVECPU_FIELD(activecpu_max_inst_len, intf.max_inst_len)
ACTIVECPU_TEXT(activecpu_name, CPU_INFO_NAME)
ACTIVECPU_TEXT(activecpu_core_family, CPU_INFO_CORE_FAMILY)
ACTIVECPU_TEXT(activecpu_core_version, CPU_INFO_CORE_VERSION)
ACTIVECPU_TEXT(activecpu_core_file, CPU_INFO_CORE_FILE)
ACTIVECPU_TEXT(activecpu_core_credits, CPU_INFO_CORE_CREDITS)
ACTIVECPU_TEXT(activecpu_reg_layout, CPU_INFO_REG_LAYOUT)
ACTIVECPU_TEXT(activecpu_win_layout, CPU_INFO_WIN_LAYOUT)

uint32_t activecpu_address_mask() {
  if (no_active(__func__)) return 0;
  return address_mask_of(cpu_runtime[active_cpu].intf.address_bits);
}

// ---- a CPU type

#define CPUTYPE_FIELD(fn, field)                        \
  int fn(int type) {                                    \
    const CpuInterface* row = type_row(type, __func__); \
    return row != nullptr ? row->field : 0;             \
  }
// Works from the table alone, so no CPU needs to be set up or active. An invalid type gives an
// empty string.
#define CPUTYPE_TEXT(fn, code)                                      \
  const char* fn(int type) {                                        \
    const CpuInterface* row = type_row(type, __func__);             \
    return row != nullptr ? row->get_info(nullptr, code) : "";      \
  }

CPUTYPE_FIELD(cputype_default_irq_line, default_irq_line)
CPUTYPE_FIELD(cputype_default_irq_vector, default_irq_vector)
CPUTYPE_FIELD(cputype_address_bits, address_bits)
CPUTYPE_FIELD(cputype_address_shift, address_shift)
CPUTYPE_FIELD(cputype_endianess, endianess)
CPUTYPE_FIELD(cputype_databus_width, databus_width)
CPUTYPE_FIELD(cputype_align_unit, align_unit)
CPUTYPE_FIELD(cputype_max_inst_len, max_inst_len)
CPUTYPE_TEXT(cputype_name, CPU_INFO_NAME)
CPUTYPE_TEXT(cputype_core_family, CPU_INFO_CORE_FAMILY)
CPUTYPE_TEXT(cputype_core_version, CPU_INFO_CORE_VERSION)
CPUTYPE_TEXT(cputype_core_file, CPU_INFO_CORE_FILE)
CPUTYPE_TEXT(cputype_core_credits, CPU_INFO_CORE_CREDITS)
CPUTYPE_TEXT(cputype_reg_layout, CPU_INFO_REG_LAYOUT)
CPUTYPE_TEXT(cputype_win_layout, CPU_INFO_WIN_LAYOUT)

uint32_t cputype_address_mask(int type) {
  const CpuInterface* row = type_row(type, __func__);
  return row != nullptr ? address_mask_of(row->address_bits) : 0;
}

int cputype_map_irq(int cpu, int code, int* vector) {
  if (bad_cpu(cpu, __func__)) {
    *vector = 0;
    return 0;
  }
  switch (cpu_runtime[cpu].type) {
    case CPU_Z80:
      *vector = code;
      return 0;
    case CPU_68000:
    case CPU_68020:
      *vector = -1;
      return code;
    default:
      *vector = code;
      return code;
  }
}

void cpu_print_all_states() {
  // Each dump reuses the same buffer, so it is printed before the next one is built.
  for (int cpu = 0; cpu < cpu_count; cpu++) std::printf("%s\n", cpunum_dump_state(cpu));
  std::fflush(stdout);
}
