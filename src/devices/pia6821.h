// Motorola 6821 PIA: two 8-bit ports (A and B), each with a data direction
// register, a control register and two control lines (C1 an input, C2 an
// input or a handshake/strobe output) that raise interrupts on the
// programmed transitions.  Up to eight chips, each wired to a machine by
// callbacks; several chips may share one interrupt callback.
#pragma once

#include <cstdint>

#include "devices/chip_handlers.h"
#include "memory.h"

constexpr int PIA_MAX_CHIPS = 8;

// The machine side of a chip; every callback may be null.  Reads get offset
// 0 and give the input, writes get offset 0 and the value, interrupts 1
// (active) or 0.
struct PiaConfig {
  ReadHandler8 port_a_in;
  ReadHandler8 port_b_in;
  ReadHandler8 ca1_in;
  ReadHandler8 cb1_in;
  ReadHandler8 ca2_in;
  ReadHandler8 cb2_in;
  WriteHandler8 port_a_out;
  WriteHandler8 port_b_out;
  WriteHandler8 ca2_out;
  WriteHandler8 cb2_out;
  void (*irq_a)(int state);
  void (*irq_b)(int state);
};

// Bit 0 of the addressing byte exchanges offsets 1 and 2 (offset 1 then
// reaches port B, offset 2 control A).
constexpr int PIA_ALTERNATE_ORDER = 0x01;

// Chips outside 0-7 are ignored by every call, and read 0.
void pia_configure(int chip, int addressing, const PiaConfig* config);
void pia_unconfigure_all();
// Clears every register, latch and flag; the config and addressing stay.
void pia_reset_all();
// Registers by offset & 3: port A (or DDR A), control A, port B (or DDR B),
// control B.
int pia_register_read(int chip, int offset);
void pia_register_write(int chip, int offset, int data);
void pia_set_port_a_input(int chip, int data);
void pia_set_port_b_input(int chip, int data);
// Line inputs: non-zero data is 1.
void pia_set_ca1(int chip, int data);
void pia_set_ca2(int chip, int data);
void pia_set_cb1(int chip, int data);
void pia_set_cb2(int chip, int data);
// Recomputes both interrupt outputs and drives changed ones, a shared
// callback staying active while any chip drives it.
void pia_update_interrupts(int chip);

// Test views of a chip's latches.
int pia_port_a_input(int chip);
int pia_port_b_input(int chip);

// The line inputs by number (0 CA1, 1 CA2, 2 CB1, 3 CB2).
void pia_set_line(int chip, int line, int data);
int pia_line_level(int chip, int line);

using PiaOps = chip_handlers::Ops<pia_register_read, pia_register_write, pia_set_port_a_input,
                                   pia_set_port_b_input, pia_port_a_input, pia_port_b_input, pia_set_line,
                                   pia_line_level>;

VORN_CHIP_FAMILY(VORN_CHIP_HANDLERS, pia, PiaOps)
VORN_CHIP_FAMILY(VORN_CHIP_HANDLERS16, pia, PiaOps)
