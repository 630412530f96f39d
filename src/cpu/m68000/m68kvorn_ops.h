// What the handler files of the second 68000-family core share: the rows
// each file defines, encoding patterns turned into mask and match, cycle
// triples and the kind gates of the handler templates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "cpu/m68000/m68kvorn.h"

// Each handler file's rows (instructions A-C, D-M, N-Z).
extern const M68020RowSpan m68020_rows_ac;
extern const M68020RowSpan m68020_rows_dm;
extern const M68020RowSpan m68020_rows_nz;

// Base cycles of a row in the 68000, 68010 and 68020 classes.
struct M68020Cycles {
  uint8_t c68000, c68010, c68020;
};

struct M68020Pattern {
  uint32_t mask, match;
};

// An encoding as the manual writes it, most significant bit first: '0' and
// '1' are fixed bits, any other letter a free bit, spaces are ignored.
consteval M68020Pattern m68020_pattern(const char* bits) {
  M68020Pattern p{0, 0};
  int n = 0;
  for (const char* c = bits; *c != 0; ++c) {
    if (*c == ' ') continue;
    p.mask <<= 1;
    p.match <<= 1;
    if (*c == '0' || *c == '1') {
      p.mask |= 1;
      p.match |= uint32_t(*c - '0');
    }
    ++n;
  }
  if (n != 16) throw "an opcode pattern has 16 bits";
  return p;
}

constexpr M68020RowDef m68020_row(const char* mnemonic, M68020Pattern p, M68020Handler h, M68020Cycles c) {
  return M68020RowDef{M68020OpcodeRow{h, p.mask, p.match, {c.c68000, c.c68010, c.c68020}, 0}, mnemonic};
}
consteval M68020RowDef m68020_row(const char* mnemonic, const char* pattern, M68020Handler h, M68020Cycles c) {
  return m68020_row(mnemonic, m68020_pattern(pattern), h, c);
}

// Kind gates of handler templates: the kind bits that have the form.
enum M68020Gate : uint32_t {
  M68020_ALL_KINDS = 0xf,
  M68020_010_UP = 0xe,     // 68010, 68EC020, 68020
  M68020_EC020_UP = 0xc,   // 68EC020, 68020
  M68020_020_ONLY = 0x8,   // 68020
};

// True when the running kind lacks the form: the illegal-instruction
// exception has been raised and the handler must end.
template <uint32_t Gate> inline bool m68020_kind_lacks() {
  if constexpr (Gate == M68020_ALL_KINDS) {
    return false;
  } else {
    if (M68020_LIKELY(m68020_context.kind_bit & Gate)) return false;
    m68020_raise_illegal();
    return true;
  }
}

// A file's rows as a span.
template <size_t N> constexpr M68020RowSpan m68020_span(const std::array<M68020RowDef, N>& rows) {
  return M68020RowSpan{rows.data(), N};
}
