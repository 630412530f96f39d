// The CPS1 game list: one record per set, its machine, input ports and ROM
// table.  The tables themselves are in cps1_inputs.h and cps1_roms.h.
#include "drivers/cps1/cps1_games.h"

#include "drivers/cps1/cps1.h"
#include "drivers/cps1/cps1_inputs.h"
#include "drivers/cps1/cps1_roms.h"

namespace {

using namespace cps1_build;

// Swapping the axes and mirroring one of them makes a quarter turn, for games whose picture stands
// upright on a monitor turned on its side. The value goes into a record's flags word, the same
// word that holds GAME_FLAG_NOT_WORKING, so a set needing both would join them with |.
constexpr uint32_t VERTICAL = ORIENT_FLIPY | ORIENT_SWAPXY;

// Fills one record at compile time from a set's machine, port list and ROM table. P and R are
// deduced from the two arrays, so tables of any length go through one builder. Only the addresses
// of the machine and the tables are kept, so all three must be objects with static storage: a
// table built with + directly in the call would be a temporary, and constinit would refuse the
// record. The lengths are lost here too, which is why a table has to carry its own end mark
// (ports_end, rom_end).
template <size_t P, size_t R>
constexpr GameRecord cps1_game(const GameRecord* parent, const char* name, const char* description, const char* year,
                               const char* manufacturer, const MachineDesc& machine, const Ports<P>& inputs,
                               const RomRows<R>& rom, GameRecordFlags flags = 0) {
  // The values are matched to GameRecord's members by position, so a change in the order of that
  // struct has to be repeated here. cps1_driver_init is fixed rather than passed in: each set of
  // this list starts through the same init function whatever its machine, so anything that differs
  // between boards has to come from the machine description or the tables.
  return GameRecord{"src/drivers/cps1", parent, name, description, year, manufacturer, &machine,
                    inputs.data(),       cps1_driver_init, rom.data(), flags};
}

// A set that is not a clone points at the shared empty record, not at null. Code that asks whether
// a set has a parent must therefore compare with &empty_game_record; a plain null test would take
// each original for a clone.
constexpr const GameRecord* NO_PARENT = &empty_game_record;

}  // namespace

// clang-format off
constinit const GameRecord game_forgottn =
    cps1_game(NO_PARENT, "forgottn", "Forgotten Worlds (US)", "1988", "Capcom", machine_driver_forgottn, input_ports_forgottn, rom_forgottn);
// A clone stores the address of its parent's record. An address is a constant, so constinit holds
// and no start-up order between the records matters. Here the clone takes the machine and the port
// list of its parent and brings only its own ROM table, the usual pattern below. These two sets
// are the only users of machine_driver_forgottn.
constinit const GameRecord game_lostwrld =
    cps1_game(&game_forgottn, "lostwrld", "Lost Worlds (Japan)", "1988", "Capcom", machine_driver_forgottn, input_ports_forgottn, rom_lostwrld);
// From here on machine_driver_cps1 is the common choice; the sets that need something else are the
// sf2 families, the QSound games and pang3.
constinit const GameRecord game_ghouls =
    cps1_game(NO_PARENT, "ghouls", "Ghouls'n Ghosts (World)", "1988", "Capcom", machine_driver_cps1, input_ports_ghouls, rom_ghouls);
constinit const GameRecord game_ghoulsu =
    cps1_game(&game_ghouls, "ghoulsu", "Ghouls'n Ghosts (US)", "1988", "Capcom", machine_driver_cps1, input_ports_ghouls, rom_ghoulsu);
constinit const GameRecord game_daimakai =
    cps1_game(&game_ghouls, "daimakai", "Dai Makai-Mura (Japan)", "1988", "Capcom", machine_driver_cps1, input_ports_ghouls, rom_daimakai);
constinit const GameRecord game_strider =
    cps1_game(NO_PARENT, "strider", "Strider (US)", "1989", "Capcom", machine_driver_cps1, input_ports_strider, rom_strider);
constinit const GameRecord game_striderj =
    cps1_game(&game_strider, "striderj", "Strider Hiryu (Japan set 1)", "1989", "Capcom", machine_driver_cps1, input_ports_strider, rom_striderj);
// The parent is game_strider, not the other Japanese set above. Parent links in this list are one
// level deep: each clone names a record that itself has NO_PARENT. Keep it so when adding a set,
// rather than chaining a clone to a clone.
constinit const GameRecord game_stridrja =
    cps1_game(&game_strider, "stridrja", "Strider Hiryu (Japan set 2)", "1989", "Capcom", machine_driver_cps1, input_ports_strider, rom_stridrja);
// The trailing j does not make a set a clone. This one has NO_PARENT, as do cworld2j and pnickj
// further down; only the first argument decides the relation, and the name is never examined here.
constinit const GameRecord game_dwj =
    cps1_game(NO_PARENT, "dwj", "Tenchi wo Kurau (Japan)", "1989", "Capcom", machine_driver_cps1, input_ports_dwj, rom_dwj);
constinit const GameRecord game_willow =
    cps1_game(NO_PARENT, "willow", "Willow (US)", "1989", "Capcom", machine_driver_cps1, input_ports_willow, rom_willow);
constinit const GameRecord game_willowj =
    cps1_game(&game_willow, "willowj", "Willow (Japan, Japanese)", "1989", "Capcom", machine_driver_cps1, input_ports_willow, rom_willowj);
constinit const GameRecord game_unsquad =
    cps1_game(NO_PARENT, "unsquad", "U.N. Squadron (US)", "1989", "Capcom", machine_driver_cps1, input_ports_unsquad, rom_unsquad);
// The title differs from the parent's because the game was sold under another name, but the link
// goes by record and not by text, so the clone still uses input_ports_unsquad.
constinit const GameRecord game_area88 =
    cps1_game(&game_unsquad, "area88", "Area 88 (Japan)", "1989", "Capcom", machine_driver_cps1, input_ports_unsquad, rom_area88);
constinit const GameRecord game_ffight =
    cps1_game(NO_PARENT, "ffight", "Final Fight (World)", "1989", "Capcom", machine_driver_cps1, input_ports_ffight, rom_ffight);
constinit const GameRecord game_ffightu =
    cps1_game(&game_ffight, "ffightu", "Final Fight (US)", "1989", "Capcom", machine_driver_cps1, input_ports_ffight, rom_ffightu);
constinit const GameRecord game_ffightj =
    cps1_game(&game_ffight, "ffightj", "Final Fight (Japan)", "1989", "Capcom", machine_driver_cps1, input_ports_ffight, rom_ffightj);
// The game_ prefix is what lets a set whose name begins with a digit have a C++ identifier; the
// name string itself stays "1941". This is the first record to pass flags; without the last
// argument they are 0 and the picture is not turned.
constinit const GameRecord game_1941 =
    cps1_game(NO_PARENT, "1941", "1941 - Counter Attack (World)", "1990", "Capcom", machine_driver_cps1, input_ports_1941, rom_1941, VERTICAL);
// Flags are not taken over from the parent: cps1_game stores just what it is given. VERTICAL has
// to be repeated on each clone of an upright game, or that clone's record would say 0 while its
// parent's says turned.
constinit const GameRecord game_1941j =
    cps1_game(&game_1941, "1941j", "1941 - Counter Attack (Japan)", "1990", "Capcom", machine_driver_cps1, input_ports_1941, rom_1941j, VERTICAL);
constinit const GameRecord game_mercs =
    cps1_game(NO_PARENT, "mercs", "Mercs (World 900302)", "1990", "Capcom", machine_driver_cps1, input_ports_mercs, rom_mercs, VERTICAL);
constinit const GameRecord game_mercsu =
    cps1_game(&game_mercs, "mercsu", "Mercs (US 900302)", "1990", "Capcom", machine_driver_cps1, input_ports_mercs, rom_mercsu, VERTICAL);
constinit const GameRecord game_mercsj =
    cps1_game(&game_mercs, "mercsj", "Senjo no Ookami II (Japan 900302)", "1990", "Capcom", machine_driver_cps1, input_ports_mercs, rom_mercsj, VERTICAL);
constinit const GameRecord game_mtwins =
    cps1_game(NO_PARENT, "mtwins", "Mega Twins (World 900619)", "1990", "Capcom", machine_driver_cps1, input_ports_mtwins, rom_mtwins);
constinit const GameRecord game_chikij =
    cps1_game(&game_mtwins, "chikij", "Chiki Chiki Boys (Japan 900619)", "1990", "Capcom", machine_driver_cps1, input_ports_mtwins, rom_chikij);
constinit const GameRecord game_msword =
    cps1_game(NO_PARENT, "msword", "Magic Sword - Heroic Fantasy (World 900725)", "1990", "Capcom", machine_driver_cps1, input_ports_msword, rom_msword);
constinit const GameRecord game_mswordu =
    cps1_game(&game_msword, "mswordu", "Magic Sword - Heroic Fantasy (US 900725)", "1990", "Capcom", machine_driver_cps1, input_ports_msword, rom_mswordu);
constinit const GameRecord game_mswordj =
    cps1_game(&game_msword, "mswordj", "Magic Sword (Japan 900623)", "1990", "Capcom", machine_driver_cps1, input_ports_msword, rom_mswordj);
constinit const GameRecord game_cawing =
    cps1_game(NO_PARENT, "cawing", "Carrier Air Wing (World 901012)", "1990", "Capcom", machine_driver_cps1, input_ports_cawing, rom_cawing);
constinit const GameRecord game_cawingj =
    cps1_game(&game_cawing, "cawingj", "U.S. Navy (Japan 901012)", "1990", "Capcom", machine_driver_cps1, input_ports_cawing, rom_cawingj);
constinit const GameRecord game_nemo =
    cps1_game(NO_PARENT, "nemo", "Nemo (World 901130)", "1990", "Capcom", machine_driver_cps1, input_ports_nemo, rom_nemo);
constinit const GameRecord game_nemoj =
    cps1_game(&game_nemo, "nemoj", "Nemo (Japan 901120)", "1990", "Capcom", machine_driver_cps1, input_ports_nemo, rom_nemoj);
// First set on machine_driver_sf2. All the sf2 and sf2ce records use it except sf2accp2, which has
// a machine of its own.
constinit const GameRecord game_sf2 =
    cps1_game(NO_PARENT, "sf2", "Street Fighter II - The World Warrior (World 910214)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2);
constinit const GameRecord game_sf2ua =
    cps1_game(&game_sf2, "sf2ua", "Street Fighter II - The World Warrior (US 910206)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2ua);
constinit const GameRecord game_sf2ub =
    cps1_game(&game_sf2, "sf2ub", "Street Fighter II - The World Warrior (US 910214)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2ub);
constinit const GameRecord game_sf2ue =
    cps1_game(&game_sf2, "sf2ue", "Street Fighter II - The World Warrior (US 910228)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2ue);
constinit const GameRecord game_sf2ui =
    cps1_game(&game_sf2, "sf2ui", "Street Fighter II - The World Warrior (US 910522)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2ui);
// First clone that does not share its parent's port list. The Japanese sets of both the sf2 and
// the sf2ce family (sf2j, sf2ja, sf2jc, sf2cej and sf2tj) use input_ports_sf2j, while the World,
// US and hacked sets use input_ports_sf2. The parent link alone therefore does not tell which
// ports a set has.
constinit const GameRecord game_sf2j =
    cps1_game(&game_sf2, "sf2j", "Street Fighter II - The World Warrior (Japan 911210)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2j, rom_sf2j);
constinit const GameRecord game_sf2ja =
    cps1_game(&game_sf2, "sf2ja", "Street Fighter II - The World Warrior (Japan 910214)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2j, rom_sf2ja);
constinit const GameRecord game_sf2jc =
    cps1_game(&game_sf2, "sf2jc", "Street Fighter II - The World Warrior (Japan 910306)", "1991", "Capcom", machine_driver_sf2, input_ports_sf2j, rom_sf2jc);
constinit const GameRecord game_3wonders =
    cps1_game(NO_PARENT, "3wonders", "Three Wonders (World 910520)", "1991", "Capcom", machine_driver_cps1, input_ports_3wonders, rom_3wonders);
constinit const GameRecord game_3wonderu =
    cps1_game(&game_3wonders, "3wonderu", "Three Wonders (US 910520)", "1991", "Capcom", machine_driver_cps1, input_ports_3wonders, rom_3wonderu);
constinit const GameRecord game_wonder3 =
    cps1_game(&game_3wonders, "wonder3", "Wonder 3 (Japan 910520)", "1991", "Capcom", machine_driver_cps1, input_ports_3wonders, rom_wonder3);
constinit const GameRecord game_kod =
    cps1_game(NO_PARENT, "kod", "The King of Dragons (World 910711)", "1991", "Capcom", machine_driver_cps1, input_ports_kod, rom_kod);
constinit const GameRecord game_kodu =
    cps1_game(&game_kod, "kodu", "The King of Dragons (US 910910)", "1991", "Capcom", machine_driver_cps1, input_ports_kod, rom_kodu);
constinit const GameRecord game_kodj =
    cps1_game(&game_kod, "kodj", "The King of Dragons (Japan 910805)", "1991", "Capcom", machine_driver_cps1, input_ports_kod, rom_kodj);
// The only record that carries GAME_FLAG_NOT_WORKING. Machine and ports are those of the parent,
// so only the ROM table, the flag and the description texts set it apart.
constinit const GameRecord game_kodb =
    cps1_game(&game_kod, "kodb", "The King of Dragons (bootleg)", "1991", "Capcom", machine_driver_cps1, input_ports_kod, rom_kodb, GAME_FLAG_NOT_WORKING);
constinit const GameRecord game_captcomm =
    cps1_game(NO_PARENT, "captcomm", "Captain Commando (World 911014)", "1991", "Capcom", machine_driver_cps1, input_ports_captcomm, rom_captcomm);
constinit const GameRecord game_captcomu =
    cps1_game(&game_captcomm, "captcomu", "Captain Commando (US 910928)", "1991", "Capcom", machine_driver_cps1, input_ports_captcomm, rom_captcomu);
constinit const GameRecord game_captcomj =
    cps1_game(&game_captcomm, "captcomj", "Captain Commando (Japan 911202)", "1991", "Capcom", machine_driver_cps1, input_ports_captcomm, rom_captcomj);
constinit const GameRecord game_knights =
    cps1_game(NO_PARENT, "knights", "Knights of the Round (World 911127)", "1991", "Capcom", machine_driver_cps1, input_ports_knights, rom_knights);
constinit const GameRecord game_knightsu =
    cps1_game(&game_knights, "knightsu", "Knights of the Round (US 911127)", "1991", "Capcom", machine_driver_cps1, input_ports_knights, rom_knightsu);
constinit const GameRecord game_knightsj =
    cps1_game(&game_knights, "knightsj", "Knights of the Round (Japan 911127)", "1991", "Capcom", machine_driver_cps1, input_ports_knights, rom_knightsj);
// Starts a family of its own instead of being a clone of sf2, although the two share the machine
// and the port list. The Champion Edition, hacked and Hyper Fighting sets all name this record as
// their parent.
constinit const GameRecord game_sf2ce =
    cps1_game(NO_PARENT, "sf2ce", "Street Fighter II' - Champion Edition (World 920313)", "1992", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2ce);
constinit const GameRecord game_sf2ceua =
    cps1_game(&game_sf2ce, "sf2ceua", "Street Fighter II' - Champion Edition (US 920313)", "1992", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2ceua);
constinit const GameRecord game_sf2ceub =
    cps1_game(&game_sf2ce, "sf2ceub", "Street Fighter II' - Champion Edition (US 920513)", "1992", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2ceub);
constinit const GameRecord game_sf2cej =
    cps1_game(&game_sf2ce, "sf2cej", "Street Fighter II' - Champion Edition (Japan 920513)", "1992", "Capcom", machine_driver_sf2, input_ports_sf2j, rom_sf2cej);
// "hack" is only the manufacturer text and has no effect on how the set is run. This set and the
// next three use the same machine and ports as sf2ce and differ from it by their ROM tables.
constinit const GameRecord game_sf2rb =
    cps1_game(&game_sf2ce, "sf2rb", "Street Fighter II' - Champion Edition (Rainbow set 1)", "1992", "hack", machine_driver_sf2, input_ports_sf2, rom_sf2rb);
constinit const GameRecord game_sf2rb2 =
    cps1_game(&game_sf2ce, "sf2rb2", "Street Fighter II' - Champion Edition (Rainbow set 2)", "1992", "hack", machine_driver_sf2, input_ports_sf2, rom_sf2rb2);
constinit const GameRecord game_sf2red =
    cps1_game(&game_sf2ce, "sf2red", "Street Fighter II' - Champion Edition (Red Wave)", "1992", "hack", machine_driver_sf2, input_ports_sf2, rom_sf2red);
constinit const GameRecord game_sf2v004 =
    cps1_game(&game_sf2ce, "sf2v004", "Street Fighter II! - Champion Edition (V004)", "1992", "hack", machine_driver_sf2, input_ports_sf2, rom_sf2v004);
// The one set that uses machine_driver_sf2accp2. A change to machine_driver_sf2 should be checked
// against this machine as well, since the set otherwise belongs with sf2ce and uses the same
// ports.
constinit const GameRecord game_sf2accp2 =
    cps1_game(&game_sf2ce, "sf2accp2", "Street Fighter II' - Champion Edition (Accelerator Pt.II)", "1992", "hack", machine_driver_sf2accp2, input_ports_sf2, rom_sf2accp2);
constinit const GameRecord game_varth =
    cps1_game(NO_PARENT, "varth", "Varth - Operation Thunderstorm (World 920714)", "1992", "Capcom", machine_driver_cps1, input_ports_varth, rom_varth, VERTICAL);
constinit const GameRecord game_varthu =
    cps1_game(&game_varth, "varthu", "Varth - Operation Thunderstorm (US)", "1992", "Capcom (Romstar license)", machine_driver_cps1, input_ports_varth, rom_varthu, VERTICAL);
constinit const GameRecord game_varthj =
    cps1_game(&game_varth, "varthj", "Varth - Operation Thunderstorm (Japan 920714)", "1992", "Capcom", machine_driver_cps1, input_ports_varth, rom_varthj, VERTICAL);
constinit const GameRecord game_cworld2j =
    cps1_game(NO_PARENT, "cworld2j", "Adventure Quiz Capcom World 2 (Japan 920611)", "1992", "Capcom", machine_driver_cps1, input_ports_cworld2j, rom_cworld2j);
// First set on the QSound board. Machine and ROM table have to be chosen together: qsound_z80
// makes a 0x50000-byte sound CPU region and loads 0x8000 + 0x18000 = 0x20000 bytes of program,
// while oki_z80 makes 0x18000 and loads 0x8000 + 0x8000 = 0x10000. The types would not catch a
// mismatch, because cps1_game accepts any machine with any table.
constinit const GameRecord game_wof =
    cps1_game(NO_PARENT, "wof", "Warriors of Fate (World 921002)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wof);
constinit const GameRecord game_wofa =
    cps1_game(&game_wof, "wofa", "Sangokushi II (Asia 921005)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wofa);
constinit const GameRecord game_wofu =
    cps1_game(&game_wof, "wofu", "Warriors of Fate (US 921031)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wofu);
constinit const GameRecord game_wofj =
    cps1_game(&game_wof, "wofj", "Tenchi wo Kurau II - Sekiheki no Tatakai (Japan 921031)", "1992", "Capcom", machine_driver_qsound, input_ports_wof, rom_wofj);
// Back on the sf2 machine between two groups of QSound sets. Neighbours in this list need not
// share a board or a family, so look at the record's own arguments before copying it for a new
// set.
constinit const GameRecord game_sf2t =
    cps1_game(&game_sf2ce, "sf2t", "Street Fighter II' - Hyper Fighting (US 921209)", "1992", "Capcom", machine_driver_sf2, input_ports_sf2, rom_sf2t);
// The parent is sf2ce and not the US set above, and the ports are the Japanese ones.
constinit const GameRecord game_sf2tj =
    cps1_game(&game_sf2ce, "sf2tj", "Street Fighter II' Turbo - Hyper Fighting (Japan 921209)", "1992", "Capcom", machine_driver_sf2, input_ports_sf2j, rom_sf2tj);
constinit const GameRecord game_dino =
    cps1_game(NO_PARENT, "dino", "Cadillacs and Dinosaurs (World 930201)", "1993", "Capcom", machine_driver_qsound, input_ports_dino, rom_dino);
constinit const GameRecord game_dinoj =
    cps1_game(&game_dino, "dinoj", "Cadillacs Kyouryuu-Shinseiki (Japan 930201)", "1993", "Capcom", machine_driver_qsound, input_ports_dino, rom_dinoj);
constinit const GameRecord game_punisher =
    cps1_game(NO_PARENT, "punisher", "The Punisher (World 930422)", "1993", "Capcom", machine_driver_qsound, input_ports_punisher, rom_punisher);
constinit const GameRecord game_punishru =
    cps1_game(&game_punisher, "punishru", "The Punisher (US 930422)", "1993", "Capcom", machine_driver_qsound, input_ports_punisher, rom_punishru);
constinit const GameRecord game_punishrj =
    cps1_game(&game_punisher, "punishrj", "The Punisher (Japan 930422)", "1993", "Capcom", machine_driver_qsound, input_ports_punisher, rom_punishrj);
constinit const GameRecord game_slammast =
    cps1_game(NO_PARENT, "slammast", "Saturday Night Slam Masters (World 930713)", "1993", "Capcom", machine_driver_qsound, input_ports_slammast, rom_slammast);
constinit const GameRecord game_slammasu =
    cps1_game(&game_slammast, "slammasu", "Saturday Night Slam Masters (US 930713)", "1993", "Capcom", machine_driver_qsound, input_ports_slammast, rom_slammasu);
constinit const GameRecord game_mbomberj =
    cps1_game(&game_slammast, "mbomberj", "Muscle Bomber - The Body Explosion (Japan 930713)", "1993", "Capcom", machine_driver_qsound, input_ports_slammast, rom_mbomberj);
// Carries another title and a later date than slammast, yet is a clone of it and uses its ports.
// The Japanese version below links to slammast too, not to this record.
constinit const GameRecord game_mbombrd =
    cps1_game(&game_slammast, "mbombrd", "Muscle Bomber Duo - Ultimate Team Battle (World 931206)", "1993", "Capcom", machine_driver_qsound, input_ports_slammast, rom_mbombrd);
constinit const GameRecord game_mbombrdj =
    cps1_game(&game_slammast, "mbombrdj", "Muscle Bomber Duo - Heat Up Warriors (Japan 931206)", "1993", "Capcom", machine_driver_qsound, input_ports_slammast, rom_mbombrdj);
constinit const GameRecord game_pnickj =
    cps1_game(NO_PARENT, "pnickj", "Pnickies (Japan)", "1994", "Compile (Capcom license)", machine_driver_cps1, input_ports_pnickj, rom_pnickj);
constinit const GameRecord game_qad =
    cps1_game(NO_PARENT, "qad", "Quiz & Dragons (US 920701)", "1992", "Capcom", machine_driver_cps1, input_ports_qad, rom_qad);
// A clone that has its own port list and its own year, 1994 against the parent's 1992. Nothing is
// inherited through the parent link, so each field has to be given for each set.
constinit const GameRecord game_qadj =
    cps1_game(&game_qad, "qadj", "Quiz & Dragons (Japan 940921)", "1994", "Capcom", machine_driver_cps1, input_ports_qadj, rom_qadj);
constinit const GameRecord game_qtono2 =
    cps1_game(NO_PARENT, "qtono2", "Quiz Tonosama no Yabou 2 Zenkoku-ban (Japan 950123)", "1995", "Capcom", machine_driver_cps1, input_ports_qtono2, rom_qtono2);
// These two sets have a machine of their own; cps1.h also declares an EEPROM configuration and an
// NVRAM handler under the pang3 name, apart from the QSound ones.
constinit const GameRecord game_pang3 =
    cps1_game(NO_PARENT, "pang3", "Pang! 3 (Euro)", "1995", "Mitchell", machine_driver_pang3, input_ports_pang3, rom_pang3);
constinit const GameRecord game_pang3j =
    cps1_game(&game_pang3, "pang3j", "Pang! 3 (Japan)", "1995", "Mitchell", machine_driver_pang3, input_ports_pang3, rom_pang3j);
constinit const GameRecord game_megaman =
    cps1_game(NO_PARENT, "megaman", "Mega Man - The Power Battle (CPS1 Asia 951006)", "1995", "Capcom", machine_driver_cps1, input_ports_megaman, rom_megaman);
// Defining a record does not put it in the game list. Its address must also be added to
// cps1_game_records below, which names the records in the order of their definitions, and it must
// come before the closing nullptr, since a reader that stops at the null would not see an entry
// placed after it.
constinit const GameRecord game_rockmanj =
    cps1_game(&game_megaman, "rockmanj", "Rockman - The Power Battle (CPS1 Japan 950922)", "1995", "Capcom", machine_driver_cps1, input_ports_megaman, rom_rockmanj);
// clang-format on

const GameRecord* const cps1_game_records[] = {
    &game_forgottn, &game_lostwrld, &game_ghouls, &game_ghoulsu, &game_daimakai, &game_strider, &game_striderj,
    &game_stridrja, &game_dwj, &game_willow, &game_willowj, &game_unsquad, &game_area88, &game_ffight, &game_ffightu,
    &game_ffightj, &game_1941, &game_1941j, &game_mercs, &game_mercsu, &game_mercsj, &game_mtwins, &game_chikij,
    &game_msword, &game_mswordu, &game_mswordj, &game_cawing, &game_cawingj, &game_nemo, &game_nemoj, &game_sf2,
    &game_sf2ua, &game_sf2ub, &game_sf2ue, &game_sf2ui, &game_sf2j, &game_sf2ja, &game_sf2jc, &game_3wonders,
    &game_3wonderu, &game_wonder3, &game_kod, &game_kodu, &game_kodj, &game_kodb, &game_captcomm, &game_captcomu,
    &game_captcomj, &game_knights, &game_knightsu, &game_knightsj, &game_sf2ce, &game_sf2ceua, &game_sf2ceub,
    &game_sf2cej, &game_sf2rb, &game_sf2rb2, &game_sf2red, &game_sf2v004, &game_sf2accp2, &game_varth, &game_varthu,
    &game_varthj, &game_cworld2j, &game_wof, &game_wofa, &game_wofu, &game_wofj, &game_sf2t, &game_sf2tj, &game_dino,
    &game_dinoj, &game_punisher, &game_punishru, &game_punishrj, &game_slammast, &game_slammasu, &game_mbomberj,
    &game_mbombrd, &game_mbombrdj, &game_pnickj, &game_qad, &game_qadj, &game_qtono2, &game_pang3, &game_pang3j,
    &game_megaman, &game_rockmanj, nullptr,
};
