// The test machine's bus: the memory and port accessors of the Z80 over a
// flat 64 KB RAM.  Included by exactly one source of each test binary.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "memory.h"
#include "z80_harness.h"

// Supplies the memory globals and accessors the Z80 core works with, all backed by bus.ram. The
// read and write tables decide whether data accesses use RAM directly or call the accessors, which
// can record them in bus.log. bus_reset clears the RAM, logs and hooks and maps everything as RAM,
// so hooks and logging are set after it.
uint8_t* op_fetch_base;
uint8_t* arg_fetch_base;
uint32_t mem_address_mask;
uint8_t* mem_read_table;
uint8_t* mem_write_table;
uint8_t fetch_region_handler;
uint8_t* bank_base[32];
int active_cpu;

namespace {
uint8_t read_table[0x1000];
uint8_t write_table[0x1000];
constexpr uint8_t kRam = 25;
constexpr uint8_t kHandler = 32;  // any handler: the core calls the accessors
}  // namespace

int mem8_a16_read_byte(uint32_t address) {
  using z80test::bus;
  address &= 0xffff;
  unsigned v = bus.ram[address];
  if (bus.log_accesses) {
    // The entry is logged before the callback runs, so on_access already finds it at the end of
    // bus.log.
    bus.log.push_back({'r', address, v});
    if (bus.on_access) bus.on_access('r', address, v);
  }
  return static_cast<int>(v);
}

void mem8_a16_write_byte(uint32_t address, int data) {
  using z80test::bus;
  address &= 0xffff;
  bus.ram[address] = static_cast<uint8_t>(data);
  if (bus.log_accesses) {
    bus.log.push_back({'w', address, static_cast<unsigned>(data & 0xff)});
    if (bus.on_access) bus.on_access('w', address, static_cast<unsigned>(data & 0xff));
  }
}

void mem8_a16_set_op_base(uint32_t pc) {
  if (z80test::bus.fetch_hook) {
    pc = z80test::bus.fetch_hook(pc);
    // The hook has dealt with the jump and set the fetch state itself, so the region must stay as
    // it left it.
    if (pc == 0xffffffffu) return;
  }
  // One table entry covers 16 bytes: 0x1008 uses entry 0x100, and 64 KB needs 0x1000 entries.
  fetch_region_handler = mem_read_table[(pc & mem_address_mask) >> 4];
}

int port8_a16_read_byte(uint32_t port) {
  using z80test::bus;
  // A port reads 0xff when no port_read is set. Port accesses are logged whether or not
  // log_accesses is on.
  unsigned v = bus.port_read ? bus.port_read(port) & 0xff : 0xff;
  bus.log.push_back({'i', port, v});
  if (bus.on_access) bus.on_access('i', port, v);
  return static_cast<int>(v);
}

void port8_a16_write_byte(uint32_t port, int data) {
  using z80test::bus;
  bus.log.push_back({'o', port, static_cast<unsigned>(data & 0xff)});
  if (bus.on_access) bus.on_access('o', port, static_cast<unsigned>(data & 0xff));
}

void errorlog_printf(const char* format, ...) {
  char line[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  z80test::bus.errorlog.push_back(line);
}

namespace z80test {

Bus bus;

void bus_map_ram() {
  std::memset(read_table, kRam, sizeof read_table);
  std::memset(write_table, kRam, sizeof write_table);
  mem_read_table = read_table;
  mem_write_table = write_table;
  mem_address_mask = 0xffff;
  op_fetch_base = arg_fetch_base = bus.ram;
  fetch_region_handler = kRam;
  bank_base[25] = bus.ram;
}

void bus_trap_low_block(bool on) { read_table[0] = on ? 1 : kRam; }

// Refills both tables completely, which also undoes bus_trap_low_block; a test that wants both
// sets the trap afterwards.
void bus_log_accesses(bool on) {
  bus.log_accesses = on;
  // Data accesses then reach the accessors; fetches still read RAM.
  std::memset(write_table, on ? kHandler : kRam, sizeof write_table);
  std::memset(read_table, on ? kHandler : kRam, sizeof read_table);
  fetch_region_handler = read_table[0];
}

void bus_reset() {
  std::memset(bus.ram, 0, sizeof bus.ram);
  bus.log.clear();
  bus.port_read = nullptr;
  bus.on_access = nullptr;
  bus.errorlog.clear();
  bus.fetch_hook = nullptr;
  bus.log_accesses = false;
  bus_map_ram();
}

void cpu_reset() {
  z80_reset(nullptr);
  // Restores all six tables, so the core keeps no pointer to an array that a test passed in.
  for (int i = 0; i < 6; i++)
    z80_set_cycle_tbl(i, const_cast<uint8_t*>(z80_default_cycles[i].data()));
  z80_after_ei = 0;
}

}  // namespace z80test
