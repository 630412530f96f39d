// The sound card through Allegro's digital sound: each buffer is an Allegro
// sample (unsigned samples, so writes are converted), each voice an Allegro
// voice.  Allegro mixes on its own thread; this side only writes buffers and
// reads positions.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/audio/audio.h"

namespace {

// device_data holds the Allegro voice number plus one, so that voice 0 differs from null. Null
// gives -1, meaning no voice.
int allegro_voice(const AudioVoiceRec& v) { return static_cast<int>(reinterpret_cast<intptr_t>(v.device_data)) - 1; }

class AllegroDevice : public AudioDevice {
 public:
  void caps(AudioCaps* caps) const override {
    caps->product_id = AUDIO_DEVICE_ALLEGRO;
    std::strncpy(caps->product_name, "Allegro digital sound", AUDIO_PRODUCT_NAME_LENGTH - 1);
  }

  int open(AudioInfo* info) override {
    if (system_driver == nullptr) return AUDIO_ERROR_NODEVICE;  // Allegro not started
    char settings[128];
    // install_sound takes no rate or format, so the request goes in as configuration text: 22050
    // Hz, 16 bits and stereo give 22050, 16 and 1.
    const int n = std::snprintf(settings, sizeof settings, "[sound]\nsound_freq = %u\nsound_bits = %d\nsound_stereo = %d\n",
                                static_cast<unsigned>(info->frequency), (info->format & AUDIO_FORMAT_16BITS) ? 16 : 8,
                                (info->format & AUDIO_FORMAT_STEREO) ? 1 : 0);
    set_volume_per_voice(1);  // two voices at full volume do not clip
    override_config_data(settings, n);
    const int result = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    override_config_data(nullptr, 0);
    if (result != 0) return AUDIO_ERROR_NODEVICE;
    // Without a card Allegro falls back to its silent driver, which never plays.
    if (digi_driver == nullptr || digi_driver->id == DIGI_NONE || get_mixer_frequency() <= 0) {
      // Undoes the install, since the library does not call close after a failed open.
      remove_sound();
      return AUDIO_ERROR_NODEVICE;
    }
    const int rate = get_mixer_frequency();
    // The field has 16 bits, so a faster mixer is reported as 65535 instead of wrapping.
    info->frequency = static_cast<uint16_t>(rate > 65535 ? 65535 : rate);
    // Only the raw bit is kept from the request; width and channels are what the mixer really
    // uses.
    info->format = static_cast<uint16_t>((info->format & AUDIO_FORMAT_RAW) |
                                         (get_mixer_bits() == 16 ? AUDIO_FORMAT_16BITS : 0) |
                                         (get_mixer_channels() == 2 ? AUDIO_FORMAT_STEREO : 0));
    return AUDIO_OK;
  }

  void close() override { remove_sound(); }

  int open_voices(int count) override { return count <= get_mixer_voices() ? AUDIO_OK : AUDIO_ERROR_NOVOICES; }

  int wave_create(AudioWave* wave) override {
    const bool wide = wave->format & AUDIO_FORMAT_16BITS;
    const uint32_t unit = wide ? 2 : 1;
    // Allegro counts in samples, the wave in bytes: 1000 bytes of 16 bits make 500 samples. The
    // loop points below are divided the same way.
    SAMPLE* s = create_sample(wide ? 16 : 8, 0, wave->frequency, static_cast<int>(wave->length / unit));
    if (s == nullptr) return AUDIO_ERROR_NOMEMORY;
    if (wave->format & AUDIO_FORMAT_LOOP) {
      s->loop_start = wave->loop_start / unit;
      s->loop_end = wave->loop_end / unit;
    }
    // Must be set before convert, which finds the sample through it.
    wave->device_data = s;
    // The new buffer is all zeros, which become the unsigned midpoint, so an unwritten wave is
    // silent.
    convert(wave, 0, wave->length);
    return AUDIO_OK;
  }

  void wave_destroy(AudioWave* wave) override {
    destroy_sample(static_cast<SAMPLE*>(wave->device_data));
    wave->device_data = nullptr;
  }

  void wave_write(AudioWave* wave, uint32_t offset, uint32_t count) override { convert(wave, offset, count); }

  int voice_prime(AudioVoiceRec& v) override {
    const int voice = allocate_voice(static_cast<SAMPLE*>(v.wave->device_data));
    // device_data stays null here, because the library released the voice before priming it.
    if (voice < 0) return AUDIO_ERROR_NOVOICES;
    v.device_data = reinterpret_cast<void*>(static_cast<intptr_t>(voice + 1));
    voice_set_playmode(voice, (v.wave->format & AUDIO_FORMAT_LOOP) ? PLAYMODE_LOOP : PLAYMODE_PLAY);
    // A freshly allocated voice has Allegro's own defaults, so the stored frequency, volume and
    // panning are applied now.
    voice_changed(v);
    return AUDIO_OK;
  }

  void voice_changed(AudioVoiceRec& v) override {
    const int voice = allegro_voice(v);
    if (voice < 0) return;
    voice_set_frequency(voice, static_cast<int>(v.frequency));
    // Scales 0 to 64 onto Allegro's 0 to 255: 64 gives 255, 32 gives 127.
    voice_set_volume(voice, v.volume * 255 / 64);
    voice_set_pan(voice, v.panning);
  }

  void voice_release(AudioVoiceRec& v) override {
    const int voice = allegro_voice(v);
    // Releasing a voice that was never primed, or was released already, does nothing.
    if (voice >= 0) deallocate_voice(voice);
    v.device_data = nullptr;
  }

  void voice_start(AudioVoiceRec& v) override {
    // The leading :: picks Allegro's function; without it the name would find this method.
    if (allegro_voice(v) >= 0) ::voice_start(allegro_voice(v));
  }

  void voice_stop(AudioVoiceRec& v) override {
    if (allegro_voice(v) >= 0) ::voice_stop(allegro_voice(v));
  }

  int32_t voice_position(AudioVoiceRec& v) override {
    const int voice = allegro_voice(v);
    if (voice < 0) return 0;
    const int p = voice_get_position(voice);
    // Allegro returns -1 once a voice has finished. Reporting the full length instead keeps the
    // position from jumping backwards for a caller waiting on the end.
    if (p < 0) {  // a one-shot buffer played to its end
      const uint32_t unit = (v.wave->format & AUDIO_FORMAT_16BITS) ? 2 : 1;
      return static_cast<int32_t>(v.wave->length / unit);
    }
    return p;
  }

  // The library allows 256 but Allegro stops at 255. The -1 leaves the MIDI volume alone.
  void master_volume(int value) override { set_volume(value > 255 ? 255 : value, -1); }

 private:
  // Signed samples of the buffer into the unsigned ones of the Allegro sample.
  static void convert(AudioWave* wave, uint32_t offset, uint32_t count) {
    SAMPLE* s = static_cast<SAMPLE*>(wave->device_data);
    if (wave->format & AUDIO_FORMAT_16BITS) {
      const int16_t* from = static_cast<const int16_t*>(wave->data);
      uint16_t* to = static_cast<uint16_t*>(s->data);
      // Flipping the top bit shifts the range: -32768 becomes 0, 0 becomes 32768 and 32767 becomes
      // 65535. Offset and count are bytes, so offset 4 and count 6 convert samples 2 to 4.
      for (uint32_t i = offset / 2; i < (offset + count) / 2; i++) to[i] = static_cast<uint16_t>(from[i]) ^ 0x8000u;
    } else {
      const int8_t* from = static_cast<const int8_t*>(wave->data);
      uint8_t* to = static_cast<uint8_t*>(s->data);
      for (uint32_t i = offset; i < offset + count; i++) to[i] = static_cast<uint8_t>(from[i]) ^ 0x80u;
    }
  }
};

AllegroDevice allegro_output;

}  // namespace

AudioDevice* audio_allegro_device() { return &allegro_output; }
