// What the programs of the synthetic nam1975 and eightman sets do, shared
// by the set writer (which puts the tables into the ROMs) and by the tests
// (which work out the expected picture, tone and backup RAM from the same
// values).
//
// The 68000 program (neogeo_nam1975_main.s) starts through the system ROM's
// reset path, counts and acknowledges the vblank interrupt at kFrames, and
// plays the write table at kNeoSceneTable: entries of (frame, address,
// value) words; an address with bit 31 set takes a byte write of the
// value's low byte, and the address kSetSr sets the status register until
// the player next waits for a frame.  Before the table it copies the backup
// RAM word at kSramWord to kSramSeen; while it waits it reads the calendar
// into kCalendarSeen through the system ROM's routine (until kWatchFrame).
// The Z80 program (neogeo_nam1975_sound.asm) answers every command with
// 0x80 | command and plays the YM2610 register list of a command:
// kToneCommand the FM tone, kSampleCommand the ADPCM-A sample, kLateCommand
// the late sound (the SSG's three channels with noise and envelope, the FM
// tone again under the LFO, a second ADPCM-A sample, a looping Delta-T
// sample and both timers, whose ticks step SSG tone periods through a table
// seen in the Z80's banked window); kBankCommand switches that window.
// From the late sound on the Z80 takes a command from the latch only at the
// next timer B tick, and the 68000 sends one every few frames, so a
// handshake is often in flight.  From kWatchFrame on the vblank handler
// adds the sound status (reply and pending bit) and the raster line
// register into kWatchSum and writes the sum to the backdrop colour.  The
// IRQ2 handler steps the colour kSplitColour on; the raster set (eightman's
// file names, a raster board) turns IRQ2 on at kRasterFrame, repeating
// every kSplitLines lines from the frame's start, so that the picture
// changes colour at the split and an IRQ2 comes with the frame's last line.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/synthset/scene_write.h"

namespace neoscene {

// 68000 side.
constexpr uint32_t kNeoSceneTable = 0x10000;
constexpr uint32_t kFrames = 0x10fd00;         // word: vblank interrupts taken
constexpr uint32_t kMarker = 0x10fd02;         // word: the table's marker writes land here
constexpr uint32_t kSramSeen = 0x10fd04;       // word: the backup RAM word at the start
constexpr uint32_t kCalendarSeen = 0x10fd10;   // 6 bytes: the latest calendar reading
constexpr uint32_t kWatch = 0x10fd20;          // word: nonzero once the vblank handler watches
constexpr uint32_t kWatchSum = 0x10fd22;       // word: the sum it keeps
constexpr uint32_t kByteWrite = 0x80000000;
constexpr uint32_t kSetSr = 0xfffffe;
constexpr uint16_t kInterruptsMasked = 0x2700, kInterruptsOn = 0x2000;

constexpr uint16_t kSceneWrittenMarker = 0x6e01;
constexpr uint16_t kBoardFixMarker = 0x6e02;
constexpr uint16_t kToneSentMarker = 0x6e03;
constexpr uint16_t kSampleSentMarker = 0x6e04;
constexpr uint16_t kSramWrittenMarker = 0x6e05;

constexpr uint32_t kIrqAck = 0x3c000c;
constexpr uint16_t kVblankAck = 4;
constexpr uint32_t kVramAddress = 0x3c0000, kVramData = 0x3c0002, kVramModulo = 0x3c0004;
constexpr uint32_t kControl = 0x3c0006;
constexpr uint32_t kIrq2PosHigh = 0x3c0008, kIrq2PosLow = 0x3c000a;
constexpr uint32_t kPalette = 0x400000;
constexpr uint32_t kBoardFix = 0x3a000a, kGameFix = 0x3a001a;
constexpr uint32_t kSramLock = 0x3a000c, kSramUnlock = 0x3a001c;
constexpr uint32_t kSoundCommand = 0x320000;
constexpr uint32_t kSram = 0xd00000;

// Backup RAM: the words the program writes once unlocked.
constexpr uint32_t kSramWord = kSram + 0x100;
constexpr std::array<std::pair<uint32_t, uint16_t>, 3> kSramWrites = {
    {{kSramWord, 0x4e41}, {kSram + 0x102, 0x4d31}, {kSram + 0x1ffe, 0xa55a}}};

// Frames of the table.
constexpr int kBoardFixFrame = 12;
constexpr int kSramFrame = 6;
constexpr int kToneFrame = 20;
constexpr int kSampleFrame = 70;
// The late scene comes after the frames the run tests look at.
constexpr int kLateFrame = 152;
constexpr int kBankFrame = 156;
constexpr int kWatchFrame = 160;
// A command every kPingEvery frames, more than a timer B period apart, so
// that each is taken before the next comes.
constexpr int kPingFrames[2] = {161, 400};
constexpr int kPingEvery = 3;

// The raster split: IRQ2 on, reloaded at each frame's end and repeated,
// every kSplitLines lines (a frame's 262 lines are twice that): mid-picture,
// where sprite colour code 2 changes across the chain of sprites, and with
// the frame's last line.
constexpr int kRasterFrame = 164;
constexpr uint16_t kIrq2Enable = 0x10, kIrq2ReloadAtFrame = 0x40, kIrq2Repeat = 0x80;
constexpr int kSplitLines = 131;
constexpr uint32_t kSplitPosition = kSplitLines * 384;  // pixels
constexpr uint32_t kSplitColour = 0x400042;            // sprite colour code 2, pen 1
// At kBusyFrame the raster set, with the 68000's interrupts masked, writes
// the fix block again kBusyRounds times, past the next frame's end, then
// acknowledges the vblank that came meanwhile by itself: the IRQ2 of that
// frame's last line waits through it.
constexpr int kBusyFrame = 219;
constexpr int kBusyRounds = 13;

// Palette: fix colour code 1, sprite colour codes 2 to 5, the backdrop.
constexpr int kFixColour = 1;
constexpr uint16_t kBackdrop = 0x4a63;
inline uint16_t colour_word(int code, int pen) {
  return uint16_t(((pen * 5 + code * 3) & 15) << 8 | ((pen * 7 + code) & 15) << 4 | ((15 - pen + code) & 15) |
                  ((pen & 1) << 14));
}

// Fix layer: a block of cells; tile (c + 2r) % 31 + 1 of the selected fix set.
constexpr int kFixCol0 = 3, kFixCols = 20, kFixRow0 = 4, kFixRows = 5;
constexpr uint16_t fix_tile(int c, int r) { return uint16_t((c + 2 * r) % 31 + 1); }

// Sprite tiles (C ROMs): tile 0 blank, tile n a pattern of its own with
// pen-0 holes.
constexpr int kSpriteTiles = 16;
inline uint8_t sprite_pen(int n, int x, int y) {
  if (n == 0) return 0;
  if ((x + y * 3 + n) % 7 == 0) return 0;
  return uint8_t((x / 2 + y + n * 3) % 15 + 1);
}
// Game fix tiles (S ROM): tile 0 blank, tile n > 0 stripes of its own.
inline uint8_t game_fix_pen(int n, int x, int y) {
  if (n == 0 || (x ^ y) == 3) return 0;
  return uint8_t((x * 2 + y + n) % 15 + 1);
}

// Sprites: a chain of three (the head's position, two tiles high), a shrunk
// one (horizontal shrink 7: every second column) and an animated one
// (auto-animation over 4 tiles, a step every kAnimSpeed + 1 frames).
struct SceneSprite {
  int n;
  int zx;      // horizontal shrink, 15 = full width
  int sx, sy;  // head position; a chained sprite follows the one before
  bool chained;
  int height;
  std::vector<std::pair<uint16_t, uint16_t>> tiles;  // tile word, attribute word
};
constexpr int kAnimSpeed = 4;
constexpr uint16_t kAnim4 = 4, kFlipX = 1, kFlipY = 2;
inline std::vector<SceneSprite> scene_sprites() {
  return {
      {1, 15, 40, 100, false, 2, {{1, 0x0200}, {2, 0x0300}}},
      {2, 15, 0, 0, true, 2, {{3, 0x0200 | kFlipX}, {4, 0x0300}}},
      {3, 15, 0, 0, true, 2, {{5, 0x0400 | kFlipY}, {6, 0x0200}}},
      {10, 7, 200, 60, false, 1, {{7, 0x0500}}},
      {20, 15, 250, 150, false, 1, {{8, 0x0300 | kAnim4}}},
  };
}

// Sprite words as the 68000 writes them.
constexpr uint16_t yword(int sy, int height, bool chained) {
  return uint16_t((((0x200 - sy) & 0x1ff) << 7) | (chained ? 0x40 : 0) | height);
}
constexpr uint16_t xword(int sx) { return uint16_t((sx & 0x1ff) << 7); }

// Sound: the Z80 writes (register, value) pairs; registers from 0x100 on
// are bank B.
struct Ym2610Write {
  uint16_t reg;
  uint8_t value;
};
constexpr uint8_t kToneCommand = 1, kSampleCommand = 2, kLateCommand = 3, kBankCommand = 4;
// FM channel 2, operator 4 alone, algorithm 7, both sides, block 5 F-number
// 1038 (about 880 Hz), keyed on.
inline std::vector<Ym2610Write> tone_writes() {
  return {{0x31, 0x01}, {0x35, 0x01}, {0x39, 0x01}, {0x3d, 0x01}, {0x41, 0x7f}, {0x45, 0x7f},
          {0x49, 0x7f}, {0x4d, 0x00}, {0x51, 0x1f}, {0x55, 0x1f}, {0x59, 0x1f}, {0x5d, 0x1f},
          {0x81, 0x0f}, {0x85, 0x0f}, {0x89, 0x0f}, {0x8d, 0x0f}, {0xb1, 0x07}, {0xb5, 0xc0},
          {0xa5, 0x2c}, {0xa1, 0x0e}, {0x28, 0x81}};
}
// ADPCM-A channel 0 over the sample's pages, both sides, keyed on; the FM
// tone keyed off first.
constexpr int kSamplePages = 0x40;  // 256-byte pages
constexpr double kAdpcmRate = 8000000 / 432.0;
constexpr double kSampleFreq = 1500;
inline std::vector<Ym2610Write> sample_writes() {
  return {{0x28, 0x01},  {0x110, 0x00}, {0x118, 0x00}, {0x120, kSamplePages - 1},
          {0x128, 0x00}, {0x101, 0x3f}, {0x108, 0xdf},  {0x100, 0x01}};
}
// A sine of the given pages of 512 samples (two a byte once encoded).
inline std::vector<int16_t> sine(int pages, double amplitude, double freq, double rate) {
  std::vector<int16_t> s(size_t(pages) * 512);
  for (size_t i = 0; i < s.size(); i++)
    s[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * freq * double(i) / rate)));
  return s;
}
inline std::vector<int16_t> sample_sine() { return sine(kSamplePages, 1500, kSampleFreq, kAdpcmRate); }
// The late sound.  SSG: tone on A, B and C, noise on B, the envelope on C
// (a triangle: continue, attack, alternate); the FM tone keyed again with
// AMS 3 and PMS 7 under the LFO; ADPCM-A channel 1 on the sample; the
// Delta-T sample looping; timer A (500 steps) and timer B (208 steps) with
// their interrupts.
constexpr int kDeltatPages = 0x40;             // 256-byte pages
constexpr double kDeltatRate = 16000;          // Hz, delta-N 0x49ba of 8 MHz / 144
constexpr double kDeltatFreq = 700;
inline std::vector<Ym2610Write> late_writes() {
  return {{0x00, 0x60}, {0x01, 0x00}, {0x02, 0x90}, {0x03, 0x00}, {0x04, 0x50}, {0x05, 0x00},
          {0x06, 0x07}, {0x07, 0x28}, {0x08, 0x0c}, {0x09, 0x0a}, {0x0a, 0x10}, {0x0b, 0x00},
          {0x0c, 0x08}, {0x0d, 0x0e},
          {0x22, 0x0b}, {0x6d, 0x80}, {0xb5, 0xf7}, {0x28, 0x81},
          {0x111, 0x00}, {0x119, 0x00}, {0x121, kSamplePages - 1}, {0x129, 0x00}, {0x109, 0xdf}, {0x100, 0x02},
          {0x10, 0x01}, {0x11, 0xc0}, {0x12, 0x00}, {0x13, 0x00}, {0x14, kDeltatPages - 1}, {0x15, 0x00},
          {0x19, 0xba}, {0x1a, 0x49}, {0x1b, 0xff}, {0x10, 0x90},
          {0x24, 0x83}, {0x25, 0x00}, {0x26, 0x30}, {0x27, 0x0f}};
}
inline std::vector<int16_t> deltat_sine() { return sine(kDeltatPages, 8000, kDeltatFreq, kDeltatRate); }
// The tone periods the timer ticks step through: timer B's 64 then timer A's
// 64, one table in the ROM's bank 1 and another at the window's own address.
constexpr uint16_t kStepTableBank1 = 0x4000, kStepTableOwn = 0x8000;
inline std::vector<uint8_t> step_table(int bank) {
  std::vector<uint8_t> t(128);
  for (int i = 0; i < 128; i++) t[size_t(i)] = uint8_t(0x30 + (i * (bank == 1 ? 53 : 11)) % 0xc0);
  return t;
}
// Where the Z80 program finds its lists in the M ROM: a count byte, then
// (bank, register, value) triples.
constexpr uint16_t kToneList = 0x1000, kSampleList = 0x1200, kLateList = 0x1400;

using SceneWrite = synthset::SceneWrite;

inline std::vector<SceneWrite> scene_writes(bool raster = false) {
  std::vector<SceneWrite> w;
  auto vram = [&](int frame, uint16_t address, uint16_t value) {
    w.push_back({uint16_t(frame), kVramAddress, address});
    w.push_back({uint16_t(frame), kVramData, value});
  };
  w.push_back({0, kVramModulo, 1});
  for (int pen = 1; pen < 16; pen++) w.push_back({0, kPalette + uint32_t(kFixColour * 16 + pen) * 2, colour_word(kFixColour, pen)});
  for (int code = 2; code <= 5; code++)
    for (int pen = 1; pen < 16; pen++) w.push_back({0, kPalette + uint32_t(code * 16 + pen) * 2, colour_word(code, pen)});
  w.push_back({0, kPalette + 4095 * 2, kBackdrop});
  // Clear the fix map and the sprite list.
  for (uint16_t a = 0; a < 0x500; a++) vram(0, uint16_t(0x7000 + a), 0x0000);
  for (uint16_t n = 0; n < 32; n++) vram(0, uint16_t(0x8200 + n), 0x0000);
  w.push_back({0, kGameFix, 0});
  auto fix_block = [&](int frame) {
    for (int c = 0; c < kFixCols; c++)
      for (int r = 0; r < kFixRows; r++)
        vram(frame, uint16_t(0x7000 + 32 * (kFixCol0 + c) + kFixRow0 + r), uint16_t(kFixColour << 12 | fix_tile(c, r)));
  };
  fix_block(0);
  w.push_back({0, kControl, uint16_t(kAnimSpeed << 8)});
  for (const SceneSprite& s : scene_sprites()) {
    for (size_t t = 0; t < s.tiles.size(); t++) {
      vram(0, uint16_t(64 * s.n + 2 * t), s.tiles[t].first);
      vram(0, uint16_t(64 * s.n + 2 * t + 1), s.tiles[t].second);
    }
    vram(0, uint16_t(0x8000 + s.n), uint16_t(s.zx << 8 | 0xff));
    vram(0, uint16_t(0x8200 + s.n), yword(s.sy, s.height, s.chained));
    vram(0, uint16_t(0x8400 + s.n), xword(s.sx));
  }
  w.push_back({0, kMarker, kSceneWrittenMarker});
  w.push_back({kSramFrame, kSramUnlock, 0});
  for (const auto& [address, value] : kSramWrites) w.push_back({kSramFrame, address, value});
  w.push_back({kSramFrame, kSramLock, 0});
  w.push_back({kSramFrame, kMarker, kSramWrittenMarker});
  w.push_back({kBoardFixFrame, kBoardFix, 0});
  w.push_back({kBoardFixFrame, kMarker, kBoardFixMarker});
  w.push_back({kToneFrame, kSoundCommand | kByteWrite, kToneCommand});
  w.push_back({kToneFrame, kMarker, kToneSentMarker});
  w.push_back({kSampleFrame, kSoundCommand | kByteWrite, kSampleCommand});
  w.push_back({kSampleFrame, kMarker, kSampleSentMarker});
  w.push_back({kLateFrame, kSoundCommand | kByteWrite, kLateCommand});
  w.push_back({kBankFrame, kSoundCommand | kByteWrite, kBankCommand});
  w.push_back({kWatchFrame, kWatch, 1});
  for (int f = kPingFrames[0]; f <= kPingFrames[1]; f += kPingEvery)
    w.push_back({uint16_t(f), kSoundCommand | kByteWrite, uint16_t(0x10 + f % 0x60)});
  if (raster) {
    w.push_back({kRasterFrame, kIrq2PosHigh, uint16_t(kSplitPosition >> 16)});
    w.push_back({kRasterFrame, kIrq2PosLow, uint16_t(kSplitPosition & 0xffff)});
    w.push_back({kRasterFrame, kControl, uint16_t(kAnimSpeed << 8 | kIrq2Enable | kIrq2ReloadAtFrame | kIrq2Repeat)});
    w.push_back({kBusyFrame, kSetSr, kInterruptsMasked});
    for (int round = 0; round < kBusyRounds; round++) fix_block(kBusyFrame);
    w.push_back({kBusyFrame, kIrqAck, kVblankAck});
    w.push_back({kBusyFrame, kSetSr, kInterruptsOn});
  }
  // The player takes the entries in frame order.
  std::stable_sort(w.begin(), w.end(), [](const SceneWrite& a, const SceneWrite& b) { return a.frame < b.frame; });
  return w;
}

}  // namespace neoscene
