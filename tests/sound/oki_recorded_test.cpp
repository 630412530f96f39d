// The OKIM6295 on the CPS1's path (four voices decoding ADPCM at 7576 Hz,
// interpolated to the output rate, low-passed by the mixer) against checksums
// recorded before the decoder and the mixer were reworked for speed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "region.h"
#include "sound/adpcm.h"
#include "sample_checksum.h"
#include "sound_fixture.h"
#include "state.h"

using namespace soundtest;

namespace {

constexpr uint32_t ROM_SIZE = 0x40000;

struct OkiCase {
  const char* name;
  int frequency;
  bool stereo;
  uint64_t expected;
};

class OkiRecorded : public SoundFixture, public ::testing::WithParamInterface<OkiCase> {
 protected:
  OkiRecorded() {
    // Puts the real chip's entry into the fixture's table, so the actual decoder runs.
    table[SOUND_OKI6295] = sndintrf[SOUND_OKI6295];
    state_save_registry_clear();
    EXPECT_EQ(mem_region_alloc(REGION_SOUND1, ROM_SIZE, 0), 0);
    uint8_t* rom = mem_region_base(REGION_SOUND1);
    // A fixed seed gives the same ROM on every run, without which a recorded checksum would be
    // meaningless.
    uint32_t x = 12345;
    for (uint32_t i = 0; i < ROM_SIZE; i++) {
      x = x * 1103515245 + 12345;
      rom[i] = static_cast<uint8_t>(x >> 16);
    }
    // Clears the sample table at the start of the ROM, so entries not filled in below have start
    // and end 0.
    std::memset(rom, 0, 0x400);
    for (int n = 1; n <= 8; n++) {  // samples 1-8 of different lengths
      // Sample 1 runs from 0x400 to 0x580, sample 8 from 0x31400 to 0x37400. The longest is 0x6000
      // bytes, less than the 0x7000 between starts, so none overlap and all stay inside the ROM.
      const uint32_t start = 0x400 + 0x7000 * (n - 1), end = start + 0x180 * n * n;
      // Each address takes three bytes, highest first, at the start of an 8-byte table entry.
      const uint8_t e[6] = {uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start),
                            uint8_t(end >> 16),   uint8_t(end >> 8),   uint8_t(end)};
      std::memcpy(rom + 8 * n, e, 6);
    }
  }
  ~OkiRecorded() override {
    // The chip is stopped before the region it reads from is freed.
    sndintrf_stop();
    mem_region_free(REGION_SOUND1);
    state_save_registry_clear();
  }
};

TEST_P(OkiRecorded, OutputMatchesTheRecordedChecksum) {
  const OkiCase& c = GetParam();
  desc.sound_attributes = c.stereo ? SOUND_SUPPORTS_STEREO : 0;
  const OKIM6295Config cfg = {1, {c.frequency, c.frequency}, {REGION_SOUND1, REGION_SOUND2},
                              {mixer_level(30), mixer_level(30)}};
  entry(0, SOUND_OKI6295, &cfg);
  ASSERT_EQ(sndintrf_start(), 0);
  for (int round = 0; round < 24; round++) {
    const int voice = round % 4;
    // Rounds 4, 9, 14 and 19 stop voices 0, 1, 2 and 3 in turn.
    if (round % 5 == 4) {
      OKIM6295_data_w(0, 0x08 << voice);  // stop
    } else {
      // A start takes two writes in this order: the sample number, then the voice bit with the
      // attenuation. Round 1 sends 0x84 and 0x21, which is sample 4 on voice 1.
      OKIM6295_data_w(0, 0x80 | (1 + (round * 3) % 8));
      OKIM6295_data_w(0, (0x10 << voice) | (round % 16));
    }
    // Moves on by 0.3 to 0.9 of a frame, so commands land at varying points inside frames.
    advance((0.3 + 0.1 * (round % 7)) / 60);
    if (round % 3 == 0) frames(1);
  }
  frames(20);
  SampleChecksum sum;
  sum.add(host.samples());
  sum.expect(c.expected, c.name);
}

INSTANTIATE_TEST_SUITE_P(Chips, OkiRecorded,
                         ::testing::Values(OkiCase{"cps1_mono", 7576, false, 0x16ee7ea1a04f8679ull},
                                           OkiCase{"cps1_stereo", 7576, true, 0x1de809be0c7f3d8full},
                                           OkiCase{"fast_clock", 15000, false, 0x7afb6e3982cdba43ull},
                                           OkiCase{"slow_clock", 5000, true, 0x54d9f349b8a3dc5full}),
                         [](const testing::TestParamInfo<OkiCase>& info) { return std::string(info.param.name); });

}  // namespace
