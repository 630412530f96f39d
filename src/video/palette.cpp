/*
 * Keeps the game's colours and turns them into the pens that drawers write. palette_open allocates
 * everything and registers the saved state, palette_build_pens then fills in the colours and
 * starts the host palette, and palette_close frees it all. Every later change goes through
 * palette_set_color, which stores the colour as given, applies brightness, updates the pen or the
 * host and derives the shadow and highlight copies. Palettised pens are fixed indices whose host
 * colour changes; direct pens are pixel values that are themselves rewritten.
 */
#include "video/palette.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"
#include "ui/ui_message.h"

int palette_entries;
PaletteMode palette_mode;
uint8_t* palette_colors;
uint8_t* palette_actual_colors;
double* palette_brightness;
double palette_shadow_factor = 0.6;
double palette_highlight_factor = 5.0 / 3.0;
// While 0, palette_set_color does not report palettised colours to the host.
int palette_built;
uint32_t direct_rgb_components[3];
uint16_t* shadow_pen_map;

namespace {

int allocation_failure_at;  // test hook: the countdown to the failing allocation

template <class T>
T* palette_alloc(size_t count) {
  // A countdown of 1 fails this very call; 0 leaves it off.
  if (allocation_failure_at > 0 && --allocation_failure_at == 0) return nullptr;
  return new (std::nothrow) T[count]();
}

int total_colors() { return Machine->drv->total_colors; }
uint32_t attributes() { return Machine->drv->video_attributes; }

// The integer part of v, v held to 0..65535 (NaN as 0), kept to 8 bits.
inline int int_part(double v) {
  // NaN fails this comparison and becomes 0. The two clamps must stay in this order, or NaN would
  // end as 65535.
  v = v > 0.0 ? v : 0.0;
  v = v < 65535.0 ? v : 65535.0;
  return static_cast<int>(v);
}
inline uint8_t gun_of(double v) { return static_cast<uint8_t>(int_part(v)); }

struct Rgb {
  uint8_t r, g, b;
};

// A colour scaled by a shadow or highlight factor; the brightest gun of a
// highlight stops at 255 and the hue stays.
Rgb scaled(Rgb c, double f) {
  if (f > 1.0) {
    const int top = std::max({c.r, c.g, c.b});
    // Lowering the factor for all three guns keeps their ratio: (200, 80, 40) at 5/3 would reach
    // 333, so the factor becomes 1.275 and the result (255, 102, 51).
    if (top > 0 && int_part(top * f + 0.5) > 255) f = 255.0 / top;
  }
  return {gun_of(c.r * f + 0.5), gun_of(c.g * f + 0.5), gun_of(c.b * f + 0.5)};
}

uint32_t direct_pen(PaletteMode mode, const uint8_t* c) {
  const uint32_t* k = direct_rgb_components;
  // Dividing a primary's pixel value by its largest gun value gives the weight of one step: a
  // 15-bit red of 0x7c00 gives 0x400, and gun 255 >> 3 = 31 brings back 0x7c00.
  if (mode == PALETTE_DIRECT_15)
    return uint32_t(c[0] >> 3) * (k[0] / 31) + uint32_t(c[1] >> 3) * (k[1] / 31) + uint32_t(c[2] >> 3) * (k[2] / 31);
  return c[0] * (k[0] / 255) + c[1] * (k[1] / 255) + c[2] * (k[2] / 255);
}

void rebuild_direct(PaletteMode mode, const uint8_t* colours) {
  if (Machine->pens == nullptr || colours == nullptr) return;
  // Writes every pen, copies included, whether or not its colour changed.
  for (int i = 0; i < palette_entries; i++) Machine->pens[i] = direct_pen(mode, &colours[3 * i]);
}

void reapply_base_colours() {
  if (palette_colors == nullptr) return;
  // Base colours only; palette_set_color derives the copies from each.
  for (int i = 0; i < total_colors(); i++) {
    const uint8_t* c = &palette_colors[3 * i];
    palette_set_color(i, c[0], c[1], c[2]);
  }
}

}  // namespace

void palette_fail_allocation(int n) { allocation_failure_at = n; }

int palette_open() {
  const MachineDesc* drv = Machine->drv;
  const uint32_t attr = drv->video_attributes;
  if ((attr & VIDEO_RGB_DIRECT) && drv->color_table_len != 0) {
    errorlog_printf("Error: VIDEO_RGB_DIRECT requires color_table_len to be 0.\n");
    return 1;
  }
  // 64-bit sums, so that tripling a large colour count cannot overflow before the limit is tested.
  const int64_t total = drv->total_colors;
  int64_t entries = total;
  if (attr & VIDEO_HAS_SHADOWS) entries += total;
  if (attr & VIDEO_HAS_HIGHLIGHTS) entries += total;
  // Shadow map and game colour table hold entry numbers in 16 bits, so 65535 is the last usable
  // one.
  if (entries > PALETTE_MAX_ENTRIES) {
    errorlog_printf("Error: palette has more than 65536 colors.\n");
    return 1;
  }
  palette_entries = static_cast<int>(entries);
  palette_shadow_factor = 0.6;
  palette_highlight_factor = 5.0 / 3.0;

  const size_t n = static_cast<size_t>(palette_entries);
  // These results are tested together further down; until then nothing may write through them.
  palette_colors = palette_alloc<uint8_t>(3 * n);
  palette_actual_colors = palette_alloc<uint8_t>(3 * n);
  palette_brightness = palette_alloc<double>(static_cast<size_t>(total));

  const int depth = Machine->color_depth;
  // Any depth other than 15 or 32 is palettised.
  palette_mode = depth == 15 ? PALETTE_DIRECT_15 : depth == 32 ? PALETTE_DIRECT_32 : PALETTE_PALETTIZED;

  Machine->pens = palette_alloc<uint32_t>(n);
  const size_t table_len = static_cast<size_t>(std::max(drv->color_table_len, 0));
  if (table_len != 0) {
    Machine->game_colortable = palette_alloc<uint16_t>(table_len);
    Machine->remapped_colortable = palette_alloc<uint32_t>(table_len);
  } else {
    Machine->game_colortable = nullptr;
    // An alias, not a second array: changes to the pens show through it, and palette_close must
    // not free it twice.
    Machine->remapped_colortable = Machine->pens;
  }

  if (palette_mode == PALETTE_PALETTIZED) {
    shadow_pen_map = palette_alloc<uint16_t>(n);
    // Tested at once because the loop below writes to it.
    if (shadow_pen_map == nullptr) {
      palette_close();
      return 1;
    }
    const bool shadows = (attr & VIDEO_HAS_SHADOWS) != 0;
    // With 100 base colours and shadows on, pen 5 maps to 105 and 105 to itself, so shading a
    // pixel twice darkens it once.
    for (int i = 0; i < palette_entries; i++)
      shadow_pen_map[i] = static_cast<uint16_t>(shadows && i < total ? i + total : i);
  } else {
    shadow_pen_map = nullptr;
  }

  if (palette_colors == nullptr || palette_actual_colors == nullptr || palette_brightness == nullptr ||
      Machine->pens == nullptr || (table_len != 0 && (Machine->game_colortable == nullptr ||
                                                      Machine->remapped_colortable == nullptr))) {
    palette_close();
    return 1;
  }

  std::fill_n(palette_brightness, total, 1.0);

  // Pens are not saved; the callback chosen below makes them again from the saved colours.
  state_save_add_u8("palette", 0, "colors", palette_colors, 3 * palette_entries);
  state_save_add_u8("palette", 0, "actual_colors", palette_actual_colors, 3 * palette_entries);
  state_save_add_double("palette", 0, "brightness", palette_brightness, static_cast<int>(total));
  switch (palette_mode) {
    case PALETTE_PALETTIZED: state_save_postload_add(palette_reload_host); break;
    case PALETTE_DIRECT_15: state_save_postload_add(palette_rebuild_direct15); break;
    case PALETTE_DIRECT_32: state_save_postload_add(palette_rebuild_direct32); break;
  }
  // A test countdown that was not reached must not carry over to later allocations.
  allocation_failure_at = 0;
  return 0;
}

// Needs a successful palette_open. Defaults come first, so that the game's init function may
// replace any part of them.
int palette_build_pens() {
  const MachineDesc* drv = Machine->drv;
  for (int i = 0; i < palette_entries; i++) {
    // The low three bits of the index pick the guns: entry 5 is red plus blue.
    const uint8_t r = (i & 1) ? 255 : 0, g = (i & 2) ? 255 : 0, b = (i & 4) ? 255 : 0;
    uint8_t* c = &palette_colors[3 * i];
    uint8_t* a = &palette_actual_colors[3 * i];
    c[0] = a[0] = r;
    c[1] = a[1] = g;
    c[2] = a[2] = b;
  }
  const int table_len = drv->color_table_len;
  // Entries wrap around the palette: with 256 colours, table entry 300 gets colour 44. The second
  // test avoids a remainder by 0.
  for (int i = 0; i < table_len && palette_entries > 0; i++)
    Machine->game_colortable[i] = static_cast<uint16_t>(i % palette_entries);

  if (drv->on_palette_init != nullptr)
    drv->on_palette_init(palette_colors, Machine->game_colortable, mem_region_base(REGION_PROMS));

  // The base colours are applied before the host hears of any, so that it
  // starts with their shadow and highlight copies too.
  if (palette_mode == PALETTE_PALETTIZED) {
    for (int i = 0; i < palette_entries; i++) Machine->pens[i] = static_cast<uint32_t>(i);
    // Picks up colours the init function wrote straight into palette_colors. palette_built is
    // still 0, so the host gets them all at once in the next call.
    reapply_base_colours();
    if (osd_setup_palette(palette_entries, palette_actual_colors, nullptr, nullptr, nullptr) != 0) return 1;
  } else {
    static const uint8_t primaries[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    // The host returns its pixel values for the three primaries, which direct_pen needs before any
    // pen can be computed.
    if (osd_setup_palette(3, primaries, direct_rgb_components, nullptr, nullptr) != 0) return 1;
    // Must come before the reapply, since palette_set_color leaves a pen alone when its actual
    // colour is unchanged.
    rebuild_direct(palette_mode, palette_colors);
    reapply_base_colours();
  }

  for (int i = 0; i < table_len; i++) {
    const int c = Machine->game_colortable[i];
    // An entry out of range is reported and keeps the 0 it was allocated with.
    if (c < palette_entries)
      Machine->remapped_colortable[i] = Machine->pens[c];
    else
      ui_post_message("colortable[%d] (=%d) out of range (total_colors = %d)", i, c, palette_entries);
  }
  palette_built = 1;
  return 0;
}

// Also cleans up after a partly failed open, as delete[] accepts null.
void palette_close() {
  delete[] palette_colors;
  delete[] palette_actual_colors;
  delete[] palette_brightness;
  palette_colors = palette_actual_colors = nullptr;
  palette_brightness = nullptr;
  // Without a colour table the remapped table is the pens array.  After a
  // failed open it may stand alone, so it is told apart by its address.
  delete[] Machine->game_colortable;
  if (Machine->remapped_colortable != Machine->pens) delete[] Machine->remapped_colortable;
  Machine->game_colortable = nullptr;
  Machine->remapped_colortable = nullptr;
  delete[] Machine->pens;
  Machine->pens = nullptr;
  delete[] shadow_pen_map;
  shadow_pen_map = nullptr;
  palette_built = 0;
  // With no entries left, a late palette_set_color is logged and refused instead of writing
  // through null.
  palette_entries = 0;
  allocation_failure_at = 0;
}

// For a base colour this calls itself once per copy; a copy's index is at or above total, so the
// recursion stops there.
void palette_set_color(int n, uint8_t r, uint8_t g, uint8_t b) {
  if (n < 0 || n >= palette_entries) {
    errorlog_printf("error: palette_set_color() called with color %d, but only %d allocated.\n", n, palette_entries);
    return;
  }
  // Stored before brightness, so a later brightness change starts from the game's colour and never
  // compounds.
  uint8_t* stored = &palette_colors[3 * n];
  stored[0] = r;
  stored[1] = g;
  stored[2] = b;

  const int total = total_colors();
  Rgb c{r, g, b};
  // Only base colours have a brightness. At 0.5 a gun of 200 becomes int(100.5) = 100.
  if (n < total && palette_brightness[n] != 1.0) {
    const double v = palette_brightness[n];
    c = {gun_of(r * v + 0.5), gun_of(g * v + 0.5), gun_of(b * v + 0.5)};
  }

  uint8_t* actual = &palette_actual_colors[3 * n];
  // An unchanged colour skips the pen but not the copies below, which may differ because a factor
  // changed.
  if (actual[0] != c.r || actual[1] != c.g || actual[2] != c.b) {
    actual[0] = c.r;
    actual[1] = c.g;
    actual[2] = c.b;
    if (palette_mode == PALETTE_PALETTIZED) {
      if (palette_built) osd_modify_pen(static_cast<int>(Machine->pens[n]), c.r, c.g, c.b);
    } else {
      Machine->pens[n] = direct_pen(palette_mode, actual);
    }
  }

  if (n >= total) return;
  const uint32_t attr = attributes();
  // With 256 base colours and both kinds on, colour 3 has its shadow at 259 and highlight at 515;
  // with highlights alone the highlight is at 259.
  int next = n + total;
  if (attr & VIDEO_HAS_SHADOWS) {
    // Scaled from the colour after brightness, so dimming a colour dims its copies too: gun 100 at
    // factor 0.6 gives 60.
    const Rgb s = scaled(c, palette_shadow_factor);
    palette_set_color(next, s.r, s.g, s.b);
    next += total;
  }
  if (attr & VIDEO_HAS_HIGHLIGHTS) {
    const Rgb h = scaled(c, palette_highlight_factor);
    palette_set_color(next, h.r, h.g, h.b);
  }
}

void palette_read_color(int n, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (n < 0 || n >= palette_entries || palette_colors == nullptr) {
    *r = *g = *b = 0;
    return;
  }
  const uint8_t* c = &palette_colors[3 * n];
  *r = c[0];
  *g = c[1];
  *b = c[2];
}

void palette_set_brightness(int n, double brightness) {
  if (n < 0 || n >= total_colors() || palette_brightness == nullptr) return;
  if (palette_brightness[n] == brightness) return;
  palette_brightness[n] = brightness;
  const uint8_t* c = &palette_colors[3 * n];
  // Setting the stored colour again applies the new brightness to the entry and its copies.
  palette_set_color(n, c[0], c[1], c[2]);
}

void palette_set_shadow_factor(double factor) {
  if (palette_shadow_factor != factor) palette_shadow_factor = factor;
  // Before the pens are built the factor is only kept; palette_build_pens reapplies every base
  // colour later.
  if (palette_built) reapply_base_colours();
}

void palette_set_highlight_factor(double factor) {
  if (palette_highlight_factor == factor) return;
  palette_highlight_factor = factor;
  reapply_base_colours();
}

// Ignores the two arrays it is handed and goes through palette_set_color, which fills in the
// copies as well.
void palette_init_rgb4_proms(uint8_t*, uint16_t*, const uint8_t* color_prom) {
  if (color_prom == nullptr) return;
  const size_t total = static_cast<size_t>(std::max(total_colors(), 0));
  // A PROM region shorter than the three blocks reads as 0 past its end.
  size_t length = 3 * total;
  // Only the PROM region has a known size; any other pointer must supply all three blocks.
  if (color_prom == mem_region_base(REGION_PROMS)) length = std::min<size_t>(length, mem_region_size(REGION_PROMS));
  auto gun = [&](size_t at) {
    const int v = at < length ? color_prom[at] : 0;
    // The weights add up to 255, so 15 gives full brightness and 9 gives 14 + 143 = 157. The upper
    // four bits are ignored.
    return static_cast<uint8_t>(14 * (v & 1) + 31 * ((v >> 1) & 1) + 67 * ((v >> 2) & 1) + 143 * ((v >> 3) & 1));
  };
  // With 256 colours, colour 3 takes red from byte 3, green from 259 and blue from 515.
  for (size_t i = 0; i < total; i++) palette_set_color(static_cast<int>(i), gun(i), gun(i + total), gun(i + 2 * total));
}

// After a load the pens show the colours after brightness, as before the save.
void palette_reload_host() {
  // Until palette_build_pens has finished, the host palette may not be set up yet.
  if (!palette_built) return;
  for (int i = 0; i < palette_entries; i++) {
    const uint8_t* c = &palette_actual_colors[3 * i];
    osd_modify_pen(static_cast<int>(Machine->pens[i]), c[0], c[1], c[2]);
  }
}

// Both rebuilds read the colours after brightness, so the loaded brightness is not applied a
// second time.
void palette_rebuild_direct15() { rebuild_direct(PALETTE_DIRECT_15, palette_actual_colors); }
void palette_rebuild_direct32() { rebuild_direct(PALETTE_DIRECT_32, palette_actual_colors); }
