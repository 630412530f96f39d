// The 68000 core's row of the CPU interface and its save-state entries.
#include "cpu/m68000/asmintf_core.h"
#include "memory.h"
#include "state.h"

// Connects the 68000 core to the rest of the emulator: the init function registers the live
// register record with the save-state system under the active CPU's number, and the constant table
// lists the entry points and bus properties callers use. The entries hold addresses into ctx, so
// they refer to whatever the live record contains at the time.
extern int m68000_stopped;
extern uint32_t m68000_state_dummy;

void m68000_init() {
  using m68k::ctx;
  const int cpu = active_cpu;
  const char* m = "m68000";
  // Registers this core does not hold all point at one shared word, which keeps the entry names
  // and order equal to those in m68020_state_register.
  uint32_t* dummy = &m68000_state_dummy;
  state_save_add_u32(m, cpu, "D", ctx.D, 8);
  state_save_add_u32(m, cpu, "A", ctx.A, 8);
  state_save_add_u32(m, cpu, "PPC", &ctx.PPC, 1);
  state_save_add_u32(m, cpu, "PC", &ctx.PC, 1);
  state_save_add_u32(m, cpu, "USP", &ctx.USP, 1);
  state_save_add_u32(m, cpu, "ISP", &ctx.ISP, 1);
  state_save_add_u32(m, cpu, "MSP", dummy, 1);
  state_save_add_u32(m, cpu, "VBR", &ctx.VBR, 1);
  state_save_add_u32(m, cpu, "SFC", &ctx.SFC, 1);
  state_save_add_u32(m, cpu, "DFC", &ctx.DFC, 1);
  state_save_add_u32(m, cpu, "CACR", dummy, 1);
  state_save_add_u32(m, cpu, "CAAR", dummy, 1);
  state_save_add_u16(m, cpu, "SR", &ctx.SR, 1);
  state_save_add_u32(m, cpu, "INT_LEVEL", &ctx.INT_LEVEL, 1);
  state_save_add_u32(m, cpu, "INT_CYCLES", reinterpret_cast<uint32_t*>(&m68000_cycles_left), 1);
  state_save_add_int(m, cpu, "STOPPED", &m68000_stopped);
  state_save_add_int(m, cpu, "HALTED", reinterpret_cast<int*>(dummy));
  state_save_add_u32(m, cpu, "PREF_ADDR", dummy, 1);
  state_save_add_u32(m, cpu, "PREF_DATA", dummy, 1);
  state_save_presave_add(m68000_state_presave);
  state_save_postload_add(m68000_state_postload);
}

// The initializers are positional, so their order must follow the CpuInterface declaration.
// constinit makes compilation fail if the table would need run-time initialization.
extern constinit const CpuInterface m68000_cpu_interface = {
    CPU_68000,
    m68000_init,
    m68000_reset,
    m68000_shutdown,
    m68000_execute,
    nullptr,
    m68000_get_context,
    m68000_set_context,
    nullptr,
    nullptr,
    m68000_get_reg,
    m68000_set_reg,
    m68000_set_irq_line,
    m68000_set_irq_ack_callback,
    m68000_get_info,
    m68000_dasm,
    8,
    -1,
    &m68000_cycles_left,
    1.0,
    -1,
    16,
    mem16_a24be_read_byte,
    mem16_a24be_write_byte,
    0,
    mem16_a24be_set_op_base,
    0,
    24,
    1,
    2,
    10,
};
