// CPS2 input ports: three active-low ports and no DIP switches (the settings
// live in the EEPROM).  0x804000: joysticks and first buttons of players 1 and
// 2; 0x804010: more buttons, or players 3 and 4; 0x804020: the system port,
// whose bit 0 the EEPROM port handler replaces with the EEPROM's data bit.
#include "drivers/cps2/cps2_games.h"

#include "inptport_defs.h"

namespace {

using Half = std::array<uint32_t, 8>;  // type words of bits 0-7 (or 8-15); 0 = no input

constexpr Half none{};

// Right, left, down, up, then the buttons.
constexpr Half stick(uint32_t player, int buttons) {
  Half h{IPT_JOYSTICK_RIGHT | player, IPT_JOYSTICK_LEFT | player, IPT_JOYSTICK_DOWN | player,
         IPT_JOYSTICK_UP | player};
  for (int b = 0; b < buttons; b++) h[4 + b] = (IPT_BUTTON1 + b) | player;
  return h;
}

// Bits first_bit to 15 of a port from its two halves.
constexpr void put_bits(Cps2InputSet& set, int& n, const Half& low, const Half& high, int first_bit) {
  for (int bit = first_bit; bit < 16; bit++) {
    const uint32_t type = bit < 8 ? low[bit] : high[bit - 8];
    set[n++] = ipd_bit_low(static_cast<uint16_t>(1u << bit), type != 0 ? type : IPT_UNKNOWN);
  }
}

// players: the number of start buttons and coin slots; six_buttons: player
// 2's sixth button sits in bit 14 of the system port.
constexpr Cps2InputSet input_set(const Half& p0_low, const Half& p0_high, const Half& p1_low, const Half& p1_high,
                                 int players, bool six_buttons) {
  Cps2InputSet set{};
  int n = 0;
  set[n++] = ipd_port_start();
  put_bits(set, n, p0_low, p0_high, 0);
  set[n++] = ipd_port_start();
  put_bits(set, n, p1_low, p1_high, 0);

  set[n++] = ipd_port_start();
  set[n++] = ipd_bit_low(0x0001, IPF_UNUSED);  // replaced by the EEPROM's data bit
  set[n++] = ipd_bit_low(0x0002, IPT_SERVICE, "Service Mode");
  set[n++] = ipd_codes(KEYCODE_F2, CODE_NONE);
  set[n++] = ipd_bit_low(0x0004, IPT_SERVICE1);
  Half high{};
  for (int p = 0; p < players; p++) {
    high[p] = IPT_START1 + p;
    high[4 + p] = IPT_COIN1 + p;
  }
  if (six_buttons) high[6] = IPT_BUTTON6 | IPF_PLAYER2;
  put_bits(set, n, none, high, 3);
  set[n++] = ipd_end();
  return set;
}

constexpr Half six_button_extras{IPT_BUTTON4, IPT_BUTTON5, IPT_BUTTON6, 0, IPT_BUTTON4 | IPF_PLAYER2,
                                 IPT_BUTTON5 | IPF_PLAYER2};
constexpr Half quiz_buttons(uint32_t player) {
  return {IPT_BUTTON4 | player, IPT_BUTTON3 | player, IPT_BUTTON2 | player, IPT_BUTTON1 | player};
}

constexpr Cps2InputSet set_ssf2 =
    input_set(stick(IPF_PLAYER1, 3), stick(IPF_PLAYER2, 3), six_button_extras, none, 2, true);
constexpr Cps2InputSet set_gwingj = set_ssf2;
constexpr Cps2InputSet set_19xx =
    input_set(stick(IPF_PLAYER1, 2), stick(IPF_PLAYER2, 2), none, none, 2, false);
constexpr Cps2InputSet set_cybotsj =
    input_set(stick(IPF_PLAYER1, 3), stick(IPF_PLAYER2, 3), Half{IPT_BUTTON4, 0, 0, 0, IPT_BUTTON4 | IPF_PLAYER2},
              none, 2, false);
constexpr Cps2InputSet set_ddtod =
    input_set(stick(IPF_PLAYER1, 4), stick(IPF_PLAYER2, 4), stick(IPF_PLAYER3, 4), stick(IPF_PLAYER4, 4), 4, false);
constexpr Cps2InputSet set_avsp =
    input_set(stick(IPF_PLAYER1, 3), stick(IPF_PLAYER2, 3), stick(IPF_PLAYER3, 3), none, 3, false);
constexpr Cps2InputSet set_qndream =
    input_set(quiz_buttons(IPF_PLAYER1), quiz_buttons(IPF_PLAYER2), none, none, 2, false);
constexpr Cps2InputSet set_batcirj =
    input_set(stick(IPF_PLAYER1, 2), stick(IPF_PLAYER2, 2), stick(IPF_PLAYER3, 2), stick(IPF_PLAYER4, 2), 4, false);
constexpr Cps2InputSet set_ecofghtr =
    input_set(stick(IPF_PLAYER1, 3), stick(IPF_PLAYER2, 3), none, none, 2, false);

}  // namespace

extern const Cps2InputSet input_ports_ssf2 = set_ssf2;
extern const Cps2InputSet input_ports_gwingj = set_gwingj;
extern const Cps2InputSet input_ports_19xx = set_19xx;
extern const Cps2InputSet input_ports_cybotsj = set_cybotsj;
extern const Cps2InputSet input_ports_ddtod = set_ddtod;
extern const Cps2InputSet input_ports_avsp = set_avsp;
extern const Cps2InputSet input_ports_qndream = set_qndream;
extern const Cps2InputSet input_ports_batcirj = set_batcirj;
extern const Cps2InputSet input_ports_ecofghtr = set_ecofghtr;
