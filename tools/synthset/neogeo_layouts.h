// The synthetic samsho and fatfury2 sets: two cartridge layouts, each with
// a small program of its own, shared by the set writer and the tests.
//
// samsho: a 2 MB program in two 1 MB files, the first at 0x000000, the
// second the bank at 0x200000.  The 68000 program (neogeo_samsho_main.s)
// jumps from 0x400 to its main loop at kSamshoMainLoop, in the upper half
// of the bank (the second file from kSamshoLoopInFile on); the loop writes
// kSamshoMark to kSamshoMarkAt and kSamshoBackdrop to the backdrop colour
// and counts its turns at kSamshoTurns.  Everything else of both files is
// 0xff.
//
// fatfury2: its two sample files form one space for ADPCM-A and Delta-T.
// The Z80 program (neogeo_fatfury2_sound.asm) writes the list
// fatfury2_deltat_writes() at reset: a looping Delta-T sample, a sine of
// kFatfury2DeltatFreq, stored kFatfury2DeltatAt bytes into the first sample
// file; the second file is zeros.  The 68000 program
// (neogeo_fatfury2_main.s) writes kFatfury2Mark to kLayoutMarkAt and waits.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace neolayouts {

constexpr uint32_t kLayoutMarkAt = 0x10fd00;  // long
constexpr uint32_t kSamshoTurns = 0x10fd04;   // long
constexpr uint32_t kSamshoMark = 0x55505052;  // "UPPR"
constexpr uint32_t kSamshoMainLoop = 0x280004;
constexpr uint32_t kSamshoLoopInFile = 0x80004;  // of the second program file
constexpr uint16_t kSamshoBackdrop = 0x0f5a;
constexpr uint32_t kFatfury2Mark = 0x57414954;  // "WAIT"

// The Z80's list: a count byte, then register and value pairs of bank A.
constexpr uint16_t kFatfury2List = 0x1000;
constexpr uint32_t kFatfury2DeltatAt = 0x100000;
constexpr int kFatfury2DeltatPages = 0x40;   // 256-byte pages
constexpr double kFatfury2DeltatRate = 16000;  // Hz, delta-N 0x49ba of 8 MHz / 144
constexpr double kFatfury2DeltatFreq = 1000;
inline std::vector<std::pair<uint8_t, uint8_t>> fatfury2_deltat_writes() {
  constexpr uint32_t first = kFatfury2DeltatAt >> 8, last = first + kFatfury2DeltatPages - 1;
  return {{0x10, 0x01},
          {0x11, 0xc0},
          {0x12, uint8_t(first)},
          {0x13, uint8_t(first >> 8)},
          {0x14, uint8_t(last)},
          {0x15, uint8_t(last >> 8)},
          {0x19, 0xba},
          {0x1a, 0x49},
          {0x1b, 0xff},
          {0x10, 0x90}};
}
// The sample before encoding: whole cycles over its 512 samples a page.
inline std::vector<int16_t> fatfury2_deltat_sine() {
  std::vector<int16_t> s(size_t(kFatfury2DeltatPages) * 512);
  for (size_t i = 0; i < s.size(); i++)
    s[i] = int16_t(std::lround(8000 * std::sin(2 * M_PI * kFatfury2DeltatFreq * double(i) / kFatfury2DeltatRate)));
  return s;
}

}  // namespace neolayouts
