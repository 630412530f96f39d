// Stand-in for the Z80 core's row until the core lands: the table constants
// and texts are right, but the row has no register set and cannot be set up.
#include <cstring>

#include "cpuintrf.h"
#include "memory.h"

namespace {
int z80_placeholder_icount;
void init() {}
void reset(void*) {}
void shutdown() {}
int execute(int cycles) { return cycles; }
void consume_cycles(int) {}
unsigned get_context(void*) { return 0; }
void set_context(void*) {}
const void* get_cycle_table(int) { return nullptr; }
void set_cycle_tbl(int, void*) {}
unsigned get_reg(int) { return 0; }
void set_reg(int, unsigned) {}
void set_irq_line(int, int) {}
void set_irq_ack_callback(IrqAckCallback) {}
const char* get_info(void*, int code) {
  switch (code) {
    case CPU_INFO_NAME: return "Z80";
    case CPU_INFO_CORE_FAMILY: return "Zilog Z80";
    case CPU_INFO_CORE_VERSION: return "0.0";
    case CPU_INFO_CORE_FILE: return "src/cpu/z80/z80.cpp";
    default: return "";
  }
}
unsigned dasm(char* buffer, unsigned) {
  std::strcpy(buffer, "???");
  return 1;
}
}  // namespace

extern const CpuInterface z80_cpu_interface = {
    CPU_Z80, init, reset, shutdown, execute, consume_cycles, get_context, set_context,
    get_cycle_table, set_cycle_tbl, get_reg, set_reg, set_irq_line, set_irq_ack_callback, get_info, dasm,
    1, 0xff, &z80_placeholder_icount, 1.0, -1000, 8,
    mem8_a16_read_byte, mem8_a16_write_byte, 0, mem8_a16_set_op_base,
    0, 16, 0, 1, 4,
};
