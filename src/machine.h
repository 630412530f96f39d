// The running machine: the record of one game's run (Machine), the run
// lifecycle from game record to shutdown, the once-per-frame step and the
// tagged allocation scopes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver.h"
#include "region.h"

struct GfxSet;          // video
struct InputPort;       // input ports
struct GameSampleSet;   // samples

struct MachineRuntime {
  RegionSlot memory_region[MAX_MEMORY_REGIONS];
  GfxSet* gfx[MAX_GFX_ELEMENTS];
  HostBitmap* scrbitmap;
  ClipRect visible_area;
  uint32_t* pens;
  uint16_t* game_colortable;
  uint32_t* remapped_colortable;
  const GameRecord* gamedrv;
  const MachineDesc* drv;
  int color_depth;
  int sample_rate;  // 0 = sound emulation off
  GameSampleSet* samples;
  InputPort* input_ports;
  InputPort* input_ports_default;
  int orientation;
  GfxSet* uifont;
  int uifontwidth;
  int uifontheight;
  int uixmin;
  int uiymin;
  int uiwidth;
  int uiheight;
  int ui_orientation;
  ClipRect absolute_visible_area;
  HostBitmap* debug_bitmap;
  uint32_t* debug_pens;
  uint32_t* debug_remapped_colortable;
  GfxSet* debugger_font;
};

extern MachineRuntime* Machine;

// Run state.
extern int startup_message_shown;  // a start-up failure message was printed
extern HostBitmap* frame_bitmap;    // what the UI draws on and the host shows
extern int full_refresh_pending;
extern uint32_t led_state;
extern int game_cfg_found;
extern FakeFileHandle* input_record_file;    // not owned
extern FakeFileHandle* input_playback_file;  // not owned
extern int debugger_on;
extern int alpha_enabled;

// Sprite-RAM buffers shared with the drivers (VIDEO_BUFFERS_SPRITERAM).
extern size_t spriteram_size;
extern size_t spriteram_2_size;
extern uint8_t* buffered_spriteram;
extern uint16_t* buffered_spriteram16;
extern uint32_t* buffered_spriteram32;
extern uint8_t* buffered_spriteram_2;
extern uint16_t* buffered_spriteram16_2;
extern uint32_t* buffered_spriteram32_2;

// Runs one game from its index in game_list: 0 when it ran and ended
// normally, 1 on any start failure.
int game_session_run(int game_index);

int machine_emulation_init();
int machine_emulation_run();
void machine_emulation_shutdown();

int vh_open();
void video_emulation_close();

// Once per frame, from the scheduler: 0 to go on, 1 when the UI ends the game.
int screen_frame_update();
void screen_redraw();
void screen_mark_full_redraw();
void host_frame_present();

int hiscore_files_allowed();
void led_state_set(int bit, int on);

// Prints a start-up failure message on standard output unless one was
// printed already in this run.
void startup_message(const char* text);

// Tagged allocation: blocks allocated inside a scope are freed together when
// the scope ends.
void* tagged_alloc(size_t size);
void alloc_tag_begin();
void alloc_tag_end();
