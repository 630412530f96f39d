// Handlers of the second 68000-family core for the instructions A to C.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

// BKPT #n: no breakpoint acknowledge cycle; illegal on every kind.
void bkpt() { m68020_raise_illegal(); }

// Coprocessor words: nothing on the 68020 (the opcode word alone is taken);
// the line 1111 exception on kinds without a coprocessor interface.
void coprocessor() {
  if (m68020_context.kind_bit & M68020_BIT_68020) return;
  m68020_raise_line_f();
}

constexpr std::array kRows{
    m68020_row("bkpt", "0100 1000 0100 1nnn", bkpt, {0, 10, 10}),
    m68020_row("cpgen", "1111 ccc0 00ee eeee", coprocessor, {0, 0, 4}),
    m68020_row("cpscc", "1111 ccc0 01ee eeee", coprocessor, {0, 0, 4}),
    m68020_row("cpdbcc", "1111 ccc0 0100 1rrr", coprocessor, {0, 0, 4}),
    m68020_row("cptrapcc", "1111 ccc0 0111 1ooo", coprocessor, {0, 0, 4}),
    m68020_row("cpbcc", "1111 ccc0 1sdd dddd", coprocessor, {0, 0, 4}),
};

}  // namespace

const M68020RowSpan m68020_rows_ac = m68020_span(kRows);
