// Stand-in for the host input devices until they land.
#include "osdepend.h"

namespace {
int input_init() { return 0; }
void input_close() {}
}  // namespace

extern const HostInputOps host_input_ops = {input_init, input_close};
