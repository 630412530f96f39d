// The Z80 PIO from the datasheet's side: control words, the ready/strobe
// handshakes of each mode, bit-mode interrupt requests and the daisy chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/z80pio.h"
#include "support/log_capture.h"

namespace {

// Exercises the PIO from both sides: the CPU through control and data calls, the peripheral
// through port and strobe calls. The chip is one global object, set up again before each test, and
// its callbacks append to the logs here, so the tests can compare whole sequences of ready levels
// and interrupt states. In each port's daisy state bit 0 is a pending request and bit 1 means
// under service. Tests empty the logs after their setup writes, so that the expected sequences
// hold just the steps under test.
std::vector<int> irq_states;
std::vector<int> ready_levels[2];

void pio_irq(int state) { irq_states.push_back(state); }
void ready_a(int level) { ready_levels[0].push_back(level); }
void ready_b(int level) { ready_levels[1].push_back(level); }

class devices_Pio : public testing::Test {
 protected:
  void SetUp() override {
    PioConfig config{};
    config.count = 1;
    config.interrupt[0] = pio_irq;
    config.ready_a[0] = ready_a;
    config.ready_b[0] = ready_b;
    pio_init(&config);
    // Drops whatever the initialization reported, so a test starts with empty logs.
    clear();
  }
  void clear() {
    irq_states.clear();
    ready_levels[0].clear();
    ready_levels[1].clear();
    log_.clear();
  }
  // Masks off the service bit, so a port that is being served and still requests, state 3, also
  // gives 1.
  int request(int port) const { return pio_chip.daisy_state[port] & 1; }

  vorn_test::LogCapture log_;
};

// Both ports are first moved away from their reset values, A to output mode and B to interrupts
// enabled. The reset then reports ready low once per port and a single interrupt state of 0.
TEST_F(devices_Pio, ResetMakesBothPortsInterruptFreeInputs) {
  pio_control_write(0, 0, 0x0f);
  pio_control_write(0, 1, 0x87);
  clear();
  pio0_reset();
  for (int p = 0; p < 2; p++) {
    EXPECT_EQ(pio_chip.mode[p], PIO_MODE_INPUT);
    EXPECT_EQ(pio_chip.mask[p], 0xff);
    EXPECT_EQ(pio_chip.int_control[p], 0);
    EXPECT_EQ(pio_chip.direction[p], 0x01);
    EXPECT_EQ(pio_chip.ready[p], 0);
    EXPECT_EQ(ready_levels[p], std::vector<int>{0});
  }
  EXPECT_EQ(irq_states, std::vector<int>{0});
}

TEST_F(devices_Pio, ControlWords) {
  // The words are written in sequence to one port after a reset, and the fields after them are the
  // state expected at the end. Mask 0xff and direction 0x01 are the reset values, so they show up
  // wherever a case leaves them alone.
  struct Case {
    const char* what;
    int port;
    std::vector<int> words;
    int mode, int_control, mask, direction, vector;
    const char* log;
  };
  // An interrupt control word keeps its top three bits: 0xb7 gives 0xa0. Its bit 4 announces a
  // mask word, and without it the mask becomes 0. A word that is awaited as direction or mask is
  // taken as such whatever its bits say, so 0x0f after 0xcf is a direction and does not select
  // output mode.
  const Case cases[] = {
      {"output mode", 0, {0x0f}, 0, 0, 0xff, 0x01, 0, "PIO-A Mode 0\n"},
      {"input mode", 1, {0x4f}, 1, 0, 0xff, 0x01, 0, "PIO-B Mode 1\n"},
      {"bidirectional mode", 0, {0x8f}, 2, 0, 0xff, 0x01, 0, "PIO-A Mode 2\n"},
      {"bit mode waits for its direction", 0, {0xcf}, 0x13, 0, 0xff, 0x01, 0, "PIO-A Mode 13\n"},
      {"bit mode with the direction word", 0, {0xcf, 0x5a}, 3, 0, 0xff, 0x5a, 0, "PIO-A Mode 13\n"},
      {"a direction word that looks like a mode word", 1, {0xcf, 0x0f}, 3, 0, 0xff, 0x0f, 0, "PIO-B Mode 13\n"},
      {"interrupt control clears the mask", 0, {0x07}, 1, 0, 0, 0x01, 0, "PIO-A Controll 07\n"},
      {"interrupt control with a mask", 0, {0xb7, 0xfe}, 1, 0xa0, 0xfe, 0x01, 0,
       "PIO-A Controll b7\nPIO-A interrupt mask fe\n"},
      {"a mask word that looks like a mode word", 1, {0x97, 0x0f}, 1, 0x80, 0x0f, 0x01, 0,
       "PIO-B Controll 97\nPIO-B interrupt mask 0f\n"},
      {"enable", 0, {0x83}, 1, 0x80, 0xff, 0x01, 0, "PIO-A enable 80\n"},
      {"enable keeps the other control bits", 0, {0x67, 0x83}, 1, 0xe0, 0, 0x01, 0,
       "PIO-A Controll 67\nPIO-A enable 80\n"},
      {"disable", 0, {0x87, 0x03}, 1, 0, 0, 0x01, 0, "PIO-A Controll 87\nPIO-A enable 00\n"},
      {"an even word is the vector", 1, {0x22}, 1, 0, 0xff, 0x01, 0x22, "PIO-B vector 22\n"},
      {"0x05 is illegal", 0, {0x05}, 1, 0, 0xff, 0x01, 0, "PIO-A illegal command 05\n"},
      {"0x0b is illegal", 0, {0x0b}, 1, 0, 0xff, 0x01, 0, "PIO-A illegal command 0b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pio_reset(0);
    // Removes anything the reset logged, since the log is compared as a whole.
    log_.clear();
    for (int w : c.words) pio_control_write(0, c.port, w);
    EXPECT_EQ(pio_chip.mode[c.port], c.mode);
    EXPECT_EQ(pio_chip.int_control[c.port], c.int_control);
    EXPECT_EQ(pio_chip.mask[c.port], c.mask);
    EXPECT_EQ(pio_chip.direction[c.port], c.direction);
    EXPECT_EQ(pio_chip.vector[c.port], c.vector);
    EXPECT_EQ(log_.text(), c.log);
    // The other port is untouched.
    EXPECT_EQ(pio_chip.mode[1 - c.port], PIO_MODE_INPUT);
    EXPECT_EQ(pio_chip.int_control[1 - c.port], 0);
  }
}

// Offsets 0 and 1 are A's data and control, 2 and 3 are B's. B is made all inputs so that the
// peripheral's 0x34 reads back whole, with no output bits mixed in.
TEST_F(devices_Pio, HandlerOffsetsReachDataAndControlOfBothPorts) {
  pio0_write(1, 0x0f);  // A control: output
  pio0_write(3, 0xcf);  // B control: bit mode
  pio0_write(3, 0xff);  // B direction: all inputs
  pio0_write(0, 0x12);  // A data
  pio0_port_b_write(0, 0x34);
  EXPECT_EQ(pio_chip.mode[0], PIO_MODE_OUTPUT);
  EXPECT_EQ(pio_chip.mode[1], PIO_MODE_BIT);
  EXPECT_EQ(pio0_read(0), 0x12);
  EXPECT_EQ(pio0_read(2), 0x34);
  EXPECT_EQ(pio0_port_a_read(0), 0x12);
  log_.clear();
  EXPECT_EQ(pio0_read(1), 0);
  EXPECT_EQ(pio0_read(3), 0);
  EXPECT_EQ(log_.text(), "PIO-A controll read\nPIO-B controll read\n");
}

TEST_F(devices_Pio, OutputHandshake) {
  pio_control_write(0, 0, 0x0f);
  pio_control_write(0, 0, 0x20);
  clear();
  pio_data_write(0, 0, 0x41);  // the CPU writes: ready rises
  EXPECT_EQ(ready_levels[0], std::vector<int>{1});
  // Interrupts are enabled while ready is high. A request stands while ready is low, so this order
  // keeps the port quiet until the peripheral takes the byte.
  pio_control_write(0, 0, 0x87);
  EXPECT_EQ(request(0), 0);
  EXPECT_EQ(pio_port_read(0, 0), 0x41);  // the peripheral takes it: ready falls, interrupt
  EXPECT_EQ(ready_levels[0], (std::vector<int>{1, 0}));
  EXPECT_EQ(request(0), 1);
  EXPECT_EQ(irq_states, std::vector<int>{1});
  // The acknowledge sets the service bit and leaves the request standing, hence state 3. The
  // callback gets 2, because a port under service hides its own request.
  EXPECT_EQ(pio_daisy_ack(0), 0x20);
  EXPECT_EQ(pio_chip.daisy_state[0], 3);
  pio_data_write(0, 0, 0x42);  // the next byte ends the request
  EXPECT_EQ(pio_chip.daisy_state[0], 2);
  pio_daisy_reti(0);
  EXPECT_EQ(pio_chip.daisy_state[0], 0);
  // In order: the request, the acknowledge, the next byte (state 3 to 2, reported as 2 again) and
  // the return from interrupt.
  EXPECT_EQ(irq_states, (std::vector<int>{1, 2, 2, 0}));

  // A rising strobe also takes the byte.
  clear();
  // Ready is still high from the 0x42 write, so this edge has a byte to take.
  pio_strobe_a_write(0, 1);
  EXPECT_EQ(ready_levels[0], std::vector<int>{0});
  EXPECT_EQ(request(0), 1);
  EXPECT_EQ(log_.text(), "PIO-A positive strobe\n");
  pio_data_write(0, 0, 0x43);
  // Any non-zero level counts as high, so going from 1 to 3 is no edge and the request stays
  // cleared. The strobe must go back to 0 before the next 1 can act.
  pio_strobe_a_write(0, 3);  // still high: no edge
  pio_strobe_a_write(0, 0);
  EXPECT_EQ(request(0), 0);
  EXPECT_EQ(pio_chip.ready[0], 1);
  pio_strobe_a_write(0, 1);
  EXPECT_EQ(pio_chip.ready[0], 0);
  // With interrupts off a strobe only drops ready.
  pio_control_write(0, 0, 0x03);
  pio_data_write(0, 0, 0x44);
  pio_strobe_a_write(0, 0);
  pio_strobe_a_write(0, 1);
  EXPECT_EQ(pio_chip.ready[0], 0);
  EXPECT_EQ(request(0), 0);
  // A peripheral write to an output port is logged.
  log_.clear();
  pio_port_write(0, 0, 0x99);
  EXPECT_EQ(log_.text(), "PIO-A OUTPUT mode and data write\n");
}

TEST_F(devices_Pio, StrobeActsInOutputModeOnly) {
  pio_control_write(0, 1, 0x87);  // input mode, enabled: ready 0 requests
  // Enabling interrupts has already raised a request here, so the state is compared with this
  // snapshot instead of with 0.
  const int before = pio_chip.daisy_state[1];
  pio_strobe_b_write(0, 1);
  EXPECT_EQ(pio_chip.strobe[1], 0);
  EXPECT_EQ(pio_chip.daisy_state[1], before);
  EXPECT_EQ(log_.text().find("strobe"), std::string::npos);
}

TEST_F(devices_Pio, InputHandshake) {
  pio_control_write(0, 1, 0x4f);
  clear();
  // Ready tells the peripheral that it may send, and it is low after reset. The CPU therefore
  // reads once, getting 0, to start the exchange before interrupts are enabled.
  EXPECT_EQ(pio_data_read(0, 1), 0);  // priming read: ready rises
  EXPECT_EQ(ready_levels[1], std::vector<int>{1});
  pio_control_write(0, 1, 0x87);
  EXPECT_EQ(request(1), 0);
  pio_port_write(0, 1, 0x99);  // the peripheral writes: ready falls, interrupt
  EXPECT_EQ(ready_levels[1], (std::vector<int>{1, 0}));
  EXPECT_EQ(request(1), 1);
  EXPECT_EQ(pio_data_read(0, 1), 0x99);  // the CPU reads: ready rises, request ends
  EXPECT_EQ(request(1), 0);
  EXPECT_EQ(ready_levels[1], (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(irq_states, (std::vector<int>{1, 0}));
  log_.clear();
  pio_port_read(0, 1);
  EXPECT_EQ(log_.text(), "PIO-B INPUT mode and data read\n");
}

TEST_F(devices_Pio, BidirectionalModeUsesReadyOfAOutAndOfBIn) {
  pio_control_write(0, 0, 0x8f);
  clear();
  pio_data_write(0, 0, 0x55);
  EXPECT_EQ(ready_levels[0], std::vector<int>{1});
  EXPECT_EQ(pio_port_read(0, 0), 0x55);
  EXPECT_EQ(ready_levels[0], (std::vector<int>{1, 0}));
  pio_port_write(0, 0, 0x66);
  // B's ready was low already and is reported again: the callback follows each update of the line,
  // not just changes.
  EXPECT_EQ(ready_levels[1], std::vector<int>{0});
  EXPECT_EQ(pio_data_read(0, 0), 0x66);
  EXPECT_EQ(ready_levels[1], (std::vector<int>{0, 1}));
  EXPECT_TRUE(ready_levels[0].size() == 2);
  EXPECT_EQ(log_.text().find("mode 2"), std::string::npos);
}

TEST_F(devices_Pio, BitModeMixesInputAndOutputBits) {
  // Until the direction word arrives the port is in mode 0x13, where data accesses are logged as
  // bad and a read gives 0.
  pio_control_write(0, 1, 0xcf);
  log_.clear();
  pio_data_write(0, 1, 0x5a);
  EXPECT_EQ(log_.text(), "PIO-B data write,bad mode\n");
  EXPECT_EQ(pio_data_read(0, 1), 0);
  EXPECT_TRUE(log_.contains("PIO-B data read,bad mode\n"));
  pio_control_write(0, 1, 0xf0);  // high nibble in, low nibble out
  pio_data_write(0, 1, 0x5a);
  pio_port_write(0, 1, 0xc3);
  // Input bits come from the peripheral and output bits from the CPU's latch: (0xc3 & 0xf0) |
  // (0x5a & 0x0f) = 0xca. Both sides read the same mix.
  EXPECT_EQ(pio_data_read(0, 1), 0xca);
  EXPECT_EQ(pio_port_read(0, 1), 0xca);
  EXPECT_TRUE(ready_levels[1].empty()) << "no handshake in bit mode";
}

TEST_F(devices_Pio, BitModeRequests) {
  // Words: 0x97 OR low, 0xb7 OR high, 0xd7 AND low, 0xf7 AND high, each with
  // a mask word after it (mask bit 1 = not monitored).
  struct Case {
    int control, mask, direction, input, request;
  };
  // The monitored bits are direction & ~mask. With direction 0x0c and mask 0xf0 that is 0x0c, so
  // AND high requests on input 0x0c but not on 0x04. With direction and mask both 0x0f it is 0,
  // and an empty set must not count as "all bits match".
  const Case cases[] = {
      {0xb7, 0xfe, 0xff, 0x01, 1}, {0xb7, 0xfe, 0xff, 0x00, 0}, {0xb7, 0xfe, 0xff, 0xfe, 0},
      {0x97, 0xfe, 0xff, 0x00, 1}, {0x97, 0xfe, 0xff, 0x01, 0}, {0x97, 0xfe, 0xff, 0xfe, 1},
      {0xf7, 0xfe, 0xff, 0x01, 1}, {0xf7, 0xfe, 0xff, 0xfe, 0},
      {0xd7, 0xfe, 0xff, 0x00, 1}, {0xd7, 0xfe, 0xff, 0xff, 0},
      {0xb7, 0xf0, 0xff, 0x01, 1}, {0xb7, 0xf0, 0xff, 0xf0, 0},
      {0xf7, 0xf0, 0xff, 0x0f, 1}, {0xf7, 0xf0, 0xff, 0x07, 0}, {0xf7, 0xf0, 0xff, 0xff, 1},
      {0x97, 0xf0, 0xff, 0x0e, 1}, {0x97, 0xf0, 0xff, 0x0f, 0},
      {0xd7, 0xf0, 0xff, 0x00, 1}, {0xd7, 0xf0, 0xff, 0xf0, 1}, {0xd7, 0xf0, 0xff, 0x01, 0},
      // output bits are never monitored
      {0xf7, 0xf0, 0x0c, 0x0c, 1}, {0xf7, 0xf0, 0x0c, 0x04, 0}, {0xb7, 0xf0, 0x0c, 0x03, 0},
      {0xd7, 0x00, 0x0f, 0xf0, 1},
      // nothing monitored: no request either way
      {0xf7, 0xff, 0xff, 0xff, 0}, {0xd7, 0xff, 0xff, 0x00, 0}, {0xb7, 0x0f, 0x0f, 0xff, 0},
      // interrupts off
      {0x37, 0xfe, 0xff, 0x01, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "control " << c.control << " mask " << c.mask
                                    << " direction " << c.direction << " input " << c.input);
    for (int port : {0, 1}) {
      pio_reset(0);
      // The order is fixed: 0xcf makes the next word the direction, and bit 4 of the control word
      // makes the one after it the mask.
      pio_control_write(0, port, 0xcf);
      pio_control_write(0, port, c.direction);
      pio_control_write(0, port, c.control);
      pio_control_write(0, port, c.mask);
      pio_port_write(0, port, c.input);
      EXPECT_EQ(request(port), c.request) << "port " << port;
      ASSERT_FALSE(irq_states.empty());  // the reset reported 0
      EXPECT_EQ(irq_states.back(), c.request) << "port " << port;
      // The request is a level: it follows the input.
      pio_port_write(0, port, c.input ^ 0xff);
      pio_port_write(0, port, c.input);
      EXPECT_EQ(request(port), c.request) << "port " << port;
    }
  }
}

// With A bidirectional, B's ready line serves A's input side, so B requests while that line is low
// even though it is in bit mode and its mask covers all bits.
TEST_F(devices_Pio, PortBRequestsWhileItsReadyIsLowUnderBidirectionalA) {
  pio_control_write(0, 0, 0x8f);
  pio_control_write(0, 1, 0xcf);
  pio_control_write(0, 1, 0xff);
  pio_control_write(0, 1, 0xb7);
  pio_control_write(0, 1, 0xff);  // nothing monitored
  EXPECT_EQ(request(1), 1) << "B's ready is low after reset";
  pio_data_read(0, 0);            // B's ready rises
  pio_control_write(0, 1, 0x40);  // B's vector word recomputes its request
  EXPECT_EQ(request(1), 0);
  pio_port_write(0, 0, 0x11);  // the peripheral writes A: B's ready falls
  EXPECT_EQ(request(1), 1);
}

TEST_F(devices_Pio, AckServesABeforeBAndRetiFreesAFirst) {
  for (int port : {0, 1}) {
    pio_control_write(0, port, 0x0f);
    pio_control_write(0, port, 0x20 + 2 * port);
    pio_data_write(0, port, 0x30);
    pio_control_write(0, port, 0x83);
  }
  clear();
  // B requests before A, so the acknowledge of A below shows that port priority decides, not the
  // order of arrival.
  pio_port_read(0, 1);
  pio_port_read(0, 0);
  struct Step {
    const char* what;
    int action;  // 1 ack, 2 reti, 3 CPU writes port A
    int vector, state_a, state_b, callback;
  };
  // The steps build on each other. The callback shows 2 while a port is under service, which hides
  // B's request, and 1 once the service ends and B's request is visible. B's ready is never raised
  // again, so its request outlives its own service.
  const Step steps[] = {
      {"ack serves A", 1, 0x20, 3, 1, 2},
      {"A's request ends", 3, 0, 2, 1, 2},
      {"reti frees A, B shows", 2, 0, 0, 1, 1},
      {"ack serves B", 1, 0x22, 0, 3, 2},
      {"reti frees B, its request stays", 2, 0, 0, 1, 1},
      {"B's standing request is served again", 1, 0x22, 0, 3, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Emptied per step, so the last state must come from this step's own call.
    irq_states.clear();
    if (s.action == 1) {
      EXPECT_EQ(pio_daisy_ack(0), s.vector);
    } else if (s.action == 2) {
      pio_daisy_reti(0);
    } else {
      pio_data_write(0, 0, 0x31);
    }
    EXPECT_EQ(pio_chip.daisy_state[0], s.state_a);
    EXPECT_EQ(pio_chip.daisy_state[1], s.state_b);
    ASSERT_FALSE(irq_states.empty());
    EXPECT_EQ(irq_states.back(), s.callback);
  }
  // B under service and nothing requesting: the ack logs and answers A's vector.
  log_.clear();
  EXPECT_EQ(pio_daisy_ack(0), 0x20);
  EXPECT_EQ(log_.text(), "PIO entry INT : non IRQ\n");
}

TEST_F(devices_Pio, ChipsBeyondTheFirstDoNothing) {
  PioConfig config{};
  config.count = 2;
  config.interrupt[0] = pio_irq;
  pio_init(&config);
  EXPECT_TRUE(log_.contains("PIO: 2 chips asked, 1 emulated\n")) << log_.text();
  pio_control_write(0, 0, 0x0f);
  for (int chip : {-1, 1, 7}) {
    pio_reset(chip);
    pio_control_write(chip, 0, 0x4f);
    pio_data_write(chip, 0, 1);
    pio_port_write(chip, 0, 1);
    pio_strobe_a_write(chip, 1);
    pio_strobe_b_write(chip, 1);
    pio_check_irq(chip, 0);
    pio_daisy_reti(chip);
    EXPECT_EQ(pio_data_read(chip, 0), 0);
    EXPECT_EQ(pio_port_read(chip, 0), 0);
    EXPECT_EQ(pio_control_read(chip, 0), 0);
    EXPECT_EQ(pio_daisy_ack(chip), 0);
  }
  // Had a bad chip number reached chip 0, the 0x4f would have made port A an input and the data
  // write would have left 1 in its output latch.
  EXPECT_EQ(pio_chip.mode[0], PIO_MODE_OUTPUT);
  EXPECT_EQ(pio_chip.output[0], 0);
}

}  // namespace
