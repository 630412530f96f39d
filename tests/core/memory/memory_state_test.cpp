// Save-state registration of memory: the sorted range list, the RAM-like runs
// of each CPU, the names, element types and counts, and the banks.
#include <string>
#include <vector>

#include "memory_fixture.h"

using namespace memtest;

namespace {

// Holds the values of one SaveRange without its link, so a whole list can be compared with a
// literal vector. The flags carry two lanes, so 0x102 is 2 in the low lane and 1 in the high one.
struct Node {
  uint32_t start, end, flags;
  bool operator==(const Node& o) const { return start == o.start && end == o.end && flags == o.flags; }
};
// Lets a failed comparison print the ranges in hex; the stream stays in hex mode afterwards.
std::ostream& operator<<(std::ostream& os, const Node& n) {
  return os << std::hex << "[" << n.start << "-" << n.end << " " << n.flags << "]";
}

// Copies by value, so the result outlives save_range_free; an empty list gives an empty vector.
std::vector<Node> nodes(const SaveRange* list) {
  std::vector<Node> v;
  for (; list != nullptr; list = list->next) v.push_back({list->start, list->end, list->flags});
  return v;
}

// The third insert has the lowest addresses and must still come out first, because the list is
// sorted by start and not by order of insertion.
TEST(SaveRangeList, RangesSplitAndMergeByLane) {
  SaveRange* list = nullptr;
  ASSERT_EQ(save_range_insert(&list, 0x100, 0x1ff, 0x002), 1);
  ASSERT_EQ(save_range_insert(&list, 0x180, 0x27f, 0x100), 1);  // write kind over the tail and beyond
  ASSERT_EQ(save_range_insert(&list, 0x000, 0x0ff, 0x001), 1);
  ASSERT_EQ(save_range_insert(&list, 0x140, 0x14f, 0x001), 1);  // inside one node
  // The insert at 0x140 cuts 0x100-0x17f into three nodes. Its flag 0x001 replaces 0x002 in the
  // same lane rather than giving 0x003. The insert of 0x100 at 0x180 meets a different lane, so
  // the overlap 0x180-0x1ff holds both values as 0x102.
  EXPECT_EQ(nodes(list), (std::vector<Node>{{0x000, 0x0ff, 0x001},
                                            {0x100, 0x13f, 0x002},
                                            {0x140, 0x14f, 0x001},
                                            {0x150, 0x17f, 0x002},
                                            {0x180, 0x1ff, 0x102},
                                            {0x200, 0x27f, 0x100}}));
  // A later insert replaces only the lane it names.
  ASSERT_EQ(save_range_insert(&list, 0x000, 0x2ff, 0x200), 1);
  // High lane values become 2 and low lane values stay, so 0x102 turns into 0x202. Neighbours that
  // now carry equal flags, such as 0x150-0x17f and 0x180-0x1ff, remain separate nodes. The
  // uncovered addresses from 0x280 on get a node of their own.
  EXPECT_EQ(nodes(list), (std::vector<Node>{{0x000, 0x0ff, 0x201},
                                            {0x100, 0x13f, 0x202},
                                            {0x140, 0x14f, 0x201},
                                            {0x150, 0x17f, 0x202},
                                            {0x180, 0x1ff, 0x202},
                                            {0x200, 0x27f, 0x200},
                                            {0x280, 0x2ff, 0x200}}));
  // Takes the address of the head so that it can reset it to null, which lets the same variable
  // start a new list below.
  save_range_free(&list);
  EXPECT_EQ(list, nullptr);
  // The last address of the space ends the walk.
  ASSERT_EQ(save_range_insert(&list, 0xffffff00, 0xffffffff, 0x101), 1);
  // One past 0xffffffff wraps to 0 in 32 bits, so an insert that steps to "end + 1" without a
  // check would start again at the bottom. Here the split must simply stop after the second node.
  ASSERT_EQ(save_range_insert(&list, 0xfffffff0, 0xffffffff, 0x002), 1);
  EXPECT_EQ(nodes(list), (std::vector<Node>{{0xffffff00, 0xffffffef, 0x101}, {0xfffffff0, 0xffffffff, 0x102}}));
  save_range_free(&list);
}

// ---------------------------------------------------------------------------

const StateSaveEntry* entry(const char* module, int instance, const std::string& name) {
  // Bound by reference because the function returns a pointer into the registry; a copy would be
  // gone on return.
  auto& modules = state_save_registry().modules;
  auto m = modules.find(module);
  if (m == modules.end()) return nullptr;
  auto e = m->second.instances[instance].find(name);
  return e == m->second.instances[instance].end() ? nullptr : &e->second;
}

// An unknown module gives an empty list, just like a module that registered nothing. The expected
// lists rely on the container handing out names in ascending order.
std::vector<std::string> names(const char* module, int instance) {
  std::vector<std::string> v;
  auto& modules = state_save_registry().modules;
  auto m = modules.find(module);
  if (m == modules.end()) return v;
  for (auto& [name, e] : m->second.instances[instance]) v.push_back(name);
  return v;
}

// These four serve only as map entries that are functions and not HANDLER_ constants; no test here
// calls them.
uint16_t read16(uint32_t, uint16_t) { return 0; }
void write16(uint32_t, uint16_t, uint16_t) {}
uint8_t read8(uint32_t) { return 0; }
void write8(uint32_t, uint8_t) {}

TEST(MemoryStateRegistration, Cps1MainCpuRegistersItsRamAndBufferedHandlers) {
  // Static because the static write map below stores its address; m.init() fills it in.
  static uint8_t* output_buffer;
  static const MapEntry read[] = {map_start(MAP_MEM_READ16),
                                  {0x000000, 0x1fffff, HANDLER_ROM},
                                  {0x800176, 0x800177, read16},
                                  {0x800100, 0x8001ff, read16},
                                  {0x900000, 0x92ffff, HANDLER_RAM},
                                  {0xff0000, 0xffffff, HANDLER_RAM},
                                  MAP_END};
  // The two function ranges differ in one point: 0x800100 asks for a buffer and 0x800030 does not.
  // Only the one with a buffer ends up in the state.
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16),
                                           {0x000000, 0x1fffff, HANDLER_ROM},
                                           {0x800100, 0x8001ff, write16, &output_buffer},
                                           {0x800030, 0x800031, write16},
                                           {0x900000, 0x92ffff, HANDLER_RAM},
                                           {0xff0000, 0xffffff, HANDLER_RAM},
                                           WRITE_MAP_END};
  // The region is exactly as long as the ROM, so all the other ranges need memory from zero-filled
  // blocks.
  TestCpu c = with_maps(m68000_cpu(0x200000), read, write);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  EXPECT_EQ(names("memory", 0), (std::vector<std::string>{"00800100-008001ff", "00900000-0092ffff", "00ff0000-00ffffff"}));
  const StateSaveEntry* ram = entry("memory", 0, "00ff0000-00ffffff");
  ASSERT_NE(ram, nullptr);
  EXPECT_EQ(ram->type, SS_UINT16);
  // Counts are in elements, not bytes: 0x10000 bytes make 0x8000 words.
  EXPECT_EQ(ram->count, 0x8000);
  EXPECT_EQ(ram->data_pointer(), memory_pointer_of(0, 0xff0000));
  // Blocks come in address order: 0x800030, 0x800100, 0x900000 and then 0xff0000, which is index
  // 3.
  EXPECT_EQ(ram->data_pointer(), zero_blocks[3].memory);
  const StateSaveEntry* out = entry("memory", 0, "00800100-008001ff");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->data_pointer(), output_buffer);
  EXPECT_EQ(out->count, 0x80);
  // Neither map names a bank. Banks that memory init hands out for ranges outside the region are
  // not registered here, since their memory is already listed under "memory".
  EXPECT_EQ(names("bank", 1), std::vector<std::string>{});
}

TEST(MemoryStateRegistration, SoundCpuRegistersWhatIsNotRomOrBankOnBothSides) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ8),
                                  {0x0000, 0x7fff, HANDLER_ROM},
                                  {0x8000, 0xbfff, HANDLER_BANK1},
                                  {0xd000, 0xd7ff, HANDLER_RAM},
                                  {0xf000, 0xf001, read8},
                                  MAP_END};
  // 0xf004 has a function on the write side only, so it does not break the run that starts at
  // 0xf002.
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE8),
                                           {0x0000, 0xbfff, HANDLER_ROM},
                                           {0xd000, 0xd7ff, HANDLER_RAM},
                                           {0xf000, 0xf001, write8},
                                           {0xf004, 0xf004, write8},
                                           WRITE_MAP_END};
  TestCpu c = with_maps(z80_cpu(0x8001, 0x18000), read, write);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  // 0xf000-0xf001 is a function on both sides; everything else past the bank
  // window counts as RAM, contiguous pieces as one run.
  EXPECT_EQ(names("memory", 0), (std::vector<std::string>{"0000c000-0000efff", "0000f002-0000ffff"}));
  const StateSaveEntry* e = entry("memory", 0, "0000f002-0000ffff");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->type, SS_UINT8);
  // 0x10000 - 0xf002 = 0xffe bytes, one element each on an 8-bit bus.
  EXPECT_EQ(e->count, 0xffe);
  // The region covers the whole 64 KB space, so the run points straight into it and not into a
  // block.
  EXPECT_EQ(e->data_pointer(), m.region(0) + 0xf002);
  // The bank window is only read: ROM, which a state does not carry (a load
  // would write the saved window's bytes over the ROM the window shows then).
  EXPECT_EQ(entry("bank", 1, "ram"), nullptr);
}

TEST(MemoryStateRegistration, WriteOnlyFunctionsCountOnlyOnSmallSpaces) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ16), {0x0000, 0xffff, HANDLER_ROM}, MAP_END};
  // The function range at 0x20000 lies beyond the 0x10000-byte region and is used by the 24-bit
  // CPU at the end of this test.
  static const MemoryWriteEntry write16_map[] = {write_map_start(MAP_MEM_WRITE16),
                                                 {0x0000, 0xfff, HANDLER_ROM},
                                                 {0x1000, 0x1fff, HANDLER_ROM},
                                                 {0x20000, 0x20fff, write16},
                                                 WRITE_MAP_END};
  // A 16-bit-address, 16-bit bus CPU: its region counts first, so addresses
  // only written through a function keep read kind "RAM-like".
  TestCpu small;
  small.bus = 16;
  small.read_byte = mem16_a16be_read_byte;
  small.region_size = 0x3001;  // an odd length: the last byte is left out
  static const MapEntry small_read[] = {map_start(MAP_MEM_READ16), {0x0000, 0x0fff, HANDLER_ROM}, MAP_END};
  static const MemoryWriteEntry small_write[] = {write_map_start(MAP_MEM_WRITE16), {0x0000, 0x0fff, HANDLER_ROM},
                                                 {0x1000, 0x1fff, write16}, WRITE_MAP_END};
  small.memory_read = small_read;
  small.memory_write = small_write;
  {
    TestMachine m({small});
    ASSERT_EQ(m.init(), 1);
    // The written function range 0x1000-0x1fff is included, and so is 0x2000-0x3000, which neither
    // map mentions. The run stops at the last byte of the region.
    EXPECT_EQ(names("memory", 0), std::vector<std::string>{"00001000-00003000"});
    // The run is 0x2001 bytes long, which halves to 0x1000 whole words.
    EXPECT_EQ(entry("memory", 0, "00001000-00003000")->count, 0x1000);
  }
  TestCpu big = with_maps(m68000_cpu(0x10000), read, write16_map);
  TestMachine m({big});
  ASSERT_EQ(m.init(), 1);
  // On the larger space the same kind of range, written through a function and never read, is not
  // saved.
  EXPECT_EQ(names("memory", 0), std::vector<std::string>{});
}

// Registration treats the first slot as the opening marker even when it holds a real range, so
// 0xff0000 is missing from the result. RAM on the read side alone is enough for the second entry.
TEST(MemoryStateRegistration, TheFirstEntryOfAMapIsNeverConsidered) {
  static const MapEntry read[] = {{0xff0000, 0xffffff, HANDLER_RAM}, {0xfe0000, 0xfeffff, HANDLER_RAM}, MAP_END};
  TestCpu c = with_maps(m68000_cpu(0x10000), read);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  EXPECT_EQ(names("memory", 0), std::vector<std::string>{"00fe0000-00feffff"});
}

TEST(MemoryStateRegistration, NamedBanksAndTheirLargestRange) {
  // Bank 4 appears at different addresses in the two maps, 0x200000 and 0x300000; only the sizes
  // are compared, not the positions.
  static const MapEntry read[] = {map_start(MAP_MEM_READ16),
                                  {0x000000, 0x0fffff, HANDLER_ROM},
                                  {0x100000, 0x10ffff, HANDLER_BANK1},
                                  {0x200000, 0x2fffff, HANDLER_BANK4},
                                  {0xc00000, 0xc1ffff, HANDLER_BANK3},
                                  MAP_END};
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16),
                                           {0x100000, 0x1001ff, HANDLER_BANK1},
                                           {0x300000, 0x307fff, HANDLER_BANK4},
                                           WRITE_MAP_END};
  TestCpu c = with_maps(m68000_cpu(0x100000), read, write);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  // Banks a write map names, each with the largest range of either map;
  // bank 3 is only read (a ROM window) and bank 2 named by neither.
  struct {
    // Bank 1 spans 0x10000 bytes when read and 0x200 when written, so the larger gives 0x8000
    // words. Bank 4 spans 0x100000 bytes against 0x8000, which gives 0x80000 words.
    int bank;
    int count;
  } expect[] = {{1, 0x8000}, {4, 0x80000}};
  for (auto& e : expect) {
    const StateSaveEntry* b = entry("bank", e.bank, "ram");
    ASSERT_NE(b, nullptr) << e.bank;
    EXPECT_EQ(b->type, SS_UINT16);
    EXPECT_EQ(b->count, e.count);
  }
  EXPECT_EQ(entry("bank", 3, "ram"), nullptr);
  EXPECT_EQ(entry("bank", 2, "ram"), nullptr);
  // The work RAM the driver's init points bank 1 at is what gets saved: the
  // pointer of the moment a state is gathered.
  std::vector<uint16_t> work_ram(0x8000);
  // Bank pointers are byte pointers whatever the bus width, hence the cast. The 0x8000 words of
  // work_ram match the count registered for bank 1.
  bank_base[1] = reinterpret_cast<uint8_t*>(work_ram.data());
  EXPECT_EQ(entry("bank", 1, "ram")->data_pointer(), work_ram.data());
}

// The region ends at 0x100000, in the middle of the range. The addresses are contiguous but the
// host memory is not, so one pointer and count could not describe both halves.
TEST(MemoryStateRegistration, ARunCrossingIntoABlockIsRegisteredPieceByPiece) {
  static const MapEntry read[] = {map_start(MAP_MEM_READ16), {0x0f0000, 0x10ffff, HANDLER_RAM}, MAP_END};
  static const MemoryWriteEntry write[] = {write_map_start(MAP_MEM_WRITE16), {0x0f0000, 0x10ffff, HANDLER_RAM},
                                           WRITE_MAP_END};
  TestCpu c = with_maps(m68000_cpu(0x100000), read, write);
  TestMachine m({c});
  ASSERT_EQ(m.init(), 1);
  EXPECT_EQ(names("memory", 0), (std::vector<std::string>{"000f0000-000fffff", "00100000-0010ffff"}));
  EXPECT_EQ(entry("memory", 0, "000f0000-000fffff")->data_pointer(), m.region(0) + 0xf0000);
  EXPECT_EQ(entry("memory", 0, "00100000-0010ffff")->data_pointer(), memory_pointer_of(0, 0x100000));
}

// Passes the raw number as a map handler. The map can be local because it only has to live until
// init returns.
void init_with_handler(int h) {
  const MapEntry read[] = {map_start(MAP_MEM_READ16), {0x1000, 0x1fff, MapHandlerWord(uintptr_t(h))}, MAP_END};
  TestCpu c = with_maps(m68000_cpu(0x10000), read);
  TestMachine m({c});
  m.init();
}

TEST(MemoryStateRegistration, AMapEntryWithoutHandlerAbortsTheProgram) {
  // EXPECT_DEATH runs the statement in a child process, so one abort does not keep the next value
  // from being tried.
  for (int h : {0, 29, 30, 31}) {
    SCOPED_TRACE(h);
    EXPECT_DEATH(init_with_handler(h), "");
  }
}

}  // namespace
