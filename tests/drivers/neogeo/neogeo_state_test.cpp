// Neo-Geo video save states in whole runs: a headless machine with the
// video's standard row, whose fake CPU writes the video RAM and the palette
// through the handlers, switches palette and fix bank and steps the
// animation, saves a state; a fresh run loads it and shows from then on
// what the saved run showed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "cpuexec.h"
#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "romload.h"
#include "state.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/neogeo_tiles.h"
#include "support/neogeo_video_rig.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "video/palette.h"

namespace {

using namespace vorn_test;

constexpr int kSpriteTiles = 16;

std::vector<uint8_t> fix_rom() {
  std::mt19937 random(7);
  std::vector<NeoFixTile> tiles(1);
  for (int n = 1; n < 16; n++)
    tiles.push_back(neo_fix_tile([&](int x, int) { return uint8_t(x % 3 == 0 ? 0 : random() % 16); }));
  return neo_encode_s_rom(tiles);
}

std::vector<uint8_t> sprite_rom() {
  std::mt19937 random(8);
  std::vector<NeoSpriteTile> tiles(1);
  for (int n = 1; n < kSpriteTiles; n++)
    tiles.push_back(neo_sprite_tile([&](int, int) { return uint8_t(random() % 16); }));
  return neo_sprite_region(neo_encode_c_rom(tiles));
}

// The game's init: the tiles into their regions and the 68000's work RAM.
void game_init() {
  const auto fix = fix_rom();
  const auto sprites = sprite_rom();
  std::memcpy(mem_region_base(REGION_GFX1), fix.data(), fix.size());
  std::memcpy(mem_region_base(REGION_GFX1) + 0x20000, fix.data() + 32, fix.size() - 32);  // the board's set
  std::memcpy(mem_region_base(REGION_GFX2), sprites.data(), sprites.size());
  neo_work_ram = new uint8_t[NEO_WORK_RAM_SIZE]();
}

// The CPU's program: step k of the fake CPU, k counted in its register 0
// so that a loaded state goes on where the saved one was.  A frame is 200
// steps.
void program_step(uint32_t k) {
  const uint16_t n = uint16_t(k);
  switch (k % 64) {
    case 0:  // a sprite of two animated tiles, wandering
      neo_vidram_modulo_16_w(0, 1, 0);
      neo_vidram_offset_16_w(0, uint16_t(NEO_VRAM_SHRINK + 1 + k % 5), 0);
      neo_vidram_data_16_w(0, k % 3 ? 0x0fff : 0x0a80, 0);
      neo_vidram_offset_16_w(0, uint16_t(NEO_VRAM_YPOS + 1 + k % 5), 0);
      neo_vidram_data_16_w(0, uint16_t(((0x200 - 40 - k % 150) & 0x1ff) << 7 | 2), 0);
      neo_vidram_offset_16_w(0, uint16_t(NEO_VRAM_XPOS + 1 + k % 5), 0);
      neo_vidram_data_16_w(0, uint16_t(((k * 13) % 300) << 7), 0);
      neo_vidram_offset_16_w(0, uint16_t(64 * (1 + k % 5)), 0);
      for (uint16_t w : {uint16_t(1 + k % 7), uint16_t((k % 16) << 8 | 8), uint16_t(2 + k % 5), uint16_t(0x0304)})
        neo_vidram_data_16_w(0, w, 0);
      break;
    case 1:  // colours of the current bank
      for (uint32_t i = 0; i < 8; i++) neo_paletteram_16_w((k / 64 * 8 + i) % 256, uint16_t(n * 31 + i * 977), 0);
      neo_paletteram_16_w(4095, uint16_t(n * 5), 0);
      break;
    case 2:  // down a fix map column (or a slope) from here on: the port's address and modulo carry on
      neo_vidram_offset_16_w(0, uint16_t(NEO_VRAM_FIX_MAP + 32 * (k / 64 * 7 % 40) + 2), 0);
      neo_vidram_modulo_16_w(0, uint16_t(32 + k / 64 % 2), 0);
      break;
    case 4:  // the other palette bank for a few frames
      if (k % 1024 == 516) neo_palette_bank1_16_w(0, 0, 0);
      if (k % 1024 == 964) neo_palette_bank0_16_w(0, 0, 0);
      break;
    case 5:  // the board's fix for a few frames
      if (k % 1024 == 517) neo_board_fix_16_w(0, 0, 0);
      if (k % 1024 == 965) neo_game_fix_16_w(0, 0, 0);
      break;
    case 6:  // the video control register: animation speed, animation stopped for a while
      neo_anim_speed = uint8_t((k / 64) % 2);
      neo_irq2_control = uint8_t(k % 1600 == 1350 ? 8 : 0);
      break;
    default:
      if (k % 64 > 8) neo_vidram_data_16_w(0, uint16_t((k % 16) << 12 | (1 + k % 15)), 0);
      break;
  }
}

void (*fake_init)();
void fake_init_registering() {
  fake_init();
  FakeCpuContext& r = FakeCpu::live();
  state_save_add_u32("fakecpu", active_cpu, "regs", r.regs, 4);
}

// What each frame showed: the visible pixels and the game colours.
std::vector<std::vector<uint32_t>> shown;
int frame_number;
std::function<void(int)> at_frame_end;

void frame_end() {
  neo_animation_step(NEO_ANIM_VBLANK);
  std::vector<uint32_t> s;
  const ClipRect& v = Machine->visible_area;
  for (int y = v.min_y; y <= v.max_y; y++)
    for (int x = v.min_x; x <= v.max_x; x++) s.push_back(static_cast<const uint16_t*>(Machine->scrbitmap->line[y])[x]);
  for (int i = 0; i < NEO_PALETTE_COLORS; i++) {
    uint8_t r, g, b;
    palette_read_color(i, &r, &g, &b);
    s.push_back(uint32_t(r << 16 | g << 8 | b));
  }
  shown.push_back(std::move(s));
  ++frame_number;
  if (at_frame_end) at_frame_end(frame_number);
}

const RomModule kRoms[] = {ROM_REGION(0x10000, REGION_CPU1), ROM_REGION(0x40000, REGION_GFX1),
                           ROM_REGION(kSpriteTiles * NEO_SPRITE_TILE_BYTES, REGION_GFX2), ROM_LIST_END()};

// One run of `frames` frames.
void run(int frames, std::function<void(int)> frame_hook) {
  FakeCpu fake(CPU_Z80);
  CpuInterface row = FakeCpu::row(CPU_Z80);
  fake_init = row.init;
  row.init = fake_init_registering;
  cpuintrf_replace_row(CPU_Z80, row);

  SyntheticGame game("neostate", "Neo-Geo State Game");
  game.cpu(0, CPU_Z80, 960000);  // 16000 cycles, 200 steps a frame
  game.machine.screen_width = 320;
  game.machine.screen_height = 256;
  game.machine.visible_area = {8, 311, 16, 239};
  game.machine.gfx_decode_list = neo_gfx_decode_list;
  game.machine.total_colors = NEO_PALETTE_COLORS;
  game.machine.color_table_len = 0;
  game.machine.on_video_start = neo_video_start;
  game.machine.on_video_stop = neo_video_stop;
  game.machine.on_video_update = neo_video_update;
  game.machine.on_frame_end = frame_end;
  game.game.driver_init = game_init;
  game.game.rom = kRoms;
  GameListScope list({&game.game});

  for (int k = 0; k < 200 * frames; k++) {
    fake.script(0).push_back({80, [] {
      FakeCpuContext& r = FakeCpu::live();
      program_step(r.regs[0]++);
    }});
  }
  shown.clear();
  frame_number = 0;
  at_frame_end = std::move(frame_hook);
  neo_anim_frame = 0;
  neo_anim_counter[0] = neo_anim_counter[1] = 0;
  neo_anim_speed = 4;
  neo_irq2_control = 0;
  HeadlessHost host;
  host.quit_after_frames(frames);
  testing::internal::CaptureStdout();
  EXPECT_EQ(game_session_run(0), 0);
  testing::internal::GetCapturedStdout();
  at_frame_end = nullptr;
}

TEST(NeoVideoStateRun, AFreshMachineLoadingTheStateShowsWhatTheSavedRunShowed) {
  TempDir dir;
  run(8, [](int frame) {
    if (frame == 3) machine_request_state(STATE_REQUEST_SAVE, '1');
  });
  const auto saved_run = shown;
  ASSERT_EQ(saved_run.size(), 8u);
  ASSERT_TRUE(dir.exists("STA/neostate-1.sta"));
  // The run changed its picture from frame to frame.
  EXPECT_NE(saved_run[3], saved_run[4]);

  run(6, [](int frame) {
    if (frame == 1) machine_request_state(STATE_REQUEST_LOAD, '1');
  });
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_TRUE(shown[0] == saved_run[0]) << "both runs start alike";
  EXPECT_FALSE(saved_run[1] == saved_run[3]) << "the load moves the picture on";
  for (size_t i = 1; i < shown.size(); i++)
    EXPECT_TRUE(shown[i] == saved_run[i + 2]) << "frame " << i + 1 << " of the loaded run";
  neo_anim_frame = 0;
  neo_anim_counter[0] = neo_anim_counter[1] = 0;
  neo_anim_speed = 4;
  neo_irq2_control = 0;
  neo_palette_bank = 0;
  neo_fix_bank = 0;
}

}  // namespace
