// Stage functions of subsystems that have not landed yet.  Each group names
// the file in src/placeholders/ that stands in for it; the subsystem that
// provides the real functions deletes its group here (and its placeholder
// file) and includes its own header instead.
#pragma once

#include <cstdint>

#include "driver.h"

struct GfxSet;
struct GfxSetLayout;
struct InputPort;
struct InputPortDef;
struct FakeFileHandle;
struct HostBitmap;

// ---- scheduler (placeholders/cpuexec.cpp)
int cpu_system_init();
void cpu_run_machine();
void cpu_exit_all();
void machine_request_state(int action, int slot);
void machine_clear_state_request();

// ---- ROM loader (placeholders/romload.cpp)
int readroms();

// ---- input codes and ports (placeholders/input.cpp)
constexpr int CODE_NONE = 0x8000;
int code_init();
void code_table_free();
int code_poll_any();
int code_down(int code);
InputPort* inport_array_build(const InputPortDef* definitions);
void inport_array_free(InputPort* ports);

// ---- cfg files (placeholders/cfg.cpp)
int game_cfg_load();
void game_cfg_save();

// ---- video (placeholders/video.cpp)
int palette_open();
void palette_close();
int palette_build_pens();
void select_pixel_access();
void alpha_tables_build();
GfxSet* gfxset_decode(const uint8_t* source, const GfxSetLayout* layout);
void gfxset_free(GfxSet* set);
int tilelayers_open();
void tilelayers_close();
extern void* backdrop_art;
extern void* overlay_art;
extern HostBitmap* art_screen;
void artwork_apply(HostBitmap* art, HostBitmap* bitmap, int full_refresh);
void artwork_close();
extern int shadow_priority_keep;

// ---- common services (placeholders/common.cpp)
HostBitmap* bitmap_create_depth(int width, int height, int depth);
void bitmap_destroy(HostBitmap* bitmap);
void visible_area_define(int min_x, int max_x, int min_y, int max_y);

// ---- sound (placeholders/sound.cpp)
int sndintrf_start();
void sndintrf_stop();
void sndintrf_update();
void sndintrf_reset();
const char* sndintrf_type_name(const SoundEntry* entry);
int sndintrf_chip_count(const SoundEntry* entry);
int sndintrf_chip_clock(const SoundEntry* entry);

// ---- user interface, cheats, high scores (placeholders/ui.cpp)
int uisting_init(FakeFileHandle* language_file);
void ui_strings_free();
int ui_disclaimer_screen(HostBitmap* bitmap);
int ui_warnings_screen(HostBitmap* bitmap);
void ui_state_init();
int ui_frame_update(HostBitmap* bitmap);
GfxSet* ui_font_create();
void ui_orientation_enter();
void ui_orientation_leave();
void cheat_engine_start();
void cheat_engine_stop();
extern int cheat_used_flag;
void ui_set_display_area(int min_x, int min_y, int max_x, int max_y);

// ---- frame update (placeholders/display.cpp)
void display_frame_update(HostBitmap* bitmap, HostBitmap* debug_bitmap, uint32_t leds);
int display_frame_skipped();

// ---- front end (placeholders/fronthlp.cpp)
int frontend_run(int argc, char** argv);
