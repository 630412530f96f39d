/*
 * Turns tile and sprite data into sets of pens, in one of two ways. A raw layout leaves the pixels
 * in the source and only records where lines and elements start; other layouts are unpacked to one
 * byte a pixel in memory the set owns. Both then go through gfxset_count_pens, which notes the
 * pens each element uses. GFXSET_IN_PLACE tells the two apart, above all when freeing.
 */
#include "video/gfx.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "machine.h"
#include "osdepend.h"

namespace {

bool swapped() { return (Machine->orientation & ORIENT_SWAPXY) != 0; }

// Bit o of the data, the first bit of a byte being its most significant one.
inline int data_bit(const uint8_t* source, uint64_t o) { return (source[o >> 3] >> (7 - (o & 7))) & 1; }

// Lines and pixels a line of an element as its bytes lie in memory: a raw set
// on a swapped screen keeps the layout's lines, which run down the columns.
int stored_lines(const GfxSet* set) { return (set->flags & GFXSET_COLS) ? set->width : set->height; }
int stored_line_pixels(const GfxSet* set) { return (set->flags & GFXSET_COLS) ? set->height : set->width; }

// Elements of a raw set that lie wholly inside the source.
uint32_t raw_elements_inside(const GfxSet* set, uint64_t first, size_t source_size) {
  const int pixels = stored_line_pixels(set);
  const uint64_t line_bytes = (set->flags & GFXSET_PACKED) ? (pixels + 1) / 2 : pixels;
  // End of element 0; its last line counts only its own bytes. An 8x8 packed set with line modulo
  // 4 ends at 7 * 4 + 4 = 32.
  const uint64_t end = first + uint64_t(stored_lines(set) - 1) * uint64_t(set->line_modulo) + line_bytes;
  // This also keeps the unsigned subtraction below from wrapping.
  if (end > source_size) return 0;
  // With no step between them all elements share one place, and the division below would be by 0.
  if (set->element_modulo == 0) return set->total_elements;
  // With end 32, element modulo 32 and 100 source bytes, 68 / 32 + 1 = 3 elements fit.
  const uint64_t fit = (source_size - end) / uint64_t(set->element_modulo) + 1;
  return fit < set->total_elements ? uint32_t(fit) : set->total_elements;
}

}  // namespace

bool gfx_layout_valid(const GfxSetLayout& layout) {
  // The limits are the lengths of the layout's offset tables, and 8 planes just fill a one-byte
  // pen.
  return layout.width >= 1 && layout.width <= MAX_GFX_SIZE && layout.height >= 1 && layout.height <= MAX_GFX_SIZE &&
         layout.planes >= 1 && layout.planes <= MAX_GFX_PLANES;
}

uint32_t gfxset_changes;

GfxSet* gfxset_decode(const uint8_t* source, const GfxSetLayout* layout, size_t source_size) {
  gfxset_changes++;
  // Value-initialised, so colortable stays null and total_color_codes 0 on return.
  GfxSet* set = new (std::nothrow) GfxSet{};
  if (set == nullptr) return nullptr;
  const bool swap = swapped();
  set->width = swap ? layout->height : layout->width;
  set->height = swap ? layout->width : layout->height;
  set->total_elements = layout->total;
  set->color_granularity = 1u << layout->planes;
  // One bit a pen fits 32 bits only up to 5 planes. If this allocation fails the set is still
  // returned, without usage data.
  if (set->color_granularity <= 32) set->pen_usage = new (std::nothrow) uint32_t[set->total_elements]();

  // In a raw layout y_offset[0] is the distance between lines and x_offset[0] the start of element
  // 0, both in bits.
  if (layout->plane_offset[0] == RAW_LAYOUT_MARKER) {
    if (layout->planes <= 4) set->flags |= GFXSET_PACKED;
    if (swap) set->flags |= GFXSET_COLS;
    set->flags |= GFXSET_IN_PLACE;
    set->line_modulo = static_cast<int>(layout->y_offset[0] / 8);
    set->element_modulo = layout->element_increment / 8;
    const uint64_t first = layout->x_offset[0] / 8;
    // The source must outlive the set. The min keeps the pointer no further than one past its end.
    set->pixels = const_cast<uint8_t*>(source) + std::min<uint64_t>(first, source_size);
    const uint32_t inside = raw_elements_inside(set, first, source_size);
    if (inside < set->total_elements) {
      errorlog_printf("gfxset_decode: raw set keeps %u of %u elements, the rest lie past its region\n", inside,
                      set->total_elements);
      set->total_elements = inside;
    }
    // Counted after total_elements is cut, since the count reads every pixel of an element.
    for (uint32_t n = 0; n < set->total_elements; n++) gfxset_count_pens(set, n);
    return set;
  }

  set->line_modulo = set->width;
  set->element_modulo = set->width * set->height;
  set->pixels = new (std::nothrow) uint8_t[size_t(set->element_modulo) * set->total_elements];
  if (set->pixels == nullptr) {
    delete[] set->pen_usage;
    delete set;
    return nullptr;
  }
  for (uint32_t n = 0; n < set->total_elements; n++) gfxset_decode_element(set, n, source, layout, source_size);
  return set;
}

void gfxset_decode_element(GfxSet* set, uint32_t n, const uint8_t* source, const GfxSetLayout* layout,
                           size_t source_size) {
  // A raw set's pixels are the source itself and must not be written.
  if (set->flags & GFXSET_IN_PLACE || n >= set->total_elements) return;
  gfxset_changes++;
  // Exchanging the offset tables with the sizes stores the element transposed.
  const uint32_t* xo = layout->x_offset;
  const uint32_t* yo = layout->y_offset;
  // The orientation must still be the one the set was decoded under, as set->width and height were
  // exchanged then.
  if (swapped()) std::swap(xo, yo);
  const int width = set->width, height = set->height, planes = layout->planes;
  uint8_t* dest = set->pixels + size_t(n) * size_t(set->element_modulo);
  std::memset(dest, 0, size_t(set->element_modulo));

  const uint64_t base = uint64_t(n) * layout->element_increment;
  // The highest bit this element reads. Bounding it once spares the test on each bit: base 128
  // with largest offsets 0, 56 and 7 gives 191, inside a 24-byte source.
  const uint64_t last = base + *std::max_element(layout->plane_offset, layout->plane_offset + planes) +
                        *std::max_element(yo, yo + height) + *std::max_element(xo, xo + width);
  const uint64_t source_bits = uint64_t(source_size) * 8;
  const bool all_inside = last < source_bits;

  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const uint64_t at = base + yo[y] + xo[x];
      int pen = 0;
      for (int i = 0; i < planes; i++) {
        const uint64_t o = at + layout->plane_offset[i];
        // The first plane becomes the highest pen bit: plane bits 1, 0, 1 make pen 5.
        pen = (pen << 1) | ((all_inside || o < source_bits) ? data_bit(source, o) : 0);
      }
      dest[y * width + x] = static_cast<uint8_t>(pen);
    }
  }
  gfxset_count_pens(set, n);
}

void gfxset_count_pens(GfxSet* set, uint32_t n) {
  if (set->pen_usage == nullptr || n >= set->total_elements) return;
  const uint8_t* line = set->pixels + size_t(n) * size_t(set->element_modulo);
  const int lines = stored_lines(set), pixels = stored_line_pixels(set);
  uint32_t usage = 0;
  for (int y = 0; y < lines; y++, line += set->line_modulo) {
    if (set->flags & GFXSET_PACKED) {
      // Byte 0x31 holds pens 1 and 3 and sets bits 0x0a.
      for (int x = 0; x < pixels / 2; x++) usage |= (1u << (line[x] & 0xf)) | (1u << (line[x] >> 4));
    } else {
      // The mask keeps the shift below 32.
      for (int x = 0; x < pixels; x++) usage |= 1u << (line[x] & 31);
    }
  }
  set->pen_usage[n] = usage;
}

void gfxset_free(GfxSet* set) {
  if (set == nullptr) return;
  // Counted because a later set may be allocated at the same address.
  gfxset_changes++;
  delete[] set->pen_usage;
  // colortable is not freed here.
  if (!(set->flags & GFXSET_IN_PLACE)) delete[] set->pixels;
  delete set;
}
