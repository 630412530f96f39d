// The README's first run: the program itself on a synthetic set of the
// build, in a fresh folder without a cfg file, in a real window of an Xvfb
// server of its own (support/xvfb.h); the screen is read back with
// ImageMagick a little after the window opened, then Escape ends the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn_test {

struct FirstRunScreen {
  std::string skip;          // why the run could not be made (tools, set, X server, no window)
  std::string error;         // the screen could not be read back
  int exit_code = -1;        // of the run after Escape (wait_exit's value)
  std::vector<uint8_t> rgb;  // the 640 x 480 root window, 3 bytes a pixel
};

FirstRunScreen first_run_screen(const std::string& game);

}  // namespace vorn_test
