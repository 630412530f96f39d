// Short programs assembled from programs.s and run on flat RAM: a MOVEM block
// copy, recursion through LINK/UNLK frames, and interrupts taken above the
// mask and held back at or below it.
#include "cpu/m68000/m68k_fixture.h"

using namespace m68ktest;

class m68000Program : public Core {
 protected:
  const char* source() const override { return "programs"; }
  bool own_vectors() const override { return true; }
  // Runs until the program stops (or the budget is gone).
  void run_to_stop(int budget = 100000) {
    for (int i = 0; i < 100 && regs().INT_LEVEL != 0x80; ++i) m68000_execute(budget / 100);
    ASSERT_EQ(regs().INT_LEVEL, 0x80u) << "the program did not reach its STOP";
  }
};

TEST_F(m68000Program, MovemBlockCopy) {
  go("copy_start");
  run_to_stop();
  const uint32_t src = at("src_block");
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(peek32(0x6000 + 4 * i), 0x01020304u + i * 0x04040404u) << i;
  EXPECT_EQ(peek32(0x5ffc), src + 256);
  EXPECT_EQ(peek32(0x6100), 0u);  // nothing past the block
}

TEST_F(m68000Program, RecursionThroughStackFrames) {
  set_a(7, 0x8000);
  go("frame_start");
  run_to_stop();
  EXPECT_EQ(peek32(0x5000), 210u);  // 20 + 19 + ... + 1
  EXPECT_EQ(peek32(0x5004), 0x8000u);
  // The innermost frame (n = 0): its local, saved A6 and return address.
  const uint32_t frame = 0x8000 - 21 * 16;
  EXPECT_EQ(peek32(frame), 0u);
  EXPECT_EQ(peek32(frame + 8), at("sum") + 0x14);  // returns after the inner BSR

}

TEST_F(m68000Program, InterruptsAboveTheMaskOnly) {
  set_a(7, 0x8000);
  go("irq_start");
  m68000_execute(200);  // the mask goes to 2; the loop runs
  const uint32_t loop = at("irq_start") + 10;
  EXPECT_EQ(sr() & 0x0700, 0x0200u);
  m68000_set_irq_line(1, 1);  // below the mask: held
  m68000_execute(200);
  m68000_set_irq_line(2, 1);  // at the mask: held, replacing level 1
  m68000_execute(200);
  EXPECT_EQ(peek16(0x5200), 0u);
  m68000_set_irq_line(3, 1);  // above: taken at once
  m68000_execute(200);
  m68000_set_irq_line(5, 1);
  m68000_execute(200);
  m68000_set_irq_line(7, 1);
  m68000_execute(200);
  EXPECT_EQ(peek16(0x5200), 3u);
  EXPECT_EQ(peek8(0x5100), 3);
  EXPECT_EQ(peek8(0x5101), 5);
  EXPECT_EQ(peek8(0x5102), 7);
  EXPECT_EQ(peek8(0x5103), 0);
  EXPECT_EQ(sr() & 0x0700, 0x0200u);  // RTE put the mask back
  EXPECT_EQ(a(7), 0x8000u);
  EXPECT_TRUE(pc() == loop || pc() == loop + 2);
  EXPECT_GT(d(0), 40u);  // the loop ran between the interrupts
}
