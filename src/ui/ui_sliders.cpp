// Slider list, drawing and the seven handlers.
#include "ui/ui_sliders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cpuintrf.h"
#include "input.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/mixer.h"
#include "timer.h"
#include "ui/ui_draw.h"
#include "ui/uitext.h"
#include "video/vector.h"

namespace {

constexpr int CHANNELS = 16;
constexpr int TEXT_SIZE = 32;  // 31 characters and the terminator

SliderEntry sliders[SLIDER_MAX];
int count;

// Levels the relative mixer steps scale from.
int snapshot[CHANNELS];
// Cleared when the list is built and by each absolute level change, so the next relative step
// takes the levels afresh.
bool snapshot_valid;

// A full list drops further sliders. Volume, 16 channels, brightness, gamma and the two vector
// sliders make 21, which leaves room for nine CPUs.
void add(SliderFn handler, int argument) {
  if (count < SLIDER_MAX) sliders[count++] = {handler, argument};
}

bool shift_down() { return code_down(KEYCODE_LSHIFT) || code_down(KEYCODE_RSHIFT); }
bool ctrl_down() { return code_down(KEYCODE_LCONTROL) || code_down(KEYCODE_RCONTROL); }
bool alt_down() { return code_down(KEYCODE_LALT) || code_down(KEYCODE_RALT); }

const char* str(UiStringId id) { return ui_string_lookup(id); }

// Moves all channels in proportion. Levels are scaled from the snapshot and not from their current
// values, so rounding losses do not add up over repeated steps. With 80 and 40 in the snapshot,
// two steps of -5 on the first give 75 and 37, then 70 and 35.
void mixer_relative(int channel, int change) {
  if (!snapshot_valid) {
    for (int ch = 0; ch < CHANNELS; ch++) snapshot[ch] = sndmix_level(ch);
    snapshot_valid = true;
  }
  // A channel that was 0 in the snapshot has no ratio to scale by; the factor 1 then puts the
  // snapshot levels back.
  const float scale = snapshot[channel] != 0
                          ? static_cast<float>(sndmix_level(channel) + change) / static_cast<float>(snapshot[channel])
                          : 1.0f;
  // The named channels are all tested before anything is written, so a step that would take one of
  // them out of 0 to 100 is refused as a whole and the proportions stay intact.
  for (int ch = 0; ch < CHANNELS; ch++) {
    if (sndmix_channel_name(ch) == nullptr) continue;
    const int level = static_cast<int>(static_cast<float>(snapshot[ch]) * scale);
    if (level < 0 || level > 100) return;
  }
  for (int ch = 0; ch < CHANNELS; ch++)
    sndmix_set_level(ch, static_cast<int>(static_cast<float>(snapshot[ch]) * scale));
}

}  // namespace

void ui_sliders_build() {
  count = 0;
  snapshot_valid = false;
  // A sample rate of 0 means no sound, and the volume and mixer sliders are left out.
  if (Machine->sample_rate != 0) {
    add(slider_volume, 0);
    for (int ch = 0; ch < CHANNELS; ch++)
      if (sndmix_channel_name(ch) != nullptr) add(slider_mixer_channel, ch);
  }
  if (run_options.cheat != 0)
    for (int cpu = 0; cpu < cpu_count; cpu++) add(slider_overclock, cpu);
  add(slider_brightness, 0);
  add(slider_gamma, 0);
  if (Machine->drv->video_attributes & VIDEO_TYPE_VECTOR) {
    add(slider_vector_flicker, 0);
    add(slider_vector_intensity, 0);
  }
}

const SliderEntry* ui_sliders() { return sliders; }
int ui_slider_count() { return count; }

// The box takes 95% of the text columns and the bar one column less. On a screen 320 wide with a
// font 6 wide, 53 columns give n = 50: a box of 300 pixels at x = 10 and a bar of 294 at x = 13.
// Percentage and mark are both positions along the bar, 0 to 100.
void ui_draw_slider(HostBitmap* bitmap, const char* text, int percentage, int mark) {
  const int fw = Machine->uifontwidth;
  const int fh = Machine->uifontheight;
  if (fw < 1) return;  // no font made yet
  const int w = Machine->uiwidth;
  const int h = Machine->uiheight;
  const int n = (w / fw) * 19 / 20;
  ui_draw_box(bitmap, (w - n * fw) / 2, h - 7 * fh / 2, n * fw, 3 * fh);
  ui_draw_slider_bar(bitmap, (w - (n - 1) * fw) / 2, h - 3 * fh, (n - 1) * fw, fh, percentage, mark);
  const UiTextLine line[] = {{text, 0, (w - static_cast<int>(std::strlen(text)) * fw) / 2, h - 2 * fh + 2},
                             {nullptr, 0, 0, 0}};
  ui_draw_text_lines(bitmap, line);
}

// Attenuation runs from -32 to 0 dB and is read back after setting, so the slider shows the value
// in force. At -8 dB the bar stands at 24 * 100 / 32 = 75.
void slider_volume(HostBitmap* bitmap, int increment, int) {
  if (increment != 0) osd_volume_set(std::clamp(osd_volume_get() + increment, -32, 0));
  const int attenuation = osd_volume_get();
  char text[TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s %3ddB", str(22), attenuation);
  ui_draw_slider(bitmap, text, (attenuation + 32) * 100 / 32, 100);
}

// Ctrl makes the step 1 instead of 5. Alt scales all channels together, Shift gives them all one
// level, and Alt wins when both are held. The text follows the same precedence, so it tells what a
// step would do even while nothing is changed.
void slider_mixer_channel(HostBitmap* bitmap, int increment, int argument) {
  const bool shift = shift_down();
  const bool alt = alt_down();
  if (increment != 0) {
    const int change = increment * (ctrl_down() ? 1 : 5);
    if (alt) {
      mixer_relative(argument, change);
    } else {
      snapshot_valid = false;
      const int level = std::clamp(sndmix_level(argument) + change, 0, 100);
      if (shift) {
        // All channels take the new level of the selected one; their former differences are lost.
        for (int ch = 0; ch < CHANNELS; ch++) sndmix_set_level(ch, level);
      } else {
        sndmix_set_level(argument, level);
      }
    }
  }
  // Read back after the change, so a refused relative step shows the old level.
  const int level = sndmix_level(argument);
  char text[TEXT_SIZE];
  if (alt) {
    std::snprintf(text, sizeof text, "%s %s %3d%%", str(24), str(23), level);
  } else if (shift) {
    std::snprintf(text, sizeof text, "%s %s %3d%%", str(24), str(22), level);
  } else {
    const char* name = sndmix_channel_name(argument);
    std::snprintf(text, sizeof text, "%s %s %3d%%", name != nullptr ? name : "", str(22), level);
  }
  ui_draw_slider(bitmap, text, level, sndmix_default_level(argument));
}

// The factor is kept between 0.01 and 2.0, that is 1% to 200%, in steps of 5% or, with Ctrl, 1%.
void slider_overclock(HostBitmap* bitmap, int increment, int argument) {
  const bool shift = shift_down();
  if (increment != 0) {
    double factor = timer_get_overclock(argument) + increment * (ctrl_down() ? 0.01 : 0.05);
    factor = std::min(std::max(factor, 0.01), 2.0);
    // With Shift all CPUs get this CPU's new factor, rather than each being stepped from its own.
    if (shift) {
      for (int cpu = 0; cpu < cpu_count; cpu++) timer_set_overclock(cpu, factor);
    } else {
      timer_set_overclock(argument, factor);
    }
  }
  // Adding 0.5 rounds to the nearest percent. Without it a factor of 0.29, which comes out
  // slightly below 29 when multiplied, would show as 28.
  const int percent = static_cast<int>(timer_get_overclock(argument) * 100 + 0.5);
  char text[TEXT_SIZE];
  if (shift)
    std::snprintf(text, sizeof text, "%s %s %3d%%", str(30), str(29), percent);
  else
    std::snprintf(text, sizeof text, "%s %s%d %3d%%", str(29), str(13), argument, percent);
  // The bar covers 0 to 200%, so the percentage is halved and the mark at 50 stands for normal
  // speed.
  ui_draw_slider(bitmap, text, percent / 2, 50);
}

void slider_brightness(HostBitmap* bitmap, int increment, int) {
  if (increment != 0) osd_brightness_set(std::clamp(osd_brightness_get() + increment * 5, 0, 100));
  const int brightness = osd_brightness_get();
  char text[TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s %3d%%", str(25), brightness);
  ui_draw_slider(bitmap, text, brightness, 100);
}

// Gamma goes from 0.5 to 2.0 in steps of 0.05. The bar maps that span of 1.5 to 0 to 100, which
// puts the mark at 33 on gamma 1.0.
void slider_gamma(HostBitmap* bitmap, int increment, int) {
  if (increment != 0) {
    const float sum = static_cast<float>(osd_gamma_get() + increment * 0.05);
    osd_gamma_set(std::clamp(sum, 0.5f, 2.0f));
  }
  const float gamma = osd_gamma_get();
  char text[TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s %1.2f", str(26), gamma);
  ui_draw_slider(bitmap, text, static_cast<int>((gamma - 0.5) * 100 / 1.5), 33);
}

// The value is already a percentage and needs no mapping for the bar; the step is 5, or 1 with
// Ctrl.
void slider_vector_flicker(HostBitmap* bitmap, int increment, int) {
  if (increment != 0)
    vector_flicker_set(std::clamp(vector_flicker_get() + static_cast<float>(increment * (ctrl_down() ? 1 : 5)), 0.0f,
                                  100.0f));
  const float flicker = vector_flicker_get();
  char text[TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s %1.2f", str(27), flicker);
  ui_draw_slider(bitmap, text, static_cast<int>(flicker), 0);
}

// Intensity goes from 0.5 to 3.0, a span of 2.5, so the mark at 40 stands for 1.5: (1.5 - 0.5) *
// 100 / 2.5.
void slider_vector_intensity(HostBitmap* bitmap, int increment, int) {
  if (increment != 0)
    vector_intensity_set(std::clamp(static_cast<float>(vector_intensity_get() + increment * 0.05), 0.5f, 3.0f));
  const float intensity = vector_intensity_get();
  char text[TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s %1.2f", str(28), intensity);
  ui_draw_slider(bitmap, text, static_cast<int>((intensity - 0.5) * 100 / 2.5), 40);
}
