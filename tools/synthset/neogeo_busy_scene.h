// The busy scene of the synthetic Neo-Geo sets (nam1975 on the standard
// board, eightman on a raster board), written into their own folder with
// the same file names: shared by the set writer and by the tests.  The
// 68000 program (programs/neogeo_busy_main.s) plays a write table that
// fills the whole fix map (colour code 1), gives 381 sprites their 32 tile
// words each and sends the sound commands of neogeo_scene.h; every frame it
// writes the shrink, y and x words of all 381 sprites from the chain table,
// the tiles of one sprite, one fix column and 32 palette words.  The
// sprites form 19 chains of 20 (heights 32, 4, 4 shrunk and 8 shrunk in
// turn) and a lone 32-tile sprite.  On the raster board IRQ2 comes on the
// split line and with the frame's last line, and its handler flips the fix
// colours (XOR 0x0ff0), so the band above the split and the one below show
// the fix layer in two colour sets.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/synthset/neogeo_scene.h"
#include "tools/synthset/scene_write.h"

namespace neobusy {

constexpr uint32_t kChainTable = 0x8000;  // in the program ROM
constexpr int kSprites = 381;
constexpr int kChains = 19, kChainLength = 20;
constexpr int kTilesPerSprite = 32;
constexpr int kSpriteTiles = 32;  // C ROM tiles: 0 blank, neoscene::sprite_pen for the rest
constexpr int kFixColumns = 40, kFixRows = 32;
constexpr int kFixColour = 1;
constexpr uint32_t kFixColours = 0x400022;
constexpr uint16_t kSplitFlip = 0x0ff0;

struct Chain {
  uint16_t count, shrink, height;
  int16_t x0, dx, y0, dy;
};
inline std::vector<Chain> chains() {
  std::vector<Chain> c;
  for (int k = 0; k < kChains; k++) {
    const int16_t x0 = int16_t((k * 53) & 0x1ff), dx = int16_t(1 + k % 3);
    const int16_t y0 = int16_t(16 + (k * 23) % 150);
    switch (k % 4) {
      case 0: c.push_back({kChainLength, 0x0fff, 32, x0, dx, y0, 1}); break;  // full height, wrapping
      case 1: c.push_back({kChainLength, 0x0fff, 4, x0, dx, y0, 0}); break;
      case 2: c.push_back({kChainLength, 0x099f, 4, x0, dx, y0, 0}); break;   // shrunk both ways
      default: c.push_back({kChainLength, 0x0cc0, 8, x0, dx, y0, 0}); break;
    }
  }
  c.push_back({1, 0x0fff, 32, 300, 2, 16, 0});
  return c;
}
inline std::vector<uint8_t> chain_table() {
  std::vector<uint8_t> t;
  auto word = [&](int v) { t.insert(t.end(), {uint8_t(uint16_t(v) >> 8), uint8_t(v)}); };
  for (const Chain& c : chains())
    for (int v : {int(c.count), int(c.shrink), int(c.height), int(c.x0), int(c.dx), int(c.y0), int(c.dy)}) word(v);
  word(0);
  return t;
}

// Sprite tile word and attribute of sprite s, tile t, as frame f writes them.
inline uint16_t sprite_tile(int s, int t, int f) { return uint16_t(1 + ((s + t + f) & 15) + (s & 16)); }
inline uint16_t sprite_attr(int s) { return uint16_t((2 + (s & 15)) << 8 | ((s >> 5) & 3)); }
// Fix map word of column c, row r, as frame f writes it.
inline uint16_t fix_word(int c, int r, int f) { return uint16_t(kFixColour << 12 | (1 + ((3 * c + 5 * r + f) & 0x7f))); }
// Game fix tiles: tile 0 blank, tile n a third of its pixels set.
inline uint8_t fix_pen(int n, int x, int y) {
  if (n == 0 || (x + y + n) % 3 != 0) return 0;
  return uint8_t(1 + (x * 2 + y + n) % 15);
}

using SceneWrite = synthset::SceneWrite;
constexpr int kToneFrame = 20, kSampleFrame = 30, kLateFrame = 40, kBankFrame = 44;
constexpr int kPingFrames[2] = {50, 2000};

inline std::vector<SceneWrite> scene_writes(bool raster) {
  using namespace neoscene;
  std::vector<SceneWrite> w;
  w.push_back({0, kVramModulo, 1});
  for (int code = kFixColour; code <= 17; code++)
    for (int pen = 1; pen < 16; pen++) w.push_back({0, kPalette + uint32_t(code * 16 + pen) * 2, colour_word(code, pen)});
  w.push_back({0, kPalette + 4095 * 2, kBackdrop});
  w.push_back({0, kGameFix, 0});
  w.push_back({0, kVramAddress, 0x7000});
  for (int c = 0; c < kFixColumns; c++)
    for (int r = 0; r < kFixRows; r++) w.push_back({0, kVramData, fix_word(c, r, 0)});
  w.push_back({0, kVramAddress, 64});
  for (int s = 1; s <= kSprites; s++)
    for (int t = 0; t < kTilesPerSprite; t++) {
      w.push_back({0, kVramData, sprite_tile(s, t, 0)});
      w.push_back({0, kVramData, sprite_attr(s)});
    }
  uint16_t control = uint16_t(kAnimSpeed << 8);
  if (raster) {
    w.push_back({0, kIrq2PosHigh, uint16_t(kSplitPosition >> 16)});
    w.push_back({0, kIrq2PosLow, uint16_t(kSplitPosition & 0xffff)});
    control |= kIrq2Enable | kIrq2ReloadAtFrame | kIrq2Repeat;
  }
  w.push_back({0, kControl, control});
  w.push_back({0, kMarker, kSceneWrittenMarker});
  w.push_back({kToneFrame, kSoundCommand | kByteWrite, kToneCommand});
  w.push_back({kSampleFrame, kSoundCommand | kByteWrite, kSampleCommand});
  w.push_back({kLateFrame, kSoundCommand | kByteWrite, kLateCommand});
  w.push_back({kBankFrame, kSoundCommand | kByteWrite, kBankCommand});
  for (int f = kPingFrames[0]; f <= kPingFrames[1]; f += kPingEvery)
    w.push_back({uint16_t(f), kSoundCommand | kByteWrite, uint16_t(0x10 + f % 0x60)});
  return w;
}

}  // namespace neobusy
