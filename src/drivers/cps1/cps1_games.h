// The CPS1 game records, in list order in cps1_game_records (driver.h).
#pragma once

#include "driver.h"

extern const GameRecord game_forgottn, game_lostwrld;
extern const GameRecord game_wof, game_wofa, game_wofu, game_wofj;
