// Handlers of the second 68000-family core for MOVE, MOVEA, MOVEM, MOVEP
// and MOVES.
#include "cpu/m68000/m68kvorn_ops_data.h"

using namespace m68020data;

namespace {

// ---- MOVE and MOVEA ------------------------------------------------------------
// The source is read completely (extension words, register step, read)
// before the destination's words are taken; flags after the write.

template <int SizeSource, int Dest> struct Move {
  // The first template argument packs two values: the operand size (1, 2 or 4) in the low three
  // bits and the source mode above them. The form tables build it as s << 3 | size, and place_move
  // takes it apart the same way.
  static constexpr int S = SizeSource & 7, Source = SizeSource >> 3;
  static void run() {
    M68020Context& c = m68020_context;
    const uint32_t v = m68020_read_ea<Source, S>(opcode_reg());
    if constexpr (Dest == AN) {
      // A word moved to An fills the whole register, so 0x8000 becomes 0xffff8000. This branch
      // sets no flags, and a condition tested after MOVEA still sees the earlier result.
      c.regs[8 + opcode_reg_high()] = S == 2 ? m68020_sext16(v) : v;
    } else {
      uint32_t addr = 0;
      // The destination address is worked out once and handed to the write; for a register
      // destination addr stays 0.
      if constexpr (m68020_is_memory_mode(Dest)) addr = m68020_ea_address<Dest, S>(opcode_reg_high());
      m68020_write_ea<Dest, S>(opcode_reg_high(), addr, v);
      set_logic_flags<S>(v);
    }
  }
};

// The byte lists leave out AN, which has no byte access, and hold PI7 and PD7 apart because A7
// moves by 2 for a byte to stay even. Words and longs step A7 like the other address registers, so
// their lists need no such entries.
constexpr int kByteSources[] = {DN, AI, PI, PI7, PD, PD7, DI, IX, AW, AL, PCDI, PCIX, IMM};
constexpr int kWordSources[] = {DN, AN, AI, PI, PD, DI, IX, AW, AL, PCDI, PCIX, IMM};
constexpr int kByteDests[] = {DN, AI, PI, PI7, PD, PD7, DI, IX, AW, AL};
constexpr int kWordDests[] = {DN, AI, PI, PD, DI, IX, AW, AL};

// The cycle rule of a move: 4 + source + destination time on the 68000 and
// 68010 (a long to -(An) 2 more on the 68010), source + destination on the
// 68020 class.  MOVEA counts as a move to Dn.
constexpr M68020Cycles move_cycles(int size, int source, int dest) {
  const int d = dest == AN ? DN : dest;
  const int extra010 = size == 4 && (d == PD || d == PD7) ? 2 : 0;
  return {uint8_t(4 + source_time(C00, size, source) + dest_time(C00, size, d)),
          uint8_t(4 + source_time(C10, size, source) + dest_time(C10, size, d) + extra010),
          uint8_t(source_time(C20, size, source) + dest_time(C20, size, d))};
}

// 13 * 10 byte pairs plus 2 * 12 * 8 word and long pairs make 322 rows. The loops of kMoveForms
// fill exactly this many, so a change to their nesting has to be matched here.
constexpr size_t kMoveRowCount =
    std::size(kByteSources) * std::size(kByteDests) + 2 * std::size(kWordSources) * std::size(kWordDests);

constexpr auto kMoveForms = [] {
  std::array<M68020Form, kMoveRowCount> f{};
  size_t i = 0;
  for (int s : kByteSources)
    for (int d : kByteDests) f[i++] = {s << 3 | 1, d, move_cycles(1, s, d)};
  for (int size : {2, 4})
    for (int s : kWordSources)
      for (int d : kWordDests) f[i++] = {s << 3 | size, d, move_cycles(size, s, d)};
  return f;
}();
constexpr auto kMoveaForms = [] {
  std::array<M68020Form, 2 * std::size(kWordSources)> f{};
  size_t i = 0;
  for (int size : {2, 4})
    for (int s : kWordSources) f[i++] = {s << 3 | size, AN, move_cycles(size, s, AN)};
  return f;
}();

// Opcode 00ss RRRM MMmm mrrr: the destination's mode field mirrored into
// bits 11-6.
constexpr M68020Pattern place_move(M68020Pattern, int size_source, int dest) {
  const int size = size_source & 7;
  // MOVE has a size code of its own in bits 13-12: 01 for byte, 11 for word, 10 for long.
  const uint32_t size_bits = size == 1 ? 0x1000 : size == 2 ? 0x3000 : 0x2000;
  const M68020ModeField s = m68020_mode_field(size_source >> 3);
  const M68020ModeField d = m68020_mode_field(dest);
  // The low three bits of the field go to bits 11-9 and the upper three to bits 8-6. A field of
  // 0x39 (mode 7, register 1) becomes 0x200 | 0x1c0 = 0x3c0.
  const uint32_t d_field = (d.field & 7) << 9 | (d.field >> 3) << 6;
  // The mask is mirrored in the same way, so register bits left open in it stay open at bits 11-9
  // of the opcode.
  const uint32_t d_mask = (d.mask & 7) << 9 | (d.mask >> 3) << 6;
  return {0xf000 | d_mask | s.mask, size_bits | d_field | s.field};
}

// ---- MOVEM -----------------------------------------------------------------------
// The mask word comes first; registers go in mask order; the cost per
// register is charged after the transfers.

template <int S> inline void charge_per_register(int n) {
  const M68020Context& c = m68020_context;
  // The cost is a shift taken from the current tuning by operand size: with a shift of 2, five
  // registers cost 20 cycles. An empty mask charges nothing beyond the row's own cycles.
  m68020_charge(n << c.tuning[S == 2 ? M68020_TUNE_MOVEM_WORD_SHIFT : M68020_TUNE_MOVEM_LONG_SHIFT]);
}

template <int S, int M> struct MovemToMemory {
  static void run() {
    M68020Context& c = m68020_context;
    // The mask has to be fetched before the address is worked out, since the extension words of
    // the address follow it in the instruction stream.
    const uint32_t mask = m68020_fetch_16();
    int n = 0;
    // With -(An) the mask is reversed: bit 0 stands for A7 and bit 15 for D0, so the registers end
    // up in memory in the same order as with the other modes. A long move with mask 0x0003 and A0
    // at 0x1000 puts A7 at 0xffc and A6 at 0xff8, and leaves A0 at 0xff8.
    if constexpr (M == PD) {
      uint32_t& an = c.regs[8 + opcode_reg()];
      const uint32_t start = an;
      uint32_t a = start;
      for (int i = 0; i < 16; ++i) {
        if (!(mask & (1u << i))) continue;
        a -= S;
        const int r = 15 - i;
        write_mem<S>(a, r == int(8 + opcode_reg()) ? start : c.regs[r]);
        ++n;
      }
      // An changes only here, after the transfers; if An itself is in the list, the value stored
      // for it is the one from before the instruction.
      an = a;
    } else {
      uint32_t a = m68020_ea_address<M, S>(opcode_reg());
      for (int i = 0; i < 16; ++i) {
        if (!(mask & (1u << i))) continue;
        write_mem<S>(a, c.regs[i]);
        a += S;
        ++n;
      }
    }
    charge_per_register<S>(n);
  }
};

template <int S, int M> struct MovemToRegisters {
  static void run() {
    M68020Context& c = m68020_context;
    const uint32_t mask = m68020_fetch_16();
    // (An)+ is handled by hand because An has to advance by the number of registers moved, not by
    // one operand. The running address is a local copy, so loading a base register in mid-loop
    // doesn't disturb the later reads.
    uint32_t a = M == PI ? c.regs[8 + opcode_reg()] : m68020_ea_address<M, S>(opcode_reg());
    int n = 0;
    for (int i = 0; i < 16; ++i) {
      if (!(mask & (1u << i))) continue;
      uint32_t v;
      if constexpr (m68020_is_pcrel_mode(M)) v = m68020_read_pcrel<S>(a);
      else v = read_mem<S>(a);
      // Words are sign-extended into data registers as well as address registers, so the upper
      // half of Dn is replaced too.
      c.regs[i] = S == 2 ? m68020_sext16(v) : v;
      a += S;
      ++n;
    }
    // This comes after the loop, so when An is also in the list the final address overwrites the
    // value just loaded into it.
    if constexpr (M == PI) c.regs[8 + opcode_reg()] = a;
    charge_per_register<S>(n);
  }
};

// Each form holds size, mode and the cycles for 68000, 68010 and 68020 class, without the cost per
// register that charge_per_register adds.
constexpr M68020Form kMovemOutWord[] = {{2, AI, {12, 12, 8}},  {2, PD, {8, 8, 4}},   {2, DI, {16, 16, 9}},
                                        {2, IX, {18, 18, 11}}, {2, AW, {16, 16, 8}}, {2, AL, {20, 20, 8}}};
constexpr M68020Form kMovemOutLong[] = {{4, AI, {16, 16, 8}},  {4, PD, {8, 8, 4}},   {4, DI, {20, 20, 9}},
                                        {4, IX, {22, 22, 11}}, {4, AW, {20, 20, 8}}, {4, AL, {24, 24, 8}}};
constexpr M68020Form kMovemInWord[] = {{2, AI, {16, 16, 12}},  {2, PI, {12, 12, 8}},  {2, DI, {20, 20, 13}},
                                       {2, IX, {22, 22, 15}},  {2, AW, {20, 20, 12}}, {2, AL, {24, 24, 12}},
                                       {2, PCDI, {16, 16, 9}}, {2, PCIX, {18, 18, 11}}};
constexpr M68020Form kMovemInLong[] = {{4, AI, {20, 20, 12}},  {4, PI, {12, 12, 8}},  {4, DI, {24, 24, 13}},
                                       {4, IX, {26, 26, 15}},  {4, AW, {24, 24, 12}}, {4, AL, {28, 28, 12}},
                                       {4, PCDI, {20, 20, 9}}, {4, PCIX, {22, 22, 11}}};

constexpr M68020Pattern place_movem(M68020Pattern p, int size, int mode) {
  // Bit 6 tells long from word: the store pattern 0x4880 becomes 0x48c0 for longs.
  return with_ea(p.match | (size == 4 ? 0x40u : 0u), 0xffc0, mode);
}

// ---- MOVEP -----------------------------------------------------------------------
// Every second byte from (d16,Ay), the most significant first.

template <int S, int ToMemory> struct Movep {
  static void run() {
    M68020Context& c = m68020_context;
    const uint32_t a = c.regs[8 + opcode_reg()] + m68020_sext16(m68020_fetch_16());
    uint32_t& d = c.regs[opcode_reg_high()];
    constexpr int bytes = S;
    if constexpr (ToMemory) {
      // A long 0x11223344 goes out as 0x11 at a, 0x22 at a + 2, 0x33 at a + 4 and 0x44 at a + 6;
      // the bytes between are not touched.
      for (int i = 0; i < bytes; ++i) m68020_write_8(a + 2 * uint32_t(i), d >> (8 * (bytes - 1 - i)));
    } else {
      uint32_t v = 0;
      for (int i = 0; i < bytes; ++i) v = v << 8 | m68020_read_8(a + 2 * uint32_t(i));
      // A word load replaces just the low half of Dn. MOVEP sets no flags in either direction.
      set_low<S>(d, v);
    }
  }
};
constexpr M68020Form kMovepForms[] = {
    {2, 0, {16, 16, 12}}, {4, 0, {24, 24, 18}}, {2, 1, {16, 16, 11}}, {4, 1, {24, 24, 17}}};
constexpr M68020Pattern place_movep(M68020Pattern, int size, int to_memory) {
  // The two bits give 0x0108 for a word load, 0x0148 for a long load, 0x0188 for a word store and
  // 0x01c8 for a long store.
  const uint32_t op = (to_memory ? 2u : 0u) | (size == 4 ? 1u : 0u);
  return {0xf1f8, 0x0108 | op << 6};
}

// ---- MOVES -----------------------------------------------------------------------
// Ordinary memory, whatever SFC and DFC hold; 2 more cycles on the 68020
// kinds for every long and for byte and word reads.

template <int S, int M> struct Moves {
  static void run() {
    // Both checks come before the extension word is fetched, so a refused MOVES changes no
    // register and touches no operand.
    if (m68020_kind_lacks<M68020_010_UP>()) return;
    if (m68020_privilege_violation()) return;
    M68020Context& c = m68020_context;
    const uint32_t ext = m68020_fetch_16();
    const uint32_t a = m68020_ea_address<M, S>(opcode_reg());
    // The top four bits of the extension word index the whole register file, 0-7 for Dn and 8-15
    // for An. As r is a reference read after the address is worked out, a step of the same
    // register would show in the value stored.
    uint32_t& r = c.regs[ext >> 12];
    const bool to_memory = ext & 0x800;
    if (to_memory) {
      write_mem<S>(a, r);
    } else {
      const uint32_t v = read_mem<S>(a);
      // Bit 15 marks an address register, which is loaded sign-extended to 32 bits; a data
      // register keeps the bits above the operand size.
      if (ext & 0x8000) r = S == 1 ? m68020_sext8(v) : S == 2 ? m68020_sext16(v) : v;
      else set_low<S>(r, v);
    }
    if ((c.kind_bit & M68020_EC020_UP) && (S == 4 || !to_memory)) m68020_charge(2);
  }
};

constexpr auto moves_forms(int size) {
  struct Cell {
    int mode;
    uint8_t byte_word, lng;
    uint8_t c20;
  };
  // PI7 and PD7 must stay last: the word and long tables copy the first seven cells and so drop
  // them, while the byte table takes all nine.
  constexpr Cell cells[] = {{AI, 18, 22, 9},  {PI, 18, 22, 9},  {PD, 20, 28, 10}, {DI, 26, 32, 10},
                            {IX, 30, 36, 12}, {AW, 26, 32, 9},  {AL, 30, 36, 9},  {PI7, 18, 22, 9},
                            {PD7, 20, 28, 10}};
  std::array<M68020Form, 9> f{};
  for (size_t i = 0; i < 9; ++i)
    f[i] = {size, cells[i].mode, {0, size == 4 ? cells[i].lng : cells[i].byte_word, cells[i].c20}};
  return f;
}
constexpr auto kMovesByte = moves_forms(1);
constexpr auto kMovesWord = [] {
  std::array<M68020Form, 7> f{};
  std::copy_n(moves_forms(2).begin(), 7, f.begin());
  return f;
}();
constexpr auto kMovesLong = [] {
  std::array<M68020Form, 7> f{};
  std::copy_n(moves_forms(4).begin(), 7, f.begin());
  return f;
}();
constexpr M68020Pattern place_moves(M68020Pattern, int size, int mode) {
  return with_ea(0x0e00 | size_field(size) << 6, 0xffc0, mode);
}

// MOVEM passes a base pattern that place_movem completes; the other families pass kNoPattern, as
// their place functions ignore that argument and build mask and match from the form alone.
constexpr auto kRows = m68020_join(
    m68020_family<Move, kMoveForms, place_move>("move", kNoPattern),
    m68020_family<Move, kMoveaForms, place_move>("movea", kNoPattern),
    m68020_family<MovemToMemory, kMovemOutWord, place_movem>("movem", m68020_pattern("0100 1000 10ee eeee")),
    m68020_family<MovemToMemory, kMovemOutLong, place_movem>("movem", m68020_pattern("0100 1000 10ee eeee")),
    m68020_family<MovemToRegisters, kMovemInWord, place_movem>("movem", m68020_pattern("0100 1100 10ee eeee")),
    m68020_family<MovemToRegisters, kMovemInLong, place_movem>("movem", m68020_pattern("0100 1100 10ee eeee")),
    m68020_family<Movep, kMovepForms, place_movep>("movep", kNoPattern),
    m68020_family<Moves, kMovesByte, place_moves>("moves", kNoPattern),
    m68020_family<Moves, kMovesWord, place_moves>("moves", kNoPattern),
    m68020_family<Moves, kMovesLong, place_moves>("moves", kNoPattern));

}  // namespace

const M68020RowSpan m68020_rows_move = m68020_span(kRows);
