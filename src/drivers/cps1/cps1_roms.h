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

// byte_pair() interleaves two byte-wide files, the first on the even and the second on the odd
// addresses, so two files of 0x20000 cover 0x40000 bytes. The second pair therefore starts at
// 0x40000, and the 16-bit file at 0x80000 ends at 0x100000. The 68000 keeps the high byte of a
// word at the even address, so exchanging the two names would swap the halves of each word.
constexpr auto rom_forgottn =
    cpu1() + byte_pair(0x00000, 0x20000, {"lwu11a", 0xddf78831}, {"lwu15a", 0xf7ce2097}) +
    byte_pair(0x40000, 0x20000, {"lwu10a", 0x8cb38c81}, {"lwu14a", 0xd70ef9fd}) + words(0x80000, 0x80000, {"lw-07", 0xfd252a26}) +
    forgottn_gfx + oki_samples({"lw-03u", 0x807d051f}, {"lw-04u", 0xe6cd098e}) + rom_end();

// The gfx, the sound CPU file and lw-07 are the same as in forgottn, but the samples are not. That
// is why forgottn_gfx stops before the samples and each of the two tables adds its own, followed
// by rom_end().
constexpr auto rom_lostwrld =
    cpu1() + byte_pair(0x00000, 0x20000, {"lw11c", 0x67e42546}, {"lw15c", 0x402e2a46}) +
    byte_pair(0x40000, 0x20000, {"lw10c", 0xc46479d7}, {"lw14c", 0x97670f4a}) + words(0x80000, 0x80000, {"lw-07", 0xfd252a26}) +
    forgottn_gfx + oki_samples({"lw-03", 0xce2159e7}, {"lw-04", 0x39305536}) + rom_end();

// ---- wof

constexpr auto wof_gfx_bank0 =
    gfx_bank(0x000000, 0x80000, {"tk2_gfx1.rom", 0x0d9cb9bf}, {"tk2_gfx3.rom", 0x45227027}, {"tk2_gfx2.rom", 0xc5ca2460},
             {"tk2_gfx4.rom", 0xe349551c});
// This fragment starts with stars(), which copies from the gfx, so it belongs after the gfx banks.
// It also contains rom_end(), so nothing can be added behind it. Samples come as four files
// through the qsound helpers, where forgottn passes two to oki_samples().
constexpr auto wof_sound = stars() + qsound_z80({"tk2_qa.rom", 0xc9183a0d}) +
                           qsound_samples({"tk2_q1.rom", 0x611268cf}, {"tk2_q2.rom", 0x20f55ca9},
                                          {"tk2_q3.rom", 0xbfcf6f52}, {"tk2_q4.rom", 0x36642e88}) +
                           rom_end();
// Four files of 0x80000 make one bank of 0x200000 bytes, so the second bank starts there and
// gfx1(0x400000) holds exactly two. A file's place in the call decides which lane it fills: the
// names run 5, 7, 6, 8, and sorting them would mix up the graphics.
constexpr auto wof_rest =
    gfx1(0x400000) + wof_gfx_bank0 +
    gfx_bank(0x200000, 0x80000, {"tk2_gfx5.rom", 0x291f0f0b}, {"tk2_gfx7.rom", 0x3edeb949}, {"tk2_gfx6.rom", 0x1abd14d6},
             {"tk2_gfx8.rom", 0xb27948e3}) +
    wof_sound;

// Two 16-bit files of 0x80000 bytes fill the first megabyte without interleaving. The numbers in
// the names fall as the address rises: 23 is at 0x00000 and 22 at 0x80000.
constexpr auto rom_wof = cpu1() + words(0x00000, 0x80000, {"tk2e_23b.rom", 0x11fb2ed1}) +
                         words(0x80000, 0x80000, {"tk2e_22b.rom", 0x479b3f24}) + wof_rest;
// Only the program files are this set's own. wof_rest begins with gfx1(), which opens another
// region, so the program rows have to stand before it.
constexpr auto rom_wofa = cpu1() + words(0x00000, 0x80000, {"tk2a_23b.rom", 0x2e024628}) +
                          words(0x80000, 0x80000, {"tk2a_22b.rom", 0x900ad4cd}) + wof_rest;
constexpr auto rom_wofu = cpu1() + words(0x00000, 0x80000, {"tk2u.23c", 0x29b89c12}) +
                          words(0x80000, 0x80000, {"tk2u.22c", 0xf5af4774}) + wof_rest;
// The second gfx bank comes from four other files, so wof_rest cannot be used. The table repeats
// its order by hand: region, shared bank 0, own bank at 0x200000, then wof_sound. A change to the
// layout in wof_rest has to be made here as well.
constexpr auto rom_wofj =
    cpu1() + words(0x00000, 0x80000, {"tk2j23c.bin", 0x9b215a68}) + words(0x80000, 0x80000, {"tk2j22c.bin", 0xb74b09ac}) +
    gfx1(0x400000) + wof_gfx_bank0 +
    gfx_bank(0x200000, 0x80000, {"tk205.bin", 0xe4a44d53}, {"tk206.bin", 0x58066ba8}, {"tk207.bin", 0xd706568e},
             {"tk208.bin", 0xd4a19a02}) +
    wof_sound;

// ---- ghouls: the upper megabyte of gfx on sixteen 64 KB byte-wide chips;
// the board has no sample ROMs.

constexpr auto ghouls_rest =
    gfx1(0x300000) +
    gfx_bank(0x000000, 0x80000, {"ghl5.bin", 0x0ba9c0b0}, {"ghl7.bin", 0x5d760ab9}, {"ghl6.bin", 0x4ba90b59}, {"ghl8.bin", 0x4bdee9de}) +
    gfx_bytes(0x200000, 0x10000, {{"ghl09.bin", 0xae24bb19}, {"ghl18.bin", 0xd34e271a}, {"ghl13.bin", 0x3f70dd37}, {"ghl22.bin", 0x7e69e2e6},
                                  {"ghl11.bin", 0x37c9b6c6}, {"ghl20.bin", 0x2f1345b4}, {"ghl15.bin", 0x3c2a212a}, {"ghl24.bin", 0x889aac05}}) +
    gfx_bytes(0x280000, 0x10000, {{"ghl10.bin", 0xbcc0f28c}, {"ghl19.bin", 0x2a40166a}, {"ghl14.bin", 0x20f85c03}, {"ghl23.bin", 0x8426144b},
                                  {"ghl12.bin", 0xda088d61}, {"ghl21.bin", 0x17e11df0}, {"ghl16.bin", 0xf187ba1c}, {"ghl25.bin", 0x29f79c78}}) +
    stars() + oki_z80({"ghl26.bin", 0x3692f6e5}) + no_samples() + rom_end();

// The gfx size in ghouls_rest is a sum: one bank of 0x200000 bytes plus two groups of eight files
// of 0x10000, each group 0x80000 long. The groups start at 0x200000 and 0x280000 and end at
// 0x300000, the size given to gfx1().
constexpr auto rom_ghouls =
    cpu1() + byte_pair(0x00000, 0x20000, {"ghl29.bin", 0x166a58a2}, {"ghl30.bin", 0x7ac8407a}) +
    byte_pair(0x40000, 0x20000, {"ghl27.bin", 0xf734b2be}, {"ghl28.bin", 0x03d3e714}) + words(0x80000, 0x80000, {"ghl17.bin", 0x3ea1b0f2}) +
    ghouls_rest;
// The four byte-wide files in the lower half are replaced, while ghl17.bin stays at 0x80000. Its
// entry is written out again because ghouls_rest starts only at the gfx.
constexpr auto rom_ghoulsu =
    cpu1() + byte_pair(0x00000, 0x20000, {"dmu.38", 0xcd3d8fee}, {"dmu.39", 0xe6e54e9d}) +
    byte_pair(0x40000, 0x20000, {"dmu.40", 0x2b3e6cbd}, {"dmu.41", 0x29ed0ae4}) + words(0x80000, 0x80000, {"ghl17.bin", 0x3ea1b0f2}) +
    ghouls_rest;
// Eight byte-wide files, taken as four even and odd pairs, fill the megabyte that ghouls fills
// with two pairs and a 16-bit file. The last two pairs stand where ghl17.bin would be, so that row
// must not be added here.
constexpr auto rom_daimakai =
    cpu1() + byte_pairs4({"dmj_38.bin", 0x82fd1798}, {"dmj_39.bin", 0x35366ccc}, {"dmj_40.bin", 0xa17c170a}, {"dmj_41.bin", 0x6af0b391},
                         {"dm_33.bin", 0x384d60c4}, {"dm_34.bin", 0x19abe30f}, {"dm_35.bin", 0xc04b85c8}, {"dm_36.bin", 0x89be83de}) +
    ghouls_rest;

// ---- strider

constexpr auto strider_rest =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"strider.06", 0x4eee9aea}, {"strider.08", 0x2d7f21e4}, {"strider.02", 0x7705aa46}, {"strider.04", 0x5b18b722}) +
    gfx_bank(0x200000, 0x80000, {"strider.05", 0x005f000b}, {"strider.07", 0xb9441519}, {"strider.01", 0xb7d04e8b}, {"strider.03", 0x6b4713b4}) +
    stars() + oki_z80({"strider.09", 0x2ed403bc}) + oki_samples({"strider.18", 0x4386bc80}, {"strider.19", 0x444536d7}) + rom_end();

// The partners in a pair are five apart in their names: 30 with 35, then 31 with 36. Listing the
// files in numerical order would put two even halves into one pair.
constexpr auto rom_strider =
    cpu1() + byte_pair(0x00000, 0x20000, {"strider.30", 0xda997474}, {"strider.35", 0x5463aaa3}) +
    byte_pair(0x40000, 0x20000, {"strider.31", 0xd20786db}, {"strider.36", 0x21aa2863}) +
    words(0x80000, 0x80000, {"strider.32", 0x9b3cfc08}) + strider_rest;
// One 16-bit file takes the place of strider's four byte-wide ones. It covers the same range,
// 0x00000 to 0x7ffff, so strider.32 keeps its address.
constexpr auto rom_striderj =
    cpu1() + words(0x00000, 0x80000, {"sthj23.bin", 0x046e7b12}) + words(0x80000, 0x80000, {"strider.32", 0x9b3cfc08}) + strider_rest;
// The pairs run 36/42, 37/43, 34/40, 35/41. The higher-numbered pairs hold the lower half of the
// program, so putting 34 and 35 first would exchange the two halves of the megabyte.
constexpr auto rom_stridrja =
    cpu1() + byte_pairs4({"sth36.bin", 0x53c7b006}, {"sth42.bin", 0x4037f65f}, {"sth37.bin", 0x80e8877d}, {"sth43.bin", 0x6b3fa466},
                         {"sth34.bin", 0xbea770b5}, {"sth40.bin", 0x43b922dc}, {"sth35.bin", 0x5cc429da}, {"sth41.bin", 0x50af457f}) +
    strider_rest;

// ---- dwj

constexpr auto rom_dwj =
    cpu1() + byte_pairs4({"36.bin", 0x1a516657}, {"42.bin", 0x12a290a0}, {"37.bin", 0x932fc943}, {"43.bin", 0x872ad76d},
                         {"34.bin", 0x8f663d00}, {"40.bin", 0x1586dbf3}, {"35.bin", 0x9db93d7a}, {"41.bin", 0x1aae69a4}) +
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"09.bin", 0xc3e83c69}, {"01.bin", 0x187b2886}, {"13.bin", 0x0273d87d}, {"05.bin", 0x339378b8}) +
    gfx_bank(0x200000, 0x80000, {"24.bin", 0xc6909b6f}, {"17.bin", 0x2e2f8320}, {"38.bin", 0xcd7923ed}, {"32.bin", 0x21a0a453}) +
    stars() + oki_z80({"23.bin", 0xb3b79d4f}) + oki_samples({"18.bin", 0xac6eb453}, {"19.bin", 0x068741db}) + rom_end();

// ---- willow

constexpr auto willow_rest =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"wlm-7.rom", 0xafa74b73}, {"wlm-5.rom", 0x12a0dc0b}, {"wlm-3.rom", 0xc6f2abce}, {"wlm-1.rom", 0x4aa4c6d3}) +
    gfx_bank(0x200000, 0x80000, {"wl-24.rom", 0x6f0adee5}, {"wl-14.rom", 0x9cf3027d}, {"wl-26.rom", 0xf09c8ecf}, {"wl-16.rom", 0xe35407aa}) +
    stars() + oki_z80({"wl-09.rom", 0xf6b3d060}) + oki_samples({"wl-18.rom", 0xbde23d4d}, {"wl-19.rom", 0x683898f5}) + rom_end();

// wlm-32.rom is part of the program and so cannot sit in willow_rest, which starts with the gfx
// region. It appears in both willow tables, and the two entries must agree.
constexpr auto rom_willow =
    cpu1() + byte_pair(0x00000, 0x20000, {"wlm-30.rom", 0xd604dbb1}, {"wlm-35.rom", 0xdaee72fe}) +
    byte_pair(0x40000, 0x20000, {"wlm-31.rom", 0x0eb48a83}, {"wlm-36.rom", 0x36100209}) +
    words(0x80000, 0x80000, {"wlm-32.rom", 0xdfd9f643}) + willow_rest;
// Same addresses and lengths as willow with four other files. The names in a pair are six apart
// here, 36 with 42, where willow's are five apart.
constexpr auto rom_willowj =
    cpu1() + byte_pair(0x00000, 0x20000, {"wl36.bin", 0x2b0d7cbc}, {"wl42.bin", 0x1ac39615}) +
    byte_pair(0x40000, 0x20000, {"wl37.bin", 0x30a717fa}, {"wl43.bin", 0xd0dddc9e}) +
    words(0x80000, 0x80000, {"wlm-32.rom", 0xdfd9f643}) + willow_rest;

// ---- unsquad

constexpr auto unsquad_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"unsquad.01", 0x5965ca8d}, {"unsquad.05", 0xbf4575d8}, {"unsquad.02", 0xcd44a8e2}, {"unsquad.06", 0x2a8e9b8f}) +
    stars() + oki_z80({"unsquad.09", 0xf3dd1367}) + oki_samples({"unsquad.18", 0x584b43a9}, {"unsquad.19", 0x3c2ff5ed}) + rom_end();

// unsquad_rest opens 0x200000 bytes of gfx, which its single bank fills. A second bank at 0x200000
// would also need a larger size in gfx1().
constexpr auto rom_unsquad =
    cpu1() + byte_pair(0x00000, 0x20000, {"unsquad.30", 0x24d8f88d}, {"unsquad.35", 0x8b954b59}) +
    byte_pair(0x40000, 0x20000, {"unsquad.31", 0x33e9694b}, {"unsquad.36", 0x7cc8fb9e}) +
    words(0x80000, 0x80000, {"unsquad.32", 0xae1d7fb0}) + unsquad_rest;
constexpr auto rom_area88 =
    cpu1() + byte_pairs4({"ar36.bin", 0x65030392}, {"ar42.bin", 0xc48170de}, {"ar37.bin", 0x33e9694b}, {"ar43.bin", 0x7cc8fb9e},
                         {"ar34.bin", 0xf6e80386}, {"ar40.bin", 0xbe36c145}, {"ar35.bin", 0x86d98ff3}, {"ar41.bin", 0x758893d3}) +
    unsquad_rest;

// ---- ffight

constexpr auto ffight_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"ff05-05m.bin", 0x9c284108}, {"ff07-07m.bin", 0xa7584dfb}, {"ff01-01m.bin", 0x0b605e44},
             {"ff03-03m.bin", 0x52291cd2}) +
    stars() + oki_z80({"ff09-09.bin", 0xb8367eb5}) + oki_samples({"ff18-18.bin", 0x375c66e7}, {"ff19-19.bin", 0x1ef137f9}) + rom_end();

// ff32-32m.bin covers 0x80000 to 0xfffff in both this table and ffightu. ffightj fills that range
// with four byte-wide files instead.
constexpr auto rom_ffight =
    cpu1() + byte_pair(0x00000, 0x20000, {"ff30-36.bin", 0xf9a5ce83}, {"ff35-42.bin", 0x65f11215}) +
    byte_pair(0x40000, 0x20000, {"ff31-37.bin", 0xe1033784}, {"ff36-43.bin", 0x995e968a}) +
    words(0x80000, 0x80000, {"ff32-32m.bin", 0xc747696e}) + ffight_rest;
// The file names are bare numbers, still in even and odd order: "36" and "42" start at 0x00000,
// "37" and "43" at 0x40000.
constexpr auto rom_ffightu =
    cpu1() + byte_pair(0x00000, 0x20000, {"36", 0xe2a48af9}, {"42", 0xf4bb480e}) +
    byte_pair(0x40000, 0x20000, {"37", 0xc371c667}, {"43", 0x2f5771f9}) + words(0x80000, 0x80000, {"ff32-32m.bin", 0xc747696e}) +
    ffight_rest;
// The first three files have the same values as ffight's under shorter names, but ff43.bin differs
// from ff36-43.bin. In the lower half the two sets thus differ only in the odd bytes from 0x40001
// to 0x7ffff.
constexpr auto rom_ffightj =
    cpu1() + byte_pairs4({"ff36.bin", 0xf9a5ce83}, {"ff42.bin", 0x65f11215}, {"ff37.bin", 0xe1033784}, {"ff43.bin", 0xb6dee1c3},
                         {"ff34.bin", 0x0c8dc3fc}, {"ff40.bin", 0x8075bab9}, {"ff35.bin", 0x4a934121}, {"ff41.bin", 0x2af68154}) +
    ffight_rest;

// ---- 1941

constexpr auto c1941_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"41_gfx5.rom", 0x01d1cb11}, {"41_gfx7.rom", 0xaeaa3509}, {"41_gfx1.rom", 0xff77985a},
             {"41_gfx3.rom", 0x983be58f}) +
    stars() + oki_z80({"41_09.rom", 0x0f9d8527}) + oki_samples({"41_18.rom", 0xd1f15aeb}, {"41_19.rom", 0x15aec3a6}) + rom_end();

// The shared part is named c1941_rest because a C++ name cannot begin with a digit; the table's
// own name gets round that with its prefix.
constexpr auto rom_1941 =
    cpu1() + byte_pair(0x00000, 0x20000, {"41e_30.rom", 0x9deb1e75}, {"41e_35.rom", 0xd63942b3}) +
    byte_pair(0x40000, 0x20000, {"41e_31.rom", 0xdf201112}, {"41e_36.rom", 0x816a818f}) +
    words(0x80000, 0x80000, {"41_32.rom", 0x4e9648ca}) + c1941_rest;
// The set has its own program up to 0x7ffff and shares the rest with 1941: 41_32.rom and
// everything in c1941_rest.
constexpr auto rom_1941j =
    cpu1() + byte_pair(0x00000, 0x20000, {"4136.bin", 0x7fbd42ab}, {"4142.bin", 0xc7781f89}) +
    byte_pair(0x40000, 0x20000, {"4137.bin", 0xc6464b0b}, {"4143.bin", 0x440fc0b5}) +
    words(0x80000, 0x80000, {"41_32.rom", 0x4e9648ca}) + c1941_rest;

// ---- mercs: the upper megabyte of gfx on eight 128 KB byte-wide chips

constexpr auto mercs_rest =
    gfx1(0x300000) +
    gfx_bank(0x000000, 0x80000, {"so2_gfx6.rom", 0xaa6102af}, {"so2_gfx8.rom", 0x839e6869}, {"so2_gfx2.rom", 0x597c2875},
             {"so2_gfx4.rom", 0x912a9ca0}) +
    gfx_bytes(0x200000, 0x20000, {{"so2_24.rom", 0x3f254efe}, {"so2_14.rom", 0xf5a8905e}, {"so2_26.rom", 0xf3aa5a4a}, {"so2_16.rom", 0xb43cd1a8},
                                  {"so2_20.rom", 0x8ca751a3}, {"so2_10.rom", 0xe9f569fd}, {"so2_22.rom", 0xfce9a377}, {"so2_12.rom", 0xb7df8a06}}) +
    stars() + oki_z80({"so2_09.rom", 0xd09d7c7a}) + oki_samples({"so2_18.rom", 0xbbea1643}, {"so2_19.rom", 0xac58aa71}) + rom_end();

// The gfx region in mercs_rest is 0x300000 bytes: 0x200000 for the bank of four and 8 * 0x20000 =
// 0x100000 for the byte-wide chips. One gfx_bytes() call is enough, where ghouls, with files half
// as long, needs two.
constexpr auto rom_mercs =
    cpu1() + byte_pair(0x00000, 0x20000, {"so2_30e.rom", 0xe17f9bf7}, {"so2_35e.rom", 0x78e63575}) +
    byte_pair(0x40000, 0x20000, {"so2_31e.rom", 0x51204d36}, {"so2_36e.rom", 0x9cfba8b4}) +
    words(0x80000, 0x80000, {"so2_32.rom", 0x2eb5cf0c}) + mercs_rest;
constexpr auto rom_mercsu =
    cpu1() + byte_pair(0x00000, 0x20000, {"so2_30a.rom", 0xe4e725d7}, {"so2_35a.rom", 0xe7843445}) +
    byte_pair(0x40000, 0x20000, {"so2_31a.rom", 0xc0b91dea}, {"so2_36a.rom", 0x591edf6c}) +
    words(0x80000, 0x80000, {"so2_32.rom", 0x2eb5cf0c}) + mercs_rest;
constexpr auto rom_mercsj =
    cpu1() + byte_pair(0x00000, 0x20000, {"so2_30j.rom", 0xf5a7ea4b}, {"so2_35j.rom", 0x2df82dcb}) +
    byte_pair(0x40000, 0x20000, {"so2_31j.rom", 0x2d8eb4d7}, {"so2_36j.rom", 0x9a2f3c65}) +
    words(0x80000, 0x80000, {"so2_32.rom", 0x2eb5cf0c}) + mercs_rest;

// ---- mtwins

constexpr auto mtwins_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"ch_gfx5.rom", 0x4ec75f15}, {"ch_gfx7.rom", 0xd85d00d6}, {"ch_gfx1.rom", 0xf33ca9d4},
             {"ch_gfx3.rom", 0x0ba2047f}) +
    stars() + oki_z80({"ch_09.rom", 0x4d4255b7}) + oki_samples({"ch_18.rom", 0xf909e8de}, {"ch_19.rom", 0xfc158cf7}) + rom_end();

// The four byte-wide files belong to this set, while ch_32.rom at 0x80000 also serves chikij. Both
// programs therefore end at 0x100000.
constexpr auto rom_mtwins =
    cpu1() + byte_pair(0x00000, 0x20000, {"che_30.rom", 0x9a2a2db1}, {"che_35.rom", 0xa7f96b02}) +
    byte_pair(0x40000, 0x20000, {"che_31.rom", 0xbbff8a99}, {"che_36.rom", 0x0fa00c39}) +
    words(0x80000, 0x80000, {"ch_32.rom", 0x9b70bd41}) + mtwins_rest;
// Pairs are 36/42 and 37/43, not 30/35 and 31/36 as in mtwins. The partner must follow its even
// file directly, whatever the numbers say.
constexpr auto rom_chikij =
    cpu1() + byte_pair(0x00000, 0x20000, {"chj36a.bin", 0xec1328d8}, {"chj42a.bin", 0x4ae13503}) +
    byte_pair(0x40000, 0x20000, {"chj37a.bin", 0x46d2cf7b}, {"chj43a.bin", 0x8d387fe8}) +
    words(0x80000, 0x80000, {"ch_32.rom", 0x9b70bd41}) + mtwins_rest;

// ---- msword

constexpr auto msword_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"ms_gfx5.rom", 0xc00fe7e2}, {"ms_gfx7.rom", 0x4ccacac5}, {"ms_gfx1.rom", 0x0d2bbe00},
             {"ms_gfx3.rom", 0x3a1a5bf4}) +
    stars() + oki_z80({"ms_9.rom", 0x57b29519}) + oki_samples({"ms_18.rom", 0xfb64e90d}, {"ms_19.rom", 0x74f892b9}) + rom_end();

// The gfx names in msword_rest run 5, 7, 1, 3. The position in gfx_bank() assigns the lanes, so
// sorting the names would still load every file but would give scrambled graphics.
constexpr auto rom_msword =
    cpu1() + byte_pair(0x00000, 0x20000, {"mse_30.rom", 0x03fc8dbc}, {"mse_35.rom", 0xd5bf66cd}) +
    byte_pair(0x40000, 0x20000, {"mse_31.rom", 0x30332bcf}, {"mse_36.rom", 0x8f7d6ce9}) +
    words(0x80000, 0x80000, {"ms_32.rom", 0x2475ddfc}) + msword_rest;
// The three msword tables differ only below 0x80000. From ms_32.rom onward they are equal.
constexpr auto rom_mswordu =
    cpu1() + byte_pair(0x00000, 0x20000, {"msu30", 0xd963c816}, {"msu35", 0x72f179b3}) +
    byte_pair(0x40000, 0x20000, {"msu31", 0x20cd7904}, {"msu36", 0xbf88c080}) +
    words(0x80000, 0x80000, {"ms_32.rom", 0x2475ddfc}) + msword_rest;
constexpr auto rom_mswordj =
    cpu1() + byte_pair(0x00000, 0x20000, {"msj30", 0x04f0ef50}, {"msj35", 0x9fcbb9cd}) +
    byte_pair(0x40000, 0x20000, {"msj31", 0x6c060d70}, {"msj36", 0xaec77787}) +
    words(0x80000, 0x80000, {"ms_32.rom", 0x2475ddfc}) + msword_rest;

// ---- cawing

constexpr auto cawing_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"ca_gfx5.rom", 0x66d4cc37}, {"ca_gfx7.rom", 0xb6f896f2}, {"ca_gfx1.rom", 0x4d0620fd},
             {"ca_gfx3.rom", 0x0b0341c3}) +
    stars() + oki_z80({"ca_9.rom", 0x96fe7485}) + oki_samples({"ca_18.rom", 0x4a613a2c}, {"ca_19.rom", 0x74584493}) + rom_end();

constexpr auto rom_cawing =
    cpu1() + byte_pair(0x00000, 0x20000, {"cae_30a.rom", 0x91fceacd}, {"cae_35a.rom", 0x3ef03083}) +
    byte_pair(0x40000, 0x20000, {"cae_31a.rom", 0xe5b75caf}, {"cae_36a.rom", 0xc73fd713}) +
    words(0x80000, 0x80000, {"ca_32.rom", 0x0c4837d4}) + cawing_rest;
// The even files of the first two pairs, cae_30a.rom and cae_31a.rom, are the same entries as in
// cawing; their odd partners are this set's own. The upper half takes two more pairs in place of
// ca_32.rom.
constexpr auto rom_cawingj =
    cpu1() + byte_pairs4({"cae_30a.rom", 0x91fceacd}, {"caj42a.bin", 0x039f8362}, {"cae_31a.rom", 0xe5b75caf}, {"caj43a.bin", 0x4d0620fd},
                         {"caj34.bin", 0x51ea57f4}, {"caj40.bin", 0x2ab71ae1}, {"caj35.bin", 0x01d71973}, {"caj41.bin", 0x3a43b538}) +
    cawing_rest;

// ---- nemo

constexpr auto nemo_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"nm_gfx5.rom", 0x487b8747}, {"nm_gfx7.rom", 0x203dc8c6}, {"nm_gfx1.rom", 0x9e878024},
             {"nm_gfx3.rom", 0xbb01e6b6}) +
    stars() + oki_z80({"nm_09.rom", 0x0f4b0581}) + oki_samples({"nm_18.rom", 0xbab333d4}, {"nm_19.rom", 0x2650a0a8}) + rom_end();

// The program is 4 * 0x20000 bytes in pairs and 0x80000 in nm_32.rom, one megabyte in all. The gfx
// in nemo_rest is a single bank.
constexpr auto rom_nemo =
    cpu1() + byte_pair(0x00000, 0x20000, {"nme_30a.rom", 0xd2c03e56}, {"nme_35a.rom", 0x5fd31661}) +
    byte_pair(0x40000, 0x20000, {"nme_31a.rom", 0xb2bd4f6f}, {"nme_36a.rom", 0xee9450e3}) +
    words(0x80000, 0x80000, {"nm_32.rom", 0xd6d1add3}) + nemo_rest;
// Replaces nemo's two pairs with files at the same addresses, so nm_32.rom and nemo_rest can be
// used unchanged.
constexpr auto rom_nemoj =
    cpu1() + byte_pair(0x00000, 0x20000, {"nm36.bin", 0xdaeceabb}, {"nm42.bin", 0x55024740}) +
    byte_pair(0x40000, 0x20000, {"nm37.bin", 0x619068b6}, {"nm43.bin", 0xa948a53b}) +
    words(0x80000, 0x80000, {"nm_32.rom", 0xd6d1add3}) + nemo_rest;

// ---- sf2

constexpr auto sf2_rest =
    gfx1(0x600000) +
    gfx_bank(0x000000, 0x80000, {"sf2_06.rom", 0x22c9cc8e}, {"sf2_08.rom", 0x57213be8}, {"sf2_05.rom", 0xba529b4f}, {"sf2_07.rom", 0x4b1b33a8}) +
    gfx_bank(0x200000, 0x80000, {"sf2_15.rom", 0x2c7e2229}, {"sf2_17.rom", 0xb5548f17}, {"sf2_14.rom", 0x14b84312}, {"sf2_16.rom", 0x5e9cd89a}) +
    gfx_bank(0x400000, 0x80000, {"sf2_25.rom", 0x994bfa58}, {"sf2_27.rom", 0x3e66ad9d}, {"sf2_24.rom", 0xc1befaa8}, {"sf2_26.rom", 0x0627c831}) +
    stars() + oki_z80({"sf2_09.rom", 0xa4823a1b}) + oki_samples({"sf2_18.rom", 0x7f162009}, {"sf2_19.rom", 0xbeade53f}) + rom_end();

// The last of the four program pairs is the same in the eight sf2 tables. This file is its even
// half and goes in as the seventh argument of byte_pairs4(), which puts it in the quarter from
// 0xc0000.
constexpr RomFile SF2_29A = {"sf2_29a.rom", 0xbb4af315};
// The odd half belonging to SF2_29A, passed as the eighth argument. Both constants have the same
// type, so the compiler would not notice an exchange.
constexpr RomFile SF2_36A = {"sf2_36a.rom", 0xc02a13eb};

// The pairs run 30/37, 31/38, 28/35, 29/36, seven apart, with 28 and 29 in the upper half.
// sf2_rest has three gfx banks of 0x200000 bytes, at 0x000000, 0x200000 and 0x400000, hence its
// region size of 0x600000.
constexpr auto rom_sf2 =
    cpu1() + byte_pairs4({"sf2e_30b.rom", 0x57bd7051}, {"sf2e_37b.rom", 0x62691cdd}, {"sf2e_31b.rom", 0xa673143d}, {"sf2e_38b.rom", 0x4c2ccef7},
                         {"sf2e_28b.rom", 0x4009955e}, {"sf2e_35b.rom", 0x8c1f3994}, SF2_29A, SF2_36A) +
    sf2_rest;
// Six files differ from sf2 in name and value. Together with the two shared constants they make
// the eight that byte_pairs4() takes.
constexpr auto rom_sf2ua =
    cpu1() + byte_pairs4({"sf2u_30a.rom", 0x08beb861}, {"sf2u_37a.rom", 0xb7638d69}, {"sf2u_31a.rom", 0x0d5394e0}, {"sf2u_38a.rom", 0x42d6a79e},
                         {"sf2u_28a.rom", 0x387a175c}, {"sf2u_35a.rom", 0xa1a5adcc}, SF2_29A, SF2_36A) +
    sf2_rest;
// Only the second file, sf2u_37b.rom, has another value than its counterpart in sf2; the five
// others are renamed but carry the same values. The two programs thus differ just in the odd bytes
// below 0x40000.
constexpr auto rom_sf2ub =
    cpu1() + byte_pairs4({"sf2_30a.rom", 0x57bd7051}, {"sf2u_37b.rom", 0x4a54d479}, {"sf2_31a.rom", 0xa673143d}, {"sf2_38a.rom", 0x4c2ccef7},
                         {"sf2_28a.rom", 0x4009955e}, {"sf2_35a.rom", 0x8c1f3994}, SF2_29A, SF2_36A) +
    sf2_rest;
constexpr auto rom_sf2ue =
    cpu1() + byte_pairs4({"sf2u_30c.rom", 0xfe39ee33}, {"sf2u_37c.rom", 0xfb92cd74}, {"sf2u_31c.rom", 0x69a0a301}, {"sf2u_38c.rom", 0x5e22db70},
                         {"sf2u_28c.rom", 0x8bf9f1e5}, {"sf2u_35c.rom", 0x626ef934}, SF2_29A, SF2_36A) +
    sf2_rest;
constexpr auto rom_sf2ui =
    cpu1() + byte_pairs4({"sf2u_30i.rom", 0xfd0cd2c0}, {"sf2u_37i.rom", 0x66ba31d9}, {"sf2u_31i.rom", 0x3f6c9aa5}, {"sf2u_38i.rom", 0xe0e9b0b4},
                         {"sf2u_28i.rom", 0xab63a53c}, {"sf2u_35i.rom", 0xb22f4e49}, SF2_29A, SF2_36A) +
    sf2_rest;
// None of the six files that come before the shared pair matches sf2, in contrast to sf2ja, where
// five of them do.
constexpr auto rom_sf2j =
    cpu1() + byte_pairs4({"sf2j30.bin", 0x79022b31}, {"sf2j37.bin", 0x516776ec}, {"sf2j31.bin", 0xfe15cb39}, {"sf2j38.bin", 0x38614d70},
                         {"sf2j28.bin", 0xd283187a}, {"sf2j35.bin", 0xd28158e4}, SF2_29A, SF2_36A) +
    sf2_rest;
// As in sf2ub, a single file separates this set from sf2: sf2j_37a.bin, the odd half of the first
// pair. The other names are new but their values are not.
constexpr auto rom_sf2ja =
    cpu1() + byte_pairs4({"sf2j_30a.bin", 0x57bd7051}, {"sf2j_37a.bin", 0x1e1f6844}, {"sf2j_31a.bin", 0xa673143d}, {"sf2j_38a.bin", 0x4c2ccef7},
                         {"sf2j_28a.bin", 0x4009955e}, {"sf2j_35a.bin", 0x8c1f3994}, SF2_29A, SF2_36A) +
    sf2_rest;
constexpr auto rom_sf2jc =
    cpu1() + byte_pairs4({"sf2_30c.bin", 0x8add35ec}, {"sf2j_37c.bin", 0x0d74a256}, {"sf2_31c.bin", 0xc4fff4a9}, {"sf2_38c.bin", 0x8210fc0e},
                         {"sf2_28c.bin", 0x6eddd5e8}, {"sf2_35c.bin", 0x6bcb404c}, SF2_29A, SF2_36A) +
    sf2_rest;

// ---- 3wonders

constexpr auto wonders3_rest =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"3wonders.05", 0x86aef804}, {"3wonders.07", 0x4f057110}, {"3wonders.01", 0x902489d0},
             {"3wonders.03", 0xe35ce720}) +
    gfx_bank(0x200000, 0x80000, {"3wonders.06", 0x13cb0e7c}, {"3wonders.08", 0x1f055014}, {"3wonders.02", 0xe9a034f4},
             {"3wonders.04", 0xdf0eea8b}) +
    stars() + oki_z80({"3wonders.09", 0xabfca165}) + oki_samples({"3wonders.18", 0x26b211ab}, {"3wonders.19", 0xdbe64ad0}) + rom_end();

// This file and WONDERS3_33 form the third pair in 3wonders and 3wonderu, the quarter of the
// program from 0x80000 to 0xbffff. The fourth pair is not shared.
constexpr RomFile WONDERS3_28 = {"3wonders.28", 0x054137c8};
constexpr RomFile WONDERS3_33 = {"3wonders.33", 0x7264cb1b};

// The pairs are 30/35, 31/36, 28/33, 29/34. The shared constants stand in the middle of the list
// because arguments follow the address and not the degree of sharing.
constexpr auto rom_3wonders =
    cpu1() + byte_pairs4({"rte.30a", 0xef5b8b33}, {"rte.35a", 0x7d705529}, {"rte.31a", 0x32835e5e}, {"rte.36a", 0x7637975f},
                         WONDERS3_28, WONDERS3_33, {"rte.29a", 0xcddaa919}, {"rte.34a", 0xed52e7e5}) +
    wonders3_rest;
constexpr auto rom_3wonderu =
    cpu1() + byte_pairs4({"3wonders.30", 0x0b156fd8}, {"3wonders.35", 0x57350bf4}, {"3wonders.31", 0x0e723fcc}, {"3wonders.36", 0x523a45dc},
                         WONDERS3_28, WONDERS3_33, {"3wonders.29", 0x37ba3e20}, {"3wonders.34", 0xf99f46c0}) +
    wonders3_rest;
// rt34.bin and rt40.bin have the same values as WONDERS3_28 and WONDERS3_33. The constants also
// fix the file name, so they cannot be used for these two.
constexpr auto rom_wonder3 =
    cpu1() + byte_pairs4({"rtj36.bin", 0xe3741247}, {"rtj42.bin", 0xb4baa117}, {"rtj37.bin", 0xa1f677b0}, {"rtj43.bin", 0x85337a47},
                         {"rt34.bin", 0x054137c8}, {"rt40.bin", 0x7264cb1b}, {"rtj35.bin", 0xe72f9ea3}, {"rtj41.bin", 0xa11ee998}) +
    wonders3_rest;

// ---- kod

constexpr auto kod_gfx =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"kod02.rom", 0xe45b8701}, {"kod04.rom", 0xa7750322}, {"kod01.rom", 0x5f74bf78}, {"kod03.rom", 0x5e5303bf}) +
    gfx_bank(0x200000, 0x80000, {"kod11.rom", 0x113358f3}, {"kod13.rom", 0x38853c44}, {"kod10.rom", 0x9ef36604}, {"kod12.rom", 0x402b9b4f}) +
    stars();
// Separate from kod_gfx because kodb takes the gfx but has another sound CPU file. The fragment
// ends the table, so it goes behind kod_gfx and never before it.
constexpr auto kod_sound = oki_z80({"kod09.rom", 0xf5514510}) + oki_samples({"kod18.rom", 0x69ecb2c8}, {"kod19.rom", 0x02d851c1}) + rom_end();
// The four constants are declared in the order in which byte_pairs4() takes them: 28 with 35, then
// 29 with 36. They fill 0x80000 to 0xfffff in kod and kodu.
constexpr RomFile KOD28 = {"kod28.rom", 0x9367bcd9};
constexpr RomFile KOD35 = {"kod35.rom", 0x4ca6a48a};
constexpr RomFile KOD29 = {"kod29.rom", 0x6a0ba878};
constexpr RomFile KOD36 = {"kod36.rom", 0xb509b39d};

constexpr auto rom_kod =
    cpu1() + byte_pairs4({"kod30.rom", 0xc7414fd4}, {"kod37.rom", 0xa5bf40d2}, {"kod31.rom", 0x1fffc7bd}, {"kod38.rom", 0x8c2e6a74},
                         KOD28, KOD35, KOD29, KOD36) +
    kod_gfx + kod_sound;
// Only the first two pairs are this set's own, so it differs from kod below 0x80000 and nowhere
// else.
constexpr auto rom_kodu =
    cpu1() + byte_pairs4({"kdu-30b.bin", 0x825817f9}, {"kdu-37b.bin", 0xd2422dfb}, {"kdu-31b.bin", 0x9af36039}, {"kdu-38b.bin", 0xbe8405a1},
                         KOD28, KOD35, KOD29, KOD36) +
    kod_gfx + kod_sound;
// Here one 16-bit file, kd33.bin, fills the upper half in place of the four KOD constants. That
// leaves two pairs, which are placed with explicit addresses.
constexpr auto rom_kodj =
    cpu1() + byte_pair(0x00000, 0x20000, {"kd30.bin", 0xebc788ad}, {"kd37.bin", 0xe55c3529}) +
    byte_pair(0x40000, 0x20000, {"kd31.bin", 0xc710d722}, {"kd38.bin", 0x57d6ed3a}) + words(0x80000, 0x80000, {"kd33.bin", 0x9bd7ad4b}) +
    kod_gfx + kod_sound;
// One pair of 0x80000 files gives 2 * 0x80000 = 0x100000 bytes, as much as the eight files of
// 0x20000 in kod. kod_sound does not fit because kod.15 stands in place of kod09.rom, so the two
// sample files are listed again and rom_end() is added by hand.
constexpr auto rom_kodb =
    cpu1() + byte_pair(0x00000, 0x80000, {"kod.17", 0x036dd74c}, {"kod.18", 0x3e4b7295}) + kod_gfx +
    oki_z80({"kod.15", 0x01cae60c}) + oki_samples({"kod18.rom", 0x69ecb2c8}, {"kod19.rom", 0x02d851c1}) + rom_end();

// ---- captcomm

constexpr auto captcomm_rest =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"gfx_01.rom", 0x7261d8ba}, {"gfx_03.rom", 0x6a60f949}, {"gfx_02.rom", 0x00637302}, {"gfx_04.rom", 0xcc87cf61}) +
    gfx_bank(0x200000, 0x80000, {"gfx_05.rom", 0x28718bed}, {"gfx_07.rom", 0xd4acc53a}, {"gfx_06.rom", 0x0c69f151}, {"gfx_08.rom", 0x1f9ebb97}) +
    stars() + oki_z80({"cc_09.rom", 0x698e8b58}) + oki_samples({"cc_18.rom", 0x6de2c2db}, {"cc_19.rom", 0xb99091ae}) + rom_end();

// Gives the program rows that the three captcomm sets have in common, with the files as
// parameters. It is constexpr so that its result can initialise the constexpr tables. The result
// lacks rom_end(), so captcomm_rest has to be added to it.
constexpr auto captcomm_program(RomFile w0, RomFile w1, RomFile even, RomFile odd) {
  // The two 16-bit files fill the first megabyte and the pair goes above it, from 0x100000 to
  // 0x13ffff. That is within the 2 MB region, and cpu1() comes first so that the rows have a
  // region to load into.
  return cpu1() + words(0x00000, 0x80000, w0) + words(0x80000, 0x80000, w1) + byte_pair(0x100000, 0x20000, even, odd);
}
constexpr auto rom_captcomm =
    captcomm_program({"cce_23d.rom", 0x19c58ece}, {"cc_22d.rom", 0xa91949b7}, {"cc_24d.rom", 0x680e543f}, {"cc_28d.rom", 0x8820039f}) +
    captcomm_rest;
// All four arguments have the same type, so only their order tells them apart. Exchanging "24b"
// and "28b" would compile and swap the bytes of each word from 0x100000 on.
constexpr auto rom_captcomu =
    captcomm_program({"23b", 0x03da44fd}, {"22c", 0x9b82a052}, {"24b", 0x84ff99b2}, {"28b", 0xfbcec223}) + captcomm_rest;
constexpr auto rom_captcomj =
    captcomm_program({"cc23.bin", 0x5b482b62}, {"cc22.bin", 0x0fd34195}, {"cc24.bin", 0x3a794f25}, {"cc28.bin", 0xfc3c2906}) +
    captcomm_rest;

// ---- knights

constexpr auto knights_rest =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"kr_gfx1.rom", 0x9e36c1a4}, {"kr_gfx3.rom", 0xc5832cae}, {"kr_gfx2.rom", 0xf095be2d}, {"kr_gfx4.rom", 0x179dfd96}) +
    gfx_bank(0x200000, 0x80000, {"kr_gfx5.rom", 0x1f4298d2}, {"kr_gfx7.rom", 0x37fa8751}, {"kr_gfx6.rom", 0x0200bc3d}, {"kr_gfx8.rom", 0x0bb2b4e7}) +
    stars() + oki_z80({"kr_09.rom", 0x5e44d9ee}) + oki_samples({"kr_18.rom", 0xda69d15f}, {"kr_19.rom", 0xbfc654e9}) + rom_end();
// Holds 0x80000 to 0xfffff of the program in the three knights sets. Each table then supplies only
// the first 0x80000 bytes.
constexpr RomFile KR_22 = {"kr_22.rom", 0xd0b671a9};

constexpr auto rom_knights = cpu1() + words(0x00000, 0x80000, {"kr_23e.rom", 0x1b3997eb}) + words(0x80000, 0x80000, KR_22) + knights_rest;
constexpr auto rom_knightsu = cpu1() + words(0x00000, 0x80000, {"kru23.rom", 0x252bc2ba}) + words(0x80000, 0x80000, KR_22) + knights_rest;
// Two pairs of byte-wide files build the range that a single 16-bit file fills in knights and
// knightsu, so KR_22 keeps its address.
constexpr auto rom_knightsj =
    cpu1() + byte_pair(0x00000, 0x20000, {"krj30.bin", 0xad3d1a8e}, {"krj37.bin", 0xe694a491}) +
    byte_pair(0x40000, 0x20000, {"krj31.bin", 0x85596094}, {"krj38.bin", 0x9198bf8f}) + words(0x80000, 0x80000, KR_22) + knights_rest;

// ---- sf2ce

constexpr auto sf2ce_banks01 =
    gfx_bank(0x000000, 0x80000, {"s92_01.bin", 0x03b0d852}, {"s92_02.bin", 0x840289ec}, {"s92_03.bin", 0xcdb5f027}, {"s92_04.bin", 0xe2799472}) +
    gfx_bank(0x200000, 0x80000, {"s92_05.bin", 0xba8a2761}, {"s92_06.bin", 0xe584bfb5}, {"s92_07.bin", 0x21e3f87d}, {"s92_08.bin", 0xbefc47df});
// The sample files carry the same values as sf2_18.rom and sf2_19.rom, but the sound CPU file is
// another one, so sf2_rest could not serve here. stars() comes first and relies on gfx banks being
// listed ahead of this fragment.
constexpr auto sf2ce_sound =
    stars() + oki_z80({"s92_09.bin", 0x08f6b60e}) + oki_samples({"s92_18.bin", 0x7f162009}, {"s92_19.bin", 0xbeade53f}) + rom_end();
// Joins the common banks 0 and 1 to a third bank at 0x400000. Three banks of 0x200000 bytes
// exactly fill the 0x600000 given to gfx1().
constexpr auto sf2ce_rest =
    gfx1(0x600000) + sf2ce_banks01 +
    gfx_bank(0x400000, 0x80000, {"s92_10.bin", 0x960687d5}, {"s92_11.bin", 0x978ecd18}, {"s92_12.bin", 0xd6ec9a0a}, {"s92_13.bin", 0xed2c67f6}) +
    sf2ce_sound;
// Differs from sf2ce_rest only in the third bank. The star data is the same in both, because it is
// copied from the first 32 KB of the gfx, which lies in the shared bank 0.
constexpr auto sf2t_rest =
    gfx1(0x600000) + sf2ce_banks01 +
    gfx_bank(0x400000, 0x80000, {"s2t_10.bin", 0x3c042686}, {"s2t_11.bin", 0x8b7e7183}, {"s2t_12.bin", 0x293c888c}, {"s2t_13.bin", 0x842b35a4}) +
    sf2ce_sound;

// Goes to 0x100000 in six of the tables below. sf2ceub, sf2red, sf2accp2, sf2t and sf2tj bring a
// third file of their own.
constexpr RomFile S92_21A = {"s92_21a.bin", 0x925a7877};
// Used by sf2ce and sf2ceua. As these also share S92_21A, the only difference between them is the
// file at 0x00000.
constexpr RomFile SF2CE_22 = {"sf2ce.22", 0x99f1cca4};
// Three 512 KB program files.
constexpr auto program3(RomFile a, RomFile b, RomFile c) {
  // The arguments are in address order, so the file numbered 23 comes first and 21 last. Three
  // times 0x80000 is 0x180000, which leaves the last quarter of the 2 MB region without a row.
  return cpu1() + words(0x000000, 0x80000, a) + words(0x080000, 0x80000, b) + words(0x100000, 0x80000, c);
}

constexpr auto rom_sf2ce = program3({"sf2ce.23", 0x3f846b74}, SF2CE_22, S92_21A) + sf2ce_rest;
constexpr auto rom_sf2ceua = program3({"s92u-23a", 0xac44415b}, SF2CE_22, S92_21A) + sf2ce_rest;
// All three program files are replaced here, but the gfx, sound and samples still come from
// sf2ce_rest.
constexpr auto rom_sf2ceub = program3({"s92-23b", 0x996a3015}, {"s92-22b", 0x2bbe15ed}, {"s92-21b", 0xb383cb1c}) + sf2ce_rest;
constexpr auto rom_sf2cej = program3({"s92j_23b.bin", 0x140876c5}, {"s92j_22b.bin", 0x2fbb3bfe}, S92_21A) + sf2ce_rest;
constexpr auto rom_sf2rb = program3({"sf2d__23.rom", 0x450532b0}, {"sf2d__22.rom", 0xfe9d9cf5}, S92_21A) + sf2ce_rest;
// program3() expects 16-bit files, and here the first megabyte is split over eight byte-wide ones.
// Even names run down from 27 to 24 and odd ones from 31 to 28. S92_21A needs its own words() row
// at 0x100000, directly behind the four pairs.
constexpr auto rom_sf2rb2 =
    cpu1() + byte_pairs4({"27.bin", 0x40296ecd}, {"31.bin", 0x87954a41}, {"26.bin", 0xa6974195}, {"30.bin", 0x8141fe32},
                         {"25.bin", 0x9ef8f772}, {"29.bin", 0x7d9c479c}, {"24.bin", 0x93579684}, {"28.bin", 0xff728865}) +
    words(0x100000, 0x80000, S92_21A) + sf2ce_rest;
constexpr auto rom_sf2red = program3({"sf2red.23", 0x40276abb}, {"sf2red.22", 0x18daf387}, {"sf2red.21", 0x52c486bb}) + sf2ce_rest;
constexpr auto rom_sf2v004 = program3({"sf2v004.23", 0x52d19f2c}, {"sf2v004.22", 0x4b26fde7}, S92_21A) + sf2ce_rest;
constexpr auto rom_sf2accp2 = program3({"sf2ca-23.bin", 0x36c3ba2f}, {"sf2ca-22.bin", 0x0550453d}, {"sf2ca-21.bin", 0x4c1c43ba}) + sf2ce_rest;
// Takes sf2t_rest and not sf2ce_rest: the program files are paired with the other third gfx bank.
constexpr auto rom_sf2t = program3({"sf2.23", 0x89a1fc38}, {"sf2_22.bin", 0xaea6e035}, {"sf2_21.bin", 0xfd200288}) + sf2t_rest;
// The second and third files have the same values as in sf2t under other names, so the two
// programs differ only below 0x80000.
constexpr auto rom_sf2tj = program3({"s2tj_23.bin", 0xea73b4dc}, {"s2t_22.bin", 0xaea6e035}, {"s2t_21.bin", 0xfd200288}) + sf2t_rest;

// ---- varth

constexpr auto varth_rest =
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"va_gfx5.rom", 0xb1fb726e}, {"va_gfx7.rom", 0x4c6588cd}, {"va_gfx1.rom", 0x0b1ace37}, {"va_gfx3.rom", 0x44dfe706}) +
    stars() + oki_z80({"va_09.rom", 0x7a99446e}) + oki_samples({"va_18.rom", 0xde30510e}, {"va_19.rom", 0x0610a4ac}) + rom_end();

// The pairs run 30/35, 31/36, 28/33, 29/34, so files 28 and 29 follow 30 and 31 and land in the
// upper half, from 0x80000.
constexpr auto rom_varth =
    cpu1() + byte_pairs4({"vae_30a.rom", 0x7fcd0091}, {"vae_35a.rom", 0x35cf9509}, {"vae_31a.rom", 0x15e5ee81}, {"vae_36a.rom", 0x153a201e},
                         {"vae_28a.rom", 0x7a0e0d25}, {"vae_33a.rom", 0xf2365922}, {"vae_29a.rom", 0x5e2cd2c3}, {"vae_34a.rom", 0x3d9bdf83}) +
    varth_rest;
// Two 16-bit files hold the megabyte that takes eight files in varth and varthj. varth_rest does
// not depend on how the program is split up, so all three can end with it.
constexpr auto rom_varthu =
    cpu1() + words(0x00000, 0x80000, {"vau23a.bin", 0xfbe68726}) + words(0x80000, 0x80000, {"vau22a.bin", 0x0ed71bbd}) + varth_rest;
// Partners are six apart, 36 with 42, and 34 and 35 come after 37. The order differs from varth's
// numbering but fills the same four address ranges.
constexpr auto rom_varthj =
    cpu1() + byte_pairs4({"vaj36b.bin", 0x1d798d6a}, {"vaj42b.bin", 0x0f720233}, {"vaj37b.bin", 0x24414b17}, {"vaj43b.bin", 0x34825ac6},
                         {"vaj34b.bin", 0x87c79aed}, {"vaj40b.bin", 0x210b4bd0}, {"vaj35b.bin", 0x6b0da69f}, {"vaj41b.bin", 0x6542c8a4}) +
    varth_rest;

// ---- cworld2j

constexpr auto rom_cworld2j =
    cpu1() + byte_pairs4({"q536.bin", 0x38a08099}, {"q542.bin", 0x4d29b3a4}, {"q537.bin", 0xeb547ebc}, {"q543.bin", 0x3ef65ea8},
                         {"q534.bin", 0x7fcc1317}, {"q540.bin", 0x7f14b7b4}, {"q535.bin", 0xabacee26}, {"q541.bin", 0xd3654067}) +
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"q509.bin", 0x48496d80}, {"q501.bin", 0xc5453f56}, {"q513.bin", 0xc741ac52}, {"q505.bin", 0x143e068f}) +
    stars() + oki_z80({"q523.bin", 0xe14dc524}) + oki_samples({"q530.bin", 0xd10c1b68}, {"q531.bin", 0x7d17e496}) + rom_end();

// ---- dino

constexpr auto dino_rest =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"cd_gfx01.rom", 0x8da4f917}, {"cd_gfx03.rom", 0x6c40f603}, {"cd_gfx02.rom", 0x09c8fc2d},
             {"cd_gfx04.rom", 0x637ff38f}) +
    gfx_bank(0x200000, 0x80000, {"cd_gfx05.rom", 0x470befee}, {"cd_gfx07.rom", 0x22bfb7a3}, {"cd_gfx06.rom", 0xe7599ac4},
             {"cd_gfx08.rom", 0x211b4b15}) +
    stars() + qsound_z80({"cd_q.rom", 0x605fdb0b}) +
    qsound_samples({"cd_q1.rom", 0x60927775}, {"cd_q2.rom", 0x770f4c47}, {"cd_q3.rom", 0x2f273ffc}, {"cd_q4.rom", 0x2c67821d}) + rom_end();
// The third program file of both dino sets, placed at 0x100000 by program3().
constexpr RomFile CDE_21A = {"cde_21a.rom", 0x66d23de2};

// The sum is a complete table because program3() starts with cpu1() and dino_rest ends with
// rom_end(). A row put behind dino_rest would come after the end.
constexpr auto rom_dino = program3({"cde_23a.rom", 0x8f4e585e}, {"cde_22a.rom", 0x9278aa12}, CDE_21A) + dino_rest;
constexpr auto rom_dinoj = program3({"cdj-23a.8f", 0x5f3ece96}, {"cdj-22a.7f", 0xa0d8de29}, CDE_21A) + dino_rest;

// ---- punisher

constexpr auto punisher_rest =
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"ps_gfx1.rom", 0x77b7ccab}, {"ps_gfx3.rom", 0x0122720b}, {"ps_gfx2.rom", 0x64fa58d4}, {"ps_gfx4.rom", 0x60da42c8}) +
    gfx_bank(0x200000, 0x80000, {"ps_gfx5.rom", 0xc54ea839}, {"ps_gfx7.rom", 0x04c5acbd}, {"ps_gfx6.rom", 0xa544f4cc}, {"ps_gfx8.rom", 0x8f02f436}) +
    stars() + qsound_z80({"ps_q.rom", 0x49ff4446}) +
    qsound_samples({"ps_q1.rom", 0x31fd8726}, {"ps_q2.rom", 0x980a9eef}, {"ps_q3.rom", 0x0dd44491}, {"ps_q4.rom", 0xbed42f03}) + rom_end();
// Lies at 0x100000 in all three sets. punisher and punishru place it with words(), while punishrj
// passes it to program3() as the last argument.
constexpr RomFile PS_21 = {"ps_21.rom", 0x8affa5a9};

// Partners are four apart here: 26/30, 27/31, 24/28, 25/29. The eight files end at 0xfffff, just
// below PS_21.
constexpr auto rom_punisher =
    cpu1() + byte_pairs4({"pse_26.rom", 0x389a99d2}, {"pse_30.rom", 0x68fb06ac}, {"pse_27.rom", 0x3eb181c3}, {"pse_31.rom", 0x37108e7b},
                         {"pse_24.rom", 0x0f434414}, {"pse_28.rom", 0xb732345d}, {"pse_25.rom", 0xb77102e2}, {"pse_29.rom", 0xec037bce}) +
    words(0x100000, 0x80000, PS_21) + punisher_rest;
constexpr auto rom_punishru =
    cpu1() + byte_pairs4({"psu26.rom", 0x9236d121}, {"psu30.rom", 0x8320e501}, {"psu27.rom", 0x61c960a1}, {"psu31.rom", 0x78d4c298},
                         {"psu24.rom", 0x1cfecad7}, {"psu28.rom", 0xbdf921c1}, {"psu25.rom", 0xc51acc94}, {"psu29.rom", 0x52dce1ca}) +
    words(0x100000, 0x80000, PS_21) + punisher_rest;
// Two 16-bit files replace the eight byte-wide ones of the other sets. The layout from 0x100000 on
// is the same, so the program is again 0x180000 bytes long.
constexpr auto rom_punishrj = program3({"psj23.bin", 0x6b2fda52}, {"psj22.bin", 0xe01036bc}, PS_21) + punisher_rest;

// ---- slammast: the three sets with the extra USER 1 region

constexpr auto slammast_gfx =
    gfx1(0x600000) +
    gfx_bank(0x000000, 0x80000, {"mb_gfx01.rom", 0x41468e06}, {"mb_gfx03.rom", 0xf453aa9e}, {"mb_gfx02.rom", 0x2ffbfea8},
             {"mb_gfx04.rom", 0x1eb9841d}) +
    gfx_bank(0x200000, 0x80000, {"mb_gfx05.rom", 0x506b9dc9}, {"mb_gfx07.rom", 0xaff8c2fb}, {"mb_gfx06.rom", 0xb76c70e9},
             {"mb_gfx08.rom", 0xe60c9556}) +
    gfx_bank(0x400000, 0x80000, {"mb_gfx10.rom", 0x97976ff5}, {"mb_gfx12.rom", 0xb350a840}, {"mb_gfx11.rom", 0x8fb94743},
             {"mb_gfx13.rom", 0xda810d5f}) +
    stars() + qsound_z80({"mb_qa.rom", 0xe21a03c4});
// Passes eight sample files to the helper that takes four in wof, dino and punisher. It is
// separate from slammast_gfx because the three slammast sets put user1() between the two, while
// the mbombrd sets join them directly.
constexpr auto slammast_samples =
    qsound_samples({"mb_q1.bin", 0x0630c3ce}, {"mb_q2.bin", 0x354f9c21}, {"mb_q3.bin", 0x7838487c}, {"mb_q4.bin", 0xab66e087},
                   {"mb_q5.bin", 0xc789fef2}, {"mb_q6.bin", 0xecb81b61}, {"mb_q7.bin", 0x041e49ba}, {"mb_q8.bin", 0x59fe702a}) +
    rom_end();
// Fills the region from 0x80000 to its end: two pairs reach 0x100000 and two 16-bit files reach
// 0x200000, which is the full 2 MB. It has no cpu1(), so the caller must open the region and
// supply the first 0x80000 bytes.
constexpr auto slammast_program_rest =
    byte_pair(0x080000, 0x20000, {"mbe_24b.rom", 0x95d5e729}, {"mbe_28b.rom", 0xb1c7cbcb}) +
    byte_pair(0x0c0000, 0x20000, {"mbe_25b.rom", 0xa50d3fd4}, {"mbe_29b.rom", 0x08e32e56}) +
    words(0x100000, 0x80000, {"mbe_21a.rom", 0xd5007b05}) + words(0x180000, 0x80000, {"mbe_20a.rom", 0xaeb557b0});

// The order of the terms carries the meaning: program rows while the program region is open, then
// the gfx and sound CPU, then user1(), and last the samples with rom_end().
constexpr auto rom_slammast = cpu1() + words(0x00000, 0x80000, {"mbe_23e.rom", 0x5394057a}) + slammast_program_rest + slammast_gfx +
                              user1() + slammast_samples;
// Only the file at 0x00000 differs from slammast. The same holds for mbomberj, so a correction
// above 0x80000 is made once, in slammast_program_rest.
constexpr auto rom_slammasu = cpu1() + words(0x00000, 0x80000, {"mbu-23e.rom", 0x224f0062}) + slammast_program_rest + slammast_gfx +
                              user1() + slammast_samples;
constexpr auto rom_mbomberj = cpu1() + words(0x00000, 0x80000, {"mbj23e", 0x0d06036a}) + slammast_program_rest + slammast_gfx +
                              user1() + slammast_samples;
// Starts at 0x40000 and not at 0x80000 as slammast_program_rest does, since the two mbombrd sets
// differ only in their first pair. Three pairs of 0x40000 reach 0x100000, and two 16-bit files
// complete the 2 MB.
constexpr auto mbombrd_program_rest =
    byte_pair(0x40000, 0x20000, {"mbd_27.bin", 0x4086f534}, {"mbd_31.bin", 0x085f47f0}) +
    byte_pair(0x80000, 0x20000, {"mbd_24.bin", 0xc20895a5}, {"mbd_28.bin", 0x2618d5e1}) +
    byte_pair(0xc0000, 0x20000, {"mbd_25.bin", 0x9bdb6b11}, {"mbd_29.bin", 0x3f52d5e5}) +
    words(0x100000, 0x80000, {"mbd_21.bin", 0x690c026a}) + words(0x180000, 0x80000, {"mbd_20.bin", 0xb8b2139b});
// Uses the gfx, sound CPU and samples of slammast but has no user1() term. The program cannot be
// shared, because its lower half is in pairs where slammast has a 16-bit file.
constexpr auto rom_mbombrd = cpu1() + byte_pair(0x00000, 0x20000, {"mbd_26.bin", 0x72b7451c}, {"mbde_30.rom", 0xa036dc16}) +
                             mbombrd_program_rest + slammast_gfx + slammast_samples;
// mbd_26.bin is also the even half in mbombrd; only the odd file is different. The two sets
// therefore agree in every even byte and in everything from 0x40000 on.
constexpr auto rom_mbombrdj = cpu1() + byte_pair(0x00000, 0x20000, {"mbd_26.bin", 0x72b7451c}, {"mbdj_30.bin", 0xbeff31cf}) +
                              mbombrd_program_rest + slammast_gfx + slammast_samples;

// ---- pnickj, qad, qadj, qtono2

constexpr auto rom_pnickj =
    cpu1() + byte_pair(0x00000, 0x20000, {"pnij36.bin", 0x2d4ffb2b}, {"pnij42.bin", 0xc085dfaf}) +
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"pnij26.bin", 0xe2af981e}, {"pnij18.bin", 0xf17a0e56}, {"pnij38.bin", 0xeb75bd8c}, {"pnij32.bin", 0x84560bef}) +
    stars() + oki_z80({"pnij17.bin", 0xe86f787a}) + oki_samples({"pnij24.bin", 0x5092257d}, {"pnij25.bin", 0x22109aaa}) + rom_end();

// The program is just two pairs, 4 * 0x20000 = 0x80000 bytes. No row fills the region above that,
// where qadj has a second 16-bit file.
constexpr auto rom_qad =
    cpu1() + byte_pair(0x00000, 0x20000, {"qdu_36a.rom", 0xde9c24a0}, {"qdu_42a.rom", 0xcfe36f0c}) +
    byte_pair(0x40000, 0x20000, {"qdu_37a.rom", 0x10d22320}, {"qdu_43a.rom", 0x15e6beb9}) +
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"qdu_09.rom", 0x8c3f9f44}, {"qdu_01.rom", 0xf688cf8f}, {"qdu_13.rom", 0xafbd551b}, {"qdu_05.rom", 0xc3db0910}) +
    stars() + oki_z80({"qdu_23.rom", 0xcfb5264b}) + oki_samples({"qdu_30.rom", 0xf190da84}, {"qdu_31.rom", 0xb7583f73}) + rom_end();

// No file is shared with qad, not even the gfx or samples, so each of the two tables is written
// out in full and there is no common fragment to keep in step.
constexpr auto rom_qadj =
    cpu1() + words(0x00000, 0x80000, {"qad23a.bin", 0x4d3553de}) + words(0x80000, 0x80000, {"qad22a.bin", 0x3191ddd0}) +
    gfx1(0x200000) +
    gfx_bank(0x000000, 0x80000, {"qad01.bin", 0x9d853b57}, {"qad02.bin", 0xb35976c4}, {"qad03.bin", 0xcea4ca8c}, {"qad04.bin", 0x41b74d1b}) +
    stars() + oki_z80({"qad09.bin", 0x733161cc}) + oki_samples({"qad18.bin", 0x2bfe6f6a}, {"qad19.bin", 0x13d3236b}) + rom_end();

// The gfx names run 02, 04, 01, 03 in the first bank and 11, 13, 10, 12 in the second. As
// elsewhere the position sets the lane. Two banks fill the 0x400000 bytes of the region.
constexpr auto rom_qtono2 =
    cpu1() + byte_pairs4({"tn2j-30.11e", 0x9226eb5e}, {"tn2j-37.11f", 0xd1d30da1}, {"tn2j-31.12e", 0x015e6a8a}, {"tn2j-38.12f", 0x1f139bcc},
                         {"tn2j-28.9e", 0x86d27f71}, {"tn2j-35.9f", 0x7a1ab87d}, {"tn2j-29.10e", 0x9c384e99}, {"tn2j-36.10f", 0x4c4b2a0a}) +
    gfx1(0x400000) +
    gfx_bank(0x000000, 0x80000, {"tn2-02m.4a", 0xf2016a34}, {"tn2-04m.6a", 0x094e0fb1}, {"tn2-01m.3a", 0xcb950cf9}, {"tn2-03m.5a", 0x18a5bf59}) +
    gfx_bank(0x200000, 0x80000, {"tn2-11m.4c", 0xd0edd30b}, {"tn2-13m.6c", 0x426621c3}, {"tn2-10m.3c", 0xa34ece70}, {"tn2-12m.5c", 0xe04ff2f4}) +
    stars() + oki_z80({"tn2j-09.12a", 0x6d8edcef}) + oki_samples({"tn2j-18.11c", 0xa40bf9a7}, {"tn2j-19.12c", 0x5b3b931e}) + rom_end();

// ---- pang3: two 2 MB gfx chips, each filling two of the four lanes

constexpr auto pang3_rest =
    gfx1(0x400000) +
    RomRows<4>{ROM_LOAD64_WORD("pa3-01m.2c", 0x000000, 0x100000, 0x068a152c), ROM_CONTINUE(0x000004, 0x100000),
               ROM_LOAD64_WORD("pa3-07m.2f", 0x000002, 0x100000, 0x3a4a619d), ROM_CONTINUE(0x000006, 0x100000)} +
    stars() + oki_z80_32k({"pa3-11.11f", 0x90a08c46}) + oki_samples({"pa3-05.10d", 0x73a10d5d}, {"pa3-06.11d", 0xaffa4f82}) + rom_end();

// In pang3_rest each gfx file is read in two parts of 0x100000 bytes. One 16-bit word goes into
// every 8 bytes, so a part spreads over 0x100000 * 4 = 0x400000 bytes, the whole region. The first
// file fills the lanes at offsets 0 and 4, the second those at 2 and 6. ROM_CONTINUE reads on in
// the file loaded just before it, so each must stay directly behind its own load row.
constexpr auto rom_pang3 =
    cpu1() + words(0x00000, 0x80000, {"pa3w-17.11l", 0x12138234}) + words(0x80000, 0x80000, {"pa3w-16.10l", 0xd1ba585c}) + pang3_rest;
// Both program files are replaced and the rest is shared with pang3, including the sound CPU file,
// which is loaded through oki_z80_32k() and not oki_z80().
constexpr auto rom_pang3j =
    cpu1() + words(0x00000, 0x80000, {"pa3j-17.11l", 0x21f6e51f}) + words(0x80000, 0x80000, {"pa3j-16.10l", 0xca1d7897}) + pang3_rest;

// ---- megaman

constexpr auto megaman_rest =
    gfx1(0x800000) +
    gfx_bank(0x000000, 0x80000, {"rcm.01", 0x6ecdf13f}, {"rcm.02", 0x944d4f0f}, {"rcm.03", 0x36f3073c}, {"rcm.04", 0x54e622ff}) +
    gfx_bank(0x200000, 0x80000, {"rcm.05", 0x5dd131fd}, {"rcm.06", 0xf0faf813}, {"rcm.07", 0x826de013}, {"rcm.08", 0xfbff64cf}) +
    gfx_bank(0x400000, 0x80000, {"rcm.10", 0x4dc8ada9}, {"rcm.11", 0xf2b9ee06}, {"rcm.12", 0xfed5f203}, {"rcm.13", 0x5069d4a9}) +
    gfx_bank(0x600000, 0x80000, {"rcm.14", 0x303be3bd}, {"rcm.15", 0x4f2d372f}, {"rcm.16", 0x93d97fde}, {"rcm.17", 0x92371042}) +
    stars() + oki_z80({"rcm.09", 0x9632d6ef}) + oki_samples({"rcm.18", 0x80ebb88b}, {"rcm.19", 0xf257dbe1}) + rom_end();

// megaman_rest has four gfx banks, from 0x000000 to 0x600000, so its region is 0x800000 bytes. The
// gfx names jump from rcm.08 to rcm.10 because rcm.09 is the sound CPU file; closing that gap
// would load the wrong data into a lane.
constexpr auto rom_megaman = program3({"rcmu.23b", 0x1cd33c7a}, {"rcmu.22b", 0x708268c4}, {"rcmu.21a", 0x4376ea95}) + megaman_rest;
// Three files of its own at the same addresses as megaman, 0x000000, 0x080000 and 0x100000, in
// falling order of the numbers in their names: 23, 22, 21.
constexpr auto rom_rockmanj = program3({"rcm23a.bin", 0xefd96cb2}, {"rcm22a.bin", 0x8729a689}, {"rcm21a.bin", 0x517ccde2}) + megaman_rest;

}  // namespace cps1_build
