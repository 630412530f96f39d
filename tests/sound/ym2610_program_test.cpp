// ym2610_program.asm, assembled with z80asm, runs on the Z80 of a headless
// machine with one YM2610 at ports 4-7: timer A's interrupts reach the Z80's
// line 0, status B reports the sample's end, and the FM, SSG and ADPCM-A
// tones are found in the audio the run hands to the host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cpuexec.h"
#include "machine.h"
#include "memory.h"
#include "osdepend.h"
#include "romload.h"
#include "sound/sndintrf.h"
#include "sound/ym2610intf.h"
#include "support/adpcm_encode.h"
#include "support/headless_host.h"
#include "support/romsets.h"
#include "support/synthetic_games.h"
#include "support/tone.h"
#include "support/z80asm.h"
#include "sound_program.h"

namespace {

using soundprog::ram;
using soundprog::ram_at_end;
using soundprog::ram_size;
using soundprog::ym_irq;

const MapEntry kRead[] = {map_start(MAP_MEM_READ8), {0x0000, 0x7fff, HANDLER_ROM}, {0x8000, 0x8fff, HANDLER_RAM}, MAP_END};
// The RAM entry names ram and ram_size so that the code outside the machine can find the program's
// counters.
const MemoryWriteEntry kWrite[] = {write_map_start(MAP_MEM_WRITE8),
                                   {0x0000, 0x7fff, HANDLER_ROM},
                                   {0x8000, 0x8fff, HANDLER_RAM, &ram, &ram_size},
                                   WRITE_MAP_END};
const MapEntry kPortRead[] = {map_start(MAP_PORT_READ8),
                              {0x04, 0x04, MapHandlerWord(YM2610_chip0_status_a_r)},
                              {0x05, 0x05, MapHandlerWord(YM2610_chip0_data_r)},
                              {0x06, 0x06, MapHandlerWord(YM2610_chip0_status_b_r)},
                              MAP_END};
const MapEntry kPortWrite[] = {map_start(MAP_PORT_WRITE8),
                               {0x04, 0x04, MapHandlerWord(YM2610_chip0_address_a_w)},
                               {0x05, 0x05, MapHandlerWord(YM2610_chip0_data_a_w)},
                               {0x06, 0x06, MapHandlerWord(YM2610_chip0_address_b_w)},
                               {0x07, 0x07, MapHandlerWord(YM2610_chip0_data_b_w)},
                               MAP_END};

// The Neo-Geo's values, the interrupt on the Z80 here.
YM2610Config local_row() {
  YM2610Config c{};
  c.ssg.num = 1;
  c.ssg.clock = 8000000;
  c.ssg.level[0] = 0x80f;
  c.ssg.irq_handler[0] = ym_irq;
  // The ROM set below has no REGION_SOUND2, so the Delta-T unit has no samples here; ADPCM-A reads
  // REGION_SOUND1.
  c.deltat_region[0] = REGION_SOUND2;
  c.adpcma_region[0] = REGION_SOUND1;
  // Two levels packed in one word, 0x164 in the low half and 0x264 in the high half.
  c.fm_level[0] = 0x164 | (0x264 << 16);
  return c;
}
// Has to outlive the run, since the machine's sound entry holds a pointer to it.
const YM2610Config kChip = local_row();

constexpr int kPages = 0x13;  // the program's ADPCM-A sample: pages 0-0x12
constexpr double kAdpcmRate = 8000000 / 432.0;

TEST(Ym2610Program, TimerStatusAndThreeTonesOnAHeadlessMachine) {
  if (!vorn_test::have_z80asm()) GTEST_SKIP() << "z80asm is not installed";
  romtest::Workspace ws;
  std::vector<uint8_t> image;
  std::string log;
  ASSERT_TRUE(vorn_test::z80asm_assemble(std::string(VORN_TEST_SRCDIR) + "/sound/ym2610_program.asm", ws.dir.path(),
                                         image, log))
      << log;
  ws.dir.write("ROMS/ym10prog/prog.bin", image);
  // A page is 256 bytes of two 4-bit samples each, hence 512 samples: 19 pages make 9728, or 525.3
  // ms at 18518.5 Hz.
  std::vector<int16_t> sine(kPages * 512);
  for (size_t i = 0; i < sine.size(); i++)
    sine[i] = static_cast<int16_t>(std::lround(1500 * std::sin(2 * M_PI * 1500 * static_cast<double>(i) / kAdpcmRate)));
  const std::vector<uint8_t> adpcm = vorn_test::adpcma_encode(sine);
  ws.dir.write("ROMS/ym10prog/adpcm.bin", adpcm);

  // Built here and not as a constant, because the lengths and CRCs depend on the image just
  // assembled and the sine just encoded.
  const RomModule roms[] = {ROM_REGION(0x10000, REGION_CPU1),
                            ROM_LOAD("prog.bin", 0, image.size(), romtest::crc_of(image)),
                            ROM_REGION(static_cast<uint32_t>(adpcm.size()), REGION_SOUND1),
                            ROM_LOAD("adpcm.bin", 0, adpcm.size(), romtest::crc_of(adpcm)),
                            ROM_LIST_END()};
  vorn_test::SyntheticGame game("ym10prog", "YM2610 Program");
  game.machine.cpus[0] =
      CpuConfig{CPU_Z80, 6000000, kRead, kWrite, kPortRead, kPortWrite, nullptr, 0, nullptr, 0, nullptr};
  game.machine.sound_attributes = SOUND_SUPPORTS_STEREO;
  game.machine.sound_entries[0] = SoundEntry{SOUND_YM2610, &kChip};
  game.game.rom = roms;
  vorn_test::HeadlessHost host;
  std::string out;
  const int result = soundprog::run(game, host, 60, out);
  ASSERT_EQ(result, 0) << out;
  // The full mapped range 0x8000-0x8fff, so the indexes used below stay inside.
  ASSERT_EQ(ram_at_end.size(), 0x1000u);

  // One emulated second of 1.008 ms periods.
  const int count = ram_at_end[0] | ram_at_end[1] << 8;
  // A period of 1.008 ms is 56 timer steps of 144 / 8000000 s = 18 us, and 1000 / 1.008 = 992.06.
  EXPECT_NEAR(count, 992, 2);
  // The end bit within a frame of the sample's length.
  const int end_count = ram_at_end[2] | ram_at_end[3] << 8;
  const double length_ms = kPages * 512 / kAdpcmRate * 1000;
  // The count is in the same periods, so 525.3 ms should give about 521; a frame's tolerance is
  // some 16 of them.
  EXPECT_NEAR(end_count * 1.008, length_ms, 1000 / 60.0);

  const std::vector<int16_t> left = host.channel(0);
  const std::vector<int16_t> right = host.channel(1);
  // Guards the slices below, the furthest of which ends at 26000 + 16384 = 42384; segment itself
  // checks no bounds.
  ASSERT_GE(right.size(), 44000u);
  const auto segment = [](const std::vector<int16_t>& s, size_t from, size_t n) {
    return std::vector<int16_t>(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(from + n));
  };
  const vorn_test::TonePeak fm = vorn_test::tone_peak(segment(left, 2000, 32768), 44100);
  // The sample ends near output sample 23167 (525.3 ms at 44100 Hz). Its window closes before
  // that, at 18384, and the SSG's opens after it, at 26000, so the two tones on the right are
  // measured apart.
  const vorn_test::TonePeak sample = vorn_test::tone_peak(segment(right, 2000, 16384), 44100);
  const vorn_test::TonePeak ssg = vorn_test::tone_peak(segment(right, 26000, 16384), 44100);
  // 879.92 is F-number 1038 in block 5: 1038 x 16 x (8000000 / 144) / 2^20.
  EXPECT_NEAR(fm.freq, 879.92, 879.92 * 0.001);
  EXPECT_NEAR(sample.freq, 1500, 1500 * 0.001);
  // 440.14 is what an SSG period of 284 gives: 8000000 / 64 / 284.
  EXPECT_NEAR(ssg.freq, 440.14, 440.14 * 0.001);
}

}  // namespace
