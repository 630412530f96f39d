// A host clock for tests: the timing source counts what the test says, and
// moves on by a fixed step at every read, so that loops waiting on it end.
//
//   vorn_test::FakeClock clock(1000000, 10);  // 1 MHz, 10 counts per read
//   clock.advance(500000);                    // half a second later
#pragma once

#include <cstdint>

namespace vorn_test {

class FakeClock {
 public:
  explicit FakeClock(uint64_t per_second = 1000000, uint64_t step_per_read = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void advance(uint64_t cycles);
  void set_step(uint64_t step_per_read);
  uint64_t now() const;   // without moving it
  uint64_t reads() const;
  uint64_t per_second() const;
};

}  // namespace vorn_test
