// What this core prints in the exercisers where it differs from the chip on
// purpose.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace z80test {

// Test name (without its dots) and the text that follows it on its line.
using ZexErrors = std::vector<std::pair<std::string, std::string>>;

// zexall checks the undocumented flag bits too.  This core's BIT takes bits
// 5 and 3 from the tested bit alone, for the registers and for (HL), where
// the chip takes them from the whole register and from an internal address
// latch: that test's CRC differs.  Every other test passes.
inline ZexErrors zexall_errors() {
  return {{"bit n,<b,c,d,e,h,l,(hl),a>", "  ERROR **** crc expected:5e020e98 found:e6624aeb\n\r"}};
}

}  // namespace z80test
