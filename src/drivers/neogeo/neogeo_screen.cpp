// Neo-Geo screen: the full draw (palette reload, backdrop, sprites, fix
// layer) and the once-a-frame and banded screen updates.
#include <algorithm>

#include "drivers/neogeo/neogeo.h"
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

}  // namespace

void neo_draw_fix(HostBitmap* bitmap, const ClipRect& clip) {
  const GfxSet* gfx = Machine->gfx[neo_fix_bank & 1];
  if (neo_vram == nullptr || gfx == nullptr) return;
  const int first = std::max(clip.min_y, 0) / 8;
  const int last = std::min(clip.max_y / 8, kFixRows - 1);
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
