// Fixed handlers and lane rules: byte order of RAM, the offsets and masks a
// handler sees, the ROM-write and unmapped log lines, RAM with ROM.
#include <string>
#include <vector>

#include "memory_fixture.h"
#include "support/log_capture.h"

using namespace memtest;
using vorn_test::FakeCpu;
using vorn_test::LogCapture;

namespace {

// Checks single accesses at fixed addresses on 8, 16 and 32-bit buses, down to the exact log text.
// The spy handlers append what they receive to the global seen and return constants whose bytes
// all differ, so the value read shows which lane was picked. The M68kHandlers fixture shares one
// pair of 16-bit maps and gives each of its tests a fresh active CPU and an empty seen; the other
// tests build their own machines. A LogCapture is created right before the accesses it covers and
// its whole text is compared, so an extra line fails as well.
struct Seen {
  // The offset counts bus words, and set mask bits mark lanes that are not accessed. Reads record
  // 0 as data.
  uint32_t offset, data, mask;
  bool operator==(const Seen& o) const { return offset == o.offset && data == o.data && mask == o.mask; }
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << std::hex << "(" << s.offset << ", " << s.data << ", " << s.mask << ")";
}
std::vector<Seen> seen;
// The accesses in the case table are lambdas converted to plain function pointers, which can't
// capture a local, so they leave their result here.
int seen_result;

uint16_t spy_read16(uint32_t offset, uint16_t mask) {
  seen.push_back({offset, 0, mask});
  return 0xabcd;
}
void spy_write16(uint32_t offset, uint16_t data, uint16_t mask) { seen.push_back({offset, data, mask}); }
uint32_t spy_read32(uint32_t offset, uint32_t mask) {
  seen.push_back({offset, 0, mask});
  return 0x11223344;
}
void spy_write32(uint32_t offset, uint32_t data, uint32_t mask) { seen.push_back({offset, data, mask}); }

// The gaps matter: nothing covers 0x200100 to 0xfeffff, and the unmapped test uses addresses
// around 0x500000.
const MapEntry kRead16[] = {map_start(MAP_MEM_READ16),
                            {0x000000, 0x0fffff, HANDLER_ROM},
                            {0x200000, 0x2000ff, spy_read16},
                            {0xff0000, 0xffffff, HANDLER_RAM},
                            MAP_END};
const MemoryWriteEntry kWrite16[] = {write_map_start(MAP_MEM_WRITE16),
                                     {0x000000, 0x0fffff, HANDLER_ROM},
                                     {0x200000, 0x2000ff, spy_write16},
                                     {0xff0000, 0xffffff, HANDLER_RAM},
                                     WRITE_MAP_END};

class M68kHandlers : public testing::Test {
 protected:
  void SetUp() override {
    TestCpu c = with_maps(m68000_cpu(), kRead16, kWrite16);
    machine_ = std::make_unique<TestMachine>(std::vector<TestCpu>{c});
    ASSERT_EQ(machine_->init(), 1);
    machine_->activate(0);
    // The log lines print this program counter as eight hex digits, hence PC=00123456 in the
    // expected text.
    FakeCpu::live().pc = 0x123456;
    seen.clear();
  }
  std::unique_ptr<TestMachine> machine_;
};

TEST_F(M68kHandlers, RamBytesLieInHostWordsInBusOrder) {
  mem16_a24be_write_byte(0xff1000, 0x12);
  mem16_a24be_write_byte(0xff1001, 0x34);
  EXPECT_EQ(mem16_a24be_read_word(0xff1000), 0x1234);
  // The direct load gives the same value as the accessor, so RAM holds each bus word in host
  // order, with the byte of the even address in the upper half.
  EXPECT_EQ(memory_detail::load16(memory_pointer_of(0, 0xff1000)), 0x1234);
  mem16_a24be_write_word(0xff1002, 0xa5c3);
  EXPECT_EQ(mem16_a24be_read_byte(0xff1002), 0xa5);
  EXPECT_EQ(mem16_a24be_read_byte(0xff1003), 0xc3);
}

// A byte travels in its own lane: 0x12 written to an even address arrives as 0x1200, with mask
// 0x00ff sparing the other half. Offsets are halved, so 0x200010 is offset 8.
TEST_F(M68kHandlers, HandlersSeeWordOffsetsAndLaneMasks) {
  struct Case {
    const char* what;
    void (*access)();
    Seen expect;
    int result;  // of a read, -1 for a write
  } cases[] = {
      {"byte write, even", [] { mem16_a24be_write_byte(0x200000, 0x12); }, {0, 0x1200, 0x00ff}, -1},
      {"byte write, odd", [] { mem16_a24be_write_byte(0x200001, 0x12); }, {0, 0x0012, 0xff00}, -1},
      {"byte read, even", [] { seen_result = mem16_a24be_read_byte(0x200000); }, {0, 0, 0x00ff}, 0xab},
      {"byte read, odd", [] { seen_result = mem16_a24be_read_byte(0x200001); }, {0, 0, 0xff00}, 0xcd},
      {"word read at +2", [] { seen_result = mem16_a24be_read_word(0x200002); }, {1, 0, 0}, 0xabcd},
      {"word write at +0x10", [] { mem16_a24be_write_word(0x200010, 0xbeef); }, {8, 0xbeef, 0}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    // Write cases expect -1, so a value left over from an earlier read would fail them.
    seen_result = -1;
    c.access();
    // This has to stop the test on failure, because seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.expect);
    EXPECT_EQ(seen_result, c.result);
  }
}

// The log speaks in bus words: the byte write to 0x1235 appears at 0x1234. The value after the
// ampersand is the inverse of a handler's mask, so 00FF there names the lane that was written.
TEST_F(M68kHandlers, RomWritesAreLoggedAsWordsAndDropped) {
  const uint8_t before = mem16_a24be_read_byte(0x1235);
  LogCapture log;
  mem16_a24be_write_byte(0x1235, 0x77);
  mem16_a24be_write_word(0x2000, 0x4321);
  EXPECT_EQ(log.text(),
            "cpu #0 (PC=00123456): word write to 00001234 = 0077 & 00FF\n"
            "cpu #0 (PC=00123456): word write to 00002000 = 4321 & FFFF\n");
  EXPECT_EQ(mem16_a24be_read_byte(0x1235), before);
}

TEST_F(M68kHandlers, UnmappedAccessesOfA24BitCpuAreLoggedAndTouchNothing) {
  // The whole region is copied, so a stray write at any offset shows up in the last check.
  const std::vector<uint8_t> before(machine_->region(0), machine_->region(0) + 0x100000);
  LogCapture log;
  EXPECT_EQ(mem16_a24be_read_byte(0x500001), 0);
  EXPECT_EQ(mem16_a24be_read_word(0x500002), 0);
  // An even address is the upper lane, so 0x99 is logged as 9900 & FF00.
  mem16_a24be_write_byte(0x500004, 0x99);
  mem16_a24be_write_word(0x000000 | 0x500006, 0x1234);
  EXPECT_EQ(log.text(),
            "cpu #0 (PC=00123456): unmapped memory word read from 00500000 & 00FF\n"
            "cpu #0 (PC=00123456): unmapped memory word read from 00500002 & FFFF\n"
            "cpu #0 (PC=00123456): unmapped memory word write to 00500004 = 9900 & FF00\n"
            "cpu #0 (PC=00123456): unmapped memory word write to 00500006 = 1234 & FFFF\n");
  EXPECT_EQ(std::vector<uint8_t>(machine_->region(0), machine_->region(0) + 0x100000), before);
}

// ---------------------------------------------------------------------------

TEST(Z80Handlers, UnmappedReadsAndWritesUseTheRegionOnlyInsideIt) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ8), {0x0000, 0x1fff, HANDLER_ROM}, MAP_END};
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE8), {0x0000, 0x1fff, HANDLER_ROM}, WRITE_MAP_END};
  // ROM ends at 0x1fff and the region at 0x3fff. That leaves 0x2345 unmapped but backed by the
  // region, while 0x8000 has nothing behind it and reads as 0.
  TestCpu c = z80_cpu(0x8001, 0x4000);  // a region shorter than the space
  c.memory_read = read;
  c.memory_write = write;
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  FakeCpu::live().pc = 0x0abc;
  LogCapture log;
  EXPECT_EQ(mem8_a16_read_byte(0x2345), TestMachine::pattern(0, 0x2345));
  mem8_a16_write_byte(0x2346, 0x5a);
  EXPECT_EQ(m.region(0)[0x2346], 0x5a);
  EXPECT_EQ(mem8_a16_read_byte(0x8000), 0);  // past the region: nothing is touched
  mem8_a16_write_byte(0xffff, 0x11);
  // This address is mapped as ROM, so the write gets a message of its own and is dropped, unlike
  // the unmapped write to 0x2346, which reaches the region.
  mem8_a16_write_byte(0x0010, 0x22);
  EXPECT_EQ(log.text(),
            "cpu #0 (PC=00000ABC): unmapped memory byte read from 00002345\n"
            "cpu #0 (PC=00000ABC): unmapped memory byte write to 00002346 = 5A\n"
            "cpu #0 (PC=00000ABC): unmapped memory byte read from 00008000\n"
            "cpu #0 (PC=00000ABC): unmapped memory byte write to 0000FFFF = 11\n"
            "cpu #0 (PC=00000ABC): byte write to ROM 00000010 = 22\n");
  EXPECT_EQ(m.region(0)[0x0010], TestMachine::pattern(0, 0x0010));
}

TEST(Z80Handlers, CpsSoundCpuPortsAreEightBitAndUnmapped) {
  // No maps are given, so both port accesses are unmapped. Only the low eight address bits count:
  // 0x1234 is logged as 0x34 and 0x1299 as 0x99.
  TestMachine m({z80_cpu(0x8001)});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  FakeCpu::live().pc = 0x100;
  LogCapture log;
  EXPECT_EQ(port8_a16_read_byte(0x1234), 0);
  port8_a16_write_byte(0x1299, 0xab);
  EXPECT_EQ(log.text(),
            "cpu #0 (PC=00000100): unmapped port byte read from 00000034\n"
            "cpu #0 (PC=00000100): unmapped port byte write to 00000099 = AB\n");
}

// The other widths: lanes on a 32-bit bus and the word and dword log lines.
TEST(WideHandlers, ThirtyTwoBitLanesAndLogLines) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ32), {0x10000, 0x100ff, spy_read32}, MAP_END};
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE32), {0x10000, 0x100ff, spy_write32},
                                           {0x0, 0xffff, HANDLER_ROM}, WRITE_MAP_END};
  TestCpu c = with_maps(m68020_cpu(), read, write);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  FakeCpu::live().pc = 0x40;
  seen.clear();
  EXPECT_EQ(mem32_a32be_read_byte(0x10001), 0x22);  // o = 1: lane shift 16
  // Six bytes into the range is the lower half of bus word 1, so the data stays 0xbeef and the
  // mask covers the upper half.
  mem32_a32be_write_word(0x10006, 0xbeef);
  mem32_a32be_write_dword(0x10008, 0xcafef00d);
  // The upper half of 0x11223344, as a word at the start of a big-endian dword.
  EXPECT_EQ(mem32_a32be_read_word(0x10000), 0x1122);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Seen{0, 0, 0xff00ffff}));
  EXPECT_EQ(seen[1], (Seen{1, 0xbeef, 0xffff0000}));
  EXPECT_EQ(seen[2], (Seen{2, 0xcafef00d, 0}));
  EXPECT_EQ(seen[3], (Seen{0, 0, 0x0000ffff}));
  LogCapture log;
  EXPECT_EQ(mem32_a32be_read_dword(0x80000004), 0u);
  // Byte 1 of the dword sits at shift 16, so 0x5a is logged as 005A0000 at the rounded address
  // 0x80000000.
  mem32_a32be_write_byte(0x80000001, 0x5a);
  // This lands in the ROM range, so its line says neither unmapped nor memory. 0x0102 is the lower
  // half of the dword at 0x0100.
  mem32_a32be_write_word(0x0102, 0x1234);
  port32_a16be_write_word(0x2002, 0x7777);
  EXPECT_EQ(port32_a16be_read_byte(0x2003), 0);
  EXPECT_EQ(log.text(),
            "cpu #0 (PC=00000040): unmapped memory dword read from 80000004 & FFFFFFFF\n"
            "cpu #0 (PC=00000040): unmapped memory dword write to 80000000 = 005A0000 & 00FF0000\n"
            "cpu #0 (PC=00000040): dword write to 00000100 = 00001234 & 0000FFFF\n"
            "cpu #0 (PC=00000040): unmapped port dword write to 00002000 = 00007777 & 0000FFFF\n"
            "cpu #0 (PC=00000040): unmapped port dword read from 00002000 & 000000FF\n");
}

TEST(WideHandlers, SixteenBitPortLogLines) {
  TestMachine m({m68000_cpu()});
  ASSERT_EQ(m.init(), 1);
  m.activate(0);
  FakeCpu::live().pc = 0x2;
  LogCapture log;
  // An odd address is the low lane of the word at 0x20, hence & 00FF in the log.
  EXPECT_EQ(port16_a16be_read_byte(0x21), 0);
  port16_a16be_write_word(0x30, 0xffee);
  EXPECT_EQ(log.text(),
            "cpu #0 (PC=00000002): unmapped port word read from 00000020 & 00FF\n"
            "cpu #0 (PC=00000002): unmapped port word write to 00000030 = FFEE & FFFF\n");
}

TEST(WideHandlers, RamWithRomWritesTheDataAndTheOpcodeCopy) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ16), {0x0, 0xfffff, HANDLER_RAMROM}, MAP_END};
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16), {0x0, 0xfffff, HANDLER_RAMROM}, WRITE_MAP_END};
  TestCpu c = with_maps(m68000_cpu(0x100000), read, write);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  // The copy starts as zeros, so any byte written to it stands out.
  std::vector<uint8_t> opcodes(0x100000, 0);
  // Set before the CPU is made active, so the context loaded by activate already has this fetch
  // base.
  memory_set_fetch_base(0, opcodes.data());
  m.activate(0);
  mem16_a24be_write_word(0x1000, 0x4e71);
  mem16_a24be_write_byte(0x1003, 0x75);
  EXPECT_EQ(memory_detail::load16(m.region(0) + 0x1000), 0x4e71);
  EXPECT_EQ(memory_detail::load16(opcodes.data() + 0x1000), 0x4e71);
  // Address 0x1003 is the low byte of its big-endian word, which a little-endian host keeps first,
  // at offset 0x1002. The 0 left at offset 0x1003 shows that only the written lane is copied.
  EXPECT_EQ(opcodes[0x1002], 0x75);
  EXPECT_EQ(opcodes[0x1003], 0x00);
  // In the data, the other lane keeps its initial contents: address 0x1002 is backed by host
  // offset 0x1003.
  EXPECT_EQ(mem16_a24be_read_word(0x1002), (TestMachine::pattern(0, 0x1003) << 8) | 0x75);
  // Near the end of both copies nothing goes past them.
  mem16_a24be_write_word(0xffffe, 0x1111);
  // 0xffffe is the last word of both 0x100000-byte buffers.
  EXPECT_EQ(memory_detail::load16(opcodes.data() + 0xffffe), 0x1111);
}

}  // namespace
