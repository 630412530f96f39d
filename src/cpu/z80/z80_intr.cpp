// Z80 interrupts: NMI, the maskable line in modes 0, 1 and 2, and the daisy
// chain of interrupting devices.
#include "cpu/z80/z80.h"
#include "cpu/z80/z80_core.h"

using namespace z80core;

// Turns changes of the interrupt lines into control transfers. z80_set_irq_line is the entry: a
// rising NMI goes to take_nmi, while a raised maskable line goes to z80_accept_interrupt, directly
// or, when irq_max is nonzero, after the chain scan has chosen request_irq. Both takers end HALT
// in the live context before sync_in loads it into a Run, then change the PC there and write it
// back with sync_out.
void z80_accept_interrupt() {
  if (!z80.IFF1) return;
  z80.prev_pc = -1;
  if (z80.HALT) {
    z80.HALT = 0;
    z80.PC.d = (z80.PC.d + 1) & 0xffff;
  }
  int vector;
  if (z80.irq_max) {
    if (z80.request_irq < 0) return;
    z80.IFF1 = z80.IFF2 = 0;
    const Z80DaisyEntry& e = z80.daisy[z80.request_irq];
    vector = e.ack ? e.ack(e.param) : 0xff;
    z80.request_irq = -1;
  } else {
    z80.IFF1 = z80.IFF2 = 0;
    vector = z80.irq_ack ? z80.irq_ack(0) : Z80_DEFAULT_IRQ_VECTOR;
  }

  Run s;
  sync_in(s);
  int cost;
  const uint32_t v = static_cast<uint32_t>(vector);
  if (z80.IM == 2) {
    push(s, s.pc);
    s.pc = rd16(s, static_cast<uint32_t>(z80.I) << 8 | (v & 0xff));
    cost = cyc(Z80_CYCLES_MAIN, 0xcd);
  } else if (z80.IM == 1) {
    push(s, s.pc);
    s.pc = 0x0038;
    cost = cyc(Z80_CYCLES_MAIN, 0xff) + cyc(Z80_CYCLES_EXTRA, 0xff);
  } else {
    // In mode 0 bits 16 to 23 hold the opcode: 0xcd1234 calls 0x1234, while 0xff has 0 there and
    // so acts as an RST to 0x38.
    switch ((v >> 16) & 0xff) {
      case 0xcd:  // CALL
        push(s, s.pc);
        s.pc = v & 0xffff;
        cost = cyc(Z80_CYCLES_MAIN, 0xcd) + cyc(Z80_CYCLES_EXTRA, 0xff);
        break;
      case 0xc3:  // JP
        s.pc = v & 0xffff;
        cost = cyc(Z80_CYCLES_MAIN, 0xc3) + cyc(Z80_CYCLES_EXTRA, 0xff);
        break;
      default: {  // RST
        unsigned o = 0xc7 | (v & 0x38);
        push(s, s.pc);
        s.pc = v & 0x38;
        cost = cyc(Z80_CYCLES_MAIN, o) + cyc(Z80_CYCLES_EXTRA, o);
        break;
      }
    }
  }
  z80.interrupt_cycles += cost;
  rebase(s);
  sync_out(s);
}

namespace {

void take_nmi() {
  z80.prev_pc = -1;
  if (z80.HALT) {
    z80.HALT = 0;
    z80.PC.d = (z80.PC.d + 1) & 0xffff;
  }
  // IFF2 keeps its value here, whereas the maskable path clears both flip-flops.
  z80.IFF1 = 0;
  Run s;
  sync_in(s);
  push(s, s.pc);
  s.pc = 0x0066;
  sync_out(s);
  z80.interrupt_cycles += 11;
}

}  // namespace

void z80_set_irq_line(int line, int state) {
  if (line == CPU_NMI_LINE) {
    uint8_t st = static_cast<uint8_t>(state);
    if (st == z80.nmi_state) return;
    z80.nmi_state = st;
    if (st) take_nmi();
    return;
  }

  z80.irq_state = static_cast<uint8_t>(state);
  if (!z80.irq_state) return;
  if (!z80.irq_max) {
    z80_accept_interrupt();
    return;
  }
  if (!z80.irq_ack) return;
  int answer = z80.irq_ack(line);
  int k = answer >> 8;
  uint8_t st = static_cast<uint8_t>(answer & 0xff);
  if (k < 0 || k >= z80.irq_max) return;  // not a device of this chain
  if (z80.int_state[k] == st) return;
  z80.int_state[k] = st;
  z80.request_irq = z80.service_irq = -1;
  // The highest requesting device wins; one under service masks those below it.
  for (int i = 0; i < z80.irq_max; i++) {
    // Later devices override earlier ones: states 1, 2, 0 leave no request, while 1, 2, 1 select
    // device 2.
    if (z80.int_state[i] & 2) {
      z80.request_irq = -1;
      z80.service_irq = static_cast<int8_t>(i);
    }
    if (z80.int_state[i] & 1) z80.request_irq = static_cast<int8_t>(i);
  }
  if (z80.request_irq >= 0) z80_accept_interrupt();
}
