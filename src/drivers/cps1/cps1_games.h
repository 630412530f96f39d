// The CPS1 game records, in list order in cps1_game_records (driver.h).
#pragma once

#include "driver.h"

// Declares the constant game records so that other source files can refer to them by name. The
// declarations reserve no storage: each record that is used needs exactly one definition
// elsewhere. A const object at namespace scope has internal linkage by default, so the defining
// file must see an extern declaration such as this one, or the link fails. A misspelt name here
// also shows up only at link time.
extern const GameRecord game_forgottn, game_lostwrld, game_ghouls, game_ghoulsu, game_daimakai, game_strider,
    game_striderj, game_stridrja, game_dwj, game_willow, game_willowj, game_unsquad, game_area88, game_ffight,
    game_ffightu, game_ffightj, game_1941, game_1941j, game_mercs, game_mercsu, game_mercsj, game_mtwins, game_chikij,
    game_msword, game_mswordu, game_mswordj, game_cawing, game_cawingj, game_nemo, game_nemoj, game_sf2, game_sf2ua,
    game_sf2ub, game_sf2ue, game_sf2ui, game_sf2j, game_sf2ja, game_sf2jc, game_3wonders, game_3wonderu, game_wonder3,
    game_kod, game_kodu, game_kodj, game_kodb, game_captcomm, game_captcomu, game_captcomj, game_knights,
    game_knightsu, game_knightsj, game_sf2ce, game_sf2ceua, game_sf2ceub, game_sf2cej, game_sf2rb, game_sf2rb2,
    game_sf2red, game_sf2v004, game_sf2accp2, game_varth, game_varthu, game_varthj, game_cworld2j, game_wof,
    game_wofa, game_wofu, game_wofj, game_sf2t, game_sf2tj, game_dino, game_dinoj, game_punisher, game_punishru,
    game_punishrj, game_slammast, game_slammasu, game_mbomberj, game_mbombrd, game_mbombrdj, game_pnickj, game_qad,
    game_qadj, game_qtono2, game_pang3, game_pang3j, game_megaman, game_rockmanj;
