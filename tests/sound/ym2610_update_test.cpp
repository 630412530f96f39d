// The YM2610's sample generation: pitch, algorithms, levels and envelopes,
// the LFO, the SSG clock, the ADPCM units inside the chip and a state
// round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ym2610_fixture.h"

namespace {

// Tests set up voices with register writes, render blocks of samples and measure them by
// frequency, peak or RMS, or read the chip's own slot fields. The helpers build on each other:
// lone_carrier() goes through voice(), pitch() and key(), and render() then advances the running
// chip, so a later render continues the same notes. Loops call begin() and stop() around a case to
// give it a fresh chip. Level and pitch checks lean on one reference note, F-number 1038 in block
// 4, and on 4084, the peak of one operator at full level.
struct Stereo {
  std::vector<int16_t> left, right;
};

// Rising zero crossings placed between samples: the frequency from the first
// to the last.
double crossing_frequency(const std::vector<int16_t>& s, int rate, double level = 0) {
  double first = -1, last = -1;
  // Starts at -1 so that the first crossing only marks the start: five crossings make four cycles.
  // Fewer than two crossings return 0.
  int cycles = -1;
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i - 1] < level && s[i] >= level) {
      // Linear interpolation: going from -100 to 300 through level 0 puts the crossing a quarter
      // of a sample after i - 1. The condition above makes the divisor positive.
      const double t = static_cast<double>(i - 1) + (level - s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = t;
      last = t;
      cycles++;
    }
  }
  return cycles > 0 ? cycles * rate / (last - first) : 0;
}

// Works in int, where the magnitude of -32768 fits.
int peak(const std::vector<int16_t>& s) {
  int p = 0;
  for (int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
  return p;
}

// Needs at least one sample, as the sum is divided by the size.
double rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

// Operator register offsets in operator order 1, 2, 3, 4.
constexpr int op_offset[4] = {0x0, 0x8, 0x4, 0xc};

class Ym2610Gen : public ym2610test::Ym2610Core {
 protected:
  int rate_ = 44100;

  void begin(int clock = 8000000, int rate = 44100) {
    rate_ = rate;
    start(clock, rate);
  }
  // Renders the next n samples of chip 0 without a restart. b_type picks the update that also
  // plays channel indexes 0 and 3.
  static Stereo render(int n, bool b_type = false) {
    Stereo s{std::vector<int16_t>(static_cast<size_t>(n)), std::vector<int16_t>(static_cast<size_t>(n))};
    int16_t* buffers[2] = {s.left.data(), s.right.data()};
    if (b_type)
      ym2610b_update_one(0, buffers, n);
    else
      ym2610_update_one(0, buffers, n);
    return s;
  }
  // Register of operator op (1-4) of channel index c.
  static int op_reg(int base, int c, int op) { return base + (c >= 3 ? 0x100 : 0) + (c % 3) + op_offset[op - 1]; }
  // Indexes 3-5 lie in the second bank: 0xb4 for index 4 becomes 0x1b5.
  static int ch_reg(int base, int c) { return base + (c >= 3 ? 0x100 : 0) + (c % 3); }
  // A plain voice: every operator AR 31, no decay, RR 15; the given TLs.
  static void voice(int c, int algo, const int tl[4], int mul = 1, int dt = 0) {
    for (int op = 1; op <= 4; op++) {
      w(op_reg(0x30, c, op), (dt << 4) | mul);
      w(op_reg(0x40, c, op), tl[op - 1]);
      w(op_reg(0x50, c, op), 0x1f);
      w(op_reg(0x60, c, op), 0);
      w(op_reg(0x70, c, op), 0);
      w(op_reg(0x80, c, op), 0x0f);
    }
    // The algorithm is written alone, which leaves the feedback at 0. The pan register is not
    // touched, so tests get both sides unless they write 0xb4.
    w(ch_reg(0xb0, c), algo);
  }
  static void pitch(int c, int fn, int block) {
    // High byte first: the chip holds it back until the low byte arrives. F-number 1038 in block 4
    // gives 0x24, then 0x0e.
    w(ch_reg(0xa4, c), (block << 3) | (fn >> 8));
    w(ch_reg(0xa0, c), fn & 0xff);
  }
  // The channel code skips 3, so indexes 3-5 are sent as 4-6; key(5, 0xf) writes 0xf6.
  static void key(int c, int ops) { w(0x28, (ops << 4) | (c >= 3 ? 4 + c - 3 : c)); }
  // Operator 4 of channel index c alone at TL 0.
  static void lone_carrier(int c, int fn = 1038, int block = 4, int mul = 1, int dt = 0) {
    // Algorithm 7 makes carriers of all four operators, so the other three need TL 127 to stay out
    // of the output.
    const int tl[4] = {127, 127, 127, 0};
    voice(c, 7, tl, mul, dt);
    pitch(c, fn, block);
    key(c, 0x8);
  }
};

// The phase accumulator steps once per 144 clocks, here at a fixed 8 MHz: 1038 * 16 * 8000000 /
// (144 * 2097152) is 439.96 Hz.
double expected_pitch(int fn, int block, double mul) { return fn * std::pow(2.0, block) * 8000000 * mul / (144.0 * (1 << 21)); }

struct PitchCase {
  int block, mul;
  double factor;
};

TEST_F(Ym2610Gen, PitchFollowsFNumberBlockAndMultiple) {
  // Multiple 0 means one half, hence the factor 0.5. The two output rates must give the same
  // pitch.
  const PitchCase cases[] = {{4, 1, 1}, {5, 1, 2}, {4, 2, 2}, {4, 0, 0.5}, {4, 3, 3}};
  for (int rate : {44100, 48000}) {
    for (const PitchCase& p : cases) {
      SCOPED_TRACE(std::to_string(rate) + " block " + std::to_string(p.block) + " mul " + std::to_string(p.mul));
      begin(8000000, rate);
      // Index 1, because the plain YM2610 update leaves indexes 0 and 3 silent.
      lone_carrier(1, 1038, p.block, p.mul);
      const Stereo s = render(rate * 2);
      const double want = 439.96 * p.factor;
      EXPECT_NEAR(crossing_frequency(s.left, rate), want, want * 0.0002);
      EXPECT_NEAR(expected_pitch(1038, 4, 1), 439.96, 0.005);
      EXPECT_EQ(s.left, s.right);
      stop();
    }
  }
}

TEST_F(Ym2610Gen, DetuneThreeAndSevenMoveThePitchEquallyUpAndDown) {
  // Indexed by the detune value itself; only 0, 3 and 7 are filled.
  double f[8] = {};
  for (int dt : {0, 3, 7}) {
    begin();
    lone_carrier(2, 1038, 4, 1, dt);
    f[dt] = crossing_frequency(render(44100 * 2).left, 44100);
    stop();
  }
  EXPECT_GT(f[3], f[0] + 0.4);  // detune 3 at key code 16: 8 steps of the F-number
  // Detune 7 is detune 3 with the sign bit set, so both shifts have the same size.
  EXPECT_NEAR(f[3] - f[0], f[0] - f[7], 0.01);
}

TEST_F(Ym2610Gen, ChannelThreeSpecialModeUsesItsOwnFrequencies) {
  const int tl[4] = {0, 0, 0, 0};
  Stereo normal, special;
  for (int mode : {0x00, 0x40}) {
    begin();
    w(0x27, mode);
    voice(2, 7, tl);
    pitch(2, 1038, 4);
    // The three extra frequencies equal the channel's own, so turning the special mode on must not
    // change a sample.
    for (int i = 0; i < 3; i++) {
      w(0xac + i, (4 << 3) | (1038 >> 8));
      w(0xa8 + i, 1038 & 0xff);
    }
    key(2, 0xf);
    (mode ? special : normal) = render(20000);
    stop();
  }
  EXPECT_EQ(normal.left, special.left);
  // Keeps two silent renders from passing as equal. Four carriers in phase can reach 4 * 4084 =
  // 16336.
  EXPECT_GT(peak(normal.left), 10000);
  // Operator 1 alone follows index 1 of the special frequencies, not the channel's.
  begin();
  w(0x27, 0x40);
  const int tl1[4] = {0, 127, 127, 127};
  voice(2, 7, tl1);
  pitch(2, 1038, 4);
  // One block above the channel's pitch, so following the wrong register would show as 440 Hz
  // instead of 880.
  w(0xad, (5 << 3) | (1038 >> 8));
  w(0xa9, 1038 & 0xff);
  key(2, 0x1);
  EXPECT_NEAR(crossing_frequency(render(88200).left, 44100), 2 * 439.96, 2 * 439.96 * 0.0002);
}

TEST_F(Ym2610Gen, AnOperatorSoundsExactlyWhenItIsACarrier) {
  // Carriers by algorithm, operators 1-4 as bits 0-3.
  const int carriers[8] = {0x8, 0x8, 0x8, 0x8, 0xa, 0xe, 0xe, 0xf};
  for (int algo = 0; algo < 8; algo++) {
    for (int op = 1; op <= 4; op++) {
      SCOPED_TRACE("algorithm " + std::to_string(algo) + " operator " + std::to_string(op));
      begin();
      // One operator at full level, the rest silent: a carrier then gives an unmodulated sine,
      // while a modulator only feeds carriers that are themselves at TL 127.
      int tl[4] = {127, 127, 127, 127};
      tl[op - 1] = 0;
      voice(1, algo, tl);
      pitch(1, 1038, 4);
      key(1, 0xf);
      const int p = peak(render(4000).left);
      if (carriers[algo] & (1 << (op - 1)))
        EXPECT_EQ(p, 4084);
      else
        EXPECT_EQ(p, 0);
      stop();
    }
  }
}

TEST_F(Ym2610Gen, TotalLevelAndPanSetTheOutput) {
  // Eight TL steps halve the amplitude: 4084, 2042, 1021.
  const int levels[][2] = {{0, 4084}, {8, 2042}, {16, 1021}, {127, 0}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l[0]);
    begin();
    lone_carrier(4);
    w(op_reg(0x40, 4, 4), l[0]);
    const Stereo s = render(4000);
    EXPECT_EQ(peak(s.left), l[1]);
    EXPECT_EQ(peak(s.right), l[1]);
    stop();
  }
  begin();
  lone_carrier(5);
  w(ch_reg(0xb4, 5), 0x00);
  EXPECT_EQ(peak(render(2000).left), 0);
  w(ch_reg(0xb4, 5), 0x40);  // right only: the note ran on meanwhile
  const Stereo s = render(200);
  EXPECT_EQ(peak(s.left), 0);
  // 200 samples hold about two cycles of 440 Hz, enough to come near the peak but not a reason to
  // demand exactly 4084.
  EXPECT_GT(peak(s.right), 3500);
}

TEST_F(Ym2610Gen, SustainLevelHoldsThreeDecibelsAStep) {
  begin();
  lone_carrier(1);
  const double full = rms(render(44100).left);
  stop();
  // A datasheet step of 3 dB is half the power: 20 log10(sqrt 2).
  const double step_db = 10 * std::log10(2.0);
  // SL 15 is left out because it jumps far below the 3 dB ladder.
  for (int sl = 1; sl <= 14; sl++) {
    SCOPED_TRACE(sl);
    begin();
    lone_carrier(1);
    w(op_reg(0x60, 1, 4), 31);  // fast first decay
    w(op_reg(0x80, 1, 4), (sl << 4) | 0x0f);
    // Lets the decay reach the sustain level before measuring. The second decay rate is still 0
    // from voice(), so the level then holds.
    render(4410);
    const double db = 20 * std::log10(rms(render(44100).left) / full);
    EXPECT_NEAR(db, -step_db * sl, 0.1);
    stop();
  }
}

struct AttackCase {
  int ar, ks, fn, block;
  bool instant;
};

TEST_F(Ym2610Gen, AttackRatesAndKeyScaling) {
  // Key code block x 4 + 0-3 by the F-number's top bits (896: 1, 1038: 2);
  // key scaling adds the key code >> (3 - KS).
  const AttackCase cases[] = {
      {31, 0, 896, 0, true},  {31, 3, 896, 0, true},  {31, 0, 1038, 7, true}, {30, 0, 1038, 0, false},
      {30, 3, 896, 0, false}, {30, 3, 1038, 0, true}, {30, 0, 1038, 4, true}, {30, 2, 1038, 1, true},
      {30, 1, 1038, 1, false}, {29, 3, 1038, 7, true}, {29, 0, 1038, 6, false},
  };
  // The effective rate is 2 * AR plus the key scaling, and the attack is instant from 62 up. AR
  // 30, KS 3 in block 0 gives 60 + 1 = 61 for F-number 896 but 60 + 2 = 62 for 1038. AR 29, KS 0
  // in block 6 has key code 26, and 58 + (26 >> 3) = 61 still ramps.
  for (const AttackCase& a : cases) {
    SCOPED_TRACE("AR " + std::to_string(a.ar) + " KS " + std::to_string(a.ks) + " block " + std::to_string(a.block));
    begin();
    lone_carrier(1, a.fn, a.block);
    w(op_reg(0x50, 1, 4), (a.ks << 6) | a.ar);
    // lone_carrier() already keyed the note with AR 31; only a key off and on starts an attack at
    // the new rate.
    key(1, 0);
    key(1, 8);
    render(1);
    const FmSlot& s = chip().channel[1].slot[3];
    EXPECT_EQ(s.eg_count < 0x10000, a.instant) << s.eg_count;
    stop();
  }
}

TEST_F(Ym2610Gen, ReleasedNoteEndsAtExactlyZero) {
  begin();
  lone_carrier(2);
  // A release slower than the voice's 15, so the envelope has to run down over many samples to its
  // end.
  w(op_reg(0x80, 2, 4), 0x08);
  render(2000);
  key(2, 0);
  render(44100);
  EXPECT_EQ(chip().channel[2].slot[3].eg_state, FM_EG_OFF);
  EXPECT_EQ(chip().channel[2].slot[3].eg_count, FM_EG_SILENT);
  const Stereo s = render(1000);
  EXPECT_EQ(peak(s.left), 0);
  EXPECT_EQ(peak(s.right), 0);
}

// Operator 4 held at the sine's peak (no phase step), AM on: the output is
// the tremolo itself.
class Ym2610Tremolo : public Ym2610Gen {
 protected:
  std::vector<int16_t> tremolo(int lfo, int ams, int n) {
    begin();
    lone_carrier(1, 0, 0);
    // Bit 7 turns on amplitude modulation for this operator; the decay rate stays 0, so nothing
    // but the LFO moves the level.
    w(op_reg(0x60, 1, 4), 0x80);
    w(ch_reg(0xb4, 1), 0xc0 | (ams << 4));
    w(0x22, 0x08 | lfo);
    // One sample completes the instant attack before the phase is forced.
    render(1);
    // A quarter of the 1024-step sine cycle, with 16 fraction bits. F-number 0 keeps it there.
    chip().channel[1].slot[3].phase = 256u << 16;
    return render(n).left;
  }
};

TEST_F(Ym2610Tremolo, LfoRatesMatchTheDatasheet) {
  const double rates[8] = {3.98, 5.56, 6.02, 6.37, 6.88, 9.63, 48.1, 72.2};
  for (int lfo = 0; lfo < 8; lfo++) {
    SCOPED_TRACE(lfo);
    const std::vector<int16_t> s = tremolo(lfo, 3, 44100 * 3);
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    // The tremolo does not swing around zero, so crossings are taken at the midpoint of its range.
    EXPECT_NEAR(crossing_frequency(s, 44100, (*lo + *hi) / 2.0), rates[lfo], rates[lfo] * 0.005);
    stop();
  }
}

TEST_F(Ym2610Tremolo, AmplitudeModulationDepths) {
  const double depth[4] = {0, 1.4, 5.9, 11.8};
  for (int ams = 0; ams < 4; ams++) {
    SCOPED_TRACE(ams);
    const std::vector<int16_t> s = tremolo(7, ams, 44100);
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    // The LFO only attenuates: the top stays at full level and the depth is the distance down to
    // the trough. At 11.8 dB the trough is near 1050.
    EXPECT_EQ(*hi, 4084);
    EXPECT_NEAR(20 * std::log10(static_cast<double>(*hi) / *lo), depth[ams], 0.2);
    stop();
  }
}

TEST_F(Ym2610Gen, LfoOffLeavesThePhaseStepsAlone) {
  begin();
  lone_carrier(1);
  w(ch_reg(0xb4, 1), 0xc7);  // deepest vibrato, LFO off
  render(10);
  const FmSlot& s = chip().channel[1].slot[3];
  // A copy, while s refers to the live slot and follows the next render.
  const uint32_t before = s.phase;
  render(100);
  EXPECT_EQ(s.phase - before, 100 * s.phase_step);
}

TEST_F(Ym2610Gen, YM2610SkipsChannelsOneAndFourAndLogsTheirNotes) {
  begin();
  lone_carrier(0);
  lone_carrier(3);
  log.clear();
  EXPECT_EQ(peak(render(1000).left), 0);
  // A second call of a different length: the counts of 2 below show one message per update, not
  // per sample.
  render(10);
  EXPECT_EQ(log.count("YM2610-0.CH0 is playing,Check whether the type of the chip is YM2610B\n"), 2);
  EXPECT_EQ(log.count("YM2610-0.CH3 is playing,Check whether the type of the chip is YM2610B\n"), 2);
  log.clear();
  // Both notes have the same pitch and were keyed with no render between them, so they add in
  // phase.
  EXPECT_EQ(peak(render(1000, true).left), 2 * 4084);
  EXPECT_FALSE(log.contains("is playing"));
}

TEST_F(Ym2610Gen, SsgRunsAtAQuarterOfTheClock) {
  begin();
  // Tone period 284: 8000000 / 4 / (16 * 284) = 440.14 Hz.
  w(0x00, 284 & 0xff);
  w(0x01, 284 >> 8);
  w(0x07, 0x3e);
  w(0x08, 0x0f);
  std::vector<std::vector<int16_t>> out(3, std::vector<int16_t>(44100));
  int16_t* buffers[3] = {out[0].data(), out[1].data(), out[2].data()};
  // The SSG has its own update with three mono buffers; its output is not part of render().
  ay8910_update(chip().ssg_slot, buffers, 44100);
  const auto [lo, hi] = std::minmax_element(out[0].begin(), out[0].end());
  EXPECT_NEAR(crossing_frequency(out[0], 44100, (*lo + *hi) / 2.0), 440.14, 440.14 * 0.001);
}

TEST_F(Ym2610Gen, AdpcmAThroughBankB) {
  adpcma_rom[0] = 0x77;
  adpcma_rom[1] = 0x08;
  adpcma_rom[2] = 0xf3;
  begin(19051200, 44100);  // freqbase 3: a nibble a sample
  for (int r : {0x110, 0x118, 0x120, 0x128}) w(r, 0);  // bytes 0-0xff
  // Total level at maximum, then channel 0 at full level on both sides, then its key on.
  w(0x101, 0x3f);
  w(0x108, 0xdf);
  w(0x100, 0x01);
  // Six samples take the nibbles 7, 7, 0, 8, f, 3, high nibble first.
  const Stereo s = render(6);
  const std::vector<int16_t> want = {224, 740, 824, 748, -272, 860};
  EXPECT_EQ(s.left, want);
  EXPECT_EQ(s.right, want);
  EXPECT_EQ(ym2610_read(0, 2), 0);
  // The 256 bytes hold 512 nibbles, so this runs past the end and raises the channel's end flag.
  render(512);
  EXPECT_EQ(ym2610_read(0, 2), 0x01);
}

TEST_F(Ym2610Gen, DeltaTThroughBankA) {
  deltat_rom[0] = 0x77;
  deltat_rom[1] = 0x8f;
  deltat_rom[2] = 0x00;
  begin(12700800, 44100);  // freqbase 2
  w(0x1c, 0x00);
  w(0x14, 0x00);
  w(0x15, 0x00);
  // Delta-N 0x8000 is half a step, which at freqbase 2 makes one nibble per output sample.
  w(0x19, 0x00);
  w(0x1a, 0x80);
  w(0x1b, 0xff);
  w(0x11, 0xc0);
  w(0x10, 0x80);
  const Stereo s = render(5);
  const std::vector<int16_t> want = {59, 259, 379, 56, -197};
  EXPECT_EQ(s.left, want);
  EXPECT_EQ(s.right, want);
  // With the 5 samples before, 605 is past the 512 nibbles of page 0, so the end flag shows in bit
  // 7.
  render(600);
  EXPECT_EQ(ym2610_read(0, 2), 0x80);
}

TEST_F(Ym2610Gen, StateLoadedMidNoteGivesTheSameSamples) {
  // Patterned data, so that a decoder resuming at a wrong address or step gives different samples.
  for (size_t i = 0; i < adpcma_rom.size(); i++) adpcma_rom[i] = static_cast<uint8_t>(i * 37 + (i >> 5));
  for (size_t i = 0; i < deltat_rom.size(); i++) deltat_rom[i] = static_cast<uint8_t>(i * 91 + (i >> 7));
  begin();
  const int tl[4] = {20, 30, 25, 0};
  voice(1, 4, tl, 2, 3);
  w(ch_reg(0xb0, 1), 0x3c);  // algorithm 4, feedback 7
  for (int op = 1; op <= 4; op++) {
    w(op_reg(0x50, 1, op), 0x9c);
    w(op_reg(0x60, 1, op), 0x05);
    w(op_reg(0x70, 1, op), 0x03);
    w(op_reg(0x80, 1, op), 0x47);
  }
  pitch(1, 700, 5);
  key(1, 0xf);
  voice(5, 1, tl);
  pitch(5, 1200, 3);
  w(ch_reg(0xb4, 5), 0x80);
  key(5, 0xf);
  w(0x101, 0x3f);
  w(0x10a, 0xdf);
  w(0x112, 0x01);
  w(0x122, 0x40);
  w(0x100, 0x04);
  w(0x14, 0xff);
  w(0x19, 0x34);
  w(0x1a, 0x12);
  w(0x1b, 0xc0);
  w(0x11, 0x40);
  w(0x10, 0x80);
  w(0x00, 0x50);
  w(0x08, 0x0c);
  // Stops in the middle of envelopes and ADPCM playback, so the snapshot has to carry their
  // running state.
  render(1234);
  const vorn_test::StateItems items = vorn_test::state_items_take("YM2610", 0);
  const Stereo want = render(2000);
  uint8_t ssg[16];
  // render() leaves the SSG out, so its registers are compared separately.
  for (int r = 0; r < 16; r++) ssg[r] = ay8910_read_reg(chip().ssg_slot, r);
  stop();
  begin();
  ASSERT_TRUE(vorn_test::state_items_put(items, 0));
  // Runs after the items are back, so that whatever it derives comes from the loaded values.
  run_postload();
  const Stereo got = render(2000);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.right, want.right);
  // Two silent renders would also be equal.
  EXPECT_GT(peak(want.left), 1000);
  for (int r = 0; r < 16; r++) EXPECT_EQ(ay8910_read_reg(chip().ssg_slot, r), ssg[r]) << r;
}

}  // namespace
