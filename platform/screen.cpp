/*
 * Keeps one current screen mode for the whole program, backed by an Allegro window with an
 * off-screen bitmap or by a plain byte vector. A mode set drops the old mode, checks the request,
 * allocates the frame and then passes the new geometry to the simulated video ports and video
 * BIOS. Callers draw through line addresses, pick a display start and present, which copies the
 * visible part to the window. Opening, closing and drawing the window go through x_guarded_call,
 * so a lost X connection comes back as a plain failure.
 */
#include "screen.h"
#include "x_display.h"

#include <allegro.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "ports.h"
#include "vbios.h"

namespace {

// Packs four characters with the first in the top byte, so 'V','B','E','3' gives 0x56424533. Being
// constexpr, it can serve as a case label.
constexpr int32_t driver_id(char a, char b, char c, char d) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
                              static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(d));
}

// Doubles as the validity check for driver ids: screen_set_mode refuses an id for which this
// returns null.
const char* vesa_description(int id) {
  switch (id) {
    case driver_id('V', 'B', 'E', '3'): return "VESA 3.0";
    case driver_id('V', 'B', '2', 'L'): return "VESA 2.0 (linear)";
    case driver_id('V', 'B', '2', 'B'): return "VESA 2.0 (banked)";
    case driver_id('V', 'B', 'E', '1'): return "VESA 1.x";
    default: return nullptr;
  }
}

struct Screen {
  bool window = true;
  MemoryScreenSetup memory;
  int requested_depth = 8;
  // The mode in use.
  bool active = false;
  bool window_open = false;
  int width = 0, height = 0, virtual_width = 0, virtual_height = 0, depth = 0;
  int start_x = 0, start_y = 0;
  // While a mode is active, pixels live either here or in frame_bitmap, never in both; a null
  // frame_bitmap means memory display.
  std::vector<uint8_t> frame;  // memory display
  BITMAP* frame_bitmap = nullptr;  // window: the frame buffer as an Allegro bitmap
  // Bytes per line of the virtual width; only the memory display addresses lines with it.
  size_t pitch = 0;
  std::string error;
  std::string description;
  int presents = 0;
  std::vector<ScreenModeRequest> requests;
  double refresh = 60.0;
  void (*retrace_hook)() = nullptr;
};
Screen screen_state;

// 15-bit pixels take two bytes, like 16-bit ones. Depth 0 would also give 2, hence the active test
// in screen_bytes_per_pixel.
int bytes_of(int depth) { return depth == 32 ? 4 : 2; }

// Works with no mode set, too. The error text, description, present count and request log survive
// it.
void release_mode() {
  Screen& s = screen_state;
  if (s.frame_bitmap != nullptr) {
    destroy_bitmap(s.frame_bitmap);
    s.frame_bitmap = nullptr;
  }
  if (s.window_open) {
    // The result is ignored: after a lost connection the call does nothing, and the window must
    // count as closed all the same.
    x_guarded_call([](void*) { set_gfx_mode(GFX_TEXT, 0, 0, 0, 0); }, nullptr);
    s.window_open = false;
  }
  s.frame.clear();
  s.frame.shrink_to_fit();
  s.active = false;
  s.width = s.height = s.virtual_width = s.virtual_height = s.depth = 0;
  s.start_x = s.start_y = 0;
  s.pitch = 0;
}

int fail(const char* why) {
  screen_state.error = why;
  return -1;
}

// Needs virtual_width and virtual_height already stored in the state. On failure no window or
// bitmap remains, and the caller zeroes the geometry.
int open_window(int depth, int width, int height) {
  Screen& s = screen_state;
  // Allegro applies the color depth at the next set_gfx_mode, so this has to come first.
  set_color_depth(depth);
  struct Mode {
    int width, height, result;
  } mode{width, height, -1};
  // A captureless lambda is needed for the plain function pointer, so size and result travel
  // through mode. A lost connection leaves the lambda by siglongjmp, so it must hold no object
  // with a destructor.
  if (!x_guarded_call([](void* m) {
        Mode& o = *static_cast<Mode*>(m);
        o.result = set_gfx_mode(GFX_AUTODETECT_WINDOWED, o.width, o.height, 0, 0);
      }, &mode))
    return fail("The connection to the X display was lost");
  if (mode.result != 0) return fail(allegro_error);
  s.window_open = true;
  s.frame_bitmap = create_bitmap_ex(depth, s.virtual_width, s.virtual_height);
  if (s.frame_bitmap == nullptr) {
    x_guarded_call([](void*) { set_gfx_mode(GFX_TEXT, 0, 0, 0, 0); }, nullptr);
    s.window_open = false;
    return fail("Not enough memory");
  }
  clear_bitmap(s.frame_bitmap);
  s.description = gfx_driver != nullptr ? gfx_driver->desc : "windowed";
  return 0;
}

}  // namespace

const char* screen_unavailable_reason() {
  if (!screen_state.window) return nullptr;
  // Static so that the returned pointer outlives the call; the next call may overwrite the text.
  static std::string text;
  if (const char* name = x_display_name()) {
    if (x_display_answers()) return nullptr;
    text = std::string("No X server answers at DISPLAY=") + name +
           ".\nIs an X server running there, and may this user connect to it (xhost, XAUTHORITY)?\n";
  } else {
    text =
        "DISPLAY is not set: there is no X display to open the game's window on.\n"
        "Run the program inside an X session, or set DISPLAY to a running X server (as DISPLAY=:0).\n";
  }
  return text.c_str();
}

void screen_use_memory(const MemoryScreenSetup& setup) {
  release_mode();
  screen_state.window = false;
  screen_state.memory = setup;
}

// The memory setup stays in place, so its video_memory still limits window modes.
void screen_use_window() {
  release_mode();
  screen_state.window = true;
}

bool screen_is_window() { return screen_state.window; }

void screen_set_color_depth(int depth) { screen_state.requested_depth = depth; }

int screen_set_mode(int id, int width, int height, int virtual_width, int virtual_height) {
  Screen& s = screen_state;
  // The old mode goes before the new request is checked, so a refused request leaves no mode
  // active, and line addresses handed out earlier are dead either way.
  release_mode();
  ScreenModeRequest request{id, s.requested_depth, width, height, virtual_width, virtual_height, false};
  if (id == SCREEN_TEXT_MODE) {
    request.ok = true;
    s.requests.push_back(request);
    return 0;
  }

  const int depth = s.requested_depth;
  int result = 0;
  const char* description = vesa_description(id);
  // A virtual size below the visible one is raised to it: 640x480 with virtual 1024x0 becomes
  // 1024x480.
  const int vw = virtual_width > width ? virtual_width : width;
  const int vh = virtual_height > height ? virtual_height : height;
  // The order matters: sizes are known to be positive and at most 8192 before the memory product
  // is formed, so it cannot wrap. For example 1024x768 at 32 bits needs 3145728 bytes, well within
  // the default 16 MB.
  if (description == nullptr) {
    result = fail("Invalid graphics driver");
  } else if (depth != 15 && depth != 16 && depth != 32) {
    result = fail("Unsupported color depth");
  } else if (width <= 0 || height <= 0 || vw > 8192 || vh > 8192) {
    result = fail("Resolution not supported");
  } else if (static_cast<size_t>(vw) * vh * bytes_of(depth) > s.memory.video_memory) {
    result = fail("Not enough video memory");
  } else if (!s.window && s.memory.accepts != nullptr && !s.memory.accepts(id, depth, width, height)) {
    result = fail("Resolution not supported");
  }
  if (result == 0) {
    s.width = width;
    s.height = height;
    s.virtual_width = vw;
    s.virtual_height = vh;
    s.depth = depth;
    s.pitch = static_cast<size_t>(vw) * bytes_of(depth);
    // The geometry is stored before this point because open_window sizes its bitmap from it.
    if (s.window) {
      result = open_window(depth, width, height);
    } else {
      s.frame.assign(s.pitch * vh, 0);
      s.description = description;
    }
  }
  if (result != 0) {
    s.width = s.height = s.virtual_width = s.virtual_height = s.depth = 0;
    s.pitch = 0;
  } else {
    s.active = true;
    s.error.clear();
    // Ports and BIOS learn of the mode only once it stands, and get the virtual width as line
    // length, matching the frame's pitch.
    video_ports_set_mode(width, height, vw, depth);
    vbios_set_mode_line(vw, bytes_of(depth));
  }
  request.ok = result == 0;
  // Refused requests are logged as well, with ok false and the virtual size as asked for, not as
  // raised.
  s.requests.push_back(request);
  return result;
}

const char* screen_error() { return screen_state.error.c_str(); }
const char* screen_driver_description() { return screen_state.description.c_str(); }
bool screen_active() { return screen_state.active; }
int screen_width() { return screen_state.width; }
int screen_height() { return screen_state.height; }
int screen_virtual_width() { return screen_state.virtual_width; }
int screen_virtual_height() { return screen_state.virtual_height; }
int screen_depth() { return screen_state.depth; }
int screen_bytes_per_pixel() { return screen_state.active ? bytes_of(screen_state.depth) : 0; }

uint8_t* screen_write_line(int line) {
  Screen& s = screen_state;
  if (!s.active || line < 0 || line >= s.virtual_height) return nullptr;
  if (s.frame_bitmap != nullptr) return s.frame_bitmap->line[line];
  return s.frame.data() + s.pitch * static_cast<size_t>(line);
}

// Only stores the position; a window shows it at the next screen_present. Each mode set puts it
// back to 0,0.
void screen_set_display_start(int x, int y) {
  screen_state.start_x = x;
  screen_state.start_y = y;
}
int screen_display_start_x() { return screen_state.start_x; }
int screen_display_start_y() { return screen_state.start_y; }

void screen_present() {
  Screen& s = screen_state;
  if (!s.active) return;
  // Counted before the window test, so presents to the memory display count too.
  s.presents++;
  if (s.frame_bitmap == nullptr) return;
  x_guarded_call([](void* v) {
    const Screen& o = *static_cast<const Screen*>(v);
    // Here screen is Allegro's global bitmap for the visible window, not the state above.
    blit(o.frame_bitmap, screen, o.start_x, o.start_y, 0, 0, o.width, o.height);
  }, &s);
}

int screen_present_count() { return screen_state.presents; }

void screen_vsync() {
  Screen& s = screen_state;
  if (s.retrace_hook != nullptr) {
    s.retrace_hook();
    return;
  }
  // Retraces fall on whole multiples of the refresh period.
  const double period = 1.0 / s.refresh;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double t = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
  // Truncating and adding one picks the next multiple, even when now lies exactly on one. At 60
  // Hz, t = 100.005 gives 6000.3 periods, so the wait ends at 6001 / 60, about 100.0167.
  const double next = (static_cast<double>(static_cast<int64_t>(t / period)) + 1.0) * period;
  timespec until{};
  until.tv_sec = static_cast<time_t>(next);
  until.tv_nsec = static_cast<long>((next - static_cast<double>(until.tv_sec)) * 1e9);
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec++;
    until.tv_nsec -= 1000000000L;
  }
  // The deadline is absolute, so going back to sleep after a signal does not lengthen the wait.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// Zero or negative rates fall back to 60, which keeps the division in screen_vsync valid.
void screen_set_refresh_rate(double hz) { screen_state.refresh = hz > 0 ? hz : 60.0; }
void screen_set_retrace_hook(void (*wait)()) { screen_state.retrace_hook = wait; }

const std::vector<ScreenModeRequest>& screen_mode_log() { return screen_state.requests; }
void screen_mode_log_clear() { screen_state.requests.clear(); }
