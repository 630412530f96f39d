// The Neo-Geo ROM tables: each cartridge's files, by part, with their
// lengths and CRC-32 values as best known of the boards' dumps (0 where no
// good dump is known), and the BIOS set's table.  neo_rom_table
// (neogeo_build.h) lays them out.  Only neogeo_games.cpp includes this.
#pragma once

#include "drivers/neogeo/neogeo_build.h"

namespace neo_roms {

using namespace neo_build;

// The BIOS set: the BIOS, the sound BIOS and the board's fix layer.
constexpr RomModule rom_neogeo[] = {
    ROM_REGION(kBiosRegion, REGION_USER1, REGIONFLAG_16BIT | REGIONFLAG_BIGENDIAN),
    ROM_LOAD16_WORD_SWAP(kBios.name, 0, kBios.length, kBios.crc),
    ROM_REGION(kSoundRegion, REGION_CPU2),
    ROM_LOAD(kSoundBios.name, 0, kSoundBios.length, kSoundBios.crc),
    ROM_REGION(kFixRegion, REGION_GFX1),
    ROM_LOAD(kBoardFix.name, kBoardFixOffset, kBoardFix.length, kBoardFix.crc),
    ROM_LIST_END(),
};

// clang-format off
constexpr NeoFile files_nam1975[] = {
    P("nam_p1.rom", 0x80000, 0xcc9fc951),
    S("nam_s1.rom", 0x10000, 0x8ded55a5),
    M("nam_m1.rom", 0x10000, 0xcd088502),
    V("nam_v11.rom", 0x80000, 0xa7c3d5e5),
    D("nam_v21.rom", 0x80000, 0x55e670b3),
    D("nam_v22.rom", 0x80000, 0xab0d8368),
    D("nam_v23.rom", 0x80000, 0xdf468e28),
    C("nam_c1.rom", 0x80000, 0x32ea98e1),
    C("nam_c2.rom", 0x80000, 0xcbc4064c),
    C("nam_c3.rom", 0x80000, 0x0151054c),
    C("nam_c4.rom", 0x80000, 0x0a32570d),
    C("nam_c5.rom", 0x80000, 0x90b74cc2),
    C("nam_c6.rom", 0x80000, 0xe62bed58),
};
// The table is built at compile time from the list named as a template argument, so the list must
// be a constant defined above it. A constexpr at namespace scope has internal linkage, so a source
// file that includes this header gets its own copies. The entries give no offsets, only kind,
// name, length and CRC-32, so keep their order when editing. Worked sum: six C files of 0x80000
// make 0x300000, three D files make 0x180000, and the whole set comes to 0x5A0000 bytes.
constexpr auto rom_nam1975 = neo_rom_table<files_nam1975, Cart::arcade>();
constexpr NeoFile files_bstars[] = {
    P("bstar_p1.rom", 0x80000, 0x00000000),
    S("bstar_s1.rom", 0x20000, 0x00000000),
    M("bstar_m1.rom", 0x10000, 0x00000000),
    V("bstar_v11.rom", 0x100000, 0x00000000),
    D("bstar_v21.rom", 0x80000, 0x00000000),
    C("bstar_c1.rom", 0x80000, 0x00000000),
    C("bstar_c2.rom", 0x80000, 0x00000000),
    C("bstar_c3.rom", 0x80000, 0x00000000),
    C("bstar_c4.rom", 0x80000, 0x00000000),
    C("bstar_c5.rom", 0x80000, 0x00000000),
    C("bstar_c6.rom", 0x80000, 0x00000000),
};
// The single V file is 0x100000 long while the single D file is 0x80000, so the two kinds need not
// match in size. The C files make 6 * 0x80000 = 0x300000, the same as for rom_nam1975, but the S
// file here is 0x20000 rather than 0x10000.
constexpr auto rom_bstars = neo_rom_table<files_bstars, Cart::arcade>();
constexpr NeoFile files_tpgolf[] = {
    P("tpgol_p1.rom", 0x80000, 0x00000000),
    P("tpgol_p2.rom", 0x80000, 0x00000000),
    S("tpgol_s1.rom", 0x20000, 0x00000000),
    M("tpgol_m1.rom", 0x10000, 0x00000000),
    V("tpgol_v11.rom", 0x80000, 0x00000000),
    V("tpgol_v12.rom", 0x80000, 0x00000000),
    D("tpgol_v21.rom", 0x80000, 0x00000000),
    D("tpgol_v22.rom", 0x80000, 0x00000000),
    D("tpgol_v23.rom", 0x80000, 0x00000000),
    D("tpgol_v24.rom", 0x80000, 0x00000000),
    C("tpgol_c1.rom", 0x80000, 0x00000000),
    C("tpgol_c2.rom", 0x80000, 0x00000000),
    C("tpgol_c3.rom", 0x80000, 0x00000000),
    C("tpgol_c4.rom", 0x80000, 0x00000000),
    C("tpgol_c5.rom", 0x80000, 0x00000000),
    C("tpgol_c6.rom", 0x80000, 0x00000000),
    C("tpgol_c7.rom", 0x80000, 0x00000000),
    C("tpgol_c8.rom", 0x80000, 0x00000000),
};
// Two P files of 0x80000 make 0x100000, and they stay in p1, p2 order because nothing else in the
// entries says which comes first. Eight C files make 8 * 0x80000 = 0x400000, and four D files make
// 0x200000, twice the 0x100000 of the two V files.
constexpr auto rom_tpgolf = neo_rom_table<files_tpgolf, Cart::arcade>();
constexpr NeoFile files_mahretsu[] = {
    P("mahre_p1.rom", 0x80000, 0x00000000),
    S("mahre_s1.rom", 0x10000, 0x00000000),
    M("mahre_m1.rom", 0x20000, 0x00000000),
    V("mahre_v11.rom", 0x80000, 0x00000000),
    V("mahre_v12.rom", 0x80000, 0x00000000),
    D("mahre_v21.rom", 0x80000, 0x00000000),
    C("mahre_c1.rom", 0x80000, 0x00000000),
    C("mahre_c2.rom", 0x80000, 0x00000000),
    C("mahre_c3.rom", 0x80000, 0x00000000),
    C("mahre_c4.rom", 0x80000, 0x00000000),
};
// The S file is 0x10000 and the M file 0x20000, the reverse of rom_bstars, so neither length can
// be taken as fixed for the board. The four C files make 4 * 0x80000 = 0x200000.
constexpr auto rom_mahretsu = neo_rom_table<files_mahretsu, Cart::arcade>();
constexpr NeoFile files_maglord[] = {
    P("maglo_p1.rom", 0x80000, 0x00000000),
    S("maglo_s1.rom", 0x20000, 0x00000000),
    M("maglo_m1.rom", 0x10000, 0x00000000),
    V("maglo_v11.rom", 0x80000, 0x00000000),
    D("maglo_v21.rom", 0x80000, 0x00000000),
    D("maglo_v22.rom", 0x80000, 0x00000000),
    D("maglo_v23.rom", 0x80000, 0x00000000),
    C("maglo_c1.rom", 0x80000, 0x00000000),
    C("maglo_c2.rom", 0x80000, 0x00000000),
    C("maglo_c3.rom", 0x80000, 0x00000000),
    C("maglo_c4.rom", 0x80000, 0x00000000),
    C("maglo_c5.rom", 0x80000, 0x00000000),
    C("maglo_c6.rom", 0x80000, 0x00000000),
};
// This list serves two sets: rom_maglordh below names it as its second list, so a change to an S,
// M, V, D or C entry here reaches that table as well. Its C files make 6 * 0x80000 = 0x300000 and
// its D files 3 * 0x80000 = 0x180000.
constexpr auto rom_maglord = neo_rom_table<files_maglord, Cart::arcade>();
constexpr NeoFile files_maglordh[] = {
    P("maglh_p1.rom", 0x80000, 0x00000000),
};
// The two-list form names the set's own files first and the other set's list second. Only the P
// file is its own, with the same 0x80000 length as maglo_p1.rom; the S, M, V, D and C entries are
// written just in files_maglord, which must therefore be defined first. The file has a prefix of
// its own, maglh, so its name does not clash with the P file of the other list.
constexpr auto rom_maglordh = neo_rom_table<files_maglordh, files_maglord, Cart::arcade>();
constexpr NeoFile files_ridhero[] = {
    P("ridhe_p1.rom", 0x80000, 0x00000000),
    S("ridhe_s1.rom", 0x10000, 0x00000000),
    M("ridhe_m1.rom", 0x20000, 0x00000000),
    V("ridhe_v11.rom", 0x80000, 0x00000000),
    V("ridhe_v12.rom", 0x80000, 0x00000000),
    D("ridhe_v21.rom", 0x80000, 0x00000000),
    D("ridhe_v22.rom", 0x80000, 0x00000000),
    C("ridhe_c1.rom", 0x100000, 0x00000000),
    C("ridhe_c2.rom", 0x100000, 0x00000000),
    C("ridhe_c3.rom", 0x100000, 0x00000000),
    C("ridhe_c4.rom", 0x100000, 0x00000000),
};
// V and D are even here, two files of 0x80000 each way, or 0x100000 per kind. The C files are
// 0x100000 apiece, so four of them give 0x400000, more than the 0x300000 that six half-size files
// give in files_maglord. The S file is one of the short ones, 0x10000.
constexpr auto rom_ridhero = neo_rom_table<files_ridhero, Cart::arcade>();
constexpr NeoFile files_ridheroh[] = {
    P("ridhh_p1.rom", 0x80000, 0x00000000),
};
// One P file of 0x80000 is all that differs from files_ridhero, so the short 0x10000 S file and
// the 0x400000 of C files are kept up in that list alone. Swapping the two list arguments would
// make the borrowed list the set's own.
constexpr auto rom_ridheroh = neo_rom_table<files_ridheroh, files_ridhero, Cart::arcade>();
constexpr NeoFile files_alpham2[] = {
    P("alpha_p1.rom", 0x80000, 0x00000000),
    P("alpha_p2.rom", 0x80000, 0x00000000),
    S("alpha_s1.rom", 0x20000, 0x00000000),
    M("alpha_m1.rom", 0x20000, 0x00000000),
    V("alpha_v11.rom", 0x100000, 0x00000000),
    D("alpha_v21.rom", 0x100000, 0x00000000),
    C("alpha_c1.rom", 0x100000, 0x00000000),
    C("alpha_c2.rom", 0x100000, 0x00000000),
    C("alpha_c3.rom", 0x100000, 0x00000000),
    C("alpha_c4.rom", 0x100000, 0x00000000),
};
// The P data is split in two files of 0x80000, together 0x100000, while V and D are one file of
// 0x100000 each. Four C files make 0x400000. A split changes the number of entries but not the
// total, so both have to be checked against the dump.
constexpr auto rom_alpham2 = neo_rom_table<files_alpham2, Cart::arcade>();
constexpr NeoFile files_ncombat[] = {
    P("ncomb_p1.rom", 0x80000, 0x00000000),
    S("ncomb_s1.rom", 0x20000, 0x00000000),
    M("ncomb_m1.rom", 0x20000, 0x00000000),
    V("ncomb_v11.rom", 0x80000, 0x00000000),
    V("ncomb_v12.rom", 0x80000, 0x00000000),
    D("ncomb_v21.rom", 0x80000, 0x00000000),
    D("ncomb_v22.rom", 0x80000, 0x00000000),
    D("ncomb_v23.rom", 0x80000, 0x00000000),
    C("ncomb_c1.rom", 0x80000, 0x00000000),
    C("ncomb_c2.rom", 0x80000, 0x00000000),
    C("ncomb_c3.rom", 0x80000, 0x00000000),
    C("ncomb_c4.rom", 0x80000, 0x00000000),
    C("ncomb_c5.rom", 0x80000, 0x00000000),
    C("ncomb_c6.rom", 0x80000, 0x00000000),
};
// The V and D totals differ: two V files make 0x100000 and three D files make 0x180000. The six C
// files of 0x80000 come to 0x300000, and a single P file of 0x80000 leads the list.
constexpr auto rom_ncombat = neo_rom_table<files_ncombat, Cart::arcade>();
constexpr NeoFile files_cyberlip[] = {
    P("cyber_p1.rom", 0x80000, 0x00000000),
    P("cyber_p2.rom", 0x80000, 0x00000000),
    S("cyber_s1.rom", 0x20000, 0x00000000),
    M("cyber_m1.rom", 0x20000, 0x00000000),
    V("cyber_v11.rom", 0x80000, 0x00000000),
    V("cyber_v12.rom", 0x80000, 0x00000000),
    D("cyber_v21.rom", 0x80000, 0x00000000),
    C("cyber_c1.rom", 0x80000, 0x00000000),
    C("cyber_c2.rom", 0x80000, 0x00000000),
    C("cyber_c3.rom", 0x80000, 0x00000000),
    C("cyber_c4.rom", 0x80000, 0x00000000),
    C("cyber_c5.rom", 0x80000, 0x00000000),
    C("cyber_c6.rom", 0x80000, 0x00000000),
};
// Two V files against one D file give 0x100000 and 0x80000. The P files also add to 0x100000, and
// the C files to 6 * 0x80000 = 0x300000.
constexpr auto rom_cyberlip = neo_rom_table<files_cyberlip, Cart::arcade>();
constexpr NeoFile files_superspy[] = {
    P("super_p1.rom", 0x80000, 0x00000000),
    P("super_p2.rom", 0x80000, 0x00000000),
    S("super_s1.rom", 0x20000, 0x00000000),
    M("super_m1.rom", 0x20000, 0x00000000),
    V("super_v11.rom", 0x100000, 0x00000000),
    V("super_v12.rom", 0x80000, 0x00000000),
    D("super_v21.rom", 0x80000, 0x00000000),
    C("super_c1.rom", 0x100000, 0x00000000),
    C("super_c2.rom", 0x100000, 0x00000000),
    C("super_c3.rom", 0x100000, 0x00000000),
    C("super_c4.rom", 0x100000, 0x00000000),
};
// Files of one kind may differ in length: v11 is 0x100000 and v12 is 0x80000, which makes
// 0x180000. With no offsets in the entries, swapping these two would move the boundary between
// them from 0x100000 to 0x80000 if they are laid end to end, so the order matters.
constexpr auto rom_superspy = neo_rom_table<files_superspy, Cart::arcade>();
constexpr NeoFile files_mutnat[] = {
    P("mutna_p1.rom", 0x80000, 0x00000000),
    S("mutna_s1.rom", 0x20000, 0x00000000),
    M("mutna_m1.rom", 0x20000, 0x00000000),
    V("mutna_v11.rom", 0x100000, 0x00000000),
    D("mutna_v21.rom", 0x100000, 0x00000000),
    C("mutna_c1.rom", 0x100000, 0x00000000),
    C("mutna_c2.rom", 0x100000, 0x00000000),
    C("mutna_c3.rom", 0x100000, 0x00000000),
    C("mutna_c4.rom", 0x100000, 0x00000000),
};
// One file per kind except C, where four of 0x100000 make 0x400000. V and D hold 0x100000 each,
// twice the length of the P file.
constexpr auto rom_mutnat = neo_rom_table<files_mutnat, Cart::arcade>();
constexpr NeoFile files_kotm[] = {
    P("kotm_p1.rom", 0x80000, 0x00000000),
    P("kotm_p2.rom", 0x80000, 0x00000000),
    S("kotm_s1.rom", 0x20000, 0x00000000),
    M("kotm_m1.rom", 0x20000, 0x00000000),
    V("kotm_v11.rom", 0x80000, 0x00000000),
    V("kotm_v12.rom", 0x80000, 0x00000000),
    D("kotm_v21.rom", 0x100000, 0x00000000),
    C("kotm_c1.rom", 0x100000, 0x00000000),
    C("kotm_c2.rom", 0x100000, 0x00000000),
    C("kotm_c3.rom", 0x100000, 0x00000000),
    C("kotm_c4.rom", 0x100000, 0x00000000),
};
// V and D have the same total in different pieces: two V files of 0x80000 against one D file of
// 0x100000. The two P files make 0x100000 in the same way, and the C files 0x400000.
constexpr auto rom_kotm = neo_rom_table<files_kotm, Cart::arcade>();
constexpr NeoFile files_sengoku[] = {
    P("sengo_p1.rom", 0x80000, 0x00000000),
    P("sengo_p2.rom", 0x80000, 0x00000000),
    S("sengo_s1.rom", 0x20000, 0x00000000),
    M("sengo_m1.rom", 0x20000, 0x00000000),
    V("sengo_v11.rom", 0x80000, 0x00000000),
    V("sengo_v12.rom", 0x80000, 0x00000000),
    D("sengo_v21.rom", 0x80000, 0x00000000),
    D("sengo_v22.rom", 0x80000, 0x00000000),
    C("sengo_c1.rom", 0x100000, 0x00000000),
    C("sengo_c2.rom", 0x100000, 0x00000000),
    C("sengo_c3.rom", 0x100000, 0x00000000),
    C("sengo_c4.rom", 0x100000, 0x00000000),
};
// P, V and D are each a pair of 0x80000 files, so each comes to 0x100000, against 0x400000 for the
// four C files. The list is also the second argument of rom_sengokh, so edits to entries other
// than P count for both sets.
constexpr auto rom_sengoku = neo_rom_table<files_sengoku, Cart::arcade>();
constexpr NeoFile files_sengokh[] = {
    P("sengh_p1.rom", 0x80000, 0x00000000),
    P("sengh_p2.rom", 0x80000, 0x00000000),
};
// Here the set's own list has both P files, p1 and p2, not just the first, so none of the 0x100000
// of P data has to come from files_sengoku. The other kinds appear only in that second list.
constexpr auto rom_sengokh = neo_rom_table<files_sengokh, files_sengoku, Cart::arcade>();
constexpr NeoFile files_burningf[] = {
    P("burni_p1.rom", 0x80000, 0x00000000),
    S("burni_s1.rom", 0x20000, 0x00000000),
    M("burni_m1.rom", 0x20000, 0x00000000),
    V("burni_v11.rom", 0x80000, 0x00000000),
    V("burni_v12.rom", 0x80000, 0x00000000),
    D("burni_v21.rom", 0x80000, 0x00000000),
    D("burni_v22.rom", 0x80000, 0x00000000),
    C("burni_c1.rom", 0x100000, 0x00000000),
    C("burni_c2.rom", 0x100000, 0x00000000),
    C("burni_c3.rom", 0x100000, 0x00000000),
    C("burni_c4.rom", 0x100000, 0x00000000),
};
// This has the lengths of files_sengoku but for the P data, which is one file of 0x80000 instead
// of two. It is shared with rom_burningh, which names it as its second list.
constexpr auto rom_burningf = neo_rom_table<files_burningf, Cart::arcade>();
constexpr NeoFile files_burningh[] = {
    P("burnh_p1.rom", 0x80000, 0x00000000),
};
// Only burnh_p1.rom is the set's own; its length, 0x80000, equals that of burni_p1.rom in the
// second list. A new S, V, D or C file particular to this set would belong in files_burningh, not
// in files_burningf, which would change both tables.
constexpr auto rom_burningh = neo_rom_table<files_burningh, files_burningf, Cart::arcade>();
constexpr NeoFile files_lbowling[] = {
    P("lbowl_p1.rom", 0x80000, 0x00000000),
    S("lbowl_s1.rom", 0x20000, 0x00000000),
    M("lbowl_m1.rom", 0x20000, 0x00000000),
    V("lbowl_v11.rom", 0x80000, 0x00000000),
    D("lbowl_v21.rom", 0x80000, 0x00000000),
    C("lbowl_c1.rom", 0x80000, 0x00000000),
    C("lbowl_c2.rom", 0x80000, 0x00000000),
};
// A small set: the two C files make 2 * 0x80000 = 0x100000, the least of the arcade lists so far.
// P, V and D are one 0x80000 file each.
constexpr auto rom_lbowling = neo_rom_table<files_lbowling, Cart::arcade>();
constexpr NeoFile files_gpilots[] = {
    P("gpilo_p1.rom", 0x80000, 0x00000000),
    P("gpilo_p2.rom", 0x80000, 0x00000000),
    S("gpilo_s1.rom", 0x20000, 0x00000000),
    M("gpilo_m1.rom", 0x20000, 0x00000000),
    V("gpilo_v11.rom", 0x100000, 0x00000000),
    D("gpilo_v21.rom", 0x100000, 0x00000000),
    C("gpilo_c1.rom", 0x100000, 0x00000000),
    C("gpilo_c2.rom", 0x100000, 0x00000000),
    C("gpilo_c3.rom", 0x100000, 0x00000000),
    C("gpilo_c4.rom", 0x100000, 0x00000000),
};
// The lengths are those of files_alpham2 throughout: two P files adding to 0x100000, one V and one
// D file of 0x100000, and 0x400000 of C data. Only the names tell the two lists apart.
constexpr auto rom_gpilots = neo_rom_table<files_gpilots, Cart::arcade>();
constexpr NeoFile files_joyjoy[] = {
    P("joyjo_p1.rom", 0x80000, 0x00000000),
    S("joyjo_s1.rom", 0x20000, 0x00000000),
    M("joyjo_m1.rom", 0x10000, 0x00000000),
    V("joyjo_v11.rom", 0x80000, 0x00000000),
    D("joyjo_v21.rom", 0x80000, 0x00000000),
    C("joyjo_c1.rom", 0x80000, 0x00000000),
    C("joyjo_c2.rom", 0x80000, 0x00000000),
};
// The lengths match files_lbowling except for the M file, 0x10000 here and 0x20000 there. That
// makes the M length the one to watch when an entry is copied from one list to the other.
constexpr auto rom_joyjoy = neo_rom_table<files_joyjoy, Cart::arcade>();
constexpr NeoFile files_bjourney[] = {
    P("bjour_p1.rom", 0x100000, 0x00000000),
    S("bjour_s1.rom", 0x20000, 0x00000000),
    M("bjour_m1.rom", 0x20000, 0x00000000),
    V("bjour_v11.rom", 0x100000, 0x00000000),
    D("bjour_v21.rom", 0x80000, 0x00000000),
    C("bjour_c1.rom", 0x100000, 0x00000000),
    C("bjour_c2.rom", 0x100000, 0x00000000),
    C("bjour_c3.rom", 0x100000, 0x00000000),
    C("bjour_c4.rom", 0x100000, 0x00000000),
};
// The P data is a single file of 0x100000, where files_gpilots reaches the same total with two
// files of 0x80000. The D file, 0x80000, is half the length of the V file, and the C files add to
// 0x400000.
constexpr auto rom_bjourney = neo_rom_table<files_bjourney, Cart::arcade>();
constexpr NeoFile files_quizdais[] = {
    P("quizd_p1.rom", 0x100000, 0x00000000),
    S("quizd_s1.rom", 0x20000, 0x00000000),
    M("quizd_m1.rom", 0x20000, 0x00000000),
    V("quizd_v11.rom", 0x100000, 0x00000000),
    D("quizd_v21.rom", 0x80000, 0x00000000),
    C("quizd_c1.rom", 0x100000, 0x00000000),
    C("quizd_c2.rom", 0x100000, 0x00000000),
};
// Two C files of 0x100000 make 0x200000. The quizd names are used again by files_quizdai2 with
// other lengths for some of them, so a file can be told only by its set and name together.
constexpr auto rom_quizdais = neo_rom_table<files_quizdais, Cart::arcade>();
constexpr NeoFile files_lresort[] = {
    P("lreso_p1.rom", 0x80000, 0x00000000),
    S("lreso_s1.rom", 0x20000, 0x00000000),
    M("lreso_m1.rom", 0x20000, 0x00000000),
    V("lreso_v11.rom", 0x100000, 0x00000000),
    D("lreso_v21.rom", 0x100000, 0x00000000),
    C("lreso_c1.rom", 0x100000, 0x00000000),
    C("lreso_c2.rom", 0x100000, 0x00000000),
    C("lreso_c3.rom", 0x100000, 0x00000000),
    C("lreso_c4.rom", 0x100000, 0x00000000),
};
// The lengths are those of files_mutnat: 0x80000 of P, 0x100000 each of V and D, and four C files
// that make 0x400000.
constexpr auto rom_lresort = neo_rom_table<files_lresort, Cart::arcade>();
constexpr NeoFile files_eightman[] = {
    P("eight_p1.rom", 0x80000, 0x00000000),
    S("eight_s1.rom", 0x20000, 0x00000000),
    M("eight_m1.rom", 0x20000, 0x00000000),
    V("eight_v11.rom", 0x100000, 0x00000000),
    D("eight_v21.rom", 0x80000, 0x00000000),
    C("eight_c1.rom", 0x100000, 0x00000000),
    C("eight_c2.rom", 0x100000, 0x00000000),
    C("eight_c3.rom", 0x100000, 0x00000000),
    C("eight_c4.rom", 0x100000, 0x00000000),
};
// This set differs in length from files_lresort only in its D file, 0x80000 instead of 0x100000.
// The C files keep the 4 * 0x100000 = 0x400000 layout, which several of the lists below repeat.
constexpr auto rom_eightman = neo_rom_table<files_eightman, Cart::arcade>();
constexpr NeoFile files_minasan[] = {
    P("minas_p1.rom", 0x80000, 0x00000000),
    S("minas_s1.rom", 0x20000, 0x00000000),
    M("minas_m1.rom", 0x20000, 0x00000000),
    V("minas_v11.rom", 0x100000, 0x00000000),
    D("minas_v21.rom", 0x80000, 0x00000000),
    C("minas_c1.rom", 0x80000, 0x00000000),
    C("minas_c2.rom", 0x80000, 0x00000000),
    C("minas_c3.rom", 0x80000, 0x00000000),
    C("minas_c4.rom", 0x80000, 0x00000000),
};
// P, V and D have the lengths of files_eightman, but the four C files are 0x80000 and not
// 0x100000, so they make 0x200000 instead of 0x400000. Within a list the C files share one length,
// here as in the others.
constexpr auto rom_minasan = neo_rom_table<files_minasan, Cart::arcade>();
constexpr NeoFile files_legendos[] = {
    P("legen_p1.rom", 0x80000, 0x00000000),
    S("legen_s1.rom", 0x20000, 0x00000000),
    M("legen_m1.rom", 0x20000, 0x00000000),
    V("legen_v11.rom", 0x100000, 0x00000000),
    D("legen_v21.rom", 0x80000, 0x00000000),
    C("legen_c1.rom", 0x100000, 0x00000000),
    C("legen_c2.rom", 0x100000, 0x00000000),
    C("legen_c3.rom", 0x100000, 0x00000000),
    C("legen_c4.rom", 0x100000, 0x00000000),
};
// The lengths repeat those of files_eightman, entry for entry: the V file is 0x100000, the D file
// 0x80000, and the C files make 0x400000.
constexpr auto rom_legendos = neo_rom_table<files_legendos, Cart::arcade>();
constexpr NeoFile files_2020bb[] = {
    P("2020b_p1.rom", 0x80000, 0x00000000),
    S("2020b_s1.rom", 0x20000, 0x00000000),
    M("2020b_m1.rom", 0x20000, 0x00000000),
    V("2020b_v11.rom", 0x100000, 0x00000000),
    D("2020b_v21.rom", 0x80000, 0x00000000),
    C("2020b_c1.rom", 0x100000, 0x00000000),
    C("2020b_c2.rom", 0x100000, 0x00000000),
    C("2020b_c3.rom", 0x100000, 0x00000000),
    C("2020b_c4.rom", 0x100000, 0x00000000),
};
// The identifier can hold a set name that begins with a digit because the files_ and rom_ prefixes
// come first; 2020bb alone would not be a valid C++ name. The C files add to 0x400000, and
// rom_2020bbh takes this list as its second.
constexpr auto rom_2020bb = neo_rom_table<files_2020bb, Cart::arcade>();
constexpr NeoFile files_2020bbh[] = {
    P("2020h_p1.rom", 0x80000, 0x00000000),
};
// The file name begins with 2020h while those in files_2020bb begin with 2020b, which keeps the
// two P files apart by name though both are 0x80000 long. The rest of the set is written only in
// the second list.
constexpr auto rom_2020bbh = neo_rom_table<files_2020bbh, files_2020bb, Cart::arcade>();
constexpr NeoFile files_socbrawl[] = {
    P("socbr_p1.rom", 0x80000, 0x00000000),
    S("socbr_s1.rom", 0x20000, 0x00000000),
    M("socbr_m1.rom", 0x20000, 0x00000000),
    V("socbr_v11.rom", 0x100000, 0x00000000),
    D("socbr_v21.rom", 0x80000, 0x00000000),
    C("socbr_c1.rom", 0x100000, 0x00000000),
    C("socbr_c2.rom", 0x100000, 0x00000000),
    C("socbr_c3.rom", 0x100000, 0x00000000),
    C("socbr_c4.rom", 0x100000, 0x00000000),
};
// In lengths this is files_2020bb again: 0x80000 of P, a V file of 0x100000, a D file of 0x80000
// and C files that make 4 * 0x100000 = 0x400000.
constexpr auto rom_socbrawl = neo_rom_table<files_socbrawl, Cart::arcade>();
constexpr NeoFile files_roboarmy[] = {
    P("roboa_p1.rom", 0x80000, 0x00000000),
    S("roboa_s1.rom", 0x20000, 0x00000000),
    M("roboa_m1.rom", 0x20000, 0x00000000),
    V("roboa_v11.rom", 0x100000, 0x00000000),
    V("roboa_v12.rom", 0x80000, 0x00000000),
    D("roboa_v21.rom", 0x80000, 0x00000000),
    C("roboa_c1.rom", 0x100000, 0x00000000),
    C("roboa_c2.rom", 0x100000, 0x00000000),
    C("roboa_c3.rom", 0x100000, 0x00000000),
    C("roboa_c4.rom", 0x100000, 0x00000000),
};
// A second V file of 0x80000 is what sets this apart from files_socbrawl in size: 0x100000 +
// 0x80000 = 0x180000 of V data against 0x100000 there. The longer file comes first.
constexpr auto rom_roboarmy = neo_rom_table<files_roboarmy, Cart::arcade>();
constexpr NeoFile files_fatfury1[] = {
    P("fatfu_p1.rom", 0x80000, 0x00000000),
    P("fatfu_p2.rom", 0x100000, 0x00000000),
    S("fatfu_s1.rom", 0x20000, 0x00000000),
    M("fatfu_m1.rom", 0x20000, 0x00000000),
    V("fatfu_v11.rom", 0x100000, 0x00000000),
    D("fatfu_v21.rom", 0x100000, 0x00000000),
    D("fatfu_v22.rom", 0x80000, 0x00000000),
    C("fatfu_c1.rom", 0x100000, 0x00000000),
    C("fatfu_c2.rom", 0x100000, 0x00000000),
    C("fatfu_c3.rom", 0x100000, 0x00000000),
    C("fatfu_c4.rom", 0x100000, 0x00000000),
};
// The second P file is the longer one: 0x80000 + 0x100000 = 0x180000. The D files go the other
// way, 0x100000 then 0x80000, for the same total. Lengths therefore cannot be used to sort the
// entries; they follow the numbers in the names.
constexpr auto rom_fatfury1 = neo_rom_table<files_fatfury1, Cart::arcade>();
constexpr NeoFile files_fbfrenzy[] = {
    P("fbfre_p1.rom", 0x80000, 0x00000000),
    S("fbfre_s1.rom", 0x20000, 0x00000000),
    M("fbfre_m1.rom", 0x20000, 0x00000000),
    V("fbfre_v11.rom", 0x100000, 0x00000000),
    D("fbfre_v21.rom", 0x80000, 0x00000000),
    C("fbfre_c1.rom", 0x100000, 0x00000000),
    C("fbfre_c2.rom", 0x100000, 0x00000000),
    C("fbfre_c3.rom", 0x100000, 0x00000000),
    C("fbfre_c4.rom", 0x100000, 0x00000000),
};
// One V file of 0x100000, one D file of 0x80000 and a C total of 0x400000, the same lengths as in
// files_eightman.
constexpr auto rom_fbfrenzy = neo_rom_table<files_fbfrenzy, Cart::arcade>();
constexpr NeoFile files_bakatono[] = {
    P("bakat_p1.rom", 0x80000, 0x00000000),
    S("bakat_s1.rom", 0x20000, 0x00000000),
    M("bakat_m1.rom", 0x20000, 0x00000000),
    V("bakat_v11.rom", 0x100000, 0x00000000),
    D("bakat_v21.rom", 0x100000, 0x00000000),
    C("bakat_c1.rom", 0x100000, 0x00000000),
    C("bakat_c2.rom", 0x100000, 0x00000000),
    C("bakat_c3.rom", 0x100000, 0x00000000),
    C("bakat_c4.rom", 0x100000, 0x00000000),
};
// The D file is 0x100000 here, twice that of files_fbfrenzy, so V and D are equal. The other
// lengths of the two lists agree.
constexpr auto rom_bakatono = neo_rom_table<files_bakatono, Cart::arcade>();
constexpr NeoFile files_crsword[] = {
    P("crswo_p1.rom", 0x80000, 0x00000000),
    S("crswo_s1.rom", 0x20000, 0x00000000),
    M("crswo_m1.rom", 0x20000, 0x00000000),
    V("crswo_v11.rom", 0x100000, 0x00000000),
    D("crswo_v21.rom", 0x80000, 0x00000000),
    C("crswo_c1.rom", 0x100000, 0x00000000),
    C("crswo_c2.rom", 0x100000, 0x00000000),
    C("crswo_c3.rom", 0x100000, 0x00000000),
    C("crswo_c4.rom", 0x100000, 0x00000000),
};
// The D file is back to 0x80000, half the V file. The sum of V and D is 0x180000, and the C files
// make 0x400000.
constexpr auto rom_crsword = neo_rom_table<files_crsword, Cart::arcade>();
constexpr NeoFile files_trally[] = {
    P("trall_p1.rom", 0x80000, 0x00000000),
    P("trall_p2.rom", 0x40000, 0x00000000),
    S("trall_s1.rom", 0x20000, 0x00000000),
    M("trall_m1.rom", 0x20000, 0x00000000),
    V("trall_v11.rom", 0x100000, 0x00000000),
    V("trall_v12.rom", 0x80000, 0x00000000),
    D("trall_v21.rom", 0x80000, 0x00000000),
    C("trall_c1.rom", 0x100000, 0x00000000),
    C("trall_c2.rom", 0x100000, 0x00000000),
    C("trall_c3.rom", 0x100000, 0x00000000),
    C("trall_c4.rom", 0x100000, 0x00000000),
};
// The second P file is only 0x40000, the shortest P entry in these lists, so the P total is
// 0x80000 + 0x40000 = 0xC0000, not a power of two. V is uneven as well: 0x100000 + 0x80000 =
// 0x180000.
constexpr auto rom_trally = neo_rom_table<files_trally, Cart::arcade>();
constexpr NeoFile files_kotm2[] = {
    P("kotm2_p1.rom", 0x80000, 0x00000000),
    P("kotm2_p2.rom", 0x80000, 0x00000000),
    S("kotm2_s1.rom", 0x20000, 0x00000000),
    M("kotm2_m1.rom", 0x20000, 0x00000000),
    V("kotm2_v1.rom", 0x200000, 0x00000000),
    V("kotm2_v2.rom", 0x100000, 0x00000000),
    C("kotm2_c1.rom", 0x200000, 0x00000000),
    C("kotm2_c2.rom", 0x200000, 0x00000000),
    C("kotm2_c3.rom", 0x200000, 0x00000000),
    C("kotm2_c4.rom", 0x200000, 0x00000000),
};
// There are no D entries, so the list must be accepted with a kind absent. The V files lose the
// two-digit numbers seen so far, v11 and v21, and are plain v1 and v2, of 0x200000 and 0x100000,
// or 0x300000 in all. The C files double to 0x200000 each and make 0x800000.
constexpr auto rom_kotm2 = neo_rom_table<files_kotm2, Cart::arcade>();
constexpr NeoFile files_sengoku2[] = {
    P("sengo_p1.rom", 0x100000, 0x00000000),
    S("sengo_s1.rom", 0x20000, 0x00000000),
    M("sengo_m1.rom", 0x20000, 0x00000000),
    V("sengo_v1.rom", 0x200000, 0x00000000),
    V("sengo_v2.rom", 0x100000, 0x00000000),
    C("sengo_c1.rom", 0x200000, 0x00000000),
    C("sengo_c2.rom", 0x200000, 0x00000000),
    C("sengo_c3.rom", 0x200000, 0x00000000),
    C("sengo_c4.rom", 0x200000, 0x00000000),
};
// The names sengo_p1.rom, s1, m1 and c1 to c4 also stand in files_sengoku, but p1 is 0x100000 here
// against 0x80000 there, and each of those C files 0x200000 against 0x100000. Do not merge the
// lists on the strength of equal names.
constexpr auto rom_sengoku2 = neo_rom_table<files_sengoku2, Cart::arcade>();
constexpr NeoFile files_bstars2[] = {
    P("bstar_p1.rom", 0x80000, 0x00000000),
    S("bstar_s1.rom", 0x20000, 0x00000000),
    M("bstar_m1.rom", 0x20000, 0x00000000),
    V("bstar_v11.rom", 0x100000, 0x00000000),
    V("bstar_v12.rom", 0x100000, 0x00000000),
    D("bstar_v21.rom", 0x100000, 0x00000000),
    C("bstar_c1.rom", 0x100000, 0x00000000),
    C("bstar_c2.rom", 0x100000, 0x00000000),
    C("bstar_c3.rom", 0x100000, 0x00000000),
    C("bstar_c4.rom", 0x100000, 0x00000000),
};
// Many names repeat those of files_bstars with different lengths: m1 is 0x20000 rather than
// 0x10000, v21 is 0x100000 rather than 0x80000, and c1 is 0x100000 rather than 0x80000. The V
// files make 0x200000, twice the D data.
constexpr auto rom_bstars2 = neo_rom_table<files_bstars2, Cart::arcade>();
constexpr NeoFile files_quizdai2[] = {
    P("quizd_p1.rom", 0x100000, 0x00000000),
    S("quizd_s1.rom", 0x20000, 0x00000000),
    M("quizd_m1.rom", 0x20000, 0x00000000),
    V("quizd_v11.rom", 0x100000, 0x00000000),
    D("quizd_v21.rom", 0x100000, 0x00000000),
    C("quizd_c1.rom", 0x80000, 0x00000000),
    C("quizd_c2.rom", 0x80000, 0x00000000),
    C("quizd_c3.rom", 0x80000, 0x00000000),
    C("quizd_c4.rom", 0x80000, 0x00000000),
};
// The C total equals that of files_quizdais in other pieces: 4 * 0x80000 = 0x200000 here, 2 *
// 0x100000 there. So quizd_c1.rom has two lengths, depending on the set, and the D file has also
// grown, from 0x80000 to 0x100000.
constexpr auto rom_quizdai2 = neo_rom_table<files_quizdai2, Cart::arcade>();
constexpr NeoFile files_3countb[] = {
    P("3coun_p1.rom", 0x80000, 0x00000000),
    P("3coun_p2.rom", 0x100000, 0x00000000),
    S("3coun_s1.rom", 0x20000, 0x00000000),
    M("3coun_m1.rom", 0x20000, 0x00000000),
    V("3coun_v1.rom", 0x200000, 0x00000000),
    V("3coun_v2.rom", 0x100000, 0x00000000),
    C("3coun_c1.rom", 0x200000, 0x00000000),
    C("3coun_c2.rom", 0x200000, 0x00000000),
    C("3coun_c3.rom", 0x200000, 0x00000000),
    C("3coun_c4.rom", 0x200000, 0x00000000),
};
// The P files run short then long, 0x80000 + 0x100000 = 0x180000. The V files run long then short,
// 0x200000 + 0x100000 = 0x300000, and four C files of 0x200000 make 0x800000.
constexpr auto rom_3countb = neo_rom_table<files_3countb, Cart::arcade>();
constexpr NeoFile files_aof[] = {
    P("aof_p1.rom", 0x80000, 0x00000000),
    S("aof_s1.rom", 0x20000, 0x00000000),
    M("aof_m1.rom", 0x20000, 0x00000000),
    V("aof_v1.rom", 0x200000, 0x00000000),
    V("aof_v2.rom", 0x100000, 0x00000000),
    C("aof_c1.rom", 0x200000, 0x00000000),
    C("aof_c2.rom", 0x200000, 0x00000000),
    C("aof_c3.rom", 0x200000, 0x00000000),
    C("aof_c4.rom", 0x200000, 0x00000000),
};
// V and C have the lengths of files_3countb, 0x300000 and 0x800000, but the P data is a single
// 0x80000 file, so this set is 0x100000 smaller.
constexpr auto rom_aof = neo_rom_table<files_aof, Cart::arcade>();
constexpr NeoFile files_samsho[] = {
    P("samsh_p1.rom", 0x100000, 0x00000000),
    P("samsh_p2.rom", 0x100000, 0x00000000),
    S("samsh_s1.rom", 0x20000, 0x00000000),
    M("samsh_m1.rom", 0x20000, 0x00000000),
    V("samsh_v1.rom", 0x200000, 0x00000000),
    V("samsh_v2.rom", 0x200000, 0x00000000),
    C("samsh_c1.rom", 0x200000, 0x00000000),
    C("samsh_c2.rom", 0x200000, 0x00000000),
    C("samsh_c3.rom", 0x200000, 0x00000000),
    C("samsh_c4.rom", 0x200000, 0x00000000),
    C("samsh_c5.rom", 0x200000, 0x00000000),
    C("samsh_c6.rom", 0x200000, 0x00000000),
};
// Six C files of 0x200000 make 0xC00000, or 12 MiB, so the C total need not be a power of two. The
// P pair makes 0x200000 as two equal files, which files_samsho2 holds in one PH entry.
constexpr auto rom_samsho = neo_rom_table<files_samsho, Cart::arcade>();
constexpr NeoFile files_tophuntr[] = {
    P("tophu_p1.rom", 0x100000, 0x00000000),
    P("tophu_p2.rom", 0x100000, 0x00000000),
    S("tophu_s1.rom", 0x20000, 0x00000000),
    M("tophu_m1.rom", 0x20000, 0x00000000),
    V("tophu_v1.rom", 0x100000, 0x00000000),
    V("tophu_v2.rom", 0x100000, 0x00000000),
    V("tophu_v3.rom", 0x100000, 0x00000000),
    C("tophu_c1.rom", 0x100000, 0x00000000),
    C("tophu_c2.rom", 0x100000, 0x00000000),
    C("tophu_c3.rom", 0x100000, 0x00000000),
    C("tophu_c4.rom", 0x100000, 0x00000000),
    C("tophu_c5.rom", 0x100000, 0x00000000),
    C("tophu_c6.rom", 0x100000, 0x00000000),
    C("tophu_c7.rom", 0x100000, 0x00000000),
    C("tophu_c8.rom", 0x100000, 0x00000000),
};
// Eight C files of 0x100000 make 0x800000, the total that files_aof reaches with four files of
// twice the length. Three V files of 0x100000 make 0x300000.
constexpr auto rom_tophuntr = neo_rom_table<files_tophuntr, Cart::arcade>();
constexpr NeoFile files_fatfury2[] = {
    P("fatfu_p1.rom", 0x100000, 0x00000000),
    S("fatfu_s1.rom", 0x20000, 0x00000000),
    M("fatfu_m1.rom", 0x20000, 0x00000000),
    V("fatfu_v1.rom", 0x200000, 0x00000000),
    V("fatfu_v2.rom", 0x200000, 0x00000000),
    C("fatfu_c1.rom", 0x200000, 0x00000000),
    C("fatfu_c2.rom", 0x200000, 0x00000000),
    C("fatfu_c3.rom", 0x200000, 0x00000000),
    C("fatfu_c4.rom", 0x200000, 0x00000000),
};
// The fatfu prefix is shared with files_fatfury1, where fatfu_p1.rom is 0x80000 and not 0x100000
// and the C files are half as long. Two V files of 0x200000 make 0x400000, and no D entries are
// present.
constexpr auto rom_fatfury2 = neo_rom_table<files_fatfury2, Cart::arcade>();
constexpr NeoFile files_janshin[] = {
    P("jansh_p1.rom", 0x100000, 0x00000000),
    S("jansh_s1.rom", 0x20000, 0x00000000),
    M("jansh_m1.rom", 0x20000, 0x00000000),
    V("jansh_v1.rom", 0x200000, 0x00000000),
    C("jansh_c1.rom", 0x200000, 0x00000000),
    C("jansh_c2.rom", 0x200000, 0x00000000),
};
// One V file of 0x200000 and two C files of the same length, 0x400000 together. This is a complete
// set with just one file of each kind besides C.
constexpr auto rom_janshin = neo_rom_table<files_janshin, Cart::arcade>();
constexpr NeoFile files_androdun[] = {
    P("andro_p1.rom", 0x80000, 0x00000000),
    P("andro_p2.rom", 0x80000, 0x00000000),
    S("andro_s1.rom", 0x20000, 0x00000000),
    M("andro_m1.rom", 0x20000, 0x00000000),
    V("andro_v1.rom", 0x80000, 0x00000000),
    V("andro_v2.rom", 0x80000, 0x00000000),
    C("andro_c1.rom", 0x100000, 0x00000000),
    C("andro_c2.rom", 0x100000, 0x00000000),
};
// P and V are both split into two files of 0x80000, giving 0x100000 each, while the two C files of
// 0x100000 give 0x200000.
constexpr auto rom_androdun = neo_rom_table<files_androdun, Cart::arcade>();
constexpr NeoFile files_ncommand[] = {
    P("ncomm_p1.rom", 0x100000, 0x00000000),
    S("ncomm_s1.rom", 0x20000, 0x00000000),
    M("ncomm_m1.rom", 0x20000, 0x00000000),
    V("ncomm_v1.rom", 0x100000, 0x00000000),
    V("ncomm_v2.rom", 0x100000, 0x00000000),
    C("ncomm_c1.rom", 0x100000, 0x00000000),
    C("ncomm_c2.rom", 0x100000, 0x00000000),
    C("ncomm_c3.rom", 0x100000, 0x00000000),
    C("ncomm_c4.rom", 0x100000, 0x00000000),
};
// Two V files of 0x100000 make 0x200000, as much as the single V file of files_janshin. The C
// total is the same too, 0x400000, but from four files instead of two.
constexpr auto rom_ncommand = neo_rom_table<files_ncommand, Cart::arcade>();
constexpr NeoFile files_viewpoin[] = {
    P("viewp_p1.rom", 0x100000, 0x00000000),
    S("viewp_s1.rom", 0x20000, 0x00000000),
    M("viewp_m1.rom", 0x20000, 0x00000000),
    V("viewp_v1.rom", 0x200000, 0x00000000),
    V("viewp_v2.rom", 0x200000, 0x00000000),
    C("viewp_c1.rom", 0x200000, 0x00000000),
    C("viewp_c2.rom", 0x200000, 0x00000000),
};
// V and C are equal in size here: two files of 0x200000 each, so 0x400000 apiece.
constexpr auto rom_viewpoin = neo_rom_table<files_viewpoin, Cart::arcade>();
constexpr NeoFile files_ssideki[] = {
    P("sside_p1.rom", 0x100000, 0x00000000),
    S("sside_s1.rom", 0x20000, 0x00000000),
    M("sside_m1.rom", 0x20000, 0x00000000),
    V("sside_v1.rom", 0x200000, 0x00000000),
    C("sside_c1.rom", 0x200000, 0x00000000),
    C("sside_c2.rom", 0x200000, 0x00000000),
};
// The lengths match files_janshin throughout. All six file names come back, with the same lengths,
// in files_ssideki2, so name and length together do not tell the two sets apart.
constexpr auto rom_ssideki = neo_rom_table<files_ssideki, Cart::arcade>();
constexpr NeoFile files_wh1[] = {
    P("wh1_p1.rom", 0x100000, 0x00000000),
    P("wh1_p2.rom", 0x80000, 0x00000000),
    S("wh1_s1.rom", 0x20000, 0x00000000),
    M("wh1_m1.rom", 0x20000, 0x00000000),
    V("wh1_v1.rom", 0x200000, 0x00000000),
    V("wh1_v2.rom", 0x200000, 0x00000000),
    C("wh1_c1.rom", 0x200000, 0x00000000),
    C("wh1_c2.rom", 0x200000, 0x00000000),
    C("wh1_c3.rom", 0x200000, 0x00000000),
    C("wh1_c4.rom", 0x200000, 0x00000000),
};
// The P pair is long then short, 0x100000 + 0x80000 = 0x180000, the reverse of files_3countb. V
// makes 0x400000 and the four C files 0x800000.
constexpr auto rom_wh1 = neo_rom_table<files_wh1, Cart::arcade>();
constexpr NeoFile files_kof94[] = {
    PH("kof94_p1.rom", 0x200000, 0x00000000),
    S("kof94_s1.rom", 0x20000, 0x00000000),
    M("kof94_m1.rom", 0x20000, 0x00000000),
    V("kof94_v1.rom", 0x200000, 0x00000000),
    V("kof94_v2.rom", 0x200000, 0x00000000),
    C("kof94_c1.rom", 0x200000, 0x00000000),
    C("kof94_c2.rom", 0x200000, 0x00000000),
    C("kof94_c3.rom", 0x200000, 0x00000000),
    C("kof94_c4.rom", 0x200000, 0x00000000),
    C("kof94_c5.rom", 0x200000, 0x00000000),
    C("kof94_c6.rom", 0x200000, 0x00000000),
    C("kof94_c7.rom", 0x200000, 0x00000000),
    C("kof94_c8.rom", 0x200000, 0x00000000),
};
// The first list to use PH. In these lists PH goes with a p1 file of 0x200000 that has no p2
// beside it, while a P entry for p1 is at most 0x100000. Keep that pairing when adding a set. The
// eight C files of 0x200000 make 0x1000000, or 16 MiB.
constexpr auto rom_kof94 = neo_rom_table<files_kof94, Cart::arcade>();
constexpr NeoFile files_aof2[] = {
    P("aof2_p1.rom", 0x100000, 0x00000000),
    S("aof2_s1.rom", 0x20000, 0x00000000),
    M("aof2_m1.rom", 0x20000, 0x00000000),
    V("aof2_v1.rom", 0x200000, 0x00000000),
    V("aof2_v2.rom", 0x200000, 0x00000000),
    C("aof2_c1.rom", 0x200000, 0x00000000),
    C("aof2_c2.rom", 0x200000, 0x00000000),
    C("aof2_c3.rom", 0x200000, 0x00000000),
    C("aof2_c4.rom", 0x200000, 0x00000000),
    C("aof2_c5.rom", 0x200000, 0x00000000),
    C("aof2_c6.rom", 0x200000, 0x00000000),
    C("aof2_c7.rom", 0x200000, 0x00000000),
    C("aof2_c8.rom", 0x200000, 0x00000000),
};
// Apart from the P data the lengths are those of files_kof94. The p1 file is 0x100000, so it is a
// plain P entry and not a PH one. V makes 0x400000 and C 0x1000000.
constexpr auto rom_aof2 = neo_rom_table<files_aof2, Cart::arcade>();
constexpr NeoFile files_wh2[] = {
    P("wh2_p1.rom", 0x100000, 0x00000000),
    P("wh2_p2.rom", 0x80000, 0x00000000),
    S("wh2_s1.rom", 0x20000, 0x00000000),
    M("wh2_m1.rom", 0x20000, 0x00000000),
    V("wh2_v1.rom", 0x200000, 0x00000000),
    V("wh2_v2.rom", 0x200000, 0x00000000),
    C("wh2_c1.rom", 0x200000, 0x00000000),
    C("wh2_c2.rom", 0x200000, 0x00000000),
    C("wh2_c3.rom", 0x200000, 0x00000000),
    C("wh2_c4.rom", 0x200000, 0x00000000),
    C("wh2_c5.rom", 0x200000, 0x00000000),
    C("wh2_c6.rom", 0x200000, 0x00000000),
};
// Six C files make 6 * 0x200000 = 0xC00000. The P and V lengths are those of files_wh1, 0x180000
// and 0x400000, so c5 and c6 are the whole difference in size between the two.
constexpr auto rom_wh2 = neo_rom_table<files_wh2, Cart::arcade>();
constexpr NeoFile files_fatfursp[] = {
    P("fatfu_p1.rom", 0x100000, 0x00000000),
    P("fatfu_p2.rom", 0x80000, 0x00000000),
    S("fatfu_s1.rom", 0x20000, 0x00000000),
    M("fatfu_m1.rom", 0x20000, 0x00000000),
    V("fatfu_v1.rom", 0x200000, 0x00000000),
    V("fatfu_v2.rom", 0x200000, 0x00000000),
    V("fatfu_v3.rom", 0x200000, 0x00000000),
    C("fatfu_c1.rom", 0x200000, 0x00000000),
    C("fatfu_c2.rom", 0x200000, 0x00000000),
    C("fatfu_c3.rom", 0x200000, 0x00000000),
    C("fatfu_c4.rom", 0x200000, 0x00000000),
    C("fatfu_c5.rom", 0x200000, 0x00000000),
    C("fatfu_c6.rom", 0x200000, 0x00000000),
};
// The entries shared by name with files_fatfury2 have equal lengths there; this set adds p2, v3,
// c5 and c6. That makes 0x100000 + 0x80000 = 0x180000 of P, 0x600000 of V and 0xC00000 of C data.
constexpr auto rom_fatfursp = neo_rom_table<files_fatfursp, Cart::arcade>();
constexpr NeoFile files_savagere[] = {
    PH("savag_p1.rom", 0x200000, 0x00000000),
    S("savag_s1.rom", 0x20000, 0x00000000),
    M("savag_m1.rom", 0x20000, 0x00000000),
    V("savag_v1.rom", 0x200000, 0x00000000),
    V("savag_v2.rom", 0x200000, 0x00000000),
    C("savag_c1.rom", 0x200000, 0x00000000),
    C("savag_c2.rom", 0x200000, 0x00000000),
    C("savag_c3.rom", 0x200000, 0x00000000),
    C("savag_c4.rom", 0x200000, 0x00000000),
    C("savag_c5.rom", 0x200000, 0x00000000),
    C("savag_c6.rom", 0x200000, 0x00000000),
    C("savag_c7.rom", 0x200000, 0x00000000),
    C("savag_c8.rom", 0x200000, 0x00000000),
};
// A PH entry of 0x200000, with V and C totals of 0x400000 and 0x1000000. The lengths are those of
// files_kof94 in the same order.
constexpr auto rom_savagere = neo_rom_table<files_savagere, Cart::arcade>();
constexpr NeoFile files_fightfev[] = {
    P("fight_p1.rom", 0x100000, 0x00000000),
    S("fight_s1.rom", 0x20000, 0x00000000),
    M("fight_m1.rom", 0x20000, 0x00000000),
    V("fight_v1.rom", 0x200000, 0x00000000),
    V("fight_v2.rom", 0x100000, 0x00000000),
    C("fight_c1.rom", 0x200000, 0x00000000),
    C("fight_c2.rom", 0x200000, 0x00000000),
    C("fight_c3.rom", 0x200000, 0x00000000),
    C("fight_c4.rom", 0x200000, 0x00000000),
};
// The V files are unequal, 0x200000 then 0x100000, making 0x300000. With the single 0x100000 P
// file and the 0x800000 of C files this has the lengths of files_sengoku2.
constexpr auto rom_fightfev = neo_rom_table<files_fightfev, Cart::arcade>();
constexpr NeoFile files_ssideki2[] = {
    P("sside_p1.rom", 0x100000, 0x00000000),
    S("sside_s1.rom", 0x20000, 0x00000000),
    M("sside_m1.rom", 0x20000, 0x00000000),
    V("sside_v1.rom", 0x200000, 0x00000000),
    V("sside_v2.rom", 0x200000, 0x00000000),
    C("sside_c1.rom", 0x200000, 0x00000000),
    C("sside_c2.rom", 0x200000, 0x00000000),
    C("sside_c3.rom", 0x200000, 0x00000000),
    C("sside_c4.rom", 0x200000, 0x00000000),
};
// This repeats the six entries of files_ssideki, names and lengths, and adds v2, c3 and c4. V so
// grows from 0x200000 to 0x400000 and C from 0x400000 to 0x800000. Since both sets use the names,
// a change to one list does not carry over to the other.
constexpr auto rom_ssideki2 = neo_rom_table<files_ssideki2, Cart::arcade>();
constexpr NeoFile files_spinmast[] = {
    P("spinm_p1.rom", 0x100000, 0x00000000),
    P("spinm_p2.rom", 0x100000, 0x00000000),
    S("spinm_s1.rom", 0x20000, 0x00000000),
    M("spinm_m1.rom", 0x20000, 0x00000000),
    V("spinm_v1.rom", 0x100000, 0x00000000),
    V("spinm_v2.rom", 0x100000, 0x00000000),
    C("spinm_c1.rom", 0x100000, 0x00000000),
    C("spinm_c2.rom", 0x100000, 0x00000000),
    C("spinm_c3.rom", 0x100000, 0x00000000),
    C("spinm_c4.rom", 0x100000, 0x00000000),
    C("spinm_c5.rom", 0x100000, 0x00000000),
    C("spinm_c6.rom", 0x100000, 0x00000000),
    C("spinm_c7.rom", 0x100000, 0x00000000),
    C("spinm_c8.rom", 0x100000, 0x00000000),
};
// Two equal P files make 0x200000, and so do the two V files of 0x100000. Eight C files of
// 0x100000 make 0x800000.
constexpr auto rom_spinmast = neo_rom_table<files_spinmast, Cart::arcade>();
constexpr NeoFile files_samsho2[] = {
    PH("samsh_p1.rom", 0x200000, 0x00000000),
    S("samsh_s1.rom", 0x20000, 0x00000000),
    M("samsh_m1.rom", 0x20000, 0x00000000),
    V("samsh_v1.rom", 0x200000, 0x00000000),
    V("samsh_v2.rom", 0x200000, 0x00000000),
    V("samsh_v3.rom", 0x200000, 0x00000000),
    V("samsh_v4.rom", 0x100000, 0x00000000),
    C("samsh_c1.rom", 0x200000, 0x00000000),
    C("samsh_c2.rom", 0x200000, 0x00000000),
    C("samsh_c3.rom", 0x200000, 0x00000000),
    C("samsh_c4.rom", 0x200000, 0x00000000),
    C("samsh_c5.rom", 0x200000, 0x00000000),
    C("samsh_c6.rom", 0x200000, 0x00000000),
    C("samsh_c7.rom", 0x200000, 0x00000000),
    C("samsh_c8.rom", 0x200000, 0x00000000),
};
// The last V file is half the length of the three before it: 3 * 0x200000 + 0x100000 = 0x700000.
// The p1 file has the name used in files_samsho, but there it is a P entry of 0x100000 and here a
// PH entry of 0x200000.
constexpr auto rom_samsho2 = neo_rom_table<files_samsho2, Cart::arcade>();
constexpr NeoFile files_wh2j[] = {
    PH("wh2j_p1.rom", 0x200000, 0x00000000),
    S("wh2j_s1.rom", 0x20000, 0x00000000),
    M("wh2j_m1.rom", 0x20000, 0x00000000),
    V("wh2j_v1.rom", 0x200000, 0x00000000),
    V("wh2j_v2.rom", 0x200000, 0x00000000),
    C("wh2j_c1.rom", 0x200000, 0x00000000),
    C("wh2j_c2.rom", 0x200000, 0x00000000),
    C("wh2j_c3.rom", 0x200000, 0x00000000),
    C("wh2j_c4.rom", 0x200000, 0x00000000),
    C("wh2j_c5.rom", 0x200000, 0x00000000),
    C("wh2j_c6.rom", 0x200000, 0x00000000),
};
// This has a full list of its own rather than borrowing from files_wh2, whose names start with
// wh2_ and not wh2j_. The P data is one PH file of 0x200000 instead of 0x180000 in two; V and C
// come to 0x400000 and 0xC00000 in both.
constexpr auto rom_wh2j = neo_rom_table<files_wh2j, Cart::arcade>();
constexpr NeoFile files_wjammers[] = {
    P("wjamm_p1.rom", 0x100000, 0x00000000),
    S("wjamm_s1.rom", 0x20000, 0x00000000),
    M("wjamm_m1.rom", 0x20000, 0x00000000),
    V("wjamm_v1.rom", 0x100000, 0x00000000),
    V("wjamm_v2.rom", 0x100000, 0x00000000),
    V("wjamm_v3.rom", 0x100000, 0x00000000),
    V("wjamm_v4.rom", 0x100000, 0x00000000),
    C("wjamm_c1.rom", 0x100000, 0x00000000),
    C("wjamm_c2.rom", 0x100000, 0x00000000),
    C("wjamm_c3.rom", 0x100000, 0x00000000),
    C("wjamm_c4.rom", 0x100000, 0x00000000),
};
// V and C are laid out alike, four files of 0x100000 each, so both come to 0x400000. The file
// count is large for the size: files_viewpoin holds the same V and C totals in half as many files.
constexpr auto rom_wjammers = neo_rom_table<files_wjammers, Cart::arcade>();
constexpr NeoFile files_karnovr[] = {
    P("karno_p1.rom", 0x100000, 0x00000000),
    S("karno_s1.rom", 0x20000, 0x00000000),
    M("karno_m1.rom", 0x20000, 0x00000000),
    V("karno_v1.rom", 0x200000, 0x00000000),
    V("karno_v2.rom", 0x200000, 0x00000000),
    C("karno_c1.rom", 0x200000, 0x00000000),
    C("karno_c2.rom", 0x200000, 0x00000000),
    C("karno_c3.rom", 0x200000, 0x00000000),
    C("karno_c4.rom", 0x200000, 0x00000000),
    C("karno_c5.rom", 0x200000, 0x00000000),
    C("karno_c6.rom", 0x200000, 0x00000000),
};
// V makes 0x400000 and the six C files 0xC00000, as in files_wh2j, but the P data is a single
// 0x100000 file, so the entry is P and not PH.
constexpr auto rom_karnovr = neo_rom_table<files_karnovr, Cart::arcade>();
constexpr NeoFile files_gururin[] = {
    P("gurur_p1.rom", 0x80000, 0x00000000),
    S("gurur_s1.rom", 0x20000, 0x00000000),
    M("gurur_m1.rom", 0x20000, 0x00000000),
    V("gurur_v1.rom", 0x100000, 0x00000000),
    C("gurur_c1.rom", 0x100000, 0x00000000),
    C("gurur_c2.rom", 0x100000, 0x00000000),
};
// A small set: 0x80000 of P, one V file of 0x100000 and two C files that make 0x200000.
constexpr auto rom_gururin = neo_rom_table<files_gururin, Cart::arcade>();
constexpr NeoFile files_pspikes2[] = {
    P("pspik_p1.rom", 0x100000, 0x00000000),
    S("pspik_s1.rom", 0x20000, 0x00000000),
    M("pspik_m1.rom", 0x20000, 0x00000000),
    V("pspik_v1.rom", 0x100000, 0x00000000),
    V("pspik_v2.rom", 0x100000, 0x00000000),
    V("pspik_v3.rom", 0x100000, 0x00000000),
    C("pspik_c1.rom", 0x100000, 0x00000000),
    C("pspik_c2.rom", 0x100000, 0x00000000),
    C("pspik_c3.rom", 0x100000, 0x00000000),
    C("pspik_c4.rom", 0x100000, 0x00000000),
    C("pspik_c5.rom", 0x100000, 0x00000000),
    C("pspik_c6.rom", 0x100000, 0x00000000),
};
// Six C files of 0x100000 make 0x600000, twice the 0x300000 of the three V files, which have the
// same length.
constexpr auto rom_pspikes2 = neo_rom_table<files_pspikes2, Cart::arcade>();
constexpr NeoFile files_fatfury3[] = {
    P("fatfu_p1.rom", 0x100000, 0x00000000),
    P("fatfu_p2.rom", 0x200000, 0x00000000),
    S("fatfu_s1.rom", 0x20000, 0x00000000),
    M("fatfu_m1.rom", 0x20000, 0x00000000),
    V("fatfu_v1.rom", 0x400000, 0x00000000),
    V("fatfu_v2.rom", 0x400000, 0x00000000),
    V("fatfu_v3.rom", 0x200000, 0x00000000),
    C("fatfu_c1.rom", 0x400000, 0x00000000),
    C("fatfu_c2.rom", 0x400000, 0x00000000),
    C("fatfu_c3.rom", 0x400000, 0x00000000),
    C("fatfu_c4.rom", 0x400000, 0x00000000),
    C("fatfu_c5.rom", 0x400000, 0x00000000),
    C("fatfu_c6.rom", 0x400000, 0x00000000),
    C("fatfu_c7.rom", 0x400000, 0x00000000),
    C("fatfu_c8.rom", 0x400000, 0x00000000),
    C("fatfu_c9.rom", 0x400000, 0x00000000),
    C("fatfu_c10.rom", 0x400000, 0x00000000),
};
// Ten C files of 0x400000 make 0x2800000, or 40 MiB, the most C entries of any list here. The c10
// entry follows c9; sorting the names as text would put it right after c1. The P files are
// 0x100000 then 0x200000, 0x300000 in all, and the V files make 2 * 0x400000 + 0x200000 =
// 0xA00000.
constexpr auto rom_fatfury3 = neo_rom_table<files_fatfury3, Cart::arcade>();
constexpr NeoFile files_panicbom[] = {
    P("panic_p1.rom", 0x80000, 0x00000000),
    S("panic_s1.rom", 0x20000, 0x00000000),
    M("panic_m1.rom", 0x20000, 0x00000000),
    V("panic_v1.rom", 0x200000, 0x00000000),
    V("panic_v2.rom", 0x80000, 0x00000000),
    C("panic_c1.rom", 0x100000, 0x00000000),
    C("panic_c2.rom", 0x100000, 0x00000000),
};
// The V files are far apart in length: 0x200000 + 0x80000 = 0x280000. The two C files make
// 0x200000, so this is one of the lists with more V data than C data.
constexpr auto rom_panicbom = neo_rom_table<files_panicbom, Cart::arcade>();
constexpr NeoFile files_aodk[] = {
    PH("aodk_p1.rom", 0x200000, 0x00000000),
    S("aodk_s1.rom", 0x20000, 0x00000000),
    M("aodk_m1.rom", 0x20000, 0x00000000),
    V("aodk_v1.rom", 0x200000, 0x00000000),
    V("aodk_v2.rom", 0x200000, 0x00000000),
    C("aodk_c1.rom", 0x200000, 0x00000000),
    C("aodk_c2.rom", 0x200000, 0x00000000),
    C("aodk_c3.rom", 0x200000, 0x00000000),
    C("aodk_c4.rom", 0x200000, 0x00000000),
    C("aodk_c5.rom", 0x200000, 0x00000000),
    C("aodk_c6.rom", 0x200000, 0x00000000),
    C("aodk_c7.rom", 0x200000, 0x00000000),
    C("aodk_c8.rom", 0x200000, 0x00000000),
};
// A PH entry leads, as p1 is 0x200000 with no p2. Two V files make 0x400000 and eight C files
// 0x1000000, the lengths of files_savagere.
constexpr auto rom_aodk = neo_rom_table<files_aodk, Cart::arcade>();
constexpr NeoFile files_sonicwi2[] = {
    P("sonic_p1.rom", 0x100000, 0x00000000),
    S("sonic_s1.rom", 0x20000, 0x00000000),
    M("sonic_m1.rom", 0x20000, 0x00000000),
    V("sonic_v1.rom", 0x400000, 0x00000000),
    C("sonic_c1.rom", 0x200000, 0x00000000),
    C("sonic_c2.rom", 0x200000, 0x00000000),
    C("sonic_c3.rom", 0x200000, 0x00000000),
    C("sonic_c4.rom", 0x200000, 0x00000000),
};
// The V data is one file of 0x400000, and the four C files of 0x200000 make 0x800000. The sonic
// names return in files_sonicwi3, where the C files are twice as long.
constexpr auto rom_sonicwi2 = neo_rom_table<files_sonicwi2, Cart::arcade>();
constexpr NeoFile files_zedblade[] = {
    P("zedbl_p1.rom", 0x80000, 0x00000000),
    S("zedbl_s1.rom", 0x20000, 0x00000000),
    M("zedbl_m1.rom", 0x20000, 0x00000000),
    V("zedbl_v1.rom", 0x400000, 0x00000000),
    V("zedbl_v2.rom", 0x400000, 0x00000000),
    C("zedbl_c1.rom", 0x400000, 0x00000000),
    C("zedbl_c2.rom", 0x400000, 0x00000000),
    C("zedbl_c3.rom", 0x400000, 0x00000000),
    C("zedbl_c4.rom", 0x400000, 0x00000000),
};
// The smallest P file in use, 0x80000, goes with much larger data of other kinds: 2 * 0x400000 =
// 0x800000 of V and 4 * 0x400000 = 0x1000000 of C. P length is no guide to the size of a set.
constexpr auto rom_zedblade = neo_rom_table<files_zedblade, Cart::arcade>();
constexpr NeoFile files_galaxyfg[] = {
    P("galax_p1.rom", 0x100000, 0x00000000),
    P("galax_p2.rom", 0x100000, 0x00000000),
    S("galax_s1.rom", 0x20000, 0x00000000),
    M("galax_m1.rom", 0x20000, 0x00000000),
    V("galax_v1.rom", 0x400000, 0x00000000),
    V("galax_v2.rom", 0x400000, 0x00000000),
    C("galax_c1.rom", 0x200000, 0x00000000),
    C("galax_c2.rom", 0x200000, 0x00000000),
    C("galax_c3.rom", 0x200000, 0x00000000),
    C("galax_c4.rom", 0x200000, 0x00000000),
    C("galax_c5.rom", 0x200000, 0x00000000),
    C("galax_c6.rom", 0x200000, 0x00000000),
    C("galax_c7.rom", 0x200000, 0x00000000),
    C("galax_c8.rom", 0x200000, 0x00000000),
};
// The V and C totals equal those of files_zedblade, 0x800000 and 0x1000000, but the C data comes
// in eight files of 0x200000 rather than four of 0x400000. The P pair makes 0x200000.
constexpr auto rom_galaxyfg = neo_rom_table<files_galaxyfg, Cart::arcade>();
constexpr NeoFile files_strhoop[] = {
    P("strho_p1.rom", 0x100000, 0x00000000),
    S("strho_s1.rom", 0x20000, 0x00000000),
    M("strho_m1.rom", 0x20000, 0x00000000),
    V("strho_v1.rom", 0x200000, 0x00000000),
    V("strho_v2.rom", 0x200000, 0x00000000),
    C("strho_c1.rom", 0x200000, 0x00000000),
    C("strho_c2.rom", 0x200000, 0x00000000),
    C("strho_c3.rom", 0x200000, 0x00000000),
    C("strho_c4.rom", 0x200000, 0x00000000),
};
// Two V files of 0x200000 make 0x400000 and four C files make 0x800000, the lengths of
// files_ssideki2.
constexpr auto rom_strhoop = neo_rom_table<files_strhoop, Cart::arcade>();
constexpr NeoFile files_quizkof[] = {
    P("quizk_p1.rom", 0x80000, 0x00000000),
    S("quizk_s1.rom", 0x20000, 0x00000000),
    M("quizk_m1.rom", 0x20000, 0x00000000),
    V("quizk_v1.rom", 0x400000, 0x00000000),
    C("quizk_c1.rom", 0x200000, 0x00000000),
    C("quizk_c2.rom", 0x200000, 0x00000000),
    C("quizk_c3.rom", 0x200000, 0x00000000),
    C("quizk_c4.rom", 0x200000, 0x00000000),
};
// V is a single file of 0x400000, half the C total of 4 * 0x200000 = 0x800000. P is only 0x80000,
// which is the one length that differs from files_sonicwi2.
constexpr auto rom_quizkof = neo_rom_table<files_quizkof, Cart::arcade>();
constexpr NeoFile files_ssideki3[] = {
    PH("sside_p1.rom", 0x200000, 0x00000000),
    S("sside_s1.rom", 0x20000, 0x00000000),
    M("sside_m1.rom", 0x20000, 0x00000000),
    V("sside_v1.rom", 0x200000, 0x00000000),
    V("sside_v2.rom", 0x200000, 0x00000000),
    C("sside_c1.rom", 0x200000, 0x00000000),
    C("sside_c2.rom", 0x200000, 0x00000000),
    C("sside_c3.rom", 0x200000, 0x00000000),
    C("sside_c4.rom", 0x200000, 0x00000000),
    C("sside_c5.rom", 0x200000, 0x00000000),
    C("sside_c6.rom", 0x200000, 0x00000000),
};
// Unlike files_ssideki2, which reuses the sizes of the first set, p1 is twice as long here,
// 0x200000, and becomes a PH entry. The C files c5 and c6 are new, so C makes 0xC00000, while V
// stays at 0x400000.
constexpr auto rom_ssideki3 = neo_rom_table<files_ssideki3, Cart::arcade>();
constexpr NeoFile files_doubledr[] = {
    PH("doubl_p1.rom", 0x200000, 0x00000000),
    S("doubl_s1.rom", 0x20000, 0x00000000),
    M("doubl_m1.rom", 0x20000, 0x00000000),
    V("doubl_v1.rom", 0x200000, 0x00000000),
    V("doubl_v2.rom", 0x200000, 0x00000000),
    C("doubl_c1.rom", 0x200000, 0x00000000),
    C("doubl_c2.rom", 0x200000, 0x00000000),
    C("doubl_c3.rom", 0x200000, 0x00000000),
    C("doubl_c4.rom", 0x200000, 0x00000000),
    C("doubl_c5.rom", 0x200000, 0x00000000),
    C("doubl_c6.rom", 0x200000, 0x00000000),
    C("doubl_c7.rom", 0x200000, 0x00000000),
    C("doubl_c8.rom", 0x200000, 0x00000000),
};
// The same lengths as files_aodk: a PH file of 0x200000, 0x400000 of V and eight C files that make
// 0x1000000.
constexpr auto rom_doubledr = neo_rom_table<files_doubledr, Cart::arcade>();
constexpr NeoFile files_pbobblen[] = {
    P("pbobb_p1.rom", 0x80000, 0x00000000),
    S("pbobb_s1.rom", 0x20000, 0x00000000),
    M("pbobb_m1.rom", 0x20000, 0x00000000),
    V("pbobb_v1.rom", 0x100000, 0x00000000),
    V("pbobb_v2.rom", 0x100000, 0x00000000),
    V("pbobb_v3.rom", 0x80000, 0x00000000),
    C("pbobb_c1.rom", 0x80000, 0x00000000),
    C("pbobb_c2.rom", 0x80000, 0x00000000),
    C("pbobb_c3.rom", 0x80000, 0x00000000),
    C("pbobb_c4.rom", 0x80000, 0x00000000),
};
// V and C total 0x280000 and 0x200000, as in files_panicbom, but in other pieces: V is 0x100000 +
// 0x100000 + 0x80000, and C is four files of 0x80000 instead of two of 0x100000.
constexpr auto rom_pbobblen = neo_rom_table<files_pbobblen, Cart::arcade>();
constexpr NeoFile files_kof95[] = {
    PH("kof95_p1.rom", 0x200000, 0x00000000),
    S("kof95_s1.rom", 0x20000, 0x00000000),
    M("kof95_m1.rom", 0x20000, 0x00000000),
    V("kof95_v1.rom", 0x200000, 0x00000000),
    V("kof95_v2.rom", 0x200000, 0x00000000),
    V("kof95_v3.rom", 0x200000, 0x00000000),
    V("kof95_v4.rom", 0x200000, 0x00000000),
    C("kof95_c1.rom", 0x400000, 0x00000000),
    C("kof95_c2.rom", 0x400000, 0x00000000),
    C("kof95_c3.rom", 0x400000, 0x00000000),
    C("kof95_c4.rom", 0x400000, 0x00000000),
    C("kof95_c5.rom", 0x400000, 0x00000000),
    C("kof95_c6.rom", 0x400000, 0x00000000),
    C("kof95_c7.rom", 0x400000, 0x00000000),
    C("kof95_c8.rom", 0x400000, 0x00000000),
};
// Eight C files of 0x400000 make 0x2000000, or 32 MiB, double the C data of files_kof94 with the
// same count of files. V also doubles, with four files of 0x200000 for 0x800000. The PH file keeps
// its length of 0x200000.
constexpr auto rom_kof95 = neo_rom_table<files_kof95, Cart::arcade>();
constexpr NeoFile files_tws96[] = {
    P("tws96_p1.rom", 0x100000, 0x00000000),
    S("tws96_s1.rom", 0x20000, 0x00000000),
    M("tws96_m1.rom", 0x20000, 0x00000000),
    V("tws96_v1.rom", 0x200000, 0x00000000),
    V("tws96_v2.rom", 0x200000, 0x00000000),
    C("tws96_c1.rom", 0x200000, 0x00000000),
    C("tws96_c2.rom", 0x200000, 0x00000000),
    C("tws96_c3.rom", 0x200000, 0x00000000),
    C("tws96_c4.rom", 0x200000, 0x00000000),
};
// One P file of 0x100000, so no PH; V makes 0x400000 and C 0x800000, the lengths of files_strhoop.
constexpr auto rom_tws96 = neo_rom_table<files_tws96, Cart::arcade>();
constexpr NeoFile files_samsho3[] = {
    P("samsh_p1.rom", 0x100000, 0x00000000),
    P("samsh_p2.rom", 0x200000, 0x00000000),
    S("samsh_s1.rom", 0x20000, 0x00000000),
    M("samsh_m1.rom", 0x20000, 0x00000000),
    V("samsh_v1.rom", 0x400000, 0x00000000),
    V("samsh_v2.rom", 0x400000, 0x00000000),
    C("samsh_c1.rom", 0x400000, 0x00000000),
    C("samsh_c2.rom", 0x400000, 0x00000000),
    C("samsh_c3.rom", 0x400000, 0x00000000),
    C("samsh_c4.rom", 0x400000, 0x00000000),
    C("samsh_c5.rom", 0x400000, 0x00000000),
    C("samsh_c6.rom", 0x400000, 0x00000000),
    C("samsh_c7.rom", 0x400000, 0x00000000),
    C("samsh_c8.rom", 0x400000, 0x00000000),
};
// The P data is 0x100000 followed by 0x200000, 0x300000 in all. On the Neo-Geo the 68000 sees the
// first 0x100000 at a fixed address and the rest through a bank window of 0x100000, so p2 amounts
// to two banks and p1 has to stay first. V is 0x800000 and C 0x2000000.
constexpr auto rom_samsho3 = neo_rom_table<files_samsho3, Cart::arcade>();
constexpr NeoFile files_stakwin[] = {
    PH("stakw_p1.rom", 0x200000, 0x00000000),
    S("stakw_s1.rom", 0x20000, 0x00000000),
    M("stakw_m1.rom", 0x20000, 0x00000000),
    V("stakw_v1.rom", 0x400000, 0x00000000),
    C("stakw_c1.rom", 0x200000, 0x00000000),
    C("stakw_c2.rom", 0x200000, 0x00000000),
    C("stakw_c3.rom", 0x200000, 0x00000000),
    C("stakw_c4.rom", 0x200000, 0x00000000),
};
// A single V file of 0x400000 and four C files of 0x200000, 0x800000 in all, behind a PH entry of
// 0x200000. The stakw names are used again in files_stakwin2, with C files of twice the length.
constexpr auto rom_stakwin = neo_rom_table<files_stakwin, Cart::arcade>();
constexpr NeoFile files_pulstar[] = {
    P("pulst_p1.rom", 0x100000, 0x00000000),
    P("pulst_p2.rom", 0x200000, 0x00000000),
    S("pulst_s1.rom", 0x20000, 0x00000000),
    M("pulst_m1.rom", 0x20000, 0x00000000),
    V("pulst_v1.rom", 0x400000, 0x00000000),
    V("pulst_v2.rom", 0x400000, 0x00000000),
    C("pulst_c1.rom", 0x400000, 0x00000000),
    C("pulst_c2.rom", 0x400000, 0x00000000),
    C("pulst_c3.rom", 0x400000, 0x00000000),
    C("pulst_c4.rom", 0x400000, 0x00000000),
    C("pulst_c5.rom", 0x400000, 0x00000000),
    C("pulst_c6.rom", 0x400000, 0x00000000),
    C("pulst_c7.rom", 0x400000, 0x00000000),
    C("pulst_c8.rom", 0x400000, 0x00000000),
};
// The lengths are those of files_samsho3: 0x100000 + 0x200000 of P, 0x800000 of V and 8 * 0x400000
// = 0x2000000 of C.
constexpr auto rom_pulstar = neo_rom_table<files_pulstar, Cart::arcade>();
constexpr NeoFile files_whp[] = {
    P("whp_p1.rom", 0x100000, 0x00000000),
    P("whp_p2.rom", 0x200000, 0x00000000),
    S("whp_s1.rom", 0x20000, 0x00000000),
    M("whp_m1.rom", 0x20000, 0x00000000),
    V("whp_v1.rom", 0x400000, 0x00000000),
    V("whp_v2.rom", 0x400000, 0x00000000),
    C("whp_c1.rom", 0x400000, 0x00000000),
    C("whp_c2.rom", 0x400000, 0x00000000),
    C("whp_c3.rom", 0x400000, 0x00000000),
    C("whp_c4.rom", 0x400000, 0x00000000),
    C("whp_c5.rom", 0x400000, 0x00000000),
    C("whp_c6.rom", 0x400000, 0x00000000),
    C("whp_c7.rom", 0x400000, 0x00000000),
    C("whp_c8.rom", 0x400000, 0x00000000),
};
// Again 0x300000 of P, 0x800000 of V and 0x2000000 of C data, as in files_pulstar. The set lists
// all its own files and borrows from none of the other lists with names in wh.
constexpr auto rom_whp = neo_rom_table<files_whp, Cart::arcade>();
constexpr NeoFile files_kabukikl[] = {
    P("kabuk_p1.rom", 0x100000, 0x00000000),
    P("kabuk_p2.rom", 0x200000, 0x00000000),
    S("kabuk_s1.rom", 0x20000, 0x00000000),
    M("kabuk_m1.rom", 0x20000, 0x00000000),
    V("kabuk_v1.rom", 0x400000, 0x00000000),
    V("kabuk_v2.rom", 0x400000, 0x00000000),
    C("kabuk_c1.rom", 0x400000, 0x00000000),
    C("kabuk_c2.rom", 0x400000, 0x00000000),
    C("kabuk_c3.rom", 0x400000, 0x00000000),
    C("kabuk_c4.rom", 0x400000, 0x00000000),
};
// P and V agree with files_whp, but only four C files of 0x400000 are present, so C is 0x1000000,
// half as much.
constexpr auto rom_kabukikl = neo_rom_table<files_kabukikl, Cart::arcade>();
constexpr NeoFile files_neobombe[] = {
    P("neobo_p1.rom", 0x100000, 0x00000000),
    S("neobo_s1.rom", 0x20000, 0x00000000),
    M("neobo_m1.rom", 0x20000, 0x00000000),
    V("neobo_v1.rom", 0x400000, 0x00000000),
    V("neobo_v2.rom", 0x400000, 0x00000000),
    C("neobo_c1.rom", 0x400000, 0x00000000),
    C("neobo_c2.rom", 0x400000, 0x00000000),
    C("neobo_c3.rom", 0x400000, 0x00000000),
    C("neobo_c4.rom", 0x400000, 0x00000000),
};
// The P data is one file of 0x100000, which is the only length missing or changed against
// files_kabukikl, where a p2 of 0x200000 follows. V is 0x800000 and C 0x1000000.
constexpr auto rom_neobombe = neo_rom_table<files_neobombe, Cart::arcade>();
constexpr NeoFile files_gowcaizr[] = {
    P("gowca_p1.rom", 0x100000, 0x00000000),
    P("gowca_p2.rom", 0x100000, 0x00000000),
    S("gowca_s1.rom", 0x20000, 0x00000000),
    M("gowca_m1.rom", 0x20000, 0x00000000),
    V("gowca_v1.rom", 0x200000, 0x00000000),
    V("gowca_v2.rom", 0x200000, 0x00000000),
    V("gowca_v3.rom", 0x200000, 0x00000000),
    V("gowca_v4.rom", 0x200000, 0x00000000),
    C("gowca_c1.rom", 0x400000, 0x00000000),
    C("gowca_c2.rom", 0x400000, 0x00000000),
    C("gowca_c3.rom", 0x400000, 0x00000000),
    C("gowca_c4.rom", 0x400000, 0x00000000),
    C("gowca_c5.rom", 0x400000, 0x00000000),
    C("gowca_c6.rom", 0x400000, 0x00000000),
    C("gowca_c7.rom", 0x400000, 0x00000000),
    C("gowca_c8.rom", 0x400000, 0x00000000),
};
// V is four files of 0x200000, where files_whp has two of 0x400000; both make 0x800000. The P pair
// is two equal files of 0x100000, and C is 0x2000000.
constexpr auto rom_gowcaizr = neo_rom_table<files_gowcaizr, Cart::arcade>();
constexpr NeoFile files_rbff1[] = {
    P("rbff1_p1.rom", 0x100000, 0x00000000),
    P("rbff1_p2.rom", 0x200000, 0x00000000),
    S("rbff1_s1.rom", 0x20000, 0x00000000),
    M("rbff1_m1.rom", 0x20000, 0x00000000),
    V("rbff1_v1.rom", 0x400000, 0x00000000),
    V("rbff1_v2.rom", 0x400000, 0x00000000),
    V("rbff1_v3.rom", 0x200000, 0x00000000),
    C("rbff1_c1.rom", 0x400000, 0x00000000),
    C("rbff1_c2.rom", 0x400000, 0x00000000),
    C("rbff1_c3.rom", 0x400000, 0x00000000),
    C("rbff1_c4.rom", 0x400000, 0x00000000),
    C("rbff1_c5.rom", 0x400000, 0x00000000),
    C("rbff1_c6.rom", 0x400000, 0x00000000),
    C("rbff1_c7.rom", 0x400000, 0x00000000),
    C("rbff1_c8.rom", 0x400000, 0x00000000),
};
// The third V file is half as long as the first two: 0x400000 + 0x400000 + 0x200000 = 0xA00000.
// The P files add to 0x300000 and the C files to 0x2000000.
constexpr auto rom_rbff1 = neo_rom_table<files_rbff1, Cart::arcade>();
constexpr NeoFile files_aof3[] = {
    P("aof3_p1.rom", 0x100000, 0x00000000),
    P("aof3_p2.rom", 0x400000, 0x00000000),
    S("aof3_s1.rom", 0x20000, 0x00000000),
    M("aof3_m1.rom", 0x20000, 0x00000000),
    V("aof3_v1.rom", 0x400000, 0x00000000),
    V("aof3_v2.rom", 0x400000, 0x00000000),
    V("aof3_v3.rom", 0x400000, 0x00000000),
    C("aof3_c1.rom", 0x400000, 0x00000000),
    C("aof3_c2.rom", 0x400000, 0x00000000),
    C("aof3_c3.rom", 0x400000, 0x00000000),
    C("aof3_c4.rom", 0x400000, 0x00000000),
    C("aof3_c5.rom", 0x400000, 0x00000000),
    C("aof3_c6.rom", 0x400000, 0x00000000),
    C("aof3_c7.rom", 0x400000, 0x00000000),
    C("aof3_c8.rom", 0x400000, 0x00000000),
};
// The p2 file is 0x400000, four times p1, for a P total of 0x500000. Counted in steps of 0x100000,
// p2 is four banks where the 0x200000 p2 of files_rbff1 is two. Three full V files make 0xC00000.
constexpr auto rom_aof3 = neo_rom_table<files_aof3, Cart::arcade>();
constexpr NeoFile files_sonicwi3[] = {
    P("sonic_p1.rom", 0x100000, 0x00000000),
    P("sonic_p2.rom", 0x100000, 0x00000000),
    S("sonic_s1.rom", 0x20000, 0x00000000),
    M("sonic_m1.rom", 0x20000, 0x00000000),
    V("sonic_v1.rom", 0x400000, 0x00000000),
    V("sonic_v2.rom", 0x200000, 0x00000000),
    C("sonic_c1.rom", 0x400000, 0x00000000),
    C("sonic_c2.rom", 0x400000, 0x00000000),
    C("sonic_c3.rom", 0x400000, 0x00000000),
    C("sonic_c4.rom", 0x400000, 0x00000000),
};
// V is 0x400000 + 0x200000 = 0x600000. The p1 and v1 files have the name and length used in
// files_sonicwi2, but c1 to c4 are 0x400000 each here and 0x200000 there, so C makes 0x1000000.
constexpr auto rom_sonicwi3 = neo_rom_table<files_sonicwi3, Cart::arcade>();
constexpr NeoFile files_turfmast[] = {
    P("turfm_p1.rom", 0x100000, 0x00000000),
    P("turfm_p2.rom", 0x100000, 0x00000000),
    S("turfm_s1.rom", 0x20000, 0x00000000),
    M("turfm_m1.rom", 0x20000, 0x00000000),
    V("turfm_v1.rom", 0x200000, 0x00000000),
    V("turfm_v2.rom", 0x200000, 0x00000000),
    V("turfm_v3.rom", 0x200000, 0x00000000),
    V("turfm_v4.rom", 0x200000, 0x00000000),
    C("turfm_c1.rom", 0x400000, 0x00000000),
    C("turfm_c2.rom", 0x400000, 0x00000000),
};
// Just two C files of 0x400000, or 0x800000, which equals the V total of four files of 0x200000.
// The P files are a pair of 0x100000.
constexpr auto rom_turfmast = neo_rom_table<files_turfmast, Cart::arcade>();
constexpr NeoFile files_mslug[] = {
    PH("mslug_p1.rom", 0x200000, 0x00000000),
    S("mslug_s1.rom", 0x20000, 0x00000000),
    M("mslug_m1.rom", 0x20000, 0x00000000),
    V("mslug_v1.rom", 0x400000, 0x00000000),
    V("mslug_v2.rom", 0x400000, 0x00000000),
    C("mslug_c1.rom", 0x400000, 0x00000000),
    C("mslug_c2.rom", 0x400000, 0x00000000),
    C("mslug_c3.rom", 0x400000, 0x00000000),
    C("mslug_c4.rom", 0x400000, 0x00000000),
};
// A PH entry with 0x800000 of V and 0x1000000 of C data. The mslug names appear in two more lists,
// files_mslug2 and files_mslugx, where p1 is a P entry of 0x100000 and the C files are 0x800000
// each.
constexpr auto rom_mslug = neo_rom_table<files_mslug, Cart::arcade>();
constexpr NeoFile files_puzzledp[] = {
    P("puzzl_p1.rom", 0x100000, 0x00000000),
    S("puzzl_s1.rom", 0x20000, 0x00000000),
    M("puzzl_m1.rom", 0x20000, 0x00000000),
    V("puzzl_v1.rom", 0x100000, 0x00000000),
    C("puzzl_c1.rom", 0x100000, 0x00000000),
    C("puzzl_c2.rom", 0x100000, 0x00000000),
};
// This list is also the second one of rom_puzzldpr, so it has to keep its S, M, V and C entries
// complete for both sets. V is 0x100000 and the two C files make 0x200000.
constexpr auto rom_puzzledp = neo_rom_table<files_puzzledp, Cart::arcade>();
constexpr NeoFile files_mosyougi[] = {
    P("mosyo_p1.rom", 0x100000, 0x00000000),
    S("mosyo_s1.rom", 0x20000, 0x00000000),
    M("mosyo_m1.rom", 0x20000, 0x00000000),
    V("mosyo_v1.rom", 0x200000, 0x00000000),
    C("mosyo_c1.rom", 0x100000, 0x00000000),
    C("mosyo_c2.rom", 0x100000, 0x00000000),
};
// The one length that differs from files_puzzledp is the V file, 0x200000 rather than 0x100000.
// That makes V equal to the C total of 2 * 0x100000.
constexpr auto rom_mosyougi = neo_rom_table<files_mosyougi, Cart::arcade>();
constexpr NeoFile files_marukodq[] = {
    P("maruk_p1.rom", 0x100000, 0x00000000),
    S("maruk_s1.rom", 0x20000, 0x00000000),
    M("maruk_m1.rom", 0x20000, 0x00000000),
    V("maruk_v1.rom", 0x200000, 0x00000000),
    V("maruk_v2.rom", 0x100000, 0x00000000),
    C("maruk_c1.rom", 0x200000, 0x00000000),
    C("maruk_c2.rom", 0x200000, 0x00000000),
    C("maruk_c3.rom", 0x200000, 0x00000000),
    C("maruk_c4.rom", 0x200000, 0x00000000),
};
// V is 0x200000 + 0x100000 = 0x300000, the longer file first. The four C files of 0x200000 make
// 0x800000, so the lengths are those of files_fightfev.
constexpr auto rom_marukodq = neo_rom_table<files_marukodq, Cart::arcade>();
constexpr NeoFile files_neomrdo[] = {
    P("neomr_p1.rom", 0x100000, 0x00000000),
    S("neomr_s1.rom", 0x20000, 0x00000000),
    M("neomr_m1.rom", 0x20000, 0x00000000),
    V("neomr_v1.rom", 0x200000, 0x00000000),
    C("neomr_c1.rom", 0x200000, 0x00000000),
    C("neomr_c2.rom", 0x200000, 0x00000000),
};
// One V file of 0x200000 and two C files that make 0x400000, the same lengths as files_ssideki.
constexpr auto rom_neomrdo = neo_rom_table<files_neomrdo, Cart::arcade>();
constexpr NeoFile files_sdodgeb[] = {
    PH("sdodg_p1.rom", 0x200000, 0x00000000),
    S("sdodg_s1.rom", 0x20000, 0x00000000),
    M("sdodg_m1.rom", 0x20000, 0x00000000),
    V("sdodg_v1.rom", 0x200000, 0x00000000),
    V("sdodg_v2.rom", 0x200000, 0x00000000),
    C("sdodg_c1.rom", 0x400000, 0x00000000),
    C("sdodg_c2.rom", 0x400000, 0x00000000),
    C("sdodg_c3.rom", 0x400000, 0x00000000),
    C("sdodg_c4.rom", 0x400000, 0x00000000),
};
// The V files are 0x200000 and the C files 0x400000, so the two kinds have different file lengths:
// V makes 0x400000 and C 0x1000000. The PH file is 0x200000.
constexpr auto rom_sdodgeb = neo_rom_table<files_sdodgeb, Cart::arcade>();
constexpr NeoFile files_goalx3[] = {
    PH("goalx_p1.rom", 0x200000, 0x00000000),
    S("goalx_s1.rom", 0x20000, 0x00000000),
    M("goalx_m1.rom", 0x20000, 0x00000000),
    V("goalx_v1.rom", 0x400000, 0x00000000),
    C("goalx_c1.rom", 0x200000, 0x00000000),
    C("goalx_c2.rom", 0x200000, 0x00000000),
    C("goalx_c3.rom", 0x200000, 0x00000000),
    C("goalx_c4.rom", 0x200000, 0x00000000),
};
// V has the same total as in files_sdodgeb, 0x400000, but in a single file. The C files are half
// as long as there, making 0x800000.
constexpr auto rom_goalx3 = neo_rom_table<files_goalx3, Cart::arcade>();
constexpr NeoFile files_overtop[] = {
    PH("overt_p1.rom", 0x200000, 0x00000000),
    S("overt_s1.rom", 0x20000, 0x00000000),
    M("overt_m1.rom", 0x20000, 0x00000000),
    V("overt_v1.rom", 0x400000, 0x00000000),
    V("overt_v2.rom", 0x400000, 0x00000000),
    C("overt_c1.rom", 0x400000, 0x00000000),
    C("overt_c2.rom", 0x400000, 0x00000000),
    C("overt_c3.rom", 0x400000, 0x00000000),
    C("overt_c4.rom", 0x400000, 0x00000000),
    C("overt_c5.rom", 0x400000, 0x00000000),
    C("overt_c6.rom", 0x400000, 0x00000000),
};
// Six C files of 0x400000 make 0x1800000, or 24 MiB. V is 0x800000, and the P data is one PH file
// of 0x200000.
constexpr auto rom_overtop = neo_rom_table<files_overtop, Cart::arcade>();
constexpr NeoFile files_neodrift[] = {
    P("neodr_p1.rom", 0x100000, 0x00000000),
    S("neodr_s1.rom", 0x20000, 0x00000000),
    M("neodr_m1.rom", 0x20000, 0x00000000),
    V("neodr_v1.rom", 0x400000, 0x00000000),
    V("neodr_v2.rom", 0x200000, 0x00000000),
    C("neodr_c1.rom", 0x400000, 0x00000000),
    C("neodr_c2.rom", 0x400000, 0x00000000),
};
// V is 0x400000 + 0x200000 = 0x600000, close to the 0x800000 of the two C files. One P file of
// 0x100000 is enough, so no p2 and no PH entry.
constexpr auto rom_neodrift = neo_rom_table<files_neodrift, Cart::arcade>();
constexpr NeoFile files_kof96[] = {
    P("kof96_p1.rom", 0x100000, 0x00000000),
    P("kof96_p2.rom", 0x200000, 0x00000000),
    S("kof96_s1.rom", 0x20000, 0x00000000),
    M("kof96_m1.rom", 0x20000, 0x00000000),
    V("kof96_v1.rom", 0x400000, 0x00000000),
    V("kof96_v2.rom", 0x400000, 0x00000000),
    V("kof96_v3.rom", 0x400000, 0x00000000),
    C("kof96_c1.rom", 0x400000, 0x00000000),
    C("kof96_c2.rom", 0x400000, 0x00000000),
    C("kof96_c3.rom", 0x400000, 0x00000000),
    C("kof96_c4.rom", 0x400000, 0x00000000),
    C("kof96_c5.rom", 0x400000, 0x00000000),
    C("kof96_c6.rom", 0x400000, 0x00000000),
    C("kof96_c7.rom", 0x400000, 0x00000000),
    C("kof96_c8.rom", 0x400000, 0x00000000),
};
// The P data is 0x100000 + 0x200000, where files_kof95 has one PH file of 0x200000. Three V files
// of 0x400000 make 0xC00000, and C stays at 8 * 0x400000 = 0x2000000.
constexpr auto rom_kof96 = neo_rom_table<files_kof96, Cart::arcade>();
constexpr NeoFile files_ssideki4[] = {
    PH("sside_p1.rom", 0x200000, 0x00000000),
    S("sside_s1.rom", 0x20000, 0x00000000),
    M("sside_m1.rom", 0x20000, 0x00000000),
    V("sside_v1.rom", 0x400000, 0x00000000),
    V("sside_v2.rom", 0x400000, 0x00000000),
    C("sside_c1.rom", 0x400000, 0x00000000),
    C("sside_c2.rom", 0x400000, 0x00000000),
    C("sside_c3.rom", 0x400000, 0x00000000),
    C("sside_c4.rom", 0x400000, 0x00000000),
    C("sside_c5.rom", 0x400000, 0x00000000),
    C("sside_c6.rom", 0x400000, 0x00000000),
};
// The sside names appear here for the fourth time. Against files_ssideki3 the PH file is unchanged
// in length, while the V and C files are twice as long: 0x800000 and 6 * 0x400000 = 0x1800000.
constexpr auto rom_ssideki4 = neo_rom_table<files_ssideki4, Cart::arcade>();
constexpr NeoFile files_kizuna[] = {
    P("kizun_p1.rom", 0x100000, 0x00000000),
    P("kizun_p2.rom", 0x200000, 0x00000000),
    S("kizun_s1.rom", 0x20000, 0x00000000),
    M("kizun_m1.rom", 0x20000, 0x00000000),
    V("kizun_v1.rom", 0x200000, 0x00000000),
    V("kizun_v2.rom", 0x200000, 0x00000000),
    V("kizun_v3.rom", 0x200000, 0x00000000),
    V("kizun_v4.rom", 0x200000, 0x00000000),
    C("kizun_c1.rom", 0x400000, 0x00000000),
    C("kizun_c2.rom", 0x400000, 0x00000000),
    C("kizun_c3.rom", 0x400000, 0x00000000),
    C("kizun_c4.rom", 0x400000, 0x00000000),
    C("kizun_c5.rom", 0x400000, 0x00000000),
    C("kizun_c6.rom", 0x400000, 0x00000000),
    C("kizun_c7.rom", 0x400000, 0x00000000),
    C("kizun_c8.rom", 0x400000, 0x00000000),
};
// V is cut into four files of 0x200000, together 0x800000. P makes 0x300000 and C 0x2000000, so
// the totals are those of files_pulstar although there are two more V entries.
constexpr auto rom_kizuna = neo_rom_table<files_kizuna, Cart::arcade>();
constexpr NeoFile files_ninjamas[] = {
    P("ninja_p1.rom", 0x100000, 0x00000000),
    P("ninja_p2.rom", 0x200000, 0x00000000),
    S("ninja_s1.rom", 0x20000, 0x00000000),
    M("ninja_m1.rom", 0x20000, 0x00000000),
    V("ninja_v1.rom", 0x400000, 0x00000000),
    V("ninja_v2.rom", 0x400000, 0x00000000),
    C("ninja_c1.rom", 0x400000, 0x00000000),
    C("ninja_c2.rom", 0x400000, 0x00000000),
    C("ninja_c3.rom", 0x400000, 0x00000000),
    C("ninja_c4.rom", 0x400000, 0x00000000),
    C("ninja_c5.rom", 0x400000, 0x00000000),
    C("ninja_c6.rom", 0x400000, 0x00000000),
    C("ninja_c7.rom", 0x400000, 0x00000000),
    C("ninja_c8.rom", 0x400000, 0x00000000),
};
// Two V files of 0x400000 give the 0x800000 that files_kizuna has in four pieces. The other
// lengths of the two lists are equal, P at 0x300000 and C at 0x2000000.
constexpr auto rom_ninjamas = neo_rom_table<files_ninjamas, Cart::arcade>();
constexpr NeoFile files_ragnagrd[] = {
    PH("ragna_p1.rom", 0x200000, 0x00000000),
    S("ragna_s1.rom", 0x20000, 0x00000000),
    M("ragna_m1.rom", 0x20000, 0x00000000),
    V("ragna_v1.rom", 0x400000, 0x00000000),
    V("ragna_v2.rom", 0x400000, 0x00000000),
    V("ragna_v3.rom", 0x400000, 0x00000000),
    V("ragna_v4.rom", 0x400000, 0x00000000),
    C("ragna_c1.rom", 0x400000, 0x00000000),
    C("ragna_c2.rom", 0x400000, 0x00000000),
    C("ragna_c3.rom", 0x400000, 0x00000000),
    C("ragna_c4.rom", 0x400000, 0x00000000),
    C("ragna_c5.rom", 0x400000, 0x00000000),
    C("ragna_c6.rom", 0x400000, 0x00000000),
    C("ragna_c7.rom", 0x400000, 0x00000000),
    C("ragna_c8.rom", 0x400000, 0x00000000),
};
// V reaches 4 * 0x400000 = 0x1000000, or 16 MiB, half the C total of 0x2000000. The P data is
// still one PH file of 0x200000.
constexpr auto rom_ragnagrd = neo_rom_table<files_ragnagrd, Cart::arcade>();
constexpr NeoFile files_pgoal[] = {
    PH("pgoal_p1.rom", 0x200000, 0x00000000),
    S("pgoal_s1.rom", 0x20000, 0x00000000),
    M("pgoal_m1.rom", 0x20000, 0x00000000),
    V("pgoal_v1.rom", 0x400000, 0x00000000),
    V("pgoal_v2.rom", 0x400000, 0x00000000),
    C("pgoal_c1.rom", 0x400000, 0x00000000),
    C("pgoal_c2.rom", 0x400000, 0x00000000),
    C("pgoal_c3.rom", 0x400000, 0x00000000),
    C("pgoal_c4.rom", 0x400000, 0x00000000),
};
// A PH file, 0x800000 of V and 0x1000000 of C data, the lengths of files_mslug entry for entry.
constexpr auto rom_pgoal = neo_rom_table<files_pgoal, Cart::arcade>();
constexpr NeoFile files_magdrop2[] = {
    P("magdr_p1.rom", 0x100000, 0x00000000),
    S("magdr_s1.rom", 0x20000, 0x00000000),
    M("magdr_m1.rom", 0x20000, 0x00000000),
    V("magdr_v1.rom", 0x400000, 0x00000000),
    C("magdr_c1.rom", 0x400000, 0x00000000),
    C("magdr_c2.rom", 0x400000, 0x00000000),
};
// One V file of 0x400000 and two C files that make 0x800000. The list files_magdrop3 contains
// these same names and lengths and adds to them.
constexpr auto rom_magdrop2 = neo_rom_table<files_magdrop2, Cart::arcade>();
constexpr NeoFile files_samsho4[] = {
    P("samsh_p1.rom", 0x100000, 0x00000000),
    P("samsh_p2.rom", 0x400000, 0x00000000),
    S("samsh_s1.rom", 0x20000, 0x00000000),
    M("samsh_m1.rom", 0x20000, 0x00000000),
    V("samsh_v1.rom", 0x400000, 0x00000000),
    V("samsh_v2.rom", 0x400000, 0x00000000),
    C("samsh_c1.rom", 0x400000, 0x00000000),
    C("samsh_c2.rom", 0x400000, 0x00000000),
    C("samsh_c3.rom", 0x400000, 0x00000000),
    C("samsh_c4.rom", 0x400000, 0x00000000),
    C("samsh_c5.rom", 0x400000, 0x00000000),
    C("samsh_c6.rom", 0x400000, 0x00000000),
    C("samsh_c7.rom", 0x400000, 0x00000000),
    C("samsh_c8.rom", 0x400000, 0x00000000),
};
// Name by name this equals files_samsho3 in length except for samsh_p2.rom, which is 0x400000 here
// and 0x200000 there. The P total is 0x500000 against 0x300000, so a length taken from the wrong
// list would cut or pad the P data.
constexpr auto rom_samsho4 = neo_rom_table<files_samsho4, Cart::arcade>();
constexpr NeoFile files_rbffspec[] = {
    P("rbffs_p1.rom", 0x100000, 0x00000000),
    P("rbffs_p2.rom", 0x400000, 0x00000000),
    S("rbffs_s1.rom", 0x20000, 0x00000000),
    M("rbffs_m1.rom", 0x20000, 0x00000000),
    V("rbffs_v1.rom", 0x400000, 0x00000000),
    V("rbffs_v2.rom", 0x400000, 0x00000000),
    V("rbffs_v3.rom", 0x400000, 0x00000000),
    V("rbffs_v4.rom", 0x400000, 0x00000000),
    C("rbffs_c1.rom", 0x400000, 0x00000000),
    C("rbffs_c2.rom", 0x400000, 0x00000000),
    C("rbffs_c3.rom", 0x400000, 0x00000000),
    C("rbffs_c4.rom", 0x400000, 0x00000000),
    C("rbffs_c5.rom", 0x400000, 0x00000000),
    C("rbffs_c6.rom", 0x400000, 0x00000000),
    C("rbffs_c7.rom", 0x400000, 0x00000000),
    C("rbffs_c8.rom", 0x400000, 0x00000000),
};
// Four V files of 0x400000 make 0x1000000. P is 0x100000 + 0x400000 = 0x500000 and the eight C
// files make 0x2000000, so the set's data is more than 53 MiB in all.
constexpr auto rom_rbffspec = neo_rom_table<files_rbffspec, Cart::arcade>();
constexpr NeoFile files_twinspri[] = {
    P("twins_p1.rom", 0x100000, 0x00000000),
    P("twins_p2.rom", 0x100000, 0x00000000),
    S("twins_s1.rom", 0x20000, 0x00000000),
    M("twins_m1.rom", 0x20000, 0x00000000),
    V("twins_v1.rom", 0x400000, 0x00000000),
    V("twins_v2.rom", 0x200000, 0x00000000),
    C("twins_c1.rom", 0x400000, 0x00000000),
    C("twins_c2.rom", 0x400000, 0x00000000),
    C("twins_c3.rom", 0x400000, 0x00000000),
    C("twins_c4.rom", 0x400000, 0x00000000),
};
// Two equal P files of 0x100000, and V files of unequal length, 0x400000 + 0x200000 = 0x600000.
// With 0x1000000 of C data these are the lengths of files_sonicwi3.
constexpr auto rom_twinspri = neo_rom_table<files_twinspri, Cart::arcade>();
constexpr NeoFile files_wakuwak7[] = {
    P("wakuw_p1.rom", 0x100000, 0x00000000),
    P("wakuw_p2.rom", 0x200000, 0x00000000),
    S("wakuw_s1.rom", 0x20000, 0x00000000),
    M("wakuw_m1.rom", 0x20000, 0x00000000),
    V("wakuw_v1.rom", 0x400000, 0x00000000),
    V("wakuw_v2.rom", 0x400000, 0x00000000),
    C("wakuw_c1.rom", 0x400000, 0x00000000),
    C("wakuw_c2.rom", 0x400000, 0x00000000),
    C("wakuw_c3.rom", 0x400000, 0x00000000),
    C("wakuw_c4.rom", 0x400000, 0x00000000),
    C("wakuw_c5.rom", 0x400000, 0x00000000),
    C("wakuw_c6.rom", 0x400000, 0x00000000),
};
// Six C files of 0x400000 make 0x1800000, three times the V total of 0x800000. P is 0x300000 with
// the longer file second.
constexpr auto rom_wakuwak7 = neo_rom_table<files_wakuwak7, Cart::arcade>();
constexpr NeoFile files_stakwin2[] = {
    PH("stakw_p1.rom", 0x200000, 0x00000000),
    S("stakw_s1.rom", 0x20000, 0x00000000),
    M("stakw_m1.rom", 0x20000, 0x00000000),
    V("stakw_v1.rom", 0x400000, 0x00000000),
    V("stakw_v2.rom", 0x400000, 0x00000000),
    C("stakw_c1.rom", 0x400000, 0x00000000),
    C("stakw_c2.rom", 0x400000, 0x00000000),
    C("stakw_c3.rom", 0x400000, 0x00000000),
    C("stakw_c4.rom", 0x400000, 0x00000000),
};
// Against files_stakwin, v2 is added and c1 to c4 are twice as long, giving 0x800000 of V and
// 0x1000000 of C. The PH, S, M and v1 entries agree in name and length.
constexpr auto rom_stakwin2 = neo_rom_table<files_stakwin2, Cart::arcade>();
constexpr NeoFile files_breakers[] = {
    PH("break_p1.rom", 0x200000, 0x00000000),
    S("break_s1.rom", 0x20000, 0x00000000),
    M("break_m1.rom", 0x20000, 0x00000000),
    V("break_v1.rom", 0x400000, 0x00000000),
    V("break_v2.rom", 0x400000, 0x00000000),
    C("break_c1.rom", 0x400000, 0x00000000),
    C("break_c2.rom", 0x400000, 0x00000000),
    C("break_c3.rom", 0x400000, 0x00000000),
    C("break_c4.rom", 0x400000, 0x00000000),
};
// The p1 file is 0x200000 and a PH entry. The name break_p1.rom comes back in files_breakrev as a
// P entry of 0x100000 with a p2 after it, so neither the kind nor the length can be copied across
// by name.
constexpr auto rom_breakers = neo_rom_table<files_breakers, Cart::arcade>();
constexpr NeoFile files_miexchng[] = {
    P("miexc_p1.rom", 0x80000, 0x00000000),
    S("miexc_s1.rom", 0x20000, 0x00000000),
    M("miexc_m1.rom", 0x20000, 0x00000000),
    V("miexc_v1.rom", 0x400000, 0x00000000),
    C("miexc_c1.rom", 0x100000, 0x00000000),
    C("miexc_c2.rom", 0x100000, 0x00000000),
    C("miexc_c3.rom", 0x100000, 0x00000000),
    C("miexc_c4.rom", 0x100000, 0x00000000),
    C("miexc_c5.rom", 0x100000, 0x00000000),
    C("miexc_c6.rom", 0x100000, 0x00000000),
};
// Six C files of 0x100000 make 0x600000, against a single V file of 0x400000, which is four times
// as long as any one C file. The P file is only 0x80000.
constexpr auto rom_miexchng = neo_rom_table<files_miexchng, Cart::arcade>();
constexpr NeoFile files_kof97[] = {
    P("kof97_p1.rom", 0x100000, 0x00000000),
    P("kof97_p2.rom", 0x400000, 0x00000000),
    S("kof97_s1.rom", 0x20000, 0x00000000),
    M("kof97_m1.rom", 0x20000, 0x00000000),
    V("kof97_v1.rom", 0x400000, 0x00000000),
    V("kof97_v2.rom", 0x400000, 0x00000000),
    V("kof97_v3.rom", 0x400000, 0x00000000),
    C("kof97_c1.rom", 0x800000, 0x00000000),
    C("kof97_c2.rom", 0x800000, 0x00000000),
    C("kof97_c3.rom", 0x800000, 0x00000000),
    C("kof97_c4.rom", 0x800000, 0x00000000),
    C("kof97_c5.rom", 0x800000, 0x00000000),
    C("kof97_c6.rom", 0x800000, 0x00000000),
};
// The C files reach 0x800000 each, the longest entries in these lists; six of them make 0x3000000,
// or 48 MiB. P is 0x100000 + 0x400000 = 0x500000 and V is 3 * 0x400000 = 0xC00000.
constexpr auto rom_kof97 = neo_rom_table<files_kof97, Cart::arcade>();
constexpr NeoFile files_magdrop3[] = {
    P("magdr_p1.rom", 0x100000, 0x00000000),
    S("magdr_s1.rom", 0x20000, 0x00000000),
    M("magdr_m1.rom", 0x20000, 0x00000000),
    V("magdr_v1.rom", 0x400000, 0x00000000),
    V("magdr_v2.rom", 0x400000, 0x00000000),
    C("magdr_c1.rom", 0x400000, 0x00000000),
    C("magdr_c2.rom", 0x400000, 0x00000000),
    C("magdr_c3.rom", 0x400000, 0x00000000),
    C("magdr_c4.rom", 0x400000, 0x00000000),
};
// The entries of files_magdrop2 are repeated here with equal names and lengths, and v2, c3 and c4
// are added. V and C double to 0x800000 and 0x1000000.
constexpr auto rom_magdrop3 = neo_rom_table<files_magdrop3, Cart::arcade>();
constexpr NeoFile files_lastblad[] = {
    P("lastb_p1.rom", 0x100000, 0x00000000),
    P("lastb_p2.rom", 0x400000, 0x00000000),
    S("lastb_s1.rom", 0x20000, 0x00000000),
    M("lastb_m1.rom", 0x20000, 0x00000000),
    V("lastb_v1.rom", 0x400000, 0x00000000),
    V("lastb_v2.rom", 0x400000, 0x00000000),
    V("lastb_v3.rom", 0x400000, 0x00000000),
    C("lastb_c1.rom", 0x800000, 0x00000000),
    C("lastb_c2.rom", 0x800000, 0x00000000),
    C("lastb_c3.rom", 0x800000, 0x00000000),
    C("lastb_c4.rom", 0x800000, 0x00000000),
    C("lastb_c5.rom", 0x800000, 0x00000000),
    C("lastb_c6.rom", 0x800000, 0x00000000),
};
// The lengths are those of files_kof97: 0x500000 of P, 0xC00000 of V and 0x3000000 of C data. The
// names and lengths both recur in files_lastbld2.
constexpr auto rom_lastblad = neo_rom_table<files_lastblad, Cart::arcade>();
constexpr NeoFile files_puzzldpr[] = {
    P("puzzr_p1.rom", 0x100000, 0x00000000),
};
// Only a P file of 0x100000 is the set's own, and files_puzzledp, defined much further up,
// supplies the second list. That list must stay above this line, since it is named here as a
// template argument.
constexpr auto rom_puzzldpr = neo_rom_table<files_puzzldpr, files_puzzledp, Cart::arcade>();
constexpr NeoFile files_irrmaze[] = {
    PH("irrma_p1.rom", 0x200000, 0x00000000),
    S("irrma_s1.rom", 0x20000, 0x00000000),
    M("irrma_m1.rom", 0x20000, 0x00000000),
    V("irrma_v1.rom", 0x400000, 0x00000000),
    V("irrma_v2.rom", 0x400000, 0x00000000),
    C("irrma_c1.rom", 0x400000, 0x00000000),
    C("irrma_c2.rom", 0x400000, 0x00000000),
};
// The one table built with Cart::irrmaze; the others pass Cart::arcade or Cart::home. The file
// list alone gives no sign of this, as its kinds are the usual ones, so the argument must be kept
// when the line is copied or sorted. V and C are equal, 2 * 0x400000 = 0x800000 each.
constexpr auto rom_irrmaze = neo_rom_table<files_irrmaze, Cart::irrmaze>();
constexpr NeoFile files_popbounc[] = {
    P("popbo_p1.rom", 0x100000, 0x00000000),
    S("popbo_s1.rom", 0x20000, 0x00000000),
    M("popbo_m1.rom", 0x20000, 0x00000000),
    V("popbo_v1.rom", 0x400000, 0x00000000),
    C("popbo_c1.rom", 0x400000, 0x00000000),
    C("popbo_c2.rom", 0x400000, 0x00000000),
};
// One V file of 0x400000 and 0x800000 of C data, the lengths of files_magdrop2. The kind is plain
// Cart::arcade again.
constexpr auto rom_popbounc = neo_rom_table<files_popbounc, Cart::arcade>();
constexpr NeoFile files_shocktro[] = {
    P("shock_p1.rom", 0x100000, 0x00000000),
    P("shock_p2.rom", 0x400000, 0x00000000),
    S("shock_s1.rom", 0x20000, 0x00000000),
    M("shock_m1.rom", 0x20000, 0x00000000),
    V("shock_v1.rom", 0x400000, 0x00000000),
    V("shock_v2.rom", 0x400000, 0x00000000),
    V("shock_v3.rom", 0x400000, 0x00000000),
    V("shock_v4.rom", 0x400000, 0x00000000),
    C("shock_c1.rom", 0x400000, 0x00000000),
    C("shock_c2.rom", 0x400000, 0x00000000),
    C("shock_c3.rom", 0x400000, 0x00000000),
    C("shock_c4.rom", 0x400000, 0x00000000),
    C("shock_c5.rom", 0x400000, 0x00000000),
    C("shock_c6.rom", 0x400000, 0x00000000),
    C("shock_c7.rom", 0x400000, 0x00000000),
    C("shock_c8.rom", 0x400000, 0x00000000),
};
// P, V and C come to 0x500000, 0x1000000 and 0x2000000, as in files_rbffspec. This list is also
// the second one of rom_shocktrj, and files_shocktr2 uses some of its names for files of another
// length.
constexpr auto rom_shocktro = neo_rom_table<files_shocktro, Cart::arcade>();
constexpr NeoFile files_shocktrj[] = {
    P("shocj_p1.rom", 0x100000, 0x00000000),
    P("shocj_p2.rom", 0x400000, 0x00000000),
};
// Both P files are the set's own, 0x100000 and 0x400000, equal in length to the pair in
// files_shocktro. The prefix shocj keeps the names distinct from shock, so the two P pairs cannot
// be taken for one another.
constexpr auto rom_shocktrj = neo_rom_table<files_shocktrj, files_shocktro, Cart::arcade>();
constexpr NeoFile files_blazstar[] = {
    P("blazs_p1.rom", 0x100000, 0x00000000),
    P("blazs_p2.rom", 0x200000, 0x00000000),
    S("blazs_s1.rom", 0x20000, 0x00000000),
    M("blazs_m1.rom", 0x20000, 0x00000000),
    V("blazs_v1.rom", 0x400000, 0x00000000),
    V("blazs_v2.rom", 0x400000, 0x00000000),
    V("blazs_v3.rom", 0x400000, 0x00000000),
    V("blazs_v4.rom", 0x400000, 0x00000000),
    C("blazs_c1.rom", 0x400000, 0x00000000),
    C("blazs_c2.rom", 0x400000, 0x00000000),
    C("blazs_c3.rom", 0x400000, 0x00000000),
    C("blazs_c4.rom", 0x400000, 0x00000000),
    C("blazs_c5.rom", 0x400000, 0x00000000),
    C("blazs_c6.rom", 0x400000, 0x00000000),
    C("blazs_c7.rom", 0x400000, 0x00000000),
    C("blazs_c8.rom", 0x400000, 0x00000000),
};
// The p2 file is 0x200000, half that of files_shocktro, so P makes 0x300000 rather than 0x500000.
// V and C have the same lengths in both lists, 0x1000000 and 0x2000000.
constexpr auto rom_blazstar = neo_rom_table<files_blazstar, Cart::arcade>();
constexpr NeoFile files_rbff2[] = {
    P("rbff2_p1.rom", 0x100000, 0x00000000),
    P("rbff2_p2.rom", 0x400000, 0x00000000),
    S("rbff2_s1.rom", 0x20000, 0x00000000),
    M("rbff2_m1.rom", 0x20000, 0x00000000),
    V("rbff2_v1.rom", 0x400000, 0x00000000),
    V("rbff2_v2.rom", 0x400000, 0x00000000),
    V("rbff2_v3.rom", 0x400000, 0x00000000),
    C("rbff2_c1.rom", 0x800000, 0x00000000),
    C("rbff2_c2.rom", 0x800000, 0x00000000),
    C("rbff2_c3.rom", 0x800000, 0x00000000),
    C("rbff2_c4.rom", 0x800000, 0x00000000),
    C("rbff2_c5.rom", 0x800000, 0x00000000),
    C("rbff2_c6.rom", 0x800000, 0x00000000),
};
// Six C files of 0x800000 make 0x3000000 where files_rbff1 has eight of 0x400000 for 0x2000000:
// fewer files but more data. The P total grows from 0x300000 to 0x500000, and V from 0xA00000 to
// 0xC00000.
constexpr auto rom_rbff2 = neo_rom_table<files_rbff2, Cart::arcade>();
constexpr NeoFile files_mslug2[] = {
    P("mslug_p1.rom", 0x100000, 0x00000000),
    P("mslug_p2.rom", 0x200000, 0x00000000),
    S("mslug_s1.rom", 0x20000, 0x00000000),
    M("mslug_m1.rom", 0x20000, 0x00000000),
    V("mslug_v1.rom", 0x400000, 0x00000000),
    V("mslug_v2.rom", 0x400000, 0x00000000),
    C("mslug_c1.rom", 0x800000, 0x00000000),
    C("mslug_c2.rom", 0x800000, 0x00000000),
    C("mslug_c3.rom", 0x800000, 0x00000000),
    C("mslug_c4.rom", 0x800000, 0x00000000),
};
// Four C files of 0x800000 make 0x2000000, the total other lists reach with eight files of
// 0x400000. P is 0x300000 in two files, where files_mslug has a single PH file.
constexpr auto rom_mslug2 = neo_rom_table<files_mslug2, Cart::arcade>();
constexpr NeoFile files_kof98[] = {
    P("kof98_p1.rom", 0x100000, 0x00000000),
    P("kof98_p2.rom", 0x400000, 0x00000000),
    S("kof98_s1.rom", 0x20000, 0x00000000),
    M("kof98_m1.rom", 0x20000, 0x00000000),
    V("kof98_v1.rom", 0x400000, 0x00000000),
    V("kof98_v2.rom", 0x400000, 0x00000000),
    V("kof98_v3.rom", 0x400000, 0x00000000),
    V("kof98_v4.rom", 0x400000, 0x00000000),
    C("kof98_c1.rom", 0x800000, 0x00000000),
    C("kof98_c2.rom", 0x800000, 0x00000000),
    C("kof98_c3.rom", 0x800000, 0x00000000),
    C("kof98_c4.rom", 0x800000, 0x00000000),
    C("kof98_c5.rom", 0x800000, 0x00000000),
    C("kof98_c6.rom", 0x800000, 0x00000000),
    C("kof98_c7.rom", 0x800000, 0x00000000),
    C("kof98_c8.rom", 0x800000, 0x00000000),
};
// Eight C files of 0x800000 make 0x4000000, or 64 MiB, the largest C total in these lists. With
// 0x500000 of P, 0x1000000 of V and 0x20000 each for S and M, the set comes to 0x5540000 bytes, so
// arithmetic on its size needs more than 24 bits.
constexpr auto rom_kof98 = neo_rom_table<files_kof98, Cart::arcade>();
constexpr NeoFile files_lastbld2[] = {
    P("lastb_p1.rom", 0x100000, 0x00000000),
    P("lastb_p2.rom", 0x400000, 0x00000000),
    S("lastb_s1.rom", 0x20000, 0x00000000),
    M("lastb_m1.rom", 0x20000, 0x00000000),
    V("lastb_v1.rom", 0x400000, 0x00000000),
    V("lastb_v2.rom", 0x400000, 0x00000000),
    V("lastb_v3.rom", 0x400000, 0x00000000),
    C("lastb_c1.rom", 0x800000, 0x00000000),
    C("lastb_c2.rom", 0x800000, 0x00000000),
    C("lastb_c3.rom", 0x800000, 0x00000000),
    C("lastb_c4.rom", 0x800000, 0x00000000),
    C("lastb_c5.rom", 0x800000, 0x00000000),
    C("lastb_c6.rom", 0x800000, 0x00000000),
};
// The names and lengths agree with files_lastblad in all thirteen entries, so only the set a file
// belongs to tells which is meant. The list stands alone and does not name the other one as its
// second, so an edit to one leaves the other as it was.
constexpr auto rom_lastbld2 = neo_rom_table<files_lastbld2, Cart::arcade>();
constexpr NeoFile files_neocup98[] = {
    P("neocu_p1.rom", 0x100000, 0x00000000),
    P("neocu_p2.rom", 0x200000, 0x00000000),
    S("neocu_s1.rom", 0x20000, 0x00000000),
    M("neocu_m1.rom", 0x20000, 0x00000000),
    V("neocu_v1.rom", 0x400000, 0x00000000),
    V("neocu_v2.rom", 0x400000, 0x00000000),
    C("neocu_c1.rom", 0x400000, 0x00000000),
    C("neocu_c2.rom", 0x400000, 0x00000000),
    C("neocu_c3.rom", 0x400000, 0x00000000),
    C("neocu_c4.rom", 0x400000, 0x00000000),
};
// P is 0x300000, V 0x800000 and C 4 * 0x400000 = 0x1000000, the lengths of files_kabukikl.
constexpr auto rom_neocup98 = neo_rom_table<files_neocup98, Cart::arcade>();
constexpr NeoFile files_breakrev[] = {
    P("break_p1.rom", 0x100000, 0x00000000),
    P("break_p2.rom", 0x200000, 0x00000000),
    S("break_s1.rom", 0x20000, 0x00000000),
    M("break_m1.rom", 0x20000, 0x00000000),
    V("break_v1.rom", 0x400000, 0x00000000),
    V("break_v2.rom", 0x400000, 0x00000000),
    C("break_c1.rom", 0x400000, 0x00000000),
    C("break_c2.rom", 0x400000, 0x00000000),
    C("break_c3.rom", 0x400000, 0x00000000),
    C("break_c4.rom", 0x400000, 0x00000000),
    C("break_c5.rom", 0x400000, 0x00000000),
    C("break_c6.rom", 0x400000, 0x00000000),
};
// Here break_p1.rom is a P entry of 0x100000 followed by p2, in all 0x300000, whereas
// files_breakers has it as a PH entry of 0x200000. Two more C files bring C from 0x1000000 to
// 0x1800000; the other shared names keep their lengths.
constexpr auto rom_breakrev = neo_rom_table<files_breakrev, Cart::arcade>();
constexpr NeoFile files_shocktr2[] = {
    P("shock_p1.rom", 0x100000, 0x00000000),
    P("shock_p2.rom", 0x400000, 0x00000000),
    S("shock_s1.rom", 0x20000, 0x00000000),
    M("shock_m1.rom", 0x20000, 0x00000000),
    V("shock_v1.rom", 0x400000, 0x00000000),
    V("shock_v2.rom", 0x400000, 0x00000000),
    C("shock_c1.rom", 0x800000, 0x00000000),
    C("shock_c2.rom", 0x800000, 0x00000000),
    C("shock_c3.rom", 0x800000, 0x00000000),
    C("shock_c4.rom", 0x800000, 0x00000000),
    C("shock_c5.rom", 0x800000, 0x00000000),
    C("shock_c6.rom", 0x800000, 0x00000000),
};
// The P, S, M, v1 and v2 entries repeat names and lengths from files_shocktro, but c1 to c6 are
// 0x800000 here and 0x400000 there. Six C files so make 0x3000000, more than the eight of the
// other list, while V is only 0x800000.
constexpr auto rom_shocktr2 = neo_rom_table<files_shocktr2, Cart::arcade>();
constexpr NeoFile files_flipshot[] = {
    P("flips_p1.rom", 0x100000, 0x00000000),
    S("flips_s1.rom", 0x20000, 0x00000000),
    M("flips_m1.rom", 0x20000, 0x00000000),
    V("flips_v1.rom", 0x400000, 0x00000000),
    C("flips_c1.rom", 0x400000, 0x00000000),
    C("flips_c2.rom", 0x400000, 0x00000000),
};
// One V file of 0x400000, two C files that make 0x800000 and a single P file of 0x100000, the
// lengths of files_popbounc.
constexpr auto rom_flipshot = neo_rom_table<files_flipshot, Cart::arcade>();
constexpr NeoFile files_pbobbl2n[] = {
    P("pbobb_p1.rom", 0x100000, 0x00000000),
    S("pbobb_s1.rom", 0x20000, 0x00000000),
    M("pbobb_m1.rom", 0x20000, 0x00000000),
    V("pbobb_v1.rom", 0x400000, 0x00000000),
    V("pbobb_v2.rom", 0x400000, 0x00000000),
    C("pbobb_c1.rom", 0x400000, 0x00000000),
    C("pbobb_c2.rom", 0x400000, 0x00000000),
    C("pbobb_c3.rom", 0x400000, 0x00000000),
    C("pbobb_c4.rom", 0x400000, 0x00000000),
};
// The pbobb names are shared with files_pbobblen, and the lengths differ for P, V and C: p1 is
// 0x100000 rather than 0x80000, v1 0x400000 rather than 0x100000, c1 0x400000 rather than 0x80000.
// V makes 0x800000 and C 0x1000000.
constexpr auto rom_pbobbl2n = neo_rom_table<files_pbobbl2n, Cart::arcade>();
constexpr NeoFile files_ctomaday[] = {
    P("ctoma_p1.rom", 0x100000, 0x00000000),
    P("ctoma_p2.rom", 0x100000, 0x00000000),
    S("ctoma_s1.rom", 0x20000, 0x00000000),
    M("ctoma_m1.rom", 0x20000, 0x00000000),
    V("ctoma_v1.rom", 0x400000, 0x00000000),
    C("ctoma_c1.rom", 0x400000, 0x00000000),
    C("ctoma_c2.rom", 0x400000, 0x00000000),
    C("ctoma_c3.rom", 0x400000, 0x00000000),
    C("ctoma_c4.rom", 0x400000, 0x00000000),
};
// V is one file of 0x400000, a quarter of the 0x1000000 that the four C files make. The two P
// files are equal and add to 0x200000.
constexpr auto rom_ctomaday = neo_rom_table<files_ctomaday, Cart::arcade>();
constexpr NeoFile files_mslugx[] = {
    P("mslug_p1.rom", 0x100000, 0x00000000),
    P("mslug_p2.rom", 0x400000, 0x00000000),
    S("mslug_s1.rom", 0x20000, 0x00000000),
    M("mslug_m1.rom", 0x20000, 0x00000000),
    V("mslug_v1.rom", 0x400000, 0x00000000),
    V("mslug_v2.rom", 0x400000, 0x00000000),
    V("mslug_v3.rom", 0x400000, 0x00000000),
    C("mslug_c1.rom", 0x800000, 0x00000000),
    C("mslug_c2.rom", 0x800000, 0x00000000),
    C("mslug_c3.rom", 0x800000, 0x00000000),
    C("mslug_c4.rom", 0x800000, 0x00000000),
    C("mslug_c5.rom", 0x800000, 0x00000000),
    C("mslug_c6.rom", 0x800000, 0x00000000),
};
// Compared with files_mslug2, p2 is twice as long at 0x400000, and v3, c5 and c6 are added. P
// makes 0x500000, V 0xC00000 and C 6 * 0x800000 = 0x3000000.
constexpr auto rom_mslugx = neo_rom_table<files_mslugx, Cart::arcade>();
constexpr NeoFile files_kof99[] = {
    P("kof99_p1.rom", 0x100000, 0x00000000),
    P("kof99_p2.rom", 0x400000, 0x00000000),
    S("kof99_s1.rom", 0x20000, 0x00000000),
    M("kof99_m1.rom", 0x20000, 0x00000000),
    V("kof99_v1.rom", 0x400000, 0x00000000),
    V("kof99_v2.rom", 0x400000, 0x00000000),
    V("kof99_v3.rom", 0x400000, 0x00000000),
    V("kof99_v4.rom", 0x400000, 0x00000000),
    C("kof99_c1.rom", 0x800000, 0x00000000),
    C("kof99_c2.rom", 0x800000, 0x00000000),
    C("kof99_c3.rom", 0x800000, 0x00000000),
    C("kof99_c4.rom", 0x800000, 0x00000000),
    C("kof99_c5.rom", 0x800000, 0x00000000),
    C("kof99_c6.rom", 0x800000, 0x00000000),
    C("kof99_c7.rom", 0x800000, 0x00000000),
    C("kof99_c8.rom", 0x800000, 0x00000000),
};
// The lengths are those of files_kof98, with 0x1000000 of V and 0x4000000 of C data. It is also
// the second list of rom_kof99p, so changes to the S, M, V and C entries reach two tables.
constexpr auto rom_kof99 = neo_rom_table<files_kof99, Cart::arcade>();
constexpr NeoFile files_kof99p[] = {
    P("kof9p_p1.rom", 0x100000, 0x00000000),
    P("kof9p_p2.rom", 0x400000, 0x00000000),
};
// The last of the two-list tables. Both P files are its own, 0x100000 + 0x400000 = 0x500000, under
// the prefix kof9p, and the 0x4000000 of C data is written once only, in files_kof99.
constexpr auto rom_kof99p = neo_rom_table<files_kof99p, files_kof99, Cart::arcade>();
constexpr NeoFile files_garoup[] = {
    P("garou_p1.rom", 0x100000, 0x00000000),
    P("garou_p2.rom", 0x400000, 0x00000000),
    S("garou_s1.rom", 0x20000, 0x00000000),
    M("garou_m1.rom", 0x20000, 0x00000000),
    V("garou_v1.rom", 0x400000, 0x00000000),
    V("garou_v2.rom", 0x400000, 0x00000000),
    C("garou_c1.rom", 0x800000, 0x00000000),
    C("garou_c2.rom", 0x800000, 0x00000000),
    C("garou_c3.rom", 0x800000, 0x00000000),
    C("garou_c4.rom", 0x800000, 0x00000000),
    C("garou_c5.rom", 0x800000, 0x00000000),
    C("garou_c6.rom", 0x800000, 0x00000000),
    C("garou_c7.rom", 0x800000, 0x00000000),
    C("garou_c8.rom", 0x800000, 0x00000000),
};
// The set's name ends in p like kof99p, yet it has a complete list and no second one. C is 8 *
// 0x800000 = 0x4000000 as in files_kof99, but V has two files fewer and makes 0x800000.
constexpr auto rom_garoup = neo_rom_table<files_garoup, Cart::arcade>();
constexpr NeoFile files_2020bbhe[] = {
    P("n046001a.038", 0x80000, 0xefb016a2),
    S("n046001a.378", 0x20000, 0x7015b8fc),
    M("n046001a.4f8", 0x20000, 0xbf755068),
    V("n046001a.1f8", 0x80000, 0x33e7886e),
    V("n046001a.1fc", 0x80000, 0xe7ca3882),
    V("n046001b.1f8", 0x80000, 0x3cf9a433),
    V("n046001b.1fc", 0x80000, 0x88b10192),
    C("n046001a.538", 0x80000, 0x746bf48a),
    C("n046001a.53c", 0x80000, 0x57bdcec0),
    C("n046001b.538", 0x80000, 0x0b054a38),
    C("n046001a.638", 0x80000, 0x5c123d9c),
    C("n046001a.63c", 0x80000, 0x2f4bb615),
    C("n046001b.638", 0x80000, 0xb2a86447),
};
// The first table built with Cart::home. Names follow another pattern: a stem with a letter, then
// an extension by kind. Both parts are needed, since n046001a.1f8 and n046001b.1f8 are different
// files. The C files are grouped by extension, the 538 and 53c files first and then as many 638
// and 63c files, so keep the groups whole and in step. Three files of 0x80000 per group make 2 *
// 0x180000 = 0x300000, and the four V files make 0x200000.
constexpr auto rom_2020bbhe = neo_rom_table<files_2020bbhe, Cart::home>();
constexpr NeoFile files_8manhe[] = {
    P("n025001a.038", 0x80000, 0x00000000),
    S("n025001a.378", 0x20000, 0x00000000),
    M("n025001a.4f8", 0x20000, 0x00000000),
    V("n025001a.1f8", 0x80000, 0x00000000),
    V("n025001a.1fc", 0x80000, 0x00000000),
    C("n025001a.538", 0x80000, 0x00000000),
    C("n025001a.53c", 0x80000, 0x00000000),
    C("n025001a.638", 0x80000, 0x00000000),
    C("n025001a.63c", 0x80000, 0x00000000),
};
// Four C files of 0x80000, two in each extension group, make 0x200000. V is the pair 1f8 and 1fc,
// 0x100000 in all. The home lists have no D entries, so V stands for what some arcade lists divide
// between the two kinds.
constexpr auto rom_8manhe = neo_rom_table<files_8manhe, Cart::home>();
constexpr NeoFile files_3cntbthe[] = {
    P("n043001a.038", 0x100000, 0x00000000),
    S("n043001a.378", 0x20000, 0x00000000),
    M("n043001a.4f8", 0x20000, 0x00000000),
    V("n043001a.1f8", 0x100000, 0x00000000),
    V("n043001a.1fc", 0x100000, 0x00000000),
    C("n043001a.538", 0x100000, 0x00000000),
    C("n043001a.53c", 0x100000, 0x00000000),
    C("n043001b.538", 0x100000, 0x00000000),
    C("n043001b.53c", 0x100000, 0x00000000),
    C("n043001a.638", 0x100000, 0x00000000),
    C("n043001a.63c", 0x100000, 0x00000000),
    C("n043001b.638", 0x100000, 0x00000000),
    C("n043001b.63c", 0x100000, 0x00000000),
};
// Eight C files of 0x100000, four per group, make 0x800000. Inside a group the order is a.538,
// a.53c, b.538, b.53c, that is by letter first and extension second, and the 638 group repeats it.
constexpr auto rom_3cntbthe = neo_rom_table<files_3cntbthe, Cart::home>();
constexpr NeoFile files_androdhe[] = {
    P("n049001a.038", 0x100000, 0x00000000),
    S("n049001a.378", 0x20000, 0x00000000),
    M("n049001a.4f8", 0x20000, 0x00000000),
    V("n049001a.1f8", 0x80000, 0x00000000),
    V("n049001a.1fc", 0x80000, 0x00000000),
    C("n049001a.538", 0x80000, 0x00000000),
    C("n049001a.53c", 0x80000, 0x00000000),
    C("n049001a.638", 0x80000, 0x00000000),
    C("n049001a.63c", 0x80000, 0x00000000),
};
// The totals equal those of files_androdun: 0x100000 of P, 0x100000 of V and 0x200000 of C. The
// pieces differ, with one P file instead of two and four C files of 0x80000 instead of two of
// 0x100000.
constexpr auto rom_androdhe = neo_rom_table<files_androdhe, Cart::home>();
constexpr NeoFile files_aofhe[] = {
    P("n044001a.038", 0x80000, 0x00000000),
    S("n044001a.378", 0x20000, 0x00000000),
    M("n044001a.4f8", 0x20000, 0x00000000),
    V("n044001a.1f8", 0x100000, 0x00000000),
    V("n044001a.1fc", 0x100000, 0x00000000),
    C("n044001a.538", 0x100000, 0x00000000),
    C("n044001a.53c", 0x100000, 0x00000000),
    C("n044001b.538", 0x100000, 0x00000000),
    C("n044001b.53c", 0x100000, 0x00000000),
    C("n044001a.638", 0x100000, 0x00000000),
    C("n044001a.63c", 0x100000, 0x00000000),
    C("n044001b.638", 0x100000, 0x00000000),
    C("n044001b.63c", 0x100000, 0x00000000),
};
// C makes 8 * 0x100000 = 0x800000, the total of the four files of 0x200000 in files_aof. V is
// 0x200000 here against 0x300000 there, so only some kinds agree between the two lists.
constexpr auto rom_aofhe = neo_rom_table<files_aofhe, Cart::home>();
constexpr NeoFile files_aso2he[] = {
    P("n007001a.038", 0x100000, 0x00000000),
    S("n007001a.378", 0x20000, 0x00000000),
    M("n007001a.4f8", 0x20000, 0x00000000),
    V("n007001a.1f8", 0x80000, 0x00000000),
    V("n007001a.1fc", 0x80000, 0x00000000),
    C("n007001a.538", 0x100000, 0x00000000),
    C("n007001a.53c", 0x100000, 0x00000000),
    C("n007001a.638", 0x100000, 0x00000000),
    C("n007001a.63c", 0x100000, 0x00000000),
};
// V is the pair 1f8 and 1fc, together 0x100000, and the four C files make 0x400000. The P file is
// 0x100000 in one piece.
constexpr auto rom_aso2he = neo_rom_table<files_aso2he, Cart::home>();
constexpr NeoFile files_bstarshe[] = {
    P("n002001a.038", 0x80000, 0x00000000),
    S("n002001a.378", 0x20000, 0x00000000),
    M("n002001a.4f8", 0x20000, 0x00000000),
    V("n002001a.1f8", 0x80000, 0x00000000),
    V("n002001a.1fc", 0x80000, 0x00000000),
    C("n002001a.538", 0x80000, 0x00000000),
    C("n002001a.53c", 0x80000, 0x00000000),
    C("n002001b.538", 0x80000, 0x00000000),
    C("n002001a.638", 0x80000, 0x00000000),
    C("n002001a.63c", 0x80000, 0x00000000),
    C("n002001b.638", 0x80000, 0x00000000),
};
// Three C files per group: a.538, a.53c and b.538, then the same three with 638 and 63c. Neither
// group has a b.53c or b.63c counterpart, which keeps them equal at 0x180000 each and 0x300000
// together.
constexpr auto rom_bstarshe = neo_rom_table<files_bstarshe, Cart::home>();
constexpr NeoFile files_burnfhe[] = {
    P("n018001a.038", 0x80000, 0x00000000),
    S("n018001a.378", 0x20000, 0x00000000),
    M("n018001a.4f8", 0x20000, 0x00000000),
    V("n018001a.1f8", 0x80000, 0x00000000),
    V("n018001a.1fc", 0x80000, 0x00000000),
    C("n018001a.538", 0x100000, 0x00000000),
    C("n018001a.53c", 0x100000, 0x00000000),
    C("n018001a.638", 0x100000, 0x00000000),
    C("n018001a.63c", 0x100000, 0x00000000),
};
// The P, V and C totals are 0x80000, 0x100000 and 0x400000. P and C equal those of files_burningf,
// but there V and D hold 0x100000 each, and here V alone has 0x100000.
constexpr auto rom_burnfhe = neo_rom_table<files_burnfhe, Cart::home>();
constexpr NeoFile files_cswordhe[] = {
    P("n037001a.038", 0x80000, 0x00000000),
    S("n037001a.378", 0x20000, 0x00000000),
    M("n037001a.4f8", 0x20000, 0x00000000),
    V("n037001a.1f8", 0x80000, 0x00000000),
    V("n037001a.1fc", 0x80000, 0x00000000),
    C("n037001a.538", 0x100000, 0x00000000),
    C("n037001a.53c", 0x100000, 0x00000000),
    C("n037001a.638", 0x100000, 0x00000000),
    C("n037001a.63c", 0x100000, 0x00000000),
};
// The lengths are those of files_burnfhe. The 538 and 53c files give 0x200000 and the 638 and 63c
// files another 0x200000, so C is 0x400000.
constexpr auto rom_cswordhe = neo_rom_table<files_cswordhe, Cart::home>();
constexpr NeoFile files_cybliphe[] = {
    P("n010001a.038", 0x100000, 0x00000000),
    S("n010001a.378", 0x20000, 0x00000000),
    M("n010001a.4f8", 0x20000, 0x00000000),
    V("n010001a.1f8", 0x80000, 0x00000000),
    V("n010001a.1fc", 0x80000, 0x00000000),
    C("n010001a.538", 0x80000, 0x00000000),
    C("n010001a.53c", 0x80000, 0x00000000),
    C("n010001b.538", 0x80000, 0x00000000),
    C("n010001a.638", 0x80000, 0x00000000),
    C("n010001a.63c", 0x80000, 0x00000000),
    C("n010001b.638", 0x80000, 0x00000000),
};
// The P data is one file of 0x100000 where files_cyberlip has two of 0x80000. Six C files of
// 0x80000 make 0x300000 in both, but here they are ordered by extension group, not by c1 to c6.
constexpr auto rom_cybliphe = neo_rom_table<files_cybliphe, Cart::home>();
constexpr NeoFile files_ffuryhe[] = {
    P("n033001a.038", 0x100000, 0x00000000),
    S("n033001a.378", 0x20000, 0x00000000),
    M("n033001a.4f8", 0x20000, 0x00000000),
    V("n033001a.1f8", 0x100000, 0x00000000),
    V("n033001a.1fc", 0x100000, 0x00000000),
    C("n033001a.538", 0x100000, 0x00000000),
    C("n033001a.53c", 0x100000, 0x00000000),
    C("n033001a.638", 0x100000, 0x00000000),
    C("n033001a.63c", 0x100000, 0x00000000),
};
// The V files are 0x100000 each, so V is 0x200000, twice that of files_cybliphe. The C files make
// 0x400000 and the P file is 0x100000, less than the 0x180000 of the two in files_fatfury1.
constexpr auto rom_ffuryhe = neo_rom_table<files_ffuryhe, Cart::home>();
constexpr NeoFile files_footbfhe[] = {
    P("n034001a.038", 0x80000, 0x00000000),
    S("n034001a.378", 0x20000, 0x00000000),
    M("n034001a.4f8", 0x20000, 0x00000000),
    V("n034001a.1f8", 0x80000, 0x00000000),
    V("n034001a.1fc", 0x80000, 0x00000000),
    C("n034001a.538", 0x100000, 0x00000000),
    C("n034001a.53c", 0x100000, 0x00000000),
    C("n034001a.638", 0x100000, 0x00000000),
    C("n034001a.63c", 0x100000, 0x00000000),
};
// Two V files of 0x80000 make the 0x100000 that files_fbfrenzy has as a single V file, with no D
// data beside it. C is 0x400000 in both.
constexpr auto rom_footbfhe = neo_rom_table<files_footbfhe, Cart::home>();
constexpr NeoFile files_gpilothe[] = {
    P("n020001a.038", 0x100000, 0x00000000),
    S("n020001a.378", 0x20000, 0x00000000),
    M("n020001a.4f8", 0x20000, 0x00000000),
    V("n020001a.1f8", 0x80000, 0x00000000),
    V("n020001a.1fc", 0x80000, 0x00000000),
    C("n020001a.538", 0x100000, 0x00000000),
    C("n020001a.53c", 0x100000, 0x00000000),
    C("n020001a.638", 0x100000, 0x00000000),
    C("n020001a.63c", 0x100000, 0x00000000),
};
// One P file of 0x100000 covers what files_gpilots splits in two of 0x80000. V is likewise split
// the other way, two files of 0x80000 here and one of 0x100000 there. The totals agree, as does
// the C total of 0x400000.
constexpr auto rom_gpilothe = neo_rom_table<files_gpilothe, Cart::home>();
constexpr NeoFile files_joyjoyhe[] = {
    P("n021001a.038", 0x80000, 0x00000000),
    S("n021001a.378", 0x20000, 0x00000000),
    M("n021001a.4f8", 0x10000, 0x00000000),
    V("n021001a.1f8", 0x80000, 0x00000000),
    C("n021001a.538", 0x80000, 0x00000000),
    C("n021001a.638", 0x80000, 0x00000000),
};
// Each C group has a single file, 538 and 638, which is as small as the groups get: 2 * 0x80000 =
// 0x100000. There is one V file, 1f8, and the M file is 0x10000, as in files_joyjoy.
constexpr auto rom_joyjoyhe = neo_rom_table<files_joyjoyhe, Cart::home>();
constexpr NeoFile files_kotmhe[] = {
    P("n016001a.038", 0x100000, 0x00000000),
    S("n016001a.378", 0x20000, 0x00000000),
    M("n016001a.4f8", 0x20000, 0x00000000),
    V("n016001a.1f8", 0x80000, 0x00000000),
    V("n016001a.1fc", 0x80000, 0x00000000),
    C("n016001a.538", 0x100000, 0x00000000),
    C("n016001a.53c", 0x100000, 0x00000000),
    C("n016001a.638", 0x100000, 0x00000000),
    C("n016001a.63c", 0x100000, 0x00000000),
};
// The P data is one file of 0x100000. The lengths agree with files_gpilothe: V in two files of
// 0x80000 and C in four of 0x100000.
constexpr auto rom_kotmhe = neo_rom_table<files_kotmhe, Cart::home>();
constexpr NeoFile files_lbowlhe[] = {
    P("n019001a.038", 0x80000, 0x00000000),
    S("n019001a.378", 0x20000, 0x00000000),
    M("n019001a.4f8", 0x20000, 0x00000000),
    V("n019001a.1f8", 0x80000, 0x00000000),
    C("n019001a.538", 0x80000, 0x00000000),
    C("n019001a.638", 0x80000, 0x00000000),
};
// As in files_joyjoyhe, there is one C file in each extension group, 0x100000 in all, but the M
// file is 0x20000 rather than 0x10000. The difference is the same as between files_lbowling and
// files_joyjoy.
constexpr auto rom_lbowlhe = neo_rom_table<files_lbowlhe, Cart::home>();
constexpr NeoFile files_lresorhe[] = {
    P("n024001a.038", 0x80000, 0x00000000),
    S("n024001a.378", 0x20000, 0x00000000),
    M("n024001a.4f8", 0x20000, 0x00000000),
    V("n024001a.1f8", 0x80000, 0x00000000),
    V("n024001a.1fc", 0x80000, 0x00000000),
    C("n024001a.538", 0x100000, 0x00000000),
    C("n024001a.53c", 0x100000, 0x00000000),
    C("n024001a.638", 0x100000, 0x00000000),
    C("n024001a.63c", 0x100000, 0x00000000),
};
// V makes 0x100000 and C 0x400000, behind a P file of 0x80000. The C files keep the order 538,
// 53c, 638, 63c.
constexpr auto rom_lresorhe = neo_rom_table<files_lresorhe, Cart::home>();
constexpr NeoFile files_mglordhe[] = {
    P("n005001a.038", 0x80000, 0x00000000),
    S("n005001a.378", 0x20000, 0x00000000),
    M("n005001a.4f8", 0x10000, 0x00000000),
    V("n005001a.1f8", 0x80000, 0x00000000),
    C("n005001a.538", 0x80000, 0x00000000),
    C("n005001a.53c", 0x80000, 0x00000000),
    C("n005001b.538", 0x80000, 0x00000000),
    C("n005001a.638", 0x80000, 0x00000000),
    C("n005001a.63c", 0x80000, 0x00000000),
    C("n005001b.638", 0x80000, 0x00000000),
};
// One V file of 0x80000 goes with six C files that make 0x300000, and the M file is 0x10000. P, S,
// M, V and C all total the same as in files_maglord; the 0x180000 of D data there has no match
// here.
constexpr auto rom_mglordhe = neo_rom_table<files_mglordhe, Cart::home>();
constexpr NeoFile files_mutnathe[] = {
    P("n014001a.038", 0x80000, 0x00000000),
    S("n014001a.378", 0x20000, 0x00000000),
    M("n014001a.4f8", 0x20000, 0x00000000),
    V("n014001a.1f8", 0x80000, 0x00000000),
    V("n014001a.1fc", 0x80000, 0x00000000),
    C("n014001a.538", 0x100000, 0x00000000),
    C("n014001a.53c", 0x100000, 0x00000000),
    C("n014001a.638", 0x100000, 0x00000000),
    C("n014001a.63c", 0x100000, 0x00000000),
};
// The lengths are those of files_lresorhe, just as files_mutnat and files_lresort agree with one
// another. C is 0x400000, two files of 0x100000 in each group.
constexpr auto rom_mutnathe = neo_rom_table<files_mutnathe, Cart::home>();
constexpr NeoFile files_ncombahe[] = {
    P("n009001a.038", 0x80000, 0x00000000),
    S("n009001a.378", 0x20000, 0x00000000),
    M("n009001a.4f8", 0x20000, 0x00000000),
    V("n009001a.1f8", 0x80000, 0x00000000),
    V("n009001a.1fc", 0x80000, 0x00000000),
    C("n009001a.538", 0x80000, 0x00000000),
    C("n009001a.53c", 0x80000, 0x00000000),
    C("n009001b.538", 0x80000, 0x00000000),
    C("n009001a.638", 0x80000, 0x00000000),
    C("n009001a.63c", 0x80000, 0x00000000),
    C("n009001b.638", 0x80000, 0x00000000),
};
// The C files are a.538, a.53c, b.538 and then their 638 and 63c counterparts, 6 * 0x80000 =
// 0x300000. V is 0x100000 in two files, the pair that files_ncombat also has.
constexpr auto rom_ncombahe = neo_rom_table<files_ncombahe, Cart::home>();
constexpr NeoFile files_ncommdhe[] = {
    P("n050001a.038", 0x100000, 0x00000000),
    S("n050001a.378", 0x20000, 0x00000000),
    M("n050001a.4f8", 0x20000, 0x00000000),
    V("n050001a.1f8", 0x100000, 0x00000000),
    C("n050001a.538", 0x100000, 0x00000000),
    C("n050001a.53c", 0x100000, 0x00000000),
    C("n050001a.638", 0x100000, 0x00000000),
    C("n050001a.63c", 0x100000, 0x00000000),
};
// V is a single 1f8 file of 0x100000 with no 1fc beside it, so that second extension is optional.
// The C files make 0x400000, the total of files_ncommand, which has twice as much V data.
constexpr auto rom_ncommdhe = neo_rom_table<files_ncommdhe, Cart::home>();
constexpr NeoFile files_rbarmyhe[] = {
    P("n032001a.038", 0x80000, 0x00000000),
    S("n032001a.378", 0x20000, 0x00000000),
    M("n032001a.4f8", 0x20000, 0x00000000),
    V("n032001a.1f8", 0x80000, 0x00000000),
    V("n032001a.1fc", 0x80000, 0x00000000),
    C("n032001a.538", 0x100000, 0x00000000),
    C("n032001a.53c", 0x100000, 0x00000000),
    C("n032001a.638", 0x100000, 0x00000000),
    C("n032001a.63c", 0x100000, 0x00000000),
};
// Two V files of 0x80000 make 0x100000, less than the 0x180000 in files_roboarmy, whose first V
// file alone is 0x100000. P and C agree at 0x80000 and 0x400000.
constexpr auto rom_rbarmyhe = neo_rom_table<files_rbarmyhe, Cart::home>();
constexpr NeoFile files_ridherhe[] = {
    P("n006001a.038", 0x80000, 0x00000000),
    S("n006001a.378", 0x10000, 0x00000000),
    M("n006001a.4f8", 0x20000, 0x00000000),
    V("n006001a.1f8", 0x80000, 0x00000000),
    V("n006001a.1fc", 0x80000, 0x00000000),
    C("n006001a.538", 0x100000, 0x00000000),
    C("n006001a.53c", 0x100000, 0x00000000),
    C("n006001a.638", 0x100000, 0x00000000),
    C("n006001a.63c", 0x100000, 0x00000000),
};
// The S file is 0x10000, the only one of that length among the home lists; the others have
// 0x20000. It matches files_ridhero, so do not round it up to the common value.
constexpr auto rom_ridherhe = neo_rom_table<files_ridherhe, Cart::home>();
constexpr NeoFile files_sgokuhe[] = {
    P("n017001a.038", 0x100000, 0x00000000),
    S("n017001a.378", 0x20000, 0x00000000),
    M("n017001a.4f8", 0x20000, 0x00000000),
    V("n017001a.1f8", 0x80000, 0x00000000),
    V("n017001a.1fc", 0x80000, 0x00000000),
    C("n017001a.538", 0x100000, 0x00000000),
    C("n017001a.53c", 0x100000, 0x00000000),
    C("n017001a.638", 0x100000, 0x00000000),
    C("n017001a.63c", 0x100000, 0x00000000),
};
// P is 0x100000 in one file, equal to the two files of files_sengoku together. V is 0x100000 in
// two files and C 0x400000 in four.
constexpr auto rom_sgokuhe = neo_rom_table<files_sgokuhe, Cart::home>();
constexpr NeoFile files_sgoku2he[] = {
    P("n040001a.038", 0x100000, 0x00000000),
    S("n040001a.378", 0x20000, 0x00000000),
    M("n040001a.4f8", 0x20000, 0x00000000),
    V("n040001a.1f8", 0x100000, 0x00000000),
    V("n040001a.1fc", 0x100000, 0x00000000),
    C("n040001a.538", 0x100000, 0x00000000),
    C("n040001a.53c", 0x100000, 0x00000000),
    C("n040001b.538", 0x100000, 0x00000000),
    C("n040001b.53c", 0x100000, 0x00000000),
    C("n040001a.638", 0x100000, 0x00000000),
    C("n040001a.63c", 0x100000, 0x00000000),
    C("n040001b.638", 0x100000, 0x00000000),
    C("n040001b.63c", 0x100000, 0x00000000),
};
// Eight C files of 0x100000, four in each extension group, make 0x800000, the C total of
// files_sengoku2. V is 0x200000, and the lengths as a whole are those of files_3cntbthe.
constexpr auto rom_sgoku2he = neo_rom_table<files_sgoku2he, Cart::home>();
constexpr NeoFile files_socbrwhe[] = {
    P("n031001a.038", 0x80000, 0x00000000),
    S("n031001a.378", 0x20000, 0x00000000),
    M("n031001a.4f8", 0x20000, 0x00000000),
    V("n031001a.1f8", 0x80000, 0x00000000),
    V("n031001a.1fc", 0x80000, 0x00000000),
    C("n031001a.538", 0x100000, 0x00000000),
    C("n031001a.53c", 0x100000, 0x00000000),
    C("n031001a.638", 0x100000, 0x00000000),
    C("n031001a.63c", 0x100000, 0x00000000),
};
// A P file of 0x80000, 0x100000 of V in two files and 0x400000 of C in four, the lengths of
// files_footbfhe.
constexpr auto rom_socbrwhe = neo_rom_table<files_socbrwhe, Cart::home>();
constexpr NeoFile files_supspyhe[] = {
    P("n011001a.038", 0x100000, 0x00000000),
    S("n011001a.378", 0x20000, 0x00000000),
    M("n011001a.4f8", 0x20000, 0x00000000),
    V("n011001a.1f8", 0x80000, 0x00000000),
    V("n011001a.1fc", 0x80000, 0x00000000),
    C("n011001a.538", 0x100000, 0x00000000),
    C("n011001a.53c", 0x100000, 0x00000000),
    C("n011001a.638", 0x100000, 0x00000000),
    C("n011001a.63c", 0x100000, 0x00000000),
};
// The P file holds 0x100000, as much as the two of files_superspy together, and C is 0x400000 in
// both lists. The V data is 0x100000 here and 0x180000 there.
constexpr auto rom_supspyhe = neo_rom_table<files_supspyhe, Cart::home>();
constexpr NeoFile files_topplghe[] = {
    P("n003001a.038", 0x100000, 0x00000000),
    S("n003001a.378", 0x20000, 0x00000000),
    M("n003001a.4f8", 0x10000, 0x00000000),
    V("n003001a.1f8", 0x80000, 0x00000000),
    V("n003001a.1fc", 0x80000, 0x00000000),
    C("n003001a.538", 0x80000, 0x00000000),
    C("n003001a.53c", 0x80000, 0x00000000),
    C("n003001b.538", 0x80000, 0x00000000),
    C("n003001b.53c", 0x80000, 0x00000000),
    C("n003001a.638", 0x80000, 0x00000000),
    C("n003001a.63c", 0x80000, 0x00000000),
    C("n003001b.638", 0x80000, 0x00000000),
    C("n003001b.63c", 0x80000, 0x00000000),
};
// Eight C files of 0x80000 make 0x400000, the total that most home lists with four files of
// 0x100000 reach as well. The M file is one of the short ones at 0x10000.
constexpr auto rom_topplghe = neo_rom_table<files_topplghe, Cart::home>();
constexpr NeoFile files_trallyhe[] = {
    P("n038001a.038", 0x100000, 0x00000000),
    S("n038001a.378", 0x20000, 0x00000000),
    M("n038001a.4f8", 0x20000, 0x00000000),
    V("n038001a.1f8", 0x80000, 0x00000000),
    V("n038001a.1fc", 0x80000, 0x00000000),
    C("n038001a.538", 0x100000, 0x00000000),
    C("n038001a.53c", 0x100000, 0x00000000),
    C("n038001a.638", 0x100000, 0x00000000),
    C("n038001a.63c", 0x100000, 0x00000000),
};
// The P file is a full 0x100000, whereas the two P files of files_trally add to only 0xC0000. C
// makes 0x400000 in both.
constexpr auto rom_trallyhe = neo_rom_table<files_trallyhe, Cart::home>();
constexpr NeoFile files_whhe[] = {
    P("n053001a.038", 0x100000, 0x00000000),
    S("n053001a.378", 0x20000, 0x00000000),
    M("n053001a.4f8", 0x20000, 0x00000000),
    V("n053001a.1f8", 0x100000, 0x00000000),
    V("n053001a.1fc", 0x100000, 0x00000000),
    C("n053001a.538", 0x100000, 0x00000000),
    C("n053001a.53c", 0x100000, 0x00000000),
    C("n053001b.538", 0x100000, 0x00000000),
    C("n053001a.638", 0x100000, 0x00000000),
    C("n053001a.63c", 0x100000, 0x00000000),
    C("n053001b.638", 0x100000, 0x00000000),
};
// Three C files per group at 0x100000 each make 6 * 0x100000 = 0x600000, where the other home
// lists with three files per group use 0x80000 and reach 0x300000. V is 0x200000 in two files. The
// tables after this one go back to Cart::arcade.
constexpr auto rom_whhe = neo_rom_table<files_whhe, Cart::home>();

// Described but not listed.
constexpr NeoFile files_preisle2[] = {
    P("preis_p1.rom", 0x100000, 0x00000000),
    P("preis_p2.rom", 0x400000, 0x00000000),
    S("preis_s1.rom", 0x20000, 0x00000000),
    M("preis_m1.rom", 0x20000, 0x00000000),
    V("preis_v1.rom", 0x400000, 0x00000000),
    V("preis_v2.rom", 0x400000, 0x00000000),
    C("preis_c1.rom", 0x800000, 0x00000000),
    C("preis_c2.rom", 0x800000, 0x00000000),
    C("preis_c3.rom", 0x800000, 0x00000000),
    C("preis_c4.rom", 0x800000, 0x00000000),
    C("preis_c5.rom", 0x800000, 0x00000000),
    C("preis_c6.rom", 0x800000, 0x00000000),
};
// The lengths are those of files_shocktr2: P 0x100000 + 0x400000 = 0x500000, V 0x800000 and C 6 *
// 0x800000 = 0x3000000. The table is built in the same way as those above, so it is checked by the
// compiler even where no game entry uses it.
constexpr auto rom_preisle2 = neo_rom_table<files_preisle2, Cart::arcade>();
constexpr NeoFile files_ganryu[] = {
    P("ganry_p1.rom", 0x100000, 0x00000000),
    S("ganry_s1.rom", 0x20000, 0x00000000),
    M("ganry_m1.rom", 0x20000, 0x00000000),
    V("ganry_v1.rom", 0x400000, 0x00000000),
    C("ganry_c1.rom", 0x800000, 0x00000000),
    C("ganry_c2.rom", 0x800000, 0x00000000),
    C("ganry_c3.rom", 0x800000, 0x00000000),
    C("ganry_c4.rom", 0x800000, 0x00000000),
};
// Four C files of 0x800000 make 0x2000000, eight times the single V file of 0x400000. One P file
// of 0x100000 is enough for the set, so there is neither a p2 nor a PH entry.
constexpr auto rom_ganryu = neo_rom_table<files_ganryu, Cart::arcade>();
// clang-format on

}  // namespace neo_roms
