#include "msdos/video/blit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "osdepend.h"
#include "platform/cpu.h"
#include "platform/screen.h"
#include "platform/vbios.h"
#include "msdos/video/display.h"

int use_mmx;
Blitter update_screen = blit_undefined;
int draw_page_x;

namespace {

// The linear path is valid: MMX-class processor and a linear frame buffer.
int mmx_path_usable;

inline void put32(uint8_t* d, uint32_t v) { std::memcpy(d, &v, 4); }
inline void put16(uint8_t* d, uint32_t v) {
  const uint16_t h = static_cast<uint16_t>(v);
  std::memcpy(d, &h, 2);
}
inline uint16_t get16(const uint8_t* s) {
  uint16_t v;
  std::memcpy(&v, s, 2);
  return v;
}
inline uint32_t get32(const uint8_t* s) {
  uint32_t v;
  std::memcpy(&v, s, 4);
  return v;
}

// The screen colour of a 16-bit pixel: the low half of its pen's word.
inline uint16_t pen_colour(const uint32_t* pen, uint32_t pixel) {
  uint16_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(pen + (pixel & 0xffff)), 2);
  return v;
}

#if defined(__SSE2__)
// Eight 16-bit pixels: the source read as four 32-bit words, the eight
// colours gathered into one register and written with one store.
inline void convert8(uint8_t* d, const uint8_t* s, const uint32_t* pen) {
  uint32_t w[4];
  std::memcpy(w, s, 16);
  __m128i v = _mm_cvtsi32_si128(pen_colour(pen, w[0]));
  v = _mm_insert_epi16(v, pen_colour(pen, w[0] >> 16), 1);
  v = _mm_insert_epi16(v, pen_colour(pen, w[1]), 2);
  v = _mm_insert_epi16(v, pen_colour(pen, w[1] >> 16), 3);
  v = _mm_insert_epi16(v, pen_colour(pen, w[2]), 4);
  v = _mm_insert_epi16(v, pen_colour(pen, w[2] >> 16), 5);
  v = _mm_insert_epi16(v, pen_colour(pen, w[3]), 6);
  v = _mm_insert_epi16(v, pen_colour(pen, w[3] >> 16), 7);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
}

// Component K of eight 15-bit pixels moved to its field of format F.
template <int F, int K>
inline __m128i direct_field(__m128i p) {
  constexpr DirectPenFormat f = direct_pen_formats[F];
  // Red needs no mask: a pixel with bit 15 set ends black; nor does a field
  // whose shift pushes the bits above it out.
  constexpr bool masked = K != 0 && (f.wide[K] || f.shift[K] + 5 != 16);
  __m128i c5 = _mm_srli_epi16(p, 10 - 5 * K);
  if constexpr (masked) c5 = _mm_and_si128(c5, _mm_set1_epi16(31));
  if constexpr (f.wide[K]) {
    const __m128i field = _mm_or_si128(_mm_slli_epi16(c5, 1), _mm_srli_epi16(c5, 4));
    return _mm_slli_epi16(field, f.shift[K]);
  } else {
    return _mm_slli_epi16(c5, f.shift[K]);
  }
}

// Eight 15-bit pixels computed in format F; pixels from 32768 on are black.
template <int F>
inline void convert8_direct(uint8_t* d, const uint8_t* s) {
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i c = _mm_or_si128(_mm_or_si128(direct_field<F, 0>(p), direct_field<F, 1>(p)), direct_field<F, 2>(p));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_andnot_si128(_mm_srai_epi16(p, 15), c));
}

// The whole groups of eight of a line in format F; the pixels done.
template <int F>
int convert_direct(uint8_t* d, const uint8_t* s, int pixels) {
  int i = 0;
  for (; i + 7 < pixels; i += 8) convert8_direct<F>(d + 2 * i, s + 2 * i);
  return i;
}

using DirectConverter = int (*)(uint8_t* d, const uint8_t* s, int pixels);
template <size_t... F>
constexpr std::array<DirectConverter, DIRECT_PEN_FORMATS> make_direct_converters(std::index_sequence<F...>) {
  return {&convert_direct<F>...};
}
constexpr auto direct_converters = make_direct_converters(std::make_index_sequence<DIRECT_PEN_FORMATS>());
#endif

// One line segment of `pixels` game pixels, each X screen pixels wide.  On a
// 16-bit screen pen_lookup holds the colour in both halves, so a doubled
// pixel is one 32-bit write and two tripled pixels are three.
template <int Bytes, int X>
inline void convert_line(uint8_t* d, const uint8_t* s, int pixels) {
  if constexpr (Bytes == 2) {
    const uint32_t* pen = pen_lookup;
    int i = 0;
    if constexpr (X == 1) {
#if defined(__SSE2__)
      if (pen_direct >= 0) {
        i = direct_converters[pen_direct](d, s, pixels);
        d += 2 * i;
      } else {
        for (; i + 7 < pixels; i += 8, d += 16) convert8(d, s + 2 * i, pen);
      }
#endif
      // Four pixels a step, each the low half of its pen's word.
      for (; i + 3 < pixels; i += 4, d += 8) {
        put16(d, pen[get16(s + 2 * i)]);
        put16(d + 2, pen[get16(s + 2 * i + 2)]);
        put16(d + 4, pen[get16(s + 2 * i + 4)]);
        put16(d + 6, pen[get16(s + 2 * i + 6)]);
      }
      for (; i + 1 < pixels; i += 2, d += 4) put32(d, (pen[get16(s + 2 * i)] & 0xffff) | pen[get16(s + 2 * i + 2)] << 16);
      if (i < pixels) put16(d, pen[get16(s + 2 * i)]);
    } else if constexpr (X == 3) {
      for (; i + 1 < pixels; i += 2, d += 12) {
        const uint32_t a = pen[get16(s + 2 * i)], b = pen[get16(s + 2 * i + 2)];
        put32(d, a);
        put32(d + 4, (a & 0xffff) | (b & 0xffff0000u));
        put32(d + 8, b);
      }
      if (i < pixels) {
        const uint32_t a = pen[get16(s + 2 * i)];
        put32(d, a);
        put16(d + 4, a);
      }
    } else {
      for (; i < pixels; i++, d += 2 * X) {
        const uint32_t a = pen[get16(s + 2 * i)];
        for (int j = 0; j < X / 2; j++) put32(d + 4 * j, a);
      }
    }
  } else if constexpr (X == 1) {
    std::memcpy(d, s, 4 * static_cast<size_t>(pixels));
  } else {
    for (int i = 0; i < pixels; i++, d += 4 * X) {
      const uint32_t a = get32(s + 4 * i);
      for (int j = 0; j < X; j++) put32(d + 4 * j, a);
    }
  }
}

template <int Bytes, int X, int Y, bool Scan>
void line_loop(int pixels, int lines, const uint8_t* s, ptrdiff_t source_pitch, uint8_t* d, ptrdiff_t pitch) {
  constexpr int written = Scan ? Y - 1 : Y;
  const size_t line_bytes = static_cast<size_t>(pixels) * X * Bytes;
  for (int r = 0; r < lines; r++, s += source_pitch, d += Y * pitch) {
    convert_line<Bytes, X>(d, s, pixels);
    for (int k = 1; k < written; k++) std::memcpy(d + k * pitch, d, line_bytes);
  }
}

// What one blit copies, after clipping to the bitmap and to the screen.
struct Window {
  const uint8_t* source;  // first shown pixel
  ptrdiff_t source_pitch;
  int columns, rows;
  int x;  // screen column of the first pixel (page included)
  int line_limit;  // screen lines below this are not written
};

bool clip_window(const HostBitmap* bitmap, int bytes, int x_scale, int y_scale, int page_x, Window* w) {
  if (bitmap == nullptr || bitmap_pixel_bytes(bitmap->depth) != bytes || bitmap->line == nullptr) return false;
  if (bytes == 2 && pen_lookup == nullptr) return false;
  if (!screen_active() || screen_bytes_per_pixel() != bytes) return false;
  if (skipcolumns < -BITMAP_MARGIN || skiplines < -BITMAP_MARGIN || gfx_xoffset < 0 || gfx_yoffset < 0) return false;

  int columns = std::min(gfx_display_columns, bitmap_row_pixels(bitmap->width) - BITMAP_MARGIN - skipcolumns);
  int rows = std::min(gfx_display_lines, bitmap->height + BITMAP_MARGIN - skiplines);
  // Columns stop at the end of the page (or of the screen line).
  int x_limit = screen_virtual_width();
  if (host_settings.triplebuffer && virtual_width > 0) x_limit = std::min(x_limit, page_x + virtual_width);
  const int x = page_x + gfx_xoffset;
  columns = std::min(columns, (x_limit - x) / x_scale);
  const int line_limit = screen_virtual_height();
  rows = std::min(rows, (line_limit - gfx_yoffset + y_scale - 1) / y_scale);
  if (columns <= 0 || rows <= 0) return false;

  const uint8_t* row0 = static_cast<const uint8_t*>(bitmap->line[0]);
  const uint8_t* row1 = static_cast<const uint8_t*>(bitmap->line[1]);
  w->source_pitch = row1 - row0;
  w->source = static_cast<const uint8_t*>(bitmap->line[skiplines]) + static_cast<ptrdiff_t>(skipcolumns) * bytes;
  w->columns = columns;
  w->rows = rows;
  w->x = x;
  w->line_limit = line_limit;
  return true;
}

// Writes window rows [first, end) of columns [c, c + count) line by line,
// each line through the screen's line addressing.
template <int Bytes, int X, int Y, int Written>
void write_rows(const Window& w, int first, int end, int c, int count) {
  const ptrdiff_t x_bytes = static_cast<ptrdiff_t>(w.x + c * X) * Bytes;
  const size_t line_bytes = static_cast<size_t>(count) * X * Bytes;
  for (int r = first; r < end; r++) {
    const uint8_t* s = w.source + r * w.source_pitch + static_cast<ptrdiff_t>(c) * Bytes;
    // The first line is converted, the others of the block copied from it.
    const uint8_t* converted = nullptr;
    for (int k = 0; k < Written; k++) {
      const int line = gfx_yoffset + r * Y + k;
      if (line >= w.line_limit) return;
      uint8_t* d = screen_write_line(line) + x_bytes;
      if (converted == nullptr) {
        convert_line<Bytes, X>(d, s, count);
        converted = d;
      } else {
        std::memcpy(d, converted, line_bytes);
      }
    }
  }
}

template <int Bytes, int X, int Y, bool Scan, bool Dirty>
void screen_blit(HostBitmap* bitmap) {
  constexpr int written = Scan ? Y - 1 : Y;
  const int page_x = Dirty ? 0 : draw_page_x;
  Window w;
  if (!clip_window(bitmap, Bytes, X, Y, page_x, &w)) return;

  if constexpr (Dirty) {
    const int columns = std::min(w.columns, DIRTY_GRID_COLUMNS * 16);
    const int rows = std::min(w.rows, DIRTY_GRID_ROWS * 16);
    for (int cy = 0; 16 * cy < rows; cy++) {
      const uint8_t* cells = dirty_grid + cy * DIRTY_GRID_COLUMNS;
      int c = 0;
      while (c < columns) {
        if (cells[c / 16] == 0) {
          c += 16;
          continue;
        }
        int run = 16;
        while (c + run < columns && cells[(c + run) / 16] != 0) run += 16;
        if (c + run > columns) run = columns - c;
        write_rows<Bytes, X, Y, written>(w, 16 * cy, std::min(16 * cy + 16, rows), c, run);
        c += run;
      }
    }
  } else {
    if (use_mmx && mmx_path_usable) {
      // Whole rows through one start address and pitch; a last row that the
      // screen cuts goes line by line.
      uint8_t* a0 = screen_write_line(0);
      const ptrdiff_t pitch = screen_virtual_height() > 1 ? screen_write_line(1) - a0 : 0;
      const int room = w.line_limit - gfx_yoffset;  // screen lines below the window's top
      const int whole = room >= written ? std::min(w.rows, (room - written) / Y + 1) : 0;
      if (whole > 0) {
        line_loop<Bytes, X, Y, Scan>(w.columns, whole, w.source, w.source_pitch,
                                     a0 + gfx_yoffset * pitch + static_cast<ptrdiff_t>(w.x) * Bytes, pitch);
      }
      write_rows<Bytes, X, Y, written>(w, whole, w.rows, 0, w.columns);
    } else {
      write_rows<Bytes, X, Y, written>(w, 0, w.rows, 0, w.columns);
    }
    if (host_settings.triplebuffer && virtual_width > 0) {
      RealModeRegs r;
      r.ax = 0x4f07;
      r.bx = 0;
      r.cx = static_cast<uint16_t>(draw_page_x);
      r.dx = 0;
      vbios_int10(r);
      draw_page_x = (draw_page_x + virtual_width) % (3 * virtual_width);
    }
  }
  screen_present();
}

// Slot s: xmultiply s / 12 + 1, ymultiply (s / 4) % 3 + 1, scan lines bit 1,
// dirty bit 0.  Scan lines make no difference at ymultiply 1.
template <int Bytes, size_t Slot>
void slot_blit(HostBitmap* bitmap) {
  constexpr int x = Slot / 12 + 1, y = (Slot / 4) % 3 + 1;
  constexpr bool scan = (Slot & 2) != 0 && y > 1;
  screen_blit<Bytes, x, y, scan, (Slot & 1) != 0>(bitmap);
}

template <int Bytes, size_t... S>
constexpr std::array<Blitter, BLIT_SLOTS> make_table(std::index_sequence<S...>) {
  return {&slot_blit<Bytes, S>...};
}

// Line loop index: (x - 1) x 6 + (y - 1) x 2 + scan lines (none at y = 1).
template <int Bytes, size_t... S>
constexpr std::array<LineLoop, 24> make_loops(std::index_sequence<S...>) {
  return {&line_loop<Bytes, S / 6 + 1, (S / 2) % 3 + 1, (S & 1) != 0 && (S / 2) % 3 != 0>...};
}
constexpr auto loops16 = make_loops<2>(std::make_index_sequence<24>());
constexpr auto loops32 = make_loops<4>(std::make_index_sequence<24>());

}  // namespace

const std::array<Blitter, BLIT_SLOTS> blit_table_16 = make_table<2>(std::make_index_sequence<BLIT_SLOTS>());
const std::array<Blitter, BLIT_SLOTS> blit_table_32 = make_table<4>(std::make_index_sequence<BLIT_SLOTS>());

int blit_slot(int x, int y, int scanlines, int dirty) {
  if (x < 1 || x > 4 || y < 1 || y > 3) return -1;
  return (x - 1) * 12 + (y - 1) * 4 + 2 * (scanlines ? 1 : 0) + (dirty ? 1 : 0);
}

void blit_undefined(HostBitmap*) {}

LineLoop mmx_line_loop(int bytes_per_pixel, int x, int y, bool scanlines) {
  if (x < 1 || x > 4 || y < 1 || y > 3 || (bytes_per_pixel != 2 && bytes_per_pixel != 4)) return nullptr;
  const size_t i = static_cast<size_t>((x - 1) * 6 + (y - 1) * 2 + (scanlines ? 1 : 0));
  return bytes_per_pixel == 2 ? loops16[i] : loops32[i];
}

void display_choose_blitter(bool screen32) {
  const HostSettings& o = host_settings;
  const bool linear = o.vesamode == GFX_ID_VESA2L || o.vesamode == GFX_ID_VESA3;
  mmx_path_usable = cpu_has_mmx() && linear ? 1 : 0;
  if (o.mmx == 0 || o.mmx == 1) {
    use_mmx = o.mmx;
  } else {
    use_mmx = mmx_path_usable && xmultiply <= 2 && ymultiply <= 2 ? 1 : 0;
  }
  const int slot = blit_slot(xmultiply, ymultiply, o.scanlines, o.dirty == 1);
  update_screen = slot < 0 ? blit_undefined : (screen32 ? blit_table_32 : blit_table_16)[static_cast<size_t>(slot)];
}
