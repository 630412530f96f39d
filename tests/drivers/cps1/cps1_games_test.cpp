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
#include "support/rom_regions.h"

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

using vorn_test::region_coverage;
using vorn_test::RegionView;
using vorn_test::regions_of;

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
      if (r.number == REGION_GFX1 || r.number == REGION_SOUND1) {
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

}  // namespace
