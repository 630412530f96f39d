// Mode choice, the VESA driver ladder, placement, refresh measurement and
// the open's failure messages, on the memory screen.
#include <string>
#include <vector>

#include "machine.h"
#include "msdos/video/display_fixture.h"

namespace vorn_test {
namespace {

using Display = DisplayTest;

// Drives the display module through its global options and checks what an open leaves behind: the
// globals for mode, scale and placement, the list of mode requests, the log and the printed text.
// A test typically changes host_settings or gives the memory screen a rule for the modes it
// accepts, then opens. Because an open also writes to host_settings, loops that open repeatedly
// restore the defaults first and close at the end of a pass. The refresh tests replace the clock
// and the retrace wait, so simulated time moves only by a retrace; the dirty rectangle tests set
// the window globals by hand, without opening.
struct ModeCase {
  const char* what;
  int width, height;
  uint32_t attributes;
  int orientation;
  int scanlines, stretch;
  int want_width, want_height, want_x, want_y;
};

TEST_F(Display, AutomaticResolutionAndScale) {
  // No row gives a resolution, so the size comes from the game and the two options. With scan
  // lines and stretch, 384x224 is doubled to 768x448, which passes over 640x480 and lands on
  // 800x600; without scan lines it fits 400x300 once. In the last row 640x480 holds 300x200 twice
  // (600x400), while 1024x768 holds it three times (900x600), so the larger mode wins.
  const ModeCase cases[] = {
      {"320x224 with scan lines and stretch", 320, 224, 0, 0, 1, 1, 640, 480, 2, 2},
      {"384x224 with the default options", 384, 224, 0, 0, 1, 1, 800, 600, 2, 2},
      {"384x224 stretched, no scan lines", 384, 224, 0, 0, 0, 1, 400, 300, 1, 1},
      {"384x224 plain", 384, 224, 0, 0, 0, 0, 400, 300, 1, 1},
      {"256x224 plain", 256, 224, 0, 0, 0, 0, 320, 240, 1, 1},
      {"a vector game", 400, 300, VIDEO_TYPE_VECTOR, 0, 1, 1, 640, 480, 1, 1},
      {"wide pixels on a horizontal game", 320, 224, VIDEO_PIXEL_ASPECT_2_1, 0, 0, 0, 640, 480, 2, 1},
      {"tall pixels on a horizontal game", 320, 224, VIDEO_PIXEL_ASPECT_1_2, 0, 0, 0, 640, 480, 1, 2},
      {"vertical game with scan lines", 224, 384, 0, ORIENT_SWAPXY, 1, 1, 512, 384, 1, 1},
      {"a game too big for 800x600", 900, 700, 0, 0, 0, 0, 1024, 768, 1, 1},
      {"a small game", 200, 150, 0, 0, 0, 1, 320, 240, 1, 1},
      {"stretch skips 640x480 when 1024x768 holds one more", 300, 200, VIDEO_PIXEL_ASPECT_2_1, 0, 0, 1, 1024, 768, 3, 3},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An open overwrites options such as vesamode and dirty, so the defaults must come back before
    // this row's own two options are set.
    default_display_options();
    host_settings.scanlines = c.scanlines;
    host_settings.stretch = c.stretch;
    ASSERT_EQ(open(c.width, c.height, 16, c.attributes, c.orientation), 0) << printed;
    EXPECT_EQ(gfx_width, c.want_width);
    EXPECT_EQ(gfx_height, c.want_height);
    EXPECT_EQ(xmultiply, c.want_x);
    EXPECT_EQ(ymultiply, c.want_y);
    // Tells that the size was worked out and not given; only such a size may grow when no driver
    // accepts it.
    EXPECT_EQ(vesa_auto_size, 1);
    display_close();
  }
}

TEST_F(Display, GivenResolutionIsUsedAsItIs) {
  host_settings.gfx_width = 640;
  host_settings.gfx_height = 480;
  ASSERT_EQ(open(384, 224), 0) << printed;
  EXPECT_EQ(screen_width(), 640);
  EXPECT_EQ(screen_height(), 480);
  EXPECT_EQ(vesa_auto_size, 0);
  EXPECT_EQ(xmultiply, 1);  // 768 columns do not fit twice
  // The axes scale separately here: two times 224 is 448 lines, which fit in 480, although the
  // width stays at one.
  EXPECT_EQ(ymultiply, 2);
  EXPECT_TRUE(log.contains("Game needs 16-bit colors. Using VESA\n"));
  EXPECT_TRUE(log.contains("Found matching VESA 3.0 mode\n"));
  EXPECT_TRUE(log.contains("Virtual screen size 640x480\n"));
}

TEST_F(Display, WidthWithoutHeightFails) {
  // The height stays zero, and half a resolution is refused as a usage error instead of being
  // completed automatically.
  host_settings.gfx_width = 640;
  EXPECT_EQ(open(320, 240), 1);
  EXPECT_EQ(printed, "Please specify height AND width (e.g. -640x480)\n");
  EXPECT_FALSE(screen_active());
}

// Returns a copy of the mode requests made since the log was last cleared. use_memory_screen()
// clears it, so requests from the fixture's setup do not appear.
std::vector<ScreenModeRequest> tried() { return screen_mode_log(); }

TEST_F(Display, EachDriverIsTriedAt16AndThen15Bits) {
  MemoryScreenSetup only_vesa1_15;
  // Accepts only the very last rung of the ladder, which forces the open to go through all the
  // others first. The callback gets driver, depth, width and height.
  only_vesa1_15.accepts = [](int id, int depth, int, int) { return id == GFX_ID_VESA1 && depth == 15; };
  use_memory_screen(only_vesa1_15);
  host_settings.gfx_width = 640;
  host_settings.gfx_height = 480;
  ASSERT_EQ(open(320, 240), 0) << printed;
  // The depth is the inner loop: a driver is asked for 16 and then 15 bits before the next driver
  // gets a turn.
  const std::vector<std::pair<int, int>> want = {
      {GFX_ID_VESA3, 16},  {GFX_ID_VESA3, 15},  {GFX_ID_VESA2L, 16}, {GFX_ID_VESA2L, 15},
      {GFX_ID_VESA2B, 16}, {GFX_ID_VESA2B, 15}, {GFX_ID_VESA1, 16},  {GFX_ID_VESA1, 15},
  };
  std::vector<std::pair<int, int>> got;
  for (const ScreenModeRequest& r : tried()) got.push_back({r.driver_id, r.depth});
  EXPECT_EQ(got, want);
  // The option is rewritten to the driver that worked, so it no longer holds the VESA3 it started
  // with.
  EXPECT_EQ(host_settings.vesamode, GFX_ID_VESA1);
  EXPECT_EQ(screen_depth(), 15);
  // The screen really runs at 15 bits, but the depth kept for the game stays at the 16 it asked
  // for.
  EXPECT_EQ(display_depth, 16);
  EXPECT_TRUE(log.contains("Trying VESA3  640x480, 16 bit\nResolution not supported\n"
                           "Trying VESA3  640x480, 15 bit\nResolution not supported\n"
                           "Trying VESA2L  640x480, 16 bit\n"));
  EXPECT_TRUE(log.contains("Trying VESA1  640x480, 15 bit\nFound matching VESA 1.x mode\n"));
}

TEST_F(Display, ThirtyTwoBitsAreNotRetriedAtFifteen) {
  MemoryScreenSetup only_vesa2b;
  only_vesa2b.accepts = [](int id, int, int, int) { return id == GFX_ID_VESA2B; };
  use_memory_screen(only_vesa2b);
  host_settings.gfx_width = 640;
  host_settings.gfx_height = 480;
  ASSERT_EQ(open(320, 240, 32), 0) << printed;
  std::vector<std::pair<int, int>> got;
  for (const ScreenModeRequest& r : tried()) got.push_back({r.driver_id, r.depth});
  // One request for each driver up to the one that accepts. VESA1 is missing because the search
  // ends at VESA2B.
  const std::vector<std::pair<int, int>> want = {{GFX_ID_VESA3, 32}, {GFX_ID_VESA2L, 32}, {GFX_ID_VESA2B, 32}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(display_depth, 32);
}

TEST_F(Display, LadderStartsAtTheChosenDriverAndGrowsAnAutomaticSize) {
  // A card with 640x480 only; the game first asks for 400x300.
  MemoryScreenSetup only_640;
  only_640.accepts = [](int, int, int w, int h) { return w == 640 && h == 480; };
  use_memory_screen(only_640);
  // Starting at VESA2B leaves out VESA3 and VESA2L at all sizes, not just in the first round.
  host_settings.vesamode = GFX_ID_VESA2B;
  host_settings.scanlines = 0;
  host_settings.stretch = 0;
  ASSERT_EQ(open(384, 224), 0) << printed;
  std::vector<std::string> got;
  for (const ScreenModeRequest& r : tried()) {
    got.push_back(std::string(vesa_driver_name(r.driver_id)) + " " + std::to_string(r.width) + "x" +
                  std::to_string(r.height) + " " + std::to_string(r.depth));
  }
  // The whole ladder is used up at one size before the next size is tried, and it starts again
  // from the chosen driver, not from the one that failed last. That gives four failures at
  // 400x300, four at 512x384, and success on the first request at 640x480.
  const std::vector<std::string> want = {
      "VESA2B 400x300 16", "VESA2B 400x300 15", "VESA1 400x300 16", "VESA1 400x300 15",
      "VESA2B 512x384 16", "VESA2B 512x384 15", "VESA1 512x384 16", "VESA1 512x384 15",
      "VESA2B 640x480 16",
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(gfx_width, 640);
}

TEST_F(Display, StretchDoublesASmallAutomaticSize) {
  MemoryScreenSetup only_640;
  only_640.accepts = [](int, int, int w, int h) { return w == 640 && h == 480; };
  use_memory_screen(only_640);
  host_settings.scanlines = 0;
  ASSERT_EQ(open(256, 224), 0) << printed;  // 320x240 first
  // Shows that the small mode was really asked for first, so the 640x480 below is the result of
  // growing and not of the first choice.
  EXPECT_EQ(tried().front().width, 320);
  EXPECT_EQ(gfx_width, 640);
  EXPECT_EQ(gfx_height, 480);
  // The scale belongs to the mode finally set: twice 256x224 is 512x448, which fits in 640x480.
  EXPECT_EQ(xmultiply, 2);
  EXPECT_EQ(ymultiply, 2);
}

TEST_F(Display, NoModeGivesTheMessageAndFails) {
  MemoryScreenSetup nothing;
  nothing.accepts = [](int, int, int, int) { return false; };
  use_memory_screen(nothing);
  host_settings.gfx_width = 640;
  host_settings.gfx_height = 480;
  EXPECT_EQ(open(320, 240), 1);
  // A search backwards limited to position 0 is a prefix test: the text must open the output,
  // while the rest of the list of causes is left unchecked.
  EXPECT_EQ(printed.rfind("\nNo 16-bit 640x480 VESA mode available.\n"
                          "\nPossible causes:\n1) Your video card does not support VESA modes at all.",
                          0),
            0u)
      << printed;
  // Four drivers at two depths make eight requests, so one round of the ladder was run and no
  // more.
  EXPECT_EQ(tried().size(), 8u);  // a given size is not grown
  EXPECT_FALSE(display_active);
}

TEST_F(Display, AutomaticSizeGivesUpAfter1024x768) {
  MemoryScreenSetup nothing;
  nothing.accepts = [](int, int, int, int) { return false; };
  use_memory_screen(nothing);
  EXPECT_EQ(open(384, 224, 32), 1);
  // The message names the size tried last, which shows that growing went on from the first size
  // and ended at 1024x768.
  EXPECT_NE(printed.find("\nNo 32-bit 1024x768 VESA mode available.\n"), std::string::npos) << printed;
}

TEST_F(Display, VirtualWidthOfTheTripleBufferPages) {
  struct Case {
    int width, depth, virtual_width;
  };
  // A page is wider than the visible mode, and its width can depend on the depth as well: 320
  // columns take a 512-pixel page at 16 bits but 768 at 32.
  const Case cases[] = {{640, 16, 1024}, {640, 32, 1024}, {320, 16, 512}, {320, 32, 768}, {800, 16, 1024},
                        {1024, 32, 1280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " at " << c.depth);
    default_display_options();
    host_settings.gfx_width = c.width;
    host_settings.gfx_height = 480;
    host_settings.triplebuffer = 1;
    // Both waits are switched on beforehand so that the checks below can see the open turn them
    // off.
    host_settings.vsync = 1;
    host_settings.waitvsync = 1;
    // Closing adds a text mode request to the log, and without this the front entry would still
    // belong to the first case.
    screen_mode_log_clear();
    ASSERT_EQ(open(320, 240, c.depth), 0) << printed;
    EXPECT_EQ(virtual_width, c.virtual_width);
    // The three pages lie side by side, so the driver is asked for three page widths: 3072 pixels
    // for a 1024-pixel page.
    EXPECT_EQ(tried().front().virtual_width, 3 * c.virtual_width);
    EXPECT_EQ(screen_virtual_width(), 3 * c.virtual_width);
    EXPECT_EQ(host_settings.triplebuffer, 1);
    EXPECT_EQ(host_settings.vsync, 0);  // triple buffering paces instead
    EXPECT_EQ(host_settings.waitvsync, 0);
    display_close();
  }
}

TEST_F(Display, TripleBufferIsDroppedWhenThePagesDoNotFit) {
  MemoryScreenSetup small;
  // A page takes 1024 x 600 x 2 = 1228800 bytes. Three need 3686400, more than the 2097152
  // available, so the first request has to fail.
  small.video_memory = 2u << 20;  // one 1024x600 16-bit page, not three
  use_memory_screen(small);
  host_settings.gfx_width = 800;
  host_settings.gfx_height = 600;
  host_settings.triplebuffer = 1;
  ASSERT_EQ(open(384, 224), 0) << printed;
  ASSERT_EQ(tried().size(), 2u);
  EXPECT_FALSE(tried()[0].ok);
  // The second request leaves out the virtual width and succeeds, so losing the triple buffer
  // costs neither the resolution nor a step down the ladder.
  EXPECT_EQ(tried()[1].virtual_width, 0);
  EXPECT_EQ(host_settings.triplebuffer, 0);
  EXPECT_TRUE(log.contains("Triple buffer disabled\n"));
}

// One visible area in one mode with the placement it must give. The area's bounds are inclusive,
// in game pixels, while the offsets are in screen pixels. pan_max_x and pan_max_y are the furthest
// first column and line that panning may reach.
struct PlaceCase {
  const char* what;
  int mode_w, mode_h;
  int min_x, max_x, min_y, max_y;
  int stretch;
  int x, y, xoffset, yoffset, columns, lines, skipcolumns, skiplines, pan_max_x, pan_max_y;
};

TEST_F(Display, PlacementCentresAndPans) {
  // In the first row 320 of 384 columns fit, so the view starts at (384 - 320) / 2 = 32 and can
  // pan to 64, and the 224 lines are centred at (240 - 224) / 2 = 8. In the third row the
  // horizontal offset (320 - 300) / 2 = 10 is rounded down to 8. In the fourth, 302 columns become
  // 304 before centring, which gives 8 exactly.
  const PlaceCase cases[] = {
      {"384 wide in 320x240", 320, 240, 0, 383, 0, 223, 1, 1, 1, 0, 8, 320, 224, 32, 0, 64, 0},
      {"320x224 doubled in 640x480", 640, 480, 0, 319, 0, 223, 1, 2, 2, 0, 16, 320, 224, 0, 0, 0, 0},
      {"offset rounded down to 8 pixels", 320, 240, 0, 299, 0, 199, 1, 1, 1, 8, 20, 300, 200, 0, 0, 0, 0},
      {"columns raised to a multiple of 4", 320, 240, 0, 301, 0, 199, 1, 1, 1, 8, 20, 304, 200, 0, 0, 0, 0},
      {"area with an origin", 640, 480, 8, 327, 16, 239, 1, 2, 2, 0, 16, 320, 224, 8, 16, 8, 16},
      {"too tall for the screen", 320, 240, 0, 255, 0, 255, 0, 1, 1, 32, 0, 256, 240, 0, 8, 0, 16},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    default_display_options();
    host_settings.gfx_width = c.mode_w;
    host_settings.gfx_height = c.mode_h;
    host_settings.stretch = c.stretch;
    const int w = c.max_x - c.min_x + 1, h = c.max_y - c.min_y + 1;
    // The fixture's open() places an area starting at 0,0, which would not do for the row with an
    // origin, so the open and the placement are called one by one here.
    testing::internal::CaptureStdout();
    ASSERT_EQ(display_open(w, h, 16, 60, 0, 0), 0);
    display_set_area(c.min_x, c.max_x, c.min_y, c.max_y);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(xmultiply, c.x);
    EXPECT_EQ(ymultiply, c.y);
    EXPECT_EQ(gfx_xoffset, c.xoffset);
    EXPECT_EQ(gfx_yoffset, c.yoffset);
    EXPECT_EQ(gfx_display_columns, c.columns);
    EXPECT_EQ(gfx_display_lines, c.lines);
    EXPECT_EQ(skipcolumns, c.skipcolumns);
    EXPECT_EQ(skiplines, c.skiplines);
    // Panning left ends at the area's own first column, which is 8 and not 0 for the area with an
    // origin.
    EXPECT_EQ(skipcolumns_min, c.min_x);
    EXPECT_EQ(skipcolumns_max, c.pan_max_x);
    EXPECT_EQ(skiplines_max, c.pan_max_y);
    display_close();
  }
}

TEST_F(Display, PlacementLogsItsNumbers) {
  host_settings.gfx_width = 640;
  host_settings.gfx_height = 480;
  ASSERT_EQ(open(320, 224), 0);
  EXPECT_TRUE(log.contains("set visible area 0-319 0-223\n"));
  // The vertical offset is what two times 224 lines leave of 480, halved: (480 - 448) / 2 = 16.
  EXPECT_TRUE(log.contains("gfx_width = 640 gfx_height = 480\ngfx_xoffset = 0 gfx_yoffset = 16\n"
                           "xmin 0 ymin 0 xmax 319 ymax 223\nskiplines 0 skipcolumns 0\n"
                           "gfx_display_lines 224 gfx_display_columns 320\nxmultiply 2 ymultiply 2\n"));
}

TEST_F(Display, VerticalGameWithTallPixelsStretchesTogether) {
  // 224x288 shown, tall pixels on a vertical game halve the usable width.
  host_settings.gfx_width = 800;
  host_settings.gfx_height = 600;
  ASSERT_EQ(open(224, 288, 16, VIDEO_PIXEL_ASPECT_1_2, ORIENT_SWAPXY), 0);
  // The final picture is 448 x 288 in the full 800x600; the halved width counts only while the
  // common scale is being found.
  EXPECT_EQ(xmultiply, 2);  // 1 together (2 x 224 > 400), then doubled
  EXPECT_EQ(ymultiply, 1);  // 2 x 288 <= 600 alone, but both grow together
}

TEST_F(Display, DirtyOptionFollowsTheGameWhenAutomatic) {
  host_settings.gfx_width = 640;
  host_settings.gfx_height = 480;
  ASSERT_EQ(open(320, 240, 16, VIDEO_SUPPORTS_DIRTY), 0);
  EXPECT_EQ(host_settings.dirty, 1);
  EXPECT_EQ(dirty_grid[0], 1);  // the whole grid starts marked
  EXPECT_EQ(dirty_grid[DIRTY_GRID_MARKED - 1], 1);
  display_close();
  // The first open replaced the automatic setting with 1. Without setting it again the second open
  // would take that 1 as the user's choice and ignore the game.
  host_settings.dirty = OPTION_AUTO;
  ASSERT_EQ(open(320, 240), 0);
  EXPECT_EQ(host_settings.dirty, 0);
}

TEST_F(Display, OpenResetsColourSettingsAndClampsFrameskip) {
  // The values set here all differ from the ones expected after the open, so a check cannot pass
  // on something left unchanged.
  display_brightness = 50;
  display_dim = 0.65f;
  gamma_table_dirty = 0;
  leds_refresh_pending = 0;
  host_settings.frameskip = 14;
  ASSERT_EQ(open(320, 240), 0);
  EXPECT_EQ(display_brightness, 100);
  EXPECT_FLOAT_EQ(display_dim, 1.0f);
  EXPECT_EQ(gamma_table_dirty, 1);
  EXPECT_EQ(leds_refresh_pending, 1);
  EXPECT_EQ(host_settings.frameskip, 11);
  EXPECT_EQ(display_just_opened, 1);
  EXPECT_EQ(video_refresh_rate, 60);
  EXPECT_TRUE(log.contains("width 320, height 240 depth 16\n"));
}

TEST_F(Display, CloseReturnsToTextModeFreesPensAndReportsTheAverage) {
  ASSERT_EQ(open(320, 240), 0);
  // The pens are allocated after the open, and the close has to free them: both table pointers
  // must be null afterwards.
  ASSERT_TRUE(pen_tables_alloc(258, true));
  // The average leaves out the first 20 frames, so 32 displayed frames count as 12 over the
  // interval between the two time stamps.
  frames_displayed = 32;
  start_time_20th = 1000;
  end_time_last = 1000 + osd_cycles_per_second;  // 12 frames in one second
  testing::internal::CaptureStdout();
  // The fixture's teardown closes again, so a close must also cope with a display that is already
  // closed.
  display_close();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Average FPS: 12.000000\n");
  EXPECT_FALSE(screen_active());
  EXPECT_EQ(pen_lookup, nullptr);
  EXPECT_EQ(dirty_pens, nullptr);
  EXPECT_EQ(screen_mode_log().back().driver_id, SCREEN_TEXT_MODE);
}

TEST_F(Display, AverageIsLeftOutWithoutAMeasuredInterval) {
  ASSERT_EQ(open(320, 240), 0);
  frames_displayed = 40;
  // Equal stamps make an interval of zero, which cannot be divided by; the line is then left out
  // even though more than 20 frames were shown.
  start_time_20th = end_time_last = 5000;
  testing::internal::CaptureStdout();
  display_close();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- the refresh measurement, on a simulated clock

uint64_t fake_now;
// Clock cycles in one simulated frame. monitor() must set it before a retrace is waited for,
// because fake_retrace() divides by it.
uint64_t fake_period;
uint64_t fake_cycles() { return fake_now; }
// Jumps to the next multiple of the period strictly after the present time. With a period of 20000
// the clock goes from 12345 to 20000 and then to 40000, so a call made exactly on a retrace still
// waits a whole frame.
void fake_retrace() { fake_now = (fake_now / fake_period + 1) * fake_period; }
// Returns without moving the clock, so any number of retraces takes zero cycles.
void frozen_retrace() {}

class Refresh : public DisplayTest {
 protected:
  void monitor(double hz) {
    // Starts in the middle of a frame, so the first wait is shorter than a period and only later
    // ones last a full frame.
    fake_now = 12345;
    // The rates used here divide the clock without a remainder: 120 Hz gives 10000 cycles, 62.5 Hz
    // gives 19200 and 50 Hz gives 24000.
    fake_period = static_cast<uint64_t>(1200000.0 / hz);
    osd_set_cycle_source(fake_cycles, 1200000);
    screen_set_retrace_hook(fake_retrace);
  }
};

TEST_F(Refresh, FastMonitorIsHalvedToTheGameRate) {
  monitor(120.0);
  Machine->sample_rate = 44100;
  host_settings.vsync = 1;
  ASSERT_EQ(open(320, 240), 0) << log.text();
  EXPECT_EQ(video_refresh_rate, 60);
  // After halving, the monitor runs at exactly the game's 60 frames, so the sound needs no
  // correction.
  EXPECT_EQ(Machine->sample_rate, 44100);
  EXPECT_TRUE(log.contains("target frame rate = 60fps, video frame rate = 120.00Hz\n"));
  EXPECT_TRUE(log.contains("adjusted video frame rate = 60.00Hz\n"));
  // Machine is shared and the fixture does not reset it, so the rate is cleared here for the tests
  // that follow.
  Machine->sample_rate = 0;
}

TEST_F(Refresh, SampleRateFollowsTheMonitor) {
  monitor(62.5);  // 16000 cycles a frame
  Machine->sample_rate = 44100;
  host_settings.vsync = 1;
  ASSERT_EQ(open(320, 240), 0) << log.text();
  // The rate is kept as a whole number, but the sample rate below is worked out from the exact
  // 62.5. Halving does not apply, as 31.25 would be slower than the game.
  EXPECT_EQ(video_refresh_rate, 62);
  EXPECT_EQ(Machine->sample_rate, 42336);  // 44100 x 60 / 62.5
  EXPECT_TRUE(log.contains("sample rate adjusted to match video freq: 42336\n"));
  Machine->sample_rate = 0;
}

TEST_F(Refresh, SlowMonitorFailsTheOpen) {
  monitor(50.0);
  host_settings.vsync = 1;
  EXPECT_EQ(open(320, 240), 1);
  EXPECT_TRUE(log.contains("-vsync option cannot be used with this display mode:\n"
                           "video refresh frequency = 50Hz, target frame rate = 60fps\n"));
  // A refused rate must leave no half-open display: neither a graphics mode nor the active flag
  // may remain. The reason goes to the log alone.
  EXPECT_FALSE(screen_active());
  EXPECT_FALSE(display_active);
  EXPECT_EQ(printed, "");
}

TEST_F(Refresh, StoppedClockFailsLikeASlowMonitor) {
  monitor(60.0);
  // Must follow monitor(), which installs the moving retrace; the simulated clock itself stays in
  // place.
  screen_set_retrace_hook(frozen_retrace);
  host_settings.vsync = 1;
  EXPECT_EQ(open(320, 240), 1);
  // Zero elapsed cycles are reported as a rate of 0 Hz, which then fails the same comparison as a
  // monitor that is too slow.
  EXPECT_TRUE(log.contains("video frame rate = 0.00Hz\n"));
  EXPECT_TRUE(log.contains("video refresh frequency = 0Hz, target frame rate = 60fps\n"));
}

TEST_F(Refresh, GameWithoutAFrameRateCannotBeSynchronised) {
  monitor(60.0);
  host_settings.vsync = 1;
  // The last argument is the frame rate. With 0 there is no target to match, so the open fails
  // even on a working 60 Hz monitor.
  EXPECT_EQ(open(320, 240, 16, 0, 0, 0), 1);
  EXPECT_TRUE(log.contains("-vsync option cannot be used with this display mode:\n"));
}

// ---- arcade monitors

TEST_F(Display, PalMonitorHasNoMode) {
  host_settings.monitor = 2;
  EXPECT_EQ(open(320, 240), 1);
  EXPECT_EQ(printed, "\n 640x480 15.75KHz mode only available if -monitor set to 'arcade' or 'ntsc' \n");
  EXPECT_TRUE(log.contains("Using special PAL video mode.\n"));
}

TEST_F(Display, ArcadeMonitorUsesTheGenericDriver) {
  host_settings.monitor = 3;
  host_settings.triplebuffer = 1;
  host_settings.gfx_width = 320;  // forced to 640x480 anyway
  host_settings.gfx_height = 240;
  ASSERT_EQ(open(320, 240), 0) << printed;
  EXPECT_EQ(arcade_driver, &arcade_drivers[1]);
  EXPECT_EQ(host_settings.triplebuffer, 0);
  EXPECT_EQ(host_settings.scanlines, 1);  // doubled lines look like scan lines
  ASSERT_EQ(tried().size(), 1u);
  EXPECT_EQ(tried()[0].width, 640);
  // The line is requested at twice the visible 640, and the scale follows this width: 4 x 320 =
  // 1280 across, but 2 x 240 = 480 down.
  EXPECT_EQ(tried()[0].virtual_width, 1280);
  EXPECT_EQ(xmultiply, 4);  // the 1280-pixel line holds the game four times across
  EXPECT_EQ(ymultiply, 2);
  EXPECT_TRUE(log.contains("Using special arcade monitor mode.\n"));
  EXPECT_TRUE(log.contains("15.75KHz mode (640x480) vesa:1 half:0 unchained:0\n"));
  EXPECT_TRUE(log.contains("Using Generic 15.75KHz SVGA driver\n"));
  // This is the 640x480arc_h value from the default options, which shows that the tweak reaches
  // the card's register.
  EXPECT_EQ(vga_crtc(0x00), 193);
}

TEST_F(Display, ArcadeDriverRefusingTheModeFailsTheOpen) {
  // A Mach64 whose display FIFO cannot take 32-bit pixels.
  VideoBiosSetup bios;
  bios.mach64 = true;
  bios.mach64_base = 0xec00;
  bios.image.assign(VIDEO_BIOS_SIZE, 0);
  // Stores a 16-bit value low byte first, the order of words in a PC BIOS image.
  auto put16 = [&](size_t at, int v) {
    bios.image[at] = static_cast<uint8_t>(v);
    bios.image[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  // The offsets build on one another: the word at 0x48 holds 0x100, the word 0x10 bytes after that
  // holds 0x200, and the remaining values are written from 0x200 on.
  put16(0x48, 0x100);
  put16(0x110, 0x200);
  bios.image[0x200] = 4;  // internal clock
  put16(0x202, 100);
  put16(0x204, 20000);
  bios.image[0x206] = 2;
  put16(0x208, 1432);
  put16(0x20a, 33);
  vbios_setup(bios);
  Mach64Card card;
  // Has to equal the base given in the BIOS setup above, so that both describe the same card.
  card.io_base = 0xec00;
  card.chip_id = 0x01004754;  // GT, revision 1
  mach64_install(&card);
  host_settings.monitor = 1;
  EXPECT_EQ(open(320, 240, 32), 1);
  EXPECT_EQ(printed, "\nUnable to set SVGA 15.75KHz mode 640x480 (driver: ATI)\n");
  EXPECT_TRUE(log.contains("15.75KHz: Unsupported colour depth for ATI driver (6)\n"));
}

// ---- dirty marking

TEST_F(Display, DirtyRectMarksCellsOfTheShownWindow) {
  host_settings.dirty = 1;
  gfx_display_columns = 320;
  gfx_display_lines = 224;
  skipcolumns = 8;
  skiplines = 16;
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    std::vector<int> cells;  // cy x 256 + cx
  };
  // Cells are 16 pixels square, counted from the window's corner. The rectangle 20,30 to 40,50
  // becomes 12,14 to 32,34 there and touches cells 0 to 2 both ways. In the clamped row the far
  // ends become 320 and 224, which divide to column 20 and row 14.
  const Case cases[] = {
      {"one cell", 8, 16, 8, 16, {0}},
      {"a rectangle crossing cells", 20, 30, 40, 50, {0, 1, 2, 256, 257, 258, 512, 513, 514}},
      {"wholly left of the window", 0, 16, 7, 40, {}},
      {"above the window", 8, 0, 40, 15, {}},
      {"below the window", 8, 240, 40, 300, {}},
      {"clamped to the window", 320, 230, 900, 900, {13 * 256 + 19, 13 * 256 + 20, 14 * 256 + 19, 14 * 256 + 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Marking only adds cells, so those of the previous case have to be wiped first.
    std::fill(std::begin(dirty_grid), std::end(dirty_grid), 0);
    display_dirty_rect(c.x1, c.y1, c.x2, c.y2);
    std::vector<int> got;
    for (int i = 0; i < DIRTY_GRID_COLUMNS * DIRTY_GRID_ROWS; i++) {
      if (dirty_grid[i]) got.push_back(i);
    }
    if (c.cells != got) {
      std::string s;
      for (int i : got) s += std::to_string(i) + " ";
      ADD_FAILURE() << "marked " << s;
    }
  }
}

TEST_F(Display, DirtyRectStaysInsideTheGrid) {
  host_settings.dirty = 1;
  // 8192 pixels are 512 cells, twice the 256 that a grid row holds, so the marking has to be cut
  // off at the grid's edge as well as at the window's.
  gfx_display_columns = 8192;
  gfx_display_lines = 4096;
  skipcolumns = skiplines = 0;
  std::fill(std::begin(dirty_grid), std::end(dirty_grid), 0);
  display_dirty_rect(0, 0, 9000, 9000);
  for (uint8_t b : dirty_grid) ASSERT_EQ(b, 1);
}

TEST_F(Display, DirtyRectDoesNothingWithoutDirtyBlitting) {
  // The window is given a size and the rectangle is not empty, so the switched-off option is what
  // keeps the grid clear.
  host_settings.dirty = 0;
  gfx_display_columns = 320;
  gfx_display_lines = 224;
  std::fill(std::begin(dirty_grid), std::end(dirty_grid), 0);
  display_dirty_rect(0, 0, 100, 100);
  EXPECT_EQ(dirty_grid[0], 0);
}

}  // namespace
}  // namespace vorn_test
