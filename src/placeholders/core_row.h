// Shared pieces of the stand-in CPU rows (z80.cpp, m68000.cpp, m68020.cpp):
// a core that does nothing and has no register set, so it cannot be set up.
#pragma once

#include <cstring>

#include "cpuintrf.h"

namespace placeholder_core {

inline void init() {}
inline void reset(void*) {}
inline void shutdown() {}
inline int execute(int cycles) { return cycles; }
inline unsigned get_context(void*) { return 0; }
inline void set_context(void*) {}
inline unsigned get_reg(int) { return 0; }
inline void set_reg(int, unsigned) {}
inline void set_irq_line(int, int) {}
inline void set_irq_ack_callback(IrqAckCallback) {}
inline unsigned dasm(char* buffer, unsigned) {
  std::strcpy(buffer, "???");
  return 1;
}

// The info texts of a stand-in row.
inline const char* info(int code, const char* name, const char* family, const char* version, const char* file) {
  switch (code) {
    case CPU_INFO_NAME: return name;
    case CPU_INFO_CORE_FAMILY: return family;
    case CPU_INFO_CORE_VERSION: return version;
    case CPU_INFO_CORE_FILE: return file;
    default: return "";
  }
}

struct BusConstants {
  int irq_lines, default_vector, default_line, databus_width;
  int (*read_byte)(uint32_t);
  void (*write_byte)(uint32_t, int);
  void (*set_op_base)(uint32_t);
  int address_bits, endianess, align_unit, max_inst_len;
};

constexpr CpuInterface row(int type, const char* (*get_info)(void*, int), int* icount, const BusConstants& b) {
  return CpuInterface{type, init, reset, shutdown, execute, nullptr, get_context, set_context, nullptr, nullptr,
                      get_reg, set_reg, set_irq_line, set_irq_ack_callback, get_info, dasm,
                      b.irq_lines, b.default_vector, icount, 1.0, b.default_line, b.databus_width,
                      b.read_byte, b.write_byte, 0, b.set_op_base,
                      0, b.address_bits, b.endianess, b.align_unit, b.max_inst_len};
}

}  // namespace placeholder_core
