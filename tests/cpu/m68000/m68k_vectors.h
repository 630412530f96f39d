// Reader of the public 68000 single-instruction vectors (a gzip'd binary,
// read in place) and a runner that sets the core up from a case's initial
// state, executes one instruction on flat RAM and compares the result.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cpu/m68000/m68k_harness.h"

namespace m68kvec {

struct State {
  uint32_t d[8], a[7], usp, ssp, sr, pc;
  uint32_t prefetch[2];
  std::vector<std::pair<uint32_t, uint16_t>> ram;  // word address, word
};

struct Case {
  std::string name;
  State initial, final;
  uint32_t cycles = 0;
  bool address_error = false;  // a transaction of kind 4 or 5
  // The data of the bus reads, in order; a byte shows on its lane.
  struct Read {
    uint32_t address, data;
    bool upper, lower;
    uint32_t byte() const { return upper && !lower ? data >> 8 : data & 0xff; }
  };
  std::vector<Read> reads;
};

class Reader {
 public:
  // Reads a whole file; false (with a message in error) when it cannot.
  bool open(const std::string& path, std::string& error) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) {
      error = "cannot open " + path;
      return false;
    }
    uint8_t buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data_.insert(data_.end(), buf, buf + n);
    gzclose(f);
    pos_ = 0;
    uint32_t magic = 0;
    if (!u32(magic) || magic != 0x1A3F5D71 || !u32(count_)) {
      error = "bad header in " + path;
      return false;
    }
    return true;
  }
  uint32_t count() const { return count_; }

  bool next(Case& c) {
    uint32_t size, magic;
    if (!u32(size) || !u32(magic) || magic != 0xABC12367) return false;
    uint32_t nsize, nmagic, len;
    if (!u32(nsize) || !u32(nmagic) || nmagic != 0x89ABCDEF || !u32(len) || pos_ + len > data_.size()) return false;
    c.name.assign(reinterpret_cast<const char*>(&data_[pos_]), len);
    pos_ += len;
    if (!state(c.initial) || !state(c.final)) return false;
    uint32_t tsize, tmagic, ncount;
    if (!u32(tsize) || !u32(tmagic) || tmagic != 0x456789AB || !u32(c.cycles) || !u32(ncount)) return false;
    c.address_error = false;
    c.reads.clear();
    for (uint32_t i = 0; i < ncount; ++i) {
      if (pos_ + 5 > data_.size()) return false;
      const uint8_t kind = data_[pos_];
      pos_ += 5;
      if (kind == 0) continue;
      uint32_t fc, addr, data, uds, lds;
      if (!u32(fc) || !u32(addr) || !u32(data) || !u32(uds) || !u32(lds)) return false;
      if (kind == 4 || kind == 5) c.address_error = true;
      if (kind == 2 || kind == 3) c.reads.push_back({addr, data, uds != 0, lds != 0});
    }
    return true;
  }

 private:
  bool u32(uint32_t& v) {
    if (pos_ + 4 > data_.size()) return false;
    v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 | uint32_t(data_[pos_ + 2]) << 16 |
        uint32_t(data_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  bool state(State& s) {
    uint32_t size, magic;
    if (!u32(size) || !u32(magic) || magic != 0x01234567) return false;
    for (auto& r : s.d) if (!u32(r)) return false;
    for (auto& r : s.a) if (!u32(r)) return false;
    if (!u32(s.usp) || !u32(s.ssp) || !u32(s.sr) || !u32(s.pc)) return false;
    if (!u32(s.prefetch[0]) || !u32(s.prefetch[1])) return false;
    uint32_t n;
    if (!u32(n)) return false;
    s.ram.clear();
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t a;
      if (!u32(a) || pos_ + 2 > data_.size()) return false;
      const uint16_t w = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
      pos_ += 2;
      s.ram.push_back({a, w});
    }
    return true;
  }

  std::vector<uint8_t> data_;
  size_t pos_ = 0;
  uint32_t count_ = 0;
};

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
