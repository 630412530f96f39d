// The QSound part of the synthetic QSound-board sets (wof, ssf2): the Z80
// program (programs/qsound_player.inc) counts its 250 Hz interrupts, then
// answers each new command byte the 68000 puts at Z80 address kZ80Command
// of the shared RAM: kToneCommand plays the register writes at kToneTable
// (voice 0, the sine of bank 0), kVoicesCommand those at kVoicesTable (all
// sixteen voices from banks 1-3, each its own pitch, loop and pan), and
// kFadeCommand the data-low-and-register pairs at kFadeTable, whose high
// byte stays the one last written.  Tables: a count byte, then (high, low,
// register) triplets or (low, register) pairs.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace qsoundscene {

constexpr uint16_t kZ80Command = 0xc010;
constexpr uint16_t kToneTable = 0x1000;
constexpr uint16_t kVoicesTable = 0x1100;
constexpr uint16_t kFadeTable = 0x1300;
constexpr uint8_t kToneCommand = 0x21, kVoicesCommand = 0x22, kFadeCommand = 0x23;
// The frames of the two later commands: around a save at frame 640 of the
// long runs, after the frames the short runs look at.
constexpr int kVoicesFrame = 620;
constexpr int kFadeFrame = 650;

// The samples: in bank 0 a sine of kSinePeriod samples, kSampleLength long
// and looped whole; in banks 1-3 waves of other shapes and periods.
constexpr int kSinePeriod = 64;
constexpr uint16_t kSampleLength = 0x8000;
constexpr int kBankBytes = 0x10000;
inline int8_t wave(int bank, int i) {
  switch (bank) {
    case 0: return int8_t(std::lround(100.0 * std::sin(2 * M_PI * double(i % kSinePeriod) / kSinePeriod)));
    case 1: return int8_t((i % 40) < 20 ? 60 : -60);       // square
    case 2: return int8_t(std::abs(i % 48 - 24) * 5 - 62);  // triangle
    default: return int8_t((i % 36) * 4 - 70);              // saw
    // (banks 1-3 hold no 0, so that a voice's held sample always counts)
  }
}
inline std::vector<uint8_t> samples(size_t size) {
  std::vector<uint8_t> s(size, 0);
  for (int bank = 0; bank < 4; bank++)
    for (int i = 0; i < (bank == 0 ? kSampleLength : kBankBytes); i++)
      if (size_t(bank) * kBankBytes + size_t(i) < size) s[size_t(bank) * kBankBytes + size_t(i)] = uint8_t(wave(bank, i));
  return s;
}

struct QSoundWrite {
  uint8_t reg;
  uint16_t value;
};
// Voice 0: bank 0 (through voice 15's sub-register 0), start 0, end and
// loop the whole sample, pitch 0x1000 (clock / 166 samples a second),
// centre pan, then the volume that keys it on.
inline std::vector<QSoundWrite> tone_writes() {
  return {{0x78, 0x0000}, {0x01, 0x0000}, {0x05, kSampleLength}, {0x04, kSampleLength},
          {0x02, 0x1000}, {0x80, 0x0020}, {0x06, 0x2000}};
}

// Every voice n: bank 1 + n % 3 (set through voice n - 1), a start of its
// own, a loop of 0x80 + 0x10 n samples ending 0x200 further, a low pitch
// (0x80 + 8 n: a step every 30 to 60 output samples, so that a voice
// mostly holds its sample), pan 0x11 + 2 n, then the volume that keys it
// on (voice 0, already playing, goes on with its new settings).
inline std::vector<QSoundWrite> voices_writes() {
  std::vector<QSoundWrite> w;
  for (int n = 0; n < 16; n++) {
    const uint8_t base = uint8_t(8 * n);
    const uint16_t start = uint16_t(0x0400 * n), end = uint16_t(start + 0x200);
    w.push_back({uint8_t(8 * ((n + 15) % 16)), uint16_t(1 + n % 3)});
    w.push_back({uint8_t(base + 1), start});
    w.push_back({uint8_t(base + 5), end});
    w.push_back({uint8_t(base + 4), uint16_t(0x80 + 0x10 * n)});
    w.push_back({uint8_t(base + 2), uint16_t(0x80 + 8 * n)});
    w.push_back({uint8_t(0x80 + n), uint16_t(0x11 + 2 * n)});
    w.push_back({uint8_t(base + 6), uint16_t(0x0300 + 0x10 * n)});
  }
  return w;
}

// The fade: new low bytes of the volumes of voices 1, 5 and 9.
struct QSoundLowWrite {
  uint8_t reg;
  uint8_t low;
};
inline std::vector<QSoundLowWrite> fade_writes() { return {{0x0e, 0x20}, {0x2e, 0x40}, {0x4e, 0x60}}; }

// The three tables as the Z80 program reads them, at their addresses of an
// image that starts at Z80 address 0.
inline void put_tables(std::vector<uint8_t>& image) {
  auto put = [&](uint16_t at, const std::vector<uint8_t>& bytes) {
    if (image.size() < at + bytes.size()) image.resize(at + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + at);
  };
  for (const auto& [at, writes] : {std::pair{kToneTable, tone_writes()}, std::pair{kVoicesTable, voices_writes()}}) {
    std::vector<uint8_t> t{uint8_t(writes.size())};
    for (const QSoundWrite& w : writes) t.insert(t.end(), {uint8_t(w.value >> 8), uint8_t(w.value), w.reg});
    put(at, t);
  }
  std::vector<uint8_t> fade{uint8_t(fade_writes().size())};
  for (const QSoundLowWrite& w : fade_writes()) fade.insert(fade.end(), {w.low, w.reg});
  put(kFadeTable, fade);
}

}  // namespace qsoundscene
