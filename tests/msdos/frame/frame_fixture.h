// The frame update's tests: a display open at 60 frames a second on a 16-bit
// screen, a 320 x 224 bitmap, a blitter that notes when it ran, the keyboard
// behind the scripted input library, a host clock at 1 MHz that moves one
// count at every read, and, when asked for, the null output behind the
// recorder with a mixer that hands over silent frames.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "osdepend.h"
#include "platform/screen.h"
#include "sound.h"
#include "support/audio_devices.h"
#include "support/fake_clock.h"
#include "support/input_fake.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "video/blit.h"
#include "video/display.h"
#include "video/gfx.h"
#include "video/tables.h"

namespace vorn_test {

struct FrameWatch {
  std::vector<uint64_t> blits;        // clock at each blit
  std::vector<int> blit_counters;     // frame counter at each blit
  std::vector<int> leds;              // every LED write
  std::vector<std::string> texts;     // every text drawn
  std::vector<int> text_x;
  int retraces = 0;
};

inline FrameWatch* frame_watch;
inline FakeClock* frame_clock;
inline double retrace_hz = 60.0;

inline void watching_blit(HostBitmap*) {
  frame_watch->blits.push_back(frame_clock->now());
  frame_watch->blit_counters.push_back(frame_status().frame_counter);
}
inline void watching_leds(int leds) { frame_watch->leds.push_back(leds); }
inline void watching_print(HostBitmap*, const char* text, int x, int) {
  frame_watch->texts.push_back(text);
  frame_watch->text_x.push_back(x);
}
// A retrace every 1 / retrace_hz seconds of the fake clock.
inline void fake_retrace() {
  frame_watch->retraces++;
  const uint64_t period = static_cast<uint64_t>(frame_clock->per_second() / retrace_hz);
  const uint64_t now = frame_clock->now();
  frame_clock->advance(period - now % period);
}

inline const FrameHostCalls watching_calls = {watching_leds, watching_print};

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    frame_watch = &watch;
    frame_clock = &clock;
    retrace_hz = 60.0;
    saved_machine_ = Machine;
    saved_settings_ = host_settings;
    game_.machine.fps = 60.0f;
    runtime.drv = &game_.machine;
    runtime.gamedrv = &game_.game;
    runtime.sample_rate = 0;
    font_.colortable = font_colours_;
    runtime.uifont = &font_;
    runtime.uiwidth = 320;
    runtime.uifontwidth = 6;
    Machine = &runtime;

    HostSettings& o = host_settings;
    o = HostSettings{};
    o.gamma = 1.0f;
    o.soundcard = 0;
    o.mmx = 0;
    o.vesamode = GFX_ID_VESA3;

    video_fps = 60;
    video_refresh_rate = 60;
    display_just_opened = 1;
    leds_refresh_pending = 1;
    display_attributes = 0;
    display_depth = 16;
    display_brightness = 100;
    display_dim = 1.0f;
    gamma_table_dirty = 1;
    frames_displayed = 0;
    xmultiply = ymultiply = 1;
    skipcolumns = skiplines = 0;
    skipcolumns_min = skiplines_min = 0;
    skipcolumns_max = 64;
    skiplines_max = 16;
    gfx_display_columns = 320;
    gfx_display_lines = 224;
    update_screen = watching_blit;
    full_refresh_pending = 0;

    frame_state_reset();
    frame_host_calls_override(&watching_calls);
    screen_set_retrace_hook(fake_retrace);

    ASSERT_EQ(code_init(), 0);
    osd_input_init();
    bitmap = osd_alloc_bitmap(320, 224, 16);
    ASSERT_NE(bitmap, nullptr);
  }

  void TearDown() override {
    osd_stream_stop();
    osd_sound_close();
    osd_input_close();
    code_table_free();
    osd_release_bitmap(bitmap);
    pen_tables_free();
    frame_host_calls_override(nullptr);
    screen_set_retrace_hook(nullptr);
    update_screen = blit_undefined;
    frame_state_reset();
    host_settings = saved_settings_;
    video_fps = 0;
    Machine = saved_machine_;
  }

  // Sound through the null output at the machine's rate, stream started.
  void start_sound(int rate = 44100) {
    runtime.sample_rate = rate;
    host_settings.soundcard = 1;
    ASSERT_EQ(osd_sound_init(), 0);
    next_count_ = osd_stream_start(0);
    ASSERT_GT(next_count_, 0);
  }

  // One frame: the emulation takes `emulation` clock counts, the mixer hands
  // over its samples when sound is on, then the frame update.
  void frame(uint64_t emulation = 1000, uint32_t leds = 0) {
    clock.advance(emulation);
    if (next_count_ > 0) {
      samples_.assign(static_cast<size_t>(next_count_), 0);
      next_count_ = osd_stream_update(samples_.data());
      counts_handed += static_cast<long>(samples_.size());
    }
    display_frame_update(bitmap, nullptr, leds);
  }
  void frames(int n, uint64_t emulation = 1000) {
    for (int i = 0; i < n; i++) frame(emulation);
  }

  // One frame with a key held, then one with it released.
  void press(int library_key) {
    keys.key(library_key, true);
    frame();
    keys.key(library_key, false);
    frame();
  }

  // One frame period of the clock.
  uint64_t period() const { return clock.per_second() / 60; }

  FakeClock clock{1000000, 1};
  FrameWatch watch;
  FakeInputLibrary keys;
  RecordingAudioDevice rec{"Recorder"};
  AudioDeviceList audio{audio_none_device(), &rec};
  LogCapture log;
  MachineRuntime runtime{};
  HostBitmap* bitmap = nullptr;
  long counts_handed = 0;

 private:
  SyntheticGame game_{"synth"};
  GfxSet font_{};
  uint32_t font_colours_[4] = {};
  MachineRuntime* saved_machine_ = nullptr;
  HostSettings saved_settings_;
  int next_count_ = 0;
  std::vector<int16_t> samples_;
};

}  // namespace vorn_test
