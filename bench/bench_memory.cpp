// Reads and writes per second through the 68000 and Z80 accessors, for RAM,
// ROM and a handler range, against the same address sequence on a plain array
// in a scalar loop.  Every access result is kept with DoNotOptimize.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "cpuintrf.h"
#include "driver.h"
#include "machine.h"
#include "memory.h"
#include "region.h"

namespace {

// Sets up a two-CPU machine once, then times the memory accessors of each CPU over pseudo-random
// addresses, with plain-array loops as the baseline. The maps decide which range an address falls
// in, so the Range constants have to agree with them. The mapped benchmarks go through run, which
// builds the machine on first use and makes the wanted CPU active around the loop. The plain ones
// need no machine and draw the same addresses from the same seed.
constexpr size_t kAccesses = 4096;
constexpr uint32_t kRegionSize = 0x100000;

uint16_t io_words[0x8000];
// The 64 KB range holds 0x8000 words, and the mask keeps the index inside the array.
uint16_t io_read(uint32_t offset, uint16_t) { return io_words[offset & 0x7fff]; }
void io_write(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  uint16_t& w = io_words[offset & 0x7fff];
  // Set bits in mem_mask keep the old contents and clear bits take the new data: 0x1234 written
  // with 0x00ab under mask 0xff00 becomes 0x12ab.
  w = uint16_t((w & mem_mask) | (data & ~mem_mask));
}
uint8_t io_bytes[0x100];
uint8_t io_read8(uint32_t offset) { return io_bytes[offset & 0xff]; }

// These ranges are repeated in kRom, kIo and kRam below; change both together, or the timed
// addresses leave the range they are named for.
const MapEntry kRead[] = {map_start(MAP_MEM_READ16),
                          {0x000000, 0x0fffff, HANDLER_ROM},
                          {0x800000, 0x80ffff, io_read},
                          {0xff0000, 0xffffff, HANDLER_RAM},
                          MAP_END};
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE16),
                                   {0x000000, 0x0fffff, HANDLER_ROM},
                                   {0x800000, 0x80ffff, io_write},
                                   {0xff0000, 0xffffff, HANDLER_RAM},
                                   WRITE_MAP_END};
// The bank range reads through bank_base[1], which the BenchMachine constructor sets. This CPU has
// no write map, as only its reads are timed.
const MapEntry kSoundRead[] = {map_start(MAP_MEM_READ8),
                               {0x0000, 0x7fff, HANDLER_ROM},
                               {0x8000, 0xbfff, HANDLER_BANK1},
                               {0xc000, 0xefff, HANDLER_RAM},
                               {0xf000, 0xf0ff, io_read8},
                               MAP_END};

// A CPU row with a register set of its own, so the CPUs can be set up.
unsigned bench_context(void*) { return 4; }
void bench_nothing() {}
void bench_set_context(void*) {}

// Machine keeps pointers to desc and game inside this object, so it has to stay in place for as
// long as the accessors are used.
struct BenchMachine {
  MachineDesc desc{};
  GameRecord game{};
  BenchMachine() {
    game.name = "bench";
    game.machine = &desc;
    game.parent = &empty_game_record;
    desc.cpus[0].cpu_type = CPU_68000;
    desc.cpus[0].memory_read = kRead;
    desc.cpus[0].memory_write = kWrite;
    desc.cpus[1].cpu_type = CPU_Z80;
    desc.cpus[1].memory_read = kSoundRead;
    Machine->gamedrv = &game;
    Machine->drv = &desc;
    cpuintrf_check_ids();
    // Each row is copied and only its init and context functions are replaced, so the remaining
    // fields keep their real values. No instruction is executed here.
    for (int type : {CPU_68000, CPU_Z80}) {
      CpuInterface row = cpuintrf[type];
      row.init = bench_nothing;
      row.get_context = bench_context;
      row.set_context = bench_set_context;
      cpuintrf_replace_row(type, row);
    }
    for (int cpu = 0; cpu < 2; cpu++) {
      mem_region_alloc(FIRST_CPU_REGION + cpu, kRegionSize, 0);
      uint8_t* r = mem_region_base(FIRST_CPU_REGION + cpu);
      // A fixed pattern, cut to eight bits: 7, 38, 69 and so on.
      for (uint32_t i = 0; i < kRegionSize; i++) r[i] = uint8_t(i * 31 + 7);
      cpunum_setup(cpu, cpu == 0 ? CPU_68000 : CPU_Z80);
    }
    if (memory_init() != 1) std::abort();
    // Bank 1 shows region offsets 0x10000 to 0x13fff, beyond the Z80's own 64 KB and well inside
    // the 1 MB region.
    bank_base[1] = mem_region_base(FIRST_CPU_REGION + 1) + 0x10000;
  }
};

// Built at the first call and shared by the later benchmarks, so the set-up happens once per
// process.
BenchMachine& machine() {
  static BenchMachine m;
  return m;
}

// The address sequence: even addresses spread over one range.
std::vector<uint32_t> addresses(uint32_t start, uint32_t size, uint32_t align) {
  std::mt19937 rng(start ^ size);
  std::vector<uint32_t> v(kAccesses);
  // The align argument must be a power of two: 2 turns 0xff1235 into 0xff1234, while 1 leaves odd
  // addresses in. The range starts are even, so rounding down cannot leave the range.
  for (uint32_t& a : v) a = (start + rng() % size) & ~(align - 1);
  return v;
}

struct Range {
  uint32_t start, size;
};
constexpr Range kRam{0xff0000, 0x10000};
constexpr Range kRom{0x000000, 0x100000};
constexpr Range kIo{0x800000, 0x10000};

template <class Access>
void run(benchmark::State& state, int cpu, const std::vector<uint32_t>& seq, Access access) {
  // The machine has to exist before a CPU is made active, and both steps stay outside the timed
  // loop.
  machine();
  cpu_push_active(cpu);
  for (auto _ : state)
    for (uint32_t a : seq) access(a);
  cpu_pop_active();
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(seq.size()));
}

void read_word(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 2);
  run(state, 0, seq, [](uint32_t a) { benchmark::DoNotOptimize(mem16_a24be_read_word(a)); });
}
// Through a function pointer, as a core's memory slots call it.
void read_word_slot(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 2);
  // The volatile load hides the target from the compiler, which could otherwise inline the call.
  // It is read once into reader, so the load itself is not timed.
  static int (*volatile slot)(uint32_t) = mem16_a24be_read_word;
  int (*const reader)(uint32_t) = slot;
  run(state, 0, seq, [reader](uint32_t a) { benchmark::DoNotOptimize(reader(a)); });
}
void write_word(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 2);
  run(state, 0, seq, [](uint32_t a) {
    mem16_a24be_write_word(a, int(a));
    // Forces the store to be made on each pass instead of being merged with later ones.
    benchmark::ClobberMemory();
  });
}
void read_byte(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 1);
  run(state, 0, seq, [](uint32_t a) { benchmark::DoNotOptimize(mem16_a24be_read_byte(a)); });
}

// The same sequences on a plain array of the range's size.
void plain_read_word(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 2);
  std::vector<uint16_t> plain(r.size / 2, 0x1234);
  const uint16_t* p = plain.data();
  const uint32_t start = r.start;
  // The byte address becomes a word index: 0xff1234 less 0xff0000 is 0x1234, which is word 0x91a.
  for (auto _ : state)
    for (uint32_t a : seq) benchmark::DoNotOptimize(int(p[(a - start) >> 1]));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(seq.size()));
}
void plain_write_word(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 2);
  std::vector<uint16_t> plain(r.size / 2);
  uint16_t* p = plain.data();
  const uint32_t start = r.start;
  for (auto _ : state)
    for (uint32_t a : seq) {
      p[(a - start) >> 1] = uint16_t(a);
      benchmark::ClobberMemory();
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(seq.size()));
}
void plain_read_byte(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 1);
  std::vector<uint8_t> plain(r.size, 0x12);
  const uint8_t* p = plain.data();
  const uint32_t start = r.start;
  // The XOR picks the byte as in big-endian words held in little-endian host order: address 0
  // reads index 1 and address 1 reads index 0.
  for (auto _ : state)
    for (uint32_t a : seq) benchmark::DoNotOptimize(int(p[(a - start) ^ 1]));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(seq.size()));
}

void z80_read(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 1);
  run(state, 1, seq, [](uint32_t a) { benchmark::DoNotOptimize(mem8_a16_read_byte(a)); });
}
void z80_plain_read(benchmark::State& state, Range r) {
  const auto seq = addresses(r.start, r.size, 1);
  // Covers the full 16-bit address space, so the address serves as the index without subtracting
  // the start.
  std::vector<uint8_t> plain(0x10000, 0x12);
  const uint8_t* p = plain.data();
  for (auto _ : state)
    for (uint32_t a : seq) benchmark::DoNotOptimize(int(p[a & 0xffff]));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(seq.size()));
}

}  // namespace

BENCHMARK_CAPTURE(read_word, ram, kRam);
BENCHMARK_CAPTURE(plain_read_word, ram, kRam);
BENCHMARK_CAPTURE(read_word_slot, ram, kRam);
BENCHMARK_CAPTURE(read_word, rom, kRom);
BENCHMARK_CAPTURE(plain_read_word, rom, kRom);
BENCHMARK_CAPTURE(read_word, handler, kIo);
BENCHMARK_CAPTURE(plain_read_word, handler, kIo);
BENCHMARK_CAPTURE(write_word, ram, kRam);
BENCHMARK_CAPTURE(plain_write_word, ram, kRam);
BENCHMARK_CAPTURE(write_word, handler, kIo);
BENCHMARK_CAPTURE(plain_write_word, handler, kIo);
// The mapped write lands in a HANDLER_ROM range, while its plain counterpart really stores.
BENCHMARK_CAPTURE(write_word, rom, kRom);
BENCHMARK_CAPTURE(plain_write_word, rom, kRom);
BENCHMARK_CAPTURE(read_byte, ram, kRam);
BENCHMARK_CAPTURE(plain_read_byte, ram, kRam);
// These ranges follow kSoundRead: RAM, for instance, runs from 0xc000 for 0x3000 bytes and ends
// just below the handler at 0xf000.
BENCHMARK_CAPTURE(z80_read, ram, (Range{0xc000, 0x3000}));
BENCHMARK_CAPTURE(z80_read, rom, (Range{0x0000, 0x8000}));
BENCHMARK_CAPTURE(z80_read, bank, (Range{0x8000, 0x4000}));
BENCHMARK_CAPTURE(z80_read, handler, (Range{0xf000, 0x100}));
BENCHMARK_CAPTURE(z80_plain_read, ram, (Range{0xc000, 0x3000}));

BENCHMARK_MAIN();
