// Stand-in for the audio output until it lands: no sound device.
#include "osdepend.h"

namespace {
int library_init() { return 0; }
int sound_init() { return 0; }
void sound_close() {}
int stream_start(int) { return 0; }
int stream_update(const int16_t*) { return 0; }
void stream_stop() {}
}  // namespace

extern const HostAudioOps host_audio_ops = {
    library_init, sound_init, sound_close, stream_start, stream_update, stream_stop,
};
