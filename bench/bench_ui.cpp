// The UI frame update with the setup menu open on the general-input page
// (the longest list of the settings pages: every row of the default input
// table with its sequence text), drawn into a 384 x 224 16-bit screen.
// Items are frames.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "inptport.h"
#include "input.h"
#include "machine.h"
#include "msdos/bitmap.h"
#include "msdos/host.h"
#include "osdepend.h"
#include "support/headless_host.h"
#include "support/input_fake.h"
#include "ui/ui_draw.h"
#include "ui/ui_frame.h"
#include "ui/ui_setup_menu.h"
#include "video/gfx.h"

namespace {

void BM_UiFrameGeneralInputPage(benchmark::State& state) {
  vorn_test::HeadlessHost host;
  vorn_test::FakeInputLibrary lib;  // after the host: its keys reach the input layer
  MachineRuntime runtime{};
  MachineDesc desc{};
  GameRecord game{};
  desc.fps = 60.0f;
  desc.screen_width = 384;
  desc.screen_height = 224;
  desc.visible_area = ClipRect{0, 383, 0, 223};
  game.parent = &empty_game_record;
  game.name = "bench";
  game.description = "Bench";
  game.year = "2001";
  game.manufacturer = "Bench";
  game.machine = &desc;
  MachineRuntime* saved = Machine;
  Machine = &runtime;
  runtime.drv = &desc;
  runtime.gamedrv = &game;
  runtime.color_depth = 16;
  runtime.visible_area = desc.visible_area;
  runtime.scrbitmap = osd_alloc_bitmap(384, 224, 16);
  ui_set_display_area(0, 0, 383, 223);
  runtime.uifont = ui_font_create();
  ui_colortable[0] = ui_colortable[3] = 0x0000;
  ui_colortable[1] = ui_colortable[2] = 0xffff;
  code_init();
  osd_input_init();
  ui_state_init();
  frame_bitmap = runtime.scrbitmap;

  // Tab opens the menu on its first item, "Input (general)"; Enter enters it.
  for (int k : {int(KEY_TAB), 0, int(KEY_ENTER), 0}) {
    if (k != 0) lib.key(k, true);
    ui_frame_update(runtime.scrbitmap);
    lib.release_all();
  }
  if (ui_setup_menu_state() != ((1 << SETUP_PAGE_SHIFT) | 0) + 1) state.SkipWithError("the page did not open");

  for (auto _ : state) {
    ui_frame_update(runtime.scrbitmap);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());

  osd_input_close();
  code_table_free();
  gfxset_free(runtime.uifont);
  osd_release_bitmap(runtime.scrbitmap);
  Machine = saved;
}
BENCHMARK(BM_UiFrameGeneralInputPage);

}  // namespace

BENCHMARK_MAIN();
