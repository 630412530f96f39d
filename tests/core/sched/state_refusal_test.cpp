// sched_Refusal: a state whose times, timers or counts no running machine
// holds is refused with a message, and the machine goes on exactly as it
// would have without the load; an empty position and a save that cannot be
// written say so; the total-cycles count goes on past 2^31.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "sched_fixture.h"
#include "support/temp_dir.h"
#include "ui/ui_message.h"

namespace {

using namespace sched_test;

// Ends the test process when a run does not come back (a load that makes the
// scheduler loop forever).
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) { alarm(seconds); }
  ~HangGuard() { alarm(0); }
};

std::string read_file(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

// The file offset of element `index` of an item, as the registry laid it out
// for the last save; npos when there is no such item.
size_t item_offset(const char* module, int instance, const char* name, int index) {
  auto& modules = state_save_registry().modules;
  const auto m = modules.find(module);
  if (m == modules.end()) return std::string::npos;
  const auto e = m->second.instances[instance].find(name);
  if (e == m->second.instances[instance].end() || index >= e->second.count) return std::string::npos;
  return size_t(e->second.offset) + size_t(index) * size_t(state_save_element_size(e->second.type));
}

template <typename T>
void put(std::string& file, size_t at, T value) {
  ASSERT_NE(at, std::string::npos);
  ASSERT_LE(at + sizeof value, file.size());
  std::memcpy(&file[at], &value, sizeof value);
}

template <typename T>
T get(const std::string& file, size_t at) {
  T value{};
  if (at != std::string::npos && at + sizeof value <= file.size()) std::memcpy(&value, &file[at], sizeof value);
  return value;
}

class sched_Refusal : public SchedFixture {
 protected:
  void restart() {
    cpu_exit_all();
    state_save_registry_clear();
    frame_times.clear();
    frame_event_marks.clear();
    fake.clear_events();
    start();
    cpu_register_time_state();
  }

  // Saves at the end of frame 2 into position 1, and gives the file.
  std::string save_a_state() {
    frame_times.clear();
    frame_event_marks.clear();
    start();
    cpu_register_time_state();
    on_frame = [](int frame) {
      if (frame == 2) machine_request_state(STATE_REQUEST_SAVE, '1');
    };
    run_frames(3);
    return read_file("STA/schedtst-1.sta");
  }

  // What a fresh machine does when it is asked at frame 2 to load the
  // position: the cycles each CPU ran from then on and the frame times.
  struct Course {
    std::vector<int> cycles;
    std::vector<double> times;
    bool operator==(const Course&) const = default;
  };
  // Slot 0: no request.
  Course run_loading(char slot, int frames = 6) {
    restart();
    on_frame = [slot](int frame) {
      if (frame == 2 && slot != 0) machine_request_state(STATE_REQUEST_LOAD, slot);
    };
    HangGuard guard(30);
    run_frames(frames);
    Course c;
    const size_t from = frame_event_marks.size() > 1 ? frame_event_marks[1] : 0;
    for (const FakeCpuEvent& e : fake.events())
      if (e.kind == FakeCpuEvent::EXECUTE && (&e - fake.events().data()) >= std::ptrdiff_t(from))
        c.cycles.push_back(e.cpu * 1000000 + e.b);
    c.times = frame_times;
    return c;
  }
};

TEST_F(sched_Refusal, EmptyPositionSaysSoAndChangesNothing) {
  vorn_test::TempDir dir;
  start();
  cpu_register_time_state();
  testing::internal::CaptureStderr();
  const Course empty = run_loading('5');
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(ui_message_text, "Load from position 5 failed: no state saved there");
  EXPECT_NE(err.find("Load from position 5 failed: no state saved there\n"), std::string::npos) << err;
  const Course plain = run_loading(0);  // no request at all
  EXPECT_EQ(empty, plain);
}

struct BadItem {
  const char* what;
  const char* module;
  const char* name;
  int index;
  double value;   // for a double item
  int32_t count;  // for a 32-bit item (when value is 0)
  const char* reason;
  int also = -1;  // a second element that takes the value
};

// Timer values are start, expiry, place; the scheduler's timers are the
// slice, frame clock and vblank timers, then each CPU's two.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const BadItem kBadItems[] = {
    {"vblank timer at -1e20 (the scheduler looped)", "scheduler", "timers", 2 * 3 + 0, -1e20, 0, "scheduler timers",
     2 * 3 + 1},
    {"slice timer due a minute ago", "scheduler", "timers", 0 * 3 + 1, -60.0, 0, "scheduler timers"},
    {"frame clock place beyond the pool", "scheduler", "timers", 1 * 3 + 2, 300.0, 0, "scheduler timers"},
    {"a timer of no place but -1 nor a pool place", "scheduler", "timers", 1 * 3 + 2, 0.5, 0, "scheduler timers"},
    {"timer expiry not a number", "scheduler", "timers", 0 * 3 + 1, kNaN, 0, "scheduler timers"},
    {"present of 1e300", "timer", "time", 0, 1e300, 0, "time"},
    {"base of -1 seconds", "timer", "time", 1, -1.0, 0, "time"},
    {"base not whole", "timer", "time", 1, 0.5, 0, "time"},
    {"CPU five seconds ahead", "timer", "cpu_local_time", 1, 5.0, 0, "time"},
    {"timed wait at -1e20", "scheduler", "timed waits", 1, -1e20, 0, "timed waits", 2},
    {"frame vblank countdown", "scheduler", "frame vblank countdown", 0, 0, 1000, "scheduler counts"},
    {"iloops", "scheduler", "iloops", 0, 0, -7, "scheduler counts"},
    {"watchdog", "cpu", "watchdog count", 0, 0, 1 << 30, "watchdog count"},
};

TEST_F(sched_Refusal, OutOfRangeStateIsRefusedAndTheMachineGoesOnAsBefore) {
  vorn_test::TempDir dir;
  const std::string good = save_a_state();
  ASSERT_FALSE(good.empty());
  std::vector<std::pair<const BadItem*, std::string>> files;
  for (const BadItem& row : kBadItems) {
    std::string bad = good;
    const size_t at = item_offset(row.module, 0, row.name, row.index);
    if (row.value != 0.0 || std::isnan(row.value)) {
      put(bad, at, row.value);
      if (row.also >= 0) put(bad, item_offset(row.module, 0, row.name, row.also), row.value);
      if (std::strcmp(row.name, "timed waits") == 0) put(bad, at + 16, 0.0);  // a wait that exists
    } else {
      put(bad, at, row.count);
    }
    files.emplace_back(&row, bad);
  }
  EXPECT_LT(get<double>(good, item_offset("scheduler", 0, "timers", 1 * 3 + 2)), 256.0) << "a place in the pool";

  const Course plain = run_loading(0);
  for (const auto& [row, bytes] : files) {
    SCOPED_TRACE(row->what);
    write_file("STA/schedtst-2.sta", bytes);
    ui_message_text[0] = 0;
    testing::internal::CaptureStderr();
    const Course refused = run_loading('2');
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string message = std::string("Error: Save file has values out of range (") + row->reason + ")";
    EXPECT_EQ(ui_message_text, message);
    EXPECT_NE(err.find(message + "\n"), std::string::npos) << err;
    EXPECT_EQ(refused, plain) << "the machine after the refused load";
  }
  // The good state itself loads (saved at the same point of the same run:
  // the machine goes on the same way).
  write_file("STA/schedtst-2.sta", good);
  ui_message_text[0] = 0;
  EXPECT_EQ(run_loading('2'), plain);
  EXPECT_STREQ(ui_message_text, "");
}

TEST_F(sched_Refusal, StateOfAnotherGameIsRefused) {
  vorn_test::TempDir dir;
  std::string other = save_a_state();
  ASSERT_GE(other.size(), 24u);
  std::memcpy(&other[10], "othergm\0\0\0", 10);
  write_file("STA/schedtst-2.sta", other);
  const Course plain = run_loading(0);
  testing::internal::CaptureStderr();
  const Course refused = run_loading('2');
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(ui_message_text, "Error: Save file is of another game (othergm)");
  EXPECT_NE(err.find("Error: Save file is of another game (othergm)\n"), std::string::npos) << err;
  EXPECT_EQ(refused, plain);
}

// A 10 MHz CPU passes 2^31 cycles after three and a half minutes; a state can
// hold any count.  The count goes on modulo 2^32.
TEST_F(sched_Refusal, TotalCyclesGoOnPastTwoToThe31) {
  vorn_test::TempDir dir;
  std::vector<int> readings;
  auto script = [&](int frames) {
    for (int i = 0; i < frames * 16; ++i)
      fake.script(1).push_back({512, [&] { readings.push_back(cpu_gettotalcycles()); }});
  };
  script(3);
  std::string file = save_a_state();
  put(file, item_offset("scheduler", 0, "total cycles", 1), int32_t{INT32_MAX - 4096});
  write_file("STA/schedtst-2.sta", file);
  fake.script(1).clear();
  readings.clear();
  script(6);
  run_loading('2');
  ASSERT_GT(readings.size(), 40u);
  bool passed = false;
  for (size_t i = 1; i < readings.size(); ++i) {
    const uint32_t step = uint32_t(readings[i]) - uint32_t(readings[i - 1]);
    if (readings[i] < 0 && readings[i - 1] > 0) passed = true;
    if (i > 2 * 16) {
      EXPECT_EQ(step, 512u) << "reading " << i;  // after the load
    }
  }
  EXPECT_TRUE(passed) << "the count went past 2^31";
}

struct SaveFailure {
  const char* what;
  void (*prepare)();
  const char* ui;      // the on-screen line
  const char* stderr;  // what stderr says after "Save to position 1 failed: "
};

void sta_is_a_file() { write_file("STA", "not a folder"); }
void target_is_a_folder() {
  mkdir("STA", 0755);
  mkdir("STA/schedtst-1.sta", 0755);
}

const SaveFailure kSaveFailures[] = {
    {"the folder is a file", sta_is_a_file, "Save to position 1 failed: Not a directory", "STA: Not a directory"},
    {"the state cannot replace its file", target_is_a_folder, "Save to position 1 failed: Is a directory",
     "STA/schedtst-1.sta: Is a directory"},
};

TEST_F(sched_Refusal, FailedSaveSaysWhy) {
  for (const SaveFailure& row : kSaveFailures) {
    SCOPED_TRACE(row.what);
    vorn_test::TempDir dir;
    row.prepare();
    ui_message_text[0] = 0;
    testing::internal::CaptureStderr();
    save_a_state();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(ui_message_text, row.ui);
    EXPECT_NE(err.find(std::string("Save to position 1 failed: ")), std::string::npos) << err;
    EXPECT_NE(err.find(std::string(row.stderr) + "\n"), std::string::npos) << err;
    struct stat st;
    EXPECT_TRUE(stat("STA/schedtst-1.sta", &st) != 0 || S_ISDIR(st.st_mode)) << "what was there stays";
    cpu_exit_all();
    state_save_registry_clear();
  }
}

// As on a full disk: the file may hold no more than a few bytes, so the data
// does not reach it when it is written out at the close.  In a child process,
// whose files alone have the limit.
TEST_F(sched_Refusal, SaveThatDoesNotReachTheDiskSaysWhy) {
  vorn_test::TempDir dir;
  mkdir("STA", 0755);
  write_file("STA/schedtst-1.sta", "the old state");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    ui_message_text[0] = 0;
    save_a_state();
    _exit(std::strcmp(ui_message_text, "Save to position 1 failed: File too large") == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save's line";
  EXPECT_EQ(read_file("STA/schedtst-1.sta"), "the old state");
}

TEST_F(sched_Refusal, WrittenSaveSaysSo) {
  vorn_test::TempDir dir;
  ui_message_text[0] = 0;
  save_a_state();
  EXPECT_STREQ(ui_message_text, "Save to position 1");
}

}  // namespace
