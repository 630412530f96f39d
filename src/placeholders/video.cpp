// Stand-in for the video system until it lands: no palette, and gfx sets
// with their sizes but no pixels.
#include <new>

#include "placeholders/stages.h"
#include "video/gfx.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;
int shadow_priority_keep;

int palette_open() { return 0; }
void palette_close() {}
int palette_build_pens() { return 0; }
void select_pixel_access() {}
void alpha_tables_build() {}

GfxSet* gfxset_decode(const uint8_t*, const GfxSetLayout* layout) {
  GfxSet* set = new (std::nothrow) GfxSet{};
  if (set == nullptr) return nullptr;
  set->width = layout->width;
  set->height = layout->height;
  set->total_elements = layout->total;
  set->color_granularity = 1u << layout->planes;
  return set;
}

void gfxset_free(GfxSet* set) { delete set; }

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
