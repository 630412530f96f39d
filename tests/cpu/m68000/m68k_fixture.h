// A fixture for the 68000 core's instruction tests: the snippets of
// edge_cases.s, assembled at test time and loaded at 0 into 16 MB of flat
// RAM, with every exception vector v pointing at kVectorBase + 16 v.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "cpu/m68000/m68k_harness.h"
#include "cpu/m68000/m68k_tools.h"
#include "support/temp_dir.h"

namespace m68ktest {

constexpr uint32_t kVectorBase = 0x20000;
constexpr uint32_t vector_target(uint32_t v) { return kVectorBase + 16 * v; }

using m68ktools::Program;
inline Program assemble_source(const std::string& name) { return m68ktools::assemble_source("cpu/m68000/" + name); }

// A fixture over one assembled source (edge_cases.s unless a subclass names
// another).
class Core : public ::testing::Test {
 protected:
  virtual const char* source() const { return "edge_cases"; }
  // Whether the source's own vector table stays (else every vector v points
  // at vector_target(v)).
  virtual bool own_vectors() const { return false; }
  const Program& program() const {
    static std::map<std::string, Program> cache;
    auto it = cache.find(source());
    if (it == cache.end()) it = cache.emplace(source(), assemble_source(source())).first;
    return it->second;
  }
  static FlatRam68k& ram() {
    static FlatRam68k r(1u << 24);
    return r;
  }

  void SetUp() override {
    if (!program().error.empty()) GTEST_SKIP() << program().error;
    ram().set_tracking(true);
    ram().clear_written();
    ram().load(0, program().image.data(), program().image.size());
    for (uint32_t i = 0; i < program().image.size(); i += 2) ram().mark(i);
    if (!own_vectors())
      for (uint32_t v = 2; v < 256; ++v) poke32(4 * v, vector_target(v));
    m68k_reset_on(ram());
    ram().log.clear();
    ram().logging = false;
  }

  // The address of a label of edge_cases.s.
  uint32_t at(const std::string& label) {
    const auto it = program().symbols.find(label);
    EXPECT_NE(it, program().symbols.end()) << label;
    return it == program().symbols.end() ? 0 : it->second;
  }
  // Puts the PC at a label.
  void go(const std::string& label) { set_pc(at(label)); }
  // Runs one instruction (a budget of 0); returns its cycles.
  int step() { return m68000_execute(0); }

  M68000Context regs() { return m68k_context(); }
  void edit(void (*f)(M68000Context&)) {
    M68000Context c = regs();
    f(c);
    m68000_set_context(&c);
  }
  template <class F> void edit(F f) {
    M68000Context c = regs();
    f(c);
    m68000_set_context(&c);
  }
  uint32_t d(int i) { return regs().D[i]; }
  uint32_t a(int i) { return regs().A[i]; }
  uint32_t pc() { return regs().PC; }
  uint32_t sr() { return m68000_get_reg(M68K_REG_SR); }
  void set_d(int i, uint32_t v) { edit([&](M68000Context& c) { c.D[i] = v; }); }
  void set_a(int i, uint32_t v) { edit([&](M68000Context& c) { c.A[i] = v; }); }
  void set_pc(uint32_t v) { edit([&](M68000Context& c) { c.PC = v; }); }
  // Loads the whole SR as the record holds it; A7 follows S (the other
  // stack pointer is kept in ISP or USP).
  void set_sr(uint32_t v) {
    edit([&](M68000Context& c) {
      const bool was_super = c.sr_high & 0x20, super = v & 0x2000;
      if (was_super && !super) {
        c.ISP = c.A[7];
        c.A[7] = c.USP;
      } else if (!was_super && super) {
        c.USP = c.A[7];
        c.A[7] = c.ISP;
      }
      c.sr_high = (v >> 8) & 0xff;
      const uint32_t e = m68000_ccr_table[v & 0x1f];
      c.ccr_flags = e & 0xeff;
      c.x_flag = (e >> 8) & 1;
    });
  }
  void set_ccr(uint32_t v) { set_sr((sr() & 0xff00) | (v & 0x1f)); }
  uint32_t ccr() { return sr() & 0x1f; }

  uint8_t peek8(uint32_t addr) { return ram().peek8(addr); }
  uint16_t peek16(uint32_t addr) { return ram().peek16(addr); }
  uint32_t peek32(uint32_t addr) { return ram().peek32(addr); }
  void poke8(uint32_t addr, uint8_t v) {
    ram().mark(addr);
    ram().poke8(addr, v);
  }
  void poke16(uint32_t addr, uint16_t v) {
    ram().mark(addr);
    ram().poke16(addr, v);
  }
  void poke32(uint32_t addr, uint32_t v) {
    poke16(addr, uint16_t(v >> 16));
    poke16(addr + 2, uint16_t(v));
  }
  // Logs the data accesses of what runs next.
  void log_accesses() {
    ram().log.clear();
    ram().logging = true;
  }
  const std::vector<FlatRam68k::Access>& accesses() { return ram().log; }
};

// Condition-code bits.
constexpr uint32_t C = 1, V = 2, Z = 4, N = 8, X = 16;

}  // namespace m68ktest
