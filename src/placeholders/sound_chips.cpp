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

int ym2610_start(const SoundEntry*) { return not_built("YM2610"); }
int ym2610b_start(const SoundEntry*) { return not_built("YM2610B"); }
void ym2610_stop() {}
void ym2610_reset() {}
