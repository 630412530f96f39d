// Calendar clock: seeding from an injected local time, the frame-driven
// second count with its month and year ends, and the serial read-out.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "drivers/neogeo/neogeo_calendar.h"

namespace {

// Checks the clock by loading a known time, driving it with frame ticks or serial commands, and
// comparing the shared neo_calendar state with worked-out values. The fixture clears that state
// and puts fake_time in the local time hook, so neo_calendar_seed reads g_now instead of the
// host's clock. A test that seeds must therefore set g_now first, and only then tick or send
// commands. The pulse and month range tests need no seed and work on the state directly.
std::tm g_now;
bool fake_time(std::tm* out) {
  *out = g_now;
  return true;
}

// Takes the calendar year and a month from 1, while std::tm counts years from 1900 and months from
// 0. Nothing normalises the result, so the caller must pass the weekday that fits the date, 0
// being Sunday.
std::tm make_time(int year, int month, int mday, int hour, int min, int sec, int wday) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = mday;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  t.tm_wday = wday;
  return t;
}

class NeoCalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    neo_calendar = NeoCalendarState{};
    neo_calendar_local_time = fake_time;
  }
  // The hook is global, so it goes back to the system time for tests outside this fixture.
  void TearDown() override { neo_calendar_local_time = neo_calendar_system_time; }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) neo_calendar_tick();
  }
};

// Hours, minutes, seconds, day and two-digit year are BCD, but month and weekday are plain
// numbers: December is 12, not 0x12.
struct Clock {
  int32_t hours, minutes, seconds, day, month, year, weekday;
};

struct WalkCase {
  const char* name;
  std::tm start;
  int frames;
  Clock expect;
};

TEST_F(NeoCalendarTest, SecondsCarryThroughDaysMonthsAndYears) {
  // Sixty ticks make one second, so most cases start at 59 seconds and show a single carry. From
  // 13:09:59 the minute goes from 0x09 to 0x10, not 0x0a.
  const WalkCase cases[] = {
      {"end of February, year 99", make_time(1999, 2, 28, 23, 59, 59, 0), 60, {0x00, 0x00, 0x00, 0x01, 3, 0x99, 1}},
      {"leap day in year 96", make_time(1996, 2, 28, 23, 59, 59, 3), 60, {0x00, 0x00, 0x00, 0x29, 2, 0x96, 4}},
      {"leap day ends in year 96", make_time(1996, 2, 29, 23, 59, 59, 4), 60, {0x00, 0x00, 0x00, 0x01, 3, 0x96, 5}},
      {"year 99 to 00", make_time(1999, 12, 31, 23, 59, 59, 5), 60, {0x00, 0x00, 0x00, 0x01, 1, 0x00, 6}},
      {"year 00 is a leap year", make_time(2000, 2, 28, 23, 59, 59, 1), 60, {0x00, 0x00, 0x00, 0x29, 2, 0x00, 2}},
      {"30-day month", make_time(2001, 4, 30, 23, 59, 59, 1), 60, {0x00, 0x00, 0x00, 0x01, 5, 0x01, 2}},
      {"31-day month keeps day 31", make_time(2001, 5, 30, 23, 59, 59, 3), 60, {0x00, 0x00, 0x00, 0x31, 5, 0x01, 4}},
      {"BCD minute carry", make_time(2001, 5, 1, 13, 9, 59, 2), 60, {0x13, 0x10, 0x00, 0x01, 5, 0x01, 2}},
      {"59 frames are not a second", make_time(2001, 5, 1, 13, 9, 59, 2), 59, {0x13, 0x09, 0x59, 0x01, 5, 0x01, 2}},
      {"Saturday to Sunday", make_time(2001, 5, 5, 23, 59, 59, 6), 60, {0x00, 0x00, 0x00, 0x06, 5, 0x01, 0}},
      {"two seconds", make_time(2001, 5, 5, 10, 20, 8, 6), 120, {0x10, 0x20, 0x10, 0x05, 5, 0x01, 6}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeding keeps frame_tick, so the state is cleared to start each case on a whole second,
    // whatever the case before left.
    neo_calendar = NeoCalendarState{};
    g_now = c.start;
    neo_calendar_seed();
    frames(c.frames);
    Clock got{neo_calendar.hours, neo_calendar.minutes, neo_calendar.seconds, neo_calendar.day,
              neo_calendar.month, neo_calendar.year, neo_calendar.weekday};
    EXPECT_EQ(got.hours, c.expect.hours);
    EXPECT_EQ(got.minutes, c.expect.minutes);
    EXPECT_EQ(got.seconds, c.expect.seconds);
    EXPECT_EQ(got.day, c.expect.day);
    EXPECT_EQ(got.month, c.expect.month);
    EXPECT_EQ(got.year, c.expect.year);
    EXPECT_EQ(got.weekday, c.expect.weekday);
  }
}

TEST_F(NeoCalendarTest, SeedSetsBcdFieldsAndKeepsSerialState) {
  // Nonzero values, so that a seed which cleared the serial side or the frame count would show.
  neo_calendar.frame_tick = 17;
  neo_calendar.pulse = 1;
  neo_calendar.data_out = 1;
  neo_calendar.position = 9;
  g_now = make_time(2026, 12, 27, 21, 45, 38, 0);
  neo_calendar_seed();
  EXPECT_EQ(neo_calendar.seconds, 0x38);
  EXPECT_EQ(neo_calendar.minutes, 0x45);
  EXPECT_EQ(neo_calendar.hours, 0x21);
  EXPECT_EQ(neo_calendar.day, 0x27);
  EXPECT_EQ(neo_calendar.month, 12);
  EXPECT_EQ(neo_calendar.year, 0x26);
  EXPECT_EQ(neo_calendar.weekday, 0);
  EXPECT_EQ(neo_calendar.frame_tick, 17);
  EXPECT_EQ(neo_calendar.pulse, 1);
  EXPECT_EQ(neo_calendar.data_out, 1);
  EXPECT_EQ(neo_calendar.position, 9);
}

TEST_F(NeoCalendarTest, PulseAlternatesEveryFrame) {
  for (int i = 0; i < 5; ++i) {
    int before = neo_calendar_pulse();
    neo_calendar_tick();
    EXPECT_EQ(neo_calendar_pulse(), before ^ 1);
  }
}

TEST_F(NeoCalendarTest, SerialStreamWalksAll48Bits) {
  // 12:34:56, Friday 31 October of year 87, with an expected stream of the
  // fields least significant bit first.
  g_now = make_time(1987, 10, 31, 12, 34, 56, 5);
  neo_calendar_seed();
  // Seconds take bits 0 to 7, minutes 8 to 15, hours 16 to 23, day 24 to 31, weekday 32 to 35,
  // month 36 to 39 and year 40 to 47.
  const uint64_t stream = 0x56ull | 0x34ull << 8 | 0x12ull << 16 | 0x31ull << 24 | 5ull << 32 | 10ull << 36 |
                          0x87ull << 40;
  // Command 4 rewinds to bit 0, which is 0 here because 0x56 is even.
  neo_calendar_16_w(0, 4, 0);
  neo_calendar_16_w(0, 0, 0);
  EXPECT_EQ(neo_calendar_data_bit(), static_cast<int>(stream & 1));
  for (int bit = 1; bit < 48; ++bit) {
    // Command 2 steps to the next bit, so the loop's 47 steps end on bit 47.
    neo_calendar_16_w(0, 2, 0);
    neo_calendar_16_w(0, 0, 0);
    ASSERT_EQ(neo_calendar_data_bit(), static_cast<int>((stream >> bit) & 1)) << "bit " << bit;
  }
  // Bit 47 (year bit 7) was 1; past the stream data out keeps it.
  neo_calendar_16_w(0, 2, 0);
  neo_calendar_16_w(0, 0, 0);
  EXPECT_EQ(neo_calendar.position, 48);
  EXPECT_EQ(neo_calendar_data_bit(), 1);
  // Position stops at 48, one past the last bit, however many more steps come.
  neo_calendar_16_w(0, 2, 0);
  EXPECT_EQ(neo_calendar.position, 48);
  // Rewind gives bit 0 again; only the low byte is the command.
  neo_calendar_16_w(0, 0xff04, 0);
  neo_calendar_16_w(0, 0, 0);
  EXPECT_EQ(neo_calendar.position, 0);
  EXPECT_EQ(neo_calendar_data_bit(), 0);
}

TEST_F(NeoCalendarTest, OtherCommandsChangeNothing) {
  // Second 57 makes bit 0 of the stream 1, so a command that cleared data out would be noticed.
  g_now = make_time(1987, 10, 31, 12, 34, 57, 5);
  neo_calendar_seed();
  neo_calendar_command(4);
  neo_calendar_command(0);
  NeoCalendarState before = neo_calendar;
  // 3 and 5 contain the bits of commands 2 and 4, which shows that the whole value selects a
  // command.
  for (int cmd : {1, 3, 5, 0x80}) {
    neo_calendar_command(cmd);
    EXPECT_EQ(neo_calendar.position, before.position) << cmd;
    EXPECT_EQ(neo_calendar.data_out, before.data_out) << cmd;
  }
}

TEST_F(NeoCalendarTest, MonthOutsideRangeNeverEnds) {
  // Month 13 has no length, so the day goes on in BCD from 0x31 to 0x32 without a carry into the
  // month.
  neo_calendar.month = 13;
  neo_calendar.day = 0x31;
  neo_calendar_next_day();
  EXPECT_EQ(neo_calendar.day, 0x32);
  EXPECT_EQ(neo_calendar.month, 13);
}

}  // namespace
