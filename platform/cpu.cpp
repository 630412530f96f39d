/*
 * Reports MMX from Allegro's processor check, unless a forced answer is set.
 */
#include "cpu.h"

#include <allegro.h>

namespace {
int forced = -1;
}  // namespace

int cpu_has_mmx() {
  if (forced >= 0) return forced;
  check_cpu();
  return (cpu_capabilities & CPU_MMX) != 0 ? 1 : 0;
}

void cpu_set_mmx(int mmx) { forced = mmx; }
