// The opcode-table builder and the execution loop of the second
// 68000-family core: group order, the shift-count cycles, rows given twice,
// cycle accounting, the stopped states and the prefetch long.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"
#include "cpu/m68000/m68kvorn_ops.h"

namespace m68020test {
namespace {

using Loop = Flat;

int last_synthetic;
template <int N> void synthetic() { last_synthetic = N; }

M68020RowDef row(const char* name, uint32_t mask, uint32_t match, M68020Handler h, M68020Cycles cy = {1, 2, 3}) {
  return M68020RowDef{M68020OpcodeRow{h, mask, match, {cy.c68000, cy.c68010, cy.c68020}, 0}, name};
}

// Rows given out of group order are entered by group: the general masks
// first (wider before narrower), then 0xFF00, 0xF1F8, 0xFFF0, 0xF1FF, 0xFFF8
// and 0xFFFF.
TEST(m68020Builder, GroupsAreEnteredInTheirOrder) {
  const M68020RowDef rows[] = {
      row("w16", 0xffff, 0x6000, synthetic<1>),
      row("b8", 0xff00, 0x6000, synthetic<2>),
      row("wide", 0xf000, 0x6000, synthetic<3>),
      row("f1f8", 0xf1f8, 0x6010, synthetic<4>),
      row("fff8", 0xfff8, 0x6010, synthetic<5>),
      row("f1ff", 0xf1ff, 0x6017, synthetic<6>),
      row("fff0", 0xfff0, 0x6010, synthetic<7>),
      row("narrow", 0xf100, 0x6000, synthetic<8>),
  };
  const M68020RowSpan spans[] = {{rows, 4}, {rows + 4, 4}};
  m68020_build_opcode_tables_from(spans, 2);
  struct Want {
    uint32_t op;
    const char* mnemonic;
  } want[] = {{0x6000, "w16"},  {0x6001, "b8"},   {0x60ff, "b8"},   {0x6100, "wide"},   {0x6e00, "narrow"},
              {0x6f00, "wide"}, {0x6210, "f1f8"}, {0x6010, "fff8"}, {0x6017, "fff8"}, {0x6217, "f1ff"},
              {0x6018, "fff0"}, {0x7000, ""},     {0x5fff, ""}};
  for (const Want& w : want) EXPECT_STREQ(m68020_opcode_mnemonic(w.op), w.mnemonic) << std::hex << w.op;
  EXPECT_EQ(m68020_handler_table[0x7000], m68020_illegal_handler);
  m68020_handler_table[0x6f00]();
  EXPECT_EQ(last_synthetic, 3);
  EXPECT_EQ(m68020_opcode_row_count, 8u);
  EXPECT_EQ(m68020_opcode_rows[8].handler, nullptr);  // the all-zero end row
  EXPECT_EQ(m68020_opcode_rows[0].mask, 0xf000u);
  EXPECT_EQ(m68020_opcode_rows[7].mask, 0xffffu);
  m68020_build_opcode_tables();
}

// Shifts and rotates of a data register by an immediate count (0 = 8) cost
// 2 per position in the 68000 and 68010 classes, in the 0xF1F8 group only.
TEST(m68020Builder, ImmediateShiftCountsAddToThe68000Classes) {
  const M68020RowDef rows[] = {
      row("asr", 0xf1f8, 0xe000, synthetic<1>, {6, 6, 6}),
      row("lsl", 0xf1f8, 0xe188, synthetic<2>, {8, 8, 4}),
      row("mem", 0xf1f8, 0xe020, synthetic<3>, {6, 6, 6}),  // count in a register: bit 5 set
      row("one", 0xffff, 0xe300, synthetic<4>, {6, 6, 6}),  // another group
  };
  const M68020RowSpan spans[] = {{rows, std::size(rows)}};
  m68020_build_opcode_tables_from(spans, 1);
  struct Want {
    uint32_t op;
    uint8_t c[3];
  } want[] = {{0xe000, {22, 22, 6}}, {0xe200, {8, 8, 6}}, {0xee07, {20, 20, 6}}, {0xe188, {24, 24, 4}},
              {0xe388, {10, 10, 4}}, {0xe020, {6, 6, 6}}, {0xe300, {6, 6, 6}}};
  for (const Want& w : want)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m68020_cycle_tables[k][w.op], w.c[k]) << std::hex << w.op << " " << k;
  m68020_build_opcode_tables();
}

TEST(m68020BuilderDeathTest, ARowGivenTwiceEndsTheProgram) {
  const M68020RowDef a[] = {row("one", 0xf1f8, 0x4000, synthetic<1>)};
  const M68020RowDef b[] = {row("two", 0xf1f8, 0x4000, synthetic<2>)};
  const M68020RowSpan spans[] = {{a, 1}, {b, 1}};
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(fileno(stderr), fileno(stdout));
        m68020_build_opcode_tables_from(spans, 2);
      },
      testing::ExitedWithCode(1), "row given twice \\(mask F1F8, match 4000\\)");
  const M68020RowDef bad[] = {row("bad", 0xff00, 0x4001, synthetic<1>)};
  const M68020RowSpan bad_span[] = {{bad, 1}};
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(fileno(stderr), fileno(stdout));
        m68020_build_opcode_tables_from(bad_span, 1);
      },
      testing::ExitedWithCode(1), "match outside its mask");
}

TEST(m68020Builder, TheCoreTableClaimsItsRows) {
  m68020_core_init();
  struct Want {
    uint32_t op;
    const char* mnemonic;
    uint8_t c[3];
  } want[] = {{0x7000, "moveq", {4, 4, 2}}, {0x7eff, "moveq", {4, 4, 2}}, {0x7100, "", {0, 0, 0}},
              {0x4e71, "nop", {4, 4, 2}},   {0xa000, "linea", {4, 4, 4}}, {0xafff, "linea", {4, 4, 4}},
              {0xf100, "linef", {4, 4, 4}}, {0x4afb, "", {0, 0, 0}},      {0x4afc, "", {0, 0, 0}}};
  for (const Want& w : want) {
    EXPECT_STREQ(m68020_opcode_mnemonic(w.op), w.mnemonic) << std::hex << w.op;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m68020_cycle_tables[k][w.op], w.c[k]) << std::hex << w.op;
  }
  EXPECT_EQ(m68020_handler_table[0x4afc], m68020_illegal_handler);
}

TEST_F(Loop, AnUnclaimedOpcodeCostsVector4Alone) {
  const int want[] = {34, 38, 20, 20};
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    code({0x4afb});
    EXPECT_EQ(step(), want[k.kind - 1]);
    EXPECT_EQ(c().pc, vector_target(4));
  }
}

TEST_F(Loop, ABudgetRunsUntilItIsSpent) {
  boot(M68020_KIND_68000);
  code({0x4e71, 0x4e71, 0x4e71, 0x4e71, 0x4e71});
  EXPECT_EQ(m68020_core_execute(0), 4);  // at least one instruction
  EXPECT_EQ(c().pc, kStart + 2);
  EXPECT_EQ(c().prev_pc, kStart + 2);
  EXPECT_EQ(m68020_core_execute(10), 12);  // three NOPs; the overshoot counts
  EXPECT_EQ(c().pc, kStart + 8);
  EXPECT_EQ(m68000_cycles_left, -2);
  EXPECT_EQ(c().opcode, 0x4e71u);
}

TEST_F(Loop, MoveqLoadsTheSignExtendedByteAndKeepsX) {
  struct Case {
    uint16_t op;
    uint32_t d;
    int reg;
    uint32_t ccr;
  } cases[] = {{0x7eff, 0xffffffff, 7, 0x18}, {0x7000, 0, 0, 0x14}, {0x727f, 0x7f, 1, 0x10}, {0x7480, 0xffffff80, 2, 0x18}};
  for (const Case& k : cases) {
    code({k.op});
    m68020_set_ccr(0x13);  // X, V and C set
    c().regs[k.reg] = 0x12345678;
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(c().regs[k.reg], k.d);
    EXPECT_EQ(m68020_get_sr() & 0x1f, k.ccr) << std::hex << k.op;
  }
}

TEST_F(Loop, StoppedOrHaltedCoreUsesTheWholeSlice) {
  for (uint32_t bits : {1u, 2u, 3u}) {
    code({0x4e71});
    c().halt_bits = bits;
    c().irq_cycles = 7;
    EXPECT_EQ(m68020_core_execute(100), 100);
    EXPECT_EQ(c().irq_cycles, 0);
    EXPECT_EQ(m68000_cycles_left, 0);
    EXPECT_EQ(c().pc, kStart);
  }
}

TEST_F(Loop, InterruptBetweenCallsIsChargedByTheNext) {
  m68020_set_sr(0x2000);
  ram().poke16(vector_target(27), 0x4e71);
  ram().poke16(vector_target(27) + 2, 0x4e71);
  m68020_set_irq_level(3);
  EXPECT_EQ(c().irq_cycles, 30);
  EXPECT_EQ(c().pc, vector_target(27));
  EXPECT_EQ(m68020_core_execute(0), 32);
  EXPECT_EQ(c().irq_cycles, 0);
  EXPECT_EQ(m68020_core_execute(0), 2);
}

TEST_F(Loop, SliceAccounting) {
  m68020_slice_cycles = 100;
  m68000_cycles_left = 40;
  EXPECT_EQ(m68020_slice_used(), 60);
  EXPECT_EQ(m68020_slice_left(), 40);
  m68020_slice_adjust(10);
  EXPECT_EQ(m68020_slice_used(), 60);
  EXPECT_EQ(m68020_slice_left(), 50);
  m68020_slice_end();
  EXPECT_EQ(m68020_slice_used(), 60);
  EXPECT_EQ(m68020_slice_left(), 0);
  m68020_halt();
  EXPECT_EQ(c().halt_bits, 2u);
}

TEST_F(Loop, PrefetchLongServesWordsAndLongs) {
  code({0x1111, 0x2222, 0x3333, 0x4444});
  log_accesses();
  c().pc = kStart + 2;
  EXPECT_EQ(m68020_fetch_32(), 0x22223333u);  // crosses into the next long
  EXPECT_EQ(c().prefetch_addr, kStart + 4);
  EXPECT_EQ(c().pc, kStart + 6);
  c().pc = kStart;
  EXPECT_EQ(m68020_fetch_32(), 0x11112222u);
  EXPECT_EQ(c().prefetch_addr, kStart);
  c().pc = kStart + 1;  // odd: bit 0 is not looked at
  EXPECT_EQ(m68020_fetch_16(), 0x1111u);
  EXPECT_EQ(c().pc, kStart + 3);
  EXPECT_EQ(m68020_fetch_16(), 0x2222u);
  // A write to the long already held is not seen until the next refill.
  c().pc = kStart;
  m68020_fetch_16();
  ram().poke16(kStart + 2, 0xbeef);
  EXPECT_EQ(m68020_fetch_16(), 0x2222u);
  c().prefetch_addr = 1;
  c().pc = kStart + 2;
  EXPECT_EQ(m68020_fetch_16(), 0xbeefu);
  EXPECT_TRUE(ram().log.empty());  // no data slot was called
}

// Outside the fetch window words come from the memory system's checked
// reader (0 here: no memory tables), never from past the host buffer.
TEST_F(Loop, FetchOutsideTheWindowReadsNoHostMemory) {
  c().pc = ram().size() - 2;
  ram().poke16(ram().size() - 2, 0x4e71);
  c().prefetch_addr = 1;
  EXPECT_EQ(m68020_fetch_32(), 0x4e710000u);
  c().pc = 0x7ffffff0;
  EXPECT_EQ(m68020_fetch_16(), 0u);
}

}  // namespace
}  // namespace m68020test
