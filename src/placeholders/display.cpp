// Stand-in for the display and the frame update until they land: nothing is
// shown and no frame is skipped.
#include "osdepend.h"

int osd_display_open(int, int, int, int, uint32_t, int) { return 0; }
void osd_display_close() {}
void osd_set_display_area(int, int, int, int) {}
void osd_frame_update(HostBitmap*, HostBitmap*, uint32_t) {}
int osd_frame_skipped() { return 0; }
void osd_dirty_rect(int, int, int, int) {}
