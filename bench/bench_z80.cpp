// Speed of the Z80 core in emulated T-states per host second, on the real
// memory system: a fixed instruction mix that uses the prefixed tables and
// avoids every busy-wait shape the core shortens, and a whole zexall run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "cpu/z80/z80_cpm.h"
#include "cpu/z80/z80_harness.h"

using namespace z80test;

namespace {

// Assembled with z80asm from this source, loaded at 0x0100:
//
//         org 0x0100
// start:  ld sp,0xf000
//         ld hl,0x8000
//         ld b,0
// fill:   ld (hl),b
//         inc hl
//         djnz fill
// outer:  ld hl,0x8000
//         ld de,0x9000
//         ld bc,0x0040
//         ldir
//         ld b,0
//         ld ix,0x8000
//         ld iy,0xa000
// loop1:  ld a,(ix+0)
//         add a,(iy+1)
//         ld (iy+0),a
//         rlc (ix+2)
//         inc ix
//         inc iy
//         xor l
//         ld c,a
//         srl c
//         adc a,c
//         bit 3,a
//         jr z,skip
//         cpl
// skip:   push af
//         call sub
//         pop af
//         djnz loop1
//         ld hl,(count)
//         inc hl
//         ld (count),hl
//         ex af,af'
//         exx
//         ld hl,0x9000
//         ld b,16
// loop2:  ld a,(hl)
//         rrca
//         sbc a,e
//         ld (hl),a
//         inc hl
//         dec b
//         jr nz,loop2
//         exx
//         ex af,af'
//         jp outer
// sub:    ex de,hl
//         add hl,bc
//         ex de,hl
//         ld a,(hl)
//         inc hl
//         and 0x7f
//         or (hl)
//         ret
// count:  dw 0
const uint8_t kMix[] = {
    0x31, 0x00, 0xf0, 0x21, 0x00, 0x80, 0x06, 0x00, 0x70, 0x23, 0x10, 0xfc, 0x21, 0x00, 0x80,
    0x11, 0x00, 0x90, 0x01, 0x40, 0x00, 0xed, 0xb0, 0x06, 0x00, 0xdd, 0x21, 0x00, 0x80, 0xfd,
    0x21, 0x00, 0xa0, 0xdd, 0x7e, 0x00, 0xfd, 0x86, 0x01, 0xfd, 0x77, 0x00, 0xdd, 0xcb, 0x02,
    0x06, 0xdd, 0x23, 0xfd, 0x23, 0xad, 0x4f, 0xcb, 0x39, 0x89, 0xcb, 0x5f, 0x28, 0x01, 0x2f,
    0xf5, 0xcd, 0x5e, 0x01, 0xf1, 0x10, 0xde, 0x2a, 0x67, 0x01, 0x23, 0x22, 0x67, 0x01, 0x08,
    0xd9, 0x21, 0x00, 0x90, 0x06, 0x10, 0x7e, 0x0f, 0x9b, 0x77, 0x23, 0x05, 0x20, 0xf8, 0xd9,
    0x08, 0xc3, 0x0c, 0x01, 0xeb, 0x09, 0xeb, 0x7e, 0x23, 0xe6, 0x7f, 0xb6, 0xc9, 0x00, 0x00};

// Slices of 100,000 T-states, as a scheduler would hand them out.
void BM_Z80Mix(benchmark::State& state) {
  if (!machine_ready()) {
    state.SkipWithError("no Z80 machine");
    return;
  }
  bus_reset();
  std::copy(std::begin(kMix), std::end(kMix), bus.ram + 0x100);
  cpu_reset();
  cpu_set_pc(0x100);
  int64_t tstates = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; i++) tstates += z80_execute(100000);
  }
  state.counters["Tstates/s"] = benchmark::Counter(double(tstates), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Z80Mix)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A whole zexall run through the CP/M harness (about 4.67e10 T-states).
void BM_Z80Zexall(benchmark::State& state) {
  std::filesystem::path path = std::filesystem::path(VORN_TESTDATA_DIR) / "zex" / "zexall.com";
  if (!std::filesystem::exists(path) || !machine_ready()) {
    state.SkipWithError("no zexall.com");
    return;
  }
  std::vector<uint8_t> com = read_file(path.string());
  uint64_t tstates = 0;
  double seconds = 0;
  bool finished = true;
  for (auto _ : state) {
    CpmResult r = run_cpm(com, nullptr, 100'000'000'000ull);
    tstates += r.tstates;
    seconds += r.seconds;
    finished = finished && r.finished;
  }
  if (!finished) state.SkipWithError("zexall did not finish");
  state.counters["Tstates/s"] = benchmark::Counter(double(tstates), benchmark::Counter::kIsRate);
  state.counters["wall_s"] = seconds;
}
BENCHMARK(BM_Z80Zexall)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
