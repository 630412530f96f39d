// One cheat frame with 100 active cheats (types 0, 2 and 20 in turn) writing
// through a 68000's bus into RAM.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "region.h"
#include "msdos/bitmap.h"
#include "osdepend.h"
#include "input.h"
#include "support/input_fake.h"
#include "support/synthetic_games.h"
#include "ui/cheat.h"
#include "ui/ui_draw.h"
#include "ui/ui_frame.h"
#include "ui/ui_setup_menu.h"
#include "video/gfx.h"
#include <allegro.h>

namespace {

// Times two parts of the cheat system, each with 100 cheats taking types 0, 2 and 20 in turn. The
// first benchmark builds a bare 68000 machine with RAM at 0xff0000 and calls the cheat engine's
// frame update directly. The second steers the menus with fake key presses until the enable list
// is open, then times whole UI frames. Both work through globals such as Machine and cheat_table,
// so each empties the cheat engine before filling it and again at the end.
const MapEntry kRead[] = {map_start(MAP_MEM_READ16), {0xff0000, 0xffffff, HANDLER_RAM}, MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE16), {0xff0000, 0xffffff, HANDLER_RAM},
                                   WRITE_MAP_END};

unsigned bench_context(void*) { return 4; }
void bench_nothing() {}
void bench_set_context(void*) {}

// Machine keeps pointers to desc and game, so this object must outlive every use of them; its user
// makes it static.
struct BenchMachine {
  MachineDesc desc{};
  GameRecord game{};
  BenchMachine() {
    game.name = "bench";
    game.machine = &desc;
    game.parent = &empty_game_record;
    desc.cpus[0].cpu_type = CPU_68000;
    desc.cpus[0].memory_read = kRead;
    desc.cpus[0].memory_write = kWrite;
    desc.fps = 60.0f;
    Machine->gamedrv = &game;
    Machine->drv = &desc;
    cpuintrf_check_ids();
    // The row is copied, changed in three places and put back, so the rest of the 68000's entry
    // stays as it was. This comes before cpunum_setup, which then finds the stubs in place.
    CpuInterface row = cpuintrf[CPU_68000];
    row.init = bench_nothing;
    row.get_context = bench_context;
    row.set_context = bench_set_context;
    cpuintrf_replace_row(CPU_68000, row);
    mem_region_alloc(FIRST_CPU_REGION, 0x1000, 0);
    cpunum_setup(0, CPU_68000);
    if (memory_init() != 1) std::abort();
  }
};

void BM_CheatFrame(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count; the
  // machine is built once, the cheats afresh each time.
  static BenchMachine machine;
  cheat_engine_stop();
  static constexpr int types[] = {0, 2, 20};
  for (int i = 0; i < 100; ++i) {
    cheat_insert_new(i);
    Subcheat& s = cheat_table[i].subcheats[0];
    s.cpu = 0;
    // Each cheat has a 16-bit word of its own: cheat 99 writes at 0xff00c6, well inside the mapped
    // RAM.
    s.address = 0xff0000u + unsigned(i) * 2;
    s.data = uint8_t(i);
    cheat_set_type(&s, types[i % 3], i);
  }
  cheats_enabled = 1;
  for (int i = 0; i < 100; ++i) cheat_activate(i, 1);
  if (cheat_active_count != 100) std::abort();
  for (auto _ : state) cheat_frame_update(nullptr);
  state.SetItemsProcessed(int64_t(state.iterations()));
  cheat_engine_stop();
}
BENCHMARK(BM_CheatFrame);

// One UI frame with the setup menu open on the cheat menu's enable list of
// 100 cheats, drawn on a 384 x 224 16-bit screen.
void BM_CheatEnableListFrame(benchmark::State& state) {
  static vorn_test::FakeInputLibrary keys;
  static vorn_test::SyntheticGame game("bench", "Bench Game");
  game.machine.screen_width = 384;
  game.machine.screen_height = 224;
  game.machine.visible_area = ClipRect{0, 383, 0, 223};
  Machine->gamedrv = &game.game;
  Machine->drv = &game.machine;
  run_options.cheat = 1;
  if (code_init() != 0) std::abort();
  osd_input_init();
  HostBitmap* screen = osd_alloc_bitmap(384, 224, 16);
  Machine->scrbitmap = screen;
  ui_set_display_area(0, 0, 383, 223);
  GfxSet* font = ui_font_create();
  if (!font) std::abort();
  Machine->uifont = font;
  ui_colortable[1] = ui_colortable[2] = 0xffff;

  cheat_engine_stop();
  static constexpr int types[] = {0, 2, 20};
  for (int i = 0; i < 100; ++i) {
    cheat_insert_new(i);
    char name[32];
    snprintf(name, sizeof name, "Infinite Lives PL%d", i);
    // The table gets a heap copy because the local buffer ends with this pass, and the old string
    // is freed first so that it does not leak.
    free(cheat_table[i].name);
    cheat_table[i].name = strdup(name);
    cheat_set_type(&cheat_table[i].subcheats[0], types[i % 3], i);
  }
  ui_state_init();
  int cheat_item = -1;
  for (int i = 0; i < ui_setup_menu_count(); ++i)
    if (ui_setup_menu_actions()[i] == SETUP_CHEAT) cheat_item = i;
  if (cheat_item < 0) std::abort();
  ui_setup_menu_remembered = (1 << 12) | cheat_item;  // reopens on the cheat menu
  // Each key is down for one frame and up for the next, so every press is a fresh one.
  for (int key : {KEY_TAB, KEY_ENTER}) {  // the menu, then the enable list
    keys.key(key, true);
    ui_frame_update(screen);
    keys.key(key, false);
    ui_frame_update(screen);
  }
  ui_frame_update(screen);
  // The list holds one entry more than the 100 cheats; another size means the keys did not lead to
  // it.
  if (cheat_page_items.size() != 101) std::abort();
  for (auto _ : state) ui_frame_update(screen);
  state.SetItemsProcessed(int64_t(state.iterations()));

  keys.key(KEY_TAB, true);  // closes the menus
  ui_frame_update(screen);
  keys.key(KEY_TAB, false);
  cheat_engine_stop();
  // The pointer is cleared before the font is freed, so Machine never holds a dead font.
  Machine->uifont = nullptr;
  gfxset_free(font);
  osd_release_bitmap(screen);
  osd_input_close();
  code_table_free();
  run_options.cheat = 0;
}
BENCHMARK(BM_CheatEnableListFrame);

}  // namespace

BENCHMARK_MAIN();
