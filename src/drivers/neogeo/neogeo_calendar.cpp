// Neo-Geo calendar clock.
#include "drivers/neogeo/neogeo_calendar.h"

#include <array>

// Holds a clock and calendar, advances it from frame ticks and gives it out one bit at a time.
// neo_calendar_seed fills the fields; neo_calendar_tick carries seconds into minutes and hours,
// then goes through neo_calendar_next_day to neo_calendar_next_month. The serial commands read
// those same fields: 4 rewinds, 0 latches the bit at the current position and 2 moves on, so a
// reader repeats 0 then 2. All of it shares this one global, with no locking.
NeoCalendarState neo_calendar;

bool neo_calendar_system_time(std::tm* out) {
  std::time_t now = std::time(nullptr);
  return localtime_r(&now, out) != nullptr;
}

NeoLocalTimeFn neo_calendar_local_time = neo_calendar_system_time;

namespace {

constexpr int32_t bcd(int v) { return (v / 10) * 16 + v % 10; }

// Carries out of the low digit only: 0x09 becomes 0x0a and then 0x10, but 0x99 becomes 0xa0. Each
// caller therefore has to wrap its own field.
void bcd_increment(int32_t& v) {
  v += 1;
  if ((v & 0x0f) > 9) v = (v & ~0x0f) + 0x10;
}

// Serial stream: fields from the given bit position, least significant bit first.
struct StreamField {
  int first;
  int32_t NeoCalendarState::* field;
};
constexpr std::array<StreamField, 7> kStream = {{
    {0, &NeoCalendarState::seconds},
    {8, &NeoCalendarState::minutes},
    {16, &NeoCalendarState::hours},
    {24, &NeoCalendarState::day},
    {32, &NeoCalendarState::weekday},
    {36, &NeoCalendarState::month},
    {40, &NeoCalendarState::year},
}};
constexpr int kStreamBits = 48;

// Gives the BCD day just past the month's end, since neo_calendar_next_day compares after its
// increment: 0x31 steps to 0x32. In February, year 0x96 gives 96 % 4 == 0, hence 0x30 and 29 days.
int32_t month_end_day(int32_t month, int32_t year_bcd) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 0x32;
    case 4: case 6: case 9: case 11:
      return 0x31;
    case 2: {
      int year = (year_bcd >> 4) * 10 + (year_bcd & 0x0f);
      return year % 4 == 0 ? 0x30 : 0x29;
    }
    default:
      return -1;  // never ends
  }
}

}  // namespace

void neo_calendar_seed() {
  std::tm t{};
  if (neo_calendar_local_time == nullptr || !neo_calendar_local_time(&t)) return;
  neo_calendar.seconds = bcd(t.tm_sec);
  neo_calendar.minutes = bcd(t.tm_min);
  neo_calendar.hours = bcd(t.tm_hour);
  neo_calendar.day = bcd(t.tm_mday);
  neo_calendar.month = t.tm_mon + 1;
  neo_calendar.year = bcd(t.tm_year % 100);
  neo_calendar.weekday = t.tm_wday;
}

void neo_calendar_next_month() {
  neo_calendar.month += 1;
  if (neo_calendar.month > 12) {
    neo_calendar.month = 1;
    bcd_increment(neo_calendar.year);
    if (neo_calendar.year >= 0xa0) neo_calendar.year = 0x00;
  }
}

void neo_calendar_next_day() {
  bcd_increment(neo_calendar.day);
  neo_calendar.weekday = neo_calendar.weekday >= 6 ? 0 : neo_calendar.weekday + 1;
  if (neo_calendar.day == month_end_day(neo_calendar.month, neo_calendar.year)) {
    neo_calendar.day = 0x01;
    neo_calendar_next_month();
  }
}

void neo_calendar_tick() {
  neo_calendar.pulse ^= 1;
  if (++neo_calendar.frame_tick <= 59) return;
  neo_calendar.frame_tick = 0;
  bcd_increment(neo_calendar.seconds);
  if (neo_calendar.seconds < 0x60) return;
  neo_calendar.seconds = 0x00;
  bcd_increment(neo_calendar.minutes);
  if (neo_calendar.minutes < 0x60) return;
  neo_calendar.minutes = 0x00;
  bcd_increment(neo_calendar.hours);
  if (neo_calendar.hours <= 0x23) return;
  neo_calendar.hours = 0x00;
  neo_calendar_next_day();
}

void neo_calendar_command(int cmd) {
  switch (cmd) {
    case 0:
      if (neo_calendar.position < kStreamBits) {
        const StreamField* f = &kStream[0];
        for (const StreamField& s : kStream)
          if (s.first <= neo_calendar.position) f = &s;
        // The last field starting at or before the position wins: position 38 picks month, which
        // starts at 36, and puts out its bit 2.
        neo_calendar.data_out = (neo_calendar.*(f->field) >> (neo_calendar.position - f->first)) & 1;
      }
      break;
    case 2:
      // Stops past the stream instead of counting on without limit.
      if (neo_calendar.position < kStreamBits) neo_calendar.position += 1;
      break;
    case 4:
      neo_calendar.position = 0;
      break;
    default:
      break;
  }
}

void neo_calendar_16_w(uint32_t, uint16_t data, uint16_t) { neo_calendar_command(data & 0xff); }

int neo_calendar_pulse() { return neo_calendar.pulse & 1; }
int neo_calendar_data_bit() { return neo_calendar.data_out & 1; }
