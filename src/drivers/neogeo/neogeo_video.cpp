// Neo-Geo video: video RAM port, palette banks, sprite tiles and the sprite
// list walk.
#include "drivers/neogeo/neogeo_video.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_pixels.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"
#include "video/gfx.h"
#include "video/palette.h"

uint16_t* neo_vram = nullptr;
uint16_t neo_vram_addr = 0;
uint16_t neo_vram_modulo = 1;
uint16_t* neo_palette_ram[2] = {nullptr, nullptr};
int32_t neo_palette_bank = 0;
int32_t neo_palette_dirty = 0;
int32_t neo_fix_bank = 0;
uint32_t neo_sprite_tile_count = 0;
std::array<bool, 3> neo_tile_bank_ok = {false, false, false};
int32_t neo_last_drawn_line = 0;
bool neo_pen_shuffles = neo_pixels::cpu_shuffles();

namespace {

// Sprite ROM (region 0x8a) as found by the video start.
uint8_t* sprite_rom = nullptr;

// Test hook: allocation number that fails in the next video start (0 = none).
int allocation_failure_at = 0;
int allocation_count = 0;

template <typename T>
T* video_alloc(size_t n) {
  if (++allocation_count == allocation_failure_at) return nullptr;
  return new (std::nothrow) T[n]();
}

// A 4-plane layout of square tiles with the given plane and x offsets and
// lines y_step bits apart.
constexpr GfxSetLayout square_layout(int size, uint32_t total, const uint32_t (&planes)[4], const uint32_t* x,
                                     uint32_t y_step, uint16_t increment) {
  GfxSetLayout l{};
  l.width = l.height = uint16_t(size);
  l.total = total;
  l.planes = 4;
  for (int i = 0; i < 4; i++) l.plane_offset[i] = planes[i];
  for (int i = 0; i < size; i++) {
    l.x_offset[i] = x[i];
    l.y_offset[i] = y_step * uint32_t(i);
  }
  l.element_increment = increment;
  return l;
}

constexpr uint32_t kFixPlanes[4] = {0, 1, 2, 3};
constexpr uint32_t kFixX[8] = {132, 128, 196, 192, 4, 0, 68, 64};
constexpr uint32_t kSpritePlanes[4] = {24, 8, 16, 0};
constexpr uint32_t kSpriteX[16] = {519, 518, 517, 516, 515, 514, 513, 512, 7, 6, 5, 4, 3, 2, 1, 0};

// Horizontal shrink: row z marks with 1 the pixels, in drawing order, that a
// tile of horizontal shrink z shows (z + 1 of them).
constexpr uint8_t kShrinkTable[16][16] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
    {0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0},
    {0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0},
    {1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0}, {1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0},
    {1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1},
    {1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

// The rows as masks, pixel j of the drawing order in bit 15 - j.
constexpr std::array<uint16_t, 16> make_shrink_masks() {
  std::array<uint16_t, 16> m{};
  for (int z = 0; z < 16; z++)
    for (int j = 0; j < 16; j++) m[z] = uint16_t(m[z] | (kShrinkTable[z][j] << (15 - j)));
  return m;
}
constexpr std::array<uint16_t, 16> kShrinkRows = make_shrink_masks();

constexpr NeoLineSteps make_full_line_steps() {
  NeoLineSteps s{};
  for (int k = 1; k < 16; k++) s[k] = 1;
  return s;
}

// Merge of a 16-bit write: mask bits set keep the old value.
constexpr uint16_t merge(uint16_t old, uint16_t data, uint16_t mask) {
  return static_cast<uint16_t>((old & mask) | (data & ~mask));
}

void release_video_memory() {
  delete[] neo_palette_ram[0];
  delete[] neo_palette_ram[1];
  delete[] neo_vram;
  delete[] neo_work_ram;
  neo_palette_ram[0] = neo_palette_ram[1] = nullptr;
  neo_vram = nullptr;
  neo_work_ram = nullptr;
  sprite_rom = nullptr;
}

int start_failed(const char* why) {
  errorlog_printf("neo_video_start: %s\n", why);
  allocation_failure_at = 0;
  release_video_memory();
  return 1;
}

// After a load the colours of the loaded bank are set again at the next draw.
void video_state_loaded() { neo_palette_dirty = 1; }

// Everything the picture depends on, so that a loaded state draws at once
// what the saved machine showed.
void register_video_state() {
  static const char* const kModule = "neo_video";
  state_save_add_u16(kModule, 0, "neo_vram", neo_vram, int(NEO_VRAM_WORDS));
  state_save_add_u16(kModule, 0, "neo_palette_ram0", neo_palette_ram[0], NEO_PALETTE_COLORS);
  state_save_add_u16(kModule, 0, "neo_palette_ram1", neo_palette_ram[1], NEO_PALETTE_COLORS);
  state_save_add_u16(kModule, 0, "neo_vram_addr", &neo_vram_addr, 1);
  state_save_add_u16(kModule, 0, "neo_vram_modulo", &neo_vram_modulo, 1);
  state_save_add_s32(kModule, 0, "neo_palette_bank", &neo_palette_bank, 1);
  state_save_add_s32(kModule, 0, "neo_fix_bank", &neo_fix_bank, 1);
  state_save_add_u8(kModule, 0, "neo_irq2_control", &neo_irq2_control, 1);
  state_save_add_u8(kModule, 0, "neo_anim_speed", &neo_anim_speed, 1);
  state_save_add_s32(kModule, 0, "neo_anim_frame", &neo_anim_frame, 1);
  state_save_add_s32(kModule, 0, "neo_anim_counter", neo_anim_counter, 2);
  state_save_postload_add(video_state_loaded);
}

void decode_tile(GfxSet* gfx, uint32_t code) {
  if (sprite_rom == nullptr || code >= neo_sprite_tile_count || gfx == nullptr || gfx->pen_usage == nullptr ||
      code >= gfx->total_elements)
    return;
  uint8_t* tile = sprite_rom + size_t(code) * NEO_SPRITE_TILE_BYTES;
  uint8_t src[NEO_SPRITE_TILE_BYTES];
  std::memcpy(src, tile, sizeof src);
  uint32_t words[32];
  uint32_t usage = 0;
  for (int y = 0; y < 16; y++) {
    for (int half = 0; half < 2; half++) {
      // The left half (pixels 0-7) is stored after the right half.
      const uint8_t* b = src + (half == 0 ? 0x40 : 0) + 4 * y;
      uint32_t w = 0;
      for (int i = 0; i < 8; i++) {
        const uint32_t pen = (((b[3] >> i) & 1u) << 3) | (((b[1] >> i) & 1u) << 2) | (((b[2] >> i) & 1u) << 1) |
                             ((b[0] >> i) & 1u);
        w |= pen << (28 - 4 * i);
        usage |= 1u << pen;
      }
      words[2 * y + half] = w;
    }
  }
  std::memcpy(tile, words, sizeof words);
  gfx->pen_usage[code] = usage;
}

// The shown pixels of each shrink row as runs of neighbours: run r takes
// the pixels from drawing position from[r] on to the next len[r] x.
struct ShrinkRuns {
  uint8_t count;
  uint8_t from[16];
  uint8_t len[16];
};
constexpr std::array<ShrinkRuns, 16> make_shrink_runs() {
  std::array<ShrinkRuns, 16> runs{};
  for (int z = 0; z < 16; z++) {
    ShrinkRuns& r = runs[z];
    for (int j = 0; j < 16; j++) {
      if (!kShrinkTable[z][j]) continue;
      if (r.count > 0 && r.from[r.count - 1] + r.len[r.count - 1] == j)
        r.len[r.count - 1]++;
      else
        r.from[r.count] = uint8_t(j), r.len[r.count++] = 1;
    }
  }
  return runs;
}
constexpr std::array<ShrinkRuns, 16> kShrinkRuns = make_shrink_runs();

// The pens of a line in drawing order (pixel j in bits 60 - 4j) moved
// together as shrink row Width - 1 shows them: the i-th shown pixel in
// bits 60 - 4i, nothing after the last.
template <int Width>
inline uint64_t shrink_line(uint64_t u) {
  constexpr ShrinkRuns runs = kShrinkRuns[Width - 1];
  uint64_t out = 0;
  int at = 0;
#pragma GCC unroll 16
  for (int r = 0; r < runs.count; r++) {
    const uint64_t kept = ~0ull << (64 - 4 * runs.len[r]);
    out |= ((u << (4 * runs.from[r])) & kept) >> (4 * at);
    at += runs.len[r];
  }
  return out;
}

// A line's 16 pens, pixel p in bits 60 - 4p, in the mirrored order.
inline uint64_t mirror_line(uint64_t v) {
  v = __builtin_bswap64(v);
  return ((v >> 4) & 0x0f0f0f0f0f0f0f0full) | ((v & 0x0f0f0f0f0f0f0f0full) << 4);
}

// How a tile's lines are stored: pixel by pixel, or 8 or 16 pixels at a
// time (neo_pixels::PenStore), which needs room for them from sx on.
enum class LineStore { pixels, lookup, sums, shuffle };

// The pixels a vector store of a tile Width wide writes.
constexpr int vector_run(int width) { return width <= 8 ? 8 : 16; }

// One decoded tile onto rows y0 to y1.  Width 1 to 16: the tile is that
// many pixels wide (the pixels of shrink row Width - 1) and lies wholly
// left of x_end; Width 0: any width (the shrink mask), pixels at x_end and
// beyond are dropped.  A vector store writes vector_run(Width) pixels, those
// after the shown ones with pen 0.
template <typename Pixel, int Width, LineStore Store>
void draw_tile_lines(void** rows, const uint8_t* tile, const uint32_t* pens, int sx, int x_end, int y0, int y1,
                     int line, int dir, const int8_t* steps, bool flipx, uint16_t shrink,
                     [[maybe_unused]] const void* byte_tables) {
  static_assert(Store == LineStore::pixels || Width > 0, "vector stores of a known width");
#if defined(__SSE2__)
  [[maybe_unused]] neo_pixels::PenTables tables;
  if constexpr (Store == LineStore::shuffle) tables = *static_cast<const neo_pixels::PenTables*>(byte_tables);
  [[maybe_unused]] __m128i base;
  if constexpr (Store == LineStore::sums) base = neo_pixels::sum_base(pens);
#endif
  for (int y = y0, k = 0; y <= y1; y++, k++) {
    line += dir * steps[k];
    uint32_t w[2];  // the line's pixels 0-7 and 8-15; the mask keeps it inside the tile
    std::memcpy(w, tile + 8 * (line & 15), sizeof w);
    const uint64_t v = (uint64_t(w[0]) << 32) | w[1];  // pixel p in bits 60 - 4p up
    Pixel* row = static_cast<Pixel*>(rows[y]);
#if defined(__SSE2__)
    if constexpr (Store != LineStore::pixels) {
      const __m128i bytes = Width == 16 ? neo_pixels::line_pens(v, flipx)
                                        : neo_pixels::line_pens(shrink_line<Width>(flipx ? mirror_line(v) : v), false);
      if constexpr (Store == LineStore::shuffle)
        neo_pixels::put_pens_shuffled<vector_run(Width)>(row + sx, bytes, tables);
      else if constexpr (Store == LineStore::sums)
        neo_pixels::put_pen_sums<vector_run(Width)>(row + sx, bytes, base);
      else
        neo_pixels::put_pens<vector_run(Width), neo_pixels::PenStore::lookup, Width>(row + sx, bytes, pens);
      continue;
    }
#endif
    const uint64_t u = flipx ? mirror_line(v) : v;  // drawing order
    if constexpr (Width == 0) {
      int x = sx;
      for (int j = 0; j < 16; j++) {
        if (!((shrink >> (15 - j)) & 1)) continue;
        if (x < x_end) neo_pixels::put_pen(row[x], uint32_t(u >> (60 - 4 * j)) & 15, pens);
        x++;
      }
    } else {
      // Every shown pixel lands on the next x: no branch per pixel.
      const uint64_t shown = Width == 16 ? u : shrink_line<Width>(u);
      Pixel* out = row + sx;
#pragma GCC unroll 16
      for (int i = 0; i < Width; i++) neo_pixels::put_pen(out[i], uint32_t(shown >> (60 - 4 * i)) & 15, pens);
    }
  }
}

using TileLinesFn = void (*)(void**, const uint8_t*, const uint32_t*, int, int, int, int, int, int, const int8_t*,
                             bool, uint16_t, const void*);

// Index: Width (0 to 16); the vector stores have no Width 0 and store
// pixel by pixel there.
template <typename Pixel, LineStore Store, size_t... W>
constexpr std::array<TileLinesFn, sizeof...(W)> tile_lines_row(std::index_sequence<W...>) {
  return {draw_tile_lines<Pixel, int(W), W == 0 ? LineStore::pixels : Store>...};
}
template <typename Pixel, LineStore Store>
constexpr auto kTileLines = tile_lines_row<Pixel, Store>(std::make_index_sequence<17>());

// The shrink line steps of the next tile of a vertically shrunk sprite.
// Each of its 16 source lines takes zy + 1 from the accumulator; when that
// leaves 0 or less the line is the first of a new output line and 256 is
// added back.  The accumulator lies in 0 to 256 before a step and zy + 1
// below 256, so after source line i the output line count is
// ((i + 1)(zy + 1) - accumulator + 256) / 256, computed without a branch.
[[gnu::always_inline]] inline void fill_shrink_steps(NeoSpriteWalk& w) {
  NeoLineSteps& s = neo_shrink_line_steps;
  s.fill(0);
  const int d = w.zy + 1;
  int t = 256 - w.accumulator;
  for (int i = 0; i < 16; i++) {
    t += d;
    s[t >> 8]++;
  }
  w.line_count = t >> 8;
  w.accumulator = 256 * w.line_count - (t - 256);
}

// The same step for a tile that is not drawn: its line count and the
// accumulator, the steps left as they are.
void skip_shrink_steps(NeoSpriteWalk& w) {
  const int t = 256 - w.accumulator + 16 * (w.zy + 1);
  w.line_count = t >> 8;
  w.accumulator = 256 * w.line_count - (t - 256);
}

}  // namespace

const GfxSetLayout neo_fix_layout = square_layout(8, 4096, kFixPlanes, kFixX, 8, 256);
const GfxSetLayout neo_sprite_layout = square_layout(16, 20, kSpritePlanes, kSpriteX, 32, 1024);
const GfxDecodeEntry neo_gfx_decode_list[] = {
    {REGION_GFX1, 0x00000, &neo_fix_layout, 0, 16},
    {REGION_GFX1, 0x20000, &neo_fix_layout, 0, 16},
    {REGION_GFX1, 0x00000, &neo_sprite_layout, 0, 256},
    {-1, 0, nullptr, 0, 0},
};

const NeoLineSteps neo_full_line_steps = make_full_line_steps();
NeoLineSteps neo_shrink_line_steps = {};

void neo_vidram_offset_16_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  neo_vram_addr = merge(neo_vram_addr, data, mem_mask);
}

void neo_vidram_data_16_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  if (neo_vram == nullptr) return;
  neo_vram[neo_vram_addr] = merge(neo_vram[neo_vram_addr], data, mem_mask);
  neo_vram_addr = static_cast<uint16_t>(neo_vram_addr + neo_vram_modulo);
}

uint16_t neo_vidram_data_16_r(uint32_t, uint16_t) { return neo_vram == nullptr ? 0 : neo_vram[neo_vram_addr]; }

void neo_vidram_modulo_16_w(uint32_t, uint16_t data, uint16_t mem_mask) {
  neo_vram_modulo = merge(neo_vram_modulo, data, mem_mask);
}

uint16_t neo_vidram_modulo_16_r(uint32_t, uint16_t) { return neo_vram_modulo; }

uint16_t neo_paletteram_16_r(uint32_t offset, uint16_t) {
  const uint16_t* bank = neo_palette_ram[neo_palette_bank & 1];
  return bank == nullptr ? 0 : bank[offset % NEO_PALETTE_COLORS];
}

void neo_paletteram_16_w(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  uint16_t* bank = neo_palette_ram[neo_palette_bank & 1];
  if (bank == nullptr) return;
  offset %= NEO_PALETTE_COLORS;
  const uint16_t word = merge(bank[offset], data, mem_mask);
  if (word == bank[offset]) return;
  bank[offset] = word;
  const NeoRgb c = neo_palette_rgb(word);
  palette_set_color(static_cast<int>(offset), c.r, c.g, c.b);
}

void neo_palette_bank0_16_w(uint32_t, uint16_t, uint16_t) {
  if (neo_palette_bank == 0) return;
  neo_palette_bank = 0;
  neo_palette_dirty = 1;
}

void neo_palette_bank1_16_w(uint32_t, uint16_t, uint16_t) {
  if (neo_palette_bank == 1) return;
  neo_palette_bank = 1;
  neo_palette_dirty = 1;
}

void neo_board_fix_16_w(uint32_t, uint16_t, uint16_t) { neo_fix_bank = 1; }

void neo_game_fix_16_w(uint32_t, uint16_t, uint16_t) { neo_fix_bank = 0; }

int neo_video_start() {
  uint8_t* rom = mem_region_base(REGION_GFX2);
  const uint32_t size = mem_region_size(REGION_GFX2);
  if (rom == nullptr || size < NEO_SPRITE_TILE_BYTES) return start_failed("sprite region 0x8a missing or shorter than one tile");
  GfxSet* gfx = Machine->gfx[NEO_SPRITE_GFX];
  if (gfx == nullptr) return start_failed("no sprite gfx set");
  if (neo_work_ram == nullptr) return start_failed("no 68000 work RAM");

  allocation_count = 0;
  const uint32_t count = size / NEO_SPRITE_TILE_BYTES;
  uint32_t* usage = video_alloc<uint32_t>(count);
  if (usage == nullptr) return start_failed("out of memory for the sprite pen usage");
  neo_sprite_tile_count = count;
  neo_tile_bank_ok = {count > 0x10000, count > 0x20000, count > 0x40000};
  delete[] gfx->pen_usage;
  gfx->pen_usage = usage;
  gfx->total_elements = count;
  sprite_rom = rom;

  neo_palette_ram[0] = video_alloc<uint16_t>(NEO_PALETTE_COLORS);
  neo_palette_ram[1] = video_alloc<uint16_t>(NEO_PALETTE_COLORS);
  neo_vram = video_alloc<uint16_t>(NEO_VRAM_WORDS);
  allocation_failure_at = 0;
  if (neo_palette_ram[0] == nullptr || neo_palette_ram[1] == nullptr || neo_vram == nullptr)
    return start_failed("out of memory for the palette banks or the video RAM");

  neo_palette_bank = 0;
  neo_vram_modulo = 1;
  neo_vram_addr = 0;
  neo_fix_bank = 0;
  neo_palette_dirty = 0;
  register_video_state();
  return 0;
}

void neo_video_stop() { release_video_memory(); }

void neo_video_fail_allocation(int n) { allocation_failure_at = n; }

void neo_decode_sprite_tile(uint32_t code) { decode_tile(Machine->gfx[NEO_SPRITE_GFX], code); }

namespace {

// What the tile drawer needs of the bitmap, the clip and gfx set 2, found
// once for many tiles.  ok is false when no tile can be looked at, pixels
// is false on a bitmap whose depth the drawer does not store.
struct TileTarget {
  bool ok = false;
  bool pixels = false;
  void** rows = nullptr;
  bool wide = false;  // 32-bit pixels, else 16-bit
  int x_end = 0;      // the rows' end, right margin included
  int min_y = 0, max_y = 0;
  GfxSet* gfx = nullptr;
  uint32_t draw = 0;  // the number of the draw, for the colour notes
  // The line loops of the rows' depth, by width: pixel by pixel, and the
  // vector stores (no sums on 32-bit rows).
  const TileLinesFn* pixel_lines = nullptr;
  const TileLinesFn* lookup_lines = nullptr;
  const TileLinesFn* sum_lines = nullptr;
  const TileLinesFn* shuffle_lines = nullptr;
};

// What the tiles of one strip share: their x and width.  fn is the line
// loop when it does not hang on the colour code (nullptr with vector true).
struct TileColumn {
  bool shown = false;  // false: no tile of the strip is looked at
  bool vector = false;
  TileLinesFn fn = nullptr;
  int sx = 0, width = 16;
  uint16_t shrink = 0;
};

// What the drawer found of each colour code in one draw: whether its pens
// run on from its first, and its byte tables for the shuffles.  A note
// holds for the draw whose number it carries: the colours hold still
// through a draw, not from one to the next.
struct ColourNotes {
  uint32_t runs_on_draw[256] = {};
  bool runs_on[256] = {};
#if defined(__SSE2__)
  uint32_t tables_draw[256] = {};
  neo_pixels::PenTables tables[256];
#endif
};
ColourNotes colour_notes;
uint32_t draw_count = 0;

uint32_t next_draw() {
  if (++draw_count == 0) {
    colour_notes = ColourNotes{};
    draw_count = 1;
  }
  return draw_count;
}

TileTarget tile_target(HostBitmap* bitmap, const GfxSet* gfx, const ClipRect& clip) {
  TileTarget t;
  t.draw = next_draw();
  const int bytes = bitmap_pixel_bytes(bitmap->depth);
  if (neo_sprite_tile_count == 0 || sprite_rom == nullptr || gfx == nullptr || gfx->pen_usage == nullptr ||
      gfx->colortable == nullptr)
    return t;
  t.ok = true;
  t.pixels = bytes == 2 || bytes == 4;
  t.rows = bitmap->line;
  t.wide = bytes == 4;
  t.x_end = bitmap_row_pixels(bitmap->width) - BITMAP_MARGIN;
  // The bitmap's rows, margins included, bound the clip.
  t.min_y = std::max(clip.min_y, -BITMAP_MARGIN);
  t.max_y = std::min(clip.max_y, bitmap->height + BITMAP_MARGIN - 1);
  t.gfx = const_cast<GfxSet*>(gfx);
  if (t.wide) {
    t.pixel_lines = kTileLines<uint32_t, LineStore::pixels>.data();
    t.lookup_lines = kTileLines<uint32_t, LineStore::lookup>.data();
    t.shuffle_lines = kTileLines<uint32_t, LineStore::shuffle>.data();
  } else {
    t.pixel_lines = kTileLines<uint16_t, LineStore::pixels>.data();
    t.lookup_lines = kTileLines<uint16_t, LineStore::lookup>.data();
    t.sum_lines = kTileLines<uint16_t, LineStore::sums>.data();
    t.shuffle_lines = kTileLines<uint16_t, LineStore::shuffle>.data();
  }
  return t;
}

// The column of tiles at sx, zoom_x wide.
TileColumn tile_column(const TileTarget& t, int sx, int zoom_x) {
  TileColumn c;
  c.shown = sx > -16 && t.ok;
  c.sx = sx;
  c.width = std::clamp(zoom_x, 1, 16);
  c.shrink = kShrinkRows[c.width - 1];
  if (!c.shown || !t.pixels) return c;
  if (sx + c.width > t.x_end)
    c.fn = t.pixel_lines[0];
  else if (!neo_pixels::kVectorPens || sx + vector_run(c.width) > t.x_end)
    c.fn = t.pixel_lines[c.width];
  else
    c.vector = true;
  return c;
}

bool runs_on(const TileTarget& t, int colour, const uint32_t* pens) {
  if (colour < 0 || colour >= 256) return neo_pixels::pens_run_on(pens);
  ColourNotes& notes = colour_notes;
  if (notes.runs_on_draw[colour] != t.draw) {
    notes.runs_on[colour] = neo_pixels::pens_run_on(pens);
    notes.runs_on_draw[colour] = t.draw;
  }
  return notes.runs_on[colour];
}

#if defined(__SSE2__)
// The byte tables of a colour code in this draw; spare holds those of a code
// beyond the notes.
const neo_pixels::PenTables* byte_tables(const TileTarget& t, int colour, const uint32_t* pens,
                                         neo_pixels::PenTables& spare) {
  auto make = [&](neo_pixels::PenTables& into) {
    into = t.wide ? neo_pixels::pen_tables<uint32_t>(pens) : neo_pixels::pen_tables<uint16_t>(pens);
    return &into;
  };
  if (colour < 0 || colour >= 256) return make(spare);
  ColourNotes& notes = colour_notes;
  if (notes.tables_draw[colour] == t.draw) return &notes.tables[colour];
  notes.tables_draw[colour] = t.draw;
  return make(notes.tables[colour]);
}
#endif

// Tile code of column c at y sy.
[[gnu::always_inline]] inline void draw_column_tile(const TileTarget& t, const TileColumn& c, uint32_t code,
                                                    int colour, int flipx, int flipy, int sy, int lines) {
  lines = std::clamp(lines, 0, 16);
  const int y0 = std::max(sy, t.min_y);
  const int y1 = std::min(sy + lines - 1, t.max_y);
  if (!c.shown) return;

  GfxSet* gfx = t.gfx;
  if (code >= neo_sprite_tile_count) code %= neo_sprite_tile_count;
  if (code >= gfx->total_elements) return;
  if (gfx->pen_usage[code] == 0) decode_tile(gfx, code);
  if ((gfx->pen_usage[code] & ~1u) == 0 || !t.pixels || y0 > y1) return;

  const int8_t* steps = lines == 16 ? neo_full_line_steps.data() : neo_shrink_line_steps.data();
  // A tile cut at the top goes on from the source line it shows there, so
  // that a shrunk tile drawn in bands shows the lines of one whole draw.
  const int skip = y0 - sy;
  int shown = 0;
  for (int k = 0; k < skip; k++) shown += steps[k];
  const int first = flipy ? 15 - shown : shown;
  const uint32_t* pens = gfx->colortable + colour * 16;
  TileLinesFn fn = c.fn;
  const void* tables = nullptr;
#if defined(__SSE2__)
  neo_pixels::PenTables spare;
#endif
  if (c.vector) {
    if (t.sum_lines != nullptr && runs_on(t, colour, pens)) {
      fn = t.sum_lines[c.width];
    } else if (!neo_pen_shuffles) {
      fn = t.lookup_lines[c.width];
    } else {
      // By byte tables, which a shuffling CPU has with SSE2 only.
      fn = t.shuffle_lines[c.width];
#if defined(__SSE2__)
      tables = byte_tables(t, colour, pens, spare);
#endif
    }
  }
  fn(t.rows, sprite_rom + size_t(code) * NEO_SPRITE_TILE_BYTES, pens, c.sx, t.x_end, y0, y1, first, flipy ? -1 : 1,
     steps + skip, flipx != 0, c.shrink, tables);
}

}  // namespace

void neo_draw_sprite_tile(HostBitmap* bitmap, const GfxSet* gfx, uint32_t code, int colour, int flipx, int flipy,
                          int sx, int sy, int zoom_x, int lines, const ClipRect& clip) {
  const TileTarget t = tile_target(bitmap, gfx, clip);
  draw_column_tile(t, tile_column(t, sx, zoom_x), code, colour, flipx, flipy, sy, lines);
}

namespace {

// The clip test of the walk: a clip more than 8 lines tall, or one that
// starts at the visible area's top line, moves sprites low on the y wheel up.
bool tall_clip(const ClipRect& clip) {
  return clip.max_y - clip.min_y > 8 || clip.min_y == Machine->visible_area.min_y;
}

// Starts sprite n: a new strip from its control words, or the next strip of
// a chain.  False when the sprite draws nothing (no height, or right of the
// screen); its x step is taken all the same once it has a height.
bool start_sprite(NeoSpriteWalk& w, int n, bool tall) {
  const uint16_t shrink = neo_vram[NEO_VRAM_SHRINK + n];
  const uint16_t ypos = neo_vram[NEO_VRAM_YPOS + n];
  const uint16_t xpos = neo_vram[NEO_VRAM_XPOS + n];
  const int zx = (shrink >> 8) & 15;

  if (ypos & 0x40) {
    // Chained: one strip further right, at the chain's y, height and shrink.
    w.sx += w.x_step;
    if (w.sx >= 0x1f0) w.sx -= 0x200;
  } else {
    w.sx = xpos >> 7;
    if (w.sx >= 0x1f0) w.sx -= 0x200;
    w.zy = shrink & 0xff;
    w.height = ypos & 0x3f;
    w.full_mode = w.height == 0x20 ? 1 : w.height > 0x20 ? 2 : 0;
    w.sy = 0x200 - (ypos >> 7);
    if (tall) {
      if (w.sy >= 0x111) w.sy -= 0x200;
      if (w.full_mode == 2 || (w.full_mode == 1 && w.zy == 0xff))
        while (w.sy < 0) w.sy += 2 * w.zy + 2;
    }
    if (w.zy < 0xff && w.height > 0 && w.height < 16)
      w.height = std::min(16, ((w.height * 4096) / (w.zy + 1) + 15) / 16);
    w.height = std::min(w.height, 32);
  }
  if (w.height == 0) return false;
  w.x_step = zx + 1;
  if (w.sx > 319) return false;
  if (w.zy == 0xff)
    w.line_count = 16;
  else
    w.accumulator = 0;
  return true;
}

// The top line of tile t, whose unwrapped top is sy: the strip wraps on
// the y wheel.
[[gnu::always_inline]] inline int wrap_tile_y(const NeoSpriteWalk& w, int t, int sy) {
  if (w.full_mode == 2 || (w.full_mode == 1 && w.zy == 0xff)) {
    if (sy >= 248) sy -= 2 * w.zy + 2;
  } else if (w.full_mode == 1) {
    if (t == 16) sy -= 2 * w.zy + 2;
  } else if (sy >= 273) {
    sy -= 0x200;
  }
  return sy;
}

// Tile t of sprite n's list at (sx, sy), its code and attributes read from
// the video RAM as they stand.
[[gnu::always_inline]] inline void draw_list_tile(const TileTarget& target, const TileColumn& column, int n, int t,
                                                  int sy, int lines) {
  const uint16_t* list = neo_vram + 64 * n;
  uint32_t code = list[2 * t];
  const uint16_t attr = list[2 * t + 1];
  if ((attr & 0x10) && neo_tile_bank_ok[0]) code += 0x10000;
  if ((attr & 0x20) && neo_tile_bank_ok[1]) code += 0x20000;
  if ((attr & 0x40) && neo_tile_bank_ok[2]) code += 0x40000;
  const uint32_t frame = static_cast<uint32_t>(neo_anim_frame);
  if (attr & 0x8)
    code = (code & ~7u) | ((code + frame) & 7);
  else if (attr & 0x4)
    code = (code & ~3u) | ((code + frame) & 3);
  draw_column_tile(target, column, code, attr >> 8, attr & 1, attr & 2, sy, lines);
}

// The sprite list's tile positions as one walk finds them, kept while the
// sprites' control words stay as they were: a later raster band, or the
// next frame, then draws the tiles that touch its lines without walking the
// list again.  Tile codes and attributes are read at each draw.  Only the
// tiles that touch the visible area are kept; a clip beyond it walks.
struct RecordedTile {
  int16_t sy;
  uint16_t sprite;
  uint16_t accumulator;  // the vertical shrink's, before this tile
  uint8_t tile, lines;
};

struct SpriteRecord {
  bool valid = false;
  bool tall = false;
  int min_y = 0, max_y = 0;          // the visible lines it was made for
  uint16_t control[3][NEO_SPRITES];  // the shrink, y and x words walked
  // Each sprite's x, width and vertical shrink as the walk left them.
  int16_t sx[NEO_SPRITES];
  uint8_t x_step[NEO_SPRITES], zy[NEO_SPRITES];
  int count = 0;
  RecordedTile tiles[NEO_SPRITES * 32];
};
SpriteRecord sprite_record;

constexpr uint32_t kControlWords[3] = {NEO_VRAM_SHRINK, NEO_VRAM_YPOS, NEO_VRAM_XPOS};

bool record_holds(bool tall, const ClipRect& visible) {
  const SpriteRecord& r = sprite_record;
  if (!r.valid || r.tall != tall || r.min_y != visible.min_y || r.max_y != visible.max_y) return false;
  for (int i = 0; i < 3; i++)
    if (std::memcmp(r.control[i], neo_vram + kControlWords[i], sizeof r.control[i]) != 0) return false;
  return true;
}

// One sprite of the walk: its tiles inside clip drawn, and, with a record,
// those touching the record's lines kept in it.
template <bool Record>
void walk_sprite(NeoSpriteWalk& w, int n, bool tall, const TileTarget& target, const ClipRect& clip,
                 SpriteRecord* record) {
  if (!start_sprite(w, n, tall)) return;
  if constexpr (Record) {
    record->sx[n] = int16_t(w.sx);
    record->x_step[n] = uint8_t(w.x_step);
    record->zy[n] = uint8_t(w.zy);
  }
  const TileColumn column = tile_column(target, w.sx, w.x_step);
  int sy = w.sy;
  for (int t = 0; t < w.height; t++) {
    sy = wrap_tile_y(w, t, sy);
    const int accumulator = w.accumulator;
    // The tile's code and line steps only for a tile inside the clip: a
    // raster band leaves most of the tiles.
    const bool inside = sy + 15 >= clip.min_y && sy <= clip.max_y;
    if (w.zy < 0xff) {
      if (inside)
        fill_shrink_steps(w);
      else
        skip_shrink_steps(w);
    }
    if (Record && sy + 15 >= record->min_y && sy <= record->max_y)
      record->tiles[record->count++] = {int16_t(sy), uint16_t(n), uint16_t(accumulator), uint8_t(t),
                                        uint8_t(w.line_count)};
    if (inside) draw_list_tile(target, column, n, t, sy, w.line_count);
    sy += w.line_count;
  }
}

}  // namespace

void neo_sprite_walk_step(NeoSpriteWalk& w, int n, HostBitmap* bitmap, const ClipRect& clip) {
  walk_sprite<false>(w, n, tall_clip(clip), tile_target(bitmap, Machine->gfx[NEO_SPRITE_GFX], clip), clip, nullptr);
}

void neo_draw_sprites(HostBitmap* bitmap, const ClipRect& clip) {
  if (neo_vram == nullptr || Machine->gfx[NEO_SPRITE_GFX] == nullptr) return;
  const TileTarget target = tile_target(bitmap, Machine->gfx[NEO_SPRITE_GFX], clip);
  const bool tall = tall_clip(clip);
  const ClipRect& visible = Machine->visible_area;
  const bool in_view = clip.min_y >= visible.min_y && clip.max_y <= visible.max_y;
  SpriteRecord& r = sprite_record;
  if (in_view && record_holds(tall, visible)) {
    int column_of = -1;  // the sprite whose column is held
    TileColumn column;
    for (int i = 0; i < r.count; i++) {
      const RecordedTile& tile = r.tiles[i];
      if (tile.sy + 15 < clip.min_y || tile.sy > clip.max_y) continue;
      const int n = tile.sprite;
      if (r.zy[n] < 0xff) {
        NeoSpriteWalk w;
        w.zy = r.zy[n];
        w.accumulator = tile.accumulator;
        fill_shrink_steps(w);
      }
      if (n != column_of) {
        column = tile_column(target, r.sx[n], r.x_step[n]);
        column_of = n;
      }
      draw_list_tile(target, column, n, tile.tile, tile.sy, tile.lines);
    }
    return;
  }
  // Kept for the bands below this one; a draw down to the bottom line is a
  // frame's last.
  SpriteRecord* record = nullptr;
  if (in_view && clip.max_y < visible.max_y) {
    record = &r;
    for (int i = 0; i < 3; i++) std::memcpy(r.control[i], neo_vram + kControlWords[i], sizeof r.control[i]);
    r.tall = tall;
    r.min_y = visible.min_y;
    r.max_y = visible.max_y;
    r.count = 0;
    r.valid = false;
  }
  NeoSpriteWalk walk;
  if (record == nullptr) {
    for (int n = 0; n < NEO_SPRITES; n++) walk_sprite<false>(walk, n, tall, target, clip, nullptr);
    return;
  }
  for (int n = 0; n < NEO_SPRITES; n++) walk_sprite<true>(walk, n, tall, target, clip, record);
  r.valid = true;
}
