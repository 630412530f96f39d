// Stand-in for the input ports' frame work until the input ports land: the
// port update at the start of each vertical blank and the vblank-end step.
#include "placeholders/stages.h"

void inport_update_frame() {}
void inport_vblank_end() {}
