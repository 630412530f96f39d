// Test machine for the Z80 core: one CPU_Z80 on the real memory system, with
// 64 KB of RAM (its region), a port space whose reads come from a script and
// whose accesses are logged, and ranges of memory that can be put behind
// logging handlers.  The machine is built once per process and reused.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cpu/z80/z80.h"
#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"

namespace z80test {

struct Access {
  char kind;  // 'r' 'w' memory, 'i' 'o' port
  uint32_t address;
  unsigned value;
  bool operator==(const Access&) const = default;
};

struct Bus {
  uint8_t* ram = nullptr;                                  // the CPU's 64 KB region
  std::vector<Access> log;                                 // logged accesses, in order
  std::function<unsigned(uint32_t)> port_read;             // null: 0xff
  std::function<void(char, uint32_t, unsigned)> on_access;  // after each logged access
  std::vector<std::string> errorlog;                       // lines the core logged
};

inline Bus bus;

namespace detail {

inline uint32_t logged_start;  // first address of the logged memory range

inline void note(char kind, uint32_t address, unsigned value) {
  bus.log.push_back({kind, address, value});
  if (bus.on_access) bus.on_access(kind, address, value);
}
inline uint8_t port_read(uint32_t port) {
  unsigned v = bus.port_read ? bus.port_read(port) & 0xff : 0xff;
  note('i', port, v);
  return static_cast<uint8_t>(v);
}
inline void port_write(uint32_t port, uint8_t data) { note('o', port, data); }
inline uint8_t logged_read(uint32_t offset) {
  uint32_t a = (logged_start + offset) & 0xffff;
  note('r', a, bus.ram[a]);
  return bus.ram[a];
}
inline void logged_write(uint32_t offset, uint8_t data) {
  uint32_t a = (logged_start + offset) & 0xffff;
  bus.ram[a] = data;
  note('w', a, data);
}
inline void capture_log(const char* text) { bus.errorlog.emplace_back(text); }

inline const MapEntry memory_read_map[] = {
    map_start(MAP_MEM_READ8),
    {0x0010, 0xffff, MapHandlerWord(HANDLER_RAM)},
    {0x0000, 0x000f, MapHandlerWord(HANDLER_BANK1)},
    MAP_END};
inline const MemoryWriteEntry memory_write_map[] = {
    write_map_start(MAP_MEM_WRITE8), {0x0000, 0xffff, MapHandlerWord(HANDLER_RAM)}, WRITE_MAP_END};
inline const MapEntry port_read_map[] = {
    map_start(MAP_PORT_READ8), {0x0000, 0xffff, MapHandlerWord(ReadHandler8(port_read))}, MAP_END};
inline const MapEntry port_write_map[] = {
    map_start(MAP_PORT_WRITE8), {0x0000, 0xffff, MapHandlerWord(WriteHandler8(port_write))}, MAP_END};

// One CPU_Z80 with 16-bit ports, memory_init done and the CPU active.
class Machine {
 public:
  Machine() {
    std::memset(&desc_, 0, sizeof desc_);
    std::memset(&game_, 0, sizeof game_);
    game_.name = "z80test";
    game_.machine = &desc_;
    game_.parent = &empty_game_record;
    desc_.fps = 60.0f;
    ::Machine->gamedrv = &game_;
    ::Machine->drv = &desc_;
    cpuintrf_check_ids();
    CpuConfig& c = desc_.cpus[0];
    c.cpu_type = CPU_Z80 | CPU_FLAG_PORT16;
    c.clock = 4000000;
    c.memory_read = memory_read_map;
    c.memory_write = memory_write_map;
    c.port_read = port_read_map;
    c.port_write = port_write_map;
    mem_region_alloc(FIRST_CPU_REGION, 0x10000, 0);
    bus.ram = mem_region_base(FIRST_CPU_REGION);
    cpunum_setup(0, CPU_Z80);
    ok_ = bus.ram != nullptr && memory_init() == 1;
    cpu_push_active(0);
    // The bank of 0x0000-0x000f shows the same RAM; jumps into it go
    // through the op-base setter (and a fetch hook, when one is set).
    bank_base[HANDLER_BANK1] = bus.ram;
    errorlog_set_hook(capture_log);
  }
  bool ok() const { return ok_; }

 private:
  MachineDesc desc_;
  GameRecord game_;
  bool ok_ = false;
};

}  // namespace detail

// The process's machine, built at first use.
inline bool machine_ready() {
  static detail::Machine m;
  return m.ok();
}

// Clears RAM, logs and scripts; no fetch hook; all memory plain RAM again.
inline void bus_reset() {
  machine_ready();
  std::memset(bus.ram, 0, 0x10000);
  bus.log.clear();
  bus.port_read = nullptr;
  bus.on_access = nullptr;
  bus.errorlog.clear();
  memory_set_fetch_hook(0, nullptr);
}

// Puts [start, end] behind handlers that log every data access (code may
// still run from there: fetches read the RAM).
inline void bus_log_range(uint32_t start, uint32_t end) {
  detail::logged_start = start;
  install_mem_read_handler(0, start, end, detail::logged_read);
  install_mem_write_handler(0, start, end, detail::logged_write);
}

// Back to plain RAM over [start, end].
inline void bus_unlog_range(uint32_t start, uint32_t end) {
  install_mem_read_handler(0, start, end, HANDLER_RAM);
  install_mem_write_handler(0, start, end, HANDLER_RAM);
}

// Resets the core with the built-in cycle tables and points the fetch state
// at PC.
inline void cpu_reset(void* daisy = nullptr) {
  machine_ready();
  z80_reset(daisy);
  for (int i = 0; i < 6; i++)
    z80_set_cycle_tbl(i, const_cast<uint8_t*>(z80_default_cycles[i].data()));
  z80_after_ei = 0;
}

// Sets PC with the op-base rule, as the scheduler does before each slice.
inline void cpu_set_pc(uint32_t pc) { z80_set_reg(CPU_REG_PC, pc); }

// Copies bytes into RAM at a.
inline void poke(uint32_t a, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) bus.ram[a++ & 0xffff] = b;
}

}  // namespace z80test
