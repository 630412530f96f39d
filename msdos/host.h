// The host devices a run uses (display and frame update, audio output, input
// devices), reached through one table of operations each.  Each subsystem
// provides its table; a test installs a headless host in their place.
#pragma once

#include <cstdint>

struct HostBitmap;
struct OsCodeInfo;
struct DefaultInputEntry;

struct HostDisplayOps {
  int (*display_open)(int width, int height, int depth, int fps, uint32_t attributes, int orientation);
  void (*display_close)();
  void (*set_display_area)(int min_x, int max_x, int min_y, int max_y);
  void (*frame_update)(HostBitmap* bitmap, HostBitmap* debug_bitmap, uint32_t leds);
  int (*frame_skipped)();
  void (*dirty_rect)(int x1, int y1, int x2, int y2);
};

struct HostAudioOps {
  int (*library_init)();
  int (*sound_init)();
  void (*sound_close)();
  int (*stream_start)(int stereo);
  int (*stream_update)(const int16_t* samples);
  void (*stream_stop)();
};

struct HostInputOps {
  int (*input_init)();
  void (*input_close)();
  const OsCodeInfo* (*key_list)();
  const OsCodeInfo* (*joy_list)();
  int (*key_code_pressed)(int code);
  int (*joy_code_pressed)(int code);
  int (*key_read_char)(int flush);
  void (*trackball_read)(int player, int* dx, int* dy);
  void (*analog_joy_read)(int player, int* x, int* y);
  void (*input_poll)();
  void (*hotrod_defaults)(DefaultInputEntry* entries);
  int (*calib_needed)();
  int (*calib_begin)();
  const char* (*calib_next)();
  void (*calib_step)();
  void (*calib_end)();
};

// The machine's own devices, each defined by its subsystem.
extern const HostDisplayOps host_display_ops;
extern const HostAudioOps host_audio_ops;
extern const HostInputOps host_input_ops;

// Replaces the devices in use (null: the machine's own).
void host_ops_override(const HostDisplayOps* display, const HostAudioOps* audio, const HostInputOps* input);
// Replaces the input devices only (null: the machine's own); returns the
// table in use before.
const HostInputOps* host_input_override(const HostInputOps* input);
