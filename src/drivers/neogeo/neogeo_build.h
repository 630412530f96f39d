// Builder of the Neo-Geo ROM tables.  A game's files are listed once, each
// with its part of the cartridge (program, fix, sound program, ADPCM-A and
// Delta-T samples, sprites); neo_rom_table lays them out in the board's
// regions with the BIOS files every cartridge runs with.  Only the game-list
// sources include this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "region.h"
#include "romload.h"

namespace neo_build {

enum class Part : uint8_t { program, fix, sound, adpcm_a, delta_t, sprite };

struct NeoFile {
  Part part;
  const char* name;
  uint32_t length;
  uint32_t crc;
  bool halves_exchanged = false;  // a 2 MB program chip: its second half is the fixed first MB
};

constexpr NeoFile P(const char* name, uint32_t length, uint32_t crc) { return {Part::program, name, length, crc}; }
// A program in one 2 MB file: the cartridge maps its second megabyte at
// 0x000000 and its first in the bank at 0x200000.
constexpr NeoFile PH(const char* name, uint32_t length, uint32_t crc) {
  return {Part::program, name, length, crc, true};
}
constexpr NeoFile S(const char* name, uint32_t length, uint32_t crc) { return {Part::fix, name, length, crc}; }
constexpr NeoFile M(const char* name, uint32_t length, uint32_t crc) { return {Part::sound, name, length, crc}; }
constexpr NeoFile V(const char* name, uint32_t length, uint32_t crc) { return {Part::adpcm_a, name, length, crc}; }
constexpr NeoFile D(const char* name, uint32_t length, uint32_t crc) { return {Part::delta_t, name, length, crc}; }
constexpr NeoFile C(const char* name, uint32_t length, uint32_t crc) { return {Part::sprite, name, length, crc}; }

// The board's own files.
constexpr NeoFile kBios{Part::program, "neo-geo.rom", 0x20000, 0x9036d879};
constexpr NeoFile kIrrmazeBios{Part::program, "im_bios.rom", 0x20000, 0x853e6b96};
constexpr NeoFile kSoundBios{Part::sound, "ng-sm1.rom", 0x20000, 0x97cf998b};
constexpr NeoFile kBoardFix{Part::fix, "ng-sfix.rom", 0x20000, 0x354029fc};

constexpr uint32_t kProgramMinimum = 0x100000;
constexpr uint32_t kFixRegion = 0x40000;
constexpr uint32_t kBoardFixOffset = 0x20000;
constexpr uint32_t kSoundRegion = 0x40000;
constexpr uint32_t kBiosRegion = 0x20000;

// A cartridge as sold for the arcade, the same with irrmaze's own BIOS, or a
// Home Edition dump (program and sprite ROMs split in halves).
enum class Cart { arcade, irrmaze, home };

template <size_t N>
constexpr uint32_t part_length(const NeoFile (&files)[N], Part part) {
  uint32_t sum = 0;
  for (const NeoFile& f : files)
    if (f.part == part) sum += f.length;
  return sum;
}
template <size_t N>
constexpr size_t exchanged_count(const NeoFile (&files)[N]) {
  size_t n = 0;
  for (const NeoFile& f : files)
    if (f.part == Part::program && f.halves_exchanged) n++;
  return n;
}
template <size_t N>
constexpr size_t part_count(const NeoFile (&files)[N], Part part) {
  size_t n = 0;
  for (const NeoFile& f : files)
    if (f.part == part) n++;
  return n;
}

// Regions 0x81, 0x89, 0x9a, 0x82, 0x92, 0x8a and 0x93 when there are Delta-T
// files; the three board files; the game's files, a Home Edition program or
// sprite file and a program with exchanged halves as two halves; the end.  The program files come from Program,
// the others from Rest: a clone names its own program and its parent's files.
template <const auto& Program, const auto& Rest, Cart Kind>
constexpr size_t table_size() {
  const size_t programs = part_count(Program, Part::program);
  const size_t others = std::size(Rest) - part_count(Rest, Part::program);
  const size_t halves = Kind == Cart::home ? programs + part_count(Rest, Part::sprite) : exchanged_count(Program);
  return 6 + (part_count(Rest, Part::delta_t) ? 1 : 0) + 3 + programs + others + halves + 1;
}

template <const auto& Program, const auto& Rest, Cart Kind>
constexpr std::array<RomModule, table_size<Program, Rest, Kind>()> neo_rom_table() {
  std::array<RomModule, table_size<Program, Rest, Kind>()> t{};
  size_t n = 0;
  auto files_of = [&](Part part, auto&& put) {
    for (const NeoFile& f : part == Part::program ? std::span<const NeoFile>(Program) : std::span<const NeoFile>(Rest))
      if (f.part == part) put(f);
  };

  const uint32_t program = part_length(Program, Part::program);
  t[n++] = ROM_REGION(program > kProgramMinimum ? program : kProgramMinimum, REGION_CPU1);
  uint32_t at = 0;
  files_of(Part::program, [&](const NeoFile& f) {
    if (Kind == Cart::home) {
      t[n++] = ROM_LOAD16_BYTE(f.name, at + 1, f.length / 2, f.crc);
      t[n++] = ROM_CONTINUE(at, f.length / 2);
    } else if (f.halves_exchanged) {
      t[n++] = ROM_LOAD16_WORD_SWAP(f.name, at + f.length / 2, f.length / 2, f.crc);
      t[n++] = ROM_CONTINUE(at, f.length / 2);
    } else {
      t[n++] = ROM_LOAD16_WORD_SWAP(f.name, at, f.length, f.crc);
    }
    at += f.length;
  });

  t[n++] = ROM_REGION(kFixRegion, REGION_GFX1);
  files_of(Part::fix, [&](const NeoFile& f) { t[n++] = ROM_LOAD(f.name, 0, f.length, f.crc); });
  t[n++] = ROM_LOAD(kBoardFix.name, kBoardFixOffset, kBoardFix.length, kBoardFix.crc);

  const NeoFile& bios = Kind == Cart::irrmaze ? kIrrmazeBios : kBios;
  t[n++] = ROM_REGION(kBiosRegion, REGION_USER1, REGIONFLAG_16BIT | REGIONFLAG_BIGENDIAN);
  t[n++] = ROM_LOAD16_WORD_SWAP(bios.name, 0, bios.length, bios.crc);

  t[n++] = ROM_REGION(kSoundRegion, REGION_CPU2);
  t[n++] = ROM_LOAD(kSoundBios.name, 0, kSoundBios.length, kSoundBios.crc);
  files_of(Part::sound, [&](const NeoFile& f) { t[n++] = ROM_LOAD(f.name, 0, f.length, f.crc); });

  for (Part samples : {Part::adpcm_a, Part::delta_t}) {
    const uint32_t length = part_length(Rest, samples);
    if (samples == Part::delta_t && length == 0) continue;
    t[n++] = ROM_REGION(length, samples == Part::adpcm_a ? REGION_SOUND1 : REGION_SOUND2, REGIONFLAG_SOUNDONLY);
    at = 0;
    files_of(samples, [&](const NeoFile& f) {
      t[n++] = ROM_LOAD(f.name, at, f.length, f.crc);
      at += f.length;
    });
  }

  const uint32_t sprites = part_length(Rest, Part::sprite);
  t[n++] = ROM_REGION(sprites, REGION_GFX2);
  at = 0;
  size_t index = 0;
  files_of(Part::sprite, [&](const NeoFile& f) {
    if (Kind == Cart::home) {
      // Each file's halves at the same place in the two halves of the region.
      t[n++] = ROM_LOAD(f.name, at, f.length / 2, f.crc);
      t[n++] = ROM_CONTINUE(at + sprites / 2, f.length / 2);
      at += f.length / 2;
    } else {
      // Pairs: the first file on the even bytes, the second on the odd.
      t[n++] = ROM_LOAD16_BYTE(f.name, at + (index & 1), f.length, f.crc);
      if (index & 1) at += 2 * f.length;
    }
    index++;
  });

  t[n++] = ROM_LIST_END();
  return t;
}

template <const auto& Files, Cart Kind>
constexpr auto neo_rom_table() {
  return neo_rom_table<Files, Files, Kind>();
}

}  // namespace neo_build
