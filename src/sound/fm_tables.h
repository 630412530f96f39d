// Tables shared by the FM chips (YM2151, YM2610): the output level of a log
// attenuation, the log-sine of a phase and the detune steps by key code.
#pragma once

#include <cstdint>

constexpr int TL_TABLE_SIZE = 13 * 512;  // 13 octaves of 256 levels, each signed
constexpr int SIN_TABLE_SIZE = 1024;

// Entry 2i: +level of attenuation i / 256 octaves below 8168; 2i + 1 its
// negative; each further row of 512 halves the one above.
extern int32_t tl_table[TL_TABLE_SIZE];
// Index into tl_table of each phase: 2 x 256 x log2(1 / |sin|), plus 1 when
// the sine is negative.
extern int32_t sin_table[SIN_TABLE_SIZE];
// The chips' detune steps by detune 0-3 and key code 0-31, in units of the
// F-number's lowest bit at block 0.
extern const uint8_t fm_detune_table[4][32];

// Builds tl_table and sin_table (idempotent).
void fm_build_tables();
