// What this core prints in the exercisers where it differs from the chip on
// purpose.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace z80test {

using ZexErrors = std::vector<std::pair<std::string, std::string>>;

// zexall checks the undocumented flag bits too.
inline ZexErrors zexall_errors() { return {}; }

}  // namespace z80test
