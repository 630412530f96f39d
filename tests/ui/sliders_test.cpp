// The sliders: the list per game, steps, ranges, modifiers, texts and bars,
// against the real owners (host volume, brightness and gamma, the mixer,
// the CPU clocks).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/input/input_fixture.h"
#include "cpuintrf.h"
#include "msdos/host.h"
#include "sound/mixer.h"
#include "support/draw_recorder.h"
#include "support/headless_host.h"
#include "timer.h"
#include "ui/ui_draw.h"
#include "ui/ui_sliders.h"
#include "video/gfx.h"
#include "video/vector.h"

namespace {

using vorn_test::DrawRecorder;

// The expected pixel positions are worked out from this size, so SetUp gives the machine the same
// one.
constexpr int UI_W = 320;
constexpr int UI_H = 224;
// 6 x 8 font: 53 x 19 / 20 = 50 characters, the bar 49 cells wide.
constexpr int BAR_X = (UI_W - 49 * 6) / 2;
// The bar is 49 x 6 = 294 pixels wide and starts at (320 - 294) / 2 = 13.
constexpr int BAR_W = 49 * 6;

// Fixture that calls slider handlers one at a time and compares what they draw with the values
// held by the real volume, gamma, mixer and clock code. mixer() and cpus() set up sound and CPUs
// for the tests that need them, and run() makes one step and returns what was drawn.
class SliderTest : public vorn_test::InputTest {
 protected:
  void SetUp() override {
    // The headless host for the mixer's stream; keys from the scripted library.
    host_ = std::make_unique<vorn_test::HeadlessHost>();
    host_input_override(nullptr);
    InputTest::SetUp();
    game_.machine.fps = 60;
    game_.cpu(0, CPU_68000, 10000000).cpu(1, CPU_Z80, 4000000);
    Machine->uixmin = Machine->uiymin = 0;
    Machine->uiwidth = UI_W;
    Machine->uiheight = UI_H;
    font_ = ui_font_create();
    ASSERT_NE(font_, nullptr);
    Machine->uifont = font_;
    // These settings belong to the process, so they are kept here and put back in TearDown.
    saved_gamma_ = osd_gamma_get();
    saved_brightness_ = osd_brightness_get();
    saved_volume_ = osd_volume_get();
    ui_orientation_enter();  // keeps the recorder's box_fill in place
    rec_ = std::make_unique<DrawRecorder>();
  }
  void TearDown() override {
    rec_.reset();
    ui_orientation_leave();
    // The mixer is stopped only if mixer() started it, and while the host it plays through still
    // exists. The host goes last.
    if (mixer_) sndmix_stop();
    cpu_count = 0;
    // Runs after the CPU count is zero, so the timers no longer hold CPUs from this test.
    timer_system_init();
    Machine->sample_rate = 0;
    Machine->uifont = nullptr;
    gfxset_free(font_);
    osd_gamma_set(saved_gamma_);
    osd_brightness_set(saved_brightness_);
    osd_volume_set(saved_volume_);
    InputTest::TearDown();
    host_.reset();
  }

  // Sound on, with named mixer channels at these default levels.
  void mixer(std::vector<int> defaults) {
    // The sample rate has to be in place before the mixer starts.
    Machine->sample_rate = 44100;
    sndmix_start();
    mixer_ = true;
    for (size_t i = 0; i < defaults.size(); i++) {
      const int ch = sndmix_alloc_channel(mixer_level(defaults[i]));
      sndmix_set_channel_name(ch, ("Chan " + std::to_string(i)).c_str());
    }
  }
  void cpus() {
    // The count is set first because the timer setup works from it.
    cpu_count = 2;
    timer_system_init();
    for (int cpu = 0; cpu < 2; cpu++) timer_set_overclock(cpu, 1.0);  // as the CPU start leaves it
  }

  // What the last handler call drew: its text, the filled bar's width and
  // the mark tick's x.
  struct Shown {
    // Filled by run(). A wrong number of boxes leaves the two positions at 0.
    std::string text;
    int fill;
    int tick;
  };
  // The bar is one pixel wide at 0% and 294 at 100%, so even an empty bar shows. The divisions are
  // whole numbers.
  static int bar(int percentage) { return (BAR_W - 1) * percentage / 100 + 1; }
  // For the mark at 33%: 13 + 293 x 33 / 100 = 13 + 96 = 109.
  static int tick(int mark) { return BAR_X + (BAR_W - 1) * mark / 100; }
  Shown run(SliderFn handler, int increment, int argument = 0) {
    // Starts from an empty record, so the text and boxes belong to this call. An increment of 0
    // draws without a step.
    rec_->clear();
    handler(nullptr, increment, argument);
    Shown s{};
    // Keeps the glyphs on the text row, y = 224 - 16 + 2 = 210, in the order they were drawn.
    for (const DrawgfxCall& d : rec_->draws())
      if (d.y == UI_H - 16 + 2) s.text += static_cast<char>(d.code);
    const auto boxes = rec_->boxes();
    EXPECT_EQ(boxes.size(), 10u);
    // The check above does not stop the function, so this keeps the fixed box indexes inside the
    // list.
    if (boxes.size() == 10) {
      s.fill = boxes[7].width;
      s.tick = boxes[5].x;
    }
    return s;
  }

  std::unique_ptr<vorn_test::HeadlessHost> host_;
  std::unique_ptr<DrawRecorder> rec_;
  GfxSet* font_ = nullptr;
  bool mixer_ = false;
  float saved_gamma_ = 1.0f;
  int saved_brightness_ = 100;
  int saved_volume_ = 0;
};

TEST_F(SliderTest, RasterGameWithoutSoundOrCheatsHasBrightnessAndGamma) {
  // CPUs are present but cheats are off, so they add no overclock sliders.
  cpus();
  ui_sliders_build();
  ASSERT_EQ(ui_slider_count(), 2);
  EXPECT_EQ(ui_sliders()[0].handler, &slider_brightness);
  EXPECT_EQ(ui_sliders()[1].handler, &slider_gamma);
}

TEST_F(SliderTest, ListHoldsSoundCpusAndVectorSlidersInOrder) {
  mixer({50, 80});
  cpus();
  run_options.cheat = 1;
  game_.machine.video_attributes = VIDEO_TYPE_VECTOR;
  ui_sliders_build();
  // One volume, two channels, two CPUs, brightness, gamma and two vector sliders make nine. The
  // argument tells sliders with the same handler apart: it is the channel or the CPU number.
  const SliderEntry want[] = {{slider_volume, 0},         {slider_mixer_channel, 0}, {slider_mixer_channel, 1},
                              {slider_overclock, 0},      {slider_overclock, 1},     {slider_brightness, 0},
                              {slider_gamma, 0},          {slider_vector_flicker, 0}, {slider_vector_intensity, 0}};
  ASSERT_EQ(ui_slider_count(), 9);
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(ui_sliders()[i].handler, want[i].handler) << i;
    EXPECT_EQ(ui_sliders()[i].argument, want[i].argument) << i;
  }
}

TEST_F(SliderTest, VolumeStepsOneDecibelAndStopsAtItsEnds) {
  osd_volume_set(-31);
  EXPECT_EQ(run(slider_volume, -1).text, "Volume -32dB");
  // A second step down at the limit must leave the volume at -32.
  const Shown low = run(slider_volume, -1);
  EXPECT_EQ(osd_volume_get(), -32);
  EXPECT_EQ(low.fill, bar(0));
  // The default of 0 dB is the top of the range, so its mark stands at the right end.
  EXPECT_EQ(low.tick, tick(100));
  osd_volume_set(-1);
  run(slider_volume, 1);
  const Shown high = run(slider_volume, 1);
  EXPECT_EQ(osd_volume_get(), 0);
  EXPECT_EQ(high.text, "Volume   0dB");
  EXPECT_EQ(high.fill, bar(100));
}

TEST_F(SliderTest, GammaShowsTwoDecimalsAndItsBar) {
  osd_gamma_set(0.5f);
  Shown s = run(slider_gamma, 0);
  EXPECT_EQ(s.text, "Gamma 0.50");
  EXPECT_EQ(s.fill, bar(0));
  // The range is 0.5 to 2.0, so the default of 1.0 lies at 0.5 / 1.5, a third of the bar.
  EXPECT_EQ(s.tick, tick(33));
  osd_gamma_set(2.0f);
  s = run(slider_gamma, 1);
  EXPECT_FLOAT_EQ(osd_gamma_get(), 2.0f);
  EXPECT_EQ(s.text, "Gamma 2.00");
  EXPECT_EQ(s.fill, bar(100));
  osd_gamma_set(0.55f);
  s = run(slider_gamma, -1);
  EXPECT_FLOAT_EQ(osd_gamma_get(), 0.5f);
}

TEST_F(SliderTest, BrightnessStepsFivePercent) {
  // Both starting values are less than a step from an end: 98 + 5 is held at 100 and 3 - 5 at 0.
  osd_brightness_set(98);
  EXPECT_EQ(run(slider_brightness, 1).text, "Brightness 100%");
  osd_brightness_set(3);
  const Shown s = run(slider_brightness, -1);
  EXPECT_EQ(s.text, "Brightness   0%");
  EXPECT_EQ(s.fill, bar(0));
}

TEST_F(SliderTest, OverclockStaysInRangeAndShiftSetsEveryCpu) {
  cpus();
  // Less than a step from the lower end, so the clock is held at 1% and does not reach zero, which
  // would stop the CPU.
  timer_set_overclock(1, 0.03);
  Shown s = run(slider_overclock, -1, 1);
  EXPECT_DOUBLE_EQ(timer_get_overclock(1), 0.01);
  EXPECT_EQ(s.text, "Overclock CPU1   1%");
  timer_set_overclock(1, 1.98);
  s = run(slider_overclock, 1, 1);
  EXPECT_DOUBLE_EQ(timer_get_overclock(1), 2.0);
  EXPECT_EQ(s.fill, bar(100));
  // The bar spans up to 200%, so normal speed is marked in the middle.
  EXPECT_EQ(s.tick, tick(50));
  hold(KEY_LCONTROL);
  run(slider_overclock, -1, 1);
  release(KEY_LCONTROL);
  EXPECT_NEAR(timer_get_overclock(1), 1.99, 1e-9) << "ctrl: steps of 0.01";

  // The steps so far were for CPU 1 and must not have touched CPU 0.
  EXPECT_DOUBLE_EQ(timer_get_overclock(0), 1.0);
  hold(KEY_RSHIFT);
  s = run(slider_overclock, 1, 0);
  release(KEY_RSHIFT);
  // With Shift the new value of the chosen CPU goes to all of them: CPU 0 steps from 1.0 to 1.05,
  // and CPU 1 drops from 1.99 to the same.
  EXPECT_EQ(s.text, "ALL CPUS Overclock 105%");
  EXPECT_DOUBLE_EQ(timer_get_overclock(0), 1.05);
  EXPECT_DOUBLE_EQ(timer_get_overclock(1), 1.05);
}

TEST_F(SliderTest, MixerChannelStepsAndShiftSetsAll) {
  mixer({50, 80, 20});
  Shown s = run(slider_mixer_channel, 1, 0);
  EXPECT_EQ(sndmix_level(0), 55);
  EXPECT_EQ(s.text, "Chan 0 Volume  55%");
  // The mark stays at the default of 50 while the level moves to 55.
  EXPECT_EQ(s.tick, tick(50)) << "the default level";
  hold(KEY_LCONTROL);
  run(slider_mixer_channel, -1, 1);
  release(KEY_LCONTROL);
  EXPECT_EQ(sndmix_level(1), 79);
  hold(KEY_LSHIFT);
  s = run(slider_mixer_channel, 1, 1);
  release(KEY_LSHIFT);
  // 79 + 5 = 84 is given to every channel, whatever level it had.
  EXPECT_EQ(s.text, "ALL CHANNELS Volume  84%");
  for (int ch = 0; ch < 3; ch++) EXPECT_EQ(sndmix_level(ch), 84) << ch;
}

TEST_F(SliderTest, RelativeMixerStepsScaleFromTheSnapshot) {
  mixer({40, 96, 20});
  hold(KEY_ALT);
  // 40 -> 45: scale 1.125; 96 x 1.125 = 108 passes 100, so nothing changes.
  Shown s = run(slider_mixer_channel, 1, 0);
  // The text still shows 40%, since the refused step left the chosen channel where it was too.
  EXPECT_EQ(s.text, "ALL CHANNELS Relative  40%");
  EXPECT_EQ(sndmix_level(0), 40);
  EXPECT_EQ(sndmix_level(1), 96);
  // Down by 5 four times from the same snapshot: 40 -> 35 -> 30 ...
  for (int step = 1; step <= 4; step++) {
    run(slider_mixer_channel, -1, 0);
    // Each scale is taken against the first level of 40. Step 1 gives 35 / 40 = 0.875, so 96
    // becomes 84 and 20 becomes 17.5, cut to 17. Step 2 gives 0.75 and 20 becomes 15. Scaling the
    // cut 17 again would give 14, and such errors would add up.
    const float scale = static_cast<float>(40 - 5 * step) / 40.0f;
    EXPECT_EQ(sndmix_level(0), 40 - 5 * step);
    EXPECT_EQ(sndmix_level(1), static_cast<int>(96.0f * scale)) << "step " << step;
    EXPECT_EQ(sndmix_level(2), static_cast<int>(20.0f * scale)) << "step " << step;
  }
  release(KEY_ALT);
  // An absolute step drops the snapshot; the next relative one takes a new one.
  run(slider_mixer_channel, 1, 2);
  hold(KEY_ALT);
  run(slider_mixer_channel, 1, 2);
  release(KEY_ALT);
  // Channel 2 was at 10 after the four steps. The plain step made it 15 and the relative one 20.
  EXPECT_EQ(sndmix_level(2), 20);
  // The new scale is 20 / 15, so channel 0 goes from 20 to 26.67, cut to 26.
  EXPECT_EQ(sndmix_level(0), static_cast<int>(20.0f * (20.0f / 15.0f))) << "scaled from 20, not from the old 40";
}

TEST_F(SliderTest, VectorSlidersKeepTheirRanges) {
  // One step from 98 reaches the upper end, where the value is held.
  vector_flicker_set(98.0f);
  EXPECT_EQ(run(slider_vector_flicker, 1).text, "Vector Flicker 100.00");
  // Just above the lower end, so a step down is held at 0.5.
  vector_intensity_set(0.52f);
  const Shown s = run(slider_vector_intensity, -1);
  EXPECT_FLOAT_EQ(vector_intensity_get(), 0.5f);
  EXPECT_EQ(s.text, "Vector Intensity 0.50");
  EXPECT_EQ(s.tick, tick(40));
}

}  // namespace
