/*
 * Fills the tables that turn multiplying levels into adding attenuations; until fm_build_tables
 * has run, both read as zero. A sine entry indexes tl_table with its sign in bit 0, so an
 * attenuation added to it must be even.
 */
#include "sound/fm_tables.h"

#include <cmath>

int32_t tl_table[TL_TABLE_SIZE];
int32_t sin_table[SIN_TABLE_SIZE];

const uint8_t fm_detune_table[4][32] = {
    {0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 8, 8},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 16, 16, 16},
    {2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 22, 22, 22},
};

void fm_build_tables() {
  for (int x = 0; x < 256; x++) {
    const int m = static_cast<int>(std::floor(65536.0 / std::pow(2.0, (x + 1) / 256.0)));
    int n = m >> 4;
    // Halves with rounding, then scales by 4: for x = 0, 65358 gives 4084, then 2042, then 8168.
    n = ((n >> 1) + (n & 1)) * 4;
    tl_table[2 * x] = n;
    tl_table[2 * x + 1] = -n;
    for (int i = 1; i <= 12; i++) {
      tl_table[2 * x + 512 * i] = n >> i;
      tl_table[2 * x + 1 + 512 * i] = -(n >> i);
    }
  }
  for (int i = 0; i < SIN_TABLE_SIZE; i++) {
    // Odd multiples of pi / 1024 never meet a zero of the sine, so the logarithm stays finite.
    const double s = std::sin((2 * i + 1) * M_PI / 1024);
    const double o = std::log(1.0 / std::fabs(s)) * 8 / std::log(2.0) * 32;
    int n = static_cast<int>(2 * o);
    n = (n >> 1) + (n & 1);
    sin_table[i] = 2 * n + (s < 0 ? 1 : 0);
  }
}
