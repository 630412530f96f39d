// Addressing modes and data movement: MOVE, MOVEA, MOVEQ, MOVEM, MOVEP, LEA,
// PEA, EXG, SWAP, EXT, LINK, UNLK and the undocumented forms among them.
#include "cpu/m68000/m68k_fixture.h"

using namespace m68ktest;

class m68000Data : public Core {};

// A byte push moves A7 by two to keep it even, so it goes to 0x7ffe and not 0x7fff.
TEST_F(m68000Data, ByteAccessThroughA7StepsByTwo) {
  set_a(7, 0x8000);
  set_d(0, 0x12345678);
  go("move_b_predec_a7");
  step();
  EXPECT_EQ(a(7), 0x7ffeu);
  EXPECT_EQ(peek8(0x7ffe), 0x78);
  go("move_b_postinc_a7");
  // Clears D0 so that the 0x78 read back can only come from memory.
  set_d(0, 0);
  step();
  EXPECT_EQ(a(7), 0x8000u);
  EXPECT_EQ(d(0), 0x78u);
}

// MOVE sets N and Z from the data, clears V and C and leaves X alone. The word form keeps the
// upper half of D0.
TEST_F(m68000Data, MoveFlagsAndCycles) {
  set_d(0, 0x11112222);
  set_ccr(X | Z | V | C);
  go("move_w_imm");
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(d(0), 0x11118000u);
  EXPECT_EQ(ccr(), X | N);
  go("move_l_imm0");
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(d(0), 0u);
  EXPECT_EQ(ccr(), X | Z);
}

TEST_F(m68000Data, MoveCyclesByMode) {
  set_a(0, 0x3000);
  set_a(1, 0x4000);
  set_d(1, 0x00010004);
  poke32(0x3008, 0xcafef00d);
  go("move_l_predec");
  EXPECT_EQ(step(), 14);
  // The destination is decremented by the operand size, 4 for a long, before the write.
  EXPECT_EQ(a(1), 0x3ffcu);
  go("move_w_ind_ind");
  EXPECT_EQ(step(), 12);
  go("move_l_index_absl");
  EXPECT_EQ(step(), 34);
  EXPECT_EQ(peek32(0x123456), 0xcafef00du);
}

// A word moved to an address register fills all 32 bits with its sign.
TEST_F(m68000Data, MoveaSignExtendsAndLeavesFlags) {
  set_ccr(N | C);
  go("movea_w_imm");
  step();
  EXPECT_EQ(a(0), 0xffffffffu);
  EXPECT_EQ(ccr(), N | C);
}

TEST_F(m68000Data, UndocumentedForms) {
  set_a(3, 0xabcdef12);
  // All ones in D0 make it visible that just the low byte is replaced.
  set_d(0, 0xffffffff);
  go("move_b_from_an");  // MOVE.B A3,D0
  step();
  EXPECT_EQ(d(0), 0xffffff12u);
  go("moveq_bit8");  // 0x71FF
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(d(0), 0xffffffffu);
  EXPECT_EQ(ccr(), N);
  // The upper half starts as 0x1234 to show that it is overwritten by copies of bit 15.
  set_d(0, 0x12348000);
  go("ext_l_alt");  // 0x49C0 as EXT.L
  step();
  EXPECT_EQ(d(0), 0xffff8000u);
}

TEST_F(m68000Data, IndexRegisterWordOrLong) {
  set_a(0, 0x30001);
  // The low word alone is -1 while the whole register is 0x1ffff, so the two forms reach different
  // addresses.
  set_d(1, 0x0001ffff);
  poke16(0x30000, 0x1111);  // A0 - 1: the low word of D1 as index
  poke16(0x50000, 0x2222);  // A0 + 0x1FFFF: all of D1
  go("index_word");
  step();
  EXPECT_EQ(d(0) & 0xffff, 0x1111u);
  go("index_long");
  step();
  EXPECT_EQ(d(0) & 0xffff, 0x2222u);
}

TEST_F(m68000Data, MovemStoresDescendingAndCounts) {
  // Distinct values identify each register in the stored block. Fifteen registers of 4 bytes take
  // 60 bytes, and A7 itself is not among them.
  for (int i = 0; i < 8; ++i) set_d(i, 0x100 + i);
  for (int i = 0; i < 7; ++i) set_a(i, 0x200 + i);
  set_a(7, 0x8000);
  go("movem_save_all");
  EXPECT_EQ(step(), 8 + 15 * 8);
  EXPECT_EQ(a(7), 0x8000u - 60);
  EXPECT_EQ(peek32(0x8000 - 4), 0x206u);   // A6 at the highest address
  EXPECT_EQ(peek32(0x8000 - 60), 0x100u);  // D0 at the lowest
}

TEST_F(m68000Data, MovemWordsSignExtendIntoDataRegisters) {
  // The word 0x8000 has its sign bit set, so a load that left the upper half alone would give
  // 0x00008000.
  set_a(0, 0x5000);
  poke16(0x5000, 0x8000);
  set_d(0, 0);
  go("movem_w_load");
  EXPECT_EQ(step(), 4);  // (An)+ charges no base
  EXPECT_EQ(d(0), 0xffff8000u);
  EXPECT_EQ(a(0), 0x5002u);
}

TEST_F(m68000Data, MovemPostincrementLeavesTheFinalAddress) {
  set_a(0, 0x5000);
  poke32(0x5000, 0x11111111);
  // This value is meant for A0, which is also the pointer. The final address 0x5008 must win over
  // it.
  poke32(0x5004, 0x22222222);
  go("movem_l_load_an");
  log_accesses();
  step();
  EXPECT_EQ(d(0), 0x11111111u);
  EXPECT_EQ(a(0), 0x5008u);
  EXPECT_EQ(accesses().size(), 2u);  // one read per register, none after
}

TEST_F(m68000Data, MovepMovesAlternateBytes) {
  set_a(0, 0x6000);
  set_d(1, 0x12345678);
  // The bytes go out high byte first to every second address, from 0x6000 to 0x6006.
  go("movep_l_store");
  log_accesses();
  EXPECT_EQ(step(), 36);
  ASSERT_EQ(accesses().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(accesses()[size_t(i)].kind, 'w');
    EXPECT_EQ(accesses()[size_t(i)].size, 1);
    EXPECT_EQ(accesses()[size_t(i)].address, 0x6000u + 2 * uint32_t(i));
  }
  EXPECT_EQ(peek8(0x6000), 0x12);
  EXPECT_EQ(peek8(0x6006), 0x78);
  // The word load reads 0x12 and 0x34 from 0x6000 and 0x6002, and the upper half of D1 must keep
  // its 0xaaaa.
  set_d(1, 0xaaaaaaaa);
  go("movep_w_load");
  EXPECT_EQ(step(), 28);
  EXPECT_EQ(d(1), 0xaaaa1234u);
}

TEST_F(m68000Data, LinkAndUnlink) {
  // LINK saves A6 at 0x0ffc, points A6 there and moves A7 down 8 more to 0x0ff4. UNLK undoes this
  // from A6 alone, so it depends on the frame just built.
  set_a(6, 0xdeadbeef);
  set_a(7, 0x1000);
  go("link_a6");
  EXPECT_EQ(step(), 16);
  EXPECT_EQ(a(7), 0x0ff4u);
  EXPECT_EQ(a(6), 0x0ffcu);
  EXPECT_EQ(peek32(0x0ffc), 0xdeadbeefu);
  go("unlk_a6");
  EXPECT_EQ(step(), 12);
  EXPECT_EQ(a(6), 0xdeadbeefu);
  EXPECT_EQ(a(7), 0x1000u);
}

TEST_F(m68000Data, ExgSwapExt) {
  set_d(1, 1);
  set_a(2, 2);
  go("exg_d_a");
  EXPECT_EQ(step(), 6);
  EXPECT_EQ(d(1), 2u);
  EXPECT_EQ(a(2), 1u);
  // N comes from bit 31 of the swapped value, and V and C are set first to show them cleared.
  set_d(0, 0x0000ffff);
  set_ccr(V | C);
  go("swap_d0");
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(d(0), 0xffff0000u);
  EXPECT_EQ(ccr(), N);
  // The word form extends bit 7 through bit 15 and must leave the upper 0x1234 alone.
  set_d(0, 0x12345680);
  go("ext_w");
  step();
  EXPECT_EQ(d(0), 0x1234ff80u);
  EXPECT_EQ(ccr(), N);
}

TEST_F(m68000Data, LeaAndPea) {
  set_a(0, 0x100);
  // The index is -16, so 0x100 - 0x10 + 2 gives 0xf2.
  set_d(1, 0xfffffff0);
  go("lea_index");
  EXPECT_EQ(step(), 26);
  EXPECT_EQ(a(1), 0xf2u);
  set_a(7, 0x8000);
  go("pea_abs");
  EXPECT_EQ(step(), 28);
  EXPECT_EQ(a(7), 0x7ffcu);
  // PEA pushes the address itself, not the contents of memory at 0x1234.
  EXPECT_EQ(peek32(0x7ffc), 0x1234u);
}
