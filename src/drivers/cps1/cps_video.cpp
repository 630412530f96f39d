/*
 * Keeps the video state of the CPS boards and turns register and video RAM contents into what the
 * screen update draws. Writes to video RAM mark single tiles dirty, and cps_register_snapshot
 * decodes the registers and marks a whole layer when its map moves. The tile callbacks then read
 * code and attribute words through the snapshot and apply the game's remaps, ranges and banks. At
 * frame end cps_video_eof copies the CPS1 sprite list or latches the CPS2 bank and priorities for
 * the next draw. The start code creates layers and buffers, and the ROM converters prepare the
 * pixels that the decode lists describe.
 */
#include "drivers/cps1/cps_video.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "devices/eeprom.h"
#include "drivers/cps1/cps_config.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"
#include "video/palette.h"
#include "ui/ui_message.h"

uint16_t* cps_regs = nullptr;
uint32_t cps_regs_size = 0;
uint16_t* cps_gfxram = nullptr;
uint32_t cps_gfxram_size = 0;
uint16_t* cps_objram1 = nullptr;
uint16_t* cps_objram2 = nullptr;
uint16_t* cps2_output_regs = nullptr;
int cps_version = 0;

CpsSnapshot cps_snapshot;
// The palette words last converted; cps_palette_update compares against them to skip unchanged
// colours.
uint16_t* cps_palette_shadow = nullptr;
bool cps_palette_convert_all = false;
uint16_t* cps_sprite_buffer = nullptr;
// 512 bytes hold the largest tile, 32 x 32 pixels at two pixels a byte, so one blank serves the
// three layers.
uint8_t cps_blank_tile[512];
// Indexed by layer number plus one.
int cps_palette_bases[4];
TileLayer* cps_layers[3];

int cps2_objram_bank = 0;
// The bank the screen update reads, taken from cps2_objram_bank at frame end so that a switch
// during the frame does not change the list being drawn.
int cps2_objram_bank_latched = 0;
int cps2_layer_priority = 0;

const CpsTileLayerOps cps_tilelayer_real_ops = {
    tilelayer_create,    tilelayer_mark_tile_dirty, tilelayer_mark_all_dirty,
    tilelayer_set_enable, tilelayer_set_split_masks, tilelayer_set_scroll_rows,
    tilelayer_set_scroll_x, tilelayer_set_scroll_y, tilelayer_draw,
};
CpsTileLayerOps cps_tilelayer_ops = cps_tilelayer_real_ops;

const CpsEepromLines cps_eeprom_real_lines = {eeprom_data_in_w, eeprom_reset_w, eeprom_clock_w, eeprom_data_out_r};
CpsEepromLines cps_eeprom_lines = cps_eeprom_real_lines;

namespace {

// map_base masks its result with 0x3c000 and cannot return this, so the first snapshot after a
// start sees a change on each layer.
constexpr uint32_t NO_BASE = 0xffffffffu;

// Video RAM words are written under a mask whose set bits keep the old bits.
inline uint16_t masked(uint16_t old, uint16_t data, uint16_t mem_mask) {
  // Old 0x1234, data 0xabcd and mask 0xff00 give 0x12cd.
  return uint16_t((old & mem_mask) | (data & ~mem_mask));
}

// The config test lets register accesses work before the video start has chosen a row; they then
// count as plain registers.
bool eeprom_port(uint32_t offset) {
  return offset == CPS_REG_EEPROM_PORT && cps1_game_config != nullptr &&
         cps1_game_config->kludge == CPS_KLUDGE_EEPROM;
}

// Offsets selected by a base register: tile maps in 16 KB steps, tables in 2 KB steps.
inline uint32_t map_base(int reg) { return (uint32_t(cps_regs[reg]) << 8) & 0x3c000; }
// 0x90c0 gives 0x90c000, masked to byte offset 0xc000.
inline uint32_t table_base(int reg) { return (uint32_t(cps_regs[reg]) << 8) & 0x3f800; }

bool is_cps2() { return cps_version != 1; }

// What the three scroll layers differ in.
struct ScrollLayer {
  int gfx;            // gfx set
  uint32_t bank_step; // elements per bank
};
// Indexed by layer number from 0; sprites share set 1 with scroll 2.
constexpr ScrollLayer scroll_layers[3] = {{0, 0x8000}, {1, 0x4000}, {2, 0x1000}};

// Fills tile_desc for a tile of scroll layer n whose code is already
// remapped; blank draws the blank tile instead.
void describe_tile(int n, uint32_t code, uint16_t attr, bool blank) {
  const GfxSet* set = Machine->gfx[scroll_layers[n].gfx];
  uint32_t element = 0;
  if (set != nullptr && set->total_elements != 0) {
    // The remainder keeps the element inside the set whatever code the program wrote. With bank 2,
    // scroll 2 code 0x123 gives 0x8123 before it.
    element = (uint32_t(cps1_game_config->bank[n]) * scroll_layers[n].bank_step + code) % set->total_elements;
  } else {
    blank = true;
  }
  tile_desc.tile_code = element;
  // Attribute bits 5-6 become flag bits 0-1, and bits 7-8 pick one of the four split groups whose
  // masks cps_set_split_masks sets.
  tile_desc.flags = ((attr >> 5) & 3) | tile_split_group((attr >> 7) & 3);
  tile_desc.palette = nullptr;
  tile_desc.pen_usage = 0;
  tile_desc.pen_data = cps_blank_tile;
  if (set != nullptr) {
    if (set->colortable != nullptr)
      tile_desc.palette = set->colortable + ((attr & 0x1f) + uint32_t(cps_palette_bases[n + 1])) * set->color_granularity;
    if (set->flags & GFXSET_PACKED) tile_desc.flags |= TILE_PACKED;
    if (set->flags & GFXSET_COLS) tile_desc.flags |= TILE_TRANSPOSED;
    if (!blank) {
      tile_desc.pen_data = set->pixels + size_t(element) * size_t(set->element_modulo);
      tile_desc.pen_usage = set->pen_usage != nullptr ? set->pen_usage[element] : 0;
    }
  }
  if (blank) {
    tile_desc.pen_data = cps_blank_tile;
    tile_desc.pen_usage = 0x8000;  // pen 15 only: fully transparent
  }
}

// Code and attribute words of tile t of scroll layer n.
inline uint16_t tile_word(int n, int t, int word) {
  return cps_gfxram_word(cps_snapshot.scroll_base[n] + uint32_t(t) * 4 + uint32_t(word) * 2);
}

// Sorts each half, then swaps the two middle quarters, in units of 8 bytes. Units 0 to 7 come out
// as 0 2 4 6 1 3 5 7: even ones first, then odd. The halving works for powers of two from 2 up; a
// count such as 12 reaches 6 and ends the program.
void unshuffle(uint8_t* buffer, int units) {
  if (units == 2 || units == 0) return;
  if (units % 4 != 0) {
    errorlog_printf("cps2_unshuffle: %d units is not a multiple of 4\n", units);
    std::exit(1);
  }
  const int half = units / 2;
  unshuffle(buffer, half);
  unshuffle(buffer + size_t(half) * 8, half);
  uint8_t t[8];
  for (int i = 0; i < half / 2; i++) {
    uint8_t* a = buffer + size_t(half / 2 + i) * 8;
    uint8_t* b = buffer + size_t(half + i) * 8;
    std::memcpy(t, a, 8);
    std::memcpy(a, b, 8);
    std::memcpy(b, t, 8);
  }
}

}  // namespace

// Byte offsets past the end read as 0, so a base register pointing outside the RAM does no harm to
// its readers.
uint16_t cps_gfxram_word(uint32_t byte_offset) {
  if (cps_gfxram == nullptr || byte_offset >= cps_gfxram_size / 2 * 2) return 0;
  return cps_gfxram[byte_offset / 2];
}

uint16_t cpsb_register_r(uint32_t offset, uint16_t) {
  if (eeprom_port(offset)) return cps1_eeprom_port_r(0, 0);
  if (offset >= CPS_REGS_WORDS) return 0;
  return cps_regs[offset];
}

// The EEPROM port is tested before the range, as in the read, so its writes go to the device and
// leave the register array unchanged.
void cpsb_register_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if (eeprom_port(offset)) {
    cps1_eeprom_port_w(0, data, mem_mask);
    return;
  }
  if (offset >= CPS_REGS_WORDS) return;
  cps_regs[offset] = masked(cps_regs[offset], data, mem_mask);
}

uint16_t cps1_eeprom_port_r(uint32_t, uint16_t) { return uint16_t(cps_eeprom_lines.data_out()); }

void cps1_eeprom_port_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  // The three lines sit in the low byte, so a write that does not cover that whole byte is
  // ignored.
  if ((mem_mask & 0xff) != 0) return;
  cps_eeprom_lines.data_in(data & 1);
  cps_eeprom_lines.reset((data & 0x80) == 0 ? 1 : 0);
  // The clock changes last, so the device sees the new data bit and reset level when the edge
  // comes.
  cps_eeprom_lines.clock((data >> 6) & 1);
}

void cps_gfxram_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if (offset >= cps_gfxram_size / 2) return;
  const uint16_t old = cps_gfxram[offset];
  const uint16_t now = masked(old, data, mem_mask);
  // Rewriting the same value leaves the tile clean and saves redrawing it.
  if (now == old) return;
  cps_gfxram[offset] = now;
  // Gives the map's 16 KB page in the form the base registers use, and the tile number inside it.
  // Word offset 0x2002 is byte 0x4004: page 0x40, tile 1. The loop goes through the three layers
  // because several can show the same page.
  const uint32_t page = (offset >> 7) & 0x3c0;
  const int tile = int((offset >> 1) & 0xfff);
  for (int n = 0; n < 3; n++)
    if ((cps_regs[CPS_REG_SCROLL1_BASE + n] & 0x3c0) == page && cps_layers[n] != nullptr)
      cps_tilelayer_ops.mark_tile_dirty(cps_layers[n], tile);
}

void cps2_objram_bank_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0xff) == 0) cps2_objram_bank = data & 1;
}

namespace {

// The object RAM banks repeat every 8 KB on the bus.
constexpr uint32_t OBJRAM_WORD_MASK = CPS_OBJRAM_BYTES / 2 - 1;

void objram_write(uint16_t* bank, uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if (bank == nullptr) return;
  // Masking folds the repeats onto one bank, which needs the bank size to be a power of two.
  offset &= OBJRAM_WORD_MASK;
  bank[offset] = masked(bank[offset], data, mem_mask);
}

}  // namespace

// This window and the second one always reach opposite banks; setting the bank bit swaps them.
void cps2_objram1_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  objram_write(cps2_objram_bank ? cps_objram2 : cps_objram1, offset, data, mem_mask);
}

void cps2_objram2_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  objram_write(cps2_objram_bank ? cps_objram1 : cps_objram2, offset, data, mem_mask);
}

uint16_t cps2_objram2_r(uint32_t offset, uint16_t) {
  const uint16_t* bank = cps2_objram_bank ? cps_objram1 : cps_objram2;
  return bank != nullptr ? bank[offset & OBJRAM_WORD_MASK] : 0;
}

// The map is stored in columns, as two strips of 32 rows. Column 1, row 33 is 1 + 32 + 2048 =
// 2081.
int cps_scroll1_map(int c, int r, int, int) { return (r & 0x1f) + ((c & 0x3f) << 5) + ((r & 0x20) << 6); }
// The same scheme with four strips of 16 rows, 1024 tiles each.
int cps_scroll2_map(int c, int r, int, int) { return (r & 0x0f) + ((c & 0x3f) << 4) + ((r & 0x30) << 6); }
// Eight strips of 8 rows, 512 tiles each.
int cps_scroll3_map(int c, int r, int, int) { return (r & 0x07) + ((c & 0x3f) << 3) + ((r & 0x38) << 6); }

void cps_scroll1_tile_info(int offset) {
  uint32_t code = tile_word(0, offset, 0);
  const uint16_t attr = tile_word(0, offset, 1);
  // The remap comes before the test for the blank code 0x20 and before the bank is added.
  if (cps1_game_config->kludge == CPS_KLUDGE_KNIGHTS && code == 0xf020) code = 0x8820;
  describe_tile(0, code, attr, code == 0x20);
  tile_desc.row_skip = 8;  // each row is the right half of 16 pixels
}

void cps_scroll2_tile_info(int offset) {
  const uint32_t code = tile_word(1, offset, 0);
  const uint16_t attr = tile_word(1, offset, 1);
  const Cps1GameConfig* cfg = cps1_game_config;
  bool blank = int32_t(code) < cfg->scroll2_first || int32_t(code) > cfg->scroll2_last;
  if (cfg->kludge == CPS_KLUDGE_MERCS && code >= 0x1e00 && code <= 0x53ff) blank = true;
  describe_tile(1, code, attr, blank);
}

// The range test below sees the remapped code, so a row's scroll 3 limits have to be given in
// remapped codes.
void cps_scroll3_tile_info(int offset) {
  uint32_t code = tile_word(2, offset, 0);
  const uint16_t attr = tile_word(2, offset, 1);
  const Cps1GameConfig* cfg = cps1_game_config;
  switch (cfg->kludge) {
    case CPS_KLUDGE_3WONDERS:
      if (code <= 0xdff) code += 0x1000;
      break;
    case CPS_KLUDGE_XMCOTA:
      if (code >= 0x5800) code -= 0x4000;
      break;
    case CPS_KLUDGE_SSF2T:
      if (code <= 0x55ff) code += 0x4000;
      break;
    default:
      break;
  }
  const bool blank = int32_t(code) < cfg->scroll3_first || int32_t(code) > cfg->scroll3_last;
  describe_tile(2, code, attr, blank);
}

// Decodes the registers for drawing. Needs the game's row to be set and cps_regs to be mapped.
void cps_register_snapshot() {
  for (int n = 0; n < 3; n++) {
    const uint32_t base = map_base(CPS_REG_SCROLL1_BASE + n);
    // A moved base makes the cached tiles of that layer wrong, while an unchanged one keeps them,
    // so calling this several times a frame is cheap.
    if (base != cps_snapshot.scroll_base[n]) {
      cps_snapshot.scroll_base[n] = base;
      if (cps_layers[n] != nullptr) cps_tilelayer_ops.mark_all_dirty(cps_layers[n]);
    }
  }
  cps_snapshot.sprite_base = table_base(CPS_REG_SPRITE_BASE);
  cps_snapshot.rowscroll_base = table_base(CPS_REG_ROWSCROLL_BASE);
  cps_snapshot.palette_base = table_base(CPS_REG_PALETTE_BASE);

  int* scroll[10] = {&cps_snapshot.scroll1x, &cps_snapshot.scroll1y, &cps_snapshot.scroll2x, &cps_snapshot.scroll2y,
                     &cps_snapshot.scroll3x, &cps_snapshot.scroll3y, &cps_snapshot.starsb_x, &cps_snapshot.starsb_y,
                     &cps_snapshot.starsa_x, &cps_snapshot.starsa_y};
  // The ten registers are consecutive and the pointer list follows their order, with star layer B
  // before A.
  for (int i = 0; i < 10; i++) *scroll[i] = cps_regs[CPS_REG_SCROLL1_X + i];

  const Cps1GameConfig* cfg = cps1_game_config;
  const int ctl = cps_regs[cfg->layer_control / 2];
  for (int n = 0; n < 3; n++)
    if (cps_layers[n] != nullptr) cps_tilelayer_ops.set_enable(cps_layers[n], ctl & cfg->layer_enable_mask[n]);
  cps_snapshot.starsa_enable = ctl & cfg->layer_enable_mask[3];
  cps_snapshot.starsb_enable = ctl & cfg->layer_enable_mask[4];

  int known = 0;
  for (int m : cfg->layer_enable_mask) known |= m;
  // Reports an enable bit the game's row does not know. The mask leaves out bits 6-13, which hold
  // the layer order.
  if ((ctl & ~known) & 0xc03e) ui_post_message("layer %02x contact VORNDEV", ctl & 0xc03f);
}

void cps_set_split_masks() {
  for (int i = 0; i < 4; i++) {
    uint32_t front = 0xffff;
    // Register bits are inverted: 0x0001 gives 0xfffe. Offset 0 stands for no register and keeps
    // 0xffff.
    if (cps1_game_config != nullptr && cps1_game_config->priority[i] != 0)
      front = ~uint32_t(cps_regs[cps1_game_config->priority[i] / 2]) & 0xffff;
    for (TileLayer* layer : cps_layers) cps_tilelayer_ops.set_split_masks(layer, i, front, 0x8000);
  }
}

int cps1_video_start() {
  cps_version = 1;
  return cps_video_start_common();
}

bool cps2_opcode_image_ready = true;

int cps2_video_start() {
  if (!cps2_opcode_image_ready) {
    errorlog_printf("cps2_video_start: no opcode image\n");
    return 1;
  }
  // A version of 99 set beforehand is kept; it still counts as CPS2, since is_cps2 tests for
  // anything but 1.
  if (cps_version != 99) cps_version = 2;
  return cps_video_start_common();
}

namespace {

// The CPS1 sprite list as the last frame end copied it: the next frame draws
// it, so a state holds it.  The register snapshot is taken again before
// every use (the draw, the frame end); the palette words last converted are
// not kept: after a load the next draw converts the whole palette.
void cps_video_after_load() { cps_palette_convert_all = true; }

void cps_video_register_state() {
  // The hook stands for both entries, so a repeated start adds neither twice. CPS2 draws from
  // object RAM and does not save the buffer.
  if (state_save_postload_registered(cps_video_after_load)) return;
  state_save_postload_add(cps_video_after_load);
  if (!is_cps2()) state_save_add_u16("cps_video", 0, "cps_sprite_buffer", cps_sprite_buffer, 0x400);
}

}  // namespace

// Expects cps_version to be set and cps_regs to be mapped. Returns 0 on success, 1 if a layer is
// missing and -1 if a buffer cannot be allocated.
int cps_video_start_common() {
  cps1_find_game_config();

  constexpr TileDescFn descs[3] = {cps_scroll1_tile_info, cps_scroll2_tile_info, cps_scroll3_tile_info};
  constexpr TileMemoryMapFn maps[3] = {cps_scroll1_map, cps_scroll2_map, cps_scroll3_map};
  for (int n = 0; n < 3; n++) {
    // Tile sizes 8, 16 and 32, in 64 x 64 maps.
    const int size = 8 << n;
    cps_layers[n] = cps_tilelayer_ops.create(descs[n], maps[n], TILELAYER_SPLIT, size, size, 64, 64);
  }
  if (cps_layers[0] == nullptr || cps_layers[1] == nullptr || cps_layers[2] == nullptr) return 1;

  cps_set_split_masks();

  std::memset(cps_blank_tile, 0xff, sizeof cps_blank_tile);

  // Frees the buffers of an earlier start, so a restart does not leak them.
  cps_video_stop();
  // Zeroed words convert to black on both boards, and the colours are set to black below, so
  // shadow and palette agree and no full conversion is needed.
  cps_palette_shadow = new (std::nothrow) uint16_t[0x1000]();
  if (cps_palette_shadow == nullptr) return -1;
  for (int i = 0; i < 0x1000; i++) palette_set_color(i, 0, 0, 0);
  cps_palette_convert_all = false;
  cps_sprite_buffer = new (std::nothrow) uint16_t[0x400]();
  if (cps_sprite_buffer == nullptr) return -1;

  if (cps_gfxram != nullptr) std::memset(cps_gfxram, 0, cps_gfxram_size);
  if (cps_regs != nullptr) std::memset(cps_regs, 0, cps_regs_size);
  if (is_cps2()) {
    if (cps_objram1 != nullptr) std::memset(cps_objram1, 0, CPS_OBJRAM_BYTES);
    if (cps_objram2 != nullptr) std::memset(cps_objram2, 0, CPS_OBJRAM_BYTES);
  }

  constexpr uint16_t defaults[6] = {0x9200, 0x9000, 0x9040, 0x9080, 0x9100, 0x90c0};
  // Has to follow the clearing of the registers and come before the snapshot that decodes them.
  for (int i = 0; i < 6; i++) cps_regs[i] = defaults[i];

  if (cps1_game_config == nullptr) {
    errorlog_printf("cps1_game_config hasn't been set up yet");
    return -1;
  }

  for (uint32_t& base : cps_snapshot.scroll_base) base = NO_BASE;
  cps_register_snapshot();
  cps_register_snapshot();
  cps_video_register_state();
  constexpr int bases[4] = {0, 32, 64, 96};
  for (int i = 0; i < 4; i++) cps_palette_bases[i] = bases[i];
  return 0;
}

// Nulling the pointers makes a second call harmless and lets the palette and sprite code see that
// there is nothing to work on.
void cps_video_stop() {
  delete[] cps_palette_shadow;
  cps_palette_shadow = nullptr;
  delete[] cps_sprite_buffer;
  cps_sprite_buffer = nullptr;
}

void cps_video_eof() {
  // Refreshes sprite_base first, so the copy below follows the register as it stands at frame end.
  cps_register_snapshot();
  if (is_cps2()) {
    if (cps2_output_regs != nullptr) cps2_layer_priority = cps2_output_regs[2];
    cps2_objram_bank_latched = cps2_objram_bank;
  } else if (cps_sprite_buffer != nullptr) {
    // 256 entries of 4 words. The copy delays CPS1 sprites to the next draw.
    for (uint32_t i = 0; i < 0x400; i++) cps_sprite_buffer[i] = cps_gfxram_word(cps_snapshot.sprite_base + i * 2);
  }
}

// Turns 4 bytes, one per bit plane, into 8 packed pixels, the leftmost in the low half of the
// first byte. {0x80, 0, 0x80, 0} is pen 5 followed by zeros and becomes {5, 0, 0, 0}. It works in
// place, so a second run would scramble the data.
void cps_gfx_to_packed() {
  uint8_t* p = mem_region_base(REGION_GFX1);
  const uint32_t groups = mem_region_size(REGION_GFX1) / 4;
  if (p == nullptr) return;
  for (uint32_t g = 0; g < groups; g++, p += 4) {
    uint32_t word = 0;
    for (int j = 0; j < 8; j++) {
      const int bit = 7 - j;
      const uint32_t pen = ((p[0] >> bit) & 1) | (((p[1] >> bit) & 1) << 1) | (((p[2] >> bit) & 1) << 2) |
                           (((p[3] >> bit) & 1) << 3);
      word |= pen << (4 * j);
    }
    // Storing byte by byte keeps the result the same on hosts of either byte order.
    for (int b = 0; b < 4; b++) p[b] = uint8_t(word >> (8 * b));
  }
}

void cps2_unshuffle(uint8_t* buffer, int units) { unshuffle(buffer, units); }

void cps2_gfx_unshuffle() {
  // 2 MB is 262144 units of 8 bytes, a power of two as the halving needs.
  constexpr uint32_t block = 0x200000;
  uint8_t* base = mem_region_base(REGION_GFX1);
  const uint32_t size = mem_region_size(REGION_GFX1);
  if (base != nullptr) {
    for (uint32_t start = 0; start < size; start += block) {
      if (size - start < block) {
        errorlog_printf("cps2_gfx_unshuffle: the last %u bytes of GFX 1 are not a whole block, left as they are\n",
                        size - start);
        break;
      }
      cps2_unshuffle(base + start, int(block / 8));
    }
  }
  // Runs after a short last block too, so the whole region ends up packed.
  cps_gfx_to_packed();
}

namespace {

// Raw 4-plane layouts over the whole region: the ROM holds packed pixels
// after cps_gfx_to_packed, 16 pixels (8 bytes) a line of a 16 x 8 block.
constexpr GfxSetLayout raw_layout(uint16_t size, uint32_t x_offset, uint32_t line_modulo, uint16_t increment) {
  // Offsets and increments count bits: a line of 16 pixels takes 64, and 16 such lines take 1024.
  GfxSetLayout l{};
  l.width = size;
  l.height = size;
  l.total = rgn_frac(1, 1);
  l.planes = 4;
  l.plane_offset[0] = RAW_LAYOUT_MARKER;
  l.x_offset[0] = x_offset;
  l.y_offset[0] = line_modulo;
  l.element_increment = increment;
  return l;
}
// Starts 32 bits in, at the right half of a 16 x 8 block; the 512-bit increment steps over the
// full block.
constexpr GfxSetLayout cps_tile8_layout = raw_layout(8, 32, 64, 512);
constexpr GfxSetLayout cps_tile16_layout = raw_layout(16, 0, 64, 1024);
// 32 lines of 128 bits are 4096 bits, the 512 bytes of the blank tile.
constexpr GfxSetLayout cps_tile32_layout = raw_layout(32, 0, 128, 4096);

}  // namespace

// The position in the list is the set number that scroll_layers and the sprite code use, so the
// order must stay 8, 16, 32. The entry with region -1 ends it.
const GfxDecodeEntry cps_gfx_decode_list[] = {
    {REGION_GFX1, 0, &cps_tile8_layout, 0, 0x100},
    {REGION_GFX1, 0, &cps_tile16_layout, 0, 0x100},
    {REGION_GFX1, 0, &cps_tile32_layout, 0, 0x100},
    {-1, 0, nullptr, 0, 0},
};

// The CPS2 board's own list, with the same values.
const GfxDecodeEntry cps2_gfx_decode_list[] = {
    {REGION_GFX1, 0, &cps_tile8_layout, 0, 0x100},
    {REGION_GFX1, 0, &cps_tile16_layout, 0, 0x100},
    {REGION_GFX1, 0, &cps_tile32_layout, 0, 0x100},
    {-1, 0, nullptr, 0, 0},
};
