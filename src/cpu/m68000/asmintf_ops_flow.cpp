// Program control and system instructions: Bcc, BRA, BSR, DBcc, Scc, JMP,
// JSR, the returns, TRAP, TRAPV, CHK, NOP, STOP, RESET, the moves of SR, CCR
// and USP, the logic operations on CCR and SR and the 68010 forms.
#include "cpu/m68000/asmintf_ops.h"

namespace m68k {
namespace {

// The return address that BSR and JSR push: its top byte comes from the
// unmasked target of the last jump.
inline void push_return(uint32_t ret, uint32_t pc) {
  // Callers work out their target and push before they call jump, so the top byte used here
  // belongs to the jump before the current one.
  ctx.A[7] -= 4;
  wr<4>(ctx.A[7], (ctx.jump_target & 0xff000000u) | ret, pc);
}

// CC 0 is BRA, CC 1 is BSR.
template <int CC, bool WORD> uint32_t op_bcc(uint32_t op, uint32_t pc) {
  if constexpr (CC != 1) ctx.PPC = pc;
  uint32_t disp, next;
  if constexpr (WORD) {
    disp = uint32_t(int32_t(int16_t(fetch16(pc + 2))));
    next = pc + 4;
  } else {
    disp = uint32_t(int32_t(int8_t(op)));
    next = pc + 2;
  }
  // Both forms count from the word after the opcode, not from the next instruction: a byte
  // displacement of 0xfe at 0x1000 branches to 0x1000 itself.
  const uint32_t target = pc + 2 + disp;
  if constexpr (CC == 1) {
    push_return(next, next);
    const uint32_t npc = jump(target);
    charge(18);
    return npc;
  } else {
    if (cond<CC>()) {
      const uint32_t npc = jump(target);
      charge(10);
      return npc;
    }
    charge(8);
    return next;
  }
}

// The index is condition * 2, plus 1 for the form with a displacement word.
struct BccF {
  template <std::size_t I> static constexpr H get() { return &op_bcc<int(I / 2), I % 2 == 1>; }
};

template <int CC> uint32_t op_dbcc(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  // A true condition ends the loop before the counter is touched.
  if (cond<CC>()) {
    charge(12);
    return pc + 4;
  }
  const uint32_t r = op & 7;
  const uint32_t w = (ctx.D[r] - 1) & 0xffff;
  set_dn<2>(r, w);
  // The loop ends when the counter passes zero, so a start value of 2 branches twice (1, 0) and
  // falls through at 0xffff. Only the low word of Dn counts.
  if (w == 0xffff) {
    charge(12);
    return pc + 4;
  }
  const uint32_t disp = uint32_t(int32_t(int16_t(fetch16(pc + 2))));
  charge(10);
  return pc + 2 + disp;
}

struct DbccF {
  template <std::size_t I> static constexpr H get() { return &op_dbcc<int(I)>; }
};

template <int M> uint32_t op_scc(uint32_t op, uint32_t pc) {
  set_ppc<M>(pc);
  pc += 2;
  // The condition is decoded from the opcode at run time, so the table needs one handler per mode
  // instead of one per condition and mode.
  const bool t = cond_rt(op >> 8);
  const uint32_t v = t ? 0xff : 0;
  if constexpr (M == DN) {
    set_dn<1>(op & 7, v);
    charge(t ? 6 : 4);
  } else {
    wr<1>(ea_addr<M, 1>(op & 7, pc), v, pc);
    charge(8 + ea_time(M, 1));
  }
  return pc;
}

struct SccF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DALT, int(I))) return &op_scc<int(I)>;
    else return nullptr;
  }
};

// Total cycles for JMP by mode; JSR adds 8 for the push. The default is not reached through the
// tables, which admit control modes only.
constexpr int jmp_cycles(int m) {
  switch (m) {
    case AI: return 16;
    case DI: case AW: case PCDI: return 22;
    case IX: return 28;
    case AL: return 26;
    case PCIX: return 24;
    default: return 0;
  }
}

template <int M> uint32_t op_jmp(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  // Only the address is computed; nothing is read from it as data.
  const uint32_t npc = jump(ea_addr<M, 4>(op & 7, pc));
  charge(jmp_cycles(M));
  return npc;
}

template <int M> uint32_t op_jsr(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  // The target must be known before the push lowers A7, or a mode based on A7 would be 4 off.
  // ea_addr also carries pc past the extension words, which makes it the return address.
  const uint32_t target = ea_addr<M, 4>(op & 7, pc);
  push_return(pc, pc);
  const uint32_t npc = jump(target);
  charge(jmp_cycles(M) + 8);
  return npc;
}

struct JmpF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_CTRL, int(I))) return &op_jmp<int(I)>;
    else return nullptr;
  }
};
struct JsrF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_CTRL, int(I))) return &op_jsr<int(I)>;
    else return nullptr;
  }
};

// CHK: Dn.W below 0 or above the bound takes vector 6.
template <int M> uint32_t op_chk(uint32_t op, uint32_t pc) {
  pc += 2;
  const int32_t bound = int16_t(read_ea<M, 2>(op & 7, pc));
  const int32_t dn = int16_t(ctx.D[(op >> 9) & 7]);
  charge(10 + ea_time(M, 2));
  // The negative test comes first, so -1 against a bound of -5 reports N set although it also
  // exceeds the bound.
  if (dn < 0) {
    run.n = 0x80000000u;
    return exception(6, pc);
  }
  if (dn > bound) {
    run.n = 0;
    run.v = 0;
    return exception(6, pc);
  }
  return pc;
}

struct ChkF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DATA, int(I)) && size_ok(int(I), 2)) return &op_chk<int(I)>;
    else return nullptr;
  }
};

// MOVE from SR and, with the 68010 switch, MOVE from CCR: written without a
// read of the destination.
template <int M, bool CCR> uint32_t op_move_from_sr(uint32_t op, uint32_t pc) {
  // Tested before any state changes, so op_illegal gets the untouched opcode address.
  if (CCR && !ctx.m68010_mode) return op_illegal(op, pc);
  ctx.PPC = pc;
  pc += 2;
  const uint32_t v = CCR ? ccr_bits() : sr_word();
  if constexpr (M == DN) {
    set_dn<2>(op & 7, v);
    charge(6);
  } else {
    wr<2>(ea_addr<M, 2>(op & 7, pc), v, pc);
    charge(8 + ea_time(M, 2));
  }
  return pc;
}

template <int M> uint32_t op_move_to_ccr(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  pc += 2;
  // Five bits remain: X, N, Z, V and C.
  set_ccr_bits(read_ea<M, 2>(op & 7, pc) & 0x1f);
  charge(12 + ea_time(M, 2));
  return pc;
}

template <int M> uint32_t op_move_to_sr(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  // The privilege test comes before the operand is read, and pc still points at the instruction
  // itself, which is the address a 68000 privilege exception saves.
  if (!supervisor()) return privilege_violation(pc, 12 + ea_time(M, 2), true);
  pc += 2;
  set_sr(read_ea<M, 2>(op & 7, pc));
  charge(12 + ea_time(M, 2));
  // The new SR may have lowered the interrupt mask, so a pending request has to be looked at
  // before the next instruction.
  return irq_check(pc);
}

template <bool CCR> struct MoveFromSrF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DALT, int(I)) && size_ok(int(I), 2)) return &op_move_from_sr<int(I), CCR>;
    else return nullptr;
  }
};
struct MoveToCcrF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DATA, int(I)) && size_ok(int(I), 2)) return &op_move_to_ccr<int(I)>;
    else return nullptr;
  }
};
struct MoveToSrF {
  template <std::size_t I> static constexpr H get() {
    if constexpr (in(EA_DATA, int(I)) && size_ok(int(I), 2)) return &op_move_to_sr<int(I)>;
    else return nullptr;
  }
};

enum LogicOp : int { L_OR, L_AND, L_EOR };

template <int OP> inline uint32_t logic(uint32_t a, uint32_t b) {
  if constexpr (OP == L_OR) return a | b;
  else if constexpr (OP == L_AND) return a & b;
  else return a ^ b;
}

template <int OP> uint32_t op_logic_ccr(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  // The CCR forms need no supervisor state and cannot change the interrupt mask, so unlike
  // op_logic_sr they end without irq_check.
  set_ccr_bits(logic<OP>(ccr_bits(), fetch16(pc + 2) & 0xff) & 0x1f);
  charge(20);
  return pc + 4;
}

template <int OP> uint32_t op_logic_sr(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  if (!supervisor()) return privilege_violation(pc, 20, true);
  set_sr(logic<OP>(sr_word(), fetch16(pc + 2)) & 0xffff);
  charge(20);
  return irq_check(pc + 4);
}

}  // namespace

const std::array<H, 16 * 2> bcc_handlers = make_handlers<BccF, 16 * 2>();
const std::array<H, 16> dbcc_handlers = make_handlers<DbccF, 16>();
const std::array<H, E> scc_handlers = make_handlers<SccF, E>();
const std::array<H, E> jmp_handlers = make_handlers<JmpF, E>();
const std::array<H, E> jsr_handlers = make_handlers<JsrF, E>();
const std::array<H, E> chk_handlers = make_handlers<ChkF, E>();
const std::array<H, E> move_from_sr_handlers = make_handlers<MoveFromSrF<false>, E>();
const std::array<H, E> move_from_ccr_handlers = make_handlers<MoveFromSrF<true>, E>();
const std::array<H, E> move_to_ccr_handlers = make_handlers<MoveToCcrF, E>();
const std::array<H, E> move_to_sr_handlers = make_handlers<MoveToSrF, E>();

// These six give the templates, which are local to the unnamed namespace, names that other code
// can link to.
uint32_t op_ori_ccr(uint32_t op, uint32_t pc) { return op_logic_ccr<L_OR>(op, pc); }
uint32_t op_andi_ccr(uint32_t op, uint32_t pc) { return op_logic_ccr<L_AND>(op, pc); }
uint32_t op_eori_ccr(uint32_t op, uint32_t pc) { return op_logic_ccr<L_EOR>(op, pc); }
uint32_t op_ori_sr(uint32_t op, uint32_t pc) { return op_logic_sr<L_OR>(op, pc); }
uint32_t op_andi_sr(uint32_t op, uint32_t pc) { return op_logic_sr<L_AND>(op, pc); }
uint32_t op_eori_sr(uint32_t op, uint32_t pc) { return op_logic_sr<L_EOR>(op, pc); }

uint32_t op_trap(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  // TRAP #0 to #15 use vectors 32 to 47, so TRAP #3 takes 35. Execution resumes after the
  // instruction.
  return leave_if_spent(exception(32 + (op & 15), pc + 2));
}

uint32_t op_trapv(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  charge(4);
  // The arithmetic code leaves stray bits in run.v below bit 31, so a plain test for nonzero would
  // trap wrongly.
  if (run.v >> 31) return exception(7, pc + 2);
  return pc + 2;
}

uint32_t op_nop(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  charge(4);
  return pc + 2;
}

uint32_t op_stop(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  if (!supervisor()) return privilege_violation(pc, 4, true);
  // The mask in the new SR decides whether a waiting interrupt gets through, so SR is loaded
  // before the level is compared.
  set_sr(fetch16(pc + 2));
  pc += 4;
  const uint32_t level = ctx.INT_LEVEL & 7;
  // Level 7 cannot be masked. A request that passes is taken at once and the processor does not
  // stop.
  if (level != 0 && (level == 7 || level > (ctx.sr_high & 7))) {
    charge(4);
    return irq_check(pc);
  }
  m68000_cycles_left = 0;
  // Bit 7 is set only on the stopping path; the & 7 above keeps it out of the level.
  ctx.INT_LEVEL |= 0x80;
  charge(4);
  return pc;
}

uint32_t op_reset(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  if (!supervisor()) return privilege_violation(pc, 132, false);
  uint32_t next = pc + 2;
  if (ctx.reset_hook != nullptr) {
    const uint32_t next_word = fetch16(next);
    // The hook works on the record, so PC and flags are stored there first. Afterwards both are
    // taken back and the fetch base is reloaded, because the hook may have moved PC elsewhere.
    ctx.PC = next;
    flags_to_record();
    ctx.reset_hook(int(next_word));
    next = ctx.PC;
    flags_from_record();
    load_fetch_base();
  }
  charge(132);
  run.ctl = CTL_NO_TEST;
  return next;
}

uint32_t op_rte(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  if (!supervisor()) return privilege_violation(pc, 20, true);
  const uint32_t sp = ctx.A[7];
  const uint32_t sr = rd<2>(sp, pc + 2);
  const uint32_t target = rd<4>(sp + 2, pc + 2);
  // The frame is an SR word followed by a long PC, 6 bytes in all. A7 is popped before set_sr
  // because leaving supervisor state makes A7 the user stack pointer.
  ctx.A[7] = sp + 6;
  set_sr(sr);
  const uint32_t npc = jump(target);
  charge(20);
  return irq_check(npc);
}

uint32_t op_rtd(uint32_t op, uint32_t pc) {
  if (!ctx.m68010_mode) return op_illegal(op, pc);
  ctx.PPC = pc;
  const uint32_t disp = uint32_t(int32_t(int16_t(fetch16(pc + 2))));
  const uint32_t target = rd<4>(ctx.A[7], pc + 4);
  // The displacement is added after the 4 bytes of the return address: 8 moves A7 up by 12. A
  // negative one works through unsigned wrap.
  ctx.A[7] += 4 + disp;
  const uint32_t npc = jump(target);
  charge(16);
  return npc;
}

uint32_t op_rts(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  const uint32_t target = rd<4>(ctx.A[7], pc + 2);
  ctx.A[7] += 4;
  const uint32_t npc = jump(target);
  charge(16);
  return npc;
}

uint32_t op_rtr(uint32_t, uint32_t pc) {
  ctx.PPC = pc;
  const uint32_t sp = ctx.A[7];
  const uint32_t ccr = rd<2>(sp, pc + 2);
  const uint32_t target = rd<4>(sp + 2, pc + 2);
  ctx.A[7] = sp + 6;
  // The frame has the same layout as for RTE, but only the five flags are taken from its first
  // word. Mode and interrupt mask stay, so neither a privilege test nor irq_check is needed.
  set_ccr_bits(ccr & 0x1f);
  const uint32_t npc = jump(target);
  charge(20);
  return npc;
}

uint32_t op_move_to_usp(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  if (!supervisor()) return privilege_violation(pc, 4, false);
  // In supervisor state A7 is the system stack pointer, so the user's one is reached through its
  // own field.
  ctx.USP = ctx.A[op & 7];
  charge(4);
  return pc + 2;
}

uint32_t op_move_from_usp(uint32_t op, uint32_t pc) {
  ctx.PPC = pc;
  if (!supervisor()) return privilege_violation(pc, 4, false);
  ctx.A[op & 7] = ctx.USP;
  charge(4);
  return pc + 2;
}

// MOVEC (68010): control register by bits 11 and 0 of the extension word.
uint32_t op_movec(uint32_t op, uint32_t pc) {
  if (!ctx.m68010_mode) return op_illegal(op, pc);
  ctx.PPC = pc;
  if (!supervisor()) return privilege_violation(pc, 4, false);
  const uint32_t ext = fetch16(pc + 2);
  const uint32_t g = (ext >> 12) & 7;
  uint32_t& greg = (ext & 0x8000) ? ctx.A[g] : ctx.D[g];
  uint32_t* const cregs[4] = {&ctx.SFC, &ctx.DFC, &ctx.USP, &ctx.VBR};
  // Bit 11 becomes bit 1 of the selector and bit 0 stays: 0x000 is SFC, 0x001 DFC, 0x800 USP and
  // 0x801 VBR.
  const uint32_t sel = ((ext >> 10) & 2) | (ext & 1);
  // Opcode bit 0 gives the direction, set meaning into the control register. SFC and DFC hold
  // three bits, so the rest is dropped on the way in.
  if (op & 1) *cregs[sel] = sel < 2 ? greg & 7 : greg;
  else greg = *cregs[sel];
  charge(4);
  return pc + 4;
}

}  // namespace m68k
