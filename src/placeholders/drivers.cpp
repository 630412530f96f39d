// Stand-ins for the game lists until they land: empty family lists and the
// Neo-Geo BIOS record without its machine and ROM table.
#include "driver.h"

const GameRecord neogeo_bios_record = {
    "src/drivers/neogeo.cpp", &empty_game_record, "neogeo", "Neo-Geo", "1990", "SNK",
    nullptr, nullptr, nullptr, nullptr, GAME_FLAG_NOT_A_GAME,
};

const GameRecord* const neogeo_game_records[] = {nullptr};
