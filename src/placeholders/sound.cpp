// Stand-in for the sound system until it lands: silent.
#include "placeholders/stages.h"

int sndintrf_start() { return 0; }
void sndintrf_stop() {}
void sndintrf_update() {}
void sndintrf_reset() {}
const char* sndintrf_type_name(const SoundEntry*) { return ""; }
int sndintrf_chip_count(const SoundEntry*) { return 0; }
int sndintrf_chip_clock(const SoundEntry*) { return 0; }
