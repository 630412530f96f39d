// End to end on the synthetic CPS1 sets (tools/synthset): the real loader
// takes the set, the scheduler, memory, CPS video and sound run the
// assembled programs, and what comes out (snapshots, samples, counters,
// the NVRAM file) is checked against what the programs wrote, worked out
// here from the same scene (tools/synthset/cps1_scene.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common.h"
#include "cpuintrf.h"
#include "romload.h"
#include "sound/ym2151.h"
#include "state.h"
#include "support/libpng_read.h"
#include "support/synthetic_checks.h"
#include "support/synthetic_sets.h"
#include "support/tone.h"
#include "tools/synthset/cps1_scene.h"

namespace {

namespace scene = cps1scene;

using vorn_test::m68k_word;
using vorn_test::z80_word;

// Host colour of a CPS1 palette word: each component times brightness + 2.
uint32_t cps1_rgb(uint16_t w) {
  const int b = w >> 12;
  auto c = [&](int shift) { return b == 0 ? 0u : uint32_t(((w >> shift) & 15) * (b + 2)); };
  return c(8) << 16 | c(4) << 8 | c(0);
}

// The screen the scene gives at screen position (x, y), with or without the
// sprite: the background colour, scroll 2 (pen 15 transparent), the sprite
// in front.
uint32_t expected_pixel(int x, int y, bool sprite) {
  uint16_t colour = scene::kBackgroundColour;
  const int lx = (x + scene::kScroll2X) & 1023, ly = (y + scene::kScroll2Y) & 1023;
  const int c = lx / 16, r = ly / 16;
  const uint16_t attr = scene::tile_attr(c, r);
  const int tx = (attr & 0x20) ? 15 - lx % 16 : lx % 16, ty = (attr & 0x40) ? 15 - ly % 16 : ly % 16;
  const int pen = scene::element_pen(scene::tile_code(c, r), tx, ty);
  if (pen != 15) colour = scene::scroll2_colour(attr & 0x1f, pen);
  if (sprite && x >= scene::kSpriteX && x < scene::kSpriteX + 16 && y >= scene::kSpriteY && y < scene::kSpriteY + 16) {
    const int sx = x - scene::kSpriteX, sy = y - scene::kSpriteY;
    const int spen = scene::element_pen(scene::kSpriteElement, (scene::kSpriteAttr & 0x20) ? 15 - sx : sx,
                                        (scene::kSpriteAttr & 0x40) ? 15 - sy : sy);
    if (spen != 15) colour = scene::sprite_colour(spen);
  }
  return cps1_rgb(colour);
}

TEST(Cps1SyntheticSets, FilesAreTheRomTablesNamesAndLengths) {
  for (const char* game : {"forgottn", "wof"}) {
    SCOPED_TRACE(game);
    vorn_test::SyntheticSetRun run(game);
    if (!run.available()) GTEST_SKIP() << run.why();
    const auto files = vorn_test::rom_table_files(run.record()->rom);
    std::map<std::string, uint64_t> written;
    for (const auto& f : std::filesystem::directory_iterator(vorn_test::synthetic_set_dir() + "/" + game))
      written[f.path().filename().string()] = f.file_size();
    EXPECT_EQ(written, files);
  }
}

// One run of the forgottn set, shared by the checks below.
struct ForgottnRun {
  bool skipped = false;
  std::string why;
  int result = -1;
  bool cfg_in_place = false;
  std::string out;
  std::vector<uint16_t> irq_count, marker, timer_ticks, tone_ticks;  // after each frame, [0] = frame 1
  std::vector<int> frame_samples;
  std::vector<int16_t> samples;
  std::map<int, vorn_test::RgbImage> snapshots;  // by frame
};

constexpr int kRunFrames = 90;
constexpr int kSnapshotFrames = 12;

const ForgottnRun& forgottn_run() {
  static ForgottnRun r = [] {
    ForgottnRun r;
    vorn_test::SyntheticSetRun run("forgottn");
    if (!run.available()) {
      r.skipped = true;
      r.why = run.why();
      return r;
    }
    r.cfg_in_place = run.make_cfg();
    run.host.clear_samples();
    int frame = 0;  // of this run (the host counts the cfg run's frame too)
    run.host.on_frame([&] {
      frame++;
      r.irq_count.push_back(m68k_word(scene::kCps1IrqCount));
      r.marker.push_back(m68k_word(scene::kCps1SceneMarker));
      r.timer_ticks.push_back(z80_word(scene::kZ80TimerCount));
      r.tone_ticks.push_back(z80_word(scene::kZ80ToneCount));
      if (frame <= kSnapshotFrames) {
        snapshot_save_next(run.host.last_bitmap());
        const std::string shot = run.path("SNAP/frame" + std::to_string(frame) + ".png");
        std::filesystem::rename(run.path("SNAP/forgottn.png"), shot);
        r.snapshots[frame] = vorn_test::libpng_read_rgb(shot);
      }
    });
    r.result = run.run(kRunFrames);
    r.out = run.out();
    r.samples = run.host.channel(0);
    r.frame_samples = run.host.frame_samples();
    return r;
  }();
  return r;
}

int frame_of_marker(const ForgottnRun& r, uint16_t marker) { return vorn_test::frame_of_marker(r.marker, marker); }

class Cps1ForgottnRun : public testing::Test {
 protected:
  void SetUp() override {
    if (forgottn_run().skipped) GTEST_SKIP() << forgottn_run().why;
    ASSERT_TRUE(forgottn_run().cfg_in_place) << "the first run left no cfg file";
    ASSERT_EQ(forgottn_run().result, 0) << forgottn_run().out;
    ASSERT_EQ(forgottn_run().irq_count.size(), size_t(kRunFrames));
  }
  const ForgottnRun& r = forgottn_run();
};

TEST_F(Cps1ForgottnRun, LoaderReportsEveryFileAsWrongCrcAndGoesOn) {
  const vorn_test::LoaderReport report = vorn_test::loader_report(r.out);
  EXPECT_TRUE(report.bad_lines.empty()) << report.bad_lines.front();
  std::map<std::string, int> want;
  for (const GameRecord* const* g = cps1_game_records; *g != nullptr; g++)
    if (std::string((*g)->name) == "forgottn")
      for (const auto& [name, length] : vorn_test::rom_table_files((*g)->rom)) want[name] = 1;
  EXPECT_EQ(report.wrong_crc, want) << r.out;
}

TEST_F(Cps1ForgottnRun, Irq2ComesOnceAFrame) {
  // The program takes interrupts once its first writes are done (a few
  // frames); from then on one a frame.
  size_t first = 0;
  while (first < r.irq_count.size() && r.irq_count[first] == 0) first++;
  ASSERT_LT(first, size_t(10));
  EXPECT_EQ(r.irq_count[first], 1);
  for (size_t i = first + 1; i < r.irq_count.size(); i++)
    EXPECT_EQ(r.irq_count[i], r.irq_count[i - 1] + 1) << "frame " << i + 1;
}

TEST_F(Cps1ForgottnRun, SnapshotsShowTheSceneAndTheSpriteOneFrameAfterItsWrite) {
  const int written = frame_of_marker(r, scene::kSpriteWrittenMarker);
  ASSERT_GT(written, 1);
  ASSERT_LT(written, kSnapshotFrames);
  for (int frame : {written - 1, written, written + 1, kSnapshotFrames}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    vorn_test::expect_snapshot(r.snapshots.at(frame), 384, 224, 64, 16,
                               [&](int x, int y) { return expected_pixel(x, y, frame > written); });
  }
}

TEST_F(Cps1ForgottnRun, SoundIsSilentUntilTheCommandThenTheYm2151Tone) {
  const int sent = frame_of_marker(r, scene::kCommandSentMarker);
  ASSERT_GT(sent, scene::kCommandFrame);
  ASSERT_EQ(r.frame_samples.size(), size_t(kRunFrames));
  // One second of the tone, from two frames after the command.
  const vorn_test::SoundAround sound = vorn_test::sound_around(r.samples, r.frame_samples, sent, 44100);
  for (size_t i = 0; i < sound.before; i++) ASSERT_EQ(r.samples[i], 0) << "sample " << i << " before the command";
  ASSERT_FALSE(sound.after.empty());
  const vorn_test::TonePeak got = vorn_test::tone_peak(sound.after, 44100);

  // The YM2151 core alone, given the same writes.
  state_save_registry_clear();
  ASSERT_EQ(ym2151_core_init(1, 3579580, 44100), 0);
  ym2151_core_reset(0);
  for (const auto& [reg, value] : scene::tone_writes()) ym2151_core_write(0, reg, value);
  std::vector<int16_t> left(44100), right(44100);
  int16_t* buffers[2] = {left.data(), right.data()};
  ym2151_core_render(0, buffers, 44100);
  ym2151_core_shutdown();
  const vorn_test::TonePeak want = vorn_test::tone_peak(left, 44100);
  ASSERT_GT(want.freq, 100.0);
  EXPECT_NEAR(got.freq, want.freq, want.freq * 0.005) << "machine " << got.freq << " Hz, core " << want.freq << " Hz";
  EXPECT_GT(got.db, -40.0);
}

TEST_F(Cps1ForgottnRun, Ym2151TimerAInterruptsTheZ80AtItsPeriod) {
  const double period = 64.0 * (1024 - scene::kTimerA) / 3579580.0;
  // Over 60 frames (one second of emulated time) from frame 20.
  const double ticks = double(r.timer_ticks[79]) - double(r.timer_ticks[19]);
  EXPECT_NEAR(ticks, 1.0 / period, 2.0);
  // The Z80 saw the command while its interrupts kept coming.
  EXPECT_GT(r.tone_ticks.back(), 0);
}

}  // namespace

// The set on wof's file names: the QSound board's Z80 runs on its 250 Hz
// interrupt, which the 68000 sees through the shared RAM, and the 68000's
// EEPROM write ends up in the NVRAM file.
TEST(Cps1QSoundRun, Z80TicksReachThe68000AndTheEepromByteTheNvFile) {
  vorn_test::SyntheticSetRun run("wof");
  if (!run.available()) GTEST_SKIP() << run.why();
  ASSERT_TRUE(run.make_cfg()) << run.out();
  std::remove(run.path("NVRAM/wof.nv").c_str());
  std::vector<uint16_t> ticks, marker;
  run.host.on_frame([&] {
    ticks.push_back(m68k_word(scene::kCps1Z80Ticks));
    marker.push_back(m68k_word(scene::kCps1SceneMarker));
  });
  constexpr int kFrames = 90;
  ASSERT_EQ(run.run(kFrames), 0) << run.out();
  ASSERT_EQ(ticks.size(), size_t(kFrames));
  EXPECT_TRUE(run.host.stream_stereo());
  // One second of emulated time from frame 20 (the copy lags by a slice at most).
  EXPECT_NEAR(double(ticks[79]) - double(ticks[19]), 250.0, 2.0);
  EXPECT_NE(std::find(marker.begin(), marker.end(), scene::kEepromDoneMarker), marker.end());

  const romtest::Bytes nv = romtest::read_file(run.path("NVRAM/wof.nv"));
  ASSERT_EQ(nv.size(), 128u);
  EXPECT_EQ(nv[scene::kEepromAddress], scene::kEepromValue);
  // Without a file the EEPROM starts erased; nothing else was written.
  for (size_t i = 0; i < nv.size(); i++) {
    if (i != scene::kEepromAddress) {
      EXPECT_EQ(nv[i], 0xff) << "byte " << i;
    }
  }
}
