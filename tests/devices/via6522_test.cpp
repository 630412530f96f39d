// The 6522 VIA on the timer pool of a machine without CPUs, at 1 MHz: the
// timers in cycles (n + 3 a period), PB7, T2 and its pulse mode, the flag and
// enable rules, the control lines and the shift register.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sched/sched_fixture.h"
#include "cpuexec.h"
#include "devices/via6522.h"
#include "driver.h"
#include "machine.h"
#include "state.h"
#include "timer.h"

namespace {

constexpr double kClock = 1000000;
constexpr double kCycle = 1.0 / kClock;

std::string events;
std::vector<double> t2_reports;
std::vector<double> marks;
uint8_t port_input[2];
void note(const std::string& e) { events += e + " "; }
std::string hex(int v) {
  char t[8];
  snprintf(t, sizeof t, "%02x", v & 0xff);
  return t;
}

uint8_t port_a_in(uint32_t) { return port_input[0]; }
uint8_t port_b_in(uint32_t) { return port_input[1]; }
void port_a_out(uint32_t, uint8_t d) { note("A=" + hex(d)); }
void port_b_out(uint32_t, uint8_t d) { note("B=" + hex(d)); }
void ca2_out(uint32_t, uint8_t d) { note("CA2=" + std::to_string(d)); }
void cb2_out(uint32_t, uint8_t d) { note("CB2=" + std::to_string(d)); }
// The interrupt line as a CPU sees it: only its changes are noted.
int irq_line;
void irq(int s) {
  if (s != irq_line) note("IRQ=" + std::to_string(s));
  irq_line = s;
}
void shift_out(int v) { note("SO=" + hex(v)); }
void t2_expired(double s) { t2_reports.push_back(s); }
void shift_out_ext(int v) { note("SX=" + hex(v)); }
void shift_in_ready() { note("SI"); }
void mark(int) { marks.push_back(timer_now()); }

const ViaConfig wired = {port_a_in, port_b_in, nullptr,    nullptr, nullptr,       nullptr,       port_a_out, port_b_out,
                         ca2_out,   cb2_out,   irq,        shift_out, t2_expired, shift_out_ext, shift_in_ready};

class via_Chip : public testing::Test {
 protected:
  void SetUp() override {
    saved_game_ = Machine->gamedrv;
    saved_desc_ = Machine->drv;
    desc_.fps = 60.0f;
    desc_.cpus[0].clock = 2000000;  // the first CPU's clock, replaced by via_set_clock
    game_.name = "via";
    game_.machine = &desc_;
    Machine->gamedrv = &game_;
    Machine->drv = &desc_;
    ASSERT_EQ(cpu_system_init(), 0);
    via_configure(0, &wired);
    via_set_clock(0, kClock);
    via_reset_all();
    events.clear();
    irq_line = 0;
    t2_reports.clear();
    marks.clear();
    port_input[0] = port_input[1] = 0;
  }
  void TearDown() override {
    via_reset_all();
    via_configure(0, nullptr);
    cpu_exit_all();
    state_save_registry_clear();
    Machine->gamedrv = saved_game_;
    Machine->drv = saved_desc_;
  }
  // Lets emulated time run to t, firing the due timers.
  void run_to(double t) {
    timer_add_oneshot(t - timer_now(), 0, mark);
    const size_t want = marks.size() + 1;
    int cpu, cycles;
    for (int guard = 0; marks.size() < want && guard < 100000; ++guard) timer_pick_next(&cpu, &cycles);
  }
  void w(int r, int v) { via_register_write(0, r, v); }
  int r(int reg) { return via_register_read(0, reg); }

  MachineDesc desc_{};
  GameRecord game_{};
  const GameRecord* saved_game_ = nullptr;
  const MachineDesc* saved_desc_ = nullptr;
};

TEST_F(via_Chip, OneShotT1LastsLatchPlusThreeCycles) {
  w(14, 0xc0);  // enable T1
  w(6, 0x10);
  w(5, 0x00);
  const double start = timer_now();
  run_to(start + 18.5 * kCycle);
  EXPECT_EQ(r(13) & VIA_IFR_T1, 0) << "not yet after 18.5 cycles";
  EXPECT_EQ(events, "");
  run_to(start + 19.5 * kCycle);
  EXPECT_EQ(r(13), VIA_IFR_T1 | VIA_IFR_ANY);
  EXPECT_EQ(events, "IRQ=1 ");
  events.clear();
  r(4);  // the T1C-L read clears the flag
  EXPECT_EQ(events, "IRQ=0 ");
  EXPECT_EQ(r(13), 0);
  // The ended one-shot counts on down from 0xFF: the complement of the cycles since.
  const double ended = start + 19 * kCycle;
  run_to(ended + 5.5 * kCycle);
  EXPECT_EQ(r(4), (~5) & 0xff);
  EXPECT_EQ(r(5), ((~5) & 0xffff) >> 8);
}

TEST_F(via_Chip, RunningT1ReadsItsRemainingCycles) {
  w(6, 0x34);
  w(5, 0x12);  // 0x1234 + 3 cycles
  const double start = timer_now();
  run_to(start + 0x100 * kCycle + kCycle / 2);
  const int left = 0x1234 + 3 - 0x100 - 1;  // truncated
  EXPECT_EQ(r(4), left & 0xff);
  EXPECT_EQ(r(5), left >> 8);
}

TEST_F(via_Chip, ContinuousT1TogglesPb7) {
  w(2, 0x80);  // DDRB: PB7 an output
  events.clear();
  w(11, 0xc0);
  w(14, 0xc0);
  w(6, 0x10);
  w(5, 0x00);  // PB7 drops here
  const double start = timer_now();
  run_to(start + 19 * 3 * kCycle + kCycle / 2);
  EXPECT_EQ(events, "B=80 B=00 B=80 IRQ=1 B=00 B=80 ");
  // Further expiries with the flag still set call nothing more.
}

TEST_F(via_Chip, T2OneShotAndRewrite) {
  w(14, 0xa0);
  w(8, 0x20);
  w(9, 0x00);  // 0x20 + 3 cycles
  const double start = timer_now();
  run_to(start + 10 * kCycle);
  w(9, 0x00);  // rewritten after 10 cycles: the elapsed time is reported
  ASSERT_EQ(t2_reports.size(), 1u);
  EXPECT_NEAR(t2_reports[0], 10 * kCycle, 1e-12);
  run_to(start + 10 * kCycle + 35 * kCycle + kCycle / 2);
  ASSERT_EQ(t2_reports.size(), 2u);
  EXPECT_NEAR(t2_reports[1], 35 * kCycle, 1e-12);
  EXPECT_EQ(r(13), VIA_IFR_T2 | VIA_IFR_ANY);
  EXPECT_EQ(events, "IRQ=1 ");
}

TEST_F(via_Chip, T2CountingPulsesRunsNoTimer) {
  w(11, 0x20);
  w(8, 0x34);
  w(9, 0x12);
  run_to(timer_now() + 0x2000 * kCycle);
  EXPECT_EQ(r(8), 0x34);
  EXPECT_EQ(r(9), 0x12);
  EXPECT_EQ(r(13), 0);
  EXPECT_TRUE(t2_reports.empty());
}

TEST_F(via_Chip, LatchesOutliveTheReset) {
  via_configure(1, &wired);
  via_reset_all();
  EXPECT_EQ(via_register_read(1, 6), 0xf3);
  EXPECT_EQ(via_register_read(1, 7), 0xb5);
  via_configure(1, nullptr);
  // T2's latch 0xFFFF: writing only its high byte starts a period of 0xFFFF + 3 cycles.
  w(9, 0xff);
  const double start = timer_now();
  run_to(start + 0x10002 * kCycle + kCycle / 2);
  ASSERT_EQ(t2_reports.size(), 1u);
  EXPECT_NEAR(t2_reports[0], 0x10002 * kCycle, 1e-9);
}

TEST_F(via_Chip, ContinuousT1WithoutATimerAndALatchOfZeroCountsAsIf0x10000) {
  w(11, 0x40);           // continuous: a timer starts
  via_configure(0, &wired);  // a new machine: the timer is forgotten, the ACR stays
  via_set_clock(0, kClock);
  w(6, 0x00);
  w(7, 0x00);            // latch 0, no timer started
  const double start = timer_now();
  run_to(start + 7.5 * kCycle);
  // (L - (c mod L) - 1) with L = 0x10000 and c = 7 cycles since the start.
  EXPECT_EQ(r(4), (0x10000 - 7 - 1) & 0xff);
  EXPECT_EQ(r(5), (0x10000 - 7 - 1) >> 8);
  via_reset_all();
  via_configure(0, nullptr);  // the forgotten timer belongs to no chip now
}

TEST_F(via_Chip, ResetFreesRunningTimers) {
  w(14, 0xc0);
  w(6, 0x10);
  w(5, 0x00);
  const int active = timer_active_count();
  via_reset_all();
  EXPECT_EQ(timer_active_count(), active - 1);
  run_to(timer_now() + 100 * kCycle);
  EXPECT_EQ(r(13), 0) << "no early flag in the re-programmed chip";
}

TEST_F(via_Chip, FlagsEnablesAndLines) {
  struct Step {
    int op;  // 'w' write, 'r' read (value checked unless -1), 'a' CA1, 'c' CA2, 'b' CB1
    int reg_or_level;
    int value;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* events;
  } cases[] = {
      {"IER 0x82 and an active CA1 edge assert irq; IFR 0x02 releases it",
       {{'w', 14, 0x82}, {'a', 1, 0}, {'a', 0, 0}, {'r', 13, 0x82}, {'w', 13, 0x02}, {'r', 13, 0x00}},
       "IRQ=1 IRQ=0 "},
      {"IFR 0x80 clears every flag",
       {{'w', 14, 0x82}, {'a', 1, 0}, {'a', 0, 0}, {'w', 13, 0x80}, {'r', 13, 0x00}}, "IRQ=1 IRQ=0 "},
      {"CA1 rising edge with PCR bit 0", {{'w', 12, 0x01}, {'w', 14, 0x82}, {'a', 1, 0}, {'w', 13, 0x80}},
       "IRQ=1 IRQ=0 "},
      {"IER 0x7F disables all and releases",
       {{'w', 12, 0x01}, {'w', 14, 0x82}, {'a', 1, 0}, {'w', 14, 0x7f}, {'r', 14, 0x80}, {'r', 13, 0x02}},
       "IRQ=1 IRQ=0 "},
      {"register 14 reads bit 7 set", {{'w', 14, 0x85}, {'r', 14, 0x85}}, ""},
      {"PCR 0x0E and 0x0C drive CA2 high and low", {{'w', 12, 0x0e}, {'w', 12, 0x0e}, {'w', 12, 0x0c}},
       "CA2=1 CA2=0 "},
      {"PCR 0xE0 and 0xC0 drive CB2", {{'w', 12, 0xe0}, {'w', 12, 0xc0}}, "CB2=1 CB2=0 "},
      {"CA2 handshake: a register-1 read drives it low, the next active CA1 edge high, register 15 leaves it",
       {{'w', 12, 0x08}, {'a', 1, 0}, {'a', 0, 0}, {'r', 1, -1}, {'r', 15, -1}, {'a', 1, 0}, {'a', 0, 0},
        {'r', 15, -1}},
       "CA2=1 CA2=0 CA2=1 "},
      {"CB2 handshake: a register-0 write drives it low",
       {{'w', 12, 0x80}, {'b', 1, 0}, {'b', 0, 0}, {'w', 0, 0x00}}, "CB2=1 CB2=0 "},
      {"independent CA2 keeps its flag across port reads",
       {{'w', 12, 0x02}, {'c', 1, 0}, {'c', 0, 0}, {'r', 1, -1}, {'r', 13, 0x01}}, ""},
      {"dependent CA2 loses its flag on a port read",
       {{'w', 12, 0x00}, {'c', 1, 0}, {'c', 0, 0}, {'r', 13, 0x01}, {'r', 1, -1}, {'r', 13, 0x00}}, ""},
      {"register 15 clears no flag", {{'a', 1, 0}, {'a', 0, 0}, {'r', 15, -1}, {'r', 13, 0x02}}, ""},
      {"port writes through DDR", {{'w', 3, 0x0f}, {'w', 1, 0x35}, {'w', 15, 0x36}}, "A=00 A=05 A=06 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    via_reset_all();
    events.clear();
    irq_line = 0;
    for (const Step& s : c.steps) {
      switch (s.op) {
        case 'w': w(s.reg_or_level, s.value); break;
        case 'r': {
          const int v = r(s.reg_or_level);
          if (s.value >= 0) {
            EXPECT_EQ(v, s.value) << "register " << s.reg_or_level;
          }
          break;
        }
        case 'a': via_set_ca1(0, s.reg_or_level); break;
        case 'b': via_set_cb1(0, s.reg_or_level); break;
        case 'c': via_set_ca2(0, s.reg_or_level); break;
      }
    }
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(via_Chip, PortALatchedAtTheActiveCa1Edge) {
  w(11, 0x01);
  port_input[0] = 0x5a;
  via_set_ca1(0, 1);
  via_set_ca1(0, 0);  // latched here
  port_input[0] = 0x11;
  EXPECT_EQ(r(1), 0x5a);
  w(11, 0x00);
  EXPECT_EQ(r(1), 0x11);
}

TEST_F(via_Chip, ShiftRegisterModes) {
  w(14, 0x84);
  w(11, 0x18);  // mode 6
  w(10, 0x3c);
  w(11, 0x1c);  // mode 7
  w(10, 0xc3);
  EXPECT_EQ(r(13) & VIA_IFR_SR, VIA_IFR_SR);
  w(13, 0x7f);
  w(11, 0x0c);  // mode 3
  via_shift_in(0, 0x99);
  EXPECT_EQ(r(10), 0x99);
  EXPECT_EQ(events, "SO=3c SX=c3 IRQ=1 IRQ=0 SI IRQ=1 ");
}

TEST_F(via_Chip, ChipsOutsideTheRangeAreIgnored) {
  via_configure(8, &wired);
  via_register_write(8, 14, 0xff);
  via_set_ca1(8, 1);
  EXPECT_EQ(via_register_read(8, 14), 0);
  EXPECT_EQ(via3_read(14), 0x80);
  EXPECT_EQ(events, "");
}

TEST_F(via_Chip, HandlerFamilies) {
  via0_write(3, 0xff);
  EXPECT_EQ(events, "A=00 ");
  via6_port_a_in(0, 0x3c);
  EXPECT_EQ(via6_port_a_in_read(0), 0x3c);
  via6_port_b_in(0, 0xc3);
  EXPECT_EQ(via6_port_b_in_read(0), 0xc3);
  EXPECT_EQ(via_port_a_input(0), 0) << "chip 0 untouched";
  via6_cb1_in(0, 9);
  EXPECT_EQ(via6_cb1_read(0), 1);
  via6_ca1_in(0, 1);
  EXPECT_EQ(via6_ca1_read(0), 1);
  via6_ca2_in(0, 1);
  EXPECT_EQ(via6_ca2_read(0), 1);
  via6_cb2_in(0, 1);
  EXPECT_EQ(via6_cb2_read(0), 1);
}

// The scripted fake CPU at 2 MHz reads the VIA at 1 MHz: its reads fall
// between VIA cycles, and the counters truncate.
class via_Scripted : public sched_test::SchedFixture {
 protected:
  void SetUp() override {
    desc.cpus[0].clock = 2000000;
    start();
    via_configure(0, &wired);
    via_set_clock(0, kClock);
    via_reset_all();
    events.clear();
    irq_line = 0;
  }
  void TearDown() override {
    via_reset_all();
    via_configure(0, nullptr);
  }
};

TEST_F(via_Scripted, ReadsFallBetweenViaCycles) {
  int running = -1, flags = -1, ended = -1, ended_high = -1;
  fake.script(0) = {
      {0, [] {
         via_register_write(0, 14, 0xc0);
         via_register_write(0, 6, 0x10);
         via_register_write(0, 5, 0x00);  // 19 VIA cycles from here
       }},
      {11, [&] { running = via_register_read(0, 5) << 8 | via_register_read(0, 4); }},  // 5.5 us
      // An instruction that crosses the expiry ends the slice; the timer fires
      // before the next one.
      {28, nullptr},                                                                      // 19.5 us
      {3, [&] { flags = via_register_read(0, 13); }},                                    // 21 us
      {7, [&] {                                                                          // 24.5 us
         ended_high = via_register_read(0, 5);
         ended = via_register_read(0, 4);
       }},
  };
  run_frames(1);
  EXPECT_EQ(running, 13) << "19 - 5.5 cycles left, truncated";
  EXPECT_EQ(flags, VIA_IFR_T1 | VIA_IFR_ANY);
  EXPECT_EQ(ended, (~5) & 0xff) << "5.5 cycles since the end, truncated";
  EXPECT_EQ(ended_high, ((~5) & 0xffff) >> 8);
  EXPECT_EQ(events, "IRQ=1 IRQ=0 ");
}

}  // namespace
