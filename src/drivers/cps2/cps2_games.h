// The CPS2 game records: the listed ones (cps2_game_records in driver.h), the
// ones defined but kept out of every list, and the nine input-port sets.
#pragma once

#include <array>

#include "driver.h"
#include "inptport.h"

// Three ports of 16 bits, each opened by its start entry, the code extension
// of "Service Mode" and the end entry.
constexpr int CPS2_INPUT_ENTRIES = 3 * 17 + 2;
using Cps2InputSet = std::array<InputPortDef, CPS2_INPUT_ENTRIES>;

// Named by the first record that uses each.
extern const Cps2InputSet input_ports_ssf2;
extern const Cps2InputSet input_ports_ecofghtr;
extern const Cps2InputSet input_ports_ddtod;
extern const Cps2InputSet input_ports_avsp;
extern const Cps2InputSet input_ports_cybotsj;
extern const Cps2InputSet input_ports_19xx;
extern const Cps2InputSet input_ports_qndream;
extern const Cps2InputSet input_ports_batcirj;
extern const Cps2InputSet input_ports_gwingj;

// The records no game list holds, null-terminated, parents before clones.
// Only tests reach them.
extern const GameRecord* const cps2_unlisted_records[];
