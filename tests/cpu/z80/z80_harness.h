// Test machine for the Z80 core: 64 KB of RAM behind the memory accessors,
// a port space whose reads come from a script and whose accesses are logged,
// and an optional log of every data access.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cpu/z80/z80.h"

namespace z80test {

struct Access {
  char kind;  // 'r' 'w' memory, 'i' 'o' port
  uint32_t address;
  unsigned value;
  bool operator==(const Access&) const = default;
};

struct Bus {
  uint8_t ram[0x10000];
  bool log_accesses = false;
  std::vector<Access> log;               // data accesses (when log_accesses) and every port access
  std::function<unsigned(uint32_t)> port_read;  // null: 0xff
  std::function<void(char, uint32_t, unsigned)> on_access;  // called after each logged access
  std::vector<std::string> errorlog;     // lines the core wrote to the error log
  // Called by the op-base setter with the new PC; 0xffffffff: bases set.
  uint32_t (*fetch_hook)(uint32_t pc) = nullptr;
};

extern Bus bus;

// Clears RAM and logs and points the fetch state at RAM.
void bus_reset();
// Re-points the fetch state at RAM (after a test changed it).
void bus_map_ram();
// Gives addresses 0x0000-0x000f a memory area of their own, so that every
// jump into them goes through the op-base setter and its fetch hook.
void bus_trap_low_block(bool on);
// Sends every data access through the accessors and logs it.
void bus_log_accesses(bool on);

// Reset the core and load registers as a test sets them.
void cpu_reset();

}  // namespace z80test
