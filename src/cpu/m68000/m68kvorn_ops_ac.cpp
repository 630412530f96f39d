// Handlers of the second 68000-family core for the instructions A to C.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

constexpr std::array<M68020RowDef, 0> kRows{};

}  // namespace

const M68020RowSpan m68020_rows_ac = m68020_span(kRows);
