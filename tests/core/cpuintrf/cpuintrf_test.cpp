/*
 * Checks the table of CPU types and the calls that work on a CPU by number or on the active one.
 * Most tests put a fake core into a table row, run cpuintrf_check_ids, set CPUs up from number 0
 * and then read the events the fake recorded. CPUs whose rows name the same core file share one
 * core, so their registers are copied in and out as the core changes hands. The table, cpu_count,
 * active_cpu and the state registry are global, so tests put back what they change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "cpuintrf.h"
#include "state.h"
#include "support/fake_cpu.h"
#include "support/log_capture.h"

using vorn_test::FakeCpu;
using vorn_test::FakeCpuEvent;
using vorn_test::LogCapture;

namespace {

// The constants of every row of the table, as the cores must provide them.
struct RowConstants {
  int type;
  const char* name;
  int irq_lines, default_vector, default_line, bus, address_bits, endian, align, max_len;
  uint32_t mask;
};

// The initialisers are positional and follow the field order of RowConstants. Each mask covers the
// address bits of its row: 24 bits give 0xffffff.
constexpr RowConstants kRows[] = {
    {CPU_DUMMY, "Dummy", 1, 0, -1, 8, 16, 0, 1, 1, 0xffff},
    {CPU_Z80, "Z80", 1, 0xff, -1000, 8, 16, 0, 1, 4, 0xffff},
    {CPU_68000, "68000", 8, -1, -1, 16, 24, 1, 2, 10, 0xffffff},
    {CPU_68020, "68020", 8, -1, -1, 32, 32, 1, 4, 10, 0xffffffff},
};

TEST(CpuTable, RowsCarryTheirBusConstants) {
  for (const RowConstants& r : kRows) {
    SCOPED_TRACE(r.name);
    // The type is used as the index and is also the expected type_id, so a row in the wrong place
    // fails here.
    const CpuInterface& row = cpuintrf[r.type];
    EXPECT_EQ(row.type_id, r.type);
    EXPECT_STREQ(cputype_name(r.type), r.name);
    EXPECT_EQ(row.irq_line_count, r.irq_lines);
    EXPECT_EQ(cputype_default_irq_vector(r.type), r.default_vector);
    EXPECT_EQ(cputype_default_irq_line(r.type), r.default_line);
    EXPECT_EQ(cputype_databus_width(r.type), r.bus);
    EXPECT_EQ(cputype_address_bits(r.type), r.address_bits);
    EXPECT_EQ(cputype_address_mask(r.type), r.mask);
    EXPECT_EQ(cputype_endianess(r.type), r.endian);
    EXPECT_EQ(cputype_align_unit(r.type), r.align);
    EXPECT_EQ(cputype_max_inst_len(r.type), r.max_len);
    EXPECT_EQ(row.pc_byte_base, 0);
    EXPECT_EQ(row.address_shift, 0);
    EXPECT_EQ(row.overclock, 1.0);
  }
  // The four rows are four families.
  for (int a = 0; a < CPU_COUNT; a++)
    for (int b = a + 1; b < CPU_COUNT; b++) EXPECT_STRNE(cputype_core_file(a), cputype_core_file(b));
}

// 0x8001 and 0xc001 carry flags above type number 1 and still find the Z80 row. 4 is the first
// number behind the four rows and -1 lies before them; both get a neutral answer and a log line.
TEST(CpuTable, TypeQueriesDropFlagBitsAndRejectBadTypes) {
  EXPECT_STREQ(cputype_name(0x8001), "Z80");
  EXPECT_STREQ(cputype_name(0xc001), "Z80");
  LogCapture log;
  EXPECT_STREQ(cputype_name(4), "");
  EXPECT_EQ(cputype_address_bits(-1), 0);
  EXPECT_TRUE(log.contains("cputype_name() called with invalid cpu type!\n"));
  EXPECT_TRUE(log.contains("cputype_address_bits() called with invalid cpu type!\n"));
}

TEST(CpuTable, DummyRowCannotBeSetUp) {
  cpuintrf_check_ids();
  LogCapture log;
  EXPECT_EQ(cpunum_setup(0, CPU_DUMMY), 1);
  EXPECT_TRUE(log.contains("CPU #0 claims to need no context buffer!\n"));
  EXPECT_EQ(cpu_count, 0);
  char buffer[16];
  EXPECT_EQ(cpuintrf[CPU_DUMMY].dasm(buffer, 0), 1u);
  EXPECT_STREQ(buffer, "???");
  EXPECT_EQ(cpuintrf[CPU_DUMMY].execute(123), 123);
}

TEST(CpuTableDeathTest, RowOutOfOrderEndsTheProgram) {
  CpuInterface row = cpuintrf[CPU_68000];
  row.type_id = 3;
  // The call returns the row it replaces, which is the copy put back at the end.
  const CpuInterface saved = cpuintrf_replace_row(CPU_68000, row);
  // The block runs in a child process, and googletest matches the text against its stderr. dup2
  // sends stdout there too, so the message is found on either stream. The parent never exits and
  // goes on to restore the row.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        cpuintrf_check_ids();
      },
      testing::ExitedWithCode(1), "CPU #2 \\[68000\\] wrong ID 3: check enum CPU_\\.\\.\\. in src/cpuintrf!");
  cpuintrf_replace_row(CPU_68000, saved);
}

// Two CPUs of one type on one fake core, so each use of the other CPU can force a context swap.
class CpuInterfaceTest : public testing::Test {
 protected:
  // The fake is a member and so exists before this runs. Clearing the events drops those of the
  // set-up, and the counts in the tests start from zero.
  void SetUp() override {
    cpuintrf_check_ids();
    ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
    ASSERT_EQ(cpunum_setup(1, CPU_Z80), 0);
    fake.clear_events();
  }
  void TearDown() override {
    // The loop runs to cpu_count, so a third CPU added by a test is shut down as well.
    for (int cpu = 0; cpu < cpu_count; cpu++) cpunum_shutdown(cpu);
    cpu_count = 0;
    state_save_registry_clear();
  }
  FakeCpu fake{CPU_Z80};
};

TEST_F(CpuInterfaceTest, SetupGivesEachCpuItsInitialRegisters) {
  EXPECT_EQ(cpu_count, 2);
  EXPECT_EQ(active_cpu, -1);
  // Both buffers are live copies right after set-up.
  ASSERT_NE(cpunum_get_context_ptr(0), nullptr);
  ASSERT_NE(cpunum_get_context_ptr(1), nullptr);
  EXPECT_EQ(static_cast<vorn_test::FakeCpuContext*>(cpunum_get_context_ptr(1))->id, 1);
}

// A null context pointer means that the registers of that CPU are in the core at the moment, not
// in its buffer. A save happens only when the core is handed over, never at the end of a call.
TEST_F(CpuInterfaceTest, ContextsAreSwappedOnlyWhenAnotherCpuOfTheFamilyNeedsTheCore) {
  cpunum_set_reg(0, vorn_test::FAKE_R0, 0x1111);
  EXPECT_EQ(fake.count(FakeCpuEvent::SET_CONTEXT), 1);  // CPU 0 loaded
  EXPECT_EQ(fake.count(FakeCpuEvent::GET_CONTEXT), 0);  // nothing to save yet
  EXPECT_EQ(cpunum_get_context_ptr(0), nullptr);        // live in the core

  // Same CPU again: no copies.
  EXPECT_EQ(cpunum_get_reg(0, vorn_test::FAKE_R0), 0x1111u);
  EXPECT_EQ(fake.count(FakeCpuEvent::SET_CONTEXT), 1);

  // CPU 1 needs the core: CPU 0 is saved, CPU 1 loaded.
  cpunum_set_reg(1, vorn_test::FAKE_R0, 0x2222);
  EXPECT_EQ(fake.count(FakeCpuEvent::GET_CONTEXT, 0), 1);
  EXPECT_EQ(fake.count(FakeCpuEvent::SET_CONTEXT), 2);
  ASSERT_NE(cpunum_get_context_ptr(0), nullptr);
  EXPECT_EQ(static_cast<vorn_test::FakeCpuContext*>(cpunum_get_context_ptr(0))->regs[0], 0x1111u);
  EXPECT_EQ(cpunum_get_context_ptr(1), nullptr);

  // CPU 1 holds the core here, so these two reads swap twice, and each value must survive its trip
  // through the buffer.
  EXPECT_EQ(cpunum_get_reg(0, vorn_test::FAKE_R0), 0x1111u);
  EXPECT_EQ(cpunum_get_reg(1, vorn_test::FAKE_R0), 0x2222u);
  // The calls by CPU number make their CPU active only for their own duration.
  EXPECT_EQ(active_cpu, -1);
}

// The first push loads CPU 1 and is cleared from the record. The pops don't save it either: the
// registers stay in the core after active_cpu is back at -1.
TEST_F(CpuInterfaceTest, PushingTheActiveCpuCopiesNothing) {
  cpu_push_active(1);
  fake.clear_events();
  cpu_push_active(1);
  EXPECT_EQ(active_cpu, 1);
  cpu_pop_active();
  EXPECT_EQ(active_cpu, 1);
  cpu_pop_active();
  EXPECT_EQ(active_cpu, -1);
  EXPECT_TRUE(fake.events().empty());
}

TEST_F(CpuInterfaceTest, CpusOfDifferentFamiliesKeepTheirCores) {
  // A second core on the 68000 row: same fake, another core file.
  static const CpuInterface base = FakeCpu::row(CPU_68000);
  CpuInterface other = base;
  other.get_info = [](void* context, int code) -> const char* {
    return code == CPU_INFO_CORE_FILE ? "other/core.cpp" : base.get_info(context, code);
  };
  const CpuInterface saved = cpuintrf_replace_row(CPU_68000, other);
  ASSERT_EQ(cpunum_setup(2, CPU_68000), 0);
  EXPECT_EQ(cpu_runtime[2].family, CPU_68000);
  EXPECT_EQ(cpu_runtime[0].family, CPU_Z80);

  // These first reads load each CPU into its own core. The alternating reads after them need no
  // copies, since neither CPU pushes the other out.
  cpunum_get_reg(0, CPU_REG_PC);
  cpunum_get_reg(2, CPU_REG_PC);
  fake.clear_events();
  for (int i = 0; i < 3; i++) {
    cpunum_get_reg(0, CPU_REG_PC);
    cpunum_get_reg(2, CPU_REG_PC);
  }
  EXPECT_EQ(fake.count(FakeCpuEvent::GET_CONTEXT), 0);
  EXPECT_EQ(fake.count(FakeCpuEvent::SET_CONTEXT), 0);
  cpuintrf_replace_row(CPU_68000, saved);
}

// A step is a cycle cost and an optional action. 30 cycles are below the budget of 50, so the
// second step runs too and the result is 60. The third never starts, which leaves the hits at 1 +
// 10 and the PC at 2.
TEST_F(CpuInterfaceTest, ExecuteRunsTheScriptOfTheCpu) {
  int hits = 0;
  fake.script(1) = {{30, [&] { hits++; }}, {30, [&] { hits += 10; }}, {30, nullptr}};
  EXPECT_EQ(cpunum_execute(1, 50), 60);  // two steps, the second overshoots
  EXPECT_EQ(hits, 11);
  EXPECT_EQ(cpunum_get_reg(1, CPU_REG_PC), 2u);
  EXPECT_EQ(cpunum_get_pc_byte(1), 2u);
  EXPECT_EQ(cpunum_execute(0, 50), 50);  // no script: the whole budget
}

TEST_F(CpuInterfaceTest, BadCpuNumbersAreLoggedAndAnsweredNeutrally) {
  LogCapture log;
  EXPECT_EQ(cpunum_execute(-1, 100), 0);
  // Valid numbers are 0 and 1, so cpu_count is the first one out of range.
  EXPECT_EQ(cpunum_execute(cpu_count, 100), 0);
  EXPECT_EQ(fake.count(FakeCpuEvent::EXECUTE), 0);
  EXPECT_EQ(log.count("cpunum_execute() called for invalid cpu num!\n"), 2);
  EXPECT_STREQ(cpunum_name(5), "");
  EXPECT_TRUE(log.contains("cpunum_name() called for invalid cpu num!\n"));
  char buffer[8];
  // A bad number still gives a length of 1, so a caller stepping by the result moves on.
  EXPECT_EQ(cpunum_dasm(7, buffer, 0), 1u);
  EXPECT_EQ(cpunum_get_reg(2, 0), 0u);
}

TEST_F(CpuInterfaceTest, ActiveCpuCallsNeedAnActiveCpu) {
  LogCapture log;
  EXPECT_EQ(activecpu_get_reg(CPU_REG_PC), 0u);
  EXPECT_STREQ(activecpu_name(), "");
  EXPECT_TRUE(log.contains("activecpu_get_reg() called with no active cpu!\n"));
  EXPECT_TRUE(log.contains("activecpu_name() called with no active cpu!\n"));
}

TEST_F(CpuInterfaceTest, LineStatesReachTheCoreLessOneHundred) {
  cpu_push_active(0);
  activecpu_set_irq_line(0, CORE_LINE_ASSERT);
  activecpu_set_irq_line(CPU_NMI_LINE, CORE_LINE_CLEAR);
  LogCapture log;
  // A bare 1 is not one of the CORE_LINE values. It is logged and not passed on, so the count
  // below stays at 2.
  activecpu_set_irq_line(0, 1);
  cpu_pop_active();
  ASSERT_EQ(fake.count(FakeCpuEvent::SET_IRQ_LINE), 2);
  const auto& e = fake.events();
  // Indexed from the back, because loading CPU 0 recorded events ahead of the two line changes.
  EXPECT_EQ(e[e.size() - 2].a, 0);
  EXPECT_EQ(e[e.size() - 2].b, 1);
  EXPECT_EQ(e.back().a, CPU_NMI_LINE);
  EXPECT_EQ(e.back().b, 0);
  EXPECT_TRUE(log.contains("activecpu_set_irq_line called when cpu_set_irq_line should have been used!\n"));
}

TEST_F(CpuInterfaceTest, ResetInstallsTheAcknowledgeCallback) {
  // Static, since the callback is a plain function pointer and can't capture a local.
  static int acked_line = -1;
  cpunum_reset(0, nullptr, [](int line) {
    acked_line = line;
    return 0x38;
  });
  cpu_push_active(0);
  activecpu_set_irq_line(0, CORE_LINE_ASSERT);
  cpu_pop_active();
  cpunum_execute(0, 10);
  EXPECT_EQ(acked_line, 0);
  EXPECT_EQ(fake.count(FakeCpuEvent::ACK, 0), 1);
  EXPECT_EQ(fake.count(FakeCpuEvent::RESET, 0), 1);
}

TEST_F(CpuInterfaceTest, IrqCodesMapByCpuType) {
  int vector = 0;
  EXPECT_EQ(cputype_map_irq(0, 0xd7, &vector), 0);  // Z80: line 0, the code as vector
  EXPECT_EQ(vector, 0xd7);
}

TEST_F(CpuInterfaceTest, DumpStateListsRegistersPcAndDisassembly) {
  cpunum_set_reg(1, CPU_REG_PC, 0x1234);
  EXPECT_EQ(std::string(cpunum_dump_state(1)),
            "CPU #1 [Fake]\nPC:1234 SP:0000 \nR0:00000000 R1:00000000 R2:00000000 R3:00000000 \n1234: nop ; 1234\n\n");
  EXPECT_EQ(active_cpu, -1);
}

TEST(CpuDump, LineBreaksBeforeTheTextThatWouldReachColumnEighty) {
  FakeCpu fake(CPU_Z80);
  static const CpuInterface base = FakeCpu::row(CPU_Z80);
  CpuInterface wide = base;
  wide.get_info = [](void* context, int code) -> const char* {
    // The codes are printed in this order; 0xff forces a new line and 0 ends the list. The text of
    // code 14 is the fourth one with any width, so it wraps by itself, and 15 follows the forced
    // break.
    static const unsigned char layout[] = {10, 11, 12, 13, 14, 0xff, 15, 0};
    if (code == CPU_INFO_REG_LAYOUT) return reinterpret_cast<const char*>(layout);
    if (code == 13) return "";  // an empty text takes no column
    if (code >= 10 && code <= 15) return "R-nineteen-chars-19";
    return base.get_info(context, code);
  };
  cpuintrf_replace_row(CPU_Z80, wide);
  cpuintrf_check_ids();
  ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
  const std::string r = "R-nineteen-chars-19 ";
  // Three texts of 20 columns end at 60; the fourth would end at 80.
  EXPECT_EQ(std::string(cpunum_dump_state(0)),
            "CPU #0 [Fake]\n" + r + r + r + "\n" + r + "\n" + r + "\n0000: nop ; 0000\n\n");
  cpunum_shutdown(0);
  cpu_count = 0;
}

TEST(CpuSetup, CoresRegisterTheirStateUnderTheCpuTag) {
  FakeCpu fake(CPU_Z80);
  CpuInterface row = FakeCpu::row(CPU_Z80);
  row.init = [] {
    static int value[MAX_CPU];
    // active_cpu is already the CPU being set up when init runs, so it serves as instance number
    // and index. The tag is one higher, and it is back at 0 after set-up.
    state_save_add_int("fake", active_cpu, "value", &value[active_cpu]);
  };
  cpuintrf_replace_row(CPU_Z80, row);
  cpuintrf_check_ids();
  ASSERT_EQ(cpunum_setup(0, CPU_Z80), 0);
  ASSERT_EQ(cpunum_setup(1, CPU_Z80), 0);
  auto& module = state_save_registry().modules["fake"];
  EXPECT_EQ(module.instances[0].at("value").tag, 1);
  EXPECT_EQ(module.instances[1].at("value").tag, 2);
  EXPECT_EQ(state_save_tag_get(), 0);
  cpunum_shutdown(0);
  cpunum_shutdown(1);
  cpu_count = 0;
  state_save_registry_clear();
}

TEST_F(CpuInterfaceTest, NestingDeeperThanFourEndsTheProgram) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        for (int i = 0; i < 5; i++) cpu_push_active(i & 1);
      },
      testing::ExitedWithCode(1), "active cpu stack overflow");
}

}  // namespace
