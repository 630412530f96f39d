#include "drivers/cps1/cps_screen.h"

#include "common.h"
#include "cpuexec.h"
#include "drivers/cps1/cps_video.h"
#include "machine.h"
#include "region.h"
#include "video/palette.h"
#include "video/pixel.h"

namespace {

// A palette word: brightness in bits 12-15, then red, green, blue nibbles.
// CPS2 scales each component by 17 x (b + 16) / 31, CPS1 by b + 2 (black at
// brightness 0).
uint8_t component(int c, int b, bool cps2) {
  if (cps2) return uint8_t(c * 17 * (b + 16) / 31);
  return b == 0 ? 0 : uint8_t(c * (b + 2));
}

}  // namespace

void cps_palette_update() {
  if (cps_palette_shadow == nullptr) return;
  const bool cps2 = cps_version != 1;
  for (uint32_t i = 0; i < 0x1000; i++) {
    const uint16_t w = cps_gfxram_word(cps_snapshot.palette_base + i * 2);
    if (w == cps_palette_shadow[i]) continue;
    const int b = w >> 12;
    palette_set_color(int(i), component((w >> 8) & 0xf, b, cps2), component((w >> 4) & 0xf, b, cps2),
                      component(w & 0xf, b, cps2));
    cps_palette_shadow[i] = w;
  }
}

namespace {

constexpr int STAR_RECORDS = 4096;

struct StarLayer {
  int enable;
  int byte;  // of the 8-byte record
  int scroll_x, scroll_y;
  int pen_base;
};

void draw_star_layer(HostBitmap* bitmap, const uint8_t* records, int count, const StarLayer& layer, int frame) {
  const bool flipped = flip_x_state != 0;
  const ClipRect& visible = Machine->visible_area;
  for (int n = 0; n < count; n++) {
    const int v = records[size_t(n) * 8 + size_t(layer.byte)];
    if (v == 0x0f) continue;
    int x = ((n / 256) * 32 + (v & 0x1f) - layer.scroll_x) & 0x1ff;
    int y = ((n % 256) - layer.scroll_y) & 0xff;
    if (flipped) {
      x = 0x1ff - x;
      y = 0xff - y;
    }
    const int pen = layer.pen_base + ((v & 0xe0) >> 1) + ((frame / 16) & 0xf);
    if (x <= visible.max_x && y <= visible.max_y) pixel_put(bitmap, x, y, Machine->pens[pen]);
  }
}

}  // namespace

void cps_draw_stars_at_frame(HostBitmap* bitmap, int frame) {
  const uint8_t* records = mem_region_base(REGION_GFX2);
  if (records == nullptr || Machine->pens == nullptr) return;
  int count = STAR_RECORDS;
  const uint32_t size = mem_region_size(REGION_GFX2);
  if (size / 8 < uint32_t(count)) count = int(size / 8);  // a short region ends the walk
  const StarLayer layers[2] = {
      {cps_snapshot.starsa_enable, 4, cps_snapshot.starsa_x, cps_snapshot.starsa_y, 0xa00},
      {cps_snapshot.starsb_enable, 0, cps_snapshot.starsb_x, cps_snapshot.starsb_y, 0x800},
  };
  for (const StarLayer& layer : layers)
    if (layer.enable) draw_star_layer(bitmap, records, count, layer, frame);
}

void cps_draw_stars(HostBitmap* bitmap) { cps_draw_stars_at_frame(bitmap, cpu_frame_count()); }
