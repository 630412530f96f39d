// Save states resume exactly: on the synthetic set of each board, a run saves
// a state while its sound and sprites are in flight and runs on; a fresh
// process loads that state and runs as long.  The pictures, the sound and
// the state saved at the end are the same bit for bit, and a state saved
// twice at the same point (by two runs) is the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/frontend_process.h"
#include "support/synthetic_sets.h"
#include "support/temp_dir.h"

namespace {

struct ResumeRow {
  const char* game;
  int frames_before;  // frames run before the save
  int frames_after;   // frames compared after it
  bool sound;         // the set's sound program plays after the save
  const char* const* clock_items = nullptr;  // items of the end states not compared (null-ended)
  int later_us = 0;   // saved this long after frame N's end, in the frame that follows (0: at its end)
};

const char* const kNeoClockCopies[] = {"bank/1/ram", "m68000/0/D", nullptr};

// Frames before the save: past the programs' set-up, with the sound program
// playing and the scene in motion (from frame 600 on, tools/synthset).
const ResumeRow kRows[] = {
    // CPS1: YM2151 tone, LFO on its noise wave, noise channel, timers A and B; both sound latches
    // written around the save; scroll and sprite move; the star layers blink by the frame count.
    {"forgottn", 640, 40, true},
    {"wof", 640, 40, true},   // CPS1 QSound board: all sixteen voices from frame 620; scroll and sprite move
    {"ssf2", 640, 40, true},  // CPS2, QSound: all sixteen voices from frame 620; scroll moves
    // Neo-Geo, YM2610 (FM with the LFO, SSG tone, noise and envelope, ADPCM-A and a looping Delta-T from
    // frame 152, a sound handshake every third frame); sprites move.  This core's
    // documented behaviour: the calendar is the loading machine's own clock, not part of a state, so
    // the program's copy of the clock read after the load (work RAM, a 68000 register) is that
    // machine's; the end states are compared without those two items.
    {"nam1975", 220, 40, true, kNeoClockCopies},
    // Neo-Geo raster board, the same programs with a raster split (IRQ2 every 131 lines, so one comes
    // with the frame's last line, and waits across the save); the program reads the calendar only up
    // to frame 160, so the end states are compared whole.
    {"eightman", 220, 40, true},
    // Saved in the middle of a frame: the YM2151 has rendered part of it on its register writes.
    {"forgottn", 640, 40, true, nullptr, 12000},
    // 335 us into frame 71, the 68000 waits out its 50 us after the sound command.  These two run on
    // past frame 160, where the program stops reading the calendar, so that no flag of a calendar
    // reading is left in the end states.
    {"nam1975", 70, 100, true, kNeoClockCopies, 335},
    // 1 ms into it, the YM2610 has rendered part of the frame on the sample command's writes.
    {"nam1975", 70, 100, true, kNeoClockCopies, 1000},
};

std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The item of the layout file that holds byte `offset` of the state file.
std::string item_at(const std::string& layout, size_t offset) {
  std::istringstream in(layout);
  size_t at = 0, size = 0;
  std::string name;
  while (in >> at >> size && std::getline(in, name))
    if (offset >= at && offset < at + size) return name.substr(1) + " +" + std::to_string(offset - at);
  return offset < 24 ? "the header" : "past the layout";
}

// "" when a equals b, else where they first differ.
std::string state_difference(const std::string& a, const std::string& b, const std::string& layout) {
  if (a == b) return "";
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) i++;
  if (i == a.size() || i == b.size())
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  return "first at byte " + std::to_string(i) + " (" + item_at(layout, i) + ")";
}

std::string frame_difference(const std::string& a, const std::string& b, int frames) {
  if (a == b) return "";
  if (a.size() != b.size() || frames <= 0) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  const size_t frame_bytes = a.size() / size_t(frames);
  size_t i = 0;
  while (a[i] == b[i]) i++;
  return "first in frame " + std::to_string(i / frame_bytes + 1) + " of " + std::to_string(frames) + ", byte " +
         std::to_string(i % frame_bytes);
}

std::string audio_difference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  size_t i = 0;
  while (a[i] == b[i]) i++;
  return "first at sample value " + std::to_string(i / 2) + " of " + std::to_string(a.size() / 2);
}

// s with the bytes of the named items of the layout set to zero.
std::string without_items(std::string s, const std::string& layout, const char* const* names) {
  std::istringstream in(layout);
  size_t at = 0, size = 0;
  std::string name;
  while (names != nullptr && in >> at >> size && std::getline(in, name))
    for (const char* const* n = names; *n != nullptr; n++)
      if (name.substr(1) == *n && at + size <= s.size()) s.replace(at, size, size, '\0');
  return s;
}

bool all_zero(const std::string& s) {
  for (char c : s)
    if (c != 0) return false;
  return true;
}

class StateResume : public testing::TestWithParam<ResumeRow> {};

TEST_P(StateResume, LoadedRunEqualsTheSavingRun) {
  const ResumeRow row = GetParam();
  {
    vorn_test::SyntheticSetRun probe(row.game);
    if (!probe.available()) GTEST_SKIP() << probe.why();
  }
  vorn_test::TempDir tmp;
  const std::string dir = tmp.path();
  const std::string before = std::to_string(row.frames_before), after = std::to_string(row.frames_after);
  auto run = [&](const std::vector<std::string>& args) {
    const ProcessResult r = run_process(VORN_STATERUN_BINARY, args, dir, 600);
    EXPECT_EQ(r.exit_code, 0) << args[1] << " " << args[4] << ": " << r.err;
    return r.exit_code == 0;
  };
  std::vector<std::string> later;
  if (row.later_us > 0) later = {"--later", std::to_string(row.later_us)};
  auto save = [&](const std::string& out) {
    std::vector<std::string> args = {row.game, "save", before, after, out};
    args.insert(args.end(), later.begin(), later.end());
    return run(args);
  };
  ASSERT_TRUE(save(dir + "/a"));
  ASSERT_TRUE(save(dir + "/a2"));
  ASSERT_TRUE(run({row.game, "load", dir + "/a/start.sta", after, dir + "/b"}));

  const std::string layout = read_all(dir + "/a/items.txt");
  const std::string frames_a = read_all(dir + "/a/frames.rgb"), audio_a = read_all(dir + "/a/audio.pcm");
  ASSERT_FALSE(frames_a.empty());
  if (row.sound) {
    EXPECT_FALSE(all_zero(audio_a)) << "the sound program is silent after the save";
  }
  const size_t frame_bytes = frames_a.size() / size_t(row.frames_after);
  EXPECT_TRUE(frames_a.substr(0, frame_bytes) != frames_a.substr(frames_a.size() - frame_bytes))
      << "the picture does not move after the save";

  EXPECT_EQ(state_difference(read_all(dir + "/a/start.sta"), read_all(dir + "/a2/start.sta"), layout), "")
      << "two states saved at the same point";
  EXPECT_EQ(frame_difference(frames_a, read_all(dir + "/b/frames.rgb"), row.frames_after), "")
      << "snapshots after the load";
  EXPECT_EQ(audio_difference(audio_a, read_all(dir + "/b/audio.pcm")), "") << "sound after the load";
  EXPECT_EQ(state_difference(without_items(read_all(dir + "/a/end.sta"), layout, row.clock_items),
                             without_items(read_all(dir + "/b/end.sta"), layout, row.clock_items), layout),
            "")
      << "states saved after the frames that follow";
}

INSTANTIATE_TEST_SUITE_P(SyntheticSets, StateResume, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<ResumeRow>& info) {
                           const ResumeRow& r = info.param;
                           return std::string(r.game) + (r.later_us > 0 ? "_" + std::to_string(r.frames_before) + "_" +
                                                                                 std::to_string(r.later_us) + "us"
                                                                           : "");
                         });

}  // namespace
