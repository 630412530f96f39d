// Stand-in for the high-score keeper until it lands: no game has a
// high-score description, so nothing is checked, loaded or saved.
#include "placeholders/stages.h"

void hiscore_open(const char*) {}
void hiscore_arm() {}
void hiscore_poll() {}
void hiscore_close() {}
