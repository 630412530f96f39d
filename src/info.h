// The game information listing of "-listinfo": one "game (" block per game
// and a "resource (" block for the BIOS set.
#pragma once

#include <cstdio>

struct GameRecord;

// Writes a block for each game of the null-terminated list, in list order,
// then the resource block of the BIOS set.
void listinfo_write(std::FILE* out, const GameRecord* const* games);
// The same for game_list.
void listinfo_write(std::FILE* out);
