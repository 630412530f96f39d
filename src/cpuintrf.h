// The uniform face of the CPU cores: one CpuInterface row per CPU type, the
// per-CPU run-time copies, the active-CPU stack and the cpunum_/activecpu_/
// cputype_ accessors.
#pragma once

#include <cstdint>

enum CpuType : int {
  CPU_DUMMY = 0,
  CPU_Z80 = 1,
  CPU_68000 = 2,
  CPU_68020 = 3,
  CPU_COUNT = 4
};

constexpr uint32_t CPU_FLAG_PORT16 = 0x4000;
constexpr uint32_t CPU_FLAG_AUDIO = 0x8000;
constexpr uint32_t CPU_TYPE_MASK = 0xff;

constexpr int CPU_REG_PC = -2;
constexpr int CPU_NMI_LINE = 127;
constexpr int MAX_CPU = 8;

// Line states passed from the scheduler to the cores (state - 100 reaches the core).
constexpr int CORE_LINE_CLEAR = 100;
constexpr int CORE_LINE_ASSERT = 101;

// get_info codes; below 0x80 a register number.
enum CpuInfoCode : int {
  CPU_INFO_FLAGS = 0x80,
  CPU_INFO_NAME = 0x81,
  CPU_INFO_CORE_FAMILY = 0x82,
  CPU_INFO_CORE_VERSION = 0x83,
  CPU_INFO_CORE_FILE = 0x84,
  CPU_INFO_CORE_CREDITS = 0x85,
  CPU_INFO_REG_LAYOUT = 0x86,
  CPU_INFO_WIN_LAYOUT = 0x87
};

using IrqAckCallback = int (*)(int line);

struct CpuInterface {
  int type_id;
  void (*init)();
  void (*reset)(void* param);
  void (*shutdown)();
  int (*execute)(int cycles);
  void (*consume_cycles)(int cycles);            // may be null
  unsigned (*get_context)(void* dst);
  void (*set_context)(void* src);
  const void* (*get_cycle_table)(int which);      // may be null
  void (*set_cycle_tbl)(int which, void* table);  // may be null
  unsigned (*get_reg)(int regnum);
  void (*set_reg)(int regnum, unsigned value);
  void (*set_irq_line)(int line, int state);
  void (*set_irq_ack_callback)(IrqAckCallback callback);
  const char* (*get_info)(void* context, int code);
  unsigned (*dasm)(char* buffer, unsigned pc);
  int irq_line_count;
  int default_irq_vector;
  int* icount;
  double overclock;
  int default_irq_line;
  int databus_width;
  int (*read_byte)(uint32_t address);
  void (*write_byte)(uint32_t address, int data);
  int pc_byte_base;
  void (*set_op_base)(uint32_t pc);
  int address_shift;
  int address_bits;
  int endianess;
  int align_unit;
  int max_inst_len;
};

// The static table, indexed by CPU type number.
extern CpuInterface cpuintrf[CPU_COUNT];

struct CpuRuntime {
  CpuInterface intf;
  int type;
  int family;
  void* context;
  unsigned context_size;
};

extern CpuRuntime cpu_runtime[MAX_CPU];
extern int cpu_count;
extern int active_cpu;

// Set-up and teardown.
int cpuintrf_check_ids();
int cpunum_setup(int cpu, int type);
void cpunum_shutdown(int cpu);
void cpu_push_active(int cpu);
void cpu_pop_active();

// A CPU by number, pushed as active for the call.
int cpunum_execute(int cpu, int cycles);
void cpunum_reset(int cpu, void* param, IrqAckCallback ack);
int cpunum_read_byte(int cpu, uint32_t address);
void cpunum_write_byte(int cpu, uint32_t address, int data);
const void* cpunum_get_cycle_table(int cpu, int which);
void cpunum_set_cycle_tbl(int cpu, int which, void* table);
unsigned cpunum_get_reg(int cpu, int regnum);
void cpunum_set_reg(int cpu, int regnum, unsigned value);
uint32_t cpunum_get_pc_byte(int cpu);
void cpunum_set_op_base(int cpu, uint32_t pc);
unsigned cpunum_dasm(int cpu, char* buffer, unsigned pc);
const char* cpunum_flags(int cpu);
const char* cpunum_dump_reg(int cpu, int regnum);
const char* cpunum_dump_state(int cpu);

// A CPU by number, without pushing it.
void* cpunum_get_context_ptr(int cpu);
int cpunum_default_irq_line(int cpu);
int cpunum_default_irq_vector(int cpu);
int cpunum_address_bits(int cpu);
uint32_t cpunum_address_mask(int cpu);
int cpunum_address_shift(int cpu);
int cpunum_endianess(int cpu);
int cpunum_databus_width(int cpu);
int cpunum_align_unit(int cpu);
int cpunum_max_inst_len(int cpu);
const char* cpunum_name(int cpu);
const char* cpunum_core_family(int cpu);
const char* cpunum_core_version(int cpu);
const char* cpunum_core_file(int cpu);
const char* cpunum_core_credits(int cpu);
const char* cpunum_reg_layout(int cpu);
const char* cpunum_win_layout(int cpu);

// The active CPU.
void activecpu_adjust_icount(int delta);
int activecpu_get_icount();
void activecpu_reset_banking();
void activecpu_set_irq_line(int line, int state);
const void* activecpu_get_cycle_table(int which);
void activecpu_set_cycle_tbl(int which, void* table);
unsigned activecpu_get_reg(int regnum);
void activecpu_set_reg(int regnum, unsigned value);
uint32_t activecpu_get_pc_byte();
void activecpu_set_op_base(uint32_t pc);
unsigned activecpu_dasm(char* buffer, unsigned pc);
const char* activecpu_flags();
const char* activecpu_dump_reg(int regnum);
const char* activecpu_dump_state();
int activecpu_default_irq_line();
int activecpu_default_irq_vector();
int activecpu_address_bits();
uint32_t activecpu_address_mask();
int activecpu_address_shift();
int activecpu_endianess();
int activecpu_databus_width();
int activecpu_align_unit();
int activecpu_max_inst_len();
const char* activecpu_name();
const char* activecpu_core_family();
const char* activecpu_core_version();
const char* activecpu_core_file();
const char* activecpu_core_credits();
const char* activecpu_reg_layout();
const char* activecpu_win_layout();

// A CPU type (flag bits 8-15 removed first).
int cputype_default_irq_line(int type);
int cputype_default_irq_vector(int type);
int cputype_address_bits(int type);
uint32_t cputype_address_mask(int type);
int cputype_address_shift(int type);
int cputype_endianess(int type);
int cputype_databus_width(int type);
int cputype_align_unit(int type);
int cputype_max_inst_len(int type);
const char* cputype_name(int type);
const char* cputype_core_family(int type);
const char* cputype_core_version(int type);
const char* cputype_core_file(int type);
const char* cputype_core_credits(int type);
const char* cputype_reg_layout(int type);
const char* cputype_win_layout(int type);

int cputype_map_irq(int cpu, int code, int* vector);
void cpu_print_all_states();

// Test hook: replace a row of the table (a scriptable fake core in tests).
// Returns the row it replaced.
CpuInterface cpuintrf_replace_row(int type, const CpuInterface& row);
