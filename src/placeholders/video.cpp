// Stand-in for the parts of the video system that have not landed: no
// artwork.
#include "osdepend.h"
#include "placeholders/stages.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;

void artwork_apply(HostBitmap*, HostBitmap*, int) {}
void artwork_close() {}

namespace {
float flicker_value;
float intensity_value = 1.5f;
}  // namespace
float vector_flicker_get() { return flicker_value; }
void vector_flicker_set(float flicker) { flicker_value = flicker; }
float vector_intensity_get() { return intensity_value; }
void vector_intensity_set(float intensity) { intensity_value = intensity; }
