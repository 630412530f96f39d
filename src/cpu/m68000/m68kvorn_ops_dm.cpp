// Handlers of the second 68000-family core for the instructions D to M.
#include "cpu/m68000/m68kvorn_ops.h"

namespace {

// MOVEQ #d8,Dn: the sign-extended byte; X is kept.
void moveq() {
  M68020Context& c = m68020_context;
  const uint32_t v = uint32_t(int32_t(int8_t(c.opcode & 0xff)));
  c.regs[(c.opcode >> 9) & 7] = v;
  c.flag_n = v >> 24;
  c.flag_notz = v;
  c.flag_v = 0;
  c.flag_c = 0;
}

constexpr std::array kRows{
    m68020_row("moveq", "0111 rrr0 dddd dddd", moveq, {4, 4, 2}),
};

}  // namespace

const M68020RowSpan m68020_rows_dm = m68020_span(kRows);
