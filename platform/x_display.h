// The X display the program's window would open on.
#pragma once

// $DISPLAY, or null when it is unset or empty.
const char* x_display_name();
// Whether an X server accepts a connection there.
bool x_display_answers();
