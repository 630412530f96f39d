// MOS 6522 VIA: two 8-bit ports with data direction registers and input
// latching, the control lines CA1/CA2 and CB1/CB2, two 16-bit timers counted
// in CPU cycles on the emulated clock (T1 one-shot or continuous, with a
// square wave on PB7; T2 one-shot or pulse counting), a shift register whose
// transfers go to callbacks, and the interrupt flag and enable registers
// behind one interrupt callback.  Up to eight chips.
#pragma once

#include <cstdint>

#include "devices/chip_handlers.h"
#include "memory.h"

constexpr int VIA_MAX_CHIPS = 8;

// The machine side of a chip; every callback may be null.  The chip never
// calls the four line-input callbacks: lines reach it through via_set_*.
struct ViaConfig {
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
  void (*irq)(int state);
  void (*shift_out)(int value);        // SR written in shift mode 6
  void (*t2_expired)(double seconds);  // elapsed time of a T2 period that ends or is rewritten
  void (*shift_out_ext)(int value);    // SR written in shift mode 7
  void (*shift_in_ready)();            // ACR selects shift mode 3
};

// Interrupt flag bits.
constexpr int VIA_IFR_CA2 = 0x01;
constexpr int VIA_IFR_CA1 = 0x02;
constexpr int VIA_IFR_SR = 0x04;
constexpr int VIA_IFR_CB2 = 0x08;
constexpr int VIA_IFR_CB1 = 0x10;
constexpr int VIA_IFR_T2 = 0x20;
constexpr int VIA_IFR_T1 = 0x40;
constexpr int VIA_IFR_ANY = 0x80;

// Chips outside 0-7 are ignored by every call, and read 0.  The clock is the
// machine's first CPU's until via_set_clock; a timer of n cycles lasts n + 3.
void via_configure(int chip, const ViaConfig* config);
void via_set_clock(int chip, double clock);
// Zeroes registers, ports, flags and enables; latches, start times and the
// clock stay.  Running timers are freed.
void via_reset_all();
// Registers by offset & 15, the 6522's own numbering.
int via_register_read(int chip, int offset);
void via_register_write(int chip, int offset, int data);
void via_set_port_a_input(int chip, int data);
void via_set_port_b_input(int chip, int data);
// Line inputs: non-zero data is 1.
void via_set_ca1(int chip, int data);
void via_set_ca2(int chip, int data);
void via_set_cb1(int chip, int data);
void via_set_cb2(int chip, int data);
// A completed shift-in: the SR flag, then SR := data.
void via_shift_in(int chip, int data);
// The timer callbacks (param = chip).
void via_t1_expired(int chip);
void via_t2_expired(int chip);

// Test views.
int via_port_a_input(int chip);
int via_port_b_input(int chip);

// The line inputs by number (0 CA1, 1 CA2, 2 CB1, 3 CB2).
void via_set_line(int chip, int line, int data);
int via_line_level(int chip, int line);

using ViaOps = chip_handlers::Ops<via_register_read, via_register_write, via_set_port_a_input,
                                   via_set_port_b_input, via_port_a_input, via_port_b_input, via_set_line,
                                   via_line_level>;

VORN_CHIP_FAMILY(VORN_CHIP_HANDLERS, via, ViaOps)
