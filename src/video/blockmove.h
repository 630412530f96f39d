// Block moves: one clipped rectangle of a gfx element into a destination
// bitmap under one per-pixel rule, in a source form (one byte or half a byte
// a pixel), a walk (source lines along rows or along columns) and with or
// without a priority bitmap.  Everything is one template; flips are folded
// into start pointers and signed steps, so a loop holds only its rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "video/wide.h"

#include "video/alpha.h"
#include "video/palette.h"

enum class BlockMoveRule : int {
  opaque, opaque_raw,
  keypen, keypen_raw,
  keymask, keymask_raw,
  keycolor, keycolor_raw,
  penaction, penaction_raw,
  or_, or_raw,
  alphapen, alphapen_raw,  // 15/16/32-bit destinations only
  alpha, alpha_raw,
};
enum class SourceForm : int { b8, p4 };   // p4: two pixels a byte, the even one in the low nibble
enum class DestWalk : int { rows, cols };  // cols: source line n is destination column n

constexpr bool block_move_rule_raw(BlockMoveRule r) { return (static_cast<int>(r) & 1) != 0; }
// The rule without its raw twin distinction.
constexpr BlockMoveRule block_move_rule_base(BlockMoveRule r) {
  return static_cast<BlockMoveRule>(static_cast<int>(r) & ~1);
}

// ORed into every priority byte a priority member updates: 0x1f, except
// 0x80 (0 with shadow_mark_flag) during one shadow pixel.
extern int priority_or_value;
// What a pen does in the pen-action rules; all zero at start.
constexpr uint8_t PEN_ACTION_DRAW = 1;
constexpr uint8_t PEN_ACTION_SHADOW = 2;
extern uint8_t pen_action_table[256];
// Set: a shadow pixel clears bit 7 of its priority byte instead of setting it.
extern int shadow_mark_flag;

// Pixel width, store and blend of a destination depth.
struct BlockMoveDepth8 {
  using Pixel = uint8_t;
  static constexpr bool blends = false;
  static Pixel store(uint32_t v) { return static_cast<Pixel>(v); }
  static uint32_t blend(uint32_t, uint32_t d) { return d; }
};
struct BlockMoveDepth16 {
  using Pixel = uint16_t;
  static constexpr bool blends = true;
  static Pixel store(uint32_t v) { return static_cast<Pixel>(v); }
  // Three 5-bit channels at bits 0, 5 and 10, through the alpha rows.
  static uint32_t blend(uint32_t v, uint32_t d) {
    const uint8_t* s = alpha_source_row;
    const uint8_t* t = alpha_dest_row;
    const uint32_t vs = s[v & 31] | s[(v >> 5) & 31] << 5 | s[(v >> 10) & 31] << 10;
    const uint32_t ds = t[d & 31] | t[(d >> 5) & 31] << 5 | t[(d >> 10) & 31] << 10;
    return (vs + ds) & 0xffff;
  }
};
struct BlockMoveDepth32 {
  using Pixel = uint32_t;
  static constexpr bool blends = true;
  static Pixel store(uint32_t v) { return v; }
  // Three 8-bit channels at bits 0, 8 and 16; the sum is not clamped and
  // bits 24-31 of both colours are ignored.
  static uint32_t blend(uint32_t v, uint32_t d) {
    const uint8_t* s = alpha_source_row;
    const uint8_t* t = alpha_dest_row;
    const uint32_t vs = s[v & 0xff] | s[(v >> 8) & 0xff] << 8 | uint32_t(s[(v >> 16) & 0xff]) << 16;
    const uint32_t ds = t[d & 0xff] | t[(d >> 8) & 0xff] << 8 | uint32_t(t[(d >> 16) & 0xff]) << 16;
    return vs + ds;
  }
};

// Everything a block move reads.  pri_modulo is the priority bitmap's own
// row pitch; the named members pass dest_modulo.
template <class Pixel>
struct BlockMoveArgs {
  const uint8_t* src;
  int src_width, src_height, src_modulo;
  int left_skip, top_skip;
  int flip_x, flip_y;
  Pixel* dest;
  int dest_width, dest_height, dest_modulo;
  const uint32_t* colour_pens;  // table rules
  int colour_base;              // raw rules
  uint8_t* pri_row;
  int pri_modulo;
  uint32_t pri_mask;
  const uint16_t* game_colours;  // keycolor rules
  uint32_t pen_arg;
  int alpha_pen;  // alphapen rules
};

namespace block_move_detail {

// A pen's shadow: read only when the map exists and holds the index.
inline uint32_t shadowed(uint32_t v) {
  return shadow_pen_map != nullptr && v < static_cast<uint32_t>(palette_entries) ? shadow_pen_map[v] : v;
}

template <class D, BlockMoveRule R, bool Pri>
struct PixelRule {
  using Pixel = typename D::Pixel;
  static constexpr BlockMoveRule base = block_move_rule_base(R);
  static constexpr bool raw = block_move_rule_raw(R);

  const uint32_t* pens;
  uint32_t colour_base;
  uint32_t pen_arg;
  uint32_t pri_mask;
  const uint16_t* game_colours;
  int alpha_pen;
  uint32_t alpha_value;
  // priority_or_value between shadow pixels, which put it back at once.
  uint8_t pri_or;

  explicit PixelRule(const BlockMoveArgs<Pixel>& a)
      : pens(a.colour_pens), colour_base(static_cast<uint32_t>(a.colour_base)), pen_arg(a.pen_arg),
        pri_mask(a.pri_mask), game_colours(a.game_colours), alpha_pen(a.alpha_pen), alpha_value(0),
        pri_or(static_cast<uint8_t>(priority_or_value)) {
    if constexpr (base == BlockMoveRule::alphapen) alpha_value = value(a.alpha_pen);
  }

  uint32_t value(int p) const {
    if constexpr (raw) return colour_base + static_cast<uint32_t>(p);
    else return pens[p];
  }

  // Rules whose transparent pixels the whole-word skip finds.
  static constexpr bool keyed_by_pen = base == BlockMoveRule::keypen || base == BlockMoveRule::or_ ||
                                       base == BlockMoveRule::alpha || base == BlockMoveRule::alphapen;

  bool transparent(int p) const {
    if constexpr (base == BlockMoveRule::opaque) return false;
    else if constexpr (base == BlockMoveRule::keymask) return ((pen_arg >> (p & 31)) & 1) != 0;
    else if constexpr (base == BlockMoveRule::keycolor) return game_colours[p] == pen_arg;
    else return static_cast<uint32_t>(p) == pen_arg;
  }

  // The unwrapped value a drawn pixel takes over destination d.
  uint32_t drawn(int p, uint32_t d) const {
    if constexpr (base == BlockMoveRule::or_) return d | value(p);
    else if constexpr (base == BlockMoveRule::alpha) return D::blend(value(p), d);
    else if constexpr (base == BlockMoveRule::alphapen) return p == alpha_pen ? D::blend(alpha_value, d) : value(p);
    else return value(p);
  }

  void draw(int p, Pixel* d, uint8_t* q) const {
    if constexpr (Pri) {
      const uint8_t pb = *q;
      if (((pri_mask >> (pb & 31)) & 1) == 0) {
        const uint32_t v = drawn(p, *d);
        *d = D::store((pb & 0x80) ? shadowed(v) : v);
      }
      *q = static_cast<uint8_t>((pb & 0x7f) | pri_or);
    } else {
      *d = D::store(drawn(p, *d));
    }
  }

  // Pen action 2: the destination pixel becomes its shadow, twice over a
  // pixel that already carries the shadow mark.
  void shadow(Pixel* d, uint8_t* q) const {
    if constexpr (Pri) {
      priority_or_value = shadow_mark_flag ? 0 : 0x80;
      const uint8_t pb = *q;
      if (((pri_mask >> (pb & 31)) & 1) == 0) {
        const uint32_t once = shadowed(*d);
        *d = D::store((pb & 0x80) ? shadowed(once) : once);
      }
      *q = static_cast<uint8_t>((pb & 0x7f) | priority_or_value);
      priority_or_value = 0x1f;
    } else {
      *d = D::store(shadowed(*d));
    }
  }

  // a when take is set, else b, by masks rather than a branch.
  template <class T>
  static T pick(bool take, T a, T b) {
    const T m = static_cast<T>(0u - static_cast<unsigned>(take));
    return static_cast<T>((a & m) | (b & static_cast<T>(~m)));
  }

  void operator()(int p, Pixel* d, uint8_t* q) const {
    if constexpr (base == BlockMoveRule::penaction) {
      if (transparent(p)) return;
      const uint8_t action = pen_action_table[p & 0xff];
      if (action == PEN_ACTION_DRAW) draw(p, d, q);
      else if (action == PEN_ACTION_SHADOW) shadow(d, q);
    } else {
      // Without branches on the pen: a skipped pixel stores what it held.
      const bool skip = transparent(p);
      const Pixel old = *d;
      if constexpr (Pri) {
        if (skip) return;
        const uint8_t pb = *q;
        uint32_t v = drawn(p, old);
        if (pb & 0x80) [[unlikely]]
          v = shadowed(v);
        *d = pick(((pri_mask >> (pb & 31)) & 1) == 0, D::store(v), old);
        *q = static_cast<uint8_t>((pb & 0x7f) | pri_or);
      } else {
        *d = pick(!skip, D::store(drawn(p, old)), old);
      }
    }
  }
};

// A destination position with its priority byte; the byte is only there
// (and only moved) in priority moves.
template <class Pixel, bool Pri>
struct Cursor {
  Pixel* d;
  uint8_t* q;
  ptrdiff_t d_step;
  ptrdiff_t q_step;
  uint8_t* pri() const { return Pri ? q : nullptr; }
  void next(int n = 1) {
    d += d_step * n;
    if constexpr (Pri) q += q_step * n;
  }
};

// One run: n source pixels from pixel k of a line, read forwards.
template <class Rule, SourceForm F, class Pixel, bool Pri>
void move_run(const Rule& rule, const uint8_t* line, int k, int n, Cursor<Pixel, Pri> c) {
  if constexpr (F == SourceForm::p4) {
    if (k & 1) {
      rule(line[k >> 1] >> 4, c.d, c.pri());
      c.next();
      k++;
      n--;
    }
    const uint8_t* s = line + (k >> 1);
    for (; n >= 2; n -= 2, s++) {
      rule(*s & 0xf, c.d, c.pri());
      c.next();
      rule(*s >> 4, c.d, c.pri());
      c.next();
    }
    if (n > 0) rule(*s & 0xf, c.d, c.pri());
  } else if constexpr (Rule::base == BlockMoveRule::opaque) {
    const uint8_t* s = line + k;
    for (; n >= 8; n -= 8)
      for (int i = 0; i < 8; i++, c.next()) rule(*s++, c.d, c.pri());
    for (; n > 0; n--, c.next()) rule(*s++, c.d, c.pri());
  } else if constexpr (Rule::keyed_by_pen || Rule::base == BlockMoveRule::keymask) {
    // Single pixels up to an aligned source word, then words, then the rest.
    const uint8_t* s = line + k;
    for (; n > 0 && (reinterpret_cast<uintptr_t>(s) & 3) != 0; n--, c.next()) rule(*s++, c.d, c.pri());
    const bool word_skip = Rule::keyed_by_pen && rule.pen_arg <= 0xff;
    const uint32_t key = rule.pen_arg * 0x01010101u;
    for (; n >= 4; n -= 4, s += 4) {
      uint32_t word;
      std::memcpy(&word, s, 4);
      if (word_skip && word == key) {
        c.next(4);
        continue;
      }
      for (int i = 0; i < 4; i++, c.next()) rule(s[i], c.d, c.pri());
    }
    for (; n > 0; n--, c.next()) rule(*s++, c.d, c.pri());
  } else {
    const uint8_t* s = line + k;
    for (; n > 0; n--, c.next()) rule(*s++, c.d, c.pri());
  }
}

#if defined(__SSE2__)
// n pens of a line from pixel k, read forwards, one byte each.
template <SourceForm F>
inline const uint8_t* line_pens(const uint8_t* line, int k, int n, uint8_t* out) {
  if constexpr (F == SourceForm::b8) {
    return line + k;
  } else {
    int j = 0;
    if (k & 1) out[j++] = static_cast<uint8_t>(line[k >> 1] >> 4), k++;
    const uint8_t* s = line + (k >> 1);
    const __m128i low = _mm_set1_epi8(0x0f);
    for (; j + 16 <= n; j += 16, s += 8) {
      const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
      const __m128i lo = _mm_and_si128(b, low), hi = _mm_and_si128(_mm_srli_epi16(b, 4), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_unpacklo_epi8(lo, hi));
    }
    for (; j + 2 <= n; j += 2, s++) {
      out[j] = static_cast<uint8_t>(*s & 0xf);
      out[j + 1] = static_cast<uint8_t>(*s >> 4);
    }
    if (j < n) out[j] = static_cast<uint8_t>(*s & 0xf);
    return out;
  }
}

// in[0..n) backwards into out.
inline void reverse_bytes(const uint8_t* in, int n, uint8_t* out) {
  int i = 0;
  for (; i + 16 <= n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     wide_reverse_bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - 16 - i))));
  for (; i < n; i++) out[i] = in[n - 1 - i];
}

// Rows walk with priority under the keypen rules, eight destination pixels
// a step.  A pixel is written where its pen is not the key and the mask bit
// of its priority byte is clear; the bits are found by comparing the bytes'
// low five bits with the mask's set (or clear) bit numbers, whichever are
// fewer.  Pixels over a shadow-marked priority byte go through the rule.
template <class D, class Rule>
struct KeyedRowsWide {
  using Pixel = typename D::Pixel;
  static constexpr bool usable = sizeof(Pixel) >= 2 && Rule::base == BlockMoveRule::keypen;

  __m128i numbers[16];
  int count = 0;
  bool blocked_by_match = true;  // numbers hold the set bits, else the clear ones

  explicit KeyedRowsWide(uint32_t pri_mask) { count = priority_numbers(pri_mask, numbers, blocked_by_match); }

  // The bit numbers of the mask's set bits when they are at most 16, else of
  // its clear bits; an odd count gets its last number twice (a repeated
  // number changes no hit).  Returns the count before that.
  static int priority_numbers(uint32_t pri_mask, __m128i out[16], bool& by_match) {
    uint32_t v = pri_mask - ((pri_mask >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    by_match = (((v + (v >> 4)) & 0x0f0f0f0fu) * 0x01010101u) >> 24 <= 16;
    int n = 0;
    for (uint32_t bits = by_match ? pri_mask : ~pri_mask; bits != 0; bits &= bits - 1)
      out[n++] = _mm_set1_epi8(static_cast<char>(__builtin_ctz(bits)));
    if (n & 1) out[n] = out[n - 1];
    return n;
  }

  // N (8 or 16) pixels from d and q onwards, their pens in the low N bytes
  // of p (and at pens, for the rule), their values (table rules) at values.
  template <int N>
  void step(const Rule& rule, __m128i p, const uint8_t* pens, const Pixel* values, Pixel* d, uint8_t* q) const {
    static_assert(N == 8 || N == 16);
    const __m128i zero = _mm_setzero_si128();
    __m128i* qv = reinterpret_cast<__m128i*>(q);
    const __m128i pb = N == 16 ? _mm_loadu_si128(qv) : _mm_loadl_epi64(qv);
    const __m128i transparent = _mm_cmpeq_epi8(p, _mm_set1_epi8(static_cast<char>(rule.pen_arg)));
    const int drawn = ~_mm_movemask_epi8(transparent) & ((1 << N) - 1);
    if (drawn == 0) return;
    if (_mm_movemask_epi8(pb) & drawn) {
      for (int j = 0; j < N; j++) rule(pens[j], d + j, q + j);
      return;
    }
    const __m128i t = _mm_and_si128(pb, _mm_set1_epi8(0x1f));
    __m128i hit = zero;
    for (int k = 0; k < count; k++) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(t, numbers[k]));
    const __m128i open = blocked_by_match ? _mm_andnot_si128(hit, _mm_cmpeq_epi8(zero, zero)) : hit;
    const __m128i write = _mm_andnot_si128(transparent, open);
    const __m128i new_pb =
        _mm_or_si128(_mm_and_si128(pb, _mm_set1_epi8(0x7f)), _mm_set1_epi8(static_cast<char>(rule.pri_or)));
    const __m128i next_pb = _mm_or_si128(_mm_and_si128(transparent, pb), _mm_andnot_si128(transparent, new_pb));
    if (N == 16) _mm_storeu_si128(qv, next_pb);
    else _mm_storel_epi64(qv, next_pb);
    store_written<N / 8>(write, p, values, _mm_set1_epi16(static_cast<short>(rule.colour_base)),
                         _mm_set1_epi32(static_cast<int>(rule.colour_base)), d);
  }

  // The pixels that write marks among 8 x Halves from d onwards, their pens
  // in p: raw rules store the colour base (base16, base32 by pixel size)
  // plus the pen, table rules the values at values.
  template <int Halves>
  static void store_written(__m128i write, __m128i p, const Pixel* values, __m128i base16, __m128i base32, Pixel* d) {
    const __m128i zero = _mm_setzero_si128();
    for (int half = 0; half < Halves; half++) {
      const __m128i w16 = half == 0 ? _mm_unpacklo_epi8(write, write) : _mm_unpackhi_epi8(write, write);
      const __m128i p16 = half == 0 ? _mm_unpacklo_epi8(p, zero) : _mm_unpackhi_epi8(p, zero);
      Pixel* o = d + 8 * half;
      const Pixel* vals = values + (Rule::raw ? 0 : 8 * half);
      if constexpr (sizeof(Pixel) == 2) {
        __m128i v;
        if constexpr (Rule::raw) v = _mm_add_epi16(p16, base16);
        else v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vals));
        blend(o, v, w16);
      } else {
        __m128i v0, v1;
        if constexpr (Rule::raw) {
          v0 = _mm_add_epi32(_mm_unpacklo_epi16(p16, zero), base32);
          v1 = _mm_add_epi32(_mm_unpackhi_epi16(p16, zero), base32);
        } else {
          v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vals));
          v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vals + 4));
        }
        blend(o, v0, _mm_unpacklo_epi16(w16, w16));
        blend(o + 4, v1, _mm_unpackhi_epi16(w16, w16));
      }
    }
  }

  // n pixels from d and q onwards, pens in destination order.
  void run(const Rule& rule, const uint8_t* pens, int n, Pixel* d, uint8_t* q) const {
    constexpr int most = 64;
    Pixel values[Rule::raw ? 1 : most];
    if constexpr (!Rule::raw)
      for (int j = 0; j < n; j++) values[j] = D::store(rule.pens[pens[j]]);
    int i = 0;
    for (; i + 16 <= n; i += 16)
      step<16>(rule, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pens + i)), pens + i,
               values + (Rule::raw ? 0 : i), d + i, q + i);
    for (; i + 8 <= n; i += 8)
      step<8>(rule, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pens + i)), pens + i, values + (Rule::raw ? 0 : i),
            d + i, q + i);
    for (; i < n; i++) rule(pens[i], d + i, q + i);
  }

  // Every run of a packed element 16 pixels wide, each from an even pixel
  // of its line: the pens are unpacked (for a mirrored run from the
  // byte-swapped line, high nibbles first) and tested in the register, with
  // the constants held across the runs.  A drawn pixel's priority byte has
  // bit 7 clear here, so its new byte is the old one ORed with pri_or.
  static void packed16_runs(const Rule& rule, const uint8_t* src, ptrdiff_t src_modulo, int runs, bool reversed,
                            Pixel* d, ptrdiff_t d_run, uint8_t* q, ptrdiff_t q_run) {
    __m128i pairs[16];
    bool by_match;
    const int paired = (priority_numbers(rule.pri_mask, pairs, by_match) + 1) & ~1;
    // The mirroring and, up to six, the count of numbers (two for CPS1's
    // sprites) are fixed for the element; more go through a loop.
    auto go = [&](auto mirrored, auto held) {
      packed16_loop<decltype(mirrored)::value, decltype(held)::value>(rule, src, src_modulo, runs, d, d_run, q, q_run,
                                                                     pairs, paired, by_match);
    };
    auto with = [&](auto held) { reversed ? go(std::true_type{}, held) : go(std::false_type{}, held); };
    switch (paired) {
      case 2: with(std::integral_constant<int, 2>{}); break;
      case 4: with(std::integral_constant<int, 4>{}); break;
      case 6: with(std::integral_constant<int, 6>{}); break;
      default: with(std::integral_constant<int, 0>{}); break;
    }
  }

  // Held: the count of numbers when it is fixed (held in registers), else 0.
  template <bool Reversed, int Held>
  static void packed16_loop(const Rule& rule, const uint8_t* src, ptrdiff_t src_modulo, int runs, Pixel* d,
                            ptrdiff_t d_run, uint8_t* q, ptrdiff_t q_run, const __m128i* pairs, int paired,
                            bool by_match) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi8(0x0f), number_bits = _mm_set1_epi8(0x1f);
    const __m128i key = _mm_set1_epi8(static_cast<char>(rule.pen_arg));
    const __m128i pri_or = _mm_set1_epi8(static_cast<char>(rule.pri_or));
    const __m128i invert = by_match ? _mm_cmpeq_epi8(zero, zero) : zero;
    __m128i held[Held > 0 ? Held : 1];
    for (int k = 0; k < Held; k++) held[k] = pairs[k];
    Pixel table[Rule::raw ? 1 : 16];
    if constexpr (!Rule::raw)
      for (int j = 0; j < 16; j++) table[j] = D::store(rule.pens[j]);
    const __m128i base16 = _mm_set1_epi16(static_cast<short>(rule.colour_base));
    const __m128i base32 = _mm_set1_epi32(static_cast<int>(rule.colour_base));
    for (int r = 0; r < runs; r++, src += src_modulo, d += d_run, q += q_run) {
      uint64_t line;
      std::memcpy(&line, src, 8);
      if (Reversed) line = __builtin_bswap64(line);
      const __m128i b = _mm_cvtsi64_si128(static_cast<long long>(line));
      const __m128i lo = _mm_and_si128(b, low), hi = _mm_and_si128(_mm_srli_epi16(b, 4), low);
      const __m128i p = Reversed ? _mm_unpacklo_epi8(hi, lo) : _mm_unpacklo_epi8(lo, hi);
      const __m128i transparent = _mm_cmpeq_epi8(p, key);
      const int drawn = ~_mm_movemask_epi8(transparent) & 0xffff;
      if (drawn == 0) continue;
      __m128i* qv = reinterpret_cast<__m128i*>(q);
      const __m128i pb = _mm_loadu_si128(qv);
      alignas(16) uint8_t pens[16];
      if (_mm_movemask_epi8(pb) & drawn) {
        _mm_store_si128(reinterpret_cast<__m128i*>(pens), p);
        for (int j = 0; j < 16; j++) rule(pens[j], d + j, q + j);
        continue;
      }
      const __m128i t = _mm_and_si128(pb, number_bits);
      __m128i hit = zero;
      if (Held > 0)
        for (int k = 0; k < Held; k += 2)
          hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(t, held[k]), _mm_cmpeq_epi8(t, held[k + 1])));
      else
        for (int k = 0; k < paired; k += 2)
          hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(t, pairs[k]), _mm_cmpeq_epi8(t, pairs[k + 1])));
      const __m128i write = _mm_andnot_si128(transparent, _mm_xor_si128(hit, invert));
      _mm_storeu_si128(qv, _mm_or_si128(pb, _mm_andnot_si128(transparent, pri_or)));
      Pixel values[Rule::raw ? 1 : 16];
      if constexpr (!Rule::raw) {
        _mm_store_si128(reinterpret_cast<__m128i*>(pens), p);
        for (int j = 0; j < 16; j++) values[j] = table[pens[j]];
      }
      store_written<2>(write, p, values, base16, base32, d);
    }
  }

  static void blend(Pixel* d, __m128i now, __m128i m) {
    __m128i* o = reinterpret_cast<__m128i*>(d);
    const __m128i old = _mm_loadu_si128(o);
    _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(m, now), _mm_andnot_si128(m, old)));
  }
};
#endif

}  // namespace block_move_detail

// The family's one template: the rectangle is walked run by run, a run being
// a destination row (rows walk) or column (cols walk) fed by one source line.
template <class D, BlockMoveRule R, SourceForm F, DestWalk W, bool Pri>
void block_move(const BlockMoveArgs<typename D::Pixel>& a) {
  using namespace block_move_detail;
  using Pixel = typename D::Pixel;
  static_assert(D::blends || (block_move_rule_base(R) != BlockMoveRule::alpha &&
                              block_move_rule_base(R) != BlockMoveRule::alphapen),
                "no alpha rules without a blend");
  const PixelRule<D, R, Pri> rule(a);
  const ptrdiff_t dmod = a.dest_modulo, pmod = a.pri_modulo;
  // The destination corner the first run starts at.
  const int first_row = a.flip_y ? a.dest_height - 1 : 0;
  const int first_col = a.flip_x ? a.dest_width - 1 : 0;
  const ptrdiff_t d_row = a.flip_y ? -dmod : dmod, p_row = a.flip_y ? -pmod : pmod;
  const ptrdiff_t d_col = a.flip_x ? -1 : 1;
  Cursor<Pixel, Pri> start{a.dest + first_row * dmod + first_col, nullptr, 0, 0};
  if constexpr (Pri) start.q = a.pri_row + first_row * pmod + first_col;

  int runs, length, line, pixel;
  ptrdiff_t d_run, p_run;
  if constexpr (W == DestWalk::rows) {
    runs = a.dest_height;
    length = a.dest_width;
    line = a.flip_y ? a.src_height - a.dest_height - a.top_skip : a.top_skip;
    pixel = a.flip_x ? a.src_width - a.dest_width - a.left_skip : a.left_skip;
    d_run = d_row;
    p_run = p_row;
    start.d_step = start.q_step = d_col;
  } else {
    runs = a.dest_width;
    length = a.dest_height;
    line = a.flip_x ? a.src_width - a.dest_width - a.left_skip : a.left_skip;
    pixel = a.flip_y ? a.src_height - a.dest_height - a.top_skip : a.top_skip;
    d_run = p_run = d_col;
    start.d_step = d_row;
    start.q_step = p_row;
  }
  const uint8_t* src = a.src + static_cast<ptrdiff_t>(line) * a.src_modulo;
#if defined(__SSE2__)
  if constexpr (W == DestWalk::rows && Pri && KeyedRowsWide<D, PixelRule<D, R, Pri>>::usable) {
    if (rule.pen_arg <= 0xff) {
      // Each run from its leftmost destination pixel, its pens in
      // destination order: a 16-pixel packed run straight from the
      // register, any other a chunk at a time through a buffer.
      using Wide = KeyedRowsWide<D, PixelRule<D, R, Pri>>;
      const bool reversed = a.flip_x != 0;
      if (F == SourceForm::p4 && length == 16 && (pixel & 1) == 0) {
        Wide::packed16_runs(rule, src + pixel / 2, a.src_modulo, runs, reversed, start.d - (reversed ? 15 : 0), d_run,
                            start.q - (reversed ? 15 : 0), p_run);
        return;
      }
      const Wide wide(rule.pri_mask);
      constexpr int chunk = 64;
      uint8_t decoded[chunk], reversed_pens[chunk];
      for (int r = 0; r < runs; r++, src += a.src_modulo) {
        Pixel* d = start.d - (reversed ? length - 1 : 0);
        uint8_t* q = start.q - (reversed ? length - 1 : 0);
        for (int done = 0; done < length; done += chunk) {
          const int n = length - done < chunk ? length - done : chunk;
          // Destination pixels [done, done + n) take source pixels counted
          // from the far end when reversed.
          const int from = reversed ? pixel + length - done - n : pixel + done;
          const uint8_t* pens = line_pens<F>(src, from, n, decoded);
          if (reversed) {
            reverse_bytes(pens, n, reversed_pens);
            pens = reversed_pens;
          }
          wide.run(rule, pens, n, d + done, q + done);
        }
        start.d += d_run;
        start.q += p_run;
      }
      return;
    }
  }
#endif
  for (int r = 0; r < runs; r++, src += a.src_modulo) {
    move_run<PixelRule<D, R, Pri>, F>(rule, src, pixel, length, start);
    start.d += d_run;
    if constexpr (Pri) start.q += p_run;
  }
}

// ---- the named members, with their own argument lists

namespace block_move_detail {

template <class... T>
struct TypeList {};
template <class A, class B>
struct Concat;
template <class... A, class... B>
struct Concat<TypeList<A...>, TypeList<B...>> {
  using type = TypeList<A..., B...>;
};

// The arguments after the colour: priority row and mask, then the rule's own.
template <BlockMoveRule R, bool Pri>
struct MemberTail {
  static constexpr BlockMoveRule base = block_move_rule_base(R);
  using pri = std::conditional_t<Pri, TypeList<uint8_t*, uint32_t>, TypeList<>>;
  using own = std::conditional_t<
      base == BlockMoveRule::opaque, TypeList<>,
      std::conditional_t<base == BlockMoveRule::keycolor, TypeList<const uint16_t*, int>,
                         std::conditional_t<base == BlockMoveRule::keymask, TypeList<uint32_t>,
                                            std::conditional_t<base == BlockMoveRule::alphapen, TypeList<int, int>,
                                                               TypeList<int>>>>>;
  using type = typename Concat<pri, own>::type;
};

template <BlockMoveRule R>
using ColourArg = std::conditional_t<block_move_rule_raw(R), int, const uint32_t*>;

template <class D, BlockMoveRule R, SourceForm F, DestWalk W, bool Pri, class... Tail>
void member(const uint8_t* src, int src_width, int src_height, int src_modulo, int left_skip, int top_skip, int flip_x,
            int flip_y, typename D::Pixel* dest, int dest_width, int dest_height, int dest_modulo, ColourArg<R> colour,
            Tail... tail) {
  BlockMoveArgs<typename D::Pixel> a{};
  a.src = src;
  a.src_width = src_width;
  a.src_height = src_height;
  a.src_modulo = src_modulo;
  a.left_skip = left_skip;
  a.top_skip = top_skip;
  a.flip_x = flip_x;
  a.flip_y = flip_y;
  a.dest = dest;
  a.dest_width = dest_width;
  a.dest_height = dest_height;
  a.dest_modulo = dest_modulo;
  a.pri_modulo = dest_modulo;  // the priority rows step like the destination's
  if constexpr (block_move_rule_raw(R)) a.colour_base = colour;
  else a.colour_pens = colour;
  const std::tuple<Tail...> t{tail...};
  constexpr size_t own = Pri ? 2 : 0;
  constexpr BlockMoveRule base = block_move_rule_base(R);
  if constexpr (Pri) {
    a.pri_row = std::get<0>(t);
    a.pri_mask = std::get<1>(t);
  }
  if constexpr (base == BlockMoveRule::keycolor) {
    a.game_colours = std::get<own>(t);
    a.pen_arg = static_cast<uint32_t>(std::get<own + 1>(t));
  } else if constexpr (base != BlockMoveRule::opaque) {
    a.pen_arg = static_cast<uint32_t>(std::get<own>(t));
    if constexpr (base == BlockMoveRule::alphapen) a.alpha_pen = std::get<own + 1>(t);
  }
  block_move<D, R, F, W, Pri>(a);
}

template <class D, BlockMoveRule R, SourceForm F, DestWalk W, bool Pri, class Tail>
struct MemberOf;
template <class D, BlockMoveRule R, SourceForm F, DestWalk W, bool Pri, class... T>
struct MemberOf<D, R, F, W, Pri, TypeList<T...>> {
  static constexpr auto fn = &member<D, R, F, W, Pri, T...>;
};

}  // namespace block_move_detail

template <class D, BlockMoveRule R, SourceForm F, DestWalk W, bool Pri>
inline constexpr auto block_move_member =
    block_move_detail::MemberOf<D, R, F, W, Pri, typename block_move_detail::MemberTail<R, Pri>::type>::fn;
