// libFuzzer target: ADPCM-A and Delta-T state as a state file delivers it
// (the saved items and the register values the post-loads replay), then
// register writes and samples from the rest of the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/adpcma.h"
#include "sound/deltat.h"

namespace {

struct Input {
  const uint8_t* p;
  size_t left;
  template <typename T>
  T take() {
    T v{};
    const size_t n = left < sizeof v ? left : sizeof v;
    std::memcpy(&v, p, n);
    p += n;
    left -= n;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  std::vector<uint8_t> region(0x1000);
  for (size_t i = 0; i < region.size(); i++) region[i] = static_cast<uint8_t>(i * 37 + (i >> 5));

  AdpcmAChip a;
  a.adpcma_rom = region.data();
  a.adpcma_rom_size = static_cast<uint32_t>(region.size());
  a.freqbase = 1.0 + in.take<uint8_t>() / 32.0;
  adpcma_reset(a);
  uint8_t bank_b[ADPCMA_REGISTERS];
  for (auto& r : bank_b) r = in.take<uint8_t>();
  for (AdpcmAChannel& ch : a.adpcma) {
    ch.flag = in.take<uint8_t>();
    ch.now_data = in.take<uint8_t>();
    ch.now_addr = in.take<uint32_t>();
    ch.now_step = in.take<uint32_t>();
    ch.a_acc = in.take<int32_t>();
    ch.a_step = in.take<int32_t>();
    ch.a_out = in.take<int32_t>();
  }
  adpcma_postload(a, bank_b);

  int32_t out[4] = {};
  DeltaTUnit d;
  d.memory = region.data();
  d.memory_size = static_cast<uint32_t>(region.size());
  d.freqbase = a.freqbase;
  d.output_pointer = out;
  d.deltat_arrived = &a.arrived_flags;
  d.deltat_flag_mask = 0x80;
  deltat_reset(d, 3);
  uint8_t regs[DELTAT_REGISTERS];
  for (auto& r : regs) r = in.take<uint8_t>();
  d.portstate = in.take<uint8_t>();
  d.now_addr = in.take<uint32_t>();
  d.now_step = in.take<uint32_t>();
  d.adpcmx = in.take<int32_t>();
  d.adpcmd = in.take<int32_t>();
  d.adpcml = in.take<int32_t>();
  d.next_leveling = in.take<int32_t>();
  d.resample_step = in.take<int32_t>();
  deltat_postload(d, regs);

  // The rest: (target, value) register writes, 64 samples before each;
  // target bit 7 picks the Delta-T unit.
  do {
    for (int i = 0; i < 64; i++) {
      for (auto& o : out) o = 0;
      deltat_calc(d);
      adpcma_calc(a, out);
    }
    const uint8_t target = in.take<uint8_t>();
    const uint8_t value = in.take<uint8_t>();
    if (target & 0x80)
      deltat_write(d, target & 0x0f, value);
    else
      adpcma_write(a, target % ADPCMA_REGISTERS, value);
  } while (in.left > 0);
  return 0;
}
