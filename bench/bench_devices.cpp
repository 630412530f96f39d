// Cost of the small peripheral chips, one figure each: a PPI port access, a
// frame of speech mixed at 44.1 kHz, a flip-flop update, math box command
// 0x11 (rotation and division), a ticket-dispenser tick and a volume-chip
// write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/dflipflop.h"
#include "devices/mathbox.h"
#include "devices/ppi8255.h"
#include "devices/ticket.h"
#include "devices/volchip.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "sound/mixer.h"
#include "sound/speech.h"
#include "timer.h"

namespace {

// Measures small device emulations one at a time, each benchmark setting up its chip and then
// repeating one typical operation. The port and ticket cases set a mode or motor state before the
// loop, so that the timed calls do real work. The speech case needs the most around it: a
// generated WAV file in a temporary directory, a minimal machine, the mixer, and a host audio
// table whose functions only return fixed values. It takes these down again after the loop.
uint8_t port_in(uint32_t) { return 0x5a; }
void port_out(uint32_t, uint8_t data) { benchmark::DoNotOptimize(data); }

void BM_PpiPortAccess(benchmark::State& state) {
  PpiInterface intf{};
  intf.count = 1;
  intf.port_b_read[0] = port_in;
  intf.port_a_write[0] = port_out;
  ppi_init(&intf);
  ppi_chip0_write(3, 0x82);  // A output, B input
  uint8_t v = 0;
  for (auto _ : state) {
    ppi_chip0_write(0, v++);
    benchmark::DoNotOptimize(ppi_chip0_read(1));
  }
  state.SetLabel("a write and a read");
}
BENCHMARK(BM_PpiPortAccess);

// An 8-bit mono WAV file of a 1000 Hz tone at 8000 Hz.
void write_tone_wave(const std::string& path) {
  const int n = 8000;
  // These 40 bytes run up to the data chunk's name; the chunk's length, pushed below, completes
  // the 44-byte header. Numbers are little-endian: 0x40, 0x1f is 0x1f40, or 8000.
  std::vector<uint8_t> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                            1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a'};
  // The RIFF size leaves out its own first 8 bytes: 8036 for a file of 8044.
  const uint32_t riff = 36 + n;
  for (int i = 0; i < 4; i++) f[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
  for (int i = 0; i < 4; i++) f.push_back(static_cast<uint8_t>(n >> (8 * i)));
  // Unsigned 8-bit samples rest at 128. A period is 8 samples, so 8000 a second give 1000 Hz; i =
  // 2 gives the peak 228 and i = 6 the trough 28.
  for (int i = 0; i < n; i++) f.push_back(static_cast<uint8_t>(128 + std::lround(100 * std::sin(2 * M_PI * i / 8))));
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
}

int no_library() { return 0; }
int no_device() { return 0; }
void no_close() {}
// 735 samples are one frame at 44100 Hz and 60 frames a second.
int stream_start(int) { return 735; }
int stream_update(const int16_t* samples) {
  benchmark::DoNotOptimize(samples[0]);
  return 735;
}
void stream_stop() {}
const HostAudioOps bench_audio = {no_library, no_device, no_close, stream_start, stream_update, stream_stop};

void BM_SpeechFrame(benchmark::State& state) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char dir[] = "/tmp/vorn-bench-speech-XXXXXX";
  if (mkdtemp(dir) == nullptr) std::abort();
  std::filesystem::create_directories(std::string(dir) + "/votrax");
  write_tone_wave(std::string(dir) + "/votrax/DT");
  directory_settings.samplepath = dir;
  fileio_reset();
  run_options.samples = 1;
  run_options.resamplefilter = 1;
  MachineDesc desc{};
  desc.fps = 60.0f;
  GameRecord game{};
  game.name = "bench";
  game.machine = &desc;
  Machine->drv = &desc;
  Machine->gamedrv = &game;
  Machine->sample_rate = 44100;
  host_ops_override(nullptr, &bench_audio, nullptr);
  timer_system_init();
  sndmix_start();
  speech_start(sndmix_alloc_channel(mixer_level(100)));
  speech_write(0x44);
  // After this error the timed loop makes no passes, but the clean-up below it still runs.
  if (!speech_busy()) state.SkipWithError("the DT sample did not load");
  for (auto _ : state) {
    // The word is started again when it ends, so each timed frame has speech to mix.
    if (!speech_busy()) speech_write(0x44);
    sndmix_frame_update();
  }
  speech_stop();
  sndmix_stop();
  host_ops_override(nullptr, nullptr, nullptr);
  std::filesystem::remove_all(dir);
  state.SetLabel("one frame, 8256 Hz into 44.1 kHz");
}
BENCHMARK(BM_SpeechFrame)->Unit(benchmark::kMicrosecond);

void BM_FlipFlopUpdate(benchmark::State& state) {
  const DFlipFlopInterface intf = {nullptr};
  dflipflop_config(0, &intf);
  int clock = 0;
  for (auto _ : state) {
    // Shifts bind tighter than &, so the last argument goes 0, 0, 1, 1 over four passes.
    dflipflop_update(0, -1, -1, clock, clock >> 1 & 1);
    clock = (clock + 1) & 3;
    benchmark::DoNotOptimize(dflipflop_output(0));
  }
}
BENCHMARK(BM_FlipFlopUpdate);

void BM_MathboxRotateAndDivide(benchmark::State& state) {
  const uint8_t setup[][2] = {{0x0c, 15},   {0x00, 0x34}, {0x01, 0x12}, {0x02, 0x78}, {0x03, 0x06},
                              {0x04, 0x00}, {0x05, 0x40}, {0x06, 0x00}, {0x07, 0x10}, {0x08, 0x9a},
                              {0x09, 0x0b}, {0x0a, 0x21}};
  for (auto _ : state) {
    // All 12 registers are loaded again in each pass, so the command starts from the same values
    // whatever the last one left behind.
    for (const auto& w : setup) mathbox_command_write(w[0], w[1]);
    mathbox_command_write(0x11, 0x03);
    benchmark::DoNotOptimize(mathbox_result_low_read());
  }
  state.SetLabel("12 register loads and command 0x11");
}
BENCHMARK(BM_MathboxRotateAndDivide);

void BM_TicketTick(benchmark::State& state) {
  timer_system_init();
  ticket_init(200, 1, 1);
  ticket_motor_write(0, 0x80);
  for (auto _ : state) ticket_timer_tick(0);
  ticket_motor_write(0, 0x00);
}
BENCHMARK(BM_TicketTick);

void BM_VolchipWrite(benchmark::State& state) {
  volchip_config(0, nullptr);
  volchip_write(0, 0x04, 1);
  int v = 0;
  // The data runs from 0 to 63 and starts over.
  for (auto _ : state) volchip_write(0, v++ & 0x3f, 0);
}
BENCHMARK(BM_VolchipWrite);

}  // namespace

BENCHMARK_MAIN();
