/*
 * Emulates the ports, control lines and interrupts of a set of two-sided chips. Register accesses
 * and line changes alter the latches of one Side, and update_side then derives its interrupt level
 * and calls the machine only when that level changes. Callbacks are looked up through the stored
 * config pointer at each use, so the config must stay alive while the chip is in use. They run
 * inside the call that triggers them.
 */
#include "devices/pia6821.h"

namespace {

// Control register bits, alike on both sides (C1 = CA1/CB1, C2 = CA2/CB2).
constexpr uint8_t C1_IRQ_ENABLE = 0x01;
// Set: C1 acts on a low-to-high change; clear: on high-to-low.
constexpr uint8_t C1_RISING = 0x02;
constexpr uint8_t PORT_SELECT = 0x04;       // 0: the address reaches the DDR
constexpr uint8_t C2_BIT3 = 0x08;           // input: IRQ2 enable; output: level / restore by E
constexpr uint8_t C2_BIT4 = 0x10;           // input: rising edge; output: set/reset mode
constexpr uint8_t C2_OUTPUT = 0x20;
constexpr uint8_t C2_MODE_MASK = 0x30;      // (C2_OUTPUT, strobe) when 0x20
constexpr uint8_t C2_RESTORE_MASK = 0x38;   // strobe restored by C1 when 0x20
constexpr uint8_t IRQ2_FLAG = 0x40;
constexpr uint8_t IRQ1_FLAG = 0x80;

// One port with its lines.
struct Side {
  // The last value sampled or set from outside; it serves reads when there is no port callback.
  uint8_t input;
  // C1 and C2 keep the last input levels, against which the next change is judged.
  uint8_t c1;
  uint8_t c2;
  uint8_t output;
  uint8_t c2_output;
  uint8_t ddr;
  uint8_t control;
  uint8_t irq1;
  uint8_t irq2;
  // The level last reported, so that the callback hears changes only.
  uint8_t irq_state;
};

struct Chip {
  const PiaConfig* config;
  uint8_t addressing;
  Side side[2];  // A, B
};

Chip chips[PIA_MAX_CHIPS];

// The callbacks of one side.
struct Wiring {
  ReadHandler8 port_in, c1_in, c2_in;
  WriteHandler8 port_out, c2_out;
  void (*irq)(int state);
};

Wiring wiring(const Chip& c, int s) {
  const PiaConfig* k = c.config;
  // Without a config every callback is null, so callers need test only the pointer they use.
  if (k == nullptr) return Wiring{};
  return s == 0 ? Wiring{k->port_a_in, k->ca1_in, k->ca2_in, k->port_a_out, k->ca2_out, k->irq_a}
                : Wiring{k->port_b_in, k->cb1_in, k->cb2_in, k->port_b_out, k->cb2_out, k->irq_b};
}

Chip* chip_at(int chip) { return chip >= 0 && chip < PIA_MAX_CHIPS ? &chips[chip] : nullptr; }

// Drives a shared interrupt callback: active while any chip drives it.
void drive_shared(void (*irq)(int)) {
  for (const Chip& c : chips) {
    if (c.config == nullptr) continue;
    if ((c.config->irq_a == irq && c.side[0].irq_state) || (c.config->irq_b == irq && c.side[1].irq_state)) {
      irq(1);
      return;
    }
  }
  irq(0);
}

void update_side(Chip& c, int s) {
  Side& d = c.side[s];
  // The flags latch even while disabled; the enable bits only gate them here, so a pending flag
  // can raise the interrupt once it is enabled.
  const uint8_t now = ((d.irq1 && (d.control & C1_IRQ_ENABLE)) || (d.irq2 && (d.control & C2_BIT3))) ? 1 : 0;
  if (now == d.irq_state) return;
  // Stored before the callback is driven, because drive_shared scans the stored levels. When one
  // of two sharing chips drops its request, the other still keeps the callback at 1.
  d.irq_state = now;
  if (void (*irq)(int) = wiring(c, s).irq) drive_shared(irq);
}

void update(Chip& c) {
  update_side(c, 0);
  update_side(c, 1);
}

void set_c2_output(Side& d, WriteHandler8 out, uint8_t level) {
  if (level != d.c2_output && out) out(0, level);
  d.c2_output = level;
}

// A C2 strobe: low now, and high again at once when restored by E.
void strobe(Side& d, WriteHandler8 out) {
  // Strobes happen only with C2 as an output and bit 4 clear. Control 0x2c gives a low and high
  // pulse at once; 0x24 holds the line low until the active C1 edge.
  if ((d.control & C2_MODE_MASK) != C2_OUTPUT) return;
  if (d.c2_output == 1 && out) out(0, 0);
  d.c2_output = 0;
  if (d.control & C2_BIT3) {
    if (out) out(0, 1);
    d.c2_output = 1;
  }
}

void set_c1(Chip& c, int s, int data) {
  Side& d = c.side[s];
  const uint8_t level = data != 0;
  // True when the new level is the one the selected edge ends at: 1 for rising, 0 for falling. The
  // test below also needs a real change of level.
  const bool active = (level == 1) == ((d.control & C1_RISING) != 0);
  if (level != d.c1 && active) {
    d.irq1 = 1;
    update(c);
    // A strobe restored by C1 ends here.
    if ((d.control & C2_RESTORE_MASK) == C2_OUTPUT) {
      if (d.c2_output == 0) {
        if (WriteHandler8 out = wiring(c, s).c2_out) out(0, 1);
      }
      d.c2_output = 1;
    }
  }
  d.c1 = level;
}

void set_c2(Chip& c, int s, int data) {
  Side& d = c.side[s];
  const uint8_t level = data != 0;
  const bool active = (level == 1) == ((d.control & C2_BIT4) != 0);
  // As an output, C2 raises no flag, but its input level is still recorded below.
  if (!(d.control & C2_OUTPUT) && level != d.c2 && active) {
    d.irq2 = 1;
    update(c);
  }
  d.c2 = level;
}

int read_port(Chip& c, int s) {
  Side& d = c.side[s];
  // Reading the DDR leaves the interrupt flags alone; only a read of the port itself clears them.
  if (!(d.control & PORT_SELECT)) return d.ddr;
  const Wiring w = wiring(c, s);
  if (w.port_in) d.input = w.port_in(0);
  // DDR bits at 1 read back the output latch, the others the input. Output 0xa5, DDR 0xf0 and
  // input 0x3c give 0xa0 | 0x0c = 0xac.
  const int result = (d.output & d.ddr) | (d.input & ~d.ddr);
  d.irq1 = d.irq2 = 0;
  update(c);
  if (s == 0) strobe(d, w.c2_out);  // a read strobe on CA2 only
  return result & 0xff;
}

int read_control(Chip& c, int s) {
  const Wiring w = wiring(c, s);
  // The lines are sampled first, so an edge found now already shows in the flags returned by this
  // read.
  if (w.c1_in) set_c1(c, s, w.c1_in(0) & 0xff);
  if (w.c2_in) set_c2(c, s, w.c2_in(0) & 0xff);
  const Side& d = c.side[s];
  int result = d.control;
  if (d.irq1) result |= IRQ1_FLAG;
  if (d.irq2 && !(d.control & C2_OUTPUT)) result |= IRQ2_FLAG;
  return result;
}

void write_port(Chip& c, int s, uint8_t data) {
  Side& d = c.side[s];
  const Wiring w = wiring(c, s);
  if (d.control & PORT_SELECT) {
    d.output = data;
    // Input bits are passed as 0, and a port with no output bits makes no call.
    if (w.port_out && d.ddr != 0) w.port_out(0, data & d.ddr);
    if (s == 1) strobe(d, w.c2_out);  // a write strobe on CB2 only
    return;
  }
  if (data == d.ddr) return;
  d.ddr = data;
  // A new direction can expose other bits of the latch, so the output is sent again.
  if (w.port_out && d.ddr != 0) w.port_out(0, d.output & d.ddr);
}

void write_control(Chip& c, int s, uint8_t data) {
  Side& d = c.side[s];
  data &= 0x3f;  // the flags are read only
  // Tests the new data, since the control register still holds the old value at this point.
  if (data & C2_OUTPUT) set_c2_output(d, wiring(c, s).c2_out, (data & C2_BIT3) ? 1 : 0);
  d.control = data;
  // Changed enable bits can raise or drop the interrupt without any new edge.
  update(c);
}

// Register number of an offset: 0 port A, 1 control A, 2 port B, 3 control B.
int register_of(const Chip& c, int offset) {
  int r = offset & 3;
  // XOR with 3 swaps 1 and 2; offsets 0 and 3 mean the same in both orders.
  if ((c.addressing & PIA_ALTERNATE_ORDER) && (r == 1 || r == 2)) r ^= 3;
  return r;
}

}  // namespace

void pia_configure(int chip, int addressing, const PiaConfig* config) {
  if (Chip* c = chip_at(chip)) {
    c->config = config;
    c->addressing = static_cast<uint8_t>(addressing);
  }
}

void pia_unconfigure_all() {
  for (Chip& c : chips) c = Chip{};
}

void pia_reset_all() {
  for (Chip& c : chips) {
    // The latches are cleared directly, so no callback runs here.
    c.side[0] = Side{};
    c.side[1] = Side{};
  }
}

int pia_register_read(int chip, int offset) {
  Chip* c = chip_at(chip);
  if (c == nullptr) return 0;
  const int r = register_of(*c, offset);
  // Bit 0 of the register number selects control over port, bit 1 the side.
  return (r & 1) ? read_control(*c, r >> 1) : read_port(*c, r >> 1);
}

void pia_register_write(int chip, int offset, int data) {
  Chip* c = chip_at(chip);
  if (c == nullptr) return;
  const int r = register_of(*c, offset);
  const uint8_t value = static_cast<uint8_t>(data);
  (r & 1) ? write_control(*c, r >> 1, value) : write_port(*c, r >> 1, value);
}

void pia_set_port_a_input(int chip, int data) {
  // Only stores the value; a port callback, if present, replaces it at the next port read.
  if (Chip* c = chip_at(chip)) c->side[0].input = static_cast<uint8_t>(data);
}

void pia_set_port_b_input(int chip, int data) {
  if (Chip* c = chip_at(chip)) c->side[1].input = static_cast<uint8_t>(data);
}

void pia_set_ca1(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c1(*c, 0, data);
}
void pia_set_ca2(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c2(*c, 0, data);
}
void pia_set_cb1(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c1(*c, 1, data);
}
void pia_set_cb2(int chip, int data) {
  if (Chip* c = chip_at(chip)) set_c2(*c, 1, data);
}

void pia_update_interrupts(int chip) {
  if (Chip* c = chip_at(chip)) update(*c);
}

int pia_port_a_input(int chip) {
  const Chip* c = chip_at(chip);
  return c ? c->side[0].input : 0;
}

int pia_port_b_input(int chip) {
  const Chip* c = chip_at(chip);
  return c ? c->side[1].input : 0;
}

int pia_line_level(int chip, int line) {
  const Chip* c = chip_at(chip);
  if (c == nullptr) return 0;
  const Side& d = c->side[line >= 2 ? 1 : 0];
  return line % 2 == 0 ? d.c1 : d.c2;
}

void pia_set_line(int chip, int line, int data) {
  // The order follows the line numbers, CA1, CA2, CB1, CB2.
  static void (*const setters[4])(int, int) = {pia_set_ca1, pia_set_ca2, pia_set_cb1, pia_set_cb2};
  if (line >= 0 && line < 4) setters[line](chip, data);
}
