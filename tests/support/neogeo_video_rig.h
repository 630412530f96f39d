// A started Neo-Geo video without CPUs: Machine points at a 320 x 256
// machine with the Neo-Geo decode list and 4096 colours, regions 0x89 (fix
// tiles, 256 KB) and 0x8a (sprite tiles) hold the given bytes, the palette
// is opened on a recording host, the gfx sets are decoded as the video open
// does, the work RAM is allocated and neo_video_start has run.  Everything
// is stopped and freed again when the rig ends.
//
//   vorn_test::NeoVideoRig rig(s_rom, neo_sprite_region(c_roms));
//   ASSERT_TRUE(rig.ok());
//   rig.vram_write(0x8200, {0x8001});    // through the handlers
//   neo_draw_sprites(rig.bitmap(), rig.visible());
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "driver.h"
#include "machine.h"
#include "support/neogeo_tiles.h"
#include "support/palette_host.h"

struct HostBitmap;

namespace vorn_test {

class NeoVideoRig {
 public:
  // depth 15, 16 or 32; attributes: the machine's video attributes.  An
  // empty sprite region leaves region 0x8a out.
  NeoVideoRig(const std::vector<uint8_t>& fix_region, const std::vector<uint8_t>& sprite_region, int depth = 16,
              uint32_t attributes = 0);
  ~NeoVideoRig();
  NeoVideoRig(const NeoVideoRig&) = delete;
  NeoVideoRig& operator=(const NeoVideoRig&) = delete;

  // ready(): everything up to the video start was set up; ok(): and the start
  // returned 0.
  bool ready() const { return ready_; }
  bool ok() const { return ready_ && start_result_ == 0; }
  int start_result() const { return start_result_; }
  // Runs neo_video_start again (after neo_video_stop) on a cleared
  // save-state registry.
  int restart();

  HostBitmap* bitmap() const { return bitmap_; }
  ClipRect visible() const { return desc.visible_area; }
  PaletteHostFake& host() { return host_; }

  // Words written from addr on through the port, with modulo 1.
  void vram_write(uint16_t addr, const std::vector<uint16_t>& words);
  // A colour word into the current bank through the handler.
  void palette_write(int entry, uint16_t word);
  // Every pixel of the bitmap, margins included, set to pen.
  void fill(uint32_t pen);

  MachineDesc desc{};
  GameRecord game{};
  MachineRuntime runtime{};

 private:
  MachineRuntime* saved_;
  PaletteHostFake host_;
  HostBitmap* bitmap_ = nullptr;
  bool ready_ = false;
  int start_result_ = -1;
};

// Sprite words as the 68000 writes them.
inline uint16_t yword(int sy, int height, bool chained = false) {
  return uint16_t((((0x200 - sy) & 0x1ff) << 7) | (chained ? 0x40 : 0) | height);
}
inline uint16_t xword(int sx) { return uint16_t((sx & 0x1ff) << 7); }
inline uint16_t shrink(int zx, int zy) { return uint16_t((zx << 8) | zy); }
inline uint16_t attr(int colour, int flags = 0) { return uint16_t((colour << 8) | flags); }
constexpr int FLIPX = 1, FLIPY = 2, ANIM4 = 4, ANIM8 = 8;

struct Sprite {
  int n;
  uint16_t shrink;
  uint16_t ypos;
  uint16_t xpos;
  std::vector<std::pair<uint16_t, uint16_t>> tiles;  // tile word, attribute word
};

// The sprite's control words and tile list, through the port.
void write_sprite(NeoVideoRig& rig, const Sprite& s);

// The 16 pens of a colour code.
std::array<uint32_t, 16> pens_of(int colour);

// Pixel (x, y) of a 15/16- or 32-bit bitmap; x and y may lie in its margins.
uint32_t bitmap_pixel(const HostBitmap* bitmap, int x, int y);

// Empty when every pixel of the picture's rectangle, seen through value
// (the identity when null), equals the picture; else the first mismatches.
std::string picture_mismatch(const HostBitmap* bitmap, const NeoPicture& picture,
                             const std::function<uint32_t(uint32_t)>& value = nullptr);

}  // namespace vorn_test
