// Handlers of the second 68000-family core for the instructions N to Z.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

void nop() {}

constexpr std::array kRows{
    m68020_row("nop", "0100 1110 0111 0001", nop, {4, 4, 2}),
};

}  // namespace

const M68020RowSpan m68020_rows_nz = m68020_span(kRows);
