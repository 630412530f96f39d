/* C kernels run in the core (cross-compiled for the 68020) and on the host:
   one row of results per input triple.  Valid C and C++. */
#include <stdint.h>

/* Row stride of hostcheck_out: hostcheck_row fills slots 0 to 25, so an added result must raise
   this too or rows overlap. */
#define HOSTCHECK_OUTPUTS 26
#define HOSTCHECK_MAX_ROWS 64

/* Entry 0x4000 starts at byte offset 0x10000, out of reach of a signed 16-bit displacement. */
static uint32_t hostcheck_table[0x4100];

static void hostcheck_fill(void) {
  for (uint32_t i = 0; i < 0x4100; ++i) hostcheck_table[i] = (i + 7) * 2654435761u;
}

#ifdef __mc68020__
__attribute__((optimize("no-omit-frame-pointer")))
#endif
static uint32_t deep_frame(uint32_t a, uint32_t b) {
  volatile uint8_t buf[40000];
  /* The eight slots are distinct (7 * 4999 = 34993, below 40000), so the second loop reads only
     bytes written here. With a = 39999, i = 1 wraps to 4998. */
  for (uint32_t i = 0; i < 8; ++i) buf[(a + i * 4999) % 40000] = (uint8_t)(b + i);
  uint32_t s = 0;
  for (uint32_t i = 0; i < 8; ++i) s = s * 31 + buf[(a + i * 4999) % 40000];
  return s;
}

static uint32_t pick(uint32_t a, uint32_t b) {
  switch (a & 15) {
    case 0: return b + 1;
    case 1: return b ^ 0x55aa;
    case 2: return b << 3;
    case 3: return b >> 5;
    case 4: return ~b;
    case 5: return b * 7;
    case 6: return b - a;
    case 7: return b | a;
    case 8: return b & a;
    case 9: return (b >> 16) | (b << 16);
    default: return a;
  }
}

/* __builtin_clz is undefined for 0, hence the explicit 32. */
static uint32_t clz32(uint32_t x) { return x ? (uint32_t)__builtin_clz(x) : 32; }

/* Signed 64-by-32 division whose quotient fits 32 bits. */
static int32_t div_s64(int64_t n, int32_t d) {
#ifdef __mc68020__
  int32_t lo = (int32_t)n, hi = (int32_t)(n >> 32);
  /* The dividend is the pair hi:lo; the quotient replaces lo and the remainder replaces hi. d must
     not be 0. */
  __asm__("divs.l %2,%1:%0" : "+d"(lo), "+d"(hi) : "d"(d) : "cc");
  return lo;
#else
  return (int32_t)(n / d);
#endif
}

/* Bit-field layout may differ between the two compilers, but only values read back by name are
   compared. */
struct hostcheck_fields {
  uint32_t a : 5, b : 11, c : 13, d : 3;
};

static uint32_t fields(volatile struct hostcheck_fields* f, uint32_t x, uint32_t y) {
  f->b = x;
  f->c = y;
  f->a = x >> 11;
  return f->b * 3u + f->c + f->a;
}

static void hostcheck_row(uint32_t a, uint32_t b, uint32_t c, uint32_t* out) {
  const uint64_t pu = (uint64_t)a * b;
  const int64_t ps = (int64_t)(int32_t)a * (int32_t)b;
  out[0] = (uint32_t)pu;
  out[1] = (uint32_t)(pu >> 32);
  out[2] = (uint32_t)ps;
  out[3] = (uint32_t)((uint64_t)ps >> 32);
  const uint32_t d = b ? b : 1;
  out[4] = a / d;
  out[5] = a % d;
  /* INT32_MIN / -1 overflows, which is undefined in C, so that pair divides by 1 instead. */
  const int32_t sd = (int32_t)d == -1 && a == 0x80000000u ? 1 : (int32_t)d;
  out[6] = (uint32_t)((int32_t)a / sd);
  out[7] = (uint32_t)((int32_t)a % sd);
  const uint64_t wide = (uint64_t)a << 32 | b;
  const uint32_t e = c ? c : 3;
  out[8] = (uint32_t)(wide / e);
  out[9] = (uint32_t)(wide % e);
  const int64_t swide = (int64_t)wide;
  const int64_t se = (int32_t)e;
  out[10] = (uint32_t)(swide / se);
  out[11] = (uint32_t)(swide % se);
  out[12] = (a >> 5) & 0x7ff;
  out[13] = (uint32_t)((int32_t)(a << 7) >> 20);
  /* Puts the low 12 bits of b into bits 8 to 19: a = 0x12345678 with b = 0 gives 0x12300078. */
  out[14] = (a & ~(0xfffu << 8)) | ((b & 0xfff) << 8);
  out[15] = clz32(a);
  out[16] = (uint32_t)(int32_t)(int8_t)a;
  out[17] = deep_frame(a % 40000, b);
  out[18] = hostcheck_table[(a & 0xff) + 0x4000];
  out[19] = pick(a, b);
  uint32_t cell = a;
  /* Odd c expects a, so the swap succeeds and cell becomes c; even c expects b, so it fails and
     cell stays a unless a equals b. */
  uint32_t expected = c & 1 ? a : b;
  out[20] = (uint32_t)__atomic_compare_exchange_n(&cell, &expected, c, 0, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  out[21] = cell;
  const int32_t q = (int32_t)a == INT32_MIN ? 5 : (int32_t)a, dv = (int32_t)(b | 1);
  out[22] = (uint32_t)div_s64((int64_t)q * dv, dv);
  volatile struct hostcheck_fields f = {0, 0, 0, 0};
  out[23] = fields(&f, a, b);
  out[24] = (uint32_t)(int32_t)(int16_t)(b >> 3);
  /* When b & 31 is 0, the outer mask turns a right shift of 32, undefined in C, into 0. */
  out[25] = (a << (b & 31)) | (a >> ((32 - (b & 31)) & 31));
}

uint32_t hostcheck_count;
uint32_t hostcheck_in[HOSTCHECK_MAX_ROWS * 3];
uint32_t hostcheck_out[HOSTCHECK_MAX_ROWS * HOSTCHECK_OUTPUTS];

void hostcheck_main(void) {
  hostcheck_fill();
  /* Clamped so that a larger count cannot run past the arrays. */
  const uint32_t n = hostcheck_count < HOSTCHECK_MAX_ROWS ? hostcheck_count : HOSTCHECK_MAX_ROWS;
  for (uint32_t i = 0; i < n; ++i)
    hostcheck_row(hostcheck_in[3 * i], hostcheck_in[3 * i + 1], hostcheck_in[3 * i + 2],
                  hostcheck_out + HOSTCHECK_OUTPUTS * i);
}
