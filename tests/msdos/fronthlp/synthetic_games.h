// A small game list for the front-end tests: parents, clones (one not
// working), a "The X" title, shared, duplicated and wrongly merged ROMs, a
// ROM without a good dump, a vertical screen and a 256-line screen.
#pragma once

struct GameRecord;

const GameRecord** synthetic_game_list();
