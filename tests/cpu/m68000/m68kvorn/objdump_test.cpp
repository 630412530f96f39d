// Every opcode word on the 68000, 68010 and 68020 kinds, each run once from
// a fixed state, against m68k-linux-gnu-objdump of the same name: which words
// are legal, and a kind without a form taking vector 4 (line 1111 for the
// coprocessor forms) before any extension word at exactly its cycles, and
// where both take a word, the row's family against objdump's mnemonic.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/m68000/m68k_tools.h"
#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"
#include "support/temp_dir.h"

namespace m68020test {
namespace {

bool is_line(uint32_t op) { return (op & 0xf000) == 0xa000 || (op & 0xf000) == 0xf000; }

// objdump's mnemonic of every opcode word, each followed by four filler
// words 0x7001 (a one-word MOVEQ, and as an extension word a harmless brief
// index D7.W with displacement 1).
std::vector<std::string> objdump_mnemonics(const std::string& machine) {
  vorn_test::TempDir dir;
  std::string image;
  for (uint32_t op = 0; op < 65536; ++op) {
    image += char(op >> 8);
    image += char(op & 0xff);
    for (int i = 0; i < 4; ++i) image += std::string("\x70\x01", 2);
  }
  dir.write("ops.bin", image);
  std::string out;
  if (m68ktools::run("m68k-linux-gnu-objdump -D -b binary -m m68k:" + machine + " " + dir.path() + "/ops.bin > " +
                         dir.path() + "/ops.txt",
                     out) != 0)
    return {};
  std::vector<std::string> theirs(65536);
  std::istringstream lines(dir.read("ops.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t colon = line.find(":\t");
    if (colon == std::string::npos) continue;
    const uint32_t addr = uint32_t(std::strtoul(line.c_str(), nullptr, 16));
    if (addr % 10 != 0) continue;
    const size_t tab = line.find('\t', colon + 2);
    if (tab == std::string::npos) continue;
    std::string mnem = line.substr(tab + 1);
    theirs[addr / 10] = mnem.substr(0, mnem.find(' '));
  }
  return theirs;
}

// Outcome of one opcode: the vector taken before any extension word (0 for
// none) and the cycles.
struct Outcome {
  uint32_t vector;
  int cycles;
};

class Objdump : public Flat {
 protected:
  // Runs op once from the state saved after boot.
  Outcome run_once(uint32_t op, const M68020Context& saved) {
    M68020Context s = saved;
    m68020_set_context(&s);
    ram().install();
    for (uint32_t v : {4u, 10u, 11u}) ram().poke32(4 * v, vector_target(v));
    ram().poke16(kStart, uint16_t(op));
    for (uint32_t i = 1; i <= 4; ++i) ram().poke16(kStart + 2 * i, 0x7001);
    c().pc = kStart;
    c().prefetch_addr = 1;
    const int used = step();
    for (uint32_t v : {4u, 10u, 11u}) {
      const uint32_t sp = c().regs[15];
      if (c().pc == vector_target(v) && ram().peek32(sp + 2) == kStart) return {v, used};
    }
    return {0, used};
  }
};

// objdump's mnemonic is the family's first word (a condition in place of
// "cc" for the conditional families; "div.l" and "mul.l" signed or unsigned
// long), then a size letter.
bool mnemonic_agrees(const std::string& family, const std::string& theirs) {
  std::string base = family.substr(0, family.find(' '));
  std::string rest;
  if (base == "div.l" || base == "mul.l") {
    const std::string stem = base.substr(0, 3);
    if (theirs.compare(0, 4, stem + "s") != 0 && theirs.compare(0, 4, stem + "u") != 0) return false;
    rest = theirs.substr(4);
    if (rest.compare(0, 1, "l") != 0) return false;
    rest = rest.substr(1);
  } else if (base == "bcc" || base == "dbcc" || base == "scc" || base == "trapcc") {
    base.resize(base.size() - 2);
    if (theirs.compare(0, base.size(), base) != 0) return false;
    rest = theirs.substr(base.size());
    static const char* conds[] = {"ra", "sr", "hi", "ls", "cc", "cs", "ne", "eq", "vc",
                                  "vs", "pl", "mi", "ge", "lt", "gt", "le", "t",  "f"};
    bool found = false;
    for (const char* cc : conds) {
      if (rest.compare(0, std::strlen(cc), cc) == 0) {
        rest = rest.substr(std::strlen(cc));
        found = true;
        break;
      }
    }
    if (!found) return false;
  } else {
    if (theirs.compare(0, base.size(), base) != 0) return false;
    rest = theirs.substr(base.size());
  }
  return rest.empty() || (rest.size() == 1 && std::strchr("bwls", rest[0]) != nullptr);
}

struct KindRun {
  int kind;
  const char* machine;  // the 68EC020 kind against the 68020's listing
  int cycle_class;
  const char* name;
};

// Words where this core and objdump part, by reason.
struct Listed {
  const char* why;
  bool (*match)(uint32_t op, int kind);
  bool core_legal;
};

// The filler 0x7001 read as an extension word has bits set that some forms
// require clear; objdump then prints the word as data while this core,
// which ignores those bits, runs the form.
bool extension_must_be_clear(uint32_t op) {
  const uint32_t ea = op & 0x3f, mode = ea >> 3;
  const bool memory = mode >= 2 && (mode != 7 || (ea & 7) < 2);
  if ((op & 0xff00) == 0x0e00 && (op & 0xc0) != 0xc0) return memory;               // MOVES
  if ((op & 0xf9c0) == 0x08c0 && (op & 0xf800) == 0x0800 && (op & 0x0600) != 0) return true;  // CAS
  if ((op & 0xf9c0) == 0x00c0 && (op & 0xf800) == 0x0000) return true;           // CHK2 and CMP2
  if ((op & 0xf8c0) == 0xe8c0 && ((op >> 8) & 1) == 0) return true;               // BFTST, BFCHG, BFCLR, BFSET
  return false;
}

// Families with forms behind the 68020-only kind test, which the 68EC020
// kind fails (PC-relative and immediate CMPI and TST, CHK.L, LINK.L, long
// branches, the long multiplies and divides, bit fields ...).
bool ec020_lacks(uint32_t op, int kind) {
  if (kind != M68020_KIND_68EC020) return false;
  static const char* const families[] = {"cmpi", "cas2",   "chk",    "link",  "extb",   "tst",
                                         "mul.l", "div.l", "trapcc", "bcc",   "pack",   "unpk",
                                         "bfextu", "bfexts", "bfffo", "bfins"};
  const std::string f = m68020_opcode_mnemonic(op);
  for (const char* n : families)
    if (f == n) return true;
  return false;
}

const Listed kListed[] = {
    {"68020-only forms on the 68EC020 kind", ec020_lacks, false},
    {"ILLEGAL, served by the illegal-instruction handler", [](uint32_t op, int) { return op == 0x4afc; }, false},
    {"0x4AFD, which objdump reads as the assembler's switch-table word", [](uint32_t op, int) { return op == 0x4afd; },
     false},
    {"BKPT, taking vector 4 when no breakpoint acknowledge answers",
     [](uint32_t op, int) { return (op & 0xfff8) == 0x4848; }, false},
    {"SUBQ.B to An, which has no byte form",
     [](uint32_t op, int) { return (op & 0xf1f8) == 0x5108; }, false},
    {"Bcc with displacement byte 0xFF: the long form, lacking below the 68020",
     [](uint32_t op, int kind) { return (op & 0xf0ff) == 0x60ff && kind < M68020_KIND_68EC020; }, false},
    {"forms whose extension word must have bits clear that the filler sets",
     [](uint32_t op, int) { return extension_must_be_clear(op); }, true},
};

TEST_F(Objdump, LegalWordsAgreePerKind) {
  if (!m68ktools::have("m68k-linux-gnu-objdump")) GTEST_SKIP() << "m68k-linux-gnu-objdump is not installed";
  const KindRun runs[] = {{M68020_KIND_68000, "68000", 0, "68000"},
                          {M68020_KIND_68010, "68010", 1, "68010"},
                          {M68020_KIND_68EC020, "68020", 2, "68EC020"},
                          {M68020_KIND_68020, "68020", 2, "68020"}};
  for (const KindRun& k : runs) {
    SCOPED_TRACE(k.name);
    const std::vector<std::string> theirs = objdump_mnemonics(k.machine);
    ASSERT_EQ(theirs.size(), 65536u);
    boot(k.kind);
    for (uint32_t a = 0; a < 16; ++a) c().regs[8 + a % 7] = 0x20000 + 0x100 * a;  // A0-A6 on scratch RAM
    const M68020Context saved = c();
    std::map<std::string, int> unlisted;
    std::vector<int> listed_count(std::size(kListed), 0);
    for (uint32_t op = 0; op < 65536; ++op) {
      const Outcome o = run_once(op, saved);
      if (o.vector != 0) {
        // Only the exception's cycles count.
        EXPECT_EQ(o.cycles, int(m68020_exception_cycles[k.cycle_class][o.vector])) << std::hex << op;
      }
      if (is_line(op)) {
        // Line 1010 always; line 1111 unless a coprocessor form runs.
        if ((op & 0xf000) == 0xa000) {
          EXPECT_EQ(o.vector, 10u) << std::hex << op;
        } else if (k.kind < M68020_KIND_68EC020) {
          EXPECT_EQ(o.vector, 11u) << std::hex << op;
        }
        continue;
      }
      const bool ours = o.vector != 4;
      const bool objdump = theirs[op] != ".short" && !theirs[op].empty();
      if (ours && objdump && !mnemonic_agrees(m68020_opcode_mnemonic(op), theirs[op]))
        ++unlisted[std::string("family ") + m68020_opcode_mnemonic(op) + " against " + theirs[op]];
      if (ours == objdump) continue;
      bool found = false;
      for (size_t i = 0; i < std::size(kListed); ++i) {
        if (kListed[i].core_legal == ours && kListed[i].match(op, k.kind)) {
          ++listed_count[i];
          found = true;
          break;
        }
      }
      if (!found) {
        const std::string key = ours ? std::string("ours ") + m68020_opcode_mnemonic(op) : "objdump " + theirs[op];
        char ex[8];
        std::snprintf(ex, sizeof ex, " %04x", op);
        if (unlisted[key]++ < 3) unlisted[key + " e.g."] = 0, std::cout << k.name << " " << key << ex << "\n";
      }
    }
    for (const auto& [key, n] : unlisted)
      if (n > 0) ADD_FAILURE() << k.name << ": " << key << ": " << n << " words";
    for (size_t i = 0; i < std::size(kListed); ++i)
      std::cout << k.name << " listed: " << kListed[i].why << ": " << listed_count[i] << "\n";
  }
}

}  // namespace
}  // namespace m68020test
