// Every accessor of every bus layout against a plain model of the same map:
// memory as bytes in address order, handlers as byte arrays of their range,
// the first matching map entry owning an address.  Random byte, word and
// double-word reads and writes, bank switches and addresses with bits above
// the space; each handler call is checked for its offset, data and lane mask.
#include <array>
#include <map>
#include <random>
#include <string>

#include "memory_fixture.h"

using namespace memtest;

namespace {

// Runs a seeded random sequence of accesses through the accessor functions of each listed layout.
// The test turns one list of read ranges and one of write ranges into handler maps for a
// TestMachine, and gives the same lists to Model. At each step the model works out the value and
// the handler calls to expect, then the real accessor runs and its recording handlers append to
// the global calls. Those handlers depend on g_big and handler_bytes, so both are set before the
// first access. At the end the memory left behind is compared byte by byte with the model.
struct Layout {
  const char* name;
  int bus;
  int bits;
  bool big;
  bool port;
  int (*rb)(uint32_t);
  void (*wb)(uint32_t, int);
  // The word accessors are null on an 8-bit bus and the dword ones on buses under 32 bits. The
  // test draws access sizes no wider than the bus, so it never calls a null pointer.
  int (*rw)(uint32_t);
  void (*ww)(uint32_t, int);
  uint32_t (*rd)(uint32_t);
  void (*wd)(uint32_t, uint32_t);
  int (*cpu_read_byte)(uint32_t);  // memory layout of the CPU row (its address bits)
};

// The arguments fill Layout in declaration order. Here big is fixed to false because a bus word of
// one byte has no byte order.
#define L8(stem, bits, port, cpu) {#stem, 8, bits, false, port, stem##_read_byte, stem##_write_byte, nullptr, nullptr, nullptr, nullptr, cpu}
#define L16(stem, bits, big, port, cpu) \
  {#stem, 16, bits, big, port, stem##_read_byte, stem##_write_byte, stem##_read_word, stem##_write_word, nullptr, nullptr, cpu}
#define L32(stem, bits, big, port, cpu)                                                                          \
  {#stem, 32, bits, big, port, stem##_read_byte, stem##_write_byte, stem##_read_word, stem##_write_word, \
   stem##_read_dword, stem##_write_dword, cpu}

// gtest finds this by name and prints the layout's name in failure messages instead of its raw
// bytes.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

// port32_a24le is left out: port spaces have 16 address bits on every CPU, so
// no table of this system has the geometry it reads.
const Layout kLayouts[] = {
    L8(mem8_a16, 16, false, mem8_a16_read_byte),
    L8(mem8_a20, 20, false, mem8_a20_read_byte),
    L8(mem8_a21, 21, false, mem8_a21_read_byte),
    L8(mem8_a24, 24, false, mem8_a24_read_byte),
    L16(mem16_a16be, 16, true, false, mem16_a16be_read_byte),
    L16(mem16_a24be, 24, true, false, mem16_a24be_read_byte),
    L16(mem16_a32be, 32, true, false, mem16_a32be_read_byte),
    L16(mem16_a16le, 16, false, false, mem16_a16le_read_byte),
    L16(mem16_a17le, 17, false, false, mem16_a17le_read_byte),
    L16(mem16_a29le, 29, false, false, mem16_a29le_read_byte),
    L16(mem16_a32le, 32, false, false, mem16_a32le_read_byte),
    L32(mem32_a24be, 24, true, false, mem32_a24be_read_byte),
    L32(mem32_a29be, 29, true, false, mem32_a29be_read_byte),
    L32(mem32_a32be, 32, true, false, mem32_a32be_read_byte),
    L32(mem32_a26le, 26, false, false, mem32_a26le_read_byte),
    L32(mem32_a29le, 29, false, false, mem32_a29le_read_byte),
    L32(mem32_a32le, 32, false, false, mem32_a32le_read_byte),
    L32(mem32_a18be, 18, true, false, mem32_a18be_read_byte),
    L8(port8_a16, 16, true, mem8_a16_read_byte),
    L16(port16_a16be, 16, true, true, mem16_a24be_read_byte),
    L16(port16_a16le, 16, false, true, mem16_a16le_read_byte),
    L32(port32_a16be, 16, true, true, mem32_a32be_read_byte),
    L32(port32_a16le, 16, false, true, mem32_a32le_read_byte),
};

// ---------------------------------------------------------------------------
// Recording handlers: ids 0 and 1, each with a byte array indexed by position
// in its range (a function entered at two starts shares it).

struct Call {
  int id;
  bool write;
  // Counted in bus words from the start of the range, not in bytes.
  uint32_t offset;
  // Reads record 0 here, in the handlers as well as in the model.
  uint32_t data;
  // Set bits mark lanes that the access leaves alone. 8-bit handlers get no mask and record 0.
  uint32_t mask;
  bool operator==(const Call& o) const {
    return id == o.id && write == o.write && offset == o.offset && data == o.data && mask == o.mask;
  }
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "{id " << c.id << (c.write ? " write" : " read") << " offset " << std::hex << c.offset << " data " << c.data
            << " mask " << c.mask << std::dec << "}";
}

// The handler ranges of the test span at most 0x100 bytes, so their positions stay well inside the
// arrays.
constexpr uint32_t kHandlerSpan = 0x400;
std::vector<Call> calls;
uint8_t handler_bytes[2][kHandlerSpan];
// Handlers are plain functions with a fixed signature and can't be handed the layout, so its byte
// order reaches them through this global.
bool g_big;

// Builds the bus word at a word offset from bytes in address order. With uint16_t and offset 3,
// bytes 6 and 7 holding 0x12 and 0x34 give 0x1234 when g_big is set and 0x3412 otherwise.
// Positions past the array read as 0.
template <class T>
T word_of(int id, uint32_t offset) {
  T v = 0;
  for (unsigned i = 0; i < sizeof(T); i++) {
    const uint32_t pos = offset * sizeof(T) + i;
    const T b = pos < kHandlerSpan ? handler_bytes[id][pos] : 0;
    v |= T(b << (8 * (g_big ? sizeof(T) - 1 - i : i)));
  }
  return v;
}
// Stores just the bytes whose lane is zero in the mask. For a big-endian 32-bit write at offset 1
// with data 0xbeef and mask 0xffff0000, only positions 6 and 7 change, to 0xbe and 0xef.
template <class T>
void store_lanes(int id, uint32_t offset, T data, T mask) {
  for (unsigned i = 0; i < sizeof(T); i++) {
    const unsigned sh = 8 * (g_big ? sizeof(T) - 1 - i : i);
    const uint32_t pos = offset * sizeof(T) + i;
    if (((mask >> sh) & 0xff) == 0 && pos < kHandlerSpan) handler_bytes[id][pos] = uint8_t(data >> sh);
  }
}

// The id is a template parameter so that each id is a separate function. A map entry carries only
// the function, and the recorded id then tells which one ran.
template <int Id>
uint8_t read8(uint32_t o) {
  calls.push_back({Id, false, o, 0, 0});
  return o < kHandlerSpan ? handler_bytes[Id][o] : 0;
}
template <int Id>
void write8(uint32_t o, uint8_t d) {
  calls.push_back({Id, true, o, d, 0});
  if (o < kHandlerSpan) handler_bytes[Id][o] = d;
}
template <int Id>
uint16_t read16(uint32_t o, uint16_t mask) {
  calls.push_back({Id, false, o, 0, mask});
  // The whole bus word is returned whatever the mask says. Picking the lanes is the accessor's
  // work, and the comparison with the model checks it.
  return word_of<uint16_t>(Id, o);
}
template <int Id>
void write16(uint32_t o, uint16_t d, uint16_t mask) {
  calls.push_back({Id, true, o, d, mask});
  store_lanes<uint16_t>(Id, o, d, mask);
}
template <int Id>
uint32_t read32(uint32_t o, uint32_t mask) {
  calls.push_back({Id, false, o, 0, mask});
  return word_of<uint32_t>(Id, o);
}
template <int Id>
void write32(uint32_t o, uint32_t d, uint32_t mask) {
  calls.push_back({Id, true, o, d, mask});
  store_lanes<uint32_t>(Id, o, d, mask);
}

// Handler signatures differ by bus width, and MapHandlerWord is the common type a map entry holds.
// Any width other than 8 or 16 is taken as 32.
MapHandlerWord reader(int bus, int id) {
  if (bus == 8) return id == 0 ? MapHandlerWord(read8<0>) : MapHandlerWord(read8<1>);
  if (bus == 16) return id == 0 ? MapHandlerWord(read16<0>) : MapHandlerWord(read16<1>);
  return id == 0 ? MapHandlerWord(read32<0>) : MapHandlerWord(read32<1>);
}
MapHandlerWord writer(int bus, int id) {
  if (bus == 8) return id == 0 ? MapHandlerWord(write8<0>) : MapHandlerWord(write8<1>);
  if (bus == 16) return id == 0 ? MapHandlerWord(write16<0>) : MapHandlerWord(write16<1>);
  return id == 0 ? MapHandlerWord(write32<0>) : MapHandlerWord(write32<1>);
}

// ---------------------------------------------------------------------------
// The model.

enum Kind { UNMAPPED, RAM, ROM, RAMROM, NOP, FN, BANK };

struct Range {
  // Both ends are inclusive.
  uint32_t start, end;
  Kind kind;
  int id = 0;  // handler id
};

// Size of the CPU's region. The RAM at 0xc000 lies past it on purpose, so memory outside the
// region is exercised too.
constexpr uint32_t kRegion = 0x8000;

// Each read or write updates the model and appends to expect the handler call it should cause. RAM
// is a sparse map laid over the initial contents, so only written bytes take an entry.
class Model {
 public:
  Model(const Layout& l, std::vector<Range> reads, std::vector<Range> writes)
      : l_(l), bytes_(l.bus / 8), reads_(std::move(reads)), writes_(std::move(writes)) {}

  // List order decides between overlapping ranges: on a 16-bit bus 0x2001 belongs to the handler
  // listed first, while 0x2002 belongs to the RAM range that also covers 0x2000.
  const Range* owner(bool write, uint32_t a) const {
    for (const Range& r : write ? writes_ : reads_)
      if (r.start <= a && a <= r.end) return &r;
    return nullptr;
  }
  // Memory bytes in address order; region bytes start as the region's pattern.
  uint8_t ram(uint32_t a) const {
    auto it = ram_.find(a);
    if (it != ram_.end()) return it->second;
    // The pattern is defined over host offsets, so the address is converted first: on a big-endian
    // 16-bit bus address 0 starts as pattern(0, 1). RAM beyond the region starts as 0.
    return a < kRegion ? TestMachine::pattern(0, host_offset(a)) : 0;
  }
  // Bus words are kept in host order, so on a big-endian bus the bytes within a word trade places.
  // Address 0x1001 is found at offset 0x1000 with two bytes per word and at 0x1002 with four.
  uint32_t host_offset(uint32_t a) const { return l_.big ? a ^ uint32_t(bytes_ - 1) : a; }
  // Shift of an address's byte within its bus word. On a 32-bit bus address 1 gives 16 for
  // big-endian and 8 for little-endian.
  unsigned lane(uint32_t x) const { return 8 * (l_.big ? bytes_ - 1 - x % bytes_ : x % bytes_); }
  // In these layouts an address that no range owns, such as 0x4800, still reads and writes the
  // region if it lies inside it. In the others it reads as 0 and drops writes.
  bool small() const { return !l_.port && l_.bits <= 20; }

  uint32_t read(uint32_t a, unsigned size, std::vector<Call>& expect) {
    // One lookup serves all bytes: accesses are aligned and range edges fall on bus words, so an
    // access never straddles two ranges.
    const Range* r = owner(false, a);
    uint32_t v = 0;
    for (unsigned i = 0; i < size; i++) v = (v << 8) | byte_for_read(r, a + i);
    // The loop puts the lowest address on top, which is already the big-endian value. Bytes 0x12
    // and 0x34 give 0x1234, turned here into 0x3412 for a little-endian layout.
    if (!l_.big && size > 1) v = swap(v, size);
    if (r != nullptr && r->kind == FN) expect.push_back(call(r, false, a, size, 0));
    return v;
  }
  void write(uint32_t a, unsigned size, uint32_t data, std::vector<Call>& expect) {
    const Range* r = owner(true, a);
    uint32_t lanes = 0;
    for (unsigned i = 0; i < size; i++) {
      const unsigned sh = l_.big ? 8 * (size - 1 - i) : 8 * i;
      const uint8_t b = uint8_t(data >> sh);
      // Here the byte is placed by its position in the bus word, while sh above is its position in
      // the access. A byte 0x12 written to an even address of a 16-bit big-endian bus gives lanes
      // 0x1200.
      lanes |= uint32_t(b) << lane(a + i);
      store_byte(r, a + i, b);
    }
    if (r != nullptr && r->kind == FN) expect.push_back(call(r, true, a, size, lanes));
  }

  uint8_t bank_byte(int buffer, uint32_t pos) const { return bank_[buffer][pos]; }
  uint8_t handler_byte(int id, uint32_t pos) const { return handler_[id][pos]; }
  void init_bank(int buffer, uint32_t pos, uint8_t v) { bank_[buffer][pos] = v; }
  void init_handler(int id, uint32_t pos, uint8_t v) { handler_[id][pos] = v; }
  // Picks the buffer behind BANK ranges. It must change together with bank_base[1], or model and
  // machine look at different banks.
  int current_bank = 0;

 private:
  static uint32_t swap(uint32_t v, unsigned size) {
    uint32_t r = 0;
    for (unsigned i = 0; i < size; i++) r |= ((v >> (8 * i)) & 0xff) << (8 * (size - 1 - i));
    return r;
  }
  uint8_t byte_for_read(const Range* r, uint32_t x) const {
    if (r == nullptr) return small() && x < kRegion ? ram(x) : 0;
    switch (r->kind) {
      case RAM: case ROM: case RAMROM: return ram(x);
      case BANK: return bank_[current_bank].at(x - r->start);
      // Positions count from the start of the owning range, so 0x4010 and 0x4110 reach the same
      // byte 0x10 of handler 0.
      case FN: return handler_[r->id].at(x - r->start);
      default: return 0;
    }
  }
  void store_byte(const Range* r, uint32_t x, uint8_t b) {
    if (r == nullptr) {
      if (small() && x < kRegion) ram_[x] = b;
      return;
    }
    switch (r->kind) {
      case RAM: case RAMROM: ram_[x] = b; break;
      case BANK: bank_[current_bank].at(x - r->start) = b; break;
      case FN: handler_[r->id].at(x - r->start) = b; break;
      // Writes to ROM and NOP ranges change nothing.
      default: break;
    }
  }
  // Builds the call a handler should record, clearing the mask in the lanes that are accessed. A
  // byte access at 0x4005 on a 16-bit big-endian bus has position 5, so offset 2 and mask 0xff00.
  Call call(const Range* r, bool write, uint32_t a, unsigned size, uint32_t data) const {
    const uint32_t pos = a - r->start;
    if (l_.bus == 8) return {r->id, write, pos, data, 0};
    uint32_t mask = l_.bus == 16 ? 0xffff : 0xffffffff;
    for (unsigned i = 0; i < size; i++) mask &= ~(0xffu << lane(a + i));
    return {r->id, write, pos / bytes_, data, mask};
  }

  // A reference, so the layout has to outlive the model.
  const Layout& l_;
  unsigned bytes_;
  std::vector<Range> reads_, writes_;
  std::map<uint32_t, uint8_t> ram_;
  std::array<std::vector<uint8_t>, 2> bank_{std::vector<uint8_t>(0x1000), std::vector<uint8_t>(0x1000)};
  std::array<std::vector<uint8_t>, 2> handler_{std::vector<uint8_t>(kHandlerSpan), std::vector<uint8_t>(kHandlerSpan)};
};

// ---------------------------------------------------------------------------

class EveryLayout : public testing::TestWithParam<Layout> {};

TEST_P(EveryLayout, AccessorsAgreeWithAPlainModelOfTheMap) {
  const Layout& l = GetParam();
  g_big = l.big;
  const uint32_t n = uint32_t(l.bus / 8);
  // High ranges near the top of spaces of 24 bits and more.
  const uint32_t hi = l.bits >= 24 ? (l.bits == 32 ? 0u : 1u << l.bits) - 0x20000u : 0;
  // Read and write ranges in map order (the first match wins).
  std::vector<Range> reads = {
      {0x2000, 0x2000 + n - 1, FN, 1},  // one bus word above RAM
      {0x0000, 0x1fff, ROM},
      {0x2000, 0x3fff, RAM},
      {0x4000, 0x40ff, FN, 0},
      {0x4100, 0x41ff, FN, 0},  // same function, second start
      {0x4200, 0x42ff, FN, 1},
      {0x5000, 0x57ff, NOP},
      {0x6000, 0x6fff, BANK},
      {0xc000, 0xcfff, RAM},  // beyond the region
  };
  // These differ from the reads below 0x2000: writes up to 0x0fff are dropped, while those from
  // 0x1000 to 0x1fff land in memory that the reads see as ROM.
  std::vector<Range> writes = {
      {0x2000, 0x2000 + n - 1, FN, 1},
      {0x0000, 0x0fff, ROM},
      {0x1000, 0x1fff, RAMROM},
      {0x2000, 0x3fff, RAM},
      {0x4000, 0x40ff, FN, 0},
      {0x4100, 0x41ff, FN, 0},
      {0x4200, 0x42ff, FN, 1},
      {0x5000, 0x57ff, NOP},
      {0x6000, 0x6fff, BANK},
      {0xc000, 0xcfff, RAM},
  };
  // For a 24-bit space hi is 0xfe0000, which puts this RAM at 0xff0000. For 32 bits, 0 - 0x20000
  // wraps to 0xfffe0000.
  if (hi != 0) {
    reads.push_back({hi + 0x10000, hi + 0x10fff, RAM});
    reads.push_back({hi + 0x18000, hi + 0x180ff, FN, 1});
    writes.push_back({hi + 0x10000, hi + 0x10fff, RAM});
    writes.push_back({hi + 0x18000, hi + 0x180ff, FN, 1});
  }
  if (l.port) {  // ports: functions, no-ops and RAM inside the region only
    auto keep = [](std::vector<Range>& v) {
      std::vector<Range> out;
      // BANK ranges go as well, which is why the bank steps below are skipped for ports.
      for (const Range& r : v)
        if (r.kind == FN || r.kind == NOP || (r.kind == RAM && r.end < kRegion)) out.push_back(r);
      v = out;
    };
    keep(reads);
    keep(writes);
  }
  auto build = [&](const std::vector<Range>& ranges, bool write) {
    std::vector<MapEntry> map = {map_start(MAP_MARKER(write ? MAP_DIR_WRITE : MAP_DIR_READ,
                                                      l.port ? MAP_SPACE_PORT : MAP_SPACE_MEMORY,
                                                      l.bus == 8 ? 1 : l.bus == 16 ? 2 : 3))};
    for (const Range& r : ranges) {
      MapHandlerWord h = r.kind == RAM ? MapHandlerWord(HANDLER_RAM)
                         : r.kind == ROM ? MapHandlerWord(HANDLER_ROM)
                         : r.kind == RAMROM ? MapHandlerWord(HANDLER_RAMROM)
                         : r.kind == NOP ? MapHandlerWord(HANDLER_NOP)
                         : r.kind == BANK ? MapHandlerWord(HANDLER_BANK1)
                         : write ? writer(l.bus, r.id) : reader(l.bus, r.id);
      // Entries keep the order of the ranges, since the model also lets the first match win.
      map.push_back({r.start, r.end, h});
    }
    map.push_back(MAP_END);
    return map;
  };
  const std::vector<MapEntry> read_map = build(reads, false);
  const std::vector<MapEntry> write_map_plain = build(writes, true);
  std::vector<MemoryWriteEntry> write_map;
  // Memory write maps have an entry type of their own, while port maps use MapEntry in both
  // directions.
  for (const MapEntry& e : write_map_plain) write_map.push_back({e.start, e.end, e.handler});

  TestCpu cpu;
  cpu.type_word = CPU_68000;
  cpu.bus = l.bus;
  cpu.read_byte = l.cpu_read_byte;
  cpu.region_size = kRegion;
  if (l.port) {
    cpu.port_read = read_map.data();
    cpu.port_write = write_map_plain.data();
  } else {
    // The machine description stores these pointers, so the maps are declared before the machine
    // and outlive it.
    cpu.memory_read = read_map.data();
    cpu.memory_write = write_map.data();
  }
  TestMachine machine({cpu});
  ASSERT_EQ(machine.init(), 1);
  machine.activate(0);

  Model model(l, reads, writes);
  // The seed depends only on the layout, so a failure comes back at the same step on the next run.
  std::mt19937 rng(1234 + l.bits * 7 + l.bus);
  // Bank buffers in host order by bus words, handler arrays in address order.
  std::vector<uint8_t> bank_host[2] = {std::vector<uint8_t>(0x1000), std::vector<uint8_t>(0x1000)};
  for (int b = 0; b < 2; b++)
    for (uint32_t p = 0; p < 0x1000; p++) {
      const uint8_t v = uint8_t(rng());
      model.init_bank(b, p, v);
      bank_host[b][model.host_offset(p)] = v;
    }
  for (int id = 0; id < 2; id++)
    for (uint32_t p = 0; p < kHandlerSpan; p++) {
      const uint8_t v = uint8_t(rng());
      model.init_handler(id, p, v);
      handler_bytes[id][p] = v;
    }
  // HANDLER_BANK1 goes through bank_base[1]. It starts at buffer 0 to agree with the model's
  // current_bank.
  if (!l.port) bank_base[1] = bank_host[0].data();

  // The narrow zones lie inside the first one, so that handlers, the bank and the single bus word
  // at 0x2000 are hit often. No range covers 0xd000 to 0xffff.
  std::vector<std::pair<uint32_t, uint32_t>> zones = {{0x0000, 0x7fff}, {0xc000, 0xcfff}, {0x4000, 0x42ff},
                                                      {0x2000, 0x200f}, {0x6000, 0x6fff}, {0xd000, 0xffff}};
  if (hi != 0) {
    zones.push_back({hi + 0x10000, hi + 0x10fff});
    zones.push_back({hi + 0x18000, hi + 0x180ff});
    zones.push_back({hi, hi + 0x1ffff});
  }
  // Shifting a 32-bit value by 32 is undefined, so the full mask is written out.
  const uint32_t space_mask = l.bits == 32 ? 0xffffffffu : (1u << l.bits) - 1;
  const int sizes = l.bus == 8 ? 1 : l.bus == 16 ? 2 : 3;
  for (int step = 0; step < 20000; step++) {
    if (!l.port && rng() % 200 == 0) {  // a bank switch, seen by the next access
      model.current_bank ^= 1;
      bank_base[1] = bank_host[model.current_bank].data();
    }
    const auto& zone = zones[rng() % zones.size()];
    const unsigned size = 1u << (rng() % sizes);
    // Rounding down keeps the access within one bus word and inside its zone: offset 0x2ff in the
    // zone at 0x4000 with size 4 becomes 0x42fc.
    uint32_t a = (zone.first + rng() % (zone.second - zone.first + 1)) & ~(size - 1);
    uint32_t bus_address = a;
    // The accessor has to ignore these bits: with 16 address bits, 0x12342000 must act like
    // 0x2000. The model therefore gets a and the accessor bus_address.
    if (l.bits < 32 && rng() % 8 == 0) bus_address |= ~space_mask & uint32_t(rng());  // bits above the space
    std::vector<Call> expect;
    calls.clear();
    SCOPED_TRACE(testing::Message() << "step " << step << " size " << size << " address " << std::hex << bus_address);
    if (rng() % 2 == 0) {
      const uint32_t want = model.read(a, size, expect);
      const uint32_t got = size == 1 ? uint32_t(l.rb(bus_address)) : size == 2 ? uint32_t(l.rw(bus_address)) : l.rd(bus_address);
      ASSERT_EQ(got, want);
    } else {
      const uint32_t data = uint32_t(rng()) & (size == 4 ? 0xffffffffu : (1u << (8 * size)) - 1);
      model.write(a, size, data, expect);
      if (size == 1)
        l.wb(bus_address, int(data));
      else if (size == 2)
        l.ww(bus_address, int(data));
      else
        l.wd(bus_address, data);
    }
    // An access outside FN ranges expects an empty list, so a stray handler call fails here too.
    ASSERT_EQ(calls, expect);
  }
  // What the accessors left in memory is what the model holds.
  for (uint32_t a = 0; a < kRegion; a++) ASSERT_EQ(machine.region(0)[model.host_offset(a)], model.ram(a)) << std::hex << a;
  // The RAM at 0xc000 is outside the region, so its block is fetched by address, and offsets into
  // it count from 0xc000. Port layouts have neither this range nor banks.
  if (!l.port) {
    const uint8_t* block = memory_pointer_of(0, 0xc000);
    for (uint32_t a = 0xc000; a <= 0xcfff; a++) ASSERT_EQ(block[model.host_offset(a - 0xc000)], model.ram(a));
    for (int b = 0; b < 2; b++)
      for (uint32_t p = 0; p < 0x1000; p++) ASSERT_EQ(bank_host[b][model.host_offset(p)], model.bank_byte(b, p));
  }
  for (int id = 0; id < 2; id++)
    for (uint32_t p = 0; p < kHandlerSpan; p++) ASSERT_EQ(handler_bytes[id][p], model.handler_byte(id, p));
}

// gtest needs unique suffixes, so a layout may be listed only once.
INSTANTIATE_TEST_SUITE_P(Layouts, EveryLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

}  // namespace
