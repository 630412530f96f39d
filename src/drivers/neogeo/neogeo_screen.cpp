// Neo-Geo screen: the full draw (palette reload, backdrop, sprites, fix
// layer) and the once-a-frame and banded screen updates.
#include <algorithm>
#include <iterator>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_pixels.h"
#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "osdepend.h"
#include "video/copybitmap.h"
#include "video/drawgfx.h"
#include "video/gfx.h"
#include "video/palette.h"
#include "video/pixel.h"

namespace {

constexpr int kBackdropColour = NEO_PALETTE_COLORS - 1;
constexpr int kFixColumns = 40;
constexpr int kFixRows = 32;

void reload_palette() {
  const uint16_t* bank = neo_palette_ram[neo_palette_bank & 1];
  if (bank == nullptr) return;
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) {
    const NeoRgb c = neo_palette_rgb(bank[i]);
    palette_set_color(i, c.r, c.g, c.b);
  }
}


// The fix tiles are drawn here, straight into the rows, where drawgfx would
// draw them the same way: an unrotated screen of 15/16 or 32 bits that marks
// no dirty rectangles, a decoded 8 x 8 set of 16 colour codes, no hook on
// the front ends.  Anything else goes through drawgfx.
bool fix_drawn_here(const HostBitmap* bitmap, const GfxSet* gfx) {
  const int bytes = bitmap_pixel_bytes(bitmap->depth);
  return drawgfx_hook == nullptr && (Machine->orientation & ORIENT_MASK) == 0 && Machine->drv != nullptr &&
         !(Machine->drv->video_attributes & VIDEO_SUPPORTS_DIRTY) && (bytes == 2 || bytes == 4) && gfx->flags == 0 &&
         gfx->width == 8 && gfx->height == 8 && gfx->pixels != nullptr && gfx->colortable != nullptr &&
         gfx->total_elements > 0 && gfx->color_granularity == 16 && gfx->total_color_codes == 16;
}

// Fix rows first to last inside clip and the bitmap, pen 0 transparent, as
// drawgfx draws them.
template <typename Pixel>
void draw_fix_rows(HostBitmap* bitmap, const GfxSet* gfx, const ClipRect& clip, int first, int last) {
  const int min_x = std::max(clip.min_x, 0);
  const int max_x = std::min(clip.max_x, bitmap->width - 1);
  const int min_y = std::max(clip.min_y, 0);
  const int max_y = std::min(clip.max_y, bitmap->height - 1);
  // Colour codes whose pens are their first pen plus 0 to 15 take the sums;
  // found on a colour's first tile (1 yes, 0 no, -1 not yet).
  int8_t sums[16];
  std::fill(std::begin(sums), std::end(sums), int8_t(-1));
#if defined(__SSE2__)
  // The byte tables of the colour codes looked up by shuffles, made on a
  // colour's first tile.
  neo_pixels::PenTables tables[16];
  bool tabled[16] = {};
#endif
  void** const lines = bitmap->line;
  const int line_modulo = gfx->line_modulo;
  for (int r = first; r <= last; r++) {
    const int y0 = std::max(8 * r, min_y);
    const int y1 = std::min(8 * r + 7, max_y);
    if (y0 > y1) continue;
    for (int c = 0; c < kFixColumns; c++) {
      const int x0 = std::max(8 * c, min_x);
      const int x1 = std::min(8 * c + 7, max_x);
      if (x0 > x1) continue;
      const uint16_t w = neo_vram[NEO_VRAM_FIX_MAP + 32 * c + r];
      uint32_t code = w & 0xfffu;
      if (code >= gfx->total_elements) code %= gfx->total_elements;
      // Tiles that use pen 0 alone are all transparent.
      if (gfx->pen_usage != nullptr && (gfx->pen_usage[code] & ~1u) == 0) continue;
      const int colour = w >> 12;
      const uint32_t* pens = gfx->colortable + 16 * colour;
      if (sums[colour] < 0) sums[colour] = sizeof(Pixel) == 2 && neo_pixels::pens_run_on(pens);
#if defined(__SSE2__)
      if (neo_pen_shuffles && !sums[colour] && !tabled[colour]) {
        tables[colour] = neo_pixels::pen_tables<Pixel>(pens);
        tabled[colour] = true;
      }
#endif
      const uint8_t* src = gfx->pixels + size_t(code) * gfx->element_modulo + (y0 - 8 * r) * line_modulo;
#if defined(__SSE2__)
      if (x1 - x0 == 7) {
        // Whole tile lines, the common case: as sums or by shuffles with
        // the base or the tables held through the tile.
        if constexpr (sizeof(Pixel) == 2) {
          if (sums[colour]) {
            const __m128i base = neo_pixels::sum_base(pens);
            for (int y = y0; y <= y1; y++, src += line_modulo)
              neo_pixels::put_pen_sums<8>(static_cast<Pixel*>(lines[y]) + x0, neo_pixels::byte_pens(src), base);
            continue;
          }
        }
        if (neo_pen_shuffles) {
          const neo_pixels::PenTables t = tables[colour];
          for (int y = y0; y <= y1; y++, src += line_modulo)
            neo_pixels::put_pens_shuffled<8>(static_cast<Pixel*>(lines[y]) + x0, neo_pixels::byte_pens(src), t);
          continue;
        }
      }
#endif
      for (int y = y0; y <= y1; y++, src += line_modulo) {
        Pixel* row = static_cast<Pixel*>(lines[y]);
#if defined(__SSE2__)
        if (x1 - x0 == 7) {
          neo_pixels::put_pens<8, neo_pixels::PenStore::lookup>(row + x0, neo_pixels::byte_pens(src), pens);
          continue;
        }
#endif
        for (int x = x0; x <= x1; x++) neo_pixels::put_pen(row[x], src[x - 8 * c], pens);
      }
    }
  }
}

}  // namespace

void neo_draw_fix(HostBitmap* bitmap, const ClipRect& clip) {
  const GfxSet* gfx = Machine->gfx[neo_fix_bank & 1];
  if (neo_vram == nullptr || gfx == nullptr) return;
  const int first = std::max(clip.min_y, 0) / 8;
  const int last = std::min(clip.max_y / 8, kFixRows - 1);
  if (fix_drawn_here(bitmap, gfx)) {
    if (bitmap_pixel_bytes(bitmap->depth) == 2)
      draw_fix_rows<uint16_t>(bitmap, gfx, clip, first, last);
    else
      draw_fix_rows<uint32_t>(bitmap, gfx, clip, first, last);
    return;
  }
  for (int r = first; r <= last; r++) {
    for (int c = 0; c < kFixColumns; c++) {
      const uint16_t w = neo_vram[NEO_VRAM_FIX_MAP + 32 * c + r];
      const uint32_t code = w & 0xfff;
      // Tiles that use pen 0 alone are all transparent.
      if (gfx->pen_usage != nullptr && code < gfx->total_elements && (gfx->pen_usage[code] & ~1u) == 0) continue;
      drawgfx(bitmap, gfx, code, w >> 12, 0, 0, 8 * c, 8 * r, &clip, PENMODE_KEYPEN, 0);
    }
  }
}

void neo_draw_screen(HostBitmap* bitmap, const ClipRect& clip) {
  if (neo_palette_dirty) {
    reload_palette();
    neo_palette_dirty = 0;
  }
  if (Machine->pens != nullptr) bitmap_fill_pen(bitmap, Machine->pens[kBackdropColour], &clip);
  neo_draw_sprites(bitmap, clip);
  neo_draw_fix(bitmap, clip);
}

void neo_video_update(HostBitmap* bitmap, int) { neo_draw_screen(bitmap, Machine->visible_area); }

void neo_video_update_none(HostBitmap*, int) {}

void neo_video_update_lines(HostBitmap* bitmap, int line) {
  if (line < neo_last_drawn_line) neo_last_drawn_line = 0;
  const ClipRect& visible = Machine->visible_area;
  const ClipRect band{visible.min_x, visible.max_x, std::max(neo_last_drawn_line, visible.min_y),
                      std::min(line, visible.max_y)};
  if (band.min_y <= band.max_y) {
    neo_draw_screen(bitmap, band);
    const GfxSet* font = Machine->uifont;
    if (neo_raster_mode == 2 && font != nullptr && font->colortable != nullptr) {
      // A dashed line, 8 pixels on and 8 off, under the band.
      const uint32_t pen = font->colortable[1];
      for (int x = band.min_x; x <= band.max_x; x++)
        if (x & 8) pixel_put(bitmap, x, band.max_y, pen);
    }
  }
  neo_last_drawn_line = line + 1;
}
