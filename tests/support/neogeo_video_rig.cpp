/*
 * Brings up just enough of the emulator for tests to draw with: the constructor points the global
 * Machine at the rig's own runtime, then fills regions, opens the palette, decodes graphics,
 * allocates the bitmap and work RAM, and starts the video last. A step that fails returns early
 * and leaves ready_ false, so a test checks ok() before it draws. Sprites and colours then go in
 * through the 16-bit handlers, and picture_mismatch compares the bitmap with an expected picture.
 * Machine and the memory regions are global, so rigs must not overlap.
 */
#include "support/neogeo_video_rig.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_video.h"
#include "osdepend.h"
#include "region.h"
#include "state.h"
#include "video/gfx.h"
#include "video/palette.h"

namespace vorn_test {

namespace {

// The region gets exactly size bytes: shorter input is followed by zeros and longer input is cut.
// The empty check keeps a possibly null data() away from memcpy.
bool load_region(int n, const std::vector<uint8_t>& bytes, size_t size) {
  if (mem_region_alloc(n, static_cast<uint32_t>(size), 0) != 0) return false;
  uint8_t* base = mem_region_base(n);
  std::memset(base, 0, size);
  if (!bytes.empty()) std::memcpy(base, bytes.data(), std::min(size, bytes.size()));
  return true;
}

}  // namespace

// saved_ takes the old Machine before the body replaces it, and host_ is already constructed by
// then, so palette_open below reaches the recording host.
NeoVideoRig::NeoVideoRig(const std::vector<uint8_t>& fix_region, const std::vector<uint8_t>& sprite_region, int depth,
                         uint32_t attributes)
    : saved_(Machine) {
  desc.screen_width = 320;
  desc.screen_height = 256;
  desc.visible_area = {8, 311, 16, 239};
  desc.gfx_decode_list = neo_gfx_decode_list;
  desc.total_colors = NEO_PALETTE_COLORS;
  desc.color_table_len = 0;
  desc.video_attributes = attributes;
  game.name = "neotest";
  game.parent = &empty_game_record;
  game.machine = &desc;
  runtime.gamedrv = &game;
  runtime.drv = &desc;
  runtime.color_depth = depth;
  runtime.visible_area = desc.visible_area;
  Machine = &runtime;
  state_save_registry_clear();

  if (!load_region(REGION_GFX1, fix_region, 0x40000)) return;
  // Unlike the fix region, which is padded to 256 KB, this one is exactly as large as the bytes
  // given.
  if (!sprite_region.empty() && !load_region(REGION_GFX2, sprite_region, sprite_region.size())) return;
  // Must come before the decode loop: nothing else here sets runtime.remapped_colortable, which
  // the gfx sets take their colour tables from.
  if (palette_open() != 0 || palette_build_pens() != 0) return;
  for (int i = 0; neo_gfx_decode_list[i].memory_region != -1; i++) {
    const GfxDecodeEntry& e = neo_gfx_decode_list[i];
    const uint32_t size = mem_region_size(e.memory_region);
    // The length is what remains of the region after the entry's offset, so a 0x40000 byte region
    // with offset 0x1000 passes 0x3f000.
    runtime.gfx[i] = gfxset_decode(mem_region_base(e.memory_region) + e.region_offset, e.layout,
                                   size - static_cast<uint32_t>(e.region_offset));
    if (runtime.gfx[i] == nullptr) return;
    runtime.gfx[i]->colortable = runtime.remapped_colortable + e.color_codes_start;
    runtime.gfx[i]->total_color_codes = static_cast<uint32_t>(e.total_color_codes);
  }
  bitmap_ = osd_alloc_bitmap(desc.screen_width, desc.screen_height, depth);
  if (bitmap_ == nullptr) return;
  runtime.scrbitmap = bitmap_;
  neo_work_ram = new uint8_t[NEO_WORK_RAM_SIZE]();
  // Set before the start, so a failing neo_video_start gives ready() true but ok() false and tests
  // can tell the two apart.
  ready_ = true;
  start_result_ = neo_video_start();
}

// Also runs after a constructor that returned early, hence the bitmap check. Machine is put back
// last so the calls above it still see this rig's runtime, and host_ outlives the body, so
// palette_close still has the fake in place.
NeoVideoRig::~NeoVideoRig() {
  neo_video_stop();
  for (GfxSet*& g : runtime.gfx) {
    gfxset_free(g);
    g = nullptr;
  }
  if (bitmap_ != nullptr) osd_release_bitmap(bitmap_);
  palette_close();
  mem_region_free_all();
  state_save_registry_clear();
  Machine = saved_;
}

// Work RAM that is still allocated keeps its contents; new work RAM starts zeroed. ok() follows
// the latest result.
int NeoVideoRig::restart() {
  if (neo_work_ram == nullptr) neo_work_ram = new uint8_t[NEO_WORK_RAM_SIZE]();
  state_save_registry_clear();  // as a new machine start does
  start_result_ = neo_video_start();
  return start_result_;
}

// Modulo 1 is not put back afterwards, so a test that needs another step must set it again.
void NeoVideoRig::vram_write(uint16_t addr, const std::vector<uint16_t>& words) {
  neo_vidram_offset_16_w(0, addr, 0);
  neo_vidram_modulo_16_w(0, 1, 0);
  for (uint16_t w : words) neo_vidram_data_16_w(0, w, 0);
}

void NeoVideoRig::palette_write(int entry, uint16_t word) {
  neo_paletteram_16_w(static_cast<uint32_t>(entry), word, 0);
}

void NeoVideoRig::fill(uint32_t pen) {
  // Rows and columns start at minus the margin because line[] and its row pointers are addressed
  // from the visible origin.
  for (int y = -BITMAP_MARGIN; y < bitmap_->height + BITMAP_MARGIN; y++) {
    for (int x = -BITMAP_MARGIN; x < bitmap_row_pixels(bitmap_->width) - BITMAP_MARGIN; x++) {
      if (bitmap_->depth == 32)
        static_cast<uint32_t*>(bitmap_->line[y])[x] = pen;
      else
        static_cast<uint16_t*>(bitmap_->line[y])[x] = static_cast<uint16_t>(pen);
    }
  }
}

// The three control words sit in separate tables indexed by sprite number. The tile list starts at
// 64 * n with two words per tile, so sprite 3 starts at 192 and its tile 5 takes words 202 and
// 203. More than 32 tiles would run into the next sprite's list, and a shorter list leaves the
// rest of the slot as it was.
void write_sprite(NeoVideoRig& rig, const Sprite& s) {
  rig.vram_write(uint16_t(NEO_VRAM_SHRINK + s.n), {s.shrink});
  rig.vram_write(uint16_t(NEO_VRAM_YPOS + s.n), {s.ypos});
  rig.vram_write(uint16_t(NEO_VRAM_XPOS + s.n), {s.xpos});
  std::vector<uint16_t> list;
  for (const auto& [code, a] : s.tiles) {
    list.push_back(code);
    list.push_back(a);
  }
  rig.vram_write(uint16_t(64 * s.n), list);
}

// Colour 2 reads pens 32 to 47 of the current Machine, so a rig or another machine must be live.
std::array<uint32_t, 16> pens_of(int colour) {
  std::array<uint32_t, 16> p{};
  for (int i = 0; i < 16; i++) p[i] = Machine->pens[16 * colour + i];
  return p;
}

uint32_t bitmap_pixel(const HostBitmap* bitmap, int x, int y) {
  if (bitmap->depth == 32) return static_cast<const uint32_t*>(bitmap->line[y])[x];
  return static_cast<const uint16_t*>(bitmap->line[y])[x];
}

// value converts the bitmap's pixel but not the expected one. Ten differences print eight lines
// and then "10 pixels differ".
std::string picture_mismatch(const HostBitmap* bitmap, const NeoPicture& picture,
                             const std::function<uint32_t(uint32_t)>& value) {
  std::ostringstream out;
  int mismatches = 0;
  for (int y = picture.y0(); y < picture.y0() + picture.height(); y++) {
    for (int x = picture.x0(); x < picture.x0() + picture.width(); x++) {
      uint32_t got = bitmap_pixel(bitmap, x, y);
      if (value) got = value(got);
      const uint32_t want = picture.at(x, y);
      if (got == want) continue;
      // std::hex stays set on the stream, so std::dec must follow before the next coordinates are
      // printed.
      if (++mismatches <= 8) out << "(" << x << ", " << y << "): 0x" << std::hex << got << " not 0x" << want << std::dec << "\n";
    }
  }
  if (mismatches > 8) out << mismatches << " pixels differ\n";
  return out.str();
}

}  // namespace vorn_test
