// The alpha blend tables: row i scales a colour channel by i / 256.  A
// blended channel is alpha_source_row[drawn] + alpha_dest_row[destination].
#pragma once

#include <cstdint>

constexpr int ALPHA_ROWS = 257;

extern uint8_t alpha_table[ALPHA_ROWS][256];
extern const uint8_t* alpha_source_row;
extern const uint8_t* alpha_dest_row;

// Fills the table; the source row is row 256 and the destination row row 0,
// so a blend gives the drawn colour.
void alpha_tables_build();
