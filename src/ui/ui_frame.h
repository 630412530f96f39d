// The run-time user interface, once per emulated frame: snapshot, cheats,
// setup menu, sliders, reset, the position prompt, the pause, the
// on-screen message, the profiler and the graphics viewer.
#pragma once

struct HostBitmap;

// One frame; 1 when the user asked to end the game, else 0.
int ui_frame_update(HostBitmap* bitmap);
// At the start of each game: menus built and closed, sliders hidden.
void ui_state_init();
// The setup menu's state (0 closed) and the sliders' state (0 hidden).
int ui_setup_menu_state();
int ui_sliders_state();

// Test seams: what a chosen position calls (machine_request_state), and the
// host's mute and pause dim (osd_sound_enable, osd_pause_dim).
extern void (*ui_request_state)(int action, int slot);
extern void (*ui_sound_enable)(int enable);
extern void (*ui_pause_dim)(int paused);
