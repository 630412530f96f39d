// Whole-machine runs of the synthetic sets (tools/synthset) for the
// benchmarks: the real loader, scheduler, CPUs, sound chips with the mixer,
// the machine's screen update and the host's frame update with its blit into the
// memory screen at scale 1, unthrottled, no audio device.  Items are frames;
// the counters give the time of a frame (us) and its share by component:
// each CPU's execute calls, the screen update, the host frame update, and
// the rest (the sound update, the mixer and filter, the scheduler).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "config.h"
#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "msdos/frame.h"
#include "msdos/host.h"
#include "msdos/video/display.h"
#include "platform/screen.h"
#include "support/headless_host.h"
#include "support/romsets.h"

namespace synthrun {

using Clock = std::chrono::steady_clock;

struct Part {
  const char* name;
  double seconds = 0;
};
enum { kM68000, kZ80, kScreen, kHost, kParts };
inline Part parts[kParts] = {{"68000_us"}, {"z80_us"}, {"screen_update_us"}, {"host_frame_blit_us"}};
inline bool measuring = false;

// Times a part exclusively: a part that runs inside another (the screen
// update inside a CPU's time slice, say) is taken out of the outer one.
inline int active_part = -1;
template <int P, typename F>
auto timed(F&& f) {
  if (!measuring) return f();
  const int outer = active_part;
  active_part = P;
  const auto t0 = Clock::now();
  auto r = f();
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  active_part = outer;
  parts[P].seconds += s;
  if (outer >= 0) parts[outer].seconds -= s;
  return r;
}

inline int (*m68000_execute)(int) = nullptr;
inline int (*z80_execute)(int) = nullptr;
inline int timed_m68000(int cycles) { return timed<kM68000>([&] { return m68000_execute(cycles); }); }
inline int timed_z80(int cycles) { return timed<kZ80>([&] { return z80_execute(cycles); }); }

inline void (*screen_update)(HostBitmap*, int) = nullptr;  // the machine's own
inline void timed_screen_update(HostBitmap* bitmap, int full) {
  timed<kScreen>([&] {
    screen_update(bitmap, full);
    return 0;
  });
}

inline void timed_frame_update(HostBitmap* bitmap, HostBitmap* debug, uint32_t leds) {
  timed<kHost>([&] {
    host_display_ops.frame_update(bitmap, debug, leds);
    return 0;
  });
}
inline const HostDisplayOps timed_display = {host_display_ops.display_open,  host_display_ops.display_close,
                                      host_display_ops.set_display_area, timed_frame_update,
                                      host_display_ops.frame_skipped, host_display_ops.dirty_rect};

inline const GameRecord* find_game(const char* name) {
  for (int i = 0; game_list[i] != nullptr; i++)
    if (std::strcmp(game_list[i]->name, name) == 0) return game_list[i];
  return nullptr;
}

inline constexpr int kWarmFrames = 30;

// Runs the game on its synthetic set once an iteration: kWarmFrames frames,
// then `frames` measured ones (manual time), and sets the counters.
inline void run_synthetic_set(benchmark::State& state, const char* name, int frames) {
  const GameRecord* real = find_game(name);
  if (real == nullptr) {
    state.SkipWithError((std::string(name) + " is not on the game list").c_str());
    return;
  }
  romtest::Workspace ws(VORN_SYNTHETIC_DIR);
  ws.dir.mkdir("CFG");
  MachineDesc desc = *real->machine;
  screen_update = desc.on_video_update;
  desc.on_video_update = timed_screen_update;
  GameRecord game = *real;
  game.machine = &desc;
  const GameRecord* list[] = {&game, nullptr};
  const GameRecord** previous = driver_set_game_list(list);
  m68000_execute = cpuintrf[CPU_68000].execute;
  z80_execute = cpuintrf[CPU_Z80].execute;
  cpuintrf[CPU_68000].execute = timed_m68000;
  cpuintrf[CPU_Z80].execute = timed_z80;
  screen_use_memory();
  host_settings.stretch = 0;
  host_settings.scanlines = 0;
  host_settings.frameskip = 0;
  host_settings.autoframeskip = 0;

  double total = 0, measured_frames = 0;
  int scale = 0;
  bool failed = false;
  for (auto _ : state) {
    vorn_test::HeadlessHost host;
    host.use_machine_rate();
    host.use_display(&timed_display);
    host.quit_after_frames(kWarmFrames + frames);
    int frame = 0;
    Clock::time_point start;
    host.on_frame([&] {
      throttle = 0;
      if (++frame == kWarmFrames) {
        for (Part& p : parts) p.seconds = 0;
        measuring = true;
        start = Clock::now();
      } else if (frame == kWarmFrames + frames) {
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        measuring = false;
        total += s;
        measured_frames += frames;
        scale = xmultiply;
        state.SetIterationTime(s);
      }
    });
    run_options = RunOptions{};
    run_options.samplerate = 44100;
    std::fflush(stdout);
    const int result = game_session_run(0);
    run_options = RunOptions{};
    if (result != 0 || frame < kWarmFrames + frames) {
      failed = true;
      break;
    }
  }
  cpuintrf[CPU_68000].execute = m68000_execute;
  cpuintrf[CPU_Z80].execute = z80_execute;
  driver_set_game_list(previous);
  if (failed) {
    state.SkipWithError("the run failed (is the synthetic set built?)");
    return;
  }
  state.SetItemsProcessed(int64_t(measured_frames));
  const double per_frame = total / measured_frames * 1e6;
  double known = 0;
  for (const Part& p : parts) {
    state.counters[p.name] = p.seconds / frames * 1e6;
    known += p.seconds / frames * 1e6;
  }
  state.counters["frame_us"] = per_frame;
  state.counters["rest_sound_mix_us"] = per_frame - known;
  state.counters["x_real_time"] = (1e6 / double(desc.fps)) / per_frame;
  state.counters["scale"] = scale;
}


}  // namespace synthrun
