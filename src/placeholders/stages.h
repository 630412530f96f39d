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

// ---- user interface, cheats (placeholders/ui.cpp)
int ui_disclaimer_screen(HostBitmap* bitmap);
int ui_warnings_screen(HostBitmap* bitmap);
void ui_state_init();
int ui_frame_update(HostBitmap* bitmap);
void cheat_engine_start();
void cheat_engine_stop();
extern int cheat_used_flag;


