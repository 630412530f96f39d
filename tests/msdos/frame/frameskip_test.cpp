// Frame skipping by the table and automatically, the frame-rate text, the
// user interface's keys, the keyboard LEDs.
#include <set>

#include "frame_fixture.h"

namespace {

using vorn_test::FrameTest;

// The frame counters (0 to 11) drawn over two blocks.
std::set<int> drawn_counters(const std::vector<int>& counters) { return {counters.begin(), counters.end()}; }

TEST_F(FrameTest, TableSkipsNOfEveryTwelveFramesAndAlwaysDrawsFrameZero) {
  throttle = 0;
  for (int skip = 0; skip < 12; skip++) {
    host_settings.frameskip = skip;
    watch.blit_counters.clear();
    frames(24, 100);
    EXPECT_EQ(watch.blit_counters.size(), static_cast<size_t>(2 * (12 - skip))) << "frameskip " << skip;
    EXPECT_EQ(drawn_counters(watch.blit_counters).count(0), 1u) << "frameskip " << skip;
  }
  host_settings.frameskip = 6;
  watch.blit_counters.clear();
  frames(12, 100);
  EXPECT_EQ(watch.blit_counters, (std::vector<int>{0, 2, 4, 6, 8, 10}));
  host_settings.frameskip = 11;
  watch.blit_counters.clear();
  frames(12, 100);
  EXPECT_EQ(watch.blit_counters, (std::vector<int>{0}));
}

TEST_F(FrameTest, SkippedFramesStillFlushAudioAndServeKeys) {
  start_sound();
  host_settings.frameskip = 11;
  throttle = 0;
  frames(2);  // frame 1 is skipped
  const size_t writes = rec.writes.size();
  keys.key(KEY_F9, true);
  frame();  // skipped too
  EXPECT_EQ(rec.writes.size(), writes + 1) << "the skipped frame's audio was flushed";
  EXPECT_EQ(host_settings.autoframeskip, 1) << "Frameskip Inc at 11 switches to automatic";
  EXPECT_EQ(watch.blits.size(), 1u);
}

TEST_F(FrameTest, FrameskipKeysStepThroughFixedAndAutomatic) {
  struct Case {
    int key;
    int frameskip, automatic;  // before
    int want_frameskip, want_automatic;
  };
  const Case cases[] = {
      {KEY_F9, 0, 1, 0, 0},  {KEY_F9, 11, 0, 0, 1}, {KEY_F9, 4, 0, 5, 0},
      {KEY_F8, 0, 1, 11, 0}, {KEY_F8, 0, 0, 0, 1},  {KEY_F8, 4, 0, 3, 0},
  };
  throttle = 0;
  for (const Case& c : cases) {
    host_settings.frameskip = c.frameskip;
    host_settings.autoframeskip = c.automatic;
    keys.key(c.key, true);
    display_frame_update(bitmap, nullptr, 0);
    keys.key(c.key, false);
    display_frame_update(bitmap, nullptr, 0);
    EXPECT_EQ(host_settings.frameskip, c.want_frameskip) << c.key << " from " << c.frameskip << "/" << c.automatic;
    EXPECT_EQ(host_settings.autoframeskip, c.want_automatic) << c.key << " from " << c.frameskip << "/" << c.automatic;
  }
}

// Automatic frame skipping, tuned at each block's frame 0 from the speed of
// the block before.  The first block after the open counts as full speed.
class AutoFrameskip : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    host_settings.autoframeskip = 1;
  }
  // Frame time for a speed in percent.
  uint64_t at(int percent) { return clock.per_second() * 100 / (60 * static_cast<uint64_t>(percent)) + 1; }
  // Runs to the first frame of the next block.
  void blocks(int n, int percent) {
    for (int i = 0; i < 12 * n; i++) frame(at(percent));
  }
};

TEST_F(AutoFrameskip, ThreeFullSpeedBlocksLowerTheSkipByOne) {
  host_settings.frameskip = 3;
  frame(at(200));  // frame 0: balance 1
  blocks(2, 200);  // balance 2, then 3 -> 0 and one frame fewer skipped
  EXPECT_EQ(host_settings.frameskip, 2);
  EXPECT_EQ(frame_status().balance, 0);
  EXPECT_EQ(frame_status().speed, 100);
}

TEST_F(AutoFrameskip, SeventyPercentSkipsTwoMoreFramesInOneBlock) {
  frame();
  blocks(2, 100);  // balance 0 after three full-speed blocks
  ASSERT_EQ(frame_status().balance, 0);
  ASSERT_EQ(host_settings.frameskip, 0);
  blocks(1, 70);
  EXPECT_EQ(frame_status().speed, 70);
  EXPECT_EQ(host_settings.frameskip, 2);
  EXPECT_EQ(frame_status().balance, 0);
}

TEST_F(AutoFrameskip, EightyFivePercentActsOnlyUpToSeven) {
  host_settings.frameskip = 8;
  frame();
  blocks(4, 85);
  EXPECT_EQ(frame_status().speed, 85);
  EXPECT_EQ(host_settings.frameskip, 8);
  host_settings.frameskip = 7;
  blocks(3, 85);  // the balance of 1 drops by one a block; at -2 one more frame is skipped
  EXPECT_EQ(host_settings.frameskip, 8);
}

TEST_F(AutoFrameskip, NeverBeyondElevenAndOffWithoutThrottle) {
  host_settings.frameskip = 10;
  frame();
  blocks(3, 40);
  EXPECT_EQ(host_settings.frameskip, 11);
  host_settings.frameskip = 5;
  throttle = 0;
  blocks(2, 40);
  EXPECT_EQ(host_settings.frameskip, 5);
}

TEST_F(AutoFrameskip, ComparesSpeedWithTheMonitorsRefresh) {
  video_refresh_rate = 50;  // -vsync on a 50 Hz screen: 60 fps is 120 percent
  frame();
  blocks(6, 85);  // 85 x 60 / 50 = 102: never slower than the screen
  EXPECT_EQ(host_settings.frameskip, 0);
}

TEST_F(FrameTest, FrameRateTextIsRightAlignedOnTheTopLine) {
  keys.key(KEY_F11, true);
  frame(20000);
  keys.key(KEY_F11, false);
  frames(23, 20000);
  ASSERT_FALSE(watch.texts.empty());
  EXPECT_EQ(watch.texts.back(), "fskp 0  83%  50/60 fps");
  EXPECT_EQ(watch.text_x.back(), 320 - 22 * 6);
  host_settings.autoframeskip = 1;
  host_settings.frameskip = 2;
  throttle = 0;
  frames(12, 20000);
  EXPECT_EQ(watch.texts.back(), "auto 2  83%  42/60 fps");
}

TEST_F(FrameTest, ShowFpsTogglesTheTextAndItsEndAsksForARedraw) {
  frames(2);
  EXPECT_TRUE(watch.texts.empty());
  press(KEY_F11);
  EXPECT_EQ(watch.texts.size(), 2u);
  EXPECT_EQ(full_refresh_pending, 0);
  press(KEY_F11);
  EXPECT_EQ(full_refresh_pending, 1) << "the text is drawn over: redraw without it";
  const size_t shown = watch.texts.size();
  frames(3);
  EXPECT_EQ(watch.texts.size(), shown);
}

TEST_F(FrameTest, FrameskipChangeShowsTheTextForTwoSeconds) {
  // The key's frame sets frameskip 1 (one frame in twelve not drawn) and a
  // countdown of 120 drawn frames, the last of which no longer shows the text.
  press(KEY_F9);
  frames(132);
  EXPECT_EQ(watch.texts.size(), 119u);
  EXPECT_EQ(full_refresh_pending, 1);
  EXPECT_FALSE(frame_status().fps_shown);
}

TEST_F(FrameTest, ShowFpsDuringTheCountdownCancelsIt) {
  press(KEY_F9);
  full_refresh_pending = 0;
  keys.key(KEY_F11, true);
  frame();
  keys.key(KEY_F11, false);
  EXPECT_EQ(frame_status().fps_countdown, 0);
  EXPECT_FALSE(frame_status().fps_shown);
  EXPECT_EQ(full_refresh_pending, 1);
}

TEST_F(FrameTest, ThrottleKeyTogglesAndRestartsTheCount) {
  frames(25);
  keys.key(KEY_F10, true);
  frame();
  keys.key(KEY_F10, false);
  EXPECT_EQ(throttle, 0);
  EXPECT_EQ(frames_displayed, 0);
  frame();
  press(KEY_F10);
  EXPECT_EQ(throttle, 1);
}

TEST_F(FrameTest, PanKeysMoveTheWindowWithinItsLimits) {
  host_settings.dirty = 1;
  skipcolumns_max = 2;
  keys.key(KEY_LSHIFT, true);
  keys.key(KEY_PGUP, true);  // Pan Left, repeating
  frames(10);
  EXPECT_EQ(skipcolumns, 2);
  keys.key(KEY_PGUP, false);
  keys.key(KEY_LSHIFT, false);
  dirty_grid_clear();
  keys.key(KEY_PGDN, true);  // Pan Down
  display_frame_update(bitmap, nullptr, 0);
  EXPECT_EQ(skiplines, 1);
  EXPECT_EQ(dirty_grid[0], 1) << "the whole grid is marked after a move";
  EXPECT_EQ(dirty_grid[DIRTY_GRID_MARKED - 1], 1);
  keys.key(KEY_PGDN, false);
  keys.key(KEY_PGUP, true);  // Pan Up, back to the top and no further
  frames(4);
  EXPECT_EQ(skiplines, 0);
}

TEST_F(FrameTest, PanUpAndDownMoveTheWindowOnPressesAPageTookFirst) {
  skiplines_max = 3;
  keys.key(KEY_PGDN, true);
  EXPECT_EQ(ui_key_down_repeat(IPT_UI_PAN_DOWN, 8), 1);  // a cheat page pages down
  display_frame_update(bitmap, nullptr, 0);
  EXPECT_EQ(skiplines, 1);
  keys.key(KEY_PGDN, false);
  display_frame_update(bitmap, nullptr, 0);
  keys.key(KEY_PGUP, true);
  EXPECT_EQ(ui_key_down_repeat(IPT_UI_PAN_UP, 8), 1);
  display_frame_update(bitmap, nullptr, 0);
  EXPECT_EQ(skiplines, 0);
  keys.key(KEY_PGUP, false);
}

TEST_F(FrameTest, LedsAreWrittenAfterAnOpenAndWhenTheyChange) {
  frame(1000, 0);
  frame(1000, 0);
  frame(1000, 5);
  frame(1000, 5);
  frame(1000, 2);
  EXPECT_EQ(watch.leds, (std::vector<int>{0, KB_NUMLOCK_FLAG | KB_SCROLOCK_FLAG, KB_CAPSLOCK_FLAG}));
  EXPECT_EQ(KB_NUMLOCK_FLAG, 0x200);
  EXPECT_EQ(KB_CAPSLOCK_FLAG, 0x400);
  EXPECT_EQ(KB_SCROLOCK_FLAG, 0x100);
  leds_refresh_pending = 1;  // the display opened again
  frame(1000, 2);
  EXPECT_EQ(watch.leds.back(), KB_CAPSLOCK_FLAG);
  EXPECT_EQ(watch.leds.size(), 4u);
}

}  // namespace
