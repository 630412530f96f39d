// The handler families of the M68000 core, as the table builder sees them:
// arrays of template instances indexed by operation, size and mode (nullptr
// where a combination is no form), and the handlers of single forms.
#pragma once

#include <array>

#include "cpu/m68000/asmintf_core.h"

namespace m68k {

constexpr int E = EA_COUNT;
using H = M68kHandler;

// Data movement.
extern const std::array<H, 3 * E * E> move_handlers;   // [size][src][dst]
extern const std::array<H, 2 * E> movea_handlers;      // [word, long][src]
extern const std::array<H, 2 * 2 * E> movem_handlers;  // [to memory, to registers][word, long][mode]
extern const std::array<H, 4> movep_handlers;          // opcode bits 7-6
extern const std::array<H, E> lea_handlers;
extern const std::array<H, E> pea_handlers;
uint32_t op_moveq(uint32_t op, uint32_t pc);
uint32_t op_exg_dd(uint32_t op, uint32_t pc);
uint32_t op_exg_aa(uint32_t op, uint32_t pc);
uint32_t op_exg_da(uint32_t op, uint32_t pc);
uint32_t op_swap(uint32_t op, uint32_t pc);
uint32_t op_ext_w(uint32_t op, uint32_t pc);
uint32_t op_ext_l(uint32_t op, uint32_t pc);
uint32_t op_link(uint32_t op, uint32_t pc);
uint32_t op_unlk(uint32_t op, uint32_t pc);

// Arithmetic and logic.  Operation rows are indexed by opcode bits 11-9
// (immediate forms) or by the opcode line & 7 (the two-operand lines).
extern const std::array<H, 8 * 3 * E> imm_handlers;        // ORI ANDI SUBI ADDI - EORI CMPI
extern const std::array<H, 8 * 3 * E> alu_ea_dn_handlers;  // OR SUB - CMP AND ADD
extern const std::array<H, 8 * 3 * E> alu_dn_ea_handlers;  // OR SUB - EOR AND ADD
extern const std::array<H, 8 * 2 * E> adda_handlers;       // SUBA CMPA ADDA [word, long]
extern const std::array<H, 2 * 3 * E> addq_handlers;       // ADDQ SUBQ
extern const std::array<H, 2 * 3 * 2> addx_handlers;       // ADDX SUBX [size][register, memory]
extern const std::array<H, 3> cmpm_handlers;
extern const std::array<H, 4 * 3 * E> unary_handlers;      // NEGX CLR NEG NOT
extern const std::array<H, 3 * E> tst_handlers;
extern const std::array<H, E> tas_handlers;
extern const std::array<H, 4 * E> muldiv_handlers;         // MULU MULS DIVU DIVS

// Bits, decimal arithmetic, shifts and rotates.
extern const std::array<H, 4 * E> bit_dyn_handlers;        // BTST BCHG BCLR BSET, bit in Dn
extern const std::array<H, 4 * E> bit_imm_handlers;        // the same, bit in an extension word
extern const std::array<H, 2 * 2> bcd_handlers;            // ABCD SBCD [register, memory]
extern const std::array<H, E> nbcd_handlers;
extern const std::array<H, 8 * 3 * 2> shift_reg_handlers;  // [kind][size][immediate, register count]
extern const std::array<H, 8 * E> shift_mem_handlers;      // [kind][mode]
// Shift kinds: type (AS LS ROX RO) times 2 plus the direction bit.
enum ShiftKind : int { ASR, ASL, LSR, LSL, ROXR, ROXL, ROR, ROL };

// Program control and system.
extern const std::array<H, 16 * 2> bcc_handlers;  // [condition][byte, word displacement]; T = BRA, F = BSR
extern const std::array<H, 16> dbcc_handlers;
extern const std::array<H, E> scc_handlers;
extern const std::array<H, E> jmp_handlers;
extern const std::array<H, E> jsr_handlers;
extern const std::array<H, E> chk_handlers;
extern const std::array<H, E> move_from_sr_handlers;
extern const std::array<H, E> move_from_ccr_handlers;
extern const std::array<H, E> move_to_ccr_handlers;
extern const std::array<H, E> move_to_sr_handlers;
uint32_t op_trap(uint32_t op, uint32_t pc);
uint32_t op_trapv(uint32_t op, uint32_t pc);
uint32_t op_nop(uint32_t op, uint32_t pc);
uint32_t op_stop(uint32_t op, uint32_t pc);
uint32_t op_reset(uint32_t op, uint32_t pc);
uint32_t op_rte(uint32_t op, uint32_t pc);
uint32_t op_rtd(uint32_t op, uint32_t pc);
uint32_t op_rts(uint32_t op, uint32_t pc);
uint32_t op_rtr(uint32_t op, uint32_t pc);
uint32_t op_move_to_usp(uint32_t op, uint32_t pc);
uint32_t op_move_from_usp(uint32_t op, uint32_t pc);
uint32_t op_movec(uint32_t op, uint32_t pc);
uint32_t op_ori_ccr(uint32_t op, uint32_t pc);
uint32_t op_andi_ccr(uint32_t op, uint32_t pc);
uint32_t op_eori_ccr(uint32_t op, uint32_t pc);
uint32_t op_ori_sr(uint32_t op, uint32_t pc);
uint32_t op_andi_sr(uint32_t op, uint32_t pc);
uint32_t op_eori_sr(uint32_t op, uint32_t pc);

// Index helpers of the tables.
constexpr std::size_t ix2(int a, int b, int nb) { return std::size_t(a) * nb + b; }
constexpr std::size_t ix3(int a, int b, int c, int nb, int nc) { return (std::size_t(a) * nb + b) * nc + c; }

// Modes a handler family accepts, as bit masks over the Ea numbers.
constexpr uint32_t bit(int m) { return 1u << m; }
constexpr uint32_t EA_ALL = ((1u << (IMM + 1)) - 1) | bit(PI7) | bit(PD7);
constexpr uint32_t EA_DATA = EA_ALL & ~bit(AN);
constexpr uint32_t EA_MEM = EA_DATA & ~bit(DN);
constexpr uint32_t EA_CTRL = bit(AI) | bit(DI) | bit(IX) | bit(AW) | bit(AL) | bit(PCDI) | bit(PCIX);
constexpr uint32_t EA_ALT = EA_ALL & ~(bit(PCDI) | bit(PCIX) | bit(IMM));
constexpr uint32_t EA_DALT = EA_ALT & ~bit(AN);
constexpr uint32_t EA_MALT = EA_DALT & ~bit(DN);
constexpr bool in(uint32_t set, int m) { return (set >> m) & 1; }
// The A7 byte modes exist only for byte operands.
constexpr bool size_ok(int m, int sz) { return (m != PI7 && m != PD7) || sz == 1; }

}  // namespace m68k
