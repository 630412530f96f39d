// A host without screen, sound card or keyboard (but for the two keys that
// answer the start-up screens): the display keeps the frames
// in memory, the audio stream keeps every frame's samples.  While it lives it
// replaces the machine's own devices.
//
//   vorn_test::HeadlessHost host;
//   host.quit_after_frames(3);      // the run ends after the third frame
//   game_session_run(0);
//   host.frames();                  // 3
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

struct HostBitmap;
struct HostDisplayOps;

namespace vorn_test {

struct HeadlessDisplay {
  int width = 0, height = 0, depth = 0, fps = 0;
  uint32_t attributes = 0;
  int orientation = 0;
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0;  // last display area
  bool open = false;
};

// One osd_dirty_rect call: the inclusive rectangle as passed.
struct DirtyRect {
  int x1, y1, x2, y2;
  bool operator==(const DirtyRect&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const DirtyRect& r) {
  return os << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}

class HeadlessHost {
 public:
  HeadlessHost();
  ~HeadlessHost();
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // Ends each run (through the quit request) once this many frames were
  // shown since its display opened; 0 never.
  void quit_after_frames(int frames);
  // Between a display's opening and the run loop's start (the notice, the
  // warning and the information screen), each frame types O or K in turn on
  // the host's own keyboard and on a live FakeInputLibrary, so the screens
  // end within a few frames; those frames (and the screens' dirty marks and
  // full-redraw request) are not counted, traced, passed on or handed to the
  // frame hook.  On by default; a test of the screens turns it off.
  void answer_startup_screens(bool answer);
  // Passes the display calls on to these operations as well (for example
  // the machine's own, whose frame update blits into the memory screen);
  // the frame's pixels are then not copied, and their frame skipping counts.
  void use_display(const HostDisplayOps* ops);
  // Makes the next opening of a device fail.
  void fail_sound_init(bool fail);
  void fail_display_open(bool fail);
  void fail_audio_library(bool fail);
  // Called at the end of every frame shown (after the quit check).
  void on_frame(std::function<void()> hook);
  // The n-th bitmap allocation from now fails (0: none).
  void fail_bitmap_alloc(int n);
  // The n-th memory block the video system allocates for itself from now
  // fails (0: none).
  void fail_video_memory_alloc(int n);
  // Every frame is reported as skipped.
  void skip_frames(bool skip);
  // The display area also becomes the UI area, as the real display places
  // it (off by default: the UI then has no area to draw in).
  void place_ui_area(bool on);
  // Samples per channel the audio stream asks for each frame (also after
  // use_machine_rate).
  void set_samples_per_frame(int samples);
  // The stream asks for the machine's sample rate / frames per second each
  // frame instead, the fraction carried as the real stream does.
  void use_machine_rate();

  int frames() const;
  const HeadlessDisplay& display() const;
  uint32_t last_leds() const;
  // The bitmap of the last frame shown (still owned by the run; valid while
  // the run lasts) and a copy of its visible rows of 16-bit pixels.
  HostBitmap* last_bitmap() const;
  const std::vector<uint16_t>& last_pixels16() const;
  int stream_updates() const;
  // Every osd_dirty_rect call in order, and their number.
  const std::vector<DirtyRect>& dirty_rect_list() const;
  // The audio stream: open between its start and stop, stereo as started,
  // and every sample handed over since the host was made (left/right
  // interleaved when stereo), with the count of each frame.
  bool stream_open() const;
  int stream_starts() const;
  bool stream_stereo() const;
  const std::vector<int16_t>& samples() const;
  const std::vector<int>& frame_samples() const;
  // One channel of the captured samples (0 left, 1 right; mono has only 0).
  std::vector<int16_t> channel(int which) const;
  void clear_samples();
  int dirty_rects() const;
  void clear_dirty_rects();
};

}  // namespace vorn_test
