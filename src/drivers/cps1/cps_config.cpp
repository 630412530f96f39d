/*
 * Maps a game's short name to the board settings the video code works from. Settings are written
 * once per family of games, and the table copies a family's values into a row for each name. At
 * video start cps1_find_game_config looks up the running game and publishes its row through the
 * global cps1_game_config, which is null until then. The drawing code reads that pointer, so the
 * lookup has to come first. A name that is not in the table gets the row "cps2".
 */
#include "drivers/cps1/cps_config.h"

#include <cstring>

#include "machine.h"

namespace {

// Values shared by a family of rows; each row takes them under its own name.
using C = Cps1GameConfig;
// Bounds of a range that blanks nothing: a tile code is a 16-bit word, so 0 to 0xffff covers it.
constexpr int32_t ALL0 = 0x0, ALL1 = 0xffff;

// The values arrive by copy, so setting the name leaves the family constant untouched and several
// rows can be built from it. Being constexpr, it lets the table be computed at compile time, with
// no start-up order to mind.
constexpr C row(const char* name, C values) {
  values.name = name;
  return values;
}

// clang-format off
//                      layer  priority masks            enable masks                  banks      scroll 2         scroll 3          special
constexpr C FORGOTTN = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x30, 0x30}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     7};
constexpr C GHOULS   = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x30, 0x30}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     1};
// A bank number is multiplied by its layer's own step: {1, 0, 1} adds 0x8000 to scroll 1 codes,
// nothing to scroll 2 and 0x1000 to scroll 3.
constexpr C STRIDER  = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x30, 0x30}, {1, 0, 1}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C DWJ      = {nullptr, 0x6c, {0x6a, 0x68, 0x66, 0x64}, {0x02, 0x04, 0x08, 0x00, 0x00}, {0, 1, 1}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C WILLOW   = {nullptr, 0x70, {0x6e, 0x6c, 0x6a, 0x68}, {0x20, 0x10, 0x08, 0x00, 0x00}, {0, 1, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
// Scroll 3 starts at 1, so code 0 is blank on that layer while scroll 2 still draws its code 0.
constexpr C UNSQUAD  = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x20, 0x10, 0x08, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     0x1, ALL1,      0};
// Scroll 2 and 3 share the mask 0x0c. The control word is tested with a plain AND, so either bit,
// 0x04 or 0x08, switches on both layers. Star masks of 0 keep the star layers off.
constexpr C FFIGHT   = {nullptr, 0x6e, {0x66, 0x70, 0x68, 0x72}, {0x02, 0x0c, 0x0c, 0x00, 0x00}, {0, 0, 0}, 0x1, ALL1,      0x1, ALL1,      0};
constexpr C FFIGHTU  = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x30, 0x30}, {0, 0, 0}, 0x1, ALL1,      0x1, ALL1,      0};
constexpr C C1941    = {nullptr, 0x68, {0x6a, 0x6c, 0x6e, 0x70}, {0x02, 0x08, 0x20, 0x14, 0x14}, {0, 0, 0}, ALL0, ALL1,     0x400, 0x7ff,   0};
// Priority offsets of 0 mean that no register is read, and cps_set_split_masks falls back to
// 0xffff for the four groups. Case 4 cuts a hole in the scroll 2 range, leaving 0x600-0x1dff and
// 0x5400-0x5bff drawn.
constexpr C MERCS    = {nullptr, 0x6c, {0, 0, 0, 0},             {0x02, 0x04, 0x08, 0x00, 0x00}, {0, 0, 0}, 0x600, 0x5bff,  0x700, 0x17ff,  4};
constexpr C MSWORD   = {nullptr, 0x62, {0x64, 0x66, 0x68, 0x6a}, {0x20, 0x04, 0x02, 0x00, 0x00}, {0, 0, 0}, 0x2800, 0x37ff, ALL0, ALL1,     0};
constexpr C MTWINS   = {nullptr, 0x52, {0x54, 0x56, 0x58, 0x5a}, {0x08, 0x30, 0x30, 0x00, 0x00}, {0, 0, 0}, 0x0, 0x3fff,    0xe00, 0xffff,  0};
constexpr C NEMO     = {nullptr, 0x42, {0x44, 0x46, 0x48, 0x4a}, {0x04, 0x22, 0x22, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C CAWING   = {nullptr, 0x4c, {0x4a, 0x48, 0x46, 0x44}, {0x10, 0x0a, 0x0a, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C SF2      = {nullptr, 0x54, {0x52, 0x50, 0x4e, 0x4c}, {0x08, 0x10, 0x02, 0x00, 0x00}, {2, 2, 2}, ALL0, ALL1,     ALL0, ALL1,     0};
// Offsets count bytes and are halved to index the word array, so 0xdc reads word 0x6e. It is the
// largest offset in the table, and the register block has to reach that far.
constexpr C SF2UE    = {nullptr, 0xdc, {0xda, 0xd8, 0xd6, 0xd4}, {0x10, 0x0a, 0x0a, 0x00, 0x00}, {2, 2, 2}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C SF2UI    = {nullptr, 0x52, {0x54, 0x56, 0x58, 0x5a}, {0x08, 0x30, 0x30, 0x00, 0x00}, {2, 2, 2}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C SF2J     = {nullptr, 0x62, {0x64, 0x66, 0x68, 0x6a}, {0x20, 0x04, 0x02, 0x00, 0x00}, {2, 2, 2}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C SF2JC    = {nullptr, 0x6c, {0, 0, 0, 0},             {0x02, 0x04, 0x08, 0x00, 0x00}, {2, 2, 2}, ALL0, ALL1,     ALL0, ALL1,     0};
// Bank 1 moves scroll 2 codes up by 0x4000. Sprites use the same 16 x 16 set but take no bank, so
// their shift comes from case 2.
constexpr C WONDERS3 = {nullptr, 0x68, {0x66, 0x64, 0x62, 0x60}, {0x20, 0x04, 0x08, 0x12, 0x12}, {0, 1, 0}, ALL0, ALL1,     ALL0, ALL1,     2};
constexpr C KOD      = {nullptr, 0x60, {0x6e, 0x6c, 0x6a, 0x68}, {0x30, 0x08, 0x30, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C CAPTCOMM = {nullptr, 0x60, {0x6e, 0x6c, 0x6a, 0x68}, {0x20, 0x12, 0x12, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C KNIGHTS  = {nullptr, 0x68, {0x66, 0x64, 0x62, 0x60}, {0x20, 0x10, 0x02, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     3};
constexpr C SF2CE    = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x00, 0x00}, {2, 2, 2}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C VARTH    = {nullptr, 0x6e, {0x66, 0x70, 0x68, 0x72}, {0x02, 0x0c, 0x0c, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C VARTHJ   = {nullptr, 0x60, {0x6e, 0x6c, 0x6a, 0x68}, {0x20, 0x06, 0x06, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C CWORLD2J = {nullptr, 0x60, {0x6e, 0x6c, 0x6a, 0x68}, {0x20, 0x14, 0x14, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C WOF      = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x30, 0x30}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C WOFU     = {nullptr, 0x62, {0x64, 0x66, 0x68, 0x6a}, {0x10, 0x08, 0x04, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
// One mask serves the three scroll layers: any of the bits 0x02, 0x04 and 0x10 enables them
// together.
constexpr C DINO     = {nullptr, 0x4a, {0x4c, 0x4e, 0x40, 0x42}, {0x16, 0x16, 0x16, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C PUNISHER = {nullptr, 0x52, {0x54, 0x56, 0x48, 0x4a}, {0x04, 0x02, 0x20, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C SLAMMAST = {nullptr, 0x56, {0x40, 0x42, 0x68, 0x6a}, {0x04, 0x08, 0x10, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C MBOMBRD  = {nullptr, 0x6a, {0x6c, 0x6e, 0x70, 0x72}, {0x04, 0x08, 0x10, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C QAD      = {nullptr, 0x6c, {0, 0, 0, 0},             {0x14, 0x02, 0x14, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C QADJ     = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x00, 0x00}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C PANG3    = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x30, 0x30}, {0, 0, 0}, ALL0, ALL1,     ALL0, ALL1,     5};
constexpr C CPS2     = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x00, 0x00}, {4, 4, 4}, ALL0, ALL1,     ALL0, ALL1,     0};
constexpr C SSF2     = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x00, 0x00}, {4, 4, 0}, ALL0, ALL1,     ALL0, ALL1,     0};
// Scroll 3 has bank 0 because case 9 shifts by code: 0x100 becomes 0x4100, while 0x5600 stays.
// Bank 4 would add another 0x4000 to both.
constexpr C SSF2T    = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x00, 0x00}, {4, 4, 0}, ALL0, ALL1,     ALL0, ALL1,     9};
// Bank 4 adds 0x4000 to scroll 3 codes and case 8 takes it off again from 0x5800 up: code 0x100
// ends at element 0x4100, code 0x5800 at 0x5800.
constexpr C XMCOTA   = {nullptr, 0x66, {0x68, 0x6a, 0x6c, 0x6e}, {0x02, 0x04, 0x08, 0x00, 0x00}, {4, 4, 4}, ALL0, ALL1,     ALL0, ALL1,     8};
// clang-format on

}  // namespace

// The extern declaration in the header gives this constexpr array external linkage. A row added
// here needs CPS1_CONFIG_ROWS raised, or the initializer no longer fits and the build fails.
constexpr Cps1GameConfig cps1_config_table[CPS1_CONFIG_ROWS + 1] = {
    row("forgottn", FORGOTTN), row("lostwrld", FORGOTTN),
    row("ghouls", GHOULS),     row("ghoulsu", GHOULS),     row("daimakai", GHOULS),
    row("strider", STRIDER),   row("striderj", STRIDER),   row("stridrja", STRIDER),
    row("dwj", DWJ),
    row("willow", WILLOW),     row("willowj", WILLOW),
    row("unsquad", UNSQUAD),   row("area88", UNSQUAD),
    row("ffight", FFIGHT),     row("ffightj", FFIGHT),
    row("ffightu", FFIGHTU),
    row("1941", C1941),        row("1941j", C1941),
    row("mercs", MERCS),       row("mercsu", MERCS),       row("mercsj", MERCS),
    row("msword", MSWORD),     row("mswordu", MSWORD),     row("mswordj", MSWORD),
    row("mtwins", MTWINS),     row("chikij", MTWINS),
    row("nemo", NEMO),         row("nemoj", NEMO),
    row("cawing", CAWING),     row("cawingj", CAWING),
    row("sf2", SF2),           row("sf2ua", SF2),          row("sf2ub", SF2),          row("sf2ja", SF2),
    row("sf2ue", SF2UE),
    row("sf2ui", SF2UI),
    row("sf2j", SF2J),
    row("sf2jc", SF2JC),
    row("3wonders", WONDERS3), row("3wonderu", WONDERS3), row("wonder3", WONDERS3),
    row("kod", KOD),           row("kodu", KOD),           row("kodj", KOD),           row("kodb", KOD),
    row("captcomm", CAPTCOMM), row("captcomu", CAPTCOMM),  row("captcomj", CAPTCOMM),
    row("knights", KNIGHTS),   row("knightsu", KNIGHTS),   row("knightsj", KNIGHTS),
    row("sf2ce", SF2CE),       row("sf2ceua", SF2CE),      row("sf2ceub", SF2CE),      row("sf2cej", SF2CE),
    row("sf2rb", SF2CE),       row("sf2rb2", SF2CE),       row("sf2red", SF2CE),       row("sf2v004", SF2CE),
    row("sf2accp2", SF2CE),    row("sf2t", SF2CE),         row("sf2tj", SF2CE),
    row("varth", VARTH),       row("varthu", VARTH),
    row("varthj", VARTHJ),
    row("cworld2j", CWORLD2J),
    row("wof", WOF),           row("wofa", WOF),           row("megaman", WOF),        row("rockmanj", WOF),
    row("pnickj", WOF),
    row("wofu", WOFU),         row("wofj", WOFU),
    row("dino", DINO),         row("dinoj", DINO),
    row("punisher", PUNISHER), row("punishru", PUNISHER),  row("punishrj", PUNISHER),
    row("slammast", SLAMMAST), row("slammasu", SLAMMAST),  row("mbomberj", SLAMMAST),
    row("mbombrd", MBOMBRD),   row("mbombrdj", MBOMBRD),
    row("qad", QAD),
    row("qadj", QADJ),         row("qtono2", QADJ),
    row("pang3", PANG3),       row("pang3j", PANG3),
    row("cps2", CPS2),
    row("ssf2", SSF2),         row("ssf2a", SSF2),         row("ssf2j", SSF2),         row("ssf2jr1", SSF2),
    row("ssf2jr2", SSF2),      row("ssf2tb", SSF2),        row("ssf2tbj", SSF2),
    row("ssf2t", SSF2T),       row("ssf2tu", SSF2T),       row("ssf2ta", SSF2T),       row("ssf2xj", SSF2T),
    row("xmcota", XMCOTA),     row("xmcotah", XMCOTA),     row("xmcotaj", XMCOTA),     row("xmcotaj1", XMCOTA),
    row("xmcotajr", XMCOTA),
    Cps1GameConfig{},
};

// Points into the static table, so nobody frees it.
const Cps1GameConfig* cps1_game_config = nullptr;

// Walks the rows in order and returns the first match. A null name matches nothing and so ends
// with the "cps2" row.
const Cps1GameConfig* cps1_config_lookup(const char* name) {
  const Cps1GameConfig* fallback = nullptr;
  for (const Cps1GameConfig* c = cps1_config_table; c->name != nullptr; c++) {
    if (name != nullptr && std::strcmp(c->name, name) == 0) return c;
    // The fallback is noted during the same walk but returned after the end row, so a match
    // further down still wins over it.
    if (fallback == nullptr && std::strcmp(c->name, "cps2") == 0) fallback = c;
  }
  return fallback;
}

void cps1_find_game_config() {
  // Without a machine or game record the lookup gets a null name, and the pointer is still set to
  // a usable row.
  const GameRecord* game = Machine != nullptr ? Machine->gamedrv : nullptr;
  cps1_game_config = cps1_config_lookup(game != nullptr ? game->name : nullptr);
}
