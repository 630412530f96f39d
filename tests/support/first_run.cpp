#include "support/first_run.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/synthetic_sets.h"
#include "support/temp_dir.h"
#include "support/window_tools.h"
#include "support/xvfb.h"

namespace vorn_test {

FirstRunScreen first_run_screen(const std::string& game) {
  FirstRunScreen r;
  if (r.skip = window_tools_missing(); !r.skip.empty()) return r;
  const std::string sets = synthetic_set_dir();
  if (access((sets + "/" + game).c_str(), R_OK) != 0) {
    r.skip = "no synthetic " + game + " set in " + sets;
    return r;
  }
  Xvfb server;
  if (server.display().empty()) {
    r.skip = "no X server could be started";
    return r;
  }
  const std::string& display = server.display();
  TempDir dir;
  // Standard input is not a terminal: the ROM report's key wait goes on at once.
  const pid_t pid =
      start_on_display(display, dir.path(), VORN_BINARY, {game, "-rompath", sets, "-soundcard", "1", "-noscanlines"});
  if (pid < 0) {
    r.error = "the program could not be started";
    return r;
  }
  if (!run_on_display(display, "xdotool search --sync --onlyvisible --name vorn windowfocus --sync")) {
    wait_exit(pid, 0);
    r.skip = "the program opened no window on " + display;
    return r;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // A first run: the notice (O, then K), then the information (any key).
  press_key(display, "o");
  press_key(display, "k");
  press_key(display, "space");
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the scene is up after a few frames
  const std::string png = dir.path() + "/shot.png", raw = dir.path() + "/shot.rgb";
  const bool shot = run_on_display(display, "import -window root " + png) &&
                    run_on_display(display, "convert " + png + " -depth 8 rgb:" + raw);
  press_key(display, "Escape");
  r.exit_code = wait_exit(pid, 10);
  if (!shot) r.error = "the screen could not be read back";
  std::ifstream in(raw, std::ios::binary);
  r.rgb.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

}  // namespace vorn_test
