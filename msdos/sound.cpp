/*
 * Plays the game's sound through looping ring buffers of the audio library and offers its
 * functions to the host in host_audio_ops. sound_init picks and opens the device, may measure its
 * real rate, and writes the rate to Machine->sample_rate, where 0 stands for no sound.
 * stream_start then builds one voice per channel and returns the first frame's sample count;
 * stream_update notes a filled buffer and returns the next count. The samples reach the device
 * only in osd_audio_frame, whose flush copies the noted buffer into the rings.
 */
#include "sound.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "frame.h"
#include "machine.h"
#include "main.h"
#include "osdepend.h"
#include "platform/audio/audio.h"

namespace {

constexpr uint16_t kFormatMono = AUDIO_FORMAT_RAW | AUDIO_FORMAT_16BITS;       // 0x4001
constexpr uint16_t kFormatStereo = kFormatMono | AUDIO_FORMAT_STEREO;          // 0x4101
// Each voice carries one channel, so the stream's waves have no stereo flag; the loop flag makes
// them rings.
constexpr uint16_t kStreamWaveFormat = AUDIO_FORMAT_LOOP | AUDIO_FORMAT_16BITS;  // 0x11

struct Stream {
  bool active;
  int stereo;
  double samples_per_frame;
  double fraction;
  int next_count;
  // The caller's buffer, not a copy; it has to stay valid until flush has read it.
  const int16_t* pending;
  int pending_count;
  int length;  // samples per channel in each voice buffer
  int write_position;
  AudioVoice voice[2];
  AudioWave* wave[2];
  bool stall_logged;
};

Stream stream;
bool device_open;
uint32_t voice_rate;
int attenuation;   // dB
// Kept apart from the mixer so that osd_sound_enable can bring the level back after muting.
int master_value = 256;
std::FILE* prompt_input;

double machine_fps() {
  const double fps = Machine->drv->fps;
  return fps > 0 ? fps : 60.0;
}

// Samples handed to each library update.
int update_samples() { return static_cast<int>(Machine->sample_rate / machine_fps()); }

// ---- device prompt

// One key without echo from a terminal, else the next character of the input.
int read_key(std::FILE* in) {
  const int fd = fileno(in);
  termios saved{};
  const bool terminal = isatty(fd) && tcgetattr(fd, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    // Without ICANON a key arrives without Enter. ISIG is left as it was, so Ctrl+C can still
    // raise its signal.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
  }
  const int c = std::fgetc(in);
  if (terminal) tcsetattr(fd, TCSANOW, &saved);
  return c;
}

// A device number typed on one line; -1 at the end of the input, -2 for a
// line that holds no number.
int read_number(std::FILE* in) {
  char line[64];
  if (std::fgets(line, sizeof line, in) == nullptr) return -1;
  if (std::strchr(line, '\n') == nullptr) {  // a long line: drop its rest
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n') {
    }
  }
  char* end = nullptr;
  const long n = std::strtol(line, &end, 10);
  // Negative numbers become -2, so a typed "-1" is not confused with the end of the input.
  if (end == line || n < 0 || n > 9999) return -2;
  return static_cast<int>(n);
}

// Lists the devices and reads the choice.  Only a listed device is taken; at
// the end of the input the choice is device 0 (no sound).
int prompt_device() {
  const int count = audio_device_count();
  bool listed[100] = {};
  std::printf("\nSelect the audio device:\n");
  for (int d = 0; d < count && d < 100; d++) {
    AudioCaps caps{};
    if (audio_device_caps(d, &caps) != AUDIO_OK) continue;
    // The name has 19 characters, so 20 takes in the terminator and only an exact match is left
    // out of the list.
    if (std::memcmp(caps.product_name, "Sound Blaster AWE32", 20) == 0) continue;
    std::printf("  %2d. %s\n", d, caps.product_name);
    listed[d] = true;
  }
  std::printf("\n");
  std::fflush(stdout);

  std::FILE* in = prompt_input != nullptr ? prompt_input : stdin;
  int device = 0;
  osd_blocking_wait_enter();
  for (;;) {
    int n;
    // Up to nine devices have one-digit numbers, so one key is enough; beyond that a whole line is
    // read.
    if (count <= 9) {
      const int c = read_key(in);
      if (c == EOF) break;
      n = (c >= '0' && c <= '9') ? c - '0' : -2;
    } else {
      n = read_number(in);
      if (n == -1) break;
    }
    // Other input, such as -2 or the number of a device left out above, goes round for another
    // try.
    if (n >= 0 && n < 100 && listed[n]) {
      device = n;
      break;
    }
  }
  osd_blocking_wait_leave();
  return device;
}

// ---- rate measurement

// Plays a silent voice for 1.1 s and counts the samples of the last second.
// 0 on success (with *rate set), 1 when the voice cannot be set up.
int measure_rate(uint32_t opened, uint32_t* rate) {
  AudioVoice voice = nullptr;
  if (audio_create_voice(&voice) != AUDIO_OK) return 1;
  AudioWave wave{};
  // Three seconds at one byte per sample. Even at twice the opened rate the 1.1 s of play use only
  // 2.2 of them, so the end is not reached.
  wave.length = 3 * opened;
  wave.loop_start = 0;
  wave.loop_end = 3 * opened;
  wave.frequency = static_cast<uint16_t>(opened);
  wave.format = 0;
  if (audio_create_wave(&wave) != AUDIO_OK) {
    audio_destroy_voice(voice);
    return 1;
  }
  if (audio_write_wave(&wave, 0, wave.length) != AUDIO_OK || audio_prime_voice(voice, &wave) != AUDIO_OK ||
      audio_set_voice_frequency(voice, opened) != AUDIO_OK || audio_set_voice_volume(voice, 0) != AUDIO_OK ||
      audio_start_voice(voice) != AUDIO_OK) {
    audio_destroy_wave(&wave);
    audio_destroy_voice(voice);
    return 1;
  }
  const int step = update_samples();
  const uint64_t start = osd_cycles();
  while (osd_cycles() - start < osd_cycles_per_second / 10) audio_update(step);
  // The first tenth of a second is not counted. A position that does not advance gives a rate of
  // 0, which sound_init then ignores.
  const uint64_t t0 = osd_cycles();
  int32_t p0 = 0, p1 = 0;
  audio_get_voice_position(voice, &p0);
  while (osd_cycles() - t0 < osd_cycles_per_second) audio_update(step);
  audio_get_voice_position(voice, &p1);
  *rate = p1 > p0 ? static_cast<uint32_t>(p1 - p0) : 0;
  audio_stop_voice(voice);
  audio_destroy_wave(&wave);
  audio_destroy_voice(voice);
  return 0;
}

// The voices go before the device, and the cleared flag makes a later sound_close do nothing.
void close_device() {
  audio_close_voices();
  audio_close();
  device_open = false;
}

uint64_t timing_rate() { return osd_cycles_per_second; }

int sound_init() {
  // The library's null output runs on the host's timing source.
  audio_set_clock({osd_cycles, timing_rate});
  int device = host_settings.soundcard;
  if (device == -1) {
    device = prompt_device();
    host_settings.soundcard = device;
  }
  if (device == 0) {
    // A rate of 0 makes the stream functions return early. Choosing no sound still counts as
    // success.
    Machine->sample_rate = 0;
    return 0;
  }

  const bool stereo = host_settings.stereo && (Machine->drv->sound_attributes & SOUND_SUPPORTS_STEREO);
  const int asked = Machine->sample_rate;
  AudioInfo info{};
  info.device = device < 0 ? ~0u : static_cast<uint32_t>(device);
  info.format = stereo ? kFormatStereo : kFormatMono;
  // The rate is limited to 16 bits: 70000 becomes 65535, and a negative rate becomes 0.
  info.frequency = static_cast<uint16_t>(asked < 0 ? 0 : asked > 65535 ? 65535 : asked);
  if (audio_open(&info) != AUDIO_OK) {
    std::printf("audio initialization failed\n");
    return 1;
  }
  device_open = true;
  AudioCaps caps{};
  audio_device_caps(static_cast<int>(info.device), &caps);
  errorlog_printf("Using %s at %d-bit %s %u Hz\n", caps.product_name, (info.format & AUDIO_FORMAT_16BITS) ? 16 : 8,
                  (info.format & AUDIO_FORMAT_STEREO) ? "stereo" : "mono", static_cast<unsigned>(info.frequency));

  if (audio_open_voices(2) != AUDIO_OK) {
    std::printf("voices initialization failed\n");
    close_device();
    return 1;
  }
  stream = Stream{};
  Machine->sample_rate = info.frequency;
  voice_rate = info.frequency;
  errorlog_printf("set sample rate: %d\n", Machine->sample_rate);

  if (host_settings.sampleratedetect && info.frequency != 0) {
    uint32_t measured = 0;
    if (measure_rate(info.frequency, &measured) != 0) {
      close_device();
      return 1;
    }
    errorlog_printf("actual sample rate: %d\n", static_cast<int>(measured));
    // A card that plays at less than half or more than twice the rate it
    // was opened at is not measured right; keep the opened rate.
    if (measured < info.frequency / 2 || measured > 2u * info.frequency) {
      // Opened at 44100 Hz, results from 22050 to 88200 are kept.
      errorlog_printf("measured sample rate ignored, using %u Hz\n", static_cast<unsigned>(info.frequency));
    } else {
      // Both rates change together, so the samples made per second match what the voices play.
      Machine->sample_rate = static_cast<int>(measured);
      voice_rate = measured;
    }
  }

  osd_volume_set(host_settings.volume);
  return 0;
}

void sound_close() {
  if (device_open) close_device();
}

// ---- the stream

void free_voice(int i) {
  // Each step tests its pointer, so a voice that voice_setup left half built can be freed too. The
  // voice is stopped before its wave is destroyed.
  if (stream.voice[i] != nullptr) audio_stop_voice(stream.voice[i]);
  if (stream.wave[i] != nullptr) {
    if (stream.wave[i]->data != nullptr) audio_destroy_wave(stream.wave[i]);
    delete stream.wave[i];
    stream.wave[i] = nullptr;
  }
  if (stream.voice[i] != nullptr) audio_destroy_voice(stream.voice[i]);
  stream.voice[i] = nullptr;
}

void stream_stop() {
  if (Machine == nullptr || Machine->sample_rate == 0) return;
  for (int i = 0; i < 2; i++) free_voice(i);
  stream.active = false;
  stream.pending = nullptr;
  stream.pending_count = 0;
}

// On false the parts made so far stay in stream, and stream_start frees them.
bool voice_setup(int i) {
  if (audio_create_voice(&stream.voice[i]) != AUDIO_OK) return false;
  AudioWave* wave = new (std::nothrow) AudioWave{};
  if (wave == nullptr) return false;
  stream.wave[i] = wave;
  wave->frequency = static_cast<uint16_t>(voice_rate > 65535 ? 65535 : voice_rate);
  wave->format = kStreamWaveFormat;
  wave->length = wave->loop_end = 2 * static_cast<uint32_t>(stream.length);
  wave->loop_start = 0;
  if (audio_create_wave(wave) != AUDIO_OK) return false;
  std::memset(wave->data, 0, wave->length);
  return audio_write_wave(wave, 0, wave->length) == AUDIO_OK && audio_prime_voice(stream.voice[i], wave) == AUDIO_OK &&
         audio_set_voice_frequency(stream.voice[i], voice_rate) == AUDIO_OK;
}

int stream_start(int stereo) {
  if (Machine == nullptr) return 0;
  if (stream.voice[0] != nullptr || stream.voice[1] != nullptr) stream_stop();
  stream.stereo = stereo ? 1 : 0;
  stream.samples_per_frame = Machine->sample_rate / machine_fps();
  // At 22050 Hz and 60 fps a frame is 367.5 samples: the counts go 367, 368, 367, with the half
  // carried in fraction, and the ring holds 1122 samples.
  stream.next_count = static_cast<int>(stream.samples_per_frame);
  stream.fraction = stream.samples_per_frame - stream.next_count;
  stream.length = static_cast<int>(3 * stream.samples_per_frame + 20);
  stream.pending = nullptr;
  stream.pending_count = 0;
  stream.stall_logged = false;
  if (Machine->sample_rate == 0 || !device_open) return 0;

  const int voices = stream.stereo + 1;
  for (int i = 0; i < voices; i++) {
    if (!voice_setup(i)) {
      for (int j = 0; j <= i; j++) free_voice(j);
      return 0;
    }
  }
  if (stream.stereo) {
    audio_set_voice_volume(stream.voice[0], 32);
    audio_set_voice_panning(stream.voice[0], 0);
    audio_set_voice_volume(stream.voice[1], 32);
    audio_set_voice_panning(stream.voice[1], 255);
  } else {
    audio_set_voice_volume(stream.voice[0], 64);
    audio_set_voice_panning(stream.voice[0], 128);
  }
  for (int i = 0; i < voices; i++) audio_start_voice(stream.voice[i]);
  stream.active = true;
  stream.write_position = 0;
  return stream.next_count;
}

int stream_update(const int16_t* buffer) {
  if (Machine == nullptr || Machine->sample_rate == 0) return 0;
  stream.pending = buffer;
  // The count returned last time is the size of this buffer, so the caller must have filled that
  // many samples per channel.
  stream.pending_count = stream.next_count;
  const double x = stream.fraction + stream.samples_per_frame;
  stream.next_count = static_cast<int>(x);
  stream.fraction = x - stream.next_count;
  return stream.next_count;
}

// The range includes s but not e and wraps when s >= e. With a ring of 1122, s = 1000 and e = 245,
// positions 1100 and 100 are inside and 500 is not.
bool in_region(int p, int s, int e) { return s < e ? (p >= s && p < e) : (p >= s || p < e); }

void flush() {
  if (!stream.active || stream.pending == nullptr) return;
  const int length = stream.length;
  const int s = stream.write_position;
  int n = stream.pending_count;
  if (n <= 0) return;  // nothing to write, nothing to wait for
  if (n > length) n = length;
  int e = s + n;
  // An end exactly at length stays there, so the region counts as unwrapped and is written in one
  // piece.
  if (e > length) e -= length;

  if (throttle) {
    // Wait at most about two frame periods: a device whose position does not
    // move must not hang the program.
    const uint64_t start = osd_cycles();
    const uint64_t limit = static_cast<uint64_t>(2.0 * osd_cycles_per_second / machine_fps());
    int32_t p = 0;
    audio_get_voice_position(stream.voice[0], &p);
    // Waits until playback has left the samples about to be overwritten; the audio_update calls
    // keep the library running meanwhile.
    while (in_region(p, s, e)) {
      if (osd_cycles() - start > limit) {
        if (!stream.stall_logged) {
          errorlog_printf("audio device stalled at play position %d\n", static_cast<int>(p));
          stream.stall_logged = true;
        }
        break;
      }
      audio_update(update_samples());
      audio_get_voice_position(stream.voice[0], &p);
    }
  }

  const int channels = stream.stereo + 1;
  int16_t* out[2] = {static_cast<int16_t*>(stream.wave[0]->data),
                     stream.stereo ? static_cast<int16_t*>(stream.wave[1]->data) : nullptr};
  const int16_t* in = stream.pending;
  int at = s;
  for (int i = 0; i < n; i++) {
    // The input is interleaved, one sample per channel in turn, while each voice has its own ring.
    for (int c = 0; c < channels; c++) out[c][at] = *in++;
    if (++at == length) at = 0;
  }
  for (int c = 0; c < channels; c++) {
    if (s < e) {
      audio_write_wave(stream.wave[c], 2u * s, 2u * n);
    } else {
      audio_write_wave(stream.wave[c], 2u * s, 2u * (length - s));
      // With s = 1000, n = 367 and length 1122, 122 samples go at the end and 245 at the start.
      audio_write_wave(stream.wave[c], 0, 2u * (n - (length - s)));
    }
  }
  stream.write_position = e == length ? 0 : e;
}

int library_init() { return audio_init() == AUDIO_OK ? 0 : 1; }

}  // namespace

int osd_audio_frame() {
  if (Machine == nullptr || Machine->sample_rate == 0 || stream.pending == nullptr) return 0;
  audio_update(update_samples());
  flush();
  return stream.active ? 1 : 0;
}

void osd_volume_set(int value) {
  if (value > 0) value = 0;
  if (value < -32) value = -32;
  attenuation = value;
  float v = 256.0f;
  // Each division lowers the amplitude by 1 dB: from 256, a value of -6 gives 128 and -32 gives 6.
  for (int i = 0; i < -value; i++) v = static_cast<float>(v / 1.122018454);
  master_value = static_cast<int>(v);
  audio_set_mixer_value(AUDIO_MIXER_MASTER_VOLUME, master_value);
}

int osd_volume_get() { return attenuation; }

void osd_sound_enable(int enable) { audio_set_mixer_value(AUDIO_MIXER_MASTER_VOLUME, enable ? master_value : 0); }

void sound_set_prompt_input(std::FILE* input) { prompt_input = input; }

// A const object at namespace scope is local to its file unless declared extern. The entries are
// matched by position, so their order has to follow HostAudioOps.
extern const HostAudioOps host_audio_ops = {
    library_init, sound_init, sound_close, stream_start, stream_update, stream_stop,
};
