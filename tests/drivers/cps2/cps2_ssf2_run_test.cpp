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
#include "support/synthetic_sets.h"
#include "support/tone.h"
#include "tools/synthset/cps2_scene.h"

namespace {

namespace scene = cps2scene;

uint16_t m68k_word(uint32_t address) {
  return uint16_t(cpunum_read_byte(0, address) << 8 | cpunum_read_byte(0, address + 1));
}
uint16_t z80_word(uint16_t address) {
  return uint16_t(cpunum_read_byte(1, address) | cpunum_read_byte(1, address + 1u) << 8);
}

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

// Pixels of a snapshot (the visible area 64-447 x 16-239) that differ from
// the scene, as "x,y: got want" lines, at most a few.
std::string picture_differences(const vorn_test::RgbImage& png, bool sprites) {
  std::string diffs;
  int count = 0;
  for (int y = 0; y < png.height; y++)
    for (int x = 0; x < png.width; x++) {
      const uint32_t want = expected_pixel(64 + x, 16 + y, sprites), got = png.pixel(x, y);
      if (got != want && count++ < 8) {
        char line[80];
        std::snprintf(line, sizeof line, "%d,%d: %06x want %06x\n", x, y, got, want);
        diffs += line;
      }
    }
  if (count > 8) diffs += std::to_string(count) + " pixels differ\n";
  return diffs;
}

// File entries of a ROM table with the bytes each loads (continues included).
std::map<std::string, uint64_t> rom_files(const RomModule* rom) {
  std::map<std::string, uint64_t> files;
  std::string last;
  for (const RomModule* e = rom; e->kind != ROMENTRY_END; e++) {
    if (e->kind == ROMENTRY_FILE) {
      last = e->name;
      files[last] += rom_entry_length(e);
    } else if (e->kind == ROMENTRY_CONTINUE) {
      files[last] += rom_entry_length(e);
    }
  }
  return files;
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
    r.files = rom_files(run.record()->rom);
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

// The first frame after which the marker word held this value (1-based), 0
// when never.
int frame_of_marker(const Ssf2Run& r, uint16_t marker) {
  for (size_t i = 0; i < r.marker.size(); i++)
    if (r.marker[i] == marker) return int(i) + 1;
  return 0;
}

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

TEST_F(Cps2Ssf2Run, LoaderReportsEveryFileAsWrongCrcAndGoesOn) {
  std::regex wrong("(\\S+) +WRONG CRC \\(expected: [0-9a-f]{8} found: [0-9a-f]{8}\\)$");
  std::map<std::string, int> reported;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, wrong)) reported[m[1]]++;
    EXPECT_EQ(line.find("NOT FOUND"), std::string::npos) << line;
    EXPECT_EQ(line.find("WRONG LENGTH"), std::string::npos) << line;
  }
  std::map<std::string, int> want;
  for (const auto& [name, length] : r.files) want[name] = 1;
  EXPECT_EQ(reported, want) << r.out;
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
    const vorn_test::RgbImage& png = r.snapshots.at(frame);
    ASSERT_TRUE(png.error.empty()) << png.error;
    ASSERT_EQ(png.width, 384);
    ASSERT_EQ(png.height, 224);
    EXPECT_EQ(picture_differences(png, frame > written), "");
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
  size_t before = 0;
  for (int f = 0; f < sent - 1; f++) before += size_t(r.frame_samples[size_t(f)]);
  for (size_t i = 0; i < before; i++) ASSERT_EQ(r.samples[i], 0) << "sample " << i << " before the command";
  // One second of the tone, from two frames after the command.
  size_t start = before;
  for (int f = sent - 1; f < sent + 1; f++) start += size_t(r.frame_samples[size_t(f)]);
  ASSERT_GE(r.samples.size(), start + kRate);
  const std::vector<int16_t> tone(r.samples.begin() + std::ptrdiff_t(start),
                                  r.samples.begin() + std::ptrdiff_t(start + kRate));
  const vorn_test::TonePeak got = vorn_test::tone_peak(tone, kRate);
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
