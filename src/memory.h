// The memory system: maps, lookup tables, accessors per bus layout, banks and
// the opcode base of the active CPU.  (Initial contract; the memory system
// fills in the rest.)
#pragma once

#include <cstdint>

// Building and tearing down the memory system of a run; memory_init returns
// 1 on success.  memory_set_context makes a CPU's tables the active ones.
int memory_init();
void memory_shutdown();
void memory_set_context(int cpu);

// Fetch state of the active CPU.
extern uint8_t* op_fetch_base;     // opcodes at op_fetch_base + (pc & mem_address_mask)
extern uint8_t* arg_fetch_base;    // operands at arg_fetch_base + (pc & mem_address_mask)
extern uint32_t mem_address_mask;  // address mask of the active CPU's memory space
extern uint8_t* mem_read_table;    // first-level read table of the active CPU
extern uint8_t fetch_region_handler;
extern uint8_t* bank_base[32];

// 8-bit bus, 16 address bits (Z80) and its port space.
int mem8_a16_read_byte(uint32_t address);
void mem8_a16_write_byte(uint32_t address, int data);
void mem8_a16_set_op_base(uint32_t pc);
int port8_a16_read_byte(uint32_t port);
void port8_a16_write_byte(uint32_t port, int data);

// 16-bit big-endian bus, 24 address bits (68000).
int mem16_a24be_read_byte(uint32_t address);
int mem16_a24be_read_word(uint32_t address);
void mem16_a24be_write_byte(uint32_t address, int data);
void mem16_a24be_write_word(uint32_t address, int data);
void mem16_a24be_set_op_base(uint32_t pc);

// 32-bit big-endian bus, 32 address bits (68020).
int mem32_a32be_read_byte(uint32_t address);
void mem32_a32be_write_byte(uint32_t address, int data);
void mem32_a32be_set_op_base(uint32_t pc);
