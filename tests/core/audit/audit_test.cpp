// The ROM audit on synthetic games whose good dumps are files forged to the
// table's CRC-32 values.
#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>

#include "audit.h"
#include "driver.h"
#include "osdepend.h"
#include "romload.h"
#include "support/romsets.h"

using namespace romtest;

namespace {

// Collects what the audit prints. It is global because the printf-style callback has no parameter
// for a destination.
std::string printed;
int print_to_string(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  // A longer line is cut to fit the buffer, though n still reports its full length.
  const int n = vsnprintf(line, sizeof line, format, args);
  va_end(args);
  printed += line;
  return n;
}

constexpr uint32_t kP1 = 0x10000001, kP2 = 0x10000002, kC1 = 0x20000001;
constexpr uint32_t kGood = 0x30000001, kRedump = 0x30000002, kMissing = 0x30000003, kBadCrc = 0x30000004,
                   kBadLen = 0x30000005;

const RomModule parent_rom[] = {ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("p1.bin", 0, 0x40, kP1),
                                ROM_LOAD("p2.bin", 0x40, 0x40, kP2), ROM_LIST_END()};
// Shares p1.bin with the parent by name and CRC; only c1.bin is the clone's own.
const RomModule clone_rom[] = {ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("p1.bin", 0, 0x40, kP1),
                               ROM_LOAD("c1.bin", 0x40, 0x40, kC1), ROM_LIST_END()};
// A clone whose single file is the parent's, so it has nothing of its own to miss.
const RomModule shared_only_rom[] = {ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("p1.bin", 0, 0x40, kP1),
                                     ROM_LIST_END()};
// Seven files in two regions, one for each status tested. A CRC of 0 stands for a file with no
// good dump known. badcrc.bin is loaded in two pieces of 0x20, so its expected length is their
// sum, 0x40.
const RomModule status_rom[] = {
    ROM_REGION(0x400, REGION_CPU1),
    ROM_LOAD("good.bin", 0x000, 0x40, kGood),
    ROM_LOAD("redump.bin", 0x040, 0x40, kRedump),
    ROM_LOAD("missing.bin", 0x080, 0x40, kMissing),
    ROM_LOAD("nodump0.bin", 0x0c0, 0x40, 0),
    ROM_REGION(0x400, REGION_GFX1),
    ROM_LOAD("badcrc.bin", 0x000, 0x20, kBadCrc),
    ROM_CONTINUE(0x100, 0x20),
    ROM_LOAD("badlen.bin", 0x040, 0x40, kBadLen),
    ROM_LOAD("nodump.bin", 0x080, 0x40, 0),
    ROM_LIST_END()};
const RomModule redump_rom[] = {ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("redump.bin", 0, 0x40, kRedump),
                                ROM_LIST_END()};
const RomModule nodump_rom[] = {ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("nodump.bin", 0, 0x40, 0), ROM_LIST_END()};
const RomModule nodump0_rom[] = {ROM_REGION(0x100, REGION_CPU1), ROM_LOAD("nodump0.bin", 0, 0x40, 0),
                                 ROM_LIST_END()};

// The name must be a string literal, since the description is formed by joining it to " (test)".
#define RECORD(var, parent_ptr, name, rom, flags)                                                          \
  const GameRecord var = {"src/drivers/test", parent_ptr, name, name " (test)", "2001", "Test", nullptr, \
                          nullptr,            nullptr,    rom,  flags}

RECORD(pgame, &empty_game_record, "pgame", parent_rom, 0);
RECORD(cgame, &pgame, "cgame", clone_rom, 0);
RECORD(sgame, &pgame, "sgame", shared_only_rom, 0);
// Holds the parent's ROM table but is flagged as no game, so ngame below tests a clone whose
// parent must not be counted as one.
RECORD(bios, &empty_game_record, "bios", parent_rom, GAME_FLAG_NOT_A_GAME);
RECORD(ngame, &bios, "ngame", clone_rom, 0);
RECORD(status, &empty_game_record, "status", status_rom, 0);
RECORD(redump, &empty_game_record, "redump", redump_rom, 0);
RECORD(nodump, &empty_game_record, "nodump", nodump_rom, 0);
RECORD(nodump0, &empty_game_record, "nodump0", nodump0_rom, 0);
RECORD(norom, &empty_game_record, "norom", nullptr, 0);
// Has a null parent pointer, unlike the other parentless records, which point to
// empty_game_record.
RECORD(orphan, nullptr, "orphan", parent_rom, 0);

// Null-terminated. The bios record is left out and reached only as ngame's parent.
const GameRecord* test_games[] = {&pgame,  &cgame,   &sgame,   &ngame, &status, &redump,
                                  &nodump, &nodump0, &norom,   &orphan, nullptr};
// Indexes into test_games; the order must match, because the tests pass these values as game
// numbers.
enum { PGAME, CGAME, SGAME, NGAME, STATUS, REDUMP, NODUMP, NODUMP0, NOROM, ORPHAN };

// Installs the synthetic game list for each test and puts the former one back afterwards.
// GoogleTest builds a new fixture per test, so each also gets its own workspace.
class AuditTest : public testing::Test {
 protected:
  void SetUp() override {
    old_list_ = driver_set_game_list(test_games);
    printed.clear();
  }
  void TearDown() override { driver_set_game_list(old_list_); }
  // A good dump: a file of the given length forged to the CRC.
  void good(const std::string& set, const std::string& name, uint32_t crc, size_t length = 0x40) {
    // Forging adds four bytes, so the pattern is made four shorter to reach the requested length,
    // which must therefore be at least 4.
    dir.write("ROMS/" + set + "/" + name, forge_crc(pattern(length - 4, crc), crc));
  }
  // Clears the text first, so printed holds the report of this call alone.
  int verify(int game) {
    printed.clear();
    return romset_verify_print(game, print_to_string);
  }

  Workspace ws;
  const TempDir& dir = ws.dir;

 private:
  const GameRecord** old_list_ = nullptr;
};

// Builds one set holding a file for each case, leaving out missing.bin and nodump0.bin. A file
// whose CRC is the bitwise complement of the table's value counts as needing a redump.
TEST_F(AuditTest, EveryStatusWithItsLine) {
  good("status", "good.bin", kGood);
  good("status", "redump.bin", ~kRedump);
  good("status", "badcrc.bin", 0x0badbad0);
  good("status", "badlen.bin", kBadLen, 0x30);  // right CRC, wrong length
  good("status", "nodump.bin", 0x12345678);
  const RomAuditEntry* table = nullptr;
  // Stops the test on a wrong count, since the loop below reads seven entries.
  ASSERT_EQ(romset_audit(STATUS, &table), 7);
  struct Want {
    const char* name;
    int64_t expected_length, found_length;
    uint32_t expected_crc, found_crc;
    int status;
  };
  // In table order. For missing.bin the found length is 0, but the found CRC repeats the expected
  // one.
  const Want want[] = {
      {"good.bin", 0x40, 0x40, kGood, kGood, AUD_ROM_GOOD},
      {"redump.bin", 0x40, 0x40, kRedump, ~kRedump, AUD_ROM_NEED_REDUMP},
      {"missing.bin", 0x40, 0, kMissing, kMissing, AUD_ROM_NOT_FOUND},
      {"nodump0.bin", 0x40, 0, 0, 0, AUD_NOT_AVAILABLE},
      {"badcrc.bin", 0x40, 0x40, kBadCrc, 0x0badbad0, AUD_BAD_CHECKSUM},
      {"badlen.bin", 0x40, 0x30, kBadLen, kBadLen, AUD_LENGTH_MISMATCH},
      {"nodump.bin", 0x40, 0x40, 0, 0x12345678, AUD_ROM_NOT_GOOD},
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(table[i].name, want[i].name);
    EXPECT_EQ(table[i].expected_length, want[i].expected_length);
    EXPECT_EQ(table[i].found_length, want[i].found_length);
    EXPECT_EQ(table[i].expected_crc, want[i].expected_crc);
    EXPECT_EQ(table[i].found_crc, want[i].found_crc);
    EXPECT_EQ(table[i].status, want[i].status);
  }
  EXPECT_EQ(verify(STATUS), AUD_INCORRECT);
  // Six lines for seven files, as a good file prints nothing. The found length 0x30 appears as 48.
  EXPECT_EQ(printed,
            "status  : redump.bin        64 bytes ROM NEEDS REDUMP\n"
            "status  : missing.bin       64 bytes 30000003 NOT FOUND\n"
            "status  : nodump0.bin       64 bytes NOT FOUND - NO GOOD DUMP KNOWN\n"
            "status  : badcrc.bin        64 bytes 30000004 INCORRECT CHECKSUM: 0badbad0\n"
            "status  : badlen.bin        64 bytes 30000005 INCORRECT LENGTH:       48\n"
            "status  : nodump.bin        64 bytes NO GOOD DUMP KNOWN\n");
}

TEST_F(AuditTest, VerdictsOfWholeSets) {
  good("pgame", "p1.bin", kP1);
  good("pgame", "p2.bin", kP2);
  good("redump", "redump.bin", ~kRedump);
  good("nodump", "nodump.bin", 0x5555aaaa);
  // The directory exists but is empty, so the set is present while its only file is not. As no
  // good dump is known, the verdict is still best available, unlike the status set, which has no
  // directory.
  dir.mkdir("ROMS/nodump0");
  struct Case {
    const char* label;
    int game;
    int verdict;
    bool prints;
  };
  // cgame finds p1.bin in pgame but not its own c1.bin, which gives the clone verdict. sgame needs
  // only p1.bin and is correct. ngame's parent is no game, so the verdict is plain not found.
  const Case cases[] = {
      {"complete set", PGAME, AUD_CORRECT, false},
      {"absent set", STATUS, AUD_NOTFOUND, false},
      {"clone without its own files, parent present", CGAME, AUD_CLONE_NOTFOUND, false},
      {"clone of only shared files", SGAME, AUD_CORRECT, false},
      {"needs redump", REDUMP, AUD_BEST_AVAILABLE, true},
      {"no good dump known, present", NODUMP, AUD_BEST_AVAILABLE, true},
      {"no good dump known, absent", NODUMP0, AUD_BEST_AVAILABLE, true},
      {"no ROM table", NOROM, AUD_CORRECT, false},
      {"parent is no game: not audited from it", NGAME, AUD_NOTFOUND, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(verify(c.game), c.verdict);
    // Shows the collected text on failure, which tells what was printed unexpectedly.
    EXPECT_EQ(!printed.empty(), c.prints) << printed;
  }
}

// Audits the clone with the parent's set present, then without it. Because c1.bin is still found
// the second time, the verdict is incorrect with a line for p1.bin, not a missing set.
TEST_F(AuditTest, ClonesFindSharedFilesInTheParentSet) {
  good("pgame", "p1.bin", kP1);
  good("cgame", "c1.bin", kC1);
  EXPECT_EQ(verify(CGAME), AUD_CORRECT);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(romset_is_missing(CGAME), 0);

  std::filesystem::remove_all(dir / "ROMS/pgame");
  // The file layer keeps what it has looked up, so it must be reset before it notices the removed
  // directory.
  ws.reset_file_layer();
  EXPECT_EQ(verify(CGAME), AUD_INCORRECT);
  EXPECT_EQ(printed, "cgame   : p1.bin            64 bytes 10000001 NOT FOUND\n");
}

// The set's directory exists but holds none of the listed files. The clone verdict is returned
// even though pgame has no parent, and nothing is printed.
TEST_F(AuditTest, GameWithoutParentAndNoneOfItsFilesIsNotFound) {
  dir.write("ROMS/pgame/unrelated.bin", pattern(16, 1));
  EXPECT_EQ(verify(PGAME), AUD_CLONE_NOTFOUND);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(romset_is_missing(PGAME), 1);
}

TEST_F(AuditTest, ZippedSetsAreAuditedByNameAndByCrc) {
  std::string why;
  if (!have_python_zipfile(&why)) GTEST_SKIP() << why;
  dir.mkdir("ROMS");
  // "P1.BIN" differs from the table's name in case only, while "renamed" can be matched by its CRC
  // alone. Each pattern of 0x3c bytes grows to the table's 0x40.
  ASSERT_TRUE(python_zip(dir / "ROMS/pgame.zip", {{"P1.BIN", forge_crc(pattern(0x3c, 1), kP1), true},
                                                  {"renamed", forge_crc(pattern(0x3c, 2), kP2), false}}));
  const RomAuditEntry* table = nullptr;
  ASSERT_EQ(romset_audit(PGAME, &table), 2);
  EXPECT_EQ(table[0].status, AUD_ROM_GOOD);
  EXPECT_EQ(table[1].status, AUD_ROM_GOOD);
  EXPECT_EQ(verify(PGAME), AUD_CORRECT);
}

// Only the parent's files exist at first, so games differ by whether they have files of their own.
// norom has no ROM table and so never counts as missing.
TEST_F(AuditTest, MissingSetsForTheGameLists) {
  good("pgame", "p1.bin", kP1);
  good("pgame", "p2.bin", kP2);
  EXPECT_EQ(romset_is_missing(PGAME), 0);
  EXPECT_EQ(romset_is_missing(CGAME), 1) << "its own file is absent";
  EXPECT_EQ(romset_is_missing(SGAME), 0) << "it has no own files";
  EXPECT_EQ(romset_is_missing(STATUS), 1);
  EXPECT_EQ(romset_is_missing(NOROM), 0);
  EXPECT_EQ(romset_is_missing(ORPHAN), 1) << "no parent record, no set of its name";
  // x.bin is not in the orphan's ROM table: for this record the presence of a set is enough.
  good("orphan", "x.bin", 1);
  ws.reset_file_layer();  // the missing set is cached
  EXPECT_EQ(romset_is_missing(ORPHAN), 0);
}

TEST_F(AuditTest, EachAuditReplacesTheTable) {
  good("pgame", "p1.bin", kP1);
  good("redump", "redump.bin", ~kRedump);
  const RomAuditEntry* table = nullptr;
  // p2.bin is absent but still takes an entry, hence two. The second audit must then give one
  // entry, starting at index 0 with the other game's file.
  ASSERT_EQ(romset_audit(PGAME, &table), 2);
  ASSERT_EQ(romset_audit(REDUMP, &table), 1);
  EXPECT_EQ(table[0].name, "redump.bin");
  EXPECT_EQ(table[0].status, AUD_ROM_NEED_REDUMP);
  // A game without a ROM table gives -1 instead of a count.
  EXPECT_EQ(romset_audit(NOROM, &table), -1);
}

// Besides a hit and a miss, covers the empty record, a record without a ROM table and a null
// record, which all report 0.
TEST(AuditCrc, RomTablesAreSearchedForACrc) {
  EXPECT_EQ(romset_has_crc(&pgame, kP2), 1);
  EXPECT_EQ(romset_has_crc(&pgame, kC1), 0);
  EXPECT_EQ(romset_has_crc(&empty_game_record, 0), 0);
  EXPECT_EQ(romset_has_crc(&norom, kP1), 0);
  EXPECT_EQ(romset_has_crc(nullptr, kP1), 0);
}

// Uses no fixture, so it installs and restores the game list itself. With no samples, both the
// count and the printed verdict are 0 and no text is produced.
TEST(SampleAudit, NoGameHasSamples) {
  const GameRecord** old = driver_set_game_list(test_games);
  const SampleAuditEntry* table = nullptr;
  EXPECT_EQ(sample_set_audit(PGAME, &table), 0);
  printed.clear();
  EXPECT_EQ(sample_set_verify_print(PGAME, print_to_string), 0);
  EXPECT_EQ(printed, "");
  driver_set_game_list(old);
}

}  // namespace
