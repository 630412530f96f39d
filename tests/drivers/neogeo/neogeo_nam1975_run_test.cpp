// End to end on the synthetic nam1975 set (tools/synthset): the real loader
// takes the set and the BIOS files of its parent, the real record and its
// cfg run on a headless host.  The 68000 starts through the system ROM
// stand-in and writes the palette, the fix map and the sprites (a chain, a
// shrunk and an animated one) through the video RAM port, switches from the
// game fix to the board fix, unlocks and writes the backup RAM and sends the
// Z80 its two commands: an FM tone, then an ADPCM-A sample.  Everything is
// checked against the scene (tools/synthset/neogeo_scene.h).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common.h"
#include "cpuexec.h"
#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_calendar.h"
#include "drivers/neogeo/neogeo_memcard.h"
#include "drivers/neogeo/neogeo_video.h"
#include "romload.h"
#include "sound/ym2610.h"
#include "support/libpng_read.h"
#include "support/neogeo_test_roms.h"
#include "support/neogeo_tiles.h"
#include "support/neogeo_video_rig.h"
#include "support/synthetic_checks.h"
#include "support/synthetic_sets.h"
#include "support/tone.h"
#include "tools/synthset/neogeo_scene.h"

namespace {

namespace scene = neoscene;

using vorn_test::m68k_word;

uint32_t rgb_of(uint16_t word) {
  const NeoRgb c = neo_palette_rgb(word);
  return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}
std::array<uint32_t, 16> colours_of(int code) {
  std::array<uint32_t, 16> c{};
  for (int pen = 1; pen < 16; pen++) c[pen] = rgb_of(scene::colour_word(code, pen));
  return c;
}

// The visible area as the scene gives it: the backdrop, the sprites in list
// order (a chained sprite right of the one before, at its head's line), the
// fix layer over them from the game's or the board's tiles.
vorn_test::NeoPicture expected_picture(bool board_fix, int anim_frame) {
  vorn_test::NeoPicture p(8, 16, 304, 224, rgb_of(scene::kBackdrop));
  int x = 0, y = 0, width = 16;
  for (const scene::SceneSprite& s : scene::scene_sprites()) {
    if (s.chained) {
      x += width;
    } else {
      x = s.sx;
      y = s.sy;
    }
    const std::vector<int> columns = vorn_test::neo_marked(vorn_test::neo_shrink_rows[s.zx]);
    width = int(columns.size());
    for (size_t t = 0; t < s.tiles.size(); t++) {
      const auto [code, attr] = s.tiles[t];
      const int tile = (attr & scene::kAnim4) ? (code & ~3) | (anim_frame & 3) : code;
      const vorn_test::NeoSpriteTile pens =
          vorn_test::neo_sprite_tile([tile](int px, int py) { return scene::sprite_pen(tile, px, py); });
      p.place_sprite(pens, colours_of(attr >> 8), x, y + 16 * int(t), attr & scene::kFlipX, attr & scene::kFlipY,
                     columns, vorn_test::neo_all16());
    }
  }
  const std::array<uint32_t, 16> fix = colours_of(scene::kFixColour);
  for (int c = 0; c < scene::kFixCols; c++)
    for (int r = 0; r < scene::kFixRows; r++) {
      const int n = scene::fix_tile(c, r);
      const vorn_test::NeoFixTile tile =
          board_fix ? vorn_test::neo_test_board_fix_tile(n)
                    : vorn_test::neo_fix_tile([n](int px, int py) { return scene::game_fix_pen(n, px, py); });
      p.place_fix(tile, fix, 8 * (scene::kFixCol0 + c), 8 * (scene::kFixRow0 + r));
    }
  return p;
}

// The YM2610 core alone, given the scene's FM writes at the chip's own rate:
// chip 0 is reset, fed and rendered, then put back.
std::vector<int16_t> fm_core_render(int n, int& rate) {
  const YM2610Chip saved = ym2610_chip[0];
  rate = saved.st.rate;
  ym2610_reset_chip(0);
  for (const scene::Ym2610Write& w : scene::tone_writes()) {
    ym2610_write(0, 0, w.reg);
    ym2610_write(0, 1, w.value);
  }
  std::vector<int16_t> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
  int16_t* buffers[2] = {left.data(), right.data()};
  ym2610_update_one(0, buffers, n);
  ym2610_chip[0] = saved;
  return left;
}

constexpr int kRunFrames = 150;
constexpr int kRate = 44100;
constexpr int kSnapshots[] = {4, 8, 9, 10, 11, 16, 30};
constexpr int kSaveFrame = 40;
constexpr int kLoadedFrames = 70;  // the state is saved at the end of this frame of the first run

romtest::Bytes card_pattern() {
  romtest::Bytes card(NEO_MEMCARD_SIZE);
  for (size_t i = 0; i < card.size(); i++) card[i] = uint8_t(i * 7 + (i >> 8) + 3);
  return card;
}

// 23:59:59 on Friday 31 December of year 99: the clock of the loading run.
bool new_years_eve(std::tm* out) {
  *out = std::tm{};
  out->tm_year = 99;
  out->tm_mon = 11;
  out->tm_mday = 31;
  out->tm_hour = 23;
  out->tm_min = 59;
  out->tm_sec = 59;
  out->tm_wday = 5;
  return true;
}

// The visible area of the frame just shown.
std::vector<uint32_t> shown_pixels(const HostBitmap* b) {
  std::vector<uint32_t> v;
  for (int y = 16; y <= 239; y++)
    for (int x = 8; x <= 311; x++) v.push_back(vorn_test::bitmap_pixel(b, x, y));
  return v;
}

struct SetRun {
  int result = -1;
  std::string out;
  std::vector<uint16_t> frames, marker;  // after each frame, [0] = frame 1
  std::vector<int> anim;
  std::vector<std::array<uint8_t, 6>> calendar;
  std::array<uint8_t, 6> reset_calendar{};
  uint16_t sram_seen = 0;
  std::time_t before = 0, after = 0;
  std::vector<int> frame_samples;
  std::vector<int16_t> left;
  std::vector<int16_t> core;
  int core_rate = 0;
  std::map<int, vorn_test::RgbImage> snapshots;
  std::vector<std::vector<uint32_t>> shown;  // after each frame
  romtest::Bytes nv, card;
};

enum class StateAction { none, save, load };

std::array<uint8_t, 6> bytes6(uint32_t address) {
  std::array<uint8_t, 6> b{};
  for (uint32_t i = 0; i < 6; i++) b[i] = uint8_t(cpunum_read_byte(0, address + i));
  return b;
}

SetRun run_once(vorn_test::SyntheticSetRun& set, int frames, bool core, StateAction state = StateAction::none) {
  SetRun r;
  set.host.clear_samples();
  int frame = 0;
  set.host.on_frame([&] {
    frame++;
    if (frame == 1) {
      r.after = std::time(nullptr);
      r.reset_calendar = bytes6(vorn_test::NEO_TEST_RAM_CALENDAR);
    }
    r.frames.push_back(m68k_word(scene::kFrames));
    r.marker.push_back(m68k_word(scene::kMarker));
    r.anim.push_back(neo_anim_frame);
    r.calendar.push_back(bytes6(scene::kCalendarSeen));
    r.sram_seen = m68k_word(scene::kSramSeen);
    for (int s : kSnapshots)
      if (s == frame) {
        snapshot_save_next(set.host.last_bitmap());
        const std::string shot = set.path("SNAP/frame" + std::to_string(frame) + ".png");
        std::filesystem::rename(set.path("SNAP/nam1975.png"), shot);
        r.snapshots[frame] = vorn_test::libpng_read_rgb(shot);
      }
    if (core && frame == frames) r.core = fm_core_render(kRate, r.core_rate);
    r.shown.push_back(shown_pixels(set.host.last_bitmap()));
    if (state == StateAction::save && frame == kSaveFrame) machine_request_state(STATE_REQUEST_SAVE, '1');
    if (state == StateAction::load && frame == 1) machine_request_state(STATE_REQUEST_LOAD, '1');
  });
  r.before = std::time(nullptr);
  r.result = set.run(frames);
  set.host.on_frame(nullptr);
  r.out = set.out();
  r.left = set.host.channel(0);
  r.frame_samples = set.host.frame_samples();
  r.nv = romtest::read_file(set.path("NVRAM/nam1975.nv"));
  r.card = romtest::read_file(set.path("MEMCARD/MEMCARD.000"));
  return r;
}

struct Runs {
  bool skipped = false;
  std::string why;
  bool cfg_in_place = false;
  std::map<std::string, uint64_t> files, written;
  SetRun first, second, loaded;
  bool state_file = false;
  std::vector<std::string> listing_after_failed;  // NVRAM and MEMCARD, sorted
  int failed_status = -1;  // exit status of the run whose writes failed
  romtest::Bytes nv_before_failed, nv_after_failed, card_after_failed;
};

// A run in a child process whose files may not grow past 1000 bytes: the
// NVRAM and card writes fail part way.  The child's exit status: 0 when the
// run ended.
int run_with_failing_writes(vorn_test::SyntheticSetRun& set) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    _exit(set.run(20) == 0 ? 0 : 3);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

const Runs& runs() {
  static Runs r = [] {
    Runs r;
    vorn_test::SyntheticSetRun set("nam1975", kRate);
    if (!set.available()) {
      r.skipped = true;
      r.why = set.why();
      return r;
    }
    r.files = vorn_test::rom_table_files(set.record()->rom);
    for (const char* dir : {"nam1975", "neogeo"})
      for (const auto& f : std::filesystem::directory_iterator(vorn_test::synthetic_set_dir() + "/" + dir))
        r.written[f.path().filename().string()] = f.file_size();
    r.cfg_in_place = set.make_cfg();
    std::remove(set.path("NVRAM/nam1975.nv").c_str());
    std::filesystem::create_directories(set.path("MEMCARD"));
    const romtest::Bytes card = card_pattern();
    std::ofstream(set.path("MEMCARD/MEMCARD.000"), std::ios::binary)
        .write(reinterpret_cast<const char*>(card.data()), std::streamsize(card.size()));
    std::filesystem::create_directories(set.path("STA"));
    r.first = run_once(set, kRunFrames, true, StateAction::save);
    r.state_file = std::filesystem::exists(set.path("STA/nam1975-1.sta"));
    r.second = run_once(set, 20, false);
    // An NVRAM file the run would change: its backup RAM writes land on it.
    std::ofstream(set.path("NVRAM/nam1975.nv"), std::ios::binary) << std::string(0x2000, '\x3e');
    r.nv_before_failed = romtest::read_file(set.path("NVRAM/nam1975.nv"));
    r.failed_status = run_with_failing_writes(set);
    r.nv_after_failed = romtest::read_file(set.path("NVRAM/nam1975.nv"));
    r.card_after_failed = romtest::read_file(set.path("MEMCARD/MEMCARD.000"));
    for (const char* dir : {"MEMCARD", "NVRAM"})
      for (const auto& f : std::filesystem::directory_iterator(set.path(dir)))
        r.listing_after_failed.push_back(std::string(dir) + "/" + f.path().filename().string());
    std::sort(r.listing_after_failed.begin(), r.listing_after_failed.end());
    neo_calendar_local_time = new_years_eve;
    r.loaded = run_once(set, kLoadedFrames, false, StateAction::load);
    neo_calendar_local_time = neo_calendar_system_time;
    return r;
  }();
  return r;
}

class NeoNam1975Run : public testing::Test {
 protected:
  void SetUp() override {
    if (runs().skipped) GTEST_SKIP() << runs().why;
    ASSERT_TRUE(runs().cfg_in_place) << "the first run left no cfg file";
    ASSERT_EQ(runs().first.result, 0) << runs().first.out;
    ASSERT_EQ(runs().first.frames.size(), size_t(kRunFrames));
  }
  const Runs& r = runs();
  const SetRun& first = runs().first;
};

int frame_of_marker(const SetRun& run, uint16_t marker) { return vorn_test::frame_of_marker(run.marker, marker); }

TEST_F(NeoNam1975Run, SetFilesAreTheTablesNamesAndLengths) { EXPECT_EQ(r.written, r.files); }

TEST_F(NeoNam1975Run, LoaderReportsEveryFileAsWrongCrcAndGoesOn) {
  const vorn_test::LoaderReport report = vorn_test::loader_report(first.out);
  EXPECT_TRUE(report.bad_lines.empty()) << report.bad_lines.front();
  std::map<std::string, int> want;
  for (const auto& [name, length] : r.files) want[name] = 1;
  EXPECT_EQ(report.wrong_crc, want) << first.out;
}

TEST_F(NeoNam1975Run, VblankComesOnceAFrame) {
  size_t from = 0;
  while (from < first.frames.size() && first.frames[from] == 0) from++;
  ASSERT_LT(from, size_t(5));
  for (size_t i = from + 1; i < first.frames.size(); i++)
    EXPECT_EQ(first.frames[i], first.frames[i - 1] + 1) << "frame " << i + 1;
}

// The scene is written in the first frames; the board fix replaces the game
// fix from the frame after its write on.
TEST_F(NeoNam1975Run, SnapshotsShowTheFixLayerOverTheSpritesPixelForPixel) {
  const int written = frame_of_marker(first, scene::kSceneWrittenMarker);
  const int board = frame_of_marker(first, scene::kBoardFixMarker);
  ASSERT_GT(written, 0);
  ASSERT_LT(written, kSnapshots[0]);
  ASSERT_GT(board, kSnapshots[0]);
  std::map<int, int> anim_seen;
  for (const auto& [frame, png] : first.snapshots) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const int anim = first.anim[size_t(frame - 1)];
    anim_seen[anim & 3]++;
    const vorn_test::NeoPicture want = expected_picture(frame > board, anim);
    vorn_test::expect_snapshot(png, 304, 224, 8, 16, [&](int x, int y) { return want.at(x, y); });
  }
  // The animated sprite showed more than one of its tiles.
  EXPECT_GT(anim_seen.size(), 1u);
}

TEST_F(NeoNam1975Run, AnimationStepsEveryFewFrames) {
  int steps = 0;
  for (size_t i = 40; i < 40 + 10 * (scene::kAnimSpeed + 1); i++) steps += first.anim[i] != first.anim[i - 1];
  EXPECT_EQ(steps, 10);
}

// Samples of frames [from, to) (1-based) of a run.
std::vector<int16_t> frames_of(const SetRun& run, int from, int to) {
  size_t begin = 0, end = 0;
  for (int f = 1; f < to && size_t(f) <= run.frame_samples.size(); f++) {
    if (f < from) begin += size_t(run.frame_samples[size_t(f - 1)]);
    end += size_t(run.frame_samples[size_t(f - 1)]);
  }
  return std::vector<int16_t>(run.left.begin() + std::ptrdiff_t(begin), run.left.begin() + std::ptrdiff_t(end));
}

TEST_F(NeoNam1975Run, SilentUntilTheCommandThenTheFmToneThenTheSample) {
  const int tone = frame_of_marker(first, scene::kToneSentMarker);
  const int sample = frame_of_marker(first, scene::kSampleSentMarker);
  ASSERT_GT(tone, 1);
  ASSERT_GT(sample, tone + 30);
  ASSERT_LT(sample + 60, kRunFrames);
  for (int16_t s : frames_of(first, 1, tone)) ASSERT_EQ(s, 0) << "before the command";

  const vorn_test::TonePeak got = vorn_test::tone_peak(frames_of(first, tone + 2, sample), kRate);
  ASSERT_GT(first.core_rate, 0);
  const vorn_test::TonePeak want = vorn_test::tone_peak(first.core, first.core_rate);
  ASSERT_GT(want.freq, 100.0);
  EXPECT_NEAR(got.freq, want.freq, want.freq * 0.005) << "machine " << got.freq << " Hz, core " << want.freq << " Hz";
  EXPECT_GT(got.db, -40.0);

  const vorn_test::TonePeak played = vorn_test::tone_peak(frames_of(first, sample + 2, sample + 60), kRate);
  EXPECT_NEAR(played.freq, scene::kSampleFreq, scene::kSampleFreq * 0.005);
  EXPECT_GT(played.db, -40.0);
}

TEST_F(NeoNam1975Run, BackupRamIsInTheNvFileHighByteFirstAndReadBack) {
  EXPECT_NE(frame_of_marker(first, scene::kSramWrittenMarker), 0);
  ASSERT_EQ(first.nv.size(), 0x2000u);
  for (const auto& [address, value] : scene::kSramWrites) {
    const size_t at = address - scene::kSram;
    EXPECT_EQ(first.nv[at], value >> 8) << std::hex << at;
    EXPECT_EQ(first.nv[at + 1], value & 0xff) << std::hex << at;
  }
  EXPECT_NE(first.sram_seen, scene::kSramWrites[0].second);
  ASSERT_EQ(r.second.result, 0) << r.second.out;
  EXPECT_EQ(r.second.sram_seen, scene::kSramWrites[0].second);
}

TEST_F(NeoNam1975Run, MemoryCardPutInPlaceComesBackByteExact) {
  EXPECT_EQ(first.card, card_pattern());
  EXPECT_EQ(r.second.card, card_pattern());
}

TEST_F(NeoNam1975Run, RunWhoseWritesFailLeavesTheNvAndCardFilesAsTheyWere) {
  ASSERT_EQ(r.failed_status, 0);
  ASSERT_EQ(r.nv_before_failed.size(), 0x2000u);
  EXPECT_EQ(r.nv_after_failed, r.nv_before_failed);
  EXPECT_EQ(r.card_after_failed, card_pattern());
  EXPECT_EQ(r.listing_after_failed, (std::vector<std::string>{"MEMCARD/MEMCARD.000", "NVRAM/nam1975.nv"}));
}

// A fresh machine that loads the state saved at the end of frame kSaveFrame
// shows from its second frame on what the saved run showed from frame
// kSaveFrame + 1 on; its calendar is its own, seeded from its own start
// (here new year's eve of year 99), and runs on.
TEST_F(NeoNam1975Run, StateLoadedIntoAFreshMachineShowsTheSavedRunsNextFramesAndKeepsItsClock) {
  ASSERT_TRUE(r.state_file);
  const SetRun& loaded = r.loaded;
  ASSERT_EQ(loaded.result, 0) << loaded.out;
  ASSERT_EQ(loaded.shown.size(), size_t(kLoadedFrames));
  // The saved run's picture changes over these frames (the animated sprite).
  EXPECT_NE(first.shown[size_t(kSaveFrame)], first.shown[size_t(kSaveFrame + 6)]);
  for (size_t i = 1; i < loaded.shown.size(); i++)
    EXPECT_TRUE(loaded.shown[i] == first.shown[size_t(kSaveFrame) + i - 1]) << "frame " << i + 1 << " of the loaded run";
  // The program's frame count comes from the state and goes on from there
  // (the pending vblank with it).
  EXPECT_EQ(loaded.frames[1], first.frames[size_t(kSaveFrame)]);
  for (size_t i = 2; i < loaded.frames.size(); i++) EXPECT_EQ(loaded.frames[i], loaded.frames[i - 1] + 1) << i;
  // The clock: new year's eve at the reset and after the load, a second
  // on new year's day of year 00, a Saturday.
  const std::array<uint8_t, 6> eve{0x59, 0x59, 0x23, 0x31, 0xc5, 0x99};
  EXPECT_EQ(loaded.reset_calendar, eve);
  EXPECT_EQ(loaded.calendar[5], eve) << "the saved run's clock came back";
  // The frame tick keeps its phase from the runs before: 70 frames take the
  // clock one or two seconds on.
  const std::array<uint8_t, 6> later = loaded.calendar.back();
  EXPECT_TRUE(later == (std::array<uint8_t, 6>{0x00, 0x00, 0x00, 0x01, 0x16, 0x00}) ||
              later == (std::array<uint8_t, 6>{0x01, 0x00, 0x00, 0x01, 0x16, 0x00}));
}

int bcd(uint8_t b) { return (b >> 4) * 10 + (b & 15); }
// Local time of the calendar's seconds, minutes, hours, day, weekday | month
// << 4, year.
std::time_t calendar_time(const std::array<uint8_t, 6>& c) {
  std::tm t{};
  t.tm_sec = bcd(c[0]);
  t.tm_min = bcd(c[1]);
  t.tm_hour = bcd(c[2]);
  t.tm_mday = bcd(c[3]);
  t.tm_mon = (c[4] >> 4) - 1;
  t.tm_year = bcd(c[5]) + (bcd(c[5]) < 70 ? 100 : 0);
  t.tm_isdst = -1;
  return std::mktime(&t);
}

TEST_F(NeoNam1975Run, CalendarStartsAtTheHostsTimeAndGainsASecondPer60Frames) {
  const std::time_t at_reset = calendar_time(first.reset_calendar);
  EXPECT_GE(at_reset, first.before);
  EXPECT_LE(at_reset, first.after);
  const std::time_t a = calendar_time(first.calendar[9]), b = calendar_time(first.calendar[129]);
  EXPECT_EQ(b - a, 2);
}

}  // namespace
