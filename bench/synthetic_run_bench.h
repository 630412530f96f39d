// Whole-machine runs of the synthetic sets (tools/synthset) for the
// benchmarks: the real loader, scheduler, CPUs, sound chips with the mixer,
// the machine's screen update and the host's frame update with its blit into
// the memory screen at scale 1, unthrottled, no audio device.  Items are
// frames.  The counters give the time of a frame (us), the frame rate, the
// times-real-time figure against the machine description's frame rate and
// against the board's own (Run::board_hz), and, with the split on, the
// frame's time by part, sampled (run_split.h): each CPU, each sound chip,
// the mixing, the screen update (on the Neo-Geo raster boards the
// interrupt routine that draws the bands), the host frame update and blit,
// and the scheduling with the rest.  Without the split the run is the bare machine,
// so that the two runs give the split's cost.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <ctime>
#include <string>
#include <vector>

#include "config.h"
#include "cpuintrf.h"
#include "driver.h"
#include "drivers/neogeo/neogeo_video.h"
#include "machine.h"
#include "msdos/frame.h"
#include "msdos/host.h"
#include "msdos/video/display.h"
#include "platform/screen.h"
#include "run_split.h"
#include "support/headless_host.h"
#include "support/romsets.h"

namespace synthrun {

using Clock = std::chrono::steady_clock;
using runsplit::in_part;

inline int (*m68000_execute)(int) = nullptr;
inline int (*z80_execute)(int) = nullptr;
inline int marked_m68000(int cycles) { return in_part<runsplit::kM68000>([&] { return m68000_execute(cycles); }); }
inline int marked_z80(int cycles) { return in_part<runsplit::kZ80>([&] { return z80_execute(cycles); }); }

inline void (*screen_update)(HostBitmap*, int) = nullptr;  // the machine's own
inline void marked_screen_update(HostBitmap* bitmap, int full) {
  in_part<runsplit::kScreen>([&] {
    screen_update(bitmap, full);
    return 0;
  });
}

// The raster boards draw the screen in bands from the 68000's interrupt
// routine, called by the scheduler 262 times a frame: their screen update.
inline int (*raster_interrupt)() = nullptr;
inline int marked_raster_interrupt() { return in_part<runsplit::kScreen>([] { return raster_interrupt(); }); }

inline void marked_frame_update(HostBitmap* bitmap, HostBitmap* debug, uint32_t leds) {
  in_part<runsplit::kHost>([&] {
    host_display_ops.frame_update(bitmap, debug, leds);
    return 0;
  });
}
inline const HostDisplayOps marked_display = {host_display_ops.display_open,  host_display_ops.display_close,
                                              host_display_ops.set_display_area, marked_frame_update,
                                              host_display_ops.frame_skipped, host_display_ops.dirty_rect};

inline const GameRecord* find_game(const char* name) {
  for (int i = 0; game_list[i] != nullptr; i++)
    if (std::strcmp(game_list[i]->name, name) == 0) return game_list[i];
  return nullptr;
}

inline constexpr int kWarmFrames = 30;

struct Run {
  const char* game;
  int frames;                             // measured, after warm_frames
  const char* dir = VORN_SYNTHETIC_DIR;   // the sets' folder
  int warm_frames = kWarmFrames;
  bool split = true;
  double board_hz = 0;                    // the board's own frame rate; 0: the machine description's
};

// One session's measured frames.
struct Session {
  double seconds = 0;
  double cpu_seconds = 0;  // of the thread: the time it ran, without the time others took
  uint64_t samples[runsplit::kParts] = {};
  int scale = 0;
};

inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the game once on its set (in the current workspace): the warm
// frames, then the measured ones; false when the run failed.
inline bool run_session(const GameRecord* real, const Run& run, Session& out) {
  MachineDesc desc = *real->machine;
  screen_update = desc.on_video_update;
  if (run.split) desc.on_video_update = marked_screen_update;
  raster_interrupt = desc.cpus[0].vblank_interrupt;
  if (run.split && screen_update == neo_video_update_none) desc.cpus[0].vblank_interrupt = marked_raster_interrupt;
  GameRecord game = *real;
  game.machine = &desc;
  const GameRecord* list[] = {&game, nullptr};
  const GameRecord** previous = driver_set_game_list(list);
  m68000_execute = cpuintrf[CPU_68000].execute;
  z80_execute = cpuintrf[CPU_Z80].execute;
  if (run.split) {
    cpuintrf[CPU_68000].execute = marked_m68000;
    cpuintrf[CPU_Z80].execute = marked_z80;
    runsplit::load_code_parts();  // before any frame is timed
  }
  screen_use_memory();
  host_settings.stretch = 0;
  host_settings.scanlines = 0;
  host_settings.frameskip = 0;
  host_settings.autoframeskip = 0;

  vorn_test::HeadlessHost host;
  host.use_machine_rate();
  host.use_display(run.split ? &marked_display : &host_display_ops);
  host.quit_after_frames(run.warm_frames + run.frames);
  int frame = 0;
  Clock::time_point start;
  double cpu_start = 0;
  std::optional<runsplit::Sampler> sampler;
  host.on_frame([&] {
    throttle = 0;
    if (++frame == run.warm_frames) {
      if (run.split) sampler.emplace();
      cpu_start = thread_cpu_seconds();
      start = Clock::now();
    } else if (frame == run.warm_frames + run.frames) {
      out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
      out.cpu_seconds = thread_cpu_seconds() - cpu_start;
      sampler.reset();
      if (run.split)
        for (int p = 0; p < runsplit::kParts; p++) out.samples[p] = runsplit::samples[p];
      out.scale = xmultiply;
    }
  });
  run_options = RunOptions{};
  run_options.samplerate = 44100;
  std::fflush(stdout);
  const int result = game_session_run(0);
  run_options = RunOptions{};
  cpuintrf[CPU_68000].execute = m68000_execute;
  cpuintrf[CPU_Z80].execute = z80_execute;
  driver_set_game_list(previous);
  return result == 0 && frame >= run.warm_frames + run.frames;
}

inline void set_rate_counters(benchmark::State& state, const Run& run, double fps, double per_frame) {
  const double board_hz = run.board_hz > 0 ? run.board_hz : fps;
  state.counters["frame_us"] = per_frame;
  state.counters["fps"] = 1e6 / per_frame;
  state.counters["x_real_time"] = (1e6 / fps) / per_frame;
  state.counters["board_hz"] = board_hz;
  state.counters["x_real_time_board"] = (1e6 / board_hz) / per_frame;
}

// The game's record, or null with the benchmark skipped.
inline const GameRecord* listed_game(benchmark::State& state, const char* name) {
  const GameRecord* real = find_game(name);
  if (real == nullptr) state.SkipWithError((std::string(name) + " is not on the game list").c_str());
  return real;
}

// Runs the game on its set once an iteration (manual time: the measured
// frames) and sets the counters.
inline void run_synthetic_set(benchmark::State& state, const Run& run) {
  const GameRecord* real = listed_game(state, run.game);
  if (real == nullptr) return;
  romtest::Workspace ws(run.dir);
  ws.dir.mkdir("CFG");
  double total = 0, measured_frames = 0;
  uint64_t part_samples[runsplit::kParts] = {};
  int scale = 0;
  for (auto _ : state) {
    Session s;
    if (!run_session(real, run, s)) {
      state.SkipWithError("the run failed (is the synthetic set built?)");
      return;
    }
    for (int p = 0; p < runsplit::kParts; p++) part_samples[p] += s.samples[p];
    total += s.seconds;
    measured_frames += run.frames;
    scale = s.scale;
    state.SetIterationTime(s.seconds);
  }
  state.SetItemsProcessed(int64_t(measured_frames));
  const double per_frame = total / measured_frames * 1e6;
  set_rate_counters(state, run, double(real->machine->fps), per_frame);
  state.counters["scale"] = scale;
  if (!run.split) return;
  uint64_t all = 0;
  for (uint64_t n : part_samples) all += n;
  state.counters["samples"] = double(all);
  if (all == 0) return;
  for (int p = 0; p < runsplit::kParts; p++)
    state.counters[runsplit::kPartNames[p]] = per_frame * double(part_samples[p]) / double(all);
}

// What the split costs: each iteration runs the bare machine and the split
// one, in turns, so that both see the same load; the counters give the
// median frame time of each and the split's cost in percent of the bare one,
// by the clock and by the thread's processor time (which leaves out the
// time that other programs on a shared machine took).
inline void split_cost(benchmark::State& state, Run run) {
  const GameRecord* real = listed_game(state, run.game);
  if (real == nullptr) return;
  romtest::Workspace ws(run.dir);
  ws.dir.mkdir("CFG");
  std::vector<double> bare, split, bare_cpu, split_cpu;
  for (auto _ : state) {
    Session a, b;  // bare, split; each first in every other iteration
    const bool bare_first = bare.size() % 2 == 0;
    run.split = !bare_first;
    const bool ok = run_session(real, run, bare_first ? a : b);
    run.split = bare_first;
    if (!ok || !run_session(real, run, bare_first ? b : a)) {
      state.SkipWithError("the run failed (is the synthetic set built?)");
      return;
    }
    bare.push_back(a.seconds / run.frames * 1e6);
    split.push_back(b.seconds / run.frames * 1e6);
    bare_cpu.push_back(a.cpu_seconds / run.frames * 1e6);
    split_cpu.push_back(b.cpu_seconds / run.frames * 1e6);
    state.SetIterationTime(a.seconds + b.seconds);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  const double m_bare = median(bare), m_split = median(split);
  state.counters["bare_frame_us"] = m_bare;
  state.counters["split_frame_us"] = m_split;
  state.counters["split_cost_pct"] = (m_split / m_bare - 1) * 100;
  state.counters["split_cost_cpu_pct"] = (median(split_cpu) / median(bare_cpu) - 1) * 100;
}

// The busy scenes' sets: warm until their set-up and sound commands ran.
inline constexpr int kBusyWarmFrames = 60;
inline constexpr int kBusyFrames = 600;
inline Run busy_run(const char* game, bool split, double board_hz = 0) {
  return {game, kBusyFrames, VORN_SYNTHETIC_BUSY_DIR, kBusyWarmFrames, split, board_hz};
}

}  // namespace synthrun
