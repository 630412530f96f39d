// D flip-flop with preset and clear; preset wins, and preset with clear
// drives both outputs high, as on the 74-series parts.
#include "devices/dflipflop.h"

namespace {

struct FlipFlop {
  void (*output_changed)() = nullptr;
  // The clock starts high, so it must go low before an update can see a rising edge.
  int clear = 0, preset = 0, clock = 1, d = 1;
  // -1 differs from both levels, so the first update that defines an output reports a change, even
  // to 0.
  int output = -1, inverted = -1;
};
FlipFlop flipflops[DFLIPFLOP_MAX];

bool valid(int which) { return which >= 0 && which < DFLIPFLOP_MAX; }

}  // namespace

void dflipflop_config(int which, const DFlipFlopInterface* intf) {
  if (!valid(which)) return;
  flipflops[which] = FlipFlop{};
  flipflops[which].output_changed = intf != nullptr ? intf->output_changed : nullptr;
}

void dflipflop_update(int which, int clear, int preset, int clock, int data) {
  if (!valid(which)) return;
  FlipFlop& f = flipflops[which];
  if (clear != -1) f.clear = clear;
  if (preset != -1) f.preset = preset;
  if (data != -1) f.d = data;
  int output = f.output, inverted = f.inverted;
  if (f.preset) {
    output = 1;
    inverted = f.clear ? 1 : 0;
  } else if (f.clear) {
    output = 0;
    inverted = 1;
  } else if (clock != -1 && f.clock == 0 && clock != 0) {
    output = f.d;
    inverted = f.d == 0 ? 1 : 0;
  }
  // The clock is recorded even while preset or clear is active, so an edge that arrives then is
  // lost, not taken later.
  if (clock != -1) f.clock = clock;
  if (output != f.output || inverted != f.inverted) {
    f.output = output;
    f.inverted = inverted;
    // Both outputs are stored before the call, so the callback can read the new levels.
    if (f.output_changed != nullptr) f.output_changed();
  }
}

int dflipflop_output(int which) { return valid(which) ? flipflops[which].output : -1; }
int dflipflop_output_inverted(int which) { return valid(which) ? flipflops[which].inverted : -1; }
