// The six CPS1 machine descriptions: their values, and a headless run of a
// synthetic set on each, with idle programs on both CPUs.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "config.h"
#include "cpuexec.h"
#include "drivers/cps1/cps1.h"
#include "drivers/cps1/cps_video.h"
#include "machine.h"
#include "osdepend.h"
#include "romload.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "support/headless_host.h"
#include "support/romsets.h"

namespace {

// Checks the machine descriptions against a table of expected values and then runs each one for
// three frames. A MachineCase row holds what differs between the boards, and its qsound flag picks
// which set of sound expectations applies. The first test reads the descriptions only, and the
// second checks the chip and EEPROM rows they rely on. The last test builds a small game around
// each description, with tiny programs whose checksums are computed on the spot. It swaps global
// settings and the game list for the run, so it has to put them back after each board.
struct MachineCase {
  // Label for the failure trace only.
  const char* what;
  const MachineDesc* desc;
  // Also names the ROM folder and the .nv file in the headless run.
  const char* game;  // a name of the video configuration table
  int m68k_clock;
  int (*m68k_vblank)();
  bool qsound;
  uint32_t sound_attributes;
  const void* oki;  // the OKIM6295 row, null on the QSound board
  // Null means that the board saves nothing, and the headless run then expects no .nv file.
  void (*nvram)(FakeFileHandle*, int);
};

// sf2 and sf2accp2 expect the same values except for the game name; only qsound and pang3 have an
// NVRAM handler.
const MachineCase kMachines[] = {
    {"qsound", &machine_driver_qsound, "wof", 10000000, cps1_qsound_vblank_irq, true, SOUND_SUPPORTS_STEREO,
     nullptr, cps1_qsound_nvram},
    {"forgottn", &machine_driver_forgottn, "forgottn", 10000000, cps1_vblank_irq, false, 0,
     &cps1_okim6295_config_forgottn, nullptr},
    {"standard", &machine_driver_cps1, "ffight", 10000000, cps1_vblank_irq, false, 0, &cps1_okim6295_config, nullptr},
    {"sf2", &machine_driver_sf2, "sf2", 12000000, cps1_vblank_irq, false, 0, &cps1_okim6295_config, nullptr},
    {"sf2accp2", &machine_driver_sf2accp2, "sf2accp2", 12000000, cps1_vblank_irq, false, 0, &cps1_okim6295_config,
     nullptr},
    {"pang3", &machine_driver_pang3, "pang3", 10000000, cps1_vblank_irq, false, 0, &cps1_okim6295_config,
     cps1_pang3_nvram},
};

TEST(Cps1Machines, DescriptionsHoldTheBoardValues) {
  for (const MachineCase& c : kMachines) {
    SCOPED_TRACE(c.what);
    const MachineDesc& m = *c.desc;
    EXPECT_EQ(machine_cpu_count(&m), 2);
    const CpuConfig& main = m.cpus[0];
    EXPECT_EQ(main.cpu_type, uint32_t(CPU_68000));
    EXPECT_EQ(main.clock, c.m68k_clock);
    EXPECT_EQ(main.memory_read, cps1_readmem);
    EXPECT_EQ(main.memory_write, cps1_writemem);
    EXPECT_EQ(main.vblank_interrupt, c.m68k_vblank);
    EXPECT_EQ(main.vblank_interrupts_per_frame, 1);
    EXPECT_EQ(main.timed_interrupt, nullptr);
    const CpuConfig& snd = m.cpus[1];
    // The boards split here: either a plain Z80 with a timed interrupt and one QSound entry, or a
    // Z80 marked as an audio CPU with two sound chips.
    if (c.qsound) {
      EXPECT_EQ(snd.cpu_type, uint32_t(CPU_Z80));
      EXPECT_EQ(snd.clock, 6000000);
      EXPECT_EQ(snd.memory_read, qsound_readmem);
      EXPECT_EQ(snd.memory_write, qsound_writemem);
      EXPECT_EQ(snd.vblank_interrupt, nullptr);
      EXPECT_EQ(snd.timed_interrupt, interrupt);
      // At 6000000 Hz this makes 24000 Z80 cycles from one interrupt to the next.
      EXPECT_EQ(snd.timed_interrupts_per_second, 250);
      // ASSERT, because the entries are indexed right after it.
      ASSERT_EQ(machine_sound_count(&m), 1);
      EXPECT_EQ(m.sound_entries[0].type, SOUND_QSOUND);
      EXPECT_EQ(m.sound_entries[0].config, &cps1_qsound_config);
    } else {
      EXPECT_EQ(snd.cpu_type, uint32_t(CPU_Z80) | CPU_FLAG_AUDIO);
      EXPECT_EQ(snd.clock, 4000000);
      EXPECT_EQ(snd.memory_read, cps1_sound_readmem);
      EXPECT_EQ(snd.memory_write, cps1_sound_writemem);
      EXPECT_EQ(snd.vblank_interrupt, ignore_interrupt);
      // Zero per frame, although a handler is set.
      EXPECT_EQ(snd.vblank_interrupts_per_frame, 0);
      EXPECT_EQ(snd.timed_interrupt, nullptr);
      ASSERT_EQ(machine_sound_count(&m), 2);
      EXPECT_EQ(m.sound_entries[0].type, SOUND_YM2151);
      EXPECT_EQ(m.sound_entries[0].config, &cps1_ym2151_config);
      // The order of the entries matters: the mixer channel names in the headless run follow it,
      // YM2151 before OKI6295.
      EXPECT_EQ(m.sound_entries[1].type, SOUND_OKI6295);
      EXPECT_EQ(m.sound_entries[1].config, c.oki);
    }
    EXPECT_EQ(snd.port_read, nullptr);
    EXPECT_EQ(snd.port_write, nullptr);
    EXPECT_EQ(m.sound_attributes, c.sound_attributes);
    EXPECT_EQ(m.on_nvram, c.nvram);
    EXPECT_FLOAT_EQ(m.fps, 60.0f);
    EXPECT_EQ(m.vblank_duration, 0);
    EXPECT_EQ(m.slices_per_frame, 1);
    EXPECT_EQ(m.on_reset, nullptr);
    EXPECT_EQ(m.screen_width, 512);
    EXPECT_EQ(m.screen_height, 256);
    // Both ends are inclusive: 447 - 64 + 1 = 384 and 239 - 16 + 1 = 224, the picture size that
    // -listinfo prints for a horizontal game.
    EXPECT_EQ(m.visible_area.min_x, 64);
    EXPECT_EQ(m.visible_area.max_x, 447);
    EXPECT_EQ(m.visible_area.min_y, 16);
    EXPECT_EQ(m.visible_area.max_y, 239);
    EXPECT_EQ(m.gfx_decode_list, cps_gfx_decode_list);
    EXPECT_EQ(m.total_colors, 4096);
    EXPECT_EQ(m.color_table_len, 0);
    EXPECT_EQ(m.on_palette_init, nullptr);
    EXPECT_EQ(m.video_attributes, VIDEO_NEEDS_6BITS_PER_GUN);
    EXPECT_EQ(m.on_frame_end, cps_video_eof);
    EXPECT_EQ(m.on_video_start, cps1_video_start);
    EXPECT_EQ(m.on_video_stop, cps_video_stop);
    EXPECT_EQ(m.on_video_update, cps_video_update_hook);
  }
  // The sf2accp2 board is a description of its own.
  EXPECT_NE(&machine_driver_sf2accp2, &machine_driver_sf2);
}

TEST(Cps1Machines, ChipRows) {
  EXPECT_EQ(cps1_ym2151_config.num, 1);
  EXPECT_EQ(cps1_ym2151_config.clock, 3579580);
  // One packed value carries both sides, each at level 35, the first panned left and the second
  // right.
  EXPECT_EQ(cps1_ym2151_config.level[0],
            int32_t(mixer_level_pair(mixer_level(35, MIXER_PAN_LEFT), mixer_level(35, MIXER_PAN_RIGHT))));
  EXPECT_EQ(cps1_ym2151_config.irq_handler[0], cps1_ym2151_irq);
  EXPECT_EQ(cps1_ym2151_config.port_write[0], nullptr);
  for (auto [row, hz] : {std::pair{&cps1_okim6295_config_forgottn, 6061}, std::pair{&cps1_okim6295_config, 7576}}) {
    EXPECT_EQ(row->num, 1);
    EXPECT_EQ(row->frequency[0], hz);
    EXPECT_EQ(row->region[0], REGION_SOUND1);
    EXPECT_EQ(row->level[0], 30);
  }
  EXPECT_EQ(cps1_qsound_config.clock, 4000000);
  EXPECT_EQ(cps1_qsound_config.region, REGION_SOUND1);
  // Only the low byte is compared, so other bits of the level are left unchecked.
  EXPECT_EQ(cps1_qsound_config.level[0] & 0xff, 100);
  EXPECT_EQ(cps1_qsound_config.level[1] & 0xff, 100);
  // Both shapes hold 128 bytes: 2^7 cells of 8 bits, or 2^6 cells of 16 bits. That is the size the
  // headless run expects of the .nv file.
  for (auto [row, address, data] : {std::tuple{&cps1_qsound_eeprom_config, 7, 8},
                                    std::tuple{&cps1_pang3_eeprom_config, 6, 16}}) {
    EXPECT_EQ(row->address_bits, address);
    EXPECT_EQ(row->data_bits, data);
    EXPECT_STREQ(row->cmd_read, "0110");
    EXPECT_STREQ(row->cmd_write, "0101");
    EXPECT_STREQ(row->cmd_erase, "0111");
    EXPECT_EQ(row->cmd_lock, nullptr);
    EXPECT_EQ(row->cmd_unlock, nullptr);
    EXPECT_EQ(row->multi_read, 0);
  }
}

// Idle programs: the 68000 spins at 0x400 with its stack in work RAM, the
// Z80 spins at 0.
romtest::Bytes m68k_program() {
  romtest::Bytes p(0x800, 0);
  // On reset the 68000 takes its stack pointer from the first four bytes, 0x00ffff00, and its
  // start address from the next four, 0x400.
  const uint8_t vectors[] = {0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0x04, 0x00};
  std::copy(std::begin(vectors), std::end(vectors), p.begin());
  // The displacement 0xfe is -2, counted from 0x402, so the branch lands on itself.
  p[0x400] = 0x60;  // bra.s *
  p[0x401] = 0xfe;
  return p;
}
// The jump sits at address 1 and goes back two from 3, so di runs once and maskable interrupts
// stay off during the loop.
romtest::Bytes z80_program() { return {0xf3, 0x18, 0xfe}; }  // di; jr $

TEST(Cps1Machines, HeadlessRunOfEachBoard) {
  const romtest::Bytes main = m68k_program(), sound = z80_program();
  // Taken from the bytes themselves, so the ROM entries below still match if a program is changed.
  const uint32_t main_crc = romtest::crc_of(main), sound_crc = romtest::crc_of(sound);
  for (const MachineCase& c : kMachines) {
    SCOPED_TRACE(c.what);
    romtest::Workspace ws;
    ws.dir.write(std::string("ROMS/") + c.game + "/main.bin", main);
    ws.dir.write(std::string("ROMS/") + c.game + "/sound.bin", sound);
    ws.dir.mkdir("NVRAM");
    // The settings are global, so a copy is kept and restored after the run.
    const DirectorySettings saved_dirs = directory_settings;
    directory_settings.nvram_dir = "NVRAM";
    // The regions are far larger than the files: the main program fills 0x800 bytes of 0x200000.
    // The graphics and sound regions get no file at all. The QSound board has larger CPU2 and
    // SOUND1 regions.
    const RomModule roms[] = {
        ROM_REGION(0x200000, REGION_CPU1),
        ROM_LOAD16_WORD_SWAP("main.bin", 0, main.size(), main_crc),
        ROM_REGION(c.qsound ? 0x50000 : 0x18000, REGION_CPU2),
        ROM_LOAD("sound.bin", 0, sound.size(), sound_crc),
        ROM_REGION(0x80000, REGION_GFX1),
        ROM_REGION(0x8000, REGION_GFX2),
        ROM_REGION(c.qsound ? 0x200000 : 0x40000, REGION_SOUND1),
        ROM_LIST_END(),
    };
    // Value initialisation clears the fields that are not set below.
    GameRecord game{};
    game.source_file = "src/drivers/cps1/cps1.cpp";
    game.parent = &empty_game_record;
    game.name = c.game;
    game.description = "CPS1 board";
    game.year = "1991";
    game.manufacturer = "Test";
    game.machine = c.desc;
    game.driver_init = cps1_driver_init;
    game.rom = roms;
    // The list ends in null like the real one, and game_session_run(0) below picks its first
    // entry.
    const GameRecord* list[] = {&game, nullptr};
    const GameRecord** previous = driver_set_game_list(list);
    std::vector<std::string> channels;
    {
      // The host lives in an inner block, so it is destroyed before the game list and the
      // directories are put back.
      vorn_test::HeadlessHost host;
      host.use_machine_rate();
      host.quit_after_frames(3);
      // Options are reset before and after the run, so nothing from an earlier test leaks in and
      // the 22050 Hz rate does not leak out.
      run_options = RunOptions{};
      run_options.samplerate = 22050;
      // The output is held back and shown only if the run returns an error.
      testing::internal::CaptureStdout();
      const int result = game_session_run(0);
      const std::string out = testing::internal::GetCapturedStdout();
      run_options = RunOptions{};
      EXPECT_EQ(result, 0) << out;
      EXPECT_EQ(host.frames(), 3);
      EXPECT_EQ(host.stream_stereo(), c.qsound);
      // Mixer channels in entry order; the names stay after the run.
      const std::vector<std::string> expected =
          c.qsound ? std::vector<std::string>{"QSound L", "QSound R"}
                   : std::vector<std::string>{"YM2151 #0 Ch1", "YM2151 #0 Ch2", "OKI6295 #0 (voice 0)",
                                              "OKI6295 #0 (voice 1)", "OKI6295 #0 (voice 2)", "OKI6295 #0 (voice 3)"};
      // Goes one index past the expected names to check that the list ends there: index 2 on the
      // QSound board and 6 on the others must give null.
      for (size_t i = 0; i < expected.size() + 1; i++) {
        const char* name = sndmix_channel_name(int(i));
        if (i == expected.size()) {
          EXPECT_EQ(name, nullptr);
        } else {
          // A null name ends the test here, before std::string is built from it.
          ASSERT_NE(name, nullptr) << i;
          // Only the beginning has to match, so a channel name may carry more text after it.
          EXPECT_EQ(std::string(name).rfind(expected[i], 0), 0u) << name;
        }
      }
    }
    driver_set_game_list(previous);
    directory_settings = saved_dirs;
    const std::string nv = ws.dir / (std::string("NVRAM/") + c.game + ".nv");
    // Checks both directions: a board with a handler must leave a file, and one without must not.
    EXPECT_EQ(romtest::file_exists(nv), c.nvram != nullptr);
    if (c.nvram != nullptr) {
      EXPECT_EQ(romtest::read_file(nv).size(), 128u);
    }
  }
}

}  // namespace
