// Interrupts: NMI, the maskable line in modes 0, 1 and 2, where held-back
// interrupts are taken, and the daisy chain.
#include <gtest/gtest.h>

#include <deque>

#include "cpu/z80/z80.h"
#include "z80_harness.h"

using namespace z80test;

namespace {

struct AckLog {
  int calls = 0;
  int line = -1;
  std::deque<int> answers;  // next results of the acknowledge callback
};
AckLog acks;

int ack(int line) {
  acks.calls++;
  acks.line = line;
  if (acks.answers.empty()) return 0xff;
  int a = acks.answers.front();
  acks.answers.pop_front();
  return a;
}

unsigned stack_word(uint32_t sp) { return bus.ram[sp] | bus.ram[(sp + 1) & 0xffff] << 8; }

class z80Interrupts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(machine_ready());
    bus_reset();
    cpu_reset();
    acks = AckLog{};
    z80_set_irq_ack_callback(ack);
    z80.SP.d = 0xf000;
  }
};

TEST_F(z80Interrupts, NmiIsTakenOnTheRisingEdge) {
  cpu_set_pc(0x1234);
  z80.IFF1 = z80.IFF2 = 1;
  z80_set_irq_line(CPU_NMI_LINE, 1);
  EXPECT_EQ(z80.PC.d, 0x0066u);
  EXPECT_EQ(z80.SP.d, 0xeffeu);
  EXPECT_EQ(stack_word(0xeffe), 0x1234u);
  EXPECT_EQ(z80.IFF1, 0);
  EXPECT_EQ(z80.IFF2, 1);
  EXPECT_EQ(z80.prev_pc, -1);
  EXPECT_EQ(z80.interrupt_cycles, 11);
  EXPECT_EQ(acks.calls, 0);
  z80_set_irq_line(CPU_NMI_LINE, 1);  // still asserted: nothing
  EXPECT_EQ(z80.SP.d, 0xeffeu);
  z80_set_irq_line(CPU_NMI_LINE, 0);
  z80_set_irq_line(CPU_NMI_LINE, 1);
  EXPECT_EQ(z80.SP.d, 0xeffcu);
  EXPECT_EQ(stack_word(0xeffc), 0x0066u);
  EXPECT_EQ(z80.interrupt_cycles, 22);
  // Owed cycles are charged by the next slice.
  EXPECT_EQ(z80_execute(1), 4 + 22);
}

TEST_F(z80Interrupts, NmiLeavesHaltPastTheOpcode) {
  poke(0x2000, {0x76});
  cpu_set_pc(0x2000);
  z80_execute(10);
  ASSERT_EQ(z80.HALT, 1);
  z80_set_irq_line(CPU_NMI_LINE, 1);
  EXPECT_EQ(z80.HALT, 0);
  EXPECT_EQ(stack_word(z80.SP.d), 0x2001u);
}

TEST_F(z80Interrupts, RetnAfterNmiTakesThePendingInterrupt) {
  z80.IM = 1;
  z80.IFF1 = z80.IFF2 = 1;
  poke(0x0066, {0xed, 0x45});  // RETN
  cpu_set_pc(0x1234);
  z80_set_irq_line(CPU_NMI_LINE, 1);
  z80_set_irq_line(0, 1);  // held back: IFF1 is clear
  EXPECT_EQ(acks.calls, 0);
  EXPECT_EQ(z80.irq_state, 1);
  cpu_set_pc(z80.PC.d);
  EXPECT_EQ(z80_execute(1), 14 + 11 + 13);  // RETN, then the NMI's and the IRQ's owed cycles
  EXPECT_EQ(acks.calls, 1);
  EXPECT_EQ(z80.PC.d, 0x0038u);
  EXPECT_EQ(stack_word(z80.SP.d), 0x1234u);  // the popped address
  EXPECT_EQ(z80.IFF1, 0);
}

TEST_F(z80Interrupts, RetnCopiesIff2) {
  poke(0x1000, {0xed, 0x45});
  poke(0xf000, {0x00, 0x20});
  z80.IFF1 = 0;
  z80.IFF2 = 0;
  cpu_set_pc(0x1000);
  z80_execute(1);
  EXPECT_EQ(z80.IFF1, 0);
  EXPECT_EQ(z80.PC.d, 0x2000u);
}

TEST_F(z80Interrupts, DisabledInterruptWaitsForTheInstructionAfterEi) {
  z80.IM = 1;
  poke(0x1000, {0xfb, 0x04});  // EI; INC B
  z80_set_irq_line(0, 1);
  EXPECT_EQ(acks.calls, 0);
  cpu_set_pc(0x1000);
  EXPECT_EQ(z80_execute(1), 4 + 4 + 13);
  EXPECT_EQ(z80.BC.d, 0x0100u);  // INC B ran first
  EXPECT_EQ(z80.PC.d, 0x0038u);
  EXPECT_EQ(stack_word(z80.SP.d), 0x1002u);
  EXPECT_EQ(acks.calls, 1);
  EXPECT_EQ(acks.line, 0);
}

TEST_F(z80Interrupts, HaltAfterEiIsLeftAtOnce) {
  z80.IM = 1;
  poke(0x1000, {0xfb, 0x76});  // EI; HALT
  z80_set_irq_line(0, 1);
  cpu_set_pc(0x1000);
  EXPECT_EQ(z80_execute(1), 4 + 4 + 13);  // nothing burnt
  EXPECT_EQ(z80.HALT, 0);
  EXPECT_EQ(z80.PC.d, 0x0038u);
  EXPECT_EQ(stack_word(z80.SP.d), 0x1002u);
}

TEST_F(z80Interrupts, HaltIsLeftByAnInterrupt) {
  z80.IM = 1;
  z80.IFF1 = z80.IFF2 = 1;
  poke(0x3000, {0x76});
  cpu_set_pc(0x3000);
  z80_execute(100);
  ASSERT_EQ(z80.HALT, 1);
  z80_set_irq_line(0, 1);
  EXPECT_EQ(z80.HALT, 0);
  EXPECT_EQ(z80.PC.d, 0x0038u);
  EXPECT_EQ(stack_word(z80.SP.d), 0x3001u);
}

TEST_F(z80Interrupts, AcceptanceByMode) {
  struct Case {
    const char* what;
    int im;
    int vector;
    uint32_t pc;
    bool pushed;
    int cycles;
  };
  const Case cases[] = {
      {"IM 0 RST 38h (default vector)", 0, 0xff, 0x0038, true, 13},
      {"IM 0 CALL", 0, 0xcd1234, 0x1234, true, 19},
      {"IM 0 JP", 0, 0xc31234, 0x1234, false, 12},
      {"IM 0 not an RST opcode", 0, 0x10, 0x0010, true, 13},
      {"IM 1", 1, 0x1234, 0x0038, true, 13},
      {"IM 2", 2, 0x10, 0xbeef, true, 17},
  };
  for (const Case& c : cases) {
    bus_reset();
    cpu_reset();
    z80_set_irq_ack_callback(ack);
    acks = AckLog{};
    acks.answers = {c.vector};
    poke(0x8010, {0xef, 0xbe});
    z80.I = 0x80;
    z80.IM = static_cast<uint8_t>(c.im);
    z80.IFF1 = z80.IFF2 = 1;
    z80.SP.d = 0xf000;
    cpu_set_pc(0x4321);
    z80_set_irq_line(0, 1);
    EXPECT_EQ(acks.calls, 1) << c.what;
    EXPECT_EQ(z80.PC.d, c.pc) << c.what;
    EXPECT_EQ(z80.SP.d, c.pushed ? 0xeffeu : 0xf000u) << c.what;
    if (c.pushed) {
      EXPECT_EQ(stack_word(0xeffe), 0x4321u) << c.what;
    }
    EXPECT_EQ(z80.interrupt_cycles, c.cycles) << c.what;
    EXPECT_EQ(z80.IFF1, 0) << c.what;
    EXPECT_EQ(z80.IFF2, 0) << c.what;
    EXPECT_EQ(z80.prev_pc, -1) << c.what;
  }
}

TEST_F(z80Interrupts, AcceptanceRepointsTheFetchBases) {
  z80.IFF1 = 1;
  acks.answers = {0xcf};
  cpu_set_pc(0x2000);
  z80_set_irq_line(0, 1);  // RST 08h: into the bank at 0x0000-0x000f
  EXPECT_EQ(z80.PC.d, 0x0008u);
  EXPECT_EQ(fetch_region_handler, HANDLER_BANK1);
}

TEST_F(z80Interrupts, ClearingTheLineChangesOnlyItsState) {
  z80_set_irq_line(0, 1);
  z80_set_irq_line(0, 0);
  EXPECT_EQ(z80.irq_state, 0);
  EXPECT_EQ(acks.calls, 0);
}

// ---- the daisy chain --------------------------------------------------------

// Devices that count their calls; ack returns 0x10 + position and marks the
// device under service, as a peripheral of the family does.
struct Device {
  int acks = 0, retis = 0;
};
Device devices[4];
int device_ack(int param) {
  devices[param].acks++;
  return 0x10 + 2 * param;
}
void device_reti(int param) { devices[param].retis++; }

class z80Daisy : public z80Interrupts {
 protected:
  void SetUp() override {
    z80Interrupts::SetUp();
    for (Device& d : devices) d = Device{};
    for (int i = 0; i < 3; i++) chain_[i] = {nullptr, device_ack, device_reti, i};
    chain_[3] = {nullptr, nullptr, nullptr, -1};
    z80_reset(chain_);
    z80_set_irq_ack_callback(ack);
    z80.SP.d = 0xf000;
    z80.IM = 2;
    z80.I = 0x80;
    // Vector table: device k at 0x8010 + 2k points to 0x5000 + 0x100k.
    for (int k = 0; k < 3; k++) poke(0x8010 + 2 * k, {0x00, static_cast<uint8_t>(0x50 + k)});
  }
  // A device reports its new state by asserting the line.
  void report(int position, int state) {
    acks.answers.push_back(position << 8 | state);
    z80_set_irq_line(0, 1);
  }
  Z80DaisyEntry chain_[4];
};

TEST_F(z80Daisy, ServiceMasksLowerRequests) {
  z80.IFF1 = 1;
  report(1, 2);  // device 1 under service
  report(0, 1);  // device 0 requests: masked
  EXPECT_EQ(z80.service_irq, 1);
  EXPECT_EQ(z80.request_irq, -1);
  EXPECT_EQ(devices[0].acks, 0);
  EXPECT_EQ(z80.IFF1, 1);
  EXPECT_EQ(acks.line, 0);
  report(2, 1);  // device 2 requests: above the one under service
  EXPECT_EQ(z80.service_irq, 1);
  EXPECT_EQ(devices[2].acks, 1);
  EXPECT_EQ(z80.PC.d, 0x5200u);
  EXPECT_EQ(z80.request_irq, -1);
}

TEST_F(z80Daisy, ScanOrderGivesRequestAndService) {
  // With interrupts disabled the scan result stays visible.
  report(0, 1);
  report(1, 2);
  report(2, 1);
  EXPECT_EQ(z80.service_irq, 1);
  EXPECT_EQ(z80.request_irq, 2);
}

TEST_F(z80Daisy, HighestRequestWinsAndRetiReachesTheDeviceUnderService) {
  z80.IFF1 = z80.IFF2 = 1;
  report(0, 1);  // taken at once
  ASSERT_EQ(devices[0].acks, 1);
  EXPECT_EQ(z80.PC.d, 0x5000u);
  EXPECT_EQ(z80.interrupt_cycles, 17);
  report(0, 2);  // the device marks itself under service
  EXPECT_EQ(z80.service_irq, 0);
  // Its service routine: EI; RETI.
  poke(0x5000, {0xfb, 0xed, 0x4d});
  cpu_set_pc(0x5000);
  z80_execute(1);
  EXPECT_EQ(devices[0].retis, 1);
  EXPECT_EQ(z80.PC.d, 0u);        // back where the interrupt was taken
  EXPECT_EQ(z80.service_irq, 0);  // until the device reports its new state
  EXPECT_EQ(z80.IFF1, 1);
  report(0, 0);
  EXPECT_EQ(z80.service_irq, -1);
  EXPECT_EQ(z80.request_irq, -1);
}

TEST_F(z80Daisy, TheSameStateAgainChangesNothing) {
  report(1, 1);
  ASSERT_EQ(z80.request_irq, 1);
  z80.request_irq = 2;  // marker: the scan must not run again
  report(1, 1);
  EXPECT_EQ(z80.request_irq, 2);
}

TEST_F(z80Daisy, ClearingTheLineKeepsTheChainState) {
  report(1, 1);
  z80_set_irq_line(0, 0);
  EXPECT_EQ(z80.irq_state, 0);
  EXPECT_EQ(z80.int_state[1], 1);
  EXPECT_EQ(z80.request_irq, 1);
}

TEST_F(z80Daisy, AcceptWithoutARequestOnlyLeavesHalt) {
  poke(0x2000, {0x76});
  cpu_set_pc(0x2000);
  z80_execute(10);
  z80.IFF1 = 1;
  z80_accept_interrupt();
  EXPECT_EQ(z80.HALT, 0);
  EXPECT_EQ(z80.PC.d, 0x2001u);
  EXPECT_EQ(z80.IFF1, 1);
  EXPECT_EQ(z80.SP.d, 0xf000u);
  EXPECT_EQ(z80.interrupt_cycles, 0);
}

TEST_F(z80Daisy, AnswersOutsideTheChainAreIgnored) {
  z80.IFF1 = 1;
  report(3, 1);  // no device 3 in a chain of three
  report(-1, 1);
  EXPECT_EQ(z80.request_irq, -1);
  EXPECT_EQ(z80.int_state[3], 0);
  EXPECT_EQ(z80.IFF1, 1);
}

TEST_F(z80Daisy, DevicesWithoutAckOrRetiFunctions) {
  chain_[1].ack = nullptr;
  chain_[1].reti = nullptr;
  z80_reset(chain_);
  z80_set_irq_ack_callback(ack);
  z80.SP.d = 0xf000;
  z80.IM = 2;
  z80.I = 0x80;
  poke(0x80ff, {0x34, 0x12});
  z80.IFF1 = 1;
  report(1, 1);  // vector 0xff: the word at 0x80ff
  EXPECT_EQ(z80.PC.d, 0x1234u);
  report(1, 2);
  poke(0x1234, {0xed, 0x4d});
  cpu_set_pc(0x1234);
  z80_execute(1);  // RETI: nothing to call
  EXPECT_EQ(z80.service_irq, 1);
}

TEST_F(z80Daisy, RetiWithoutServiceCallsNothing) {
  poke(0x1000, {0xed, 0x5d});  // a RETI mirror
  poke(0xf000, {0x00, 0x30});
  cpu_set_pc(0x1000);
  EXPECT_EQ(z80_execute(1), 14);
  EXPECT_EQ(z80.PC.d, 0x3000u);
  for (Device& d : devices) EXPECT_EQ(d.retis, 0);
}

TEST_F(z80Daisy, ALoadedStateIsKeptInsideTheInstalledChain) {
  z80.irq_max = 4;
  z80.request_irq = 3;
  z80.service_irq = 5;
  for (const StateSaveFunc& f : state_save_registry().postload)
    if (f.tag == 1) f.func();
  EXPECT_EQ(z80.irq_max, 3);
  EXPECT_EQ(z80.request_irq, -1);
  EXPECT_EQ(z80.service_irq, -1);
  z80.request_irq = 2;
  for (const StateSaveFunc& f : state_save_registry().postload)
    if (f.tag == 1) f.func();
  EXPECT_EQ(z80.request_irq, 2);
}

}  // namespace
