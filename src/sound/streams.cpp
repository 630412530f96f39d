/*
 * Lets sound chips render in pieces during a frame and passes the whole frame to the mixer at its
 * end. Each stream has a buffer per mixer channel and a position in it; sndstream_catch_up renders
 * up to the present moment, and sndstream_frame_update renders the remainder, filters it, rewinds
 * and hands it over. Records are indexed by mixer channel number. In a stream of several channels,
 * the first one alone holds the callback and the channel count.
 */
#include "sound/streams.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "machine.h"
#include "sound/sndintrf.h"
#include "state.h"

namespace {

struct StreamChannel {
  int32_t channel_count = 1;
  int16_t* buffer = nullptr;
  int32_t sample_rate = 0;
  int32_t buffer_pos = 0;
  int32_t sample_length = 0;  // microseconds per sample
  int32_t param = 0;
  StreamCallback callback = nullptr;
  StreamCallbackMulti callback_multi = nullptr;
  int32_t filter_memory = 0;
  int32_t r1 = 0, r2 = 0, r3 = 0, c = 0;
};
StreamChannel streams[MIXER_MAX_CHANNELS];

bool sound_off() { return Machine == nullptr || Machine->sample_rate == 0; }

// Also true for the later channels of a multi-channel stream, since it tests only for a buffer.
// Rendering from one of those does nothing, as they have no callback.
bool is_stream_start(int ch) { return ch >= 0 && ch < MIXER_MAX_CHANNELS && streams[ch].buffer != nullptr; }

void set_rate(StreamChannel& s, int sample_rate) {
  s.sample_rate = sample_rate;
  s.buffer_pos = 0;
  s.sample_length = sample_rate != 0 ? 1000000 / sample_rate : 0;
}

// Renders n samples from each channel's position on and advances them.
void render(int ch, int n) {
  StreamChannel& s = streams[ch];
  if (s.callback_multi != nullptr) {
    int16_t* buffers[MIXER_MAX_CHANNELS];
    for (int i = 0; i < s.channel_count; i++) buffers[i] = streams[ch + i].buffer + streams[ch + i].buffer_pos;
    s.callback_multi(s.param, buffers, n);
    for (int i = 0; i < s.channel_count; i++) streams[ch + i].buffer_pos += n;
  } else if (s.callback != nullptr) {
    s.callback(s.param, s.buffer + s.buffer_pos, n);
    s.buffer_pos += n;
  }
}

void rc_filter(StreamChannel& s, int length) {
  const int64_t sum = int64_t{s.r1} + s.r2 + s.r3;
  if (sum == 0) return;
  // The resistance is r1 in parallel with r2 and r3 in series; 10000, 10000 and 0 give 5000 ohms.
  const double r = double(s.r1) * (double(s.r2) + s.r3) / double(sum);
  const float farads = static_cast<float>(s.c * 1e-12);
  // The share of the previous output kept in each new one, scaled by 65536. 5000 ohms and 10000 pF
  // at 48000 Hz give about 0.66, so a new sample counts for about 0.34.
  const int64_t k = static_cast<int64_t>(65536 * std::exp(-1 / (r * farads * s.sample_rate)));
  int64_t y = s.filter_memory;
  for (int i = 0; i < length; i++) {
    int64_t x = s.buffer[i];
    x += (y - x) * k / 65536;
    s.buffer[i] = static_cast<int16_t>(x);
    y = s.buffer[i];
  }
  // Carried into the next frame, so the filter runs on without a jump at the boundary. An empty
  // frame leaves it unchanged.
  if (length > 0) s.filter_memory = s.buffer[length - 1];
}

void* stream_buffer(int ch) { return streams[ch].buffer; }

void streams_after_state_load() {
  // A loaded position becomes a pointer offset in render, so it must not lie outside the buffer.
  for (StreamChannel& s : streams) s.buffer_pos = std::clamp(s.buffer_pos, 0, int32_t{STREAM_BUFFER_LENGTH});
}

// What a channel rendered of the frame in progress (a state saved between
// frame updates holds the samples the chip made since the last one).
void register_channel_state(int ch) {
  if (state_save_registry().modules["stream"].instances[ch].count("buffer_pos") != 0) return;
  state_save_add_s32("stream", ch, "buffer_pos", &streams[ch].buffer_pos, 1);
  // The buffer is allocated anew at each start, so the registry gets a function that finds it
  // rather than a fixed address.
  state_save_add_resolved("stream", ch, "buffer", SS_INT16, stream_buffer, ch, STREAM_BUFFER_LENGTH);
  if (!state_save_postload_registered(streams_after_state_load)) state_save_postload_add(streams_after_state_load);
}

}  // namespace

int sndstream_start_all() {
  // Overwrites buffer pointers without freeing them; sndstream_stop_all has to run before a
  // restart.
  for (StreamChannel& s : streams) s = StreamChannel{};
  return 0;
}

void sndstream_stop_all() {
  for (StreamChannel& s : streams) {
    delete[] s.buffer;
    s.buffer = nullptr;
  }
}

int sndstream_create(const char* name, MixingLevel level, int sample_rate, int param, StreamCallback callback) {
  const int ch = sndmix_alloc_channel(level);
  sndmix_set_channel_name(ch, name);
  StreamChannel& s = streams[ch];
  s = StreamChannel{};
  s.buffer = new (std::nothrow) int16_t[STREAM_BUFFER_LENGTH]();
  if (s.buffer == nullptr) return -1;
  set_rate(s, sample_rate);
  s.param = param;
  s.callback = callback;
  register_channel_state(ch);
  return ch;
}

int sndstream_create_multi(int count, const char** names, const MixingLevel* levels, int sample_rate, int param,
                           StreamCallbackMulti callback) {
  const int ch = sndmix_alloc_channels(count, levels);
  for (int i = 0; i < count; i++) {
    sndmix_set_channel_name(ch + i, names[i]);
    StreamChannel& s = streams[ch + i];
    s = StreamChannel{};
    s.buffer = new (std::nothrow) int16_t[STREAM_BUFFER_LENGTH]();
    if (s.buffer == nullptr) {
      // Frees the buffers of the channels already set up, so a failure leaves none of this
      // stream's channels active.
      for (int j = 0; j < i; j++) {
        delete[] streams[ch + j].buffer;
        streams[ch + j].buffer = nullptr;
      }
      return -1;
    }
    set_rate(s, sample_rate);
    register_channel_state(ch + i);
  }
  // Set only once every buffer exists. The other channels keep a count of 1 and are reached
  // through this one.
  streams[ch].channel_count = count;
  streams[ch].param = param;
  streams[ch].callback_multi = callback;
  return ch;
}

void sndstream_set_rc(int ch, int r1, int r2, int r3, int c) {
  if (!is_stream_start(ch)) return;
  StreamChannel& s = streams[ch];
  s.r1 = r1;
  s.r2 = r2;
  s.r3 = r3;
  s.c = c;
}

void sndstream_catch_up(int ch, int min_interval_us) {
  if (sound_off() || !is_stream_start(ch)) return;
  StreamChannel& s = streams[ch];
  const int target = sndintrf_buffer_pos(sndmix_samples_needed(ch, static_cast<uint32_t>(s.sample_rate)));
  const int n = target - s.buffer_pos;
  // At 48000 Hz a sample counts as 20 microseconds, so with a minimum of 200 ten samples are still
  // put off and eleven are rendered. With a minimum of 0, a position already at or past the target
  // returns here too.
  if (int64_t{n} * s.sample_length <= min_interval_us) return;
  render(ch, n);
}

void sndstream_frame_update() {
  if (sound_off()) return;
  // Steps over the later channels of each stream. The count must stay at least 1 or the loop would
  // not advance.
  for (int ch = 0; ch < MIXER_MAX_CHANNELS; ch += streams[ch].channel_count) {
    StreamChannel& s = streams[ch];
    if (s.buffer == nullptr) continue;
    // Only what catch-up calls have not rendered yet; zero or less means the frame is already
    // complete.
    const int n = sndmix_samples_needed(ch, static_cast<uint32_t>(s.sample_rate)) - s.buffer_pos;
    if (n > 0) render(ch, n);
    for (int i = 0; i < s.channel_count; i++) {
      StreamChannel& part = streams[ch + i];
      part.buffer_pos = 0;
      // The filter runs once over the whole frame, from the start of the buffer, after rendering
      // is finished. Filtering pieces earlier would pass the same samples through it twice.
      if (part.c != 0) rc_filter(part, sndmix_samples_needed(ch + i, static_cast<uint32_t>(part.sample_rate)));
    }
  }
  for (int ch = 0; ch < MIXER_MAX_CHANNELS; ch += streams[ch].channel_count) {
    const StreamChannel& s = streams[ch];
    if (s.buffer == nullptr) continue;
    for (int i = 0; i < s.channel_count; i++) {
      const StreamChannel& part = streams[ch + i];
      // The mixer takes the length in bytes, hence two per sample: 801 samples are passed as 1602.
      sndmix_play_stream_buffer(ch + i, part.buffer,
                                2 * sndmix_samples_needed(ch + i, static_cast<uint32_t>(part.sample_rate)),
                                s.sample_rate);
    }
  }
}
