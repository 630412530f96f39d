// Stand-in for the 68000 core's row until the core lands: the table constants
// and texts are right, but the row has no register set and cannot be set up.
#include <cstring>

#include "cpuintrf.h"
#include "memory.h"

int m68000_cycles_left;  // shared by both 68000-family rows

namespace {
void init() {}
void reset(void*) {}
void shutdown() {}
int execute(int cycles) { return cycles; }
unsigned get_context(void*) { return 0; }
void set_context(void*) {}
unsigned get_reg(int) { return 0; }
void set_reg(int, unsigned) {}
void set_irq_line(int, int) {}
void set_irq_ack_callback(IrqAckCallback) {}
const char* get_info(void*, int code) {
  switch (code) {
    case CPU_INFO_NAME: return "68000";
    case CPU_INFO_CORE_FAMILY: return "Motorola 68K";
    case CPU_INFO_CORE_VERSION: return "0.16";
    case CPU_INFO_CORE_FILE: return "src/cpu/m68000/asmintf.cpp";
    default: return "";
  }
}
unsigned dasm(char* buffer, unsigned) {
  std::strcpy(buffer, "???");
  return 2;
}
}  // namespace

extern const CpuInterface m68000_cpu_interface = {
    CPU_68000, init, reset, shutdown, execute, nullptr, get_context, set_context,
    nullptr, nullptr, get_reg, set_reg, set_irq_line, set_irq_ack_callback, get_info, dasm,
    8, -1, &m68000_cycles_left, 1.0, -1, 16,
    mem16_a24be_read_byte, mem16_a24be_write_byte, 0, mem16_a24be_set_op_base,
    0, 24, 1, 2, 10,
};
