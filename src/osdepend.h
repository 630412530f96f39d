// The host calls the core uses: the diagnostic log, the host start and stop,
// bitmaps, timing, files, options, the display, the frame update, audio and
// input devices.
#pragma once

#include <csignal>
#include <cstdint>

#include "msdos/bitmap.h"
#include "msdos/config.h"
#include "msdos/fileio.h"
#include "msdos/frame.h"
#include "msdos/host.h"
#include "msdos/sound.h"
#include "msdos/ticker.h"

// Diagnostic log: printf-style text into "error.log" when "-log" was given.
void errorlog_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens (again) "error.log" empty; closes an earlier stream first.
void errorlog_open();
void errorlog_close();
void errorlog_flush();
bool errorlog_is_open();
// Test hook: every logged text is also handed to this function (null = none).
void errorlog_set_hook(void (*hook)(const char* text));

// Host start and stop around a game run: sound output, then input devices.
int osd_host_start();
void osd_host_stop();

// Bracket the run loop: while inside, INT, TERM and HUP end the game at the
// next frame instead of the process at once.
void osd_run_loop_enter();
void osd_run_loop_leave();
// Test seam: called by osd_run_loop_enter (null: nothing).
extern void (*osd_run_loop_enter_hook)();

// Set by the interrupt and termination signals while the run loop may end the
// game itself; the scheduler ORs it into its quit request after each frame.
extern volatile std::sig_atomic_t osd_quit_requested;

// The devices below go through the tables of msdos/host.h.

// Display (modes, placement).
int osd_display_open(int width, int height, int depth, int fps, uint32_t attributes, int orientation);
void osd_display_close();
void osd_set_display_area(int min_x, int max_x, int min_y, int max_y);

// Frame update, frame skipping and dirty marking.
void osd_frame_update(HostBitmap* bitmap, HostBitmap* debug_bitmap, uint32_t leds);
int osd_frame_skipped();
void osd_dirty_rect(int x1, int y1, int x2, int y2);
// Marks the 16 x 16 cell of the dirty grid that holds bitmap pixel (x, y),
// without the display's offsets; nothing outside the grid.
void osd_mark_dirty_cell(int x, int y);

// Audio output.
int osd_audio_library_init();
int osd_sound_init();
void osd_sound_close();
int osd_stream_start(int stereo);
int osd_stream_update(const int16_t* samples);
void osd_stream_stop();

// Input devices: keyboard, joysticks, mice.
struct OsCodeInfo;
struct DefaultInputEntry;
int osd_input_init();
void osd_input_close();
const OsCodeInfo* osd_key_list();
const OsCodeInfo* osd_joy_list();
int osd_key_code_pressed(int code);
int osd_joy_code_pressed(int code);
int osd_key_read_char(int flush);
void osd_trackball_read(int player, int* dx, int* dy);
void osd_analog_joy_read(int player, int* x, int* y);
void osd_input_poll();
void osd_hotrod_defaults(DefaultInputEntry* entries);
int osd_calib_needed();
int osd_calib_begin();
const char* osd_calib_next();
void osd_calib_step();
void osd_calib_end();
