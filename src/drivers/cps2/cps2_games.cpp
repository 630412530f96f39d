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
#include "drivers/cps1/cps1_build.h"
#include "drivers/cps2/cps2.h"
#include "drivers/cps2/cps2_games.h"
#include "region.h"
#include "romload.h"

namespace {

using namespace cps1_build;

// A program file and the XOR-image file loaded at its offset.
struct ProgramPair {
  const char* name;
  uint32_t crc;
  const char* xor_name;
  uint32_t xor_crc;
};
// Four tile ROMs of one length, 2 bytes of each in every 8.
struct GfxBank {
  uint32_t length;
  RomFile files[4];
};
struct Sample {
  const char* name;
  uint32_t length;
  uint32_t crc;
};

constexpr uint32_t kProgramFile = 0x80000;
constexpr uint32_t kProgramRegion = 0x400000;
constexpr uint32_t kGfxZeros = 0x800000;

// CPU 1 and USER 1: the program files one after another from 0, each XOR
// image at its program file's offset.
template <size_t P>
constexpr RomRows<2 * P + 2> program(const ProgramPair (&files)[P]) {
  RomRows<2 * P + 2> r{};
  r[0] = ROM_REGION(kProgramRegion, REGION_CPU1);
  r[P + 1] = ROM_REGION(kProgramRegion, REGION_USER1, REGIONFLAG_16BIT | REGIONFLAG_BIGENDIAN);
  for (size_t i = 0; i < P; i++) {
    const uint32_t offset = static_cast<uint32_t>(i) * kProgramFile;
    r[1 + i] = words(offset, kProgramFile, {files[i].name, files[i].crc})[0];
    r[P + 2 + i] = words(offset, kProgramFile, {files[i].xor_name, files[i].xor_crc})[0];
  }
  return r;
}

template <size_t B>
constexpr uint32_t bank_bytes(const GfxBank (&banks)[B]) {
  uint32_t sum = 0;
  for (const GfxBank& b : banks) sum += 4 * b.length;
  return sum;
}
template <size_t B>
constexpr RomRows<4 * B> banks_from(uint32_t start, const GfxBank (&banks)[B]) {
  RomRows<4 * B> r{};
  for (size_t b = 0; b < B; b++) {
    const GfxBank& k = banks[b];
    const RomRows<4> rows = gfx_bank(start, k.length, k.files[0], k.files[1], k.files[2], k.files[3]);
    for (size_t i = 0; i < 4; i++) r[4 * b + i] = rows[i];
    start += 4 * k.length;
  }
  return r;
}
// GFX 1 holding exactly its banks.
template <size_t B>
constexpr auto gfx(const GfxBank (&banks)[B]) {
  return gfx1(bank_bytes(banks)) + banks_from(0, banks);
}
// Boards whose tile ROMs start at 8 MB: zeros below them.
template <size_t B>
constexpr auto gfx_after_zeros(const GfxBank (&banks)[B]) {
  return gfx1(kGfxZeros + bank_bytes(banks)) + RomRows<1>{FILL(0, kGfxZeros, 0)} + banks_from(kGfxZeros, banks);
}

// SOUND 1: the QSound sample files one after another from 0.
template <size_t Q>
constexpr RomRows<Q + 1> samples(const Sample (&files)[Q]) {
  RomRows<Q + 1> r{};
  uint32_t offset = 0;
  for (size_t i = 0; i < Q; i++) {
    r[1 + i] = ROM_LOAD(files[i].name, offset, files[i].length, files[i].crc);
    offset += files[i].length;
  }
  r[0] = ROM_REGION(offset, REGION_SOUND1);
  return r;
}

constexpr uint32_t MB1 = 0x100000;
constexpr uint32_t MB2 = 0x200000;
constexpr uint32_t MB4 = 0x400000;
constexpr uint32_t KB512 = 0x80000;

// clang-format off

// Super Street Fighter 2 and its Tournament Battle boards.
constexpr GfxBank ssf2_gfx[] = {
    {MB2, {{"ssf.13", 0xcf94d275}, {"ssf.15", 0x5eb703af}, {"ssf.17", 0xffa60e0f}, {"ssf.19", 0x34e825c5}}},
    {MB1, {{"ssf.14", 0xb7cc32e7}, {"ssf.16", 0x8376ad18}, {"ssf.18", 0xf5b1b336}, {"ssf.20", 0x459d5c6b}}},
};
constexpr RomFile ssf2_z80 = {"ssf.01", 0xeb247e8c};
constexpr Sample ssf2_sound[] = {
    {"ssf.q01", KB512, 0xa6f9da5c}, {"ssf.q02", KB512, 0x8c66ae26}, {"ssf.q03", KB512, 0x695cc2ca},
    {"ssf.q04", KB512, 0x9d9ebe32}, {"ssf.q05", KB512, 0x4770e7b7}, {"ssf.q06", KB512, 0x4e79c951},
    {"ssf.q07", KB512, 0xcdd14313}, {"ssf.q08", KB512, 0x6f5a088c},
};
constexpr ProgramPair ssf2_prog[] = {
    {"ssfu.03a", 0x72f29c33, "ssfux.03a", 0xec278279}, {"ssfu.04a", 0x935cea44, "ssfux.04a", 0x6194d896},
    {"ssfu.05", 0xa0acb28a, "ssfux.05", 0xaa4e1a28},   {"ssfu.06", 0x47413dcf, "ssfux.06", 0x4f8aadd6},
    {"ssfu.07", 0xe6066077, "ssfux.07", 0x8ba4f6e8},
};
constexpr ProgramPair ssf2a_prog[] = {
    {"ssfa.03b", 0x83a059bf, "ssfax.03b", 0x1a4bd2e8}, {"ssfa.04a", 0x5d873642, "ssfax.04a", 0x6f2ab6d4},
    {"ssfa.05", 0xf8fb4de2, "ssfax.05", 0x8c2ad3f1},   {"ssfa.06b", 0x3185d19d, "ssfax.06b", 0x52b95c0e},
    {"ssfa.07", 0x36e29217, "ssfax.07", 0x0e7d4a83},
};
constexpr ProgramPair ssf2j_prog[] = {
    {"ssfj.03b", 0x5c2e356d, "ssfjx.03b", 0x6b7ad2b0}, {"ssfj.04a", 0x013bd55c, "ssfjx.04a", 0x2d06c8f7},
    {"ssfj.05", 0x0918d19a, "ssfjx.05", 0x5c0a3e11},   {"ssfj.06b", 0x014e0c6d, "ssfjx.06b", 0xa1b0d76e},
    {"ssfj.07", 0xeb6a9b1b, "ssfjx.07", 0x3f6e0b52},
};
constexpr ProgramPair ssf2jr1_prog[] = {
    {"ssfj.03a", 0x0bbf1304, "ssfjx.03a", 0x9e3a1a2b}, {"ssfj.04a", 0x013bd55c, "ssfjx.04a", 0x2d06c8f7},
    {"ssfj.05", 0x0918d19a, "ssfjx.05", 0x5c0a3e11},   {"ssfj.06", 0xd808a6cd, "ssfjx.06", 0x7c2f4d90},
    {"ssfj.07", 0xeb6a9b1b, "ssfjx.07", 0x3f6e0b52},
};
constexpr ProgramPair ssf2jr2_prog[] = {
    {"ssfj.03", 0x7eb0efed, "ssfjx.03", 0x4d51b3c2}, {"ssfj.04", 0xd7322164, "ssfjx.04", 0xe84c0f37},
    {"ssfj.05", 0x0918d19a, "ssfjx.05", 0x5c0a3e11}, {"ssfj.06", 0xd808a6cd, "ssfjx.06", 0x7c2f4d90},
    {"ssfj.07", 0xeb6a9b1b, "ssfjx.07", 0x3f6e0b52},
};
constexpr ProgramPair ssf2tb_prog[] = {
    {"ssfe.3tc", 0x496a8409, "ssfex.3tc", 0x8a3f1d72}, {"ssfe.4tc", 0x4b45c18b, "ssfex.4tc", 0x27d9e05c},
    {"ssfe.5t", 0x6a9c6444, "ssfex.5t", 0x93b7c2e1},   {"ssfe.6tb", 0xe4944fc3, "ssfex.6tb", 0x5e01a6d8},
    {"ssfe.7t", 0x2c9f4782, "ssfex.7t", 0xc7a94b30},
};
constexpr ProgramPair ssf2tbj_prog[] = {
    {"ssfj.3t", 0x980d4450, "ssfjx.3t", 0x1f6c9b2d}, {"ssfj.4t", 0xb4dc1906, "ssfjx.4t", 0x70e3a5c8},
    {"ssfj.5t", 0xa7e35fbc, "ssfjx.5t", 0xd4b28e07}, {"ssfj.6t", 0xcb592b30, "ssfjx.6t", 0x3a95f6b1},
    {"ssfj.7t", 0x1f239515, "ssfjx.7t", 0x8e4d217a},
};

// Eco Fighters.
constexpr GfxBank ecofghtr_gfx[] = {
    {MB2, {{"uec.13", 0xdcaf1436}, {"uec.15", 0x2807df41}, {"uec.17", 0x8a708d02}, {"uec.19", 0xde7be0ef}}},
    {MB1, {{"uec.14", 0x1a003558}, {"uec.16", 0x4ff8a6f9}, {"uec.18", 0xb167ae12}, {"uec.20", 0x1064bdc2}}},
};
constexpr RomFile ecofghtr_z80 = {"uec.01", 0xc235bd15};
constexpr Sample ecofghtr_sound[] = {{"uec.11", MB2, 0x81b25d39}, {"uec.12", MB2, 0x27729e52}};
constexpr ProgramPair ecofghtr_prog[] = {
    {"uece.03", 0xec2c1137, "uecex.03", 0x4c8a2e91}, {"uece.04", 0xb35f99db, "uecex.04", 0x2e7f10b6},
    {"uece.05", 0xd9d42d31, "uecex.05", 0x93d1c04a}, {"uece.06", 0x9d9771cf, "uecex.06", 0x6a0b35e2},
};
constexpr ProgramPair uecology_prog[] = {
    {"uecj.03", 0x94c40a4c, "uecjx.03", 0x51e2d7a8}, {"uecj.04", 0x8d6e3a09, "uecjx.04", 0xe30a4f1c},
    {"uecj.05", 0x8604ecd7, "uecjx.05", 0x0bd5c963}, {"uecj.06", 0xb7e1d31f, "uecjx.06", 0x7f28a4d0},
};

// Dungeons & Dragons: Tower of Doom.
constexpr GfxBank ddtod_gfx[] = {
    {MB2, {{"dad.13", 0xda3cb7d6}, {"dad.15", 0x92b63172}, {"dad.17", 0xb98757f5}, {"dad.19", 0x8121ce46}}},
    {MB1, {{"dad.14", 0x837e6f3f}, {"dad.16", 0xf0916bdb}, {"dad.18", 0xcef393ef}, {"dad.20", 0x8953fe9e}}},
};
constexpr RomFile ddtod_z80 = {"dad.01", 0x3f5e2424};
constexpr Sample ddtod_sound[] = {{"dad.11", MB2, 0x0c499b67}, {"dad.12", MB2, 0x2f0b5a4e}};
constexpr ProgramPair ddtod_prog[] = {
    {"dade.03c", 0x8e73533d, "dadex.03c", 0x2c5a81f4}, {"dade.04c", 0x00c2e82e, "dadex.04c", 0x91e3b7d0},
    {"dade.05c", 0xea996008, "dadex.05c", 0x4b0f6c2a}, {"dade.06", 0x6225495a, "dadex.06", 0xd6e2a195},
    {"dade.07a", 0xb3480ec3, "dadex.07a", 0x7a93c40e},
};
constexpr ProgramPair ddtodr1_prog[] = {
    {"dade.03a", 0x665a035e, "dadex.03a", 0x83d1a5f7}, {"dade.04a", 0x02613207, "dadex.04a", 0x1e9c4b62},
    {"dade.05a", 0x36845996, "dadex.05a", 0xb4f27d09}, {"dade.06", 0x6225495a, "dadex.06", 0xd6e2a195},
    {"dade.07a", 0xb3480ec3, "dadex.07a", 0x7a93c40e},
};
constexpr ProgramPair ddtodj_prog[] = {
    {"dadj.03a", 0x0b1b5798, "dadjx.03a", 0x6e4a02d9}, {"dadj.04a", 0xc6a2fbc8, "dadjx.04a", 0xf1b8c53a},
    {"dadj.05a", 0x189b15fe, "dadjx.05a", 0x2a7d90e4}, {"dadj.06", 0xe6c5a4a8, "dadjx.06", 0x95d3b16f},
    {"dadj.07a", 0x8fa1ff7e, "dadjx.07a", 0x0c68e2b5},
};
constexpr ProgramPair ddtoda_prog[] = {
    {"dada.03a", 0xfc6f2dd7, "dadax.03a", 0x4e1b9a63}, {"dada.04a", 0xd4be4009, "dadax.04a", 0xa72c5d18},
    {"dada.05a", 0x6712d1cf, "dadax.05a", 0x39f0e6c4}, {"dada.06", 0x13aa3e56, "dadax.06", 0xe5d47b2a},
    {"dada.07a", 0x431cb6dd, "dadax.07a", 0x8b2f01d7},
};

// Super Street Fighter 2 Turbo: the first game's tiles and one more bank.
constexpr GfxBank ssf2t_gfx[] = {
    {MB2, {{"ssf.13", 0xcf94d275}, {"ssf.15", 0x5eb703af}, {"ssf.17", 0xffa60e0f}, {"ssf.19", 0x34e825c5}}},
    {MB1, {{"ssf.14", 0xb7cc32e7}, {"ssf.16", 0x8376ad18}, {"ssf.18", 0xf5b1b336}, {"ssf.20", 0x459d5c6b}}},
    {MB1, {{"sfx.21", 0xe32854af}, {"sfx.23", 0x760f2927}, {"sfx.25", 0x1ee90208}, {"sfx.27", 0xf814400f}}},
};
constexpr RomFile ssf2t_z80 = {"sfx.01", 0xb47b8835};
constexpr Sample ssf2t_sound[] = {{"sfx.11", MB2, 0x9bdbd476}, {"sfx.12", MB2, 0xa05e3aab}};
constexpr ProgramPair ssf2t_prog[] = {
    {"sfxe.03c", 0x2fa1f396, "sfxex.03c", 0x3c0a5d81}, {"sfxe.04a", 0xd0bc29c6, "sfxex.04a", 0x79e2b4f3},
    {"sfxe.05", 0x65222964, "sfxex.05", 0xc45d18a6},   {"sfxe.06a", 0x8fe9f531, "sfxex.06a", 0x0ab7e92d},
    {"sfxe.07", 0x8a7d0cb6, "sfxex.07", 0x5df3c460},   {"sfxe.08", 0x74c24062, "sfxex.08", 0xe28b1f95},
    {"sfx.09", 0x642fae3f, "sfxx.09", 0x96a4d0c7},
};
constexpr ProgramPair ssf2tu_prog[] = {
    {"sfxu.03c", 0x86e4a335, "sfxux.03c", 0x51b7e02a}, {"sfxu.04a", 0x532b5ffd, "sfxux.04a", 0xe6d4a19c},
    {"sfxu.05", 0xffa3c6de, "sfxux.05", 0x2a19f3b7},   {"sfxu.06a", 0xe4c04c99, "sfxux.06a", 0x9c5e0d48},
    {"sfxu.07", 0xd8199e41, "sfxux.07", 0x47a3b2ef},   {"sfxu.08", 0xb3c71810, "sfxux.08", 0xd10e6c53},
    {"sfx.09", 0x642fae3f, "sfxx.09", 0x96a4d0c7},
};
constexpr ProgramPair ssf2ta_prog[] = {
    {"sfxa.03c", 0x04b9ff34, "sfxax.03c", 0x6f2d90a1}, {"sfxa.04a", 0x16ea5f7a, "sfxax.04a", 0xb8e34c17},
    {"sfxa.05", 0x53d61f0c, "sfxax.05", 0x0d7a65be},   {"sfxa.06a", 0x066d09b5, "sfxax.06a", 0xe49c2f38},
    {"sfxa.07", 0xa428257b, "sfxax.07", 0x73b1d4c6},   {"sfxa.08", 0x39be596c, "sfxax.08", 0x2c58e0a9},
    {"sfx.09", 0x642fae3f, "sfxx.09", 0x96a4d0c7},
};
constexpr ProgramPair ssf2xj_prog[] = {
    {"sfxj.03c", 0xa7417b79, "sfxjx.03c", 0x8d4f1c26}, {"sfxj.04a", 0xaf7767b4, "sfxjx.04a", 0x1ab3e7d5},
    {"sfxj.05", 0xf4ff18f5, "sfxjx.05", 0xc92e04b8},   {"sfxj.06a", 0x260d0370, "sfxjx.06a", 0x5e07a9f1},
    {"sfxj.07", 0x1324d02a, "sfxjx.07", 0xb0d86e34},   {"sfxj.08", 0x2de76f10, "sfxjx.08", 0x43f5c27b},
    {"sfx.09", 0x642fae3f, "sfxx.09", 0x96a4d0c7},
};

// Alien vs. Predator.
constexpr GfxBank avsp_gfx[] = {
    {MB2, {{"avp.13", 0x8f8b5ae4}, {"avp.15", 0xb00280df}, {"avp.17", 0x94403195}, {"avp.19", 0xe1981245}}},
    {MB1, {{"avp.14", 0xebba093e}, {"avp.16", 0xfb228297}, {"avp.18", 0x34fb7232}, {"avp.20", 0xf90baa21}}},
};
constexpr RomFile avsp_z80 = {"avp.01", 0x2d3b4220};
constexpr Sample avsp_sound[] = {{"avp.11", MB2, 0x83499817}, {"avp.12", MB2, 0xf4110d49}};
constexpr ProgramPair avsp_prog[] = {
    {"avpe.03d", 0x774334a9, "avpex.03d", 0x3b6e0c91}, {"avpe.04d", 0x7fa83769, "avpex.04d", 0xa0d4e52f},
    {"avp.05d", 0xfbfb5d7a, "avpx.05d", 0x5c17b8e6},   {"avp.06", 0x190b817f, "avpx.06", 0xe94a2d03},
};
constexpr ProgramPair avspu_prog[] = {
    {"avpu.03d", 0x42757950, "avpux.03d", 0x0f8d3c5a}, {"avpu.04d", 0x5abcdee6, "avpux.04d", 0x96b2e14d},
    {"avp.05d", 0xfbfb5d7a, "avpx.05d", 0x5c17b8e6},   {"avp.06", 0x190b817f, "avpx.06", 0xe94a2d03},
};
constexpr ProgramPair avspj_prog[] = {
    {"avpj.03d", 0x49799119, "avpjx.03d", 0x7ad2b4c0}, {"avpj.04d", 0x8cd2bba8, "avpjx.04d", 0x2e91f06b},
    {"avp.05d", 0xfbfb5d7a, "avpx.05d", 0x5c17b8e6},   {"avp.06", 0x190b817f, "avpx.06", 0xe94a2d03},
};
constexpr ProgramPair avspa_prog[] = {
    {"avpa.03d", 0x6c1c1858, "avpax.03d", 0xd54a9e37}, {"avpa.04d", 0x94f50b0c, "avpax.04d", 0x61c7a2f8},
    {"avp.05d", 0xfbfb5d7a, "avpx.05d", 0x5c17b8e6},   {"avp.06", 0x190b817f, "avpx.06", 0xe94a2d03},
};

// Darkstalkers / Vampire.
constexpr GfxBank dstlk_gfx[] = {
    {MB4, {{"vam.13", 0xc51baf99}, {"vam.15", 0x3ce83c77}, {"vam.17", 0x4f2408e0}, {"vam.19", 0x9ff60250}}},
    {MB1, {{"vam.14", 0xbd87243c}, {"vam.16", 0xafec855f}, {"vam.18", 0x3a033625}, {"vam.20", 0x2bff6a89}}},
};
constexpr RomFile dstlk_z80 = {"vam.01", 0x64b685d5};
constexpr Sample dstlk_sound[] = {{"vam.11", MB2, 0x4a39deb2}, {"vam.12", MB2, 0x1a3e5c03}};
constexpr ProgramPair dstlk_prog[] = {
    {"vamu.03b", 0x33e0e7fa, "vamux.03b", 0x5f8a1c2d}, {"vamu.04b", 0xe3a6ac31, "vamux.04b", 0xb16e0d94},
    {"vamu.05b", 0x0ff13d12, "vamux.05b", 0x27c9f4a3}, {"vamu.06b", 0x6b6c0f0b, "vamux.06b", 0xd8a3e561},
    {"vamu.07b", 0x0c06cff1, "vamux.07b", 0x4e0f7b2c}, {"vamu.08b", 0xc0d3a2c6, "vamux.08b", 0x91d52a6e},
    {"vamu.09b", 0x37e23a16, "vamux.09b", 0x0a6cd9f7}, {"vamu.10b", 0xc5e3d9aa, "vamux.10b", 0xe47b3108},
};
constexpr ProgramPair dstlkr1_prog[] = {
    {"vamu.03a", 0x628899f9, "vamux.03a", 0x82d3a6b5}, {"vamu.04a", 0x696d9b25, "vamux.04a", 0x3c1e5f70},
    {"vamu.05a", 0x673ed50a, "vamux.05a", 0xa9e40d2b}, {"vamu.06a", 0xf2377be7, "vamux.06a", 0x57b18cf4},
    {"vamu.07a", 0xd8f498c4, "vamux.07a", 0x1e6a79d3}, {"vamu.08a", 0xe6a8a1a0, "vamux.08a", 0xc03f5e82},
    {"vamu.09a", 0x8dd55b24, "vamux.09a", 0x6b92e04f}, {"vamu.10a", 0xc1a3d9be, "vamux.10a", 0xf4d7a319},
};
constexpr ProgramPair vampj_prog[] = {
    {"vamj.03a", 0xf55d3722, "vamjx.03a", 0x9d2ec4b1}, {"vamj.04b", 0x4d9c43c4, "vamjx.04b", 0x3a81f62e},
    {"vamj.05a", 0x6c497e92, "vamjx.05a", 0xe7c50d93}, {"vamj.06a", 0xf1bbecb6, "vamjx.06a", 0x52a9b78c},
    {"vamj.07a", 0x1067ad84, "vamjx.07a", 0x0cf36e45}, {"vamj.08a", 0x4b89f41f, "vamjx.08a", 0xb8d41a7f},
    {"vamj.09a", 0xfc0a4aac, "vamjx.09a", 0x6e3b92d0}, {"vamj.10a", 0x9270c26b, "vamjx.10a", 0x27f0c5ea},
};
constexpr ProgramPair vampja_prog[] = {
    {"vamj.03a", 0xf55d3722, "vamjx.03a", 0x9d2ec4b1}, {"vamj.04a", 0xfdcbdae3, "vamjx.04a", 0x48e6b205},
    {"vamj.05a", 0x6c497e92, "vamjx.05a", 0xe7c50d93}, {"vamj.06a", 0xf1bbecb6, "vamjx.06a", 0x52a9b78c},
    {"vamj.07a", 0x1067ad84, "vamjx.07a", 0x0cf36e45}, {"vamj.08a", 0x4b89f41f, "vamjx.08a", 0xb8d41a7f},
    {"vamj.09a", 0xfc0a4aac, "vamjx.09a", 0x6e3b92d0}, {"vamj.10a", 0x9270c26b, "vamjx.10a", 0x27f0c5ea},
};
constexpr ProgramPair vampjr1_prog[] = {
    {"vamj.03", 0x8895bf77, "vamjx.03", 0xa5c219d6}, {"vamj.04", 0x5027db3d, "vamjx.04", 0x19e4f07b},
    {"vamj.05", 0x97c66fdb, "vamjx.05", 0xd23a8c51}, {"vamj.06", 0x9b4c3426, "vamjx.06", 0x7e61b4a2},
    {"vamj.07", 0x303bc4fd, "vamjx.07", 0x4ba8d03f}, {"vamj.08", 0x3dea3646, "vamjx.08", 0xe1f75c96},
    {"vamj.09", 0xc119a827, "vamjx.09", 0x08c36a1d}, {"vamj.10", 0x46593b79, "vamjx.10", 0x93bd2e47},
};
constexpr ProgramPair vampa_prog[] = {
    {"vama.03a", 0x294e0bec, "vamax.03a", 0x6a13f5c8}, {"vama.04a", 0xbc18e128, "vamax.04a", 0xd7b0e491},
    {"vama.05a", 0xe709fa59, "vamax.05a", 0x2e5c8a0f}, {"vama.06a", 0x55e4d387, "vamax.06a", 0x84f1d36b},
    {"vama.07a", 0x24e8f981, "vamax.07a", 0x5b27c1e4}, {"vama.08a", 0x743f3a8e, "vamax.08a", 0xc96a0f52},
    {"vama.09a", 0x67fa5573, "vamax.09a", 0x1d8e47b3}, {"vama.10a", 0x5e03d747, "vamax.10a", 0xa43b962c},
};

// Ring of Destruction / Super Muscle Bomber.
constexpr GfxBank ringdest_gfx[] = {
    {MB2, {{"smb.13", 0xd9b2d1de}, {"smb.15", 0x9a766d92}, {"smb.17", 0x51800f0f}, {"smb.19", 0x35757e96}}},
    {MB2, {{"smb.14", 0xe5bfd0e7}, {"smb.16", 0xc56c0866}, {"smb.18", 0x4ded3910}, {"smb.20", 0x26ea1ec5}}},
    {MB1, {{"smb.21", 0x0a08c5fc}, {"smb.23", 0x0911b6c4}, {"smb.25", 0x82d6c4ec}, {"smb.27", 0x9b48678b}}},
};
constexpr RomFile ringdest_z80 = {"smb.01", 0x0abc229a};
constexpr Sample ringdest_sound[] = {{"smb.11", MB2, 0xc56935f9}, {"smb.12", MB2, 0x955b0782}};
constexpr ProgramPair ringdest_prog[] = {
    {"smbe.03b", 0xb8016278, "smbex.03b", 0x2f5d9c14}, {"smbe.04b", 0x18c4c447, "smbex.04b", 0xa1e36b07},
    {"smbe.05b", 0x18ebda7f, "smbex.05b", 0x6c90f2d5}, {"smbe.06b", 0x89c80007, "smbex.06b", 0x0e4ab83c},
    {"smbe.07b", 0xb9a11577, "smbex.07b", 0xd3721e96}, {"smbe.08b", 0xf931b76b, "smbex.08b", 0x58b9c0a1},
    {"smb.09", 0xc29d6abe, "smbx.09", 0x97e4d52b},     {"smb.10", 0x25ee5c09, "smbx.10", 0x4b03a7f6},
};
constexpr ProgramPair smbomb_prog[] = {
    {"smbj.03a", 0x1c5613de, "smbjx.03a", 0x7d3b20e9}, {"smbj.04a", 0x29071ed7, "smbjx.04a", 0xe0a6f452},
    {"smbj.05a", 0xeb20bce4, "smbjx.05a", 0x3c57d91b}, {"smbj.06a", 0x94b420cd, "smbjx.06a", 0x81f20c6e},
    {"smbj.07a", 0x5dc8da44, "smbjx.07a", 0x26dbe5a3}, {"smbj.08a", 0xa2a7d0e5, "smbjx.08a", 0xb94c1f70},
    {"smb.09", 0xc29d6abe, "smbx.09", 0x97e4d52b},     {"smb.10", 0x25ee5c09, "smbx.10", 0x4b03a7f6},
};
constexpr ProgramPair smbombr1_prog[] = {
    {"smbj.03", 0x52eafb10, "smbjx.03", 0x0a9e4d37}, {"smbj.04", 0xaa6e8078, "smbjx.04", 0xf5c1b268},
    {"smbj.05", 0xb69e7d5f, "smbjx.05", 0x6d28e0c4}, {"smbj.06", 0x8d857b56, "smbjx.06", 0x13b7fa95},
    {"smbj.07", 0x8d4b7ed9, "smbjx.07", 0xc4e0596d}, {"smbj.08", 0x3d4e7a03, "smbjx.08", 0x27a3d1be},
    {"smb.09", 0xc29d6abe, "smbx.09", 0x97e4d52b},   {"smb.10", 0x25ee5c09, "smbx.10", 0x4b03a7f6},
};

// Armored Warriors / Powered Gear.
constexpr GfxBank armwar_gfx[] = {
    {MB4, {{"pwg.13", 0xae8fe08e}, {"pwg.15", 0xdb560f58}, {"pwg.17", 0xbc475b94}, {"pwg.19", 0x07439ff7}}},
    {MB1, {{"pwg.14", 0xc3f9ba63}, {"pwg.16", 0x815b0e7b}, {"pwg.18", 0x0109c71b}, {"pwg.20", 0xeb75ffbe}}},
};
constexpr RomFile armwar_z80 = {"pwg.01", 0x18a5c0e4};
constexpr Sample armwar_sound[] = {{"pwg.11", MB2, 0xa78f7433}, {"pwg.12", MB2, 0x77438ed0}};
constexpr ProgramPair armwar_prog[] = {
    {"pwge.03b", 0xe822e3e9, "pwgex.03b", 0x5d07a2c1}, {"pwge.04b", 0x4f89de39, "pwgex.04b", 0x93f1e64a},
    {"pwge.05a", 0x83df24e5, "pwgex.05a", 0x0c6b9d37}, {"pwg.06", 0x87a60ce8, "pwgx.06", 0xe2a4c519},
    {"pwg.07", 0xf7b148df, "pwgx.07", 0x7b3e06d8},     {"pwg.08", 0xcc62823e, "pwgx.08", 0x41d9f2b5},
};
constexpr ProgramPair pgear_prog[] = {
    {"pwgj.03a", 0xc79c0c02, "pwgjx.03a", 0xa8e5173c}, {"pwgj.04a", 0x167c6ed8, "pwgjx.04a", 0x36c0b4e9},
    {"pwgj.05a", 0xa63fb400, "pwgjx.05a", 0xd91f6a52}, {"pwg.06", 0x87a60ce8, "pwgx.06", 0xe2a4c519},
    {"pwg.07", 0xf7b148df, "pwgx.07", 0x7b3e06d8},     {"pwg.08", 0xcc62823e, "pwgx.08", 0x41d9f2b5},
};
constexpr ProgramPair pgearr1_prog[] = {
    {"pwgj.03", 0xf264e74b, "pwgjx.03", 0x19b3d7a0}, {"pwgj.04", 0x23a84983, "pwgjx.04", 0xc75e204f},
    {"pwgj.05", 0xbef58c62, "pwgjx.05", 0x6a0d93e8}, {"pwg.06", 0x87a60ce8, "pwgx.06", 0xe2a4c519},
    {"pwg.07", 0xf7b148df, "pwgx.07", 0x7b3e06d8},   {"pwg.08", 0xcc62823e, "pwgx.08", 0x41d9f2b5},
};
constexpr ProgramPair armwara_prog[] = {
    {"pwga.03a", 0x8d474ab1, "pwgax.03a", 0x2b6e91c5}, {"pwga.04a", 0x81b5aec7, "pwgax.04a", 0xf0a3d47e},
    {"pwga.05a", 0x2618e819, "pwgax.05a", 0x5c7129b3}, {"pwg.06", 0x87a60ce8, "pwgx.06", 0xe2a4c519},
    {"pwg.07", 0xf7b148df, "pwgx.07", 0x7b3e06d8},     {"pwg.08", 0xcc62823e, "pwgx.08", 0x41d9f2b5},
};

// X-Men: Children of the Atom.
constexpr GfxBank xmcota_gfx[] = {
    {MB4, {{"xmc.13", 0xbf4df073}, {"xmc.15", 0x4d7e4cef}, {"xmc.17", 0x513eea17}, {"xmc.19", 0xd23897fc}}},
    {MB4, {{"xmc.14", 0x778237b7}, {"xmc.16", 0x67b36948}, {"xmc.18", 0x015a7c4c}, {"xmc.20", 0x9dde2758}}},
};
constexpr RomFile xmcota_z80 = {"xmc.01", 0x7178336e};
constexpr Sample xmcota_sound[] = {{"xmc.11", MB2, 0xc848a6bc}, {"xmc.12", MB2, 0x729c188f}};
constexpr ProgramPair xmcota_prog[] = {
    {"xmcu.03e", 0x0bafeb0e, "xmcux.03e", 0x6c2d94f1}, {"xmcu.04e", 0xc29bdae3, "xmcux.04e", 0xb3e7052a},
    {"xmc.05a", 0xac0d7759, "xmcux.05a", 0x1f94c6d8}, {"xmc.06a", 0x1b86a328, "xmcux.06a", 0xe4a2b917},
    {"xmc.07a", 0x2c142a44, "xmcux.07a", 0x58d03e6c}, {"xmc.08a", 0xf712d44f, "xmcux.08a", 0x9b6f12a5},
    {"xmc.09a", 0x9241cae8, "xmcux.09a", 0x07c5e43b}, {"xmc.10a", 0x53c0eab9, "xmcux.10a", 0xc3198d70},
};
constexpr ProgramPair xmcotah_prog[] = {
    {"xmch.03", 0xe4b85a90, "xmchx.03", 0x4a0be7d3}, {"xmch.04", 0x7dfe3df8, "xmchx.04", 0xd56c2f81},
    {"xmch.05", 0x87b0ed0f, "xmchx.05", 0x2b91a4e6}, {"xmc.06a", 0x1b86a328, "xmchx.06", 0x83f7d05c},
    {"xmc.07a", 0x2c142a44, "xmchx.07", 0x6e45b92a}, {"xmc.08a", 0xf712d44f, "xmchx.08", 0xf1a26c37},
    {"xmc.09a", 0x9241cae8, "xmchx.09", 0x19d8e3b4}, {"xmc.10a", 0x53c0eab9, "xmchx.10", 0xa7364f09},
};
constexpr ProgramPair xmcotaj_prog[] = {
    {"xmcj.03e", 0x0df29f5f, "xmcjx.03e", 0x3e8a1bd6}, {"xmcj.04e", 0x4a65833b, "xmcjx.04e", 0x95c4f20d},
    {"xmc.05a", 0xac0d7759, "xmcjx.05a", 0x2df17c68}, {"xmc.06a", 0x1b86a328, "xmcjx.06a", 0xc08b35e1},
    {"xmc.07a", 0x2c142a44, "xmcjx.07a", 0x4f26d9a7}, {"xmc.08a", 0xf712d44f, "xmcjx.08a", 0xb7e90452},
    {"xmc.09a", 0x9241cae8, "xmcjx.09a", 0x635ad18f}, {"xmc.10a", 0x53c0eab9, "xmcjx.10a", 0xe10c7b36},
};
constexpr ProgramPair xmcotaj1_prog[] = {
    {"xmcj.03d", 0x79086d62, "xmcjx.03d", 0x5a6f0ec4}, {"xmcj.04d", 0x38f4b7e9, "xmcjx.04d", 0x8d23b71f},
    {"xmc.05a", 0xac0d7759, "xmcjx.05a", 0x2df17c68}, {"xmc.06a", 0x1b86a328, "xmcjx.06a", 0xc08b35e1},
    {"xmc.07a", 0x2c142a44, "xmcjx.07a", 0x4f26d9a7}, {"xmc.08a", 0xf712d44f, "xmcjx.08a", 0xb7e90452},
    {"xmc.09a", 0x9241cae8, "xmcjx.09a", 0x635ad18f}, {"xmc.10a", 0x53c0eab9, "xmcjx.10a", 0xe10c7b36},
};
constexpr ProgramPair xmcotajr_prog[] = {
    {"xmno.03a", 0x7ab19acf, "xmnox.03a", 0x1c94e5b2}, {"xmno.04a", 0x7615dd21, "xmnox.04a", 0xf36a08d7},
    {"xmno.05a", 0x0303d672, "xmnox.05a", 0x68b1c24e}, {"xmno.06a", 0x332839a5, "xmnox.06a", 0xa4d53f19},
    {"xmno.07", 0x6255e8d5, "xmnox.07", 0x25e7b960},   {"xmno.08", 0xb8ebe77c, "xmnox.08", 0xd90c4a83},
    {"xmno.09", 0x5440d950, "xmnox.09", 0x0b7f63de},   {"xmno.10a", 0xb8296966, "xmnox.10a", 0x7e12d5a4},
};

// Cyberbots.
constexpr GfxBank cybotsj_gfx[] = {
    {MB4, {{"cyb.13", 0xf0dce192}, {"cyb.15", 0x187aa39c}, {"cyb.17", 0x8a0e4b12}, {"cyb.19", 0x34b62612}}},
    {MB4, {{"cyb.14", 0xc1537957}, {"cyb.16", 0x15349e86}, {"cyb.18", 0xd83e977d}, {"cyb.20", 0x77cdad5c}}},
};
constexpr RomFile cybotsj_z80 = {"cyb.01", 0x9c0fb079};
constexpr Sample cybotsj_sound[] = {{"cyb.11", MB2, 0x362ccab2}, {"cyb.12", MB2, 0x7066e9cc}};
constexpr ProgramPair cybotsj_prog[] = {
    {"cybj.03", 0x6096eada, "cybjx.03", 0x3f5a8d21}, {"cybj.04", 0x7b0ffaa9, "cybjx.04", 0xa92ec5b7},
    {"cyb.05", 0xec40408e, "cybx.05", 0x0d64f91c},   {"cyb.06", 0x1ad0bed2, "cybx.06", 0xe5b3274a},
    {"cyb.07", 0x6245a39a, "cybx.07", 0x7ac1d0e5},   {"cyb.08", 0x4b48e223, "cybx.08", 0x5219bf86},
    {"cyb.09", 0xe15238f6, "cybx.09", 0xc84e3a13},   {"cyb.10", 0x75f4003b, "cybx.10", 0x96d7e05f},
};

// Street Fighter Alpha / Zero: the tiles start at 8 MB.
constexpr GfxBank sfa_gfx[] = {
    {MB2, {{"sfz.14", 0x90fefdb3}, {"sfz.16", 0x5354c948}, {"sfz.18", 0x41a1e790}, {"sfz.20", 0xa549df98}}},
};
constexpr RomFile sfa_z80 = {"sfz.01", 0xffffec7d};
constexpr Sample sfa_sound[] = {{"sfz.11", MB2, 0xc4b093cd}, {"sfz.12", MB2, 0x8bdbc4b4}};
constexpr ProgramPair sfa_prog[] = {
    {"sfze.03b", 0xebf2054d, "sfzex.03b", 0x52c7a9e4}, {"sfz.04b", 0x8b73b0e5, "sfzx.04b", 0x1de60f38},
    {"sfz.05a", 0x0810544d, "sfzx.05a", 0xa43b7d92},   {"sfz.06", 0x806e8f38, "sfzx.06", 0x6f0c52e1},
};
constexpr ProgramPair sfar1_prog[] = {
    {"sfze.03a", 0xfdbcd434, "sfzex.03a", 0x3b81e6d0}, {"sfz.04b", 0x8b73b0e5, "sfzx.04b", 0x1de60f38},
    {"sfz.05a", 0x0810544d, "sfzx.05a", 0xa43b7d92},   {"sfz.06", 0x806e8f38, "sfzx.06", 0x6f0c52e1},
};
constexpr ProgramPair sfau_prog[] = {
    {"sfzu.03a", 0x49fc7db9, "sfzux.03a", 0xc2e4159b}, {"sfz.04a", 0x5f99e9a5, "sfzx.04a", 0x84d63ba7},
    {"sfz.05a", 0x0810544d, "sfzx.05a", 0xa43b7d92},   {"sfz.06", 0x806e8f38, "sfzx.06", 0x6f0c52e1},
};
constexpr ProgramPair sfzj_prog[] = {
    {"sfzj.03c", 0xf5444120, "sfzjx.03c", 0x0e9d73b6}, {"sfz.04b", 0x8b73b0e5, "sfzx.04b", 0x1de60f38},
    {"sfz.05a", 0x0810544d, "sfzx.05a", 0xa43b7d92},   {"sfz.06", 0x806e8f38, "sfzx.06", 0x6f0c52e1},
};
constexpr ProgramPair sfzjr1_prog[] = {
    {"sfzj.03b", 0x844220c2, "sfzjx.03b", 0x7b51e0c9}, {"sfz.04a", 0x5f99e9a5, "sfzx.04a", 0x84d63ba7},
    {"sfz.05a", 0x0810544d, "sfzx.05a", 0xa43b7d92},   {"sfz.06", 0x806e8f38, "sfzx.06", 0x6f0c52e1},
};
constexpr ProgramPair sfzjr2_prog[] = {
    {"sfzj.03a", 0x3cc138b5, "sfzjx.03a", 0xe8a20d5f}, {"sfz.04", 0xefe1fb6b, "sfzx.04", 0x539cf71e},
    {"sfz.05", 0xb3a6a1d6, "sfzx.05", 0xd4f8a06b},     {"sfz.06", 0x806e8f38, "sfzx.06", 0x6f0c52e1},
};
constexpr ProgramPair sfzh_prog[] = {
    {"sfzh.03c", 0xbce635aa, "sfzhx.03c", 0x91f2e85d}, {"sfz.04a", 0x5f99e9a5, "sfzx.04a", 0x84d63ba7},
    {"sfz.05a", 0x0810544d, "sfzx.05a", 0xa43b7d92},   {"sfz.06", 0x806e8f38, "sfzx.06", 0x6f0c52e1},
};

// Marvel Super Heroes.
constexpr GfxBank msh_gfx[] = {
    {MB4, {{"msh.13", 0x09d14566}, {"msh.15", 0xee962057}, {"msh.17", 0x604ece14}, {"msh.19", 0x94a731e8}}},
    {MB4, {{"msh.14", 0x4197973e}, {"msh.16", 0x438da4a0}, {"msh.18", 0x4db92d94}, {"msh.20", 0xa2b0c6c0}}},
};
constexpr RomFile msh_z80 = {"msh.01", 0xc976e6f9};
constexpr Sample msh_sound[] = {{"msh.11", MB2, 0x37ac6d30}, {"msh.12", MB2, 0xde092570}};
constexpr ProgramPair msh_prog[] = {
    {"mshu.03", 0xd2805bdd, "mshux.03", 0x10bfcb3c}, {"mshu.04", 0x743f96ff, "mshux.04", 0x871f0863},
    {"msh.05", 0x6a091b9e, "mshx.05", 0x6b27d4e9},   {"msh.06b", 0x803e3fa4, "mshx.06b", 0x2e9c0a5b},
    {"msh.07a", 0xc45f8e27, "mshx.07a", 0xb4d1f672}, {"msh.08a", 0x9ca6f12c, "mshx.08a", 0x58e30d9a},
    {"msh.09a", 0x82ec27af, "mshx.09a", 0xe27ac413}, {"msh.10b", 0x8d931196, "mshx.10b", 0x03c6b8e5},
};
constexpr ProgramPair mshj_prog[] = {
    {"mshj.03f", 0xff172fd2, "mshjx.03f", 0x6a45d0c8}, {"mshj.04f", 0xebbb205a, "mshjx.04f", 0xd1b2e379},
    {"msh.05", 0x6a091b9e, "mshx.05", 0x6b27d4e9},     {"msh.06b", 0x803e3fa4, "mshx.06b", 0x2e9c0a5b},
    {"msh.07a", 0xc45f8e27, "mshx.07a", 0xb4d1f672},   {"msh.08a", 0x9ca6f12c, "mshx.08a", 0x58e30d9a},
    {"msh.09a", 0x82ec27af, "mshx.09a", 0xe27ac413},   {"msh.10b", 0x8d931196, "mshx.10b", 0x03c6b8e5},
};
constexpr ProgramPair mshh_prog[] = {
    {"mshh.03c", 0x8d84b0fa, "mshhx.03c", 0x4fe2190b}, {"mshh.04c", 0xd638f601, "mshhx.04c", 0xa83c65d4},
    {"mshh.05a", 0xf37539e6, "mshhx.05a", 0x1b5e7af0}, {"msh.06b", 0x803e3fa4, "mshx.06b", 0x2e9c0a5b},
    {"msh.07a", 0xc45f8e27, "mshx.07a", 0xb4d1f672},   {"msh.08a", 0x9ca6f12c, "mshx.08a", 0x58e30d9a},
    {"msh.09a", 0x82ec27af, "mshx.09a", 0xe27ac413},   {"msh.10b", 0x8d931196, "mshx.10b", 0x03c6b8e5},
};

// 19XX: The War Against Destiny.
constexpr GfxBank c19xx_gfx[] = {
    {MB2, {{"19x.13", 0x427aeb18}, {"19x.15", 0x63bdbf54}, {"19x.17", 0x2dfe18b5}, {"19x.19", 0xcbef9579}}},
    {MB2, {{"19x.14", 0xe916967c}, {"19x.16", 0x6e75f3db}, {"19x.18", 0x2213e798}, {"19x.20", 0xab9d5b96}}},
};
constexpr RomFile c19xx_z80 = {"19x.01", 0xef55195e};
constexpr Sample c19xx_sound[] = {{"19x.11", MB2, 0xd38beef3}, {"19x.12", MB2, 0xd47c96e2}};
constexpr ProgramPair c19xx_prog[] = {
    {"19xu.03", 0x05955268, "19xux.03", 0x239a4ec0}, {"19xu.04", 0x3111ab7f, "19xux.04", 0xc6f5d81a},
    {"19xu.05", 0x38df4a63, "19xux.05", 0x5a0e37b4}, {"19xu.06", 0x5c7e60d3, "19xux.06", 0xe8b41c69},
    {"19x.07", 0x61c0296c, "19xx.07", 0x7f2d9e05},
};
constexpr ProgramPair c19xxj_prog[] = {
    {"19xj.03a", 0xed08bdd1, "19xjx.03a", 0x4c63f2a8}, {"19xj.04a", 0xfb8e3f29, "19xjx.04a", 0x93a7d5e1},
    {"19xj.05a", 0xaa508ac4, "19xjx.05a", 0x0e5cb476}, {"19xj.06a", 0xff2d785b, "19xjx.06a", 0xd2f1389c},
    {"19x.07", 0x61c0296c, "19xx.07", 0x7f2d9e05},
};
constexpr ProgramPair c19xxjr1_prog[] = {
    {"19xj.03", 0x26a381ed, "19xjx.03", 0x68e0d5b3}, {"19xj.04", 0x30100cca, "19xjx.04", 0xb5c24a17},
    {"19xj.05", 0xde67e938, "19xjx.05", 0x2a9f63ce}, {"19xj.06", 0x39f9a409, "19xjx.06", 0xf7054b82},
    {"19x.07", 0x61c0296c, "19xx.07", 0x7f2d9e05},
};
constexpr ProgramPair c19xxh_prog[] = {
    {"19xh.03a", 0x357be2ac, "19xhx.03a", 0x81d6e4f9}, {"19xh.04a", 0xbb13ea3b, "19xhx.04a", 0x3c4ba27d},
    {"19xh.05a", 0xcbd76601, "19xhx.05a", 0xe07f19b6}, {"19xh.06a", 0xb362de8b, "19xhx.06a", 0x5b28d0e3},
    {"19x.07", 0x61c0296c, "19xx.07", 0x7f2d9e05},
};

// Dungeons & Dragons: Shadow over Mystara.
constexpr GfxBank ddsom_gfx[] = {
    {MB4, {{"dd2.13", 0xa46b4e6e}, {"dd2.15", 0xd5fc50fc}, {"dd2.17", 0x837c0867}, {"dd2.19", 0xbb0ec21c}}},
    {MB2, {{"dd2.14", 0x6d824ce2}, {"dd2.16", 0x79682ae5}, {"dd2.18", 0xacddd149}, {"dd2.20", 0x117fb0c0}}},
};
constexpr RomFile ddsom_z80 = {"dd2.01", 0x99d657e5};
constexpr Sample ddsom_sound[] = {{"dd2.11", MB2, 0x98d0c325}, {"dd2.12", MB2, 0x5ea2e7fa}};
constexpr ProgramPair ddsom_prog[] = {
    {"dd2e.03b", 0xcd2deb66, "dd2ex.03b", 0x3a71c5e0}, {"dd2e.04b", 0xbfee43cc, "dd2ex.04b", 0xc49e0b17},
    {"dd2e.05b", 0x049ab19d, "dd2ex.05b", 0x5fd2a68b}, {"dd2e.06b", 0x3994fb8b, "dd2ex.06b", 0x0b8e3d54},
    {"dd2e.07", 0xbb777a02, "dd2ex.07", 0xe6a31f9c},   {"dd2e.08", 0x30970890, "dd2ex.08", 0x7d4c52a3},
    {"dd2e.09", 0x99e2194d, "dd2ex.09", 0x92b7e60f},   {"dd2e.10", 0xe198805e, "dd2ex.10", 0x14d8a9c5},
};
constexpr ProgramPair ddsomu_prog[] = {
    {"dd2u.03d", 0x0f700d84, "dd2ux.03d", 0x6ce94b32}, {"dd2u.04d", 0xb99eb254, "dd2ux.04d", 0xa15fd0e8},
    {"dd2u.05d", 0xb23061f3, "dd2ux.05d", 0x3e8c276b}, {"dd2u.06d", 0x8bf1d8ce, "dd2ux.06d", 0xd7b0439e},
    {"dd2u.07d", 0xfce2558d, "dd2ux.07d", 0x49a31ec5}, {"dd2u.08d", 0x6b2a77ac, "dd2ux.08d", 0xb2d67f08},
    {"dd2u.09d", 0x58dd4838, "dd2ux.09d", 0x05f1ca94}, {"dd2u.10d", 0x1bd3c2f0, "dd2ux.10d", 0xe84b3d61},
};
constexpr ProgramPair ddsomjr1_prog[] = {
    {"dd2j.03b", 0x965d74e5, "dd2jx.03b", 0x2f8ad1c6}, {"dd2j.04b", 0x958eb8f3, "dd2jx.04b", 0x91c64e0b},
    {"dd2j.05b", 0xd38571ca, "dd2jx.05b", 0x4b3e9a75}, {"dd2j.06b", 0x6d5a3bbb, "dd2jx.06b", 0xe02d57b8},
    {"dd2j.07", 0x909a0b8b, "dd2jx.07", 0x76b8c31d},   {"dd2j.08", 0xe53c4d01, "dd2jx.08", 0xc51fa482},
    {"dd2j.09", 0x5f86279f, "dd2jx.09", 0x1a9e60f4},   {"dd2j.10", 0xad954c26, "dd2jx.10", 0x8fd4273b},
};
constexpr ProgramPair ddsomj_prog[] = {
    {"dd2j.03c", 0xe6c8c985, "dd2jx.03c", 0x5d2e81a9}, {"dd2j.04c", 0x8386c0bd, "dd2jx.04c", 0xb74fc03e},
    {"dd2j.05c", 0x5eb1991c, "dd2jx.05c", 0x2af19d67}, {"dd2j.06c", 0xc26b5e55, "dd2jx.06c", 0xf3a86b12},
    {"dd2j.07c", 0x6fe3bb1a, "dd2jx.07c", 0x48c7e5d0}, {"dd2j.08c", 0x8b0da0b4, "dd2jx.08c", 0x9e1204a7},
    {"dd2j.09c", 0x2db2c4e6, "dd2jx.09c", 0x03d9b6fc}, {"dd2j.10c", 0x8197d7d4, "dd2jx.10c", 0x6c5a3e81},
};
constexpr ProgramPair ddsoma_prog[] = {
    {"dd2a.03c", 0xc9d0ec9d, "dd2ax.03c", 0x7e13a6d2}, {"dd2a.04c", 0x4cb9f9d9, "dd2ax.04c", 0xd4a95c0f},
    {"dd2a.05c", 0x8d07fc60, "dd2ax.05c", 0x31f6e28b}, {"dd2a.06c", 0xf4f6a1e2, "dd2ax.06c", 0x8b0d4f75},
    {"dd2a.07c", 0x3c3d3fe9, "dd2ax.07c", 0xe5c2b13a}, {"dd2a.08c", 0x76b6d2c0, "dd2ax.08c", 0x5a97e0c6},
    {"dd2a.09c", 0x1cf0e9a8, "dd2ax.09c", 0xa1483d5e}, {"dd2a.10c", 0xa4acbd17, "dd2ax.10c", 0x0fe6b729},
};

// Street Fighter Alpha 2 / Zero 2.
constexpr GfxBank sfa2_gfx[] = {
    {MB4, {{"sz2.13", 0x4d1f1f22}, {"sz2.15", 0x19cea680}, {"sz2.17", 0xe01b4588}, {"sz2.19", 0x0feeda64}}},
    {MB1, {{"sz2.14", 0x0560c6aa}, {"sz2.16", 0xae940f87}, {"sz2.18", 0x4bc3c8bc}, {"sz2.20", 0x39e674c0}}},
};
constexpr RomFile sfa2_z80 = {"sz2.01a", 0x1bc323cf};
constexpr Sample sfa2_sound[] = {{"sz2.11", MB2, 0xaa47a601}, {"sz2.12", MB2, 0x2237bc53}};
constexpr ProgramPair sfa2_prog[] = {
    {"sz2u.03", 0x84a09006, "sz2ux.03", 0x6b2e0f48}, {"sz2u.04", 0xac46e5ed, "sz2ux.04", 0xd3c1a795},
    {"sz2u.05", 0x6c0c79d3, "sz2ux.05", 0x5e98b60c}, {"sz2u.06", 0xc5c8eb63, "sz2ux.06", 0x0a47e3d1},
    {"sz2u.07", 0x5de01cc5, "sz2ux.07", 0xe1b52c6a}, {"sz2u.08", 0xbea11d56, "sz2ux.08", 0x7c2d9f83},
};
constexpr ProgramPair sfz2j_prog[] = {
    {"sz2j.03a", 0x97461e28, "sz2jx.03a", 0x38d1c5a7}, {"sz2j.04a", 0xae4851a9, "sz2jx.04a", 0xc4a60e19},
    {"sz2.05", 0x98e8e992, "sz2x.05", 0x2f9b73d4},     {"sz2.06", 0x5b1d49c0, "sz2x.06", 0x81e5a06b},
    {"sz2j.07a", 0xd910b2a2, "sz2jx.07a", 0x5c07db3e}, {"sz2.08", 0x0fe8585d, "sz2x.08", 0xe6d2847f},
};
constexpr ProgramPair sfz2aj_prog[] = {
    {"szaj.03a", 0xa3802fe3, "szajx.03a", 0x1e74b9c2}, {"szaj.04a", 0xe7ca87c7, "szajx.04a", 0x9d3f0a58},
    {"szaj.05a", 0xc88ebf88, "szajx.05a", 0x46c1e7b3}, {"szaj.06a", 0x35ed5b7a, "szajx.06a", 0xb2a8d30f},
    {"szaj.07a", 0x975dcb3e, "szajx.07a", 0x0f57c16e}, {"szaj.08a", 0xdc73f2d7, "szajx.08a", 0xe3b9254a},
};
constexpr ProgramPair sfz2ah_prog[] = {
    {"szah.03", 0x06f93d1d, "szahx.03", 0x7a25e0d9}, {"szah.04", 0xe62ee914, "szahx.04", 0xc1d8b364},
    {"szah.05", 0x2b7f4b20, "szahx.05", 0x58e60af2}, {"szah.06", 0x8e3f1a9c, "szahx.06", 0xa43c7b15},
    {"szah.07", 0x4b2d70e6, "szahx.07", 0x0d91e6c8}, {"szah.08", 0xf05c39b8, "szahx.08", 0x962fd47b},
};

// Super Puzzle Fighter 2 Turbo: the tiles start at 8 MB.
constexpr GfxBank spf2t_gfx[] = {
    {MB1, {{"pzf.14", 0x2d4881cb}, {"pzf.16", 0x4b0fd1be}, {"pzf.18", 0xe43aac33}, {"pzf.20", 0x7f536ff1}}},
};
constexpr RomFile spf2t_z80 = {"pzf.01", 0x600fb2a3};
constexpr Sample spf2t_sound[] = {{"pzf.11", MB2, 0x78442743}, {"pzf.12", MB2, 0x399d2c7b}};
constexpr ProgramPair spf2t_prog[] = {
    {"pzfu.03a", 0x346e62ef, "pzfux.03a", 0x5a8c14e7}, {"pzf.04", 0xb80649e2, "pzfx.04", 0xd03e9b62},
};
constexpr ProgramPair spf2xj_prog[] = {
    {"pzfj.03a", 0x2070554a, "pzfjx.03a", 0x3fb62d08}, {"pzf.04", 0xb80649e2, "pzfx.04", 0xd03e9b62},
};

// Quiz Nanairo Dreams: the tiles start at 8 MB.
constexpr GfxBank qndream_gfx[] = {
    {MB2, {{"tqz.14", 0x98af88a2}, {"tqz.16", 0xdf82d491}, {"tqz.18", 0x42f132ff}, {"tqz.20", 0xb2e128a3}}},
};
constexpr RomFile qndream_z80 = {"tqz.01", 0xe9ce9d0a};
constexpr Sample qndream_sound[] = {{"tqz.11", MB2, 0x78e7884f}, {"tqz.12", MB2, 0x2e049b13}};
constexpr ProgramPair qndream_prog[] = {
    {"tqzj.03a", 0x7acf3e30, "tqzjx.03a", 0x2c95d6a3}, {"tqzj.04", 0xf1044a87, "tqzjx.04", 0x87e0b51f},
    {"tqzj.05", 0x4105ba0e, "tqzjx.05", 0xe51ac43d},   {"tqzj.06", 0xc371e8a5, "tqzjx.06", 0x4b6f907c},
};

// X-Men Vs. Street Fighter.
constexpr GfxBank xmvsf_gfx[] = {
    {MB4, {{"xvs.13", 0xf6684efd}, {"xvs.15", 0x29109221}, {"xvs.17", 0x92db3474}, {"xvs.19", 0x3733473c}}},
    {MB4, {{"xvs.14", 0xbcac2e41}, {"xvs.16", 0xea04a272}, {"xvs.18", 0xb0def86a}, {"xvs.20", 0x4b40ff9f}}},
};
constexpr RomFile xmvsf_z80 = {"xvs.01", 0x3999e93a};
constexpr Sample xmvsf_sound[] = {{"xvs.11", MB2, 0x9cadcdbc}, {"xvs.12", MB2, 0x7b11e460}};
constexpr ProgramPair xmvsf_prog[] = {
    {"xvse.03f", 0xdb06413f, "xvsex.03f", 0x5ec4a0d2}, {"xvse.04f", 0xef015aef, "xvsex.04f", 0xc3a71b8e},
    {"xvs.05a", 0x7db6025d, "xvsx.05a", 0x2d59f7a3},   {"xvs.06a", 0xe8e2c75c, "xvsx.06a", 0x96b30e45},
    {"xvs.07", 0x08f0abed, "xvsx.07", 0x0ae2c51b},     {"xvs.08", 0x81929675, "xvsx.08", 0xf17d4968},
    {"xvs.09", 0x9641f36b, "xvsx.09", 0x73c0b2d6},
};
constexpr ProgramPair xmvsfj_prog[] = {
    {"xvsj.03d", 0xbeb81de9, "xvsjx.03d", 0x48f3e2a0}, {"xvsj.04d", 0x23d11271, "xvsjx.04d", 0xd6a15c39},
    {"xvs.05a", 0x7db6025d, "xvsx.05a", 0x2d59f7a3},   {"xvs.06a", 0xe8e2c75c, "xvsx.06a", 0x96b30e45},
    {"xvs.07", 0x08f0abed, "xvsx.07", 0x0ae2c51b},     {"xvs.08", 0x81929675, "xvsx.08", 0xf17d4968},
    {"xvs.09", 0x9641f36b, "xvsx.09", 0x73c0b2d6},
};
constexpr ProgramPair xmvsfa_prog[] = {
    {"xvsa.03e", 0x9bdde21c, "xvsax.03e", 0x3af0c7d5}, {"xvsa.04e", 0x33300edf, "xvsax.04e", 0xb2c5e81a},
    {"xvs.05a", 0x7db6025d, "xvsx.05a", 0x2d59f7a3},   {"xvs.06a", 0xe8e2c75c, "xvsx.06a", 0x96b30e45},
    {"xvs.07", 0x08f0abed, "xvsx.07", 0x0ae2c51b},     {"xvs.08", 0x81929675, "xvsx.08", 0xf17d4968},
    {"xvs.09", 0x9641f36b, "xvsx.09", 0x73c0b2d6},
};
constexpr ProgramPair xmvsfh_prog[] = {
    {"xvsh.03a", 0xd4fffb04, "xvshx.03a", 0x61ad3b97}, {"xvsh.04a", 0x1b4ea638, "xvshx.04a", 0xe4785d02},
    {"xvs.05a", 0x7db6025d, "xvsx.05a", 0x2d59f7a3},   {"xvs.06a", 0xe8e2c75c, "xvsx.06a", 0x96b30e45},
    {"xvs.07", 0x08f0abed, "xvsx.07", 0x0ae2c51b},     {"xvs.08", 0x81929675, "xvsx.08", 0xf17d4968},
    {"xvs.09", 0x9641f36b, "xvsx.09", 0x73c0b2d6},
};

// Battle Circuit.
constexpr GfxBank batcirj_gfx[] = {
    {MB4, {{"btc.13", 0xdc705bad}, {"btc.15", 0xe5779a3c}, {"btc.17", 0xb33f4112}, {"btc.19", 0xa6fcdb7e}}},
};
constexpr RomFile batcirj_z80 = {"btc.01", 0x1e194310};
constexpr Sample batcirj_sound[] = {{"btc.11", MB2, 0xc27f2229}, {"btc.12", MB2, 0x418a2e33}};
constexpr ProgramPair batcirj_prog[] = {
    {"btcj.03", 0x6b7e168d, "btcjx.03", 0x0d8f2ea1}, {"btcj.04", 0x46ba3467, "btcjx.04", 0xa5e3c17b},
    {"btcj.05", 0x0e23a859, "btcjx.05", 0x4c61d0f8}, {"btcj.06", 0xa853b59c, "btcjx.06", 0xe2b7954c},
    {"btc.07", 0x7322d5db, "btcx.07", 0x39a04e62},   {"btc.08", 0x6aac85ab, "btcx.08", 0xb6d1f3a9},
    {"btc.09", 0x1203db08, "btcx.09", 0x57e8c21d},
};
constexpr ProgramPair batcira_prog[] = {
    {"btca.03", 0x1ad20d87, "btcax.03", 0x62c9be04}, {"btca.04", 0x2b3f4dbe, "btcax.04", 0xd13a570e},
    {"btca.05", 0x8238a3d9, "btcax.05", 0x8e45f2b3}, {"btca.06", 0x446c7c02, "btcax.06", 0x27b06dc9},
    {"btc.07", 0x7322d5db, "btcx.07", 0x39a04e62},   {"btc.08", 0x6aac85ab, "btcx.08", 0xb6d1f3a9},
    {"btc.09", 0x1203db08, "btcx.09", 0x57e8c21d},
};

// Vampire Savior.
constexpr GfxBank vsav_gfx[] = {
    {MB4, {{"vm3.13", 0xfd8a11eb}, {"vm3.15", 0xdd1e7d4e}, {"vm3.17", 0x6b89445e}, {"vm3.19", 0x3830fdc7}}},
    {MB4, {{"vm3.14", 0xc1a28e6c}, {"vm3.16", 0x194a7304}, {"vm3.18", 0xdf9a9f47}, {"vm3.20", 0xc22fc3d9}}},
};
constexpr RomFile vsav_z80 = {"vm3.01", 0xf778769b};
constexpr Sample vsav_sound[] = {{"vm3.11", MB2, 0xe80e956e}, {"vm3.12", MB2, 0x9cd71557}};
constexpr ProgramPair vsav_prog[] = {
    {"vm3e.03d", 0xf5962a8c, "vm3ex.03d", 0x1c0a7e59}, {"vm3e.04d", 0x21b40ea2, "vm3ex.04d", 0xa7d3b2c4},
    {"vm3.05a", 0x4118e00f, "vm3x.05a", 0x54e1f08b},   {"vm3.06a", 0x2f4fd3a9, "vm3x.06a", 0xe92c6d17},
    {"vm3.07b", 0xcbda91b8, "vm3x.07b", 0x3b86a5f0},   {"vm3.08a", 0x6ca47259, "vm3x.08a", 0xc5f10e3d},
    {"vm3.09b", 0xf4a339e3, "vm3x.09b", 0x0e9d7b62},   {"vm3.10b", 0xfffbb5b8, "vm3x.10b", 0x96a3c4e8},
};
constexpr ProgramPair vsavj_prog[] = {
    {"vm3j.03d", 0x2a2e74a4, "vm3jx.03d", 0x47bc0d93}, {"vm3j.04d", 0x1c2427bc, "vm3jx.04d", 0xd20e5fa6},
    {"vm3j.05a", 0x95ce88d5, "vm3jx.05a", 0x6a3b9c71}, {"vm3j.06b", 0x2c4297e0, "vm3jx.06b", 0xb9f4e20c},
    {"vm3j.07b", 0xa38aaae7, "vm3jx.07b", 0x1f6d83b5}, {"vm3j.08a", 0x5773e5c9, "vm3jx.08a", 0xe47a16d2},
    {"vm3j.09b", 0xd064f8b9, "vm3jx.09b", 0x83c9b05e}, {"vm3j.10b", 0x434518e9, "vm3jx.10b", 0x2d15f7a8},
};
constexpr ProgramPair vsavh_prog[] = {
    {"vm3h.03a", 0x7cc62df8, "vm3hx.03a", 0x5b83e1f2}, {"vm3h.04d", 0xd716f3b5, "vm3hx.04d", 0xc02a9d64},
    {"vm3.05a", 0x4118e00f, "vm3x.05a", 0x54e1f08b},   {"vm3.06a", 0x2f4fd3a9, "vm3x.06a", 0xe92c6d17},
    {"vm3.07b", 0xcbda91b8, "vm3x.07b", 0x3b86a5f0},   {"vm3.08a", 0x6ca47259, "vm3x.08a", 0xc5f10e3d},
    {"vm3.09b", 0xf4a339e3, "vm3x.09b", 0x0e9d7b62},   {"vm3.10b", 0xfffbb5b8, "vm3x.10b", 0x96a3c4e8},
};

// Capcom Sports Club: the tiles start at 8 MB.
constexpr GfxBank csclubj_gfx[] = {
    {MB2, {{"csc.14", 0xe8904afa}, {"csc.16", 0xc98c8079}, {"csc.18", 0xc030df5a}, {"csc.20", 0xb4e55863}}},
};
constexpr RomFile csclubj_z80 = {"csc.01", 0xee162111};
constexpr Sample csclubj_sound[] = {{"csc.11", MB2, 0xa027b827}, {"csc.12", MB2, 0xcb7f6e55}};
constexpr ProgramPair csclubj_prog[] = {
    {"cscj.03", 0xec4ddaa2, "cscjx.03", 0x25d6c0e9}, {"cscj.04", 0x60c632bb, "cscjx.04", 0x9b7e1a43},
    {"cscj.05", 0xad042003, "cscjx.05", 0x4e30f8b6}, {"cscj.06", 0x169e4d40, "cscjx.06", 0xd1a5639c},
    {"cscj.07", 0x01b05caa, "cscjx.07", 0x6f8b0e27},
};
constexpr ProgramPair cscluba_prog[] = {
    {"csca.03", 0xb6acd708, "cscax.03", 0x3ed49a71}, {"csca.04", 0xd44ae35f, "cscax.04", 0xa5170c8e},
    {"csca.05", 0x8da76aec, "cscax.05", 0x5c92e4d3}, {"csca.06", 0xa1b7b1ee, "cscax.06", 0xe36b2f08},
    {"csca.07", 0xdba6dc6c, "cscax.07", 0x17c8d5b4},
};

// Street Fighter Alpha 3 / Zero 3.
constexpr GfxBank sfa3_gfx[] = {
    {MB4, {{"sz3.13", 0x0f7a60d9}, {"sz3.15", 0x8e933741}, {"sz3.17", 0xd6e98147}, {"sz3.19", 0xf31a728a}}},
    {MB4, {{"sz3.14", 0x5ff98297}, {"sz3.16", 0x52b5bdee}, {"sz3.18", 0x40631ed5}, {"sz3.20", 0x763409b4}}},
};
constexpr RomFile sfa3_z80 = {"sz3.01", 0xde810084};
constexpr Sample sfa3_sound[] = {{"sz3.11", MB2, 0x1c89eed1}, {"sz3.12", MB2, 0xf392b13a}};
constexpr ProgramPair sfa3_prog[] = {
    {"sz3u.03c", 0xe007da2e, "sz3ux.03c", 0x2a6fd03b}, {"sz3u.04c", 0x5f78f0e7, "sz3ux.04c", 0xc4e8a175},
    {"sz3.05c", 0x57fd0a40, "sz3x.05c", 0x71b3e9c2},   {"sz3.06c", 0xf6305f8b, "sz3x.06c", 0x0d5c46a8},
    {"sz3.07c", 0x6eab0f6f, "sz3x.07c", 0xe8a71b5d},   {"sz3.08c", 0x910c4a3b, "sz3x.08c", 0x5b24f0e3},
    {"sz3.09c", 0xb29e5199, "sz3x.09c", 0x93cd6a17},   {"sz3.10b", 0xdeb2ff52, "sz3x.10b", 0x3f81d5c9},
};
constexpr ProgramPair sfa3r1_prog[] = {
    {"sz3u.03", 0xb5984a19, "sz3ux.03", 0x8c2e47d1}, {"sz3u.04", 0x7e8158ba, "sz3ux.04", 0x1b59c3a6},
    {"sz3.05", 0x9b21518a, "sz3x.05", 0xd7e60a49},   {"sz3.06", 0xe7a6c3a7, "sz3x.06", 0x46a3b1f5},
    {"sz3.07", 0xec4c0cfd, "sz3x.07", 0xa0d5e28c},   {"sz3.08", 0x5c7e7240, "sz3x.08", 0x2f9c7d13},
    {"sz3.09", 0xc5589553, "sz3x.09", 0xe3b80a6e},   {"sz3.10", 0xa9717252, "sz3x.10", 0x7c15d9b2},
};
constexpr ProgramPair sfz3j_prog[] = {
    {"sz3j.03c", 0xcadf4a51, "sz3jx.03c", 0x5e24b9d8}, {"sz3j.04c", 0xfcb31228, "sz3jx.04c", 0xb3c0e571},
    {"sz3.05c", 0x57fd0a40, "sz3x.05c", 0x71b3e9c2},   {"sz3.06c", 0xf6305f8b, "sz3x.06c", 0x0d5c46a8},
    {"sz3.07c", 0x6eab0f6f, "sz3x.07c", 0xe8a71b5d},   {"sz3.08c", 0x910c4a3b, "sz3x.08c", 0x5b24f0e3},
    {"sz3.09c", 0xb29e5199, "sz3x.09c", 0x93cd6a17},   {"sz3.10b", 0xdeb2ff52, "sz3x.10b", 0x3f81d5c9},
};
constexpr ProgramPair sfz3jr1_prog[] = {
    {"sz3j.03", 0xf7cb4b13, "sz3jx.03", 0x0a6e35c7}, {"sz3j.04", 0x0846c29d, "sz3jx.04", 0xd9f2a84b},
    {"sz3.05", 0x9b21518a, "sz3x.05", 0xd7e60a49},   {"sz3.06", 0xe7a6c3a7, "sz3x.06", 0x46a3b1f5},
    {"sz3.07", 0xec4c0cfd, "sz3x.07", 0xa0d5e28c},   {"sz3.08", 0x5c7e7240, "sz3x.08", 0x2f9c7d13},
    {"sz3.09", 0xc5589553, "sz3x.09", 0xe3b80a6e},   {"sz3.10", 0xa9717252, "sz3x.10", 0x7c15d9b2},
};

// ---- Boards defined but kept out of the game list.

// 1944: The Loop Master.
constexpr GfxBank c1944j_gfx[] = {
    {MB4, {{"nff.13", 0xc9fca741}, {"nff.15", 0xf809d898}, {"nff.17", 0x15ba4507}, {"nff.19", 0x3dd41b8c}}},
    {MB1, {{"nff.14", 0x3fe3a54b}, {"nff.16", 0x565cd231}, {"nff.18", 0x63ca5988}, {"nff.20", 0x21eb8f3b}}},
};
constexpr RomFile c1944j_z80 = {"nff.01", 0xd2e44318};
constexpr Sample c1944j_sound[] = {{"nff.11", MB2, 0x243e4e05}, {"nff.12", MB2, 0x4fcf1600}};
constexpr ProgramPair c1944j_prog[] = {
    {"nffj.03", 0x247521ef, "nffjx.03", 0x5d0c83a4}, {"nffj.04", 0xdba1bd0c, "nffjx.04", 0xb3e6f1c8},
    {"nffj.05", 0x7f20c2ef, "nffjx.05", 0x29a4d07e},
};

// Dimahoo / Great Mahou Daisakusen.
constexpr GfxBank dimahoo_gfx[] = {
    {MB4, {{"gmd.13", 0x80dd19f0}, {"gmd.15", 0xdfd93a78}, {"gmd.17", 0x16356520}, {"gmd.19", 0xdfc33031}}},
};
constexpr RomFile dimahoo_z80 = {"gmd.01", 0x3f9bc985};
constexpr Sample dimahoo_sound[] = {{"gmd.11", MB2, 0x06a65542}, {"gmd.12", MB2, 0x50bc7a31}};
constexpr ProgramPair dimahoo_prog[] = {
    {"gmdu.03", 0x43bcb15f, "gmdux.03", 0x1c8e3d72}, {"gmd.04", 0x37485567, "gmdx.04", 0xa5f1b609},
    {"gmd.05", 0xda269ffb, "gmdx.05", 0x6e07c4d3},   {"gmd.06", 0x55b483c9, "gmdx.06", 0xd19a2e5b},
};
constexpr ProgramPair gmahou_prog[] = {
    {"gmdj.03", 0xcd6979e3, "gmdjx.03", 0x4a7f05c1}, {"gmd.04", 0x37485567, "gmdx.04", 0xa5f1b609},
    {"gmd.05", 0xda269ffb, "gmdx.05", 0x6e07c4d3},   {"gmd.06", 0x55b483c9, "gmdx.06", 0xd19a2e5b},
};

// Giga Wing.
constexpr GfxBank gwingj_gfx[] = {
    {MB4, {{"ggw.13", 0x105530a4}, {"ggw.15", 0x9e774ab9}, {"ggw.17", 0x466e0ba4}, {"ggw.19", 0x840c8dea}}},
};
constexpr RomFile gwingj_z80 = {"ggw.01", 0x4c6351d5};
constexpr Sample gwingj_sound[] = {{"ggw.11", MB2, 0xe172acf5}, {"ggw.12", MB2, 0x4bee4e8f}};
constexpr ProgramPair gwingj_prog[] = {
    {"ggwj.03a", 0xfdd23b91, "ggwjx.03a", 0x3c2a8e70}, {"ggwj.04a", 0x8c6e093c, "ggwjx.04a", 0xe95b14d2},
    {"ggwj.05a", 0x43811454, "ggwjx.05a", 0x07d6c3a9},
};

// Mars Matrix.
constexpr GfxBank mmatrixj_gfx[] = {
    {MB4, {{"mmx.13", 0x04748718}, {"mmx.15", 0x38074f44}, {"mmx.17", 0xe4635e35}, {"mmx.19", 0x4400a3f2}}},
    {MB4, {{"mmx.14", 0xd52bf491}, {"mmx.16", 0x23685b9a}, {"mmx.18", 0x7a2e3fbd}, {"mmx.20", 0x2b96f8e2}}},
};
constexpr RomFile mmatrixj_z80 = {"mmx.01", 0xc57e8171};
constexpr Sample mmatrixj_sound[] = {{"mmx.11", MB2, 0x4180b39f}, {"mmx.12", MB2, 0x95e22a59}};
constexpr ProgramPair mmatrixj_prog[] = {
    {"mmxj.03", 0x1d5de213, "mmxjx.03", 0x81c6a4e5}, {"mmxj.04", 0xd943a339, "mmxjx.04", 0x2e0b59d7},
    {"mmxj.05", 0x0c8b4abb, "mmxjx.05", 0xc7a3f012}, {"mmxj.06", 0x4ba6ad1e, "mmxjx.06", 0x5f9e2c8b},
    {"mmxj.07", 0x3d8bfb1c, "mmxjx.07", 0xa0d46e37},
};

// Marvel Super Heroes Vs. Street Fighter.
constexpr GfxBank mshvsf_gfx[] = {
    {MB4, {{"mvs.13", 0x29b05fd9}, {"mvs.15", 0xfaddccf1}, {"mvs.17", 0x97aaf4c7}, {"mvs.19", 0xcb70e915}}},
    {MB4, {{"mvs.14", 0xb3b1972d}, {"mvs.16", 0x08aadb5d}, {"mvs.18", 0xc1228b35}, {"mvs.20", 0x366cc6c2}}},
};
constexpr RomFile mshvsf_z80 = {"mvs.01", 0x68252324};
constexpr Sample mshvsf_sound[] = {{"mvs.11", MB2, 0x86219770}, {"mvs.12", MB2, 0xf2fd7f68}};
constexpr ProgramPair mshvsf_prog[] = {
    {"mvse.03f", 0xb72dc199, "mvsex.03f", 0x2b5e0a1c}, {"mvse.04f", 0x6ef799f9, "mvsex.04f", 0xd3a7c86f},
    {"mvs.05a", 0x1a5de0cb, "mvsx.05a", 0x4c81e2b9},   {"mvs.06a", 0x959f3030, "mvsx.06a", 0xe60d37a4},
    {"mvs.07b", 0x7f915bdb, "mvsx.07b", 0x19b4f5c2},   {"mvs.08a", 0xc2813884, "mvsx.08a", 0x8a2c6d07},
    {"mvs.09b", 0x3ba08818, "mvsx.09b", 0x57e3b19e},   {"mvs.10b", 0xcf0dba98, "mvsx.10b", 0xf06a4c31},
};
constexpr ProgramPair mshvsfj_prog[] = {
    {"mvsj.03i", 0xd8cbb691, "mvsjx.03i", 0x6c3f2e05}, {"mvsj.04i", 0x32741ace, "mvsjx.04i", 0xb9d2a7e8},
    {"mvs.05h", 0x77870dc3, "mvsx.05h", 0x0e4d83b6},   {"mvs.06a", 0x959f3030, "mvsx.06a", 0xe60d37a4},
    {"mvs.07b", 0x7f915bdb, "mvsx.07b", 0x19b4f5c2},   {"mvs.08a", 0xc2813884, "mvsx.08a", 0x8a2c6d07},
    {"mvs.09b", 0x3ba08818, "mvsx.09b", 0x57e3b19e},   {"mvs.10b", 0xcf0dba98, "mvsx.10b", 0xf06a4c31},
};
constexpr ProgramPair mshvsfj1_prog[] = {
    {"mvsj.03h", 0xfbe2115f, "mvsjx.03h", 0x45a1d93c}, {"mvsj.04h", 0xb528a367, "mvsjx.04h", 0xc27e0b81},
    {"mvs.05g", 0x9515a245, "mvsx.05g", 0x3d96f4e7},   {"mvs.06a", 0x959f3030, "mvsx.06a", 0xe60d37a4},
    {"mvs.07b", 0x7f915bdb, "mvsx.07b", 0x19b4f5c2},   {"mvs.08a", 0xc2813884, "mvsx.08a", 0x8a2c6d07},
    {"mvs.09b", 0x3ba08818, "mvsx.09b", 0x57e3b19e},   {"mvs.10b", 0xcf0dba98, "mvsx.10b", 0xf06a4c31},
};
constexpr ProgramPair mshvsfh_prog[] = {
    {"mvsh.03f", 0x4f60f41e, "mvshx.03f", 0x81b6c0d2}, {"mvsh.04f", 0xdc08ec12, "mvshx.04f", 0x1f47e3a9},
    {"mvs.05a", 0x1a5de0cb, "mvsx.05a", 0x4c81e2b9},   {"mvs.06a", 0x959f3030, "mvsx.06a", 0xe60d37a4},
    {"mvs.07b", 0x7f915bdb, "mvsx.07b", 0x19b4f5c2},   {"mvs.08a", 0xc2813884, "mvsx.08a", 0x8a2c6d07},
    {"mvs.09b", 0x3ba08818, "mvsx.09b", 0x57e3b19e},   {"mvs.10b", 0xcf0dba98, "mvsx.10b", 0xf06a4c31},
};
constexpr ProgramPair mshvsfa_prog[] = {
    {"mvsa.03f", 0x5b863716, "mvsax.03f", 0xd04e9a27}, {"mvsa.04f", 0x4886e65f, "mvsax.04f", 0x6a3f15bc},
    {"mvs.05a", 0x1a5de0cb, "mvsx.05a", 0x4c81e2b9},   {"mvs.06a", 0x959f3030, "mvsx.06a", 0xe60d37a4},
    {"mvs.07b", 0x7f915bdb, "mvsx.07b", 0x19b4f5c2},   {"mvs.08a", 0xc2813884, "mvsx.08a", 0x8a2c6d07},
    {"mvs.09b", 0x3ba08818, "mvsx.09b", 0x57e3b19e},   {"mvs.10b", 0xcf0dba98, "mvsx.10b", 0xf06a4c31},
};
constexpr ProgramPair mshvsfa1_prog[] = {
    {"mvsa.03", 0x92ef1933, "mvsax.03", 0x2e85c7d0}, {"mvsa.04", 0x4b24373c, "mvsax.04", 0xa91b3f64},
    {"mvs.05", 0xac180c1c, "mvsx.05", 0x7d30e2a8},   {"mvs.06a", 0x959f3030, "mvsx.06a", 0xe60d37a4},
    {"mvs.07b", 0x7f915bdb, "mvsx.07b", 0x19b4f5c2}, {"mvs.08a", 0xc2813884, "mvsx.08a", 0x8a2c6d07},
    {"mvs.09b", 0x3ba08818, "mvsx.09b", 0x57e3b19e}, {"mvs.10b", 0xcf0dba98, "mvsx.10b", 0xf06a4c31},
};

// Marvel Vs. Capcom.
constexpr GfxBank mvsc_gfx[] = {
    {MB4, {{"mvc.13", 0xfa5f74bc}, {"mvc.15", 0x71938a8f}, {"mvc.17", 0x92741d07}, {"mvc.19", 0xbcb72fc6}}},
    {MB4, {{"mvc.14", 0x7f1df4e4}, {"mvc.16", 0x90bd3203}, {"mvc.18", 0x67aaf727}, {"mvc.20", 0x8b0bade8}}},
};
constexpr RomFile mvsc_z80 = {"mvc.01", 0x41629e95};
constexpr Sample mvsc_sound[] = {{"mvc.11", MB2, 0x850fe663}, {"mvc.12", MB2, 0x7ccb1896}};
constexpr ProgramPair mvsc_prog[] = {
    {"mvce.03a", 0x824e4a90, "mvcex.03a", 0x3fd2b07c}, {"mvce.04a", 0x436c5a4e, "mvcex.04a", 0xc4a85e19},
    {"mvc.05a", 0x2d8c8e86, "mvcx.05a", 0x6b1f3da2},   {"mvc.06a", 0x8528e1f5, "mvcx.06a", 0xe03c97b5},
    {"mvc.07", 0xc3baa32b, "mvcx.07", 0x15d6a04e},     {"mvc.08", 0xbc002fcd, "mvcx.08", 0x9a7e2cf1},
    {"mvc.09", 0xc67b26df, "mvcx.09", 0x52c4b83d},     {"mvc.10", 0x0fdd1e26, "mvcx.10", 0xd80f6e97},
};
constexpr ProgramPair mvscj_prog[] = {
    {"mvcj.03a", 0x3df18879, "mvcjx.03a", 0x7a92c4e1}, {"mvcj.04a", 0x07d212e8, "mvcjx.04a", 0xb1e35f08},
    {"mvc.05a", 0x2d8c8e86, "mvcx.05a", 0x6b1f3da2},   {"mvc.06a", 0x8528e1f5, "mvcx.06a", 0xe03c97b5},
    {"mvc.07", 0xc3baa32b, "mvcx.07", 0x15d6a04e},     {"mvc.08", 0xbc002fcd, "mvcx.08", 0x9a7e2cf1},
    {"mvc.09", 0xc67b26df, "mvcx.09", 0x52c4b83d},     {"mvc.10", 0x0fdd1e26, "mvcx.10", 0xd80f6e97},
};
constexpr ProgramPair mvscjr1_prog[] = {
    {"mvcj.03", 0x2164213f, "mvcjx.03", 0x0e4fb7d6}, {"mvcj.04", 0xc905c86f, "mvcjx.04", 0xf3a2106b},
    {"mvc.05", 0x7db71ce9, "mvcx.05", 0x48d6c1a3},   {"mvc.06", 0x4b0b6d3e, "mvcx.06", 0xa5e97f20},
    {"mvc.07", 0xc3baa32b, "mvcx.07", 0x15d6a04e},   {"mvc.08", 0xbc002fcd, "mvcx.08", 0x9a7e2cf1},
    {"mvc.09", 0xc67b26df, "mvcx.09", 0x52c4b83d},   {"mvc.10", 0x0fdd1e26, "mvcx.10", 0xd80f6e97},
};
constexpr ProgramPair mvsch_prog[] = {
    {"mvch.03", 0x6a0ec9f7, "mvchx.03", 0x26b13e5d}, {"mvch.04", 0x00f03fa4, "mvchx.04", 0xc78d0a94},
    {"mvc.05a", 0x2d8c8e86, "mvcx.05a", 0x6b1f3da2}, {"mvc.06a", 0x8528e1f5, "mvcx.06a", 0xe03c97b5},
    {"mvc.07", 0xc3baa32b, "mvcx.07", 0x15d6a04e},   {"mvc.08", 0xbc002fcd, "mvcx.08", 0x9a7e2cf1},
    {"mvc.09", 0xc67b26df, "mvcx.09", 0x52c4b83d},   {"mvc.10", 0x0fdd1e26, "mvcx.10", 0xd80f6e97},
};

// Night Warriors / Vampire Hunter.
constexpr GfxBank nwarr_gfx[] = {
    {MB4, {{"vph.13", 0xd1f0b6e4}, {"vph.15", 0x2a8d0c71}, {"vph.17", 0x93e7b45f}, {"vph.19", 0x6c51a3d2}}},
    {MB4, {{"vph.14", 0x7a0e1add}, {"vph.16", 0x2f41ca75}, {"vph.18", 0x64498eed}, {"vph.20", 0x17f2433f}}},
};
constexpr RomFile nwarr_z80 = {"vph.01", 0x5045dcac};
constexpr Sample nwarr_sound[] = {{"vph.11", MB2, 0xe1837d33}, {"vph.12", MB2, 0xfbd3cd90}};
constexpr ProgramPair nwarr_prog[] = {
    {"vphu.03f", 0x85d6a359, "vphux.03f", 0x4ac2e17b}, {"vphu.04c", 0xcb7fce77, "vphux.04c", 0xd3b60f52},
    {"vphu.05e", 0xe08f2bba, "vphux.05e", 0x1e94a7c6}, {"vphu.06c", 0x08c04cdb, "vphux.06c", 0xa8d25e39},
    {"vphu.07b", 0xb5a5ab19, "vphux.07b", 0x5f07c3a4}, {"vphu.08b", 0x51bb20fb, "vphux.08b", 0xe62b91d7},
    {"vphu.09b", 0x41a64205, "vphux.09b", 0x0c78e34a}, {"vphu.10b", 0x2b1d43ae, "vphux.10b", 0x97f15ab0},
};
constexpr ProgramPair vhuntj_prog[] = {
    {"vphj.03f", 0x3de2e333, "vphjx.03f", 0x6e15b2a8}, {"vphj.04c", 0xc95cf304, "vphjx.04c", 0xb2c9047d},
    {"vphj.05d", 0x50de5ddd, "vphjx.05d", 0x2fa7e6c1}, {"vphj.06c", 0xac3bd3d5, "vphjx.06c", 0xd50e3b94},
    {"vphj.07b", 0x0761309f, "vphjx.07b", 0x47d2a80e}, {"vphj.08b", 0x5a5c2bf5, "vphjx.08b", 0xe89c15f3},
    {"vphj.09b", 0x823d6d99, "vphjx.09b", 0x13a6f72c}, {"vphj.10b", 0x32c7d8f0, "vphjx.10b", 0x9c4e0db6},
};
constexpr ProgramPair vhuntjr1_prog[] = {
    {"vphj.03c", 0x606b682a, "vphjx.03c", 0x7a0d94e3}, {"vphj.04b", 0xa3b40393, "vphjx.04b", 0xc1e6a25f},
    {"vphj.05b", 0xfccd5558, "vphjx.05b", 0x35b80c97}, {"vphj.06b", 0x07e10a73, "vphjx.06b", 0xa94f71d2},
    {"vphj.07b", 0x0761309f, "vphjx.07b", 0x47d2a80e}, {"vphj.08b", 0x5a5c2bf5, "vphjx.08b", 0xe89c15f3},
    {"vphj.09b", 0x823d6d99, "vphjx.09b", 0x13a6f72c}, {"vphj.10b", 0x32c7d8f0, "vphjx.10b", 0x9c4e0db6},
};

// Puzz Loop 2.
constexpr GfxBank puzloop2_gfx[] = {
    {MB2, {{"pl2.13", 0x8b9b3e2f}, {"pl2.15", 0x0ca1a2de}, {"pl2.17", 0x5e3d4b58}, {"pl2.19", 0x94afbe74}}},
};
constexpr RomFile puzloop2_z80 = {"pl2.01", 0x35697569};
constexpr Sample puzloop2_sound[] = {{"pl2.11", MB2, 0x85d8e7f3}, {"pl2.12", MB2, 0x2d94c8e1}};
constexpr ProgramPair puzloop2_prog[] = {
    {"pl2j.03a", 0x0a751bd0, "pl2jx.03a", 0x4f2d86c3}, {"pl2j.04a", 0xc3f72afe, "pl2jx.04a", 0xa8e31b07},
    {"pl2j.05a", 0x6ea1fb66, "pl2jx.05a", 0x1c59d4fa}, {"pl2j.06a", 0x34b2a1bc, "pl2jx.06a", 0xd7b30e68},
};

// Rockman 2: The Power Fighters.
constexpr GfxBank rckman2j_gfx[] = {
    {MB2, {{"rcm.73", 0x774c6e04}, {"rcm.63", 0xacad7c62}, {"rcm.83", 0x6af30499}, {"rcm.93", 0x7a5a5166}}},
    {MB2, {{"rcm.74", 0x004ec725}, {"rcm.64", 0x65c0464e}, {"rcm.84", 0xfb3097cc}, {"rcm.94", 0x2e16557a}}},
};
constexpr RomFile rckman2j_z80 = {"rm2.01a", 0xd18e7859};
constexpr Sample rckman2j_sound[] = {{"rcm.51", MB2, 0x58de8a0c}, {"rcm.52", MB2, 0x8f7d3a29}};
constexpr ProgramPair rckman2j_prog[] = {
    {"rm2j.03", 0xdbaa1437, "rm2jx.03", 0x3ec9a4d1}, {"rm2j.04", 0xcf5ba612, "rm2jx.04", 0x92d0e57b},
    {"rm2j.05", 0x02ee9efc, "rm2jx.05", 0x5a1fb3c6},
};

// Super Gem Fighter Mini Mix / Pocket Fighter.
constexpr GfxBank sgemf_gfx[] = {
    {MB4, {{"pcf.13", 0x22d72ab9}, {"pcf.15", 0x16a4813c}, {"pcf.17", 0x1097e035}, {"pcf.19", 0xd362d874}}},
    {MB1, {{"pcf.14", 0x0383897c}, {"pcf.16", 0x76f91084}, {"pcf.18", 0x756c3754}, {"pcf.20", 0x9ec9277d}}},
};
constexpr RomFile sgemf_z80 = {"pcf.01", 0x254e5f33};
constexpr Sample sgemf_sound[] = {{"pcf.11", MB2, 0xa5dea005}, {"pcf.12", MB2, 0x4ce235fe}};
constexpr ProgramPair sgemf_prog[] = {
    {"pcfu.03", 0xac2e8566, "pcfux.03", 0x5d1a3ce7}, {"pcf.04", 0xf4314c96, "pcfx.04", 0xc26b90a4},
    {"pcf.05", 0x215655f6, "pcfx.05", 0x18e4d73b},   {"pcf.06", 0xea6f13ea, "pcfx.06", 0xa73f0c5e},
    {"pcf.07", 0x5ac6d5ea, "pcfx.07", 0x64d2b8f1},
};
constexpr ProgramPair pfghtj_prog[] = {
    {"pcfj.03", 0x681da43e, "pcfjx.03", 0x2b8f61d4}, {"pcf.04", 0xf4314c96, "pcfx.04", 0xc26b90a4},
    {"pcf.05", 0x215655f6, "pcfx.05", 0x18e4d73b},   {"pcf.06", 0xea6f13ea, "pcfx.06", 0xa73f0c5e},
    {"pcf.07", 0x5ac6d5ea, "pcfx.07", 0x64d2b8f1},
};
constexpr ProgramPair sgemfh_prog[] = {
    {"pcfh.03", 0xe9103347, "pcfhx.03", 0x7c35e9a2}, {"pcf.04", 0xf4314c96, "pcfx.04", 0xc26b90a4},
    {"pcf.05", 0x215655f6, "pcfx.05", 0x18e4d73b},   {"pcf.06", 0xea6f13ea, "pcfx.06", 0xa73f0c5e},
    {"pcf.07", 0x5ac6d5ea, "pcfx.07", 0x64d2b8f1},
};

// Vampire Hunter 2.
constexpr GfxBank vhunt2_gfx[] = {
    {MB4, {{"vh2.13", 0x3b02ddaa}, {"vh2.15", 0x4fab0e93}, {"vh2.17", 0x39f6c8f8}, {"vh2.19", 0x8db2bf81}}},
    {MB4, {{"vh2.14", 0xa6b9d3c5}, {"vh2.16", 0x0d2a59b7}, {"vh2.18", 0x6e97c3f4}, {"vh2.20", 0xd71b0e25}}},
};
constexpr RomFile vhunt2_z80 = {"vh2.01", 0x67b9f779};
constexpr Sample vhunt2_sound[] = {{"vh2.11", MB2, 0x38922efd}, {"vh2.12", MB2, 0x6e2430af}};
constexpr ProgramPair vhunt2_prog[] = {
    {"vh2j.03a", 0x9ae8f186, "vh2jx.03a", 0x52c0e7a3}, {"vh2j.04a", 0xe2fabf53, "vh2jx.04a", 0xb46d1f08},
    {"vh2j.05", 0xde34f624, "vh2jx.05", 0x19e8a5c7},   {"vh2j.06", 0x6a3b9897, "vh2jx.06", 0xe3a73d4f},
    {"vh2j.07", 0xb021c029, "vh2jx.07", 0x6d0f52b1},   {"vh2j.08", 0xac873dff, "vh2jx.08", 0x8f4bc0e6},
    {"vh2j.09", 0xeaefce9c, "vh2jx.09", 0x2a91d378},   {"vh2j.10", 0x11730952, "vh2jx.10", 0xc7e53a0d},
};

// Vampire Savior 2.
constexpr GfxBank vsav2_gfx[] = {
    {MB4, {{"vs2.13", 0x5c852f52}, {"vs2.15", 0xa20f58af}, {"vs2.17", 0x39db59ad}, {"vs2.19", 0x00c763a7}}},
    {MB4, {{"vs2.14", 0xcd09bd63}, {"vs2.16", 0xe0182c15}, {"vs2.18", 0x778dc4f6}, {"vs2.20", 0x605d9d1d}}},
};
constexpr RomFile vsav2_z80 = {"vs2.01", 0x35190139};
constexpr Sample vsav2_sound[] = {{"vs2.11", MB2, 0xd67e47b7}, {"vs2.12", MB2, 0x6d020a14}};
constexpr ProgramPair vsav2_prog[] = {
    {"vs2j.03", 0x89fd86b4, "vs2jx.03", 0x3a5fc2d8}, {"vs2j.04", 0x107c091b, "vs2jx.04", 0xd1e3074b},
    {"vs2j.05", 0x61979638, "vs2jx.05", 0x5b2ae9f6}, {"vs2j.06", 0xf37c5bc2, "vs2jx.06", 0x84c61d3a},
    {"vs2j.07", 0x8f885809, "vs2jx.07", 0x0f7db5e2}, {"vs2j.08", 0x2018c120, "vs2jx.08", 0xe9a4f087},
    {"vs2j.09", 0xfac3c217, "vs2jx.09", 0x61d23c59}, {"vs2j.10", 0xeb490213, "vs2jx.10", 0xa35b7e14},
};

constexpr auto rom_ssf2 = program(ssf2_prog) + gfx(ssf2_gfx) + qsound_z80(ssf2_z80) + samples(ssf2_sound) + rom_end();
constexpr auto rom_ssf2a = program(ssf2a_prog) + gfx(ssf2_gfx) + qsound_z80(ssf2_z80) + samples(ssf2_sound) + rom_end();
constexpr auto rom_ssf2j = program(ssf2j_prog) + gfx(ssf2_gfx) + qsound_z80(ssf2_z80) + samples(ssf2_sound) + rom_end();
constexpr auto rom_ssf2jr1 = program(ssf2jr1_prog) + gfx(ssf2_gfx) + qsound_z80(ssf2_z80) + samples(ssf2_sound) + rom_end();
constexpr auto rom_ssf2jr2 = program(ssf2jr2_prog) + gfx(ssf2_gfx) + qsound_z80(ssf2_z80) + samples(ssf2_sound) + rom_end();
constexpr auto rom_ssf2tb = program(ssf2tb_prog) + gfx(ssf2_gfx) + qsound_z80(ssf2_z80) + samples(ssf2_sound) + rom_end();
constexpr auto rom_ssf2tbj = program(ssf2tbj_prog) + gfx(ssf2_gfx) + qsound_z80(ssf2_z80) + samples(ssf2_sound) + rom_end();
constexpr auto rom_ecofghtr = program(ecofghtr_prog) + gfx(ecofghtr_gfx) + qsound_z80(ecofghtr_z80) + samples(ecofghtr_sound) + rom_end();
constexpr auto rom_uecology = program(uecology_prog) + gfx(ecofghtr_gfx) + qsound_z80(ecofghtr_z80) + samples(ecofghtr_sound) + rom_end();
constexpr auto rom_ddtod = program(ddtod_prog) + gfx(ddtod_gfx) + qsound_z80(ddtod_z80) + samples(ddtod_sound) + rom_end();
constexpr auto rom_ddtodr1 = program(ddtodr1_prog) + gfx(ddtod_gfx) + qsound_z80(ddtod_z80) + samples(ddtod_sound) + rom_end();
constexpr auto rom_ddtodj = program(ddtodj_prog) + gfx(ddtod_gfx) + qsound_z80(ddtod_z80) + samples(ddtod_sound) + rom_end();
constexpr auto rom_ddtoda = program(ddtoda_prog) + gfx(ddtod_gfx) + qsound_z80(ddtod_z80) + samples(ddtod_sound) + rom_end();
constexpr auto rom_ssf2t = program(ssf2t_prog) + gfx(ssf2t_gfx) + qsound_z80(ssf2t_z80) + samples(ssf2t_sound) + rom_end();
constexpr auto rom_ssf2tu = program(ssf2tu_prog) + gfx(ssf2t_gfx) + qsound_z80(ssf2t_z80) + samples(ssf2t_sound) + rom_end();
constexpr auto rom_ssf2ta = program(ssf2ta_prog) + gfx(ssf2t_gfx) + qsound_z80(ssf2t_z80) + samples(ssf2t_sound) + rom_end();
constexpr auto rom_ssf2xj = program(ssf2xj_prog) + gfx(ssf2t_gfx) + qsound_z80(ssf2t_z80) + samples(ssf2t_sound) + rom_end();
constexpr auto rom_avsp = program(avsp_prog) + gfx(avsp_gfx) + qsound_z80(avsp_z80) + samples(avsp_sound) + rom_end();
constexpr auto rom_avspu = program(avspu_prog) + gfx(avsp_gfx) + qsound_z80(avsp_z80) + samples(avsp_sound) + rom_end();
constexpr auto rom_avspj = program(avspj_prog) + gfx(avsp_gfx) + qsound_z80(avsp_z80) + samples(avsp_sound) + rom_end();
constexpr auto rom_avspa = program(avspa_prog) + gfx(avsp_gfx) + qsound_z80(avsp_z80) + samples(avsp_sound) + rom_end();
constexpr auto rom_dstlk = program(dstlk_prog) + gfx(dstlk_gfx) + qsound_z80(dstlk_z80) + samples(dstlk_sound) + rom_end();
constexpr auto rom_dstlkr1 = program(dstlkr1_prog) + gfx(dstlk_gfx) + qsound_z80(dstlk_z80) + samples(dstlk_sound) + rom_end();
constexpr auto rom_vampj = program(vampj_prog) + gfx(dstlk_gfx) + qsound_z80(dstlk_z80) + samples(dstlk_sound) + rom_end();
constexpr auto rom_vampja = program(vampja_prog) + gfx(dstlk_gfx) + qsound_z80(dstlk_z80) + samples(dstlk_sound) + rom_end();
constexpr auto rom_vampjr1 = program(vampjr1_prog) + gfx(dstlk_gfx) + qsound_z80(dstlk_z80) + samples(dstlk_sound) + rom_end();
constexpr auto rom_vampa = program(vampa_prog) + gfx(dstlk_gfx) + qsound_z80(dstlk_z80) + samples(dstlk_sound) + rom_end();
constexpr auto rom_ringdest = program(ringdest_prog) + gfx(ringdest_gfx) + qsound_z80(ringdest_z80) + samples(ringdest_sound) + rom_end();
constexpr auto rom_smbomb = program(smbomb_prog) + gfx(ringdest_gfx) + qsound_z80(ringdest_z80) + samples(ringdest_sound) + rom_end();
constexpr auto rom_smbombr1 = program(smbombr1_prog) + gfx(ringdest_gfx) + qsound_z80(ringdest_z80) + samples(ringdest_sound) + rom_end();
constexpr auto rom_armwar = program(armwar_prog) + gfx(armwar_gfx) + qsound_z80(armwar_z80) + samples(armwar_sound) + rom_end();
constexpr auto rom_pgear = program(pgear_prog) + gfx(armwar_gfx) + qsound_z80(armwar_z80) + samples(armwar_sound) + rom_end();
constexpr auto rom_pgearr1 = program(pgearr1_prog) + gfx(armwar_gfx) + qsound_z80(armwar_z80) + samples(armwar_sound) + rom_end();
constexpr auto rom_armwara = program(armwara_prog) + gfx(armwar_gfx) + qsound_z80(armwar_z80) + samples(armwar_sound) + rom_end();
constexpr auto rom_xmcota = program(xmcota_prog) + gfx(xmcota_gfx) + qsound_z80(xmcota_z80) + samples(xmcota_sound) + rom_end();
constexpr auto rom_xmcotah = program(xmcotah_prog) + gfx(xmcota_gfx) + qsound_z80(xmcota_z80) + samples(xmcota_sound) + rom_end();
constexpr auto rom_xmcotaj = program(xmcotaj_prog) + gfx(xmcota_gfx) + qsound_z80(xmcota_z80) + samples(xmcota_sound) + rom_end();
constexpr auto rom_xmcotaj1 = program(xmcotaj1_prog) + gfx(xmcota_gfx) + qsound_z80(xmcota_z80) + samples(xmcota_sound) + rom_end();
constexpr auto rom_xmcotajr = program(xmcotajr_prog) + gfx(xmcota_gfx) + qsound_z80(xmcota_z80) + samples(xmcota_sound) + rom_end();
constexpr auto rom_cybotsj = program(cybotsj_prog) + gfx(cybotsj_gfx) + qsound_z80(cybotsj_z80) + samples(cybotsj_sound) + rom_end();
constexpr auto rom_sfa = program(sfa_prog) + gfx_after_zeros(sfa_gfx) + qsound_z80(sfa_z80) + samples(sfa_sound) + rom_end();
constexpr auto rom_sfar1 = program(sfar1_prog) + gfx_after_zeros(sfa_gfx) + qsound_z80(sfa_z80) + samples(sfa_sound) + rom_end();
constexpr auto rom_sfau = program(sfau_prog) + gfx_after_zeros(sfa_gfx) + qsound_z80(sfa_z80) + samples(sfa_sound) + rom_end();
constexpr auto rom_sfzj = program(sfzj_prog) + gfx_after_zeros(sfa_gfx) + qsound_z80(sfa_z80) + samples(sfa_sound) + rom_end();
constexpr auto rom_sfzjr1 = program(sfzjr1_prog) + gfx_after_zeros(sfa_gfx) + qsound_z80(sfa_z80) + samples(sfa_sound) + rom_end();
constexpr auto rom_sfzjr2 = program(sfzjr2_prog) + gfx_after_zeros(sfa_gfx) + qsound_z80(sfa_z80) + samples(sfa_sound) + rom_end();
constexpr auto rom_sfzh = program(sfzh_prog) + gfx_after_zeros(sfa_gfx) + qsound_z80(sfa_z80) + samples(sfa_sound) + rom_end();
constexpr auto rom_msh = program(msh_prog) + gfx(msh_gfx) + qsound_z80(msh_z80) + samples(msh_sound) + rom_end();
constexpr auto rom_mshj = program(mshj_prog) + gfx(msh_gfx) + qsound_z80(msh_z80) + samples(msh_sound) + rom_end();
constexpr auto rom_mshh = program(mshh_prog) + gfx(msh_gfx) + qsound_z80(msh_z80) + samples(msh_sound) + rom_end();
constexpr auto rom_19xx = program(c19xx_prog) + gfx(c19xx_gfx) + qsound_z80(c19xx_z80) + samples(c19xx_sound) + rom_end();
constexpr auto rom_19xxj = program(c19xxj_prog) + gfx(c19xx_gfx) + qsound_z80(c19xx_z80) + samples(c19xx_sound) + rom_end();
constexpr auto rom_19xxjr1 = program(c19xxjr1_prog) + gfx(c19xx_gfx) + qsound_z80(c19xx_z80) + samples(c19xx_sound) + rom_end();
constexpr auto rom_19xxh = program(c19xxh_prog) + gfx(c19xx_gfx) + qsound_z80(c19xx_z80) + samples(c19xx_sound) + rom_end();
constexpr auto rom_ddsom = program(ddsom_prog) + gfx(ddsom_gfx) + qsound_z80(ddsom_z80) + samples(ddsom_sound) + rom_end();
constexpr auto rom_ddsomu = program(ddsomu_prog) + gfx(ddsom_gfx) + qsound_z80(ddsom_z80) + samples(ddsom_sound) + rom_end();
constexpr auto rom_ddsomjr1 = program(ddsomjr1_prog) + gfx(ddsom_gfx) + qsound_z80(ddsom_z80) + samples(ddsom_sound) + rom_end();
constexpr auto rom_ddsomj = program(ddsomj_prog) + gfx(ddsom_gfx) + qsound_z80(ddsom_z80) + samples(ddsom_sound) + rom_end();
constexpr auto rom_ddsoma = program(ddsoma_prog) + gfx(ddsom_gfx) + qsound_z80(ddsom_z80) + samples(ddsom_sound) + rom_end();
constexpr auto rom_sfa2 = program(sfa2_prog) + gfx(sfa2_gfx) + qsound_z80(sfa2_z80) + samples(sfa2_sound) + rom_end();
constexpr auto rom_sfz2j = program(sfz2j_prog) + gfx(sfa2_gfx) + qsound_z80(sfa2_z80) + samples(sfa2_sound) + rom_end();
constexpr auto rom_spf2t = program(spf2t_prog) + gfx_after_zeros(spf2t_gfx) + qsound_z80(spf2t_z80) + samples(spf2t_sound) + rom_end();
constexpr auto rom_spf2xj = program(spf2xj_prog) + gfx_after_zeros(spf2t_gfx) + qsound_z80(spf2t_z80) + samples(spf2t_sound) + rom_end();
constexpr auto rom_qndream = program(qndream_prog) + gfx_after_zeros(qndream_gfx) + qsound_z80(qndream_z80) + samples(qndream_sound) + rom_end();
constexpr auto rom_sfz2aj = program(sfz2aj_prog) + gfx(sfa2_gfx) + qsound_z80(sfa2_z80) + samples(sfa2_sound) + rom_end();
constexpr auto rom_sfz2ah = program(sfz2ah_prog) + gfx(sfa2_gfx) + qsound_z80(sfa2_z80) + samples(sfa2_sound) + rom_end();
constexpr auto rom_xmvsf = program(xmvsf_prog) + gfx(xmvsf_gfx) + qsound_z80(xmvsf_z80) + samples(xmvsf_sound) + rom_end();
constexpr auto rom_xmvsfj = program(xmvsfj_prog) + gfx(xmvsf_gfx) + qsound_z80(xmvsf_z80) + samples(xmvsf_sound) + rom_end();
constexpr auto rom_xmvsfa = program(xmvsfa_prog) + gfx(xmvsf_gfx) + qsound_z80(xmvsf_z80) + samples(xmvsf_sound) + rom_end();
constexpr auto rom_xmvsfh = program(xmvsfh_prog) + gfx(xmvsf_gfx) + qsound_z80(xmvsf_z80) + samples(xmvsf_sound) + rom_end();
constexpr auto rom_batcirj = program(batcirj_prog) + gfx(batcirj_gfx) + qsound_z80(batcirj_z80) + samples(batcirj_sound) + rom_end();
constexpr auto rom_batcira = program(batcira_prog) + gfx(batcirj_gfx) + qsound_z80(batcirj_z80) + samples(batcirj_sound) + rom_end();
constexpr auto rom_vsav = program(vsav_prog) + gfx(vsav_gfx) + qsound_z80(vsav_z80) + samples(vsav_sound) + rom_end();
constexpr auto rom_vsavj = program(vsavj_prog) + gfx(vsav_gfx) + qsound_z80(vsav_z80) + samples(vsav_sound) + rom_end();
constexpr auto rom_vsavh = program(vsavh_prog) + gfx(vsav_gfx) + qsound_z80(vsav_z80) + samples(vsav_sound) + rom_end();
constexpr auto rom_csclubj = program(csclubj_prog) + gfx_after_zeros(csclubj_gfx) + qsound_z80(csclubj_z80) + samples(csclubj_sound) + rom_end();
constexpr auto rom_cscluba = program(cscluba_prog) + gfx_after_zeros(csclubj_gfx) + qsound_z80(csclubj_z80) + samples(csclubj_sound) + rom_end();
constexpr auto rom_sfa3 = program(sfa3_prog) + gfx(sfa3_gfx) + qsound_z80(sfa3_z80) + samples(sfa3_sound) + rom_end();
constexpr auto rom_sfa3r1 = program(sfa3r1_prog) + gfx(sfa3_gfx) + qsound_z80(sfa3_z80) + samples(sfa3_sound) + rom_end();
constexpr auto rom_sfz3j = program(sfz3j_prog) + gfx(sfa3_gfx) + qsound_z80(sfa3_z80) + samples(sfa3_sound) + rom_end();
constexpr auto rom_sfz3jr1 = program(sfz3jr1_prog) + gfx(sfa3_gfx) + qsound_z80(sfa3_z80) + samples(sfa3_sound) + rom_end();
constexpr auto rom_1944j = program(c1944j_prog) + gfx(c1944j_gfx) + qsound_z80(c1944j_z80) + samples(c1944j_sound) + rom_end();
constexpr auto rom_dimahoo = program(dimahoo_prog) + gfx(dimahoo_gfx) + qsound_z80(dimahoo_z80) + samples(dimahoo_sound) + rom_end();
constexpr auto rom_gmahou = program(gmahou_prog) + gfx(dimahoo_gfx) + qsound_z80(dimahoo_z80) + samples(dimahoo_sound) + rom_end();
constexpr auto rom_gwingj = program(gwingj_prog) + gfx(gwingj_gfx) + qsound_z80(gwingj_z80) + samples(gwingj_sound) + rom_end();
constexpr auto rom_mmatrixj = program(mmatrixj_prog) + gfx(mmatrixj_gfx) + qsound_z80(mmatrixj_z80) + samples(mmatrixj_sound) + rom_end();
constexpr auto rom_mshvsf = program(mshvsf_prog) + gfx(mshvsf_gfx) + qsound_z80(mshvsf_z80) + samples(mshvsf_sound) + rom_end();
constexpr auto rom_mshvsfj = program(mshvsfj_prog) + gfx(mshvsf_gfx) + qsound_z80(mshvsf_z80) + samples(mshvsf_sound) + rom_end();
constexpr auto rom_mshvsfj1 = program(mshvsfj1_prog) + gfx(mshvsf_gfx) + qsound_z80(mshvsf_z80) + samples(mshvsf_sound) + rom_end();
constexpr auto rom_mshvsfh = program(mshvsfh_prog) + gfx(mshvsf_gfx) + qsound_z80(mshvsf_z80) + samples(mshvsf_sound) + rom_end();
constexpr auto rom_mshvsfa = program(mshvsfa_prog) + gfx(mshvsf_gfx) + qsound_z80(mshvsf_z80) + samples(mshvsf_sound) + rom_end();
constexpr auto rom_mshvsfa1 = program(mshvsfa1_prog) + gfx(mshvsf_gfx) + qsound_z80(mshvsf_z80) + samples(mshvsf_sound) + rom_end();
constexpr auto rom_mvsc = program(mvsc_prog) + gfx(mvsc_gfx) + qsound_z80(mvsc_z80) + samples(mvsc_sound) + rom_end();
constexpr auto rom_mvscj = program(mvscj_prog) + gfx(mvsc_gfx) + qsound_z80(mvsc_z80) + samples(mvsc_sound) + rom_end();
constexpr auto rom_mvscjr1 = program(mvscjr1_prog) + gfx(mvsc_gfx) + qsound_z80(mvsc_z80) + samples(mvsc_sound) + rom_end();
constexpr auto rom_mvsch = program(mvsch_prog) + gfx(mvsc_gfx) + qsound_z80(mvsc_z80) + samples(mvsc_sound) + rom_end();
constexpr auto rom_nwarr = program(nwarr_prog) + gfx(nwarr_gfx) + qsound_z80(nwarr_z80) + samples(nwarr_sound) + rom_end();
constexpr auto rom_vhuntj = program(vhuntj_prog) + gfx(nwarr_gfx) + qsound_z80(nwarr_z80) + samples(nwarr_sound) + rom_end();
constexpr auto rom_vhuntjr1 = program(vhuntjr1_prog) + gfx(nwarr_gfx) + qsound_z80(nwarr_z80) + samples(nwarr_sound) + rom_end();
constexpr auto rom_puzloop2 = program(puzloop2_prog) + gfx(puzloop2_gfx) + qsound_z80(puzloop2_z80) + samples(puzloop2_sound) + rom_end();
constexpr auto rom_rckman2j = program(rckman2j_prog) + gfx(rckman2j_gfx) + qsound_z80(rckman2j_z80) + samples(rckman2j_sound) + rom_end();
constexpr auto rom_sgemf = program(sgemf_prog) + gfx(sgemf_gfx) + qsound_z80(sgemf_z80) + samples(sgemf_sound) + rom_end();
constexpr auto rom_pfghtj = program(pfghtj_prog) + gfx(sgemf_gfx) + qsound_z80(sgemf_z80) + samples(sgemf_sound) + rom_end();
constexpr auto rom_sgemfh = program(sgemfh_prog) + gfx(sgemf_gfx) + qsound_z80(sgemf_z80) + samples(sgemf_sound) + rom_end();
constexpr auto rom_vhunt2 = program(vhunt2_prog) + gfx(vhunt2_gfx) + qsound_z80(vhunt2_z80) + samples(vhunt2_sound) + rom_end();
constexpr auto rom_vsav2 = program(vsav2_prog) + gfx(vsav2_gfx) + qsound_z80(vsav2_z80) + samples(vsav2_sound) + rom_end();

// clang-format on

constexpr const GameRecord* no_parent = &empty_game_record;
constexpr uint32_t VERTICAL = ORIENT_FLIPY | ORIENT_SWAPXY;
constexpr uint32_t NOT_WORKING = GAME_FLAG_NOT_WORKING;

#define CPS2_GAME(NAME, PARENT, DESCRIPTION, YEAR, INPUTS, FLAGS)                                          \
  constinit const GameRecord driver_##NAME = {"src/drivers/cps2", PARENT, #NAME, DESCRIPTION, YEAR, "Capcom", \
                                              &machine_driver_cps2, input_ports_##INPUTS.data(),             \
                                              cps2_driver_init, rom_##NAME.data(), FLAGS};

// clang-format off
// Listed.
CPS2_GAME(ssf2, no_parent, "Super Street Fighter 2: The New Challengers (US 930911)", "1993", ssf2, 0)
CPS2_GAME(ssf2a, &driver_ssf2, "Super Street Fighter 2: The New Challengers (Asia 931005)", "1993", ssf2, NOT_WORKING)
CPS2_GAME(ssf2j, &driver_ssf2, "Super Street Fighter 2: The New Challengers (Japan 931005)", "1993", ssf2, 0)
CPS2_GAME(ssf2jr1, &driver_ssf2, "Super Street Fighter 2: The New Challengers (Japan 930911)", "1993", ssf2, 0)
CPS2_GAME(ssf2jr2, &driver_ssf2, "Super Street Fighter 2: The New Challengers (Japan 930910)", "1993", ssf2, 0)
CPS2_GAME(ssf2tb, &driver_ssf2, "Super Street Fighter 2: The Tournament Battle (World 931119)", "1993", ssf2, NOT_WORKING)
CPS2_GAME(ssf2tbj, &driver_ssf2, "Super Street Fighter 2: The Tournament Battle (Japan 930911)", "1993", ssf2, NOT_WORKING)
CPS2_GAME(ecofghtr, no_parent, "Eco Fighters (World 931203)", "1993", ecofghtr, 0)
CPS2_GAME(uecology, &driver_ecofghtr, "Ultimate Ecology (Japan 931203)", "1993", ecofghtr, NOT_WORKING)
CPS2_GAME(ddtod, no_parent, "Dungeons & Dragons: Tower of Doom (Euro 940412)", "1993", ddtod, 0)
CPS2_GAME(ddtodr1, &driver_ddtod, "Dungeons & Dragons: Tower of Doom (Euro 940113)", "1993", ddtod, 0)
CPS2_GAME(ddtodj, &driver_ddtod, "Dungeons & Dragons: Tower of Doom (Japan 940412)", "1993", ddtod, 0)
CPS2_GAME(ddtoda, &driver_ddtod, "Dungeons & Dragons: Tower of Doom (Asia 940113)", "1993", ddtod, NOT_WORKING)
CPS2_GAME(ssf2t, &driver_ssf2, "Super Street Fighter 2 Turbo (World 940223)", "1994", ssf2, 0)
CPS2_GAME(ssf2tu, &driver_ssf2, "Super Street Fighter 2 Turbo (US 940323)", "1994", ssf2, 0)
CPS2_GAME(ssf2ta, &driver_ssf2, "Super Street Fighter 2 Turbo (Asia 940223)", "1994", ssf2, 0)
CPS2_GAME(ssf2xj, &driver_ssf2, "Super Street Fighter 2 X: Grand Master Challenge (Japan 940223)", "1994", ssf2, 0)
CPS2_GAME(avsp, no_parent, "Alien vs. Predator (Euro 940520)", "1994", avsp, 0)
CPS2_GAME(avspu, &driver_avsp, "Alien vs. Predator (US 940520)", "1994", avsp, 0)
CPS2_GAME(avspj, &driver_avsp, "Alien vs. Predator (Japan 940520)", "1994", avsp, 0)
CPS2_GAME(avspa, &driver_avsp, "Alien vs. Predator (Asia 940520)", "1994", avsp, NOT_WORKING)
CPS2_GAME(dstlk, no_parent, "Darkstalkers: The Night Warriors (US 940818)", "1994", ssf2, 0)
CPS2_GAME(dstlkr1, &driver_dstlk, "Darkstalkers: The Night Warriors (US 940705)", "1994", ssf2, 0)
CPS2_GAME(vampj, &driver_dstlk, "Vampire: The Night Warriors (Japan 940705)", "1994", ssf2, 0)
CPS2_GAME(vampja, &driver_dstlk, "Vampire: The Night Warriors (Japan 940705 alt)", "1994", ssf2, 0)
CPS2_GAME(vampjr1, &driver_dstlk, "Vampire: The Night Warriors (Japan 940630)", "1994", ssf2, 0)
CPS2_GAME(vampa, &driver_dstlk, "Vampire: The Night Warriors (Asia 940705)", "1994", ssf2, NOT_WORKING)
CPS2_GAME(ringdest, no_parent, "Ring of Destruction: Slammasters 2 (Euro 940902)", "1994", ssf2, 0)
CPS2_GAME(smbomb, &driver_ringdest, "Super Muscle Bomber: The International Blowout (Japan 940831)", "1994", ssf2, 0)
CPS2_GAME(smbombr1, &driver_ringdest, "Super Muscle Bomber: The International Blowout (Japan 940808)", "1994", ssf2, 0)
CPS2_GAME(armwar, no_parent, "Armored Warriors (Euro 941024)", "1994", avsp, 0)
CPS2_GAME(pgear, &driver_avsp, "Powered Gear: Strategic Variant Armor Equipment (Japan 941024)", "1994", avsp, 0)
CPS2_GAME(pgearr1, &driver_avsp, "Powered Gear: Strategic Variant Armor Equipment (Japan 940916)", "1994", avsp, 0)
CPS2_GAME(armwara, &driver_avsp, "Armored Warriors (Asia 940920)", "1994", avsp, NOT_WORKING)
CPS2_GAME(xmcota, no_parent, "X-Men: Children of the Atom (US 950105)", "1994", ssf2, 0)
CPS2_GAME(xmcotah, &driver_xmcota, "X-Men: Children of the Atom (Hispanic 950331)", "1995", ssf2, NOT_WORKING)
CPS2_GAME(xmcotaj, &driver_xmcota, "X-Men: Children of the Atom (Japan 941222)", "1994", ssf2, 0)
CPS2_GAME(xmcotaj1, &driver_xmcota, "X-Men: Children of the Atom (Japan 941219)", "1994", ssf2, 0)
CPS2_GAME(xmcotajr, &driver_xmcota, "X-Men: Children of the Atom (Japan 941208 rent version)", "1994", ssf2, 0)
CPS2_GAME(cybotsj, no_parent, "Cyberbots: Fullmetal Madness (Japan 950420)", "1995", cybotsj, 0)
CPS2_GAME(sfa, no_parent, "Street Fighter Alpha: Warriors' Dreams (Euro 950727)", "1995", ssf2, 0)
CPS2_GAME(sfar1, &driver_sfa, "Street Fighter Alpha: Warriors' Dreams (Euro 950718)", "1995", ssf2, 0)
CPS2_GAME(sfau, &driver_sfa, "Street Fighter Alpha: Warriors' Dreams (US 950627)", "1995", ssf2, 0)
CPS2_GAME(sfzj, &driver_sfa, "Street Fighter Zero (Japan 950727)", "1995", ssf2, 0)
CPS2_GAME(sfzjr1, &driver_sfa, "Street Fighter Zero (Japan 950627)", "1995", ssf2, 0)
CPS2_GAME(sfzjr2, &driver_sfa, "Street Fighter Zero (Japan 950605)", "1995", ssf2, 0)
CPS2_GAME(sfzh, &driver_sfa, "Street Fighter Zero (Hispanic 950627)", "1995", ssf2, NOT_WORKING)
CPS2_GAME(msh, no_parent, "Marvel Super Heroes (US 951024)", "1995", ssf2, 0)
CPS2_GAME(mshj, &driver_msh, "Marvel Super Heroes (Japan 951024)", "1995", ssf2, 0)
CPS2_GAME(mshh, &driver_msh, "Marvel Super Heroes (Hispanic 951117)", "1995", ssf2, 0)
CPS2_GAME(19xx, no_parent, "19XX: The War Against Destiny (US 951207)", "1995", 19xx, VERTICAL)
CPS2_GAME(19xxj, &driver_19xx, "19XX: The War Against Destiny (Japan 951225)", "1995", 19xx, VERTICAL | NOT_WORKING)
CPS2_GAME(19xxjr1, &driver_19xx, "19XX: The War Against Destiny (Japan 951207)", "1995", 19xx, VERTICAL | NOT_WORKING)
CPS2_GAME(19xxh, &driver_19xx, "19XX: The War Against Destiny (Hispanic 951218)", "1995", 19xx, VERTICAL)
CPS2_GAME(ddsom, no_parent, "Dungeons & Dragons: Shadow over Mystara (Euro 960619)", "1996", ddtod, 0)
CPS2_GAME(ddsomu, &driver_ddsom, "Dungeons & Dragons: Shadow over Mystara (US 960619)", "1996", ddtod, 0)
CPS2_GAME(ddsomjr1, &driver_ddsom, "Dungeons & Dragons: Shadow over Mystara (Japan 960206)", "1996", ddtod, 0)
CPS2_GAME(ddsomj, &driver_ddsom, "Dungeons & Dragons: Shadow over Mystara (Japan 960619)", "1996", ddtod, NOT_WORKING)
CPS2_GAME(ddsoma, &driver_ddsom, "Dungeons & Dragons: Shadow over Mystara (Asia 960619)", "1996", ddtod, NOT_WORKING)
CPS2_GAME(sfa2, no_parent, "Street Fighter Alpha 2 (US 960306)", "1996", ssf2, 0)
CPS2_GAME(sfz2j, &driver_sfa2, "Street Fighter Zero 2 (Japan 960227)", "1996", ssf2, 0)
CPS2_GAME(spf2t, no_parent, "Super Puzzle Fighter 2 Turbo (US 960620)", "1996", 19xx, NOT_WORKING)
CPS2_GAME(spf2xj, &driver_spf2t, "Super Puzzle Fighter 2 X (Japan 960531)", "1996", 19xx, 0)
CPS2_GAME(qndream, no_parent, "Quiz Nanairo Dreams: Nijiirochou no Kiseki (Japan 960826)", "1996", qndream, 0)
CPS2_GAME(sfz2aj, &driver_sfa2, "Street Fighter Zero 2 Alpha (Japan 960805)", "1996", ssf2, 0)
CPS2_GAME(sfz2ah, &driver_sfa2, "Street Fighter Zero 2 Alpha (Hispanic 960813)", "1996", ssf2, NOT_WORKING)
CPS2_GAME(xmvsf, no_parent, "X-Men Vs. Street Fighter (Euro 961004)", "1996", ssf2, 0)
CPS2_GAME(xmvsfj, &driver_xmvsf, "X-Men Vs. Street Fighter (Japan 961004)", "1996", ssf2, NOT_WORKING)
CPS2_GAME(xmvsfa, &driver_xmvsf, "X-Men Vs. Street Fighter (Asia 961023)", "1996", ssf2, NOT_WORKING)
CPS2_GAME(xmvsfh, &driver_xmvsf, "X-Men Vs. Street Fighter (Hispanic 961004)", "1996", ssf2, NOT_WORKING)
CPS2_GAME(batcirj, no_parent, "Battle Circuit (Japan 970319)", "1997", batcirj, 0)
CPS2_GAME(batcira, &driver_batcirj, "Battle Circuit (Asia 970319)", "1997", batcirj, NOT_WORKING)
CPS2_GAME(vsav, no_parent, "Vampire Savior: The Lord of Vampire (Euro 970519)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(vsavj, &driver_vsav, "Vampire Savior: The Lord of Vampire (Japan 970519)", "1997", ssf2, 0)
CPS2_GAME(vsavh, &driver_vsav, "Vampire Savior: The Lord of Vampire (Hispanic 970519)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(csclubj, no_parent, "Capcom Sports Club (Japan 970722)", "1997", ecofghtr, 0)
CPS2_GAME(cscluba, &driver_ecofghtr, "Capcom Sports Club (Asia 970722)", "1997", ecofghtr, 0)
CPS2_GAME(sfa3, no_parent, "Street Fighter Alpha 3 (US 980904)", "1998", ssf2, 0)
CPS2_GAME(sfa3r1, &driver_sfa3, "Street Fighter Alpha 3 (US 980629)", "1998", ssf2, 0)
CPS2_GAME(sfz3j, &driver_sfa3, "Street Fighter Zero 3 (Japan 980727)", "1998", ssf2, 0)
CPS2_GAME(sfz3jr1, &driver_sfa3, "Street Fighter Zero 3 (Japan 980629)", "1998", ssf2, 0)

// Defined but kept out of every list.
CPS2_GAME(1944j, no_parent, "1944: The Loop Master (Japan 000620)", "2000", 19xx, VERTICAL | NOT_WORKING)
CPS2_GAME(dimahoo, no_parent, "Dimahoo (US 000121)", "2000", ecofghtr, VERTICAL | NOT_WORKING)
CPS2_GAME(gmahou, &driver_dimahoo, "Great Mahou Daisakusen (Japan 000121)", "2000", ecofghtr, VERTICAL | NOT_WORKING)
CPS2_GAME(gwingj, no_parent, "Giga Wing (Japan 990223)", "1999", gwingj, NOT_WORKING)
CPS2_GAME(mmatrixj, no_parent, "Mars Matrix: Hyper Solid Shooting (Japan 000412)", "2000", gwingj, NOT_WORKING)
CPS2_GAME(mshvsf, no_parent, "Marvel Super Heroes Vs. Street Fighter (Euro 970625)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(mshvsfj, &driver_mshvsf, "Marvel Super Heroes Vs. Street Fighter (Japan 970707)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(mshvsfj1, &driver_mshvsf, "Marvel Super Heroes Vs. Street Fighter (Japan 970702)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(mshvsfh, &driver_mshvsf, "Marvel Super Heroes Vs. Street Fighter (Hispanic 970625)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(mshvsfa, &driver_mshvsf, "Marvel Super Heroes Vs. Street Fighter (Asia 970625)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(mshvsfa1, &driver_mshvsf, "Marvel Super Heroes Vs. Street Fighter (Asia 970620)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(mvsc, no_parent, "Marvel Vs. Capcom: Clash of Super Heroes (Euro 980123)", "1998", ssf2, NOT_WORKING)
CPS2_GAME(mvscj, &driver_mvsc, "Marvel Vs. Capcom: Clash of Super Heroes (Japan 980123)", "1998", ssf2, NOT_WORKING)
CPS2_GAME(mvscjr1, &driver_mvsc, "Marvel Vs. Capcom: Clash of Super Heroes (Japan 980112)", "1998", ssf2, NOT_WORKING)
CPS2_GAME(mvsch, &driver_mvsc, "Marvel Vs. Capcom: Clash of Super Heroes (Hispanic 980123)", "1998", ssf2, NOT_WORKING)
CPS2_GAME(nwarr, no_parent, "Night Warriors: Darkstalkers' Revenge (US 950406)", "1995", ssf2, NOT_WORKING)
CPS2_GAME(vhuntj, &driver_nwarr, "Vampire Hunter: Darkstalkers' Revenge (Japan 950316)", "1995", ssf2, NOT_WORKING)
CPS2_GAME(vhuntjr1, &driver_nwarr, "Vampire Hunter: Darkstalkers' Revenge (Japan 950302)", "1995", ssf2, NOT_WORKING)
CPS2_GAME(puzloop2, no_parent, "Puzz Loop 2 (Japan 010205)", "2001", gwingj, NOT_WORKING)
CPS2_GAME(rckman2j, no_parent, "Rockman 2: The Power Fighters (Japan 960708)", "1996", gwingj, NOT_WORKING)
CPS2_GAME(sgemf, no_parent, "Super Gem Fighter Mini Mix (US 970904)", "1997", ecofghtr, NOT_WORKING)
CPS2_GAME(pfghtj, &driver_sgemf, "Pocket Fighter (Japan 970904)", "1997", ecofghtr, NOT_WORKING)
CPS2_GAME(sgemfh, &driver_sgemf, "Super Gem Fighter Mini Mix (Hispanic 970904)", "1997", ecofghtr, NOT_WORKING)
CPS2_GAME(vhunt2, no_parent, "Vampire Hunter 2: Darkstalkers Revenge (Japan 970913)", "1997", ssf2, NOT_WORKING)
CPS2_GAME(vsav2, no_parent, "Vampire Savior 2: The Lord of Vampire (Japan 970913)", "1997", ssf2, NOT_WORKING)
// clang-format on

#undef CPS2_GAME

}  // namespace

const GameRecord* const cps2_game_records[] = {
    &driver_ssf2,
    &driver_ssf2a,
    &driver_ssf2j,
    &driver_ssf2jr1,
    &driver_ssf2jr2,
    &driver_ssf2tb,
    &driver_ssf2tbj,
    &driver_ecofghtr,
    &driver_uecology,
    &driver_ddtod,
    &driver_ddtodr1,
    &driver_ddtodj,
    &driver_ddtoda,
    &driver_ssf2t,
    &driver_ssf2tu,
    &driver_ssf2ta,
    &driver_ssf2xj,
    &driver_avsp,
    &driver_avspu,
    &driver_avspj,
    &driver_avspa,
    &driver_dstlk,
    &driver_dstlkr1,
    &driver_vampj,
    &driver_vampja,
    &driver_vampjr1,
    &driver_vampa,
    &driver_ringdest,
    &driver_smbomb,
    &driver_smbombr1,
    &driver_armwar,
    &driver_pgear,
    &driver_pgearr1,
    &driver_armwara,
    &driver_xmcota,
    &driver_xmcotah,
    &driver_xmcotaj,
    &driver_xmcotaj1,
    &driver_xmcotajr,
    &driver_cybotsj,
    &driver_sfa,
    &driver_sfar1,
    &driver_sfau,
    &driver_sfzj,
    &driver_sfzjr1,
    &driver_sfzjr2,
    &driver_sfzh,
    &driver_msh,
    &driver_mshj,
    &driver_mshh,
    &driver_19xx,
    &driver_19xxj,
    &driver_19xxjr1,
    &driver_19xxh,
    &driver_ddsom,
    &driver_ddsomu,
    &driver_ddsomjr1,
    &driver_ddsomj,
    &driver_ddsoma,
    &driver_sfa2,
    &driver_sfz2j,
    &driver_spf2t,
    &driver_spf2xj,
    &driver_qndream,
    &driver_sfz2aj,
    &driver_sfz2ah,
    &driver_xmvsf,
    &driver_xmvsfj,
    &driver_xmvsfa,
    &driver_xmvsfh,
    &driver_batcirj,
    &driver_batcira,
    &driver_vsav,
    &driver_vsavj,
    &driver_vsavh,
    &driver_csclubj,
    &driver_cscluba,
    &driver_sfa3,
    &driver_sfa3r1,
    &driver_sfz3j,
    &driver_sfz3jr1,
    nullptr,
};

const GameRecord* const cps2_unlisted_records[] = {
    &driver_1944j,
    &driver_dimahoo,
    &driver_gmahou,
    &driver_gwingj,
    &driver_mmatrixj,
    &driver_mshvsf,
    &driver_mshvsfj,
    &driver_mshvsfj1,
    &driver_mshvsfh,
    &driver_mshvsfa,
    &driver_mshvsfa1,
    &driver_mvsc,
    &driver_mvscj,
    &driver_mvscjr1,
    &driver_mvsch,
    &driver_nwarr,
    &driver_vhuntj,
    &driver_vhuntjr1,
    &driver_puzloop2,
    &driver_rckman2j,
    &driver_sgemf,
    &driver_pfghtj,
    &driver_sgemfh,
    &driver_vhunt2,
    &driver_vsav2,
    nullptr,
};
