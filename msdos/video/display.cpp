/*
 * Opens the screen for a game run and works out where and how large the game's picture sits on it.
 * display_open stores the game's properties, display_select_mode settles a resolution in gfx_width
 * and gfx_height, display_set_mode tries drivers, depths and larger sizes until the screen accepts
 * one, and display_place derives scale, offsets and pan limits from the result. The steps hand
 * their results on through the globals below, so they depend on that order. display_set_area
 * repeats only the placement, and display_close restores the text screen and frees the pen tables.
 */
#include "msdos/video/display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "machine.h"
#include "osdepend.h"
#include "platform/screen.h"
#include "msdos/video/arcade.h"
#include "msdos/video/blit.h"
#include "msdos/video/tables.h"
#include "ui/ui_draw.h"

int gfx_width, gfx_height;
int vesa = -1;
int vesa_auto_size;
int arcade_monitor;
const ArcadeMonitorDriver* arcade_driver;
int virtual_width;
int display_depth = 16;
int video_fps;
int video_refresh_rate;
int vector_game;
uint32_t display_attributes;
int display_orientation;
int display_active;
int display_just_opened;

int xmultiply = 1, ymultiply = 1;
// The offsets are in screen pixels, while the display columns, display lines and skip values count
// game pixels. The skip values are the bitmap coordinates of the first shown column and line.
int gfx_xoffset, gfx_yoffset;
int gfx_display_columns, gfx_display_lines;
int skipcolumns, skiplines;
int skipcolumns_min, skipcolumns_max, skiplines_min, skiplines_max;
int visible_min_x, visible_max_x, visible_min_y, visible_max_y;

namespace {

constexpr int kMonitorNtsc = 1;
constexpr int kMonitorPal = 2;
constexpr int kMonitorArcade = 3;

const char kNoModeAdvice[] =
    "\nPossible causes:\n"
    "1) Your video card does not support VESA modes at all. Almost all\n"
    "   video cards support VESA modes natively these days, so you probably\n"
    "   have an older card. Try loading a VESA driver (such as UniVBE).\n"
    "2) Your video card supports VESA but not at this resolution or colour\n"
    "   depth. Try another resolution with -WIDTHxHEIGHT, or -depth 16.\n"
    "3) The VESA driver given by -vesamode is not available; try -vesamode vesa1.\n";

bool vertical_game(int orientation) { return (orientation & ORIENT_SWAPXY) != 0; }

int32_t next_vesa_driver(int32_t id) {
  switch (id) {
    case GFX_ID_VESA3: return GFX_ID_VESA2L;
    case GFX_ID_VESA2L: return GFX_ID_VESA2B;
    default: return GFX_ID_VESA1;
  }
}

// The next size the VESA loop tries for an automatic resolution; false when
// there is none.
bool grow_resolution() {
  // Doubling comes before the table, so with stretch 320x240 goes straight to 640x480 and passes
  // over 400x300 and 512x384.
  if (host_settings.stretch && gfx_width <= 512) {
    gfx_width *= 2;
    gfx_height *= 2;
    return true;
  }
  struct Step {
    int max_h, max_w, width, height;
  };
  static constexpr Step steps[] = {
      {299, 399, 400, 300}, {383, 511, 512, 384}, {479, 639, 640, 480}, {599, 799, 800, 600}, {767, 1023, 1024, 768},
  };
  // A step matches only when both sides are smaller than its size, so each call grows both and the
  // caller's loop must end. 640x480 becomes 800x600, while 1024x768 matches nothing.
  for (const Step& s : steps) {
    if (gfx_height <= s.max_h && gfx_width <= s.max_w) {
      gfx_width = s.width;
      gfx_height = s.height;
      return true;
    }
  }
  return false;
}

// Refresh of the monitor for -vsync; false when the game cannot be held to it.
bool measure_refresh() {
  // Each pass overwrites t0, so only the time after the sixtieth wait is kept as the start of the
  // measured frame.
  uint64_t t0 = 0;
  for (int i = 0; i < 60; i++) {
    screen_vsync();
    t0 = osd_cycles();
  }
  // The loop spends time between the two waits, so that the retrace just timed can end before the
  // next one is awaited. volatile keeps the compiler from removing it.
  volatile int idle = 0;
  for (int i = 0; i < 100000; i++) idle = idle + 1;
  screen_vsync();
  const uint64_t t1 = osd_cycles();
  const uint64_t cps = osd_cycles_per_second;
  // A counter that has not advanced gives 0 here and then a rate of 0, which is refused below, so
  // nothing divides by zero.
  const uint64_t interval = t1 > t0 ? t1 - t0 : 0;
  double r = interval > 0 ? static_cast<double>(cps) / static_cast<double>(interval) : 0.0;
  if (!std::isfinite(r)) r = 0.0;
  errorlog_printf("target frame rate = %dfps, video frame rate = %3.2fHz\n", video_fps, r);
  // A screen running at a multiple of the game's rate is halved down to it. For a 60 fps game the
  // integer limits are 64 and 55: 120 Hz becomes 60 and passes, while 70 Hz becomes 35 and is
  // refused.
  if (r > 0.0 && video_fps > 0) {
    while (r > video_fps * 108 / 100) r /= 2;
  }
  if (!(r > 0.0) || video_fps <= 0 || r < video_fps * 92 / 100) {
    display_close();
    errorlog_printf("-vsync option cannot be used with this display mode:\n");
    errorlog_printf("video refresh frequency = %dHz, target frame rate = %dfps\n",
                    interval > 0 ? static_cast<int>(cps / interval) : 0, video_fps);
    return false;
  }
  errorlog_printf("adjusted video frame rate = %3.2fHz\n", r);
  video_refresh_rate = static_cast<int>(r);
  // The game will run at the screen's rate, so the sound is scaled by the same ratio to keep step:
  // 44100 at 60 fps on a 62 Hz screen becomes 42677.
  if (Machine != nullptr && Machine->sample_rate != 0) {
    Machine->sample_rate = static_cast<int>(static_cast<double>(static_cast<int64_t>(Machine->sample_rate) * video_fps) / r);
    errorlog_printf("sample rate adjusted to match video freq: %d\n", Machine->sample_rate);
  }
  return true;
}

}  // namespace

const char* vesa_driver_name(int32_t id) {
  switch (id) {
    case GFX_ID_VESA1: return "VESA1";
    case GFX_ID_VESA2B: return "VESA2B";
    case GFX_ID_VESA2L: return "VESA2L";
    case GFX_ID_VESA3: return "VESA3";
    default: return nullptr;
  }
}

// Sets globals and options only; the screen is not touched until display_set_mode. An arcade
// monitor forces 640x480, a size from the options is kept, and otherwise the size follows from the
// game's own.
void display_select_mode(int w, int h, int depth, uint32_t attributes, int orientation) {
  HostSettings& o = host_settings;
  arcade_monitor = (o.monitor == kMonitorNtsc || o.monitor == kMonitorPal || o.monitor == kMonitorArcade) ? 1 : 0;
  vesa = -1;
  vesa_auto_size = 0;
  gfx_width = o.gfx_width;
  gfx_height = o.gfx_height;

  errorlog_printf("Game needs %d-bit colors. Using VESA\n", depth);
  if (arcade_monitor) {
    gfx_width = 640;
    gfx_height = 480;
    o.scanlines = 0;
    if (o.monitor == kMonitorNtsc) errorlog_printf("Using special NTSC video mode.\n");
    if (o.monitor == kMonitorPal) errorlog_printf("Using special PAL video mode.\n");
    if (o.monitor == kMonitorArcade) errorlog_printf("Using special arcade monitor mode.\n");
  }
  // A single given dimension also leaves here; display_set_mode then refuses it and asks for both.
  if (gfx_width != 0 || gfx_height != 0) return;

  vesa_auto_size = 1;
  vesa = 1;
  if (attributes & VIDEO_TYPE_VECTOR) {
    gfx_width = 640;
    gfx_height = 480;
    return;
  }
  const bool vertical = vertical_game(orientation);
  int x = 1, y = 1;
  // x and y are the least scales that give the game's pixels their shape. A game with swapped axes
  // has its pixel shape turned too, so the flag doubles the other axis.
  if (attributes & VIDEO_PIXEL_ASPECT_1_2) (vertical ? x : y) = 2;
  if (attributes & VIDEO_PIXEL_ASPECT_2_1) (vertical ? y : x) = 2;

  auto set = [](int width, int height) {
    gfx_width = width;
    gfx_height = height;
  };
  // Scan lines need at least two screen lines for each game line, so the size is sought for the
  // doubled picture. A 256x224 game needs 512x448 and gets 640x480.
  if (o.scanlines && o.stretch) {
    if (y == 1) {
      x *= 2;
      y = 2;
    }
    const bool bracket = x > 1 || (y + 1) * h > 768 || (x + 1) * w > 1024;
    if (y * h <= 480 && x * w <= 640 && bracket) {
      set(640, 480);
    } else if (y * h <= 600 && x * w <= 800 && bracket) {
      set(800, 600);
    }
    // If the doubled picture fitted neither size, the scales drop back and the choice below starts
    // from the plain picture.
    if (x > 1 && y > 1) {
      x /= 2;
      y /= 2;
    }
  }
  if (gfx_width != 0) return;
  // With stretch, 640x480 and 800x600 are taken only if one more scale step would not fit
  // 1024x768. A 400x240 game with y at 2 needs 480 lines, but 3 x 240 = 720 and 2 x 400 = 800
  // still fit, so it gets 1024x768.
  const bool bracket = !o.stretch || (y + 1) * h > 768 || (x + 1) * w > 1024;
  if (y * h <= 240 && x * w <= 320) {
    set(320, 240);
  } else if (y * h <= 300 && x * w <= 400) {
    set(400, 300);
  } else if (y * h <= 384 && x * w <= 512) {
    set(512, 384);
  } else if (y * h <= 480 && x * w <= 640 && bracket) {
    set(640, 480);
  } else if (y * h <= 600 && x * w <= 800 && bracket) {
    set(800, 600);
  } else {
    set(1024, 768);
  }
}

int display_set_mode(int, int, int depth) {
  HostSettings& o = host_settings;
  if (gfx_width == 0 || gfx_height == 0) {
    std::printf("Please specify height AND width (e.g. -640x480)\n");
    return 0;
  }
  // A new mode shows none of the old picture or colours, so cells and pens are marked to be sent
  // again.
  if (o.dirty) dirty_grid_mark_all();
  pen_tables_mark_all_dirty();

  if (arcade_monitor) {
    // One 15.75 kHz mode: 640x480 VESA for NTSC-rate monitors.
    const bool ntsc_rate = o.monitor == kMonitorArcade || o.monitor == kMonitorNtsc;
    if (gfx_width != 640 || gfx_height != 480 || !ntsc_rate) {
      std::printf("\n %dx%d 15.75KHz mode only available if -monitor set to 'arcade' or 'ntsc' \n", gfx_width,
                  gfx_height);
      return 0;
    }
    vesa = 1;
    errorlog_printf("15.75KHz mode (%dx%d) vesa:%d half:%d unchained:%d\n", gfx_width, gfx_height, 1, 0, 0);
  }

  // An id without a name falls back to VESA3. Starting from a lower driver skips those above it,
  // because next_vesa_driver only steps down.
  const int32_t first = vesa_driver_name(o.vesamode) != nullptr ? o.vesamode : GFX_ID_VESA3;
  int32_t id = first;
  int c = depth;
  bool found = false;
  for (;;) {
    screen_set_color_depth(c);
    // Pages are rounded up to whole blocks: in 16-bit, widths of 640 and 800 both give 1024, so
    // three pages need 3072 columns.
    virtual_width = c == 16 ? (gfx_width + 511) & ~511 : (gfx_width + 511) & ~255;
    int error = 1;
    if (o.triplebuffer) error = screen_set_mode(id, gfx_width, gfx_height, 3 * virtual_width, 0);
    // When three pages are refused, or were not asked for, the same driver and depth are tried
    // with a plain screen.
    if (error != 0) {
      const int v = arcade_driver != nullptr ? arcade_driver->adjust(gfx_width) : 0;
      error = screen_set_mode(id, gfx_width, gfx_height, v, 0);
    }
    errorlog_printf("Trying %s  %dx%d, %d bit\n", vesa_driver_name(id), gfx_width, gfx_height, c);
    if (error == 0) {
      // The driver that worked is written back to the options, so a later open starts its search
      // there.
      o.vesamode = id;
      found = true;
      break;
    }
    errorlog_printf("%s\n", screen_error());
    // A 16-bit game may run on a 15-bit screen, so each driver gets both depths before the next is
    // tried.
    if (depth == 16 && c == 16) {
      c = 15;
      continue;
    }
    c = depth;
    if (id != GFX_ID_VESA1) {
      id = next_vesa_driver(id);
      continue;
    }
    // All drivers have failed at this size. Only an automatically chosen size may grow, and the
    // search then restarts from the first driver; a size the user gave is never changed.
    id = first;
    if (!vesa_auto_size || !grow_resolution()) break;
  }
  if (!found) {
    if (!screen_is_window()) {
      std::printf("\nNo %d-bit %dx%d VESA mode available.\n%s", depth, gfx_width, gfx_height, kNoModeAdvice);
    } else if (const char* reason = screen_unavailable_reason()) {
      // The game's screen is a window: VESA advice would not be true.
      std::printf("\n%s", reason);
    } else {
      std::printf("\nThe game's window of %dx%d pixels at %d bits could not be opened: %s.\n"
                  "Try a smaller size with -WIDTHxHEIGHT (as -640x480), or -resolution auto.\n",
                  gfx_width, gfx_height, depth, screen_error());
    }
    std::fflush(stdout);
    return 0;
  }

  display_depth = screen_depth() == 32 ? 32 : 16;
  errorlog_printf("Found matching %s mode\n", screen_driver_description());
  errorlog_printf("Virtual screen size %dx%d\n", screen_virtual_width(), screen_virtual_height());
  // The mode may have come from the plain attempt above, whose screen need not hold three pages.
  if (o.triplebuffer && screen_virtual_width() < 3 * virtual_width) {
    o.triplebuffer = 0;
    errorlog_printf("Triple buffer disabled\n");
  }
  // With triple buffering both waits are switched off, so the refresh is not measured and
  // video_refresh_rate stays at the game's rate.
  if (o.triplebuffer) {
    o.vsync = 0;
    o.waitvsync = 0;
  }
  // Must be set before measure_refresh, whose failure path calls display_close, and that restores
  // the text screen only while this flag is set.
  display_active = 1;
  draw_page_x = 0;  // the first full frame goes to the left page
  video_refresh_rate = video_fps;
  if (o.vsync && !measure_refresh()) return 0;
  display_just_opened = 1;
  return 1;
}

void display_place(int min_x, int max_x, int min_y, int max_y, bool no_scaling) {
  const HostSettings& o = host_settings;
  errorlog_printf("set visible area %d-%d %d-%d\n", min_x, max_x, min_y, max_y);
  // An arcade driver may give the mode another width than the nominal gfx_width, so all horizontal
  // fitting uses sw.
  const int sw = (arcade_driver != nullptr && vesa && arcade_monitor) ? arcade_driver->adjust(gfx_width) : gfx_width;
  // An empty or reversed area counts as one pixel, so that nothing divides by zero.
  const int vw = std::max(max_x - min_x + 1, 1);
  const int vh = std::max(max_y - min_y + 1, 1);
  const bool vertical = vertical_game(display_orientation);
  const uint32_t a = display_attributes;
  const bool tall_mode = (gfx_width == 320 && gfx_height == 480) || (gfx_width == 400 && gfx_height == 600);

  // This also keeps a zero gfx_width away from the division below.
  if (no_scaling || gfx_width <= 0 || gfx_height <= 0) {
    xmultiply = 1;
    ymultiply = 1;
  } else {
    xmultiply = std::max(sw / gfx_width, 1);
    ymultiply = 1;
    // Every mode is a VESA mode; an undecided vesa (-1) counts as one.
    if (vesa && !vector_game) {
      // Here the axes grow independently, each as far as it fits: a 320x200 area on 640x480 gets 2
      // x 2, and a 320x160 area gets 2 x 3.
      if (o.stretch && !vertical && !(a & VIDEO_DUAL_MONITOR)) {
        while ((xmultiply + 1) * vw <= sw) xmultiply++;
        while ((ymultiply + 1) * vh <= gfx_height) ymultiply++;
      } else if (o.stretch) {
        // Here both axes must grow together to keep the picture's shape. The axis with long
        // pixels, or the lines of a tall mode, is halved for the fitting and its scale doubled
        // afterwards.
        int sw2 = sw, sh2 = gfx_height;
        if (a & VIDEO_PIXEL_ASPECT_1_2) (vertical ? sw2 : sh2) /= 2;
        if (a & VIDEO_PIXEL_ASPECT_2_1) (vertical ? sh2 : sw2) /= 2;
        if (tall_mode) sh2 /= 2;
        while ((xmultiply + 1) * vw <= sw2 && (ymultiply + 1) * vh <= sh2) {
          xmultiply++;
          ymultiply++;
        }
        if (a & VIDEO_PIXEL_ASPECT_1_2) (vertical ? xmultiply : ymultiply) *= 2;
        if (a & VIDEO_PIXEL_ASPECT_2_1) (vertical ? ymultiply : xmultiply) *= 2;
        if (tall_mode) ymultiply *= 2;
      } else {
        if (a & VIDEO_PIXEL_ASPECT_1_2) {
          if (vertical) {
            xmultiply *= 2;
          } else {
            ymultiply = 2;
          }
        }
        if (a & VIDEO_PIXEL_ASPECT_2_1) {
          if (vertical) {
            ymultiply = 2;
          } else {
            xmultiply *= 2;
          }
        }
        if (tall_mode) ymultiply *= 2;
      }
    }
    // The blitter tables have 4 x 3 x 4 = 48 slots, so a scale beyond 4 across or 3 down would
    // have no blitter.
    xmultiply = std::min(xmultiply, 4);
    ymultiply = std::min(ymultiply, 3);
  }

  gfx_display_columns = std::min(vw, sw / xmultiply);
  gfx_display_lines = std::min(vh, gfx_height / ymultiply);
  gfx_xoffset = (sw - vw * xmultiply) / 2;
  gfx_yoffset = (gfx_height - vh * ymultiply) / 2;
  // Clearing the low three bits puts the left edge on a multiple of 8: 45 becomes 40.
  gfx_xoffset &= ~7;

  skipcolumns_min = min_x;
  skipcolumns_max = min_x + vw - gfx_display_columns;
  skiplines_min = min_y;
  skiplines_max = min_y + vh - gfx_display_lines;

  skipcolumns += min_x;
  skiplines += min_y;
  // A negative offset means the area is larger than the screen. It moves into the skip value, so
  // the middle is shown: 400 columns on a 320 screen give -40, hence 40 columns skipped on the
  // left.
  if (gfx_xoffset < 0) {
    skipcolumns -= gfx_xoffset;
    gfx_xoffset = 0;
  }
  if (gfx_yoffset < 0) {
    skiplines -= gfx_yoffset;
    gfx_yoffset = 0;
  }
  // std::clamp needs an upper bound that is not below the lower one, which std::max ensures.
  skipcolumns = std::clamp(skipcolumns, skipcolumns_min, std::max(skipcolumns_min, skipcolumns_max));
  skiplines = std::clamp(skiplines, skiplines_min, std::max(skiplines_min, skiplines_max));

  errorlog_printf(
      "gfx_width = %d gfx_height = %d\ngfx_xoffset = %d gfx_yoffset = %d\nxmin %d ymin %d xmax %d ymax %d\n"
      "skiplines %d skipcolumns %d\ngfx_display_lines %d gfx_display_columns %d\nxmultiply %d ymultiply %d\n",
      gfx_width, gfx_height, gfx_xoffset, gfx_yoffset, min_x, min_y, max_x, max_y, skiplines, skipcolumns,
      gfx_display_lines, gfx_display_columns, xmultiply, ymultiply);
  ui_set_display_area(skipcolumns, skiplines, skipcolumns + gfx_display_columns - 1,
                      skiplines + gfx_display_lines - 1);
  // The width is rounded up to a multiple of 4, 222 to 224, only after the pan limits and the UI
  // area have been taken from the exact width.
  gfx_display_columns = (gfx_display_columns + 3) & ~3;
}

void display_set_area(int min_x, int max_x, int min_y, int max_y) {
  visible_min_x = min_x;
  visible_max_x = max_x;
  visible_min_y = min_y;
  visible_max_y = max_y;
  display_place(min_x, max_x, min_y, max_y, false);
}

int display_open(int width, int height, int depth, int fps, uint32_t attributes, int orientation) {
  HostSettings& o = host_settings;
  errorlog_printf("width %d, height %d depth %d\n", width, height, depth);
  const int effective = depth == 15 ? 16 : depth;
  display_dim = 1.0f;
  display_brightness = 100;
  gamma_table_dirty = 1;
  video_fps = fps;
  display_attributes = attributes;
  display_orientation = orientation;
  o.frameskip = std::clamp(o.frameskip, 0, 11);
  // Until display_set_mode succeeds, display_close must not touch the screen or report a frame
  // rate.
  display_active = 0;

  vector_game = (attributes & VIDEO_TYPE_VECTOR) ? 1 : 0;
  if (o.dirty == OPTION_AUTO) o.dirty = (attributes & VIDEO_SUPPORTS_DIRTY) ? 1 : 0;
  skipcolumns = o.skipcolumns;
  skiplines = o.skiplines;

  display_select_mode(width, height, effective, attributes, orientation);
  // The driver is looked up before the mode is set because display_set_mode asks it for the
  // adjusted width.
  arcade_driver = nullptr;
  if (arcade_monitor) arcade_driver_find(&arcade_driver);

  if (!display_set_mode(width, height, effective)) return 1;

  visible_min_x = visible_max_x = visible_min_y = visible_max_y = 0;
  // The real visible area arrives later through display_set_area. This one-pixel placement gives
  // the scale that the arcade driver's setmode needs below.
  display_place(0, 0, 0, 0, false);

  if (arcade_monitor) {
    if (arcade_driver == nullptr) {
      std::printf("\nUnable to find 15.75KHz SVGA driver for %dx%d\n", gfx_width, gfx_height);
      return 1;
    }
    errorlog_printf("Using %s 15.75KHz SVGA driver\n", arcade_driver->name);
    if (arcade_driver->setmode(ymultiply > 1, gfx_width, gfx_height) == 0) {
      std::printf("\nUnable to set SVGA 15.75KHz mode %dx%d (driver: %s)\n", gfx_width, gfx_height,
                  arcade_driver->name);
      return 1;
    }
    if (ymultiply > 1) o.scanlines = 1;
  }
  leds_refresh_pending = 1;
  return 0;
}

void display_close() {
  // The flag makes a second call harmless to the screen and prints the average once; the pen
  // tables are freed either way.
  if (display_active) {
    if (arcade_driver != nullptr && vesa && arcade_monitor) arcade_driver->reset();
    screen_set_mode(SCREEN_TEXT_MODE, 0, 0, 0, 0);
    display_active = 0;
    // The first 20 frames are left out of count and time: 620 frames with 10 seconds since the
    // 20th give 60. The time test prevents a division by zero.
    if (frames_displayed > 20 && end_time_last > start_time_20th) {
      const double seconds = static_cast<double>(end_time_last - start_time_20th) / static_cast<double>(osd_cycles_per_second);
      std::printf("Average FPS: %f\n", (frames_displayed - 20) / seconds);
    }
  }
  pen_tables_free();
}

// A const object at namespace scope is local to its file by default; extern makes the table
// visible to the rest of the program.
extern const HostDisplayOps host_display_ops = {
    display_open, display_close, display_set_area, display_frame_update, display_frame_skipped, display_dirty_rect,
};
