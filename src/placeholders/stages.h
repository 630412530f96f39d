// Stage functions of subsystems that have not landed yet.  Each group names
// the file in src/placeholders/ that stands in for it; the subsystem that
// provides the real functions deletes its group here (and its placeholder
// file) and includes its own header instead.
#pragma once

#include <cstdint>

#include "common.h"
#include "driver.h"
#include "inptport.h"  // input definitions, for code staged against this header
#include "romload.h"
#include "ui/datafile.h"    // landed; kept here for code staged against this header
#include "ui/hiscore.h"     // landed; kept here for code staged against this header
#include "ui/ui_draw.h"     // landed; kept here for code staged against this header
#include "ui/ui_frame.h"    // landed; kept here for code staged against this header
#include "ui/ui_message.h"  // landed; kept here for code staged against this header
#include "ui/uitext.h"       // landed; kept here for code staged against this header

struct GfxSet;
struct GfxSetLayout;
struct FakeFileHandle;
struct HostBitmap;

// ---- video (placeholders/video.cpp)
extern void* backdrop_art;
extern void* overlay_art;
extern HostBitmap* art_screen;
void artwork_apply(HostBitmap* art, HostBitmap* bitmap, int full_refresh);
void artwork_close();
// The 32-bit drawing core: logs once, draws nothing.
void drawgfx_core32(HostBitmap* dest, const GfxSet* gfx, uint32_t code, uint32_t color, int flip_x, int flip_y, int x,
                    int y, const ClipRect* clip, int pen_mode, uint32_t pen_arg, HostBitmap* pri_bitmap,
                    uint32_t pri_mask);
// The 32-bit copy cores: log once, draw nothing.
void copybitmap_core32(HostBitmap* dest, HostBitmap* source, int flip_x, int flip_y, int x, int y,
                       const ClipRect* clip, int pen_mode, uint32_t pen_arg);
void copyrozbitmap_core32(HostBitmap* dest, HostBitmap* source, int32_t start_x, int32_t start_y, int32_t inc_xx,
                          int32_t inc_xy, int32_t inc_yx, int32_t inc_yy, int wrap, const ClipRect* clip,
                          int pen_mode, uint32_t pen_arg, int priority);

// The vector display's flicker and beam intensity: two values kept, nothing drawn.
float vector_flicker_get();
void vector_flicker_set(float flicker);
float vector_intensity_get();
void vector_intensity_set(float intensity);

// ---- sound chips of the sound interface's table (placeholders/sound_chips.cpp)
int ym2610_start(const SoundEntry* entry);
int ym2610b_start(const SoundEntry* entry);
void ym2610_stop();
void ym2610_reset();
int adpcm_start(const SoundEntry* entry);
int okim6295_start(const SoundEntry* entry);
int qsound_start(const SoundEntry* entry);
void qsound_stop();

// ---- user interface, cheats (placeholders/ui.cpp)
int ui_disclaimer_screen(HostBitmap* bitmap);
int ui_warnings_screen(HostBitmap* bitmap);
void cheat_engine_start();
void cheat_engine_stop();
extern int cheat_used_flag;
// Pages behind the setup menu's items: each goes straight back to the menu.
int ui_dip_switch_page(HostBitmap* bitmap, int state);
int ui_general_input_page(HostBitmap* bitmap, int state);
int ui_game_input_page(HostBitmap* bitmap, int state);
int ui_analog_page(HostBitmap* bitmap, int state);
int ui_calibration_page(HostBitmap* bitmap, int state);
int ui_bookkeeping_page(HostBitmap* bitmap, int state);
int ui_game_info_page(HostBitmap* bitmap, int state);
int ui_history_page(HostBitmap* bitmap, int state);
int ui_memcard_page(HostBitmap* bitmap, int state);
int cheat_top_menu(HostBitmap* bitmap, int state);
// Cheats, profiler and graphics viewer seen from the UI frame update: nothing done.
void cheat_frame_update(HostBitmap* bitmap);
void cheat_draw_watches(HostBitmap* bitmap);
void profiler_enable();
void profiler_disable();
void profiler_draw_report(HostBitmap* bitmap);
void ui_gfx_viewer(HostBitmap* bitmap);


