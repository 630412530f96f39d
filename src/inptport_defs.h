// Building blocks of a driver's input-port definition list, usable in
// constant expressions: the list's start and end, one bit and the code
// extension that gives the entry before it its own keys.
#pragma once

#include <cstdint>

#include "input.h"
#include "inptport.h"

constexpr InputPortDef ipd_port_start() { return {0, 0, PORT_START, nullptr}; }
constexpr InputPortDef ipd_end() { return {0, 0, IPT_END, nullptr}; }

// A bit that reads 0 while its input is down.
constexpr InputPortDef ipd_bit_low(uint16_t mask, uint32_t type, const char* name = IP_NAME_DEFAULT) {
  return {mask, mask, type, name};
}
// A bit that reads 1 while its input is down.
constexpr InputPortDef ipd_bit_high(uint16_t mask, uint32_t type, const char* name = IP_NAME_DEFAULT) {
  return {mask, 0, type, name};
}

// The keys of the entry before: a keyboard code and a joystick code
// (CODE_NONE for none).
constexpr InputPortDef ipd_codes(ControlCode key, ControlCode joy) {
  return {static_cast<uint16_t>(key), static_cast<uint16_t>(joy), IPT_CODE_EXTENSION, nullptr};
}
