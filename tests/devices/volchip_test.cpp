// The volume chip: its level after each kind of write, and rendered, a
// driver callback that sets a mixer channel's volume while the channel
// carries a constant, measured at the host.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "devices/volchip.h"
#include "sound/mixer.h"
#include "sound/sound_fixture.h"

namespace {

// Drives the volume chip through its register writes and checks the resulting levels twice: as
// decibels and percent read back, and as loudness rendered through the mixer. A write with
// control_select 1 picks a channel and its mode bits, and one with 0 sets the attenuation of the
// channel picked last, so the order of writes matters. The callback log is shared by the tests, so
// a test that compares it clears it first.
std::vector<std::pair<int, int>> reports;  // (channel, percent)
void report(int channel, int percent) { reports.emplace_back(channel, percent); }
const VolchipInterface kReporting = {report};

TEST(devices_Volchip, LevelsAfterWrites) {
  reports.clear();
  volchip_config(1, &kReporting);
  for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(volchip_level_percent(1, ch), 100);
  EXPECT_TRUE(reports.empty()) << "the levels start at 100%, so nothing changed";

  // The cases run in order on one chip without a reset, so each starts from the state the previous
  // ones left. The attenuation is 63 minus the data in half-decibel steps: 0x3b is 59, 4 steps, -2
  // dB, 79%.
  const struct Case {
    const char* name;
    int data, control_select;
    int channel;  // the channel looked at
    float db;
    int percent;
  } cases[] = {
      {"select channel 2, enabled", 0x06, 1, 2, 0.0f, 100},
      {"attenuation 0", 0x00, 0, 2, -31.5f, 2},
      {"attenuation 0x3f", 0x3f, 0, 2, 0.0f, 100},
      {"attenuation 0x3e", 0x3e, 0, 2, -0.5f, 94},
      {"attenuation 0x3d", 0x3d, 0, 2, -1.0f, 89},
      {"attenuation 0x3b", 0x3b, 0, 2, -2.0f, 79},
      {"attenuation keeps 6 bits", 0xfb, 0, 2, -2.0f, 79},
      {"control bit 2 clear mutes", 0x02, 1, 2, -256.0f, 0},
      {"bits 2 and 4: -32 dB", 0x16, 1, 2, -32.0f, 2},
      {"bit 4 whatever the attenuation", 0x3f, 0, 2, -32.0f, 2},
      {"bit 3: 0 dB", 0x0e, 1, 2, 0.0f, 100},
      {"back to the attenuation written last", 0x06, 1, 2, 0.0f, 100},
      {"other channels untouched", 0x06, 1, 0, 0.0f, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    volchip_write(1, c.data, c.control_select);
    EXPECT_EQ(volchip_level_db(1, c.channel), c.db);
    EXPECT_EQ(volchip_level_percent(1, c.channel), c.percent);
  }
  // Thirteen writes give eight reports, because a write that leaves the percentage alone is
  // silent: 0xfb after 0x3b stays at 79.
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{2, 2}, {2, 100}, {2, 94}, {2, 89}, {2, 79}, {2, 0},
                                                        {2, 2}, {2, 100}}));
}

TEST(devices_Volchip, WritesInResetChangeNothing) {
  volchip_config(0, &kReporting);
  volchip_write(0, 0x05, 1);
  volchip_write(0, 0x30, 0);
  ASSERT_EQ(volchip_level_percent(0, 1), 42);  // 100 x 10^(-15/40), truncated
  reports.clear();
  volchip_reset_line(0, 0);  // attenuation 63 again: channel 1 back to 100%
  EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{1, 100}}));
  // Taken outside reset, this word would select channel 0 and mute it, so the 100% below shows
  // that it was ignored.
  volchip_write(0, 0x00, 1);
  volchip_write(0, 0x00, 0);
  EXPECT_EQ(volchip_level_percent(0, 0), 100);
  volchip_reset_line(0, 1);
  volchip_write(0, 0x00, 0);  // channel 1 is still the selected one
  EXPECT_EQ(volchip_level_percent(0, 1), 2);
}

// A missing interface or a null callback must not stop the levels from being tracked. Chip 4 and
// channel 4 are the first numbers past the end.
TEST(devices_Volchip, NullInterfaceAndNumbersOutsideTheArrays) {
  volchip_config(3, nullptr);
  volchip_write(3, 0x00, 0);
  EXPECT_EQ(volchip_level_percent(3, 0), 2);
  const VolchipInterface silent = {nullptr};
  volchip_config(2, &silent);
  volchip_write(2, 0x00, 0);
  EXPECT_EQ(volchip_level_percent(2, 0), 2);
  volchip_config(4, &kReporting);
  volchip_write(-1, 0, 0);
  EXPECT_EQ(volchip_level_percent(4, 0), 0);
  EXPECT_EQ(volchip_level_db(0, 4), 0.0f);
}

// ---- rendered

int volume_channel;
void set_volume(int channel, int percent) {
  if (channel == 0) sndmix_set_volume(volume_channel, percent);
}
const VolchipInterface kDriver = {set_volume};

class devices_VolchipRender : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    soundtest::chip_signal = [](int, int64_t) { return int16_t{20000}; };
    entry(0, SOUND_YM2151, &chip);
    ASSERT_EQ(sndintrf_start(), 0);
    // The mixer channel exists once the sound start has created the chip's stream, so it is looked
    // up after that and before a volume callback can use it.
    volume_channel = soundtest::chip_log.streams.at(0);
    volchip_config(0, &kDriver);
    volchip_write(0, 0x04, 1);  // channel 0 selected, enabled
  }
  // The output level of the last of two frames.
  double level() {
    // Averaging the second half alone keeps samples from around the volume change out of the
    // result.
    host.clear_samples();
    frames(2);
    const auto& out = host.samples();
    double sum = 0;
    for (size_t i = out.size() / 2; i < out.size(); ++i) sum += out[i];
    return sum / static_cast<double>(out.size() - out.size() / 2);
  }
};

TEST_F(devices_VolchipRender, LevelFollowsHalfDecibelSteps) {
  const double full = level();
  ASSERT_GT(full, 19000);
  // Index 64 takes the -32 dB control bit, since the attenuation register ends at 63 steps.
  // Tolerances widen because percentages are truncated: index 37 is -18.5 dB, 11.88%, cut to 11%,
  // which is about -19.2 dB. Past index 40 a single percent is too coarse, so just an upper bound
  // of -19.1 dB is checked.
  for (int index = 1; index <= 64; ++index) {
    SCOPED_TRACE(index);
    if (index == 64)
      volchip_write(0, 0x14, 1);
    else
      volchip_write(0, 63 - index, 0);
    const double db = 20 * std::log10(level() / full);
    if (index <= 24)
      EXPECT_NEAR(db, -0.5 * index, 0.3);
    else if (index <= 40)
      EXPECT_NEAR(db, -0.5 * index, 0.9);
    else
      EXPECT_LT(db, -0.5 * 40 + 0.9);
  }
  volchip_write(0, 0x00, 1);  // off
  EXPECT_EQ(level(), 0.0);
}

}  // namespace
