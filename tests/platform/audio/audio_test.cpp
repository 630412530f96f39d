/*
 * Exercises the audio library through its public calls: device listing, opening, voices, sample
 * buffers and playback positions. A test opens a device, opens a number of voices, creates a wave
 * and a voice, primes the voice with the wave and starts it, in that order. In the NullOutput
 * tests the library reads a fake clock, so a position follows exactly from the time advanced.
 * Another test swaps in a recording device to see which bytes reach it, and the last one plays on
 * a real card in real time.
 */
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio/audio.h"
#include "support/audio_devices.h"
#include "support/fake_clock.h"

namespace {

using vorn_test::FakeClock;

// The clock handed to the library: the test's own.
const FakeClock* handed_clock;
// The library gets its clock as two plain functions, which reach the fixture's clock through
// handed_clock; that pointer therefore has to be set before a position is asked for.
uint64_t handed_now() { return handed_clock->now(); }
uint64_t handed_rate() { return handed_clock->per_second(); }

TEST(AudioDevices, ListsNoSoundNullOutputAndTheCard) {
  ASSERT_EQ(audio_init(), AUDIO_OK);
  ASSERT_EQ(audio_device_count(), 3);
  const char* names[] = {"No sound", "Null output", "Allegro digital sound"};
  for (int d = 0; d < 3; d++) {
    AudioCaps caps{};
    ASSERT_EQ(audio_device_caps(d, &caps), AUDIO_OK);
    EXPECT_STREQ(caps.product_name, names[d]);
    EXPECT_EQ(caps.product_id, d);
  }
  AudioCaps caps{};
  EXPECT_EQ(audio_device_caps(3, &caps), AUDIO_ERROR_BADDEVICE);
  EXPECT_EQ(audio_device_caps(-1, &caps), AUDIO_ERROR_BADDEVICE);
  // Device 7 lies past the three listed ones, and opening checks the index just as the capability
  // query does.
  AudioInfo info{7, AUDIO_FORMAT_16BITS, 44100};
  EXPECT_EQ(audio_open(&info), AUDIO_ERROR_BADDEVICE);
}

// One open device with two voices and a looping 16-bit buffer.
class NullOutput : public testing::Test {
 protected:
  void SetUp() override {
    handed_clock = &clock;
    audio_set_clock({handed_now, handed_rate});
    AudioInfo info{AUDIO_DEVICE_NULL, AUDIO_FORMAT_RAW | AUDIO_FORMAT_16BITS, 22050};
    ASSERT_EQ(audio_open(&info), AUDIO_OK);
    // audio_open may write the settings in use back into info; the null device leaves both as they
    // were asked for.
    EXPECT_EQ(info.frequency, 22050);
    EXPECT_EQ(info.format, AUDIO_FORMAT_RAW | AUDIO_FORMAT_16BITS);
    ASSERT_EQ(audio_open_voices(2), AUDIO_OK);
    // Length and loop points count bytes, while voice positions count samples: 2000 bytes of
    // 16-bit data make a loop of 1000 samples.
    wave.length = wave.loop_end = 2 * 1000;
    wave.loop_start = 0;
    wave.frequency = 22050;
    wave.format = AUDIO_FORMAT_LOOP | AUDIO_FORMAT_16BITS;
    ASSERT_EQ(audio_create_wave(&wave), AUDIO_OK);
    ASSERT_EQ(audio_create_voice(&voice), AUDIO_OK);
    ASSERT_EQ(audio_prime_voice(voice, &wave), AUDIO_OK);
  }
  // Results go unchecked because ClosingReleasesEverything has by then closed the device the wave
  // came from and opened another.
  void TearDown() override {
    audio_destroy_wave(&wave);
    audio_close();
  }
  // Starting from -1 keeps a call that writes nothing from passing for position 0.
  int32_t position() {
    int32_t p = -1;
    EXPECT_EQ(audio_get_voice_position(voice, &p), AUDIO_OK);
    return p;
  }

  // One million ticks a second, so each advance() in these tests is in microseconds.
  FakeClock clock{1000000};
  AudioWave wave{};
  AudioVoice voice = nullptr;
};

TEST_F(NullOutput, PositionAdvancesWithTheClockAndWrapsAtTheLoopEnd) {
  EXPECT_EQ(position(), 0);
  clock.advance(500000);
  EXPECT_EQ(position(), 0) << "a voice that was not started does not move";
  ASSERT_EQ(audio_start_voice(voice), AUDIO_OK);
  clock.advance(10000);  // 10 ms at 22050 Hz
  // 22050 * 0.010 gives 220.5, and the position is rounded down to a whole sample.
  EXPECT_EQ(position(), 220);
  clock.advance(40000);  // 50 ms in all: 1102 samples, 102 past the loop end
  EXPECT_EQ(position(), 102);
  ASSERT_EQ(audio_stop_voice(voice), AUDIO_OK);
  clock.advance(300000);
  EXPECT_EQ(position(), 102) << "a stopped voice keeps its place";
  ASSERT_EQ(audio_start_voice(voice), AUDIO_OK);
  clock.advance(1000);
  // The restart adds 22050 * 0.001 = 22 samples to the 102 kept over the stop; the 300 ms spent
  // stopped count for nothing.
  EXPECT_EQ(position(), 124);
}

TEST_F(NullOutput, FrequencyChangeCountsFromThen) {
  ASSERT_EQ(audio_start_voice(voice), AUDIO_OK);
  clock.advance(20000);  // 441 samples
  ASSERT_EQ(audio_set_voice_frequency(voice, 11025), AUDIO_OK);
  clock.advance(20000);  // 220 more
  // 441 samples at the old rate plus 220 at the new one. Applying the new rate to all 40 ms would
  // give 441, and the old rate 882.
  EXPECT_EQ(position(), 661);
}

TEST_F(NullOutput, OneShotBufferStopsAtItsEnd) {
  AudioWave once{};
  once.length = 300;
  once.frequency = 1000;
  once.format = 0;  // 8-bit, no loop
  ASSERT_EQ(audio_create_wave(&once), AUDIO_OK);
  AudioVoice v = nullptr;
  ASSERT_EQ(audio_create_voice(&v), AUDIO_OK);
  ASSERT_EQ(audio_prime_voice(v, &once), AUDIO_OK);
  ASSERT_EQ(audio_start_voice(v), AUDIO_OK);
  // Five seconds at 1000 Hz would be 5000 samples, far past the 300 in the buffer; without the
  // loop flag the position stays at the end instead of wrapping.
  clock.advance(5000000);
  int32_t p = 0;
  ASSERT_EQ(audio_get_voice_position(v, &p), AUDIO_OK);
  EXPECT_EQ(p, 300);
  audio_destroy_wave(&once);
  audio_destroy_voice(v);
}

TEST_F(NullOutput, VoicesAreLimitedToTheOpenedCount) {
  // The fixture's own voice already holds one of the two places, so only one more can be created.
  AudioVoice second = nullptr, third = nullptr;
  EXPECT_EQ(audio_create_voice(&second), AUDIO_OK);
  EXPECT_EQ(audio_create_voice(&third), AUDIO_ERROR_NOVOICES);
  EXPECT_EQ(third, nullptr);
  EXPECT_EQ(audio_destroy_voice(second), AUDIO_OK);
  // A destroyed handle is no longer accepted, and its place is free again for the next create.
  EXPECT_EQ(audio_destroy_voice(second), AUDIO_ERROR_INVALHANDLE);
  EXPECT_EQ(audio_create_voice(&third), AUDIO_OK);
  EXPECT_EQ(audio_open_voices(2), AUDIO_ERROR_NOVOICES) << "voices are open already";
}

TEST_F(NullOutput, BadHandlesAndRangesAreRefused) {
  // A non-null pointer to something that is not a voice, to show that a handle is checked for more
  // than null.
  AudioVoice bogus = reinterpret_cast<AudioVoice>(&wave);
  int32_t p = 0;
  EXPECT_EQ(audio_get_voice_position(bogus, &p), AUDIO_ERROR_INVALHANDLE);
  EXPECT_EQ(audio_start_voice(nullptr), AUDIO_ERROR_INVALHANDLE);
  EXPECT_EQ(audio_set_voice_volume(voice, 65), AUDIO_ERROR_BADPARAM);
  EXPECT_EQ(audio_set_voice_panning(voice, 256), AUDIO_ERROR_BADPARAM);
  EXPECT_EQ(audio_set_voice_frequency(voice, 0), AUDIO_ERROR_BADPARAM);
  // The wave is 2000 bytes long. Writing 2 bytes at 1998 ends exactly at its end, 4 bytes would
  // reach 2002, and an offset of 2001 is refused even when nothing is to be written.
  EXPECT_EQ(audio_write_wave(&wave, 1998, 2), AUDIO_OK);
  EXPECT_EQ(audio_write_wave(&wave, 1998, 4), AUDIO_ERROR_BADPARAM);
  EXPECT_EQ(audio_write_wave(&wave, 2001, 0), AUDIO_ERROR_BADPARAM);
  EXPECT_EQ(audio_set_mixer_value(AUDIO_MIXER_MASTER_VOLUME, 257), AUDIO_ERROR_BADPARAM);
  EXPECT_EQ(audio_set_mixer_value(2, 10), AUDIO_ERROR_BADPARAM);

  struct Case {
    uint32_t length, loop_start, loop_end;
    uint16_t format;
  };
  const Case bad[] = {
      {0, 0, 0, AUDIO_FORMAT_16BITS},                       // empty
      {101, 0, 0, AUDIO_FORMAT_16BITS},                     // half a sample
      {100, 0, 102, AUDIO_FORMAT_16BITS | AUDIO_FORMAT_LOOP},  // loop past the end
      {100, 50, 50, AUDIO_FORMAT_16BITS | AUDIO_FORMAT_LOOP},  // empty loop
      {100, 1, 50, AUDIO_FORMAT_16BITS | AUDIO_FORMAT_LOOP},   // loop in mid-sample
  };
  for (const Case& c : bad) {
    AudioWave w{};
    w.length = c.length;
    w.loop_start = c.loop_start;
    w.loop_end = c.loop_end;
    w.frequency = 1000;
    w.format = c.format;
    EXPECT_EQ(audio_create_wave(&w), AUDIO_ERROR_BADPARAM) << c.length << " " << c.loop_start << " " << c.loop_end;
    // A refused wave gets no buffer, so the caller has nothing to release.
    EXPECT_EQ(w.data, nullptr);
  }
}

TEST_F(NullOutput, ClosingReleasesEverything) {
  ASSERT_EQ(audio_start_voice(voice), AUDIO_OK);
  EXPECT_EQ(audio_close(), AUDIO_OK);
  int32_t p = 0;
  // Closing takes the voices along with the device, so a handle from before the close is refused
  // afterwards, even for a voice that was playing.
  EXPECT_EQ(audio_get_voice_position(voice, &p), AUDIO_ERROR_INVALHANDLE);
  EXPECT_EQ(audio_close(), AUDIO_ERROR_NOTOPEN);
  AudioInfo info{AUDIO_DEVICE_NULL, AUDIO_FORMAT_16BITS, 22050};
  EXPECT_EQ(audio_open(&info), AUDIO_OK) << "the device opens again";
}

TEST(NoSound, VoicesNeverMove) {
  FakeClock clock(1000000);
  AudioInfo info{AUDIO_DEVICE_NONE, AUDIO_FORMAT_16BITS, 44100};
  ASSERT_EQ(audio_open(&info), AUDIO_OK);
  ASSERT_EQ(audio_open_voices(1), AUDIO_OK);
  AudioWave w{};
  w.length = w.loop_end = 200;
  w.frequency = 44100;
  w.format = AUDIO_FORMAT_LOOP | AUDIO_FORMAT_16BITS;
  ASSERT_EQ(audio_create_wave(&w), AUDIO_OK);
  AudioVoice v = nullptr;
  ASSERT_EQ(audio_create_voice(&v), AUDIO_OK);
  ASSERT_EQ(audio_prime_voice(v, &w), AUDIO_OK);
  ASSERT_EQ(audio_start_voice(v), AUDIO_OK);
  clock.advance(1000000);
  int32_t p = -1;
  ASSERT_EQ(audio_get_voice_position(v, &p), AUDIO_OK);
  EXPECT_EQ(p, 0);
  audio_destroy_wave(&w);
  audio_close();
}

TEST(AudioLibrary, DeviceSeesOnlyTheWrittenBytes) {
  vorn_test::RecordingAudioDevice rec;
  // The list makes the recorder device 0. It is declared after the recorder and so is destroyed
  // first, while the recorder still exists.
  vorn_test::AudioDeviceList list({&rec});
  AudioInfo info{0, AUDIO_FORMAT_16BITS, 8000};
  ASSERT_EQ(audio_open(&info), AUDIO_OK);
  AudioWave w{};
  w.length = w.loop_end = 8;
  w.frequency = 8000;
  w.format = AUDIO_FORMAT_LOOP | AUDIO_FORMAT_16BITS;
  ASSERT_EQ(audio_create_wave(&w), AUDIO_OK);
  // w.data is the caller's side of the buffer; changes to it reach the device only through
  // audio_write_wave.
  int16_t* data = static_cast<int16_t*>(w.data);
  for (int i = 0; i < 4; i++) EXPECT_EQ(data[i], 0) << "buffers start silent";
  data[0] = 100;
  data[1] = -200;
  data[2] = 300;
  // Offset 2 and length 4 are bytes, which covers samples 1 and 2. The 100 in sample 0 stays on
  // the caller's side.
  ASSERT_EQ(audio_write_wave(&w, 2, 4), AUDIO_OK);
  const std::vector<int16_t> card = rec.samples16(0);
  EXPECT_EQ(card[1], -200);
  EXPECT_EQ(card[2], 300);
  EXPECT_NE(card[0], 100) << "byte 0 was not written";
  audio_destroy_wave(&w);
  EXPECT_TRUE(rec.buffers[0].destroyed);
}

// The sound card, where there is one: Allegro must start with a system
// driver that has sound; without one the open fails.
TEST(AllegroDevice, PlaysWhereACardExistsElseTheOpenFails) {
  // When no system driver can be detected, Allegro is still started with SYSTEM_NONE, so that
  // audio_open meets a running library and reports the missing device itself.
  if (install_allegro(SYSTEM_AUTODETECT, &errno, std::atexit) != 0) install_allegro(SYSTEM_NONE, &errno, std::atexit);
  AudioInfo info{AUDIO_DEVICE_ALLEGRO, AUDIO_FORMAT_RAW | AUDIO_FORMAT_16BITS, 22050};
  const int result = audio_open(&info);
  if (result != AUDIO_OK) {
    EXPECT_EQ(result, AUDIO_ERROR_NODEVICE);
    GTEST_SKIP() << "no sound card here (Allegro: " << allegro_error << ")";
  }
  EXPECT_GT(info.frequency, 0);
  ASSERT_EQ(audio_open_voices(1), AUDIO_OK);
  AudioWave w{};
  // The buffer is sized from the frequency that audio_open left in info: two bytes a sample make
  // one second of sound.
  w.length = w.loop_end = 2 * info.frequency;
  w.frequency = info.frequency;
  w.format = AUDIO_FORMAT_LOOP | AUDIO_FORMAT_16BITS;
  ASSERT_EQ(audio_create_wave(&w), AUDIO_OK);
  int16_t* data = static_cast<int16_t*>(w.data);
  for (uint32_t i = 0; i < w.length / 2; i++) data[i] = (i / 50) % 2 ? 3000 : -3000;  // a quiet square wave
  ASSERT_EQ(audio_write_wave(&w, 0, w.length), AUDIO_OK);
  AudioVoice v = nullptr;
  ASSERT_EQ(audio_create_voice(&v), AUDIO_OK);
  ASSERT_EQ(audio_prime_voice(v, &w), AUDIO_OK);
  ASSERT_EQ(audio_start_voice(v), AUDIO_OK);
  // Real time passes here. 300 ms is well short of the one-second loop, so a playing voice has not
  // wrapped round to 0; the exact position depends on the card, hence the loose check below.
  rest(300);
  int32_t p = 0;
  ASSERT_EQ(audio_get_voice_position(v, &p), AUDIO_OK);
  EXPECT_GT(p, 0) << "the card plays";
  audio_destroy_wave(&w);
  audio_close();
}

}  // namespace
