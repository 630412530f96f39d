/*
 * Storage for the raw-mode table and priority plane the drawers share.
 */
#include "video/drawing.h"

uint8_t pen_mode_is_raw[16];
HostBitmap* priority_plane;
int priority_plane_pitch;
