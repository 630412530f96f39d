// Stand-in for input codes and input ports until they land: no key is ever
// down, and the port arrays are empty records.
#include <new>

#include "placeholders/stages.h"

struct InputPort {
  int unused;
};

int code_init() { return 0; }
void code_table_free() {}
int code_poll_any() { return CODE_NONE; }
int code_down(int) { return 0; }

InputPort* inport_array_build(const InputPortDef*) { return new (std::nothrow) InputPort{}; }
void inport_array_free(InputPort* ports) { delete ports; }
