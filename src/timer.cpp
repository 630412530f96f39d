// The timer pool and CPU timing.  Every CPU keeps its own local time; the
// active timer list is sorted by expiry, and a CPU is only ever run up to the
// first timer, so no CPU passes a timer.  Times are rebased by whole seconds
// to keep the doubles exact.
#include "timer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "state.h"

double cpu_cycles_per_sec[MAX_CPU];

namespace {

constexpr double SAME_TIME = 1e-9;   // timers this close keep their set order
constexpr int MAX_SLICE_CYCLES = 1 << 30;

TimerRecord pool[TIMER_POOL_SIZE];
TimerRecord* free_head = nullptr;
TimerRecord* active_head = nullptr;
TimerRecord* active_tail = nullptr;
int past_never_count = 0;  // linked timers with a key beyond TIME_NEVER
bool exhausted_logged = false;

CpuTiming cpus[MAX_CPU];
int timing_count = 0;
int running = -1;      // CPU whose slice is being run, -1 between slices
int last_picked = 0;   // round robin
int no_counter = 0;    // stands in for a core without a counter

TimerRecord* firing = nullptr;  // timer whose callback runs now
bool firing_restarted = false;
bool firing_freed = false;

double global_time = 0.0;
double base_time = 0.0;
void (*due_hook)() = nullptr;
uint32_t load_generation = 1;  // of the state load being scattered

inline double sort_key(const TimerRecord* t) { return t->enabled ? t->expire : TIME_NEVER; }

// now = the end of the running slice minus the running CPU's unspent cycles.
inline double compute_now() {
  if (running >= 0) {
    const CpuTiming& c = cpus[running];
    int left = *c.icount + c.lost_cycles;
    if (left > 0) return global_time - left * c.secs_per_cycle;
  }
  return global_time;
}

void link_before(TimerRecord* t, TimerRecord* prev, TimerRecord* cur) {
  t->prev = prev;
  t->next = cur;
  if (cur)
    cur->prev = t;
  else
    active_tail = t;
  if (prev)
    prev->next = t;
  else
    active_head = t;
  t->past_never = sort_key(t) > TIME_NEVER;
  if (t->past_never) past_never_count++;
}

// Inserts t before the first timer due later (beyond the tolerance) or for
// which before(timer) holds.
template <typename Before>
void list_insert_where(TimerRecord* t, Before before) {
  double key = sort_key(t);
  TimerRecord* prev = nullptr;
  TimerRecord* cur = active_head;
  while (cur && !(sort_key(cur) - key > SAME_TIME) && !before(cur)) {
    prev = cur;
    cur = cur->next;
  }
  link_before(t, prev, cur);
}

void list_insert(TimerRecord* t) {
  // A timer that never expires goes after every other one unless some key
  // lies beyond it: the walk from the head would reach the end.
  if (sort_key(t) >= TIME_NEVER && past_never_count == 0) {
    link_before(t, active_tail, nullptr);
    return;
  }
  list_insert_where(t, [](const TimerRecord*) { return false; });
}

void list_remove(TimerRecord* t) {
  if (t->prev)
    t->prev->next = t->next;
  else
    active_head = t->next;
  if (t->next)
    t->next->prev = t->prev;
  else
    active_tail = t->prev;
  if (t->past_never) past_never_count--;
  t->past_never = false;
  t->next = t->prev = nullptr;
}

void pool_release(TimerRecord* t) {
  t->in_use = false;
  t->callback = nullptr;
  t->prev = nullptr;
  t->next = free_head;
  free_head = t;
}

// Takes the running CPU's remaining counter away (the slice ends at the
// current instruction).
inline void take_counter(CpuTiming& c, int amount) {
  if (c.consume_cycles)
    c.consume_cycles(amount);
  else
    *c.icount -= amount;
}

// A timer due before the running slice ends shortens the slice.
void slice_cut(double expire, double now, double duration) {
  if (running < 0 || !(expire < global_time)) return;
  CpuTiming& c = cpus[running];
  int keep = duration == 0.0 ? 0 : static_cast<int>((expire - now) * c.cycles_per_sec) + 1;
  int cut = *c.icount - keep;
  if (cut > 0) {
    c.lost_cycles += cut;
    take_counter(c, cut);
  }
}

TimerRecord* timer_add(double duration, double period, int param, TimerCallback callback) {
  if (!(duration > 0.0)) duration = 0.0;  // never in the past
  if (!(period > 0.0)) period = 0.0;
  double now = compute_now();
  TimerRecord* t = free_head;
  if (!t) {
    if (!exhausted_logged) {
      errorlog_printf("timer pool exhausted: all %d timers in use\n", TIMER_POOL_SIZE);
      exhausted_logged = true;
    }
    return nullptr;
  }
  free_head = t->next;
  t->callback = callback;
  t->param = param;
  t->enabled = 1;
  t->period = period;
  t->start = now;
  t->expire = now + duration;
  t->in_use = true;
  list_insert(t);
  slice_cut(t->expire, now, duration);
  return t;
}

inline bool valid_cpu(int cpu) { return cpu >= 0 && cpu < timing_count; }

// The round robin starts again from the first CPU after every moment's
// timers, and so at a save (served right after them) and at a load.
void restart_round_robin() { last_picked = timing_count > 0 ? timing_count - 1 : 0; }

// Finds the CPU furthest behind target in round-robin order.
int pick_cpu(int* cpu, int* cycles, double target) {
  int n = timing_count;
  int c = last_picked;
  for (int i = 0; i < n; ++i) {
    if (++c >= n) c = 0;
    CpuTiming& t = cpus[c];
    if (t.suspend != 0 || !(t.local_time < target)) continue;
    last_picked = c;
    double want = (target - t.local_time) * t.cycles_per_sec;
    int run = want >= MAX_SLICE_CYCLES ? MAX_SLICE_CYCLES : static_cast<int>(want);
    if (run > 0) {
      running = c;
      global_time = t.local_time + run * t.secs_per_cycle;
      *cpu = c;
      *cycles = run;
      return 1;
    }
    break;  // less than one cycle behind: the timers fire first
  }
  if (target < TIME_NEVER) {
    for (int i = 0; i < n; ++i) {
      CpuTiming& t = cpus[i];
      if (t.suspend != 0 && !t.held) {
        t.local_time = target;
        t.lost_cycles = 0;
      }
    }
  }
  return 0;
}

void set_cpu_rate(CpuTiming& c, double clock) {
  c.cycles_per_sec = clock * c.overclock;
  if (!(c.cycles_per_sec > 0.0)) c.cycles_per_sec = 0.0;
  c.secs_per_cycle = c.cycles_per_sec > 0.0 ? 1.0 / c.cycles_per_sec : 0.0;
  cpu_cycles_per_sec[c.cpunum] = c.cycles_per_sec;
}

}  // namespace

void timer_system_init() {
  for (int i = 0; i < TIMER_POOL_SIZE; ++i) {
    pool[i] = TimerRecord{};
    pool[i].next = i + 1 < TIMER_POOL_SIZE ? &pool[i + 1] : nullptr;
  }
  free_head = &pool[0];
  active_head = active_tail = nullptr;
  past_never_count = 0;
  due_hook = nullptr;
  exhausted_logged = false;
  firing = nullptr;
  firing_restarted = firing_freed = false;
  global_time = 0.0;
  base_time = 0.0;
  running = -1;

  timing_count = cpu_count < 0 ? 0 : (cpu_count > MAX_CPU ? MAX_CPU : cpu_count);
  for (int i = 0; i < MAX_CPU; ++i) {
    cpus[i] = CpuTiming{};
    cpus[i].icount = &no_counter;
    cpus[i].cpunum = i;
    cpus[i].overclock = 1.0;
    cpu_cycles_per_sec[i] = 0.0;
  }
  for (int i = 0; i < timing_count; ++i) {
    CpuTiming& c = cpus[i];
    const CpuInterface& row = cpu_runtime[i].intf;
    c.suspend = SUSPEND_BY_RESET;
    if (row.icount) c.icount = row.icount;
    c.consume_cycles = row.consume_cycles;
    c.overclock = row.overclock;
    set_cpu_rate(c, Machine->drv->cpus[i].clock);
  }
  restart_round_robin();
}

namespace {

double saved_times[2];  // the present and the whole seconds taken off it
double cpu_local_time[MAX_CPU];
int32_t cpu_suspend[MAX_CPU], cpu_held[MAX_CPU], cpu_trigger[MAX_CPU];

void timer_state_presave() {
  restart_round_robin();
  saved_times[0] = global_time;
  saved_times[1] = base_time;
  for (int i = 0; i < timing_count; ++i) {
    cpu_local_time[i] = cpus[i].local_time;
    cpu_suspend[i] = cpus[i].suspend;
    cpu_held[i] = cpus[i].held;
    cpu_trigger[i] = cpus[i].trigger;
  }
}

bool ranked(const TimerRecord* t) { return t->load_generation == load_generation; }

// What a running machine's times stay within: the present below two seconds
// (whole seconds go to the base), every CPU within a second of it, whole
// seconds of the base short of a billion years' worth of doubles.
constexpr double PRESENT_LIMIT = 2.0;
constexpr double BASE_LIMIT = 1e15;
constexpr double CPU_SPREAD = 1.0;
// A timer: started and due within an hour of the present (no timer of these
// machines lasts longer, but for the ones that never expire).
constexpr double TIMER_SPAN = 3600.0;
constexpr double TIMER_LATE = 1e-6;  // a timer due this long ago has not fired yet

bool loaded_times_valid() {
  const double present = saved_times[0], base = saved_times[1];
  if (!std::isfinite(present) || std::fabs(present) > PRESENT_LIMIT) return false;
  if (!std::isfinite(base) || base < 0.0 || base > BASE_LIMIT || base != std::floor(base)) return false;
  for (int i = 0; i < timing_count; ++i)
    if (!std::isfinite(cpu_local_time[i]) || std::fabs(cpu_local_time[i] - present) > CPU_SPREAD) return false;
  return true;
}

const char* check_loaded_times() { return loaded_times_valid() ? nullptr : "time"; }

void timer_state_postload() {
  if (loaded_times_valid()) {
    global_time = saved_times[0];
    base_time = saved_times[1];
  }
  for (int i = 0; i < timing_count; ++i) {
    CpuTiming& c = cpus[i];
    // A CPU stays within a second of the present.
    if (std::isfinite(cpu_local_time[i]) && std::fabs(cpu_local_time[i] - global_time) <= CPU_SPREAD)
      c.local_time = cpu_local_time[i];
    else
      c.local_time = global_time;
    c.lost_cycles = 0;
    c.suspend = cpu_suspend[i] & SUSPEND_ANY;
    c.held = cpu_held[i] != 0 ? 1 : 0;
    c.trigger = cpu_trigger[i];
  }
  restart_round_robin();
  load_generation++;  // the timers that their owners load next rank by their saved places
}

}  // namespace

void timer_register_state() {
  if (state_save_postload_registered(timer_state_postload)) return;
  state_save_add_double("timer", 0, "time", saved_times, 2);
  state_save_add_double("timer", 0, "cpu_local_time", cpu_local_time, timing_count);
  state_save_add_s32("timer", 0, "cpu_suspend", cpu_suspend, timing_count);
  state_save_add_s32("timer", 0, "cpu_held", cpu_held, timing_count);
  state_save_add_s32("timer", 0, "cpu_trigger", cpu_trigger, timing_count);
  state_save_presave_add(timer_state_presave);
  state_save_postload_add(timer_state_postload);
  state_save_check_add(check_loaded_times);
}

bool timer_saved_valid(const double saved[TIMER_SAVED_VALUES]) {
  const double rank = saved[2];
  if (rank == -1.0) return true;  // no timer
  if (!(rank >= 0.0 && rank < TIMER_POOL_SIZE) || rank != std::floor(rank)) return false;
  const double start = saved[0], expire = saved[1], present = saved_times[0];
  if (!std::isfinite(start) || !std::isfinite(expire) || !std::isfinite(present) || expire < start) return false;
  // A CPU ahead of the present may have started it.
  if (start < present - TIMER_SPAN || start > present + CPU_SPREAD) return false;
  if (expire < present - TIMER_LATE) return false;
  // Due within the span, or never (set TIME_NEVER from its start).
  return expire <= present + TIMER_SPAN || (expire >= TIME_NEVER / 2 && expire <= 2 * TIME_NEVER);
}

void timer_set_due_hook(void (*hook)()) { due_hook = hook; }

int timer_zero_delay_fires_next() {
  if (running >= 0 || firing == nullptr || firing_restarted || firing_freed || active_head != firing) return 0;
  const TimerRecord* next = firing->next;
  return next == nullptr || sort_key(next) - global_time > SAME_TIME ? 1 : 0;
}

int timer_due_now() { return active_head && sort_key(active_head) - global_time <= SAME_TIME ? 1 : 0; }

TimerRecord* timer_add_periodic(double period, int param, TimerCallback callback) {
  return timer_add(period, period, param, callback);
}

TimerRecord* timer_add_oneshot(double duration, int param, TimerCallback callback) {
  return timer_add(duration, 0.0, param, callback);
}

void timer_restart(TimerRecord* timer, double duration) {
  if (!timer || !timer->in_use) return;
  if (!(duration > 0.0)) duration = 0.0;
  double now = compute_now();
  timer->start = now;
  timer->expire = now + duration;
  // The last timer, never expiring and with no key beyond it, would go back
  // where it is.
  const bool stays_last = timer == active_tail && past_never_count == 0 && sort_key(timer) == TIME_NEVER;
  if (!stays_last) {
    list_remove(timer);
    list_insert(timer);
  }
  slice_cut(timer->expire, now, duration);
  if (timer == firing) firing_restarted = true;
}

int timer_set_enabled(TimerRecord* timer, int enabled) {
  if (!timer || !timer->in_use) return 0;
  int old = timer->enabled;
  timer->enabled = enabled;
  list_remove(timer);
  list_insert(timer);
  return old;
}

void timer_free(TimerRecord* timer) {
  if (!timer || !timer->in_use) return;
  list_remove(timer);
  pool_release(timer);
  if (timer == firing) firing_freed = true;
}

double timer_elapsed(TimerRecord* timer) { return timer ? compute_now() - timer->start : 0.0; }
double timer_remaining(TimerRecord* timer) { return timer ? timer->expire - compute_now() : 0.0; }
void timer_save_times(TimerRecord* timer, double saved[TIMER_SAVED_VALUES]) {
  saved[0] = saved[1] = 0.0;
  saved[2] = -1.0;
  if (timer == nullptr || !timer->in_use) return;
  int rank = 0;
  for (const TimerRecord* t = active_head; t != nullptr && t != timer; t = t->next) rank++;
  saved[0] = timer->start;
  saved[1] = timer->expire;
  saved[2] = rank;
}

bool timer_saved_exists(const double saved[TIMER_SAVED_VALUES]) {
  return saved[2] >= 0.0 && saved[2] < TIMER_POOL_SIZE;
}

void timer_load_times(TimerRecord* timer, const double saved[TIMER_SAVED_VALUES]) {
  if (timer == nullptr || !timer->in_use || !timer_saved_exists(saved)) return;
  // Times from a file: finite, and an expiry not before its start.
  if (!std::isfinite(saved[0]) || !std::isfinite(saved[1]) || saved[1] < saved[0]) return;
  timer->start = saved[0];
  timer->expire = saved[1];
  timer->load_rank = static_cast<int32_t>(saved[2]);
  timer->load_generation = load_generation;
  list_remove(timer);
  // After the earlier timers and, at the same moment, after the loaded ones
  // that stood before it; before the others.
  const double key = sort_key(timer);
  list_insert_where(timer, [&](const TimerRecord* cur) {
    return key - sort_key(cur) <= SAME_TIME && (!ranked(cur) || cur->load_rank > timer->load_rank);
  });
}

double timer_now() { return compute_now() + base_time; }
double timer_start_time(TimerRecord* timer) { return timer ? base_time + timer->start : 0.0; }
double timer_expire_time(TimerRecord* timer) { return timer ? base_time + timer->expire : 0.0; }

int timer_pick_next(int* cpu, int* cycles) {
  double target = active_head ? sort_key(active_head) : TIME_NEVER;
  if (pick_cpu(cpu, cycles, target)) return 1;

  if (active_head) {
    double due = sort_key(active_head);
    while (due < TIME_NEVER && active_head && sort_key(active_head) <= due) {
      TimerRecord* t = active_head;
      global_time = t->expire;
      firing = t;
      firing_restarted = firing_freed = false;
      if (t->callback) t->callback(t->param);
      firing = nullptr;
      if (firing_restarted || firing_freed) continue;
      list_remove(t);
      if (t->period > 0.0) {
        t->start = t->expire;
        t->expire += t->period;
        list_insert(t);
      } else {
        pool_release(t);
      }
    }
    // Not while another timer is due within the same moment: it fires first.
    if (due_hook != nullptr && !(active_head && sort_key(active_head) - due <= SAME_TIME)) due_hook();
  }

  restart_round_robin();
  target = active_head ? sort_key(active_head) : TIME_NEVER;
  return pick_cpu(cpu, cycles, target);
}

void timer_cpu_slice_done(int cpu, int ran) {
  if (!valid_cpu(cpu)) return;
  CpuTiming& c = cpus[cpu];
  if (c.suspend == 0) c.local_time += (ran - c.lost_cycles) * c.secs_per_cycle;
  c.lost_cycles = 0;

  if (c.local_time >= 1.0) {
    for (int i = 0; i < timing_count; ++i) cpus[i].local_time -= 1.0;
    for (TimerRecord* t = active_head; t; t = t->next) {
      t->start -= 1.0;
      t->expire -= 1.0;
    }
    base_time += 1.0;
  }
  global_time = c.local_time;
  running = -1;
}

void timer_cpu_suspend(int cpu, int suspend, int reasons) {
  if (!valid_cpu(cpu)) return;
  CpuTiming& c = cpus[cpu];
  int old = c.suspend;
  int was_held = c.held;
  if (suspend)
    c.suspend |= reasons;
  else
    c.suspend &= ~reasons;
  c.held = 0;

  if (running == cpu && old == 0 && c.suspend != 0) {
    double now = compute_now();
    global_time = now;
    c.local_time = now;
    c.lost_cycles = 0;
    if (*c.icount > 0) take_counter(c, *c.icount);
  }
  if (old != 0 && c.suspend == 0 && !was_held) {
    double now = compute_now();
    if (now > c.local_time) c.local_time = now;
    c.lost_cycles = 0;
  }
}

void timer_cpu_hold(int cpu, int hold, int reasons) {
  if (!valid_cpu(cpu)) return;
  timer_cpu_suspend(cpu, hold, reasons);
  if (hold) cpus[cpu].held = 1;
}

int timer_cpu_is_suspended(int cpu, int reasons) {
  if (!valid_cpu(cpu)) return 0;
  return (cpus[cpu].suspend & reasons) && !cpus[cpu].held ? 1 : 0;
}

int timer_cpu_is_held(int cpu, int reasons) {
  if (!valid_cpu(cpu)) return 0;
  return (cpus[cpu].suspend & reasons) && cpus[cpu].held ? 1 : 0;
}

void timer_cpu_wait_trigger(int cpu, int id) {
  if (!valid_cpu(cpu)) return;
  timer_cpu_suspend(cpu, 1, SUSPEND_BY_TRIGGER);
  cpus[cpu].trigger = id;
}

void timer_cpu_hold_until_trigger(int cpu, int id) {
  if (!valid_cpu(cpu)) return;
  timer_cpu_hold(cpu, 1, SUSPEND_BY_TRIGGER);
  cpus[cpu].trigger = id;
}

void timer_fire_trigger(int id) {
  if (running >= 0) {
    CpuTiming& c = cpus[running];
    int left = *c.icount;
    if (left > 0) {
      c.lost_cycles += left;
      take_counter(c, left);
    }
  }
  for (int i = 0; i < timing_count; ++i) {
    if (cpus[i].suspend != 0 && cpus[i].trigger == id) {
      timer_cpu_suspend(i, 0, SUSPEND_BY_TRIGGER);
      cpus[i].trigger = 0;
    }
  }
}

double timer_get_overclock(int cpu) { return valid_cpu(cpu) ? cpus[cpu].overclock : 1.0; }

void timer_set_overclock(int cpu, double factor) {
  if (!valid_cpu(cpu) || !(factor > 0.0)) return;
  cpus[cpu].overclock = factor;
  set_cpu_rate(cpus[cpu], Machine->drv->cpus[cpu].clock);
}

int timer_active_count() {
  int n = 0;
  for (const TimerRecord* t = active_head; t; t = t->next) ++n;
  return n;
}

int timer_find_active(TimerCallback callback, TimerRecord** out, int max) {
  int n = 0;
  for (TimerRecord* t = active_head; t; t = t->next)
    if (t->callback == callback) {
      if (n < max) out[n] = t;
      ++n;
    }
  return n;
}

int timer_param(const TimerRecord* timer) { return timer ? timer->param : 0; }
