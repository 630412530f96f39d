// Comparison of the core's state after one public 68000 vector with the
// vector's final state, under the explicit exclusion rules below.  A rule
// names the vector files it covers, the fields it frees and why: each is a
// place where this core's documented behaviour differs from the 68000 on
// purpose.  Whatever no rule frees must match.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <ostream>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cpu/m68000/m68k_vectors.h"

namespace m68kvec {

// What a rule frees in one case.
struct Freed {
  uint16_t sr = 0;         // bits of the final SR
  uint16_t stacked_sr = 0; // bits of the SR word of an exception frame at the final SSP
  bool stack_pointer = false;  // the active A7
  bool pushed_long = false;    // the long below the initial A7
  int dn_low_byte = -1;        // the low byte of this data register
  bool mem_byte = false;       // the destination byte of a -(Ay),-(Ax) form
  bool skip = false;           // the case as a whole
};

struct Rule {
  const char* id;
  const char* files;  // comma-separated vector files, "*" for every file
  const char* reason;
  Freed (*frees)(const Case&);  // judged from the vector's own states
};

inline uint32_t initial_long(const Case& c, uint32_t a, bool& found) {
  uint32_t hi = 0, lo = 0;
  int n = 0;
  for (const auto& [addr, w] : c.initial.ram) {
    if (addr == a) hi = w, ++n;
    if (addr == a + 2) lo = w, ++n;
  }
  found = n == 2;
  return hi << 16 | lo;
}
// Whether the vector shows an exception: the final PC is the target of one
// of the exception vectors the case holds in memory.
inline bool takes_exception(const Case& c) {
  if (!(c.final.sr & 0x2000)) return false;
  for (uint32_t v = 3; v < 48; ++v) {
    bool found;
    const uint32_t target = initial_long(c, 4 * v, found);
    if (found && ((target ^ (c.final.pc - 4)) & 0xffffff) == 0) return true;
  }
  return false;
}
inline uint32_t opcode(const Case& c) { return c.initial.prefetch[0]; }
inline bool bad_bcd(uint32_t v) { return (v & 0x0f) > 9 || (v & 0xf0) > 0x90; }
// Whether the byte operands of SBCD and NBCD are valid BCD: register
// operands from the initial state, memory operands from the bus reads
// (after the program fetches at the PC).
inline bool bcd_operands_valid(const Case& c) {
  const uint32_t op = opcode(c);
  const bool sbcd = (op & 0xf000) == 0x8000;
  const uint32_t x = (op >> 9) & 7, y = op & 7;
  const bool mem = sbcd ? (op & 8) != 0 : ((op >> 3) & 7) != 0;
  if (!mem) return sbcd ? !bad_bcd(c.initial.d[x] & 0xff) && !bad_bcd(c.initial.d[y] & 0xff)
                        : !bad_bcd(c.initial.d[y] & 0xff);
  for (const Case::Read& r : c.reads) {
    if (r.upper != r.lower && bad_bcd(r.byte())) return false;
  }
  return true;
}

inline const std::vector<Rule>& rules() {
  static const std::vector<Rule> r = {
      {"trace", "*",
       "this core does not trace, so T stays as it is when it takes an exception (the 68000 clears it)",
       [](const Case& c) {
         Freed f;
         if ((c.initial.sr & 0x8000) && takes_exception(c)) f.sr = 0x8000;
         return f;
       }},
      {"sr-upper-byte", "MOVEtoSR,ORItoSR,EORItoSR,ANDItoSR,RTE,STOP",
       "this core keeps every bit written into the upper SR byte (the 68000 reads bits 14, 12 and 11 as 0)",
       [](const Case&) {
         Freed f;
         f.sr = 0x5800;
         return f;
       }},
      {"div-overflow-nz", "DIVU,DIVS",
       "N and Z are undefined after a division overflow; this core leaves them unchanged",
       [](const Case& c) {
         Freed f;
         if (c.final.sr & 0x0002) f.sr = 0x000c;
         return f;
       }},
      {"chk-flags", "CHK",
       "Z, V and C (and N within the bounds) are undefined after CHK; this core changes only N, and V "
       "above the bound",
       [](const Case& c) {
         Freed f;
         f.sr = takes_exception(c) ? 0x0007 : 0x000f;
         if (takes_exception(c)) f.stacked_sr = 0x0007;
         return f;
       }},
      {"bcd-nv", "ABCD,SBCD,NBCD",
       "N and V are undefined after decimal arithmetic; this core sets N to the decimal carry and leaves V",
       [](const Case&) {
         Freed f;
         f.sr = 0x000a;
         return f;
       }},
      {"bcd-invalid-digits", "SBCD,NBCD",
       "for operands with a digit above 9 this core's documented decimal adjustment (a digit above 9 "
       "or a difference above 0x99 is adjusted) differs from the 68000's",
       [](const Case& c) {
         Freed f;
         if (bcd_operands_valid(c)) return f;
         f.sr = 0x0015;
         const uint32_t op = opcode(c);
         if ((op & 0xf000) == 0x8000) {
           if (op & 8) f.mem_byte = true;
           else f.dn_low_byte = int((op >> 9) & 7);
         } else if (((op >> 3) & 7) == 0) {
           f.dn_low_byte = int(op & 7);
         } else {
           f.mem_byte = true;
         }
         return f;
       }},
      {"link-a7", "LINK",
       "this core's LINK A7 pushes the decremented A7 (the 68000 pushes the value before the decrement)",
       [](const Case& c) {
         Freed f;
         f.pushed_long = (opcode(c) & 7) == 7;
         return f;
       }},
      {"unlk-a7", "UNLINK",
       "this core's UNLK A7 leaves A7 at its old value + 4 (the 68000 keeps the long it loaded)",
       [](const Case& c) {
         Freed f;
         f.stack_pointer = (opcode(c) & 7) == 7;
         return f;
       }},
      {"reset-runs-on", "RESET",
       "this core's RESET goes on to the next instruction without a counter test, so a one-instruction "
       "run also executes the word after it",
       [](const Case& c) {
         Freed f;
         f.skip = (c.initial.sr & 0x2000) != 0;
         return f;
       }},
  };
  return r;
}

inline bool rule_covers(const Rule& r, const std::string& file) {
  const std::string list = std::string(",") + r.files + ",";
  return list == ",*," || list.find("," + file + ",") != std::string::npos;
}

// The result of one case.
struct Verdict {
  bool pass = false;
  bool skipped = false;
  std::vector<int> rules_used;  // indices of the rules that freed a difference
  std::string detail;           // what differs, when it fails
};

// Compares under the rules of file.  STOP that stops has not prefetched
// the next instruction, so its vector pc is the address after STOP.
inline Verdict judge(const std::string& file, const Case& c, const Outcome& o) {
  Verdict v;
  const auto& rs = rules();
  std::vector<Freed> freed(rs.size());
  for (size_t i = 0; i < rs.size(); ++i) {
    if (rule_covers(rs[i], file)) freed[i] = rs[i].frees(c);
    if (freed[i].skip) {
      v.skipped = true;
      v.rules_used.push_back(int(i));
      return v;
    }
  }
  std::vector<bool> used(rs.size(), false);
  char buf[160];
  // A difference in bits `diff` of a field; frees() picks the rule masks.
  auto excuse_bits = [&](uint32_t diff, uint16_t Freed::*field) {
    uint32_t left = diff;
    for (size_t i = 0; i < rs.size(); ++i) {
      if (left & (freed[i].*field)) {
        used[i] = true;
        left &= ~uint32_t(freed[i].*field);
      }
    }
    return left;
  };
  auto excuse_flag = [&](bool Freed::*field) {
    for (size_t i = 0; i < rs.size(); ++i) {
      if (freed[i].*field) {
        used[i] = true;
        return true;
      }
    }
    return false;
  };

  auto excuse_dn_byte = [&](int reg) {
    for (size_t i = 0; i < rs.size(); ++i) {
      if (freed[i].dn_low_byte == reg) {
        used[i] = true;
        return true;
      }
    }
    return false;
  };
  const State& s = c.final;
  for (int i = 0; i < 8; ++i) {
    const uint32_t diff = o.regs.D[i] ^ s.d[i];
    if (diff != 0 && !((diff & ~0xffu) == 0 && excuse_dn_byte(i))) {
      std::snprintf(buf, sizeof buf, "D%d %08X expected %08X; ", i, o.regs.D[i], s.d[i]);
      v.detail += buf;
    }
  }
  for (int i = 0; i < 7; ++i) {
    if (o.regs.A[i] != s.a[i]) {
      std::snprintf(buf, sizeof buf, "A%d %08X expected %08X; ", i, o.regs.A[i], s.a[i]);
      v.detail += buf;
    }
  }
  const bool super = o.sr & 0x2000;
  const uint32_t ssp = super ? o.regs.A[7] : o.regs.ISP;
  const uint32_t usp = super ? o.regs.USP : o.regs.A[7];
  const bool sp_active_ssp = (s.sr & 0x2000) != 0;
  if (ssp != s.ssp && !(sp_active_ssp && excuse_flag(&Freed::stack_pointer))) {
    std::snprintf(buf, sizeof buf, "SSP %08X expected %08X; ", ssp, s.ssp);
    v.detail += buf;
  }
  if (usp != s.usp && !(!sp_active_ssp && excuse_flag(&Freed::stack_pointer))) {
    std::snprintf(buf, sizeof buf, "USP %08X expected %08X; ", usp, s.usp);
    v.detail += buf;
  }
  if (const uint32_t d = excuse_bits(o.sr ^ s.sr, &Freed::sr)) {
    std::snprintf(buf, sizeof buf, "SR %04X expected %04X (bits %04X); ", o.sr, s.sr, d);
    v.detail += buf;
  }
  const bool stopped = file == "STOP" && !takes_exception(c);
  const uint32_t want_pc = (stopped ? s.pc : s.pc - 4) & 0xffffff;
  if ((o.regs.PC & 0xffffff) != want_pc) {
    std::snprintf(buf, sizeof buf, "PC %06X expected %06X; ", o.regs.PC & 0xffffff, want_pc);
    v.detail += buf;
  }
  const uint32_t frame = s.ssp & 0xfffffe;
  const uint32_t pushed = (c.initial.sr & 0x2000 ? c.initial.ssp : c.initial.usp) - 4;
  uint32_t byte_dest = ~0u;
  for (const Case::Read& r : c.reads)
    if (r.upper != r.lower) byte_dest = (r.address & 0xfffffe) | (r.lower ? 1 : 0);
  for (const Outcome::Word& w : o.memory) {
    if (takes_exception(c) && w.address == frame && !excuse_bits(w.ours ^ w.expected, &Freed::stacked_sr)) continue;
    if (byte_dest != ~0u && w.address == (byte_dest & ~1u)) {
      const uint32_t other = (byte_dest & 1) ? 0xff00 : 0x00ff;
      if (((w.ours ^ w.expected) & other) == 0 && excuse_flag(&Freed::mem_byte)) continue;
    }
    if ((w.address == (pushed & 0xfffffe) || w.address == ((pushed + 2) & 0xfffffe)) &&
        excuse_flag(&Freed::pushed_long))
      continue;
    std::snprintf(buf, sizeof buf, "[%06X] %04X expected %04X; ", w.address, w.ours, w.expected);
    v.detail += buf;
  }
  v.pass = v.detail.empty();
  if (v.pass) {
    for (size_t i = 0; i < rs.size(); ++i)
      if (used[i]) v.rules_used.push_back(int(i));
  }
  return v;
}

}  // namespace m68kvec

namespace m68kvec {

// Counts of one file.
struct FileResult {
  int cases = 0, passed = 0, exact = 0, failed = 0, address_errors = 0, cycles_agree = 0, compared = 0;
  std::vector<int> per_rule = std::vector<int>(rules().size(), 0);
  std::vector<std::string> failures;  // the first few
};

// Runs up to limit cases (0: all) of one vector file on ram.
inline FileResult run_file(FlatRam68k& ram, const std::string& dir, const std::string& file, int limit,
                           std::string& error) {
  FileResult r;
  Reader reader;
  if (!reader.open(dir + "/" + file + ".json.bin.gz", error)) return r;
  Case c;
  while ((limit == 0 || r.cases < limit) && reader.next(c)) {
    ++r.cases;
    if (c.address_error) {
      ++r.address_errors;
      continue;
    }
    const Outcome o = run_case(ram, c);
    const Verdict v = judge(file, c, o);
    for (int i : v.rules_used) ++r.per_rule[size_t(i)];
    if (v.skipped) continue;
    ++r.compared;
    if (uint32_t(o.cycles) == c.cycles) ++r.cycles_agree;
    if (v.pass) {
      ++r.passed;
      r.exact += v.rules_used.empty();
    } else {
      ++r.failed;
      if (r.failures.size() < 5) r.failures.push_back(c.name + ": " + v.detail);
    }
  }
  if (r.cases < int(reader.count()) && limit == 0) error = "truncated file " + file;
  return r;
}

}  // namespace m68kvec

namespace m68kvec {

// One line per file: passes (exact and under rules), skips, rules, cycles.
inline void print_result(std::ostream& out, const std::string& file, const FileResult& r) {
  out << file << ": " << r.passed << " of " << r.compared << " passed (" << r.exact << " exactly), "
      << r.address_errors << " address-error cases skipped, cycles agree in " << r.cycles_agree << " of "
      << r.compared;
  const auto& rs = rules();
  for (size_t i = 0; i < rs.size(); ++i)
    if (r.per_rule[i] != 0) out << ", rule " << rs[i].id << ": " << r.per_rule[i];
  out << "\n";
  for (const std::string& f : r.failures) out << "  " << f << "\n";
}

// Runs up to limit cases of a file (0: all) on 16 MB of flat RAM and checks
// that every compared case passed.
inline void check_vector_file(const std::string& file, int limit) {
  static FlatRam68k ram(1u << 24);
  ram.poke32(0, 0x1000);
  ram.poke32(4, 0x400);
  m68k_reset_on(ram);
  std::string error;
  const FileResult r = run_file(ram, vector_dir(), file, limit, error);
  ASSERT_TRUE(error.empty()) << error;
  print_result(std::cout, file, r);
  EXPECT_EQ(r.failed, 0);
  if (limit == 0) EXPECT_EQ(r.cases, 2500);
  else EXPECT_GT(r.cases, 0);
}

}  // namespace m68kvec
