// A headless synthetic machine with two fake CPUs for the scheduler tests.
// Clocks and the frame rate are powers of two, so slice ends and timer
// expiries are exact in binary.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "cpuexec.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "state.h"
#include "support/fake_cpu.h"
#include "support/log_capture.h"
#include "timer.h"

namespace sched_test {

constexpr float kFps = 64.0f;
constexpr double kFrame = 1.0 / 64;
constexpr int kClock0 = 1 << 20;  // 16384 cycles per frame
constexpr int kClock1 = 1 << 19;  // 8192 cycles per frame
constexpr double kTol = 1e-9;

using vorn_test::FakeCpuEvent;

// What the machine's callbacks saw.
inline std::vector<double> frame_times;      // timer_now() at each frame end
inline std::vector<size_t> frame_event_marks;  // core events recorded before each frame end
inline int frames_to_run = 0;
inline std::function<void(int frame)> on_frame;  // after each frame update, frame from 1
inline int reset_calls = 0;
inline std::vector<size_t> reset_event_marks;
inline const vorn_test::FakeCpu* current_fake = nullptr;
inline std::vector<std::function<void()>> posted_actions;

inline void run_posted(int index) { posted_actions[index](); }

// Runs f from a timer at emulated time t (set before the run starts).
inline void at_time(double t, std::function<void()> f) {
  posted_actions.push_back(std::move(f));
  ASSERT_NE(timer_add_oneshot(t, static_cast<int>(posted_actions.size()) - 1, run_posted), nullptr);
}

inline void frame_end_cb() {
  frame_times.push_back(timer_now());
  frame_event_marks.push_back(current_fake ? current_fake->events().size() : 0);
  int frame = static_cast<int>(frame_times.size());
  if (on_frame) on_frame(frame);
  if (frame >= frames_to_run) osd_quit_requested = 1;
}

inline void reset_cb() {
  ++reset_calls;
  reset_event_marks.push_back(current_fake ? current_fake->events().size() : 0);
}

class SchedFixture : public ::testing::Test {
 protected:
  vorn_test::FakeCpu fake{CPU_Z80};
  vorn_test::LogCapture log;
  MachineDesc desc{};
  GameRecord game{};

  SchedFixture() {
    frame_times.clear();
    frame_event_marks.clear();
    frames_to_run = 0;
    on_frame = nullptr;
    reset_calls = 0;
    reset_event_marks.clear();
    posted_actions.clear();
    current_fake = &fake;
    desc.cpus[0].cpu_type = CPU_Z80;
    desc.cpus[0].clock = kClock0;
    desc.cpus[1].cpu_type = CPU_Z80;
    desc.cpus[1].clock = kClock1;
    desc.fps = kFps;
    desc.slices_per_frame = 1;
    desc.screen_width = 256;
    desc.screen_height = 256;
    desc.visible_area = ClipRect{0, 255, 0, 255};
    desc.on_frame_end = frame_end_cb;
    desc.on_reset = reset_cb;
    game.source_file = "tests/core/sched";
    game.parent = &empty_game_record;
    game.name = "schedtst";
    game.description = "Scheduler test machine";
    game.machine = &desc;
  }

  ~SchedFixture() override {
    if (started_) cpu_exit_all();
    state_save_registry_clear();
    osd_quit_requested = 0;
    on_frame = nullptr;
    current_fake = nullptr;
  }

  // Sets the CPUs up (cpu_system_init) on the machine as described.
  void start(int sample_rate = 44100) {
    Machine->gamedrv = &game;
    Machine->drv = &desc;
    Machine->sample_rate = sample_rate;
    Machine->visible_area = desc.visible_area;
    ASSERT_EQ(cpu_system_init(), 0);
    started_ = true;
  }

  // Runs the machine until n frames have been updated.
  void run_frames(int n) {
    frames_to_run = n;
    cpu_run_machine();
    osd_quit_requested = 0;
  }

  // The EXECUTE events of one CPU, from event index first on.
  std::vector<FakeCpuEvent> executes(int cpu, size_t first = 0) const {
    std::vector<FakeCpuEvent> out;
    const auto& ev = fake.events();
    for (size_t i = first; i < ev.size(); ++i)
      if (ev[i].kind == FakeCpuEvent::EXECUTE && ev[i].cpu == cpu) out.push_back(ev[i]);
    return out;
  }

  // Events of one kind and CPU, from event index first on.
  std::vector<FakeCpuEvent> events_of(FakeCpuEvent::Kind kind, int cpu, size_t first = 0) const {
    std::vector<FakeCpuEvent> out;
    const auto& ev = fake.events();
    for (size_t i = first; i < ev.size(); ++i)
      if (ev[i].kind == kind && ev[i].cpu == cpu) out.push_back(ev[i]);
    return out;
  }

 private:
  bool started_ = false;
};

}  // namespace sched_test
