// Stand-in for the 68000 core's row until the core lands: the table constants
// and texts are right, but the row has no register set and cannot be set up.
#include "memory.h"
#include "placeholders/core_row.h"

int m68000_cycles_left;  // shared by both 68000-family rows

namespace {
const char* get_info(void*, int code) {
  return placeholder_core::info(code, "68000", "Motorola 68K", "0.16", "src/cpu/m68000/asmintf.cpp");
}
}  // namespace

extern const CpuInterface m68000_cpu_interface = placeholder_core::row(
    CPU_68000, get_info, &m68000_cycles_left,
    {8, -1, -1, 16, mem16_a24be_read_byte, mem16_a24be_write_byte, mem16_a24be_set_op_base, 24, 1, 2, 10});
