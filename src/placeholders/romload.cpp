// Stand-in for the ROM loader until it lands: loads nothing.
#include "placeholders/stages.h"

int readroms() { return 0; }
