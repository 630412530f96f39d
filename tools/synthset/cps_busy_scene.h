// The busy scene of the synthetic CPS sets (forgottn on CPS1, ssf2 on CPS2),
// written into their own folder with the same file names: shared by the set
// writer and by the tests.  Frame 0 of the write table (cps1_player.inc)
// sets the registers, the palette, the three full tile maps and the
// row-scroll table and turns row scroll on; the sound commands follow
// (the table is in frame order).
// Every frame after that (programs/cps_busy_frame.inc) moves all three
// layers and the row-scroll window, rewrites a block of 64 tiles in each
// map, writes 256 sprites (every eighth a 2 x 2 block) and 64 palette words.
#pragma once

#include <cstdint>
#include <vector>

#include "support/cps_planar.h"
#include "tools/synthset/scene_write.h"

namespace cpsbusy {

struct Board {
  bool cps2;
  uint32_t regs;          // the register block
  uint32_t palette;       // palette words in gfx RAM
  uint16_t palette_base;  // its base register value
  uint32_t sprites;       // where the program writes the sprite list
  uint16_t code[3];       // first tile code of scroll 1, 2 and 3
  uint16_t sprite_code;
  uint32_t element_bank[3];  // element offset of each layer's codes (the game's bank row)
  uint32_t sprite_element_add;
};

// forgottn: banks 0, special case 7 (sprite codes + 0x4000).
constexpr Board kForgottn = {false, 0x800100, 0x90c000, 0x90c0, 0x920000, {0x4000, 0x1000, 0x0c00}, 0x0400,
                             {0, 0, 0}, 0x4000};
// ssf2: scroll 1 and 2 in bank 4, scroll 3 in bank 0.
constexpr Board kSsf2 = {true, 0x804100, 0x914000, 0x9140, 0x708000, {0x0100, 0x0100, 0x0c00}, 0x0400,
                         {4 * 0x8000, 4 * 0x4000, 0}, 0};

constexpr uint32_t kLayerControlOffset = 0x66;
// Slots from the back: scroll 3, scroll 2, sprites, scroll 1; all three
// layers on.
constexpr uint16_t kLayerControl = (3 << 6) | (2 << 8) | (0 << 10) | (1 << 12) | 0x2 | 0x4 | 0x8;
constexpr uint16_t kVideoControl = 0x0001;  // row scroll on scroll 2
// CPS2 layer priorities (output word 2): scroll 1 at 6, scroll 2 at 3,
// scroll 3 at 0; sprite x offset word 0x40 (sprites at their own x).
constexpr uint16_t kLayerPriority = 0x0360;
constexpr uint16_t kSpriteXOffset = 0x0040;
constexpr uint32_t kOutput = 0x400000;
constexpr uint32_t kObjRam = 0x700000, kObjRamOther = 0x708000;

constexpr int kSprites = 256;
constexpr int kCodesPerLayer = 64;
constexpr int kSpriteCodes = 80;  // the 64 codes and the block pieces below them

// Sprite i of frame f (the program's formulas).
struct Sprite {
  int x, y, code, attr, priority;
};
inline Sprite sprite(const Board& b, int i, int f) {
  const int x = 64 + ((2 * f + 13 * i) & 0xff) + ((i & 1) ? 0x80 : 0);
  const int y = 16 + ((f + 5 * i) & 0x7f) + ((i & 2) ? 0x40 : 0);
  const int attr = (i & 0x1f) | ((2 * i) & 0x60) | ((i & 7) == 0 ? 0x1100 : 0);
  return {x, y, b.sprite_code + (i & 0x3f), attr, i & 7};
}

// Pens of the elements the scene uses; pen 15 is transparent.
enum Layer { kSpriteLayer = 0, kScroll1 = 1, kScroll2 = 2, kScroll3 = 3 };
inline int element_pen(Layer layer, int k, int x, int y) {
  switch (layer) {
    case kScroll1: return ((x / 2 + y / 2 + k) & 1) ? 15 : 1 + (x + 2 * y + k) % 14;
    case kScroll2: return (x / 4 + y / 4 + k) % 3 == 0 ? 15 : 1 + (x + 3 * y + k) % 14;
    case kScroll3: return (x / 8 + y / 8 + k) % 14;
    default: {
      const int dx = x - 8, dy = y - 8;
      return dx * dx + dy * dy < 49 ? 1 + ((x + y + k) & 7) : 15;
    }
  }
}
// Palette word of pen p of colour c of a layer (colour codes 32 apart).
inline uint16_t colour_word(int layer, int c, int p) {
  return uint16_t(0xf000 | ((p + layer * 4) & 15) << 8 | ((c + p) & 15) << 4 | ((c * 3 + layer * 5) & 15));
}
constexpr uint16_t kBackgroundColour = 0xf5a3;

// The gfx set, element and size of code k of a layer.
struct Element {
  int set;
  uint32_t element;
  int size;
};
inline Element layer_element(const Board& b, Layer layer, int k) {
  if (layer == kSpriteLayer) return {1, b.sprite_code + b.sprite_element_add + uint32_t(k), 16};
  const int n = int(layer) - 1;
  return {n, b.element_bank[n] + b.code[n] + uint32_t(k), 8 << n};
}
// Packed gfx (the size of region GFX 1) with every element the scene uses.
inline std::vector<uint8_t> packed_gfx(const Board& b, size_t size) {
  std::vector<uint8_t> packed(size, 0xff);
  for (Layer layer : {kSpriteLayer, kScroll1, kScroll2, kScroll3})
    for (int k = 0; k < (layer == kSpriteLayer ? kSpriteCodes : kCodesPerLayer); k++) {
      const Element e = layer_element(b, layer, k);
      for (int y = 0; y < e.size; y++)
        for (int x = 0; x < e.size; x++) vorn_test::cps_packed_put(packed, e.set, e.element, x, y, element_pen(layer, k, x, y));
    }
  return packed;
}

// Tile t of a layer's map at the start.
inline uint16_t tile_code(const Board& b, int layer, int t) { return uint16_t(b.code[layer - 1] + (t & 63)); }
inline uint16_t tile_attr(int t) { return uint16_t((t >> 1) & 0x7f); }
constexpr uint32_t kMap[3] = {0x900000, 0x904000, 0x908000};
constexpr uint32_t kRowScroll = 0x910000;  // base register 0x9100
inline uint16_t row_scroll(int n) { return uint16_t((n * 7) % 96 - 48 + ((n & 64) ? 8 : 0)); }

using SceneWrite = synthset::SceneWrite;

// A sound command and the frame it is sent in.
struct Command {
  int frame;
  uint16_t value;
};
// forgottn: the tone, then from frame 20 on the noise command (which starts
// the OKI sample on all four voices) and the retrigger in turn, so that the
// voices sound all through the run.
inline std::vector<Command> oki_board_commands(uint16_t tone, uint16_t noise, uint16_t retrigger) {
  std::vector<Command> c{{10, tone}};
  for (int f = 20, n = 0; f < 2000; f += 75, n++) c.push_back({f, n % 2 == 0 ? noise : retrigger});
  return c;
}

inline std::vector<SceneWrite> scene_writes(const Board& b, const std::vector<Command>& commands,
                                            uint32_t command_address) {
  std::vector<SceneWrite> w;
  auto reg = [&](uint32_t offset, uint16_t v) { w.push_back({0, b.regs + offset, v}); };
  reg(0x00, 0x9200);
  reg(0x02, 0x9000);
  reg(0x04, 0x9040);
  reg(0x06, 0x9080);
  reg(0x08, 0x9100);
  reg(0x0a, b.palette_base);
  for (int layer = 0; layer < 4; layer++)
    for (int c = 0; c < 32; c++)
      for (int p = 0; p < 16; p++)
        w.push_back({0, b.palette + uint32_t((layer * 32 + c) * 16 + p) * 2, colour_word(layer, c, p)});
  w.push_back({0, b.palette + 4095 * 2, kBackgroundColour});
  for (int layer = 1; layer <= 3; layer++)
    for (int t = 0; t < 4096; t++) {
      w.push_back({0, kMap[layer - 1] + uint32_t(t) * 4, tile_code(b, layer, t)});
      w.push_back({0, kMap[layer - 1] + uint32_t(t) * 4 + 2, tile_attr(t)});
    }
  for (int n = 0; n < 1024; n++) w.push_back({0, kRowScroll + uint32_t(n) * 2, row_scroll(n)});
  reg(0x22, kVideoControl);
  reg(kLayerControlOffset, kLayerControl);
  if (b.cps2) {
    w.push_back({0, kOutput + 4, kLayerPriority});
    w.push_back({0, kOutput + 8, kSpriteXOffset});
    w.push_back({0, kObjRam + kSprites * 8 + 2, 0x8000});  // the lists end after 256 in both banks
    w.push_back({0, kObjRamOther + kSprites * 8 + 2, 0x8000});
  }
  for (const Command& c : commands) w.push_back({uint16_t(c.frame), command_address, c.value});
  return w;
}

}  // namespace cpsbusy
