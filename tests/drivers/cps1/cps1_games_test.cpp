// The CPS1 game list: records, ROM tables and input ports as the core reads
// them.
#include <gtest/gtest.h>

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

namespace {

std::vector<const GameRecord*> cps1_list() {
  std::vector<const GameRecord*> v;
  for (const GameRecord* const* g = cps1_game_records; *g != nullptr; ++g) v.push_back(*g);
  return v;
}

const GameRecord* find_game(const std::string& name) {
  for (const GameRecord* g : cps1_list())
    if (name == g->name) return g;
  return nullptr;
}

uint32_t group_size(uint32_t word) { return ((word & ROM_GROUPMASK) >> 12) + 1; }
uint32_t skip_bytes(uint32_t word) { return (word & ROM_SKIPMASK) >> 16; }

// How often each byte of a region is written by its file entries, walking
// every chunk with its group and skip; fails on a byte outside the region.
std::vector<int> region_coverage(const RomModule* region, const char* game) {
  std::vector<int> hits(rom_region_length(region), 0);
  for (const RomModule* f = romlist_file_start(region); f != nullptr; f = romlist_file_advance(f)) {
    uint32_t flags = f->length;
    for (const RomModule* c = romlist_chunk_start(f); c != nullptr; c = romlist_chunk_advance(c)) {
      if (!(c->length & ROM_INHERITFLAGS)) flags = c->length;
      const uint32_t group = group_size(flags), step = group + skip_bytes(flags);
      const uint64_t length = rom_entry_length(c);
      for (uint64_t k = 0; k < length; k++) {
        const uint64_t at = c->offset + (k / group) * step + k % group;
        if (at >= hits.size()) {
          ADD_FAILURE() << game << ": " << f->name << " writes past its region at 0x" << std::hex << at;
          return hits;
        }
        hits[at]++;
      }
    }
  }
  return hits;
}

struct RegionView {
  int number;
  uint32_t length;
  const RomModule* entry;
};

std::vector<RegionView> regions_of(const GameRecord* g) {
  std::vector<RegionView> v;
  for (const RomModule* r = romlist_region_start(g); r != nullptr; r = romlist_region_advance(r))
    v.push_back({int(rom_region_number(r)), rom_region_length(r), r});
  return v;
}

bool is_qsound(const GameRecord* g) { return g->machine == &machine_driver_qsound; }

TEST(Cps1RomTables, RegionsComeInOrderWithTheBoardsSizes) {
  const std::set<std::string> user1_sets = {"slammast", "slammasu", "mbomberj"};
  for (const GameRecord* g : cps1_list()) {
    SCOPED_TRACE(g->name);
    const std::vector<RegionView> r = regions_of(g);
    const bool user1 = user1_sets.count(g->name) != 0;
    ASSERT_EQ(r.size(), user1 ? 6u : 5u);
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
      const std::vector<int> hits = region_coverage(r.entry, g->name);
      size_t twice = 0, unfilled = 0;
      for (int h : hits) {
        twice += h > 1;
        unfilled += h == 0;
      }
      EXPECT_EQ(twice, 0u) << "region 0x" << std::hex << r.number;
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
    const RomModule* e = r[2].entry + 1;
    ASSERT_EQ(e->kind, ROMENTRY_COPY);
    EXPECT_EQ(e->length >> 24, uint32_t(REGION_GFX1));
    EXPECT_EQ(e->crc, 0u);  // source offset
    EXPECT_EQ(e->offset, 0u);
    EXPECT_EQ(rom_entry_length(e), 0x8000u);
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
  std::vector<Chunk> chunks;
};

std::vector<FileRow> files_of(const GameRecord* g) {
  std::vector<FileRow> rows;
  for (const RomModule* r = romlist_region_start(g); r != nullptr; r = romlist_region_advance(r))
    for (const RomModule* f = romlist_file_start(r); f != nullptr; f = romlist_file_advance(f)) {
      FileRow row{int(rom_region_number(r)), f->name, {}};
      for (const RomModule* c = romlist_chunk_start(f); c != nullptr; c = romlist_chunk_advance(c))
        row.chunks.push_back({c->offset, uint32_t(rom_entry_length(c)), c->length & ~ROM_LENGTH_MASK});
      rows.push_back(row);
    }
  return rows;
}

constexpr uint32_t BYTES = ROM_SKIP(1);
constexpr uint32_t WORDS = ROM_GROUPWORD | ROM_REVERSE;
constexpr uint32_t GFX = ROM_GROUPWORD | ROM_SKIP(6);
constexpr uint32_t MORE = ROM_INHERITFLAGS;

std::vector<FileRow> gfx_banks(std::vector<const char*> names) {
  std::vector<FileRow> v;
  for (size_t i = 0; i < names.size(); i++)
    v.push_back({REGION_GFX1, names[i], {{uint32_t(0x200000 * (i / 4) + 2 * (i % 4)), 0x80000, GFX}}});
  return v;
}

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
  std::set<const GameRecord*> seen;
  int clones = 0;
  for (size_t i = 0; i < list.size(); i++) {
    const GameRecord* g = list[i];
    SCOPED_TRACE(want[i]);
    EXPECT_EQ(g->name, want[i]);
    EXPECT_STREQ(g->source_file, "src/drivers/cps1");
    EXPECT_EQ(g->driver_init, &cps1_driver_init);
    ASSERT_NE(g->parent, nullptr);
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
  ASSERT_EQ(parent_of.size(), 58u);
  for (const GameRecord* g : cps1_list()) {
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
  std::set<const InputPortDef*> used;
  for (const GameRecord* g : cps1_list()) used.insert(g->input_ports);
  EXPECT_EQ(used, sets);
}

TEST(Cps1GameList, FlagsMarkTheVerticalGamesAndKodb) {
  const std::set<std::string> vertical = {"1941", "1941j", "mercs", "mercsu", "mercsj", "varth", "varthu", "varthj"};
  for (const GameRecord* g : cps1_list()) {
    SCOPED_TRACE(g->name);
    uint32_t want = 0;
    if (vertical.count(g->name)) want = ORIENT_FLIPY | ORIENT_SWAPXY;
    if (std::string(g->name) == "kodb") want = GAME_FLAG_NOT_WORKING;
    EXPECT_EQ(g->flags, want);
  }
  EXPECT_EQ(game("1941").flags, 6u);
  EXPECT_EQ(game("kodb").flags, 0x8u);
}

TEST(Cps1GameList, TextsOfEachRecord) {
  struct Row {
    const char* name;
    const char* description;
    const char* year;
    const char* manufacturer;
  };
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
    EXPECT_STREQ(c->name, g->name);
  }
}

TEST(Cps1GameList, BuiltInGameListStartsWithTheCps1Records) {
  const std::vector<const GameRecord*> list = cps1_list();
  ASSERT_GE(game_list_count(), int(list.size()));
  for (size_t i = 0; i < list.size(); i++) EXPECT_EQ(game_list[i], list[i]);
}

}  // namespace
