// The second 68000-family core (68000, 68010, 68EC020 and 68020 kinds): its
// register record, the opcode table and execution loop, exceptions and
// interrupts, the data accesses, and its row of the CPU interface.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cpu/m68000/m68kshared.h"
#include "cpuintrf.h"

using M68020Handler = void (*)();
using M68020AckHook = int (*)(int level);
using M68020ValueHook = uint32_t (*)(uint32_t value);
using M68020PlainHook = void (*)();

// CPU kinds by number, and the kind bits they select.
enum M68020Kind : int {
  M68020_KIND_68000 = 1,
  M68020_KIND_68010 = 2,
  M68020_KIND_68EC020 = 3,
  M68020_KIND_68020 = 4,
};
constexpr uint32_t M68020_BIT_68000 = 1, M68020_BIT_68010 = 2, M68020_BIT_68EC020 = 4, M68020_BIT_68020 = 8;

// Indexes of the tuning words.
enum M68020Tuning : int {
  M68020_TUNE_BCC_BYTE_FALSE = 0,
  M68020_TUNE_BCC_WORD_FALSE = 1,
  M68020_TUNE_DBCC_TAKEN = 2,
  M68020_TUNE_DBCC_EXPIRED = 3,
  M68020_TUNE_SCC_TRUE = 4,
  M68020_TUNE_MOVEM_WORD_SHIFT = 5,
  M68020_TUNE_MOVEM_LONG_SHIFT = 6,
  M68020_TUNE_SHIFT_COUNT_SHIFT = 7,
  M68020_TUNE_RESET = 8,
};

struct M68020Context {
  uint32_t kind_bit;        // 1 68000, 2 68010, 4 68EC020, 8 68020
  uint32_t regs[16];        // D0-D7, A0-A7; A7 is the active stack pointer
  uint32_t prev_pc;         // address of the instruction being executed
  uint32_t pc;              // next word to fetch
  uint32_t stack_bank[7];   // 0 USP, 4 ISP, 6 MSP; the active one is stale
  uint32_t vbr, sfc, dfc, cacr, caar;
  uint32_t opcode;          // the opcode word being executed
  uint32_t trace1;          // 0 or 0x8000
  uint32_t trace0;          // 0 or 0x4000
  uint32_t supervisor;      // 0 or 4
  uint32_t master;          // 0 or 2
  uint32_t flag_x;          // bit 8
  uint32_t flag_n;          // bit 7
  uint32_t flag_notz;       // 0 when Z is set
  uint32_t flag_v;          // bit 7
  uint32_t flag_c;          // bit 8
  uint32_t irq_mask;        // mask << 8
  uint32_t irq_level;       // input level << 8
  int32_t irq_cycles;       // cycles of interrupts not yet charged
  uint32_t halt_bits;       // bit 0 stopped by STOP, bit 1 halted
  uint32_t prefetch_addr;   // 4-aligned address of the prefetch long
  uint32_t prefetch_data;   // the long there, big-endian
  uint32_t addr_mask;       // applied to every data address
  uint32_t sr_valid_mask;   // SR bits of the kind
  int32_t tuning[9];
  const uint8_t* kind_cycles;            // 65536 base cycles of the kind
  const uint8_t* kind_exception_cycles;  // 256 exception cycles of the kind
  M68020AckHook irq_ack_hook;
  M68020ValueHook bkpt_ack_hook;
  M68020PlainHook reset_hook;
  M68020ValueHook pc_change_hook;
  M68020ValueHook fc_hook;
  M68020PlainHook insn_hook;
};

// The live record.
extern M68020Context m68020_context;

// The core's active memory record, and the two constant ones it is filled from.
extern M68kMemoryAccess m68020_memory;
extern const M68kMemoryAccess m68020_memory_a32;
extern const M68kMemoryAccess m68020_memory_a24;

// ---- registers and state -------------------------------------------------

// Internal register numbers of m68020_get_register and m68020_set_register.
enum M68020Register : int {
  M68020_R_D0 = 0,
  M68020_R_A0 = 8,
  M68020_R_A7 = 15,
  M68020_R_PC = 16,
  M68020_R_SR = 17,
  M68020_R_SP = 18,
  M68020_R_USP = 19,
  M68020_R_ISP = 20,
  M68020_R_MSP = 21,
  M68020_R_SFC = 22,
  M68020_R_DFC = 23,
  M68020_R_VBR = 24,
  M68020_R_CACR = 25,
  M68020_R_CAAR = 26,
  M68020_R_PREF_ADDR = 27,
  M68020_R_PREF_DATA = 28,
  M68020_R_PPC = 29,
  M68020_R_IR = 30,
  M68020_R_KIND = 31,
};

uint32_t m68020_sr_of(const M68020Context& c);
void m68020_set_sr(uint32_t value);
// The same without the pending-interrupt check.
void m68020_load_sr(uint32_t value);
uint32_t m68020_get_register(const M68020Context* context, int reg);
uint32_t m68020_set_register(int reg, uint32_t value);
int m68020_set_kind(int kind);
unsigned m68020_context_size();
unsigned m68020_copy_context_out(void* dst);
void m68020_copy_context_in(const void* src);

// The save words beside the record.
extern uint16_t m68020_save_sr;
extern int m68020_save_stopped;
extern int m68020_save_halted;
void m68020_pre_save();
void m68020_post_load();

// ---- opcode table and loop ----------------------------------------------

struct M68020OpcodeRow {
  M68020Handler handler;
  uint32_t mask;
  uint32_t match;
  uint8_t cycles[3];  // 68000, 68010, 68020 classes
  uint8_t pad;
};

// A row as a handler file defines it, with its family mnemonic.
struct M68020RowDef {
  M68020OpcodeRow row;
  const char* mnemonic;
};
struct M68020RowSpan {
  const M68020RowDef* rows;
  size_t count;
};

// The rows as entered, ended by an all-zero row, and each row's mnemonic.
extern const M68020OpcodeRow* m68020_opcode_rows;
extern const char* const* m68020_row_mnemonics;
extern size_t m68020_opcode_row_count;

extern M68020Handler m68020_handler_table[65536];
extern uint8_t m68020_cycle_tables[3][65536];
extern int m68020_tables_built;
extern int m68020_slice_cycles;

// Builds the tables from every handler file's rows.  Rows given twice, or a
// list too long, print a message and end the program with exit code 1.
void m68020_build_opcode_tables();
// The same from a given list (the build and its checks, for tests).
void m68020_build_opcode_tables_from(const M68020RowSpan* spans, size_t span_count);
// The mnemonic of the row that claims an opcode ("" when none does).
const char* m68020_opcode_mnemonic(uint32_t opcode);

void m68020_core_init();
int m68020_core_execute(int cycles);
int m68020_slice_used();
int m68020_slice_left();
void m68020_slice_adjust(int n);
void m68020_slice_end();
void m68020_halt();

// ---- exceptions and interrupts -------------------------------------------

extern const uint8_t (&m68020_exception_cycle_tables)[3][256];
extern const uint8_t (&m68020_exception_cycles)[3][256];  // the same tables

// Frames: the kind's own for every exception, or the trap class's (format 2
// on the 68EC020 and 68020 kinds).
enum class M68020Frame { normal, trap };

void m68020_raise_exception(uint32_t vector, uint32_t stacked_pc, M68020Frame frame);
void m68020_raise_illegal();
void m68020_raise_privilege_violation();
void m68020_raise_line_a();
void m68020_raise_line_f();
void m68020_raise_format_error();
void m68020_raise_trap(uint32_t vector);
void m68020_take_interrupt(uint32_t level);
void m68020_set_irq_level(int level);
void m68020_check_interrupts();
void m68020_pulse_reset();
void m68020_illegal_handler();
void m68020_line_a_handler();
void m68020_line_f_handler();

M68020AckHook m68020_set_int_ack_hook(M68020AckHook hook);
M68020ValueHook m68020_set_bkpt_ack_hook(M68020ValueHook hook);
M68020PlainHook m68020_set_reset_hook(M68020PlainHook hook);
M68020ValueHook m68020_set_pc_change_hook(M68020ValueHook hook);
M68020ValueHook m68020_set_fc_hook(M68020ValueHook hook);
M68020PlainHook m68020_set_insn_hook(M68020PlainHook hook);

// ---- the CPU interface row -----------------------------------------------

void m68020_init();
void m68020_reset(void* param);
void m68020_shutdown();
int m68020_execute(int cycles);
unsigned m68020_get_context(void* dst);
void m68020_set_context(void* src);
unsigned m68020_get_reg(int regnum);
void m68020_set_reg(int regnum, unsigned value);
void m68020_set_irq_line(int line, int state);
void m68020_set_irq_ack_callback(IrqAckCallback callback);
const char* m68020_get_info(void* context, int code);
unsigned m68020_dasm(char* buffer, unsigned pc);
void m68020_state_register(const char* module);

void m68020_rebase_a32(uint32_t pc);
void m68020_rebase_a24(uint32_t pc);

extern const uint8_t m68020_reg_layout[];
extern const uint8_t m68020_win_layout[20];
extern const CpuInterface m68020_cpu_interface;

// ---- the steps every handler uses, inline ---------------------------------

#include "cpu/m68000/m68kvorn_steps.h"
