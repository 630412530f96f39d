// The synthetic forgottn set (tools/synthset) run whole: the real loader,
// scheduler, 68000 and Z80, YM2151 and OKIM6295 with the mixer, the CPS
// screen update and the host's frame update with its blit into the memory
// screen at scale 1, unthrottled, no audio device.  Items are frames; the
// counters give the time of a frame (us) and its share by component:
// each CPU's execute calls, the screen update, the host frame update, and
// the rest (the sound update, the mixer and filter, the scheduler).  The
// second argument 0 runs at sample rate 0, where no stream renders: the
// difference of the two frame times is what the sound costs, which the
// YM2151 entry (the tone's frame of samples rendered by the core alone)
// splits.  The YM2151 renders partly inside the Z80's register writes, so
// with sound on the Z80 figure holds some of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "config.h"
#include "cpuintrf.h"
#include "driver.h"
#include "drivers/cps1/cps1.h"
#include "machine.h"
#include "msdos/frame.h"
#include "msdos/host.h"
#include "msdos/video/display.h"
#include "platform/screen.h"
#include "sound/ym2151.h"
#include "state.h"
#include "timer.h"
#include "support/headless_host.h"
#include "support/romsets.h"
#include "tools/synthset/cps1_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Part {
  const char* name;
  double seconds = 0;
};
enum { kM68000, kZ80, kScreen, kHost, kParts };
Part parts[kParts] = {{"68000_us"}, {"z80_us"}, {"screen_update_us"}, {"host_frame_blit_us"}};
bool measuring = false;

template <int P, typename F>
auto timed(F&& f) {
  if (!measuring) return f();
  const auto t0 = Clock::now();
  auto r = f();
  parts[P].seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  return r;
}

int (*m68000_execute)(int) = nullptr;
int (*z80_execute)(int) = nullptr;
int timed_m68000(int cycles) { return timed<kM68000>([&] { return m68000_execute(cycles); }); }
int timed_z80(int cycles) { return timed<kZ80>([&] { return z80_execute(cycles); }); }

void timed_screen_update(HostBitmap* bitmap, int full) {
  timed<kScreen>([&] {
    cps_video_update_hook(bitmap, full);
    return 0;
  });
}

void timed_frame_update(HostBitmap* bitmap, HostBitmap* debug, uint32_t leds) {
  timed<kHost>([&] {
    host_display_ops.frame_update(bitmap, debug, leds);
    return 0;
  });
}
const HostDisplayOps timed_display = {host_display_ops.display_open,  host_display_ops.display_close,
                                      host_display_ops.set_display_area, timed_frame_update,
                                      host_display_ops.frame_skipped, host_display_ops.dirty_rect};

const GameRecord* find_game(const char* name) {
  for (int i = 0; game_list[i] != nullptr; i++)
    if (std::strcmp(game_list[i]->name, name) == 0) return game_list[i];
  return nullptr;
}

constexpr int kWarmFrames = 30;

void BM_Cps1ForgottnRun(benchmark::State& state) {
  const int frames = int(state.range(0));
  const bool sound = state.range(1) != 0;
  const GameRecord* real = find_game("forgottn");
  if (real == nullptr) {
    state.SkipWithError("forgottn is not on the game list");
    return;
  }
  romtest::Workspace ws(VORN_SYNTHETIC_DIR);
  ws.dir.mkdir("CFG");
  MachineDesc desc = *real->machine;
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

  for (Part& p : parts) p.seconds = 0;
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
    run_options.samplerate = sound ? 44100 : 0;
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
    state.counters[p.name] = p.seconds / measured_frames * 1e6;
    known += p.seconds / measured_frames * 1e6;
  }
  state.counters["frame_us"] = per_frame;
  state.counters["rest_sound_mix_us"] = per_frame - known;
  state.counters["x_real_time"] = (1e6 / 60.0) / per_frame;
  state.counters["scale"] = scale;
}
BENCHMARK(BM_Cps1ForgottnRun)->Args({600, 1})->Args({600, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The YM2151 core alone on the scene's tone: one frame of samples (735 at
// 44100 Hz) per item.
void BM_Ym2151ToneFrame(benchmark::State& state) {
  timer_system_init();
  state_save_registry_clear();
  if (ym2151_core_init(1, 3579580, 44100) != 0) {
    state.SkipWithError("the YM2151 core did not start");
    return;
  }
  ym2151_core_reset(0);
  for (const auto& [reg, value] : cps1scene::tone_writes()) ym2151_core_write(0, reg, value);
  std::vector<int16_t> left(735), right(735);
  int16_t* buffers[2] = {left.data(), right.data()};
  for (auto _ : state) {
    ym2151_core_render(0, buffers, 735);
    benchmark::DoNotOptimize(left.data());
  }
  ym2151_core_shutdown();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Ym2151ToneFrame);

}  // namespace

BENCHMARK_MAIN();
