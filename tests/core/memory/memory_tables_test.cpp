// Lookup-table geometry and subtables, map checks, zero-filled blocks and map
// entry (slots, banks, overlap, out-pointers).
#include <string>
#include <utility>

#include "memory_fixture.h"

using namespace memtest;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// A map of just the opening marker and the end passes the marker and width checks without entering
// a range.
const MapEntry kEmptyRead16[] = {map_start(MAP_MEM_READ16), MAP_END};
const MemoryWriteEntry kEmptyWrite16[] = {write_map_start(MAP_MEM_WRITE16), WRITE_MAP_END};

// The default region is 0x100000 bytes, so ranges at or above 0x100000 in the tests below lie
// outside it and need a zero-filled block.
TestCpu m68k(uint32_t region = 0x100000, const MapEntry* read = kEmptyRead16,
             const MemoryWriteEntry* write = kEmptyWrite16) {
  TestCpu c = with_maps(m68000_cpu(region), read, write);
  return c;
}

// Each function returns its own constant, so the value read tells which map entry answered.
uint16_t h16_a(uint32_t, uint16_t) { return 0x1111; }
uint16_t h16_b(uint32_t, uint16_t) { return 0x2222; }
uint16_t h16_c(uint32_t, uint16_t) { return 0x3333; }
void w16_a(uint32_t, uint16_t, uint16_t) {}
// Echoes its argument, which shows whether a handler gets an offset from the start of its range or
// the full address.
uint8_t h8_a(uint32_t offset) { return uint8_t(offset); }

// ---------------------------------------------------------------------------

struct GeometryCase {
  const char* name;
  TestCpu cpu;
  // Selects the port space of the CPU instead of its memory space.
  bool ports;
  // Index widths of the first-level table and of a subtable. Address bits left over after both
  // pick the byte within one bus word.
  int l1, l2;
  uint32_t mask;
};

// The widths add up to the address size. The 68000 has 13 + 10 bits plus 1 for the byte in a
// 16-bit word, which makes 24. The 68020 has 17 + 13 plus 2 for the byte in a 32-bit word, which
// makes 32. The Z80 needs no spare bit: 12 + 4 = 16.
TEST(MemoryGeometry, TablesFollowTheBusLayoutOfEachCpuType) {
  // The two Z80 port rows share one table layout and differ only in the mask.
  const GeometryCase cases[] = {
      {"z80 memory", z80_cpu(), false, 12, 4, 0xffff},
      {"z80 ports, 8-bit numbers", z80_cpu(0x8001), true, 12, 4, 0xff},
      {"z80 ports, 16-bit numbers", z80_cpu(0xc001), true, 12, 4, 0xffff},
      {"68000 memory", m68000_cpu(), false, 13, 10, 0xffffff},
      {"68000 ports", m68000_cpu(), true, 12, 3, 0xffff},
      {"68020 memory", m68020_cpu(), false, 17, 13, 0xffffffff},
      {"68020 ports", m68020_cpu(), true, 12, 2, 0xffff},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine m({c.cpu});
    ASSERT_EQ(m.init(), 1);
    // A reference into the global tables, meaningful only while this machine exists; each pass
    // builds a new one.
    const MemorySpace& s = c.ports ? cpu_memory[0].ports : cpu_memory[0].memory;
    EXPECT_EQ(s.level1_bits, c.l1);
    EXPECT_EQ(s.level2_bits, c.l2);
    EXPECT_EQ(s.address_mask, c.mask);
    // Nobody filled it: every first-level byte is unmapped, no subtable exists.
    for (uint32_t i = 0; i < (1u << s.level1_bits); i++) ASSERT_EQ(s.read_table[i], HANDLER_UNMAPPED) << i;
    EXPECT_EQ(s.read_subtable_count, 0);
    EXPECT_EQ(s.write_subtable_count, 0);
  }
}

TEST(MemoryGeometry, PortNumbersOfAnEightBitZ80AreMaskedToEightBits) {
  static const MapEntry ports[] = {map_start(MAP_PORT_READ8), {0x34, 0x34, h8_a}, MAP_END};
  // The first two types have 8-bit port numbers, so 0x1234 is masked to 0x34 and finds the
  // handler. With 0xc001 the mask is 0xffff and 0x1234 remains a port of its own.
  for (uint32_t type : {0x8001u, 0x0001u, 0xc001u}) {
    TestCpu c = z80_cpu(type);
    c.port_read = ports;
    TestMachine m({c});
    ASSERT_EQ(m.init(), 1);
    m.activate(0);
    const unsigned e = table_byte(cpu_memory[0].ports, false, 0x1234);
    if (type == 0xc001u)
      EXPECT_EQ(e, HANDLER_UNMAPPED);
    else
      EXPECT_GE(e, unsigned(HANDLER_DYNAMIC)) << "port 0x1234 is port 0x34";
    // Since h8_a echoes its argument, passing the full port number would return 0x34 here.
    EXPECT_EQ(port8_a16_read_byte(0x34), 0);  // offset 0 from the range start
  }
}

// ---------------------------------------------------------------------------
// memory_populate on a 68000 space: first-level blocks of 2 KB, subtables of
// 1024 words.

class PopulateTest : public testing::Test {
 protected:
  // Each test gets a new machine with empty maps, so subtable counts start from zero. If init
  // fails, the assertion ends SetUp and the test body is not run, which keeps the null space_ from
  // being used.
  void SetUp() override {
    machine_ = std::make_unique<TestMachine>(std::vector<TestCpu>{m68k()});
    ASSERT_EQ(machine_->init(), 1);
    space_ = &cpu_memory[0].memory;
  }
  // Looks at the read side only, matching the false that these tests pass to memory_populate.
  unsigned at(uint32_t a) const { return table_byte(*space_, false, a); }
  int subtables() const { return space_->read_subtable_count; }

  std::unique_ptr<TestMachine> machine_;
  // Points into the global cpu_memory and owns nothing; machine_ has to stay alive while it is
  // used.
  MemorySpace* space_ = nullptr;
};

TEST_F(PopulateTest, StartAboveEndChangesNothing) {
  // Copies the whole first level, 1 << 13 entries, so a stray write in any block would show up.
  // The call still returns 1: an empty range is not an error.
  std::vector<uint8_t> before(space_->read_table, space_->read_table + (1u << 13));
  ASSERT_EQ(memory_populate(space_, false, 0x1000, 0xfff, 40), 1);
  EXPECT_EQ(std::vector<uint8_t>(space_->read_table, space_->read_table + (1u << 13)), before);
}

TEST_F(PopulateTest, SubtablesOnlyWhereARangeEndsInsideABlock) {
  // The block number is the address shifted right by 11. 0x010010 and 0x0107ef both fall in block
  // 0x20. 0x020010 is in block 0x40 and 0x0217ef in 0x42, so block 0x41 between them is filled
  // whole and needs no subtable.
  struct Case {
    uint32_t start, end;
    int subtables;
  } cases[] = {
      {0x000800, 0x001fff, 0},  // both ends on 2 KB boundaries
      {0x010010, 0x0107ef, 1},  // inside one block
      {0x020010, 0x0217ef, 2},  // ends in different blocks
  };
  int total = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(memory_populate(space_, false, c.start, c.end, 40), 1);
    total += c.subtables;
    // The cases share one space, so the count is compared with a running total.
    EXPECT_EQ(subtables(), total) << std::hex << c.start;
    EXPECT_EQ(at(c.start), 40u);
    EXPECT_EQ(at(c.end), 40u);
    // The word just before the range and the first address after it must keep their old handler.
    EXPECT_EQ(at(c.start - 2), unsigned(HANDLER_UNMAPPED));
    EXPECT_EQ(at(c.end + 1), unsigned(HANDLER_UNMAPPED));
  }
}

// When a block is first split, the new subtable has to be filled with the block's current handler.
// Otherwise the words outside 0x4100-0x41ff would lose handler 41.
TEST_F(PopulateTest, NewSubtableKeepsTheBlocksOldHandlerAndIsReused) {
  ASSERT_EQ(memory_populate(space_, false, 0x4000, 0x47ff, 41), 1);  // whole block
  ASSERT_EQ(memory_populate(space_, false, 0x4100, 0x41ff, 42), 1);  // part of it
  EXPECT_EQ(subtables(), 1);
  EXPECT_EQ(at(0x4000), 41u);
  EXPECT_EQ(at(0x40fe), 41u);
  EXPECT_EQ(at(0x4100), 42u);
  EXPECT_EQ(at(0x4200), 41u);
  // Block 8 already refers to a subtable, so this range is written into it and the earlier 41 and
  // 42 entries survive.
  ASSERT_EQ(memory_populate(space_, false, 0x4300, 0x4301, 43), 1);  // same block again
  EXPECT_EQ(subtables(), 1);
  EXPECT_EQ(at(0x4300), 43u);
  EXPECT_EQ(at(0x4100), 42u);
  // A range over the whole block replaces the reference; the subtable stays counted.
  ASSERT_EQ(memory_populate(space_, false, 0x3800, 0x4fff, 44), 1);
  // 0x3800-0x4fff covers blocks 7 to 9 completely, so the first-level byte of block 8 becomes the
  // handler itself.
  EXPECT_EQ(space_->read_table[0x4000 >> 11], 44);
  EXPECT_EQ(at(0x4100), 44u);
  EXPECT_EQ(subtables(), 1);
}

TEST_F(PopulateTest, SixtyFourthSubtableWarnsAndWorksTheNextOneFails) {
  CaptureStdout();
  // Each pass sets one word in a new 2 KB block and so uses up one subtable. The last pass is at
  // 0x11f002, well below the addresses used afterwards.
  for (int k = 0; k < 63; k++) ASSERT_EQ(memory_populate(space_, false, 0x100000 + k * 0x800u + 2, 0x100000 + k * 0x800u + 3, 50), 1);
  EXPECT_EQ(GetCapturedStdout(), "");
  CaptureStdout();
  ASSERT_EQ(memory_populate(space_, false, 0x200002, 0x200003, 51), 1);
  // The message appears when the last subtable is taken, although that call succeeds. The return
  // value, not the output, tells success from failure.
  EXPECT_EQ(GetCapturedStdout(), "error: ran out of memory subtables\n");
  EXPECT_EQ(subtables(), 64);
  EXPECT_EQ(at(0x200002), 51u);
  EXPECT_EQ(at(0x200000), unsigned(HANDLER_UNMAPPED));
  EXPECT_EQ(at(0x100002), 50u);
  CaptureStdout();
  // With all 64 in use the call returns 0 and leaves the block as it was.
  EXPECT_EQ(memory_populate(space_, false, 0x300002, 0x300003, 52), 0);
  EXPECT_EQ(GetCapturedStdout(), "error: ran out of memory subtables\n");
  EXPECT_EQ(at(0x300002), unsigned(HANDLER_UNMAPPED));
  // Ranges that need no new subtable still go in.
  EXPECT_EQ(memory_populate(space_, false, 0x300000, 0x3007ff, 52), 1);
  // 0x300000-0x3007ff is exactly one block, so a single first-level byte is enough.
  EXPECT_EQ(at(0x300002), 52u);
}

TEST(MemoryContext, EveryCpuStartsWithTheRomHandlerAsFetchRegion) {
  // One CPU for each bus width: 8, 16 and 32 bits.
  TestMachine m({z80_cpu(), m68k(), m68020_cpu()});
  ASSERT_EQ(m.init(), 1);
  for (int cpu = 0; cpu < 3; cpu++) {
    // Cleared on each pass, because the value left by the previous CPU would otherwise satisfy the
    // check.
    fetch_region_handler = 0;
    memory_set_context(cpu);
    EXPECT_EQ(fetch_region_handler, HANDLER_ROM);
    EXPECT_EQ(mem_read_table, cpu_memory[cpu].memory.read_table);
    EXPECT_EQ(port_write_table, cpu_memory[cpu].ports.write_table);
    // RAM accesses find their memory through the bank table as well, so the RAM entry has to
    // follow the active CPU's region.
    EXPECT_EQ(bank_base[HANDLER_RAM], m.region(cpu));
    // Operand and opcode fetches start from the same base, the beginning of the region.
    EXPECT_EQ(arg_fetch_base, m.region(cpu));
    EXPECT_EQ(op_fetch_base, m.region(cpu));
    EXPECT_EQ(mem_address_mask, cpu_memory[cpu].memory.address_mask);
  }
}

// ---------------------------------------------------------------------------
// Map checks.

struct MarkerCase {
  // port and write together choose which of the CPU's four maps gets the marker; message is the
  // complete expected output.
  const char* name;
  bool port;
  bool write;
  uint32_t marker;
  const char* message;
};

// Each marker is wrong in one respect only: the space, the direction or the width. That way each
// of the three checks is reached for each of the four maps. The width messages print the marker
// itself in hex.
TEST(MemoryMapChecks, WrongOpeningMarkersStopMemoryInit) {
  const MarkerCase cases[] = {
      {"port marker in memory read", false, false, MAP_PORT_READ16, "cpu #0 has port handlers in place of memory read handlers!\n"},
      {"write marker in memory read", false, false, MAP_MEM_WRITE16,
       "cpu #0 has memory write handlers in place of memory read handlers!\n"},
      {"8-bit memory read on a 16-bit bus", false, false, MAP_MEM_READ8,
       "cpu #0 uses wrong data width memory handlers! (width = 16, memory = 50000001)\n"},
      {"port marker in memory write", false, true, MAP_PORT_WRITE16,
       "cpu #0 has port handlers in place of memory write handlers!\n"},
      {"read marker in memory write", false, true, MAP_MEM_READ16,
       "cpu #0 has memory read handlers in place of memory write handlers!\n"},
      {"32-bit memory write", false, true, MAP_MEM_WRITE32,
       "cpu #0 uses wrong data width memory handlers! (width = 16, memory = 90000003)\n"},
      {"memory marker in port read", true, false, MAP_MEM_READ16, "cpu #0 has memory handlers in place of I/O read handlers!\n"},
      {"write marker in port read", true, false, MAP_PORT_WRITE16,
       "cpu #0 has port write handlers in place of port read handlers!\n"},
      {"8-bit port read", true, false, MAP_PORT_READ8,
       "cpu #0 uses wrong data width port handlers! (width = 16, memory = 60000001)\n"},
      {"memory marker in port write", true, true, MAP_MEM_WRITE16,
       "cpu #0 has memory handlers in place of I/O write handlers!\n"},
      {"read marker in port write", true, true, MAP_PORT_READ16,
       "cpu #0 has port read handlers in place of port write handlers!\n"},
      {"8-bit port write", true, true, MAP_PORT_WRITE8,
       "cpu #0 uses wrong data width port handlers! (width = 16, memory = a0000001)\n"},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built in both forms because memory writes use a different entry type from the other three
    // maps. The range after the marker is valid, so only the marker can cause the failure.
    const MapEntry map[] = {map_start(c.marker), {0x100, 0x1ff, HANDLER_NOP}, MAP_END};
    const MemoryWriteEntry wmap[] = {write_map_start(c.marker), {0x100, 0x1ff, HANDLER_NOP}, WRITE_MAP_END};
    TestCpu cpu = m68k();
    // Exactly one of the four conditions holds; a memory map that is not replaced keeps the valid
    // empty one from m68k().
    if (c.port && c.write) cpu.port_write = map;
    if (c.port && !c.write) cpu.port_read = map;
    if (!c.port && c.write) cpu.memory_write = wmap;
    if (!c.port && !c.write) cpu.memory_read = map;
    TestMachine m({cpu});
    CaptureStdout();
    // EXPECT rather than ASSERT, so that the next line still ends the capture when init
    // unexpectedly succeeds.
    EXPECT_EQ(m.init(), 0);
    EXPECT_EQ(GetCapturedStdout(), c.message);
  }
}

TEST(MemoryMapChecks, AnInvalidBusWidthStopsMemoryInit) {
  TestCpu cpu = m68k();
  // The CPU is otherwise a valid 68000, so the width is the only reason for init to fail.
  cpu.bus = 12;
  TestMachine m({cpu});
  CaptureStdout();
  EXPECT_EQ(m.init(), 0);
  EXPECT_EQ(GetCapturedStdout(), "cpu #0 has invalid memory width!\n");
}

TEST(MemoryMapChecks, ACpuTypeWithoutReadmemRowEndsTheProgram) {
  TestCpu cpu = m68k();
  // The table is searched by the address of the read function, and this lambda is a new function
  // that no row can contain.
  cpu.read_byte = [](uint32_t) { return 0; };
  // EXPECT_EXIT matches only stderr, so the child process redirects stdout before it builds the
  // machine.
  EXPECT_EXIT(
      {
        stdout_to_stderr();
        TestMachine m({cpu});
        m.init();
      },
      testing::ExitedWithCode(1), "CPU #0 memory handlers don't have a table entry in readmem_to_bits!");
}

// The unmarked memory map also shows that RAM in the second entry goes in as usual.
TEST(MemoryMapChecks, MapsWithoutOpeningMarker) {
  // A memory map without marker passes and its first entry is entered; a port
  // map's first entry never is.
  static const MapEntry read[] = {{0x1000, 0x10ff, HANDLER_NOP}, {0x2000, 0x20ff, HANDLER_RAM}, MAP_END};
  static const MapEntry ports[] = {{0x10, 0x10, HANDLER_NOP}, {0x20, 0x20, HANDLER_NOP}, MAP_END};
  static const MapEntry empty[] = {MAP_END};
  TestCpu c = with_maps(z80_cpu(0xc001), read, nullptr);
  c.port_read = ports;
  c.port_write = empty;
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0x1000), unsigned(HANDLER_NOP));
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0x2000), unsigned(HANDLER_RAM));
  EXPECT_EQ(table_byte(cpu_memory[0].ports, false, 0x10), unsigned(HANDLER_UNMAPPED));
  EXPECT_EQ(table_byte(cpu_memory[0].ports, false, 0x20), unsigned(HANDLER_NOP));
  // A first-level entry covers 16 ports, so steps of 0x10 look at one port in each block.
  for (uint32_t a = 0; a < 0x10000; a += 0x10) ASSERT_EQ(table_byte(cpu_memory[0].ports, true, a), unsigned(HANDLER_UNMAPPED));
}

// Unlike the empty maps at the top, these lack even the opening marker, and memory init has to
// accept that for all four maps.
TEST(MemoryMapChecks, EmptyMapsEnterNothing) {
  static const MapEntry empty[] = {MAP_END};
  static const MemoryWriteEntry empty_write[] = {WRITE_MAP_END};
  const TestCpu cpus[] = {with_maps(z80_cpu(0xc001), empty, empty_write, empty, empty),
                          with_maps(m68000_cpu(), empty, empty_write, empty, empty)};
  for (const TestCpu& c : cpus) {
    // The bus width, 8 or 16, tells the two CPUs apart in a failure message.
    SCOPED_TRACE(c.bus);
    TestMachine m({c});
    ASSERT_EQ(m.init(), 1);
    for (const MemorySpace* s : {&cpu_memory[0].memory, &cpu_memory[0].ports}) {
      for (uint32_t i = 0; i < (1u << s->level1_bits); i++) {
        ASSERT_EQ(s->read_table[i], HANDLER_UNMAPPED) << i;
        ASSERT_EQ(s->write_table[i], HANDLER_UNMAPPED) << i;
      }
      EXPECT_EQ(s->read_subtable_count + s->write_subtable_count, 0);
      // Functions take slots from HANDLER_DYNAMIC on, so a null first slot means that none was
      // used.
      EXPECT_EQ(s->read_handlers[HANDLER_DYNAMIC].handler, nullptr);
      EXPECT_EQ(s->write_handlers[HANDLER_DYNAMIC].handler, nullptr);
    }
    EXPECT_EQ(zero_blocks[0].memory, nullptr);
  }
}

TEST(MemoryMapChecks, AddressBitsEntryNarrowsTheMask) {
  // The entry for 20 bits makes the mask 0xfffff. The second map asks for 32 bits, more than the
  // 24 this CPU decodes.
  static const MapEntry read[] = {map_start(MAP_MEM_READ16), map_address_bits(20), {0x0, 0xfffff, HANDLER_RAM}, MAP_END};
  static const MapEntry wide[] = {map_start(MAP_MEM_READ16), map_address_bits(32), MAP_END};
  {
    TestMachine m({m68k(0x100000, read)});
    ASSERT_EQ(m.init(), 1);
    EXPECT_EQ(cpu_memory[0].memory.address_mask, 0xfffffu);
    m.activate(0);
    // 0x512344 & 0xfffff = 0x012344, so both reads reach the same word of the region. Under the
    // full 24-bit mask the first address would be unmapped.
    EXPECT_EQ(mem16_a24be_read_word(0x512344), mem16_a24be_read_word(0x012344));
  }
  {
    // More bits than the tables have: the mask stays within them.
    TestMachine m({m68k(0x100000, wide)});
    ASSERT_EQ(m.init(), 1);
    EXPECT_EQ(cpu_memory[0].memory.address_mask, 0xffffffu);
  }
}

TEST(MemoryMapChecks, RangesBeyondTheSpaceAreCutToIt) {
  // The third entry ends at 0x1ffff and is cut to 0xffff. The fourth starts above the space; if
  // its addresses were masked instead, it would become 0x0000-0xffff and cover everything.
  static const MapEntry read[] = {map_start(MAP_MEM_READ8),
                                  map_address_bits(0),  // no such width: ignored
                                  {0x8000, 0x1ffff, HANDLER_NOP},
                                  {0x20000, 0x2ffff, HANDLER_RAM},  // wholly outside: nothing
                                  MAP_END};
  TestCpu c = with_maps(z80_cpu(), read);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  EXPECT_EQ(cpu_memory[0].memory.address_mask, 0xffffu);
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0xffff), unsigned(HANDLER_NOP));
  // Still unmapped, so the range outside the space did not wrap round to the bottom.
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0x7fff), unsigned(HANDLER_UNMAPPED));
  // After the cut, 0x8000-0xffff consists of whole 16-address blocks.
  EXPECT_EQ(cpu_memory[0].memory.read_subtable_count, 0);
}

// ---------------------------------------------------------------------------
// Map entry.

TEST(MemoryEnterMaps, TheFirstMatchingEntryOfAMapWins) {
  // The order within the map matters: the two single-word entries come before the wider range that
  // contains them. Placed after it, they would be hidden.
  static const MapEntry read[] = {map_start(MAP_MEM_READ16),
                                  {0x000000, 0x0fffff, HANDLER_ROM},
                                  {0x800176, 0x800177, h16_a},
                                  {0x8001fc, 0x8001fd, h16_b},
                                  {0x800100, 0x8001ff, h16_c},
                                  MAP_END};
  TestMachine m({m68k(0x100000, read)});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  EXPECT_EQ(mem16_a24be_read_word(0x800176), 0x1111);
  EXPECT_EQ(mem16_a24be_read_word(0x8001fc), 0x2222);
  // The first word of the wide range and the direct neighbours of both single words, which shows
  // that neither one spreads beyond its own two bytes.
  for (uint32_t a : {0x800100u, 0x800174u, 0x800178u, 0x8001fau, 0x8001feu})
    EXPECT_EQ(mem16_a24be_read_word(a), 0x3333) << std::hex << a;
  EXPECT_EQ(mem16_a24be_read_word(0x800200), 0);  // unmapped
}

TEST(MemoryEnterMaps, RomEntersAsRamOnReadsAndStaysRomOnWrites) {
  // Both ranges lie within the 0x100000-byte region, so neither needs a bank and the plain handler
  // values can be compared.
  static const MapEntry read[] = {map_start(MAP_MEM_READ16), {0x0, 0x7ffff, HANDLER_ROM}, {0x80000, 0x8ffff, HANDLER_RAMROM}, MAP_END};
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16), {0x0, 0x7ffff, HANDLER_ROM}, {0x80000, 0x8ffff, HANDLER_RAMROM}, WRITE_MAP_END};
  TestMachine m({m68k(0x100000, read, write)});
  ASSERT_EQ(m.init(), 1);
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0x1234), unsigned(HANDLER_RAM));
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0x81234), unsigned(HANDLER_RAM));
  EXPECT_EQ(table_byte(cpu_memory[0].memory, true, 0x1234), unsigned(HANDLER_ROM));
  EXPECT_EQ(table_byte(cpu_memory[0].memory, true, 0x81234), unsigned(HANDLER_RAMROM));
}

// A slot stores the start of its range next to the function, since handlers receive an offset. The
// same function at two addresses therefore needs two slots, while a repeated pair of function and
// start shares one.
TEST(MemoryEnterMaps, OneSlotPerFunctionAndStart) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ16),
                                  {0x100000, 0x1000ff, h16_a},
                                  {0x200000, 0x2000ff, h16_a},
                                  {0x300000, 0x3000ff, h16_b},
                                  {0x300000, 0x3000ff, h16_b},  // shadowed, same slot
                                  MAP_END};
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16), {0x100000, 0x1000ff, w16_a}, WRITE_MAP_END};
  TestMachine m({m68k(0x100000, read, write)});
  ASSERT_EQ(m.init(), 1);
  const MemorySpace& s = cpu_memory[0].memory;
  const unsigned a1 = table_byte(s, false, 0x100000), a2 = table_byte(s, false, 0x200000), b = table_byte(s, false, 0x300000);
  EXPECT_NE(a1, a2);
  EXPECT_NE(a1, b);
  EXPECT_EQ(s.read_handlers[a1].start, 0x100000u);
  EXPECT_EQ(s.read_handlers[a2].start, 0x200000u);
  // The four entries use three slots, HANDLER_DYNAMIC to HANDLER_DYNAMIC + 2, so the next one must
  // be empty.
  EXPECT_EQ(s.read_handlers[HANDLER_DYNAMIC + 3].handler, nullptr) << "three slots in the read array";
  // Reads and writes have separate slot arrays, so the write side also begins at HANDLER_DYNAMIC.
  EXPECT_EQ(table_byte(s, true, 0x100000), unsigned(HANDLER_DYNAMIC));
  EXPECT_EQ(s.write_handlers[HANDLER_DYNAMIC + 1].handler, nullptr) << "one slot in the write array";
}

// Makes one function per index, each returning its own index. The unary plus turns the captureless
// lambda into a plain function pointer that the map entry can take.
template <size_t... I>
std::vector<MapEntry> many_functions(std::index_sequence<I...>) {
  // With eight ranges in each 2 KB block, 161 ranges touch only 21 blocks, far fewer than the 64
  // subtables. They also lie inside the region and need no zero-filled block, so handler slots are
  // what runs out.
  return {map_start(MAP_MEM_READ16),
          {0x010000 + uint32_t(I) * 0x100, 0x010001 + uint32_t(I) * 0x100,
           +[](uint32_t, uint16_t) -> uint16_t { return uint16_t(I); }}...,
          MAP_END};
}

TEST(MemoryEnterMaps, RunningOutOfHandlerSlotsStopsMemoryInit) {
  static const std::vector<MapEntry> fits = many_functions(std::make_index_sequence<160>());
  static const std::vector<MapEntry> too_many = many_functions(std::make_index_sequence<161>());
  {
    TestMachine m({m68k(0x100000, fits.data())});
    ASSERT_EQ(m.init(), 1);
    m.activate(0);
    // The last of the 160 functions returns its index, so the final slot is not just accepted but
    // can be called.
    EXPECT_EQ(mem16_a24be_read_word(0x010000 + 159 * 0x100), 159);
    EXPECT_EQ(mem16_a24be_read_word(0x010000), 0);
  }
  TestMachine m({m68k(0x100000, too_many.data())});
  CaptureStdout();
  EXPECT_EQ(m.init(), 0);
  EXPECT_EQ(GetCapturedStdout(), "cpu #0: ran out of memory handler slots!\n");
}

// ---------------------------------------------------------------------------
// Zero-filled blocks and sparse banks.

int used_blocks() {
  // Counts up to the first block without memory, which relies on blocks being filled from index 0
  // without holes. The limit is tested first so that a full array is not read past its end.
  int n = 0;
  while (n < MAX_ZERO_BLOCKS && zero_blocks[n].memory != nullptr) n++;
  return n;
}

TEST(MemoryBlocks, Cps2BufferBeyondTheRegionGetsABlockAndASharedBank) {
  // Both are static because the static write map stores their addresses; init sets them to the
  // buffer and its length in bytes.
  static uint8_t* qsound_buffer;
  static uint32_t qsound_size;
  static const MapEntry read[] = {map_start(MAP_MEM_READ16),
                                  {0x000000, 0x3fffff, HANDLER_ROM},
                                  {0x400000, 0x40000b, HANDLER_RAM},
                                  {0x660000, 0x663fff, HANDLER_RAM},
                                  {0x664000, 0x664001, HANDLER_RAM},
                                  {0x708000, 0x709fff, h16_a},
                                  {0xff0000, 0xffffff, HANDLER_RAM},
                                  MAP_END};
  // At 0x400000 writes go to a function while reads are RAM, so the two sides must meet in the
  // same block for the driver's data to be readable.
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16),
                                           {0x000000, 0x3fffff, HANDLER_ROM},
                                           {0x400000, 0x40000b, w16_a, &qsound_buffer, &qsound_size},
                                           {0x660000, 0x663fff, HANDLER_RAM},
                                           {0x664000, 0x664001, HANDLER_RAM},
                                           {0x700000, 0x701fff, HANDLER_NOP},
                                           {0xff0000, 0xffffff, HANDLER_RAM},
                                           WRITE_MAP_END};
  TestMachine m({m68k(0x400000, read, write)});
  ASSERT_EQ(m.init(), 1);
  // 0x400000 (buffer), 0x660000-0x664001 (touching ranges), 0x708000 (function
  // on a 24-bit CPU), 0xff0000; the NOP range has none.
  ASSERT_EQ(used_blocks(), 4);
  EXPECT_EQ(zero_blocks[0].start, 0x400000u);
  EXPECT_EQ(zero_blocks[0].end, 0x40000bu);
  EXPECT_EQ(zero_blocks[1].start, 0x660000u);
  // 0x663fff + 1 = 0x664000, so the two RAM ranges touch and share one block. They still get
  // separate banks, as checked further down.
  EXPECT_EQ(zero_blocks[1].end, 0x664001u);
  EXPECT_EQ(zero_blocks[2].start, 0x708000u);
  EXPECT_EQ(zero_blocks[3].start, 0xff0000u);
  for (int i = 0; i < 4; i++) EXPECT_EQ(zero_blocks[i].region, FIRST_CPU_REGION);
  EXPECT_EQ(qsound_buffer, zero_blocks[0].memory);
  // 0x40000b - 0x400000 + 1 = 12; the end address is inclusive.
  EXPECT_EQ(qsound_size, 12u);
  const MemorySpace& s = cpu_memory[0].memory;
  const unsigned bank = table_byte(s, false, 0x400000);
  ASSERT_GE(bank, unsigned(HANDLER_BANK1));
  ASSERT_LE(bank, unsigned(HANDLER_BANK24));
  // Reading the buffer is an ordinary bank access, with the bank's base at the start of the block.
  EXPECT_EQ(bank_base[bank], zero_blocks[0].memory);
  EXPECT_EQ(table_byte(s, false, 0xff0000), table_byte(s, true, 0xff0000)) << "read and write share a bank";
  EXPECT_NE(table_byte(s, false, 0x660000), table_byte(s, false, 0x664000)) << "two ranges, two banks";
  // A bank handed out by memory init records owner 0 and the start of its range. Banks named by a
  // map have BANK_OWNER_MAP as their owner instead.
  EXPECT_EQ(bank_records[table_byte(s, false, 0xff0000)].owner, 0);
  EXPECT_EQ(bank_records[table_byte(s, false, 0xff0000)].key_start, 0xff0000u);
  // The buffer, the block and the read accessor agree.
  m.activate(0);
  // Byte offset 2 in the buffer corresponds to CPU address 0x400002. store16 and the word accessor
  // have to agree on byte order for this to read back.
  memory_detail::store16(qsound_buffer + 2, 0xbeef);
  EXPECT_EQ(mem16_a24be_read_word(0x400002), 0xbeef);
  EXPECT_EQ(memory_pointer_of(0, 0x400002), qsound_buffer + 2);
}

TEST(MemoryBlocks, GapsSplitBlocksAndSmallCpusGetNoneForFunctions) {
  // 0x20ffff + 1 = 0x210000 joins the first two ranges into one block. 0x21ffff + 1 = 0x220000 is
  // not 0x220002, so the third starts a new one.
  static const MapEntry read16[] = {map_start(MAP_MEM_READ16),
                                    {0x200000, 0x20ffff, HANDLER_RAM},
                                    {0x210000, 0x21ffff, HANDLER_RAM},  // touches
                                    {0x220002, 0x22ffff, HANDLER_RAM},  // a gap of one word
                                    MAP_END};
  static const MapEntry read8[] = {map_start(MAP_MEM_READ8), {0x0000, 0x7fff, HANDLER_ROM}, {0xc000, 0xc0ff, h8_a}, MAP_END};
  static const MemoryWriteEntry write8[] = {write_map_start(MAP_MEM_WRITE8), {0x8000, 0x80ff, HANDLER_NOP}, WRITE_MAP_END};
  // The region stops at 0x8000, so the function at 0xc000 and the NOP range at 0x8000 both lie
  // beyond it. Neither gets a block on this 16-bit-address CPU.
  TestCpu z = with_maps(z80_cpu(0x8001, 0x8000), read8, write8);
  TestMachine m({m68k(0x100000, read16), z});
  ASSERT_EQ(m.init(), 1);
  // Both blocks belong to the 68000.
  ASSERT_EQ(used_blocks(), 2);
  EXPECT_EQ(zero_blocks[0].start, 0x200000u);
  EXPECT_EQ(zero_blocks[0].end, 0x21ffffu);
  EXPECT_EQ(zero_blocks[1].start, 0x220002u);
}

TEST(MemoryBlocks, BanksNamedByMapsAreNeverGivenOutAndStartAtTheirRange) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ16),
                                  {0x000000, 0x0fffff, HANDLER_ROM},
                                  {0x100000, 0x10ffff, HANDLER_BANK1},
                                  {0x200000, 0x2fffff, HANDLER_BANK4},
                                  {0x080000, 0x08ffff, HANDLER_BANK3},
                                  {0xd00000, 0xd0ffff, HANDLER_RAM},
                                  MAP_END};
  TestMachine m({m68k(0x100000, read)});
  ASSERT_EQ(m.init(), 1);
  for (int b : {1, 3, 4}) {
    EXPECT_EQ(bank_records[b].in_use, 1);
    EXPECT_EQ(bank_records[b].owner, BANK_OWNER_MAP);
  }
  // Banks 1, 3 and 4 are taken by the map, which leaves 2 as the lowest number for the RAM at
  // 0xd00000.
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0xd00000), 2u) << "the first free bank";
  // This range lies inside the region, so the bank starts there without a block; banks 1 and 4
  // start at or above 0x100000 and point into blocks.
  EXPECT_EQ(bank_base[3], m.region(0) + 0x80000);
  EXPECT_EQ(bank_base[1], memory_pointer_of(0, 0x100000));
  EXPECT_EQ(bank_base[4], memory_pointer_of(0, 0x200000));
  // memory_pointer_of can return null, in which case the comparison for bank 1 would also hold
  // between two null pointers.
  EXPECT_NE(bank_base[1], nullptr);
}

TEST(MemoryBlocks, RunningOutOfBanksOrBlocksStopsMemoryInit) {
  std::vector<MapEntry> banks = {map_start(MAP_MEM_READ16)};
  // One range more than the 24 banks. The gaps keep them in 25 separate blocks, still under the
  // block limit, so banks run out first.
  for (uint32_t k = 0; k < 25; k++) banks.push_back({0x200000 + k * 0x10000, 0x2000ff + k * 0x10000, HANDLER_RAM});
  banks.push_back(MAP_END);
  {
    TestMachine m({m68k(0x100000, banks.data())});
    CaptureStdout();
    EXPECT_EQ(m.init(), 0);
    EXPECT_EQ(GetCapturedStdout(), "cpu #0: ran out of banks for sparse memory regions!\n");
    EXPECT_EQ(used_blocks(), 0) << "a failed memory_init frees what it built";
  }
  std::vector<MapEntry> blocks = {map_start(MAP_MEM_READ16)};
  // Functions need no bank, so this time the blocks run out. The 65 ranges also stay within the
  // 160 handler slots and touch only 9 table blocks.
  for (uint32_t k = 0; k < 65; k++) blocks.push_back({0x200000 + k * 0x100, 0x20000f + k * 0x100, h16_a});
  blocks.push_back(MAP_END);
  TestMachine m({m68k(0x100000, blocks.data())});
  CaptureStdout();
  EXPECT_EQ(m.init(), 0);
  // The message names the range that no longer fitted, the 65th: 0x200000 + 64 * 0x100 = 0x204000.
  EXPECT_EQ(GetCapturedStdout(), "cpu #0: ran out of zero-filled memory blocks (lowest: 204000 - end: 20400f)\n");
}

TEST(MemoryBlocks, RamThatRunsPastTheRegionGetsItsTailFromABlock) {
  static uint8_t* buffer;
  static const MapEntry read[] = {map_start(MAP_MEM_READ16), {0x0f0000, 0x10ffff, HANDLER_RAM}, {0x0e0000, 0x0effff, HANDLER_ROM}, MAP_END};
  // The RAM entry comes first and hides the function for writes, yet the function's entry still
  // has its buffer pointer filled in.
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16),
                                           {0x0f0000, 0x10ffff, HANDLER_RAM},
                                           {0x0ff000, 0x100fff, w16_a, &buffer},
                                           WRITE_MAP_END};
  TestMachine m({m68k(0x100000, read, write)});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  // The head stays in the region, the tail reads the block.
  EXPECT_EQ(table_byte(cpu_memory[0].memory, false, 0x0f0000), unsigned(HANDLER_RAM));
  // Words are kept in host order, so on a little-endian host the byte at an odd address is found
  // at the even offset before it.
  EXPECT_EQ(mem16_a24be_read_byte(0x0e0001), TestMachine::pattern(0, 0x0e0000));
  EXPECT_EQ(mem16_a24be_read_byte(0x0f0001), TestMachine::pattern(0, 0x0f0000));
  // Zero because the block starts out cleared; the write that follows shows that the address is
  // backed by memory and not just unmapped.
  EXPECT_EQ(mem16_a24be_read_word(0x10fffe), 0);
  mem16_a24be_write_word(0x10fffe, 0x1234);
  EXPECT_EQ(mem16_a24be_read_word(0x10fffe), 0x1234);
  EXPECT_EQ(memory_detail::load16(memory_pointer_of(0, 0x10fffe)), 0x1234);
  // The buffer that crosses the region's end is one block from its start on,
  // and the RAM reads see what the driver puts there.
  ASSERT_NE(buffer, nullptr);
  // The buffer starts below the end of the region, but it has to be one contiguous piece. Its
  // block therefore also takes over 0x0ff000-0x0fffff from the region.
  EXPECT_EQ(buffer, memory_pointer_of(0, 0x0ff000));
  // 0x0ff000 + 0x1000 = 0x100000, the first address past the region.
  memory_detail::store16(buffer + 0x1000, 0xcafe);
  EXPECT_EQ(mem16_a24be_read_word(0x100000), 0xcafe);
  // 0x0ff000 + 0x0ffe = 0x0ffffe, the last word below the region's end. Reading it back shows that
  // RAM reads there use the block and not the region.
  memory_detail::store16(buffer + 0x0ffe, 0xf00d);
  EXPECT_EQ(mem16_a24be_read_word(0x0ffffe), 0xf00d);
}

TEST(MemoryBlocks, PointerOfACpuWithoutRegionIsNull) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ16), {0x100000, 0x1000ff, h16_a}, MAP_END};
  // A region of length 0 leaves the function range at 0x100000 as the only address with memory
  // behind it.
  TestMachine m({m68k(0, read)});
  ASSERT_EQ(m.init(), 1);
  EXPECT_EQ(memory_pointer_of(0, 0x0), nullptr);
  EXPECT_EQ(memory_pointer_of(0, 0x800000), nullptr);
  // A block is found even though the CPU has no region.
  EXPECT_EQ(memory_pointer_of(0, 0x100000), zero_blocks[0].memory);
  // A CPU index below zero gives null and is not used to index the tables.
  EXPECT_EQ(memory_pointer_of(-1, 0), nullptr);
}

}  // namespace
