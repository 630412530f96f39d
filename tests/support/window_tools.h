// Helpers of the tests that run the program in a window of an Xvfb server of
// their own: commands on the display, keys by xdotool (XTEST), the screen
// read back with ImageMagick, the child's exit.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vorn_test {

inline bool executable(const char* path) { return access(path, X_OK) == 0; }

inline bool window_tools_missing() {
  return !executable("/usr/bin/Xvfb") || !executable("/usr/bin/xdotool") || !executable("/usr/bin/import") ||
         !executable("/usr/bin/convert");
}

// Runs a command on the display; its output goes to a redirection the
// command names, else nowhere.
inline bool run_on(const std::string& display, const std::string& command) {
  const bool redirected = command.find('>') != std::string::npos;
  const std::string quiet = redirected ? " 2>/dev/null" : " >/dev/null 2>&1";
  return std::system(("DISPLAY=" + display + " " + command + quiet).c_str()) == 0;
}

// A key pressed long enough for a frame-polled game to see it.
inline void press(const std::string& display, const char* key) {
  run_on(display, std::string("xdotool keydown ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run_on(display, std::string("xdotool keyup ") + key);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// Waits for the child; -1 when it is still running after the timeout.
inline int wait_exit(pid_t pid, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

struct Screen {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool white(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
  // The extent of the white pixels; x1 < 0 when there are none.
  void white_extent(int* x0, int* y0, int* x1, int* y1) const {
    *x0 = width, *y0 = height, *x1 = -1, *y1 = -1;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        if (white(x, y)) {
          *x0 = std::min(*x0, x);
          *y0 = std::min(*y0, y);
          *x1 = std::max(*x1, x);
          *y1 = std::max(*y1, y);
        }
  }
};

// The whole 640 x 480 root window, through a PNG in dir; false on failure.
inline bool grab_screen(const std::string& display, const std::string& dir, Screen* s) {
  const std::string png = dir + "/shot.png";
  const std::string raw = dir + "/shot.rgb";
  if (!run_on(display, "import -window root " + png)) return false;
  if (!run_on(display, "convert " + png + " -depth 8 rgb:" + raw)) return false;
  s->width = 640;
  s->height = 480;
  std::ifstream in(raw, std::ios::binary);
  s->rgb.assign(std::istreambuf_iterator<char>(in), {});
  return s->rgb.size() == 640u * 480 * 3;
}

// The program's window size (xdotool's geometry), 0 x 0 when unknown.
inline void window_size(const std::string& display, const std::string& dir, int* w, int* h) {
  const std::string geometry = dir + "/geometry";
  run_on(display, "xdotool search --onlyvisible --name vorn_synthetic getwindowgeometry --shell > " + geometry);
  *w = *h = 0;
  std::ifstream g(geometry);
  for (std::string line; std::getline(g, line);) {
    if (line.rfind("WIDTH=", 0) == 0) *w = std::atoi(line.c_str() + 6);
    if (line.rfind("HEIGHT=", 0) == 0) *h = std::atoi(line.c_str() + 7);
  }
}

}  // namespace vorn_test
