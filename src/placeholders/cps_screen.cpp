// Stand-in for the CPS screen update until it lands: nothing is drawn.
#include "placeholders/stages.h"

void cps_video_update(HostBitmap*, int) {}
