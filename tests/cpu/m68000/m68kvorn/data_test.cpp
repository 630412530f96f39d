// Data movement and integer arithmetic of the second 68000-family core:
// the MOVE cycle rule over the built rows, flags per size, register steps
// and operand order, MOVEM, MOVEP and MOVES, the access order a bus spy
// sees, and an interrupt raised by a write during a move.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "cpu/m68000/m68kvorn/m68kvorn_cases.h"

namespace m68020test {
namespace {


// ---- the MOVE cycle rule ------------------------------------------------------
// Operand times of a move by mode (0-6, then mode 7 registers 0-4): source
// and destination, 68000 and 68010 / 68020 class.
constexpr int kSource00[12] = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4};
// Unlike the 68000 column, which adds a fixed 4 for the instruction itself, these figures are
// summed with the destination time alone, so even a register source carries a cost of 2.
constexpr int kSource20[12] = {2, 2, 6, 6, 7, 7, 9, 6, 6, 7, 9, 4};
// -1 marks a destination that cannot be written by a data move: address register direct (index 1)
// and the PC-relative and immediate modes (9 to 11). The same slots are -1 in the 68020 table, so
// testing one table is enough.
constexpr int kDest00[12] = {0, -1, 4, 4, 4, 8, 10, 8, 12, -1, -1, -1};
constexpr int kDest20[12] = {0, -1, 2, 2, 3, 3, 5, 2, 4, -1, -1, -1};
// Folds mode and register into one table index. For mode 7 the register must be at most 4, or the
// result runs past the 12 entries. Example: 0x11df, MOVE.B (A7)+,(xxx).W, has source mode 3, index
// 3, and destination mode 7 register 0, index 7; that gives 4 + 4 + 8 = 16 cycles on the 68000 and
// 6 + 2 = 8 on the 68020.
int mode_index(uint32_t mode, uint32_t reg) { return mode < 7 ? int(mode) : 7 + int(reg); }

// Checks in two directions. The first loop proves that the rows which exist carry the right
// cycles, but it would not notice a missing row; the second walks the opcodes themselves and
// compares the mnemonic found for each with the encoding rules.
TEST(m68020MoveRows, EveryByteAndWordRowFollowsTheCycleRule) {
  m68020_core_init();
  int checked = 0;
  for (size_t i = 0; i < m68020_opcode_row_count; ++i) {
    const M68020OpcodeRow& r = m68020_opcode_rows[i];
    if (std::string(m68020_row_mnemonics[i]) != "move") continue;
    // Bits 13-12 hold the MOVE size: 1 is byte, 3 is word and 2 is long. Long moves cost more for
    // their memory operands, so these operand times do not fit them.
    const uint32_t size = (r.match >> 12) & 3;
    if (size != 1 && size != 3) continue;  // byte and word
    const int s = mode_index((r.match >> 3) & 7, r.match & 7);
    // The destination field is stored the other way round from the source: mode in bits 8-6,
    // register in bits 11-9.
    const int d = mode_index((r.match >> 6) & 7, (r.match >> 9) & 7);
    SCOPED_TRACE(testing::Message() << std::hex << "match " << r.match << " mask " << r.mask);
    // Has to stop the test here, since a -1 would otherwise enter the sums below as if it were a
    // time.
    ASSERT_GE(kDest00[d], 0) << "a row for a destination that has none";
    ++checked;
    EXPECT_EQ(r.cycles[0], 4 + kSource00[s] + kDest00[d]);
    EXPECT_EQ(r.cycles[1], 4 + kSource00[s] + kDest00[d]);
    EXPECT_EQ(r.cycles[2], kSource20[s] + kDest20[d]);
  }
  // Without this the loop would pass with nothing checked if no row were named "move".
  EXPECT_GT(checked, 0);
  // Every legal byte and word move opcode has a MOVE row; the byte moves of
  // and to an address register and the mode 7 gaps have none.
  for (uint32_t op = 0x1000; op < 0x4000; ++op) {
    if ((op & 0x3000) == 0x2000) continue;  // long
    const uint32_t sm = (op >> 3) & 7, sr = op & 7, dm = (op >> 6) & 7, dr = (op >> 9) & 7;
    const bool byte = (op & 0x3000) == 0x1000;
    // A word move to an address register counts as legal here, yet it is MOVEA and goes by another
    // mnemonic; that is why the comparison below also asks for dm != 1. Example: 0x307c is legal
    // but must not report "move".
    const bool legal = !(sm == 7 && sr > 4) && !(dm == 7 && dr > 1) && !(byte && (sm == 1 || dm == 1));
    const std::string m = m68020_opcode_mnemonic(op);
    EXPECT_EQ(m == "move", legal && dm != 1) << std::hex << op;
  }
}

// Cells of the member tables that no rule above covers: MOVE.L and MOVEA,
// and the arithmetic rows, in the 68000, 68010 and 68020 columns.
TEST(m68020MoveRows, MemberTableCells) {
  m68020_core_init();
  struct Cell {
    const char* name;
    uint16_t op;
    // A 0 marks an opcode the kind does not implement: TST.L A0 has 0, 0 and 2 because it exists
    // on the 68020 alone.
    uint8_t c00, c10, c20;
  } cells[] = {
      {"MOVE.L D0,-(A1)", 0x2300, 12, 14, 5},        {"MOVE.L (xxx).L,-(A1)", 0x2339, 28, 30, 9},
      {"MOVE.L #imm,D0", 0x203c, 12, 12, 6},         {"MOVE.L (xxx).L,(xxx).L", 0x23f9, 36, 36, 10},
      {"MOVE.L (d8,A0,Xn),(d8,A1,Xn)", 0x23b0, 32, 32, 14},
      {"MOVEA.W #imm,A0", 0x307c, 8, 8, 4},          {"MOVEA.L #imm,A0", 0x207c, 12, 12, 6},
      {"MOVEA.L -(A0),A1", 0x2260, 14, 14, 7},       {"MOVE.B (A7)+,(xxx).W", 0x11df, 16, 16, 8},
      {"ADD.B #imm,D0", 0xd03c, 10, 8, 4},           {"ADD.L #imm,D0", 0xd0bc, 16, 14, 6},
      {"ADD.L D0,(xxx).L", 0xd1b9, 28, 28, 8},       {"ADDA.W #imm,A0", 0xd0fc, 14, 12, 4},
      {"ADDA.L (d8,PC,Xn),A0", 0xd1fb, 20, 20, 9},   {"ADDI.L #imm,D0", 0x0680, 16, 14, 2},
      {"ADDI.L #imm,(d8,A0,Xn)", 0x06b0, 34, 34, 11}, {"ADDQ.W #1,A0", 0x5248, 4, 4, 2},
      {"ADDQ.L #1,(xxx).W", 0x52b8, 24, 24, 8},      {"ADDX.L D0,D1", 0xd380, 8, 6, 2},
      {"ADDX.L -(A0),-(A1)", 0xd388, 30, 30, 12},    {"SUBQ.W #1,A0", 0x5348, 8, 4, 2},
      {"SUBA.L #imm,A0", 0x91fc, 16, 14, 6},         {"SUB.W (A0),D0", 0x9050, 8, 8, 6},
      {"CMP.L #imm,D0", 0xb0bc, 14, 14, 6},          {"CMPA.W D0,A0", 0xb0c0, 6, 6, 4},
      {"CMPA.L #imm,A0", 0xb1fc, 14, 14, 8},         {"CMPI.L #imm,D0", 0x0c80, 14, 12, 2},
      {"CMPI.L #imm,(xxx).L", 0x0cb9, 28, 28, 6},    {"CMPI.W #imm,(d8,PC,Xn)", 0x0c7b, 0, 0, 9},
      {"CMPM.L", 0xb388, 20, 20, 9},                 {"CLR.L (d8,A0,Xn)", 0x42b0, 26, 20, 11},
      {"CLR.B (xxx).L", 0x4239, 20, 14, 8},          {"CLR.W -(A0)", 0x4260, 14, 10, 9},
      {"NEG.L (A0)+", 0x4498, 20, 20, 8},            {"NOT.B -(A7)", 0x4627, 14, 14, 9},
      {"NEGX.W (d16,A0)", 0x4068, 16, 16, 9},        {"TST.L (d8,A0,Xn)", 0x4ab0, 18, 18, 9},
      {"TST.B #imm", 0x4a3c, 0, 0, 6},               {"TST.L A0", 0x4a88, 0, 0, 2},
      {"TAS (xxx).L", 0x4af9, 26, 26, 16},           {"TAS D0", 0x4ac0, 4, 4, 4},
      {"SWAP D0", 0x4840, 4, 4, 4},                  {"MOVEM.L (d8,A0,Xn),list", 0x4cf0, 26, 26, 15},
      {"MOVEP.L D0,(d16,A0)", 0x01c8, 24, 24, 17},   {"MOVES.L -(A0)", 0x0ea0, 0, 28, 10},
  };
  // Looks the cycles up by full opcode in the per-kind tables, so it tests what the rows were
  // expanded into, where the rule test above reads the rows themselves.
  for (const Cell& k : cells) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(m68020_cycle_tables[0][k.op], k.c00);
    EXPECT_EQ(m68020_cycle_tables[1][k.op], k.c10);
    EXPECT_EQ(m68020_cycle_tables[2][k.op], k.c20);
  }
}

// ADD, SUB, CMP, NEG, NEGX, ADDX and SUBX of D1 into D0 at each size: the
// result and the condition codes; the bits above the size stay.
TEST_F(Data, FlagsPerSize) {
  // For CMP the result repeats d0, as nothing is written back. NEG and NEGX work on D0 alone and
  // leave d1 as an unused 0. The X forms may clear Z but must not set it, which lets a multi-word
  // chain report zero for the whole number; hence the pairs that start with Z set and Z clear.
  struct FlagCase {
    const char* name;
    uint16_t op;  // byte form; the word and long forms add 0x40 and 0x80
    int size;
    uint32_t d0, d1, ccr, result, ccr_after;
  } cases[] = {
      {"ADD 0x7F + 1", 0xd001, 1, 0x7f, 1, 0, 0x80, N | V},
      {"ADD 0xFF + 1", 0xd001, 1, 0xff, 1, 0, 0, X | Z | C},
      {"ADD 0x7FFF + 1", 0xd001, 2, 0x7fff, 1, 0, 0x8000, N | V},
      {"ADD 0xFFFF + 1", 0xd001, 2, 0xffff, 1, 0, 0, X | Z | C},
      {"ADD 0x7FFFFFFF + 1", 0xd001, 4, 0x7fffffff, 1, X, 0x80000000, N | V},
      {"ADD 0xFFFFFFFF + 1", 0xd001, 4, 0xffffffff, 1, 0, 0, X | Z | C},
      {"ADD 0x80000000 + 0x80000000", 0xd001, 4, 0x80000000, 0x80000000, 0, 0, X | Z | V | C},
      {"SUB 0x00 - 1", 0x9001, 1, 0x00, 1, 0, 0xff, X | N | C},
      {"SUB 0x80 - 1", 0x9001, 1, 0x80, 1, 0, 0x7f, V},
      {"SUB 0x8000 - 1", 0x9001, 2, 0x8000, 1, X, 0x7fff, V},
      {"SUB 0x80000000 - 1", 0x9001, 4, 0x80000000, 1, 0, 0x7fffffff, V},
      {"SUB 5 - 5", 0x9001, 4, 5, 5, X | N, 0, Z},
      {"CMP 0x00 - 1 keeps X", 0xb001, 1, 0x00, 1, X, 0x00, X | N | C},
      {"CMP 0x80 - 1", 0xb001, 1, 0x80, 1, 0, 0x80, V},
      {"CMP 0x7F - 0xFF", 0xb001, 1, 0x7f, 0xff, 0, 0x7f, N | V | C},
      {"CMP 0x80000000 - 1", 0xb001, 4, 0x80000000, 1, 0, 0x80000000, V},
      {"NEG 0x80", 0x4400, 1, 0x80, 0, 0, 0x80, X | N | V | C},
      {"NEG 1", 0x4400, 2, 1, 0, 0, 0xffff, X | N | C},
      {"NEG 0", 0x4400, 4, 0, 0, X | C, 0, Z},
      {"NEG 0x80000000", 0x4400, 4, 0x80000000, 0, 0, 0x80000000, X | N | V | C},
      {"NEGX 0 with X", 0x4000, 1, 0, 0, X, 0xff, X | N | C},
      {"NEGX 0 keeps Z set", 0x4000, 2, 0, 0, Z, 0, Z},
      {"NEGX 0 keeps Z clear", 0x4000, 4, 0, 0, 0, 0, 0},
      {"NEGX 0x80000000", 0x4000, 4, 0x80000000, 0, 0, 0x80000000, X | N | V | C},
      {"ADDX 0xFF + 0 + X keeps Z clear", 0xd101, 1, 0xff, 0, X, 0, X | C},
      {"ADDX 0xFF + 0 + X keeps Z set", 0xd101, 1, 0xff, 0, X | Z, 0, X | Z | C},
      {"ADDX clears Z on a non-zero sum", 0xd101, 2, 0x7fff, 0, X | Z, 0x8000, N | V},
      {"ADDX 0xFFFFFFFF + 1", 0xd101, 4, 0xffffffff, 1, Z, 0, X | Z | C},
      {"SUBX 0 - 0 - X", 0x9101, 4, 0, 0, X | Z, 0xffffffff, X | N | C},
      {"SUBX 1 - 1 keeps Z", 0x9101, 1, 1, 1, Z, 0, Z},
  };
  for (const FlagCase& k : cases) {
    // Example: ADD is 0xd001 as a byte, 0xd041 as a word and 0xd081 as a long.
    const uint16_t op = uint16_t(k.op + (k.size == 2 ? 0x40 : k.size == 4 ? 0x80 : 0));
    const uint32_t mask = k.size == 1 ? 0xff : k.size == 2 ? 0xffff : 0xffffffff;
    // Fills the bits above the operand with a known pattern, so that a write wider than the size
    // is noticed. For the byte case 0xFF + 1, D0 goes in as 0x123456ff and must come out as
    // 0x12345600. For a long the mask leaves no high bits.
    const uint32_t high = 0x12345678 & ~mask;
    run({k.name, {op}, {{0, high | k.d0}, {1, k.d1}}, {}, k.ccr, {{0, high | k.result}, {1, k.d1}}, {},
         int(k.ccr_after)});
  }
}

TEST_F(Data, QuickAddressAndAdjacentOperands) {
  // A PC-relative displacement counts from its extension word: in ADD.W (d16,PC),D0 that word sits
  // at kStart + 2, so 0x10 reaches kStart + 0x12, where the 2 is placed.
  run_all({
      {"ADDQ.B #8 (field 0)", {0x5000}, {{0, 0xf8}}, {}, 0, {{0, 0}}, {}, X | Z | C},
      {"SUBQ.L #8 (field 0)", {0x5180}, {{0, 8}}, {}, 0, {{0, 0}}, {}, Z},
      {"ADDQ.W #1,A0 on 0xFFFF", {0x5248}, {{8, 0xffff}}, {}, 0x1f, {{8, 0x10000}}, {}, 0x1f},
      {"SUBQ.W #1,A0 on 0x10000", {0x5348}, {{8, 0x10000}}, {}, 0, {{8, 0xffff}}, {}, 0},
      {"ADDA.W D1,A0 sign-extends", {0xd0c1}, {{1, 0x12348000}, {8, 0x10000}}, {}, 0, {{8, 0x8000}}, {}, 0},
      {"ADDA.W (A0)+,A0", {0xd0d8}, {{8, 0x3000}}, {{0x3000, 0x00100000}}, 0, {{8, 0x3012}}, {}, 0},
      {"ADDA.L -(A0),A0", {0xd1e0}, {{8, 0x3004}}, {{0x3000, 0x00000100}}, 0, {{8, 0x3100}}, {}, 0},
      {"MOVEA.L (A0)+,A0", {0x2058}, {{8, 0x3000}}, {{0x3000, 0xcafef00d}}, 0, {{8, 0xcafef00d}}, {}, 0},
      {"MOVEA.W #0x8000,A0 keeps the flags", {0x307c, 0x8000}, {}, {}, 0x1f, {{8, 0xffff8000}}, {}, 0x1f},
      {"MOVE.L (A0)+,(A0)+", {0x20d8}, {{8, 0x3000}}, {{0x3000, 0x11223344}, {0x3004, 0}}, X, {{8, 0x3008}},
       {{0x3004, 0x11223344}}, X},
      {"MOVE.L (A0)+,-(A0)", {0x2118}, {{8, 0x3000}}, {{0x3000, 0x80000001}}, 0, {{8, 0x3000}},
       {{0x3000, 0x80000001}}, N},
      {"MOVE.L A0,-(A0)", {0x2108}, {{8, 0x3004}}, {}, 0, {{8, 0x3000}}, {{0x3000, 0x3004}}, 0},
      {"MOVE.W -(A1),(A1)+", {0x32e1}, {{9, 0x3002}}, {{0x3000, 0xabcd0000}}, 0, {{9, 0x3002}},
       {{0x3000, 0xabcd0000}}, N},
      {"MOVE.B #imm ignores the high byte", {0x103c, 0x12ff}, {{0, 0x11223300}}, {}, X | Z | V | C,
       {{0, 0x112233ff}}, {}, X | N},
      {"MOVE.L #0,D0", {0x203c, 0, 0}, {{0, 5}}, {}, X | N, {{0, 0}}, {}, X | Z},
      {"CMPA.W D0,A0: 0x8000 and 0x8000", {0xb0c0}, {{0, 0x8000}, {8, 0x8000}}, {}, 0, {{8, 0x8000}}, {}, C},
      {"CMPA.W #0xFFFF,A0", {0xb0fc, 0xffff}, {{8, 0xffffffff}}, {}, 0, {}, {}, Z},
      {"CMPA.L (A0)+,A0 uses the stepped A0", {0xb1d8}, {{8, 0x3000}}, {{0x3000, 0x3004}}, 0, {{8, 0x3004}}, {}, Z},
      {"CMPM.L (A0)+,(A0)+", {0xb188}, {{8, 0x3000}}, {{0x3000, 1}, {0x3004, 3}}, X, {{8, 0x3008}}, {}, X},
      {"CMPM.L (A0)+,(A0)+ borrow", {0xb188}, {{8, 0x3000}}, {{0x3000, 3}, {0x3004, 1}}, 0, {}, {}, N | C},
      {"ADDX.B -(A7),-(A7)", {0xdf0f}, {{15, 0x3004}}, {{0x3000, 0x01000200}}, 0, {{15, 0x3000}},
       {{0x3000, 0x03000200}}, 0},
      {"SUBX.L -(A1),-(A0)", {0x9189}, {{8, 0x3008}, {9, 0x3010}}, {{0x3004, 5}, {0x300c, 7}}, X,
       {{8, 0x3004}, {9, 0x300c}}, {{0x3004, 0xfffffffd}}, X | N | C},
      {"ADDI.B uses the low byte", {0x0600, 0x1201}, {{0, 0xff}}, {}, 0, {{0, 0}}, {}, X | Z | C},
      {"ADD.W (d16,PC),D0", {0xd07a, 0x0010}, {{0, 1}}, {{kStart + 0x12, 0x00020000}}, 0, {{0, 3}}, {}, 0},
      // The displacement counts from its own word, which holds 0.
      {"CMPI.W #imm,(d16,PC) on the 68020", {0x0c7a, 0x1234, 0x0000}, {}, {}, 0, {}, {}, N | C},
      {"CMPI.W #0,(d16,PC) on the 68020", {0x0c7a, 0x0000, 0x0000}, {}, {}, 0, {}, {}, Z},
      {"TST.L #imm on the 68020", {0x4abc, 0x8000, 0}, {}, {}, X | Z | V | C, {}, {}, X | N, K4, 6},
      {"TST.W A0 on the 68020", {0x4a48}, {{8, 0x10000}}, {}, 0, {}, {}, Z},
      {"SWAP 0xFFFF", {0x4840}, {{0, 0xffff}}, {}, X, {{0, 0xffff0000}}, {}, X | N},
      {"SWAP 0", {0x4840}, {{0, 0}}, {}, 0, {{0, 0}}, {}, Z},
      {"TAS D0", {0x4ac0}, {{0, 0x1200}}, {}, 0, {{0, 0x1280}}, {}, Z},
      {"NOT.W D0", {0x4640}, {{0, 0x12340f0f}}, {}, X | V | C, {{0, 0x1234f0f0}}, {}, X | N},
      {"CLR.B D0", {0x4200}, {{0, 0x123456ff}}, {}, X | N | V | C, {{0, 0x12345600}}, {}, X | Z},
  });
}

// The 68020-only forms take vector 4 elsewhere, fetching nothing.
TEST_F(Data, TwentyOnlyFormsElsewhere) {
  // In order: CMPI.W with (d16,PC), CMPI.L with (d8,PC,Xn), TST.L of an immediate, TST.W of an
  // address register and TST.W with (d16,PC).
  const std::vector<uint16_t> forms[] = {{0x0c7a, 0x1234, 0x0000}, {0x0cbb, 0, 0, 0x0100},
                                         {0x4abc, 0x8000, 0},       {0x4a48},
                                         {0x4a7a, 0x0010}};
  for (const std::vector<uint16_t>& words : forms) {
    // K3 belongs in this list even though the MOVEM and MOVES cases below charge it at the 68020
    // rate: sharing those timings does not give it these forms.
    for (int kind : {K0, K1, K3}) {
      SCOPED_TRACE(testing::Message() << std::hex << words[0] << " kind " << kind);
      run({"", words, {}, {}, Z, {}, {}, Z, kind});
      EXPECT_EQ(c().pc, vector_target(4));
      // The stacked PC follows the 2-byte status register in the frame. It must be the address of
      // the opcode, not of the next word, so that a handler can look at the instruction.
      EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);
    }
  }
}

// A byte through A7 steps 2 in every family; through A3, 1.
TEST_F(Data, ByteStepsThroughA7) {
  // A7 moves by 2 for a byte so that the stack pointer stays even. Instructions with two such
  // operands step twice, so ADDX.B -(A7),-(A7) moves it by -4 and the A3 form by -2.
  struct StepCase {
    const char* name;
    uint16_t op7, op3;  // through A7 and through A3
    std::vector<uint16_t> more;
    int delta;  // of A7 (A3 moves half as far)
  } cases[] = {
      {"MOVE.B (A7)+,D0", 0x101f, 0x101b, {}, 2},           {"MOVE.B D0,-(A7)", 0x1f00, 0x1700, {}, -2},
      {"MOVE.B (A7)+,(d16,A1)", 0x135f, 0x135b, {0}, 2},    {"ADD.B (A7)+,D0", 0xd01f, 0xd01b, {}, 2},
      {"SUB.B -(A7),D0", 0x9027, 0x9023, {}, -2},           {"ADD.B D0,(A7)+", 0xd11f, 0xd11b, {}, 2},
      {"CMP.B (A7)+,D0", 0xb01f, 0xb01b, {}, 2},            {"CMPI.B #1,-(A7)", 0x0c27, 0x0c23, {1}, -2},
      {"ADDI.B #1,(A7)+", 0x061f, 0x061b, {1}, 2},          {"SUBQ.B #1,-(A7)", 0x5327, 0x5323, {}, -2},
      {"CLR.B (A7)+", 0x421f, 0x421b, {}, 2},               {"NEG.B -(A7)", 0x4427, 0x4423, {}, -2},
      {"NEGX.B (A7)+", 0x401f, 0x401b, {}, 2},              {"NOT.B -(A7)", 0x4627, 0x4623, {}, -2},
      {"TST.B (A7)+", 0x4a1f, 0x4a1b, {}, 2},               {"TAS -(A7)", 0x4ae7, 0x4ae3, {}, -2},
      {"ADDX.B -(A7),-(A7)", 0xdf0f, 0xd70b, {}, -4},       {"CMPM.B (A7)+,(A7)+", 0xbf0f, 0xb70b, {}, 4},
      {"MOVES.B (A7)+,D0", 0x0e1f, 0x0e1b, {0x0000}, 2},    {"MOVES.B D0,-(A7)", 0x0e27, 0x0e23, {0x0800}, -2},
  };
  for (const StepCase& k : cases) {
    std::vector<uint16_t> words{k.op7};
    words.insert(words.end(), k.more.begin(), k.more.end());
    run({k.name, words, {{15, 0x3000}}, {}, 0, {{15, uint32_t(0x3000 + k.delta)}}, {}});
    words[0] = k.op3;
    // A7 is loaded with a value of its own and must keep it, which shows that the special step is
    // tied to the register and not to the addressing mode.
    run({k.name, words, {{11, 0x3000}, {15, 0x4000}}, {}, 0, {{11, uint32_t(0x3000 + k.delta / 2)}, {15, 0x4000}},
         {}});
  }
}

TEST_F(Data, Movem) {
  // Gives D0 to A6 distinct values that name their register: D0 is 0x11110000, D1 is 0x22220001
  // and A6 is 0xffff000e. A slot stored in the wrong place can then be recognised. A7 is left out
  // and added where it is needed.
  const Regs ramp = [] {
    Regs r;
    for (int i = 0; i < 15; ++i) r.push_back({i, 0x11110000u * uint32_t(i + 1) + uint32_t(i)});
    return r;
  }();
  // An empty mask moves nothing and charges only the row.
  run({"MOVEM.L empty,-(A0)", {0x48e0, 0x0000}, {{8, 0x3000}}, {}, 0, {{8, 0x3000}}, {}, -1, K0, 8});
  run({"MOVEM.L (A0)+,empty", {0x4cd8, 0x0000}, {{8, 0x3000}}, {}, 0, {{8, 0x3000}}, {}, -1, K0, 12});
  // D0/A7,-(A7) at A7 = 0x1000 stores A7's value before the instruction.
  for (int kind : {K0, K1, K3, K4})
    run({"MOVEM.L D0/A7,-(A7)", {0x48e7, 0x8001}, {{0, 0xd0d0d0d0}, {15, 0x1000}}, {}, 0, {{15, 0xff8}},
         {{0xff8, 0xd0d0d0d0}, {0xffc, 0x1000}}, -1, kind});
  // Mask 0xFFFF to (An) and, reversed, to -(An): one layout, D0 lowest.
  Regs regs = ramp;
  regs.push_back({15, 0x8000});
  // Register 8 is now in the list twice. This later entry has to win over the ramp value, because
  // A0 is the base address of the transfer.
  regs.push_back({8, 0x4000});
  std::vector<uint32_t> layouts[2];
  for (int pd = 0; pd < 2; ++pd) {
    run({"MOVEM.L all", {uint16_t(pd ? 0x48e0 : 0x48d0), 0xffff}, regs, {}, 0, {}, {}, -1, K0,
         pd ? 8 + 16 * 8 : 16 + 16 * 8});
    // The predecrement form fills downwards: 16 longs take 64 bytes, so the block runs from 0x3fc0
    // up to 0x4000.
    const uint32_t base = pd ? 0x4000 - 64 : 0x4000;
    for (uint32_t i = 0; i < 16; ++i) layouts[pd].push_back(ram().peek32(base + 4 * i));
    if (pd) {
      EXPECT_EQ(c().regs[8], 0x4000u - 64);
    }
  }
  // Comparing the two layouts alone would pass if both were wrong in the same way; D0 in the
  // lowest slot fixes the order.
  EXPECT_EQ(layouts[0][0], ramp[0].second);
  EXPECT_EQ(layouts[0], layouts[1]);
  EXPECT_EQ(layouts[1][8], 0x4000u);  // A0's own slot: its start value in both
  // 16 longs cost 16 x 8 on the 68000 and 68010, 16 x 4 on the 68020 kinds.
  for (int kind : {K0, K1, K3, K4})
    run({"MOVEM.L (A0),all", {0x4cd0, 0xffff}, {{8, 0x4000}}, {}, 0, {}, {}, -1, kind,
         kind <= K1 ? 20 + 16 * 8 : 12 + 16 * 4});
  // (A0)+ with A0 in the list: the final address wins; words sign-extend.
  run({"MOVEM.W (A0)+,D1/A0", {0x4c98, 0x0102}, {{8, 0x3000}}, {{0x3000, 0x80000001}}, 0,
       {{1, 0xffff8000}, {8, 0x3004}}, {}, -1, K0, 12 + 2 * 4});
  // A0 is overwritten by the first transfer, yet A1 must still come from 0x3004. The address
  // therefore has to be kept apart from the register while the list is loaded.
  run({"MOVEM.L (A0),A0/A1", {0x4cd0, 0x0300}, {{8, 0x3000}}, {{0x3000, 0x5000}, {0x3004, 0x6000}}, 0,
       {{8, 0x5000}, {9, 0x6000}}, {}});
  // A 24-bit kind wraps the accesses, while (An)+ keeps the full address.
  run({"MOVEM.L (A0)+ past 0xFFFFFF", {0x4cd8, 0x0006}, {{8, 0xfffffc}}, {{0, 0x12345678}}, 0,
       {{2, 0x12345678}, {8, 0x1000004}}, {}, -1, K0});
  // D1 comes from the last long below the 24-bit limit and D2 from address 0 after the wrap. The
  // mask turns 0xfffffc into 0xffffc, the place in the test RAM to compare with.
  EXPECT_EQ(c().regs[1], ram().peek32(0xfffffc & 0xfffff));
}

TEST_F(Data, MovepByteLanes) {
  // MOVEP puts the bytes at every second address, highest first: with A0 + 2 = 0x3002, 11, 22, 33
  // and 44 go to 0x3002, 0x3004, 0x3006 and 0x3008. The bytes between them must stay 0.
  run({"MOVEP.L D1,(2,A0)", {0x03c8, 0x0002}, {{1, 0x11223344}, {8, 0x3000}}, {{0x3000, 0}, {0x3004, 0}, {0x3008, 0}},
       0, {}, {{0x3000, 0x00001100}, {0x3004, 0x22003300}, {0x3008, 0x44000000}}});
  run({"MOVEP.W (d16,A0),D1", {0x0308, 0x0000}, {{1, 0x12345678}, {8, 0x3000}}, {{0x3000, 0xab00cd00}}, 0,
       {{1, 0x1234abcd}}, {}});
  // The displacement is signed: 0xfffe is -2, so the reads start at 0x3000.
  run({"MOVEP.L (-2,A0),D1", {0x0348, 0xfffe}, {{8, 0x3002}}, {{0x3000, 0xaa00bb00}, {0x3004, 0xcc00dd00}}, 0,
       {{1, 0xaabbccdd}}, {}});
  // 0x0200 puts register 1 in the opcode's data register field. An odd start address is allowed
  // here, as the transfers are single bytes.
  run({"MOVEP.W D1,(d16,A0)", {0x0188 | 0x0200, 0x0001}, {{1, 0xbeef}, {8, 0x3000}}, {{0x3000, 0}}, 0, {},
       {{0x3000, 0x00be00ef}}});
}

TEST_F(Data, MovesByKindSizeAndDirection) {
  struct MovesCase {
    int kind;
    // In the extension word 0x0800 selects register to memory, and the top four bits name the
    // register, with 0x8000 set for an address register: 0x9000 is A1, 0x1000 is D1. The one K0
    // case expects the cost of the illegal instruction exception, since the 68000 has no MOVES.
    uint16_t op, ext;
    int cycles;
  } cases[] = {
      {K1, 0x0e50, 0x0800, 18}, {K1, 0x0e50, 0x0000, 18}, {K1, 0x0e90, 0x0800, 22}, {K1, 0x0e90, 0x0000, 22},
      {K4, 0x0e50, 0x0800, 9},  {K4, 0x0e50, 0x0000, 11}, {K4, 0x0e90, 0x0800, 11}, {K4, 0x0e90, 0x0000, 11},
      {K3, 0x0e10, 0x0800, 9},  {K3, 0x0e10, 0x0000, 11}, {K0, 0x0e50, 0x0800, 34},
  };
  for (const MovesCase& k : cases)
    run({"MOVES", {k.op, k.ext}, {{8, 0x3000}}, {}, 0, {}, {}, -1, k.kind, k.cycles});
  // Into an address register a word sign-extends; into Dn only the low part.
  run({"MOVES.W (A0),A1", {0x0e50, 0x9000}, {{8, 0x3000}}, {{0x3000, 0x80000000}}, 0, {{9, 0xffff8000}}, {}, -1, K1});
  run({"MOVES.B (A0),D1", {0x0e10, 0x1000}, {{1, 0x12345678}, {8, 0x3000}}, {{0x3000, 0x9a000000}}, 0,
       {{1, 0x1234569a}}, {}, -1, K1});
  // The stored value is A0 after the increment, 0x3004, unlike MOVE.L A0,-(A0) above, which stores
  // the register as it was before its step.
  run({"MOVES.L A0,(A0)+", {0x0e98, 0x8800}, {{8, 0x3000}}, {}, 0, {{8, 0x3004}}, {{0x3000, 0x3004}}, -1, K1});
  // In user state: the privilege violation, no word taken, A0 unmoved.
  for (int kind : {K1, K4}) {
    boot(kind);
    code({0x0e98, 0x8800});
    c().regs[8] = 0x3000;
    // Clears the supervisor bit. The order matters: from here A7 is the user stack pointer, so the
    // 0x5000 below does not disturb the supervisor stack on which the exception frame is built.
    m68020_set_sr(0x0000);
    c().regs[15] = 0x5000;
    EXPECT_EQ(step(), kind == K1 ? 38 : 34);
    EXPECT_EQ(c().pc, vector_target(8));
    EXPECT_EQ(c().regs[8], 0x3000u);
    EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);
  }
}

// ---- the access order --------------------------------------------------------------

// Write slots that note the condition codes and the cycle counter at each
// write, then write.
struct WriteSpy {
  // The state is static because the memory slots take plain functions, which have no object to
  // carry it. The two vectors grow together, one entry per write.
  static inline std::vector<uint32_t> ccr;
  static inline std::vector<int32_t> cycles_left;
  static inline M68kMemoryAccess inner;
  static inline int irq_on_write = 0;
  static void note() {
    ccr.push_back(m68020_get_sr() & 0x1f);
    cycles_left.push_back(m68000_cycles_left);
    // This runs before the inner write, so the interrupt is raised while the value is still on its
    // way to memory.
    if (irq_on_write != 0) m68020_set_irq_level(irq_on_write);
  }
  static void byte(uint32_t a, int v) { note(), inner.write_byte(a, v); }
  static void word(uint32_t a, int v) { note(), inner.write_word(a, v); }
  static void lng(uint32_t a, uint32_t v) { note(), inner.write_long(a, v); }
  // Must be paired with putting inner back into m68020_memory. A second install without that would
  // save the spies as inner, and the next write would call itself without end. It also resets
  // irq_on_write, so a test sets the level after this call.
  static void install() {
    ccr.clear();
    cycles_left.clear();
    irq_on_write = 0;
    inner = m68020_memory;
    m68020_memory.write_byte = byte;
    m68020_memory.write_word = word;
    m68020_memory.write_long = lng;
  }
};

class BusOrder : public Flat {
 protected:
  using Access = FlatRam32::Access;
  std::vector<Access> run_logged(std::initializer_list<uint16_t> words, uint32_t ccr = 0) {
    code(words);
    WriteSpy::install();
    m68020_set_ccr(ccr);
    c().regs[8] = 0x3000;
    // Logging starts after the code and registers are in place and stops right after the step, so
    // the log holds the accesses of the one instruction. The expected lists contain data accesses
    // and no opcode fetches.
    log_accesses();
    step();
    ram().logging = false;
    m68020_memory = WriteSpy::inner;
    return ram().log;
  }
};

TEST_F(BusOrder, ReadsAndWritesInThePartsOrder) {
  ram().poke32(0x3000, 0x01020304);
  EXPECT_EQ(run_logged({0x4290}), (std::vector<Access>{{'w', 4, 0x3000, 0}})) << "CLR.L (A0) reads nothing";
  EXPECT_EQ(run_logged({0x20bc, 0x1122, 0x3344}), (std::vector<Access>{{'w', 4, 0x3000, 0x11223344}}))
      << "MOVE.L #imm,(A0): one long write";
  ram().poke8(0x3000, 0x05);
  EXPECT_EQ(run_logged({0x4ad0}), (std::vector<Access>{{'r', 1, 0x3000, 0}, {'w', 1, 0x3000, 0x85}})) << "TAS";
  EXPECT_EQ(run_logged({0x4ad0}), (std::vector<Access>{{'r', 1, 0x3000, 0}, {'w', 1, 0x3000, 0x85}}))
      << "TAS writes again when bit 7 is set";
  // NEG sets its flags before the write, NOT after it.
  ram().poke16(0x3000, 0x0001);
  // The two instructions are compared by what the write handler sees. NEG.W of 1 starts with Z set
  // and its write already sees X, N and C.
  run_logged({0x4450}, Z);
  ASSERT_EQ(WriteSpy::ccr.size(), 1u);
  EXPECT_EQ(WriteSpy::ccr[0], X | N | C);
  ram().poke16(0x3000, 0xffff);
  // The opcode is NOT.W (A0). Inverting 0xffff gives 0, but the write still sees the old N and C;
  // Z shows up only once the instruction has ended.
  run_logged({0x4650}, N | C);
  ASSERT_EQ(WriteSpy::ccr.size(), 1u);
  EXPECT_EQ(WriteSpy::ccr[0], N | C);
  EXPECT_EQ(m68020_get_sr() & 0x1f, Z);
  // MOVEM charges its registers after the transfers: every write sees the
  // counter as the slice began.
  code({0x48d0, 0x00ff});
  WriteSpy::install();
  c().regs[8] = 0x3000;
  // A slice of 0 cycles still runs one instruction. The mask 0x00ff names D0 to D7, so 8 + 8 x 4 =
  // 40 cycles are reported, while the eight writes must have seen a counter of 0.
  EXPECT_EQ(m68020_core_execute(0), 8 + 8 * 4);
  m68020_memory = WriteSpy::inner;
  ASSERT_EQ(WriteSpy::cycles_left.size(), 8u);
  for (int32_t left : WriteSpy::cycles_left) EXPECT_EQ(left, 0);
}

// An interrupt asserted by a write handler is taken at once, with the PC as
// it stands, and its cycles are charged at the end of the slice.
TEST_F(BusOrder, InterruptFromAWriteDuringAMove) {
  boot(K0);
  // Level 5 uses autovector 24 + 5 = 29, whose entry lies at 0x74. The status register set below
  // has interrupt mask 0, so the level gets through.
  ram().poke32(4 * 29, 0x5000);
  ram().poke16(0x5000, 0x4e71);
  m68020_set_sr(0x2000);
  code({0x3080, 0x4e71});  // MOVE.W D0,(A0)
  WriteSpy::install();
  WriteSpy::irq_on_write = 5;
  c().regs[8] = 0x3000;
  c().regs[0] = 0xbeef;
  const int used = m68020_core_execute(0);
  m68020_memory = WriteSpy::inner;
  // 8 cycles for the move and 44 for taking the interrupt. The slice ends there, so the NOP at
  // 0x5000 has not run and the PC still points at it.
  EXPECT_EQ(used, 8 + 44);
  EXPECT_EQ(ram().peek16(0x3000), 0xbeefu);
  EXPECT_EQ(c().pc, 0x5000u);
  EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart + 2);  // the PC after the move
  // Accepting the interrupt raises the mask to its own level, 5.
  EXPECT_EQ(m68020_get_sr() & 0x0700, 0x0500u);
}

}  // namespace
}  // namespace m68020test

namespace m68020test {
namespace {

// data.s assembled for the 68000 and run on that kind over host-made blocks.
class DataProgram : public Flat {
 protected:
  // The local static assembles the source once, on first use. A failure is kept in error, which
  // the test turns into a skip.
  static const m68ktools::Program& program() {
    static const m68ktools::Program p = m68ktools::assemble_source("cpu/m68000/m68kvorn/data", "-m68000", kStart);
    return p;
  }
};

TEST_F(DataProgram, CopiesAddsAndComparesBlocks) {
  if (!program().error.empty()) GTEST_SKIP() << program().error;
  boot(K0);
  ram().load(kStart, program().image);
  uint32_t seed = 0x2468ace1;
  // A linear congruential generator with a fixed seed, so the blocks are the same on each run.
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  uint32_t block[16], a[4], b[4];
  for (uint32_t i = 0; i < 16; ++i) ram().poke32(0x4000 + 4 * i, block[i] = next());
  for (uint32_t i = 0; i < 16; ++i) ram().poke32(0x7000 + 4 * i, block[i]);
  const uint32_t changed[] = {0x7000, 0x7001, 0x7013, 0x7020, 0x703f};
  // XOR with a non-zero value is certain to change the byte, so the five distinct addresses give
  // five mismatches.
  for (uint32_t at : changed) ram().poke8(at, uint8_t(ram().peek8(at) ^ 0x5a));
  // Chosen to force carries: the lowest longs, 0xfffffff0 + 0x20, leave 0x10 and carry 1. The top
  // pair, 0xffffffff + 1, carries out whether or not a carry comes in.
  a[0] = 0xffffffff, a[1] = 0xffffffff, a[2] = next(), a[3] = 0xfffffff0;  // most significant first
  b[0] = 0x00000001, b[1] = 0, b[2] = next(), b[3] = 0x00000020;
  for (uint32_t i = 0; i < 4; ++i) {
    ram().poke32(0x6000 + 4 * i, a[i]);
    ram().poke32(0x6100 + 4 * i, b[i]);
  }
  const uint32_t done = program().symbols.at("done");
  // The limit of 200 slices keeps a program that never arrives from hanging the test. The PC is
  // looked at only between slices, so the code has to stay at "done" once it gets there.
  for (int i = 0; i < 200 && c().pc != done; ++i) m68020_core_execute(64);
  ASSERT_EQ(c().pc, done);

  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(ram().peek32(0x5000 + 4 * i), block[i]) << i;
  // Redoes the 128-bit sum on the host from the least significant long, index 3, upwards. The
  // program leaves its result in place of b, so the comparison uses the host's copies of a and b.
  uint64_t carry = 0;
  for (int i = 3; i >= 0; --i) {
    const uint64_t s = uint64_t(a[i]) + b[i] + carry;
    EXPECT_EQ(ram().peek32(0x6100 + 4 * uint32_t(i)), uint32_t(s)) << i;
    carry = s >> 32;
  }
  EXPECT_EQ(ram().peek32(0x5100), carry ? 0xffu : 0u) << "SCS after the last ADDX";
  int equal = 0;
  int32_t sum = 0;
  for (uint32_t i = 0; i < 64; ++i) equal += ram().peek8(0x4000 + i) == ram().peek8(0x7000 + i);
  for (uint32_t i = 0; i < 32; ++i)
    sum += int16_t(ram().peek16(0x4000 + 2 * i)) - int16_t(ram().peek16(0x7000 + 2 * i));
  // Checks the host's own count first: 64 bytes less 5 changed ones is 59. The program's count is
  // then compared with it.
  EXPECT_EQ(equal, 64 - int(std::size(changed)));
  EXPECT_EQ(ram().peek32(0x5104), uint32_t(equal));
  EXPECT_EQ(ram().peek32(0x5108), uint32_t(sum));
  // The negated sum is expected with its low 16 bits cleared and its high half in place.
  EXPECT_EQ(ram().peek32(0x510c), (uint32_t(-sum) & 0xffff0000u));
  // The low byte of D3 is a condition result: 0xff when the high half of the negated sum is 0,
  // otherwise 0. For -sum = 0x00001234 it would be 0xff, for 0xffff1234 it would be 0.
  EXPECT_EQ(c().regs[3] & 0xff, (uint32_t(-sum) & 0xffff0000u) >> 16 == 0 ? 0xffu : 0u);
}

}  // namespace
}  // namespace m68020test
