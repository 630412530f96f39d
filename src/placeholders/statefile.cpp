// Stand-in for the save-state file half until it lands: a save writes
// nothing into the opened file and every load is refused.
#include "placeholders/stages.h"

void state_save_save_begin(FakeFileHandle*) {}
void state_save_gather() {}
void state_save_write_file() {}
int state_save_load_check(FakeFileHandle*) { return 1; }
void state_save_scatter() {}
void state_save_buffer_free() {}
