// The steps of the second 68000-family core that handlers inline: the
// prefetch long and instruction-stream reads, jumps, data and stack
// accesses, the status register and the condition tests.  Included by
// m68kvorn.h.
#pragma once

#include <cstdint>
#include <cstring>

#include "memory.h"

#define M68020_LIKELY(x) __builtin_expect(!!(x), 1)
#define M68020_UNLIKELY(x) __builtin_expect(!!(x), 0)

// One program word at masked address m: straight from the opcode base inside
// the memory system's fetch window, through its checked reader outside it.
inline uint32_t m68020_op_word(uint32_t m) {
  const uint32_t a = m & mem_address_mask & ~1u;
  const uint32_t off = a - fetch_window_start;
  if (M68020_LIKELY(off < fetch_window_size && fetch_window_size - off >= 2)) {
    uint16_t w;
    std::memcpy(&w, op_fetch_base + ((a ^ m68020_memory.opcode_xor) & mem_address_mask), 2);
    return w;
  }
  return uint32_t(mem32_a32be_fetch_word(a)) & 0xffff;
}

// Makes the prefetch long cover the 4-aligned address a.
inline void m68020_prefetch(uint32_t a) {
  M68020Context& c = m68020_context;
  if (M68020_LIKELY(a == c.prefetch_addr)) return;
  c.prefetch_addr = a;
  const uint32_t m = a & c.addr_mask;
  c.prefetch_data = m68020_op_word(m) << 16 | m68020_op_word(m + 2);
}

inline uint32_t m68020_fetch_16() {
  M68020Context& c = m68020_context;
  m68020_prefetch(c.pc & ~3u);
  const uint32_t w = (c.pc & 2) ? c.prefetch_data & 0xffff : c.prefetch_data >> 16;
  c.pc += 2;
  return w;
}

inline uint32_t m68020_fetch_32() {
  M68020Context& c = m68020_context;
  m68020_prefetch(c.pc & ~3u);
  uint32_t t = c.prefetch_data;
  c.pc += 2;
  if ((c.pc & ~3u) != c.prefetch_addr) {
    m68020_prefetch(c.pc & ~3u);
    t = t << 16 | c.prefetch_data >> 16;
  }
  c.pc += 2;
  return t;
}

inline void m68020_jump(uint32_t address) {
  m68020_context.pc = address;
  m68020_memory.rebase_pc(address & m68020_context.addr_mask);
}

// Data accesses through the active record, the address masked by the kind.
inline uint32_t m68020_read_8(uint32_t a) {
  return uint32_t(m68020_memory.read_byte(a & m68020_context.addr_mask)) & 0xff;
}
inline uint32_t m68020_read_16(uint32_t a) {
  return uint32_t(m68020_memory.read_word(a & m68020_context.addr_mask)) & 0xffff;
}
inline uint32_t m68020_read_32(uint32_t a) { return m68020_memory.read_long(a & m68020_context.addr_mask); }
inline void m68020_write_8(uint32_t a, uint32_t v) {
  m68020_memory.write_byte(a & m68020_context.addr_mask, int(v & 0xff));
}
inline void m68020_write_16(uint32_t a, uint32_t v) {
  m68020_memory.write_word(a & m68020_context.addr_mask, int(v & 0xffff));
}
inline void m68020_write_32(uint32_t a, uint32_t v) { m68020_memory.write_long(a & m68020_context.addr_mask, v); }

inline void m68020_push_16(uint32_t v) {
  uint32_t& sp = m68020_context.regs[15];
  sp -= 2;
  m68020_write_16(sp, v);
}
inline void m68020_push_32(uint32_t v) {
  uint32_t& sp = m68020_context.regs[15];
  sp -= 4;
  m68020_write_32(sp, v);
}
inline uint32_t m68020_pull_16() {
  uint32_t& sp = m68020_context.regs[15];
  const uint32_t v = m68020_read_16(sp);
  sp += 2;
  return v;
}
inline uint32_t m68020_pull_32() {
  uint32_t& sp = m68020_context.regs[15];
  const uint32_t v = m68020_read_32(sp);
  sp += 4;
  return v;
}

// Status register.
inline uint32_t m68020_get_sr() { return m68020_sr_of(m68020_context); }
inline void m68020_set_ccr(uint32_t v) {
  M68020Context& c = m68020_context;
  c.flag_x = (v & 0x10) << 4;
  c.flag_n = (v & 8) << 4;
  c.flag_notz = (v & 4) ? 0 : 1;
  c.flag_v = (v & 2) << 6;
  c.flag_c = (v & 1) << 8;
}
// The stack_bank index of the stack pointer that S and M select.
constexpr uint32_t m68020_bank_index(uint32_t supervisor, uint32_t master) {
  return supervisor | ((supervisor >> 1) & master);
}

// The sixteen conditions of Bcc, DBcc, Scc and TRAPcc.
template <int CC> inline bool m68020_condition_is() {
  const M68020Context& c = m68020_context;
  const bool cf = c.flag_c & 0x100, zf = c.flag_notz == 0, vf = c.flag_v & 0x80, nf = c.flag_n & 0x80;
  const bool lt = (c.flag_n ^ c.flag_v) & 0x80;
  if constexpr (CC == 0) return true;
  else if constexpr (CC == 1) return false;
  else if constexpr (CC == 2) return !cf && !zf;
  else if constexpr (CC == 3) return cf || zf;
  else if constexpr (CC == 4) return !cf;
  else if constexpr (CC == 5) return cf;
  else if constexpr (CC == 6) return !zf;
  else if constexpr (CC == 7) return zf;
  else if constexpr (CC == 8) return !vf;
  else if constexpr (CC == 9) return vf;
  else if constexpr (CC == 10) return !nf;
  else if constexpr (CC == 11) return nf;
  else if constexpr (CC == 12) return !lt;
  else if constexpr (CC == 13) return lt;
  else if constexpr (CC == 14) return !lt && !zf;
  else return lt || zf;
}
bool m68020_condition_true(int cc);

// The step names the handler families use.
inline constexpr auto& m68020_read_imm_16 = m68020_fetch_16;
inline constexpr auto& m68020_read_imm_32 = m68020_fetch_32;
inline constexpr auto& m68020_condition = m68020_condition_true;
inline constexpr auto& m68020_exception_entry = m68020_raise_exception;
inline constexpr auto& m68020_illegal_instruction = m68020_raise_illegal;
// The first step of a supervisor-only handler: true when it raised the
// privilege violation (S clear) and the handler must end.
inline bool m68020_privilege_violation() {
  if (M68020_LIKELY(m68020_context.supervisor != 0)) return false;
  m68020_raise_privilege_violation();
  return true;
}
