// Stand-in for the frame update until it lands: nothing is shown and no
// frame is skipped; only its last step, the input poll, is done.
#include "osdepend.h"
#include "placeholders/stages.h"

void display_frame_update(HostBitmap*, HostBitmap*, uint32_t) { osd_input_poll(); }
int display_frame_skipped() { return 0; }

// Throttle switch of the frame update, read by the audio flush.
int throttle = 1;
