// CPS boards on the real memory system: a 68000 and a Z80 with their
// regions, one of the board's machine descriptions, the game init run, and
// input ports holding fixed values that the tests choose.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "core/input/input_fixture.h"
#include "cpuexec.h"
#include "cpuintrf.h"
#include "drivers/cps1/cps1.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "state.h"
#include "support/log_capture.h"
#include "timer.h"

namespace cps1test {

struct BoardLayout {
  const MachineDesc* machine;
  uint32_t cpu2_size;
  uint32_t user1_size;  // 0: no region USER 1
};

constexpr BoardLayout kOkiBoard = {&machine_driver_cps1, 0x18000, 0};
constexpr BoardLayout kQSoundBoard = {&machine_driver_qsound, 0x50000, 0x8000};

// A CPS board's 68000 and Z80 on the real memory system, with fixed input
// ports and bus accessors for the tests.
class CpsBoardBase : public vorn_test::InputTest {
 protected:
  // The part of a board's start before its regions: the game record and the
  // machine's run-time systems.
  void begin_board(const char* name, const MachineDesc* machine) {
    Machine->drv = machine;
    Machine->gamedrv = &record_;
    record_.name = name;
    record_.parent = &empty_game_record;
    record_.machine = machine;
    state_save_registry_clear();
    cpuintrf_check_ids();
    timer_system_init();
  }
  // The part after the regions: both CPUs and the memory system.
  void start_cpus() {
    ASSERT_EQ(cpunum_setup(0, CPU_68000), 0);
    ASSERT_EQ(cpunum_setup(1, CPU_Z80), 0);
    ASSERT_EQ(memory_init(), 1);
    started_ = true;
  }

  void TearDown() override {
    while (pushed_ > 0) {
      cpu_pop_active();
      pushed_--;
    }
    if (started_) {
      memory_shutdown();
      for (int i = cpu_count - 1; i >= 0; i--) cpunum_shutdown(i);
      cpu_count = 0;
    }
    mem_region_free_all();
    state_save_registry_clear();
    InputTest::TearDown();
  }

  // Ports 0 to n - 1 take these values at the next port update, which runs here.
  void set_port_values(const uint16_t* values, size_t n) {
    inport_array_free(Machine->input_ports);
    inport_array_free(Machine->input_ports_default);
    std::vector<InputPortDef> defs;
    for (size_t i = 0; i < n; i++) {
      const uint16_t v = values[i];
      defs.push_back(vorn_test::def_start());
      defs.push_back(vorn_test::def_dipname(0xffff, v, "value"));
      defs.push_back(vorn_test::def_dipsetting(v, "value"));
    }
    defs.push_back(vorn_test::def_end());
    ports(defs);
    frame();
  }

  // Makes a CPU the active one (a switch reloads its memory context).
  void on(int cpu) {
    if (pushed_ > 0 && active_cpu == cpu) return;
    while (pushed_ > 0) {
      cpu_pop_active();
      pushed_--;
    }
    cpu_push_active(cpu);
    pushed_++;
  }
  // 68000 bus accesses.
  int read16(uint32_t a) {
    on(0);
    return mem16_a24be_read_word(a);
  }
  void write16(uint32_t a, int v) {
    on(0);
    mem16_a24be_write_word(a, v);
  }
  void write8(uint32_t a, int v) {
    on(0);
    mem16_a24be_write_byte(a, v);
  }
  // Z80 bus accesses.
  int z80_read(uint32_t a) {
    on(1);
    return mem8_a16_read_byte(a);
  }
  void z80_write(uint32_t a, int v) {
    on(1);
    mem8_a16_write_byte(a, v);
  }

  vorn_test::LogCapture log;
  GameRecord record_{};
  bool started_ = false;
  int pushed_ = 0;
};

class Cps1Board : public CpsBoardBase {
 protected:
  void start(const BoardLayout& layout) {
    begin_board("cps1test", layout.machine);
    ASSERT_EQ(mem_region_alloc(REGION_CPU1, 0x200000, 0), 0);
    std::memset(mem_region_base(REGION_CPU1), 0, 0x200000);
    ASSERT_EQ(mem_region_alloc(REGION_CPU2, layout.cpu2_size, 0), 0);
    // Each 16 KB of the sound program carries its own number.
    uint8_t* z80 = mem_region_base(REGION_CPU2);
    for (uint32_t a = 0; a < layout.cpu2_size; a++) z80[a] = uint8_t(a >> 14);
    if (layout.user1_size) {
      ASSERT_EQ(mem_region_alloc(REGION_USER1, layout.user1_size, 0), 0);
      for (uint32_t a = 0; a < layout.user1_size; a++) mem_region_base(REGION_USER1)[a] = uint8_t(a * 7 + 3);
    }
    start_cpus();
    if (!started_) return;
    cps1_driver_init();
    set_ports({0x1230, 0x1231, 0x1232, 0x1233, 0x1234, 0x1235, 0x1236});
  }

  void set_ports(const std::array<uint16_t, 7>& values) { set_port_values(values.data(), values.size()); }
};

}  // namespace cps1test
