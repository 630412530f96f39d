/*
 * Checks the QSound chip at three depths: register writes against the fields of qsound_voices,
 * rendered blocks against hand-computed samples, and whole frames through the mixer. Tests start
 * the chip and write registers through w(), which sets up a data word and then names its register.
 * key_on() arranges a complete voice that way, and render() asks the chip for samples directly,
 * without the mixer or the passing of time. The voices and the data word are globals shared by all
 * these calls, so what one render leaves behind is where the next one begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "region.h"
#include "sound/qsound.h"
#include "sound_fixture.h"
#include "state.h"
#include "support/state_items.h"
#include "support/tone.h"

using namespace soundtest;

namespace {

constexpr uint32_t ROM_SIZE = 0x20000;
const QSoundConfig cps_like = {4000000, REGION_SOUND1, {100, 100}};

struct Stereo {
  std::vector<int16_t> left, right;
};

class QSound : public SoundFixture {
 protected:
  QSound() {
    // Runs the real chip in place of the fixture's fake one.
    table[SOUND_QSOUND] = sndintrf[SOUND_QSOUND];
    Machine->sample_rate = 48000;
    host.use_machine_rate();
    desc.sound_attributes = SOUND_SUPPORTS_STEREO;
    EXPECT_EQ(mem_region_alloc(REGION_SOUND1, ROM_SIZE, 0), 0);
    rom = mem_region_base(REGION_SOUND1);
    std::memset(rom, 0, ROM_SIZE);
  }
  ~QSound() override {
    // The chip must be stopped before the ROM it reads is freed.
    sndintrf_stop();
    mem_region_free(REGION_SOUND1);
  }

  void start() {
    entry(0, SOUND_QSOUND, &cps_like);
    ASSERT_EQ(sndintrf_start(), 0);
  }

  // A register write as the sound CPU makes it: data high, data low, register.
  static void w(int r, int value) {
    QSound_data_high_w(0, static_cast<uint8_t>(value >> 8));
    QSound_data_low_w(0, static_cast<uint8_t>(value));
    // The register write is what carries the data word to its target, so both halves have to be in
    // place before it.
    QSound_register_w(0, static_cast<uint8_t>(r));
  }
  static void voice_w(int voice, int sub, int value) { w(8 * voice + sub, value); }

  static Stereo render(int n) {
    Stereo s{std::vector<int16_t>(n), std::vector<int16_t>(n)};
    int16_t* buffers[2] = {s.left.data(), s.right.data()};
    // The update goes straight to chip 0, so the sample count is exact and no level or resampling
    // alters the values.
    qsound_update(0, buffers, n);
    return s;
  }

  // Voice v on bank 0 from `address` to `end`, pitch one ROM byte per output sample at 48000 / 8.
  static void key_on(int v, int address, int end, int loop, int volume, int pan = 0x20, int pitch = 0x1000) {
    voice_w(v, 1, address);
    voice_w(v, 2, pitch);
    voice_w(v, 4, loop);
    voice_w(v, 5, end);
    w(0x80 + v, pan);
    // Volume comes last, since a non-zero volume keys the voice on and the address and pitch must
    // already be set. The bank is not set here, because it belongs to the previous voice's
    // registers.
    voice_w(v, 6, volume);
  }

  uint8_t* rom = nullptr;
};

TEST_F(QSound, PanTableHoldsTheChipsFactors) {
  start();
  // Each entry is 256 * sqrt(i / 32) with the fraction dropped: entry 1 is 45.25 and gives 45,
  // entry 16 gives 181, and entry 32 is the full 256.
  const int32_t expected[QSOUND_PAN_STEPS] = {0,   45,  64,  78,  90,  101, 110, 119, 128, 135, 143,
                                              150, 156, 163, 169, 175, 181, 186, 192, 197, 202, 207,
                                              212, 217, 221, 226, 230, 235, 239, 243, 247, 251, 256};
  for (int i = 0; i < QSOUND_PAN_STEPS; i++) EXPECT_EQ(pan_factor_table[i], expected[i]) << i;
}

TEST_F(QSound, PitchScalesBySinglePrecisionRatio) {
  start();
  voice_w(2, 2, 0x1000);
  // 4000000 / 166 / 48000 * 16 is about 8.032, and times 0x1000 that is 32899.6, truncated. In
  // 16.16 this is about half a ROM byte per output.
  EXPECT_EQ(qsound_voices[2].step, 32899);
  EXPECT_EQ(frequency_ratio, static_cast<float>(4000000 / 166.0 / 48000 * 16));
}

TEST_F(QSound, BankRegisterSetsTheNextVoice) {
  start();
  // Only the low seven bits count: 0x1ff gives 0x7f, placed above the 16-bit address as 0x7f0000.
  voice_w(3, 0, 0x1ff);
  EXPECT_EQ(qsound_voices[3].bank, 0);
  EXPECT_EQ(qsound_voices[4].bank, 0x7f0000);
  // The next voice after 15 is voice 0.
  voice_w(15, 0, 0x02);
  EXPECT_EQ(qsound_voices[0].bank, 0x20000);
  EXPECT_EQ(qsound_voices[15].bank, 0);
}

TEST_F(QSound, RegisterMapReachesEachField) {
  start();
  struct Case {
    int r;
    int voice;
    int32_t QSoundVoice::*field;
  };
  // Below 0x80 the voice is the register divided by 8, so 0x2d is voice 5, field 5. Pan starts at
  // 0x80 and extra9 at 0xba, with one register per voice.
  const Case cases[] = {{0x01, 0, &QSoundVoice::address},     {0x7b, 15, &QSoundVoice::extra3},
                        {0x24, 4, &QSoundVoice::loop_length}, {0x2d, 5, &QSoundVoice::end_address},
                        {0xba, 0, &QSoundVoice::extra9},      {0xc9, 15, &QSoundVoice::extra9},
                        {0x80, 0, &QSoundVoice::pan_value},   {0x8f, 15, &QSoundVoice::pan_value}};
  for (const Case& c : cases) {
    w(c.r, 0x1357);
    EXPECT_EQ(qsound_voices[c.voice].*c.field, 0x1357) << std::hex << c.r;
  }
  // A snapshot of every voice, so a write to an unmapped register shows up wherever it lands.
  QSoundVoice before[QSOUND_VOICES];
  std::memcpy(before, qsound_voices, sizeof before);
  for (int r : {0x07, 0x95, 0xb9, 0xca, 0xff}) w(r, 0xffff);
  EXPECT_EQ(std::memcmp(before, qsound_voices, sizeof before), 0);
}

TEST_F(QSound, VolumeKeysOnAndOff) {
  start();
  key_on(1, 0x100, 0x1000, 0, 0x1234);
  EXPECT_EQ(qsound_voices[1].playing, 1);
  render(100);
  const QSoundVoice running = qsound_voices[1];
  // The voice must have moved on from its start, or the comparison below could not tell a
  // continued voice from a restarted one.
  ASSERT_GT(running.address, 0x100);
  voice_w(1, 6, 0x2345);  // no restart
  EXPECT_EQ(qsound_voices[1].address, running.address);
  EXPECT_EQ(qsound_voices[1].fraction, running.fraction);
  EXPECT_EQ(qsound_voices[1].volume, 0x2345);
  voice_w(1, 6, 0);
  EXPECT_EQ(qsound_voices[1].playing, 0);
  voice_w(1, 6, 0x100);  // from where it stood, fraction and sample cleared
  EXPECT_EQ(qsound_voices[1].playing, 1);
  EXPECT_EQ(qsound_voices[1].address, running.address);
  EXPECT_EQ(qsound_voices[1].fraction, 0);
  EXPECT_EQ(qsound_voices[1].sample, 0);
  voice_w(1, 2, 0);  // pitch 0 keys off whatever the volume
  EXPECT_EQ(qsound_voices[1].playing, 0);
  EXPECT_EQ(qsound_voices[1].volume, 0x100);
}

TEST_F(QSound, PanFactors) {
  start();
  struct Case {
    int pan, left, right;
  };
  // Pan 0x10 is full left and 0x30 full right. Pan 0x18 is 8 steps from the left, so the right
  // side takes table entry 8, 128, and the left entry 24, 221. Values on either side of that range
  // count as full right.
  for (const Case c : {Case{0x10, 256, 0}, Case{0x20, 181, 181}, Case{0x30, 0, 256}, Case{0x31, 0, 256},
                       Case{0x4f, 0, 256}, Case{0x00, 0, 256}, Case{0x0f, 0, 256}, Case{0x18, 221, 128}}) {
    w(0x85, c.pan);
    EXPECT_EQ(qsound_voices[5].left_factor, c.left) << std::hex << c.pan;
    EXPECT_EQ(qsound_voices[5].right_factor, c.right) << std::hex << c.pan;
  }
}

TEST_F(QSound, CentredByte64AtVolume100GivesFactor181) {
  start();
  std::memset(rom + 0x200, 64, 0x100);
  key_on(0, 0x200, 0x2ff, 0, 0x100);
  const Stereo s = render(20);
  // Sample 0 until the position first crosses a whole byte (step 32899: after two outputs).
  EXPECT_EQ(s.left[0], 0);
  EXPECT_EQ(s.left[1], 0);
  // 64 * 0x100 >> 6 is 256, and the centre factor of 181 out of 256 leaves 181.
  EXPECT_EQ(s.left[2], 181);
  EXPECT_EQ(s.right[2], 181);
  EXPECT_EQ(s.left[19], 181);
}

TEST_F(QSound, LoopAndEnd) {
  start();
  std::memset(rom, 10, ROM_SIZE);
  key_on(0, 0x0ffe, 0x1000, 0x100, 0x100, 0x20, 0x2000);  // pitch 0x2000: about one byte per two outputs
  render(8);
  EXPECT_EQ(qsound_voices[0].playing, 1);
  // The voice starts two bytes short of its end and must go back by the loop length: 0x1000 -
  // 0x100 = 0x0f00.
  EXPECT_GE(qsound_voices[0].address, 0x0f00);
  EXPECT_LT(qsound_voices[0].address, 0x1000);

  // Voice 0 would loop on forever, so it is keyed off to let the silence below speak for voice 1
  // alone.
  voice_w(0, 6, 0);
  key_on(1, 0x0ffe, 0x1000, 0, 0x100, 0x20, 0x2000);
  render(8);
  EXPECT_EQ(qsound_voices[1].playing, 0);
  const Stereo after = render(16);
  EXPECT_EQ(after.left, std::vector<int16_t>(16, 0));

  // Keyed on already past the end: loops at the first whole step.
  key_on(2, 0x3000, 0x1000, 0x10, 0x100, 0x20, 0x2000);
  render(2);
  // The return point is counted from the end, 0x1000 - 0x10, however far past it the voice was.
  EXPECT_EQ(qsound_voices[2].address, 0x0ff0);
}

TEST_F(QSound, SumsWrapAtSixteenBits) {
  start();
  std::memset(rom, 127, 0x100);
  // Pan 0x10 gives the left side the full factor of 256, so the product is unscaled, and the right
  // side gets 0.
  key_on(0, 0, 0xff, 0, 0xffff, 0x10);
  const Stereo s = render(4);
  // 127 * 0xffff >> 6 = 130046, which wraps to -1026.
  EXPECT_EQ(s.left[3], -1026);
  EXPECT_EQ(s.right[3], 0);
  key_on(1, 0, 0xff, 0, 0xffff, 0x10);
  const Stereo two = render(4);
  // Voice 0 is still playing, so both add up: 260092 wraps to -2052.
  EXPECT_EQ(two.left[3], static_cast<int16_t>(2 * 130046));
}

TEST_F(QSound, BytesOutsideTheRegionReadAsZero) {
  start();
  voice_w(15, 0, 0x7f);  // bank of voice 0 far past the 128 KB region
  key_on(0, 0, 0x100, 0, 0x100);
  const Stereo s = render(20);
  EXPECT_EQ(s.left, std::vector<int16_t>(20, 0));
}

TEST_F(QSound, StatusAndChannels) {
  start();
  EXPECT_EQ(QSound_status_r(0), 0x80);
  EXPECT_STREQ(sndmix_channel_name(0), "QSound L (Lt)");
  EXPECT_STREQ(sndmix_channel_name(1), "QSound R (Rt)");
  EXPECT_EQ(sndmix_default_level(0), 100);
  EXPECT_EQ(sndmix_channel(0)->pan, MIXER_PAN_LEFT);
  EXPECT_EQ(sndmix_channel(1)->pan, MIXER_PAN_RIGHT);
  EXPECT_EQ(sndintrf_chip_clock(&desc.sound_entries[0]), 4000000);
  QSound_data_high_w(0, 0x12);
  QSound_data_low_w(0, 0x34);
  QSound_data_high_w(0, 0x56);
  // Each data write replaces only its own half of the word: 0x1234 becomes 0x5634.
  EXPECT_EQ(qsound_data_word, 0x5634);
}

TEST_F(QSound, WithSoundOffNothingIsSetUpButRegistersStillWork) {
  Machine->sample_rate = 0;
  start();
  // A sample rate of 0 still lets the start succeed, but no mixer channels are taken.
  EXPECT_EQ(sndmix_channels_in_use(), 0);
  w(0x21, 0x4321);
  EXPECT_EQ(qsound_voices[4].address, 0x4321);
}

TEST_F(QSound, LoopedSineSoundsAtChipRateOverLength) {
  // One sine period in 64 signed bytes; negative values are stored in two's complement.
  for (int i = 0; i < 64; i++) rom[0x1000 + i] = static_cast<uint8_t>(std::lround(100 * std::sin(2 * M_PI * i / 64)));
  start();
  // The loop is exactly one period long, so the tone continues without a break, and panning it
  // full left puts all of it in channel 0.
  key_on(0, 0x1000, 0x1040, 0x40, 0x1000, 0x10);
  // 120 frames of 800 samples make 96000, enough for the 4800 dropped and the 65536 measured.
  frames(120);
  std::vector<int16_t> left = host.channel(0);
  ASSERT_GE(left.size(), 65536u + 4800);
  left.erase(left.begin(), left.begin() + 4800);
  left.resize(65536);
  // At this pitch the voice reads one byte per chip sample, so a 64-byte period gives about 376.5
  // Hz.
  const double expected = 4000000 / 166.0 / 64;
  EXPECT_NEAR(vorn_test::tone_peak(left, 48000).freq, expected, expected * 0.001);
}


// A state taken mid-play and put into wiped voices plays on bit for bit,
// the data word's high byte (which a low-byte write keeps) included.
TEST_F(QSound, StateTakenMidPlayPlaysOnBitForBit) {
  start();
  // Values run from 3 to 63 and are never 0, so a wrong read position is likely to show in the
  // output.
  for (uint32_t i = 0; i < ROM_SIZE; i++) rom[i] = uint8_t((i * 7) % 61 + 3);
  voice_w(0, 0, 1);  // voice 1 from bank 1
  key_on(1, 0x0100, 0x0300, 0x0080, 0x0180, 0x14, 0x0300);
  key_on(2, 0x0200, 0x0600, 0x0100, 0x0240, 0x2a, 0x0700);
  render(777);
  std::vector<vorn_test::StateItems> saved;
  for (int v = 0; v < QSOUND_VOICES; v++) saved.push_back(vorn_test::state_items_take("qsound", v));
  auto play_on = [] {
    // The last key-on left 0x02 in the high byte, so this makes 0x0280. Register 0x16 is the
    // volume of voice 2; had the high byte been lost, the volume would be 0x0080.
    QSound_data_low_w(0, 0x80);  // a new volume low byte for voice 2
    QSound_register_w(0, 0x16);
    return render(3000);
  };
  const Stereo want = play_on();

  // Playing on has moved the voices past the saved point. Wiping them ensures that the second run
  // can rest only on what the state put back.
  std::memset(qsound_voices, 0, sizeof qsound_voices);
  qsound_data_word = 0;
  for (int v = 0; v < QSOUND_VOICES; v++) ASSERT_TRUE(vorn_test::state_items_put(saved[size_t(v)], v));
  // Runs after every voice has its items back, as the last step of a load.
  for (const StateSaveFunc& f : state_save_registry().postload) f.func();
  const Stereo got = play_on();
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(qsound_voices[2].volume, 0x0280);
}

}  // namespace
