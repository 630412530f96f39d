#include "drivers/cps1/cps_screen.h"

#include "drivers/cps1/cps_video.h"
#include "video/palette.h"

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
