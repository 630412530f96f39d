// synthset [--busy] PROGRAMS OUT [SET_FAMILY...]: writes the synthetic ROM
// sets of every registered family (or of the named ones) into OUT; with
// --busy the sets of the busy scenes of the families that have them.
#include <cstdio>
#include <cstring>

#include "tools/synthset/synthset.h"

int main(int argc, char** argv) {
  const bool busy = argc > 1 && std::strcmp(argv[1], "--busy") == 0;
  if (busy) {
    argc--;
    argv++;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: synthset [--busy] PROGRAMS OUT [FAMILY...]\n");
    return 2;
  }
  const synthset::Context ctx{argv[1], argv[2], busy};
  int failed = 0;
  for (const synthset::Family& f : synthset::families()) {
    bool wanted = argc == 3;
    for (int i = 3; i < argc; i++) wanted = wanted || std::strcmp(argv[i], f.name) == 0;
    const synthset::FamilyFn make = busy ? f.busy : f.make;
    if (wanted && make != nullptr && !make(ctx)) {
      std::fprintf(stderr, "synthset: the %s sets were not written\n", f.name);
      failed = 1;
    }
  }
  return failed;
}
