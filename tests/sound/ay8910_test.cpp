// The AY-8910 PSG: pitch, levels and the volume table, the noise sequence,
// the sixteen envelope shapes, catch-up on register writes, the I/O ports
// with their log texts, the 16-bit handler forms and the slot bookkeeping.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sound/ay8910.h"
#include "sound/mixer.h"
#include "sound/sndintrf.h"
#include "sound_fixture.h"
#include "support/tone.h"

namespace {

// The handlers get no context argument, so they record into this global. It outlives a test, which
// is why the fixture's constructor and start() clear it.
std::vector<std::string> port_calls;
int port_a_value = 0x5a;
int read_a(int) { return port_a_value; }
int read_b(int) { return 0xa5; }
void write_a(int offset, int data) { port_calls.push_back("A " + std::to_string(offset) + " " + std::to_string(data)); }
void write_b(int offset, int data) { port_calls.push_back("B " + std::to_string(offset) + " " + std::to_string(data)); }

// One AY-8910 of the machine, started through the sound interface, rendered
// directly through its stream callback.
class Ay8910 : public soundtest::SoundFixture {
 protected:
  // One chip by default. Tests put port handlers in here before start(), which hands the
  // structure's address to the sound interface.
  AY8910Config cfg{};

  Ay8910() {
    cfg.num = 1;
    cfg.clock = 16 * 44100;  // a tone-period unit is half a sample
    cfg.level[0] = mixer_level(100);
    port_calls.clear();
  }
  // The sound interface goes first, then both slot groups by hand, because a test may have started
  // chips directly, without an entry the interface would know. Slots left in use would make the
  // next test's slot counts wrong.
  ~Ay8910() override {
    sndintrf_stop();
    ay8910_stop();  // whatever a test left in the slots
    ay8910_stop_ym();
  }
  // Overrides the clock of the constructor. The log and the port calls are cleared last, so a test
  // sees what its own writes cause and not the noise of the start and the reset. The ASSERT leaves
  // only this helper when it fails, not the calling test.
  void start(int clock) {
    cfg.clock = clock;
    entry(0, SOUND_AY8910, &cfg);
    ASSERT_EQ(sndintrf_start(), 0);
    ay8910_reset();
    log.clear();
    port_calls.clear();
  }
  // Offset 0 latches the register number and offset 1 writes to the latched register, so the order
  // matters. The latch stays on r afterwards, which later direct writes to offset 1 rely on.
  void w(int r, int v, int slot = 0) {
    ay8910_write(slot, 0, r);
    ay8910_write(slot, 1, v);
  }
  // n samples of each channel.
  std::vector<std::vector<int16_t>> render(int n, int slot = 0) {
    // The callback takes one pointer per channel, so three buffers of n samples are passed even
    // when a test looks at one. The chip's state moves on with each call: a second render
    // continues where the first ended.
    std::vector<std::vector<int16_t>> out(3, std::vector<int16_t>(static_cast<size_t>(n)));
    int16_t* buffers[3] = {out[0].data(), out[1].data(), out[2].data()};
    ay8910_update(slot, buffers, n);
    return out;
  }
  std::vector<int16_t> channel_a(int n) { return render(n)[0]; }
};

// Rising crossings of half the peak, placed between samples by linear
// interpolation: the frequency from the first to the last.
double crossing_frequency(const std::vector<int16_t>& s, int rate) {
  const double half = 32767 / 2.0;
  double first = -1, last = -1;
  int cycles = -1;
  for (size_t i = 1; i < s.size(); i++) {
    if (s[i - 1] < half && s[i] >= half) {
      const double t = static_cast<double>(i - 1) + (half - s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = t;
      last = t;
      cycles++;
    }
  }
  return cycles > 0 ? cycles * rate / (last - first) : 0;
}

// Period 284 gives 2000000 / 4544 = 440.14 Hz and period 142 twice that. Two seconds hold some 880
// cycles or more, so the placing of the two outer crossings hardly weighs against the tolerance of
// 0.05 percent. The sample rate is set before start(), and the chip is stopped after each round so
// that the next rate gets a start of its own.
TEST_F(Ay8910, TonePeriodsSoundAtClockOver16TimesThePeriod) {
  for (int rate : {44100, 48000}) {
    Machine->sample_rate = rate;
    start(2000000);
    // The enable bits of register 7 are active low: bits 0 to 2 switch the tones of A, B and C on
    // when clear, bits 3 to 5 the noise.
    w(7, 0x3e);  // tone A only
    w(8, 0x0f);
    for (int period : {284, 142}) {
      w(0, period & 0xff);
      w(1, period >> 8);
      const double expected = 2000000.0 / (16 * period);
      const auto a = channel_a(rate * 2);
      EXPECT_NEAR(crossing_frequency(a, rate), expected, expected * 0.0005) << rate << " " << period;
      if (period == 284) {
        const vorn_test::TonePeak p = vorn_test::tone_peak(a, rate);
        EXPECT_NEAR(p.freq, 440.14, 440.14 * 0.0005) << rate;
      }
    }
    sndintrf_stop();
  }
}

struct LevelCase {
  const char* name;
  int enable;  // register 7
  int period;  // tone A
  int amplitude;
  std::vector<int16_t> samples;  // the first of channel A, repeating
};

class Ay8910Levels : public Ay8910, public testing::WithParamInterface<LevelCase> {};

// The pattern must match from the very first sample after the start, so the starting phase of the
// tone is checked too: it begins low. The 64 samples are a whole number of repeats of each listed
// pattern.
TEST_P(Ay8910Levels, ChannelAGives) {
  const LevelCase& c = GetParam();
  start(16 * 44100);
  w(0, c.period & 0xff);
  w(1, c.period >> 8);
  w(8, c.amplitude);
  w(7, c.enable);
  const auto a = channel_a(64);
  for (size_t i = 0; i < a.size(); i++) ASSERT_EQ(a[i], c.samples[i % c.samples.size()]) << "sample " << i;
}

// At this clock half a tone cycle lasts period / 2 samples. Period 2 therefore flips once a sample
// and period 4 every second sample. Period 1 spends half of each sample high, and the average
// 32767 / 2 comes out as 16383. In 0x39 the clear bits belong to tones B and C, so A stays high.
// Amplitude 0x2f has bit 4 clear, which selects the fixed level 0x2f & 15 = 15 and not the
// envelope.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ay8910Levels,
    testing::Values(LevelCase{"Period2AlternatesFullScale", 0x3e, 2, 15, {0, 32767}},
                    LevelCase{"Period1IsHalfHighEverySample", 0x3e, 1, 15, {16383}},
                    LevelCase{"Period0IsPeriod1", 0x3e, 0, 15, {16383}},
                    LevelCase{"Period4", 0x3e, 4, 15, {0, 0, 32767, 32767}},
                    LevelCase{"ToneAndNoiseOffAreHigh", 0x3f, 2, 15, {32767}},
                    LevelCase{"LevelZeroIsSilent", 0x3f, 2, 0, {0}},
                    LevelCase{"ToneOffIsHighWhateverThePeriod", 0x39, 3, 15, {32767}},
                    LevelCase{"LevelsAbove15KeepTheLowBits", 0x3f, 2, 0x2f, {32767}}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// With tone and noise off the output is constant at the level's table value, so one sample is
// enough to measure it. Level 0 is left out of the loop because silence has no decibel value. The
// table itself has 32 entries 1.5 dB apart: entry 1 lies 30 steps, or 45 dB, below 32767, which
// gives 184, and entry 0 is true silence.
TEST_F(Ay8910, LevelsFallThreeDecibelsAStep) {
  start(16 * 44100);
  w(7, 0x3f);
  double previous = 0;
  for (int level = 15; level >= 1; level--) {
    w(8, level);
    const double v = channel_a(4)[3];
    if (level < 15) {
      EXPECT_NEAR(20 * std::log10(previous / v), 3.0, 0.05) << level;
    }
    previous = v;
  }
  EXPECT_EQ(ay8910_chips[0].vol_table[31], 32767);
  EXPECT_EQ(ay8910_chips[0].vol_table[1], 184);
  EXPECT_EQ(ay8910_chips[0].vol_table[0], 0);
}

TEST_F(Ay8910, NoiseFollowsTheFifteenAndSeventeenRecurrence) {
  start(16 * 44100);
  w(6, 2);      // a shift a sample
  w(7, 0x37);   // channel A: noise only
  w(8, 0x0f);
  // The length of the sequence is 7 x 16383, less than the 131071 a maximal 17-bit register would
  // reach. The 40 samples rendered beyond it are enough for the comparison, since 17 equal bits in
  // a row already determine all that follow.
  const int period = 114681;
  const auto a = channel_a(period + 40);
  std::vector<int> bit(a.size());
  for (size_t i = 0; i < a.size(); i++) {
    ASSERT_TRUE(a[i] == 0 || a[i] == 32767) << i;
    bit[i] = a[i] != 0;
  }
  // The first 17 bits have no full history to be checked against, so the recurrence starts after
  // them.
  for (size_t i = 17; i < bit.size(); i++) ASSERT_EQ(bit[i], bit[i - 15] ^ bit[i - 17]) << i;
  for (size_t i = 0; i + period < bit.size(); i++) ASSERT_EQ(bit[i], bit[i + period]) << i;
  // A sequence of zeros would satisfy both the recurrence and the period, so a fair share of ones
  // is required as well.
  int ones = 0;
  for (int i = 0; i < period; i++) ones += bit[static_cast<size_t>(i)];
  EXPECT_GT(ones, period / 3);
}

// The datasheet's diagrams: bit 2 attack, bit 3 continue, bit 1 alternate,
// bit 0 hold; 32 steps a ramp.
int envelope_level(int shape, int step) {
  const int ramp = step / 32, pos = step % 32;
  const bool up = shape & 4;
  if (!(shape & 8)) return ramp == 0 ? (up ? pos : 31 - pos) : 0;
  if (shape & 1) {
    if (ramp == 0) return up ? pos : 31 - pos;
    return (up != bool(shape & 2)) ? 31 : 0;
  }
  // Alternate turns the direction round on odd ramps. Shape 0x0e at step 40 is in ramp 1 at
  // position 8, so it falls and gives 31 - 8 = 23.
  const bool rising = up != ((shape & 2) && (ramp & 1));
  return rising ? pos : 31 - pos;
}

TEST_F(Ay8910, EnvelopeShapesFollowTheDatasheet) {
  start(16 * 44100);
  w(7, 0x3f);
  // Bit 4 of the amplitude register hands the level over to the envelope.
  w(8, 0x10);
  w(11, 2);  // a step a sample
  w(12, 0);
  const int32_t* table = ay8910_chips[0].vol_table;
  for (int shape = 0; shape < 16; shape++) {
    // Writing the shape restarts the envelope, so each pass begins at step 0 without a new start.
    // The first sample already shows step 1, hence i + 1 in the comparison. The 96 samples reach
    // into a fourth ramp, far enough to tell holding, repeating and alternating apart.
    w(13, shape);
    const auto a = channel_a(96);
    for (int i = 0; i < 96; i++) ASSERT_EQ(a[static_cast<size_t>(i)], table[envelope_level(shape, i + 1)])
        << "shape " << shape << " sample " << i;
  }
}

TEST_F(Ay8910, RewritingTheShapeRestartsTheEnvelope) {
  start(16 * 44100);
  w(7, 0x3f);
  w(9, 0x10);
  w(11, 2);
  w(13, 0x0e);
  // The 40 samples end inside the second, falling ramp. Had the equal write below been skipped as
  // no change, the second render would go on falling from there instead of rising from the bottom.
  const auto first = render(40)[1];
  w(13, 0x0e);
  EXPECT_EQ(render(40)[1], first);
}

TEST_F(Ay8910, EnvelopeRampOfShapeCLastsItsPeriod) {
  start(2000000);
  w(7, 0x3f);
  w(10, 0x10);
  w(11, 1000 & 0xff);
  w(12, 1000 >> 8);
  w(13, 0x0c);
  // 32 steps of 256 x period / clock seconds each: 128 ms a ramp.
  const auto c = render(44100)[2];
  // A rising ramp falls only where it wraps, and there by more than half. One second holds seven
  // wraps, and averaging over the distance from first to last makes an error of one sample
  // negligible.
  std::vector<int> wraps;
  for (size_t i = 1; i < c.size(); i++)
    if (c[i] < c[i - 1] / 2) wraps.push_back(static_cast<int>(i));
  ASSERT_GE(wraps.size(), 3u);
  const double ramp = double(wraps.back() - wraps.front()) / (wraps.size() - 1) / 44100;
  EXPECT_NEAR(ramp, 0.128, 0.128 * 0.0005);
}

// Catch-up: time half a frame into the frame, then the write; the noise
// register moves whenever the stream renders.
TEST_F(Ay8910, RegisterWritesCatchTheStreamUpWhenTheyChangeIt) {
  start(2000000);
  w(6, 1);
  w(7, 0x00);
  struct Case {
    int reg;
    bool same;  // the value the register already holds
    bool catches_up;
  };
  std::vector<Case> cases;
  for (int r = 0; r <= 12; r++) {
    cases.push_back({r, true, false});
    cases.push_back({r, false, true});
  }
  // The shape register catches up even on an equal value, because the write restarts the envelope.
  // Registers 14 and 15 carry port data and have no part in the sound, so even a new value needs
  // no catch-up.
  cases.push_back({13, true, true});
  for (int r : {14, 15}) {
    cases.push_back({r, true, false});
    cases.push_back({r, false, false});
  }
  for (const Case& c : cases) {
    frames(1);
    advance(0.5 / 60);
    const int before = ay8910_chips[0].rng;
    const int old = ay8910_chips[0].regs[c.reg];
    // Flipping bit 0 gives a value that surely differs from the old one and still fits the narrow
    // registers.
    w(c.reg, c.same ? old : old ^ 1);
    EXPECT_EQ(ay8910_chips[0].rng != before, c.catches_up) << "register " << c.reg << (c.same ? " same" : " new");
  }
}

TEST_F(Ay8910, VolumeGoesToOneChannelOrAllThree) {
  start(2000000);
  const int first = ay8910_chips[0].channel;
  ay8910_set_volume(0, 1, 40);
  EXPECT_EQ(sndmix_channel(first + 1)->left_volume, 40);
  EXPECT_EQ(sndmix_channel(first)->left_volume, 100);
  ay8910_set_volume(0, -1, 30);
  for (int k = 0; k < 3; k++) EXPECT_EQ(sndmix_channel(first + k)->right_volume, 30);
  // Channel numbers other than 0 to 2 and -1 are ignored, as is a slot without a chip, so the
  // volumes stay at 30.
  ay8910_set_volume(0, 3, 10);
  ay8910_set_volume(0, -2, 10);
  ay8910_set_volume(4, -1, 10);  // slot not in use
  for (int k = 0; k < 3; k++) EXPECT_EQ(sndmix_channel(first + k)->left_volume, 30);
}

TEST_F(Ay8910, EnableWriteAfterResetTellsBothPortsTheirState) {
  cfg.port_a_write[0] = write_a;
  cfg.port_b_write[0] = write_b;
  start(2000000);
  w(14, 0x11);  // stored only: port A is an input
  w(15, 0x22);
  port_calls.clear();
  // The reset reports 255 to both ports, which are inputs then, but keeps registers 14 and 15.
  // That is why 0x11 and 0x22 turn up as 17 and 34 further down.
  ay8910_reset_chip(0);
  EXPECT_EQ(port_calls, (std::vector<std::string>{"A 0 255", "B 0 255"}));
  port_calls.clear();
  // Bit 6 makes port A an output and bit 7 port B. A handler is told only when its port's
  // direction changes: the repeated 0x40 is silent, and 0xc0 reports B alone.
  w(7, 0x40);  // A to output: told its value
  w(7, 0x40);
  w(7, 0xc0);
  EXPECT_EQ(port_calls, (std::vector<std::string>{"A 0 17", "B 0 34"}));
  w(14, 0x33);
  EXPECT_EQ(port_calls.back(), "A 0 51");
}

struct PortCase {
  const char* name;
  int enable;
  bool handlers;
  int reg;
  bool write;
  std::string log;  // after the line of the program counter read, when any
};

class Ay8910Ports : public Ay8910, public testing::WithParamInterface<PortCase> {};

// Handlers have to be in the configuration before start(). A write is stored in the register even
// when the port is an input and its handler is not called. A read of a port set as output warns
// but still returns the handler's value.
TEST_P(Ay8910Ports, Logs) {
  const PortCase& c = GetParam();
  if (c.handlers) {
    cfg.port_a_read[0] = read_a;
    cfg.port_b_read[0] = read_b;
    cfg.port_a_write[0] = write_a;
    cfg.port_b_write[0] = write_b;
  }
  start(2000000);
  w(7, c.enable);
  log.clear();
  if (c.write) {
    w(c.reg, 0x3c);
    EXPECT_EQ(ay8910_chips[0].regs[c.reg], 0x3c);
  } else {
    ay8910_write(0, 0, c.reg);
    const int v = ay8910_read(0);
    if (c.handlers) {
      EXPECT_EQ(v, c.reg == 14 ? 0x5a : 0xa5);
    }
  }
  std::string text = log.text();
  const std::string pc_line = "activecpu_get_reg() called with no active cpu!\n";
  // The machine runs no CPU here, so fetching the program counter for a message may log a line of
  // its own first. It is dropped when present, and the counter itself prints as 0000.
  if (text.compare(0, pc_line.size(), pc_line) == 0) text = text.substr(pc_line.size());
  EXPECT_EQ(text, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ay8910Ports,
    testing::Values(PortCase{"ReadInputWithHandler", 0x00, true, 14, false, ""},
                    PortCase{"ReadOutputA", 0x40, true, 14, false, "warning: read from 8910 #0 Port A set as output\n"},
                    PortCase{"ReadOutputB", 0x80, true, 15, false, "warning: read from 8910 #0 Port B set as output\n"},
                    PortCase{"ReadWithoutHandlerA", 0x00, false, 14, false, "PC 0000: warning - read 8910 #0 Port A\n"},
                    PortCase{"ReadWithoutHandlerB", 0x00, false, 15, false, "PC 0000: warning - read 8910 #0 Port B\n"},
                    PortCase{"WriteOutputWithHandler", 0x40, true, 14, true, ""},
                    PortCase{"WriteOutputWithoutHandlerA", 0x40, false, 14, true,
                             "PC 0000: warning - write 3c to 8910 #0 Port A\n"},
                    PortCase{"WriteOutputWithoutHandlerB", 0x80, false, 15, true,
                             "PC 0000: warning - write 3c to 8910 #0 Port B\n"},
                    PortCase{"WriteInputA", 0x00, true, 14, true,
                             "warning: write to 8910 #0 Port A set as input - ignored\n"},
                    PortCase{"WriteInputB", 0x00, true, 15, true,
                             "warning: write to 8910 #0 Port B set as input - ignored\n"}),
    [](const testing::TestParamInfo<PortCase>& info) { return std::string(info.param.name); });

// Set bits in the mask mean a byte that is not written, so 0x00ff leaves only the high byte to
// act. The data has different values in its two bytes, which shows which one was taken.
TEST_F(Ay8910, SixteenBitFormsActOnTheirByteOnly) {
  start(2000000);
  struct Case {
    uint16_t mask;
    bool lsb, msb;  // which form acts
  };
  for (const Case& c : {Case{0, true, true}, Case{0x00ff, false, true}, Case{0xff00, true, false}}) {
    // The latch goes back to 0 before each form, so that an ignored write shows as 0 and not as
    // the result of the form before.
    ay8910_write(0, 0, 0);
    ay8910_chip0_control_lsb_w(0, 0x0902, c.mask);  // low byte: register 2
    EXPECT_EQ(ay8910_chips[0].register_latch, c.lsb ? 2 : 0) << c.mask;
    ay8910_write(0, 0, 0);
    ay8910_chip0_control_msb_w(0, 0x0902, c.mask);  // high byte: register 9
    EXPECT_EQ(ay8910_chips[0].register_latch, c.msb ? 9 : 0) << c.mask;

    ay8910_write(0, 0, 4);
    ay8910_write(0, 1, 0);
    ay8910_chip0_write_lsb_w(0, 0x1234, c.mask);
    EXPECT_EQ(ay8910_chips[0].regs[4], c.lsb ? 0x34 : 0) << c.mask;
    // The latch still points at register 4, so the data write alone clears it for the other form.
    ay8910_write(0, 1, 0);
    ay8910_chip0_write_msb_w(0, 0x1234, c.mask);
    EXPECT_EQ(ay8910_chips[0].regs[4], c.msb ? 0x12 : 0) << c.mask;
  }
  ay8910_chip0_control_w(0, 0x12);  // latch is 4 bits
  EXPECT_EQ(ay8910_chips[0].register_latch, 2);
  ay8910_chip0_write_w(0, 0x77);
  EXPECT_EQ(ay8910_chip0_read_r(0), 0x77);
  EXPECT_EQ(ay8910_chip0_read_lsb_r(0, 0), 0x77);
  // The high-byte form returns the value shifted into bits 8 to 15.
  EXPECT_EQ(ay8910_chip0_read_msb_r(0, 0), 0x7700);
  EXPECT_EQ(ay8910_chip3_read_r(0), 0);  // slot not in use
  ay8910_chip3_write_w(0, 1);
}

// Starts and stops in turn: what each leaves in the slots.
struct SlotOp {
  enum Kind { START_AY, START_YM, START_YMB, STOP_AY, STOP_YM } kind;
  int num;
  int result;  // of a start
  int in_use, base;
};

TEST_F(Ay8910, SlotsAreTakenAndGivenBackPerStart) {
  // No entries of its own: the starts below are called directly, each on a
  // fresh mixer so that its channels suffice.
  ASSERT_EQ(sndintrf_start(), 0);
  ASSERT_EQ(ay8910_slots_in_use, 0);
  // Each start gets a configuration and an entry of its own, which stay valid to the end of the
  // test because last_ym points into them.
  AY8910Config configs[16] = {};
  int used = 0;
  const SoundEntry* last_ym = nullptr;
  SoundEntry entries[16];
  // There are five slots, and a start that would pass five returns 1 and changes nothing: 4 + 2, 5
  // + 1, 0 + 6 and 3 + 3 here. The YM group sits above the AY group from ay8910_slot_base on.
  // Stopping the AY group underneath it frees nothing yet, so 4 stay in use until STOP_YM brings
  // the count to 0.
  const SlotOp ops[] = {
      {SlotOp::START_YM, 1, 0, 1, 0},  {SlotOp::STOP_YM, 0, 0, 0, 0},  // the Neo-Geo's one SSG
      {SlotOp::START_AY, 2, 0, 2, 0},  {SlotOp::START_YM, 2, 0, 4, 2},  {SlotOp::STOP_AY, 0, 0, 4, 2},
      {SlotOp::START_AY, 2, 1, 4, 2},  {SlotOp::STOP_YM, 0, 0, 0, 0},   {SlotOp::START_AY, 5, 0, 5, 0},
      {SlotOp::START_YMB, 1, 1, 5, 0}, {SlotOp::STOP_AY, 0, 0, 0, 0},   {SlotOp::START_AY, 6, 1, 0, 0},
      {SlotOp::START_AY, 3, 0, 3, 0},  {SlotOp::START_AY, 3, 1, 3, 0},  {SlotOp::START_YMB, 2, 0, 5, 3},
  };
  for (const SlotOp& op : ops) {
    const int i = used;
    if (op.kind == SlotOp::START_AY || op.kind == SlotOp::START_YM || op.kind == SlotOp::START_YMB) {
      configs[i] = cfg;
      configs[i].num = op.num;
      // Chip n gets level 10 x n, so the default level of a channel tells later which
      // configuration index its chip used.
      for (int n = 0; n < 5; n++) configs[i].level[n] = mixer_level(10 * n);
      entries[i] = SoundEntry{op.kind == SlotOp::START_AY ? SOUND_AY8910 : SOUND_YM2610, &configs[i]};
      used++;
      // This renews the mixer only. The interface has no entries, so the slots taken by earlier
      // operations stay taken.
      sndintrf_stop();
      ASSERT_EQ(sndintrf_start(), 0);
      const int r = op.kind == SlotOp::START_YMB ? ay8910_start_ym(&entries[i]) : ay8910_start(&entries[i]);
      EXPECT_EQ(r, op.result) << "op " << i;
      if (op.kind != SlotOp::START_AY && r == 0) last_ym = &entries[i];
    } else if (op.kind == SlotOp::STOP_AY) {
      ay8910_stop();
    } else {
      ay8910_stop_ym();
    }
    EXPECT_EQ(ay8910_slots_in_use, op.in_use) << "op " << (&op - ops);
    EXPECT_EQ(ay8910_slot_base, op.base) << "op " << (&op - ops);
  }
  ASSERT_NE(last_ym, nullptr);
  // The YM2610 chips of the last start: chip n in slot base + n, its level by n.
  const int base = ay8910_slot_base;
  ASSERT_EQ(base, 3);
  for (int n = 0; n < 2; n++) {
    const int ch = ay8910_chips[base + n].channel;
    // The name counts by slot, not by chip within the group: the two chips are #3 and #4.
    EXPECT_EQ(std::string(sndmix_channel_name(ch)), "YM2610 #" + std::to_string(base + n) + " Ch A");
    EXPECT_EQ(sndmix_default_level(ch + 2), 10 * n);
  }
  ay8910_stop_ym();
  EXPECT_EQ(ay8910_slots_in_use, 3);
  ay8910_stop();
  EXPECT_EQ(ay8910_slots_in_use, 0);
}

TEST_F(Ay8910, ClockZeroFailsTheStartAndKeepsTheStepLater) {
  cfg.clock = 0;
  entry(0, SOUND_AY8910, &cfg);
  EXPECT_EQ(sndintrf_start(), 1);
  EXPECT_TRUE(log.contains("AY-8910: no clock, not started\n"));
  start(2000000);
  const int64_t step = ay8910_chips[0].update_step;
  // A clock of 0 is ignored while running. The step is inversely proportional to the clock, so
  // twice the clock halves it.
  ay8910_set_clock(0, 0);
  EXPECT_EQ(ay8910_chips[0].update_step, step);
  ay8910_set_clock(0, 4000000);
  EXPECT_EQ(ay8910_chips[0].update_step, step / 2);
}

// There are no expectations on the sound: the renders have to come to an end with the step at its
// extremes, first with the longest periods and then with periods of 0.
TEST_F(Ay8910, ExtremeClocksStillRender) {
  for (int clock : {1, 2000000000}) {
    start(clock);
    for (int r = 0; r < 14; r++) w(r, r == 7 ? 0 : 0xff);
    // The 0xff values put all three channels on the envelope. Shape 0x0e alternates without
    // holding, so the envelope keeps running through the render.
    w(13, 0x0e);
    render(2000);
    for (int r = 0; r < 14; r++) w(r, r == 7 ? 0 : 0);
    render(2000);
    sndintrf_stop();
  }
}

}  // namespace
