// Stand-in for the video system until it lands: gfx sets with their sizes
// but no pixels.
#include <new>

#include "placeholders/stages.h"
#include "video/gfx.h"

void* backdrop_art;
void* overlay_art;
HostBitmap* art_screen;
int shadow_priority_keep;

void select_pixel_access() {}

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

void tilelayer_set_flip(TileLayer*, int) {}
