// Edge-triggered D flip-flops with preset and clear (four of them), for
// drivers that model a board latch: the driver feeds the inputs and is called
// back whenever an output changes.
#pragma once

constexpr int DFLIPFLOP_MAX = 4;

struct DFlipFlopInterface {
  void (*output_changed)();  // may be null
};

// Clear and preset off, clock and D at 1, both outputs -1 (not yet defined).
void dflipflop_config(int which, const DFlipFlopInterface* intf);
// New inputs; -1 leaves an input as it is.  A rising clock takes D.
void dflipflop_update(int which, int clear, int preset, int clock, int data);
int dflipflop_output(int which);
int dflipflop_output_inverted(int which);
