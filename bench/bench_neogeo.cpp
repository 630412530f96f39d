// Neo-Geo screen draw: a typical frame (the fix layer full, 96 sprites of
// 4 full-size tiles and 32 shrunk ones), a worst case (381 sprites of up to
// 32 tiles, shrunk and full size), the worst case drawn in raster bands, and
// the first-use decode of a sprite tile.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "support/neogeo_tiles.h"
#include "support/neogeo_video_rig.h"
#include "video/gfx.h"

namespace {

using namespace vorn_test;

constexpr int kSpriteTiles = 4096;
constexpr int kFixTiles = 256;

std::vector<uint8_t> fix_region() {
  std::mt19937 random(1);
  std::vector<NeoFixTile> tiles(1);
  for (int n = 1; n < kFixTiles; n++)
    tiles.push_back(neo_fix_tile([&](int, int) { return uint8_t(random() % 4 == 0 ? 0 : random() % 16); }));
  std::vector<uint8_t> region = neo_encode_s_rom(tiles);
  region.resize(0x40000);
  return region;
}

std::vector<uint8_t> sprite_region() {
  std::mt19937 random(2);
  std::vector<NeoSpriteTile> tiles;
  for (int n = 0; n < kSpriteTiles; n++)
    tiles.push_back(neo_sprite_tile([&](int, int) { return uint8_t(random() % 3 == 0 ? 0 : random() % 16); }));
  return neo_sprite_region(neo_encode_c_rom(tiles));
}

void fill_fix(NeoVideoRig& rig) {
  for (int c = 0; c < 40; c++)
    for (int r = 0; r < 32; r++)
      rig.vram_write(uint16_t(NEO_VRAM_FIX_MAP + 32 * c + r), {uint16_t(((c + r) % 16) << 12 | (1 + (c * 32 + r) % 255))});
}

// count sprites from `first` on, of `height` tiles, spread over the screen;
// shrunk ones take horizontal shrink 10 and vertical shrink 0xa0.
void add_sprites(NeoVideoRig& rig, int first, int count, int height, bool shrunk) {
  for (int i = 0; i < count; i++) {
    const int n = first + i;
    std::vector<std::pair<uint16_t, uint16_t>> tiles;
    for (int t = 0; t < height; t++)
      tiles.push_back({uint16_t((n * 37 + t * 11) % kSpriteTiles), attr((n + t) % 256, (n + t) & 3)});
    write_sprite(rig, {n, shrunk ? shrink(10, 0xa0) : shrink(15, 0xff), yword(16 + (n * 23) % 200, height),
                       xword((n * 53) % 320), tiles});
  }
}

// Full draws of a screen with the fix layer full and full-size sprites
// 1 to `full`, then `shrunk` shrunk ones, each `height` tiles; every tile
// is decoded before the timing starts.  Depth 15 and 32 are the raster
// rows' direct colours.
// With bands above 1, a frame is drawn as a raster board draws it: in that
// many bands of equal height through the banded screen update.
void time_frames(benchmark::State& state, int full, int shrunk, int height, int depth = 16, int bands = 1) {
  NeoVideoRig rig(fix_region(), sprite_region(), depth, depth == 16 ? 0 : VIDEO_RGB_DIRECT);
  if (!rig.ok()) return state.SkipWithError("video rig failed");
  fill_fix(rig);
  add_sprites(rig, 1, full, height, false);
  add_sprites(rig, 1 + full, shrunk, height, true);
  const ClipRect visible = rig.visible();
  const int32_t saved_mode = neo_raster_mode;
  neo_raster_mode = 1;
  auto frame = [&] {
    if (bands <= 1) return neo_draw_screen(rig.bitmap(), visible);
    const int lines = visible.max_y - visible.min_y + 1;
    for (int b = 1; b <= bands; b++) neo_video_update_lines(rig.bitmap(), visible.min_y + lines * b / bands - 1);
  };
  frame();
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  neo_raster_mode = saved_mode;
  state.SetItemsProcessed(state.iterations());
}

void BM_TypicalFrame(benchmark::State& state) { time_frames(state, 96, 32, 4); }
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMicrosecond);

void BM_WorstFrame(benchmark::State& state) { time_frames(state, 190, 191, 32); }
BENCHMARK(BM_WorstFrame)->Unit(benchmark::kMicrosecond);

// The same frames in direct colours.
void BM_TypicalFrame15(benchmark::State& state) { time_frames(state, 96, 32, 4, 15); }
BENCHMARK(BM_TypicalFrame15)->Unit(benchmark::kMicrosecond);

void BM_WorstFrame15(benchmark::State& state) { time_frames(state, 190, 191, 32, 15); }
BENCHMARK(BM_WorstFrame15)->Unit(benchmark::kMicrosecond);

void BM_TypicalFrame32(benchmark::State& state) { time_frames(state, 96, 32, 4, 32); }
BENCHMARK(BM_TypicalFrame32)->Unit(benchmark::kMicrosecond);

void BM_WorstFrame32(benchmark::State& state) { time_frames(state, 190, 191, 32, 32); }
BENCHMARK(BM_WorstFrame32)->Unit(benchmark::kMicrosecond);

// The worst frame on a raster board, in 2 and in 8 bands.
void BM_WorstFrameBands(benchmark::State& state) { time_frames(state, 190, 191, 32, 15, int(state.range(0))); }
BENCHMARK(BM_WorstFrameBands)->ArgName("bands")->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

// One tile's first use: its decode in place and its pen usage.
void BM_DecodeTile(benchmark::State& state) {
  NeoVideoRig rig(fix_region(), sprite_region());
  if (!rig.ok()) return state.SkipWithError("video rig failed");
  uint32_t code = 0;
  for (auto _ : state) {
    neo_decode_sprite_tile(code);
    code = (code + 1) % kSpriteTiles;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeTile)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
