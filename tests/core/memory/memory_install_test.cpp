// Run-time installation, the opcode base and fetch window, fetch hooks, the
// CPU's own fetch base, and the re-pointing of 8-bit bank slots.
#include <string>
#include <vector>

#include "memory_fixture.h"
#include "support/log_capture.h"

using namespace memtest;
using vorn_test::FakeCpu;
using vorn_test::LogCapture;

namespace {

// Counts calls of io_read16 and io_read8. It is shared by the tests and carries over from one to
// the next, so a test sets it to 0 just before the accesses it measures.
int io_reads;
// The set top bit marks a value as coming from this function, and the rest is the offset from the
// start of the range. Offsets count words here, so a data read of 0x800010 would return 0x8008.
uint16_t io_read16(uint32_t offset, uint16_t) {
  io_reads++;
  return uint16_t(0x8000 | offset);
}
uint16_t other_read16(uint32_t, uint16_t) { return 0x4444; }
// The offset counts from the start of the installed range, not from address 0: installed at
// 0xd000, a read of 0xd005 gets offset 5 and returns 0x85. A wrong range start therefore shows up
// in the value.
uint8_t io_read8(uint32_t offset) {
  io_reads++;
  return uint8_t(0x80 | offset);
}
void io_write8(uint32_t, uint8_t) {}

// The space between 0x100000 and 0x7fffff is left unmapped on purpose: tests install new ranges
// there, or ask for RAM where nothing holds memory.
const MapEntry kRead68k[] = {map_start(MAP_MEM_READ16),
                             {0x000000, 0x0fffff, HANDLER_ROM},
                             {0x800000, 0x800fff, io_read16},
                             {0xff0000, 0xffffff, HANDLER_RAM},
                             MAP_END};
const MemoryWriteEntry kWrite68k[] = {write_map_start(MAP_MEM_WRITE16),
                                      {0x000000, 0x0fffff, HANDLER_ROM},
                                      {0xff0000, 0xffffff, HANDLER_RAM},
                                      WRITE_MAP_END};

// The region is exactly as long as the ROM range, so the RAM at 0xff0000 lies outside it and has
// to live in a block of its own, reached through a bank.
TestCpu m68k() {
  TestCpu c = with_maps(m68000_cpu(0x100000), kRead68k, kWrite68k);
  return c;
}

// Bank 1 covers 0x8000-0xbfff for reads only. In the write map that range belongs to the ROM
// entry.
const MapEntry kReadZ80[] = {map_start(MAP_MEM_READ8),
                             {0x0000, 0x7fff, HANDLER_ROM},
                             {0x8000, 0xbfff, HANDLER_BANK1},
                             {0xc000, 0xffff, HANDLER_RAM},
                             MAP_END};
const MemoryWriteEntry kWriteZ80[] = {write_map_start(MAP_MEM_WRITE8),
                                      {0x0000, 0xbfff, HANDLER_ROM},
                                      {0xc000, 0xffff, HANDLER_RAM},
                                      WRITE_MAP_END};

// The region holds the 64 KB address space plus 0x8000 bytes behind it, which is two bank pages of
// 0x4000, at 0x10000 and 0x14000.
TestCpu z80() {
  TestCpu c = with_maps(z80_cpu(0x8001, 0x18000), kReadZ80, kWriteZ80);
  return c;
}

// Fetch bases may point outside every array, and an opcode image is a separate allocation.
// Subtracting such pointers directly is undefined, so the tests compare them as integers.
uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// ---------------------------------------------------------------------------
// Installers.

struct InstallerCase {
  const char* name;
  bool z80;  // run it on the 8-bit CPU (else on the 16-bit one)
  // Has to be a plain function pointer, so the lambdas in the tables capture nothing and work on
  // the machine that is set up just before the call.
  void (*call)();
  // Searched for as a regular expression anywhere in the child's stderr, so it need not be the
  // whole output.
  const char* message;
};

// The installers without a number in their name are the 8-bit ones. The 32-bit ones match neither
// CPU used here, so their rows are split between the two.
TEST(MemoryInstall, AnInstallerOfAnotherWidthEndsTheProgram) {
  // Each range is a whole number of units of its installer, 0-1 for 16 bits and 0-3 for 32 bits,
  // which leaves the width as the thing to refuse.
  const InstallerCase cases[] = {
      {"mem read", false, [] { install_mem_read_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_mem_read_handler called on 16-bit cpu"},
      {"mem read16", true, [] { install_mem_read16_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_mem_read16_handler called on 8-bit cpu"},
      {"mem read32", true, [] { install_mem_read32_handler(0, 0, 3, HANDLER_NOP); }, "fatal: install_mem_read32_handler called on 8-bit cpu"},
      {"mem write", false, [] { install_mem_write_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_mem_write_handler called on 16-bit cpu"},
      {"mem write16", true, [] { install_mem_write16_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_mem_write16_handler called on 8-bit cpu"},
      {"mem write32", false, [] { install_mem_write32_handler(0, 0, 3, HANDLER_NOP); }, "fatal: install_mem_write32_handler called on 16-bit cpu"},
      {"port read", false, [] { install_port_read_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_port_read_handler called on 16-bit cpu"},
      {"port read16", true, [] { install_port_read16_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_port_read16_handler called on 8-bit cpu"},
      {"port read32", true, [] { install_port_read32_handler(0, 0, 3, HANDLER_NOP); }, "fatal: install_port_read32_handler called on 8-bit cpu"},
      {"port write", false, [] { install_port_write_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_port_write_handler called on 16-bit cpu"},
      {"port write16", true, [] { install_port_write16_handler(0, 0, 1, HANDLER_NOP); }, "fatal: install_port_write16_handler called on 8-bit cpu"},
      {"port write32", false, [] { install_port_write32_handler(0, 0, 3, HANDLER_NOP); }, "fatal: install_port_write32_handler called on 16-bit cpu"},
  };
  for (const InstallerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The statement runs in a child process, so the machine is built inside it and the parent's
    // tables stay untouched. Only stderr is matched, hence the redirection. Reaching exit(0),
    // because init failed or the installer returned, fails the case since code 1 is expected.
    EXPECT_EXIT(
        {
          stdout_to_stderr();
          TestMachine m({c.z80 ? z80() : m68k()});
          if (m.init() == 1) c.call();
          std::exit(0);
        },
        testing::ExitedWithCode(1), c.message);
  }
}

TEST(MemoryInstall, InstallsTheTablesCannotTakeEndTheProgram) {
  // The rows fail for different reasons: no memory behind the range, a number that is not an
  // installable handler, ROM on a port, and a CPU index on a machine with one CPU. MapHandler(29)
  // wraps a raw number to get past the type of the argument.
  struct Case {
    const char* name;
    void (*call)();
    const char* message;
  } cases[] = {
      {"RAM beyond the region without a block", [] { install_mem_read16_handler(0, 0x400000, 0x4000ff, HANDLER_RAM); },
       "cpu #0: no memory for RAM at 00400000-004000ff"},
      {"no handler", [] { install_mem_write16_handler(0, 0x400000, 0x4000ff, HandlerArg<WriteHandler16>(MapHandler(29))); },
       "fatal: install_mem_write16_handler called with handler 29"},
      {"ROM on a port read", [] { install_port_read16_handler(0, 0x10, 0x11, HANDLER_ROM); },
       "fatal: install_port_read16_handler called with handler 26"},
      {"invalid cpu", [] { install_mem_read16_handler(3, 0, 1, HANDLER_NOP); }, "fatal: install_mem_read16_handler called for invalid cpu 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As above, the machine lives and dies in the child, and a call that returns ends with code 0
    // and fails the case.
    EXPECT_EXIT(
        {
          stdout_to_stderr();
          TestMachine m({m68k()});
          if (m.init() == 1) c.call();
          std::exit(0);
        },
        testing::ExitedWithCode(1), c.message);
  }
}

TEST(MemoryInstall, AFunctionOverPartOfRamLeavesTheRestDirect) {
  TestMachine m({z80()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  // Even for a function the installer returns the memory behind the start of the range, here
  // inside the CPU's region because 0xd000 was RAM before.
  EXPECT_EQ(install_mem_read_handler(0, 0xd000, 0xd0ff, io_read8), m.region(0) + 0xd000);
  io_reads = 0;
  EXPECT_EQ(mem8_a16_read_byte(0xd005), 0x85);
  // The bytes just before and just after the range must still come from memory. The count of 1
  // below shows that neither went through the function.
  EXPECT_EQ(mem8_a16_read_byte(0xcfff), TestMachine::pattern(0, 0xcfff));
  EXPECT_EQ(mem8_a16_read_byte(0xd100), TestMachine::pattern(0, 0xd100));
  EXPECT_EQ(io_reads, 1);
  // Reads and writes have separate tables, so a read installation leaves the write side of the
  // same addresses alone.
  mem8_a16_write_byte(0xd005, 0x42);  // writes still go to RAM
  EXPECT_EQ(m.region(0)[0xd005], 0x42);
  // The same function at the same start takes the same slot; at another, another.
  const MemorySpace& s = cpu_memory[0].memory;
  // The table byte is the handler slot of that address. It is kept here to compare with the slots
  // of the later installations.
  const unsigned slot = table_byte(s, false, 0xd000);
  install_mem_read_handler(0, 0xd000, 0xd00f, io_read8);
  EXPECT_EQ(table_byte(s, false, 0xd000), slot);
  // A slot stores the start from which offsets are computed, so one function at two starts needs
  // two slots. Sharing the slot of 0xd000 would give 0xe002 the offset 0x1002 instead of 2.
  install_mem_read_handler(0, 0xe000, 0xe00f, io_read8);
  EXPECT_NE(table_byte(s, false, 0xe000), slot);
  EXPECT_EQ(mem8_a16_read_byte(0xe002), 0x82);
  // Ports too.
  install_port_read_handler(0, 0x10, 0x13, io_read8);
  install_port_write_handler(0, 0x10, 0x13, io_write8);
  // The number is cut to its low byte before the lookup: 0x1012 becomes 0x12, which is offset 2 in
  // the range from 0x10, giving 0x82.
  EXPECT_EQ(port8_a16_read_byte(0x1012), 0x82);  // 8-bit port numbers
}

// Installing can reallocate the tables of the running CPU, so the cached table pointers must
// follow. The fetch bases belong to where the CPU is executing and must survive.
TEST(MemoryInstall, InstallingOnTheActiveCpuReloadsItsTablesButNotItsBases) {
  TestMachine m({m68k()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  // Starting from the RAM bank makes the bases differ from those of the region, so an installer
  // that reset them to the region would be noticed below.
  mem16_a24be_set_op_base(0xff0010);
  uint8_t* const op = op_fetch_base;
  uint8_t* const arg = arg_fetch_base;
  // Twenty ranges inside twenty blocks need new subtables: the table moves.
  for (uint32_t k = 0; k < 20; k++) install_mem_read16_handler(0, 0x100002 + k * 0x800, 0x100003 + k * 0x800, other_read16);
  // If the cached pointer were not refreshed, the accesses that follow would go through the table
  // as it was before it moved.
  EXPECT_EQ(mem_read_table, cpu_memory[0].memory.read_table);
  EXPECT_EQ(mem16_a24be_read_word(0x100002 + 19 * 0x800), 0x4444);
  // 0x100000 shares its 0x800-byte block with the installed word at 0x100002. The subtable must
  // keep the two apart, with the neighbour still unmapped and reading 0.
  EXPECT_EQ(mem16_a24be_read_word(0x100000), 0);
  EXPECT_EQ(op_fetch_base, op);
  EXPECT_EQ(arg_fetch_base, arg);
  // RAM into memory a block holds is fine: it gets a bank of its own.
  uint8_t* p = install_mem_write16_handler(0, 0xff8000, 0xff80ff, HANDLER_RAM);
  // Only the write side gets the new bank. Reads still use the bank from init, so both banks have
  // to lead to the same bytes for the word written next to be read back.
  EXPECT_EQ(p, memory_pointer_of(0, 0xff8000));
  mem16_a24be_write_word(0xff8000, 0x1357);
  EXPECT_EQ(mem16_a24be_read_word(0xff8000), 0x1357);
}

// ---------------------------------------------------------------------------
// set_op_base and the fetch window.

TEST(MemoryOpBase, JumpIntoASparseBankMovesBothBases) {
  TestMachine m({m68k()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  mem16_a24be_set_op_base(0x400);
  // ROM is read like RAM, directly from the region, so code in the ROM range reports HANDLER_RAM.
  // The window then covers the whole region.
  EXPECT_EQ(fetch_region_handler, HANDLER_RAM);
  EXPECT_EQ(arg_fetch_base, m.region(0));
  EXPECT_EQ(fetch_window_start, 0u);
  EXPECT_EQ(fetch_window_size, 0x100000u);
  // Banks for sparse RAM are handed out by init, so the number is taken from the table rather than
  // written down here.
  const unsigned bank = table_byte(cpu_memory[0].memory, false, 0xff0000);
  mem16_a24be_set_op_base(0xff0100);
  EXPECT_EQ(fetch_region_handler, bank);
  // The base is shifted back by the start of the range so that adding a full address lands in the
  // bank: base + 0xff0100 is bank_base[bank] + 0x100.
  EXPECT_EQ(addr(arg_fetch_base), addr(bank_base[bank]) - 0xff0000);
  EXPECT_EQ(op_fetch_base, arg_fetch_base);
  EXPECT_EQ(fetch_window_start, 0xff0000u);
  EXPECT_EQ(fetch_window_size, 0x10000u);
  mem16_a24be_write_word(0xff0100, 0x4e75);
  EXPECT_EQ(mem16_a24be_fetch_word(0xff0100), 0x4e75);
}

TEST(MemoryOpBase, ASeparateOpcodeImageKeepsItsDistance) {
  TestMachine m({m68k()});
  ASSERT_EQ(m.init(), 1);
  // The image is zero except for one word at 0x400, so a fetch returning 0x1234 can only have come
  // from it.
  std::vector<uint8_t> image(0x100000);
  memory_detail::store16(image.data() + 0x400, 0x1234);
  // Set before the CPU is activated. The switch then loads the image as opcode base while the
  // argument base stays on the region.
  memory_set_fetch_base(0, image.data());
  memory_set_pcrel_range(0, 0, 0x100000);
  EXPECT_EQ(pcrel_start[0], 0u);
  EXPECT_EQ(pcrel_end[0], 0x100000u);
  m.activate(0);
  EXPECT_EQ(op_fetch_base, image.data());
  EXPECT_EQ(arg_fetch_base, m.region(0));
  // Subtracting as unsigned integers is defined for two unrelated allocations, and the signed
  // result can be negative when the image lies lower.
  const intptr_t distance = intptr_t(addr(image.data()) - addr(m.region(0)));
  mem16_a24be_set_op_base(0x400);
  EXPECT_EQ(mem16_a24be_fetch_word(0x400), 0x1234);  // from the image
  EXPECT_EQ(Mem16A24Be::fetch_arg_word(0x400), memory_detail::load16(m.region(0) + 0x400));
  mem16_a24be_set_op_base(0xff0000);
  // Both bases move by the same amount on a jump. The opcode base therefore points outside the
  // image now, which is why the window has to be empty.
  EXPECT_EQ(intptr_t(addr(op_fetch_base) - addr(arg_fetch_base)), distance);
  // The image does not cover the RAM bank: fetches there read the RAM itself
  // through the tables instead of memory beyond the image.
  EXPECT_EQ(fetch_window_size, 0u);
  mem16_a24be_write_word(0xff0000, 0x4afc);
  EXPECT_EQ(mem16_a24be_fetch_word(0xff0000), 0x4afc);
}

// A context switch opens the window over the CPU's own region, as far as a
// separate opcode image goes, whatever the CPU had before.
TEST(MemoryOpBase, TheContextSwitchOpensTheWindowOfTheRegion) {
  TestMachine m({m68k(), m68k()});
  ASSERT_EQ(m.init(), 1);
  std::vector<uint8_t> image(0x100000);
  // The expected window is the smaller of image size and region size, where size 0 counts as the
  // length of the region. In the last row 0x200000 is cut to 0x100000, and the vector itself is
  // only that long.
  const struct {
    uint8_t* base;
    uint32_t size;
    uint32_t window;
  } cases[] = {{nullptr, 0, 0x100000u},      // the region itself
               {image.data(), 0, 0x100000u}, // an image as long as the region
               {image.data(), 0x40000, 0x40000u},
               {image.data(), 0x200000, 0x100000u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    memory_set_fetch_base(0, c.base != nullptr ? c.base : m.region(0), c.size);
    // CPU 1 runs first and leaves the window at 0xff0000. If the switch back did not set it anew,
    // CPU 0 would start with that one.
    m.activate(1);
    mem16_a24be_set_op_base(0xff0100);  // the other CPU moved the window
    m.activate(0);
    EXPECT_EQ(fetch_window_start, 0u);
    EXPECT_EQ(fetch_window_size, c.window);
    // Working the window out again for directly mapped memory must give the same size as the
    // switch did, including the limit set by a short image.
    memory_detail::update_fetch_window(HANDLER_RAM, 1);
    EXPECT_EQ(fetch_window_size, c.window);
  }
}

TEST(MemoryOpBase, ExecutingMappedIoLogsOnceAndKeepsTheBases) {
  TestMachine m({m68k()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  // The warning prints the program counter of the running CPU, so it is set to the value expected
  // in the log text.
  FakeCpu::live().pc = 0x800010;
  mem16_a24be_set_op_base(0x400);
  // The bases of the last good jump, to 0x400. The jump into I/O must leave them as they are.
  uint8_t* const op = op_fetch_base;
  LogCapture log;
  io_reads = 0;
  mem16_a24be_set_op_base(0x800010);
  // Slot of io_read16. Remembering it as the current region is what keeps later fetches in the
  // same block from asking, and warning, again.
  const unsigned slot = table_byte(cpu_memory[0].memory, false, 0x800010);
  EXPECT_EQ(fetch_region_handler, slot);
  EXPECT_EQ(op_fetch_base, op);
  // A core compares the table byte with fetch_region_handler and does not call again.
  if (mem_read_table[(0x800012 & mem_address_mask) >> 11] != fetch_region_handler) mem16_a24be_set_op_base(0x800012);
  EXPECT_EQ(log.text(), "cpu #0 (PC=00800010): warning - op-code execute on mapped I/O\n");
  // Fetching there reads 0 and calls no handler.
  EXPECT_EQ(mem16_a24be_fetch_word(0x800010), 0);
  // A fetch must have no side effects on a device, so the handler's counter has to stay at 0.
  EXPECT_EQ(io_reads, 0);
}

uint32_t hook_seen;
// Tells set_op_base that the jump has been dealt with, so it leaves the bases and the region
// handler alone.
uint32_t done_hook(uint32_t pc) {
  hook_seen = pc;
  return FETCH_HOOK_DONE;
}
// A returned address takes the place of the target: set_op_base goes on as if the jump had been to
// 0xff0000.
uint32_t redirect_hook(uint32_t pc) {
  hook_seen = pc;
  return 0xff0000;
}

TEST(MemoryOpBase, FetchHooks) {
  TestMachine m({m68k()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  mem16_a24be_set_op_base(0x400);
  uint8_t* const op = op_fetch_base;
  // Setting a hook returns the one it replaces, so a caller can put it back later. There is none
  // at first.
  EXPECT_EQ(memory_set_fetch_hook(0, done_hook), nullptr);
  EXPECT_EQ(fetch_hook, done_hook);
  mem16_a24be_set_op_base(0x800000);
  EXPECT_EQ(hook_seen, 0x800000u);
  // The base and the region handler are still those of the jump to 0x400, although 0x800000 is a
  // function range.
  EXPECT_EQ(op_fetch_base, op);
  EXPECT_EQ(fetch_region_handler, HANDLER_RAM);
  EXPECT_EQ(fetch_window_size, 0u) << "the hook set no window: every fetch is checked";
  EXPECT_EQ(memory_set_fetch_hook(0, redirect_hook), done_hook);
  mem16_a24be_set_op_base(0x1234);
  EXPECT_EQ(hook_seen, 0x1234u);
  // The handler is that of the RAM bank at 0xff0000. 0x1234 lies in ROM and would have given
  // HANDLER_RAM.
  EXPECT_EQ(fetch_region_handler, table_byte(cpu_memory[0].memory, false, 0xff0000));
  EXPECT_EQ(memory_set_fetch_hook(0, nullptr), redirect_hook);
  EXPECT_EQ(fetch_hook, nullptr);
}

TEST(MemoryOpBase, Z80FollowsBankSwitchesAndFetchesPastTheBankThroughTheTables) {
  TestMachine m({z80()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  EXPECT_EQ(bank_base[1], m.region(0) + 0x8000) << "a named bank starts at its range's memory";
  bank_base[1] = m.region(0) + 0x10000;  // the driver's bank switch
  mem8_a16_set_op_base(0x8000);
  // For a bank the table byte is the bank number itself. The fetch of 0x8001 then reads byte 1 of
  // the page at 0x10000.
  EXPECT_EQ(fetch_region_handler, 1);
  EXPECT_EQ(mem8_a16_fetch_op(0x8001), TestMachine::pattern(0, 0x10001));
  EXPECT_EQ(mem8_a16_fetch_arg(0x8002), TestMachine::pattern(0, 0x10002));
  // The fetch bases were computed from the old bank_base, so after a switch the base has to be set
  // again before fetches see the new page. Data reads look up bank_base themselves.
  bank_base[1] = m.region(0) + 0x14000;
  activecpu_set_op_base(0x8001);
  EXPECT_EQ(mem8_a16_fetch_op(0x8001), TestMachine::pattern(0, 0x14001));
  EXPECT_EQ(mem8_a16_read_byte(0x8003), TestMachine::pattern(0, 0x14003));
  // Running on past the bank window without a jump: the RAM behind it.
  EXPECT_EQ(mem8_a16_fetch_op(0xc000), TestMachine::pattern(0, 0xc000));
  mem8_a16_set_op_base(0x0100);
  // Back in directly mapped memory the window is the whole region, including the 0x8000 bytes
  // behind the 64 KB that this bus cannot address.
  EXPECT_EQ(fetch_window_size, 0x18000u);
  EXPECT_EQ(mem8_a16_fetch_op(0x0100), TestMachine::pattern(0, 0x100));
}

// ---------------------------------------------------------------------------
// Bank slots of 8-bit buses.

uint32_t bank_fn_offset;
// Records the offset it is given and returns a value that cannot be mistaken for the 0 of an
// unmapped read.
uint8_t bank_fn(uint32_t offset) {
  bank_fn_offset = offset;
  return 0xee;
}

// Each step changes only what slot 2 leads to. The table bytes of 0x4000-0x5fff stay at 2, so the
// same addresses are read again and again with a different result.
TEST(MemoryBankSlots, RePointingAfterInstallation) {
  TestMachine m({z80()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  FakeCpu::live().pc = 0;
  // A bank installed at run time records its range start for the slot.
  install_mem_read_handler(0, 0x4000, 0x5fff, HANDLER_BANK2);
  // 0x4001 is 1 past the recorded start 0x4000, so it reads byte 1 of the new base, 0x12001.
  bank_base[2] = m.region(0) + 0x12000;
  EXPECT_EQ(mem8_a16_read_byte(0x4001), TestMachine::pattern(0, 0x12001));
  memory_set_bank_read_handler(2, 0x100, HANDLER_RAM);  // address a reads RAM at a + 0x100
  EXPECT_EQ(mem8_a16_read_byte(0x4001), TestMachine::pattern(0, 0x4101));
  // Bank 1's memory, 0x4001 standing for 0x8001 of bank 1's range.
  memory_set_bank_read_handler(2, 0x4000, HANDLER_BANK1);
  // 0x4001 + 0x4000 is 0x8001, which is 1 past the start of bank 1. The base is changed after the
  // re-pointing and still takes effect, so the slot must follow bank_base[1] and not keep a copy.
  bank_base[1] = m.region(0) + 0x10000;
  EXPECT_EQ(mem8_a16_read_byte(0x4001), TestMachine::pattern(0, 0x10001));
  memory_set_bank_read_handler(2, 0x10, bank_fn);
  EXPECT_EQ(mem8_a16_read_byte(0x4020), 0xee);
  // A function gets the offset in the bank's range plus the given one: 0x4020 - 0x4000 + 0x10 =
  // 0x30.
  EXPECT_EQ(bank_fn_offset, 0x30u);
  memory_set_bank_read_handler(2, 0, HANDLER_NOP);
  EXPECT_EQ(mem8_a16_read_byte(0x4020), 0);
  // The write side.
  install_mem_write_handler(0, 0x4000, 0x5fff, HANDLER_BANK2);
  memory_set_bank_write_handler(2, 0x200, HANDLER_RAM);
  mem8_a16_write_byte(0x4003, 0x99);
  // The address is shifted by 0x200, from 0x4003 to 0x4203. The region is inspected directly
  // because the read side of this bank is still HANDLER_NOP.
  EXPECT_EQ(m.region(0)[0x4203], 0x99);
  LogCapture log;
  // With offset 0 the logged address is the one the CPU used. The program counter in the message
  // is the 0 set at the start of the test.
  memory_set_bank_write_handler(2, 0, HANDLER_ROM);
  mem8_a16_write_byte(0x4003, 0x98);
  EXPECT_EQ(log.text(), "cpu #0 (PC=00000000): byte write to ROM 00004003 = 98\n");
}

// In the first case 25 is the number of HANDLER_RAM, the first one after the banks that may be
// re-pointed here. In the second the bank is valid and the raw handler number 30 is what gets
// refused.
TEST(MemoryBankSlots, BadArgumentsEndTheProgram) {
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        TestMachine m({z80()});
        if (m.init() == 1) memory_set_bank_read_handler(25, 0, HANDLER_RAM);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "fatal: memory_set_bank_read_handler called with bank 25, handler 25");
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        TestMachine m({z80()});
        if (m.init() == 1) memory_set_bank_write_handler(1, 0, HandlerArg<WriteHandler8>(MapHandler(30)));
        std::exit(0);
      },
      testing::ExitedWithCode(1), "fatal: memory_set_bank_write_handler called with bank 1, handler 30");
}

}  // namespace
