// The math box: a 16-bit fixed-point co-processor of 3D vector boards.  Each
// of its 32 write addresses is a command with a data byte; every command
// finishes at once, leaving a 16-bit result.
#pragma once

#include <cstdint>

struct MathboxState {
  uint16_t r[16];
  uint16_t result;
};

extern MathboxState mathbox;

void mathbox_command_write(uint32_t offset, uint8_t data);
uint8_t mathbox_status_read(uint32_t offset = 0);  // 0: done
uint8_t mathbox_result_low_read(uint32_t offset = 0);
uint8_t mathbox_result_high_read(uint32_t offset = 0);
