// The opcode table as a whole: the row groups in build order, no row given
// twice, every row claiming at least one opcode, the unclaimed opcodes on the
// illegal handler, and chosen opcodes against their family and cycles.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <set>
#include <vector>

#include "cpu/m68000/m68kvorn.h"

namespace {

const M68020OpcodeRow* rows() {
  m68020_core_init();
  return m68020_opcode_rows;
}

// For each opcode the index of the row that stores it last (-1: none), the
// build replayed from the row list.
std::vector<int> last_writers() {
  std::vector<int> w(65536, -1);
  const M68020OpcodeRow* r = rows();
  for (int i = 0; r[i].handler != nullptr; ++i) {
    const uint32_t free_bits = ~r[i].mask & 0xffff;
    uint32_t s = 0;
    do {
      w[r[i].match | s] = i;
      s = (s - free_bits) & free_bits;
    } while (s != 0);
  }
  return w;
}

}  // namespace

TEST(m68020Table, RowGroupsInBuildOrder) {
  struct Group {
    uint32_t mask;  // 0: masks of their own
    size_t rows;
  };
  // DBT is one row.  The family tables give 469 single-opcode rows, one
  // short of the 470 the table's outline counts.
  const Group groups[] = {{0, 6}, {0xff00, 16}, {0xf1f8, 533}, {0xfff0, 2},
                          {0xf1ff, 343}, {0xfff8, 592}, {0xffff, 469}};
  const M68020OpcodeRow* r = rows();
  size_t i = 0;
  for (const Group& g : groups) {
    size_t n = 0;
    while (r[i].handler != nullptr) {
      const bool fixed = r[i].mask == 0xff00 || r[i].mask == 0xf1f8 || r[i].mask == 0xfff0 ||
                         r[i].mask == 0xf1ff || r[i].mask == 0xfff8 || r[i].mask == 0xffff;
      if (g.mask == 0 ? fixed : r[i].mask != g.mask) break;
      ++n;
      ++i;
    }
    EXPECT_EQ(n, g.rows) << "group of mask " << std::hex << g.mask;
    std::cout << "group " << std::hex << g.mask << std::dec << ": " << n << " rows\n";
  }
  EXPECT_EQ(r[i].handler, nullptr) << "rows after the last group";
  EXPECT_EQ(m68020_opcode_row_count, i);
  const M68020OpcodeRow& end = r[m68020_opcode_row_count];
  EXPECT_EQ(end.mask | end.match | end.cycles[0] | end.cycles[1] | end.cycles[2] | end.pad, 0u);
}

TEST(m68020Table, GenericGroupRows) {
  struct Generic {
    uint32_t match, mask;
    uint8_t c0, c1, c2;
  };
  const Generic want[] = {{0xa000, 0xf000, 4, 4, 4}, {0xf000, 0xf000, 4, 4, 4}, {0x7000, 0xf100, 4, 4, 2},
                          {0xf080, 0xf180, 0, 0, 4}, {0xf000, 0xf1c0, 0, 0, 4}, {0xf040, 0xf1c0, 0, 0, 4}};
  std::set<std::pair<uint32_t, uint32_t>> have;
  const M68020OpcodeRow* r = rows();
  for (int i = 0; i < 6; ++i) {
    have.insert({r[i].match, r[i].mask});
    EXPECT_EQ(r[i].pad, 0);
  }
  for (const Generic& g : want) {
    bool found = false;
    for (int i = 0; i < 6; ++i) {
      if (r[i].match != g.match || r[i].mask != g.mask) continue;
      found = true;
      EXPECT_EQ(r[i].cycles[0], g.c0) << std::hex << g.match;
      EXPECT_EQ(r[i].cycles[1], g.c1) << std::hex << g.match;
      EXPECT_EQ(r[i].cycles[2], g.c2) << std::hex << g.match;
    }
    EXPECT_TRUE(found) << std::hex << g.match << "/" << g.mask;
  }
  // The two lines come before the coprocessor rows that refine line 1111.
  EXPECT_EQ(r[0].mask, 0xf000u);
  EXPECT_EQ(r[1].mask, 0xf000u);
}

TEST(m68020Table, NoRowTwiceAndEveryRowReachable) {
  const M68020OpcodeRow* r = rows();
  std::set<std::pair<uint32_t, uint32_t>> seen;
  for (size_t i = 0; i < m68020_opcode_row_count; ++i) {
    EXPECT_TRUE(seen.insert({r[i].mask, r[i].match}).second)
        << "row " << i << " mask " << std::hex << r[i].mask << " match " << r[i].match;
    EXPECT_EQ(r[i].pad, 0);
    EXPECT_EQ(r[i].match & ~r[i].mask, 0u);
  }
  const std::vector<int> w = last_writers();
  std::vector<bool> reached(m68020_opcode_row_count, false);
  for (uint32_t op = 0; op < 65536; ++op) {
    if (w[op] >= 0) {
      reached[size_t(w[op])] = true;
      EXPECT_EQ(m68020_handler_table[op], r[w[op]].handler) << std::hex << op;
      for (int k = 0; k < 3; ++k) {
        // Shifts by an immediate count add the count in the first two classes.
        if (k < 2 && r[w[op]].mask == 0xf1f8 && (op & 0xf020) == 0xe000) continue;
        EXPECT_EQ(m68020_cycle_tables[k][op], r[w[op]].cycles[k]) << std::hex << op << " class " << k;
      }
    } else {
      EXPECT_EQ(m68020_handler_table[op], m68020_illegal_handler) << std::hex << op;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(m68020_cycle_tables[k][op], 0) << std::hex << op;
    }
  }
  for (size_t i = 0; i < reached.size(); ++i)
    EXPECT_TRUE(reached[i]) << "row " << i << " (" << m68020_row_mnemonics[i] << ") claims no opcode";
}

TEST(m68020Table, IllegalAndUnclaimedOpcodes) {
  const std::vector<int> w = last_writers();
  int unclaimed = 0;
  for (uint32_t op = 0; op < 65536; ++op) unclaimed += w[op] < 0;
  std::cout << "unclaimed opcodes: " << unclaimed << "\n";
  for (uint32_t op : {0x4afcu, 0x4afbu, 0x4afdu, 0x4e7cu, 0x4e7du, 0x4e7eu, 0x4e7fu}) {
    EXPECT_EQ(m68020_handler_table[op], m68020_illegal_handler) << std::hex << op;
    EXPECT_STREQ(m68020_opcode_mnemonic(op), "") << std::hex << op;
  }
}

TEST(m68020Table, SpotOpcodes) {
  struct Spot {
    uint16_t op;
    const char* family;
    uint8_t c0, c1, c2;  // base cycles per class
  };
  // Family and base cycles of chosen opcodes, sizes and modes.
  const Spot spots[] = {
      {0x4e71, "nop", 4, 4, 2},
      {0x7001, "moveq", 4, 4, 2},
      {0x6000, "bcc", 10, 10, 10},  // BRA.W: the 0xFFFF row, not the byte one
      {0x6002, "bcc", 10, 10, 10},  // BRA.B
      {0x62ff, "bcc", 0, 0, 6},     // BHI.L
      {0x6302, "bcc", 8, 8, 6},     // BLS.B
      {0xe000, "asr", 22, 22, 6},   // ASR.B #8,D0
      {0xe200, "asr", 8, 8, 6},     // ASR.B #1,D0
      {0xa123, "linea", 4, 4, 4},
      {0xf123, "linef", 4, 4, 4},
      {0xf080, "cpbcc", 0, 0, 4},
      {0x49c0, "extb", 0, 0, 4},
      {0x4e75, "rts", 16, 16, 10},
  };
  rows();
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.op);
    EXPECT_STREQ(m68020_opcode_mnemonic(s.op), s.family) << std::hex << s.op;
    EXPECT_EQ(m68020_cycle_tables[0][s.op], s.c0) << std::hex << s.op;
    EXPECT_EQ(m68020_cycle_tables[1][s.op], s.c1) << std::hex << s.op;
    EXPECT_EQ(m68020_cycle_tables[2][s.op], s.c2) << std::hex << s.op;
  }
}
