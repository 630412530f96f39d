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

// ---- effective addresses ----------------------------------------------------

constexpr uint32_t m68020_sext8(uint32_t v) { return uint32_t(int32_t(int8_t(v & 0xff))); }
constexpr uint32_t m68020_sext16(uint32_t v) { return uint32_t(int32_t(int16_t(v & 0xffff))); }

// Extra cycles of the 68020 full extension format, by its low six bits.
inline constexpr uint8_t m68020_full_ea_cycles[64] = {
    0, 0, 0,  0,  0, 0, 0,  0,  0, 0, 0,  0,  0, 0, 0,  0,   // no base displacement field
    0, 5, 7,  7,  0, 5, 7,  7,  0, 5, 7,  7,  0, 5, 7,  7,   // null base displacement
    2, 7, 9,  9,  0, 7, 9,  9,  0, 7, 9,  9,  0, 7, 9,  9,   // word
    6, 11, 13, 13, 0, 11, 13, 13, 0, 11, 13, 13, 0, 11, 13, 13};  // long

// The full format after its extension word ext; index is the register the
// word names, as a word or a long.
uint32_t m68020_ea_full_format(uint32_t base, uint32_t ext, uint32_t index);

// The indexed modes: base is An, or the address of the extension word for
// the PC form.  The brief format inline; the full one out of line.
inline uint32_t m68020_ea_indexed(uint32_t base) {
  const M68020Context& c = m68020_context;
  const uint32_t ext = m68020_fetch_16();
  uint32_t x = c.regs[ext >> 12];
  if (!(ext & 0x800)) x = m68020_sext16(x);
  if (c.kind_bit & (M68020_BIT_68000 | M68020_BIT_68010)) return base + x + m68020_sext8(ext);
  if (M68020_UNLIKELY(ext & 0x100)) return m68020_ea_full_format(base, ext, x);
  if (c.kind_bit & M68020_BIT_68020) x <<= (ext >> 9) & 3;
  return base + x + m68020_sext8(ext);
}
// The same as one routine.
uint32_t m68020_ea_indexed_full(uint32_t base);

// PC-relative operand reads: inside the active CPU's range straight from the
// opcode base, else through the record with the address as computed.
inline bool m68020_in_pcrel_range(uint32_t ea, uint32_t size) {
  const int n = active_cpu;
  if (n < 0 || n >= MAX_CPU) return false;
  return ea >= pcrel_start[n] && uint64_t(ea) + size <= pcrel_end[n];
}
inline uint32_t m68020_read_pcrel_8(uint32_t ea) {
  if (m68020_in_pcrel_range(ea, 1)) {
    const uint32_t w = m68020_op_word(ea & ~1u);
    return (ea & 1) ? w & 0xff : w >> 8;
  }
  return uint32_t(m68020_memory.read_byte(ea)) & 0xff;
}
inline uint32_t m68020_read_pcrel_16(uint32_t ea) {
  if (m68020_in_pcrel_range(ea, 2)) return m68020_op_word(ea);
  return uint32_t(m68020_memory.read_word(ea)) & 0xffff;
}
inline uint32_t m68020_read_pcrel_32(uint32_t ea) {
  if (m68020_in_pcrel_range(ea, 4)) return m68020_op_word(ea) << 16 | m68020_op_word(ea + 2);
  return m68020_memory.read_long(ea);
}

// The PC-relative read by operand size, and the table's other name.
template <int S> inline uint32_t m68020_read_pcrel(uint32_t ea) {
  if constexpr (S == 1) return m68020_read_pcrel_8(ea);
  else if constexpr (S == 2) return m68020_read_pcrel_16(ea);
  else return m68020_read_pcrel_32(ea);
}
inline constexpr const auto& m68020_ea_full_cycles = m68020_full_ea_cycles;

// Addressing modes of the handler templates.  PI7 and PD7 are the byte forms
// of (A7)+ and -(A7), which step A7 by 2.
enum M68020Mode : int { DN, AN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM, PI7, PD7 };

// The opcode's mode and register field of a mode, and the bits of it a row
// fixes (the register is free where the mode takes any).
struct M68020ModeField {
  uint32_t field, mask;
};
constexpr M68020ModeField m68020_mode_field(int m) {
  switch (m) {
    case DN: return {0x00, 0x38};
    case AN: return {0x08, 0x38};
    case AI: return {0x10, 0x38};
    case PI: return {0x18, 0x38};
    case PD: return {0x20, 0x38};
    case DI: return {0x28, 0x38};
    case IX: return {0x30, 0x38};
    case AW: return {0x38, 0x3f};
    case AL: return {0x39, 0x3f};
    case PCDI: return {0x3a, 0x3f};
    case PCIX: return {0x3b, 0x3f};
    case IMM: return {0x3c, 0x3f};
    case PI7: return {0x1f, 0x3f};
    default: return {0x27, 0x3f};  // PD7
  }
}
constexpr bool m68020_is_memory_mode(int m) { return m != DN && m != AN && m != IMM; }
constexpr bool m68020_is_pcrel_mode(int m) { return m == PCDI || m == PCIX; }

template <int S> inline constexpr uint32_t m68020_size_mask = S == 1 ? 0xffu : S == 2 ? 0xffffu : 0xffffffffu;

// The address of a memory mode, with the register steps of (An)+ and -(An)
// (stored before any access is made) and the extension words taken.
template <int M, int S> inline uint32_t m68020_ea_address(uint32_t reg) {
  uint32_t* r = m68020_context.regs + 8;
  if constexpr (M == AI) {
    return r[reg];
  } else if constexpr (M == PI || M == PI7) {
    constexpr uint32_t step = M == PI7 ? 2 : S;
    const uint32_t i = M == PI7 ? 7 : reg;
    const uint32_t a = r[i];
    r[i] = a + step;
    return a;
  } else if constexpr (M == PD || M == PD7) {
    constexpr uint32_t step = M == PD7 ? 2 : S;
    const uint32_t i = M == PD7 ? 7 : reg;
    const uint32_t a = r[i] - step;
    r[i] = a;
    return a;
  } else if constexpr (M == DI) {
    return r[reg] + m68020_sext16(m68020_fetch_16());
  } else if constexpr (M == IX) {
    return m68020_ea_indexed(r[reg]);
  } else if constexpr (M == AW) {
    return m68020_sext16(m68020_fetch_16());
  } else if constexpr (M == AL) {
    return m68020_fetch_32();
  } else if constexpr (M == PCDI) {
    const uint32_t p = m68020_context.pc;
    return p + m68020_sext16(m68020_fetch_16());
  } else if constexpr (M == PCIX) {
    return m68020_ea_indexed(m68020_context.pc);
  } else {
    static_assert(M == AI, "a mode without an address");
    return 0;
  }
}

// Reads an operand of any mode (zero-extended); a memory mode leaves its
// address in addr for a write back.
template <int M, int S> inline uint32_t m68020_read_ea(uint32_t reg, uint32_t& addr) {
  const M68020Context& c = m68020_context;
  if constexpr (M == DN) {
    return c.regs[reg] & m68020_size_mask<S>;
  } else if constexpr (M == AN) {
    return c.regs[8 + reg] & m68020_size_mask<S>;
  } else if constexpr (M == IMM) {
    if constexpr (S == 4) return m68020_fetch_32();
    else return m68020_fetch_16() & m68020_size_mask<S>;
  } else {
    addr = m68020_ea_address<M, S>(reg);
    if constexpr (M == PCDI || M == PCIX) {
      return m68020_read_pcrel<S>(addr);
    } else {
      if constexpr (S == 1) return m68020_read_8(addr);
      else if constexpr (S == 2) return m68020_read_16(addr);
      else return m68020_read_32(addr);
    }
  }
}
template <int M, int S> inline uint32_t m68020_read_ea(uint32_t reg) {
  uint32_t addr = 0;
  return m68020_read_ea<M, S>(reg, addr);
}

// Writes an operand: a data register keeps the bits above the size; an
// address register takes the whole value; memory at addr.
template <int M, int S> inline void m68020_write_ea(uint32_t reg, uint32_t addr, uint32_t v) {
  M68020Context& c = m68020_context;
  if constexpr (M == DN) {
    c.regs[reg] = (c.regs[reg] & ~m68020_size_mask<S>) | (v & m68020_size_mask<S>);
  } else if constexpr (M == AN) {
    c.regs[8 + reg] = v;
  } else {
    static_assert(m68020_is_memory_mode(M) && !m68020_is_pcrel_mode(M), "not a writable mode");
    if constexpr (S == 1) m68020_write_8(addr, v);
    else if constexpr (S == 2) m68020_write_16(addr, v);
    else m68020_write_32(addr, v);
  }
}
