// The math box against plain arithmetic: the distance estimate of 0x1d
// against hypot, the rotation steps against 64-bit products, the division of
// 0x11 against the quotient it stands for, and a search worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "devices/mathbox.h"
#include "support/log_capture.h"

namespace {

// Command offsets that load the low and high byte of a register.
struct Loader {
  int reg, lo, hi;
};
constexpr Loader kLoaders[] = {{0, 0x00, 0x01}, {1, 0x02, 0x03}, {2, 0x04, 0x05}, {3, 0x06, 0x07},
                               {4, 0x08, 0x09}, {7, 0x15, 0x16}, {8, 0x1a, 0x1b}, {10, 0x0d, 0x0e},
                               {11, 0x0f, 0x10}};

void load(int reg, int value) {
  for (const Loader& l : kLoaders) {
    if (l.reg != reg) continue;
    mathbox_command_write(static_cast<uint32_t>(l.lo), static_cast<uint8_t>(value & 0xff));
    mathbox_command_write(static_cast<uint32_t>(l.hi), static_cast<uint8_t>((value >> 8) & 0xff));
    return;
  }
  FAIL() << "no loader for R" << reg;
}

int result() { return mathbox_result_low_read() | (mathbox_result_high_read() << 8); }
int s16(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
int w16(int64_t v) { return static_cast<int>(static_cast<uint64_t>(v) & 0xffff); }
// Bits 16-31 of a 64-bit value, as the box keeps them.
int high_word(int64_t v) { return w16(v >> 16); }

TEST(devices_Mathbox, DistanceCasesAndStatus) {
  const struct Case {
    int r2, r3, want;
  } cases[] = {{3, 4, 4}, {8, 16, 19}, {16, 8, 19}, {5, 5, 6}};
  for (const Case& c : cases) {
    load(0, 0);
    load(1, 0);
    load(2, c.r2);
    mathbox_command_write(0x06, static_cast<uint8_t>(c.r3));
    mathbox_command_write(0x1d, 0x00);
    EXPECT_EQ(result(), c.want) << c.r2 << ", " << c.r3;
  }
  EXPECT_EQ(mathbox_status_read(), 0);
  vorn_test::LogCapture log;
  mathbox_command_write(0x1f, 0);
  EXPECT_EQ(log.text(), "math box function 0x1f\n");
}

TEST(devices_Mathbox, DistanceNearHypot) {
  for (int x = 256; x <= 0x3fff; x += 97) {
    for (int y = 256; y <= 0x3fff; y += 89) {
      load(0, 0x1234);
      load(1, -0x777);
      load(2, 0x1234 + x);
      mathbox_command_write(0x06, static_cast<uint8_t>((y - 0x777) & 0xff));
      mathbox_command_write(0x1d, static_cast<uint8_t>(((y - 0x777) >> 8) & 0xff));
      const double ratio = result() / std::hypot(x, y);
      ASSERT_GE(ratio, 0.97) << x << ", " << y;
      ASSERT_LE(ratio, 1.07) << x << ", " << y;
    }
  }
}

TEST(devices_Mathbox, RotationStepsAgainstProducts) {
  std::mt19937 random(37);
  std::uniform_int_distribution<int> word(0, 0xffff);
  int checked_a = 0, checked_b = 0;
  for (int i = 0; i < 20000; ++i) {
    const int r0 = word(random), r1 = word(random), r2 = word(random), r3 = word(random);
    const int r4 = word(random), r5 = word(random);
    load(0, r0);
    load(1, r1);
    load(2, r2);
    load(3, r3);
    load(4, r4);
    mathbox_command_write(0x0a, static_cast<uint8_t>(r5 & 0xff));
    mathbox_command_write(0x0b, static_cast<uint8_t>(r5 >> 8));  // rotates, stops after the first coordinate
    const int64_t x4 = s16(r4 - r2), x5 = s16(r5 - r3);
    const int64_t pa = s16(r0) * x4, qa = -(s16(r1) * x5);
    if (!((pa & 1) && (qa & 1))) {
      ++checked_a;
      ASSERT_EQ(result(), high_word(pa + qa)) << i;
    }
    mathbox_command_write(0x12, 0);  // the second coordinate; R15 is still negative
    const int64_t pb = s16(r1) * x4, qb = s16(r0) * x5;
    if (!((pb & 1) && (qb & 1))) {
      ++checked_b;
      ASSERT_EQ(result(), high_word(pb + qb)) << i;
    }
  }
  EXPECT_GT(checked_a, 10000);
  EXPECT_GT(checked_b, 10000);
}

// Command 0x11 rotates, adds R2 and R3, and divides the second coordinate
// by the first: with R6 = 15, floor(|N| / (2 |R7|)) with the quotient's sign.
// A negative N whose low word is 1 to 0x7fff is taken one 0x10000 larger in
// size, one whose low word is 0 one 0x10000 smaller.
TEST(devices_Mathbox, DivisionOfTheRotatedPoint) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> word(0, 0xffff);
  int checked[3] = {};  // N positive or low word >= 0x8000; low word 0x0100-0x7f00; low word 0
  for (int i = 0; i < 40000; ++i) {
    const int r0 = word(random), r1 = word(random), r2 = word(random), r3 = word(random);
    const int r4 = word(random), r5 = word(random);
    mathbox_command_write(0x0c, 15);
    load(0, r0);
    load(1, r1);
    load(2, r2);
    load(3, r3);
    load(4, r4);
    mathbox_command_write(0x0a, static_cast<uint8_t>(r5 & 0xff));
    mathbox_command_write(0x11, static_cast<uint8_t>(r5 >> 8));

    const int64_t pa = s16(r0) * int64_t(s16(r4)), qa = -(s16(r1) * int64_t(s16(r5)));
    const int64_t pb = s16(r1) * int64_t(s16(r4)), qb = s16(r0) * int64_t(s16(r5));
    if (((pa & 1) && (qa & 1)) || ((pb & 1) && (qb & 1))) continue;
    const int divisor = s16(high_word(pa + qa) + r2);
    const int hi = w16(high_word(pb + qb) + r3), lo = w16(pb + qb) & 0xff00;
    const int64_t n = int32_t(uint32_t(hi) << 16 | uint32_t(lo));
    if (divisor == 0) continue;
    int64_t size = n < 0 ? -n : n;
    int kind = 0;
    if (n < 0 && lo != 0 && lo < 0x8000) {
      size += 0x10000;
      kind = 1;
    } else if (n < 0 && lo == 0) {
      size -= 0x10000;
      kind = 2;
    }
    const int64_t d = divisor < 0 ? -divisor : divisor;
    if ((n < 0 ? -n : n) / (2 * d) >= 0x8000 || size / (2 * d) >= 0x8000) continue;
    const int64_t q = size / (2 * d);
    const bool negative_quotient = (divisor < 0) != (hi >= 0x8000);
    ASSERT_EQ(result(), w16(negative_quotient ? -q : q)) << i << " N " << n << " R7 " << divisor;
    ++checked[kind];
  }
  EXPECT_GT(checked[0], 500);
  EXPECT_GT(checked[1], 20);
  EXPECT_GT(checked[2], 1);
}

TEST(devices_Mathbox, DivisionCommandUsesR11AndR10) {
  // 0x14: R11:R10 = 1000 * 2 * 7 + 5 over R7 = 7 with R6 = 15 gives 1000.
  mathbox_command_write(0x0c, 15);
  load(7, 7);
  load(11, 0);
  load(10, 14005);
  mathbox_command_write(0x14, 0);
  EXPECT_EQ(result(), 1000);
  load(7, -7);
  mathbox_command_write(0x14, 0);
  EXPECT_EQ(s16(result()), -1000);
}

TEST(devices_Mathbox, SearchWorkedByHand) {
  // Two rounds.  Round 1: R14 = (10 + 20) / 2 = 15, R15 = (4 + 6) / 2 = 5;
  // R11 = 3 < 15, 5 < 15, 15 + 5 >= 0, so R7 = 15, R8 = 5.  Round 2:
  // R14 = (15 + 20) / 2 = 17, R15 = (5 + 6) / 2 = 5, so R7 = 17, R8 = 5.
  load(7, 10);
  load(4, 20);
  load(8, 4);
  load(11, 3);
  mathbox_command_write(0x0a, 6);
  mathbox_command_write(0x0c, 1);
  mathbox_command_write(0x1c, 0);
  EXPECT_EQ(result(), 5);
  EXPECT_EQ(mathbox.r[7], 17);
  EXPECT_EQ(mathbox.r[6], 0xffff) << "R6 counted down to -1";

  // R11 above the midpoint: the lower bounds move instead.  R14 = 15,
  // R15 = 5; R4 = 15, R5 = 5; R8 stays 4.
  load(7, 10);
  load(4, 20);
  load(8, 4);
  load(11, 100);
  mathbox_command_write(0x0a, 6);
  mathbox_command_write(0x0c, 0);
  mathbox_command_write(0x1c, 0);
  EXPECT_EQ(result(), 4);
  EXPECT_EQ(mathbox.r[4], 15);
  EXPECT_EQ(mathbox.r[5], 5);

  // Negative midpoints: (-10 + -21) >> 1 = -16 (arithmetic shift); R15 = 0
  // is not below R14, so the lower bounds move.
  load(7, -10);
  load(4, -21);
  load(8, 0);
  load(11, -100);
  mathbox_command_write(0x0a, 0);
  mathbox_command_write(0x0c, 0);
  mathbox_command_write(0x1c, 0);
  EXPECT_EQ(s16(mathbox.r[4]), -16);
  EXPECT_EQ(s16(mathbox.r[5]), 0);
}

TEST(devices_Mathbox, LoadsCopyTheRegisterIntoTheResult) {
  mathbox_command_write(0x02, 0x34);
  mathbox_command_write(0x03, 0x12);
  EXPECT_EQ(result(), 0x1234);
  mathbox_command_write(0x0c, 0xab);
  EXPECT_EQ(result(), 0xab);
  load(8, 0x5678);
  mathbox_command_write(0x17, 0);
  EXPECT_EQ(result(), mathbox.r[7]);
  mathbox_command_write(0x19, 0);
  EXPECT_EQ(result(), 0x5678);
}

}  // namespace
