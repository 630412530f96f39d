// Lane reversals of 128-bit registers for the drawers that fill a
// destination backwards (mirrored tiles and sprite rows).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

// The 16 bytes in reverse order.
inline __m128i wide_reverse_bytes(__m128i x) {
  x = _mm_shuffle_epi32(x, 0x1b);
  x = _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xb1), 0xb1);
  return _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));
}

// The 8 16-bit words in reverse order.
inline __m128i wide_reverse_words(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_shuffle_epi32(x, 0x4e), 0x1b), 0x1b);
}
#endif
