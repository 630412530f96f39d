// Stand-in for the parts of the video system that have not landed: no
// artwork, no 32-bit drawing.
#include "osdepend.h"
#include "placeholders/stages.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;

void artwork_apply(HostBitmap*, HostBitmap*, int) {}
void artwork_close() {}

namespace {
void log_once(bool* logged, const char* who) {
  if (!*logged) errorlog_printf("%s: 32-bit destinations are not drawn by this build\n", who);
  *logged = true;
}
}  // namespace

// 32-bit destinations are not drawn yet.
void drawgfx_core32(HostBitmap*, const GfxSet*, uint32_t, uint32_t, int, int, int, int, const ClipRect*, int, uint32_t,
                    HostBitmap*, uint32_t) {
  static bool logged = false;
  log_once(&logged, "drawgfx_core32");
}
void copybitmap_core32(HostBitmap*, HostBitmap*, int, int, int, int, const ClipRect*, int, uint32_t) {
  static bool logged = false;
  log_once(&logged, "copybitmap_core32");
}
void copyrozbitmap_core32(HostBitmap*, HostBitmap*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int,
                          const ClipRect*, int, uint32_t, int) {
  static bool logged = false;
  log_once(&logged, "copyrozbitmap_core32");
}

namespace {
float flicker_value;
float intensity_value = 1.5f;
}  // namespace
float vector_flicker_get() { return flicker_value; }
void vector_flicker_set(float flicker) { flicker_value = flicker; }
float vector_intensity_get() { return intensity_value; }
void vector_intensity_set(float intensity) { intensity_value = intensity; }
