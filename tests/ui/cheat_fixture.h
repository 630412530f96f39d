// The common ground of the cheat engine tests: a machine "synth" of two CPUs
// on the fake core, CPU 0 a Z80 (16 address bits, 8-bit bus) and CPU 1 a
// 68000 (24 address bits, 16-bit bus), each bus a plain 64 KB array; the
// cheat directory is a temporary directory.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cpuintrf.h"
#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "input.h"
#include "support/fake_cpu.h"
#include "support/input_fake.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "ui/cheat.h"
#include "ui/ui_draw.h"
#include "ui/ui_message.h"
#include "video/gfx.h"

namespace vorn_test {

inline std::array<std::array<uint8_t, 0x10000>, 2> cheat_bus;
struct BusWrite {
  int frame, cpu;
  uint32_t address;
  int value;
  bool operator==(const BusWrite&) const = default;
};
// Every bus write, stamped with the frame the test is in.
inline std::vector<BusWrite> cheat_bus_writes;
inline int cheat_frame;

template <int N>
int cheat_bus_read(uint32_t address) {
  return cheat_bus[N][address & 0xffff];
}
template <int N>
void cheat_bus_write(uint32_t address, int data) {
  cheat_bus[N][address & 0xffff] = uint8_t(data);
  cheat_bus_writes.push_back({cheat_frame, N, address, data});
}

class CheatTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = host_settings;
    saved_dirs_ = directory_settings;
    directory_settings.cheat_dir = dir.path();
    host_settings.cheatfile_option = "cheat.dat";
    for (auto& b : cheat_bus) b.fill(0);
    cheat_bus_writes.clear();
    cheat_frame = 0;
    install(CPU_Z80, cheat_bus_read<0>, cheat_bus_write<0>, 8);
    saved_68000_ = install(CPU_68000, cheat_bus_read<1>, cheat_bus_write<1>, 16);
    ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
    ASSERT_EQ(cpunum_setup(1, CPU_68000), 0);
    game.machine.fps = 60.0f;
    Machine->gamedrv = &game.game;
    Machine->drv = &game.machine;
    Machine->uifontheight = 8;
    Machine->uiwidth = 64;
    Machine->uiheight = 32;
    ui_message_countdown = 0;
    ui_message_text[0] = '\0';
  }

  void TearDown() override {
    cheat_engine_stop();
    cheat_was_used = 0;  // else later runs of other tests keep no .hi files
    cheat_keys_suppressed = 0;
    cpunum_shutdown(1);
    cpunum_shutdown(0);
    cpu_count = 0;
    state_save_registry_clear();
    cpuintrf_replace_row(CPU_68000, saved_68000_);
    Machine->gamedrv = nullptr;
    Machine->drv = nullptr;
    host_settings = saved_settings_;
    directory_settings = saved_dirs_;
    ui_message_countdown = 0;
  }

  static CpuInterface install(int type, int (*rd)(uint32_t), void (*wr)(uint32_t, int), int width) {
    CpuInterface row = FakeCpu::row(type);
    row.read_byte = rd;
    row.write_byte = wr;
    row.databus_width = width;
    return cpuintrf_replace_row(type, row);
  }

  // Writes cheat.dat and starts the engine on it.
  void start_with(const std::string& text) {
    dir.write("cheat.dat", text);
    cheat_engine_start();
  }

  TempDir dir;
  FakeCpu fake{CPU_Z80};
  SyntheticGame game{"synth"};
  CpuInterface saved_68000_;
  HostSettings saved_settings_;
  DirectorySettings saved_dirs_;
};

// Keys through the host input layer on a scripted keyboard; pages draw
// with the real font.
class CheatInputTest : public CheatTest {
 protected:
  void SetUp() override {
    CheatTest::SetUp();
    ASSERT_EQ(code_init(), 0);
    osd_input_init();
    font_ = ui_font_create();
    ASSERT_NE(font_, nullptr);
    Machine->uifont = font_;
  }
  void TearDown() override {
    Machine->uifont = nullptr;
    gfxset_free(font_);
    osd_input_close();
    code_table_free();
    CheatTest::TearDown();
  }
  GfxSet* font_ = nullptr;
  void frame_with(int key, bool down) {
    lib_.key(key, down);
    cheat_frame_update(nullptr);
  }
  FakeInputLibrary lib_;
};

}  // namespace vorn_test
