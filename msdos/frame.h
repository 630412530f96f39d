// The host's per-frame step (keyboard LEDs, the audio flush, frame skipping,
// pacing by the audio clock, the retrace or the cycle counter, the frame-rate
// text, the palette upload through gamma, brightness and the pause dim, the
// blit, automatic frame skipping, the frame-skip, throttle, frame-rate and
// pan keys, the input poll), the host's palette set-up and pens, and the
// snapshot.
#pragma once

#include <cstdint>

struct HostBitmap;

// 1 while the game is held to its frame rate.
extern int throttle;

// The frame update and frame-skip query of host_display_ops (osd_frame_update
// and osd_frame_skipped reach them through msdos/host.h).
void display_frame_update(HostBitmap* bitmap, HostBitmap* debug_bitmap, uint32_t leds);
int display_frame_skipped();

// Builds the pen tables for count colours (palette = count x r, g, b) and
// picks the blitter.  Direct-colour games get the pixel values of their
// colours in components; debug_pens (16 entries) may be null.  0, or 1 when
// memory runs out.
int osd_setup_palette(int count, const uint8_t* palette, uint32_t* components, const uint8_t* debug_palette,
                      uint32_t* debug_pens);
// Sets one pen of a palette game; pens beyond the pen count are ignored.
void osd_modify_pen(int pen, uint8_t r, uint8_t g, uint8_t b);

// Colour settings; every setter has all pens uploaded again.
void osd_gamma_set(float gamma);  // clamped to 0.5 .. 2.0
float osd_gamma_get();
void osd_brightness_set(int percent);
int osd_brightness_get();
void osd_pause_dim(int paused);

// Saves the bitmap as the next snapshot file.
void osd_snapshot(HostBitmap* bitmap);

// ---- for tests

// The calls out that tests watch: the keyboard LEDs (Allegro's set_leds
// flags) and the text of the user interface.
struct FrameHostCalls {
  void (*set_leds)(int leds);
  void (*print_at)(HostBitmap* bitmap, const char* text, int x, int y);
};
// Replaces them (null: the real ones).
void frame_host_calls_override(const FrameHostCalls* calls);

// The host palette behind osd_setup_palette and osd_modify_pen.
struct PaletteHostCalls {
  int (*setup_palette)(int count, const uint8_t* palette, uint32_t* components, const uint8_t* debug_palette,
                       uint32_t* debug_pens);
  void (*modify_pen)(int pen, uint8_t r, uint8_t g, uint8_t b);
};
// Replaces them (null: the real ones).
void palette_host_calls_override(const PaletteHostCalls* calls);

struct FrameStatus {
  int frame_counter;  // 0 to 11, the frame's place in its block
  int speed;          // percent, measured once a block
  int balance;        // automatic frame skipping
  bool fps_shown;
  int fps_countdown;
  int gamma_entry[256];
};
FrameStatus frame_status();
// Back to the state of a fresh process (frame counter 0, throttle on, speed
// 100, no frame-rate text).
void frame_state_reset();
