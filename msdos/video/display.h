// The PC display of a game run: the mode chosen for the game (resolution,
// depth, VESA driver or 15.75 kHz arcade-monitor mode), the refresh measured
// for -vsync, and where and at what scale the visible area is shown.  The
// frame update and the blitters read these variables every frame.
#pragma once

#include <cstdint>

struct ArcadeMonitorDriver;

// ---- the mode
extern int gfx_width, gfx_height;  // the screen's resolution
extern int vesa;                   // -1 undecided, 1 a VESA mode is used
extern int vesa_auto_size;         // the resolution was chosen automatically
extern int arcade_monitor;         // "ntsc", "pal" or "arcade" monitor
extern const ArcadeMonitorDriver* arcade_driver;
extern int virtual_width;          // width of one triple-buffer page
extern int display_depth;          // 16 or 32 (15 counts as 16)
extern int video_fps;
extern int video_refresh_rate;
extern int vector_game;
extern uint32_t display_attributes;
extern int display_orientation;
extern int display_active;
extern int display_just_opened;

// ---- the placement
extern int xmultiply, ymultiply;
extern int gfx_xoffset, gfx_yoffset;
extern int gfx_display_columns, gfx_display_lines;
extern int skipcolumns, skiplines;
extern int skipcolumns_min, skipcolumns_max, skiplines_min, skiplines_max;  // pan limits
extern int visible_min_x, visible_max_x, visible_min_y, visible_max_y;  // as last given

// osd_display_open: 0 on success, 1 on failure (message printed).
int display_open(int width, int height, int depth, int fps, uint32_t attributes, int orientation);
// osd_display_close.
void display_close();
// osd_set_display_area: stores the visible area and places it.
void display_set_area(int min_x, int max_x, int min_y, int max_y);

// The steps of the open.
void display_select_mode(int width, int height, int depth, uint32_t attributes, int orientation);
int display_set_mode(int width, int height, int depth);  // 1 on success
void display_place(int min_x, int max_x, int min_y, int max_y, bool no_scaling);

// "VESA3", "VESA2L", "VESA2B", "VESA1" (null for another id).
const char* vesa_driver_name(int32_t id);
