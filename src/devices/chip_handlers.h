// The per-chip handler families of the peripheral chips that come eight to a
// machine (the 6821 PIA, the 6522 VIA): written once over the chip's
// operations and the chip number, named by VORN_CHIP_HANDLERS.
//
// Ops is chip_handlers::Ops over the chip's functions; ports are 0 (A) and
// 1 (B), lines 0 CA1, 1 CA2, 2 CB1, 3 CB2.
#pragma once

#include <cstdint>

#include "memory.h"

namespace chip_handlers {

// A chip's functions: register read and write, the two port input latches
// (set and read), the line inputs by number (set and read).
template <int (*Read)(int, int), void (*Write)(int, int, int), void (*SetA)(int, int), void (*SetB)(int, int),
          int (*InputA)(int), int (*InputB)(int), void (*SetLine)(int, int, int), int (*LineLevel)(int, int)>
struct Ops {
  static int register_read(int chip, int offset) { return Read(chip, offset); }
  static void register_write(int chip, int offset, int data) { Write(chip, offset, data); }
  static void set_input(int chip, int port, int data) { (port == 0 ? SetA : SetB)(chip, data); }
  static int input(int chip, int port) { return (port == 0 ? InputA : InputB)(chip); }
  static void set_line(int chip, int line, int data) { SetLine(chip, line, data); }
  static int line_level(int chip, int line) { return LineLevel(chip, line); }
};

template <typename Ops, int N>
uint8_t read(uint32_t offset) {
  return static_cast<uint8_t>(Ops::register_read(N, static_cast<int>(offset)) & 0xff);
}
template <typename Ops, int N>
void write(uint32_t offset, uint8_t data) {
  Ops::register_write(N, static_cast<int>(offset), data);
}
// A 16-bit bus: the low form is the chip on bits 0-7, the high form on bits
// 8-15; a write acts only when its byte is not masked.
template <typename Ops, int N>
uint16_t read16_low(uint32_t offset, uint16_t) {
  return read<Ops, N>(offset);
}
template <typename Ops, int N>
void write16_low(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0x00ff) == 0) write<Ops, N>(offset, static_cast<uint8_t>(data & 0xff));
}
template <typename Ops, int N>
uint16_t read16_high(uint32_t offset, uint16_t) {
  return static_cast<uint16_t>(read<Ops, N>(offset) << 8);
}
template <typename Ops, int N>
void write16_high(uint32_t offset, uint16_t data, uint16_t mem_mask) {
  if ((mem_mask & 0xff00) == 0) write<Ops, N>(offset, static_cast<uint8_t>((data >> 8) & 0xff));
}
template <typename Ops, int N, int Port>
void port_in(uint32_t, uint8_t data) {
  Ops::set_input(N, Port, data);
}
template <typename Ops, int N, int Port>
uint8_t port_in_read(uint32_t) {
  return static_cast<uint8_t>(Ops::input(N, Port));
}
template <typename Ops, int N, int Line>
void line_in(uint32_t, uint8_t data) {
  Ops::set_line(N, Line, data);
}
template <typename Ops, int N, int Line>
uint8_t line_read(uint32_t) {
  return static_cast<uint8_t>(Ops::line_level(N, Line));
}

}  // namespace chip_handlers

// prefixN_read ... prefixN_cb2_read of chip N (the 8-bit forms).
#define VORN_CHIP_HANDLERS(prefix, Ops, N)                                                             \
  inline constexpr ReadHandler8 prefix##N##_read = chip_handlers::read<Ops, N>;                        \
  inline constexpr WriteHandler8 prefix##N##_write = chip_handlers::write<Ops, N>;                     \
  inline constexpr WriteHandler8 prefix##N##_port_a_in = chip_handlers::port_in<Ops, N, 0>;            \
  inline constexpr WriteHandler8 prefix##N##_port_b_in = chip_handlers::port_in<Ops, N, 1>;            \
  inline constexpr ReadHandler8 prefix##N##_port_a_in_read = chip_handlers::port_in_read<Ops, N, 0>;   \
  inline constexpr ReadHandler8 prefix##N##_port_b_in_read = chip_handlers::port_in_read<Ops, N, 1>;   \
  inline constexpr WriteHandler8 prefix##N##_ca1_in = chip_handlers::line_in<Ops, N, 0>;               \
  inline constexpr WriteHandler8 prefix##N##_ca2_in = chip_handlers::line_in<Ops, N, 1>;               \
  inline constexpr WriteHandler8 prefix##N##_cb1_in = chip_handlers::line_in<Ops, N, 2>;               \
  inline constexpr WriteHandler8 prefix##N##_cb2_in = chip_handlers::line_in<Ops, N, 3>;               \
  inline constexpr ReadHandler8 prefix##N##_ca1_read = chip_handlers::line_read<Ops, N, 0>;            \
  inline constexpr ReadHandler8 prefix##N##_ca2_read = chip_handlers::line_read<Ops, N, 1>;            \
  inline constexpr ReadHandler8 prefix##N##_cb1_read = chip_handlers::line_read<Ops, N, 2>;            \
  inline constexpr ReadHandler8 prefix##N##_cb2_read = chip_handlers::line_read<Ops, N, 3>;

// The 16-bit forms: prefixN_read16_low ... prefixN_write16_high.
#define VORN_CHIP_HANDLERS16(prefix, Ops, N)                                                  \
  inline constexpr ReadHandler16 prefix##N##_read16_low = chip_handlers::read16_low<Ops, N>;    \
  inline constexpr WriteHandler16 prefix##N##_write16_low = chip_handlers::write16_low<Ops, N>; \
  inline constexpr ReadHandler16 prefix##N##_read16_high = chip_handlers::read16_high<Ops, N>;  \
  inline constexpr WriteHandler16 prefix##N##_write16_high = chip_handlers::write16_high<Ops, N>;

// Chips 0 to 7.
#define VORN_CHIP_FAMILY(macro, prefix, Ops) \
  macro(prefix, Ops, 0) macro(prefix, Ops, 1) macro(prefix, Ops, 2) macro(prefix, Ops, 3) \
  macro(prefix, Ops, 4) macro(prefix, Ops, 5) macro(prefix, Ops, 6) macro(prefix, Ops, 7)
