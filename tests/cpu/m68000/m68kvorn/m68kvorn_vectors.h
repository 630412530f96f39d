// The public 68000 single-instruction vectors on the second 68000-family
// core's 68000 kind: each case set up on 16 MB of flat RAM, one instruction
// run, the result compared under the exclusion rules and cycle exemptions
// below.  A rule names its files, what it frees and the behaviour of this
// core that differs from the 68000 on purpose; whatever no rule frees must
// match, stray writes included.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cpu/m68000/m68k_vector_reader.h"
#include "cpu/m68000/m68kvorn/m68kvorn_flat.h"

namespace m68020vec {

using m68kvec::Case;
using m68kvec::State;
using m68020test::FlatRam32;

// The files of the instructions this core has so far.
inline const std::vector<std::string>& files() {
  // Each name is the stem of a vector file and is also matched exactly, case included, against the
  // file fields of rules() and cycle_forms(). A name spelled differently there would silently lose
  // its exemptions.
  static const std::vector<std::string> f = {
      "Bcc",        "BSR",        "DBcc",          "JMP",           "JSR",         "LEA",        "LINK",
      "UNLINK",     "PEA",        "RTE",           "RTR",           "RTS",         "Scc",        "TRAP",
      "TRAPV",      "RESET",      "STOP",          "NOP",           "EXG",         "EXT.w",      "EXT.l",
      "MOVE.q",     "ILLEGAL_LINEA", "ILLEGAL_LINEF", "MOVEtoSR",   "MOVEfromSR",  "MOVEtoCCR",  "MOVEtoUSP",
      "MOVEfromUSP",
      // data movement and integer arithmetic
      "MOVE.b", "MOVE.w", "MOVE.l", "MOVEA.w", "MOVEA.l", "MOVEM.w", "MOVEM.l", "MOVEP.w", "MOVEP.l", "ADD.b",
      "ADD.w", "ADD.l", "ADDA.w", "ADDA.l", "ADDX.b", "ADDX.w", "ADDX.l", "SUB.b", "SUB.w", "SUB.l", "SUBA.w",
      "SUBA.l", "SUBX.b", "SUBX.w", "SUBX.l", "CMP.b", "CMP.w", "CMP.l", "CMPA.w", "CMPA.l", "CLR.b", "CLR.w",
      "CLR.l", "NEG.b", "NEG.w", "NEG.l", "NEGX.b", "NEGX.w", "NEGX.l", "NOT.b", "NOT.w", "NOT.l", "TST.b",
      "TST.w", "TST.l", "TAS", "SWAP",
      // logic, shifts and rotates, bits, multiply, divide and decimal
      "AND.b", "AND.w", "AND.l", "OR.b", "OR.w", "OR.l", "EOR.b", "EOR.w", "EOR.l", "ANDItoCCR", "ANDItoSR",
      "ORItoCCR", "ORItoSR", "EORItoCCR", "EORItoSR", "ASL.b", "ASL.w", "ASL.l", "ASR.b", "ASR.w", "ASR.l",
      "LSL.b", "LSL.w", "LSL.l", "LSR.b", "LSR.w", "LSR.l", "ROL.b", "ROL.w", "ROL.l", "ROR.b", "ROR.w", "ROR.l",
      "ROXL.b", "ROXL.w", "ROXL.l", "ROXR.b", "ROXR.w", "ROXR.l", "BCHG", "BCLR", "BSET", "BTST", "MULS", "MULU",
      "DIVS", "DIVU", "ABCD", "SBCD", "NBCD",
      // the 68020 additions
      "CHK"};
  return f;
}

// The state after one instruction in the layout of the vectors: USP and SSP are kept apart from
// A0-A6, whichever of them was the active A7.
struct Outcome {
  uint32_t d[8], a[7], usp, ssp, sr, pc;
  int cycles = 0;
  struct Word {
    uint32_t address;
    uint16_t ours, expected;
  };
  std::vector<Word> memory;     // listed words that differ
  std::vector<uint32_t> stray;  // words written that the vector does not list
};

inline uint32_t opcode(const Case& c) { return c.initial.prefetch[0]; }
// The vectors' pc stands past the two prefetched words, so the instruction is 4 bytes earlier: pc
// 0x1004 means an instruction at 0x1000. Addresses have 24 bits and wrap.
inline uint32_t instruction_address(const State& s) { return (s.pc - 4) & 0xffffff; }
// Whether the case ends at the next instruction (no branch, no exception).
inline bool falls_through(const Case& c, uint32_t length) {
  // The length is in bytes and includes extension words. stops() passes 0 because a STOP that
  // stops ends with the vector's pc unchanged: it already stood just after the 4-byte instruction.
  return instruction_address(c.final) == ((instruction_address(c.initial) + length) & 0xffffff);
}

// Whether a STOP runs (in supervisor state) and stops.
inline bool stops(const Case& c) { return (c.initial.sr & 0x2000) && falls_through(c, 0); }

// What a rule frees in one case.
struct Freed {
  bool skip = false;         // the case as a whole
  bool pushed_long = false;  // the long below the initial A7
  bool pc_unprefetched = false;  // the vector's pc is the PC itself, not 4 past it
  uint32_t sr_bits = 0;        // bits of the final SR
  uint32_t frame_sr_bits = 0;  // bits of the SR word stacked at the final SSP
};
// A rule is asked about each case of its files and returns an empty Freed when it does not apply.
// The files field is a comma-separated list without spaces, as covers() expects.
struct Rule {
  const char* id;
  const char* files;
  const char* reason;
  Freed (*frees)(const Case&);
};

// Helpers of the rules below.
constexpr uint32_t kCcrN = 8, kCcrZ = 4, kCcrV = 2, kCcrC = 1, kCcrAll = 0x1f;

// The bytes the case reads one at a time, in order (words are prefetches
// or word operands).
inline std::vector<uint32_t> byte_reads(const Case& c) {
  std::vector<uint32_t> b;
  for (const Case::Read& r : c.reads)
    if (r.upper != r.lower) b.push_back(r.byte());
  return b;
}
// Looks at the low byte only. 0x9a fails on its low digit and 0xa0 on its high digit, while 0x99
// passes.
inline bool has_non_decimal_digit(uint32_t v) { return (v & 0x0f) > 9 || (v & 0xf0) > 0x90; }
// The decimal operands: the low bytes of the registers of a register form,
// else the bytes read.
inline bool decimal_operand_above_9(const Case& c) {
  const uint32_t op = opcode(c);
  std::vector<uint32_t> operands;
  if ((op & 0xffc0) == 0x4800) {  // NBCD
    if ((op & 0x38) == 0) operands.push_back(c.initial.d[op & 7] & 0xff);
    else operands = byte_reads(c);
  } else if (op & 8) {
    // Bit 3 selects the -(Ay),-(Ax) form, where both operands come from memory.
    operands = byte_reads(c);
  } else {
    // The source register is in bits 0-2 and the destination in bits 9-11.
    operands = {c.initial.d[op & 7] & 0xff, c.initial.d[(op >> 9) & 7] & 0xff};
  }
  for (uint32_t v : operands)
    if (has_non_decimal_digit(v)) return true;
  return false;
}
// A division that took the zero-divide exception: it read vector 5.
inline bool zero_divide(const Case& c) {
  // The 16-bit bus reads the vector long at 5 * 4 = 0x14 as two words, at 0x14 and 0x16. Both must
  // be seen, since an ordinary operand could lie at one of them.
  bool low = false, high = false;
  for (const Case::Read& r : c.reads) {
    low |= r.address == 0x14;
    high |= r.address == 0x16;
  }
  return low && high && (c.final.sr & 0x2000);
}
// The zero-divide test comes first because V after that exception says nothing about overflow.
inline bool division_overflow(const Case& c) { return !zero_divide(c) && (c.final.sr & kCcrV); }
// Whether a CHK case took its exception: the frame of 6 bytes (with a step
// of A7 by 2 for (A7)+ or -(A7) in supervisor state) lies below the SSP.
inline bool chk_trapped(const Case& c) {
  // The frame is SR and PC, 2 + 4 = 6 bytes. A step of (A7)+ makes the difference 4 and one of
  // -(A7) makes it 8. Without the exception the step alone gives 2 or, wrapped to 24 bits,
  // 0xfffffe, and neither is accepted.
  const uint32_t d = (c.initial.ssp - c.final.ssp) & 0xffffff;
  return d == 4 || d == 6 || d == 8;
}

inline const std::vector<Rule>& rules() {
  // The position in this list is the rule's number in Verdict::rules_used and
  // FileResult::per_rule. Several rules may apply to one case, and judge() combines what they
  // free.
  static const std::vector<Rule> r = {
      {"bcc-ff", "Bcc,BSR",
       "on this core's 68000 kind a displacement byte of 0xFF selects the 68020's 32-bit form, which the "
       "kind lacks: it takes the illegal-instruction exception instead of branching by -1",
       [](const Case& c) {
         Freed f;
         // The whole case is left out because taking an exception changes the PC, the stack and
         // the SR together.
         f.skip = (opcode(c) & 0xff) == 0xff;
         return f;
       }},
      {"link-a7", "LINK", "this core's LINK A7 pushes the decremented A7 (the 68000 the value before it)",
       [](const Case& c) {
         Freed f;
         f.pushed_long = (opcode(c) & 7) == 7;
         return f;
       }},
      {"stop-pc", "STOP",
       "a STOP that stops has fetched no further word, so the vector's pc is the address after STOP, "
       "which is where this core's PC stands",
       [](const Case& c) {
         Freed f;
         f.pc_unprefetched = stops(c);
         return f;
       }},
      {"bcd-nv", "ABCD,SBCD,NBCD",
       "this core's decimal instructions leave V and set N from the result byte, flags the manual calls "
       "undefined",
       [](const Case&) {
         Freed f;
         f.sr_bits = kCcrN | kCcrV;
         return f;
       }},
      {"bcd-digits", "ABCD,SBCD,NBCD",
       "operands with a digit above 9 run through this core's documented decimal steps, which differ from the "
       "68000's on such digits",
       [](const Case& c) {
         Freed f;
         // The bcd-nv rule still counts such a case as its own, since a skip does not stop the
         // other rules from being asked.
         f.skip = decimal_operand_above_9(c);
         return f;
       }},
      {"div-overflow", "DIVS,DIVU",
       "after a division overflow this core sets V alone and keeps N, Z and C; the 68000 leaves them undefined",
       [](const Case& c) {
         Freed f;
         // V is not freed: it must still be set in the result.
         if (division_overflow(c)) f.sr_bits = kCcrN | kCcrZ | kCcrC;
         return f;
       }},
      {"div-zero", "DIVS,DIVU",
       "a zero divide keeps every flag on this core, in SR and in the stacked SR; the 68000 changes N, Z, V and C",
       [](const Case& c) {
         Freed f;
         // Only the flags are freed. The S bit and the interrupt mask are still compared, in the
         // SR and in the stacked word.
         if (zero_divide(c)) f.sr_bits = f.frame_sr_bits = kCcrAll;
         return f;
       }},
      {"chk-flags", "CHK",
       "this core's CHK leaves Z, V and C as they were, and N too when it takes no exception (the manual "
       "leaves them undefined; the 68000 changes them): they are left out of the SR and of the stacked SR",
       [](const Case& c) {
         Freed f;
         // N is freed only without the exception. When CHK traps, N is still compared.
         f.sr_bits = f.frame_sr_bits = chk_trapped(c) ? kCcrZ | kCcrV | kCcrC : kCcrN | kCcrZ | kCcrV | kCcrC;
         return f;
       }},
  };
  return r;
}

// Cycle helpers of the member-table forms below.
inline int logic_long_register(const Case& c) {
  // The mask drops both register numbers, so a single value stands for the Dn,Dn form: 0xc080 for
  // AND.L and 0x8080 for OR.L.
  const uint32_t op = opcode(c) & 0xf1f8;
  if (op == 0xc080 || op == 0x8080) return 6;
  // ANDI needs the full opcode, because the mask above removes bits 9-11, which here belong to the
  // operation and not to a register.
  return (opcode(c) & 0xfff8) == 0x0280 ? 14 : -1;  // ANDI.L #imm,Dn
}
inline int logic_immediate_source(const Case& c) {
  // The mask drops the Dn number and bit 14, which folds AND onto OR: 0xc03c becomes 0x803c and
  // 0xc07c becomes 0x807c.
  const uint32_t op = opcode(c) & 0xb1ff;  // AND and OR
  return (op & 0xf000) != 0x8000 ? -1 : (op == 0x803c || op == 0x807c) ? 10 : -1;
}
inline int bit_on_dn(const Case& c, int dynamic, int fixed) {
  const uint32_t op = opcode(c);
  // Memory forms return -1 and are held to the vector's own count.
  if ((op & 0x38) != 0) return -1;
  // Bit 8 tells a bit number held in a register from one in an extension word.
  return (op & 0x100) ? dynamic : fixed;
}
// 68000 counts by source: Dn, (An), (An)+, -(An), (d16,An), (d8,An,Xn),
// (xxx).W, (xxx).L, (d16,PC), (d8,PC,Xn), #imm.
constexpr int kMulCycles[11] = {54, 58, 58, 60, 62, 64, 62, 66, 62, 64, 58};
// These are the DIVU counts. DIVS uses the same table with 18 added through the extra argument of
// by_source().
constexpr int kDivuCycles[11] = {140, 144, 144, 146, 148, 150, 148, 152, 148, 150, 144};
inline int by_source(const Case& c, const int (&table)[11], int extra) {
  const uint32_t mode = (opcode(c) >> 3) & 7, reg = opcode(c) & 7;
  // Mode 0 gives 0, modes 2 to 6 give 1 to 5, and mode 7 gives 6 plus the register, so #imm (mode
  // 7, register 4) is entry 10.
  const uint32_t i = mode == 0 ? 0 : mode < 7 ? mode - 1 : 6 + reg;
  // Mode 1 needs its own test because the formula gives it 0, the entry of Dn. Mode 7 with
  // registers 5 to 7 falls past the table.
  if (mode == 1 || i > 10) return -1;
  // A zero divide pays the full row and the exception: DIVU from (An) gives 144 + 38 = 182, and
  // DIVS gives 144 + 18 + 38 = 200.
  return table[i] + extra + (zero_divide(c) ? 38 : 0);
}

// Forms whose cycles are this core's member-table counts, not the 68000's:
// the count the table gives for the case, or -1 when the form is not the
// case's.
// MOVEM's member-table bases by direction, size and mode (mode 7: register
// 0 to 3), and its cost per register.
inline int movem_cycles(const Case& c) {
  const uint32_t op = opcode(c);
  // Bit 10 is the direction, set for memory to registers, and bit 6 is the size.
  const bool load = op & 0x400, is_long = op & 0x40;
  const uint32_t mode = (op >> 3) & 7, reg = op & 7;
  // (An), (An)+, -(An), (d16,An), (d8,An,Xn), (xxx).W, (xxx).L, (d16,PC), (d8,PC,Xn)
  constexpr int kStoreWord[9] = {12, 0, 8, 16, 18, 16, 20, 0, 0};
  // A base of 0 marks a form that the direction does not have, such as a store to (An)+ or to a
  // PC-relative address.
  constexpr int kStoreLong[9] = {16, 0, 8, 20, 22, 20, 24, 0, 0};
  constexpr int kLoadWord[9] = {16, 12, 0, 20, 22, 20, 24, 16, 18};
  constexpr int kLoadLong[9] = {20, 12, 0, 24, 26, 24, 28, 20, 22};
  // Modes 2 to 6 give 0 to 4 and mode 7 gives 5 to 8. For modes 0 and 1 the unsigned subtraction
  // wraps, so the check below must come before the index is used.
  const uint32_t form = mode < 7 ? mode - 2 : 5 + reg;
  if (mode < 2 || form > 8) return -1;
  const int* bases = load ? (is_long ? kLoadLong : kLoadWord) : (is_long ? kStoreLong : kStoreWord);
  // The second prefetched word is the register list, and each set bit is one register. Loading
  // three longs from (An) gives 20 + 3 * 8 = 44.
  return bases[form] + std::popcount(c.initial.prefetch[1] & 0xffff) * (is_long ? 8 : 4);
}
// ADD.L, SUB.L, ADDA.L and SUBA.L from a data or address register.
inline int long_register_source(const Case& c) {
  const uint32_t form = opcode(c) & 0xb1f0;  // lines 1001 and 1101
  return form == 0x9080 || form == 0x91c0 ? 6 : -1;
}
// The byte and word #imm sources of ADD, SUB, ADDA.W and SUBA.W.
template <int N> inline int immediate_source(const Case& c) { return (opcode(c) & 0x3f) == 0x3c ? N : -1; }
// CycleForm holds a plain function pointer, to which a lambda capturing n could not convert, so
// the count is a template argument. Only 10 and 14 are available: any n other than 10 gives the 14
// version.
inline constexpr auto byte_word_immediate(int n) {
  return n == 10 ? &immediate_source<10> : &immediate_source<14>;
}

// A count of 0 or more replaces the vector's cycles and -1 leaves them. run_file() asks all rows
// of a file and the last match wins, so rows of the same file should cover separate forms.
struct CycleForm {
  const char* file;
  const char* form;
  int (*cycles)(const Case&);
};
inline const std::vector<CycleForm>& cycle_forms() {
  static const std::vector<CycleForm> f = {
      {"Bcc", "Bcc.B: 8 taken, 6 not taken (the 68000 takes 10 and 8)",
       [](const Case& c) {
         const uint32_t d = opcode(c) & 0xff;
         // A displacement byte of 0 selects the word form, 0xff belongs to the bcc-ff rule, and
         // conditions 0 and 1 are BRA and BSR.
         if (d == 0 || d == 0xff || (opcode(c) & 0x0f00) < 0x0200) return -1;
         // Since the displacement is not 0 here, a taken branch cannot land on the next
         // instruction, so falling through means not taken.
         return falls_through(c, 2) ? 6 : 8;
       }},
      {"Bcc", "BRA.B to itself ends the slice: the run of budget 1 counts the rest of it and the row's 10",
       [](const Case& c) { return opcode(c) == 0x60fe ? 11 : -1; }},
      {"DBcc", "DBF taken: 14 (the 68000 takes 10)",
       [](const Case& c) { return (opcode(c) & 0x0f00) == 0x0100 && !falls_through(c, 4) ? 14 : -1; }},
      {"ILLEGAL_LINEA", "line 1010: 4", [](const Case&) { return 4; }},
      {"ILLEGAL_LINEF", "line 1111: 4", [](const Case&) { return 4; }},
      {"TRAP", "TRAP: the row's 4 and vector 32-47's 34", [](const Case&) { return 38; }},
      {"TRAPV", "TRAPV taken: the row's 4 and vector 7's 34",
       [](const Case& c) { return falls_through(c, 2) ? -1 : 38; }},
      {"JMP", "JMP (d8,An,Xn): 12 (the 68000 takes 14)",
       [](const Case& c) { return (opcode(c) & 0x38) == 0x30 ? 12 : -1; }},
      {"STOP", "STOP that stops: the run of budget 1 counts the rest of the slice and the row's 4",
       [](const Case& c) { return stops(c) ? 5 : -1; }},
      {"PEA", "PEA (An): 10 (the 68000 takes 12)",
       [](const Case& c) { return (opcode(c) & 0x38) == 0x10 ? 10 : -1; }},
      {"MOVEM.w", "MOVEM.W: the member table's bases and 4 per register", movem_cycles},
      {"MOVEM.l", "MOVEM.L: the member table's bases and 8 per register", movem_cycles},
      {"ADD.l", "ADD.L Dn/An,Dn: 6 (the 68000 takes 8)", long_register_source},
      {"SUB.l", "SUB.L Dn/An,Dn: 6 (the 68000 takes 8)", long_register_source},
      {"ADDA.l", "ADDA.L Dn/An,An: 6 (the 68000 takes 8)", long_register_source},
      {"SUBA.l", "SUBA.L Dn/An,An: 6 (the 68000 takes 8)", long_register_source},
      {"ADD.b", "ADD.B #imm,Dn: 10 (the 68000 takes 8)", byte_word_immediate(10)},
      {"ADD.w", "ADD.W #imm,Dn: 10 (the 68000 takes 8)", byte_word_immediate(10)},
      {"SUB.b", "SUB.B #imm,Dn: 10 (the 68000 takes 8)", byte_word_immediate(10)},
      {"SUB.w", "SUB.W #imm,Dn: 10 (the 68000 takes 8)", byte_word_immediate(10)},
      {"ADDA.w", "ADDA.W #imm,An: 14 (the 68000 takes 12)", byte_word_immediate(14)},
      {"SUBA.w", "SUBA.W #imm,An: 14 (the 68000 takes 12)", byte_word_immediate(14)},
      {"ADD.w", "ADDQ.W #q,An: 4 (the 68000 takes 8)",
       [](const Case& c) { return (opcode(c) & 0xf1f8) == 0x5048 ? 4 : -1; }},
      {"CHK", "CHK taking its exception: the member table's row and vector 6's 40",
       [](const Case& c) {
         // Dn, (An), (An)+, -(An), (d16,An), (d8,An,Xn), then mode 7: (xxx).W,
         // (xxx).L, (d16,PC), (d8,PC,Xn), #imm
         constexpr int kRow[11] = {10, 14, 14, 16, 18, 20, 18, 22, 18, 20, 14};
         const uint32_t mode = (opcode(c) >> 3) & 7, reg = opcode(c) & 7;
         const uint32_t form = mode < 7 ? (mode == 0 ? 0 : mode - 1) : 6 + reg;
         // A case without the exception returns -1 and keeps the vector's count. With it, CHK from
         // (An) gives 14 + 40 = 54.
         return chk_trapped(c) && form < 11 ? kRow[form] + 40 : -1;
       }},
      {"TAS", "TAS to memory: 14 + the operand time, 18 for (An) (the 68000 takes 14 for (An))",
       [](const Case& c) {
         constexpr int kTime[8] = {0, 0, 4, 4, 6, 8, 10, 0};
         const uint32_t mode = (opcode(c) >> 3) & 7, reg = opcode(c) & 7;
         if (mode < 2) return -1;
         // Mode 7 is (xxx).W or (xxx).L, adding 8 or 12: TAS (xxx).L gives 14 + 12 = 26.
         return 14 + (mode < 7 ? kTime[mode] : reg == 0 ? 8 : 12);
       }},
      {"AND.l", "AND.L Dn,Dn: 6 (the 68000 takes 8); ANDI.L #imm,Dn: 14 (the 68000 takes 16)",
       logic_long_register},
      {"OR.l", "OR.L Dn,Dn: 6 (the 68000 takes 8)", logic_long_register},
      {"AND.b", "AND.B #imm,Dn: 10 (the 68000 takes 8)", logic_immediate_source},
      {"AND.w", "AND.W #imm,Dn: 10 (the 68000 takes 8)", logic_immediate_source},
      {"OR.b", "OR.B #imm,Dn: 10 (the 68000 takes 8)", logic_immediate_source},
      {"OR.w", "OR.W #imm,Dn: 10 (the 68000 takes 8)", logic_immediate_source},
      {"BCHG", "BCHG on Dn at its maximum: 8 dynamic, 12 static", [](const Case& c) { return bit_on_dn(c, 8, 12); }},
      {"BCLR", "BCLR on Dn at its maximum: 10 dynamic, 14 static", [](const Case& c) { return bit_on_dn(c, 10, 14); }},
      {"BSET", "BSET on Dn at its maximum: 8 dynamic, 12 static", [](const Case& c) { return bit_on_dn(c, 8, 12); }},
      {"BTST", "BTST Dn,#imm: 8 (the 68000 takes 10)",
       [](const Case& c) { return (opcode(c) & 0xf1ff) == 0x013c ? 8 : -1; }},
      {"MULU", "MULU.W: a fixed count by source mode", [](const Case& c) { return by_source(c, kMulCycles, 0); }},
      {"MULS", "MULS.W: a fixed count by source mode", [](const Case& c) { return by_source(c, kMulCycles, 0); }},
      {"DIVU", "DIVU.W: a fixed count by source mode, a zero divide adding vector 5's 38",
       [](const Case& c) { return by_source(c, kDivuCycles, 0); }},
      {"DIVS", "DIVS.W: a fixed count by source mode, a zero divide adding vector 5's 38",
       [](const Case& c) { return by_source(c, kDivuCycles, 18); }},
  };
  return f;
}

inline bool covers(const char* list, const std::string& file) {
  // Commas on both ends of the list and of the name make the search match whole names: BSR is
  // found in "Bcc,BSR", but a mere part of a name is not.
  const std::string l = std::string(",") + list + ",";
  return l == ",*," || l.find("," + file + ",") != std::string::npos;
}

// Runs single cases on a RAM that stays zero between them. install() must come before the first
// run(), and each run() sets every register it compares and wipes the words it touched.
class Runner {
 public:
  // 16 MB is the whole 24-bit address space, so no two vector addresses share a byte.
  Runner() : ram_(1u << 24) {}

  // The core on this RAM as the 68000 kind.
  void install() {
    M68020Context zero{};
    // The context goes in before the RAM, because install() on the RAM writes its access slots
    // into the active record, which a later m68020_set_context would replace.
    m68020_set_context(&zero);
    ram_.install();
    m68020_core_init();
    m68020_set_kind(M68020_KIND_68000);
  }

  Outcome run(const Case& c) {
    M68020Context& x = m68020_context;
    const State& s = c.initial;
    // Collects each word written by the setup or by the instruction, for the cleanup at the end.
    std::set<uint32_t> touched;
    auto poke = [&](uint32_t a, uint16_t w) {
      ram_.poke16(a & 0xfffffe, w);
      touched.insert(a & 0xfffffe);
    };
    // The core fetches for itself, so the prefetched words must be in memory at the instruction.
    // The listed RAM is written afterwards and wins where they overlap.
    poke(s.pc - 4, uint16_t(s.prefetch[0]));
    poke(s.pc - 2, uint16_t(s.prefetch[1]));
    for (const auto& [a, w] : s.ram) poke(a, w);

    // The context lives on from case to case. A stop bit left by an earlier STOP would make the
    // core use up its slice without running anything.
    x.halt_bits = 0;
    x.irq_level = 0;
    x.irq_cycles = 0;
    x.vbr = 0;
    // The SR goes first because changing S can exchange A7 with the bank slots. The stack pointers
    // written below would be disturbed by a later change.
    m68020_set_sr(s.sr);
    x.regs[15] = (s.sr & 0x2000) ? s.ssp : s.usp;
    x.stack_bank[0] = s.usp;
    x.stack_bank[4] = s.ssp;
    for (int i = 0; i < 8; ++i) x.regs[i] = s.d[i];
    for (int i = 0; i < 7; ++i) x.regs[8 + i] = s.a[i];
    x.pc = s.pc - 4;
    x.prefetch_addr = 1;  // forces a refill
    ram_.log.clear();
    ram_.logging = true;

    Outcome o;
    // A budget of 1 is spent by the first instruction. One that ends the slice is also charged the
    // rest of it, which is why a STOP that stops counts 1 + 4 = 5.
    o.cycles = m68020_core_execute(1);
    ram_.logging = false;
    for (int i = 0; i < 8; ++i) o.d[i] = x.regs[i];
    for (int i = 0; i < 7; ++i) o.a[i] = x.regs[8 + i];
    o.sr = m68020_get_sr();
    // The active stack pointer is in A7 and its bank slot may be stale, so each is read from where
    // it currently lives.
    o.ssp = x.supervisor ? x.regs[15] : x.stack_bank[4];
    o.usp = x.supervisor ? x.stack_bank[0] : x.regs[15];
    o.pc = x.pc;

    std::map<uint32_t, uint16_t> expected;
    for (const auto& [a, w] : c.final.ram) expected[a & 0xfffffe] = w;
    // emplace keeps an entry that is already there, so the final list has priority. A word listed
    // only in the initial state is expected to be unchanged, and so are the prefetched words
    // below.
    for (const auto& [a, w] : s.ram) expected.emplace(a & 0xfffffe, w);
    expected.emplace((s.pc - 4) & 0xfffffe, uint16_t(s.prefetch[0]));
    expected.emplace((s.pc - 2) & 0xfffffe, uint16_t(s.prefetch[1]));
    for (const auto& [a, w] : expected) {
      const uint16_t ours = ram_.peek16(a);
      if (ours != w) o.memory.push_back({a, ours, w});
    }
    for (const FlatRam32::Access& w : ram_.log) {
      if (w.kind != 'w') continue;
      // Going byte by byte lets a long write reach both of its words and a byte write the word
      // that holds it.
      for (uint32_t b = 0; b < uint32_t(w.size); ++b) {
        const uint32_t a = (w.address + b) & 0xfffffe;
        touched.insert(a);
        // The comparison with the last entry keeps the two bytes of one word from being reported
        // twice.
        if (expected.find(a) == expected.end() &&
            (o.stray.empty() || o.stray.back() != a))
          o.stray.push_back(a);
      }
    }
    // Zeroing only the touched words spares a wipe of 16 MB per case. It must follow the
    // comparison above, and a word missed here would leak into later cases.
    for (uint32_t a : touched) ram_.poke16(a, 0);
    return o;
  }

 private:
  FlatRam32 ram_;
};

struct Verdict {
  bool pass = false, skipped = false;
  std::vector<int> rules_used;
  std::string detail;
};

// Gathers what the rules free, then compares the rest and writes each difference into the detail
// text. An empty text is a pass.
inline Verdict judge(const std::string& file, const Case& c, const Outcome& o) {
  Verdict v;
  Freed freed;
  const auto& rs = rules();
  std::vector<bool> applies(rs.size(), false);
  for (size_t i = 0; i < rs.size(); ++i) {
    if (!covers(rs[i].files, file)) continue;
    const Freed f = rs[i].frees(c);
    // A rule counts as used when it frees something, even if the freed part would have matched.
    if (f.skip || f.pushed_long || f.pc_unprefetched || f.sr_bits || f.frame_sr_bits) applies[i] = true;
    freed.sr_bits |= f.sr_bits;
    freed.frame_sr_bits |= f.frame_sr_bits;
    freed.skip |= f.skip;
    freed.pushed_long |= f.pushed_long;
    freed.pc_unprefetched |= f.pc_unprefetched;
  }
  for (size_t i = 0; i < rs.size(); ++i)
    if (applies[i]) v.rules_used.push_back(int(i));
  // Leaves only after rules_used is filled, so skipped cases still show up in the count of their
  // rule.
  if (freed.skip) {
    v.skipped = true;
    return v;
  }
  char buf[160];
  const State& s = c.final;
  for (int i = 0; i < 8; ++i)
    if (o.d[i] != s.d[i]) {
      std::snprintf(buf, sizeof buf, "D%d %08X expected %08X; ", i, o.d[i], s.d[i]);
      v.detail += buf;
    }
  for (int i = 0; i < 7; ++i)
    if (o.a[i] != s.a[i]) {
      std::snprintf(buf, sizeof buf, "A%d %08X expected %08X; ", i, o.a[i], s.a[i]);
      v.detail += buf;
    }
  if (o.usp != s.usp) {
    std::snprintf(buf, sizeof buf, "USP %08X expected %08X; ", o.usp, s.usp);
    v.detail += buf;
  }
  if (o.ssp != s.ssp) {
    std::snprintf(buf, sizeof buf, "SSP %08X expected %08X; ", o.ssp, s.ssp);
    v.detail += buf;
  }
  if ((o.sr & ~freed.sr_bits) != (s.sr & ~freed.sr_bits)) {
    std::snprintf(buf, sizeof buf, "SR %04X expected %04X; ", o.sr, s.sr);
    v.detail += buf;
  }
  // Takes the prefetch distance off the vector's pc, unless the stop-pc rule says that it is
  // already the plain PC.
  const uint32_t want_pc = (freed.pc_unprefetched ? s.pc : s.pc - 4) & 0xffffff;
  if ((o.pc & 0xffffff) != want_pc) {
    std::snprintf(buf, sizeof buf, "PC %06X expected %06X; ", o.pc & 0xffffff, want_pc);
    v.detail += buf;
  }
  // The long just below the initial A7, taken from the stack that was active before the
  // instruction. For an A7 of 0x2000 it covers the words at 0x1ffc and 0x1ffe.
  const uint32_t pushed = ((c.initial.sr & 0x2000) ? c.initial.ssp : c.initial.usp) - 4;
  for (const Outcome::Word& w : o.memory) {
    if (freed.pushed_long && (w.address == (pushed & 0xfffffe) || w.address == ((pushed + 2) & 0xfffffe))) continue;
    // The word at the final SSP is the stacked SR of an exception. It is passed over only if all
    // differing bits are freed. With nothing freed the test cannot hold, because listed words do
    // differ.
    if (w.address == (s.ssp & 0xfffffe) && ((w.ours ^ w.expected) & ~freed.frame_sr_bits) == 0) continue;
    std::snprintf(buf, sizeof buf, "[%06X] %04X expected %04X; ", w.address, w.ours, w.expected);
    v.detail += buf;
  }
  for (uint32_t a : o.stray) {
    std::snprintf(buf, sizeof buf, "stray write at %06X; ", a);
    v.detail += buf;
  }
  v.pass = v.detail.empty();
  return v;
}

// compared is the sum of passed and failed, and also of cycles_agree, cycles_by_table and
// cycle_faults. Cases skipped by a rule are in cases and per_rule only.
struct FileResult {
  int cases = 0, compared = 0, passed = 0, failed = 0, address_errors = 0, cycles_agree = 0, cycles_by_table = 0,
      cycle_faults = 0;
  std::vector<int> per_rule = std::vector<int>(rules().size(), 0);
  std::vector<std::string> failures;
};

// A limit of 0 runs the whole file. If the file cannot be opened the result is all zeros and error
// is expected to hold the reason, so the caller must look at error first.
inline FileResult run_file(Runner& runner, const std::string& file, int limit, std::string& error) {
  FileResult r;
  m68kvec::Reader reader;
  if (!reader.open(m68kvec::vector_dir() + "/" + file + ".json.bin.gz", error)) return r;
  runner.install();
  Case c;
  while ((limit == 0 || r.cases < limit) && reader.next(c)) {
    ++r.cases;
    // Address-error cases are counted but not run.
    if (c.address_error) {
      ++r.address_errors;
      continue;
    }
    const Outcome o = runner.run(c);
    Verdict v = judge(file, c, o);
    for (int i : v.rules_used) ++r.per_rule[size_t(i)];
    if (v.skipped) continue;
    ++r.compared;
    int want = int(c.cycles);
    bool by_table = false;
    for (const CycleForm& f : cycle_forms()) {
      if (file != f.file) continue;
      const int t = f.cycles(c);
      if (t >= 0) {
        // The table's count replaces the vector's, so the case then fails if the core takes the
        // vector's cycles instead.
        want = t;
        by_table = true;
      }
    }
    if (o.cycles == want) {
      ++(by_table ? r.cycles_by_table : r.cycles_agree);
    } else {
      ++r.cycle_faults;
      char buf[96];
      std::snprintf(buf, sizeof buf, "cycles %d expected %d; ", o.cycles, want);
      v.detail += buf;
      // Wrong cycles fail a case even when its registers and memory agree.
      v.pass = false;
    }
    if (v.pass) {
      ++r.passed;
    } else {
      ++r.failed;
      // Keeps the first five failures, so that a broken instruction does not flood the output.
      if (r.failures.size() < 5) r.failures.push_back(c.name + ": " + v.detail);
    }
  }
  // Only a full run can tell a short file, since a limit ends the loop early on purpose.
  if (limit == 0 && r.cases < int(reader.count())) error = "truncated file " + file;
  return r;
}

inline void print_result(std::ostream& out, const std::string& file, const FileResult& r) {
  out << file << ": " << r.passed << " of " << r.compared << " passed, " << r.address_errors
      << " address-error cases skipped, cycles agree in " << r.cycles_agree << " and follow the member table in "
      << r.cycles_by_table;
  for (size_t i = 0; i < rules().size(); ++i)
    if (r.per_rule[i] != 0) out << ", rule " << rules()[i].id << ": " << r.per_rule[i];
  out << "\n";
  for (const std::string& f : r.failures) out << "  " << f << "\n";
}

inline std::vector<std::string> params() {
  std::vector<std::string> p;
  const auto present = m68kvec::vector_files(m68kvec::vector_dir());
  for (const std::string& f : files())
    if (std::find(present.begin(), present.end(), f) != present.end()) p.push_back(f);
  // The list is never empty: with no listed file present it holds one empty name, which a caller
  // must catch before check_file() builds a path from it.
  if (p.empty()) p.push_back("");
  return p;
}

inline void check_file(const std::string& file, int limit) {
  // One runner serves all calls, so its 16 MB are allocated once. This relies on run() leaving the
  // RAM zeroed.
  static Runner runner;
  std::string error;
  const FileResult r = run_file(runner, file, limit, error);
  ASSERT_TRUE(error.empty()) << error;
  print_result(std::cout, file, r);
  EXPECT_EQ(r.failed, 0);
  // A full file must hold exactly 2500 cases, address errors and skipped ones included. A limited
  // run only has to find at least one.
  if (limit == 0) EXPECT_EQ(r.cases, 2500);
  else EXPECT_GT(r.cases, 0);
}

}  // namespace m68020vec
