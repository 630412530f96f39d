// One cheat frame with 100 active cheats (types 0, 2 and 20 in turn) writing
// through a 68000's bus into RAM.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "ui/cheat.h"

namespace {

const MapEntry kRead[] = {map_start(MAP_MEM_READ16), {0xff0000, 0xffffff, HANDLER_RAM}, MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE16), {0xff0000, 0xffffff, HANDLER_RAM},
                                   WRITE_MAP_END};

unsigned bench_context(void*) { return 4; }
void bench_nothing() {}
void bench_set_context(void*) {}

struct BenchMachine {
  MachineDesc desc{};
  GameRecord game{};
  BenchMachine() {
    game.name = "bench";
    game.machine = &desc;
    game.parent = &empty_game_record;
    desc.cpus[0].cpu_type = CPU_68000;
    desc.cpus[0].memory_read = kRead;
    desc.cpus[0].memory_write = kWrite;
    desc.fps = 60.0f;
    Machine->gamedrv = &game;
    Machine->drv = &desc;
    cpuintrf_check_ids();
    CpuInterface row = cpuintrf[CPU_68000];
    row.init = bench_nothing;
    row.get_context = bench_context;
    row.set_context = bench_set_context;
    cpuintrf_replace_row(CPU_68000, row);
    mem_region_alloc(FIRST_CPU_REGION, 0x1000, 0);
    cpunum_setup(0, CPU_68000);
    if (memory_init() != 1) std::abort();
  }
};

void BM_CheatFrame(benchmark::State& state) {
  static BenchMachine machine;
  cheat_engine_stop();
  static constexpr int types[] = {0, 2, 20};
  for (int i = 0; i < 100; ++i) {
    cheat_insert_new(i);
    Subcheat& s = cheat_table[i].subcheats[0];
    s.cpu = 0;
    s.address = 0xff0000u + unsigned(i) * 2;
    s.data = uint8_t(i);
    cheat_set_type(&s, types[i % 3], i);
  }
  cheats_enabled = 1;
  for (int i = 0; i < 100; ++i) cheat_activate(i, 1);
  if (cheat_active_count != 100) std::abort();
  for (auto _ : state) cheat_frame_update(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()));
  cheat_engine_stop();
}
BENCHMARK(BM_CheatFrame);

}  // namespace

BENCHMARK_MAIN();
