// Program control and system instructions: branches, DBcc, Scc, jumps and
// returns with the 24-bit PC, the status-register moves, traps and checks,
// the exception handlers of illegal opcodes, the 68010 switch and RESET.
#include "cpu/m68000/m68k_fixture.h"

using namespace m68ktest;

class m68000Flow : public Core {
 protected:
  // The 6-byte frame at A7: SR, then PC.
  uint32_t stacked_sr() { return peek16(a(7)); }
  uint32_t stacked_pc() { return peek32(a(7) + 2); }
};

TEST_F(m68000Flow, BranchToOddTargetRaisesAddressError) {
  set_a(7, 0x8000);
  go("bra_odd");
  const uint32_t opc = at("bra_odd");
  EXPECT_EQ(step(), 10);  // BRA's own count; the address error adds nothing
  EXPECT_EQ(pc(), vector_target(3));
  EXPECT_EQ(stacked_pc(), opc - 1);
  EXPECT_EQ(a(7), 0x8000u - 6);
}

TEST_F(m68000Flow, BranchNotTakenSkipsTheWord) {
  set_ccr(0);
  go("beq_w_not_taken");
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(pc(), at("beq_w_not_taken") + 4);
}

TEST_F(m68000Flow, DbfCountsTheLowWord) {
  set_d(0, 0);
  go("dbf_loop");
  EXPECT_EQ(step(), 12);
  EXPECT_EQ(d(0), 0xffffu);
  EXPECT_EQ(pc(), at("dbf_loop") + 4);
  set_d(0, 0x00050003);
  go("dbf_loop");
  EXPECT_EQ(step(), 10);
  EXPECT_EQ(d(0), 0x00050002u);
  EXPECT_EQ(pc(), at("dbf_loop"));
}

TEST_F(m68000Flow, JumpTargetTopByteFollowsIntoTheReturnAddress) {
  set_a(7, 0x8000);
  set_a(0, 0x80000000u | at("bsr_after_jmp"));
  go("jmp_a0");
  EXPECT_EQ(step(), 16);
  EXPECT_EQ(pc(), at("bsr_after_jmp"));
  EXPECT_EQ(step(), 18);  // BSR.W
  EXPECT_EQ(pc(), at("bsr_after_jmp") + 0x40);
  EXPECT_EQ(peek32(a(7)), 0x80000000u | (at("bsr_after_jmp") + 4));
  go("rts_plain");
  EXPECT_EQ(step(), 16);
  EXPECT_EQ(pc(), at("bsr_after_jmp") + 4);  // masked again
}

TEST_F(m68000Flow, JumpToOddAddress) {
  set_a(7, 0x8000);
  set_a(0, 0x1235);
  go("jmp_odd");
  EXPECT_EQ(step(), 16);
  EXPECT_EQ(pc(), vector_target(3));
  EXPECT_EQ(stacked_pc(), 0x1233u);
}

TEST_F(m68000Flow, MoveToSrSwitchesStacks) {
  set_a(7, 0x8000);
  edit([](M68000Context& c) { c.USP = 0x9000; });
  go("move_to_sr_super");
  EXPECT_EQ(step(), 12);
  EXPECT_EQ(sr(), 0x0700u);
  EXPECT_EQ(a(7), 0x9000u);
  EXPECT_EQ(regs().ISP, 0x8000u);
  set_sr(0x2000);
  set_a(7, 0x8000);
  go("move_to_sr_2700");
  step();
  EXPECT_EQ(a(7), 0x8000u);
  EXPECT_EQ(sr(), 0x2700u);
}

TEST_F(m68000Flow, MoveToSrInUserModeIsAPrivilegeViolation) {
  set_a(7, 0x8000);
  set_sr(0x0000);  // user mode; A7 becomes the user stack
  set_a(7, 0x9000);
  edit([](M68000Context& c) { c.ISP = 0x8000; });
  set_d(0, 0x2700);
  go("move_to_sr_user");
  log_accesses();
  EXPECT_EQ(step(), 12 + 38);
  EXPECT_EQ(pc(), vector_target(8));
  EXPECT_EQ(regs().USP, 0x9000u);
  EXPECT_EQ(a(7), 0x8000u - 6);
  EXPECT_EQ(stacked_pc(), at("move_to_sr_user"));
  EXPECT_EQ(stacked_sr() & 0x2000, 0u);  // the frame's SR shows user mode
  for (const auto& acc : accesses()) {  // the frame and the vector, no operand
    if (acc.kind == 'r') {
      EXPECT_EQ(acc.address, 4u * 8);
    }
  }
}

TEST_F(m68000Flow, CcrAndSrLogic) {
  set_sr(0x2700);
  go("move_to_ccr_ff");
  EXPECT_EQ(step(), 12);
  EXPECT_EQ(sr(), 0x271fu);
  go("andi_ccr");
  EXPECT_EQ(step(), 20);
  EXPECT_EQ(sr(), 0x270fu);
  go("eori_sr");
  EXPECT_EQ(step(), 20);
  EXPECT_EQ(sr(), 0x2710u);
  // RTR takes X N Z V C from the word and leaves the upper byte.
  set_a(7, 0x8000);
  poke16(0x8000, 0xff1f);
  poke32(0x8002, at("nop_plain"));
  set_sr(0x2700);
  go("rtr_plain");
  EXPECT_EQ(step(), 20);
  EXPECT_EQ(sr(), 0x271fu);
  EXPECT_EQ(pc(), at("nop_plain"));
}

TEST_F(m68000Flow, Chk) {
  set_a(7, 0x8000);
  set_d(0, 150);
  set_ccr(N | Z | C);
  go("chk_above");
  EXPECT_EQ(step(), 10 + 44);
  EXPECT_EQ(pc(), vector_target(6));
  EXPECT_EQ(stacked_pc(), at("chk_above") + 4);
  EXPECT_EQ(stacked_sr() & (N | Z | C), Z | C);  // N cleared, Z and C kept
  set_a(7, 0x8000);
  set_d(0, 0xffff);
  set_ccr(0);
  go("chk_below");
  step();
  EXPECT_EQ(pc(), vector_target(6));
  EXPECT_EQ(stacked_sr() & N, N);
  set_d(0, 100);
  go("chk_inside");
  EXPECT_EQ(step(), 10);
  EXPECT_EQ(pc(), at("chk_inside") + 4);
}

TEST_F(m68000Flow, TrapAndTrapv) {
  set_a(7, 0x8000);
  set_ccr(0);
  go("trapv_plain");
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(pc(), at("trapv_plain") + 2);
  set_ccr(V);
  go("trapv_plain");
  EXPECT_EQ(step(), 4 + 38);
  EXPECT_EQ(pc(), vector_target(7));
  EXPECT_EQ(stacked_pc(), at("trapv_plain") + 2);
  set_a(7, 0x8000);
  go("trap_15");
  EXPECT_EQ(step(), 38);
  EXPECT_EQ(pc(), peek32(0xbc));
  EXPECT_EQ(pc(), vector_target(47));
  EXPECT_EQ(stacked_pc(), at("trap_15") + 2);
}

TEST_F(m68000Flow, SccWritesWithoutReading) {
  set_a(0, 0x7000);
  go("st_mem");
  log_accesses();
  EXPECT_EQ(step(), 8 + 4);
  ASSERT_EQ(accesses().size(), 1u);
  EXPECT_EQ(accesses()[0].kind, 'w');
  EXPECT_EQ(peek8(0x7000), 0xff);
  go("sf_d0");
  EXPECT_EQ(step(), 4);
  go("st_d0");
  EXPECT_EQ(step(), 6);
}

TEST_F(m68000Flow, MoveUsp) {
  set_a(0, 0x4444);
  go("move_usp");
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(a(1), 0x4444u);
  EXPECT_EQ(regs().USP, 0x4444u);
}

// Opcodes with exception handlers of their own: vector, stacked PC (the
// opcode's address) and cycles.
TEST_F(m68000Flow, IllegalLineAAndLineF) {
  const struct {
    const char* label;
    uint32_t vector;
  } cases[] = {{"illegal_op", 4}, {"unassigned", 4}, {"line_a", 10}, {"line_f", 11}, {"movec_off", 4},
               {"rtd_off", 4},     {"from_ccr_on", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    set_a(7, 0x8000);
    go(c.label);
    EXPECT_EQ(step(), 38);
    EXPECT_EQ(pc(), vector_target(c.vector));
    EXPECT_EQ(stacked_pc(), at(c.label));
  }
}

TEST_F(m68000Flow, The68010FormsWithTheSwitchOn) {
  edit([](M68000Context& c) { c.m68010_mode = 1; });
  set_ccr(X | C);
  set_d(0, 0xffffffff);
  go("from_ccr_on");
  EXPECT_EQ(step(), 6);
  EXPECT_EQ(d(0), 0xffff0011u);
  set_d(0, 0x1000);
  go("movec_off");  // MOVEC D0,VBR
  EXPECT_EQ(step(), 4);
  EXPECT_EQ(regs().VBR, 0x1000u);
  EXPECT_EQ(m68000_get_reg(M68K_REG_VBR), 0x1000u);
  set_a(7, 0x8000);
  poke32(0x8000, at("nop_plain"));
  go("rtd_off");  // RTD #4
  EXPECT_EQ(step(), 16);
  EXPECT_EQ(pc(), at("nop_plain"));
  EXPECT_EQ(a(7), 0x8008u);
}

namespace {
int hook_word = -1;
void reset_hook(int next_word) { hook_word = next_word; }
}  // namespace

TEST_F(m68000Flow, ResetGoesOnWithoutACounterTest) {
  go("reset_plain");
  // RESET (132) and the NOP after it run in one budget of 0.
  EXPECT_EQ(m68000_execute(0), 132 + 4);
  EXPECT_EQ(pc(), at("reset_plain") + 4);
  m68000_set_reset_callback(reset_hook);
  hook_word = -1;
  go("reset_plain");
  m68000_execute(0);
  EXPECT_EQ(hook_word, 0x4e71);  // the word after RESET
  m68000_set_reset_callback(nullptr);
}

TEST_F(m68000Flow, ExceptionFromUserModeSwitchesToTheSupervisorStack) {
  set_a(7, 0x8000);
  set_sr(0x0000);
  set_a(7, 0x9000);
  go("trap_15");
  step();
  EXPECT_EQ(regs().USP, 0x9000u);
  EXPECT_EQ(a(7), 0x8000u - 6);
  EXPECT_EQ(sr() & 0x2000, 0x2000u);
  EXPECT_EQ(stacked_sr() & 0x2000, 0u);
}
