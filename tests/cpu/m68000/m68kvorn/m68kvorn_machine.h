// A machine of one or more CPU_68020 CPUs on the real CPU interface row and
// memory system: each CPU has 1 MB of RAM at 0 (its region) and a logging
// 32-bit handler range at 0x200000-0x2FFFFF.  Torn down when it goes away.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cpu/m68000/m68kvorn.h"
#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "state.h"

namespace m68020test {

constexpr uint32_t kIoStart = 0x200000, kIoEnd = 0x2fffff, kRamSize = 0x100000;

// One call of the logging range.
struct IoCall {
  char kind;  // 'r' or 'w'
  uint32_t offset;  // in longs from the range start
  uint32_t data;
  uint32_t mem_mask;
  bool operator==(const IoCall&) const = default;
};

inline std::vector<IoCall>& io_calls() {
  static std::vector<IoCall> calls;
  return calls;
}
// The range reads as 0x11223344 at offset 0, 0x55667788 at 1, and so on.
inline uint32_t io_value(uint32_t offset) { return 0x11223344u + offset * 0x44444444u; }
inline uint32_t io_read(uint32_t offset, uint32_t mem_mask) {
  io_calls().push_back({'r', offset, 0, mem_mask});
  return io_value(offset);
}
inline void io_write(uint32_t offset, uint32_t data, uint32_t mem_mask) {
  io_calls().push_back({'w', offset, data, mem_mask});
}

class Machine020 {
 public:
  explicit Machine020(int cpus = 1) {
    saved_drv_ = Machine->drv;
    saved_game_ = Machine->gamedrv;
    saved_rate_ = Machine->sample_rate;
    std::memset(&desc_, 0, sizeof desc_);
    std::memset(&game_, 0, sizeof game_);
    game_.name = "m68020m";
    game_.machine = &desc_;
    game_.parent = &empty_game_record;
    desc_.fps = 60.0f;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    Machine->sample_rate = 44100;
    state_save_registry_clear();
    cpuintrf_check_ids();
    for (int i = 0; i < cpus; ++i) {
      desc_.cpus[i].cpu_type = CPU_68020;
      desc_.cpus[i].clock = 16000000;
      desc_.cpus[i].memory_read = kRead;
      desc_.cpus[i].memory_write = kWrite;
      EXPECT_EQ(mem_region_alloc(FIRST_CPU_REGION + i, kRamSize, 0), 0);
      std::memset(mem_region_base(FIRST_CPU_REGION + i), 0, kRamSize);
      EXPECT_EQ(cpunum_setup(i, CPU_68020), 0);
    }
    ok_ = memory_init() == 1;
    io_calls().clear();
  }
  ~Machine020() {
    while (pushed_-- > 0) cpu_pop_active();
    memory_shutdown();
    for (int i = cpu_count - 1; i >= 0; i--) cpunum_shutdown(i);
    cpu_count = 0;
    mem_region_free_all();
    state_save_registry_clear();
    Machine->drv = saved_drv_;
    Machine->gamedrv = saved_game_;
    Machine->sample_rate = saved_rate_;
  }
  Machine020(const Machine020&) = delete;
  Machine020& operator=(const Machine020&) = delete;

  bool ok() const { return ok_; }

  // The RAM of a CPU in the 32-bit big-endian layout.
  uint8_t* ram(int cpu) const { return mem_region_base(FIRST_CPU_REGION + cpu); }
  void poke8(int cpu, uint32_t a, uint8_t v) { ram(cpu)[a ^ 3] = v; }
  void poke16(int cpu, uint32_t a, uint16_t v) {
    poke8(cpu, a, uint8_t(v >> 8));
    poke8(cpu, a + 1, uint8_t(v));
  }
  void poke32(int cpu, uint32_t a, uint32_t v) {
    poke16(cpu, a, uint16_t(v >> 16));
    poke16(cpu, a + 2, uint16_t(v));
  }
  uint8_t peek8(int cpu, uint32_t a) const { return ram(cpu)[a ^ 3]; }
  uint32_t peek32(int cpu, uint32_t a) const {
    return uint32_t(peek8(cpu, a)) << 24 | uint32_t(peek8(cpu, a + 1)) << 16 | uint32_t(peek8(cpu, a + 2)) << 8 |
           peek8(cpu, a + 3);
  }
  // Words from an address on, with the reset vectors (SSP, PC) at 0.
  void program(int cpu, uint32_t ssp, uint32_t pc, std::initializer_list<uint16_t> words) {
    poke32(cpu, 0, ssp);
    poke32(cpu, 4, pc);
    uint32_t a = pc;
    for (uint16_t w : words) {
      poke16(cpu, a, w);
      a += 2;
    }
  }

  // Makes a CPU the active one until the machine goes away.
  void activate(int cpu) {
    cpu_push_active(cpu);
    ++pushed_;
  }

 private:
  static constexpr MapEntry kRead[] = {map_start(MAP_MEM_READ32),
                                       {0, kRamSize - 1, HANDLER_RAM},
                                       {kIoStart, kIoEnd, io_read},
                                       MAP_END};
  static constexpr MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE32),
                                                {0, kRamSize - 1, HANDLER_RAM},
                                                {kIoStart, kIoEnd, io_write},
                                                WRITE_MAP_END};
  MachineDesc desc_;
  GameRecord game_;
  const MachineDesc* saved_drv_;
  const GameRecord* saved_game_;
  int saved_rate_;
  int pushed_ = 0;
  bool ok_ = false;
};

}  // namespace m68020test
