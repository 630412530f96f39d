// What the programs of the synthetic CPS1 sets do, shared by the set writer
// (which puts the tables into the program ROMs) and by the tests (which work
// out the expected picture, tone and counts from the same values).
//
// The 68000 program plays a write table from ROM address kCps1SceneTable:
// entries of (frame, address, word), 8 bytes each, the frame 0xffff ending
// it.  An entry is played once the frame counter (IRQ 2 count, work RAM
// kCps1IrqCount) has reached its frame; frame 0 entries run before the
// interrupts are enabled.  The Z80 program of the OKI board waits for the
// sound command, then writes the YM2151 register pairs at Z80 ROM address
// kCps1ToneTable (count byte, then register and value bytes); after that it
// answers every new command (kNoiseCommand: the pairs at kCps1NoiseTable;
// any other: channel 0 keyed again) and takes every new byte of sound latch
// 2 as channel 0's total level.  The QSound board's Z80 answers the
// commands of qsound_scene.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/synthset/qsound_scene.h"
#include "tools/synthset/scene_write.h"

namespace cps1scene {

// 68000 side.
constexpr uint32_t kCps1SceneTable = 0x10000;
constexpr uint32_t kCps1IrqCount = 0xff0000;      // word: IRQ 2 interrupts taken
constexpr uint32_t kCps1Z80Ticks = 0xff0002;      // word: the QSound Z80's tick count, as the 68000 last read it
constexpr uint32_t kCps1SceneMarker = 0xff00f0;   // word: the table's marker writes land here

constexpr uint16_t kSpriteWrittenMarker = 0x5a01;
constexpr uint16_t kCommandSentMarker = 0x5a02;

// CPS-A/B registers (byte offsets of the 0x800100 block); the two sets used
// (forgottn, wof) have their layer control at 0x66.
constexpr uint32_t kRegs = 0x800100;
constexpr uint32_t kLayerControlOffset = 0x66;
constexpr uint32_t kGfxRam = 0x900000;
constexpr uint32_t kScroll2Map = 0x904000;  // base register 0x9040
constexpr uint32_t kSpriteList = 0x920000;  // base register 0x9200
constexpr uint32_t kPalette = 0x90c000;     // base register 0x90c0

// Slots: scroll 2 at the back, scroll 1, scroll 3 (both off), sprites in
// front; only scroll 2 is enabled (mask 0x4).
constexpr uint16_t kLayerControl = (2 << 6) | (1 << 8) | (3 << 10) | (0 << 12) | 0x4;
constexpr int kScroll2X = 0x0ac;
constexpr int kScroll2Y = 0x05a;

// Sprite entry, written in frame kSpriteFrame: code + 0x4000 is the element
// the forgottn board shows (special case 7); codes whose element would lie
// at 0x8000 or above are not drawn.
constexpr int kSpriteFrame = 3;
constexpr uint16_t kSpriteX = 200, kSpriteY = 100, kSpriteCode = 0x1800, kSpriteAttr = 0x0021;
constexpr uint32_t kSpriteElement = kSpriteCode + 0x4000;
constexpr uint32_t kDecoyElement = kSpriteCode;  // what a board without the case would show

// Sound.
constexpr int kCommandFrame = 10;
constexpr uint16_t kSoundCommand = 0x21;
constexpr uint32_t kSoundCommandPort = 0x800180;
constexpr uint32_t kSoundLatch2Port = 0x800188;
// Around a save at frame 640 of the long runs, after the frames the short
// runs look at: LFO noise, the noise channel and timer B, then a new level
// through latch 2, then a command that keys the tone again.
constexpr int kNoiseFrame = 620, kLevelFrame = 630, kRetriggerFrame = 640;
constexpr uint16_t kNoiseCommand = 0x22, kRetriggerCommand = 0x23, kLevel = 0x08;

// QSound board: the Z80 counts its 250 Hz interrupts in the first two bytes
// of its shared RAM (0xc000, low byte first), which the 68000 sees as the
// low bytes of 0xf18000 and 0xf18002 and copies to kCps1Z80Ticks.  The
// 68000 clocks one byte into the serial EEPROM (7 address bits, 8 data
// bits, write command 0101) through 0xf1c006 in frame kEepromFrame.
constexpr uint32_t kQSoundShared1 = 0xf18000;
constexpr uint32_t kQSoundCommand = kQSoundShared1 + 2 * (qsoundscene::kZ80Command - 0xc000);
constexpr uint32_t kEepromPort = 0xf1c006;
constexpr int kEepromFrame = 5;
constexpr uint8_t kEepromAddress = 0x12, kEepromValue = 0xa7;
constexpr uint16_t kEepromDoneMarker = 0x5a03;

// The port writes of one EEPROM write: bit 7 chip select (reset when 0),
// bit 6 clock, bit 0 data.
inline std::vector<uint16_t> eeprom_write_sequence(uint8_t address, uint8_t value) {
  std::vector<uint16_t> w{0x00};
  auto bit = [&](int b) {
    w.push_back(uint16_t(0x80 | b));
    w.push_back(uint16_t(0xc0 | b));
  };
  for (int b : {0, 1, 0, 1}) bit(b);
  for (int i = 6; i >= 0; i--) bit((address >> i) & 1);
  for (int i = 7; i >= 0; i--) bit((value >> i) & 1);
  w.push_back(0x80);
  w.push_back(0x00);
  return w;
}

// Z80 side of the OKI board.
constexpr uint16_t kCps1ToneTable = 0x1000;
constexpr uint16_t kZ80TimerCount = 0xd000;  // word, little-endian: timer A interrupts
constexpr uint16_t kZ80ToneCount = 0xd002;   // word: timer A count when the tone started
constexpr uint16_t kZ80TimerBCount = 0xd006; // word: timer B interrupts
constexpr uint16_t kCps1NoiseTable = 0x1100;
constexpr int kTimerA = 0x3a0;               // 64 x (1024 - TA) / 3579580 s a period

// The YM2151 writes of the tone: channel 0, connection 7, only operator M1
// sounding, key code 0x4a (A4), then key on.
inline std::vector<std::pair<uint8_t, uint8_t>> tone_writes() {
  std::vector<std::pair<uint8_t, uint8_t>> w;
  w.push_back({0x20, 0xc7});  // both outputs, feedback 0, connection 7
  w.push_back({0x28, 0x4a});  // key code
  w.push_back({0x30, 0x00});  // key fraction
  for (int op = 0; op < 4; op++) {
    const uint8_t slot = uint8_t(op * 8);
    w.push_back({uint8_t(0x40 + slot), 0x01});                      // DT1 0, MUL 1
    w.push_back({uint8_t(0x60 + slot), uint8_t(op == 0 ? 0x00 : 0x7f)});  // total level
    w.push_back({uint8_t(0x80 + slot), 0x1f});                      // attack rate 31
    w.push_back({uint8_t(0xa0 + slot), 0x00});                      // decay 1 rate 0
    w.push_back({uint8_t(0xc0 + slot), 0x00});                      // decay 2 rate 0
    w.push_back({uint8_t(0xe0 + slot), 0x0f});                      // sustain 0, release 15
  }
  w.push_back({0x08, 0x08});  // key on: M1 of channel 0
  return w;
}

// The YM2151 writes of kNoiseCommand: the LFO on its noise wave with both
// depths, felt by channel 0 (PMS 7, AMS 3, M1's AM on); channel 7's C2 on
// the noise generator; timer B started with its interrupt.
constexpr int kTimerB = 0xc0;  // 1024 x (256 - TB) / 3579580 s a period
inline std::vector<std::pair<uint8_t, uint8_t>> noise_writes() {
  return {{0x12, uint8_t(kTimerB)},
          {0x14, 0x3f},  // timers A and B on with their interrupts, both flags cleared
          {0x18, 0xc0},  // LFO frequency
          {0x1b, 0x03},  // LFO wave: noise
          {0x19, 0x50},  // AMD
          {0x19, 0xd0},  // PMD
          {0x38, 0x73},  // channel 0: PMS 7, AMS 3
          {0xa0, 0x80},  // M1 of channel 0: AM on, decay 1 rate 0
          {0x0f, 0x90},  // noise on, frequency 0x10
          {0x27, 0xc7},  // channel 7: both outputs, connection 7
          {0x7f, 0x08},  // C2 of channel 7: total level, attack 31, decays 0, release 15
          {0x9f, 0x1f},
          {0xbf, 0x00},
          {0xdf, 0x00},
          {0xff, 0x0f},
          {0x08, 0x47}};  // key on: C2 of channel 7
}

// Gfx: 16 x 16 elements of set 1 that the scene uses, and their pens; every
// other element is pen 0 throughout, but for the star records of the OKI
// board (below).
constexpr uint32_t kTileElements[4] = {0x10, 0x11, 0x12, 0x13};
inline bool tile_element(uint32_t element) { return element >= 0x10 && element <= 0x13; }
inline int element_pen(uint32_t element, int x, int y) {
  if (tile_element(element)) return (x + 3 * y + 5 * int(element - 0x10)) & 15;
  if (element == kSpriteElement) {
    const int dx = x - 8, dy = y - 7;
    return dx * dx + dy * dy < 40 ? 1 + ((x + y) & 7) : 15;  // a disc on pen 15 (transparent)
  }
  if (element == kDecoyElement) return 1;
  return 0;
}

// Scroll 2 tile map entry of column c, row r (64 x 64).
inline uint16_t tile_code(int c, int r) { return uint16_t(0x10 + ((c + 2 * r) & 3)); }
inline uint16_t tile_attr(int c, int r) { return uint16_t(((c ^ r) & 3) | ((r & 1) << 5) | ((c % 3 == 0) << 6)); }

// Palette words (brightness 15).  Scroll 2 uses colour codes 64-67, the
// sprite colour 1, the background colour 4095.
inline uint16_t scroll2_colour(int code, int pen) {
  return uint16_t(0xf000 | (pen << 8) | (((pen * 3 + code * 5) & 15) << 4) | ((code * 4 + 3) & 15));
}
inline uint16_t sprite_colour(int pen) { return uint16_t(0xf000 | ((15 - pen) << 8) | (pen << 4) | 8); }
constexpr uint16_t kBackgroundColour = 0xf5a3;

using SceneWrite = synthset::SceneWrite;

// From frame kMotionFrame on, for kMotionFrames frames, scroll 2 moves one
// pixel right a frame and the sprite one pixel down (wrapping every 64), so
// that long runs have a picture in motion; the runs that check the still
// scene end long before.
constexpr int kMotionFrame = 600;
constexpr int kMotionFrames = 300;

// Star layers of the OKI board, on from frame kStarFrame (after the frames
// the short runs look at, before the save at 640), behind scroll 2 where its
// pen 15 lets them through.  The star data (GFX 2) is a copy of GFX 1's
// first 32 KB: 4096 records of 8 bytes, one a line of the 16 x 16 elements
// 0-0xff, so the records of the tile elements are their lines and only the
// other records are written.  Record n's byte 4 is a star of layer A, byte 0
// one of layer B: 0x0f none, else x in bits 0-4 (in column n / 256 of 32
// pixels, row n % 256) and colour group in bits 5-7.  A star's pen steps
// through the 16 colours of its group every 16 frames of the scheduler's
// frame count: the stars blink.
constexpr int kStarFrame = 610;
constexpr uint16_t kStarsOn = 0x30;  // both layers (forgottn's enable bits)
constexpr int kStarRecords = 4096;
constexpr int kStarsAX = 0x040, kStarsAY = 0x010, kStarsBX = 0x052, kStarsBY = 0x023;
constexpr int kStarPensA = 0xa00, kStarPensB = 0x800;

// Byte of record n for layer 0 (A) or 1 (B): a star in about one record of
// three, each layer with a pattern of its own.
inline uint8_t star_byte(int n, int layer) {
  const uint32_t h = uint32_t(n) * 2654435761u + uint32_t(layer) * 0x9e3779b9u;
  if ((h >> 24) % 3 != 0) return 0x0f;
  const uint8_t v = uint8_t((h >> 8) & 0xff);
  return v == 0x0f ? 0x2f : v;
}
inline bool star_record_written(int n) { return !tile_element(uint32_t(n / 16)); }

// Colour of phase p (0-15) of group g of a layer: brightness up, then down.
inline uint16_t star_colour(int layer, int group, int phase) {
  const int level = phase < 8 ? phase : 15 - phase;
  const int r = 8 + (group & 1) * 7, g = 8 + ((group >> 1) & 1) * 7, b = layer == 0 ? 15 : 8 + (group >> 2) * 7;
  return uint16_t(((8 + level) << 12) | (r << 8) | (g << 4) | b);
}

// The whole write table of the 68000; qsound_board adds the EEPROM write
// and the QSound commands, the OKI board has the later YM2151 commands.
inline std::vector<SceneWrite> scene_writes(bool qsound_board = false) {
  std::vector<SceneWrite> w;
  auto reg = [&](uint32_t offset, uint16_t v, int frame = 0) { w.push_back({uint16_t(frame), kRegs + offset, v}); };
  reg(0x00, 0x9200);
  reg(0x04, 0x9040);
  reg(0x0a, 0x90c0);
  for (int code = 0; code < 4; code++)
    for (int pen = 0; pen < 16; pen++)
      w.push_back({0, kPalette + uint32_t((64 + code) * 16 + pen) * 2, scroll2_colour(code, pen)});
  for (int pen = 0; pen < 16; pen++) w.push_back({0, kPalette + uint32_t(16 + pen) * 2, sprite_colour(pen)});
  w.push_back({0, kPalette + 4095 * 2, kBackgroundColour});
  for (int c = 0; c < 64; c++)
    for (int r = 0; r < 64; r++) {
      const uint32_t t = uint32_t((r & 0x0f) + ((c & 0x3f) << 4) + ((r & 0x30) << 6));
      w.push_back({0, kScroll2Map + t * 4, tile_code(c, r)});
      w.push_back({0, kScroll2Map + t * 4 + 2, tile_attr(c, r)});
    }
  w.push_back({0, kSpriteList + 6, 0xff00});  // empty list
  reg(0x10, uint16_t(kScroll2X));
  reg(0x12, uint16_t(kScroll2Y));
  reg(kLayerControlOffset, kLayerControl);
  // The sprite, then the end of the list behind it.
  w.push_back({kSpriteFrame, kSpriteList + 8 + 6, 0xff00});
  w.push_back({kSpriteFrame, kSpriteList + 0, kSpriteX});
  w.push_back({kSpriteFrame, kSpriteList + 2, kSpriteY});
  w.push_back({kSpriteFrame, kSpriteList + 4, kSpriteCode});
  w.push_back({kSpriteFrame, kSpriteList + 6, kSpriteAttr});
  w.push_back({kSpriteFrame, kCps1SceneMarker, kSpriteWrittenMarker});
  if (qsound_board) {
    for (uint16_t v : eeprom_write_sequence(kEepromAddress, kEepromValue)) w.push_back({kEepromFrame, kEepromPort, v});
    w.push_back({kEepromFrame, kCps1SceneMarker, kEepromDoneMarker});
  }
  w.push_back({kCommandFrame, kSoundCommandPort, kSoundCommand});
  w.push_back({kCommandFrame, kCps1SceneMarker, kCommandSentMarker});
  for (int f = kMotionFrame; f < kMotionFrame + kMotionFrames; f++) {
    const int step = f - kMotionFrame + 1;
    w.push_back({uint16_t(f), kRegs + 0x10, uint16_t(kScroll2X + step)});
    w.push_back({uint16_t(f), kSpriteList + 2, uint16_t(kSpriteY + (step & 63))});
  }
  if (qsound_board) {
    w.push_back({kCommandFrame, kQSoundCommand, qsoundscene::kToneCommand});
    w.push_back({qsoundscene::kVoicesFrame, kQSoundCommand, qsoundscene::kVoicesCommand});
    w.push_back({qsoundscene::kFadeFrame, kQSoundCommand, qsoundscene::kFadeCommand});
  } else {
    for (int layer = 0; layer < 2; layer++)
      for (int n = 0; n < 128; n++)
        w.push_back({kStarFrame, kPalette + uint32_t((layer == 0 ? kStarPensA : kStarPensB) + n) * 2,
                     star_colour(layer, n / 16, n % 16)});
    reg(0x18, uint16_t(kStarsBX), kStarFrame);
    reg(0x1a, uint16_t(kStarsBY), kStarFrame);
    reg(0x1c, uint16_t(kStarsAX), kStarFrame);
    reg(0x1e, uint16_t(kStarsAY), kStarFrame);
    reg(kLayerControlOffset, kLayerControl | kStarsOn, kStarFrame);
    w.push_back({kNoiseFrame, kSoundCommandPort, kNoiseCommand});
    w.push_back({kLevelFrame, kSoundLatch2Port, kLevel});
    w.push_back({kRetriggerFrame, kSoundCommandPort, kRetriggerCommand});
  }
  std::stable_sort(w.begin(), w.end(), [](const SceneWrite& a, const SceneWrite& b) { return a.frame < b.frame; });
  return w;
}

}  // namespace cps1scene
