/*
 * Feeds osd_set_cycle_source from counters kept at file level, so FakeClock objects share one
 * clock that each constructor resets and the destructor unhooks.
 */
#include "support/fake_clock.h"

#include "msdos/ticker.h"

namespace vorn_test {

namespace {
uint64_t now_count;
uint64_t step;
uint64_t read_count;
uint64_t rate;

uint64_t read_clock() {
  read_count++;
  // The step is added before the value is returned: with (1000000, 10) the first read gives
  // 1000000010.
  now_count += step;
  return now_count;
}
}  // namespace

FakeClock::FakeClock(uint64_t per_second, uint64_t step_per_read) {
  now_count = 1000 * per_second;  // well away from zero
  step = step_per_read;
  read_count = 0;
  rate = per_second;
  osd_set_cycle_source(read_clock, per_second);
}

FakeClock::~FakeClock() { osd_set_cycle_source(nullptr, 0); }

void FakeClock::advance(uint64_t cycles) { now_count += cycles; }
void FakeClock::set_step(uint64_t step_per_read) { step = step_per_read; }
uint64_t FakeClock::now() const { return now_count; }
uint64_t FakeClock::reads() const { return read_count; }
uint64_t FakeClock::per_second() const { return rate; }

}  // namespace vorn_test
