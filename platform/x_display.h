// The X display the program's window would open on.
#pragma once

// $DISPLAY, or null when it is unset or empty.
const char* x_display_name();
// Whether an X server accepts a connection there.
bool x_display_answers();

// Watches the library's connection to the X server.  When the server goes
// away, on_lost runs once, on whichever thread met the loss (it may only set
// flags or end the process at once); that thread never returns into Xlib,
// which would end the process or wait for an answer that never comes.  A
// loss inside x_guarded_call returns from it; any other thread stops there
// and, should the process still run after grace_seconds, ends it with exit
// code 1 after writing grace_message to standard error.  False when the
// library has no X connection.
bool x_watch_library_connection(void (*on_lost)(), int grace_seconds, const char* grace_message);
// Whether the connection was lost; nothing may call into X after that.
bool x_connection_lost();
// Runs fn(arg), a call into the library that may reach X: false when the
// connection was lost before or during it (fn then did not finish).
bool x_guarded_call(void (*fn)(void*), void* arg);
