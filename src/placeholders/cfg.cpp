// Stand-in for the cfg files until they land: no game cfg file exists.  The
// load still ends as the real one does: analog start values and one port
// update before the machine starts.
#include "inptport.h"
#include "placeholders/stages.h"

int game_cfg_load() {
  analog_start_flags_set();
  inport_update_frame();
  return 0;
}
void game_cfg_save() {}
