#include "host.h"

#include "osdepend.h"

namespace {
const HostDisplayOps* display = &host_display_ops;
const HostAudioOps* audio = &host_audio_ops;
const HostInputOps* input = &host_input_ops;
}  // namespace

void host_ops_override(const HostDisplayOps* d, const HostAudioOps* a, const HostInputOps* i) {
  display = d != nullptr ? d : &host_display_ops;
  audio = a != nullptr ? a : &host_audio_ops;
  input = i != nullptr ? i : &host_input_ops;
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
