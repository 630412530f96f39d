// Stand-in for the cfg files until they land: no game cfg file exists.
#include "placeholders/stages.h"

int game_cfg_load() { return 0; }
void game_cfg_save() {}
