/*
 * Reads host time through a replaceable function pointer and changes the published rate together
 * with it, so that a difference of counts divided by the rate gives seconds.
 */
#include "ticker.h"

#include <ctime>

#include "osdepend.h"

namespace {

constexpr uint64_t kNanosPerSecond = 1000000000ull;

uint64_t monotonic_nanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * kNanosPerSecond + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t (*cycle_source)() = monotonic_nanoseconds;

}  // namespace

uint64_t osd_cycles_per_second = kNanosPerSecond;

void osd_timing_init() {
  // A source installed earlier keeps its own rate, so calling this afterwards does not disturb it.
  if (cycle_source == monotonic_nanoseconds) {
    osd_cycles_per_second = kNanosPerSecond;
    errorlog_printf("using the monotonic clock for timing\n");
  }
}

uint64_t osd_cycles() { return cycle_source(); }

void osd_set_cycle_source(uint64_t (*source)(), uint64_t cycles_per_second) {
  if (source == nullptr) {
    cycle_source = monotonic_nanoseconds;
    osd_cycles_per_second = kNanosPerSecond;
  } else {
    cycle_source = source;
    osd_cycles_per_second = cycles_per_second;
  }
}
