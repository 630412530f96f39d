// Exception processing of the second 68000-family core by kind: frames,
// stacked PC and SR, stacks, vectors and cycles; the interrupt input with its
// level-7 edge and acknowledge results; stopped, halted and reset.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

constexpr uint32_t kUsp = 0x3000, kIsp = 0x8000, kMsp = 0x9000;

enum Entry { ILLEGAL, PRIVILEGE, TRAP_CLASS, TRAP, LINE_A, LINE_F, INTERRUPT, INTERRUPT_M };
const char* const kEntryNames[] = {"illegal", "privilege", "trap class", "TRAP", "line 1010", "line 1111",
                                   "interrupt", "interrupt with M"};

// Per entry: vector, where the core starts (SR), the stacked PC, and per kind
// (68000, 68010, 68EC020, 68020) the bytes pushed, the format word (-1 for
// the short frame), the final A7 and the cycles.
struct ExceptionCase {
  Entry entry;
  uint32_t vector;
  uint32_t start_sr;
  uint32_t stacked_pc;
  int bytes[4];
  int format[4];
  uint32_t final_a7[4];
  int cycles[4];
};

const ExceptionCase kCases[] = {
    {ILLEGAL, 4, 0x0000, 0x1000, {6, 8, 8, 8}, {-1, 0x10, 0x10, 0x10},
     {kIsp - 6, kIsp - 8, kIsp - 8, kIsp - 8}, {34, 38, 20, 20}},
    {PRIVILEGE, 8, 0x0000, 0x1000, {6, 8, 8, 8}, {-1, 0x20, 0x20, 0x20},
     {kIsp - 6, kIsp - 8, kIsp - 8, kIsp - 8}, {34, 38, 34, 34}},
    {TRAP_CLASS, 7, 0x0000, 0x1004, {6, 8, 12, 12}, {-1, 0x1c, 0x201c, 0x201c},
     {kIsp - 6, kIsp - 8, kIsp - 12, kIsp - 12}, {34, 34, 20, 20}},
    {TRAP, 35, 0x0000, 0x1002, {6, 8, 8, 8}, {-1, 0x8c, 0x8c, 0x8c},
     {kIsp - 6, kIsp - 8, kIsp - 8, kIsp - 8}, {38, 42, 24, 24}},
    {LINE_A, 10, 0x0000, 0x1000, {6, 8, 8, 8}, {-1, 0x28, 0x28, 0x28},
     {kIsp - 6, kIsp - 8, kIsp - 8, kIsp - 8}, {4, 4, 20, 20}},
    {LINE_F, 11, 0x0000, 0x1000, {6, 8, 8, 8}, {-1, 0x2c, 0x2c, 0x2c},
     {kIsp - 6, kIsp - 8, kIsp - 8, kIsp - 8}, {4, 4, 20, 20}},
    {INTERRUPT, 29, 0x0000, 0x1002, {6, 8, 8, 8}, {-1, 0x74, 0x74, 0x74},
     {kIsp - 6, kIsp - 8, kIsp - 8, kIsp - 8}, {44, 46, 30, 30}},
    // M exists on the 68020 kinds only; the 68EC020 builds no second frame.
    {INTERRUPT_M, 29, 0x3000, 0x1002, {6, 8, 8, 16}, {-1, 0x74, 0x74, 0x1074},
     {kIsp - 6, kIsp - 8, kMsp - 8, kIsp - 8}, {44, 46, 30, 30}},
};

class Exceptions : public Flat {
 protected:
  // Starts at 0x1000 in the mode of sr with USP, ISP and MSP apart.
  void start(uint32_t sr) {
    code({0x4e71, 0x4e71, 0x4e71});
    c().supervisor = 4;
    c().master = 0;
    c().regs[15] = kIsp;
    c().stack_bank[0] = kUsp;
    c().stack_bank[6] = kMsp;
    m68020_set_sr(sr);
    c().regs[5] = 0x5555;
  }
  // Runs an entry; the cycles it charged.
  int enter(Entry e) {
    switch (e) {
      case ILLEGAL: code({0x4afc}); return step();
      case LINE_A: code({0xa123}); return step();
      case LINE_F: code({0xf100}); return step();
      case PRIVILEGE: code({0x4e70}); return step();  // RESET in user state
      case TRAP_CLASS: {
        c().prev_pc = 0x1000;
        c().pc = 0x1004;
        m68000_cycles_left = 0;
        m68020_raise_trap(7);
        return -m68000_cycles_left;
      }
      case TRAP: code({0x4e43}); return step();  // TRAP #3: the row's 4 and the vector's
      case INTERRUPT:
      case INTERRUPT_M:
        c().pc = 0x1002;
        c().irq_cycles = 0;
        m68020_set_irq_level(5);
        return c().irq_cycles;
    }
    return 0;
  }
};

TEST_F(Exceptions, FramesStacksAndCyclesByKind) {
  for (const ExceptionCase& e : kCases) {
    for (const KindCase& k : kAllKinds) {
      SCOPED_TRACE(testing::Message() << kEntryNames[e.entry] << " on " << k.name);
      const int i = k.kind - 1;
      boot(k.kind);
      start(e.start_sr);
      const uint32_t sr_before = m68020_get_sr();
      const uint32_t a7_before = c().regs[15];
      const uint32_t old_slot = m68020_bank_index(c().supervisor, c().master);
      const uint32_t frame_top = c().master ? kMsp : kIsp;  // the stack the entry goes to
      const int cycles = enter(e.entry);

      EXPECT_EQ(c().pc, vector_target(e.vector));
      EXPECT_EQ(c().supervisor, 4u);
      EXPECT_EQ(c().trace1 | c().trace0, 0u);
      EXPECT_EQ(c().regs[15], e.final_a7[i]);
      if (e.entry != INTERRUPT_M || k.kind != M68020_KIND_68020) {
        EXPECT_EQ(c().stack_bank[old_slot], a7_before);  // the old stack pointer saved
      }
      EXPECT_EQ(cycles, e.cycles[i]);
      // The frame at A7: SR, PC, then the format word and the rest.
      const uint32_t sp = c().regs[15];
      EXPECT_EQ(ram().peek16(sp), sr_before);
      EXPECT_EQ(ram().peek32(sp + 2), e.stacked_pc);
      int pushed = int(frame_top - sp);
      if (e.format[i] < 0) {
        EXPECT_EQ(pushed, 6);
      } else {
        EXPECT_EQ(ram().peek16(sp + 6), uint32_t(e.format[i]) & 0xffff);
      }
      if (e.format[i] >= 0x2000) {
        EXPECT_EQ(ram().peek32(sp + 8), 0x1000u);  // the instruction's address
      }
      if (e.entry == INTERRUPT_M && k.kind == M68020_KIND_68020) {
        // The throwaway frame on the ISP above a format 0 frame on the MSP.
        EXPECT_EQ(c().master, 0u);
        EXPECT_EQ(ram().peek16(sp), sr_before | 0x2000);
        EXPECT_EQ(ram().peek16(sp + 6), 0x1074u);
        const uint32_t msp = c().stack_bank[6];
        EXPECT_EQ(msp, kMsp - 8);
        EXPECT_EQ(ram().peek16(msp), sr_before);
        EXPECT_EQ(ram().peek32(msp + 2), 0x1002u);
        EXPECT_EQ(ram().peek16(msp + 6), 0x0074u);
        pushed = int(kIsp - sp) + int(kMsp - msp);
      }
      EXPECT_EQ(pushed, e.bytes[i]);
      if (e.entry == INTERRUPT || e.entry == INTERRUPT_M) {
        EXPECT_EQ(c().irq_mask, 0x500u);
      } else {
        EXPECT_EQ(c().irq_mask, sr_before & 0x700);
      }
      EXPECT_EQ(c().regs[5], 0x5555u);
    }
  }
}

// An exception writes its frame and then reads its vector; an interrupt
// reads its vector before the frame.
TEST_F(Exceptions, MemoryTrafficOrder) {
  using A = FlatRam32::Access;
  start(0x0000);
  code({0x4afc});
  log_accesses();
  step();
  const std::vector<A> want_exception = {
      {'w', 2, kIsp - 2, 0x0010}, {'w', 4, kIsp - 6, 0x1000}, {'w', 2, kIsp - 8, 0x0000}, {'r', 4, 0x10, 0}};
  EXPECT_EQ(ram().log, want_exception);

  start(0x0000);
  c().pc = 0x1002;
  log_accesses();
  m68020_set_irq_level(2);
  const std::vector<A> want_interrupt = {
      {'r', 4, 0x68, 0}, {'w', 2, kIsp - 2, 0x0068}, {'w', 4, kIsp - 6, 0x1002}, {'w', 2, kIsp - 8, 0x0000}};
  EXPECT_EQ(ram().log, want_interrupt);
}

TEST_F(Exceptions, VectorBaseAndZeroVectors) {
  c().vbr = 0x10000;
  for (uint32_t v = 0; v < 256; ++v) ram().poke32(0x10000 + 4 * v, 0x50000 + 16 * v);
  start(0x0000);
  code({0x4afc});
  step();
  EXPECT_EQ(c().pc, 0x50040u);
  // A zero long at an exception's vector is the new PC; at an interrupt's
  // vector it sends the core to vector 15.
  ram().poke32(0x10000 + 4 * 4, 0);
  start(0x0000);
  code({0x4afc});
  step();
  EXPECT_EQ(c().pc, 0u);
  ram().poke32(0x10000 + 4 * 29, 0);
  start(0x0000);
  m68020_set_irq_level(5);
  EXPECT_EQ(c().pc, 0x50000u + 16 * 15);
  EXPECT_EQ(c().irq_cycles, 30);  // the cycles of the vector asked for
}

int ack_result;
int ack_level;
int ack(int level) {
  ack_level = level;
  return ack_result;
}

TEST_F(Exceptions, AcknowledgeResults) {
  struct Case {
    int result;
    int vector;  // -1: nothing taken
  } cases[] = {{M68K_ACK_AUTOVECTOR, 24 + 4}, {M68K_ACK_SPURIOUS, 24}, {0x40, 0x40}, {2, 2},
               {255, 255},                   {256, -1},              {-3, -1},     {0x7fffffff, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.result);
    c().irq_level = 0;
    c().irq_cycles = 0;
    start(0x0000);
    c().pc = 0x1002;
    c().halt_bits = 1;  // stopped: any accepted level ends it, even one then refused
    m68020_set_int_ack_hook(ack);
    ack_result = k.result;
    m68020_set_irq_level(4);
    EXPECT_EQ(ack_level, 4);
    EXPECT_EQ(c().halt_bits, 0u);
    if (k.vector < 0) {
      EXPECT_EQ(c().pc, 0x1002u);
      EXPECT_EQ(c().supervisor, 0u);
      EXPECT_EQ(c().regs[15], kUsp);
      EXPECT_EQ(c().irq_cycles, 0);
    } else {
      EXPECT_EQ(c().pc, vector_target(uint32_t(k.vector)));
      EXPECT_EQ(ram().peek16(c().regs[15] + 6), uint32_t(k.vector) * 4);
    }
  }
}

TEST_F(Exceptions, LevelSevenIsTakenOnItsEdge) {
  EXPECT_EQ(c().irq_mask, 0x700u);  // after reset
  m68020_set_int_ack_hook(ack);
  ack_result = M68K_ACK_AUTOVECTOR;
  m68020_set_irq_level(6);  // below the mask: waits
  EXPECT_EQ(c().pc, kStart);
  m68020_set_irq_level(7);
  EXPECT_EQ(c().pc, vector_target(31));
  EXPECT_EQ(c().irq_mask, 0x700u);
  c().pc = 0x2000;
  m68020_set_irq_level(7);  // held: not taken again
  EXPECT_EQ(c().pc, 0x2000u);
  m68020_check_interrupts();  // the pending check has no edge
  EXPECT_EQ(c().pc, 0x2000u);
  m68020_set_irq_level(0);
  m68020_set_irq_level(7);
  EXPECT_EQ(c().pc, vector_target(31));
  // Held level 7 is taken again once the mask falls below it.
  c().pc = 0x2000;
  m68020_set_sr(0x2600);
  EXPECT_EQ(c().pc, vector_target(31));
}

TEST_F(Exceptions, RequestAtTheMaskWaitsUntilTheMaskFalls) {
  m68020_set_sr(0x2300);
  m68020_set_irq_level(3);
  EXPECT_EQ(c().pc, kStart);
  m68020_set_sr(0x2200);
  EXPECT_EQ(c().pc, vector_target(27));
  EXPECT_EQ(c().irq_level, 0u);  // the default acknowledge clears the request
}

TEST_F(Exceptions, HaltBlocksInterrupts) {
  m68020_set_sr(0x2000);
  c().halt_bits = 2;
  m68020_set_irq_level(5);
  EXPECT_EQ(c().pc, kStart);
  EXPECT_EQ(c().halt_bits, 2u);
  EXPECT_EQ(c().irq_level, 0x500u);
  c().halt_bits = 3;
  m68020_set_irq_level(6);
  EXPECT_EQ(c().halt_bits, 2u);  // the STOP bit goes, the halt stays
  EXPECT_EQ(c().pc, kStart);
}

TEST_F(Exceptions, ResetKeepsTheInputLevel) {
  m68020_set_sr(0x0700);
  c().regs[15] = 0x1234;  // USP
  c().vbr = 0x400;
  c().halt_bits = 3;
  c().regs[3] = 0x33;
  m68020_set_irq_level(3);
  EXPECT_EQ(c().pc, kStart);
  m68020_pulse_reset();
  EXPECT_EQ(c().irq_level, 0x300u);
  EXPECT_EQ(c().halt_bits, 0u);
  EXPECT_EQ(c().vbr, 0u);
  EXPECT_EQ(m68020_get_sr() & 0xff00, 0x2700u);
  EXPECT_EQ(c().regs[15], kStackTop);
  EXPECT_EQ(c().stack_bank[0], 0x1234u);
  EXPECT_EQ(c().regs[3], 0x33u);
  EXPECT_EQ(c().pc, kStart);
  m68020_set_sr(0x2000);
  EXPECT_EQ(c().pc, vector_target(27));
}

TEST_F(Exceptions, HooksFallBackToTheirDefaults) {
  EXPECT_EQ(m68020_set_int_ack_hook(ack), ack);
  EXPECT_EQ(c().irq_ack_hook, ack);
  const M68020AckHook d = m68020_set_int_ack_hook(nullptr);
  EXPECT_NE(d, nullptr);
  c().irq_level = 0x300;
  EXPECT_EQ(d(3), M68K_ACK_AUTOVECTOR);
  EXPECT_EQ(c().irq_level, 0u);
  EXPECT_EQ(m68020_set_bkpt_ack_hook(nullptr)(17), 17u);
  EXPECT_EQ(m68020_set_pc_change_hook(nullptr)(0x1234), 0x1234u);
  EXPECT_EQ(m68020_set_fc_hook(nullptr)(5), 5u);
  m68020_set_reset_hook(nullptr)();
  m68020_set_insn_hook(nullptr)();
}

}  // namespace
}  // namespace m68020test
