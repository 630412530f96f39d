// Effective addresses of the second 68000-family core on the flat RAM: every
// mode by size with the A7 byte step, the indexed formats by kind, the
// 68020 full format with its cycles, and the PC-relative operand reads.
#include <gtest/gtest.h>

#include <string>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

// Calls the core's effective-address templates and operand helpers directly instead of executing
// instructions: code() plants the extension words, a helper runs, and the test then checks the
// returned address or operand, the address-register step and the pc. Both fixtures work on the
// core context c() and on ram(), whose access log shows which reads and writes left the core.
// log_accesses() empties that log, so it belongs just before the calls being measured. The
// PcRelative fixture adds the per-CPU program range that decides whether a PC-relative operand
// read reaches a memory slot at all.
class Addressing : public Flat {
 protected:
  void SetUp() override {
    Flat::SetUp();
    set_registers();
  }
  // The loops call this again for each case, because the postincrement and predecrement rows leave
  // An moved and the next row counts on the starting values.
  void set_registers() {
    for (int i = 0; i < 8; ++i) c().regs[8 + i] = 0x1000u * uint32_t(i + 1);  // A7 = 0x8000
    // The word and long values differ so that a wrong index size shows: with base 0x2000, D1.L and
    // displacement 0xfc (-4) give 0x11fff, while D1.W would give 0x1fff.
    c().regs[1] = 0x00010003;  // D1.W = 3, D1.L = 0x10003
    c().regs[2] = 0x89abcdef;
  }
};

// Wraps each template instance as a plain uint32_t(uint32_t) function, so that address rows and
// operand rows fit the same run pointer in ModeCase.
template <int M, int S> uint32_t address_of(uint32_t reg) { return m68020_ea_address<M, S>(reg); }
template <int M, int S> uint32_t operand_of(uint32_t reg) { return m68020_read_ea<M, S>(reg); }

struct ModeCase {
  const char* name;
  uint32_t (*run)(uint32_t reg);
  uint32_t reg;
  std::initializer_list<uint16_t> ext;  // extension words at kStart
  uint32_t want;                        // address (or operand of Dn, An, #imm)
  uint32_t reg_after;                   // An after (Dn and An modes: the register)
  uint32_t pc_after;
};

TEST_F(Addressing, EveryModeBySize) {
  // The index word 0x1404 means D1.W, scale 4, displacement 4: 0x2000 + 3 * 4 + 4 = 0x2010. A
  // PC-relative base is the address of the extension word itself, so 0x1004 gives kStart + 3 + 4.
  // A byte step on A7 is 2, which keeps the stack pointer even, where A0 steps by 1.
  const ModeCase cases[] = {
      {"(A0).B", address_of<AI, 1>, 0, {}, 0x1000, 0x1000, kStart},
      {"(A0).L", address_of<AI, 4>, 0, {}, 0x1000, 0x1000, kStart},
      {"(A0)+.B", address_of<PI, 1>, 0, {}, 0x1000, 0x1001, kStart},
      {"(A0)+.W", address_of<PI, 2>, 0, {}, 0x1000, 0x1002, kStart},
      {"(A0)+.L", address_of<PI, 4>, 0, {}, 0x1000, 0x1004, kStart},
      {"(A7)+.B", address_of<PI7, 1>, 7, {}, 0x8000, 0x8002, kStart},
      {"(A7)+.W", address_of<PI, 2>, 7, {}, 0x8000, 0x8002, kStart},
      {"(A7)+.L", address_of<PI, 4>, 7, {}, 0x8000, 0x8004, kStart},
      {"-(A0).B", address_of<PD, 1>, 0, {}, 0x0fff, 0x0fff, kStart},
      {"-(A0).W", address_of<PD, 2>, 0, {}, 0x0ffe, 0x0ffe, kStart},
      {"-(A0).L", address_of<PD, 4>, 0, {}, 0x0ffc, 0x0ffc, kStart},
      {"-(A7).B", address_of<PD7, 1>, 7, {}, 0x7ffe, 0x7ffe, kStart},
      {"-(A7).L", address_of<PD, 4>, 7, {}, 0x7ffc, 0x7ffc, kStart},
      {"(d16,A1)", address_of<DI, 2>, 1, {0xfffe}, 0x1ffe, 0x2000, kStart + 2},
      {"(d8,A1,D1.W*4)", address_of<IX, 2>, 1, {0x1404}, 0x2010, 0x2000, kStart + 2},
      {"(d8,A1,D1.L)", address_of<IX, 2>, 1, {0x18fc}, 0x11fff, 0x2000, kStart + 2},
      {"(d8,A1,A2.W)", address_of<IX, 2>, 1, {0xa000}, 0x5000, 0x2000, kStart + 2},
      {"(xxx).W", address_of<AW, 4>, 0, {0x8000}, 0xffff8000, 0x1000, kStart + 2},
      {"(xxx).L", address_of<AL, 1>, 0, {0x1234, 0x5678}, 0x12345678, 0x1000, kStart + 4},
      {"(d16,PC)", address_of<PCDI, 2>, 0, {0x0010}, kStart + 0x10, 0x1000, kStart + 2},
      {"(d8,PC,D1.W)", address_of<PCIX, 2>, 0, {0x1004}, kStart + 7, 0x1000, kStart + 2},
      {"D2.B", operand_of<DN, 1>, 2, {}, 0xef, 0x89abcdef, kStart},
      {"D2.W", operand_of<DN, 2>, 2, {}, 0xcdef, 0x89abcdef, kStart},
      {"D2.L", operand_of<DN, 4>, 2, {}, 0x89abcdef, 0x89abcdef, kStart},
      {"A0.W", operand_of<AN, 2>, 0, {}, 0x1000, 0x1000, kStart},
      {"#imm.B", operand_of<IMM, 1>, 0, {0x12fe}, 0xfe, 0x1000, kStart + 2},
      {"#imm.W", operand_of<IMM, 2>, 0, {0x12fe}, 0x12fe, 0x1000, kStart + 2},
      {"#imm.L", operand_of<IMM, 4>, 0, {0x12fe, 0x3456}, 0x12fe3456, 0x1000, kStart + 4},
  };
  for (const ModeCase& k : cases) {
    SCOPED_TRACE(k.name);
    set_registers();
    // Rows without extension words expect pc to equal kStart, so code() has to put pc back there
    // even after a row that advanced it.
    code(k.ext);
    const uint32_t got = k.run(k.reg);
    EXPECT_EQ(got, k.want);
    // The first letter of the name picks the register bank: a row starting with D is checked in
    // regs[0..7], any other in regs[8..15]. The #imm rows therefore check that A0 did not move,
    // and a renamed row can end up testing the wrong register.
    const bool data = std::string(k.name)[0] == 'D';
    EXPECT_EQ(c().regs[(data ? 0 : 8) + k.reg], k.reg_after);
    EXPECT_EQ(c().pc, k.pc_after);
  }
}

TEST_F(Addressing, OperandReadsAndWritesBySize) {
  ram().poke32(0x1000, 0x11223344);
  c().regs[8] = 0x1000;
  EXPECT_EQ((operand_of<AI, 1>(0)), 0x11u);
  EXPECT_EQ((operand_of<AI, 2>(0)), 0x1122u);
  EXPECT_EQ((operand_of<AI, 4>(0)), 0x11223344u);
  // A data-register write replaces only the operand's own bytes: 0x155 is cut to 0x55 and the
  // upper 24 bits of D2 stay. The second argument is the address, which matters for the memory
  // modes only.
  m68020_write_ea<DN, 1>(2, 0, 0x155);
  EXPECT_EQ(c().regs[2], 0x89abcd55u);
  m68020_write_ea<DN, 2>(2, 0, 0x1234);
  EXPECT_EQ(c().regs[2], 0x89ab1234u);
  // A word write to an address register sets all 32 bits, where the same size on a data register
  // would keep the high word.
  m68020_write_ea<AN, 2>(3, 0, 0xffff8000);
  EXPECT_EQ(c().regs[11], 0xffff8000u);
  log_accesses();
  m68020_write_ea<AI, 2>(0, 0x2001, 0xabcd);  // odd: the record splits it, not the core
  uint32_t addr = 0;
  c().regs[9] = 0x2000;
  // The write at 0x2001 used the address it was given, not A0 (0x1000). It left 00 AB CD 00 at
  // 0x2000, which this long read returns along with the address before the postincrement.
  EXPECT_EQ((m68020_read_ea<PI, 4>(1, addr)), 0x00abcd00u);
  EXPECT_EQ(addr, 0x2000u);
  EXPECT_EQ(c().regs[9], 0x2004u);
  const std::vector<FlatRam32::Access> want = {{'w', 2, 0x2001, 0xabcd}, {'r', 4, 0x2000, 0}};
  EXPECT_EQ(ram().log, want);
}

// The 68000 and 68010 ignore the scale and the format bit; the 68EC020 adds
// the brief index unscaled; the 68020 scales it.
TEST_F(Addressing, IndexWordsByKind) {
  // Traced for 0x1af0, which is D1.L, scale 2, displacement -16: unscaled 0x1000 + 0x10003 - 0x10
  // = 0x10ff3, scaled 0x1000 + 0x20006 - 0x10 = 0x20ff6. The 68EC020 drops the scale in the brief
  // format only; with bit 8 set (0x1300) it scales as the 68020 does.
  struct Case {
    uint16_t ext;
    uint32_t want[4];  // 68000, 68010, 68EC020, 68020
  } cases[] = {
      {0x1200, {0x1003, 0x1003, 0x1003, 0x1006}},
      {0x1600, {0x1003, 0x1003, 0x1003, 0x1018}},
      {0x1300, {0x1003, 0x1003, 0x1006, 0x1006}},  // bit 8: the full format on the 68020 kinds
      {0x1af0, {0x10ff3, 0x10ff3, 0x10ff3, 0x20ff6}},
  };
  for (const Case& k : cases) {
    for (const KindCase& kind : kAllKinds) {
      SCOPED_TRACE(testing::Message() << std::hex << k.ext << " on " << kind.name);
      boot(kind.kind);
      set_registers();
      c().regs[8] = 0x1000;
      code({k.ext});
      // Kind numbers start at 1, so kind - 1 selects the column.
      EXPECT_EQ(m68020_ea_indexed(0x1000), k.want[kind.kind - 1]);
      EXPECT_EQ(c().pc, kStart + 2);
    }
  }
}

TEST_F(Addressing, FullFormat) {
  struct Case {
    std::initializer_list<uint16_t> words;  // extension word, then displacements
    uint32_t want;
    // The costs add up: 2 for a word base displacement, 6 for a long one, 5 for the indirection
    // and 2 for an outer displacement of either size. The row 0x0132 is 6 + 5 + 2 = 13.
    int cycles;
    std::vector<uint32_t> reads;  // longs read for the indirection
  } cases[] = {
      {{0x0110}, 0x1010, 0, {}},
      {{0x0190}, 0x0010, 0, {}},                    // base suppressed
      {{0x0150}, 0x1000, 0, {}},                    // index suppressed
      {{0x0510}, 0x1040, 0, {}},                    // scaled by 4
      {{0x0910}, 0x11010, 0, {}},                   // long index
      {{0x0120, 0xfff0}, 0x1000, 2, {}},            // word base displacement
      {{0x0130, 0x0001, 0x0000}, 0x11010, 6, {}},   // long base displacement
      {{0x0131, 0x0000, 0x2000}, 0xaaaa0000, 11, {0x3010}},
      {{0x0132, 0x0000, 0x2000, 0xfffc}, 0xaaa9fffc, 13, {0x3010}},
      {{0x0133, 0x0000, 0x2000, 0x0001, 0x0000}, 0xaaab0000, 13, {0x3010}},
      {{0x0135, 0x0000, 0x2000}, 0xbbbb0010, 11, {0x3000}},  // post-indexed
      {{0x0137, 0x0000, 0x2000, 0x0000, 0x0100}, 0xbbbb0110, 13, {0x3000}},
      {{0x0121, 0x2000}, 0xaaaa0000, 7, {0x3010}},  // word base displacement, pre-indexed
      {{0x01f3, 0x0000, 0x3000, 0x0000, 0x0100}, 0xbbbb0100, 13, {0x3000}},
  };
  for (int kind : {M68020_KIND_68EC020, M68020_KIND_68020}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << *k.words.begin() << " kind " << kind);
      boot(kind);
      ram().poke32(0x3010, 0xaaaa0000);
      ram().poke32(0x3000, 0xbbbb0000);
      // No row should read this long: it is where the indirection would land if the base register
      // 0x1000 were left out of base + 0x2000.
      ram().poke32(0x2000, 0xcccc0000);
      c().regs[0] = 0x00010010;  // D0.W = 0x10
      code(k.words);
      log_accesses();
      m68000_cycles_left = 100;
      // With D0.W = 0x10, pre-indexed 0x0131 reads the pointer at 0x1000 + 0x2000 + 0x10 = 0x3010.
      // Post-indexed 0x0135 reads it at 0x3000 and adds 0x10 to the value read, giving 0xbbbb0010.
      const uint32_t got = m68020_ea_indexed_full(0x1000);
      EXPECT_EQ(100 - m68000_cycles_left, k.cycles);
      EXPECT_EQ(c().pc, kStart + 2 * uint32_t(k.words.size()));
      std::vector<uint32_t> reads;
      // Every logged access is collected, so the empty lists also show that fetching extension
      // words leaves no entry in the log.
      for (const auto& a : ram().log) reads.push_back(a.address);
      EXPECT_EQ(got, k.want);
      EXPECT_EQ(reads, k.reads);
    }
  }
}

// The intermediate long of the memory-indirect forms goes through the record
// with the kind's address mask.
TEST_F(Addressing, IndirectionReadIsMasked) {
  boot(M68020_KIND_68EC020);
  // Base and index are both suppressed and the long base displacement is 0x81003000, so only the
  // mask can turn the pointer's address into 0x00003000.
  code({0x01f1, 0x8100, 0x3000});
  log_accesses();
  m68020_ea_indexed(0);
  ASSERT_EQ(ram().log.size(), 1u);
  EXPECT_EQ(ram().log[0].address, 0x00003000u);
}

// Gives CPU 0 the range 0x1000 up to but not including 0x1100. The range tables and active_cpu are
// globals, so TearDown must restore them or later tests would inherit this range.
class PcRelative : public Flat {
 protected:
  void SetUp() override {
    Flat::SetUp();
    saved_cpu_ = active_cpu;
    active_cpu = 0;
    saved_start_ = pcrel_start[0];
    saved_end_ = pcrel_end[0];
    memory_set_pcrel_range(0, 0x1000, 0x1100);
    // The pattern runs 16 bytes past both ends of the range, so reads that miss it also return
    // values that depend on the address.
    for (uint32_t a = 0x0ff0; a < 0x1110; a += 2) ram().poke16(a, uint16_t(a * 3 + 1));
  }
  void TearDown() override {
    active_cpu = saved_cpu_;
    pcrel_start[0] = saved_start_;
    pcrel_end[0] = saved_end_;
  }
  int saved_cpu_;
  uint32_t saved_start_, saved_end_;
};

// The whole operand has to fit below the end: a long at 0x10fc ends exactly at 0x1100 and stays
// inside, while one at 0x10fe would cross it and goes to the slot as a single 4-byte read.
TEST_F(PcRelative, InsideTheRangeNoSlotIsCalled) {
  struct Case {
    int size;
    uint32_t ea;
    bool slow;
  } cases[] = {
      {2, 0x1000, false}, {2, 0x10fe, false}, {2, 0x1100, true},  {2, 0x0ffe, true},
      {4, 0x10fc, false}, {4, 0x10fe, true},  {4, 0x1002, false}, {1, 0x10ff, false},
      {1, 0x1000, false}, {1, 0x1001, false}, {1, 0x1100, true},  {1, 0x0fff, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.size << " at " << std::hex << k.ea);
    log_accesses();
    uint32_t got = 0, want = 0;
    if (k.size == 1) {
      got = m68020_read_pcrel_8(k.ea);
      want = ram().peek8(k.ea);
    } else if (k.size == 2) {
      got = m68020_read_pcrel_16(k.ea);
      want = ram().peek16(k.ea);
    } else {
      got = m68020_read_pcrel_32(k.ea);
      want = ram().peek32(k.ea);
    }
    EXPECT_EQ(got, want);
    if (k.slow) {
      const std::vector<FlatRam32::Access> slot = {{'r', k.size, k.ea, 0}};
      EXPECT_EQ(ram().log, slot);
    } else {
      EXPECT_TRUE(ram().log.empty());
    }
  }
}

TEST_F(PcRelative, OutsideTheRangeTheAddressIsNotMasked) {
  boot(M68020_KIND_68EC020);
  code(0x0ffe, {0x0010});
  c().pc = 0x81000ffe;  // (d16,PC) from high memory: bits 31-24 stay
  log_accesses();
  // The address is 0x81000ffe + 0x10 = 0x8100100e. Its low 24 bits lie inside the range, but the
  // comparison takes all 32, so the read goes to the slot with the high byte still in place.
  EXPECT_EQ((m68020_read_ea<PCDI, 2>(0)), ram().peek16(0x100e));
  const std::vector<FlatRam32::Access> want = {{'r', 2, 0x8100100e, 0}};
  EXPECT_EQ(ram().log, want);
}

TEST_F(PcRelative, ACpuNumberOutsideTheTableHasAnEmptyRange) {
  for (int cpu : {-1, 8, 100}) {
    active_cpu = cpu;
    log_accesses();
    // 0x1000 lies inside CPU 0's range, so the one logged access shows that the other CPU numbers
    // do not borrow that range.
    m68020_read_pcrel_16(0x1000);
    EXPECT_EQ(ram().log.size(), 1u) << cpu;
  }
}

}  // namespace
}  // namespace m68020test
