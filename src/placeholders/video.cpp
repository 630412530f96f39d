// Stand-in for the parts of the video system that have not landed: no
// artwork, no 32-bit drawing.
#include "osdepend.h"
#include "placeholders/stages.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;

void artwork_apply(HostBitmap*, HostBitmap*, int) {}
void artwork_close() {}

// 32-bit destinations are not drawn yet.
void drawgfx_core32(HostBitmap*, const GfxSet*, uint32_t, uint32_t, int, int, int, int, const ClipRect*, int, uint32_t,
                    HostBitmap*, uint32_t) {
  static bool logged = false;
  if (!logged) errorlog_printf("drawgfx_core32: 32-bit destinations are not drawn by this build\n");
  logged = true;
}
