// What the handler files of the second 68000-family core share: the rows
// each file defines, encoding patterns turned into mask and match, cycle
// triples and the kind gates of the handler templates.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "cpu/m68000/m68kvorn.h"

// Each handler file's rows (instructions A-C, D-M, N-Z).
extern const M68020RowSpan m68020_rows_ac;
extern const M68020RowSpan m68020_rows_dm;
extern const M68020RowSpan m68020_rows_nz;
// Data movement and integer arithmetic.
extern const M68020RowSpan m68020_rows_move;
extern const M68020RowSpan m68020_rows_arith;
// Bit fields, CALLM, CHK, CHK2, CMP2, CAS, CAS2 and EXTB.
extern const M68020RowSpan m68020_rows_checks;
// Logic, bits, shifts and rotates; multiply, divide and decimal.
extern const M68020RowSpan m68020_rows_logic;
extern const M68020RowSpan m68020_rows_muldiv;

// Entry n: the n most significant bits of a byte, word or long set (all of
// them from the width up to 64).
extern const uint8_t (&m68020_shift_mask_8)[65];
extern const uint16_t (&m68020_shift_mask_16)[65];
extern const uint32_t (&m68020_shift_mask_32)[65];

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

// ---- families of rows --------------------------------------------------------

// One form of a family: two parameters of its handler template (a mode, a
// condition, a size ...) and the base cycles.
struct M68020Form {
  int a, b;
  M68020Cycles cycles;
};

// A pattern whose bits 5-0 are free, with a mode put there.
constexpr M68020Pattern m68020_with_mode(M68020Pattern p, int mode) {
  const M68020ModeField f = m68020_mode_field(mode);
  return {p.mask | f.mask, p.match | f.field};
}
// A pattern whose bits 11-8 are free, with a condition put there.
constexpr M68020Pattern m68020_with_condition(M68020Pattern p, int cc) {
  return {p.mask | 0x0f00, p.match | uint32_t(cc) << 8};
}

// The rows of a family: for each form, the row of Place(pattern, a, b) with
// the handler H<a, b>::run.
template <template <int, int> class H, const auto& Forms, auto Place, size_t... I>
constexpr auto m68020_family_rows(const char* mnemonic, M68020Pattern p, std::index_sequence<I...>) {
  return std::array<M68020RowDef, sizeof...(I)>{
      m68020_row(mnemonic, Place(p, Forms[I].a, Forms[I].b), &H<Forms[I].a, Forms[I].b>::run, Forms[I].cycles)...};
}
template <template <int, int> class H, const auto& Forms, auto Place>
constexpr auto m68020_family(const char* mnemonic, M68020Pattern p) {
  return m68020_family_rows<H, Forms, Place>(mnemonic, p, std::make_index_sequence<std::size(Forms)>{});
}

// The pattern of families whose placement builds each row's pattern itself.
inline constexpr M68020Pattern kNoPattern{0, 0};

// Placements: the mode in a, or the condition in a, or both (b the mode).
constexpr M68020Pattern m68020_place_mode(M68020Pattern p, int a, int) { return m68020_with_mode(p, a); }
constexpr M68020Pattern m68020_place_condition(M68020Pattern p, int a, int) { return m68020_with_condition(p, a); }
constexpr M68020Pattern m68020_place_condition_mode(M68020Pattern p, int a, int b) {
  return m68020_with_mode(m68020_with_condition(p, a), b);
}

// Joins the rows of several families.
template <size_t... N> constexpr auto m68020_join(const std::array<M68020RowDef, N>&... parts) {
  std::array<M68020RowDef, (N + ... + 0)> all{};
  size_t i = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + i), i += N), ...);
  return all;
}

// Charges cycles beyond the row's (a negative count gives them back).
inline void m68020_charge(int32_t cycles) { m68000_cycles_left -= cycles; }
