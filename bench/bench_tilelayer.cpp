// Tile layers drawn into a 384x224 16-bit screen: one 64x64-tile layer of
// 16x16 tiles with a priority value, clean and scrolled; and a frame of three split layers of
// 8x8, 16x16 and 32x32 tiles (both halves, row scroll on one), clean and
// with every tile dirty.  Layer-frames (or frames) per second are items per
// second.
#include <benchmark/benchmark.h>

#include <vector>

#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "video/palette.h"
#include "video/tilelayer.h"

namespace {

std::vector<uint8_t> pens[3];  // 8x8, 16x16, 32x32 tiles, 4096 of each
// Each describeN callback sets this just before calling describe, which takes both the pen array
// and the tile's byte count from it.
int current_size;

// The result depends only on the tile offset and size, so a tile described again after being
// marked dirty gets the same picture and the redraw work stays comparable.
void describe(int offset) {
  const int index = current_size == 8 ? 0 : current_size == 16 ? 1 : 2;
  const int pixels = current_size * current_size;
  const uint32_t h = uint32_t(offset) * 2654435761u;
  tile_desc.pen_data = &pens[index][size_t(offset % 4096) * size_t(pixels)];
  // The hash's top byte picks one of 256 palettes of 16 entries; the last starts at 4080 and ends
  // at 4095, just inside total_colors.
  tile_desc.palette = Machine->remapped_colortable + 16 * (h >> 24);
  tile_desc.flags = ((h >> 8) & 3) | tile_split_group(h >> 12);
  tile_desc.category = 0;
}
void describe8(int offset) { current_size = 8, describe(offset); }
void describe16(int offset) { current_size = 16, describe(offset); }
void describe32(int offset) { current_size = 32, describe(offset); }

// Sets up the global Machine for one benchmark run and restores the saved copy afterwards, since
// Machine->drv points at this object's own desc.
struct Machine16 {
  MachineDesc desc{};
  MachineRuntime saved;
  Machine16() : saved(*Machine) {
    desc.total_colors = 4096;
    desc.screen_width = 384;
    desc.screen_height = 224;
    desc.visible_area = ClipRect{0, 383, 0, 223};
    Machine->drv = &desc;
    Machine->color_depth = 16;
    Machine->orientation = 0;
    Machine->visible_area = desc.visible_area;
    palette_open();
    palette_build_pens();
    Machine->scrbitmap = osd_alloc_bitmap(384, 224, 16);
    tilelayers_open();
    uint32_t seed = 1;
    for (int i = 0; i < 3; i++) {
      const int size = 8 << i;
      pens[i].resize(size_t(4096) * size * size);
      for (size_t p = 0; p < pens[i].size(); p++) {
        seed = seed * 1103515245u + 12345u;
        // Tiles of one pen now and then, as games have.
        const size_t tile = p / size_t(size * size);
        // Every fourth tile is solid: tile 20 is filled with pen 4. The others take the
        // generator's top four bits, giving pens 0 to 15.
        pens[i][p] = tile % 4 == 0 ? uint8_t(tile % 16) : uint8_t(seed >> 28);
      }
    }
  }
  // Machine is restored last because the bitmap to release is still read from it.
  ~Machine16() {
    tilelayers_close();
    osd_release_bitmap(Machine->scrbitmap);
    palette_close();
    state_save_registry_clear();
    *Machine = saved;
  }
};

void BM_OneLayer(benchmark::State& state) {
  Machine16 m;
  TileLayer* layer = tilelayer_create(describe16, tilelayer_map_by_rows, TILELAYER_OPAQUE, 16, 16, 64, 64);
  const bool scrolled = state.range(0) != 0;
  // An untimed first draw keeps the initial tile rendering out of the clean figure.
  tilelayer_draw(Machine->scrbitmap, layer, 0, 0);
  int frame = 0;
  for (auto _ : state) {
    if (scrolled) {
      frame++;
      // A step of 3 takes x through all 16 offsets within a tile; y, stepping by 2, meets the
      // eight even ones.
      tilelayer_set_scroll_x(layer, 0, frame * 3);
      tilelayer_set_scroll_y(layer, 0, frame * 2);
    }
    tilelayer_draw(Machine->scrbitmap, layer, 0, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneLayer)->ArgName("scrolled")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CpsFrame(benchmark::State& state) {
  Machine16 m;
  TileLayer* layers[3] = {
      tilelayer_create(describe8, tilelayer_map_by_rows, TILELAYER_SPLIT, 8, 8, 64, 64),
      tilelayer_create(describe16, tilelayer_map_by_rows, TILELAYER_SPLIT, 16, 16, 64, 64),
      tilelayer_create(describe32, tilelayer_map_by_rows, TILELAYER_SPLIT, 32, 32, 64, 64),
  };
  // The two masks of a group share no bit: group 2 gets 0x2000 and 0x1fff.
  for (TileLayer* l : layers)
    for (int g = 0; g < 4; g++) tilelayer_set_split_masks(l, g, 0x8000u >> g, 0x7fffu >> g);
  // 64 rows of 16-pixel tiles make 1024 lines, each with its own scroll. Four neighbouring lines
  // share a value, from 0 up to 255.
  tilelayer_set_scroll_rows(layers[1], 1024);
  for (int r = 0; r < 1024; r++) tilelayer_set_scroll_x(layers[1], r, r / 4);
  const bool dirty = state.range(0) != 0;
  for (TileLayer* l : layers) tilelayer_draw(Machine->scrbitmap, l, TILEDRAW_BACK, 1);
  for (auto _ : state) {
    if (dirty) tilelayer_mark_all_dirty(nullptr);
    for (TileLayer* l : layers) tilelayer_draw(Machine->scrbitmap, l, TILEDRAW_BACK, 1);
    for (TileLayer* l : layers) tilelayer_draw(Machine->scrbitmap, l, 0, 2);
    benchmark::ClobberMemory();
  }
  // Six draws, a back and a front half for each layer, count as one item.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CpsFrame)->ArgName("dirty")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
