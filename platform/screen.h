// The PC screen as the VESA drivers give it: a linear frame buffer of the
// virtual size asked for, of 15, 16 or 32 bits a pixel, with a display start
// that picks the part shown, and a vertical retrace.  It is shown in a window
// through Allegro's windowed driver, or kept in memory only.  The retrace is
// simulated on the monotonic clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int SCREEN_TEXT_MODE = -1;  // driver id that returns to text mode

// The card that the memory display stands in for.
struct MemoryScreenSetup {
  // The modes it sets; null = every size at 15, 16 and 32 bits, every driver.
  bool (*accepts)(int driver_id, int depth, int width, int height) = nullptr;
  size_t video_memory = 16u << 20;
};
void screen_use_memory(const MemoryScreenSetup& setup = MemoryScreenSetup{});
// Allegro's window (the program's own choice).
void screen_use_window();
bool screen_is_window();
// Why the window cannot open at all (no X display), as lines for the player;
// null when a mode may be found.
const char* screen_unavailable_reason();

// set_color_depth and set_gfx_mode: 0 on success, else screen_error() says why.
void screen_set_color_depth(int depth);
int screen_set_mode(int driver_id, int width, int height, int virtual_width, int virtual_height);
const char* screen_error();
const char* screen_driver_description();
bool screen_active();

int screen_width();
int screen_height();
int screen_virtual_width();
int screen_virtual_height();
int screen_depth();  // 15, 16 or 32; 0 in text mode
int screen_bytes_per_pixel();

// Address of the first pixel of a frame-buffer line (null outside it).
uint8_t* screen_write_line(int line);

// The pixel of the virtual screen shown at the top left.
void screen_set_display_start(int x, int y);
int screen_display_start_x();
int screen_display_start_y();

// Brings the window up to date with the frame buffer (nothing in memory).
void screen_present();
int screen_present_count();

// Waits for the start of the next vertical retrace.
void screen_vsync();
// The simulated refresh rate (60 Hz at start).
void screen_set_refresh_rate(double hz);
// Test hook: replaces the retrace wait (null restores it).
void screen_set_retrace_hook(void (*wait)());

// The modes asked for since the last clear.
struct ScreenModeRequest {
  int driver_id, depth, width, height, virtual_width, virtual_height;
  bool ok;
};
const std::vector<ScreenModeRequest>& screen_mode_log();
void screen_mode_log_clear();
