// The CPS2 games: ROM tables, records and the game list.  Every record runs
// the one CPS2 machine with cps2_driver_init; the records differ in their ROM
// tables, input-port sets and flags.
//
// ROM tables, all of one form: CPU 1 (4 MB) the program in 512 KB word-swapped
// files from 0; USER 1 (4 MB, 16-bit big-endian) one XOR-image file per
// program file at the same offset; GFX 1 the tile ROMs in banks of four
// 64-bit-interleaved files (after 8 MB of zeros on boards whose ROMs start
// there), a whole number of 2 MB blocks; CPU 2 the Z80 program, 32 KB at 0 and
// the rest at 0x10000; SOUND 1 the QSound samples, 4 or 8 MB.
//
// File names, lengths and CRC-32 values are those of the boards' dumps as best
// known.
#include <array>
#include <cstddef>

#include "driver.h"
#include "drivers/cps2/cps2.h"
#include "drivers/cps2/cps2_games.h"
#include "region.h"
#include "romload.h"

namespace {

struct Chip {
  const char* name;
  uint32_t crc;
};
// A program file and the XOR-image file loaded at its offset.
struct ProgramPair {
  Chip program;
  Chip xor_image;
};
struct SizedChip {
  const char* name;
  uint32_t length;
  uint32_t crc;
};

constexpr uint32_t kProgramFile = 0x80000;
constexpr uint32_t kProgramRegion = 0x400000;
constexpr uint32_t kGfxZeros = 0x800000;
constexpr uint32_t kZ80Region = 0x50000;

enum class GfxStart { at_0, after_zeros };

template <size_t N>
constexpr uint32_t total_length(const SizedChip (&chips)[N]) {
  uint32_t sum = 0;
  for (const SizedChip& c : chips) sum += c.length;
  return sum;
}

// GFX files come in banks of four of one length, at offsets 0, 2, 4 and 6 of
// the bank.
template <GfxStart Start, size_t P, size_t G, size_t Q>
constexpr std::array<RomModule, 2 * P + G + Q + 9 + (Start == GfxStart::after_zeros ? 1 : 0)> rom_table(
    const ProgramPair (&program)[P], const SizedChip (&gfx)[G], Chip z80, const SizedChip (&sound)[Q]) {
  std::array<RomModule, 2 * P + G + Q + 9 + (Start == GfxStart::after_zeros ? 1 : 0)> t{};
  size_t n = 0;
  t[n++] = ROM_REGION(kProgramRegion, REGION_CPU1);
  for (size_t i = 0; i < P; i++)
    t[n++] = ROM_LOAD16_WORD_SWAP(program[i].program.name, static_cast<uint32_t>(i) * kProgramFile, kProgramFile,
                                  program[i].program.crc);
  t[n++] = ROM_REGION(kProgramRegion, REGION_USER1, REGIONFLAG_16BIT | REGIONFLAG_BIGENDIAN);
  for (size_t i = 0; i < P; i++)
    t[n++] = ROM_LOAD16_WORD_SWAP(program[i].xor_image.name, static_cast<uint32_t>(i) * kProgramFile, kProgramFile,
                                  program[i].xor_image.crc);
  const uint32_t gfx_start = Start == GfxStart::after_zeros ? kGfxZeros : 0;
  t[n++] = ROM_REGION(gfx_start + total_length(gfx), REGION_GFX1);
  if (Start == GfxStart::after_zeros) t[n++] = FILL(0, kGfxZeros, 0);
  uint32_t bank = gfx_start;
  for (size_t i = 0; i < G; i++) {
    t[n++] = ROM_LOAD64_WORD(gfx[i].name, bank + 2 * static_cast<uint32_t>(i % 4), gfx[i].length, gfx[i].crc);
    if (i % 4 == 3) bank += 4 * gfx[i].length;
  }
  t[n++] = ROM_REGION(kZ80Region, REGION_CPU2);
  t[n++] = ROM_LOAD(z80.name, 0, 0x8000, z80.crc);
  t[n++] = ROM_CONTINUE(0x10000, 0x18000);
  t[n++] = ROM_REGION(total_length(sound), REGION_SOUND1);
  uint32_t offset = 0;
  for (const SizedChip& s : sound) {
    t[n++] = ROM_LOAD(s.name, offset, s.length, s.crc);
    offset += s.length;
  }
  t[n++] = ROM_LIST_END();
  return t;
}

constexpr uint32_t MB1 = 0x100000;
constexpr uint32_t MB2 = 0x200000;
constexpr uint32_t MB4 = 0x400000;
constexpr uint32_t KB512 = 0x80000;

// clang-format off

// Super Street Fighter 2.
constexpr SizedChip ssf2_gfx[] = {
    {"ssf.13", MB2, 0xcf94d275}, {"ssf.15", MB2, 0x5eb703af}, {"ssf.17", MB2, 0xffa60e0f}, {"ssf.19", MB2, 0x34e825c5},
    {"ssf.14", MB1, 0xb7cc32e7}, {"ssf.16", MB1, 0x8376ad18}, {"ssf.18", MB1, 0xf5b1b336}, {"ssf.20", MB1, 0x459d5c6b},
};
constexpr Chip ssf2_z80 = {"ssf.01", 0xeb247e8c};
constexpr SizedChip ssf2_sound[] = {
    {"ssf.q01", KB512, 0xa6f9da5c}, {"ssf.q02", KB512, 0x8c66ae26}, {"ssf.q03", KB512, 0x695cc2ca},
    {"ssf.q04", KB512, 0x9d9ebe32}, {"ssf.q05", KB512, 0x4770e7b7}, {"ssf.q06", KB512, 0x4e79c951},
    {"ssf.q07", KB512, 0xcdd14313}, {"ssf.q08", KB512, 0x6f5a088c},
};
constexpr ProgramPair ssf2_prog[] = {
    {{"ssfu.03a", 0x72f29c33}, {"ssfux.03a", 0xec278279}},
    {{"ssfu.04a", 0x935cea44}, {"ssfux.04a", 0x6194d896}},
    {{"ssfu.05", 0xa0acb28a}, {"ssfux.05", 0xaa4e1a28}},
    {{"ssfu.06", 0x47413dcf}, {"ssfux.06", 0x4f8aadd6}},
    {{"ssfu.07", 0xe6066077}, {"ssfux.07", 0x8ba4f6e8}},
};
constexpr auto rom_ssf2 = rom_table<GfxStart::at_0>(ssf2_prog, ssf2_gfx, ssf2_z80, ssf2_sound);

// clang-format on

constexpr const GameRecord* no_parent = &empty_game_record;
constexpr uint32_t VERTICAL = ORIENT_FLIPY | ORIENT_SWAPXY;
constexpr uint32_t NOT_WORKING = GAME_FLAG_NOT_WORKING;

}  // namespace

#define CPS2_GAME(NAME, PARENT, DESCRIPTION, YEAR, INPUTS, FLAGS)                                        \
  constinit const GameRecord driver_##NAME = {"src/drivers/cps2", PARENT, #NAME, DESCRIPTION, YEAR, "Capcom", \
                                              &machine_driver_cps2, input_ports_##INPUTS.data(),           \
                                              cps2_driver_init, rom_##NAME.data(), FLAGS};

namespace {
// clang-format off
CPS2_GAME(ssf2,     no_parent,     "Super Street Fighter 2: The New Challengers (US 930911)", "1993", ssf2, 0)
// clang-format on
}  // namespace

#undef CPS2_GAME

const GameRecord* const cps2_game_records[] = {
    &driver_ssf2,
    nullptr,
};

const GameRecord* const cps2_unlisted_records[] = {
    nullptr,
};
