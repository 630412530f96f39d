// Interrupt lines as each CPU sees them through its acknowledge: assert,
// clear, hold, pulse, vectors and hooks; reset and halt lines; the enable
// and vector writes; the generators; the failure rules.
#include <string>
#include <vector>

#include "sched_fixture.h"

namespace {

using namespace sched_test;

constexpr double kQuarter = kFrame / 4;  // CPU 1 runs 2048 cycles per quarter

struct LineChange {
  int line, state;
  bool operator==(const LineChange& o) const { return line == o.line && state == o.state; }
};

class sched_Lines : public SchedFixture {
 protected:
  std::vector<LineChange> line_changes(int cpu) const {
    std::vector<LineChange> out;
    for (const auto& e : events_of(FakeCpuEvent::SET_IRQ_LINE, cpu)) out.push_back({e.a, e.b});
    return out;
  }
  std::vector<int> ack_vectors(int cpu, int line) const {
    std::vector<int> out;
    for (const auto& e : events_of(FakeCpuEvent::ACK, cpu))
      if (e.a == line) out.push_back(e.b);
    return out;
  }
  // An 8-line fake row on the 68000 type (interrupt codes map to line =
  // code, vector -1); the FakeCpu of that type puts the real row back.
  static void install_eight_line_row() {
    CpuInterface row = vorn_test::FakeCpu::row(CPU_68000);
    row.irq_line_count = 8;
    row.default_irq_vector = -1;
    cpuintrf_replace_row(CPU_68000, row);
  }
  // CPU n becomes such a 68000 on the core fake68, with one vblank
  // interrupt a frame from gen.
  void use_68000(vorn_test::FakeCpu& fake68, int n, int (*gen)()) {
    install_eight_line_row();
    desc.cpus[n].cpu_type = CPU_68000;
    desc.cpus[n].vblank_interrupt = gen;
    desc.cpus[n].vblank_interrupts_per_frame = 1;
    current_fake = &fake68;
  }
};

TEST_F(sched_Lines, AssertStaysHighThroughAcknowledgesUntilCleared) {
  start();
  at_time(kQuarter, [] { cpu_set_irq_line(1, 0, IRQ_STATE_ASSERT); });
  at_time(2 * kFrame + kQuarter, [] { cpu_set_irq_line(1, 0, IRQ_STATE_CLEAR); });
  run_frames(4);
  // Taken at CPU 1's slices of frames 1 and 2 (and the one up to the clear),
  // never lowered by the acknowledge.
  EXPECT_EQ(ack_vectors(1, 0).size(), 3u);
  EXPECT_EQ(line_changes(1), (std::vector<LineChange>{{0, 1}, {0, 0}}));
  EXPECT_TRUE(ack_vectors(0, 0).empty());
}

// A line lowered by a timer callback whose zero-delay timer would fire next
// is lowered at once, with no timer; one that would wait behind another
// timer of the moment, or behind a change posted before it, is posted and
// comes after them.
TEST_F(sched_Lines, LoweringFromACallbackComesInTheOrderOfThePostedChanges) {
  start();
  std::vector<LineChange> at_half, at_three_quarters;
  TimerRecord* posted[3] = {};
  at_time(kQuarter, [&] {
    cpu_set_irq_line(1, 0, IRQ_STATE_ASSERT);
    posted[0] = cpu_set_irq_line(1, 0, IRQ_STATE_CLEAR);  // behind the assert
  });
  at_time(2 * kQuarter, [&] { posted[1] = cpu_set_irq_line(1, 0, IRQ_STATE_CLEAR); });  // behind the next timer
  at_time(2 * kQuarter, [&] { at_half = line_changes(1); });
  at_time(3 * kQuarter, [&] {
    posted[2] = cpu_set_irq_line(1, 0, IRQ_STATE_CLEAR);  // fires next: lowered now
    at_three_quarters = line_changes(1);
  });
  run_frames(1);
  EXPECT_NE(posted[0], nullptr);
  EXPECT_NE(posted[1], nullptr);
  EXPECT_EQ(posted[2], nullptr);
  EXPECT_EQ(at_half, (std::vector<LineChange>{{0, 1}, {0, 0}}));
  EXPECT_EQ(at_three_quarters, (std::vector<LineChange>{{0, 1}, {0, 0}, {0, 0}, {0, 0}}));
  EXPECT_EQ(line_changes(1), at_three_quarters);
}

TEST_F(sched_Lines, HoldIsLoweredByTheFirstAcknowledge) {
  start();
  at_time(kQuarter, [] { cpu_set_irq_line(1, 0, IRQ_STATE_HOLD); });
  run_frames(3);
  EXPECT_EQ(ack_vectors(1, 0), (std::vector<int>{0}));
  EXPECT_EQ(line_changes(1), (std::vector<LineChange>{{0, 1}, {0, 0}}));
}

TEST_F(sched_Lines, PulseRaisesAndLowersAtOnce) {
  start();
  at_time(kQuarter, [] { cpu_set_irq_line(1, 0, IRQ_STATE_PULSE); });
  at_time(kQuarter, [] { cpu_set_irq_line(1, CPU_NMI_LINE, IRQ_STATE_PULSE); });
  run_frames(2);
  EXPECT_TRUE(events_of(FakeCpuEvent::ACK, 1).empty());
  EXPECT_EQ(line_changes(1), (std::vector<LineChange>{{0, 1}, {0, 0}, {CPU_NMI_LINE, 1}, {CPU_NMI_LINE, 0}}));
  // Nothing is stored for the NMI line; line 0 keeps the pulse state.
  const auto& items = state_save_registry().modules.at("cpu").instances[0];
  const auto* states = static_cast<const uint8_t*>(items.at("irqline state").data_pointer());
  EXPECT_EQ(states[8 + 0], IRQ_STATE_PULSE);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(states[8 + i], IRQ_STATE_CLEAR);
}

int hook_line = -1;
int ack_hook(int line) {
  hook_line = line;
  return 0x55;
}

TEST_F(sched_Lines, VectorsAndTheDriversAcknowledgeHook) {
  start();
  at_time(kQuarter, [] { cpu_set_irq_line_with_vector(1, 0, IRQ_STATE_HOLD, 0x38); });
  at_time(kFrame + kQuarter, [] {
    cpu_set_irq_line_vector(1, 0, 0x20);
    cpu_set_irq_line(1, 0, IRQ_STATE_HOLD);
  });
  at_time(2 * kFrame + kQuarter, [] {
    cpu_set_irq_ack_hook(1, ack_hook);
    cpu_set_irq_line(1, 0, IRQ_STATE_HOLD);
  });
  run_frames(4);
  EXPECT_EQ(ack_vectors(1, 0), (std::vector<int>{0x38, 0x20, 0x55}));
  EXPECT_EQ(hook_line, 0);
}

TEST_F(sched_Lines, M68kLevelIrqIsAHeldAutovector) {
  vorn_test::FakeCpu fake68(CPU_68000);
  use_68000(fake68, 0, m68_irq2);
  start();
  run_frames(2);
  auto acks = fake68.events();
  std::vector<int> vectors;
  for (const auto& e : acks)
    if (e.kind == FakeCpuEvent::ACK && e.cpu == 0) {
      EXPECT_EQ(e.a, 2);
      vectors.push_back(e.b);
    }
  // Raised at each vblank, taken and lowered in CPU 0's next slice (the
  // second frame's by the slice handed out with that frame's timers).
  EXPECT_EQ(vectors, (std::vector<int>{-1, -1}));
  std::vector<LineChange> changes;
  for (const auto& e : acks)
    if (e.kind == FakeCpuEvent::SET_IRQ_LINE && e.cpu == 0) changes.push_back({e.a, e.b});
  EXPECT_EQ(changes, (std::vector<LineChange>{{2, 1}, {2, 0}, {2, 1}, {2, 0}}));
  current_fake = &fake;
}

TEST_F(sched_Lines, GeneratorsFollowTheEnableAndVector) {
  CpuInterface row = vorn_test::FakeCpu::row(CPU_Z80);
  row.default_irq_line = -1000;  // Z80-like: the stored vector byte
  cpuintrf_replace_row(CPU_Z80, row);
  desc.cpus[1].vblank_interrupt = interrupt;
  desc.cpus[1].vblank_interrupts_per_frame = 1;
  // Frame 1: vector 0xff (after reset); then the program stores 0xd7; then
  // it disables interrupts.
  fake.script(1).push_back({8192, nullptr});
  fake.script(1).push_back({10, [] { interrupt_vector_w(0, 0xd7); }});
  fake.script(1).push_back({8182, nullptr});
  fake.script(1).push_back({10, [] { interrupt_enable_w(0, 0); }});
  start();
  run_frames(4);
  EXPECT_EQ(ack_vectors(1, 0), (std::vector<int>{0xff, 0xd7}));
}

TEST_F(sched_Lines, SameVectorWrittenTwiceClearsTheLinesOnce) {
  auto write = [](int v) { return [v] { interrupt_vector_w(0, v); }; };
  fake.script(1).push_back({10, write(0x10)});
  fake.script(1).push_back({10, write(0x10)});
  fake.script(1).push_back({10, write(0x11)});
  start();
  run_frames(2);
  // A clear of every line: the NMI line and line 0.
  int nmi_clears = 0;
  for (const LineChange& c : line_changes(1)) nmi_clears += c.line == CPU_NMI_LINE && c.state == 0;
  EXPECT_EQ(nmi_clears, 2);
}

TEST_F(sched_Lines, NmiGeneratorPulsesTheNmiLine) {
  desc.cpus[1].vblank_interrupt = nmi_interrupt;
  desc.cpus[1].vblank_interrupts_per_frame = 1;
  start();
  run_frames(2);
  EXPECT_EQ(line_changes(1),
            (std::vector<LineChange>{{CPU_NMI_LINE, 1}, {CPU_NMI_LINE, 0}, {CPU_NMI_LINE, 1}, {CPU_NMI_LINE, 0}}));
}

// ---- reset and halt lines

struct ControlPost {
  int quarter;  // posted at quarter x frame / 4
  int state;
};

struct ControlCase {
  const char* name;
  void (*post)(int cpu, int state);
  std::vector<ControlPost> posts;
  int resets;                // resets beyond the machine reset
  std::vector<int> budgets;  // CPU 1's slices after its first quarter
};

class sched_ControlLines : public sched_Lines, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(sched_ControlLines, SuspendResumeAndReset) {
  const ControlCase c = GetParam();
  start();
  for (const ControlPost& p : c.posts) {
    const int state = p.state;
    auto post = c.post;
    at_time(p.quarter * kQuarter, [post, state] { post(1, state); });
  }
  run_frames(1);
  EXPECT_EQ(fake.count(FakeCpuEvent::RESET, 1) - 1, c.resets);
  auto e1 = executes(1);
  ASSERT_GE(e1.size(), 1u);
  EXPECT_EQ(e1[0].a, 2048);
  std::vector<int> rest;
  for (size_t i = 1; i < e1.size(); ++i) rest.push_back(e1[i].a);
  EXPECT_EQ(rest, c.budgets);
}

INSTANTIATE_TEST_SUITE_P(
    States, sched_ControlLines,
    ::testing::Values(
        // Assert at 1/4 frame, clear at 1/2: reset once, run from 1/2 on.
        ControlCase{"ResetAssertThenClear", cpu_post_reset_line, {{1, 1}, {2, 0}}, 1, {4096}},
        ControlCase{"ResetClearOnly", cpu_post_reset_line, {{1, 0}}, 0, {6144}},
        ControlCase{"ResetPulse", cpu_post_reset_line, {{1, 3}}, 1, {6144}},
        ControlCase{"ResetAssertOnly", cpu_post_reset_line, {{1, 1}}, 0, {}},
        ControlCase{"ResetAssertThenHold", cpu_post_reset_line, {{1, 1}, {2, 2}}, 0, {4096}},
        ControlCase{"HaltThenRelease", cpu_post_halt_line, {{1, 1}, {2, 0}}, 0, {4096}},
        ControlCase{"HaltOtherStateIgnored", cpu_post_halt_line, {{1, 1}, {2, 3}}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(sched_Lines, LinesOfAnInactiveCpuAreDropped) {
  start();
  // Before the machine reset every CPU is held in reset.
  EXPECT_EQ(cpu_set_irq_line(0, 0, IRQ_STATE_ASSERT), nullptr);
  EXPECT_EQ(cpu_set_irq_line(2, 0, IRQ_STATE_ASSERT), nullptr);
  EXPECT_EQ(cpu_set_irq_line(-1, 0, IRQ_STATE_ASSERT), nullptr);
  at_time(kQuarter, [] {
    timer_cpu_suspend(1, 1, SUSPEND_BY_HALT);
    EXPECT_EQ(cpu_set_irq_line(1, 0, IRQ_STATE_ASSERT), nullptr);
    timer_cpu_suspend(1, 0, SUSPEND_BY_HALT);
    EXPECT_NE(cpu_set_irq_line(1, 0, IRQ_STATE_ASSERT), nullptr);
  });
  run_frames(1);
  EXPECT_EQ(line_changes(1), (std::vector<LineChange>{{0, 1}}));
  EXPECT_EQ(log.count("out of range"), 0);
}

// ---- failure rules

TEST_F(sched_Lines, LineOutOfTheCpusRangeIsDroppedWithALogLine) {
  vorn_test::FakeCpu fake68(CPU_68000);
  install_eight_line_row();
  desc.cpus[1].cpu_type = CPU_68000;
  current_fake = &fake68;
  start();
  at_time(kQuarter, [] {
    EXPECT_EQ(cpu_set_irq_line(0, 1, IRQ_STATE_ASSERT), nullptr);  // one-line CPU
    EXPECT_EQ(cpu_set_irq_line(1, 8, IRQ_STATE_ASSERT), nullptr);
    EXPECT_EQ(cpu_set_irq_line(1, -1, IRQ_STATE_ASSERT), nullptr);
    EXPECT_NE(cpu_set_irq_line(1, 7, IRQ_STATE_PULSE), nullptr);
    EXPECT_NE(cpu_set_irq_line(0, CPU_NMI_LINE, IRQ_STATE_PULSE), nullptr);
    cpu_generate_interrupt(1, 9);  // level 9 does not exist
  });
  run_frames(1);
  EXPECT_EQ(log.count("out of range"), 4) << log.text();
  EXPECT_TRUE(log.contains("cpu #1, line 9"));
  int applied = 0;
  for (const auto& e : fake68.events()) applied += e.kind == FakeCpuEvent::SET_IRQ_LINE;
  EXPECT_EQ(applied, 4);  // the two pulses
  current_fake = &fake;
}

TEST_F(sched_Lines, IrqCodesOutsideTheLineFieldAreDroppedNotFoldedIntoIt) {
  // On the 68000 rows the generic generator gives -1 and codes map to the
  // line of that number: -1 and 130 are no lines, not the NMI and line 2.
  vorn_test::FakeCpu fake68(CPU_68000);
  use_68000(fake68, 1, interrupt);
  start();
  at_time(kQuarter, [] { cpu_generate_interrupt(1, 130); });
  run_frames(2);
  int applied = 0;
  for (const auto& e : fake68.events()) applied += e.kind == FakeCpuEvent::SET_IRQ_LINE && e.cpu == 1;
  EXPECT_EQ(applied, 0);
  EXPECT_EQ(log.count("cpu_set_irq_line cpu #1, line -1 out of range\n"), 2) << log.text();
  EXPECT_EQ(log.count("cpu_set_irq_line cpu #1, line 130 out of range\n"), 1);
  current_fake = &fake;
}

TEST_F(sched_Lines, UnknownStatesAreRefused) {
  start();
  at_time(kQuarter, [] {
    EXPECT_NE(cpu_set_irq_line(1, 0, 5), nullptr);     // posted, refused when applied
    EXPECT_EQ(cpu_set_irq_line(1, 0, 16), nullptr);    // does not fit the change word
    EXPECT_EQ(cpu_set_irq_line(1, 0, -1), nullptr);
  });
  run_frames(1);
  EXPECT_TRUE(line_changes(1).empty());
  EXPECT_EQ(log.count("cpu_manualirqcallback cpu #1, line 0, unknown state 5\n"), 1);
  EXPECT_EQ(log.count("unknown state"), 3);
}

TEST_F(sched_Lines, AcknowledgeBoundsItsLine) {
  start();
  at_time(kQuarter, [] {
    cpu_push_active(1);
    EXPECT_EQ(irq_ack_callbacks[1](9), cpunum_default_irq_vector(1));
    EXPECT_EQ(irq_ack_callbacks[1](-3), cpunum_default_irq_vector(1));
    EXPECT_EQ(irq_ack_callbacks[1](CPU_NMI_LINE), cpunum_default_irq_vector(1));
    cpu_pop_active();
  });
  run_frames(1);
  EXPECT_EQ(log.count("cpu_irq_ack_callback cpu #1"), 2);
  EXPECT_TRUE(line_changes(1).empty());
}

TEST_F(sched_Lines, GeneratorsWithoutActiveCpuLog) {
  start();
  struct Gen {
    const char* message;
    int (*gen)();
  };
  const Gen gens[] = {{"interrupt() called with no active cpu!\n", interrupt},
                      {"nmi_interrupt() called with no active cpu!\n", nmi_interrupt},
                      {"m68_irq() called with no active cpu!\n", m68_irq5},
                      {"ignore_interrupt() called with no active cpu!\n", ignore_interrupt}};
  for (const Gen& g : gens) {
    EXPECT_EQ(g.gen(), IRQ_RESULT_NONE);
    EXPECT_TRUE(log.contains(g.message)) << g.message;
  }
  interrupt_enable_w(0, 1);
  interrupt_vector_w(0, 1);
  cpu_spinuntil_int();
  cpu_yielduntil_trigger(3);
  EXPECT_TRUE(log.contains("interrupt_enable_w() called with no active cpu!\n"));
  EXPECT_TRUE(log.contains("interrupt_vector_w() called with no active cpu!\n"));
  EXPECT_TRUE(log.contains("cpu_spinuntil_int() called with no active cpu!\n"));
  EXPECT_TRUE(log.contains("cpu_yielduntil_trigger() called with no active cpu!\n"));
  // The timed spin still starts its timer.
  const int before = timer_active_count();
  cpu_spin_for_time(0.01);
  EXPECT_EQ(timer_active_count(), before + 1);
  EXPECT_TRUE(log.contains("cpu_spinuntil_trigger() called with no active cpu!\n"));
}

}  // namespace
