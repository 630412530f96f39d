/*
 * Pins the CPS-2 game tables to hand-written expectations: ROM layouts, the listed and unlisted
 * record lists, the input port sets and the -listinfo text. Small helpers turn the driver's
 * terminated arrays into vectors, maps or strings, and the tests compare those with literals or
 * check rules that hold across both lists. One text notation, read by parse_names, carries names,
 * order and parents for several tests. The test code keeps no mutable state between tests, so none
 * needs another to have run first. The literals are a second copy of the driver data, so a
 * deliberate change to a record needs the matching name list, count or table changed here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "driver.h"
#include "drivers/cps1/cps_config.h"
#include "info.h"
#include "msdos/main.h"
#include "drivers/cps2/cps2.h"
#include "drivers/cps2/cps2_games.h"
#include "inptport.h"
#include "input.h"
#include "region.h"
#include "romload.h"

namespace {

// Copies a null-terminated pointer array into a vector, without the terminator, so that tests can
// take its size and index it. The records themselves are not copied, so comparing two elements
// compares record identity.
std::vector<const GameRecord*> records(const GameRecord* const* list) {
  std::vector<const GameRecord*> out;
  for (int i = 0; list[i] != nullptr; i++) out.push_back(list[i]);
  return out;
}

// Searches the listed records first and then the unlisted ones, comparing name text. It returns
// null for an unknown name, and some callers dereference the result at once, so the names they
// pass have to stay in one of the two lists.
const GameRecord* find_record(const std::string& name) {
  for (const GameRecord* const* list : {cps2_game_records, cps2_unlisted_records})
    for (int i = 0; list[i] != nullptr; i++)
      if (name == list[i]->name) return list[i];
  return nullptr;
}


// "a, b (a), c" -> {{a, ""}, {b, "a"}, {c, ""}}
std::vector<std::pair<std::string, std::string>> parse_names(const std::string& text) {
  // The notation is strict: a comma separates items, one space stands before the parenthesis, and
  // the closing parenthesis is the item's last character. An item without a parent gets an empty
  // string, which expect_list reads as "not a clone".
  std::vector<std::pair<std::string, std::string>> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    // getline leaves the space that follows each comma at the front of the item. Without this
    // erase the second and later names would start with a blank and match no record.
    item.erase(0, item.find_first_not_of(' '));
    const size_t paren = item.find(" (");
    if (paren == std::string::npos) {
      out.push_back({item, ""});
    } else {
      // The second substr skips the two characters " (" and drops the final ")". For "b (a)" the
      // size is 5 and paren is 1, so it takes 5 - 1 - 3 = 1 character from index 3, which is "a".
      out.push_back({item.substr(0, paren), item.substr(paren + 2, item.size() - paren - 3)});
    }
  }
  return out;
}
// Keeps the names and throws the parents away. Order is lost and a repeated name collapses into
// one, so this serves membership checks and not checks on position.
std::set<std::string> name_set(const std::string& text) {
  std::set<std::string> out;
  for (const auto& [name, parent] : parse_names(text)) out.insert(name);
  return out;
}

// Joins both lists, listed records first. Tests that state a rule for the whole driver loop over
// this, so a record added to either list is covered without further work.
std::vector<const GameRecord*> all_cps2() {
  std::vector<const GameRecord*> out = records(cps2_game_records);
  for (const GameRecord* g : records(cps2_unlisted_records)) out.push_back(g);
  return out;
}

// ---------------------------------------------------------------- ROM tables

struct Entry {
  // ROMENTRY_ code that tells what the row is. Together with it, regions and the end marker use a
  // null name, and so does a continuation row.
  uint32_t kind;
  const char* name;
  uint32_t offset;
  uint32_t length;  // unpacked
  uint32_t flags;   // load flags (file entries), region flags (regions)
  uint32_t crc;     // region number for regions
};

// Names are compared by content because the expected literals and the driver's strings may live at
// different addresses. Two null names count as equal, and the null checks come first because
// strcmp must not be given a null pointer.
bool operator==(const Entry& a, const Entry& b) {
  const bool names = (a.name == nullptr && b.name == nullptr) ||
                     (a.name != nullptr && b.name != nullptr && std::strcmp(a.name, b.name) == 0);
  return a.kind == b.kind && names && a.offset == b.offset && a.length == b.length && a.flags == b.flags &&
         a.crc == b.crc;
}
// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Entry. Without it a failed comparison would print raw bytes. The kind is printed in decimal and
// the numbers after it in hexadecimal.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{kind " << e.kind << ", " << (e.name ? e.name : "-") << std::hex << ", offset 0x" << e.offset
      << ", length 0x" << e.length << ", flags 0x" << e.flags << ", 0x" << e.crc << "}";
}

// Flattens a table into plain rows that can be compared with ==. The walk stops only at the end
// entry, so the table must have one, and that entry is stored too, which makes the expected list
// finish with a ROMENTRY_END row.
std::vector<Entry> entries(const RomModule* t) {
  std::vector<Entry> out;
  for (;; t++) {
    if (rom_is_region(t)) {
      // A region has no name, offset or CRC of its own. Its offset is recorded as 0 and its number
      // goes into the crc field, which is the layout that region() below builds.
      out.push_back({t->kind, nullptr, 0, rom_region_length(t), rom_region_flags(t), rom_region_number(t)});
    } else if (rom_is_end(t)) {
      out.push_back({t->kind, nullptr, 0, 0, 0, 0});
      return out;
    } else {
      // The table packs the byte count and the load flags into one length word. rom_entry_length
      // supplies the count, and masking with ~ROM_LENGTH_MASK leaves the flags, so a mismatch
      // shows which half is wrong.
      out.push_back({t->kind, t->name, t->offset, static_cast<uint32_t>(rom_entry_length(t)),
                     t->length & ~ROM_LENGTH_MASK, t->crc});
    }
  }
}

// Load flags of the program and XOR files: bytes are taken in groups of two and reversed within
// each group, which swaps the halves of every 16-bit word.
constexpr uint32_t kSwap = ROM_GROUPWORD | ROM_REVERSE;
// Load flags of the graphics files: two bytes are written, then six are skipped. Four files that
// start at offsets 0, 2, 4 and 6 therefore fill complete 8-byte units between them.
constexpr uint32_t kInterleave64 = ROM_GROUPWORD | ROM_SKIP(6);

// Shorthand for a region row. The flags come last and default to 0, so the number and the flags
// stand in the opposite order to the fields of Entry.
Entry region(uint32_t length, uint32_t number, uint32_t flags = 0) {
  return {ROMENTRY_REGION, nullptr, 0, length, flags, number};
}
// Shorthand for a file row. Here too the CRC is passed before the flags, while Entry stores the
// flags first; the initializer puts them back in field order.
Entry file(const char* name, uint32_t offset, uint32_t length, uint32_t crc, uint32_t flags) {
  return {ROMENTRY_FILE, name, offset, length, flags, crc};
}

// Compares one complete table row by row, including order, CRCs and the end entry. The tests after
// it check shapes that hold for the other sets too, whereas this one pins literal values. The
// graphics rows show the arithmetic: four files of 0x200000 fill 0x800000, four of 0x100000 add
// 0x400000, and the sum is the region's 0xc00000.
TEST(Cps2RomTables, Ssf2EntryForEntry) {
  const GameRecord* ssf2 = find_record("ssf2");
  ASSERT_NE(ssf2, nullptr);
  const std::vector<Entry> want = {
      region(0x400000, REGION_CPU1),
      file("ssfu.03a", 0x000000, 0x80000, 0x72f29c33, kSwap),
      file("ssfu.04a", 0x080000, 0x80000, 0x935cea44, kSwap),
      file("ssfu.05", 0x100000, 0x80000, 0xa0acb28a, kSwap),
      file("ssfu.06", 0x180000, 0x80000, 0x47413dcf, kSwap),
      file("ssfu.07", 0x200000, 0x80000, 0xe6066077, kSwap),
      region(0x400000, REGION_USER1, 0x5),
      file("ssfux.03a", 0x000000, 0x80000, 0xec278279, kSwap),
      file("ssfux.04a", 0x080000, 0x80000, 0x6194d896, kSwap),
      file("ssfux.05", 0x100000, 0x80000, 0xaa4e1a28, kSwap),
      file("ssfux.06", 0x180000, 0x80000, 0x4f8aadd6, kSwap),
      file("ssfux.07", 0x200000, 0x80000, 0x8ba4f6e8, kSwap),
      region(0xc00000, REGION_GFX1),
      file("ssf.13", 0x000000, 0x200000, 0xcf94d275, kInterleave64),
      file("ssf.15", 0x000002, 0x200000, 0x5eb703af, kInterleave64),
      file("ssf.17", 0x000004, 0x200000, 0xffa60e0f, kInterleave64),
      file("ssf.19", 0x000006, 0x200000, 0x34e825c5, kInterleave64),
      file("ssf.14", 0x800000, 0x100000, 0xb7cc32e7, kInterleave64),
      file("ssf.16", 0x800002, 0x100000, 0x8376ad18, kInterleave64),
      file("ssf.18", 0x800004, 0x100000, 0xf5b1b336, kInterleave64),
      file("ssf.20", 0x800006, 0x100000, 0x459d5c6b, kInterleave64),
      region(0x50000, REGION_CPU2),
      file("ssf.01", 0x00000, 0x8000, 0xeb247e8c, 0),
      {ROMENTRY_CONTINUE, nullptr, 0x10000, 0x18000, ROM_INHERITFLAGS, 0},
      region(0x400000, REGION_SOUND1),
      file("ssf.q01", 0x000000, 0x80000, 0xa6f9da5c, 0),
      file("ssf.q02", 0x080000, 0x80000, 0x8c66ae26, 0),
      file("ssf.q03", 0x100000, 0x80000, 0x695cc2ca, 0),
      file("ssf.q04", 0x180000, 0x80000, 0x9d9ebe32, 0),
      file("ssf.q05", 0x200000, 0x80000, 0x4770e7b7, 0),
      file("ssf.q06", 0x280000, 0x80000, 0x4e79c951, 0),
      file("ssf.q07", 0x300000, 0x80000, 0xcdd14313, 0),
      file("ssf.q08", 0x380000, 0x80000, 0x6f5a088c, 0),
      {ROMENTRY_END, nullptr, 0, 0, 0, 0},
  };
  EXPECT_EQ(entries(ssf2->rom), want);
}

// ---------------------------------------------------------------- every ROM table

struct Region {
  // Points at the region entry inside the driver's own table. The pointers below it do the same,
  // so stepping one forward reaches the next table entry.
  const RomModule* header;
  std::vector<const RomModule*> entries;  // files and their chunks, fills
};

// Groups the flat table by region: each entry goes to the region entry most recently passed.
// Entries ahead of the first region would be dropped, and table order is kept both between regions
// and inside them.
std::vector<Region> regions_of(const GameRecord* g) {
  std::vector<Region> out;
  const RomModule* t = g->rom;
  // The guard ends the walk after 1000 entries, so a table that lacks its end entry gives a
  // failing comparison instead of an endless loop.
  for (int guard = 0; !rom_is_end(t) && guard < 1000; t++, guard++) {
    if (rom_is_region(t)) {
      out.push_back({t, {}});
    } else if (!out.empty()) {
      out.back().entries.push_back(t);
    }
  }
  return out;
}

// Filters out continuation and fill entries. Comparing the result's size with the size of entries
// therefore tells whether a region holds plain files and nothing else.
std::vector<const RomModule*> files_of(const Region& r) {
  std::vector<const RomModule*> out;
  for (const RomModule* e : r.entries)
    if (rom_is_file(e)) out.push_back(e);
  return out;
}

// Bytes from an entry's offset to one past the last byte it writes.
uint64_t span_of(const RomModule* e) {
  const uint64_t length = rom_entry_length(e);
  // The group field stores the group size less one, so 0 means single bytes and 1 means words. The
  // skip field below is the plain number of bytes passed over after each group.
  const uint64_t group = ((e->length & ROM_GROUPMASK) >> 12) + 1;
  const uint64_t skip = (e->length & ROM_SKIPMASK) >> 16;
  // Returns before the formula, where 0 / group - 1 would wrap round to a huge unsigned value.
  if (length == 0) return 0;
  // The last group has no skip after it, so it is added on its own. A graphics file of 0x200000
  // bytes has 0x100000 groups, giving (0x100000 - 1) * 8 + 2 = 0x7ffffa; started at offset 6 it
  // ends exactly at 0x800000. The length is taken to be a multiple of the group size.
  return (length / group - 1) * (group + skip) + group;
}

// Sets whose graphics region opens with a zero fill of 0x800000 bytes and has its files placed
// after it. The graphics test expects a fill for exactly these twelve names, so a new set of that
// shape has to be added here and to the count at the end of that test.
const std::set<std::string> kGfxAfterZeros = {"csclubj", "cscluba", "qndream", "sfa",  "sfar1", "sfau",
                                              "sfzj",    "sfzjr1",  "sfzjr2",  "sfzh", "spf2t", "spf2xj"};

// Fixes the region order that the other tests depend on when they index regions 0 to 4: program,
// XOR images, graphics, Z80 program, samples. Of the five, just USER1 carries region flags.
TEST(Cps2RomTables, FiveRegionsInOrderWithTheirSizes) {
  for (const GameRecord* g : all_cps2()) {
    SCOPED_TRACE(g->name);
    const std::vector<Region> regions = regions_of(g);
    // An ASSERT that fails leaves the whole test function, so the records after this one go
    // unchecked in that run. It is needed here because the lines below index five regions
    // directly.
    ASSERT_EQ(regions.size(), 5u);
    const int numbers[] = {REGION_CPU1, REGION_USER1, REGION_GFX1, REGION_CPU2, REGION_SOUND1};
    const uint32_t flags[] = {0, 0x5, 0, 0, 0};
    for (int i = 0; i < 5; i++) {
      EXPECT_EQ(rom_region_number(regions[i].header), static_cast<uint32_t>(numbers[i])) << i;
      EXPECT_EQ(rom_region_flags(regions[i].header), flags[i]) << i;
    }
    EXPECT_EQ(rom_region_length(regions[0].header), 0x400000u);
    EXPECT_EQ(rom_region_length(regions[1].header), 0x400000u);
    const uint32_t gfx = rom_region_length(regions[2].header);
    // The graphics size varies by set, so it is bounded instead of fixed: a multiple of 0x200000
    // from 0x800000 up to 0x2000000. For ssf2, 0xc00000 is six times 0x200000.
    EXPECT_EQ(gfx % 0x200000, 0u);
    EXPECT_GE(gfx, 0x800000u);
    EXPECT_LE(gfx, 0x2000000u);
    EXPECT_EQ(rom_region_length(regions[3].header), 0x50000u);
    const uint32_t sound = rom_region_length(regions[4].header);
    EXPECT_TRUE(sound == 0x400000 || sound == 0x800000) << std::hex << sound;
    // The end entry follows the sound region's last entry.
    const RomModule* last = regions[4].entries.back();
    EXPECT_TRUE(rom_is_end(last + 1));
  }
}

// Pairs the i-th program file with the i-th XOR file and demands the same offset, length and load
// flags for both. Since the offset must be i * 0x80000, both regions are filled from 0 without
// gaps, and a missing XOR image shows up as a size mismatch.
TEST(Cps2RomTables, OneXorFilePerProgramFileAtTheSameOffset) {
  for (const GameRecord* g : all_cps2()) {
    SCOPED_TRACE(g->name);
    const std::vector<Region> regions = regions_of(g);
    ASSERT_EQ(regions.size(), 5u);
    // Equal sizes mean that files_of removed nothing, so no fill or continuation entry hides
    // between the files.
    ASSERT_EQ(regions[0].entries.size(), files_of(regions[0]).size()) << "only files in CPU 1";
    ASSERT_EQ(regions[1].entries.size(), files_of(regions[1]).size()) << "only files in USER 1";
    const std::vector<const RomModule*> program = files_of(regions[0]);
    const std::vector<const RomModule*> xor_images = files_of(regions[1]);
    ASSERT_FALSE(program.empty());
    ASSERT_EQ(program.size(), xor_images.size());
    // Eight files of 0x80000 bytes make 0x400000, the full length of either region.
    ASSERT_LE(program.size(), 8u);
    for (size_t i = 0; i < program.size(); i++) {
      for (const RomModule* f : {program[i], xor_images[i]}) {
        EXPECT_EQ(f->offset, i * 0x80000) << f->name;
        EXPECT_EQ(rom_entry_length(f), 0x80000u) << f->name;
        EXPECT_EQ(f->length & ~ROM_LENGTH_MASK, kSwap) << f->name;
        EXPECT_NE(f->crc, 0u) << f->name;
      }
      // Guards against a program file being entered a second time in the XOR region, which the
      // offset and length checks would let through.
      EXPECT_STRNE(program[i]->name, xor_images[i]->name);
    }
  }
}

// Proves that the graphics region is covered once and completely. Each 8-byte unit is split into
// four 2-byte lanes, each file is recorded as an interval of units in its lane, and the sorted
// intervals of a lane must then join end to end from 0 to the region's end.
TEST(Cps2RomTables, GfxFilledExactlyInBanksOfFour) {
  int with_zeros = 0;
  for (const GameRecord* g : all_cps2()) {
    SCOPED_TRACE(g->name);
    const std::vector<Region> regions = regions_of(g);
    ASSERT_EQ(regions.size(), 5u);
    const Region& gfx = regions[2];
    const uint32_t size = rom_region_length(gfx.header);
    // Intervals of 8-byte units written in each of the four 2-byte lanes.
    std::array<std::vector<std::pair<uint64_t, uint64_t>>, 4> lanes;
    size_t first_file = 0;
    const bool zeros = kGfxAfterZeros.count(g->name) != 0;
    if (zeros) {
      with_zeros++;
      // The fill has to be the first entry, and an empty region must fail here before element 0 is
      // read.
      ASSERT_FALSE(gfx.entries.empty());
      const RomModule* fill = gfx.entries[0];
      ASSERT_EQ(fill->kind, ROMENTRY_FILL);
      EXPECT_EQ(fill->offset, 0u);
      EXPECT_EQ(rom_entry_length(fill), 0x800000u);
      // The fill value travels in the crc field, and its low byte must be zero.
      EXPECT_EQ(fill->crc & 0xff, 0u);
      // A fill writes consecutive bytes and so covers all four lanes at once. 0x800000 bytes are
      // 0x100000 units, and the first file after it has to start at that unit.
      for (auto& lane : lanes) lane.push_back({0, 0x800000 / 8});
      // Makes the bank arithmetic below count from the first file, so the fill does not shift
      // every file by one lane.
      first_file = 1;
    }
    for (size_t i = first_file; i < gfx.entries.size(); i++) {
      const RomModule* f = gfx.entries[i];
      ASSERT_TRUE(rom_is_file(f)) << "entry " << i << " kind " << f->kind;
      const uint64_t length = rom_entry_length(f);
      EXPECT_TRUE(length == 0x100000 || length == 0x200000 || length == 0x400000) << f->name;
      EXPECT_EQ(f->length & ~ROM_LENGTH_MASK, kInterleave64) << f->name;
      // Banks of four files of one length at lanes 0, 2, 4 and 6.
      const size_t k = i - first_file;
      EXPECT_EQ(f->offset % 8, 2 * (k % 4)) << f->name;
      // Within a bank each file is compared with the one before it, which makes all four lengths
      // equal by the fourth. The first file of a bank is exempt, because a bank may use another
      // length than the previous bank.
      if (k % 4 != 0) {
        EXPECT_EQ(length, rom_entry_length(gfx.entries[i - 1])) << f->name;
      }
      EXPECT_LE(f->offset + span_of(f), size) << f->name;
      // A file gives two bytes to each unit, so it spans length / 2 units. A 0x200000 byte file at
      // offset 2 lands in lane 1 as units 0 to 0x100000; a 0x100000 byte file at 0x800002 follows
      // as 0x100000 to 0x180000, which is 0xc00000 / 8.
      lanes[(f->offset % 8) / 2].push_back({f->offset / 8, f->offset / 8 + length / 2});
    }
    // Rejects a bank that stops before its fourth file.
    EXPECT_EQ((gfx.entries.size() - first_file) % 4, 0u);
    for (auto& lane : lanes) {
      // Pairs sort by their start, so files may be listed in any bank order without upsetting the
      // scan.
      std::sort(lane.begin(), lane.end());
      uint64_t at = 0;
      for (const auto& [from, to] : lane) {
        // A start above the running position is a gap and one below it is an overlap. After
        // either, the position moves to this interval's end, so one wrong file does not make each
        // later one fail as well.
        EXPECT_EQ(from, at) << "gap or overlap at unit 0x" << std::hex << at;
        at = to;
      }
      EXPECT_EQ(at, size / 8u) << "lane ends short of the region";
    }
    if (!zeros) {
      for (const RomModule* e : gfx.entries) EXPECT_NE(e->kind, ROMENTRY_FILL);
    }
  }
  // Checks the name list in the other direction: a name there that matches no record would
  // otherwise go unnoticed, because the loop visits records and not names.
  EXPECT_EQ(with_zeros, 12);
}

// The Z80 file is loaded in two pieces. Its first 0x8000 bytes go to 0 and the remaining 0x18000
// continue at 0x10000, leaving 0x8000 to 0xffff unwritten; together they make the file's 0x20000
// bytes. The samples are plain files laid end to end.
TEST(Cps2RomTables, Z80ProgramAndSamples) {
  for (const GameRecord* g : all_cps2()) {
    SCOPED_TRACE(g->name);
    const std::vector<Region> regions = regions_of(g);
    ASSERT_EQ(regions.size(), 5u);
    const Region& z80 = regions[3];
    ASSERT_EQ(z80.entries.size(), 2u);
    EXPECT_TRUE(rom_is_file(z80.entries[0]));
    EXPECT_EQ(z80.entries[0]->offset, 0u);
    EXPECT_EQ(rom_entry_length(z80.entries[0]), 0x8000u);
    EXPECT_EQ(z80.entries[0]->length & ~ROM_LENGTH_MASK, 0u);
    EXPECT_EQ(z80.entries[1]->kind, ROMENTRY_CONTINUE);
    EXPECT_EQ(z80.entries[1]->offset, 0x10000u);
    EXPECT_EQ(rom_entry_length(z80.entries[1]), 0x18000u);
    EXPECT_EQ(romlist_file_length(z80.entries[0]), 0x20000u);

    const Region& sound = regions[4];
    // Running end of the samples placed so far. Each file must start there, which rules out gaps
    // and overlaps in one comparison.
    uint64_t at = 0;
    for (const RomModule* f : sound.entries) {
      ASSERT_TRUE(rom_is_file(f));
      const uint64_t length = rom_entry_length(f);
      EXPECT_TRUE(length == 0x80000 || length == 0x200000) << f->name;
      EXPECT_EQ(f->offset, at) << f->name;
      EXPECT_EQ(f->length & ~ROM_LENGTH_MASK, 0u) << f->name;
      at += length;
    }
    // Unlike the graphics region, the sample region may be longer than its files, but it must hold
    // at least one.
    EXPECT_LE(at, rom_region_length(sound.header));
    EXPECT_GT(at, 0u);
  }
}

TEST(Cps2RomTables, EachFileLoadsItsWholeLengthInsideItsRegion) {
  // A file's length is the sum of what its entries load; that is the size the
  // loader checks a set's file against.
  const std::map<uint32_t, std::set<uint64_t>> sizes = {
      {REGION_CPU1, {0x80000}},   {REGION_USER1, {0x80000}},          {REGION_GFX1, {0x100000, 0x200000, 0x400000}},
      {REGION_CPU2, {0x20000}},   {REGION_SOUND1, {0x80000, 0x200000}},
  };
  // Walks the tables with the romlist_ functions instead of regions_of, so this also checks that
  // those functions and the raw entries agree on where a file ends.
  for (const GameRecord* g : all_cps2()) {
    SCOPED_TRACE(g->name);
    for (const RomModule* r = romlist_region_start(g); r != nullptr; r = romlist_region_advance(r)) {
      const uint32_t number = rom_region_number(r);
      for (const RomModule* f = romlist_file_start(r); f != nullptr; f = romlist_file_advance(f)) {
        uint64_t sum = 0;
        for (const RomModule* c = romlist_chunk_start(f); c != nullptr; c = romlist_chunk_advance(c)) {
          // Adds up the pieces of one file. For a Z80 program that is 0x8000 + 0x18000 = 0x20000,
          // whereas a file with no continuation has a single piece.
          sum += rom_entry_length(c);
          // The span is used and not the length, because an interleaved file reaches about four
          // times as far as it has bytes.
          EXPECT_LE(c->offset + span_of(c), rom_region_length(r)) << f->name;
        }
        EXPECT_EQ(romlist_file_length(f), sum) << f->name;
        // The lookup with at() throws for a region number that is absent from the map, so an
        // unexpected region ends the test as a failure instead of passing with an empty set.
        EXPECT_TRUE(sizes.at(number).count(sum)) << f->name << " 0x" << std::hex << sum;
      }
    }
  }
}

// File names are looked up across all the sets, so a name reused for different contents would make
// one of the two sets unloadable. The first pass ties each name to one length and CRC, and the
// second looks for one CRC under several names.
TEST(Cps2RomTables, AFileNameStandsForOneDumpEverywhere) {
  // Clones share their parent's files by name: one name, one length and CRC.
  std::map<std::string, std::pair<uint64_t, uint32_t>> seen;
  std::map<uint32_t, std::string> by_crc;
  for (const GameRecord* g : all_cps2())
    for (const RomModule* r = romlist_region_start(g); r != nullptr; r = romlist_region_advance(r))
      for (const RomModule* f = romlist_file_start(r); f != nullptr; f = romlist_file_advance(f)) {
        const auto value = std::make_pair(romlist_file_length(f), f->crc);
        // emplace leaves an existing entry alone, so for a repeated name the iterator points to
        // the value recorded first and the comparison is made against that.
        const auto [it, fresh] = seen.emplace(f->name, value);
        EXPECT_TRUE(fresh || it->second == value) << g->name << ": " << f->name;
        EXPECT_NE(f->crc, 0u) << g->name << ": " << f->name;
      }
  // seen holds a name just once, so a CRC that is already in by_crc must belong to a file with
  // another name.
  for (const auto& [name, value] : seen) {
    const auto [it, fresh] = by_crc.emplace(value.second, name);
    // Different dumps carry different CRCs, apart from chips that boards
    // carry under two names.
    if (!fresh) ADD_FAILURE() << name << " and " << it->second << " share CRC " << std::hex << value.second;
  }
}

// ---------------------------------------------------------------- input sets

struct PortView {
  // Code extensions are kept out of this vector. That makes the index equal the bit number, which
  // the tests below use directly.
  std::vector<InputPortDef> bits;  // the 16 bit entries, bit 0 first
  std::vector<InputPortDef> codes;  // code extensions, in order
};

// Splits a definition list into its ports; fails the test on a malformed list.
std::vector<PortView> ports_of(const InputPortDef* defs) {
  // Splitting needs a port start before the first bit. The checks here are EXPECT and ADD_FAILURE
  // because googletest's ASSERT macros work only in functions that return void, and this one
  // returns the ports.
  std::vector<PortView> ports;
  for (int i = 0;; i++) {
    const uint32_t code = defs[i].type & IPT_TYPE_MASK;
    // This comparison takes the whole type, while the end and port start entries are matched on
    // the masked type bits alone, so flag bits on those two do not matter.
    if (defs[i].type == IPT_CODE_EXTENSION) {
      EXPECT_FALSE(ports.empty());
      if (!ports.empty()) ports.back().codes.push_back(defs[i]);
    } else if (code == IPT_END) {
      return ports;
    } else if (code == PORT_START) {
      ports.emplace_back();
    } else {
      EXPECT_FALSE(ports.empty());
      // An entry ahead of any port start has been reported already and is then skipped, since
      // calling back() on an empty vector is undefined.
      if (!ports.empty()) ports.back().bits.push_back(defs[i]);
    }
    // Bounds the walk when the end entry is absent. The ports collected up to then are still
    // returned, so the caller's own checks run on them.
    if (i > 200) {
      ADD_FAILURE() << "no end entry";
      return ports;
    }
  }
}

// ---------------------------------------------------------------- lists

TEST(Cps2Lists, FamilyListFollowsCps1InGameList) {
  // The full game list holds the CPS-1 records first and the CPS-2 records straight after them, in
  // the same order as the family list. ssf2 must lead the family list.
  const std::vector<const GameRecord*> listed = records(cps2_game_records);
  ASSERT_FALSE(listed.empty());
  EXPECT_STREQ(listed.front()->name, "ssf2");
  const std::vector<const GameRecord*> all = records(game_list);
  // The number of CPS-1 records is also the index at which the CPS-2 records begin in the full
  // list.
  const size_t cps1 = records(cps1_game_records).size();
  // Keeps all[cps1 + i] inside the vector in the loop below.
  ASSERT_GE(all.size(), cps1 + listed.size());
  for (size_t i = 0; i < listed.size(); i++) EXPECT_EQ(all[cps1 + i], listed[i]) << i;
}


// Expected contents of cps2_game_records in order, with each clone's parent in parentheses.
// Position counts: inserting a record into the driver's list means inserting its name at the same
// place here and raising the counts passed to expect_list.
constexpr const char* kListed =
    "ssf2, ssf2a (ssf2), ssf2j (ssf2), ssf2jr1 (ssf2), ssf2jr2 (ssf2), ssf2tb (ssf2), ssf2tbj (ssf2), ecofghtr, "
    "uecology (ecofghtr), ddtod, ddtodr1 (ddtod), ddtodj (ddtod), ddtoda (ddtod), ssf2t (ssf2), ssf2tu (ssf2), "
    "ssf2ta (ssf2), ssf2xj (ssf2), avsp, avspu (avsp), avspj (avsp), avspa (avsp), dstlk, dstlkr1 (dstlk), "
    "vampj (dstlk), vampja (dstlk), vampjr1 (dstlk), vampa (dstlk), ringdest, smbomb (ringdest), "
    "smbombr1 (ringdest), armwar, pgear (avsp), pgearr1 (avsp), armwara (avsp), xmcota, xmcotah (xmcota), "
    "xmcotaj (xmcota), xmcotaj1 (xmcota), xmcotajr (xmcota), cybotsj, sfa, sfar1 (sfa), sfau (sfa), sfzj (sfa), "
    "sfzjr1 (sfa), sfzjr2 (sfa), sfzh (sfa), msh, mshj (msh), mshh (msh), 19xx, 19xxj (19xx), 19xxjr1 (19xx), "
    "19xxh (19xx), ddsom, ddsomu (ddsom), ddsomjr1 (ddsom), ddsomj (ddsom), ddsoma (ddsom), sfa2, sfz2j (sfa2), "
    "spf2t, spf2xj (spf2t), qndream, sfz2aj (sfa2), sfz2ah (sfa2), xmvsf, xmvsfj (xmvsf), xmvsfa (xmvsf), "
    "xmvsfh (xmvsf), batcirj, batcira (batcirj), vsav, vsavj (vsav), vsavh (vsav), csclubj, cscluba (ecofghtr), "
    "sfa3, sfa3r1 (sfa3), sfz3j (sfa3), sfz3jr1 (sfa3)";

// The same notation for cps2_unlisted_records. These records can be reached through their own
// array but must not appear in the game list that the front end searches.
constexpr const char* kUnlisted =
    "1944j, dimahoo, gmahou (dimahoo), gwingj, mmatrixj, mshvsf, mshvsfj (mshvsf), mshvsfj1 (mshvsf), "
    "mshvsfh (mshvsf), mshvsfa (mshvsf), mshvsfa1 (mshvsf), mvsc, mvscj (mvsc), mvscjr1 (mvsc), mvsch (mvsc), "
    "nwarr, vhuntj (nwarr), vhuntjr1 (nwarr), puzloop2, rckman2j, sgemf, pfghtj (sgemf), sgemfh (sgemf), vhunt2, "
    "vsav2";

// Compares a record list with its text, item by item, for name, order and parent. The counts are
// passed separately so that dropping the same record from both the text and the driver still
// fails.
void expect_list(const GameRecord* const* list, const char* text, size_t count, size_t clones) {
  const auto want = parse_names(text);
  const std::vector<const GameRecord*> got = records(list);
  // Both sizes are asserted before the loop, because it indexes the text and the records with the
  // same i.
  ASSERT_EQ(want.size(), count);
  ASSERT_EQ(got.size(), count);
  size_t seen_clones = 0;
  std::set<const GameRecord*> before;
  for (size_t i = 0; i < count; i++) {
    const GameRecord* g = got[i];
    EXPECT_EQ(g->name, want[i].first) << i;
    if (want[i].second.empty()) {
      // A record without a parent points at the shared empty_game_record and not at null, so
      // parent checks compare with that address.
      EXPECT_EQ(g->parent, &empty_game_record) << g->name;
    } else {
      seen_clones++;
      ASSERT_NE(g->parent, nullptr);
      EXPECT_EQ(g->parent->name, want[i].second) << g->name;
      // before holds the records already passed in this list, so a clone has to follow its parent
      // and may not have a parent from the other list.
      EXPECT_TRUE(before.count(g->parent)) << g->name << ": parent not before it in the same list";
      // Keeps the family tree one level deep: a clone of a clone is rejected, as its parent would
      // itself have a real parent.
      EXPECT_EQ(g->parent->parent, &empty_game_record) << g->name << ": parent is a clone";
    }
    // Inserted after the checks, so that a record named as its own parent is not found in the set.
    before.insert(g);
  }
  EXPECT_EQ(seen_clones, clones);
}

// 81 records with 60 clones leave 21 sets that stand on their own.
TEST(Cps2Lists, ListedRecordsInOrderWithTheirParents) { expect_list(cps2_game_records, kListed, 81, 60); }

// 25 records with 13 clones leave 12 sets that stand on their own.
TEST(Cps2Lists, UnlistedRecordsWithTheirParents) { expect_list(cps2_unlisted_records, kUnlisted, 25, 13); }

// Looks for unlisted records both by address and by name. The name check catches a second record
// that was added to the game list under an unlisted set's name, which the address check would
// miss.
TEST(Cps2Lists, NoListHoldsAnUnlistedRecord) {
  std::set<const GameRecord*> listed;
  std::set<std::string> listed_names;
  for (const GameRecord* g : records(game_list)) {
    listed.insert(g);
    listed_names.insert(g->name);
  }
  for (const GameRecord* g : records(cps2_game_records)) EXPECT_TRUE(listed.count(g)) << g->name;
  for (const GameRecord* g : records(cps2_unlisted_records)) {
    EXPECT_FALSE(listed.count(g)) << g->name;
    EXPECT_FALSE(listed_names.count(g->name)) << g->name;
    for (const GameRecord* const* family : {cps1_game_records, cps2_game_records, neogeo_game_records})
      for (int i = 0; family[i] != nullptr; i++) EXPECT_NE(family[i], g);
  }
}

// For a name outside the game list the lookup still returns a valid index, but it sets the fuzzy
// flag and picks a record with another name. A front end that ignored the flag would start a
// different game.
TEST(Cps2Lists, FrontEndNameLookupMissesUnlistedRecords) {
  for (const char* name : {"mvsc", "MVSC", "vsav2", "1944j"}) {
    // Starts at the opposite of the expected result, so the check passes only if the lookup writes
    // the flag. The exact-match case below starts from true for the same reason.
    bool fuzzy = false;
    const int index = choose_game_by_name(name, &fuzzy);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(fuzzy) << name;
    EXPECT_STRCASENE(game_list[index]->name, name);
  }
  bool fuzzy = true;
  // The name is given in upper case on purpose: a difference in case alone must count as an exact
  // match.
  const int index = choose_game_by_name("SFZ3J", &fuzzy);
  ASSERT_GE(index, 0);
  EXPECT_FALSE(fuzzy);
  EXPECT_STREQ(game_list[index]->name, "sfz3j");
}

// The sets differ in data and not in code, so machine and driver init are compared by address. A
// set given its own machine description would fail here even if the contents were equal.
TEST(Cps2Lists, EveryRecordRunsTheOneMachine) {
  for (const GameRecord* g : all_cps2()) {
    EXPECT_STREQ(g->source_file, "src/drivers/cps2") << g->name;
    EXPECT_EQ(g->machine, &machine_driver_cps2) << g->name;
    EXPECT_EQ(g->driver_init, &cps2_driver_init) << g->name;
    EXPECT_NE(g->rom, nullptr) << g->name;
    EXPECT_STREQ(g->manufacturer, "Capcom") << g->name;
  }
}

TEST(Cps2Lists, YearsOfListedAndUnlistedRecords) {
  struct Case {
    const GameRecord* const* list;
    // Both years belong to the allowed range.
    int first, last;
  };
  for (const Case& c : {Case{cps2_game_records, 1993, 1998}, Case{cps2_unlisted_records, 1995, 2001}}) {
    for (const GameRecord* g : records(c.list)) {
      ASSERT_NE(g->year, nullptr) << g->name;
      // The length is asserted first because the digit check reads exactly four characters from
      // the string.
      ASSERT_EQ(std::strlen(g->year), 4u) << g->name;
      EXPECT_TRUE(std::all_of(g->year, g->year + 4, [](char ch) { return ch >= '0' && ch <= '9'; })) << g->name;
      const int year = std::atoi(g->year);
      EXPECT_GE(year, c.first) << g->name;
      EXPECT_LE(year, c.last) << g->name;
    }
  }
}

// Descriptions must be unique over the whole game list plus the unlisted records, which includes
// the other families, since the map is filled from all of them.
TEST(Cps2Lists, DescriptionsNameRegionAndDateAndAreUniqueOverTheWholeGameList) {
  EXPECT_STREQ(find_record("ssf2")->description, "Super Street Fighter 2: The New Challengers (US 930911)");
  EXPECT_STREQ(find_record("sfz3j")->description, "Street Fighter Zero 3 (Japan 980727)");
  std::map<std::string, std::string> seen;
  std::vector<const GameRecord*> everything = records(game_list);
  for (const GameRecord* g : records(cps2_unlisted_records)) everything.push_back(g);
  for (const GameRecord* g : everything) {
    ASSERT_NE(g->description, nullptr) << g->name;
    // When the description is already present, the iterator gives the record that used it first,
    // and the message can name both.
    const auto [it, fresh] = seen.emplace(g->description, g->name);
    EXPECT_TRUE(fresh) << g->name << " and " << it->second << " share \"" << g->description << "\"";
  }
  // Title, then region and a six-digit program date in parentheses.
  for (const GameRecord* g : all_cps2()) {
    const std::string d = g->description;
    // Searches from the right, so a title that has parentheses of its own is still split at the
    // last pair.
    const size_t open = d.rfind(" (");
    ASSERT_NE(open, std::string::npos) << d;
    ASSERT_EQ(d.back(), ')') << d;
    // Drops the " (" and the final ")". In "Street Fighter Zero 3 (Japan 980727)" open is 21 and
    // the size is 36, so 12 characters from index 23 give "Japan 980727".
    const std::string inside = d.substr(open + 2, d.size() - open - 3);
    const size_t space = inside.find(' ');
    ASSERT_NE(space, std::string::npos) << d;
    const std::string region = inside.substr(0, space);
    // The extra parentheses are needed: the commas inside the braces would otherwise split the
    // expression into several macro arguments.
    EXPECT_TRUE((std::set<std::string>{"US", "Euro", "World", "Japan", "Asia", "Hispanic"}.count(region))) << d;
    // Takes at most six characters, so further text after the date is accepted. A shorter date
    // gives a shorter string, which the size check catches.
    const std::string date = inside.substr(space + 1, 6);
    EXPECT_EQ(date.size(), 6u) << d;
    EXPECT_TRUE(std::all_of(date.begin(), date.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) << d;
  }
}

// Compares the complete flags word, so a flag that none of these lists accounts for fails as well.
// A record whose name is in no list must have flags of exactly 0.
TEST(Cps2Lists, FlagsAndOrientations) {
  const std::set<std::string> not_working = name_set(
      "ssf2a, ssf2tb, ssf2tbj, uecology, ddtoda, avspa, vampa, armwara, xmcotah, sfzh, ddsomj, ddsoma, spf2t, "
      "sfz2ah, xmvsfj, xmvsfa, xmvsfh, batcira, vsav, vsavh, gwingj, mmatrixj, mshvsf, mshvsfj, mshvsfj1, mshvsfh, "
      "mshvsfa, mshvsfa1, mvsc, mvscj, mvscjr1, mvsch, nwarr, vhuntj, vhuntjr1, puzloop2, rckman2j, sgemf, pfghtj, "
      "sgemfh, vhunt2, vsav2");
  const std::set<std::string> vertical = name_set("19xx, 19xxh");
  const std::set<std::string> vertical_not_working = name_set("19xxj, 19xxjr1, 1944j, dimahoo, gmahou");
  for (const GameRecord* g : all_cps2()) {
    uint32_t want = 0;
    if (not_working.count(g->name)) want = GAME_FLAG_NOT_WORKING;
    // The later conditions overwrite the earlier ones, so a set that is both vertical and not
    // working belongs in the combined list and not in two of them.
    if (vertical.count(g->name)) want = 6;
    if (vertical_not_working.count(g->name)) want = 6 | GAME_FLAG_NOT_WORKING;
    EXPECT_EQ(g->flags, want) << g->name;
  }
}

// The lookup must give a row for every set. Those named here have a row under their own name, and
// the rest must resolve to the shared row called "cps2", so a set that gains its own row has to be
// added to this list.
TEST(Cps2Lists, EveryRecordHasAVideoConfigurationRow) {
  const std::set<std::string> own_rows = name_set(
      "ssf2, ssf2a, ssf2j, ssf2jr1, ssf2jr2, ssf2tb, ssf2tbj, ssf2t, ssf2tu, ssf2ta, ssf2xj, xmcota, xmcotah, "
      "xmcotaj, xmcotaj1, xmcotajr");
  for (const GameRecord* g : all_cps2()) {
    const Cps1GameConfig* row = cps1_config_lookup(g->name);
    ASSERT_NE(row, nullptr) << g->name;
    EXPECT_STREQ(row->name, own_rows.count(g->name) ? g->name : "cps2");
  }
}

// ---------------------------------------------------------------- input sets

struct SetCase {
  // Label for the failure trace; it takes no part in any comparison.
  const char* set_name;
  const Cps2InputSet* set;
  // Names of the records that use this set, as comma-separated text for name_set. Between them the
  // rows have to name every listed and unlisted record once.
  const char* records;
  // Display names of ports 0 and 1, bit 0 first, then port 2 from bit 8 on
  // (bits 3 to 7 are always "UNKNOWN").
  std::array<const char*, 16> port0;
  std::array<const char*, 16> port1;
  std::array<const char*, 8> port2_high;
};

// Name shown for a bit without an input. The short identifier keeps the rows below readable.
constexpr const char* U = "UNKNOWN";

// Expands to the eight names of one player's byte. #P turns the number into text and adjacent
// literals join, so STICK(1, ...) starts with "P1 Right". Bits 0 to 3 are right, left, down and
// up, and bits 4 to 7 are the four arguments.
#define STICK(P, B1, B2, B3, B4) "P" #P " Right", "P" #P " Left", "P" #P " Down", "P" #P " Up", B1, B2, B3, B4
// Half a port, eight bits, with no input on any of them.
#define NO_BITS U, U, U, U, U, U, U, U

// One row per input set. Port 0 holds player 1 in the low byte and player 2 in the high byte; port
// 1 holds either players 3 and 4 or the further buttons. The rows for ssf2 and gwingj expect the
// same names although they are separate sets, so BitsOfEachSet cannot tell them apart and
// EachRecordUsesItsSet does so by address.
const SetCase kSets[] = {
    {"19xx", &input_ports_19xx, "1944j, 19xx, 19xxj, 19xxjr1, 19xxh, spf2t, spf2xj",
     {STICK(1, "P1 Button 1", "P1 Button 2", U, U), STICK(2, "P2 Button 1", "P2 Button 2", U, U)},
     {NO_BITS, NO_BITS},
     {"1 Player Start", "2 Players Start", U, U, "Coin 1", "Coin 2", U, U}},
    {"cybotsj", &input_ports_cybotsj, "cybotsj",
     {STICK(1, "P1 Button 1", "P1 Button 2", "P1 Button 3", U),
      STICK(2, "P2 Button 1", "P2 Button 2", "P2 Button 3", U)},
     {"P1 Button 4", U, U, U, "P2 Button 4", U, U, U, NO_BITS},
     {"1 Player Start", "2 Players Start", U, U, "Coin 1", "Coin 2", U, U}},
    {"ssf2", &input_ports_ssf2,
     "ssf2, ssf2a, ssf2j, ssf2jr1, ssf2jr2, ssf2tb, ssf2tbj, ssf2t, ssf2tu, ssf2ta, ssf2xj, dstlk, dstlkr1, vampj, "
     "vampja, vampjr1, vampa, ringdest, smbomb, smbombr1, xmcota, xmcotah, xmcotaj, xmcotaj1, xmcotajr, sfa, sfar1, "
     "sfau, sfzj, sfzjr1, sfzjr2, sfzh, msh, mshj, mshh, sfa2, sfz2j, sfz2aj, sfz2ah, xmvsf, xmvsfj, xmvsfa, xmvsfh, "
     "vsav, vsavj, vsavh, sfa3, sfa3r1, sfz3j, sfz3jr1, mshvsf, mshvsfj, mshvsfj1, mshvsfh, mshvsfa, mshvsfa1, mvsc, "
     "mvscj, mvscjr1, mvsch, nwarr, vhuntj, vhuntjr1, vhunt2, vsav2",
     {STICK(1, "P1 Button 1", "P1 Button 2", "P1 Button 3", U),
      STICK(2, "P2 Button 1", "P2 Button 2", "P2 Button 3", U)},
     {"P1 Button 4", "P1 Button 5", "P1 Button 6", U, "P2 Button 4", "P2 Button 5", U, U, NO_BITS},
     {"1 Player Start", "2 Players Start", U, U, "Coin 1", "Coin 2", "P2 Button 6", U}},
    {"ddtod", &input_ports_ddtod, "ddtod, ddtodr1, ddtodj, ddtoda, ddsom, ddsomu, ddsomjr1, ddsomj, ddsoma",
     {STICK(1, "P1 Button 1", "P1 Button 2", "P1 Button 3", "P1 Button 4"),
      STICK(2, "P2 Button 1", "P2 Button 2", "P2 Button 3", "P2 Button 4")},
     {STICK(3, "P3 Button 1", "P3 Button 2", "P3 Button 3", "P3 Button 4"),
      STICK(4, "P4 Button 1", "P4 Button 2", "P4 Button 3", "P4 Button 4")},
     {"1 Player Start", "2 Players Start", "3 Players Start", "4 Players Start", "Coin 1", "Coin 2", "Coin 3",
      "Coin 4"}},
    {"avsp", &input_ports_avsp, "avsp, avspu, avspj, avspa, armwar, pgear, pgearr1, armwara",
     {STICK(1, "P1 Button 1", "P1 Button 2", "P1 Button 3", U),
      STICK(2, "P2 Button 1", "P2 Button 2", "P2 Button 3", U)},
     {STICK(3, "P3 Button 1", "P3 Button 2", "P3 Button 3", U), NO_BITS},
     {"1 Player Start", "2 Players Start", "3 Players Start", U, "Coin 1", "Coin 2", "Coin 3", U}},
    {"qndream", &input_ports_qndream, "qndream",
     {"P1 Button 4", "P1 Button 3", "P1 Button 2", "P1 Button 1", U, U, U, U, "P2 Button 4", "P2 Button 3",
      "P2 Button 2", "P2 Button 1", U, U, U, U},
     {NO_BITS, NO_BITS},
     {"1 Player Start", "2 Players Start", U, U, "Coin 1", "Coin 2", U, U}},
    {"batcirj", &input_ports_batcirj, "batcirj, batcira",
     {STICK(1, "P1 Button 1", "P1 Button 2", U, U), STICK(2, "P2 Button 1", "P2 Button 2", U, U)},
     {STICK(3, "P3 Button 1", "P3 Button 2", U, U), STICK(4, "P4 Button 1", "P4 Button 2", U, U)},
     {"1 Player Start", "2 Players Start", "3 Players Start", "4 Players Start", "Coin 1", "Coin 2", "Coin 3",
      "Coin 4"}},
    {"ecofghtr", &input_ports_ecofghtr,
     "csclubj, cscluba, dimahoo, gmahou, ecofghtr, uecology, sgemf, pfghtj, sgemfh",
     {STICK(1, "P1 Button 1", "P1 Button 2", "P1 Button 3", U),
      STICK(2, "P2 Button 1", "P2 Button 2", "P2 Button 3", U)},
     {NO_BITS, NO_BITS},
     {"1 Player Start", "2 Players Start", U, U, "Coin 1", "Coin 2", U, U}},
    {"gwingj", &input_ports_gwingj, "gwingj, mmatrixj, puzloop2, rckman2j",
     {STICK(1, "P1 Button 1", "P1 Button 2", "P1 Button 3", U),
      STICK(2, "P2 Button 1", "P2 Button 2", "P2 Button 3", U)},
     {"P1 Button 4", "P1 Button 5", "P1 Button 6", U, "P2 Button 4", "P2 Button 5", U, U, NO_BITS},
     {"1 Player Start", "2 Players Start", U, U, "Coin 1", "Coin 2", "P2 Button 6", U}},
};

#undef STICK
#undef NO_BITS

// The name the input layer shows for an entry of the built-in tables.
std::string display_name(const InputPortDef& d) {
  // An entry with a name of its own shows that name. A null name becomes "(null)", both because a
  // std::string cannot be built from null and because the text then fails against any expected
  // name.
  if (d.name != IP_NAME_DEFAULT) return d.name != nullptr ? d.name : "(null)";
  // An entry with the default name takes its text from the built-in input table, looked up by
  // input type and player. Other flag bits are masked off, as they would stop the key from
  // matching.
  const uint32_t key = d.type & (IPT_TYPE_MASK | IPF_PLAYER_MASK);
  for (const DefaultInputEntry& row : default_input_table_builtin())
    if (row.type == key) return row.name;
  return "(none)";
}

// Checks what the sets have in common: three ports of sixteen single-bit entries, and a third port
// whose low bits are the same everywhere. The inputs that differ between sets are left to
// BitsOfEachSet.
TEST(Cps2InputSets, SystemPortOfEverySet) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.set_name);
    const Cps2InputSet* set = c.set;
    const std::vector<PortView> ports = ports_of(set->data());
    ASSERT_EQ(ports.size(), 3u);
    for (const PortView& p : ports) {
      ASSERT_EQ(p.bits.size(), 16u);
      for (int bit = 0; bit < 16; bit++) {
        EXPECT_EQ(p.bits[bit].mask, 1u << bit);
        // The default equals the mask, so a bit reads 1 while its input is idle and 0 while it is
        // pressed.
        EXPECT_EQ(p.bits[bit].default_value, 1u << bit) << "active low";
        EXPECT_NE(p.bits[bit].type & IPT_TYPE_MASK, IPT_DIPSWITCH_NAME);
      }
    }
    EXPECT_TRUE(ports[0].codes.empty());
    EXPECT_TRUE(ports[1].codes.empty());
    const PortView& sys = ports[2];
    EXPECT_EQ(sys.bits[0].type, 0x80000000u);
    EXPECT_EQ(sys.bits[1].type, 0x30u);
    ASSERT_NE(sys.bits[1].name, nullptr);
    EXPECT_STREQ(sys.bits[1].name, "Service Mode");
    // The single code extension in the list belongs to the system port; the two checks above
    // require the other ports to have none.
    ASSERT_EQ(sys.codes.size(), 1u);
    EXPECT_EQ(sys.codes[0].mask, 0x2fu);
    EXPECT_EQ(sys.codes[0].default_value, CODE_NONE);
    EXPECT_EQ(sys.bits[2].type, static_cast<uint32_t>(IPT_SERVICE1));
    EXPECT_EQ(sys.bits[2].name, IP_NAME_DEFAULT);
    // The code extension follows the service switch directly.
    const InputPortDef* d = set->data();
    int service = -1;
    for (int i = 0; i < CPS2_INPUT_ENTRIES; i++)
      if (d[i].type == IPT_SERVICE) service = i;
    ASSERT_GE(service, 0);
    EXPECT_EQ(d[service + 1].type, IPT_CODE_EXTENSION);
  }
}

// Compares the names a player would see, so an entry passes with a name of its own or with one
// taken from the default table.
TEST(Cps2InputSets, BitsOfEachSet) {
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.set_name);
    const std::vector<PortView> ports = ports_of(c.set->data());
    ASSERT_EQ(ports.size(), 3u);
    for (int bit = 0; bit < 16; bit++) {
      EXPECT_EQ(display_name(ports[0].bits[bit]), c.port0[bit]) << "port 0 bit " << bit;
      EXPECT_EQ(display_name(ports[1].bits[bit]), c.port1[bit]) << "port 1 bit " << bit;
    }
    EXPECT_EQ(display_name(ports[2].bits[1]), "Service Mode");
    EXPECT_EQ(display_name(ports[2].bits[2]), "Service 1");
    for (int bit = 3; bit < 8; bit++) EXPECT_EQ(display_name(ports[2].bits[bit]), U) << "port 2 bit " << bit;
    // The table row starts at bit 8, hence the subtraction: bit 14 is read from port2_high[6],
    // where the six-button sets have "P2 Button 6".
    for (int bit = 8; bit < 16; bit++)
      EXPECT_EQ(display_name(ports[2].bits[bit]), c.port2_high[bit - 8]) << "port 2 bit " << bit;
    // An entry without an input of its own is of the "UNKNOWN" type, not just
    // named so.
    for (const PortView& p : ports)
      for (const InputPortDef& d : p.bits)
        if (display_name(d) == U) {
          // A display name alone could hide a live input that was merely labelled "UNKNOWN".
          // Comparing the whole type also rules out player or other flag bits on such an entry.
          EXPECT_EQ(d.type, static_cast<uint32_t>(IPT_UNKNOWN));
        }
  }
}

// Player 2's buttons 4 and 5 are in port 1, but button 6 is bit 14 of port 2. The second check
// makes sure that port 1 does not carry it as well, which would give one button two places.
TEST(Cps2InputSets, SixButtonSetsReadPlayerTwosSixthButtonFromTheSystemPort) {
  for (const Cps2InputSet* set : {&input_ports_ssf2, &input_ports_gwingj}) {
    const std::vector<PortView> ports = ports_of(set->data());
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[2].bits[14].type, static_cast<uint32_t>(IPT_BUTTON6 | IPF_PLAYER2));
    for (const InputPortDef& d : ports[1].bits) EXPECT_NE(d.type, static_cast<uint32_t>(IPT_BUTTON6 | IPF_PLAYER2));
  }
}

TEST(Cps2InputSets, EachRecordUsesItsSet) {
  std::map<std::string, const Cps2InputSet*> want;
  for (const SetCase& c : kSets)
    for (const std::string& name : name_set(c.records)) {
      // A name in two rows would let the later row win in the map without notice, so it is
      // reported before the assignment.
      EXPECT_FALSE(want.count(name)) << name << " in two sets";
      want[name] = c.set;
    }
  const std::vector<const GameRecord*> all = all_cps2();
  // Equal sizes, together with each record being found below, mean that the rows hold no name that
  // lacks a record.
  EXPECT_EQ(want.size(), all.size());
  for (const GameRecord* g : all) {
    ASSERT_TRUE(want.count(g->name)) << g->name;
    // Compares addresses: a record has to point at the set's own array, and a copy with equal
    // contents would fail.
    EXPECT_EQ(g->input_ports, want[g->name]->data()) << g->name;
  }
  int on_ssf2 = 0;
  int listed_on_ssf2 = 0;
  // The comparison yields 0 or 1, so the sum counts the records that share this set.
  for (const GameRecord* g : all) on_ssf2 += g->input_ports == input_ports_ssf2.data();
  for (const GameRecord* g : records(cps2_game_records)) listed_on_ssf2 += g->input_ports == input_ports_ssf2.data();
  // 65 records use the set and 50 of those are listed, so 15 are unlisted. Both totals change when
  // a record is added to the set or moves between the lists.
  EXPECT_EQ(on_ssf2, 65);
  EXPECT_EQ(listed_on_ssf2, 50);
}


// ---------------------------------------------------------------- -listinfo

std::string listing(const GameRecord* const* games) {
  // Captures the listing in memory. A null argument selects the call that takes no game list,
  // which WholeListHasNoBlockForAnUnlistedRecord uses.
  char* buf = nullptr;
  size_t len = 0;
  FILE* out = open_memstream(&buf, &len);
  if (games != nullptr) {
    listinfo_write(out, games);
  } else {
    listinfo_write(out);
  }
  // An open_memstream buffer and its length are valid only after a flush or close, so the stream
  // is closed before the string is built. The buffer then belongs to the caller and has to be
  // freed.
  std::fclose(out);
  std::string s(buf, len);
  std::free(buf);
  return s;
}

// The block of one game, "game (" to its closing line.
std::string block_of(const std::string& text, const std::string& name) {
  // The newline after the name is part of the pattern, so a search for "ssf2" does not stop at the
  // block of "ssf2t".
  const size_t at = text.find("game (\n\tname " + name + "\n");
  if (at == std::string::npos) return "";
  // The inner lines also end in ")" and a newline, but another line follows them. Only the closing
  // parenthesis has an empty line after it, and the 3 added below keeps those characters in the
  // result.
  const size_t end = text.find(")\n\n", at);
  return text.substr(at, end + 3 - at);
}

// Maps the five regions the CPS-2 tables use to their words in the listing. A different region
// would give "?", which shows up in the comparison.
const char* region_word(uint32_t number) {
  switch (number) {
    case REGION_CPU1: return "cpu1";
    case REGION_CPU2: return "cpu2";
    case REGION_GFX1: return "gfx1";
    case REGION_SOUND1: return "sound1";
    case REGION_USER1: return "user1";
    default: return "?";
  }
}

// The rom lines a block gives for a record's table: a clone's file that its
// parent's table holds under the same CRC merges with that file.
std::string rom_lines(const GameRecord* g) {
  // Maps CRC to file name for the parent's table. It stays empty for a record without a parent, so
  // no line of such a record gets a merge part.
  std::map<uint32_t, std::string> parent_files;
  if (g->parent != &empty_game_record)
    for (const RomModule* r = romlist_region_start(g->parent); r; r = romlist_region_advance(r))
      for (const RomModule* f = romlist_file_start(r); f; f = romlist_file_advance(f)) parent_files.emplace(f->crc, f->name);
  std::string out;
  char line[256];
  for (const RomModule* r = romlist_region_start(g); r; r = romlist_region_advance(r))
    for (const RomModule* f = romlist_file_start(r); f; f = romlist_file_advance(f)) {
      // Matches on the CRC and prints the parent's name for the file, so a clone may hold the same
      // data under another name. Where the names agree the line reads "ssf.13 merge ssf.13".
      const auto merge = parent_files.find(f->crc);
      // The size is the whole file in decimal, continuation included, while the CRC and the offset
      // are hexadecimal without a prefix. The flags text follows the region word only for regions
      // with flags 0x5.
      std::snprintf(line, sizeof line, "\trom ( name %s%s%s size %llu crc %08x region %s%s offs %x )\n", f->name,
                    merge != parent_files.end() ? " merge " : "",
                    merge != parent_files.end() ? merge->second.c_str() : "",
                    static_cast<unsigned long long>(romlist_file_length(f)), f->crc,
                    region_word(rom_region_number(r)), rom_region_flags(r) == 0x5 ? " flags 0x5" : "", f->offset);
      out += line;
    }
  return out;
}

// The chip lines are the same for each of the blocks compared below, because the sets share one
// machine description.
const char* const kCps2Hardware =
    "\tchip ( type cpu name 68000 clock 11800000 )\n"
    "\tchip ( type cpu name Z80 clock 8000000 )\n"
    "\tchip ( type audio name QSound clock 4000000 )\n";

// Checks three complete blocks character by character: a parent, a clone that is flagged as not
// working, and a vertical set. The ssf2 block is written out by hand, and the other two take their
// rom lines from rom_lines.
TEST(Cps2Listinfo, BlocksOfSsf2Ssf2tbAnd19xx) {
  const GameRecord* games[] = {find_record("ssf2"), find_record("ssf2tb"), find_record("19xx"), nullptr};
  const std::string text = listing(games);

  // ssf2: the files of the board, by name and size.
  std::string ssf2 =
      "game (\n"
      "\tname ssf2\n"
      "\tdescription \"Super Street Fighter 2: The New Challengers (US 930911)\"\n"
      "\tyear 1993\n"
      "\tmanufacturer \"Capcom\"\n";
  // One expected rom line. The region text includes the flags suffix, so USER1 rows read "user1
  // flags 0x5".
  struct Row {
    const char* name;
    int size;
    const char* region;
    int offs;
  };
  const Row rows[] = {
      {"ssfu.03a", 524288, "cpu1", 0},          {"ssfu.04a", 524288, "cpu1", 0x80000},
      {"ssfu.05", 524288, "cpu1", 0x100000},    {"ssfu.06", 524288, "cpu1", 0x180000},
      {"ssfu.07", 524288, "cpu1", 0x200000},    {"ssfux.03a", 524288, "user1 flags 0x5", 0},
      {"ssfux.04a", 524288, "user1 flags 0x5", 0x80000}, {"ssfux.05", 524288, "user1 flags 0x5", 0x100000},
      {"ssfux.06", 524288, "user1 flags 0x5", 0x180000}, {"ssfux.07", 524288, "user1 flags 0x5", 0x200000},
      {"ssf.13", 2097152, "gfx1", 0},           {"ssf.15", 2097152, "gfx1", 2},
      {"ssf.17", 2097152, "gfx1", 4},           {"ssf.19", 2097152, "gfx1", 6},
      {"ssf.14", 1048576, "gfx1", 0x800000},    {"ssf.16", 1048576, "gfx1", 0x800002},
      {"ssf.18", 1048576, "gfx1", 0x800004},    {"ssf.20", 1048576, "gfx1", 0x800006},
      {"ssf.01", 131072, "cpu2", 0},
      {"ssf.q01", 524288, "sound1", 0},         {"ssf.q02", 524288, "sound1", 0x80000},
      {"ssf.q03", 524288, "sound1", 0x100000},  {"ssf.q04", 524288, "sound1", 0x180000},
      {"ssf.q05", 524288, "sound1", 0x200000},  {"ssf.q06", 524288, "sound1", 0x280000},
      {"ssf.q07", 524288, "sound1", 0x300000},  {"ssf.q08", 524288, "sound1", 0x380000},
  };
  // The CRCs come from the driver's table so that they are not typed a second time;
  // Ssf2EntryForEntry already pins their values.
  std::map<std::string, uint32_t> crc;
  for (const RomModule* e = find_record("ssf2")->rom; !rom_is_end(e); e++)
    if (rom_is_file(e)) crc[e->name] = e->crc;
  char line[256];
  for (const Row& r : rows) {
    // Asserted before the lookup, because operator[] would insert a missing name with a CRC of 0.
    ASSERT_TRUE(crc.count(r.name)) << r.name;
    std::snprintf(line, sizeof line, "\trom ( name %s size %d crc %08x region %s offs %x )\n", r.name, r.size,
                  crc[r.name], r.region, r.offs);
    ssf2 += line;
  }
  ssf2 += kCps2Hardware;
  ssf2 +=
      "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 59.633331 )\n"
      "\tsound ( channels 2 )\n"
      "\tinput ( players 2 control joy8way buttons 6 coins 2 service yes )\n"
      "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n"
      ")\n\n";
  EXPECT_EQ(block_of(text, "ssf2"), ssf2);
  // Checks the rom_lines helper itself against the hand-written lines, by cutting out the part
  // between the first rom line and the first chip line. The two blocks below rely on the helper
  // being right.
  EXPECT_EQ(rom_lines(find_record("ssf2")), ssf2.substr(ssf2.find("\trom ("), ssf2.find("\tchip (") - ssf2.find("\trom (")));

  // A clone's block adds cloneof and romof lines before its files, and its driver status reads
  // preliminary, in step with its not-working flag.
  const std::string ssf2tb = std::string(
      "game (\n"
      "\tname ssf2tb\n"
      "\tdescription \"Super Street Fighter 2: The Tournament Battle (World 931119)\"\n"
      "\tyear 1993\n"
      "\tmanufacturer \"Capcom\"\n"
      "\tcloneof ssf2\n"
      "\tromof ssf2\n") + rom_lines(find_record("ssf2tb")) + kCps2Hardware +
      "\tvideo ( screen raster orientation horizontal x 384 y 224 aspectx 4 aspecty 3 freq 59.633331 )\n"
      "\tsound ( channels 2 )\n"
      "\tinput ( players 2 control joy8way buttons 6 coins 2 service yes )\n"
      "\tdriver ( status preliminary color good sound good palettesize 4096 blit plain )\n"
      ")\n\n";
  EXPECT_EQ(block_of(text, "ssf2tb"), ssf2tb);
  // Its own program, the parent's tiles, Z80 program and samples.
  EXPECT_NE(ssf2tb.find("\trom ( name ssfe.3tc size 524288 crc "), std::string::npos);
  // These literal searches guard the merge text separately, since the full block above was built
  // with the same helper that adds it. The line for the clone's own program file must have no
  // merge part.
  EXPECT_NE(ssf2tb.find("\trom ( name ssf.13 merge ssf.13 size 2097152 crc "), std::string::npos);
  EXPECT_NE(ssf2tb.find("\trom ( name ssf.q08 merge ssf.q08 size 524288 crc "), std::string::npos);

  // A vertical set lists its screen with the sides exchanged, 224 by 384, and the aspect as 3 to
  // 4. It has no parent, so the cloneof and romof lines are absent.
  const std::string c19xx = std::string(
      "game (\n"
      "\tname 19xx\n"
      "\tdescription \"19XX: The War Against Destiny (US 951207)\"\n"
      "\tyear 1995\n"
      "\tmanufacturer \"Capcom\"\n") + rom_lines(find_record("19xx")) + kCps2Hardware +
      "\tvideo ( screen raster orientation vertical x 224 y 384 aspectx 3 aspecty 4 freq 59.633331 )\n"
      "\tsound ( channels 2 )\n"
      "\tinput ( players 2 control joy8way buttons 2 coins 2 service yes )\n"
      "\tdriver ( status good color good sound good palettesize 4096 blit plain )\n"
      ")\n\n";
  EXPECT_EQ(block_of(text, "19xx"), c19xx);
}

// Runs the listing without a game list and requires a block for each listed record and no trace of
// an unlisted one.
TEST(Cps2Listinfo, WholeListHasNoBlockForAnUnlistedRecord) {
  const std::string text = listing(nullptr);
  for (const GameRecord* g : records(cps2_game_records)) EXPECT_FALSE(block_of(text, g->name).empty()) << g->name;
  for (const GameRecord* g : records(cps2_unlisted_records)) {
    EXPECT_TRUE(block_of(text, g->name).empty()) << g->name;
    // Also rules out a listed game that names an unlisted record as its parent. The newline makes
    // the match cover the whole name, so "mvsc" would not be found inside a longer one.
    EXPECT_EQ(text.find(std::string("\tcloneof ") + g->name + "\n"), std::string::npos) << g->name;
    EXPECT_EQ(text.find(g->description), std::string::npos) << g->name;
  }
}

}  // namespace
