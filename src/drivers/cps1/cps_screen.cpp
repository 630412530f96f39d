/*
 * Builds one frame of the CPS picture from the register snapshot, video RAM and the sprite lists.
 * cps_video_update runs the steps in order: snapshot, sprite counts, palette, split masks and
 * scrolls, then background, stars, layers and sprites. The control word gives four slots from back
 * to front, where 0 stands for the sprites and 1 to 3 for a scroll layer. CPS1 draws its sprites
 * in their slot, while CPS2 draws the layers first and lets the priority plane decide which sprite
 * pixels show. The start code in cps_video must have run, since the layers and the game's settings
 * are used unchecked.
 */
#include "drivers/cps1/cps_screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common.h"
#include "cpuexec.h"
#include "drivers/cps1/cps_config.h"
#include "drivers/cps1/cps_video.h"
#include "video/copybitmap.h"
#include "video/drawgfx.h"
#include "video/drawing.h"
#include "machine.h"
#include "region.h"
#include "video/palette.h"
#include "video/pixel.h"

namespace {

// A palette word: brightness in bits 12-15, then red, green, blue nibbles.
// CPS2 scales each component by 17 x (b + 16) / 31, CPS1 by b + 2 (black at
// brightness 0).
uint8_t component(int c, int b, bool cps2) {
  // Both formulas reach 255 at c = 15, b = 15: 15 * 17 * 31 / 31 here, 15 * 17 below. At
  // brightness 0 this one still gives 131 for c = 15.
  if (cps2) return uint8_t(c * 17 * (b + 16) / 31);
  return b == 0 ? 0 : uint8_t(c * (b + 2));
}

}  // namespace

void cps_palette_update() {
  if (cps_palette_shadow == nullptr) return;
  const bool cps2 = cps_version != 1;
  // Reading and clearing the flag in one step makes a request cause one full conversion. It comes
  // after the null test, so a request made without a shadow is kept.
  const bool all = std::exchange(cps_palette_convert_all, false);
  // The words that lie inside gfx RAM (the rest read as 0), compared with
  // the shadow eight at a time.
  const uint32_t base = cps_snapshot.palette_base, limit = cps_gfxram != nullptr ? cps_gfxram_size / 2 * 2 : 0;
  // Rounded down to whole words and capped at 4096; a base 0x1000 bytes before the end gives 0x800
  // words.
  const uint32_t inside = base >= limit ? 0 : std::min<uint32_t>(0x1000, (limit - base + 1) / 2);
  const uint16_t* words = inside != 0 ? cps_gfxram + base / 2 : nullptr;
  for (uint32_t i = 0; i < 0x1000; i++) {
    // A group that crosses the end of RAM goes word by word, so memcmp stays inside. Adding 7 plus
    // the loop's own step lands on the next group.
    if (!all && (i & 7) == 0 && i + 8 <= inside && std::memcmp(words + i, cps_palette_shadow + i, 16) == 0) {
      i += 7;
      continue;
    }
    const uint16_t w = i < inside ? words[i] : 0;
    if (!all && w == cps_palette_shadow[i]) continue;
    const int b = w >> 12;
    palette_set_color(int(i), component((w >> 8) & 0xf, b, cps2), component((w >> 4) & 0xf, b, cps2),
                      component(w & 0xf, b, cps2));
    cps_palette_shadow[i] = w;
  }
}

namespace {

constexpr int STAR_RECORDS = 4096;

struct StarLayer {
  int enable;
  int byte;  // of the 8-byte record
  int scroll_x, scroll_y;
  int pen_base;
};

void draw_star_layer(HostBitmap* bitmap, const uint8_t* records, int count, const StarLayer& layer, int frame) {
  const bool flipped = flip_x_state != 0;
  const ClipRect& visible = Machine->visible_area;
  for (int n = 0; n < count; n++) {
    const int v = records[size_t(n) * 8 + size_t(layer.byte)];
    if (v == 0x0f) continue;
    // The record number gives a cell 32 pixels wide and one line high, and the low 5 bits place
    // the star in it. Record 600 with v = 0x25 and no scroll lands at x = 2 * 32 + 5 = 69, y = 88.
    int x = ((n / 256) * 32 + (v & 0x1f) - layer.scroll_x) & 0x1ff;
    int y = ((n % 256) - layer.scroll_y) & 0xff;
    if (flipped) {
      x = 0x1ff - x;
      y = 0xff - y;
    }
    // The top 3 bits choose a run of 16 pens and the frame steps through it every 16 frames: v =
    // 0x25 at frame 40 on layer A gives 0xa00 + 0x10 + 2 = 0xa12.
    const int pen = layer.pen_base + ((v & 0xe0) >> 1) + ((frame / 16) & 0xf);
    if (x <= visible.max_x && y <= visible.max_y) pixel_put(bitmap, x, y, Machine->pens[pen]);
  }
}

}  // namespace

void cps_draw_stars_at_frame(HostBitmap* bitmap, int frame) {
  const uint8_t* records = mem_region_base(REGION_GFX2);
  if (records == nullptr || Machine->pens == nullptr) return;
  int count = STAR_RECORDS;
  const uint32_t size = mem_region_size(REGION_GFX2);
  if (size / 8 < uint32_t(count)) count = int(size / 8);  // a short region ends the walk
  const StarLayer layers[2] = {
      {cps_snapshot.starsa_enable, 4, cps_snapshot.starsa_x, cps_snapshot.starsa_y, 0xa00},
      {cps_snapshot.starsb_enable, 0, cps_snapshot.starsb_x, cps_snapshot.starsb_y, 0x800},
  };
  for (const StarLayer& layer : layers)
    if (layer.enable) draw_star_layer(bitmap, records, count, layer, frame);
}

void cps_draw_stars(HostBitmap* bitmap) { cps_draw_stars_at_frame(bitmap, cpu_frame_count()); }

int cps1_sprite_count = 0;
int cps2_sprite_count = 0;

namespace {

constexpr int CPS1_SPRITES = 256;
constexpr int CPS2_SPRITES = 1024;

// Drawing uses the latched bank, not the one the program may switch during the frame.
const uint16_t* cps2_sprite_bank() { return cps2_objram_bank_latched ? cps_objram2 : cps_objram1; }

// Element of piece (i, j) of a block of w x h pieces: the pieces are
// numbered from the corner the flips put first.  CPS2's unflipped block
// wraps its columns inside their row of 16.
uint32_t piece_code(uint32_t code, int i, int j, int w, int h, bool fx, bool fy, bool wrap_columns) {
  // A flipped block must mirror the order of its pieces as well as their pixels. For the column
  // wrap, code 0x12f with i = 1 gives 0x120, where plain addition gives 0x130.
  const int col = fx ? w - 1 - i : i;
  const int row = fy ? h - 1 - j : j;
  if (wrap_columns && !fx && !fy) return (code & ~0xfu) + ((code + uint32_t(i)) & 0xf) + 16u * uint32_t(j);
  return code + uint32_t(col) + 16u * uint32_t(row);
}

// Draws one list entry: a single 16 x 16 element or a block of them.
void draw_sprite(HostBitmap* bitmap, uint32_t code, uint16_t attr, int x, int y, int position_mask, bool cps2,
                 uint32_t mask) {
  const GfxSet* gfx = Machine->gfx[1];
  const uint32_t colour = attr & 0x1f;
  const bool fx = (attr & 0x20) != 0, fy = (attr & 0x40) != 0;
  const bool flipped = flip_x_state != 0;
  // Bits 8-11 hold the width less one and bits 12-15 the height less one: 0x2100 is 2 wide and 3
  // high. A zero high byte means a single element.
  const int w = (attr & 0xff00) ? ((attr >> 8) & 0xf) + 1 : 1;
  const int h = (attr & 0xff00) ? (attr >> 12) + 1 : 1;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      const uint32_t element = (attr & 0xff00) ? piece_code(code, i, j, w, h, fx, fy, cps2) : code;
      // The mask is applied to each piece, so a block wraps around the edge: with 0x1ff, x = 0x1f8
      // puts its second piece at 8.
      int px = (x + 16 * i) & position_mask, py = (y + 16 * j) & position_mask;
      int pfx = fx, pfy = fy;
      if (flipped) {
        px = 0x1ef - px;
        py = 0xef - py;
        pfx = !fx;
        pfy = !fy;
      }
      pdrawgfx(bitmap, gfx, element, colour, pfx, pfy, px, py, &Machine->visible_area, PENMODE_KEYPEN, 15, mask);
    }
}

int cps1_list_end() {
  if (cps_sprite_buffer == nullptr) return 0;
  for (int n = 0; n < CPS1_SPRITES; n++)
    if (cps_sprite_buffer[n * 4 + 3] == 0xff00) return n;
  return CPS1_SPRITES;
}

// The end mark is bit 15 of the y word or an attribute from 0xff00 up; CPS1 tests for exactly
// 0xff00.
int cps2_list_end() {
  const uint16_t* bank = cps2_sprite_bank();
  if (bank == nullptr) return 0;
  for (int n = 0; n < CPS2_SPRITES; n++)
    if ((bank[n * 4 + 1] & 0x8000) || bank[n * 4 + 3] >= 0xff00) return n;
  return CPS2_SPRITES;
}

void set_scrolls() {
  const CpsTileLayerOps& ops = cps_tilelayer_ops;
  ops.set_scroll_x(cps_layers[0], 0, cps_snapshot.scroll1x);
  ops.set_scroll_y(cps_layers[0], 0, cps_snapshot.scroll1y);
  if (cps_regs[CPS_REG_VIDEO_CONTROL] & 1) {
    ops.set_scroll_rows(cps_layers[1], 1024);
    for (int i = 0; i < 256; i++) {
      // Screen line i shows layer row i + scroll2y, so the table entry for line i is stored under
      // that row. Both indexes wrap at 1024.
      const uint32_t entry = (uint32_t(cps_regs[CPS_REG_ROWSCROLL_FIRST]) + uint32_t(i)) & 0x3ff;
      ops.set_scroll_x(cps_layers[1], (i + cps_snapshot.scroll2y) & 0x3ff,
                       cps_gfxram_word(cps_snapshot.rowscroll_base + entry * 2) + cps_snapshot.scroll2x);
    }
  } else {
    ops.set_scroll_rows(cps_layers[1], 1);
    ops.set_scroll_x(cps_layers[1], 0, cps_snapshot.scroll2x);
  }
  ops.set_scroll_y(cps_layers[1], 0, cps_snapshot.scroll2y);
  ops.set_scroll_x(cps_layers[2], 0, cps_snapshot.scroll3x);
  ops.set_scroll_y(cps_layers[2], 0, cps_snapshot.scroll3y);
}

// Slot value 0 means sprites and would index before the array, so callers test for it first.
TileLayer* slot_layer(int value) { return cps_layers[value - 1]; }

void cps1_layers(HostBitmap* bitmap, const int slot[4]) {
  for (int k = 0; k < 4; k++) {
    if (slot[k] != 0) {
      cps_tilelayer_ops.draw(bitmap, slot_layer(slot[k]), TILEDRAW_BACK, 0);
      continue;
    }
    // The front half of the layer below keeps the sprites off its priority pens.
    if (k > 0 && slot[k - 1] != 0) cps_tilelayer_ops.draw(nullptr, slot_layer(slot[k - 1]), 0x40, 1);
    cps1_draw_sprites(bitmap);
  }
}

// Squeezes the sprite slot out of the order, so {1, 0, 2, 3} becomes {1, 2, 3} with the priorities
// moving along. The layers are drawn with values 1, 2 and 4, and the sprites follow with masks
// built from those values.
void cps2_layers(HostBitmap* bitmap, const int slot_in[4]) {
  int s[4], p[4];
  for (int k = 0; k < 4; k++) {
    s[k] = slot_in[k];
    p[k] = (cps2_layer_priority >> (4 * s[k])) & 0xf;
  }
  // The sprites leave their slot; each layer keeps its priority.
  if (s[0] == 0) {
    s[0] = s[1], p[0] = p[1];
    s[1] = 0;
  }
  if (s[1] == 0) {
    s[1] = s[2], p[1] = p[2];
    s[2] = 0;
  }
  if (s[2] == 0) s[2] = s[3], p[2] = p[3];

  // Bit v of a mask hides a sprite where the plane holds v. 0xaa, 0xcc and 0xf0 are the values
  // containing 1, 2 and 4, so a layer hides sprites of its own priority or lower. Priorities {1,
  // 3, 5} give sprite priority 2 the mask 0xfc.
  uint32_t masks[8];
  for (int i = 0; i < 8; i++)
    masks[i] = (i <= p[0] ? 0xaau : 0u) | (i <= p[1] ? 0xccu : 0u) | (i <= p[2] ? 0xf0u : 0u);

  constexpr int values[3] = {1, 2, 4};
  for (int k = 0; k < 3; k++) {
    if (s[k] != 0)
      cps_tilelayer_ops.draw(bitmap, slot_layer(s[k]), TILEDRAW_BACK, values[k]);
    else
      cps1_draw_sprites(bitmap);
  }
  cps2_draw_sprites(bitmap, masks);
}

}  // namespace

// Mask 2 has bit 1 set, matching the priority value 1 that cps1_layers gives the front half of the
// layer below.
void cps1_draw_sprites(HostBitmap* bitmap) {
  const GfxSet* gfx = Machine->gfx[1];
  if (gfx == nullptr || cps_sprite_buffer == nullptr) return;
  const int32_t kludge = cps1_game_config->kludge;
  for (int n = 0; n < cps1_sprite_count; n++) {
    const uint16_t* e = cps_sprite_buffer + n * 4;
    uint32_t code = e[2];
    if (kludge == CPS_KLUDGE_FORGOTTN) code += 0x4000;
    if (kludge == CPS_KLUDGE_GHOULS && code >= 0x1000) code += 0x4000;
    if (kludge == CPS_KLUDGE_3WONDERS && code >= 0x2a00) code += 0x4000;
    if (code >= gfx->total_elements) continue;
    draw_sprite(bitmap, code, e[3], e[0], e[1], 0x1ff, false, 2);
  }
}

// Walks the list from its end to its start, the reverse of CPS1; the order matters where sprites
// overlap.
void cps2_draw_sprites(HostBitmap* bitmap, const uint32_t masks[8]) {
  const uint16_t* bank = cps2_sprite_bank();
  if (bank == nullptr || Machine->gfx[1] == nullptr) return;
  const int x_offset = 0x40 - (cps2_output_regs != nullptr ? cps2_output_regs[4] : 0);
  for (int n = cps2_sprite_count - 1; n >= 0; n--) {
    const uint16_t* e = bank + n * 4;
    // Bits 13-14 of the y word extend the code: 0x2000 adds 0x10000. The 0x3ff position mask later
    // drops them, as it drops the priority in the top 3 bits of x.
    const uint32_t code = e[2] + (uint32_t(e[1] & 0x6000) << 3);
    draw_sprite(bitmap, code, e[3], e[0] + x_offset, e[1], 0x3ff, true, masks[e[0] >> 13]);
  }
}

void cps_video_update(HostBitmap* bitmap) {
  cocktail_flip_set(cps_regs[CPS_REG_VIDEO_CONTROL] & 0x8000);
  const int ctl = cps_regs[cps1_game_config->layer_control / 2];
  cps_register_snapshot();
  cps1_sprite_count = cps1_list_end();
  int slot[4];
  // Slots are bit pairs from bit 6 up: 0x0e40 gives {1, 2, 3, 0}, sprites in front.
  for (int k = 0; k < 4; k++) slot[k] = (ctl >> (6 + 2 * k)) & 3;
  const bool cps2 = cps_version != 1;
  if (cps2) cps2_sprite_count = cps2_list_end();
  cps_palette_update();
  cps_set_split_masks();
  set_scrolls();
  if (Machine->pens != nullptr) bitmap_fill_pen(bitmap, Machine->pens[4095], &Machine->visible_area);
  cps_draw_stars(bitmap);
  // Must be cleared before the layers draw, or the last frame's marks would hide sprites.
  if (priority_plane != nullptr) bitmap_fill_pen(priority_plane, 0, nullptr);
  if (cps2)
    cps2_layers(bitmap, slot);
  else
    cps1_layers(bitmap, slot);
}
