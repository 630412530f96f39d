// The 6821 PIA by the datasheet's control-register tables: each case is a
// short program of register accesses and line changes, checked by what the
// chip hands its callbacks and what the reads give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/pia6821.h"

namespace {

std::string events;
uint8_t port_input[2];
void note(const std::string& e) { events += e + " "; }
std::string hex(int v) {
  char t[8];
  snprintf(t, sizeof t, "%02x", v & 0xff);
  return t;
}

uint8_t port_a_in(uint32_t) { return port_input[0]; }
uint8_t port_b_in(uint32_t) { return port_input[1]; }
void port_a_out(uint32_t, uint8_t d) { note("A=" + hex(d)); }
void port_b_out(uint32_t, uint8_t d) { note("B=" + hex(d)); }
void ca2_out(uint32_t, uint8_t d) { note("CA2=" + std::to_string(d)); }
void cb2_out(uint32_t, uint8_t d) { note("CB2=" + std::to_string(d)); }
void irq_a(int s) { note("IRQA=" + std::to_string(s)); }
void irq_b(int s) { note("IRQB=" + std::to_string(s)); }

const PiaConfig wired = {port_a_in, port_b_in, nullptr, nullptr, nullptr, nullptr,
                         port_a_out, port_b_out, ca2_out, cb2_out, irq_a, irq_b};

// One step: a register write or read (checked), a line or an input change.
enum Op { W, R, CA1, CA2, CB1, CB2, IN_A };
struct Step {
  Op op;
  int arg;    // offset, or the line level, or the input
  int value;  // data written, or the value a read must give
};

class pia_Chip : public testing::Test {
 protected:
  void SetUp() override {
    pia_unconfigure_all();
    pia_configure(0, 0, &wired);
    pia_reset_all();
    events.clear();
    port_input[0] = port_input[1] = 0;
  }
  void TearDown() override { pia_unconfigure_all(); }

  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.op) {
        case W: pia_register_write(0, s.arg, s.value); break;
        case R: EXPECT_EQ(pia_register_read(0, s.arg), s.value) << "read of offset " << s.arg; break;
        case CA1: pia_set_ca1(0, s.arg); break;
        case CA2: pia_set_ca2(0, s.arg); break;
        case CB1: pia_set_cb1(0, s.arg); break;
        case CB2: pia_set_cb2(0, s.arg); break;
        case IN_A: port_input[0] = static_cast<uint8_t>(s.arg); break;
      }
    }
  }
};

TEST_F(pia_Chip, ControlRegisterTable) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* events;
  } cases[] = {
      {"after reset offset 0 is DDR A, then bit 2 selects the port",
       {{W, 0, 0xff}, {R, 0, 0xff}, {W, 1, 0x04}, {W, 0, 0x55}}, "A=00 A=55 "},
      {"reads mix output and input by DDR",
       {{W, 0, 0x0f}, {W, 1, 0x04}, {W, 0, 0x05}, {IN_A, 0xa0, 0}, {R, 0, 0xa5}}, "A=00 A=05 "},
      {"the flag bits are never stored", {{W, 1, 0xc4}, {R, 1, 0x04}}, ""},
      {"CA1 falling edge, enabled: flag and interrupt, a data read clears them",
       {{W, 1, 0x05}, {CA1, 1, 0}, {CA1, 0, 0}, {R, 1, 0x85}, {R, 0, 0x00}, {R, 1, 0x05}},
       "IRQA=1 IRQA=0 "},
      {"CA1 rising edge: the falling one does nothing",
       {{W, 1, 0x07}, {CA1, 1, 0}, {CA1, 0, 0}, {R, 1, 0x87}}, "IRQA=1 "},
      {"flag without enable: no interrupt", {{W, 1, 0x04}, {CA1, 1, 0}, {CA1, 0, 0}, {R, 1, 0x84}}, ""},
      {"a DDR read leaves the flag", {{W, 1, 0x01}, {CA1, 1, 0}, {CA1, 0, 0}, {R, 0, 0x00}, {R, 1, 0x81}},
       "IRQA=1 "},
      {"CA2 input rising edge with IRQ2 enabled; bit 6 only while CA2 is an input",
       {{W, 1, 0x1c}, {CA2, 1, 0}, {R, 1, 0x5c}, {W, 1, 0x2c}, {R, 1, 0x2c}}, "IRQA=1 CA2=1 "},
      {"CA2 input falling edge", {{W, 1, 0x0c}, {CA2, 1, 0}, {CA2, 0, 0}, {R, 1, 0x4c}}, "IRQA=1 "},
      {"CA2 read strobe restored by CA1 (0x24)",
       {{W, 1, 0x24}, {CA1, 1, 0}, {CA1, 0, 0}, {R, 0, 0}, {CA1, 1, 0}, {CA1, 0, 0}}, "CA2=1 CA2=0 CA2=1 "},
      {"CA2 read strobe restored by E (0x2C)", {{W, 1, 0x2c}, {R, 0, 0}, {R, 0, 0}},
       "CA2=1 CA2=0 CA2=1 CA2=0 CA2=1 "},
      {"a port B read strobes nothing", {{W, 3, 0x2c}, {R, 2, 0}}, "CB2=1 "},
      {"CB2 write strobe restored by E (0x2C)", {{W, 3, 0x2c}, {W, 2, 0x12}}, "CB2=1 CB2=0 CB2=1 "},
      {"CB2 write strobe restored by CB1, port B unread meanwhile (0x24)",
       {{W, 3, 0x24}, {CB1, 1, 0}, {CB1, 0, 0}, {W, 2, 0x12}, {CB1, 1, 0}, {CB1, 0, 0}}, "CB2=1 CB2=0 CB2=1 "},
      {"set/reset output: 0x3C sets CA2 once, 0x34 drives it low",
       {{W, 1, 0x3c}, {W, 1, 0x3c}, {W, 1, 0x34}}, "CA2=1 CA2=0 "},
      {"port B side: CB1 interrupt cleared by a port B read",
       {{W, 3, 0x05}, {CB1, 1, 0}, {CB1, 0, 0}, {R, 3, 0x85}, {R, 2, 0x00}}, "IRQB=1 IRQB=0 "},
      {"a DDR write that changes nothing sends nothing", {{W, 2, 0x00}, {W, 2, 0x30}, {W, 2, 0x30}}, "B=00 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    run(c.steps);
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(pia_Chip, AlternateAddressingSwapsOffsetsOneAndTwo) {
  pia_configure(0, PIA_ALTERNATE_ORDER, &wired);
  run({{W, 0, 0xff}, {W, 2, 0x04}, {W, 0, 0x55}, {R, 2, 0x04}, {W, 1, 0xf0}, {R, 1, 0xf0}, {R, 3, 0x00}});
  EXPECT_EQ(events, "A=00 A=55 B=00 ");
}

TEST_F(pia_Chip, ChipsOutsideTheRangeAreIgnored) {
  pia_configure(8, 0, &wired);
  pia_configure(-1, 0, &wired);
  pia_register_write(8, 1, 0x04);
  pia_set_ca1(8, 1);
  EXPECT_EQ(pia_register_read(8, 1), 0);
  EXPECT_EQ(pia0_read(1), 0x00);
  EXPECT_EQ(events, "");
}

TEST_F(pia_Chip, ResetKeepsTheWiring) {
  run({{W, 0, 0x0f}, {W, 1, 0x05}});
  pia_reset_all();
  events.clear();
  run({{R, 1, 0x00}, {R, 0, 0x00}, {W, 1, 0x04}, {W, 0, 0x0f}});
  EXPECT_EQ(events, "") << "DDR A is 0 after the reset";
  run({{W, 1, 0x00}, {W, 0, 0x01}});
  EXPECT_EQ(events, "A=01 ") << "the config is still there";
}

// Several chips on one interrupt callback: it stays active while any drives it.
std::vector<int> shared_calls;
void shared_irq(int state) { shared_calls.push_back(state); }

TEST_F(pia_Chip, SharedInterruptHoldsUntilEveryFlagIsCleared) {
  const PiaConfig on_a = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, shared_irq, nullptr};
  const PiaConfig on_b = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr, shared_irq};
  struct Case {
    const PiaConfig* second;
    int second_control;  // offset of the second chip's interrupting side
  } cases[] = {{&on_a, 1}, {&on_b, 3}};
  for (const Case& c : cases) {
    pia_unconfigure_all();
    pia_configure(0, 0, &on_a);
    pia_configure(3, 0, c.second);
    pia_reset_all();
    shared_calls.clear();
    pia_register_write(0, 1, 0x05);
    pia_register_write(3, c.second_control, 0x05);
    pia_set_ca1(0, 1);
    pia_set_ca1(0, 0);
    c.second_control == 1 ? (pia_set_ca1(3, 1), pia_set_ca1(3, 0)) : (pia_set_cb1(3, 1), pia_set_cb1(3, 0));
    pia_register_read(0, 0);                       // the first chip lets go
    pia_register_read(3, c.second_control - 1);    // then the second
    EXPECT_EQ(shared_calls, (std::vector<int>{1, 1, 1, 0})) << c.second_control;
  }
}

// The handler families: chip and kind from the name.
TEST_F(pia_Chip, HandlerFamilies) {
  pia_configure(5, 0, &wired);
  pia5_write(0, 0xff);  // DDR A of chip 5
  EXPECT_EQ(events, "A=00 ");
  pia5_port_a_in(0, 0x3c);
  EXPECT_EQ(pia5_port_a_in_read(0), 0x3c);
  pia5_port_b_in(0, 0xc3);
  EXPECT_EQ(pia5_port_b_in_read(0), 0xc3);
  EXPECT_EQ(pia_port_a_input(0), 0) << "chip 0 untouched";
  pia5_cb1_in(0, 7);
  EXPECT_EQ(pia5_cb1_read(0), 1);
  EXPECT_EQ(pia5_ca1_read(0), 0);
  pia5_ca2_in(0, 1);
  EXPECT_EQ(pia5_ca2_read(0), 1);
  pia5_cb2_in(0, 1);
  EXPECT_EQ(pia5_cb2_read(0), 1);
  pia5_ca1_in(0, 1);
  EXPECT_EQ(pia5_ca1_read(0), 1);

  // 16-bit forms: the low form is the chip on bits 0-7, the high form on
  // bits 8-15; a write whose byte is masked does nothing.
  struct Case {
    WriteHandler16 write;
    uint16_t data, mask;
    int control;  // control A of chip 7 afterwards
  } cases[] = {
      {pia7_write16_low, 0x1204, 0xff00, 0x04}, {pia7_write16_low, 0x1205, 0x00ff, 0x04},
      {pia7_write16_high, 0x0512, 0x00ff, 0x05}, {pia7_write16_high, 0x0612, 0xff00, 0x05},
      {pia7_write16_low, 0x0006, 0x0000, 0x06},
  };
  for (const Case& c : cases) {
    c.write(1, c.data, c.mask);
    EXPECT_EQ(pia7_read16_low(1, 0), c.control) << c.data;
    EXPECT_EQ(pia7_read16_high(1, 0), c.control << 8) << c.data;
  }
}

}  // namespace

#include "core/memory/memory_fixture.h"

namespace {

// Byte accesses of a 68000 reach the low form at odd addresses and the high
// form at even ones, as the bus's byte lanes say; the other lane reads 0 and
// ignores writes.
const MapEntry kPiaRead[] = {map_start(MAP_MEM_READ16),
                             {0x000000, 0x0fffff, HANDLER_ROM},
                             {0x100000, 0x100007, pia0_read16_low},
                             {0x200000, 0x200007, pia1_read16_high},
                             MAP_END};
const MemoryWriteEntry kPiaWrite[] = {write_map_start(MAP_MEM_WRITE16),
                                      {0x000000, 0x0fffff, HANDLER_ROM},
                                      {0x100000, 0x100007, pia0_write16_low},
                                      {0x200000, 0x200007, pia1_write16_high},
                                      WRITE_MAP_END};

TEST(pia_Bus, SixteenBitFormsOnTheByteLanesOfA68000) {
  memtest::TestMachine machine({memtest::with_maps(memtest::m68000_cpu(), kPiaRead, kPiaWrite)});
  ASSERT_EQ(machine.init(), 1);
  machine.activate(0);
  pia_unconfigure_all();
  pia_reset_all();
  struct Case {
    uint32_t base;
    int chip;
    uint32_t lane, other;  // byte address of the chip's lane and of the other one
  } cases[] = {{0x100000, 0, 1, 0}, {0x200000, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chip);
    // Register 1 (control A) is bus word 1: bytes 2 and 3.
    mem16_a24be_write_byte(c.base + 2 + c.other, 0x04);
    EXPECT_EQ(pia_register_read(c.chip, 1), 0x00) << "the other lane writes nothing";
    mem16_a24be_write_byte(c.base + 2 + c.lane, 0x04);
    EXPECT_EQ(pia_register_read(c.chip, 1), 0x04);
    EXPECT_EQ(mem16_a24be_read_byte(c.base + 2 + c.lane), 0x04);
    EXPECT_EQ(mem16_a24be_read_byte(c.base + 2 + c.other), 0x00);
    // Register 3 (control B) at bus word 3.
    mem16_a24be_write_byte(c.base + 6 + c.lane, 0x3c);
    EXPECT_EQ(pia_register_read(c.chip, 3), 0x3c);
  }
  pia_unconfigure_all();
}

}  // namespace
