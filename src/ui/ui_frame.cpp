// The UI frame update and its two modal loops.
#include "ui/ui_frame.h"

#include "common.h"
#include "cpuexec.h"
#include "input.h"
#include "inptport.h"
#include "machine.h"
#include "osdepend.h"
#include "ui/profiler.h"
#include "ui/ui_draw.h"
#include "ui/ui_gfx_viewer.h"
#include "ui/ui_info.h"
#include "ui/ui_settings.h"
#include "ui/ui_message.h"
#include "ui/ui_setup_menu.h"
#include "ui/ui_sliders.h"
#include "ui/cheat.h"

// Runs one frame of the user interface as a fixed series of steps, which read their own keys and
// draw over the game's bitmap. The pause and the position prompt hold the emulation inside loops
// of their own, and the pause loop reuses the snapshot, menu and slider steps, so these work the
// same there. Menu and sliders take turns on the screen: opening one closes the other. Their
// states last from frame to frame until ui_state_init clears them.
void (*ui_request_state)(int action, int slot) = machine_request_state;
void (*ui_sound_enable)(int enable) = osd_sound_enable;
void (*ui_pause_dim)(int paused) = osd_pause_dim;

namespace {

// 0 while closed, -1 on opening, else what ui_setup_menu_run returned last, handed back to it on
// the next call.
int menu_state;
// 0 while hidden, -1 on opening, else the index of the shown slider plus 1.
int slider_state;
int remembered_slider;
// Set when the pause is left with Shift held: one frame runs, then ui_frame_update enters the
// pause again without a key.
int single_step;
int profiler_shown;

bool shift_held() { return code_down(KEYCODE_LSHIFT) || code_down(KEYCODE_RSHIFT); }

void snapshot_step(HostBitmap* bitmap) {
  if (ui_key_down_once(IPT_UI_SNAPSHOT)) osd_snapshot(bitmap);
}

// The setup menu's part of a frame; true when the game is to end.
bool menu_step(HostBitmap* bitmap) {
  if (menu_state == 0) {
    // Cancel ends the game only while the menu is closed; with the menu open the key is left to
    // the menu.
    if (ui_key_down_once(IPT_UI_CANCEL)) return true;
    if (ui_key_down_once(IPT_UI_CONFIGURE)) {
      menu_state = -1;
      if (slider_state != 0) {
        slider_state = 0;
        screen_mark_full_redraw();
      }
    }
  }
  if (menu_state != 0) menu_state = ui_setup_menu_run(bitmap, menu_state);
  return false;
}

void slider_step(HostBitmap* bitmap) {
  if (slider_state == 0) {
    if (ui_key_down_once(IPT_UI_ON_SCREEN_DISPLAY)) {
      slider_state = -1;
      if (menu_state != 0) {
        menu_state = 0;
        screen_mark_full_redraw();
      }
    }
  }
  if (slider_state == 0) return;
  const int count = ui_slider_count();
  if (count == 0) return;
  int index = slider_state == -1 ? remembered_slider : slider_state - 1;
  if (index < 0 || index >= count) index = 0;  // remembered from a longer list
  int increment = 0;
  if (ui_key_down_repeat(IPT_UI_LEFT, 8)) increment = -1;
  if (ui_key_down_repeat(IPT_UI_RIGHT, 8)) increment = 1;
  if (ui_key_down_repeat(IPT_UI_DOWN, 8)) index = (index + 1) % count;
  // Adding count first keeps the index from going negative: with 5 sliders, up from 0 gives (0 + 5
  // - 1) % 5 = 4.
  if (ui_key_down_repeat(IPT_UI_UP, 8)) index = (index + count - 1) % count;
  const SliderEntry& s = ui_sliders()[index];
  // The handler runs on every frame the sliders are shown, with increment 0 when neither left nor
  // right acts.
  s.handler(bitmap, increment, s.argument);
  remembered_slider = index;
  if (ui_key_down_once(IPT_UI_ON_SCREEN_DISPLAY)) {
    slider_state = 0;
    screen_mark_full_redraw();
  } else {
    slider_state = index + 1;
  }
}

// The character a raw code chooses at the position prompt, 0 for none.
char position_char(ControlCode code) {
  // No lower bound is tested, so this holds only while KEYCODE_A is the lowest code and the
  // letters follow each other without a gap.
  if (code <= KEYCODE_Z) return static_cast<char>('a' + (code - KEYCODE_A));
  if (code >= KEYCODE_0 && code <= KEYCODE_9) return static_cast<char>('0' + (code - KEYCODE_0));
  if (code >= KEYCODE_0_PAD && code <= KEYCODE_9_PAD) return static_cast<char>('0' + (code - KEYCODE_0_PAD));
  return 0;
}

void position_prompt(HostBitmap* bitmap, int action) {
  ui_sound_enable(0);
  ui_pause_dim(1);
  char chosen = 0;
  // A quit request ends the prompt as a cancel does.
  while (chosen == 0 && !osd_quit_requested) {
    ui_message_box(bitmap, action == 1 ? "Select position to save to" : "Select position to load from");
    host_frame_present();
    // Read before the raw codes, so a key assigned to Cancel is not taken for a position.
    if (ui_key_down_once(IPT_UI_CANCEL)) break;
    const ControlCode code = code_poll_any();
    if (code != CODE_NONE) chosen = position_char(code);
  }
  ui_pause_dim(0);
  ui_sound_enable(1);
  if (chosen != 0) {
    // A save says so once it is written (the core tells a failure); a load
    // is named now, and the core replaces the line when it fails.
    if (action != 1) ui_post_message("Load from position %c", chosen);
    ui_request_state(action, chosen);
  } else if (action == 1) {
    ui_post_message("Save cancelled");
  } else {
    ui_post_message("Load cancelled");
  }
}

// The pause loop; true when the game is to end.
bool pause_loop(HostBitmap* bitmap) {
  // When single-stepping, the sound is still off and the picture still dimmed from the pause
  // before.
  if (!single_step) {
    ui_sound_enable(0);
    ui_pause_dim(1);
  }
  while (!ui_key_down_once(IPT_UI_PAUSE)) {
    if (osd_quit_requested) return true;
    if (!osd_frame_skipped()) screen_redraw();
    snapshot_step(bitmap);
    if (menu_step(bitmap)) return true;
    slider_step(bitmap);
    if (run_options.cheat != 0) cheat_draw_watches(bitmap);
    // The countdown does not run here, so a message stays up for the whole pause.
    if (ui_message_countdown > 0) ui_message_box(bitmap, ui_message_text);
    host_frame_present();
  }
  if (shift_held()) {
    single_step = 1;
  } else {
    single_step = 0;
    ui_pause_dim(0);
    ui_sound_enable(1);
  }
  return false;
}

}  // namespace

int ui_setup_menu_state() { return menu_state; }
int ui_sliders_state() { return slider_state; }

void ui_state_init() {
  snapshot_number = 0;
  ui_setup_menu_build();
  ui_history_reset();
  ui_settings_reset();
  menu_state = 0;
  ui_sliders_build();
  slider_state = 0;
  single_step = 0;
  ui_orientation_reset();
}

int ui_frame_update(HostBitmap* bitmap) {
  snapshot_step(bitmap);
  if (run_options.cheat != 0) cheat_frame_update(bitmap);
  if (menu_step(bitmap)) return 1;
  slider_step(bitmap);
  if (ui_key_down_once(IPT_UI_RESET_MACHINE)) machine_request_reset();

  int action = 0;
  if (ui_key_down_once(IPT_UI_SAVE_STATE)) action = 1;
  if (ui_key_down_once(IPT_UI_LOAD_STATE)) action = 2;
  if (action != 0) position_prompt(bitmap, action);

  if (single_step || ui_key_down_once(IPT_UI_PAUSE)) {
    if (pause_loop(bitmap)) return 1;
  }

  if (ui_message_countdown > 0) {
    ui_message_box(bitmap, ui_message_text);
    // The frame that brings the count to 0 still shows the box; the full redraw then removes it.
    if (--ui_message_countdown == 0) screen_mark_full_redraw();
  }

  if (ui_key_down_once(IPT_UI_SHOW_PROFILER)) {
    profiler_shown ^= 1;
    if (profiler_shown) {
      profiler_enable();
    } else {
      profiler_disable();
      screen_mark_full_redraw();
    }
  }
  if (profiler_shown) profiler_draw_report(bitmap);

  if (ui_key_down_once(IPT_UI_SHOW_GFX)) {
    ui_sound_enable(0);
    ui_gfx_viewer(bitmap);
    ui_sound_enable(1);
  }
  return 0;
}
