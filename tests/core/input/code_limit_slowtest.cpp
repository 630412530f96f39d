// The code table fills up below the markers: a cfg full of unknown host
// codes cannot make a code that reads as CODE_NONE or CODE_NOT.
#include "input_fixture.h"

using namespace vorn_test;

namespace {

using InputCodeLimitTest = InputTest;

TEST_F(InputCodeLimitTest, TableStopsGrowingBelowTheMarkers) {
  ControlCode last = CODE_NONE;
  uint32_t host = 0x1000;
  for (;; host++) {
    const ControlCode c = code_from_saved(0x20000000u + host);
    if (c == CODE_NONE) break;
    ASSERT_LT(c, CODE_NONE);
    last = c;
  }
  EXPECT_EQ(last, CODE_NONE - 1);
  EXPECT_EQ(code_table_count(), CODE_NONE);
  EXPECT_EQ(code_from_host_joy(0x0101), joycode(0, JOYCODE_BUTTON1)) << "standard codes still resolve";
  EXPECT_EQ(code_from_saved(0x20000000u + 0x1000), CODE_STANDARD_COUNT) << "known host codes still resolve";
  code_table_add_host_codes();  // nothing more fits; nothing breaks
  EXPECT_EQ(code_table_count(), CODE_NONE);
}

}  // namespace
