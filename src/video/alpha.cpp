/*
 * Fills the blend tables by multiply and shift: 255 in row 128 gives 255 * 128 >> 8 = 127.
 */
#include "video/alpha.h"

uint8_t alpha_table[ALPHA_ROWS][256];
const uint8_t* alpha_source_row;
const uint8_t* alpha_dest_row;

void alpha_tables_build() {
  for (int i = 0; i < ALPHA_ROWS; i++)
    for (int v = 0; v < 256; v++) alpha_table[i][v] = static_cast<uint8_t>((v * i) >> 8);
  alpha_source_row = alpha_table[256];
  alpha_dest_row = alpha_table[0];
}
