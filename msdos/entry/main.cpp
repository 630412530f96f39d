/*
 * Passes the command line to vorn_main, whose result becomes the exit status.
 */
#include "msdos/main.h"

int main(int argc, char** argv) { return vorn_main(argc, argv); }
