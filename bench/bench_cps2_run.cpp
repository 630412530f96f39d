// The CPS2 machine on the synthetic ssf2 set (tools/synthset), headless and
// unthrottled at scale 1, with the real loader, record, CPUs, video and
// QSound.  Each iteration is one run; the time from frame kWarmup to the
// last frame is the measured time (manual timing).  Counters: microseconds
// a frame, frames per second and times real time, and where the frame goes:
// the 68000 and the Z80 (their execute calls), the CPS screen update (the
// video update call), and the rest (QSound stream, mixing and filter, host
// frame update, scheduler).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "config.h"
#include "cpuintrf.h"
#include "driver.h"
#include "drivers/cps1/cps_video.h"
#include "drivers/cps2/cps2.h"
#include "machine.h"
#include "support/headless_host.h"
#include "support/trace.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmup = 10;   // frames before the measured window (the program's first writes)
constexpr int kFrames = 600;  // measured frames (about ten emulated seconds)

struct Split {
  double m68k = 0, z80 = 0, screen = 0;
  bool on = false;
};
Split split;

CpuInterface m68k_row, z80_row;

template <CpuInterface* Row, double Split::*Field>
int timed_execute(int cycles) {
  const auto t0 = Clock::now();
  const int done = Row->execute(cycles);
  if (split.on) split.*Field += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  return done;
}

void (*real_video_update)(HostBitmap*, int);
void timed_video_update(HostBitmap* bitmap, int full) {
  const auto t0 = Clock::now();
  real_video_update(bitmap, full);
  if (split.on) split.screen += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

const GameRecord* find_ssf2() {
  for (int i = 0; game_list[i] != nullptr; i++)
    if (std::strcmp(game_list[i]->name, "ssf2") == 0) return game_list[i];
  return nullptr;
}

void BM_Ssf2Run(benchmark::State& state) {
  const GameRecord* real = find_ssf2();
  const std::string set_dir = VORN_SYNTHETIC_DIR;
  if (real == nullptr || !std::filesystem::is_directory(set_dir + "/ssf2")) {
    state.SkipWithError("no ssf2 record or no synthetic ssf2 set in the build tree");
    return;
  }
  // The record on a copy of its machine whose video update is timed.
  MachineDesc machine = *real->machine;
  real_video_update = machine.on_video_update;
  machine.on_video_update = timed_video_update;
  GameRecord record = *real;
  record.machine = &machine;
  const GameRecord* list[] = {&record, nullptr};
  const GameRecord** previous = driver_set_game_list(list);

  // The CPU rows with timed execute calls.
  m68k_row = cpuintrf_replace_row(CPU_68000, CpuInterface{});
  cpuintrf_replace_row(CPU_68000, m68k_row);
  z80_row = cpuintrf_replace_row(CPU_Z80, CpuInterface{});
  cpuintrf_replace_row(CPU_Z80, z80_row);
  CpuInterface m68k_timed = m68k_row, z80_timed = z80_row;
  m68k_timed.execute = timed_execute<&m68k_row, &Split::m68k>;
  z80_timed.execute = timed_execute<&z80_row, &Split::z80>;
  cpuintrf_replace_row(CPU_68000, m68k_timed);
  cpuintrf_replace_row(CPU_Z80, z80_timed);

  // A scratch folder for the cfg and NVRAM files; the ROM path is the set folder.
  char scratch[] = "/tmp/bench_cps2_XXXXXX";
  const std::string old_cwd = std::filesystem::current_path().string();
  if (mkdtemp(scratch) == nullptr || chdir(scratch) != 0) {
    state.SkipWithError("no scratch folder");
    return;
  }
  std::filesystem::create_directories("CFG");
  std::filesystem::create_directories("NVRAM");
  const DirectorySettings saved_dirs = directory_settings;
  directory_settings.rompath = set_dir;

  double frame_us = 0, total_m68k = 0, total_z80 = 0, total_screen = 0;
  int runs = 0;
  for (auto _ : state) {
    vorn_test::HeadlessHost host;
    host.use_machine_rate();
    host.quit_after_frames(kWarmup + kFrames);
    int frame = 0;
    Clock::time_point start;
    double elapsed = 0;
    split = Split{};
    host.on_frame([&] {
      ++frame;
      if (frame == kWarmup) {
        start = Clock::now();
        split.on = true;
      } else if (frame == kWarmup + kFrames) {
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        split.on = false;
      }
    });
    run_options = RunOptions{};
    run_options.samplerate = 44100;
    // The loader's report (every file has the wrong CRC) goes to the null device.
    fflush(stdout);
    const int saved_stdout = dup(1);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    const int result = game_session_run(0);
    fflush(stdout);
    dup2(saved_stdout, 1);
    close(saved_stdout);
    close(null_fd);
    vorn_test::trace().clear();
    if (result != 0 || frame != kWarmup + kFrames) {
      state.SkipWithError("the run failed");
      break;
    }
    state.SetIterationTime(elapsed);
    frame_us += elapsed * 1e6 / kFrames;
    total_m68k += split.m68k / kFrames;
    total_z80 += split.z80 / kFrames;
    total_screen += split.screen / kFrames;
    runs++;
  }
  run_options = RunOptions{};
  directory_settings = saved_dirs;
  if (chdir(old_cwd.c_str()) != 0) state.SkipWithError("cannot return to the working folder");
  std::filesystem::remove_all(scratch);
  cpuintrf_replace_row(CPU_68000, m68k_row);
  cpuintrf_replace_row(CPU_Z80, z80_row);
  driver_set_game_list(previous);
  if (runs == 0) return;
  const double us = frame_us / runs;
  const double fps = 1e6 / us;
  state.counters["us_frame"] = us;
  state.counters["fps"] = fps;
  state.counters["x_realtime"] = fps / double(machine.fps);
  state.counters["us_68000"] = total_m68k / runs;
  state.counters["us_z80"] = total_z80 / runs;
  state.counters["us_screen"] = total_screen / runs;
  state.counters["us_rest"] = us - (total_m68k + total_z80 + total_screen) / runs;
}
BENCHMARK(BM_Ssf2Run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
