// Supervisor and trap instructions of the second 68000-family core by kind:
// RTE and its frame formats, TRAP, TRAPV, TRAPcc, RESET, STOP, the moves to
// and from CCR, SR and USP, and MOVEC.
#include <gtest/gtest.h>

#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020test {
namespace {

using Supervisor = Flat;

constexpr uint32_t kIsp = 0x8000, kMsp = 0x9000, kUsp = 0x3000;

// Pushes a frame as an exception of the kind would: returns A7.
uint32_t push_frame(FlatRam32& ram, uint32_t sp, uint32_t sr, uint32_t pc, int format, uint32_t vector_offset,
                    uint32_t extra = 0) {
  if (format == 2) {
    sp -= 4;
    ram.poke32(sp, extra);
  }
  if (format >= 0) {
    sp -= 2;
    ram.poke16(sp, uint16_t(format << 12 | vector_offset));
  }
  sp -= 4;
  ram.poke32(sp, pc);
  sp -= 2;
  ram.poke16(sp, uint16_t(sr));
  return sp;
}

TEST_F(Supervisor, RteByKindAndFormat) {
  struct Case {
    const char* name;
    int kind;
    int format;  // -1: the 68000's short frame
    int popped;  // bytes; -1 for a format error
  } cases[] = {
      {"68000", M68020_KIND_68000, -1, 6},        {"68010 format 0", M68020_KIND_68010, 0, 8},
      {"68010 format 2", M68020_KIND_68010, 2, -1}, {"68010 format 8", M68020_KIND_68010, 8, -1},
      {"68020 format 0", M68020_KIND_68020, 0, 8},  {"68020 format 2", M68020_KIND_68020, 2, 12},
      {"68EC020 format 2", M68020_KIND_68EC020, 2, 12}, {"68020 format 3", M68020_KIND_68020, 3, -1},
      {"68020 format 9", M68020_KIND_68020, 9, -1},
  };
  const int rte_cycles[] = {20, 24, 20, 20};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    c().regs[15] = push_frame(ram(), kIsp, 0x2015, 0x4000, k.format, 0x10, 0x1234);
    const uint32_t frame = c().regs[15];
    code({0x4e73});
    const int cycles = step();
    if (k.popped >= 0) {
      EXPECT_EQ(cycles, rte_cycles[k.kind - 1]);
      EXPECT_EQ(c().pc, 0x4000u);
      EXPECT_EQ(c().regs[15], frame + uint32_t(k.popped));
      EXPECT_EQ(m68020_get_sr(), 0x2015u);
    } else {
      // Vector 14 below the rejected frame, with the RTE's own address.
      EXPECT_EQ(cycles, 4);
      EXPECT_EQ(c().pc, vector_target(14));
      EXPECT_EQ(c().regs[15], frame - 8);
      EXPECT_EQ(ram().peek16(frame - 2), 0x0038u);
      EXPECT_EQ(ram().peek32(frame - 6), kStart);
    }
  }
}

TEST_F(Supervisor, RteInUserStateIsAPrivilegeViolation) {
  const int want[] = {34, 38, 34, 34};
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    m68020_set_sr(0x0000);
    c().regs[15] = kUsp;
    code({0x4e73});
    EXPECT_EQ(step(), want[k.kind - 1]);
    EXPECT_EQ(c().pc, vector_target(8));
    EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);
    if (k.kind != M68020_KIND_68000) {
      EXPECT_EQ(ram().peek16(c().regs[15] + 6), 0x0020u);
    }
  }
}

// An interrupt taken with M set on the 68020 and the RTE that ends it: both
// stack pointers come back exactly.
TEST_F(Supervisor, RteAfterAnInterruptWithMRestoresBothStacks) {
  c().stack_bank[6] = kMsp;
  c().stack_bank[0] = kUsp;
  c().regs[15] = kIsp;
  m68020_set_sr(0x3000);  // S, M, mask 0: A7 is the MSP
  ASSERT_EQ(c().regs[15], kMsp);
  code({0x4e71});
  ram().poke16(vector_target(29), 0x4e73);  // the handler is an RTE
  m68020_set_irq_level(5);
  EXPECT_EQ(c().regs[15], kIsp - 8);
  EXPECT_EQ(c().master, 0u);
  EXPECT_EQ(step(), 20 + 30);  // the RTE, and the interrupt charged by this call
  EXPECT_EQ(c().pc, kStart);
  EXPECT_EQ(m68020_get_sr(), 0x3000u);
  EXPECT_EQ(c().regs[15], kMsp);
  EXPECT_EQ(m68020_get_register(nullptr, M68020_R_ISP), kIsp);
  EXPECT_EQ(m68020_get_register(nullptr, M68020_R_USP), kUsp);
}

TEST_F(Supervisor, RteLoweringTheMaskTakesThePendingInterrupt) {
  m68020_set_irq_level(3);  // waits under mask 7
  c().regs[15] = push_frame(ram(), kIsp, 0x2000, 0x4000, 0, 0);
  code({0x4e73});
  step();
  EXPECT_EQ(c().pc, vector_target(27));
  EXPECT_EQ(ram().peek32(c().regs[15] + 2), 0x4000u);  // the returned-to PC
  EXPECT_EQ(c().regs[15], kIsp - 8);
}

TEST_F(Supervisor, AStackOfThrowawayFramesEnds) {
  uint32_t sp = kIsp;
  for (int i = 0; i < 12; ++i) sp = push_frame(ram(), sp, 0x2700, 0x5000, 1, 0x74);
  c().regs[15] = sp;
  code({0x4e73});
  EXPECT_EQ(step(), 4);  // the ninth throwaway frame is a format error
  EXPECT_EQ(c().pc, vector_target(14));
  EXPECT_EQ(c().regs[15], sp + 8 * 8 - 8);
}

TEST_F(Supervisor, Traps) {
  struct Case {
    const char* name;
    int kind;
    uint16_t op;
    std::initializer_list<uint16_t> operands;
    uint32_t ccr;
    int cycles;
    uint32_t vector;  // 0: no exception
    uint32_t stacked_pc;
    int format;  // -1 short frame
  } cases[] = {
      {"TRAP #3 68000", M68020_KIND_68000, 0x4e43, {}, 0, 38, 35, kStart + 2, -1},
      {"TRAP #15 68010", M68020_KIND_68010, 0x4e4f, {}, 0, 42, 47, kStart + 2, 0x00bc},
      {"TRAP #0 68020", M68020_KIND_68020, 0x4e40, {}, 0, 24, 32, kStart + 2, 0x0080},
      {"TRAPV clear", M68020_KIND_68000, 0x4e76, {}, 0, 4, 0, 0, 0},
      {"TRAPV 68000", M68020_KIND_68000, 0x4e76, {}, 2, 38, 7, kStart + 2, -1},
      {"TRAPV 68010", M68020_KIND_68010, 0x4e76, {}, 2, 38, 7, kStart + 2, 0x001c},
      {"TRAPV 68EC020", M68020_KIND_68EC020, 0x4e76, {}, 2, 24, 7, kStart + 2, 0x201c},
      {"TRAPF", M68020_KIND_68020, 0x51fc, {}, 0, 4, 0, kStart + 2, 0},
      {"TRAPF.W", M68020_KIND_68020, 0x51fa, {0x1111}, 0, 6, 0, kStart + 4, 0},
      {"TRAPF.L", M68020_KIND_68020, 0x51fb, {0x1111, 0x2222}, 0, 8, 0, kStart + 6, 0},
      {"TRAPT", M68020_KIND_68020, 0x50fc, {}, 0, 24, 7, kStart + 2, 0x201c},
      {"TRAPEQ.W taken", M68020_KIND_68020, 0x57fa, {0x1111}, 4, 26, 7, kStart + 4, 0x201c},
      {"TRAPEQ.L taken", M68020_KIND_68020, 0x57fb, {0x1111, 0x2222}, 4, 28, 7, kStart + 6, 0x201c},
      {"TRAPcc on the 68EC020", M68020_KIND_68EC020, 0x50fa, {0x1111}, 0, 20, 4, kStart, 0x0010},
      {"TRAPcc on the 68000", M68020_KIND_68000, 0x50fc, {}, 0, 34, 4, kStart, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    std::vector<uint16_t> words = {k.op};
    words.insert(words.end(), k.operands.begin(), k.operands.end());
    uint32_t a = kStart;
    for (uint16_t w : words) {
      ram().poke16(a, w);
      a += 2;
    }
    code(kStart, {k.op});
    m68020_set_ccr(k.ccr);
    EXPECT_EQ(step(), k.cycles);
    if (k.vector == 0) {
      if (k.stacked_pc != 0) {
        EXPECT_EQ(c().pc, k.stacked_pc);
      }
      EXPECT_EQ(c().regs[15], kStackTop);
      continue;
    }
    EXPECT_EQ(c().pc, vector_target(k.vector));
    const uint32_t sp = c().regs[15];
    EXPECT_EQ(ram().peek32(sp + 2), k.stacked_pc);
    if (k.format < 0) {
      EXPECT_EQ(sp, kStackTop - 6);
    } else {
      EXPECT_EQ(ram().peek16(sp + 6), uint32_t(k.format));
      if (k.format >= 0x2000) {
        EXPECT_EQ(ram().peek32(sp + 8), kStart);
      }
    }
  }
}

int reset_calls;
void count_reset() { ++reset_calls; }

TEST_F(Supervisor, ResetCallsItsHookOnce) {
  const int want[] = {132, 130, 518, 518};
  for (const KindCase& k : kAllKinds) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    reset_calls = 0;
    m68020_set_reset_hook(count_reset);
    c().regs[3] = 0x33;
    code({0x4e70});
    EXPECT_EQ(step(), want[k.kind - 1]);
    EXPECT_EQ(reset_calls, 1);
    EXPECT_EQ(c().pc, kStart + 2);
    EXPECT_EQ(m68020_get_sr() & 0xff00, 0x2700u);
    m68020_set_sr(0x0000);
    code({0x4e70});
    step();
    EXPECT_EQ(reset_calls, 1);
    EXPECT_EQ(c().pc, vector_target(8));
  }
}

TEST_F(Supervisor, Stop) {
  // A level already above the new mask: taken inside STOP, the STOP bit
  // clears, the slice ends.
  m68020_set_irq_level(4);
  code({0x4e72, 0x2000, 0x4e71});
  EXPECT_EQ(m68020_core_execute(100), 100 + 8 + 30);  // the slice, STOP, the interrupt
  EXPECT_EQ(c().halt_bits, 0u);
  EXPECT_EQ(c().pc, vector_target(28));
  EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart + 4);  // after the STOP

  // STOP #0 waits in user state until an interrupt.
  boot(M68020_KIND_68000);
  c().stack_bank[0] = kUsp;
  code({0x4e72, 0x0000});
  EXPECT_EQ(m68020_core_execute(50), 54);
  EXPECT_EQ(c().halt_bits, 1u);
  EXPECT_EQ(c().supervisor, 0u);
  EXPECT_EQ(c().regs[15], kUsp);
  EXPECT_EQ(c().pc, kStart + 4);
  EXPECT_EQ(m68020_core_execute(50), 50);
  EXPECT_EQ(c().pc, kStart + 4);
  m68020_set_irq_level(1);
  EXPECT_EQ(c().halt_bits, 0u);
  EXPECT_EQ(c().pc, vector_target(25));
  EXPECT_EQ(c().irq_cycles, 44);

  // In user state STOP is a privilege violation; the immediate is not taken.
  boot(M68020_KIND_68010);
  m68020_set_sr(0x0000);
  code({0x4e72, 0x2700});
  EXPECT_EQ(step(), 38);
  EXPECT_EQ(c().halt_bits, 0u);
  EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);
}

TEST_F(Supervisor, StatusRegisterMoves) {
  struct Case {
    const char* name;
    int kind;
    uint32_t sr_before;
    std::initializer_list<uint16_t> words;
    uint32_t sr_after;
    uint32_t vector;  // 0: none
  } cases[] = {
      {"MOVE #$3700,SR 68010", M68020_KIND_68010, 0x2700, {0x46fc, 0x3700}, 0x2700, 0},
      {"MOVE #$3700,SR 68020", M68020_KIND_68020, 0x2700, {0x46fc, 0x3700}, 0x3700, 0},
      {"MOVE #$FFFF,SR user", M68020_KIND_68000, 0x0000, {0x46fc, 0xffff}, 0x2000, 8},
      {"MOVE #$FFFF,CCR", M68020_KIND_68000, 0x0000, {0x44fc, 0xffff}, 0x001f, 0},
      {"MOVE #$00E0,CCR", M68020_KIND_68000, 0x001f, {0x44fc, 0x00e0}, 0x0000, 0},
      {"MOVE SR,D0 user 68000", M68020_KIND_68000, 0x0004, {0x40c0}, 0x0004, 0},
      {"MOVE SR,D0 user 68010", M68020_KIND_68010, 0x0004, {0x40c0}, 0x2004, 8},
      {"MOVE CCR,D0 68000", M68020_KIND_68000, 0x2700, {0x42c0}, 0x2700, 4},
      {"MOVE A0,USP user", M68020_KIND_68000, 0x0000, {0x4e60}, 0x2000, 8},
      {"MOVEC user 68010", M68020_KIND_68010, 0x0000, {0x4e7a, 0x0801}, 0x2000, 8},
      {"MOVEC 68000", M68020_KIND_68000, 0x2700, {0x4e7a, 0x0801}, 0x2700, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boot(k.kind);
    c().stack_bank[6] = kMsp;
    c().stack_bank[0] = kUsp;
    m68020_set_sr(k.sr_before);
    c().regs[0] = 0x12345678;
    code(k.words);
    step();
    EXPECT_EQ(m68020_get_sr() & 0xff1f, k.sr_after);
    if (k.vector != 0) {
      EXPECT_EQ(c().pc, vector_target(k.vector));
      EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart);  // no extension word was taken
      EXPECT_EQ(c().regs[0], 0x12345678u);
    } else {
      EXPECT_EQ(c().pc, kStart + 2 * uint32_t(k.words.size()));
    }
  }
  // A privileged form in user state reads no operand: (A0)+ stays.
  for (const KindCase& k : kAllKinds) {
    boot(k.kind);
    m68020_set_sr(0x0000);
    c().regs[8] = 0x5000;
    log_accesses();
    code({0x46d8});  // MOVE (A0)+,SR
    step();
    EXPECT_EQ(c().regs[8], 0x5000u) << k.name;
    EXPECT_EQ(ram().log.front().kind, 'w') << k.name;  // the frame; no read came first
  }
  // MOVE SR,D0 on the 68000 in user state keeps the upper word of D0.
  boot(M68020_KIND_68000);
  m68020_set_sr(0x0004);
  c().regs[0] = 0x12345678;
  code({0x40c0});
  step();
  EXPECT_EQ(c().regs[0], 0x12340004u);
  // MOVE CCR,(A0)+ on the 68010 writes one word; on the 68000 A0 stays.
  boot(M68020_KIND_68010);
  c().regs[8] = 0x5000;
  m68020_set_ccr(0x11);
  log_accesses();
  code({0x42d8});
  step();
  const std::vector<FlatRam32::Access> want = {{'w', 2, 0x5000, 0x0011}};
  EXPECT_EQ(ram().log, want);
  EXPECT_EQ(c().regs[8], 0x5002u);
  boot(M68020_KIND_68000);
  c().regs[8] = 0x5000;
  code({0x42d8});
  step();
  EXPECT_EQ(c().regs[8], 0x5000u);
}

TEST_F(Supervisor, MoveToSrSwitchesStacksAndTakesPendingInterrupts) {
  c().stack_bank[0] = kUsp;
  c().stack_bank[6] = kMsp;
  c().regs[15] = kIsp;
  code({0x46fc, 0x3700});
  step();
  EXPECT_EQ(c().regs[15], kMsp);
  EXPECT_EQ(c().stack_bank[4], kIsp);
  code({0x46fc, 0x0000});
  step();
  EXPECT_EQ(c().regs[15], kUsp);
  EXPECT_EQ(c().stack_bank[6], kMsp);

  // MOVE (A7)+,SR raises A7 before the SR is loaded.
  boot(M68020_KIND_68020);
  c().stack_bank[0] = kUsp;
  ram().poke16(kStackTop, 0x0000);
  code({0x46df});
  step();
  EXPECT_EQ(c().stack_bank[4], kStackTop + 2);
  EXPECT_EQ(c().regs[15], kUsp);

  boot(M68020_KIND_68020);
  m68020_set_irq_level(2);
  code({0x46fc, 0x2100, 0x4e71});
  step();
  EXPECT_EQ(c().pc, vector_target(26));
  EXPECT_EQ(ram().peek32(c().regs[15] + 2), kStart + 4);
}

TEST_F(Supervisor, MoveUsp) {
  c().regs[8 + 3] = 0xabcd;
  code({0x4e63, 0x4e6c});  // MOVE A3,USP; MOVE USP,A4
  EXPECT_EQ(step(), 2);
  EXPECT_EQ(c().stack_bank[0], 0xabcdu);
  step();
  EXPECT_EQ(c().regs[12], 0xabcdu);
  code({0x4e67});  // MOVE A7,USP copies the active supervisor pointer
  step();
  EXPECT_EQ(c().stack_bank[0], kStackTop);
}

// Control registers by kind and direction; 0x003 and 0x805 exist nowhere.
TEST_F(Supervisor, MovecByKindRegisterAndDirection) {
  struct Reg {
    uint32_t number;
    bool on_010;  // the 68010 and 68EC020 have it; the 68020 has all
  } regs[] = {{0x000, true},  {0x001, true},  {0x002, false}, {0x800, true},  {0x801, true},
              {0x802, false}, {0x803, false}, {0x804, false}, {0x003, false}, {0x805, false}};
  for (int kind : {M68020_KIND_68010, M68020_KIND_68EC020, M68020_KIND_68020}) {
    for (const Reg& r : regs) {
      for (int write : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " reg " << std::hex << r.number << " write " << write);
        boot(kind);
        const bool exists = (r.on_010 || kind == M68020_KIND_68020) && r.number != 0x003 && r.number != 0x805;
        c().regs[2] = 0xfffffff5;  // D2
        code({uint16_t(write ? 0x4e7b : 0x4e7a), uint16_t(0x2000 | r.number)});
        const int cycles = step();
        if (!exists) {
          EXPECT_EQ(c().pc, vector_target(4));
          EXPECT_EQ(cycles, kind == M68020_KIND_68010 ? 38 : 20);
          EXPECT_EQ(c().regs[2], 0xfffffff5u);
          continue;
        }
        EXPECT_EQ(c().pc, kStart + 4);
        if (write) {
          const uint32_t want = r.number <= 1 ? 5 : 0xfffffff5;
          code({0x4e7a, uint16_t(0x3000 | r.number)});  // read it back into D3
          step();
          EXPECT_EQ(c().regs[3], want);
        }
      }
    }
  }
  // With M clear ISP is A7 and MSP its slot; with M set the other way round.
  boot(M68020_KIND_68020);
  c().regs[0] = 0x1111;
  code({0x4e7b, 0x0804, 0x4e7b, 0x1803});  // MOVEC D0,ISP; MOVEC D1,MSP
  c().regs[1] = 0x2222;
  step();
  step();
  EXPECT_EQ(c().regs[15], 0x1111u);
  EXPECT_EQ(c().stack_bank[6], 0x2222u);
  m68020_set_sr(0x3700);
  code({0x4e7b, 0x0804});
  c().regs[0] = 0x3333;
  step();
  EXPECT_EQ(c().stack_bank[4], 0x3333u);
  EXPECT_EQ(c().regs[15], 0x2222u);
}

}  // namespace
}  // namespace m68020test
