// A state of the real synthetic machines with a timer time, timer count or
// the game name changed: the load is refused with its message, the run does
// not hang (each process has a timeout), and the machine goes on exactly as
// it does after a refused load of another game's state, which changes
// nothing: the pictures and the state saved three frames later are the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/frontend_process.h"
#include "support/synthetic_sets.h"
#include "support/temp_dir.h"

namespace {

std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_all(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Offsets of the items by module/instance/name, from vorn_staterun's layout.
std::map<std::string, size_t> item_offsets(const std::string& layout) {
  std::map<std::string, size_t> out;
  std::istringstream in(layout);
  size_t at = 0, size = 0;
  std::string name;
  while (in >> at >> size && std::getline(in, name)) out[name.substr(1)] = at;
  return out;
}

struct Change {
  const char* item;  // module/instance/name
  int index;         // element
  bool is_double;
  double value;
};

struct RefusedRow {
  const char* what;
  const char* game;
  int saved_at;  // frame of the save (the sound program's timers run then)
  std::vector<Change> changes;
  const char* message;
};

const RefusedRow kRows[] = {
    // Both YM2610 timers run at frame 220.  Timer A at -1e20: its expiry re-adds it at the same time, forever.
    {"ym2610_timer_a_at_minus_1e20", "nam1975", 220,
     {{"YM2610/0/timers", 0, true, -1e20}, {"YM2610/0/timers", 1, true, -1e20}},
     "Error: Save file has values out of range (YM2610 timers)"},
    {"ym2610_timer_b_due_in_ten_years", "nam1975", 220, {{"YM2610/0/timers", 4, true, 3e8}},
     "Error: Save file has values out of range (YM2610 timers)"},
    {"ym2610_timer_a_count", "nam1975", 220, {{"YM2610/0/TIMER Acnt", 0, false, 100000}},
     "Error: Save file has values out of range (YM2610 timer counts)"},
    {"sound_frame_timer_nan", "nam1975", 220, {{"sound/0/frame_timer", 0, true, __builtin_nan("")}},
     "Error: Save file has values out of range (sound frame timer)"},
    // The vblank timer at -1e20: a period of a frame added to it changes nothing.
    {"vblank_timer_at_minus_1e20", "nam1975", 220,
     {{"scheduler/0/timers", 6, true, -1e20}, {"scheduler/0/timers", 7, true, -1e20}},
     "Error: Save file has values out of range (scheduler timers)"},
    // forgottn's YM2151 timer A runs at frame 100.
    {"ym2151_timer_a_due_before_the_present", "forgottn", 100, {{"YM2151.registers/0/tim_a", 1, true, -0.5}},
     "Error: Save file has values out of range (YM2151 timers)"},
};

class StateRefused : public testing::TestWithParam<RefusedRow> {};

TEST_P(StateRefused, RefusedWithItsMessageAndTheMachineGoesOnAsBefore) {
  const RefusedRow& row = GetParam();
  {
    vorn_test::SyntheticSetRun probe(row.game);
    if (!probe.available()) GTEST_SKIP() << probe.why();
  }
  vorn_test::TempDir tmp;
  const std::string dir = tmp.path();
  auto run = [&](const std::vector<std::string>& args) {
    const ProcessResult r = run_process(VORN_STATERUN_BINARY, args, dir, 60);
    EXPECT_FALSE(r.timed_out) << args[1] << " " << args[2] << " did not end";
    EXPECT_EQ(r.exit_code, 0) << args[1] << " " << args[2] << ": " << r.err;
    return r;
  };
  ASSERT_EQ(run({row.game, "save", std::to_string(row.saved_at), "1", dir + "/a"}).exit_code, 0);
  const std::string good = read_all(dir + "/a/start.sta");
  const std::map<std::string, size_t> at = item_offsets(read_all(dir + "/a/items.txt"));
  ASSERT_GT(good.size(), 24u);

  // Another game's state: refused before anything is read into the machine.
  std::string other = good;
  std::memcpy(&other[10], "ssf2\0\0\0\0\0\0", 10);
  write_all(dir + "/other.sta", other);
  const ProcessResult ref = run({row.game, "load", dir + "/other.sta", "3", dir + "/ref"});
  EXPECT_NE(ref.err.find("Error: Save file is of another game (ssf2)\n"), std::string::npos) << ref.err;

  std::string bad = good;
  for (const Change& c : row.changes) {
    const auto it = at.find(c.item);
    ASSERT_NE(it, at.end()) << c.item;
    if (c.is_double) {
      ASSERT_LE(it->second + 8 * size_t(c.index + 1), bad.size());
      std::memcpy(&bad[it->second + 8 * size_t(c.index)], &c.value, 8);
    } else {
      const int32_t v = static_cast<int32_t>(c.value);
      ASSERT_LE(it->second + 4 * size_t(c.index + 1), bad.size());
      std::memcpy(&bad[it->second + 4 * size_t(c.index)], &v, 4);
    }
  }
  write_all(dir + "/bad.sta", bad);
  const ProcessResult r = run({row.game, "load", dir + "/bad.sta", "3", dir + "/b"});
  EXPECT_NE(r.err.find(std::string(row.message) + "\n"), std::string::npos) << r.err;
  EXPECT_TRUE(read_all(dir + "/b/frames.rgb") == read_all(dir + "/ref/frames.rgb")) << "pictures after the load";
  const std::string end_b = read_all(dir + "/b/end.sta");
  EXPECT_FALSE(end_b.empty());
  EXPECT_TRUE(end_b == read_all(dir + "/ref/end.sta")) << "the state three frames after the load";
}

INSTANTIATE_TEST_SUITE_P(SyntheticSets, StateRefused, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<RefusedRow>& info) { return std::string(info.param.what); });

}  // namespace
