// ROM tables of the CPS1 games.  Every table has the same regions: the
// 68000 program (2 MB), the gfx (four files per 2 MB bank), the star data
// (a copy of the first 32 KB of the gfx), the sound CPU, USER 1 on the
// slammast boards, and the samples.  A clone shares its parent's parts.
// Included by cps1_games.cpp only.
#pragma once

#include "drivers/cps1/cps1_build.h"

namespace cps1_build {

// ---- forgottn

constexpr auto forgottn_gfx =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"lw-02", 0x43e6c5c8}, {"lw-09", 0x899cb4ad}, {"lw-06", 0x5b9edffc}, {"lw-13", 0x8e058ef5}) +
    gfx_bank(0x200000, 0x80000, {"lw-01", 0x0318f298}, {"lw-08", 0x25a8e43c}, {"lw-05", 0xe4552fd7}, {"lw-12", 0x8e6a832b}) +
    stars() + oki_z80({"lwu00", 0x59df2a63});

constexpr auto rom_forgottn =
    cpu1() + byte_pair(0x00000, 0x20000, {"lwu11a", 0xddf78831}, {"lwu15a", 0xf7ce2097}) +
    byte_pair(0x40000, 0x20000, {"lwu10a", 0x8cb38c81}, {"lwu14a", 0xd70ef9fd}) + words(0x80000, 0x80000, {"lw-07", 0xfd252a26}) +
    forgottn_gfx + oki_samples({"lw-03u", 0x807d051f}, {"lw-04u", 0xe6cd098e}) + rom_end();

constexpr auto rom_lostwrld =
    cpu1() + byte_pair(0x00000, 0x20000, {"lw11c", 0x67e42546}, {"lw15c", 0x402e2a46}) +
    byte_pair(0x40000, 0x20000, {"lw10c", 0xc46479d7}, {"lw14c", 0x97670f4a}) + words(0x80000, 0x80000, {"lw-07", 0xfd252a26}) +
    forgottn_gfx + oki_samples({"lw-03", 0xce2159e7}, {"lw-04", 0x39305536}) + rom_end();

// ---- wof

constexpr auto wof_gfx_bank0 =
    gfx_bank(0x000000, 0x80000, {"tk2_gfx1.rom", 0x0d9cb9bf}, {"tk2_gfx3.rom", 0x45227027}, {"tk2_gfx2.rom", 0xc5ca2460},
             {"tk2_gfx4.rom", 0xe349551c});
constexpr auto wof_sound = stars() + qsound_z80({"tk2_qa.rom", 0xc9183a0d}) +
                           qsound_samples({"tk2_q1.rom", 0x611268cf}, {"tk2_q2.rom", 0x20f55ca9},
                                          {"tk2_q3.rom", 0xbfcf6f52}, {"tk2_q4.rom", 0x36642e88}) +
                           rom_end();
constexpr auto wof_rest =
    gfx1(0x400000) + wof_gfx_bank0 +
    gfx_bank(0x200000, 0x80000, {"tk2_gfx5.rom", 0x291f0f0b}, {"tk2_gfx7.rom", 0x3edeb949}, {"tk2_gfx6.rom", 0x1abd14d6},
             {"tk2_gfx8.rom", 0xb27948e3}) +
    wof_sound;

constexpr auto rom_wof = cpu1() + words(0x00000, 0x80000, {"tk2e_23b.rom", 0x11fb2ed1}) +
                         words(0x80000, 0x80000, {"tk2e_22b.rom", 0x479b3f24}) + wof_rest;
constexpr auto rom_wofa = cpu1() + words(0x00000, 0x80000, {"tk2a_23b.rom", 0x2e024628}) +
                          words(0x80000, 0x80000, {"tk2a_22b.rom", 0x900ad4cd}) + wof_rest;
constexpr auto rom_wofu = cpu1() + words(0x00000, 0x80000, {"tk2u.23c", 0x29b89c12}) +
                          words(0x80000, 0x80000, {"tk2u.22c", 0xf5af4774}) + wof_rest;
constexpr auto rom_wofj =
    cpu1() + words(0x00000, 0x80000, {"tk2j23c.bin", 0x9b215a68}) + words(0x80000, 0x80000, {"tk2j22c.bin", 0xb74b09ac}) +
    gfx1(0x400000) + wof_gfx_bank0 +
    gfx_bank(0x200000, 0x80000, {"tk205.bin", 0xe4a44d53}, {"tk206.bin", 0x58066ba8}, {"tk207.bin", 0xd706568e},
             {"tk208.bin", 0xd4a19a02}) +
    wof_sound;

}  // namespace cps1_build
