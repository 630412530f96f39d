// The Neo-Geo game list.  Every record runs one of the three Neo-Geo
// machine rows with the standard input ports (irrmaze its own) and a ROM
// table from neogeo_roms.h; a game's parent is the BIOS set, a clone's its
// parent game.
#include "drivers/neogeo/neogeo_games.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common.h"
#include "drivers/neogeo/neogeo_inputs.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "drivers/neogeo/neogeo_roms.h"
#include "region.h"

// Describes each game as one constant record that ties together a parent, a machine row, input
// ports, an init routine and a ROM table, and gathers the records in two null-terminated pointer
// arrays. The driver_ records have internal linkage, so other sources reach them through those
// arrays. A record's init is neo_driver_init or neo_driver_init_he; the second runs the first and
// then reorders split sprite data with two passes of neo_shuffle_halves, which interleaves the two
// halves of a buffer in place. A clone's row has to follow its parent's, because it takes the
// parent's address.
void neo_shuffle_halves(uint8_t* p, size_t n) {
  // Two bytes are already one from each half. Halving ends here for powers of two and in the
  // 6-byte case for lengths such as 12, 24 or 48, so the lengths that work are 0, powers of two
  // from 2 up, and three times those powers. A length of 1, or one with any other odd factor, ends
  // in the exit below.
  if (n == 0 || n == 2) return;  // nothing to interleave (0 would halve for ever)
  // Six bytes cannot be cut into whole quarters, so their order is written out: 0 1 2 3 4 5
  // becomes 0 3 1 4 2 5. The first and last bytes keep their places, as they do at every length.
  if (n == 6) {
    // The copy is needed because p[1] is overwritten before its old value goes to p[2], and p[3]
    // before p[4] has been set.
    const uint8_t b[6] = {p[0], p[1], p[2], p[3], p[4], p[5]};
    p[1] = b[3];
    p[2] = b[1];
    p[3] = b[4];
    p[4] = b[2];
    return;
  }
  // The swap below needs whole quarters. The test is made again at each level, so a bad length may
  // show only after some bytes have moved: 20 passes, its halves of 10 do not, and the message
  // then says 10 rather than 20. The program ends there, so no caller sees a half-ordered buffer.
  if (n % 4 != 0) {
    std::fprintf(stderr, "cannot interleave %zu bytes\n", n);
    std::exit(1);
  }
  // Exchanges the second and third quarters, turning A B C D into A C B D. With eight bytes, i
  // runs over 2 and 3, and 0 1 2 3 4 5 6 7 becomes 0 1 4 5 2 3 6 7.
  for (size_t i = n / 4; i < n / 2; i++) std::swap(p[i], p[i + n / 4]);
  // After the swap each half holds its own share of the first half followed by the matching share
  // of the second, which is the same problem at half the size. The example ends as 0 4 1 5 and 2 6
  // 3 7. The swap has to come first, or the calls would mix bytes within one original half only.
  // No second buffer is needed, and the depth stays small: 1 MB takes 19 halvings to get down to 2
  // bytes.
  neo_shuffle_halves(p, n / 2);
  neo_shuffle_halves(p + n / 2, n / 2);
}

// Init routine for sets whose ROM table is built with Cart::home. That table interleaves the two
// halves of a program file while loading, but leaves the halves of the sprite files apart, so only
// the sprite region needs work here. The reordering happens in place and is not its own inverse in
// general, so it must run once for each load of the region.
void neo_driver_init_he() {
  neo_driver_init();
  uint8_t* sprites = mem_region_base(REGION_GFX2);
  // The whole region is reordered at once, not file by file, because neo_rom_table packs the first
  // halves of all the sprite files into its lower half and the second halves into its upper half.
  // The length must therefore suit neo_shuffle_halves as a total: two 512 KB files make 1 MB and
  // pass, while five of them would stop the program.
  const size_t length = mem_region_size(REGION_GFX2);
  // Without sprite data the common init still stands and only the reordering is skipped. The
  // length test also keeps a one-byte region from reaching the exit in neo_shuffle_halves.
  if (sprites == nullptr || length < 2) return;
  // The first pass pairs each byte of the lower half with its partner in the upper half: 0 1 2 3 4
  // 5 6 7 becomes 0 4 1 5 2 6 3 7.
  neo_shuffle_halves(sprites, length);
  // The second pass makes groups of four, 0 2 4 6 and 1 3 5 7 in the example, so that byte 4 * i +
  // k of the result is byte i of the region's quarter k. With two files of equal length, the
  // quarters are the first halves of files one and two, then their second halves. Each group thus
  // has the first file on its even bytes and the second on its odd bytes, the same split between
  // files that the other cartridge kinds get from ROM_LOAD16_BYTE.
  neo_shuffle_halves(sprites, length);
}

namespace {

using namespace neo_roms;

// Short names for the arguments of the NEO_GAME rows. They are constant expressions, as the
// constinit records require. This one is the parent of each row that is not a clone; the Home
// Edition rows use it too, so they are not clones of the arcade sets.
constexpr const GameRecord* bios = &neogeo_bios_record;
// The machine names are references, so &MACHINE in the macro gives the address of the shared row
// itself. Records naming the same machine hold the same pointer, and no row is copied.
constexpr const MachineDesc& standard = neo_machine_standard;
constexpr const MachineDesc& raster = neo_machine_raster;
constexpr const MachineDesc& raster_polled = neo_machine_raster_polled;
constexpr const auto& neogeo = input_ports_neogeo;
// Shares its name with a game without a clash. In the irrmaze row the first argument is only
// pasted into driver_irrmaze and rom_irrmaze, while the inputs argument is looked up as this
// reference.
constexpr const auto& irrmaze = input_ports_irrmaze;
constexpr void (*cart)() = neo_driver_init;
// The init has to agree with the Cart kind of the record's ROM table. With cart on a Cart::home
// table, the sprite halves would stay apart; with he on an arcade table, sprites that the loader
// has already interleaved would be scrambled. The compiler cannot catch a mismatch, since both are
// plain function pointers of one type.
constexpr void (*he)() = neo_driver_init_he;

}  // namespace

// Root of the parent chain: a clone points to its game, the game to this record, and this record
// to empty_game_record. Neither array below holds it, so a walk over them never meets it as an
// entry, only through a parent pointer. GAME_FLAG_NOT_A_GAME tells it apart from the playable
// sets. Its ROM table is passed without data(), unlike those of the games.
constinit const GameRecord neogeo_bios_record = {
    "src/drivers/neogeo", &empty_game_record, "neogeo", "Neo-Geo", "1990", "SNK", &neo_machine_standard,
    input_ports_neogeo.data(), neo_driver_init, rom_neogeo, GAME_FLAG_NOT_A_GAME,
};

// NAME is pasted into two identifiers: maglordh defines driver_maglordh and needs a table called
// rom_maglordh. Pasting also lets a name start with a digit, as 2020bb does, because driver_2020bb
// is a valid identifier though 2020bb alone is not. PARENT goes in unchanged, so it is either bios
// or the address of a record defined further up. The semicolon is part of the macro, and the flags
// are fixed at 0. constinit makes the build fail if a field is not a constant, so the records are
// ready before any dynamic initialisation runs.
#define NEO_GAME(NAME, SHORT, PARENT, DESCRIPTION, YEAR, MAKER, MACHINE, INPUTS, INIT)                   \
  constinit const GameRecord driver_##NAME = {"src/drivers/neogeo", PARENT, SHORT, DESCRIPTION, YEAR, MAKER, \
                                              &MACHINE, INPUTS.data(), INIT, rom_##NAME.data(), 0};

namespace {
// clang-format off
NEO_GAME(nam1975, "nam1975", bios, "NAM-1975", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(bstars, "bstars", bios, "Baseball Stars Professional", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(tpgolf, "tpgolf", bios, "Top Player's Golf", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(mahretsu, "mahretsu", bios, "Mahjong Kyoretsuden", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(maglord, "maglord", bios, "Magician Lord (set 1)", "1990", "Alpha Denshi Co.", standard, neogeo, cart)
NEO_GAME(maglordh, "maglordh", &driver_maglord, "Magician Lord (set 2)", "1990", "Alpha Denshi Co.", standard, neogeo, cart)
NEO_GAME(ridhero, "ridhero", bios, "Riding Hero (set 1)", "1990", "SNK", raster, neogeo, cart)
NEO_GAME(ridheroh, "ridheroh", &driver_ridhero, "Riding Hero (set 2)", "1990", "SNK", raster, neogeo, cart)
NEO_GAME(alpham2, "alpham2", bios, "Alpha Mission II / ASO II - Last Guardian", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(ncombat, "ncombat", bios, "Ninja Combat", "1990", "Alpha Denshi Co.", standard, neogeo, cart)
NEO_GAME(cyberlip, "cyberlip", bios, "Cyber-Lip", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(superspy, "superspy", bios, "The Super Spy", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(mutnat, "mutnat", bios, "Mutation Nation", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(kotm, "kotm", bios, "King of the Monsters", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(sengoku, "sengoku", bios, "Sengoku / Sengoku Denshou (set 1)", "1991", "SNK", raster, neogeo, cart)
NEO_GAME(sengokh, "sengokh", &driver_sengoku, "Sengoku / Sengoku Denshou (set 2)", "1991", "SNK", raster, neogeo, cart)
NEO_GAME(burningf, "burningf", bios, "Burning Fight (set 1)", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(burningh, "burningh", &driver_burningf, "Burning Fight (set 2)", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(lbowling, "lbowling", bios, "League Bowling", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(gpilots, "gpilots", bios, "Ghost Pilots", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(joyjoy, "joyjoy", bios, "Puzzled / Joy Joy Kid", "1990", "SNK", standard, neogeo, cart)
NEO_GAME(bjourney, "bjourney", bios, "Blue's Journey / Raguy", "1990", "Alpha Denshi Co.", standard, neogeo, cart)
NEO_GAME(quizdais, "quizdais", bios, "Quiz Daisousa Sen - The Last Count Down", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(lresort, "lresort", bios, "Last Resort", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(eightman, "eightman", bios, "Eight Man", "1991", "SNK / Pallas", raster, neogeo, cart)
NEO_GAME(minasan, "minasan", bios, "Minnasanno Okagesamadesu", "1990", "Monolith Corp.", standard, neogeo, cart)
NEO_GAME(legendos, "legendos", bios, "Legend of Success Joe / Ashitano Joe Densetsu", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(2020bb, "2020bb", bios, "2020 Super Baseball (set 1)", "1991", "SNK / Pallas", standard, neogeo, cart)
NEO_GAME(2020bbh, "2020bbh", &driver_2020bb, "2020 Super Baseball (set 2)", "1991", "SNK / Pallas", standard, neogeo, cart)
NEO_GAME(socbrawl, "socbrawl", bios, "Soccer Brawl", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(roboarmy, "roboarmy", bios, "Robo Army", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(fatfury1, "fatfury1", bios, "Fatal Fury - King of Fighters / Garou Densetsu - shukumei no tatakai", "1991", "SNK", standard, neogeo, cart)
NEO_GAME(fbfrenzy, "fbfrenzy", bios, "Football Frenzy", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(bakatono, "bakatono", bios, "Bakatonosama Mahjong Manyuki", "1991", "Monolith Corp.", standard, neogeo, cart)
NEO_GAME(crsword, "crsword", bios, "Crossed Swords", "1991", "Alpha Denshi Co.", standard, neogeo, cart)
NEO_GAME(trally, "trally", bios, "Thrash Rally", "1991", "Alpha Denshi Co.", standard, neogeo, cart)
NEO_GAME(kotm2, "kotm2", bios, "King of the Monsters 2 - The Next Thing", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(sengoku2, "sengoku2", bios, "Sengoku 2 / Sengoku Denshou 2", "1993", "SNK", raster, neogeo, cart)
NEO_GAME(bstars2, "bstars2", bios, "Baseball Stars 2", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(quizdai2, "quizdai2", bios, "Quiz Meitantei Neo & Geo - Quiz Daisousa Sen part 2", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(3countb, "3countb", bios, "3 Count Bout / Fire Suplex", "1993", "SNK", standard, neogeo, cart)
NEO_GAME(aof, "aof", bios, "Art of Fighting / Ryuuko no Ken", "1992", "SNK", raster, neogeo, cart)
NEO_GAME(samsho, "samsho", bios, "Samurai Shodown / Samurai Spirits", "1993", "SNK", standard, neogeo, cart)
NEO_GAME(tophuntr, "tophuntr", bios, "Top Hunter - Roddy & Cathy", "1994", "SNK", raster, neogeo, cart)
NEO_GAME(fatfury2, "fatfury2", bios, "Fatal Fury 2 / Garou Densetsu 2 - arata-naru tatakai", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(janshin, "janshin", bios, "Jyanshin Densetsu - Quest of Jongmaster", "1994", "Aicom", standard, neogeo, cart)
NEO_GAME(androdun, "androdun", bios, "Andro Dunos", "1992", "Visco", standard, neogeo, cart)
NEO_GAME(ncommand, "ncommand", bios, "Ninja Commando", "1992", "Alpha Denshi Co.", standard, neogeo, cart)
NEO_GAME(viewpoin, "viewpoin", bios, "Viewpoint", "1992", "Sammy", raster, neogeo, cart)
NEO_GAME(ssideki, "ssideki", bios, "Super Sidekicks / Tokuten Ou", "1992", "SNK", standard, neogeo, cart)
NEO_GAME(wh1, "wh1", bios, "World Heroes", "1992", "Alpha Denshi Co.", raster, neogeo, cart)
NEO_GAME(kof94, "kof94", bios, "The King of Fighters '94", "1994", "SNK", standard, neogeo, cart)
NEO_GAME(aof2, "aof2", bios, "Art of Fighting 2 / Ryuuko no Ken 2", "1994", "SNK", standard, neogeo, cart)
NEO_GAME(wh2, "wh2", bios, "World Heroes 2", "1993", "ADK", raster, neogeo, cart)
NEO_GAME(fatfursp, "fatfursp", bios, "Fatal Fury Special / Garou Densetsu Special", "1993", "SNK", standard, neogeo, cart)
NEO_GAME(savagere, "savagere", bios, "Savage Reign / Fu'un Mokushiroku - kakutou sousei", "1995", "SNK", standard, neogeo, cart)
NEO_GAME(fightfev, "fightfev", bios, "Fight Fever / Crystal Legacy", "1994", "Viccom", standard, neogeo, cart)
NEO_GAME(ssideki2, "ssideki2", bios, "Super Sidekicks 2 - The World Championship / Tokuten Ou 2 - real fight football", "1994", "SNK", raster, neogeo, cart)
NEO_GAME(spinmast, "spinmast", bios, "Spin Master / Miracle Adventure", "1993", "Data East Corporation", raster, neogeo, cart)
NEO_GAME(samsho2, "samsho2", bios, "Samurai Shodown II / Shin Samurai Spirits - Haohmaru jigokuhen", "1994", "SNK", standard, neogeo, cart)
NEO_GAME(wh2j, "wh2j", bios, "World Heroes 2 Jet", "1994", "ADK / SNK", raster, neogeo, cart)
NEO_GAME(wjammers, "wjammers", bios, "Windjammers / Flying Power Disc", "1994", "Data East Corporation", standard, neogeo, cart)
NEO_GAME(karnovr, "karnovr", bios, "Karnov's Revenge / Fighter's History Dynamite", "1994", "Data East Corporation", raster, neogeo, cart)
NEO_GAME(gururin, "gururin", bios, "Gururin", "1994", "Face", standard, neogeo, cart)
NEO_GAME(pspikes2, "pspikes2", bios, "Power Spikes II", "1994", "Video System Co.", raster, neogeo, cart)
NEO_GAME(fatfury3, "fatfury3", bios, "Fatal Fury 3 - Road to the Final Victory / Garou Densetsu 3 - haruka-naru tatakai", "1995", "SNK", standard, neogeo, cart)
NEO_GAME(panicbom, "panicbom", bios, "Panic Bomber", "1994", "Eighting / Hudson", standard, neogeo, cart)
NEO_GAME(aodk, "aodk", bios, "Aggressors of Dark Kombat / Tsuukai GANGAN Koushinkyoku", "1994", "ADK / SNK", raster, neogeo, cart)
NEO_GAME(sonicwi2, "sonicwi2", bios, "Aero Fighters 2 / Sonic Wings 2", "1994", "Video System Co.", standard, neogeo, cart)
NEO_GAME(zedblade, "zedblade", bios, "Zed Blade / Operation Ragnarok", "1994", "NMK", raster, neogeo, cart)
NEO_GAME(galaxyfg, "galaxyfg", bios, "Galaxy Fight - Universal Warriors", "1995", "Sunsoft", raster, neogeo, cart)
NEO_GAME(strhoop, "strhoop", bios, "Street Hoop / Street Slam / Dunk Dream", "1994", "Data East Corporation", raster, neogeo, cart)
NEO_GAME(quizkof, "quizkof", bios, "Quiz King of Fighters", "1995", "Saurus", standard, neogeo, cart)
NEO_GAME(ssideki3, "ssideki3", bios, "Super Sidekicks 3 - The Next Glory / Tokuten Ou 3 - eikou e no michi", "1995", "SNK", raster, neogeo, cart)
NEO_GAME(doubledr, "doubledr", bios, "Double Dragon (Neo-Geo)", "1995", "Technos", raster, neogeo, cart)
NEO_GAME(pbobblen, "pbobblen", bios, "Puzzle Bobble / Bust-A-Move (Neo-Geo)", "1994", "Taito", standard, neogeo, cart)
NEO_GAME(kof95, "kof95", bios, "The King of Fighters '95", "1995", "SNK", standard, neogeo, cart)
NEO_GAME(tws96, "tws96", bios, "Tecmo World Soccer '96", "1996", "Tecmo", standard, neogeo, cart)
NEO_GAME(samsho3, "samsho3", bios, "Samurai Shodown III / Samurai Spirits - Zankurou Musouken", "1995", "SNK", raster, neogeo, cart)
NEO_GAME(stakwin, "stakwin", bios, "Stakes Winner / Stakes Winner - GI kinzen seihae no michi", "1995", "Saurus", standard, neogeo, cart)
NEO_GAME(pulstar, "pulstar", bios, "Pulstar", "1995", "Aicom", raster, neogeo, cart)
NEO_GAME(whp, "whp", bios, "World Heroes Perfect", "1995", "ADK / SNK", standard, neogeo, cart)
NEO_GAME(kabukikl, "kabukikl", bios, "Far East of Eden - Kabuki Klash / Tengai Makyou - Shin Den", "1995", "Hudson", standard, neogeo, cart)
NEO_GAME(neobombe, "neobombe", bios, "Neo Bomberman", "1997", "Hudson", standard, neogeo, cart)
NEO_GAME(gowcaizr, "gowcaizr", bios, "Voltage Fighter - Gowcaizer / Choujin Gakuen Gowcaizer", "1995", "Technos", standard, neogeo, cart)
NEO_GAME(rbff1, "rbff1", bios, "Real Bout Fatal Fury / Real Bout Garou Densetsu", "1995", "SNK", standard, neogeo, cart)
NEO_GAME(aof3, "aof3", bios, "Art of Fighting 3 - The Path of the Warrior / Art of Fighting - Ryuuko no Ken Gaiden", "1996", "SNK", standard, neogeo, cart)
NEO_GAME(sonicwi3, "sonicwi3", bios, "Aero Fighters 3 / Sonic Wings 3", "1995", "Video System Co.", standard, neogeo, cart)
NEO_GAME(turfmast, "turfmast", bios, "Neo Turf Masters / Big Tournament Golf", "1996", "Nazca", raster, neogeo, cart)
NEO_GAME(mslug, "mslug", bios, "Metal Slug - Super Vehicle-001", "1996", "Nazca", standard, neogeo, cart)
NEO_GAME(puzzledp, "puzzledp", bios, "Puzzle De Pon", "1995", "Taito (Visco license)", standard, neogeo, cart)
NEO_GAME(mosyougi, "mosyougi", bios, "Syougi No Tatsujin - Master of Syougi", "1995", "ADK / SNK", raster_polled, neogeo, cart)
NEO_GAME(marukodq, "marukodq", bios, "Chibi Marukochan Deluxe Quiz", "1995", "Takara", standard, neogeo, cart)
NEO_GAME(neomrdo, "neomrdo", bios, "Neo Mr. Do!", "1996", "Visco", standard, neogeo, cart)
NEO_GAME(sdodgeb, "sdodgeb", bios, "Super Dodge Ball / Kunio no Nekketsu Toukyuu Densetsu", "1996", "Technos", raster, neogeo, cart)
NEO_GAME(goalx3, "goalx3", bios, "Goal! Goal! Goal!", "1995", "Visco", standard, neogeo, cart)
NEO_GAME(overtop, "overtop", bios, "Over Top", "1996", "ADK", standard, neogeo, cart)
NEO_GAME(neodrift, "neodrift", bios, "Neo Drift Out - New Technology", "1996", "Visco", standard, neogeo, cart)
NEO_GAME(kof96, "kof96", bios, "The King of Fighters '96", "1996", "SNK", standard, neogeo, cart)
NEO_GAME(ssideki4, "ssideki4", bios, "Ultimate 11 - The SNK Football Championship / Tokuten Ou - Honoo no Libero", "1996", "SNK", raster, neogeo, cart)
NEO_GAME(kizuna, "kizuna", bios, "Kizuna Encounter - Super Tag Battle / Fu'un Super Tag Battle", "1996", "SNK", standard, neogeo, cart)
NEO_GAME(ninjamas, "ninjamas", bios, "Ninja Master's - haoh-ninpo-cho", "1996", "ADK / SNK", standard, neogeo, cart)
NEO_GAME(ragnagrd, "ragnagrd", bios, "Operation Ragnagard / Shin-Oh-Ken", "1996", "Saurus", standard, neogeo, cart)
NEO_GAME(pgoal, "pgoal", bios, "Pleasure Goal / Futsal - 5 on 5 Mini Soccer", "1996", "Saurus", standard, neogeo, cart)
NEO_GAME(magdrop2, "magdrop2", bios, "Magical Drop II", "1996", "Data East Corporation", standard, neogeo, cart)
NEO_GAME(samsho4, "samsho4", bios, "Samurai Shodown IV - Amakusa's Revenge / Samurai Spirits - Amakusa Kourin", "1996", "SNK", standard, neogeo, cart)
NEO_GAME(rbffspec, "rbffspec", bios, "Real Bout Fatal Fury Special / Real Bout Garou Densetsu Special", "1996", "SNK", standard, neogeo, cart)
NEO_GAME(twinspri, "twinspri", bios, "Twinkle Star Sprites", "1996", "ADK", standard, neogeo, cart)
NEO_GAME(wakuwak7, "wakuwak7", bios, "Waku Waku 7", "1996", "Sunsoft", standard, neogeo, cart)
NEO_GAME(stakwin2, "stakwin2", bios, "Stakes Winner 2", "1996", "Saurus", standard, neogeo, cart)
NEO_GAME(breakers, "breakers", bios, "Breakers", "1996", "Visco", standard, neogeo, cart)
NEO_GAME(miexchng, "miexchng", bios, "Money Puzzle Exchanger / Money Idol Exchanger", "1997", "Face", standard, neogeo, cart)
NEO_GAME(kof97, "kof97", bios, "The King of Fighters '97", "1997", "SNK", standard, neogeo, cart)
NEO_GAME(magdrop3, "magdrop3", bios, "Magical Drop III", "1997", "Data East Corporation", standard, neogeo, cart)
NEO_GAME(lastblad, "lastblad", bios, "Last Blade / Bakumatsu Roman - Gekka no Kenshi, The", "1997", "SNK", standard, neogeo, cart)
NEO_GAME(puzzldpr, "puzzldpr", &driver_puzzledp, "Puzzle De Pon! R!", "1997", "Taito (Visco license)", standard, neogeo, cart)
NEO_GAME(irrmaze, "irrmaze", bios, "The Irritating Maze / Ultra Denryu Iraira Bou", "1997", "SNK / Saurus", standard, irrmaze, cart)
NEO_GAME(popbounc, "popbounc", bios, "Pop 'n Bounce / Gapporin", "1997", "Video System Co.", standard, neogeo, cart)
NEO_GAME(shocktro, "shocktro", bios, "Shock Troopers (set 1)", "1997", "Saurus", standard, neogeo, cart)
NEO_GAME(shocktrj, "shocktrj", &driver_shocktro, "Shock Troopers (set 2)", "1997", "Saurus", standard, neogeo, cart)
NEO_GAME(blazstar, "blazstar", bios, "Blazing Star", "1998", "Yumekobo", standard, neogeo, cart)
NEO_GAME(rbff2, "rbff2", bios, "Real Bout Fatal Fury 2 - The Newcomers / Real Bout Garou Densetsu 2 - the newcomers", "1998", "SNK", standard, neogeo, cart)
NEO_GAME(mslug2, "mslug2", bios, "Metal Slug 2 - Super Vehicle-001/II", "1998", "SNK", raster, neogeo, cart)
NEO_GAME(kof98, "kof98", bios, "The King of Fighters '98 - The Slugfest / King of Fighters '98 - dream match never ends", "1998", "SNK", standard, neogeo, cart)
NEO_GAME(lastbld2, "lastbld2", bios, "Last Blade 2 / Bakumatsu Roman - Dai Ni Maku Gekka no Kenshi, The", "1998", "SNK", raster, neogeo, cart)
NEO_GAME(neocup98, "neocup98", bios, "Neo-Geo Cup '98 - The Road to the Victory", "1998", "SNK", raster, neogeo, cart)
NEO_GAME(breakrev, "breakrev", &driver_breakers, "Breakers Revenge", "1998", "Visco", standard, neogeo, cart)
NEO_GAME(shocktr2, "shocktr2", bios, "Shock Troopers - 2nd Squad", "1998", "Saurus", standard, neogeo, cart)
NEO_GAME(flipshot, "flipshot", bios, "Battle Flip Shot", "1998", "Visco", standard, neogeo, cart)
NEO_GAME(pbobbl2n, "pbobbl2n", bios, "Puzzle Bobble 2 / Bust-A-Move Again (Neo-Geo)", "1999", "Taito (SNK license)", standard, neogeo, cart)
NEO_GAME(ctomaday, "ctomaday", bios, "Captain Tomaday", "1999", "Visco", standard, neogeo, cart)
NEO_GAME(mslugx, "mslugx", bios, "Metal Slug X - Super Vehicle-001", "1999", "SNK", standard, neogeo, cart)
NEO_GAME(kof99, "kof99", bios, "The King of Fighters '99 - Millennium Battle", "1999", "SNK", raster, neogeo, cart)
NEO_GAME(kof99p, "kof99p", &driver_kof99, "The King of Fighters '99 - Millennium Battle (prototype)", "1999", "SNK", raster, neogeo, cart)
NEO_GAME(garoup, "garoup", bios, "Garou - Mark of the Wolves (prototype)", "1999", "SNK", raster, neogeo, cart)
NEO_GAME(2020bbhe, "2020bbhe", bios, "2020 Super Baseball - Home Edition", "1991", "SNK / Pallas", standard, neogeo, he)
NEO_GAME(8manhe, "8manhe", bios, "Eight Man - Home Edition", "1991", "SNK / Pallas", raster, neogeo, he)
NEO_GAME(3cntbthe, "3cntbthe", bios, "3 Count Bout / Fire Suplex - Home Edition", "1993", "SNK", standard, neogeo, he)
NEO_GAME(androdhe, "androdhe", bios, "Andro Dunos - Home Edition", "1992", "Visco", standard, neogeo, he)
NEO_GAME(aofhe, "aofhe", bios, "Art of Fighting / Ryuuko no Ken - Home Edition", "1992", "SNK", raster, neogeo, he)
NEO_GAME(aso2he, "aso2he", bios, "Alpha Mission II / ASO II - Last Guardian - Home Edition", "1991", "SNK", standard, neogeo, he)
NEO_GAME(bstarshe, "bstarshe", bios, "Baseball Stars Professional - Home Edition", "1990", "SNK", standard, neogeo, he)
NEO_GAME(burnfhe, "burnfhe", bios, "Burning Fight - Home Edition", "1991", "SNK", standard, neogeo, he)
NEO_GAME(cswordhe, "cswordhe", bios, "Crossed Swords - Home Edition", "1991", "Alpha Denshi Co.", standard, neogeo, he)
NEO_GAME(cybliphe, "cybliphe", bios, "Cyber-Lip - Home Edition", "1990", "SNK", standard, neogeo, he)
NEO_GAME(ffuryhe, "ffuryhe", bios, "Fatal Fury - King of Fighters / Garou Densetsu - shukumei no tatakai - Home Edition", "1991", "SNK", standard, neogeo, he)
NEO_GAME(footbfhe, "footbfhe", bios, "Football Frenzy - Home Edition", "1992", "SNK", standard, neogeo, he)
NEO_GAME(gpilothe, "gpilothe", bios, "Ghost Pilots - Home Edition", "1991", "SNK", standard, neogeo, he)
NEO_GAME(joyjoyhe, "joyjoyhe", bios, "Puzzled / Joy Joy Kid - Home Edition", "1990", "SNK", standard, neogeo, he)
NEO_GAME(kotmhe, "kotmhe", bios, "King of the Monsters - Home Edition", "1991", "SNK", standard, neogeo, he)
NEO_GAME(lbowlhe, "lbowlhe", bios, "League Bowling - Home Edition", "1990", "SNK", standard, neogeo, he)
NEO_GAME(lresorhe, "lresorhe", bios, "Last Resort - Home Edition", "1992", "SNK", standard, neogeo, he)
NEO_GAME(mglordhe, "mglordhe", bios, "Magician Lord - Home Edition", "1990", "Alpha Denshi Co.", standard, neogeo, he)
NEO_GAME(mutnathe, "mutnathe", bios, "Mutation Nation - Home Edition", "1992", "SNK", standard, neogeo, he)
NEO_GAME(ncombahe, "ncombahe", bios, "Ninja Combat - Home Edition", "1990", "Alpha Denshi Co.", standard, neogeo, he)
NEO_GAME(ncommdhe, "ncommdhe", bios, "Ninja Commando - Home Edition", "1992", "Alpha Denshi Co.", standard, neogeo, he)
NEO_GAME(rbarmyhe, "rbarmyhe", bios, "Robo Army - Home Edition", "1991", "SNK", standard, neogeo, he)
NEO_GAME(ridherhe, "ridherhe", bios, "Riding Hero - Home Edition", "1990", "SNK", raster, neogeo, he)
NEO_GAME(sgokuhe, "sgokuhe", bios, "Sengoku / Sengoku Denshou - Home Edition", "1991", "SNK", raster, neogeo, he)
NEO_GAME(sgoku2he, "sgoku2he", bios, "Sengoku 2 / Sengoku Denshou 2 - Home Edition", "1993", "SNK", raster, neogeo, he)
NEO_GAME(socbrwhe, "socbrwhe", bios, "Soccer Brawl - Home Edition", "1991", "SNK", standard, neogeo, he)
NEO_GAME(supspyhe, "supspyhe", bios, "The Super Spy - Home Edition", "1990", "SNK", standard, neogeo, he)
NEO_GAME(topplghe, "topplghe", bios, "Top Player's Golf - Home Edition", "1990", "SNK", standard, neogeo, he)
NEO_GAME(trallyhe, "trallyhe", bios, "Thrash Rally - Home Edition", "1991", "Alpha Denshi Co.", standard, neogeo, he)
NEO_GAME(whhe, "whhe", bios, "World Heroes - Home Edition", "1992", "Alpha Denshi Co.", raster, neogeo, he)
// clang-format on

constinit const GameRecord driver_preisle2 = {
    "src/drivers/neogeo", bios, "preisle2", "Prehistoric Isle 2", "1999", "SNK / Yumekobo", &neo_machine_standard,
    input_ports_neogeo.data(), neo_driver_init, rom_preisle2.data(), GAME_FLAG_NOT_WORKING};
// Written out in full, like preisle2 before it, because NEO_GAME has no argument for flags and
// these two carry GAME_FLAG_NOT_WORKING. In the other fields they follow the pattern of an
// ordinary cartridge row: BIOS parent, standard machine, standard inputs and the plain init.
constinit const GameRecord driver_ganryu = {
    "src/drivers/neogeo", bios, "ganryu", "Musashi Ganryuuki", "1999", "Visco", &neo_machine_standard,
    input_ports_neogeo.data(), neo_driver_init, rom_ganryu.data(), GAME_FLAG_NOT_WORKING};

}  // namespace

#undef NEO_GAME

// A row above only defines a record; it must also be entered here to be found, as the record's
// name is not visible outside this source. The entries keep the order of the rows, which puts a
// clone somewhere after its parent but not always next to it: puzzldpr comes well after puzzledp,
// and breakrev after breakers. There is no separate count, so a loop over the array has to stop at
// the closing nullptr, and new entries belong before it.
const GameRecord* const neogeo_game_records[] = {
    &driver_nam1975,
    &driver_bstars,
    &driver_tpgolf,
    &driver_mahretsu,
    &driver_maglord,
    &driver_maglordh,
    &driver_ridhero,
    &driver_ridheroh,
    &driver_alpham2,
    &driver_ncombat,
    &driver_cyberlip,
    &driver_superspy,
    &driver_mutnat,
    &driver_kotm,
    &driver_sengoku,
    &driver_sengokh,
    &driver_burningf,
    &driver_burningh,
    &driver_lbowling,
    &driver_gpilots,
    &driver_joyjoy,
    &driver_bjourney,
    &driver_quizdais,
    &driver_lresort,
    &driver_eightman,
    &driver_minasan,
    &driver_legendos,
    &driver_2020bb,
    &driver_2020bbh,
    &driver_socbrawl,
    &driver_roboarmy,
    &driver_fatfury1,
    &driver_fbfrenzy,
    &driver_bakatono,
    &driver_crsword,
    &driver_trally,
    &driver_kotm2,
    &driver_sengoku2,
    &driver_bstars2,
    &driver_quizdai2,
    &driver_3countb,
    &driver_aof,
    &driver_samsho,
    &driver_tophuntr,
    &driver_fatfury2,
    &driver_janshin,
    &driver_androdun,
    &driver_ncommand,
    &driver_viewpoin,
    &driver_ssideki,
    &driver_wh1,
    &driver_kof94,
    &driver_aof2,
    &driver_wh2,
    &driver_fatfursp,
    &driver_savagere,
    &driver_fightfev,
    &driver_ssideki2,
    &driver_spinmast,
    &driver_samsho2,
    &driver_wh2j,
    &driver_wjammers,
    &driver_karnovr,
    &driver_gururin,
    &driver_pspikes2,
    &driver_fatfury3,
    &driver_panicbom,
    &driver_aodk,
    &driver_sonicwi2,
    &driver_zedblade,
    &driver_galaxyfg,
    &driver_strhoop,
    &driver_quizkof,
    &driver_ssideki3,
    &driver_doubledr,
    &driver_pbobblen,
    &driver_kof95,
    &driver_tws96,
    &driver_samsho3,
    &driver_stakwin,
    &driver_pulstar,
    &driver_whp,
    &driver_kabukikl,
    &driver_neobombe,
    &driver_gowcaizr,
    &driver_rbff1,
    &driver_aof3,
    &driver_sonicwi3,
    &driver_turfmast,
    &driver_mslug,
    &driver_puzzledp,
    &driver_mosyougi,
    &driver_marukodq,
    &driver_neomrdo,
    &driver_sdodgeb,
    &driver_goalx3,
    &driver_overtop,
    &driver_neodrift,
    &driver_kof96,
    &driver_ssideki4,
    &driver_kizuna,
    &driver_ninjamas,
    &driver_ragnagrd,
    &driver_pgoal,
    &driver_magdrop2,
    &driver_samsho4,
    &driver_rbffspec,
    &driver_twinspri,
    &driver_wakuwak7,
    &driver_stakwin2,
    &driver_breakers,
    &driver_miexchng,
    &driver_kof97,
    &driver_magdrop3,
    &driver_lastblad,
    &driver_puzzldpr,
    &driver_irrmaze,
    &driver_popbounc,
    &driver_shocktro,
    &driver_shocktrj,
    &driver_blazstar,
    &driver_rbff2,
    &driver_mslug2,
    &driver_kof98,
    &driver_lastbld2,
    &driver_neocup98,
    &driver_breakrev,
    &driver_shocktr2,
    &driver_flipshot,
    &driver_pbobbl2n,
    &driver_ctomaday,
    &driver_mslugx,
    &driver_kof99,
    &driver_kof99p,
    &driver_garoup,
    &driver_2020bbhe,
    &driver_8manhe,
    &driver_3cntbthe,
    &driver_androdhe,
    &driver_aofhe,
    &driver_aso2he,
    &driver_bstarshe,
    &driver_burnfhe,
    &driver_cswordhe,
    &driver_cybliphe,
    &driver_ffuryhe,
    &driver_footbfhe,
    &driver_gpilothe,
    &driver_joyjoyhe,
    &driver_kotmhe,
    &driver_lbowlhe,
    &driver_lresorhe,
    &driver_mglordhe,
    &driver_mutnathe,
    &driver_ncombahe,
    &driver_ncommdhe,
    &driver_rbarmyhe,
    &driver_ridherhe,
    &driver_sgokuhe,
    &driver_sgoku2he,
    &driver_socbrwhe,
    &driver_supspyhe,
    &driver_topplghe,
    &driver_trallyhe,
    &driver_whhe,
    nullptr,
};

// Holds the two records flagged GAME_FLAG_NOT_WORKING, neither of which is in the array above. It
// ends with nullptr in the same way, so one loop can walk either array. Moving a record to the
// main array takes two edits: its entry must leave this one, or code that walks both would meet it
// twice.
const GameRecord* const neogeo_unlisted_records[] = {&driver_preisle2, &driver_ganryu, nullptr};
