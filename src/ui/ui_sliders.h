// The sliders of "On Screen Display": master volume, mixer channels, CPU
// clocks (with cheats), brightness, gamma and the vector display's flicker
// and intensity, one at a time at the bottom of the screen.
#pragma once

struct HostBitmap;

// A handler applies an increment (-1, 0, +1) through the slider's owner and
// draws the slider.
using SliderFn = void (*)(HostBitmap* bitmap, int increment, int argument);
struct SliderEntry {
  SliderFn handler;
  int argument;
};
constexpr int SLIDER_MAX = 30;

// Builds the list for the running game; the mixer snapshot becomes invalid.
void ui_sliders_build();
const SliderEntry* ui_sliders();
int ui_slider_count();

// One slider: a box, the bar with its mark, the text centred below.
void ui_draw_slider(HostBitmap* bitmap, const char* text, int percentage, int mark);

void slider_volume(HostBitmap* bitmap, int increment, int argument);
void slider_mixer_channel(HostBitmap* bitmap, int increment, int argument);
void slider_overclock(HostBitmap* bitmap, int increment, int argument);
void slider_brightness(HostBitmap* bitmap, int increment, int argument);
void slider_gamma(HostBitmap* bitmap, int increment, int argument);
void slider_vector_flicker(HostBitmap* bitmap, int increment, int argument);
void slider_vector_intensity(HostBitmap* bitmap, int increment, int argument);
