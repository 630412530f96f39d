// The CPS1 game list: records, ROM tables and input ports as the core reads
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver.h"
#include "drivers/cps1/cps1.h"
#include "drivers/cps1/cps1_games.h"
#include "drivers/cps1/cps_config.h"
#include "inptport.h"
#include "region.h"
#include "romload.h"
#include "support/rom_regions.h"

namespace {

// Copies the record pointers up to the null that closes the array, in list order; several tests
// rely on that order.
std::vector<const GameRecord*> cps1_list() {
  std::vector<const GameRecord*> v;
  for (const GameRecord* const* g = cps1_game_records; *g != nullptr; ++g) v.push_back(*g);
  return v;
}

// Compares names by content and returns the first match, or nullptr; game() below wraps it for
// tests that need a record.
const GameRecord* find_game(const std::string& name) {
  for (const GameRecord* g : cps1_list())
    if (name == g->name) return g;
  return nullptr;
}

using vorn_test::region_coverage;
using vorn_test::RegionView;
using vorn_test::regions_of;

// Told by the machine row, so the expected sound region sizes below follow the board and not a
// list of names.
bool is_qsound(const GameRecord* g) { return g->machine == &machine_driver_qsound; }

TEST(Cps1RomTables, RegionsComeInOrderWithTheBoardsSizes) {
  // Two more sets share the QSound board and the slammast parent, mbombrd and mbombrdj; they are
  // held to five regions without USER 1.
  const std::set<std::string> user1_sets = {"slammast", "slammasu", "mbomberj"};
  for (const GameRecord* g : cps1_list()) {
    SCOPED_TRACE(g->name);
    const std::vector<RegionView> r = regions_of(g);
    const bool user1 = user1_sets.count(g->name) != 0;
    ASSERT_EQ(r.size(), user1 ? 6u : 5u);
    // i stays on a region while its number is checked and moves on with the last check of that
    // region, so the order of these lines is the order required of the table.
    size_t i = 0;
    EXPECT_EQ(r[i].number, REGION_CPU1);
    EXPECT_EQ(r[i++].length, 0x200000u);
    EXPECT_EQ(r[i].number, REGION_GFX1);
    const std::set<uint32_t> gfx_sizes = {0x200000, 0x300000, 0x400000, 0x600000, 0x800000};
    EXPECT_EQ(gfx_sizes.count(r[i++].length), 1u);
    EXPECT_EQ(r[i].number, REGION_GFX2);
    EXPECT_EQ(r[i++].length, 0x8000u);
    EXPECT_EQ(r[i].number, REGION_CPU2);
    EXPECT_EQ(r[i++].length, is_qsound(g) ? 0x50000u : 0x18000u);
    if (user1) {
      EXPECT_EQ(r[i].number, REGION_USER1);
      EXPECT_EQ(r[i].length, 0x8000u);
      EXPECT_EQ(romlist_file_start(r[i++].entry), nullptr);
    }
    EXPECT_EQ(r[i].number, REGION_SOUND1);
    if (is_qsound(g))
      EXPECT_TRUE(r[i].length == 0x200000u || r[i].length == 0x400000u);
    else
      EXPECT_EQ(r[i].length, 0x40000u);
    for (const RegionView& v : r) EXPECT_EQ(rom_region_flags(v.entry), 0u);
  }
}

// The ghouls board carries no sample ROMs: this core's documented behaviour
// leaves its SOUND 1 region without files.
bool has_no_sample_roms(const GameRecord* g) {
  const std::string n = g->name;
  return n == "ghouls" || n == "ghoulsu" || n == "daimakai";
}

TEST(Cps1RomTables, FilesFillTheirRegionsWithoutOverlap) {
  for (const GameRecord* g : cps1_list()) {
    SCOPED_TRACE(g->name);
    for (const RegionView& r : regions_of(g)) {
      // hits holds counts: 0 is a place that no file reaches, 2 or more an overlap.
      const std::vector<int> hits = region_coverage(r.entry, g->name);
      size_t twice = 0, unfilled = 0;
      for (int h : hits) {
        twice += h > 1;
        unfilled += h == 0;
      }
      EXPECT_EQ(twice, 0u) << "region 0x" << std::hex << r.number;
      // Overlap is forbidden in all regions, gaps only in graphics and samples. Sound programs do
      // leave gaps: lwu00 fills 0-0x7fff and 0x10000-0x17fff of the 0x18000 bytes in REGION_CPU2,
      // so 0x8000-0xffff stays empty.
      if (r.number == REGION_SOUND1 && has_no_sample_roms(g)) {
        EXPECT_EQ(romlist_file_start(r.entry), nullptr);
      } else if (r.number == REGION_GFX1 || r.number == REGION_SOUND1) {
        EXPECT_EQ(unfilled, 0u) << "region 0x" << std::hex << r.number;
      }
    }
  }
}

TEST(Cps1RomTables, StarDataIsACopyOfTheFirstGfxBytes) {
  for (const GameRecord* g : cps1_list()) {
    SCOPED_TRACE(g->name);
    const std::vector<RegionView> r = regions_of(g);
    ASSERT_GE(r.size(), 3u);
    // r[2] is REGION_GFX2 by the order checked above; the entry after its header is its first load
    // record.
    const RomModule* e = r[2].entry + 1;
    ASSERT_EQ(e->kind, ROMENTRY_COPY);
    // A copy record packs two things into length: the source region in the top 8 bits and the byte
    // count below, which rom_entry_length takes out.
    EXPECT_EQ(e->length >> 24, uint32_t(REGION_GFX1));
    EXPECT_EQ(e->crc, 0u);  // source offset
    EXPECT_EQ(e->offset, 0u);
    EXPECT_EQ(rom_entry_length(e), 0x8000u);
    // The copy must be the only record, so the next one opens a region or ends the table.
    EXPECT_TRUE(rom_is_region(e + 1) || rom_is_end(e + 1));
  }
}

// One file of a telling row: its name, then each of its chunks as
// (offset, length, load flags).
struct Chunk {
  uint32_t offset;
  uint32_t length;
  uint32_t flags;
};
struct FileRow {
  int region;
  const char* name;
  // The first chunk is the file's own entry; more follow when the file is loaded in pieces.
  std::vector<Chunk> chunks;
};

// Flattens the ROM table through three nested walks, regions, files, chunks, into rows in table
// order. The rows keep the name pointers of the table, so they are valid as long as the records
// are.
std::vector<FileRow> files_of(const GameRecord* g) {
  std::vector<FileRow> rows;
  for (const RomModule* r = romlist_region_start(g); r != nullptr; r = romlist_region_advance(r))
    for (const RomModule* f = romlist_file_start(r); f != nullptr; f = romlist_file_advance(f)) {
      FileRow row{int(rom_region_number(r)), f->name, {}};
      // length holds the flags as well as the size: rom_entry_length gives the size, and the bits
      // outside ROM_LENGTH_MASK are the flags.
      for (const RomModule* c = romlist_chunk_start(f); c != nullptr; c = romlist_chunk_advance(c))
        row.chunks.push_back({c->offset, uint32_t(rom_entry_length(c)), c->length & ~ROM_LENGTH_MASK});
      rows.push_back(row);
    }
  return rows;
}

// One byte, then one skipped: two such files at offsets 0 and 1 make the even and odd bytes of a
// 16-bit program.
constexpr uint32_t BYTES = ROM_SKIP(1);
// Whole words with their two bytes swapped on loading.
constexpr uint32_t WORDS = ROM_GROUPWORD | ROM_REVERSE;
// Two bytes, then six skipped: four files at offsets 0, 2, 4 and 6 interleave into 8-byte groups.
constexpr uint32_t GFX = ROM_GROUPWORD | ROM_SKIP(6);
// For a further piece of the same file, which is loaded with the flags of the piece before it.
constexpr uint32_t MORE = ROM_INHERITFLAGS;

// Files go in fours, a full four filling 4 * 0x80000 = 0x200000 bytes. Index 5 gives 0x200000 * (5
// / 4) + 2 * (5 % 4) = 0x200002, the second lane of the second bank.
std::vector<FileRow> gfx_banks(std::vector<const char*> names) {
  std::vector<FileRow> v;
  for (size_t i = 0; i < names.size(); i++)
    v.push_back({REGION_GFX1, names[i], {{uint32_t(0x200000 * (i / 4) + 2 * (i % 4)), 0x80000, GFX}}});
  return v;
}

// Rows expected for one game, in the order files_of returns them. A name without a branch yields
// no rows, so a set added to the test values needs its branch here or the size check fails.
std::vector<FileRow> telling_rows(const std::string& game) {
  std::vector<FileRow> v;
  auto add = [&v](std::vector<FileRow> more) { v.insert(v.end(), more.begin(), more.end()); };
  if (game == "forgottn") {
    add({{REGION_CPU1, "lwu11a", {{0x00000, 0x20000, BYTES}}},
         {REGION_CPU1, "lwu15a", {{0x00001, 0x20000, BYTES}}},
         {REGION_CPU1, "lwu10a", {{0x40000, 0x20000, BYTES}}},
         {REGION_CPU1, "lwu14a", {{0x40001, 0x20000, BYTES}}},
         {REGION_CPU1, "lw-07", {{0x80000, 0x80000, WORDS}}}});
    add(gfx_banks({"lw-02", "lw-09", "lw-06", "lw-13", "lw-01", "lw-08", "lw-05", "lw-12"}));
    // The sound program goes in as two pieces: its first 0x8000 bytes at 0 and the rest at
    // 0x10000, where the switchable banks start.
    add({{REGION_CPU2, "lwu00", {{0, 0x8000, 0}, {0x10000, 0x8000, MORE}}},
         {REGION_SOUND1, "lw-03u", {{0, 0x20000, 0}}},
         {REGION_SOUND1, "lw-04u", {{0x20000, 0x20000, 0}}}});
  } else if (game == "wof") {
    add({{REGION_CPU1, "tk2e_23b.rom", {{0x00000, 0x80000, WORDS}}},
         {REGION_CPU1, "tk2e_22b.rom", {{0x80000, 0x80000, WORDS}}}});
    add(gfx_banks({"tk2_gfx1.rom", "tk2_gfx3.rom", "tk2_gfx2.rom", "tk2_gfx4.rom", "tk2_gfx5.rom", "tk2_gfx7.rom",
                   "tk2_gfx6.rom", "tk2_gfx8.rom"}));
    add({{REGION_CPU2, "tk2_qa.rom", {{0, 0x8000, 0}, {0x10000, 0x18000, MORE}}}});
    for (uint32_t i = 0; i < 4; i++) {
      static const char* const q[] = {"tk2_q1.rom", "tk2_q2.rom", "tk2_q3.rom", "tk2_q4.rom"};
      v.push_back({REGION_SOUND1, q[i], {{0x80000 * i, 0x80000, 0}}});
    }
  } else if (game == "pang3") {
    // Two files do the work of four: each puts its first half in one lane and its second half in
    // the lane 4 bytes further, 4 * 0x100000 = 0x400000 bytes in all.
    add({{REGION_GFX1, "pa3-01m.2c", {{0, 0x100000, GFX}, {4, 0x100000, MORE}}},
         {REGION_GFX1, "pa3-07m.2f", {{2, 0x100000, GFX}, {6, 0x100000, MORE}}}});
  }
  return v;
}

class Cps1TellingRows : public testing::TestWithParam<const char*> {};

TEST_P(Cps1TellingRows, EntryForEntry) {
  const GameRecord* g = find_game(GetParam());
  if (g == nullptr) GTEST_SKIP() << GetParam() << " not in the list yet";
  const std::vector<FileRow> want = telling_rows(GetParam());
  std::vector<FileRow> got = files_of(g);
  // The program and sound files are dropped from got, as telling_rows states only the graphics of
  // pang3.
  if (std::string(GetParam()) == "pang3")  // only its gfx is a telling row
    std::erase_if(got, [](const FileRow& r) { return r.region != REGION_GFX1; });
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(got[i].region, want[i].region);
    EXPECT_STREQ(got[i].name, want[i].name);
    ASSERT_EQ(got[i].chunks.size(), want[i].chunks.size());
    for (size_t c = 0; c < want[i].chunks.size(); c++) {
      EXPECT_EQ(got[i].chunks[c].offset, want[i].chunks[c].offset) << "chunk " << c;
      EXPECT_EQ(got[i].chunks[c].length, want[i].chunks[c].length) << "chunk " << c;
      EXPECT_EQ(got[i].chunks[c].flags, want[i].chunks[c].flags) << "chunk " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, Cps1TellingRows, testing::Values("forgottn", "wof", "pang3"));

// ---- the list

constexpr const char* kListOrder =
    "forgottn lostwrld ghouls ghoulsu daimakai strider striderj stridrja dwj willow willowj unsquad area88 ffight "
    "ffightu ffightj 1941 1941j mercs mercsu mercsj mtwins chikij msword mswordu mswordj cawing cawingj nemo nemoj "
    "sf2 sf2ua sf2ub sf2ue sf2ui sf2j sf2ja sf2jc 3wonders 3wonderu wonder3 kod kodu kodj kodb captcomm captcomu "
    "captcomj knights knightsu knightsj sf2ce sf2ceua sf2ceub sf2cej sf2rb sf2rb2 sf2red sf2v004 sf2accp2 varth "
    "varthu varthj cworld2j wof wofa wofu wofj sf2t sf2tj dino dinoj punisher punishru punishrj slammast slammasu "
    "mbomberj mbombrd mbombrdj pnickj qad qadj qtono2 pang3 pang3j megaman rockmanj";

// Splits at blanks. A run of blanks yields no empty word, since end == at is skipped, and the last
// word runs to the end of the text: with two blanks between them, a and b still give two words.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> v;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) v.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return v;
}

// For tests that need a record: a missing name is reported and the empty record returned, so the
// caller goes on with a valid reference. ADD_FAILURE is used because the ASSERT macros cannot
// stand in a function that returns a value.
const GameRecord& game(const std::string& name) {
  const GameRecord* g = find_game(name);
  if (g == nullptr) {
    ADD_FAILURE() << name << " is not listed";
    return empty_game_record;
  }
  return *g;
}

TEST(Cps1GameList, EightyEightRecordsInListOrderParentsFirst) {
  const std::vector<const GameRecord*> list = cps1_list();
  const std::vector<std::string> want = words_of(kListOrder);
  ASSERT_EQ(list.size(), 88u);
  ASSERT_EQ(want.size(), 88u);
  // Records met so far. A record joins after its own checks, so a parent found here was listed
  // earlier and cannot be the record itself.
  std::set<const GameRecord*> seen;
  int clones = 0;
  for (size_t i = 0; i < list.size(); i++) {
    const GameRecord* g = list[i];
    SCOPED_TRACE(want[i]);
    EXPECT_EQ(g->name, want[i]);
    EXPECT_STREQ(g->source_file, "src/drivers/cps1");
    EXPECT_EQ(g->driver_init, &cps1_driver_init);
    ASSERT_NE(g->parent, nullptr);
    // A parent set points to empty_game_record, not to null, and a clone points to a real record.
    if (g->parent != &empty_game_record) {
      clones++;
      EXPECT_EQ(seen.count(g->parent), 1u) << "parent listed after its clone";
      EXPECT_EQ(g->parent->parent, &empty_game_record) << "a clone's parent is itself a clone";
    }
    seen.insert(g);
  }
  EXPECT_EQ(clones, 58);
}

TEST(Cps1GameList, ClonesNameTheirParents) {
  // Games left out of the map are parents. sf2ce is one of them: it is not a clone of sf2, and
  // sf2t and sf2tj hang from it.
  const std::map<std::string, std::string> parent_of = {
      {"lostwrld", "forgottn"}, {"ghoulsu", "ghouls"},     {"daimakai", "ghouls"},  {"striderj", "strider"},
      {"stridrja", "strider"},  {"willowj", "willow"},     {"area88", "unsquad"},   {"ffightu", "ffight"},
      {"ffightj", "ffight"},    {"1941j", "1941"},         {"mercsu", "mercs"},     {"mercsj", "mercs"},
      {"chikij", "mtwins"},     {"mswordu", "msword"},     {"mswordj", "msword"},   {"cawingj", "cawing"},
      {"nemoj", "nemo"},        {"sf2ua", "sf2"},          {"sf2ub", "sf2"},        {"sf2ue", "sf2"},
      {"sf2ui", "sf2"},         {"sf2j", "sf2"},           {"sf2ja", "sf2"},        {"sf2jc", "sf2"},
      {"3wonderu", "3wonders"}, {"wonder3", "3wonders"},   {"kodu", "kod"},         {"kodj", "kod"},
      {"kodb", "kod"},          {"captcomu", "captcomm"},  {"captcomj", "captcomm"}, {"knightsu", "knights"},
      {"knightsj", "knights"},  {"sf2ceua", "sf2ce"},      {"sf2ceub", "sf2ce"},    {"sf2cej", "sf2ce"},
      {"sf2rb", "sf2ce"},       {"sf2rb2", "sf2ce"},       {"sf2red", "sf2ce"},     {"sf2v004", "sf2ce"},
      {"sf2accp2", "sf2ce"},    {"varthu", "varth"},       {"varthj", "varth"},     {"wofa", "wof"},
      {"wofu", "wof"},          {"wofj", "wof"},           {"sf2t", "sf2ce"},       {"sf2tj", "sf2ce"},
      {"dinoj", "dino"},        {"punishru", "punisher"},  {"punishrj", "punisher"}, {"slammasu", "slammast"},
      {"mbomberj", "slammast"}, {"mbombrd", "slammast"},   {"mbombrdj", "slammast"}, {"qadj", "qad"},
      {"pang3j", "pang3"},      {"rockmanj", "megaman"},
  };
  // A map drops a repeated key without a word, so the count shows a name entered twice.
  ASSERT_EQ(parent_of.size(), 58u);
  for (const GameRecord* g : cps1_list()) {
    // Parents are compared by address, so a clone has to point to the listed record itself.
    const auto it = parent_of.find(g->name);
    if (it == parent_of.end())
      EXPECT_EQ(g->parent, &empty_game_record) << g->name;
    else
      EXPECT_EQ(g->parent, &game(it->second)) << g->name;
  }
}

// Machine row and input-port set of every game: each set is named by the
// first game that uses it.
struct Assignment {
  const MachineDesc* machine;
  // Name of the game whose record supplies the ports pointer that the whole row must share.
  const char* input_set;
  const char* games;
};

TEST(Cps1GameList, MachineAndInputSetOfEachGame) {
  const MachineDesc* const F = &machine_driver_forgottn;
  const MachineDesc* const S = &machine_driver_cps1;
  const MachineDesc* const SF = &machine_driver_sf2;
  const MachineDesc* const ACC = &machine_driver_sf2accp2;
  const MachineDesc* const Q = &machine_driver_qsound;
  const MachineDesc* const P = &machine_driver_pang3;
  // sf2 names the set of two rows: sf2accp2 has a machine of its own but the ports of sf2. That is
  // why 32 rows give 31 sets.
  const Assignment table[] = {
      {F, "forgottn", "forgottn lostwrld"},
      {S, "ghouls", "ghouls ghoulsu daimakai"},
      {S, "strider", "strider striderj stridrja"},
      {S, "dwj", "dwj"},
      {S, "willow", "willow willowj"},
      {S, "unsquad", "unsquad area88"},
      {S, "ffight", "ffight ffightu ffightj"},
      {S, "1941", "1941 1941j"},
      {S, "mercs", "mercs mercsu mercsj"},
      {S, "mtwins", "mtwins chikij"},
      {S, "msword", "msword mswordu mswordj"},
      {S, "cawing", "cawing cawingj"},
      {S, "nemo", "nemo nemoj"},
      {SF, "sf2", "sf2 sf2ua sf2ub sf2ue sf2ui sf2ce sf2ceua sf2ceub sf2rb sf2rb2 sf2red sf2v004 sf2t"},
      {ACC, "sf2", "sf2accp2"},
      {SF, "sf2j", "sf2j sf2ja sf2jc sf2cej sf2tj"},
      {S, "3wonders", "3wonders 3wonderu wonder3"},
      {S, "kod", "kod kodu kodj kodb"},
      {S, "captcomm", "captcomm captcomu captcomj"},
      {S, "knights", "knights knightsu knightsj"},
      {S, "varth", "varth varthu varthj"},
      {S, "cworld2j", "cworld2j"},
      {Q, "wof", "wof wofa wofu wofj"},
      {Q, "dino", "dino dinoj"},
      {Q, "punisher", "punisher punishru punishrj"},
      {Q, "slammast", "slammast slammasu mbomberj mbombrd mbombrdj"},
      {S, "pnickj", "pnickj"},
      {S, "qad", "qad"},
      {S, "qadj", "qadj"},
      {S, "qtono2", "qtono2"},
      {P, "pang3", "pang3 pang3j"},
      {S, "megaman", "megaman rockmanj"},
  };
  std::set<std::string> covered;
  std::set<const InputPortDef*> sets;
  for (const Assignment& a : table) {
    // Sets are compared by address: games of a row share one array, and an equal copy would not
    // pass.
    const InputPortDef* ports = game(a.input_set).input_ports;
    sets.insert(ports);
    for (const std::string& name : words_of(a.games)) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(covered.insert(name).second) << "listed twice";
      EXPECT_EQ(game(name).machine, a.machine);
      EXPECT_EQ(game(name).input_ports, ports);
    }
  }
  EXPECT_EQ(covered.size(), 88u);
  EXPECT_EQ(sets.size(), 31u);
  // The other direction: a game whose ports are not in the table would add a pointer to used.
  std::set<const InputPortDef*> used;
  for (const GameRecord* g : cps1_list()) used.insert(g->input_ports);
  EXPECT_EQ(used, sets);
}

TEST(Cps1GameList, FlagsMarkTheVerticalGamesAndKodb) {
  const std::set<std::string> vertical = {"1941", "1941j", "mercs", "mercsu", "mercsj", "varth", "varthu", "varthj"};
  for (const GameRecord* g : cps1_list()) {
    SCOPED_TRACE(g->name);
    // No flags unless the game is named. kodb comes second and would replace the orientation, but
    // it is not among the vertical games.
    uint32_t want = 0;
    if (vertical.count(g->name)) want = ORIENT_FLIPY | ORIENT_SWAPXY;
    if (std::string(g->name) == "kodb") want = GAME_FLAG_NOT_WORKING;
    EXPECT_EQ(g->flags, want);
  }
  // The loop compares with the constants; these two lines also hold the constants to their values.
  EXPECT_EQ(game("1941").flags, 6u);
  EXPECT_EQ(game("kodb").flags, 0x8u);
  EXPECT_NE(game("kodb").flags & GAME_FLAG_WARNING_MASK, 0u) << "the warning screen reports it";
}

TEST(Cps1GameList, TextsOfEachRecord) {
  struct Row {
    const char* name;
    const char* description;
    const char* year;
    const char* manufacturer;
  };
  // Rows for games that the general rule does not cover; the others must say Capcom and end their
  // description in a bracket, such as (US).
  const Row special[] = {
      {"sf2rb", "Street Fighter II' - Champion Edition (Rainbow set 1)", "1992", "hack"},
      {"sf2rb2", "Street Fighter II' - Champion Edition (Rainbow set 2)", "1992", "hack"},
      {"sf2red", "Street Fighter II' - Champion Edition (Red Wave)", "1992", "hack"},
      {"sf2v004", "Street Fighter II! - Champion Edition (V004)", "1992", "hack"},
      {"sf2accp2", "Street Fighter II' - Champion Edition (Accelerator Pt.II)", "1992", "hack"},
      {"varthu", "Varth - Operation Thunderstorm (US)", "1992", "Capcom (Romstar license)"},
      {"pnickj", "Pnickies (Japan)", "1994", "Compile (Capcom license)"},
      {"pang3", "Pang! 3 (Euro)", "1995", "Mitchell"},
      {"pang3j", "Pang! 3 (Japan)", "1995", "Mitchell"},
  };
  std::map<std::string, const Row*> by_name;
  for (const Row& r : special) by_name[r.name] = &r;
  std::set<std::string> descriptions;
  for (const GameRecord* g : cps1_list()) {
    SCOPED_TRACE(g->name);
    ASSERT_NE(g->description, nullptr);
    ASSERT_NE(g->year, nullptr);
    ASSERT_NE(g->manufacturer, nullptr);
    EXPECT_TRUE(descriptions.insert(g->description).second) << "description used twice";
    const std::string year = g->year;
    EXPECT_EQ(year.size(), 4u);
    EXPECT_TRUE(year >= "1988" && year <= "1995") << year;
    const auto it = by_name.find(g->name);
    if (it == by_name.end()) {
      EXPECT_STREQ(g->manufacturer, "Capcom");
      const std::string d = g->description;
      // The length is tested first, so that back() is not reached on an empty description.
      EXPECT_TRUE(d.size() > 3 && d.find(" (") != std::string::npos && d.back() == ')') << d;
    } else {
      EXPECT_STREQ(g->description, it->second->description);
      EXPECT_STREQ(g->year, it->second->year);
      EXPECT_STREQ(g->manufacturer, it->second->manufacturer);
    }
  }
  EXPECT_STREQ(game("forgottn").description, "Forgotten Worlds (US)");
  EXPECT_STREQ(game("sf2").description, "Street Fighter II - The World Warrior (World 910214)");
}

TEST(Cps1GameList, EachRecordHasItsOwnVideoConfigRow) {
  for (const GameRecord* g : cps1_list()) {
    const Cps1GameConfig* c = cps1_config_lookup(g->name);
    ASSERT_NE(c, nullptr);
    // The name check matters: a lookup that fell back to a parent's or a default row would return
    // non-null too.
    EXPECT_STREQ(c->name, g->name);
  }
}

TEST(Cps1GameList, BuiltInGameListStartsWithTheCps1Records) {
  const std::vector<const GameRecord*> list = cps1_list();
  // Other records may follow, so the count is a lower bound; the first ones must be the same
  // pointers in the same order.
  ASSERT_GE(game_list_count(), int(list.size()));
  for (size_t i = 0; i < list.size(); i++) EXPECT_EQ(game_list[i], list[i]);
}

// ---- input ports

using Port = std::vector<InputPortDef>;

// Drops the flag bits, such as player or toggle, that share the field with the kind of entry.
// Tests that care for those bits compare the type field itself.
uint32_t type_of(const InputPortDef& d) { return d.type & IPT_TYPE_MASK; }

// The ports of a definition list (entries after each PORT_START), up to the
// end entry; fails when the list has no end within reason.
std::vector<Port> ports_of(const InputPortDef* defs) {
  // PORT_START opens a new port and is not stored, so ports[p] begins with the entry after it. An
  // entry ahead of the first PORT_START is reported and dropped, as ports.back() on an empty
  // vector is undefined.
  std::vector<Port> ports;
  for (int i = 0; i < 2000; i++) {
    const InputPortDef& d = defs[i];
    if (type_of(d) == IPT_END) return ports;
    if (type_of(d) == PORT_START)
      ports.emplace_back();
    else if (ports.empty())
      ADD_FAILURE() << "entry before the first PORT_START";
    else
      ports.back().push_back(d);
  }
  ADD_FAILURE() << "no end entry";
  return ports;
}

// Names stay in table order and repeats are kept, so the size is the number of switches: the four
// of ghouls' first DIP bank are Coin A, Coin B, Unknown and Cabinet.
std::vector<std::string> dip_names(const InputPortDef* defs) {
  std::vector<std::string> v;
  for (const Port& p : ports_of(defs))
    for (const InputPortDef& d : p)
      if (type_of(d) == IPT_DIPSWITCH_NAME) v.push_back(d.name);
  return v;
}

TEST(Cps1InputPorts, PortAndSwitchCountsOfEachSet) {
  struct Row {
    const char* set;
    size_t ports;
    size_t dips;
  };
  // Columns are set, ports, switches. For ghouls the three DIP banks hold 4 + 5 + 7 switches,
  // which makes 16; a switch named Unknown counts like the others.
  const Row table[] = {
      {"forgottn", 7, 20}, {"ghouls", 5, 16},   {"strider", 5, 15},  {"dwj", 5, 18},      {"willow", 5, 14},
      {"unsquad", 5, 18},  {"ffight", 5, 15},   {"1941", 5, 16},     {"mercs", 6, 16},    {"mtwins", 5, 17},
      {"msword", 5, 15},   {"cawing", 5, 17},   {"nemo", 5, 16},     {"sf2", 6, 17},      {"sf2j", 6, 17},
      {"3wonders", 5, 14}, {"kod", 6, 17},      {"captcomm", 5, 15}, {"knights", 6, 17},  {"varth", 5, 16},
      {"cworld2j", 5, 15}, {"wof", 6, 1},       {"dino", 6, 1},      {"punisher", 5, 1},  {"slammast", 7, 1},
      {"pnickj", 5, 17},   {"qad", 5, 15},      {"qadj", 5, 18},     {"qtono2", 5, 18},   {"pang3", 5, 1},
      {"megaman", 5, 17},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.set);
    EXPECT_EQ(ports_of(game(r.set).input_ports).size(), r.ports);
    EXPECT_EQ(dip_names(game(r.set).input_ports).size(), r.dips);
  }
}

TEST(Cps1InputPorts, SwitchNamesAreExactlyTheBoardsListInOrderOfFirstUse) {
  // Spellings are compared letter for letter, odd ones included; a name counts at its first use in
  // list order and later uses add nothing.
  const std::vector<std::string> want = {
      "Coin A", "Coin B", "Demo Sounds", "Flip Screen", "Unknown", "Service Mode", "Freeze", "Cabinet", "Difficulty",
      "Bonus Life", "Lives", "Allow Continue", "Continue Coinage ?", "Free Play", "Turbo Mode", "Nando Speed",
      "Stage Magic Continue (power up?)", "Vitality", "2 Coins to Start, 1 to Continue", "Unused",
      "Difficulty Level 1", "Difficulty Level 2", "Life Bar", "Bullet's Speed", "Initial Vitality", "Coinage",
      "Coin Slots", "Max Players", "Level 1", "Level 2", "Stage Select", "Difficulty Level (Enemy Strength)",
      "Difficulty Level (Player Strength)", "2 Players Game", "Action Lives", "Action Difficulty", "Shooting Lives",
      "Shooting Difficulty", "Puzzle Lives", "Puzzle Difficulty", "Difficulty 1", "Difficulty 2",
      "Player speed and vitality consumption", "Enemy's vitality and attack power",
      "Test Mode (Use with Service Mode)", "Extend", "Wisdom", "2 Player Game", "Time", "Voice", "Unknkown",
      "Vs Play Mode"};
  std::vector<std::string> first_use;
  std::set<const InputPortDef*> done;
  for (const GameRecord* g : cps1_list()) {
    // Many games share a set; it is walked at the first game that uses it.
    if (!done.insert(g->input_ports).second) continue;
    for (const std::string& n : dip_names(g->input_ports))
      if (std::find(first_use.begin(), first_use.end(), n) == first_use.end()) first_use.push_back(n);
  }
  EXPECT_EQ(first_use, want);
}

// Every bit of a port belongs to one entry; a switch's settings lie in its
// mask and one of them is its default; the DIP banks are bytes.
TEST(Cps1InputPorts, EveryBitHasOneOwnerAndSwitchesAreWellFormed) {
  std::set<const InputPortDef*> done;
  for (const GameRecord* g : cps1_list()) {
    if (!done.insert(g->input_ports).second) continue;
    SCOPED_TRACE(g->name);
    const std::vector<Port> ports = ports_of(g->input_ports);
    for (size_t p = 0; p < ports.size(); p++) {
      SCOPED_TRACE("port " + std::to_string(p));
      // Bits claimed so far in this port; the mask of a later entry may not touch them.
      uint32_t owned = 0;
      const Port& port = ports[p];
      for (size_t i = 0; i < port.size(); i++) {
        const InputPortDef& d = port[i];
        const uint32_t t = type_of(d);
        // Settings and extensions belong to the entry before them and claim no bits.
        if (t == IPT_DIPSWITCH_SETTING || t == IPT_EXTENSION) continue;
        EXPECT_EQ(owned & d.mask, 0u) << "bits 0x" << std::hex << (owned & d.mask) << " claimed twice";
        EXPECT_NE(d.mask, 0u);
        owned |= d.mask;
        if (t != IPT_DIPSWITCH_NAME) {
          // An idle active-low input reads 1, so its default has its own mask bits set. Dials hold
          // a position and are exempt.
          if (t != IPT_DIAL) {
            EXPECT_EQ(d.default_value, d.mask) << "active-low input " << i;
          }
          continue;
        }
        // The settings follow their switch directly, or after one code extension. Scanning stops
        // at the first other entry.
        size_t k = i + 1;
        if (k < port.size() && port[k].type == IPT_CODE_EXTENSION) k++;
        std::set<uint16_t> values;
        for (; k < port.size() && type_of(port[k]) == IPT_DIPSWITCH_SETTING; k++) {
          // A setting of 0x08 under the mask 0x07 would change a bit of the neighbouring switch.
          EXPECT_EQ(port[k].default_value & ~d.mask, 0) << d.name;
          EXPECT_TRUE(values.insert(port[k].default_value).second) << d.name << ": a value twice";
        }
        EXPECT_GE(values.size(), 2u) << d.name;
        EXPECT_EQ(values.count(d.default_value), 1u) << d.name << ": default is no setting";
      }
      // Ports 5 and 6 of forgottn are dials of 12 bits. Port 4 carries both players, 8 bits each,
      // and the ports left over are bytes, those from 5 up in other sets included.
      const bool dial = g->input_ports == game("forgottn").input_ports && p >= 5;
      const uint32_t width = p == 4 ? 0xffff : dial ? 0x0fff : 0xff;
      EXPECT_EQ(owned, width);
    }
  }
}

TEST(Cps1InputPorts, ServiceInputOnBitSixOfPortZero) {
  // Membership goes by the ports pointer, so clones are covered with the game that names the set.
  const InputPortDef* sf2_sets[] = {game("sf2").input_ports, game("sf2j").input_ports};
  const InputPortDef* eeprom_sets[] = {game("wof").input_ports, game("dino").input_ports, game("punisher").input_ports,
                                       game("slammast").input_ports, game("pang3").input_ports};
  std::set<const InputPortDef*> done;
  for (const GameRecord* g : cps1_list()) {
    if (!done.insert(g->input_ports).second) continue;
    SCOPED_TRACE(g->name);
    // A copy, not a reference: ports_of returns a temporary, and at(0) refers into it.
    const Port port0 = ports_of(g->input_ports).at(0);
    const auto it = std::find_if(port0.begin(), port0.end(), [](const InputPortDef& d) { return d.mask == 0x40; });
    ASSERT_NE(it, port0.end());
    const bool sf2 = std::count(std::begin(sf2_sets), std::end(sf2_sets), g->input_ports) != 0;
    const bool eeprom = std::count(std::begin(eeprom_sets), std::end(eeprom_sets), g->input_ports) != 0;
    if (sf2) {
      EXPECT_EQ(it->type, uint32_t(IPT_SERVICE));
      EXPECT_EQ(it->name, IP_NAME_DEFAULT);
      EXPECT_FALSE(it + 1 != port0.end() && (it + 1)->type == IPT_CODE_EXTENSION);
    } else if (eeprom) {
      EXPECT_EQ(it->type, uint32_t(IPT_SERVICE));
      EXPECT_STREQ(it->name, "Service Mode");
      ASSERT_NE(it + 1, port0.end());
      // The extension entry reuses the fields: default_value holds an input code here, not port
      // bits.
      EXPECT_EQ((it + 1)->type, IPT_CODE_EXTENSION);
      EXPECT_EQ((it + 1)->mask, 0x2f);
      EXPECT_EQ((it + 1)->default_value, CODE_NONE);
    } else {
      EXPECT_EQ(it->type, uint32_t(IPT_UNKNOWN));
    }
  }
}

TEST(Cps1InputPorts, EepromBoardsHaveOnlyTheFreezeSwitch) {
  for (const char* set : {"wof", "dino", "punisher", "slammast", "pang3"}) {
    SCOPED_TRACE(set);
    const std::vector<Port> ports = ports_of(game(set).input_ports);
    // Searched over all ports, so a switch that strayed to another port fails on p.
    for (size_t p = 0; p < ports.size(); p++)
      for (const InputPortDef& d : ports[p]) {
        if (type_of(d) != IPT_DIPSWITCH_NAME) continue;
        EXPECT_EQ(p, 3u);
        EXPECT_EQ(d.mask, 0x08);
        EXPECT_STREQ(d.name, "Freeze");
      }
    // The ports that hold DIP banks on other boards: here nothing but unknown bits and the Freeze
    // switch with its settings may appear.
    for (size_t p = 1; p <= 3; p++)
      for (const InputPortDef& d : ports[p]) {
        const uint32_t t = type_of(d);
        EXPECT_TRUE(t == IPT_UNKNOWN || t == IPT_DIPSWITCH_NAME || t == IPT_DIPSWITCH_SETTING);
      }
  }
}

TEST(Cps1InputPorts, ForgottnDialsAndServiceToggle) {
  const std::vector<Port> ports = ports_of(game("forgottn").input_ports);
  ASSERT_EQ(ports.size(), 7u);
  for (int p = 5; p <= 6; p++) {
    SCOPED_TRACE(p);
    ASSERT_EQ(ports[p].size(), 2u);
    EXPECT_EQ(ports[p][0].mask, 0x0fff);
    // The whole type is compared, so the player bits count: port 5 belongs to player 1, port 6 to
    // player 2.
    EXPECT_EQ(ports[p][0].type, IPT_DIAL | (p == 5 ? IPF_PLAYER1 : IPF_PLAYER2));
    EXPECT_EQ(ports[p][1].type, ipt_extension(100, 20));
  }
  const Port& bank_b = ports[2];
  // d.name is tested for null first, because building a std::string from null is undefined.
  const auto service = std::find_if(bank_b.begin(), bank_b.end(),
                                    [](const InputPortDef& d) { return d.name && std::string(d.name) == "Service Mode"; });
  ASSERT_NE(service, bank_b.end());
  EXPECT_EQ(service->type, IPT_DIPSWITCH_NAME | IPF_TOGGLE);
  EXPECT_EQ((service + 1)->type, IPT_CODE_EXTENSION);
  EXPECT_EQ((service + 1)->mask, 0x2f);
  const auto freeze = std::find_if(bank_b.begin(), bank_b.end(),
                                   [](const InputPortDef& d) { return d.name && std::string(d.name) == "Freeze"; });
  ASSERT_NE(freeze, bank_b.end());
  EXPECT_EQ(freeze->mask, 0x80);
}

// ghouls entry for entry.
TEST(Cps1InputPorts, GhoulsSetByteExact) {
  constexpr uint32_t S = PORT_START, N = IPT_DIPSWITCH_NAME, V = IPT_DIPSWITCH_SETTING, U = IPT_UNKNOWN;
  const char* const D = IP_NAME_DEFAULT;
  // The table order runs 0, 1, 2, then 7 down to 3. With shift 3 the mask is 7 << 3 = 0x38, and 1
  // Coin/4 Credits becomes 4 << 3 = 0x20.
  auto coin = [](int shift) {
    std::vector<InputPortDef> v = {{uint16_t(7 << shift), uint16_t(7 << shift), N, shift ? "Coin B" : "Coin A"}};
    const std::pair<int, const char*> c[] = {{0, "4 Coins/1 Credit"}, {1, "3 Coins/1 Credit"}, {2, "2 Coins/1 Credit"},
                                             {7, "1 Coin/1 Credit"},  {6, "1 Coin/2 Credits"}, {5, "1 Coin/3 Credits"},
                                             {4, "1 Coin/4 Credits"}, {3, "1 Coin/6 Credits"}};
    for (const auto& [value, text] : c) v.push_back({0, uint16_t(value << shift), V, text});
    return v;
  };
  // A one-bit switch whose Off is the set bit, as default; On is 0.
  auto unknown = [](uint16_t m) {
    return std::vector<InputPortDef>{{m, m, N, "Unknown"}, {0, m, V, "Off"}, {0, 0, V, "On"}};
  };
  std::vector<InputPortDef> want = {
      {0, 0, S, nullptr},
      {0x01, 0x01, IPT_COIN1, D}, {0x02, 0x02, IPT_COIN2, D}, {0x04, 0x04, IPT_SERVICE1, D}, {0x08, 0x08, U, D},
      {0x10, 0x10, IPT_START1, D}, {0x20, 0x20, IPT_START2, D}, {0x40, 0x40, U, D}, {0x80, 0x80, U, D},
      {0, 0, S, nullptr}};
  auto add = [&want](const std::vector<InputPortDef>& v) { want.insert(want.end(), v.begin(), v.end()); };
  add(coin(0));
  add(coin(3));
  add(unknown(0x40));
  add({{0x80, 0x80, N, "Cabinet"}, {0, 0x80, V, "Upright"}, {0, 0, V, "Cocktail"}, {0, 0, S, nullptr}});
  add({{0x07, 0x07, N, "Difficulty"}, {0, 4, V, "Easier"}, {0, 5, V, "Very Easy"}, {0, 6, V, "Easy"},
       {0, 7, V, "Normal"}, {0, 3, V, "Difficult"}, {0, 2, V, "Hard"}, {0, 1, V, "Very Hard"}, {0, 0, V, "Hardest"}});
  add(unknown(0x08));
  add({{0x30, 0x30, N, "Bonus Life"}, {0, 0x20, V, "10K, 30K and every 30K"}, {0, 0x10, V, "20K, 50K and every 70K"},
       {0, 0x30, V, "30K, 60K and every 70K"}, {0, 0x00, V, "40K, 70K and every 80K"}});
  add(unknown(0x40));
  add(unknown(0x80));
  add({{0, 0, S, nullptr}, {0x03, 0x03, N, "Lives"}, {0, 3, V, "3"}, {0, 2, V, "4"}, {0, 1, V, "5"}, {0, 0, V, "6"}});
  add(unknown(0x04));
  add(unknown(0x08));
  add({{0x10, 0x10, N, "Flip Screen"}, {0, 0x10, V, "Off"}, {0, 0, V, "On"},
       {0x20, 0x20, N, "Demo Sounds"}, {0, 0, V, "Off"}, {0, 0x20, V, "On"},
       {0x40, 0x40, N, "Allow Continue"}, {0, 0, V, "No"}, {0, 0x40, V, "Yes"},
       {0x80, 0x80, N, "Service Mode"}, {0, 0x80, V, "Off"}, {0, 0, V, "On"},
       {0, 0, S, nullptr}});
  // Player 1 has bits 0-7 and player 2 bits 8-15: button 1 of player 2 is bit 4 + 8, mask 0x1000.
  // The top bit of each half, 0x80 and 0x8000, is unknown.
  for (uint32_t player : {IPF_PLAYER1, IPF_PLAYER2}) {
    const int sh = player == IPF_PLAYER1 ? 0 : 8;
    const uint32_t types[] = {IPT_JOYSTICK_RIGHT, IPT_JOYSTICK_LEFT, IPT_JOYSTICK_DOWN, IPT_JOYSTICK_UP,
                              IPT_BUTTON1,        IPT_BUTTON2,       IPT_BUTTON3};
    for (int b = 0; b < 7; b++) want.push_back({uint16_t(1 << (b + sh)), uint16_t(1 << (b + sh)), types[b] | player, D});
    want.push_back({uint16_t(0x80 << sh), uint16_t(0x80 << sh), U, D});
  }
  want.push_back({0, 0, IPT_END, nullptr});

  const InputPortDef* got = game("ghouls").input_ports;
  // got has no length of its own. want ends in IPT_END, so an extra entry in got shows as a
  // mismatch at the last entry of want.
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_EQ(got[i].mask, want[i].mask);
    EXPECT_EQ(got[i].default_value, want[i].default_value);
    EXPECT_EQ(got[i].type, want[i].type);
    // Null and the default marker are compared as pointers; only other names are read as text.
    if (want[i].name == nullptr || want[i].name == D)
      EXPECT_EQ(got[i].name, want[i].name);
    else
      EXPECT_STREQ(got[i].name, want[i].name);
    // A list that ends early stops the loop here, so got is not read past its end; the mismatch
    // has been reported by then.
    if (got[i].type == IPT_END) break;
  }
  const std::vector<Port> ports = ports_of(got);
  EXPECT_EQ(ports.size(), 5u);
  EXPECT_EQ(dip_names(got).size(), 16u);
}

}  // namespace
