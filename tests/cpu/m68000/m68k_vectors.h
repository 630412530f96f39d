// A runner of the public 68000 single-instruction vectors for the M68000
// core: it sets the core up from a case's initial state, executes one
// instruction on flat RAM and compares the result.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "cpu/m68000/m68k_harness.h"
#include "cpu/m68000/m68k_vector_reader.h"

namespace m68kvec {

// The core's state after one case, next to what the vector expects.
struct Outcome {
  M68000Context regs;
  uint32_t sr = 0;
  int cycles = 0;
  // Words that differ: address, ours, expected.
  struct Word {
    uint32_t address;
    uint16_t ours, expected;
  };
  std::vector<Word> memory;
};

// Runs one case on ram (16 MB) and gathers the outcome.
inline Outcome run_case(FlatRam68k& ram, const Case& c) {
  ram.set_tracking(true);
  ram.clear_written();
  for (const auto& [a, w] : c.initial.ram) {
    ram.mark(a);
    ram.poke16(a, w);
  }
  M68000Context ctx = m68k_context();
  const State& s = c.initial;
  for (int i = 0; i < 8; ++i) ctx.D[i] = s.d[i];
  for (int i = 0; i < 7; ++i) ctx.A[i] = s.a[i];
  const bool super = s.sr & 0x2000;
  ctx.A[7] = super ? s.ssp : s.usp;
  ctx.ISP = s.ssp;
  ctx.USP = s.usp;
  ctx.sr_high = (s.sr >> 8) & 0xff;
  const uint32_t e = m68000_ccr_table[s.sr & 0x1f];
  ctx.ccr_flags = e & 0xeff;
  ctx.x_flag = (e >> 8) & 1;
  ctx.PC = (s.pc - 4) & 0xffffff;
  ctx.jump_target = s.pc - 4;
  ctx.INT_LEVEL = 0;
  ctx.VBR = 0;
  ctx.halted = 0;
  ctx.memory_access = FlatRam68k::slots();
  m68000_set_context(&ctx);

  Outcome o;
  o.cycles = m68000_execute(0);
  o.regs = m68k_context();
  o.sr = m68000_get_reg(M68K_REG_SR);

  std::map<uint32_t, uint16_t> expected;
  for (const auto& [a, w] : c.final.ram) expected[a & 0xfffffe] = w;
  for (const auto& [a, w] : c.initial.ram) expected.emplace(a & 0xfffffe, w);
  for (uint32_t a : ram.written()) expected.emplace(a, 0);
  for (const auto& [a, w] : expected) {
    const uint16_t ours = ram.peek16(a);
    if (ours != w) o.memory.push_back({a, ours, w});
  }
  return o;
}

}  // namespace m68kvec
