// What the processor offers, as the platform library reports it.
#pragma once

// 1 when the processor has the MMX instructions.
int cpu_has_mmx();
// Test hook: forces the answer (-1 asks the processor again).
void cpu_set_mmx(int mmx);
