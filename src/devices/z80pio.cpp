/*
 * Models the PIO as shared state in pio_chip that two sides work on: the CPU through the control
 * and data calls, the peripheral through the port and strobe calls. A transfer stores its byte,
 * moves a ready line and then recomputes the port's request bit from that line, so ready must
 * change before pio_check_irq runs. interrupt_check folds both ports' daisy states into one value
 * for the interrupt callback. An acknowledge turns a request (1) into 3, and reti clears bit 1
 * again. pio_init installs the callbacks and comes before everything else.
 */
#include "devices/z80pio.h"

#include <cstring>

#include "osdepend.h"

PioChip pio_chip;

namespace {

// Chip numbers other than 0 give null, which the callers turn into a dropped write or a 0 result.
PioChip* chip_at(int chip) { return chip == 0 ? &pio_chip : nullptr; }
int port_of(int port) { return port ? 1 : 0; }
char letter(int port) { return static_cast<char>('A' + port); }

// The level is stored before the callback runs, so a callback that looks at pio_chip sees the new
// one. It is called even when the level has not changed.
void set_ready(PioChip& c, int port, int level) {
  c.ready[port] = level;
  if (c.ready_callback[port]) c.ready_callback[port](level);
}

// The chip's state on the chain: port A under service hides port B.
void interrupt_check(const PioChip& c) {
  // A port under service reports a plain 2, which hides its own new request as well. With B under
  // service and A requesting, the result is 2 | 1 = 3, so A can still interrupt B; with A at 3 the
  // result is 2 whatever B holds.
  int state = (c.daisy_state[1] & 2) ? 2 : c.daisy_state[1];
  state = (c.daisy_state[0] & 2) ? 2 : state | c.daisy_state[0];
  if (c.interrupt) c.interrupt(state);
}

// Input pins come from the peripheral, the others from the output latch: direction 0xf0, input
// 0xa5 and output 0x3c give 0xa0 | 0x0c = 0xac.
int bit_mode_value(const PioChip& c, int port) {
  return (c.input[port] & c.direction[port]) | (c.output[port] & ~c.direction[port]);
}

}  // namespace

void pio_init(const PioConfig* config) {
  // Also clears what pio_reset leaves alone, the vectors and the input latches. A null config
  // stops here, with no callbacks set.
  std::memset(&pio_chip, 0, sizeof pio_chip);
  if (!config) return;
  int count = config->count;
  if (count > PIO_MAX_CHIPS) {
    errorlog_printf("PIO: %d chips asked, %d emulated\n", count, PIO_MAX_CHIPS);
    count = PIO_MAX_CHIPS;
  }
  for (int i = 0; i < count; i++) {
    pio_chip.interrupt = config->interrupt[i];
    pio_chip.ready_callback[0] = config->ready_a[i];
    pio_chip.ready_callback[1] = config->ready_b[i];
    // The callbacks must already be in place, because the reset reports the low ready lines and
    // the idle daisy state through them.
    pio_reset(i);
  }
}

void pio_reset(int chip) {
  PioChip* c = chip_at(chip);
  if (!c) return;
  for (int p = 0; p < 2; p++) {
    // A set mask bit means not monitored, so 0xff watches nothing.
    c->mask[p] = 0xff;
    c->int_control[p] = 0;
    c->mode[p] = PIO_MODE_INPUT;
    c->direction[p] = 0x01;
    set_ready(*c, p, 0);
    c->output[p] = 0;
    c->daisy_state[p] = 0;
    c->strobe[p] = 0;
  }
  interrupt_check(*c);
}

void pio_check_irq(int chip, int port) {
  PioChip* c = chip_at(chip);
  if (!c) return;
  const int p = port_of(port);
  bool request = false;
  const int control = c->int_control[p];
  if (control & PIO_INT_ENABLE) {
    if (c->mode[p] == PIO_MODE_BIT) {
      // The monitored inputs, active high or low; OR asks for any of them,
      // AND for all; nothing is asked while no bit is monitored.
      const int monitored = c->direction[p] & ~c->mask[p] & 0xff;
      // With direction 0x0f and mask 0xfc, bits 0 and 1 are monitored. Input 0x01, active high,
      // then leaves active at 0x01: enough for OR, not for AND, which needs 0x03.
      const int active = ((control & PIO_INT_HIGH) ? c->input[p] : ~c->input[p]) & monitored;
      if (monitored != 0) request = (control & PIO_INT_AND) ? active == monitored : active != 0;
      // While port A is bidirectional its input side uses B's ready line, so a low line there
      // makes B request whatever its monitored bits say.
      if (p == 1 && c->mode[0] == PIO_MODE_BIDIRECTIONAL && c->ready[1] == 0) request = true;
    } else {
      // A low ready line means the last transfer is finished and the CPU is wanted. Enabling
      // interrupts while the line is low therefore requests at once.
      request = c->ready[p] == 0;
    }
  }
  const int old = c->daisy_state[p];
  // Replaces bit 0 alone, so a port under service stays so; the callback is told only of a change.
  c->daisy_state[p] = (old & ~1) | (request ? 1 : 0);
  if (c->daisy_state[p] != old) interrupt_check(*c);
}

void pio_control_write(int chip, int port, int data) {
  PioChip* c = chip_at(chip);
  if (!c) return;
  const int p = port_of(port);
  // Tested before the word is decoded, since a direction word may have any bit pattern, including
  // that of a command.
  if (c->mode[p] == PIO_MODE_DIRECTION) {
    c->direction[p] = data;
    c->mode[p] = PIO_MODE_BIT;
    return;
  }
  if (c->int_control[p] & PIO_INT_MASK_FOLLOWS) {
    c->mask[p] = data;
    // Clearing the bit makes just one word count as the mask; the next is decoded as a command
    // again.
    c->int_control[p] &= ~PIO_INT_MASK_FOLLOWS;
    errorlog_printf("PIO-%c interrupt mask %02x\n", letter(p), data);
    return;
  }
  switch (data & 0x0f) {
    case 0x0f: {
      // The top two bits are the mode: 0x4f gives 1, input, while 0xcf gives 3 and is held as
      // PIO_MODE_DIRECTION until the direction word arrives.
      const int mode = data >> 6;
      c->mode[p] = mode == PIO_MODE_BIT ? PIO_MODE_DIRECTION : mode;
      errorlog_printf("PIO-%c Mode %x\n", letter(p), c->mode[p]);
      break;
    }
    case 0x07:
      c->int_control[p] = data & 0xf0;
      // Monitors every input bit unless a mask word follows. For example 0xb7 stores 0xb0,
      // enabled, active high and mask to follow, so the next write replaces this 0.
      c->mask[p] = 0;
      errorlog_printf("PIO-%c Controll %02x\n", letter(p), data);
      break;
    case 0x03:
      // Only the enable bit changes; the AND and active-high choices of the last 0x07 word stay.
      c->int_control[p] = (c->int_control[p] & ~PIO_INT_ENABLE) | (data & PIO_INT_ENABLE);
      errorlog_printf("PIO-%c enable %02x\n", letter(p), data & 0x80);
      break;
    default:
      if (!(data & 1)) {
        c->vector[p] = data;
        errorlog_printf("PIO-%c vector %02x\n", letter(p), data);
      } else {
        errorlog_printf("PIO-%c illegal command %02x\n", letter(p), data);
      }
      break;
  }
  // These words can change the mode, the enable bit or the mask, so the request is worked out
  // anew; disabling interrupts withdraws it.
  pio_check_irq(chip, p);
}

int pio_control_read(int chip, int port) {
  if (!chip_at(chip)) return 0;
  errorlog_printf("PIO-%c controll read\n", letter(port_of(port)));
  return 0;
}

void pio_data_write(int chip, int port, int data) {
  PioChip* c = chip_at(chip);
  if (!c) return;
  const int p = port_of(port);
  // Latched in every mode, so a byte written before a mode change is there for the new mode.
  c->output[p] = data;
  switch (c->mode[p]) {
    case PIO_MODE_OUTPUT:
    case PIO_MODE_BIDIRECTIONAL:
      // Ready high tells the peripheral that a byte waits, and the check that follows withdraws
      // the request.
      set_ready(*c, p, 1);
      pio_check_irq(chip, p);
      break;
    case PIO_MODE_DIRECTION:
      errorlog_printf("PIO-%c data write,bad mode\n", letter(p));
      break;
    default:
      break;
  }
}

int pio_data_read(int chip, int port) {
  PioChip* c = chip_at(chip);
  if (!c) return 0;
  const int p = port_of(port);
  switch (c->mode[p]) {
    case PIO_MODE_OUTPUT:
      return c->output[p];
    case PIO_MODE_INPUT:
      // Reading has a side effect: ready goes high to ask for the next byte and the request ends.
      // The value returned is the one last latched by pio_port_write.
      set_ready(*c, p, 1);
      pio_check_irq(chip, p);
      return c->input[p];
    case PIO_MODE_BIDIRECTIONAL:
      // The input handshake of the bidirectional port runs on port B's lines.
      if (p == 1) errorlog_printf("PIO-B mode 2 \n");
      set_ready(*c, 1, 1);
      pio_check_irq(chip, p);
      return c->input[p];
    case PIO_MODE_BIT:
      return bit_mode_value(*c, p);
    default:
      errorlog_printf("PIO-%c data read,bad mode\n", letter(p));
      return 0;
  }
}

void pio_port_write(int chip, int port, int data) {
  PioChip* c = chip_at(chip);
  if (!c) return;
  const int p = port_of(port);
  c->input[p] = data;
  switch (c->mode[p]) {
    case PIO_MODE_OUTPUT:
      errorlog_printf("PIO-%c OUTPUT mode and data write\n", letter(p));
      break;
    case PIO_MODE_INPUT:
      // Low ready marks a byte the CPU has not read yet, which is what pio_check_irq turns into a
      // request.
      set_ready(*c, p, 0);
      pio_check_irq(chip, p);
      break;
    case PIO_MODE_BIDIRECTIONAL:
      set_ready(*c, 1, 0);
      pio_check_irq(chip, 1);
      break;
    case PIO_MODE_BIT:
      pio_check_irq(chip, p);
      break;
    default:
      break;
  }
}

int pio_port_read(int chip, int port) {
  PioChip* c = chip_at(chip);
  if (!c) return 0;
  const int p = port_of(port);
  switch (c->mode[p]) {
    case PIO_MODE_OUTPUT:
    case PIO_MODE_BIDIRECTIONAL:
      // Taking the byte empties the port, so ready falls and the CPU is asked for another.
      set_ready(*c, p, 0);
      pio_check_irq(chip, p);
      return c->output[p];
    case PIO_MODE_INPUT:
      errorlog_printf("PIO-%c INPUT mode and data read\n", letter(p));
      return c->output[p];
    case PIO_MODE_BIT:
      return bit_mode_value(*c, p);
    default:
      return c->output[p];
  }
}

namespace {

void strobe_write(int chip, int port, int state) {
  PioChip* c = chip_at(chip);
  if (!c || c->mode[port] != PIO_MODE_OUTPUT) return;
  const int level = state & 1;
  // Only a rising edge in output mode counts as the peripheral's acceptance of the byte; holding
  // the strobe high does nothing more.
  if (level != c->strobe[port] && level == 1) {
    errorlog_printf("PIO-%c positive strobe\n", letter(port));
    set_ready(*c, port, 0);
    if (c->int_control[port] & PIO_INT_ENABLE) c->daisy_state[port] |= 1;
  }
  c->strobe[port] = level;
  interrupt_check(*c);
}

}  // namespace

void pio_strobe_a_write(int chip, int state) { strobe_write(chip, 0, state); }
void pio_strobe_b_write(int chip, int state) { strobe_write(chip, 1, state); }

int pio_daisy_ack(int chip) {
  PioChip* c = chip_at(chip);
  if (!c) return 0;
  int served = 0;
  // Only an exact 1 is accepted, and B is considered only while A is 0. Bit 0 stays set in 3 until
  // a transfer clears it: a data write to an output port gives 2, and reti then 0. Without the
  // transfer, reti leaves 1 and the port asks again.
  if (c->daisy_state[0] == 1) c->daisy_state[0] = 3;
  if (c->daisy_state[0] == 0) {
    if (c->daisy_state[1] == 1) {
      c->daisy_state[1] = 3;
      served = 1;
    } else {
      errorlog_printf("PIO entry INT : non IRQ\n");
    }
  }
  interrupt_check(*c);
  return c->vector[served];
}

void pio_daisy_reti(int chip) {
  PioChip* c = chip_at(chip);
  if (!c) return;
  // When A has interrupted B's service, A's routine ends first, so the first reti belongs to A and
  // the next to B.
  if (c->daisy_state[0] & 2)
    c->daisy_state[0] &= ~2;
  else
    c->daisy_state[1] &= ~2;
  interrupt_check(*c);
}

void pio0_reset() { pio_reset(0); }

void pio0_write(uint32_t offset, uint8_t data) {
  // Higher offset bits are ignored, so the four registers repeat: offset 6 acts as 2.
  const int port = (offset >> 1) & 1;
  if (offset & 1)
    pio_control_write(0, port, data);
  else
    pio_data_write(0, port, data);
}

uint8_t pio0_read(uint32_t offset) {
  const int port = (offset >> 1) & 1;
  if (offset & 1) return static_cast<uint8_t>(pio_control_read(0, port));
  return static_cast<uint8_t>(pio_data_read(0, port) & 0xff);
}

uint8_t pio0_port_a_read(uint32_t) { return static_cast<uint8_t>(pio_port_read(0, 0) & 0xff); }
uint8_t pio0_port_b_read(uint32_t) { return static_cast<uint8_t>(pio_port_read(0, 1) & 0xff); }
void pio0_port_a_write(uint32_t, uint8_t data) { pio_port_write(0, 0, data); }
void pio0_port_b_write(uint32_t, uint8_t data) { pio_port_write(0, 1, data); }
