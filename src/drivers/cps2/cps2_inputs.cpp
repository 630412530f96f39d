// CPS2 input ports: three active-low ports and no DIP switches (the settings
// live in the EEPROM).  0x804000: joysticks and first buttons of players 1 and
// 2; 0x804010: more buttons, or players 3 and 4; 0x804020: the system port,
// whose bit 0 the EEPROM port handler replaces with the EEPROM's data bit.
#include "drivers/cps2/cps2_games.h"

#include "drivers/cps1/cps1_build.h"

namespace {

using namespace cps1_build;

constexpr auto no_inputs() { return port() + unknown_bits<0xffff>(); }

// Players 1 and 2 with buttons 4-6 (player 2's sixth is on the system port).
constexpr auto six_button_extras() {
  return port() + bit(0x0001, IPT_BUTTON4) + bit(0x0002, IPT_BUTTON5) + bit(0x0004, IPT_BUTTON6) +
         unknown_bits<0x0008>() + bit(0x0010, IPT_BUTTON4 | IPF_PLAYER2) + bit(0x0020, IPT_BUTTON5 | IPF_PLAYER2) +
         unknown_bits<0xffc0>();
}
// Four buttons and no joystick, last button in the lowest bit.
constexpr Ports<8> quiz_byte(uint32_t player, int shift) {
  Ports<8> r{};
  for (int b = 0; b < 8; b++) {
    const uint16_t m = static_cast<uint16_t>(1u << (b + shift));
    r[b] = InputPortDef{m, m, b < 4 ? (IPT_BUTTON4 - uint32_t(b)) | player : uint32_t(IPT_UNKNOWN), IP_NAME_DEFAULT};
  }
  return r;
}

// The system port: the EEPROM bit's placeholder, the service switch and coin,
// then the starts and coins of the players; on six-button boards player 2's
// sixth button in bit 14.
template <int Players, bool SixButtons>
constexpr auto system_port() {
  Ports<8> high{};
  for (int b = 0; b < 8; b++) {
    const uint16_t m = static_cast<uint16_t>(0x100u << b);
    uint32_t type = IPT_UNKNOWN;
    if (b < Players) type = IPT_START1 + uint32_t(b);
    if (b >= 4 && b - 4 < Players) type = IPT_COIN1 + uint32_t(b - 4);
    if (SixButtons && b == 6) type = IPT_BUTTON6 | IPF_PLAYER2;
    high[b] = InputPortDef{m, m, type, IP_NAME_DEFAULT};
  }
  return port() + bit(0x0001, IPF_UNUSED) + bit(0x0002, IPT_SERVICE, "Service Mode") +
         keys(KEYCODE_F2, CODE_NONE) + bit(0x0004, IPT_SERVICE1) + unknown_bits<0x00f8>() + high + ports_end();
}

constexpr Cps2InputSet set_ssf2 = players12<3>() + six_button_extras() + system_port<2, true>();
constexpr Cps2InputSet set_gwingj = set_ssf2;
constexpr Cps2InputSet set_19xx = players12<2>() + no_inputs() + system_port<2, false>();
constexpr Cps2InputSet set_cybotsj =
    players12<3>() + port() + bit(0x0001, IPT_BUTTON4) + unknown_bits<0x000e>() +
    bit(0x0010, IPT_BUTTON4 | IPF_PLAYER2) + unknown_bits<0xffe0>() + system_port<2, false>();
constexpr Cps2InputSet set_ddtod = players12<4>() + port() + player_byte<4>(IPF_PLAYER3, 0) +
                                   player_byte<4>(IPF_PLAYER4, 8) + system_port<4, false>();
constexpr Cps2InputSet set_avsp =
    players12<3>() + port() + player_byte<3>(IPF_PLAYER3, 0) + unknown_bits<0xff00>() + system_port<3, false>();
constexpr Cps2InputSet set_qndream =
    port() + quiz_byte(IPF_PLAYER1, 0) + quiz_byte(IPF_PLAYER2, 8) + no_inputs() + system_port<2, false>();
constexpr Cps2InputSet set_batcirj = players12<2>() + port() + player_byte<2>(IPF_PLAYER3, 0) +
                                     player_byte<2>(IPF_PLAYER4, 8) + system_port<4, false>();
constexpr Cps2InputSet set_ecofghtr = players12<3>() + no_inputs() + system_port<2, false>();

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
