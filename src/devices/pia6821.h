// Motorola 6821 PIA: two 8-bit ports (A and B), each with a data direction
// register, a control register and two control lines (C1 an input, C2 an
// input or a handshake/strobe output) that raise interrupts on the
// programmed transitions.  Up to eight chips, each wired to a machine by
// callbacks; several chips may share one interrupt callback.
#pragma once

#include <cstdint>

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

// The per-chip handler families, one template over chip and kind.
namespace pia_handler {

enum Line { CA1, CA2, CB1, CB2 };

int line_level(int chip, Line line);
void set_line(int chip, Line line, int data);

template <int N>
uint8_t read(uint32_t offset) {
  return static_cast<uint8_t>(pia_register_read(N, static_cast<int>(offset)) & 0xff);
}
template <int N>
void write(uint32_t offset, uint8_t data) {
  pia_register_write(N, static_cast<int>(offset), data);
}
// A 16-bit bus: the low form is the chip on bits 0-7, the high form on bits
// 8-15; a write acts only when its byte is not masked.
template <int N>
uint16_t read16_low(uint32_t offset, uint16_t) {
  return read<N>(offset);
}
template <int N>
void write16_low(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0x00ff) == 0) write<N>(offset, static_cast<uint8_t>(data & 0xff));
}
template <int N>
uint16_t read16_high(uint32_t offset, uint16_t) {
  return static_cast<uint16_t>(read<N>(offset) << 8);
}
template <int N>
void write16_high(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0xff00) == 0) write<N>(offset, static_cast<uint8_t>((data >> 8) & 0xff));
}
template <int N, int Port>
void port_in(uint32_t, uint8_t data) {
  Port == 0 ? pia_set_port_a_input(N, data) : pia_set_port_b_input(N, data);
}
template <int N, int Port>
uint8_t port_in_read(uint32_t) {
  return static_cast<uint8_t>(Port == 0 ? pia_port_a_input(N) : pia_port_b_input(N));
}
template <int N, Line L>
void line_in(uint32_t, uint8_t data) {
  set_line(N, L, data);
}
template <int N, Line L>
uint8_t line_read(uint32_t) {
  return static_cast<uint8_t>(line_level(N, L));
}

}  // namespace pia_handler

#define VORN_PIA_HANDLERS(N)                                                                     \
  inline constexpr ReadHandler8 pia##N##_read = pia_handler::read<N>;                            \
  inline constexpr WriteHandler8 pia##N##_write = pia_handler::write<N>;                         \
  inline constexpr ReadHandler16 pia##N##_read16_low = pia_handler::read16_low<N>;               \
  inline constexpr WriteHandler16 pia##N##_write16_low = pia_handler::write16_low<N>;            \
  inline constexpr ReadHandler16 pia##N##_read16_high = pia_handler::read16_high<N>;             \
  inline constexpr WriteHandler16 pia##N##_write16_high = pia_handler::write16_high<N>;          \
  inline constexpr WriteHandler8 pia##N##_port_a_in = pia_handler::port_in<N, 0>;                \
  inline constexpr WriteHandler8 pia##N##_port_b_in = pia_handler::port_in<N, 1>;                \
  inline constexpr ReadHandler8 pia##N##_port_a_in_read = pia_handler::port_in_read<N, 0>;       \
  inline constexpr ReadHandler8 pia##N##_port_b_in_read = pia_handler::port_in_read<N, 1>;       \
  inline constexpr WriteHandler8 pia##N##_ca1_in = pia_handler::line_in<N, pia_handler::CA1>;    \
  inline constexpr WriteHandler8 pia##N##_ca2_in = pia_handler::line_in<N, pia_handler::CA2>;    \
  inline constexpr WriteHandler8 pia##N##_cb1_in = pia_handler::line_in<N, pia_handler::CB1>;    \
  inline constexpr WriteHandler8 pia##N##_cb2_in = pia_handler::line_in<N, pia_handler::CB2>;    \
  inline constexpr ReadHandler8 pia##N##_ca1_read = pia_handler::line_read<N, pia_handler::CA1>; \
  inline constexpr ReadHandler8 pia##N##_ca2_read = pia_handler::line_read<N, pia_handler::CA2>; \
  inline constexpr ReadHandler8 pia##N##_cb1_read = pia_handler::line_read<N, pia_handler::CB1>; \
  inline constexpr ReadHandler8 pia##N##_cb2_read = pia_handler::line_read<N, pia_handler::CB2>;

VORN_PIA_HANDLERS(0)
VORN_PIA_HANDLERS(1)
VORN_PIA_HANDLERS(2)
VORN_PIA_HANDLERS(3)
VORN_PIA_HANDLERS(4)
VORN_PIA_HANDLERS(5)
VORN_PIA_HANDLERS(6)
VORN_PIA_HANDLERS(7)

#undef VORN_PIA_HANDLERS
