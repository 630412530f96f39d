/*
 * Checks that the cycle counter reports a billion counts per second and does not step back between
 * two reads, and that a substituted source supplies both count and rate until a null source
 * restores the default.
 */
#include <gtest/gtest.h>

#include "osdepend.h"

namespace {

uint64_t fake_now;
uint64_t fake_clock() { return fake_now; }

TEST(TimingSource, MonotonicClockCountsNanoseconds) {
  osd_timing_init();
  EXPECT_EQ(osd_cycles_per_second, 1000000000u);
  const uint64_t a = osd_cycles();
  const uint64_t b = osd_cycles();
  EXPECT_LE(a, b);
}

TEST(TimingSource, TestsCanDriveTheClock) {
  osd_set_cycle_source(fake_clock, 1193180);
  osd_timing_init();  // keeps an injected source
  EXPECT_EQ(osd_cycles_per_second, 1193180u);
  fake_now = 42;
  EXPECT_EQ(osd_cycles(), 42u);
  fake_now = 1193180 * 3;
  EXPECT_EQ(osd_cycles() / osd_cycles_per_second, 3u);
  osd_set_cycle_source(nullptr, 0);
  EXPECT_EQ(osd_cycles_per_second, 1000000000u);
  EXPECT_GT(osd_cycles(), 42u);
}

}  // namespace
