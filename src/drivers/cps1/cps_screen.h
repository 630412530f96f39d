// The CPS screen update's steps that stand on their own.
#pragma once

// Converts the palette words that changed since the last frame (4096 from
// the snapshot's palette base) into colours.
void cps_palette_update();
