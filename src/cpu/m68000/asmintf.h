// The M68000 core of the main CPU: register record, memory slots, the
// 65536-entry handler table and the core's row of the CPU interface.
#pragma once

#include <cstdint>

#include "cpu/m68000/m68kshared.h"
#include "cpuintrf.h"

// What a reset parameter points to: the readers that replace slots 8 to 12.
struct M68kPcrelReaders {
  int (*read_pcrel_byte)(uint32_t address);
  int (*read_pcrel_word)(uint32_t address);
  uint32_t (*read_pcrel_long)(uint32_t address);
  int (*spare_read_word)(uint32_t address);
  uint32_t (*spare_read_long)(uint32_t address);
};

// The RESET instruction's hook; it receives the word after the RESET opcode.
using M68kResetHook = void (*)(int next_word);

struct M68000Context {
  uint32_t D[8];
  uint32_t A[8];      // A7 is the stack pointer of the current mode
  uint32_t ISP;       // supervisor stack pointer while in user mode
  uint32_t sr_high;   // T, S and the interrupt mask, kept as written
  uint32_t ccr_flags; // N, Z, V, C in host form (C 0x1, Z 0x40, N 0x80, V 0x800)
  uint32_t x_flag;    // X in bit 0
  uint32_t PC;
  uint32_t INT_LEVEL; // pending level in bits 0-2, 0x80 while stopped
  uint16_t SR;        // packed status register of the save state
  IrqAckCallback irq_ack;
  uint32_t PPC;
  M68kResetHook reset_hook;
  uint32_t SFC;
  uint32_t DFC;
  uint32_t USP;       // user stack pointer while in supervisor mode
  uint32_t VBR;
  uint32_t m68010_mode;
  uint32_t jump_target;  // unmasked value of the last jump target
  M68kMemoryAccess memory_access;
  uint32_t halted;    // set by a double address error; cleared by reset
};

// An opcode handler: gets the opcode and its address, returns the next PC.
using M68kHandler = uint32_t (*)(uint32_t opcode, uint32_t pc);

extern M68kMemoryAccess m68000_active_memory;
extern M68kHandler m68000_jump_table[65536];
extern const uint32_t m68000_ccr_table[32];
extern const uint8_t m68000_exception_cycles[48];
extern const uint8_t m68000_reg_layout[];
extern const uint8_t m68000_win_layout[20];
extern const M68kMemoryAccess m68000_default_memory;
extern const CpuInterface m68000_cpu_interface;

void m68000_init();
void m68000_reset(void* param);
void m68000_shutdown();
int m68000_execute(int cycles);
unsigned m68000_get_context(void* dst);
void m68000_set_context(void* src);
unsigned m68000_get_reg(int regnum);
void m68000_set_reg(int regnum, unsigned value);
void m68000_set_irq_line(int line, int state);
void m68000_set_irq_ack_callback(IrqAckCallback callback);
const char* m68000_get_info(void* context, int code);
unsigned m68000_dasm(char* buffer, unsigned pc);

void m68000_assert_irq_level(int level);
void m68000_clear_irq_level();
void m68000_set_reset_callback(M68kResetHook hook);

uint32_t m68000_read_long(uint32_t address);
void m68000_write_long(uint32_t address, uint32_t data);
void m68000_rebase_pc(uint32_t pc);

void m68000_state_presave();
void m68000_state_postload();

// Fills m68000_jump_table from the opcode pattern list.
void m68000_build_jump_table();

// The handlers the table builder gives to opcodes no form claims, and to
// lines 1010 and 1111.
extern const M68kHandler m68000_illegal_handler;
extern const M68kHandler m68000_line_a_handler;
extern const M68kHandler m68000_line_f_handler;

// Facts of the table builder: the mnemonic of the form that claims an opcode
// ("" for none), the number of runs of equal handlers in the table, and the
// number of distinct handlers.
const char* m68000_form_name(uint32_t opcode);
int m68000_jump_run_count();
int m68000_handler_count();
