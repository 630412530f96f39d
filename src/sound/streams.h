// Sound streams: a chip registers a callback that renders its samples at its
// own rate; the stream calls it lazily (on register writes, through
// sndstream_catch_up) and once per frame fills the rest of the frame and
// hands it to the mixer.  A stream is known by its first mixer channel.
#pragma once

#include <cstdint>

#include "sound/mixer.h"

using StreamCallback = void (*)(int param, int16_t* buffer, int length);
using StreamCallbackMulti = void (*)(int param, int16_t** buffers, int length);

constexpr int STREAM_BUFFER_LENGTH = 16384;  // samples per channel and frame

int sndstream_start_all();
void sndstream_stop_all();
// The first mixer channel of the new stream, or -1 when its buffer cannot be
// allocated.
int sndstream_create(const char* name, MixingLevel level, int sample_rate, int param, StreamCallback callback);
int sndstream_create_multi(int count, const char** names, const MixingLevel* levels, int sample_rate, int param,
                           StreamCallbackMulti callback);
// RC low-pass of a channel: resistors in ohms, capacitor in pF (0 = off).
void sndstream_set_rc(int channel, int r1, int r2, int r3, int c);
// Renders the stream up to the current point of the frame when that is more
// than min_interval_us microseconds of samples.
void sndstream_catch_up(int channel, int min_interval_us);
void sndstream_frame_update();
