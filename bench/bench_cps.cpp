// The CPS screen update on a typical CPS1 frame into a 384x224 16-bit
// screen: three tile layers over random tile maps, 256 sprites of 16x16 and
// a changing palette word, with static tile maps and with every tile dirty.
// Frames per second are items per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "driver.h"
#include "drivers/cps1/cps_screen.h"
#include "drivers/cps1/cps_video.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"
#include "video/gfx.h"
#include "video/palette.h"
#include "video/tilelayer.h"

namespace {

struct CpsMachine {
  MachineDesc desc{};
  GameRecord game{};
  MachineRuntime saved;
  std::vector<uint16_t> regs = std::vector<uint16_t>(CPS_REGS_WORDS);
  std::vector<uint16_t> gfxram = std::vector<uint16_t>(0x30000 / 2);
  CpsMachine() : saved(*Machine) {
    desc.total_colors = 4096;
    desc.screen_width = 512;
    desc.screen_height = 256;
    desc.visible_area = ClipRect{64, 447, 16, 239};
    game.parent = &empty_game_record;
    game.name = "ffight";
    Machine->drv = &desc;
    Machine->gamedrv = &game;
    Machine->color_depth = 16;
    Machine->orientation = 0;
    Machine->visible_area = desc.visible_area;
    palette_open();
    palette_build_pens();
    Machine->scrbitmap = osd_alloc_bitmap(512, 256, 16);
    tilelayers_open();

    constexpr uint32_t rom_size = 0x400000;
    mem_region_alloc(REGION_GFX1, rom_size, 0);
    std::mt19937 rng(5);
    uint8_t* rom = mem_region_base(REGION_GFX1);
    for (uint32_t i = 0; i < rom_size; i++) rom[i] = uint8_t(rng());
    cps_gfx_to_packed();
    for (int i = 0; i < 3; i++) {
      GfxSetLayout l = *cps_gfx_decode_list[i].layout;
      l.total = uint32_t(uint64_t(rom_size) * 8 / l.element_increment);
      Machine->gfx[i] = gfxset_decode(rom, &l, rom_size);
      Machine->gfx[i]->colortable = Machine->remapped_colortable;
      Machine->gfx[i]->total_color_codes = 256;
    }

    cps_regs = regs.data();
    cps_regs_size = uint32_t(regs.size() * 2);
    cps_gfxram = gfxram.data();
    cps_gfxram_size = uint32_t(gfxram.size() * 2);
    cps1_video_start();
    for (size_t i = 0; i < 0x6000; i++) gfxram[i] = uint16_t(rng());  // the three tile maps
    for (size_t i = 0; i < 0x1000; i++) gfxram[0xc000 / 2 + i] = uint16_t(rng());  // palette
    for (int n = 0; n < 256; n++) {
      uint16_t* e = &gfxram[0x20000 / 2 + size_t(n) * 4];  // sprite list
      e[0] = uint16_t(64 + rng() % 384), e[1] = uint16_t(16 + rng() % 224);
      e[2] = uint16_t(rng() % 0x8000), e[3] = uint16_t(rng() & 0x7f);
    }
    regs[0x6e / 2] = (1 << 6) | (0 << 8) | (2 << 10) | (3 << 12) | 0x0e;  // slots 1, 0, 2, 3, all enabled
    regs[0x66 / 2] = 0x00f0;
    cps_video_eof();
  }
  ~CpsMachine() {
    cps_video_stop();
    for (int i = 0; i < 3; i++) gfxset_free(Machine->gfx[i]);
    mem_region_free(REGION_GFX1);
    tilelayers_close();
    osd_release_bitmap(Machine->scrbitmap);
    palette_close();
    state_save_registry_clear();
    cps_regs = cps_gfxram = nullptr;
    *Machine = saved;
  }
};

void BM_CpsVideoUpdate(benchmark::State& state) {
  CpsMachine m;
  const bool dirty = state.range(0) != 0;
  cps_video_update(Machine->scrbitmap);
  int frame = 0;
  for (auto _ : state) {
    m.gfxram[0xc000 / 2 + size_t(frame++ & 0xfff)] ^= 0x0111;  // one palette word a frame
    if (dirty) tilelayer_mark_all_dirty(nullptr);
    cps_video_update(Machine->scrbitmap);
    cps_video_eof();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CpsVideoUpdate)->ArgName("dirty")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The same frames a fixed number of times, for instruction counts under
// callgrind: one run of the machine set-up, its first (full) frame, then 20.
BENCHMARK(BM_CpsVideoUpdate)
    ->Name("BM_CpsVideoUpdateCounted")
    ->ArgName("dirty")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
