// Stand-in for the display and the frame update until they land: nothing is
// shown and no frame is skipped.
#include "osdepend.h"

namespace {
int display_open(int, int, int, int, uint32_t, int) { return 0; }
void display_close() {}
void set_display_area(int, int, int, int) {}
void frame_update(HostBitmap*, HostBitmap*, uint32_t) {}
int frame_skipped() { return 0; }
void dirty_rect(int, int, int, int) {}
}  // namespace

extern const HostDisplayOps host_display_ops = {
    display_open, display_close, set_display_area, frame_update, frame_skipped, dirty_rect,
};

// Throttle switch of the frame update, read by the audio flush.
int throttle = 1;
