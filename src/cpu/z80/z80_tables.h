// Constant tables of the Z80 core: flags, DAA, the built-in cycle counts and
// the parity patterns of block I/O.  All built at compile time.
#pragma once

#include <array>
#include <cstdint>

namespace z80_tables {

constexpr bool even_parity(unsigned v) {
  unsigned n = 0;
  for (int i = 0; i < 8; i++) n += (v >> i) & 1;
  return (n & 1) == 0;
}

enum class Flags { sz, sz_bit, szp, inc, dec };

constexpr std::array<uint8_t, 256> build_flags(Flags which) {
  std::array<uint8_t, 256> t{};
  for (unsigned v = 0; v < 256; v++) {
    unsigned sz = (v == 0 ? 0x40 : (v & 0x80)) | (v & 0x28);
    unsigned f = sz;
    switch (which) {
      case Flags::sz:
        break;
      case Flags::sz_bit:
        f = (v == 0 ? 0x44 : (v & 0x80)) | (v & 0x28);
        break;
      case Flags::szp:
        f = sz | (even_parity(v) ? 0x04 : 0);
        break;
      case Flags::inc:
        f = sz | (v == 0x80 ? 0x04 : 0) | ((v & 0x0f) == 0 ? 0x10 : 0);
        break;
      case Flags::dec:
        f = sz | 0x02 | (v == 0x7f ? 0x04 : 0) | ((v & 0x0f) == 0x0f ? 0x10 : 0);
        break;
    }
    t[v] = static_cast<uint8_t>(f);
  }
  return t;
}

// Index: A | C << 8 | H << 9 | N << 10; entry: the new AF.
constexpr std::array<uint16_t, 2048> build_daa() {
  constexpr auto szp = build_flags(Flags::szp);
  std::array<uint16_t, 2048> t{};
  for (unsigned i = 0; i < 2048; i++) {
    unsigned a = i & 0xff, c = (i >> 8) & 1, h = (i >> 9) & 1, n = (i >> 10) & 1;
    unsigned corr = 0, c2 = c, h2 = 0, r = 0;
    if (h || (a & 0x0f) > 9) corr |= 0x06;
    if (c || a > 0x99) {
      corr |= 0x60;
      c2 = 1;
    }
    if (!n) {
      r = (a + corr) & 0xff;
      h2 = (a & 0x0f) > 9;
    } else {
      r = (a - corr) & 0xff;
      h2 = h && (a & 0x0f) < 6;
    }
    t[i] = static_cast<uint16_t>(r << 8 | szp[r] | h2 << 4 | n << 1 | c2);
  }
  return t;
}

// Unprefixed opcodes, one row per high nibble.  Prefixes cost 0 here.
constexpr uint8_t cycles_main[256] = {
    4, 10, 7,  6,  4,  4,  7, 4,  4, 11, 7,  6,  4,  4,  7, 4,   // 0x
    8, 10, 7,  6,  4,  4,  7, 4,  12, 11, 7, 6,  4,  4,  7, 4,   // 1x
    7, 10, 16, 6,  4,  4,  7, 4,  7, 11, 16, 6,  4,  4,  7, 4,   // 2x
    7, 10, 13, 6,  11, 11, 10, 4, 7, 11, 13, 6,  4,  4,  7, 4,   // 3x
    4, 4,  4,  4,  4,  4,  7, 4,  4, 4,  4,  4,  4,  4,  7, 4,   // 4x
    4, 4,  4,  4,  4,  4,  7, 4,  4, 4,  4,  4,  4,  4,  7, 4,   // 5x
    4, 4,  4,  4,  4,  4,  7, 4,  4, 4,  4,  4,  4,  4,  7, 4,   // 6x
    7, 7,  7,  7,  7,  7,  4, 7,  4, 4,  4,  4,  4,  4,  7, 4,   // 7x
    4, 4,  4,  4,  4,  4,  7, 4,  4, 4,  4,  4,  4,  4,  7, 4,   // 8x
    4, 4,  4,  4,  4,  4,  7, 4,  4, 4,  4,  4,  4,  4,  7, 4,   // 9x
    4, 4,  4,  4,  4,  4,  7, 4,  4, 4,  4,  4,  4,  4,  7, 4,   // Ax
    4, 4,  4,  4,  4,  4,  7, 4,  4, 4,  4,  4,  4,  4,  7, 4,   // Bx
    5, 10, 10, 10, 10, 11, 7, 11, 5, 10, 10, 0,  10, 17, 7, 11,  // Cx
    5, 10, 10, 11, 10, 11, 7, 11, 5, 4,  10, 11, 10, 0,  7, 11,  // Dx
    5, 10, 10, 19, 10, 11, 7, 11, 5, 4,  10, 4,  10, 0,  7, 11,  // Ex
    5, 10, 10, 4,  10, 11, 7, 11, 5, 6,  10, 4,  10, 0,  7, 11,  // Fx
};

// Opcode after DD or FD; DD CB costs 0 here and charges its own table.
constexpr uint8_t cycles_indexed[256] = {
    4,  4,  4,  4,  4,  4,  4,  4,  4, 15, 4,  4,  4,  4,  4,  4,  // 0x
    4,  4,  4,  4,  4,  4,  4,  4,  4, 15, 4,  4,  4,  4,  4,  4,  // 1x
    4,  14, 20, 10, 9,  9,  9,  4,  4, 15, 20, 10, 9,  9,  9,  4,  // 2x
    4,  4,  4,  4,  23, 23, 19, 4,  4, 15, 4,  4,  4,  4,  4,  4,  // 3x
    4,  4,  4,  4,  9,  9,  19, 4,  4, 4,  4,  4,  9,  9,  19, 4,  // 4x
    4,  4,  4,  4,  9,  9,  19, 4,  4, 4,  4,  4,  9,  9,  19, 4,  // 5x
    9,  9,  9,  9,  9,  9,  19, 9,  9, 9,  9,  9,  9,  9,  19, 9,  // 6x
    19, 19, 19, 19, 19, 19, 4,  19, 4, 4,  4,  4,  9,  9,  19, 4,  // 7x
    4,  4,  4,  4,  9,  9,  19, 4,  4, 4,  4,  4,  9,  9,  19, 4,  // 8x
    4,  4,  4,  4,  9,  9,  19, 4,  4, 4,  4,  4,  9,  9,  19, 4,  // 9x
    4,  4,  4,  4,  9,  9,  19, 4,  4, 4,  4,  4,  9,  9,  19, 4,  // Ax
    4,  4,  4,  4,  9,  9,  19, 4,  4, 4,  4,  4,  9,  9,  19, 4,  // Bx
    4,  4,  4,  4,  4,  4,  4,  4,  4, 4,  4,  0,  4,  4,  4,  4,  // Cx
    4,  4,  4,  4,  4,  4,  4,  4,  4, 4,  4,  4,  4,  4,  4,  4,  // Dx
    4,  14, 4,  23, 4,  15, 4,  4,  4, 8,  4,  4,  4,  4,  4,  4,  // Ex
    4,  4,  4,  4,  4,  4,  4,  4,  4, 10, 4,  4,  4,  4,  4,  4,  // Fx
};

constexpr uint8_t cycles_cb(unsigned op) {
  return (op & 7) != 6 ? 8 : (op >= 0x40 && op < 0x80) ? 12 : 15;
}

constexpr uint8_t cycles_ed(unsigned op) {
  constexpr uint8_t row4[16] = {12, 12, 15, 20, 8, 14, 8, 9, 12, 12, 15, 20, 8, 14, 8, 9};
  unsigned hi = op >> 4, lo = op & 15;
  if (hi >= 4 && hi <= 7) {
    if (lo == 7 || lo == 15) return hi == 6 ? 18 : hi == 7 ? 8 : 9;
    return row4[lo];
  }
  if ((hi == 0xa || hi == 0xb) && (lo & 7) < 4) return 16;
  return 8;
}

constexpr uint8_t cycles_indexed_cb(unsigned op) { return (op >= 0x40 && op < 0x80) ? 20 : 23; }

constexpr uint8_t cycles_extra(unsigned op) {
  if (op == 0x10) return 5;                                       // DJNZ taken
  if (op == 0x20 || op == 0x28 || op == 0x30 || op == 0x38) return 5;  // JR cc taken
  if ((op & 0xf4) == 0xb0) return 5;                              // ED block repeat
  if ((op & 0xc7) == 0xc0) return 6;                              // RET cc taken
  if ((op & 0xc7) == 0xc4) return 7;                              // CALL cc taken
  if ((op & 0xc7) == 0xc7) return 2;                              // RST, interrupt acceptance
  return 0;
}

using CycleTables = std::array<std::array<uint8_t, 256>, 6>;

// In the order of Z80CycleTableId.
constexpr CycleTables build_cycles() {
  CycleTables t{};
  for (unsigned i = 0; i < 256; i++) {
    t[0][i] = cycles_main[i];
    t[1][i] = cycles_cb(i);
    t[2][i] = cycles_ed(i);
    t[3][i] = cycles_indexed[i];
    t[4][i] = cycles_indexed_cb(i);
    t[5][i] = cycles_extra(i);
  }
  return t;
}

// Block I/O parity of B after its decrement: four 16-entry patterns,
// picked by the high nibble.
constexpr std::array<uint8_t, 256> build_b_parity() {
  constexpr const char* pattern[4] = {"0011010011001011", "0100101100110100",
                                      "1100101100110100", "1011010011001011"};
  constexpr int order[16] = {0, 1, 2, 3, 1, 3, 0, 1, 2, 3, 0, 1, 3, 1, 2, 3};
  std::array<uint8_t, 256> t{};
  for (unsigned b = 0; b < 256; b++) t[b] = pattern[order[b >> 4]][b & 15] == '1';
  return t;
}

}  // namespace z80_tables

inline constexpr auto z80_flags_sz = z80_tables::build_flags(z80_tables::Flags::sz);
inline constexpr auto z80_flags_sz_bit = z80_tables::build_flags(z80_tables::Flags::sz_bit);
inline constexpr auto z80_flags_szp = z80_tables::build_flags(z80_tables::Flags::szp);
inline constexpr auto z80_flags_inc = z80_tables::build_flags(z80_tables::Flags::inc);
inline constexpr auto z80_flags_dec = z80_tables::build_flags(z80_tables::Flags::dec);
inline constexpr auto z80_daa_table = z80_tables::build_daa();
inline constexpr auto z80_default_cycles = z80_tables::build_cycles();

// [C & 3][byte & 3], for the upward and the downward block I/O forms.
inline constexpr uint8_t z80_block_io_inc_parity[4][4] = {
    {0, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 0}};
inline constexpr uint8_t z80_block_io_dec_parity[4][4] = {
    {0, 1, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 1}};
inline constexpr auto z80_block_io_b_parity = z80_tables::build_b_parity();
