// The scheduler: CPU set-up and reset, the run loop, frame timing (time
// slices, vblank and timed interrupts, the frame update), the watchdog, the
// cycle and beam queries, interrupt lines, interrupt generators and triggers.
#pragma once

#include <cstdint>

#include "timer.h"

// Line states for cpu_set_irq_line.
constexpr int IRQ_STATE_CLEAR = 0;
constexpr int IRQ_STATE_ASSERT = 1;
constexpr int IRQ_STATE_HOLD = 2;    // high until the CPU acknowledges it
constexpr int IRQ_STATE_PULSE = 3;   // raised and lowered at once

constexpr int IRQ_LINES_KEPT = 8;  // lines 0-7 keep a state and a vector

// Trigger ids.
constexpr int TRIGGER_SLICE_END = -1000;
constexpr int TRIGGER_CPU_INT = -2000;     // + CPU number
constexpr int TRIGGER_YIELD_TIME = -3000;  // + 0..255
constexpr int TRIGGER_SPIN_TIME = -4000;   // + 0..255

// State request actions.
constexpr int STATE_REQUEST_SAVE = 1;
constexpr int STATE_REQUEST_LOAD = 2;

// Set-up, run and teardown.
int cpu_system_init();
void cpu_run_machine();
void cpu_exit_all();

// Registers the scheduler's timers and counters and the time state for save
// states; called once the machine, its video and its sound have started, so
// that these pre-save functions run first and the time is put back before
// the post-loads of the timers' owners.
void cpu_register_time_state();
void machine_request_reset();
void machine_request_state(int action, int slot);
void machine_clear_state_request();

// Cycle queries of the active CPU.
int cycles_currently_ran();
int cycles_left_to_run();
// Cycles run since the machine reset, counted modulo 2^32 (a 10 MHz CPU
// passes 2^31 after three and a half minutes): the low 32 bits as a signed
// number.
int cpu_gettotalcycles();
int cpu_geticount();
int cpu_getiloops();

int cpu_frame_count();
int cpu_in_vblank();

// Frame position, measured from the end of the last vertical blank.
int cpu_scale_by_frame(int value);
int cpu_scanline_now();
double cpu_scanline_time(int line);
double cpu_scanline_period();
int cpu_beam_x();

// Watchdog kicks for memory maps.
void watchdog_kick8_w(uint32_t offset, uint8_t data);
void watchdog_kick16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void watchdog_kick32_w(uint32_t offset, uint32_t data, uint32_t mem_mask);
uint8_t watchdog_kick8_r(uint32_t offset);
uint16_t watchdog_kick16_r(uint32_t offset, uint16_t mem_mask);
uint32_t watchdog_kick32_r(uint32_t offset, uint32_t mem_mask);

// Interrupt lines.  Changes are posted through zero-delay timers and applied
// between slices; the result is the posted timer or null.  A line lowered by
// a timer callback whose zero-delay timer would fire next is lowered at once
// (null: no timer).
TimerRecord* cpu_set_irq_line(int cpu, int line, int state);
TimerRecord* cpu_set_irq_line_with_vector(int cpu, int line, int state, int vector);
void cpu_set_irq_line_vector(int cpu, int line, int vector);
void cpu_set_irq_ack_hook(int cpu, int (*hook)(int line));
void cpu_interrupt_enable(int cpu, int enabled);
void interrupt_enable_w(uint32_t offset, uint8_t data);
void interrupt_vector_w(uint32_t offset, uint8_t data);
void cpu_post_reset_line(int cpu, int state);
void cpu_post_halt_line(int cpu, int state);
int cpu_is_active(int cpu);

// Turns an interrupt generator's code into a line change.
void cpu_generate_interrupt(int cpu, int code);

// Interrupt generators for CpuConfig.
int interrupt();
int nmi_interrupt();
int ignore_interrupt();
int m68_irq1();
int m68_irq2();
int m68_irq3();
int m68_irq4();
int m68_irq5();
int m68_irq6();
int m68_irq7();

// The acknowledge callback each CPU's core is given at reset.
extern const IrqAckCallback irq_ack_callbacks[MAX_CPU];

// Triggers and waiting, on the active CPU.
void cpu_spinuntil_trigger(int id);
void cpu_yielduntil_trigger(int id);
void cpu_spinuntil_int();
void cpu_yielduntil_int();
void cpu_spin_slice();
void cpu_yield_slice();
void cpu_spin_for_time(double duration);
void cpu_yield_for_time(double duration);
void cpu_trigger_callback(int id);
void cpu_trigger_after(double duration, int id);
void cpu_trigger_int(int cpu);
