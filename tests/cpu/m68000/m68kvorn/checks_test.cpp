// The 68020 additions of the second 68000-family core: bit fields, CALLM,
// CHK, CHK2 and CMP2, CAS and CAS2, EXTB; hand-checked cases, the kinds
// that lack them, the access order of a memory field, CHK.L's log line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpu/m68000/m68kvorn/m68kvorn_cases.h"
#include "cpu/m68000/m68kvorn/m68kvorn_machine.h"
#include "osdepend.h"
#include "support/temp_dir.h"

namespace m68020test {
namespace {

// Checks single instructions against hand-worked rows, then a whole assembled program against C++
// reference functions. For a row, run() or run_all() sets registers, memory and CCR, executes, and
// compares the state afterwards. The core state stays in c() and ram(), so a test can look at the
// pc or a trap frame, but only until the next run. A separate test drives a full machine for the
// CHK.L log line. ChecksProgram places input tables in RAM, lets the program run to its end label
// and compares the output areas with results computed on the host.
class Checks : public Data {
 protected:
  // The frame of a CHK-class trap on the 68020 kind: SR, the next PC, the
  // format word, the instruction's own address.
  void expect_trap(uint32_t vector, uint32_t next_pc, uint32_t ccr) {
    // The frame starts at the A7 left by the trap: SR at +0, the next PC at +2, the format word at
    // +6 and the instruction's address at +8. This must run right after the row that trapped.
    const uint32_t sp = c().regs[15];
    EXPECT_EQ(c().pc, vector_target(vector));
    EXPECT_EQ(ram().peek16(sp) & 0x1f, ccr);
    EXPECT_EQ(ram().peek32(sp + 2), next_pc);
    // Format 2 sits in the top four bits and the vector offset below it: vector 6 gives 0x2000 |
    // 24 = 0x2018.
    EXPECT_EQ(ram().peek16(sp + 6), 0x2000 | vector * 4);
    EXPECT_EQ(ram().peek32(sp + 8), kStart);
  }
};

// Bit-field extension word: destination or source register, offset
// (immediate or register), width (immediate or register).
constexpr uint16_t bf(uint32_t reg, uint32_t offset, uint32_t width) {
  // Nothing is masked, so each argument must fit its field. A width of 32 is written as 0, and
  // bf(2, 31, 2) is 0x27c2. With kOffsetReg or kWidthReg added, the offset or width argument is
  // the number of the data register holding the value.
  return uint16_t(reg << 12 | offset << 6 | width);
}
constexpr uint32_t kOffsetReg = 0x800, kWidthReg = 0x20;

TEST_F(Checks, BitFields) {
  // A row holds the name, the instruction words, the registers and memory longs to set, the CCR
  // before, then the registers, memory and CCR expected after, and optionally the kind and cycles.
  // Registers 0 to 7 are Dn and 8 to 15 are An. For a register field a register offset counts
  // modulo 32: D4 = 35 acts as 3. For a memory field it is signed and whole: D4 = -3 from 0x3001
  // starts at bit 5 of the byte at 0x3000.
  run_all({
      {"BFEXTU D1{0:0},D2 is 32 bits", {0xe9c1, bf(2, 0, 0)}, {{1, 0x80000001}}, {}, X, {{2, 0x80000001}}, {},
       X | N, K4, 8},
      {"BFEXTU D1{31:2},D2 wraps past bit 0", {0xe9c1, bf(2, 31, 2)}, {{1, 0x80000001}}, {}, 0, {{2, 3}}, {}, N},
      {"BFEXTU D1{0:D3},D2, D3 = 33", {0xe9c1, uint16_t(bf(2, 0, 3) | kWidthReg)}, {{1, 0x80000001}, {3, 33}}, {}, 0,
       {{2, 1}}, {}, N},
      {"BFEXTU D1{D4:4},D2, D4 = 35", {0xe9c1, uint16_t(bf(2, 4, 4) | kOffsetReg)}, {{1, 0x10000000}, {4, 35}}, {},
       0, {{2, 8}}, {}, N},
      {"BFEXTS of 1000", {0xebc1, uint16_t(bf(2, 4, 4) | kOffsetReg)}, {{1, 0x10000000}, {4, 3}}, {}, 0,
       {{2, 0xfffffff8}}, {}, N, K4, 8},
      {"BFSET D1{31:2} on 0", {0xeec1, bf(0, 31, 2)}, {{1, 0}}, {}, N | V | C, {{1, 0x80000001}}, {}, Z},
      {"BFCHG D1{0:0} changes every bit, N the old bit 31", {0xeac1, bf(0, 0, 0)}, {{1, 0x80ff00ff}}, {}, 0,
       {{1, 0x7f00ff00}}, {}, N, K4, 12},
      {"BFCLR D1{4:8}", {0xecc1, bf(0, 4, 8)}, {{1, 0xffffffff}}, {}, 0, {{1, 0xf00fffff}}, {}, N},
      {"BFTST D1{8:8} of zeros", {0xe8c1, bf(0, 8, 8)}, {{1, 0xff00ffff}}, {}, X | N, {{1, 0xff00ffff}}, {}, X | Z,
       K4, 6},
      {"BFFFO of a zero field: offset + width", {0xedc1, bf(2, 4, 8)}, {{1, 0}}, {}, 0, {{2, 12}}, {}, Z, K4, 18},
      {"BFFFO D1{8:16}", {0xedc1, bf(2, 8, 16)}, {{1, 0x00002000}}, {}, 0, {{2, 18}}, {}, 0},
      {"BFINS D2,D1{0:8}: Z from the inserted bits", {0xefc1, bf(2, 0, 8)}, {{1, 0xffffffff}, {2, 0x100}}, {}, N,
       {{1, 0x00ffffff}}, {}, Z, K4, 10},
      {"BFINS D2,D1{28:8} wraps", {0xefc1, bf(2, 28, 8)}, {{1, 0}, {2, 0xa5}}, {}, 0, {{1, 0x5000000a}}, {}, N},
      // Memory: A = EA + floor(o / 8), b = o mod 8; the long at A and, on a
      // spill, the byte at A + 4.
      {"BFFFO (A0){D4:8}, D4 = -3", {0xedd0, uint16_t(bf(2, 4, 8) | kOffsetReg)}, {{8, 0x3001}, {4, 0xfffffffd}},
       {{0x3000, 0xf8200000}}, 0, {{2, 2}}, {}, 0, K4, 32},
      {"BFEXTU (A0){D4:8}, D4 = -9", {0xe9d0, uint16_t(bf(2, 4, 8) | kOffsetReg)}, {{8, 0x3002}, {4, 0xfffffff7}},
       {{0x3000, 0x01fe0000}}, 0, {{2, 0xff}}, {}, N},
      {"BFEXTU (A0){12:8}", {0xe9d0, bf(2, 12, 8)}, {{8, 0x3000}}, {{0x3000, 0x000ab000}}, 0, {{2, 0xab}}, {}, N},
      {"BFSET (A0){7:25}: no spill", {0xeed0, bf(0, 7, 25)}, {{8, 0x3000}}, {{0x3000, 0}, {0x3004, 0}}, 0, {},
       {{0x3000, 0x01ffffff}, {0x3004, 0}}, Z},
      {"BFSET (A0){7:26}: one spilled bit", {0xeed0, bf(0, 7, 26)}, {{8, 0x3000}},
       {{0x3000, 0}, {0x3004, 0x7f000000}}, 0, {}, {{0x3000, 0x01ffffff}, {0x3004, 0xff000000}}, Z},
      {"BFTST (A0){7:26} sees the spilled bit", {0xe8d0, bf(0, 7, 26)}, {{8, 0x3000}},
       {{0x3000, 0}, {0x3004, 0x80000000}}, 0, {}, {}, 0},
      {"BFTST (A0){7:26} ignores the byte's other bits", {0xe8d0, bf(0, 7, 26)}, {{8, 0x3000}},
       {{0x3000, 0xfe000000}, {0x3004, 0x7f000000}}, 0, {}, {}, Z},
      {"BFEXTS (A0){4:32} with spill", {0xebd0, bf(2, 4, 0)}, {{8, 0x3000}}, {{0x3000, 0x0fffffff}, {0x3004, 0x0}},
       0, {{2, 0xfffffff0}}, {}, N},
      {"BFINS D2,(A0){7:26}", {0xefd0, bf(2, 7, 26)}, {{8, 0x3000}, {2, 0x03ffffff}},
       {{0x3000, 0}, {0x3004, 0x7f000000}}, 0, {}, {{0x3000, 0x01ffffff}, {0x3004, 0xff000000}}, N},
      {"BFINS D2,(A0){7:26}: Z from zeros", {0xefd0, bf(2, 7, 26)}, {{8, 0x3000}, {2, 0xfc000000}},
       {{0x3000, 0xffffffff}, {0x3004, 0xff000000}}, N, {}, {{0x3000, 0xfe000000}, {0x3004, 0x7f000000}}, Z},
      {"BFCLR (d16,PC) has no row", {0xecfa, 0, 0}, {}, {}, 0, {}, {}, 0},
  });
  // This looks at the state the last row left, so the BFCLR row without a table entry must stay at
  // the end of the list.
  EXPECT_EQ(c().pc, vector_target(4));
}

// The memory forms read the long, write it, then read and write the spill
// byte; the reading forms never write.
TEST_F(Checks, MemoryFieldAccessOrder) {
  using Access = FlatRam32::Access;
  // A field spills when bit offset plus width exceeds 32: 7 + 26 = 33 touches the byte at 0x3004,
  // while 7 + 25 = 32 stays in the long. Offset 31 first moves the address by 3 bytes, so its long
  // is read at 0x3003.
  const struct {
    uint16_t op, ext;
    std::vector<Access> want;
  } cases[] = {
      {0xead0, bf(0, 7, 26),
       {{'r', 4, 0x3000, 0}, {'w', 4, 0x3000, 0x01ffffff}, {'r', 1, 0x3004, 0}, {'w', 1, 0x3004, 0x80}}},
      {0xead0, bf(0, 7, 25), {{'r', 4, 0x3000, 0}, {'w', 4, 0x3000, 0x01ffffff}}},
      {0xe9d0, bf(2, 7, 26), {{'r', 4, 0x3000, 0}, {'r', 1, 0x3004, 0}}},
      {0xe8d0, bf(2, 31, 1), {{'r', 4, 0x3003, 0}}},
      {0xefd0, bf(2, 7, 26),
       {{'r', 4, 0x3000, 0}, {'w', 4, 0x3000, 0}, {'r', 1, 0x3004, 0}, {'w', 1, 0x3004, 0}}},
  };
  for (const auto& k : cases) {
    boot(K4);
    c().regs[8] = 0x3000;
    code({k.op, k.ext});
    // Logging starts after the instruction is planted, so the log holds only what step() does. The
    // comparison is exact, so an extra, missing or reordered access fails.
    log_accesses();
    step();
    EXPECT_EQ(ram().log, k.want) << std::hex << k.op << " " << k.ext;
  }
}

TEST_F(Checks, ChkCmp2CasCas2Extb) {
  // CAS takes its flags from memory minus Dc: 1 - 2 gives N and C, 0x80000000 - 1 gives V. On a
  // mismatch the operand is loaded into Dc at its own size, so 0x12345678 becomes 0x12345679 for a
  // byte. CAS2 writes memory only if both pairs match; otherwise both compare registers are
  // reloaded, even the one that did match.
  run_all({
      // CHK.W: value and bound signed, the bound inclusive.
      {"CHK.W 0x1FFFF (-1) against 5", {0x4181}, {{0, 0x1ffff}, {1, 5}}, {}, Z | V | C, {{0, 0x1ffff}}, {}, N | Z | V | C,
       K4, 48},
      {"CHK.W 5 against 5", {0x4181}, {{0, 5}, {1, 5}}, {}, N, {}, {}, N, K4, 8},
      {"CHK.W 0 against 0", {0x4181}, {{0, 0}, {1, 0}}, {}, 0, {}, {}, 0, K4, 8},
      {"CHK.W 6 against 5", {0x4181}, {{0, 6}, {1, 5}}, {}, N | Z | V | C, {}, {}, Z | V | C},
      {"CHK.W 3 against -2", {0x4181}, {{0, 3}, {1, 0xfffe}}, {}, N, {}, {}, 0},
      {"CHK.W -3 against -2", {0x4181}, {{0, 0xfffd}, {1, 0xfffe}}, {}, 0, {}, {}, N},
      {"CHK.W (A0)+ steps A0", {0x4198}, {{0, 1}, {8, 0x3000}}, {{0x3000, 0x00050000}}, 0, {{8, 0x3002}}, {}, 0},
      {"CHK.L 0x7FFFFFFF against itself", {0x413c, 0x7fff, 0xffff}, {{0, 0x7fffffff}}, {}, 0, {}, {}, 0, K4, 12},
      // CMP2 and CHK2: lower bound at EA, upper after it.
      {"CMP2.B 0x80 in -128..127", {0x00d0, 0x0000}, {{0, 0x12345680}, {8, 0x3000}}, {{0x3000, 0x807f0000}}, X, {},
       {}, X, K4, 22},
      {"CMP2.B 0x7F at the upper bound", {0x00d0, 0x0000}, {{0, 0x7f}, {8, 0x3000}}, {{0x3000, 0x807f0000}}, 0, {}, {},
       Z},
      {"CMP2.B 0x81", {0x00d0, 0x0000}, {{0, 0x81}, {8, 0x3000}}, {{0x3000, 0x807f0000}}, 0, {}, {}, 0},
      {"CMP2.W 0xFFFF in -16..16", {0x02d0, 0x0000}, {{0, 0xffff}, {8, 0x3000}}, {{0x3000, 0xfff00010}}, 0, {}, {},
       0},
      {"CMP2.L 0xFFFFFFFF unsigned", {0x04d0, 0x0000}, {{0, 0xffffffff}, {8, 0x3000}},
       {{0x3000, 0xfffffff0}, {0x3004, 0x10}}, 0, {}, {}, C},
      {"CMP2.L 0 below 1", {0x04d0, 0x07ff}, {{0, 0}, {8, 0x3000}}, {{0x3000, 1}, {0x3004, 10}}, Z, {}, {}, C},
      {"CMP2.L 10 at the upper bound", {0x04d0, 0x0000}, {{0, 10}, {8, 0x3000}}, {{0x3000, 1}, {0x3004, 10}}, 0, {},
       {}, Z},
      {"CMP2.L 5 inside", {0x04d0, 0x0000}, {{0, 5}, {8, 0x3000}}, {{0x3000, 1}, {0x3004, 10}}, Z | C, {}, {}, 0},
      // An address register meets the zero-extended bounds in full, C from
      // bit 8 of the difference (this core's documented rule).
      {"CMP2.B A1 = 0x100 against 0x80..0xFF", {0x00d0, 0x9000}, {{9, 0x100}, {8, 0x3000}}, {{0x3000, 0x80ff0000}}, 0,
       {}, {}, C},
      {"CMP2.W A1 = 0x1234 against 0x1000..0x2000", {0x02d0, 0x9000}, {{9, 0x1234}, {8, 0x3000}},
       {{0x3000, 0x10002000}}, 0, {}, {}, 0},
      {"CMP2.W (d16,PC)", {0x02fa, 0x0000, 0x0004}, {{0, 0x20}}, {{kStart + 8, 0x00100030}}, 0, {}, {}, 0},
      // CAS: the flags of CMP Dc,<ea>.
      {"CAS.B equal writes Du", {0x0ad0, 0x0081}, {{1, 0x12345678}, {2, 0xab}, {8, 0x3000}}, {{0x3000, 0x78000000}}, 0,
       {{1, 0x12345678}}, {{0x3000, 0xab000000}}, Z, K4, 19},
      {"CAS.B unequal loads Dc", {0x0ad0, 0x0081}, {{1, 0x12345678}, {2, 0xab}, {8, 0x3000}}, {{0x3000, 0x79000000}},
       Z | C, {{1, 0x12345679}}, {{0x3000, 0x79000000}}, 0, K4, 16},
      {"CAS.W 1 against 2", {0x0cd0, 0x0081}, {{1, 0xffff0002}, {8, 0x3000}}, {{0x3000, 0x00010000}}, 0,
       {{1, 0xffff0001}}, {}, N | C},
      {"CAS.L 0x80000000 against 1", {0x0ed0, 0x0081}, {{1, 1}, {8, 0x3000}}, {{0x3000, 0x80000000}}, 0,
       {{1, 0x80000000}}, {}, V},
      {"CAS.B (A7)+", {0x0adf, 0x0081}, {{15, 0x3000}}, {}, 0, {{15, 0x3002}}, {}, -1},
      {"CAS.L -(A1)", {0x0ee1, 0x0081}, {{9, 0x3004}}, {}, 0, {{9, 0x3000}}, {}, -1},
      // CAS2: Rn1 = A0, Du1 = D2, Dc1 = D0; Rn2 = A1, Du2 = D3, Dc2 = D1.
      {"CAS2.L both equal", {0x0efc, 0x8080, 0x90c1},
       {{0, 5}, {1, 6}, {2, 0x55}, {3, 0x66}, {8, 0x3000}, {9, 0x3010}}, {{0x3000, 5}, {0x3010, 6}}, 0, {},
       {{0x3000, 0x55}, {0x3010, 0x66}}, Z, K4, 15},
      {"CAS2.L second unequal reloads both", {0x0efc, 0x8080, 0x90c1},
       {{0, 5}, {1, 7}, {2, 0x55}, {3, 0x66}, {8, 0x3000}, {9, 0x3010}}, {{0x3000, 5}, {0x3010, 6}}, 0,
       {{0, 5}, {1, 6}}, {{0x3000, 5}, {0x3010, 6}}, N | C, K4, 12},
      {"CAS2.W first unequal, address registers sign-extend", {0x0cfc, 0x8080, 0x90c1},
       {{0, 0x12340001}, {1, 0x12340006}, {8, 0x3000}, {9, 0x3010}}, {{0x3000, 0x80000000}, {0x3010, 0x00060000}}, 0,
       {{0, 0xffff8000}, {1, 6}}, {}, V},
      // Rn1 = D2, Du1 = D4, Dc1 = D0; Rn2 = D3, Du2 = D5, Dc2 = D1.
      {"CAS2.W data-register Rn keeps the high word", {0x0cfc, 0x2100, 0x3141},
       {{0, 0x12340001}, {1, 0x56780006}, {2, 0x3000}, {3, 0x3010}}, {{0x3000, 0x80000000}, {0x3010, 0x00070000}}, 0,
       {{0, 0x12348000}, {1, 0x56780007}}, {}, V},
      {"CAS2.L Dc1 = Dc2: the second load wins", {0x0efc, 0x8080, 0x90c0}, {{0, 1}, {8, 0x3000}, {9, 0x3010}},
       {{0x3000, 2}, {0x3010, 3}}, 0, {{0, 3}}, {}, -1},
      // EXTB.L.
      {"EXTB 0x80", {0x49c0}, {{0, 0x12345680}}, {}, X | Z | V | C, {{0, 0xffffff80}}, {}, X | N, K4, 4},
      {"EXTB 0x7F", {0x49c0}, {{0, 0xffffff7f}}, {}, N, {{0, 0x7f}}, {}, 0},
      {"EXTB 0", {0x49c0}, {{0, 0xffffff00}}, {}, 0, {{0, 0}}, {}, Z},
  });
}

TEST_F(Checks, ChkTrapsCarryTheNextPcAndTheInstructionAddress) {
  // The expected cycles are the instruction's own 10 plus 40 for taking the exception. The
  // instruction is two words long, so the stacked next PC is kStart + 4 while the frame's last
  // long still holds kStart.
  run({"CHK.W 6 against #5", {0x41bc, 0x0005}, {{0, 6}}, {}, Z, {}, {}, Z, K4, 10 + 40});
  expect_trap(6, kStart + 4, Z);
  run({"CHK.L #imm, 0x80000000", {0x413c, 0x0000, 0x0010}, {{0, 0x80000000}}, {}, 0, {}, {}, N, K4, 12 + 40});
  expect_trap(6, kStart + 6, N);
  // Bit 11 of the extension word (0x0800) makes this a CHK2, which traps when the value is out of
  // bounds; the CMP2 rows leave it clear and only set flags.
  run({"CHK2.L 0 below 1", {0x04d0, 0x0800}, {{0, 0}, {8, 0x3000}}, {{0x3000, 1}, {0x3004, 10}}, 0, {}, {}, C, K4,
       22 + 40});
  expect_trap(6, kStart + 4, C);
  run({"CHK2.B above", {0x00f8, 0x0800, 0x3000}, {{0, 0x20}}, {{0x3000, 0x10180000}}, 0, {}, {}, C});
  expect_trap(6, kStart + 6, C);
  // A value within the bounds takes no trap, so pc simply ends up behind the three instruction
  // words.
  run({"CHK2.B inside", {0x00f8, 0x0800, 0x3000}, {{0, 0x18}}, {{0x3000, 0x10180000}}, 0, {}, {}, Z});
  EXPECT_EQ(c().pc, kStart + 6);
}

// On the kinds that lack a form: vector 4 in place of the row, the opcode's
// own address stacked, no word taken, nothing changed.
TEST_F(Checks, KindsWithoutTheForms) {
  const std::vector<uint16_t> forms[] = {
      {0xe9c1, 0x2000}, {0xefd0, 0x2000}, {0x4100}, {0x413c, 0, 1}, {0x04d0, 0x0800}, {0x00fa, 0, 0},
      {0x0ad0, 0x0081}, {0x0cfc, 0x8080, 0x90c1}, {0x0efc, 0x8080, 0x90c1}, {0x49c0},
  };
  // Indexed by kind - 1, since the kind numbers start at 1.
  const int exception_cycles[] = {34, 38, 20, 20};
  for (const std::vector<uint16_t>& words : forms) {
    for (int kind : {K0, K1, K3}) {
      SCOPED_TRACE(testing::Message() << std::hex << words[0] << " kind " << kind);
      // The expected registers, memory and CCR repeat the inputs, so any side effect of a
      // half-executed instruction fails the row.
      run({"", words, {{0, 0x12345680}, {8, 0x3000}}, {{0x3000, 0x11223344}}, Z, {{0, 0x12345680}, {8, 0x3000}},
           {{0x3000, 0x11223344}}, Z, kind, exception_cycles[kind - 1]});
      EXPECT_EQ(c().pc, vector_target(4));
      // SR at +0 and the PC at +2 are common to the frames of all three kinds tested here, so one
      // check serves them all, whatever follows in the longer frames.
      EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);
    }
  }
  // CHK.W runs everywhere; CALLM exists on both 68020 kinds.
  for (int kind : {K0, K1, K3}) {
    run({"CHK.W", {0x4181}, {{0, 1}, {1, 2}}, {}, 0, {}, {}, 0, kind, kind == K0 ? 10 : 8});
    EXPECT_EQ(c().pc, kStart + 2);
  }
  // These two kinds treat CALLM as an illegal instruction and charge the same cycles as for the
  // other missing forms.
  for (int kind : {K0, K1}) {
    run({"CALLM on a 68000 or 68010", {0x06d0, 0}, {}, {}, 0, {}, {}, 0, kind, exception_cycles[kind - 1]});
    EXPECT_EQ(c().pc, vector_target(4));
  }
}

// The core passes over CALLM without calling a module: registers, CCR and stack pointer stay as
// they were and pc moves past the instruction. The resume column is its length in bytes, so the
// form with a long address takes four words and resumes at 8. The cycles are 64, plus 1 for a
// 16-bit displacement or 3 for an index.
TEST_F(Checks, CallmStepsOverItsWords) {
  const struct {
    std::vector<uint16_t> words;
    uint32_t resume;
    int cycles;
  } cases[] = {
      {{0x06d0, 0}, 4, 64},
      {{0x06e8, 0x0010, 0}, 6, 65},
      {{0x06f8, 0x3000, 0}, 6, 64},
      {{0x06fa, 0x0010, 0}, 6, 65},
      {{0x06f9, 0, 0x3000, 0}, 8, 64},
      {{0x06f0, 0x0000, 0xffff}, 6, 67},  // a brief index word
      {{0x06fb, 0x0000, 0xffff}, 6, 67},
  };
  for (int kind : {K3, K4})
    for (const auto& k : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << k.words[0] << " kind " << kind);
      run({"CALLM", k.words, {{8, 0x3000}}, {}, N | C, {{8, 0x3000}}, {}, N | C, kind, k.cycles});
      EXPECT_EQ(c().pc, kStart + k.resume);
      // An untouched A7 shows that no module frame was pushed.
      EXPECT_EQ(c().regs[15], kStackTop);
    }
}

// CHK.L writes its line to the open error log on every kind, before the
// kind test; the number is the PC the interface reports, opcode + 2.
TEST(m68020ChkLog, LongFormLogsOnEveryKind) {
  vorn_test::TempDir dir;
  // Declared outside the loop because the closing check compares the file with the text of the
  // last kind run.
  std::string want;
  for (const KindCase& k : kAllKinds) {
    Machine020 m;
    ASSERT_TRUE(m.ok());
    m.program(0, 0x8000, 0x1000, {0x4101, 0x4110, 0x4e71, 0x4e71});  // CHK.L D1,D0; CHK.L (A0),D0
    cpunum_reset(0, nullptr, nullptr);
    m.activate(0);
    m68020_set_kind(k.kind);
    // D0 = 5 lies within both bounds of 10, in D1 and at 0x2000, so on the 68020 kind the first
    // CHK.L does not trap and the second one gets its turn.
    m68020_context.regs[0] = 5;
    m68020_context.regs[1] = 10;
    m68020_context.regs[8] = 0x2000;
    m.poke32(0, 0x2000, 10);
    errorlog_open();
    m68020_execute(0);
    if (k.kind == K4) m68020_execute(0);  // the second CHK.L; elsewhere the first took vector 4
    errorlog_close();
    // The register form logs "32d" and the memory form "32". The opcodes lie at 0x1000 and 0x1002,
    // hence the reported 0x1002 and 0x1004.
    want = k.kind == K4 ? "00001002: Chk 32d\n00001004: Chk 32\n" : "00001002: Chk 32d\n";
    EXPECT_EQ(dir.read("error.log"), want) << k.name;
  }
  // A closed log gets nothing.
  Machine020 m;
  m.program(0, 0x8000, 0x1000, {0x4101});
  cpunum_reset(0, nullptr, nullptr);
  m.activate(0);
  m68020_execute(0);
  // The file must still hold exactly what the last loop pass wrote, although another CHK.L has run
  // since.
  EXPECT_EQ(dir.read("error.log"), want);
}

}  // namespace
}  // namespace m68020test

namespace m68020test {
namespace {

// checks.s on the 68020 kind over host-made tables; every expected value
// comes from the reference functions below, written from the 68020 manual.
class ChecksProgram : public Assembled {
 protected:
  const char* source() const override { return "checks"; }
  void put_table(uint32_t at, const std::vector<uint32_t>& longs, uint32_t entries) {
    // The entry count goes into the long just before the table, so the four bytes below each
    // address must be free. It counts rows, not longs: ten bit-field rows take 30 longs, and eight
    // digit pairs only four.
    ram().poke32(at - 4, entries);
    for (size_t i = 0; i < longs.size(); ++i) ram().poke32(at + 4 * uint32_t(i), longs[i]);
  }
};

// A bit field over a byte array, bit by bit: bit i of the field is bit
// (base * 8 + o + i) of the big-endian bit string.
struct BitString {
  // Points into the caller's array, which must outlive this object; set() changes that array in
  // place.
  uint8_t* bytes;
  uint32_t origin;  // address of bytes[0]
  bool get(uint32_t ea, int32_t o, uint32_t i) const {
    // Computed in 64 bits so that a negative offset works: ea 0x4008 with origin 0x4000 and offset
    // -9 gives 64 - 9 = 55, the lowest bit of byte 6. There is no bounds check, so ea must not lie
    // below origin and the field must stay within the array.
    const int64_t bit = int64_t(ea - origin) * 8 + o + int64_t(i);
    return (bytes[bit >> 3] >> (7 - (bit & 7))) & 1;
  }
  void set(uint32_t ea, int32_t o, uint32_t i, bool v) {
    const int64_t bit = int64_t(ea - origin) * 8 + o + int64_t(i);
    const uint8_t m = uint8_t(0x80 >> (bit & 7));
    bytes[bit >> 3] = uint8_t(v ? bytes[bit >> 3] | m : bytes[bit >> 3] & ~m);
  }
  uint32_t field(uint32_t ea, int32_t o, uint32_t w) const {
    uint32_t v = 0;
    // The first bit of the field ends up as the highest bit of the result, so the value is
    // right-aligned in w bits.
    for (uint32_t i = 0; i < w; ++i) v = v << 1 | uint32_t(get(ea, o, i));
    return v;
  }
};

constexpr uint16_t pack(uint16_t w, uint16_t adjust) {
  // The sum is cut to 16 bits before the digits are taken: 0x3132 + 0xcfd0 becomes 0x0102, and the
  // low four bits of each byte join to 0x12.
  const uint16_t t = uint16_t(w + adjust);
  return uint16_t(((t >> 4) & 0xf0) | (t & 0x0f));
}
constexpr uint16_t unpack(uint16_t b, uint16_t adjust) {
  // Spreads the two digits over two bytes and then adds: 0x12 becomes 0x0102, and adding 0x3030
  // gives 0x3132.
  return uint16_t((((b & 0xf0) << 4) | (b & 0x0f)) + adjust);
}
// Z and C of CMP2 on an ordered value (signed or unsigned by the caller).
template <class T> uint32_t bounds_zc(T value, T lower, T upper) {
  // The template type decides the ordering: int16_t makes 0xffff the value -1, which lies within
  // -16..16, while uint32_t makes 0xffffffff larger than an upper bound of 0x10.
  if (value < lower) return C;
  return (value == upper ? Z : 0) | (value > upper ? C : 0);
}
// N, Z, V and C of m - c at 32 bits.
uint32_t subtract_flags(uint32_t m, uint32_t c) {
  const uint32_t r = m - c;
  // V needs operands of different sign and a result whose sign differs from m: 0x80000000 - 1 =
  // 0x7fffffff sets it. C is the unsigned borrow.
  return (r >> 31 ? N : 0) | (r == 0 ? Z : 0) | (((m ^ c) & (r ^ m)) >> 31 ? V : 0) | (c > m ? C : 0);
}

TEST_F(ChecksProgram, TablesAgainstHostReferences) {
  // Without an assembled program there is nothing to run, so the test is skipped with the
  // assembler's message instead of failing.
  if (!program().error.empty()) GTEST_SKIP() << program().error;
  boot(K4);
  ram().load(kStart, program().image);
  // Vectors 6 and 7 must point at the program's own handlers before it starts, since the CHK2 rows
  // out of bounds and the TRAPcc instructions trap on purpose.
  ram().poke32(4 * 6, at("chk_handler"));
  ram().poke32(4 * 7, at("trap_handler"));
  // The fixed seed makes each run produce the same bytes, so a failure can be repeated. Bytes are
  // taken from the top of the state because the low bits of such a generator repeat after short
  // periods.
  uint32_t seed = 0x13579bdf;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };

  // Bit fields: offsets with signs, spills and a zero width (32).
  uint8_t src[32], ins[32], chg[32];
  for (uint8_t& b : src) b = uint8_t(next() >> 24);
  for (uint32_t i = 0; i < 32; ++i) {
    // Three copies of the same bytes: the first is only read for the extracted fields, the second
    // receives BFINS and the third BFCHG. The host arrays ins and chg start out equal to theirs.
    ram().poke8(0x4000 + i, src[i]);
    ram().poke8(0x4100 + i, src[i]);
    ram().poke8(0x4200 + i, src[i]);
  }
  std::memcpy(ins, src, 32);
  std::memcpy(chg, src, 32);
  // Offsets and widths pair up by index. The fields are based at 0x4008, 8 bytes into the buffer,
  // so that even offset -16 stays inside it.
  const int32_t offsets[] = {-9, -1, 12, 35, 0, 7, 3, -16, 29, 5};
  const uint32_t widths[] = {8, 1, 20, 32, 26, 25, 30, 17, 0, 33};
  std::vector<uint32_t> fields;
  for (size_t i = 0; i < std::size(offsets); ++i) {
    fields.push_back(uint32_t(offsets[i]));
    fields.push_back(widths[i]);
    fields.push_back(next());
  }
  put_table(0x5000, fields, uint32_t(std::size(offsets)));

  // Long bounds (unsigned) and word bounds on a data register (signed).
  const uint32_t long_bounds[][3] = {{5, 1, 10},         {1, 1, 10},          {10, 1, 10},       {0, 1, 10},
                                     {11, 1, 10},        {0xffffffff, 0xfffffff0, 0x10}, {0x80000000, 0, 0xffffffff},
                                     {7, 7, 7}};
  std::vector<uint32_t> lb;
  for (const auto& b : long_bounds) lb.insert(lb.end(), {b[0], b[1], b[2]});
  put_table(0x5100, lb, uint32_t(std::size(long_bounds)));
  const uint32_t word_bounds[][3] = {{0x1234ffff, 0xfff0, 0x0010}, {0x20, 0xfff0, 0x0010}, {0x8000, 0x8000, 0x7fff},
                                     {0xfff0, 0xfff0, 0x0010},     {0x7fff, 0x8000, 0x7fff}, {0x11, 0xfff0, 0x0010}};
  std::vector<uint32_t> wb;
  // The lower bound goes into the high word, so it comes first in memory. The value stays a full
  // long: the upper half of 0x1234ffff must be ignored, leaving -1 within -16..16.
  for (const auto& b : word_bounds) wb.insert(wb.end(), {b[0], b[1] << 16 | b[2]});
  put_table(0x5200, wb, uint32_t(std::size(word_bounds)));

  // ASCII digit pairs, two to a long.
  const uint16_t digits[] = {0x3132, 0x3930, 0x3030, 0x3939, 0x3435, 0x4142, 0x2f3a, 0x3708};
  std::vector<uint32_t> dl;
  // Each pass also takes digits[i + 1], so the number of pairs has to be even.
  for (size_t i = 0; i < std::size(digits); i += 2) dl.push_back(uint32_t(digits[i]) << 16 | digits[i + 1]);
  put_table(0x5300, dl, uint32_t(std::size(digits)));

  // CAS2.L: m1, m2, c1, c2, u1, u2.
  const uint32_t swaps[][6] = {{1, 2, 1, 2, 10, 20},        {1, 2, 1, 3, 10, 20},         {1, 2, 0, 2, 10, 20},
                               {0x80000000, 5, 1, 5, 7, 8}, {9, 0x80000000, 9, 1, 7, 8}, {0, 0, 0, 0, 0xff, 0xee}};
  std::vector<uint32_t> sw;
  for (const auto& s : swaps) sw.insert(sw.end(), std::begin(s), std::end(s));
  put_table(0x5400, sw, uint32_t(std::size(swaps)));

  // Memory-indirect operands: pointers at 0x7100 into the data at 0x7400,
  // and a second table at 0x19440 for the long base displacement.
  for (uint32_t k = 0; k < 20; ++k) ram().poke32(0x7100 + 4 * k, 0x7400 + 0x20 * k);
  // Multiplying by an odd constant gives each address its own value, so an operand fetched from
  // the wrong place cannot match by accident.
  for (uint32_t a = 0x7300; a < 0x7c00; a += 4) ram().poke32(a, a * 0x9e3779b1u);
  // The pointers are stored 0x12344 too low, wrapping below zero, and only come out right once the
  // program's long outer displacement adds that amount back.
  for (uint32_t k = 0; k < 8; ++k) ram().poke32(0x19440 + 4 * k, 0x7400 + 0x10 * k - 0x12344);
  const uint32_t indexes[] = {0, 4, 8, 12};
  put_table(0x5600, std::vector<uint32_t>(std::begin(indexes), std::end(indexes)), uint32_t(std::size(indexes)));

  // The limit of 2000 slices turns a program that hangs into a failed assertion. The pc is looked
  // at only between slices, so the program has to stay at done once it gets there.
  for (int i = 0; i < 2000 && c().pc != at("done"); ++i) m68020_core_execute(100);
  ASSERT_EQ(c().pc, at("done"));

  BitString s{src, 0x4000}, bi{ins, 0x4100}, bc{chg, 0x4200};
  uint32_t out = 0x6000;
  for (size_t i = 0; i < std::size(offsets); ++i) {
    SCOPED_TRACE(testing::Message() << "field " << offsets[i] << ":" << widths[i]);
    const int32_t o = offsets[i];
    // Maps an encoded width to 1..32: 0 becomes 32 and 33 becomes 1.
    const uint32_t w = ((widths[i] - 1) & 31) + 1;
    const uint32_t v = fields[3 * i + 2];
    const uint32_t f = s.field(0x4008, o, w);
    // The test for w < 32 comes first because shifting a 32-bit value by 32 is undefined in C++; a
    // field of full width has no bits left to extend anyway.
    const uint32_t sign = w < 32 && (f >> (w - 1)) ? ~0u << w : 0;
    uint32_t first = 0;
    while (first < w && !s.get(0x4008, o, first)) ++first;
    EXPECT_EQ(ram().peek32(out), f);
    EXPECT_EQ(ram().peek32(out + 4), f | sign);
    // This is the BFFFO result: the unreduced offset plus the index of the first set bit, or
    // offset + width when the field is all zeros.
    EXPECT_EQ(ram().peek32(out + 8), uint32_t(o) + first);
    out += 12;
    // The fields overlap, so the host applies them in table order, the order in which later rows
    // see earlier changes. The low w bits of the third long are inserted, highest first.
    for (uint32_t b = 0; b < w; ++b) {
      bi.set(0x4108, o, b, (v >> (w - 1 - b)) & 1);
      bc.set(0x4208, o, b, !bc.get(0x4208, o, b));
    }
  }
  for (uint32_t i = 0; i < 32; ++i) {
    // All 32 bytes are compared, so a write that strays outside its field is caught too.
    EXPECT_EQ(ram().peek8(0x4100 + i), ins[i]) << "BFINS byte " << i;
    EXPECT_EQ(ram().peek8(0x4200 + i), chg[i]) << "BFCHG byte " << i;
  }

  uint32_t traps = 0;
  for (size_t i = 0; i < std::size(long_bounds); ++i) {
    const uint32_t zc = bounds_zc(long_bounds[i][0], long_bounds[i][1], long_bounds[i][2]);
    EXPECT_EQ(ram().peek16(0x6100 + 2 * uint32_t(i)) & (Z | C), zc) << "long bounds " << i;
    traps += (zc & C) != 0;
  }
  for (size_t i = 0; i < std::size(word_bounds); ++i) {
    const uint32_t zc = bounds_zc(int16_t(word_bounds[i][0]), int16_t(word_bounds[i][1]), int16_t(word_bounds[i][2]));
    EXPECT_EQ(ram().peek16(0x6200 + 2 * uint32_t(i)) & (Z | C), zc) << "word bounds " << i;
    traps += (zc & C) != 0;
  }
  // Register 13 is A5, the program's count of CHK2 traps. It must equal the number of rows with C
  // set: three long rows (0, 11 and 0xffffffff) and two word rows (0x20 and 0x11).
  EXPECT_EQ(c().regs[13], traps) << "CHK2 exceptions";

  for (size_t i = 0; i < std::size(digits); ++i) {
    // Adding 0xcfd0 subtracts 0x3030 modulo 0x10000, which takes the ASCII bias off both digits.
    // The pairs that are not digits do not survive the round trip: 0x4142 packs to 0x12 and
    // unpacks to 0x3132, so the UNPK check starts from p.
    const uint16_t p = pack(digits[i], 0xcfd0);
    EXPECT_EQ(ram().peek16(0x6300 + 4 * uint32_t(i)) & 0xff, p) << "PACK " << i;
    EXPECT_EQ(ram().peek16(0x6302 + 4 * uint32_t(i)), unpack(p, 0x3030)) << "UNPK " << i;
    EXPECT_EQ(ram().peek8(0x6400 + uint32_t(i)), p) << "PACK -(A2),-(A1) " << i;
  }

  for (size_t i = 0; i < std::size(swaps); ++i) {
    SCOPED_TRACE(testing::Message() << "CAS2 " << i);
    const uint32_t* e = swaps[i];
    const bool equal = e[0] == e[2] && e[1] == e[3];
    // Each result takes 18 bytes: the two memory longs, the two compare registers and a word with
    // the flags.
    const uint32_t at_out = 0x6500 + 18 * uint32_t(i);
    EXPECT_EQ(ram().peek32(at_out), equal ? e[4] : e[0]);
    EXPECT_EQ(ram().peek32(at_out + 4), equal ? e[5] : e[1]);
    EXPECT_EQ(ram().peek32(at_out + 8), equal ? e[2] : e[0]);
    EXPECT_EQ(ram().peek32(at_out + 12), equal ? e[3] : e[1]);
    // The second pair is compared only if the first matched, so the flags come from the first pair
    // that differs, or from the second when both match. Row 1 matches on 1 and then takes N and C
    // from 2 - 3.
    const uint32_t flags = e[0] != e[2] ? subtract_flags(e[0], e[2]) : subtract_flags(e[1], e[3]);
    EXPECT_EQ(ram().peek16(at_out + 16) & 0xf, flags);
  }

  auto rd = [&](uint32_t a) { return ram().peek32(a); };
  for (size_t i = 0; i < std::size(indexes); ++i) {
    SCOPED_TRACE(testing::Message() << "index " << indexes[i]);
    // Each index value produces seven longs, hence the stride of 28 bytes.
    const uint32_t x = indexes[i], a0 = 0x7100, o = 0x6600 + 28 * uint32_t(i);
    // For x = 4 the pointer at 0x7110 is 0x7480, and adding 16 and 0x20 gives the operand at
    // 0x74b0. The pre-indexed check below adds the 16 before the pointer is read, takes 0x7500
    // from 0x7120 and ends at 0x7520.
    EXPECT_EQ(rd(o), rd(rd(a0 + 0x10) + 4 * x + 0x20)) << "post-indexed, word displacements";
    EXPECT_EQ(rd(o + 4), rd(rd(a0 + 0x10 + 4 * x) + 0x20)) << "pre-indexed";
    EXPECT_EQ(rd(o + 8), rd(rd(a0 + 0x12340 + 2 * x) + 0x12344)) << "pre-indexed, long displacements";
    EXPECT_EQ(rd(o + 12), rd(rd(a0 + 0x10) + 8 * x)) << "post-indexed, no outer displacement";
    EXPECT_EQ(rd(o + 16), rd(rd(0x7110) - 4)) << "base and index suppressed";
    EXPECT_EQ(rd(o + 20), rd(rd(a0 + x) + 8)) << "no base displacement";
    EXPECT_EQ(rd(o + 24), rd(rd(0x7110))) << "absolute, memory indirect";
  }

  for (uint32_t ccr = 0; ccr < 32; ++ccr) {
    const bool z = ccr & Z, cf = ccr & C, n = ccr & N, v = ccr & V;
    // From bit 4 down, the bits record whether NE, EQ, CC, HI and LT trapped. CCR 0 gives 0x16 and
    // Z alone gives 0x0c. X plays no part, so the upper 16 CCR values repeat the results of the
    // lower 16.
    const uint32_t want = uint32_t(!z) << 4 | uint32_t(z) << 3 | uint32_t(!cf) << 2 | uint32_t(!cf && !z) << 1 |
                          uint32_t(n != v);
    EXPECT_EQ(ram().peek16(0x6700 + 2 * ccr), want) << "TRAPcc under CCR " << ccr;
  }
}

}  // namespace
}  // namespace m68020test
