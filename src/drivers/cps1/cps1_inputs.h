// Input ports of the CPS1 games, one set per group of games that share them.
// Port 0: coins, service, starts; ports 1-3: DIP banks A-C; port 4: players 1
// and 2; port 5: extra buttons, the third player or the first dial; port 6:
// the fourth player or the second dial.  Included by cps1_games.cpp only.
#pragma once

#include "drivers/cps1/cps1_build.h"

namespace cps1_build {

// Builds the input tables at compile time by joining fragments with +. Read left to right,
// system_port() gives port 0, port() starts the next port, and the switches after it belong to it
// until another port starts, so the order of the terms decides the port numbers. The masks in one
// DIP bank share out its eight bits. ports_end() closes the table and has to stay last. In this
// first table the two dials follow the players' port and so become ports 5 and 6.
constexpr auto input_ports_forgottn =
    system_port() +
    port() + coin_ab() + demo_sounds(0x40, 0x40) + flip_screen(0x80) +
    port() + unknown_dips<0x3f>() + service_dip(0x40) + freeze(0x80) +
    port() + unknown_dips<0xff>() +
    players12<1>() + dial_port(IPF_PLAYER1) + dial_port(IPF_PLAYER2) + ports_end();

// dip() opens a setting with its mask and default, and the set() terms after it add the choices,
// so they must stay together. A choice is found by value, not by place: the default 0x30 selects
// "30K, 60K and every 70K", the third one listed. Bank C spells out its upper four bits, which
// other tables leave to bank_c_tail().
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

// The value falls as the count rises: 0x03 is one life and 0x00 is four, so a default of 0x01
// means three. The list holds no default of its own; the sw() call that uses it supplies one.
constexpr Choice LIVES_1_4[] = {{0x03, "1"}, {0x02, "2"}, {0x01, "3"}, {0x00, "4"}};
// Each pattern stands for two lives more than in LIVES_1_4. Using the wrong list changes the
// labels but not the bits that the game reads.
constexpr Choice LIVES_3_6[] = {{0x03, "3"}, {0x02, "4"}, {0x01, "5"}, {0x00, "6"}};
constexpr Choice LIVES_2_5[] = {{0x03, "2"}, {0x02, "3"}, {0x01, "4"}, {0x00, "5"}};

// Bank C adds up to a full byte: 0x03 for lives, 0x04 for free play, 0x08 for freeze and the
// remaining 0xf0 for bank_c_tail(). The lives default 0x02 means "3" in LIVES_2_5 but would mean
// "2" in LIVES_1_4.
constexpr auto input_ports_strider =
    system_port() +
    port() + coin_ab() + cabinet3(0xc0) +
    port() + difficulty8() + off_on(0x08, 0x08, "Continue Coinage ?", 0x08) +
    sw(0x30, 0x30, "Bonus Life", {{0x30, "20K, 40K then every 60K"}, {0x20, "30K, 50K then every 70K"},
                                  {0x10, "20K & 60K only"}, {0x00, "30K & 60K only"}}) +
    unknown_dip(0x40) + unknown_dip(0x80) +
    port() + sw(0x03, 0x02, "Lives", LIVES_2_5) + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// Freeze sits on 0x01 here and not on 0x08 as in strider. The mask 0xf8 names the five bits that
// difficulty8() leaves over, since that setting takes 0x07.
constexpr auto input_ports_dwj =
    system_port() +
    port() + coin_ab() + unknown_dip(0x40) + unknown_dip(0x80) +
    port() + difficulty8() + unknown_dips<0xf8>() +
    port() + freeze(0x01) + off_on(0x02, 0x02, "Turbo Mode", 0x02) + unknown_dip(0x04) + unknown_dip(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// The choices are listed by speed, not by value: normal speed is 0x18, the default, and slow is
// 0x10. Vitality takes 0x0c of bank C, the two bits that hold free play and freeze in strider.
constexpr auto input_ports_willow =
    system_port() +
    port() + coin_ab() + cabinet3(0xc0) +
    port() + difficulty8() +
    sw(0x18, 0x18, "Nando Speed", {{0x10, "Slow"}, {0x18, "Normal"}, {0x08, "Fast"}, {0x00, "Very Fast"}}) +
    unknown_dip(0x20) + unknown_dip(0x40) + no_yes(0x80, 0x80, "Stage Magic Continue (power up?)", 0x80) +
    port() + sw(0x03, 0x01, "Lives", LIVES_1_4) +
    sw(0x0c, 0x0c, "Vitality", {{0x00, "2"}, {0x0c, "3"}, {0x08, "4"}, {0x04, "5"}}) + bank_c_tail() +
    players12<2>() + ports_end();

constexpr auto input_ports_unsquad =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + off_on(0x80, 0x80, "Unused", 0x80) +
    port() + difficulty8() + unknown_dips<0xf8>() +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// Two settings grade the difficulty, on 0x07 and 0x18. With bonus life on 0x60 and one unknown
// switch they fill bank B: 0x07 + 0x18 + 0x60 + 0x80 = 0xff.
constexpr auto input_ports_ffight =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8(0, "Difficulty Level 1") +
    sw(0x18, 0x10, "Difficulty Level 2", {{0x18, "Easy"}, {0x10, "Normal"}, {0x08, "Hard"}, {0x00, "Hardest"}}) +
    sw(0x60, 0x60, "Bonus Life", {{0x60, "100k"}, {0x40, "200k"}, {0x20, "100k and every 200k"}, {0x00, "None"}}) +
    unknown_dip(0x80) +
    port() + sw(0x03, 0x03, "Lives", LIVES_3_6) + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

constexpr auto input_ports_1941 =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8() +
    sw(0x18, 0x18, "Life Bar", {{0x18, "More Slowly"}, {0x10, "Slowly"}, {0x08, "Quickly"}, {0x00, "More Quickly"}}) +
    sw(0x60, 0x60, "Bullet's Speed", {{0x60, "Very Slow"}, {0x40, "Slow"}, {0x20, "Fast"}, {0x00, "Very Fast"}}) +
    sw(0x80, 0x80, "Initial Vitality", {{0x80, "3 Bars"}, {0x00, "4 Bars"}}) +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// The third player has to be port 5, so player3_port() comes straight after players12(). Coin
// slots run the other way round from COIN_SLOTS: 0x00 is one slot and 0x08 is three. Both defaults
// of 0x00 therefore give one slot and three players.
constexpr auto input_ports_mercs =
    system_port() +
    port() + coinage(0, "Coinage") + unknown_dips<0x38>() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8() + sw(0x08, 0x00, "Coin Slots", {{0x00, "1"}, {0x08, "3"}}) +
    sw(0x10, 0x00, "Max Players", {{0x10, "2"}, {0x00, "3"}}) + unknown_dips<0xe0>() +
    port() + unknown_bits<0x0f>() + bank_c_tail() +
    players12<3>() + player3_port() + ports_end();

// The lives do not follow the order of the bits: 0x30 is three, 0x20 is one, 0x10 is two and 0x00
// is four. LIVES_1_4_HIGH would mislabel three of them.
constexpr auto input_ports_mtwins =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8() + unknown_dip(0x08) + sw(0x30, 0x30, "Lives", {{0x20, "1"}, {0x10, "2"}, {0x30, "3"}, {0x00, "4"}}) +
    unknown_dip(0x40) + unknown_dip(0x80) +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// Level 2 has its middle at the top value: from the default 0x38, "Normal", the steps 0x30, 0x28
// and 0x20 get easier, while 0x18 down to 0x00 get harder. Sorting by value would break up the
// scale.
constexpr auto input_ports_msword =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8(0, "Level 1") +
    sw(0x38, 0x38, "Level 2", {{0x20, "Easiest"}, {0x28, "Very Easy"}, {0x30, "Easy"}, {0x38, "Normal"},
                               {0x18, "Difficult"}, {0x10, "Hard"}, {0x08, "Very Hard"}, {0x00, "Hardest"}}) +
    off_on(0x40, 0x40, "Stage Select", 0x40) + unknown_dip(0x80) +
    port() + sw(0x03, 0x03, "Vitality", {{0x00, "1"}, {0x03, "2"}, {0x02, "3 (2 when continue)"}, {0x01, "4 (3 when continue)"}}) +
    free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<3>() + ports_end();

// Here 0x10 is "Easy" and 0x18 is "Normal", the reverse of ffight's second level. The default 0x10
// thus starts this game on the easy setting.
constexpr auto input_ports_cawing =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8(0, "Difficulty Level (Enemy Strength)") +
    sw(0x18, 0x10, "Difficulty Level (Player Strength)", {{0x10, "Easy"}, {0x18, "Normal"}, {0x08, "Hard"}, {0x00, "Hardest"}}) +
    unknown_dips<0xe0>() +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// Both 0x08 and 0x10 give the maximum life bar. They are listed separately so that each of the
// four switch patterns has a label.
constexpr auto input_ports_nemo =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8() +
    sw(0x18, 0x18, "Life Bar", {{0x00, "Minimun"}, {0x18, "Medium"}, {0x08, "Maximum"}, {0x10, "Maximum (duplicate)"}}) +
    unknown_dips<0xe0>() +
    port() + sw(0x03, 0x01, "Lives", LIVES_1_4) + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// The six-button fighters: the 2 players game switch on the Japanese boards.
template <bool Japan>
constexpr auto sf2_ports() {
  // The two branches may return different types, because if constexpr discards the untaken one and
  // only the remaining return decides the lambda's type. An ordinary if would not compile when the
  // types differ. Either way the result covers bit 0x08 alone.
  constexpr auto bank_b_08 = [] {
    if constexpr (Japan)
      return sw(0x08, 0x00, "2 Players Game", {{0x08, "1 Credit/No Continue"}, {0x00, "2 Credits/Winner Continue"}});
    else
      return unknown_dip(0x08);
  }();
  // Three of the six buttons come from players12<3>() and the kicks from kick_buttons_port(),
  // which must come next to land on port 5. Bank B stays whole in both variants: 0x07 + 0x08 +
  // 0xf0 = 0xff.
  return system_port(service_bit()) +
         port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
         port() + difficulty8() + bank_b_08 + unknown_dips<0xf0>() +
         port() + unknown_dips<0x03>() + free_play(0x04) + unknown_bits<0x08>() + bank_c_tail() +
         players12<3>() + kick_buttons_port() + ports_end();
}
constexpr auto input_ports_sf2 = sf2_ports<false>();
constexpr auto input_ports_sf2j = sf2_ports<true>();

// The lives of LIVES_1_4 moved up four bits, for a switch with mask 0x30. Choice values are not
// shifted to fit a mask, so the list has to hold them in place.
constexpr Choice LIVES_1_4_HIGH[] = {{0x30, "1"}, {0x20, "2"}, {0x10, "3"}, {0x00, "4"}};
constexpr Choice EASY_TO_HARD_2BITS[] = {{0x03, "Easy"}, {0x02, "Normal"}, {0x01, "Hard"}, {0x00, "Hardest"}};

// Three games share two banks, so each gets its own lives and difficulty. Bank B divides into
// 0x03, 0x0c, 0x30 and 0xc0. The lives defaults 0x02 and 0x20 are the same choice, "2", at
// different bit positions.
constexpr auto input_ports_3wonders =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + freeze(0x80) +
    port() + sw(0x03, 0x02, "Action Lives", LIVES_1_4) +
    sw(0x0c, 0x08, "Action Difficulty", {{0x0c, "Easy"}, {0x08, "Normal"}, {0x04, "Hard"}, {0x00, "Hardest"}}) +
    sw(0x30, 0x20, "Shooting Lives", LIVES_1_4_HIGH) +
    sw(0xc0, 0x80, "Shooting Difficulty", {{0xc0, "Easy"}, {0x80, "Normal"}, {0x40, "Hard"}, {0x00, "Hardest"}}) +
    port() + sw(0x03, 0x02, "Puzzle Lives", LIVES_1_4) +
    sw(0x0c, 0x08, "Puzzle Difficulty", {{0x0c, "Easy"}, {0x08, "Normal"}, {0x04, "Hard"}, {0x00, "Hardest"}}) +
    bank_c_tail() +
    players12<2>() + ports_end();

constexpr Choice COIN_SLOTS[] = {{0x08, "1"}, {0x00, "3"}};

// The last players entry repeats "4" for 0x00, so the fourth pattern also has a label. Lives use
// three bits, and the default 0x38 is two lives while 0x30 is one, which breaks the otherwise
// falling order.
constexpr auto input_ports_kod =
    system_port() +
    port() + coinage(0, "Coinage") + sw(0x08, 0x08, "Coin Slots", COIN_SLOTS) +
    sw(0x30, 0x30, "Max Players", {{0x30, "2"}, {0x20, "3"}, {0x10, "4"}, {0x00, "4 (duplicate)"}}) +
    unknown_dip(0x40) + unknown_dip(0x80) +
    port() + difficulty8() +
    sw(0x38, 0x38, "Lives", {{0x30, "1"}, {0x38, "2"}, {0x28, "3"}, {0x20, "4"}, {0x18, "5"}, {0x10, "6"},
                             {0x08, "7"}, {0x00, "8"}}) +
    unknown_dip(0x40) + unknown_dip(0x80) +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + player3_port() + ports_end();

// Max players is not in bit order: 0xc0 is three, 0x80 is two, 0x40 is one and 0x00 is four. The
// default 0x80 gives two.
constexpr auto input_ports_captcomm =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8(0, "Difficulty 1") +
    sw(0x18, 0x10, "Difficulty 2", {{0x18, "Easy"}, {0x10, "Normal"}, {0x08, "Hard"}, {0x00, "Hardest"}}) +
    unknown_dip(0x20) + sw(0xc0, 0x80, "Max Players", {{0x40, "1"}, {0x80, "2"}, {0xc0, "3"}, {0x00, "4"}}) +
    port() + sw(0x03, 0x02, "Lives", LIVES_1_4) + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// The two difficulty scales use different codes. For player speed "Normal" is 0x04, in the middle
// of the range; for the enemy it is 0x38, and "Easy" wraps round to 0x00. A value cannot be
// carried from one to the other.
constexpr auto input_ports_knights =
    system_port() +
    port() + coinage(0, "Coinage") + unknown_dips<0x38>() + sw(0x40, 0x40, "Coin Slots", {{0x40, "1"}, {0x00, "3"}}) +
    sw(0x80, 0x80, "Max Players", {{0x80, "2"}, {0x00, "3"}}) +
    port() +
    sw(0x07, 0x04, "Player speed and vitality consumption",
       {{0x07, "Very easy"}, {0x06, "Easier"}, {0x05, "Easy"}, {0x04, "Normal"}, {0x03, "Medium"}, {0x02, "Hard"},
        {0x01, "Harder"}, {0x00, "Hardest"}}) +
    sw(0x38, 0x38, "Enemy's vitality and attack power",
       {{0x10, "Very Easy"}, {0x08, "Easier"}, {0x00, "Easy"}, {0x38, "Normal"}, {0x30, "Medium"}, {0x28, "Hard"},
        {0x20, "Harder"}, {0x18, "Hardest"}}) +
    unknown_dip(0x40) + unknown_dip(0x80) +
    port() + sw(0x03, 0x03, "Lives", LIVES_1_4) + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<3>() + player3_port() + ports_end();

constexpr auto input_ports_varth =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8() +
    sw(0x18, 0x18, "Bonus Life", {{0x18, "600k and every 1400k"}, {0x10, "600k 2000k and every 4500k"},
                                  {0x08, "1200k 3500k"}, {0x00, "2000k only"}}) +
    unknown_dips<0xe0>() +
    port() + sw(0x03, 0x03, "Lives", LIVES_1_4) + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<2>() + ports_end();

// Lives lie in bank B on 0x18, with 0x10 meaning three. This leaves 0x01 and 0x02 of bank C for
// the test mode and extend switches.
constexpr auto input_ports_cworld2j =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8() + sw(0x18, 0x10, "Lives", {{0x00, "1"}, {0x18, "2"}, {0x10, "3"}, {0x08, "4"}}) +
    unknown_dips<0xe0>() +
    port() + off_on(0x01, 0x01, "Test Mode (Use with Service Mode)", 0x01) +
    sw(0x02, 0x02, "Extend", {{0x02, "N"}, {0x00, "E"}}) + unknown_bits<0x0c>() + bank_c_tail() +
    players12<4>() + ports_end();

constexpr auto input_ports_pnickj =
    system_port() +
    port() + coin_ab() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + difficulty8() + unknown_dips<0xf8>() +
    port() + unknown_dips<0x03>() + unknown_bits<0x04>() + freeze(0x08) + bank_c_tail() +
    players12<1>() + ports_end();

// The lives switch is three bits wide but has five choices; 0x00, 0x20 and 0x40 have no label.
// Unlike the other lives lists the value rises with the count, from 0x60 for one to 0xe0 for five.
constexpr auto input_ports_qad =
    system_port() +
    port() + coin_ab() + unknown_dip(0x40) + unknown_dip(0x80) +
    port() + difficulty8() +
    sw(0x18, 0x10, "Wisdom", {{0x18, "Easy"}, {0x10, "Normal"}, {0x08, "Hard"}, {0x00, "Hardest"}}) +
    sw(0xe0, 0xa0, "Lives", {{0x60, "1"}, {0x80, "2"}, {0xa0, "3"}, {0xc0, "4"}, {0xe0, "5"}}) +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<4>() + ports_end();

// Unlike qad this set has no wisdom or lives setting: bit 0x08 selects the credits for two players
// and the other four bits of bank B are unknown.
constexpr auto input_ports_qadj =
    system_port() +
    port() + coin_ab() + unknown_dip(0x40) + unknown_dip(0x80) +
    port() + difficulty8() + sw(0x08, 0x08, "2 Player Game", {{0x08, "1 Credit"}, {0x00, "2 Credits"}}) +
    unknown_dips<0xf0>() +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<4>() + ports_end();

constexpr auto input_ports_qtono2 =
    system_port() +
    port() + coin_ab() + unknown_dip(0x40) + unknown_dip(0x80) +
    port() + difficulty8() + unknown_dips<0xf8>() +
    port() + unknown_dips<0x03>() + free_play(0x04) + freeze(0x08) + bank_c_tail() +
    players12<4>() + ports_end();

// For "Voice" and "Vs Play Mode" the last argument is 0x00 while the default has the bit set. In
// the other off_on() calls the two are equal, so these lines cannot be copied as a pattern without
// checking that argument.
constexpr auto input_ports_megaman =
    system_port() +
    port() + coinage(0, "Coinage") + unknown_dips<0x38>() + two_coins_start(0x40) + unknown_dip(0x80) +
    port() + sw(0x03, 0x02, "Difficulty", EASY_TO_HARD_2BITS) +
    sw(0x0c, 0x0c, "Time", {{0x0c, "100"}, {0x08, "90"}, {0x04, "70"}, {0x00, "60"}}) + unknown_dip(0x10) +
    unknown_dip(0x20) + off_on(0x40, 0x40, "Voice", 0x00) + unknown_dip(0x80, "Unknkown") +
    port() + off_on(0x01, 0x01, "Vs Play Mode", 0x00) + unknown_bits<0x0e>() + bank_c_tail() +
    players12<3>() + ports_end();

// No DIP switch is listed, since eeprom_banks() takes the place of the three port() banks. It has
// to supply ports 1 to 3, or the players would no longer be port 4.
constexpr auto input_ports_wof =
    system_port(service_bit_f2()) + eeprom_banks() + players12<2>() + player3_port() + ports_end();

constexpr auto input_ports_dino =
    system_port(service_bit_f2()) + eeprom_banks() + players12<3>() + player3_port() + ports_end();

constexpr auto input_ports_punisher =
    system_port(service_bit_f2()) + eeprom_banks() + players12<2>() + ports_end();

// Both extra players are present here: player3_port() becomes port 5 and player4_port() port 6, so
// the two must not be swapped.
constexpr auto input_ports_slammast =
    system_port(service_bit_f2()) + eeprom_banks() + players12<3>() + player3_port() + player4_port() + ports_end();

constexpr auto input_ports_pang3 =
    system_port(service_bit_f2()) + eeprom_banks() + players12<2>() + ports_end();

}  // namespace cps1_build
