// What the two 68000-family cores share: the memory record through which a
// core reaches memory, the register numbers of get_reg and set_reg, the
// acknowledge results and the cycle counter.
#pragma once

#include <cstdint>

// The 13 memory slots through which a core reaches memory.
struct M68kMemoryAccess {
  uint32_t opcode_xor;                      // 0: XOR on addresses into the opcode base
  int (*read_byte)(uint32_t address);       // 1
  int (*read_word)(uint32_t address);       // 2
  uint32_t (*read_long)(uint32_t address);  // 3
  void (*write_byte)(uint32_t address, int data);        // 4
  void (*write_word)(uint32_t address, int data);        // 5
  void (*write_long)(uint32_t address, uint32_t data);   // 6
  void (*rebase_pc)(uint32_t pc);                        // 7
  int (*read_pcrel_byte)(uint32_t address);              // 8
  int (*read_pcrel_word)(uint32_t address);              // 9
  uint32_t (*read_pcrel_long)(uint32_t address);         // 10
  int (*spare_read_word)(uint32_t address);              // 11
  uint32_t (*spare_read_long)(uint32_t address);         // 12
};

// Register numbers of get_reg and set_reg.
enum M68kRegisterNumber : int {
  M68K_REG_PC = 1,
  M68K_REG_ACTIVE_SP = 2,  // A7, the stack pointer of the current mode
  M68K_REG_ISP = 3,
  M68K_REG_USP = 4,
  M68K_REG_MSP = 5,
  M68K_REG_SR = 6,
  M68K_REG_VBR = 7,
  M68K_REG_SFC = 8,
  M68K_REG_DFC = 9,
  M68K_REG_CACR = 10,
  M68K_REG_CAAR = 11,
  M68K_REG_PREF_ADDR = 12,
  M68K_REG_PREF_DATA = 13,
  M68K_REG_D0 = 14,
  M68K_REG_A0 = 22,
  M68K_REG_A7 = 29,
  M68K_REG_PPC = -1,
  M68K_REG_SP = -3,
  M68K_REG_STACK_0 = -4  // -4 - n: the n-th long on the stack
};

constexpr int M68K_ACK_AUTOVECTOR = -1;
constexpr int M68K_ACK_SPURIOUS = -2;

// Cycles left in the current time slice, one word for both cores.
extern int m68000_cycles_left;
