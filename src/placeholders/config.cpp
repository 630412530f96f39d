// Stand-in for the option reader until it lands: every option at zero, sound
// off.
#include "osdepend.h"

RunOptions run_options;
int ignore_config_file;
int soundcard;

void options_read_inp_dir(int, char**) {}
void options_parse(int, char**, int, const char*) {}
