// Cheat application over frames: the type codes on the bus, in the CPU's
// memory region and in its write map's RAM; switching with conflicts and
// backups; activation keys and "Toggle Cheat" through the real input layer.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "input.h"
#include "inptport.h"
#include "memory.h"
#include "region.h"
#include "support/log_capture.h"
#include "ui/cheat_fixture.h"

using namespace vorn_test;

namespace {

// Drives cheat_frame_update directly and reads the outcome from the bus arrays, the bus write log
// or a CPU memory region that a test allocates itself.
class CheatApplyTest : public CheatTest {
 protected:
  void TearDown() override {
    mem_region_free(REGION_CPU1);
    CheatTest::TearDown();
  }

  // Runs frames 1..last; before frame f the bus byte at address of CPU 0
  // takes pokes[f].
  void run_frames(int last, uint32_t address = 0, const std::map<int, int>& pokes = {}) {
    // Frames count from 1, which leaves stamp 0 for writes made outside this loop. A poke goes
    // straight into the array, so it changes what the cheat reads without appearing in
    // cheat_bus_writes.
    for (int f = 1; f <= last; ++f) {
      cheat_frame = f;
      if (auto p = pokes.find(f); p != pokes.end()) cheat_bus[0][address] = uint8_t(p->second);
      cheat_frame_update(nullptr);
    }
  }

  std::vector<int> write_frames() const {
    std::vector<int> frames;
    for (const BusWrite& w : cheat_bus_writes) frames.push_back(w.frame);
    return frames;
  }
};

// Each row is one cheat on one byte, checked by the frames it writes in. At 60 fps the one-second
// types leave 61 frames between writes: type 2 writes in 1, 62 and 123, and the next, 184, lies
// beyond the 130 frames run. Type 5 sees the difference in frame 1 and writes in 62. For type 9
// the byte is poked before frame 2 and the write follows in frame 3, while type 60 writes in the
// same frame as its poke.
TEST_F(CheatApplyTest, BusTypesOverFrames) {
  const struct Case {
    const char* what;
    int type, data, initial;
    // Maps a frame number to the byte put on the bus just before that frame.
    std::map<int, int> pokes;
    int frames;
    // The frames in which the cheat itself is expected to write.
    std::vector<int> writes;
    int final_byte;
    bool active_after;
  } cases[] = {
      {"0 every frame", 0, 0x55, 0, {}, 3, {1, 2, 3}, 0x55, true},
      {"1 once, then off", 1, 0x55, 0, {}, 3, {1}, 0x55, false},
      {"2 every second at 60 fps", 2, 0x55, 0, {}, 130, {1, 62, 123}, 0x55, true},
      {"5 a second after the byte differs", 5, 0x55, 0, {}, 70, {62}, 0x55, true},
      {"9 unchanged byte: nothing", 9, 0x55, 0x10, {}, 3, {}, 0x10, true},
      {"9 changed byte on the third frame", 9, 0x55, 0x10, {{2, 0x11}}, 3, {3}, 0x55, true},
      {"8 a byte of 0 can never drop to -1", 8, 0x55, 0x00, {}, 3, {3}, 0x55, true},
      {"15 once a second later, then off", 15, 0x55, 0, {}, 130, {62}, 0x55, false},
      {"20 sets bits", 20, 0x01, 0xF0, {}, 2, {1, 2}, 0xF1, true},
      {"40 clears bits", 40, 0x0F, 0xFF, {}, 1, {1}, 0xF0, true},
      {"60 once the byte changes, then off", 60, 0x07, 0x10, {{5, 0x20}}, 8, {5}, 0x07, false},
      {"70 once", 70, 0x07, 0x10, {}, 3, {1}, 0x07, false},
      {"998 touches nothing", 998, 0, 0x10, {}, 3, {}, 0x10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char line[64];
    // The value is written in hex and the type as three decimal digits, so the row for type 40
    // becomes "synth:0:100:0F:040:C".
    snprintf(line, sizeof line, "synth:0:100:%02X:%03d:C\n", c.data, c.type);
    start_with(line);
    ASSERT_EQ(cheat_count, 1);
    // No value page runs in this test, so the byte a user would have picked is stored by hand.
    if (c.type >= 60) cheat_table[0].subcheats[0].data = uint8_t(c.data);  // the chosen value
    cheat_bus[0][0x100] = uint8_t(c.initial);
    // The log is emptied after loading and before activation, so it holds this row's writes and
    // none from the row before.
    cheat_bus_writes.clear();
    cheat_activate(0, 1);
    run_frames(c.frames, 0x100, c.pokes);
    EXPECT_EQ(write_frames(), c.writes);
    EXPECT_EQ(cheat_bus[0][0x100], c.final_byte);
    EXPECT_EQ((cheat_table[0].flags & CHEAT_ACTIVE) != 0, c.active_after);
    EXPECT_EQ(cheat_active_count, c.active_after ? 1 : 0);
  }
}

// The region is 0x100 bytes long, so offset 0xFF is its last byte and 0x100 the first one past it.
// CPU 1 has no region at all, and its cheat must do nothing.
TEST_F(CheatApplyTest, RegionTypesStayInsideTheRegion) {
  ASSERT_EQ(mem_region_alloc(REGION_CPU1, 0x100, 0), 0);
  uint8_t* region = mem_region_base(REGION_CPU1);
  memset(region, 0x11, 0x100);
  start_with(
      "synth:0:FF:22:100:Last\n"
      "synth:0:100:33:100:Past\n"
      "synth:0:100:33:102:PastDirect\n"
      "synth:0:10:44:102:Direct\n"
      "synth:1:10:55:100:NoRegion\n");
  for (int i = 0; i < cheat_count; ++i) cheat_activate(i, 1);
  run_frames(1);
  EXPECT_EQ(region[0xFF], 0x22);
  EXPECT_EQ(region[0x10], 0x44);
  // Two bytes may differ from the 0x11 fill, those at 0xFF and 0x10. An address of 0x100 wrapped
  // round to 0 would make it three.
  int changed = 0;
  for (int i = 0; i < 0x100; ++i) changed += region[i] != 0x11;
  EXPECT_EQ(changed, 2);
  // Region types write to memory directly, past the bus handlers.
  EXPECT_TRUE(cheat_bus_writes.empty());
}

// Address 0x8010 lies 0x10 into the block that starts at 0x8000, so its value belongs in
// ram[0x10]. Three entries cover the same range and just the last has a usable base, so the search
// must go on past the first two. 0x9000 is covered by no entry.
TEST_F(CheatApplyTest, MapTypesReachTheRamBlock) {
  uint8_t ram[0x100] = {};
  uint8_t* ram_base = ram;
  uint8_t* unset_base = nullptr;
  const MemoryWriteEntry map[] = {
      write_map_start(MAP_MEM_WRITE8),
      {0x8000, 0x80ff, HANDLER_RAM},                   // no base out-pointer
      {0x8000, 0x80ff, HANDLER_RAM, &unset_base},      // base not set
      {0x8000, 0x80ff, HANDLER_RAM, &ram_base},
      WRITE_MAP_END,
  };
  game.machine.cpus[0].memory_write = map;
  start_with(
      "synth:0:8010:01:110:A\nsynth:0:8011:02:111:B\nsynth:0:8012:03:112:C\nsynth:0:8013:04:113:D\n"
      "synth:0:9000:05:113:Nowhere\n");
  for (int i = 0; i < cheat_count; ++i) cheat_activate(i, 1);
  run_frames(2);
  EXPECT_EQ(ram[0x10], 1);
  EXPECT_EQ(ram[0x11], 2);
  EXPECT_EQ(ram[0x12], 3);
  EXPECT_EQ(ram[0x13], 4);
  EXPECT_EQ(cheat_active_count, 2);  // the one-shot ones are done, also the one with no entry
  EXPECT_FALSE(cheat_table[4].flags & CHEAT_ACTIVE);
  EXPECT_TRUE(cheat_bus_writes.empty());
  // The map lives on this test's stack, so the driver must let go of it before TearDown runs.
  game.machine.cpus[0].memory_write = nullptr;
}

// For a Z80 row, address a must reach image[a] at every supported bus width. The CPUs are shut
// down before the row is replaced and set up again after it, so that the new width is in place
// from setup on.
TEST_F(CheatApplyTest, ByteLanesOnEachBusWidth) {
  uint8_t image[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int width : {8, 16, 32}) {
    SCOPED_TRACE(width);
    cpunum_shutdown(1);
    cpunum_shutdown(0);
    install(CPU_Z80, cheat_bus_read<0>, cheat_bus_write<0>, width);
    ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
    for (unsigned a = 0; a < 8; ++a) {
      Subcheat s{};
      s.address = a;
      EXPECT_EQ(peek_endian_fix(image, &s), int(a));
      poke_endian_fix(image, &s, int(0x80 + a));
      EXPECT_EQ(image[a], 0x80 + a);
      // Puts the original byte back, so the next width starts from the same image.
      image[a] = uint8_t(a);
    }
  }
  cpunum_shutdown(0);
  // A width of 12 is unsupported: peeking gives 0 and poking changes nothing but the log.
  install(CPU_Z80, cheat_bus_read<0>, cheat_bus_write<0>, 12);
  ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
  LogCapture log;
  Subcheat s{};
  s.address = 3;
  EXPECT_EQ(peek_endian_fix(image, &s), 0);
  poke_endian_fix(image, &s, 0xAA);
  EXPECT_EQ(image[3], 3);
  EXPECT_TRUE(log.contains("poke_endian_fix: cpu 0 databus width (12) unsupported\n")) << log.text();
  cpunum_shutdown(0);
  // Both CPUs are brought back on the usual width, since TearDown shuts both down.
  install(CPU_Z80, cheat_bus_read<0>, cheat_bus_write<0>, 8);
  ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
  ASSERT_EQ(cpunum_setup(1, CPU_68000), 0);
}

// Bit cheats clash when they touch the same bits. Set1 uses mask 01 and Clear2 mask 02 at one
// address, so both stay on; Clear1 uses mask 01 again and switches Set1 off, but not Clear2.
TEST_F(CheatApplyTest, ConflictsSwitchTheOtherCheatOff) {
  start_with(
      "synth:0:100:01:000:First\n"
      "synth:1:100:02:000:Second\n"  // same address, another CPU: still a conflict
      "synth:0:200:01:020:Set1\n"
      "synth:0:200:02:040:Clear2\n"
      "synth:0:200:01:040:Clear1\n"
      "synth:0:100:09:100:Direct\n");
  cheat_activate(5, 1);
  cheat_activate(0, 1);  // a direct-memory cheat is not checked against
  EXPECT_TRUE(cheat_table[0].flags & CHEAT_ACTIVE);
  cheat_activate(1, 1);
  EXPECT_FALSE(cheat_table[0].flags & CHEAT_ACTIVE);
  EXPECT_TRUE(cheat_table[1].flags & CHEAT_ACTIVE);
  EXPECT_STREQ(ui_message_text, "Cheat conflict found: disabling First");
  // Emptied so that the check below can tell that no new conflict message was shown.
  ui_message_text[0] = '\0';
  cheat_activate(2, 1);
  cheat_activate(3, 1);
  EXPECT_TRUE(cheat_table[2].flags & CHEAT_ACTIVE);
  EXPECT_STREQ(ui_message_text, "");
  cheat_activate(4, 1);
  EXPECT_FALSE(cheat_table[2].flags & CHEAT_ACTIVE);
  EXPECT_TRUE(cheat_table[3].flags & CHEAT_ACTIVE);
  EXPECT_TRUE(cheat_table[5].flags & CHEAT_ACTIVE);
  // Six were switched on and two switched off by conflicts, which leaves Second, Clear2, Clear1
  // and Direct.
  EXPECT_EQ(cheat_active_count, 4);
}

// Type 100 gives back the byte it found, 0x5A, when switched off. Type 101 has already ended by
// itself after its write, so its 0x02 stays.
TEST_F(CheatApplyTest, SwitchingOffRestoresTheRepeatingRegionTypes) {
  ASSERT_EQ(mem_region_alloc(REGION_CPU1, 0x100, 0), 0);
  uint8_t* region = mem_region_base(REGION_CPU1);
  region[0x10] = 0x5A;
  region[0x11] = 0x5B;
  start_with("synth:0:10:01:100:Keep\nsynth:0:11:02:101:Once\n");
  cheat_activate(0, 1);
  cheat_activate(1, 1);
  run_frames(2);
  EXPECT_FALSE(cheat_table[1].flags & CHEAT_ACTIVE);
  cheat_activate(0, 0);
  EXPECT_EQ(region[0x10], 0x5A);
  EXPECT_EQ(region[0x11], 0x02);
}

// The use of a cheat is remembered after the cheat has ended: none is active here, yet high score
// files stay forbidden until the engine is started again.
TEST_F(CheatApplyTest, AnySwitchOnStopsHighScoreFiles) {
  start_with("synth:0:10:01:001:Once\n");
  EXPECT_EQ(hiscore_files_allowed(), 1);
  cheat_activate(0, 1);
  run_frames(1);
  EXPECT_FALSE(cheat_table[0].flags & CHEAT_ACTIVE);
  EXPECT_EQ(cheat_was_used, 1);
  EXPECT_EQ(hiscore_files_allowed(), 0);
  cheat_engine_start();
  EXPECT_EQ(hiscore_files_allowed(), 1);
}

using CheatKeysTest = CheatInputTest;

TEST_F(CheatKeysTest, ActivationKeys) {
  start_with("synth:0:10:01:000:Toggle\nsynth:0:11:01:001:Shot\n");
  cheat_table[0].activation_key = KEYCODE_A;
  cheat_table[1].activation_key = KEYCODE_B;
  frame_with(KEY_A, true);
  EXPECT_TRUE(cheat_table[0].flags & CHEAT_ACTIVE);
  frame_with(KEY_A, true);  // held: no repeat
  EXPECT_TRUE(cheat_table[0].flags & CHEAT_ACTIVE);
  frame_with(KEY_A, false);
  frame_with(KEY_A, true);
  EXPECT_FALSE(cheat_table[0].flags & CHEAT_ACTIVE);

  // The one-shot cheat ends after its write, so each new press switches it on again; the byte is
  // zeroed first to show that this press wrote it.
  for (int press = 0; press < 3; ++press) {
    cheat_bus[0][0x11] = 0;
    frame_with(KEY_B, true);
    EXPECT_EQ(cheat_bus[0][0x11], 1) << press;
    frame_with(KEY_B, false);
  }

  // A is let go first, so the next press is a fresh one and just the suppression can explain why
  // nothing toggles.
  frame_with(KEY_A, false);
  cheat_keys_suppressed = 1;
  frame_with(KEY_A, true);
  EXPECT_FALSE(cheat_table[0].flags & CHEAT_ACTIVE);
  EXPECT_EQ(cheat_keys_suppressed, 0);  // cleared at the frame's end
}

TEST_F(CheatKeysTest, ToggleCheat) {
  start_with("synth:0:10:01:000:Hold\n");
  // With no cheat active the key changes nothing and shows no message.
  frame_with(KEY_F6, true);
  EXPECT_EQ(ui_message_countdown, 0);
  EXPECT_EQ(cheats_enabled, 1);
  frame_with(KEY_F6, false);

  cheat_activate(0, 1);
  frame_with(KEY_F6, true);
  EXPECT_EQ(cheats_enabled, 0);
  EXPECT_STREQ(ui_message_text, "Cheats Off");
  EXPECT_EQ(ui_message_countdown, 60);
  frame_with(KEY_F6, false);
  cheat_bus[0][0x10] = 0;
  cheat_frame_update(nullptr);
  EXPECT_EQ(cheat_bus[0][0x10], 0);  // disabled: not applied

  // With Shift held the same key switches the watchpoints instead, and cheats_enabled keeps its 0.
  lib_.key(KEY_LSHIFT, true);
  frame_with(KEY_F6, true);
  EXPECT_EQ(watches_shown, 0);
  EXPECT_STREQ(ui_message_text, "Watchpoints Off");
  EXPECT_EQ(ui_message_countdown, 60);
  EXPECT_EQ(cheats_enabled, 0);
}

}  // namespace
