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

// ---- Bcc, BRA, BSR ----------------------------------------------------------
// Condition 0 is BRA, 1 BSR.  The displacement counts from the word after
// the opcode; only the long forms re-point the opcode base.

enum BranchSize : int { BYTE_DISP = 1, WORD_DISP = 2, LONG_DISP = 4 };

template <int CC, int Size> struct Branch {
  static void run() {
    M68020Context& c = m68020_context;
    if constexpr (Size == LONG_DISP) {
      if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    }
    const uint32_t base = c.pc;
    uint32_t disp;
    if constexpr (Size == BYTE_DISP) disp = m68020_sext8(c.opcode);
    else if constexpr (Size == WORD_DISP) disp = m68020_sext16(m68020_fetch_16());
    else disp = m68020_fetch_32();
    const uint32_t target = base + disp;
    if constexpr (CC == 0 || CC == 1) {
      if constexpr (CC == 1) m68020_push_32(c.pc);
      if constexpr (Size == LONG_DISP) m68020_jump(target);
      else c.pc = target;
      if constexpr (CC == 0) {
        if (c.pc == c.prev_pc) m68000_cycles_left = 0;  // a branch to itself ends the slice
      }
    } else if (m68020_condition_is<CC>()) {
      if constexpr (Size == LONG_DISP) m68020_jump(target);
      else c.pc = target;
    } else {
      if constexpr (Size == BYTE_DISP) m68020_charge(c.tuning[M68020_TUNE_BCC_BYTE_FALSE]);
      else if constexpr (Size == WORD_DISP) m68020_charge(c.tuning[M68020_TUNE_BCC_WORD_FALSE]);
    }
  }
};

constexpr M68020Pattern place_branch(M68020Pattern, int cc, int size) {
  const M68020Pattern p = size == BYTE_DISP   ? m68020_pattern("0110 0000 dddd dddd")
                          : size == WORD_DISP ? m68020_pattern("0110 0000 0000 0000")
                                              : m68020_pattern("0110 0000 1111 1111");
  return m68020_with_condition({p.mask & ~0x0f00u, p.match}, cc);
}

constexpr auto make_branch_forms(int size, M68020Cycles bra, M68020Cycles bsr, M68020Cycles bcc) {
  std::array<M68020Form, 16> f{};
  for (int cc = 0; cc < 16; ++cc) f[size_t(cc)] = {cc, size, cc == 0 ? bra : cc == 1 ? bsr : bcc};
  return f;
}
constexpr auto kBranchByte = make_branch_forms(BYTE_DISP, {10, 10, 10}, {18, 18, 7}, {8, 8, 6});
constexpr auto kBranchWord = make_branch_forms(WORD_DISP, {10, 10, 10}, {18, 18, 7}, {10, 10, 6});
constexpr auto kBranchLong = make_branch_forms(LONG_DISP, {0, 0, 10}, {0, 0, 7}, {0, 0, 6});

constexpr std::array kOtherRows{
    m68020_row("bkpt", "0100 1000 0100 1nnn", bkpt, {0, 10, 10}),
    m68020_row("cpgen", "1111 ccc0 00ee eeee", coprocessor, {0, 0, 4}),
    m68020_row("cpscc", "1111 ccc0 01ee eeee", coprocessor, {0, 0, 4}),
    m68020_row("cpdbcc", "1111 ccc0 0100 1rrr", coprocessor, {0, 0, 4}),
    m68020_row("cptrapcc", "1111 ccc0 0111 1ooo", coprocessor, {0, 0, 4}),
    m68020_row("cpbcc", "1111 ccc0 1sdd dddd", coprocessor, {0, 0, 4}),
};

constexpr auto kRows = m68020_join(m68020_family<Branch, kBranchByte, place_branch>("bcc", kNoPattern),
                                   m68020_family<Branch, kBranchWord, place_branch>("bcc", kNoPattern),
                                   m68020_family<Branch, kBranchLong, place_branch>("bcc", kNoPattern), kOtherRows);

}  // namespace

const M68020RowSpan m68020_rows_ac = m68020_span(kRows);
