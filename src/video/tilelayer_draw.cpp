// Rendering dirty tiles into a layer's pixmap and category map, and copying
// the layer into a screen bitmap with scrolling, transparency, categories
// and priorities.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "machine.h"
#include "osdepend.h"
#include "video/alpha.h"
#include "video/drawing.h"
#include "video/tilelayer.h"
#include "video/wide.h"

namespace {

// ---- tile renderers

enum class Kind { OPAQUE, TRANSPARENT, COLOR, BITMASK, PENBIT, SPLIT };

// Gets each pixel's place from the layer's offsets table for the flip and transpose code instead
// of computing it, so a mask that follows source order can be read beside the pens. An offset
// packs the tile row above bit 5 and the column in bits 0-4: 67 is row 2, column 3, which limits a
// tile to 32 columns. tile_render comes here for BITMASK tiles.
template <Kind K, bool Pens>
uint8_t tile_render_by_offsets(TileLayer* layer, int x0, int y0, int code) {
  const TileDesc& d = tile_desc;
  const int w = layer->tile_width, h = layer->tile_height;
  const uint16_t* offsets = layer->offsets[code & 7].data();
  const int pitch = layer->pixmap_pitch, cat_pitch = layer->category_pitch;
  uint16_t* pix = static_cast<uint16_t*>(layer->pixmap->line[y0]) + x0;
  uint8_t* cat = static_cast<uint8_t*>(layer->category_map->line[y0]) + x0;
  // Without Pens the pixmap holds indices into remapped_colortable, which the 15- and 32-bit
  // copiers look up while drawing. A palette starting 32 entries into the table turns pen 5 into
  // 37.
  const uint32_t base = Pens ? 0 : uint32_t(d.palette - Machine->remapped_colortable);
  const uint8_t category = uint8_t(d.category);
  const bool packed = (d.flags & TILE_PACKED) != 0;
  const int advance = packed ? (w + d.row_skip) / 2 : w + d.row_skip;
  const int transparent = (K == Kind::TRANSPARENT && (d.flags & TILE_FORCE_OPAQUE)) ? -1 : layer->transparent_pen;
  const int group = int(d.flags >> 5) & 3;
  const uint32_t front = layer->front_mask[group], back = layer->back_mask[group];
  uint8_t any = 0, all = 0xff;
  bool opaque_seen = false, transparent_seen = false;
  const uint8_t* src = d.pen_data;
  int k = 0;
  for (int y = 0; y < h; y++, src += advance)
    for (int x = 0; x < w; x++, k++) {
      const uint32_t pen = packed ? (src[x >> 1] >> ((x & 1) * 4)) & 0xf : src[x];
      const uint32_t value = Pens ? d.palette[pen] : base + pen;
      uint8_t c = category;
      bool opaque = true;
      if constexpr (K == Kind::TRANSPARENT) {
        opaque = int(pen) != transparent;
      } else if constexpr (K == Kind::COLOR) {
        opaque = value != uint32_t(layer->transparent_pen);
      } else if constexpr (K == Kind::BITMASK) {
        // k runs on over the source pixels and takes no notice of row_skip, so the mask has no
        // padding between rows. Bits go from the top down: pixel 10 is bit 5 of byte 1.
        opaque = (d.mask_data[k >> 3] >> (7 - (k & 7)) & 1) != 0;
      } else if constexpr (K == Kind::PENBIT) {
        const uint32_t bits = uint32_t(layer->transparent_pen);
        // transparent_pen serves as a set of bits here. With 0x8, pens 8 to 15 go to the front and
        // the rest to the back; no pen is in both or in neither.
        c |= (pen & bits) == bits ? CATEGORY_FRONT : CATEGORY_BACK;
      } else if constexpr (K == Kind::SPLIT) {
        // A set mask bit keeps the pen out of that half, so a pen clear in both masks is drawn in
        // both halves and one set in both is in neither. Pens from 32 up reuse the bits of pen &
        // 31.
        if (!(front >> (pen & 31) & 1)) c |= CATEGORY_FRONT;
        if (!(back >> (pen & 31) & 1)) c |= CATEGORY_BACK;
      }
      if constexpr (K == Kind::TRANSPARENT || K == Kind::COLOR || K == Kind::BITMASK) {
        if (opaque) c |= CATEGORY_FRONT;
        opaque_seen |= opaque;
        transparent_seen |= !opaque;
      }
      any |= c;
      all &= c;
      const int at = offsets[k];
      pix[(at >> 5) * pitch + (at & 31)] = uint16_t(value);
      cat[(at >> 5) * cat_pitch + (at & 31)] = c;
    }
  if constexpr (K == Kind::OPAQUE) return 0;
  // The category is the same for the whole tile and cancels out, leaving just the front and back
  // bits in which pixels disagree. place() reads this from the dirty array to decide whether the
  // tile needs a test per pixel.
  if constexpr (K == Kind::SPLIT || K == Kind::PENBIT) return uint8_t(any ^ all);
  return opaque_seen && transparent_seen ? CATEGORY_FRONT : 0;
}

// Category bits a pen takes in the layer's kind, beside the tile's category.
// Bitmask tiles go by position and have no such rule.
template <Kind K>
inline uint8_t pen_category(uint32_t pen, uint32_t value, uint8_t category, int transparent, uint32_t front,
                            uint32_t back, uint32_t penbits) {
  uint8_t c = category;
  if constexpr (K == Kind::TRANSPARENT) {
    // For a tile with TILE_FORCE_OPAQUE the caller passes -1, which no pen equals, so each pixel
    // gets the front bit.
    if (int(pen) != transparent) c |= CATEGORY_FRONT;
  } else if constexpr (K == Kind::COLOR) {
    // The comparison is with the value stored in the pixmap, not the pen, so the same pen can be
    // transparent under one colour code and opaque under another.
    if (value != uint32_t(transparent)) c |= CATEGORY_FRONT;
  } else if constexpr (K == Kind::PENBIT) {
    c |= (pen & penbits) == penbits ? CATEGORY_FRONT : CATEGORY_BACK;
  } else if constexpr (K == Kind::SPLIT) {
    if (!(front >> (pen & 31) & 1)) c |= CATEGORY_FRONT;
    if (!(back >> (pen & 31) & 1)) c |= CATEGORY_BACK;
  }
  return c;
}

#if defined(__SSE2__)
// Packed tiles of a width that is a multiple of 8, rows not transposed,
// values colour base + pen: 16 pixels a step.  A category bit is set in a
// lane by comparing the pen with the pens that have it (or, when those are
// more than 8, with the pens that have it not).
struct PackedRowsWide {
  __m128i pens_of[2][8];
  int count[2] = {0, 0};
  bool by_match[2] = {true, true};
  __m128i category;

  // with: by pen, bit 0-15, the pens whose category has CATEGORY_FRONT
  // ([0]) and CATEGORY_BACK ([1]).
  PackedRowsWide(const uint32_t with[2], uint8_t tile_category) {
    category = _mm_set1_epi8(char(tile_category));
    for (int b = 0; b < 2; b++) {
      // Taking the smaller side keeps the list within its 8 slots: 9 or more pens leave at most 7
      // in the complement. When only pen 0 is transparent, the front set is 0xfffe with 15 pens,
      // so the list holds pen 0 alone and categories() gives the bit to lanes that do not match.
      // An empty list works both ways: no lane gets the bit for 0, every lane for 0xffff.
      by_match[b] = __builtin_popcount(with[b]) <= 8;
      for (uint32_t pens = by_match[b] ? with[b] : ~with[b] & 0xffff; pens != 0; pens &= pens - 1)
        pens_of[b][count[b]++] = _mm_set1_epi8(char(__builtin_ctz(pens)));
    }
  }

  __m128i categories(__m128i pens) const {
    __m128i c = category;
    const __m128i bit[2] = {_mm_set1_epi8(char(CATEGORY_FRONT)), _mm_set1_epi8(char(CATEGORY_BACK))};
    for (int b = 0; b < 2; b++) {
      __m128i hit = _mm_setzero_si128();
      for (int k = 0; k < count[b]; k++) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(pens, pens_of[b][k]));
      c = _mm_or_si128(c, by_match[b] ? _mm_and_si128(hit, bit[b]) : _mm_andnot_si128(hit, bit[b]));
    }
    return c;
  }

  // One tile; returns the bits in which its pixels differ.
  uint8_t render(const uint8_t* src, int advance, int w, int h, bool fx, bool fy, uint32_t base, uint16_t* pix,
                 ptrdiff_t pitch, uint8_t* cat, ptrdiff_t cat_pitch) const {
    const __m128i low = _mm_set1_epi8(0x0f), zero = _mm_setzero_si128();
    // The caller takes this path only when base + 15 fits in 16 bits, so adding a pen to a lane
    // cannot wrap.
    const __m128i base16 = _mm_set1_epi16(short(base));
    // Zero and all ones are the neutral starts for the OR and the AND, so the first pixels alone
    // set both.
    __m128i any = zero, all = _mm_cmpeq_epi8(zero, zero);
    // 8-wide tiles two rows a step: pens 0-7 the upper row, 8-15 the lower.
    for (; w == 8 && (h & 1) == 0 && h > 0; h -= 2, src += 2 * advance, pix += (fy ? 0 : 2 * pitch),
                                            cat += (fy ? 0 : 2 * cat_pitch)) {
      // Exactly four bytes are read from each row, the eight pixels of the tile, so nothing beyond
      // the row's own data is touched.
      int32_t upper, lower;
      std::memcpy(&upper, src, 4);
      std::memcpy(&lower, src + advance, 4);
      const __m128i b = _mm_unpacklo_epi32(_mm_cvtsi32_si128(upper), _mm_cvtsi32_si128(lower));
      // Byte 0x21 gives pen 1 and then pen 2. The shift works on 16-bit lanes and brings in bits
      // from the neighbouring byte, which the second mask removes.
      const __m128i pens = _mm_unpacklo_epi8(_mm_and_si128(b, low), _mm_and_si128(_mm_srli_epi16(b, 4), low));
      const __m128i cv = categories(pens);
      any = _mm_or_si128(any, cv);
      all = _mm_and_si128(all, cv);
      __m128i v0 = _mm_add_epi16(_mm_unpacklo_epi8(pens, zero), base16);
      __m128i v1 = _mm_add_epi16(_mm_unpackhi_epi8(pens, zero), base16);
      __m128i cats = cv;
      if (fx) {
        v0 = wide_reverse_words(v0);
        v1 = wide_reverse_words(v1);
        cats = _mm_shuffle_epi32(wide_reverse_bytes(cv), 0x4e);  // each row's eight reversed in place
      }
      // With a vertical flip the pair lands at the bottom, lower row first.
      const ptrdiff_t a = fy ? h - 1 : 0, z = fy ? h - 2 : 1;
      // With a vertical flip pix stays at the top of the tile and the falling h moves the target:
      // at height 8 the first pair goes to rows 7 and 6, the next, with h at 6, to rows 5 and 4.
      std::memcpy(pix + a * pitch, &v0, 16);
      std::memcpy(pix + z * pitch, &v1, 16);
      std::memcpy(cat + a * cat_pitch, &cats, 8);
      std::memcpy(cat + z * cat_pitch, reinterpret_cast<const uint8_t*>(&cats) + 8, 8);
    }
    // Handles wider tiles and 8-wide tiles of odd height. After the paired loop above h is 0, and
    // this loop does nothing.
    for (int y = 0; y < h; y++, src += advance) {
      const int row = fy ? h - 1 - y : y;
      uint16_t* p = pix + row * pitch;
      uint8_t* c = cat + row * cat_pitch;
      for (int x = 0; x < w; x += 16) {
        // Source pixels x .. x + 15 (x .. x + 7 in an 8-wide tile).
        __m128i b;
        // The last step of a width such as 24 has only 8 pixels left, so it loads four bytes and
        // leaves what follows the row unread.
        if (w - x >= 16) {
          b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + x / 2));
        } else {
          int32_t four;
          std::memcpy(&four, src + x / 2, 4);
          b = _mm_cvtsi32_si128(four);
        }
        __m128i pens = _mm_unpacklo_epi8(_mm_and_si128(b, low), _mm_and_si128(_mm_srli_epi16(b, 4), low));
        const int n = w - x >= 16 ? 16 : 8;
        // The four-byte load leaves the upper lanes at pen 0. Unless they are overwritten, that
        // pen would enter any and all, and a tile without pen 0 could be reported as mixed.
        if (n == 8) pens = _mm_unpacklo_epi64(pens, pens);  // both halves the same pixels
        const __m128i cv = categories(pens);
        any = _mm_or_si128(any, cv);
        all = _mm_and_si128(all, cv);
        __m128i v0 = _mm_add_epi16(_mm_unpacklo_epi8(pens, zero), base16);
        __m128i v1 = _mm_add_epi16(_mm_unpackhi_epi8(pens, zero), base16);
        if (!fx) {
          std::memcpy(p + x, &v0, 16);
          if (n == 16) std::memcpy(p + x + 8, &v1, 16);
          std::memcpy(c + x, &cv, size_t(n));
        } else {
          // Mirrored: source pixel x + i lands at w - 1 - x - i.
          const __m128i rc = wide_reverse_bytes(cv);
          if (n == 16) {
            // Reversal also exchanges the two halves: v1, the later source pixels, goes to the
            // lower address.
            const __m128i r0 = wide_reverse_words(v1), r1 = wide_reverse_words(v0);
            std::memcpy(p + w - x - 16, &r0, 16);
            std::memcpy(p + w - x - 8, &r1, 16);
            std::memcpy(c + w - x - 16, &rc, 16);
          } else {
            // In a 24-wide tile the last step has x = 16 and lands at column 24 - 16 - 8 = 0. The
            // reversed categories of the first eight lanes are in the upper half of rc, hence the
            // 8-byte offset below.
            const __m128i r1 = wide_reverse_words(v0);
            std::memcpy(p + w - x - 8, &r1, 16);
            std::memcpy(c + w - x - 8, reinterpret_cast<const uint8_t*>(&rc) + 8, 8);
          }
        }
      }
    }
    // Fold the lanes: OR of any, AND of all.
    any = _mm_or_si128(any, _mm_srli_si128(any, 8)), all = _mm_and_si128(all, _mm_srli_si128(all, 8));
    any = _mm_or_si128(any, _mm_srli_si128(any, 4)), all = _mm_and_si128(all, _mm_srli_si128(all, 4));
    any = _mm_or_si128(any, _mm_srli_si128(any, 2)), all = _mm_and_si128(all, _mm_srli_si128(all, 2));
    any = _mm_or_si128(any, _mm_srli_si128(any, 1)), all = _mm_and_si128(all, _mm_srli_si128(all, 1));
    return uint8_t((_mm_cvtsi128_si32(any) ^ _mm_cvtsi128_si32(all)) & 0xff);
  }
};
#endif

// The renderer of every kind whose category is a function of the pen: the
// tile is walked a source row at a time, each row landing on a destination
// row (or column, transposed) with a fixed step; packed tiles take value and
// category of their 16 pens from small tables.  The result is the bits in
// which the tile's pixels differ: for the transparent kinds only
// CATEGORY_FRONT can differ, which is the mixed mark they return.
template <Kind K, bool Pens>
uint8_t tile_render(TileLayer* layer, int x0, int y0, int code) {
  // A bitmask pixel is opaque by its position, so it can use neither the pen tables nor the wide
  // path.
  if constexpr (K == Kind::BITMASK) {
    return tile_render_by_offsets<K, Pens>(layer, x0, y0, code);
  } else {
    const TileDesc& d = tile_desc;
    const int w = layer->tile_width, h = layer->tile_height;
    const ptrdiff_t pitch = layer->pixmap_pitch, cat_pitch = layer->category_pitch;
    uint16_t* pix = static_cast<uint16_t*>(layer->pixmap->line[y0]) + x0;
    uint8_t* cat = static_cast<uint8_t*>(layer->category_map->line[y0]) + x0;
    const uint32_t base = Pens ? 0 : uint32_t(d.palette - Machine->remapped_colortable);
    const uint32_t* palette = d.palette;
    const uint8_t category = uint8_t(d.category);
    const bool packed = (d.flags & TILE_PACKED) != 0;
    // For packed data row_skip is halved along with the width and so counts pixels: width 8 with a
    // skip of 8 advances 8 bytes, while unpacked data would advance 16.
    const int advance = packed ? (w + d.row_skip) / 2 : w + d.row_skip;
    int transparent = layer->transparent_pen;
    if (K == Kind::TRANSPARENT && (d.flags & TILE_FORCE_OPAQUE)) transparent = -1;
    const int group = int(d.flags >> 5) & 3;
    const uint32_t front = layer->front_mask[group], back = layer->back_mask[group];
    const uint32_t penbits = uint32_t(layer->transparent_pen);
    // These are the same three bits that index the layer's offsets tables, already combined with
    // the layer's own flips by tilelayer_render_tile.
    const bool fx = (code & 1) != 0, fy = (code & 2) != 0, transposed = (code & 4) != 0;
    // Source pixel (x, y) lands at column u, row v of the tile: u = x, v = y,
    // exchanged when transposed, then mirrored by the flips.
    ptrdiff_t step, cat_step;
    if (!transposed) {
      step = fx ? -1 : 1;
      cat_step = step;
    } else {
      step = fy ? -pitch : pitch;
      cat_step = fy ? -cat_pitch : cat_pitch;
    }
    // Gives the offset of the first pixel of source row y for a plane with pitch p; step then
    // walks the rest. In an 8x8 tile flipped vertically, row 0 starts at 7 * p. Transposed with a
    // horizontal flip, row 0 starts at column 7 and runs down. The transposed case counts source
    // rows in tile columns, so it needs a square tile.
    auto row_start = [&](int y, ptrdiff_t p) -> ptrdiff_t {
      if (!transposed) return (fy ? h - 1 - y : y) * p + (fx ? w - 1 : 0);
      return (fx ? w - 1 - y : y) + (fy ? ptrdiff_t(h - 1) * p : 0);
    };
    uint8_t any = 0, all = 0xff;
    const uint8_t* src = d.pen_data;
    if (packed) {
#if defined(__SSE2__)
      // The wide path computes values as base + pen and stores along rows, so it takes neither
      // palette lookups nor transposed tiles, and it needs whole groups of 8 pixels.
      if (!Pens && !transposed && (w & 7) == 0 && base + 15 <= 0xffff) {
        // The pens that carry each category bit.
        uint32_t with[2] = {0, 0};
        if constexpr (K == Kind::SPLIT) {
          // Inverted because a set mask bit excludes the pen. Packed pens stop at 15, so only the
          // low half of each mask matters.
          with[0] = ~front & 0xffff;
          with[1] = ~back & 0xffff;
        } else {
          for (uint32_t pen = 0; pen < 16; pen++) {
            const uint8_t c = pen_category<K>(pen, base + pen, category, transparent, front, back, penbits);
            with[0] |= uint32_t((c & CATEGORY_FRONT) != 0) << pen;
            with[1] |= uint32_t((c & CATEGORY_BACK) != 0) << pen;
          }
        }
        const uint8_t r =
            PackedRowsWide(with, category).render(src, advance, w, h, fx, fy, base, pix, pitch, cat, cat_pitch);
        return K == Kind::OPAQUE ? 0 : r;
      }
#endif
      // Value and category depend on the pen alone, so they are worked out once for 16 pens and
      // the pixel loop only looks them up.
      uint16_t values[16];
      uint8_t cats[16];
      for (uint32_t pen = 0; pen < 16; pen++) {
        const uint32_t value = Pens ? palette[pen] : base + pen;
        values[pen] = uint16_t(value);
        cats[pen] = pen_category<K>(pen, value, category, transparent, front, back, penbits);
      }
      // Two pixels a source byte; the pens met are collected and their
      // categories folded at the end.
      uint32_t used = 0;
      const int pairs = w / 2;
      for (int y = 0; y < h; y++, src += advance) {
        uint16_t* p = pix + row_start(y, pitch);
        uint8_t* c = cat + row_start(y, cat_pitch);
        for (int x = 0; x < pairs; x++, p += 2 * step, c += 2 * cat_step) {
          const uint32_t b = src[x], lo = b & 0xf, hi = b >> 4;
          // One bit per pen met: byte 0x3a adds pens 10 and 3. This replaces an OR and an AND of
          // categories for each pixel.
          used |= (1u << lo) | (1u << hi);
          p[0] = values[lo];
          p[step] = values[hi];
          c[0] = cats[lo];
          c[cat_step] = cats[hi];
        }
        // In an odd width the last pixel is the low nibble of one more byte, whose high nibble is
        // ignored. With width 7 and a row_skip of 1 a row takes 4 bytes.
        if (w & 1) {
          const uint32_t lo = src[pairs] & 0xf;
          used |= 1u << lo;
          *p = values[lo];
          *c = cats[lo];
        }
      }
      // Pens that do not occur must stay out of the fold. Otherwise a fully opaque tile would
      // count as mixed just because the transparent pen exists, and it would be copied by the
      // slower masked path.
      for (uint32_t pen = 0; pen < 16; pen++)
        if (used >> pen & 1) {
          any |= cats[pen];
          all &= cats[pen];
        }
    } else {
      // Unpacked pens can go up to 255, so value and category are worked out for each pixel rather
      // than from tables.
      for (int y = 0; y < h; y++, src += advance) {
        uint16_t* p = pix + row_start(y, pitch);
        uint8_t* c = cat + row_start(y, cat_pitch);
        for (int x = 0; x < w; x++, p += step, c += cat_step) {
          const uint32_t pen = src[x];
          const uint32_t value = Pens ? palette[pen] : base + pen;
          const uint8_t cv = pen_category<K>(pen, value, category, transparent, front, back, penbits);
          any |= cv;
          all &= cv;
          *p = uint16_t(value);
          *c = cv;
        }
      }
    }
    if constexpr (K == Kind::OPAQUE) return 0;
    return uint8_t(any ^ all);
  }
}

// In each pair, the pens form stores the palette's entries in the pixmap and the index form stores
// positions in the remapped colour table. tilelayer_pick_renderers chooses between them.
constexpr TileRenderFn tile_render_opaque_pens = tile_render<Kind::OPAQUE, true>;
constexpr TileRenderFn tile_render_opaque_index = tile_render<Kind::OPAQUE, false>;
constexpr TileRenderFn tile_render_transparent_pens = tile_render<Kind::TRANSPARENT, true>;
constexpr TileRenderFn tile_render_transparent_index = tile_render<Kind::TRANSPARENT, false>;
constexpr TileRenderFn tile_render_color_pens = tile_render<Kind::COLOR, true>;
constexpr TileRenderFn tile_render_color_index = tile_render<Kind::COLOR, false>;
constexpr TileRenderFn tile_render_bitmask_pens = tile_render<Kind::BITMASK, true>;
constexpr TileRenderFn tile_render_bitmask_index = tile_render<Kind::BITMASK, false>;
constexpr TileRenderFn tile_render_penbit_pens = tile_render<Kind::PENBIT, true>;
constexpr TileRenderFn tile_render_penbit_index = tile_render<Kind::PENBIT, false>;
constexpr TileRenderFn tile_render_split_pens = tile_render<Kind::SPLIT, true>;
constexpr TileRenderFn tile_render_split_index = tile_render<Kind::SPLIT, false>;

// ---- span copiers: (dest, pixmap, category, mask, value, length, priority, priority value)

using SpanFn = void (*)(void* dest, const uint16_t* pix, const uint8_t* cat, int mask, int value, int length,
                        uint8_t* pri, uint8_t pri_value);

// PRIORITY leaves the bitmap alone and marks just the priority plane. COPY16 stores the pixmap
// value as it is, while the others use it as an index into the remapped colour table.
enum class Span { PRIORITY, COPY16, COPY15, COPY32, BLEND15, BLEND32 };

// Mixes one colour component and puts it back at its own bit position. The two table entries have
// to add up to no more than field, because a larger sum would carry into the component above.
inline uint32_t blend(uint32_t s, uint32_t d, int shift, uint32_t field) {
  return uint32_t(alpha_source_row[(s >> shift) & field] + alpha_dest_row[(d >> shift) & field]) << shift;
}

template <Span S>
inline void put(void* dest, int i, uint32_t pixel, const uint32_t* colours) {
  if constexpr (S == Span::COPY16) {
    static_cast<uint16_t*>(dest)[i] = uint16_t(pixel);
  } else if constexpr (S == Span::COPY15) {
    static_cast<uint16_t*>(dest)[i] = uint16_t(colours[pixel]);
  } else if constexpr (S == Span::COPY32) {
    static_cast<uint32_t*>(dest)[i] = colours[pixel];
  } else if constexpr (S == Span::BLEND15) {
    uint16_t& d = static_cast<uint16_t*>(dest)[i];
    const uint32_t c = colours[pixel];
    d = uint16_t((blend(c, d, 0, 0x1f) + blend(c, d, 5, 0x1f) + blend(c, d, 10, 0x1f)) & 0x7fff);
  } else if constexpr (S == Span::BLEND32) {
    uint32_t& d = static_cast<uint32_t*>(dest)[i];
    const uint32_t c = colours[pixel];
    d = (blend(c, d, 0, 0xff) + blend(c, d, 8, 0xff) + blend(c, d, 16, 0xff)) & 0xffffff;
  }
}

// priority[i] |= value over a run, eight bytes a step.
inline void or_priority(uint8_t* pri, int length, uint8_t value) {
  if (pri == nullptr || value == 0) return;
  // Multiplying copies the byte into all eight places: 0x04 becomes 0x0404040404040404. The memcpy
  // calls around the OR allow pri to have any alignment.
  const uint64_t wide = 0x0101010101010101ull * value;
  int i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t w;
    std::memcpy(&w, pri + i, 8);
    w |= wide;
    std::memcpy(pri + i, &w, 8);
  }
  for (; i < length; i++) pri[i] |= value;
}

#if defined(__SSE2__)
// The masked copy of a plain 16-bit pixmap (or of priorities alone), sixteen
// pixels a step: the category bytes give a byte mask, which selects the new
// pixels and the priority bits.  No branch tests the mask: split tiles mix
// their halves pixel by pixel.  Returns how many pixels it did.
template <Span S>
int masked_wide(void* dest, const uint16_t* pix, const uint8_t* cat, int mask, int value, int length, uint8_t* pri,
                uint8_t pri_value) {
  // Only these two kinds need no colour lookup per pixel, which is what lets whole vectors be
  // copied.
  static_assert(S == Span::COPY16 || S == Span::PRIORITY);
  const __m128i m = _mm_set1_epi8(char(mask)), v = _mm_set1_epi8(char(value)), pv = _mm_set1_epi8(char(pri_value));
  const bool with_pri = pri != nullptr && pri_value != 0;
  uint16_t* d = static_cast<uint16_t*>(dest);
  // n (16 or 8) pixels from i.
  auto step = [&](int i, int n) {
    __m128i c;
    if (n == 16) c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cat + i));
    else c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cat + i));
    // Each byte becomes 0xff where the pixel passes and 0 elsewhere. With mask 0x1f and value
    // 0x12, a category byte of 0x12 passes and 0x02, a transparent pixel of category 2, does not.
    const __m128i take = _mm_cmpeq_epi8(_mm_and_si128(c, m), v);
    if (with_pri) {
      __m128i* q = reinterpret_cast<__m128i*>(pri + i);
      const __m128i now = n == 16 ? _mm_loadu_si128(q) : _mm_loadl_epi64(q);
      const __m128i next = _mm_or_si128(now, _mm_and_si128(take, pv));
      if (n == 16) _mm_storeu_si128(q, next);
      else _mm_storel_epi64(q, next);
    }
    if constexpr (S == Span::COPY16) {
      for (int half = 0; half < n / 8; half++) {
        // Interleaving the byte mask with itself doubles each byte, giving a 16-bit mask for each
        // pixel.
        const __m128i t = half == 0 ? _mm_unpacklo_epi8(take, take) : _mm_unpackhi_epi8(take, take);
        __m128i* o = reinterpret_cast<__m128i*>(d + i) + half;
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pix + i) + half);
        // Pixels that fail are written back with the value just read from the destination, so they
        // do not change.
        _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(t, now), _mm_andnot_si128(t, _mm_loadu_si128(o))));
      }
    }
  };
  int i = 0;
  for (; i + 16 <= length; i += 16) step(i, 16);
  if (i + 8 <= length) {
    step(i, 8);  // eight more, as an 8x8 tile's run often is
    i += 8;
  }
  return i;
}
#endif

// The unmasked form reads neither cat nor the test: its caller must know that every pixel of the
// run passes. The masked form tests each pixel. Both OR the priority in just where a pixel is
// taken.
template <Span S, bool Masked>
void span(void* dest, const uint16_t* pix, const uint8_t* cat, int mask, int value, int length, uint8_t* pri,
          uint8_t pri_value) {
  const uint32_t* colours = Machine->remapped_colortable;
  if constexpr (Masked) {
    int i = 0;
    if constexpr (S == Span::COPY16 || S == Span::PRIORITY) {
#if defined(__SSE2__)
      i = masked_wide<S>(dest, pix, cat, mask, value, length, pri, pri_value);
#endif
      // Without branches on the categories, which follow the tile's pens.
      uint16_t* d = static_cast<uint16_t*>(dest);
      // Finishes the pixels the wide copy left, fewer than 8 of them, or the whole run where there
      // is no SSE2.
      for (; i < length; i++) {
        const bool take = (cat[i] & mask) == value;
        if constexpr (S == Span::COPY16) d[i] = take ? pix[i] : d[i];
        if (pri != nullptr) pri[i] = uint8_t(pri[i] | (take ? pri_value : 0));
      }
    }
    // For COPY16 and PRIORITY i has already reached length, so this loop serves the kinds that
    // look up or blend colours.
    for (; i < length; i++) {
      if ((cat[i] & mask) != value) continue;
      put<S>(dest, i, pix[i], colours);
      if (pri != nullptr) pri[i] |= pri_value;
    }
  } else {
    if constexpr (S == Span::COPY16) {
      std::memcpy(dest, pix, size_t(length) * 2);
    } else if constexpr (S != Span::PRIORITY) {
      for (int i = 0; i < length; i++) put<S>(dest, i, pix[i], colours);
    }
    or_priority(pri, length, pri_value);
  }
}

constexpr SpanFn span_priority = span<Span::PRIORITY, false>;
constexpr SpanFn span_priority_masked = span<Span::PRIORITY, true>;
constexpr SpanFn span_copy16 = span<Span::COPY16, false>;
constexpr SpanFn span_copy16_masked = span<Span::COPY16, true>;
constexpr SpanFn span_copy15 = span<Span::COPY15, false>;
constexpr SpanFn span_copy15_masked = span<Span::COPY15, true>;
constexpr SpanFn span_copy32 = span<Span::COPY32, false>;
constexpr SpanFn span_copy32_masked = span<Span::COPY32, true>;
constexpr SpanFn span_blend15 = span<Span::BLEND15, false>;
constexpr SpanFn span_blend15_masked = span<Span::BLEND15, true>;
constexpr SpanFn span_blend32 = span<Span::BLEND32, false>;
constexpr SpanFn span_blend32_masked = span<Span::BLEND32, true>;

// ---- the call in progress

struct TileDrawContext {
  HostBitmap* dest;
  uint8_t priority;
  // place() trims each copy of the layer to this rectangle. Line and column scrolling narrow it to
  // one strip at a time.
  int x0, y0, x1, y1;  // destination clip, exclusive ends
  SpanFn opaque;
  SpanFn masked;
};
// Shared by the drawing functions: tilelayer_draw fills it before the first place call, and
// place() and copy_rows read it from here. Tile callbacks run in the middle of a draw, so one that
// started another draw would change the clip and copiers under the first.
TileDrawContext ctx;

// Falls back on the configured depth while the screen bitmap does not exist yet, so renderers can
// be picked before it is created.
int screen_depth() { return Machine->scrbitmap != nullptr ? Machine->scrbitmap->depth : Machine->color_depth; }

// The copiers of a destination depth; any other depth ends the program.
void pick_spans(const HostBitmap* dest, int flags) {
  // A null destination is a valid request: the layer then marks only the priority plane.
  if (dest == nullptr) {
    ctx.opaque = span_priority;
    ctx.masked = span_priority_masked;
    return;
  }
  const bool alpha = (flags & TILEDRAW_ALPHA) != 0;
  switch (dest->depth) {
    // A 16-bit destination holds palette indices rather than colours, so the alpha flag has no
    // effect here.
    case 16: ctx.opaque = span_copy16, ctx.masked = span_copy16_masked; break;
    case 15:
      ctx.opaque = alpha ? span_blend15 : span_copy15;
      ctx.masked = alpha ? span_blend15_masked : span_copy15_masked;
      break;
    case 32:
      ctx.opaque = alpha ? span_blend32 : span_copy32;
      ctx.masked = alpha ? span_blend32_masked : span_copy32_masked;
      break;
    default: std::exit(1);
  }
}

// Builds the test a pixel must pass, (category & mask) == value. TILEDRAW_BACK with category 2 on
// a split layer gives mask 0x2f and value 0x22. With TILEDRAW_OPAQUE, or on an opaque layer, whose
// pixels carry no half bits, only the category counts: mask 0x0f.
void test_of(const TileLayer* layer, int flags, int* mask, int* value) {
  *mask = 0x0f;
  *value = flags & 0x0f;
  if (layer->type != TILELAYER_OPAQUE && !(flags & TILEDRAW_OPAQUE)) {
    const int half = (flags & TILEDRAW_BACK) ? CATEGORY_BACK : CATEGORY_FRONT;
    *mask |= half;
    *value |= half;
  }
}

// Copies columns from..to and rows row0..row1, all in layer pixels, for a layer whose corner is at
// (x, y) in the destination. State 0 draws nothing, 1 copies without a test and 2 tests each
// pixel.
template <typename Pixel>
void copy_rows(TileLayer* layer, int state, int x, int y, int from, int to, int row0, int row1, int mask,
               int value) {
  if (state == 0 || from >= to) return;
  for (int ly = row0; ly < row1; ly++) {
    void* d = ctx.dest != nullptr ? static_cast<Pixel*>(ctx.dest->line[y + ly]) + x + from : nullptr;
    const uint16_t* p = static_cast<const uint16_t*>(layer->pixmap->line[ly]) + from;
    const uint8_t* c = static_cast<const uint8_t*>(layer->category_map->line[ly]) + from;
    uint8_t* pri = priority_plane != nullptr ? static_cast<uint8_t*>(priority_plane->line[y + ly]) + x + from : nullptr;
    (state == 1 ? ctx.opaque : ctx.masked)(d, p, c, mask, value, to - from, pri, ctx.priority);
  }
}

// Draws one copy of the layer with its corner at (x, y), one row of tiles at a time. Neighbouring
// tiles that can be copied alike are joined into one run, and dirty tiles are rendered as they are
// met, so those outside the clip stay dirty until needed.
template <typename Pixel>
void place(TileLayer* layer, int x, int y, int mask, int value) {
  // The clip is moved into layer coordinates: x = -20 with a clip of 0 to 320 gives columns 20 to
  // 340. With 8-pixel tiles that is tile columns 2 up to, but not including, 43.
  const int lx0 = std::max(x, ctx.x0) - x, lx1 = std::min(x + layer->width, ctx.x1) - x;
  const int ly0 = std::max(y, ctx.y0) - y, ly1 = std::min(y + layer->height, ctx.y1) - y;
  if (lx0 >= lx1 || ly0 >= ly1) return;
  const int tw = layer->tile_width, th = layer->tile_height;
  const int c0 = lx0 / tw, c1 = (lx1 + tw - 1) / tw;
  const int columns = layer->columns;
  for (int ly = ly0; ly < ly1;) {
    const int row = ly / th;
    const int band_end = std::min((row + 1) * th, ly1);
    // Taken from the first drawn row of the band, which may lie in the middle of the tiles. That
    // is enough, since one pixel speaks for the tile whenever it is used below.
    const uint8_t* cat_row = static_cast<const uint8_t*>(layer->category_map->line[ly]);
    const uint8_t* dirty = layer->dirty.data() + size_t(row) * size_t(columns);
    int state = 0, start = lx0;
    // Runs of tiles copied alike; a column inside the clip starts after lx0
    // (the first one excepted) and before lx1.
    for (int c = c0; c < c1; c++) {
      // Must come before the next line, which reads both the dirty byte and the category map that
      // rendering fills in.
      if (dirty[c] == TILE_DIRTY) tilelayer_render_tile(layer, c + row * columns, c, row);
      // A clean tile's dirty byte holds the bits in which its pixels differ. If the test looks at
      // one of them, each pixel must be tested; if not, the tile's first pixel decides for all. A
      // tile marked 0x10 is mixed under mask 0x1f but uniform under 0x0f, so TILEDRAW_OPAQUE can
      // copy it whole.
      const int next = (dirty[c] & mask) ? 2 : (cat_row[c * tw] & mask) == value ? 1 : 0;
      if (next != state) {
        // The first tile may begin left of the clip, so its run starts at lx0.
        const int edge = std::max(c * tw, lx0);
        copy_rows<Pixel>(layer, state, x, y, start, edge, ly, band_end, mask, value);
        start = edge;
        state = next;
      }
    }
    // The loop copies a run only when the state changes, so the last one is still waiting here.
    copy_rows<Pixel>(layer, state, x, y, start, lx1, ly, band_end, mask, value);
    ly = band_end;
  }
}

// v mod n into 0..n-1, in 64 bits.
int64_t wrap(int64_t v, int64_t n) { return v >= 0 ? v % n : n - ((-v) % n); }

void place_at(TileLayer* layer, int64_t x, int64_t y, int mask, int value) {
  layer->place(layer, int(x), int(y), mask, value);
}

}  // namespace

void tilelayer_place16(TileLayer* layer, int x, int y, int mask, int value) { place<uint16_t>(layer, x, y, mask, value); }
void tilelayer_place32(TileLayer* layer, int x, int y, int mask, int value) { place<uint32_t>(layer, x, y, mask, value); }

void tilelayer_pick_renderers(TileLayer* layer) {
  // With a game colour table the palette entries themselves go into the pixmap; without one, the
  // positions in the remapped table do.
  const bool pens = Machine->game_colortable != nullptr;
  const int t = layer->type;
  if (t & TILELAYER_BITMASK)
    layer->render = pens ? tile_render_bitmask_pens : tile_render_bitmask_index;
  else if (t & TILELAYER_SPLIT_PENBIT)
    layer->render = pens ? tile_render_penbit_pens : tile_render_penbit_index;
  else if (t & TILELAYER_SPLIT)
    layer->render = pens ? tile_render_split_pens : tile_render_split_index;
  else if (t == TILELAYER_TRANSPARENT)
    layer->render = pens ? tile_render_transparent_pens : tile_render_transparent_index;
  else if (t == TILELAYER_TRANSPARENT_COLOR)
    layer->render = pens ? tile_render_color_pens : tile_render_color_index;
  else
    layer->render = pens ? tile_render_opaque_pens : tile_render_opaque_index;
  // The pixel size comes from the screen's depth, while tilelayer_draw picks its copiers by the
  // destination's depth. A layer can therefore be drawn only into bitmaps with the screen's pixel
  // size; 15 and 16 bits share one.
  switch (screen_depth()) {
    case 15:
    case 16: layer->place = tilelayer_place16; break;
    case 32: layer->place = tilelayer_place32; break;
    default: std::exit(1);
  }
}

void tilelayer_render_tile(TileLayer* layer, int tile, int column, int row) {
  // The callback fills the shared tile_desc, which the lines below and the renderer read. A field
  // it does not set keeps the value from the tile before.
  layer->desc_fn(layer->logical_to_memory[size_t(tile)]);
  // Only the two flip bits go through tile_flip, which adds the layer's own flips; the transpose
  // bit and the others pass unchanged.
  const int code = int(tile_desc.flags & 0xfc) | layer->tile_flip[tile_desc.flags & 3];
  // The result takes the place of TILE_DIRTY: the tile becomes clean and its mixed bits are
  // recorded in the same byte.
  layer->dirty[size_t(tile)] =
      layer->render(layer, column * layer->tile_width, row * layer->tile_height, code);
}

void tilelayer_draw(HostBitmap* dest, TileLayer* layer, int flags, int priority) {
  if (!layer->enabled) return;
  tile_desc = TileDesc{};
  pick_spans(dest, flags);
  ctx.dest = dest;
  ctx.priority = uint8_t(priority);
  int mask, value;
  test_of(layer, flags, &mask, &value);

  const int64_t w = layer->width, h = layer->height;
  // The layer clip, kept inside the destination and the priority plane.
  const HostBitmap* bounds = dest != nullptr ? dest : priority_plane;
  // Without a destination the priority plane sets the limits, and without either the size is 0,
  // which ends the call below.
  const int bx = bounds != nullptr ? bounds->width : 0, by = bounds != nullptr ? bounds->height : 0;
  const int cx0 = std::max(layer->clip_x0, 0), cx1 = std::min(layer->clip_x1, bx);
  const int cy0 = std::max(layer->clip_y0, 0), cy1 = std::min(layer->clip_y1, by);
  if (w == 0 || h == 0 || cx0 >= cx1 || cy0 >= cy1) return;
  const int nr = layer->scroll_rows, nc = layer->scroll_cols;
  // The full clip for this call. The strip loops below replace one axis for each strip and rely on
  // the other keeping these values.
  ctx.x0 = cx0, ctx.x1 = cx1, ctx.y0 = cy0, ctx.y1 = cy1;

  if (nr == 1 && nc == 1) {
    // The layer repeats in both directions from a copy at or before the screen's origin. With
    // width 512, scroll 100 and a clip ending at 320, copies go to x = -412 and 100.
    const int64_t sx = wrap(layer->row_scroll[0], w), sy = wrap(layer->col_scroll[0], h);
    for (int64_t y = sy - h; y < cy1; y += h)
      for (int64_t x = sx - w; x < cx1; x += w) place_at(layer, x, y, mask, value);
  } else if (nr == 1 && nc > 1) {
    // b is the width of one scroll strip in pixels. Neighbouring strips with the same scroll are
    // drawn as one, which saves place calls.
    const int64_t b = w / nc, sx = wrap(layer->row_scroll[0], w);
    for (int c = 0; c < nc;) {
      const int32_t v = layer->col_scroll[size_t(c)];
      int n = 1;
      while (c + n < nc && layer->col_scroll[size_t(c + n)] == v) n++;
      // INT32_MIN as a scroll value hides the strip.
      if (v != INT32_MIN) {
        const int64_t sy = wrap(v, h);
        // A strip moved past the layer's width comes in again on the left. With width 512, 8-pixel
        // strips and x scroll 100, strip 60 falls at 580 and, with the shift of -512, at 68.
        for (int64_t shift : {int64_t(0), -w}) {
          ctx.x0 = int(std::max<int64_t>(c * b + sx + shift, cx0));
          ctx.x1 = int(std::min<int64_t>((c + n) * b + sx + shift, cx1));
          if (ctx.x0 >= ctx.x1) continue;  // the strip is off the clip
          // The whole layer is placed each time; the narrowed ctx.x0 and ctx.x1 let only this
          // strip through.
          for (int64_t y = sy - h; y < cy1; y += h) place_at(layer, sx + shift, y, mask, value);
        }
      }
      c += n;
    }
  } else if (nr > 1 && nc == 1) {
    // The same scheme turned by 90 degrees: strips of b rows, each with its own x scroll, all
    // moved together by sy and narrowed through ctx.y0 and ctx.y1.
    const int64_t b = h / nr, sy = wrap(layer->col_scroll[0], h);
    for (int r = 0; r < nr;) {
      const int32_t v = layer->row_scroll[size_t(r)];
      int n = 1;
      while (r + n < nr && layer->row_scroll[size_t(r + n)] == v) n++;
      if (v != INT32_MIN) {
        const int64_t sx = wrap(v, w);
        for (int64_t shift : {int64_t(0), -h}) {
          ctx.y0 = int(std::max<int64_t>(r * b + sy + shift, cy0));
          ctx.y1 = int(std::min<int64_t>((r + n) * b + sy + shift, cy1));
          if (ctx.y0 >= ctx.y1) continue;  // the strip is off the clip
          for (int64_t x = sx - w; x < cx1; x += w) place_at(layer, x, sy + shift, mask, value);
        }
      }
      r += n;
    }
  }
}

// Renders all dirty tiles, visible or not, for callers that read the pixmap directly. Tile numbers
// run along rows: with 64 columns, tile 130 is column 2, row 2.
HostBitmap* tilelayer_update_pixmap(TileLayer* layer) {
  tile_desc = TileDesc{};
  for (int tile = 0; tile < layer->tile_count; tile++)
    if (layer->dirty[size_t(tile)] == TILE_DIRTY)
      tilelayer_render_tile(layer, tile, tile % layer->columns, tile / layer->columns);
  return layer->pixmap;
}

namespace {

template <typename Pixel>
void roz(HostBitmap* dest, TileLayer* layer, uint32_t sx, uint32_t sy, uint32_t xx, uint32_t xy, uint32_t yx,
         uint32_t yy, bool wrap_around, int x0, int x1, int y0, int y1, int mask, int value) {
  const int wp = layer->width, hp = layer->height;
  for (int y = y0; y <= y1; y++) {
    // Each row starts from its own product rather than from the end of the previous row. Unsigned
    // arithmetic makes overflow wrap in a defined way.
    uint32_t cx = sx + uint32_t(y - y0) * yx, cy = sy + uint32_t(y - y0) * yy;
    for (int x = x0; x <= x1; x++, cx += xx, cy += xy) {
      // The shift rounds down, so a position just left of the layer becomes -1 and not 0, and it
      // is skipped when wrapping is off.
      int u = int32_t(cx) >> 16, v = int32_t(cy) >> 16;
      if (wrap_around) {
        // Masking wraps only when width and height are powers of two. It handles negatives too: -1
        // & 511 is 511.
        u &= wp - 1;
        v &= hp - 1;
      } else if (u < 0 || u >= wp || v < 0 || v >= hp) {
        continue;
      }
      uint8_t* pri = priority_plane != nullptr ? static_cast<uint8_t*>(priority_plane->line[y]) + x : nullptr;
      // Neighbouring destination pixels can come from different tiles, so each is tested by itself
      // with the masked copier and a length of 1.
      ctx.masked(static_cast<Pixel*>(dest->line[y]) + x, static_cast<const uint16_t*>(layer->pixmap->line[v]) + u,
                 static_cast<const uint8_t*>(layer->category_map->line[v]) + u, mask, value, 1, pri, ctx.priority);
    }
  }
}

}  // namespace

void tilelayer_roz16(HostBitmap* dest, TileLayer* layer, uint32_t sx, uint32_t sy, uint32_t xx, uint32_t xy,
                     uint32_t yx, uint32_t yy, bool wrap, int x0, int x1, int y0, int y1, int mask, int value) {
  roz<uint16_t>(dest, layer, sx, sy, xx, xy, yx, yy, wrap, x0, x1, y0, y1, mask, value);
}

void tilelayer_roz32(HostBitmap* dest, TileLayer* layer, uint32_t sx, uint32_t sy, uint32_t xx, uint32_t xy,
                     uint32_t yx, uint32_t yy, bool wrap, int x0, int x1, int y0, int y1, int mask, int value) {
  roz<uint32_t>(dest, layer, sx, sy, xx, xy, yx, yy, wrap, x0, x1, y0, y1, mask, value);
}

void tilelayer_draw_roz(HostBitmap* dest, TileLayer* layer, int32_t start_x, int32_t start_y, int32_t inc_xx,
                        int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, int flags, int priority) {
  if (!layer->enabled || dest == nullptr) return;
  // The walk can reach any part of the plane and does not look at the dirty array, so all tiles
  // must be rendered first.
  tilelayer_update_pixmap(layer);
  int mask, value;
  test_of(layer, flags, &mask, &value);
  pick_spans(dest, flags);
  ctx.priority = uint8_t(priority);
  uint32_t sx = uint32_t(start_x), sy = uint32_t(start_y);
  uint32_t xx = uint32_t(inc_xx), xy = uint32_t(inc_xy), yx = uint32_t(inc_yx), yy = uint32_t(inc_yy);
  ClipRect c = layer->clip_rect;
  // The start position belongs to game pixel (0, 0); this moves it to the corner of the clip. With
  // an x increment of 1.0 and min_x at 8, the source starts 8.0 further right.
  sx += xx * uint32_t(c.min_x) + yx * uint32_t(c.min_y);
  sy += xy * uint32_t(c.min_x) + yy * uint32_t(c.min_y);
  const int o = layer->orientation;
  // Source and destination axes are exchanged together, so the increments swap across the
  // diagonal: xx with yy and xy with yx.
  if (o & ORIENT_SWAPXY) {
    std::swap(sx, sy);
    std::swap(c.min_x, c.min_y);
    std::swap(c.max_x, c.max_y);
    std::swap(xx, yy);
    std::swap(xy, yx);
  }
  if (o & ORIENT_FLIPX) {
    const uint32_t d = uint32_t(c.max_x - c.min_x);
    // The new left edge shows what the right edge showed, mirrored in the layer. With width 512,
    // sx at 0, an increment of 1.0 and a clip of 0 to 319, this gives 193.0 less one fraction
    // unit, which is column 192, or 511 - 319. The extra 1 makes the rounding down land on the
    // mirrored pixel.
    sx = (uint32_t(layer->width) << 16) - sx - 1 - xx * d;
    sy += xy * d;
    // xx keeps its sign because source and destination are both mirrored. The cross increments
    // involve only one mirrored axis each, so they change sign.
    xy = 0u - xy;
    yx = 0u - yx;
    c = ClipRect{dest->width - c.max_x - 1, dest->width - c.min_x - 1, c.min_y, c.max_y};
  }
  // Works on the values left by the swap and the horizontal flip, so with both flips the cross
  // increments are negated twice and end as they began.
  if (o & ORIENT_FLIPY) {
    const uint32_t e = uint32_t(c.max_y - c.min_y);
    sy = (uint32_t(layer->height) << 16) - sy - 1 - yy * e;
    sx += yx * e;
    xy = 0u - xy;
    yx = 0u - yx;
    c = ClipRect{c.min_x, c.max_x, dest->height - c.max_y - 1, dest->height - c.min_y - 1};
  }
  // Only the part of the clip that lies on the destination.
  const int x0 = std::max(c.min_x, 0), y0 = std::max(c.min_y, 0);
  const int x1 = std::min(c.max_x, dest->width - 1), y1 = std::min(c.max_y, dest->height - 1);
  if (x0 > x1 || y0 > y1) return;
  // Pixels cut off at the left and top still count as steps, so the source moves past them.
  // Without this the picture would slide as the clip crosses the destination's edge.
  sx += xx * uint32_t(x0 - c.min_x) + yx * uint32_t(y0 - c.min_y);
  sy += xy * uint32_t(x0 - c.min_x) + yy * uint32_t(y0 - c.min_y);
  // Depths 15 and 16 have the same pixel size and share the 16-bit walk; the copier chosen above
  // handles their difference.
  if (dest->depth == 32)
    tilelayer_roz32(dest, layer, sx, sy, xx, xy, yx, yy, wrap != 0, x0, x1, y0, y1, mask, value);
  else
    tilelayer_roz16(dest, layer, sx, sy, xx, xy, yx, yy, wrap != 0, x0, x1, y0, y1, mask, value);
}
