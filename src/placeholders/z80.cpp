// Stand-in for the Z80 core's row until the core lands: the table constants
// and texts are right, but the row has no register set and cannot be set up.
#include "memory.h"
#include "placeholders/core_row.h"

namespace {
int z80_placeholder_icount;
void consume_cycles(int) {}
const void* get_cycle_table(int) { return nullptr; }
void set_cycle_tbl(int, void*) {}
const char* get_info(void*, int code) {
  return placeholder_core::info(code, "Z80", "Zilog Z80", "0.0", "src/cpu/z80/z80.cpp");
}

constexpr CpuInterface make_row() {
  CpuInterface r = placeholder_core::row(
      CPU_Z80, get_info, &z80_placeholder_icount,
      {1, 0xff, -1000, 8, mem8_a16_read_byte, mem8_a16_write_byte, mem8_a16_set_op_base, 16, 0, 1, 4});
  r.consume_cycles = consume_cycles;
  r.get_cycle_table = get_cycle_table;
  r.set_cycle_tbl = set_cycle_tbl;
  return r;
}
}  // namespace

extern const CpuInterface z80_cpu_interface = make_row();
