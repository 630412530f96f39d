/*
 * Runs small synthetic games through game_session_run on a headless host with a fake CPU core, and
 * checks what a whole session leaves behind. The fakes write their calls to a shared trace, so a
 * test can compare the order of stages as a list of strings, while run() captures what the session
 * prints and log captures hold its log text. Settings reach a session through globals such as
 * run_options and Machine, and a test sets them before each run. What exists only while a machine
 * runs is observed from its frame hook and handed back through file-level variables. The last
 * tests call the hiscore check and the tagged allocator directly, without a session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpuintrf.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/log_capture.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "support/trace.h"
#include "video/gfx.h"

using namespace vorn_test;

namespace {

// Members are built in declaration order and destroyed in reverse, so the list, which points at
// the game's definition, must stay below it. A test changes the game or the host first and then
// calls run().
class MachineRunTest : public testing::Test {
 protected:
  void SetUp() override {
    trace().clear();
    run_options = RunOptions{};
    // The limit holds for each session, not for the whole test: three runs give six frames.
    host.quit_after_frames(2);
  }
  void TearDown() override { run_options = RunOptions{}; }

  // Runs the list's game n, capturing what it prints.
  int run(int n = 0) {
    // The capture ends before run() returns, on failure too, so a test may call run() repeatedly
    // and out holds only the latest session's text.
    testing::internal::CaptureStdout();
    const int result = game_session_run(n);
    out = testing::internal::GetCapturedStdout();
    return result;
  }

  TempDir dir;
  FakeCpu fake{CPU_Z80};
  HeadlessHost host;
  SyntheticGame game{"synth", "Synthetic Game"};
  GameListScope list{&game.game};
  std::string out;
};

TEST_F(MachineRunTest, StagesRunInOrderAndEverythingIsTakenDown) {
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(out, "");
  // The close calls are not a mirror of the start: sound is initialised before input and is also
  // closed before it. The frame hook follows the host's frame, so state it sets is first seen by
  // the host one frame later.
  EXPECT_EQ(trace(), (std::vector<std::string>{
                         "host sound_init", "host input_init", "game driver_init", "host display_open",
                         "game video_start", "host frame 1", "game frame_end", "host frame 2", "game frame_end",
                         "game video_stop", "host display_close", "host sound_close", "host input_close"}));
  EXPECT_EQ(fake.count(FakeCpuEvent::INIT), 1);
  EXPECT_EQ(fake.count(FakeCpuEvent::SHUTDOWN), 1);
  // Only a lower bound, because the number of slices a frame is cut into is not what this test
  // fixes.
  EXPECT_GE(fake.count(FakeCpuEvent::EXECUTE), 2);
  EXPECT_EQ(synthetic_frames_drawn(), 2);
  EXPECT_TRUE(state_save_registry().modules.empty());
  for (const RegionSlot& slot : Machine->memory_region) EXPECT_EQ(slot.base, nullptr);
  EXPECT_EQ(Machine->scrbitmap, nullptr);
  EXPECT_EQ(Machine->uifont, nullptr);
}

TEST_F(MachineRunTest, SeveralMachinesRunOneAfterAnother) {
  SyntheticGame second("second", "Second Game");
  // A second CPU makes the machines differ, so leftovers of one would upset the next.
  second.cpu(1, CPU_Z80, 2000000);
  GameListScope both{&game.game, &second.game};
  ASSERT_EQ(run(0), 0);
  ASSERT_EQ(run(1), 0);
  ASSERT_EQ(run(0), 0);
  EXPECT_EQ(out, "");
  // One CPU, then two, then one again: 1 + 2 + 1 = 4, and the same number of shutdowns.
  EXPECT_EQ(fake.count(FakeCpuEvent::INIT), 4);
  EXPECT_EQ(fake.count(FakeCpuEvent::SHUTDOWN), 4);
  EXPECT_EQ(host.frames(), 6);
}

TEST_F(MachineRunTest, HostStartFailureIsReportedOnce) {
  host.fail_sound_init(true);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(out, "Unable to initialize system\n");
  // The failed stage is the only entry, so neither input nor sound gets a close call when sound
  // never started.
  EXPECT_EQ(trace(), (std::vector<std::string>{"host sound_init"}));
}

TEST_F(MachineRunTest, CpuSetupFailureLeavesNothingBehind) {
  // CPU 0 sets up (and registers state); CPU 1 has a core without registers.
  CpuInterface working = FakeCpu::row(CPU_Z80);
  // The item is registered by address, so the variable is static and outlives the init call.
  working.init = [] {
    static int value;
    state_save_add_int("fake", 0, "value", &value);
  };
  cpuintrf_replace_row(CPU_Z80, working);
  CpuInterface broken = FakeCpu::row(CPU_68000);
  // A context size of zero is what makes the setup of CPU 1 fail, after CPU 0 is already complete.
  broken.get_context = [](void*) -> unsigned { return 0; };
  const CpuInterface saved = cpuintrf_replace_row(CPU_68000, broken);
  game.cpu(1, CPU_68000, 8000000);
  LogCapture log;
  EXPECT_EQ(run(), 1);
  cpuintrf_replace_row(CPU_68000, saved);
  EXPECT_EQ(out, "Unable to initialize machine emulation\n");
  EXPECT_TRUE(log.contains("CPU #1 claims to need no context buffer!\n"));
  // The game's own driver_init comes after the CPU setup, so no game hook may have run. The host's
  // input and sound were already up and must each be closed once.
  EXPECT_TRUE(trace_matching("game").empty());
  EXPECT_EQ(trace_matching("host input_close").size(), 1u);
  EXPECT_EQ(trace_matching("host sound_close").size(), 1u);
  // The item that CPU 0 registered has to be gone again, as has its context buffer.
  EXPECT_TRUE(state_save_registry().modules.empty());
  EXPECT_EQ(cpunum_get_context_ptr(0), nullptr);
}

TEST_F(MachineRunTest, VideoFailuresPrintOnlyTheVideoMessage) {
  // Two points of failure: here the display never opens, so the game's video start is not reached.
  // Further down the display is open when the game's video start fails, and so it must be closed
  // again.
  host.fail_display_open(true);
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(out, "Unable to start video emulation\n");
  EXPECT_TRUE(trace_matching("game video_start").empty());
  EXPECT_EQ(trace().back(), "host input_close");

  host.fail_display_open(false);
  // The trace keeps growing over runs, so the first run's entries would spoil the counts below.
  trace().clear();
  // A nonzero result from the hook means failure.
  game.machine.on_video_start = [] { return 1; };
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(out, "Unable to start video emulation\n");
  EXPECT_EQ(trace_matching("host display_close").size(), 1u);
  EXPECT_TRUE(trace_matching("host frame").empty());
}

// Gfx decoding against a region made by the game's init.
GfxSetLayout layout_of(uint32_t total, uint16_t increment) {
  // Value initialisation leaves every field that is not set below at zero, including the offsets.
  GfxSetLayout l{};
  l.width = 8;
  l.height = 8;
  l.total = total;
  l.planes = 4;
  l.element_increment = increment;
  return l;
}
// The decode list holds this object's address, so a test picks the layout by assigning to it
// before the run.
GfxSetLayout current_layout;
uint32_t decoded_elements;
// The entry with region -1 ends the list.
const GfxDecodeEntry decode_list[] = {{REGION_GFX1, 0, &current_layout, 0, 16}, {-1, 0, nullptr, 0, 0}};

TEST_F(MachineRunTest, GfxRegionFractionsResolveAgainstTheRegion) {
  current_layout = layout_of(0x88800000u, 0x200);  // all of the region, 512 bits an element
  game.machine.gfx_decode_list = decode_list;
  game.game.driver_init = [] { mem_region_alloc(REGION_GFX1, 4 * 1024 * 1024, 0); };
  game.machine.on_frame_end = [] { decoded_elements = Machine->gfx[0]->total_elements; };
  // Cleared first, so the check cannot pass on an old value if the hook never runs.
  decoded_elements = 0;
  ASSERT_EQ(run(), 0);
  // 4 MiB are 33554432 bits, and 33554432 / 512 = 65536, one more than a 16-bit count can hold.
  EXPECT_EQ(decoded_elements, 65536u);
}

TEST_F(MachineRunTest, GfxLayoutWithZeroDenominatorFailsTheVideoStart) {
  // A fraction of the region is resolved by division, so a zero denominator has to be caught
  // before the elements are counted.
  current_layout = layout_of(rgn_frac(1, 0), 0x200);
  game.machine.gfx_decode_list = decode_list;
  game.game.driver_init = [] { mem_region_alloc(REGION_GFX1, 0x1000, 0); };
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(out, "Bad gfx layout in decode entry 0\n");

  // The element increment is a divisor as well when a fraction is turned into a count, so zero is
  // refused too.
  current_layout = layout_of(rgn_frac(1, 2), 0);  // no element increment
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(out, "Bad gfx layout in decode entry 0\n");

  // The count is a plain 16 here, so the fraction is not at fault; the region the entry names was
  // never allocated.
  current_layout = layout_of(16, 0x200);  // no region at all
  game.game.driver_init = nullptr;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(out, "Bad gfx layout in decode entry 0\n");
}

TEST_F(MachineRunTest, ColourDepthFollowsTheAttributesAndFittingOptions) {
  // Without VIDEO_RGB_DIRECT the depth is 16 whatever the option says. With it, 15 and 32 are
  // honoured, and other values fall back to the default: 15, or 32 when the game needs six bits
  // per gun. So option 16 gives 15 in one row and option 8 gives 32 in another.
  struct Case {
    uint32_t attributes;
    int option, depth;
  } cases[] = {
      {0, 0, 16},
      {0, 32, 16},
      {0, 15, 16},
      {VIDEO_RGB_DIRECT, 0, 15},
      {VIDEO_RGB_DIRECT, 32, 32},
      {VIDEO_RGB_DIRECT, 16, 15},
      {VIDEO_RGB_DIRECT | VIDEO_NEEDS_6BITS_PER_GUN, 0, 32},
      {VIDEO_RGB_DIRECT | VIDEO_NEEDS_6BITS_PER_GUN, 15, 15},
      {VIDEO_RGB_DIRECT | VIDEO_NEEDS_6BITS_PER_GUN, 8, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attributes " << c.attributes << " option " << c.option);
    game.machine.video_attributes = c.attributes;
    run_options.depth = c.option;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(Machine->color_depth, c.depth);
    EXPECT_EQ(host.display().depth, c.depth);
    EXPECT_EQ(alpha_enabled, c.depth != 16);
    // Only this one bit is compared, as the host may be given other attributes as well.
    EXPECT_EQ(host.display().attributes & VIDEO_RGB_DIRECT, c.attributes & VIDEO_RGB_DIRECT);
  }
}

TEST_F(MachineRunTest, RotationOptionsApplyToGameAndUi) {
  // Bit 0 is FLIPX, bit 1 FLIPY and bit 2 the swap of the axes. The game starts from its flags, or
  // from 0 with norotate, while the UI starts from 0. In the first row 0x6 has one flip, which
  // changes sides to give 0x5, and ror's XOR 5 leaves 0; the UI gets 0 XOR 5 = 5.
  struct Case {
    uint32_t flags;
    int norotate, ror, rol, flipx, flipy;
    int orientation, ui_orientation;
  } cases[] = {
      {0x6, 0, 1, 0, 0, 0, 0, 5},
      {0x6, 0, 0, 1, 0, 0, 0x3, 6},  // FLIPY alone becomes FLIPX (0x5), then XOR 6
      {0x4, 0, 0, 0, 1, 1, 0x7, 0x3},
      {0x6, 1, 0, 0, 0, 0, 0, 0},
      {0x6, 1, 0, 0, 1, 0, 1, 1},
      {0x0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " norotate " << c.norotate << " ror " << c.ror
                                    << " rol " << c.rol << " flipx " << c.flipx << " flipy " << c.flipy);
    game.game.flags = c.flags;
    run_options.norotate = c.norotate;
    run_options.ror = c.ror;
    run_options.rol = c.rol;
    run_options.flipx = c.flipx;
    run_options.flipy = c.flipy;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(Machine->orientation, c.orientation);
    EXPECT_EQ(Machine->ui_orientation, c.ui_orientation);
  }
}

TEST_F(MachineRunTest, ShownSizeIsTheVisibleAreaTurnedForVerticalScreens) {
  // The bounds are inclusive: 8 to 55 is 48 pixels and 2 to 29 is 28. The swap exchanges them for
  // the host, giving 28 x 48, while Machine->visible_area keeps the unturned values.
  game.machine.visible_area = ClipRect{8, 55, 2, 29};
  game.game.flags = ORIENT_SWAPXY;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(host.display().width, 28);
  EXPECT_EQ(host.display().height, 48);
  EXPECT_EQ(host.display().fps, 60);
  EXPECT_EQ(Machine->visible_area.min_x, 8);
  EXPECT_EQ(Machine->visible_area.max_y, 29);
}

int vector_width_seen, vector_height_seen;

TEST_F(MachineRunTest, VectorScreensScaleToTheVectorResolutionInStepsOfFour) {
  game.machine.video_attributes = VIDEO_TYPE_VECTOR;
  game.machine.on_frame_end = [] {
    vector_width_seen = Machine->scrbitmap->width;
    vector_height_seen = Machine->scrbitmap->height;
  };
  // 400 x 300 has the shape of 640 x 480. 301 x 227 is limited by its height, and 301 * 480 / 227
  // is about 636.5, so it exercises the rounding to a multiple of four.
  const int sizes[][2] = {{400, 300}, {301, 227}, {255, 255}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    game.machine.screen_width = s[0];
    game.machine.screen_height = s[1];
    // The session writes the resolution it chose back into run_options, so both are zeroed each
    // time to get the 640 x 480 default again.
    run_options.vector_width = 0;
    run_options.vector_height = 0;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(run_options.vector_width, 640);
    EXPECT_EQ(run_options.vector_height, 480);
    EXPECT_EQ(vector_width_seen % 4, 0);
    EXPECT_EQ(vector_height_seen % 4, 0);
    EXPECT_LE(vector_width_seen, 640);
    EXPECT_LE(vector_height_seen, 480);
    EXPECT_EQ(host.display().width, vector_width_seen);
  }
  EXPECT_EQ(vector_width_seen, 480);  // 255 x 255 on 640 x 480: the height limits
}

uint8_t* disposable_base_seen;
uint32_t disposable_size_seen;

TEST_F(MachineRunTest, DisposableRegionsKeepTheirLengthButLoseTheirMemory) {
  game.game.driver_init = [] {
    mem_region_alloc(REGION_USER1, 0x400, REGIONFLAG_DISPOSE);
    mem_region_alloc(REGION_USER2, 0x400, 0);
  };
  game.machine.on_frame_end = [] {
    disposable_base_seen = mem_region_base(REGION_USER1);
    disposable_size_seen = mem_region_size(REGION_USER1);
    EXPECT_NE(mem_region_base(REGION_USER2), nullptr);
  };
  // A non-null start value that is never dereferenced; the null found later must therefore come
  // from the hook.
  disposable_base_seen = reinterpret_cast<uint8_t*>(1);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(disposable_base_seen, nullptr);
  EXPECT_EQ(disposable_size_seen, 0x400u);
}

TEST_F(MachineRunTest, NvramIsLoadedEvenWithoutAFileButSavedOnlyIntoOne) {
  game.with_nvram();
  // A regular file stands where a directory is needed, so nothing can be created below this path,
  // and the second case has no file to save into.
  dir.write("blocker", "a file where the NVRAM directory would be");
  const DirectorySettings saved = directory_settings;
  const struct {
    const char* nvram_dir;
    bool saved;
  } cases[] = {{"NVRAM", true}, {"blocker/NVRAM", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nvram_dir);
    trace().clear();
    directory_settings.nvram_dir = c.nvram_dir;
    ASSERT_EQ(run(), 0);
    const auto loads = trace_matching("game nvram load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "game nvram load (no file)");
    // The save, when the file could be created, comes after the last frame.
    const auto& t = trace();
    const auto save = std::find(t.begin(), t.end(), "game nvram save");
    ASSERT_EQ(save != t.end(), c.saved);
    if (c.saved) {
      // Stepping back is valid because save was just found, and the frame entries come before it.
      EXPECT_EQ(*(save - 1), "game frame_end");
    }
  }
  // Once saved, the next run loads the file.
  directory_settings.nvram_dir = "NVRAM";
  trace().clear();
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(trace_matching("game nvram load"), (std::vector<std::string>{"game nvram load"}));
  directory_settings = saved;
}

// Sprite-RAM buffers of a machine that buffers its sprite RAM, sized by the
// driver's init.
size_t sprite_sizes[2];
// A snapshot taken inside a frame, since the buffers are freed and the state registry is emptied
// by the time run() returns.
struct SpriteView {
  bool first, second, views_alias, registered_first, registered_second;
  int count_first;
} sprite_view;

TEST_F(MachineRunTest, SpriteBuffersFollowTheSizesTheInitSets) {
  game.machine.video_attributes = VIDEO_BUFFERS_SPRITERAM;
  game.game.driver_init = [] {
    spriteram_size = sprite_sizes[0];
    spriteram_2_size = sprite_sizes[1];
  };
  game.machine.on_frame_end = [] {
    const auto& modules = state_save_registry().modules;
    const auto video = modules.find("generic_video");
    const bool has_module = video != modules.end();
    sprite_view.first = buffered_spriteram != nullptr;
    sprite_view.second = buffered_spriteram_2 != nullptr;
    // The 16-bit and 32-bit pointers are views of the same memory, so the addresses must match.
    // With no buffers all of them are null, and the check still holds.
    sprite_view.views_alias = static_cast<void*>(buffered_spriteram16) == buffered_spriteram &&
                              static_cast<void*>(buffered_spriteram32) == buffered_spriteram &&
                              static_cast<void*>(buffered_spriteram16_2) == buffered_spriteram_2 &&
                              static_cast<void*>(buffered_spriteram32_2) == buffered_spriteram_2;
    // has_module comes first, because the iterator must not be dereferenced when the module is not
    // registered.
    sprite_view.registered_first = has_module && video->second.instances[0].count("buffered_spriteram") == 1;
    sprite_view.registered_second = has_module && video->second.instances[0].count("buffered_spriteram_2") == 1;
    sprite_view.count_first = sprite_view.registered_first ? video->second.instances[0].at("buffered_spriteram").count : 0;
  };
  const struct {
    // The last row asks for a second buffer without a first: it gets neither, and the message is
    // logged just as for two zero sizes.
    size_t first, second;
    bool logged;
  } cases[] = {{0x800, 0, false}, {0x800, 0x100, false}, {0, 0, true}, {0, 0x100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sizes " << c.first << ", " << c.second);
    sprite_sizes[0] = c.first;
    sprite_sizes[1] = c.second;
    sprite_view = {};
    // A new capture for each case, so that the count covers one run only.
    LogCapture log;
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(log.count("vh_open():  Video buffers spriteram but spriteram_size is 0\n"), c.logged ? 1 : 0);
    EXPECT_EQ(sprite_view.first, c.first != 0);
    EXPECT_EQ(sprite_view.registered_first, c.first != 0);
    // The registered count equals the size in bytes, so 0x800 gives 2048 items.
    EXPECT_EQ(sprite_view.count_first, static_cast<int>(c.first));
    // The second buffer only comes with the first.
    EXPECT_EQ(sprite_view.second, c.first != 0 && c.second != 0);
    EXPECT_EQ(sprite_view.registered_second, c.first != 0 && c.second != 0);
    EXPECT_TRUE(sprite_view.views_alias);
    EXPECT_EQ(buffered_spriteram, nullptr);  // freed with the video
    EXPECT_EQ(buffered_spriteram16_2, nullptr);
  }
}

TEST_F(MachineRunTest, MemorySystemFailureUndoesTheMachineStart) {
  // An 8-bit CPU with a 16-bit memory read map: the memory system refuses it
  // after the CPUs (and their state items) were set up.
  static const MapEntry wide_map[] = {map_start(MAP_MEM_READ16), {0x100, 0x1ff, HANDLER_NOP}, MAP_END};
  game.machine.cpus[0].memory_read = wide_map;
  LogCapture log;
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(log.contains("memory_init failed\n"));
  // The memory system's own complaint is printed before the general message, while "memory_init
  // failed" goes to the log.
  EXPECT_EQ(out, "cpu #0 uses wrong data width memory handlers! (width = 8, memory = 50000002)\n"
                 "Unable to initialize machine emulation\n");
  EXPECT_TRUE(trace_matching("game").empty());
  EXPECT_TRUE(state_save_registry().modules.empty());
  for (const RegionSlot& slot : Machine->memory_region) EXPECT_EQ(slot.base, nullptr);
  EXPECT_EQ(cpu_count, 0);
  // The one CPU that was set up must be shut down exactly once, even though it never ran a frame.
  EXPECT_EQ(fake.count(FakeCpuEvent::SHUTDOWN), 1);

  // The next machine in the process starts clean.
  game.machine.cpus[0].memory_read = nullptr;
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(out, "");
}

TEST_F(MachineRunTest, CheatsAreSwitchedOffForGamesWithoutRoms) {
  run_options.cheat = 1;
  // The session itself clears the option, so run_options is changed for whoever reads it
  // afterwards.
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(run_options.cheat, 0);
}

TEST_F(MachineRunTest, SkippedFramesAreNotDrawnButStillPresented) {
  host.skip_frames(true);
  // Replaces the limit of two frames that SetUp set.
  host.quit_after_frames(3);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(synthetic_frames_drawn(), 0);
  EXPECT_EQ(host.frames(), 3);
}

TEST_F(MachineRunTest, LedsAndTheDrawnFrameReachTheHost) {
  game.machine.on_frame_end = [] { led_state_set(1, 1); };
  host.quit_after_frames(2);
  ASSERT_EQ(run(), 0);
  // LED 1 is bit 1, hence the value 2.
  EXPECT_EQ(host.last_leds(), 2u);  // set after the first frame, shown with the second
  EXPECT_EQ(led_state, 2u);
  ASSERT_EQ(host.last_pixels16().size(), 64u * 32u);
  EXPECT_EQ(host.last_pixels16()[0], 2);  // the second frame's number
  // led_state outlives the session, so it is put back to 0 here for the tests that follow.
  led_state_set(1, 0);
  EXPECT_EQ(led_state, 0u);
}

TEST_F(MachineRunTest, FullRedrawMarksTheUiAreaOnce) {
  game.machine.on_frame_end = [] { screen_mark_full_redraw(); };
  host.quit_after_frames(3);
  ASSERT_EQ(run(), 0);
  // The hook marks after each of three frames. The marks of frames 1 and 2 are used up by the
  // frame that follows, but no frame follows the third, so that mark is still pending and is
  // cleared by hand.
  EXPECT_EQ(host.dirty_rects(), 2);
  EXPECT_EQ(full_refresh_pending, 1);
  full_refresh_pending = 0;
}

TEST(HiscoreFiles, RefusedWhileRecordingPlayingBackOrCheating) {
  input_record_file = nullptr;
  input_playback_file = nullptr;
  EXPECT_EQ(hiscore_files_allowed(), 1);
  input_record_file = reinterpret_cast<FakeFileHandle*>(&input_record_file);
  EXPECT_EQ(hiscore_files_allowed(), 0);
  input_record_file = nullptr;
  input_playback_file = reinterpret_cast<FakeFileHandle*>(&input_playback_file);
  EXPECT_EQ(hiscore_files_allowed(), 0);
  input_playback_file = nullptr;
}

TEST(TaggedAllocation, ScopesFreeTheirBlocks) {
  alloc_tag_begin();
  for (int i = 0; i < 10; i++) ASSERT_NE(tagged_alloc(100), nullptr);
  // Scopes nest: the first end below belongs to this one and its single block, the second to the
  // outer one and its ten.
  alloc_tag_begin();
  void* inner = tagged_alloc(7);
  ASSERT_NE(inner, nullptr);
  alloc_tag_end();
  alloc_tag_end();  // under ASan, a block left behind shows as a leak
}

TEST(TaggedAllocation, DamagedBlockStopsTheFreeingWithOneMessage) {
  alloc_tag_begin();
  void* older = tagged_alloc(16);
  void* newer = tagged_alloc(16);
  ASSERT_NE(older, nullptr);
  // The marker word lies in the four bytes just before the address that tagged_alloc returns.
  uint32_t* magic = reinterpret_cast<uint32_t*>(static_cast<char*>(newer) - sizeof(uint32_t));
  ASSERT_EQ(*magic, 0xbaadf00du);
  *magic = 0;
  testing::internal::CaptureStderr();
  // The newer block is met first, and its bad marker stops the freeing there, so the intact older
  // block is kept as well.
  alloc_tag_end();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't free all memory due to memory corruption\n");
  // Both blocks are still there: mend the header and free them.
  *magic = 0xbaadf00du;
  // Closing a new scope at the same depth frees the two blocks the failed end left, now that the
  // marker is whole.
  alloc_tag_begin();
  alloc_tag_end();
}

}  // namespace
