// Stand-in for the memory system until it lands: no maps, every read gives 0.
#include "memory.h"

// Meets the memory interface with globals that start at zero or null and functions without effect.
// memory_init returns 1 although it fills no table and no base pointer.
uint8_t* op_fetch_base;
uint8_t* arg_fetch_base;
uint32_t mem_address_mask;
uint8_t* mem_read_table;
uint8_t fetch_region_handler;
uint8_t* bank_base[32];
uint32_t fetch_window_start;
uint32_t fetch_window_size;

int memory_init() { return 1; }
void memory_shutdown() {}
void memory_set_context(int) {}

// The address is ignored here and in the handlers below, and a written value is not kept for a
// later read.
int mem8_a16_read_byte(uint32_t) { return 0; }
void mem8_a16_write_byte(uint32_t, int) {}
void mem8_a16_set_op_base(uint32_t) {}
int port8_a16_read_byte(uint32_t) { return 0; }
void port8_a16_write_byte(uint32_t, int) {}

int mem16_a24be_read_byte(uint32_t) { return 0; }
int mem16_a24be_read_word(uint32_t) { return 0; }
void mem16_a24be_write_byte(uint32_t, int) {}
void mem16_a24be_write_word(uint32_t, int) {}
void mem16_a24be_set_op_base(uint32_t) {}

int mem32_a32be_read_byte(uint32_t) { return 0; }
void mem32_a32be_write_byte(uint32_t, int) {}
void mem32_a32be_set_op_base(uint32_t) {}
