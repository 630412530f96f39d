// The Neo-Geo game list as the core reads it: the records and their order,
// the BIOS record, the two input sets entry for entry, every ROM table's
// layout, the telling rows, the Home Edition interleave and the -listinfo
// blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "driver.h"
#include "drivers/neogeo/neogeo.h"
#include "drivers/neogeo/neogeo_games.h"
#include "drivers/neogeo/neogeo_inputs.h"
#include "drivers/neogeo/neogeo_machine.h"
#include "info.h"
#include "inptport.h"
#include "machine.h"
#include "msdos/config.h"
#include "msdos/main.h"
#include "region.h"
#include "romload.h"
#include "support/listinfo_text.h"
#include "support/rom_regions.h"
#include "support/romsets.h"

namespace {

using vorn_test::region_coverage;
using vorn_test::RegionView;
using vorn_test::regions_of;

// Held in 32 bits: the largest length checked against it, 64 * MB or 0x4000000, still fits.
constexpr uint32_t MB = 0x100000;

// Walks the pointer array up to its null end mark. The BIOS record and the unlisted records are
// not in that array, so tests of the list alone do not meet them.
std::vector<const GameRecord*> neo_list() {
  std::vector<const GameRecord*> v;
  for (const GameRecord* const* g = neogeo_game_records; *g != nullptr; ++g) v.push_back(*g);
  return v;
}
// The listed records followed by the unlisted ones. The table tests go over this longer list, so a
// set that cannot be picked from the game list still has its ROM table checked.
std::vector<const GameRecord*> all_neo_records() {
  std::vector<const GameRecord*> v = neo_list();
  for (const GameRecord* const* g = neogeo_unlisted_records; *g != nullptr; ++g) v.push_back(*g);
  return v;
}
// Compares the text of the names and searches the unlisted records too. Null when no record has
// the name; expect_table and load assert on that before they use the record.
const GameRecord* find_record(const std::string& name) {
  for (const GameRecord* g : all_neo_records())
    if (name == g->name) return g;
  return nullptr;
}
// Decided by the init function, not by the name or description. ParentsRowsInitsAndFlags ties that
// init to the names in kHomeEditions, and the ROM table tests then choose the expected file layout
// from it.
bool is_home_edition(const GameRecord* g) { return g->driver_init == neo_driver_init_he; }

// The exact order of the 165 records. An index here is also the index in neogeo_game_records and,
// after the CPS records, in game_list, so a new game needs its name at the same place in both.
const std::vector<std::string> kOrder = {
    "nam1975",  "bstars",   "tpgolf",   "mahretsu", "maglord",  "maglordh", "ridhero",  "ridheroh", "alpham2",
    "ncombat",  "cyberlip", "superspy", "mutnat",   "kotm",     "sengoku",  "sengokh",  "burningf", "burningh",
    "lbowling", "gpilots",  "joyjoy",   "bjourney", "quizdais", "lresort",  "eightman", "minasan",  "legendos",
    "2020bb",   "2020bbh",  "socbrawl", "roboarmy", "fatfury1", "fbfrenzy", "bakatono", "crsword",  "trally",
    "kotm2",    "sengoku2", "bstars2",  "quizdai2", "3countb",  "aof",      "samsho",   "tophuntr", "fatfury2",
    "janshin",  "androdun", "ncommand", "viewpoin", "ssideki",  "wh1",      "kof94",    "aof2",     "wh2",
    "fatfursp", "savagere", "fightfev", "ssideki2", "spinmast", "samsho2",  "wh2j",     "wjammers", "karnovr",
    "gururin",  "pspikes2", "fatfury3", "panicbom", "aodk",     "sonicwi2", "zedblade", "galaxyfg", "strhoop",
    "quizkof",  "ssideki3", "doubledr", "pbobblen", "kof95",    "tws96",    "samsho3",  "stakwin",  "pulstar",
    "whp",      "kabukikl", "neobombe", "gowcaizr", "rbff1",    "aof3",     "sonicwi3", "turfmast", "mslug",
    "puzzledp", "mosyougi", "marukodq", "neomrdo",  "sdodgeb",  "goalx3",   "overtop",  "neodrift", "kof96",
    "ssideki4", "kizuna",   "ninjamas", "ragnagrd", "pgoal",    "magdrop2", "samsho4",  "rbffspec", "twinspri",
    "wakuwak7", "stakwin2", "breakers", "miexchng", "kof97",    "magdrop3", "lastblad", "puzzldpr", "irrmaze",
    "popbounc", "shocktro", "shocktrj", "blazstar", "rbff2",    "mslug2",   "kof98",    "lastbld2", "neocup98",
    "breakrev", "shocktr2", "flipshot", "pbobbl2n", "ctomaday", "mslugx",   "kof99",    "kof99p",   "garoup",
    "2020bbhe", "8manhe",   "3cntbthe", "androdhe", "aofhe",    "aso2he",   "bstarshe", "burnfhe",  "cswordhe",
    "cybliphe", "ffuryhe",  "footbfhe", "gpilothe", "joyjoyhe", "kotmhe",   "lbowlhe",  "lresorhe", "mglordhe",
    "mutnathe", "ncombahe", "ncommdhe", "rbarmyhe", "ridherhe", "sgokuhe",  "sgoku2he", "socbrwhe", "supspyhe",
    "topplghe", "trallyhe", "whhe",
};

// Clone name to parent name. A name missing here is expected to hang directly from the BIOS
// record, and that holds for the Home Editions as well: they are sets of their own, not clones of
// the cartridge sets.
const std::map<std::string, std::string> kClones = {
    {"maglordh", "maglord"}, {"ridheroh", "ridhero"},   {"sengokh", "sengoku"},
    {"burningh", "burningf"}, {"2020bbh", "2020bb"},    {"puzzldpr", "puzzledp"},
    {"shocktrj", "shocktro"}, {"breakrev", "breakers"}, {"kof99p", "kof99"},
};

// The 39 sets on neo_machine_raster. mosyougi stays out because it has a machine of its own,
// neo_machine_raster_polled; names in neither place must use the standard machine.
const std::set<std::string> kRaster = {
    "ridhero",  "ridheroh", "sengoku",  "sengokh",  "eightman", "sengoku2", "aof",      "tophuntr",
    "viewpoin", "wh1",      "wh2",      "ssideki2", "spinmast", "wh2j",     "karnovr",  "pspikes2",
    "aodk",     "zedblade", "galaxyfg", "strhoop",  "ssideki3", "doubledr", "samsho3",  "pulstar",
    "turfmast", "sdodgeb",  "ssideki4", "mslug2",   "lastbld2", "neocup98", "kof99",    "kof99p",
    "garoup",   "8manhe",   "aofhe",    "ridherhe", "sgokuhe",  "sgoku2he", "whhe",
};

// The 30 sets that need the Home Edition init and the matching end of their description.
// Membership is independent of kRaster: aofhe and whhe, for instance, are in both.
const std::set<std::string> kHomeEditions = {
    "2020bbhe", "8manhe",   "3cntbthe", "androdhe", "aofhe",    "aso2he",   "bstarshe", "burnfhe",
    "cswordhe", "cybliphe", "ffuryhe",  "footbfhe", "gpilothe", "joyjoyhe", "kotmhe",   "lbowlhe",
    "lresorhe", "mglordhe", "mutnathe", "ncombahe", "ncommdhe", "rbarmyhe", "ridherhe", "sgokuhe",
    "sgoku2he", "socbrwhe", "supspyhe", "topplghe", "trallyhe", "whhe",
};

// ---- neo_shuffle_halves

std::vector<uint8_t> shuffled(std::vector<uint8_t> v, int passes) {
  // The vector is taken by value, so the caller keeps the unshuffled bytes to compare with. The
  // second pass works on the result of the first.
  for (int i = 0; i < passes; i++) neo_shuffle_halves(v.data(), v.size());
  return v;
}

// One pass takes a byte from each half in turn: abcdefgh has the halves abcd and efgh and becomes
// aebfcgdh. In the 16-byte case the first pass gives 0 8 1 9 2 10 and so on, the second 0 4 8 12,
// which is the first byte of each quarter. The lengths 6 and 12 cover halves that are not powers
// of two.
TEST(NeoShuffleHalves, SmallBuffers) {
  struct {
    std::vector<uint8_t> in;
    int passes;
    std::vector<uint8_t> out;
  } cases[] = {
      {{'a', 'b'}, 1, {'a', 'b'}},
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, 1, {'a', 'e', 'b', 'f', 'c', 'g', 'd', 'h'}},
      {{'a', 'b', 'c', 'd', 'e', 'f'}, 1, {'a', 'd', 'b', 'e', 'c', 'f'}},
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'},
       1,
       {'a', 'g', 'b', 'h', 'c', 'i', 'd', 'j', 'e', 'k', 'f', 'l'}},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       2,
       {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15}},
  };
  for (const auto& c : cases) EXPECT_EQ(shuffled(c.in, c.passes), c.out) << c.in.size() << " bytes";
}

// Two passes interleave the four quarters byte by byte.
TEST(NeoShuffleHalves, TwoPassesOverThreeMegabytesInterleaveTheQuarters) {
  // Three times a power of two, the harder of the two kinds of length the sprite regions have. A
  // quarter is 0xC0000 bytes, so output bytes 4 to 7 must be input bytes 1, 0xC0001, 0x180001 and
  // 0x240001.
  const size_t n = 3 * MB;
  std::vector<uint8_t> in(n);
  // The fixed seed makes a failing run repeatable. With random bytes a misplaced one rarely equals
  // the right one, which a short repeating pattern would not ensure.
  std::mt19937 rng(63);
  for (uint8_t& b : in) b = static_cast<uint8_t>(rng());
  const std::vector<uint8_t> out = shuffled(in, 2);
  // Mismatches are counted and checked once at the end; an expectation for each of three million
  // bytes would flood the output on failure.
  size_t wrong = 0;
  for (size_t i = 0; i < n / 4; i++)
    for (size_t q = 0; q < 4; q++) wrong += out[4 * i + q] != in[q * (n / 4) + i];
  EXPECT_EQ(wrong, 0u);
}

// A length of 1 has no halves, and 10 and 20 keep the odd factor 5, while the lengths that pass
// above are a power of two or three times one. EXPECT_EXIT runs the call in a child process, so
// the exit does not end the test program.
TEST(NeoShuffleHalvesDeathTest, LengthWithoutAQuarterEndsWithExitCodeOne) {
  for (size_t n : {1, 10, 20}) {
    std::vector<uint8_t> v(n);
    EXPECT_EXIT(neo_shuffle_halves(v.data(), v.size()), testing::ExitedWithCode(1), "") << n;
  }
}

// An empty buffer is left alone instead of being halved for ever.
TEST(NeoShuffleHalves, EmptyBufferIsLeftAlone) {
  // A real byte gives the call a valid pointer, and its value shows that nothing is written when
  // the length is 0.
  uint8_t byte = 7;
  neo_shuffle_halves(&byte, 0);
  EXPECT_EQ(byte, 7);
}

// Ties the refused lengths above to the game data: a Home Edition set whose sprite region had,
// say, 5 MB would end the program in its init.
TEST(NeoShuffleHalves, EveryHomeEditionSpriteRegionHasALengthItCanInterleave) {
  for (const GameRecord* g : neo_list()) {
    if (!is_home_edition(g)) continue;
    SCOPED_TRACE(g->name);
    uint32_t length = 0;
    for (const RegionView& r : regions_of(g))
      if (r.number == REGION_GFX2) length = r.length;
    // Shifts out the factors of two. 0x300000 has 20 trailing zero bits and leaves 3, 0x200000
    // leaves 1, and a region of 5 MB would leave 5 and fail.
    const uint32_t odd = length >> __builtin_ctz(length);
    EXPECT_TRUE(odd == 1 || odd == 3) << std::hex << length;
    EXPECT_GE(length, MB);
    EXPECT_LE(length, 8 * MB);
  }
}

// ---- Lists

TEST(NeoGameList, RecordsInOrderAfterTheCpsFamilies) {
  // Comparing whole vectors checks the number of records, their names and their order in one step.
  std::vector<std::string> names;
  for (const GameRecord* g : neo_list()) names.push_back(g->name);
  EXPECT_EQ(names, kOrder);

  // The CPS families come first in game_list, so their count is where the Neo-Geo records begin.
  // It is counted here, not written down, so that a new CPS game does not break this test.
  size_t cps = 0;
  for (const GameRecord* const* g = cps1_game_records; *g; ++g) cps++;
  for (const GameRecord* const* g = cps2_game_records; *g; ++g) cps++;
  // Asserted before the loop because the loop indexes game_list up to cps + kOrder.size() - 1. The
  // loop compares pointers: the list must hold the same record objects, not equal copies.
  ASSERT_EQ(size_t(game_list_count()), cps + kOrder.size());
  for (size_t i = 0; i < kOrder.size(); i++) EXPECT_EQ(game_list[cps + i], neogeo_game_records[i]) << i;
}

TEST(NeoGameList, ParentsRowsInitsAndFlags) {
  // Name to place in the list, used to check that a parent stands before its clones.
  std::map<std::string, size_t> position;
  for (size_t i = 0; i < kOrder.size(); i++) position[kOrder[i]] = i;
  // The totals catch what the checks on one record cannot, such as a name in kRaster or kClones
  // that matches no record.
  int standard = 0, raster = 0, polled = 0, home = 0, clones = 0;
  for (const GameRecord* g : neo_list()) {
    SCOPED_TRACE(g->name);
    EXPECT_STREQ(g->source_file, "src/drivers/neogeo");
    EXPECT_EQ(g->flags, 0u);
    const auto clone = kClones.find(g->name);
    if (clone != kClones.end()) {
      clones++;
      // Asserted because the next lines read through the parent.
      ASSERT_NE(g->parent, nullptr);
      EXPECT_EQ(g->parent->name, clone->second);
      // The chain is exactly clone, parent game, BIOS record; a clone of a clone would fail here.
      EXPECT_EQ(g->parent->parent, &neogeo_bios_record);
      EXPECT_LT(position[clone->second], position[g->name]);
    } else {
      EXPECT_EQ(g->parent, &neogeo_bios_record);
    }
    const std::string name = g->name;
    // Tested before the raster set, so the one game with the polled machine is counted apart from
    // both other groups.
    if (name == "mosyougi") {
      EXPECT_EQ(g->machine, &neo_machine_raster_polled);
      polled++;
    } else if (kRaster.count(name)) {
      EXPECT_EQ(g->machine, &neo_machine_raster);
      raster++;
    } else {
      EXPECT_EQ(g->machine, &neo_machine_standard);
      standard++;
    }
    const bool he = kHomeEditions.count(name) != 0;
    EXPECT_EQ(g->driver_init, he ? neo_driver_init_he : neo_driver_init);
    home += he;
    // Compares addresses: the games must share one of two input arrays, and irrmaze is the only
    // one with the second.
    EXPECT_EQ(g->input_ports, name == "irrmaze" ? input_ports_irrmaze.data() : input_ports_neogeo.data());
    // atoi stops at the first character that is not a digit, so a year such as 199? reads as 199
    // and fails the lower bound. The length check rejects extra characters after four good digits.
    const int year = std::atoi(g->year);
    EXPECT_EQ(std::strlen(g->year), 4u);
    EXPECT_GE(year, 1990);
    EXPECT_LE(year, 1999);
    ASSERT_NE(g->manufacturer, nullptr);
    EXPECT_NE(g->manufacturer[0], '\0');
  }
  // The three machine counts add up to the 165 records of kOrder. The Home Edition and clone
  // counts cut across them, so these two are no part of that sum.
  EXPECT_EQ(standard, 125);
  EXPECT_EQ(raster, 39);
  EXPECT_EQ(polled, 1);
  EXPECT_EQ(home, 30);
  EXPECT_EQ(clones, 9);
}

// Descriptions must differ from those of the CPS games too, so this first loop runs over game_list
// and not only over the Neo-Geo part.
TEST(NeoGameList, DescriptionsUniqueOverTheWholeList) {
  const std::string suffix = " - Home Edition";
  std::set<std::string> seen;
  for (const GameRecord* const* g = game_list; *g; ++g) {
    ASSERT_NE((*g)->description, nullptr) << (*g)->name;
    // insert reports false in second when the text is already in the set, so the failure names the
    // later of the two games.
    EXPECT_TRUE(seen.insert((*g)->description).second) << (*g)->description;
  }
  for (const GameRecord* g : neo_list()) {
    const std::string d = g->description;
    // The size test comes first because d.size() - suffix.size() would wrap round for a shorter
    // description. It also refuses a description that is nothing but the suffix.
    const bool ends = d.size() > suffix.size() && d.compare(d.size() - suffix.size(), suffix.size(), suffix) == 0;
    EXPECT_EQ(ends, kHomeEditions.count(g->name) != 0) << d;
  }
}

// The record is the parent of the games but no game itself: its own parent is the empty record,
// which ends the chain. It must not appear in game_list, and -listinfo shows it as a resource
// block instead.
TEST(NeoGameList, BiosRecordOutsideTheList) {
  const GameRecord& b = neogeo_bios_record;
  EXPECT_STREQ(b.source_file, "src/drivers/neogeo");
  EXPECT_EQ(b.parent, &empty_game_record);
  EXPECT_STREQ(b.name, "neogeo");
  EXPECT_STREQ(b.description, "Neo-Geo");
  EXPECT_STREQ(b.year, "1990");
  EXPECT_STREQ(b.manufacturer, "SNK");
  EXPECT_EQ(b.machine, &neo_machine_standard);
  EXPECT_EQ(b.input_ports, input_ports_neogeo.data());
  EXPECT_EQ(b.driver_init, neo_driver_init);
  EXPECT_EQ(b.flags, 0x4000u);
  for (const GameRecord* const* g = game_list; *g; ++g) EXPECT_NE(*g, &b);
}

TEST(NeoGameList, UnlistedRecords) {
  struct {
    const char* name;
    const char* description;
    const char* manufacturer;
  } cases[] = {
      {"preisle2", "Prehistoric Isle 2", "SNK / Yumekobo"},
      {"ganryu", "Musashi Ganryuuki", "Visco"},
  };
  // Steps through neogeo_unlisted_records beside the cases, so their order counts. After the loop
  // it is 2, the place where the null end mark must stand.
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRecord* g = neogeo_unlisted_records[i++];
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->name, c.name);
    EXPECT_STREQ(g->description, c.description);
    EXPECT_STREQ(g->year, "1999");
    EXPECT_STREQ(g->manufacturer, c.manufacturer);
    EXPECT_STREQ(g->source_file, "src/drivers/neogeo");
    EXPECT_EQ(g->parent, &neogeo_bios_record);
    EXPECT_EQ(g->machine, &neo_machine_standard);
    EXPECT_EQ(g->input_ports, input_ports_neogeo.data());
    EXPECT_EQ(g->driver_init, neo_driver_init);
    EXPECT_EQ(g->flags, GAME_FLAG_NOT_WORKING);
    for (const GameRecord* const* l = game_list; *l; ++l) EXPECT_NE(*l, g);
    bool fuzzy = false;
    // The name is not in the list, so a hit can only be a near one and the fuzzy flag must be set.
    const int chosen = choose_game_by_name(c.name, &fuzzy);
    EXPECT_TRUE(fuzzy);
    // A negative result means that no name was near enough. Both outcomes pass, as long as the
    // unlisted game itself is not chosen.
    if (chosen >= 0) {
      EXPECT_STRNE(game_list[chosen]->name, c.name);
    }
  }
  EXPECT_EQ(neogeo_unlisted_records[i], nullptr);
}

// ---- Input sets

const char* const DEFAULT_NAME = "<the type's name>";

// The expected fields of one InputPortDef. The name has three forms: null for none, DEFAULT_NAME
// for the mark that the type supplies the name, or the text itself.
struct Entry {
  uint16_t mask;
  uint16_t value;
  uint32_t type;
  const char* name;
};
// Opens a new port. The entries after it belong to that port until the next start or the end
// entry.
Entry start() { return {0, 0, PORT_START, nullptr}; }
// An active-low input: the default equals the mask, so the bits read 1 at rest. low(0x10, type)
// expects mask 0x10 and value 0x10.
Entry low(uint16_t mask, uint32_t type, const char* name = DEFAULT_NAME) { return {mask, mask, type, name}; }
// Bits that rest at 0, the opposite of low, with no input behind them.
Entry high(uint16_t mask) { return {mask, 0, IPT_UNKNOWN, DEFAULT_NAME}; }
// An extension of the entry just before it, so its place in the list matters. The mask field
// carries the key code and the value field CODE_NONE, instead of bits of the port.
Entry codes(ControlCode key) { return {uint16_t(key), uint16_t(CODE_NONE), IPT_CODE_EXTENSION, nullptr}; }
// The switch as a whole: the mask names its bits and def the setting it starts with. The setting
// entries that follow belong to it and must include that value.
Entry dipname(uint16_t mask, uint16_t def, const char* name) { return {mask, def, IPT_DIPSWITCH_NAME, name}; }
Entry setting(uint16_t value, const char* name) { return {0, value, IPT_DIPSWITCH_SETTING, name}; }

// N comes from the array's type, so the compiled number of entries is compared with the expected
// one. The size is asserted first because the loop indexes both lists with the same i.
template <size_t N>
void expect_entries(const std::array<InputPortDef, N>& got, const std::vector<Entry>& want) {
  ASSERT_EQ(N, want.size());
  for (size_t i = 0; i < N; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].mask, want[i].mask);
    EXPECT_EQ(got[i].default_value, want[i].value);
    EXPECT_EQ(got[i].type, want[i].type);
    // Compared as a pointer, so DEFAULT_NAME works as a mark and its text never matters. It must
    // be tested before the string comparison, which would otherwise look for that text in the
    // table.
    if (want[i].name == DEFAULT_NAME)
      EXPECT_EQ(got[i].name, IP_NAME_DEFAULT);
    else if (want[i].name == nullptr)
      EXPECT_EQ(got[i].name, nullptr);
    else
      EXPECT_STREQ(got[i].name, want[i].name);
  }
}

// The player flag is combined with each type, so both sticks share one layout of eight bits, all
// active low.
std::vector<Entry> stick_port(uint32_t player) {
  return {start(),
          low(0x01, IPT_JOYSTICK_UP | player),
          low(0x02, IPT_JOYSTICK_DOWN | player),
          low(0x04, IPT_JOYSTICK_LEFT | player),
          low(0x08, IPT_JOYSTICK_RIGHT | player),
          low(0x10, IPT_BUTTON1 | player),
          low(0x20, IPT_BUTTON2 | player),
          low(0x40, IPT_BUTTON3 | player),
          low(0x80, IPT_BUTTON4 | player)};
}
// The two SELECT inputs have type 0 and a name of their own, so a codes entry right after each
// gives its key. Bits 0x10 and 0x20 share one entry while 0x40 and 0x80 have one each, and the
// number of entries counts here.
std::vector<Entry> starts_port() {
  return {start(),  low(0x01, IPT_START1), low(0x02, 0, "SELECT 1"), codes(32),
          low(0x04, IPT_START2), low(0x08, 0, "SELECT 2"), codes(33), low(0x30, IPT_UNKNOWN),
          low(0x40, IPT_UNKNOWN), low(0x80, IPT_UNKNOWN)};
}
// The COMM switch takes three bits. Off sets them all, 0x38; the numbers clear 0x08 and count down
// in the upper two, so 0x30 is 1, 0x20 is 2 and 0x00 is 4.
std::vector<Entry> dips_port() {
  return {start(),
          dipname(0x01, 0x01, "Test Switch"), setting(0x01, "Off"), setting(0x00, "On"),
          dipname(0x02, 0x02, "Coin Chutes?"), setting(0x00, "1?"), setting(0x02, "2?"),
          dipname(0x04, 0x04, "Autofire (in some games)"), setting(0x04, "Off"), setting(0x00, "On"),
          dipname(0x38, 0x38, "COMM Setting"), setting(0x38, "Off"), setting(0x30, "1"), setting(0x20, "2"),
          setting(0x10, "3"), setting(0x00, "4"),
          dipname(0x40, 0x40, "Free Play"), setting(0x40, "Off"), setting(0x00, "On"),
          dipname(0x80, 0x80, "Freeze"), setting(0x80, "Off"), setting(0x00, "On")};
}
// Has no start of its own: it continues the port the caller has just opened. The default is 0x02,
// Europe.
std::vector<Entry> territory() {
  return {dipname(0x03, 0x02, "Territory"), setting(0x00, "Japan"), setting(0x01, "USA"), setting(0x02, "Europe")};
}
// One axis in a port of its own: all eight bits, resting at 0x7f near the middle and reversed. The
// extension entry packs two numbers above its type, 10 from bit 8 and 20 from bit 16, which
// together add 0x140A00.
std::vector<Entry> track(uint32_t axis) {
  return {start(), {0xff, 0x7f, axis | IPF_REVERSE, DEFAULT_NAME}, {0, 0, IPT_EXTENSION | (10 << 8) | (20 << 16), DEFAULT_NAME}};
}
// Lets the expected sets be written as a sum of ports. The order of the operands is the order of
// the entries, and the left side is taken by value so that it can grow into the result.
std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Seven ports: the two sticks, the start buttons, the switches, the coins, the territory with the
// machine mode, and the port with the test switch.
TEST(NeoInputSets, StandardEntryForEntry) {
  const std::vector<Entry> want =
      stick_port(IPF_PLAYER1) + stick_port(IPF_PLAYER2) + starts_port() + dips_port() +
      std::vector<Entry>{start(), low(0x01, IPT_COIN1), low(0x02, IPT_COIN2), low(0x04, IPT_SERVICE1),
                         low(0x20, IPT_UNKNOWN), start()} +
      territory() +
      std::vector<Entry>{dipname(0x04, 0x04, "Machine Mode"), setting(0x00, "Home"), setting(0x04, "Arcade"),
                         start(), high(0x01), high(0x02), high(0x04), high(0x08), high(0x10), high(0x20),
                         low(0x40, IPT_UNKNOWN), low(0x80, 0, "Test Switch"), codes(47),
                         {0, 0, IPT_END, nullptr}};
  expect_entries(input_ports_neogeo, want);
}

// The horizontal axis and the buttons take the places of the two sticks, and the vertical axis
// comes last. The ports between, from the start buttons to the test switch, so keep the numbers 2
// to 6 they have in the standard set. Machine Mode is absent, and bit 0x40 of port 6 rests at 0
// here, not at 1.
TEST(NeoInputSets, IrrmazeEntryForEntry) {
  const std::vector<Entry> want =
      track(IPT_TRACKBALL_X) +
      std::vector<Entry>{start(), low(0x01, IPT_UNKNOWN), low(0x02, IPT_UNKNOWN), low(0x04, IPT_UNKNOWN),
                         low(0x08, IPT_UNKNOWN), low(0x10, IPT_BUTTON1), low(0x20, IPT_BUTTON2),
                         low(0x40, IPT_BUTTON1 | IPF_PLAYER2), low(0x80, IPT_BUTTON2 | IPF_PLAYER2)} +
      starts_port() + dips_port() +
      std::vector<Entry>{start(), low(0x01, IPT_COIN1), low(0x02, IPT_COIN2), low(0x04, IPT_SERVICE1), start()} +
      territory() +
      std::vector<Entry>{start(), high(0x01), high(0x02), high(0x04), high(0x08), high(0x10), high(0x20),
                         high(0x40), low(0x80, 0, "Test Switch"), codes(47)} +
      track(IPT_TRACKBALL_Y) + std::vector<Entry>{{0, 0, IPT_END, nullptr}};
  expect_entries(input_ports_irrmaze, want);
}

// ---- ROM tables

std::vector<const RomModule*> files_of(const RomModule* region) {
  // The file entries of one region in table order. The order matters to the callers: sprite files
  // are paired by it, and a later file may load over an earlier one.
  std::vector<const RomModule*> v;
  for (const RomModule* f = romlist_file_start(region); f; f = romlist_file_advance(f)) v.push_back(f);
  return v;
}
// The pieces in which one file is loaded. More than one means that parts of the file go to
// different places, as with the Home Edition halves or an exchanged 2 MB program.
std::vector<const RomModule*> chunks_of(const RomModule* file) {
  std::vector<const RomModule*> v;
  for (const RomModule* c = romlist_chunk_start(file); c; c = romlist_chunk_advance(c)) v.push_back(c);
  return v;
}
// The load form of 68000 code from a word-wide ROM: bytes taken in pairs, each pair exchanged.
constexpr uint32_t kWordSwap = ROM_GROUPWORD | ROM_REVERSE;
// The length field of an entry also carries the load flags; masking the length away leaves these
// alone.
uint32_t load_flags(const RomModule* e) { return e->length & ~ROM_LENGTH_MASK; }

// The length is that of the whole file, over all its pieces, while the offset is that of the first
// piece only.
void expect_file(const RomModule* f, const char* name, uint32_t offset, uint64_t length, uint32_t crc) {
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->name, name);
  EXPECT_EQ(f->offset, offset) << name;
  EXPECT_EQ(romlist_file_length(f), length) << name;
  EXPECT_EQ(f->crc, crc) << name;
}

// The region order is part of the check because -listinfo prints the rows in table order. As in
// the tables and listings below, 0x81 is cpu1, 0x89 gfx1, 0x9a user1, 0x82 cpu2, 0x92 sound1, 0x93
// sound2 and 0x8a gfx2.
TEST(NeoRomTables, RegionsInOrderWithTheBoardFiles) {
  for (const GameRecord* g : all_neo_records()) {
    SCOPED_TRACE(g->name);
    const std::vector<RegionView> r = regions_of(g);
    std::vector<int> numbers;
    for (const RegionView& v : r) numbers.push_back(v.number);
    // Seven regions mean that the set has the extra 0x93. The count only chooses the expected
    // list; a table of five regions, for example, is compared with the list of six and fails.
    const bool deltat = numbers.size() == 7;
    const std::vector<int> want = deltat ? std::vector<int>{0x81, 0x89, 0x9a, 0x82, 0x92, 0x93, 0x8a}
                                         : std::vector<int>{0x81, 0x89, 0x9a, 0x82, 0x92, 0x8a};
    // Asserted because the checks below take the regions by position, r[0] to r[3] and the last.
    ASSERT_EQ(numbers, want);
    // The 0x20 on both sample regions is what the listing shows as soundonly, and the 0x5 on the
    // BIOS region is printed there as it is.
    const std::map<int, uint32_t> flags = {{0x81, 0}, {0x89, 0}, {0x9a, 0x5}, {0x82, 0}, {0x92, 0x20},
                                           {0x93, 0x20}, {0x8a, 0}};
    for (const RegionView& v : r) EXPECT_EQ(rom_region_flags(v.entry), flags.at(v.number)) << std::hex << v.number;

    EXPECT_GE(r[0].length, MB);
    EXPECT_LE(r[0].length, 9 * MB);
    EXPECT_GE(r.back().length, MB);
    EXPECT_LE(r.back().length, 64 * MB);

    // Fix: the game's at 0, the board's at 0x20000.
    EXPECT_EQ(r[1].length, 0x40000u);
    // The game's fix file has 64 or 128 KB. Even the larger one ends at 0x20000, exactly where the
    // board's begins.
    const auto fix = files_of(r[1].entry);
    ASSERT_EQ(fix.size(), 2u);
    EXPECT_EQ(fix[0]->offset, 0u);
    EXPECT_TRUE(romlist_file_length(fix[0]) == 0x10000 || romlist_file_length(fix[0]) == 0x20000);
    expect_file(fix[1], "ng-sfix.rom", 0x20000, 0x20000, 0x354029fc);

    EXPECT_EQ(r[2].length, 0x20000u);
    const auto bios = files_of(r[2].entry);
    ASSERT_EQ(bios.size(), 1u);
    // irrmaze brings a BIOS of its own; the file still has the same size, place and load form.
    if (std::strcmp(g->name, "irrmaze") == 0)
      expect_file(bios[0], "im_bios.rom", 0, 0x20000, 0x853e6b96);
    else
      expect_file(bios[0], "neo-geo.rom", 0, 0x20000, 0x9036d879);
    EXPECT_EQ(load_flags(bios[0]), kWordSwap);

    // Sound: the sound BIOS, then the game's program over it.
    EXPECT_EQ(r[3].length, 0x40000u);
    // The order decides the contents, because both files start at 0 and the later one wins. After
    // a game file of 0x10000 bytes the upper half of the sound BIOS stays in place; one of 0x20000
    // bytes covers it whole.
    const auto sound = files_of(r[3].entry);
    ASSERT_EQ(sound.size(), 2u);
    expect_file(sound[0], "ng-sm1.rom", 0, 0x20000, 0x97cf998b);
    EXPECT_EQ(sound[1]->offset, 0u);
    EXPECT_TRUE(romlist_file_length(sound[1]) == 0x10000 || romlist_file_length(sound[1]) == 0x20000);
  }
}

// Every byte a file brings lands once inside its region; sample and sprite
// regions are filled, the program from 0 without gaps.
TEST(NeoRomTables, FilesFillTheirRegionsWithoutOverlap) {
  for (const GameRecord* g : all_neo_records()) {
    SCOPED_TRACE(g->name);
    for (const RegionView& r : regions_of(g)) {
      if (r.number == REGION_CPU2) continue;  // the game's sound program lies over the sound BIOS
      // One counter for each byte of the region, raised when a file's piece lands on it.
      const std::vector<int> hits = region_coverage(r.entry, g->name);
      uint64_t loaded = 0;
      for (const RomModule* f : files_of(r.entry)) loaded += romlist_file_length(f);
      // twice finds overlaps, filled counts the bytes reached at least once, and prefix is the
      // unbroken run of single hits from 0. With no overlap, filled equals loaded only if no byte
      // of a file is lost.
      size_t twice = 0, filled = 0, prefix = 0;
      for (int h : hits) {
        twice += h > 1;
        filled += h > 0;
      }
      while (prefix < hits.size() && hits[prefix] == 1) prefix++;
      EXPECT_EQ(twice, 0u) << std::hex << r.number;
      EXPECT_EQ(filled, loaded) << std::hex << r.number;
      // A program may be smaller than its region. nam1975 loads 0x80000 bytes into 1 MB, so the
      // run from 0 must be 0x80000 long and the rest may stay empty.
      if (r.number == REGION_CPU1) {
        EXPECT_EQ(prefix, loaded);
      }
      // These regions must have the size of their files: nam1975's six sprite files of 0x80000
      // bytes make up its 0x300000 exactly.
      if (r.number == REGION_SOUND1 || r.number == REGION_SOUND2 || r.number == REGION_GFX2) {
        EXPECT_EQ(filled, hits.size()) << std::hex << r.number;
      }
    }
  }
}

TEST(NeoRomTables, ProgramAndSpriteFilesLoadInTheirForms) {
  for (const GameRecord* g : all_neo_records()) {
    SCOPED_TRACE(g->name);
    const bool he = is_home_edition(g);
    const std::vector<RegionView> r = regions_of(g);
    // Where the next program file should begin; it grows by each whole file, whatever pieces the
    // file is split into.
    uint32_t slot = 0;
    for (const RomModule* f : files_of(r[0].entry)) {
      const auto c = chunks_of(f);
      const uint64_t length = romlist_file_length(f);
      if (he) {
        // The first half of the file goes to the odd bytes and the second half to the even ones. A
        // file of 0x80000 bytes at slot 0 puts its first 0x40000 bytes at 1, 3, 5 and the others
        // at 0, 2, 4, and together they fill 0x80000 bytes.
        ASSERT_EQ(c.size(), 2u) << f->name;
        EXPECT_EQ(c[0]->offset, slot + 1);
        EXPECT_EQ(c[1]->offset, slot);
        EXPECT_EQ(rom_entry_length(c[0]), length / 2);
        EXPECT_EQ(load_flags(c[0]), ROM_SKIP(1));
      } else if (c.size() == 2) {
        // One 2 MB file: its second megabyte is the fixed one at 0, its
        // first the bank.
        EXPECT_EQ(length, 2 * MB) << f->name;
        EXPECT_EQ(c[0]->offset, slot + MB) << f->name;
        EXPECT_EQ(c[1]->offset, slot) << f->name;
        EXPECT_EQ(rom_entry_length(c[0]), MB) << f->name;
        EXPECT_EQ(load_flags(f), kWordSwap);
      } else {
        ASSERT_EQ(c.size(), 1u) << f->name;
        EXPECT_EQ(f->offset, slot);
        EXPECT_EQ(load_flags(f), kWordSwap);
      }
      slot += uint32_t(length);
    }
    const RegionView& sprites = r.back();
    const auto files = files_of(sprites.entry);
    // Where the next sprite file or pair should begin. In a Home Edition it moves within the lower
    // half of the region only.
    uint32_t place = 0;
    for (size_t i = 0; i < files.size(); i++) {
      const RomModule* f = files[i];
      const auto c = chunks_of(f);
      const uint64_t length = romlist_file_length(f);
      if (he) {
        // Each half of a file goes to the same place in its half of the region, so place grows by
        // half the file. In a region of 0x300000 the second file of 0x80000 bytes starts at
        // 0x40000 and continues at 0x1C0000. The init's two shuffle passes rely on this layout.
        ASSERT_EQ(c.size(), 2u) << f->name;
        EXPECT_EQ(c[0]->offset, place);
        EXPECT_EQ(c[1]->offset, place + sprites.length / 2);
        EXPECT_EQ(rom_entry_length(c[0]), length / 2);
        EXPECT_EQ(load_flags(f), 0u);
        place += uint32_t(length / 2);
      } else {
        // Cartridge sprite files come in pairs, the first on the even bytes and the second on the
        // odd ones. nam1975 has its first pair at 0 and 1 and its second at 0x100000 and 0x100001.
        ASSERT_EQ(c.size(), 1u) << f->name;
        EXPECT_EQ(load_flags(f), ROM_SKIP(1));
        EXPECT_EQ(f->offset, place + (i & 1)) << f->name;
        // Only after the second file of a pair does place move on, by both lengths. The two must
        // be equally long, or one kind of byte would be left with gaps.
        if (i & 1) {
          EXPECT_EQ(length, romlist_file_length(files[i - 1])) << "pair of " << f->name;
          place += uint32_t(2 * length);
        }
      }
    }
    if (!he) {
      EXPECT_EQ(files.size() % 2, 0u);
    }
  }
}

// A program in one 2 MB file always has its halves exchanged; a program of
// two files has the second from 1 MB on, the bank.
TEST(NeoRomTables, ProgramsAboveOneMegabyteKeepTheirFixedMegabyteAtZero) {
  for (const GameRecord* g : all_neo_records()) {
    if (is_home_edition(g)) continue;
    SCOPED_TRACE(g->name);
    const auto files = files_of(regions_of(g)[0].entry);
    // Only a single file of exactly 2 MB is meant here. The places of its two pieces are checked
    // in the test above; this one makes sure that such a file is not loaded in one piece.
    if (files.size() == 1 && romlist_file_length(files[0]) == 2 * MB) {
      EXPECT_EQ(chunks_of(files[0]).size(), 2u);
    }
  }
  // The counterpart: with two files the fixed megabyte already comes first, so each is loaded
  // whole and in order.
  const RomModule* samsho = regions_of(find_record("samsho"))[0].entry;
  EXPECT_EQ(regions_of(find_record("samsho"))[0].length, 2 * MB);
  const auto files = files_of(samsho);
  ASSERT_EQ(files.size(), 2u);
  expect_file(files[0], "samsh_p1.rom", 0, MB, 0);
  expect_file(files[1], "samsh_p2.rom", MB, MB, 0);
}

// Sets whose cartridge has its Delta-T samples apart, and sets whose sample
// files are one space for ADPCM-A and Delta-T.
TEST(NeoRomTables, DeltaTRegionOnlyWhereTheCartridgeKeepsItApart) {
  // Both kinds are named explicitly because RegionsInOrderWithTheBoardFiles accepts six or seven
  // regions and cannot tell which a set should have.
  const struct {
    const char* name;
    bool apart;
  } cases[] = {{"nam1975", true},   {"fatfury1", true}, {"trally", true},   {"kotm2", false},
               {"sengoku2", false}, {"3countb", false}, {"aof", false},     {"samsho", false},
               {"fatfury2", false}, {"viewpoin", false}, {"wh1", false},    {"fatfursp", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RegionView> r = regions_of(find_record(c.name));
    bool apart = false;
    for (const RegionView& v : r) apart = apart || v.number == REGION_SOUND2;
    EXPECT_EQ(apart, c.apart);
  }
}

// The BIOS record's own table.
TEST(NeoRomTables, BiosSetTable) {
  // The order differs from the games' tables: BIOS, sound, then fix. The sizes are the same as in
  // the games, and the fix file already stands at 0x20000, where the games' tables also put it.
  const std::vector<RegionView> r = regions_of(&neogeo_bios_record);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].number, 0x9a);
  EXPECT_EQ(r[0].length, 0x20000u);
  EXPECT_EQ(rom_region_flags(r[0].entry), 0x5u);
  EXPECT_EQ(r[1].number, 0x82);
  EXPECT_EQ(r[1].length, 0x40000u);
  EXPECT_EQ(r[2].number, 0x89);
  EXPECT_EQ(r[2].length, 0x40000u);
  const auto bios = files_of(r[0].entry), sound = files_of(r[1].entry), fix = files_of(r[2].entry);
  ASSERT_EQ(bios.size(), 1u);
  ASSERT_EQ(sound.size(), 1u);
  ASSERT_EQ(fix.size(), 1u);
  expect_file(bios[0], "neo-geo.rom", 0, 0x20000, 0x9036d879);
  EXPECT_EQ(load_flags(bios[0]), kWordSwap);
  expect_file(sound[0], "ng-sm1.rom", 0, 0x20000, 0x97cf998b);
  expect_file(fix[0], "ng-sfix.rom", 0x20000, 0x20000, 0x354029fc);
}

// One row of a telling table: a region (name null) or a file with its first
// chunk's offset and load flags and the whole file's length.
struct Row {
  int region;
  uint32_t region_length;
  const char* name;
  uint32_t offset;
  uint32_t length;
  uint32_t crc;
  uint32_t flags;
};

// Flattens the record's table into rows, a region row followed by its files, and compares them in
// order. The sizes are asserted first because got and want share the index.
void expect_table(const GameRecord* g, const std::vector<Row>& want) {
  ASSERT_NE(g, nullptr);
  std::vector<Row> got;
  for (const RegionView& r : regions_of(g)) {
    got.push_back({r.number, r.length, nullptr, 0, 0, 0, 0});
    for (const RomModule* f : files_of(r.entry))
      got.push_back({r.number, r.length, f->name, f->offset, uint32_t(romlist_file_length(f)), f->crc, load_flags(f)});
  }
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].region, want[i].region);
    EXPECT_EQ(got[i].region_length, want[i].region_length);
    // A region row has only a number and a length to compare. The check that the other side is a
    // region row as well comes before the row is left, and the string comparison below never
    // receives an expected null.
    if (want[i].name == nullptr) {
      EXPECT_EQ(got[i].name, nullptr);
      continue;
    }
    EXPECT_STREQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].offset, want[i].offset);
    EXPECT_EQ(got[i].length, want[i].length);
    EXPECT_EQ(got[i].crc, want[i].crc);
    EXPECT_EQ(got[i].flags, want[i].flags);
  }
}

constexpr uint32_t SKIP1 = ROM_SKIP(1);

// Covers a set with its Delta-T samples apart: one file in 0x92 and three in 0x93, each 0x80000
// after the one before. The program fills only the first half of its region.
TEST(NeoRomTables, Nam1975EntryForEntry) {
  const uint32_t K512 = 0x80000;
  expect_table(find_record("nam1975"),
               {
                   {0x81, MB, nullptr, 0, 0, 0, 0},
                   {0x81, MB, "nam_p1.rom", 0, K512, 0xcc9fc951, kWordSwap},
                   {0x89, 0x40000, nullptr, 0, 0, 0, 0},
                   {0x89, 0x40000, "nam_s1.rom", 0, 0x10000, 0x8ded55a5, 0},
                   {0x89, 0x40000, "ng-sfix.rom", 0x20000, 0x20000, 0x354029fc, 0},
                   {0x9a, 0x20000, nullptr, 0, 0, 0, 0},
                   {0x9a, 0x20000, "neo-geo.rom", 0, 0x20000, 0x9036d879, kWordSwap},
                   {0x82, 0x40000, nullptr, 0, 0, 0, 0},
                   {0x82, 0x40000, "ng-sm1.rom", 0, 0x20000, 0x97cf998b, 0},
                   {0x82, 0x40000, "nam_m1.rom", 0, 0x10000, 0xcd088502, 0},
                   {0x92, K512, nullptr, 0, 0, 0, 0},
                   {0x92, K512, "nam_v11.rom", 0, K512, 0xa7c3d5e5, 0},
                   {0x93, 0x180000, nullptr, 0, 0, 0, 0},
                   {0x93, 0x180000, "nam_v21.rom", 0, K512, 0x55e670b3, 0},
                   {0x93, 0x180000, "nam_v22.rom", 0x80000, K512, 0xab0d8368, 0},
                   {0x93, 0x180000, "nam_v23.rom", 0x100000, K512, 0xdf468e28, 0},
                   {0x8a, 0x300000, nullptr, 0, 0, 0, 0},
                   {0x8a, 0x300000, "nam_c1.rom", 0, K512, 0x32ea98e1, SKIP1},
                   {0x8a, 0x300000, "nam_c2.rom", 1, K512, 0xcbc4064c, SKIP1},
                   {0x8a, 0x300000, "nam_c3.rom", 0x100000, K512, 0x0151054c, SKIP1},
                   {0x8a, 0x300000, "nam_c4.rom", 0x100001, K512, 0x0a32570d, SKIP1},
                   {0x8a, 0x300000, "nam_c5.rom", 0x200000, K512, 0x90b74cc2, SKIP1},
                   {0x8a, 0x300000, "nam_c6.rom", 0x200001, K512, 0xe62bed58, SKIP1},
               });
}

// The sprite rows are 0x40000 apart although each file has 0x80000 bytes, because a row shows the
// place of the first piece only. The program row has offset 1 for the same reason: its first piece
// goes to the odd bytes.
TEST(NeoRomTables, Home2020bbEntryForEntry) {
  const uint32_t K512 = 0x80000;
  expect_table(find_record("2020bbhe"),
               {
                   {0x81, MB, nullptr, 0, 0, 0, 0},
                   {0x81, MB, "n046001a.038", 1, K512, 0xefb016a2, SKIP1},
                   {0x89, 0x40000, nullptr, 0, 0, 0, 0},
                   {0x89, 0x40000, "n046001a.378", 0, 0x20000, 0x7015b8fc, 0},
                   {0x89, 0x40000, "ng-sfix.rom", 0x20000, 0x20000, 0x354029fc, 0},
                   {0x9a, 0x20000, nullptr, 0, 0, 0, 0},
                   {0x9a, 0x20000, "neo-geo.rom", 0, 0x20000, 0x9036d879, kWordSwap},
                   {0x82, 0x40000, nullptr, 0, 0, 0, 0},
                   {0x82, 0x40000, "ng-sm1.rom", 0, 0x20000, 0x97cf998b, 0},
                   {0x82, 0x40000, "n046001a.4f8", 0, 0x20000, 0xbf755068, 0},
                   {0x92, 0x200000, nullptr, 0, 0, 0, 0},
                   {0x92, 0x200000, "n046001a.1f8", 0, K512, 0x33e7886e, 0},
                   {0x92, 0x200000, "n046001a.1fc", 0x80000, K512, 0xe7ca3882, 0},
                   {0x92, 0x200000, "n046001b.1f8", 0x100000, K512, 0x3cf9a433, 0},
                   {0x92, 0x200000, "n046001b.1fc", 0x180000, K512, 0x88b10192, 0},
                   {0x8a, 0x300000, nullptr, 0, 0, 0, 0},
                   {0x8a, 0x300000, "n046001a.538", 0, K512, 0x746bf48a, 0},
                   {0x8a, 0x300000, "n046001a.53c", 0x40000, K512, 0x57bdcec0, 0},
                   {0x8a, 0x300000, "n046001b.538", 0x80000, K512, 0x0b054a38, 0},
                   {0x8a, 0x300000, "n046001a.638", 0xc0000, K512, 0x5c123d9c, 0},
                   {0x8a, 0x300000, "n046001a.63c", 0x100000, K512, 0x2f4bb615, 0},
                   {0x8a, 0x300000, "n046001b.638", 0x140000, K512, 0xb2a86447, 0},
               });
  // The second halves: the program's on the even bytes from 0, each sprite
  // file's at its place in the upper half.
  for (const RegionView& r : regions_of(find_record("2020bbhe"))) {
    // Only the program and the sprites are split into halves, so the other regions are left out of
    // the check for two pieces.
    if (r.number != REGION_CPU1 && r.number != REGION_GFX2) continue;
    for (const RomModule* f : files_of(r.entry)) {
      const auto c = chunks_of(f);
      ASSERT_EQ(c.size(), 2u) << f->name;
      EXPECT_EQ(rom_entry_length(c[0]), 0x40000u) << f->name;
      EXPECT_EQ(rom_entry_length(c[1]), 0x40000u) << f->name;
      // 0x180000 is half of the 0x300000 sprite region, so the first file, at 0, continues at
      // 0x180000 and the last, at 0x140000, at 0x2C0000.
      EXPECT_EQ(c[1]->offset, r.number == REGION_CPU1 ? 0u : f->offset + 0x180000) << f->name;
    }
  }
}

// ---- -listinfo

std::string listing() { return vorn_test::listinfo_text(game_list); }

// The block of one game, from its "game (" line to its closing line.
std::string block_of(const std::string& all, const std::string& name) {
  // The line break after the name belongs to the search, so maglord does not find the block of
  // maglordh. An unknown name gives an empty string, which the callers assert against.
  const size_t at = all.find("game (\n\tname " + name + "\n");
  if (at == std::string::npos) return "";
  // The 3 takes in the closing bracket and the two line breaks after it.
  return all.substr(at, all.find(")\n\n", at) + 3 - at);
}

// The lines of a block that begin with the given keyword.
std::string lines_with(const std::string& block, const std::string& keyword) {
  // Matching lines are joined with their line breaks, in the order of the block. The keyword must
  // follow the leading tab directly, and asking for "rom (" keeps the romof line out.
  std::string out;
  size_t at = 0;
  while (at < block.size()) {
    const size_t end = block.find('\n', at);
    const std::string line = block.substr(at, end - at + 1);
    if (line.rfind("\t" + keyword, 0) == 0) out += line;
    at = end + 1;
  }
  return out;
}

// Each line keeps its line break, so lines picked out and joined again can be compared with the
// expected text directly.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    v.push_back(text.substr(at, end - at + 1));
    at = end + 1;
  }
  return v;
}

TEST(NeoListinfo, OneResourceBlockForTheBiosSet) {
  const std::string all = listing();
  const size_t at = all.find("resource (\n");
  ASSERT_NE(at, std::string::npos);
  // A second search from the next character proves that the BIOS set is printed once, however many
  // games refer to it.
  EXPECT_EQ(all.find("resource (\n", at + 1), std::string::npos);
  // The text is taken to the end of the listing, so the resource block must also be the last one.
  // Sizes are printed in decimal and offsets in hexadecimal: 131072 bytes is 0x20000.
  EXPECT_EQ(all.substr(at),
            "resource (\n"
            "\tname neogeo\n"
            "\tdescription \"Neo-Geo\"\n"
            "\tyear 1990\n"
            "\tmanufacturer \"SNK\"\n"
            "\trom ( name neo-geo.rom size 131072 crc 9036d879 region user1 flags 0x5 offs 0 )\n"
            "\trom ( name ng-sm1.rom size 131072 crc 97cf998b region cpu2 offs 0 )\n"
            "\trom ( name ng-sfix.rom size 131072 crc 354029fc region gfx1 offs 20000 )\n"
            ")\n\n");
}

TEST(NeoListinfo, TellingBlocks) {
  const std::string all = listing();
  // The board's three files as each game block shows them, with a merge name because the parent
  // set has them too. They stand between the game's fix file and its sound program, as in the ROM
  // tables.
  const std::string bios_rows =
      "\trom ( name ng-sfix.rom merge ng-sfix.rom size 131072 crc 354029fc region gfx1 offs 20000 )\n"
      "\trom ( name neo-geo.rom merge neo-geo.rom size 131072 crc 9036d879 region user1 flags 0x5 offs 0 )\n"
      "\trom ( name ng-sm1.rom merge ng-sm1.rom size 131072 crc 97cf998b region cpu2 offs 0 )\n";
  struct {
    const char* name;
    std::string head;
    std::string roms;
  } cases[] = {
      {"nam1975",
       "game (\n\tname nam1975\n\tdescription \"NAM-1975\"\n\tyear 1990\n\tmanufacturer \"SNK\"\n\tromof neogeo\n",
       "\trom ( name nam_p1.rom size 524288 crc cc9fc951 region cpu1 offs 0 )\n"
       "\trom ( name nam_s1.rom size 65536 crc 8ded55a5 region gfx1 offs 0 )\n" +
           bios_rows +
           "\trom ( name nam_m1.rom size 65536 crc cd088502 region cpu2 offs 0 )\n"
           "\trom ( name nam_v11.rom size 524288 crc a7c3d5e5 region sound1 flags soundonly offs 0 )\n"
           "\trom ( name nam_v21.rom size 524288 crc 55e670b3 region sound2 flags soundonly offs 0 )\n"
           "\trom ( name nam_v22.rom size 524288 crc ab0d8368 region sound2 flags soundonly offs 80000 )\n"
           "\trom ( name nam_v23.rom size 524288 crc df468e28 region sound2 flags soundonly offs 100000 )\n"
           "\trom ( name nam_c1.rom size 524288 crc 32ea98e1 region gfx2 offs 0 )\n"
           "\trom ( name nam_c2.rom size 524288 crc cbc4064c region gfx2 offs 1 )\n"
           "\trom ( name nam_c3.rom size 524288 crc 0151054c region gfx2 offs 100000 )\n"
           "\trom ( name nam_c4.rom size 524288 crc 0a32570d region gfx2 offs 100001 )\n"
           "\trom ( name nam_c5.rom size 524288 crc 90b74cc2 region gfx2 offs 200000 )\n"
           "\trom ( name nam_c6.rom size 524288 crc e62bed58 region gfx2 offs 200001 )\n"},
      {"2020bbhe", "",
       "\trom ( name n046001a.038 size 524288 crc efb016a2 region cpu1 offs 1 )\n"
       "\trom ( name n046001a.378 size 131072 crc 7015b8fc region gfx1 offs 0 )\n" +
           bios_rows +
           "\trom ( name n046001a.4f8 size 131072 crc bf755068 region cpu2 offs 0 )\n"
           "\trom ( name n046001a.1f8 size 524288 crc 33e7886e region sound1 flags soundonly offs 0 )\n"
           "\trom ( name n046001a.1fc size 524288 crc e7ca3882 region sound1 flags soundonly offs 80000 )\n"
           "\trom ( name n046001b.1f8 size 524288 crc 3cf9a433 region sound1 flags soundonly offs 100000 )\n"
           "\trom ( name n046001b.1fc size 524288 crc 88b10192 region sound1 flags soundonly offs 180000 )\n"
           "\trom ( name n046001a.538 size 524288 crc 746bf48a region gfx2 offs 0 )\n"
           "\trom ( name n046001a.53c size 524288 crc 57bdcec0 region gfx2 offs 40000 )\n"
           "\trom ( name n046001b.538 size 524288 crc 0b054a38 region gfx2 offs 80000 )\n"
           "\trom ( name n046001a.638 size 524288 crc 5c123d9c region gfx2 offs c0000 )\n"
           "\trom ( name n046001a.63c size 524288 crc 2f4bb615 region gfx2 offs 100000 )\n"
           "\trom ( name n046001b.638 size 524288 crc b2a86447 region gfx2 offs 140000 )\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string block = block_of(all, c.name);
    ASSERT_FALSE(block.empty());
    if (!c.head.empty()) {
      EXPECT_EQ(block.substr(0, c.head.size()), c.head);
    }
    EXPECT_EQ(lines_with(block, "romof"), "\tromof neogeo\n");
    EXPECT_EQ(lines_with(block, "cloneof"), "");
    // Compares the complete rom lines, so an extra, missing or reordered file fails as well as a
    // wrong field.
    EXPECT_EQ(lines_with(block, "rom ("), c.roms);
    EXPECT_EQ(lines_with(block, "driver"),
              "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n");
  }
}

// samsho's program is two 1 MB files, the second the bank; fatfury2's two
// sample files form one space, with no Delta-T region of their own.
TEST(NeoListinfo, SamshoProgramAndFatfury2SampleSpace) {
  const std::string all = listing();
  const struct {
    const char* name;
    std::string program, samples;
  } cases[] = {
      {"samsho",
       "\trom ( name samsh_p1.rom size 1048576 crc 00000000 region cpu1 offs 0 )\n"
       "\trom ( name samsh_p2.rom size 1048576 crc 00000000 region cpu1 offs 100000 )\n",
       "\trom ( name samsh_v1.rom size 2097152 crc 00000000 region sound1 flags soundonly offs 0 )\n"
       "\trom ( name samsh_v2.rom size 2097152 crc 00000000 region sound1 flags soundonly offs 200000 )\n"},
      {"fatfury2", "\trom ( name fatfu_p1.rom size 1048576 crc 00000000 region cpu1 offs 0 )\n",
       "\trom ( name fatfu_v1.rom size 2097152 crc 00000000 region sound1 flags soundonly offs 0 )\n"
       "\trom ( name fatfu_v2.rom size 2097152 crc 00000000 region sound1 flags soundonly offs 200000 )\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string block = block_of(all, c.name);
    ASSERT_FALSE(block.empty());
    std::string program, samples;
    for (const std::string& line : lines_of(lines_with(block, "rom ("))) {
      if (line.find(" region cpu1 ") != std::string::npos) program += line;
      // There is no space after the word sound, so a row of sound2 would be collected too. That is
      // how the comparison shows that neither game has a separate Delta-T region.
      if (line.find(" region sound") != std::string::npos) samples += line;
    }
    EXPECT_EQ(program, c.program);
    EXPECT_EQ(samples, c.samples);
  }
}

// A clone names its parent game in both lines. The BIOS set is reached through that parent, so
// neogeo does not appear in romof here as it does for maglord's other relatives in the list.
TEST(NeoListinfo, CloneNamesItsParentGame) {
  const std::string block = block_of(listing(), "maglordh");
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(lines_with(block, "cloneof"), "\tcloneof maglord\n");
  EXPECT_EQ(lines_with(block, "romof"), "\tromof maglord\n");
}

// ---- The telling sets through the real loader

// Writes every file of a record's table, its CRC made to match, and loads
// the table as the running game's.
class NeoTellingLoad : public testing::Test {
 protected:
  // Machine is shared by the whole test program, so its state is copied before the first field is
  // changed. Regions left by an earlier test are freed, or a region missing from this load could
  // seem to be there.
  void SetUp() override {
    saved_ = *Machine;
    Machine->sample_rate = 44100;  // sound-only regions load only with sound on
    run_options.skip_warnings = 0;
    startup_message_shown = 0;
    rom_key_wait_ready = nullptr;
    mem_region_free_all();
  }
  // delete[] accepts null, so this also suits the tests that load files without running the init.
  // The pointer is cleared afterwards so that the memory is not freed a second time.
  void TearDown() override {
    delete[] neo_work_ram;
    neo_work_ram = nullptr;
    mem_region_free_all();
    *Machine = saved_;
    startup_message_shown = 0;
  }

  // readroms takes the set from Machine->gamedrv, so the record is put there first. The files go
  // to ROMS and a directory with the set's name, the board's files included, so no other set needs
  // to be on the disk.
  void load(const char* name) {
    const GameRecord* game = find_record(name);
    ASSERT_NE(game, nullptr);
    Machine->gamedrv = game;
    Machine->drv = game->machine;
    // A different seed for each file gives it different contents, so two files loaded in each
    // other's place are noticed.
    uint32_t seed = 1;
    for (const RegionView& r : regions_of(game))
      for (const RomModule* f : files_of(r.entry)) {
        // The pattern is four bytes short; forge_crc uses four bytes to bring the CRC to the
        // table's value, and the file then has its full length.
        romtest::Bytes data = romtest::pattern(size_t(romlist_file_length(f)) - 4, seed++);
        files[f->name] = romtest::forge_crc(data, f->crc);
        ws.dir.write(std::string("ROMS/") + name + "/" + f->name, files[f->name]);
      }
    romtest::OutputCapture cap;
    ASSERT_EQ(readroms(), 0);
    const std::string out = cap.stdout_text();
    // Besides the return value, the loader's messages are searched for a bad checksum or a missing
    // file, and the whole output is shown on failure.
    EXPECT_EQ(out.find("WRONG"), std::string::npos) << out;
    EXPECT_EQ(out.find("NOT FOUND"), std::string::npos) << out;
  }

  // The byte the 68000 reads at address a of its region: the region keeps
  // its words in the host's byte order, so on this little-endian host a ^ 1.
  static uint8_t cpu_byte(size_t a) { return mem_region_base(REGION_CPU1)[a ^ 1]; }

  // Bytes of the 68000's megabyte from `at` that differ from the file's words
  // from `from`.
  static size_t program_differ(size_t at, const romtest::Bytes& file, size_t from) {
    // The file holds each word with its bytes exchanged, so the 68000's byte i is file byte i ^ 1:
    // address 0 must show file byte 1. Only one megabyte is compared, the size of the fixed part
    // and of the bank.
    size_t n = 0;
    for (size_t i = 0; i < MB; i++) n += cpu_byte(at + i) != file[(from + i) ^ 1];
    return n;
  }

  // Bytes of a region that differ from the expected ones at the given offset.
  static size_t differ(int region, size_t offset, const romtest::Bytes& want) {
    const uint8_t* base = mem_region_base(region);
    // A missing or too small region counts as wholly different, so the caller gets an ordinary
    // failure and no byte outside the region is read.
    if (base == nullptr || offset + want.size() > mem_region_size(region)) return want.size();
    size_t n = 0;
    for (size_t i = 0; i < want.size(); i++) n += base[offset + i] != want[i];
    return n;
  }

  // Holds the directory with the written set for as long as the test runs.
  romtest::Workspace ws;
  // The written contents by file name, kept so that the tests can compare each region with the
  // bytes of its files.
  std::map<std::string, romtest::Bytes> files;

 private:
  MachineRuntime saved_{};
};

TEST_F(NeoTellingLoad, Nam1975FilesLandWhereTheRowsSay) {
  load("nam1975");
  const romtest::Bytes& p = files["nam_p1.rom"];
  size_t wrong = 0;
  // The program is shorter than its region, so the comparison stops at the file's end and says
  // nothing of the bytes after it.
  for (size_t i = 0; i < p.size(); i++) wrong += cpu_byte(i) != p[i ^ 1];
  EXPECT_EQ(wrong, 0u) << "program words";

  EXPECT_EQ(differ(REGION_GFX1, 0, files["nam_s1.rom"]), 0u);
  EXPECT_EQ(differ(REGION_GFX1, 0x20000, files["ng-sfix.rom"]), 0u);
  // nam_m1 has 0x10000 bytes and lies over the start of the sound BIOS. From 0x10000 on the BIOS
  // file's own second half must still be there.
  const romtest::Bytes& m = files["nam_m1.rom"];
  const romtest::Bytes& sm = files["ng-sm1.rom"];
  EXPECT_EQ(differ(REGION_CPU2, 0, m), 0u);
  EXPECT_EQ(differ(REGION_CPU2, 0x10000, romtest::Bytes(sm.begin() + 0x10000, sm.end())), 0u);
  EXPECT_EQ(differ(REGION_SOUND1, 0, files["nam_v11.rom"]), 0u);
  const char* deltat[] = {"nam_v21.rom", "nam_v22.rom", "nam_v23.rom"};
  for (size_t k = 0; k < 3; k++) EXPECT_EQ(differ(REGION_SOUND2, k * 0x80000, files[deltat[k]]), 0u) << deltat[k];

  const char* pairs[3][2] = {{"nam_c1.rom", "nam_c2.rom"}, {"nam_c3.rom", "nam_c4.rom"}, {"nam_c5.rom", "nam_c6.rom"}};
  const uint8_t* sprites = mem_region_base(REGION_GFX2);
  // Asserted because the loop below reads the region directly, without the bounds check that
  // differ makes.
  ASSERT_EQ(mem_region_size(REGION_GFX2), 0x300000u);
  wrong = 0;
  for (size_t k = 0; k < 3; k++)
    for (size_t j = 0; j < 0x80000; j++)
      wrong += sprites[k * 0x100000 + 2 * j] != files[pairs[k][0]][j] ||
               sprites[k * 0x100000 + 2 * j + 1] != files[pairs[k][1]][j];
  EXPECT_EQ(wrong, 0u) << "sprite pairs";
}

// samsho: a program of two files, the second the bank, and two sample files
// in one space.
TEST_F(NeoTellingLoad, SamshoProgramBankAndOneSampleSpace) {
  load("samsho");
  ASSERT_EQ(mem_region_size(REGION_CPU1), 2 * MB);
  EXPECT_EQ(program_differ(0, files["samsh_p1.rom"], 0), 0u);
  // Both files are read from their own start: unlike a single 2 MB file, nothing is exchanged
  // between them.
  EXPECT_EQ(program_differ(MB, files["samsh_p2.rom"], 0), 0u);
  EXPECT_EQ(mem_region_size(REGION_SOUND1), 4 * MB);
  // A null base means that no Delta-T region was made, so the samples must all be found in the one
  // region of 4 MB.
  EXPECT_EQ(mem_region_base(REGION_SOUND2), nullptr);
  EXPECT_EQ(differ(REGION_SOUND1, 0, files["samsh_v1.rom"]), 0u);
  EXPECT_EQ(differ(REGION_SOUND1, 2 * MB, files["samsh_v2.rom"]), 0u);
}

// A program in one 2 MB file: its second megabyte at 0, its first the bank.
TEST_F(NeoTellingLoad, OneFileProgramHasItsSecondMegabyteAtZero) {
  load("stakwin");
  ASSERT_EQ(mem_region_size(REGION_CPU1), 2 * MB);
  // The file's second megabyte is expected at address 0 and its first at 1 MB, the reverse of the
  // order in the file.
  EXPECT_EQ(program_differ(0, files["stakw_p1.rom"], MB), 0u);
  EXPECT_EQ(program_differ(MB, files["stakw_p1.rom"], 0), 0u);
}

// The Home Edition halves, and the init's interleave of the sprite quarters.
TEST_F(NeoTellingLoad, HomeEditionHalvesAndTheInitsInterleave) {
  load("2020bbhe");
  const romtest::Bytes& p = files["n046001a.038"];
  size_t wrong = 0;
  // Address 1 shows file byte 0 and address 0 shows file byte 0x40000: the first half of the file
  // holds the low bytes of the 68000's words, the second half the high ones.
  for (size_t i = 0; i < 0x40000; i++) wrong += cpu_byte(2 * i + 1) != p[i] || cpu_byte(2 * i) != p[0x40000 + i];
  EXPECT_EQ(wrong, 0u);

  // The sprite region as the rows lay it out, then as the init leaves it.
  const size_t n = 0x300000;
  ASSERT_EQ(mem_region_size(REGION_GFX2), n);
  const char* order[] = {"n046001a.538", "n046001a.53c", "n046001b.538",
                         "n046001a.638", "n046001a.63c", "n046001b.638"};
  // Built from the written files and not from the region, so the layout can be checked before the
  // init and serve as its input afterwards.
  romtest::Bytes laid(n);
  for (size_t k = 0; k < 6; k++) {
    const romtest::Bytes& c = files[order[k]];
    // The second file, k = 1, fills 0x40000 to 0x7FFFF with its first half and 0x1C0000 to
    // 0x1FFFFF with its second.
    for (size_t j = 0; j < 0x40000; j++) {
      laid[k * 0x40000 + j] = c[j];
      laid[n / 2 + k * 0x40000 + j] = c[0x40000 + j];
    }
  }
  // Must come before the init, which rearranges the region in place and leaves nothing of the
  // loaded layout to compare.
  EXPECT_TRUE(std::equal(laid.begin(), laid.end(), mem_region_base(REGION_GFX2)));

  neo_driver_init_he();
  const uint8_t* sprites = mem_region_base(REGION_GFX2);
  wrong = 0;
  // The first four bytes come from laid at 0, 0xC0000, 0x180000 and 0x240000. These are the first
  // bytes of n046001a.538 and n046001a.638, then byte 0x40000 of the same two files.
  for (size_t i = 0; i < n / 4; i++)
    for (size_t q = 0; q < 4; q++) wrong += sprites[4 * i + q] != laid[q * (n / 4) + i];
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
