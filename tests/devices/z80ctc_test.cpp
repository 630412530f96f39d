// The Z80 CTC on the timer pool of a machine without CPUs: periods from the
// datasheet's formula (prescaler x time constant / clock, constant 0 = 256),
// counter and trigger modes, reads, and the daisy-chain state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpuexec.h"
#include "devices/z80ctc.h"
#include "driver.h"
#include "machine.h"
#include "state.h"
#include "support/log_capture.h"
#include "timer.h"

namespace {

constexpr int kClock = 4000000;

std::vector<double> pulses[3];  // emulated times of the zero-count pulses per channel
int pulse_level[3];
std::vector<int> irq_states;
std::vector<double> marks;

template <int N>
void zero_count(uint32_t offset, uint8_t data) {
  EXPECT_EQ(offset, 0u);
  if (data) pulses[N].push_back(timer_now());
  pulse_level[N] = data;
}
void ctc_irq(int state) { irq_states.push_back(state); }
void mark(int) { marks.push_back(timer_now()); }

class devices_Ctc : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& p : pulses) p.clear();
    irq_states.clear();
    marks.clear();
    saved_game_ = Machine->gamedrv;
    saved_desc_ = Machine->drv;
    desc_.fps = 60.0f;
    game_.name = "ctc";
    game_.machine = &desc_;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    ASSERT_EQ(cpu_system_init(), 0);
    config_.count = 1;
    config_.clock[0] = kClock;
    config_.interrupt[0] = ctc_irq;
    config_.zero_count0[0] = zero_count<0>;
    config_.zero_count1[0] = zero_count<1>;
    config_.zero_count2[0] = zero_count<2>;
  }
  void TearDown() override {
    cpu_exit_all();
    state_save_registry_clear();
    Machine->gamedrv = saved_game_;
    Machine->drv = saved_desc_;
  }

  void start() {
    ctc_init(&config_);
    irq_states.clear();
  }
  // Fires due timers until the channel has given n pulses (or nothing is due).
  void run_until_pulses(int channel, size_t n) {
    int cpu, cycles;
    for (int guard = 0; pulses[channel].size() < n && guard < 100000; ++guard) timer_pick_next(&cpu, &cycles);
  }
  // Lets time run to t.
  void run_to(double t) {
    timer_add_oneshot(t - timer_now(), 0, mark);
    const size_t want = marks.size() + 1;
    int cpu, cycles;
    for (int guard = 0; marks.size() < want && guard < 100000; ++guard) timer_pick_next(&cpu, &cycles);
  }

  CtcConfig config_{};
  MachineDesc desc_{};
  GameRecord game_{};
  const GameRecord* saved_game_ = nullptr;
  const MachineDesc* saved_desc_ = nullptr;
  vorn_test::LogCapture log_;
};

TEST_F(devices_Ctc, TimerPeriodsFollowPrescalerConstantAndClock) {
  struct Case {
    int control, constant;
    double period;
  };
  const Case cases[] = {
      {0x05, 0, 256 * 16.0 / kClock},    // 1.024 ms
      {0x25, 0, 256 * 256.0 / kClock},   // 16.384 ms
      {0x05, 1, 16.0 / kClock},          // 4 us
      {0x25, 125, 125 * 256.0 / kClock}, // 8 ms
      {0x07, 250, 250 * 16.0 / kClock},  // the reset bit in the same word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.control << " " << std::dec << c.constant);
    cpu_exit_all();
    ASSERT_EQ(cpu_system_init(), 0);
    pulses[1].clear();
    start();
    ctc_write(0, 1, c.control);
    ctc_write(0, 1, c.constant);
    EXPECT_NEAR(ctc_period(0, 1), c.period, c.period * 1e-12);
    run_until_pulses(1, 4);
    ASSERT_EQ(pulses[1].size(), 4u);
    for (int k = 0; k < 4; k++) EXPECT_NEAR(pulses[1][k], (k + 1) * c.period, 1e-9) << "pulse " << k;
    EXPECT_EQ(pulse_level[1], 0) << "each pulse ends low";
    EXPECT_TRUE(irq_states.empty()) << "interrupts are off";
  }
}

TEST_F(devices_Ctc, PeriodIsZeroInResetAndInCounterMode) {
  start();
  EXPECT_EQ(ctc_period(0, 0), 0.0);  // after reset
  ctc_write(0, 0, 0x45);
  ctc_write(0, 0, 10);
  EXPECT_EQ(ctc_period(0, 0), 0.0);
  EXPECT_TRUE(log_.contains("CTC 0 is CounterMode : Can't calcrate period\n")) << log_.text();
  EXPECT_TRUE(log_.contains("CTC ch.0 mode = 45\n")) << log_.text();
}

TEST_F(devices_Ctc, CounterModeCountsActiveEdgesOnly) {
  start();
  ctc_write(0, 0, 0x4d);  // counter, falling edge
  ctc_write(0, 0, 3);
  struct Step {
    int level, pulses, counter;
  };
  const Step steps[] = {
      {1, 0, 3},  // rising: not active
      {0, 0, 2}, {0, 0, 2},  // falling, then the same level again
      {1, 0, 2}, {1, 0, 2}, {0, 0, 1},
      {0xff, 0, 1}, {0, 1, 3},  // any non-zero value is high; the third falling edge fires and reloads
      {1, 1, 3}, {0, 1, 2},
  };
  for (const Step& s : steps) {
    ctc0_trigger0_write(0, static_cast<uint8_t>(s.level));
    EXPECT_EQ(pulses[0].size(), static_cast<size_t>(s.pulses)) << "level " << s.level;
    EXPECT_EQ(ctc_read(0, 0), s.counter) << "level " << s.level;
  }
  EXPECT_EQ(timer_active_count(), 0) << "counter mode runs no timer";
}

TEST_F(devices_Ctc, RisingEdgeCounterAndZeroCountChaining) {
  config_.zero_count0[0] = ctc0_trigger1_write;  // channel 0's zero count clocks channel 1
  start();
  ctc_write(0, 0, 0x05);
  ctc_write(0, 0, 10);  // 40 us
  ctc_write(0, 1, 0x55);  // counter, rising edge
  ctc_write(0, 1, 4);
  run_to(10 * 40e-6 + 1e-6);
  EXPECT_EQ(pulses[1].size(), 2u);  // 10 zero counts of channel 0, 4 each
  EXPECT_EQ(ctc_read(0, 1), 2);
}

TEST_F(devices_Ctc, TriggerStartWaitsForTheActiveEdge) {
  start();
  ctc_write(0, 2, 0x0d);  // timer, start on trigger, falling edge
  ctc_write(0, 2, 100);   // 400 us
  EXPECT_EQ(ctc_chips[0].channel[2].timer, nullptr);
  EXPECT_EQ(ctc_read(0, 2), 0);
  run_to(0.01);
  EXPECT_TRUE(pulses[2].empty());
  ctc0_trigger2_write(0, 1);  // rising: not the active edge
  run_to(0.02);
  EXPECT_TRUE(pulses[2].empty());
  log_.clear();
  ctc0_trigger2_write(0, 0);  // falling: starts the timer
  EXPECT_TRUE(log_.contains("CTC clock 250000.000000\n")) << log_.text();
  EXPECT_EQ(ctc_chips[0].channel[2].mode & CTC_WAITING, 0);
  run_until_pulses(2, 2);
  ASSERT_EQ(pulses[2].size(), 2u);
  EXPECT_NEAR(pulses[2][0], 0.02 + 400e-6, 1e-9);
  EXPECT_NEAR(pulses[2][1], 0.02 + 800e-6, 1e-9);
  // Later edges neither restart the running timer nor count.
  ctc0_trigger2_write(0, 1);
  ctc0_trigger2_write(0, 0);
  run_until_pulses(2, 3);
  EXPECT_NEAR(pulses[2][2], 0.02 + 1200e-6, 1e-9);
}

TEST_F(devices_Ctc, ResetBitStopsTheTimerAndDropsTheRequest) {
  start();
  ctc_write(0, 1, 0x85);  // interrupt, timer, prescaler 16
  ctc_write(0, 1, 50);
  run_until_pulses(1, 1);
  EXPECT_EQ(ctc_chips[0].channel[1].daisy_state, 1);
  EXPECT_EQ(irq_states, std::vector<int>{1});
  ctc_write(0, 1, 0x85);  // a control word without the reset bit leaves the timer
  EXPECT_NE(ctc_chips[0].channel[1].timer, nullptr);
  ctc_write(0, 1, 50);
  ctc_write(0, 1, 0x03);
  EXPECT_EQ(ctc_chips[0].channel[1].timer, nullptr);
  EXPECT_EQ(ctc_chips[0].channel[1].daisy_state, 0);
  EXPECT_EQ(irq_states, (std::vector<int>{1, 0}));
  EXPECT_EQ(timer_active_count(), 0);
  const size_t before = pulses[1].size();
  run_to(0.05);
  EXPECT_EQ(pulses[1].size(), before);
}

TEST_F(devices_Ctc, TimerOffMaskKeepsATimerOff) {
  config_.timer_off_mask[0] = 0x4;
  start();
  ctc_write(0, 2, 0x05);
  ctc_write(0, 2, 1);
  ctc_write(0, 0, 0x05);
  ctc_write(0, 0, 1);
  EXPECT_EQ(ctc_chips[0].channel[2].timer, nullptr);
  EXPECT_NE(ctc_chips[0].channel[0].timer, nullptr);
  EXPECT_NEAR(ctc_period(0, 2), 4e-6, 1e-15);
  run_to(0.001 + 2e-6);
  EXPECT_TRUE(pulses[2].empty());
  EXPECT_EQ(pulses[0].size(), 250u);  // 1 ms / 4 us
}

TEST_F(devices_Ctc, VectorWordActsOnChannelZeroOnly) {
  start();
  ctc_write(0, 1, 0x20);
  ctc_write(0, 3, 0x30);
  EXPECT_EQ(ctc_chips[0].vector, 0);
  EXPECT_EQ(ctc_chips[0].channel[1].mode, CTC_RESET) << "a vector word is no control word";
  ctc_write(0, 0, 0x5e);
  EXPECT_EQ(ctc_chips[0].vector, 0x58);
  EXPECT_TRUE(log_.contains("CTC Vector = 58\n")) << log_.text();
}

TEST_F(devices_Ctc, ReadsGiveTheCounterOrTheUnitsLeft) {
  start();
  ctc_write(0, 0, 0x45);  // counter mode, constant 0 = 256
  ctc_write(0, 0, 0);
  EXPECT_EQ(ctc_read(0, 0), 256);
  EXPECT_EQ(ctc0_read(0), 0) << "the handler gives the low byte";
  ctc_write(0, 1, 0x05);  // timer, 4 us a unit
  ctc_write(0, 1, 100);
  ctc_write(0, 2, 0x25);  // timer, 64 us a unit
  ctc_write(0, 2, 200);
  struct Case {
    double at;
    int channel1, channel2;
  };
  // Half-way between unit edges, where truncation is exact.
  const Case cases[] = {{10.5 * 4e-6, 90, 200}, {99.5 * 4e-6, 1, 194}, {130.5 * 4e-6, 70, 192}};
  for (const Case& c : cases) {
    run_to(c.at);
    EXPECT_EQ(ctc_read(0, 1), c.channel1) << c.at;
    EXPECT_EQ(ctc0_read(2), c.channel2) << c.at;
  }
  log_.clear();
  ctc_read(0, 1);
  EXPECT_EQ(log_.text(), "CTC clock 250000.000000\n");
  EXPECT_EQ(ctc_read(0, 3), 0) << "no timer";
}

TEST_F(devices_Ctc, EmptyTimerPoolLeavesTheChannelIdle) {
  start();
  while (timer_add_oneshot(10.0, 0, mark) != nullptr) {
  }
  ctc_write(0, 0, 0x85);
  ctc_write(0, 0, 1);
  EXPECT_EQ(ctc_chips[0].channel[0].timer, nullptr);
  EXPECT_EQ(ctc_read(0, 0), 0);
  ctc_write(0, 0, 0x03);  // a reset with no timer to remove
  EXPECT_EQ(ctc_chips[0].channel[0].timer, nullptr);
}

TEST_F(devices_Ctc, DaisyAckServiceAndReti) {
  start();
  ctc_write(0, 0, 0x40);  // vector
  for (int ch : {0, 2, 3}) {
    ctc_write(0, ch, 0xa7);
    ctc_write(0, ch, 0);
  }
  ASSERT_TRUE(irq_states.empty());
  struct Step {
    const char* what;
    int fire;    // channel whose zero count comes, or -1
    int action;  // 0 none, 1 ack, 2 reti
    int vector;  // expected from an ack
    int state;   // the callback's last state
  };
  const Step steps[] = {
      {"channel 2 requests", 2, 0, 0, 1},
      {"ack serves channel 2", -1, 1, 0x44, 2},
      {"channel 3's request is hidden", 3, 0, 0, 2},
      {"channel 0's request is not", 0, 0, 0, 3},
      {"ack serves channel 0 first", -1, 1, 0x40, 2},
      {"reti frees channel 0", -1, 2, 0, 2},
      {"reti frees channel 2, channel 3 shows", -1, 2, 0, 1},
      {"ack serves channel 3", -1, 1, 0x46, 2},
      {"reti", -1, 2, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    irq_states.clear();
    if (s.fire >= 0) ctc_timer_fired(s.fire);
    if (s.action == 1) {
      EXPECT_EQ(ctc_daisy_ack(0), s.vector);
    } else if (s.action == 2) {
      ctc_daisy_reti(0);
    }
    ASSERT_FALSE(irq_states.empty());
    EXPECT_EQ(irq_states.back(), s.state);
  }
  log_.clear();
  EXPECT_EQ(ctc_daisy_ack(0), 0x40);
  EXPECT_EQ(log_.text(), "CTC entry INT : non IRQ\n");
}

TEST_F(devices_Ctc, ChipsOutsideTheArraysAndTooManyChips) {
  config_.count = 3;
  config_.clock[1] = 1000000;
  ctc_init(&config_);
  EXPECT_TRUE(log_.contains("CTC: 3 chips asked, 2 emulated\n")) << log_.text();
  EXPECT_DOUBLE_EQ(ctc_chips[1].period16, 16e-6);
  for (int chip : {-1, 2, 1000}) {
    ctc_write(chip, 0, 0x05);
    ctc_trigger_write(chip, 0, 0, 1);
    ctc_reset(chip);
    ctc_daisy_reti(chip);
    EXPECT_EQ(ctc_read(chip, 0), 0);
    EXPECT_EQ(ctc_period(chip, 0), 0.0);
    EXPECT_EQ(ctc_daisy_ack(chip), 0);
  }
  ctc_timer_fired(-1);
  ctc_timer_fired(8);
  // The second chip's handlers reach it.
  ctc1_write(2, 0x25);
  ctc1_write(2, 4);
  EXPECT_NEAR(ctc_period(1, 2), 4 * 256e-6, 1e-15);
  ctc1_reset();
  EXPECT_EQ(ctc_chips[1].channel[2].mode, CTC_RESET);
  EXPECT_EQ(ctc_chips[1].channel[2].timer, nullptr);
}

}  // namespace
