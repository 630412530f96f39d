/*
 * Provides the host's display, audio and input operations as functions over one file-level state,
 * installed for as long as a HeadlessHost lives. Opening the display begins an answering phase, in
 * which frames only press O and K in turn; the run loop's enter hook or the closing of the display
 * ends it, and frames are counted, traced and recorded from then on. The methods of HeadlessHost
 * mostly set or read that shared state. With a display given to use_display, the display calls are
 * passed on to it as well.
 */
#include "support/headless_host.h"

#include <allegro.h>

#include <functional>
#include <string>

#include "machine.h"

#include "bitmap.h"
#include "input.h"
#include "osdepend.h"
#include "support/input_fake.h"
#include "support/trace.h"
#include "video/display.h"
#include "video/memory_fail.h"
#include "ui/ui_draw.h"

namespace vorn_test {

namespace {

// The constructor and destructor replace this as a whole, so the initializers are the settings
// each new host starts from.
struct State {
  int quit_after = 0;
  bool fail_sound = false;
  bool fail_display = false;
  bool fail_library = false;
  bool skip = false;
  bool place_ui_area = false;
  int samples_per_frame = 0;
  // Runs on across display openings, while frames_since_open restarts at each one and is what
  // quit_after is compared with.
  int frames = 0;
  int frames_since_open = 0;
  HeadlessDisplay display;
  uint32_t leds = 0;
  HostBitmap* last_bitmap = nullptr;
  std::vector<uint16_t> pixels;
  int stream_updates = 0;
  std::vector<DirtyRect> dirty_rects;
  bool machine_rate = false;
  // The part of a sample carried to the next frame at machine rate.
  double fraction = 0;
  // The count last returned to the sound side, per channel; the next stream_update is taken to
  // bring that many.
  int next_count = 0;
  bool stream_open = false;
  int stream_starts = 0;
  bool stereo = false;
  std::vector<int16_t> samples;
  std::vector<int> frame_samples;
  std::function<void()> frame_hook;
  // Answering the start-up screens: on by default; between the display's
  // opening and the run loop's start each frame types O or K in turn.
  bool answer = true;
  bool starting = false;
  ControlCode answer_key = CODE_NONE;  // held by the host, CODE_NONE for none
  const HostDisplayOps* forward = nullptr;
};
State state;

// The host's own keyboard: the two keys of the answer.
constexpr int kHostKeyO = 1;
constexpr int kHostKeyK = 2;

// Holds one key and releases the other; CODE_NONE matches neither, so it releases both.
void hold_answer(ControlCode key) {
  state.answer_key = key;
  // On the fake library too, when one is alive (it is in use when it was
  // made after the host).
  fake_input_set_key(KEY_O, key == KEYCODE_O);
  fake_input_set_key(KEY_K, key == KEYCODE_K);
}

// Reached from the enter hook, display_close and the destructor. Repeating it is harmless: the
// redraw request is dropped only while an answering phase is on, so one made during the run stays.
void end_answering() {
  // The run starts as if the screens had not been there: their request for
  // a full redraw goes too.
  if (state.starting) full_refresh_pending = 0;
  state.starting = false;
  if (state.answer_key != CODE_NONE) hold_answer(CODE_NONE);
}

int display_open(int width, int height, int depth, int fps, uint32_t attributes, int orientation) {
  trace_add("host display_open");
  // Traced first, so a refused opening still shows in the trace, but it leaves the recorded
  // display as it was.
  if (state.fail_display) return 1;
  state.display = HeadlessDisplay{width, height, depth, fps, attributes, orientation, 0, 0, 0, 0, true};
  // What the real display keeps for the palette set-up: direct colour pens
  // take their components from the mode opened.
  display_attributes = attributes;
  // Any depth but 32 is kept as 16, so a 15-bit mode counts as 16 here.
  display_depth = depth == 32 ? 32 : 16;
  state.frames_since_open = 0;
  osd_quit_requested = 0;  // the quit of an earlier run
  state.starting = state.answer;
  return state.forward != nullptr ? state.forward->display_open(width, height, depth, fps, attributes, orientation)
                               : 0;
}

void display_close() {
  trace_add("host display_close");
  state.display.open = false;
  end_answering();
  if (state.forward != nullptr) state.forward->display_close();
}

void set_display_area(int min_x, int max_x, int min_y, int max_y) {
  state.display.min_x = min_x;
  state.display.max_x = max_x;
  state.display.min_y = min_y;
  state.display.max_y = max_y;
  if (state.forward != nullptr) state.forward->set_display_area(min_x, max_x, min_y, max_y);
  // The order differs from this function's own: both minimums come first, then both maximums.
  if (state.place_ui_area) ui_set_display_area(min_x, min_y, max_x, max_y);
}

void frame_update(HostBitmap* bitmap, HostBitmap* debug_bitmap, uint32_t leds) {
  // With no key held the first frame presses O, the second K, the third O again. Each change
  // releases the other key, so a screen that waits for a fresh press gets one.
  if (state.starting) {
    // A frame of the start-up screens: not counted, traced or passed on.
    hold_answer(state.answer_key == KEYCODE_O ? KEYCODE_K : KEYCODE_O);
    return;
  }
  state.frames++;
  state.frames_since_open++;
  state.leds = leds;
  state.last_bitmap = bitmap;
  // Emptied on each counted frame, so a forwarded frame, a null bitmap or another depth leaves no
  // pixels instead of those of an earlier frame.
  state.pixels.clear();
  if (state.forward != nullptr) {
    state.forward->frame_update(bitmap, debug_bitmap, leds);
  } else if (bitmap != nullptr && (bitmap->depth == 15 || bitmap->depth == 16)) {
    for (int y = 0; y < bitmap->height; y++) {
      // Rows are reached through line[], so they need not lie next to each other in memory; the
      // copy is packed, and pixel (x, y) is at y * width + x.
      const uint16_t* row = static_cast<const uint16_t*>(bitmap->line[y]);
      state.pixels.insert(state.pixels.end(), row, row + bitmap->width);
    }
  }
  trace_add("host frame " + std::to_string(state.frames));
  // Counted from the latest opening: with a limit of 3, a second run also gets 3 frames. 0 means
  // no limit.
  if (state.quit_after > 0 && state.frames_since_open >= state.quit_after) osd_quit_requested = 1;
  // Runs last, so the hook finds this frame's count, pixels and trace entry in place and can still
  // change the quit request.
  if (state.frame_hook) state.frame_hook();
}

int frame_skipped() {
  if (state.forward != nullptr) return state.forward->frame_skipped();
  return state.skip ? 1 : 0;
}
// The start-up screens' drawing is left out too.
void dirty_rect(int x1, int y1, int x2, int y2) {
  if (state.starting) return;
  state.dirty_rects.push_back({x1, y1, x2, y2});
  if (state.forward != nullptr) state.forward->dirty_rect(x1, y1, x2, y2);
}

int library_init() { return state.fail_library ? 1 : 0; }
int sound_init() {
  trace_add("host sound_init");
  return state.fail_sound ? 1 : 0;
}
void sound_close() { trace_add("host sound_close"); }
// The count of the next frame.
int next_frame_count() {
  if (!state.machine_rate) return state.next_count = state.samples_per_frame;
  if (Machine == nullptr || Machine->sample_rate == 0 || Machine->drv == nullptr) return state.next_count = 0;
  // The fraction keeps the average exact: 22050 Hz at 60 fps is 367.5 a frame, so the counts go
  // 367, 368, 367, 368.
  const double x = state.fraction + Machine->sample_rate / static_cast<double>(Machine->drv->fps);
  state.next_count = static_cast<int>(x);
  state.fraction = x - state.next_count;
  return state.next_count;
}

int stream_start(int stereo) {
  state.stream_open = true;
  state.stream_starts++;
  state.stereo = stereo != 0;
  // Each stream starts its sequence of counts afresh, but samples collected from an earlier stream
  // stay.
  state.fraction = 0;
  return next_frame_count();
}

int stream_update(const int16_t* samples) {
  state.stream_updates++;
  // Must be worked out before next_frame_count replaces next_count, as the buffer answers the
  // previous request. A count of 735 in stereo is 1470 values.
  const int values = state.next_count * (state.stereo ? 2 : 1);
  if (samples != nullptr && values > 0) state.samples.insert(state.samples.end(), samples, samples + values);
  // Noted even when samples is null, so these counts can add up to more than was collected.
  state.frame_samples.push_back(state.next_count);
  return next_frame_count();
}

void stream_stop() { state.stream_open = false; }

int input_init() {
  trace_add("host input_init");
  return 0;
}
void input_close() { trace_add("host input_close"); }
// No joystick or mouse, and of a keyboard only the keys that answer the
// start-up screens, down only while the host answers them.
const OsCodeInfo no_codes[1] = {{nullptr, 0, 0}};
const OsCodeInfo answer_keys[3] = {{"O", kHostKeyO, KEYCODE_O}, {"K", kHostKeyK, KEYCODE_K}, {nullptr, 0, 0}};
const OsCodeInfo* code_list() { return no_codes; }
const OsCodeInfo* key_list() { return answer_keys; }
int nothing_pressed(int) { return 0; }
// Translates the host's own key numbers to the key codes that hold_answer stores.
int answer_pressed(int code) {
  return (code == kHostKeyO && state.answer_key == KEYCODE_O) || (code == kHostKeyK && state.answer_key == KEYCODE_K)
             ? 1
             : 0;
}
int no_char(int) { return 0; }
void no_motion(int, int* x, int* y) { *x = *y = 0; }
void no_poll() {}
void no_hotrod(DefaultInputEntry*) {}
int calib_none() { return 0; }
const char* calib_no_joystick() { return nullptr; }
void calib_nothing() {}

const HostDisplayOps headless_display = {display_open, display_close, set_display_area,
                                         frame_update, frame_skipped, dirty_rect};
const HostAudioOps headless_audio = {library_init, sound_init, sound_close, stream_start, stream_update, stream_stop};
// Filled by position, so the order must follow the fields of HostInputOps; no_motion, calib_none
// and calib_nothing each serve two of them.
const HostInputOps headless_input = {input_init,   input_close,     key_list,          code_list,
                                     answer_pressed, nothing_pressed, no_char,         no_motion,
                                     no_motion,    no_poll,         no_hotrod,         calib_none,
                                     calib_none,   calib_no_joystick, calib_nothing,   calib_nothing};

}  // namespace

HeadlessHost::HeadlessHost() {
  state = State{};
  // The failure countdowns and the quit flag live outside State, so resetting it does not cover
  // them; the destructor clears them again for the next test.
  osd_bitmap_fail_countdown = 0;
  video_memory_fail_countdown = 0;
  osd_quit_requested = 0;
  host_ops_override(&headless_display, &headless_audio, &headless_input);
  osd_run_loop_enter_hook = end_answering;
}

HeadlessHost::~HeadlessHost() {
  osd_run_loop_enter_hook = nullptr;
  // Must come before the state is reset: the held key is known only from answer_key, and a fake
  // library still alive would otherwise keep it down.
  end_answering();
  host_ops_override(nullptr, nullptr, nullptr);
  // display_open left the last mode in these two, and later tests would otherwise see it.
  display_attributes = 0;
  display_depth = 16;
  osd_quit_requested = 0;
  state = State{};
  osd_bitmap_fail_countdown = 0;
  video_memory_fail_countdown = 0;
}

void HeadlessHost::quit_after_frames(int frames) { state.quit_after = frames; }
void HeadlessHost::answer_startup_screens(bool answer) { state.answer = answer; }
void HeadlessHost::use_display(const HostDisplayOps* ops) { state.forward = ops; }
void HeadlessHost::fail_sound_init(bool fail) { state.fail_sound = fail; }
void HeadlessHost::fail_display_open(bool fail) { state.fail_display = fail; }
void HeadlessHost::fail_audio_library(bool fail) { state.fail_library = fail; }
void HeadlessHost::on_frame(std::function<void()> hook) { state.frame_hook = std::move(hook); }
void HeadlessHost::fail_bitmap_alloc(int n) { osd_bitmap_fail_countdown = n; }
void HeadlessHost::fail_video_memory_alloc(int n) { video_memory_fail_countdown = n; }
void HeadlessHost::skip_frames(bool skip) { state.skip = skip; }
void HeadlessHost::place_ui_area(bool on) { state.place_ui_area = on; }
void HeadlessHost::set_samples_per_frame(int samples) {
  state.samples_per_frame = samples;
  // The later call of this and use_machine_rate decides. The count already handed out stays valid
  // for the update in progress; the new one is returned from the next stream call on.
  state.machine_rate = false;
}
int HeadlessHost::frames() const { return state.frames; }
const HeadlessDisplay& HeadlessHost::display() const { return state.display; }
uint32_t HeadlessHost::last_leds() const { return state.leds; }
HostBitmap* HeadlessHost::last_bitmap() const { return state.last_bitmap; }
const std::vector<uint16_t>& HeadlessHost::last_pixels16() const { return state.pixels; }
int HeadlessHost::stream_updates() const { return state.stream_updates; }
const std::vector<DirtyRect>& HeadlessHost::dirty_rect_list() const { return state.dirty_rects; }
int HeadlessHost::dirty_rects() const { return static_cast<int>(state.dirty_rects.size()); }
void HeadlessHost::clear_dirty_rects() { state.dirty_rects.clear(); }
void HeadlessHost::use_machine_rate() { state.machine_rate = true; }
bool HeadlessHost::stream_open() const { return state.stream_open; }
int HeadlessHost::stream_starts() const { return state.stream_starts; }
bool HeadlessHost::stream_stereo() const { return state.stereo; }
const std::vector<int16_t>& HeadlessHost::samples() const { return state.samples; }
const std::vector<int>& HeadlessHost::frame_samples() const { return state.frame_samples; }

std::vector<int16_t> HeadlessHost::channel(int which) const {
  if (!state.stereo) return which == 0 ? state.samples : std::vector<int16_t>{};
  std::vector<int16_t> out;
  // Stereo values alternate, so samples 1, 2, 3, 4 give 1, 3 for channel 0 and 2, 4 for channel 1.
  // The latest stream_start decides how the whole list is read.
  for (size_t i = static_cast<size_t>(which); i < state.samples.size(); i += 2) out.push_back(state.samples[i]);
  return out;
}

// Leaves next_count and the carried fraction alone, so a running stream goes on with the counts it
// would have had.
void HeadlessHost::clear_samples() {
  state.samples.clear();
  state.frame_samples.clear();
}

}  // namespace vorn_test
