// Pen writes of the Neo-Geo drawers into 15/16- and 32-bit rows: pen 0
// keeps the pixel, any other pen p stores entry p of the colour code's 16
// pens, cut to the pixel's width.  On a palettised screen the 16 pens of a
// colour code are its first pen plus 0 to 15; then 8 or 16 pens at a time
// are stored as sums with SSE2.
#pragma once

#include <cstdint>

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

#if defined(__SSE2__)
constexpr bool kVectorPens = true;

// True when pens[p] = pens[0] + p for p = 0 to 15.
inline bool pens_run_on(const uint32_t* pens) {
  const __m128i first = _mm_set1_epi32(static_cast<int>(pens[0]));
  __m128i off = _mm_setzero_si128();
  for (int q = 0; q < 4; q++) {
    const __m128i want = _mm_add_epi32(first, _mm_setr_epi32(4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3));
    const __m128i got = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pens + 4 * q));
    off = _mm_or_si128(off, _mm_xor_si128(got, want));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi32(off, _mm_setzero_si128())) == 0xffff;
}

// Eight pens in 16-bit lanes onto out[0..7] as base + pen; pen 0 keeps the
// pixel.
inline void put_sums8(uint16_t* out, __m128i pens, __m128i base) {
  const __m128i keep = _mm_cmpeq_epi16(pens, _mm_setzero_si128());
  const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
  const __m128i drawn = _mm_add_epi16(pens, base);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, drawn)));
}

// Eight pens, one a byte, onto out[0..7].
inline void put_sums8(uint16_t* out, const uint8_t* pens, uint16_t base) {
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pens));
  put_sums8(out, _mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_set1_epi16(static_cast<short>(base)));
}

// Sixteen pens, one a nibble, the first in bits 60-63 of line, onto
// out[0..15] in that order, or in the reverse order when mirrored.
inline void put_sums16(uint16_t* out, uint64_t line, bool mirrored, uint16_t base) {
  // Bytes in memory order: the first pen of each pair in the high nibble.
  const uint64_t x = mirrored ? line : __builtin_bswap64(line);
  const uint64_t nibbles = 0x0f0f0f0f0f0f0f0full;
  const __m128i high = _mm_cvtsi64_si128(static_cast<long long>((x >> 4) & nibbles));
  const __m128i low = _mm_cvtsi64_si128(static_cast<long long>(x & nibbles));
  const __m128i bytes = mirrored ? _mm_unpacklo_epi8(low, high) : _mm_unpacklo_epi8(high, low);
  const __m128i b = _mm_set1_epi16(static_cast<short>(base));
  put_sums8(out, _mm_unpacklo_epi8(bytes, _mm_setzero_si128()), b);
  put_sums8(out + 8, _mm_unpackhi_epi8(bytes, _mm_setzero_si128()), b);
}
#else
constexpr bool kVectorPens = false;

inline bool pens_run_on(const uint32_t* pens) {
  for (uint32_t p = 1; p < 16; p++)
    if (pens[p] != pens[0] + p) return false;
  return true;
}

inline void put_sums8(uint16_t* out, const uint8_t* pens, uint16_t base) {
  for (int i = 0; i < 8; i++) {
    const uint16_t keep = static_cast<uint16_t>(uint16_t(pens[i] != 0) - 1);
    out[i] = static_cast<uint16_t>((out[i] & keep) | (uint16_t(base + pens[i]) & ~keep));
  }
}

inline void put_sums16(uint16_t* out, uint64_t line, bool mirrored, uint16_t base) {
  for (int j = 0; j < 16; j++) {
    const uint32_t pen = uint32_t(line >> (mirrored ? 4 * j : 60 - 4 * j)) & 15;
    const uint16_t keep = static_cast<uint16_t>(uint16_t(pen != 0) - 1);
    out[j] = static_cast<uint16_t>((out[j] & keep) | (uint16_t(base + pen) & ~keep));
  }
}
#endif

}  // namespace neo_pixels
