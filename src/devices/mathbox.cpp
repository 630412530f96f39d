// Math box commands.  Registers hold 16-bit two's-complement values; sums
// wrap at 16 bits and are worked in unsigned arithmetic.
#include "devices/mathbox.h"

#include "osdepend.h"

MathboxState mathbox;

namespace {

// An alias into the saved state, so every step below leaves its working values in the registers
// for later commands.
uint16_t* const R = mathbox.r;

int s16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
uint16_t w16(int64_t v) { return static_cast<uint16_t>(static_cast<uint64_t>(v)); }
bool negative(uint16_t v) { return (v & 0x8000) != 0; }

// Replaces one byte and keeps the other; the result shows the whole register. With 0x1234 in it, a
// low byte of 0x56 gives 0x1256.
void set_low(int n, uint8_t d) {
  R[n] = static_cast<uint16_t>((R[n] & 0xff00) | d);
  mathbox.result = R[n];
}
void set_high(int n, uint8_t d) {
  R[n] = static_cast<uint16_t>((R[n] & 0x00ff) | (d << 8));
  mathbox.result = R[n];
}

// A 32-bit product of two registers as signed numbers; its words.
uint32_t product(uint16_t a, uint16_t b) { return static_cast<uint32_t>(int64_t(s16(a)) * s16(b)); }
uint16_t high(uint32_t p) { return static_cast<uint16_t>(p >> 16); }
uint16_t low(uint32_t p) { return static_cast<uint16_t>(p); }

// Signed division of hi:lo by R7, R6 + 1 quotient bits.
void step_d(uint16_t hi, uint16_t lo) {
  // Bit 15 is set when the signs of dividend and divisor differ; it decides the sign of the
  // quotient at the end.
  R[14] = R[7] ^ hi;
  uint16_t q;
  if (!negative(hi)) {
    R[13] = hi;
    q = lo;
  } else {
    q = w16(-int(lo));
    R[13] = s16(w16(-int(lo) - 1)) < -1 ? w16(-int(hi)) : w16(-int(hi) - 1);
  }
  R[12] = w16(s16(R[7]) < 0 ? -s16(R[7]) : s16(R[7]));
  R[15] = R[6];
  // Restoring division: subtract the divisor and, if that goes negative, add it back and record a
  // 0 bit. With hi = 1, lo = 0, R7 = 2 and R6 = 1 the two passes give 0 then 1, so the result is
  // 1. The count alone ends the loop, so a zero divisor cannot hang or trap.
  do {
    R[13] = w16(int(R[13]) - R[12]);
    // q holds the unused dividend bits above the quotient bits found so far; its top bit moves
    // into the remainder below.
    const uint16_t carry = q >> 15;
    q = static_cast<uint16_t>(q << 1);
    if (!negative(R[13]))
      q = static_cast<uint16_t>(q + 1);
    else
      R[13] = w16(int(R[13]) + R[12]);
    R[13] = static_cast<uint16_t>((R[13] << 1) + carry);
    R[15] = w16(int(R[15]) - 1);
  } while (!negative(R[15]));
  mathbox.result = negative(R[14]) ? w16(-int(q)) : q;
}

void last_step() { step_d(R[8], R[9]); }

// Forms R1 * R4 + R0 * R5 in R8:R9.
void step_b() {
  const uint32_t p = product(R[1], R[4]), q = product(R[0], R[5]);
  R[8] = w16(int(high(p)) + high(q));
  // The low words are halved before adding, so their carry shows up as bit 15. For 0xc000 and
  // 0x8000 the halves add to 0xa000: one is carried into R8, and doubling leaves 0x4000.
  R[12] = low(q) >> 1;
  R[9] = w16(int(low(p) >> 1) + R[12]);
  if (negative(R[9])) R[8] = w16(int(R[8]) + 1);
  R[9] = static_cast<uint16_t>(R[9] << 1);
  mathbox.result = R[8];
  // A negative R15 ends the chain here with the high word as result; otherwise R3 is added and the
  // division by R7 follows.
  if (negative(R[15])) return;
  R[8] = w16(int(R[8]) + R[3]);
  R[9] &= 0xff00;
  last_step();
}

// Forms the high word of R0 * R4 - R1 * R5 in R7, with the same halving for the carry. R0, R1, R4
// and R5 stay intact because step_b needs them again.
void step_a() {
  const uint32_t p = product(R[0], R[4]);
  const uint32_t q = static_cast<uint32_t>(-(int64_t(s16(R[1])) * s16(R[5])));
  R[7] = w16(int(high(p)) + high(q));
  R[14] = low(p) >> 1;
  R[12] = low(q) >> 1;
  if (negative(w16(int(R[14]) + R[12]))) R[7] = w16(int(R[7]) + 1);
  mathbox.result = R[7];
  if (negative(R[15])) return;
  R[7] = w16(int(R[7]) + R[2]);
  step_b();
}

// Bisects between the points (R7, R8) and (R4, R5), R6 + 1 times. The midpoint replaces the first
// when its R14 exceeds R11 and R15 lies from -R14 up to below R14, otherwise the second. R6 is
// used up, so it has to be written again for another full search.
void search() {
  do {
    R[14] = w16((s16(R[7]) + s16(R[4])) >> 1);
    R[15] = w16((s16(R[8]) + s16(R[5])) >> 1);
    if (s16(R[11]) < s16(R[14]) && s16(R[15]) < s16(R[14]) && s16(R[14]) + s16(R[15]) >= 0) {
      R[7] = R[14];
      R[8] = R[15];
    } else {
      R[4] = R[14];
      R[5] = R[15];
    }
    R[6] = w16(int(R[6]) - 1);
  } while (!negative(R[6]));
  mathbox.result = R[8];
}

// Distance estimate: the larger plus 3/8 of the smaller.
void distance() {
  const int a = s16(R[2]), b = s16(R[3]);
  const int m = a > b ? a : b, n = a > b ? b : a;
  R[12] = w16(n >> 3);
  // For 100 and 40 this is 100 + 10 + 5 = 115.
  R[13] = w16(m + (n >> 2) + (n >> 3));
  mathbox.result = R[13];
}

uint16_t abs16(int v) { return w16(v < 0 ? -v : v); }

}  // namespace

void mathbox_command_write(uint32_t offset, uint8_t d) {
  switch (offset) {
    case 0x00: set_low(0, d); break;
    case 0x01: set_high(0, d); break;
    case 0x02: set_low(1, d); break;
    case 0x03: set_high(1, d); break;
    case 0x04: set_low(2, d); break;
    case 0x05: set_high(2, d); break;
    case 0x06: set_low(3, d); break;
    case 0x07: set_high(3, d); break;
    case 0x08: set_low(4, d); break;
    case 0x09: set_high(4, d); break;
    case 0x0a: set_low(5, d); break;
    case 0x0b:
      // Takes (R2, R3) off the point before the products. R15 = 0xffff stops step_a after R7, and
      // a following command 0x12 stops after R8 in the same way.
      R[5] = w16(int((R[5] & 0x00ff) | (d << 8)) - R[3]);
      R[4] = w16(int(R[4]) - R[2]);
      R[15] = 0xffff;
      step_a();
      break;
    case 0x0c:
      R[6] = d;
      mathbox.result = R[6];
      break;
    case 0x0d: set_low(10, d); break;
    case 0x0e: set_high(10, d); break;
    case 0x0f: set_low(11, d); break;
    case 0x10: set_high(11, d); break;
    case 0x11:
      set_high(5, d);
      // Zero lets the chain run through step_a, step_b and the division, so the result is the
      // quotient.
      R[15] = 0;
      step_a();
      break;
    case 0x12: step_b(); break;
    case 0x13: last_step(); break;
    case 0x14: step_d(R[11], R[10]); break;
    case 0x15: set_low(7, d); break;
    case 0x16: set_high(7, d); break;
    case 0x17: mathbox.result = R[7]; break;
    case 0x18: mathbox.result = R[9]; break;
    case 0x19: mathbox.result = R[8]; break;
    case 0x1a: set_low(8, d); break;
    case 0x1b: set_high(8, d); break;
    case 0x1c:
      set_high(5, d);
      search();
      break;
    case 0x1d:
      set_high(3, d);
      // The differences from (R0, R1) overwrite R2 and R3, so command 0x1e can repeat the estimate
      // without them.
      R[2] = abs16(s16(R[2]) - s16(R[0]));
      R[3] = abs16(s16(R[3]) - s16(R[1]));
      distance();
      break;
    case 0x1e: distance(); break;
    case 0x1f: errorlog_printf("math box function 0x1f\n"); break;
    default: break;
  }
}

uint8_t mathbox_status_read(uint32_t) { return 0; }
uint8_t mathbox_result_low_read(uint32_t) { return static_cast<uint8_t>(mathbox.result & 0xff); }
uint8_t mathbox_result_high_read(uint32_t) { return static_cast<uint8_t>(mathbox.result >> 8); }
