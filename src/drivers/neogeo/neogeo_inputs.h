// Neo-Geo input ports: the standard set every cartridge shares and irrmaze's,
// whose maze is steered by a trackball.  Ports 0 and 1: the players' sticks
// and buttons; 2: starts and selects; 3: the board's DIP switches; 4: coins
// and service; 5: the settings the BIOS reads (territory, machine mode); 6:
// the test switch; irrmaze adds the trackball's Y axis as port 7.
#pragma once

#include "drivers/cps1/cps1_build.h"
#include "inptport.h"
#include "input.h"

namespace neo_inputs {

using namespace cps1_build;

// Up, down, left, right, buttons 1 to 4.
constexpr auto player_port(uint32_t player) {
  return port() + bit(0x01, IPT_JOYSTICK_UP | player) + bit(0x02, IPT_JOYSTICK_DOWN | player) +
         bit(0x04, IPT_JOYSTICK_LEFT | player) + bit(0x08, IPT_JOYSTICK_RIGHT | player) +
         bit(0x10, IPT_BUTTON1 | player) + bit(0x20, IPT_BUTTON2 | player) + bit(0x40, IPT_BUTTON3 | player) +
         bit(0x80, IPT_BUTTON4 | player);
}

constexpr auto start_port() {
  return port() + bit(0x01, IPT_START1) + bit(0x02, IPT_OTHER, "SELECT 1") + keys(KEYCODE_6, CODE_NONE) +
         bit(0x04, IPT_START2) + bit(0x08, IPT_OTHER, "SELECT 2") + keys(KEYCODE_7, CODE_NONE) +
         bit(0x30, IPT_UNKNOWN) + bit(0x40, IPT_UNKNOWN) + bit(0x80, IPT_UNKNOWN);
}

constexpr auto dip_port() {
  return port() + off_on(0x01, 0x01, "Test Switch", 0x01) + dip(0x02, 0x02, "Coin Chutes?") + set(0x00, "1?") +
         set(0x02, "2?") + off_on(0x04, 0x04, "Autofire (in some games)", 0x04) + dip(0x38, 0x38, "COMM Setting") +
         set(0x38, "Off") + set(0x30, "1") + set(0x20, "2") + set(0x10, "3") + set(0x00, "4") +
         off_on(0x40, 0x40, "Free Play", 0x40) + freeze(0x80);
}

constexpr auto coin_bits() { return port() + bit(0x01, IPT_COIN1) + bit(0x02, IPT_COIN2) + bit(0x04, IPT_SERVICE1); }

constexpr auto territory() {
  return dip(0x03, 0x02, "Territory") + set(0x00, "Japan") + set(0x01, "USA") + set(0x02, "Europe");
}

// One active-high unknown input per bit of the mask.
template <uint16_t Mask>
constexpr Ports<bit_count(Mask)> unknown_high() {
  Ports<bit_count(Mask)> r = unknown_bits<Mask>();
  for (InputPortDef& d : r) d.default_value = 0;
  return r;
}

constexpr auto test_switch() { return bit(0x80, IPT_OTHER, "Test Switch") + keys(KEYCODE_F2, CODE_NONE); }

constexpr auto trackball(uint32_t axis) {
  return port() + Ports<2>{InputPortDef{0xff, 0x7f, axis | IPF_PLAYER1 | IPF_REVERSE, IP_NAME_DEFAULT},
                           InputPortDef{0, 0, ipt_extension(10, 20), IP_NAME_DEFAULT}};
}

constexpr auto standard_set() {
  return player_port(IPF_PLAYER1) + player_port(IPF_PLAYER2) + start_port() + dip_port() + coin_bits() +
         unknown_bits<0x20>() + port() + territory() + dip(0x04, 0x04, "Machine Mode") + set(0x00, "Home") +
         set(0x04, "Arcade") + port() + unknown_high<0x3f>() + unknown_bits<0x40>() + test_switch() + ports_end();
}

constexpr auto irrmaze_set() {
  return trackball(IPT_TRACKBALL_X) + port() + unknown_bits<0x0f>() + bit(0x10, IPT_BUTTON1 | IPF_PLAYER1) +
         bit(0x20, IPT_BUTTON2 | IPF_PLAYER1) + bit(0x40, IPT_BUTTON1 | IPF_PLAYER2) +
         bit(0x80, IPT_BUTTON2 | IPF_PLAYER2) + start_port() + dip_port() + coin_bits() + port() + territory() +
         port() + unknown_high<0x7f>() + test_switch() + trackball(IPT_TRACKBALL_Y) + ports_end();
}

}  // namespace neo_inputs

inline constexpr auto input_ports_neogeo = neo_inputs::standard_set();
inline constexpr auto input_ports_irrmaze = neo_inputs::irrmaze_set();
