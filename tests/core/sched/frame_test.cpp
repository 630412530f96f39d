// Frame timing of the scheduler on a machine with two fake CPUs: vblank and
// timed interrupts, the frame update, the watchdog, resets, the frame and
// cycle queries, the "cpu" save-state items.
#include <cmath>
#include <string>
#include <vector>

#include "sched_fixture.h"

namespace {

using namespace sched_test;

// One recorded call of an interrupt generator: the emulated time it came at and, for vblank
// generators, the value of cpu_getiloops() during the call.
struct IntCall {
  double time;
  int iloops;
};
// Indexed by CPU number. The generators are plain function pointers without arguments and cannot
// capture a test's locals, so they record here.
std::vector<IntCall> int_calls[2];

// The template parameter tells the generator which CPU it stands for, since it gets no argument.
// Returning IRQ_RESULT_NONE asks for no interrupt, so the recording does not disturb the CPU
// cores.
template <int CPU>
int vblank_gen() {
  int_calls[CPU].push_back({timer_now(), cpu_getiloops()});
  return IRQ_RESULT_NONE;
}

template <int CPU>
int timed_gen() {
  // The stored 0 is only a filler; the timed tests check the time alone.
  int_calls[CPU].push_back({timer_now(), 0});
  return IRQ_RESULT_NONE;
}

class sched_Frames : public SchedFixture {
 protected:
  // The call logs are globals and outlive a test, while googletest builds a new fixture object for
  // each one, so clearing here gives each test empty logs.
  sched_Frames() {
    int_calls[0].clear();
    int_calls[1].clear();
  }
};

// ---- vblank interrupts

struct VblankCase {
  // Vblank interrupts per frame of CPU 0 and CPU 1.
  int n0, n1;
};

class sched_VblankCounts : public sched_Frames, public ::testing::WithParamInterface<VblankCase> {};

TEST_P(sched_VblankCounts, EachCpuGetsItsCountPerFrameEvenlySpaced) {
  const VblankCase c = GetParam();
  desc.cpus[0].vblank_interrupt = vblank_gen<0>;
  desc.cpus[0].vblank_interrupts_per_frame = c.n0;
  desc.cpus[1].vblank_interrupt = vblank_gen<1>;
  desc.cpus[1].vblank_interrupts_per_frame = c.n1;
  start();
  const int frames = 3;
  run_frames(frames);

  ASSERT_EQ(frame_times.size(), static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) EXPECT_NEAR(frame_times[f], (f + 1) * kFrame, kTol);

  const int counts[2] = {c.n0, c.n1};
  for (int cpu = 0; cpu < 2; ++cpu) {
    const int n = counts[cpu];
    // This must be an ASSERT because the loop below indexes the log up to frames * n. With n = 0
    // the log has to be empty and the loop body, which divides by n, is not entered.
    ASSERT_EQ(int_calls[cpu].size(), static_cast<size_t>(frames * n)) << "cpu " << cpu;
    for (int k = 0; k < frames * n; ++k) {
      // With n = 3, calls 0, 1 and 2 come at 1/3, 2/3 and 3/3 of the first frame with iloops 2, 1
      // and 0; call 3 belongs to the second frame and reads 2 again. The last call of a frame
      // falls on the frame boundary.
      EXPECT_NEAR(int_calls[cpu][k].time, (k + 1) * kFrame / n, kTol) << "cpu " << cpu << " call " << k;
      // iloops counts the calls still to come in this frame.
      EXPECT_EQ(int_calls[cpu][k].iloops, n - 1 - k % n) << "cpu " << cpu << " call " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, sched_VblankCounts,
                         ::testing::Values(VblankCase{1, 0}, VblankCase{2, 3}, VblankCase{262, 1}, VblankCase{4, 4},
                                           VblankCase{0, 0}));

TEST_F(sched_Frames, VblankInterruptReachesTheCoreAsAHeldLine) {
  // A Z80-like row: interrupt() gives the stored vector byte.
  CpuInterface row = vorn_test::FakeCpu::row(CPU_Z80);
  row.default_irq_line = -1000;
  cpuintrf_replace_row(CPU_Z80, row);
  desc.cpus[1].vblank_interrupt = interrupt;
  desc.cpus[1].vblank_interrupts_per_frame = 1;
  start();
  run_frames(2);
  // Each frame: a hold of line 0 with vector 0xff, taken once and lowered by
  // the acknowledge.
  auto acks = events_of(FakeCpuEvent::ACK, 1);
  // Frame 1's interrupt comes at its end, so CPU 1 takes it while running frame 2. The one at the
  // end of frame 2 may get no further slice before the run stops, so only one acknowledge is
  // required.
  ASSERT_GE(acks.size(), 1u);
  EXPECT_EQ(acks[0].a, 0);
  EXPECT_EQ(acks[0].b, 0xff);
  auto lines = events_of(FakeCpuEvent::SET_IRQ_LINE, 1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].a, 0);
  EXPECT_EQ(lines[0].b, 1);
  EXPECT_EQ(lines[1].a, 0);
  EXPECT_EQ(lines[1].b, 0);
  // The line is raised on the CPU whose generator returned the interrupt, so CPU 0 must see no
  // line change.
  EXPECT_EQ(events_of(FakeCpuEvent::SET_IRQ_LINE, 0).size(), 0u);
}

// ---- timed interrupts

struct TimedCase {
  // The value put into timed_interrupts_per_second, and the time in seconds expected between two
  // calls.
  int rate;
  double period;
};

class sched_TimedRates : public sched_Frames, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(sched_TimedRates, FireAtTheirPeriod) {
  const TimedCase c = GetParam();
  desc.cpus[1].timed_interrupt = timed_gen<1>;
  desc.cpus[1].timed_interrupts_per_second = c.rate;
  start();
  const int frames = 2;
  run_frames(frames);
  const double end = frame_times.back();
  // The 1e-6 keeps a quotient that should be whole from being floored one too low. At 1024 calls a
  // second, two frames of 1/64 s hold exactly 32 periods, so the last call coincides with the last
  // update and may or may not be recorded; hence the tolerance of one call below.
  const auto expected = static_cast<size_t>(std::floor(end / c.period + 1e-6));
  ASSERT_NEAR(static_cast<double>(int_calls[1].size()), static_cast<double>(expected), 1.0);
  for (size_t k = 0; k < int_calls[1].size(); ++k)
    EXPECT_NEAR(int_calls[1][k].time, (k + 1) * c.period, 1e-9) << "call " << k;
  EXPECT_TRUE(int_calls[0].empty());
}

// The meaning of the number changes between 49999 and 50000. At 49999 it is still a rate in calls
// per second, while 50000 and 100000 are read as periods in nanoseconds, giving 50 and 100
// microseconds.
INSTANTIATE_TEST_SUITE_P(Rates, sched_TimedRates,
                         ::testing::Values(TimedCase{250, 0.004}, TimedCase{100000, 100e-6},
                                           TimedCase{49999, 1.0 / 49999}, TimedCase{50000, 50e-6},
                                           TimedCase{1024, 1.0 / 1024}));

TEST_F(sched_Frames, NoTimedRateNoCalls) {
  desc.cpus[1].timed_interrupt = timed_gen<1>;
  // A rate of zero switches the timed interrupt off even though a handler is set.
  desc.cpus[1].timed_interrupts_per_second = 0;
  start();
  run_frames(2);
  EXPECT_TRUE(int_calls[1].empty());
}

// ---- frame update at the start or the end of vblank

struct VblankPhaseCase {
  uint32_t attributes;
  int vblank_us;
  int interrupts;  // vblank interrupts of CPU 0
};

class sched_FramePhase : public sched_Frames, public ::testing::WithParamInterface<VblankPhaseCase> {};

// Global for the same reason as int_calls, but the fixture does not clear it, so a test that uses
// it has to clear it first.
std::vector<int> vblank_seen;
std::vector<double> vblank_end_seen;
int in_vblank_gen() {
  vblank_seen.push_back(cpu_in_vblank());
  return IRQ_RESULT_NONE;
}

TEST_P(sched_FramePhase, UpdateAtVblankStartOrAtItsEnd) {
  const VblankPhaseCase c = GetParam();
  const float fps = 59.633331f;
  // Computed from the float and not from a double literal, so that the expected times carry the
  // same rounding as desc.fps. That rounding alone could shift the fourth frame by more than the
  // 1e-9 tolerance.
  const double frame = 1.0 / fps;
  desc.fps = fps;
  desc.vblank_duration = c.vblank_us;
  desc.video_attributes = c.attributes;
  desc.cpus[0].vblank_interrupt = vblank_gen<0>;
  desc.cpus[0].vblank_interrupts_per_frame = c.interrupts;
  std::vector<int> in_vblank_at_update;
  on_frame = [&](int) { in_vblank_at_update.push_back(cpu_in_vblank()); };
  start();
  run_frames(4);

  const double vblank = c.vblank_us * 1e-6;
  // Only this bit decides where the update goes; other attribute bits must not move it.
  const bool at_end = c.attributes & VIDEO_UPDATE_AFTER_VBLANK;
  ASSERT_EQ(frame_times.size(), 4u);
  for (int f = 0; f < 4; ++f) {
    // A frame here is about 16769 us. With a 400 us vertical blank the first update comes at 16369
    // us, or at 16769 us when it is done at the end.
    const double boundary = (f + 1) * frame;
    EXPECT_NEAR(frame_times[f], at_end ? boundary : boundary - vblank, 1e-9) << "frame " << f;
    // The update runs before the flag changes in both cases: at the start of vblank it still reads
    // 0, at the end it still reads 1. This holds for a vertical blank of zero length too.
    EXPECT_EQ(in_vblank_at_update[f], at_end ? 1 : 0) << "frame " << f;
  }
  // The last vblank interrupt of each frame starts the vertical blank,
  // vblank_duration before the boundary; the others are evenly spaced.  When
  // the vertical blank is longer than one interrupt period, the calls that
  // would come before time 0 are skipped.
  const int n = c.interrupts;
  const double period = frame / n;
  // With 64 interrupts the period is about 262 us. The first call would come at 262 - 400 = -138
  // us and is skipped, so the first real one comes at 524 - 400 = 124 us.
  int skipped = 0;
  while ((skipped + 1) * period - vblank < 0) ++skipped;
  // Calls up to the last frame update (with the update at the end of vblank,
  // those inside the last vertical blank too).
  int expected = 0;
  while ((expected + 1 + skipped) * period - vblank <= frame_times.back() + 1e-12) ++expected;
  // An update at vblank start shares its instant with the frame's last interrupt, which must
  // already have run; the 1e-12 above counts it in. With 64 interrupts and a 400 us blank this
  // gives 255 calls, or 256 with the update at the end, where one more falls inside the last
  // blank.
  ASSERT_EQ(int_calls[0].size(), static_cast<size_t>(expected));
  for (int k = 0; k < expected; ++k)
    EXPECT_NEAR(int_calls[0][k].time, (k + 1 + skipped) * period - vblank, 1e-9) << "call " << k;
}

INSTANTIATE_TEST_SUITE_P(Phases, sched_FramePhase,
                         ::testing::Values(VblankPhaseCase{0, 400, 1}, VblankPhaseCase{VIDEO_UPDATE_AFTER_VBLANK, 400, 1},
                                           VblankPhaseCase{0x18, 400, 1}, VblankPhaseCase{0, 0, 1},
                                           // vblank longer than one vblank period: phase set by dry calls
                                           VblankPhaseCase{VIDEO_UPDATE_AFTER_VBLANK, 400, 64},
                                           VblankPhaseCase{0, 400, 64}));

TEST_F(sched_Frames, InVblankOnlyBetweenVblankStartAndEnd) {
  desc.vblank_duration = 1000;
  vblank_seen.clear();
  // CPU 1's timed interrupt samples the flag 64 times a frame, at k / 4096 s.
  desc.cpus[1].timed_interrupt = in_vblank_gen;
  desc.cpus[1].timed_interrupts_per_second = 4096;
  start();
  run_frames(2);
  // Two frames offer about 128 samples. The lower bound keeps the test from passing on a nearly
  // empty log.
  ASSERT_GE(vblank_seen.size(), 120u);
  const double vblank_start = kFrame - 1000e-6;
  for (size_t k = 0; k < vblank_seen.size(); ++k) {
    // Folds the sample time into its own frame. The blank starts at 15625 - 1000 = 14625 us, so
    // the 59th sample (14404 us) reads 0 and the 60th (14648 us) reads 1.
    double t = std::fmod((k + 1) / 4096.0, kFrame);
    if (t < 1e-12) continue;  // at the boundary itself the order of same-time timers decides
    EXPECT_EQ(vblank_seen[k], t > vblank_start ? 1 : 0) << "sample " << k;
  }
}

// ---- watchdog

size_t kick_until_frame = 0;
// Kicks the watchdog while fewer than kick_until_frame updates are done, then goes quiet so that
// the countdown can run out.
int vblank_kick_gen() {
  if (frame_times.size() < kick_until_frame) watchdog_kick8_w(0, 0);
  return IRQ_RESULT_NONE;
}

TEST_F(sched_Frames, WatchdogResetsThreeSecondsOfFramesAfterTheLastKick) {
  kick_until_frame = 10;  // kicks in frames 0 .. 9
  desc.cpus[0].vblank_interrupt = vblank_kick_gen;
  desc.cpus[0].vblank_interrupts_per_frame = 1;
  int frames_before_reset = -1;
  on_frame = [&](int frame) {
    // reset_calls is 1 after the start and 2 after the watchdog's reset. The first update that
    // sees 2 is the first one after the reset, so one less is the number of updates before it; the
    // test for a negative value keeps later frames from overwriting it.
    if (reset_calls == 2 && frames_before_reset < 0) frames_before_reset = frame - 1;
  };
  start();
  // The reset is due after 201 updates. The total of 207 runs past it but stops long before
  // another 192 frames could pass.
  run_frames(10 + 3 * 64 + 5);
  EXPECT_EQ(reset_calls, 2);
  // The last kick comes in the vblank of frame 10; that vblank's end counts
  // the first of the 192 frames.
  EXPECT_EQ(frames_before_reset, 10 + 192 - 1);
  // Ten kicks give one message, because only the first one arms the watchdog.
  EXPECT_EQ(log.count("watchdog armed\n"), 1);
  EXPECT_EQ(log.count("reset caused by the watchdog\n"), 1);
  EXPECT_EQ(log.count("Machine reset\n"), 2);
}

TEST_F(sched_Frames, WatchdogNeverKickedNeverResets) {
  start();
  // More than twice the 192-frame limit, so a countdown running without a first kick would show up
  // as a reset.
  run_frames(400);
  EXPECT_EQ(reset_calls, 1);
  EXPECT_EQ(log.count("watchdog armed"), 0);
}

TEST_F(sched_Frames, WatchdogKickHandlersReturnOnesAndArm) {
  start();
  // Each read handler answers with all bits set in its own width.
  EXPECT_EQ(watchdog_kick8_r(0), 0xffu);
  EXPECT_EQ(watchdog_kick16_r(0, 0), 0xffffu);
  EXPECT_EQ(watchdog_kick32_r(0, 0), 0xffffffffu);
  watchdog_kick16_w(0, 0, 0);
  watchdog_kick32_w(0, 0, 0);
  // Reads and writes of all widths share one armed state, so these five calls log it once.
  EXPECT_EQ(log.count("watchdog armed\n"), 1);
}

// ---- resets and the run loop

TEST_F(sched_Frames, RequestedResetRestartsFramesAndResetsCpus) {
  std::vector<int> frame_counts;
  on_frame = [&](int frame) {
    frame_counts.push_back(cpu_frame_count());
    // The request is made inside the third update and takes effect before the next frame: the
    // count restarts at 0, while run_frames keeps counting updates across the reset.
    if (frame == 3) machine_request_reset();
  };
  start();
  run_frames(5);
  EXPECT_EQ(reset_calls, 2);
  // cpu_frame_count at each update: 0, 1, 2 | reset | 0, 1.
  EXPECT_EQ(frame_counts, (std::vector<int>{0, 1, 2, 0, 1}));
  // One reset comes from the start and one from the request.
  EXPECT_EQ(fake.count(FakeCpuEvent::RESET, 0), 2);
  EXPECT_EQ(fake.count(FakeCpuEvent::RESET, 1), 2);
  // No timers leak across resets: the scheduler keeps the same number.
  EXPECT_LT(timer_active_count(), 12);
}

TEST_F(sched_Frames, CpusRunInterleavedUpToEachTimer) {
  start();
  run_frames(2);
  // The field a holds the cycles asked for. With no timer inside the frame, each CPU gets the
  // whole frame in one slice: 16384 cycles for CPU 0 and half of that for the slower CPU 1.
  for (const auto& e : executes(0)) EXPECT_EQ(e.a, 16384);
  for (const auto& e : executes(1)) EXPECT_EQ(e.a, 8192);
  // CPU 0, CPU 1, frame 1, CPU 0, CPU 1, frame 2, and the slice that the
  // timer system handed out with the frame's timers: CPU 0 once more.
  ASSERT_EQ(frame_event_marks.size(), 2u);
  // Each mark is a position in the event log, and executes(cpu, m) gives the slices from there on,
  // so the difference of two sizes is the number of slices between the marks.
  const size_t m0 = frame_event_marks[0], m1 = frame_event_marks[1];
  EXPECT_EQ(executes(0).size() - executes(0, m0).size(), 1u);
  EXPECT_EQ(executes(1).size() - executes(1, m0).size(), 1u);
  EXPECT_EQ(executes(0, m0).size() - executes(0, m1).size(), 1u);
  EXPECT_EQ(executes(1, m0).size() - executes(1, m1).size(), 1u);
  EXPECT_EQ(executes(0, m1).size(), 1u);
  EXPECT_EQ(executes(1, m1).size(), 0u);
}

TEST_F(sched_Frames, SlicesPerFrameCutTheFrame) {
  // Values below 1 count as one slice a frame.
  const struct {
    int slices, per_frame;
  } cases[] = {{4, 4}, {1, 1}, {0, 1}, {-3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slices_per_frame " << c.slices);
    // Each pass builds a new machine in the same test, so the logs of the previous pass have to go
    // first.
    fake.clear_events();
    frame_times.clear();
    frame_event_marks.clear();
    desc.slices_per_frame = c.slices;
    start();
    run_frames(1);
    ASSERT_EQ(executes(0).size() - executes(0, frame_event_marks[0]).size(), static_cast<size_t>(c.per_frame));
    // With four slices CPU 0 gets 4096 cycles at a time and CPU 1 gets 2048. A slice handed out
    // after the update has the same length, so all of them can be checked.
    for (const auto& e : executes(0)) EXPECT_EQ(e.a, 16384 / c.per_frame);
    for (const auto& e : executes(1)) EXPECT_EQ(e.a, 8192 / c.per_frame);
    // Shuts this machine down and drops its save-state items, so that the next start() can
    // register them again.
    cpu_exit_all();
    state_save_registry_clear();
  }
}

TEST_F(sched_Frames, AudioCpuStaysDisabledWithoutSound) {
  desc.cpus[1].cpu_type = CPU_Z80 | CPU_FLAG_AUDIO;
  desc.cpus[1].vblank_interrupt = vblank_gen<1>;
  desc.cpus[1].vblank_interrupts_per_frame = 1;
  int iloops = 0;
  start(0);
  at_time(1.5 * kFrame, [&] {
    // cpu_getiloops() answers for the active CPU, and inside a timer callback none is active. CPU
    // 1 is made active for the query, and the pop restores the state before the scheduler goes on.
    cpu_push_active(1);
    iloops = cpu_getiloops();
    cpu_pop_active();
  });
  run_frames(3);
  EXPECT_TRUE(executes(1).empty());
  EXPECT_TRUE(int_calls[1].empty());
  // iloops starts at 0, so the -1 must come from the query: a disabled CPU has no vblank calls to
  // come.
  EXPECT_EQ(iloops, -1);
  EXPECT_EQ(cpu_is_active(1), 0);
  int ran0 = 0;
  // The field b holds the cycles actually run, as opposed to the a cycles asked for.
  for (const auto& e : executes(0, 0)) ran0 += e.b;
  EXPECT_GE(ran0, 3 * 16384);  // CPU 0 runs on alone
}

TEST_F(sched_Frames, TypeWordFlagsAreNotPartOfTheType) {
  // 0x8001: a Z80 with the audio flag; 0xc001 adds 16-bit ports; 0x4001 has
  // 16-bit ports only.  Without sound only the audio CPUs stay disabled.
  for (uint32_t word : {0x8001u, 0xc001u, 0x4001u}) {
    SCOPED_TRACE(testing::Message() << std::hex << word);
    fake.clear_events();
    frame_times.clear();
    desc.cpus[1].cpu_type = word;
    start(0);
    // A disabled CPU is still counted and keeps its number; only its execution is suppressed.
    EXPECT_EQ(cpu_count, 2);
    EXPECT_EQ(cpu_runtime[1].type, CPU_Z80);
    run_frames(1);
    EXPECT_EQ(executes(1).empty(), (word & CPU_FLAG_AUDIO) != 0);
    cpu_exit_all();
    state_save_registry_clear();
  }
}

TEST_F(sched_Frames, AudioCpuRunsWithSound) {
  desc.cpus[1].cpu_type = CPU_Z80 | CPU_FLAG_AUDIO;
  start(22050);
  run_frames(2);
  EXPECT_EQ(executes(1).size(), 2u);
}

TEST_F(sched_Frames, OverclockMultipliesTheCyclesHandedOut) {
  start();
  EXPECT_DOUBLE_EQ(timer_get_overclock(1), 1.0);
  // Set after start() and before the first slice, so that the first slice already uses the new
  // speed.
  timer_set_overclock(1, 2.0);
  EXPECT_DOUBLE_EQ(timer_get_overclock(1), 2.0);
  EXPECT_DOUBLE_EQ(cpu_cycles_per_sec[1], 2.0 * kClock1);
  run_frames(1);
  auto e1 = executes(1);
  ASSERT_EQ(e1.size(), 1u);
  // The slice covers the same stretch of emulated time, only with twice the cycles in it: 16384
  // instead of 8192. CPU 0 keeps its own speed.
  EXPECT_EQ(e1[0].a, 2 * 8192);
  EXPECT_EQ(executes(0)[0].a, 16384);
}

TEST_F(sched_Frames, TimeStaysSmoothAcrossTheWholeSecondRebase) {
  start();
  // 200 / 64 = 3.125 s, so the run crosses three whole seconds.
  run_frames(200);  // a little over three seconds
  ASSERT_EQ(frame_times.size(), 200u);
  for (size_t f = 0; f < frame_times.size(); ++f) EXPECT_NEAR(frame_times[f], (f + 1) * kFrame, kTol) << f;
  // Internal times were rebased; the slice lengths did not drift.
  for (const auto& e : executes(0)) EXPECT_EQ(e.a, 16384);
}

// ---- cycle and frame-position queries

TEST_F(sched_Frames, CycleQueriesInsideASlice) {
  desc.cpus[0].vblank_interrupts_per_frame = 1;
  int ran = -1, left = -1, total = -1, icount = -1;
  // A script entry runs the given number of cycles and then calls its function from inside the
  // slice. CPU 0 is therefore active and 1000 cycles into its 16384 when the queries are made.
  fake.script(0).push_back({1000, [&] {
                              ran = cycles_currently_ran();
                              left = cycles_left_to_run();
                              total = cpu_gettotalcycles();
                              icount = cpu_geticount();
                            }});
  start();
  run_frames(1);
  EXPECT_EQ(ran, 1000);
  EXPECT_EQ(left, 16384 - 1000);
  // The total includes the part of the current slice already run, not just finished slices.
  EXPECT_EQ(total, 1000);
  EXPECT_NEAR(icount, 16384 - 1000, 1);
}

TEST_F(sched_Frames, TotalCyclesGrowAcrossSlices) {
  int total = -1;
  // The first entry uses up CPU 1's whole first slice, so the query comes 100 cycles into the
  // second one and has to add both.
  fake.script(1).push_back({8192, nullptr});
  fake.script(1).push_back({100, [&] { total = cpu_gettotalcycles(); }});
  start();
  run_frames(2);
  EXPECT_EQ(total, 8192 + 100);
}

// Answers of the frame-position queries, stored so that the test can check them after the run.
struct PositionQueries {
  int scale_pos, scale_neg, scanline;
  double until_passed, until_ahead;
  int beam;
};
// The timer callback gets only an int, so its results go through this global.
PositionQueries pos;

void query_cb(int) {
  pos.scale_pos = cpu_scale_by_frame(10);
  pos.scale_neg = cpu_scale_by_frame(-10);
  pos.scanline = cpu_scanline_now();
  pos.until_passed = cpu_scanline_time(64);
  pos.until_ahead = cpu_scanline_time(192);
  pos.beam = cpu_beam_x();
}

TEST_F(sched_Frames, FramePositionHalfWayThroughTheSecondFrame) {
  start();
  // Half-way through frame 2, half-way along scan line 128.
  timer_add_oneshot(1.5 * kFrame + 0.5 * kFrame / 256, 0, query_cb);
  run_frames(3);
  // The callback comes at 0.5 + 1/512 of the frame, so 10 scales to about 5.02. The result is cut
  // toward zero, giving 5, and -5 for the negative value.
  EXPECT_EQ(pos.scale_pos, 5);
  EXPECT_EQ(pos.scale_neg, -5);
  EXPECT_EQ(pos.scanline, 128);
  EXPECT_EQ(pos.beam, 128);
  const double now_in_frame = 0.5 * kFrame + 0.5 * kFrame / 256;
  EXPECT_NEAR(pos.until_passed, 64 * kFrame / 256 + kFrame - now_in_frame, kTol);
  EXPECT_NEAR(pos.until_ahead, 192 * kFrame / 256 - now_in_frame, kTol);
  EXPECT_NEAR(cpu_scanline_period(), kFrame / 256, 1e-15);
}

TEST_F(sched_Frames, ScaleByFrameNeverPassesItsValue) {
  start();
  // Just before the end of frame 2 the fraction is about 0.9999936, which scales 10 to 9.99994.
  // Rounding to nearest would give 10; cutting gives 9.
  timer_add_oneshot(2 * kFrame - 1e-7, 0, query_cb);
  run_frames(3);
  EXPECT_EQ(pos.scale_pos, 9);
  EXPECT_EQ(pos.scale_neg, -9);
  EXPECT_LE(pos.scale_pos, 10);
}

TEST_F(sched_Frames, ScanlinePeriodWithVblankUsesTheVisibleHeight) {
  desc.vblank_duration = 1000;
  desc.visible_area = ClipRect{0, 255, 16, 239};  // 224 lines
  start();
  run_frames(1);
  // Both ends of the area are inclusive, so 239 - 16 + 1 = 224 lines share the time outside
  // vblank: 14625 us / 224, or about 65.3 us a line.
  EXPECT_NEAR(cpu_scanline_period(), (kFrame - 1000e-6) / 224, 1e-15);
}

// A query and the function name that its log message must carry.
struct NoCpuQuery {
  const char* name;
  int (*query)();
};

class sched_NoActiveCpu : public sched_Frames, public ::testing::WithParamInterface<NoCpuQuery> {};

TEST_P(sched_NoActiveCpu, LogsAndAnswersZero) {
  start();
  // After the set-up and before the run no CPU is active; without that state the test would check
  // nothing.
  ASSERT_EQ(active_cpu, -1);
  EXPECT_EQ(GetParam().query(), 0);
  EXPECT_TRUE(log.contains(std::string(GetParam().name) + "() called with no active cpu!\n")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Queries, sched_NoActiveCpu,
                         ::testing::Values(NoCpuQuery{"cycles_currently_ran", cycles_currently_ran},
                                           NoCpuQuery{"cycles_left_to_run", cycles_left_to_run},
                                           NoCpuQuery{"cpu_gettotalcycles", cpu_gettotalcycles},
                                           NoCpuQuery{"cpu_geticount", cpu_geticount},
                                           NoCpuQuery{"cpu_getiloops", cpu_getiloops}));

// ---- save-state items and state requests

TEST_F(sched_Frames, CpuItemsRegisteredForSaveStates) {
  start();
  const auto& reg = state_save_registry();
  auto mod = reg.modules.find("cpu");
  ASSERT_NE(mod, reg.modules.end());
  const auto& items = mod->second.instances[0];
  struct Want {
    const char* name;
    int type;
    int count;
  };
  // The names are the keys under which the items are looked up, so renaming one fails here. The
  // counts follow from two CPUs: one entry per CPU for enable and vector, and 2 * 8 = 16 for the
  // items kept per interrupt line.
  const Want want[] = {{"irq enable", SS_UINT8, 2},
                       {"irq vector", SS_INT32, 2},
                       {"irqline state", SS_UINT8, 16},
                       {"irqline vector", SS_INT32, 16},
                       {"watchdog count", SS_INT32, 1}};
  EXPECT_EQ(items.size(), 5u);
  for (const Want& w : want) {
    auto it = items.find(w.name);
    ASSERT_NE(it, items.end()) << w.name;
    EXPECT_EQ(it->second.type, w.type) << w.name;
    EXPECT_EQ(it->second.count, w.count) << w.name;
    EXPECT_EQ(it->second.tag, 0) << w.name;
  }
  // Every line of every CPU starts clear with the CPU's default vector.
  const auto* states = static_cast<const uint8_t*>(items.find("irqline state")->second.data_pointer());
  const auto* vectors = static_cast<const int32_t*>(items.find("irqline vector")->second.data_pointer());
  // The lines are stored CPU by CPU, eight each: entries 0 to 7 belong to CPU 0 and 8 to 15 to CPU
  // 1.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(states[i], IRQ_STATE_CLEAR);
    EXPECT_EQ(vectors[i], cpunum_default_irq_vector(i / 8));
  }
}

TEST_F(sched_Frames, LoadRequestWithoutAFileChangesNothing) {
  on_frame = [&](int frame) {
    // The load is requested during the first update. It must fail quietly: no reset, no lost frame
    // and no shift in the frame times that follow.
    if (frame == 1) machine_request_state(STATE_REQUEST_LOAD, '~');
  };
  start();
  run_frames(3);
  EXPECT_EQ(frame_times.size(), 3u);
  EXPECT_EQ(reset_calls, 1);
  EXPECT_NEAR(frame_times[2], 3 * kFrame, kTol);
}

// ---- bad tables

TEST_F(sched_Frames, UnknownCpuTypeFailsTheSetUp) {
  desc.cpus[1].cpu_type = 9;
  // The set-up is called directly here, with the machine's pointers filled in by hand, so that its
  // return value of 1 can be checked.
  Machine->gamedrv = &game;
  Machine->drv = &desc;
  EXPECT_EQ(cpu_system_init(), 1);
  EXPECT_TRUE(log.contains("CPU #1 has unknown type 9"));
  // CPU 0 was set up and is shut down again.
  EXPECT_EQ(fake.count(FakeCpuEvent::SHUTDOWN, 0), 1);
}

TEST_F(sched_Frames, NoSchedulerTimerEndsTheRunWithExitCode1) {
  start();
  // Uses up the timer pool: the loop ends when no timer can be handed out any more, which leaves
  // none for the scheduler itself.
  while (timer_add_oneshot(1.0, 0, nullptr)) {
  }
  // The call ends the process, so it is run as a death test in a child process, and the remaining
  // tests can go on.
  EXPECT_EXIT(cpu_run_machine(), ::testing::ExitedWithCode(1), "");
}

}  // namespace
