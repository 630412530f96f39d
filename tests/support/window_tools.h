// Helpers of the tests that run the program in a real window on an Xvfb
// server (support/xvfb.h): commands on the display, keys held long enough
// for frame-polled input, and waiting for the program to end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorn_test {

// Why the window tests cannot run (Xvfb, xdotool or ImageMagick missing);
// empty when they can.
std::string window_tools_missing();
// Starts program with args in folder dir on the display, with the extra
// environment, standard input and output on /dev/null; the child's pid.
pid_t start_on_display(const std::string& display, const std::string& dir, const std::string& program,
                       const std::vector<std::string>& args,
                       const std::vector<std::pair<std::string, std::string>>& env = {});
// Runs a command with DISPLAY set; its output goes to a redirection the
// command names, else nowhere.  True when it exits with 0.
bool run_on_display(const std::string& display, const std::string& command);
// A key pressed long enough for a frame-polled game to see it (xdotool).
void press_key(const std::string& display, const char* key);
// Waits for the child; its exit code, -2 when it did not exit normally, -1
// (after killing it) when it is still running after the timeout.
int wait_exit(pid_t pid, int seconds);

// The 640 x 480 root window read back (RGB, 8 bits a channel).
struct Screen {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool white(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }
  // The extent of the white pixels; x1 < 0 when there are none.
  void white_extent(int* x0, int* y0, int* x1, int* y1) const;
};
// Grabs the root window through a PNG in dir (ImageMagick); false on failure.
bool grab_screen(const std::string& display, const std::string& dir, Screen* s);
// The size of the visible window named name (0 x 0 when unknown).
void window_size(const std::string& display, const std::string& dir, const std::string& name, int* w, int* h);

}  // namespace vorn_test
