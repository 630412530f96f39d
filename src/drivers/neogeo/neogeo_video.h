// Neo-Geo video: 384 sprites of up to 32 tiles of 16 x 16 pixels each, with
// horizontal and vertical shrink and chains, the fix layer of 8 x 8 tiles and
// two palette banks.  The 68000 reaches the video RAM only through an
// address register, a data port and an address increment.
#pragma once

#include <array>
#include <cstdint>

#include "driver.h"

struct GfxSet;
struct GfxSetLayout;
struct GfxDecodeEntry;
struct HostBitmap;

constexpr uint32_t NEO_VRAM_WORDS = 0x10000;
constexpr int NEO_PALETTE_COLORS = 4096;
constexpr int NEO_SPRITES = 384;
constexpr uint32_t NEO_SPRITE_TILE_BYTES = 128;
constexpr int NEO_SPRITE_GFX = 2;  // gfx set 2: the sprites' colour table and pen usage

// Video RAM word addresses.
constexpr uint32_t NEO_VRAM_FIX_MAP = 0x7000;  // + 32 x column + row
constexpr uint32_t NEO_VRAM_SHRINK = 0x8000;   // + sprite
constexpr uint32_t NEO_VRAM_YPOS = 0x8200;
constexpr uint32_t NEO_VRAM_XPOS = 0x8400;

// Video state.
extern uint16_t* neo_vram;             // NEO_VRAM_WORDS words
extern uint16_t neo_vram_addr;         // video RAM address register
extern uint16_t neo_vram_modulo;       // added to the address after each data write
extern uint16_t* neo_palette_ram[2];   // two banks of NEO_PALETTE_COLORS words
extern int32_t neo_palette_bank;       // the bank the 68000 sees and the screen uses
extern int32_t neo_palette_dirty;      // the next draw reloads all colours of the bank
extern int32_t neo_fix_bank;           // fix tiles from gfx set 0 (game) or 1 (board)
extern uint32_t neo_sprite_tile_count; // tiles in region 0x8a
extern std::array<bool, 3> neo_tile_bank_ok;  // more than 0x10000, 0x20000, 0x40000 tiles
extern int32_t neo_last_drawn_line;    // first line of the frame not drawn yet
extern bool neo_pen_shuffles;          // draw by SSSE3 byte shuffles; starts as the CPU has them

// The decode list of the three machine rows and its two layouts.
extern const GfxSetLayout neo_fix_layout;
extern const GfxSetLayout neo_sprite_layout;
extern const GfxDecodeEntry neo_gfx_decode_list[];

// Line steps: entry k = source lines to advance before output line k.  The
// full-height table is fixed; the shrink table is filled per tile by the
// sprite walk.
using NeoLineSteps = std::array<int8_t, 17>;
extern const NeoLineSteps neo_full_line_steps;
extern NeoLineSteps neo_shrink_line_steps;

// 12-bit Neo-Geo colour word (with the shared low bit in bits 12-14) to
// 8-bit guns.
struct NeoRgb {
  uint8_t r, g, b;
};
constexpr NeoRgb neo_palette_rgb(uint16_t word) {
  auto gun = [](int c) { return static_cast<uint8_t>((c << 3) | (c >> 2)); };
  return {gun(((word >> 7) & 0x1e) | ((word >> 14) & 1)), gun(((word >> 3) & 0x1e) | ((word >> 13) & 1)),
          gun(((word << 1) & 0x1e) | ((word >> 12) & 1))};
}

// Handlers of the 68000 map (word offsets; mask bits set = bits kept).
void neo_vidram_offset_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_vidram_data_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t neo_vidram_data_16_r(uint32_t offset, uint16_t mem_mask);
void neo_vidram_modulo_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t neo_vidram_modulo_16_r(uint32_t offset, uint16_t mem_mask);
uint16_t neo_paletteram_16_r(uint32_t offset, uint16_t mem_mask);
void neo_paletteram_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_palette_bank0_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_palette_bank1_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_board_fix_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void neo_game_fix_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

// Video callbacks.  The start needs region 0x8a (at least one tile), gfx set
// 2 and neo_work_ram; on failure it logs why, frees what the video holds
// and the work RAM, and returns 1.
int neo_video_start();
void neo_video_stop();
// Test hook: allocation n of the next video start fails (1 the pen usage, 2
// and 3 the palette banks, 4 the video RAM); 0 = none.
void neo_video_fail_allocation(int n);

// Decodes sprite tile code (below neo_sprite_tile_count) in place in region
// 0x8a and records its pens in gfx set 2's pen usage.
void neo_decode_sprite_tile(uint32_t code);

// Draws one sprite tile: its top left pixel at (sx, sy), colour code colour
// (0-255) of gfx set 2's colour table, zoom_x 1-16 pixels wide (16 = full
// width), lines 0-16 lines high (16 = full height, else the shrink line
// steps).  Lines outside clip are not drawn; x is not clipped, the bitmap's
// margins take a tile at sx -15 to 319.  Pens are stored at the bitmap's
// depth: 16 bits on 15- and 16-bit bitmaps, 32 bits on 32-bit ones.
void neo_draw_sprite_tile(HostBitmap* bitmap, const GfxSet* gfx, uint32_t code, int colour, int flipx, int flipy,
                          int sx, int sy, int zoom_x, int lines, const ClipRect& clip);

// The running values of the sprite walk over one draw.
struct NeoSpriteWalk {
  int sx = 0;
  int sy = 0;           // the chain's top before its tiles are drawn
  int height = 0;       // tiles
  int zy = 1;           // vertical shrink, 0xff = full height
  int full_mode = 0;    // 0, or 1 for height 0x20, 2 above it
  int x_step = 16;      // the last drawn sprite's width
  int line_count = 0;   // lines of the current tile
  int accumulator = 0;  // vertical shrink, runs on from tile to tile
};

// One sprite of the list: updates the running values and draws its tiles.
void neo_sprite_walk_step(NeoSpriteWalk& walk, int n, HostBitmap* bitmap, const ClipRect& clip);
// Sprites 0 to 383 in order, each over the ones before.
void neo_draw_sprites(HostBitmap* bitmap, const ClipRect& clip);
// The fix layer's rows that clip touches, tiles of gfx set neo_fix_bank
// with pen 0 transparent.
void neo_draw_fix(HostBitmap* bitmap, const ClipRect& clip);

// One full draw limited to clip: the bank's colours when a bank switch left
// them stale, colour 4095 behind, the sprites, the fix layer over all.
void neo_draw_screen(HostBitmap* bitmap, const ClipRect& clip);

// Screen updates of the machine rows: the standard row draws the visible
// area once a frame; the raster rows draw nothing there, their interrupt
// draws bands through neo_video_update_lines, each band from the line
// after the last one drawn up to line (a line above the last starts a new
// frame at the visible top).
void neo_video_update(HostBitmap* bitmap, int full_refresh);
void neo_video_update_none(HostBitmap* bitmap, int full_refresh);
void neo_video_update_lines(HostBitmap* bitmap, int line);
