// End to end on the synthetic samsho and fatfury2 sets (tools/synthset,
// neogeo_layouts.h), two cartridge layouts through the real tables, loader
// and machine: samsho's 2 MB program runs its main loop from the upper half
// of the bank at 0x200000; fatfury2, whose sample files form one space,
// plays a Delta-T sample stored in its first sample file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common.h"
#include "drivers/neogeo/neogeo_video.h"
#include "region.h"
#include "support/libpng_read.h"
#include "support/synthetic_checks.h"
#include "support/synthetic_sets.h"
#include "support/tone.h"
#include "tools/synthset/neogeo_layouts.h"

namespace {

namespace layouts = neolayouts;

uint32_t m68k_long(uint32_t address) {
  return uint32_t(vorn_test::m68k_word(address)) << 16 | vorn_test::m68k_word(address + 2);
}

// The files on disk of the set and its parent, by name and length.
std::map<std::string, uint64_t> written_files(const char* game) {
  std::map<std::string, uint64_t> files;
  for (const char* dir : {game, "neogeo"})
    for (const auto& f : std::filesystem::directory_iterator(vorn_test::synthetic_set_dir() + "/" + dir))
      files[f.path().filename().string()] = f.file_size();
  return files;
}

struct LayoutRun {
  int result = -1;
  std::string out;
  std::vector<uint32_t> mark, turns;  // after each frame
  vorn_test::RgbImage last_snapshot;
  std::map<std::string, uint64_t> table_files, written;
  std::vector<int16_t> left;
  std::vector<int> frame_samples;
  size_t deltat_region = 0, adpcma_region = 0;
};

constexpr int kRate = 44100;

LayoutRun run_set(vorn_test::SyntheticSetRun& set, int frames) {
  LayoutRun r;
  int frame = 0;
  r.table_files = vorn_test::rom_table_files(set.record()->rom);
  r.written = written_files(set.record()->name);
  set.host.on_frame([&] {
    r.mark.push_back(m68k_long(layouts::kLayoutMarkAt));
    r.turns.push_back(m68k_long(layouts::kSamshoTurns));
    if (++frame == frames) {
      snapshot_save_next(set.host.last_bitmap());
      r.last_snapshot = vorn_test::libpng_read_rgb(set.path("SNAP/" + std::string(set.record()->name) + ".png"));
    }
    r.deltat_region = mem_region_size(REGION_SOUND2);
    r.adpcma_region = mem_region_size(REGION_SOUND1);
  });
  r.result = set.run(frames);
  set.host.on_frame(nullptr);
  r.out = set.out();
  r.left = set.host.channel(0);
  r.frame_samples = set.host.frame_samples();
  return r;
}

void expect_loaded_as_the_table_says(const LayoutRun& r) {
  ASSERT_EQ(r.result, 0) << r.out;
  EXPECT_EQ(r.written, r.table_files);
  const vorn_test::LoaderReport report = vorn_test::loader_report(r.out);
  EXPECT_TRUE(report.bad_lines.empty()) << report.bad_lines.front();
}

TEST(NeoLayoutRun, SamshoRunsItsMainLoopFromTheUpperHalfOfTheBank) {
  vorn_test::SyntheticSetRun set("samsho", kRate);
  if (!set.available()) GTEST_SKIP() << set.why();
  const LayoutRun r = run_set(set, 10);
  expect_loaded_as_the_table_says(r);
  EXPECT_EQ(r.table_files.at("samsh_p1.rom"), 0x100000u);
  EXPECT_EQ(r.table_files.at("samsh_p2.rom"), 0x100000u);
  ASSERT_EQ(r.mark.size(), 10u);
  EXPECT_EQ(r.mark.back(), layouts::kSamshoMark) << std::hex << r.mark.back();
  // The loop goes on turning, frame after frame.
  for (size_t i = 3; i < r.turns.size(); i++) EXPECT_GT(r.turns[i], r.turns[i - 1]) << "frame " << i + 1;
  // The loop's backdrop colour fills the screen.
  const NeoRgb c = neo_palette_rgb(layouts::kSamshoBackdrop);
  const uint32_t backdrop = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
  vorn_test::expect_snapshot(r.last_snapshot, 304, 224, 8, 16, [&](int, int) { return backdrop; });
}

TEST(NeoLayoutRun, Fatfury2PlaysTheDeltaTSampleOfItsFirstSampleFile) {
  vorn_test::SyntheticSetRun set("fatfury2", kRate);
  if (!set.available()) GTEST_SKIP() << set.why();
  constexpr int kFrames = 90;
  const LayoutRun r = run_set(set, kFrames);
  expect_loaded_as_the_table_says(r);
  EXPECT_EQ(r.mark.back(), layouts::kFatfury2Mark) << std::hex << r.mark.back();
  // One sample space of both files, no Delta-T region of its own.
  EXPECT_EQ(r.adpcma_region, 0x400000u);
  EXPECT_EQ(r.deltat_region, 0u);

  size_t from = 0;
  for (int f = 0; f < 10; f++) from += size_t(r.frame_samples[size_t(f)]);
  ASSERT_GT(r.left.size(), from + kRate);
  const std::vector<int16_t> played(r.left.begin() + std::ptrdiff_t(from), r.left.begin() + std::ptrdiff_t(from + kRate));
  const vorn_test::TonePeak peak = vorn_test::tone_peak(played, kRate);
  EXPECT_NEAR(peak.freq, layouts::kFatfury2DeltatFreq, layouts::kFatfury2DeltatFreq * 0.005);
  EXPECT_GT(peak.db, -30.0);
  // The sample's own sine, not a level standing where the second file's
  // zeros would drive the decoder.
  double sum = 0;
  for (int16_t s : played) sum += s;
  EXPECT_LT(std::abs(sum / double(played.size())), 200.0);
}

}  // namespace
