// Cost of the 6821 PIA and 6522 VIA per event: a PIA register write and read
// (a port write to its callback, then a port read clearing the flags); a VIA
// T1 expiry with its interrupt and acknowledge, on the timer pool of a
// machine without CPUs.
#include <benchmark/benchmark.h>

#include "cpuexec.h"
#include "devices/pia6821.h"
#include "devices/via6522.h"
#include "driver.h"
#include "machine.h"
#include "state.h"
#include "timer.h"

namespace {

int sink;
void take(uint32_t, uint8_t data) { sink += data; }
uint8_t give(uint32_t) { return 0x5a; }
void count_irq(int state) { sink += state; }

void BM_PiaRegisterWriteRead(benchmark::State& state) {
  const PiaConfig config = {give, give, nullptr, nullptr, nullptr, nullptr, take, take, take, take, count_irq, count_irq};
  pia_unconfigure_all();
  pia_configure(0, 0, &config);
  pia_reset_all();
  pia_register_write(0, 0, 0x0f);  // DDR A
  pia_register_write(0, 1, 0x05);  // port A, CA1 interrupt
  int sum = 0;
  uint8_t v = 0;
  for (auto _ : state) {
    pia_register_write(0, 0, v++);
    sum += pia_register_read(0, 0);
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations());
  pia_unconfigure_all();
}
BENCHMARK(BM_PiaRegisterWriteRead);

void BM_ViaT1ExpiryWithInterrupt(benchmark::State& state) {
  MachineDesc desc{};
  GameRecord game{};
  desc.fps = 60.0f;
  game.name = "bench";
  game.machine = &desc;
  Machine->gamedrv = &game;
  Machine->drv = &desc;
  cpu_system_init();
  const ViaConfig config = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, take,
                            nullptr, nullptr, count_irq, nullptr, nullptr, nullptr, nullptr};
  via_configure(0, &config);
  via_set_clock(0, 1000000);
  via_reset_all();
  via_register_write(0, 2, 0x80);  // DDRB
  via_register_write(0, 11, 0xc0);  // T1 continuous, PB7
  via_register_write(0, 14, 0xc0);  // IER: T1
  via_register_write(0, 6, 0x10);
  via_register_write(0, 5, 0x00);
  int cpu, cycles, sum = 0;
  for (auto _ : state) {
    timer_pick_next(&cpu, &cycles);  // the expiry: PB7, flag, interrupt, restart
    sum += via_register_read(0, 4);  // acknowledge
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  via_reset_all();
  via_configure(0, nullptr);
  cpu_exit_all();
  state_save_registry_clear();
  Machine->gamedrv = nullptr;
  Machine->drv = nullptr;
}
BENCHMARK(BM_ViaT1ExpiryWithInterrupt);

}  // namespace

BENCHMARK_MAIN();
