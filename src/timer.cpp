// The timer pool and CPU timing.  Every CPU keeps its own local time; the
// active timer list is sorted by expiry, and a CPU is only ever run up to the
// first timer, so no CPU passes a timer.  Times are rebased by whole seconds
// to keep the doubles exact.
#include "timer.h"

#include <climits>

#include "driver.h"
#include "machine.h"
#include "osdepend.h"

double cpu_cycles_per_sec[MAX_CPU];

namespace {

constexpr double SAME_TIME = 1e-9;   // timers this close keep their set order
constexpr int MAX_SLICE_CYCLES = 1 << 30;

TimerRecord pool[TIMER_POOL_SIZE];
TimerRecord* free_head = nullptr;
TimerRecord* active_head = nullptr;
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

void list_insert(TimerRecord* t) {
  double key = sort_key(t);
  TimerRecord* prev = nullptr;
  TimerRecord* cur = active_head;
  while (cur && !(sort_key(cur) - key > SAME_TIME)) {
    prev = cur;
    cur = cur->next;
  }
  t->prev = prev;
  t->next = cur;
  if (cur) cur->prev = t;
  if (prev)
    prev->next = t;
  else
    active_head = t;
}

void list_remove(TimerRecord* t) {
  if (t->prev)
    t->prev->next = t->next;
  else
    active_head = t->next;
  if (t->next) t->next->prev = t->prev;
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
  active_head = nullptr;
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
  last_picked = timing_count > 0 ? timing_count - 1 : 0;
}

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
  list_remove(timer);
  list_insert(timer);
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
  }

  last_picked = timing_count > 0 ? timing_count - 1 : 0;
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
