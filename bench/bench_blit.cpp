// Full-frame blits of a 384x224 game at scale 2 into an 800x600 memory
// screen, as -stretch gives on the default options, and at scale 1 (the
// whole-machine runs); frames per second are reported as items per second.
#include <benchmark/benchmark.h>

#include <cstring>

#include "msdos/video/blit.h"
#include "msdos/video/display.h"
#include "osdepend.h"
#include "platform/cpu.h"
#include "platform/screen.h"

namespace {

constexpr int kGameW = 384, kGameH = 224;

struct Frame {
  HostBitmap* bitmap = nullptr;
  Frame(int depth, int scan, int dirty, int mmx, int scale = 2) {
    screen_use_memory();
    screen_set_color_depth(depth);
    screen_set_mode(GFX_ID_VESA3, 800, 600, 0, 0);
    bitmap = osd_alloc_bitmap(kGameW, kGameH, depth);
    pen_tables_alloc(65536, depth != 32);
    uint32_t seed = 12345;
    for (int y = 0; y < kGameH; y++) {
      for (int x = 0; x < kGameW; x++) {
        seed = seed * 1103515245u + 12345u;
        if (depth == 32) {
          static_cast<uint32_t*>(bitmap->line[y])[x] = seed >> 8;
        } else {
          static_cast<uint16_t*>(bitmap->line[y])[x] = static_cast<uint16_t>((seed >> 16) & 0x0fff);
        }
      }
    }
    if (pen_lookup != nullptr) {
      for (uint32_t v = 0; v < 65536; v++) pen_lookup[v] = (v * 0x9e37u & 0xffff) * 0x10001u;
    }
    xmultiply = ymultiply = scale;
    gfx_display_columns = kGameW;
    gfx_display_lines = kGameH;
    skipcolumns = skiplines = 0;
    gfx_xoffset = 16;
    gfx_yoffset = 76;
    host_settings.scanlines = scan;
    host_settings.dirty = dirty;
    host_settings.mmx = mmx;
    host_settings.vesamode = GFX_ID_VESA3;
    host_settings.triplebuffer = 0;
    cpu_set_mmx(1);
    display_choose_blitter(depth == 32);
    std::memset(dirty_grid, 1, sizeof dirty_grid);
  }
  ~Frame() {
    osd_release_bitmap(bitmap);
    pen_tables_free();
    screen_set_mode(SCREEN_TEXT_MODE, 0, 0, 0, 0);
  }
};

// Arguments: depth, scan lines, dirty, linear (MMX) path.
void BM_Blit384x224Scale2(benchmark::State& state) {
  Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
              static_cast<int>(state.range(3)));
  for (auto _ : state) {
    update_screen(frame.bitmap);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
}

BENCHMARK(BM_Blit384x224Scale2)
    ->ArgNames({"depth", "scan", "dirty", "linear"})
    ->Args({16, 0, 0, 0})
    ->Args({16, 0, 0, 1})
    ->Args({16, 1, 0, 1})
    ->Args({16, 0, 1, 0})
    ->Args({32, 0, 0, 1})
    ->Args({32, 1, 0, 1});

// Arguments: depth, linear (MMX) path; no scan lines, no dirty cells.
void BM_Blit384x224Scale1(benchmark::State& state) {
  Frame frame(static_cast<int>(state.range(0)), 0, 0, static_cast<int>(state.range(1)), 1);
  for (auto _ : state) {
    update_screen(frame.bitmap);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
}

BENCHMARK(BM_Blit384x224Scale1)->ArgNames({"depth", "linear"})->Args({16, 0})->Args({16, 1})->Args({32, 1});

// A 15-bit direct-colour game on a 16-bit screen at scale 1: its pens hold
// the plain conversion, so the colours are computed, not looked up.
void BM_Blit384x224Scale1Direct(benchmark::State& state) {
  Frame frame(16, 0, 0, 0, 1);
  pen_tables_alloc(32768, true);
  for (uint32_t v = 0; v < 32768; v++) {
    const uint32_t c = (v & 0x7fe0) << 1 | (v >> 4 & 0x20) | (v & 0x1f);
    pen_lookup[v] = c | c << 16;
  }
  pen_direct = pen_direct_format();
  if (pen_direct < 0) state.SkipWithError("the pens hold no plain conversion");
  for (auto _ : state) {
    update_screen(frame.bitmap);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames");
}
BENCHMARK(BM_Blit384x224Scale1Direct);

}  // namespace

BENCHMARK_MAIN();
