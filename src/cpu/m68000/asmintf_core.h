// Internals of the M68000 core shared by its source files: the live state,
// opcode fetch, operand decoding, memory access through the slots, the
// condition codes and the cycle model of the addressing modes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cpu/m68000/asmintf.h"

#define M68K_LIKELY(x) __builtin_expect(!!(x), 1)
#define M68K_UNLIKELY(x) __builtin_expect(!!(x), 0)

namespace m68k {

// The live register record.
extern M68000Context ctx;

// Working state of a run.  The condition codes are kept apart while a run
// goes on: N in bit 31 of n, Z set when z is 0, V in bit 31 of v, C and X in
// bit 0 of c and x.  The record's host-form word is written when a run ends.
struct RunState {
  const uint8_t* base;  // opcode base of the run
  uint32_t win_lo;      // words at PCs in [win_lo, win_lo + win_len) are read from base
  uint32_t win_len;
  uint32_t n, z, v, c, x;
  int ctl;     // what the dispatch loop does after the current handler
  int in_run;  // a run is going on
};
extern RunState run;

enum : int { CTL_NONE = 0, CTL_LEAVE = 1, CTL_NO_TEST = 2 };

// Effective-address modes of the handlers.  PI7 and PD7 are the byte forms of
// (A7)+ and -(A7), which step A7 by 2.
enum Ea : int { DN, AN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM, PI7, PD7, EA_COUNT };

constexpr bool is_mem(int m) { return m != DN && m != AN && m != IMM; }
constexpr bool is_pcrel(int m) { return m == PCDI || m == PCIX; }

// Mode index of the 6-bit field mode:reg, or -1; sz in bytes.
constexpr int ea_index(uint32_t mode, uint32_t reg, int sz) {
  switch (mode & 7) {
    case 0: return DN;
    case 1: return AN;
    case 2: return AI;
    case 3: return (sz == 1 && (reg & 7) == 7) ? PI7 : PI;
    case 4: return (sz == 1 && (reg & 7) == 7) ? PD7 : PD;
    case 5: return DI;
    case 6: return IX;
    default:
      switch (reg & 7) {
        case 0: return AW;
        case 1: return AL;
        case 2: return PCDI;
        case 3: return PCIX;
        case 4: return IMM;
        default: return -1;
      }
  }
}
// The mode of the low 6 bits of an opcode.
constexpr int ea_src(uint32_t op, int sz) { return ea_index(op >> 3, op, sz); }

// Effective-address time of a mode (immediates cost nothing).
constexpr int ea_time(int m, int sz) {
  const bool l = sz == 4;
  switch (m) {
    case AI: case PI: case PI7: return l ? 8 : 4;
    case PD: case PD7: return l ? 10 : 6;
    case DI: case AW: case PCDI: return l ? 12 : 8;
    case IX: case PCIX: return l ? 14 : 10;
    case AL: return l ? 16 : 12;
    default: return 0;
  }
}

template <int S> constexpr uint32_t MASK = S == 1 ? 0xffu : S == 2 ? 0xffffu : 0xffffffffu;
template <int S> constexpr int SH = 32 - 8 * S;  // moves an S-byte value to the top of a word
template <int S> constexpr uint32_t SIGN = 1u << (8 * S - 1);

// Handlers store the address of their opcode before any memory access,
// except the byte forms that step A7.
template <int... M> inline void set_ppc(uint32_t pc) {
  if constexpr (((M != PI7 && M != PD7) && ...)) ctx.PPC = pc;
}

inline void charge(int cycles) { m68000_cycles_left -= cycles; }

// Opcode and extension fetch: straight from the opcode base inside the
// memory system's fetch window, through its checked reader outside it.
uint32_t fetch_outside(uint32_t pc);
inline uint32_t fetch16(uint32_t pc) {
  if (M68K_LIKELY(pc - run.win_lo < run.win_len)) {
    uint16_t w;
    std::memcpy(&w, run.base + pc, 2);
    return w;
  }
  return fetch_outside(pc);
}
// Both words inside the window: one read of the two host-order words.
uint32_t fetch32_outside(uint32_t pc);
inline uint32_t fetch32(uint32_t pc) {
  const uint32_t off = pc - run.win_lo;
  if (M68K_LIKELY(off < run.win_len && run.win_len - off > 2)) {
    uint16_t w[2];
    std::memcpy(w, run.base + pc, 4);
    return uint32_t(w[0]) << 16 | w[1];
  }
  return fetch32_outside(pc);
}

// Re-reads the opcode base and its window after the memory system moved it.
void load_fetch_base();

// Data access through the slots; the PC reached so far is stored first, so a
// memory handler that asks for it sees the address past the words read.
template <int S> inline uint32_t rd(uint32_t a, uint32_t pc) {
  ctx.PC = pc;
  if constexpr (S == 1) return uint32_t(m68000_active_memory.read_byte(a)) & 0xff;
  else if constexpr (S == 2) return uint32_t(m68000_active_memory.read_word(a)) & 0xffff;
  else return m68000_active_memory.read_long(a);
}
template <int S> inline uint32_t rd_pcrel(uint32_t a, uint32_t pc) {
  ctx.PC = pc;
  if constexpr (S == 1) return uint32_t(m68000_active_memory.read_pcrel_byte(a)) & 0xff;
  else if constexpr (S == 2) return uint32_t(m68000_active_memory.read_pcrel_word(a)) & 0xffff;
  else return m68000_active_memory.read_pcrel_long(a);
}
template <int S> inline void wr(uint32_t a, uint32_t v, uint32_t pc) {
  ctx.PC = pc;
  if constexpr (S == 1) m68000_active_memory.write_byte(a, int(v & 0xff));
  else if constexpr (S == 2) m68000_active_memory.write_word(a, int(v & 0xffff));
  else m68000_active_memory.write_long(a, v);
}

// Index extension word: register, word or long index, 8-bit displacement.
inline uint32_t index_ea(uint32_t base, uint32_t ext) {
  const uint32_t r = (ext >> 12) & 7;
  uint32_t x = (ext & 0x8000) ? ctx.A[r] : ctx.D[r];
  if (!(ext & 0x800)) x = uint32_t(int32_t(int16_t(x)));
  return base + x + uint32_t(int32_t(int8_t(ext)));
}

// The address of a memory mode; steps (An)+ and -(An) at once and moves pc
// past the extension words.
template <int M, int S> inline uint32_t ea_addr(uint32_t reg, uint32_t& pc) {
  if constexpr (M == AI) {
    return ctx.A[reg];
  } else if constexpr (M == PI) {
    const uint32_t a = ctx.A[reg];
    ctx.A[reg] = a + S;
    return a;
  } else if constexpr (M == PI7) {
    const uint32_t a = ctx.A[7];
    ctx.A[7] = a + 2;
    return a;
  } else if constexpr (M == PD) {
    const uint32_t a = ctx.A[reg] - S;
    ctx.A[reg] = a;
    return a;
  } else if constexpr (M == PD7) {
    const uint32_t a = ctx.A[7] - 2;
    ctx.A[7] = a;
    return a;
  } else if constexpr (M == DI) {
    const uint32_t a = ctx.A[reg] + uint32_t(int32_t(int16_t(fetch16(pc))));
    pc += 2;
    return a;
  } else if constexpr (M == IX) {
    const uint32_t a = index_ea(ctx.A[reg], fetch16(pc));
    pc += 2;
    return a;
  } else if constexpr (M == AW) {
    const uint32_t a = uint32_t(int32_t(int16_t(fetch16(pc))));
    pc += 2;
    return a;
  } else if constexpr (M == AL) {
    const uint32_t a = fetch32(pc);
    pc += 4;
    return a;
  } else if constexpr (M == PCDI) {
    const uint32_t a = pc + uint32_t(int32_t(int16_t(fetch16(pc))));
    pc += 2;
    return a;
  } else if constexpr (M == PCIX) {
    const uint32_t a = index_ea(pc, fetch16(pc));
    pc += 2;
    return a;
  } else {
    static_assert(M == AI, "not a memory mode");
    return 0;
  }
}

// Reads an operand of any mode, zero-extended; addr receives the address of
// a memory operand.
template <int M, int S> inline uint32_t read_ea(uint32_t reg, uint32_t& pc, uint32_t& addr) {
  if constexpr (M == DN) {
    return ctx.D[reg] & MASK<S>;
  } else if constexpr (M == AN) {
    return ctx.A[reg] & MASK<S>;
  } else if constexpr (M == IMM) {
    if constexpr (S == 4) {
      const uint32_t v = fetch32(pc);
      pc += 4;
      return v;
    } else {
      const uint32_t v = fetch16(pc) & MASK<S>;
      pc += 2;
      return v;
    }
  } else {
    addr = ea_addr<M, S>(reg, pc);
    if constexpr (is_pcrel(M)) return rd_pcrel<S>(addr, pc);
    else return rd<S>(addr, pc);
  }
}
template <int M, int S> inline uint32_t read_ea(uint32_t reg, uint32_t& pc) {
  uint32_t addr = 0;
  return read_ea<M, S>(reg, pc, addr);
}

// Writes the low S bytes of a data register.
template <int S> inline void set_dn(uint32_t reg, uint32_t v) {
  if constexpr (S == 4) ctx.D[reg] = v;
  else ctx.D[reg] = (ctx.D[reg] & ~MASK<S>) | (v & MASK<S>);
}

// Writes an operand to a register or to memory at a computed address.
template <int M, int S> inline void write_ea(uint32_t reg, uint32_t addr, uint32_t v, uint32_t pc) {
  if constexpr (M == DN) set_dn<S>(reg, v);
  else if constexpr (M == AN) ctx.A[reg] = v;
  else wr<S>(addr, v, pc);
}

// Condition codes.
inline void set_nz(uint32_t top) {  // top: the result moved to the top of a word
  run.n = top;
  run.z = top;
}
inline void flags_logic(uint32_t top) {
  set_nz(top);
  run.v = 0;
  run.c = 0;
}
inline uint32_t ccr_bits() {
  return (run.x & 1) << 4 | (run.n >> 31) << 3 | uint32_t(run.z == 0) << 2 | (run.v >> 31) << 1 | (run.c & 1);
}
inline void set_ccr_bits(uint32_t v) {
  run.x = (v >> 4) & 1;
  run.n = (v & 8) ? 0x80000000u : 0;
  run.z = (v & 4) ? 0 : 1;
  run.v = (v & 2) ? 0x80000000u : 0;
  run.c = v & 1;
}
// Host-form flags of the record, to and from the working state.
uint32_t host_flags();
void flags_to_record();
void flags_from_record();

inline uint32_t sr_word() { return (ctx.sr_high & 0xff) << 8 | ccr_bits(); }

template <int CC> inline bool cond() {
  if constexpr (CC == 0) return true;
  else if constexpr (CC == 1) return false;
  else if constexpr (CC == 2) return !run.c && run.z != 0;   // HI
  else if constexpr (CC == 3) return run.c || run.z == 0;    // LS
  else if constexpr (CC == 4) return !run.c;                 // CC
  else if constexpr (CC == 5) return run.c;                  // CS
  else if constexpr (CC == 6) return run.z != 0;             // NE
  else if constexpr (CC == 7) return run.z == 0;             // EQ
  else if constexpr (CC == 8) return !(run.v >> 31);         // VC
  else if constexpr (CC == 9) return run.v >> 31;            // VS
  else if constexpr (CC == 10) return !(run.n >> 31);        // PL
  else if constexpr (CC == 11) return run.n >> 31;           // MI
  else if constexpr (CC == 12) return !((run.n ^ run.v) >> 31);  // GE
  else if constexpr (CC == 13) return (run.n ^ run.v) >> 31;     // LT
  else if constexpr (CC == 14) return run.z != 0 && !((run.n ^ run.v) >> 31);  // GT
  else return run.z == 0 || ((run.n ^ run.v) >> 31);        // LE
}
bool cond_rt(uint32_t cc);

// Exceptions, jumps and the status register (asmintf.cpp).
uint32_t exception(uint32_t vector, uint32_t stacked_pc);
uint32_t irq_check(uint32_t pc);
void rebase(uint32_t pc);
void set_sr(uint32_t v);  // the whole SR, with the stack switch; no interrupt check
// A privileged form in user mode: its own count, vector 8 with the opcode's
// address, then the interrupt check when the form would have run one.
uint32_t privilege_violation(uint32_t opcode_pc, int own_cycles, bool check);

// A taken jump to target; an odd target raises the address error.
inline uint32_t jump(uint32_t target) {
  if (M68K_UNLIKELY(target & 1)) return exception(3, target - 2);
  ctx.jump_target = target;
  const uint32_t pc = target & 0xffffff;
  rebase(pc);
  return pc;
}
inline bool supervisor() { return ctx.sr_high & 0x20; }

// Illegal, line 1010 and line 1111 handlers and the 68010 switch.
uint32_t op_illegal(uint32_t op, uint32_t pc);
uint32_t op_line_a(uint32_t op, uint32_t pc);
uint32_t op_line_f(uint32_t op, uint32_t pc);
inline uint32_t leave_if_spent(uint32_t pc) {
  if (m68000_cycles_left <= 0) run.ctl = CTL_LEAVE;
  return pc;
}

// Builds a handler table of N entries from F::get<I>() (nullptr where the
// combination is no form).
template <class F, std::size_t... I>
constexpr auto make_handlers_impl(std::index_sequence<I...>) {
  return std::array<M68kHandler, sizeof...(I)>{F::template get<I>()...};
}
template <class F, std::size_t N> constexpr auto make_handlers() {
  return make_handlers_impl<F>(std::make_index_sequence<N>{});
}

constexpr int size_of_index(int i) { return 1 << i; }  // 0 byte, 1 word, 2 long

}  // namespace m68k
