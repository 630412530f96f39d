// Stand-ins for the sound chips that have not landed: a start fails with a
// log line, so a machine that needs the chip does not run silently.
#include "osdepend.h"
#include "placeholders/stages.h"

namespace {
int not_built(const char* chip) {
  errorlog_printf("%s: sound chip not built\n", chip);
  return 1;
}
}  // namespace

int adpcm_start(const SoundEntry*) { return not_built("ADPCM"); }
int okim6295_start(const SoundEntry*) { return not_built("OKI6295"); }
int qsound_start(const SoundEntry*) { return not_built("QSound"); }
void qsound_stop() {}
