// Handlers of the second 68000-family core for the 68020 additions: the bit
// fields, CALLM, CHK, CHK2 and CMP2, CAS and CAS2, and EXTB.
#include <bit>
#include <cstdint>

#include "cpu/m68000/m68kvorn_ops_data.h"
#include "cpuintrf.h"
#include "osdepend.h"

using namespace m68020data;

namespace {

// ---- bit fields ----------------------------------------------------------------
// A field of 1 to 32 bits counted from the most significant end, in a data
// register (offset modulo 32, wrapping past bit 0) or in memory from a byte
// address and bit offset (the long at A, the spill byte at A + 4).

enum BitFieldOp : int { BFTST, BFEXTU, BFCHG, BFEXTS, BFCLR, BFFFO, BFSET, BFINS };

// Changes the field under mask m of v as the instruction does.
template <int Op> constexpr uint32_t bf_change(uint32_t v, uint32_t m) {
  if constexpr (Op == BFCHG) return v ^ m;
  else if constexpr (Op == BFCLR) return v & ~m;
  else return v | m;
}
constexpr bool bf_changes(int op) { return op == BFCHG || op == BFCLR || op == BFSET; }

// The field's value from G, the field at the top: logical or arithmetic
// shift by 32 - w.
template <int Op> inline uint32_t bf_value(uint32_t g, uint32_t w) {
  if constexpr (Op == BFEXTS) return uint32_t(int32_t(g) >> (32 - w));
  else return g >> (32 - w);
}

template <int Op, int M> struct BitField {
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    M68020Context& c = m68020_context;
    const uint32_t ext = m68020_fetch_16();
    const uint32_t raw_offset = (ext & 0x800) ? c.regs[(ext >> 6) & 7] : (ext >> 6) & 31;
    const uint32_t w = (((ext & 0x20) ? c.regs[ext & 7] : ext & 31) - 1) % 32 + 1;
    const uint32_t width_mask = ~(0xffffffffu >> (w - 1) >> 1);  // the top w bits
    uint32_t& reg = c.regs[(ext >> 12) & 7];
    c.flag_v = 0;
    c.flag_c = 0;
    if constexpr (M == DN) {
      const uint32_t o = raw_offset & 31;
      uint32_t& d = c.regs[opcode_reg()];
      const uint32_t mask = std::rotr(width_mask, int(o));
      if constexpr (Op == BFINS) {
        const uint32_t ins = reg << (32 - w);
        c.flag_n = ins >> 24;
        c.flag_notz = ins;
        d = (d & ~mask) | std::rotr(ins, int(o));
      } else {
        const uint32_t g = std::rotl(d, int(o));
        c.flag_n = g >> 24;
        c.flag_notz = g & width_mask;
        if constexpr (Op == BFEXTU || Op == BFEXTS) {
          reg = bf_value<Op>(g, w);
        } else if constexpr (Op == BFFFO) {
          reg = o + std::min(uint32_t(std::countl_zero(g & width_mask)), w);
        } else if constexpr (bf_changes(Op)) {
          d = bf_change<Op>(d, mask);
        }
      }
    } else {
      const uint32_t ea = m68020_ea_address<M, 4>(opcode_reg());
      const int32_t offset = int32_t(raw_offset);
      const uint32_t a = ea + uint32_t(offset >> 3);  // floor(o / 8)
      const uint32_t b = uint32_t(offset) & 7;
      const bool spill = b + w > 32;
      const uint32_t long_mask = width_mask >> b;
      const uint32_t byte_mask = (width_mask << (8 - b)) & 0xff;
      if constexpr (Op == BFINS) {
        const uint32_t ins = reg << (32 - w);
        c.flag_n = ins >> 24;
        c.flag_notz = ins;
        m68020_write_32(a, (m68020_read_32(a) & ~long_mask) | (ins >> b));
        if (spill) m68020_write_8(a + 4, (m68020_read_8(a + 4) & ~byte_mask) | ((ins << (8 - b)) & 0xff));
      } else if constexpr (Op == BFTST || bf_changes(Op)) {
        const uint32_t q = m68020_read_32(a);
        c.flag_n = (q << b) >> 24;
        c.flag_notz = q & long_mask;
        if constexpr (Op != BFTST) m68020_write_32(a, bf_change<Op>(q, long_mask));
        if (spill) {
          const uint32_t byte = m68020_read_8(a + 4);
          c.flag_notz |= byte & byte_mask;
          if constexpr (Op != BFTST) m68020_write_8(a + 4, bf_change<Op>(byte, byte_mask));
        }
      } else {
        uint32_t g = m68020_read_32(a) << b;
        if (spill) g |= m68020_read_8(a + 4) >> (8 - b);
        c.flag_n = g >> 24;
        c.flag_notz = g & width_mask;
        if constexpr (Op == BFFFO) reg = raw_offset + std::min(uint32_t(std::countl_zero(g & width_mask)), w);
        else reg = bf_value<Op>(g, w);
      }
    }
  }
};

// The 68020 counts by instruction and form: Dn, (An), (d16,An), (d8,An,Xn),
// (xxx).W, (xxx).L, (d16,PC), (d8,PC,Xn) (0: no row).
constexpr int kBitFieldModes[8] = {DN, AI, DI, IX, AW, AL, PCDI, PCIX};
constexpr uint8_t kBitFieldCycles[8][8] = {
    {6, 17, 18, 20, 17, 17, 18, 20},  {8, 19, 20, 22, 19, 19, 20, 22},  {12, 24, 25, 27, 24, 24, 0, 0},
    {8, 19, 20, 22, 19, 19, 20, 22},  {12, 24, 25, 27, 24, 24, 0, 0},   {18, 32, 33, 35, 32, 32, 33, 35},
    {12, 24, 25, 27, 24, 24, 0, 0},   {10, 21, 22, 24, 21, 21, 0, 0}};
template <int Op> constexpr auto bit_field_forms() {
  constexpr size_t n = bf_changes(Op) || Op == BFINS ? 6 : 8;
  std::array<M68020Form, n> f{};
  for (size_t i = 0; i < n; ++i) f[i] = {Op, kBitFieldModes[i], {0, 0, kBitFieldCycles[Op][i]}};
  return f;
}
template <int Op> inline constexpr auto kBitFieldForms = bit_field_forms<Op>();
constexpr M68020Pattern place_bit_field(M68020Pattern, int op, int mode) {
  return with_ea(0xe8c0 | uint32_t(op) << 8, 0xffc0, mode);
}
template <int Op> constexpr auto bit_field_rows(const char* mnemonic) {
  return m68020_family<BitField, kBitFieldForms<Op>, place_bit_field>(mnemonic, kNoPattern);
}

// ---- CALLM ---------------------------------------------------------------------------
// No module call: the operand's words are stepped over, then 2 more bytes.

template <int M, int> struct Callm {
  static void run() {
    if (m68020_kind_lacks<M68020_EC020_UP>()) return;
    m68020_ea_address<M, 4>(opcode_reg());
    m68020_context.pc += 2;
  }
};
constexpr M68020Form kCallmForms[] = {{AI, 0, {0, 0, 64}},   {DI, 0, {0, 0, 65}}, {IX, 0, {0, 0, 67}},
                                      {AW, 0, {0, 0, 64}},   {AL, 0, {0, 0, 64}}, {PCDI, 0, {0, 0, 65}},
                                      {PCIX, 0, {0, 0, 67}}};

// ---- CHK ------------------------------------------------------------------------------
// value < 0 or value > bound (signed) takes vector 6 with N from the sign;
// CHK.L logs a line on every kind before its kind test.

template <int S, int M> struct Chk {
  static void run() {
    M68020Context& c = m68020_context;
    if constexpr (S == 4) {
      errorlog_printf(M == DN ? "%08x: Chk 32d\n" : "%08x: Chk 32\n", activecpu_get_reg(CPU_REG_PC));
      if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    }
    const uint32_t d = c.regs[opcode_reg_high()];
    const uint32_t b = m68020_read_ea<M, S>(opcode_reg());
    const int64_t value = S == 2 ? int16_t(d) : int32_t(d);
    const int64_t bound = S == 2 ? int16_t(b) : int32_t(b);
    if (value >= 0 && value <= bound) return;
    c.flag_n = value < 0 ? 0x80 : 0;
    m68020_raise_trap(6);
  }
};
constexpr int kChkModes[11] = {DN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM};
constexpr M68020Cycles kChkWord[11] = {{10, 8, 8},   {14, 12, 12}, {14, 12, 12}, {16, 14, 13},
                                       {18, 16, 13}, {20, 18, 15}, {18, 16, 12}, {22, 20, 12},
                                       {18, 16, 13}, {20, 18, 15}, {14, 12, 10}};
constexpr uint8_t kChkLong020[11] = {8, 12, 12, 13, 13, 15, 12, 12, 13, 15, 12};
constexpr auto kChkForms = [] {
  std::array<M68020Form, 22> f{};
  for (size_t i = 0; i < 11; ++i) {
    f[i] = {2, kChkModes[i], kChkWord[i]};
    f[11 + i] = {4, kChkModes[i], {0, 0, kChkLong020[i]}};
  }
  return f;
}();
constexpr M68020Pattern place_chk(M68020Pattern, int size, int mode) {
  return with_ea(size == 2 ? 0x4180 : 0x4100, 0xf1c0, mode);
}

// ---- CHK2 and CMP2 ---------------------------------------------------------------------
// The bounds pair at EA, lower first, zero-extended; a data register's byte
// or word compares signed, an address register in full against the
// zero-extended bound (this core's documented rule), a long unsigned.

template <int S, int M> struct Chk2 {
  // Z and C of one test, d = minuend - subtrahend formed in 64 bits.
  static bool test(int64_t d, bool borrow) {
    M68020Context& c = m68020_context;
    const uint64_t u = uint64_t(d);
    const bool zero = S == 4 ? uint32_t(u) == 0 : (u & m68020_size_mask<S>) == 0;
    const bool carry = S == 4 ? borrow : (u >> (S * 8)) & 1;
    c.flag_notz = zero ? 0 : 1;
    c.flag_c = carry ? 0x100 : 0;
    return carry;
  }
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    M68020Context& c = m68020_context;
    const uint32_t ext = m68020_fetch_16();
    const uint32_t r = c.regs[ext >> 12];
    const uint32_t ea = m68020_ea_address<M, S>(opcode_reg());
    uint32_t lo, hi;
    if constexpr (m68020_is_pcrel_mode(M)) {
      lo = m68020_read_pcrel<S>(ea);
      hi = m68020_read_pcrel<S>(ea + S);
    } else {
      lo = read_mem<S>(ea);
      hi = read_mem<S>(ea + S);
    }
    int64_t value = r, lower = lo, upper = hi;
    if (S != 4 && !(ext & 0x8000)) {
      value = S == 1 ? int8_t(r) : int16_t(r);
      lower = S == 1 ? int8_t(lo) : int16_t(lo);
      upper = S == 1 ? int8_t(hi) : int16_t(hi);
    }
    const bool chk2 = ext & 0x800;
    if (test(value - lower, r < lo) || test(upper - value, hi < r)) {
      if (chk2) m68020_raise_trap(6);
    }
  }
};
constexpr M68020Form chk2_form(int size, int mode, uint8_t cycles) { return {size, mode, {0, 0, cycles}}; }
constexpr auto kChk2Forms = [] {
  constexpr int modes[7] = {AI, DI, IX, AW, AL, PCDI, PCIX};
  constexpr uint8_t cycles[7] = {22, 23, 25, 22, 22, 23, 23};
  std::array<M68020Form, 21> f{};
  for (size_t s = 0; s < 3; ++s)
    for (size_t i = 0; i < 7; ++i) f[7 * s + i] = chk2_form(1 << s, modes[i], cycles[i]);
  return f;
}();
constexpr M68020Pattern place_chk2(M68020Pattern, int size, int mode) {
  return with_ea(0x00c0 | size_field(size) << 9, 0xffc0, mode);
}

// ---- CAS and CAS2 -----------------------------------------------------------------------
// The flags of CMP Dc,<ea>; equal: Du written (3 cycles more before the
// first write), else the operand loaded into Dc.  No indivisible cycle.

template <int S, int M> struct Cas {
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    M68020Context& c = m68020_context;
    const uint32_t ext = m68020_fetch_16();
    const uint32_t ea = m68020_ea_address<M, S>(opcode_reg());
    const uint32_t m = read_mem<S>(ea);
    uint32_t& dc = c.regs[ext & 7];
    add_sub<S, true, false, true>(dc & m68020_size_mask<S>, m);
    if (c.flag_notz == 0) {
      m68020_charge(3);
      write_mem<S>(ea, c.regs[(ext >> 6) & 7]);
    } else {
      set_low<S>(dc, m);
    }
  }
};
constexpr auto kCasForms = [] {
  constexpr int modes[9] = {AI, PI, PD, DI, IX, AW, AL, PI7, PD7};
  constexpr uint8_t cycles[9] = {16, 16, 17, 17, 19, 16, 16, 16, 17};
  std::array<M68020Form, 23> f{};
  size_t n = 0;
  for (int size : {1, 2, 4})
    for (size_t i = 0; i < (size == 1 ? 9u : 7u); ++i) f[n++] = {size, modes[i], {0, 0, cycles[i]}};
  return f;
}();
constexpr M68020Pattern place_cas(M68020Pattern, int size, int mode) {
  return with_ea(0x08c0 | (size_field(size) + 1) << 9, 0xffc0, mode);
}

template <int S, int> struct Cas2 {
  // Dc loaded from the operand: a word into the low half, or sign-extended
  // when the address register bit of Rn is set.
  static void load(uint32_t& dc, uint32_t m, uint32_t rn) {
    if (S == 4) dc = m;
    else if (rn & 8) dc = m68020_sext16(m);
    else set_low<2>(dc, m);
  }
  static void run() {
    if (m68020_kind_lacks<M68020_020_ONLY>()) return;
    M68020Context& c = m68020_context;
    const uint32_t ext = m68020_fetch_32();
    const uint32_t rn1 = ext >> 28, rn2 = (ext >> 12) & 15;
    const uint32_t a1 = c.regs[rn1], a2 = c.regs[rn2];
    const uint32_t m1 = read_mem<S>(a1), m2 = read_mem<S>(a2);
    uint32_t& dc1 = c.regs[(ext >> 16) & 7];
    uint32_t& dc2 = c.regs[ext & 7];
    add_sub<S, true, false, true>(dc1 & m68020_size_mask<S>, m1);
    if (c.flag_notz == 0) {
      add_sub<S, true, false, true>(dc2 & m68020_size_mask<S>, m2);
      if (c.flag_notz == 0) {
        m68020_charge(3);
        write_mem<S>(a1, c.regs[(ext >> 22) & 7]);
        write_mem<S>(a2, c.regs[(ext >> 6) & 7]);
        return;
      }
    }
    load(dc1, m1, rn1);
    load(dc2, m2, rn2);
  }
};
constexpr M68020Form kCas2Forms[] = {{2, 0, {0, 0, 12}}, {4, 0, {0, 0, 12}}};
constexpr M68020Pattern place_cas2(M68020Pattern, int size, int) {
  return {0xffff, size == 2 ? 0x0cfcu : 0x0efcu};
}

// ---- EXTB ---------------------------------------------------------------------------------

void extb() {
  if (m68020_kind_lacks<M68020_020_ONLY>()) return;
  uint32_t& d = m68020_context.regs[opcode_reg()];
  d = m68020_sext8(d);
  set_logic_flags<4>(d);
}
constexpr std::array kExtb{m68020_row("extb", "0100 1001 1100 0rrr", extb, {0, 0, 4})};

constexpr auto kRows = m68020_join(
    bit_field_rows<BFTST>("bftst"), bit_field_rows<BFEXTU>("bfextu"), bit_field_rows<BFCHG>("bfchg"),
    bit_field_rows<BFEXTS>("bfexts"), bit_field_rows<BFCLR>("bfclr"), bit_field_rows<BFFFO>("bfffo"),
    bit_field_rows<BFSET>("bfset"), bit_field_rows<BFINS>("bfins"),
    m68020_family<Callm, kCallmForms, m68020_place_mode>("callm", m68020_pattern("0000 0110 11ee eeee")),
    m68020_family<Chk, kChkForms, place_chk>("chk", kNoPattern),
    m68020_family<Chk2, kChk2Forms, place_chk2>("chk2", kNoPattern),
    m68020_family<Cas, kCasForms, place_cas>("cas", kNoPattern),
    m68020_family<Cas2, kCas2Forms, place_cas2>("cas2", kNoPattern), kExtb);

}  // namespace

const M68020RowSpan m68020_rows_checks = m68020_span(kRows);
