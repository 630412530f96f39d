// What the programs of the synthetic ssf2 set do, shared by the set writer
// (which puts the tables into the ROMs) and by the tests (which work out
// the expected picture, tone and counts from the same values).
//
// The 68000 program is the CPS1 write-table player (cps1_scene.h): entries
// of (frame, address, word) from ROM address kCps2SceneTable, which it reads
// as data, so the table is in the data image only; its code is in the
// opcode image only.  Between entries it copies the Z80's tick count out of
// the shared RAM.  The Z80 program counts its 250 Hz interrupts at 0xc000
// and answers the commands of qsound_scene.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/synthset/qsound_scene.h"
#include "tools/synthset/scene_write.h"

namespace cps2scene {

// 68000 side.
constexpr uint32_t kCps2SceneTable = 0x10000;
constexpr uint32_t kIrqCount = 0xff0000;     // word: IRQ 2 interrupts taken
constexpr uint32_t kZ80Ticks = 0xff0002;     // word: the Z80's tick count, as the 68000 last read it
constexpr uint32_t kSceneMarker = 0xff00f0;  // word: the table's marker writes land here

constexpr uint16_t kSpriteWrittenMarker = 0x5a01;
constexpr uint16_t kCommandSentMarker = 0x5a02;
constexpr uint16_t kEepromDoneMarker = 0x5a03;

constexpr uint32_t kRegs = 0x804100;  // the register block (also at 0x800100)
constexpr uint32_t kLayerControlOffset = 0x66;
constexpr uint32_t kOutput = 0x400000;  // cps2_output_regs
constexpr uint32_t kObjRam = 0x700000;  // the current bank
constexpr uint32_t kObjRamOther = 0x708000;
constexpr uint32_t kBankSelect = 0x8040e0;
constexpr uint32_t kScroll2Map = 0x904000;  // base register 0x9040
constexpr uint32_t kPalette = 0x914000;     // base register 0x9140

// Slots: scroll 2 at the back, scroll 1, scroll 3 (both off), sprites;
// only scroll 2 enabled (mask 0x4).
constexpr uint16_t kLayerControl = (2 << 6) | (1 << 8) | (3 << 10) | (0 << 12) | 0x4;
constexpr int kScroll2X = 0x0ac;
constexpr int kScroll2Y = 0x05a;
// Layer priorities (output word 2): scroll 2 at 3.  Sprite x offset (word 4).
constexpr uint16_t kLayerPriority = 0x0300;
constexpr uint16_t kSpriteXOffset = 0x0010;
constexpr int kScroll2Bank = 4;  // the ssf2 row: scroll 2 elements from 4 x 0x4000

// Two sprites, written in frame kSpriteFrame into bank 1 through the other
// bank's window while bank 0 is current, then bank 1 selected: priority 7
// (above scroll 2) and priority 0 (below it).
constexpr int kSpriteFrame = 3;
struct Sprite {
  uint16_t x, y, code, attr;
};
constexpr Sprite kSprites[2] = {{0xe000 | 150, 100, 0x0100, 0x0001}, {0x0000 | 260, 120, 0x0101, 0x0002}};
constexpr uint32_t kSpriteElements[2] = {0x0100, 0x0101};

// Sound: the QSound commands of qsound_scene.h, through the shared RAM.
constexpr int kCommandFrame = 10;
using qsoundscene::kZ80Command;
constexpr uint32_t kCommandAddress = 0x618000 + 2 * (kZ80Command - 0xc000);
constexpr uint16_t kCommand = qsoundscene::kToneCommand;
constexpr uint16_t kCps2ToneTable = qsoundscene::kToneTable;
using qsoundscene::QSoundWrite;
using qsoundscene::tone_writes;

// EEPROM: one word clocked in through 0x804040 in frame kEepromFrame (bit
// 14 chip select, bit 13 clock, bit 12 data; 6 address bits, 16 data bits,
// write command 0101).
constexpr uint32_t kEepromPort = 0x804040;
constexpr int kEepromFrame = 5;
constexpr uint8_t kEepromAddress = 0x12;
constexpr uint16_t kEepromValue = 0xa75c;
inline std::vector<uint16_t> eeprom_write_sequence(uint8_t address, uint16_t value) {
  std::vector<uint16_t> w{0x0000};
  auto bit = [&](int b) {
    w.push_back(uint16_t(0x4000 | (b << 12)));
    w.push_back(uint16_t(0x6000 | (b << 12)));
  };
  for (int b : {0, 1, 0, 1}) bit(b);
  for (int i = 5; i >= 0; i--) bit((address >> i) & 1);
  for (int i = 15; i >= 0; i--) bit((value >> i) & 1);
  w.push_back(0x4000);
  w.push_back(0x0000);
  return w;
}

// Gfx: the 16 x 16 elements (set 1) the scene uses, and their pens; every
// other element is pen 0.
constexpr uint32_t kTileCodes[4] = {0x10, 0x11, 0x12, 0x13};
constexpr uint32_t scroll2_element(uint32_t code) { return uint32_t(kScroll2Bank) * 0x4000 + code; }
inline int element_pen(uint32_t element, int x, int y) {
  if (element >= scroll2_element(0x10) && element <= scroll2_element(0x13)) {
    const int k = int(element - scroll2_element(0x10));
    return (x / 4 + y / 4 + k) % 3 == 0 ? 15 : (x + 3 * y + 5 * k) & 15;  // pen 15: holes
  }
  if (element == kSpriteElements[0] || element == kSpriteElements[1]) {
    const int dx = x - 8, dy = y - 7;
    return dx * dx + dy * dy < 40 ? 1 + ((x + y + int(element & 1)) & 7) : 15;  // discs on pen 15
  }
  return 0;
}

inline uint16_t tile_code(int c, int r) { return uint16_t(kTileCodes[(c + 2 * r) & 3]); }
inline uint16_t tile_attr(int c, int r) { return uint16_t(((c ^ r) & 3) | ((r & 1) << 5) | ((c % 3 == 0) << 6)); }

// Palette words (brightness 15): scroll 2 colour codes 64-67, sprite
// colours 1 and 2, the background colour 4095.
inline uint16_t scroll2_colour(int code, int pen) {
  return uint16_t(0xf000 | (pen << 8) | (((pen * 3 + code * 5) & 15) << 4) | ((code * 4 + 3) & 15));
}
inline uint16_t sprite_colour(int colour, int pen) {
  return uint16_t(0xf000 | ((15 - pen) << 8) | (pen << 4) | (colour * 5 & 15));
}
constexpr uint16_t kBackgroundColour = 0xf5a3;

using SceneWrite = synthset::SceneWrite;

// From frame kMotionFrame on, for kMotionFrames frames, scroll 2 moves one
// pixel right a frame, so that long runs have a picture in motion; the runs
// that check the still scene end long before.
constexpr int kMotionFrame = 600;
constexpr int kMotionFrames = 300;

inline std::vector<SceneWrite> scene_writes() {
  std::vector<SceneWrite> w;
  auto reg = [&](uint32_t offset, uint16_t v) { w.push_back({0, kRegs + offset, v}); };
  reg(0x04, 0x9040);
  reg(0x0a, 0x9140);
  for (int code = 0; code < 4; code++)
    for (int pen = 0; pen < 16; pen++)
      w.push_back({0, kPalette + uint32_t((64 + code) * 16 + pen) * 2, scroll2_colour(code, pen)});
  for (int colour = 1; colour <= 2; colour++)
    for (int pen = 0; pen < 16; pen++)
      w.push_back({0, kPalette + uint32_t(colour * 16 + pen) * 2, sprite_colour(colour, pen)});
  w.push_back({0, kPalette + 4095 * 2, kBackgroundColour});
  for (int c = 0; c < 64; c++)
    for (int r = 0; r < 64; r++) {
      const uint32_t t = uint32_t((r & 0x0f) + ((c & 0x3f) << 4) + ((r & 0x30) << 6));
      w.push_back({0, kScroll2Map + t * 4, tile_code(c, r)});
      w.push_back({0, kScroll2Map + t * 4 + 2, uint16_t(tile_attr(c, r) | 0)});
    }
  w.push_back({0, kObjRam + 2, 0x8000});  // empty lists in both banks
  w.push_back({0, kObjRamOther + 2, 0x8000});
  reg(0x10, uint16_t(kScroll2X));
  reg(0x12, uint16_t(kScroll2Y));
  reg(kLayerControlOffset, kLayerControl);
  w.push_back({0, kOutput + 4, kLayerPriority});
  w.push_back({0, kOutput + 8, kSpriteXOffset});
  // The sprites into bank 1 (the other one), the list end behind them, then bank 1 current.
  w.push_back({kSpriteFrame, kObjRamOther + 2 * 8 + 2, 0x8000});
  for (int n = 0; n < 2; n++) {
    const Sprite& s = kSprites[n];
    const uint32_t at = kObjRamOther + uint32_t(n) * 8;
    for (const auto& [off, v] : {std::pair{0u, s.x}, {2u, s.y}, {4u, s.code}, {6u, s.attr}})
      w.push_back({kSpriteFrame, at + off, v});
  }
  w.push_back({kSpriteFrame, kBankSelect, 1});
  w.push_back({kSpriteFrame, kSceneMarker, kSpriteWrittenMarker});
  for (uint16_t v : eeprom_write_sequence(kEepromAddress, kEepromValue)) w.push_back({kEepromFrame, kEepromPort, v});
  w.push_back({kEepromFrame, kSceneMarker, kEepromDoneMarker});
  w.push_back({kCommandFrame, kCommandAddress, kCommand});
  w.push_back({kCommandFrame, kSceneMarker, kCommandSentMarker});
  for (int f = kMotionFrame; f < kMotionFrame + kMotionFrames; f++)
    w.push_back({uint16_t(f), kRegs + 0x10, uint16_t(kScroll2X + f - kMotionFrame + 1)});
  w.push_back({qsoundscene::kVoicesFrame, kCommandAddress, qsoundscene::kVoicesCommand});
  w.push_back({qsoundscene::kFadeFrame, kCommandAddress, qsoundscene::kFadeCommand});
  std::stable_sort(w.begin(), w.end(), [](const SceneWrite& a, const SceneWrite& b) { return a.frame < b.frame; });
  return w;
}

}  // namespace cps2scene
