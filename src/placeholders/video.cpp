// Stand-in for the parts of the video system that have not landed: no tile
// layers, no artwork.
#include "placeholders/stages.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;
int shadow_priority_keep;

int tilelayers_open() { return 0; }
void tilelayers_close() {}
void artwork_apply(HostBitmap*, HostBitmap*, int) {}
void artwork_close() {}

void tilelayer_set_flip(TileLayer*, int) {}
