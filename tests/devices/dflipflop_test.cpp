// The D flip-flop against the 74-series truth table (preset and clear active
// high here): asynchronous preset and clear, D taken on a rising clock, the
// outputs held otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "devices/dflipflop.h"

namespace {

// Each table case configures flip-flop 1 afresh, feeds its steps through dflipflop_update and
// compares both outputs and the running callback count after each one. The callback takes no
// argument, so it counts in this global, which the tests set to zero after configuring.
int changes;
void changed() { ++changes; }

struct Step {
  int clear, preset, clock, data;  // -1 keeps the input
  // Here -1 is an expected value, not a wildcard: both outputs read it until a preset, a clear or
  // a rising edge first sets them.
  int output, inverted;
  int changes;                     // callbacks so far
};

// In the case with both outputs high, step 1 raises clear and preset and gives 1 and 1 with one
// callback. Step 2 drops clear and keeps preset, so only the inverted output falls, which makes
// the second callback.
TEST(devices_DFlipFlop, TruthTable) {
  const struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"preset", {{0, 1, -1, -1, 1, 0, 1}}},
      {"clear", {{1, 0, -1, -1, 0, 1, 1}}},
      {"preset with clear gives both high", {{1, 1, -1, -1, 1, 1, 1}, {0, -1, -1, -1, 1, 0, 2}}},
      {"preset wins over a clock edge", {{0, 1, 0, 0, 1, 0, 1}, {-1, -1, 1, 0, 1, 0, 1}}},
      {"no edge from the first clock 1", {{0, 0, 1, 0, -1, -1, 0}}},
      {"rising edge takes D 1", {{0, 0, 0, 1, -1, -1, 0}, {-1, -1, 1, -1, 1, 0, 1}}},
      {"rising edge takes D 0", {{0, 0, 0, 0, -1, -1, 0}, {-1, -1, 1, -1, 0, 1, 1}}},
      {"D given with the edge", {{-1, -1, 0, -1, -1, -1, 0}, {-1, -1, 1, 0, 0, 1, 1}}},
      {"clock high again is no edge",
       {{-1, -1, 0, 1, -1, -1, 0}, {-1, -1, 1, -1, 1, 0, 1}, {-1, -1, 1, 0, 1, 0, 1}}},
      {"falling edge holds", {{-1, -1, 0, 1, -1, -1, 0}, {-1, -1, 1, -1, 1, 0, 1}, {-1, -1, 0, 0, 1, 0, 1}}},
      {"-1 keeps the clock low for the next edge",
       {{-1, -1, 0, 1, -1, -1, 0}, {-1, -1, -1, 0, -1, -1, 0}, {-1, -1, 1, -1, 0, 1, 1}}},
      {"same outputs again call nothing",
       {{-1, -1, 0, 1, -1, -1, 0}, {-1, -1, 1, -1, 1, 0, 1}, {-1, -1, 0, -1, 1, 0, 1}, {-1, -1, 1, -1, 1, 0, 1}}},
      {"clear holds against the clock", {{1, 0, 0, 1, 0, 1, 1}, {-1, -1, 1, -1, 0, 1, 1}, {0, -1, 0, -1, 0, 1, 1},
                                         {-1, -1, 1, -1, 1, 0, 2}}},
  };
  const DFlipFlopInterface intf = {changed};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dflipflop_config(1, &intf);
    changes = 0;
    EXPECT_EQ(dflipflop_output(1), -1);
    EXPECT_EQ(dflipflop_output_inverted(1), -1);
    for (const Step& s : c.steps) {
      dflipflop_update(1, s.clear, s.preset, s.clock, s.data);
      EXPECT_EQ(dflipflop_output(1), s.output);
      EXPECT_EQ(dflipflop_output_inverted(1), s.inverted);
      // An update that changes both outputs still counts as one callback.
      EXPECT_EQ(changes, s.changes);
    }
  }
}

TEST(devices_DFlipFlop, NumbersOutsideTheArrayAreIgnored) {
  const DFlipFlopInterface intf = {changed};
  dflipflop_config(0, &intf);
  dflipflop_config(4, &intf);
  dflipflop_config(-1, &intf);
  changes = 0;
  dflipflop_update(4, 0, 1, -1, -1);
  dflipflop_update(-1, 0, 1, -1, -1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(dflipflop_output(4), -1);
  EXPECT_EQ(dflipflop_output_inverted(-1), -1);
  // Number 0 does exist: it reads -1 because it was configured but never updated.
  EXPECT_EQ(dflipflop_output(0), -1);
  dflipflop_config(2, nullptr);  // no callback
  dflipflop_update(2, 0, 1, -1, -1);
  EXPECT_EQ(dflipflop_output(2), 1);
}

}  // namespace
