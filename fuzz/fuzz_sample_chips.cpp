// libFuzzer target: the OKIM6295 voices and the serial EEPROM as a state file
// delivers them (every registered item filled from the input, then the
// post-load functions), a sample table from the input, then handler calls,
// decoding and QSound register writes and rendering from the rest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/eeprom.h"
#include "driver.h"
#include "machine.h"
#include "osdepend.h"
#include "region.h"
#include "sound/adpcm.h"
#include "sound/qsound.h"
#include "sound/sndintrf.h"
#include "state.h"
#include "timer.h"

namespace {

// Hands out the fuzz input front to back. It borrows the bytes, so the buffer must outlive it.
struct Input {
  const uint8_t* p;
  size_t left;
  // The output is cleared before the copy, so a short input still yields defined bytes: asking for
  // 4 with 1 left gives that byte and three zeros.
  void take(void* out, size_t n) {
    const size_t k = std::min(left, n);
    std::memset(out, 0, n);
    std::memcpy(out, p, k);
    p += k;
    left -= k;
  }
  uint8_t byte() {
    uint8_t b;
    take(&b, 1);
    return b;
  }
};

int no_library() { return 0; }
int no_device() { return 0; }
void no_close() {}
// 735 is one frame of samples at the rate and speed set in start_once: 44100 / 60.
int stream_start(int) { return 735; }
int stream_update(const int16_t*) { return 735; }
void stream_stop() {}
const HostAudioOps quiet_audio = {no_library, no_device, no_close, stream_start, stream_update, stream_stop};

constexpr uint32_t ROM_SIZE = 0x8000;
const OKIM6295Config oki = {1, {7576, 7576}, {REGION_SOUND1, REGION_SOUND2}, {30, 30}};
const QSoundConfig qsound = {4000000, REGION_SOUND1, {100, 100}};
const EEPROMConfig cps2 = {6, 16, "0110", "0101", "0111", nullptr, nullptr, 0};
MachineDesc desc;
GameRecord game;

// Runs its body once per process. Machine keeps pointers to desc and game, which is why both are
// static objects and not locals.
void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  desc.fps = 60.0f;
  desc.sound_entries[0] = SoundEntry{SOUND_OKI6295, &oki};
  desc.sound_entries[1] = SoundEntry{SOUND_QSOUND, &qsound};
  game.name = "fuzz";
  game.machine = &desc;
  Machine->drv = &desc;
  Machine->gamedrv = &game;
  Machine->sample_rate = 44100;
  host_ops_override(nullptr, &quiet_audio, nullptr);
  timer_system_init();
  mem_region_alloc(REGION_SOUND1, ROM_SIZE, 0);
  sndintrf_start();
  eeprom_setup(&cps2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  start_once();
  Input in{data, size};
  uint8_t* rom = mem_region_base(REGION_SOUND1);
  in.take(rom, 256);  // the sample table's first entries
  // A fixed pattern fills the rest, so a run depends on the input alone; rom[256] is (9472 + 2)
  // mod 256 = 2.
  for (uint32_t i = 256; i < ROM_SIZE; i++) rom[i] = static_cast<uint8_t>(i * 37 + (i >> 7));

  StateSaveRegistry& registry = state_save_registry();
  for (auto& [name, module] : registry.modules)
    for (auto& instance : module.instances)
      for (auto& [item, entry] : instance)
        in.take(entry.data_pointer(), static_cast<size_t>(state_save_element_size(entry.type)) * entry.count);
  // The post-load functions run after all items are filled, as they may derive state from several
  // of them.
  for (const StateSaveFunc& f : registry.postload) f.func();

  // The longest request below is 1 + 255 * 8 = 2041 samples, which fits in 2048.
  std::vector<int16_t> out(2048);
  std::vector<int16_t> right(2048);
  int16_t* pair[2] = {out.data(), right.data()};
  // Each pass consumes at least one byte, so the loop ends; operands past the end read as zero.
  while (in.left > 0) {
    const uint8_t op = in.byte();
    const uint8_t v = in.byte();
    switch (op % 10) {
      // The low digit of op picks the call and its top bit the chip: 130 gives case 0 on chip 1.
      case 0: OKIM6295_data_w(op >> 7, v); break;
      case 1: okim6295_status(op >> 7); break;
      case 2: okim6295_set_bank_offset(0, (v << 8) | in.byte()); break;
      case 3: adpcm_decode(v & 3, out.data(), 1 + in.byte() * 8); break;
      case 4: eeprom_data_in_w(v & 1); break;
      case 5: eeprom_clock_w(v & 3); break;
      case 6: eeprom_reset_w(v & 1); break;
      case 7: eeprom_data_out_r(); break;
      case 8: qsound_set_register(v, (in.byte() << 8) | in.byte()); break;
      default: qsound_update(0, pair, 1 + in.byte() * 8); break;
    }
  }
  return 0;
}
