// Stand-in for the 68020 core's row until the core lands: the table constants
// and texts are right, but the row has no register set and cannot be set up.
#include "memory.h"
#include "placeholders/core_row.h"

extern int m68000_cycles_left;  // shared by both 68000-family rows

namespace {
const char* get_info(void*, int code) {
  return placeholder_core::info(code, "68020", "Motorola 68K", "0.0", "src/cpu/m68000/m68kvorn.cpp");
}
}  // namespace

extern const CpuInterface m68020_cpu_interface = placeholder_core::row(
    CPU_68020, get_info, &m68000_cycles_left,
    {8, -1, -1, 32, mem32_a32be_read_byte, mem32_a32be_write_byte, mem32_a32be_set_op_base, 32, 1, 4, 10});
