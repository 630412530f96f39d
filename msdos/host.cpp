/*
 * Routes the osd_ calls for display, audio and input to tables of function pointers. Three
 * file-level pointers hold the tables in use, and the osd_ functions pass arguments and results
 * through them unchanged, reading the pointer anew at each call. An override therefore takes
 * effect from the next call, but it opens and closes nothing itself.
 */
#include "host.h"

#include "osdepend.h"

namespace {
// Only addresses are stored, so an installed table must outlive its use. The pointers are never
// null, because the overrides turn null into the machine's own table.
const HostDisplayOps* display = &host_display_ops;
const HostAudioOps* audio = &host_audio_ops;
const HostInputOps* input = &host_input_ops;
}  // namespace

// A null argument puts back the machine's own table instead of keeping the current one, so passing
// only an audio table also resets display and input.
void host_ops_override(const HostDisplayOps* d, const HostAudioOps* a, const HostInputOps* i) {
  display = d != nullptr ? d : &host_display_ops;
  audio = a != nullptr ? a : &host_audio_ops;
  input = i != nullptr ? i : &host_input_ops;
}

// Passing the returned pointer back later undoes the swap, so swaps can nest; display and audio
// stay as they are.
const HostInputOps* host_input_override(const HostInputOps* i) {
  const HostInputOps* previous = input;
  input = i != nullptr ? i : &host_input_ops;
  return previous;
}

int osd_display_open(int width, int height, int depth, int fps, uint32_t attributes, int orientation) {
  return display->display_open(width, height, depth, fps, attributes, orientation);
}
void osd_display_close() { display->display_close(); }
void osd_set_display_area(int min_x, int max_x, int min_y, int max_y) {
  display->set_display_area(min_x, max_x, min_y, max_y);
}
void osd_frame_update(HostBitmap* bitmap, HostBitmap* debug_bitmap, uint32_t leds) {
  display->frame_update(bitmap, debug_bitmap, leds);
}
int osd_frame_skipped() { return display->frame_skipped(); }
void osd_dirty_rect(int x1, int y1, int x2, int y2) { display->dirty_rect(x1, y1, x2, y2); }

int osd_audio_library_init() { return audio->library_init(); }
int osd_sound_init() { return audio->sound_init(); }
void osd_sound_close() { audio->sound_close(); }
int osd_stream_start(int stereo) { return audio->stream_start(stereo); }
int osd_stream_update(const int16_t* samples) { return audio->stream_update(samples); }
void osd_stream_stop() { audio->stream_stop(); }

int osd_input_init() { return input->input_init(); }
void osd_input_close() { input->input_close(); }
const OsCodeInfo* osd_key_list() { return input->key_list(); }
const OsCodeInfo* osd_joy_list() { return input->joy_list(); }
int osd_key_code_pressed(int code) { return input->key_code_pressed(code); }
int osd_joy_code_pressed(int code) { return input->joy_code_pressed(code); }
int osd_key_read_char(int flush) { return input->key_read_char(flush); }
void osd_trackball_read(int player, int* dx, int* dy) { input->trackball_read(player, dx, dy); }
void osd_analog_joy_read(int player, int* x, int* y) { input->analog_joy_read(player, x, y); }
void osd_input_poll() { input->input_poll(); }
void osd_hotrod_defaults(DefaultInputEntry* entries) { input->hotrod_defaults(entries); }
int osd_calib_needed() { return input->calib_needed(); }
int osd_calib_begin() { return input->calib_begin(); }
const char* osd_calib_next() { return input->calib_next(); }
void osd_calib_step() { input->calib_step(); }
void osd_calib_end() { input->calib_end(); }
