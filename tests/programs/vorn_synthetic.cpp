// The program with the synthetic game list, a fake CPU core and the headless
// host, for tests that run the whole program as a process.  Each game runs
// for VORN_SYNTHETIC_FRAMES frames (default 2); VORN_SYNTHETIC_NO_AUDIO=1 makes
// the audio library fail to start; VORN_SYNTHETIC_SHOW_RATE=1 prints the
// sample rate the last game ran with; VORN_SYNTHETIC_REAL_HOST=1 runs the
// games on the real display, sound and input host until the user ends them;
// VORN_SYNTHETIC_SCREEN=WxH gives every game a screen of that size;
// VORN_SYNTHETIC_DIP=1 gives every game one DIP switch, "Test Switch" (bit 0
// of port 0: "Off" 0, "On" 1).
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "driver.h"
#include "inptport.h"
#include "machine.h"
#include "msdos/main.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"

int main(int argc, char** argv) {
  vorn_test::FakeCpu fake(CPU_Z80);
  std::unique_ptr<vorn_test::HeadlessHost> host;
  if (std::getenv("VORN_SYNTHETIC_REAL_HOST") == nullptr) {
    host = std::make_unique<vorn_test::HeadlessHost>();
    const char* frames = std::getenv("VORN_SYNTHETIC_FRAMES");
    host->quit_after_frames(frames != nullptr ? std::atoi(frames) : 2);
    host->fail_audio_library(std::getenv("VORN_SYNTHETIC_NO_AUDIO") != nullptr);
  }
  const GameRecord** list = vorn_test::synthetic_standard_list();
  if (const char* screen = std::getenv("VORN_SYNTHETIC_SCREEN")) {
    int w = 0;
    int h = 0;
    if (std::sscanf(screen, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 1024 && h <= 1024) {
      for (const GameRecord** g = list; *g != nullptr; g++) {
        // The synthetic games' descriptions are the list's own statics.
        MachineDesc* m = const_cast<MachineDesc*>((*g)->machine);
        m->screen_width = w;
        m->screen_height = h;
        m->visible_area = ClipRect{0, w - 1, 0, h - 1};
      }
    }
  }
  if (std::getenv("VORN_SYNTHETIC_DIP") != nullptr) {
    static const InputPortDef one_switch[] = {
        {0, 0, PORT_START, nullptr},
        {0x01, 0x00, IPT_DIPSWITCH_NAME, "Test Switch"},
        {0, 0x00, IPT_DIPSWITCH_SETTING, "Off"},
        {0, 0x01, IPT_DIPSWITCH_SETTING, "On"},
        {0, 0, IPT_END, nullptr},
    };
    for (const GameRecord** g = list; *g != nullptr; g++) const_cast<GameRecord*>(*g)->input_ports = one_switch;
  }
  driver_set_game_list(list);
  const int result = vorn_main(argc, argv);
  if (std::getenv("VORN_SYNTHETIC_SHOW_RATE") != nullptr) std::printf("sample rate %d\n", Machine->sample_rate);
  return result;
}
