// Cost of the Z80 peripheral chips per event: a CTC channel programmed,
// read and its timer fired (on the timer pool of a machine without CPUs);
// one byte through the PIO's output handshake with its interrupt taken.
#include <benchmark/benchmark.h>

#include "cpuexec.h"
#include "devices/z80ctc.h"
#include "devices/z80pio.h"
#include "driver.h"
#include "machine.h"
#include "state.h"
#include "timer.h"

namespace {

int irq_calls;
void count_irq(int state) { irq_calls += state; }

class TimerMachine {
 public:
  TimerMachine() {
    desc_.fps = 60.0f;
    game_.name = "bench";
    game_.machine = &desc_;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    cpu_system_init();
  }
  ~TimerMachine() {
    cpu_exit_all();
    state_save_registry_clear();
    Machine->gamedrv = nullptr;
    Machine->drv = nullptr;
  }

 private:
  MachineDesc desc_{};
  GameRecord game_{};
};

void BM_CtcWriteReadExpiry(benchmark::State& state) {
  TimerMachine machine;
  CtcConfig config{};
  config.count = 1;
  config.clock[0] = 4000000;
  config.interrupt[0] = count_irq;
  ctc_init(&config);
  int cpu, cycles, sum = 0;
  for (auto _ : state) {
    ctc_write(0, 0, 0x85);  // interrupt, timer / 16, constant follows
    ctc_write(0, 0, 1);     // 4 us: a new periodic timer
    sum += ctc_read(0, 0);
    timer_pick_next(&cpu, &cycles);  // the expiry: request, reload
    ctc_daisy_ack(0);
    ctc_daisy_reti(0);
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(irq_calls);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CtcWriteReadExpiry);

void BM_PioOutputByte(benchmark::State& state) {
  PioConfig config{};
  config.count = 1;
  config.interrupt[0] = count_irq;
  pio_init(&config);
  pio_control_write(0, 0, 0x0f);  // output
  pio_data_write(0, 0, 0);
  pio_control_write(0, 0, 0x87);  // interrupt on
  int value = 0, sum = 0;
  for (auto _ : state) {
    pio_data_write(0, 0, value++ & 0xff);  // ready rises
    sum += pio_port_read(0, 0);             // the peripheral takes it: request
    pio_daisy_ack(0);
    pio_daisy_reti(0);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PioOutputByte);

}  // namespace

BENCHMARK_MAIN();
