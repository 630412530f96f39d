// The 8255 from the datasheet's side: the mode-0 control words and their port
// directions, the bit set/reset words of port C, refused modes 1 and 2, and
// the checks on chip and register numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/ppi8255.h"
#include "support/log_capture.h"

namespace {

// Bytes passed to the output handlers, indexed by port (0 = A, 1 = B, 2 = C) in order of arrival.
// SetUp gives chips 0 and 1 the same handlers, so an entry does not tell which chip sent it. Being
// global, the lists outlive a test and must be emptied for the next one.
std::vector<int> written[3];
// Every nibble differs, so a read shows which port, and for port C which half, came from the input
// handler.
constexpr uint8_t kInput[3] = {0xa1, 0xb2, 0xc3};

// The port is a template argument because the handlers are plain functions whose only address
// parameter is ignored here; each instantiation is bound to one port.
template <int Port>
uint8_t port_in(uint32_t) { return kInput[Port]; }
template <int Port>
void port_out(uint32_t, uint8_t data) { written[Port].push_back(data); }

class devices_Ppi : public testing::Test {
 protected:
  // Also called from inside a test to go back to two wired chips. The clear comes after ppi_init
  // so that the records start empty.
  void SetUp() override {
    PpiInterface intf{};
    intf.count = 2;
    for (int chip = 0; chip < 2; ++chip) {
      intf.port_a_read[chip] = port_in<0>;
      intf.port_b_read[chip] = port_in<1>;
      intf.port_c_read[chip] = port_in<2>;
      intf.port_a_write[chip] = port_out<0>;
      intf.port_b_write[chip] = port_out<1>;
      intf.port_c_write[chip] = port_out<2>;
    }
    ppi_init(&intf);
    clear();
  }
  // The tests compare whole lists and count log messages, so this has to run between preparing a
  // state and the step being checked.
  void clear() {
    for (auto& w : written) w.clear();
    log_.clear();
  }
  // Joined port by port, not in order of time, which is enough for the emptiness checks it serves.
  std::vector<int> all_written() const {
    std::vector<int> v;
    for (const auto& w : written) v.insert(v.end(), w.begin(), w.end());
    return v;
  }

  vorn_test::LogCapture log_;
};

TEST_F(devices_Ppi, InitReadsEveryPortFromItsHandlerWithoutWriting) {
  EXPECT_EQ(ppi_chip0_read(0), 0xa1);
  EXPECT_EQ(ppi_chip0_read(1), 0xb2);
  EXPECT_EQ(ppi_chip0_read(2), 0xc3);
  EXPECT_EQ(ppi_chip1_read(2), 0xc3);
  EXPECT_EQ(ppi_chip0_read(3), 0xff) << "control reads 0xff";
  EXPECT_TRUE(all_written().empty());
  EXPECT_EQ(log_.text(), "");
}

// Mode 0, as the datasheet tabulates it: bit 4 port A, bit 3 upper C, bit 1
// port B, bit 0 lower C; a 1 makes an input.
TEST_F(devices_Ppi, ModeZeroControlWords) {
  const struct Case {
    int word;
    bool a_in, c_upper_in, b_in, c_lower_in;
  } cases[] = {
      {0x80, 0, 0, 0, 0}, {0x81, 0, 0, 0, 1}, {0x82, 0, 0, 1, 0}, {0x83, 0, 0, 1, 1},
      {0x88, 0, 1, 0, 0}, {0x89, 0, 1, 0, 1}, {0x8a, 0, 1, 1, 0}, {0x8b, 0, 1, 1, 1},
      {0x90, 1, 0, 0, 0}, {0x91, 1, 0, 0, 1}, {0x92, 1, 0, 1, 0}, {0x93, 1, 0, 1, 1},
      {0x98, 1, 1, 0, 0}, {0x99, 1, 1, 0, 1}, {0x9a, 1, 1, 1, 0}, {0x9b, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    // Leave something in the latches first, from an all-output mode.
    ppi_chip0_write(3, 0x80);
    // The value must not be zero: only then does a later read of 0 from an output port show that
    // the mode word cleared its latch.
    for (int port = 0; port < 3; ++port) ppi_chip0_write(port, 0x3c);
    clear();

    ppi_chip0_write(3, static_cast<uint8_t>(c.word));
    // In the masks a 1 bit is an input. Word 0x8a gives mask_a 0, mask_b 0xff and mask_c 0xf0, so
    // port C sends 0xf0 and reads 0xc3 & 0xf0 = 0xc0.
    const int mask_a = c.a_in ? 0xff : 0, mask_b = c.b_in ? 0xff : 0;
    const int mask_c = (c.c_upper_in ? 0xf0 : 0) | (c.c_lower_in ? 0x0f : 0);
    // The latches are cleared; each handler gets its output with input bits 1.
    EXPECT_EQ(written[0], std::vector<int>{mask_a});
    EXPECT_EQ(written[1], std::vector<int>{mask_b});
    EXPECT_EQ(written[2], std::vector<int>{mask_c});
    EXPECT_EQ(ppi_chip0_read(0), c.a_in ? 0xa1 : 0);
    EXPECT_EQ(ppi_chip0_read(1), c.b_in ? 0xb2 : 0);
    EXPECT_EQ(ppi_chip0_read(2), 0xc3 & mask_c);

    clear();
    // Input ports are written too: their handler is still called, with 1s in place of the input
    // bits. For 0x8a port C sends 0x0a | 0xf0 = 0xfa and reads back 0x0a | 0xc0 = 0xca, half latch
    // and half pins.
    for (int port = 0; port < 3; ++port) ppi_chip0_write(port, 0x5a);
    EXPECT_EQ(written[0], std::vector<int>{(0x5a & ~mask_a) | mask_a});
    EXPECT_EQ(written[1], std::vector<int>{(0x5a & ~mask_b) | mask_b});
    EXPECT_EQ(written[2], std::vector<int>{(0x5a & ~mask_c) | mask_c});
    EXPECT_EQ(ppi_chip0_read(0), c.a_in ? 0xa1 : 0x5a);
    EXPECT_EQ(ppi_chip0_read(1), c.b_in ? 0xb2 : 0x5a);
    EXPECT_EQ(ppi_chip0_read(2), (0x5a & ~mask_c) | (0xc3 & mask_c));
    EXPECT_EQ(log_.text(), "");
  }
}

TEST_F(devices_Ppi, PortCWriteWithPortCInputs) {
  // Both halves of C become inputs, so the 0x55 written below shows neither at the handler nor in
  // the read.
  ppi_chip0_write(3, 0x89);
  clear();
  ppi_chip0_write(2, 0x55);
  EXPECT_EQ(written[2], std::vector<int>{0xff});
  EXPECT_EQ(ppi_chip0_read(2), 0xc3);
}

TEST_F(devices_Ppi, BitSetResetWordsOfPortC) {
  ppi_chip0_write(3, 0x80);
  clear();
  // Word (bit << 1) | 1 sets the bit, (bit << 1) clears it.
  int expected = 0;
  // Bits accumulate in expected, so each step also checks that the other bits stay put. Bit 2 is
  // set by word 0x05, giving 0x07, and cleared by 0x04, giving 0xf8.
  for (int bit = 0; bit < 8; ++bit) {
    ppi_chip0_write(3, static_cast<uint8_t>((bit << 1) | 1));
    expected |= 1 << bit;
    EXPECT_EQ(ppi_chip0_read(2), expected);
    EXPECT_EQ(written[2].back(), expected);
  }
  EXPECT_EQ(expected, 0xff);
  for (int bit = 0; bit < 8; ++bit) {
    ppi_chip0_write(3, static_cast<uint8_t>(bit << 1));
    expected &= ~(1 << bit);
    EXPECT_EQ(ppi_chip0_read(2), expected);
    EXPECT_EQ(written[2].back(), expected);
  }
  // One handler call per word, eight sets and eight clears.
  EXPECT_EQ(written[2].size(), 16u);
  // With the lower half of C as inputs, those bits go out as 1.
  ppi_chip0_write(3, 0x81);
  // Drops the 0x0f that the mode word itself sends to port C.
  clear();
  ppi_chip0_write(3, 0x0f);  // set bit 7
  EXPECT_EQ(written[2], std::vector<int>{0x8f});
  EXPECT_EQ(log_.text(), "");
}

TEST_F(devices_Ppi, ModesOneAndTwoAreRefused) {
  // Port A input, B and C outputs. An accepted mode word would clear port B's latch, so the 0x42
  // shows that a refused one changes nothing.
  ppi_chip0_write(3, 0x90);
  ppi_chip0_write(1, 0x42);
  clear();
  const struct Case {
    int word;
    // Bit 2 lies outside 0x62, so 0x84 is refused although the message shows 00.
    const char* shown;  // control AND 0x62
  } cases[] = {{0xa0, "20"}, {0xc0, "40"}, {0xe0, "60"}, {0x84, "00"}, {0xa6, "22"}, {0xff, "62"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Without this, a message from the previous word could satisfy the check.
    clear();
    ppi_chip0_write(3, static_cast<uint8_t>(c.word));
    EXPECT_TRUE(log_.contains(std::string("8255 chip 0: Setting an unsupported mode ") + c.shown + ".  PC: 0000\n"))
        << log_.text();
    EXPECT_TRUE(all_written().empty());
    EXPECT_EQ(ppi_chip0_read(0), 0xa1) << "port A still an input";
    EXPECT_EQ(ppi_chip0_read(1), 0x42) << "port B keeps its latch";
    EXPECT_EQ(ppi_chips[0].input_mask[2], 0);
  }
}

TEST_F(devices_Ppi, MissingHandlersAndBadNumbersLog) {
  // Value-initialised, so every handler pointer is null.
  PpiInterface bare{};
  bare.count = 1;
  ppi_init(&bare);
  EXPECT_EQ(ppi_chip0_read(0), 0xff);
  EXPECT_TRUE(log_.contains("8255 chip 0: Port A is being read but has no handler.  PC: 0000\n"));
  EXPECT_EQ(ppi_chip0_read(2), 0xff);
  EXPECT_TRUE(log_.contains("8255 chip 0: Port C is being read but has no handler.  PC: 0000\n"));
  ppi_chip0_write(3, 0x80);
  ppi_chip0_write(1, 0x12);
  EXPECT_TRUE(log_.contains("8255 chip 0: Port B is being written to but has no handler.  PC: 00000000 - 12\n"));
  // The latch takes the byte even without a write handler, and reading an output port needs no
  // read handler.
  EXPECT_EQ(ppi_chip0_read(1), 0x12);

  // This also empties the log, so the counts below start at zero; each message is expected twice,
  // once for a read and once for a write.
  SetUp();  // two chips
  EXPECT_EQ(ppi_chip2_read(0), 0xff);
  ppi_chip3_write(0, 0x11);
  EXPECT_EQ(log_.count("Attempting to access an unmapped 8255 chip.  PC: 0000\n"), 2);
  EXPECT_EQ(ppi_read(0, 4), 0xff);
  ppi_write(1, 4, 0);
  EXPECT_EQ(log_.count("Attempting to access an invalid 8255 register.  PC: 0000\n"), 2);
  EXPECT_TRUE(all_written().empty());
}

TEST_F(devices_Ppi, SettersReplaceHandlersAndIgnoreOtherChips) {
  ppi_set_port_a_read(0, port_in<2>);
  EXPECT_EQ(ppi_chip0_read(0), 0xc3);
  ppi_set_port_b_write(1, port_out<0>);
  // The mode word writes to all three ports of chip 1, and A and B now both record in written[0].
  ppi_chip1_write(3, 0x80);
  EXPECT_EQ(written[0].size(), 2u) << "the old port A handler and port B's new one";
  // 4 and -1 lie just outside the chip numbers 0 to 3.
  ppi_set_port_c_read(4, port_in<0>);
  ppi_set_port_c_write(-1, port_out<0>);
  PpiInterface many{};
  // More than the four chips kept: the count is cut to 4 and the excess is logged.
  many.count = 6;
  ppi_init(&many);
  EXPECT_EQ(ppi_chip_count, 4);
  EXPECT_TRUE(log_.contains("ppi_init: 6 chips asked for, 4 kept\n"));
}

}  // namespace
