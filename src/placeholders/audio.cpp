// Stand-in for the audio output until it lands: no sound device.
#include "osdepend.h"

int osd_audio_library_init() { return 0; }
int osd_sound_init() { return 0; }
void osd_sound_close() {}
