// Save states of any bytes loaded into the synthetic forgottn machine (CPS1), with
// its chips, CPUs and timers (fuzz_machine_state.h).
#include "fuzz_machine_state.h"

VORN_FUZZ_MACHINE_STATE("forgottn")
