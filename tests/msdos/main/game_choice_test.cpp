/*
 * Checks how the game to run is picked, either from a typed name or from the header of an input
 * recording. A typed argument is split into directory and name; the name is compared with the
 * short names first and only then scored against the descriptions. The choosing functions return
 * an index into the game list, or -1 for no game. That list is global, so the fixture installs one
 * for each test and takes it out again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver.h"
#include "msdos/main.h"
#include "osdepend.h"

namespace {

// Lower is better. Each run of description characters skipped before a match costs 1, and so does
// each typed character left over; text after the last match is free. For "sf2" and "Street Fighter
// II", S matches, "treet " costs 1, F matches, then "ighter II" is skipped for 1 and the unmatched
// 2 costs 1, which makes 3.
TEST(FuzzyScore, CountsSkippedRunsAndLeftovers) {
  struct {
    const char* typed;
    const char* description;
    int score;
  } cases[] = {
      {"abc", "ABCdef", 0}, {"abc", "xabc", 1}, {"abc", "aXbYc", 2}, {"abd", "abc", 2},
      {"abc", "ab", 1},     {"", "anything", 0}, {"sf2", "Street Fighter II", 3}, {"ABC", "abc", 0},
      {"a1", "A-1", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fuzzy_name_score(c.typed, c.description), c.score) << c.typed << " / " << c.description;
}

// Both kinds of slash separate, and only the last extension goes, so "a.b.c" keeps "a.b".
TEST(GameArgument, DirectoryAndExtensionAreCutOff) {
  struct {
    const char* argument;
    const char* directory;
    const char* name;
  } cases[] = {
      {"sf2", "", "sf2"},
      {"c:\\roms\\sf2.zip", "c:\\roms", "sf2"},
      {"roms/sf2.zip", "roms", "sf2"},
      {"dir/sf2", "dir", "sf2"},
      {"/abs/path/ssf2t.zip", "/abs/path", "ssf2t"},
      {"a.b.c", "", "a.b"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const GameArgument split = split_game_argument(c.argument);
    EXPECT_EQ(split.directory, c.directory) << c.argument;
    EXPECT_EQ(split.name, c.name) << c.argument;
  }
}

const GameRecord real_parent = {"src/drivers/test.cpp", &empty_game_record, "parent", "Fighter", "1991", "Test",
                                nullptr, nullptr, nullptr, nullptr, 0};
// This record and the four below share one description, so they tie in every fuzzy comparison and
// only parent and flags can decide between them.
const GameRecord game_a = {"src/drivers/test.cpp", &empty_game_record, "sf2", "Street Fighter II", "1991", "Test",
                           nullptr, nullptr, nullptr, nullptr, 0};
const GameRecord game_b = {"src/drivers/test.cpp", &empty_game_record, "sf2ua", "Street Fighter II", "1991",
                           "Test", nullptr, nullptr, nullptr, nullptr, 0};
const GameRecord clone = {"src/drivers/test.cpp", &real_parent, "sf2cl", "Street Fighter II", "1991", "Test",
                          nullptr, nullptr, nullptr, nullptr, 0};
const GameRecord neo_game = {"src/drivers/test.cpp", &neogeo_bios_record, "sf2neo", "Street Fighter II", "1991",
                             "Test", nullptr, nullptr, nullptr, nullptr, 0};
const GameRecord broken_clone = {"src/drivers/test.cpp", &real_parent, "sf2bc", "Street Fighter II", "1991", "Test",
                                 nullptr, nullptr, nullptr, nullptr, GAME_FLAG_NOT_WORKING};

class GameChoiceTest : public testing::Test {
 protected:
  // The list ends with a null pointer, so an empty one is that null alone. The vector is a member
  // because the installed list points into its storage.
  void use(std::initializer_list<const GameRecord*> games) {
    list_.assign(games.begin(), games.end());
    list_.push_back(nullptr);
    driver_set_game_list(list_.data());
  }
  void TearDown() override { driver_set_game_list(nullptr); }
  std::vector<const GameRecord*> list_;
};

// Both descriptions score alike for "SF2", so a fuzzy pick would stay at index 0. Index 1 can only
// come from the short name.
TEST_F(GameChoiceTest, ShortNameMatchIgnoresCaseAndWinsOverFuzzy) {
  use({&game_b, &game_a});
  bool fuzzy = true;
  EXPECT_EQ(choose_game_by_name("SF2", &fuzzy), 1);
  EXPECT_FALSE(fuzzy);
}

TEST_F(GameChoiceTest, FuzzyTieGoesToALaterWorkingCloneOnly) {
  bool fuzzy = false;
  use({&game_a, &game_b});
  EXPECT_EQ(choose_game_by_name("street", &fuzzy), 0);  // same score, no real parent: the first stays
  EXPECT_TRUE(fuzzy);
  use({&game_a, &broken_clone, &clone, &game_b});
  EXPECT_EQ(choose_game_by_name("street", &fuzzy), 2);  // the working clone; the not-working one is passed over
  use({&game_a, &neo_game});
  EXPECT_EQ(choose_game_by_name("street", &fuzzy), 0);  // the BIOS record is no real parent
  // "fighter" costs 1 against "Street Fighter II" for the skipped "Street " and 0 against
  // "Fighter".
  use({&game_a, &real_parent});
  EXPECT_EQ(choose_game_by_name("fighter", &fuzzy), 1);  // a lower score always wins
}

TEST_F(GameChoiceTest, EmptyListChoosesNothing) {
  use({});
  bool fuzzy = true;
  EXPECT_EQ(choose_game_by_name("sf2", &fuzzy), -1);
  EXPECT_FALSE(fuzzy);
}

TEST_F(GameChoiceTest, PlaybackHeaderMatchesCaseSensitivelyWithinItsBytes) {
  use({&game_a, &game_b});
  bool header = false;
  uint8_t full[32] = {};
  std::memcpy(full, "sf2ua", 5);
  EXPECT_EQ(game_from_playback_header(full, 32, &header), 1);
  EXPECT_TRUE(header);

  std::memcpy(full, "SF2UA", 5);
  EXPECT_EQ(game_from_playback_header(full, 32, &header), -1);
  EXPECT_TRUE(header);

  // The three bytes equal "sf2" whole and do not count as a prefix of "sf2ua"; cut to two bytes
  // they match nothing.
  const uint8_t short_header[3] = {'s', 'f', '2'};  // no NUL: compared within its bytes
  EXPECT_EQ(game_from_playback_header(short_header, 3, &header), 0);
  EXPECT_EQ(game_from_playback_header(short_header, 2, &header), -1);

  const uint8_t star[4] = {'*', 's', 'f', '2'};
  EXPECT_EQ(game_from_playback_header(star, 4, &header), -1);
  EXPECT_FALSE(header);
  EXPECT_EQ(game_from_playback_header(star, 0, &header), -1);  // empty file: no header
  EXPECT_FALSE(header);

  uint8_t long_name[32];
  std::memset(long_name, 'a', sizeof long_name);  // 32 bytes without NUL
  EXPECT_EQ(game_from_playback_header(long_name, 32, &header), -1);
}

// A header takes 32 bytes, or the whole file if that is shorter, and is passed over even when its
// game is unknown. Without a header the position goes back to 0, since the first byte already
// belongs to the frame records.
TEST_F(GameChoiceTest, PlaybackFileIsLeftWhereItsFrameRecordsStart) {
  use({&game_a, &game_b});
  // 5 + 27 = 32 bytes. The zeros are added as a counted string because a plain literal would end
  // at its first NUL.
  const std::string header_b = std::string("sf2ua") + std::string(27, '\0');
  const struct {
    const char* name;
    std::string bytes;
    int game;
    uint64_t position;
  } cases[] = {
      {"header of a known game", header_b + "\x12\x34", 1, 32},
      {"header of no game", std::string("zzz") + std::string(29, '\0') + "\x12\x34", -1, 32},
      {"no header", "*\x12\x34\x56", -1, 0},
      {"digit first is a header", std::string("9") + std::string(31, '\0'), -1, 32},
      {"short header", "sf2", 0, 3},
      {"empty file", "", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFileHandle file;
    file.kind = FH_LOADED;
    file.data.assign(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(game_from_playback_file(&file), c.game);
    EXPECT_EQ(file.offset, c.position);
  }
}

}  // namespace
