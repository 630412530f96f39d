// The display tests' starting point: the options at their defaults, the
// memory screen standing in for the card, a fresh register stand-in and log.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "osdepend.h"
#include "platform/ports.h"
#include "platform/screen.h"
#include "platform/vbios.h"
#include "support/log_capture.h"
#include "msdos/video/arcade.h"
#include "msdos/video/blit.h"
#include "msdos/video/display.h"
#include "msdos/video/tables.h"

namespace vorn_test {

inline void set_tweaked(const char* key, int value) {
  host_settings.tweaked[tweaked_key_index(key)] = static_cast<uint8_t>(value);
}

// The display options as the option reader leaves them with an empty cfg.
inline void default_display_options() {
  HostSettings& o = host_settings;
  o = HostSettings{};
  o.scanlines = 1;
  o.stretch = 1;
  o.vesamode = GFX_ID_VESA3;
  o.dirty = OPTION_AUTO;
  o.mmx = OPTION_AUTO;
  o.gamma = 1.0f;
  set_tweaked("640x480arc_h", 193);
  set_tweaked("640x480arc_v", 9);
}

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    default_display_options();
    video_ports_reset();
    vbios_reset();
    mach64_install(nullptr);
    screen_set_retrace_hook(nullptr);
    screen_set_refresh_rate(60.0);
    use_memory_screen(MemoryScreenSetup{});
    frames_displayed = 0;
    draw_page_x = 0;
  }
  void TearDown() override {
    display_close();
    screen_set_retrace_hook(nullptr);
    osd_set_cycle_source(nullptr, 0);
  }
  void use_memory_screen(const MemoryScreenSetup& setup) {
    screen_use_memory(setup);
    screen_mode_log_clear();
  }
  // Opens the display and places a fully visible area, as the core does;
  // returns the open's result and keeps what it printed.
  int open(int width, int height, int depth = 16, uint32_t attributes = 0, int orientation = 0, int fps = 60) {
    testing::internal::CaptureStdout();
    const int result = display_open(width, height, depth, fps, attributes, orientation);
    if (result == 0) display_set_area(0, width - 1, 0, height - 1);
    printed = testing::internal::GetCapturedStdout();
    return result;
  }

  LogCapture log;
  std::string printed;
};

}  // namespace vorn_test
