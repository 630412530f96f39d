// The second 68000-family core through its row of the CPU interface, on a
// machine with the real memory system: the splitting memory record, the
// fetch of what the record wrote, the interrupt line, registers by the
// shared numbers and stack slots, the information texts, save states, and
// two CPUs of the type taking turns.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "cpu/m68000/m68kvorn/m68kvorn_machine.h"
#include "osdepend.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace m68020test {
namespace {

using vorn_test::LogCapture;

// Byte and word lane masks of the 32-bit big-endian bus (bits kept).
constexpr uint32_t B0 = 0x00ffffff, B1 = 0xff00ffff, B2 = 0xffff00ff, B3 = 0xffffff00;
constexpr uint32_t W0 = 0x0000ffff, W2 = 0xffff0000, L = 0;

class Interface : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.ok());
    m.program(0, 0x8000, 0x1000, {0x7001, 0x7202, 0x7403, 0x4e71});
    cpunum_reset(0, nullptr, nullptr);
    m.activate(0);
    io_calls().clear();
  }
  Machine020 m;
};

TEST_F(Interface, ResetReadsItsVectorsThroughTheOpcodeBase) {
  EXPECT_EQ(m68020_context.pc, 0x1000u);
  EXPECT_EQ(m68020_context.regs[15], 0x8000u);
  EXPECT_EQ(m68020_get_sr() & 0xff00, 0x2700u);  // the condition codes are kept
  EXPECT_EQ(m68020_execute(6), 6);
  EXPECT_EQ(m68020_context.regs[2], 3u);
  char buffer[16];
  EXPECT_EQ(m68020_dasm(buffer, 0x1002), 2u);
  EXPECT_STREQ(buffer, "$7202");
}

// Odd and misaligned words and longs split into the accessors the bus
// takes: bytes anywhere, words at even addresses, longs at multiples of 4.
TEST_F(Interface, ReadsSplitByAlignment) {
  struct Case {
    int size;
    uint32_t offset;  // from the range start
    uint32_t value;
    std::vector<IoCall> calls;
  } cases[] = {
      {2, 0, 0x1122, {{'r', 0, 0, W0}}},
      {2, 1, 0x2233, {{'r', 0, 0, B1}, {'r', 0, 0, B2}}},
      {2, 2, 0x3344, {{'r', 0, 0, W2}}},
      {2, 3, 0x4455, {{'r', 0, 0, B3}, {'r', 1, 0, B0}}},
      {4, 0, 0x11223344, {{'r', 0, 0, L}}},
      {4, 1, 0x22334455, {{'r', 0, 0, B1}, {'r', 0, 0, W2}, {'r', 1, 0, B0}}},
      {4, 2, 0x33445566, {{'r', 0, 0, W2}, {'r', 1, 0, W0}}},
      {4, 3, 0x44556677, {{'r', 0, 0, B3}, {'r', 1, 0, W0}, {'r', 1, 0, B2}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.size << " at +" << k.offset);
    io_calls().clear();
    const uint32_t a = kIoStart + k.offset;
    const uint32_t v = k.size == 2 ? m68020_read_16(a) : m68020_read_32(a);
    EXPECT_EQ(v, k.value);
    EXPECT_EQ(io_calls(), k.calls);
  }
}

TEST_F(Interface, WritesSplitByAlignment) {
  struct Case {
    int size;
    uint32_t offset;
    uint32_t value;
    std::vector<IoCall> calls;
  } cases[] = {
      {2, 0, 0xa1b2, {{'w', 0, 0xa1b20000, W0}}},
      {2, 1, 0xa1b2, {{'w', 0, 0x00a10000, B1}, {'w', 0, 0x0000b200, B2}}},
      {2, 2, 0xa1b2, {{'w', 0, 0x0000a1b2, W2}}},
      {2, 3, 0xa1b2, {{'w', 0, 0x000000a1, B3}, {'w', 1, 0xb2000000, B0}}},
      {4, 0, 0xa1b2c3d4, {{'w', 0, 0xa1b2c3d4, L}}},
      {4, 1, 0xa1b2c3d4, {{'w', 0, 0x00a10000, B1}, {'w', 0, 0x0000b2c3, W2}, {'w', 1, 0xd4000000, B0}}},
      {4, 2, 0xa1b2c3d4, {{'w', 0, 0x0000a1b2, W2}, {'w', 1, 0xc3d40000, W0}}},
      {4, 3, 0xa1b2c3d4, {{'w', 0, 0x000000a1, B3}, {'w', 1, 0xb2c30000, W0}, {'w', 1, 0x0000d400, B2}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.size << " at +" << k.offset);
    io_calls().clear();
    const uint32_t a = kIoStart + k.offset;
    if (k.size == 2) m68020_write_16(a, k.value);
    else m68020_write_32(a, k.value);
    EXPECT_EQ(io_calls(), k.calls);
  }
}

TEST_F(Interface, ALongWrittenComesBackThroughTheFetch) {
  for (uint32_t a : {0x3000u, 0x3002u, 0x3005u}) {
    SCOPED_TRACE(a);
    m68020_write_32(a, 0xdeadbeef);
    m68020_context.pc = a & ~1u;
    m68020_context.prefetch_addr = 1;
    const uint32_t want = (a & 1) ? (0xdeadbeefu >> 8) | uint32_t(m.peek8(0, a - 1)) << 24 : 0xdeadbeefu;
    EXPECT_EQ(m68020_fetch_32(), want);
  }
}

TEST_F(Interface, TheRecordComesBackAfterAnotherCoreUsedIt) {
  M68020Context saved;
  m68020_get_context(&saved);
  m68020_memory.read_byte = nullptr;
  m68020_memory.read_long = nullptr;
  m68020_set_context(&saved);
  EXPECT_EQ(std::memcmp(&m68020_memory, &m68020_memory_a32, sizeof m68020_memory), 0);
  EXPECT_EQ(m68020_read_32(kIoStart), 0x11223344u);
}

TEST_F(Interface, InterruptLine) {
  struct Case {
    int line, state;
    uint32_t level;  // irq_level after the call
  } cases[] = {{5, 1, 0x500}, {2, 1, 0x200}, {5, 1, 0x500}, {2, 0, 0}, {3, 1, 0x300},
               {8, 1, 0x300}, {-1, 1, 0x300}, {126, 1, 0x300}, {8, 0, 0x300}, {0, 1, 0}, {6, 5, 0x600}};
  for (const Case& k : cases) {
    m68020_set_irq_line(k.line, k.state);
    EXPECT_EQ(m68020_context.irq_level, k.level) << k.line << " " << k.state;
    EXPECT_EQ(m68020_context.pc, 0x1000u);  // all below the mask of 7
  }
  // The non-maskable line is level 7, taken on its edge.
  m68020_set_irq_line(CPU_NMI_LINE, 1);
  EXPECT_EQ(m68020_context.irq_mask, 0x700u);
  EXPECT_EQ(m68020_context.regs[15], 0x8000u - 8);
  EXPECT_EQ(m.peek32(0, 0x8000 - 6), 0x1000u);
}

int scheduler_ack_calls;
int scheduler_ack(int) {
  ++scheduler_ack_calls;
  return 0x40;
}

TEST_F(Interface, TheAcknowledgeCallbackChoosesTheVector) {
  m.poke32(0, 0x100, 0x2000);
  m68020_set_irq_ack_callback(scheduler_ack);
  m68020_set_sr(0x2000);
  m68020_set_irq_line(4, 1);
  EXPECT_EQ(scheduler_ack_calls, 1);
  EXPECT_EQ(m68020_context.pc, 0x2000u);
}

TEST_F(Interface, RegistersBySharedNumber) {
  m68020_set_sr(0x2700);
  struct Case {
    int reg;
    uint32_t write;
    uint32_t read;  // what get_reg gives after the write
  } cases[] = {
      {M68K_REG_PC, 0x1234, 0x1234},        {CPU_REG_PC, 0x2468, 0x2468},
      {M68K_REG_ACTIVE_SP, 0x7000, 0x7000}, {M68K_REG_SP, 0x7004, 0x7004},
      {M68K_REG_ISP, 0x7008, 0x7008},       {M68K_REG_USP, 0x6000, 0x6000},
      {M68K_REG_MSP, 0x5000, 0x5000},       {M68K_REG_VBR, 0x400, 0x400},
      {M68K_REG_SFC, 0xf5, 5},              {M68K_REG_DFC, 0xfb, 3},
      {M68K_REG_CACR, 0xc0ffee, 0xc0ffee},  {M68K_REG_CAAR, 0xaa, 0xaa},
      {M68K_REG_D0, 0xd0, 0xd0},            {M68K_REG_D0 + 7, 0xd7, 0xd7},
      {M68K_REG_A0, 0xa0, 0xa0},            {M68K_REG_A0 + 6, 0xa6, 0xa6},
      {M68K_REG_A7, 0x7010, 0x7010},        {M68K_REG_SR, 0x2715, 0x2715},
      {M68K_REG_SR, 0xffff, 0xf71f},        {0, 5, 0},
      {30, 5, 0},
  };
  for (const Case& k : cases) {
    cpunum_set_reg(0, k.reg, k.write);
    EXPECT_EQ(cpunum_get_reg(0, k.reg), k.read) << k.reg;
  }
  // Numbers the write ignores.
  const uint32_t pa = m68020_context.prefetch_addr, pd = m68020_context.prefetch_data, ppc = m68020_context.prev_pc;
  cpunum_set_reg(0, M68K_REG_PREF_ADDR, 0x99);
  cpunum_set_reg(0, M68K_REG_PREF_DATA, 0x99);
  cpunum_set_reg(0, M68K_REG_PPC, 0x99);
  EXPECT_EQ(cpunum_get_reg(0, M68K_REG_PREF_ADDR), pa);
  EXPECT_EQ(cpunum_get_reg(0, M68K_REG_PREF_DATA), pd);
  EXPECT_EQ(cpunum_get_reg(0, M68K_REG_PPC), ppc);
  // The SR written by number takes a pending interrupt.
  m.poke32(0, 0x400 + 0x74, 0x3000);  // VBR is 0x400 here
  m68020_set_irq_line(5, 1);
  cpunum_set_reg(0, M68K_REG_SR, 0x2000);
  EXPECT_EQ(m68020_context.pc, 0x3000u);
}

TEST_F(Interface, StackSlots) {
  m68020_context.regs[15] = 0x8000;
  m.poke32(0, 0x8000, 0x11111111);
  m.poke32(0, 0x8004, 0x22222222);
  EXPECT_EQ(cpunum_get_reg(0, -4), 0x11111111u);
  EXPECT_EQ(cpunum_get_reg(0, -5), 0x22222222u);
  cpunum_set_reg(0, -6, 0x33333333);
  EXPECT_EQ(m.peek32(0, 0x8008), 0x33333333u);
  // A slot above 0x00FFFFFC reads 0 and is not written; no access is made.
  LogCapture log;
  m68020_context.regs[15] = 0x00fffffc;
  EXPECT_EQ(cpunum_get_reg(0, -5), 0u);
  cpunum_set_reg(0, -5, 1);
  m68020_context.regs[15] = 0xfffffff0;
  EXPECT_EQ(cpunum_get_reg(0, -4), 0u);
  EXPECT_EQ(cpunum_get_reg(0, INT_MIN), 0u);
  cpunum_set_reg(0, INT_MIN, 1);
  EXPECT_EQ(log.text(), "");
  // A slot at 0x00FFFFFC itself is read (unmapped here: logged, 0).
  m68020_context.regs[15] = 0x00fffff8;
  EXPECT_EQ(cpunum_get_reg(0, -5), 0u);
  EXPECT_TRUE(log.contains("unmapped memory dword read from 00FFFFFC"));
}

TEST_F(Interface, InformationTexts) {
  M68020Context& c = m68020_context;
  m68020_set_sr(0x3715);  // S and M: A7 is the MSP
  for (int i = 0; i < 16; ++i) c.regs[i] = 0x10101010u * uint32_t(i & 7) + uint32_t(i);
  c.pc = 0x00c0ffee;
  c.vbr = 0x400;
  c.sfc = 5;
  c.dfc = 6;
  c.cacr = 0xcacacaca;
  c.caar = 0xaaaa;
  c.prefetch_addr = 0x1000;
  c.prefetch_data = 0x70017202;
  c.stack_bank[0] = 0x600;
  c.stack_bank[4] = 0x800;
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {1, "PC :00C0FFEE"},  {2, "SP :7070707F"},  {3, "ISP:00000800"},  {4, "USP:00000600"},
      {5, "MSP:7070707F"},  {6, "SR :3715"},      {7, "VBR:00000400"},  {8, "SFC:5"},
      {9, "DFC:6"},         {10, "CCR:CACACACA"}, {11, "CAR:0000AAAA"}, {12, "PAR:00001000"},
      {13, "PDA:70017202"}, {14, "D0 :00000000"}, {21, "D7 :70707077"}, {22, "A0 :00000008"},
      {29, "A7 :7070707F"}, {0, ""},              {30, ""},             {CPU_INFO_FLAGS, "..SM.III...X.Z.C"},
      {CPU_INFO_NAME, "68020"}, {CPU_INFO_CORE_FAMILY, "Motorola 68K"}, {CPU_INFO_CORE_VERSION, "3.2"},
      {CPU_INFO_CORE_FILE, "src/cpu/m68000/m68kvorn.cpp"}, {0x88, ""},
  };
  for (const Case& k : cases) EXPECT_STREQ(m68020_get_info(nullptr, k.code), k.text) << k.code;
  EXPECT_GT(std::strlen(m68020_get_info(nullptr, CPU_INFO_CORE_CREDITS)), 0u);
  const uint8_t layout[] = {1,  5,  0xff, 6,  3,  0xff, 8,  4,  0xff, 9,  7,  0xff, 14, 22, 0xff, 15, 23, 0xff, 16,
                            24, 0xff, 17, 25, 0xff, 18, 26, 0xff, 19, 27, 0xff, 20, 28, 0xff, 21, 29, 0};
  EXPECT_EQ(std::memcmp(m68020_get_info(nullptr, CPU_INFO_REG_LAYOUT), layout, sizeof layout), 0);
  const uint8_t windows[] = {48, 0, 32, 13, 0, 0, 47, 13, 0, 14, 47, 8, 48, 14, 32, 8, 0, 23, 80, 1};
  EXPECT_EQ(std::memcmp(m68020_get_info(nullptr, CPU_INFO_WIN_LAYOUT), windows, sizeof windows), 0);
  m68020_set_sr(0xc000);  // T1, T0 (user mode)
  EXPECT_STREQ(m68020_get_info(nullptr, CPU_INFO_FLAGS), "Tt..............");

  // A given record is read instead of the live one.
  M68020Context other = c;
  other.pc = 0x4444;
  other.supervisor = 4;
  other.master = 0;
  other.stack_bank[4] = 0x9999;
  EXPECT_STREQ(m68020_get_info(&other, 1), "PC :00004444");
  EXPECT_STREQ(m68020_get_info(&other, 3), "ISP:00000600");  // A7, being active there
  EXPECT_STREQ(m68020_get_info(&other, 6), "SR :E000");

  // 32 buffers in turn: the 33rd call reuses the first one.
  const char* first = m68020_get_info(nullptr, 1);
  for (int i = 0; i < 31; ++i) EXPECT_NE(m68020_get_info(nullptr, 7), first);
  EXPECT_EQ(m68020_get_info(nullptr, 7), first);
}

TEST_F(Interface, OpcodeExecuteOnMappedIoIsLoggedOnce) {
  LogCapture log;
  cpunum_set_reg(0, M68K_REG_PC, kIoStart);
  cpunum_set_reg(0, M68K_REG_PC, kIoStart + 0x100);
  EXPECT_EQ(log.count("op-code execute on mapped I/O"), 1);
  cpunum_set_reg(0, M68K_REG_PC, 0x1000);
  EXPECT_EQ(m68020_execute(2), 2);
  EXPECT_EQ(m68020_context.regs[0], 1u);
}

// PC-relative operands: inside the CPU's range from the opcode base, but
// only inside the fetch window; past it through the memory system's checked
// reader, at and past the range's end through the record.
TEST_F(Interface, PcRelativeReadsAtTheEdges) {
  for (uint32_t a = 0xfff00; a < kRamSize; a += 4) m.poke32(0, a, a);
  memory_set_pcrel_range(0, 0xfff00, kRamSize + 0x10);
  LogCapture log;
  EXPECT_EQ(m68020_read_pcrel_32(0xffffc), 0xffffcu);
  EXPECT_EQ(m68020_read_pcrel_16(0xffffe), 0xfffcu);
  EXPECT_EQ(m68020_read_pcrel_32(0xffffe), 0xfffc0000u);  // the half past the window reads 0
  EXPECT_EQ(m68020_read_pcrel_16(kRamSize + 0xe), 0u);
  EXPECT_EQ(m68020_read_pcrel_8(kRamSize + 0xf), 0u);
  EXPECT_EQ(log.text(), "");  // none of them went through the record
  EXPECT_EQ(m68020_read_pcrel_16(kRamSize + 0x10), 0u);
  EXPECT_TRUE(log.contains("unmapped memory"));
  io_calls().clear();
  memory_set_pcrel_range(0, 0, 0);
  EXPECT_EQ(m68020_read_pcrel_16(kIoStart + 2), 0x3344u);
  EXPECT_EQ(io_calls().size(), 1u);
}

// On the 68EC020 data addresses have 24 bits, but a PC-relative operand
// outside the range passes all 32 to the record.
TEST_F(Interface, PcRelativeAddressKeepsItsHighBitsOn68ec020) {
  m68020_set_register(M68020_R_KIND, M68020_KIND_68EC020);
  m.poke16(0, 0x1000, 0x0010);  // (d16,PC) displacement
  m68020_context.pc = 0x81001000;
  m68020_context.prefetch_addr = 1;
  LogCapture log;
  m68020_read_ea<PCDI, 2>(0);
  EXPECT_TRUE(log.contains("read from 81001010")) << log.text();
  io_calls().clear();
  m68020_read_16(0x81200010);  // a data read is masked: it reaches the range at 0x200000
  ASSERT_EQ(io_calls().size(), 1u);
  EXPECT_EQ(io_calls()[0].offset, 4u);
}

TEST_F(Interface, SaveStateKeepsSrStopAndStackPointers) {
  vorn_test::TempDir dir;
  M68020Context& c = m68020_context;
  m68020_set_sr(0x3715);
  c.regs[15] = 0x7700;  // MSP
  c.stack_bank[0] = 0x6600;
  c.stack_bank[4] = 0x5500;
  c.regs[3] = 0x33333333;
  c.halt_bits = 1;
  c.irq_level = 0x300;
  c.irq_cycles = 12;
  c.vbr = 0x400;
  auto pass = [](void (*f)()) {
    state_save_tag_set(1);
    f();
    state_save_tag_set(0);
  };
  {
    FakeFileHandle* f = osd_fopen("m68020m", "1", HOSTFILE_STATE, 1);
    ASSERT_NE(f, nullptr);
    state_save_save_begin(f);
    pass(state_save_gather);
    state_save_write_file();
    osd_file_close(f);
  }
  m68020_set_sr(0x0000);
  c.regs[15] = 0;
  c.stack_bank[0] = c.stack_bank[4] = c.stack_bank[6] = 0;
  c.regs[3] = 0;
  c.halt_bits = 2;
  c.irq_level = 0;
  c.irq_cycles = 0;
  c.vbr = 0;
  {
    FakeFileHandle* f = osd_fopen("m68020m", "1", HOSTFILE_STATE, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(state_save_load_check(f), 0);
    pass(state_save_scatter);
    state_save_buffer_free();
    osd_file_close(f);
  }
  EXPECT_EQ(m68020_get_sr(), 0x3715u);
  EXPECT_EQ(c.halt_bits, 1u);
  EXPECT_EQ(m68020_get_register(nullptr, M68020_R_MSP), 0x7700u);
  EXPECT_EQ(m68020_get_register(nullptr, M68020_R_USP), 0x6600u);
  EXPECT_EQ(m68020_get_register(nullptr, M68020_R_ISP), 0x5500u);
  EXPECT_EQ(c.regs[3], 0x33333333u);
  EXPECT_EQ(c.irq_level, 0x300u);
  EXPECT_EQ(c.irq_cycles, 12);
  EXPECT_EQ(c.vbr, 0x400u);
}

// Whatever the live record held before, each CPU of the type starts from a
// zero record: nothing stale is charged or kept.
TEST(m68020Machine, InitStartsFromAZeroRecord) {
  m68020_context.irq_cycles = 50;
  m68020_context.halt_bits = 2;
  m68020_context.regs[4] = 0x44;
  Machine020 m;
  ASSERT_TRUE(m.ok());
  m.program(0, 0x8000, 0x1000, {0x7001, 0x7202});
  cpunum_reset(0, nullptr, nullptr);
  EXPECT_EQ(cpunum_execute(0, 2), 2);
  EXPECT_EQ(cpunum_get_reg(0, M68K_REG_D0 + 4), 0u);
}

TEST(m68020Machine, TwoCpusTakeTurnsEachKeepingItsRegisters) {
  Machine020 m(2);
  ASSERT_TRUE(m.ok());
  m.program(0, 0x8000, 0x1000, {0x7001, 0x7202, 0x7403, 0x7604});
  m.program(1, 0x9000, 0x2000, {0x70ff, 0x72fe, 0x74fd, 0x76fc});
  cpunum_reset(0, nullptr, nullptr);
  cpunum_reset(1, nullptr, nullptr);
  EXPECT_EQ(cpunum_execute(0, 4), 4);  // two MOVEQs of 2 cycles
  EXPECT_EQ(cpunum_execute(1, 2), 2);
  EXPECT_EQ(cpunum_execute(0, 2), 2);
  EXPECT_EQ(cpunum_execute(1, 4), 4);
  const uint32_t want0[] = {1, 2, 3, 0}, want1[] = {0xffffffff, 0xfffffffe, 0xfffffffd, 0};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(cpunum_get_reg(0, M68K_REG_D0 + r), want0[r]) << r;
    EXPECT_EQ(cpunum_get_reg(1, M68K_REG_D0 + r), want1[r]) << r;
  }
  EXPECT_EQ(cpunum_get_reg(0, M68K_REG_PC), 0x1006u);
  EXPECT_EQ(cpunum_get_reg(1, M68K_REG_PC), 0x2006u);
  EXPECT_EQ(cpunum_get_reg(0, M68K_REG_SP), 0x8000u);
  EXPECT_EQ(cpunum_get_reg(1, M68K_REG_SP), 0x9000u);
  EXPECT_STREQ(cpunum_core_file(1), "src/cpu/m68000/m68kvorn.cpp");
}

}  // namespace
}  // namespace m68020test
