// A minimal CP/M machine for the Z80 exercisers: the program at 0x0100, a
// BDOS that prints (functions 2 and 9), and the warm boot at 0x0000 ending
// the run.  The exerciser's test table can be cut down to a selection.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "z80_harness.h"

namespace z80test {

struct CpmResult {
  std::string output;
  uint64_t tstates = 0;
  double seconds = 0;
  bool finished = false;
};

inline std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw std::runtime_error("cannot open " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

namespace cpm {
inline std::string* out;
inline bool done;

// Jumps into 0x0000-0x000f reach the op-base setter (a bank of their own);
// the hook answers there and leaves the fetch state on the RAM.
inline uint32_t bdos_hook(uint32_t pc) {
  if (pc == 0x0005) {
    unsigned c = z80.BC.d & 0xff;
    if (c == 2) {
      *out += static_cast<char>(z80.DE.d & 0xff);
    } else if (c == 9) {
      for (uint32_t a = z80.DE.d, n = 0; bus.ram[a & 0xffff] != '$' && n < 0x10000; a++, n++)
        *out += static_cast<char>(bus.ram[a & 0xffff]);
    }
    // Return as a RET would.
    uint32_t sp = z80.SP.d;
    z80.PC.d = bus.ram[sp] | bus.ram[(sp + 1) & 0xffff] << 8;
    z80.SP.d = (sp + 2) & 0xffff;
    memory_set_fetch_window(0, 0x10000);
    return FETCH_HOOK_DONE;
  }
  if (pc == 0x0000) {
    done = true;
    z80_cycles_left = 0;
    memory_set_fetch_window(0, 0x10000);
    return FETCH_HOOK_DONE;
  }
  return pc;
}
}  // namespace cpm

// The exerciser's table of tests: its address and the name of each entry
// (the name follows the flag mask, three 20-byte cases and the CRC).
struct ZexTable {
  uint32_t address = 0;
  std::vector<uint32_t> entries;
  std::vector<std::string> names;
};

inline ZexTable zex_table(const std::vector<uint8_t>& com) {
  auto at = [&](uint32_t a) -> unsigned {
    if (a < 0x100 || a - 0x100 >= com.size()) throw std::runtime_error("not an exerciser");
    return com[a - 0x100];
  };
  auto word = [&](uint32_t a) { return at(a) | at(a + 1) << 8; };
  if (at(0x100) != 0xc3) throw std::runtime_error("not an exerciser");
  uint32_t start = word(0x101);
  // ld hl,(6); ld sp,hl; ld de,msg; ld c,9; call bdos; ld hl,tests
  if (at(start) != 0x2a || at(start + 3) != 0xf9 || at(start + 12) != 0x21)
    throw std::runtime_error("exerciser start not recognised");
  ZexTable t;
  t.address = word(start + 13);
  for (uint32_t a = t.address; word(a) != 0; a += 2) {
    uint32_t e = word(a);
    std::string name;
    for (uint32_t p = e + 65; at(p) != '$' && name.size() < 40; p++) name += static_cast<char>(at(p));
    t.entries.push_back(e);
    t.names.push_back(name);
  }
  return t;
}

// Runs a CP/M program to its warm boot (or until max_tstates).  With a
// selection, only those entries of the exerciser's table run.
inline CpmResult run_cpm(const std::vector<uint8_t>& com, const std::vector<uint32_t>* selection,
                         uint64_t max_tstates) {
  if (com.empty() || com.size() > 0xfe00 - 0x100) throw std::runtime_error("bad program size");
  bus_reset();
  std::copy(com.begin(), com.end(), bus.ram + 0x100);
  bus.ram[5] = 0xc3;  // JP 0xFE00: the word at 6 is the top of the TPA
  bus.ram[6] = 0x00;
  bus.ram[7] = 0xfe;
  if (selection) {
    ZexTable t = zex_table(com);
    uint32_t a = t.address;
    for (uint32_t e : *selection) {
      bus.ram[a++] = static_cast<uint8_t>(e);
      bus.ram[a++] = static_cast<uint8_t>(e >> 8);
    }
    bus.ram[a] = bus.ram[a + 1] = 0;
  }
  memory_set_fetch_hook(0, cpm::bdos_hook);
  cpu_reset();
  cpu_set_pc(0x100);
  CpmResult r;
  cpm::out = &r.output;
  cpm::done = false;
  auto t0 = std::chrono::steady_clock::now();
  while (!cpm::done && r.tstates < max_tstates) r.tstates += static_cast<unsigned>(z80_execute(10000000));
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.finished = cpm::done;
  memory_set_fetch_hook(0, nullptr);
  return r;
}

// The output of a run where every test passes except those in `errors`
// (name -> the line's text after the name).
inline std::string zex_expected(const ZexTable& t, const std::vector<uint32_t>& run,
                                const std::vector<std::pair<std::string, std::string>>& errors) {
  std::string s = "Z80 instruction exerciser\n\r";
  for (uint32_t e : run) {
    size_t i = 0;
    while (i < t.entries.size() && t.entries[i] != e) i++;
    const std::string& name = t.names.at(i);
    std::string bare = name.substr(0, name.find_last_not_of('.') + 1);
    std::string tail = "  OK\n\r";
    for (auto& [n, text] : errors)
      if (n == bare) tail = text;
    s += name + tail;
  }
  return s + "Tests complete";
}

}  // namespace z80test
