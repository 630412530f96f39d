// Stand-in for the parts of the video system that have not landed: no
// artwork.
#include "osdepend.h"
#include "placeholders/stages.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;

void artwork_apply(HostBitmap*, HostBitmap*, int) {}
void artwork_close() {}
