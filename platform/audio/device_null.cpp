// The two devices without a sound card: "no sound", whose voices never move,
// and the null output, whose voices advance at their frequency with the clock
// handed to the library, so that waiting on a play position paces the program
// as a card would.
#include <chrono>
#include <cstring>
#include <new>

#include "platform/audio/audio.h"

namespace {

uint64_t monotonic_ns() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}
uint64_t ns_per_second() { return 1000000000u; }

AudioClock handed_clock = {monotonic_ns, ns_per_second};

uint64_t clock_now() { return handed_clock.now(); }

void set_caps(AudioCaps* caps, uint16_t id, const char* name) {
  caps->product_id = id;
  std::strncpy(caps->product_name, name, AUDIO_PRODUCT_NAME_LENGTH - 1);
}

class NoSoundDevice : public AudioDevice {
 public:
  void caps(AudioCaps* caps) const override { set_caps(caps, AUDIO_DEVICE_NONE, "No sound"); }
  int open(AudioInfo*) override { return AUDIO_OK; }
  void close() override {}
  int32_t voice_position(AudioVoiceRec&) override { return 0; }
};

// Per voice: the position at the last rebase, the clock then, and the
// frequency played since.
struct ClockedVoice {
  uint64_t base_position;
  uint64_t base_time;
  uint32_t frequency;
};

class NullDevice : public AudioDevice {
 public:
  void caps(AudioCaps* caps) const override { set_caps(caps, AUDIO_DEVICE_NULL, "Null output"); }
  int open(AudioInfo*) override { return AUDIO_OK; }
  void close() override {}

  int voice_prime(AudioVoiceRec& v) override {
    v.device_data = new (std::nothrow) ClockedVoice{0, clock_now(), v.frequency};
    return v.device_data != nullptr ? AUDIO_OK : AUDIO_ERROR_NOMEMORY;
  }
  void voice_release(AudioVoiceRec& v) override {
    delete static_cast<ClockedVoice*>(v.device_data);
    v.device_data = nullptr;
  }
  void voice_start(AudioVoiceRec& v) override { clock_of(v)->base_time = clock_now(); }
  void voice_stop(AudioVoiceRec& v) override { rebase(v); }
  // A new frequency counts from now.
  void voice_changed(AudioVoiceRec& v) override {
    if (v.playing) rebase(v);
    clock_of(v)->frequency = v.frequency;
  }
  int32_t voice_position(AudioVoiceRec& v) override { return static_cast<int32_t>(position_now(v)); }

 private:
  static ClockedVoice* clock_of(AudioVoiceRec& v) { return static_cast<ClockedVoice*>(v.device_data); }

  static void rebase(AudioVoiceRec& v) {
    const uint64_t now = clock_now();
    ClockedVoice* c = clock_of(v);
    c->base_position = position_at(v, now);
    c->base_time = now;
  }

  static uint64_t position_now(AudioVoiceRec& v) { return v.playing ? position_at(v, clock_now()) : clock_of(v)->base_position; }

  static uint64_t position_at(AudioVoiceRec& v, uint64_t now) {
    const ClockedVoice* c = clock_of(v);
    const AudioWave* w = v.wave;
    const uint64_t unit = (w->format & AUDIO_FORMAT_16BITS) ? 2 : 1;
    const uint64_t rate = handed_clock.per_second();
    const uint64_t per_second = rate != 0 ? rate : 1;
    const uint64_t elapsed = now > c->base_time ? now - c->base_time : 0;
    const uint64_t advanced =
        static_cast<uint64_t>(static_cast<unsigned __int128>(elapsed) * c->frequency / per_second);
    uint64_t p = c->base_position + advanced;
    if (w->format & AUDIO_FORMAT_LOOP) {
      const uint64_t start = w->loop_start / unit;
      const uint64_t end = w->loop_end / unit;
      if (p >= end) p = start + (p - start) % (end - start);
    } else if (p > w->length / unit) {
      p = w->length / unit;  // played to the end
    }
    return p;
  }
};

NoSoundDevice no_sound;
NullDevice null_output;

}  // namespace

AudioDevice* audio_none_device() { return &no_sound; }
AudioDevice* audio_null_device() { return &null_output; }

void audio_set_clock(const AudioClock& c) { handed_clock = c; }
