// Save states of any bytes loaded into the synthetic nam1975 machine (Neo-Geo), with
// its chips, CPUs and timers (fuzz_machine_state.h).
#include "fuzz_machine_state.h"

VORN_FUZZ_MACHINE_STATE("nam1975")
