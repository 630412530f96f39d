// Neo-Geo calendar clock: counters seeded from the host's local time at each
// reset, advanced one second every 60 frames and read by the 68000 as a
// 48-bit serial stream (commands at 0x380050, bits 6 and 7 of 0x320000).
#pragma once

#include <cstdint>
#include <ctime>

struct NeoCalendarState {
  int32_t seconds = 0;     // BCD 0x00-0x59
  int32_t minutes = 0;     // BCD 0x00-0x59
  int32_t hours = 0;       // BCD 0x00-0x23
  int32_t day = 0;         // BCD 0x01-0x31
  int32_t month = 0;       // binary 1-12
  int32_t year = 0;        // BCD 0x00-0x99
  int32_t weekday = 0;     // binary, 0 = Sunday
  int32_t frame_tick = 0;  // frames since the last second, 0-59
  int32_t pulse = 0;       // toggled at every tick
  int32_t data_out = 0;    // the bit last put out by command 0
  int32_t position = 0;    // serial bit position; 48 = past the stream
};

extern NeoCalendarState neo_calendar;

// Source of the local time for the seed; the default reads the system clock.
// Returns false when no time is available (the fields are then left alone).
using NeoLocalTimeFn = bool (*)(std::tm* out);
extern NeoLocalTimeFn neo_calendar_local_time;
bool neo_calendar_system_time(std::tm* out);

void neo_calendar_seed();
void neo_calendar_tick();
void neo_calendar_next_day();
void neo_calendar_next_month();
void neo_calendar_command(int cmd);
void neo_calendar_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
int neo_calendar_pulse();
int neo_calendar_data_bit();
