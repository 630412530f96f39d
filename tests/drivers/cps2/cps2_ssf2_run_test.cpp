// End to end on the synthetic ssf2 set (tools/synthset): the real loader
// takes the set, the 68000 fetches its opcodes from the combined image and
// reads its write table as data, the CPS video draws the layer and the two
// sprites by priority, the Z80 answers a command with the QSound sine, and
// the EEPROM word ends up in ssf2.nv.  Everything is checked against the
// scene (tools/synthset/cps2_scene.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common.h"
#include "cpuintrf.h"
#include "drivers/cps1/cps_video.h"
#include "romload.h"
#include "sound/qsound.h"
#include "support/libpng_read.h"
#include "support/synthetic_checks.h"
#include "support/synthetic_sets.h"
#include "support/tone.h"
#include "tools/synthset/cps2_scene.h"

namespace {

namespace scene = cps2scene;

using vorn_test::m68k_word;
using vorn_test::z80_word;

// Host colour of a CPS2 palette word: each component times 17 x (b + 16) / 31.
uint32_t cps2_rgb(uint16_t w) {
  const int b = w >> 12;
  auto c = [&](int shift) { return uint32_t(((w >> shift) & 15) * 17 * (b + 16) / 31); };
  return c(8) << 16 | c(4) << 8 | c(0);
}

// Pen of sprite n at screen position (x, y), 15 outside it.
int sprite_pen(int n, int x, int y) {
  const scene::Sprite& s = scene::kSprites[n];
  const int sx = ((s.x & 0x3ff) + 0x40 - scene::kSpriteXOffset) & 0x3ff, sy = s.y & 0x3ff;
  if (x < sx || x >= sx + 16 || y < sy || y >= sy + 16) return 15;
  const int px = (s.attr & 0x20) ? 15 - (x - sx) : x - sx, py = (s.attr & 0x40) ? 15 - (y - sy) : y - sy;
  return scene::element_pen(scene::kSpriteElements[n], px, py);
}

// The screen the scene gives at screen position (x, y), with or without the
// sprites: the background colour, scroll 2 (pen 15 transparent), sprite 1
// (priority 0) only where the layer is transparent, sprite 0 (priority 7)
// in front of everything.
uint32_t expected_pixel(int x, int y, bool sprites) {
  uint16_t colour = scene::kBackgroundColour;
  const int lx = (x + scene::kScroll2X) & 1023, ly = (y + scene::kScroll2Y) & 1023;
  const int c = lx / 16, r = ly / 16;
  const uint16_t attr = scene::tile_attr(c, r);
  const int tx = (attr & 0x20) ? 15 - lx % 16 : lx % 16, ty = (attr & 0x40) ? 15 - ly % 16 : ly % 16;
  const int pen = scene::element_pen(scene::scroll2_element(scene::tile_code(c, r)), tx, ty);
  if (pen != 15) colour = scene::scroll2_colour(attr & 0x1f, pen);
  if (sprites) {
    const int below = sprite_pen(1, x, y), above = sprite_pen(0, x, y);
    if (below != 15 && pen == 15) colour = scene::sprite_colour(scene::kSprites[1].attr & 0x1f, below);
    if (above != 15) colour = scene::sprite_colour(scene::kSprites[0].attr & 0x1f, above);
  }
  return cps2_rgb(colour);
}

// The QSound core alone, given the scene's writes on the machine's own
// sample region and output rate: the voices are put back afterwards.
std::vector<int16_t> qsound_core_render(int n) {
  QSoundVoice saved[QSOUND_VOICES];
  std::copy(std::begin(qsound_voices), std::end(qsound_voices), saved);
  for (QSoundVoice& v : qsound_voices) v = QSoundVoice{};
  for (const scene::QSoundWrite& w : scene::tone_writes()) qsound_set_register(w.reg, w.value);
  std::vector<int16_t> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
  int16_t* buffers[2] = {left.data(), right.data()};
  qsound_update(0, buffers, n);
  std::copy(std::begin(saved), std::end(saved), qsound_voices);
  return left;
}

constexpr int kRunFrames = 90;
constexpr int kSnapshotFrames = 8;
constexpr int kRate = 44100;

struct Ssf2Run {
  bool skipped = false;
  std::string why;
  int result = -1;
  bool cfg_in_place = false;
  std::string out;
  std::vector<uint16_t> irq_count, marker, ticks_seen, z80_ticks;  // after each frame, [0] = frame 1
  std::vector<int> frame_samples;
  std::vector<int16_t> samples, core;
  std::map<int, vorn_test::RgbImage> snapshots;  // by frame
  std::map<std::string, uint64_t> files, written;
  romtest::Bytes nv;
};

const Ssf2Run& ssf2_run() {
  static Ssf2Run r = [] {
    Ssf2Run r;
    vorn_test::SyntheticSetRun run("ssf2", kRate);
    if (!run.available()) {
      r.skipped = true;
      r.why = run.why();
      return r;
    }
    r.files = vorn_test::rom_table_files(run.record()->rom);
    for (const auto& f : std::filesystem::directory_iterator(vorn_test::synthetic_set_dir() + "/ssf2"))
      r.written[f.path().filename().string()] = f.file_size();
    r.cfg_in_place = run.make_cfg();
    std::remove(run.path("NVRAM/ssf2.nv").c_str());
    run.host.clear_samples();
    int frame = 0;
    run.host.on_frame([&] {
      frame++;
      r.irq_count.push_back(m68k_word(scene::kIrqCount));
      r.marker.push_back(m68k_word(scene::kSceneMarker));
      r.ticks_seen.push_back(m68k_word(scene::kZ80Ticks));
      r.z80_ticks.push_back(z80_word(0xc000));
      if (frame <= kSnapshotFrames) {
        snapshot_save_next(run.host.last_bitmap());
        const std::string shot = run.path("SNAP/frame" + std::to_string(frame) + ".png");
        std::filesystem::rename(run.path("SNAP/ssf2.png"), shot);
        r.snapshots[frame] = vorn_test::libpng_read_rgb(shot);
      }
      if (frame == kRunFrames) r.core = qsound_core_render(kRate);
    });
    r.result = run.run(kRunFrames);
    r.out = run.out();
    r.samples = run.host.channel(0);
    r.frame_samples = run.host.frame_samples();
    r.nv = romtest::read_file(run.path("NVRAM/ssf2.nv"));
    return r;
  }();
  return r;
}

int frame_of_marker(const Ssf2Run& r, uint16_t marker) { return vorn_test::frame_of_marker(r.marker, marker); }

class Cps2Ssf2Run : public testing::Test {
 protected:
  void SetUp() override {
    if (ssf2_run().skipped) GTEST_SKIP() << ssf2_run().why;
    ASSERT_TRUE(ssf2_run().cfg_in_place) << "the first run left no cfg file";
    ASSERT_EQ(ssf2_run().result, 0) << ssf2_run().out;
    ASSERT_EQ(ssf2_run().irq_count.size(), size_t(kRunFrames));
  }
  const Ssf2Run& r = ssf2_run();
};

TEST_F(Cps2Ssf2Run, SetFilesAreTheTablesNamesAndLengths) { EXPECT_EQ(r.written, r.files); }

// The program files hold the code only in the opcode image (CPU 1 XOR
// USER 1) and the write table only in the data image (CPU 1), so a run
// that shows the scene fetched and read each from its own image.
TEST_F(Cps2Ssf2Run, CodeIsOnlyInTheOpcodeImageAndTheTableOnlyInTheData) {
  const std::string dir = vorn_test::synthetic_set_dir() + "/ssf2/";
  const romtest::Bytes d = romtest::read_file(dir + "ssfu.03a"), x = romtest::read_file(dir + "ssfux.03a");
  ASSERT_EQ(d.size(), 0x80000u);
  ASSERT_EQ(x.size(), 0x80000u);
  // Words as the 68000 sees them: the files hold each word's bytes swapped.
  auto data = [&](uint32_t a) { return uint16_t(d[a + 1] << 8 | d[a]); };
  auto opcode = [&](uint32_t a) { return uint16_t(data(a) ^ (x[a + 1] << 8 | x[a])); };
  EXPECT_EQ(opcode(0x400), 0x46fc) << "move.w #0x2700,sr";
  EXPECT_EQ(opcode(0x402), 0x2700);
  EXPECT_NE(data(0x400), 0x46fc);
  const scene::SceneWrite first = scene::scene_writes().front();
  const uint32_t t = scene::kCps2SceneTable;
  EXPECT_EQ(data(t), first.frame);
  EXPECT_EQ(uint32_t(data(t + 2)) << 16 | data(t + 4), first.address);
  EXPECT_EQ(data(t + 6), first.value);
  EXPECT_NE(uint32_t(opcode(t + 2)) << 16 | opcode(t + 4), first.address);
}

TEST_F(Cps2Ssf2Run, LoaderReportsEveryFileAsWrongCrcAndGoesOn) {
  const vorn_test::LoaderReport report = vorn_test::loader_report(r.out);
  EXPECT_TRUE(report.bad_lines.empty()) << report.bad_lines.front();
  std::map<std::string, int> want;
  for (const auto& [name, length] : r.files) want[name] = 1;
  EXPECT_EQ(report.wrong_crc, want) << r.out;
}

TEST_F(Cps2Ssf2Run, Irq2ComesOnceAFrame) {
  size_t first = 0;
  while (first < r.irq_count.size() && r.irq_count[first] == 0) first++;
  ASSERT_LT(first, size_t(10));
  // The program unmasks interrupts after its first writes (a few frames):
  // the request held over from the masked frames comes first, then the
  // frame's own (the frame is shown at the end of its vblank).
  EXPECT_GE(r.irq_count[first], 1);
  EXPECT_LE(r.irq_count[first], 2);
  for (size_t i = first + 1; i < r.irq_count.size(); i++)
    EXPECT_EQ(r.irq_count[i], r.irq_count[i - 1] + 1) << "frame " << i + 1;
}

// The sprites go into bank 1 while bank 0 is shown, then bank 1 is
// selected: the frame after the writes is the first to show them.
TEST_F(Cps2Ssf2Run, SnapshotsShowTheLayerAndBothSpritesByPriorityOneFrameAfterTheWrite) {
  const int written = frame_of_marker(r, scene::kSpriteWrittenMarker);
  ASSERT_GT(written, 1);
  ASSERT_LT(written, kSnapshotFrames);
  for (int frame : {written - 1, written, written + 1, kSnapshotFrames}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    vorn_test::expect_snapshot(r.snapshots.at(frame), 384, 224, 64, 16,
                               [&](int x, int y) { return expected_pixel(x, y, frame > written); });
  }
  // The scene has both cases: sprite 1 hidden by the layer somewhere and
  // showing through it somewhere, sprite 0 over opaque layer pixels.
  int hidden = 0, through = 0, over = 0;
  for (int y = 0; y < 256; y++)
    for (int x = 0; x < 512; x++) {
      const bool layer = expected_pixel(x, y, false) != cps2_rgb(scene::kBackgroundColour);
      if (sprite_pen(1, x, y) != 15) (layer ? hidden : through)++;
      if (sprite_pen(0, x, y) != 15 && layer) over++;
    }
  EXPECT_GT(hidden, 0);
  EXPECT_GT(through, 0);
  EXPECT_GT(over, 0);
}

TEST_F(Cps2Ssf2Run, SilentUntilTheCommandThenTheQSoundSine) {
  const int sent = frame_of_marker(r, scene::kCommandSentMarker);
  ASSERT_GT(sent, scene::kCommandFrame);
  ASSERT_EQ(r.frame_samples.size(), size_t(kRunFrames));
  // One second of the tone, from two frames after the command.
  const vorn_test::SoundAround sound = vorn_test::sound_around(r.samples, r.frame_samples, sent, kRate);
  for (size_t i = 0; i < sound.before; i++) ASSERT_EQ(r.samples[i], 0) << "sample " << i << " before the command";
  ASSERT_FALSE(sound.after.empty());
  const vorn_test::TonePeak got = vorn_test::tone_peak(sound.after, kRate);
  const vorn_test::TonePeak want = vorn_test::tone_peak(r.core, kRate);
  ASSERT_GT(want.freq, 100.0);
  EXPECT_NEAR(got.freq, want.freq, want.freq * 0.005) << "machine " << got.freq << " Hz, core " << want.freq << " Hz";
  EXPECT_GT(got.db, -40.0);
}

TEST_F(Cps2Ssf2Run, Z80TicksReachThe68000ThroughTheSharedRam) {
  // One second of emulated time from frame 20; the copy lags by a frame at most.
  const double second = double(r.z80_ticks[19 + 60]) - double(r.z80_ticks[19]);
  EXPECT_NEAR(second, 250.0 * 60 / 59.633331, 2.0);
  for (size_t i = 20; i < r.ticks_seen.size(); i++) {
    EXPECT_LE(r.ticks_seen[i], r.z80_ticks[i]) << "frame " << i + 1;
    EXPECT_GE(r.ticks_seen[i], r.z80_ticks[i - 1]) << "frame " << i + 1;
  }
}

TEST_F(Cps2Ssf2Run, EepromWordIsInTheNvFile) {
  EXPECT_NE(frame_of_marker(r, scene::kEepromDoneMarker), 0);
  ASSERT_EQ(r.nv.size(), 128u);
  const size_t at = 2 * scene::kEepromAddress;
  for (size_t i = 0; i < r.nv.size(); i++) {
    const int want = i == at ? scene::kEepromValue >> 8 : i == at + 1 ? scene::kEepromValue & 0xff : 0xff;
    EXPECT_EQ(r.nv[i], want) << "byte " << i;
  }
}

}  // namespace
