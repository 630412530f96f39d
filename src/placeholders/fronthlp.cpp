// Stand-in for the front end until it lands: no commands; a game is run when
// the command line names one.
#include "placeholders/stages.h"

int frontend_run(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (argv[i][0] == '/') argv[i][0] = '-';
  }
  for (int i = 1; i < argc; i++)
    if (argv[i][0] != '-' && argv[i][0] != '.' && argv[i][0] != '\0') return 1234;
  return 0;
}
