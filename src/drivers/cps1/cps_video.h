// The video hardware shared by the CPS1 and CPS2 boards: the CPS-A/CPS-B
// register block, the gfx RAM with the three scroll layers' tile maps, the
// row-scroll table, the palette and CPS1's sprite list, the CPS2 object RAM
// banks, the gfx ROM conversion and decode list, and the video start, stop
// and end-of-frame steps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "video/gfx.h"
#include "video/tilelayer.h"

// Out-pointers of the memory maps: the register block (128 words, mirrored
// on CPS2), the gfx RAM (0x30000 bytes), the CPS2 object RAM banks (8 KB
// each) and the CPS2 output registers (6 words).  Sizes in bytes.
extern uint16_t* cps_regs;
extern uint32_t cps_regs_size;
extern uint16_t* cps_gfxram;
extern uint32_t cps_gfxram_size;
extern uint16_t* cps_objram1;
extern uint16_t* cps_objram2;
extern uint16_t* cps2_output_regs;

constexpr int CPS_REGS_WORDS = 128;
constexpr uint32_t CPS_OBJRAM_BYTES = 0x2000;

// 1 for CPS1, 2 for CPS2 (99 is left as it is by the CPS2 video start).
extern int cps_version;

// CPS-A register words.
constexpr int CPS_REG_SPRITE_BASE = 0;
constexpr int CPS_REG_SCROLL1_BASE = 1;  // scroll 2, 3 follow
constexpr int CPS_REG_ROWSCROLL_BASE = 4;
constexpr int CPS_REG_PALETTE_BASE = 5;
constexpr int CPS_REG_SCROLL1_X = 6;  // then y, scroll 2 x, y, scroll 3 x, y, stars B x, y, stars A x, y
constexpr int CPS_REG_ROWSCROLL_FIRST = 0x10;
constexpr int CPS_REG_VIDEO_CONTROL = 0x11;
constexpr int CPS_REG_EEPROM_PORT = 0x3d;  // with the EEPROM special case

// What the screen update works from, taken by cps_register_snapshot.  The
// bases are byte offsets into the gfx RAM; read them through cps_gfxram_word.
struct CpsSnapshot {
  uint32_t scroll_base[3];
  uint32_t sprite_base;
  uint32_t rowscroll_base;
  uint32_t palette_base;
  int scroll1x, scroll1y, scroll2x, scroll2y, scroll3x, scroll3y;
  int starsb_x, starsb_y, starsa_x, starsa_y;
  int starsa_enable, starsb_enable;  // layer control AND the 4th and 5th enable mask
};
extern CpsSnapshot cps_snapshot;

// The word at a byte offset of the gfx RAM; 0 beyond it.
uint16_t cps_gfxram_word(uint32_t byte_offset);

extern uint16_t* cps_palette_shadow;  // 4096 words
extern bool cps_palette_convert_all;  // the next update converts every word, not only the changed ones
extern uint16_t* cps_sprite_buffer;   // 1024 words, CPS1's copy of the sprite list
extern uint8_t cps_blank_tile[512];
// Palette bases in colour codes: sprites, scroll 1, scroll 2, scroll 3.
extern int cps_palette_bases[4];
extern TileLayer* cps_layers[3];  // scroll 1, 2, 3

// CPS2 object RAM bank select, its copy latched at the end of each frame,
// and the layer priorities latched from output register 2.
extern int cps2_objram_bank;
extern int cps2_objram_bank_latched;
extern int cps2_layer_priority;

// The tile-layer functions the CPS video calls; the real ones unless a test
// points them elsewhere.
struct CpsTileLayerOps {
  TileLayer* (*create)(TileDescFn desc, TileMemoryMapFn map, int type, int tile_width, int tile_height,
                       int columns, int rows);
  void (*mark_tile_dirty)(TileLayer* layer, int offset);
  void (*mark_all_dirty)(TileLayer* layer);
  void (*set_enable)(TileLayer* layer, int enable);
  void (*set_split_masks)(TileLayer* layer, int group, uint32_t front, uint32_t back);
  void (*set_scroll_rows)(TileLayer* layer, int count);
  void (*set_scroll_x)(TileLayer* layer, int row, int value);
  void (*set_scroll_y)(TileLayer* layer, int column, int value);
  void (*draw)(HostBitmap* dest, TileLayer* layer, int flags, int priority);
};
extern const CpsTileLayerOps cps_tilelayer_real_ops;
extern CpsTileLayerOps cps_tilelayer_ops;

// The serial EEPROM lines of the EEPROM special case; the EEPROM's own
// unless a test points them elsewhere.
struct CpsEepromLines {
  void (*data_in)(int state);
  void (*reset)(int state);
  void (*clock)(int state);
  int (*data_out)();
};
extern const CpsEepromLines cps_eeprom_real_lines;
extern CpsEepromLines cps_eeprom_lines;

// Register block and EEPROM port handlers.
uint16_t cpsb_register_r(uint32_t offset, uint16_t mem_mask);
void cpsb_register_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cps1_eeprom_port_r(uint32_t offset, uint16_t mem_mask);
void cps1_eeprom_port_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

// Gfx RAM writes, marking the tiles of the scroll layers whose map changed.
void cps_gfxram_w(uint32_t offset, uint16_t data, uint16_t mem_mask);

// CPS2 object RAM.
void cps2_objram_bank_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void cps2_objram1_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
void cps2_objram2_w(uint32_t offset, uint16_t data, uint16_t mem_mask);
uint16_t cps2_objram2_r(uint32_t offset, uint16_t mem_mask);

// Tile maps and tile callbacks of the three scroll layers.
int cps_scroll1_map(int column, int row, int columns, int rows);
int cps_scroll2_map(int column, int row, int columns, int rows);
int cps_scroll3_map(int column, int row, int columns, int rows);
void cps_scroll1_tile_info(int offset);
void cps_scroll2_tile_info(int offset);
void cps_scroll3_tile_info(int offset);

void cps_register_snapshot();
// Split masks of the three layers for groups 0 to 3 from the live priority
// registers of the game's row: a group without a register is all front.
void cps_set_split_masks();
int cps1_video_start();
// False after a CPS2 init that could not build the opcode image: the start fails.
extern bool cps2_opcode_image_ready;
int cps2_video_start();
int cps_video_start_common();
void cps_video_stop();
void cps_video_eof();

// Gfx ROM: planar to packed pixels in place (region GFX 1), the CPS2 ROM
// unshuffle, and the decode list of both families.
void cps_gfx_to_packed();
void cps2_gfx_unshuffle();
void cps2_unshuffle(uint8_t* buffer, int units);  // units of 8 bytes
extern const GfxDecodeEntry cps_gfx_decode_list[];
extern const GfxDecodeEntry cps2_gfx_decode_list[];
