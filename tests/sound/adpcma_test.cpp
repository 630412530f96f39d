// The YM2610's ADPCM-A channels: the decoder against known values and an
// independent decoder in step indexes, the volume rule, sample ends, flags,
// pan, the region checks with their log texts, and the save-state items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "sound/adpcma.h"
#include "state.h"
#include "support/log_capture.h"
#include "support/state_items.h"

using vorn_test::LogCapture;

namespace {

// Channel 0 at full level on both sides, nibble a sample (freqbase 3).
class AdpcmA : public testing::Test {
 protected:
  // With freqbase 3 a channel advances by 65536, one whole nibble per output sample, so tests can
  // count samples as nibbles.
  void SetUp() override {
    state_save_registry_clear();
    use_rom(0x2000);
    chip_.freqbase = 3.0;
    adpcma_reset(chip_);
  }
  // Registered items point into chip_, which is destroyed after the test, so the registry must not
  // keep them.
  void TearDown() override { state_save_registry_clear(); }

  void use_rom(size_t size) {
    // Reassigning may move the buffer and zeroes it, so the chip's pointer is set again below and
    // random data must be filled in afterwards.
    rom_.assign(size, 0);
    // An empty vector may give a null pointer, which would look like a missing region. The address
    // of empty_ keeps a region of length 0 distinct from that.
    chip_.adpcma_rom = size > 0 ? rom_.data() : &empty_;
    chip_.adpcma_rom_size = static_cast<uint32_t>(size);
  }
  void fill_random(unsigned seed) {
    // The standard fixes the output of mt19937 for a given seed, so the data is the same on each
    // run and platform.
    std::mt19937 rng(seed);
    for (auto& b : rom_) b = static_cast<uint8_t>(rng());
  }
  void w(int r, int v) { adpcma_write(chip_, r, v); }
  // Start and end as 256-byte pages of channel c.
  void pages(int c, int start, int end) {
    // Pages are split into a low and a high byte: end page 0x1002 writes 0x02 and 0x10. The end
    // page is played as well, so page 5 to page 5 covers 0x500 to 0x5ff.
    w(0x10 + c, start & 0xff);
    w(0x18 + c, start >> 8);
    w(0x20 + c, end & 0xff);
    w(0x28 + c, end >> 8);
  }
  void play(int c, int start, int end) {
    // Key-on comes last, when the pages and levels are already in place. 0x3f is the full total
    // level, and 0xdf is both pan bits with the full channel level 0x1f.
    pages(c, start, end);
    w(0x01, 0x3f);
    w(0x08 + c, 0xdf);
    w(0x00, 1 << c);
  }
  // One output sample; the four accumulators.
  const int32_t* sample() {
    // Cleared on each call so that the result holds this sample alone. The returned pointer is to
    // out_, so the next call overwrites the values.
    for (auto& a : out_) a = 0;
    adpcma_calc(chip_, out_);
    return out_;
  }

  std::vector<uint8_t> rom_;
  AdpcmAChip chip_;
  int32_t out_[4] = {};
  uint8_t empty_ = 0;  // a region of length 0
};

TEST_F(AdpcmA, DecodesKnownNibblesAtFullLevel) {
  rom_[0] = 0x77;
  rom_[1] = 0x08;
  rom_[2] = 0xf3;
  play(0, 0, 0);
  // Each nibble n adds step * (2 * (n & 7) + 1) / 8. The first 7 gives 16 * 15 / 8 = 30 and raises
  // the index to 9, where 37 * 15 / 8 = 69 gives 99. At full level the output is acc * 15 / 2 with
  // the low two bits cleared, so 30 becomes 225 and then 224.
  const int32_t acc[] = {30, 99, 110, 100, -36, 115};
  const int32_t outs[] = {224, 740, 824, 748, -272, 860};
  for (int i = 0; i < 6; i++) {
    const int32_t* o = sample();
    EXPECT_EQ(chip_.adpcma[0].a_acc, acc[i]) << "nibble " << i;
    EXPECT_EQ(o[3], outs[i]) << "nibble " << i;
    // With both pan bits set, only accumulator 3 may receive sound.
    EXPECT_EQ(o[0] | o[1] | o[2], 0);
  }
}

TEST_F(AdpcmA, TwelveBitValueWrapsInsteadOfClamping) {
  rom_[0] = rom_[1] = rom_[2] = 0x77;
  play(0, 0, 0);
  for (int i = 0; i < 5; i++) sample();
  EXPECT_EQ(chip_.adpcma[0].a_acc, 1581);
  // The step index is now 45, so nibble 7 adds 1166 * 15 / 8 = 2186. 1581 + 2186 = 3767 lies above
  // 2047 and wraps by 4096 to -329.
  sample();
  EXPECT_EQ(chip_.adpcma[0].a_acc, -329);
}

// Step sizes from the 49-entry table, step index changes by magnitude.
struct ReferenceDecoder {
  int index = 0;
  int value = 0;
  // Uses the step for the current index first and moves the index afterwards; swapping the two
  // would shift the whole stream by one step.
  void feed(int nibble) {
    static constexpr int changes[8] = {-1, -1, -1, -1, 2, 5, 7, 9};
    static constexpr int steps[49] = {16,  17,  19,  21,  23,  25,  28,  31,  34,  37,   41,   45,   50,
                                      55,  60,  66,  73,  80,  88,  97,  107, 118, 130,  143,  157,  173,
                                      190, 209, 230, 253, 279, 307, 337, 371, 408, 449,  494,  544,  598,
                                      658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
    const int d = steps[index] * (2 * (nibble & 7) + 1) / 8;
    value += (nibble & 8) ? -d : d;
    // Keeps the low 12 bits as a signed number: 2048 becomes -2048 and -2049 becomes 2047.
    value = ((value + 2048) & 4095) - 2048;
    index = std::min(48, std::max(0, index + changes[nibble & 7]));
  }
};

TEST_F(AdpcmA, AgreesWithAReferenceDecoderOverARandomStream) {
  fill_random(1);
  play(0, 0, 0x1f);
  ReferenceDecoder ref;
  // The last byte of the end page is not decoded, because the end test fires on reaching it. The
  // sample after the loop meets that test and clears the flag.
  const int nibbles = (0x1fff - 0) * 2;
  for (int i = 0; i < nibbles; i++) {
    ref.feed((i & 1) ? (rom_[i >> 1] & 15) : (rom_[i >> 1] >> 4));
    sample();
    ASSERT_EQ(chip_.adpcma[0].a_acc, ref.value) << "nibble " << i;
    // The chip's step value counts in sixteens per table index, so its largest value is 48 * 16 =
    // 768.
    ASSERT_EQ(chip_.adpcma[0].a_step, ref.index * 16) << "nibble " << i;
  }
  sample();
  EXPECT_EQ(chip_.adpcma[0].flag, 0);
}

TEST_F(AdpcmA, VolumeHalvesEveryEightStepsOfAttenuation) {
  // The multiplier is 15 - (att & 7), the shift (att >> 3) + 1.
  struct Row {
    int att;
    int32_t pos, neg;
  };
  // The product is shifted down with rounding towards minus infinity and then loses its low two
  // bits, so signs differ. At 62 the factor is 9 and the shift 8: 9000 gives 35 and then 32, while
  // -9000 gives -36. From 63 on the output is silent.
  const Row rows[] = {
      {0, 7500, -7500}, {7, 4000, -4000}, {8, 3748, -3752}, {31, 500, -500},
      {62, 32, -36},    {63, 0, 0},       {94, 0, 0},
  };
  for (const Row& row : rows) {
    // The total level takes up to 63 steps and the channel level the rest, so 94 is 63 + 31. Both
    // registers hold the level and not the attenuation, hence the subtractions below.
    const int tl = std::min(row.att, 63);
    const int il = row.att - tl;
    for (int sign : {1, -1}) {
      // No sample is run here: the level writes alone must work out a_out again from the
      // accumulator.
      chip_.adpcma[2].a_acc = 1000 * sign;
      w(0x01, 63 - tl);
      w(0x0a, 0xc0 | (31 - il));
      EXPECT_EQ(chip_.adpcma[2].a_out, sign > 0 ? row.pos : row.neg) << "att " << row.att;
    }
  }
}

// One channel's run: register writes and runs of samples, then what it did.
struct Op {
  int reg;    // -1: run `value` samples
  int value;
};
// Negative, so it cannot be mistaken for a register number.
constexpr int RUN = -1;

struct PlayCase {
  const char* name;
  long rom_size;  // -1: no region
  int channel;
  std::vector<Op> ops;
  int decoded;       // nibbles decoded
  bool playing;      // still playing at the end
  uint8_t arrived;   // arrived_flags at the end
  int heard;         // accumulators that received sound, bit per index
  std::vector<std::string> log;
};

class AdpcmAPlay : public AdpcmA, public testing::WithParamInterface<PlayCase> {};

TEST_P(AdpcmAPlay, Runs) {
  const PlayCase& pc = GetParam();
  if (pc.rom_size < 0) {
    chip_.adpcma_rom = nullptr;
    chip_.adpcma_rom_size = 0;
  } else {
    use_rom(static_cast<size_t>(pc.rom_size));
    fill_random(7);
  }
  // Captured from before the first register write, as the region checks may log while the
  // registers are being set.
  LogCapture log;
  const AdpcmAChannel& ch = chip_.adpcma[pc.channel];
  int decoded = 0, heard = 0;
  for (const Op& op : pc.ops) {
    if (op.reg != RUN) {
      w(op.reg, op.value);
      continue;
    }
    for (int i = 0; i < op.value; i++) {
      // The flag must be set on both sides of the call, because the sample that meets the end
      // clears it without decoding. Counting this way needs one nibble per sample.
      const bool before = ch.flag != 0;
      const int32_t* o = sample();
      if (before && ch.flag) decoded++;
      for (int a = 0; a < 4; a++)
        if (o[a] != 0) heard |= 1 << a;
    }
  }
  EXPECT_EQ(decoded, pc.decoded);
  EXPECT_EQ(ch.flag != 0, pc.playing);
  EXPECT_EQ(chip_.arrived_flags, pc.arrived);
  EXPECT_EQ(heard, pc.heard);
  std::string expected_log;
  for (const auto& s : pc.log) expected_log += s;
  // The whole text is compared, so an extra or repeated message fails as well.
  EXPECT_EQ(log.text(), expected_log);
}

// Full level, pan both, page 5 to page 5 on channel 0.
std::vector<Op> ops_of(std::vector<Op> head, std::vector<Op> tail) {
  // Both lists are taken by value, so the shared constants below stay unchanged when calls are
  // nested.
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}
const std::vector<Op> kPage5 = {{0x10, 5}, {0x18, 0}, {0x20, 5}, {0x28, 0}};
const std::vector<Op> kLoud = {{0x01, 0x3f}, {0x08, 0xdf}};

// One page gives (256 - 1) * 2 = 510 nibbles. The end in another megabyte is byte 0x1002ff, nibble
// 0x2005fe, whose low 21 bits are 0x5fe. The two top bits of the pan value pick the accumulator,
// so 0x5f is heard as bit 1 and 0x9f as bit 2. A key write with bit 7 set stops the channels named
// in its low bits: 0x81 stops channel 0, and 0xbe stops the other five.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdpcmAPlay,
    testing::Values(
        PlayCase{"EqualStartAndEndPlay510NibblesThenFlag", 0x2000, 0,
                 ops_of(ops_of(kPage5, kLoud), {{0x00, 0x01}, {RUN, 600}}), 510, false, 0x01, 0x08, {}},
        PlayCase{"LastChannelUsesItsOwnRegistersAndBit", 0x2000, 5,
                 {{0x15, 5}, {0x1d, 0}, {0x25, 5}, {0x2d, 0}, {0x01, 0x3f}, {0x0d, 0xdf}, {0x00, 0x20}, {RUN, 600}},
                 510, false, 0x20, 0x08, {}},
        PlayCase{"DumpStopsWithoutAFlag", 0x2000, 0,
                 ops_of(ops_of(kPage5, kLoud), {{0x00, 0x01}, {RUN, 100}, {0x00, 0x81}, {RUN, 600}}), 100, false, 0,
                 0x08, {}},
        PlayCase{"DumpOfAnotherChannelLeavesItPlaying", 0x2000, 0,
                 ops_of(ops_of(kPage5, kLoud), {{0x00, 0x01}, {RUN, 100}, {0x00, 0xbe}, {RUN, 100}}), 200, true, 0,
                 0x08, {}},
        PlayCase{"PanOffIsSilentButStillFlags", 0x2000, 0,
                 ops_of(kPage5, {{0x01, 0x3f}, {0x08, 0x1f}, {0x00, 0x01}, {RUN, 600}}), 510, false, 0x01, 0x01, {}},
        PlayCase{"PanRight", 0x2000, 0, ops_of(kPage5, {{0x01, 0x3f}, {0x08, 0x5f}, {0x00, 0x01}, {RUN, 100}}),
                 100, true, 0, 0x02, {}},
        PlayCase{"PanLeft", 0x2000, 0, ops_of(kPage5, {{0x01, 0x3f}, {0x08, 0x9f}, {0x00, 0x01}, {RUN, 100}}),
                 100, true, 0, 0x04, {}},
        PlayCase{"EndInAnotherMegabyteStopsAtTheLow21BitMatch", 0x110000, 0,
                 ops_of({{0x10, 0}, {0x18, 0}, {0x20, 0x02}, {0x28, 0x10}},
                        ops_of(kLoud, {{0x00, 0x01}, {RUN, 2000}})),
                 0x5fe, false, 0x01, 0x08, {}},
        PlayCase{"SilentAfterResetUntilTotalLevelIsWritten", 0x2000, 0,
                 ops_of(kPage5, {{0x08, 0xdf}, {0x00, 0x01}, {RUN, 100}}), 100, true, 0, 0, {}},
        PlayCase{"TotalLevelWrittenMidSampleIsHeard", 0x2000, 0,
                 ops_of(kPage5, {{0x08, 0xdf}, {0x00, 0x01}, {RUN, 100}, {0x01, 0x3f}, {RUN, 10}}), 110, true, 0,
                 0x08, {}},
        PlayCase{"NoRegionLogsAndStaysSilent", -1, 0, ops_of(ops_of(kPage5, kLoud), {{0x00, 0x01}, {RUN, 100}}), 0,
                 false, 0, 0, {"YM2610: ADPCM-A rom not mapped\n"}},
        PlayCase{"EndPastTheRegionLogsAndPlaysZerosPastIt", 0x580, 0,
                 ops_of({{0x10, 5}, {0x18, 0}, {0x20, 6}, {0x28, 0}},
                        ops_of(kLoud, {{0x00, 0x01}, {RUN, 2000}})),
                 0x3fe, false, 0x01, 0x08, {"YM2610: ADPCM-A end out of range: $000006ff\n"}},
        PlayCase{"StartPastTheRegionLogsBothAndStaysSilent", 0x500, 0,
                 ops_of(ops_of(kPage5, kLoud), {{0x00, 0x01}, {RUN, 100}}), 0, false, 0, 0,
                 {"YM2610: ADPCM-A end out of range: $000005ff\n", "YM2610: ADPCM-A start out of range: $00000500\n"}},
        PlayCase{"EmptyRegionLogsBothAndStaysSilent", 0, 0,
                 ops_of({{0x10, 0}, {0x18, 0}, {0x20, 0}, {0x28, 0}}, ops_of(kLoud, {{0x00, 0x01}, {RUN, 100}})), 0,
                 false, 0, 0,
                 {"YM2610: ADPCM-A end out of range: $000000ff\n", "YM2610: ADPCM-A start out of range: $00000000\n"}}),
    [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

TEST_F(AdpcmA, RekeyRestartsFromTheStartWithAClearedDecoder) {
  fill_random(3);
  play(1, 2, 4);
  std::vector<int32_t> first;
  for (int i = 0; i < 50; i++) first.push_back(sample()[3]);
  // Moves the decoder on without reaching the end, so the key-on below hits a channel that is
  // still playing.
  for (int i = 0; i < 123; i++) sample();
  w(0x00, 0x02);
  const AdpcmAChannel& ch = chip_.adpcma[1];
  // Addresses count nibbles, hence twice the byte address.
  EXPECT_EQ(ch.now_addr, 0x200u * 2);
  EXPECT_EQ(ch.a_acc, 0);
  EXPECT_EQ(ch.a_step, 0);
  EXPECT_EQ(ch.a_out, 0);
  for (int i = 0; i < 50; i++) ASSERT_EQ(sample()[3], first[static_cast<size_t>(i)]) << i;
}

TEST_F(AdpcmA, RunsAtAThirdOfANibbleASampleAtFreqbaseOne) {
  chip_.freqbase = 1.0;
  fill_random(4);
  play(0, 0, 0);
  EXPECT_EQ(chip_.adpcma[0].step, 21845u);
  int samples = 0;
  // The bound keeps a channel that never ends from hanging the test. The expected count rounds up:
  // 1533 samples at 21845 fall just short of 511 whole nibbles, so it takes 1534.
  while (chip_.adpcma[0].flag && samples < 5000) {
    sample();
    samples++;
  }
  // 510 nibbles at 21845 / 65536 of a nibble a sample, then the end test.
  EXPECT_EQ(samples, (511 * 65536 + 21844) / 21845);
}

TEST_F(AdpcmA, SaveStateItemsAreRegisteredPerChannel) {
  adpcma_save_state(chip_, "YM2610", 1);
  const auto items = vorn_test::state_items_take("YM2610.CH", 1);
  ASSERT_EQ(items.size(), 6u);
  for (int c = 0; c < 6; c++) {
    const auto& m = items.at("YM2610.CH" + std::to_string(c));
    std::vector<std::pair<std::string, size_t>> got;
    for (auto& [name, bytes] : m) got.emplace_back(name, bytes.size());
    // Lists the complete saved state of a channel with sizes in bytes, so a field added or resized
    // in the driver has to be changed here too.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, size_t>>{
                       {"a_acc", 4}, {"a_out", 4}, {"a_step", 4}, {"addr", 4}, {"data", 1}, {"flag", 1}, {"step", 4}}));
  }
  const auto& e = state_save_registry().modules.at("YM2610.CH3").instances[1].at("addr");
  EXPECT_EQ(e.type, SS_UINT32);
  // The item must refer to the channel's own field, not a copy, or a load would not reach the
  // chip.
  EXPECT_EQ(e.data, &chip_.adpcma[3].now_addr);
}

TEST_F(AdpcmA, RestoredIntoAFreshChipGoesOnBitForBit) {
  fill_random(5);
  chip_.freqbase = 1.0;  // a third of a nibble a sample: saved mid-nibble
  play(0, 0, 0x1f);
  w(0x01, 0x30);
  w(0x09, 0x5a);
  pages(1, 3, 4);
  w(0x00, 0x02);
  // Takes channel 0 to nibble 259. At an odd address the high nibble is already used, so the
  // current byte and the fraction must both be restored.
  for (int i = 0; i < 780; i++) sample();
  ASSERT_EQ(chip_.adpcma[0].now_addr & 1, 1u);
  ASSERT_NE(chip_.adpcma[0].now_step, 0u);

  adpcma_save_state(chip_, "YM2610", 0);
  AdpcmAChip fresh;
  fresh.adpcma_rom = rom_.data();
  fresh.adpcma_rom_size = chip_.adpcma_rom_size;
  fresh.freqbase = 1.0;
  adpcma_reset(fresh);
  // The second chip registers as instance 1, so the items taken from instance 0 can be written
  // into it under the same names.
  adpcma_save_state(fresh, "YM2610", 1);
  ASSERT_TRUE(vorn_test::state_items_put(vorn_test::state_items_take("YM2610.CH", 0), 1));
  // Pages, pan and levels are not among the saved items; the postload has to get them from a copy
  // of the registers, after the items are in place.
  uint8_t bank_b[ADPCMA_REGISTERS];
  for (int r = 0; r < ADPCMA_REGISTERS; r++) bank_b[r] = static_cast<uint8_t>(chip_.adpcma_regs[r]);
  adpcma_postload(fresh, bank_b);

  // Long enough for channel 1 to reach its end, about 3070 samples after key-on, so the comparison
  // covers its stop and its arrival flag too.
  for (int i = 0; i < 3000; i++) {
    int32_t a[4] = {}, b[4] = {};
    adpcma_calc(chip_, a);
    adpcma_calc(fresh, b);
    for (int k = 0; k < 4; k++) ASSERT_EQ(a[k], b[k]) << "sample " << i << " accumulator " << k;
  }
  EXPECT_EQ(fresh.arrived_flags, chip_.arrived_flags);
}

TEST_F(AdpcmA, OutOfRangeLoadedValuesAreBroughtIntoRange) {
  fill_random(6);
  struct Loaded {
    uint32_t now_step;
    int32_t a_acc, a_step;
  };
  // The first two rows are extreme values; the others sit just outside the limits, such as 769
  // against 768 and -2049 against -2048. 767 is within range but not a multiple of 16.
  const Loaded cases[] = {
      {0xffffffffu, 0x7fffffff, 0x7fffffff},
      {0x12345678u, -0x7fffffff - 1, -0x7fffffff - 1},
      {0x0001ffffu, 4095, 769},
      {0, -2049, 767},
  };
  const uint8_t bank_b[ADPCMA_REGISTERS] = {0, 0x3f, 0, 0, 0, 0, 0, 0, 0xdf, 0xdf, 0xdf, 0xdf, 0xdf, 0xdf};
  for (const Loaded& l : cases) {
    for (AdpcmAChannel& ch : chip_.adpcma) {
      ch.flag = 0xff;
      ch.now_addr = 0xfffffff0u;
      ch.now_step = l.now_step;
      ch.a_acc = l.a_acc;
      ch.a_step = l.a_step;
      ch.a_out = 0x7fffffff;
    }
    adpcma_postload(chip_, bank_b);
    for (const AdpcmAChannel& ch : chip_.adpcma) {
      EXPECT_LE(ch.now_step, 0xffffu);
      EXPECT_GE(ch.a_acc, -2048);
      EXPECT_LE(ch.a_acc, 2047);
      EXPECT_GE(ch.a_step, 0);
      EXPECT_LE(ch.a_step, 768);
      EXPECT_EQ(ch.a_step % 16, 0);
      // The loudest output is the largest accumulator at full level, 2048 * 15 / 2 = 15360.
      EXPECT_LE(std::abs(ch.a_out), 2048 * 15 / 2);
    }
    // Decoding on from the corrected values makes use of the loaded address, which has no check of
    // its own above.
    for (int i = 0; i < 3000; i++) sample();
  }
}

}  // namespace
