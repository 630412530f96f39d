// The YM2610 on the sound interface: the start and its failures, the timer
// bridge on the emulated clock, the port handlers, the two chip types and
// the ADPCM rates heard through the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "region.h"
#include "sound/ay8910.h"
#include "sound/ym2610intf.h"
#include "sound_fixture.h"
#include "state.h"
#include "support/adpcm_encode.h"
#include "support/tone.h"
#include "timer.h"

using namespace soundtest;

namespace {

// Drives the chip the way a machine driver does: a config entry is started through the sound
// interface, registers are written through the port handlers, and frames or emulated time are
// advanced. Results are read from the mixer's host channels, the timer records, the log, the
// chip's fields and the interrupt states gathered here. That list and the state registry are
// global, so the fixture clears them for each test, and tests that start more than once stop the
// interface and clear the registry in between.
std::vector<int> irqs;
// Keeps the order of the calls: a raise followed by an acknowledge reads as 1, 0.
void on_irq(int state) { irqs.push_back(state); }

// The Neo-Geo's values: one chip at 8 MHz, SSG level 15 with gain 2.
YM2610Config local_row() {
  YM2610Config c{};
  c.ssg.num = 1;
  c.ssg.clock = 8000000;
  c.ssg.level[0] = 0x80f;
  c.ssg.irq_handler[0] = on_irq;
  c.deltat_region[0] = REGION_SOUND2;
  c.adpcma_region[0] = REGION_SOUND1;
  // Left output in the low half, right in the high half, each with level 0x64 = 100 under its pan
  // bits.
  c.fm_level[0] = 0x164 | (0x264 << 16);
  return c;
}

class Ym2610Glue : public SoundFixture {
 protected:
  YM2610Config cfg = local_row();

  Ym2610Glue() {
    // Both are globals that outlive a test, so leftovers from the previous one go first.
    state_save_registry_clear();
    irqs.clear();
    desc.sound_attributes = SOUND_SUPPORTS_STEREO;
  }
  ~Ym2610Glue() override {
    // Stops the sound before the ROM regions it plays from are freed.
    sndintrf_stop();
    state_save_registry_clear();
    mem_region_free(REGION_SOUND1);
    mem_region_free(REGION_SOUND2);
  }
  void begin(SoundType type = SOUND_YM2610) {
    // The entry points at cfg, so changes to cfg count if they come before the start.
    entry(0, type, &cfg);
    ASSERT_EQ(sndintrf_start(), 0);
    sndintrf_reset();
  }
  static void w(int r, int v) {
    // Bit 8 selects the port pair and the cast drops it: register 0x130 is sent as address 0x30 on
    // port B. The address goes before the data, which lands in the register last selected.
    if (r & 0x100) {
      YM2610_chip0_address_b_w(0, static_cast<uint8_t>(r));
      YM2610_chip0_data_b_w(0, static_cast<uint8_t>(v));
    } else {
      YM2610_chip0_address_a_w(0, static_cast<uint8_t>(r));
      YM2610_chip0_data_a_w(0, static_cast<uint8_t>(v));
    }
  }
  static void region(int n, const std::vector<uint8_t>& data) {
    ASSERT_EQ(mem_region_alloc(n, static_cast<uint32_t>(data.size()), 0), 0);
    std::copy(data.begin(), data.end(), mem_region_base(n));
  }
  // Operator 4 of channel index c alone at full level.
  static void carrier(int c, int fn, int block) {
    const int bank = c >= 3 ? 0x100 : 0;
    const int k = c % 3;
    for (int off : {0x0, 0x4, 0x8, 0xc}) {
      w(bank + 0x30 + k + off, 0x01);
      // Offset 0xc is operator 4; the other three are silenced, since algorithm 7 would make them
      // audible too.
      w(bank + 0x40 + k + off, off == 0xc ? 0 : 127);
      w(bank + 0x50 + k + off, 0x1f);
      w(bank + 0x80 + k + off, 0x0f);
    }
    w(bank + 0xb0 + k, 7);
    w(bank + 0xa4 + k, (block << 3) | (fn >> 8));
    w(bank + 0xa0 + k, fn & 0xff);
    // 0x80 keys operator 4 alone. Channels of the second bank are coded from 4, so index 3 sends
    // 0x84.
    w(0x28, 0x80 | (c >= 3 ? 4 + k : k));
  }
};

TEST_F(Ym2610Glue, LocalRowMakesFiveChannels) {
  begin();
  const char* names[5] = {"YM2610 #0 Ch A", "YM2610 #0 Ch B", "YM2610 #0 Ch C", "YM2610 #0 Ch1 (Lt)",
                          "YM2610 #0 Ch2 (Rt)"};
  const int levels[5] = {15, 15, 15, 100, 100};
  for (int i = 0; i < 5; i++) {
    EXPECT_STREQ(sndmix_channel_name(i), names[i]);
    EXPECT_EQ(sndmix_default_level(i), levels[i]) << i;
  }
  // The FM stream begins after the three SSG channels, at mixer channel 3.
  EXPECT_EQ(ym2610_stream[0], 3);
  // A constant full-scale SSG channel: tone and noise off, volume 15.
  w(0x07, 0x3f);
  w(0x08, 0x0f);
  frames(3);
  // The last sample is the one checked, well after the start and the register writes. Both sides
  // must match, as the SSG is centred.
  const std::vector<int16_t> left = host.channel(0);
  ASSERT_GT(left.size(), 100u);
  EXPECT_EQ(left.back(), 19583);
  EXPECT_EQ(host.channel(1).back(), 19583);
}

TEST_F(Ym2610Glue, StartFailuresUndoTheirSteps) {
  // Three chips are refused; the start must leave neither a chip nor an SSG slot behind.
  cfg.ssg.num = 3;
  entry(0, SOUND_YM2610, &cfg);
  EXPECT_EQ(sndintrf_start(), 1);
  EXPECT_EQ(ym2610_chip, nullptr);
  EXPECT_EQ(ay8910_slots_in_use, 0);
  sndintrf_stop();
  // The entry still points at cfg, so the next start sees the new values without another entry()
  // call.
  cfg.ssg.num = 1;
  cfg.ssg.clock = 0;
  EXPECT_EQ(sndintrf_start(), 1);
  EXPECT_EQ(ym2610_chip, nullptr);
  EXPECT_EQ(ay8910_slots_in_use, 0);
  sndintrf_stop();
  cfg.ssg.clock = 8000000;
  ASSERT_EQ(sndintrf_start(), 0);
  // Kept to show that the refused second start leaves the running chip in place and takes no
  // further slot.
  YM2610Chip* first = ym2610_chip;
  EXPECT_EQ(ym2610_start(&desc.sound_entries[0]), 1);  // a second start without a stop
  EXPECT_EQ(ym2610_chip, first);
  EXPECT_EQ(ay8910_slots_in_use, 1);
  // Called directly, around the interface, to check that the chip's own stop gives its SSG slot
  // back.
  ym2610_stop();
  EXPECT_EQ(ay8910_slots_in_use, 0);
  state_save_registry_clear();  // as between two runs
  EXPECT_EQ(ym2610_start(&desc.sound_entries[0]), 0);
  EXPECT_NE(ym2610_chip, nullptr);
}

TEST_F(Ym2610Glue, MissingRegionsOnlyLogAtKeyOn) {
  begin();
  // No region was allocated, yet the start succeeds quietly; the message comes only when a unit is
  // keyed on.
  EXPECT_FALSE(log.contains("not mapped"));
  w(0x100, 0x01);
  EXPECT_TRUE(log.contains("YM2610: ADPCM-A rom not mapped\n"));
  w(0x10, 0x80);
  EXPECT_TRUE(log.contains("YM Delta-T ADPCM rom not mapped\n"));
}

struct TimerCase {
  const char* name;
  int reg, value, low_bits, enable;
  double seconds;
};

TEST_F(Ym2610Glue, TimersRunOnTheEmulatedClock) {
  // A step is 144 clocks, 18 us at 8 MHz. Timer A counts 1024 - n steps, with n's upper eight bits
  // in 0x24 and lower two in 0x25: 0 gives 18.432 ms, 1023 a single step. Timer B counts (256 - n)
  // * 16 steps, 73.728 ms for 0.
  const TimerCase cases[] = {
      {"TA 0", 0x24, 0x00, 0, 0x05, 1024 * 18e-6},
      {"TA 1023", 0x24, 0xff, 3, 0x05, 18e-6},
      {"TB 0", 0x26, 0x00, 0, 0x0a, 256 * 16 * 18e-6},
  };
  for (const TimerCase& t : cases) {
    SCOPED_TRACE(t.name);
    begin();
    w(0x25, t.low_bits);
    w(t.reg, t.value);
    // Taken before the enabling write, since the expiry is measured from there.
    const double t0 = timer_now();
    w(0x27, t.enable);
    // Enable 0x05 loads timer A and 0x0a timer B; bit 1 tells them apart and gives the second
    // index.
    const int c = t.enable & 2 ? 1 : 0;
    TimerRecord* rec = ym2610_timer[0][c];
    ASSERT_NE(rec, nullptr);
    EXPECT_NEAR(timer_expire_time(rec) - t0, t.seconds, 1e-9);
    // Enabling again keeps the timer and its period.
    w(t.reg, 0x80);
    w(0x27, t.enable);
    // A direct request with another count is ignored too while the timer runs.
    ym2610_timer_set(0, c, 5, 18e-6);
    EXPECT_EQ(ym2610_timer[0][c], rec);
    EXPECT_NEAR(timer_expire_time(rec) - t0, t.seconds, 1e-9);
    // The callback's parameter carries the timer number in bit 7 and the chip number below it.
    EXPECT_EQ(rec->param, c << 7);
    sndintrf_stop();
    state_save_registry_clear();
  }
}

TEST_F(Ym2610Glue, ExpiredTimerRunsOnAtItsPeriodAndRaisesTheInterrupt) {
  begin();
  w(0x24, 0xff);
  w(0x25, 0x00);  // TA 1020: 4 steps, 72 us
  w(0x27, 0x05);
  const double first = timer_expire_time(ym2610_timer[0][0]);
  // Goes 0.1 us past the expiry, far less than the 72 us period, so exactly one expiry is seen.
  advance(first - timer_now() + 1e-7);
  ASSERT_NE(ym2610_timer[0][0], nullptr);
  EXPECT_NEAR(timer_expire_time(ym2610_timer[0][0]) - first, 72e-6, 1e-9);
  EXPECT_EQ(irqs, (std::vector<int>{1}));
  EXPECT_EQ(YM2610_chip0_status_a_r(0), 1);
  // 0x10 resets timer A's flag while 0x05 keeps it running; clearing the flag lowers the interrupt
  // line.
  w(0x27, 0x15);
  EXPECT_EQ(irqs, (std::vector<int>{1, 0}));
  w(0x27, 0x00);
  EXPECT_EQ(ym2610_timer[0][0], nullptr);
  ym2610_timer_set(0, 1, 0, 18e-6);  // count 0 for an idle timer
  EXPECT_EQ(ym2610_timer[0][1], nullptr);
  // Chip 1, timer B: the parameter is 1 + (1 << 7) = 129. A count of 0 then removes the running
  // timer.
  ym2610_timer_set(1, 1, 10, 18e-6);
  ASSERT_NE(ym2610_timer[1][1], nullptr);
  EXPECT_EQ(ym2610_timer[1][1]->param, 129);
  ym2610_timer_set(1, 1, 0, 18e-6);
  EXPECT_EQ(ym2610_timer[1][1], nullptr);
}

struct HandlerCase {
  const char* name;
  WriteHandler8 address;
  WriteHandler8 data;
  int reg;
};

TEST_F(Ym2610Glue, HandlersReachTheirPorts) {
  begin();
  const HandlerCase writes[] = {
      {"bank A", YM2610_chip0_address_a_w, YM2610_chip0_data_a_w, 0x30},
      {"bank B", YM2610_chip0_address_b_w, YM2610_chip0_data_b_w, 0x130},
  };
  for (const HandlerCase& h : writes) {
    SCOPED_TRACE(h.name);
    h.address(0, static_cast<uint8_t>(h.reg));
    h.data(0, 0x71);
    // The register array holds both banks, the second from 0x100 up.
    EXPECT_EQ(ym2610_chip[0].regs[h.reg], 0x71);
  }
  // 16-bit forms: the low byte masked leaves the registers alone.
  YM2610_chip0_address_a_lsb_w(0, 0x31, 0x00ff);
  // Both writes are masked, so 0x30 stays selected and keeps its 0x71.
  YM2610_chip0_data_a_lsb_w(0, 0x55, 0x00ff);
  EXPECT_EQ(ym2610_chip[0].regs[0x30], 0x71);
  EXPECT_EQ(ym2610_chip[0].regs[0x31], 0x00);
  // Set mask bits mark the byte that is not written: with 0xff00 only 0x31 and 0x66 get through.
  YM2610_chip0_address_b_lsb_w(0, 0x1231, 0xff00);
  YM2610_chip0_data_b_lsb_w(0, 0x3466, 0xff00);
  EXPECT_EQ(ym2610_chip[0].regs[0x131], 0x66);
  YM2610_chip0_address_b_lsb_w(0, 0x32, 0x00ff);
  YM2610_chip0_data_b_lsb_w(0, 0x77, 0x00ff);
  EXPECT_EQ(ym2610_chip[0].regs[0x132], 0x00);
  // Reads.
  YM2610_chip0_address_a_w(0, 0xff);
  // Register 0xff reads back the chip's identification, 1.
  EXPECT_EQ(YM2610_chip0_data_r(0), 1);
  EXPECT_EQ(YM2610_chip0_data_lsb_r(0, 0), 1);
  ym2610_chip[0].arrived_flags = 0x81;
  EXPECT_EQ(YM2610_chip0_status_b_r(0), 0x81);
  EXPECT_EQ(YM2610_chip0_status_b_lsb_r(0, 0), 0x81);
  // Of a status with every bit set, port A shows only bits 7, 1 and 0.
  ym2610_chip[0].st.status = 0xff;
  EXPECT_EQ(YM2610_chip0_status_a_r(0), 0x83);
  EXPECT_EQ(YM2610_chip0_status_a_lsb_r(0, 0), 0x83);
  // Chip 1 does not exist on this config.
  YM2610_chip1_address_a_w(0, 0x30);
  YM2610_chip1_data_a_w(0, 0x12);
  YM2610_chip1_address_b_lsb_w(0, 0x30, 0);
  YM2610_chip1_data_b_lsb_w(0, 0x12, 0);
  EXPECT_EQ(YM2610_chip1_status_a_r(0), 0);
  EXPECT_EQ(YM2610_chip1_status_b_lsb_r(0, 0), 0);
  EXPECT_EQ(YM2610_chip1_data_r(0), 0);
  // The writes aimed at chip 1 must not land in chip 0, where 0x30 was also in use.
  EXPECT_EQ(ym2610_chip[0].regs[0x30], 0x71);
}

TEST_F(Ym2610Glue, OnlyTheBTypePlaysChannelsOneAndFour) {
  for (SoundType type : {SOUND_YM2610, SOUND_YM2610B}) {
    SCOPED_TRACE(type);
    begin(type);
    carrier(0, 1038, 4);
    // Clears the log and the samples after key on, so that both counts cover just the three frames
    // below.
    log.clear();
    host.clear_samples();
    frames(3);
    int peak = 0;
    for (int16_t v : host.channel(0)) peak = std::max(peak, std::abs(static_cast<int>(v)));
    const int logged = log.count("YM2610-0.CH0 is playing,Check whether the type of the chip is YM2610B\n");
    if (type == SOUND_YM2610) {
      EXPECT_EQ(peak, 0);
      // At least one message per frame, as the skipped channel is reported on each update.
      EXPECT_GE(logged, 3);
    } else {
      EXPECT_GT(peak, 1000);
      EXPECT_EQ(logged, 0);
    }
    sndintrf_stop();
    state_save_registry_clear();
  }
}

TEST_F(Ym2610Glue, BTypeRefusesAStartPastTheFifthSsgSlot) {
  AY8910Config ay{};
  // Four AY8910 slots and two for the YM2610B make six, one more than there are. The failure must
  // also leave no FM chip.
  ay.num = 4;
  ay.clock = 2000000;
  entry(0, SOUND_AY8910, &ay);
  cfg.ssg.num = 2;
  // The second chip needs its own FM level.
  cfg.fm_level[1] = cfg.fm_level[0];
  entry(1, SOUND_YM2610B, &cfg);
  EXPECT_EQ(sndintrf_start(), 1);
  EXPECT_EQ(ym2610_chip, nullptr);
  sndintrf_stop();
  state_save_registry_clear();
  ay.num = 2;  // four slots (and the mixer's 16 channels)
  EXPECT_EQ(sndintrf_start(), 0);
  EXPECT_EQ(ym2610_chip_count, 2);
}

std::vector<int16_t> sine_samples(double amplitude, double freq, double rate, int n) {
  std::vector<int16_t> s(static_cast<size_t>(n));
  // The amplitude must stay within the 16-bit range, as the rounded value is cast without
  // clamping.
  for (int i = 0; i < n; i++) s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * freq * i / rate)));
  return s;
}

TEST_F(Ym2610Glue, AdpcmRatesKeepTheirFrequencies) {
  // ADPCM-A at clock / 432, 1 s of 1000 Hz; Delta-T encoded at 8 kHz, 500 Hz.
  std::vector<uint8_t> a = vorn_test::adpcma_encode(sine_samples(1500, 1000, 8000000 / 432.0, 20000));
  // Start and end registers count 256-byte pages, so the data is filled up to a whole page: 10000
  // bytes become 10240.
  a.resize((a.size() + 0xff) & ~size_t{0xff}, 0x80);
  std::vector<uint8_t> d = vorn_test::deltat_encode(sine_samples(20000, 500, 8000, 9000));
  d.resize((d.size() + 0xff) & ~size_t{0xff}, 0x80);
  region(REGION_SOUND1, a);
  region(REGION_SOUND2, d);
  begin();
  // The end register names the last page played, hence the - 1: 10240 bytes are 40 pages, ending
  // at 39.
  const int a_end = static_cast<int>(a.size() / 256 - 1);
  w(0x110, 0);
  w(0x118, 0);
  w(0x120, a_end & 0xff);
  w(0x128, a_end >> 8);
  w(0x101, 0x3f);
  w(0x108, 0x9f);  // left only
  w(0x100, 0x01);
  const int d_end = static_cast<int>(d.size() / 256 - 1);
  w(0x14, d_end & 0xff);
  w(0x15, d_end >> 8);
  // Delta-N for 8 kHz: 8000 * 65536 / (8000000 / 144) is 9437.2, rounded to 9437.
  w(0x19, 9437 & 0xff);
  w(0x1a, 9437 >> 8);
  w(0x1b, 0xff);
  // The two units play at once on opposite sides, so each tone can be measured on its own.
  w(0x11, 0x40);  // right only
  w(0x10, 0x80);
  host.clear_samples();
  frames(50);
  const std::vector<int16_t> left = host.channel(0);
  const std::vector<int16_t> right = host.channel(1);
  // Skips the start of the tone. The window ends at sample 34768, about 0.79 s, before either
  // sample runs out.
  const std::vector<int16_t> l(left.begin() + 2000, left.begin() + 2000 + 32768);
  const std::vector<int16_t> r(right.begin() + 2000, right.begin() + 2000 + 32768);
  const vorn_test::TonePeak pl = vorn_test::tone_peak(l, 44100);
  const vorn_test::TonePeak pr = vorn_test::tone_peak(r, 44100);
  EXPECT_NEAR(pl.freq, 1000.0, 1.0);
  EXPECT_NEAR(pr.freq, 500.0 * (9437 / 65536.0) * (8000000 / 144.0) / 8000, 0.5);
  EXPECT_NEAR(pr.freq, 500.0, 0.5);
  // A level floor, so that a matching frequency in near silence does not pass.
  EXPECT_GT(pl.db, -40);
  EXPECT_GT(pr.db, -40);
}

}  // namespace
