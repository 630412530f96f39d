/*
 * Defines the mutable globals that block moves share.
 */
#include "video/blockmove.h"

// A priority shadow pixel leaves 0x1f here, whatever it held before.
int priority_or_value = 0x1f;
uint8_t pen_action_table[256];
int shadow_mark_flag;
