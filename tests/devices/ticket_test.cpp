// The ticket dispenser on a running synthetic machine: the motor starts 5 ms
// into the run, each status phase lasts 200 ms, and the status, the count
// and the host's LED 2 are looked at the end of every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common.h"
#include "cpuexec.h"
#include "devices/ticket.h"
#include "machine.h"
#include "support/fake_cpu.h"
#include "support/headless_host.h"
#include "support/synthetic_games.h"
#include "support/temp_dir.h"
#include "timer.h"

using namespace vorn_test;

namespace {

struct Polarity {
  int motor_high, status_high;
};
Polarity polarity;
HeadlessHost* host_seen;

struct Sample {
  double time;
  int status, count;
  bool led;
};
std::vector<Sample> samples;
double motor_on_time, motor_off_time;

uint8_t motor_on() { return polarity.motor_high ? 0x80 : 0x00; }
uint8_t motor_off() { return polarity.motor_high ? 0x7f : 0xff; }  // other bits do not matter

void init_dispenser() { ticket_init(200, polarity.motor_high, polarity.status_high); }

void frame_end() {
  const int frame = cpu_frame_count();
  samples.push_back({timer_now(), ticket_status_read(), static_cast<int>(ticket_dispenser_count),
                     (host_seen->last_leds() & 4) != 0});
  if (frame == 6) ticket_motor_write(0, motor_on());  // again: the timer runs on
  if (frame == 66) {
    motor_off_time = timer_now();
    ticket_motor_write(0, motor_off());
  }
}

TEST(devices_Ticket, DispensesOnTheEmulatedClockForEveryPolarity) {
  for (const Polarity p : {Polarity{1, 1}, Polarity{1, 0}, Polarity{0, 1}, Polarity{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "motor high " << p.motor_high << ", status high " << p.status_high);
    polarity = p;
    samples.clear();
    TempDir dir;
    FakeCpu fake(CPU_Z80);
    HeadlessHost host;
    host_seen = &host;
    host.quit_after_frames(90);
    SyntheticGame game("ticket");
    game.game.driver_init = init_dispenser;
    game.machine.on_frame_end = frame_end;
    GameListScope list{&game.game};
    fake.script(0).push_back({5000, [] {
                                motor_on_time = timer_now();
                                ticket_motor_write(0, motor_on());
                              }});
    testing::internal::CaptureStdout();
    ASSERT_EQ(game_session_run(0), 0);
    testing::internal::GetCapturedStdout();

    const int on = p.status_high ? 0x80 : 0x00;
    EXPECT_NEAR(motor_on_time, 0.005, 1e-9);
    ASSERT_EQ(samples.size(), 90u);
    for (const Sample& s : samples) {
      SCOPED_TRACE(s.time);
      // Phases end at 205, 405, 605 ... ms; frames end 5 ms or more away.
      const double until = std::min(s.time, motor_off_time);
      const int toggles = until < motor_on_time ? 0 : static_cast<int>(std::floor((until - motor_on_time) / 0.2));
      EXPECT_EQ(s.status, toggles % 2 ? on : on ^ 0x80);
      EXPECT_EQ(s.count, (toggles + 1) / 2) << "a ticket at 205, 605, 1005 ms";
      EXPECT_EQ(s.led, s.time <= motor_off_time && toggles % 2 == 1);
    }
    EXPECT_EQ(samples.back().count, 3);
  }
}

TEST(devices_Ticket, InitSetsTheIdleStatus) {
  ticket_dispenser_count = 9;
  ticket_init(100, 1, 1);
  EXPECT_EQ(ticket_status_read(), 0x00);
  EXPECT_EQ(ticket_dispenser_count, 0u);
  ticket_init(100, 1, 0);
  EXPECT_EQ(ticket_status_read(), 0x80);
  ticket_motor_write(0, 0x00);  // motor off while off: nothing to stop
  EXPECT_EQ(ticket_status_read(), 0x80);
}

}  // namespace
