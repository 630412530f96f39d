// Pen writes of the Neo-Geo drawers into 15/16- and 32-bit rows: pen 0
// keeps the pixel, any other pen p stores entry p of the colour code's 16
// pens, cut to the pixel's width.  With SSE2, 8 or 16 pens are stored at a
// time: looked up one by one into a vector, or, on a palettised screen
// where the 16 pens of a colour code are its first pen plus 0 to 15, as
// sums, or, where the CPU has SSSE3's byte shuffle (checked at run time),
// 16 at a time from byte tables of the pens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace neo_pixels {

// Pen 0 keeps the pixel.  Without a branch: pens change from pixel to pixel
// too often to predict.
template <typename Pixel>
inline void put_pen(Pixel& pixel, uint32_t pen, const uint32_t* pens) {
  const Pixel keep = static_cast<Pixel>(Pixel(pen != 0) - 1);  // all ones for pen 0
  pixel = static_cast<Pixel>((pixel & keep) | (static_cast<Pixel>(pens[pen]) & ~keep));
}

// How a run of pens is stored: by lookup, or as pens[0] + pen (16-bit
// pixels only).
enum class PenStore { lookup, sums };

// True when the CPU has SSSE3 (pshufb).
inline bool cpu_shuffles() {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

#if defined(__SSE2__)
constexpr bool kVectorPens = true;

// True when pens[p] = pens[0] + p for p = 0 to 15.
inline bool pens_run_on(const uint32_t* pens) {
  const __m128i first = _mm_set1_epi32(static_cast<int>(pens[0]));
  __m128i off = _mm_setzero_si128();
#pragma GCC unroll 4
  for (int q = 0; q < 4; q++) {
    const __m128i want = _mm_add_epi32(first, _mm_setr_epi32(4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3));
    const __m128i got = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pens + 4 * q));
    off = _mm_or_si128(off, _mm_xor_si128(got, want));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi32(off, _mm_setzero_si128())) == 0xffff;
}

// Pens, one a byte.  The 16 pens of a line held one a nibble, the first in
// bits 60-63, in that order or mirrored.
inline __m128i line_pens(uint64_t line, bool mirrored) {
  // Bytes in memory order: the first pen of each pair in the high nibble.
  const uint64_t x = mirrored ? line : __builtin_bswap64(line);
  const uint64_t nibbles = 0x0f0f0f0f0f0f0f0full;
  const __m128i high = _mm_cvtsi64_si128(static_cast<long long>((x >> 4) & nibbles));
  const __m128i low = _mm_cvtsi64_si128(static_cast<long long>(x & nibbles));
  return mirrored ? _mm_unpacklo_epi8(low, high) : _mm_unpacklo_epi8(high, low);
}
// Eight pens, one a byte, from memory.
inline __m128i byte_pens(const uint8_t* pens) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pens)); }

// keep ? old : drawn, lane by lane, stored over out.
inline void blend_store(void* out, __m128i keep, __m128i drawn) {
  __m128i* p = static_cast<__m128i*>(out);
  const __m128i old = _mm_loadu_si128(p);
  _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, drawn)));
}

// The pen of 16-bit lane Lane looked up; 0 for a lane at or after Shown,
// whose pen is 0.
template <int Lane, int Shown>
inline int lookup(const uint32_t* pens, __m128i pen) {
  if constexpr (Lane >= Shown) return 0;
  else return static_cast<int>(pens[_mm_extract_epi16(pen, Lane)]);
}

// v with 16-bit lane Lane set to the low 16 bits of its pen looked up;
// unchanged for a lane at or after Shown.
template <int Lane, int Shown>
inline __m128i insert_lookup(__m128i v, const uint32_t* pens, __m128i pen) {
  if constexpr (Lane >= Shown) {
    return v;
  } else {
    const int value = static_cast<int>(pens[_mm_extract_epi16(pen, Lane)]);
    return _mm_insert_epi16(v, value, Lane);
  }
}

// Eight 16-bit lanes looked up, low 16 bits each.
template <int Shown, size_t... L>
inline __m128i lookup16(const uint32_t* pens, __m128i pen, std::index_sequence<L...>) {
  __m128i v = _mm_setzero_si128();
  ((v = insert_lookup<int(L), Shown>(v, pens, pen)), ...);
  return v;
}

// 16-bit lanes Lane to Lane + 3 looked up, whole.
template <int Lane, int Shown>
inline __m128i lookup32(const uint32_t* pens, __m128i pen) {
  return _mm_setr_epi32(lookup<Lane, Shown>(pens, pen), lookup<Lane + 1, Shown>(pens, pen),
                        lookup<Lane + 2, Shown>(pens, pen), lookup<Lane + 3, Shown>(pens, pen));
}

// pens[0] in each 16-bit lane: the base of the sums.
inline __m128i sum_base(const uint32_t* pens) { return _mm_set1_epi16(static_cast<short>(pens[0])); }

// The first N (8 or 16) pens of bytes onto 16-bit out[0..N-1] as base + pen.
template <int N>
inline void put_pen_sums(uint16_t* out, __m128i bytes, __m128i base) {
  static_assert(N == 8 || N == 16, "8 or 16 pens");
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
  blend_store(out, _mm_cmpeq_epi16(lo, zero), _mm_add_epi16(lo, base));
  if constexpr (N == 16) {
    const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
    blend_store(out + 8, _mm_cmpeq_epi16(hi, zero), _mm_add_epi16(hi, base));
  }
}

// Eight pens in 16-bit lanes onto out[0..7]; lanes from Shown on hold pen 0.
template <PenStore Store, int Shown, typename Pixel>
inline void put_pens8(Pixel* out, __m128i pen, const uint32_t* pens) {
  static_assert(Store == PenStore::lookup || sizeof(Pixel) == 2, "sums on 16-bit pixels");
  const __m128i keep = _mm_cmpeq_epi16(pen, _mm_setzero_si128());
  if constexpr (Store == PenStore::sums) {
    blend_store(out, keep, _mm_add_epi16(pen, sum_base(pens)));
  } else if constexpr (sizeof(Pixel) == 2) {
    blend_store(out, keep, lookup16<Shown>(pens, pen, std::make_index_sequence<8>()));
  } else {
    blend_store(out, _mm_unpacklo_epi16(keep, keep), lookup32<0, Shown>(pens, pen));
    if constexpr (Shown > 4) blend_store(out + 4, _mm_unpackhi_epi16(keep, keep), lookup32<4, Shown>(pens, pen));
  }
}

// The first N (8 or 16) pens of bytes onto out[0..N-1]; those from Shown on
// are pen 0.
template <int N, PenStore Store, int Shown = N, typename Pixel>
inline void put_pens(Pixel* out, __m128i bytes, const uint32_t* pens) {
  static_assert(N == 8 || N == 16, "8 or 16 pens");
  static_assert(Shown > 0 && Shown <= N, "some pens shown");
  const __m128i zero = _mm_setzero_si128();
  put_pens8<Store, Shown>(out, _mm_unpacklo_epi8(bytes, zero), pens);
  if constexpr (N == 16) put_pens8<Store, (Shown > 8 ? Shown - 8 : 0)>(out + 8, _mm_unpackhi_epi8(bytes, zero), pens);
}

// Byte b of each of a colour code's 16 pens, one table per byte of the
// pixel, for the byte shuffle.
struct PenTables {
  __m128i byte[4];
};
template <typename Pixel>
inline PenTables pen_tables(const uint32_t* pens) {
  PenTables t{};
  const __m128i* in = reinterpret_cast<const __m128i*>(pens);
  const __m128i v[4] = {_mm_loadu_si128(in), _mm_loadu_si128(in + 1), _mm_loadu_si128(in + 2),
                        _mm_loadu_si128(in + 3)};
  const __m128i low = _mm_set1_epi32(0xff);
  for (size_t b = 0; b < sizeof(Pixel); b++) {
    const __m128i shift = _mm_cvtsi32_si128(int(8 * b));
    __m128i a[4];
    for (int q = 0; q < 4; q++) a[q] = _mm_and_si128(_mm_srl_epi32(v[q], shift), low);
    t.byte[b] = _mm_packus_epi16(_mm_packs_epi32(a[0], a[1]), _mm_packs_epi32(a[2], a[3]));
  }
  return t;
}

// pshufb: byte i of the result is table[index[i]] (indices 0 to 15).  Run
// only where cpu_shuffles() said yes; written as assembly so that the rest
// of the code stays SSE2.
inline __m128i shuffle_bytes(__m128i table, __m128i index) {
  __asm__("pshufb %1, %0" : "+x"(table) : "xm"(index));
  return table;
}

// The first N (8 or 16) pens of bytes onto out[0..N-1], looked up by byte
// shuffles.
template <int N, typename Pixel>
inline void put_pens_shuffled(Pixel* out, __m128i bytes, const PenTables& t) {
  static_assert(N == 8 || N == 16, "8 or 16 pens");
  const __m128i keep = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
  const __m128i keep_lo = _mm_unpacklo_epi8(keep, keep);
  const __m128i keep_hi = _mm_unpackhi_epi8(keep, keep);
  const __m128i b0 = shuffle_bytes(t.byte[0], bytes);
  const __m128i b1 = shuffle_bytes(t.byte[1], bytes);
  if constexpr (sizeof(Pixel) == 2) {
    blend_store(out, keep_lo, _mm_unpacklo_epi8(b0, b1));
    if constexpr (N == 16) blend_store(out + 8, keep_hi, _mm_unpackhi_epi8(b0, b1));
  } else {
    const __m128i b2 = shuffle_bytes(t.byte[2], bytes);
    const __m128i b3 = shuffle_bytes(t.byte[3], bytes);
    const __m128i w01 = _mm_unpacklo_epi8(b0, b1), w23 = _mm_unpacklo_epi8(b2, b3);
    blend_store(out, _mm_unpacklo_epi16(keep_lo, keep_lo), _mm_unpacklo_epi16(w01, w23));
    blend_store(out + 4, _mm_unpackhi_epi16(keep_lo, keep_lo), _mm_unpackhi_epi16(w01, w23));
    if constexpr (N == 16) {
      const __m128i h01 = _mm_unpackhi_epi8(b0, b1), h23 = _mm_unpackhi_epi8(b2, b3);
      blend_store(out + 8, _mm_unpacklo_epi16(keep_hi, keep_hi), _mm_unpacklo_epi16(h01, h23));
      blend_store(out + 12, _mm_unpackhi_epi16(keep_hi, keep_hi), _mm_unpackhi_epi16(h01, h23));
    }
  }
}
#else
constexpr bool kVectorPens = false;

inline bool pens_run_on(const uint32_t* pens) {
  for (uint32_t p = 1; p < 16; p++)
    if (pens[p] != pens[0] + p) return false;
  return true;
}
#endif

}  // namespace neo_pixels
