/*
 * Puts plain functions in front of one open output device: most calls check arguments and library
 * state, then pass the work to that device's virtual methods. The device list, the open device and
 * a fixed table of voices are shared by the whole file, and a voice handle is a pointer into that
 * table. Playing takes a set order: open a device, open voices, create a voice and a wave, fill
 * and write the wave, prime the voice with it, then start it. Closing destroys the voices, while
 * waves stay with the caller until audio_destroy_wave.
 */
#include "platform/audio/audio.h"

#include <cstdlib>
#include <cstring>

namespace {

AudioDevice* builtin_list[3];
// Null until first use; the entry points that need the list then fill in the built-in one, so
// audio_init is optional.
AudioDevice* const* device_list = nullptr;
int device_count = 0;

AudioDevice* open_device = nullptr;
int voices_open = 0;  // voices allowed by audio_open_voices, 0 when closed
AudioVoiceRec voices[AUDIO_MAX_VOICES];

void use_builtin_list() {
  builtin_list[AUDIO_DEVICE_NONE] = audio_none_device();
  builtin_list[AUDIO_DEVICE_NULL] = audio_null_device();
  builtin_list[AUDIO_DEVICE_ALLEGRO] = audio_allegro_device();
  device_list = builtin_list;
  device_count = 3;
}

// Accepts only a pointer into the table whose slot is in use. With no device open every handle
// fails, which lets callers use open_device right after this check.
bool valid_voice(AudioVoice v) {
  if (v == nullptr || open_device == nullptr) return false;
  const AudioVoiceRec* first = voices;
  if (v < first || v >= first + AUDIO_MAX_VOICES) return false;
  return v->in_use;
}

uint32_t bytes_per_sample(const AudioWave* wave) { return (wave->format & AUDIO_FORMAT_16BITS) ? 2 : 1; }

}  // namespace

void audio_set_device_list(AudioDevice* const* devices, int count) {
  // The list cannot change under an open device.
  if (open_device != nullptr) return;
  if (devices == nullptr || count <= 0) {
    use_builtin_list();
  } else {
    // Only the pointer is kept, so the caller's array must outlive its use here.
    device_list = devices;
    device_count = count;
  }
}

int audio_init() {
  if (device_list == nullptr) use_builtin_list();
  return AUDIO_OK;
}

int audio_device_count() {
  if (device_list == nullptr) use_builtin_list();
  return device_count;
}

int audio_device_caps(int device, AudioCaps* caps) {
  if (device_list == nullptr) use_builtin_list();
  if (caps == nullptr) return AUDIO_ERROR_BADPARAM;
  if (device < 0 || device >= device_count) return AUDIO_ERROR_BADDEVICE;
  std::memset(caps, 0, sizeof *caps);
  device_list[device]->caps(caps);
  caps->product_name[AUDIO_PRODUCT_NAME_LENGTH - 1] = '\0';
  return AUDIO_OK;
}

int audio_open(AudioInfo* info) {
  if (device_list == nullptr) use_builtin_list();
  if (info == nullptr) return AUDIO_ERROR_BADPARAM;
  if (open_device != nullptr) return AUDIO_ERROR_NOTOPEN;
  // The unsigned comparison also refuses values such as 0xffffffff, which would be -1 as an int.
  if (info->device >= static_cast<uint32_t>(device_count)) return AUDIO_ERROR_BADDEVICE;
  AudioDevice* device = device_list[info->device];
  const int result = device->open(info);
  // open_device is still null here, so a failed open leaves the library closed and another device
  // can be tried.
  if (result != AUDIO_OK) return result;
  open_device = device;
  voices_open = 0;
  for (AudioVoiceRec& v : voices) v = AudioVoiceRec{};
  return AUDIO_OK;
}

int audio_close() {
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  // Must come before the device closes: destroying a voice calls the device, and valid_voice needs
  // open_device.
  audio_close_voices();
  open_device->close();
  open_device = nullptr;
  return AUDIO_OK;
}

int audio_update(int samples) {
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  open_device->update(samples);
  return AUDIO_OK;
}

int audio_set_mixer_value(int selector, int value) {
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  if (selector != AUDIO_MIXER_MASTER_VOLUME || value < 0 || value > 256) return AUDIO_ERROR_BADPARAM;
  open_device->master_volume(value);
  return AUDIO_OK;
}

int audio_open_voices(int count) {
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  if (count <= 0 || count > AUDIO_MAX_VOICES) return AUDIO_ERROR_BADPARAM;
  // A second call is refused until audio_close_voices, so the limit never changes under live
  // voices.
  if (voices_open != 0) return AUDIO_ERROR_NOVOICES;
  const int result = open_device->open_voices(count);
  if (result != AUDIO_OK) return result;
  voices_open = count;
  return AUDIO_OK;
}

int audio_close_voices() {
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  for (AudioVoiceRec& v : voices)
    if (v.in_use) audio_destroy_voice(&v);
  voices_open = 0;
  return AUDIO_OK;
}

int audio_create_voice(AudioVoice* voice) {
  if (voice == nullptr) return AUDIO_ERROR_BADPARAM;
  *voice = nullptr;
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  if (voices_open == 0) return AUDIO_ERROR_NOVOICES;
  // Takes the lowest free slot below the limit: after audio_open_voices(4) only slots 0 to 3 are
  // handed out. Slots are reused, so a handle must not be kept after its voice is destroyed.
  for (int i = 0; i < voices_open; i++) {
    if (!voices[i].in_use) {
      voices[i] = AudioVoiceRec{};
      voices[i].in_use = true;
      // Full volume and centre panning.
      voices[i].volume = 64;
      voices[i].panning = 128;
      *voice = &voices[i];
      return AUDIO_OK;
    }
  }
  return AUDIO_ERROR_NOVOICES;
}

int audio_destroy_voice(AudioVoice voice) {
  if (!valid_voice(voice)) return AUDIO_ERROR_INVALHANDLE;
  if (voice->playing) audio_stop_voice(voice);
  open_device->voice_release(*voice);
  *voice = AudioVoiceRec{};
  return AUDIO_OK;
}

int audio_prime_voice(AudioVoice voice, AudioWave* wave) {
  if (!valid_voice(voice) || wave == nullptr || wave->data == nullptr) return AUDIO_ERROR_INVALHANDLE;
  // Stop, then release, then prime: a device may keep data per voice in device_data, and priming
  // sets it anew.
  if (voice->playing) audio_stop_voice(voice);
  open_device->voice_release(*voice);
  voice->wave = wave;
  // The wave's rate replaces any frequency set earlier, so a different one must be set after
  // priming. Volume and panning carry over.
  voice->frequency = wave->frequency;
  const int result = open_device->voice_prime(*voice);
  // Without a wave the voice cannot be started, and setters only store their values.
  if (result != AUDIO_OK) voice->wave = nullptr;
  return result;
}

int audio_start_voice(AudioVoice voice) {
  if (!valid_voice(voice) || voice->wave == nullptr) return AUDIO_ERROR_INVALHANDLE;
  // Starting a voice that already plays does nothing; it does not restart the wave.
  if (!voice->playing) {
    voice->playing = true;
    open_device->voice_start(*voice);
  }
  return AUDIO_OK;
}

int audio_stop_voice(AudioVoice voice) {
  if (!valid_voice(voice)) return AUDIO_ERROR_INVALHANDLE;
  if (voice->playing) {
    open_device->voice_stop(*voice);
    voice->playing = false;
  }
  return AUDIO_OK;
}

int audio_set_voice_frequency(AudioVoice voice, uint32_t frequency) {
  if (!valid_voice(voice)) return AUDIO_ERROR_INVALHANDLE;
  if (frequency == 0 || frequency > 1000000) return AUDIO_ERROR_BADPARAM;
  voice->frequency = frequency;
  // Before priming there is no device voice to tell, so the value is only stored.
  if (voice->wave != nullptr) open_device->voice_changed(*voice);
  return AUDIO_OK;
}

int audio_set_voice_volume(AudioVoice voice, int volume) {
  if (!valid_voice(voice)) return AUDIO_ERROR_INVALHANDLE;
  if (volume < 0 || volume > 64) return AUDIO_ERROR_BADPARAM;
  voice->volume = volume;
  if (voice->wave != nullptr) open_device->voice_changed(*voice);
  return AUDIO_OK;
}

int audio_set_voice_panning(AudioVoice voice, int panning) {
  if (!valid_voice(voice)) return AUDIO_ERROR_INVALHANDLE;
  if (panning < 0 || panning > 255) return AUDIO_ERROR_BADPARAM;
  voice->panning = panning;
  if (voice->wave != nullptr) open_device->voice_changed(*voice);
  return AUDIO_OK;
}

int audio_get_voice_position(AudioVoice voice, int32_t* position) {
  if (position == nullptr) return AUDIO_ERROR_BADPARAM;
  *position = 0;
  if (!valid_voice(voice)) return AUDIO_ERROR_INVALHANDLE;
  if (voice->wave != nullptr) *position = open_device->voice_position(*voice);
  return AUDIO_OK;
}

int audio_create_wave(AudioWave* wave) {
  if (wave == nullptr) return AUDIO_ERROR_INVALHANDLE;
  // Cleared before any check can fail, so audio_destroy_wave on a failed wave returns an error
  // instead of freeing a stray pointer. A wave that still owns data must be destroyed before it is
  // passed here again.
  wave->data = nullptr;
  wave->device_data = nullptr;
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  const uint32_t unit = bytes_per_sample(wave);
  // The length is at most 64 MiB and holds whole samples: 1001 bytes pass for 8 bits but not for
  // 16.
  if (wave->length == 0 || wave->length % unit != 0 || wave->length > (64u << 20)) return AUDIO_ERROR_BADPARAM;
  // The loop must be non-empty and may end exactly at the buffer's end. The null output relies on
  // this, as it divides by the loop's length.
  if ((wave->format & AUDIO_FORMAT_LOOP) &&
      (wave->loop_start >= wave->loop_end || wave->loop_end > wave->length || wave->loop_start % unit != 0 ||
       wave->loop_end % unit != 0))
    return AUDIO_ERROR_BADPARAM;
  wave->data = std::calloc(wave->length, 1);
  if (wave->data == nullptr) return AUDIO_ERROR_NOMEMORY;
  const int result = open_device->wave_create(wave);
  if (result != AUDIO_OK) {
    std::free(wave->data);
    wave->data = nullptr;
    wave->device_data = nullptr;
  }
  return result;
}

int audio_destroy_wave(AudioWave* wave) {
  if (wave == nullptr || wave->data == nullptr) return AUDIO_ERROR_INVALHANDLE;
  if (open_device != nullptr) {
    // Voices let go of the wave before its memory goes. They stay created and can be primed with
    // another wave.
    for (AudioVoiceRec& v : voices) {
      if (v.in_use && v.wave == wave) {
        audio_stop_voice(&v);
        open_device->voice_release(v);
        v.wave = nullptr;
      }
    }
    open_device->wave_destroy(wave);
  }
  std::free(wave->data);
  wave->data = nullptr;
  wave->device_data = nullptr;
  return AUDIO_OK;
}

int audio_write_wave(AudioWave* wave, uint32_t offset, uint32_t count) {
  if (wave == nullptr || wave->data == nullptr) return AUDIO_ERROR_INVALHANDLE;
  if (open_device == nullptr) return AUDIO_ERROR_NOTOPEN;
  // Subtracting avoids wraparound: with length 100, offset 90 and count 0xfffffff0 the sum would
  // wrap to 74 and pass, while here the count is compared with 10.
  if (offset > wave->length || count > wave->length - offset) return AUDIO_ERROR_BADPARAM;
  if (count != 0) open_device->wave_write(wave, offset, count);
  return AUDIO_OK;
}
