// One instruction of the second 68000-family core from a table row: the
// registers and longs before, the registers, longs and condition codes
// after, the kind and the cycles.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {

constexpr uint32_t X = 0x10, N = 8, Z = 4, V = 2, C = 1;
constexpr int K0 = M68020_KIND_68000, K1 = M68020_KIND_68010, K3 = M68020_KIND_68EC020, K4 = M68020_KIND_68020;

using Regs = std::vector<std::pair<int, uint32_t>>;    // dar index, value
using Longs = std::vector<std::pair<uint32_t, uint32_t>>;  // address, long

struct OpCase {
  const char* name;
  std::vector<uint16_t> words;  // at kStart
  Regs regs;
  Longs mem;
  uint32_t ccr;
  Regs regs_after;
  Longs mem_after;
  int ccr_after = -1;  // -1: not checked
  int kind = K4;
  int cycles = -1;
};

class Data : public Flat {
 protected:
  void run(const OpCase& k) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    for (const auto& [a, v] : k.mem) ram().poke32(a, v);
    uint32_t at = kStart;
    for (uint16_t w : k.words) {
      ram().poke16(at, w);
      at += 2;
    }
    c().pc = kStart;
    c().prefetch_addr = 1;
    for (const auto& [r, v] : k.regs) c().regs[r] = v;
    m68020_set_ccr(k.ccr);
    const int used = step();
    if (k.cycles >= 0) {
      EXPECT_EQ(used, k.cycles);
    }
    for (const auto& [r, v] : k.regs_after) EXPECT_EQ(c().regs[r], v) << "register " << r;
    for (const auto& [a, v] : k.mem_after) EXPECT_EQ(ram().peek32(a), v) << "long at " << std::hex << a;
    if (k.ccr_after >= 0) {
      EXPECT_EQ(m68020_get_sr() & 0x1f, uint32_t(k.ccr_after));
    }
  }
  void run_all(const std::vector<OpCase>& cases) {
    for (const OpCase& k : cases) run(k);
  }
};

}  // namespace m68020test
