/*
 * Takes each finished game frame to the screen and holds the game to its speed.
 * display_frame_update fixes the order: LEDs and audio flush first, then for a drawn frame the
 * wait, the speed measurement, the palette upload and the blit, and at the end the keys, the frame
 * counter and the input poll. Timing state sits in pacing and runs in blocks of 12 frames, with
 * speed and automatic frameskip settled at a block's first frame. The colour setters just raise
 * dirty flags, which upload_palette consumes at a later drawn frame, once osd_setup_palette has
 * built the pen tables.
 */
#include "frame.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common.h"
#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "platform/x_display.h"
#include "osdepend.h"
#include "platform/screen.h"
#include "sound.h"
#include "video/arcade.h"
#include "video/display.h"
#include "video/gfx.h"
#include "video/tables.h"
#include "ui/ui_draw.h"

// audio_step drops this to 0 for the length of one flush, so code called from osd_audio_frame may
// see 0 although throttling is switched on.
int throttle = 1;

namespace {

// Row n of the table below skips n of the 12 frames, and column 0 is 0 in every row. Work tied to
// frame_counter 0 (measure_speed, auto_frameskip) therefore gets its turn in every block, whatever
// the frameskip.
constexpr int kBlock = 12;  // frames per block of the skip table

// 1 = the frame is not drawn; row = frameskip, column = place in the block.
constexpr uint8_t kFrameskipTable[kBlock][kBlock] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1},
    {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, {0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1},
    {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1},
    {0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1}, {0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

constexpr float kPauseDim = 0.65f;

// Times are osd_cycles() values. The initialiser of pacing and frame_state_reset list the fields
// by position, so a new or moved field must be matched in both.
struct Pacing {
  int frame_counter;
  uint64_t block_start;  // clock at the current block's first frame
  uint64_t ideal_start;  // when the current block's first frame was due
  uint64_t last_flush;
  uint64_t last_retrace;
  int speed;
  bool fps_shown;
  // Drawn frames left for the text after a frameskip change; above 0 only while fps_shown is
  // false.
  int fps_countdown;
  // Credit of auto_frameskip: reaching 3 lowers the frameskip by one, each -2 raises it by one.
  int balance;
  uint32_t last_leds;
};

Pacing pacing{0, 0, 0, 0, 0, 100, false, 0, 0, 0};
int32_t gamma_table[256];

// The whole grid, so that every line of a tall display is covered.
void mark_dirty_grid() { std::memset(dirty_grid, 1, sizeof dirty_grid); }
void clear_dirty_grid() { std::memset(dirty_grid, 0, sizeof dirty_grid); }

void allegro_set_leds(int leds) {
  if (keyboard_driver != nullptr) x_guarded_call([](void* v) { set_leds(*static_cast<int*>(v)); }, &leds);
}

const FrameHostCalls real_calls = {allegro_set_leds, ui_print_at};
const FrameHostCalls* calls = &real_calls;

int fps() { return video_fps > 0 ? video_fps : 1; }

// Cycles of n frame periods, the product formed before the division.
uint64_t periods(uint64_t n) { return n * osd_cycles_per_second / static_cast<uint64_t>(fps()); }

bool direct_colour() { return (display_attributes & VIDEO_RGB_DIRECT) != 0; }

// The screen's pixel value of a colour, in the screen's own format.
uint32_t screen_colour(int r, int g, int b) {
  int depth = screen_depth();
  if (depth == 0) depth = display_depth == 32 ? 32 : 16;
  return static_cast<uint32_t>(makecol_depth(depth, r, g, b));
}

uint32_t* font_colours() {
  if (Machine == nullptr || Machine->uifont == nullptr) return nullptr;
  return Machine->uifont->colortable;
}

// Entries 0 and 1 are black and white, 2 and 3 the same pair swapped. upload_palette relies on
// entry 1 being the white pen.
void set_font_colours(uint32_t black, uint32_t white) {
  uint32_t* table = font_colours();
  if (table == nullptr) return;
  table[0] = black;
  table[1] = white;
  table[2] = white;
  table[3] = black;
}

// Pens are uploaded again at the next frame, through a new gamma table.
void colours_changed() {
  pen_tables_mark_all_dirty();
  palette_dirty = 1;
  gamma_table_dirty = 1;
}

void write_leds(uint32_t leds) {
  if (!leds_refresh_pending && leds == pacing.last_leds) return;
  int flags = 0;
  if (leds & 1) flags |= KB_NUMLOCK_FLAG;
  if (leds & 2) flags |= KB_CAPSLOCK_FLAG;
  if (leds & 4) flags |= KB_SCROLOCK_FLAG;
  calls->set_leds(flags);
  pacing.last_leds = leds;
  leds_refresh_pending = 0;
}

// Runs the frame's audio flush; 1 when the stream played it.
int audio_step() {
  if (!throttle) return osd_audio_frame();
  const uint64_t now = osd_cycles();
  // Long after the last flush (a pause, a slow frame) the card has played
  // past what was written: flush without waiting.
  if (now - pacing.last_flush > periods(2)) throttle = 0;
  pacing.last_flush = now;
  const int playing = osd_audio_frame();
  // An unthrottled call has returned above, so 1 is the value found on entry; throttle_wait needs
  // it back.
  throttle = 1;
  return playing;
}

// The text is drawn into the game's bitmap, so each way of removing it asks for a full redraw. A
// press during the countdown ends the text at once; otherwise it toggles the lasting display.
void fps_text_switch() {
  if (pacing.fps_countdown > 0) {
    pacing.fps_countdown--;
    if (pacing.fps_countdown == 0 && !pacing.fps_shown) screen_mark_full_redraw();
  }
  if (ui_key_down_once(IPT_UI_SHOW_FPS)) {
    if (pacing.fps_countdown > 0) {
      pacing.fps_countdown = 0;
      screen_mark_full_redraw();
    } else {
      pacing.fps_shown = !pacing.fps_shown;
      if (!pacing.fps_shown) screen_mark_full_redraw();
    }
  }
}

// Returns the clock at which the frame may be shown. Skipped frames do not come here, so the next
// drawn frame waits for their time as well.
uint64_t throttle_wait(bool audio_playing) {
  // Without an open display there is no frame rate to hold.
  if (!throttle || video_fps <= 0) return osd_cycles();
  uint64_t now;
  if (host_settings.vsync) {
    // Frames on retrace boundaries, no faster than 1.1 times the game's rate.
    const uint64_t fastest = static_cast<uint64_t>(fps()) * 11 / 10;
    // A 60 fps game gives fastest = 66. On a 70 Hz display one retrace after the last makes 70, so
    // the loop takes another, which makes 35 and ends it. The equality test comes first to keep
    // the division from a zero divisor.
    do {
      screen_vsync();
      now = osd_cycles();
    } while (now == pacing.last_retrace || osd_cycles_per_second / (now - pacing.last_retrace) > fastest);
    pacing.last_retrace = now;
    return now;
  }
  if (host_settings.waitvsync) screen_vsync();
  now = osd_cycles();
  // A playing stream has set the pace in audio_step already. Otherwise the due time is counted
  // from the block's ideal start, not from the last frame, so one late frame does not push back
  // the rest: at 60 fps, frame 6 is due 100 ms into the block.
  if (!audio_playing) {
    const uint64_t due = pacing.ideal_start + periods(static_cast<uint64_t>(pacing.frame_counter));
    while (now < due) now = osd_cycles();
  }
  return now;
}

void count_shown_frame(uint64_t now) {
  frames_displayed++;
  if (frames_displayed == 20)
    start_time_20th = now;
  else if (frames_displayed > 20)
    end_time_last = now;
}

void measure_speed(uint64_t now) {
  if (pacing.frame_counter != 0) return;
  // q is a hundredth of the clock rate when the block took exactly 12 periods. With a clock of
  // 1000000 and 60 fps, 200000 cycles give q = 10000 and speed 100; 400000 give 20000 and 50. A q
  // of 0 keeps the old speed.
  const uint64_t q = (now - pacing.block_start) * static_cast<uint64_t>(fps()) / 1200;
  if (q != 0) pacing.speed = static_cast<int>((osd_cycles_per_second + q / 2) / q);
  pacing.block_start = now;
}

void draw_fps_text(HostBitmap* bitmap) {
  if (!pacing.fps_shown && pacing.fps_countdown == 0) return;
  const int frameskip = host_settings.frameskip;
  // Rounded to the nearest: frameskip 3 at 60 fps and 100% gives (9 * 60 * 100 + 600) / 1200 = 45.
  const int shown = ((kBlock - frameskip) * video_fps * pacing.speed + 600) / 1200;
  char text[64];
  std::snprintf(text, sizeof text, "%s%2d%4d%%%4d/%d fps", host_settings.autoframeskip ? "auto" : "fskp", frameskip,
                pacing.speed, shown, video_fps);
  const int width = Machine != nullptr ? Machine->uiwidth : 0;
  const int font_width = Machine != nullptr ? Machine->uifontwidth : 0;
  calls->print_at(bitmap, text, width - static_cast<int>(std::strlen(text)) * font_width, 0);
}

void build_gamma_table() {
  const float gamma = host_settings.gamma > 0 ? host_settings.gamma : 1.0f;
  for (int i = 0; i < 256; i++) {
    // Brightness is a percentage and dim a factor. At gamma 1, brightness 100 and a dim of 0.65,
    // entry 255 becomes 166; brightness above 100 can pass 255, hence the clamp.
    const float f = static_cast<float>(std::pow(i / 255.0, 1.0 / gamma) * display_brightness * display_dim / 100.0);
    const int v = static_cast<int>(f * 255.0 + 0.5);
    gamma_table[i] = std::clamp(v, 0, 255);
  }
}

void upload_palette() {
  if (gamma_table_dirty) {
    gamma_table_dirty = 0;
    build_gamma_table();
  }
  if (!palette_dirty) return;
  // New pens change the look of pixels whose bitmap contents did not change, so the whole grid
  // must be drawn.
  if (host_settings.dirty == 1) mark_dirty_grid();
  palette_dirty = 0;
  if (dirty_pens == nullptr || pen_shadow == nullptr || pen_lookup == nullptr) return;
  const uint32_t* font = font_colours();
  // The interface's white pen skips the gamma table, so its text stays bright under the pause dim;
  // -1 matches no pen.
  const int white = font != nullptr ? static_cast<int>(font[1]) : -1;
  const int high = std::min(dirty_pen_high, pen_count);
  for (int pen = std::max(dirty_pen_low, 0); pen < high; pen++) {
    if (!dirty_pens[pen]) continue;
    dirty_pens[pen] = 0;
    int r = pen_shadow[3 * pen], g = pen_shadow[3 * pen + 1], b = pen_shadow[3 * pen + 2];
    if (pen != white) {
      r = gamma_table[r];
      g = gamma_table[g];
      b = gamma_table[b];
    }
    const uint32_t v = screen_colour(r, g, b);
    // Both halves hold the same 16-bit pixel: 0x7fff becomes 0x7fff7fff.
    pen_lookup[pen] = v | v << 16;
  }
  dirty_pen_low = dirty_pen_high = 0;
  pen_direct = direct_colour() ? pen_direct_format() : -1;
}

void auto_frameskip() {
  if (!throttle || !host_settings.autoframeskip || pacing.frame_counter != 0) return;
  const int refresh = video_refresh_rate > 0 ? video_refresh_rate : fps();
  // Speed against the display's refresh: 100% of a 60 fps game on a 50 Hz display counts as 120.
  const int s = pacing.speed * video_fps / refresh;
  int& frameskip = host_settings.frameskip;
  if (s >= 100) {
    if (++pacing.balance >= 3) {
      pacing.balance = 0;
      if (frameskip > 0) frameskip--;
    }
    return;
  }
  // The further below 90, the larger the step: s = 50 takes 8 off the balance, which from 0 the
  // loop turns into four more skipped frames per block. From 80 to 99 a block costs 1, and nothing
  // once the frameskip is 8 or more.
  if (s <= 79)
    pacing.balance -= (90 - s) / 5;
  else if (frameskip <= 7)
    pacing.balance--;
  while (pacing.balance <= -2) {
    pacing.balance += 2;
    if (frameskip < kBlock - 1) frameskip++;
  }
}

void frameskip_changed() {
  if (!pacing.fps_shown) pacing.fps_countdown = 2 * video_fps;
  frames_displayed = 0;
}

void serve_keys() {
  bool moved = false;
  if (ui_key_down_repeat(IPT_UI_PAN_LEFT, 1) && skipcolumns < skipcolumns_max) {
    skipcolumns++;
    moved = true;
  }
  if (ui_key_down_repeat(IPT_UI_PAN_RIGHT, 1) && skipcolumns > skipcolumns_min) {
    skipcolumns--;
    moved = true;
  }
  // The cheat pages read Pan Up and Pan Down in the same frame to page
  // through their lists; the window moves on those presses too.
  static UiKeyRepeat pan_down, pan_up;
  if (ui_key_down_repeat_own(IPT_UI_PAN_DOWN, 1, &pan_down) && skiplines < skiplines_max) {
    skiplines++;
    moved = true;
  }
  if (ui_key_down_repeat_own(IPT_UI_PAN_UP, 1, &pan_up) && skiplines > skiplines_min) {
    skiplines--;
    moved = true;
  }
  if (moved) {
    if (host_settings.dirty == 1) mark_dirty_grid();
    ui_set_display_area(skipcolumns, skiplines, skipcolumns + gfx_display_columns - 1,
                        skiplines + gfx_display_lines - 1);
  }

  HostSettings& o = host_settings;
  // The keys walk a ring: 0 to 11, then automatic, then 0 again. FRAMESKIP_DEC walks it backwards,
  // going from automatic to 11.
  if (ui_key_down_once(IPT_UI_FRAMESKIP_INC)) {
    if (o.autoframeskip) {
      o.autoframeskip = 0;
      o.frameskip = 0;
    } else if (o.frameskip == kBlock - 1) {
      o.autoframeskip = 1;
      o.frameskip = 0;
    } else {
      o.frameskip++;
    }
    frameskip_changed();
  }
  if (ui_key_down_once(IPT_UI_FRAMESKIP_DEC)) {
    if (o.autoframeskip) {
      o.autoframeskip = 0;
      o.frameskip = kBlock - 1;
    } else if (o.frameskip == 0) {
      o.autoframeskip = 1;
    } else {
      o.frameskip--;
    }
    frameskip_changed();
  }
  if (ui_key_down_once(IPT_UI_THROTTLE)) {
    throttle = !throttle;
    frames_displayed = 0;
  }
}

}  // namespace

int display_frame_skipped() {
  // Guards the table row against a setting outside 0 to 11. The counter moves on only at the end
  // of display_frame_update, so a caller asking beforehand asks about the same frame as the update
  // that follows.
  const int row = std::clamp(host_settings.frameskip, 0, kBlock - 1);
  return kFrameskipTable[row][pacing.frame_counter % kBlock];
}

void display_frame_update(HostBitmap* bitmap, HostBitmap*, uint32_t leds) {
  write_leds(leds);
  if (display_just_opened) {
    // Backdated by one block, so a display opened at frame 0 has its first frame due now.
    pacing.block_start = osd_cycles() - periods(kBlock);
    display_just_opened = 0;
    // The average printed at close covers this display's frames only.
    frames_displayed = 0;
  }
  // Has to come before measure_speed, which moves block_start on to this block.
  if (pacing.frame_counter == 0) pacing.ideal_start = pacing.block_start + periods(kBlock);

  const int audio_playing = audio_step();

  if (!display_frame_skipped()) {
    fps_text_switch();
    const uint64_t now = throttle_wait(audio_playing != 0);
    count_shown_frame(now);
    measure_speed(now);
    if (bitmap != nullptr) {
      draw_fps_text(bitmap);
      // Pens are uploaded for these bitmap depths only; for 32-bit direct colour,
      // host_setup_palette has worked gamma and brightness into components.
      if (bitmap->depth == 15 || bitmap->depth == 16) upload_palette();
      update_screen(bitmap);
    }
    arcade_interlace_wait();
    if (host_settings.dirty == 1) clear_dirty_grid();
    auto_frameskip();
  }

  serve_keys();
  pacing.frame_counter = (pacing.frame_counter + 1) % kBlock;
  osd_input_poll();
}

namespace {

int host_setup_palette(int count, const uint8_t* palette, uint32_t* components, const uint8_t* debug_palette,
                       uint32_t* debug_pens) {
  if (count < 0) count = 0;
  if (!direct_colour()) {
    // Two pens beyond the game's own are kept for the interface: with 256 colours, black is pen
    // 256 and white 257. Above 65534 colours those numbers no longer fit in 16 bits, so pens 0 and
    // 65535 serve instead.
    if (!pen_tables_alloc(count + 2, true)) return 1;
    pen_tables_mark_all_dirty();
    if (count <= 65534) {
      std::memset(&pen_shadow[3 * (count + 1)], 255, 3);
      set_font_colours(static_cast<uint32_t>(count), static_cast<uint32_t>(count + 1));
    } else {
      set_font_colours(0, 65535);
    }
    if (palette != nullptr) std::memcpy(pen_shadow, palette, 3 * static_cast<size_t>(count));
    if (debug_pens != nullptr)
      for (int i = 0; i < 16; i++) debug_pens[i] = static_cast<uint32_t>(i);
    display_choose_blitter(false);
  } else if (display_depth != 32) {
    if (!pen_tables_alloc(32768, true)) return 1;
    pen_tables_mark_all_dirty();
    for (int r = 0; r < 32; r++)
      for (int g = 0; g < 32; g++)
        for (int b = 0; b < 32; b++) {
          uint8_t* shadow = &pen_shadow[3 * (r * 1024 + g * 32 + b)];
          // Widens 5 bits to 8 so that 31 reaches full scale: 31 * 8 + 31 / 4 = 255.
          shadow[0] = static_cast<uint8_t>(r * 8 + r / 4);
          shadow[1] = static_cast<uint8_t>(g * 8 + g / 4);
          shadow[2] = static_cast<uint8_t>(b * 8 + b / 4);
        }
    if (components != nullptr) {
      components[0] = 0x7c00;
      components[1] = 0x3e0;
      components[2] = 0x1f;
    }
    set_font_colours(0, 0x7fff);
    if (debug_pens != nullptr && debug_palette != nullptr)
      for (int i = 0; i < 16; i++) {
        const uint8_t* c = &debug_palette[3 * i];
        debug_pens[i] = static_cast<uint32_t>((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3);
      }
    display_choose_blitter(false);
  } else {
    if (!pen_tables_alloc(2, false)) return 1;
    pen_tables_mark_all_dirty();
    const double exponent = 1.0 / (host_settings.gamma > 0 ? host_settings.gamma : 1.0f);
    auto corrected = [&](uint8_t c) {
      return static_cast<int>(std::pow(c / 255.0, exponent) * (display_brightness * 255) / 100.0);
    };
    if (components != nullptr && palette != nullptr)
      for (int i = 0; i < count; i++) {
        const uint8_t* c = &palette[3 * i];
        components[i] = static_cast<uint32_t>(makecol_depth(32, corrected(c[0]), corrected(c[1]), corrected(c[2])));
      }
    set_font_colours(static_cast<uint32_t>(makecol_depth(32, 0, 0, 0)),
                     static_cast<uint32_t>(makecol_depth(32, 255, 255, 255)));
    if (debug_pens != nullptr && debug_palette != nullptr)
      for (int i = 0; i < 16; i++) {
        const uint8_t* c = &debug_palette[3 * i];
        debug_pens[i] = static_cast<uint32_t>(makecol_depth(32, c[0], c[1], c[2]));
      }
    display_choose_blitter(true);
  }
  return 0;
}

void host_modify_pen(int pen, uint8_t r, uint8_t g, uint8_t b) {
  if (direct_colour()) {
    errorlog_printf("error: osd_modify_pen() called with rgb direct mode\n");
    return;
  }
  if (pen < 0 || pen >= pen_count || pen_shadow == nullptr || dirty_pens == nullptr) return;
  uint8_t* shadow = &pen_shadow[3 * pen];
  // An unchanged colour leaves the pen unmarked and spares an upload.
  if (shadow[0] == r && shadow[1] == g && shadow[2] == b) return;
  shadow[0] = r;
  shadow[1] = g;
  shadow[2] = b;
  pen_mark_dirty(pen);
}

const PaletteHostCalls real_palette_calls = {host_setup_palette, host_modify_pen};
const PaletteHostCalls* palette_calls = &real_palette_calls;

}  // namespace

int osd_setup_palette(int count, const uint8_t* palette, uint32_t* components, const uint8_t* debug_palette,
                      uint32_t* debug_pens) {
  return palette_calls->setup_palette(count, palette, components, debug_palette, debug_pens);
}

void osd_modify_pen(int pen, uint8_t r, uint8_t g, uint8_t b) { palette_calls->modify_pen(pen, r, g, b); }

void palette_host_calls_override(const PaletteHostCalls* c) {
  palette_calls = c != nullptr ? c : &real_palette_calls;
}

// The gamma setting is the option's host setting.
void osd_gamma_set(float gamma) {
  host_settings.gamma = std::clamp(gamma, 0.5f, 2.0f);
  colours_changed();
}

float osd_gamma_get() { return host_settings.gamma; }

void osd_brightness_set(int percent) {
  display_brightness = percent;
  colours_changed();
}

int osd_brightness_get() { return display_brightness; }

void osd_pause_dim(int paused) {
  display_dim = paused ? kPauseDim : 1.0f;
  colours_changed();
}

void osd_snapshot(HostBitmap* bitmap) { snapshot_save_next(bitmap); }

void frame_host_calls_override(const FrameHostCalls* c) { calls = c != nullptr ? c : &real_calls; }

FrameStatus frame_status() {
  FrameStatus s{pacing.frame_counter, pacing.speed, pacing.balance, pacing.fps_shown, pacing.fps_countdown, {}};
  std::memcpy(s.gamma_entry, gamma_table, sizeof gamma_table);
  return s;
}

void frame_state_reset() {
  pacing = Pacing{0, 0, 0, 0, 0, 100, false, 0, 0, 0};
  throttle = 1;
  std::memset(gamma_table, 0, sizeof gamma_table);
}
