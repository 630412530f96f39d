// Emulated time: the timer pool, each CPU's local time, the choice of the
// next CPU and its cycle budget, CPU suspension, holding and triggers.
// Time is a double in seconds.
#pragma once

#include <cstdint>

#include "cpuintrf.h"

using TimerCallback = void (*)(int param);

struct TimerRecord {
  TimerRecord* next;
  TimerRecord* prev;
  TimerCallback callback;  // may be null
  int32_t param;
  int32_t enabled;         // a disabled timer sorts last, as if it never expired
  double period;           // 0 = one-shot
  double start;
  double expire;
  bool in_use;             // on the active list (false: in the pool)
  int32_t load_rank;       // place in the saved active list, valid for load_generation
  uint32_t load_generation;
  bool past_never;         // linked with a key beyond TIME_NEVER
};

constexpr int TIMER_POOL_SIZE = 256;
constexpr double TIME_NEVER = 1e30;

// Suspend reasons.
constexpr int SUSPEND_BY_HALT = 0x1;
constexpr int SUSPEND_BY_RESET = 0x2;
constexpr int SUSPEND_BY_TRIGGER = 0x8;
constexpr int SUSPEND_BY_DISABLE = 0x10;
constexpr int SUSPEND_ANY = SUSPEND_BY_HALT | SUSPEND_BY_RESET | SUSPEND_BY_TRIGGER | SUSPEND_BY_DISABLE;

struct CpuTiming {
  int* icount;                       // the core's cycle counter
  void (*consume_cycles)(int cycles);  // may be null
  int32_t cpunum;
  int32_t suspend;                   // reasons; 0 = may run
  int32_t trigger;                   // trigger id it waits for
  int32_t held;                      // held: waiting time is not skipped
  int32_t lost_cycles;               // cut from the current slice
  double local_time;
  double cycles_per_sec;
  double secs_per_cycle;
  double overclock;
};

// Cycles per second of each CPU (clock x overclock).
extern double cpu_cycles_per_sec[MAX_CPU];

// Empties the pool, zeroes time and sets up one CpuTiming per CPU of the
// machine (all suspended by reset).
void timer_system_init();

// Registers the time state: the present and the whole seconds taken off it,
// each CPU's own time, suspension, hold and trigger.  A save and a load
// start the round robin again from the first CPU.  Its post-load runs before
// those of the timers' owners (register it last) and puts the timers of one
// moment back in their saved order.
void timer_register_state();

TimerRecord* timer_add_periodic(double period, int param, TimerCallback callback);
TimerRecord* timer_add_oneshot(double duration, int param, TimerCallback callback);
void timer_restart(TimerRecord* timer, double duration);
int timer_set_enabled(TimerRecord* timer, int enabled);
void timer_free(TimerRecord* timer);
double timer_elapsed(TimerRecord* timer);
double timer_remaining(TimerRecord* timer);
double timer_now();
// A timer as a save state keeps it: start, expiry (on the saved time base,
// which loading restores) and its place in the active list (-1: no timer).
// Loading puts a timer back at those times; timers of one moment keep their
// saved order.
constexpr int TIMER_SAVED_VALUES = 3;
void timer_save_times(TimerRecord* timer, double saved[TIMER_SAVED_VALUES]);
void timer_load_times(TimerRecord* timer, const double saved[TIMER_SAVED_VALUES]);
// Whether saved values hold a timer (a place in the active list).
bool timer_saved_exists(const double saved[TIMER_SAVED_VALUES]);
// Whether loaded values are no timer or a timer a running machine can hold:
// a place in the pool, finite times within an hour of the loaded present,
// not due before it (or due never).  For the checks of a
// load (state_save_check_add), once the time state is in place.
bool timer_saved_valid(const double saved[TIMER_SAVED_VALUES]);
double timer_start_time(TimerRecord* timer);
double timer_expire_time(TimerRecord* timer);

// Runs after the due timers of a pick fired, before a CPU is named: every
// running CPU stands at the timers' time then (null: nothing).
void timer_set_due_hook(void (*hook)());
// 1 when a timer is due at the present moment (it fires at the next pick).
int timer_due_now();

// 1 while a timer's callback runs between slices and a zero-delay one-shot
// set now would fire next, right after that callback: nothing else fires and
// no CPU runs in between.
int timer_zero_delay_fires_next();

// Fires every due timer, then names the CPU to run and its cycles.
// Returns 0 when no CPU can run yet.
int timer_pick_next(int* cpu, int* cycles);
void timer_cpu_slice_done(int cpu, int ran);

void timer_cpu_suspend(int cpu, int suspend, int reasons);
void timer_cpu_hold(int cpu, int hold, int reasons);
int timer_cpu_is_suspended(int cpu, int reasons);
int timer_cpu_is_held(int cpu, int reasons);
void timer_cpu_wait_trigger(int cpu, int id);
void timer_cpu_hold_until_trigger(int cpu, int id);
void timer_fire_trigger(int id);

double timer_get_overclock(int cpu);
void timer_set_overclock(int cpu, double factor);

// Number of timers on the active list (pool diagnostics and tests).
int timer_active_count();
// The active timers with this callback, in list order: up to max of them go
// into out; the result is how many there are.
int timer_find_active(TimerCallback callback, TimerRecord** out, int max);
int timer_param(const TimerRecord* timer);
