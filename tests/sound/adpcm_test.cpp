/*
 * Tests the OKIM6295 and generic ADPCM sound drivers, from the step tables up to the mixed output.
 * A fixture gives the drivers a zeroed sample region; a test writes nibbles and table entries into
 * it, starts the drivers, sends command bytes or triggers, then reads back the voice state, the
 * decoded samples or the log. Decoding mostly calls adpcm_decode() directly, while the sine test
 * runs whole frames through the mixer. The save-state registry and the sound region are global, so
 * the fixture sets them up and tears them down around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "region.h"
#include "sound/adpcm.h"
#include "sound/ym2151intf.h"
#include "sound_fixture.h"
#include "state.h"
#include "support/tone.h"

using namespace soundtest;

namespace {

constexpr uint32_t ROM_SIZE = 0x10000;

// One chip at `frequency`, its ROM in REGION_SOUND1, voices at level 30.
OKIM6295Config oki_config(int frequency) {
  // Both slots are filled although num is 1, so a test can raise num to 2 without setting anything
  // else.
  return OKIM6295Config{1, {frequency, frequency}, {REGION_SOUND1, REGION_SOUND2}, {mixer_level(30), mixer_level(30)}};
}

// Gives a typed pointer to the live variable behind a registered item, so writing through it acts
// like a loaded state. The cast does not check T against the item's registered type.
template <typename T>
T* state_item(const char* module, int instance, const char* name) {
  return static_cast<T*>(state_save_registry().modules.at(module).instances[instance].at(name).data);
}

// The tests write state items directly, so they must call this themselves to get the range checks
// that follow a load.
void run_postloads() {
  for (const StateSaveFunc& f : state_save_registry().postload) f.func();
}

class Oki : public SoundFixture {
 protected:
  // The table entries must be in place before a test calls sndintrf_start(). The allocation is
  // checked with EXPECT because the ASSERT macros return from the function and cannot be used in a
  // constructor.
  Oki() {
    table[SOUND_OKI6295] = sndintrf[SOUND_OKI6295];
    table[SOUND_ADPCM] = sndintrf[SOUND_ADPCM];
    table[SOUND_YM2151] = sndintrf[SOUND_YM2151];
    state_save_registry_clear();
    EXPECT_EQ(mem_region_alloc(REGION_SOUND1, ROM_SIZE, 0), 0);
    rom = mem_region_base(REGION_SOUND1);
    std::memset(rom, 0, ROM_SIZE);
  }
  ~Oki() override {
    // The drivers stop before the region is freed, because voices keep a pointer to their region.
    sndintrf_stop();
    mem_region_free(REGION_SOUND1);
    state_save_registry_clear();
  }

  // Table entry n: start and end (inclusive), 24 bits each, big-endian.
  void entry_at(uint32_t bank, int n, uint32_t start, uint32_t end) {
    // Entries are 8 bytes apart though only 6 are written: entry 3 of bank 0x8000 lies at 0x8018.
    // Start and end are relative to the bank, not to the region.
    uint8_t* e = rom + bank + 8 * n;
    const uint8_t bytes[6] = {uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start),
                              uint8_t(end >> 16),   uint8_t(end >> 8),   uint8_t(end)};
    std::memcpy(e, bytes, 6);
  }

  void start_oki(int frequency) {
    cfg = oki_config(frequency);
    entry(0, SOUND_OKI6295, &cfg);
    // A failed ASSERT only leaves this helper; the calling test would still go on.
    ASSERT_EQ(sndintrf_start(), 0);
  }

  // Decodes n output samples, not n nibbles, bypassing the mixer. The widening to int lets the
  // result be compared with a plain list of ints.
  static std::vector<int> decode(int voice, int n) {
    std::vector<int16_t> out(n);
    adpcm_decode(voice, out.data(), n);
    return {out.begin(), out.end()};
  }

  uint8_t* rom = nullptr;
  // A member and not a local of start_oki(), since entry() is given its address and the chip is
  // used after that call returns.
  OKIM6295Config cfg{};
};

TEST_F(Oki, TablesFollowTheStepFormula) {
  // Step 0 is s = 16: each nibble adds its bits of 16, 8, 4 plus 2.
  EXPECT_EQ(adpcm_diff(0, 0), 2);
  EXPECT_EQ(adpcm_diff(0, 7), 30);
  EXPECT_EQ(adpcm_diff(0, 15), -30);
  // The last step: floor(16 * 1.1^48) = 1552.
  EXPECT_EQ(adpcm_diff(48, 4), 1552 + 194);
  // Nibble 12 is the sign bit 8 plus bit 4, so it gives the negative of nibble 4.
  EXPECT_EQ(adpcm_diff(48, 12), -(1552 + 194));
  for (int i = 0; i < 49; i++) {
    const int s = static_cast<int>(std::floor(16 * std::pow(1.1, i)));
    // The quarter and the eighth are truncated separately: at step 4, s is 23 and the result is 5
    // + 2 = 7, where 23 * 3 / 8 would give 8.
    EXPECT_EQ(adpcm_diff(i, 1), s / 4 + s / 8) << i;
    EXPECT_EQ(adpcm_diff(i, 9), -(s / 4 + s / 8)) << i;
  }
  const int adjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  // Bit 3 is only the sign, so nibbles 8 to 15 move the step just as 0 to 7 do.
  for (int n = 0; n < 16; n++) EXPECT_EQ(adpcm_step_adjust(n), adjust[n & 7]);
  const int volume[16] = {256, 181, 128, 90, 64, 45, 32, 22, 16, 11, 8, 5, 4, 2, 2, 1};
  for (int j = 0; j < 16; j++) {
    EXPECT_EQ(adpcm_volume(j), volume[j]);
    // The divisor is 3 dB as a ratio and the result is truncated: index 2 is 256 / 1.995, so 128.
    EXPECT_EQ(adpcm_volume(j), static_cast<int>(256 / std::pow(1.412537545, j))) << j;
  }
}

TEST_F(Oki, NibblesDecodeToTheHandWorkedSamples) {
  // At 44100 Hz each output sample consumes one nibble, high nibble first. The signal starts at -2
  // and is scaled by volume / 16, here 16. Nibble 7 adds 30, giving 28 and 448; the step rises to
  // 8, where s is 34, so the next 7 adds 34 + 17 + 8 + 4 = 63, giving 91 and 1456. Nibble 0 then
  // adds 9, nibble 8 takes off 8, nibble 15 takes off 112 and nibble 3 adds 113.
  start_oki(44100);
  entry_at(0, 1, 0x400, 0x402);
  rom[0x400] = 0x77;
  rom[0x401] = 0x08;
  rom[0x402] = 0xf3;
  OKIM6295_data_w(0, 0x81);
  OKIM6295_data_w(0, 0x10);
  EXPECT_EQ(adpcm_voice(0)->count, 6);
  EXPECT_EQ(OKIM6295_status_r(0), 0xf1);
  // Two output samples pass before the first decoded one arrives.
  EXPECT_EQ(decode(0, 10), (std::vector<int>{0, 0, 448, 1456, 1600, 1472, -320, 1488, 0, 0}));
  EXPECT_EQ(OKIM6295_status_r(0), 0xf0);  // every nibble of start..end, no more
}

TEST_F(Oki, HalfTheOutputRateInterpolatesBetweenSamples) {
  start_oki(22050);
  entry_at(0, 1, 0x400, 0x400);
  rom[0x400] = 0x77;
  OKIM6295_data_w(0, 0x81);
  OKIM6295_data_w(0, 0x10);
  // Positions have 14 fraction bits, so 16384 is one nibble per output sample and 22050 * 16384 /
  // 44100 is half of that.
  EXPECT_EQ(adpcm_voice(0)->source_step, 8192);
  // 0, then halfway to 448, 448, halfway to 1456, 1456, then back down to 0.
  EXPECT_EQ(decode(0, 5), (std::vector<int>{0, 0, 0, 224, 448}));
  // The second call carries on where the first stopped, so position and neighbouring samples must
  // survive between calls: 952 is midway between 448 and 1456.
  EXPECT_EQ(decode(0, 5), (std::vector<int>{952, 1456, 728, 0, 0}));
}

// One byte sequence for chip 0. A byte with bit 7 set picks a sample, and the next one holds
// voices in bits 4 to 7 and a volume index in bits 0 to 3. Otherwise bits 3 to 6 stop voices. So
// {0x83, 0x28} starts voice 1 with index 8, volume 16.
struct CommandCase {
  const char* what;
  std::vector<int> bytes;
  int status;
  int voice;   // voice to check, -1 none
  int volume;  // its volume
};

class OkiCommands : public Oki, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(OkiCommands, SetVoicesAndStatus) {
  const CommandCase& c = GetParam();
  start_oki(7576);
  for (int n = 0; n < 4; n++) entry_at(0, 1 + n, 0x400 + 0x100 * n, 0x4ff + 0x100 * n);
  std::memset(rom + 0x400, 0x17, 0x400);
  for (int b : c.bytes) OKIM6295_data_w(0, b);
  // The low four bits show the playing voices and the high four read as ones: 0xfb means voice 2
  // is stopped and the other three play.
  EXPECT_EQ(OKIM6295_status_r(0), c.status);
  if (c.voice >= 0) {
    EXPECT_EQ(adpcm_voice(c.voice)->volume, c.volume);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OkiCommands,
    ::testing::Values(CommandCase{"play voice 0 at volume 0", {0x81, 0x10}, 0xf1, 0, 256},
                      CommandCase{"play then stop", {0x81, 0x10, 0x08}, 0xf0, 0, 256},
                      CommandCase{"volume index 3", {0x82, 0x13}, 0xf1, 0, 90},
                      CommandCase{"all four voices", {0x81, 0xf5}, 0xff, 3, 45},
                      CommandCase{"stop only voice 2", {0x81, 0xf0, 0x20}, 0xfb, 2, 256},
                      // A play byte without voice bits ends the command: 0x40 is then a stop byte.
                      CommandCase{"no voice selected", {0x81, 0x00, 0x40}, 0xf0, -1, 0},
                      // Bit 7 clear while a play is pending: the second byte.
                      CommandCase{"stop-like second byte", {0x83, 0x28}, 0xf2, 1, 16},
                      CommandCase{"restart of a playing voice", {0x81, 0x10, 0x82, 0x1f}, 0xf1, 0, 1}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so two descriptions that differ
      // only in punctuation would clash.
      std::string s = info.param.what;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST_F(Oki, VoiceRestartsAtTheSampleStart) {
  start_oki(7576);
  entry_at(0, 1, 0x400, 0x4ff);
  entry_at(0, 2, 0x800, 0x80f);
  OKIM6295_data_w(0, 0x81);
  OKIM6295_data_w(0, 0x10);
  // At 7576 Hz these 100 output samples use about 17 of the 512 nibbles, so the voice is still
  // playing when it is started again.
  decode(0, 100);
  OKIM6295_data_w(0, 0x82);
  OKIM6295_data_w(0, 0x10);
  const AdpcmVoice* v = adpcm_voice(0);
  EXPECT_EQ(v->base_offset, 0x800u);
  EXPECT_EQ(v->sample, 0);
  // The end is inclusive and counts are in nibbles: 0x800 to 0x80f is 16 bytes, so 32.
  EXPECT_EQ(v->count, 0x20);
  EXPECT_EQ(v->signal, -2);
  EXPECT_EQ(v->step, 0);
}

TEST_F(Oki, InvalidSamplesAreRefusedAndLeaveTheVoiceSilent) {
  struct Bad {
    uint32_t start, end;
  };
  // An end equal to ROM_SIZE is already one byte too far, as ends are inclusive. The last case has
  // its start outside the region and its end before the start.
  for (const Bad b : {Bad{0x40000, 0x40010}, Bad{0x400, 0x40000}, Bad{0x400, ROM_SIZE}, Bad{ROM_SIZE + 4, 0x400}}) {
    log.clear();
    start_oki(7576);
    entry_at(0, 5, b.start, b.end);
    OKIM6295_data_w(0, 0x85);
    OKIM6295_data_w(0, 0x10);
    EXPECT_TRUE(log.contains("OKIM6295: requested to play invalid sample 05\n")) << b.start << " " << b.end;
    EXPECT_EQ(OKIM6295_status_r(0), 0xf0);
    EXPECT_EQ(decode(0, 4), (std::vector<int>{0, 0, 0, 0}));
    // Each pass starts the drivers anew, so the previous run and its registered state items must
    // go first.
    sndintrf_stop();
    state_save_registry_clear();
  }
}

TEST_F(Oki, TableEntryOutsideTheRegionIsRefused) {
  start_oki(7576);
  // Only four bytes are left at this offset, while an entry's two addresses take six.
  okim6295_set_bank_offset(0, ROM_SIZE - 4);  // entry 0 would run past the end
  OKIM6295_data_w(0, 0x80);
  OKIM6295_data_w(0, 0x10);
  EXPECT_TRUE(log.contains("OKIM6295: requested to play invalid sample 00\n"));
  EXPECT_EQ(OKIM6295_status_r(0), 0xf0);
}

TEST_F(Oki, BankOffsetMovesTableAndData) {
  start_oki(7576);
  entry_at(0x8000, 3, 0x10, 0x1f);
  okim6295_set_bank_offset(0, 0x8000);
  OKIM6295_data_w(0, 0x83);
  OKIM6295_data_w(0, 0x20);
  EXPECT_EQ(adpcm_voice(1)->base_offset, 0x8010u);
  EXPECT_EQ(adpcm_voice(1)->count, 0x20);
}

TEST_F(Oki, ChipsBeyondTheConfigAreLoggedAndReadAsFF) {
  start_oki(7576);
  OKIM6295_data_w(1, 0x81);
  EXPECT_TRUE(log.contains("error: OKIM6295_data_w() called with chip = 1, but only 1 chips allocated\n"));
  EXPECT_EQ(OKIM6295_chip1_status_r(0), 0xff);
  EXPECT_EQ(OKIM6295_chip1_status_msb_16_r(0, 0), 0xff00);
  EXPECT_TRUE(log.contains("error: OKIM6295_status_r() called with chip = 1, but only 1 chips allocated\n"));
}

TEST_F(Oki, WordFormsActOnTheirUnmaskedByte) {
  start_oki(7576);
  entry_at(0, 1, 0x400, 0x4ff);
  // If this write were taken, the next 0x81 would count as its second byte and start voice 3
  // instead of picking sample 1. Set mask bits mark the half that is not written.
  OKIM6295_chip0_data_lsb_16_w(0, 0x1281, 0x00ff);  // low byte masked: ignored
  OKIM6295_chip0_data_lsb_16_w(0, 0x1281, 0xff00);
  OKIM6295_chip0_data_msb_16_w(0, 0x1034, 0xff00);  // high byte masked: ignored
  OKIM6295_chip0_data_msb_16_w(0, 0x1034, 0x00ff);
  EXPECT_EQ(OKIM6295_chip0_status_16_r(0, 0), 0xf1);
  EXPECT_EQ(OKIM6295_chip0_status_msb_16_r(0, 0), 0xf100);
}

TEST_F(Oki, WithSoundOffNoVoicePlays) {
  // Must come before the start. The sample itself is valid, so only the missing sound keeps the
  // voice from playing.
  Machine->sample_rate = 0;
  start_oki(7576);
  entry_at(0, 1, 0x400, 0x4ff);
  OKIM6295_data_w(0, 0x81);
  OKIM6295_data_w(0, 0x10);
  EXPECT_EQ(OKIM6295_status_r(0), 0xf0);
}

TEST_F(Oki, StartNamesVoicesAndRefusesThreeChips) {
  OKIM6295Config two = oki_config(7576);
  two.num = 2;
  entry(0, SOUND_OKI6295, &two);
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_STREQ(sndmix_channel_name(0), "OKI6295 #0 (voice 0)");
  EXPECT_STREQ(sndmix_channel_name(7), "OKI6295 #1 (voice 3)");
  EXPECT_EQ(sndmix_default_level(7), 30);
  // The volume before any play command is 255, not the 256 that volume index 0 gives.
  EXPECT_EQ(adpcm_voice(0)->volume, 255);
  EXPECT_EQ(adpcm_voice(0)->source_step, 7576 * 16384 / 44100);
  EXPECT_EQ(adpcm_voice(4)->region, nullptr);  // chip 1 has no region: its samples are refused
  EXPECT_EQ(sndintrf_chip_count(&desc.sound_entries[0]), 2);
  EXPECT_EQ(sndintrf_chip_clock(&desc.sound_entries[0]), 7576);
  OKIM6295_data_w(1, 0x80);
  OKIM6295_data_w(1, 0x10);
  EXPECT_EQ(OKIM6295_chip1_status_r(0), 0xf0);
  sndintrf_stop();
  state_save_registry_clear();
  // entry() is not called again, so the start sees the new count through the pointer handed over
  // earlier.
  two.num = 3;
  EXPECT_EQ(sndintrf_start(), 1);
}

TEST_F(Oki, Cps1LikeMachineGetsChannelsInEntryOrder) {
  const YM2151Config ym = {1, 3579580, {static_cast<int32_t>(mixer_level_pair(mixer_level(35, MIXER_PAN_LEFT),
                                                                              mixer_level(35, MIXER_PAN_RIGHT)))},
                           {nullptr}, {nullptr}};
  cfg = oki_config(7576);
  entry(0, SOUND_YM2151, &ym);
  entry(1, SOUND_OKI6295, &cfg);
  ASSERT_EQ(sndintrf_start(), 0);
  EXPECT_EQ(sndmix_channels_in_use(), 6);
  EXPECT_STREQ(sndmix_channel_name(1), "YM2151 #0 Ch2 (Rt)");
  // The YM2151 comes first and takes channels 0 and 1, left and right, so the four voices begin at
  // channel 2.
  for (int v = 0; v < 4; v++) EXPECT_EQ(adpcm_voice(v)->stream, 2 + v);
}

// Greedy encoder: for each sample the nibble whose decoded value comes closest.
std::vector<uint8_t> encode(const std::vector<int>& signal) {
  std::vector<uint8_t> bytes((signal.size() + 1) / 2);
  // Has to match the state a decoder voice starts with, or the encoded signal drifts from the
  // decoded one.
  int value = -2, step = 0;
  for (size_t i = 0; i < signal.size(); i++) {
    int best = 0, best_err = 1 << 30;
    for (int n = 0; n < 16; n++) {
      // Works from the decoded value so far, not the previous input, so that quantisation errors
      // do not add up.
      const int v = std::clamp(value + adpcm_diff(step, n), -2048, 2047);
      if (std::abs(v - signal[i]) < best_err) {
        best_err = std::abs(v - signal[i]);
        best = n;
      }
    }
    value = std::clamp(value + adpcm_diff(step, best), -2048, 2047);
    step = std::clamp(step + adpcm_step_adjust(best), 0, 48);
    // Even samples go into the high nibble, which is played first; an odd length leaves the last
    // low nibble 0.
    bytes[i / 2] |= static_cast<uint8_t>((i & 1) ? best : best << 4);
  }
  return bytes;
}

TEST_F(Oki, EncodedSineKeepsItsFrequencyThroughTheMixer) {
  constexpr int rate = 7576;
  constexpr double freq = 443.0;
  // Two seconds at this rate take 7576 bytes, longer than the stretch analysed below, so the
  // sample does not end within it.
  std::vector<int> signal(2 * rate);
  for (size_t i = 0; i < signal.size(); i++) signal[i] = static_cast<int>(1500 * std::sin(2 * M_PI * freq * i / rate));
  const std::vector<uint8_t> bytes = encode(signal);
  ASSERT_LT(bytes.size() + 0x400, ROM_SIZE);
  std::memcpy(rom + 0x400, bytes.data(), bytes.size());
  entry_at(0, 1, 0x400, static_cast<uint32_t>(0x400 + bytes.size() - 1));
  start_oki(rate);
  OKIM6295_data_w(0, 0x81);
  OKIM6295_data_w(0, 0x10);
  frames(90);
  std::vector<int16_t> out = host.channel(0);
  ASSERT_GE(out.size(), 44100u);
  out.resize(65536);  // the tone fills the first 1.5 s
  const vorn_test::TonePeak p = vorn_test::tone_peak(out, 44100);
  EXPECT_NEAR(p.freq, freq, freq * 0.002);
  EXPECT_GT(p.db, -40);
}

class GenericAdpcm : public Oki {
 protected:
  // Fills all eight levels whatever num is; only num channels are started.
  void start_adpcm(int num) {
    acfg = ADPCMConfig{num, 8000, REGION_SOUND1, {}};
    for (int c = 0; c < 8; c++) acfg.level[c] = static_cast<int32_t>(mixer_level(50));
    entry(0, SOUND_ADPCM, &acfg);
    ASSERT_EQ(sndintrf_start(), 0);
  }
  ADPCMConfig acfg{};
};

TEST_F(GenericAdpcm, TriggerPlaysCountNibblesAndStops) {
  start_adpcm(2);
  EXPECT_STREQ(sndmix_channel_name(1), "ADPCM #1");
  ADPCM_setvol(1, 100);
  ADPCM_trigger(1, 0x100, 5);
  EXPECT_EQ(ADPCM_playing(1), 1);
  EXPECT_EQ(adpcm_voice(1)->volume, 100);
  EXPECT_EQ(adpcm_voice(1)->base_offset, 0x100u);
  // Far more output than five nibbles need, so the voice must stop at its count. The temporary
  // vector lives until the end of the full statement, which keeps the pointer valid during the
  // call.
  adpcm_decode(1, std::vector<int16_t>(100).data(), 100);
  EXPECT_EQ(adpcm_voice(1)->sample, 5);
  EXPECT_EQ(ADPCM_playing(1), 0);
  ADPCM_trigger(1, 0x100, 100);
  ADPCM_stop(1);
  EXPECT_EQ(ADPCM_playing(1), 0);
}

TEST_F(GenericAdpcm, CountIsClampedToTheRegion) {
  start_adpcm(1);
  // Two bytes are left here, which is four nibbles. A start beyond the region or below zero leaves
  // a count of 0.
  ADPCM_trigger(0, ROM_SIZE - 2, 1000);
  EXPECT_EQ(adpcm_voice(0)->count, 4);
  ADPCM_trigger(0, ROM_SIZE + 100, 10);
  EXPECT_EQ(adpcm_voice(0)->count, 0);
  ADPCM_trigger(0, -5, 10);
  EXPECT_EQ(adpcm_voice(0)->count, 0);
  adpcm_decode(0, std::vector<int16_t>(100).data(), 100);
  EXPECT_EQ(ADPCM_playing(0), 0);
}

TEST_F(GenericAdpcm, ChannelsBeyondNumAreLogged) {
  start_adpcm(2);
  ADPCM_trigger(2, 0, 10);
  ADPCM_setvol(2, 10);
  ADPCM_stop(2);
  EXPECT_EQ(ADPCM_playing(2), 0);
  for (const char* f : {"ADPCM_trigger", "ADPCM_setvol", "ADPCM_stop", "ADPCM_playing"})
    EXPECT_TRUE(log.contains(std::string("error: ") + f + "() called with channel = 2, but only 2 channels allocated\n"))
        << f;
}

TEST_F(GenericAdpcm, WithSoundOffEverythingDoesNothing) {
  Machine->sample_rate = 0;
  start_adpcm(1);
  ADPCM_trigger(0, 0, 10);
  EXPECT_EQ(adpcm_voice(0)->playing, 0);
  EXPECT_EQ(ADPCM_playing(0), 0);
  // Channel 5 does not exist, yet nothing is logged, so the sound-off check has to come before the
  // channel check.
  ADPCM_trigger(5, 0, 10);
  EXPECT_FALSE(log.contains("error: ADPCM_trigger"));
}

TEST_F(GenericAdpcm, NineChannelsFailTheStart) {
  // One more than the eight levels that start_adpcm() fills.
  acfg = ADPCMConfig{9, 8000, REGION_SOUND1, {}};
  entry(0, SOUND_ADPCM, &acfg);
  EXPECT_EQ(sndintrf_start(), 1);
}

TEST_F(Oki, StateItemsAreClampedAfterALoad) {
  start_oki(7576);
  *state_item<uint32_t>("ADPCM", 0, "base_offset") = 0xffffff00;
  *state_item<uint32_t>("ADPCM", 0, "count") = 0x7fffffff;
  *state_item<uint32_t>("ADPCM", 0, "sample") = 0x80000000;
  *state_item<uint32_t>("ADPCM", 0, "step") = 1000;
  *state_item<uint32_t>("ADPCM", 0, "source_pos") = 0x12345678;
  *state_item<uint32_t>("ADPCM", 0, "source_step") = 0x7fffffff;
  *state_item<uint8_t>("ADPCM", 0, "playing") = 7;
  *state_item<int32_t>("OKIM6295", 0, "command") = 5000;
  *state_item<int32_t>("OKIM6295", 0, "base_voice_2") = -50;
  // The offset is clamped to the end of the region, which leaves no bytes, so count and sample
  // drop to 0. The source step is worked out again from the chip's clock instead of being kept.
  run_postloads();
  const AdpcmVoice* v = adpcm_voice(0);
  EXPECT_EQ(v->base_offset, ROM_SIZE);
  EXPECT_EQ(v->count, 0);
  EXPECT_EQ(v->sample, 0);
  EXPECT_EQ(v->step, 48);
  EXPECT_LT(v->source_pos, 0x4000);
  EXPECT_EQ(v->source_step, 7576 * 16384 / 44100);
  EXPECT_EQ(v->playing, 1);
  EXPECT_EQ(*state_item<int32_t>("OKIM6295", 0, "command"), 127);
  EXPECT_EQ(*state_item<int32_t>("OKIM6295", 0, "base_voice_2"), 0);
  // With the count at 0 the voice ends without playing anything from the region.
  decode(0, 100);
  EXPECT_EQ(v->playing, 0);
}

}  // namespace
