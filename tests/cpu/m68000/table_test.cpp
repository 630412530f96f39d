// The 65536-entry handler table: the illegal, line 1010 and line 1111 slots,
// every slot against the pattern list, the rebuild at reset, and the legal
// forms against m68k-linux-gnu-objdump.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "cpu/m68000/m68k_harness.h"
#include "cpu/m68000/m68k_tools.h"
#include "support/temp_dir.h"

namespace {

// Checks the opcode table in three ways: by counting its special slots, by comparing each slot
// with the name m68000_form_name gives, and by comparing legality and mnemonics with a disassembly
// of all opcodes. Tests that read the table call build() first, while the rebuild test goes
// through a machine reset. The objdump comparison leaves out lines A and F, and a difference in
// legality passes only if kListed holds it in the right direction.
void build() { m68000_build_jump_table(); }

bool is_line(uint32_t op) { return (op & 0xf000) == 0xa000 || (op & 0xf000) == 0xf000; }

}  // namespace

TEST(m68000Table, IllegalAndLineSlots) {
  build();
  int illegal = 0, line_a = 0, line_f = 0;
  for (uint32_t op = 0; op < 65536; ++op) {
    const M68kHandler h = m68000_jump_table[op];
    illegal += h == m68000_illegal_handler;
    line_a += h == m68000_line_a_handler;
    line_f += h == m68000_line_f_handler;
    if ((op & 0xf000) == 0xa000) {
      EXPECT_EQ(h, m68000_line_a_handler) << std::hex << op;
    } else if ((op & 0xf000) == 0xf000) {
      EXPECT_EQ(h, m68000_line_f_handler) << std::hex << op;
    }
  }
  // The illegal count includes 0x4AFC itself. A line is one value of the top four bits with twelve
  // free bits, hence 4096 slots each, so the exact counts also show that neither line handler
  // appears outside its own range.
  EXPECT_EQ(illegal, 8812);
  EXPECT_EQ(line_a, 4096);
  EXPECT_EQ(line_f, 4096);
  std::cout << "handler table: " << m68000_jump_run_count() << " runs, " << m68000_handler_count()
            << " distinct handlers\n";
}

TEST(m68000Table, EverySlotFollowsThePatternList) {
  build();
  for (uint32_t op = 0; op < 65536; ++op) {
    const std::string name = m68000_form_name(op);
    const M68kHandler h = m68000_jump_table[op];
    if (name.empty()) {
      EXPECT_EQ(h, m68000_illegal_handler) << std::hex << op;
    } else if (name == "line-a") {
      EXPECT_EQ(h, m68000_line_a_handler) << std::hex << op;
    } else if (name == "line-f") {
      EXPECT_EQ(h, m68000_line_f_handler) << std::hex << op;
    } else {
      // A named form needs a handler that is neither the illegal one nor null; which handler it is
      // does not matter here.
      EXPECT_NE(h, m68000_illegal_handler) << std::hex << op << " " << name;
      EXPECT_NE(h, nullptr) << std::hex << op << " " << name;
    }
  }
  EXPECT_STREQ(m68000_form_name(0x4afc), "");  // ILLEGAL is served by the illegal handler
}

TEST(m68000Table, ResetRebuildsTheTable) {
  FlatRam68k ram(1 << 16);
  m68k_reset_on(ram);
  const M68kHandler nop = m68000_jump_table[0x4e71];
  // Plants a wrong handler in the NOP slot. Without it the second reset could leave the table
  // alone and the test would still pass.
  m68000_jump_table[0x4e71] = m68000_illegal_handler;
  m68k_reset_on(ram);
  EXPECT_EQ(m68000_jump_table[0x4e71], nop);
}

// Forms this core executes that objdump (68000) prints as ".short", and the
// two words objdump decodes that this core leaves to the illegal handler.
struct Listed {
  const char* why;
  bool (*match)(uint32_t op);
  // True when the core runs the form and objdump does not decode it, false for the opposite case.
  // A match in the wrong direction does not excuse a difference.
  bool core_legal;
};

const Listed kListed[] = {
    {"MOVEQ with bit 8 set (undocumented)", [](uint32_t op) { return (op & 0xf100) == 0x7100; }, true},
    {"MOVE.B from An (undocumented)",
     [](uint32_t op) {
       // MOVE keeps its destination with the register in bits 9-11 and the mode in bits 6-8. Mode
       // 1 would be a byte move to an address register, and mode 7 is writable only as absolute
       // short or long (0 and 1). So 0x1008 matches with mode 0, while 0x1048 gives mode 1 and
       // does not.
       const uint32_t dm = (op >> 6) & 7, dr = (op >> 9) & 7;
       return (op & 0xf038) == 0x1008 && dm != 1 && (dm != 7 || dr < 2);
     },
     true},
    {"ADDQ.B to An (undocumented; objdump already takes SUBQ.B to An)",
     [](uint32_t op) { return (op & 0xf1f8) == 0x5008; }, true},
    {"CMP.B from An (undocumented)", [](uint32_t op) { return (op & 0xf1f8) == 0xb008; }, true},
    {"TST.W and TST.L of An (undocumented)",
     [](uint32_t op) { return (op & 0xfff8) == 0x4a48 || (op & 0xfff8) == 0x4a88; }, true},
    {"0x49C0-0x49C7 as EXT.L (undocumented)", [](uint32_t op) { return (op & 0xfff8) == 0x49c0; }, true},
    {"MOVE from CCR (68010)",
     [](uint32_t op) {
       // Here the destination sits in the usual low six bits, under the same limits: 0x42F9 (mode
       // 7, register 1) matches, and 0x42FA (register 2, PC-relative) does not.
       const uint32_t m = (op >> 3) & 7, r = op & 7;
       return (op & 0xffc0) == 0x42c0 && m != 1 && (m != 7 || r < 2);
     },
     true},
    {"RTD and MOVEC (68010)", [](uint32_t op) { return op == 0x4e74 || op == 0x4e7a || op == 0x4e7b; }, true},
    {"ILLEGAL, taken by the illegal-instruction handler", [](uint32_t op) { return op == 0x4afc; }, false},
    {"0x4AFD, not a 68000 instruction", [](uint32_t op) { return op == 0x4afd; }, false},
};

// objdump's mnemonic is the form's name, then a condition for the branch,
// DBcc and Scc forms, then a size letter.
bool mnemonic_agrees(const std::string& ours, const std::string& theirs) {
  if (theirs.compare(0, ours.size(), ours) != 0) return false;
  std::string rest = theirs.substr(ours.size());
  // Only names that are exactly these stems take a condition, so a longer name starting with b
  // goes straight to the size check. For "b" against "bras", the rest "ras" loses "ra" and leaves
  // the size letter "s".
  if (ours == "b" || ours == "db" || ours == "s") {
    static const char* conds[] = {"ra", "sr", "hi", "ls", "cc", "cs", "ne", "eq", "vc", "vs",
                                  "pl", "mi", "ge", "lt", "gt", "le", "t",  "f"};
    bool found = false;
    for (const char* c : conds) {
      if (rest.compare(0, std::strlen(c), c) == 0) {
        rest = rest.substr(std::strlen(c));
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  // The length test must come first: strchr also finds the terminating zero, and a longer rest
  // would be judged by its first letter alone.
  return rest.empty() || (rest.size() == 1 && std::strchr("bwls", rest[0]) != nullptr);
}

TEST(m68000Table, LegalFormsAgreeWithObjdump) {
  if (!m68ktools::have("m68k-linux-gnu-objdump")) GTEST_SKIP() << "m68k-linux-gnu-objdump is not installed";
  build();
  vorn_test::TempDir dir;
  // Each opcode gets a 10-byte slot; the filler 0x7001 is a one-word MOVEQ
  // and a harmless extension word (D7.W index, displacement 1, mask, bit 1).
  std::string image;
  // The 68000 reads words high byte first. Its longest instruction is five words, so ten bytes
  // hold any opcode with its extension words, and after a shorter one the one-word fillers bring
  // the disassembly back in step at the next slot.
  for (uint32_t op = 0; op < 65536; ++op) {
    image += char(op >> 8);
    image += char(op & 0xff);
    for (int i = 0; i < 4; ++i) image += std::string("\x70\x01", 2);
  }
  dir.write("ops.bin", image);
  std::string out;
  ASSERT_EQ(m68ktools::run("m68k-linux-gnu-objdump -D -b binary -m m68k:68000 " + dir.path() + "/ops.bin > " +
                               dir.path() + "/ops.txt",
                           out),
            0)
      << out;
  std::map<uint32_t, std::string> theirs;
  std::istringstream lines(dir.read("ops.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    // "   1e:\t0003 7001      \torib #1,%d3"
    const size_t colon = line.find(":\t");
    if (colon == std::string::npos) continue;
    const uint32_t addr = uint32_t(std::strtoul(line.c_str(), nullptr, 16));
    if (addr % 10 != 0) continue;
    // Starting two past the colon skips the tab right after it, so the tab found is the one
    // between the raw words and the text.
    const size_t tab = line.find('\t', colon + 2);
    if (tab == std::string::npos) continue;
    std::string mnem = line.substr(tab + 1);
    // A mnemonic without operands has no blank; find then returns npos and substr keeps the whole
    // text.
    mnem = mnem.substr(0, mnem.find(' '));
    theirs[addr / 10] = mnem;
  }
  // A missing slot must stop the test here, because theirs[op] below would insert an empty string,
  // and that would count as decoded by objdump.
  ASSERT_EQ(theirs.size(), 65536u);

  std::vector<int> listed_count(std::size(kListed), 0);
  int mnemonic_mismatches = 0, unlisted = 0;
  for (uint32_t op = 0; op < 65536; ++op) {
    if (is_line(op)) continue;  // objdump decodes FPU and MMU words here
    const bool ours = m68000_jump_table[op] != m68000_illegal_handler;
    const bool objdump = theirs[op] != ".short";
    if (ours && objdump) {
      if (!mnemonic_agrees(m68000_form_name(op), theirs[op])) {
        // Counting goes on past ten while the messages stop, so a badly wrong table does not flood
        // the output.
        if (++mnemonic_mismatches <= 10)
          ADD_FAILURE() << std::hex << op << ": ours " << m68000_form_name(op) << ", objdump " << theirs[op];
      }
      continue;
    }
    if (ours == objdump) continue;
    bool found = false;
    for (size_t i = 0; i < std::size(kListed); ++i) {
      if (kListed[i].match(op) && kListed[i].core_legal == ours) {
        ++listed_count[i];
        found = true;
        break;
      }
    }
    if (!found && ++unlisted <= 10)
      ADD_FAILURE() << std::hex << op << ": ours " << (ours ? "legal" : "illegal") << ", objdump " << theirs[op];
  }
  EXPECT_EQ(mnemonic_mismatches, 0);
  EXPECT_EQ(unlisted, 0);
  // Each listed group differs in all of its opcodes.
  for (size_t i = 0; i < std::size(kListed); ++i) {
    int members = 0;
    for (uint32_t op = 0; op < 65536; ++op) members += !is_line(op) && kListed[i].match(op);
    // Equality keeps the list exact: the MOVEQ entry covers 2048 opcodes and all of them must
    // differ. If core and objdump come to agree on one, or an earlier entry claims it first, the
    // counts part and the test fails.
    EXPECT_EQ(listed_count[i], members) << kListed[i].why;
    std::cout << "listed: " << kListed[i].why << ": " << listed_count[i] << "\n";
  }
}
