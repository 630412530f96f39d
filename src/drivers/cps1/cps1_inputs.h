// Input ports of the CPS1 games, one set per group of games that share them.
// Port 0: coins, service, starts; ports 1-3: DIP banks A-C; port 4: players 1
// and 2; port 5: extra buttons, the third player or the first dial; port 6:
// the fourth player or the second dial.  Included by cps1_games.cpp only.
#pragma once

#include "drivers/cps1/cps1_build.h"

namespace cps1_build {

constexpr auto input_ports_forgottn =
    system_port() +
    port() + coin_ab() + demo_sounds(0x40, 0x40) + flip_screen(0x80) +
    port() + unknown_dips<0x3f>() + service_dip(0x40) + freeze(0x80) +
    port() + unknown_dips<0xff>() +
    players12<1>() + dial_port(IPF_PLAYER1) + dial_port(IPF_PLAYER2) + ports_end();

constexpr auto input_ports_ghouls =
    system_port() +
    port() + coin_ab() + unknown_dip(0x40) + cabinet(0x80) +
    port() + difficulty8() + unknown_dip(0x08) +
    dip(0x30, 0x30, "Bonus Life") + set(0x20, "10K, 30K and every 30K") + set(0x10, "20K, 50K and every 70K") +
    set(0x30, "30K, 60K and every 70K") + set(0x00, "40K, 70K and every 80K") + unknown_dip(0x40) + unknown_dip(0x80) +
    port() + dip(0x03, 0x03, "Lives") + set(0x03, "3") + set(0x02, "4") + set(0x01, "5") + set(0x00, "6") +
    unknown_dip(0x04) + unknown_dip(0x08) + flip_screen(0x10) + demo_sounds(0x20, 0x20) +
    no_yes(0x40, 0x40, "Allow Continue", 0x00) + service_mode_dip(0x80) +
    players12<3>() + ports_end();

constexpr auto input_ports_wof =
    system_port(service_bit_f2()) + eeprom_banks() + players12<2>() + player3_port() + ports_end();

}  // namespace cps1_build
