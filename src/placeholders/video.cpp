// Stand-in for the parts of the video system that have not landed: the
// vector display's slider values.
#include "osdepend.h"
#include "placeholders/stages.h"

namespace {
float flicker_value;
float intensity_value = 1.5f;
}  // namespace
float vector_flicker_get() { return flicker_value; }
void vector_flicker_set(float flicker) { flicker_value = flicker; }
float vector_intensity_get() { return intensity_value; }
void vector_intensity_set(float intensity) { intensity_value = intensity; }
