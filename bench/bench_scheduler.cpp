// Cost of the scheduler's loop: timers fired, the next CPU picked, the slice
// run by a core that spends its budget at once, the slice accounted.  A
// Neo-Geo-like frame: a 12 MHz and a 6 MHz CPU, 262 scan-line timers a frame
// at 60 frames per second.
#include <benchmark/benchmark.h>

#include "cpuexec.h"
#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "state.h"
#include "timer.h"

namespace {

int core_icount;
uint8_t core_regs[16];

void core_init() {}
void core_reset(void*) {}
void core_shutdown() {}
int core_execute(int cycles) {
  core_icount = 0;
  return cycles;
}
unsigned core_get_context(void*) { return sizeof core_regs; }
void core_set_context(void*) {}
unsigned core_get_reg(int) { return 0; }
void core_set_reg(int, unsigned) {}
int core_lines;
void core_set_irq_line(int, int state) { core_lines += state; }
IrqAckCallback core_ack;
void core_set_ack(IrqAckCallback ack) { core_ack = ack; }
const char* core_info(void*, int code) { return code == CPU_INFO_CORE_FILE ? "bench/bench_scheduler.cpp" : ""; }
unsigned core_dasm(char* buffer, unsigned) {
  buffer[0] = 0;
  return 1;
}
int core_read(uint32_t) { return 0; }
void core_write(uint32_t, int) {}
void core_op_base(uint32_t) {}

// Installs the core on the 68000 type and sets two CPUs up.
class BenchMachine {
 public:
  BenchMachine() {
    CpuInterface row{CPU_68000, core_init, core_reset, core_shutdown, core_execute, nullptr,
                     core_get_context, core_set_context, nullptr, nullptr, core_get_reg, core_set_reg,
                     core_set_irq_line, core_set_ack, core_info, core_dasm,
                     8, -1, &core_icount, 1.0, -1, 16,
                     core_read, core_write, 0, core_op_base,
                     0, 24, 1, 2, 10};
    saved_ = cpuintrf_replace_row(CPU_68000, row);
    desc_.cpus[0].cpu_type = CPU_68000;
    desc_.cpus[0].clock = 12000000;
    desc_.cpus[1].cpu_type = CPU_68000;
    desc_.cpus[1].clock = 6000000;
    desc_.fps = 60.0f;
    game_.name = "bench";
    game_.machine = &desc_;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    cpu_system_init();
    timer_cpu_suspend(0, 0, SUSPEND_ANY);
    timer_cpu_suspend(1, 0, SUSPEND_ANY);
  }
  ~BenchMachine() {
    cpu_exit_all();
    state_save_registry_clear();
    cpuintrf_replace_row(CPU_68000, saved_);
  }

 private:
  CpuInterface saved_;
  MachineDesc desc_{};
  GameRecord game_{};
};

int lines_left;
void scanline_cb(int post) {
  --lines_left;
  if (post) cpu_set_irq_line(0, 2, IRQ_STATE_HOLD);
}
void slice_cb(int) { timer_fire_trigger(TRIGGER_SLICE_END); }

void run_frames(benchmark::State& state, int post_lines) {
  BenchMachine machine;
  timer_add_periodic(1.0 / 60, 0, slice_cb);
  timer_add_periodic(1.0 / (262 * 60), post_lines, scanline_cb);
  int64_t slices = 0;
  for (auto _ : state) {
    lines_left = 262;
    while (lines_left > 0) {
      int cpu, cycles;
      if (timer_pick_next(&cpu, &cycles)) {
        int ran = cpunum_execute(cpu, cycles);
        timer_cpu_slice_done(cpu, ran);
        ++slices;
      }
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["slices"] = benchmark::Counter(static_cast<double>(slices), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(core_lines);
}

// One emulated frame per iteration; items/s = frames per second.
void BM_FrameOfScanlineTimers(benchmark::State& state) { run_frames(state, 0); }
BENCHMARK(BM_FrameOfScanlineTimers);

// The same with a held IRQ posted at every scan line (a zero-delay timer
// each, applied between slices).
void BM_FrameOfScanlineInterrupts(benchmark::State& state) { run_frames(state, 1); }
BENCHMARK(BM_FrameOfScanlineInterrupts);

int one_shots_fired;

// Setting and firing a one-shot timer among a few dozen active ones.
void BM_OneShotAmongActiveTimers(benchmark::State& state) {
  BenchMachine machine;
  timer_cpu_suspend(0, 1, SUSPEND_BY_HALT);  // no CPU runs: each pick fires the one-shot
  timer_cpu_suspend(1, 1, SUSPEND_BY_HALT);
  for (int i = 0; i < 32; ++i) timer_add_periodic(1e-3 * (i + 1), 0, nullptr);
  int fired = 0;
  one_shots_fired = 0;
  for (auto _ : state) {
    timer_add_oneshot(0.0, 0, [](int) { ++one_shots_fired; });
    int cpu, cycles;
    timer_pick_next(&cpu, &cycles);
    ++fired;
  }
  if (one_shots_fired != fired) state.SkipWithError("one-shots did not fire");
  state.SetItemsProcessed(fired);
}
BENCHMARK(BM_OneShotAmongActiveTimers);

}  // namespace

BENCHMARK_MAIN();
