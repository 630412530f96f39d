// A small machine for memory tests: up to three CPUs on rows of the fake core
// whose bus constants select a memory layout, a region per CPU, the maps of a
// synthetic machine description, and memory_init.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "state.h"
#include "support/fake_cpu.h"

namespace memtest {

struct TestCpu {
  uint32_t type_word = CPU_68000;  // CpuConfig type: number and flags
  int bus = 16;                    // data bus width of the row
  int (*read_byte)(uint32_t) = mem16_a24be_read_byte;  // selects the address bits
  void (*write_byte)(uint32_t, int) = mem16_a24be_write_byte;
  void (*set_op_base)(uint32_t) = mem16_a24be_set_op_base;
  uint32_t region_size = 0x10000;  // 0: the CPU has no region
  const MapEntry* memory_read = nullptr;
  const MemoryWriteEntry* memory_write = nullptr;
  const MapEntry* port_read = nullptr;
  const MapEntry* port_write = nullptr;
};

inline TestCpu z80_cpu(uint32_t type_word = CPU_Z80, uint32_t region_size = 0x10000) {
  TestCpu c;
  c.type_word = type_word;
  c.bus = 8;
  c.read_byte = mem8_a16_read_byte;
  c.write_byte = mem8_a16_write_byte;
  c.set_op_base = mem8_a16_set_op_base;
  c.region_size = region_size;
  return c;
}

inline TestCpu m68000_cpu(uint32_t region_size = 0x100000) {
  TestCpu c;
  c.region_size = region_size;
  return c;
}

inline TestCpu m68020_cpu(uint32_t region_size = 0x100000) {
  TestCpu c;
  c.type_word = CPU_68020;
  c.bus = 32;
  c.read_byte = mem32_a32be_read_byte;
  c.write_byte = mem32_a32be_write_byte;
  c.set_op_base = mem32_a32be_set_op_base;
  c.region_size = region_size;
  return c;
}

inline TestCpu with_maps(TestCpu c, const MapEntry* read, const MemoryWriteEntry* write = nullptr,
                         const MapEntry* port_read = nullptr, const MapEntry* port_write = nullptr) {
  c.memory_read = read;
  c.memory_write = write;
  c.port_read = port_read;
  c.port_write = port_write;
  return c;
}

// Sets up the CPUs and regions; memory_init runs in init().  Everything is torn
// down again when it goes away.
class TestMachine {
 public:
  explicit TestMachine(const std::vector<TestCpu>& cpus) {
    saved_machine_drv_ = Machine->drv;
    saved_machine_game_ = Machine->gamedrv;
    std::memset(&desc_, 0, sizeof desc_);
    std::memset(&game_, 0, sizeof game_);
    game_.name = "memtest";
    game_.machine = &desc_;
    game_.parent = &empty_game_record;
    desc_.fps = 60.0f;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    cpuintrf_check_ids();
    for (size_t i = 0; i < cpus.size(); i++) {
      const TestCpu& c = cpus[i];
      const int type = int(c.type_word & CPU_TYPE_MASK);
      CpuInterface row = vorn_test::FakeCpu::row(type);
      row.read_byte = c.read_byte;
      row.write_byte = c.write_byte;
      row.set_op_base = c.set_op_base;
      row.databus_width = c.bus;
      if (saved_rows_.find(type) == saved_rows_.end()) saved_rows_[type] = cpuintrf_replace_row(type, row);
      else cpuintrf_replace_row(type, row);
      desc_.cpus[i].cpu_type = c.type_word;
      desc_.cpus[i].clock = 1000000;
      desc_.cpus[i].memory_read = c.memory_read;
      desc_.cpus[i].memory_write = c.memory_write;
      desc_.cpus[i].port_read = c.port_read;
      desc_.cpus[i].port_write = c.port_write;
      if (c.region_size != 0) {
        EXPECT_EQ(mem_region_alloc(FIRST_CPU_REGION + int(i), c.region_size, 0), 0);
        uint8_t* r = mem_region_base(FIRST_CPU_REGION + int(i));
        for (uint32_t a = 0; a < c.region_size; a++) r[a] = pattern(int(i), a);
      }
      EXPECT_EQ(cpunum_setup(int(i), type), 0);
    }
  }

  ~TestMachine() {
    if (pushed_) cpu_pop_active();
    memory_shutdown();
    for (int i = cpu_count - 1; i >= 0; i--) cpunum_shutdown(i);
    cpu_count = 0;
    mem_region_free_all();
    state_save_registry_clear();
    for (auto& [type, row] : saved_rows_) cpuintrf_replace_row(type, row);
    Machine->drv = saved_machine_drv_;
    Machine->gamedrv = saved_machine_game_;
  }
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  int init() { return memory_init(); }

  // Makes CPU cpu the active one (its memory context loaded).
  void activate(int cpu) {
    if (pushed_) cpu_pop_active();
    cpu_push_active(cpu);
    pushed_ = true;
  }

  uint8_t* region(int cpu) const { return mem_region_base(FIRST_CPU_REGION + cpu); }

  // The initial contents of every region byte (host offset, not address).
  static uint8_t pattern(int cpu, uint32_t offset) { return uint8_t((offset * 7 + (offset >> 8) * 13 + cpu * 101) ^ 0x5a); }

 private:
  MachineDesc desc_;
  GameRecord game_;
  std::map<int, CpuInterface> saved_rows_;
  const MachineDesc* saved_machine_drv_;
  const GameRecord* saved_machine_game_;
  bool pushed_ = false;
};

// In a death test: what the child prints on standard output goes where the
// death-test matcher looks.
inline void stdout_to_stderr() {
  std::fflush(stdout);
  dup2(fileno(stderr), fileno(stdout));
}

// Handler byte at an address of a CPU's memory or port table (by its geometry).
inline unsigned table_byte(const MemorySpace& s, bool is_write, uint32_t address) {
  const uint8_t* t = is_write ? s.write_table : s.read_table;
  const uint32_t a = address & s.address_mask;
  unsigned e = t[a >> (s.data_shift + s.level2_bits)];
  if (e >= HANDLER_SUBTABLE)
    e = t[(1u << s.level1_bits) + ((e - HANDLER_SUBTABLE) << s.level2_bits) +
          ((a >> s.data_shift) & ((1u << s.level2_bits) - 1))];
  return e;
}

}  // namespace memtest
