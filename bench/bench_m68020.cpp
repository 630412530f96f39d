// Emulated cycles and rounds of the instruction mix (mix68k.bin, D7 counts
// them) per host second: the 68020 core's 68000 and 68020 kinds on flat RAM
// in the 32-bit bus layout behind plain slots, and the first 68000 core in
// the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "cpu/m68000/m68k_harness.h"
#include "cpu/m68000/m68kvorn.h"
#include "memory.h"

namespace {

// Loads one program image and times how fast each core runs it, leaving both cycle and round rates
// for comparison. The run_vorn path fills the global RAM, points the core's memory slots at the rd
// and wr functions, then initialises, picks the kind, resets, and sets SP and PC in that order.
// The first core gets its own flat RAM and the harness reset instead. Both paths then run
// million-cycle slices and inspect D7 and PC before the rates are published.
std::vector<uint8_t> mix() {
  std::ifstream f(std::string(VORN_BENCHDATA_DIR) + "/mix68k.bin", std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// 1 MB of flat RAM; the byte of address a at host offset a ^ 3.
constexpr uint32_t kMask = (1u << 20) - 1;
std::vector<uint8_t> ram(1u << 20);

int rd8(uint32_t a) { return ram[(a & kMask) ^ 3]; }
int rd16(uint32_t a) { return rd8(a) << 8 | rd8(a + 1); }
// An aligned long needs no byte swapping on a little-endian host: bytes 4, 5, 6, 7 lie at host
// offsets 7, 6, 5, 4, so a plain copy puts byte 4 on top. Other addresses are built from two
// words, with the mask applied to each byte, so a long at 0xffffe wraps to address 0.
uint32_t rd32(uint32_t a) {
  if ((a & 3) == 0) {
    uint32_t v;
    std::memcpy(&v, &ram[a & kMask], 4);
    return v;
  }
  return uint32_t(rd16(a)) << 16 | uint32_t(rd16(a + 2));
}
void wr8(uint32_t a, int d) { ram[(a & kMask) ^ 3] = uint8_t(d); }
void wr16(uint32_t a, int d) {
  wr8(a, d >> 8);
  wr8(a + 1, d);
}
void wr32(uint32_t a, uint32_t d) {
  if ((a & 3) == 0) {
    std::memcpy(&ram[a & kMask], &d, 4);
    return;
  }
  wr16(a, int(d >> 16));
  wr16(a + 2, int(d & 0xffff));
}
// Nothing to move: run_vorn opens the fetch window over the whole RAM.
void rebase(uint32_t) {}

void run_vorn(benchmark::State& state, int kind) {
  const std::vector<uint8_t> program = mix();
  if (program.empty()) {
    state.SkipWithError("mix68k.bin not found");
    return;
  }
  std::fill(ram.begin(), ram.end(), 0);
  // Stored byte by byte through wr8, because a straight copy would leave the bytes of each long in
  // reverse order.
  for (size_t i = 0; i < program.size(); ++i) wr8(uint32_t(i), program[i]);
  // D7 is the round counter, so the registers start from zero, not from what the other kind's run
  // left.
  M68020Context zero{};
  m68020_set_context(&zero);
  mem_read_table = nullptr;
  mem_address_mask = 0xffffffff;
  op_fetch_base = ram.data();
  arg_fetch_base = ram.data();
  fetch_window_start = 0;
  fetch_window_size = uint32_t(ram.size());
  m68020_memory = M68kMemoryAccess{2, rd8, rd16, rd32, wr8, wr16, wr32, rebase, rd8, rd16, rd32, rd16, rd32};
  m68020_core_init();
  m68020_set_kind(kind);
  m68020_pulse_reset();
  // Set after the reset pulse, so these values are the ones in force when execution starts.
  m68020_set_register(M68020_R_SP, 0x10000);
  m68020_set_register(M68020_R_PC, 0x400);
  constexpr int kSlice = 1000000;
  int64_t cycles = 0;
  // The returned count is summed, not kSlice, since a slice can end past its budget.
  for (auto _ : state) cycles += m68020_core_execute(kSlice);
  const uint32_t rounds = m68020_context.regs[7], pc = m68020_context.pc;
  if (rounds == 0 || pc < 0x400 || pc >= program.size()) state.SkipWithError("the program went astray");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
  // Rounds measure work done, which stays comparable where the two kinds charge different cycles
  // for the same instruction.
  state.counters["rounds_per_second"] = benchmark::Counter(double(rounds), benchmark::Counter::kIsRate);
  state.counters["emulated_cycles"] = double(cycles);
}

void BM_Mix68k_Vorn68000(benchmark::State& state) { run_vorn(state, M68020_KIND_68000); }
void BM_Mix68k_Vorn68020(benchmark::State& state) { run_vorn(state, M68020_KIND_68020); }

void BM_Mix68k_FirstCore(benchmark::State& state) {
  const std::vector<uint8_t> program = mix();
  if (program.empty()) {
    state.SkipWithError("mix68k.bin not found");
    return;
  }
  static FlatRam68k flat(1u << 20);
  flat.load(0, program.data(), program.size());
  m68k_reset_on(flat, true);
  constexpr int kSlice = 1000000;
  int64_t cycles = 0;
  for (auto _ : state) cycles += m68000_execute(kSlice);
  const M68000Context c = m68k_context();
  if (c.D[7] == 0 || c.PC < 0x400 || c.PC >= program.size()) state.SkipWithError("the program went astray");
  state.counters["cycles_per_second"] = benchmark::Counter(double(cycles), benchmark::Counter::kIsRate);
  state.counters["rounds_per_second"] = benchmark::Counter(double(c.D[7]), benchmark::Counter::kIsRate);
  state.counters["emulated_cycles"] = double(cycles);
}

}  // namespace

// Each: 1,000 slices of a million cycles, at least 10^9 emulated cycles,
// rated per wall-clock second.
BENCHMARK(BM_Mix68k_Vorn68000)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix68k_Vorn68020)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix68k_FirstCore)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
