// Ticket dispenser on the emulated clock.
#include "devices/ticket.h"

#include "common.h"
#include "machine.h"
#include "timer.h"

namespace {

// The levels are kept as values of bit 7, 0 or 0x80, so they compare directly with the masked
// motor byte and can be returned as the status byte.
struct Dispenser {
  int milliseconds = 0;
  int motor_on = 0;
  int status_on = 0;
  int status_off = TICKET_ACTIVE_BIT;
  int status = TICKET_ACTIVE_BIT;
  bool powered = false;
  TimerRecord* timer = nullptr;
};
Dispenser dispenser;

double phase_seconds() { return dispenser.milliseconds * 0.001; }

}  // namespace

void ticket_init(int milliseconds, int motor_active_high, int status_active_high) {
  // A timer of an earlier run went with that run's timer pool.
  dispenser = Dispenser{};
  dispenser.milliseconds = milliseconds;
  // With motor_active_high 0 this is 0, so a write with bit 7 clear starts the motor.
  dispenser.motor_on = motor_active_high ? TICKET_ACTIVE_BIT : 0;
  dispenser.status_on = status_active_high ? TICKET_ACTIVE_BIT : 0;
  dispenser.status_off = dispenser.status_on ^ TICKET_ACTIVE_BIT;
  dispenser.status = dispenser.status_off;
  ticket_dispenser_count = 0;
}

uint8_t ticket_status_read(uint32_t) { return static_cast<uint8_t>(dispenser.status); }

void ticket_motor_write(uint32_t, uint8_t data) {
  if ((data & TICKET_ACTIVE_BIT) == dispenser.motor_on) {
    if (dispenser.powered) return;
    dispenser.timer = timer_add_oneshot(phase_seconds(), 0, ticket_timer_tick);
    // A start begins in the off phase. With 100 ms phases the status turns on, and a ticket
    // counts, at 100, 300 and 500 ms.
    dispenser.status = dispenser.status_off;
    dispenser.powered = true;
    return;
  }
  // Stopping leaves the status at its present level until the next start puts it back to off.
  if (!dispenser.powered) return;
  if (dispenser.timer != nullptr) timer_free(dispenser.timer);
  dispenser.timer = nullptr;
  led_state_set(2, 0);
  dispenser.powered = false;
}

void ticket_timer_tick(int) {
  if (dispenser.powered) {
    dispenser.status ^= TICKET_ACTIVE_BIT;
    // The one-shot is re-armed here, which keeps the phases coming while the motor runs.
    if (dispenser.timer != nullptr) timer_restart(dispenser.timer, phase_seconds());
  }
  if (dispenser.status == dispenser.status_on) {
    led_state_set(2, 1);
    ticket_dispenser_count++;
  } else {
    led_state_set(2, 0);
  }
}
