// Per-game settings of the CPS boards: where the CPS-B registers lie, how the
// layer-enable bits are wired, tile banks, valid tile code ranges and the
// game's special case.  One static table serves CPS1 and CPS2.
#pragma once

#include <cstdint>

struct Cps1GameConfig {
  const char* name;  // null ends the table
  int32_t layer_control;         // byte offset in the register block
  int32_t priority[4];           // byte offsets of the priority masks; 0 = none
  int32_t layer_enable_mask[5];  // scroll 1, 2, 3, star layer A, star layer B
  int32_t bank[3];               // scroll 1 (x 0x8000), 2 (x 0x4000), 3 (x 0x1000)
  int32_t scroll2_first, scroll2_last;
  int32_t scroll3_first, scroll3_last;
  int32_t kludge;  // special case, 0 = none
};

// Special cases.
constexpr int32_t CPS_KLUDGE_GHOULS = 1;      // sprites: codes from 0x1000 up + 0x4000
constexpr int32_t CPS_KLUDGE_3WONDERS = 2;    // sprites from 0x2a00 + 0x4000; scroll 3 up to 0xdff + 0x1000
constexpr int32_t CPS_KLUDGE_KNIGHTS = 3;     // scroll 1: 0xf020 drawn as 0x8820
constexpr int32_t CPS_KLUDGE_MERCS = 4;       // scroll 2: 0x1e00-0x53ff blank
constexpr int32_t CPS_KLUDGE_EEPROM = 5;      // CPS-B word 0x3d is the serial EEPROM port
constexpr int32_t CPS_KLUDGE_FORGOTTN = 7;    // sprites: every code + 0x4000
constexpr int32_t CPS_KLUDGE_XMCOTA = 8;      // scroll 3: codes from 0x5800 up - 0x4000
constexpr int32_t CPS_KLUDGE_SSF2T = 9;       // scroll 3: codes up to 0x55ff + 0x4000

constexpr int CPS1_CONFIG_ROWS = 105;

// The rows in their fixed order, then the end row (null name).
extern const Cps1GameConfig cps1_config_table[CPS1_CONFIG_ROWS + 1];

// The running game's row, set by cps1_find_game_config.
extern const Cps1GameConfig* cps1_game_config;

// The row whose name equals the given short name (case-sensitive), else the
// row "cps2".
const Cps1GameConfig* cps1_config_lookup(const char* name);

// Sets cps1_game_config for the running game (Machine->gamedrv).
void cps1_find_game_config();
