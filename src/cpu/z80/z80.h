// Z80 CPU core: the sound CPU of every board.  Reached through the CPU_Z80
// row of the CPU interface table; the scheduler drives it with budgets of
// cycles, the interrupt layer with line changes.
#pragma once

#include <cstdint>

#include "cpuintrf.h"
#include "cpu/z80/z80_tables.h"

// A 16-bit register pair in the low half of a 32-bit field (the high half
// stays 0).  w[0] is the 16-bit value, as the save-state entries see it.
union Z80Pair {
  uint32_t d;
  uint16_t w[2];
  uint8_t b[4];
};

// One device of an interrupt daisy chain.  A list ends with param -1.
struct Z80DaisyEntry {
  void (*reset)(int param);  // may be null
  int (*ack)(int param);     // returns the vector; null answers 0xFF
  void (*reti)(int param);   // null does nothing
  int param;
};

struct Z80Context {
  int32_t prev_pc;  // PC at the start of the instruction; -1 after an interrupt
  Z80Pair PC, SP, AF, BC, DE, HL, IX, IY;
  Z80Pair AF2, BC2, DE2, HL2;
  uint8_t R;   // refresh counter, all 8 bits count
  uint8_t R2;  // bit 7 of R as last written by the program
  uint8_t IFF1, IFF2, HALT, IM, I;
  uint8_t irq_max;     // daisy devices in the chain (0 = none)
  int8_t request_irq;  // daisy device requesting service, -1 none
  int8_t service_irq;  // daisy device under service, -1 none
  uint8_t nmi_state, irq_state;
  uint8_t int_state[4];  // per device: bit 0 requests, bit 1 under service
  Z80DaisyEntry daisy[4];
  IrqAckCallback irq_ack;
  int32_t interrupt_cycles;  // owed for accepted interrupts, not yet charged
  uint8_t daisy_installed;   // devices installed by the last reset (not saved)
};

enum Z80CycleTableId : int {
  Z80_CYCLES_MAIN = 0,
  Z80_CYCLES_CB = 1,
  Z80_CYCLES_ED = 2,
  Z80_CYCLES_INDEXED = 3,
  Z80_CYCLES_INDEXED_CB = 4,
  Z80_CYCLES_EXTRA = 5
};

// Order of the handler tables (differs from the cycle tables).
enum Z80HandlerTableId : int {
  Z80_TABLE_MAIN = 0,
  Z80_TABLE_CB = 1,
  Z80_TABLE_DD = 2,
  Z80_TABLE_ED = 3,
  Z80_TABLE_FD = 4,
  Z80_TABLE_XYCB = 5
};

using Z80Handler = void (*)();

extern Z80Context z80;         // the live context
extern int z80_cycles_left;    // cycle counter of the running slice (the row's icount)
extern uint32_t z80_ea;        // effective address of the current instruction
extern int32_t z80_after_ei;   // 1 while EI runs its next instruction with an interrupt pending

// Replaceable cycle tables (z80_set_cycle_tbl), starting at z80_default_cycles.
extern const uint8_t* z80_cycle_tables[6];
extern const std::array<std::array<Z80Handler, 256>, 6> z80_handler_tables;

// The CPU_Z80 row.
void z80_init();
void z80_reset(void* param);
void z80_shutdown();
int z80_execute(int cycles);
void z80_consume_cycles(int cycles);
unsigned z80_get_context(void* dst);
void z80_set_context(void* src);
const void* z80_get_cycle_table(int which);
void z80_set_cycle_tbl(int which, void* table);
unsigned z80_get_reg(int regnum);
void z80_set_reg(int regnum, unsigned value);
void z80_set_irq_line(int line, int state);
void z80_set_irq_ack_callback(IrqAckCallback callback);
const char* z80_get_info(void* context, int code);
unsigned z80_dasm(char* buffer, unsigned pc);

// Takes a maskable interrupt if one can be taken (line change, EI, RETN).
void z80_accept_interrupt();

// Row constants.
constexpr int Z80_DEFAULT_IRQ_VECTOR = 0xff;
constexpr int Z80_DEFAULT_IRQ_LINE = -1000;
