// The test machine's bus for this binary.
#include "z80_bus_impl.h"
