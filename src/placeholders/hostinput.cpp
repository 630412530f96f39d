// Stand-in for the host input devices until they land.
#include "osdepend.h"

int osd_input_init() { return 0; }
void osd_input_close() {}
