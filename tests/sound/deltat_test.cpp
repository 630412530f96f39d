// The Delta-T ADPCM unit: the decoder against known values and a reference
// from the datasheet's step factors, interpolation and level changes, sample
// ends, repeat, the region checks, and save states with their post-load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "sound/deltat.h"
#include "state.h"
#include "support/log_capture.h"
#include "support/state_items.h"

using vorn_test::LogCapture;

namespace {

// A unit at freqbase 2 (delta 0x8000 is a nibble a sample), ending into a
// status byte with bit 7.
class DeltaT : public testing::Test {
 protected:
  // The state registry is global, so it is emptied before and after each test. Pan 3 in the reset
  // means both sides, which is why most tests read accumulator 3.
  void SetUp() override {
    state_save_registry_clear();
    use_memory(0x4000);
    attach(unit_, acc_);
    deltat_reset(unit_, 3);
  }
  void TearDown() override { state_save_registry_clear(); }

  // Must run again whenever the size changes, since assign may move the buffer. A region of length
  // 0 still gets a valid pointer, because the unit treats a null pointer as a different case, with
  // a log line of its own.
  void use_memory(size_t size) {
    mem_.assign(size, 0);
    unit_.memory = size > 0 ? mem_.data() : &empty_;
    unit_.memory_size = static_cast<uint32_t>(size);
  }
  // The step is delta x freqbase in 16.16 fixed point: 0x8000 x 2 = 0x10000, one nibble a sample.
  // The unit keeps pointers to the accumulators and the status byte, so both have to outlive it.
  void attach(DeltaTUnit& u, int32_t* acc) {
    u.freqbase = 2.0;
    u.output_pointer = acc;
    u.deltat_arrived = &status_;
    u.deltat_flag_mask = 0x80;
  }
  void fill_random(unsigned seed) {
    std::mt19937 rng(seed);
    for (auto& b : mem_) b = static_cast<uint8_t>(rng());
  }
  void w(int r, int v) { deltat_write(unit_, r, v); }
  // Start and end are pages of 256 bytes, and the end page is included. Nothing plays yet: the
  // tests write register 0 afterwards, when the addresses, rate and level are in place.
  void set(int start, int end, int delta, int level) {
    w(2, start & 0xff);
    w(3, start >> 8);
    w(4, end & 0xff);
    w(5, end >> 8);
    w(9, delta & 0xff);
    w(10, delta >> 8);
    w(11, level);
    w(1, 0xc0);
  }
  // The accumulators are cleared first, so they hold this one sample only. The returned pointer is
  // to the shared array and its contents change with the next call.
  const int32_t* sample() {
    for (auto& a : acc_) a = 0;
    deltat_calc(unit_);
    return acc_;
  }

  std::vector<uint8_t> mem_;
  DeltaTUnit unit_;
  int32_t acc_[4] = {};
  uint8_t status_ = 0;
  uint8_t empty_ = 0;  // a region of length 0
};

TEST_F(DeltaT, DecodesKnownNibbles) {
  mem_[0] = 0x77;
  mem_[1] = 0x8f;
  mem_[2] = 0x00;
  set(0, 0, 0x8000, 200);
  w(0, 0x80);
  // The first nibble, 7, adds 15 x 127 / 8 = 238 and scales the step size to 127 x 153 / 64 = 303.
  // The next 7 adds 15 x 303 / 8 = 568, giving 806. The output level is the point half way between
  // the old and the new value: 0 + 238 / 2 = 119, then 238 + 568 / 2 = 522.
  const int32_t x[] = {238, 806, 716, -491, -299};
  const int32_t d[] = {303, 724, 644, 1539, 1370};
  const int32_t level[] = {119, 522, 761, 113, -395};
  for (int i = 0; i < 5; i++) {
    const int32_t* o = sample();
    EXPECT_EQ(unit_.adpcmx, x[i]) << i;
    EXPECT_EQ(unit_.adpcmd, d[i]) << i;
    EXPECT_EQ(unit_.next_leveling, level[i]) << i;
    EXPECT_EQ(o[3], level[i] * 200) << i;
  }
}

TEST_F(DeltaT, AgreesWithTheDatasheetStepFactorsOverARandomStream) {
  fill_random(11);
  set(0, 0x3f, 0x8000, 255);
  w(0, 0x80);
  // Step factors in 64ths: 0.9 for magnitudes 0-3, then 1.2, 1.6, 2.0, 2.4.
  static constexpr int factor[8] = {57, 57, 57, 57, 77, 102, 128, 153};
  // The decoder starts from value 0 and step size 127, which is also the smallest step size.
  int x = 0, d = 127, at_limits = 0;
  // The end test stops the unit on reaching the last byte, so byte 0x3fff is not decoded and
  // 0x3fff x 2 nibbles remain.
  const int nibbles = 0x3fff * 2;
  for (int i = 0; i < nibbles; i++) {
    // The high nibble of a byte comes first.
    const int n = (i & 1) ? (mem_[static_cast<size_t>(i >> 1)] & 15) : (mem_[static_cast<size_t>(i >> 1)] >> 4);
    const int prev = x;
    const int change = (2 * (n & 7) + 1) * d / 8;
    // The change uses the step size from before this nibble, so the step size may be updated only
    // afterwards.
    x = std::clamp((n & 8) ? x - change : x + change, -32768, 32767);
    d = std::clamp(d * factor[n & 7] / 64, 127, 24576);
    const int half_way = prev + (x - prev) / 2;
    const int32_t* o = sample();
    ASSERT_EQ(unit_.adpcmx, x) << "nibble " << i;
    ASSERT_EQ(unit_.adpcmd, d) << "nibble " << i;
    ASSERT_EQ(o[3], half_way * 255) << "nibble " << i;
    if (d == 24576 || x == 32767 || x == -32768) at_limits++;
  }
  EXPECT_GT(at_limits, 100);  // the stream runs into the clamps
  // One sample more meets the end address and stops the unit.
  sample();
  EXPECT_EQ(unit_.portstate, 0);
}

TEST_F(DeltaT, SlowRatesInterpolateBetweenHalfWayPoints) {
  mem_[0] = 0x77;
  set(0, 0, 0x2000, 200);  // a nibble every four samples
  w(0, 0x80);
  // The step is 0x2000 x 2 = 0x4000, a quarter of a nibble. Three samples bring the fraction to
  // 0xc000 without decoding, so they are silent. The fourth decodes the first nibble and already
  // moves a quarter of the way towards 119.
  for (int i = 0; i < 3; i++) EXPECT_EQ(sample()[3], 0);
  for (int k = 1; k <= 4; k++) EXPECT_EQ(sample()[3], 119 * 200 * k / 4) << k;
  for (int k = 1; k <= 4; k++) EXPECT_EQ(sample()[3], 119 * 200 + (522 - 119) * 200 * k / 4) << k;
}

// The fourth sample leaves the output at 119 x 200 / 4 = 5950 with an equal step for the samples
// to come. Both carry the old level as a factor, so both have to be scaled, or the ramp would miss
// its target. The next sample is then 208 + 208 = 416.
TEST_F(DeltaT, LevelChangesRescaleTheOutputInFlight) {
  mem_[0] = 0x77;
  set(0, 0, 0x2000, 200);
  w(0, 0x80);
  for (int i = 0; i < 4; i++) sample();
  ASSERT_EQ(unit_.adpcml, 5950);
  ASSERT_EQ(unit_.resample_step, 5950);
  w(11, 7);  // 5950 / 200 x 7 = 208.25
  EXPECT_EQ(unit_.adpcml, 208);
  EXPECT_EQ(unit_.resample_step, 208);
  EXPECT_EQ(sample()[3], 416);
}

TEST_F(DeltaT, LevelZeroWhilePlayingEndsRescaling) {
  mem_[0] = 0x77;
  set(0, 0, 0x2000, 200);
  w(0, 0x80);
  for (int i = 0; i < 4; i++) sample();
  w(11, 0);
  EXPECT_EQ(unit_.adpcml, 0);
  EXPECT_EQ(unit_.resample_step, 0);
  // With the old level at 0 there is no ratio to scale by. Values set by hand show that the next
  // level write leaves them alone, and the sample after it simply adds the step: 1234 + 10.
  unit_.adpcml = 1234;  // no longer scaled by later level writes
  unit_.resample_step = 10;
  w(11, 100);
  EXPECT_EQ(unit_.adpcml, 1234);
  EXPECT_EQ(unit_.resample_step, 10);
  EXPECT_EQ(unit_.volume, 100);
  EXPECT_EQ(sample()[3], 1244);
}

// One run: register writes and runs of samples, then what the unit did.
struct Op {
  int reg;  // -1: run `value` samples
  int value;
};
constexpr int RUN = -1;
// A null pointer, as opposed to a size of 0, which is a mapped region without bytes.
constexpr long NO_MEMORY = -1;

struct PlayCase {
  const char* name;
  long memory_size;
  std::vector<Op> ops;
  // Counts samples after which the unit was still playing. The cases that play run at one nibble a
  // sample, so this is the number of nibbles decoded before the end.
  int decoded;       // samples that decoded a nibble and played on
  bool playing;
  uint8_t status;
  uint32_t end;      // the unit's end address at the close
  // Index 3 is both sides, 2 left, 1 right and 0 neither, so 0x08 stands for sound in accumulator
  // 3 alone.
  int heard;         // accumulators that received sound, bit per index
  std::vector<std::string> log;
};

class DeltaTPlay : public DeltaT, public testing::WithParamInterface<PlayCase> {};

// The memory is filled with random bytes so that a playing unit gives non-zero output and shows in
// the mask. The sample that meets the end clears portstate and is not counted as decoded.
TEST_P(DeltaTPlay, Runs) {
  const PlayCase& pc = GetParam();
  if (pc.memory_size == NO_MEMORY) {
    unit_.memory = nullptr;
    unit_.memory_size = 0;
  } else {
    use_memory(static_cast<size_t>(pc.memory_size));
    fill_random(5);
  }
  LogCapture log;
  int decoded = 0, heard = 0;
  for (const Op& op : pc.ops) {
    if (op.reg != RUN) {
      w(op.reg, op.value);
      continue;
    }
    for (int i = 0; i < op.value; i++) {
      const bool before = unit_.portstate != 0;
      const int32_t* o = sample();
      if (before && unit_.portstate != 0) decoded++;
      for (int a = 0; a < 4; a++)
        if (o[a] != 0) heard |= 1 << a;
    }
  }
  EXPECT_EQ(decoded, pc.decoded);
  EXPECT_EQ(unit_.portstate != 0, pc.playing);
  EXPECT_EQ(status_, pc.status);
  EXPECT_EQ(unit_.end, pc.end);
  EXPECT_EQ(heard, pc.heard);
  // The messages are joined and compared as one text, so their order counts and an unexpected line
  // fails the case.
  std::string expected_log;
  for (const auto& s : pc.log) expected_log += s;
  EXPECT_EQ(log.text(), expected_log);
}

// The head is taken by value, so the shared sequences stay as they are.
std::vector<Op> ops_of(std::vector<Op> head, std::vector<Op> tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}
// Page 5 to page 5 (0x500-0x5ff), a nibble a sample, level 255, both sides.
const std::vector<Op> kPage5 = {{2, 5}, {3, 0}, {4, 5}, {5, 0}, {9, 0x00}, {10, 0x80}, {11, 255}, {1, 0xc0}};
// Leaves out the pan write, which the pan cases supply themselves.
const std::vector<Op> kPage5Pan = {{2, 5}, {3, 0}, {4, 5}, {5, 0}, {9, 0x00}, {10, 0x80}, {11, 255}};

// Page 5 holds 256 bytes and the last is not played, so 255 x 2 = 510 nibbles sound. With 0x580
// bytes of memory the end becomes 0x57f and (0x57f - 0x500) x 2 = 0xfe nibbles are left. With
// 0x500 bytes the end is clamped to 0x4ff before the start is found outside. For an empty region
// the end becomes 0, not 0 - 1 wrapped round. Without memory the end is not touched at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeltaTPlay,
    testing::Values(
        PlayCase{"EqualStartAndEndPlay510NibblesThenFlag", 0x4000, ops_of(kPage5, {{0, 0x80}, {RUN, 600}}), 510,
                 false, 0x80, 0x5ff, 0x08, {}},
        PlayCase{"RateZeroDoesNotPlay", 0x4000,
                 ops_of(kPage5, {{10, 0}, {0, 0x80}, {RUN, 100}}), 0, false, 0, 0x5ff, 0, {}},
        PlayCase{"RepeatNeverFlags", 0x4000, ops_of(kPage5, {{0, 0x90}, {RUN, 2000}}), 2000, true, 0, 0x5ff, 0x08,
                 {}},
        PlayCase{"ResetBitStops", 0x4000, ops_of(kPage5, {{0, 0x80}, {RUN, 100}, {0, 0x01}, {RUN, 100}}), 100,
                 false, 0, 0x5ff, 0x08, {}},
        PlayCase{"ControlWithoutStartOrResetChangesNothing", 0x4000,
                 ops_of(kPage5, {{0, 0x80}, {RUN, 100}, {0, 0x10}, {RUN, 100}}), 200, true, 0, 0x5ff, 0x08, {}},
        PlayCase{"PanOff", 0x4000, ops_of(kPage5Pan, {{1, 0x00}, {0, 0x80}, {RUN, 600}}), 510, false, 0x80, 0x5ff,
                 0x01, {}},
        PlayCase{"PanRight", 0x4000, ops_of(kPage5Pan, {{1, 0x40}, {0, 0x80}, {RUN, 100}}), 100, true, 0, 0x5ff,
                 0x02, {}},
        PlayCase{"PanLeft", 0x4000, ops_of(kPage5Pan, {{1, 0x80}, {0, 0x80}, {RUN, 100}}), 100, true, 0, 0x5ff,
                 0x04, {}},
        PlayCase{"EndPastMemoryIsClampedLoggedAndPlays", 0x580, ops_of(kPage5, {{0, 0x80}, {RUN, 600}}), 0xfe,
                 false, 0x80, 0x57f, 0x08, {"YM Delta-T ADPCM end out of range: $000005ff\n"}},
        PlayCase{"StartPastMemoryIsLoggedAndSilent", 0x500, ops_of(kPage5, {{0, 0x80}, {RUN, 100}}), 0, false, 0,
                 0x4ff, 0,
                 {"YM Delta-T ADPCM end out of range: $000005ff\n", "YM Delta-T ADPCM start out of range: $00000500\n"}},
        PlayCase{"EmptyMemoryLogsBothWithoutWrappingTheEnd", 0, ops_of(kPage5, {{0, 0x80}, {RUN, 100}}), 0, false,
                 0, 0, 0,
                 {"YM Delta-T ADPCM end out of range: $000005ff\n", "YM Delta-T ADPCM start out of range: $00000500\n"}},
        PlayCase{"NoMemoryLogsAndIsSilent", NO_MEMORY, ops_of(kPage5, {{0, 0x80}, {RUN, 100}}), 0, false, 0, 0x5ff,
                 0, {"YM Delta-T ADPCM rom not mapped\n"}}),
    [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// The end test is for equality, so a start above the end does not stop at once. Start page 0x30 is
// nibble 0x6000, and end page 0x20 ends at byte 0x20ff, nibble 0x41fe.
TEST_F(DeltaT, StartAboveEndReadsOnPastMemoryAndWrapsToTheEnd) {
  fill_random(19);
  unit_.freqbase = 256.0;  // 255.99 nibbles a sample at delta 0xffff
  set(0x30, 0x20, 0xffff, 255);
  w(0, 0x80);
  ASSERT_EQ(unit_.step, 0xffff00u);
  // From nibble 0x6000 up to the top of the 25-bit address, then from 0 to
  // the end: the end test comes with the nibble after the last.
  const int64_t nibbles = 0x2000000 - 0x6000 + 0x41fe;
  // Rounds up the number of samples needed to pass that many nibbles, about 131000. The product is
  // far beyond 32 bits, hence the 64-bit type.
  const int64_t samples = ((nibbles + 1) * 65536 + 0xffff00 - 1) / 0xffff00;
  for (int64_t i = 1; i < samples; i++) {
    sample();
    ASSERT_NE(unit_.portstate, 0) << "sample " << i;
  }
  // The sample that meets the end gives no output, although it may have stepped over many nibbles
  // before getting there.
  EXPECT_EQ(sample()[3], 0);
  EXPECT_EQ(unit_.portstate, 0);
  EXPECT_EQ(status_, 0x80);
}

TEST_F(DeltaT, RepeatRestartsWithAClearedDecoder) {
  fill_random(9);
  set(5, 5, 0x8000, 255);
  w(0, 0x90);
  std::vector<int32_t> first;
  for (int i = 0; i < 510; i++) first.push_back(sample()[3]);
  // The address counts nibbles, so the last byte of the page appears as twice its byte address.
  ASSERT_EQ(unit_.now_addr, 0x5ffu * 2);
  sample();  // back at the start: decodes the first nibble again
  EXPECT_EQ(unit_.now_addr, 0x500u * 2 + 1);
  const int n = mem_[0x500] >> 4;
  // Restarting puts the value back to 0 and the step size to 127, so the first nibble decodes as
  // after a fresh start. The previous value being 0, the half-way level is just half the new
  // value. A decoder that carried on would give other numbers.
  const int change = (2 * (n & 7) + 1) * 127 / 8;
  EXPECT_EQ(unit_.adpcmx, (n & 8) ? -change : change);
  EXPECT_EQ(unit_.next_leveling, unit_.adpcmx / 2);
  // Completes the second pass: even then the status byte has no flag, since repeating is not an
  // end.
  for (int i = 1; i < 510; i++) sample();
  EXPECT_EQ(status_, 0);
}

TEST_F(DeltaT, SaveStateItemsAreRegisteredUnderTheChipsModule) {
  deltat_save_state("YM2610", 2, unit_);
  const auto items = vorn_test::state_items_take("YM2610", 2);
  ASSERT_EQ(items.size(), 1u);
  std::vector<std::pair<std::string, size_t>> got;
  for (auto& [name, bytes] : items.at("YM2610")) got.emplace_back(name, bytes.size());
  EXPECT_EQ(got, (std::vector<std::pair<std::string, size_t>>{{"DeltaT.acc", 4},
                                                               {"DeltaT.address", 4},
                                                               {"DeltaT.adpcmd", 4},
                                                               {"DeltaT.adpcml", 4},
                                                               {"DeltaT.next_leveling", 4},
                                                               {"DeltaT.portstate", 1},
                                                               {"DeltaT.resample_step", 4},
                                                               {"DeltaT.step", 4}}));
  // Two item names do not match their fields: acc is the decoded value adpcmx, and step is the
  // fraction now_step, not the rate. The registry holds the addresses of the unit's fields, so the
  // unit must outlive its registration.
  const auto& m = state_save_registry().modules.at("YM2610").instances[2];
  EXPECT_EQ(m.at("DeltaT.acc").type, SS_INT32);
  EXPECT_EQ(m.at("DeltaT.acc").data, &unit_.adpcmx);
  EXPECT_EQ(m.at("DeltaT.step").type, SS_UINT32);
  EXPECT_EQ(m.at("DeltaT.step").data, &unit_.now_step);
}

TEST_F(DeltaT, RestoredMidSampleIntoAnotherUnitGoesOnBitForBit) {
  fill_random(13);
  set(0x02, 0x21, 0x3123, 180);  // about 0.38 of a nibble a sample
  w(1, 0x80);
  w(0, 0x90);
  for (int i = 0; i < 3001; i++) sample();
  // Rescaling rounds, so the values in flight can no longer be worked out from the registers and
  // have to come from the saved items.
  w(11, 97);  // rescaled in flight
  // Saved inside the low nibble of a byte, with a sample to go before the next nibble.
  for (int i = 0; i < 100 && !((unit_.now_addr & 1) && unit_.now_step != 0 && unit_.now_step + unit_.step < 0x10000);
       i++)
    sample();
  ASSERT_EQ(unit_.now_addr & 1, 1u);
  ASSERT_NE(unit_.now_step, 0u);
  // The first sample after the load decodes nothing and depends only on the restored output and
  // its step.
  ASSERT_LT(unit_.now_step + unit_.step, 0x10000u);

  deltat_save_state("YM2610", 0, unit_);
  int32_t acc[4] = {};
  DeltaTUnit fresh;
  fresh.memory = mem_.data();
  fresh.memory_size = unit_.memory_size;
  attach(fresh, acc);
  deltat_reset(fresh, 3);
  // A unit that was playing at another level when the state is loaded.
  deltat_write(fresh, 11, 50);
  // Another rate and level than the saved ones, and a position well into the data, so anything the
  // load fails to replace shows up as a difference.
  deltat_write(fresh, 10, 0x40);
  deltat_write(fresh, 0, 0x80);
  for (int i = 0; i < 100; i++) deltat_calc(fresh);
  deltat_save_state("YM2610", 1, fresh);
  // Copies the items of instance 0 over those of instance 1, that is, into the fields of the fresh
  // unit.
  ASSERT_TRUE(vorn_test::state_items_put(vorn_test::state_items_take("YM2610", 0), 1));
  // The registers are not among the items and have to be handed over. The postload derives the
  // rest from them and reads the current byte again, without rescaling the restored output by its
  // former level of 50.
  deltat_postload(fresh, unit_.reg);
  EXPECT_EQ(fresh.now_data, unit_.now_data);

  // At 0.384 of a nibble a sample this makes over 15000 nibbles. With those played before the save
  // it passes the end of the 16382-nibble region once, so the repeat is compared too.
  for (int i = 0; i < 40000; i++) {
    const int32_t* o = sample();
    for (auto& a : acc) a = 0;
    deltat_calc(fresh);
    for (int k = 0; k < 4; k++) ASSERT_EQ(acc[k], o[k]) << "sample " << i << " accumulator " << k;
  }
  EXPECT_EQ(fresh.now_addr, unit_.now_addr);
  EXPECT_EQ(fresh.adpcmx, unit_.adpcmx);
  EXPECT_EQ(fresh.adpcmd, unit_.adpcmd);
  EXPECT_EQ(fresh.adpcml, unit_.adpcml);
  EXPECT_EQ(fresh.volume_w_step, unit_.volume_w_step);
}

TEST_F(DeltaT, OutOfRangeLoadedValuesLoadAndRunClean) {
  fill_random(17);
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  struct Loaded {
    uint8_t portstate;
    uint32_t now_addr, now_step;
    int32_t x, d, l, level, rs;
  };
  // The first two rows hold extremes of both signs. The third is only slightly out of range, with
  // a value above 32767 and a step size of 0.
  const Loaded cases[] = {
      {0xff, 0xffffffffu, 0xffffffffu, kMax, kMax, kMax, kMax, kMax},
      {0x7f, 0x7ffffffeu, 0x80000000u, kMin, kMin, kMin, kMin, kMin},
      {0x10, 0x00000001u, 0x0000ffffu, 40000, 0, -1, 1 << 30, -(1 << 30)},
  };
  // Fast rate at full level, then the slowest rate at the lowest level.
  const uint8_t regs_fast[16] = {0x90, 0xc0, 0, 0, 0x3f, 0, 0, 0, 0, 0xff, 0xff, 0xff};
  const uint8_t regs_slow[16] = {0x90, 0xc0, 0, 0, 0x3f, 0, 0, 0, 0, 0x01, 0x00, 0x01};
  // The unit is not reset between rounds. Each round overwrites all eight saved items, and the
  // postload takes the registers from the given set.
  for (const uint8_t* regs : {regs_fast, regs_slow})
    for (const Loaded& l : cases) {
      unit_.portstate = l.portstate;
      unit_.now_addr = l.now_addr;
      unit_.now_step = l.now_step;
      unit_.adpcmx = l.x;
      unit_.adpcmd = l.d;
      unit_.adpcml = l.l;
      unit_.next_leveling = l.level;
      unit_.resample_step = l.rs;
      deltat_postload(unit_, regs);
      // Only the start and repeat bits may survive in portstate.
      EXPECT_EQ(unit_.portstate & ~0x90, 0);
      EXPECT_LE(unit_.now_step, 0xffffu);
      EXPECT_GE(unit_.adpcmd, 127);
      EXPECT_LE(unit_.adpcmd, 24576);
      for (int32_t v : {unit_.adpcmx, unit_.next_leveling}) {
        EXPECT_GE(v, -32768);
        EXPECT_LE(v, 32767);
      }
      // The limits have to hold after each sample too, not just after the load, as the decoder
      // goes on from the loaded values.
      for (int i = 0; i < 5000; i++) {
        sample();
        ASSERT_GE(unit_.adpcmx, -32768);
        ASSERT_LE(unit_.adpcmx, 32767);
        ASSERT_GE(unit_.adpcmd, 127);
        ASSERT_LE(unit_.adpcmd, 24576);
      }
      w(11, 0xff);  // rescales whatever the load left
      w(11, 0x01);
      for (int i = 0; i < 100; i++) sample();
    }
}

}  // namespace
