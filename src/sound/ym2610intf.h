// The YM2610 and YM2610B on the sound interface: one stereo stream per chip,
// the sample regions, the core's timers on the emulation clock, the driver's
// interrupt callback and the port handlers of a sound CPU.
#pragma once

// Brings chip n's stream up to now unless less than 100 us are due.
void ym2610_stream_catch_up(int n);
