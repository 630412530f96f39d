#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sound/ym2151.h"
#include "sound_fixture.h"
#include "state.h"
#include "support/log_capture.h"
#include "support/tone.h"
#include "timer.h"

using namespace soundtest;

namespace {

constexpr int kClock = 3579580;

std::vector<int> irq_calls;
std::vector<double> irq_times;
std::vector<std::pair<int, int>> port_calls;
void record_irq(int state) {
  irq_calls.push_back(state);
  irq_times.push_back(timer_now());
}
void record_port(int offset, int data) { port_calls.push_back({offset, data}); }

class YmCore : public ::testing::Test {
 protected:
  vorn_test::LogCapture log;

  YmCore() {
    timer_system_init();
    state_save_registry_clear();
    irq_calls.clear();
    irq_times.clear();
    port_calls.clear();
  }
  ~YmCore() override {
    ym2151_core_shutdown();
    state_save_registry_clear();
  }

  void init(int clock = kClock, int rate = 44100) {
    ASSERT_EQ(ym2151_core_init(1, clock, rate), 0);
    ym2151_core_set_irq(0, record_irq);
    ym2151_core_set_port_write(0, record_port);
  }

  static void w(int reg, int value) { ym2151_core_write(0, reg, value); }
  static YmChip& chip() { return *ym2151_core_chip(0); }
  static YmOperator& op(int slot) { return chip().oper[slot]; }

  struct Stereo {
    std::vector<int16_t> left, right;
  };
  static Stereo render(int n) {
    Stereo s{std::vector<int16_t>(n), std::vector<int16_t>(n)};
    int16_t* buffers[2] = {s.left.data(), s.right.data()};
    ym2151_core_render(0, buffers, n);
    return s;
  }

  // Channel ch as a lone sine: algorithm 7, both sides, only C2 keyed, TL 0,
  // instant attack, no decay; key code kc, key fraction kf, MUL mul, DT2 dt2.
  static void lone_c2(int ch, int kc, int kf = 0, int mul = 1, int dt2 = 0, int pan = 0xc0) {
    const int c2 = 0x18 + ch;
    w(0x20 + ch, pan | 7);
    w(0x28 + ch, kc);
    w(0x30 + ch, kf << 2);
    w(0x40 + c2, mul);
    w(0x60 + c2, 0);
    w(0x80 + c2, 31);
    w(0xa0 + c2, 0);
    w(0xc0 + c2, dt2 << 6);
    w(0xe0 + c2, 0x0f);
    w(0x08, 0x40 | ch);
  }
};

// ---- tables

TEST_F(YmCore, PhaseStepTableHoldsTheChipsValuesRisesAndStaysInItsBand) {
  const int notes[12] = {1299, 1376, 1458, 1545, 1637, 1734, 1837, 1946, 2062, 2185, 2315, 2452};
  for (int n = 0; n < 12; n++) EXPECT_EQ(phase_step_table[64 * n], notes[n]) << n;
  EXPECT_EQ(phase_step_table[1], 1300);
  EXPECT_EQ(phase_step_table[2], 1301);
  EXPECT_EQ(phase_step_table[3], 1302);
  EXPECT_EQ(phase_step_table[765], 2589);
  EXPECT_EQ(phase_step_table[766], 2590);
  EXPECT_EQ(phase_step_table[767], 2593);
  for (int i = 0; i < 768; i++) {
    const double ideal = 1299 * std::pow(2.0, i / 768.0);
    EXPECT_GE(phase_step_table[i], ideal - 3.4) << i;
    EXPECT_LE(phase_step_table[i], ideal + 0.5) << i;
    if (i > 0) {
      EXPECT_GT(phase_step_table[i], phase_step_table[i - 1]) << i;
    }
  }
}

// Expected values computed from the table formulas with Python at 3579580 Hz
// and 44100 samples per second.
TEST_F(YmCore, DerivedTablesMatchTheirFormulas) {
  init();
  const YmChip& c = chip();
  EXPECT_EQ(c.pitch_table[3 * 768 + 0], 105408u);
  EXPECT_EQ(c.pitch_table[3 * 768 + 512], 167360u);
  EXPECT_EQ(c.pitch_table[3 * 768 + 767], 210432u);
  EXPECT_EQ(c.pitch_table[1 * 768 + 0], 26304u);
  EXPECT_EQ(c.pitch_table[0], 26304u);  // guard block 0 repeats block 1's first entry
  EXPECT_EQ(c.pitch_table[9 * 768 - 1], 6733824u);
  EXPECT_EQ(c.pitch_table[11 * 768 - 1], 6733824u);
  EXPECT_EQ(c.detune_steps[3 * 32 + 31], 1785);
  EXPECT_EQ(c.detune_steps[7 * 32 + 31], -1785);
  EXPECT_EQ(c.detune_steps[1 * 32 + 12], 162);
  EXPECT_EQ(c.rate_steps[33], 0u);
  EXPECT_EQ(c.rate_steps[34], 10u);
  EXPECT_EQ(c.rate_steps[50], 162u);
  EXPECT_EQ(c.rate_steps[93], 221647u);
  EXPECT_EQ(c.rate_steps[127], 221647u);
  EXPECT_EQ(c.noise_steps[0], 5194u);
  EXPECT_EQ(c.noise_steps[16], 10389u);
  EXPECT_EQ(c.noise_steps[31], 83117u);
  EXPECT_EQ(c.lfo_tmra, 1298u);
  const int32_t* e = ym2151_exp_table();
  EXPECT_EQ(e[0], 8168);
  EXPECT_EQ(e[1], -8168);
  EXPECT_EQ(e[2 * 255], 4096);
  EXPECT_EQ(e[2 * 100 + 512 * 3], 779);
  const int32_t* l = ym2151_logsin_table();
  EXPECT_EQ(l[0], 4274);
  EXPECT_EQ(l[255], 0);
  EXPECT_EQ(l[700], 67);  // negative half: odd
}

TEST_F(YmCore, SecondInitIsRefusedAndAfterShutdownAllowed) {
  init();
  EXPECT_EQ(ym2151_core_init(1, kClock, 44100), -1);
  ym2151_core_shutdown();
  state_save_registry_clear();
  EXPECT_EQ(ym2151_core_init(1, kClock, 0), 0);
  EXPECT_EQ(chip().rate, 44100);
}

// ---- decoding

TEST_F(YmCore, KeyCodesDecodeAsTheChipNumbersItsNotes) {
  init();
  w(0x28, 3);
  const uint32_t kc3 = op(0).kc_i;
  w(0x28, 4);
  EXPECT_EQ(op(0).kc_i, kc3);  // the codes ending in 3 are skipped by the note numbering
  EXPECT_EQ(kc3, 960u);

  w(0x28, 0x4a);
  w(0x40, 0x01);  // MUL 1
  EXPECT_EQ(op(0).freq, 669440u);  // 439.9 Hz at 44100 samples per second
  w(0x40, 0x00);  // MUL 0: half
  EXPECT_EQ(op(0).freq, 669440u / 2);
  w(0x40, 0x01);
  w(0xc0, 0x40);  // DT2 1
  EXPECT_EQ(op(0).dt2, 384u);
  EXPECT_EQ(op(0).freq, chip().pitch_table[op(0).kc_i + 384]);
  w(0x80, 31);  // AR 31
  EXPECT_EQ(op(0).dltaAR, 0x4000000u);
}

TEST_F(YmCore, ResetWritesThePortAndSilencesEverything) {
  init();
  port_calls.clear();
  ym2151_core_reset(0);
  EXPECT_EQ(port_calls, (std::vector<std::pair<int, int>>{{0, 0}}));
  for (const YmOperator& o : chip().oper) EXPECT_EQ(o.volume, 0x3ffffff);
  const Stereo s = render(100);
  EXPECT_TRUE(std::all_of(s.left.begin(), s.left.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(YmCore, UndocumentedRegistersAreLogged) {
  init();
  w(0x02, 0x5a);
  EXPECT_TRUE(log.contains("YM2151 Write 5a to undocumented register #02\n"));
}

// ---- timers

struct TimerCase {
  int value;
  bool timer_b;
  double period;
};

class YmTimers : public YmCore, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(YmTimers, ExpireAfterTheirPeriodOnTheEmulatedClock) {
  const TimerCase& t = GetParam();
  init();
  if (t.timer_b) {
    w(0x12, t.value);
    w(0x14, 0x0a);  // run B, B interrupts
  } else {
    w(0x10, t.value >> 2);
    w(0x11, t.value & 3);
    w(0x14, 0x05);  // run A, A interrupts
  }
  const double start = timer_now();
  while (irq_calls.empty()) fire_next_timers();
  EXPECT_NEAR(irq_times[0] - start, t.period, 1e-9);
  EXPECT_EQ(ym2151_core_status(0), t.timer_b ? 2 : 1);
  // Each period again, but the interrupt only rises once until cleared.
  fire_next_timers();
  EXPECT_EQ(irq_calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Periods, YmTimers,
                         ::testing::Values(TimerCase{0, false, 1024.0 * 64 / kClock},     // 18.308 ms
                                           TimerCase{1023, false, 1.0 * 64 / kClock},     // 17.88 us
                                           TimerCase{0, true, 256.0 * 1024 / kClock},     // 73.233 ms
                                           TimerCase{255, true, 1.0 * 1024 / kClock}));  // 286 us

TEST_F(YmCore, RunningTimerIsNotRestartedAndANewPeriodWaitsForTheExpiry) {
  init();
  w(0x12, 0);  // B: 73.2 ms
  w(0x14, 0x0a);
  advance_time(0.05);
  w(0x14, 0x0a);  // again while running: no restart
  w(0x12, 255);   // 286 us from the next period on
  while (irq_calls.empty()) fire_next_timers();
  EXPECT_NEAR(irq_times[0], 256.0 * 1024 / kClock, 1e-9);
  w(0x14, 0x2a);  // clear B's flag
  EXPECT_EQ(irq_calls, (std::vector<int>{1, 0}));
  while (irq_calls.size() < 3) fire_next_timers();
  EXPECT_NEAR(irq_times[2] - irq_times[0], 1024.0 / kClock, 1e-9);
}

TEST_F(YmCore, InterruptFallsOnlyWhenTheLastFlagIsCleared) {
  init();
  w(0x10, 0xff);
  w(0x11, 3);  // A: shortest
  w(0x12, 0xff);  // B: shortest
  w(0x14, 0x0f);
  while (ym2151_core_status(0) != 3) fire_next_timers();
  EXPECT_EQ(irq_calls, (std::vector<int>{1}));
  w(0x14, 0x1f);  // clear A, B still set: no change, timers keep running
  EXPECT_EQ(irq_calls, (std::vector<int>{1}));
  EXPECT_EQ(ym2151_core_status(0), 2);
  w(0x14, 0x2f);  // clear B, the last one
  EXPECT_EQ(irq_calls, (std::vector<int>{1, 0}));
  w(0x14, 0x00);  // stop both, without interrupts
  EXPECT_EQ(timer_active_count(), 0);
}

TEST_F(YmCore, CsmKeysUnkeyedOperatorsForOneSample) {
  init();
  w(0x10, 0xff);
  w(0x11, 3);
  w(0x14, 0x81);  // A runs with CSM, no interrupt
  while (chip().csm_req == 0) fire_next_timers();
  EXPECT_TRUE(irq_calls.empty());
  render(1);
  EXPECT_EQ(op(5).state, EG_ATT);
  render(1);
  EXPECT_EQ(op(5).state, EG_REL);
}

// ---- sound

TEST_F(YmCore, LoneC2AtFullLevelPeaksAt8168AndPanSelectsTheSide) {
  init();
  lone_c2(0, 0x2a);
  const Stereo both = render(4410);
  EXPECT_EQ(*std::max_element(both.left.begin(), both.left.end()), 8168);
  EXPECT_EQ(*std::min_element(both.left.begin(), both.left.end()), -8168);
  EXPECT_EQ(both.left, both.right);
  w(0x20, 0x40 | 7);  // left only
  const Stereo left = render(4410);
  EXPECT_EQ(*std::max_element(left.left.begin(), left.left.end()), 8168);
  EXPECT_TRUE(std::all_of(left.right.begin(), left.right.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(YmCore, ReleasedNoteEndsAtExactlyZero) {
  init();
  lone_c2(0, 0x2a);
  render(100);
  w(0x08, 0x00);  // key off, RR 15
  render(2000);
  EXPECT_EQ(op(24).state, EG_OFF);
  const Stereo s = render(100);
  EXPECT_TRUE(std::all_of(s.left.begin(), s.left.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(std::all_of(s.right.begin(), s.right.end(), [](int16_t v) { return v == 0; }));
}

TEST_F(YmCore, EightFullChannelsClipInsteadOfWrapping) {
  init();
  for (int ch = 0; ch < 8; ch++) lone_c2(ch, 0x2a);
  const Stereo s = render(2000);
  EXPECT_EQ(*std::max_element(s.left.begin(), s.left.end()), 32767);
  EXPECT_EQ(*std::min_element(s.left.begin(), s.left.end()), -32768);
}

// AR 15 from silence, stepped by hand: each sample takes dltaAR off, and
// the integer steps crossed are taken exponentially.
TEST_F(YmCore, AttackFollowsTheExponentialSteps) {
  init();
  lone_c2(0, 0x2a);
  w(0x08, 0);
  render(3000);  // back to silence
  w(0x98, 15);   // C2 of channel 0: AR 15, KS 0
  w(0x08, 0x40);
  const uint32_t d = op(24).dltaAR;
  ASSERT_EQ(d, chip().rate_steps[62 + (0x2a >> 5)]);  // key-scaled by KS 0
  int32_t v = 0x3ffffff;
  for (int n = 0; n < 4000 && op(24).state == EG_ATT; n++) {
    const int32_t old = v;
    v = static_cast<int32_t>(static_cast<uint32_t>(old) - d);
    const int32_t steps = (old >> 16) - static_cast<int32_t>(static_cast<uint32_t>(v) >> 16);
    if (steps > 0) {
      v += steps * 0x10000;
      for (int s = 0; s < steps && v >= 0x10000; s++) v -= (((v >> 16) >> 4) + 1) * 0x10000;
    }
    if (v < 0x10000 && v < 0) v = 0;
    render(1);
    ASSERT_EQ(op(24).volume, v) << "sample " << n;
  }
  EXPECT_EQ(op(24).state, EG_DEC);
}

TEST_F(YmCore, NoiseFollowsTheShiftRegister) {
  init();
  lone_c2(7, 0x2a);
  w(0x0f, 0x80 | 0x10);
  const uint32_t step = chip().noise_f;
  uint32_t rng = chip().noiseRNG, p = chip().noise_p;
  render(1);  // the attack lands
  for (int i = 0; i < 1; i++) {
    p += step;
    for (uint32_t n = p >> 16; n > 0; n--) rng = (rng >> 1) | (((((rng >> 3) ^ rng) & 1) ^ 1) << 16);
    p &= 0xffff;
  }
  const Stereo s = render(500);
  for (int i = 0; i < 500; i++) {
    ASSERT_EQ(s.left[i], (rng & 0x10000) ? 2046 : -2046) << i;
    p += step;
    for (uint32_t n = p >> 16; n > 0; n--) rng = (rng >> 1) | (((((rng >> 3) ^ rng) & 1) ^ 1) << 16);
    p &= 0xffff;
  }
}

TEST_F(YmCore, KeyOnOfAKeyedOperatorKeepsItsPhase) {
  init();
  lone_c2(0, 0x2a);
  render(10);
  const uint32_t phase = op(24).phase;
  w(0x08, 0x40);
  EXPECT_EQ(op(24).phase, phase);
  EXPECT_NE(phase, 0u);
}

// The noise waveform draws one number per sample from the chip's own
// generator, also with no depth set, and leaves the C library's alone.
TEST_F(YmCore, NoiseWaveformDrawsOneRandomNumberPerSample) {
  init();
  w(0x1b, 3);
  YmRandom expected = ym2151_core_chip(0)->lfo_random;
  std::srand(77);
  render(100);
  for (int i = 0; i < 100; i++) ym_random_next(expected);
  const YmRandom& got = ym2151_core_chip(0)->lfo_random;
  EXPECT_EQ(got.front, expected.front);
  EXPECT_EQ(got.rear, expected.rear);
  EXPECT_TRUE(std::equal(std::begin(got.r), std::end(got.r), std::begin(expected.r)));
  const int next = std::rand();
  std::srand(77);
  EXPECT_EQ(next, std::rand());
}

// Seeded 1, as the start seeds it, the generator gives the sequence of the
// C library's rand() at program start, which the noise waveform drew before.
TEST(YmRandomTest, SeedOneFollowsTheLibraryRand) {
  YmRandom g;
  ym_random_seed(g, 1);
  std::srand(1);
  for (int i = 0; i < 2000; i++) ASSERT_EQ(ym_random_next(g), uint32_t(std::rand())) << "draw " << i;
}

// Register values of every kind, then rendering: nothing reads outside the
// tables (ASan), whatever the chip was told.
TEST_F(YmCore, AnyRegisterValuesRenderInsideTheTables) {
  init();
  w(0x38, 0x70);  // PMS 7 on a channel whose key code was never written
  w(0x19, 0xff);  // full PM depth
  w(0x18, 0xff);
  for (int wave = 0; wave < 4; wave++) {
    w(0x1b, wave);
    w(0x08, 0x78);
    render(3000);
  }
  std::srand(1234);
  for (int round = 0; round < 200; round++) {
    for (int i = 0; i < 64; i++) {
      const int reg = std::rand() & 0xff;
      if (reg == 0x14 || reg < 0x08) continue;  // timers and test bits stay as they are
      w(reg, std::rand() & 0xff);
    }
    render(50);
  }
  SUCCEED();
}

// ---- pitch, measured on the output

struct PitchCase {
  const char* what;
  int kc, kf, mul, dt2, clock_factor;
  double ratio;  // against KC 0x4A, MUL 1 at the same rate
};

class YmPitch : public YmCore, public ::testing::WithParamInterface<std::tuple<PitchCase, int>> {};

TEST_P(YmPitch, FrequencyRatioHolds) {
  const auto& [c, rate] = GetParam();
  auto measure = [rate](int kc, int kf, int mul, int dt2, int clock) {
    ym2151_core_shutdown();
    state_save_registry_clear();
    EXPECT_EQ(ym2151_core_init(1, clock, rate), 0);
    lone_c2(0, kc, kf, mul, dt2);
    const Stereo s = render(rate);
    return vorn_test::tone_peak(s.left, rate).freq;
  };
  const double reference = measure(0x4a, 0, 1, 0, kClock);
  const double f = measure(c.kc, c.kf, c.mul, c.dt2, kClock * c.clock_factor);
  EXPECT_NEAR(f / reference, c.ratio, c.ratio * 0.001) << c.what << ": " << f << " Hz against " << reference;
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, YmPitch,
    ::testing::Combine(::testing::Values(PitchCase{"octave", 0x5a, 0, 1, 0, 1, 2.0},
                                         PitchCase{"semitone", 0x4c, 0, 1, 0, 1, std::pow(2.0, 1 / 12.0)},
                                         PitchCase{"KF 32", 0x4a, 32, 1, 0, 1, std::pow(2.0, 1 / 24.0)},
                                         PitchCase{"MUL 0", 0x4a, 0, 0, 0, 1, 0.5},
                                         PitchCase{"MUL 3", 0x4a, 0, 3, 0, 1, 3.0},
                                         PitchCase{"DT2 1", 0x4a, 0, 1, 1, 1, std::sqrt(2.0)},
                                         PitchCase{"skipped code", 0x4b, 0, 1, 0, 1, std::pow(2.0, 1 / 12.0)},
                                         PitchCase{"double clock", 0x4a, 0, 1, 0, 2, 2.0}),
                       ::testing::Values(44100, 48000)));

// ---- state

// Copies every registered item out, or back in.
std::vector<uint8_t> gather() {
  std::vector<uint8_t> out;
  for (auto& [name, module] : state_save_registry().modules)
    for (auto& inst : module.instances)
      for (auto& [item, e] : inst) {
        const auto* p = static_cast<const uint8_t*>(e.data_pointer());
        out.insert(out.end(), p, p + state_save_element_size(e.type) * e.count);
      }
  return out;
}

void scatter(const std::vector<uint8_t>& in) {
  size_t at = 0;
  for (auto& [name, module] : state_save_registry().modules)
    for (auto& inst : module.instances)
      for (auto& [item, e] : inst) {
        const size_t n = static_cast<size_t>(state_save_element_size(e.type)) * e.count;
        std::memcpy(e.data_pointer(), in.data() + at, n);
        at += n;
      }
  for (const StateSaveFunc& f : state_save_registry().postload) f.func();
}

// The triangle LFO draws no random numbers; the noise wave draws one a
// sample from the chip's generator, whose place the state holds too.
class YmStateWave : public YmCore, public testing::WithParamInterface<int> {};

TEST_P(YmStateWave, StateSavedMidNoteReplaysBitForBit) {
  init();
  for (int slot = 0; slot < 32; slot++) {
    w(0x40 + slot, (slot % 15) + 1 + ((slot & 3) << 4));
    w(0x60 + slot, 2 * slot);
    w(0x80 + slot, 0x1f - (slot & 7));
    w(0xa0 + slot, ((slot & 1) << 7) | 5);
    w(0xc0 + slot, 3);
    w(0xe0 + slot, 0x37);
  }
  for (int ch = 0; ch < 8; ch++) {
    w(0x28 + ch, 0x20 + 5 * ch);
    w(0x20 + ch, 0xc0 | (ch % 8) | ((ch & 3) << 3));  // other algorithms and feedback
    w(0x38 + ch, 0x73);                                // PMS 7, AMS 3
    w(0x08, 0x78 | ch);                                // all four operators
  }
  w(0x18, 0xc8);
  w(0x19, 0x80 | 0x40);
  w(0x19, 0x30);
  w(0x1b, GetParam());
  w(0x0f, 0x85);
  render(1234);
  const std::vector<uint8_t> saved = gather();
  const Stereo want = render(1000);

  ym2151_core_shutdown();
  state_save_registry_clear();
  ASSERT_EQ(ym2151_core_init(1, kClock, 44100), 0);
  scatter(saved);
  const Stereo got = render(1000);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.right, want.right);
}

INSTANTIATE_TEST_SUITE_P(Waves, YmStateWave, testing::Values(2, 3));

TEST_F(YmCore, StateLoadRestartsTheTimersTheControlRegisterRuns) {
  init();
  w(0x10, 0x10);
  w(0x14, 0x05);
  const std::vector<uint8_t> saved = gather();
  ym2151_core_shutdown();
  state_save_registry_clear();
  timer_system_init();
  ASSERT_EQ(ym2151_core_init(1, kClock, 44100), 0);
  ym2151_core_set_irq(0, record_irq);
  EXPECT_EQ(timer_active_count(), 0);
  scatter(saved);
  EXPECT_EQ(timer_active_count(), 1);
  while (irq_calls.empty()) fire_next_timers();
  EXPECT_EQ(ym2151_core_status(0), 1);
}

}  // namespace
