// Stand-in for the parts of the video system that have not landed: no
// palette, no tile layers, no artwork.
#include "placeholders/stages.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;
int shadow_priority_keep;

int palette_open() { return 0; }
void palette_close() {}
int palette_build_pens() { return 0; }
void alpha_tables_build() {}

int tilelayers_open() { return 0; }
void tilelayers_close() {}
void artwork_apply(HostBitmap*, HostBitmap*, int) {}
void artwork_close() {}

uint32_t direct_rgb_masks[3];

void tilelayer_set_flip(TileLayer*, int) {}

void palette_read_color(int pen, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = uint8_t((pen & 0xf) * 17);
  *g = uint8_t(((pen >> 4) & 0xf) * 17);
  *b = uint8_t(((pen >> 8) & 0xf) * 17);
}
