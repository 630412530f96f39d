// 8255 PPI in mode 0.
#include "devices/ppi8255.h"

#include <algorithm>

#include "cpuintrf.h"
#include "osdepend.h"

PpiChip ppi_chips[PPI_MAX_CHIPS];
int ppi_chip_count;

namespace {

unsigned pc() { return activecpu_get_reg(CPU_REG_PC); }

// Accepts only chips that ppi_init counted, and logs the program counter on a refusal.
bool valid(int chip, int reg) {
  if (chip < 0 || chip >= ppi_chip_count) {
    errorlog_printf("Attempting to access an unmapped 8255 chip.  PC: %04X\n", pc());
    return false;
  }
  if (reg < 0 || reg > 3) {
    errorlog_printf("Attempting to access an invalid 8255 register.  PC: %04X\n", pc());
    return false;
  }
  return true;
}

void mode_set(int chip, int control, bool call_handlers) {
  PpiChip& c = ppi_chips[chip];
  c.group_a_mode = (control >> 5) & 3;
  c.group_b_mode = (control >> 2) & 1;
  // Any mode other than 0 is logged and leaves the directions and latches as they were, though the
  // mode numbers are already stored.
  if ((control & 0x60) != 0 || (control & 0x04) != 0) {
    errorlog_printf("8255 chip %d: Setting an unsupported mode %02X.  PC: %04X\n", chip, control & 0x62, pc());
    return;
  }
  // A 1 in a mask marks an input bit. Ports A and B switch as a whole, port C by halves: 0x08
  // covers its upper four bits, 0x01 its lower four.
  c.input_mask[0] = (control & 0x10) ? 0xff : 0;
  c.input_mask[1] = (control & 0x02) ? 0xff : 0;
  c.input_mask[2] = ((control & 0x08) ? 0xf0 : 0) | ((control & 0x01) ? 0x0f : 0);
  c.latch[0] = c.latch[1] = c.latch[2] = 0;
  if (!call_handlers) return;
  // The handlers see the new state at once: input bits as 1 and output bits as 0, the latches
  // being clear.
  for (int port = 0; port < 3; ++port)
    if (c.port_write[port] != nullptr) c.port_write[port](0, static_cast<uint8_t>(c.input_mask[port] | c.latch[port]));
}

// Covers every slot, even beyond the count in use. ppi_init wipes all handlers, so the setters
// below take lasting effect only after it.
bool settable(int chip) { return chip >= 0 && chip < PPI_MAX_CHIPS; }

}  // namespace

void ppi_init(const PpiInterface* intf) {
  std::fill(std::begin(ppi_chips), std::end(ppi_chips), PpiChip{});
  ppi_chip_count = 0;
  if (intf == nullptr) return;
  if (intf->count > PPI_MAX_CHIPS)
    errorlog_printf("ppi_init: %d chips asked for, %d kept\n", intf->count, PPI_MAX_CHIPS);
  // A negative count becomes 0, and the upper limit keeps the loop inside the chip array.
  ppi_chip_count = std::clamp<int>(intf->count, 0, PPI_MAX_CHIPS);
  for (int i = 0; i < ppi_chip_count; ++i) {
    PpiChip& c = ppi_chips[i];
    c.port_read[0] = intf->port_a_read[i];
    c.port_read[1] = intf->port_b_read[i];
    c.port_read[2] = intf->port_c_read[i];
    c.port_write[0] = intf->port_a_write[i];
    c.port_write[1] = intf->port_b_write[i];
    c.port_write[2] = intf->port_c_write[i];
    // 0x1b makes all three ports inputs in mode 0; no handler is called during initialisation.
    mode_set(i, 0x1b, false);
  }
}

int ppi_read(int chip, int reg) {
  if (!valid(chip, reg)) return 0xff;
  if (reg == 3) return 0xff;
  PpiChip& c = ppi_chips[chip];
  const int mask = c.input_mask[reg];
  // A port that is all output returns its latch without calling the read handler.
  if (mask == 0) return c.latch[reg];
  if (c.port_read[reg] == nullptr) {
    errorlog_printf("8255 chip %d: Port %c is being read but has no handler.  PC: %04X\n", chip, 'A' + reg, pc());
    return 0xff;
  }
  const int value = c.port_read[reg](0);
  // Port C can be split: with latch 0x50, mask 0x0f and 0x3c from the handler, the result is 0x50
  // | 0x0c = 0x5c. Masks of A and B are all or nothing, so the value passes whole.
  return reg == 2 ? (c.latch[2] & ~mask) | (value & mask) : value;
}

void ppi_write(int chip, int reg, int data) {
  if (!valid(chip, reg)) return;
  PpiChip& c = ppi_chips[chip];
  if (reg < 3) {
    // The latch takes the full byte, input bits included; only the value for the handler has those
    // forced to 1. Data 0x12 with mask 0x0f is sent as 0x1f.
    c.latch[reg] = data;
    const int value = (data & ~c.input_mask[reg]) | c.input_mask[reg];
    if (c.port_write[reg] != nullptr)
      c.port_write[reg](0, static_cast<uint8_t>(value));
    else
      errorlog_printf("8255 chip %d: Port %c is being written to but has no handler.  PC: %08X - %02X\n", chip,
                      'A' + reg, pc(), value);
    return;
  }
  // Bit 7 of a control write selects a mode set; without it the write changes a single bit of port
  // C.
  if (data & 0x80) {
    mode_set(chip, data & 0x7f, true);
    return;
  }
  // Bits 1 to 3 number the port C bit and bit 0 is its new value: 0x0b sets bit 5.
  const int bit = 1 << ((data >> 1) & 7);
  if (data & 1)
    c.latch[2] |= bit;
  else
    c.latch[2] &= ~bit;
  if (c.port_write[2] != nullptr) c.port_write[2](0, static_cast<uint8_t>(c.latch[2] | c.input_mask[2]));
}

void ppi_set_port_a_read(int chip, ReadHandler8 handler) {
  if (settable(chip)) ppi_chips[chip].port_read[0] = handler;
}
void ppi_set_port_b_read(int chip, ReadHandler8 handler) {
  if (settable(chip)) ppi_chips[chip].port_read[1] = handler;
}
void ppi_set_port_c_read(int chip, ReadHandler8 handler) {
  if (settable(chip)) ppi_chips[chip].port_read[2] = handler;
}
void ppi_set_port_a_write(int chip, WriteHandler8 handler) {
  if (settable(chip)) ppi_chips[chip].port_write[0] = handler;
}
void ppi_set_port_b_write(int chip, WriteHandler8 handler) {
  if (settable(chip)) ppi_chips[chip].port_write[1] = handler;
}
void ppi_set_port_c_write(int chip, WriteHandler8 handler) {
  if (settable(chip)) ppi_chips[chip].port_write[2] = handler;
}
