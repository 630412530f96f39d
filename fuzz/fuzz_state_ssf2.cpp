// Save states of any bytes loaded into the synthetic ssf2 machine (CPS2), with
// its chips, CPUs and timers (fuzz_machine_state.h).
#include "fuzz_machine_state.h"

VORN_FUZZ_MACHINE_STATE("ssf2")
