// Whether an X server answers at $DISPLAY; kept apart from the screen code,
// whose names Xlib's macros would clash with.
#include "x_display.h"

#include <X11/Xlib.h>

#include <cstdlib>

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
