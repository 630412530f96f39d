// Host time in cycles of the timing source (the OS monotonic clock).
#pragma once

#include <cstdint>

extern uint64_t osd_cycles_per_second;

// Chooses and calibrates the source; once, before any game runs.
void osd_timing_init();
// The current count of the source.
uint64_t osd_cycles();

// Test hook: replaces the source by a function counting at the given rate
// (null restores the monotonic clock).
void osd_set_cycle_source(uint64_t (*source)(), uint64_t cycles_per_second);
