// The program with the synthetic game list, a fake CPU core and the headless
// host, for tests that run the whole program as a process.  Each game runs
// for VORN_SYNTHETIC_FRAMES frames (default 2); VORN_SYNTHETIC_NO_AUDIO=1 makes
// the audio library fail to start; VORN_SYNTHETIC_SHOW_RATE=1 prints the
// sample rate the last game ran with.
#include <cstdio>
#include <cstdlib>

#include "driver.h"
#include "machine.h"
#include "msdos/main.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"

int main(int argc, char** argv) {
  vorn_test::FakeCpu fake(CPU_Z80);
  vorn_test::HeadlessHost host;
  const char* frames = std::getenv("VORN_SYNTHETIC_FRAMES");
  host.quit_after_frames(frames != nullptr ? std::atoi(frames) : 2);
  host.fail_audio_library(std::getenv("VORN_SYNTHETIC_NO_AUDIO") != nullptr);
  driver_set_game_list(vorn_test::synthetic_standard_list());
  const int result = vorn_main(argc, argv);
  if (std::getenv("VORN_SYNTHETIC_SHOW_RATE") != nullptr) std::printf("sample rate %d\n", Machine->sample_rate);
  return result;
}
