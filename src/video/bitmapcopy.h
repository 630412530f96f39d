// The row loops of the bitmap copies, and the stand-alone copy forms made
// from them: bitmapcopy<depth>_<plain|remap|or|blend>[_flipx].  Source and
// destination have the same depth; steps count pixels; the flipped forms
// take the source at the first row's last pixel and read rows backwards.
#pragma once

#include <cstdint>
#include <cstring>

// Copies a rectangle of pixels row by row, with the operation, pixel type and direction fixed at
// compile time so that the inner loop does not test them. The exported pointers lead to thin
// wrappers, which pass the arguments their operation needs to copy_rows, and that calls copy_row
// once per row. No bounds are checked, so the caller must keep the rectangle inside both bitmaps.
enum class CopyOp { plain, remap, or_, blend };

namespace bitmap_copy_detail {

// One row of n pixels.  Table lookups at or past `limit` leave the pixel.
template <class P, CopyOp Op, bool FlipX>
inline void copy_row(const P* s, P* d, int n, const uint32_t* table, uint64_t limit, int shift) {
  // When flipped, s is the row's last pixel and the index runs down from it.
  const int step = FlipX ? -1 : 1;
  if constexpr (Op == CopyOp::plain && !FlipX) {
    // memmove allows source and destination rows to overlap; n must not be negative, as it would
    // turn into a huge size.
    std::memmove(d, s, size_t(n) * sizeof(P));
  } else {
    // Masking keeps the shift below 32, beyond which it would be undefined.
    const unsigned sh = unsigned(shift) & 31;
    auto one = [&](int i) {
      const uint32_t v = s[i * step];
      if constexpr (Op == CopyOp::plain) {
        d[i] = static_cast<P>(v);
      } else if constexpr (Op == CopyOp::or_) {
        d[i] = static_cast<P>(d[i] | (v << sh));
      } else {
        // Blend looks up both pixels together: destination 0x12 and source 3 with shift 8 give
        // index 0x312. The index is not narrowed to the pixel type, so the table must cover the
        // shifted range.
        const uint32_t index = Op == CopyOp::remap ? v : uint32_t(d[i]) | (v << sh);
        if (index < limit) d[i] = static_cast<P>(table[index]);
      }
    };
    int i = 0;
    // Eight pixels a turn, then the remainder: 19 pixels take two turns and three singles.
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; k++) one(i + k);
    for (; i < n; i++) one(i);
  }
}

template <class P, CopyOp Op, bool FlipX>
void copy_rows(const P* s, int width, int height, int src_step, P* d, int dest_step, const uint32_t* table,
               int shift) {
  // UINT64_MAX lets every 32-bit index through, so the table must be large enough for any value
  // the pixels can form. A negative src_step reads rows upwards from s.
  for (int y = 0; y < height; y++, s += src_step, d += dest_step)
    copy_row<P, Op, FlipX>(s, d, width, table, UINT64_MAX, shift);
}

template <class P, bool F>
void plain(const P* s, int width, int height, int src_step, P* d, int dest_step) {
  copy_rows<P, CopyOp::plain, F>(s, width, height, src_step, d, dest_step, nullptr, 0);
}
template <class P, bool F>
void remap(const P* s, int width, int height, int src_step, P* d, int dest_step, const uint32_t* table) {
  copy_rows<P, CopyOp::remap, F>(s, width, height, src_step, d, dest_step, table, 0);
}
template <class P, bool F>
void or_(const P* s, int width, int height, int src_step, P* d, int dest_step, int shift) {
  copy_rows<P, CopyOp::or_, F>(s, width, height, src_step, d, dest_step, nullptr, shift);
}
template <class P, bool F>
void blend(const P* s, int width, int height, int src_step, P* d, int dest_step, const uint32_t* table, int shift) {
  copy_rows<P, CopyOp::blend, F>(s, width, height, src_step, d, dest_step, table, shift);
}

}  // namespace bitmap_copy_detail

#define BITMAP_COPY_FORMS(X) \
  X(8, uint8_t) \
  X(16, uint16_t) \
  X(32, uint32_t)
#define BITMAP_COPY_DECLARE(depth, P)                                                           \
  inline constexpr auto bitmapcopy##depth##_plain = &bitmap_copy_detail::plain<P, false>;        \
  inline constexpr auto bitmapcopy##depth##_plain_flipx = &bitmap_copy_detail::plain<P, true>;   \
  inline constexpr auto bitmapcopy##depth##_remap = &bitmap_copy_detail::remap<P, false>;        \
  inline constexpr auto bitmapcopy##depth##_remap_flipx = &bitmap_copy_detail::remap<P, true>;   \
  inline constexpr auto bitmapcopy##depth##_or = &bitmap_copy_detail::or_<P, false>;             \
  inline constexpr auto bitmapcopy##depth##_or_flipx = &bitmap_copy_detail::or_<P, true>;        \
  inline constexpr auto bitmapcopy##depth##_blend = &bitmap_copy_detail::blend<P, false>;        \
  inline constexpr auto bitmapcopy##depth##_blend_flipx = &bitmap_copy_detail::blend<P, true>;
// Expands to 24 constants: three depths, four operations, two directions.
BITMAP_COPY_FORMS(BITMAP_COPY_DECLARE)
