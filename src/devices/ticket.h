// Prize-ticket dispenser: the game runs the motor through bit 7 of an output
// and watches bit 7 of a status input, which toggles while tickets pass the
// sensor.  Each completed ticket counts in ticket_dispenser_count and lights
// LED 2.
#pragma once

#include <cstdint>

constexpr int TICKET_ACTIVE_BIT = 0x80;

// milliseconds per status phase; the motor and the status are active high
// when their flags are non-zero.  Clears the dispensed-tickets counter.
void ticket_init(int milliseconds, int motor_active_high, int status_active_high);
uint8_t ticket_status_read(uint32_t offset = 0);
void ticket_motor_write(uint32_t offset, uint8_t data);
// The timer callback.
void ticket_timer_tick(int param);
