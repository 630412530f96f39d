// The program on the synthetic game list with the machine's own sound output,
// the headless host's input devices and a display that only counts frames:
// each game runs two frames.
#include "driver.h"
#include "msdos/main.h"
#include "osdepend.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"

namespace {

int frames;

int display_open(int, int, int, int, uint32_t, int) {
  frames = 0;
  osd_quit_requested = 0;
  return 0;
}
void display_close() {}
void set_display_area(int, int, int, int) {}
void frame_update(HostBitmap*, HostBitmap*, uint32_t) {
  if (++frames >= 2) osd_quit_requested = 1;
}
int frame_skipped() { return 0; }
void dirty_rect(int, int, int, int) {}

const HostDisplayOps counting_display = {display_open, display_close, set_display_area,
                                         frame_update, frame_skipped, dirty_rect};

}  // namespace

int main(int argc, char** argv) {
  vorn_test::FakeCpu fake(CPU_Z80);
  vorn_test::HeadlessHost host;
  const HostInputOps* headless_input = host_input_override(nullptr);
  host_ops_override(&counting_display, nullptr, headless_input);
  driver_set_game_list(vorn_test::synthetic_standard_list());
  return vorn_main(argc, argv);
}
