// The scheduler and frame timing, interrupt lines and triggers.
#include "cpuexec.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "inptport.h"
#include "sound/sndintrf.h"
#include "ui/hiscore.h"
#include "ui/ui_message.h"

namespace {

// Runs the machine's CPUs in slices between timer events and drives frames, vertical blanks,
// interrupts and saved states from timers. cpu_system_init sets up the CPUs and the timer system;
// cpu_run_machine then resets the machine and alternates timer_pick_next with cpunum_execute until
// a reset or quit is requested. Line changes are packed into one word by post_line_change and
// usually reach the core later, through cpu_manualirqcallback. The counts in exec_state and
// exec_cpu are shared by the frame callbacks, the queries and the state code, which mirrors the
// per-CPU ones into plain arrays around a save or load.
constexpr int SUSPEND_INACTIVE = SUSPEND_BY_HALT | SUSPEND_BY_RESET | SUSPEND_BY_DISABLE;

struct CpuExecState {
  int reset_requested;
  int quit_requested;
  // 1 from the frame's last cpu_vblank_callback until cpu_vblank_end_callback runs.
  int in_vblank;
  int32_t frame_count;
  int32_t watchdog_counter;  // -1 = disarmed
  // Budget of the slice now running; subtracting the core's icount from it gives the cycles run so
  // far.
  int32_t cycles_granted;
};

struct CpuExecRecord {
  // Vblank interrupts that follow the current one in this frame: with 4 per frame the generator
  // sees 3, 2, 1 and 0 over a full frame.
  int32_t iloops;
  uint32_t total_cycles;  // wraps at 2^32; a state keeps it as a signed 32-bit item
  // Vblank callbacks left before this CPU's next interrupt; refilled from vblank_reload.
  int32_t vblank_countdown;
  int32_t vblank_reload;  // -1: no vblank interrupts
  // A stopwatch rather than an alarm: it is armed with TIME_NEVER and has no callback. It restarts
  // when the CPU's vblank countdown runs out, and cpu_geticount reads its elapsed time.
  TimerRecord* vblank_clock_timer;
  double vblank_int_period;
  TimerRecord* timed_timer;
  double timed_period;
};

CpuExecState exec_state;
CpuExecRecord exec_cpu[MAX_CPU];

// Frame timing.
TimerRecord* slice_timer = nullptr;
double slice_period = 0.0;
TimerRecord* frame_clock_timer = nullptr;
double frame_period = 0.0;
double frame_rate = 0.0;
int32_t vblank_multiplier = 1;
TimerRecord* vblank_timer = nullptr;
double vblank_period = 0.0;
int32_t frame_vblank_countdown = 1;
double scanline_period = 0.0;
double scanlines_per_second = 0.0;
int32_t state_request_action = 0;
char state_request_slot = 0;

// Interrupt lines.
uint8_t irq_enable[MAX_CPU];
// What interrupt() returns for a CPU whose default_irq_line is -1000. The values given at
// acknowledge are kept per line in irqline_vector.
int32_t irq_vector[MAX_CPU];
uint8_t irqline_state[MAX_CPU][IRQ_LINES_KEPT];
int32_t irqline_vector[MAX_CPU][IRQ_LINES_KEPT];
int (*irq_ack_hook[MAX_CPU])(int line);

// The scheduler's timers and per-CPU counters as a save state keeps them.
constexpr int SCHEDULER_TIMERS = 3 + 2 * MAX_CPU;
double scheduler_times[SCHEDULER_TIMERS][TIMER_SAVED_VALUES];
int32_t saved_iloops[MAX_CPU], saved_total_cycles[MAX_CPU], saved_vblank_countdown[MAX_CPU];
// The timed waits pending (cpu_spin_for_time and the like): their trigger id,
// then the timer as a save keeps it (a place without a wait holds no timer).
constexpr int SAVED_TIMED_WAITS = 16;
constexpr int TIMED_WAIT_VALUES = 1 + TIMER_SAVED_VALUES;
double saved_timed_waits[SAVED_TIMED_WAITS][TIMED_WAIT_VALUES];

int spin_time_counter = 0;
int yield_time_counter = 0;

const MachineDesc* drv() { return Machine->drv; }
const CpuConfig& cpu_config(int cpu) { return Machine->drv->cpus[cpu]; }
bool valid_cpu(int cpu) { return cpu >= 0 && cpu < cpu_count; }

// Truncates towards zero, saturating instead of overflowing.
int trunc_int(double v) {
  // NaN is the one value unequal to itself; casting it to int would be undefined, so it becomes 0.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

[[noreturn]] void scheduler_fatal(const char* text) {
  errorlog_printf("%s", text);
  errorlog_flush();
  std::printf("%s", text);
  std::fflush(stdout);
  std::exit(1);
}

// The scheduler's own timers must exist: without them no frame would come.
TimerRecord* need_timer(TimerRecord* timer) {
  if (!timer) scheduler_fatal("Out of timers: the machine cannot be scheduled\n");
  return timer;
}

// Takes the pointer by reference and clears it, so the global or record does not go on naming a
// freed timer.
void free_timer(TimerRecord*& timer) {
  timer_free(timer);
  timer = nullptr;
}

// ---- interrupt lines ----------------------------------------------------

void cpu_manualirqcallback(int param);
void cpu_clear_all_lines(int cpu);
void cpu_reset_line_callback(int param);
void cpu_halt_line_callback(int param);

// Indexes cpu_runtime, so the CPU number must have been checked first, as post_line_change does.
bool line_in_range(int cpu, int line) {
  return line == CPU_NMI_LINE || (line >= 0 && line < cpu_runtime[cpu].intf.irq_line_count);
}

// Packs a line change (cpu, state, line, optional vector) into one word and
// posts it through a zero-delay timer.
TimerRecord* post_line_change(int cpu, int line, int state, bool with_vector, int vector) {
  // A change for a halted, reset or disabled CPU is dropped, not kept for later. A null result
  // therefore does not prove an error: it also comes from a change applied at once.
  if (!valid_cpu(cpu) || !cpu_is_active(cpu)) return nullptr;
  if (!line_in_range(cpu, line)) {
    errorlog_printf("cpu_set_irq_line cpu #%d, line %d out of range\n", cpu, line);
    return nullptr;
  }
  if (state < 0 || state > 15) {
    errorlog_printf("cpu_manualirqcallback cpu #%d, line %d, unknown state %d\n", cpu, line, state);
    return nullptr;
  }
  uint32_t word = static_cast<uint32_t>(cpu) | static_cast<uint32_t>(state) << 4 |
                  static_cast<uint32_t>(line & 0x7f) << 8;
  if (with_vector) word |= 0x8000u | (static_cast<uint32_t>(vector) & 0xffffu) << 16;
  // Lowering a line from a timer callback between slices, when its timer
  // would fire next anyway: nothing runs or fires in between, so the change
  // is applied at once, with no timer.
  if (state == IRQ_STATE_CLEAR && !with_vector && timer_zero_delay_fires_next()) {
    cpu_manualirqcallback(static_cast<int>(word));
    return nullptr;
  }
  return timer_add_oneshot(0.0, static_cast<int>(word), cpu_manualirqcallback);
}

void cpu_manualirqcallback(int param) {
  uint32_t word = static_cast<uint32_t>(param);
  int cpu = word & 0xf;
  int state = (word >> 4) & 0xf;
  int line = (word >> 8) & 0x7f;
  if (!valid_cpu(cpu)) return;

  const bool switch_cpu = cpu != active_cpu;  // already active when applied at once
  if (switch_cpu) cpu_push_active(cpu);
  if (line < IRQ_LINES_KEPT) {
    // State and vector are stored before the core hears of the line, because a core may
    // acknowledge inside activecpu_set_irq_line and cpu_irq_ack_callback then reads both. Lines
    // past IRQ_LINES_KEPT still reach the core but leave no record.
    irqline_state[cpu][line] = static_cast<uint8_t>(state);
    // The cast extends the sign, so a packed 0xffff comes back as -1.
    if (word & 0x8000u) irqline_vector[cpu][line] = static_cast<int16_t>(word >> 16);
  }
  switch (state) {
    case IRQ_STATE_CLEAR:
      activecpu_set_irq_line(line, CORE_LINE_CLEAR);
      break;
    case IRQ_STATE_ASSERT:
    case IRQ_STATE_HOLD:
      activecpu_set_irq_line(line, CORE_LINE_ASSERT);
      break;
    case IRQ_STATE_PULSE:
      // Both edges are delivered in one callback, so the core has to latch or take the interrupt
      // on the assert.
      activecpu_set_irq_line(line, CORE_LINE_ASSERT);
      activecpu_set_irq_line(line, CORE_LINE_CLEAR);
      break;
    default:
      errorlog_printf("cpu_manualirqcallback cpu #%d, line %d, unknown state %d\n", cpu, line, state);
      break;
  }
  if (switch_cpu) cpu_pop_active();
  // Wakes a CPU parked by cpu_spinuntil_int or cpu_yielduntil_int. Lowering a line wakes nobody.
  if (state != IRQ_STATE_CLEAR) timer_fire_trigger(TRIGGER_CPU_INT + cpu);
}

// A core passes only the line when it acknowledges, so the CPU number is built into the function:
// one instance for each entry of irq_ack_callbacks.
template <int K>
int cpu_irq_ack_callback(int line) {
  if (K >= cpu_count) return 0;
  if (line < 0 || line >= IRQ_LINES_KEPT) {
    if (line != CPU_NMI_LINE) errorlog_printf("cpu_irq_ack_callback cpu #%d, line %d out of range\n", K, line);
    return cpunum_default_irq_vector(K);
  }
  int vector = irqline_vector[K][line];
  // A held line lasts until this acknowledge, which lowers it in the core and in the record so
  // that it gives one interrupt. An asserted line is left up until someone clears it.
  if (irqline_state[K][line] == IRQ_STATE_HOLD) {
    activecpu_set_irq_line(line, CORE_LINE_CLEAR);
    irqline_state[K][line] = IRQ_STATE_CLEAR;
  }
  // A hook's answer replaces the stored vector. It is called after a held line has dropped, so a
  // hook that raises the line again is not undone here.
  if (irq_ack_hook[K]) vector = irq_ack_hook[K](line);
  return vector;
}

// Runs from a zero-delay timer after interrupts are disabled or the vector changes, so it has to
// make the CPU active itself around the calls to the core.
void cpu_clear_all_lines(int cpu) {
  if (!valid_cpu(cpu)) return;
  cpu_push_active(cpu);
  activecpu_set_irq_line(CPU_NMI_LINE, CORE_LINE_CLEAR);
  int lines = cpu_runtime[cpu].intf.irq_line_count;
  for (int line = 0; line < lines; ++line) activecpu_set_irq_line(line, CORE_LINE_CLEAR);
  cpu_pop_active();
}

void cpu_reset_line_callback(int param) {
  int cpu = param & 0xff;
  int state = param >> 8;
  if (!valid_cpu(cpu)) return;
  if (state == IRQ_STATE_ASSERT) {
    timer_cpu_suspend(cpu, 1, SUSPEND_BY_RESET);
    return;
  }
  // A clear resets the CPU only if an assert had suspended it, so a stray clear does not restart a
  // running CPU. A pulse resets it in any case. The suspension is lifted only after the reset, so
  // the CPU starts from its reset state.
  if ((state == IRQ_STATE_CLEAR && timer_cpu_is_suspended(cpu, SUSPEND_BY_RESET)) || state == IRQ_STATE_PULSE)
    cpunum_reset(cpu, cpu_config(cpu).reset_param, irq_ack_callbacks[cpu]);
  timer_cpu_suspend(cpu, 0, SUSPEND_BY_RESET);
}

// Unlike the reset line, releasing this one does not reset the CPU. States other than assert and
// clear, a pulse among them, change nothing.
void cpu_halt_line_callback(int param) {
  int cpu = param & 0xff;
  int state = param >> 8;
  if (!valid_cpu(cpu)) return;
  if (state == IRQ_STATE_ASSERT)
    timer_cpu_suspend(cpu, 1, SUSPEND_BY_HALT);
  else if (state == IRQ_STATE_CLEAR)
    timer_cpu_suspend(cpu, 0, SUSPEND_BY_HALT);
}

// Posts the interrupt itself and returns IRQ_RESULT_NONE, so that run_generator, which hands the
// result to cpu_generate_interrupt, does not post a second one.
int m68_irq(int level) {
  if (active_cpu < 0) {
    errorlog_printf("m68_irq() called with no active cpu!\n");
    return IRQ_RESULT_NONE;
  }
  int cpu = active_cpu;
  if (irq_enable[cpu]) {
    // The acknowledge callback will hand this -1 to the core unless a hook supplies a vector. The
    // line is posted without a vector, so the word does not overwrite it.
    irqline_vector[cpu][level] = -1;
    if (cpu_is_active(cpu)) post_line_change(cpu, level, IRQ_STATE_HOLD, false, 0);
  }
  return IRQ_RESULT_NONE;
}

// ---- frame timing -------------------------------------------------------

void cpu_vblank_callback(int param);
void cpu_first_vblank_callback(int param);
void cpu_vblank_end_callback(int param);
void cpu_timed_interrupt_callback(int cpu);
void cpu_slice_end_callback(int param);

void frame_update() {
  // The result replaces any earlier quit request; the host's flag is tested afterwards so that it
  // still wins.
  exec_state.quit_requested = screen_frame_update();
  if (osd_quit_requested) exec_state.quit_requested = 1;
}

void cpu_frame_begin_tasks() {
  hiscore_poll();
  inport_update_frame();
  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    int n = cpu_config(cpu).vblank_interrupts_per_frame;
    // Interrupt counts of 4 and 0 give 3 and -1, and a disabled CPU gets -1 whatever its count.
    exec_cpu[cpu].iloops = timer_cpu_is_suspended(cpu, SUSPEND_BY_DISABLE) ? -1 : (n > 0 ? n : 0) - 1;
  }
}

// Calls a CPU's interrupt generator with the CPU active and posts its code.
void run_generator(int cpu, int (*generator)()) {
  // Generators such as interrupt() take their CPU from active_cpu, and would log an error and do
  // nothing without one.
  cpu_push_active(cpu);
  int code = generator();
  cpu_generate_interrupt(cpu, code);
  cpu_pop_active();
}

// Runs vblank_multiplier times a frame. The loop serves the CPUs whose own countdown has run out;
// the part below it runs once a frame and starts the vertical blank. A param of -1 moves the
// countdowns and restarts clocks but runs no generator and draws nothing, as cpu_compute_timing
// needs for the phase.
void cpu_vblank_callback(int param) {
  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    CpuExecRecord& rec = exec_cpu[cpu];
    if (rec.vblank_reload != -1) {
      // The test sees the value before the decrement: with a reload of 3 and 6 calls per frame,
      // the CPU is served on calls 3 and 6.
      if (rec.vblank_countdown-- == 1) {
        if (param != -1) {
          const CpuConfig& cfg = cpu_config(cpu);
          if (cfg.vblank_interrupt && !timer_cpu_is_suspended(cpu, SUSPEND_INACTIVE))
            run_generator(cpu, cfg.vblank_interrupt);
          // Falls even when the CPU is suspended and its generator was skipped, so the count keeps
          // step with the frame.
          rec.iloops--;
        }
        rec.vblank_countdown = rec.vblank_reload;
        timer_restart(rec.vblank_clock_timer, TIME_NEVER);
      }
    } else if (frame_vblank_countdown == 1) {
      // A CPU without vblank interrupts has its clock restarted once a frame, which matches the
      // whole-frame vblank_int_period it is given.
      timer_restart(rec.vblank_clock_timer, TIME_NEVER);
    }
  }

  if (--frame_vblank_countdown > 0) return;
  frame_vblank_countdown = vblank_multiplier;
  if (param == -1) return;  // phase set-up only

  if (!(drv()->video_attributes & VIDEO_UPDATE_AFTER_VBLANK)) frame_update();
  // A duration of 0 still goes through the end callback, because the frame count, the watchdog and
  // the frame clock depend on it.
  need_timer(timer_add_oneshot(drv()->vblank_duration * 1e-6, 0, cpu_vblank_end_callback));
  exec_state.in_vblank = 1;
  // Placed after the CPU loop, so the last generator of the old frame sees its final iloops before
  // the refill.
  cpu_frame_begin_tasks();
}

// The one-shot timer that leads here carries the phase shift. The periodic timer takes over from
// this moment, and the tick the one-shot stood for is run directly.
void cpu_first_vblank_callback(int param) {
  vblank_timer = need_timer(timer_add_periodic(vblank_period, param, cpu_vblank_callback));
  cpu_vblank_callback(param);
}

void cpu_vblank_end_callback(int) {
  if (drv()->video_attributes & VIDEO_UPDATE_AFTER_VBLANK) frame_update();
  exec_state.in_vblank = 0;
  inport_vblank_end();
  // Both -1 (disarmed) and 0 (already expired) fail the first test, so neither is counted down
  // further.
  if (exec_state.watchdog_counter > 0 && --exec_state.watchdog_counter == 0) {
    errorlog_printf("reset caused by the watchdog\n");
    exec_state.reset_requested = 1;
  }
  exec_state.frame_count = static_cast<int32_t>(static_cast<uint32_t>(exec_state.frame_count) + 1u);  // a state may hold any count
  // The end of the blank is the frame boundary, and the scanline and beam queries measure from
  // this restart.
  timer_restart(frame_clock_timer, TIME_NEVER);
}

void cpu_timed_interrupt_callback(int cpu) {
  if (!valid_cpu(cpu)) return;
  const CpuConfig& cfg = cpu_config(cpu);
  if (cfg.timed_interrupt && !timer_cpu_is_suspended(cpu, SUSPEND_INACTIVE)) run_generator(cpu, cfg.timed_interrupt);
}

// Releases the CPUs parked by cpu_spin_slice and cpu_yield_slice.
void cpu_slice_end_callback(int) { timer_fire_trigger(TRIGGER_SLICE_END); }

// Runs at each machine reset, so the timers of the previous run are freed before new ones replace
// them. The vblank counts must be final before the phase loop at the end, which already moves
// them.
void cpu_compute_timing() {
  const MachineDesc* d = drv();
  free_timer(slice_timer);
  free_timer(frame_clock_timer);
  free_timer(vblank_timer);

  double fps = d->fps;
  // Written as a negated comparison so that a NaN rate is refused too.
  if (!(fps > 0.0) || fps > 1e6) scheduler_fatal("The machine has no valid frame rate\n");
  int slices = d->slices_per_frame < 1 ? 1 : d->slices_per_frame;
  // At 60 frames per second with 10 slices this is 1/600 s.
  slice_period = 1.0 / (slices * fps);
  slice_timer = need_timer(timer_add_periodic(slice_period, 0, cpu_slice_end_callback));

  frame_period = 1.0 / fps;
  frame_rate = fps;
  frame_clock_timer = need_timer(timer_add_oneshot(TIME_NEVER, 0, nullptr));

  if (d->vblank_duration) {
    // With a blank, the visible lines share the rest of the frame: at 60 fps, 2500 us of blank and
    // 224 lines give about 63.2 us each. Without one, the whole screen height shares the whole
    // frame.
    int height = Machine->visible_area.max_y - Machine->visible_area.min_y + 1;
    scanline_period = (frame_period - d->vblank_duration * 1e-6) / (height > 0 ? height : 1);
  } else {
    scanline_period = frame_period / (d->screen_height > 0 ? d->screen_height : 1);
  }
  scanlines_per_second = scanline_period != 0.0 ? 1.0 / scanline_period : 0.0;

  // Vblank calls per frame: the least common multiple of the CPUs' counts.
  int largest = 1;
  for (int cpu = 0; cpu < cpu_count; ++cpu)
    if (cpu_config(cpu).vblank_interrupts_per_frame > largest) largest = cpu_config(cpu).vblank_interrupts_per_frame;
  // Tries multiples of the largest count until all counts divide it: for 4 and 6, 6 fails on 4 and
  // 12 passes. Counts of 0 or less are ignored. The limit below ends the search for counts with no
  // small common multiple and keeps the result within 32 bits.
  long long m = largest;
  for (bool again = true; again;) {
    again = false;
    for (int cpu = 0; cpu < cpu_count; ++cpu) {
      int n = cpu_config(cpu).vblank_interrupts_per_frame;
      if (n > 0 && m % n != 0) {
        m += largest;
        again = true;
        break;
      }
    }
    if (m > 1000000) scheduler_fatal("The machine's vblank interrupt counts need too many calls per frame\n");
  }
  vblank_multiplier = static_cast<int32_t>(m);
  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    int n = cpu_config(cpu).vblank_interrupts_per_frame;
    // With 12 calls per frame, a CPU wanting 4 interrupts gets a reload of 3 and one wanting 6
    // gets 2. The division is exact because the multiplier is a common multiple.
    exec_cpu[cpu].vblank_countdown = exec_cpu[cpu].vblank_reload = n > 0 ? vblank_multiplier / n : -1;
  }
  vblank_period = 1.0 / (vblank_multiplier * fps);
  frame_vblank_countdown = vblank_multiplier;

  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    CpuExecRecord& rec = exec_cpu[cpu];
    const CpuConfig& cfg = cpu_config(cpu);
    free_timer(rec.vblank_clock_timer);
    free_timer(rec.timed_timer);
    int n = cfg.vblank_interrupts_per_frame;
    // Counts of 0 and 1 both give a whole frame and avoid a division by zero.
    rec.vblank_int_period = 1.0 / ((n > 1 ? n : 1) * fps);
    rec.vblank_clock_timer = need_timer(timer_add_oneshot(TIME_NEVER, 0, nullptr));
    int rate = cfg.timed_interrupts_per_second;
    rec.timed_period = 0.0;
    if (rate > 0) {
      // Rates from 50000 up are read as a period in nanoseconds: 100000 means 100 us, not 100000
      // interrupts a second.
      rec.timed_period = rate < 50000 ? 1.0 / rate : rate * 1e-9;
      rec.timed_timer = need_timer(timer_add_periodic(rec.timed_period, cpu, cpu_timed_interrupt_callback));
    }
  }

  // Phase the vertical blank so that it starts vblank_duration before the
  // frame boundary.
  double t = vblank_period - d->vblank_duration * 1e-6;
  // Each whole period that the blank reaches past is used up by a silent call. At 60 fps with 4
  // calls per frame and a 5000 us blank, t starts near -833 us; one call makes it 3333 us, and the
  // third real call then falls 5000 us before the boundary.
  while (t < 0.0) {
    cpu_vblank_callback(-1);
    t += vblank_period;
  }
  vblank_timer = need_timer(timer_add_oneshot(t, 0, cpu_first_vblank_callback));
}

void cpu_machine_reset() {
  const MachineDesc* d = drv();
  errorlog_printf("Machine reset\n");
  alloc_tag_begin();
  hiscore_open(Machine->gamedrv->name);
  hiscore_arm();
  cpu_compute_timing();
  exec_state.watchdog_counter = -1;
  sndintrf_reset();

  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    // Without sound output an audio CPU is kept disabled. The others lose all suspensions,
    // including those left from before the reset.
    if ((d->cpus[cpu].cpu_type & CPU_FLAG_AUDIO) && Machine->sample_rate == 0)
      timer_cpu_suspend(cpu, 1, SUSPEND_BY_DISABLE);
    else
      timer_cpu_suspend(cpu, 0, SUSPEND_ANY);
    irq_enable[cpu] = 1;
    irq_vector[cpu] = 0xff;
    // Cleared before on_reset, so a hook installed there survives the reset.
    irq_ack_hook[cpu] = nullptr;
    exec_cpu[cpu].total_cycles = 0;
  }

  exec_state.in_vblank = 0;
  if (d->on_reset) d->on_reset();
  // Comes after on_reset, so that what it sets up is in place when the cores reset.
  for (int cpu = 0; cpu < cpu_count; ++cpu) cpunum_reset(cpu, d->cpus[cpu].reset_param, irq_ack_callbacks[cpu]);

  // Needs the suspensions decided above, since a disabled CPU gets an iloops of -1.
  cpu_frame_begin_tasks();
  exec_state.frame_count = 0;
  state_save_reset_hook();
}

// Gathers (save) or scatters (load) the machine's items, then each CPU's
// with that CPU active.
void state_pass(void (*pass)()) {
  // Tag 0 stands for the machine and n + 1 for CPU n, the same tags under which cpu_system_init
  // has the items registered. Saving and loading must both use this numbering.
  state_save_tag_set(0);
  pass();
  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    cpu_push_active(cpu);
    activecpu_reset_banking();
    state_save_tag_set(cpu + 1);
    pass();
    cpu_pop_active();
  }
  state_save_tag_set(0);
}

// A request that failed: on the screen (the reason only: the line is short)
// and on stderr with the file.
void report_state_failure(const char* what, char slot, const std::string& problem) {
  // The text after the last colon and space is the reason: "dir/a: No space left" shows as "No
  // space left". Without such a separator the whole text is shown.
  const size_t colon = problem.rfind(": ");
  const std::string reason = colon == std::string::npos ? problem : problem.substr(colon + 2);
  ui_post_message("%s position %c failed: %s", what, slot, reason.c_str());
  std::fprintf(stderr, "%s position %c failed: %s\n", what, slot, problem.c_str());
  errorlog_printf("%s position %c failed: %s\n", what, slot, problem.c_str());
}

// The slot's state file, or nullptr after the failure is reported; `unknown`
// stands in when the host gives no reason.
FakeFileHandle* open_state_file(char slot, int write, const char* what, const char* unknown) {
  const char name[2] = {slot, 0};
  FakeFileHandle* file = osd_fopen(Machine->gamedrv->name, name, HOSTFILE_STATE, write);
  if (file == nullptr) {
    const std::string& problem = osd_last_open_problem();
    report_state_failure(what, slot, problem.empty() ? unknown : problem);
  }
  return file;
}

void save_state(char slot) {
  FakeFileHandle* file = open_state_file(slot, 1, "Save to", "the state file cannot be created");
  if (file == nullptr) return;
  // Copied before the close, because the failure report needs the path afterwards.
  const std::string path = file->final_path.empty() ? std::string("the state file") : file->final_path;
  state_save_save_begin(file);
  state_pass(state_save_gather);
  int written = state_save_write_file();
  // Read at once, before the close can overwrite errno. A failing close counts only if the write
  // went well, so the first error is the one reported.
  int error = errno;
  if (osd_file_close(file) != 0 && written == 0) {
    written = -1;
    error = errno;
  }
  if (written != 0) {
    report_state_failure("Save to", slot, path + ": " + std::strerror(error != 0 ? error : EIO));
    return;
  }
  ui_post_message("Save to position %c", slot);
}

void load_state(char slot) {
  FakeFileHandle* file = open_state_file(slot, 0, "Load from", "no state saved there");
  if (file == nullptr) return;
  if (state_save_load_check(file) == 0) {
    // Nothing of the state is applied before all of it passed the checks.
    state_pass(state_save_scatter_items);
    // The check reads values already scattered into their variables. A refusal goes through the
    // restore pass and skips the post-load step, so scheduler_postload never works on refused
    // values.
    if (const char* problem = state_save_check_loaded()) {
      state_pass(state_save_restore_items);
      state_save_report_refused(problem);
    } else {
      state_pass(state_save_postload_run);
    }
    state_save_buffer_free();
  }
  osd_file_close(file);
}

void machine_serve_state_request() {
  if (state_request_action == STATE_REQUEST_SAVE)
    save_state(state_request_slot);
  else if (state_request_action == STATE_REQUEST_LOAD)
    load_state(state_request_slot);
  // Cleared after a failure too, or the same request would be served again at the next poll.
  machine_clear_state_request();
}

// The slice, frame-clock and vblank timers, then each CPU's two.
int scheduler_timer_count() { return 3 + 2 * cpu_count; }

// This order is the layout of scheduler_times and so of a saved state: index 3 is CPU 0's vblank
// clock, 4 its timed timer, 5 CPU 1's vblank clock. A CPU without timed interrupts gives a null
// pointer.
TimerRecord* scheduler_timer(int i) {
  switch (i) {
    case 0: return slice_timer;
    case 1: return frame_clock_timer;
    case 2: return vblank_timer;
    default: return (i - 3) % 2 == 0 ? exec_cpu[(i - 3) / 2].vblank_clock_timer : exec_cpu[(i - 3) / 2].timed_timer;
  }
}

void save_timed_waits() {
  TimerRecord* waits[SAVED_TIMED_WAITS];
  const int n = timer_find_active(cpu_trigger_callback, waits, SAVED_TIMED_WAITS);
  if (n > SAVED_TIMED_WAITS)
    errorlog_printf("%d timed waits pending at a save: the first %d are kept\n", n, SAVED_TIMED_WAITS);
  for (int i = 0; i < SAVED_TIMED_WAITS; ++i) {
    double* w = saved_timed_waits[i];
    // Places without a wait are overwritten as well, so nothing from an earlier save remains in
    // them.
    w[0] = i < n ? timer_param(waits[i]) : 0.0;
    timer_save_times(i < n ? waits[i] : nullptr, w + 1);
  }
}

// The loading machine's own waits go; the saved ones come back at their
// times.  A wait whose times a file spoils ends at once (its CPU runs on).
void load_timed_waits() {
  TimerRecord* waits[SAVED_TIMED_WAITS];
  // One call finds at most SAVED_TIMED_WAITS timers to free, so the search repeats until none is
  // left.
  while (true) {
    const int n = std::min(timer_find_active(cpu_trigger_callback, waits, SAVED_TIMED_WAITS), SAVED_TIMED_WAITS);
    if (n == 0) break;
    for (int i = 0; i < n; ++i) timer_free(waits[i]);
  }
  for (const double* w : saved_timed_waits) {
    // The id is compared as a double first, since converting one outside the int range would be
    // undefined.
    if (!timer_saved_exists(w + 1) || !(w[0] >= INT_MIN && w[0] <= INT_MAX)) continue;
    // Created with no delay, then moved to its saved times. If those cannot be used, it simply
    // fires at once.
    TimerRecord* t = timer_add_oneshot(0.0, static_cast<int>(w[0]), cpu_trigger_callback);
    if (t == nullptr) break;
    timer_load_times(t, w + 1);
  }
}

// Only plain arrays are registered for saving, so live timers and exec_cpu fields have to be
// copied into them before each save.
void scheduler_presave() {
  for (int i = 0; i < scheduler_timer_count(); ++i) timer_save_times(scheduler_timer(i), scheduler_times[i]);
  save_timed_waits();
  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    saved_iloops[cpu] = exec_cpu[cpu].iloops;
    saved_total_cycles[cpu] = static_cast<int32_t>(exec_cpu[cpu].total_cycles);
    saved_vblank_countdown[cpu] = exec_cpu[cpu].vblank_countdown;
  }
}

// The frame, vertical blank and timed interrupts go on at their saved times.
void scheduler_postload() {
  for (int i = 0; i < scheduler_timer_count(); ++i) timer_load_times(scheduler_timer(i), scheduler_times[i]);
  load_timed_waits();
  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    CpuExecRecord& rec = exec_cpu[cpu];
    const int per_frame = std::max(cpu_config(cpu).vblank_interrupts_per_frame, 1);
    rec.iloops = std::clamp(saved_iloops[cpu], -1, per_frame);
    rec.total_cycles = static_cast<uint32_t>(saved_total_cycles[cpu]);
    // Skipped for a reload of -1, as std::clamp is undefined when its upper bound lies below the
    // lower one.
    if (rec.vblank_reload != -1) rec.vblank_countdown = std::clamp(saved_vblank_countdown[cpu], 0, rec.vblank_reload);
  }
  frame_vblank_countdown = std::clamp(frame_vblank_countdown, 0, std::max(vblank_multiplier, 1));
}

// Loaded scheduler items against what a running machine holds.
const char* check_loaded_scheduler() {
  // Gives the name of the first group that fails, or null if all pass. It compares with the limits
  // of the running machine, such as vblank_reload, so cpu_compute_timing must have run.
  for (int i = 0; i < scheduler_timer_count(); ++i)
    if (!timer_saved_valid(scheduler_times[i])) return "scheduler timers";
  for (const double* w : saved_timed_waits)
    if (!timer_saved_valid(w + 1) ||
        (timer_saved_exists(w + 1) && !(w[0] >= INT_MIN && w[0] <= INT_MAX && w[0] == static_cast<int>(w[0]))))
      return "timed waits";
  for (int cpu = 0; cpu < cpu_count; ++cpu) {
    const CpuExecRecord& rec = exec_cpu[cpu];
    const int per_frame = std::max(cpu_config(cpu).vblank_interrupts_per_frame, 1);
    if (saved_iloops[cpu] < -1 || saved_iloops[cpu] > per_frame) return "scheduler counts";
    if (rec.vblank_reload != -1 && (saved_vblank_countdown[cpu] < 0 || saved_vblank_countdown[cpu] > rec.vblank_reload))
      return "scheduler counts";
  }
  // This countdown and the watchdog count are registered directly, with no mirror array, so they
  // are checked in place.
  if (frame_vblank_countdown < 0 || frame_vblank_countdown > std::max(vblank_multiplier, 1)) return "scheduler counts";
  // The upper limit is the value watchdog_kick sets.
  if (exec_state.watchdog_counter < -1 || exec_state.watchdog_counter > trunc_int(drv()->fps * 3.0))
    return "watchdog count";
  return nullptr;
}

void register_scheduler_state() {
  // The item sizes follow cpu_count, so the CPUs must be set up before this is called.
  state_save_add_double("scheduler", 0, "timers", &scheduler_times[0][0], scheduler_timer_count() * TIMER_SAVED_VALUES);
  state_save_add_s32("scheduler", 0, "iloops", saved_iloops, cpu_count);
  state_save_add_s32("scheduler", 0, "total cycles", saved_total_cycles, cpu_count);
  state_save_add_s32("scheduler", 0, "vblank countdown", saved_vblank_countdown, cpu_count);
  state_save_add_s32("scheduler", 0, "frame vblank countdown", &frame_vblank_countdown, 1);
  // No "in vblank": a save is served after the moment's timers, and the
  // machines' vertical blanks last no time, so it is always 0 at a save.
  state_save_add_s32("scheduler", 0, "frame count", &exec_state.frame_count, 1);
  state_save_add_double("scheduler", 0, "timed waits", &saved_timed_waits[0][0], SAVED_TIMED_WAITS * TIMED_WAIT_VALUES);
  state_save_presave_add(scheduler_presave);
  state_save_postload_add(scheduler_postload);
  state_save_check_add(check_loaded_scheduler);
}

void serve_state_request_if_any() {
  if (state_request_action) machine_serve_state_request();
}

void watchdog_kick() {
  if (exec_state.watchdog_counter == -1) errorlog_printf("watchdog armed\n");
  // Measured in frames: at 60 fps a kick allows 180 vertical blanks before the reset. The first
  // kick also arms the watchdog, which stays at -1 after a machine reset until then.
  exec_state.watchdog_counter = trunc_int(drv()->fps * 3.0);
}

}  // namespace

// Entry n must be the instance for CPU n. A larger MAX_CPU needs more entries, as those not listed
// would be null.
const IrqAckCallback irq_ack_callbacks[MAX_CPU] = {
    cpu_irq_ack_callback<0>, cpu_irq_ack_callback<1>, cpu_irq_ack_callback<2>, cpu_irq_ack_callback<3>,
    cpu_irq_ack_callback<4>, cpu_irq_ack_callback<5>, cpu_irq_ack_callback<6>, cpu_irq_ack_callback<7>};

// ---- set-up, run, teardown ------------------------------------------------

int cpu_system_init() {
  cpuintrf_check_ids();
  const MachineDesc* d = drv();
  for (int cpu = 0; cpu < MAX_CPU; ++cpu) {
    int type = cpu_type_number(d->cpus[cpu].cpu_type);
    // The first dummy entry ends the list; CPUs configured after it are ignored.
    if (type == CPU_DUMMY) break;
    state_save_tag_set(cpu + 1);
    if (type >= CPU_COUNT || cpunum_setup(cpu, type)) {
      if (type >= CPU_COUNT) errorlog_printf("CPU #%d has unknown type %d\n", cpu, type);
      state_save_tag_set(0);
      // Shuts down the CPUs counted so far, so the caller gets a failure with none of them left
      // running.
      for (int i = 0; i < cpu_count; ++i) cpunum_shutdown(i);
      return 1;
    }
    for (int line = 0; line < IRQ_LINES_KEPT; ++line) {
      irqline_state[cpu][line] = IRQ_STATE_CLEAR;
      irqline_vector[cpu][line] = cpunum_default_irq_vector(cpu);
    }
  }
  state_save_tag_set(0);

  state_save_add_u8("cpu", 0, "irq enable", irq_enable, cpu_count);
  state_save_add_s32("cpu", 0, "irq vector", irq_vector, cpu_count);
  state_save_add_u8("cpu", 0, "irqline state", &irqline_state[0][0], cpu_count * IRQ_LINES_KEPT);
  state_save_add_s32("cpu", 0, "irqline vector", &irqline_vector[0][0], cpu_count * IRQ_LINES_KEPT);
  state_save_add_s32("cpu", 0, "watchdog count", &exec_state.watchdog_counter, 1);

  timer_system_init();
  // A save or load asked for by a timer's callback (the frame update: the
  // user interface, a hook) is served right after the timers of that moment
  // fired, with every CPU standing at that time.
  timer_set_due_hook(serve_state_request_if_any);
  // Dropped without freeing, since the timer system has just been initialised. cpu_compute_timing
  // hands them to free_timer and must not find pointers from an earlier machine.
  slice_timer = frame_clock_timer = vblank_timer = nullptr;
  for (CpuExecRecord& rec : exec_cpu) rec = CpuExecRecord{};
  exec_state = CpuExecState{};
  exec_state.watchdog_counter = -1;
  spin_time_counter = yield_time_counter = 0;
  return 0;
}

void cpu_register_time_state() {
  // The post-load function serves as the mark that the items are registered, so a second call does
  // not add them twice.
  if (!state_save_postload_registered(scheduler_postload)) register_scheduler_state();
  timer_register_state();
}

void cpu_run_machine() {
  exec_state.quit_requested = 0;
  do {
    cpu_machine_reset();
    // Cleared after the reset, so a request raised during it does not cause another one.
    exec_state.reset_requested = 0;
    while (!exec_state.quit_requested && !exec_state.reset_requested) {
      // A timer due now fires first; the request then comes through the due hook.
      if (state_request_action && !timer_due_now()) machine_serve_state_request();
      int cpu;
      if (timer_pick_next(&cpu, &exec_state.cycles_granted)) {
        int ran = cpunum_execute(cpu, exec_state.cycles_granted);
        // Added only once the slice is over; during the slice cpu_gettotalcycles adds the running
        // part itself.
        exec_cpu[cpu].total_cycles += static_cast<uint32_t>(ran);
        timer_cpu_slice_done(cpu, ran);
      }
    }
    // Pairs with hiscore_open and alloc_tag_begin in cpu_machine_reset, so both calls belong
    // inside the outer loop and run at each reset as well as at the end.
    hiscore_close();
    alloc_tag_end();
  } while (!exec_state.quit_requested);
}

// The CPU count drops to 0 too, so nothing reaches a freed register buffer.
void cpu_exit_all() {
  for (int cpu = 0; cpu < cpu_count; ++cpu) cpunum_shutdown(cpu);
  cpu_count = 0;
}

// Only sets a flag, which the run loop tests after the current slice.
void machine_request_reset() { exec_state.reset_requested = 1; }

void machine_request_state(int action, int slot) {
  // There is room for one request: a later one replaces an unserved one.
  state_request_action = action;
  state_request_slot = static_cast<char>(slot);
}

void machine_clear_state_request() {
  state_request_action = 0;
  state_request_slot = 0;
}

// ---- queries ----------------------------------------------------------------

int cycles_currently_ran() {
  if (active_cpu < 0) {
    errorlog_printf("cycles_currently_ran() called with no active cpu!\n");
    return 0;
  }
  // The icount runs down from the grant: 1000 granted with 300 left means 700 run.
  return exec_state.cycles_granted - activecpu_get_icount();
}

int cycles_left_to_run() {
  if (active_cpu < 0) {
    errorlog_printf("cycles_left_to_run() called with no active cpu!\n");
    return 0;
  }
  return activecpu_get_icount();
}

int cpu_gettotalcycles() {
  if (active_cpu < 0) {
    errorlog_printf("cpu_gettotalcycles() called with no active cpu!\n");
    return 0;
  }
  // Summed unsigned, so the total wraps at 2^32 instead of overflowing a signed int.
  const uint32_t ran = static_cast<uint32_t>(exec_state.cycles_granted - activecpu_get_icount());
  return static_cast<int>(exec_cpu[active_cpu].total_cycles + ran);
}

int cpu_geticount() {
  if (active_cpu < 0) {
    errorlog_printf("cpu_geticount() called with no active cpu!\n");
    return 0;
  }
  const CpuExecRecord& rec = exec_cpu[active_cpu];
  // Cycles until the CPU's next vblank interrupt: at 60 a second and 4 MHz, half a period in,
  // about 33333 remain.
  int left = trunc_int((rec.vblank_int_period - timer_elapsed(rec.vblank_clock_timer)) * cpu_cycles_per_sec[active_cpu]);
  return left < 0 ? 0 : left;
}

int cpu_getiloops() {
  if (active_cpu < 0) {
    errorlog_printf("cpu_getiloops() called with no active cpu!\n");
    return 0;
  }
  return exec_cpu[active_cpu].iloops;
}

int cpu_frame_count() { return exec_state.frame_count; }
int cpu_in_vblank() { return exec_state.in_vblank; }

int cpu_scale_by_frame(int value) {
  // Scales value by the elapsed part of the frame: 256 at mid-frame gives 128. During a blank the
  // clock may run past a frame, so the result stops at value, from either sign.
  int x = trunc_int(timer_elapsed(frame_clock_timer) * value * frame_rate);
  if (value >= 0) return x < value ? x : value;
  return x > value ? x : value;
}

// Counted from the end of the vertical blank, where the frame clock restarts.
int cpu_scanline_now() { return trunc_int(timer_elapsed(frame_clock_timer) * scanlines_per_second); }

double cpu_scanline_time(int line) {
  double until = line * scanline_period - timer_elapsed(frame_clock_timer);
  // A line already passed is awaited in the next frame. The test below does the same for a
  // remainder lost in rounding, so a timer set for the current line does not fire again at once.
  if (until <= 0.0) until += frame_period;
  if (until < 1e-9) until = frame_period;
  return until;
}

double cpu_scanline_period() { return scanline_period; }

int cpu_beam_x() {
  double elapsed = timer_elapsed(frame_clock_timer);
  int line = trunc_int(elapsed * scanlines_per_second);
  // The part of the line already drawn, scaled to the width: 10.25 lines elapsed at width 320
  // gives 80.
  return trunc_int((elapsed - line * scanline_period) * scanlines_per_second * drv()->screen_width);
}

// ---- watchdog -----------------------------------------------------------------

void watchdog_kick8_w(uint32_t, uint8_t) { watchdog_kick(); }
void watchdog_kick16_w(uint32_t, uint16_t, uint16_t) { watchdog_kick(); }
void watchdog_kick32_w(uint32_t, uint32_t, uint32_t) { watchdog_kick(); }

uint8_t watchdog_kick8_r(uint32_t) {
  watchdog_kick();
  return 0xff;
}

uint16_t watchdog_kick16_r(uint32_t, uint16_t) {
  watchdog_kick();
  return 0xffff;
}

uint32_t watchdog_kick32_r(uint32_t, uint32_t) {
  watchdog_kick();
  return 0xffffffff;
}

// ---- interrupt lines ------------------------------------------------------

TimerRecord* cpu_set_irq_line(int cpu, int line, int state) { return post_line_change(cpu, line, state, false, 0); }

TimerRecord* cpu_set_irq_line_with_vector(int cpu, int line, int state, int vector) {
  return post_line_change(cpu, line, state, true, vector);
}

void cpu_set_irq_line_vector(int cpu, int line, int vector) {
  // Takes effect at once and keeps the full int, while a vector passed with a line change is cut
  // to 16 bits and stored when that change is applied.
  if (valid_cpu(cpu) && line >= 0 && line < IRQ_LINES_KEPT) irqline_vector[cpu][line] = vector;
}

void cpu_set_irq_ack_hook(int cpu, int (*hook)(int line)) {
  if (valid_cpu(cpu)) irq_ack_hook[cpu] = hook;
}

void cpu_interrupt_enable(int cpu, int enabled) {
  if (!valid_cpu(cpu)) return;
  irq_enable[cpu] = static_cast<uint8_t>(enabled);
  // Disabling also lowers lines already raised, through a timer. irq_enable itself is consulted by
  // the generators, not by post_line_change.
  if (!irq_enable[cpu]) timer_add_oneshot(0.0, cpu, cpu_clear_all_lines);
}

void interrupt_enable_w(uint32_t, uint8_t data) {
  if (active_cpu < 0) {
    errorlog_printf("interrupt_enable_w() called with no active cpu!\n");
    return;
  }
  cpu_interrupt_enable(active_cpu, data);
}

void interrupt_vector_w(uint32_t, uint8_t data) {
  if (active_cpu < 0) {
    errorlog_printf("interrupt_vector_w() called with no active cpu!\n");
    return;
  }
  int cpu = active_cpu;
  int vector = data;
  // Writing the same vector again must not lower pending lines, so only a change posts the clear.
  if (irq_vector[cpu] != vector) {
    irq_vector[cpu] = vector;
    timer_add_oneshot(0.0, cpu, cpu_clear_all_lines);
  }
}

void cpu_post_reset_line(int cpu, int state) {
  // The CPU goes in the low byte and the state above it, as cpu_reset_line_callback unpacks them;
  // the halt line uses the same form.
  timer_add_oneshot(0.0, static_cast<int>(static_cast<uint32_t>(state) << 8 | (cpu & 0xff)), cpu_reset_line_callback);
}

void cpu_post_halt_line(int cpu, int state) {
  timer_add_oneshot(0.0, static_cast<int>(static_cast<uint32_t>(state) << 8 | (cpu & 0xff)), cpu_halt_line_callback);
}

int cpu_is_active(int cpu) { return valid_cpu(cpu) && !timer_cpu_is_suspended(cpu, SUSPEND_INACTIVE) ? 1 : 0; }

void cpu_generate_interrupt(int cpu, int code) {
  if (code == IRQ_RESULT_NONE) return;
  if (code == IRQ_RESULT_NMI) {
    post_line_change(cpu, CPU_NMI_LINE, IRQ_STATE_PULSE, false, 0);
    return;
  }
  int vector = 0;
  int line = cputype_map_irq(cpu, code, &vector);
  // A line outside 0..127 is checked as it is: masked into the change word it
  // could become another line (-1 would be the NMI).
  post_line_change(cpu, line, IRQ_STATE_HOLD, true, vector);
}

// ---- interrupt generators -------------------------------------------------

int interrupt() {
  if (active_cpu < 0) {
    errorlog_printf("interrupt() called with no active cpu!\n");
    return IRQ_RESULT_NONE;
  }
  if (!irq_enable[active_cpu]) return IRQ_RESULT_NONE;
  int line = cpu_runtime[active_cpu].intf.default_irq_line;
  // The result is a code for cpu_generate_interrupt, which has cputype_map_irq turn it into a line
  // and a vector.
  return line == -1000 ? irq_vector[active_cpu] : line;
}

int nmi_interrupt() {
  if (active_cpu < 0) {
    errorlog_printf("nmi_interrupt() called with no active cpu!\n");
    return IRQ_RESULT_NONE;
  }
  // Already posted here, so IRQ_RESULT_NONE keeps the caller from posting another.
  if (irq_enable[active_cpu]) post_line_change(active_cpu, CPU_NMI_LINE, IRQ_STATE_PULSE, false, 0);
  return IRQ_RESULT_NONE;
}

int ignore_interrupt() {
  if (active_cpu < 0) errorlog_printf("ignore_interrupt() called with no active cpu!\n");
  return IRQ_RESULT_NONE;
}

int m68_irq1() { return m68_irq(1); }
int m68_irq2() { return m68_irq(2); }
int m68_irq3() { return m68_irq(3); }
int m68_irq4() { return m68_irq(4); }
int m68_irq5() { return m68_irq(5); }
int m68_irq6() { return m68_irq(6); }
int m68_irq7() { return m68_irq(7); }

// ---- triggers -----------------------------------------------------------------

void cpu_spinuntil_trigger(int id) {
  if (active_cpu < 0) {
    errorlog_printf("cpu_spinuntil_trigger() called with no active cpu!\n");
    return;
  }
  timer_cpu_wait_trigger(active_cpu, id);
}

void cpu_yielduntil_trigger(int id) {
  if (active_cpu < 0) {
    errorlog_printf("cpu_yielduntil_trigger() called with no active cpu!\n");
    return;
  }
  timer_cpu_hold_until_trigger(active_cpu, id);
}

void cpu_spinuntil_int() {
  if (active_cpu < 0) {
    errorlog_printf("cpu_spinuntil_int() called with no active cpu!\n");
    return;
  }
  timer_cpu_wait_trigger(active_cpu, TRIGGER_CPU_INT + active_cpu);
}

void cpu_yielduntil_int() {
  if (active_cpu < 0) {
    errorlog_printf("cpu_yielduntil_int() called with no active cpu!\n");
    return;
  }
  timer_cpu_hold_until_trigger(active_cpu, TRIGGER_CPU_INT + active_cpu);
}

void cpu_spin_slice() { cpu_spinuntil_trigger(TRIGGER_SLICE_END); }
void cpu_yield_slice() { cpu_yielduntil_trigger(TRIGGER_SLICE_END); }

// save_timed_waits and load_timed_waits find pending waits by this function's address. A wait that
// used another callback would be left out of saved states.
void cpu_trigger_callback(int id) { timer_fire_trigger(id); }

void cpu_trigger_after(double duration, int id) { timer_add_oneshot(duration, id, cpu_trigger_callback); }

void cpu_trigger_int(int cpu) { timer_fire_trigger(TRIGGER_CPU_INT + cpu); }

// The waking timer comes first: without it the CPU would never resume, so it
// is not suspended then.
void cpu_spin_for_time(double duration) {
  int id = TRIGGER_SPIN_TIME + spin_time_counter;
  // Ids rotate through 256 values so that overlapping waits do not wake each other; the 257th wait
  // reuses the first id.
  spin_time_counter = (spin_time_counter + 1) & 255;
  if (!timer_add_oneshot(duration, id, cpu_trigger_callback)) return;
  cpu_spinuntil_trigger(id);
}

void cpu_yield_for_time(double duration) {
  // Has its own base and counter, so yield waits rotate independently of spin waits.
  int id = TRIGGER_YIELD_TIME + yield_time_counter;
  yield_time_counter = (yield_time_counter + 1) & 255;
  if (!timer_add_oneshot(duration, id, cpu_trigger_callback)) return;
  cpu_yielduntil_trigger(id);
}
