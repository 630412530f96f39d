// What the data-movement and arithmetic handler files share: operand times
// by addressing mode, from which their rows' cycles are built, and the
// flag stores of moves and of the add and subtract family.
#pragma once

#include "cpu/m68000/m68kvorn_ops.h"

namespace m68020data {

inline uint32_t opcode_reg() { return m68020_context.opcode & 7; }
inline uint32_t opcode_reg_high() { return (m68020_context.opcode >> 9) & 7; }

// Cycle classes: 68000, 68010, 68020 (both 68020 kinds).
enum CycleClass : int { C00, C10, C20 };

// Operand time of a source by mode (M68020Mode order) on the 68000 and
// 68010, byte or word and long, and on the 68020 class.
inline constexpr uint8_t kSourceWord[14] = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4, 4, 6};
inline constexpr uint8_t kSourceLong[14] = {0, 0, 8, 8, 10, 12, 14, 12, 16, 12, 14, 8, 8, 10};
inline constexpr uint8_t kSource020[14] = {2, 2, 6, 6, 7, 7, 9, 6, 6, 7, 9, 4, 6, 7};

constexpr int source_time(int cls, int size, int mode) {
  if (cls == C20) return mode == IMM && size == 4 ? 6 : kSource020[mode];
  return size == 4 ? kSourceLong[mode] : kSourceWord[mode];
}
// Destination time of a move by mode.
inline constexpr uint8_t kDestWord[14] = {0, 0, 4, 4, 4, 8, 10, 8, 12, 0, 0, 0, 4, 4};
inline constexpr uint8_t kDestLong[14] = {0, 0, 8, 8, 8, 12, 14, 12, 16, 0, 0, 0, 8, 8};
inline constexpr uint8_t kDest020[14] = {0, 0, 2, 2, 3, 3, 5, 2, 4, 0, 0, 0, 2, 3};
constexpr int dest_time(int cls, int size, int mode) {
  if (cls == C20) return kDest020[mode];
  return size == 4 ? kDestLong[mode] : kDestWord[mode];
}

// Base counts of a 68000, 68010 and 68020 class with each class's operand
// time added (the 68020 class adds its own 68020 time).
constexpr M68020Cycles plus_source(M68020Cycles base, int size, int mode) {
  return {uint8_t(base.c68000 + source_time(C00, size, mode)), uint8_t(base.c68010 + source_time(C10, size, mode)),
          uint8_t(base.c68020 + source_time(C20, size, mode))};
}

// The size field of bits 7-6 (0 byte, 1 word, 2 long).
constexpr uint32_t size_field(int size) { return size == 1 ? 0u : size == 2 ? 1u : 2u; }

// N and Z of a value of size S; V and C cleared, X kept.
template <int S> inline void set_logic_flags(uint32_t v) {
  M68020Context& c = m68020_context;
  if constexpr (S == 1) c.flag_n = v;
  else if constexpr (S == 2) c.flag_n = v >> 8;
  else c.flag_n = v >> 24;
  c.flag_notz = v & m68020_size_mask<S>;
  c.flag_v = 0;
  c.flag_c = 0;
}

// The low part of a data register replaced by v.
template <int S> inline void set_low(uint32_t& reg, uint32_t v) {
  reg = (reg & ~m68020_size_mask<S>) | (v & m68020_size_mask<S>);
}

// A memory read or write at a size.
template <int S> inline uint32_t read_mem(uint32_t a) {
  if constexpr (S == 1) return m68020_read_8(a);
  else if constexpr (S == 2) return m68020_read_16(a);
  else return m68020_read_32(a);
}
template <int S> inline void write_mem(uint32_t a, uint32_t v) {
  if constexpr (S == 1) m68020_write_8(a, v);
  else if constexpr (S == 2) m68020_write_16(a, v);
  else m68020_write_32(a, v);
}

// d + s (Sub false) or d - s (Sub true), plus or minus X when Extend, at
// size S.  Sets N, V, C, Z (ADDX and SUBX only clear Z), and X unless
// KeepX (the compares).  Returns the result at the size.
template <int S, bool Sub, bool Extend, bool KeepX> inline uint32_t add_sub(uint32_t s, uint32_t d) {
  M68020Context& c = m68020_context;
  const uint32_t x = Extend ? (c.flag_x >> 8) & 1 : 0;
  const uint32_t r = Sub ? d - s - x : d + s + x;
  const uint32_t v = Sub ? (s ^ d) & (r ^ d) : (s ^ r) & (d ^ r);
  uint32_t carry;
  if constexpr (S == 4) {
    carry = Sub ? ((s & r) | (~d & (s | r))) >> 23 : ((s & d) | (~r & (s | d))) >> 23;
    c.flag_n = r >> 24;
    c.flag_v = v >> 24;
  } else if constexpr (S == 2) {
    carry = r >> 8;
    c.flag_n = r >> 8;
    c.flag_v = v >> 8;
  } else {
    carry = r;
    c.flag_n = r;
    c.flag_v = v;
  }
  c.flag_c = carry;
  if constexpr (!KeepX) c.flag_x = carry;
  if constexpr (Extend) c.flag_notz |= r & m68020_size_mask<S>;
  else c.flag_notz = r & m68020_size_mask<S>;
  return r & m68020_size_mask<S>;
}

// A pattern with an effective-address mode put into bits 5-0.
constexpr M68020Pattern with_ea(uint32_t fixed, uint32_t fixed_mask, int mode) {
  const M68020ModeField f = m68020_mode_field(mode);
  return {fixed_mask | f.mask, fixed | f.field};
}

}  // namespace m68020data
