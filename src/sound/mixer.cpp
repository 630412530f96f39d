#include "sound/mixer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine.h"
#include "osdepend.h"
#include "sound/filter.h"
#include "sound/sndintrf.h"
#include "state.h"

namespace {

constexpr int ACCUMULATOR_SIZE = 8192;
constexpr int ACCUMULATOR_MASK = ACCUMULATOR_SIZE - 1;
constexpr int STREAM_BUFFER_SAMPLES = 16384;
constexpr int FILTER_TAPS = 31;

struct MixerState {
  MixerChannel channel[MIXER_MAX_CHANNELS];
  int channels_in_use = 0;
  int enabled = 0;
  int32_t cfg_level[MIXER_MAX_CHANNELS] = {};
  int32_t cfg_default_level[MIXER_MAX_CHANNELS] = {};
  int cfg_mismatch = 0;
  int stereo = 0;
  int accumulator_base = 0;
  int32_t left_accum[ACCUMULATOR_SIZE];
  int32_t right_accum[ACCUMULATOR_SIZE];
  int16_t output[2 * ACCUMULATOR_SIZE];
  int samples_this_frame = 0;  // output samples of the current frame
};
MixerState mix;

int output_rate() { return Machine != nullptr ? Machine->sample_rate : 0; }

MixerChannel* channel_in_use(int ch) {
  return ch >= 0 && ch < mix.channels_in_use ? &mix.channel[ch] : nullptr;
}

// The host may ask for any count; the accumulator ring holds one frame of at
// most 8192 samples.
int frame_count(int host_count) { return std::clamp(host_count, 0, ACCUMULATOR_SIZE); }

int decode_level(MixingLevel level) {
  const int l = static_cast<int>(level & 0xff);
  return l > 100 ? l * 25 / 255 : l;
}

// Volume factors of both paths, 256 = unity.
uint32_t volume_factor(const MixerChannel& c, int32_t volume) {
  if (!mix.enabled) return 0;
  return ((static_cast<uint32_t>(c.mixing_level) * static_cast<uint32_t>(volume) * 256u) << c.gain) / 10000u;
}

// Contribution of one source sample on the unfiltered paths and on the filtered ones.
inline int32_t direct(int16_t s, int32_t factor) { return static_cast<int32_t>((int64_t{s} * factor) >> 8); }
inline int32_t direct(int8_t s, int32_t factor) { return static_cast<int32_t>(int64_t{s} * factor); }
inline int32_t filtered(int16_t s, int32_t factor) { return static_cast<int32_t>(int64_t{s} * factor / 256); }
inline int32_t filtered(int8_t s, int32_t factor) { return static_cast<int32_t>(int64_t{s} * factor); }

// Where a block's source stands: the next sample and one past the last.
template <typename S>
struct Source {
  const S* pos;
  const S* end;
};

// Upsampling through the filter.  Each source sample goes into the history
// once per output sample until the source moves on, so the history holds runs
// of equal values, and the filter's sum over its taps t[0..L-1] (oldest first)
// is newest x (t[0] + .. + t[L-1]) less, for every step between two runs
// inside the window, the step's size x the sum of the taps older than it.
// The sums are exact in 64 bits, as the filter's own is, so the output is
// that of fir_filter_output sample for sample; the history is written back
// from the steps at the end.
template <typename S>
int mix_upsampled(MixerChannel& c, Source<S>& src, int allowed, int32_t factor, int32_t* accum,
                  FirHistory* history, int out) {
  const FirFilter* filter = c.filter;
  const int length = filter->length;
  int64_t older[FIR_MAX_TAPS + 1];  // older[j]: sum of the taps before tap j
  older[0] = 0;
  for (int k = 0; k < length; k++) older[k + 1] = older[k] + static_cast<int64_t>(filter->tap[k]);

  // The steps now in the window, oldest first: each step's size, and its
  // key, which less the pushes made so far is its tap (1 to L - 1).
  constexpr int STEPS = 128;  // the window holds at most FIR_MAX_TAPS - 1
  int64_t size[STEPS];
  int key[STEPS];
  int first = 0, end = 0;
  const int newest = history->newest < length ? history->newest : 0;
  const double* window = history->ring + (newest + 1 >= length ? 0 : newest + 1);
  for (int k = 1; k < length; k++) {
    const int64_t d = static_cast<int64_t>(window[k]) - static_cast<int64_t>(window[k - 1]);
    if (d != 0) {
      size[end] = d;
      key[end] = k;
      end++;
    }
  }
  int64_t last = static_cast<int64_t>(window[length - 1]);

  const int32_t from = static_cast<int32_t>(c.from_freq);
  const int32_t to = static_cast<int32_t>(c.to_freq);
  int pushes = 0;
  int32_t pivot = c.pivot;
  const S* pos = src.pos;
  const S* const end_of_source = src.end;
  int64_t v = pos < end_of_source ? filtered(*pos, factor) : 0;  // the held sample's contribution
  while (pushes < allowed && pos < end_of_source) {
    pushes++;
    if (v != last) {
      if (end == STEPS) {
        std::copy(size + first, size + end, size);
        std::copy(key + first, key + end, key);
        end -= first;
        first = 0;
      }
      size[end] = v - last;
      key[end] = length - 1 + pushes;
      end++;
      last = v;
    }
    if (first != end && key[first] - pushes <= 0) first++;  // one step leaves per push at most
    int64_t sum = last * older[length];
    for (int i = first; i < end; i++) sum -= size[i] * older[key[i] - pushes];
    accum[out] += static_cast<int>(sum >> 15);
    out = (out + 1) & ACCUMULATOR_MASK;
    pivot += from;
    if (pivot > 0) {
      pivot -= to;
      if (++pos < end_of_source) v = filtered(*pos, factor);
    }
  }
  c.pivot = pivot;
  src.pos = pos;

  // The window after these pushes, newest back to oldest, into both halves of the ring.
  if (pushes > 0) {
    int64_t step_at[FIR_MAX_TAPS] = {};
    for (int i = first; i < end; i++) step_at[key[i] - pushes] = size[i];
    history->newest = static_cast<int32_t>((newest + pushes) % length);
    int64_t value = last;
    for (int k = length - 1, at = history->newest; k >= 0; k--) {
      history->ring[at] = history->ring[at + length] = static_cast<double>(value);
      value -= step_at[k];
      at = at == 0 ? length - 1 : at - 1;
    }
  }
  return pushes;
}

// Mixes one block into one accumulator; returns the output samples written.
template <typename S>
int mix_block(MixerChannel& c, Source<S>& src, int allowed, int32_t factor, int32_t* accum, FirHistory* history) {
  int out = (mix.accumulator_base + c.samples_this_frame) & ACCUMULATOR_MASK;
  int written = 0;
  const FirFilter* filter = c.filter;

  if (filter == nullptr) {
    if (c.from_freq == c.to_freq) {
      const int n = static_cast<int>(std::min<int64_t>(allowed, src.end - src.pos));
      while (written < n) {
        const int run = std::min(n - written, ACCUMULATOR_SIZE - out);
        const S* s = src.pos;
        int32_t* a = accum + out;
        for (int i = 0; i < run; i++) a[i] += direct(s[i], factor);
        src.pos += run;
        written += run;
        out = (out + run) & ACCUMULATOR_MASK;
      }
      return written;
    }
    // 16.16 stepping: the high part of frac carries an overshoot from the last block.
    int64_t available = src.end - src.pos;
    int64_t index = c.frac >> 16;
    uint32_t fraction = static_cast<uint32_t>(c.frac) & 0xffff;
    const uint32_t step = static_cast<uint32_t>(c.step);
    while (written < allowed && index < available) {
      accum[out] += direct(src.pos[index], factor);
      out = (out + 1) & ACCUMULATOR_MASK;
      written++;
      fraction += step;
      index += fraction >> 16;
      fraction &= 0xffff;
    }
    if (index > available) {
      c.frac = static_cast<int32_t>(((index - available) << 16) | fraction);
      index = available;
    } else {
      c.frac = static_cast<int32_t>(fraction);
    }
    src.pos += index;
    return written;
  }

  const int32_t from = static_cast<int32_t>(c.from_freq);
  const int32_t to = static_cast<int32_t>(c.to_freq);
  if (c.from_freq >= c.to_freq) {
    while (written < allowed && src.pos < src.end) {
      fir_history_push(filter, history, filtered(*src.pos++, factor));
      c.pivot -= to;
      if (c.pivot < 0) {
        c.pivot += from;
        accum[out] += fir_filter_output(filter, history);
        out = (out + 1) & ACCUMULATOR_MASK;
        written++;
      }
    }
  } else {
    return mix_upsampled(c, src, allowed, factor, accum, history, out);
  }
  return written;
}

// Routes one block by pan; returns the count of the first path.
template <typename S>
int mix_routed(MixerChannel& c, Source<S>& src, int allowed, bool silent = false) {
  const int32_t left = silent ? 0 : static_cast<int32_t>(volume_factor(c, c.left_volume));
  const int32_t right = silent ? 0 : static_cast<int32_t>(volume_factor(c, c.right_volume));
  if (!mix.stereo || c.pan == MIXER_PAN_LEFT)
    return mix_block(c, src, allowed, left, mix.left_accum, c.left_state);
  if (c.pan == MIXER_PAN_RIGHT) return mix_block(c, src, allowed, right, mix.right_accum, c.right_state);

  const int32_t pivot = c.pivot, frac = c.frac;
  Source<S> again = src;
  const int written = mix_block(c, src, allowed, left, mix.left_accum, c.left_state);
  c.pivot = pivot;
  c.frac = frac;
  mix_block(c, again, allowed, right, mix.right_accum, c.right_state);
  return written;
}

void resampler_setup(MixerChannel& c, uint32_t from, uint32_t lowpass, bool restart) {
  const uint32_t to = static_cast<uint32_t>(output_rate());
  if (restart) {
    c.pivot = 0;
    c.frac = 0;
  }
  if (from != c.from_freq || to != c.to_freq || lowpass != c.lowpass_used) {
    fir_filter_free(c.filter);
    c.filter = nullptr;
    const bool wanted = run_options.resamplefilter != 0 && from != 0 && to != 0 && !(from == to && lowpass == 0);
    if (wanted && c.left_state != nullptr && c.right_state != nullptr) {
      double cutoff = std::min(from, to) / 2.0;
      if (lowpass != 0 && lowpass < cutoff) cutoff = lowpass;
      c.filter = fir_filter_design(cutoff / std::max(from, to), FILTER_TAPS);
    }
  }
  c.from_freq = from;
  c.to_freq = to;
  c.lowpass_used = lowpass;
  c.step = to != 0 ? static_cast<int32_t>(uint64_t{from} * 65536 / to) : 0;
  if (c.filter != nullptr && c.filter_flush) {
    c.filter_flush = 0;
    fir_history_clear(c.filter, c.left_state);
    fir_history_clear(c.filter, c.right_state);
  }
}

// After a sample ends: what the filter still holds goes out from the
// channel's position on, without moving it.
void filter_flush(MixerChannel& c) {
  c.filter_flush = 1;
  if (c.filter == nullptr) return;
  static const int16_t zeros[FILTER_TAPS] = {};
  Source<int16_t> src{zeros, zeros + FILTER_TAPS};
  mix_routed(c, src, FILTER_TAPS, true);
}

template <typename S>
int render_from_memory(MixerChannel& c, int wanted) {
  Source<S> src{reinterpret_cast<const S*>(c.data_current), reinterpret_cast<const S*>(c.data_end)};
  const int written = mix_routed(c, src, wanted);
  c.data_current = reinterpret_cast<const uint8_t*>(src.pos);
  return written;
}

// Plays n output samples of a sample channel.
void render_sample(MixerChannel& c, int n) {
  while (n > 0 && c.is_playing) {
    const int written = c.is_16bit ? render_from_memory<int16_t>(c, n) : render_from_memory<int8_t>(c, n);
    c.samples_this_frame += written;
    n -= written;
    if (c.data_current >= c.data_end) {
      if (c.is_looping)
        c.data_current -= c.data_end - c.data_start;
      else
        c.is_playing = 0;
    }
  }
}

void render_and_flush(MixerChannel& c, int n) {
  if (n <= 0 || !c.is_playing) return;
  render_sample(c, n);
  if (!c.is_playing) filter_flush(c);
}

// Brings a sample channel up to the current point of the frame.
void bring_up_to_now(MixerChannel& c) {
  if (c.is_stream) return;
  render_and_flush(c, sndintrf_buffer_pos(mix.samples_this_frame) - c.samples_this_frame);
}

void play(int ch, const void* data, int length, int frequency, int loop, int is_16bit) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr || output_rate() == 0 || c->is_stream) return;
  bring_up_to_now(*c);
  if (is_16bit) length &= ~1;
  if (data == nullptr || length <= 0) return;  // nothing to play; looping it would never end
  resampler_setup(*c, static_cast<uint32_t>(frequency), static_cast<uint32_t>(c->lowpass_freq), true);
  c->data_start = static_cast<const uint8_t*>(data);
  c->data_end = c->data_start + length;
  c->data_current = c->data_start;
  c->is_playing = 1;
  c->is_looping = loop;
  c->is_16bit = is_16bit;
}

}  // namespace

namespace {

// What a frame leaves for the next: the accumulated samples past the frame's
// end.  The sound chips' streams run at the output rate and are mixed once
// per frame, at its end: their resampler phase and filter history hold
// nothing between frames, and each has mixed the one sample it runs ahead
// (none for a sample channel) whenever a state is saved or loaded, so a
// state keeps nothing of the channels.
void mixer_after_state_load() { mix.accumulator_base &= ACCUMULATOR_MASK; }

void mixer_register_state() {
  if (state_save_postload_registered(mixer_after_state_load)) return;
  state_save_add_int("mixer", 0, "accumulator_base", &mix.accumulator_base);
  state_save_add_s32("mixer", 0, "left_accum", mix.left_accum, ACCUMULATOR_SIZE);
  state_save_add_s32("mixer", 0, "right_accum", mix.right_accum, ACCUMULATOR_SIZE);
  state_save_postload_add(mixer_after_state_load);
}

}  // namespace

int sndmix_start() {
  for (int i = 0; i < MIXER_MAX_CHANNELS; i++) {
    MixerChannel& c = mix.channel[i];
    c = MixerChannel{};
    c.mixing_level = c.default_level = 255;
    c.cfg_level = mix.cfg_level[i];
    c.cfg_default_level = mix.cfg_default_level[i];
    c.left_state = fir_history_create();
    c.right_state = fir_history_create();
  }
  mix.channels_in_use = 0;
  mix.stereo = Machine->drv != nullptr && (Machine->drv->sound_attributes & SOUND_SUPPORTS_STEREO) ? 1 : 0;
  mix.accumulator_base = 0;
  std::memset(mix.left_accum, 0, sizeof mix.left_accum);
  std::memset(mix.right_accum, 0, sizeof mix.right_accum);
  mix.samples_this_frame = frame_count(osd_stream_start(mix.stereo));
  mix.enabled = 1;
  mixer_register_state();
  return 0;
}

void sndmix_stop() {
  osd_stream_stop();
  for (MixerChannel& c : mix.channel) {
    fir_filter_free(c.filter);
    fir_history_free(c.left_state);
    fir_history_free(c.right_state);
    c.filter = nullptr;
    c.left_state = c.right_state = nullptr;
    c.is_playing = 0;
  }
}

int sndmix_alloc_channels(int count, const MixingLevel* levels) {
  if (count < 0 || mix.channels_in_use + count > MIXER_MAX_CHANNELS) {
    errorlog_printf("Too many mixer channels (requested %d, available %d)\n", mix.channels_in_use + count,
                    MIXER_MAX_CHANNELS);
    std::exit(1);
  }
  const int first = mix.channels_in_use;
  for (int i = 0; i < count; i++) {
    MixerChannel& c = mix.channel[first + i];
    c.default_level = decode_level(levels[i]);
    c.pan = static_cast<int32_t>((levels[i] >> 8) & 3);
    c.gain = static_cast<int32_t>((levels[i] >> 10) & 3);
    c.left_volume = c.right_volume = 100;
    c.mixing_level = c.default_level;
    if (!mix.cfg_mismatch) {
      if (c.default_level == c.cfg_default_level) {
        if (c.cfg_level != 255) c.mixing_level = c.cfg_level;
      } else {
        mix.cfg_mismatch = 1;
        for (int j = 0; j < first + i; j++) mix.channel[j].mixing_level = mix.channel[j].default_level;
      }
    }
  }
  mix.channels_in_use += count;
  for (int i = 0; i < count; i++) sndmix_set_channel_name(first + i, nullptr);
  return first;
}

int sndmix_alloc_channel(MixingLevel level) { return sndmix_alloc_channels(1, &level); }

void sndmix_set_channel_name(int ch, const char* name) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr) return;
  const char* suffix = c->pan == MIXER_PAN_LEFT ? " (Lt)" : c->pan == MIXER_PAN_RIGHT ? " (Rt)" : "";
  char number[MIXER_NAME_LENGTH];
  if (name == nullptr) {
    std::snprintf(number, sizeof number, "<channel #%d>", ch);
    name = number;
  }
  // The base is cut so that the pan suffix still fits.
  const size_t room = MIXER_NAME_LENGTH - 1 - std::strlen(suffix);
  const size_t base = std::min(std::strlen(name), room);
  std::memcpy(c->name, name, base);
  std::strcpy(c->name + base, suffix);
}

int sndmix_samples_needed(int ch, uint32_t rate) {
  const MixerChannel* c = channel_in_use(ch);
  const int to = output_rate();
  if (c == nullptr || to == 0) return 0;
  const int64_t n = int64_t{rate} * (mix.samples_this_frame - int64_t{c->samples_this_frame}) / to + 1;
  return static_cast<int>(std::clamp<int64_t>(n, 0, STREAM_BUFFER_SAMPLES));
}

void sndmix_play_stream_buffer(int ch, const int16_t* data, int length, int frequency) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr || output_rate() == 0) return;
  c->is_stream = 1;
  resampler_setup(*c, static_cast<uint32_t>(frequency), static_cast<uint32_t>(c->lowpass_freq), false);
  Source<int16_t> src{data, data + std::max(length, 0) / 2};
  c->samples_this_frame += mix_routed(*c, src, ACCUMULATOR_SIZE - 1);
}

void sndmix_play_sample(int ch, const int8_t* data, int length, int frequency, int loop) {
  play(ch, data, length, frequency, loop, 0);
}

void sndmix_play_sample_16(int ch, const int16_t* data, int length, int frequency, int loop) {
  play(ch, data, length, frequency, loop, 1);
}

void sndmix_stop_sample(int ch) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr) return;
  bring_up_to_now(*c);
  if (c->is_playing) {
    c->is_playing = 0;
    filter_flush(*c);
  }
}

int sndmix_is_sample_playing(int ch) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr) return 0;
  if (!c->is_stream) bring_up_to_now(*c);
  return c->is_playing;
}

void sndmix_set_sample_frequency(int ch, int frequency) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr || !c->is_playing) return;
  bring_up_to_now(*c);
  resampler_setup(*c, static_cast<uint32_t>(frequency), static_cast<uint32_t>(c->lowpass_freq), false);
}

void sndmix_set_volume(int ch, int volume) { sndmix_set_stereo_volume(ch, volume, volume); }

void sndmix_set_stereo_volume(int ch, int left, int right) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr) return;
  bring_up_to_now(*c);
  c->left_volume = left;
  c->right_volume = right;
}

void sndmix_set_lowpass_frequency(int ch, int frequency) {
  MixerChannel* c = channel_in_use(ch);
  if (c != nullptr) c->lowpass_freq = frequency;
}

void sndmix_sound_enable(int enable) {
  for (int i = 0; i < mix.channels_in_use; i++) bring_up_to_now(mix.channel[i]);
  mix.enabled = enable;
}

int sndmix_samples_this_frame() { return mix.samples_this_frame; }

const char* sndmix_channel_name(int ch) {
  const MixerChannel* c = channel_in_use(ch);
  return c != nullptr && c->name[0] != '\0' ? c->name : nullptr;
}

void sndmix_set_level(int ch, int level) {
  MixerChannel* c = channel_in_use(ch);
  if (c == nullptr) return;
  bring_up_to_now(*c);
  c->mixing_level = level;
}

int sndmix_level(int ch) {
  const MixerChannel* c = channel_in_use(ch);
  return c != nullptr ? c->mixing_level : 255;
}

int sndmix_default_level(int ch) {
  const MixerChannel* c = channel_in_use(ch);
  return c != nullptr ? c->default_level : 255;
}

void sndmix_frame_update() {
  const int count = mix.samples_this_frame;
  for (int i = 0; i < mix.channels_in_use; i++) {
    MixerChannel& c = mix.channel[i];
    if (!c.is_stream && c.is_playing) render_and_flush(c, count - c.samples_this_frame);
  }
  for (int i = 0; i < mix.channels_in_use; i++) {
    MixerChannel& c = mix.channel[i];
    c.samples_this_frame = c.samples_this_frame < count ? 0 : c.samples_this_frame - count;
  }
  int index = mix.accumulator_base;
  int16_t* out = mix.output;
  for (int i = 0; i < count; i++) {
    *out++ = static_cast<int16_t>(std::clamp(mix.left_accum[index], -32768, 32767));
    mix.left_accum[index] = 0;
    if (mix.stereo) {
      *out++ = static_cast<int16_t>(std::clamp(mix.right_accum[index], -32768, 32767));
      mix.right_accum[index] = 0;
    }
    index = (index + 1) & ACCUMULATOR_MASK;
  }
  mix.samples_this_frame = frame_count(osd_stream_update(mix.output));
  mix.accumulator_base = index;
}

void sndmix_read_levels(FakeFileHandle* file) {
  uint8_t bytes[2 * MIXER_MAX_CHANNELS];
  std::memset(bytes, 255, sizeof bytes);
  for (uint8_t& b : bytes)
    if (osd_file_read(file, &b, 1) != 1) break;
  for (int i = 0; i < MIXER_MAX_CHANNELS; i++) {
    mix.cfg_default_level[i] = bytes[i];
    const int level = bytes[MIXER_MAX_CHANNELS + i];
    mix.cfg_level[i] = level == 255 ? 255 : std::min(level, 100);
  }
  mix.cfg_mismatch = 0;
}

void sndmix_write_levels(FakeFileHandle* file) {
  uint8_t bytes[2 * MIXER_MAX_CHANNELS];
  for (int i = 0; i < MIXER_MAX_CHANNELS; i++) {
    const bool used = i < mix.channels_in_use;
    bytes[i] = static_cast<uint8_t>(used ? mix.channel[i].default_level : 255);
    bytes[MIXER_MAX_CHANNELS + i] = static_cast<uint8_t>(used ? mix.channel[i].mixing_level : 255);
  }
  osd_file_write(file, bytes, sizeof bytes);
}

const MixerChannel* sndmix_channel(int ch) {
  return ch >= 0 && ch < MIXER_MAX_CHANNELS ? &mix.channel[ch] : nullptr;
}

int sndmix_channels_in_use() { return mix.channels_in_use; }
