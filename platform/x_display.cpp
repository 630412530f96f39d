// Whether an X server answers at $DISPLAY, and the watch on the library's
// connection; kept apart from the screen code, whose names Xlib's macros
// would clash with.
#include "x_display.h"

#include <allegro.h>
#include <xalleg.h>  // the library's X state (after allegro.h, as it asks)
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<void (*)()> lost_hook{nullptr};
std::atomic<bool> lost{false};
int grace = 10;
const char* grace_text = "";
thread_local sigjmp_buf* guard = nullptr;

// Xlib's own handler prints and its exit handler ends the process; the
// program says what happened itself.
int quiet_io_error(Display*) { return 0; }

[[noreturn]] void connection_lost(Display*, void*) {
  if (!lost.exchange(true)) {
    if (void (*hook)() = lost_hook.load()) hook();
  }
  if (guard != nullptr) siglongjmp(*guard, 1);
  // The library's lock stays with this thread: wait for the main thread to
  // end the process, and end it when it cannot.
  timespec t{grace, 0};
  while (nanosleep(&t, &t) != 0) {
  }
  if (write(STDERR_FILENO, grace_text, std::strlen(grace_text)) < 0) _exit(1);
  _exit(1);
}

}  // namespace

const char* x_display_name() {
  const char* name = std::getenv("DISPLAY");
  return name != nullptr && name[0] != '\0' ? name : nullptr;
}

bool x_display_answers() {
  if (x_display_name() == nullptr) return false;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  XCloseDisplay(d);
  return true;
}

bool x_watch_library_connection(void (*on_lost)(), int grace_seconds, const char* grace_message) {
  Display* d = _xwin.display;
  if (d == nullptr) return false;
  lost_hook = on_lost;
  grace = grace_seconds;
  grace_text = grace_message;
  XSetIOErrorHandler(quiet_io_error);
  XSetIOErrorExitHandler(d, connection_lost, nullptr);
  return true;
}

bool x_connection_lost() { return lost.load(); }

bool x_guarded_call(void (*fn)(void*), void* arg) {
  if (lost.load()) return false;
  sigjmp_buf here;
  if (sigsetjmp(here, 0) != 0) {
    guard = nullptr;
    return false;
  }
  guard = &here;
  fn(arg);
  guard = nullptr;
  return !lost.load();
}
